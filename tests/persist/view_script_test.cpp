/*
 * Tests ReadView, ReadViewButtons and ViewPictureNames on scripts made of zero-terminated lines. A
 * view is found by its label whatever the case of either spelling, and the names it stores come
 * back upper-cased. Its header block gives pictures, areas, set buttons and entry positions; each
 * later block is one set of entries. The parameterised cases feed broken or cut-short scripts and
 * check how many sets and variants are still read, so a bad script yields what was read before it
 * went wrong rather than nothing.
 */
#include "persist/view_script.h"

#include <gtest/gtest.h>

#include "common/sjis.h"
#include "tests/engine/script_buffer_lines.h"

namespace quill::test {
namespace {

TEST(ViewScriptTest, HeaderButtonsAndSetsOfAPictureView) {
  std::vector<uint8_t> script = Lines({
      ":view_0",
      "{",
      "m1:10,20,30,40,0,2",
      "M2:50,60,70,80",
      "}",
      ":View_1",
      "{",
      "type:0",
      "gra:bg_all",
      "plate:lock",
      "plate2:half",
      "set:2",
      "music:7",
      "thm_size:120,90",
      "next:700,550,780,590",
      "prev:20,550,100,590",
      "exit:360,560,440,590",
      "per_num:digits",
      "per_pos:600,20",
      "p0:10,10,50,30",
      "p17:60,10,100,30,1,1,0",
      "m3:1,2,3,4",
      "1:100,100",
      "50:640,460",
      "",
      "}",
      "{",
      "gra:page0,page0b",
      "1:cg01,cg01b",
      "2:cg02",
      "}",
      "{",
      "gra:page1,page1b",
      "50:cg03",
      "}",
  });
  // The label is written ":View_1" and sought as "VIEW_1", so this reads the second view, not
  // ":view_0".
  ViewDescription v = ReadView(script, "VIEW_1");
  ASSERT_TRUE(v.found);
  EXPECT_EQ(v.type, kViewPictures);
  // "gra:bg_all" comes back as "BG_ALL"; every stored name below is upper-cased the same way.
  EXPECT_EQ(v.background, "BG_ALL");
  EXPECT_EQ(v.plate, "LOCK");
  EXPECT_EQ(v.plate2, "HALF");
  EXPECT_EQ(v.music, 7);
  EXPECT_EQ(v.thumb_w, 120);
  EXPECT_EQ(v.thumb_h, 90);
  EXPECT_TRUE(v.next.Contains(700, 550));
  EXPECT_FALSE(v.next.Contains(780, 550));  // the right and bottom edges lie outside
  EXPECT_EQ(v.percent_digits, "DIGITS");
  EXPECT_TRUE(v.has_percent_position);
  EXPECT_EQ(v.percent_x, 600);
  // Set buttons: the default range 0–99 shows the first set; a target of their own.
  EXPECT_TRUE(v.set_buttons[0].ActiveIn(0));
  EXPECT_TRUE(v.set_buttons[0].ActiveIn(99));
  // The three fields after p17's area, 1,1,0, give the range 1–1 and the target 0, so this button
  // is active in set 1 and not in set 0.
  EXPECT_FALSE(v.set_buttons[17].ActiveIn(0));
  EXPECT_TRUE(v.set_buttons[17].ActiveIn(1));
  EXPECT_EQ(v.set_buttons[17].target, 0);
  EXPECT_TRUE(v.view_buttons[3].area.defined);
  // Header lines keyed by a bare number give entry positions: "1:100,100" and "50:640,460" are
  // written, entry 2 has none.
  EXPECT_TRUE(v.has_position[1]);
  EXPECT_EQ(v.entry_x[50], 640);
  EXPECT_FALSE(v.has_position[2]);
  // "set:2" announces two sets and two brace blocks follow; each block's gra line gives the page
  // and then the lit picture.
  ASSERT_EQ(v.sets.size(), 2u);
  EXPECT_EQ(v.sets[0].page, "PAGE0");
  EXPECT_EQ(v.sets[0].lit, "PAGE0B");
  EXPECT_EQ(v.sets[0].entries[1].variants, (std::vector<std::string>{"CG01", "CG01B"}));
  EXPECT_TRUE(v.sets[1].entries[50].listed);
  // An entry is listed only where its set names it: the second set names only entry 50.
  EXPECT_FALSE(v.sets[1].entries[1].listed);
  // The names are gathered set by set and entry by entry: CG01 and CG01B, then CG02 from the first
  // set, then CG03 from the second.
  EXPECT_EQ(ViewPictureNames(v), (std::vector<std::string>{"CG01", "CG01B", "CG02", "CG03"}));

  // buttons[1] comes from m1:10,20,30,40,0,2, whose two trailing fields give the range 0–2, so 2
  // is in and 3 is out; no m0 line exists, so button 0 stays undefined.
  std::array<ViewButton, kViewButtons> buttons = ReadViewButtons(script);
  EXPECT_TRUE(buttons[1].ActiveIn(2));
  EXPECT_FALSE(buttons[1].ActiveIn(3));
  EXPECT_TRUE(buttons[2].ActiveIn(99));
  EXPECT_FALSE(buttons[0].area.defined);
}

TEST(ViewScriptTest, SceneEntriesKeepTheirTwoByteCaptions) {
  // ヂ has the trail byte 0x61 ("a"): upper-casing must leave it alone.
  std::string caption = Utf8ToSjisLossy("ヂの場面");
  std::vector<uint8_t> script = Lines(
      {":VIEW_2", "TYPE:1", "SET:1", "}", "3:12,k_day1:scene2," + caption, "4:13,k_day2", "}"});
  ViewDescription v = ReadView(script, "view_2");
  ASSERT_EQ(v.sets.size(), 1u);
  const ViewEntry& e = v.sets[0].entries[3];
  EXPECT_EQ(e.flag, 12);
  EXPECT_EQ(e.script, "K_DAY1");
  EXPECT_EQ(e.label, "SCENE2");
  EXPECT_EQ(e.caption, caption);
  EXPECT_EQ(v.sets[0].entries[4].script, "K_DAY2");
  EXPECT_EQ(v.sets[0].entries[4].label, "");
}

// One broken script, with whether the view is found, how many sets are read and how many variants
// entry 1 of the first set keeps.
struct BadViewCase {
  const char* what;
  std::vector<std::string> lines;
  bool found;
  size_t sets;
  size_t variants_of_entry_1;  // in the first set
};

class BadViewTest : public ::testing::TestWithParam<BadViewCase> {};

TEST_P(BadViewTest, ReadsAsFarAsItGoes) {
  const BadViewCase& c = GetParam();
  std::vector<uint8_t> script;
  for (const std::string& line : c.lines) {
    script.insert(script.end(), line.begin(), line.end());
    script.push_back(0);
  }
  ViewDescription v = ReadView(script, "V");
  EXPECT_EQ(v.found, c.found);
  ASSERT_EQ(v.sets.size(), c.sets);
  // Entry 1 is checked only when at least one set was read.
  if (!v.sets.empty()) {
    EXPECT_EQ(v.sets[0].entries[1].variants.size(), c.variants_of_entry_1);
  }
}

// Builds "1:A0,A1,…,A59", sixty variants, of which the reader keeps fifty.
std::string ManyVariants() {
  std::string line = "1:A0";
  for (int i = 1; i < 60; ++i) line += ",A" + std::to_string(i);
  return line;
}

// A set count that is huge or larger than the blocks written still reads only the one block
// present; a negative count or a script ending inside the header reads none, though the view is
// found.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadViewTest,
    ::testing::Values(
        BadViewCase{"no such view", {":W", "SET:1", "}", "1:A", "}"}, false, 0, 0},
        BadViewCase{
            "more sets announced than written", {":V", "SET:5", "}", "1:A", "}"}, true, 1, 1},
        BadViewCase{"the next view's label ends the sets",
                    {":V", "SET:3", "}", "1:A", "}", ":X", "SET:1", "}", "1:B", "}"},
                    true,
                    1,
                    1},
        BadViewCase{"a negative set count", {":V", "SET:-4", "}", "1:A", "}"}, true, 0, 0},
        BadViewCase{"a huge set count", {":V", "SET:999999999", "}", "1:A", "}"}, true, 1, 1},
        BadViewCase{
            "more than fifty variants", {":V", "SET:1", "}", ManyVariants(), "}"}, true, 1, 50},
        BadViewCase{"entries outside 1-50 and keys that are no number",
                    {":V", "SET:1", "}", "0:A", "51:B", "1X:C", "P99:1,2,3,4", "NOCOLON", "}"},
                    true,
                    1,
                    0},
        BadViewCase{"a script ending in the header", {":V", "SET:2", "TYPE:9"}, true, 0, 0}),
    [](const ::testing::TestParamInfo<BadViewCase>& info) {
      // gtest names allow only letters, digits and underscores, so "entries outside 1-50" becomes
      // "entries_outside_1_50"; the cast keeps isalnum off negative char values.
      std::string name = info.param.what;
      for (char& ch : name) {
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      }
      return name;
    });

}  // namespace
}  // namespace quill::test
