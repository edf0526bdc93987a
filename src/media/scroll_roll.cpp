/*
 * Loads the script "sroll" into the auxiliary buffer and splits it into lines. It draws those
 * lines in white into one tall picture, 24 rows per line, and then shows a 560-row window of that
 * picture, moving down it as the frame clock runs. RunScrollRoll blocks until the roll ends.
 * StopScrollRoll only sets stop_, which the loop reads after each message pump, and WriteState
 * reports the elapsed time and the current row. The roll sets screen mode 5 and turns the menus
 * off, then stops the music and restores both, even when the script could not be read.
 */
#include "media/scroll_roll.h"

#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "graphics/display_pieces.h"

namespace quill {
namespace {

constexpr int kScrollPeriodMs = 30;
constexpr int kScrollFontHeight = 20;
// "ＭＳ ゴシック"
constexpr std::string_view kScrollFace = "\x82\x6c\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4e";

}  // namespace

std::optional<std::vector<std::string>> ReadScrollRollLines(std::span<const uint8_t> script) {
  std::string_view text(reinterpret_cast<const char*>(script.data()), script.size());
  std::vector<std::string> lines;
  size_t pos = 0;
  while (pos < text.size()) {
    // Lines are separated by NUL bytes; a last line with no NUL after it runs to the end of the
    // buffer.
    size_t end = text.find('\0', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    // Only a line that is exactly "}" ends the list; the "}" line itself is not included.
    if (line == "}") return lines;
    lines.emplace_back(line);
    pos = end + 1;
  }
  return std::nullopt;
}

void ScrollRoll::StopScrollRoll(bool forced) {
  if (forced) stop_ = true;
  if (engine_.banks().E.Test(999)) stop_ = true;
}

// Rows past the picture's end show black.
void ScrollRoll::ShowView(const Picture& roll, int y) {
  CutOut(view_, roll, 0, y, kScrollRollWidth, kScrollRollViewHeight);
  ShowOnDisplay(engine_, view_, kScrollRollViewX, kScrollRollViewY);
}

void ScrollRoll::RunScrollRoll() {
  Engine& e = engine_;
  e.menus_off = true;
  e.menus().UpdateMenus();
  // Cleared here, so a stop requested before the roll starts is dropped.
  stop_ = false;
  e.screen_mode = 5;
  running_ = true;
  started_ = e.platform().NowMs();
  y_ = 0;
  std::optional<std::vector<std::string>> lines;
  if (e.LoadScript("sroll", ScriptTarget::Aux)) lines = ReadScrollRollLines(e.aux_script().script());
  if (lines) {
    const int count = static_cast<int>(lines->size());
    Picture roll(kScrollRollWidth, kScrollRollLinePitch * count);
    TextOutputFont font;
    font.face_sjis = std::string(kScrollFace);
    font.height = kScrollFontHeight;
    font.bold = e.settings().Int(SettingId::FONTBold) != 0;
    for (int i = 0; i < count; ++i) {
      e.text_output().DrawText(roll, 0, kScrollRollLinePitch * i, (*lines)[static_cast<size_t>(i)],
                               font, 0xFFFFFF);
    }
    e.screen().Fill(0, 0, 0);
    e.platform().Present(e.screen());
    // For example, 30 lines give a picture 720 rows tall and end = 480; the last view covers rows
    // 480 to 1039, and the 320 rows past 719 show black.
    const int end = kScrollRollLinePitch * count - kScrollRollEndRows;
    FrameClock& clock = e.frame_clock();
    clock.ClockStart();
    while (y_ < end) {
      ShowView(roll, y_);
      e.platform().PumpMessages();
      if (stop_ || e.platform().ShouldStop()) break;
      // The row grows by ClockWait's return value rather than by one, which keeps the speed at a
      // pixel per 30 ms even when a pass runs late.
      y_ += clock.ClockWait(kScrollPeriodMs);
    }
    // A stopped roll jumps to the same last view that a finished roll reaches.
    y_ = end;
    ShowView(roll, end);
  }
  e.sound_commands().SetMusic(0);
  view_ = {};
  running_ = false;
  e.screen_mode = 0;
  e.menus_off = false;
  e.menus().UpdateMenus();
}

void ScrollRoll::WriteState(nlohmann::ordered_json& roll) const {
  // Unsigned subtraction keeps the elapsed time right across a wrap of the millisecond counter.
  roll = {{"kind", "scroll"},
          {"time", static_cast<uint32_t>(engine_.platform().NowMs() - started_)},
          {"row", y_}};
}

}  // namespace quill
