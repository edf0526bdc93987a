/*
 * Checks the script scans on buffers made by Lines, with expected positions from OffsetOf.
 * FindLabel answers -1 when nothing matches, and the other scans answer kScanNotFound. The cases
 * pin down case folding for ASCII letters only, where a match may begin, and that a span's end
 * bounds every scan and closes a cut-off last line.
 */
#include "engine/script_scans.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/script_buffer_lines.h"

namespace quill {
namespace {

using test::Lines;
using test::OffsetOf;

TEST(FindLabelTest, MatchesTheWholeRestOfTheLine) {
  const auto script =
      Lines({"*go loop", ":start", "text", ":Loop ", ":loop", "after loop", ":\x82\x61", "end"});
  struct Case {
    std::string name;
    int32_t offset;  // -1: not found
  };
  // Names fold case only for ASCII letters and must match the rest of the line: "LOOP" passes
  // ":Loop ", with its blank, and stops at ":loop", while "lo" matches nothing.
  const Case cases[] = {
      {"start", static_cast<int32_t>(OffsetOf(script, "text"))},
      {"START", static_cast<int32_t>(OffsetOf(script, "text"))},
      {"LOOP", static_cast<int32_t>(OffsetOf(script, "after loop"))},  // ":Loop " has a blank
      {"loop ", static_cast<int32_t>(OffsetOf(script, ":loop"))},
      {"lo", -1},
      {"missing", -1},
      {"\x82\x61", static_cast<int32_t>(OffsetOf(script, "end"))},
      {"\x82\x41", -1},  // a trail byte is not a letter to fold
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FindLabel(script, c.name), c.offset) << c.name;
  }
}

TEST(FindLabelTest, ColonsInsideLinesCount) {
  // A colon anywhere in a line starts a label, so "say:here" and "{:blk" both hold one.
  const auto script = Lines({"say:here", "{:blk", "x"});
  EXPECT_EQ(FindLabel(script, "here"), static_cast<int32_t>(OffsetOf(script, "{:blk")));
  EXPECT_EQ(FindLabel(script, "blk"), static_cast<int32_t>(OffsetOf(script, "x")));
}

TEST(FindLabelTest, StaysInsideTheSpan) {
  const auto buffer = Lines({"a", ":lab"});
  const std::span<const uint8_t> whole(buffer);
  // The span ends inside ":lab": its end closes the line.
  const auto cut = whole.first(buffer.size() - 2);
  // With one end byte per line the cut span is "a", its end byte and ":la", so the label closes at
  // the span's end, cut.size().
  EXPECT_EQ(FindLabel(cut, "la"), static_cast<int32_t>(cut.size()));
  EXPECT_EQ(FindLabel(cut, "lab"), -1);
  EXPECT_EQ(FindLabel(whole, "la"), -1);
  // An empty name finds nothing, neither in an empty span nor in "a".
  EXPECT_EQ(FindLabel(std::span<const uint8_t>(), ""), -1);
  EXPECT_EQ(FindLabel(whole.first(1), ""), -1);
}

TEST(FindLineStartTest, OnlyAtTheStartOfALine) {
  const auto script = Lines({"}first", "ab", "c}", "}x", "{", "}"});
  struct Case {
    uint32_t from;
    uint8_t c;
    uint32_t found;
  };
  const uint32_t size = static_cast<uint32_t>(script.size());
  // From just past "}x" the next hit is the last line, two bytes after "{". From that line's end
  // byte, from the size or from kScanNotFound, nothing is found.
  const Case cases[] = {
      {0, '}', 0},  // the buffer's first byte begins a line
      {1, '}', OffsetOf(script, "}x")},
      {OffsetOf(script, "}x"), '}', OffsetOf(script, "}x")},
      {OffsetOf(script, "}x") + 1, '}', OffsetOf(script, "{") + 2},
      {0, '{', OffsetOf(script, "{")},
      {0, 'q', kScanNotFound},
      {size - 1, '}', kScanNotFound},
      {size, '}', kScanNotFound},
      {kScanNotFound, '}', kScanNotFound},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FindLineStart(script, c.from, c.c), c.found) << c.from << " " << c.c;
  }
}

TEST(SkipNamedBlockTest, FindsTheClosingLineOfTheSameName) {
  // The opener's name ends before "(", with or without "{:". A closing line must hold exactly that
  // name, case folded, so "}:Blk" is the first to close.
  const auto script = Lines({"{:blk(1)", "text", "}:other", "}:BLKX", "}:blk ", "}:Blk", "}:blk"});
  const uint32_t body = OffsetOf(script, "text");
  const uint32_t close = OffsetOf(script, "}:Blk");
  EXPECT_EQ(SkipNamedBlock(script, body, "{:blk(1)"), close);
  EXPECT_EQ(SkipNamedBlock(script, body, "blk(1)"), close);
  EXPECT_EQ(SkipNamedBlock(script, body, "{:BLK"), close);
  EXPECT_EQ(SkipNamedBlock(script, close + 1, "{:blk"), close + 6);  // the last line
  EXPECT_EQ(SkipNamedBlock(script, body, "{:other"), OffsetOf(script, "}:other"));
  EXPECT_EQ(SkipNamedBlock(script, body, "{:none"), kScanNotFound);
  EXPECT_EQ(SkipNamedBlock(script, kScanNotFound, "{:blk"), kScanNotFound);
}

TEST(SkipNamedBlockTest, ByteScanAndSpanEnd) {
  const auto script = Lines({"{:b", "say}:b"});
  // From 4, the start of "say}:b", the closing pair is found mid-line, three bytes in.
  EXPECT_EQ(SkipNamedBlock(script, 4, "{:b"), 4u + 3u);  // "}:" inside a line
  // A closing line cut by the span's end: its end is the span's end.
  const auto buffer = Lines({"{:b", "x", "}:b", "more"});
  const std::span<const uint8_t> whole(buffer);
  // Nine bytes end just after "}:b" at 6, so it is found; eight or seven cut the name short, and
  // nothing is.
  EXPECT_EQ(SkipNamedBlock(whole.first(9), 4, "{:b"), 6u);
  EXPECT_EQ(SkipNamedBlock(whole.first(8), 4, "{:b"), kScanNotFound);
  EXPECT_EQ(SkipNamedBlock(whole.first(7), 4, "{:b"), kScanNotFound);
}

TEST(FindNamedBlockTest, ComparesOverTheNamesLength) {
  const auto script = Lines({"a", "{:choiceB", "x", "{:Choice(2)", "x{:choice"});
  const uint32_t first = OffsetOf(script, "{:choiceB");
  const uint32_t second = OffsetOf(script, "{:Choice(2)");
  // The name is compared over its own length, case folded, so "{:choiceB" matches, and a hit may
  // sit inside a line.
  EXPECT_EQ(FindNamedBlock(script, 0, "CHOICE"), first);
  EXPECT_EQ(FindNamedBlock(script, first, "choice"), first);
  EXPECT_EQ(FindNamedBlock(script, first + 1, "choice"), second);
  EXPECT_EQ(FindNamedBlock(script, second + 1, "choice"), OffsetOf(script, "x{:choice") + 1);
  EXPECT_EQ(FindNamedBlock(script, 0, "choiceC"), kScanNotFound);
  // Bytes past the span are never compared.
  const std::span<const uint8_t> whole(script);
  // Five bytes past the opener end at "{:cho"; eight hold all of "{:choice".
  EXPECT_EQ(FindNamedBlock(whole.first(first + 5), 0, "choice"), kScanNotFound);
  EXPECT_EQ(FindNamedBlock(whole.first(first + 8), 0, "choice"), first);
}

TEST(FindByteTest, SearchesAfterFrom) {
  const std::string text = "a,b,c";
  const std::vector<uint8_t> buffer(text.begin(), text.end());
  struct Case {
    uint32_t from;
    uint32_t found;
  };
  // A hit at from counts. With no comma at or after it, as from 4 or 100, from comes back
  // unchanged.
  const Case cases[] = {{0, 1}, {1, 3}, {3, 3}, {4, 4}, {100, 100}, {kScanNotFound, kScanNotFound}};
  for (const Case& c : cases) {
    EXPECT_EQ(FindByte(buffer, c.from, ','), c.found) << c.from;
  }
  EXPECT_EQ(FindByte(std::span<const uint8_t>(buffer).first(3), 1, ','), 1u);
}

}  // namespace
}  // namespace quill
