/*
 * Checks ReadMovieContainer on members built by BuildMovie and EncodeMovie. A member is read only
 * if its header and frame tables are readable and lie inside it. Frame entries or audio that point
 * outside only make FrameReadable or AudioReadable false. It also checks how EncodeMovie chooses
 * between a whole frame, a patch and a repeat.
 */
#include "media/movie_container.h"

#include <gtest/gtest.h>

#include "graphics/jpeg_picture.h"
#include "tests/support/test_pictures.h"
#include "tools/jpeg_encoder.h"
#include "tools/movie_encoder.h"

namespace quill {
namespace {

using test::Solid;

std::optional<MovieContainer> Read(const std::vector<uint8_t>& member) {
  std::string error;
  // The member's own size is the bound; the error text is dropped.
  return ReadMovieContainer(member, member.size(), &error);
}

// Writes v little-endian into bytes at to at + 3.
void PutU32(std::vector<uint8_t>& bytes, size_t at, uint32_t v) {
  for (int k = 0; k < 4; ++k) bytes[at + k] = static_cast<uint8_t>(v >> (8 * k));
}

TEST(MovieContainerTest, BuiltMemberReadsBackWithItsTables) {
  std::vector<uint8_t> jpeg = EncodeJpeg(Solid(8, 8, 1, 2, 3));
  std::vector<uint8_t> audio = {1, 2, 3, 4, 5};
  std::vector<uint8_t> member = BuildMovie(
      40, 8, 8, {{kMovieWhole, 0, 0, jpeg}, {kMoviePatch, -3, 7, jpeg}, {kMovieRepeat, 0, 0, {}}},
      audio);
  std::optional<MovieContainer> movie = Read(member);
  ASSERT_TRUE(movie);
  EXPECT_EQ(movie->header.frame_count, 3u);
  EXPECT_EQ(movie->header.frame_ms, 40u);
  EXPECT_EQ(movie->header.width, 8u);
  EXPECT_EQ(movie->header.audio_size, 5u);
  // The audio sits in the member's last five bytes.
  EXPECT_EQ(movie->header.audio_offset, member.size() - 5);
  EXPECT_TRUE(movie->AudioReadable());
  ASSERT_EQ(movie->frames.size(), 3u);
  EXPECT_EQ(movie->frames[1].type, kMoviePatch);
  EXPECT_EQ(movie->frames[1].x, -3);
  EXPECT_EQ(movie->frames[1].y, 7);
  // Frame data begins after the header and one table entry per frame. Each frame's data follows
  // right after the one before.
  EXPECT_EQ(movie->frames[0].offset, kMovieHeaderSize + 3 * kMovieTableBytesPerFrame);
  EXPECT_EQ(movie->frames[1].offset, movie->frames[0].offset + jpeg.size());
  EXPECT_TRUE(movie->FrameReadable(0));
  EXPECT_TRUE(movie->FrameReadable(1));
  EXPECT_FALSE(movie->FrameReadable(2));  // a repeat has no data
}

TEST(MovieContainerTest, DamagedMembersAreRefusedOrTheirBadPartsLeftOut) {
  std::vector<uint8_t> jpeg = EncodeJpeg(Solid(8, 8, 1, 2, 3));
  const std::vector<uint8_t> audio = {9, 9};
  const std::vector<uint8_t> good =
      BuildMovie(40, 8, 8, {{kMovieWhole, 0, 0, jpeg}, {kMovieWhole, 0, 0, jpeg}}, audio);
  // For two frames, as these offsets take the table: 6 bytes per frame, then a column of 4-byte
  // data offsets, then one of 4-byte sizes.
  const size_t offsets = kMovieHeaderSize + 6 * 2, sizes = offsets + 4 * 2;

  std::vector<uint8_t> short_header(good.begin(), good.begin() + 20);
  EXPECT_FALSE(Read(short_header));
  std::vector<uint8_t> many_frames = good;
  PutU32(many_frames, 0, 0x10000000);  // tables far past the member
  EXPECT_FALSE(Read(many_frames));
  // Each of the fields at bytes 8 and 12 is refused at 0 and at 100000.
  for (size_t field : {8u, 12u}) {
    std::vector<uint8_t> zero_side = good;
    PutU32(zero_side, field, 0);
    EXPECT_FALSE(Read(zero_side)) << field;
    std::vector<uint8_t> huge_side = good;
    PutU32(huge_side, field, 100000);
    EXPECT_FALSE(Read(huge_side)) << field;
  }

  std::vector<uint8_t> bad_frames = good;
  PutU32(bad_frames, offsets, static_cast<uint32_t>(good.size()) - 2);  // runs past the end
  PutU32(bad_frames, sizes + 4, 0);                                     // empty
  PutU32(bad_frames, 20, 0xFFFFFFF0);                                   // audio far outside
  // Bad entries do not refuse the member: frame 0 runs past the end, frame 1 is empty, and index 2
  // does not exist.
  std::optional<MovieContainer> movie = Read(bad_frames);
  ASSERT_TRUE(movie);
  EXPECT_FALSE(movie->FrameReadable(0));
  EXPECT_FALSE(movie->FrameReadable(1));
  EXPECT_FALSE(movie->FrameReadable(2));
  EXPECT_FALSE(movie->AudioReadable());
}

TEST(MovieEncoderTest, PatchesCoverTheChangedRectangleAndIdenticalFramesRepeat) {
  Picture a = Solid(64, 48, 200, 30, 30);
  Picture b = a;
  // b differs from a only in a 6 by 4 rectangle at (10, 20).
  b.FillRect({10, 20, 6, 4}, 0, 255, 0);
  Picture c = Solid(64, 48, 10, 10, 200);
  MovieEncodeOptions options;
  options.frame_ms = 50;
  options.patches = true;
  std::string error;
  auto member = EncodeMovie({a, b, b, c}, options, {}, &error);
  ASSERT_TRUE(member) << error;
  std::optional<MovieContainer> movie = Read(*member);
  ASSERT_TRUE(movie);
  ASSERT_EQ(movie->frames.size(), 4u);
  EXPECT_EQ(movie->frames[0].type, kMovieWhole);
  EXPECT_EQ(movie->frames[1].type, kMoviePatch);
  EXPECT_EQ(movie->frames[1].x, 10);
  EXPECT_EQ(movie->frames[1].y, 20);
  // b again, unchanged since the frame before.
  EXPECT_EQ(movie->frames[2].type, kMovieRepeat);
  EXPECT_EQ(movie->frames[3].type, kMovieWhole);  // everything changed
  Picture patch;
  const MovieFrame& f = movie->frames[1];
  // The patch's own JPEG decodes to the changed rectangle's size.
  ASSERT_TRUE(DecodeJpegPicture(std::span(*member).subspan(f.offset, f.size), patch).ok);
  EXPECT_EQ(patch.width(), 6);
  EXPECT_EQ(patch.height(), 4);

  options.patches = false;
  member = EncodeMovie({a, b, b}, options, {}, &error);
  ASSERT_TRUE(member);
  std::optional<MovieContainer> plain = Read(*member);
  ASSERT_TRUE(plain);
  // Without patches the repeated b is also stored whole.
  for (const MovieFrame& frame : plain->frames) EXPECT_EQ(frame.type, kMovieWhole);
  // Frames of another size, or no frames at all, give no member.
  EXPECT_FALSE(EncodeMovie({a, Solid(10, 10, 0, 0, 0)}, options, {}, &error));
  EXPECT_FALSE(EncodeMovie({}, options, {}, &error));
}

}  // namespace
}  // namespace quill
