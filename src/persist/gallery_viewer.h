#pragma once
// The gallery viewer (`viewer NAME`, ScreenMode 6): pages of thumbnails for the pictures seen,
// the scenes that can be replayed and the music, laid out by the `view` script. Scenes run as
// extra mode 1 and come back to the page through ReturnToViewer.
#include <array>
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "common/picture.h"
#include "engine/call_stack.h"
#include "persist/view_script.h"

namespace quill {

class Engine;

// Entry states of a set.
enum ViewEntryState : int {
  kEntryNone = 0,
  kEntryLocked = 1,
  kEntryPartlySeen = 2,
  kEntryAvailable = 3,
};

// Hit-test items besides the entries 1–50.
enum ViewItem : int {
  kItemNone = 0,
  kItemNext = 51,
  kItemPrev = 52,
  kItemExit = 53,
  kItemSetButton = 60,   // + n
  kItemViewButton = 80,  // + n
  kItemCount = 90,
};

// The scene scripts of VIEW_2: loading one sets its E flag.
struct SceneScript {
  std::string script;
  int flag = 0;
};

class GalleryViewer {
 public:
  explicit GalleryViewer(Engine& engine) : engine_(engine) {}

  // Start-up: CgList from VIEW_1 and the scene script list from VIEW_2.
  void StartUp();
  // LoadScript's hook: a scene script of VIEW_2 unlocks its entry.
  void SceneScriptUnlock(std::string_view name);
  // gra, bg and scroll: a picture of the list counts as seen.
  void MarkPictureSeen(std::string_view name);

  // viewer NAME: the view's first set, or nothing when `view` has no such view.
  void OpenView(std::string_view name);
  // vend or 回想モード終了 during a scene started here: back to the page it was started from.
  void ReturnToViewer();

  void MouseMove(int x, int y);
  void MouseDown(int button, int x, int y);
  // One frame-loop pass in ScreenMode 6: hover fades, the flashing track, the pan of a picture.
  void Frame();

  // Browsing a view, or replaying a scene started from one (the return to the title ends both).
  bool open() const;
  const ViewDescription& view() const { return view_; }
  int current_set() const { return set_; }
  int hovered() const { return hovered_; }
  int EntryState(int set, int entry) const;
  int seen_total() const { return seen_total_; }
  int listed_total() const { return listed_total_; }
  int playing_track() const { return playing_track_; }
  const std::vector<SceneScript>& scene_scripts() const { return scene_scripts_; }
  // The state dump's "gallery" value: null while closed.
  nlohmann::ordered_json StateJson() const;

 private:
  bool CgSeen(int n) const;
  void ComputeEntryStates();
  void DrawPage();
  void DrawPercentage();
  int HitTest(int x, int y) const;
  ViewRect ItemRect(int item) const;
  void ShowItem(int item, int fade_step);  // lit (16) … page (0) over the item's rectangle
  void WriteCaption(int item);
  void PressEntry(int entry);
  void StartScene(const ViewEntry& entry);
  void ShowFullPicture();
  void PresentPan();
  void PlayTrack(int track);
  void Exit();
  void ShowSet(int set);

  Engine& engine_;
  std::vector<SceneScript> scene_scripts_;
  bool open_ = false;
  std::string view_name_;
  ViewDescription view_;
  std::array<ViewButton, kViewButtons> view_buttons_{};
  int set_ = 0;
  int cg_base_ = 0;
  std::vector<std::array<int, kViewEntries + 1>> states_;
  int seen_total_ = 0, listed_total_ = 0;
  int hovered_ = kItemNone;
  std::array<int, kItemCount> fade_{};  // frames left of each item's fade back to the page
  int playing_track_ = 0, last_track_ = 0;
  bool flash_lit_ = false;
  // The full-size picture: the entry, its variant, and the pan of a picture larger than the
  // screen (offset now, offset aimed at, presses taken).
  int full_entry_ = 0, variant_ = 0;
  std::string full_name_;
  int pan_ = 0, pan_target_ = 0, pan_presses_ = 0;
  Picture page_, lit_, plate_, plate2_, digits_, full_;
  // Where a scene started from the gallery returns to.
  ScriptReturnPoint return_point_;
};

}  // namespace quill
