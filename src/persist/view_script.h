#pragma once
// The `view` script: the gallery's views. Lines are upper-cased (one-byte characters only);
// empty lines and "{" lines are skipped; "}" ends a block; other lines are "KEY:value" with
// comma-separated fields. ":VIEW_0" holds the view buttons; ":NAME" opens a view's header block,
// and one block per set follows it.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quill {

constexpr int kViewEntries = 50;   // entries 1–50 of a set
constexpr int kViewButtons = 10;   // M0–M9
constexpr int kSetButtons = 18;    // P0–P17
constexpr int kViewVariants = 50;  // pictures of one type-0 entry
constexpr int kViewMaxSets = 100;  // sets a view may hold (button ranges run 0–99)

enum ViewType : int {
  kViewPictures = 0,
  kViewScenes = 1,
  kViewLitMusic = 2,
  kViewMusic = 3,
};

struct ViewRect {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  bool defined = false;
  bool Contains(int x, int y) const { return defined && x >= x1 && x < x2 && y >= y1 && y < y2; }
};

// A set button (Pn) or a view button (Mn): active while the current set lies in first…last.
struct ViewButton {
  ViewRect area;
  int first = 0, last = 99;
  int target = 0;  // set buttons: the set shown
  bool ActiveIn(int set) const { return area.defined && set >= first && set <= last; }
};

struct ViewEntry {
  bool listed = false;
  std::vector<std::string> variants;  // type 0: the picture names
  int flag = 0;                       // type 1: the E flag
  std::string script, label;          // type 1: the scene's script and label (may be empty)
  std::string caption;                // type 1
};

struct ViewSet {
  std::string page, lit;                            // GRA: the page and its lit version
  std::array<ViewEntry, kViewEntries + 1> entries;  // 1-based; [0] unused
};

struct ViewDescription {
  bool found = false;
  int type = kViewPictures;
  std::string background, plate, plate2, percent_digits;
  int set_count = 0;  // as the header says; `sets` holds the blocks that follow, at most this many
  int music = 0;
  int thumb_w = 0, thumb_h = 0;
  ViewRect next, prev, exit, caption;
  bool has_percent_position = false;
  int percent_x = 0, percent_y = 0;
  std::array<ViewButton, kSetButtons> set_buttons{};
  std::array<ViewButton, kViewButtons> view_buttons{};
  std::array<bool, kViewEntries + 1> has_position{};
  std::array<int, kViewEntries + 1> entry_x{}, entry_y{};
  std::vector<ViewSet> sets;
};

// The view buttons of the block after ":VIEW_0" (none when there is no such block).
std::array<ViewButton, kViewButtons> ReadViewButtons(std::span<const uint8_t> script);

// The view labelled ":" + name (ignoring case); found is false when the script has none.
ViewDescription ReadView(std::span<const uint8_t> script, std::string_view name);

// The picture names of every entry of every set of a view, in order (CgList from VIEW_1).
std::vector<std::string> ViewPictureNames(const ViewDescription& view);

}  // namespace quill
