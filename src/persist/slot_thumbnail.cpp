/*
 * Shrinks a composed scene to a 160 × 120 thumbnail by averaging each source block, and turns
 * stored thumbnail bytes back into a Picture.
 */
#include "persist/slot_thumbnail.h"

#include <algorithm>

namespace quill {
namespace {

constexpr int kWidth = 160, kHeight = 120;

}  // namespace

void MakeThumbnail(const Picture& scene, std::array<uint8_t, kThumbnailBytes>& out) {
  // An empty scene leaves an all-zero thumbnail.
  out.fill(0);
  if (scene.empty()) return;
  for (int ty = 0; ty < kHeight; ++ty) {
    const int y0 = ty * scene.height() / kHeight;
    // The max keeps at least one source row. For height 60, ty 0 and ty 1 both read row 0; for
    // height 480, ty 0 reads rows 0–3.
    const int y1 = std::max(y0 + 1, (ty + 1) * scene.height() / kHeight);
    for (int tx = 0; tx < kWidth; ++tx) {
      const int x0 = tx * scene.width() / kWidth;
      const int x1 = std::max(x0 + 1, (tx + 1) * scene.width() / kWidth);
      uint32_t sum[3] = {0, 0, 0};
      for (int y = y0; y < y1; ++y) {
        const uint8_t* p = scene.Pixel(x0, y);
        for (int x = x0; x < x1; ++x, p += 3) {
          for (int c = 0; c < 3; ++c) sum[c] += p[c];
        }
      }
      const uint32_t n = static_cast<uint32_t>((y1 - y0) * (x1 - x0));
      uint8_t* o = out.data() + (static_cast<size_t>(ty) * kWidth + tx) * 3;
      for (int c = 0; c < 3; ++c) o[c] = static_cast<uint8_t>(sum[c] / n);
    }
  }
}

Picture ThumbnailPicture(const std::array<uint8_t, kThumbnailBytes>& bytes) {
  Picture picture(kWidth, kHeight);
  std::copy(bytes.begin(), bytes.end(), picture.bytes().begin());
  return picture;
}

}  // namespace quill
