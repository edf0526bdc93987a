// The game screen's pointer, wheel and key handlers: advancing text, auto and skip mode, the quick
// buttons, the right-click action and the screens that own the input while they are open. The
// handlers only change state; the frame loop and the timer do the rest.
#include "engine/engine.h"
#include "platform/keys.h"

namespace quill {
namespace {

// Turns a button into the index the log view, gallery viewer and recollection take: 0 left, 1
// right, 2 middle. Any other value falls back to 0.
int ButtonIndex(MouseButton button) {
  switch (button) {
    case MouseButton::Left:
      return 0;
    case MouseButton::Right:
      return 1;
    case MouseButton::Middle:
      return 2;
  }
  return 0;
}

bool SettingOn(Engine& e, SettingId id) { return e.settings().Int(id) != 0; }

// With "CS_SWAP" on, Shift and Ctrl exchange their roles.
int SwapShiftControl(Engine& e, int key) {
  if (!SettingOn(e, SettingId::CS_SWAP)) return key;
  if (key == kKeyShift) return kKeyControl;
  if (key == kKeyControl) return kKeyShift;
  return key;
}

// Auto mode is turned on in this file by copying S027 into S026; this turns it off by zeroing S026
// and S061.
void AutoModeOff(Engine& e) {
  e.banks().SetS(26, 0);
  e.banks().SetS(61, 0);
}

// Stops the voice, sets S060 to 2 and redraws the quick bar with skip shown.
void SkipModeOn(Engine& e) {
  e.sound().StopVoice();
  e.banks().SetS(60, 2);
  e.skip_mode = true;  // before the redraw, which shows the real mode
  e.quick_buttons().DrawQuickBar(1);
}

// The backlog with button 6 shown pressed while it opens.
void OpenBacklog(Engine& e) {
  // S065 is 2 while the bar redraws and the log opens, then goes back to 1 once OpenLogView
  // returns.
  e.banks().SetS(65, 2);
  e.quick_buttons().DrawQuickBar(1);
  e.log_view().OpenLogView();
  e.banks().SetS(65, 1);
}

}  // namespace

// The platform callbacks map directly onto the form-style handlers below, so a key press can
// replay a click through the same path.
void Engine::OnMouseDown(MouseButton button, int x, int y) { PBMouseDown(button, x, y); }
void Engine::OnMouseUp(MouseButton button, int x, int y) { PBMouseUp(button, x, y); }
void Engine::OnMouseMove(int x, int y) { PBMouseMove(x, y); }
void Engine::OnMouseWheel(int delta, int, int) { FormMouseWheel(delta); }

// Shift and Ctrl pass only on their first press since the last release; OnKeyUp clears the held
// flags. Every other key goes straight through.
void Engine::OnKeyDown(int key) {
  // Held modifier keys repeat on some systems; Shift and Ctrl toggle modes, so only their first
  // press counts.
  bool* held = key == kKeyShift ? &shift_held : key == kKeyControl ? &control_held : nullptr;
  if (held) {
    if (*held) return;
    *held = true;
  }
  FormKeyDown(key);
  // Neither backend delivers these as typed characters; the game reads them as such.
  switch (key) {
    case kKeyEnter:
      FormKeyPress('\r');
      break;
    case kKeyBackspace:
      FormKeyPress('\b');
      break;
    case kKeyEscape:
      FormKeyPress('\x1b');
      break;
    case kKeySpace:
      FormKeyPress(' ');
      break;
    default:
      break;
  }
}

// Clearing the held flag lets the next press of that key reach FormKeyDown again.
void Engine::OnKeyUp(int key) {
  if (key == kKeyShift) shift_held = false;
  if (key == kKeyControl) control_held = false;
  FormKeyUp(key);
}

void Engine::OnChar(std::string_view sjis) {
  // Only single-byte characters have a meaning here; the space comes with its key.
  if (sjis.size() != 1) return;
  char c = sjis[0];
  // Control bytes and the space are dropped here, because OnKeyDown already sent the space as a
  // key press.
  if (static_cast<unsigned char>(c) <= ' ') return;
  FormKeyPress(c);
}

// Delivers a press to the first owner that claims it, in this order. Script click modes come
// first, then the simple settings screen, a transition, a pending confirmation and the panic
// screen. The log view and other screens follow, then auto mode, sleep, skip mode, the quick
// buttons, and finally the current wait or choice. Each owner returns, so later rules never see
// that click.
void Engine::PBMouseDown(MouseButton button, int x, int y) {
  SubsystemEntryPoints& sub = subsystems_;
  bool left = button == MouseButton::Left;
  bool right = button == MouseButton::Right;
  int b = ButtonIndex(button);
  bool cv_through = SettingOn(*this, SettingId::CV_THROUGH);
  pointer_x = x;
  pointer_y = y;

  // Special click modes a script sets in S056.
  switch (banks_.S(56)) {
    case 56:
      if (right) break;  // this mode leaves right clicks to the rules below
      sleep_frames = 0;
      sound_.StopVoice();
      // Mode 56 cancels any sleep, voice and transition. It clears the mode, answers a pending
      // confirmation and returns to the title.
      if (transition_running) transition_interrupt = 1;
      banks_.SetS(56, 0);
      if (confirm_pending != 0) confirmations_.AnswerConfirm(MouseButton::Right, true);
      confirmations_.ReturnToTitle();
      return;
    case 57:
      banks_.SetS(56, 0);
      // Mode 57 clears the mode and jumps to the name in slot 8; mode 66 swallows every click.
      Go(banks_.NameSlot(8));
      return;
    case 66:
      return;
    default:
      break;
  }
  if (settings_screens_.simple().open()) {
    settings_screens_.simple().MouseDown(x, y);
    return;
  }
  if (transition_running) {
    // A click during a transition cuts it short; with CV_THROUGH on, the voice keeps playing.
    if (!cv_through) sound_.StopVoice();
    transition_interrupt = 1;
    return;
  }
  if (confirm_pending != 0) {
    confirmations_.AnswerConfirm(button, false);
    return;
  }
  if (panic_shown) {
    screen_pauses_.EndPanic();
    return;
  }
  if (left) popup_open = false;
  if (busy) return;
  // A left click stops the voice unless the wait is kWaitPageVoice or CV_THROUGH is on. It also
  // leaves the voice when click_debounce is still 3 or more, meaning at most two frames have
  // passed since the last click set it to 5.
  if (left && !(wait_kind == kWaitPageVoice || click_debounce >= 3 || cv_through)) {
    sound_.StopVoice();
  }
  if (log_view_open) {
    log_view_.MouseDown(b, x, y);
    return;
  }
  switch (screen_mode) {
    case 0:
    case 4:  // the map takes its clicks as a choice below
      break;
    case 1:
      screen_pauses_.ShowWindow();
      return;
    case 2:
      log_view_.MouseDown(b, x, y);
      return;
    case 5:
      scroll_roll_.StopScrollRoll(false);
      return;
    case 6:
      gallery_viewer_.MouseDown(b, x, y);
      return;
    case 8:
      recollection_.MouseDown(b, x, y);
      return;
    case 9:
      if (right) {
        page_view_.ClosePageView();
      } else {
        quick_buttons_.PressQuickButton(quick_buttons_.hovered());
      }
      return;
    default:  // 3 the staff roll, 7 and 10
      return;
  }

  bool choice = choice_mode != 0;
  // Auto mode on the game screen with the window shown takes every non-choice click here. A click
  // on the gauge, a quick button, a shortened wait or finish_now each end the click. A right click
  // turns auto off instead of running the right-click action.
  if (screen_mode == 0 && window_open && !skip_mode && AutoLevel() > 0) {
    if (quick_buttons_.ClickAutoGauge(x, y)) return;
    if (!choice) {
      if (left) {
        if (!quick_buttons_.PressQuickButton(quick_buttons_.hovered())) {
          // Auto mode: the click shortens the wait instead of turning the page.
          if (wait_kind != kWaitNone && auto_wait_ticks > 0) {
            // With one tick left, the next timer tick ends the auto wait and turns the page unless
            // a voice is still playing.
            auto_wait_ticks = 1;
          } else {
            finish_now = true;
          }
        }
        click_debounce = 5;
      } else {
        AutoModeOff(*this);
        quick_buttons_.DrawQuickBar(1);
      }
      return;
    }
  }
  bool typing = one_by_one && wait_kind == kWaitNone && !choice;
  if (typing) finish_now = true;
  // A click during a script sleep only ends the sleep and sets S019 to 1.
  if (sleep_frames != 0) {
    sleep_frames = 0;
    banks_.SetS(19, 1);
    return;
  }
  // Outside a choice, any click in skip mode just leaves skip mode.
  if (skip_mode && !choice) {
    LeaveSkipMode();
    return;
  }
  if (typing) finish_now = true;
  if (left && !choice) {
    quick_buttons_.HoverQuickBar(x, y);
    if (quick_buttons_.PressQuickButton(quick_buttons_.hovered())) return;
  }

  if (right) {
    // On the click map and the selection tree a right click confirms. Elsewhere, only the game
    // screen runs the right-click action.
    if (choice_mode == kChoiceClickMap || choice_mode == kChoiceTree) {
      choices_.ConfirmChoice();
    } else if (screen_mode == 0) {
      RightClickAction();
    }
    return;
  }
  // A middle click does nothing but restart the debounce.
  if (!left) {
    click_debounce = 5;
    return;
  }
  // A left click clears any wait and acts on its kind: a page wait turns the page, a continue wait
  // erases the click icon and a choice wait closes the choice display.
  if (!choice) {
    switch (wait_kind) {
      case kWaitPage:
      case kWaitPageVoice:
      case kWaitPageNoIcon:
        NewPage();
        break;
      case kWaitContinue:
        sub.EraseClickIcon();
        break;
      case kWaitChoice:
        choices_.CloseChoiceDisplay();
        break;
      default:
        break;
    }
    wait_kind = kWaitNone;
  } else if (click_debounce == 0) {
    choices_.ConfirmChoice();
    quick_buttons_.PressQuickButton(quick_buttons_.hovered());
  }
  click_debounce = 5;
}

// Moves reach the same owners as presses, in the same order, but only when not busy and with no
// transition running.
void Engine::PBMouseMove(int x, int y) {
  SubsystemEntryPoints& sub = subsystems_;
  pointer_x = x;
  pointer_y = y;
  if (busy || transition_running) return;
  if (settings_screens_.simple().open()) {
    settings_screens_.simple().MouseMove(x, y);
    return;
  }
  if (confirm_pending != 0) {
    confirmations_.HoverConfirm(x, y);
    return;
  }
  if (log_view_open) {
    log_view_.MouseMove(x, y);
    return;
  }
  switch (screen_mode) {
    case 0:
      break;
    case 4:
      sub.MapMouseMove(x, y);
      return;
    case 6:
      gallery_viewer_.MouseMove(x, y);
      return;
    case 8:
      recollection_.MouseMove(x, y);
      return;
    case 9:
      quick_buttons_.HoverQuickBar(x, y);
      return;
    default:
      return;
  }
  // Choice modes 1 and 2 hover both the quick bar and the choices, mode 4 hovers zones and mode 6
  // hovers the tree. With no choice, the quick bar hovers only outside skip mode.
  switch (choice_mode) {
    case 0:
      if (!skip_mode) quick_buttons_.HoverQuickBar(x, y);
      break;
    case 1:
    case 2:
      quick_buttons_.HoverQuickBar(x, y);
      choices_.UpdateHover(x, y);
      break;
    case 4:
      choices_.UpdateZoneHover(x, y);
      break;
    case 6:
      selection_tree_.UpdateTreeHover(x, y);
      break;
    default:
      break;
  }
}

// A release goes to every open owner rather than only the first one. On the game screen it always
// releases a pressed quick button.
void Engine::PBMouseUp(MouseButton button, int x, int y) {
  int b = ButtonIndex(button);
  if (settings_screens_.simple().open()) settings_screens_.simple().MouseUp(x, y);
  if (log_view_open) log_view_.MouseUp(b, x, y);
  if (screen_mode == 0) {
    quick_buttons_.ReleasePressed();
  } else if (screen_mode == 8) {
    recollection_.MouseUp(b, x, y);
  }
}

void Engine::FormMouseWheel(int delta) {
  // Opening a screen may pump messages; a wheel turn meanwhile is dropped.
  static bool handling = false;
  // The static flag is cleared again at the end of the call, so only a turn that arrives while the
  // previous one is still being handled is lost.
  if (handling || delta == 0) return;
  handling = true;
  if (log_view_open) {
    log_view_.ScrollLogView(delta > 0 ? 1 : -1);
  } else if (confirm_pending != 0 || busy || background_animation_.running()) {
    // nothing
  } else if (screen_mode == 9) {
    // Turning the wheel down (a negative delta) steps the page view by -1.
    page_view_.StepPageView(delta < 0 ? -1 : 1);  // down: newer, up: older
  } else if (screen_mode == 0 && choice_mode == 0 && delta > 0) {
    if (settings_.Int(SettingId::WHEEL_MODE) == 0) {
      page_view_.OpenPageView();
    } else {
      OpenBacklog(*this);
    }
  }
  handling = false;
}

void Engine::FormKeyDown(int key) {
  if (confirm_pending != 0 || log_view_open || transition_running || busy) return;
  // Choice mode 1 takes only the up and down arrows, which move the pointer one entry.
  if (choice_mode == 1) {
    if (key == kKeyUp) choices_.MoveChoicePointer(-1);
    if (key == kKeyDown) choices_.MoveChoicePointer(1);
    return;
  }
  bool page_view_free = choice_mode == 0 && !background_animation_.running();
  if (screen_mode == 9) {
    if (!page_view_free) return;
    if (key == kKeyLeft) page_view_.StepPageView(1);
    if (key == kKeyRight) page_view_.StepPageView(-1);
    return;
  }
  if (screen_mode != 0) return;
  // The swap happens after the page-view keys, so CS_SWAP affects only the game-screen keys below.
  int k = SwapShiftControl(*this, key);
  if (k == kKeyTab) {
    RightClickAction();
  } else if (k == kKeyShift) {
    skip_mode = false;
    if (banks_.S(27) == 0) banks_.SetS(27, 4);
    banks_.SetS(26, AutoLevel() > 0 ? 0 : banks_.S(27));
    quick_buttons_.DrawQuickBar(1);
  } else if (k == kKeyControl) {
    // Ctrl toggles skip mode; entering skip also turns auto mode off. LeaveSkipMode runs before
    // SkipModeOn.
    if (skip_mode) {
      LeaveSkipMode();
    } else {
      AutoModeOff(*this);
      LeaveSkipMode();
      SkipModeOn(*this);
    }
  } else if (k == kKeyLeft) {
    if (page_view_free) page_view_.OpenPageView();
  } else if (k >= kKeyF1 && k <= kKeyF12) {
    quick_buttons_.FunctionKey(k);
  }
}

void Engine::FormKeyUp(int key) {
  if (log_view_open) return;
  // Releasing the key that acts as Ctrl ends skip mode however it began, so a skip started with
  // Ctrl lasts only while the key is held.
  if (SwapShiftControl(*this, key) != kKeyControl) return;
  skip_mode = false;
  if (screen_mode == 0) {
    banks_.SetS(60, 0);
    if (!busy) quick_buttons_.DrawQuickBar(1);
  }
}

void Engine::FormKeyPress(char c) {
  if (confirm_pending != 0) return;
  if (log_view_open) {
    if (c == '\b') log_view_.CloseLogView();
    return;
  }
  // These keys are handled before the busy and transition check. Enter and Z replay a left click
  // at the last pointer position, and V replays the last voice.
  switch (c) {
    case '\r':
    case 'Z':
    case 'z':
      PBMouseDown(MouseButton::Left, pointer_x, pointer_y);
      PBMouseUp(MouseButton::Left, pointer_x, pointer_y);
      return;
    case 'V':
    case 'v':
      sound_commands_.ReplayLastVoice();
      return;
    default:
      break;
  }
  if (transition_running || busy) return;
  // The S000 limits match UpdateMenus. Load needs S000 below 2, while quick save and save need it
  // to be 0.
  bool save_screens = screen_mode == 0 && !background_animation_.running();
  int s0 = banks_.S(0);
  switch (c) {
    case 'W':
    case 'w':
      if (screen_mode == 1) {
        screen_pauses_.ShowWindow();
      } else if (screen_mode == 0) {
        screen_pauses_.HideWindow();
      }
      break;
    case 'C':
    case 'c':
      CancelAutoSkip(true);
      settings_screens_.OpenSettings();
      break;
    case '\b':
      if (save_screens) OpenBacklog(*this);
      break;
    case '\x1b':
      popup_open = false;
      break;
    case ' ':
      if (screen_mode == 0) {
        // Space presses quick button 2 and clears S060.
        quick_buttons_.PressQuickButton(2);
        banks_.SetS(60, 0);
      }
      break;
    case 'L':
    case 'l':
      if (save_screens && s0 < 2) {
        sound_commands_.PlayNamed("SSE06");
        save_data_.ShowSaveLoadDialog(0);
      }
      break;
    case 'Q':
    case 'q':
      if (save_screens && s0 < 1) save_data_.QuickSave();
      break;
    case 'S':
    case 's':
      if (save_screens && s0 < 1) {
        sound_commands_.PlayNamed("SSE05");
        save_data_.ShowSaveLoadDialog(1);
      }
      break;
    case 'X':
    case 'x':
      PBMouseDown(MouseButton::Right, pointer_x, pointer_y);
      PBMouseUp(MouseButton::Right, pointer_x, pointer_y);
      break;
    default:
      break;
  }
}

// A second right-click action while the popup flag is set closes the menu instead. Otherwise
// RC_MODE picks the action, and values outside 0 to 4 do nothing.
void Engine::RightClickAction() {
  SubsystemEntryPoints& sub = subsystems_;
  if (popup_open) {
    sub.CloseRightClickMenu();
    popup_open = false;
    return;
  }
  switch (settings_.Int(SettingId::RC_MODE)) {
    case 0:
      // The menu is modal and sets the popup flag itself.
      sub.OpenRightClickMenu(pointer_x, pointer_y);
      break;
    case 1:
      screen_pauses_.HideWindow();
      break;
    case 2:
      SkipModeOn(*this);
      break;
    case 3:
      // Auto mode turns on at level S027, which first defaults to 5 here (Shift uses 4).
      if (banks_.S(27) == 0) banks_.SetS(27, 5);
      banks_.SetS(26, banks_.S(27));
      quick_buttons_.DrawQuickBar(1);
      break;
    case 4:
      screen_pauses_.ShowPanic();
      break;
    default:
      break;
  }
}

}  // namespace quill
