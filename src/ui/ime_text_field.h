#pragma once
// An ImGui edit field that takes Japanese through the system's input method: text input is
// started while the field is active, the input method's candidate window is placed at the field,
// and the text being composed is shown in the field until it is committed. The dialogs with an
// edit (the name entry, the record slot's name) share it.
#include <string>

#include "platform/platform.h"

namespace quill {

class ImeTextField {
 public:
  // The dialog opens with this text (UTF-8); the field takes the keyboard.
  void Begin(const std::string& text);
  // The dialog closes: the game's own text input is left as it was before.
  void End();
  // Draws the field at the cursor, `width` × `height` pixels. A change the form made to `text`
  // replaces the field's; a change typed in the field is written to `text` (true).
  bool Draw(const char* id, std::string& text, float width, float height);

  // What the last frame did with the input method (tests).
  bool active() const { return active_; }
  Rect input_rect() const { return input_rect_; }  // window pixels, given to SDL
  const std::string& shown_composition() const { return shown_composition_; }

 private:
  bool text_input_was_active_ = false;
  char buffer_[128] = {};
  std::string synced_;  // the form's text the buffer last matched
  bool active_ = false;
  bool refocus_ = false;
  int cursor_ = 0;  // the edit's cursor, in bytes of the buffer
  Rect input_rect_{};
  std::string shown_composition_;
};

}  // namespace quill
