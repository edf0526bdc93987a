// Recollection mode around the screen: the scene list, the unlocks, opening the screen and the
// replay of scenes with the way back.
#include <nlohmann/json.hpp>

#include "common/sjis.h"
#include "engine/engine.h"
#include "persist/recollection.h"

namespace quill {
namespace {

constexpr std::string_view kSceneListScript = "sys_flashbak";
constexpr std::string_view kReplayPrefix = "k_";
constexpr std::string_view kBasePicture = "ss_kaiso", kLitPicture = "ss_kaiso2",
                           kStripPicture = "ss_kaiso_p";

}  // namespace

void Recollection::StartUp() {
  Engine& e = engine_;
  // The list script goes into the auxiliary target, so the main script is left alone. A failed
  // load leaves an empty list.
  if (e.LoadScript(kSceneListScript, ScriptTarget::Aux)) {
    scenes_ = ReadSceneList(e.aux_script().script());
  } else {
    scenes_ = SceneList{};
  }
}

void Recollection::UnlockScene(std::string_view script_name) {
  quill::UnlockScene(scenes_, script_name, engine_.recollection_records().scene_flags);
}

void Recollection::OpenRecollection() {
  Engine& e = engine_;
  PictureLoader& loader = e.picture_loader();
  loader.LoadPicture(kBasePicture, base_);
  loader.LoadPicture(kLitPicture, lit_);
  loader.LoadPicture(kStripPicture, strip_);
  preview_.Forget();
  slot_ = 0;
  tab_ = 0;
  // Negative remembered sub-tabs are raised to 0; the other remembered sub-tab choices carry over
  // between openings.
  for (int& sub : sub_tabs_) sub = std::max(sub, 0);
  // This point is captured before ScreenMode changes, and it is where ReturnFromRecollection
  // resumes after a replay.
  return_point_ = e.CaptureReturnPoint();
  e.screen_mode = 8;
  drag_ = Drag{};
  double_click_ticks_ = 0;
  queue_.fill(0);
  position_ = 0;
  RedrawAll();
}

void Recollection::CloseScreen() {
  Engine& e = engine_;
  preview_.Stop();
  base_ = lit_ = strip_ = Picture();
  e.menus().SetVisible(MenuControl::kSysSceneSkip, false);
  e.menus().SetVisible(MenuControl::kSysReplayEnd, false);
  e.screen_mode = 0;
}

bool Recollection::PlayScene() {
  Engine& e = engine_;
  const SceneEntry* entry = EntryOf(queue_[position_]);
  if (!entry) return false;
  const std::string& key = entry->key;
  std::string script = std::string(kReplayPrefix) + key;
  // A scene without its replay script is refused before anything changes, so the screen (or
  // the play-list) goes on instead of the interrupted script running on as a replay.
  if (key.empty() || !e.archives().Lookup(script)) return false;
  preview_.Stop();
  e.screen_mode = 0;
  e.extra_mode = 2;
  // The interrupted script's call stack is dropped; the way back is return_point_, not the stack.
  e.call_stack().Clear();
  e.set_current_script_name(script);
  e.ResetRunState();
  e.window_open = false;
  if (!e.LoadScript(script, ScriptTarget::Main)) {
    // The member is there but no longer reads: back to the screen rather than a half-set replay.
    ReturnFromRecollection();
    return true;
  }
  Menus& menus = e.menus();
  menus.SetVisible(MenuControl::kSysReplayEnd, true);
  for (MenuControl c : {MenuControl::kRcQuickLoad, MenuControl::kRcQuickSave, MenuControl::kRcLoad,
                        MenuControl::kRcSave}) {
    menus.SetEnabled(c, false);
  }
  // Scene skip is offered only when a nonzero entry follows. For the queue 7, 12, 0 it shows while
  // 7 plays and not while 12 plays.
  bool more = position_ + 1 < kPlayQueueLength && queue_[position_ + 1] != 0;
  menus.SetVisible(MenuControl::kSysSceneSkip, more);
  return true;
}

void Recollection::PlayQueue() {
  // On success position_ stays on the scene that started, which is where NextScene advances from.
  for (position_ = 0; position_ < kPlayQueueLength && queue_[position_] != 0; ++position_) {
    if (PlayScene()) return;
  }
  // No scene could play, so the queue is emptied and the screen stays open.
  queue_.fill(0);
  position_ = 0;
}

void Recollection::NextScene() {
  Engine& e = engine_;
  // Acts only during a replay; at any other time it returns at once.
  if (e.extra_mode != 2) return;
  e.sound().StopLoops(0);
  // The pre-increment passes the scene just played. A zero entry or the end of the queue means the
  // play-list is done.
  while (++position_ < kPlayQueueLength && queue_[position_] != 0) {
    if (PlayScene()) return;
  }
  ReturnFromRecollection();
}

void Recollection::ReturnFromRecollection() {
  Engine& e = engine_;
  if (e.extra_mode != 2) return;
  e.extra_mode = 0;
  // The script goes back to the point captured when the screen opened, and ScreenMode 8 sends
  // input to the screen again.
  e.ResumeAt(return_point_);
  e.window_open = false;
  e.screen_mode = 8;
  queue_.fill(0);
  position_ = 0;
  RedrawAll();
  e.menus().ResetTitleMenus();
  e.sound_commands().SetMusic(1);
}

nlohmann::ordered_json Recollection::StateJson() const {
  using Json = nlohmann::ordered_json;
  if (engine_.screen_mode != 8 && engine_.extra_mode != 2) return nullptr;
  Json cells = Json::array();
  for (int32_t scene : grid_.cell_scene) cells.push_back(scene);
  Json queue = Json::array();
  for (int32_t scene : queue_) {
    // The queue is zero-terminated, so only the entries before the first 0 are listed; the slot
    // list below stops the same way.
    if (scene == 0) break;
    queue.push_back(scene);
  }
  const RecollectionRecords& records = engine_.recollection_records();
  Json entries = Json::array();
  for (int i = 0; i < kPlayListLength && records.slots[slot_][i] != 0; ++i) {
    entries.push_back(records.slots[slot_][i]);
  }
  return Json{{"tab", tab_},
              {"sub_tab", CurrentSubTab()},
              {"slot", slot_},
              {"cells", cells},
              {"queue", queue},
              {"position", position_},
              {"slot_name", SjisToUtf8Lossy(records.names[slot_])},
              {"slot_entries", entries},
              {"dragging", drag_.active ? drag_.scene : 0},
              {"preview", preview_.running()}};
}

}  // namespace quill
