/*
 * Builds the engine's movie container from pictures and an audio blob. EncodeMovie checks that
 * every frame matches the first frame's size. With patches on, it compares each frame with the
 * previous one through DifferingRect. No change stores a repeat with no image. A change covering
 * at most half the frame stores only that rectangle as a JPEG, with its offset. Anything else
 * stores the whole frame. BuildMovie then writes the header, the per-frame tables, the image bytes
 * and the audio.
 */
#include "tools/movie_encoder.h"

#include <algorithm>
#include <cstring>

#include "common/byte_io.h"
#include "tools/jpeg_encoder.h"

namespace quill {
namespace {

// The smallest rectangle holding every pixel where a and b differ; w = 0 when they are the same.
Rect DifferingRect(const Picture& a, const Picture& b) {
  // The bounds start inverted so the first differing pixel sets them. x1 stays -1 when the frames
  // are identical.
  int x0 = a.width(), y0 = a.height(), x1 = -1, y1 = -1;
  for (int y = 0; y < a.height(); ++y) {
    const uint8_t* pa = a.Row(y);
    const uint8_t* pb = b.Row(y);
    // An equal row is skipped with a single memcmp over its stride.
    if (std::memcmp(pa, pb, static_cast<size_t>(a.stride())) == 0) continue;
    y0 = std::min(y0, y);
    y1 = y;
    for (int x = 0; x < a.width(); ++x) {
      if (std::memcmp(pa + 3 * x, pb + 3 * x, 3) != 0) {
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
      }
    }
  }
  if (x1 < 0) return Rect{};
  return Rect{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

}  // namespace

std::vector<uint8_t> BuildMovie(uint32_t frame_ms, uint32_t width, uint32_t height,
                                const std::vector<MovieFrameData>& frames,
                                std::span<const uint8_t> audio) {
  const uint32_t n = static_cast<uint32_t>(frames.size());
  // Image data starts after the header and one table entry per frame. Each field is written as its
  // own array: types, x, y, offsets, sizes.
  uint32_t data_at = static_cast<uint32_t>(kMovieHeaderSize + kMovieTableBytesPerFrame * n);
  uint32_t audio_at = data_at;
  for (const MovieFrameData& f : frames) audio_at += static_cast<uint32_t>(f.jpeg.size());
  ByteWriter w;
  w.U32(n);
  w.U32(frame_ms);
  w.U32(width);
  w.U32(height);
  w.U32(static_cast<uint32_t>(audio.size()));
  // The audio offset is 0 when there is no audio.
  w.U32(audio.empty() ? 0 : audio_at);
  for (const MovieFrameData& f : frames) w.U16(f.type);
  for (const MovieFrameData& f : frames) w.U16(static_cast<uint16_t>(f.x));
  for (const MovieFrameData& f : frames) w.U16(static_cast<uint16_t>(f.y));
  for (const MovieFrameData& f : frames) {
    // An empty frame, such as a repeat, gets offset 0 and does not advance data_at.
    w.U32(f.jpeg.empty() ? 0 : data_at);
    data_at += static_cast<uint32_t>(f.jpeg.size());
  }
  for (const MovieFrameData& f : frames) w.U32(static_cast<uint32_t>(f.jpeg.size()));
  for (const MovieFrameData& f : frames) w.Bytes(f.jpeg);
  w.Bytes(audio);
  return w.Take();
}

std::optional<std::vector<uint8_t>> EncodeMovie(const std::vector<Picture>& frames,
                                                MovieEncodeOptions options,
                                                std::span<const uint8_t> audio,
                                                std::string* error) {
  if (frames.empty()) {
    *error = "a movie needs at least one frame";
    return std::nullopt;
  }
  const int w = frames[0].width(), h = frames[0].height();
  if (w <= 0 || h <= 0 || w > static_cast<int>(kMaxMovieSide) ||
      h > static_cast<int>(kMaxMovieSide)) {
    *error = "frame size " + std::to_string(w) + " x " + std::to_string(h) + " is not a movie's";
    return std::nullopt;
  }
  JpegOptions jpeg;
  jpeg.quality = options.quality;
  std::vector<MovieFrameData> stored;
  for (size_t i = 0; i < frames.size(); ++i) {
    const Picture& p = frames[i];
    if (p.width() != w || p.height() != h) {
      *error = "frame " + std::to_string(i + 1) + " is " + std::to_string(p.width()) + " x " +
               std::to_string(p.height()) + ", the first " + std::to_string(w) + " x " +
               std::to_string(h);
      return std::nullopt;
    }
    MovieFrameData f;
    Rect change{0, 0, w, h};
    // Frame 0, and every frame when patches are off, is compared with nothing and stored whole.
    if (options.patches && i > 0) change = DifferingRect(frames[i - 1], p);
    if (change.w == 0) {
      f.type = kMovieRepeat;
    } else if (change.w * change.h * 2 <= w * h) {
      Picture patch(change.w, change.h);
      CopyRect(patch, 0, 0, p, change.x, change.y, change.w, change.h);
      f.type = kMoviePatch;
      f.x = static_cast<int16_t>(change.x);
      f.y = static_cast<int16_t>(change.y);
      f.jpeg = EncodeJpeg(patch, jpeg);
    } else {
      f.jpeg = EncodeJpeg(p, jpeg);
    }
    stored.push_back(std::move(f));
  }
  return BuildMovie(options.frame_ms, static_cast<uint32_t>(w), static_cast<uint32_t>(h), stored,
                    audio);
}

}  // namespace quill
