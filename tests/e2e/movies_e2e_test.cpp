// The demo's films and credits played headless, twice: its opening movie, its video file, its staff
// roll and its scroll roll, each seen in the state dumps and the shots, and the two runs alike to
// the pixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "common/png_io.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_files.h"
#include "tests/support/test_pictures.h"
#include "tools/script_pack.h"

namespace quill {
namespace {

namespace fs = std::filesystem;

struct Moment {
  int time;
  const char* what;
};
// The opening ends at about 2.2 s, the video at 4.4 s (the click at 5 s goes on), the staff roll
// at about 20 s, the scroll roll at about 31 s.
constexpr Moment kMoments[] = {{1000, "opening"}, {3200, "video"}, {9000, "staff roll"},
                               {25000, "scroll roll"}};

// One run of the demo's archives with a patch "main" that plays the four in turn.
fs::path PlayDemoFilms(const fs::path& root) {
  fs::path game = root / "game";
  fs::create_directories(game / "movie");
  for (const char* file : {"mg_data.qlm", "mg_gra.qlm", "mg_gjp.qlm", "mg_anim.qlm", "mg_bgm.qlm",
                           "movie/sunrise.mp4"}) {
    fs::copy_file(test::BinaryDir() / "demo" / file, game / file);
  }
  std::string error;
  std::optional<ArchiveMember> main = MakeScriptMember(
      "main", ":start\n*animq OPENING,0,0,0\n*movie movie\\sunrise.mp4\n\\\n*roll staffroll\n*sroll\n",
      &error);
  EXPECT_TRUE(main) << error;
  EXPECT_TRUE(WriteScriptArchive(game / "mg_data2.qlm", {*main}, &error)) << error;
  std::ofstream scenario(root / "run.txt");
  for (const Moment& m : kMoments) {
    scenario << m.time << " shot s/" << m.time << ".png\n" << m.time << " state s/" << m.time << ".json\n";
  }
  scenario << "5000 click 400 300\n33000 quit\n";
  scenario.close();
  fs::create_directories(root / "s");
  test::ProgramResult r = test::RunProgram(
      "quill", {"--game", game.string(), "--headless", "--scenario", (root / "run.txt").string()});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  return root / "s";
}

TEST(MoviesScene, TheDemosFilmsAndCreditsPlayFrameExactOnVirtualTime) {
  test::TempDir first, second;
  const fs::path a = PlayDemoFilms(first.path()), b = PlayDemoFilms(second.path());
  for (const Moment& m : kMoments) {
    const std::string stem = std::to_string(m.time);
    std::optional<Picture> shot_a = ReadPng(a / (stem + ".png")), shot_b = ReadPng(b / (stem + ".png"));
    ASSERT_TRUE(shot_a && shot_b) << m.what;
    EXPECT_EQ(*shot_a, *shot_b) << m.what;
    // Something is on the screen, not a single-coloured picture.
    const std::vector<uint8_t>& bytes = shot_a->bytes();
    EXPECT_NE(std::count(bytes.begin(), bytes.end(), bytes[0]), static_cast<long>(bytes.size()))
        << m.what;
  }
  nlohmann::json opening = test::ReadJson(a / "1000.json");
  EXPECT_EQ(opening["movie"]["name"], "OPENING");
  EXPECT_EQ(opening["movie"]["enlarged"], true);
  EXPECT_EQ(opening["movie"]["frame"], 30);  // 1000 ms at 33.333 ms a frame, after 20 ms of start
  nlohmann::json video = test::ReadJson(a / "3200.json");
  EXPECT_EQ(video["movie"]["file"], "movie\\sunrise.mp4");
  EXPECT_TRUE(video["busy"]);
  nlohmann::json staff = test::ReadJson(a / "9000.json");
  EXPECT_EQ(staff["roll"]["kind"], "staff");
  EXPECT_EQ(staff["screen_mode"], 3);
  EXPECT_TRUE(staff["movie"].is_null());
  nlohmann::json scroll = test::ReadJson(a / "25000.json");
  EXPECT_EQ(scroll["roll"]["kind"], "scroll");
  EXPECT_EQ(scroll["screen_mode"], 5);
}

}  // namespace
}  // namespace quill
