#pragma once
// The edits of a record slot on the recollection screen: its first 25 entries form a play-list
// (scene numbers, 0 = empty), changed by dragging scenes onto it and entries within or off it.
#include <array>
#include <cstdint>
#include <string>

#include "persist/recollection_records.h"

namespace quill {

constexpr int kPlayListLength = 25;

using RecordSlot = std::array<int32_t, kRecordSlotLength>;

// The slot list's row under a drop point, or -1 when the point is off the list.
int SlotRowAt(int x, int y);

// A scene dropped on row `row` (0–24): an occupied row makes room (the 25th entry is lost),
// an empty one takes it right after the last entry above it.
void InsertIntoSlot(RecordSlot& slot, int row, int32_t scene);
// The entry at `index` taken out; the entries after it move up.
void RemoveFromSlot(RecordSlot& slot, int index);
// Everything after the first empty entry is cleared.
void CloseGaps(RecordSlot& slot);

// The entry dragged from row `from` (or a grid scene when from is -1) dropped at (x, y), the
// drop point of the dragged label.
void DropOnSlot(RecordSlot& slot, int from, int32_t scene, int x, int y);

// The name a slot shows: its own, or "Record Slot N" (N from 1) while it has none.
std::string DefaultSlotName(int slot);

}  // namespace quill
