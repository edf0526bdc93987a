/*
 * Drives the save/load dialog's rows and actions over SaveData. Show rebuilds one Row per slot
 * from the slot headers and reselects the remembered row, and Select fills the edit box and
 * thumbnail from that row. Act, Comment and Delete call SaveData and refresh the affected row,
 * while Answer maps scenario words onto these same methods. DrawFrame hands each frame to the
 * single shared view set by SetView. selected_ indexes rows_, and SortBy reorders rows_ while
 * keeping the same slot selected.
 */
#include "persist/save_load_dialog.h"

#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "common/sjis.h"
#include "common/text_util.h"
#include "persist/save_data.h"
#include "persist/slot_thumbnail.h"

namespace quill {
namespace {

SaveLoadDialog::View& CurrentView() {
  // One function-local view serves every dialog, so SetView works before any dialog exists.
  static SaveLoadDialog::View view;
  return view;
}

const std::string& NotSaved() {
  // Converted to Shift-JIS once, the encoding that every row string uses.
  static const std::string text = Utf8ToSjisLossy(" 未登録");
  return text;
}

std::string Joined(const std::vector<std::string>& words, size_t from) {
  std::string text;
  // Joins the words from index from onward with single spaces: {"save", "3", "a", "b"} from 2
  // gives "a b".
  for (size_t i = from; i < words.size(); ++i) text += (i > from ? " " : "") + words[i];
  return text;
}

int ColumnByWord(const std::string& word) {
  static const char* const kNames[] = {"slot", "date", "detail", "comment"};
  for (int c = 0; c < 4; ++c) {
    // A column may be named in English in any case, by its Japanese caption, or by its number 0 to
    // 3.
    if (EqualsIgnoreCase(word, kNames[c]) || word == kSlotColumns[c] ||
        word == std::to_string(c)) {
      return c;
    }
  }
  return -1;
}

}  // namespace

std::string SaveLoadDialog::Row::Column(int column) const {
  char number[8];
  switch (column) {
    case 0:
      // Slot 7 shows as "07", so slots up to 99 sort as text in number order.
      std::snprintf(number, sizeof number, "%02d", slot);
      return number;
    case 1:
      return date;
    case 2:
      return detail;
    default:
      return comment;
  }
}

void SaveLoadDialog::SetView(View view) { CurrentView() = std::move(view); }

SaveLoadDialog::Row SaveLoadDialog::ReadRow(int slot) const {
  Row row;
  row.slot = slot;
  std::optional<SlotHeader> image = saves_.ReadSlotHeader(slot);
  // A slot with no file shows the not-saved text and single spaces, and stays unsaved, so loads
  // and comments refuse it.
  if (!image) {
    row.date = NotSaved();
    row.detail = " ";
    row.comment = " ";
    return row;
  }
  std::string_view header(reinterpret_cast<const char*>(image->data()), kHeaderBytes);
  row.saved = true;
  // The date is the header's first 19 bytes and the detail is bytes 20 to 94, each cut at its
  // first NUL.
  row.date = std::string(UntilNul(header.substr(0, 19)));
  row.detail = std::string(UntilNul(header.substr(20, 75)));
  row.comment = std::string(SlotHeaderComment(*image));
  return row;
}

void SaveLoadDialog::Show(int mode) {
  // Mode 2 is treated as save mode, just like 1.
  mode_ = mode == 0 ? 0 : 1;
  closed_ = false;
  acting_ = false;
  rows_.clear();
  const int last = mode_ == 0 ? kQuickSaveSlot : kLastDialogSaveSlot;
  for (int slot = 1; slot <= last; ++slot) rows_.push_back(ReadRow(slot));
  // selected_ carries over from the last use and is clamped when there are fewer rows: row 98 from
  // a load becomes 97 in save.
  Select(std::clamp(selected_, 0, static_cast<int>(rows_.size()) - 1));
}

void SaveLoadDialog::Select(int row) {
  if (row < 0 || row >= static_cast<int>(rows_.size())) return;
  selected_ = row;
  const Row& r = rows_[row];
  // The thumbnail is cleared first, so an empty or undecodable slot shows none.
  thumbnail_ = Picture();
  if (!r.saved) {
    edit_.clear();
    return;
  }
  edit_ = r.comment;
  if (std::optional<SlotImage> image = saves_.ReadSlot(r.slot)) {
    thumbnail_ = ThumbnailPicture(image->thumbnail);
  }
}

bool SaveLoadDialog::comment_enabled() const {
  return selected_ < static_cast<int>(rows_.size()) && rows_[selected_].saved;
}

void SaveLoadDialog::Act() {
  // acting_ keeps a second Act from starting while one is running.
  if (rows_.empty() || acting_) return;
  const Row row = rows_[selected_];
  if (mode_ == 0 && !row.saved) return;
  acting_ = true;
  if (mode_ == 0) {
    // Both calls are silent. A dialog save writes the edit box as the slot's comment only after
    // the save has succeeded.
    saves_.LoadSlot(row.slot, true);
  } else if (saves_.SaveSlot(row.slot, true)) {
    saves_.WriteComment(row.slot, edit_);
  }
  acting_ = false;
  // The dialog closes after either action, even a failed one.
  Close();
}

void SaveLoadDialog::Comment() {
  if (!comment_enabled()) return;
  Row& row = rows_[selected_];
  if (!saves_.WriteComment(row.slot, edit_)) return;
  // The row changes only after the file write has succeeded.
  row.comment = std::string(SjisPrefix(edit_, kCommentMaxBytes));
}

void SaveLoadDialog::Delete() {
  if (rows_.empty()) return;
  Row& row = rows_[selected_];
  if (!saves_.DeleteSlot(row.slot)) return;
  // Once the file is gone, re-reading the header gives the unsaved row, and Select clears the edit
  // box and thumbnail.
  row = ReadRow(row.slot);
  Select(selected_);
}

void SaveLoadDialog::SortBy(int column) {
  if (column < 0 || column > 3) return;
  // A second sort on the same column flips the order, and a new column always starts ascending.
  sort_descending_ = column == sort_column_ && !sort_descending_;
  sort_column_ = column;
  const int slot = rows_.empty() ? 0 : rows_[selected_].slot;
  std::stable_sort(rows_.begin(), rows_.end(), [&](const Row& a, const Row& b) {
    // Keys are compared upper-cased as Shift-JIS byte strings. stable_sort keeps equal keys, such
    // as repeated not-saved dates, in their earlier order.
    std::string x = ToUpperSjis(a.Column(column)), y = ToUpperSjis(b.Column(column));
    return sort_descending_ ? y < x : x < y;
  });
  // The selection stays on its slot.
  if (!rows_.empty()) selected_ = RowOfSlot(slot);
}

int SaveLoadDialog::RowOfSlot(int slot) const {
  for (size_t i = 0; i < rows_.size(); ++i) {
    if (rows_[i].slot == slot) return static_cast<int>(i);
  }
  return -1;
}

bool SaveLoadDialog::SelectSlot(const std::string& word, std::string* error) {
  size_t used = 0;
  int slot = ParseInt(word, &used);
  // Only a word that parses whole is accepted: "12" selects slot 12, while "12a" or an empty word
  // fails.
  int row = used == word.size() && !word.empty() ? RowOfSlot(slot) : -1;
  if (row < 0) {
    *error = "the " + std::string(mode_ == 0 ? "load" : "save") + " dialog has no slot '" + word +
             "'";
    return false;
  }
  Select(row);
  return true;
}

bool SaveLoadDialog::Answer(const std::vector<std::string>& words, std::string* error) {
  const std::string verb = words.empty() ? "" : words[0];
  if (verb == "close" && words.size() == 1) {
    Close();
    return true;
  }
  if (verb == "sort" && words.size() == 2) {
    int column = ColumnByWord(words[1]);
    if (column < 0) {
      *error = "the columns are slot, date, detail and comment";
      return false;
    }
    SortBy(column);
    return true;
  }
  const bool with_slot = words.size() >= 2;
  if ((verb == "save" || verb == "load") && with_slot) {
    // save needs a dialog open in save mode, and load needs one open in load mode.
    if ((verb == "save") != (mode_ != 0)) {
      *error = "the dialog is open to " + std::string(mode_ == 0 ? "load" : "save");
      return false;
    }
    if (verb == "load" && words.size() != 2) {
      *error = "dialog load takes a slot number";
      return false;
    }
    if (!SelectSlot(words[1], error)) return false;
    // Words after the slot replace the edit box and become the saved comment; with none, the
    // current edit text is kept.
    if (words.size() > 2) edit_ = Utf8ToSjisLossy(Joined(words, 2));
    Act();
    return true;
  }
  if (verb == "comment" && words.size() >= 3) {
    if (!SelectSlot(words[1], error)) return false;
    if (!comment_enabled()) {
      *error = "slot " + words[1] + " holds no save to comment";
      return false;
    }
    edit_ = Utf8ToSjisLossy(Joined(words, 2));
    Comment();
    return true;
  }
  if (verb == "delete" && words.size() == 2) {
    if (!SelectSlot(words[1], error)) return false;
    Delete();
    return true;
  }
  *error =
      "the save/load dialog answers 'save N [COMMENT]', 'load N', 'comment N TEXT', "
      "'delete N', 'sort COLUMN' or 'close'";
  return false;
}

bool SaveLoadDialog::DrawFrame() {
  if (closed_) return false;
  if (!CurrentView()) {
    Close();
    return false;
  }
  // The view returns false to end the dialog, and a Close made from within the view ends it too.
  return CurrentView()(*this) && !closed_;
}

nlohmann::ordered_json SaveLoadDialog::StateJson() const {
  nlohmann::ordered_json rows = nlohmann::ordered_json::array();
  for (const Row& r : rows_) {
    rows.push_back({{"slot", r.slot},
                    {"date", SjisToUtf8Lossy(r.date)},
                    {"detail", SjisToUtf8Lossy(r.detail)},
                    {"comment", SjisToUtf8Lossy(r.comment)}});
  }
  return {{"kind", "saveload"},
          {"mode", mode_},
          {"selected", rows_.empty() ? 0 : rows_[selected_].slot},
          {"edit", SjisToUtf8Lossy(edit_)},
          {"rows", rows}};
}

}  // namespace quill
