// The gallery viewer on the real engine (headless): the lists built at start-up, pictures and
// scenes unlocked, pages with their plates and percentage, hover, full pictures, scenes started
// from the gallery and their return, the music room, and views that are missing.
#include "persist/gallery_viewer.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/engine/script_fixture.h"
#include "tests/support/test_pictures.h"

namespace quill::test {
namespace {

// Page, lit page, lock plate and half plate colours; the plates are drawn through masks, so the
// tests compare them through Drawn.
constexpr Bgr kPage{40, 0, 0}, kLit{0, 40, 0}, kLock{0, 0, 200}, kHalf{0, 200, 200};
// Each channel is scaled by 255/256 and rounded down, as a plate or digit drawn through a full
// mask is expected to appear: 200 × 255 >> 8 = 199, and 40 gives 39.
constexpr Bgr Drawn(Bgr c) { return {c.b * 255 >> 8, c.g * 255 >> 8, c.r * 255 >> 8}; }

Picture SolidOf(int w, int h, Bgr c) {
  // Each channel is narrowed to a byte for Solid.
  return Solid(w, h, static_cast<uint8_t>(c.b), static_cast<uint8_t>(c.g),
               static_cast<uint8_t>(c.r));
}
// A plate: the colour in the left half, an opaque mask in the right half.
Picture Pair(int w, int h, Bgr c) {
  Picture p(2 * w, h);
  p.FillRect({0, 0, w, h}, static_cast<uint8_t>(c.b), static_cast<uint8_t>(c.g),
             static_cast<uint8_t>(c.r));
  // The right half, from w to 2w, is the mask half.
  p.FillRect({w, 0, w, h}, 255, 255, 255);
  return p;
}
// The digit strip: digit d in blue 10 + 20·d, 10 × 10 each, opaque masks.
Picture Digits() {
  Picture p(20, 100);
  for (int d = 0; d < 10; ++d) {
    // Digit 9 has blue 190; the percentage test tells the digits apart by their blue alone.
    p.FillRect({0, 10 * d, 10, 10}, static_cast<uint8_t>(10 + 20 * d), 0, 0);
    p.FillRect({10, 10 * d, 10, 10}, 255, 255, 255);
  }
  return p;
}

// View 0 holds the button M2 at 700,0 – 800,40, which AViewButtonOpensItsView clicks to open
// VIEW_2.
constexpr const char* kViewButtons = ":VIEW_0\n{\nM2:700,0,800,40\n}\n";
// A picture view with two sets. The first set's entry 1 has variants cg1, cg2 and cg3, and its
// entry 2 has cg4; the second set's entry 1 has the tall picture. Entries sit at 100,100 and
// 300,100 with 100 × 80 thumbnails, so the clicks land at 150,140 and 350,140. NEXT, PREV and EXIT
// take the clicks at 740,570, 50,570 and 400,570.
constexpr const char* kPictureView =
    ":VIEW_1\n{\nTYPE:0\nPLATE:lock\nSET:2\nMUSIC:4\nTHM_SIZE:100,80\n"
    "NEXT:700,550,780,590\nPREV:20,550,100,590\nEXIT:360,560,440,590\n"
    "PER_NUM:digits\nPER_POS:600,20\nP0:10,40,60,80,0,0,1\n1:100,100\n2:300,100\n}\n"
    "{\nGRA:page0,page0b\n1:cg1,cg2,cg3\n2:cg4\n}\n{\nGRA:page1,page1b\n1:tall\n}\n";
// Entry 1 is unlocked by flag 5 and starts k_one at its label second, with the caption First
// scene; entry 2 uses flag 6 and k_two, which no archive holds.
constexpr const char* kSceneView =
    ":VIEW_2\n{\nTYPE:1\nSET:1\nTHM_SIZE:100,80\nEXIT:360,560,440,590\n"
    "CAPTION:100,400,700,440\n1:100,100\n2:300,100\n}\n"
    "{\nGRA:page0,page0b\n1:5,k_one:second,First scene\n2:6,k_two,Second scene\n}\n";
// Only entry 2 is listed, so entry 1 has no state and takes no click.
constexpr const char* kLitMusicView =
    ":VIEW_4\n{\nTYPE:2\nSET:1\nMUSIC:3\nTHM_SIZE:100,80\n1:100,100\n2:300,100\n}\n"
    "{\nGRA:page0,page0b\n2:lit track\n}\n";
// A music room whose entries name nothing; the tests expect every entry to be partly seen.
constexpr const char* kMusicView =
    ":VIEW_3\n{\nTYPE:3\nSET:1\nTHM_SIZE:100,80\nNEXT:700,550,780,590\nPREV:20,550,100,590\n"
    "EXIT:360,560,440,590\n1:100,100\n2:300,100\n}\n{\nGRA:page0,page0b\n1:\n2:\n}\n";

class GalleryGame {
 public:
  explicit GalleryGame(const std::string& view_extra = "") {
    FixtureGame& g = f_.game();
    // All views share the single script "view"; a test may overwrite it with a view of its own.
    g.Script("view", std::string(kViewButtons) + kPictureView + kSceneView + kMusicView +
                         kLitMusicView + view_extra);
    // Each label ends in *vend; a scene started at second logs 場面 first.
    g.Script("k_one", ":first\n最初\n\\\n*vend\n:second\n場面\n\\\n*vend\n");
    g.Resource("mg_gra.qlm", "page0", Packed(SolidOf(800, 600, kPage)))
        .Resource("mg_gra.qlm", "page0b", Packed(SolidOf(800, 600, kLit)))
        .Resource("mg_gra.qlm", "page1", Packed(SolidOf(800, 600, {0, 0, 90})))
        .Resource("mg_gra.qlm", "page1b", Packed(SolidOf(800, 600, {0, 90, 90})))
        .Resource("mg_gra.qlm", "lock", Packed(Pair(100, 80, kLock)))
        .Resource("mg_gra.qlm", "half", Packed(Pair(100, 80, kHalf)))
        .Resource("mg_gra.qlm", "digits", Packed(Digits()))
        .Resource("mg_gra.qlm", "cg1", Packed(SolidOf(800, 600, {1, 1, 1})))
        .Resource("mg_gra.qlm", "cg2", Packed(SolidOf(800, 600, {2, 2, 2})))
        .Resource("mg_gra.qlm", "cg3", Packed(SolidOf(800, 600, {3, 3, 3})))
        .Resource("mg_gra.qlm", "cg4", Packed(SolidOf(800, 600, {4, 4, 4})));
    // A picture taller than the screen: its top rows differ from its bottom rows.
    Picture tall = SolidOf(800, 1000, {10, 10, 10});
    // Rows 800 … 999 are painted 20 against 10 above, so the pan tests can tell which end is on
    // screen.
    tall.FillRect({0, 800, 800, 200}, 20, 20, 20);
    g.Resource("mg_gra.qlm", "tall", Packed(tall));
  }
  ScriptFixture& fixture() { return f_; }

  // Starts a game whose main opens `view` after `before` has run.
  Engine& Start(const std::string& view, const std::string& before = "") {
    // After the viewer returns, main shows 後 and waits; the return test reads this from the log.
    Engine& e = f_.StartMain(before + "*viewer " + view + "\n後\n\\\n");
    return e;
  }
  void Run(int frames = 5) { f_.Frames(frames); }
  void Click(int x, int y, MouseButton button = MouseButton::Left) {
    Engine& e = f_.engine();
    e.OnMouseMove(x, y);
    e.OnMouseDown(button, x, y);
    e.OnMouseUp(button, x, y);
    // The two frames let the engine handle the press and release before the caller checks
    // anything.
    Run(2);
  }
  // Null whenever no view is open.
  nlohmann::ordered_json State() { return f_.engine().gallery_viewer().StateJson(); }

 private:
  ScriptFixture f_;
};

TEST(GalleryViewerTest, StartUpListsPicturesAndSceneScriptsThatUnlockWhenLoaded) {
  GalleryGame g;
  // VIEW_9 does not exist, yet the lists are still built at start-up from the views that do.
  Engine& e = g.Start("VIEW_9");
  // The names are uppercase and in view order; seen flags index this list, so CG4 is flag 3 and
  // TALL is flag 4.
  EXPECT_EQ(e.gallery_pictures().list,
            (std::vector<std::string>{"CG1", "CG2", "CG3", "CG4", "TALL"}));
  ASSERT_EQ(e.gallery_viewer().scene_scripts().size(), 2u);
  EXPECT_EQ(e.gallery_viewer().scene_scripts()[1].script, "K_TWO");
  EXPECT_FALSE(e.banks().E.Test(5));
  // Loading k_one sets its scene's unlock flag 5; flag 6 belongs to k_two.
  e.LoadScript("k_one", ScriptTarget::Aux);
  EXPECT_TRUE(e.banks().E.Test(5));
  EXPECT_FALSE(e.banks().E.Test(6));
}

TEST(GalleryViewerTest, ShowingAListedPictureMarksItSeen) {
  GalleryGame g;
  // Names match regardless of case (Cg4 marks CG4); other is not listed and marks nothing.
  Engine& e = g.fixture().StartMain("*bg cg2\n*bg Cg4\n*bg other\nおわり\n\\\n");
  g.Run(10);
  const FlagBank& seen = e.gallery_pictures().seen;
  EXPECT_FALSE(seen.Test(0));
  EXPECT_TRUE(seen.Test(1));
  EXPECT_TRUE(seen.Test(3));
  EXPECT_FALSE(seen.Test(4));
}

TEST(GalleryViewerTest, AMissingViewShowsNothingAndTheScriptGoesOn) {
  GalleryGame g;
  Engine& e = g.Start("NOWHERE");
  nlohmann::ordered_json menus = e.menus().StateJson();
  g.Run(10);
  // The viewer never took over: the script went on to 後 and now waits on the page.
  EXPECT_EQ(e.screen_mode, 0);
  EXPECT_EQ(g.State(), nullptr);
  EXPECT_EQ(e.wait_kind, kWaitPage);
  // The save and load items were never taken away.
  EXPECT_EQ(e.menus().StateJson(), menus);
}

struct EntryCase {
  const char* what;
  bool plate2;
  int seen_variant;  // of entry 1's three; -1 none
  int state;
  bool all_flags_set;
  Bgr thumbnail;  // on the page inside entry 1
};

class GalleryEntryTest : public ::testing::TestWithParam<EntryCase> {};

TEST_P(GalleryEntryTest, EntryStateAndPlate) {
  const EntryCase& c = GetParam();
  GalleryGame g;
  if (c.plate2) {
    g.fixture().game().Script("view", std::string(kViewButtons) +
                                          ":VIEW_1\n{\nTYPE:0\nPLATE:lock\nPLATE2:half\nSET:1\n"
                                          "THM_SIZE:100,80\n1:100,100\n2:300,100\n}\n"
                                          "{\nGRA:page0,page0b\n1:cg1,cg2,cg3\n2:cg4\n}\n");
  }
  Engine& e = g.Start("VIEW_1");
  // One variant of entry 1 is marked seen before the first frames draw the page.
  if (c.seen_variant >= 0) e.gallery_pictures().seen.Set(c.seen_variant, true);
  g.Run();
  // In these tests, mode 6 is the gallery screen.
  ASSERT_EQ(e.screen_mode, 6);
  GalleryViewer& v = e.gallery_viewer();
  EXPECT_EQ(v.EntryState(0, 1), c.state);
  EXPECT_EQ(v.EntryState(0, 2), kEntryLocked);
  for (int k = 0; k < 3; ++k) {
    // Without PLATE2, one seen variant makes the entry available and marks all three of its
    // variants seen.
    EXPECT_EQ(e.gallery_pictures().seen.Test(k), c.all_flags_set || k == c.seen_variant) << k;
  }
  // An available entry lets the page show through at full colour; locked and partly seen entries
  // show their plates through the mask.
  EXPECT_EQ(At(e.screen(), 150, 140), c.thumbnail);
  // The locked entry lies under its plate.
  EXPECT_EQ(At(e.screen(), 350, 140), Drawn(kLock));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GalleryEntryTest,
    ::testing::Values(
        EntryCase{"none_seen", false, -1, kEntryLocked, false, Drawn(kLock)},
        EntryCase{"one_of_three_with_plate2", true, 1, kEntryPartlySeen, false, Drawn(kHalf)},
        EntryCase{"one_of_three_without_plate2", false, 2, kEntryAvailable, true, kPage}),
    [](const ::testing::TestParamInfo<EntryCase>& info) { return info.param.what; });

struct PercentCase {
  int seen;
  std::array<int, 3> digits;  // at x, x + W, x + 2W; -1 none
};

class GalleryPercentTest : public ::testing::TestWithParam<PercentCase> {};

TEST_P(GalleryPercentTest, SeenPercentageDigits) {
  const PercentCase& c = GetParam();
  // 40 entries of three variants each make 120 listed pictures; the black page lets blank digit
  // places read as Bgr{}.
  std::string view =
      ":VIEW_1\n{\nTYPE:0\nPLATE2:half\nSET:1\nPER_NUM:digits\nPER_POS:600,20\n}\n"
      "{\nGRA:black\n";
  for (int n = 1; n <= 40; ++n) {
    std::string s = std::to_string(n);
    view += s + ":a" + s + ",b" + s + ",c" + s + "\n";
  }
  view += "}\n";
  GalleryGame g;
  g.fixture().game().Script("view", view);
  g.fixture().game().Resource("mg_gra.qlm", "black", Packed(SolidOf(800, 600, {0, 0, 0})));
  Engine& e = g.Start("VIEW_1");
  for (int i = 0; i < c.seen; ++i) e.gallery_pictures().seen.Set(i, true);
  g.Run();
  ASSERT_EQ(e.gallery_viewer().listed_total(), 120);
  EXPECT_EQ(e.gallery_viewer().seen_total(), c.seen);
  for (int k = 0; k < 3; ++k) {
    // The percentage is seen × 100 / 120, rounded down: 33 gives 27.5, so 27, drawn as blank, 2,
    // 7.
    Bgr expected = c.digits[k] < 0 ? Bgr{} : Drawn(Bgr{10 + 20 * c.digits[k], 0, 0});
    // Each digit is 10 wide, starting at PER_POS 600,20, so x + 5, y 25 is the middle of each
    // place.
    EXPECT_EQ(At(e.screen(), 600 + 10 * k + 5, 25), expected) << "place " << k;
  }
}

// 5 gives 4.16, so 4 in the last place; 0 gives a lone 0; 120 fills all three places with 100.
INSTANTIATE_TEST_SUITE_P(Cases, GalleryPercentTest,
                         ::testing::Values(PercentCase{33, {-1, 2, 7}}, PercentCase{5, {-1, -1, 4}},
                                           PercentCase{120, {1, 0, 0}},
                                           PercentCase{0, {-1, -1, 0}}));

TEST(GalleryViewerTest, SetsWrapAndHoverFadesBackToThePage) {
  GalleryGame g;
  Engine& e = g.Start("VIEW_1");
  e.gallery_pictures().seen.Set(3, true);  // entry 2 of the first set
  g.Run();
  GalleryViewer& v = e.gallery_viewer();
  // S(0) reads 2 while VIEW_1, whose SET is 2, is open; after a return from VIEW_2, whose SET is
  // 1, it reads 1.
  EXPECT_EQ(e.banks().S(0), 2);
  // Quick save is disabled while the viewer is open; it is restored on exit.
  EXPECT_FALSE(e.menus().Enabled(MenuControl::kRcQuickSave));
  // PREV on the first set shows the last one, NEXT goes round again.
  g.Click(50, 570);
  EXPECT_EQ(v.current_set(), 1);
  g.Click(740, 570);
  EXPECT_EQ(v.current_set(), 0);
  // Hover: the entry comes from the lit picture, and fades back over 16 frames once left.
  e.OnMouseMove(350, 140);
  EXPECT_EQ(v.hovered(), 2);
  EXPECT_EQ(At(e.screen(), 350, 140), kLit);
  e.OnMouseMove(10, 10);
  // 8 of the 16 frames: a mix of the page and lit colours, with both blue and green above zero.
  g.Run(8);
  Bgr mid = At(e.screen(), 350, 140);
  EXPECT_GT(mid.b, 0);
  EXPECT_GT(mid.g, 0);
  // 18 frames in all, past the end of the fade.
  g.Run(10);
  EXPECT_EQ(At(e.screen(), 350, 140), kPage);
}

struct PanCase {
  const char* what;
  int w, h;
  Rect far_end;  // painted 20, the rest 10
  int probe_x, probe_y;
};

class GalleryPanTest : public ::testing::TestWithParam<PanCase> {};

TEST_P(GalleryPanTest, ALargePictureOpensAtItsFarEndAndPansThereAndBack) {
  const PanCase& c = GetParam();
  GalleryGame g;
  Picture big = SolidOf(c.w, c.h, {10, 10, 10});
  // The far end is painted 20 and the rest of the picture 10.
  big.FillRect(c.far_end, 20, 20, 20);
  g.fixture().game().Resource("mg_gra.qlm", "big", Packed(big));
  g.fixture().game().Script("view", ":V\n{\nTYPE:0\nSET:1\nTHM_SIZE:100,80\n1:100,100\n}\n"
                                    "{\nGRA:page1\n1:big\n}\n");
  Engine& e = g.Start("V");
  e.gallery_pictures().seen.Set(0, true);
  g.Run();
  // The picture opens at its far end: the bottom for tall, the right for wide.
  g.Click(150, 140);
  EXPECT_EQ(g.State()["showing"], "BIG");
  // For tall, screen row 590 shows picture row 990, at an offset of 1000 − 600 = 400.
  EXPECT_EQ(At(e.screen(), c.probe_x, c.probe_y), (Bgr{20, 20, 20}));
  // Each click pans to the other end, and the 120 frames let the pan finish.
  g.Click(150, 140);
  g.Run(120);
  EXPECT_EQ(At(e.screen(), c.probe_x, c.probe_y), (Bgr{10, 10, 10}));
  g.Click(150, 140);
  g.Run(120);
  EXPECT_EQ(At(e.screen(), c.probe_x, c.probe_y), (Bgr{20, 20, 20}));
  // A right press returns to the page.
  g.Click(150, 140, MouseButton::Right);
  EXPECT_EQ(g.State()["showing"], nullptr);
  // The page of view V is page1.
  EXPECT_EQ(At(e.screen(), 10, 10), (Bgr{0, 0, 90}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GalleryPanTest,
    ::testing::Values(PanCase{"tall", 800, 1000, {0, 800, 800, 200}, 10, 590},
                      // Wide and also taller than the screen: it pans sideways.
                      PanCase{"wide", 1600, 700, {1400, 0, 200, 700}, 790, 10}),
    [](const ::testing::TestParamInfo<PanCase>& info) { return info.param.what; });

TEST(GalleryViewerTest, VariantsShownInTurnSkipTheUnseen) {
  GalleryGame g;
  g.fixture().game().Script("view", std::string(kViewButtons) +
                                        ":VIEW_1\n{\nTYPE:0\nPLATE2:half\nSET:1\n"
                                        "THM_SIZE:100,80\n1:100,100\n}\n"
                                        "{\nGRA:page0,page0b\n1:cg1,cg2,cg3\n}\n");
  Engine& e = g.Start("VIEW_1");
  // Flags 0 and 2 are CG1 and CG3; CG2 stays unseen.
  e.gallery_pictures().seen.Set(0, true);
  e.gallery_pictures().seen.Set(2, true);
  g.Run();
  std::vector<std::string> shown;
  for (int i = 0; i < 3; ++i) {
    g.Click(150, 140);
    shown.push_back(g.State()["showing"]);
    // cg1 is blue 1 and cg3 is blue 3, so the screen shows which variant is up.
    EXPECT_EQ(At(e.screen(), 5, 5).b, shown.back() == "CG1" ? 1 : 3);
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"CG1", "CG3", "CG1"}));
}

TEST(GalleryViewerTest, TheMenuItemEndsASceneStartedFromTheGallery) {
  GalleryGame g;
  // !E005=1 unlocks scene entry 1 before the viewer opens.
  Engine& e = g.Start("VIEW_2", "!E005=1\n");
  g.Run();
  g.Click(150, 140);
  // The scene runs until it holds on its first page.
  g.fixture().StepUntilHeld();
  // extra_mode 1 marks a scene played from the gallery.
  ASSERT_EQ(e.extra_mode, 1);
  e.menus().Activate(MenuControl::kSysReplayEnd);
  EXPECT_EQ(e.extra_mode, 0);
  EXPECT_EQ(e.screen_mode, 6);
  EXPECT_EQ(At(e.screen(), 10, 10), kPage);
}

TEST(GalleryViewerTest, ASceneStartedFromTheGalleryReturnsToItsPage) {
  GalleryGame g;
  Engine& e = g.Start("VIEW_2", "!E005=1\n");
  g.Run();
  GalleryViewer& v = e.gallery_viewer();
  ASSERT_EQ(e.screen_mode, 6);
  EXPECT_EQ(v.EntryState(0, 1), kEntryAvailable);
  EXPECT_EQ(v.EntryState(0, 2), kEntryLocked);
  // A locked scene takes no click.
  g.Click(350, 140);
  // Entry 2 is locked, so the click leaves the view open.
  EXPECT_EQ(e.screen_mode, 6);
  g.Click(150, 140);
  EXPECT_EQ(e.screen_mode, 0);
  EXPECT_EQ(e.extra_mode, 1);
  EXPECT_EQ(e.current_script_name(), "K_ONE");
  EXPECT_TRUE(e.menus().Visible(MenuControl::kSysReplayEnd));
  g.fixture().StepUntilHeld();
  EXPECT_EQ(g.fixture().Log().front(), "場面");  // started at its label
  // The click releases the page; vend goes back to the view.
  g.Click(400, 300);
  // The click ends the scene's page, and its *vend returns to VIEW_2.
  g.Run(5);
  EXPECT_EQ(e.extra_mode, 0);
  EXPECT_EQ(e.screen_mode, 6);
  EXPECT_EQ(e.current_script_name(), "main");
  EXPECT_FALSE(e.menus().Visible(MenuControl::kSysReplayEnd));
  EXPECT_EQ(g.State()["view"], "VIEW_2");
  // EXIT: the script goes on after `viewer`.
  g.Click(400, 570);
  // The click at 400,570 fell in the EXIT rectangle.
  g.Run(20);
  EXPECT_EQ(e.screen_mode, 0);
  EXPECT_EQ(g.State(), nullptr);
  EXPECT_EQ(e.banks().S(0), 1);
  EXPECT_TRUE(e.menus().Enabled(MenuControl::kRcLoad));
  std::vector<std::string> log = g.fixture().Log();
  while (!log.empty() && log.back().empty()) log.pop_back();
  // Trailing empty lines are dropped before the log is read, so its last line must be the text
  // after viewer.
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back(), "後");
}

TEST(GalleryViewerTest, ASceneWhoseScriptIsMissingIsNotStarted) {
  GalleryGame g;
  Engine& e = g.Start("VIEW_2", "!E006=1\n");
  g.Run();
  // Flag 6 unlocks entry 2, but its script cannot be loaded, so the click starts nothing.
  g.Click(350, 140);  // k_two is in no archive
  EXPECT_EQ(e.screen_mode, 6);
  EXPECT_EQ(e.extra_mode, 0);
}

TEST(GalleryViewerTest, MusicRoomPlaysStopsAndReplaysTheLastTrack) {
  GalleryGame g;
  Engine& e = g.Start("VIEW_3");
  g.Run();
  GalleryViewer& v = e.gallery_viewer();
  ASSERT_EQ(e.screen_mode, 6);
  // Entry 7 lies past the two placed entries, yet it still reads partly seen.
  EXPECT_EQ(v.EntryState(0, 7), kEntryPartlySeen);  // every entry of a music room
  g.Click(350, 140);
  EXPECT_EQ(v.playing_track(), 2);
  EXPECT_EQ(e.banks().S(3), 2);
  g.Click(50, 570);  // PREV stops
  EXPECT_EQ(v.playing_track(), 0);
  EXPECT_EQ(e.banks().S(3), 0);
  g.Click(740, 570);  // NEXT plays the last track again
  EXPECT_EQ(v.playing_track(), 2);
  // The playing entry flashes: lit and plain in turn every 32 frames.
  e.OnMouseMove(10, 10);
  // The mouse is moved away so hover does not hide the flashing.
  g.Run(20);
  Bgr first = At(e.screen(), 350, 140);
  g.Run(32);
  EXPECT_NE(At(e.screen(), 350, 140), first);
}

TEST(GalleryViewerTest, ASetButtonShowsItsSetWhileActive) {
  GalleryGame g;
  Engine& e = g.Start("VIEW_1");
  g.Run();
  g.Click(30, 60);  // P0, active on the first set only, shows the second
  EXPECT_EQ(e.gallery_viewer().current_set(), 1);
  g.Click(30, 60);
  EXPECT_EQ(e.gallery_viewer().current_set(), 1);
}

TEST(GalleryViewerTest, SceneCaptionFollowsTheHover) {
  GalleryGame g;
  Engine& e = g.Start("VIEW_2", "!E005=1\n");
  g.Run();
  // Counts the pixels in the CAPTION rectangle that differ from the page.
  auto written = [&e] {
    int n = 0;
    for (int y = 400; y < 440; ++y) {
      for (int x = 100; x < 700; ++x) n += At(e.screen(), x, y) != kPage ? 1 : 0;
    }
    return n;
  };
  EXPECT_EQ(written(), 0);
  e.OnMouseMove(150, 140);
  EXPECT_GT(written(), 0);
  e.OnMouseMove(10, 10);
  EXPECT_EQ(written(), 0);
}

TEST(GalleryViewerTest, ALitMusicEntryPlaysItsTrack) {
  GalleryGame g;
  Engine& e = g.Start("VIEW_4");
  g.Run();
  GalleryViewer& v = e.gallery_viewer();
  // MUSIC:3 of VIEW_4 lands in S(3) as soon as the view opens.
  EXPECT_EQ(e.banks().S(3), 3);  // the view's own music
  EXPECT_EQ(v.EntryState(0, 1), kEntryNone);
  EXPECT_EQ(v.EntryState(0, 2), kEntryPartlySeen);
  g.Click(150, 140);  // not listed: no entry
  EXPECT_EQ(v.playing_track(), 0);
  g.Click(350, 140);
  EXPECT_EQ(v.playing_track(), 2);
  EXPECT_EQ(e.banks().S(3), 2);
  EXPECT_EQ(At(e.screen(), 350, 140), kLit);
}

TEST(GalleryViewerTest, AViewButtonOpensItsView) {
  GalleryGame g;
  Engine& e = g.Start("VIEW_1");
  g.Run();
  g.Click(750, 20);  // M2: VIEW_2
  EXPECT_EQ(g.State()["view"], "VIEW_2");
  EXPECT_EQ(e.gallery_viewer().view().type, kViewScenes);
  // Inside VIEW_2 its own button is no button.
  g.Click(750, 20);
  EXPECT_EQ(g.State()["view"], "VIEW_2");
  // Nothing is hovered where VIEW_2 has no button of its own.
  EXPECT_EQ(e.gallery_viewer().hovered(), kItemNone);
}

}  // namespace
}  // namespace quill::test
