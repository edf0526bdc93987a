/*
 * Loads a Japanese face into the ImGui font atlas and draws the name entry form as a fixed-size
 * dialog on each frame. DrawFrame calls the field's Begin on its first frame after being hidden
 * and its End when the form closes. It checks closed() both before drawing and after the buttons,
 * so a click that closes the form ends the field in that same frame.
 */
#include "ui/name_entry_view.h"

#include <imgui.h>

#include "text/text_font.h"
#include "ui/fixed_dialog.h"

namespace quill {
namespace {

constexpr float kFontPixels = 12.0f;
// "ＭＳ Ｐゴシック"
constexpr std::string_view kFontFace =
    "\x82\x6c\x82\x72\x20\x82\x6f\x83\x53\x83\x56\x83\x62\x83\x4e";

// UTF-8 texts of the controls.
constexpr const char* kCaption = "名前の変更###name_entry";
constexpr const char* kPrompt = "主人公の名前を入力してください。";
constexpr const char* kLimit = "（全角４文字以内）";
constexpr const char* kOk = "ＯＫ";
constexpr const char* kDefault = "デフォルト";

ImFont* g_font = nullptr;

}  // namespace

ImFont* LoadNameEntryFont() {
  // Cleared first, so that any failure below leaves NameEntryFont returning nullptr.
  g_font = nullptr;
  if (!ImGui::GetCurrentContext()) return nullptr;
  std::optional<FontMatch> match = ResolveFontName(kFontFace, false);
  if (!match) return nullptr;
  ImGuiIO& io = ImGui::GetIO();
  ImFontConfig config;
  // FontNo picks the matched face inside a font collection file.
  config.FontNo = match->index;
  g_font = io.Fonts->AddFontFromFileTTF(match->path.c_str(), kFontPixels, &config,
                                        io.Fonts->GetGlyphRangesJapanese());
  return g_font;
}

ImFont* NameEntryFont() { return g_font; }

bool ImGuiNameEntryView::DrawFrame(NameEntryForm& form) {
  // showing_ marks the first frame, on which the field is given the form's current name.
  if (!showing_) {
    showing_ = true;
    field_.Begin(form.edit1);
  }
  if (form.closed()) {
    showing_ = false;
    field_.End();
    return false;
  }
  if (g_font) ImGui::PushFont(g_font);
  // No close box: "ＯＫ" with valid names is the way out.
  const ImVec2 origin = BeginFixedDialog(kCaption, NameEntryForm::kClientWidth,
                                         NameEntryForm::kClientHeight, nullptr);
  // Positions are offsets from the dialog's client origin, which lies below the title bar.
  auto place = [&](float x, float y) { ImGui::SetCursorPos(ImVec2(origin.x + x, origin.y + y)); };

  place(8, 8);
  ImGui::TextUnformatted(kPrompt);
  place(8, 24);
  ImGui::TextUnformatted(kLimit);

  place(8, 64);
  // Typing writes into form.edit1 directly, and any text the form puts back there is shown in the
  // field on the next frame.
  field_.Draw("##edit1", form.edit1, 81, 20);

  place(192, 56);
  if (ImGui::Button(kOk, ImVec2(75, 33))) form.Button1Click();
  place(192, 16);
  if (ImGui::Button(kDefault, ImVec2(75, 25))) form.Button2Click();

  EndFixedDialog();
  if (g_font) ImGui::PopFont();
  // Either button may have closed the form.
  if (form.closed()) {
    showing_ = false;
    field_.End();
    return false;
  }
  return true;
}

}  // namespace quill
