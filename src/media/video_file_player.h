#pragma once
// `movie FILE`: an ordinary video file of the game folder played in an 800 × 600 panel over the
// game screen (aspect kept, black bars), its sound on the mixer's movie channel. The script holds
// (the engine is busy) until the video has ended; a click ends it once the panel has been up for
// 20 timer ticks.
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "common/picture.h"
#include "media/video_decoder.h"

namespace quill {

class Engine;

constexpr int kVideoHoldTicks = 20;

class VideoFilePlayer {
 public:
  explicit VideoFilePlayer(Engine& engine) : engine_(engine) {}

  // PlayVideoFile: FILE relative to the game folder, matched ignoring case. A missing file, or one
  // FFmpeg cannot open (one line on stderr), plays nothing.
  void PlayVideoFile(std::string_view file);
  // The frame loop while the video plays: the picture due now, and the sound ring kept filled.
  void Frame();
  // The 55 ms timer: counts the hold down and ends the video. True while the panel owns the timer.
  bool PanelTick();
  bool playing() const { return playing_; }
  // What the panel shows while the video plays (for a repaint of the window); else nullptr.
  const Picture* panel() const { return playing_ ? &panel_ : nullptr; }
  void WriteState(nlohmann::ordered_json& movie) const;

 private:
  void End();
  // Tops the sound ring up to the play cursor with what the decoder has (silence after its end).
  void RefillSound();
  bool StillPlaying();
  int64_t PositionMs() const;

  Engine& engine_;
  VideoDecoder decoder_;
  bool playing_ = false;
  int hold_ = 0;
  std::string file_;
  uint32_t start_ = 0;
  Picture panel_;
  int64_t written_frames_ = 0;  // stereo frames written into the ring, silence included
  int64_t sound_frames_ = 0;    // of them, frames of the file's sound
  int64_t played_frames_ = 0;
  int64_t last_cursor_ = 0;
  std::vector<int16_t> chunk_;
};

}  // namespace quill
