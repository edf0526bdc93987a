// The selection tree's `seltree` script: seven trees of at most 500 entries, levels 0–9.
#include "persist/tree_script.h"

#include "fuzz/support/fuzz_support.h"

using namespace quill;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TreeTable table = ReadTreeTable(fuzz::Bytes(data, size));
  for (const std::vector<TreeEntry>& tree : table.trees) {
    FUZZ_CHECK(tree.size() <= static_cast<size_t>(kTreeEntries));
    for (const TreeEntry& entry : tree) {
      FUZZ_CHECK(entry.level >= 0 && entry.level <= kTreeMaxLevel);
      FUZZ_CHECK(entry.title.size() + entry.target.size() <= size);
    }
  }
  return 0;
}
