#include "persist/tree_script.h"

#include <gtest/gtest.h>

#include "tests/engine/script_buffer_lines.h"

namespace quill::test {
namespace {

TEST(TreeScriptTest, LevelsFieldsAndMarkers) {
  std::vector<uint8_t> script = Lines({
      "Root,0,",
      "Spring,10,day1",
      " Morning,11,day1:morning",
      "",
      "          ten,12,x",  // ten blanks: nine levels, the tenth stays in the title
      "Summer,abc,day2",     // a flag that is no number hides the entry
      "Autumn",              // fields missing: no flag, no target
      "end",
      "Second root,0,",
      " End",  // a blank before the marker makes it an entry at level 1
      "ALLEND",
      "After,1,",
  });
  TreeTable t = ReadTreeTable(script);
  ASSERT_EQ(t.trees[0].size(), 6u);
  EXPECT_EQ(t.trees[0][1].title, "Spring");
  EXPECT_EQ(t.trees[0][1].flag, 10);
  EXPECT_EQ(t.trees[0][1].target, "day1");
  EXPECT_EQ(t.trees[0][1].level, 0);
  EXPECT_EQ(t.trees[0][2].level, 1);
  EXPECT_EQ(t.trees[0][2].target, "day1:morning");
  EXPECT_EQ(t.trees[0][3].level, 9);
  EXPECT_EQ(t.trees[0][3].title, " ten");
  EXPECT_EQ(t.trees[0][4].flag, kTreeNoFlag);
  EXPECT_EQ(t.trees[0][5].flag, kTreeNoFlag);
  EXPECT_EQ(t.trees[0][5].target, "");
  ASSERT_EQ(t.trees[1].size(), 2u);
  EXPECT_EQ(t.trees[1][1].title, "End");
  EXPECT_EQ(t.trees[1][1].level, 1);
  EXPECT_TRUE(t.trees[2].empty());
}

TEST(TreeScriptTest, FiveHundredEntriesEndATreeAndSevenTreesEndTheScript) {
  std::vector<uint8_t> script;
  auto add = [&script](const std::string& line) {
    script.insert(script.end(), line.begin(), line.end());
    script.push_back(0);
  };
  for (int i = 0; i < 501; ++i) add("e" + std::to_string(i) + ",1,");
  for (int t = 0; t < 7; ++t) add("END");
  add("lost,1,");
  TreeTable table = ReadTreeTable(script);
  EXPECT_EQ(table.trees[0].size(), 500u);
  ASSERT_EQ(table.trees[1].size(), 1u);
  EXPECT_EQ(table.trees[1][0].title, "e500");
  for (int t = 2; t < kTreeCount; ++t) EXPECT_TRUE(table.trees[t].empty()) << t;
}

}  // namespace
}  // namespace quill::test
