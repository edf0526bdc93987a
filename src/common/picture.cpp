/*
 * Keeps Picture's BGR pixels in one vector and provides filling, clipped copying and conversion to
 * and from RGB buffers. Resize and CopyPicture both go through CopyRect, which clips a block
 * against both pictures and then copies it row by row. FillRect clips its own rectangle against
 * the picture. SwapRedAndBlue serves both RGB directions.
 */
#include "common/picture.h"

#include <algorithm>
#include <cstring>

namespace quill {

void Picture::Create(int width, int height) {
  // Negative sizes become 0, giving an empty picture with no pixels.
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  pixels_.assign(static_cast<size_t>(width_) * height_ * 3, 0);
}

void Picture::Resize(int width, int height) {
  if (width == width_ && height == height_) return;
  // Moving out frees *this for Create; the old pixels come back in the top-left corner, cut to the
  // new size. For example, 100×50 to 80×60 keeps 80×50 and leaves 10 black rows.
  Picture old = std::move(*this);
  Create(width, height);
  CopyRect(*this, 0, 0, old, 0, 0, old.width(), old.height());
}

void Picture::Fill(uint8_t b, uint8_t g, uint8_t r) { FillRect({0, 0, width_, height_}, b, g, r); }

void Picture::FillRect(Rect area, uint8_t b, uint8_t g, uint8_t r) {
  int x0 = std::max(area.x, 0), y0 = std::max(area.y, 0);
  // For example, area {-5, 10, 20, 4} on a 10-wide picture fills x 0 to 9 in rows 10 to 13.
  int x1 = std::min(area.x + area.w, width_), y1 = std::min(area.y + area.h, height_);
  if (x0 >= x1 || y0 >= y1) return;
  for (int y = y0; y < y1; ++y) {
    uint8_t* p = Pixel(x0, y);
    for (int x = x0; x < x1; ++x, p += 3) {
      p[0] = b;
      p[1] = g;
      p[2] = r;
    }
  }
}

void CopyRect(Picture& dst, int dx, int dy, const Picture& src, int sx, int sy, int w, int h) {
  // Clip against the source, then the destination, moving both origins together.
  if (sx < 0) { w += sx; dx -= sx; sx = 0; }
  if (sy < 0) { h += sy; dy -= sy; sy = 0; }
  if (dx < 0) { w += dx; sx -= dx; dx = 0; }
  if (dy < 0) { h += dy; sy -= dy; dy = 0; }
  // For example, sx = -3 with w = 10 first gives w 7, dx moved by 3 and sx 0; then w shrinks to
  // what both pictures still hold past their origins.
  w = std::min({w, src.width() - sx, dst.width() - dx});
  h = std::min({h, src.height() - sy, dst.height() - dy});
  if (w <= 0 || h <= 0) return;
  // A row of w pixels is contiguous in both pictures, so one copy per row is enough.
  for (int y = 0; y < h; ++y) {
    std::memmove(dst.Pixel(dx, dy + y), src.Pixel(sx, sy + y), static_cast<size_t>(w) * 3);
  }
}

void CopyPicture(Picture& dst, int dx, int dy, const Picture& src) {
  CopyRect(dst, dx, dy, src, 0, 0, src.width(), src.height());
}

namespace {
void SwapRedAndBlue(const uint8_t* src, uint8_t* dst, size_t pixels) {
  for (size_t i = 0; i < pixels; ++i, src += 3, dst += 3) {
    dst[0] = src[2];
    dst[1] = src[1];
    dst[2] = src[0];
  }
}
}  // namespace

Picture PictureFromRgb(int width, int height, const uint8_t* rgb) {
  Picture picture(width, height);
  // rgb must hold width × height × 3 bytes.
  SwapRedAndBlue(rgb, picture.bytes().data(), static_cast<size_t>(width) * height);
  return picture;
}

std::vector<uint8_t> PictureToRgb(const Picture& picture) {
  std::vector<uint8_t> rgb(picture.bytes().size());
  SwapRedAndBlue(picture.bytes().data(), rgb.data(), rgb.size() / 3);
  return rgb;
}

}  // namespace quill
