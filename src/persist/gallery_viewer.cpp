// The gallery viewer: the pages of a view, hover and its fade, the full-size pictures with their
// pan, scenes started as extra mode 1, the music entries, and the lists built at start-up.
#include "persist/gallery_viewer.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "common/sjis.h"
#include "common/text_util.h"
#include "engine/engine.h"
#include "graphics/masked_drawing.h"

namespace quill {
namespace {

using C = MenuControl;

// A hover fade has 16 steps, one per frame-loop pass; ShowItem blends step/16 of the lit picture
// over the page.
constexpr int kFadeSteps = 16;
// The playing track's entry toggles between lit and unlit once every 32 frames of the engine's
// frame_counter.
constexpr int kFlashFrames = 32;
constexpr int kPanStep = 8;  // pixels per frame-loop pass
// A picture this high, or this wide, is panned rather than shown whole.
constexpr int kTallPicture = 700, kWidePicture = 900;
constexpr std::string_view kViewScript = "view";

// The view read from a freshly loaded `view` script.
ViewDescription LoadView(Engine& e, std::string_view name) {
  // The `view` script is loaded again into the aux target on every call; a failed load gives a
  // default-built description.
  if (!e.LoadScript(kViewScript, ScriptTarget::Aux)) return ViewDescription{};
  return ReadView(e.aux_script().script(), name);
}

void SetSaveLoadItems(Menus& menus, bool on) {
  // Save and load are switched off while a view or a scene started from it is on screen.
  for (C c : {C::kRcQuickLoad, C::kRcQuickSave, C::kRcLoad, C::kRcSave}) menus.SetEnabled(c, on);
}

bool LargePicture(const Picture& p) {
  return p.height() >= kTallPicture || p.width() >= kWidePicture;
}
bool WidePicture(const Picture& p) { return p.width() >= kWidePicture; }

// The pan offset of a large picture's far end: its right end when wide, else its bottom.
int PanEnd(const Picture& p) {
  if (!LargePicture(p)) return 0;
  // Example on an 800 × 600 screen: a picture 800 × 1200 (not wide) gives 1200 − 600 = 600; one
  // 1000 wide gives 1000 − 800 = 200.
  return std::max(0, WidePicture(p) ? p.width() - kScreenWidth : p.height() - kScreenHeight);
}

}  // namespace

void GalleryViewer::StartUp() {
  Engine& e = engine_;
  e.gallery_pictures().list = ViewPictureNames(LoadView(e, "VIEW_1"));
  scene_scripts_.clear();
  ViewDescription scenes = LoadView(e, "VIEW_2");
  for (const ViewSet& set : scenes.sets) {
    for (const ViewEntry& entry : set.entries) {
      // Only listed entries that name a script are kept, in set and then entry order.
      if (entry.listed && !entry.script.empty()) {
        scene_scripts_.push_back(SceneScript{entry.script, entry.flag});
      }
    }
  }
}

void GalleryViewer::SceneScriptUnlock(std::string_view name) {
  for (const SceneScript& s : scene_scripts_) {
    // Names are compared ignoring case, and every matching entry sets its flag, duplicates
    // included.
    if (EqualsIgnoreCase(s.script, name)) engine_.banks().E.Set(s.flag, true);
  }
}

void GalleryViewer::MarkPictureSeen(std::string_view name) {
  GalleryPictures& g = engine_.gallery_pictures();
  for (size_t i = 0; i < g.list.size(); ++i) {
    // A name's index in the list is its seen-bit index; every position holding the name is marked.
    if (EqualsIgnoreCase(g.list[i], name)) g.seen.Set(static_cast<int>(i), true);
  }
}

bool GalleryViewer::open() const {
  // open_ alone is not enough: the gallery counts as open only in screen mode 6 or while a scene
  // runs in extra mode 1.
  return open_ && (engine_.screen_mode == 6 || engine_.extra_mode == 1);
}

bool GalleryViewer::CgSeen(int n) const { return engine_.gallery_pictures().seen.Test(n); }

int GalleryViewer::EntryState(int set, int entry) const {
  // Out-of-range sets, or entries outside 1…kViewEntries, read as kEntryNone.
  if (set < 0 || set >= static_cast<int>(states_.size()) || entry < 1 || entry > kViewEntries) {
    return kEntryNone;
  }
  return states_[set][entry];
}

void GalleryViewer::OpenView(std::string_view name) {
  Engine& e = engine_;
  ViewDescription view = LoadView(e, name);
  // A view that is missing, or has no set to show, leaves everything as it was.
  if (!view.found || view.sets.empty()) return;
  // The buttons read from the script come first; any button this view defines itself replaces
  // them.
  view_buttons_ = ReadViewButtons(e.aux_script().script());
  view_ = std::move(view);
  view_name_ = ToUpperSjis(name);
  for (int m = 0; m < kViewButtons; ++m) {
    if (view_.view_buttons[m].area.defined) view_buttons_[m] = view_.view_buttons[m];
  }
  SetSaveLoadItems(e.menus(), false);
  PictureLoader& loader = e.picture_loader();
  plate_ = Picture();
  plate2_ = Picture();
  digits_ = Picture();
  if (!view_.plate.empty()) loader.LoadPicture(view_.plate, plate_);
  if (!view_.plate2.empty()) loader.LoadPicture(view_.plate2, plate2_);
  if (!view_.percent_digits.empty()) loader.LoadPicture(view_.percent_digits, digits_);
  // Exit sets the same S value back to 1.
  e.banks().SetS(0, 2);
  e.menus().UpdateMenus();
  // Only 2_VIEW_1 starts its picture numbers after the whole VIEW_1 list, so its seen bits do not
  // overlap VIEW_1's; every other view starts at 0.
  cg_base_ = view_name_ == "2_VIEW_1" ? static_cast<int>(e.gallery_pictures().list.size()) : 0;
  ComputeEntryStates();
  // A music view leaves the music alone, since its entries choose the tracks.
  if (view_.type != kViewMusic) e.sound_commands().SetMusic(view_.music);
  playing_track_ = 0;
  full_entry_ = 0;
  full_name_.clear();
  open_ = true;
  set_ = 0;
  e.screen_mode = 6;
  DrawPage();
}

void GalleryViewer::ComputeEntryStates() {
  FlagBank& seen = engine_.gallery_pictures().seen;
  bool has_plate2 = !view_.plate2.empty() && engine_.picture_loader().PictureExists(view_.plate2);
  // Every state starts as kEntryNone, which unlisted picture, scene and lit-music entries keep.
  states_.assign(view_.sets.size(), {});
  seen_total_ = listed_total_ = 0;
  int cg = cg_base_;
  for (size_t s = 0; s < view_.sets.size(); ++s) {
    for (int n = 1; n <= kViewEntries; ++n) {
      const ViewEntry& entry = view_.sets[s].entries[n];
      int& state = states_[s][n];
      switch (view_.type) {
        case kViewPictures: {
          if (!entry.listed) break;
          // Listed entries take consecutive picture numbers, one per variant. Example: base 0,
          // entry 1 with 3 variants uses 0–2, so the next listed entry starts at 3.
          int first = cg, count = static_cast<int>(entry.variants.size()), lit = 0;
          cg += count;
          for (int k = 0; k < count; ++k) lit += CgSeen(first + k) ? 1 : 0;
          if (lit > 0 && !has_plate2) {
            // Without a plate for partly seen entries, one picture seen opens them all.
            for (int k = 0; k < count; ++k) seen.Set(first + k, true);
            lit = count;
          }
          // Example: 1 of 3 variants seen, with a plate2 picture present, gives kEntryPartlySeen.
          state = lit == 0 ? kEntryLocked : lit == count ? kEntryAvailable : kEntryPartlySeen;
          seen_total_ += lit;
          // These totals feed the percentage drawn by DrawPercentage.
          listed_total_ += count;
          break;
        }
        case kViewScenes:
          if (entry.listed) {
            state = engine_.banks().E.Test(entry.flag) ? kEntryAvailable : kEntryLocked;
          }
          break;
        case kViewLitMusic:
          if (entry.listed) state = kEntryPartlySeen;
          break;
        default:
          // The default case marks every entry as kEntryPartlySeen, listed or not.
          state = kEntryPartlySeen;
          break;
      }
    }
  }
}

void GalleryViewer::DrawPage() {
  Engine& e = engine_;
  const ViewSet& set = view_.sets[set_];
  PictureLoader& loader = e.picture_loader();
  // The set's own page is used, else the view's background; a missing picture becomes a blank
  // screen-sized page.
  loader.LoadPicture(set.page.empty() ? view_.background : set.page, page_);
  if (page_.empty()) page_.Create(kScreenWidth, kScreenHeight);
  // Without a lit picture, the page itself stands in, so hovering shows no change.
  if (set.lit.empty() || !loader.LoadPicture(set.lit, lit_) || lit_.empty()) lit_ = page_;
  for (int n = 1; n <= kViewEntries; ++n) {
    if (!view_.has_position[n]) continue;
    int x = view_.entry_x[n], y = view_.entry_y[n];
    int state = states_[set_][n];
    // A locked entry's plate goes on the page only. A partly seen entry's plate goes on both
    // pictures, so it stays visible while hovered.
    if (state == kEntryLocked && !plate_.empty()) DrawMaskedPair(page_, x, y, plate_);
    if (state == kEntryPartlySeen && !plate2_.empty()) {
      DrawMaskedPair(page_, x, y, plate2_);
      DrawMaskedPair(lit_, x, y, plate2_);
    }
  }
  if (view_.type == kViewPictures) DrawPercentage();
  Picture& screen = e.screen();
  screen.Fill(0, 0, 0);
  CopyPicture(screen, 0, 0, page_);
  // The page was redrawn, so all fades and the hover start over.
  fade_ = {};
  hovered_ = kItemNone;
  e.platform().Present(screen);
}

void GalleryViewer::DrawPercentage() {
  if (digits_.empty() || !view_.has_percent_position || listed_total_ == 0) return;
  // The digit picture holds ten rows, digit d in row d. w, half its width, is the step between the
  // hundreds, tens and units slots.
  int w = digits_.width() / 2, h = digits_.height() / 10;
  if (w <= 0 || h <= 0) return;
  auto digit = [&](int d, int x) {
    Picture one(digits_.width(), h);
    CopyRect(one, 0, 0, digits_, 0, d * h, digits_.width(), h);
    DrawMaskedPair(page_, x, view_.percent_y, one);
  };
  int x = view_.percent_x;
  // The percentage is truncated. Example: 7 of 20 → 35, drawn as '3' at x+w and '5' at x+2w; 5%
  // draws only '5'; 100% or more draws "100".
  int64_t percent = static_cast<int64_t>(seen_total_) * 100 / listed_total_;
  if (percent >= 100) {
    digit(1, x);
    digit(0, x + w);
    digit(0, x + 2 * w);
    return;
  }
  if (percent > 9) digit(static_cast<int>(percent / 10), x + w);
  digit(static_cast<int>(percent % 10), x + 2 * w);
}

ViewRect GalleryViewer::ItemRect(int item) const {
  if (item >= 1 && item <= kViewEntries) {
    if (!view_.has_position[item]) return ViewRect{};
    int x = view_.entry_x[item], y = view_.entry_y[item];
    // An entry's rectangle is the thumbnail size at the entry's position; an entry with no
    // position has an undefined rectangle.
    return ViewRect{x, y, x + view_.thumb_w, y + view_.thumb_h, true};
  }
  if (item == kItemNext) return view_.next;
  if (item == kItemPrev) return view_.prev;
  if (item == kItemExit) return view_.exit;
  if (item >= kItemSetButton && item < kItemSetButton + kSetButtons) {
    return view_.set_buttons[item - kItemSetButton].area;
  }
  if (item >= kItemViewButton && item < kItemViewButton + kViewButtons) {
    return view_buttons_[item - kItemViewButton].area;
  }
  return ViewRect{};
}

int GalleryViewer::HitTest(int x, int y) const {
  for (int n = 1; n <= kViewEntries; ++n) {
    // Only entries past locked can be hit, and entries win over every button.
    if (states_[set_][n] > kEntryLocked && ItemRect(n).Contains(x, y)) return n;
  }
  for (int item : {kItemNext, kItemPrev, kItemExit}) {
    if (ItemRect(item).Contains(x, y)) return item;
  }
  for (int p = 0; p < kSetButtons; ++p) {
    const ViewButton& b = view_.set_buttons[p];
    if (b.ActiveIn(set_) && b.area.Contains(x, y)) return kItemSetButton + p;
  }
  for (int m = 0; m < kViewButtons; ++m) {
    const ViewButton& b = view_buttons_[m];
    // The button for VIEW_m is skipped while that same view is open.
    if (view_name_ == "VIEW_" + std::to_string(m)) continue;
    if (b.ActiveIn(set_) && b.area.Contains(x, y)) return kItemViewButton + m;
  }
  return kItemNone;
}

// The item's rectangle blended from the page (step 0) to the lit picture (step 16), shown.
void GalleryViewer::ShowItem(int item, int step) {
  ViewRect r = ItemRect(item);
  Picture& screen = engine_.screen();
  // The rectangle is clipped to the screen, the page and the lit picture; nothing is drawn when
  // the clipped area is empty or undefined.
  int x1 = std::max({r.x1, 0}), y1 = std::max({r.y1, 0});
  int x2 = std::min({r.x2, screen.width(), page_.width(), lit_.width()});
  int y2 = std::min({r.y2, screen.height(), page_.height(), lit_.height()});
  if (!r.defined || x1 >= x2 || y1 >= y2) return;
  for (int y = y1; y < y2; ++y) {
    const uint8_t* p = page_.Pixel(x1, y);
    const uint8_t* q = lit_.Pixel(x1, y);
    uint8_t* out = screen.Pixel(x1, y);
    for (int i = 0; i < (x2 - x1) * 3; ++i) {
      // Example: step 4, page byte 200, lit byte 40 → (200·12 + 40·4)/16 = 160.
      out[i] = static_cast<uint8_t>((p[i] * (kFadeSteps - step) + q[i] * step) / kFadeSteps);
    }
  }
  engine_.platform().PresentRect(screen, Rect{x1, y1, x2 - x1, y2 - y1});
}

void GalleryViewer::WriteCaption(int item) {
  const ViewRect& area = view_.caption;
  if (!area.defined) return;
  Engine& e = engine_;
  Picture& screen = e.screen();
  int w = area.x2 - area.x1, h = area.y2 - area.y1;
  // The caption area is first restored from the page, then the entry's caption is drawn centred on
  // the area's middle.
  CopyRect(screen, area.x1, area.y1, page_, area.x1, area.y1, w, h);
  if (item >= 1 && item <= kViewEntries) {
    const std::string& caption = view_.sets[set_].entries[item].caption;
    int y = area.y1 + std::max(0, (h - e.config().FONT_SIZE) / 2);
    e.glyph_drawing().DrawGlyphText(caption, (area.x1 + area.x2) / 2, screen, 0, y);
  }
  e.platform().PresentRect(screen, Rect{area.x1, area.y1, w, h});
}

void GalleryViewer::MouseMove(int x, int y) {
  if (!open_ || full_entry_ != 0) return;
  int item = HitTest(x, y);
  if (item == hovered_) return;
  // The item left behind gets 16 frames to fade back, while the new one is shown fully lit at
  // once.
  if (hovered_ != kItemNone) fade_[hovered_] = kFadeSteps;
  hovered_ = item;
  if (item != kItemNone) {
    fade_[item] = 0;
    ShowItem(item, kFadeSteps);
  }
  // Only entries have captions; moving onto a button or into empty space just clears the area.
  if (view_.type == kViewScenes) WriteCaption(item);
}

void GalleryViewer::Frame() {
  if (!open_) return;
  if (full_entry_ != 0) {
    if (pan_ != pan_target_) {
      // The pan moves at most 8 pixels per pass; going from 600 to 0 takes 75 passes.
      pan_ += std::clamp(pan_target_ - pan_, -kPanStep, kPanStep);
      PresentPan();
    }
    return;
  }
  for (int item = 1; item < kItemCount; ++item) {
    if (fade_[item] == 0) continue;
    --fade_[item];
    // Each fading item steps one down and is shown at that step, from 15 to 0, where it stops.
    ShowItem(item, fade_[item]);
  }
  if (view_.type == kViewMusic && playing_track_ >= 1 && playing_track_ <= kViewEntries &&
      playing_track_ != hovered_ && engine_.frame_counter % kFlashFrames == 0) {
    flash_lit_ = !flash_lit_;
    fade_[playing_track_] = 0;
    ShowItem(playing_track_, flash_lit_ ? kFadeSteps : 0);
  }
}

void GalleryViewer::PlayTrack(int track) {
  playing_track_ = track;
  engine_.sound_commands().SetMusic(track);
}

void GalleryViewer::ShowSet(int set) {
  int count = static_cast<int>(view_.sets.size());
  // The index wraps both ways: with 3 sets, −1 becomes 2 and 3 becomes 0.
  set_ = ((set % count) + count) % count;
  DrawPage();
}

void GalleryViewer::MouseDown(int button, int x, int y) {
  if (!open_) return;
  if (full_entry_ != 0) {
    // While a picture is shown full size, button 1 goes back to the page. On a large picture,
    // button 0 first pans to the other end and back (two presses); after that it moves on to the
    // next variant.
    if (button == 1) {
      full_entry_ = 0;
      full_name_.clear();
      DrawPage();
    } else if (button == 0) {
      if (LargePicture(full_) && pan_presses_ < 2) {
        ++pan_presses_;
        pan_target_ = pan_target_ == 0 ? PanEnd(full_) : 0;
      } else {
        ++variant_;
        ShowFullPicture();
      }
    }
    return;
  }
  if (button != 0) return;
  int item = HitTest(x, y);
  bool music = view_.type == kViewMusic;
  if (item >= 1 && item <= kViewEntries) {
    PressEntry(item);
  } else if (item == kItemNext) {
    if (!music) {
      ShowSet(set_ + 1);
    } else if (playing_track_ == 0 && last_track_ != 0) {
      PlayTrack(last_track_);
    }
  } else if (item == kItemPrev) {
    if (!music) {
      ShowSet(set_ - 1);
    } else {
      PlayTrack(0);
      DrawPage();
    }
  } else if (item == kItemExit) {
    Exit();
  } else if (item >= kItemSetButton && item < kItemSetButton + kSetButtons) {
    int target = view_.set_buttons[item - kItemSetButton].target;
    // A set button whose target is out of range does nothing.
    if (target >= 0 && target < static_cast<int>(view_.sets.size())) ShowSet(target);
  } else if (item >= kItemViewButton && item < kItemViewButton + kViewButtons) {
    OpenView("VIEW_" + std::to_string(item - kItemViewButton));
  }
}

void GalleryViewer::PressEntry(int n) {
  const ViewEntry& entry = view_.sets[set_].entries[n];
  switch (view_.type) {
    case kViewPictures:
      full_entry_ = n;
      variant_ = 0;
      ShowFullPicture();
      break;
    case kViewScenes:
      StartScene(entry);
      break;
    case kViewLitMusic:
      // Lit music lights the entry and plays its track without recording last_track_.
      ShowItem(n, kFadeSteps);
      PlayTrack(n);
      break;
    default:
      PlayTrack(n);
      last_track_ = n;
      break;
  }
}

void GalleryViewer::ShowFullPicture() {
  const ViewSet& set = view_.sets[set_];
  const std::vector<std::string>& variants = set.entries[full_entry_].variants;
  int count = static_cast<int>(variants.size());
  int first_cg = cg_base_;
  // The entry's first picture number counts every variant of all earlier sets' entries and of this
  // set's earlier entries.
  for (int s = 0; s < set_; ++s) {
    for (const ViewEntry& entry : view_.sets[s].entries) first_cg += entry.variants.size();
  }
  for (int n = 1; n < full_entry_; ++n) first_cg += set.entries[n].variants.size();
  // From the current variant on, the next one seen; past the last, the first again.
  for (int tries = 0; tries <= count; ++tries, ++variant_) {
    if (variant_ >= count) variant_ = 0;
    if (!CgSeen(first_cg + variant_) || variants[variant_].empty()) continue;
    full_name_ = variants[variant_];
    engine_.picture_loader().LoadPicture(full_name_, full_);
    // Showing a picture marks it seen.
    engine_.gallery_pictures().seen.Set(first_cg + variant_, true);
    pan_presses_ = 0;
    // A large picture opens at its bottom (or right) end and pans from there.
    pan_ = pan_target_ = PanEnd(full_);
    PresentPan();
    return;
  }
  full_entry_ = 0;  // nothing of the entry has been seen: the page stays
}

void GalleryViewer::PresentPan() {
  Picture& screen = engine_.screen();
  screen.Fill(0, 0, 0);
  bool wide = WidePicture(full_);
  // A picture both wide and tall pans only sideways.
  bool tall = !wide && LargePicture(full_);
  CopyRect(screen, 0, 0, full_, wide ? pan_ : 0, tall ? pan_ : 0, kScreenWidth, kScreenHeight);
  engine_.platform().Present(screen);
}

void GalleryViewer::StartScene(const ViewEntry& entry) {
  Engine& e = engine_;
  // A scene whose script no archive holds is not started: the page stays.
  if (entry.script.empty() || !e.archives().Lookup(entry.script)) return;
  // The return point is captured before any mode changes; ReturnToViewer resumes it.
  return_point_ = e.CaptureReturnPoint();
  e.screen_mode = 0;
  e.extra_mode = 1;
  e.call_stack().Clear();
  e.set_current_script_name(entry.script);
  char first = entry.script[0];
  if (first == 'K' || first == 'V' || first == 'F') e.message_window().TintWindowSkin();
  e.ResetRunState();
  e.window_open = false;
  // ReturnToViewer sets this S value, and S 28 set below, back to 0.
  e.banks().SetS(60, 0);
  e.LoadScript(entry.script, ScriptTarget::Main);
  e.menus().SetVisible(C::kToolSaveEdit, true);
  e.banks().SetS(28, 1);
  e.menus().SetVisible(C::kSysReplayEnd, true);
  e.menus().UpdateMenus();
  SetSaveLoadItems(e.menus(), false);
  // The scene jumps to the entry's label after its script has loaded.
  if (!entry.label.empty()) e.Go(entry.label);
}

void GalleryViewer::ReturnToViewer() {
  Engine& e = engine_;
  // Only a scene started from an open viewer comes back here.
  if (!open_) return;
  e.sound().StopLoops(0);
  e.extra_mode = 0;
  e.ResumeAt(return_point_);
  e.window_open = false;
  e.banks().SetS(150, 0);
  e.banks().SetS(4, 0);
  e.skip_mode = false;
  e.menus().SetVisible(C::kToolSaveEdit, false);
  if (view_.type != kViewMusic) e.sound_commands().SetMusic(view_.music);
  e.banks().SetS(28, 0);
  e.menus().UpdateMenus();
  e.screen_mode = 6;
  // The scene may have seen pictures or opened scenes of this view.
  ComputeEntryStates();
  DrawPage();
  e.menus().SetVisible(C::kSysSceneSkip, false);
  e.menus().SetVisible(C::kSysReplayEnd, false);
  SetSaveLoadItems(e.menus(), true);
}

void GalleryViewer::Exit() {
  Engine& e = engine_;
  e.sound_commands().SetMusic(0);
  playing_track_ = 0;
  SetSaveLoadItems(e.menus(), true);
  // Every picture held by the viewer is released.
  page_ = lit_ = plate_ = plate2_ = digits_ = full_ = Picture();
  open_ = false;
  e.screen_mode = 0;
  e.extra_mode = 0;
  e.banks().SetS(0, 1);
  e.menus().UpdateMenus();
}

nlohmann::ordered_json GalleryViewer::StateJson() const {
  // Null follows open(), so it is also null once the screen and extra modes have left the gallery;
  // "states" holds only the current set.
  if (!open()) return nullptr;
  nlohmann::ordered_json j;
  j["view"] = SjisToUtf8Lossy(view_name_);
  j["type"] = view_.type;
  j["set"] = set_;
  j["page"] = SjisToUtf8Lossy(view_.sets[set_].page);
  j["showing"] = full_entry_ != 0 ? nlohmann::ordered_json(SjisToUtf8Lossy(full_name_))
                                  : nlohmann::ordered_json(nullptr);
  j["hovered"] = hovered_;
  j["states"] = states_[set_];
  j["seen"] = seen_total_;
  j["listed"] = listed_total_;
  j["track"] = playing_track_;
  return j;
}

}  // namespace quill
