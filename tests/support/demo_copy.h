#pragma once
// A copy of the built demo game whose scripts the test rewrites in part (a "main" that stands for
// a player who has come this far, chapters that return at once …), packed as qlmtool packs them.
#include <filesystem>
#include <map>
#include <string>

namespace quill::test {

// Copies the demo into `folder`/game with the given scripts (name → UTF-8 text) in place of the
// demo's own, and returns the game folder; fails the current test when packing fails.
std::filesystem::path DemoCopy(const std::filesystem::path& folder,
                               const std::map<std::string, std::string>& scripts);

}  // namespace quill::test
