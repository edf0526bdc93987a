// The frame loop (AppIdle) and the 55 ms timer (Timer1Timer): the script side of both.
#include "engine/engine.h"

namespace quill {
namespace {

// Every frame path in AppIdle ends by calling sleep_until(kFrameMs), so a frame lasts at least 20
// ms, measured from the time taken at the frame's start.
constexpr uint32_t kFrameMs = 20;

}  // namespace

// Runs one frame. The checks come in a fixed order and each early exit still paces the frame. An
// open log view or pending confirmation freezes the frame. A game start, a busy video or an exit
// request each take the whole frame. Only then does the script advance.
void Engine::AppIdle() {
  ++frame_counter;
  uint32_t t0 = platform_.NowMs();
  if (click_debounce > 0) --click_debounce;
  // Sleeps only the time left in the frame. If the work took 25 ms and ms is 20, it does not sleep
  // at all. The unsigned subtraction keeps elapsed correct across a wrap of NowMs.
  auto sleep_until = [&](uint32_t ms) {
    uint32_t elapsed = platform_.NowMs() - t0;
    if (elapsed < ms) platform_.SleepMs(ms - elapsed);
  };
  if (log_view_open || confirm_pending != 0) {
    sleep_until(kFrameMs);
    return;
  }
  if (screen_mode == 6) gallery_viewer_.Frame();
  if (screen_mode == 0) {
    if (start_game) {
      start_game = false;
      BeginGame();
      sleep_until(kFrameMs);
      return;
    }
    if (busy) {
      video_player_.Frame();
      sleep_until(kFrameMs);
      return;
    }
    NextRandom();  // the sequence advances every frame
    if (exit_requested) {
      CloseMainWindow();
      sleep_until(kFrameMs);
      return;
    }
    loop_animation_.Step();
    // In skip mode any wait is dropped at once, and page waits turn the page first.
    if (skip_mode && wait_kind != kWaitNone) {
      if (wait_kind == kWaitPage || wait_kind == kWaitPageVoice || wait_kind == kWaitPageNoIcon) {
        NewPage();
      }
      wait_kind = kWaitNone;
    }
    // The script steps only when there is no choice, no tick wait, no click wait and no wait for a
    // voice to end.
    if (choice_mode == 0 && wait_ticks == 0 && wait_kind == kWaitNone && !voice_end_wait) {
      // A positive count loses one per frame. A negative count never reaches zero here, so it
      // holds until a click in PBMouseDown sets it to 0.
      if (sleep_frames != 0) {
        if (sleep_frames > 0) --sleep_frames;
      } else if (script_enabled) {
        StepScript();
        int d = AutoLevel();
        // When auto mode is on, the frame length follows the level: a level of 3 gives 4*3+15 = 27
        // ms. This path returns before the background animation's frame.
        if (d > 0) {
          sleep_until(static_cast<uint32_t>(4 * d + 15));
          return;
        }
      }
    }
  }
  background_animation_.Frame(frame_counter);
  sleep_until(kFrameMs);
}

// Runs on each timer tick. The tick counter, the music stream and the video panel are served
// before any early return. Auto page turns happen only on the game screen with nothing else open.
void Engine::Timer1Timer() {
  ++tick_counter;
  sound_.UpdateMusicStream();
  if (video_player_.PanelTick()) return;
  comic_symbol_.Tick(tick_counter);
  if (screen_mode == 8) {
    recollection_.Tick();
    return;
  }
  // Everything below runs only on screen 0, with no log view, not busy and the simple settings
  // screen closed.
  if (screen_mode != 0 || log_view_open || busy || settings_screens_.simple().open()) return;
  if (choice_mode != 0 && confirm_pending == 0) {
    choices_.ChoiceTimerTick();
    return;
  }
  bool voice_playing = sound_.IsVoicePlaying();
  // Clearing this flag lets AppIdle resume the script once the voice has stopped.
  if (!voice_playing) voice_end_wait = false;
  // While tick waits remain, the quick-button hover and the deferred music start wait too.
  if (wait_ticks > 0) {
    --wait_ticks;
    return;
  }
  subsystems_.QuickButtonHover();
  sound_.DeferredMusicStart();
  if (wait_kind == kWaitNone || busy || screen_mode != 0) return;
  // Without auto mode a wait is left for a click; every wait but kWaitPageNoIcon shows the click
  // icon.
  if (AutoLevel() <= 0) {
    if (wait_kind != kWaitPageNoIcon) subsystems_.ShowClickIcon();
    return;
  }
  // Example: with 2 ticks left, one tick leaves 1 and the next leaves 0. If the voice is still
  // playing, the count goes back to 1, so the turn waits one tick at a time.
  if (auto_wait_ticks > 0) {
    --auto_wait_ticks;
    // The page stays until the voice has ended.
    if (auto_wait_ticks == 0 && voice_playing) auto_wait_ticks = 1;
  } else if (voice_playing) {
    auto_wait_ticks = 1;
  }
  if (auto_wait_ticks > 0) return;
  // A page wait turns the page only while the text window is open, but the wait is cleared either
  // way.
  switch (wait_kind) {
    case kWaitPage:
    case kWaitPageVoice:
    case kWaitPageNoIcon:
      if (window_open) NewPage();
      break;
    case kWaitChoice:
      choices_.CloseChoiceDisplay();
      break;
    default:
      break;
  }
  wait_kind = kWaitNone;
}

}  // namespace quill
