/*
 * Draws the save/load dialog as an ImGui modal popup, once per frame, and InstallSaveLoadView
 * registers DrawSaveLoad as the dialog's view. Each frame DrawSaveLoad opens the popup if it is
 * not open yet and lays out the slot table from DrawList beside the selected slot's thumbnail.
 * Below them come the comment box from DrawEditBox and the buttons. Clicks and keys go to the
 * SaveLoadDialog's methods. The thumbnail lives in one file-level texture cache, which is rebuilt
 * only when the picture changes and released when the dialog closes.
 */
#include "ui/save_load_view.h"

#include <SDL.h>
#include <imgui.h>

#include <cstring>
#include <string>

#include "common/sjis.h"
#include "persist/save_load_dialog.h"
#include "persist/slot_file.h"

namespace quill {
namespace {

// The thumbnail as a texture of the window's renderer, made again when the picture changes.
class ThumbnailTexture {
 public:
  ~ThumbnailTexture() { Release(); }
  // Returns the cached texture while the picture equals the one last shown; otherwise it builds a
  // new one. It returns null for an empty picture or when no focused window has a renderer, and
  // the caller then reserves blank space.
  SDL_Texture* For(const Picture& picture) {
    if (picture.empty()) return nullptr;
    if (texture_ && picture == shown_) return texture_;
    Release();
    // Uses the keyboard-focus window first and falls back to the mouse-focus window.
    SDL_Window* window = SDL_GetKeyboardFocus();
    if (!window) window = SDL_GetMouseFocus();
    SDL_Renderer* renderer = window ? SDL_GetRenderer(window) : nullptr;
    if (!renderer) return nullptr;
    // The texture is three bytes per pixel (BGR), uploaded with the picture's own row stride.
    texture_ = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_BGR24, SDL_TEXTUREACCESS_STATIC,
                                 picture.width(), picture.height());
    if (texture_) SDL_UpdateTexture(texture_, nullptr, picture.bytes().data(), picture.stride());
    shown_ = picture;
    return texture_;
  }
  void Release() {
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = nullptr;
  }

 private:
  SDL_Texture* texture_ = nullptr;
  Picture shown_;
};

// A single cache shared by every save/load dialog drawn in this file.
ThumbnailTexture g_thumbnail;

void DrawList(SaveLoadDialog& dialog) {
  const ImGuiTableFlags flags = ImGuiTableFlags_Borders | ImGuiTableFlags_RowBg |
                                ImGuiTableFlags_ScrollY | ImGuiTableFlags_SizingFixedFit;
  // The table is 14 text rows high and scrolls past that.
  const float rows_height = 14 * ImGui::GetTextLineHeightWithSpacing();
  if (!ImGui::BeginTable("slots", 4, flags, ImVec2(0, rows_height))) return;
  for (int c = 0; c < 4; ++c) {
    ImGui::TableSetupColumn(kSlotColumns[c], ImGuiTableColumnFlags_WidthFixed,
                            static_cast<float>(kSlotColumnWidths[c]));
  }
  // Freezes the header row so it stays visible while scrolling; each header is a Selectable whose
  // click sorts by that column's index.
  ImGui::TableSetupScrollFreeze(0, 1);
  ImGui::TableNextRow(ImGuiTableRowFlags_Headers);
  for (int c = 0; c < 4; ++c) {
    ImGui::TableSetColumnIndex(c);
    ImGui::PushID(c);
    if (ImGui::Selectable(kSlotColumns[c])) dialog.SortBy(c);
    ImGui::PopID();
  }
  const auto& rows = dialog.rows();
  for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
    const SaveLoadDialog::Row& row = rows[i];
    ImGui::TableNextRow();
    ImGui::TableSetColumnIndex(0);
    // The slot number scopes the row's IDs, so rows with equal labels don't clash.
    ImGui::PushID(row.slot);
    const bool selected = dialog.selected() == i;
    // Spans all columns, so a click anywhere on the row selects it; a double click also acts on
    // it.
    if (ImGui::Selectable(row.Column(0).c_str(), selected,
                          ImGuiSelectableFlags_SpanAllColumns |
                              ImGuiSelectableFlags_AllowDoubleClick)) {
      dialog.Select(i);
      if (ImGui::IsMouseDoubleClicked(ImGuiMouseButton_Left)) dialog.Act();
    }
    // When the popup first appears, it scrolls so the selected row is in view.
    if (selected && ImGui::IsWindowAppearing()) ImGui::SetScrollHereY();
    ImGui::PopID();
    for (int c = 1; c < 4; ++c) {
      ImGui::TableSetColumnIndex(c);
      ImGui::TextUnformatted(SjisToUtf8Lossy(row.Column(c)).c_str());
    }
  }
  ImGui::EndTable();
}

void DrawEditBox(SaveLoadDialog& dialog) {
  // Zero-filled and copied with at most 127 bytes, so the buffer always ends in a terminator.
  // Edits go back to Shift-JIS, cut to kCommentMaxBytes.
  char buffer[128] = {};
  std::string text = SjisToUtf8Lossy(dialog.edit());
  std::strncpy(buffer, text.c_str(), sizeof buffer - 1);
  ImGui::SetNextItemWidth(300);
  if (ImGui::InputText("##comment", buffer, sizeof buffer)) {
    dialog.set_edit(SjisPrefix(Utf8ToSjisLossy(buffer), kCommentMaxBytes));
  }
}

bool DrawSaveLoad(SaveLoadDialog& dialog) {
  // ImGui hides the text after "##", so the title shows only the caption.
  const std::string title = std::string(dialog.Caption()) + "##saveload";
  if (!ImGui::IsPopupOpen(title.c_str())) ImGui::OpenPopup(title.c_str());
  ImGui::SetNextWindowPos(ImGui::GetMainViewport()->GetCenter(), ImGuiCond_Appearing,
                          ImVec2(0.5f, 0.5f));
  if (!ImGui::BeginPopupModal(title.c_str(), nullptr, ImGuiWindowFlags_AlwaysAutoResize)) {
    return false;
  }
  ImGui::TextUnformatted(dialog.Caption());
  ImGui::BeginGroup();
  DrawList(dialog);
  ImGui::EndGroup();
  ImGui::SameLine();
  ImGui::BeginGroup();
  // The same size is used with or without a texture, so the layout doesn't shift.
  const ImVec2 size(kThumbnailWidth, kThumbnailHeight);
  if (SDL_Texture* texture = g_thumbnail.For(dialog.thumbnail())) {
    ImGui::Image(texture, size);
  } else {
    ImGui::Dummy(size);
  }
  ImGui::EndGroup();

  // The keyboard moves the selection and acts, as the list does in the original.
  const int last = static_cast<int>(dialog.rows().size()) - 1;
  // With no rows, last is -1, so Down never moves; each release moves one row.
  if (ImGui::IsKeyReleased(ImGui::GetKeyIndex(ImGuiKey_DownArrow)) && dialog.selected() < last) {
    dialog.Select(dialog.selected() + 1);
  }
  if (ImGui::IsKeyReleased(ImGui::GetKeyIndex(ImGuiKey_UpArrow)) && dialog.selected() > 0) {
    dialog.Select(dialog.selected() - 1);
  }

  DrawEditBox(dialog);
  ImGui::SameLine();
  ImGui::BeginDisabled(!dialog.comment_enabled());
  if (ImGui::Button(kCommentButton)) dialog.Comment();
  ImGui::EndDisabled();

  ImGui::Separator();
  ImGui::BeginDisabled(dialog.acting());
  // Enter acts only while no item is active, such as the comment box being edited; false turns off
  // key repeat.
  if (ImGui::Button(dialog.Caption(), ImVec2(100, 0)) ||
      (!ImGui::IsAnyItemActive() &&
       ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Enter), false))) {
    dialog.Act();
  }
  ImGui::EndDisabled();
  ImGui::SameLine();
  if (ImGui::Button(kDeleteButton, ImVec2(100, 0))) dialog.Delete();
  ImGui::SameLine();
  if (ImGui::Button(kDialogCloseButton, ImVec2(100, 0)) ||
      ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape))) {
    dialog.Close();
  }
  // Frees the thumbnail texture as the popup closes; the false returned below tells the caller the
  // dialog is gone.
  if (dialog.closed()) {
    g_thumbnail.Release();
    ImGui::CloseCurrentPopup();
  }
  ImGui::EndPopup();
  return !dialog.closed();
}

}  // namespace

void InstallSaveLoadView() { SaveLoadDialog::SetView(DrawSaveLoad); }

}  // namespace quill
