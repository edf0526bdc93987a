// The save/load dialog in the window on SDL's dummy video driver: the keyboard moves the
// selection (Down released) and Enter saves to the selected slot; the thumbnail shows beside the
// list.
#include "ui/save_load_view.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "engine/engine.h"
#include "platform/sdl/sdl_platform.h"
#include "tests/support/fixture_game.h"
#include "tests/support/temp_dir.h"

namespace quill {
namespace {

// Drives the dialog with keys: Down pressed on frame 3 and released on frame 4, Enter on frame 7.
// Gives up after 60 frames.
class Keyboard : public ModalDialog {
 public:
  Keyboard(SaveLoadDialog& dialog, SdlPlatform& platform) : dialog_(dialog), platform_(platform) {}
  std::string_view Kind() const override { return "keys"; }
  bool Answer(const std::vector<std::string>&, std::string*) override { return false; }
  bool DrawFrame() override {
    bool open = dialog_.DrawFrame();
    ++frame_;
    if (frame_ == 3) {
      Key(SDL_KEYDOWN, SDLK_DOWN);
    } else if (frame_ == 4) {
      Key(SDL_KEYUP, SDLK_DOWN);
    } else if (frame_ == 7) {
      selected_before_enter = dialog_.selected();
      thumbnail_shown = !dialog_.thumbnail().empty();
      Key(SDL_KEYDOWN, SDLK_RETURN);
    } else if (frame_ == 8) {
      Key(SDL_KEYUP, SDLK_RETURN);
    }
    gave_up = frame_ >= 60;
    return open && !gave_up;
  }
  int selected_before_enter = -1;
  bool thumbnail_shown = false, gave_up = false;

 private:
  void Key(SDL_EventType type, SDL_Keycode key) {
    SDL_Event e{};
    e.type = type;
    e.key.windowID = SDL_GetWindowID(platform_.window());
    e.key.keysym.sym = key;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    SDL_PushEvent(&e);
  }
  SaveLoadDialog& dialog_;
  SdlPlatform& platform_;
  int frame_ = 0;
};

TEST(SaveLoadView, KeysMoveTheSelectionAndSave) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  test::TempDir dir;
  setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
  test::FixtureGame game(dir / "game");
  game.Script("_config", "MAKER_REG:QuillTests\nGAME_ID:View\n");
  game.Script("main", "*bg s0f0\none\n\\\n");
  game.Write();
  auto platform = std::make_unique<SdlPlatform>(game.folder());
  std::string error;
  ASSERT_TRUE(platform->Open(&error)) << error;
  InstallSaveLoadView();
  Engine engine(*platform, {});
  ASSERT_TRUE(engine.FormCreate());
  engine.AppIdle();
  SaveData& saves = engine.save_data();
  ASSERT_TRUE(saves.SaveSlot(2, true));  // the row Down moves to from slot 1
  engine.settings_screens().Write(SettingId::LastSaveSlot, 0);

  SaveLoadDialog& dialog = saves.dialog();
  dialog.Show(1);
  Keyboard keys(dialog, *platform);
  platform->RunModal(keys);
  EXPECT_FALSE(keys.gave_up);
  EXPECT_EQ(keys.selected_before_enter, 1);
  EXPECT_TRUE(keys.thumbnail_shown);
  EXPECT_TRUE(dialog.closed());
  EXPECT_EQ(engine.settings().Int(SettingId::LastSaveSlot), 2);  // saved again
  EXPECT_FALSE(std::filesystem::exists(saves.SlotPath(1)));
}

}  // namespace
}  // namespace quill
