// The `seltree` script reader.
#include "persist/tree_script.h"

#include <string_view>

#include "common/text_util.h"

namespace quill {
namespace {

// A decimal number and nothing else (blanks before it and a sign allowed).
bool IsDecimal(std::string_view field) {
  size_t i = field.find_first_not_of(' ');
  if (i == std::string_view::npos) return false;
  if (field[i] == '-' || field[i] == '+') ++i;
  if (i >= field.size()) return false;
  for (; i < field.size(); ++i) {
    if (field[i] < '0' || field[i] > '9') return false;
  }
  return true;
}

TreeEntry ReadEntry(std::string_view line) {
  TreeEntry entry;
  while (entry.level < kTreeMaxLevel && !line.empty() && line[0] == ' ') {
    ++entry.level;
    line.remove_prefix(1);
  }
  size_t comma = line.find(',');
  entry.title = std::string(line.substr(0, comma));
  if (comma == std::string_view::npos) return entry;
  line.remove_prefix(comma + 1);
  comma = line.find(',');
  std::string_view flag = line.substr(0, comma);
  // A number too long for the bank reads as one outside it: hidden.
  if (IsDecimal(flag)) entry.flag = flag.size() > 9 ? kTreeNoFlag : ParseInt(flag);
  if (comma != std::string_view::npos) entry.target = std::string(line.substr(comma + 1));
  return entry;
}

}  // namespace

TreeTable ReadTreeTable(std::span<const uint8_t> script) {
  TreeTable table;
  int tree = 0;
  size_t pos = 0;
  while (pos < script.size() && tree < kTreeCount) {
    size_t end = pos;
    while (end < script.size() && script[end] != 0) ++end;
    std::string_view line(reinterpret_cast<const char*>(script.data()) + pos, end - pos);
    pos = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (EqualsIgnoreCase(line, "ALLEND")) break;
    if (EqualsIgnoreCase(line, "END")) {
      ++tree;
      continue;
    }
    // Empty lines, and lines of blanks alone, hold no entry.
    if (line.find_first_not_of(' ') == std::string_view::npos) continue;
    std::vector<TreeEntry>& entries = table.trees[tree];
    entries.push_back(ReadEntry(line));
    if (entries.size() == static_cast<size_t>(kTreeEntries)) ++tree;
  }
  return table;
}

}  // namespace quill
