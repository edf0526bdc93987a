/*
 * Serialises the recollection records into the kaiso.dat layout: every slot's int32 scene numbers
 * in order, then each name as a fixed kRecollectionNameBytes field.
 */
#include "persist/recollection_slot_file.h"

#include "common/byte_io.h"

namespace quill {

std::vector<uint8_t> EncodeRecollectionSlots(const RecollectionRecords& records) {
  ByteWriter w;
  for (const auto& slot : records.slots) {
    for (int32_t scene : slot) w.I32(scene);
  }
  for (const std::string& name : records.names) w.FixedString(name, kRecollectionNameBytes);
  return w.Take();
}

}  // namespace quill
