#pragma once
// TForm6, the record slot's name, drawn with ImGui in the game window: "回想スロット", the
// prompt, the edit box (Japanese through the input method, held to 36 bytes of Shift-JIS),
// "OK" and "キャンセル"; the close box keeps the text as typed.
#include <string>

#include "persist/slot_name_form.h"
#include "ui/ime_text_field.h"

namespace quill {

class ImGuiSlotNameView : public SlotNameView {
 public:
  bool DrawFrame(SlotNameForm& form) override;

 private:
  bool Close();  // the dialog has closed: false

  bool showing_ = false;
  std::string edit_;  // the field's text, UTF-8
  ImeTextField field_;
};

}  // namespace quill
