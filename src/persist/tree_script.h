#pragma once
// The `seltree` script: up to seven trees of entries, one entry a line. Leading blanks give the
// level (at most 9); the rest is "title,flag,target" (target "script[:label]", empty for a
// group). A line "END" (any case) ends a tree, "ALLEND" the whole description; a tree of 500
// entries ends by itself.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace quill {

constexpr int kTreeCount = 7;
constexpr int kTreeEntries = 500;
constexpr int kTreeMaxLevel = 9;
// The flag of an entry whose flag field is not a number: no T flag, so it is never shown.
constexpr int kTreeNoFlag = -1;

struct TreeEntry {
  std::string title;   // Shift-JIS
  std::string target;  // "script[:label]"; empty for a group
  int flag = kTreeNoFlag;
  int level = 0;
};

struct TreeTable {
  std::array<std::vector<TreeEntry>, kTreeCount> trees;
};

TreeTable ReadTreeTable(std::span<const uint8_t> script);

}  // namespace quill
