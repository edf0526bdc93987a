// The recollection screen: drawing, the pointer and the timer while ScreenMode is 8.
#include "common/sjis.h"
#include "engine/engine.h"
#include "persist/recollection.h"

namespace quill {
namespace {

// "ＭＳ Ｐゴシック"
constexpr std::string_view kFace = "\x82\x6c\x82\x72\x20\x82\x6f\x83\x53\x83\x56\x83\x62\x83\x4e";
constexpr int kGridTextHeight = 11, kSlotTextHeight = 12, kSlotNameHeight = 22;
constexpr uint32_t kTextWhite = 0xFFFFFF, kTextBlack = 0x000000, kTextGreen = 0x00FF00,
                   kTextBlue = 0xFF0000;
constexpr int kLabelWidth = 160, kLabelHeight = 16;
constexpr int kSlotNameX = 428, kSlotNameY = 108;
constexpr size_t kSlotNameLimit = 63;  // the 64-byte name record and its NUL
// The drop point inside the dragged label.
constexpr int kDropX = 50, kDropY = 10;

void CopyArea(Picture& dst, const Picture& src, const Rect& r) {
  // A picture that failed to load is empty; copying from it is skipped, which leaves the
  // destination as it was.
  if (!src.empty()) CopyRect(dst, r.x, r.y, src, r.x, r.y, r.w, r.h);
}

}  // namespace

RecordSlot& Recollection::CurrentSlot() { return engine_.recollection_records().slots[slot_]; }

int Recollection::SubTabCount() const {
  // A tab index beyond the list's tabs counts as having no sub-tabs.
  return tab_ < static_cast<int>(scenes_.tabs.size()) ? static_cast<int>(scenes_.tabs[tab_].size())
                                                      : 0;
}

// Clamps the remembered sub-tab to this tab's count. With no sub-tabs it gives -1, and
// DrawSceneGrid then passes an empty label.
int Recollection::CurrentSubTab() const { return std::min(sub_tabs_[tab_], SubTabCount() - 1); }

int32_t Recollection::SceneOf(const RecollectionItem& item) {
  if (item.target == RecollectionTarget::Cell) return grid_.cell_scene[item.index];
  if (item.target == RecollectionTarget::SlotEntry) return CurrentSlot()[item.index];
  return 0;
}

const SceneEntry* Recollection::EntryOf(int32_t scene) const {
  // Scene numbers are list entry indexes. 0 means no scene, and out-of-range numbers give nullptr
  // instead of indexing past the list.
  if (scene <= 0 || scene >= static_cast<int32_t>(scenes_.entries.size())) return nullptr;
  return &scenes_.entries[scene];
}

std::string_view Recollection::TitleOf(int32_t scene) const {
  const SceneEntry* entry = EntryOf(scene);
  return entry ? entry->Title() : std::string_view();
}

RecollectionItem Recollection::ItemAt(int x, int y) {
  int cell = CellAt(x, y);
  // The checking order settles overlaps: an occupied cell, then a filled slot entry, then a
  // button, then another slot's selector. Empty cells and empty entries fall through, and the
  // current slot's own selector is never a target.
  if (cell >= 0 && cell < kGridCells && grid_.cell_scene[cell] != 0) {
    return {RecollectionTarget::Cell, cell};
  }
  int entry = SlotEntryAt(x, y);
  if (entry >= 0 && entry < kPlayListLength && CurrentSlot()[entry] != 0) {
    return {RecollectionTarget::SlotEntry, entry};
  }
  if (int button = ButtonAt(x, y)) return {RecollectionTarget::Button, button};
  int slot = SlotSelectorAt(x, y);
  if (slot >= 0 && slot != slot_) return {RecollectionTarget::SlotSelector, slot};
  return {};
}

void Recollection::DrawShadowedText(Picture& picture, int x, int y, std::string_view text,
                                    int height, bool bold, uint32_t colour) {
  TextOutputFont font{std::string(kFace), height, bold};
  // The black shadow is drawn one pixel right and down first, so the coloured text lands on top of
  // it.
  engine_.text_output().DrawText(picture, x + 1, y + 1, text, font, kTextBlack);
  engine_.text_output().DrawText(picture, x, y, text, font, colour);
}

void Recollection::DrawTabs() {
  Engine& e = engine_;
  Picture& screen = e.screen();
  if (!base_.empty()) CopyPicture(screen, 0, 0, base_);
  CopyArea(screen, lit_, TabRect(tab_));
  int count = SubTabCount();
  // Sub-tabs are drawn only when there are two or more. The strip picture holds the plain look in
  // its left column and the selected look one sub-tab width to the right, row for row with the
  // screen.
  if (count >= 2 && !strip_.empty()) {
    for (int j = 0; j < count; ++j) {
      Rect r = SubTabRect(j);
      CopyRect(screen, r.x, r.y, strip_, 0, r.y - SubTabRect(0).y, r.w, r.h);
    }
    Rect r = SubTabRect(CurrentSubTab());
    CopyRect(screen, r.x, r.y, strip_, r.w, r.y - SubTabRect(0).y, r.w, r.h);
  }
  e.banks().SetS(26, 0);
  e.banks().SetS(60, 0);
  e.skip_mode = false;
}

void Recollection::DrawSceneGrid() {
  int sub = CurrentSubTab();
  std::string_view label = sub >= 0 ? std::string_view(scenes_.tabs[tab_][sub]) : "";
  // The grid is rebuilt on each redraw, so ItemAt and SceneOf hit-test against the cells just
  // drawn.
  grid_ = LayOutSceneGrid(scenes_, label, engine_.recollection_records().scene_flags);
  for (const GridTitle& t : grid_.titles) {
    Rect r = CellRect(t.cell);
    DrawShadowedText(engine_.screen(), r.x, r.y, scenes_.entries[t.entry].Title(), kGridTextHeight,
                     t.bold, kTextWhite);
  }
}

void Recollection::DrawSlotPanel() {
  Engine& e = engine_;
  Picture& screen = e.screen();
  CopyArea(screen, base_, kSlotSelectorsRect);
  CopyArea(screen, lit_, SlotSelectorRect(slot_));
  CopyArea(screen, base_, kSlotNameRect);
  std::string& name = e.recollection_records().names[slot_];
  // An empty name is replaced in the records themselves, not only on screen.
  if (name.empty()) name = DefaultSlotName(slot_);
  TextOutput& text = e.text_output();
  text.DrawText(screen, kSlotNameX, kSlotNameY, name,
                TextOutputFont{std::string(kFace), kSlotNameHeight}, kTextWhite);
  // The list is drawn into its own picture, which keeps long titles inside it.
  const Rect& p = kSlotPanelRect;
  // Drawing into a picture the size of the panel clips long titles before the panel is copied onto
  // the screen.
  Picture panel(p.w, p.h);
  if (!base_.empty()) CopyRect(panel, 0, 0, base_, p.x, p.y, p.w, p.h);
  const RecordSlot& slot = CurrentSlot();
  for (int i = 0; i < kPlayListLength && slot[i] != 0; ++i) {
    Rect r = SlotEntryRect(i);
    text.DrawText(panel, r.x - p.x, r.y - p.y, TitleOf(slot[i]),
                  TextOutputFont{std::string(kFace), kSlotTextHeight}, kTextWhite);
  }
  CopyPicture(screen, p.x, p.y, panel);
}

void Recollection::RedrawAll() {
  DrawTabs();
  DrawSceneGrid();
  DrawSlotPanel();
  hovered_ = {};
  // The full present below covers any hover or drag overlay, so their shown rects are cleared
  // instead of being restored later.
  hover_shown_ = drag_.shown = Rect{};
  engine_.platform().Present(engine_.screen());
}

void Recollection::RestoreDisplay(Rect& area) {
  // Presents the plain screen buffer over the overlay to erase it; an empty rect means nothing is
  // overlaid.
  if (area.w > 0) engine_.platform().PresentRect(engine_.screen(), area);
  area = Rect{};
}

void Recollection::ShowHover(const RecollectionItem& item) {
  // For the same item the overlay already shown stays, and nothing is presented.
  if (item == hovered_) return;
  hovered_ = item;
  RestoreDisplay(hover_shown_);
  // The overlay is built in the display work picture from the screen buffer's area, so the screen
  // buffer itself stays free of hover highlights.
  Picture& work = engine_.pictures().display_work;
  Rect area;
  switch (item.target) {
    case RecollectionTarget::None:
      // The old overlay was erased above; with nothing under the pointer, hover_shown_ stays
      // empty.
      return;
    case RecollectionTarget::Cell:
      area = CellRect(item.index);
      CopyArea(work, engine_.screen(), area);
      DrawShadowedText(work, area.x, area.y, TitleOf(SceneOf(item)), kGridTextHeight, false,
                       kTextGreen);
      break;
    case RecollectionTarget::SlotEntry:
      area = SlotEntryRect(item.index);
      CopyArea(work, engine_.screen(), area);
      engine_.text_output().DrawText(work, area.x, area.y, TitleOf(SceneOf(item)),
                                     TextOutputFont{std::string(kFace), kSlotTextHeight},
                                     kTextBlue);
      break;
    case RecollectionTarget::Button:
    case RecollectionTarget::SlotSelector:
      area = item.target == RecollectionTarget::Button ? ButtonRect(item.index)
                                                       : SlotSelectorRect(item.index);
      CopyArea(work, engine_.screen(), area);
      CopyArea(work, lit_, area);
      break;
  }
  engine_.platform().PresentRect(work, area);
  hover_shown_ = area;
}

void Recollection::ShowDragLabel(int x, int y) {
  RestoreDisplay(drag_.shown);
  Picture& work = engine_.pictures().display_work;
  Rect label{x - drag_.offset_x, y - drag_.offset_y, kLabelWidth, kLabelHeight};
  // The part of the label on the screen.
  Rect on{std::max(label.x, 0), std::max(label.y, 0), 0, 0};
  on.w = std::min(label.x + label.w, kScreenWidth) - on.x;
  on.h = std::min(label.y + label.h, kScreenHeight) - on.y;
  // When the label is entirely off screen, nothing is shown and drag_.shown stays empty from
  // RestoreDisplay.
  if (on.w <= 0 || on.h <= 0) return;
  CopyArea(work, engine_.screen(), on);
  Picture field(kLabelWidth, kLabelHeight);
  field.Fill(0x80, 0x80, 0x80);
  DrawShadowedText(field, 0, 0, TitleOf(drag_.scene), kGridTextHeight, false, kTextWhite);
  CopyRect(work, on.x, on.y, field, on.x - label.x, on.y - label.y, on.w, on.h);
  engine_.platform().PresentRect(work, on);
  drag_.shown = on;
}

void Recollection::MouseMove(int x, int y) {
  if (drag_.active) {
    ShowDragLabel(x, y);
    return;
  }
  ShowHover(ItemAt(x, y));
}

void Recollection::StartDrag(int from, int32_t scene, Rect label, int x, int y) {
  RestoreDisplay(hover_shown_);
  hovered_ = {};
  // The offsets keep the pointer at the same spot inside the label while it moves. The countdown
  // starts here, so a later left press within five ticks counts as a double click.
  drag_ = Drag{true, from, scene, x - label.x, y - label.y, Rect{}};
  double_click_ticks_ = kDoubleClickTicks;
  ShowDragLabel(x, y);
}

void Recollection::MouseDown(int button, int x, int y) {
  // Presses are ignored while a drag is on; the drag ends only in MouseUp.
  if (drag_.active) return;
  bool left = button == 0, right = button == 1;
  int tab = TabAt(x, y, static_cast<int>(scenes_.tabs.size()));
  // Tabs and sub-tabs are checked before items, and changing either one rebuilds the grid through
  // RedrawAll. Pressing the current tab falls through to the item checks.
  if (tab >= 0 && tab != tab_) {
    tab_ = tab;
    RedrawAll();
    return;
  }
  if (SubTabCount() >= 2) {
    int sub = SubTabAt(x, y, SubTabCount());
    if (sub >= 0) {
      sub_tabs_[tab_] = sub;
      RedrawAll();
      return;
    }
  }
  RecollectionItem item = ItemAt(x, y);
  int32_t scene = SceneOf(item);
  // The first press started a drag and the countdown. After that drag is released, a left press on
  // any scene while ticks remain plays that scene alone.
  if (left && double_click_ticks_ > 0 && scene != 0) {
    double_click_ticks_ = 0;
    queue_.fill(0);
    queue_[0] = scene;
    PlayQueue();
    return;
  }
  if (right && scene != 0) {
    // A right press only previews, and only for a scene the list holds.
    if (const SceneEntry* entry = EntryOf(scene)) preview_.Start(entry->key);
    return;
  }
  switch (item.target) {
    case RecollectionTarget::Cell:
      if (left) StartDrag(-1, scene, CellRect(item.index), x, y);
      return;
    case RecollectionTarget::SlotEntry:
      if (left) StartDrag(item.index, scene, SlotEntryRect(item.index), x, y);
      return;
    case RecollectionTarget::SlotSelector:
      slot_ = item.index;
      // Only the slot panel is redrawn. The full present then clears any overlay, so the hover
      // state is reset.
      DrawSlotPanel();
      hovered_ = {};
      hover_shown_ = Rect{};
      engine_.platform().Present(engine_.screen());
      return;
    case RecollectionTarget::Button:
      PressButton(item.index);
      return;
    case RecollectionTarget::None:
      return;
  }
}

void Recollection::MouseUp(int, int x, int y) {
  if (!drag_.active) return;
  int left = x - drag_.offset_x, top = y - drag_.offset_y;
  // The drop point is a fixed spot inside the label, its top-left plus (50, 10), not the pointer
  // position.
  DropOnSlot(CurrentSlot(), drag_.from, drag_.scene, left + kDropX, top + kDropY);
  drag_ = Drag{};
  DrawSlotPanel();
  hovered_ = {};
  hover_shown_ = Rect{};
  engine_.platform().Present(engine_.screen());
}

void Recollection::Tick() {
  // At 55 ms a tick, the five-tick window gives about 275 ms for a double click.
  if (double_click_ticks_ > 0) --double_click_ticks_;
  preview_.Tick();
}

void Recollection::PressButton(int button) {
  Engine& e = engine_;
  Picture& work = e.pictures().display_work;
  Rect area = ButtonRect(button);
  // The button is shown lit on the display before its action runs.
  CopyArea(work, e.screen(), area);
  CopyArea(work, lit_, area);
  e.platform().PresentRect(work, area);
  switch (button) {
    case kExitButton:
      CloseScreen();
      return;
    case kPlayButton: {
      const RecordSlot& slot = CurrentSlot();
      // A slot whose first entry is 0 is empty, so the press does nothing and nothing is redrawn.
      if (slot[0] == 0) return;
      // The whole slot is copied with its zeros, so the queue ends where the slot's list ends.
      std::copy(slot.begin(), slot.end(), queue_.begin());
      PlayQueue();
      return;
    }
    case kClearButton:
      CurrentSlot().fill(0);
      break;
    case kNameButton:
      NameSlot();
      break;
  }
  DrawSlotPanel();
  hovered_ = {};
  hover_shown_ = Rect{};
  e.platform().Present(e.screen());
}

void Recollection::NameSlot() {
  Engine& e = engine_;
  SlotNameForm form;
  std::string& name = e.recollection_records().names[slot_];
  form.FormShow(name);
  SlotNameDialog dialog(form, slot_name_view_);
  bool was_busy = e.busy;
  // busy is raised for the modal dialog and then restored to its earlier value rather than
  // cleared, so a caller that was already busy stays busy.
  e.busy = true;
  e.platform().RunModal(dialog);
  e.busy = was_busy;
  // The form's name is cut to a prefix of at most kSlotNameLimit bytes of Shift-JIS before it is
  // stored.
  name = std::string(SjisPrefix(form.NameSjis(), kSlotNameLimit));
}

}  // namespace quill
