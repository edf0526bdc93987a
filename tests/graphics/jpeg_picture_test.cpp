/*
 * Checks DecodeJpegPicture on JPEGs made by EncodeJpeg, reading the decoded pixels back as blue,
 * green, red bytes. Good files resize the target to the picture. Headers that cannot be read leave
 * the target untouched, with target_written false. Damaged scan data still writes a target of the
 * full size but reports an error. A randomised run checks that random damage comes back as a
 * result.
 */
#include "graphics/jpeg_picture.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "tools/jpeg_encoder.h"

namespace quill {
namespace {

using Bytes = std::vector<uint8_t>;

// A JPEG of `components` interleaved samples per pixel (1 gray, 3 RGB, 4 CMYK), quality 100, no
// chroma subsampling.
Bytes MakeJpeg(int width, int height, int components, const Bytes& samples) {
  // Quality 100 and full chroma keep decoded colours within the tolerances the checks allow.
  return EncodeJpeg(width, height, static_cast<JpegSamples>(components), samples,
                    {.quality = 100, .full_chroma = true});
}

// Left half red, right half blue, given as RGB samples.
Bytes RedBlue(int width, int height) {
  Bytes rgb;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Columns below width / 2 are red: for width 13 that is columns 0 to 5.
      bool left = x < width / 2;
      rgb.insert(rgb.end(),
                 {static_cast<uint8_t>(left ? 255 : 0), 0, static_cast<uint8_t>(left ? 0 : 255)});
    }
  }
  return rgb;
}

// Pixel bytes run blue, green, red; 6 steps cover the JPEG loss.
void ExpectNear(const uint8_t* bgr, int b, int g, int r, const char* what) {
  EXPECT_NEAR(bgr[0], b, 6) << what;
  EXPECT_NEAR(bgr[1], g, 6) << what;
  EXPECT_NEAR(bgr[2], r, 6) << what;
}

TEST(DecodeJpegPicture, ColourComesOutBlueGreenRed) {
  Bytes jpeg = MakeJpeg(16, 8, 3, RedBlue(16, 8));
  ASSERT_TRUE(LooksLikeJpeg(jpeg));
  // The 800 by 600 target must be resized to the picture's 16 by 8.
  Picture target(800, 600);
  PictureDecodeResult r = DecodeJpegPicture(jpeg, target);
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_TRUE(r.target_written);
  ASSERT_EQ(target.width(), 16);
  ASSERT_EQ(target.height(), 8);
  ExpectNear(target.Pixel(1, 1), 0, 0, 255, "red half");
  ExpectNear(target.Pixel(14, 6), 255, 0, 0, "blue half");
}

TEST(DecodeJpegPicture, GrayscaleBecomesEqualChannels) {
  const int w = 24, h = 16;
  Bytes gray(w * h);
  // A ramp of 10 per column reaches 230 at column 23, so it fits a byte.
  for (int i = 0; i < w * h; ++i) gray[i] = static_cast<uint8_t>((i % w) * 10);
  Picture target;
  PictureDecodeResult r = DecodeJpegPicture(MakeJpeg(w, h, 1, gray), target);
  ASSERT_TRUE(r.ok) << r.error;
  ASSERT_EQ(target.width(), w);
  ASSERT_EQ(target.height(), h);
  for (int x = 0; x < w; ++x) {
    const uint8_t* p = target.Pixel(x, 5);
    EXPECT_EQ(p[0], p[1]);
    EXPECT_EQ(p[1], p[2]);
    EXPECT_NEAR(p[0], x * 10, 4) << "x " << x;
  }
}

TEST(DecodeJpegPicture, AdobeCmykIsConverted) {
  // Adobe files store inverted CMYK: (255, 0, 0, 255) is red.
  Bytes cmyk;
  for (int i = 0; i < 8 * 8; ++i) cmyk.insert(cmyk.end(), {255, 0, 0, 255});
  Picture target;
  PictureDecodeResult r = DecodeJpegPicture(MakeJpeg(8, 8, 4, cmyk), target);
  ASSERT_TRUE(r.ok) << r.error;
  ASSERT_EQ(target.width(), 8);
  ExpectNear(target.Pixel(3, 3), 0, 0, 255, "red");
}

TEST(DecodeJpegPicture, OddSizesAndSameSizedTargets) {
  Bytes jpeg = MakeJpeg(13, 7, 3, RedBlue(13, 7));
  Picture target(13, 7);
  // Filled with 9s so that a pixel the decoder failed to write would show.
  target.Fill(9, 9, 9);
  ASSERT_TRUE(DecodeJpegPicture(jpeg, target).ok);
  EXPECT_EQ(target.width(), 13);
  EXPECT_EQ(target.height(), 7);
  // Column 0 lies in the red half and column 12 in the blue.
  ExpectNear(target.Pixel(0, 6), 0, 0, 255, "bottom-left");
  ExpectNear(target.Pixel(12, 0), 255, 0, 0, "top-right");
}

// Offset of the frame header's height field (after FF C0, length and precision).
size_t FrameSizeOffset(const Bytes& jpeg) {
  for (size_t i = 0; i + 1 < jpeg.size(); ++i) {
    // Skips the marker, the two-byte length and the one-byte precision. A result of 0 means no
    // marker was found, since a hit always gives at least 5.
    if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) return i + 5;
  }
  return 0;
}

TEST(DecodeJpegPicture, UnreadableHeadersLeaveTheTargetAlone) {
  const Bytes good = MakeJpeg(16, 16, 3, RedBlue(16, 16));
  Bytes giant = good;
  // The four bytes from there hold the height and then the width.
  size_t at = FrameSizeOffset(giant);
  ASSERT_NE(at, 0u);
  giant[at] = giant[at + 1] = giant[at + 2] = giant[at + 3] = 0xFF;  // 65535 x 65535
  Bytes noise(300);
  std::mt19937 rng(5);
  for (auto& b : noise) b = static_cast<uint8_t>(rng());
  struct Case {
    const char* what;
    Bytes file;
  };
  const Case cases[] = {
      {"empty", {}},
      {"start marker only", {0xFF, 0xD8}},
      {"noise", noise},
      {"cut inside the header", Bytes(good.begin(), good.begin() + 40)},
      {"picture too large", giant},
  };
  for (const Case& c : cases) {
    Picture target(5, 3);
    target.Fill(1, 2, 3);
    const Picture before = target;
    PictureDecodeResult r = DecodeJpegPicture(c.file, target);
    EXPECT_FALSE(r.ok) << c.what;
    EXPECT_FALSE(r.target_written) << c.what;
    EXPECT_NE(r.error, "") << c.what;
    EXPECT_EQ(target, before) << c.what;
  }
}

TEST(DecodeJpegPicture, DamagedScansAreReportedAndKeepTheSize) {
  // Flat first rows, then noise, so that most of the file is scan data.
  const int w = 64, h = 64;
  Bytes samples = RedBlue(w, h);
  std::mt19937 noise(3);
  // Row 8 starts at w * 8 * 3 samples, three per pixel.
  for (size_t i = size_t{w} * 8 * 3; i < samples.size(); ++i)
    samples[i] = static_cast<uint8_t>(noise());
  const Bytes good = MakeJpeg(w, h, 3, samples);
  Bytes cut(good.begin(), good.begin() + good.size() * 6 / 10);
  ASSERT_GT(good.size(), 4000u);
  Bytes scrambled = good;
  std::mt19937 rng(9);
  // Every seventh byte from the middle on is replaced, sparing the last two bytes.
  for (size_t i = scrambled.size() / 2; i < scrambled.size() - 2; i += 7) {
    scrambled[i] = static_cast<uint8_t>(rng());
  }
  Bytes wrong_table = good;
  // A restart marker in the middle of the scan, where none was declared.
  wrong_table[good.size() / 2] = 0xFF;
  wrong_table[good.size() / 2 + 1] = 0xD3;
  for (const Bytes* file : {&cut, &scrambled, &wrong_table}) {
    Picture target(3, 3);
    PictureDecodeResult r = DecodeJpegPicture(*file, target);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error, "");
    // These failures come after the header, so the target takes the picture's 64 by 64 size.
    EXPECT_TRUE(r.target_written);
    EXPECT_EQ(target.width(), w);
    EXPECT_EQ(target.height(), h);
  }
  // What was decoded before the cut is the picture.
  Picture target;
  // The result is not checked: pixel (2, 2) lies in the flat red rows decoded before the cut.
  DecodeJpegPicture(cut, target);
  ExpectNear(target.Pixel(2, 2), 0, 0, 255, "top-left of a cut file");
}

TEST(DecodeJpegPicture, RandomDamageNeverAborts) {
  // libjpeg's fatal errors must come back as results; the sanitizer run checks for leaks.
  const Bytes good = MakeJpeg(32, 24, 3, RedBlue(32, 24));
  std::mt19937 rng(31);
  for (int round = 0; round < 400; ++round) {
    Bytes file = good;
    // Each round changes 1 to 6 bytes. One time in three it also cuts the file to a random length
    // below its size, possibly zero.
    int flips = 1 + rng() % 6;
    for (int f = 0; f < flips; ++f) file[rng() % file.size()] = static_cast<uint8_t>(rng());
    if (rng() % 3 == 0) file.resize(rng() % file.size());
    Picture target(2, 2);
    PictureDecodeResult r = DecodeJpegPicture(file, target);
    if (!r.ok) {
      EXPECT_NE(r.error, "");
    }
    // An untouched target keeps its width of 2; a written one holds three bytes per pixel.
    if (!r.target_written) {
      EXPECT_EQ(target.width(), 2);
    } else {
      EXPECT_GT(target.width(), 0);
      EXPECT_EQ(target.bytes().size(), size_t(target.width()) * target.height() * 3);
    }
  }
}

}  // namespace
}  // namespace quill
