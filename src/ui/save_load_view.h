#pragma once
// The save/load dialog in the game window: the slot list with its sortable columns, the selected
// slot's thumbnail beside it, the comment edit box and the buttons.

namespace quill {

// Makes the window backend draw every save/load dialog with this view.
void InstallSaveLoadView();

}  // namespace quill
