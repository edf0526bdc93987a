// The demo's films: the opening movie in the engine's own container (a shooting star over the
// night sky as patches, held stills as repeats, the title written in, and a chime), and a short
// video file for `movie`.
#include <cmath>
#include <cstdio>

#include "common/file_util.h"
#include "tools/demo_art/art.h"
#include "tools/demo_art/movies.h"
#include "tools/movie_encoder.h"
#include "tools/video_encoder.h"
#include "tools/wady_encoder.h"

namespace quill::demo_art {
namespace {

constexpr int kMovieW = 400, kMovieH = 300;  // animq shows it over the whole screen
constexpr int kSampleRate = 22050;

// Every 2 × 2 block of the picture averaged into one pixel.
Picture Halved(const Picture& p) {
  Picture out(p.width() / 2, p.height() / 2);
  for (int y = 0; y < out.height(); ++y) {
    for (int x = 0; x < out.width(); ++x) {
      for (int k = 0; k < 3; ++k) {
        int sum = p.Pixel(2 * x, 2 * y)[k] + p.Pixel(2 * x + 1, 2 * y)[k] +
                  p.Pixel(2 * x, 2 * y + 1)[k] + p.Pixel(2 * x + 1, 2 * y + 1)[k];
        out.Pixel(x, y)[k] = static_cast<uint8_t>(sum / 4);
      }
    }
  }
  return out;
}

// A star with a fading tail of `length` pixels, its head at (x, y), moving right and down.
void DrawStar(Picture& p, int x, int y, int length) {
  for (int t = 0; t <= length; ++t) {
    const int level = 255 - 200 * t / std::max(length, 1);
    const int sx = x - t, sy = y - t / 3;
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        if (sx + dx < 0 || sy + dy < 0 || sx + dx >= p.width() || sy + dy >= p.height()) continue;
        if (t > 0 && (dx != 0 || dy != 0)) continue;
        uint8_t* px = p.Pixel(sx + dx, sy + dy);
        for (int k = 0; k < 3; ++k) px[k] = std::max<uint8_t>(px[k], static_cast<uint8_t>(level));
      }
    }
  }
}

// Coverage painted in white at `opacity` over the picture.
void PaintTitle(Picture& p, const Layer& text, float opacity) {
  Layer l(p.width(), p.height());
  Picture mask = text.ToPicture();
  for (int y = 0; y < p.height(); ++y) {
    for (int x = 0; x < p.width(); ++x) {
      const float a = mask.Pixel(x, y)[0] / 255.0f * opacity;
      uint8_t* px = p.Pixel(x, y);
      for (int k = 0; k < 3; ++k) px[k] = static_cast<uint8_t>(px[k] + (255 - px[k]) * a);
    }
  }
}

WavSound Chime(double seconds) {
  WavSound s{1, kSampleRate, {}};
  const int n = static_cast<int>(seconds * kSampleRate);
  for (int i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    const double pitch = t < 1.0 ? 660 : 990;
    const double envelope = std::exp(-3.0 * std::fmod(t, 1.0)) * std::min(1.0, t * 50);
    s.samples.push_back(static_cast<int16_t>(9000 * envelope * std::sin(2 * M_PI * pitch * t)));
  }
  return s;
}

}  // namespace

std::optional<std::vector<uint8_t>> OpeningMovie(Lettering& letters, std::string* error) {
  const Picture sky = Halved(NightSky());
  std::vector<Picture> frames;
  frames.push_back(sky);
  for (int k = 1; k <= 24; ++k) {  // the star crosses: each frame a patch
    Picture f = sky;
    DrawStar(f, 30 + 14 * k, 40 + 4 * k, std::min(30, 4 * k));
    frames.push_back(std::move(f));
  }
  for (int k = 0; k < 10; ++k) frames.push_back(sky);  // the first one changes, then repeats
  Layer text(kMovieW, kMovieH);
  const char* title = "Quill デモ";
  const int tw = letters.Width(title, 48, true);
  text = letters.Coverage(kMovieW, kMovieH, (kMovieW - tw) / 2, 110, title, 48, true);
  for (int k = 1; k <= 15; ++k) {  // the title written in: patches around the lettering
    Picture f = sky;
    PaintTitle(f, text, k / 15.0f);
    frames.push_back(std::move(f));
  }
  for (int k = 0; k < 15; ++k) frames.push_back(frames.back());
  MovieEncodeOptions options;
  options.frame_ms = 33;
  options.patches = true;
  options.quality = 88;
  std::optional<std::vector<uint8_t>> audio =
      EncodeWadyStream(Chime(2.2), StreamOptions{}, error);
  if (!audio) return std::nullopt;
  return EncodeMovie(frames, options, *audio, error);
}

bool WriteDemoFilm(const std::filesystem::path& path, std::string* error) {
  constexpr int kW = 320, kH = 240, kFps = 25, kFrames = 50;
  WavSound tone{2, 44100, {}};
  for (int i = 0; i < 44100 * kFrames / kFps; ++i) {
    const double t = i / 44100.0;
    const int16_t v = static_cast<int16_t>(6000 * std::sin(2 * M_PI * (330 + 110 * t) * t));
    tone.samples.push_back(v);
    tone.samples.push_back(v);
  }
  VideoEncodeOptions options;
  options.fps = kFps;
  return EncodeVideoFile(
      path, kW, kH, kFrames,
      [](int k) {
        // A sunrise: the sky brightens while a sun climbs from the bottom.
        Picture p(kW, kH);
        const int sun_x = kW / 2, sun_y = kH - 4 * k;
        for (int y = 0; y < kH; ++y) {
          for (int x = 0; x < kW; ++x) {
            uint8_t* px = p.Pixel(x, y);
            const int light = 40 + 3 * k;
            px[0] = static_cast<uint8_t>(std::min(255, light + 60 - y / 8));
            px[1] = static_cast<uint8_t>(std::min(255, light + y / 6));
            px[2] = static_cast<uint8_t>(std::min(255, light / 2 + y / 3));
            const int dx = x - sun_x, dy = y - sun_y;
            if (dx * dx + dy * dy < 30 * 30) px[0] = 60, px[1] = 200, px[2] = 255;
          }
        }
        return p;
      },
      &tone, options, error);
}

}  // namespace quill::demo_art
