/*
 * Enlarges a 32-bit picture in three steps. First, each source row goes into an even output row as
 * the source pixel followed by its average with the right neighbour, and the last two columns are
 * filled in. Next, each odd output row is the average of the even rows above and below it. Last,
 * the final two rows are copied. Under SSE2, Upscale2x does four pixels at a time and finishes
 * each row with the scalar loop, while Upscale2xReference always uses the scalar loops. DrawInto32
 * and ConvertTo24 move pictures between the 24-bit and 32-bit forms.
 */
#include "media/upscale2x.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quill {
namespace {

constexpr uint32_t kHalfMask = 0x7F7F7F7F;

// Halving each byte and masking with 0x7F drops the bit shifted down from the byte above. Each sum
// is then at most 254, so no byte carries into the next. For example, bytes 255 and 1 give 127 + 0
// = 127.
inline uint32_t Avg(uint32_t a, uint32_t b) { return ((a >> 1) & kHalfMask) + ((b >> 1) & kHalfMask); }

bool Sizes(const Picture32& in, const Picture32& out) {
  return in.width >= 1 && in.height >= 1 && out.width == 2 * in.width &&
         out.height == 2 * in.height &&
         in.pixels.size() == static_cast<size_t>(in.width) * in.height &&
         out.pixels.size() == static_cast<size_t>(out.width) * out.height;
}

// Step 1 for one row, from column `from` on.
void WidenRowScalar(const uint32_t* in, uint32_t* out, int w, int from) {
  // The loop stops before the last source column, which has no right neighbour; FinishRow writes
  // its two output pixels.
  for (int c = from; c < w - 1; ++c) {
    out[2 * c] = in[c];
    out[2 * c + 1] = Avg(in[c], in[c + 1]);
  }
}

void AverageRowsScalar(const uint32_t* a, const uint32_t* b, uint32_t* out, int n, int from) {
  for (int k = from; k < n; ++k) out[k] = Avg(a[k], b[k]);
}

void FinishRow(const uint32_t* in, uint32_t* out, int w) {
  if (w == 1) {
    out[0] = out[1] = in[0];
    return;
  }
  // For example, with w = 3, out[4] and out[5] both take out[3], the average of source pixels 1
  // and 2.
  out[2 * w - 2] = out[2 * w - 1] = out[2 * w - 3];
}

// Step 3; a source one row high copies its row down.
void FinishRows(Picture32& out, int h) {
  const size_t bytes = static_cast<size_t>(out.width) * 4;
  if (h == 1) {
    std::memcpy(out.Row(1), out.Row(0), bytes);
    return;
  }
  // For example, with h = 3, output rows 4 and 5 repeat rows 2 and 3.
  std::memcpy(out.Row(2 * h - 2), out.Row(2 * h - 4), bytes);
  std::memcpy(out.Row(2 * h - 1), out.Row(2 * h - 3), bytes);
}

#if defined(__SSE2__)
inline __m128i AvgSse(__m128i a, __m128i b) {
  const __m128i mask = _mm_set1_epi32(static_cast<int>(kHalfMask));
  // A bytewise add is enough because each halved byte is at most 127, as in Avg.
  return _mm_add_epi8(_mm_and_si128(_mm_srli_epi32(a, 1), mask),
                      _mm_and_si128(_mm_srli_epi32(b, 1), mask));
}

// Four source pixels at a time; the rest by the scalar loop.
void WidenRow(const uint32_t* in, uint32_t* out, int w) {
  int c = 0;
  // The strict c + 4 < w keeps the load of in[c+1..c+4] inside the row. With w = 9, the vector
  // pass covers columns 0 to 7; with w = 8, it covers 0 to 3 and the scalar loop does 4 to 6.
  for (; c + 4 < w; c += 4) {
    __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + c));
    __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + c + 1));
    __m128i mid = AvgSse(here, next);
    // Interleaving gives here0, mid0, here1, mid1 for out[2c..2c+3], and the high half fills
    // out[2c+4..2c+7].
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * c), _mm_unpacklo_epi32(here, mid));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * c + 4), _mm_unpackhi_epi32(here, mid));
  }
  WidenRowScalar(in, out, w, c);
}

void AverageRows(const uint32_t* a, const uint32_t* b, uint32_t* out, int n) {
  int k = 0;
  // No neighbour is read here, so every full group of four fits.
  for (; k + 4 <= n; k += 4) {
    __m128i pa = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + k));
    __m128i pb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + k));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k), AvgSse(pa, pb));
  }
  AverageRowsScalar(a, b, out, n, k);
}
#else
void WidenRow(const uint32_t* in, uint32_t* out, int w) { WidenRowScalar(in, out, w, 0); }
void AverageRows(const uint32_t* a, const uint32_t* b, uint32_t* out, int n) {
  AverageRowsScalar(a, b, out, n, 0);
}
#endif

}  // namespace

void Upscale2xReference(const Picture32& in, Picture32& out) {
  if (!Sizes(in, out)) return;
  const int w = in.width, h = in.height;
  for (int r = 0; r < h; ++r) {
    WidenRowScalar(in.Row(r), out.Row(2 * r), w, 0);
    FinishRow(in.Row(r), out.Row(2 * r), w);
  }
  for (int r = 0; r + 1 < h; ++r) {
    // Odd row 2r+1 averages the widened rows 2r and 2r+2 across all 2w pixels.
    AverageRowsScalar(out.Row(2 * r), out.Row(2 * r + 2), out.Row(2 * r + 1), 2 * w, 0);
  }
  FinishRows(out, h);
}

void Upscale2x(const Picture32& in, Picture32& out) {
  if (!Sizes(in, out)) return;
  const int w = in.width, h = in.height;
  for (int r = 0; r < h; ++r) {
    WidenRow(in.Row(r), out.Row(2 * r), w);
    FinishRow(in.Row(r), out.Row(2 * r), w);
  }
  for (int r = 0; r + 1 < h; ++r) {
    AverageRows(out.Row(2 * r), out.Row(2 * r + 2), out.Row(2 * r + 1), 2 * w);
  }
  FinishRows(out, h);
}

void DrawInto32(Picture32& target, const Picture& source, int x, int y) {
  // Clipped on both sides. For example, x = −10 gives x0 = 0, and reading starts at source column
  // 10.
  const int x0 = std::max(x, 0), x1 = std::min(x + source.width(), target.width);
  const int y0 = std::max(y, 0), y1 = std::min(y + source.height(), target.height);
  for (int ty = y0; ty < y1; ++ty) {
    const uint8_t* s = source.Pixel(x0 - x, ty - y);
    uint32_t* d = target.Row(ty) + x0;
    // The three source bytes keep their order in the low three bytes, and the fourth byte is 0.
    for (int tx = x0; tx < x1; ++tx, s += 3) {
      *d++ = s[0] | (static_cast<uint32_t>(s[1]) << 8) | (static_cast<uint32_t>(s[2]) << 16);
    }
  }
}

void ConvertTo24(const Picture32& source, Picture& target) {
  // The target is recreated only when its size differs.
  if (target.width() != source.width || target.height() != source.height) {
    target.Create(source.width, source.height);
  }
  for (int y = 0; y < source.height; ++y) {
    const uint32_t* s = source.Row(y);
    uint8_t* d = target.Row(y);
    for (int x = 0; x < source.width; ++x, d += 3) {
      d[0] = static_cast<uint8_t>(s[x]);
      d[1] = static_cast<uint8_t>(s[x] >> 8);
      d[2] = static_cast<uint8_t>(s[x] >> 16);
    }
  }
}

}  // namespace quill
