// The demo's recollection screen, headless: a copy of the demo whose "main" stands for a player who
// has finished it once (the E flag, the first two chapters' scripts loaded) opens the extras, whose
// recollection screen shows the scenes seen; two of them dragged into a record slot play one after
// the other through `vend` and come back to the screen, which closes back to the extras.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "common/png_io.h"
#include "graphics/picture_loader.h"
#include "tests/support/demo_copy.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_files.h"

namespace quill {
namespace {

using test::ReadJson;
namespace fs = std::filesystem;

TEST(DemoRecollection, ScenesSeenReplayAsAPlayListAndComeBack) {
  test::TempDir dir;
  // Loading a scene's script unlocks it: the two chapters stand in as scripts that return at once.
  fs::path game = test::DemoCopy(
      dir.path(), {{"main", ":start\n!E100=1\n*call day1\n*call choices\n*chain STITLE\n"},
                   {"day1", ":start\n*end\n"},
                   {"choices", ":start\n*end\n"}});
  ASSERT_FALSE(HasFailure());
  std::ostringstream s;
  int t = 2000;
  auto at = [&](int dt, const std::string& event) {
    t += dt;
    s << t << " " << event << "\n";
  };
  at(0, "click 400 235");     // おまけ, the title's third plate
  at(1500, "click 400 210");  // 回想モード, the extras' fourth plate of five
  at(1500, "state s/open.json");
  at(0, "shot s/open.png");
  // 朝の部屋 (cell 3) onto the list's first row, どこへ行こう (cell 9) below it.
  at(100, "down 40 175");
  at(50, "move 565 157");
  at(50, "up 565 157");
  at(400, "down 40 205");
  at(50, "move 565 171");
  at(50, "up 565 171");
  at(400, "state s/slot.json");
  at(0, "click 740 550");  // play the slot
  at(300, "state s/first.json");
  for (int i = 0; i < 8; ++i) {
    at(1500, "click 400 300");
    at(600, "state s/page" + std::to_string(i) + ".json");
  }
  at(0, "shot s/back.png");
  at(100, "click 750 10");  // close the screen
  at(2000, "state s/closed.json");
  at(100, "quit");
  std::ofstream(dir / "run.txt") << s.str();
  setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
  test::ProgramResult r = test::RunProgram("quill", {"--game", game.string(), "--headless",
                                                     "--scenario", (dir / "run.txt").string()});
  ASSERT_EQ(r.exit_code, 0) << r.err;

  nlohmann::json open = ReadJson(dir / "s/open.json");
  ASSERT_EQ(open["screen_mode"], 8)
      << "the recollection screen did not open; script " << open["script"];
  nlohmann::json rec = open["recollection"];
  EXPECT_EQ(rec["tab"], 0);
  EXPECT_EQ(rec["slot_name"], "Record Slot 1");
  // The first section: the chapter's header, 朝の部屋; the interlude's header, どこへ行こう.
  EXPECT_EQ(rec["cells"][3], 2);
  EXPECT_EQ(rec["cells"][9], 4);
  EXPECT_EQ(ReadJson(dir / "s/slot.json")["recollection"]["slot_entries"], nlohmann::json({2, 4}));

  nlohmann::json first = ReadJson(dir / "s/first.json");
  EXPECT_EQ(first["script"], "k_DAY1");
  EXPECT_EQ(first["extra_mode"], 2);
  EXPECT_EQ(first["screen_mode"], 0);
  EXPECT_EQ(first["recollection"]["queue"], nlohmann::json({2, 4}));
  EXPECT_TRUE(first["menus"]["system_scene_skip"]["visible"]);

  std::vector<std::string> scripts;
  nlohmann::json last;
  for (int i = 0; i < 8; ++i) {
    last = ReadJson(dir / ("s/page" + std::to_string(i) + ".json"));
    std::string script = last["script"];
    if (scripts.empty() || scripts.back() != script) scripts.push_back(script);
  }
  EXPECT_EQ(scripts, (std::vector<std::string>{"k_DAY1", "k_CHOICES", "extras"}));
  EXPECT_EQ(last["screen_mode"], 8);
  EXPECT_EQ(last["extra_mode"], 0);
  EXPECT_FALSE(last["menus"]["system_replay_end"]["visible"]);
  EXPECT_TRUE(last["menus"]["popup_save"]["enabled"]);

  // Back on the screen as it was: the first tab lit from ss_kaiso2, the slot listed.
  std::optional<Picture> shown = ReadPng(dir / "s/open.png");
  std::optional<Picture> back = ReadPng(dir / "s/back.png");
  ASSERT_TRUE(shown && back);
  PictureLoader pictures;
  ASSERT_TRUE(pictures.OpenArchive(PictureArchiveRole::kPictures1, game / "mg_gra.qlm"));
  Picture lit;
  ASSERT_TRUE(pictures.LoadPicture("ss_kaiso2", lit));
  for (const Picture* p : {&*shown, &*back}) {
    EXPECT_EQ(std::vector<uint8_t>(p->Pixel(30, 25), p->Pixel(30, 25) + 3),
              std::vector<uint8_t>(lit.Pixel(30, 25), lit.Pixel(30, 25) + 3));
  }
  for (int y = 150; y < 575; y += 7) {
    for (int x = 20; x < 515; x += 5) {
      ASSERT_EQ(std::vector<uint8_t>(shown->Pixel(x, y), shown->Pixel(x, y) + 3),
                std::vector<uint8_t>(back->Pixel(x, y), back->Pixel(x, y) + 3))
          << "the grid differs at " << x << "," << y;
    }
  }

  nlohmann::json closed = ReadJson(dir / "s/closed.json");
  EXPECT_EQ(closed["screen_mode"], 0);
  EXPECT_TRUE(closed["recollection"].is_null());
  EXPECT_EQ(closed["script"], "extras");
}

}  // namespace
}  // namespace quill
