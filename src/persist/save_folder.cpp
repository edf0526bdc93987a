/*
 * Picks the folder for slot files and the folder for save0.dat and kaiso.dat. An explicit choice
 * comes first, then an existing or writable in-game "save" folder, then a per-game folder under
 * the data folder. It also builds the slot file names.
 */
#include "persist/save_folder.h"

#include <unistd.h>

#include <cstdio>

#include "common/file_util.h"
#include "persist/settings_store.h"

namespace quill {

namespace fs = std::filesystem;

SaveFolders ChooseSaveFolders(const fs::path& game_folder, const fs::path& data_folder,
                              std::string_view game_id, const fs::path& chosen,
                              bool game_folder_writable) {
  if (!chosen.empty()) return {chosen, chosen};
  fs::path in_game = ResolveIgnoringCase(game_folder, "save");
  std::error_code ec;
  if (fs::is_directory(in_game, ec) || game_folder_writable) {
    return {in_game, game_folder};
  }
  fs::path own = data_folder / SettingsStore::SanitisePathPart(game_id);
  return {own / "save", own};
}

bool FolderWritable(const fs::path& folder) { return access(folder.c_str(), W_OK) == 0; }

fs::path SlotFilePath(const fs::path& slots_folder, int slot) {
  char name[16];
  // Slot 3 gives "save03.dat", and slots from 100 up print three digits.
  std::snprintf(name, sizeof name, "save%02d.dat", slot);
  return ResolveIgnoringCase(slots_folder, name);
}

}  // namespace quill
