/*
 * Wraps ImGui::InputText in SDL text input so the system's input method can type into it. Begin
 * records whether SDL text input was already on and loads the starting text. Each Draw first takes
 * over any text the form put back, then starts SDL text input when the field becomes active,
 * points the candidate window at it, and paints the text being composed over the field. End stops
 * SDL text input only when it was off before Begin. The calls go Begin, Draw once per frame, then
 * End.
 */
#include "ui/ime_text_field.h"

#include <SDL.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "ui/text_composition.h"

namespace quill {
namespace {

// Runs on every frame the field is active (CallbackAlways); it keeps the edit cursor's byte offset
// in cursor_ so the composition can be drawn at it. Returning 0 leaves the buffer unchanged.
int TrackCursor(ImGuiInputTextCallbackData* data) {
  *static_cast<int*>(data->UserData) = data->CursorPos;
  return 0;
}

}  // namespace

void ImeTextField::Begin(const std::string& text) {
  text_input_was_active_ = SDL_IsTextInputActive() == SDL_TRUE;
  ClearComposition();
  // snprintf truncates to the 127 bytes that fit and always ends the buffer with a zero byte.
  std::snprintf(buffer_, sizeof buffer_, "%s", text.c_str());
  synced_ = text;
  active_ = false;
  // The next Draw gives this field the keyboard focus.
  refocus_ = true;
}

void ImeTextField::End() {
  if (!text_input_was_active_) SDL_StopTextInput();
  ClearComposition();
  active_ = false;
}

bool ImeTextField::Draw(const char* id, std::string& text, float width, float height) {
  ImGuiStyle& style = ImGui::GetStyle();
  // The form may have put text back (a refused name, the defaults, a cut).
  if (text != synced_) {
    std::snprintf(buffer_, sizeof buffer_, "%s", text.c_str());
    synced_ = text;
    if (active_) {
      ImGui::ClearActiveID();  // an active field would keep its own copy
      refocus_ = true;
    }
  }
  ImGui::SetNextItemWidth(width);
  // The vertical padding centres the text in the field's height: a height of 20 with a 12-pixel
  // font gives 4 pixels above and below.
  ImGui::PushStyleVar(ImGuiStyleVar_FramePadding,
                      ImVec2(style.FramePadding.x, (height - ImGui::GetFontSize()) / 2));
  if (refocus_) {
    ImGui::SetKeyboardFocusHere();
    refocus_ = false;
  }
  bool changed = ImGui::InputText(id, buffer_, sizeof buffer_, ImGuiInputTextFlags_CallbackAlways,
                                  TrackCursor, &cursor_);
  if (changed) {
    text = buffer_;
    synced_ = text;
  }
  const bool active = ImGui::IsItemActive();
  const ImVec2 field_min = ImGui::GetItemRectMin(), field_max = ImGui::GetItemRectMax();
  // Read before PopStyleVar, so it is the centred padding that the composition overlay must use.
  const ImVec2 padding = ImGui::GetStyle().FramePadding;
  ImGui::PopStyleVar();
  if (active) {
    // Text input is started only when the field goes from inactive to active, not on every frame.
    if (!active_) SDL_StartTextInput();
    SDL_Rect rect{static_cast<int>(field_min.x), static_cast<int>(field_min.y),
                  static_cast<int>(field_max.x - field_min.x),
                  static_cast<int>(field_max.y - field_min.y)};
    SDL_SetTextInputRect(&rect);
    input_rect_ = Rect{rect.x, rect.y, rect.w, rect.h};
  }
  active_ = active;

  // The text being composed, at the cursor, underlined, with the rest of the field after it.
  shown_composition_.clear();
  const TextComposition& composing = CurrentComposition();
  if (active && !composing.text.empty()) {
    shown_composition_ = composing.text;
    ImDrawList* list = ImGui::GetWindowDrawList();
    // cursor_ is clamped to the buffer's length, since the text can have been replaced since the
    // callback last ran.
    size_t at_byte =
        static_cast<size_t>(std::clamp(cursor_, 0, static_cast<int>(std::strlen(buffer_))));
    float x = field_min.x + padding.x + ImGui::CalcTextSize(buffer_, buffer_ + at_byte).x;
    float y = field_min.y + padding.y;
    std::string shown = composing.text + (buffer_ + at_byte);
    list->PushClipRect(field_min, field_max, true);
    // The filled rectangle hides the field's own text from the cursor onwards; the composition and
    // the rest of the field are then drawn over it, and only the composition is underlined.
    list->AddRectFilled(ImVec2(x, field_min.y + 1), ImVec2(field_max.x - 1, field_max.y - 1),
                        ImGui::GetColorU32(ImGuiCol_FrameBgActive));
    list->AddText(ImVec2(x, y), ImGui::GetColorU32(ImGuiCol_Text), shown.c_str());
    float under = ImGui::CalcTextSize(composing.text.c_str()).x;
    list->AddLine(ImVec2(x, y + ImGui::GetFontSize()), ImVec2(x + under, y + ImGui::GetFontSize()),
                  ImGui::GetColorU32(ImGuiCol_Text));
    list->PopClipRect();
  }
  return changed;
}

}  // namespace quill
