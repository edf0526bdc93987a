/*
 * Serializes, verifies and merges the player-wide save blocks. Encoding writes the four blocks in
 * struct order and appends the checksum of those 10,880 bytes. Decoding fills a scratch copy and
 * hands it over only when the stored checksum matches a freshly computed one. Merging ORs every
 * byte, so a bit set on either side survives.
 */
#include "persist/global_save.h"

#include <algorithm>
#include <cstring>

#include "common/byte_io.h"

namespace quill {
namespace {

constexpr size_t kSpriteCountOffset = 252;

std::array<uint32_t, 256> MakeTable() {
  std::array<uint32_t, 256> table{};
  for (uint32_t n = 0; n < 256; ++n) {
    uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}

template <size_t N>
void OrInto(std::array<uint8_t, N>& into, const std::array<uint8_t, N>& from) {
  for (size_t i = 0; i < N; ++i) into[i] |= from[i];
}

template <size_t N>
void Take(ByteReader& r, std::array<uint8_t, N>& block) {
  std::vector<uint8_t> bytes = r.Bytes(N);
  std::copy_n(bytes.begin(), std::min(bytes.size(), N), block.begin());
}

}  // namespace

uint32_t SaveChecksum(std::span<const uint8_t> bytes, uint32_t seed) {
  // The table is built once, on the first call.
  static const std::array<uint32_t, 256> table = MakeTable();
  uint32_t crc = seed;
  for (uint8_t b : bytes) crc = table[(crc ^ b) & 0xFF] ^ (crc >> 8);
  return crc;
}

int32_t GlobalSaveBlocks::SpriteShowCount() const {
  uint32_t v = 0;
  // Bytes 252..255 are read high to low, so the count is little-endian: 2C 01 00 00 gives 300.
  for (int i = 3; i >= 0; --i) v = (v << 8) | cg_block[kSpriteCountOffset + i];
  return static_cast<int32_t>(v);
}

void GlobalSaveBlocks::SetSpriteShowCount(int32_t count) {
  uint32_t v = static_cast<uint32_t>(count);
  for (int i = 0; i < 4; ++i) cg_block[kSpriteCountOffset + i] = static_cast<uint8_t>(v >> (8 * i));
}

void GlobalSaveBlocks::MergeFrom(const GlobalSaveBlocks& other) {
  OrInto(e_bank, other.e_bank);
  OrInto(cg_block, other.cg_block);
  OrInto(scene_block, other.scene_block);
  OrInto(read_marks, other.read_marks);
}

std::vector<uint8_t> EncodeGlobalSave(const GlobalSaveBlocks& b) {
  ByteWriter w;
  w.Bytes(b.e_bank);
  w.Bytes(b.cg_block);
  w.Bytes(b.scene_block);
  w.Bytes(b.read_marks);
  w.U32(SaveChecksum(w.bytes()));
  return w.Take();
}

GlobalSaveRead DecodeGlobalSave(std::span<const uint8_t> bytes, GlobalSaveBlocks* blocks) {
  // Bytes past the first 10,884 are neither read nor checked.
  if (bytes.size() < kGlobalSaveBytes) return GlobalSaveRead::kDamaged;
  ByteReader r(bytes);
  GlobalSaveBlocks b;
  Take(r, b.e_bank);
  Take(r, b.cg_block);
  Take(r, b.scene_block);
  Take(r, b.read_marks);
  uint32_t stored = r.U32();
  // On a mismatch *blocks is left untouched, because the blocks were read into the local copy b.
  if (stored != SaveChecksum(bytes.first(kGlobalBlocksBytes))) return GlobalSaveRead::kDamaged;
  *blocks = b;
  return GlobalSaveRead::kGood;
}

}  // namespace quill
