#pragma once
// Between the running engine and a slot file's blocks: the snapshot a save writes, and the
// restoring steps a load takes in its order (banks, run state, text and names, pages, records).
#include <array>
#include <cstdint>
#include <string>

#include "persist/slot_file.h"

namespace quill {

class Engine;

// Every block but the header, the reserved block and the thumbnail.
void CaptureSlot(Engine& engine, SlotImage& image);
// Where the game goes on after a load: the read position, or at a choice the choice's line (or
// the line backto marked).
int32_t ResumeOffset(Engine& engine);

// F, V, S, the read marks and T.
void RestoreBanks(Engine& engine, const SlotImage& image);
// The run-state record, except ScriptEnabled, FetchLine and the resume offset.
void RestoreRunState(Engine& engine, const SlotImage& image);
// The text log, the line buffer and the name slots.
void RestoreTextAndNames(Engine& engine, const SlotImage& image);
// The page grid and the page history.
void RestorePages(Engine& engine, const SlotImage& image);
// The names record's fields into their owners, except the scene, the loaded script and the loop.
void RestoreNameRecords(Engine& engine, const SlotImage& image);

}  // namespace quill
