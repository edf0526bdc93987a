// The selection tree: the table read at start-up, the two columns, hover and the call.
#include "persist/selection_tree.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "common/sjis.h"
#include "engine/engine.h"
#include "graphics/masked_drawing.h"

namespace quill {
namespace {

constexpr int kBackgroundX = 39, kBackgroundY = 11;
constexpr int kPitch = 41;
// Row r's plate top is kTop + 41r, and its title sits 5 pixels lower, at kTitleTop + 41r.
constexpr int kTop = 72, kTitleTop = 77;
constexpr int kLeftPlateX = 178, kLeftTitleX = 316, kLeftFrom = 227, kLeftTo = 490;
constexpr int kRightPlateX = 442, kRightTitleX = 580, kRightFrom = 491, kRightTo = 702;
// The right column's area. It is restored from the unlit base on each right-column hover, so only
// those rows are redrawn.
constexpr Rect kRightRepaint{442, 72, 284, 660};
constexpr int kNormalColour = 0, kLitColour = 2;
// Below the left column's root row the rows start one pixel lower than their plates' pitch.
constexpr int kFirstRowBottom = 112, kSecondRowTop = 113;

}  // namespace

// Returns false only when the seltree script fails to load. The table is parsed from the auxiliary
// buffer straight after that load.
bool SelectionTree::LoadTreeTable() {
  Engine& e = engine_;
  if (!e.LoadScript("seltree", ScriptTarget::Aux)) return false;
  PictureLoader& loader = e.picture_loader();
  for (int i = 0; i < kTreeBackgrounds; ++i) {
    loader.LoadPicture("treelv" + std::to_string(i), backgrounds_[i]);
  }
  loader.LoadPicture("tree1a", first_row_);
  loader.LoadPicture("tree1b", first_row_lit_);
  loader.LoadPicture("tree2a", row_);
  loader.LoadPicture("tree2b", row_lit_);
  table_ = ReadTreeTable(e.aux_script().script());
  loaded_ = true;
  return true;
}

bool SelectionTree::Visible(const TreeEntry& entry) const {
  // An entry shows only while its flag bit is set in the T bank.
  return engine_.banks().T.Test(entry.flag);
}

// Row `row` of a column: its plate (the first row's or the others') and the title of `entry`.
void SelectionTree::DrawRow(Picture& into, int x, int title_x, int y_offset, int row, int entry,
                            bool lit, int title_nudge) {
  // Row 0 of either column uses the first-row plates and every other row the common ones. The
  // plate is drawn even when entry is out of range.
  const Picture& plate = row == 0 ? (lit ? first_row_lit_ : first_row_) : (lit ? row_lit_ : row_);
  DrawMaskedStacked(into, x, y_offset + kTop + kPitch * row, plate);
  const std::vector<TreeEntry>& entries = Entries();
  if (entry < 0 || entry >= static_cast<int>(entries.size())) return;
  engine_.glyph_drawing().DrawGlyphText(entries[entry].title, title_x, into,
                                        lit ? kLitColour : kNormalColour,
                                        y_offset + kTitleTop + kPitch * row + title_nudge);
}

void SelectionTree::OpenTree(int n) {
  Engine& e = engine_;
  // V022 picks which of the six backgrounds is drawn behind the columns.
  int background = e.banks().V(22);
  if (!loaded_ || n < 0 || n >= kTreeCount || background < 0 || background >= kTreeBackgrounds) {
    return;
  }
  e.message_window().CloseWindow();
  e.busy = true;
  // choice_work becomes the unlit base picture: the current screen with the background and the
  // left column drawn on it. Hover code restores the screen from it before lighting rows.
  Picture& highlight = e.pictures().choice_work;
  highlight = e.screen();
  DrawMaskedStacked(highlight, kBackgroundX, kBackgroundY, backgrounds_[background]);
  tree_number_ = n;
  target_.clear();
  children_.clear();
  child_offset_ = 0;
  // Row 0 is always entry 0, the tree's root.
  rows_.assign(1, 0);
  DrawRow(highlight, kLeftPlateX, kLeftTitleX, 0, 0, 0, false);
  const std::vector<TreeEntry>& entries = Entries();
  for (int i = 1; i < static_cast<int>(entries.size()); ++i) {
    // The root counts as a row, so at most 11 top-level entries follow it.
    if (static_cast<int>(rows_.size()) >= kTreeColumnRows) break;  // the column is full
    if (entries[i].level != 0 || !Visible(entries[i])) continue;
    DrawRow(highlight, kLeftPlateX, kLeftTitleX, 0, static_cast<int>(rows_.size()), i, false);
    rows_.push_back(i);
  }
  e.glyph_drawing().SetTextColour(0);
  e.screen() = highlight;
  e.platform().Present(e.screen());
  e.choice_mode = kChoiceTree;
  e.busy = false;
}

void SelectionTree::UpdateTreeHover(int x, int y) {
  Engine& e = engine_;
  int row_count = static_cast<int>(rows_.size());
  // Left of x 227 or above y 72, the base is restored. At x 227–490 over the left rows, the left
  // column is hovered; at x 491–702, the right. Anywhere else, such as below the last left row,
  // target_ is cleared without a redraw.
  if (x < kLeftFrom || y < kTop) {
    // Off the columns: the highlight goes, the last target stays.
    e.screen() = e.pictures().choice_work;
    e.platform().Present(e.screen());
  } else if (x <= kLeftTo && y < kTop + kPitch * row_count) {
    HoverLeft(y);
  } else if (x >= kRightFrom && x <= kRightTo) {
    HoverRight(y);
  } else {
    target_.clear();
  }
  e.glyph_drawing().SetTextColour(0);
}

void SelectionTree::HoverLeft(int y) {
  Engine& e = engine_;
  Picture& screen = e.screen();
  screen = e.pictures().choice_work;
  // y up to 112 is row 0. Below it, y 113–153 is row 1 and 154–194 is row 2. Clamping keeps r
  // inside rows_ when the pointer is below the last row.
  int r = y <= kFirstRowBottom ? 0 : (y - kSecondRowTop) / kPitch + 1;
  r = std::clamp(r, 0, static_cast<int>(rows_.size()) - 1);
  int entry = rows_[r];
  DrawRow(screen, kLeftPlateX, kLeftTitleX, 0, r, entry, true);
  const std::vector<TreeEntry>& entries = Entries();
  std::string target = entry < static_cast<int>(entries.size()) ? entries[entry].target : "";
  // An entry without a target counts as a group when another entry follows it.
  if (target.empty() && entry + 1 < static_cast<int>(entries.size())) {
    // A group: the visible entries at the level of the one after it, up to a shallower one.
    children_.clear();
    // Children take the level of the entry right after the group. Deeper and invisible entries are
    // skipped, and the first shallower entry ends the group.
    int level = entries[entry + 1].level;
    for (int k = entry + 1; k < static_cast<int>(entries.size()); ++k) {
      if (entries[k].level < level) break;
      if (entries[k].level != level || !Visible(entries[k])) continue;
      if (static_cast<int>(children_.size()) >= kTreeColumnRows) break;  // the column is full
      children_.push_back(k);
    }
    int c = static_cast<int>(children_.size());
    // The right column starts level with the hovered row unless its rows would pass row 11; then
    // it is pulled up. With r = 8 and c = 6, 8 + 6 > 12, so the offset is 41 × 6 = 246 and the
    // children fill rows 6–11.
    child_offset_ = kPitch * (r + c <= kTreeColumnRows ? r : kTreeColumnRows - c);
    for (int m = 0; m < c; ++m) {
      DrawRow(screen, kRightPlateX, kRightTitleX, child_offset_, m, children_[m], false);
    }
  } else if (target.empty()) {
    children_.clear();
  }
  e.platform().Present(screen);
  target_ = target;
}

void SelectionTree::HoverRight(int y) {
  Engine& e = engine_;
  Picture& screen = e.screen();
  const Rect& a = kRightRepaint;
  // Only the right-column area is restored, so the lit left row stays.
  CopyRect(screen, a.x, a.y, e.pictures().choice_work, a.x, a.y, a.w, a.h);
  target_.clear();
  if (y < child_offset_ + kTop) return;
  // Uses the same split as HoverLeft, shifted by child_offset_: with offset 0, y = 160 gives (160
  // − 113) / 41 + 1 = 2. An m past the last child lights nothing and leaves target_ empty.
  int m = y - kTop < child_offset_ + kPitch ? 0 : (y - child_offset_ - kSecondRowTop) / kPitch + 1;
  const std::vector<TreeEntry>& entries = Entries();
  for (int i = 0; i < static_cast<int>(children_.size()); ++i) {
    bool lit = i == m;
    if (lit) target_ = entries[children_[i]].target;
    // The first child's title sits two pixels lower while the right column is hovered.
    int nudge = !lit && i == 0 ? 2 : 0;
    DrawRow(screen, kRightPlateX, kRightTitleX, child_offset_, i, children_[i], lit, nudge);
  }
  e.platform().Present(screen);
}

void SelectionTree::ConfirmTree() {
  Engine& e = engine_;
  if (target_.empty()) return;
  // A target is "SCRIPT" or "SCRIPT:LABEL". Without a colon, substr takes the whole string and
  // label stays empty.
  size_t colon = target_.find(':');
  std::string script = target_.substr(0, colon);
  std::string label = colon == std::string::npos ? "" : target_.substr(colon + 1);
  // A full call stack refuses the call as `call` does: the game goes on after `seltree`.
  if (e.call_stack().WriteTop(e.current_script_name(), e.main_script().read_position) &&
      e.LoadScript(script, ScriptTarget::Main)) {
    // Reached only when the return point was written and the script loaded. If the load fails
    // after WriteTop, the stack is not raised.
    e.set_current_script_name(script);
    e.ResetRunState();
    e.call_stack().Raise();
    if (!label.empty()) e.Go(label);
    e.glyph_drawing().SetTextColour(0);
  }
  // Whether or not the call happened, the tree goes away: the screen shows the scene picture again
  // and choice mode ends.
  e.screen() = e.pictures().scene;
  e.platform().Present(e.screen());
  e.choice_mode = kChoiceNone;
}

nlohmann::ordered_json SelectionTree::StateJson() const {
  if (engine_.choice_mode != kChoiceTree) return nullptr;
  auto titles = [this](const std::vector<int>& list) {
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    for (int i : list) {
      // Titles are converted from Shift-JIS lossily. An index past the tree's entries gives "".
      out.push_back(i < static_cast<int>(Entries().size()) ? SjisToUtf8Lossy(Entries()[i].title)
                                                           : "");
    }
    return out;
  };
  return {{"tree", tree_number_},
          {"left", titles(rows_)},
          {"right", titles(children_)},
          {"child_offset", child_offset_},
          {"target", SjisToUtf8Lossy(target_)}};
}

}  // namespace quill
