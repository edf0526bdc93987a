#pragma once
// JPEG files through libjpeg-turbo: the demo's backgrounds and the pictures of test games.
#include <cstdint>
#include <span>
#include <vector>

#include "common/picture.h"

namespace quill {

enum class JpegSamples { Gray = 1, Rgb = 3, Cmyk = 4 };

struct JpegOptions {
  int quality = 90;
  // Every component at full resolution instead of the encoder's usual 2 × 2 chroma.
  bool full_chroma = false;
};

// Interleaved samples, width × height × the samples' component count.
std::vector<uint8_t> EncodeJpeg(int width, int height, JpegSamples kind,
                                std::span<const uint8_t> samples, JpegOptions options = {});
// A picture's pixels.
std::vector<uint8_t> EncodeJpeg(const Picture& picture, JpegOptions options = {});

}  // namespace quill
