// qlmtool's movie commands: PNG frames and a WAV sound into a movie container, its table printed
// back, the file packed as a member, and bad input refused with a message.
#include <gtest/gtest.h>

#include "common/file_util.h"
#include "common/png_io.h"
#include "common/wav_file.h"
#include "engine/archive_index.h"
#include "media/movie_container.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_pictures.h"

namespace quill {
namespace {

using test::RunProgram;

TEST(QlmtoolMovie, FramesAndSoundBecomeAMovieThatInfoDescribes) {
  test::TempDir dir;
  // A 40 × 30 picture; b differs from a only in the 4 × 3 rectangle at 5,6.
  Picture a = test::Solid(40, 30, 10, 20, 200);
  Picture b = a;
  b.FillRect({5, 6, 4, 3}, 250, 250, 250);
  ASSERT_TRUE(WritePng(dir / "1.png", a));
  ASSERT_TRUE(WritePng(dir / "2.png", b));
  std::string error;
  // 2205 mono samples at 22050 Hz make a tenth of a second at a constant level of 500.
  ASSERT_TRUE(WriteWav(dir / "s.wav", WavSound{1, 22050, std::vector<int16_t>(2205, 500)}, &error));
  const std::string out = (dir / "OPEN.anm").string();
  // The frames are a, b, b: the second changes one rectangle and the third repeats the second.
  auto enc = RunProgram("qlmtool", {"encode-movie", out, (dir / "1.png").string(),
                                    (dir / "2.png").string(), (dir / "2.png").string(),
                                    "--frame-ms", "40", "--patches", "--audio",
                                    (dir / "s.wav").string()});
  ASSERT_EQ(enc.exit_code, 0) << enc.err;
  auto info = RunProgram("qlmtool", {"movie-info", out});
  ASSERT_EQ(info.exit_code, 0) << info.err;
  EXPECT_NE(info.out.find("frames\t3\nframe_ms\t40\nsize\t40 x 30\n"), std::string::npos) << info.out;
  // Frame 1 is stored as a patch starting at 5,6, the rectangle b changed; frame 2 equals frame 1
  // and is stored as a repeat with an empty rectangle.
  EXPECT_NE(info.out.find("\n1\tpatch\t5\t6\t"), std::string::npos) << info.out;
  EXPECT_NE(info.out.find("\n2\trepeat\t0\t0\t0\t0\n"), std::string::npos) << info.out;

  // pack stores it as it is: the member reads as the same movie.
  auto pack = RunProgram("qlmtool", {"pack", (dir / "mg_anim.qlm").string(), out});
  ASSERT_EQ(pack.exit_code, 0) << pack.err;
  ArchiveReadResult r = ReadArchiveIndexDetect(dir / "mg_anim.qlm");
  ASSERT_TRUE(r.index);
  // The member is named after the file without its ".anm" extension.
  ASSERT_EQ(r.index->Find("OPEN"), 0);
  auto member = ReadArchiveMember(dir / "mg_anim.qlm", *r.index, 0);
  ASSERT_TRUE(member);
  // The member's bytes equal the encoded file's, so it still reads as a movie with its sound.
  EXPECT_EQ(*member, *ReadFile(out));
  std::optional<MovieContainer> movie = ReadMovieContainer(*member, member->size(), &error);
  ASSERT_TRUE(movie) << error;
  EXPECT_TRUE(movie->AudioReadable());
}

TEST(QlmtoolMovie, BadInputIsRefusedWithAMessage) {
  test::TempDir dir;
  ASSERT_TRUE(WritePng(dir / "a.png", test::Solid(8, 8, 1, 2, 3)));
  ASSERT_TRUE(WritePng(dir / "b.png", test::Solid(9, 8, 1, 2, 3)));
  WriteFileAtomic(dir / "junk.anm", std::vector<uint8_t>{1, 2, 3});
  const std::string out = (dir / "o.anm").string(), a = (dir / "a.png").string();
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  // Each case must fail with its message on stderr: no --frame-ms, a frame time of 0, a second
  // frame 9 pixels wide against 8, an audio file that does not exist, and a movie file of three
  // junk bytes.
  const Case cases[] = {
      {{"encode-movie", out, a, "--patches"}, "--frame-ms"},
      {{"encode-movie", out, a, "--frame-ms", "0"}, "positive"},
      {{"encode-movie", out, a, (dir / "b.png").string(), "--frame-ms", "33"}, "frame 2"},
      {{"encode-movie", out, a, "--frame-ms", "33", "--audio", (dir / "none.wav").string()}, "none.wav"},
      {{"movie-info", (dir / "junk.anm").string()}, "junk.anm"},
  };
  for (const Case& c : cases) {
    auto r = RunProgram("qlmtool", c.args);
    EXPECT_NE(r.exit_code, 0) << c.message;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
  // None of the refused encodes leaves an output file behind.
  EXPECT_FALSE(std::filesystem::exists(out));
  // --help succeeds and prints a usage line naming the command.
  for (const char* command : {"encode-movie", "movie-info"}) {
    auto help = RunProgram("qlmtool", {command, "--help"});
    EXPECT_EQ(help.exit_code, 0) << command;
    EXPECT_NE(help.out.find(std::string("qlmtool ") + command), std::string::npos) << help.out;
  }
}

}  // namespace
}  // namespace quill
