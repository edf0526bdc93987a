#pragma once
// `anim` and `animq`: a movie of the movie archives played frame by frame on the platform clock,
// straight onto the display or enlarged to twice its size. Late frames are skipped and caught up
// so that a patch is never drawn over a picture that missed its predecessors.
#include <cstdint>
#include <fstream>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "common/picture.h"
#include "media/movie_container.h"
#include "media/upscale2x.h"

namespace quill {

class Engine;

// Streamed rather than decoded whole from this many bytes of audio on.
constexpr uint32_t kMovieAudioStreamBytes = 4000000;

// The frame times of a movie: frame i is due at start + Due(i).
struct MoviePeriod {
  int64_t ms = 1;           // P
  int64_t microseconds = 0;  // animq: Pµ (33 → 33,333, 15 → 66,666); 0 for anim
  int64_t Due(int64_t i) const { return microseconds ? i * microseconds / 1000 : i * ms; }
};
MoviePeriod MoviePeriodFor(uint32_t frame_ms, bool enlarged);

class MoviePlayer {
 public:
  explicit MoviePlayer(Engine& engine) : engine_(engine) {}

  // PlayMovie: "NAME,X,Y,EXPR"; a click ends the movie when EXPR is not 0.
  void PlayMovie(std::string_view arg, bool enlarged);
  bool playing() const { return playing_; }
  // The state dump's "movie" object while a movie plays.
  void WriteState(nlohmann::ordered_json& movie) const;

 private:
  struct Source {
    std::ifstream file;
    uint64_t member_offset = 0;
  };
  bool ReadFrame(size_t i);
  void ShowFrame(size_t i);
  void ShowPicture(const Picture& piece, int x, int y);
  void CatchUp(size_t i);
  void LeaveLastFrame();
  void StartAudio(const std::string& path);

  Engine& engine_;
  bool playing_ = false;
  std::string name_;
  bool enlarged_ = false;
  int origin_x_ = 0, origin_y_ = 0;
  size_t frame_ = 0;
  int64_t skipped_ = 0;
  Source source_;
  MovieContainer movie_;
  std::vector<uint8_t> data_;
  Picture jpeg_;
  Picture shown_;  // anim: what the movie shows now, for the last frame's rectangle
  Picture32 source32_, output32_;
  Picture output24_;
  int audio_ = 0;  // 0 none, 1 decoded whole, 2 streamed
};

}  // namespace quill
