// The demo's saves across two runs: a game saved in the first chapter is listed and loaded from
// the title's つづきから in the next run, and goes on where it was saved.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_files.h"

namespace quill {
namespace {

namespace fs = std::filesystem;

test::ProgramResult Play(const test::TempDir& dir, const std::string& name,
                         const std::string& scenario) {
  test::WriteText(dir / name, scenario);
  return test::RunProgram("quill", {"--game", (test::BinaryDir() / "demo").string(), "--headless",
                                    "--scenario", (dir / name).string(), "--save-dir",
                                    (dir / "saves").string()});
}

TEST(DemoSaves, ASaveFromOneRunLoadsFromTheTitleOfTheNext) {
  test::TempDir dir;
  setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
  // After the opening movie: はじめから, the names as they stand, three pages, then a save to slot
  // 4 with a comment.
  test::ProgramResult first = Play(dir, "first.txt",
                                   "3200 click 400 125\n"
                                   "4200 dialog ok\n"
                                   "5200 click 400 300\n"
                                   "7200 click 400 300\n"
                                   "9200 click 400 300\n"
                                   "11200 state saved.json\n"
                                   "11300 char s\n"
                                   "11400 dialog save 4 朝の部屋\n"
                                   "11700 quit\n");
  ASSERT_EQ(first.exit_code, 0) << first.err;
  ASSERT_TRUE(fs::exists(dir / "saves" / "save04.dat"));
  ASSERT_TRUE(fs::exists(dir / "saves" / "save0.dat"));

  // つづきから opens the load dialog, which lists the save with its comment.
  test::ProgramResult second = Play(dir, "second.txt",
                                    "3200 click 400 180\n"
                                    "4100 state list.json\n"
                                    "4200 dialog load 4\n"
                                    "5200 state loaded.json\n"
                                    "5700 quit\n");
  ASSERT_EQ(second.exit_code, 0) << second.err;
  nlohmann::json list = test::ReadJson(dir / "list.json")["dialog"];
  EXPECT_EQ(list["mode"], 0);
  EXPECT_EQ(list["rows"][3]["comment"], "朝の部屋");
  EXPECT_EQ(list["rows"][3]["detail"], " 第一話　青い空");
  nlohmann::json saved = test::ReadJson(dir / "saved.json");
  nlohmann::json loaded = test::ReadJson(dir / "loaded.json");
  EXPECT_EQ(loaded["dialog"], nullptr);
  for (const char* key : {"script", "read_position", "text_log", "page_grid", "V", "background",
                          "sprites", "name_slots", "call_stack"}) {
    EXPECT_EQ(loaded[key], saved[key]) << key;
  }
}

}  // namespace
}  // namespace quill
