/*
 * Scrolls a picture larger than the screen through a screen-sized view. ReadScrollArguments splits
 * the argument into the name, direction, period and transition. ScrollCommand loads the picture
 * and brings in its starting view through a transition. It then moves the view along the course
 * CourseFor chooses, advancing by whatever the frame clock returns each frame, with the menus held
 * off and the engine marked busy. On the way out it leaves the final view in the screen buffer.
 */
#include "graphics/scroll_command.h"

#include "common/text_util.h"
#include "engine/engine.h"

namespace quill {
namespace {

constexpr int kScrollScreenMode = 7;

struct Course {
  int x0, y0, dx, dy, distance;
};

// Direction 0 starts at the bottom edge moving up, 1 at the left edge moving right, 2 at the top
// moving down, and 3 at the right edge moving left. The distance is the picture's overhang: a 800
// × 1400 picture in direction 0 starts at y 800 and steps up 800 rows.
bool CourseFor(int direction, int w, int h, Course& c) {
  switch (direction) {
    case 0:
      c = {0, h - kScreenHeight, 0, -1, h - kScreenHeight};
      return true;
    case 1:
      c = {0, 0, 1, 0, w - kScreenWidth};
      return true;
    case 2:
      c = {0, 0, 0, 1, h - kScreenHeight};
      return true;
    case 3:
      c = {w - kScreenWidth, 0, -1, 0, w - kScreenWidth};
      return true;
    default:
      return false;
  }
}

// The 800 × 600 view at (x, y); what lies outside the picture is black.
void View(Picture& out, const Picture& picture, int x, int y) {
  out.Fill(0, 0, 0);
  CopyRect(out, 0, 0, picture, x, y, kScreenWidth, kScreenHeight);
}

}  // namespace

ScrollArguments ReadScrollArguments(std::string_view argument) {
  argument = UntilNul(argument).substr(0, kScrollArgumentChars);
  ScrollArguments a;
  size_t comma = argument.find(',');
  a.name = std::string(argument.substr(0, comma));
  std::string_view rest = argument;
  // For "pic,1,2,3" each number is read just after the next comma, giving direction 1, period 2
  // and transition 3. When no comma is left, the same remainder is parsed again.
  int* numbers[] = {&a.direction, &a.period, &a.transition};
  for (int* n : numbers) {
    size_t c = rest.find(',');
    if (c != std::string_view::npos) rest = rest.substr(c + 1);
    *n = ParseInt(rest);
  }
  return a;
}

void ScrollCommand(Engine& engine, std::string_view argument) {
  ScrollArguments a = ReadScrollArguments(argument);
  Course course{};
  // No course is defined for other directions: nothing happens.
  if (!CourseFor(a.direction, 0, 0, course)) return;
  engine.menus_off = true;
  engine.menus().UpdateMenus();
  engine.gallery_viewer().MarkPictureSeen(a.name);
  Picture picture;
  if (!engine.picture_loader().LoadPicture(a.name, picture)) {
    // A failed load turns the menus back on before returning.
    engine.menus_off = false;
    engine.menus().UpdateMenus();
    return;
  }
  engine.screen_mode = kScrollScreenMode;
  CourseFor(a.direction, picture.width(), picture.height(), course);
  ScreenPictures& pics = engine.pictures();
  Platform& platform = engine.platform();
  // saved keeps the old screen and screen gets the starting view, the pair RunTransition works
  // from.
  pics.saved = pics.screen;
  View(pics.screen, picture, course.x0, course.y0);
  engine.transitions().RunTransition(a.transition);

  FrameClock& clock = engine.frame_clock();
  clock.ClockStart();
  engine.busy = true;
  engine.transition_running = true;
  engine.transition_interrupt = 0;
  // Scroll frames go into fade_output, so the screen buffer keeps the starting view until the
  // scroll ends.
  Picture& view = pics.fade_output;
  for (int i = 0; i < course.distance;) {
    View(view, picture, course.x0 + i * course.dx, course.y0 + i * course.dy);
    platform.Present(view);
    platform.PumpMessages();
    if (engine.transition_interrupt != 0 || platform.ShouldStop()) break;
    i += clock.ClockWait(a.period);
  }
  engine.busy = false;
  engine.transition_running = false;
  engine.screen_mode = 0;
  // A negative distance, from a picture smaller than the screen, ends at the starting position.
  const int end = course.distance > 0 ? course.distance : 0;
  // The final view is drawn even after an interruption, so an interrupted scroll jumps straight to
  // the course's end.
  View(pics.screen, picture, course.x0 + end * course.dx, course.y0 + end * course.dy);
  platform.Present(pics.screen);
  engine.menus_off = false;
  engine.menus().UpdateMenus();
}

}  // namespace quill
