/*
 * Plays a video file over the game screen while the engine is held busy. PlayVideoFile opens the
 * decoder, fills a one-second looping sound ring on the mixer's movie channel and shows the first
 * picture. After that, Frame runs on each frame-loop pass and PanelTick on each timer tick, and
 * both call RefillSound. RefillSound follows the mixer's play cursor, or the clock when there is
 * no sound device, to count the frames heard, then tops the ring up behind the cursor. PanelTick
 * decides when to stop, and End gives the screen, the menus and the movie channel back.
 */
#include "media/video_file_player.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "common/file_util.h"
#include "common/sjis.h"
#include "engine/engine.h"

namespace quill {
namespace {

// One second of sound at 4 bytes per stereo frame (two 16-bit samples), so kRingBytes is 176,400
// at 44,100 Hz.
constexpr int kRingFrames = kMixRate;  // one second of stereo sound
constexpr int kRingBytes = kRingFrames * 4;

}  // namespace

int64_t VideoFilePlayer::PositionMs() const {
  // The elapsed time is taken as an unsigned 32-bit difference, so it stays right even when the
  // millisecond clock wraps past 2^32.
  return static_cast<uint32_t>(engine_.platform().NowMs() - start_);
}

void VideoFilePlayer::PlayVideoFile(std::string_view file) {
  Engine& e = engine_;
  std::string relative = SjisToUtf8Lossy(file);
  std::filesystem::path path = ResolveIgnoringCase(e.platform().GameFolder(), relative);
  std::error_code ec;
  // An empty name or a path that is not a regular file returns quietly, with nothing on stderr; ec
  // stops is_regular_file from throwing.
  if (relative.empty() || !std::filesystem::is_regular_file(path, ec)) return;
  std::string error;
  if (!decoder_.Open(path, kScreenWidth, kScreenHeight, &error)) {
    std::fprintf(stderr, "quill: movie %s: %s\n", relative.c_str(), error.c_str());
    return;
  }
  file_ = relative;
  playing_ = true;
  hold_ = kVideoHoldTicks;
  e.busy = true;
  e.transition_running = true;  // a click only sets transition_interrupt
  e.transition_interrupt = 0;
  e.menus().HoldAll(true);
  panel_.Create(kScreenWidth, kScreenHeight);
  e.platform().Present(panel_);
  start_ = e.platform().NowMs();
  written_frames_ = sound_frames_ = played_frames_ = last_cursor_ = 0;
  if (decoder_.has_audio()) {
    Pcm ring;
    ring.channels = 2;
    ring.rate = kMixRate;
    ring.samples.assign(static_cast<size_t>(kRingFrames) * 2, 0);
    // The whole ring counts as written, even when the decoder gives less. The rest stays zero
    // (silence), and sound_frames_ records only the file's share: 0.4 s of sound gives 17,640 of
    // 44,100 frames.
    size_t got = decoder_.TakeAudio(ring.samples.data(), kRingFrames);
    written_frames_ = kRingFrames;
    sound_frames_ = static_cast<int64_t>(got);
    if (e.sound().available()) {
      e.sound().mixer().Play(SoundChannel::MovieAudio, "VIDEO", std::move(ring), true,
                             e.settings().Int(SettingId::Vol3));
    }
  }
  Frame();
}

void VideoFilePlayer::RefillSound() {
  if (!decoder_.has_audio()) return;
  Mixer& mixer = engine_.sound().mixer();
  const bool audible = engine_.sound().available();
  // Without a device the sound is taken all the same, as time passes, so the decoder never waits.
  const int64_t cursor = audible ? mixer.Position(SoundChannel::MovieAudio) % kRingBytes
                                 : (PositionMs() * kMixRate / 1000 * 4) % kRingBytes;
  // Frames heard are the bytes the cursor moved since the last call, taken modulo the ring.
  // Example: last 176,000, now 800 → (800 − 176,000 + 176,400) % 176,400 = 1,200 bytes = 300
  // frames. This relies on less than one second passing between calls.
  played_frames_ += ((cursor - last_cursor_ + kRingBytes) % kRingBytes) / 4;
  last_cursor_ = cursor;
  // Free room is the ring minus the frames written but not yet heard; writing more would overwrite
  // sound still to be played.
  int64_t room = kRingFrames - (written_frames_ - played_frames_);
  if (room <= 0) return;
  chunk_.assign(static_cast<size_t>(room) * 2, 0);
  size_t got = decoder_.TakeAudio(chunk_.data(), static_cast<size_t>(room));
  // sound_frames_ grows only while no silence has been written yet; after the decoder's first
  // short answer it stays put.
  if (sound_frames_ == written_frames_) sound_frames_ += static_cast<int64_t>(got);
  // The write may cross the ring's end. Example: written 44,000 → at = 88,000 samples, so 200
  // samples (100 frames) go at byte 176,000 and the rest wrap round to offset 0.
  const size_t at = static_cast<size_t>(written_frames_ % kRingFrames) * 2;
  const size_t first = std::min(chunk_.size(), static_cast<size_t>(kRingFrames) * 2 - at);
  if (audible) {
    mixer.WritePcm(SoundChannel::MovieAudio, at * 2, std::span(chunk_).first(first));
    mixer.WritePcm(SoundChannel::MovieAudio, 0, std::span(chunk_).subspan(first));
  }
  // The whole room counts as written, silence padding included, so the cursor arithmetic stays in
  // step.
  written_frames_ += room;
}

void VideoFilePlayer::Frame() {
  if (!playing_) return;
  RefillSound();
  // With no new frame due, the panel keeps its last picture.
  std::optional<VideoFrame> frame = decoder_.FrameAt(PositionMs());
  if (!frame) return;
  const Picture& p = frame->picture;
  panel_.Fill(0, 0, 0);
  // The picture is centred; Fill leaves black bars around it.
  CopyPicture(panel_, (kScreenWidth - p.width()) / 2, (kScreenHeight - p.height()) / 2, p);
  engine_.platform().Present(panel_);
}

// Playing until the decoder is through and the file's sound has been heard.
bool VideoFilePlayer::StillPlaying() {
  if (!decoder_.Finished()) return true;
  return played_frames_ < sound_frames_;
}

bool VideoFilePlayer::PanelTick() {
  if (!playing_) return false;
  Engine& e = engine_;
  RefillSound();
  // hold_ counts down from 20 to 1 and stays at 1; a click reaching this tick while hold_ ≥ 2 is
  // cleared.
  if (hold_ >= 2) {
    --hold_;
    // Clicks before the hold has run out do not count.
    if (e.transition_interrupt == 1) e.transition_interrupt = 0;
  }
  // An interrupt of 2 or a platform stop ends playback at once. A click or the end of the video
  // ends it only after the hold has run out.
  if (e.transition_interrupt == 2 || e.platform().ShouldStop() ||
      (hold_ == 1 && (e.transition_interrupt == 1 || !StillPlaying()))) {
    End();
  }
  return true;
}

void VideoFilePlayer::End() {
  Engine& e = engine_;
  playing_ = false;
  // The game screen is shown again before the decoder and the movie channel are shut.
  e.platform().Present(e.screen());
  decoder_.Close();
  e.sound().mixer().Stop(SoundChannel::MovieAudio);
  hold_ = 0;
  panel_ = {};
  chunk_ = {};
  e.transition_running = false;
  e.transition_interrupt = 0;
  e.busy = false;
  e.menus().HoldAll(false);
}

void VideoFilePlayer::WriteState(nlohmann::ordered_json& movie) const {
  movie = {{"file", file_}, {"position_ms", PositionMs()}};
}

}  // namespace quill
