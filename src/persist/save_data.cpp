/*
 * Coordinates the slot files and the global save around the Engine. SaveSlot fills a SlotImage
 * from a header, the captured game state, reserved_ and a thumbnail, writes it, and then merges
 * the global save. LoadSlot decodes and checks a slot file before changing the game, then stops
 * sound, restores the banks and run state, redraws the scene and reloads the script at the saved
 * offset, merging both before and after the restore. MergeGlobalSave ORs save0.dat's flags into
 * memory and writes the union back, followed by kaiso.dat. spare_ and reserved_ carry the non-flag
 * bytes between these calls.
 */
#include "persist/save_data.h"

#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>

#include "common/file_util.h"
#include "common/sjis.h"
#include "engine/engine.h"
#include "persist/recollection_slot_file.h"
#include "persist/slot_snapshot.h"
#include "persist/slot_thumbnail.h"

namespace quill {
namespace {

namespace fs = std::filesystem;

constexpr int kSavedNoticeMs = 500;
constexpr int kLoadNoticeMs = 300;
constexpr int kFailureNoticeMs = 1000;
constexpr int kSoundLoadSlotLimit = 20;  // loads of slots up to this one play SSE06

constexpr const char* kSavedNotice = "セーブしました";
constexpr const char* kLoadingNotice = "ロードします";
constexpr const char* kSaveFailedNotice = "セーブできませんでした";
constexpr const char* kLoadFailedNotice = "ロードできませんでした";
constexpr const char* kQuickSaveComment = "Quick Save";

// The notices are shown in Shift-JIS like all game text.
std::string Sjis(const char* utf8) { return Utf8ToSjisLossy(utf8); }

// Copies at most N bytes of the bank. A shorter bank leaves the rest of the block as it was, and
// MemoryBlocks seeds that block from spare_.
template <size_t N>
void CopyFlags(std::array<uint8_t, N>& block, const FlagBank& bank) {
  const std::vector<uint8_t>& bytes = bank.bytes();
  std::copy_n(bytes.begin(), std::min(bytes.size(), N), block.begin());
}

// ORs and never clears, so a flag set in either memory or the file stays set; bytes past the
// shorter of the two are ignored.
template <size_t N>
void OrFlags(FlagBank& bank, const std::array<uint8_t, N>& block) {
  std::vector<uint8_t>& bytes = bank.bytes();
  for (size_t i = 0; i < std::min(bytes.size(), N); ++i) bytes[i] |= block[i];
}

// Lists the set flag indices in ascending order, so bits 0 and 5 set give [0, 5].
nlohmann::ordered_json SetBits(const FlagBank& bank) {
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (int i = 0; i < bank.size(); ++i) {
    if (bank.Test(i)) list.push_back(i);
  }
  return list;
}

}  // namespace

SaveData::SaveData(Engine& engine) : engine_(engine), dialog_(*this) {}

void SaveData::Report(const std::string& line) const {
  std::fprintf(stderr, "quill: %s\n", line.c_str());
}

fs::path SaveData::SlotPath(int slot) const { return SlotFilePath(folders_.slots, slot); }
fs::path SaveData::GlobalSavePath() const {
  return ResolveIgnoringCase(folders_.global, "save0.dat");
}
fs::path SaveData::RecollectionSlotPath() const {
  return ResolveIgnoringCase(folders_.global, "kaiso.dat");
}

void SaveData::StartUp() {
  Engine& e = engine_;
  Platform& p = e.platform();
  // The folders are chosen once here, and every later path is built from folders_.
  folders_ = ChooseSaveFolders(p.GameFolder(), p.DataFolder(), e.config().GAME_ID,
                               e.options().save_dir, FolderWritable(p.GameFolder()));
  // reserved_ starts zeroed, so a save made before any load writes zeros into the slot's reserved
  // block.
  reserved_.fill(0);
  // With true, this first merge ORs the file's sprite show count into memory's; later merges keep
  // memory's count.
  MergeGlobalSave(true);
}

std::optional<SlotImage> SaveData::ReadSlot(int slot) const {
  std::optional<std::vector<uint8_t>> bytes = ReadFile(SlotPath(slot));
  if (!bytes) return std::nullopt;
  SlotImage image;
  // No reason pointer is passed, so a slot that fails to decode is simply absent to callers such
  // as the dialog's thumbnail.
  if (!DecodeSlotFile(*bytes, &image, nullptr)) return std::nullopt;
  return image;
}

std::optional<SlotHeader> SaveData::ReadSlotHeader(int slot) const {
  std::optional<std::vector<uint8_t>> bytes = ReadFileRange(SlotPath(slot), 0, kHeaderBytes);
  if (!bytes) return std::nullopt;
  // Zero-initialised, so any header bytes the read did not cover stay zero.
  SlotHeader header{};
  std::copy(bytes->begin(), bytes->end(), header.begin());
  return header;
}

bool SaveData::SaveSlot(int slot, bool silent) {
  Engine& e = engine_;
  // Only a non-silent save clears S26 and redraws the quick buttons.
  if (!silent) {
    e.banks().SetS(26, 0);
    e.subsystems().RedrawQuickButtons();
  }
  // busy stays set for the whole save and is cleared on both the failure path and the success
  // path.
  e.busy = true;
  // The blocks are 220 kB: kept off the stack.
  auto blocks = std::make_unique<SlotImage>();
  SlotImage& image = *blocks;
  std::tm now = e.platform().LocalTime();
  // tm_year counts from 1900 and tm_mon from 0, so tm_mon 2 is written as month 3.
  WriteSlotHeader(image,
                  {now.tm_year + 1900, now.tm_mon + 1, now.tm_mday, now.tm_hour, now.tm_min,
                   now.tm_sec},
                  e.banks().NameSlot(9));
  CaptureSlot(e, image);
  image.reserved = reserved_;
  MakeThumbnail(e.pictures().scene, image.thumbnail);
  std::string error;
  // On failure the global save is not merged and LastSaveSlot is left unchanged.
  if (!WriteFileAtomic(SlotPath(slot), EncodeSlotFile(image), &error)) {
    Report("cannot save slot " + std::to_string(slot) + ": " + error);
    e.confirmations().ShowNotice(Sjis(kSaveFailedNotice), kFailureNoticeMs);
    e.busy = false;
    return false;
  }
  // Every successful save also merges, so flags gained since the last merge reach save0.dat.
  MergeGlobalSave(false);
  if (!silent) e.confirmations().ShowNotice(Sjis(kSavedNotice), kSavedNoticeMs);
  e.busy = false;
  // Slots above kRememberedSlotLimit leave the remembered last save slot unchanged.
  if (slot <= kRememberedSlotLimit) e.settings_screens().Write(SettingId::LastSaveSlot, slot);
  return true;
}

bool SaveData::Refuse(int slot, const std::string& why) {
  Report("cannot load slot " + std::to_string(slot) + ": " + why);
  engine_.confirmations().ShowNotice(Sjis(kLoadFailedNotice), kFailureNoticeMs);
  return false;
}

bool SaveData::LoadSlot(int slot, bool silent) {
  Engine& e = engine_;
  const fs::path path = SlotPath(slot);
  std::error_code ec;
  // A missing file returns false with no notice, unlike the refusals below.
  if (!fs::exists(path, ec)) return false;
  // Everything that could make the load fail is checked before the game changes.
  std::optional<std::vector<uint8_t>> bytes = ReadFile(path);
  if (!bytes) return Refuse(slot, "the file cannot be read");
  auto blocks = std::make_unique<SlotImage>();
  const SlotImage& image = *blocks;
  std::string why;
  // DecodeSlotFile fills why, which Refuse logs while the player sees only the generic failure
  // notice.
  if (!DecodeSlotFile(*bytes, blocks.get(), &why)) return Refuse(slot, why);
  const std::string script(image.NameField(names_offset::kLoadedScript, names_offset::kFieldBytes));
  std::optional<ScriptArchives::Found> found = e.archives().Lookup(script);
  if (!found) return Refuse(slot, "no archive holds its script " + SjisToUtf8Lossy(script));
  // The resume offset may equal the script's size but not exceed it.
  if (static_cast<uint32_t>(image.run_state[run_slot::kResumeOffset]) > found->size) {
    return Refuse(slot, "its resume offset lies past the end of " + SjisToUtf8Lossy(script));
  }

  // From here on the load cannot be refused; voice, effects, the window, auto/skip, loops and
  // choice mode are stopped before the slot's state is applied.
  SoundOutput& sound = e.sound();
  sound.StopVoice();
  sound.mixer().Stop(SoundChannel::Effect);
  e.window_open = false;
  e.CancelAutoSkip(true);
  sound.StopLoops(0);
  if (e.choice_mode == 1) e.choice_mode = 0;
  e.busy = true;
  e.script_enabled = false;
  // This merge sends flags gained in the game being left to save0.dat before the slot's banks are
  // restored.
  MergeGlobalSave(false);

  e.sound_commands().SetMusic(0);
  if (slot <= kSoundLoadSlotLimit) e.sound_commands().PlayNamed("SSE06");
  if (!silent) e.confirmations().ShowNotice(Sjis(kLoadingNotice), kLoadNoticeMs);
  // S5 is kept so the code below can tell whether the loaded game changed it.
  const int32_t track_before = e.banks().S(5);

  RestoreBanks(e, image);
  reserved_ = image.reserved;
  e.banks().SetS(26, 0);
  e.banks().SetS(60, 0);
  e.skip_mode = false;
  RestoreRunState(e, image);
  RestoreTextAndNames(e, image);
  RestorePages(e, image);
  RestoreNameRecords(e, image);

  // The second merge ORs save0.dat's flags back into the freshly restored banks.
  MergeGlobalSave(false);
  const int32_t track = e.banks().S(5);
  // A changed S5 is zeroed and its new value passed to SetMusic; an unchanged one brings no
  // further SetMusic call.
  if (track != track_before) {
    e.banks().SetS(5, 0);
    e.sound_commands().SetMusic(track);
  }
  Composition& composition = e.composition();
  composition.RestoreScene(
      image.NameField(names_offset::kBackground, names_offset::kFieldBytes),
      image.NameField(names_offset::kSpriteLine, names_offset::kFieldBytes));
  composition.ComposeScene();
  composition.ApplySceneFilter();
  composition.RebuildScreen();
  e.platform().Present(e.screen());

  // read_position is set after LoadScript because it is set on the script that LoadScript installs
  // as main.
  e.LoadScript(script, ScriptTarget::Main);
  const auto& rs = image.run_state;
  e.fetch_line = rs[run_slot::kFetchLine] != 0;
  e.script_enabled = rs[run_slot::kScriptEnabled] != 0;
  e.main_script().read_position = static_cast<uint32_t>(rs[run_slot::kResumeOffset]);

  // When the read marks hold S25, block_read is set; otherwise skip mode is turned off as well.
  if (e.read_marks().Test(e.banks().S(25))) {
    e.block_read = true;
  } else {
    e.block_read = false;
    e.skip_mode = false;
  }
  const std::string loop(image.NameField(names_offset::kLoopEffect, names_offset::kFieldBytes));
  // An empty loop field restarts nothing.
  if (!loop.empty()) e.sound_commands().RestartLoop(loop);

  e.busy = false;
  e.subsystems().UpdateMenus();
  return true;
}

bool SaveData::WriteComment(int slot, std::string_view sjis) {
  const fs::path path = SlotPath(slot);
  std::optional<std::vector<uint8_t>> bytes = ReadFile(path);
  // A file shorter than the header is left alone. Only the header bytes are replaced, and the rest
  // of the file is written back unchanged.
  if (!bytes || bytes->size() < kHeaderBytes) return false;
  SlotHeader header{};
  std::copy_n(bytes->begin(), kHeaderBytes, header.begin());
  WriteSlotComment(header, sjis);
  std::copy(header.begin(), header.end(), bytes->begin());
  std::string error;
  if (!WriteFileAtomic(path, *bytes, &error)) {
    Report("cannot write the comment of slot " + std::to_string(slot) + ": " + error);
    return false;
  }
  return true;
}

bool SaveData::DeleteSlot(int slot) {
  std::error_code ec;
  // std::filesystem::remove returns false with no error for a file that does not exist, so
  // deleting an empty slot succeeds.
  if (!fs::remove(SlotPath(slot), ec) && ec) {
    Report("cannot delete slot " + std::to_string(slot) + ": " + ec.message());
    return false;
  }
  return true;
}

GlobalSaveBlocks SaveData::MemoryBlocks() const {
  Engine& e = engine_;
  // Starting from spare_ keeps the bytes that no flag bank covers as the last merge left them.
  GlobalSaveBlocks b = spare_;
  CopyFlags(b.e_bank, e.banks().E);
  CopyFlags(b.cg_block, e.gallery_pictures().seen);
  CopyFlags(b.scene_block, e.recollection_records().scene_flags);
  CopyFlags(b.read_marks, e.read_marks());
  b.SetSpriteShowCount(e.composition().sprite_show_count);
  return b;
}

void SaveData::TakeBlocks(const GlobalSaveBlocks& b) {
  Engine& e = engine_;
  OrFlags(e.banks().E, b.e_bank);
  OrFlags(e.gallery_pictures().seen, b.cg_block);
  OrFlags(e.recollection_records().scene_flags, b.scene_block);
  OrFlags(e.read_marks(), b.read_marks);
  spare_.MergeFrom(b);
}

void SaveData::MergeGlobalSave(bool init_from_file) {
  Engine& e = engine_;
  const fs::path path = GlobalSavePath();
  GlobalSaveBlocks file;
  std::optional<std::vector<uint8_t>> bytes = ReadFile(path);
  const GlobalSaveRead read =
      bytes ? DecodeGlobalSave(*bytes, &file) : GlobalSaveRead::kMissing;
  if (read != GlobalSaveRead::kGood) {
    e.read_marks().ClearAll();
    if (read == GlobalSaveRead::kDamaged) {
      // The player's unlocks may still be rescued from the damaged file by hand.
      fs::path aside = path;
      aside += ".damaged";
      std::error_code ec;
      // A failed rename is ignored through ec, and the report is printed either way.
      fs::rename(path, aside, ec);
      Report("save0.dat is damaged; kept as " + aside.filename().string() + " and replaced");
    }
  }
  const int32_t memory_count = e.composition().sprite_show_count;
  TakeBlocks(file);
  GlobalSaveBlocks merged = MemoryBlocks();
  // At start-up the two counts are ORed, so file 0b0101 and memory 0b0011 give 0b0111; later
  // merges write memory's count over the file's.
  merged.SetSpriteShowCount(init_from_file ? (file.SpriteShowCount() | memory_count)
                                           : memory_count);
  // Memory takes the merged count, so memory and file agree after the write.
  e.composition().sprite_show_count = merged.SpriteShowCount();
  std::string error;
  // A failed write is only reported. The merge in memory stands, and the GV settings and kaiso.dat
  // are still written.
  if (!WriteFileAtomic(path, EncodeGlobalSave(merged), &error)) {
    Report("cannot write save0.dat: " + error);
  }

  if (SettingsStore* store = e.settings_store()) {
    // G(i) for i from 0 to 9 goes to the setting at offset i from GV00.
    for (int i = 0; i < 10; ++i) {
      const SettingId id = SettingAt(SettingId::GV00, i);
      const int32_t value = e.banks().G(i);
      e.settings().SetInt(id, value);
      // Only a change is written, so that a start-up with nothing to keep writes no store.
      if (store->ReadInt(InfoOf(id).name, 0) != value) {
        store->WriteInt(InfoOf(id).name, value);
      }
    }
  }
  if (!WriteFileAtomic(RecollectionSlotPath(), EncodeRecollectionSlots(e.recollection_records()),
                       &error)) {
    Report("cannot write kaiso.dat: " + error);
  }
}

void SaveData::QuickSave() {
  // The comment is written only after a successful save; a failed save has already told the
  // player.
  if (!SaveSlot(kQuickSaveSlot, false)) return;
  const std::string comment = kQuickSaveComment;
  WriteComment(kQuickSaveSlot, comment);
  dialog_.set_edit(comment);
}

void SaveData::GameClear() {
  Engine& e = engine_;
  e.banks().SetS(100, e.settings().Int(SettingId::Clear));
  e.banks().E.Set(999, true);
  MergeGlobalSave(false);
}

void SaveData::ShowSaveLoadDialog(int mode) {
  Engine& e = engine_;
  e.script_enabled = false;
  dialog_.Show(mode);
  // open_dialog_ is set only while RunModal runs, so WriteState includes the dialog just for that
  // span.
  open_dialog_ = &dialog_;
  e.platform().RunModal(dialog_);
  open_dialog_ = nullptr;
  // script_enabled is set to true on return, whatever it was before the dialog opened.
  e.script_enabled = true;
}

void SaveData::WriteState(nlohmann::ordered_json& state) const {
  Engine& e = engine_;
  state["save_dir"] = folders_.slots.string();
  state["last_save_slot"] = e.settings().Int(SettingId::LastSaveSlot);
  if (open_dialog_) state["dialog"] = open_dialog_->StateJson();
  state["cg_flags"] = SetBits(e.gallery_pictures().seen);
  state["scene_flags"] = SetBits(e.recollection_records().scene_flags);
  state["read_marks"] = SetBits(e.read_marks());
}

}  // namespace quill
