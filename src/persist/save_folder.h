#pragma once
// Where a player's saves live. The slot files go to the game folder's "save" (matched ignoring
// case, so a folder copied from Windows as "SAVE" is found) when it exists or the game folder is
// writable, with save0.dat and kaiso.dat beside that folder as the original keeps them; otherwise
// to <data folder>/<GAME_ID>/save with the two files in <data folder>/<GAME_ID>. A folder given
// on the command line holds all of them.
#include <filesystem>
#include <string_view>

namespace quill {

struct SaveFolders {
  std::filesystem::path slots;   // saveNN.dat
  std::filesystem::path global;  // save0.dat, kaiso.dat
};

SaveFolders ChooseSaveFolders(const std::filesystem::path& game_folder,
                              const std::filesystem::path& data_folder, std::string_view game_id,
                              const std::filesystem::path& chosen, bool game_folder_writable);
bool FolderWritable(const std::filesystem::path& folder);

// "saveNN.dat" in the folder, an existing name matched ignoring case ("SAVE01.DAT").
std::filesystem::path SlotFilePath(const std::filesystem::path& slots_folder, int slot);

}  // namespace quill
