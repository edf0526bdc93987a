// The selection tree on the real engine (headless): visible rows, the child column and its
// offset, hover, the call of a target and the game going on after `seltree`, and the limits
// that refuse the command.
#include "persist/selection_tree.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/engine/script_fixture.h"
#include "tests/support/test_pictures.h"

namespace quill::test {
namespace {

// A stacked picture: the colour above, an opaque mask below.
Picture Stacked(int w, int h, uint8_t b, uint8_t g, uint8_t r) {
  Picture p(w, 2 * h);
  p.FillRect({0, 0, w, h}, b, g, r);
  p.FillRect({0, h, w, h}, 255, 255, 255);
  return p;
}

constexpr const char* kTrees =
    "Root,0,\n"
    "Spring,10,\n"
    " Morning,11,day1\n"
    " Noon,12,day1:noon\n"
    " Night,13,\n"
    "  Deep,14,deep\n"
    "Summer,20,day2\n"
    "Autumn,abc,day3\n"
    "Winter,30,\n"
    " Snow,31,nowhere\n"
    "END\n"
    "Long root,0,\n"
    "r1,1,a\nr2,1,a\nr3,1,a\nr4,1,a\nr5,1,a\nr6,1,a\nr7,1,a\nr8,1,a\nr9,1,a\n"
    "Group,1,\n c1,1,a\n c2,1,a\n c3,1,a\n"
    "r11,1,a\nr12,1,a\nr13,1,a\n"
    "end\n";

class TreeGame {
 public:
  explicit TreeGame(bool with_script = true) {
    FixtureGame& g = f_.game();
    if (with_script) g.Script("seltree", kTrees);
    g.Script("day1", "朝\n\\\n*end\n:noon\n昼\n\\\n*end\n");
    g.Resource("mg_gra.qlm", "treelv0", Packed(Stacked(700, 580, 30, 30, 30)))
        .Resource("mg_gra.qlm", "tree1a", Packed(Stacked(280, 36, 100, 0, 0)))
        .Resource("mg_gra.qlm", "tree1b", Packed(Stacked(280, 36, 0, 100, 0)))
        .Resource("mg_gra.qlm", "tree2a", Packed(Stacked(280, 36, 0, 0, 100)))
        .Resource("mg_gra.qlm", "tree2b", Packed(Stacked(280, 36, 100, 100, 0)));
  }
  ScriptFixture& fixture() { return f_; }

  Engine& Start(const std::string& before, int tree = 0) {
    Engine& e = f_.StartMain(before + "*seltree " + std::to_string(tree) + "\n後\n\\\n");
    for (int t : {1, 10, 11, 12, 13, 20, 30, 31}) e.banks().T.Set(t, true);
    f_.Frames(3);
    return e;
  }
  void Move(int x, int y) { f_.engine().OnMouseMove(x, y); }
  void Click(int x, int y, MouseButton button = MouseButton::Left) {
    Engine& e = f_.engine();
    e.OnMouseMove(x, y);
    e.OnMouseDown(button, x, y);
    e.OnMouseUp(button, x, y);
  }
  nlohmann::ordered_json State() { return f_.engine().selection_tree().StateJson(); }
  // Frames until the script holds at a page wait, then the log's last text.
  std::string RunToText() {
    for (int i = 0; i < 100 && f_.engine().wait_kind == 0; ++i) f_.Frame();
    std::vector<std::string> log = f_.Log();
    while (!log.empty() && log.back().empty()) log.pop_back();
    return log.empty() ? "" : log.back();
  }

 private:
  ScriptFixture f_;
};

TEST(SelectionTreeTest, VisibleRowsAndTheChildColumn) {
  TreeGame g;
  Engine& e = g.Start("");
  ASSERT_EQ(e.choice_mode, kChoiceTree);
  EXPECT_EQ(g.State()["left"], nlohmann::json({"Root", "Spring", "Summer", "Winter"}));
  EXPECT_EQ(g.State()["right"], nlohmann::json::array());
  // The root plate and its title colour are drawn over the background.
  EXPECT_EQ(At(e.screen(), 200, 80), (Bgr{99, 0, 0}));
  EXPECT_EQ(At(e.screen(), 200, 72 + 41 + 8), (Bgr{0, 0, 99}));

  // A group: its children at the next level, the deeper entry passed over.
  g.Move(300, 130);
  EXPECT_EQ(g.State()["right"], nlohmann::json({"Morning", "Noon", "Night"}));
  EXPECT_EQ(g.State()["child_offset"], 41);
  EXPECT_EQ(g.State()["target"], "");
  EXPECT_EQ(At(e.screen(), 200, 72 + 41 + 8), (Bgr{99, 99, 0}));  // the row is lit
  EXPECT_EQ(At(e.screen(), 460, 72 + 41 + 8), (Bgr{99, 0, 0}));   // the first child's plate
  // The root without a target lists the visible top-level entries.
  g.Move(300, 90);
  EXPECT_EQ(g.State()["right"], nlohmann::json({"Spring", "Summer", "Winter"}));
  EXPECT_EQ(g.State()["child_offset"], 0);
  // A row with a target keeps the root's child list, which the right column still offers; a
  // child that is a group is lit but has no target.
  g.Move(300, 72 + 3 * 41 + 20);
  EXPECT_EQ(g.State()["target"], "");  // Winter, a group: its own children now
  g.Move(300, 72 + 2 * 41 + 20);
  EXPECT_EQ(g.State()["target"], "day2");
  EXPECT_EQ(g.State()["right"], nlohmann::json({"Snow"}));
  g.Move(600, 72 + 3 * 41 + 20);
  EXPECT_EQ(g.State()["target"], "nowhere");
  g.Move(600, 72 + 5 * 41);
  EXPECT_EQ(g.State()["target"], "");
}

TEST(SelectionTreeTest, ChildrenMoveUpToEndByTheTwelfthRow) {
  TreeGame g;
  Engine& e = g.Start("", 1);
  ASSERT_EQ(e.choice_mode, kChoiceTree);
  nlohmann::json left = g.State()["left"];
  // Twelve rows fit a column: the root, r1-r9, Group and r11; r12 and r13 are not drawn.
  ASSERT_EQ(left.size(), 12u);
  EXPECT_EQ(left[10], "Group");
  g.Move(300, 113 + 41 * 9 + 5);  // row 10
  EXPECT_EQ(g.State()["right"], nlohmann::json({"c1", "c2", "c3"}));
  EXPECT_EQ(g.State()["child_offset"], 369);
}

TEST(SelectionTreeTest, AClickCallsTheTargetAndTheGameGoesOnAfterSeltree) {
  struct Case {
    int x, y;
    const char* text;
  };
  // Noon is a script and a label; Morning the script from its start.
  for (Case c : {Case{600, 170, "昼"}, Case{600, 130, "朝"}}) {
    TreeGame g;
    Engine& e = g.Start("");
    g.Move(300, 130);  // Spring
    g.Click(c.x, c.y);
    EXPECT_EQ(e.choice_mode, 0);
    EXPECT_EQ(e.call_stack().depth(), 1);
    EXPECT_EQ(e.current_script_name(), "day1");
    EXPECT_EQ(g.RunToText(), c.text);
    e.OnMouseDown(MouseButton::Left, 400, 300);
    EXPECT_EQ(g.RunToText(), "後");
    EXPECT_EQ(e.current_script_name(), "main");
    EXPECT_EQ(e.call_stack().depth(), 0);
  }
}

TEST(SelectionTreeTest, PointerOffTheColumnsKeepsOrDropsTheTarget) {
  TreeGame g;
  Engine& e = g.Start("");
  g.Move(300, 130);
  g.Move(600, 130);  // Morning
  ASSERT_EQ(g.State()["target"], "day1");
  // Right of the columns: the target goes, the highlight stays, a click does nothing.
  Picture lit = e.screen();
  g.Click(750, 130);
  EXPECT_EQ(e.choice_mode, kChoiceTree);
  EXPECT_EQ(g.State()["target"], "");
  EXPECT_EQ(e.screen(), lit);
  // Left of x = 227: the highlight goes, the target stays and a click still calls it.
  g.Move(600, 130);
  g.fixture().Frames(6);  // the click debounce
  g.Click(100, 130);
  EXPECT_EQ(e.choice_mode, 0);
  EXPECT_EQ(e.current_script_name(), "day1");
}

TEST(SelectionTreeTest, AGroupCannotBeChosenAndAMissingScriptClosesTheTree) {
  TreeGame g;
  Engine& e = g.Start("");
  g.Move(300, 130);
  g.Click(300, 130);  // Spring is a group
  EXPECT_EQ(e.choice_mode, kChoiceTree);
  g.Move(300, 72 + 3 * 41 + 20);  // Winter
  g.fixture().Frames(6);
  g.Click(600, 72 + 3 * 41 + 20);  // Snow: its script is in no archive
  EXPECT_EQ(e.choice_mode, 0);
  EXPECT_EQ(e.call_stack().depth(), 0);
  EXPECT_EQ(g.RunToText(), "後");
}

TEST(SelectionTreeTest, AllTopLevelFlagsClearShowTheRootAlone) {
  TreeGame g;
  Engine& e = g.fixture().StartMain("*seltree 0\n後\n\\\n");
  g.fixture().Frames(3);
  ASSERT_EQ(e.choice_mode, kChoiceTree);
  EXPECT_EQ(g.State()["left"], nlohmann::json({"Root"}));
}

struct RefusedCase {
  const char* what;
  bool with_script;
  std::string before;
  int tree;
};

class SelectionTreeRefusedTest : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(SelectionTreeRefusedTest, TheCommandDoesNothing) {
  const RefusedCase& c = GetParam();
  TreeGame g(c.with_script);
  Engine& e = g.Start(c.before, c.tree);
  EXPECT_EQ(e.choice_mode, 0);
  EXPECT_EQ(g.State(), nullptr);
  EXPECT_EQ(g.RunToText(), "後");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SelectionTreeRefusedTest,
    ::testing::Values(RefusedCase{"tree_seven", true, "", 7},
                      RefusedCase{"tree_negative", true, "", -1},
                      RefusedCase{"background_six", true, "!V022=6\n", 0},
                      RefusedCase{"background_negative", true, "!V022=-1\n", 0},
                      RefusedCase{"no_seltree_script", false, "", 0}),
    [](const ::testing::TestParamInfo<RefusedCase>& info) { return info.param.what; });

}  // namespace
}  // namespace quill::test
