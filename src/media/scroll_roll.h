#pragma once
// `sroll`: the lines of the script "sroll" drawn into one tall picture that scrolls up through a
// 420 × 560 view at (270, 20), a pixel per 30 ms.
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "common/picture.h"

namespace quill {

class Engine;

constexpr int kScrollRollWidth = 420;
constexpr int kScrollRollLinePitch = 24;
constexpr int kScrollRollViewX = 270;
constexpr int kScrollRollViewY = 20;
constexpr int kScrollRollViewHeight = 560;
// The roll ends with the picture's last rows this far down from the view's top.
constexpr int kScrollRollEndRows = 240;

// The roll's lines: the script's lines up to the first one that is exactly "}"; nullopt when
// there is none.
std::optional<std::vector<std::string>> ReadScrollRollLines(std::span<const uint8_t> script);

class ScrollRoll {
 public:
  explicit ScrollRoll(Engine& engine) : engine_(engine) {}

  // RunScrollRoll. A script that cannot be loaded, or has no "}" line, ends the roll at once.
  void RunScrollRoll();
  // StopScrollRoll: a close request always stops the roll; a click only once the game has been
  // cleared (E999).
  void StopScrollRoll(bool forced);
  bool running() const { return running_; }
  void WriteState(nlohmann::ordered_json& roll) const;

 private:
  void ShowView(const Picture& roll, int y);

  Engine& engine_;
  bool running_ = false;
  bool stop_ = false;
  uint32_t started_ = 0;
  int y_ = 0;
  Picture view_;
};

}  // namespace quill
