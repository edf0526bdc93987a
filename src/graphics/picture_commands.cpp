// The picture commands gra, grb, bg, clrb, spr and fix, and their arguments.
#include "graphics/picture_commands.h"

#include "common/sjis.h"
#include "common/text_util.h"
#include "engine/engine.h"
#include "graphics/composition.h"

namespace quill {
namespace {

// Only the ASCII digits '0' to '9' count.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Maps one colour character to a channel level in steps of 16: '0' gives 0, '9' 144, 'a' or 'A'
// 160 and 'f' 240. 'g' or 'G' gives the full 255, and any other character gives 0.
uint8_t ColourDigit(char c) {
  if (c >= '0' && c <= '9') return static_cast<uint8_t>(16 * (c - '0'));
  if (c >= 'a' && c <= 'f') return static_cast<uint8_t>(16 * (10 + c - 'a'));
  if (c >= 'A' && c <= 'F') return static_cast<uint8_t>(16 * (10 + c - 'A'));
  if (c == 'g' || c == 'G') return 255;
  return 0;
}

}  // namespace

// Reads at most kPictureArgumentBytes bytes: a name, then an optional transition number and, when
// with_side is set, an L or R side letter, stopping at ']' or NUL. With with_side, "B01 3 L" gives
// name "B01", transition 3 and side 'L'.
PictureArgument ParsePictureArgument(std::string_view argument, bool with_side) {
  PictureArgument out;
  std::string_view a = argument.substr(0, std::min(argument.size(), kPictureArgumentBytes));
  size_t i = 0;
  while (i < a.size() && a[i] != ' ' && a[i] != ',' && a[i] != ']' && a[i] != 0) {
    // A double-byte lead byte takes its trail byte with it, so a two-byte character is never
    // split. A lead byte in the last position is copied alone.
    const size_t step = IsLeadByte(static_cast<uint8_t>(a[i])) && i + 1 < a.size() ? 2 : 1;
    // The name stops before a whole character that would pass kPictureNameMax. The remaining bytes
    // then fall into the option loop, where only digits and side letters take effect.
    if (out.name.size() + step > kPictureNameMax) break;
    out.name.append(a.substr(i, step));
    i += step;
  }
  bool have_transition = false;
  for (; i < a.size() && a[i] != ']' && a[i] != 0; ++i) {
    const char c = a[i];
    // Only the first run of digits becomes the transition; later digits are stepped over one at a
    // time.
    if (IsDigit(c) && !have_transition) {
      int64_t v = 0;
      while (i < a.size() && IsDigit(a[i])) {
        // Once the accumulator reaches a billion it stops growing, so the int64 cannot overflow;
        // further digits are still consumed.
        if (v < 1000000000) v = v * 10 + (a[i] - '0');
        ++i;
      }
      out.transition = static_cast<int>(v);
      have_transition = true;
      // Steps back one byte because the digit loop already stopped on the first non-digit, and the
      // for loop's ++i would otherwise skip it.
      --i;
    } else if (with_side && (c == 'L' || c == 'l')) {
      out.side = 'L';
    } else if (with_side && (c == 'R' || c == 'r')) {
      out.side = 'R';
    }
  }
  return out;
}

bool IsSolidColourName(std::string_view name) {
  return !name.empty() && (name[0] == 'S' || name[0] == 's');
}

// The channels come from the second, third and fourth characters, with missing ones as 0. "S0g8"
// gives 0, 255 and 128 in SolidColour's field order.
SolidColour SolidColourOf(std::string_view name) {
  auto digit = [&](size_t i) { return i < name.size() ? ColourDigit(name[i]) : uint8_t{0}; };
  return SolidColour{digit(1), digit(2), digit(3)};
}

// The side comes only from the last character before NUL. The transition is whatever ParseInt
// reads from the whole argument, so a trailing side letter is part of the text it sees.
ClearArgument ParseClearArgument(std::string_view argument) {
  argument = UntilNul(argument);
  ClearArgument out;
  if (!argument.empty()) {
    const char last = argument.back();
    if (last == 'L' || last == 'l') out.side = 'L';
    if (last == 'R' || last == 'r') out.side = 'R';
  }
  out.transition = ParseInt(argument);
  return out;
}

void Composition::FillBackground(std::string_view name) {
  Picture& background = engine_.pictures().background;
  // The picture is recreated only when its size differs from the screen's. A previously loaded
  // picture of another size is therefore replaced by a screen-sized one before the fill.
  if (background.width() != kScreenWidth || background.height() != kScreenHeight) {
    background.Create(kScreenWidth, kScreenHeight);
  }
  const SolidColour c = SolidColourOf(name);
  background.Fill(c.b, c.g, c.r);
}

bool Composition::LoadBackground(std::string_view name) {
  // The picture is marked seen before loading, so it stays marked even when the load fails.
  engine_.gallery_viewer().MarkPictureSeen(name);
  return engine_.picture_loader().LoadPicture(name, engine_.pictures().background);
}

void Composition::PictureCommand(std::string_view argument) {
  SubsystemEntryPoints& sub = engine_.subsystems();
  sub.InvalidateWindowCache();
  const PictureArgument a = ParsePictureArgument(argument, true);
  if (a.name.empty()) return;
  // With picture_variant nonzero the background or standing picture still changes. The standing
  // pictures are not cleared, though, and no screen update runs.
  const bool update = engine_.picture_variant == 0;
  // The name's first letter picks the action. A loads a picture file as the background, S fills a
  // solid colour, and B places a standing picture on the parsed side; any other letter does
  // nothing.
  switch (a.name[0]) {
    case 'A':
    case 'a':
      new_background = true;
      set_background_name(a.name);
      // A failed load returns with the name already recorded and new_background already set, but
      // with no screen update.
      if (!LoadBackground(a.name)) return;
      if (update) {
        standing_.Clear();
        UpdateScreen(a.transition);
      }
      return;
    case 'S':
    case 's':
      new_background = true;
      set_background_name(a.name);
      FillBackground(a.name);
      if (update) {
        standing_.Clear();
        UpdateScreen(a.transition);
      }
      return;
    case 'B':
    case 'b':
      SetStandingPictures(standing_.PlaceSingle(a.name, a.side));
      if (update) UpdateScreen(a.transition);
      return;
    default:
      return;
  }
}

void Composition::BackgroundCommand(std::string_view argument) {
  engine_.subsystems().InvalidateWindowCache();
  const PictureArgument a = ParsePictureArgument(argument, false);
  set_background_name(a.name);
  new_background = true;
  // Unlike gra, bg reads no side letter and loads any name not starting with S as a file, whatever
  // its first letter.
  if (IsSolidColourName(a.name)) {
    FillBackground(a.name);
  } else if (!LoadBackground(a.name)) {
    return;
  }
  if (engine_.picture_variant != 0) return;
  standing_.Clear();
  UpdateScreen(a.transition);
}

void Composition::ClearLayers(std::string_view argument) {
  engine_.subsystems().InvalidateWindowCache();
  const ClearArgument a = ParseClearArgument(argument);
  // A side letter clears only that side's standing picture; without one every standing picture is
  // cleared. The update runs regardless of picture_variant.
  if (a.side != 0) {
    standing_.ClearSide(a.side == 'L');
  } else {
    standing_.Clear();
  }
  UpdateScreen(a.transition);
}

int Composition::SpriteCommand(std::string_view argument) {
  engine_.subsystems().InvalidateWindowCache();
  // The sprite list is the argument up to NUL. SetStandingPictures' result is handed back as the
  // transition for the caller's screen update.
  return SetStandingPictures(UntilNul(argument));
}

void Composition::FixScreen() {
  // The display shows the screen buffer whenever a command runs (every drawing that reaches the
  // display goes through the screen buffer or ends by showing it).
  ScreenPictures& p = engine_.pictures();
  engine_.subsystems().InvalidateWindowCache();
  // The screen buffer is copied into the scene, S-bank entry 23 is zeroed, and the scene is copied
  // back. Both buffers end up holding the same picture.
  CopyPicture(p.scene, 0, 0, p.screen);
  engine_.banks().SetS(23, 0);
  CopyPicture(p.screen, 0, 0, p.scene);
}

void Composition::RestoreScene(std::string_view background_name, std::string_view sprite_list) {
  set_background_name(background_name);
  // A solid-colour name refills the background, and any other non-empty name is loaded with the
  // result ignored. An empty name leaves the background as it is, and no screen update runs.
  if (IsSolidColourName(background_name_)) {
    FillBackground(background_name_);
  } else if (!background_name_.empty()) {
    engine_.picture_loader().LoadPicture(background_name_, engine_.pictures().background);
  }
  SetStandingPictures(sprite_list);
  engine_.subsystems().InvalidateWindowCache();
}

}  // namespace quill
