// The settings dialog in the window (SDL's dummy video driver): a player's change of the screen
// mode in the dialog switches the real window to full screen and back once the dialog closes.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "engine/engine.h"
#include "persist/settings_dialog.h"
#include "persist/settings_screens.h"
#include "platform/sdl/sdl_platform.h"
#include "tests/support/fixture_game.h"
#include "tests/support/temp_dir.h"

namespace quill {
namespace {

// Stands in for the player in front of the drawn dialog: on its third frame it picks the screen
// mode, as the radio button does, and closes the dialog.
struct PlayerAtTheDialog {
  int smode = 0;
  int frames = 0;
  bool armed_when_changed = false;
  bool operator()(SettingsDialog& dialog) {
    if (++frames == 3) {
      armed_when_changed = dialog.armed();
      dialog.Change(*dialog.Find("SMode"), smode);
      dialog.Press("閉じる");
    }
    return !dialog.closed() && frames < 50;
  }
};

class SettingsWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("XDG_CONFIG_HOME", (dir_ / "config").c_str(), 1);
    test::FixtureGame game(dir_ / "game");
    game.Script("_config", "MAKER_REG:QuillTests\nGAME_ID:SettingsWindow\n");
    game.Script("main", "text\n");
    game.Write();
    std::string error;
    platform_ = std::make_unique<SdlPlatform>(game.folder());
    ASSERT_TRUE(platform_->Open(&error)) << error;
    engine_ = std::make_unique<Engine>(*platform_, EngineOptions{});
    ASSERT_TRUE(engine_->FormCreate());
  }
  void TearDown() override { SettingsDialog::SetView(nullptr); }

  // Opens the settings as the toolbar's 設定 does, with the player choosing `smode`.
  void ChooseScreenMode(int smode) {
    PlayerAtTheDialog player{smode};
    SettingsDialog::SetView([&player](SettingsDialog& d) { return player(d); });
    engine_->settings_screens().OpenSettings();
    EXPECT_TRUE(player.armed_when_changed);
    EXPECT_LT(player.frames, 50) << "the dialog did not close";
  }

  test::TempDir dir_;
  std::unique_ptr<SdlPlatform> platform_;
  std::unique_ptr<Engine> engine_;
};

TEST_F(SettingsWindow, TheScreenModeSwitchesTheWindowToFullScreenAndBack) {
  ASSERT_EQ(platform_->GetDisplayMode(), DisplayMode::Window);
  int dw = 0, dh = 0;
  platform_->GetDesktopSize(dw, dh);

  ChooseScreenMode(1);
  EXPECT_EQ(platform_->GetDisplayMode(), DisplayMode::FullScreen);
  EXPECT_TRUE(engine_->screen_mode_switch().full_screen_active());
  EXPECT_EQ(platform_->Layout().toolbar.h, 0);
  EXPECT_EQ(platform_->Layout().game_area.w, dw);
  EXPECT_EQ(engine_->settings_store()->ReadInt("SMode", -1), 1);
  EXPECT_FALSE(engine_->busy);

  ChooseScreenMode(0);
  EXPECT_EQ(platform_->GetDisplayMode(), DisplayMode::Window);
  EXPECT_FALSE(engine_->screen_mode_switch().full_screen_active());
  EXPECT_EQ(platform_->Layout().toolbar.h, kToolbarHeight);
  EXPECT_EQ(engine_->settings_store()->ReadInt("SMode", -1), 0);
}

}  // namespace
}  // namespace quill
