#pragma once
// `roll NAME`: the staff roll. A script of its own runs line by line: pictures faded in, blocks of
// centred text faded in and out inside a window of the screen, music, and waits on a timetable
// in tenths of a second.
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "common/picture.h"

namespace quill {

class Engine;

constexpr int kStaffRollLinePitch = 32;

struct StaffRollWindow {
  int left = 200, top = 200, right = 600, bottom = 600;
  int width() const { return right - left; }
  int height() const { return bottom - top; }
};

class StaffRoll {
 public:
  explicit StaffRoll(Engine& engine) : engine_(engine) {}

  // RunStaffRoll: nothing happens when no archive holds the script.
  void RunStaffRoll(std::string_view name);
  // From the close question: 1 stop, 2 pause while it is asked, 3 end the pause.
  void SignalStaffRoll(int request);
  bool running() const { return running_; }
  // The state dump's "roll" object while the roll runs.
  void WriteState(nlohmann::ordered_json& roll) const;

 private:
  void RunCommand(std::string_view word, std::string_view arg);
  void Gra(std::string_view arg);
  void Win(std::string_view arg);
  void Put(uint32_t n);
  void Era(int n);
  void Wait(int n);
  void Center(std::string_view letters);
  void BuildTextPicture();
  // The roll fade picture's rows: `level` of P over the window rows of Q.
  void FadeWindow(const Picture& p, bool p_is_window, const Picture& q, int level);
  bool Stopping() const;

  Engine& engine_;
  bool running_ = false;
  StaffRollWindow window_;
  int alignment_ = 1;  // 0 left, 1 centred, 2 right
  bool vertical_centring_ = true;
  std::vector<std::string> block_;
  uint32_t time_base_ = 0;
  uint32_t started_ = 0;
  size_t line_ = 0;
  bool stop_ = false, pause_ = false;
  Picture text_picture_, fade_picture_;
};

}  // namespace quill
