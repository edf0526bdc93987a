#pragma once
// Short video files through the FFmpeg libraries (no command-line tool): the demo's film, the
// video tests' files and the benchmark's. The container follows the file name's extension.
#include <filesystem>
#include <functional>
#include <string>

#include "common/picture.h"
#include "common/wav_file.h"

namespace quill {

struct VideoEncodeOptions {
  std::string video_codec = "mpeg4";  // or "libx264"
  int fps = 25;
  int64_t bit_rate = 2000000;
};

// Writes frame_count pictures of width × height (frame(i) gives picture i), and the sound (AAC)
// when `sound` is not null. False (and *error) when FFmpeg refuses.
bool EncodeVideoFile(const std::filesystem::path& path, int width, int height, int frame_count,
                     const std::function<Picture(int)>& frame, const WavSound* sound,
                     const VideoEncodeOptions& options, std::string* error);

}  // namespace quill
