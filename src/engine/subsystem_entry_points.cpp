// Entry points into subsystems still to be built: empty, or answering "nothing there".
#include "engine/subsystem_entry_points.h"

#include "engine/engine.h"
#include "graphics/overlay_command.h"
#include "graphics/parts_commands.h"
#include "graphics/wipe_and_effect.h"

namespace quill {

// Each entry point forwards to a subsystem reached through the Engine held by reference. Nothing
// is owned here, so the engine must outlive this object.
void SubsystemEntryPoints::PictureCommand(std::string_view arg) {
  engine_.composition().PictureCommand(arg);
}
void SubsystemEntryPoints::ClearLayers(std::string_view arg) {
  engine_.composition().ClearLayers(arg);
}
int SubsystemEntryPoints::SpriteCommand(std::string_view arg) {
  return engine_.composition().SpriteCommand(arg);
}
// ptset draws on the display: onto the screen buffer, then shown.
void SubsystemEntryPoints::PartsSet(std::string_view arg) {
  // The lambda lets ReadPtsetArguments evaluate each numeric piece as an expression against the
  // engine's banks. It captures the engine by reference and is used only during this call.
  Engine& e = engine_;
  PtsetArguments a = ReadPtsetArguments(
      arg, [&e](std::string_view text) { return EvalExpression(text, e.banks(), e); });
  // The drawing lands in the screen buffer only. Present then pushes that buffer to the display;
  // without it the change stays invisible until something else presents the screen.
  DrawPtset(e.pictures().parts, a, e.screen());
  e.platform().Present(e.screen());
}
void SubsystemEntryPoints::CloseWindow() { engine_.message_window().CloseWindow(); }
void SubsystemEntryPoints::PartsLoad(std::string_view arg) {
  Engine& e = engine_;
  // RunPartsload's result is stored in S-bank entry 15, where the script can read it once the
  // command returns.
  e.banks().SetS(15, RunPartsload(arg, e.picture_loader(), e.pictures().parts, e.parts_pressed()));
}
void SubsystemEntryPoints::BackgroundCommand(std::string_view arg) {
  engine_.composition().BackgroundCommand(arg);
}
void SubsystemEntryPoints::FixScreen() { engine_.composition().FixScreen(); }
void SubsystemEntryPoints::OpenWindow() { engine_.message_window().OpenWindow(); }
void SubsystemEntryPoints::OverlayCommand(std::string_view arg) {
  // The qualified name calls the free function quill::OverlayCommand. An unqualified call here
  // would find this member first and call itself.
  quill::OverlayCommand(engine_, arg);
}
void SubsystemEntryPoints::EffectCommand(std::string_view arg) {
  // Qualified for the same reason: the free quill::EffectCommand, not this member.
  quill::EffectCommand(engine_, arg);
}
// Calls the free quill::WipeSet with the engine, not this member.
void SubsystemEntryPoints::WipeSet(std::string_view arg) { quill::WipeSet(engine_, arg); }
void SubsystemEntryPoints::PutTextGlyph(std::string_view character, int x, int y) {
  engine_.message_window().PutTextGlyph(character, x, y);
}
void SubsystemEntryPoints::DrawNamePlate(std::string_view name) {
  engine_.message_window().DrawNamePlate(name);
}
void SubsystemEntryPoints::DrawRuby(std::string_view text, int x, int y) {
  engine_.message_window().DrawRuby(text, x, y);
}
// was_open is passed through unchanged, so the message window decides what a page change shows
// from the window's earlier state.
void SubsystemEntryPoints::PresentNewPage(bool was_open) {
  engine_.message_window().PresentNewPage(was_open);
}
void SubsystemEntryPoints::LayoutChanged(bool switched) {
  engine_.message_window().LayoutChanged(switched);
}
void SubsystemEntryPoints::UpdateScreen(int transition) {
  engine_.composition().UpdateScreen(transition);
}
// Until the transitions exist every transition but 0 (which draws nothing) is the cut.
void SubsystemEntryPoints::RunTransition(int transition) {
  engine_.transitions().RunTransition(transition);
}
void SubsystemEntryPoints::ComposeWindow() { engine_.message_window().ComposeWindow(); }
void SubsystemEntryPoints::PresentWindow() { engine_.message_window().PresentWindow(); }
void SubsystemEntryPoints::InvalidateWindowCache() {
  engine_.message_window().InvalidateWindowCache();
}
void SubsystemEntryPoints::RebuildScreen() { engine_.composition().RebuildScreen(); }
// A new page empties the name record that wipeset and ovr share.
void SubsystemEntryPoints::ForgetWipe() { engine_.transitions().set_overlay_name(""); }
void SubsystemEntryPoints::ShowClickIcon() { engine_.message_window().ShowClickIcon(); }
void SubsystemEntryPoints::EraseClickIcon() { engine_.message_window().EraseClickIcon(); }
void SubsystemEntryPoints::RedrawQuickButtons() { engine_.quick_buttons().DrawQuickBar(1); }
void SubsystemEntryPoints::UpdateMenus() { engine_.menus().UpdateMenus(); }
void SubsystemEntryPoints::QuickButtonHover() { engine_.quick_buttons().TrackHover(); }
bool SubsystemEntryPoints::FormCloseQuery() { return engine_.FormCloseQuery(); }
void SubsystemEntryPoints::FormDestroy() { engine_.FormDestroy(); }

void SubsystemEntryPoints::StartUpMessageWindow() { engine_.message_window().StartUp(); }
void SubsystemEntryPoints::StartUpQuickBar() { engine_.quick_buttons().StartUp(); }
void SubsystemEntryPoints::StartUpComposition() { engine_.composition().StartUp(); }

void SubsystemEntryPoints::OpenRightClickMenu(int x, int y) {
  engine_.menus().OpenRightClickMenu(x, y);
}
// The popup menu is modal, so it is never open while the engine handles input: nothing to close.
void SubsystemEntryPoints::CloseRightClickMenu() {}
void SubsystemEntryPoints::ShowConfirm(std::string_view question, int action) {
  engine_.confirmations().ShowConfirm(question, action);
}
void SubsystemEntryPoints::ResetTitleMenus() { engine_.menus().ResetTitleMenus(); }
// Pointer moves over the map are ignored, and both coordinates go unused.
void SubsystemEntryPoints::MapMouseMove(int, int) {}
Picture* SubsystemEntryPoints::MessageWindowImage() {
  Picture& image = engine_.message_window().window_image();
  // An empty window image is reported as nullptr, so callers test one pointer instead of the
  // picture. Otherwise the pointer refers into the message window's own image and is valid only as
  // long as that image is.
  return image.empty() ? nullptr : &image;
}

}  // namespace quill
