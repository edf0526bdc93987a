#pragma once
// Video files through FFmpeg, decoded on a worker thread: pictures scaled to fit a panel with
// their aspect kept, sound converted to the mixer's 44,100 Hz 16-bit stereo.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "common/picture.h"

namespace quill {

struct VideoFrame {
  int64_t time_ms = 0;  // when it is due, from the start of the file
  Picture picture;      // scaled to fit the panel
};

class VideoDecoder {
 public:
  VideoDecoder();
  ~VideoDecoder();
  VideoDecoder(const VideoDecoder&) = delete;
  VideoDecoder& operator=(const VideoDecoder&) = delete;

  // Opens the file and starts the worker. False (and *error) when FFmpeg cannot open it or it
  // holds neither pictures nor sound.
  bool Open(const std::filesystem::path& file, int panel_width, int panel_height,
            std::string* error);
  // Stops the worker and closes the file.
  void Close();

  // The newest frame due at `time_ms`, when one came due since the last call. Waits for the
  // worker until it has decoded past that time (or the file's end), so a run on virtual time
  // shows the same frames every time.
  std::optional<VideoFrame> FrameAt(int64_t time_ms);
  // Up to `frames` stereo frames of sound into out; fewer when the worker has reached the end
  // of the sound. Waits for the worker as FrameAt does.
  size_t TakeAudio(int16_t* out, size_t frames);
  // The worker has reached the file's end and every frame has been taken.
  bool Finished();
  bool has_audio() const { return has_audio_; }
  // Bytes of the file the worker could not decode (a truncated or damaged file plays what it can).
  bool damaged();

 private:
  struct Codec;
  void Run();
  // True when the worker should wait for the player to take what it has.
  bool Full() const;

  std::unique_ptr<Codec> codec_;
  std::thread worker_;
  std::mutex mutex_;
  std::condition_variable changed_;
  // The worker hands frames and sound over here, under mutex_.
  std::deque<VideoFrame> frames_;
  std::deque<int16_t> audio_;
  bool done_ = false;
  bool damaged_ = false;
  bool quit_ = false;
  bool has_video_ = false, has_audio_ = false;
};

}  // namespace quill
