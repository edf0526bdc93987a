/*
 * Checks the scans that read a *select, a clickmap and a *switch block out of a script buffer
 * whose lines each end in a NUL, as Lines builds it. Each scan takes the buffer, the offset to
 * start at and a condition callback, Holds, which counts a condition beginning with 1 as true;
 * ReadSelectBlock also takes Slot for its $ substitutions. The tests compare the texts, kinds and
 * resume and close offsets the scans return with offsets that OffsetOf finds by line, so a case's
 * lines can change without recounting bytes.
 */
#include "engine/choice_blocks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/script_buffer_lines.h"

namespace quill {
namespace {

using test::Lines;
using test::OffsetOf;

// Conditions are "1" (true) or anything else (false), up to their ")".
bool Holds(std::string_view condition) { return condition.substr(0, 1) == "1"; }
std::string_view Slot(int n) {
  // Ten slots, of which only the first four have text; from 4 on, Slot returns an empty view.
  static const std::string slots[10] = {"zero", "one", "two", "three"};
  return n < 4 ? std::string_view(slots[n]) : std::string_view();
}

// Keeps only the texts, so a case compares what is left after false choices are dropped and
// conditions cut out.
std::vector<std::string> Texts(const SelectBlock& b) {
  std::vector<std::string> out;
  for (const SelectChoice& c : b.choices) out.push_back(c.text);
  return out;
}

TEST(SelectBlockTest, MarkupOfTheChoiceLines) {
  const std::string t63(63, 'x'), t64(64, 'x');
  struct Case {
    const char* what;
    std::vector<std::string> lines;
    std::vector<std::string> texts;
  };
  // Each case gives the lines after *select and the texts that must survive. $3 replaces the whole
  // choice text with slot 3's text, and a $ before a non-digit still gives slot 0's, as the
  // expected zero shows. The 63-byte text sits on a 64-byte line with its brace.
  const Case cases[] = {
      {"a false condition drops its choice, the rest move up",
       {"{First", "a", "{(0)Second", "b", "{(1)Third", "c", "}"},
       {"First", "Third"}},
      {"a condition anywhere is cut out", {"{Go (1)north", "}"}, {"Go north"}},
      {"63 bytes are kept, 64 drop the choice", {"{" + t63, "{" + t64, "}"}, {t63}},
      {"$d takes the slot's text", {"{ignored $3 rest", "{$x", "}"}, {"three", "zero"}},
      {"no { before the }", {"}", "{late"}, {}},
      {"lines after a choice are not choices", {"{a", "text", "*cmd", "{b", "}"}, {"a", "b"}},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> script = Lines({"*select"});
    for (const std::string& l : c.lines) {
      script.insert(script.end(), l.begin(), l.end());
      script.push_back(0);
    }
    // 8 is the offset just past "*select" and its NUL, where the first case line begins.
    SelectBlock b = ReadSelectBlock(script, 8, Holds, Slot);
    EXPECT_EQ(Texts(b), c.texts) << c.what;
  }
}

TEST(SelectBlockTest, ResumePositions) {
  const auto script = Lines({"*select", "{A", "a1", "{(0)B", "b1", "{C$2tail", "c1", "}", "after"});
  SelectBlock b = ReadSelectBlock(script, OffsetOf(script, "{A"), Holds, Slot);
  ASSERT_EQ(b.choices.size(), 2u);
  // A choice resumes at the line after its own, here a1; the (0) choice between is dropped.
  EXPECT_EQ(b.choices[0].resume, OffsetOf(script, "a1"));
  // "$2" resumes right after the digit: "tail" is read as a line of its own.
  EXPECT_EQ(b.choices[1].resume, OffsetOf(script, "{C$2tail") + 4);
  EXPECT_EQ(b.choices[1].text, "two");
  // close is the offset of the } line itself, not of the line after it.
  EXPECT_EQ(b.close, OffsetOf(script, "}"));
}

TEST(SelectBlockTest, BadBlocksStayInsideTheScript) {
  // No "}" at all, a last line without its NUL, 40 choices (32 are taken), a 2047-byte line.
  std::vector<uint8_t> script = Lines({"*select", "{one", "{two"});
  // The last line, {z, gets no NUL, so the scan must stop at the buffer's end and still read z as
  // a choice.
  script.push_back('{');
  script.push_back('z');
  SelectBlock open = ReadSelectBlock(script, 8, Holds, Slot);
  EXPECT_EQ(Texts(open), (std::vector<std::string>{"one", "two", "z"}));
  // With no } the close offset lands at or past the buffer's end, while no resume goes past it.
  EXPECT_GE(open.close, script.size());
  EXPECT_LE(open.choices.back().resume, script.size());

  std::vector<uint8_t> many = Lines({"*select"});
  for (int i = 0; i < 40; ++i) {
    std::string l = "{c" + std::to_string(i);
    many.insert(many.end(), l.begin(), l.end());
    many.push_back(0);
  }
  many.push_back('}');
  many.push_back(0);
  // Choices past the 32nd are not taken, yet the scan still goes on to the }, which sits two bytes
  // before the end: the } and its NUL.
  SelectBlock capped = ReadSelectBlock(many, 8, Holds, Slot);
  EXPECT_EQ(capped.choices.size(), 32u);
  EXPECT_EQ(capped.close, many.size() - 2);

  // The 2047-byte line is dropped like any over 63 bytes, and the scan still finds the next line,
  // {ok.
  const auto long_line = Lines({"*select", "{" + std::string(2046, 'y'), "{ok", "}"});
  EXPECT_EQ(Texts(ReadSelectBlock(long_line, 8, Holds, Slot)), (std::vector<std::string>{"ok"}));
}

TEST(ClickmapBlockTest, LinesBelongToTheirZones) {
  // Unlike *select, a false condition keeps its line as kDisabled, so every { line stays a zone;
  // {@5 is a timeout of 5. The scan starts at offset 0, on the bare { line.
  const auto script = Lines({"{", "a", "{(0)door", "b", "{(1)*lamp", "c", "{@5", "d", "}"});
  ClickmapBlock b = ReadClickmapBlock(script, 0, Holds);
  ASSERT_EQ(b.lines.size(), 4u);
  EXPECT_EQ(b.lines[0].kind, ClickmapLine::Kind::kChoice);
  EXPECT_EQ(b.lines[0].text, "");  // keeps the map's name
  EXPECT_EQ(b.lines[0].resume, OffsetOf(script, "a"));
  EXPECT_EQ(b.lines[1].kind, ClickmapLine::Kind::kDisabled);
  EXPECT_EQ(b.lines[2].text, "*lamp");
  EXPECT_EQ(b.lines[3].kind, ClickmapLine::Kind::kTimeout);
  EXPECT_EQ(b.lines[3].timeout, 5);
  EXPECT_EQ(b.lines[3].resume, OffsetOf(script, "d"));
  EXPECT_EQ(b.close, OffsetOf(script, "}"));
}

TEST(SwitchTest, CasesInOrderAndTheDefault) {
  struct Case {
    const char* what;
    std::vector<std::string> lines;
    std::string name;
    const char* taken;  // the line switch goes on at
  };
  // taken is the line after the matching { line, or the closing line when nothing matches. A name
  // matches without regard to case, as {:SW does for sw, and a plain } does not close a named
  // switch.
  const Case cases[] = {
      {"the bare { is taken where it stands",
       {"{(0)", "one", "{", "default", "{(1)", "two", "}", "after"},
       "",
       "default"},
      {"the first true case", {"{(0)", "one", "{(1)", "two", "{", "default", "}"}, "", "two"},
      {"nothing matches: the } line", {"{(0)", "one", "{x", "other", "}", "after"}, "", "}"},
      {"named cases skip the unnamed ones",
       {"{(1)", "plain", "{:sw(0)", "one", "{:SW", "default", "}:sw", "after"},
       "sw",
       "default"},
      {"a named switch without a match ends at }:NAME",
       {"{:sw(0)", "one", "{:other", "x", "}", "}:sw", "after"},
       "sw",
       "}:sw"},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> script = Lines({"*switch"});
    for (const std::string& l : c.lines) {
      script.insert(script.end(), l.begin(), l.end());
      script.push_back(0);
    }
    // 8 is the offset past "*switch" and its NUL.
    EXPECT_EQ(FindSwitchCase(script, 8, c.name, Holds), OffsetOf(script, c.taken)) << c.what;
  }
}

}  // namespace
}  // namespace quill
