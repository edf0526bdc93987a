// The `view` script reader: view buttons, view headers and their set blocks.
#include "persist/view_script.h"

#include <algorithm>
#include <optional>

#include "common/text_util.h"

namespace quill {
namespace {

// The script's lines, upper-cased, with empty and "{" lines left out.
class ViewLines {
 public:
  explicit ViewLines(std::span<const uint8_t> script) : script_(script) {}

  // Lines end at a zero byte, not a newline. Trailing CRs and blanks are trimmed before the
  // checks, so "{ \r" is skipped but " {" is not.
  std::optional<std::string> Next() {
    while (pos_ < script_.size()) {
      size_t end = pos_;
      while (end < script_.size() && script_[end] != 0) ++end;
      std::string_view raw(reinterpret_cast<const char*>(script_.data()) + pos_, end - pos_);
      pos_ = end + 1;
      while (!raw.empty() && (raw.back() == '\r' || raw.back() == ' ')) raw.remove_suffix(1);
      if (raw.empty() || raw == "{") continue;
      return ToUpperSjis(raw);
    }
    return std::nullopt;
  }

  // Moves to the line after ":" + name; false when there is none.
  bool Find(std::string_view name) {
    std::string label = ":" + ToUpperSjis(name);
    // Each search restarts at the script's start, so views may come in any order; ":view_1"
    // matches the name "View_1" after both are upper-cased.
    pos_ = 0;
    while (std::optional<std::string> line = Next()) {
      if (*line == label) return true;
    }
    return false;
  }

 private:
  std::span<const uint8_t> script_;
  size_t pos_ = 0;
};

struct KeyValue {
  std::string key;
  std::vector<std::string> fields;
  int Number(size_t i, int otherwise = 0) const {
    return i < fields.size() ? ParseInt(fields[i]) : otherwise;
  }
  std::string Text(size_t i) const { return i < fields.size() ? fields[i] : std::string(); }
};

KeyValue Split(const std::string& line) {
  KeyValue kv;
  // The key is everything before the first colon, and the rest splits on every comma.
  // "NEXT:1,2,3,4" gives four fields, "A:" gives one empty field, and a line without a colon gives
  // a key alone.
  size_t colon = line.find(':');
  if (colon == std::string::npos) {
    kv.key = line;
    return kv;
  }
  kv.key = line.substr(0, colon);
  std::string_view rest(line);
  rest.remove_prefix(colon + 1);
  while (true) {
    size_t comma = rest.find(',');
    kv.fields.emplace_back(rest.substr(0, comma));
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  return kv;
}

// "P" or "M" and one or two digits below `count`; -1 otherwise.
int ButtonNumber(std::string_view key, char letter, int count) {
  // "P7" gives 7 and "P17" gives 17. With count 18, "P18" gives -1, and "P" or "P100" fail the
  // length test.
  if (key.size() < 2 || key.size() > 3 || key[0] != letter) return -1;
  int n = 0;
  for (char c : key.substr(1)) {
    if (c < '0' || c > '9') return -1;
    n = n * 10 + (c - '0');
  }
  return n < count ? n : -1;
}

// A whole-key entry number 1–50; 0 otherwise.
int EntryNumber(std::string_view key) {
  // Only one- or two-digit keys count, and "00" parses to 0, which is rejected.
  if (key.empty() || key.size() > 2) return 0;
  for (char c : key) {
    if (c < '0' || c > '9') return 0;
  }
  int n = ParseInt(key);
  return n >= 1 && n <= kViewEntries ? n : 0;
}

ViewRect ReadRect(const KeyValue& kv) {
  return ViewRect{kv.Number(0), kv.Number(1), kv.Number(2), kv.Number(3), true};
}

ViewButton ReadButton(const KeyValue& kv) {
  ViewButton b;
  b.area = ReadRect(kv);
  // First and last are read only when a sixth field exists. Otherwise the defaults 0–99 stay, so a
  // five-field button is active in every set.
  if (kv.fields.size() > 5) {
    b.first = kv.Number(4);
    b.last = kv.Number(5);
  }
  return b;
}

void ReadHeaderLine(const KeyValue& kv, ViewDescription& v) {
  const std::string& k = kv.key;
  if (k == "TYPE") {
    int t = kv.Number(0);
    // An unknown type falls back to the picture view.
    v.type = t >= kViewPictures && t <= kViewMusic ? t : kViewPictures;
  } else if (k == "GRA") {
    v.background = kv.Text(0);
  } else if (k == "PLATE") {
    v.plate = kv.Text(0);
  } else if (k == "PLATE2") {
    v.plate2 = kv.Text(0);
  } else if (k == "SET") {
    v.set_count = kv.Number(0);
  } else if (k == "MUSIC") {
    v.music = kv.Number(0);
  } else if (k == "THM_SIZE") {
    v.thumb_w = kv.Number(0);
    v.thumb_h = kv.Number(1);
  } else if (k == "NEXT") {
    v.next = ReadRect(kv);
  } else if (k == "PREV") {
    v.prev = ReadRect(kv);
  } else if (k == "EXIT") {
    v.exit = ReadRect(kv);
  } else if (k == "CAPTION") {
    v.caption = ReadRect(kv);
  } else if (k == "PER_NUM") {
    v.percent_digits = kv.Text(0);
  } else if (k == "PER_POS") {
    v.has_percent_position = true;
    v.percent_x = kv.Number(0);
    v.percent_y = kv.Number(1);
  } else if (int p = ButtonNumber(k, 'P', kSetButtons); p >= 0) {
    ViewButton b = ReadButton(kv);
    // Field 6 is the set shown; without it the button shows its first set.
    b.target = kv.fields.size() > 6 ? kv.Number(6) : b.first;
    v.set_buttons[p] = b;
  } else if (int m = ButtonNumber(k, 'M', kViewButtons); m >= 0) {
    v.view_buttons[m] = ReadButton(kv);
  } else if (int e = EntryNumber(k); e > 0) {
    v.has_position[e] = true;
    v.entry_x[e] = kv.Number(0);
    v.entry_y[e] = kv.Number(1);
  }
}

void ReadSetLine(const KeyValue& kv, int type, ViewSet& set) {
  if (kv.key == "GRA") {
    set.page = kv.Text(0);
    set.lit = kv.Text(1);
    return;
  }
  int e = EntryNumber(kv.key);
  // Keys other than GRA and entry numbers 1–50 are ignored in a set block.
  if (e == 0) return;
  ViewEntry& entry = set.entries[e];
  // A repeated entry number replaces the earlier line entirely.
  entry = ViewEntry{};
  entry.listed = true;
  if (type == kViewPictures) {
    // At most 50 picture names are kept; further fields are dropped.
    for (size_t i = 0; i < kv.fields.size() && i < static_cast<size_t>(kViewVariants); ++i) {
      entry.variants.push_back(kv.fields[i]);
    }
  } else if (type == kViewScenes) {
    entry.flag = kv.Number(0);
    std::string target = kv.Text(1);
    size_t colon = target.find(':');
    // "S01:L2" gives script S01 and label L2; without a colon the label stays empty.
    entry.script = target.substr(0, colon);
    if (colon != std::string::npos) entry.label = target.substr(colon + 1);
    entry.caption = kv.Text(2);
  }
}

}  // namespace

std::array<ViewButton, kViewButtons> ReadViewButtons(std::span<const uint8_t> script) {
  std::array<ViewButton, kViewButtons> buttons{};
  ViewLines lines(script);
  // Without a VIEW_0 block, every button keeps an undefined area and is never active.
  if (!lines.Find("VIEW_0")) return buttons;
  while (std::optional<std::string> line = lines.Next()) {
    if (*line == "}") break;
    KeyValue kv = Split(*line);
    if (int m = ButtonNumber(kv.key, 'M', kViewButtons); m >= 0) buttons[m] = ReadButton(kv);
  }
  return buttons;
}

ViewDescription ReadView(std::span<const uint8_t> script, std::string_view name) {
  ViewDescription v;
  ViewLines lines(script);
  if (!lines.Find(name)) return v;
  v.found = true;
  std::optional<std::string> line;
  while ((line = lines.Next()) && *line != "}") ReadHeaderLine(Split(*line), v);
  // A negative SET count reads as 0, and one above 100 is held to 100.
  int wanted = v.set_count < 0 ? 0 : std::min(v.set_count, kViewMaxSets);
  // A set block is its lines up to "}"; a script that ends first gives the sets it holds.
  while (static_cast<int>(v.sets.size()) < wanted) {
    line = lines.Next();
    if (!line || (*line)[0] == ':') break;  // the next view's label: this one ends early
    ViewSet& set = v.sets.emplace_back();
    // The line read at the loop head is the set's first line. A set whose first line is "}" stays
    // empty.
    for (; line && *line != "}"; line = lines.Next()) ReadSetLine(Split(*line), v.type, set);
  }
  return v;
}

std::vector<std::string> ViewPictureNames(const ViewDescription& view) {
  std::vector<std::string> names;
  for (const ViewSet& set : view.sets) {
    for (const ViewEntry& entry : set.entries) {
      // Entries without pictures, such as index 0 or scene entries, add nothing.
      names.insert(names.end(), entry.variants.begin(), entry.variants.end());
    }
  }
  return names;
}

}  // namespace quill
