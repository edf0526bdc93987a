#pragma once
// The selection tree (`seltree N`, ChoiceMode 6): a jump menu over the game screen. The left
// column lists a tree's root and its visible top-level entries, the right column the visible
// entries below the group under the pointer; a click on an entry with a target calls it as
// `call` does, and the game goes on after the `seltree` line when it ends.
#include <array>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "common/picture.h"
#include "persist/tree_script.h"

namespace quill {

class Engine;

constexpr int kTreeColumnRows = 12;
constexpr int kTreeBackgrounds = 6;

class SelectionTree {
 public:
  explicit SelectionTree(Engine& engine) : engine_(engine) {}

  // Start-up: the `seltree` script and the tree pictures. False (no trees) without the script.
  bool LoadTreeTable();
  // seltree N: tree N over the screen. Nothing happens for a tree number outside 0–6, a V022
  // outside 0–5, or when there are no trees.
  void OpenTree(int n);
  // Pointer moves while the tree is shown (PB coordinates).
  void UpdateTreeHover(int x, int y);
  // A click (either button), through ConfirmChoice.
  void ConfirmTree();

  bool loaded() const { return loaded_; }
  const TreeTable& table() const { return table_; }
  int tree_number() const { return tree_number_; }
  const std::vector<int>& rows() const { return rows_; }
  const std::vector<int>& children() const { return children_; }
  int child_offset() const { return child_offset_; }
  const std::string& target() const { return target_; }
  // The state dump's "selection_tree" value: null unless a tree is shown.
  nlohmann::ordered_json StateJson() const;

 private:
  const std::vector<TreeEntry>& Entries() const { return table_.trees[tree_number_]; }
  bool Visible(const TreeEntry& entry) const;
  void DrawRow(Picture& into, int x, int title_x, int y_offset, int row, int entry, bool lit,
               int title_nudge = 0);
  void HoverLeft(int y);
  void HoverRight(int y);

  Engine& engine_;
  bool loaded_ = false;
  TreeTable table_;
  std::array<Picture, kTreeBackgrounds> backgrounds_;
  Picture first_row_, first_row_lit_, row_, row_lit_;
  int tree_number_ = 0;
  std::vector<int> rows_;      // the entry of each left-column row; row 0 is the root
  std::vector<int> children_;  // the entry of each right-column row
  int child_offset_ = 0;
  std::string target_;
};

}  // namespace quill
