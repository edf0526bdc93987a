// Saves on the real engine (headless): round trips compared by state dump, a slot file built here
// from the format's offsets, refusals that leave the game as it was, the global save's merge and
// its damaged-file case, quick save, LastSaveSlot, the load sound and where the files go.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "common/file_util.h"
#include "persist/slot_file.h"
#include "tests/audio/sound_fixture.h"
#include "tests/engine/script_fixture.h"
#include "tests/support/test_files.h"

namespace quill {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;
using test::ScriptFixture;

constexpr const char* kConfig =
    "MAKER_REG:QuillTests\nGAME_ID:Saves\nDEFAULT_NAME:Kei\nMOJI_MAX_X:50\nMOJI_MAX_Y:4\n";

Json Dump(Engine& e) {
  Json state;
  e.WriteState(state);
  return state;
}

// The keys of two dumps that differ. The sound's channels and the music ring run on their own,
// and the count of sprite commands belongs to the player, not to one game (a load's rebuilt scene
// counts too).
std::vector<std::string> DifferentKeys(const Json& a, const Json& b) {
  std::vector<std::string> keys;
  for (const auto& [key, value] : a.items()) {
    if (key == "sound" || key == "sprite_show_count") continue;
    if (!b.contains(key) || b[key] != value) keys.push_back(key);
  }
  return keys;
}

std::vector<uint8_t> Bytes(const fs::path& p) { return ReadFile(p).value_or(std::vector<uint8_t>{}); }

// Releases the current wait as a click would not: the script simply reads on.
void ReadOn(ScriptFixture& f) {
  Engine& e = f.engine();
  e.wait_kind = 0;
  e.StepScript();
  f.StepUntilHeld();
}

// Reads on until a choice is shown.
void StepToChoice(ScriptFixture& f) {
  Engine& e = f.engine();
  for (int i = 0; i < 50 && e.choice_mode == 0 && !e.finished(); ++i) {
    e.wait_kind = 0;
    e.StepScript();
  }
}

class SaveDataTest : public ::testing::Test {
 protected:
  Engine& Start(const std::string& main) {
    f_.game().Script("_config", kConfig);
    return f_.StartMain(main);
  }
  SaveData& saves() { return f_.engine().save_data(); }
  fs::path SlotPath(int n) { return saves().SlotPath(n); }
  ScriptFixture f_;
};

// Saved at a wait, played on, loaded: the dump is the one taken when the game was saved.
TEST_F(SaveDataTest, RoundTripsRestoreTheSavedState) {
  struct Case {
    const char* what;
    const char* main;
    const char* sub;
    int waits;  // waits read past before saving
  } cases[] = {
      {"mid-page", "*title Chapter\n!V001=5;F010=1\none\n=\ntwo\n\\\nthree\n\\\n", "", 0},
      {"inside a called script", "!V002=9\n*call sub\nback\n\\\n", "inside\n\\\nagain\n\\\n", 0},
      {"second page", "*win_open\nfirst\n\\\n!V003=3\nsecond\n\\\nthird\n\\\n", "", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptFixture f;
    f.game().Script("_config", kConfig);
    if (*c.sub) f.game().Script("sub", c.sub);
    Engine& e = f.StartMain(c.main);
    f.StepUntilHeld();
    for (int i = 0; i < c.waits; ++i) ReadOn(f);
    ASSERT_TRUE(e.save_data().SaveSlot(3, true));
    const Json saved = Dump(e);
    f.StepToEnd();
    e.banks().SetV(1, 77);
    ASSERT_NE(Dump(e), saved);
    ASSERT_TRUE(e.save_data().LoadSlot(3, true));
    EXPECT_EQ(DifferentKeys(saved, Dump(e)), std::vector<std::string>{});
  }
}

// The screen mode comes back as saved, but for a staff roll's, which loads as the plain screen.
TEST_F(SaveDataTest, AStaffRollsScreenModeLoadsAsThePlainScreen) {
  Engine& e = Start("text\n\\\n");
  f_.StepUntilHeld();
  for (auto [saved, loaded] : {std::pair{1, 1}, std::pair{3, 0}}) {
    e.screen_mode = saved;
    ASSERT_TRUE(saves().SaveSlot(7, true));
    e.screen_mode = 0;
    ASSERT_TRUE(saves().LoadSlot(7, true));
    EXPECT_EQ(e.screen_mode, loaded) << "saved in screen mode " << saved;
  }
}

// At a choice the game goes on from the choice's line (or the line backto marked) and shows the
// choice again.
TEST_F(SaveDataTest, ASaveAtAChoiceResumesAtTheChoice) {
  struct Case {
    const char* what;
    const char* main;
  } cases[] = {
      {"plain", "before\n\\\n*select\n{a\n\\\n{b\n\\\n}\n"},
      {"after backto", "*backto\nbefore\n\\\n*select\n{a\n\\\n{b\n\\\n}\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptFixture f;
    f.game().Script("_config", kConfig);
    Engine& e = f.StartMain(c.main);
    StepToChoice(f);
    ASSERT_NE(e.choice_mode, 0);
    const Json at_choice = Dump(e);
    ASSERT_TRUE(e.save_data().SaveSlot(4, true));
    const int32_t marked = e.banks().S(10);
    f.StepToEnd();
    ASSERT_TRUE(e.save_data().LoadSlot(4, true));
    EXPECT_EQ(e.choice_mode, 0);
    const uint32_t resume = e.main_script().read_position;
    EXPECT_EQ(resume, marked != 0 ? static_cast<uint32_t>(marked)
                                  : at_choice["line_start"].get<uint32_t>());
    StepToChoice(f);
    EXPECT_NE(e.choice_mode, 0);
    EXPECT_EQ(Dump(e)["choices"], at_choice["choices"]);
  }
}

// A slot file put together here from the format's offsets, not by the engine's writer.
TEST_F(SaveDataTest, AFileBuiltFromTheFormatLoads) {
  Engine& e = Start("first\n\\\n:there\nresumed here\n\\\n");
  std::vector<uint8_t> b(220738, 0);
  auto put32 = [&b](size_t at, int32_t v) { std::memcpy(&b[at], &v, 4); };
  auto put_text = [&b](size_t at, const std::string& s) { std::memcpy(&b[at], s.data(), s.size()); };
  const std::string script = "first\n\\\n:there\n";  // the stored script: lines end in NUL
  put_text(0, "2020/01/02 03:04:05  Old title");
  put_text(96, "from the table");
  b[128 + 1] = 0x04;  // F010
  put32(1280 + 4 * 12, 1234);       // V012
  // The system cells as the running game has them (the text layout lives there), S100 apart.
  for (int i = 0; i < 200; ++i) put32(5280 + 4 * i, e.banks().S(i));
  put32(5280 + 4 * 100, 2);  // S100
  b[16320 + 2] = 0x01;              // T0016
  put32(17570 + 4 * 10, 1);         // WindowOpen
  put32(17570 + 4 * 23, 1);         // ScriptEnabled
  put32(17570 + 4 * 24, 1);         // FetchLine
  put32(17570 + 4 * 26, static_cast<int32_t>(script.size()));  // resume offset
  put32(17570 + 4 * 27, 40);        // script size
  put32(17570 + 4 * 21, 1);         // text log: one line
  put32(17570 + 4 * 22, 70);
  put_text(17826, "a logged line");
  put_text(33874 + 270, "main");    // CurrentScriptName
  put_text(33874 + 300, "main");    // LoadedScriptName
  put_text(33874 + 330, "s0f0");    // a green background
  put_text(33874 + 540, "Aoi");     // the speaker
  put_text(35538, "Aoi");           // the page's name row
  put_text(34898 + 64 * 0, "Stored");  // slot 0 gives way to the player's name
  put_text(34898 + 64 * 5, "fifth");
  ASSERT_TRUE(WriteFileAtomic(SlotPath(7), b));

  ASSERT_TRUE(e.save_data().LoadSlot(7, true));
  EXPECT_TRUE(e.banks().F.Test(10));
  EXPECT_EQ(e.banks().V(12), 1234);
  EXPECT_EQ(e.banks().S(100), 2);
  EXPECT_TRUE(e.banks().T.Test(16));
  EXPECT_TRUE(e.window_open);
  EXPECT_EQ(e.text_log().line_count(), 1);
  EXPECT_EQ(e.text_log().Line(0), "a logged line");
  EXPECT_EQ(e.current_script_name(), "main");
  EXPECT_EQ(e.composition().background_name(), "s0f0");
  EXPECT_EQ(e.message_window().speaker_name(), "Aoi");
  EXPECT_EQ(f_.NameSlot(5), "fifth");
  EXPECT_EQ(f_.NameSlot(0), SjisToUtf8Lossy(e.settings().Text(SettingId::PlayerName)));
  EXPECT_EQ(e.main_script().read_position, script.size());
  f_.StepUntilHeld();
  const std::vector<std::string> log = f_.Log();
  ASSERT_GE(log.size(), 2u);
  EXPECT_EQ(log[0], "a logged line");
  EXPECT_EQ(log[1], "resumed here");
  // The dialog lists it from its header.
  e.save_data().dialog().Show(0);
  const auto& row = e.save_data().dialog().rows()[6];
  EXPECT_EQ(row.date, "2020/01/02 03:04:05");
  EXPECT_EQ(row.detail, " Old title");
  EXPECT_EQ(row.comment, "from the table");
}

// Refused files leave the game exactly as it was.
TEST_F(SaveDataTest, ImpossibleSlotFilesAreRefusedWithTheGameUntouched) {
  Engine& e = Start("one\n\\\ntwo\n\\\n");
  f_.StepUntilHeld();
  ASSERT_TRUE(e.save_data().SaveSlot(2, true));
  const std::vector<uint8_t> good = Bytes(SlotPath(2));
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"truncated", std::vector<uint8_t>(good.begin(), good.begin() + 50000)},
      {"unknown script", good},
  };
  std::memcpy(&cases[1].bytes[33874 + 300], "nosuch\0", 7);
  ReadOn(f_);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(WriteFileAtomic(SlotPath(2), c.bytes));
    const Json before = Dump(e);
    EXPECT_FALSE(e.save_data().LoadSlot(2, true));
    EXPECT_EQ(DifferentKeys(before, Dump(e)), std::vector<std::string>{});
  }
  // A missing file does nothing either.
  EXPECT_FALSE(e.save_data().LoadSlot(40, true));
}

TEST_F(SaveDataTest, LastSaveSlotFollowsSavesUpToSixty) {
  Engine& e = Start("one\n\\\n");
  f_.StepUntilHeld();
  ASSERT_TRUE(e.save_data().SaveSlot(5, true));
  EXPECT_EQ(e.settings().Int(SettingId::LastSaveSlot), 5);
  ASSERT_TRUE(e.save_data().SaveSlot(61, true));
  EXPECT_TRUE(fs::exists(SlotPath(61)));
  EXPECT_EQ(e.settings().Int(SettingId::LastSaveSlot), 5);
  EXPECT_EQ(e.settings_store()->ReadInt("LastSaveSlot", 0), 5);
}

TEST_F(SaveDataTest, QuickSaveIsSlot99ListedOnlyForLoading) {
  Engine& e = Start("*title Quick\none\n\\\n");
  f_.StepUntilHeld();
  e.save_data().QuickSave();
  SlotImage image = *e.save_data().ReadSlot(99);
  EXPECT_EQ(SlotHeaderComment(image.header), "Quick Save");
  EXPECT_EQ(e.settings().Int(SettingId::LastSaveSlot), 0);
  SaveLoadDialog& dialog = e.save_data().dialog();
  EXPECT_EQ(dialog.edit(), "Quick Save");
  dialog.Show(1);
  EXPECT_EQ(dialog.rows().size(), 98u);
  dialog.Show(0);
  ASSERT_EQ(dialog.rows().size(), 99u);
  EXPECT_TRUE(dialog.rows()[98].saved);
  EXPECT_EQ(dialog.rows()[98].comment, "Quick Save");
}

// The Q key saves to slot 99; the Qロード button asks first and a yes loads it.
TEST_F(SaveDataTest, QuickSaveFromTheKeyAndQuickLoadFromTheButton) {
  Engine& e = Start("!S000=0\n!V005=1\none\n\\\ntwo\n\\\n");
  f_.StepUntilHeld();
  e.FormKeyPress('q');
  ASSERT_TRUE(fs::exists(SlotPath(kQuickSaveSlot)));
  const Json saved = Dump(e);
  ReadOn(f_);
  e.banks().SetV(5, 2);
  ASSERT_TRUE(e.quick_buttons().PressQuickButton(5));
  EXPECT_EQ(e.confirm_pending, kConfirmQuickLoad);
  EXPECT_EQ(e.banks().V(5), 2);  // nothing loads before the answer
  e.PBMouseMove(320, 200);
  e.PBMouseDown(MouseButton::Left, 320, 200);
  EXPECT_EQ(e.banks().V(5), 1);
  EXPECT_EQ(DifferentKeys(saved, Dump(e)), std::vector<std::string>{});
}

TEST_F(SaveDataTest, LoadingALowSlotPlaysItsSound) {
  f_.game().Resource("mg_se0.qlm", "SSE06", test::EffectMember(0.5));
  Engine& e = Start("one\n\\\n");
  f_.StepUntilHeld();
  for (int slot : {5, 25}) {
    ASSERT_TRUE(e.save_data().SaveSlot(slot, true));
  }
  struct Case {
    int slot;
    bool sound;
  } cases[] = {{5, true}, {25, false}};
  for (const Case& c : cases) {
    e.sound().StopAllSounds();
    ASSERT_TRUE(e.save_data().LoadSlot(c.slot, true));
    ChannelStatus effect = e.sound().mixer().Status(SoundChannel::Effect);
    EXPECT_EQ(effect.playing, c.sound) << c.slot;
    if (c.sound) {
      EXPECT_EQ(effect.name, "SSE06");
    }
  }
}

TEST_F(SaveDataTest, ADamagedGlobalSaveIsKeptAsideAndReplaced) {
  Engine& e = Start("*mark 5\none\n\\\n*mark 6\ntwo\n\\\n");
  e.gallery_pictures().seen.Set(3, true);
  e.recollection_records().scene_flags.Set(4, true);
  e.read_marks().Set(100, true);  // read in an earlier run
  e.save_data().MergeGlobalSave(false);
  const fs::path global = e.save_data().GlobalSavePath();
  std::vector<uint8_t> damaged = Bytes(global);
  ASSERT_EQ(damaged.size(), 10884u);
  damaged[640 + 12] ^= 0x10;
  ASSERT_TRUE(WriteFileAtomic(global, damaged));

  f_.StepUntilHeld();  // mark 5, read in this run
  ASSERT_TRUE(e.save_data().SaveSlot(1, true));
  fs::path aside = global;
  aside += ".damaged";
  EXPECT_EQ(Bytes(aside), damaged);
  EXPECT_FALSE(e.read_marks().Test(100));
  EXPECT_TRUE(e.gallery_pictures().seen.Test(3));
  EXPECT_TRUE(e.recollection_records().scene_flags.Test(4));
  std::vector<uint8_t> now = Bytes(global);
  ASSERT_EQ(now.size(), 10884u);
  EXPECT_EQ(now[128] & 0x08, 0x08);  // CG 3
  EXPECT_EQ(now[384] & 0x10, 0x10);  // scene 4
  EXPECT_EQ(now[640 + 12] & 0x10, 0);  // mark 100 is gone
}

TEST_F(SaveDataTest, MergingTwiceChangesNothingAndUnlocksOnlyGrow) {
  Engine& e = Start("one\n\\\n");
  e.banks().E.Set(7, true);
  e.composition().sprite_show_count = 12;
  e.save_data().MergeGlobalSave(false);
  const fs::path global = e.save_data().GlobalSavePath();
  const std::vector<uint8_t> first = Bytes(global);
  e.save_data().MergeGlobalSave(false);
  EXPECT_EQ(Bytes(global), first);
  e.banks().E.Set(7, false);
  e.save_data().MergeGlobalSave(false);
  EXPECT_TRUE(e.banks().E.Test(7));
  EXPECT_EQ(first[128 + 252], 12);
  EXPECT_EQ(Bytes(e.save_data().RecollectionSlotPath()).size(), 2640u);
}

TEST_F(SaveDataTest, StartUpTakesTheCountAndUnlocksFromTheGlobalSave) {
  {
    ScriptFixture first;
    first.game().Script("_config", kConfig);
    Engine& e = first.StartMain("one\n\\\n");
    e.composition().sprite_show_count = 30;
    e.gallery_pictures().seen.Set(1999, true);
    e.banks().SetG(2, 44);
    e.save_data().MergeGlobalSave(false);
    EXPECT_EQ(e.settings_store()->ReadInt("GV02", 0), 44);
    // Again, as the next run finds it.
    fs::copy(e.save_data().GlobalSavePath(), f_.game().folder().parent_path() / "save0.copy");
  }
  f_.game().Script("_config", kConfig);
  f_.game().Write();
  fs::copy(f_.game().folder().parent_path() / "save0.copy", f_.game().folder() / "save0.dat");
  Engine& e = f_.Start();
  EXPECT_EQ(e.composition().sprite_show_count, 30);
  EXPECT_TRUE(e.gallery_pictures().seen.Test(1999));
}

TEST_F(SaveDataTest, GameClearMarksTheGlobalSaveAtOnce) {
  Engine& e = Start("*gameclr\none\n\\\n");
  f_.StepUntilHeld();
  EXPECT_TRUE(e.banks().E.Test(999));
  EXPECT_EQ(e.banks().S(100), e.settings().Int(SettingId::Clear));
  std::vector<uint8_t> global = Bytes(e.save_data().GlobalSavePath());
  ASSERT_EQ(global.size(), 10884u);
  EXPECT_EQ(global[124] & 0x80, 0x80);
}

TEST_F(SaveDataTest, SavesLiveInTheGameFolderOrTheUsersDataFolder) {
  // A folder copied from Windows keeps its upper-case names.
  f_.game().Script("_config", kConfig);
  f_.game().Write();
  fs::create_directories(f_.game().folder() / "SAVE");
  std::vector<uint8_t> old(220738, 0);
  ASSERT_TRUE(WriteFileAtomic(f_.game().folder() / "SAVE" / "SAVE12.DAT", old));
  Engine& e = f_.Start();
  EXPECT_EQ(e.save_data().folders().slots, f_.game().folder() / "SAVE");
  EXPECT_EQ(e.save_data().SlotPath(12), f_.game().folder() / "SAVE" / "SAVE12.DAT");
  EXPECT_EQ(e.save_data().GlobalSavePath(), f_.game().folder() / "save0.dat");
  EXPECT_TRUE(fs::exists(f_.game().folder() / "save0.dat"));
  EXPECT_TRUE(fs::exists(f_.game().folder() / "kaiso.dat"));
  EXPECT_TRUE(Dump(e)["save_dir"].get<std::string>().ends_with("SAVE"));
}

TEST_F(SaveDataTest, AChosenFolderHoldsEverySave) {
  test::TempDir chosen;
  EngineOptions options;
  options.save_dir = chosen.path();
  f_.game().Script("_config", kConfig);
  Engine& e = f_.StartMain("one\n\\\n", options);
  f_.StepUntilHeld();
  ASSERT_TRUE(e.save_data().SaveSlot(8, true));
  EXPECT_TRUE(fs::exists(chosen / "save08.dat"));
  EXPECT_TRUE(fs::exists(chosen / "save0.dat"));
  EXPECT_FALSE(fs::exists(f_.game().folder() / "save"));
}

TEST(SaveFolders, TheGameFoldersSaveUnlessItCannotBeWritten) {
  test::TempDir dir;
  const fs::path game = dir / "game", data = dir / "data";
  fs::create_directories(game);
  struct Case {
    const char* what;
    bool save_folder, writable;
    fs::path slots, global;
  } cases[] = {
      {"writable", false, true, game / "save", game},
      {"read-only", false, false, data / "Saves" / "save", data / "Saves"},
      {"read-only with its own save folder", true, false, game / "SAVE", game},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.save_folder) fs::create_directories(game / "SAVE");
    SaveFolders f = ChooseSaveFolders(game, data, "Saves", "", c.writable);
    EXPECT_EQ(f.slots, c.slots);
    EXPECT_EQ(f.global, c.global);
  }
  // A name that would leave the data folder stays inside it.
  EXPECT_EQ(ChooseSaveFolders(dir / "none", data, "../x", "", false).global.parent_path(), data);
}

TEST_F(SaveDataTest, AFailedSaveIsReportedAndNothingLooksSaved) {
  Engine& e = Start("one\n\\\n");
  f_.StepUntilHeld();
  // A folder where the slot file should be: it cannot be replaced by a file.
  fs::create_directories(SlotPath(9));
  EXPECT_FALSE(e.save_data().SaveSlot(9, true));
  EXPECT_EQ(e.settings().Int(SettingId::LastSaveSlot), 0);
  EXPECT_FALSE(e.busy);
}

}  // namespace
}  // namespace quill
