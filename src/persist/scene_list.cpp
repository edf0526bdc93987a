/*
 * Parses a NUL-separated recollection script into tab rows and a flat list of entries, then
 * answers lookups on that list. ReadSceneList upper-cases each line and fills the tab rows until
 * the first line starting with ":". It turns that line and every later one into an entry with
 * EntryOf, and always appends a ":END" label. FindKey maps a script name to an entry index, which
 * UnlockScene uses directly as the flag number.
 */
#include "persist/scene_list.h"

#include "common/text_util.h"

namespace quill {
namespace {

constexpr std::string_view kSettingLine = ":SETTING";
constexpr std::string_view kEndLine = ":END";

// Splits at every comma with no trimming: "A,B" gives ["A","B"], "A," gives ["A",""], and a line
// without a comma gives one field.
std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> fields;
  size_t start = 0;
  while (true) {
    size_t comma = line.find(',', start);
    fields.push_back(line.substr(start, comma == std::string_view::npos ? comma : comma - start));
    if (comma == std::string_view::npos) return fields;
    start = comma + 1;
  }
}

SceneEntry EntryOf(const std::string& line) {
  SceneEntry e;
  // Empty lines are skipped before this is called, so line[0] exists. A leading ":" keeps the
  // default Label kind.
  if (line[0] == ':') {
    e.text = line;
  } else if (line[0] == '*') {
    e.kind = SceneEntryKind::Group;
    e.text = line;
  } else {
    e.kind = SceneEntryKind::Scene;
    std::vector<std::string_view> f = Fields(line);
    e.text = std::string(f[0]);
    // A scene line without a comma keeps an empty key, which FindKey never matches.
    if (f.size() > 1) e.key = std::string(f[1]);
  }
  return e;
}

}  // namespace

std::string_view SceneEntry::Title() const {
  if (kind == SceneEntryKind::Group) return std::string_view(text).substr(1);
  return text;
}

int SceneList::FindLabel(std::string_view label) const {
  for (size_t i = 0; i < entries.size(); ++i) {
    if (entries[i].kind == SceneEntryKind::Label && entries[i].text == label) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

int SceneList::FindKey(std::string_view name) const {
  if (name.empty()) return -1;
  for (size_t i = 0; i < entries.size(); ++i) {
    if (entries[i].kind == SceneEntryKind::Scene && EqualsIgnoreCase(entries[i].key, name)) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

SceneList ReadSceneList(std::span<const uint8_t> script) {
  SceneList list;
  std::string_view text(reinterpret_cast<const char*>(script.data()), script.size());
  bool head = true;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\0', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string line = ToUpperSjis(text.substr(pos, end - pos));
    // pos moves past the NUL, so two NULs in a row yield an empty line that is skipped.
    pos = end + 1;
    if (line.empty()) continue;
    if (line == kEndLine) break;
    if (head) {
      // A ":SETTING" line drops every tab row read so far, so only rows after the last one count.
      if (line == kSettingLine) {
        list.tabs.clear();
        continue;
      }
      if (line[0] != ':') {
        if (list.tabs.size() < kMaxRecollectionTabs) {
          std::vector<std::string>& row = list.tabs.emplace_back();
          for (std::string_view name : Fields(line)) {
            if (row.size() == kMaxSubTabs) break;
            // The ":" prefix gives a tab name the form of a label entry's text, which is what
            // FindLabel compares.
            row.push_back(":" + std::string(name));
          }
        }
        continue;
      }
      // The first ":" line ends the head and falls through to become the first entry.
      head = false;
    }
    // The last place is kept for ":END".
    if (list.entries.size() + 1 < kMaxSceneEntries) list.entries.push_back(EntryOf(line));
  }
  list.entries.push_back(SceneEntry{SceneEntryKind::Label, std::string(kEndLine), {}});
  return list;
}

void UnlockScene(const SceneList& list, std::string_view script_name, FlagBank& scene_flags) {
  int i = list.FindKey(script_name);
  if (i < 0) return;
  scene_flags.Set(i, true);
  // Walks upward and stops at index 1, so entry 0 is never flagged here. Lone "*" rows are passed
  // over, and only the first titled group header found is flagged.
  for (int k = i - 1; k >= 1; --k) {
    const SceneEntry& e = list.entries[k];
    if (e.kind == SceneEntryKind::Group && !e.IsLoneStar()) {
      scene_flags.Set(k, true);
      return;
    }
  }
}

}  // namespace quill
