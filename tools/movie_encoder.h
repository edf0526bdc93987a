#pragma once
// Movie container members from pictures: every frame a JPEG file, with --patches a frame that
// differs from the one before only inside a rectangle stored as a patch of that rectangle and an
// identical one as a repeat; the audio a stream-coded WADY member.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "common/picture.h"
#include "media/movie_container.h"

namespace quill {

// One frame as stored: its type, a patch's place and the JPEG file (empty for a repeat).
struct MovieFrameData {
  uint16_t type = kMovieWhole;
  int16_t x = 0, y = 0;
  std::vector<uint8_t> jpeg;
};

// Lays out a member: header, tables, the frames' data in order, then the audio.
std::vector<uint8_t> BuildMovie(uint32_t frame_ms, uint32_t width, uint32_t height,
                                const std::vector<MovieFrameData>& frames,
                                std::span<const uint8_t> audio = {});

struct MovieEncodeOptions {
  uint32_t frame_ms = 33;
  bool patches = false;
  int quality = 90;
};

// Encodes pictures of one size into a member. nullopt (and *error) when there are none or their
// sizes differ.
std::optional<std::vector<uint8_t>> EncodeMovie(const std::vector<Picture>& frames,
                                                MovieEncodeOptions options,
                                                std::span<const uint8_t> audio, std::string* error);

}  // namespace quill
