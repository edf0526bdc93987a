/*
 * Implements encode-movie and movie-info. encode-movie collects its options and files, reads every
 * frame PNG, optionally codes a WAV file as a stream WADY sound, hands both to EncodeMovie and
 * writes the result atomically. movie-info reads a file whole, parses it with ReadMovieContainer
 * and prints the header, then one tab-separated line for each frame table entry, marking data that
 * lies outside the file.
 */
#include "tools/qlmtool/movie_commands.h"

#include <cstdio>

#include "common/file_util.h"
#include "common/png_io.h"
#include "common/text_util.h"
#include "common/wav_file.h"
#include "media/movie_container.h"
#include "tools/movie_encoder.h"
#include "tools/wady_encoder.h"

namespace quill::qlmtool {
namespace {

int Fail(const std::string& message) {
  std::fprintf(stderr, "qlmtool: %s\n", message.c_str());
  return 1;
}

// Maps a stored frame type to the word movie-info prints; any type outside the three known ones
// prints as "unknown" instead of failing.
const char* TypeName(uint16_t type) {
  switch (type) {
    case kMovieWhole:
      return "whole";
    case kMoviePatch:
      return "patch";
    case kMovieRepeat:
      return "repeat";
  }
  return "unknown";
}

}  // namespace

// Options and file names may be mixed in any order: the first file name is OUT, and the rest are
// frames in the order given. --frame-ms must be given even though MovieEncodeOptions has a default
// period.
int EncodeMovieCommand(const std::vector<std::string>& args) {
  MovieEncodeOptions options;
  bool have_period = false;
  std::string audio_path;
  std::vector<std::string> files;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--patches") {
      options.patches = true;
    } else if (a == "--frame-ms" || a == "--audio") {
      if (i + 1 >= args.size()) return Fail(a + " needs a value");
      const std::string& v = args[++i];
      if (a == "--audio") {
        audio_path = v;
        continue;
      }
      size_t used = 0;
      int32_t ms = ParseInt(v, &used);
      // The value must parse completely and be positive: "40" is taken, while "40ms" and "0" are
      // refused.
      if (used != v.size() || ms <= 0) return Fail("--frame-ms takes a positive number");
      options.frame_ms = static_cast<uint32_t>(ms);
      have_period = true;
    } else if (a.starts_with("--")) {
      return Fail("encode-movie: unknown option " + a + " (see --help)");
    } else {
      files.push_back(a);
    }
  }
  if (!have_period) return Fail("encode-movie: give --frame-ms T");
  if (files.size() < 2) return Fail("encode-movie: give OUT and at least one FRAME.png");
  std::string error;
  std::vector<Picture> frames;
  for (size_t i = 1; i < files.size(); ++i) {
    std::optional<Picture> p = ReadPng(files[i], &error);
    if (!p) return Fail(files[i] + ": " + error);
    frames.push_back(std::move(*p));
  }
  std::vector<uint8_t> audio;
  if (!audio_path.empty()) {
    std::optional<WavSound> sound = ReadWav(audio_path, &error);
    if (!sound) return Fail(error);
    // The WAV file is coded with default StreamOptions into the stream coding, which pack later
    // stores unchanged.
    auto coded = EncodeWadyStream(*sound, StreamOptions{}, &error);
    if (!coded) return Fail(audio_path + ": " + error);
    audio = std::move(*coded);
  }
  auto movie = EncodeMovie(frames, options, audio, &error);
  if (!movie) return Fail(error);
  if (!WriteFileAtomic(files[0], *movie, &error)) return Fail(error);
  return 0;
}

int MovieInfo(const std::vector<std::string>& args) {
  std::optional<std::vector<uint8_t>> bytes = ReadFile(args[0]);
  if (!bytes) return Fail(args[0] + ": cannot read the file");
  std::string error;
  std::optional<MovieContainer> movie = ReadMovieContainer(*bytes, bytes->size(), &error);
  if (!movie) return Fail(args[0] + ": " + error);
  const MovieHeader& h = movie->header;
  std::printf("frames\t%u\nframe_ms\t%u\nsize\t%u x %u\naudio\t%u bytes at %u%s\n", h.frame_count,
              h.frame_ms, h.width, h.height, h.audio_size, h.audio_offset,
              h.audio_size && !movie->AudioReadable() ? " (outside the member)" : "");
  for (size_t i = 0; i < movie->frames.size(); ++i) {
    const MovieFrame& f = movie->frames[i];
    // A repeat frame stores no data, so only the other frames are checked and flagged.
    std::printf("%zu\t%s\t%d\t%d\t%u\t%u%s\n", i, TypeName(f.type), f.x, f.y, f.offset, f.size,
                f.type != kMovieRepeat && !movie->FrameReadable(i) ? "\tunreadable" : "");
  }
  return 0;
}

}  // namespace quill::qlmtool
