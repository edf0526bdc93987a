#pragma once
// A dialog window of a fixed client size, centred over the game window and kept inside it, with
// its controls placed at client coordinates (the layout of the original's forms).
#include <imgui.h>

namespace quill {

// Begins the window (with a close box when `open` is given); returns the client area's origin
// for ImGui::SetCursorPos. Pair with EndFixedDialog.
ImVec2 BeginFixedDialog(const char* caption, int client_width, int client_height, bool* open);
void EndFixedDialog();

}  // namespace quill
