// Slot files: the input as a whole file (mostly the wrong size, refused), and the input laid over
// the run-state record and the names record of a well-formed file, which is what the checks read.
// A file that is accepted encodes back to the same bytes.
#include <algorithm>

#include "fuzz/support/fuzz_support.h"
#include "persist/slot_file.h"

using namespace quill;

namespace {

bool DecodesBack(const std::vector<uint8_t>& bytes) {
  static SlotImage image;
  if (!DecodeSlotFile(bytes, &image, nullptr)) return false;
  FUZZ_CHECK(EncodeSlotFile(image) == bytes);
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  SlotImage image;
  if (DecodeSlotFile(fuzz::Bytes(data, size), &image, nullptr)) {
    FUZZ_CHECK(size == kSlotFileBytes);
  }
  static const std::vector<uint8_t> base = EncodeSlotFile(SlotImage{});
  std::vector<uint8_t> file = base;
  const size_t run_state = std::min<size_t>(size, 256);
  std::copy_n(data, run_state, file.begin() + slot_offset::kRunState);
  std::copy_n(data + run_state, std::min<size_t>(size - run_state, 1024),
              file.begin() + slot_offset::kNames);
  DecodesBack(file);
  return 0;
}
