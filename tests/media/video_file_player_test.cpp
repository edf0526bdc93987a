/*
 * Plays generated videos through the engine's video player on a headless rig driven by virtual
 * time. EncodedVideo encodes a 320 × 180 clip at 25 fps, where frame k is one solid colour from
 * FrameColour, together with a 440 Hz stereo tone of the same length. The suite encodes a
 * one-second clip and a five-second clip once and shares them across its tests. Each test writes a
 * clip into the game folder, calls PlayVideoFile and runs the rig. It then checks the probed
 * pictures, the engine's busy flag, the movie sound channel and the saved state.
 */
#include "media/video_file_player.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>

#include "common/file_util.h"
#include "tests/media/media_rig.h"
#include "tools/video_encoder.h"

namespace quill {
namespace {

using test::At;
using test::Bgr;
using test::MediaRig;
using test::Near;

// The frame shown at t ms is t × 25 / 1000, rounded down.
constexpr int kFps = 25;
const Bgr kGrey{128, 128, 128};

// Frame k is one colour: blue 8·k (wrapping), green 100, red 50.
Bgr FrameColour(int k) { return {8 * k % 256, 100, 50}; }

std::vector<uint8_t> EncodedVideo(int frames) {
  test::TempDir dir;
  const std::filesystem::path file = dir.path() / "clip.mkv";
  WavSound tone{2, 44100, {}};
  // The loop makes 44100 × frames / 25 samples per channel, so 25 frames give 44100 samples, one
  // second; each value is pushed twice for left and right.
  for (int i = 0; i < 44100 * frames / kFps; ++i) {
    int16_t v = static_cast<int16_t>(8000 * std::sin(i * 2 * M_PI * 440 / 44100));
    tone.samples.push_back(v);
    tone.samples.push_back(v);
  }
  std::string error;
  VideoEncodeOptions options;
  options.fps = kFps;
  EXPECT_TRUE(EncodeVideoFile(
      file, 320, 180, frames,
      [](int k) {
        Bgr c = FrameColour(k);
        return test::Solid(320, 180, static_cast<uint8_t>(c.b), static_cast<uint8_t>(c.g),
                           static_cast<uint8_t>(c.r));
      },
      &tone, options, &error))
      << error;
  // A failed read gives an empty file, and the EXPECT above has already reported why the encode
  // failed.
  return ReadFile(file).value_or(std::vector<uint8_t>{});
}

class VideoFilePlayerTest : public ::testing::Test {
 protected:
  // Encoding happens once per suite rather than per test; the raw pointers are freed in
  // TearDownTestSuite.
  static void SetUpTestSuite() {
    one_second_ = new std::vector<uint8_t>(EncodedVideo(kFps));
    five_seconds_ = new std::vector<uint8_t>(EncodedVideo(5 * kFps));
  }
  static void TearDownTestSuite() {
    delete one_second_;
    delete five_seconds_;
  }
  // The file as movie/intro.mkv of the game folder; the screen grey.
  Engine& Start(const std::vector<uint8_t>& file, const std::string& scenario = "") {
    Engine& e = rig_.Start(scenario);
    // The folder is created because the clip lives under movie/.
    std::filesystem::create_directories(rig_.game().folder() / "movie");
    std::ofstream(rig_.game().folder() / "movie" / "intro.mkv", std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    rig_.RunUntil(1);
    // A grey screen lets the test tell the game screen apart from the video panel once playback
    // ends.
    e.screen() = test::Solid(kGrey);
    rig_.platform().Present(e.screen());
    return e;
  }
  static std::vector<uint8_t>* one_second_;
  static std::vector<uint8_t>* five_seconds_;
  MediaRig rig_;
};
// Both stay null until SetUpTestSuite runs.
std::vector<uint8_t>* VideoFilePlayerTest::one_second_ = nullptr;
std::vector<uint8_t>* VideoFilePlayerTest::five_seconds_ = nullptr;

TEST_F(VideoFilePlayerTest, PlaysInAPanelWithBarsOnVirtualTimeAndHoldsTheScript) {
  Engine& e = Start(*one_second_, "300 click 400 300\n");
  const uint32_t t0 = rig_.platform().NowMs();
  // The name as a script written on Windows gives it.
  e.video_player().PlayVideoFile("MOVIE\\Intro.MKV");
  // Playback has begun and busy holds the script as soon as PlayVideoFile returns.
  ASSERT_TRUE(e.video_player().playing());
  EXPECT_TRUE(e.busy);
  rig_.platform().ProbeAt(t0 + 501);
  nlohmann::ordered_json during;
  bool sound = false;
  Bgr repainted;
  rig_.platform().At(t0 + 600, [&] {
    e.WriteState(during);
    sound = e.sound().mixer().IsPlaying(SoundChannel::MovieAudio);
    e.OnPaint();  // the window exposed: the panel, not the game screen
    repainted = At(rig_.platform().display(), 400, 300);
  });
  // At 1000 ms the one-second clip has not finished.
  rig_.RunUntil(t0 + 1000);
  EXPECT_TRUE(e.busy);  // the video has not ended yet; the click at 300 came too early
  // By 2000 ms the clip has ended, so busy, playing and the movie channel are all cleared.
  rig_.RunUntil(t0 + 2000);
  rig_.platform().FinishProbes();
  EXPECT_FALSE(e.busy);
  EXPECT_FALSE(e.video_player().playing());
  EXPECT_FALSE(e.sound().mixer().IsPlaying(SoundChannel::MovieAudio));

  const Picture& mid = rig_.platform().Probe(t0 + 501);
  // 320 × 180 fills 800 × 450 between bars of 75 rows. At 500 ms frame 12 is shown.
  EXPECT_EQ(At(mid, 400, 40), (Bgr{0, 0, 0}));
  EXPECT_EQ(At(mid, 400, 560), (Bgr{0, 0, 0}));
  // 500 × 25 / 1000 = 12.5, so frame 12 is shown, with blue 96.
  EXPECT_TRUE(Near(At(mid, 400, 300), FrameColour(12), 5)) << At(mid, 400, 300);
  EXPECT_TRUE(Near(At(mid, 5, 80), FrameColour(12), 5));
  EXPECT_TRUE(sound);
  // 600 × 25 / 1000 = 15, so frame 15 is shown, with blue 120.
  EXPECT_TRUE(Near(repainted, FrameColour(15), 5)) << repainted;  // 600 ms in
  EXPECT_EQ(during["movie"]["file"], "MOVIE\\Intro.MKV");
  EXPECT_EQ(during["movie"]["position_ms"], 600);
  // The game screen comes back.
  EXPECT_EQ(At(rig_.platform().display(), 400, 300), kGrey);
}

TEST_F(VideoFilePlayerTest, AClickAfterTheHoldEndsTheVideo) {
  Engine& e = Start(*five_seconds_, "2000 click 400 300\n");
  const uint32_t t0 = rig_.platform().NowMs();
  e.video_player().PlayVideoFile("movie/intro.mkv");
  // The five-second clip is still playing just before the click at 2000 ms.
  rig_.RunUntil(t0 + 1990);
  EXPECT_TRUE(e.busy);
  // The click at 2000 ms has ended the video by 2100 ms.
  rig_.RunUntil(t0 + 2100);
  EXPECT_FALSE(e.busy);
}

TEST_F(VideoFilePlayerTest, TheSameRunShowsTheSamePictures) {
  Picture shots[2];
  // Two separate rigs run identical steps; equal probes show that playback depends only on virtual
  // time.
  for (Picture& shot : shots) {
    MediaRig rig;
    Engine& e = rig.Start();
    std::ofstream(rig.game().folder() / "intro.mkv", std::ios::binary)
        .write(reinterpret_cast<const char*>(five_seconds_->data()),
               static_cast<std::streamsize>(five_seconds_->size()));
    rig.RunUntil(1);
    e.video_player().PlayVideoFile("intro.mkv");
    rig.platform().ProbeAt(3333);
    rig.RunUntil(3400);
    rig.platform().FinishProbes();
    shot = rig.platform().Probe(3333);
  }
  // 3300 × 25 / 1000 = 82.5, so frame 82 is shown, with blue 656 mod 256 = 144.
  EXPECT_EQ(shots[0], shots[1]);
  // Shown by the frame at 3320 (3300 ms into the video): frame 82.
  EXPECT_TRUE(Near(At(shots[0], 400, 300), FrameColour(82), 5)) << At(shots[0], 400, 300);
}

TEST_F(VideoFilePlayerTest, MissingBrokenAndCutFilesPlayWhatTheyCan) {
  // Only the first half of the bytes is kept, so the file breaks off partway through.
  std::vector<uint8_t> cut(one_second_->begin(), one_second_->begin() + one_second_->size() / 2);
  std::vector<uint8_t> text = {'n', 'o', 't', ' ', 'a', ' ', 'v', 'i', 'd', 'e', 'o'};
  struct Case {
    const char* what;
    std::vector<uint8_t> file;
    const char* name;
    bool plays;
  };
  // A five-second mono tone at 22050 Hz with no picture; it ends before the 6000 ms run is over.
  WavSound tone{1, 22050, std::vector<int16_t>(5 * 22050, 3000)};
  std::string error;
  test::TempDir scratch;
  ASSERT_TRUE(WriteWav(scratch / "tone.wav", tone, &error)) << error;
  const std::vector<uint8_t> sound_only = *ReadFile(scratch / "tone.wav");
  const Case cases[] = {{"missing", *one_second_, "movie/other.mkv", false},
                        {"sound alone", sound_only, "movie/intro.mkv", true},
                        {"not a video", text, "movie/intro.mkv", false},
                        {"cut in half", cut, "movie/intro.mkv", true}};
  for (const Case& c : cases) {
    MediaRig rig;
    Engine& e = rig.Start();
    std::filesystem::create_directories(rig.game().folder() / "movie");
    std::ofstream(rig.game().folder() / "movie" / "intro.mkv", std::ios::binary)
        .write(reinterpret_cast<const char*>(c.file.data()), static_cast<std::streamsize>(c.file.size()));
    rig.RunUntil(1);
    e.video_player().PlayVideoFile(c.name);
    // busy is set only when something in the file can be played.
    EXPECT_EQ(e.busy, c.plays) << c.what;
    rig.RunUntil(6000);
    // By 6000 ms every case has finished or was never started.
    EXPECT_FALSE(e.busy) << c.what;
  }
}

}  // namespace
}  // namespace quill
