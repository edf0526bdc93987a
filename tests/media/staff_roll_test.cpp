#include "media/staff_roll.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/media/media_rig.h"

namespace quill {
namespace {

using test::At;
using test::Bgr;
using test::MediaRig;

const Bgr kBlue{200, 40, 30};

bool White(const Picture& p, int x, int y) {
  const uint8_t* px = p.Pixel(x, y);
  return px[0] > 200 && px[1] > 200 && px[2] > 200;
}

// The rectangle of white (text) pixels in an area of the picture; w = 0 when there are none.
Rect WhiteBox(const Picture& p, Rect area = {0, 0, kScreenWidth, kScreenHeight}) {
  int x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1;
  for (int y = area.y; y < area.y + area.h; ++y) {
    for (int x = area.x; x < area.x + area.w; ++x) {
      if (!White(p, x, y)) continue;
      x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    }
  }
  return x1 < 0 ? Rect{} : Rect{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

// A rig whose scene and screen are blue, with the roll script "credits".
Engine& StartRoll(MediaRig& rig, const std::string& script, const std::string& scenario = "") {
  rig.game().Script("credits", script);
  rig.AddPicture("BG1", test::Solid(kBlue));
  Engine& e = rig.Start(scenario);
  rig.RunUntil(1);
  e.pictures().scene = test::Solid(kBlue);
  e.screen() = test::Solid(kBlue);
  rig.platform().Present(e.screen());
  return e;
}

TEST(StaffRollTest, TheTimetableCountsFromResetHoweverLongTheFadesTake) {
  MediaRig rig;
  Engine& e = StartRoll(rig,
                        "*RESET\n*GRA BG1,1\n*WAIT 20\nＡＢＣ\nＤＥＦＧ\n*PUT 1\n*WAIT 50\n*ERA 1\n");
  e.pictures().scene = test::Solid({10, 10, 10});
  e.screen() = test::Solid({10, 10, 10});
  const uint32_t t0 = rig.platform().NowMs();
  for (uint32_t t : {240u, 1000u, 2480u, 6990u, 7480u}) rig.platform().ProbeAt(t0 + t);
  nlohmann::ordered_json during;
  int mode = -1;
  rig.platform().At(t0 + 1000, [&] {
    e.WriteState(during);
    mode = e.screen_mode;
  });
  e.staff_roll().RunStaffRoll("credits");
  rig.platform().FinishProbes();
  // GRA 16 periods of 30 ms; WAIT to 2 s; PUT 32 periods; WAIT to 7 s; ERA 32 periods.
  EXPECT_EQ(rig.platform().NowMs(), t0 + 7000 + 960);
  EXPECT_EQ(mode, 3);
  EXPECT_EQ(during["roll"]["kind"], "staff");
  EXPECT_EQ(during["roll"]["row"], 2);  // in the first WAIT
  EXPECT_NEAR(during["roll"]["time"].get<int>(), 1000, 100);
  EXPECT_EQ(e.screen_mode, 0);
  nlohmann::ordered_json after;
  e.WriteState(after);
  EXPECT_TRUE(after["roll"].is_null());

  // Half-way through the picture's fade.
  Bgr mid = At(rig.platform().Probe(t0 + 240), 10, 10);
  EXPECT_GT(mid.b, 60);
  EXPECT_LT(mid.b, 160);
  EXPECT_EQ(At(rig.platform().Probe(t0 + 1000), 10, 10), kBlue);
  EXPECT_EQ(WhiteBox(rig.platform().Probe(t0 + 1000)).w, 0);
  // The two lines centred in the 400 × 400 window at (200, 200), the shadow 2 pixels off.
  const Picture& shown = rig.platform().Probe(t0 + 6990);
  Rect box = WhiteBox(shown);
  ASSERT_GT(box.w, 0);
  EXPECT_NEAR(box.x + box.w / 2.0, 400, 3);
  EXPECT_GE(box.y, 200 + (400 - 64) / 2);
  EXPECT_LE(box.y + box.h, 200 + (400 - 64) / 2 + 64);
  int shadows = 0;
  for (int y = box.y; y < box.y + box.h; ++y) {
    for (int x = box.x; x < box.x + box.w; ++x) {
      if (White(shown, x, y) && !White(shown, x + 2, y + 2) && At(shown, x + 2, y + 2).r < 40) {
        ++shadows;
      }
    }
  }
  EXPECT_GT(shadows, 10);
  // The text is fading in at 2.48 s and out at 7.48 s.
  for (uint32_t t : {2480u, 7480u}) {
    const Picture& fading = rig.platform().Probe(t0 + t);
    EXPECT_EQ(WhiteBox(fading).w, 0) << t;
    EXPECT_NE(fading, rig.platform().Probe(t0 + 1000)) << t;
  }
  EXPECT_EQ(WhiteBox(e.screen()).w, 0);
  EXPECT_EQ(WhiteBox(rig.platform().display()).w, 0);
}

TEST(StaffRollTest, CenterSetsTheAlignmentAndTheVerticalCentring) {
  struct Case {
    const char* letters;
    int align;  // 0 left, 1 centred, 2 right
    bool middle;
  };
  for (Case c : {Case{"", 0, false}, Case{"R", 2, false}, Case{"XY", 1, true}, Case{"XR", 2, false},
                 Case{"y", 0, true}}) {
    MediaRig rig;
    Engine& e = StartRoll(rig, std::string("*CENTER ") + c.letters + "\nＡＢ\n*PUT 0\n");
    e.staff_roll().RunStaffRoll("credits");
    Rect box = WhiteBox(e.screen());
    ASSERT_GT(box.w, 0) << c.letters;
    // Glyphs stand a few pixels inside their advances.
    const double expected[] = {200, 400, 600};
    const double found[] = {double(box.x), box.x + box.w / 2.0, double(box.x + box.w)};
    EXPECT_NEAR(found[c.align], expected[c.align], 8) << c.letters;
    if (c.middle) {
      EXPECT_GE(box.y, 384) << c.letters;
      EXPECT_LE(box.y + box.h, 416) << c.letters;
    } else {
      EXPECT_GE(box.y, 200) << c.letters;
      EXPECT_LE(box.y + box.h, 232) << c.letters;
    }
  }
}

TEST(StaffRollTest, BlocksAreTheTextLinesBetweenCommands) {
  struct Case {
    const char* what;
    const char* script;
    std::vector<std::pair<int, int>> text_rows;  // bands that hold text
    std::vector<std::pair<int, int>> empty_rows;
  };
  const Case cases[] = {
      // The second block replaces the first; an empty line is a line of the block.
      {"replaced", "ＡＡ\n*PUT 0\n*WAIT 0\n*ERA 0\nＢＢ\n\nＣＣ\n*PUT 0\n",
       {{352, 384}, {416, 448}}, {{384, 416}}},
      // PUT again draws the same block again.
      {"again", "ＡＡ\n*PUT 0\n*ERA 0\n*PUT 0\n", {{384, 416}}, {}},
      // PUT 2 and PUT -1 only show the screen buffer.
      {"put 2", "ＡＡ\n*PUT 2\n", {}, {{200, 600}}},
      {"put -1", "ＡＡ\n*PUT -1\n", {}, {{200, 600}}},
      // A command without an argument reads 0 and leaves the next line alone.
      {"no argument", "*CENTER XY\n*PUT\nＡＡ\n*PUT\n", {{384, 416}}, {}},
  };
  for (const Case& c : cases) {
    MediaRig rig;
    Engine& e = StartRoll(rig, c.script);
    const uint32_t t0 = rig.platform().NowMs();
    e.staff_roll().RunStaffRoll("credits");
    EXPECT_EQ(rig.platform().NowMs(), t0) << c.what;  // WAIT 0 with no RESET returns at once
    for (auto [y0, y1] : c.text_rows) {
      EXPECT_GT(WhiteBox(e.screen(), {200, y0, 400, y1 - y0}).w, 0) << c.what << " " << y0;
    }
    for (auto [y0, y1] : c.empty_rows) {
      EXPECT_EQ(WhiteBox(e.screen(), {200, y0, 400, y1 - y0}).w, 0) << c.what << " " << y0;
    }
  }
}

TEST(StaffRollTest, WaitsMeasureFromTheRollsStartUntilTheFirstReset) {
  const struct {
    const char* script;
    uint32_t takes;
  } cases[] = {{"*WAIT 10\n", 1000}, {"*RESET\n*WAIT 0\n", 0}, {"*WAIT 5\n*WAIT 5\n", 1000},
               {"*HOOK\n*wait 3\n", 300}, {"@WAIT 2\n", 200}, {"*WAITING 9\n*\n@\n", 0}};
  for (auto c : cases) {
    MediaRig rig;
    Engine& e = StartRoll(rig, c.script);
    const uint32_t t0 = rig.platform().NowMs();
    e.staff_roll().RunStaffRoll("credits");
    EXPECT_EQ(rig.platform().NowMs() - t0, c.takes) << c.script;
  }
}

TEST(StaffRollTest, TheCloseQuestionPausesTheRollAndOkStopsIt) {
  for (const char* answer : {"cancel", "ok"}) {
    MediaRig rig;
    Engine& e = StartRoll(rig, "*RESET\n*WAIT 30\nＡＡ\n*PUT 0\n",
                          std::string("500 close\n800 dialog ") + answer + "\n");
    const uint32_t t0 = rig.platform().NowMs();
    e.staff_roll().RunStaffRoll("credits");
    const bool ok = answer[1] == 'k';
    // The question's time counts towards the wait; OK at 800 stops it after the 100 ms step.
    EXPECT_EQ(rig.platform().NowMs(), ok ? 900u : t0 + 3000) << answer;
    EXPECT_EQ(WhiteBox(e.screen()).w > 0, !ok) << answer;
  }
}

TEST(StaffRollTest, FadesInANarrowWindowCoverTheRowsLastBytes) {
  MediaRig rig;
  // 399 pixels: 1197 bytes a row, 5 past the last group of 8.
  Engine& e = StartRoll(rig, "*WIN 201,200,600,600\n*ERA 1\n");
  e.pictures().scene = test::Solid({0, 0, 0});
  const uint32_t t0 = rig.platform().NowMs();
  rig.platform().ProbeAt(t0 + 480);
  e.staff_roll().RunStaffRoll("credits");
  rig.platform().FinishProbes();
  const Picture& mid = rig.platform().Probe(t0 + 480);
  EXPECT_EQ(At(mid, 599, 300), At(mid, 201, 300));
  EXPECT_LT(At(mid, 599, 300).b, kBlue.b);
  EXPECT_EQ(At(mid, 200, 300), kBlue);  // outside the window
  EXPECT_EQ(At(e.screen(), 599, 300), (Bgr{0, 0, 0}));
}

TEST(StaffRollTest, AMissingScriptOrBadWindowChangesNothing) {
  MediaRig rig;
  Engine& e = StartRoll(rig, "*WIN 500,200,400,600\nＡＡ\n*PUT 0\n");
  e.staff_roll().RunStaffRoll("nothing");
  EXPECT_EQ(e.screen_mode, 0);
  EXPECT_EQ(WhiteBox(e.screen()).w, 0);
  // An empty window is refused; the text goes into the start window.
  e.staff_roll().RunStaffRoll("credits");
  Rect box = WhiteBox(e.screen());
  EXPECT_NEAR(box.x + box.w / 2.0, 400, 3);
}

}  // namespace
}  // namespace quill
