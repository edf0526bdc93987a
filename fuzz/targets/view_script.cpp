// The gallery's `view` script: the view buttons and a few views by name, every table within its
// limits.
#include "persist/view_script.h"

#include "fuzz/support/fuzz_support.h"

using namespace quill;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::span<const uint8_t> script = fuzz::Bytes(data, size);
  // The button result is discarded, so this call is exercised only for crashes and sanitizer
  // findings.
  ReadViewButtons(script);
  for (std::string_view name : {"VIEW_1", "VIEW_2", "2_VIEW_1", "A"}) {
    ViewDescription v = ReadView(script, name);
    FUZZ_CHECK(v.found || v.sets.empty());
    FUZZ_CHECK(v.type >= kViewPictures && v.type <= kViewMusic);
    FUZZ_CHECK(v.sets.size() <= static_cast<size_t>(kViewMaxSets));
    // The parsed sets never outnumber the declared set count, with a negative count treated as
    // zero.
    FUZZ_CHECK(static_cast<int>(v.sets.size()) <= std::max(v.set_count, 0));
    for (const ViewSet& set : v.sets) {
      for (const ViewEntry& entry : set.entries) {
        FUZZ_CHECK(entry.variants.size() <= static_cast<size_t>(kViewVariants));
        FUZZ_CHECK(entry.listed || entry.variants.empty());
      }
    }
    // The picture names are bounded by sets × entries per set × variants per entry.
    FUZZ_CHECK(ViewPictureNames(v).size() <= v.sets.size() * kViewEntries * kViewVariants);
  }
  return 0;
}
