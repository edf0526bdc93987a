/*
 * Draws the slot-name form each frame in a fixed-size dialog. The first frame copies the form's
 * text into edit_ and starts the input-method field, and Close ends it. Typed text goes to the
 * form and is read back into the box. The buttons and the close box forward to the form, and
 * DrawFrame returns false once the form reports closed.
 */
#include "ui/slot_name_view.h"

#include <imgui.h>

#include "ui/fixed_dialog.h"
#include "ui/name_entry_view.h"

namespace quill {
namespace {

// Client size in pixels; the place offsets below are measured from the dialog's origin.
constexpr int kClientWidth = 330, kClientHeight = 100;
// UTF-8 texts of the controls.
constexpr const char* kCaption = "回想スロット###slot_name";
constexpr const char* kPrompt = "回想スロットに名前を付けます（全角１５文字まで）";
constexpr const char* kOk = "OK";
constexpr const char* kCancel = "キャンセル";

}  // namespace

bool ImGuiSlotNameView::Close() {
  showing_ = false;
  field_.End();
  return false;
}

bool ImGuiSlotNameView::DrawFrame(SlotNameForm& form) {
  if (!showing_) {
    showing_ = true;
    edit_ = form.edit();
    field_.Begin(edit_);
  }
  // Checked before drawing so a form that is already closed draws nothing.
  if (form.closed()) return Close();
  ImFont* font = NameEntryFont();
  if (font) ImGui::PushFont(font);
  bool open = true;
  const ImVec2 origin = BeginFixedDialog(kCaption, kClientWidth, kClientHeight, &open);
  auto place = [&](float x, float y) { ImGui::SetCursorPos(ImVec2(origin.x + x, origin.y + y)); };

  place(8, 8);
  ImGui::TextUnformatted(kPrompt);
  place(8, 32);
  if (field_.Draw("##slot_name", edit_, 314, 20)) {
    form.SetEdit(edit_);
    edit_ = form.edit();  // held to what the box takes
  }
  place(160, 64);
  if (ImGui::Button(kOk, ImVec2(75, 25))) form.OkClick();
  place(244, 64);
  if (ImGui::Button(kCancel, ImVec2(75, 25))) form.CancelClick();
  // The close box clears open.
  if (!open) form.CloseClick();

  EndFixedDialog();
  if (font) ImGui::PopFont();
  // Checked again so a click that closes the form returns false in the same frame.
  if (form.closed()) return Close();
  return true;
}

}  // namespace quill
