#pragma once
// Where things are on the recollection screen (800 × 600 screen pixels) and what the pointer is
// over, and the scene grid of one section: which scene each cell shows and which titles are
// drawn where.
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "common/picture.h"
#include "engine/value_banks.h"
#include "persist/recollection_records.h"
#include "persist/scene_list.h"

namespace quill {

constexpr int kGridCells = 150;
constexpr int kGridColumns = 3;

// What the pointer can be over, in the order the screen looks for it.
enum class RecollectionTarget { None, Cell, SlotEntry, Button, SlotSelector };
struct RecollectionItem {
  RecollectionTarget target = RecollectionTarget::None;
  int index = 0;  // the cell, the slot entry, the button (1, 2, 3, 7) or the slot (0–9)
  bool operator==(const RecollectionItem&) const = default;
};

// Buttons: 1 exit, 2 play the slot, 3 clear the slot, 7 name the slot.
constexpr int kExitButton = 1, kPlayButton = 2, kClearButton = 3, kNameButton = 7;

Rect TabRect(int tab);
Rect SubTabRect(int sub_tab);  // on the screen; the strip picture's rows are the same
Rect CellRect(int cell);
Rect SlotEntryRect(int entry);
Rect SlotSelectorRect(int slot);
Rect ButtonRect(int button);
constexpr Rect kSlotPanelRect{570, 160, 200, 350};
constexpr Rect kSlotNameRect{420, 100, 360, 40};
constexpr Rect kPreviewRect{211, 21, 160, 120};
constexpr Rect kSlotSelectorsRect{420, 20, 180, 80};

// -1 when (x, y) is on none.
int TabAt(int x, int y, int tab_count);
int SubTabAt(int x, int y, int sub_tab_count);
int CellAt(int x, int y);
int SlotEntryAt(int x, int y);
int SlotSelectorAt(int x, int y);
int ButtonAt(int x, int y);  // 0 when on none

struct GridTitle {
  int cell = 0;   // where the title is drawn
  int entry = 0;  // its SceneList entry
  bool bold = false;
};
struct SceneGrid {
  std::array<int32_t, kGridCells> cell_scene{};  // the scene shown in each cell, 0 none
  std::vector<GridTitle> titles;
};

// The grid of the section `label`: group headers start a row (a titled one takes the row, bold
// when unlocked), unlocked scenes fill their cells, locked ones leave them empty. A label the
// list does not hold gives an empty grid.
SceneGrid LayOutSceneGrid(const SceneList& list, std::string_view label, const FlagBank& unlocked);

}  // namespace quill
