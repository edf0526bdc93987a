// A game killed (SIGKILL) while it writes a save leaves the slot file whole: the previous save or
// the new one, never half of either.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "common/file_util.h"
#include "persist/slot_file.h"
#include "tests/support/fixture_game.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_files.h"

namespace quill {
namespace {

namespace fs = std::filesystem;

// Starts quill headless on the scenario; stdout and stderr go to /dev/null.
pid_t StartQuill(const fs::path& game, const fs::path& scenario, const fs::path& saves) {
  std::string program = (test::BinaryDir() / "quill").string();
  std::vector<std::string> args = {program,      "--game",     game.string(), "--headless",
                                   "--scenario", scenario.string(), "--save-dir", saves.string()};
  pid_t pid = fork();
  if (pid == 0) {
    freopen("/dev/null", "w", stdout);
    freopen("/dev/null", "w", stderr);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  return pid;
}

bool WholeSlotFile(const fs::path& path) {
  std::optional<std::vector<uint8_t>> bytes = ReadFile(path);
  if (!bytes) return false;
  SlotImage image;
  return DecodeSlotFile(*bytes, &image, nullptr);
}

bool WriteLeftBehind(const fs::path& saves) {
  for (const fs::directory_entry& entry : fs::directory_iterator(saves)) {
    if (entry.path().filename().string().starts_with("save99.dat.tmp")) return true;
  }
  return false;
}

TEST(SaveCrash, AKillDuringASaveLeavesTheSlotFileWhole) {
  test::TempDir dir;
  test::FixtureGame game(dir / "game");
  game.Script("_config", "MAKER_REG:QuillTests\nGAME_ID:Crash\n");
  game.Script("main", "!S000=0\none\n\\\n");
  game.Write();
  const fs::path saves = dir / "saves";
  setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);

  // One quick save to start from.
  test::WriteText(dir / "once.txt", "500 char q\n1000 quit\n");
  pid_t first = StartQuill(game.folder(), dir / "once.txt", saves);
  int status = 0;
  waitpid(first, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  const fs::path slot = saves / "save99.dat";
  ASSERT_TRUE(WholeSlotFile(slot));

  // Then saves one after another, killed at moments that move through the run until one kill
  // lands inside a write (its temporary file is left behind).
  std::string many;
  for (int t = 1000; t < 400000; t += 600) many += std::to_string(t) + " char q\n";
  test::WriteText(dir / "many.txt", many);
  int inside_a_write = 0;
  for (int attempt = 0; attempt < 40 && inside_a_write < 3; ++attempt) {
    pid_t pid = StartQuill(game.folder(), dir / "many.txt", saves);
    std::this_thread::sleep_for(std::chrono::milliseconds(150 + 37 * attempt));
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the run ended before it was killed";
    if (WriteLeftBehind(saves)) ++inside_a_write;
    ASSERT_TRUE(WholeSlotFile(slot)) << "attempt " << attempt;
    for (const fs::directory_entry& entry : fs::directory_iterator(saves)) {
      if (entry.path().filename().string().find(".tmp") != std::string::npos) {
        fs::remove(entry.path());
      }
    }
  }
  EXPECT_GT(inside_a_write, 0) << "no kill landed inside a write";
}

}  // namespace
}  // namespace quill
