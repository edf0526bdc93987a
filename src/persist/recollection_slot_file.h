#pragma once
// "kaiso.dat": the ten recollection play-lists (10 × 50 int32 scene numbers) and their names
// (10 × 64 bytes), 2640 bytes. Written with every global save, never read back.
#include <cstdint>
#include <vector>

#include "persist/recollection_records.h"

namespace quill {

constexpr size_t kRecollectionSlotFileBytes = 2640;
constexpr size_t kRecollectionNameBytes = 64;

std::vector<uint8_t> EncodeRecollectionSlots(const RecollectionRecords& records);

}  // namespace quill
