// Movie container members: the header and tables, every frame's place in the member, the JPEG
// frames decoded as the player decodes them, and the enlargement of the first whole frame.
#include "fuzz/support/fuzz_support.h"
#include "graphics/jpeg_picture.h"
#include "media/movie_container.h"
#include "media/upscale2x.h"

using namespace quill;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // For up to eight readable frames, the bytes are checked to lie inside the input and the frame
  // is decoded. The first frame of at most 64 × 64 that decodes fully or partly is then enlarged
  // by both Upscale2x paths.
  std::span<const uint8_t> member = fuzz::Bytes(data, size);
  std::string error;
  std::optional<MovieContainer> movie = ReadMovieContainer(member, size, &error);
  if (!movie) return 0;
  FUZZ_CHECK(MovieTablesEnd(movie->header) <= size);
  FUZZ_CHECK(movie->frames.size() == movie->header.frame_count);
  if (movie->AudioReadable()) {
    FUZZ_CHECK(movie->header.audio_offset + uint64_t{movie->header.audio_size} <= size);
  }
  Picture frame;
  bool enlarged = false;
  // The cap of eight frames bounds the work done per input.
  for (size_t i = 0; i < movie->frames.size() && i < 8; ++i) {
    if (!movie->FrameReadable(i)) continue;
    const MovieFrame& f = movie->frames[i];
    FUZZ_CHECK(uint64_t{f.offset} + f.size <= size);
    PictureDecodeResult r = DecodeJpegPicture(member.subspan(f.offset, f.size), frame);
    if (enlarged || !(r.ok || r.target_written) || frame.width() > 64 || frame.height() > 64) continue;
    Picture32 source, output, reference;
    // % 64 + 1 keeps each side between 1 and 64; a header width of 800, for example, gives 800 %
    // 64 + 1 = 33.
    source.Create(static_cast<int>(movie->header.width % 64 + 1),
                  static_cast<int>(movie->header.height % 64 + 1));
    DrawInto32(source, frame, f.x % 64, f.y % 64);
    output.Create(2 * source.width, 2 * source.height);
    reference.Create(2 * source.width, 2 * source.height);
    Upscale2x(source, output);
    Upscale2xReference(source, reference);
    // The fast and reference enlargements must agree on every pixel.
    FUZZ_CHECK(output.pixels == reference.pixels);
    enlarged = true;
  }
  return 0;
}
