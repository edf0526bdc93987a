// The slot file and global save layouts, checked against the offsets of the format (written out
// here as numbers, not taken from the code under test), and the refusals of damaged files.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "common/sjis.h"
#include "persist/global_save.h"
#include "persist/recollection_slot_file.h"
#include "persist/slot_file.h"

namespace quill {
namespace {

// Assembles a little-endian 32-bit value; the top byte is widened to unsigned before the shift by
// 24 so that a set high bit cannot overflow a signed int, and four 0xFF bytes read back as -1.
int32_t I32At(const std::vector<uint8_t>& b, size_t at) {
  return static_cast<int32_t>(b[at] | b[at + 1] << 8 | b[at + 2] << 16 |
                              static_cast<uint32_t>(b[at + 3]) << 24);
}

// Reads a fixed-width text field and cuts it at its first NUL; a field with no NUL comes back at
// its full width, since find then returns npos.
std::string TextAt(const std::vector<uint8_t>& b, size_t at, size_t width) {
  std::string s(reinterpret_cast<const char*>(b.data()) + at, width);
  return s.substr(0, s.find('\0'));
}

TEST(SaveChecksum, IsTheReflectedCrcFromItsSeedWithoutInversions) {
  const uint8_t abc[] = {'a', 'b', 'c'};
  // The expected value is written out here as a number rather than computed from the code under
  // test.
  EXPECT_EQ(SaveChecksum(abc), 0x2004BC8Au);
  // With the usual seed and final inversion the same table gives the standard check value.
  const std::string digits = "123456789";
  std::span<const uint8_t> d(reinterpret_cast<const uint8_t*>(digits.data()), digits.size());
  // With seed 0xFFFFFFFF and a final XOR the same routine must match the standard CRC-32 check
  // value, which pins the table and the bit order.
  EXPECT_EQ(SaveChecksum(d, 0xFFFFFFFFu) ^ 0xFFFFFFFFu, 0xCBF43926u);
  // An empty span processes no bytes, so the result is the default seed itself, unchanged.
  EXPECT_EQ(SaveChecksum({}), 1234u);
}

// Each block gets a marker at its first or last byte, so both ends are pinned. For example, v
// holds 1000 ints from byte 1280, so s starts at 1280 + 4000 = 5280.
TEST(SlotFile, EveryBlockLandsAtItsOffset) {
  // The image encodes to about 220 KB, so it is built on the heap rather than on the stack.
  auto image = std::make_unique<SlotImage>();
  SlotImage& m = *image;
  m.header[0] = 'H';
  m.f_bank[0] = 0x81;
  m.reserved[1023] = 0x5A;
  m.v[0] = -7;
  m.v[999] = 999;
  m.s[199] = 0x12345678;
  m.read_marks[10239] = 0x80;
  m.t_bank[1249] = 0x40;
  m.run_state[0] = 3;
  m.run_state[32] = 1;
  m.text_log[0] = 'L';
  m.line_buffer[0] = 'B';
  m.names[0] = 'N';
  m.name_slots[639] = 'Z';
  m.page_grid[0] = 'G';
  m.colour_grid[1999] = 9;
  m.page_texts[99999] = 'P';
  m.page_s023[0] = 23;
  m.page_centres[499] = 89;
  m.page_tops[0] = 90;
  m.page_scenes[0] = 'S';
  m.page_voices[12799] = 'V';
  m.page_layouts[49] = 150;
  m.thumbnail[0] = 0xAB;
  m.thumbnail[57599] = 0xCD;
  std::vector<uint8_t> b = EncodeSlotFile(m);
  // The thumbnail is the last block: it starts at 163138 and holds 57600 bytes, which gives
  // 220738.
  ASSERT_EQ(b.size(), 220738u);
  EXPECT_EQ(b[0], 'H');
  EXPECT_EQ(b[128], 0x81);
  EXPECT_EQ(b[256 + 1023], 0x5A);
  EXPECT_EQ(I32At(b, 1280), -7);
  EXPECT_EQ(I32At(b, 1280 + 999 * 4), 999);
  EXPECT_EQ(I32At(b, 5280 + 199 * 4), 0x12345678);
  EXPECT_EQ(b[6080 + 10239], 0x80);
  EXPECT_EQ(b[16320 + 1249], 0x40);
  EXPECT_EQ(I32At(b, 17570), 3);
  EXPECT_EQ(I32At(b, 17570 + 32 * 4), 1);
  EXPECT_EQ(b[17826], 'L');
  EXPECT_EQ(b[31826], 'B');
  EXPECT_EQ(b[33874], 'N');
  EXPECT_EQ(b[34898 + 639], 'Z');
  EXPECT_EQ(b[35538], 'G');
  EXPECT_EQ(b[37538 + 1999], 9);
  EXPECT_EQ(b[39538 + 99999], 'P');
  EXPECT_EQ(I32At(b, 139538), 23);
  EXPECT_EQ(I32At(b, 139738 + 499 * 4), 89);
  EXPECT_EQ(I32At(b, 141738), 90);
  EXPECT_EQ(b[143738], 'S');
  EXPECT_EQ(b[150138 + 12799], 'V');
  EXPECT_EQ(I32At(b, 162938 + 49 * 4), 150);
  EXPECT_EQ(b[163138], 0xAB);
  EXPECT_EQ(b[220737], 0xCD);
}

TEST(SlotFile, HeaderStampsTheTimeAndCutsTitleAndComment) {
  auto image = std::make_unique<SlotImage>();
  const std::string title(100, 'T');
  WriteSlotHeader(*image, {2024, 3, 9, 7, 5, 1}, title);
  WriteSlotComment(image->header, std::string(40, 'c'));
  std::vector<uint8_t> b(image->header.begin(), image->header.end());
  // The stamp takes 21 bytes: zero-padded date and time fields followed by two spaces.
  EXPECT_EQ(TextAt(b, 0, 21), "2024/03/09 07:05:01  ");
  // The 100-byte title is cut to the 73 bytes from 21 to 93, and bytes 94 and 95 stay zero.
  EXPECT_EQ(TextAt(b, 21, 75), std::string(73, 'T'));  // bytes 21–93
  EXPECT_EQ(b[94], 0);
  EXPECT_EQ(b[95], 0);
  // The 40-byte comment is cut to 30 bytes inside its 32-byte field at 96.
  EXPECT_EQ(TextAt(b, 96, 32), std::string(30, 'c'));
  EXPECT_EQ(SlotHeaderComment(image->header), std::string(30, 'c'));
  // A two-byte character that would straddle the limit is left out whole.
  const std::string wide = std::string(29, 'x') + Utf8ToSjisLossy("字");
  // 29 bytes plus a two-byte character would make 31, which is past the 30-byte limit, so the
  // whole character is dropped.
  WriteSlotComment(image->header, wide);
  EXPECT_EQ(SlotHeaderComment(image->header), std::string(29, 'x'));
}

// A well-formed image the refusal cases each break in one place.
std::unique_ptr<SlotImage> GoodImage() {
  auto m = std::make_unique<SlotImage>();
  // A resume offset of 50 within a script size of 100, plus a nonempty loaded-script name, keep
  // clear of the checks each refusal case trips.
  m->run_state[run_slot::kScriptSize] = 100;
  m->run_state[run_slot::kResumeOffset] = 50;
  m->SetNameField(names_offset::kLoadedScript, names_offset::kFieldBytes, "main");
  return m;
}

TEST(SlotFile, DecodesAGoodFileAndRefusesImpossibleOnes) {
  std::vector<uint8_t> good = EncodeSlotFile(*GoodImage());
  auto out = std::make_unique<SlotImage>();
  std::string error;
  ASSERT_TRUE(DecodeSlotFile(good, out.get(), &error)) << error;
  EXPECT_EQ(out->NameField(names_offset::kLoadedScript, 30), "main");
  EXPECT_EQ(out->run_state[run_slot::kResumeOffset], 50);

  // Captureless lambdas convert to this plain function pointer. Offsets count from run_state at
  // 17570 and from names at 33874. For example, byte 1 of slot 28 set to 8 makes 2048, which is
  // past the 2048-byte line buffer.
  struct Case {
    const char* what;
    void (*spoil)(std::vector<uint8_t>&);
  } cases[] = {
      {"truncated", [](std::vector<uint8_t>& b) { b.resize(100000); }},
      {"one byte long", [](std::vector<uint8_t>& b) { b.push_back(0); }},
      {"call depth 10", [](std::vector<uint8_t>& b) { b[17570] = 10; }},
      {"negative call depth", [](std::vector<uint8_t>& b) { std::memset(&b[17570], 0xFF, 4); }},
      {"resume past the script", [](std::vector<uint8_t>& b) { b[17570 + 26 * 4] = 101; }},
      {"text log of 201 lines", [](std::vector<uint8_t>& b) { b[17570 + 21 * 4] = 201; }},
      {"line position past the buffer",
       [](std::vector<uint8_t>& b) { b[17570 + 28 * 4 + 1] = 8; }},
      {"loaded script name without NUL",
       [](std::vector<uint8_t>& b) { std::memset(&b[33874 + 300], 'a', 30); }},
      {"call name without NUL",
       [](std::vector<uint8_t>& b) { std::memset(&b[33874 + 60], 'a', 30); }},
      {"no script to reopen", [](std::vector<uint8_t>& b) { b[33874 + 300] = 0; }},
  };
  // Each case spoils a fresh copy of the good bytes. Decoding must fail, report an error, and
  // leave the output unchanged: v[0] keeps 42, so a refused file writes nothing into it.
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes = good;
    c.spoil(bytes);
    auto untouched = std::make_unique<SlotImage>();
    untouched->v[0] = 42;
    EXPECT_FALSE(DecodeSlotFile(bytes, untouched.get(), &error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
    EXPECT_EQ(untouched->v[0], 42) << c.what;
  }
}

TEST(GlobalSave, RoundTripsAndTellsDamageFromGood) {
  GlobalSaveBlocks b;
  // 999 is 124 × 8 + 7, and 0x80 is bit 7 of that byte.
  b.e_bank[124] = 0x80;  // E999
  b.cg_block[0] = 1;
  b.scene_block[249] = 2;
  b.read_marks[10239] = 4;
  b.SetSpriteShowCount(0x01020304);
  std::vector<uint8_t> bytes = EncodeGlobalSave(b);
  // 10880 bytes of blocks plus a 4-byte checksum make 10884.
  ASSERT_EQ(bytes.size(), 10884u);
  EXPECT_EQ(bytes[128 + 252], 0x04);  // SpriteShowCount, little-endian
  EXPECT_EQ(bytes[128 + 255], 0x01);
  std::span<const uint8_t> blocks(bytes.data(), 10880);
  EXPECT_EQ(static_cast<uint32_t>(I32At(bytes, 10880)), SaveChecksum(blocks));

  GlobalSaveBlocks read;
  ASSERT_EQ(DecodeGlobalSave(bytes, &read), GlobalSaveRead::kGood);
  EXPECT_EQ(read.e_bank, b.e_bank);
  EXPECT_EQ(read.SpriteShowCount(), 0x01020304);

  // A single flipped bit no longer matches the stored checksum. A file cut at 10880 bytes lacks
  // the checksum entirely. Both read as damaged.
  std::vector<uint8_t> flipped = bytes;
  flipped[700] ^= 1;
  EXPECT_EQ(DecodeGlobalSave(flipped, &read), GlobalSaveRead::kDamaged);
  std::vector<uint8_t> short_file(bytes.begin(), bytes.begin() + 10880);
  EXPECT_EQ(DecodeGlobalSave(short_file, &read), GlobalSaveRead::kDamaged);
}

TEST(GlobalSave, MergeOrsEveryBlock) {
  GlobalSaveBlocks a, b;
  a.e_bank[0] = 0x01;
  b.e_bank[0] = 0x10;
  b.read_marks[5] = 0x22;
  // 0x01 OR 0x10 gives 0x11, and a's zero read_marks byte takes b's 0x22.
  a.MergeFrom(b);
  EXPECT_EQ(a.e_bank[0], 0x11);
  EXPECT_EQ(a.read_marks[5], 0x22);
}

TEST(RecollectionSlotFile, ListsThenNames) {
  RecollectionRecords records;
  records.slots[0][0] = 7;
  records.slots[9][49] = -1;
  records.names[0] = "first";
  records.names[9] = std::string(80, 'n');  // cut to 63 bytes and its NUL
  // Ten lists of 50 ints come first: slots[9][49] lands at (9 × 50 + 49) × 4 = 1996. Ten 64-byte
  // names follow from 2000, giving 2640 bytes in all.
  std::vector<uint8_t> b = EncodeRecollectionSlots(records);
  ASSERT_EQ(b.size(), 2640u);
  EXPECT_EQ(I32At(b, 0), 7);
  EXPECT_EQ(I32At(b, 1996), -1);
  EXPECT_EQ(TextAt(b, 2000, 64), "first");
  EXPECT_EQ(TextAt(b, 2000 + 9 * 64, 64), std::string(63, 'n'));
}

}  // namespace
}  // namespace quill
