/*
 * Opens an ImGui window of a fixed client size, placed over the whole ImGui display by
 * PlaceOverWindow, with no window padding so controls sit at client coordinates. BeginFixedDialog
 * pushes a style variable that EndFixedDialog pops after ImGui::End, so each call must be paired
 * with the other.
 */
#include "ui/fixed_dialog.h"

#include <algorithm>

#include "text/name_entry.h"

namespace quill {

ImVec2 BeginFixedDialog(const char* caption, int client_width, int client_height, bool* open) {
  const ImGuiStyle& style = ImGui::GetStyle();
  // The title bar's height is added to the client height: a 13-pixel font with 3-pixel frame
  // padding adds 19, so a 200-pixel client asks for a 219-pixel window.
  const float title = ImGui::GetFontSize() + style.FramePadding.y * 2;
  const ImVec2 display = ImGui::GetIO().DisplaySize;
  const int height = client_height + static_cast<int>(title);
  DialogPlacement at =
      PlaceOverWindow(0, 0, static_cast<int>(display.x), static_cast<int>(display.y), client_width,
                      height, static_cast<int>(display.x), static_cast<int>(display.y));
  // The position is clamped at 0 so the title bar stays on screen, and it is set only when the
  // window appears, so a dragged dialog stays where it was moved.
  ImGui::SetNextWindowPos(
      ImVec2(static_cast<float>(std::max(at.left, 0)), static_cast<float>(std::max(at.top, 0))),
      ImGuiCond_Appearing);
  ImGui::SetNextWindowSize(ImVec2(static_cast<float>(client_width), static_cast<float>(height)));
  ImGui::SetNextWindowFocus();
  // Popped in EndFixedDialog, after End.
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
  ImGui::Begin(caption, open,
               ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoResize |
                   ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoScrollbar);
  return ImGui::GetCursorStartPos();
}

void EndFixedDialog() {
  ImGui::End();
  ImGui::PopStyleVar();
}

}  // namespace quill
