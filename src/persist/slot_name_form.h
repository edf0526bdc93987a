#pragma once
// TForm6, the record slot's name: "回想スロット", one edit box of at most 36 bytes, "OK" and
// "キャンセル". The window backend draws it through a SlotNameView (src/ui/); a headless run
// answers it from the scenario.
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace quill {

class SlotNameForm {
 public:
  static constexpr size_t kEditBytes = 36;  // what the edit box takes
  static constexpr size_t kNameBytes = 30;  // what OK keeps: fifteen full-width characters

  // The dialog is shown with the slot's name (Shift-JIS) in its edit box.
  void FormShow(std::string_view name);
  // The edit box's text as typed (UTF-8), held to the box's 36 bytes of Shift-JIS.
  void SetEdit(std::string_view utf8);
  void OkClick();      // the text cut to 30 bytes
  void CancelClick();  // the text the dialog was shown with
  void CloseClick();   // the window's close box: the text as it stands

  const std::string& edit() const { return edit_; }
  bool closed() const { return closed_; }
  // The edit box's text in Shift-JIS: the slot's name once the dialog has closed.
  std::string NameSjis() const;

 private:
  std::string edit_;        // UTF-8
  std::string remembered_;  // UTF-8
  bool closed_ = false;
};

// The window backend's drawing of the dialog.
class SlotNameView {
 public:
  virtual ~SlotNameView() = default;
  // One frame; false once the form has closed.
  virtual bool DrawFrame(SlotNameForm& form) = 0;
};

// The modal dialog: headless answers are "name TEXT" (typed into the box, then OK), "ok",
// "cancel" and "close".
class SlotNameDialog : public ModalDialog {
 public:
  SlotNameDialog(SlotNameForm& form, SlotNameView* view) : form_(form), view_(view) {}
  std::string_view Kind() const override { return "slot name"; }
  bool Answer(const std::vector<std::string>& words, std::string* error) override;
  bool DrawFrame() override;

 private:
  SlotNameForm& form_;
  SlotNameView* view_;
};

}  // namespace quill
