/*
 * Edits a recollection play-list in place for drag-and-drop. DropOnSlot maps the drop point to a
 * row, takes the dragged entry out, inserts the scene, and then clears everything after the first
 * gap, in that order.
 */
#include "persist/record_slot_edits.h"

namespace quill {
namespace {

constexpr int kListLeft = 575, kListRight = 776;  // exclusive bounds of a drop on the list
constexpr int kListTop = 160, kListBottom = 510;
constexpr int kRowHeight = 14;

}  // namespace

int SlotRowAt(int x, int y) {
  if (x <= kListLeft || x >= kListRight || y < kListTop || y >= kListBottom) return -1;
  // Rows are 14 pixels tall from y 160, so y 195 gives row (195 − 160) / 14 = 2, and y 510 or more
  // is off the list.
  return (y - kListTop) / kRowHeight;
}

void InsertIntoSlot(RecordSlot& slot, int row, int32_t scene) {
  if (row < 0 || row >= kPlayListLength) return;
  if (slot[row] != 0) {
    for (int i = kPlayListLength - 1; i > row; --i) slot[i] = slot[i - 1];
    slot[row] = scene;
    return;
  }
  int at = row;
  while (at > 0 && slot[at - 1] == 0) --at;
  slot[at] = scene;
}

void RemoveFromSlot(RecordSlot& slot, int index) {
  if (index < 0 || index >= kPlayListLength) return;
  for (int i = index; i < kPlayListLength - 1; ++i) slot[i] = slot[i + 1];
  slot[kPlayListLength - 1] = 0;
}

void CloseGaps(RecordSlot& slot) {
  bool empty_seen = false;
  for (int i = 0; i < kPlayListLength; ++i) {
    if (empty_seen) slot[i] = 0;
    if (slot[i] == 0) empty_seen = true;
  }
}

void DropOnSlot(RecordSlot& slot, int from, int32_t scene, int x, int y) {
  int row = SlotRowAt(x, y);
  if (from >= 0) RemoveFromSlot(slot, from);
  if (row >= 0) {
    // Removing first moves the later entries up by one, so a drop below its own row lands one row
    // higher: from 2 onto row 5 becomes row 4.
    if (from >= 0 && row > from) --row;
    InsertIntoSlot(slot, row, scene);
  }
  CloseGaps(slot);
}

std::string DefaultSlotName(int slot) { return "Record Slot " + std::to_string(slot + 1); }

}  // namespace quill
