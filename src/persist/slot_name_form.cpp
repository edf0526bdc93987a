/*
 * Keeps the slot-name dialog's edit text as UTF-8 but limits it by its Shift-JIS byte length, and
 * lets a headless scenario answer the dialog. FormShow stores the shown text so that CancelClick
 * can put it back, while OK cuts the text to the shorter name limit. Every button sets closed, and
 * DrawFrame checks that flag before it asks the view to draw.
 */
#include "persist/slot_name_form.h"

#include "common/sjis.h"

namespace quill {

void SlotNameForm::FormShow(std::string_view name) {
  edit_ = SjisToUtf8Lossy(std::string(SjisPrefix(name, kEditBytes)));
  remembered_ = edit_;
  closed_ = false;
}

void SlotNameForm::SetEdit(std::string_view utf8) {
  // The text goes to Shift-JIS and back, so the 36-byte cap counts Shift-JIS bytes and a
  // full-width character uses two of them.
  edit_ = SjisToUtf8Lossy(std::string(SjisPrefix(Utf8ToSjisLossy(utf8), kEditBytes)));
}

void SlotNameForm::OkClick() {
  edit_ = SjisToUtf8Lossy(std::string(SjisPrefix(NameSjis(), kNameBytes)));
  closed_ = true;
}

void SlotNameForm::CancelClick() {
  edit_ = remembered_;
  closed_ = true;
}

void SlotNameForm::CloseClick() { closed_ = true; }

std::string SlotNameForm::NameSjis() const { return Utf8ToSjisLossy(edit_); }

bool SlotNameDialog::Answer(const std::vector<std::string>& words, std::string* error) {
  if (words.size() >= 2 && words[0] == "name") {
    std::string text = words[1];
    // Words after "name" are joined again with single spaces, so "name a b" types "a b".
    for (size_t i = 2; i < words.size(); ++i) text += " " + words[i];
    form_.SetEdit(text);
    form_.OkClick();
    return true;
  }
  if (words.size() == 1 && words[0] == "ok") {
    form_.OkClick();
    return true;
  }
  if (words.size() == 1 && words[0] == "cancel") {
    form_.CancelClick();
    return true;
  }
  if (words.size() == 1 && words[0] == "close") {
    form_.CloseClick();
    return true;
  }
  *error =
      "the slot name dialog is open: answer it with 'dialog name TEXT', 'dialog ok', "
      "'dialog cancel' or 'dialog close'";
  return false;
}

bool SlotNameDialog::DrawFrame() {
  if (form_.closed() || !view_) return false;
  return view_->DrawFrame(form_);
}

}  // namespace quill
