// The pictures of the demo's recollection screen: ss_kaiso in its normal look, ss_kaiso2 the same
// layout with every item lit, and ss_kaiso_p the strip of sub-tabs. The rectangles are the
// screen's own (persist/recollection_layout.h).
#include "persist/recollection_layout.h"
#include "persist/record_slot_edits.h"
#include "tools/demo_art/art.h"

namespace quill::demo_art {
namespace {

// The demo's tabs and the sections of its first tab (demo/scripts/sys_flashbak.txt).
constexpr const char* kTabs[] = {"本編", "おまけ"};
constexpr const char* kSubTabs[] = {"前編", "後編"};

const Rgb kIdle = Hex(0x2c2652), kIdleText = Hex(0xe7e2ff);
const Rgb kLit = Hex(0xf2c14e), kLitText = Hex(0x241a05);

// A rounded plate filling r (inset by one pixel) with its caption centred.
void Plate(Layer& l, Lettering& letters, Rect r, const char* caption, bool lit, int em = 16,
           float radius = 8) {
  float x0 = r.x + 1.0f, y0 = r.y + 1.0f, x1 = r.x + r.w - 1.0f, y1 = r.y + r.h - 1.0f;
  l.Fill([=](float x, float y) { return RoundedBoxSdf(x, y, x0, y0, x1, y1, radius); },
         lit ? kLit : kIdle);
  if (!caption || !*caption) return;
  int tw = letters.Width(caption, em);
  Layer text = letters.Coverage(r.w, r.h, (r.w - tw) / 2, (r.h - em) / 2 - 2, caption, em);
  PaintCoverage(l, text, lit ? kLitText : kIdleText, 1, r.x, r.y);
}

void Panel(Layer& l, Rect r, Rgb colour, float opacity) {
  l.Fill([=](float x, float y) { return RoundedBoxSdf(x, y, r.x, r.y, r.x + r.w, r.y + r.h, 6); },
         colour, opacity);
}

void Caption(Layer& l, Lettering& letters, int x, int y, const char* text, int em, Rgb colour) {
  Layer cover = letters.Coverage(letters.Width(text, em) + 4, em + 8, 0, 0, text, em);
  PaintCoverage(l, cover, colour, 1, x, y);
}

}  // namespace

Picture RecollectionScreen(Lettering& letters, bool lit) {
  Layer l(kScreenWidth, kScreenHeight);
  l.Paint([](float x, float y) {
    return Mix(Hex(0x221a3d), Hex(0x0b0918), Clamp01((y + 0.3f * x) / 800.0f));
  });
  for (int k = 0; k < 2; ++k) Plate(l, letters, TabRect(k), kTabs[k], lit, 18);
  // The preview's frame, and what it shows while no scene is previewed.
  Rect p = kPreviewRect;
  Panel(l, Rect{p.x - 3, p.y - 3, p.w + 6, p.h + 6}, Hex(0x8c7fd0), 1);
  Panel(l, p, Hex(0x100d20), 1);
  Caption(l, letters, p.x + 36, p.y + 50, "右クリックで確認", 12, Hex(0x6d66a0));
  // The scene grid's field, beside the sub-tab strip.
  Panel(l, Rect{18, 148, 498, 432}, Hex(0x120f26), 0.85f);
  // The record slots: the ten selectors, the name, the list and the buttons.
  Caption(l, letters, 420, 2, "記録スロット", 14, Hex(0xc9c2f2));
  for (int s = 0; s < kRecordSlotCount; ++s) {
    Plate(l, letters, SlotSelectorRect(s), std::to_string(s + 1).c_str(), lit, 16, 6);
  }
  Panel(l, kSlotNameRect, Hex(0x120f26), 0.9f);
  Panel(l, kSlotPanelRect, Hex(0x120f26), 0.9f);
  for (int e = 1; e < kPlayListLength; ++e) {
    Rect row = SlotEntryRect(e);
    l.Fill(
        [=](float x, float y) {
          return RoundedBoxSdf(x, y, row.x, row.y - 0.5f, row.x + 190, row.y + 0.5f, 0);
        },
        Hex(0x2c2652));
  }
  Plate(l, letters, ButtonRect(kExitButton), "戻る", lit, 16);
  Plate(l, letters, ButtonRect(kPlayButton), "再生", lit, 20, 38);
  Plate(l, letters, ButtonRect(kClearButton), "クリア", lit, 16);
  Plate(l, letters, ButtonRect(kNameButton), "名前をつける", lit, 14);
  Caption(l, letters, 24, 582, "ドラッグでスロットへ　ダブルクリックで再生", 12, Hex(0x9d94d6));
  return l.ToPicture();
}

Picture RecollectionSubTabs(Lettering& letters) {
  Rect first = SubTabRect(0);
  Layer l(2 * first.w, kMaxSubTabs * first.h);
  for (int column = 0; column < 2; ++column) {
    for (int j = 0; j < kMaxSubTabs; ++j) {
      bool lit = column == 1;
      Rect r{column * first.w, j * first.h, first.w, first.h};
      l.Fill(
          [=](float x, float y) {
            return RoundedBoxSdf(x, y, r.x + 1, r.y + 1, r.x + r.w - 1, r.y + r.h - 1, 5);
          },
          lit ? kLit : kIdle);
      if (j >= 2) continue;
      // Two characters, one above the other.
      std::string name = kSubTabs[j];
      for (int c = 0; c < 2; ++c) {
        std::string ch = name.substr(3 * c, 3);
        Layer cover = letters.Coverage(r.w, 20, (r.w - letters.Width(ch, 14)) / 2, 2, ch, 14);
        PaintCoverage(l, cover, lit ? kLitText : kIdleText, 1, r.x, r.y + 4 + 19 * c);
      }
    }
  }
  return l.ToPicture();
}

}  // namespace quill::demo_art
