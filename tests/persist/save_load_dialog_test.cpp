// The save/load dialog answered from a scenario (headless): saving with a comment, commenting,
// deleting, sorting, loading, the remembered row and the answers that do not fit.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "tests/engine/script_fixture.h"
#include "tests/support/test_files.h"

namespace quill {
namespace {

using test::ScriptFixture;

constexpr const char* kConfig = "MAKER_REG:QuillTests\nGAME_ID:Dialog\n";

std::vector<int> Slots(const nlohmann::json& dialog) {
  std::vector<int> slots;
  for (const auto& row : dialog["rows"]) slots.push_back(row["slot"].get<int>());
  return slots;
}

TEST(SaveLoadDialog, ScenarioAnswersSaveCommentSortAndDelete) {
  ScriptFixture f;
  f.game().Script("_config", kConfig);
  f.Scenario(
      "0 state open.json\n"
      "0 dialog save 3 はじめの 一歩\n");
  Engine& e = f.StartMain("*title 第一話\none\n\\\n");
  f.StepUntilHeld();
  SaveData& saves = e.save_data();
  saves.ShowSaveLoadDialog(2);
  ASSERT_TRUE(f.platform().errors().empty()) << f.platform().errors()[0];
  nlohmann::json open = test::ReadJson(f.engine().platform().GameFolder().parent_path() /
                                       "open.json")["dialog"];
  EXPECT_EQ(open["kind"], "saveload");
  EXPECT_EQ(open["mode"], 1);
  EXPECT_EQ(open["rows"].size(), 98u);
  EXPECT_EQ(open["rows"][0]["date"], " 未登録");
  EXPECT_EQ(e.script_enabled, true);

  SlotImage saved = *saves.ReadSlot(3);
  EXPECT_EQ(SlotHeaderComment(saved.header), Utf8ToSjisLossy("はじめの 一歩"));
  ASSERT_TRUE(saves.SaveSlot(1, true));
  ASSERT_TRUE(saves.WriteComment(1, "zeta"));

  SaveLoadDialog& dialog = saves.dialog();
  dialog.Show(0);
  std::string error;
  ASSERT_TRUE(dialog.Answer({"comment", "1", "alpha"}, &error)) << error;
  EXPECT_EQ(dialog.rows()[0].comment, "alpha");
  EXPECT_EQ(SlotHeaderComment(saves.ReadSlot(1)->header), "alpha");
  // Sorting by the comment: ascending, then descending on the same column.
  ASSERT_TRUE(dialog.Answer({"sort", "comment"}, &error));
  nlohmann::json sorted = dialog.StateJson();
  std::vector<int> up = Slots(sorted);
  ASSERT_TRUE(dialog.Answer({"sort", "comment"}, &error));
  std::vector<int> down = Slots(dialog.StateJson());
  ASSERT_EQ(up.size(), 99u);
  EXPECT_EQ(up[98], 3);  // "はじめ…" sorts after the ASCII comments
  EXPECT_EQ(up[97], 1);
  EXPECT_EQ(down[0], 3);
  EXPECT_EQ(down[1], 1);
  ASSERT_TRUE(dialog.Answer({"delete", "1"}, &error));
  EXPECT_FALSE(std::filesystem::exists(saves.SlotPath(1)));
  EXPECT_TRUE(dialog.StaysOpen());

  struct Refused {
    std::vector<std::string> words;
  } refused[] = {
      {{"save", "2"}},          // the dialog loads
      {{"load", "100"}},        // no such slot
      {{"comment", "1", "x"}},  // deleted: nothing to comment
      {{"sort", "size"}},
      {{"open"}},
  };
  for (const Refused& r : refused) {
    EXPECT_FALSE(dialog.Answer(r.words, &error)) << r.words[0];
    EXPECT_FALSE(error.empty());
  }
  // Loading an empty slot is ignored and the dialog stays open.
  ASSERT_TRUE(dialog.Answer({"load", "1"}, &error));
  EXPECT_TRUE(dialog.StaysOpen());
  ASSERT_TRUE(dialog.Answer({"load", "3"}, &error));
  EXPECT_FALSE(dialog.StaysOpen());
}

TEST(SaveLoadDialog, RemembersTheRowAndShowsTheSlotsComment) {
  ScriptFixture f;
  f.game().Script("_config", kConfig);
  Engine& e = f.StartMain("one\n\\\n");
  f.StepUntilHeld();
  SaveData& saves = e.save_data();
  ASSERT_TRUE(saves.SaveSlot(5, true));
  ASSERT_TRUE(saves.WriteComment(5, "five"));
  SaveLoadDialog& dialog = saves.dialog();
  dialog.Show(1);
  EXPECT_EQ(dialog.selected(), 0);
  EXPECT_FALSE(dialog.comment_enabled());
  EXPECT_TRUE(dialog.thumbnail().empty());
  dialog.Select(4);
  EXPECT_EQ(dialog.edit(), "five");
  EXPECT_TRUE(dialog.comment_enabled());
  EXPECT_EQ(dialog.thumbnail().width(), 160);
  dialog.Close();
  dialog.Show(0);
  EXPECT_EQ(dialog.selected(), 4);
  // A row past the save dialog's last is clamped to it.
  dialog.Select(98);
  dialog.Show(1);
  EXPECT_EQ(dialog.selected(), 97);
}

}  // namespace
}  // namespace quill
