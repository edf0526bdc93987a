#pragma once
// Recollection mode: the scenes of `sys_flashbak` unlocked as their scripts load, the screen
// `kaisou` opens (ScreenMode 8) with its tabs, sub-tabs, scene grid and the ten record slots, and
// the replay of one scene or a slot's play-list from the scenes' "k_" scripts (ExtraMode 2), after
// which the game comes back to the screen and, once it closes, to the line after `kaisou`.
#include <array>
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

#include "common/picture.h"
#include "engine/call_stack.h"
#include "persist/recollection_layout.h"
#include "persist/record_slot_edits.h"
#include "persist/scene_list.h"
#include "persist/scene_preview.h"
#include "persist/slot_name_form.h"

namespace quill {

class Engine;

constexpr int kPlayQueueLength = 50;
constexpr int kDoubleClickTicks = 5;

class Recollection {
 public:
  explicit Recollection(Engine& engine) : engine_(engine), preview_(engine) {}

  // Start-up: `sys_flashbak` read once (a game without one has no scenes).
  void StartUp();
  // Every script load: the scene keyed by the script's name is unlocked.
  void UnlockScene(std::string_view script_name);

  // `kaisou`: the screen opens where the script stands, which is where it goes on once it closes.
  void OpenRecollection();
  // `vend` (and `end` or `exit` with nobody to return to) in a replayed scene, and シーンスキップ:
  // the next scene of the play-list, or back to the screen after the last.
  void NextScene();
  // 回想モード終了: straight back to the screen.
  void ReturnFromRecollection();

  // Input while ScreenMode is 8; button 0 left, 1 right.
  void MouseMove(int x, int y);
  void MouseDown(int button, int x, int y);
  void MouseUp(int button, int x, int y);
  // The 55 ms timer while ScreenMode is 8: the double-click countdown and the preview.
  void Tick();

  void set_slot_name_view(SlotNameView* view) { slot_name_view_ = view; }
  const SceneList& scene_list() const { return scenes_; }
  // The state dump's `recollection`: null unless the screen is open or a play-list plays.
  nlohmann::ordered_json StateJson() const;

 private:
  struct Drag {
    bool active = false;
    int from = -1;  // the slot entry dragged, -1 for a grid scene
    int32_t scene = 0;
    int offset_x = 0, offset_y = 0;  // the pointer inside the label
    Rect shown{};                    // where the label is on the display
  };

  RecordSlot& CurrentSlot();
  int SubTabCount() const;
  int CurrentSubTab() const;
  // A scene's entry (nullptr for a number the list does not hold) and its title.
  const SceneEntry* EntryOf(int32_t scene) const;
  std::string_view TitleOf(int32_t scene) const;
  // The scene under a grid cell or slot entry item, 0 for none.
  int32_t SceneOf(const RecollectionItem& item);
  RecollectionItem ItemAt(int x, int y);

  // Drawing into the screen buffer.
  void DrawTabs();
  void DrawSceneGrid();
  void DrawSlotPanel();
  void RedrawAll();  // all three, shown
  void DrawShadowedText(Picture& picture, int x, int y, std::string_view text, int height,
                        bool bold, uint32_t colour);
  // The display: the screen buffer with the hovered item or the dragged label laid over it.
  void ShowHover(const RecollectionItem& item);
  void ShowDragLabel(int x, int y);
  void RestoreDisplay(Rect& area);

  void StartDrag(int from, int32_t scene, Rect label, int x, int y);
  void PressButton(int button);
  void CloseScreen();
  void NameSlot();
  // Plays the queue's scene at the current position. False (nothing changed) when the scene has
  // no replay script.
  bool PlayScene();
  // Plays the queue from its head, passing over scenes that cannot play.
  void PlayQueue();

  Engine& engine_;
  SceneList scenes_;
  ScenePreview preview_;
  SlotNameView* slot_name_view_ = nullptr;

  Picture base_, lit_, strip_;
  int tab_ = 0;
  std::array<int, kMaxRecollectionTabs> sub_tabs_{};
  int slot_ = 0;
  SceneGrid grid_;
  RecollectionItem hovered_;
  Rect hover_shown_{};
  Drag drag_;
  int double_click_ticks_ = 0;
  std::array<int32_t, kPlayQueueLength> queue_{};
  int position_ = 0;
  ScriptReturnPoint return_point_;
};

}  // namespace quill
