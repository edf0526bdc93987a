/*
 * Runs the scroll roll on a headless media rig and checks its timing, its saved state and what it
 * draws. Roll builds a script whose first and last lines carry a mark, optionally followed by a
 * closing brace. StartScroll stores that script as "sroll", starts the engine and runs it to 1 ms,
 * and only then may RunScrollRoll be called. Probes taken at set virtual times are scanned by
 * WhiteRows for rows holding white. ReadScrollRollLines is also checked on its own, against the
 * stored byte form.
 */
#include "media/scroll_roll.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/media/media_rig.h"

namespace quill {
namespace {

using test::MediaRig;

// Rows of the area holding white pixels: first and one past the last; {0, 0} when none.
std::pair<int, int> WhiteRows(const Picture& p, int x0, int x1, int y0, int y1) {
  // -1 means nothing found yet; each row stops at its first white pixel, because only whether a
  // row has one matters.
  int first = -1, last = -1;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const uint8_t* px = p.Pixel(x, y);
      if (px[0] > 200 && px[1] > 200 && px[2] > 200) {
        if (first < 0) first = y;
        last = y;
        break;
      }
    }
  }
  // The end is one past the last row, so a single white row 5 gives {5, 6}.
  return first < 0 ? std::pair{0, 0} : std::pair{first, last + 1};
}

// A roll of `count` lines, a mark on the first and the last, the rest empty.
std::string Roll(int count, bool closed = true) {
  std::string text = "■\n";
  // Roll(3) is mark, empty line, mark: three lines; a count below 3 adds no empty line and still
  // gives two marks.
  for (int i = 1; i < count - 1; ++i) text += "\n";
  text += "■\n";
  // The lines after the brace lie outside the roll, so the tests can see that they are never
  // drawn.
  if (closed) text += "}\nnot shown\n";
  return text;
}

Engine& StartScroll(MediaRig& rig, const std::string& script, const std::string& scenario = "") {
  if (!script.empty()) rig.game().Script("sroll", script);
  Engine& e = rig.Start(scenario);
  // The rig is run to 1 ms so the engine is up before the roll starts; each test reads t0 after
  // this.
  rig.RunUntil(1);
  return e;
}

TEST(ScrollRollTest, FortyLinesScrollFromZeroTo720APixelPerPeriod) {
  MediaRig rig;
  Engine& e = StartScroll(rig, Roll(40));
  const uint32_t t0 = rig.platform().NowMs();
  // Each probe is 1 ms past a 30 ms period boundary, so the frame for that period has been
  // presented.
  for (uint32_t t : {0u, 3000u, 12000u}) rig.platform().ProbeAt(t0 + t + 1);
  nlohmann::ordered_json during;
  int mode = -1;
  bool menus_off = false;
  // The state is captured while the roll runs; after it ends, the screen mode and menus are back.
  rig.platform().At(t0 + 3000, [&] {
    e.WriteState(during);
    mode = e.screen_mode;
    menus_off = e.menus_off;
  });
  e.scroll_roll().RunScrollRoll();
  rig.platform().FinishProbes();
  // The roll has 40 lines of 24 rows, 960 rows in all, and scrolling stops with 240 left: 720 rows
  // at one per 30 ms period is 21600 ms.
  EXPECT_EQ(rig.platform().NowMs() - t0, 720u * 30);
  EXPECT_EQ(mode, 5);
  EXPECT_TRUE(menus_off);
  EXPECT_EQ(during["roll"]["kind"], "scroll");
  // 3000 ms / 30 ms = row 100.
  EXPECT_EQ(during["roll"]["row"], 100);
  // The view is 420 × 560 at (270, 20): the first mark at the top at first, then gone; the
  // last one enters at the bottom at y = 400 (its rows 936 … 959 at 556 … 579).
  auto [top, top_end] = WhiteRows(rig.platform().Probe(t0 + 1), 270, 690, 0, 600);
  // At row 0 the first mark's rows 0 … 23 sit at the view's top, y 20, so it lies within 20 … 44.
  EXPECT_GE(top, 20);
  EXPECT_LE(top_end, 44);
  EXPECT_EQ(WhiteRows(rig.platform().Probe(t0 + 3001), 0, 800, 0, 600), (std::pair{0, 0}));
  // At 12000 ms the roll is at row 400, so the last mark's row 936 lands at 936 − 400 + 20 = 556.
  auto [enter, enter_end] = WhiteRows(rig.platform().Probe(t0 + 12001), 270, 690, 0, 600);
  EXPECT_GE(enter, 556);
  EXPECT_LE(enter_end, 580);
  EXPECT_GT(enter_end, enter);
  // The end: the picture's last 240 rows at the top of the view, black below.
  auto [end, end_end] = WhiteRows(rig.platform().display(), 0, 800, 0, 600);
  // At the final row 720: 936 − 720 + 20 = 236, and the mark ends by 260.
  EXPECT_GE(end, 236);
  EXPECT_LE(end_end, 260);
  EXPECT_EQ(e.screen_mode, 0);
  EXPECT_FALSE(e.menus_off);
}

TEST(ScrollRollTest, ShortRollsAndBrokenScriptsEndAtOnce) {
  struct Case {
    const char* what;
    std::string script;
    bool shows_mark;
  };
  const Case cases[] = {
      {"ten lines", Roll(10), true},
      {"three lines", Roll(3), true},
      {"no closing line", Roll(40, false), false},
      {"no script", "", false},
  };
  // Each case gets a fresh rig, so no state carries over from the previous case.
  for (const Case& c : cases) {
    MediaRig rig;
    Engine& e = StartScroll(rig, c.script);
    const uint32_t t0 = rig.platform().NowMs();
    e.scroll_roll().RunScrollRoll();
    // No virtual time passes: the roll returns without running a single period.
    EXPECT_EQ(rig.platform().NowMs(), t0) << c.what;
    EXPECT_EQ(WhiteRows(rig.platform().display(), 0, 800, 0, 600).second > 0, c.shows_mark)
        << c.what;
    EXPECT_EQ(e.screen_mode, 0) << c.what;
    EXPECT_FALSE(e.menus_off) << c.what;
  }
}

TEST(ScrollRollTest, AClickStopsTheRollOnlyOnceTheGameWasClearedAndClosingAlways) {
  struct Case {
    const char* what;
    const char* scenario;
    bool cleared;
    uint32_t ends;
  };
  const Case cases[] = {
      {"click", "1000 click 400 300\n", false, 0},
      {"click after the clear", "1000 click 400 300\n", true, 1000},
      {"close answered cancel", "1000 close\n1000 dialog cancel\n", false, 1000},
  };
  for (const Case& c : cases) {
    MediaRig rig;
    Engine& e = StartScroll(rig, Roll(40), c.scenario);
    // Flag 999 of bank E marks the game as cleared; a click stops the roll only when it is set.
    e.banks().E.Set(999, c.cleared);
    const uint32_t t0 = rig.platform().NowMs();
    e.scroll_roll().RunScrollRoll();
    // ends 0 means the full 21600 ms run from t0; otherwise it is the absolute time of the stop,
    // checked to within one 30 ms period.
    const uint32_t ends = c.ends ? c.ends : t0 + 720 * 30;
    EXPECT_NEAR(rig.platform().NowMs(), ends, 30) << c.what;
    // The final position is shown, also after a stop.
    auto [end, end_end] = WhiteRows(rig.platform().display(), 0, 800, 0, 600);
    EXPECT_GE(end, 236) << c.what;
    EXPECT_LE(end_end, 260) << c.what;
  }
}

TEST(ScrollRollTest, TheRollsLinesEndAtTheClosingBrace) {
  const std::string script = std::string("a\n\nb\n}\nc\n");
  std::vector<uint8_t> stored;
  // Line ends are stored as zero bytes, which ReadScrollRollLines splits on.
  for (char ch : script) stored.push_back(ch == '\n' ? 0 : static_cast<uint8_t>(ch));
  std::optional<std::vector<std::string>> lines = ReadScrollRollLines(stored);
  ASSERT_TRUE(lines);
  EXPECT_EQ(*lines, (std::vector<std::string>{"a", "", "b"}));
  // The five bytes are a, 0, 0, b, 0: three lines with no brace line, so the roll is refused.
  stored.resize(5);  // "a", "", "b" without the brace
  EXPECT_FALSE(ReadScrollRollLines(stored));
}

}  // namespace
}  // namespace quill
