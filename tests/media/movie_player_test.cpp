/*
 * Plays built movies through PlayMovie on a MediaRig and checks what the screen, the display and
 * the virtual clock show. The argument string gives the name, the position and an expression, and
 * the flag picks the enlarged form. Checks scheduled with At read the engine's state while the
 * player sleeps between frames, and probes taken at set times are read back as pictures. The cases
 * cover patches and repeats, frame timing over long runs, skipped late frames, a click ending the
 * movie, streamed or whole audio, and damaged members.
 */
#include "media/movie_player.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/media/media_rig.h"
#include "tools/jpeg_encoder.h"
#include "tools/movie_encoder.h"
#include "tools/wady_encoder.h"

namespace quill {
namespace {

using test::At;
using test::Bgr;
using test::MediaRig;
using test::Near;

// Bgr fields run blue, green, red, so kRed has its 230 in the red channel.
const Bgr kRed{20, 20, 230}, kGreen{20, 230, 20}, kBlue{230, 20, 20}, kGrey{128, 128, 128},
    kYellow{20, 230, 230};

std::vector<uint8_t> Jpeg(int w, int h, Bgr c) {
  // Quality 95 with full chroma.
  return EncodeJpeg(test::Solid(w, h, static_cast<uint8_t>(c.b), static_cast<uint8_t>(c.g),
                                static_cast<uint8_t>(c.r)),
                    JpegOptions{95, true});
}
MovieFrameData Whole(Bgr c, int side = 32) { return {kMovieWhole, 0, 0, Jpeg(side, side, c)}; }
MovieFrameData Patch(int x, int y, Bgr c) {
  // An 8 by 8 patch placed at (x, y).
  return {kMoviePatch, static_cast<int16_t>(x), static_cast<int16_t>(y), Jpeg(8, 8, c)};
}
MovieFrameData Repeat() { return {kMovieRepeat, 0, 0, {}}; }

// A rig with the movie "OP" in the first movie archive; the screen starts grey.
Engine& StartWithMovie(MediaRig& rig, std::vector<uint8_t> member, const std::string& scenario = "") {
  rig.game().Resource("mg_anim.qlm", "OP", std::move(member));
  Engine& e = rig.Start(scenario);
  rig.RunUntil(1);  // the first frame starts the game and the sound
  // A grey screen, presented so that the display is grey too, marks every pixel the movie leaves
  // untouched.
  e.screen() = test::Solid({128, 128, 128});
  rig.platform().Present(e.screen());
  return e;
}

TEST(MoviePlayerTest, PatchesGoToTheirPlacesAndAnimLeavesItsLastPicture) {
  MediaRig rig;
  // Four 100 ms frames: red, a green patch, a repeat and a blue patch.
  Engine& e = StartWithMovie(
      rig, BuildMovie(100, 32, 32, {Whole(kRed), Patch(4, 6, kGreen), Repeat(), Patch(20, 20, kBlue)}));
  const uint32_t t0 = rig.platform().NowMs();
  nlohmann::ordered_json during;
  // At t0 + 150, frame 1, the green patch, is showing; the state and the probe are both taken
  // then.
  rig.platform().At(t0 + 150, [&] { e.WriteState(during); });
  rig.platform().ProbeAt(t0 + 150);
  // The name differs in case from the archive's "OP" and is kept as given. The movie's corner is
  // at (100, 50).
  e.movie_player().PlayMovie("op,100,50,0", false);
  rig.platform().FinishProbes();
  EXPECT_EQ(rig.platform().NowMs(), t0 + 400);
  EXPECT_EQ(during["movie"]["name"], "op");
  EXPECT_EQ(during["movie"]["frame"], 1);
  EXPECT_EQ(during["movie"]["enlarged"], false);
  EXPECT_TRUE(during["busy"]);

  const Picture& mid = rig.platform().Probe(t0 + 150);
  EXPECT_TRUE(Near(At(mid, 100 + 4 + 3, 50 + 6 + 3), kGreen));
  EXPECT_TRUE(Near(At(mid, 100 + 22, 50 + 22), kRed));
  for (const Picture* p : {static_cast<const Picture*>(&e.screen()), &rig.platform().display()}) {
    EXPECT_TRUE(Near(At(*p, 100, 50), kRed));
    EXPECT_TRUE(Near(At(*p, 131, 81), kRed));
    EXPECT_TRUE(Near(At(*p, 100 + 4 + 3, 50 + 6 + 3), kGreen));
    EXPECT_TRUE(Near(At(*p, 100 + 20 + 4, 50 + 20 + 4), kBlue));
    // These points lie just outside the 32 by 32 movie, which spans (100, 50) to (131, 81).
    EXPECT_EQ(At(*p, 99, 50), kGrey);
    EXPECT_EQ(At(*p, 132, 82), kGrey);
  }
  EXPECT_FALSE(e.busy);
  EXPECT_FALSE(e.transition_running);
  nlohmann::ordered_json after;
  e.WriteState(after);
  EXPECT_TRUE(after["movie"].is_null());
}

TEST(MoviePlayerTest, AnimqShowsTheEnlargementOverAWhiteScreenBufferAndLeavesNothing) {
  MediaRig rig;
  Engine& e = StartWithMovie(rig, BuildMovie(50, 32, 32, {Whole(kRed), Patch(4, 6, kGreen)}));
  e.movie_player().PlayMovie("OP,10,20,0", true);
  const Picture& shown = rig.platform().display();
  // The enlarged movie doubles each side: the patch at (4, 6) lands at (8, 12) from the corner,
  // and the 64-pixel picture ends at 63.
  EXPECT_TRUE(Near(At(shown, 10 + 2 * 4 + 4, 20 + 2 * 6 + 4), kGreen));
  EXPECT_TRUE(Near(At(shown, 10 + 40, 20 + 40), kRed));
  EXPECT_TRUE(Near(At(shown, 10 + 63, 20 + 63), kRed));
  EXPECT_EQ(At(shown, 10 + 64, 20 + 64), kGrey);
  // The screen buffer is white, checked at (10, 20) and at (799, 599).
  EXPECT_EQ(At(e.screen(), 10, 20), (Bgr{255, 255, 255}));
  EXPECT_EQ(At(e.screen(), 799, 599), (Bgr{255, 255, 255}));
}

TEST(MoviePlayerTest, FramesKeepTheirTimesOverLongRuns) {
  struct Case {
    bool enlarged;
    uint32_t frame_ms;
    int64_t period_us;
  };
  // The enlarged form counts 33 ms as 33333 microseconds, so its frames drift off whole
  // milliseconds; 40 stays at 40000.
  for (Case c : {Case{false, 33, 33000}, Case{true, 33, 33333}, Case{true, 40, 40000}}) {
    MediaRig rig;
    std::vector<MovieFrameData> frames(301, Whole(kRed, 4));
    Engine& e = StartWithMovie(rig, BuildMovie(c.frame_ms, 4, 4, frames));
    rig.platform().presents.clear();
    const uint32_t t0 = rig.platform().NowMs();
    e.movie_player().PlayMovie("OP,0,0,0", c.enlarged);
    // One present per frame, then the last frame's.
    ASSERT_EQ(rig.platform().presents.size(), c.enlarged ? 301u : 302u);
    for (int64_t i = 0; i <= 300; ++i) {
      // Frame i is due at i * period_us / 1000, rounded down, so frame 300 falls at 9999 ms for
      // 33333.
      const int64_t due = i * c.period_us / 1000;
      const int64_t shown = rig.platform().presents[static_cast<size_t>(i)] - t0;
      EXPECT_LE(shown, due) << c.enlarged << " frame " << i;
      EXPECT_GE(shown, due - 1) << c.enlarged << " frame " << i;
    }
  }
}

TEST(MoviePlayerTest, ALateFrameSkipsAheadAndCatchesUp) {
  struct Case {
    const char* what;
    std::vector<MovieFrameData> frames;
    Bgr at_300;  // what the movie shows right after the skip
  };
  // A stall of 2.5 periods after frame 0 skips frames 1 and 2; frame 3 is next.
  const Case cases[] = {
      // A repeat walks back over the skipped whole frames, the earliest drawn last.
      {"repeat", {Whole(kRed), Whole(kGreen), Whole(kBlue), Repeat(), Whole(kYellow)}, kGreen},
      // A patch over a picture that missed its predecessors is not drawn.
      {"patch", {Whole(kRed), Whole(kGreen), Whole(kBlue), Patch(0, 0, kYellow), Whole(kYellow)}, kRed},
      // The walk back stops at a patch.
      {"stop", {Whole(kRed), Patch(0, 0, kGreen), Whole(kBlue), Repeat(), Whole(kYellow)}, kBlue},
  };
  for (const Case& c : cases) {
    MediaRig rig;
    Engine& e = StartWithMovie(rig, BuildMovie(100, 32, 32, c.frames));
    const uint32_t t0 = rig.platform().NowMs();
    // Frame 0 is shown at t0. The next pump then takes 250 ms, so frames 1 and 2, due at 100 and
    // 200, are late.
    rig.platform().Stall(t0, 250);
    nlohmann::ordered_json during;
    rig.platform().At(t0 + 300, [&] { e.WriteState(during); });
    rig.platform().ProbeAt(t0 + 300);
    e.movie_player().PlayMovie("OP,0,0,0", false);
    rig.platform().FinishProbes();
    EXPECT_TRUE(Near(At(rig.platform().Probe(t0 + 300), 2, 2), c.at_300)) << c.what;
    EXPECT_EQ(during["movie"]["frame"], 3) << c.what;
    EXPECT_EQ(during["movie"]["skipped"], 2) << c.what;
    // The sleep after the stall keeps the timetable: frame 3 at 300, the end at 500.
    EXPECT_EQ(rig.platform().NowMs(), t0 + 500) << c.what;
    // The last frame, yellow, is on the screen at the end.
    EXPECT_TRUE(Near(At(e.screen(), 2, 2), kYellow)) << c.what;
  }
}

TEST(MoviePlayerTest, AClickEndsTheMovieOnlyWhenTheExpressionAllowsIt) {
  for (const char* expression : {"0", "1"}) {
    MediaRig rig;
    std::vector<MovieFrameData> frames(20, Whole(kRed));
    frames.back() = Whole(kBlue);
    // A click at virtual time 1000, while 20 frames of 100 ms play.
    Engine& e = StartWithMovie(rig, BuildMovie(100, 32, 32, frames), "1000 click 400 300\n");
    const uint32_t t0 = rig.platform().NowMs();
    ASSERT_LT(t0, 1000u);
    e.movie_player().PlayMovie(std::string("OP,0,0,") + expression, false);
    const bool stops = expression[0] == '1';
    // Expected 1 only when the click stopped the movie, and 0 otherwise.
    EXPECT_EQ(e.banks().S(36), stops ? 1 : 0) << expression;
    if (stops) {
      EXPECT_EQ(rig.platform().NowMs(), t0 + 1100);  // the click is seen after frame 10
    } else {
      EXPECT_EQ(rig.platform().NowMs(), t0 + 2000);
    }
    // The last frame stays either way.
    EXPECT_TRUE(Near(At(e.screen(), 2, 2), kBlue)) << expression;
  }
}

// A stream-coded sound padded to the size the header announces for the movie's audio.
std::vector<uint8_t> AudioOfSize(size_t size) {
  // One second of mono samples at 22050 Hz, all 1000, padded with zeros to size.
  WavSound sound{1, 22050, std::vector<int16_t>(22050, 1000)};
  std::string error;
  std::vector<uint8_t> coded = *EncodeWadyStream(sound, StreamOptions{}, &error);
  coded.resize(size, 0);
  return coded;
}

TEST(MoviePlayerTest, AudioFromFourMillionBytesOnIsStreamedAndShorterDecodedWhole) {
  // One byte either side of kMovieAudioStreamBytes; four million is streamed.
  for (size_t size : {3999999u, 4000000u}) {
    MediaRig rig;
    std::vector<MovieFrameData> frames(5, Whole(kRed));
    Engine& e = StartWithMovie(rig, BuildMovie(100, 32, 32, frames, AudioOfSize(size)));
    const uint32_t t0 = rig.platform().NowMs();
    int music_state = -1;
    bool movie_channel = false;
    // Midway through the five frames: music_state reads 2 only while the audio is streamed;
    // otherwise the movie channel plays.
    rig.platform().At(t0 + 250, [&] {
      music_state = e.sound().music_state();
      movie_channel = e.sound().mixer().IsPlaying(SoundChannel::MovieAudio);
    });
    e.movie_player().PlayMovie("OP,0,0,0", false);
    const bool streamed = size >= kMovieAudioStreamBytes;
    EXPECT_EQ(music_state, streamed ? 2 : 0) << size;
    EXPECT_EQ(movie_channel, !streamed) << size;
    // Both stop when the movie ends.
    EXPECT_EQ(e.sound().music_state(), 0) << size;
    EXPECT_FALSE(e.sound().mixer().IsPlaying(SoundChannel::MovieAudio)) << size;
  }
}

TEST(MoviePlayerTest, DamagedOrMissingMoviesShowWhatTheyCan) {
  std::vector<uint8_t> broken_jpeg = Jpeg(32, 32, kGreen);
  // Only twelve bytes of the JPEG are kept, so frame 1 cannot be decoded.
  broken_jpeg.resize(12);
  std::vector<uint8_t> damaged =
      BuildMovie(100, 32, 32, {Whole(kRed), {kMovieWhole, 0, 0, broken_jpeg}, Whole(kBlue)});
  // Frame 2's data offset points past the member; the audio too.
  std::vector<uint8_t> past_end = BuildMovie(100, 32, 32, {Whole(kRed), Whole(kBlue)}, AudioOfSize(100));
  const size_t offsets = kMovieHeaderSize + 6 * 2;
  // Bytes 4 to 7 past the offsets column hold frame 1's data offset. These two writes set its
  // lowest byte to 0xFF and its top byte to 0x7F.
  past_end[offsets + 4] = 0xFF;
  past_end[offsets + 7] = 0x7F;
  // Byte 23 is the top byte of the field at 20, the field the container test uses to move the
  // audio.
  past_end[23] = 0x7F;

  struct Case {
    const char* what;
    std::vector<uint8_t> member;
    const char* name;
    uint32_t takes;
    Bgr left;
  };
  // A frame that fails still takes its period. The damaged member runs 300 ms and leaves frame 2's
  // blue; the bad offset runs 200 ms and leaves frame 0's red. A movie that cannot be found or
  // read takes no time and leaves the screen grey.
  const Case cases[] = {
      {"damaged jpeg", damaged, "OP", 300, kBlue},
      {"offset past the end", past_end, "OP", 200, kRed},
      {"unknown name", damaged, "NONE", 0, kGrey},
      {"tables past the member", std::vector<uint8_t>(damaged.begin(), damaged.begin() + 40), "OP", 0,
       kGrey},
  };
  for (const Case& c : cases) {
    MediaRig rig;
    Engine& e = StartWithMovie(rig, c.member);
    const uint32_t t0 = rig.platform().NowMs();
    e.movie_player().PlayMovie(std::string(c.name) + ",0,0,0", false);
    EXPECT_EQ(rig.platform().NowMs() - t0, c.takes) << c.what;
    EXPECT_TRUE(Near(At(e.screen(), 2, 2), c.left)) << c.what;
    EXPECT_FALSE(e.busy) << c.what;
  }
}

TEST(MoviePlayerTest, ThePeriodsOfTheEnlargedFormCountInMicroseconds) {
  const struct {
    uint32_t t;
    bool enlarged;
    int64_t due_3;
  } cases[] = {{33, false, 99}, {33, true, 99}, {15, true, 199}, {15, false, 45}, {0, false, 3}};
  for (auto c : cases) {
    // Due(3) traces the periods. 33 enlarged is 33333 microseconds, and 3 times that over 1000
    // gives 99. 15 enlarged gives 199, so its period is over 66 ms, while 15 plain gives 45. A
    // zero period counts as 1 ms, giving 3.
    EXPECT_EQ(MoviePeriodFor(c.t, c.enlarged).Due(3), c.due_3) << c.t << " " << c.enlarged;
  }
  EXPECT_EQ(MoviePeriodFor(33, true).Due(300), 9999);
}

}  // namespace
}  // namespace quill
