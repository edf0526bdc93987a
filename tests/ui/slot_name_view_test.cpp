// The record slot's name dialog in the window on SDL's dummy video driver: Japanese typed through
// the input method reaches the edit box, which holds 36 bytes; OK keeps 30.
#include "ui/slot_name_view.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "common/sjis.h"
#include "platform/sdl/sdl_platform.h"
#include "tests/support/ignored_events.h"

namespace quill {
namespace {

// Types into the field on frame 3, then presses OK on frame 6 (gives up after 40 frames).
class Typist : public ModalDialog {
 public:
  Typist(SlotNameDialog& dialog, SlotNameForm& form, SDL_Window* window)
      : dialog_(dialog), form_(form), window_(window) {}
  std::string_view Kind() const override { return "slot name"; }
  bool Answer(const std::vector<std::string>&, std::string*) override { return false; }
  bool DrawFrame() override {
    bool open = dialog_.DrawFrame();
    ++frame_;
    if (frame_ == 3) {
      SDL_Event e{};
      e.type = SDL_TEXTINPUT;
      e.text.windowID = SDL_GetWindowID(window_);
      // Twenty full-width characters in two events, as an input method commits them.
      std::snprintf(e.text.text, sizeof e.text.text, "%s", "あいうえおかきくけこ");
      SDL_PushEvent(&e);
      std::snprintf(e.text.text, sizeof e.text.text, "%s", "さしすせそたちつてと");
      SDL_PushEvent(&e);
    } else if (frame_ == 6) {
      edit_before_ok = form_.edit();
      form_.OkClick();
    }
    gave_up = frame_ >= 40;
    return open && !gave_up;
  }
  std::string edit_before_ok;
  bool gave_up = false;

 private:
  SlotNameDialog& dialog_;
  SlotNameForm& form_;
  SDL_Window* window_;
  int frame_ = 0;
};

TEST(SlotNameView, TypedTextIsHeldToTheBoxAndCutByOk) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  auto platform = std::make_unique<SdlPlatform>("/nonexistent/game");
  std::string error;
  ASSERT_TRUE(platform->Open(&error)) << error;
  test::IgnoredEvents sink;
  platform->SetEventSink(&sink);
  platform->PumpMessages();

  SlotNameForm form;
  form.FormShow("");
  ImGuiSlotNameView view;
  SlotNameDialog dialog(form, &view);
  Typist typist(dialog, form, platform->window());
  platform->RunModal(typist);

  EXPECT_FALSE(typist.gave_up);
  EXPECT_EQ(typist.edit_before_ok, "あいうえおかきくけこさしすせそたちつ");  // 36 bytes
  EXPECT_TRUE(form.closed());
  EXPECT_EQ(SjisToUtf8Lossy(form.NameSjis()), "あいうえおかきくけこさしすせそ");
}

}  // namespace
}  // namespace quill
