#pragma once
// The preview of a scene on the recollection screen (a right press on it): the picture lines of
// the scene's own script (gra, grb, spr) played back one every nine ticks as a 160 × 120 picture,
// from the scene's thumbnail where it has one ("A…" shown as "T…"), else from the scene composed
// as the script would compose it and shrunk. The game's layers are put back afterwards.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/picture.h"

namespace quill {

class Engine;

constexpr int kPreviewWidth = 160, kPreviewHeight = 120;
constexpr int kPreviewStepTicks = 9;

// A picture shrunk to 160 × 120 by averaging the blocks of pixels that fall on each point.
Picture ShrinkToPreview(const Picture& picture);

// The picture lines of a script's text (NUL-separated): the keyword at the line's second byte.
std::vector<std::string> PreviewLines(std::span<const uint8_t> script);

class ScenePreview {
 public:
  explicit ScenePreview(Engine& engine) : engine_(engine) {}

  // Loads the scene's script into the auxiliary buffer and starts with its first picture on the
  // next tick. A script that cannot load shows nothing.
  void Start(std::string_view scene_key);
  // Drops a running preview and puts the game's layers back (the display is left as it is).
  void Stop();
  // Forgets a preview the game left behind (a return to the title from the screen): the layers
  // it kept are no longer the game's.
  void Forget() { running_ = false; }
  // One 55 ms tick: the next picture when it is due; after the last one the area shows the
  // screen buffer again.
  void Tick();
  bool running() const { return running_; }
  // The picture last shown (tests).
  const Picture& shown() const { return shown_; }

 private:
  void ShowLine(std::string_view line);
  void Present();

  Engine& engine_;
  bool running_ = false;
  std::vector<std::string> lines_;
  size_t next_ = 0;
  int countdown_ = 0;
  // The game's layers while the preview borrows them.
  std::string kept_background_, kept_sprites_;
  std::string background_, sprites_;
  Picture shown_;
};

}  // namespace quill
