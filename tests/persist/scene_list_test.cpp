// The recollection scene list: reading `sys_flashbak`, unlocking scenes as their scripts load,
// and the scene grid a section shows.
#include "persist/scene_list.h"

#include <gtest/gtest.h>

#include "common/sjis.h"
#include "persist/recollection_layout.h"
#include "tools/script_pack.h"

namespace quill::test {
namespace {

SceneList Read(const std::string& utf8) {
  std::string error;
  std::optional<std::vector<uint8_t>> stored = ScriptTextToStored(utf8, "sys_flashbak", &error);
  EXPECT_TRUE(stored) << error;
  return ReadSceneList(*stored);
}

// Entries as "L:…", "G:…" or "S:TITLE/KEY", UTF-8.
std::vector<std::string> Describe(const SceneList& list) {
  std::vector<std::string> out;
  for (const SceneEntry& e : list.entries) {
    switch (e.kind) {
      case SceneEntryKind::Label:
        out.push_back("L" + SjisToUtf8Lossy(e.text));
        break;
      case SceneEntryKind::Group:
        out.push_back("G" + SjisToUtf8Lossy(e.text));
        break;
      case SceneEntryKind::Scene:
        out.push_back("S" + SjisToUtf8Lossy(e.text) + "/" + SjisToUtf8Lossy(e.key));
        break;
    }
  }
  return out;
}

TEST(SceneListTest, ReadsTabsAndEntries) {
  struct Case {
    const char* what;
    const char* script;
    std::vector<std::vector<std::string>> tabs;
    std::vector<std::string> entries;
  };
  const Case cases[] = {
      {"tabs, labels, groups, scenes and a lone star",
       ":SETTING\nday1,day2\nextra\n:DAY1\n*朝\n出会い,s01\n\n*\n放課後,s02\n:EXTRA\nおまけ,x01\n:"
       "END\n"
       "after,s99\n",
       {{":DAY1", ":DAY2"}, {":EXTRA"}},
       {"L:DAY1", "G*朝", "S出会い/S01", "G*", "S放課後/S02", "L:EXTRA", "Sおまけ/X01", "L:END"}},
      {"no :END: one is added", "a\n:A\nt,k\n", {{":A"}}, {"L:A", "ST/K", "L:END"}},
      {":END in the head ends everything", "a\n:END\n:A\nt,k\n", {{":A"}}, {"L:END"}},
      {":SETTING starts the rows again", "a\nb\n:SETTING\nc\n:C\n", {{":C"}}, {"L:C", "L:END"}},
      {"a scene line without a key, and extra fields",
       ":S\nonly title\nt,k,extra,more\n",
       {},
       {"L:S", "SONLY TITLE/", "ST/K", "L:END"}},
      {"an empty script", "", {}, {"L:END"}},
  };
  for (const Case& c : cases) {
    SceneList list = Read(c.script);
    std::vector<std::vector<std::string>> tabs;
    for (const auto& row : list.tabs) {
      std::vector<std::string> names;
      for (const std::string& n : row) names.push_back(SjisToUtf8Lossy(n));
      tabs.push_back(names);
    }
    EXPECT_EQ(tabs, c.tabs) << c.what;
    EXPECT_EQ(Describe(list), c.entries) << c.what;
  }
}

TEST(SceneListTest, KeepsAtMostSixTabsOfEightAndTheEntriesTheFlagsCover) {
  std::string script;
  for (int row = 0; row < 8; ++row) script += "a,b,c,d,e,f,g,h,i,j\n";
  script += ":A\n";
  for (int i = 0; i < 2500; ++i) script += "t,k" + std::to_string(i) + "\n";
  SceneList list = Read(script);
  ASSERT_EQ(list.tabs.size(), 6u);
  for (const auto& row : list.tabs) EXPECT_EQ(row.size(), 8u);
  ASSERT_EQ(list.entries.size(), static_cast<size_t>(kMaxSceneEntries));
  EXPECT_EQ(list.entries.back().text, ":END");
  EXPECT_EQ(list.entries[kMaxSceneEntries - 2].key, "K1997");
}

TEST(SceneListTest, LoadingAScriptUnlocksItsSceneAndTheGroupAbove) {
  SceneList list =
      Read(":A\n*朝\n*\nscene one,s01\n:B\nscene two,s02\n*夜\nthree,s03\n:C\n*\nnone,s04\n");
  // 0 :A, 1 *朝, 2 *, 3 s01, 4 :B, 5 s02, 6 *夜, 7 s03, 8 :C, 9 *, 10 s04
  struct Case {
    std::vector<const char*> loads;
    std::vector<int> set;
  };
  const Case cases[] = {
      {{"s01"}, {1, 3}},              // the lone star is passed over
      {{"S01", "s01"}, {1, 3}},       // twice, any case: the same bits
      {{"s02"}, {1, 5}},              // the walk crosses the label
      {{"s03"}, {6, 7}},              //
      {{"s04"}, {6, 10}},             //
      {{"main", "k_s01", "s0"}, {}},  // not scene keys
  };
  for (const Case& c : cases) {
    FlagBank flags(kSceneFlagCount);
    for (const char* name : c.loads) UnlockScene(list, name, flags);
    std::vector<int> set;
    for (int i = 0; i < flags.size(); ++i) {
      if (flags.Test(i)) set.push_back(i);
    }
    EXPECT_EQ(set, c.set) << c.loads[0];
  }
}

TEST(SceneListTest, TheGridShowsUnlockedScenesInTheirRows) {
  SceneList list = Read(
      ":B\nb1,b1\n*\nb2,b2\n:A\n*朝\nm1,m1\nm2,m2\nm3,m3\nm4,m4\n*昼\nd1,d1\nd2,d2\n*夜\nn1,n1\n");
  // 0 :B, 1 b1, 2 *, 3 b2, 4 :A, 5 *朝, 6 m1, 7 m2, 8 m3, 9 m4, 10 *昼, 11 d1, 12 d2, 13 *夜,
  // 14 n1
  FlagBank flags(kSceneFlagCount);
  for (const char* key : {"m1", "m4", "n1", "b1", "b2"}) UnlockScene(list, key, flags);
  SceneGrid grid = LayOutSceneGrid(list, ":A", flags);
  // Row 0 the bold header, m1..m3 in row 1 (m2, m3 locked), m4 in row 2, the locked header 昼
  // keeps row 3 and its locked scenes row 4, 夜 takes row 5 and n1 row 6.
  std::array<int32_t, kGridCells> cells{};
  cells[3] = 6;
  cells[6] = 9;
  cells[18] = 14;
  EXPECT_EQ(grid.cell_scene, cells);
  struct Title {
    int cell, entry;
    bool bold;
    bool operator==(const Title&) const = default;
  };
  std::vector<Title> titles;
  for (const GridTitle& t : grid.titles) titles.push_back({t.cell, t.entry, t.bold});
  EXPECT_EQ(titles,
            (std::vector<Title>{
                {0, 5, true}, {3, 6, false}, {6, 9, false}, {15, 13, true}, {18, 14, false}}));

  // The lone star only starts a row.
  std::array<int32_t, kGridCells> b{};
  b[0] = 1;
  b[3] = 3;
  EXPECT_EQ(LayOutSceneGrid(list, ":B", flags).cell_scene, b);
  SceneGrid missing = LayOutSceneGrid(list, ":NOWHERE", flags);
  EXPECT_EQ(missing.cell_scene, (std::array<int32_t, kGridCells>{}));
  EXPECT_TRUE(missing.titles.empty());
}

TEST(SceneListTest, TheGridNeverWritesPastItsCells) {
  std::string script = ":A\n";
  for (int i = 0; i < 400; ++i) script += (i % 2 ? "*g\n" : "t,k" + std::to_string(i) + "\n");
  SceneList list = Read(script);
  FlagBank flags(kSceneFlagCount);
  for (int i = 0; i < flags.size(); ++i) flags.Set(i, true);
  SceneGrid grid = LayOutSceneGrid(list, ":A", flags);
  for (const GridTitle& t : grid.titles) EXPECT_LT(t.cell, kGridCells);
  EXPECT_LE(grid.titles.back().entry, 149);
}

}  // namespace
}  // namespace quill::test
