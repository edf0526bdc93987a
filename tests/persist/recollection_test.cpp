// Recollection mode on the real engine: scenes unlocked as their scripts load, the screen of
// `kaisou`, play-lists built by dragging and played through `vend` and back, the slots' names,
// and what the screen refuses.
#include "persist/recollection.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/engine/script_fixture.h"
#include "tests/support/test_pictures.h"

namespace quill::test {
namespace {

constexpr const char* kSceneList =
    ":SETTING\nmain,side\nextra\n:MAIN\n*Day\nOne,s1\nTwo,s2\nThree,s3\nFour,s4\n:SIDE\n"
    "Side,s5\n:EXTRA\n:END\n";
// 0 :MAIN, 1 *Day, 2 One, 3 Two, 4 Three, 5 Four, 6 :SIDE, 7 Side, 8 :EXTRA, 9 :END

// A cell's, a list row's or a button's middle.
struct Point {
  int x, y;
};
Point CellPoint(int cell) { return {25 + 166 * (cell % 3) + 5, 155 + 15 * (cell / 3) + 5}; }

class RecollectionTest : public ::testing::Test {
 protected:
  // main loads s1–s3 (unlocking them), opens the screen, then writes "after" once it closes.
  Engine& StartGame(const std::string& scenario = "") {
    FixtureGame& g = fixture_.game();
    g.Script("sys_flashbak", kSceneList);
    for (int n = 1; n <= 5; ++n) {
      std::string s = std::to_string(n);
      g.Script("s" + s, "*end\n");
      // Each replay adds its number to V010, so the order shows.
      if (n != 4) g.Script("k_s" + s, "!V010=V010*10+" + s + "\n*vend\n");
    }
    if (!scenario.empty()) fixture_.Scenario(scenario);
    return fixture_.StartMain("*call s1\n*call s2\n*call s3\n*call s5\n*kaisou\n!V020=1\n");
  }
  // Frames until the script holds on the screen (or ends).
  void RunToScreen(int frames = 40) {
    for (int i = 0; i < frames && engine().screen_mode != 8; ++i) fixture_.Frame();
  }
  Engine& engine() { return fixture_.engine(); }
  nlohmann::ordered_json State() { return engine().recollection().StateJson(); }
  void Click(Point p, MouseButton b = MouseButton::Left) {
    engine().OnMouseMove(p.x, p.y);
    engine().OnMouseDown(b, p.x, p.y);
    engine().OnMouseUp(b, p.x, p.y);
  }
  void Ticks(int n) {
    for (int i = 0; i < n; ++i) engine().OnTimer();
  }
  // A grid cell dragged so that its label's drop point lands on list row `row`.
  void DragCellToRow(int cell, int row) {
    Point p = CellPoint(cell);
    engine().OnMouseDown(MouseButton::Left, p.x, p.y);
    // The pointer is 5 pixels into the label; the drop point is 50, 10 into it.
    int x = 600 - 45, y = 160 + 14 * row + 2 - 5;
    engine().OnMouseMove(x, y);
    engine().OnMouseUp(MouseButton::Left, x, y);
    Ticks(kDoubleClickTicks);
  }
  std::vector<int> Slot(int n) {
    std::vector<int> out;
    for (int32_t s : engine().recollection_records().slots[n]) {
      if (s == 0) break;
      out.push_back(s);
    }
    return out;
  }

  ScriptFixture fixture_;
};

TEST_F(RecollectionTest, LoadingAScenesScriptUnlocksItAndItsGroup) {
  Engine& e = StartGame();
  RunToScreen();
  const FlagBank& flags = e.recollection_records().scene_flags;
  std::vector<int> set;
  for (int i = 0; i < flags.size(); ++i) {
    if (flags.Test(i)) set.push_back(i);
  }
  EXPECT_EQ(set, (std::vector<int>{1, 2, 3, 4, 7}));
  ASSERT_EQ(e.screen_mode, 8);
  nlohmann::ordered_json s = State();
  EXPECT_EQ(s["tab"], 0);
  EXPECT_EQ(s["sub_tab"], 0);
  // Row 0 the group header; One, Two, Three in row 1; Four (never loaded) left empty.
  std::vector<int> cells = s["cells"].get<std::vector<int>>();
  EXPECT_EQ(std::vector<int>(cells.begin(), cells.begin() + 7),
            (std::vector<int>{0, 0, 0, 2, 3, 4, 0}));
  EXPECT_EQ(s["slot_name"], "Record Slot 1");

  // The second sub-tab of the first tab, then the second tab (one section, no strip).
  Click({525, 402 + 46 + 10});
  EXPECT_EQ(State()["sub_tab"], 1);
  EXPECT_EQ(State()["cells"][0], 7);
  Click({100, 55});
  EXPECT_EQ(State()["tab"], 1);
  EXPECT_EQ(State()["cells"][0], 0);
  // Back on the first tab its sub-tab is still the second.
  Click({100, 25});
  EXPECT_EQ(State()["sub_tab"], 1);
}

TEST_F(RecollectionTest, APlayListPlaysThroughVendAndComesBack) {
  Engine& e = StartGame();
  RunToScreen();
  ASSERT_EQ(e.screen_mode, 8);
  DragCellToRow(5, 0);  // Three
  DragCellToRow(3, 5);  // One, after it
  DragCellToRow(4, 1);  // Two, between them
  ASSERT_EQ(Slot(0), (std::vector<int>{4, 3, 2}));

  Click({740, 550});  // play the slot
  EXPECT_EQ(e.extra_mode, 2);
  EXPECT_EQ(e.screen_mode, 0);
  EXPECT_EQ(e.current_script_name(), "k_S3");
  EXPECT_TRUE(e.menus().Visible(MenuControl::kSysReplayEnd));
  EXPECT_TRUE(e.menus().Visible(MenuControl::kSysSceneSkip));
  EXPECT_FALSE(e.menus().Enabled(MenuControl::kRcSave));
  EXPECT_EQ(State()["queue"], nlohmann::json({4, 3, 2}));

  for (int i = 0; i < 40 && e.screen_mode != 8; ++i) fixture_.Frame();
  EXPECT_EQ(e.banks().V(10), 321);
  EXPECT_EQ(e.screen_mode, 8);
  EXPECT_EQ(e.extra_mode, 0);
  EXPECT_EQ(e.current_script_name(), "main");
  EXPECT_FALSE(e.menus().Visible(MenuControl::kSysReplayEnd));
  EXPECT_FALSE(e.menus().Visible(MenuControl::kSysSceneSkip));
  EXPECT_TRUE(e.menus().Enabled(MenuControl::kRcSave));
  EXPECT_EQ(Slot(0), (std::vector<int>{4, 3, 2}));

  // Closing the screen goes on after `kaisou`.
  Click({750, 10});
  EXPECT_EQ(e.screen_mode, 0);
  for (int i = 0; i < 5; ++i) fixture_.Frame();
  EXPECT_EQ(e.banks().V(20), 1);
  EXPECT_TRUE(State().is_null());
}

TEST_F(RecollectionTest, ADoubleClickPlaysOneSceneAndTheMenuEndsItEarly) {
  Engine& e = StartGame();
  RunToScreen();
  Point two = CellPoint(4);
  Click(two);
  Click(two);
  EXPECT_EQ(e.extra_mode, 2);
  EXPECT_EQ(e.current_script_name(), "k_S2");
  EXPECT_FALSE(e.menus().Visible(MenuControl::kSysSceneSkip));
  EXPECT_TRUE(Slot(0).empty());  // the drags of the two presses dropped nowhere

  e.menus().Activate(MenuControl::kSysReplayEnd);
  EXPECT_EQ(e.extra_mode, 0);
  EXPECT_EQ(e.screen_mode, 8);
  EXPECT_EQ(e.banks().V(10), 0);

  // Presses further apart than the countdown are two drags.
  Click(two);
  Ticks(kDoubleClickTicks);
  Click(two);
  EXPECT_EQ(e.extra_mode, 0);
}

TEST_F(RecollectionTest, SlotsAreNamedRecordSlotNUntilTheyAreNamed) {
  Engine& e = StartGame("5000 dialog name 夜の部\n");
  RunToScreen();
  RecollectionRecords& records = e.recollection_records();
  // Only the slot drawn so far has its name.
  EXPECT_EQ(records.names[0], "Record Slot 1");
  EXPECT_EQ(records.names[9], "");
  for (int s = 9; s >= 0; --s) {
    Click({420 + 36 * (s % 5) + 10, 20 + 40 * (s / 5) + 10});
    EXPECT_EQ(State()["slot"], s);
    EXPECT_EQ(State()["slot_name"], "Record Slot " + std::to_string(s + 1));
    EXPECT_EQ(State()["slot_entries"], nlohmann::json::array());
  }
  Click({650, 60});  // name the slot: the scenario answers
  EXPECT_EQ(State()["slot_name"], "夜の部");
  EXPECT_EQ(SjisToUtf8Lossy(records.names[0]), "夜の部");
}

TEST_F(RecollectionTest, ScenesThatCannotPlayAreRefusedWithoutHarm) {
  Engine& e = StartGame();
  RunToScreen();
  // Four has no replay script: unlock it as a load would, then try it alone and in a list.
  e.recollection().UnlockScene("S4");
  Click({100, 25});        // redraw (the current tab: nothing changes)
  Click({525, 402 + 10});  // the first sub-tab again draws the grid anew
  ASSERT_EQ(State()["cells"][6], 5);
  Point four = CellPoint(6);
  Click(four);
  Click(four);
  EXPECT_EQ(e.extra_mode, 0);
  EXPECT_EQ(e.screen_mode, 8);
  EXPECT_EQ(e.current_script_name(), "main");

  Ticks(kDoubleClickTicks);
  DragCellToRow(6, 0);  // Four
  DragCellToRow(3, 1);  // One
  DragCellToRow(6, 2);  // Four again
  ASSERT_EQ(Slot(0), (std::vector<int>{5, 2, 5}));
  Click({740, 550});
  EXPECT_EQ(e.current_script_name(), "k_S1");  // keys are read upper-cased
  EXPECT_TRUE(e.menus().Visible(MenuControl::kSysSceneSkip));
  for (int i = 0; i < 40 && e.screen_mode != 8; ++i) fixture_.Frame();
  EXPECT_EQ(e.banks().V(10), 1);
  EXPECT_EQ(e.screen_mode, 8);

  // An empty slot does not play; clearing empties the slot.
  Click({600, 560});
  EXPECT_TRUE(Slot(0).empty());
  Click({740, 550});
  EXPECT_EQ(e.extra_mode, 0);
  EXPECT_EQ(e.screen_mode, 8);
}

TEST(RecollectionGameTest, APreviewShowsTheScenesPicturesAndPutsTheLayersBack) {
  ScriptFixture fixture;
  FixtureGame& g = fixture.game();
  g.Script("sys_flashbak", "x\n:X\nOne,s1\n");
  // A01 composed and shrunk, a colour fill, A02 by its thumbnail T02; grb lines are passed over.
  g.Script("s1", "*gra A01,1\n*grb A02\n*gra S0G0,1\n*gra A02,1\n*end\n");
  g.Resource("mg_gra.qlm", "A01", Packed(Solid(800, 600, 0, 0, 200)));
  g.Resource("mg_gra.qlm", "A02", Packed(Solid(800, 600, 0, 200, 0)));
  g.Resource("mg_gra.qlm", "T02", Packed(Solid(160, 120, 200, 0, 0)));
  g.Resource("mg_gra.qlm", "A03", Packed(Solid(800, 600, 90, 90, 90)));
  Engine& e = fixture.StartMain("*call s1\n*gra A03,1\n*kaisou\n");
  for (int i = 0; i < 20 && e.screen_mode != 8; ++i) fixture.Frame();
  ASSERT_EQ(e.screen_mode, 8);
  const Picture& display = fixture.platform().display();
  Bgr before = At(display, 291, 81);
  e.OnMouseDown(MouseButton::Right, 30, 160);
  std::vector<Bgr> shown;
  for (int tick = 0; tick < 4 * kPreviewStepTicks; ++tick) {
    e.OnTimer();
    if (shown.empty() || !(shown.back() == At(display, 291, 81))) {
      shown.push_back(At(display, 291, 81));
    }
  }
  EXPECT_EQ(shown, (std::vector<Bgr>{{0, 0, 200}, {0, 255, 0}, {200, 0, 0}, before}));
  // Only the preview's area changed, and the game's layers are its own again.
  EXPECT_EQ(At(display, 210, 81), before);
  EXPECT_EQ(e.composition().background_name(), "A03");
  EXPECT_EQ(At(e.pictures().background, 400, 300), (Bgr{90, 90, 90}));
}

TEST(RecollectionGameTest, AGameWithoutASceneListShowsAnEmptyScreen) {
  ScriptFixture fixture;
  Engine& e = fixture.StartMain("*kaisou\n!V020=1\n");
  for (int i = 0; i < 10 && e.screen_mode != 8; ++i) fixture.Frame();
  ASSERT_EQ(e.screen_mode, 8);
  nlohmann::ordered_json s = e.recollection().StateJson();
  for (int c : s["cells"]) EXPECT_EQ(c, 0);
  e.OnMouseDown(MouseButton::Left, 100, 200);
  e.OnMouseDown(MouseButton::Right, 100, 200);
  e.OnMouseDown(MouseButton::Left, 750, 10);
  EXPECT_EQ(e.screen_mode, 0);
  for (int i = 0; i < 5; ++i) fixture.Frame();
  EXPECT_EQ(e.banks().V(20), 1);
}

}  // namespace
}  // namespace quill::test
