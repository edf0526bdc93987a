// Dragging scenes onto a record slot and its entries within or off it; the slots' default names;
// the slot naming dialog.
#include "persist/record_slot_edits.h"

#include <gtest/gtest.h>

#include "common/sjis.h"
#include "persist/recollection_layout.h"
#include "persist/slot_name_form.h"

namespace quill::test {
namespace {

// The slot starts all zero, so every position after the given entries stays 0, which Entries reads
// as the end of the list.
RecordSlot SlotOf(std::vector<int32_t> entries) {
  RecordSlot slot{};
  std::copy(entries.begin(), entries.end(), slot.begin());
  return slot;
}

// Stops at the first 0, so anything stored after a gap is not returned.
std::vector<int32_t> Entries(const RecordSlot& slot) {
  std::vector<int32_t> out;
  for (int32_t s : slot) {
    if (s == 0) break;
    out.push_back(s);
  }
  return out;
}

// The drop point on row r of the list.
int RowY(int r) { return 160 + 14 * r + 5; }

// Each case drops one scene at (x, y); `from` is the index of the list entry being moved, or -1
// when the scene comes from the grid and is only inserted.
TEST(RecordSlotEditsTest, DropsOnTheList) {
  std::vector<int32_t> full;
  for (int i = 1; i <= 25; ++i) full.push_back(i);
  std::vector<int32_t> full_after = {99};
  for (int i = 1; i <= 24; ++i) full_after.push_back(i);
  struct Case {
    const char* what;
    std::vector<int32_t> before;
    int from;  // -1 a grid scene
    int32_t scene;
    int x, y;
    std::vector<int32_t> after;
  };
  // The moved entry leaves its old place and lands at the target row: the third of five dropped on
  // row 0 gives {3, 1, 2, 4, 5}. Inserting into a full 25-entry slot pushes the last one off.
  const Case cases[] = {
      {"the third of five onto the first row",
       {1, 2, 3, 4, 5},
       2,
       3,
       600,
       RowY(0),
       {3, 1, 2, 4, 5}},
      {"the first of five onto the fourth row",
       {1, 2, 3, 4, 5},
       0,
       1,
       600,
       RowY(3),
       {2, 3, 1, 4, 5}},
      {"a scene onto an empty row below the last", {1, 2}, -1, 7, 600, RowY(10), {1, 2, 7}},
      {"a scene onto an occupied row", {1, 2}, -1, 7, 600, RowY(1), {1, 7, 2}},
      {"a scene onto an empty slot", {}, -1, 7, 700, RowY(24), {7}},
      {"a scene onto row 0 of a full slot loses the 25th", full, -1, 99, 600, RowY(0), full_after},
      {"an entry dropped off the list is removed", {1, 2, 3}, 1, 2, 575, RowY(1), {1, 3}},
      {"an entry dropped below the list is removed", {1, 2, 3}, 0, 1, 600, 510, {2, 3}},
      {"a grid scene dropped off the list changes nothing", {1, 2}, -1, 7, 776, RowY(0), {1, 2}},
      {"an entry dropped back on its own row", {1, 2, 3}, 1, 2, 600, RowY(1), {1, 2, 3}},
  };
  for (const Case& c : cases) {
    RecordSlot slot = SlotOf(c.before);
    DropOnSlot(slot, c.from, c.scene, c.x, c.y);
    EXPECT_EQ(Entries(slot), c.after) << c.what;
    // Whatever the edit, the positions from kPlayListLength up to kRecordSlotLength stay 0.
    for (int i = kPlayListLength; i < kRecordSlotLength; ++i) EXPECT_EQ(slot[i], 0) << c.what;
  }
}

// Everything after the first 0 is dropped, not moved up: {1, 2, 0, 4, 5} becomes {1, 2}.
TEST(RecordSlotEditsTest, GapsAreClosedFromTheFirstEmptyEntry) {
  RecordSlot slot = SlotOf({1, 2, 0, 4, 5});
  CloseGaps(slot);
  EXPECT_EQ(slot, SlotOf({1, 2}));
}

TEST(RecordSlotEditsTest, SlotsAreNamedFromOne) {
  EXPECT_EQ(DefaultSlotName(0), "Record Slot 1");
  EXPECT_EQ(DefaultSlotName(9), "Record Slot 10");
}

// Every hit test gives -1 for a miss, but ButtonAt gives 0 instead. The pairs 24/25 and 733/734
// sit on either side of an item's edge.
TEST(RecordSlotEditsTest, ThePointerFindsTheScreensItems) {
  struct Case {
    int x, y;
    int cell, entry, selector, button;
  };
  const Case cases[] = {
      {25, 155, 0, -1, -1, 0},   {24, 155, -1, -1, -1, 0},  {522, 574, 83, -1, -1, 0},
      {191, 170, 4, -1, -1, 0},  {576, 160, -1, 0, -1, 0},  {775, 509, -1, 24, -1, 0},
      {776, 300, -1, -1, -1, 0}, {420, 20, -1, -1, 0, 0},   {599, 99, -1, -1, 9, 0},
      {718, 0, -1, -1, -1, 1},   {705, 596, -1, -1, -1, 2}, {558, 545, -1, -1, -1, 3},
      {733, 83, -1, -1, -1, 7},  {734, 83, -1, -1, -1, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CellAt(c.x, c.y), c.cell) << c.x << "," << c.y;
    EXPECT_EQ(SlotEntryAt(c.x, c.y), c.entry) << c.x << "," << c.y;
    EXPECT_EQ(SlotSelectorAt(c.x, c.y), c.selector) << c.x << "," << c.y;
    EXPECT_EQ(ButtonAt(c.x, c.y), c.button) << c.x << "," << c.y;
  }
  // The third argument is the number of tabs the script has, so a point on a third tab's place
  // still misses.
  EXPECT_EQ(TabAt(20, 50, 2), 1);
  EXPECT_EQ(TabAt(20, 80, 2), -1);  // a third tab the script does not have
  EXPECT_EQ(TabAt(198, 20, 2), -1);
  EXPECT_EQ(SubTabAt(539, 402 + 46 * 3, 4), 3);
  EXPECT_EQ(SubTabAt(539, 402 + 46 * 4, 4), -1);
}

// "name" joins its remaining words with a space. Twenty two-byte characters make 40 bytes, and OK
// keeps the first 30, which is fifteen characters.
TEST(SlotNameFormTest, OkCutsCancelRestoresCloseKeeps) {
  const std::string twenty = "あいうえおかきくけこさしすせそたちつてと";  // 40 bytes
  struct Case {
    const char* what;
    std::vector<std::string> answer;
    std::string name;
  };
  const Case cases[] = {
      {"typed, then OK", {"name", "夜の", "散歩"}, "夜の 散歩"},
      {"OK cuts to 30 bytes", {"name", twenty}, "あいうえおかきくけこさしすせそ"},
      {"cancel puts the name back", {"cancel"}, "Record Slot 3"},
      {"ok as it stands", {"ok"}, "Record Slot 3"},
  };
  for (const Case& c : cases) {
    SlotNameForm form;
    form.FormShow("Record Slot 3");
    SlotNameDialog dialog(form, nullptr);
    // Only the cancel case types into the box first, so that case shows the typing is thrown away.
    if (c.answer[0] == "cancel") form.SetEdit("typed");
    std::string error;
    EXPECT_TRUE(dialog.Answer(c.answer, &error)) << c.what;
    EXPECT_TRUE(form.closed());
    EXPECT_EQ(SjisToUtf8Lossy(form.NameSjis()), c.name) << c.what;
  }
  // The box holds 36 bytes; closing the window keeps what it holds.
  SlotNameForm form;
  form.FormShow("");
  form.SetEdit(twenty);
  SlotNameDialog dialog(form, nullptr);
  std::string error;
  // Closing keeps the box's text, which here is the first 36 of the 40 bytes: eighteen characters.
  EXPECT_TRUE(dialog.Answer({"close"}, &error));
  EXPECT_EQ(form.NameSjis().size(), 36u);
  // Once closed, the form takes no other answer, and the error quotes the form of answer it
  // expects.
  EXPECT_FALSE(dialog.Answer({"save", "3"}, &error));
  EXPECT_NE(error.find("dialog name TEXT"), std::string::npos);
}

}  // namespace
}  // namespace quill::test
