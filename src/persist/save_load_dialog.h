#pragma once
// The save/load dialog TForm9: one row per slot (date, detail, the player's comment), the action
// button, the comment and delete buttons, sortable columns, and the selected slot's thumbnail.
// The window backend draws it through a view (src/ui); headless runs answer it from the scenario:
//   dialog save N [COMMENT…] | load N | comment N TEXT… | delete N | sort COLUMN | close
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "common/picture.h"
#include "platform/platform.h"

namespace quill {

class SaveData;

// Captions, UTF-8.
inline constexpr const char* kSaveCaption = "セーブ";
inline constexpr const char* kLoadCaption = "ロード";
inline constexpr const char* kCommentButton = "コメント登録(最大全角15文字)";
inline constexpr const char* kDeleteButton = "削除";
inline constexpr const char* kDialogCloseButton = "閉じる";
inline constexpr const char* kSlotColumns[] = {"スロット", "更新日時", "詳細", "ユーザーコメント"};
inline constexpr int kSlotColumnWidths[] = {50, 120, 150, 120};

class SaveLoadDialog : public ModalDialog {
 public:
  explicit SaveLoadDialog(SaveData& saves) : saves_(saves) {}

  struct Row {
    int slot = 0;
    bool saved = false;
    // Shift-JIS, as the columns show them.
    std::string date, detail, comment;
    std::string Column(int column) const;
  };

  // On show: mode 0 load (slots 1–99), 1 or 2 save (slots 1–98); the rows from the slot files'
  // headers; the row remembered from the last use selected.
  void Show(int mode);
  int mode() const { return mode_; }
  const char* Caption() const { return mode_ == 0 ? kLoadCaption : kSaveCaption; }
  const std::vector<Row>& rows() const { return rows_; }
  int selected() const { return selected_; }
  // A click on a row, or Up/Down: the edit box and the comment button follow the slot.
  void Select(int row);
  bool comment_enabled() const;
  // The edit box, Shift-JIS.
  const std::string& edit() const { return edit_; }
  void set_edit(std::string_view sjis) { edit_ = std::string(sjis); }
  // The selected slot's thumbnail; empty for an empty slot.
  const Picture& thumbnail() const { return thumbnail_; }

  // The action button (double click, Enter): save or load the selected slot, then close. A load
  // of an empty slot is ignored and the dialog stays open.
  void Act();
  bool acting() const { return acting_; }
  void Comment();
  void Delete();
  // Column header: ascending, descending on a second click of the same column, and so on.
  void SortBy(int column);
  void Close() { closed_ = true; }
  bool closed() const { return closed_; }

  // ModalDialog.
  std::string_view Kind() const override { return "saveload"; }
  bool Answer(const std::vector<std::string>& words, std::string* error) override;
  bool DrawFrame() override;
  bool StaysOpen() const override { return !closed_; }

  // The state dump's `dialog` value.
  nlohmann::ordered_json StateJson() const;

  using View = std::function<bool(SaveLoadDialog&)>;
  static void SetView(View view);

 private:
  Row ReadRow(int slot) const;
  int RowOfSlot(int slot) const;
  bool SelectSlot(const std::string& word, std::string* error);

  SaveData& saves_;
  int mode_ = 0;
  std::vector<Row> rows_;
  int selected_ = 0;  // remembered from one use to the next
  int sort_column_ = -1;
  bool sort_descending_ = false;
  std::string edit_;
  Picture thumbnail_;
  bool closed_ = false;
  bool acting_ = false;
};

}  // namespace quill
