// The global save: its blocks and checksum. A file whose checksum holds encodes back to its first
// 10,884 bytes; merging it into blocks never clears a bit.
#include "fuzz/support/fuzz_support.h"
#include "persist/global_save.h"

using namespace quill;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  GlobalSaveBlocks blocks;
  GlobalSaveRead read = DecodeGlobalSave(fuzz::Bytes(data, size), &blocks);
  if (read != GlobalSaveRead::kGood) return 0;
  FUZZ_CHECK(size >= kGlobalSaveBytes);
  std::vector<uint8_t> again = EncodeGlobalSave(blocks);
  FUZZ_CHECK(std::equal(again.begin(), again.end(), data));
  GlobalSaveBlocks merged;
  merged.read_marks[0] = 1;
  merged.MergeFrom(blocks);
  FUZZ_CHECK((merged.read_marks[0] & 1) == 1);
  FUZZ_CHECK(merged.e_bank == blocks.e_bank);
  return 0;
}
