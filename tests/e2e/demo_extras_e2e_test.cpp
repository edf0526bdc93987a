// The demo's extras, headless: a copy of the demo whose "main" stands for a player who has
// finished it once (the E flag, the chapters met, three backgrounds seen) goes through the title's
// おまけ to the gallery, the music room and the tree of choices.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "tests/support/demo_copy.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_files.h"

namespace quill {
namespace {

namespace fs = std::filesystem;

TEST(DemoExtras, GalleryMusicRoomAndSelectionTree) {
  test::TempDir dir;
  fs::path game = test::DemoCopy(
      dir.path(), {{"main",
                    ":start\n!E100=1;T0001=1;T0002=1;T0003=1;T0004=1;T0005=1\n"
                    "*bg A01,0\n*bg A02,0\n*bg A04,0\n*chain STITLE\n"}});
  ASSERT_FALSE(HasFailure());
  // The title offers はじめから, つづきから and おまけ; the extras list five plates.
  test::WriteText(dir / "run.txt",
                  "4000 click 400 235\n"
                  "5600 click 400 42\n7000 state s/gallery.json\n7100 click 580 200\n"
                  "7500 state s/full.json\n7600 rclick 580 200\n8000 click 400 550\n"
                  "10000 click 400 98\n11500 click 400 190\n12000 state s/music.json\n"
                  "12500 click 560 505\n"
                  "15000 click 400 154\n16500 move 300 160\n16600 state s/tree.json\n"
                  "16700 move 600 170\n16800 click 600 170\n19000 state s/called.json\n"
                  "19100 quit\n");
  test::ProgramResult r = test::RunProgram(
      "quill", {"--game", game.string(), "--headless", "--scenario", (dir / "run.txt").string()});
  ASSERT_EQ(r.exit_code, 0) << r.err;

  nlohmann::json gallery = test::ReadJson(dir / "s/gallery.json");
  ASSERT_TRUE(gallery["gallery"].is_object()) << gallery["script"];
  EXPECT_EQ(gallery["gallery"]["view"], "VIEW_1");
  EXPECT_EQ(gallery["gallery"]["seen"], 3);
  EXPECT_EQ(gallery["gallery"]["listed"], 4);
  EXPECT_EQ(gallery["gallery"]["states"][3], 1);  // A03, not seen yet, under its plate
  EXPECT_EQ(test::ReadJson(dir / "s/full.json")["gallery"]["showing"], "A02");

  nlohmann::json music = test::ReadJson(dir / "s/music.json");
  ASSERT_TRUE(music["gallery"].is_object()) << music["script"];
  EXPECT_EQ(music["gallery"]["view"], "VIEW_3");
  EXPECT_EQ(music["gallery"]["track"], 1);

  nlohmann::json tree = test::ReadJson(dir / "s/tree.json")["selection_tree"];
  ASSERT_TRUE(tree.is_object());
  EXPECT_EQ(tree["left"], nlohmann::json({"ふりかえり", "第一話　青い空", "幕間　えらぶ",
                                          "第二話　夕暮れの道", "おまけ　画面転換"}));
  EXPECT_EQ(tree["right"], nlohmann::json({"どこに行こうか", "寄り道するか"}));

  // The first branch of the interlude, called from the tree: its first choice is up.
  nlohmann::json called = test::ReadJson(dir / "s/called.json");
  EXPECT_EQ(called["script"], "choices");
  EXPECT_EQ(called["call_depth"], 1);
  EXPECT_EQ(called["choice_mode"], 1);
}

}  // namespace
}  // namespace quill
