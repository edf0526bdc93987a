#pragma once
// A slot file's thumbnail: the composed scene shrunk to 160 × 120, 24-bit BGR, top row first.
#include <array>
#include <cstdint>

#include "common/picture.h"

namespace quill {

constexpr size_t kThumbnailBytes = 160 * 120 * 3;

// Each thumbnail pixel is the mean of the block of the picture it covers.
void MakeThumbnail(const Picture& scene, std::array<uint8_t, kThumbnailBytes>& out);
Picture ThumbnailPicture(const std::array<uint8_t, kThumbnailBytes>& bytes);

}  // namespace quill
