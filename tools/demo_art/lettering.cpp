/*
 * Turns UTF-8 text into greyscale coverage layers through output_, and offers helpers that paint,
 * blur and place such layers. Width and Coverage both convert the text with Utf8ToSjisLossy and
 * build the font through Font, so the width used for centring matches what is drawn. Coverage
 * draws the text in white and reads one channel back as alpha. PaintCoverage, Blurred and Label
 * then work only from that alpha.
 */
#include <algorithm>

#include "common/sjis.h"
#include "tools/demo_art/art.h"

namespace quill::demo_art {

TextOutputFont Lettering::Font(int em_height, bool bold) const {
  TextOutputFont font;
  font.face_sjis = Utf8ToSjisLossy("ＭＳ Ｐゴシック");
  // The em height is stored negated. Preview builds its own font the same way, with -25.
  font.height = -em_height;
  font.bold = bold;
  return font;
}

// Lettering counts as usable when the regular 16-pixel font reports a positive ascent. main only
// prints a warning when it does not.
bool Lettering::available() { return output_.Ascent(Font(16, false)) > 0; }

int Lettering::Width(std::string_view utf8, int em_height, bool bold) {
  return output_.TextWidth(Utf8ToSjisLossy(utf8), Font(em_height, bold));
}

Layer Lettering::Coverage(int w, int h, int x, int y, std::string_view utf8, int em_height,
                          bool bold) {
  Picture field(w, h);
  output_.DrawText(field, x, y, Utf8ToSjisLossy(utf8), Font(em_height, bold), 0xFFFFFF);
  Layer coverage(w, h);
  for (int py = 0; py < h; ++py) {
    for (int px = 0; px < w; ++px) {
      // Channel 1 of the white text serves as coverage: 0 gives a = 0 and 255 gives a = 1.
      float a = field.Pixel(px, py)[1] / 255.0f;
      coverage.Blend(px, py, {1, 1, 1}, a);
    }
  }
  return coverage;
}

void PaintCoverage(Layer& target, const Layer& coverage, Rgb colour, float opacity, int dx,
                   int dy) {
  for (int y = 0; y < coverage.height(); ++y)
    for (int x = 0; x < coverage.width(); ++x)
      target.Blend(x + dx, y + dy, colour, coverage.AlphaAt(x, y) * opacity);
}

// A separable box blur: a horizontal pass from a into b, then a vertical pass into out. Samples
// beyond an edge repeat the edge pixel. With radius 1, norm is 1/3, and pixel x = 0 averages a[0],
// a[0] and a[1].
Layer Blurred(const Layer& coverage, int radius) {
  int w = coverage.width(), h = coverage.height();
  std::vector<float> a(static_cast<size_t>(w) * h), b(a.size());
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) a[static_cast<size_t>(y) * w + x] = coverage.AlphaAt(x, y);
  // With radius 0, norm is 1 and the layer is copied unchanged.
  float norm = 1.0f / (2 * radius + 1);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      float s = 0;
      for (int k = -radius; k <= radius; ++k)
        s += a[static_cast<size_t>(y) * w + std::clamp(x + k, 0, w - 1)];
      b[static_cast<size_t>(y) * w + x] = s * norm;
    }
  }
  Layer out(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      float s = 0;
      for (int k = -radius; k <= radius; ++k)
        s += b[static_cast<size_t>(std::clamp(y + k, 0, h - 1)) * w + x];
      out.Blend(x, y, {1, 1, 1}, s * norm);
    }
  }
  return out;
}

void Box(Layer& l, float x0, float y0, float x1, float y1, Rgb c, float r, float opacity) {
  l.Fill([=](float x, float y) { return RoundedBoxSdf(x, y, x0, y0, x1, y1, r); }, c, opacity);
}

void Label(Layer& l, Lettering& letters, const char* text, int x, int y, int w, int h, Rgb c,
           int em) {
  int tw = letters.Width(text, em);
  // The text is centred in the w × h box. For example, w = 140, tw = 60, h = 40 and em = 18 give x
  // = 40 and y = 11 / 2 ... that is, (40 - 18) / 2 - 2 = 9.
  Layer cover = letters.Coverage(w, h, (w - tw) / 2, (h - em) / 2 - 2, text, em);
  PaintCoverage(l, cover, c, 1, x, y);
}

}  // namespace quill::demo_art
