#pragma once
// The global save "save0.dat": what belongs to the player rather than to one game (the E flags,
// the gallery and recollection unlocks, the read marks), 10,880 bytes of blocks and a CRC-32.
// Merging ORs the file into memory and memory back into the file, so unlocks only ever grow.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace quill {

constexpr size_t kGlobalSaveBytes = 10884;
constexpr size_t kGlobalBlocksBytes = 10880;
constexpr uint32_t kGlobalSaveCrcSeed = 1234;

// Reflected CRC-32 (polynomial 0xEDB88320) from `seed`, without the usual inversions.
uint32_t SaveChecksum(std::span<const uint8_t> bytes, uint32_t seed = kGlobalSaveCrcSeed);

// The blocks in file order; the gallery block's bytes 252–255 hold SpriteShowCount.
struct GlobalSaveBlocks {
  std::array<uint8_t, 128> e_bank{};
  std::array<uint8_t, 256> cg_block{};
  std::array<uint8_t, 256> scene_block{};
  std::array<uint8_t, 10240> read_marks{};

  int32_t SpriteShowCount() const;
  void SetSpriteShowCount(int32_t count);
  // Every block ORed into this one's.
  void MergeFrom(const GlobalSaveBlocks& other);
};

// The file with its CRC.
std::vector<uint8_t> EncodeGlobalSave(const GlobalSaveBlocks& blocks);

enum class GlobalSaveRead {
  kGood,     // the CRC holds
  kMissing,  // no file
  kDamaged,  // the CRC differs, or the file is too short to hold the blocks and the CRC
};
// Reads the blocks; only kGood fills *blocks.
GlobalSaveRead DecodeGlobalSave(std::span<const uint8_t> bytes, GlobalSaveBlocks* blocks);

}  // namespace quill
