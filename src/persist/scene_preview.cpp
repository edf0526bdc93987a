/*
 * Plays a scene's picture commands back as a small preview on the recollection screen while
 * keeping the game's own layers. PreviewLines picks the "gra" and "spr" lines out of the scene
 * script. Start saves the composition's background and sprite names. Each due Tick passes one line
 * to ShowLine, which rebuilds the preview's own background_ and sprites_ in the shared
 * composition, shrinks the composed scene into shown_, and has Present draw it. Stop puts the
 * saved layers back and recomposes.
 */
#include "persist/scene_preview.h"

#include "common/text_util.h"
#include "engine/engine.h"
#include "graphics/picture_commands.h"
#include "persist/recollection_layout.h"

namespace quill {
namespace {

bool HasKeyword(std::string_view line, std::string_view keyword) {
  return line.size() > 1 && StartsWithIgnoreCase(line.substr(1), keyword);
}

// The argument of a picture line: what follows the keyword and its blank.
std::string_view ArgumentOf(std::string_view line) {
  // Bytes 0–4 hold the lead byte, the three-letter keyword and its blank. Lines of five bytes or
  // fewer give an empty argument.
  return line.size() > 5 ? line.substr(5) : std::string_view();
}

}  // namespace

Picture ShrinkToPreview(const Picture& picture) {
  Picture out(kPreviewWidth, kPreviewHeight);
  if (picture.empty()) return out;
  for (int y = 0; y < kPreviewHeight; ++y) {
    int y0 = y * picture.height() / kPreviewHeight;
    // std::max keeps every block at least one pixel, so a source smaller than 160 × 120 repeats
    // pixels and n is never zero. From 640 × 480, point (0,0) averages rows 0–3 × columns 0–3,
    // which is 16 pixels.
    int y1 = std::max(y0 + 1, (y + 1) * picture.height() / kPreviewHeight);
    for (int x = 0; x < kPreviewWidth; ++x) {
      int x0 = x * picture.width() / kPreviewWidth;
      int x1 = std::max(x0 + 1, (x + 1) * picture.width() / kPreviewWidth);
      uint32_t sum[3] = {0, 0, 0};
      for (int sy = y0; sy < y1; ++sy) {
        // Pixels are 3 bytes each, so column x0 starts at byte 3 × x0 of its row.
        const uint8_t* p = picture.Row(sy) + 3 * x0;
        for (int sx = x0; sx < x1; ++sx, p += 3) {
          sum[0] += p[0];
          sum[1] += p[1];
          sum[2] += p[2];
        }
      }
      uint32_t n = static_cast<uint32_t>((y1 - y0) * (x1 - x0));
      uint8_t* q = out.Row(y) + 3 * x;
      for (int c = 0; c < 3; ++c) q[c] = static_cast<uint8_t>(sum[c] / n);
    }
  }
  return out;
}

std::vector<std::string> PreviewLines(std::span<const uint8_t> script) {
  std::vector<std::string> lines;
  std::string_view text(reinterpret_cast<const char*>(script.data()), script.size());
  size_t pos = 0;
  while (pos < text.size()) {
    // find returns npos when no NUL remains, and min turns that into the text's end, so a last
    // line without a NUL still counts.
    size_t end = std::min(text.find('\0', pos), text.size());
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    if (HasKeyword(line, "gra") || HasKeyword(line, "spr")) lines.emplace_back(line);
  }
  return lines;
}

void ScenePreview::Start(std::string_view scene_key) {
  Stop();
  Engine& e = engine_;
  if (!e.LoadScript(scene_key, ScriptTarget::Aux)) return;
  lines_ = PreviewLines(e.aux_script().script());
  if (lines_.empty()) return;
  Composition& c = e.composition();
  kept_background_ = c.background_name();
  kept_sprites_ = c.sprite_list();
  background_.clear();
  sprites_.clear();
  next_ = 0;
  // Set to 1 so that the first Tick, which decrements before testing, shows the first line at
  // once.
  countdown_ = 1;
  running_ = true;
}

void ScenePreview::Stop() {
  if (!running_) return;
  running_ = false;
  engine_.composition().RestoreScene(kept_background_, kept_sprites_);
  engine_.composition().ComposeScene();
}

void ScenePreview::Tick() {
  // The decrement comes before the test: after countdown_ is set to 9, the next line shows on the
  // ninth Tick.
  if (!running_ || --countdown_ > 0) return;
  if (next_ >= lines_.size()) {
    Stop();
    engine_.platform().PresentRect(engine_.screen(), kPreviewRect);
    return;
  }
  ShowLine(lines_[next_++]);
  countdown_ = kPreviewStepTicks;
}

void ScenePreview::ShowLine(std::string_view line) {
  Engine& e = engine_;
  Composition& c = e.composition();
  if (HasKeyword(line, "spr")) {
    // The spr line is applied on top of the preview's state so far. The composition's resulting
    // sprite list then becomes that state.
    c.RestoreScene(background_, sprites_);
    c.SetStandingPictures(ArgumentOf(line));
    sprites_ = c.sprite_list();
  } else {
    PictureArgument a = ParsePictureArgument(ArgumentOf(line), true);
    if (a.name.empty()) return;
    char kind = ToUpperAscii(a.name[0]);
    // A thumbnail goes straight into shown_ without composing, and background_ and sprites_ stay
    // as they were.
    if (kind == 'A') {
      std::string thumbnail = "T" + a.name.substr(1);
      if (e.picture_loader().PictureExists(thumbnail) &&
          e.picture_loader().LoadPicture(thumbnail, shown_)) {
        Present();
        return;
      }
    }
    // A and S pictures replace the background and drop all sprites. B places one standing picture
    // on the side parsed from the argument. Any other name only recomposes the current state.
    if (kind == 'A' || kind == 'S') {
      background_ = a.name;
      sprites_.clear();
    } else if (kind == 'B') {
      c.RestoreScene(background_, sprites_);
      sprites_ = c.standing().PlaceSingle(a.name, a.side);
    }
    c.RestoreScene(background_, sprites_);
  }
  c.ComposeScene();
  shown_ = ShrinkToPreview(e.pictures().scene);
  Present();
}

void ScenePreview::Present() {
  // Builds the frame in display_work and presents only the preview rectangle, so the screen
  // picture itself never changes.
  Picture& work = engine_.pictures().display_work;
  CopyRect(work, kPreviewRect.x, kPreviewRect.y, engine_.screen(), kPreviewRect.x, kPreviewRect.y,
           kPreviewRect.w, kPreviewRect.h);
  // Drawn after the screen area is copied, so a picture smaller than 160 × 120 leaves the screen
  // showing around it.
  CopyRect(work, kPreviewRect.x, kPreviewRect.y, shown_, 0, 0,
           std::min(shown_.width(), kPreviewRect.w), std::min(shown_.height(), kPreviewRect.h));
  engine_.platform().PresentRect(work, kPreviewRect);
}

}  // namespace quill
