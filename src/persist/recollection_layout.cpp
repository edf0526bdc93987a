/*
 * Maps the recollection screen's fixed geometry both ways. The rect functions give where a tab,
 * sub-tab, cell, slot entry, selector or button is drawn, and the *At functions turn a pointer
 * position back into an index. Tabs, sub-tabs, selectors and buttons are found by testing each
 * rect; grid cells and slot entries are found by arithmetic. LayOutSceneGrid walks one section of
 * the scene list and records which entry each cell shows and where titles are drawn.
 */
#include "persist/recollection_layout.h"

#include <algorithm>

namespace quill {
namespace {

constexpr int kCellWidth = 166, kCellHeight = 15;
constexpr int kGridLeft = 25, kGridTop = 155;
// Entries after a label the grid looks at.
constexpr int kGridEntryLimit = 149;

bool Inside(const Rect& r, int x, int y) {
  return r.x <= x && x < r.x + r.w && r.y <= y && y < r.y + r.h;
}

}  // namespace

Rect TabRect(int tab) { return Rect{20, 20 + 30 * tab, 178, 30}; }
Rect SubTabRect(int sub_tab) { return Rect{520, 402 + 46 * sub_tab, 20, 46}; }
Rect CellRect(int cell) {
  return Rect{kGridLeft + kCellWidth * (cell % kGridColumns),
              kGridTop + kCellHeight * (cell / kGridColumns), kCellWidth, kCellHeight};
}
Rect SlotEntryRect(int entry) { return Rect{576, 160 + 14 * entry, 200, 14}; }
Rect SlotSelectorRect(int slot) {
  return Rect{420 + 36 * (slot % 5), 20 + 40 * (slot / 5), 36, 40};
}
Rect ButtonRect(int button) {
  switch (button) {
    case kExitButton:
      return Rect{718, 0, 84, 32};
    case kPlayButton:
      return Rect{705, 517, 80, 80};
    case kClearButton:
      return Rect{558, 545, 128, 45};
    case kNameButton:
      return Rect{609, 38, 125, 46};
    default:
      return Rect{};
  }
}

int TabAt(int x, int y, int tab_count) {
  for (int k = 0; k < tab_count; ++k) {
    if (Inside(TabRect(k), x, y)) return k;
  }
  return -1;
}

int SubTabAt(int x, int y, int sub_tab_count) {
  for (int j = 0; j < sub_tab_count; ++j) {
    if (Inside(SubTabRect(j), x, y)) return j;
  }
  return -1;
}

int CellAt(int x, int y) {
  // Inside the grid, column = (x-25)/166 and row = (y-155)/15, so (200, 170) gives row 1, column
  // 1, which is cell 4.
  if (x <= 24 || x >= 523 || y <= 154 || y >= 575) return -1;
  int column = std::min((x - kGridLeft) / kCellWidth, kGridColumns - 1);
  return (y - kGridTop) / kCellHeight * kGridColumns + column;
}

int SlotEntryAt(int x, int y) {
  // Rows are 14 pixels tall from y 160, so y 160..509 gives entries 0..24; callers still check the
  // result against kPlayListLength.
  if (x < 576 || x > 775 || y < 160 || y >= 510) return -1;
  return (y - 160) / 14;
}

int SlotSelectorAt(int x, int y) {
  for (int s = 0; s < kRecordSlotCount; ++s) {
    if (Inside(SlotSelectorRect(s), x, y)) return s;
  }
  return -1;
}

int ButtonAt(int x, int y) {
  for (int b : {kExitButton, kPlayButton, kClearButton, kNameButton}) {
    if (Inside(ButtonRect(b), x, y)) return b;
  }
  // No button uses 0, so 0 means none here, unlike the -1 of the other lookups.
  return 0;
}

SceneGrid LayOutSceneGrid(const SceneList& list, std::string_view label, const FlagBank& unlocked) {
  SceneGrid grid;
  int at = list.FindLabel(label);
  if (at < 0) return grid;
  int cell = 0;
  int last = std::min(static_cast<int>(list.entries.size()) - 1, at + kGridEntryLimit);
  for (int i = at + 1; i <= last && cell < kGridCells; ++i) {
    const SceneEntry& e = list.entries[i];
    if (e.kind == SceneEntryKind::Label) break;
    // Unlocks are indexed by list entry, and that entry index is also the scene number stored in a
    // cell.
    bool open = unlocked.Test(i);
    if (e.kind == SceneEntryKind::Group) {
      // Rounds up to the next row start, so cell 4 becomes 6; a cell already at a row start stays
      // where it is.
      cell = (cell + kGridColumns - 1) / kGridColumns * kGridColumns;
      // A lone-star group only forces the new row. A titled group takes the whole row even when it
      // is locked, and its title is drawn only when it is unlocked.
      if (e.IsLoneStar() || cell >= kGridCells) continue;
      if (open) grid.titles.push_back(GridTitle{cell, i, true});
      cell += kGridColumns;
      continue;
    }
    if (open) {
      grid.cell_scene[cell] = i;
      grid.titles.push_back(GridTitle{cell, i, false});
    }
    ++cell;
  }
  return grid;
}

}  // namespace quill
