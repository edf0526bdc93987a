/*
 * Checks the 2× enlargement against expected pixels and checks that the fast Upscale2x matches
 * Upscale2xReference exactly. Even output columns and rows take source pixels and odd ones take
 * averages of their neighbours. The last source column and row are not copied on their own; the
 * columns and rows before them are repeated instead. Avg reproduces the per-byte average, and
 * Random fills a picture with seeded noise that repeats from run to run.
 */
#include "media/upscale2x.h"

#include <gtest/gtest.h>

#include <random>

namespace quill {
namespace {

// Each byte is halved before the add, and the mask drops the bit shifted in from the byte above,
// so no sum carries into the next byte. For example, bytes 0x10 and 0x30 give 0x08 + 0x18 = 0x20;
// the low bit of each byte is lost.
uint32_t Avg(uint32_t a, uint32_t b) { return ((a >> 1) & 0x7F7F7F7F) + ((b >> 1) & 0x7F7F7F7F); }

Picture32 Random(int w, int h, uint32_t seed) {
  std::mt19937 random(seed);
  Picture32 p;
  p.Create(w, h);
  // A fixed seed gives the same picture on every run, so any failure can be reproduced.
  for (uint32_t& px : p.pixels) px = random();
  return p;
}

Picture32 Enlarged(const Picture32& in, bool reference) {
  Picture32 out;
  // The output must be exactly twice the input in each direction; the last test shows that any
  // other size is left untouched.
  out.Create(2 * in.width, 2 * in.height);
  if (reference) {
    Upscale2xReference(in, out);
  } else {
    Upscale2x(in, out);
  }
  return out;
}

TEST(Upscale2xTest, ThreePixelsWidenToSixWithTheLastColumnRepeated) {
  const uint32_t a = 0x10FF2040, b = 0x30018060, c = 0xF0F0F0F0;
  Picture32 in;
  in.Create(3, 1);
  in.pixels = {a, b, c};
  for (bool reference : {true, false}) {
    Picture32 out = Enlarged(in, reference);
    // Source column c never appears alone: output columns 4 and 5 repeat column 3, the average of
    // b and c.
    const std::vector<uint32_t> row = {a, Avg(a, b), b, Avg(b, c), Avg(b, c), Avg(b, c)};
    EXPECT_EQ(std::vector<uint32_t>(out.Row(0), out.Row(0) + 6), row) << reference;
    // One source row high: the row is doubled.
    EXPECT_EQ(std::vector<uint32_t>(out.Row(1), out.Row(1) + 6), row) << reference;
  }
}

TEST(Upscale2xTest, TheLastRowsRepeatTheOnesBeforeAndMiddleRowsAverage) {
  Picture32 in = Random(5, 3, 7);
  Picture32 out = Enlarged(in, true);
  auto row = [&](int r) { return std::vector<uint32_t>(out.Row(r), out.Row(r) + 10); };
  // Row 2 is source row 1 widened; row 1 the average of rows 0 and 2.
  EXPECT_EQ(out.Row(2)[0], in.Row(1)[0]);
  EXPECT_EQ(out.Row(2)[2], in.Row(1)[1]);
  for (int x = 0; x < 10; ++x) EXPECT_EQ(out.Row(1)[x], Avg(out.Row(0)[x], out.Row(2)[x]));
  // The last source row is not shown on its own.
  EXPECT_EQ(row(4), row(2));
  // Output rows 4 and 5 copy rows 2 and 3, so source row 2 shows up only through the average in
  // row 3.
  EXPECT_EQ(row(5), row(3));
  for (int r = 0; r < 6; ++r) EXPECT_EQ(out.Row(r)[8], out.Row(r)[7]);
  // For width 5, output columns 8 and 9 both repeat column 7.
  for (int r = 0; r < 6; ++r) EXPECT_EQ(out.Row(r)[9], out.Row(r)[7]);
}

TEST(Upscale2xTest, OnePixelWideSourceDoublesItsPixel) {
  Picture32 in = Random(1, 4, 3);
  for (bool reference : {true, false}) {
    Picture32 out = Enlarged(in, reference);
    EXPECT_EQ(out.Row(0)[0], in.Row(0)[0]);
    EXPECT_EQ(out.Row(0)[1], in.Row(0)[0]);
    EXPECT_EQ(out.Row(1)[0], Avg(in.Row(0)[0], in.Row(1)[0]));
  }
}

TEST(Upscale2xTest, FastVersionMatchesTheReferenceByteForByte) {
  // These sizes sit on either side of 4, 8, 16 and 32 and include the full screen, so every edge
  // path of the fast version runs.
  const std::pair<int, int> sizes[] = {{1, 1}, {2, 2}, {3, 5}, {4, 4}, {5, 2}, {7, 3},
                                       {8, 8}, {9, 1}, {17, 6}, {31, 4}, {800, 600}};
  uint32_t seed = 1;
  for (auto [w, h] : sizes) {
    Picture32 in = Random(w, h, seed++);
    EXPECT_EQ(Enlarged(in, false).pixels, Enlarged(in, true).pixels) << w << " x " << h;
  }
}

TEST(Upscale2xTest, AnOutputOfTheWrongSizeIsLeftAlone) {
  Picture32 in = Random(4, 4, 9);
  Picture32 out;
  out.Create(8, 7);
  Upscale2x(in, out);
  Upscale2xReference(in, out);
  // 8 × 7 is not 8 × 8, so neither function writes anything, and all 56 pixels are expected to
  // stay zero.
  EXPECT_EQ(out.pixels, std::vector<uint32_t>(56, 0));
}

}  // namespace
}  // namespace quill
