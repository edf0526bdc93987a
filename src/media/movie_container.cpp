/*
 * Parses a movie member's header and its per-frame tables, and answers whether a frame's or the
 * audio track's byte range lies within the member. ReadMovieContainer reads the header first and
 * checks that the tables fit both the member and the bytes supplied. It then fills the frames one
 * table at a time.
 */
#include "media/movie_container.h"

#include "common/byte_io.h"

namespace quill {

bool MovieContainer::FrameReadable(size_t i) const {
  if (i >= frames.size()) return false;
  const MovieFrame& f = frames[i];
  // The sum is taken in 64 bits so it cannot wrap. An offset of 0xFFFFFFF0 with size 0x20 is
  // refused rather than wrapping to 0x10.
  return f.size > 0 && static_cast<uint64_t>(f.offset) + f.size <= member_size;
}

bool MovieContainer::AudioReadable() const {
  return header.audio_size > 0 &&
         static_cast<uint64_t>(header.audio_offset) + header.audio_size <= member_size;
}

uint64_t MovieTablesEnd(const MovieHeader& header) {
  // For 100 frames this is 24 + 1400 = 1424 bytes.
  return kMovieHeaderSize + kMovieTableBytesPerFrame * static_cast<uint64_t>(header.frame_count);
}

std::optional<MovieHeader> ReadMovieHeader(std::span<const uint8_t> head, std::string* error) {
  if (head.size() < kMovieHeaderSize) {
    *error = "shorter than the movie header";
    return std::nullopt;
  }
  ByteReader r(head);
  MovieHeader h;
  h.frame_count = r.U32();
  h.frame_ms = r.U32();
  h.width = r.U32();
  h.height = r.U32();
  h.audio_size = r.U32();
  h.audio_offset = r.U32();
  if (h.width == 0 || h.height == 0 || h.width > kMaxMovieSide || h.height > kMaxMovieSide) {
    *error = "frame size " + std::to_string(h.width) + " x " + std::to_string(h.height) +
             " is not a movie's";
    return std::nullopt;
  }
  return h;
}

std::optional<MovieContainer> ReadMovieContainer(std::span<const uint8_t> head,
                                                 uint64_t member_size, std::string* error) {
  std::optional<MovieHeader> header = ReadMovieHeader(head, error);
  if (!header) return std::nullopt;
  const uint64_t end = MovieTablesEnd(*header);
  // Checking head.size() as well keeps the table reads below inside the supplied bytes, even when
  // member_size is larger.
  if (end > member_size || end > head.size()) {
    *error = "the tables of " + std::to_string(header->frame_count) + " frames run past the member";
    return std::nullopt;
  }
  MovieContainer movie;
  movie.header = *header;
  movie.member_size = member_size;
  const size_t n = header->frame_count;
  movie.frames.resize(n);
  ByteReader r(head);
  r.Seek(kMovieHeaderSize);
  // Each table covers every frame and the tables follow one another: all types, then all x, all y,
  // all offsets and all sizes, 2 + 2 + 2 + 4 + 4 = 14 bytes per frame.
  for (MovieFrame& f : movie.frames) f.type = r.U16();
  // x and y are read as unsigned 16-bit values and reinterpreted as signed, so 0xFFFF becomes −1.
  for (MovieFrame& f : movie.frames) f.x = static_cast<int16_t>(r.U16());
  for (MovieFrame& f : movie.frames) f.y = static_cast<int16_t>(r.U16());
  for (MovieFrame& f : movie.frames) f.offset = r.U32();
  for (MovieFrame& f : movie.frames) f.size = r.U32();
  return movie;
}

}  // namespace quill
