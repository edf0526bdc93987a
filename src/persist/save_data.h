#pragma once
// The player's saves: slot files (save, load, comment, delete), the global save with its merge,
// kaiso.dat, quick save, the game-clear mark, and the save/load dialog. Every file is written to a
// temporary name beside it, flushed and renamed, so no crash leaves half a save.
#include <array>
#include <cstdint>
#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "persist/global_save.h"
#include "persist/save_folder.h"
#include "persist/save_load_dialog.h"
#include "persist/slot_file.h"

namespace quill {

class Engine;

class SaveData {
 public:
  explicit SaveData(Engine& engine);

  // Start-up: where the saves live, then the first merge, which takes SpriteShowCount from the
  // file.
  void StartUp();
  // silent is false only for quick save (the notice, the auto mode off). False when the file
  // could not be written; the player has been told.
  bool SaveSlot(int slot, bool silent);
  // silent is false only for quick load. A missing file does nothing; a file that cannot be a
  // slot file is refused before anything changes (the player is told). True once loaded.
  bool LoadSlot(int slot, bool silent);
  // The comment (cut to 30 bytes) into an existing slot file's header.
  bool WriteComment(int slot, std::string_view sjis);
  bool DeleteSlot(int slot);
  // Reads save0.dat, ORs it into memory and memory into it, writes it back, then the GV values
  // and kaiso.dat. A damaged save0.dat is kept as save0.dat.damaged before it is replaced.
  void MergeGlobalSave(bool init_from_file);
  void QuickSave();
  // gameclr: S100 from the Clear setting, E999, and the global save at once.
  void GameClear();
  // The dialog: mode 0 load, 1 save, 2 the save-edit button (as 1).
  void ShowSaveLoadDialog(int mode);

  // A slot file's decoded blocks; nullopt when missing or not a slot file.
  std::optional<SlotImage> ReadSlot(int slot) const;
  // The header of an existing slot file (whatever its size); nullopt when there is none.
  std::optional<SlotHeader> ReadSlotHeader(int slot) const;
  std::filesystem::path SlotPath(int slot) const;
  std::filesystem::path GlobalSavePath() const;
  std::filesystem::path RecollectionSlotPath() const;
  const SaveFolders& folders() const { return folders_; }
  SaveLoadDialog* open_dialog() { return open_dialog_; }
  SaveLoadDialog& dialog() { return dialog_; }

  // The state dump's keys: save_dir, last_save_slot, dialog (while open), the unlock lists.
  void WriteState(nlohmann::ordered_json& state) const;

 private:
  // Memory's global blocks (the flags, the read marks, the count), and back.
  GlobalSaveBlocks MemoryBlocks() const;
  void TakeBlocks(const GlobalSaveBlocks& blocks);
  bool Refuse(int slot, const std::string& why);
  void Report(const std::string& line) const;

  Engine& engine_;
  SaveFolders folders_;
  // Engine state that start-up clears and a load restores as the file holds it.
  std::array<uint8_t, 1024> reserved_{};
  // The global blocks' bytes that hold no flag (after the 2000 bits), kept as last merged.
  GlobalSaveBlocks spare_;
  SaveLoadDialog dialog_;
  SaveLoadDialog* open_dialog_ = nullptr;
};

}  // namespace quill
