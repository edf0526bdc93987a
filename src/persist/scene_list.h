#pragma once
// The recollection description script `sys_flashbak`: a head of tab rows (each a comma-separated
// list of section names, one sub-tab per name), then the scene part up to ":END", where every
// line is one entry: a section label (":NAME"), a group header ("*TITLE", a lone "*" only starts
// a new row) or a scene ("TITLE,KEY"). The entry's index is the scene's number.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/value_banks.h"

namespace quill {

constexpr int kMaxRecollectionTabs = 6;
constexpr int kMaxSubTabs = 8;
// One SceneFlags bit per entry: entries past the bank are not kept.
constexpr int kMaxSceneEntries = 2000;

enum class SceneEntryKind { Label, Group, Scene };

struct SceneEntry {
  SceneEntryKind kind = SceneEntryKind::Label;
  // Upper-cased Shift-JIS. The line itself for labels and group headers, field 0 for scenes.
  std::string text;
  std::string key;  // field 1 of a scene line; empty for the others

  // What the screen shows: a scene's title, a group header's text after "*".
  std::string_view Title() const;
  bool IsLoneStar() const { return kind == SceneEntryKind::Group && text == "*"; }
};

struct SceneList {
  // tabs[k]: the section labels (":" + name) of tab k's sub-tabs, in order.
  std::vector<std::vector<std::string>> tabs;
  std::vector<SceneEntry> entries;  // ends with ":END"

  // The index of the section label, or -1.
  int FindLabel(std::string_view label) const;
  // The index of the scene whose key is `name` (case-insensitive), or -1.
  int FindKey(std::string_view name) const;
};

// The script's lines (each ending in NUL), parsed as far as they go.
SceneList ReadSceneList(std::span<const uint8_t> script);

// A script has been loaded: the scene keyed by its name is unlocked, and with it the nearest group
// header above it that has a title.
void UnlockScene(const SceneList& list, std::string_view script_name, FlagBank& scene_flags);

}  // namespace quill
