/*
 * Builds a test game from the built demo: the game folder is copied whole, the demo's script
 * sources are copied beside it, the given scripts replace or join them, and qlmtool packs that
 * folder into mg_data.qlm.
 */
#include "tests/support/demo_copy.h"

#include <gtest/gtest.h>

#include "tests/support/run_program.h"
#include "tests/support/test_files.h"

namespace quill::test {

namespace fs = std::filesystem;

fs::path DemoCopy(const fs::path& folder, const std::map<std::string, std::string>& scripts) {
  const fs::path game = folder / "game", script_dir = folder / "scripts";
  fs::copy(BinaryDir() / "demo", game, fs::copy_options::recursive);
  fs::copy(SourceDir() / "demo" / "scripts", script_dir);
  for (const auto& [name, text] : scripts) WriteText(script_dir / (name + ".txt"), text);
  ProgramResult packed =
      RunProgram("qlmtool", {"pack-scripts", (game / "mg_data.qlm").string(), script_dir.string()});
  EXPECT_EQ(packed.exit_code, 0) << packed.err;
  return game;
}

}  // namespace quill::test
