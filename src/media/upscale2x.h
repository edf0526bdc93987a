#pragma once
// The enlargement of `animq`: a 32-bit picture to twice its width and height, new pixels the
// per-byte average ⌊a/2⌋ + ⌊b/2⌋ of their neighbours. The last source column and row are not
// shown on their own: the last two output columns and rows repeat the ones before.
#include <cstdint>
#include <vector>

#include "common/picture.h"

namespace quill {

// Pixels of 4 bytes (blue, green, red, unused), rows from the top.
struct Picture32 {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
  void Create(int w, int h) {
    width = w;
    height = h;
    pixels.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
  }
  uint32_t* Row(int y) { return pixels.data() + static_cast<size_t>(y) * width; }
  const uint32_t* Row(int y) const { return pixels.data() + static_cast<size_t>(y) * width; }
};

// out must be 2W × 2H of in (W, H ≥ 1); otherwise nothing is written. A source one pixel wide or
// high has no neighbour to average with: its pixel is doubled.
void Upscale2x(const Picture32& in, Picture32& out);
// The plain loop the fast version must match byte for byte.
void Upscale2xReference(const Picture32& in, Picture32& out);

// Copies a 24-bit picture into `target` at (x, y), clipped.
void DrawInto32(Picture32& target, const Picture& source, int x, int y);
// The 32-bit picture as a 24-bit one of the same size.
void ConvertTo24(const Picture32& source, Picture& target);

}  // namespace quill
