/*
 * Runs a staff-roll script from the auxiliary buffer one line at a time. A line starting with '*'
 * or '@' is a command. Any other line is text, and each run of text lines after a command replaces
 * block_. GRA puts a picture into the scene picture and fades the screen to it. WIN sets the
 * window that PUT and ERA work in. PUT draws block_ over the window's scene background into
 * text_picture_, and ERA fades the window back to the scene, both through fade_picture_. WAIT,
 * RESET and HOOK work on a timetable of tenths of a second. SignalStaffRoll sets flags from
 * outside that the loop and most fades check.
 */
#include "media/staff_roll.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "common/text_util.h"
#include "engine/engine.h"
#include "graphics/blend_kernels.h"
#include "graphics/display_pieces.h"

namespace quill {
namespace {

constexpr int kFadePeriodMs = 30;
constexpr int kWaitStepMs = 100;
constexpr size_t kMaxWordLetters = 9;
constexpr size_t kMaxPictureName = 63;
// "ＭＳ 明朝"
constexpr std::string_view kRollFace = "\x82\x6c\x82\x72\x20\x96\xbe\x92\xa9";

// '\r' counts as a separator, so a line ending in CR still gives a clean command word.
bool EndsWord(char c) { return c == '\t' || c == ' ' || c == '\r'; }

// The roll text picture's row cross-fade, the bytes past the row's last 8-byte group included.
void CrossFadeWholeRow(uint8_t* out, const uint8_t* p, const uint8_t* q, size_t bytes, int a) {
  // CrossFadeRow works in 8-byte groups. A 401-pixel row is 1203 bytes: 150 groups plus a tail of
  // 3, which is padded into zeroed buffers so nothing past the row is read or written.
  const size_t groups = bytes / 8, tail = bytes % 8;
  CrossFadeRow(out, p, q, groups, a);
  if (tail == 0) return;
  uint8_t tp[8] = {}, tq[8] = {}, to[8] = {};
  std::copy_n(p + groups * 8, tail, tp);
  std::copy_n(q + groups * 8, tail, tq);
  CrossFadeRow(to, tp, tq, 1, a);
  std::copy_n(to, tail, out + groups * 8);
}

}  // namespace

bool StaffRoll::Stopping() const { return stop_ || engine_.platform().ShouldStop(); }

// Any other request value is ignored.
void StaffRoll::SignalStaffRoll(int request) {
  if (request == 1) stop_ = true;
  if (request == 2) pause_ = true;
  if (request == 3) pause_ = false;
}

void StaffRoll::RunStaffRoll(std::string_view name) {
  Engine& e = engine_;
  if (!e.LoadScript(name, ScriptTarget::Aux)) return;
  Platform& platform = e.platform();
  e.screen_mode = 3;
  stop_ = pause_ = false;
  // Each roll starts with the default 200..600 window, centred text and a new block.
  window_ = StaffRollWindow{};
  text_picture_.Create(window_.width(), window_.height());
  fade_picture_.Create(window_.width(), window_.height());
  block_.clear();
  alignment_ = 1;
  vertical_centring_ = true;
  running_ = true;
  // Before the first RESET, HOOK or WAIT the timetable counts from the roll's start.
  started_ = time_base_ = platform.NowMs();
  line_ = 0;
  int text_lines = 0;
  ScriptBuffer& script = e.aux_script();
  script.read_position = 0;
  std::array<char, kLineBufferBytes> buffer{};
  while (!script.AtEnd()) {
    script.FetchLine(buffer);
    std::string_view line(buffer.data());
    // The word runs from after the marker to the first tab, space or CR, and the argument is
    // everything after that one separator. Words longer than 9 letters are skipped; the others are
    // upper-cased, so commands match in any case.
    if (!line.empty() && (line[0] == '*' || line[0] == '@')) {
      text_lines = 0;
      size_t end = 1;
      while (end < line.size() && !EndsWord(line[end])) ++end;
      std::string_view word = line.substr(1, end - 1);
      std::string_view arg = end < line.size() ? line.substr(end + 1) : std::string_view();
      if (word.size() <= kMaxWordLetters) RunCommand(ToUpperAscii(word), arg);
    } else {
      // For example, the lines "A", "B", "*PUT 1", "C" show the block A, B at PUT, and then start
      // a new block holding only C.
      if (text_lines++ == 0) block_.clear();
      block_.emplace_back(line);
    }
    ++line_;
    // While paused, messages are pumped every 100 ms until request 3 arrives or the platform asks
    // to stop.
    while (pause_ && !platform.ShouldStop()) {
      platform.PumpMessages();
      platform.SleepMs(kWaitStepMs);
    }
    // A stop takes effect between lines; GRA and ERA also check it inside their fades.
    if (Stopping()) break;
  }
  text_picture_ = {};
  fade_picture_ = {};
  block_.clear();
  running_ = false;
  e.screen_mode = 0;
}

void StaffRoll::RunCommand(std::string_view word, std::string_view arg) {
  if (word == "MUSIC") {
    engine_.sound_commands().SetMusic(ParseInt(arg));
  } else if (word == "GRA") {
    Gra(arg);
  } else if (word == "WIN") {
    Win(arg);
  } else if (word == "PUT") {
    Put(static_cast<uint32_t>(ParseInt(arg)));
  } else if (word == "ERA") {
    Era(ParseInt(arg));
  } else if (word == "RESET" || word == "HOOK") {
    time_base_ = engine_.platform().NowMs();
  } else if (word == "WAIT") {
    Wait(ParseInt(arg));
  } else if (word == "CENTER") {
    Center(arg);
  }
}

void StaffRoll::Gra(std::string_view arg) {
  Engine& e = engine_;
  size_t end = 0;
  while (end < arg.size() && !EndsWord(arg[end]) && arg[end] != ',') ++end;
  // The name ends at the first separator or comma and is cut to 63 letters. The fade kind follows
  // the comma and defaults to 1: "TITLE,2" gives the name TITLE and kind 2.
  std::string name = ToUpperAscii(arg.substr(0, std::min(end, kMaxPictureName)));
  size_t comma = arg.find(',');
  int kind = comma == std::string_view::npos ? 1 : ParseInt(arg.substr(comma + 1));
  // The picture goes into the scene buffer clipped to the screen, whatever its size.
  Picture loaded;
  if (e.picture_loader().LoadPicture(name, loaded)) {
    // When loading fails, the scene keeps its previous contents. The black fill leaves black
    // margins around a picture smaller than the screen.
    e.pictures().scene.Fill(0, 0, 0);
    CopyPicture(e.pictures().scene, 0, 0, loaded);
  }
  if (kind == 1 || kind == 2) {
    // The level gains one step for each elapsed 30 ms period: kind 1 takes about 16 periods (about
    // 0.5 s) and kind 2 about 32 (about 1 s). Other kinds show the scene at once.
    const int step = kind == 1 ? 16 : 8;
    FrameClock& clock = e.frame_clock();
    clock.ClockStart();
    for (int level = 0; level < 255;) {
      CrossFade(e.pictures().fade_output, e.pictures().scene, e.screen(), level);
      e.platform().Present(e.pictures().fade_output);
      // A stop leaves in the middle of the fade, before the screen takes the scene.
      if (Stopping()) return;
      level += step * clock.ClockWait(kFadePeriodMs);
    }
  }
  e.screen() = e.pictures().scene;
  e.platform().Present(e.screen());
}

// A window that is empty or reaches off the screen would have the fades read outside the
// pictures: it is clipped to the screen, and an empty one is refused.
void StaffRoll::Win(std::string_view arg) {
  int v[4] = {};
  size_t pos = 0;
  for (int k = 0; k < 4; ++k) {
    // The values are left, top, right and bottom, separated by commas, and missing ones stay 0.
    // For example, "100,50,700" leaves bottom at 0, so the window is refused. std::min keeps
    // substr from being given a position past the end.
    v[k] = ParseInt(arg.substr(std::min(pos, arg.size())));
    size_t comma = arg.find(',', pos);
    if (comma == std::string_view::npos) break;
    pos = comma + 1;
  }
  StaffRollWindow w{std::max(v[0], 0), std::max(v[1], 0), std::min(v[2], kScreenWidth),
                    std::min(v[3], kScreenHeight)};
  if (w.width() <= 0 || w.height() <= 0) return;
  window_ = w;
  text_picture_.Create(w.width(), w.height());
  fade_picture_.Create(w.width(), w.height());
}

void StaffRoll::BuildTextPicture() {
  Engine& e = engine_;
  CopyRect(text_picture_, 0, 0, e.pictures().scene, window_.left, window_.top, window_.width(),
           window_.height());
  TextOutputFont font;
  font.face_sjis = std::string(kRollFace);
  font.height = kStaffRollLinePitch;
  TextOutput& out = e.text_output();
  const int lines = static_cast<int>(block_.size());
  // For example, 5 lines in a 400-row window start at (400 − 160) / 2 = 120. A block taller than
  // the window starts above its top.
  const int y0 = vertical_centring_ ? (window_.height() - lines * kStaffRollLinePitch) / 2 : 0;
  for (int i = 0; i < lines; ++i) {
    const std::string& text = block_[static_cast<size_t>(i)];
    int x = 0;
    if (alignment_ != 0) {
      const int w = out.TextWidth(text, font);
      x = alignment_ == 1 ? (window_.width() - w) / 2 : window_.width() - w;
    }
    const int y = y0 + kStaffRollLinePitch * i;
    // The black shadow is drawn first, 2 pixels down and right, so the white text lies on top of
    // it.
    out.DrawText(text_picture_, x + 2, y + 2, text, font, 0x000000);
    out.DrawText(text_picture_, x, y, text, font, 0xFFFFFF);
  }
}

void StaffRoll::FadeWindow(const Picture& p, bool p_is_window, const Picture& q, int level) {
  // Three bytes per pixel. P is either the window-sized text picture, read from its own rows, or a
  // screen-sized picture read at the window's offset.
  const size_t bytes = static_cast<size_t>(window_.width()) * 3;
  for (int r = 0; r < window_.height(); ++r) {
    const uint8_t* pr = p_is_window ? p.Row(r) : p.Pixel(window_.left, window_.top + r);
    CrossFadeWholeRow(fade_picture_.Row(r), pr, q.Pixel(window_.left, window_.top + r), bytes,
                      level);
  }
  ShowOnDisplay(engine_, fade_picture_, window_.left, window_.top);
}

void StaffRoll::Put(uint32_t n) {
  Engine& e = engine_;
  // Only 0 and 1 draw the block; any other value just presents the screen again.
  if (n < 2) BuildTextPicture();
  if (n == 0) CopyPicture(e.screen(), window_.left, window_.top, text_picture_);
  if (n == 1) {
    FrameClock& clock = e.frame_clock();
    clock.ClockStart();
    for (int level = 0; level < 255; level += 8 * clock.ClockWait(kFadePeriodMs)) {
      FadeWindow(text_picture_, true, e.screen(), level);
    }
    // The loop stops below 255, so this copy makes the window show the text at full strength.
    CopyPicture(e.screen(), window_.left, window_.top, text_picture_);
  }
  e.platform().Present(e.screen());
}

void StaffRoll::Era(int n) {
  Engine& e = engine_;
  // ERA 0 restores the whole screen from the scene, not only the window.
  if (n == 0) e.screen() = e.pictures().scene;
  if (n == 1) {
    FrameClock& clock = e.frame_clock();
    clock.ClockStart();
    for (int level = 0; level < 255; level += 8 * clock.ClockWait(kFadePeriodMs)) {
      FadeWindow(e.pictures().scene, false, e.screen(), level);
      if (Stopping()) break;
    }
    // After the fade, only the window's rectangle is restored from the scene.
    CopyRect(e.screen(), window_.left, window_.top, e.pictures().scene, window_.left, window_.top,
             window_.width(), window_.height());
  }
  e.platform().Present(e.screen());
}

void StaffRoll::Wait(int n) {
  Platform& platform = engine_.platform();
  // The target is n tenths of a second after the timetable base. For example, base 10000 and WAIT
  // 35 give 13500. A WAIT with no RESET or HOOK in between counts from the end of the previous
  // WAIT.
  const uint32_t target = time_base_ + static_cast<uint32_t>(n) * 100u;
  // Signed difference: the millisecond counter may wrap during a roll.
  for (int32_t left; (left = static_cast<int32_t>(target - platform.NowMs())) > 0;) {
    platform.PumpMessages();
    // The last piece shorter than 100 ms is slept exactly, and then the wait ends without another
    // stop check.
    if (left < kWaitStepMs) {
      platform.SleepMs(static_cast<uint32_t>(left));
      break;
    }
    platform.SleepMs(kWaitStepMs);
    if (Stopping()) break;
  }
  // Rebased to now whether the target was reached or a stop cut the wait short.
  time_base_ = platform.NowMs();
}

void StaffRoll::Center(std::string_view letters) {
  // CENTER with no letters gives left-aligned text drawn from the window's top.
  alignment_ = 0;
  vertical_centring_ = false;
  for (char c : letters) {
    if (c == 'x' || c == 'X') alignment_ = 1;
    if (c == 'r' || c == 'R') alignment_ = 2;
    if (c == 'y' || c == 'Y') vertical_centring_ = true;
  }
}

void StaffRoll::WriteState(nlohmann::ordered_json& roll) const {
  // "row" is the number of script lines handled so far.
  roll = {{"kind", "staff"},
          {"time", static_cast<uint32_t>(engine_.platform().NowMs() - started_)},
          {"row", line_}};
}

}  // namespace quill
