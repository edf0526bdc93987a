#pragma once
// The name entry dialog drawn with ImGui in the game window, with Japanese typed through the
// system's input method (ImeTextField).
#include <string>

#include "platform/platform.h"
#include "text/name_entry.h"
#include "ui/ime_text_field.h"

struct ImFont;

namespace quill {

// The dialog's font ("ＭＳ Ｐゴシック", 12 pixels, through the project's font rules), loaded into
// the ImGui atlas before its first frame; nullptr when no Japanese face exists.
ImFont* LoadNameEntryFont();
// The font loaded last (the other dialogs with Japanese text use it too); nullptr for none.
ImFont* NameEntryFont();

class ImGuiNameEntryView : public NameEntryView {
 public:
  bool DrawFrame(NameEntryForm& form) override;

  // What the last frame did with the input method (tests).
  bool field_active() const { return field_.active(); }
  Rect input_rect() const { return field_.input_rect(); }  // window pixels, given to SDL
  const std::string& shown_composition() const { return field_.shown_composition(); }

 private:
  bool showing_ = false;
  ImeTextField field_;
};

}  // namespace quill
