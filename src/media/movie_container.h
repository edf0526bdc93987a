#pragma once
// The movie container: a header, five per-frame tables and the frames' JPEG files, with an
// optional WADY audio track, all inside one member of a movie archive. Offsets count from the
// member's first byte.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace quill {

constexpr size_t kMovieHeaderSize = 24;
constexpr size_t kMovieTableBytesPerFrame = 14;
// Frame sizes past this are refused: the enlarged form keeps two 32-bit pictures of 2W × 2H.
constexpr uint32_t kMaxMovieSide = 4096;

enum MovieFrameType : uint16_t { kMovieWhole = 0, kMoviePatch = 1, kMovieRepeat = 2 };

struct MovieFrame {
  uint16_t type = kMovieWhole;
  int16_t x = 0, y = 0;  // a patch's place relative to the movie's origin
  uint32_t offset = 0, size = 0;
};

struct MovieHeader {
  uint32_t frame_count = 0;
  uint32_t frame_ms = 0;
  uint32_t width = 0, height = 0;
  uint32_t audio_size = 0;  // 0: no audio
  uint32_t audio_offset = 0;
};

struct MovieContainer {
  MovieHeader header;
  std::vector<MovieFrame> frames;
  uint64_t member_size = 0;
  // True when the frame's data lies inside the member and is not empty; frames that fail this are
  // shown as nothing.
  bool FrameReadable(size_t i) const;
  // The audio track lies inside the member.
  bool AudioReadable() const;
};

// The header's 24 bytes alone; nullopt when there are fewer, or when W or H is 0 or past
// kMaxMovieSide.
std::optional<MovieHeader> ReadMovieHeader(std::span<const uint8_t> head, std::string* error);
// The header and the tables from the member's first bytes (`head`, at least 24 + 14·n of them)
// of a member of `member_size` bytes. Tables that run past the member refuse the whole movie.
std::optional<MovieContainer> ReadMovieContainer(std::span<const uint8_t> head,
                                                 uint64_t member_size, std::string* error);
// Bytes of the member's start that ReadMovieContainer needs for a header (24 + 14·n).
uint64_t MovieTablesEnd(const MovieHeader& header);

}  // namespace quill
