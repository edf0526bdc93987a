// The pictures of the demo's extras: the gallery page with the backgrounds as thumbnails, its
// lock plate and percentage digits, the music room, and the selection tree's panel and plates.
// demo/scripts/view.txt gives the engine the same rectangles.
#include <algorithm>

#include "tools/demo_art/art.h"
#include "tools/demo_art/extras_art.h"

namespace quill::demo_art {
namespace {

struct Box4 {
  int x1, y1, x2, y2;
};

// The gallery: four thumbnails (THM_SIZE), the exit button and the percentage.
constexpr int kThumbW = 240, kThumbH = 180;
constexpr Box4 kThumbs[] = {
    {110, 110, 350, 290}, {450, 110, 690, 290}, {110, 320, 350, 500}, {450, 320, 690, 500}};
constexpr Box4 kGalleryExit{340, 530, 460, 570};
constexpr int kPercentX = 620, kPercentY = 40, kDigitW = 20, kDigitH = 30;
// The music room: two tracks, play, stop and exit.
constexpr Box4 kTracks[] = {{200, 160, 600, 216}, {200, 240, 600, 296}};
constexpr const char* kTrackNames[] = {"1　タイトル", "2　青い空"};
constexpr Box4 kMusicButtons[] = {{180, 480, 300, 530}, {340, 480, 460, 530}, {500, 480, 620, 530}};
constexpr const char* kMusicCaptions[] = {"再生", "停止", "もどる"};
// The selection tree: plates as wide as a column.
constexpr int kTreePlateW = 276, kTreePlateH = 38, kTreePlateInset = 12;

const Rgb kInk = Hex(0xf3f6ff), kDarkInk = Hex(0x1b1408);

// A box-filtered copy of `p` at w × h.
Picture Thumbnail(const Picture& p, int w, int h) {
  Picture out(w, h);
  for (int y = 0; y < h; ++y) {
    int y0 = y * p.height() / h, y1 = std::max(y0 + 1, (y + 1) * p.height() / h);
    for (int x = 0; x < w; ++x) {
      int x0 = x * p.width() / w, x1 = std::max(x0 + 1, (x + 1) * p.width() / w);
      int sum[3] = {0, 0, 0}, n = 0;
      for (int sy = y0; sy < y1; ++sy) {
        for (int sx = x0; sx < x1; ++sx, ++n) {
          for (int k = 0; k < 3; ++k) sum[k] += p.Pixel(sx, sy)[k];
        }
      }
      for (int k = 0; k < 3; ++k) out.Pixel(x, y)[k] = static_cast<uint8_t>(sum[k] / n);
    }
  }
  return out;
}

Layer Backdrop() {
  Layer l(kScreenWidth, kScreenHeight);
  l.Paint([](float, float y) { return Mix(Hex(0x1a2448), Hex(0x0a0f22), y / 600.0f); });
  return l;
}

void Button(Layer& l, Lettering& letters, const Box4& b, const char* caption, bool lit) {
  Box(l, b.x1 + 2, b.y1 + 2, b.x2 - 2, b.y2 - 2, lit ? Hex(0xf0b84a) : Hex(0x3a4a7a), 10);
  Label(l, letters, caption, b.x1, b.y1, b.x2 - b.x1, b.y2 - b.y1, lit ? kDarkInk : kInk, 20);
}

Picture GalleryPage(Lettering& letters, bool lit) {
  Layer l = Backdrop();
  Label(l, letters, "ギャラリー", 40, 24, 300, 50, kInk, 30);
  for (const Box4& t : kThumbs) {
    Box(l, t.x1 - 6, t.y1 - 6, t.x2 + 6, t.y2 + 6, lit ? Hex(0xffe6a8) : Hex(0x33406a), 6);
  }
  Button(l, letters, kGalleryExit, "もどる", lit);
  Label(l, letters, "％", kPercentX + 3 * kDigitW, kPercentY, 30, kDigitH, kInk, 24);
  Label(l, letters, "見た絵", kPercentX - 100, kPercentY, 96, kDigitH, kInk, 18);
  Picture page = l.ToPicture();
  const Picture backgrounds[] = {BlueSky(), Room(), DuskStreet(), NightSky()};
  for (int i = 0; i < 4; ++i) {
    Picture thumb = Thumbnail(backgrounds[i], kThumbW, kThumbH);
    if (lit) {
      for (uint8_t& b : thumb.bytes()) b = static_cast<uint8_t>(std::min(255, b * 5 / 4 + 10));
    }
    CopyPicture(page, kThumbs[i].x1, kThumbs[i].y1, thumb);
  }
  return page;
}

// The plate over a picture not seen yet: the colour on the left, its mask on the right.
Picture LockPlate(Lettering& letters) {
  Layer l(kThumbW, kThumbH);
  Box(l, 0, 0, kThumbW, kThumbH, Hex(0x222a44), 4);
  Label(l, letters, "？", 0, 0, kThumbW, kThumbH, Hex(0x8090c0), 72);
  Picture colour = l.ColourPicture(), mask = l.MaskPicture();
  return SideBySide({&colour, &mask});
}

// Ten digits stacked, each with its mask on the right.
Picture PercentDigits(Lettering& letters) {
  std::vector<Picture> rows;
  for (int d = 0; d < 10; ++d) {
    Layer l(kDigitW, kDigitH);
    std::string digit(1, static_cast<char>('0' + d));
    Label(l, letters, digit.c_str(), 0, 0, kDigitW, kDigitH, Hex(0xffd479), 26);
    Picture colour = l.ColourPicture(), mask = l.MaskPicture();
    rows.push_back(SideBySide({&colour, &mask}));
  }
  std::vector<const Picture*> parts;
  for (const Picture& r : rows) parts.push_back(&r);
  return StackVertically(parts);
}

Picture MusicRoom(Lettering& letters, bool lit) {
  Layer l = Backdrop();
  Label(l, letters, "音楽室", 40, 24, 300, 50, kInk, 30);
  for (int i = 0; i < 2; ++i) {
    const Box4& t = kTracks[i];
    Box(l, t.x1, t.y1, t.x2, t.y2, lit ? Hex(0x5a7fc8) : Hex(0x24345e), 12);
    Label(l, letters, kTrackNames[i], t.x1, t.y1, t.x2 - t.x1, t.y2 - t.y1,
          lit ? Hex(0xffe6a8) : kInk, 22);
  }
  for (int i = 0; i < 3; ++i) Button(l, letters, kMusicButtons[i], kMusicCaptions[i], lit);
  return l.ToPicture();
}

// The tree's panel: image above, mask below (a translucent panel over the game).
Picture TreePanel(Lettering& letters) {
  Layer l(700, 580);
  Box(l, 0, 0, 700, 580, Hex(0x101830), 20, 0.85f);
  Label(l, letters, "選択肢ツリー", 20, 8, 660, 44, kInk, 24);
  Picture colour = l.ColourPicture(), mask = l.MaskPicture();
  return StackVertically({&colour, &mask});
}

Picture TreePlate(bool first, bool lit) {
  Layer l(kTreePlateW, kTreePlateH);
  Rgb fill = lit ? Hex(0xfff0c8) : first ? Hex(0x3f5fa8) : Hex(0x2c3a68);
  // The columns' plates stand 12 pixels into each other: the drawn part keeps clear of that.
  Box(l, kTreePlateInset, 2, kTreePlateW - kTreePlateInset, kTreePlateH - 2, fill, 10);
  Picture colour = l.ColourPicture(), mask = l.MaskPicture();
  return StackVertically({&colour, &mask});
}

}  // namespace

void DrawExtrasArt(Lettering& letters, const PictureSink& png) {
  png("GV_PAGE", GalleryPage(letters, false));
  png("GV_PAGEB", GalleryPage(letters, true));
  png("GV_LOCK", LockPlate(letters));
  png("GV_DIGIT", PercentDigits(letters));
  png("MR_PAGE", MusicRoom(letters, false));
  png("MR_PAGEB", MusicRoom(letters, true));
  png("treelv0", TreePanel(letters));
  png("tree1a", TreePlate(true, false));
  png("tree1b", TreePlate(true, true));
  png("tree2a", TreePlate(false, false));
  png("tree2b", TreePlate(false, true));
}

}  // namespace quill::demo_art
