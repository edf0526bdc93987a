// qlmtool save-info: a slot file's blocks and a global save's checksum as JSON.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>

#include "common/file_util.h"
#include "common/sjis.h"
#include "persist/global_save.h"
#include "persist/slot_file.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace quill {
namespace {

using test::RunProgram;

TEST(QlmtoolSaveInfo, ShowsASlotFilesBlocks) {
  test::TempDir dir;
  auto image = std::make_unique<SlotImage>();
  // The date fields {2021, 4, 5, 6, 7, 8} print as "2021/04/05 06:07:08"; the Shift-JIS title
  // prints back as UTF-8.
  WriteSlotHeader(*image, {2021, 4, 5, 6, 7, 8}, Utf8ToSjisLossy("第二話"));
  WriteSlotComment(image->header, "note");
  // Depth 1 with call offset 77 and call name "main" make a call stack of one entry.
  image->run_state[run_slot::kCallDepth] = 1;
  image->run_state[run_slot::kCallOffsets] = 77;
  image->run_state[run_slot::kScriptSize] = 500;
  image->run_state[run_slot::kResumeOffset] = 321;
  image->SetNameField(names_offset::kCallNames, names_offset::kFieldBytes, "main");
  image->SetNameField(names_offset::kLoadedScript, names_offset::kFieldBytes, "day2");
  image->v[12] = -3;
  // F lists the numbers of its set bits, eight per byte with the low bit first: bit 2 of byte 1 is
  // 8 + 2 = 10.
  image->f_bank[1] = 0x04;
  // read_marks is a count of set bits: 0x07 has three.
  image->read_marks[0] = 0x07;
  ASSERT_TRUE(WriteFileAtomic(dir / "save07.dat", EncodeSlotFile(*image)));

  auto run = RunProgram("qlmtool", {"save-info", (dir / "save07.dat").string()});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  nlohmann::json info = nlohmann::json::parse(run.out);
  EXPECT_EQ(info["header"]["date"], "2021/04/05 06:07:08");
  EXPECT_EQ(info["header"]["title"], "第二話");
  EXPECT_EQ(info["header"]["comment"], "note");
  EXPECT_EQ(info["scripts"]["loaded"], "day2");
  EXPECT_EQ(info["call_stack"], nlohmann::json::parse(R"([{"name": "main", "offset": 77}])"));
  EXPECT_EQ(info["run_state"]["resume_offset"], 321);
  EXPECT_EQ(info["banks"]["V"]["12"], -3);
  EXPECT_EQ(info["banks"]["F"], nlohmann::json::parse("[10]"));
  EXPECT_EQ(info["banks"]["read_marks"], 3);
  EXPECT_EQ(info["valid"], true);

  // A file the engine would refuse is still shown, with the reason, and the command fails.
  image->run_state[run_slot::kCallDepth] = 12;
  ASSERT_TRUE(WriteFileAtomic(dir / "save08.dat", EncodeSlotFile(*image)));
  run = RunProgram("qlmtool", {"save-info", (dir / "save08.dat").string()});
  EXPECT_EQ(run.exit_code, 1);
  info = nlohmann::json::parse(run.out);
  EXPECT_EQ(info["valid"], false);
  EXPECT_EQ(info["error"], "call depth outside 0-9");
}

TEST(QlmtoolSaveInfo, ChecksTheGlobalSave) {
  test::TempDir dir;
  GlobalSaveBlocks blocks;
  blocks.e_bank[124] = 0x80;
  // set_bits counts bits per block: 0x80 in E gives 1 and 0x03 in the CG block gives 2.
  blocks.cg_block[0] = 0x03;
  blocks.SetSpriteShowCount(9);
  std::vector<uint8_t> bytes = EncodeGlobalSave(blocks);
  ASSERT_TRUE(WriteFileAtomic(dir / "save0.dat", bytes));
  auto run = RunProgram("qlmtool", {"save-info", (dir / "save0.dat").string()});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  nlohmann::json info = nlohmann::json::parse(run.out);
  EXPECT_EQ(info["crc_ok"], true);
  EXPECT_EQ(info["set_bits"]["E"], 1);
  EXPECT_EQ(info["set_bits"]["cg_flags"], 2);
  EXPECT_EQ(info["sprite_show_count"], 9);

  // Flipping one bit inside the file breaks its checksum, so crc_ok turns false and the command
  // fails.
  bytes[5000] ^= 0x40;
  ASSERT_TRUE(WriteFileAtomic(dir / "save0.dat", bytes));
  run = RunProgram("qlmtool", {"save-info", (dir / "save0.dat").string()});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(nlohmann::json::parse(run.out)["crc_ok"], false);

  // A 100-byte file matches neither save format; the message goes to stderr.
  ASSERT_TRUE(WriteFileAtomic(dir / "short.dat", std::vector<uint8_t>(100, 0)));
  run = RunProgram("qlmtool", {"save-info", (dir / "short.dat").string()});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_NE(run.err.find("neither a slot file"), std::string::npos);
}

}  // namespace
}  // namespace quill
