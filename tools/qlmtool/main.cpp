// qlmtool: list, extract and pack the engine's archives.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/file_util.h"
#include "common/text_util.h"
#include "engine/archive_index.h"
#include "engine/script_mask.h"
#include "tools/qlmtool/movie_commands.h"
#include "tools/qlmtool/picture_commands.h"
#include "tools/qlmtool/save_commands.h"
#include "tools/qlmtool/sound_commands.h"
#include "tools/script_pack.h"

namespace fs = std::filesystem;
using namespace quill;

namespace {

// One entry of the command table that main searches by name. run receives the arguments after the
// command name, and its return value becomes the process exit status.
struct Command {
  const char* name;
  const char* usage;
  const char* help;
  size_t min_args, max_args;  // counted with options; the command checks them further
  int (*run)(const std::vector<std::string>& args);
};

// Used as max_args where a command takes any number of files, so main's upper count check never
// fails for it.
constexpr size_t kAnyCount = SIZE_MAX;

// Prints the message on stderr after the tool name and returns 1, the exit status for a failed
// command, so callers can write return Fail(...).
int Fail(const std::string& message) {
  std::fprintf(stderr, "qlmtool: %s\n", message.c_str());
  return 1;
}

// Reads an archive's index and detects its layout. Entries the reader skipped are reported as
// warnings on stderr even when the index loads; *error is set only when there is no index at all.
ArchiveReadResult OpenArchive(const std::string& path, std::string* error) {
  ArchiveReadResult r = ReadArchiveIndexDetect(path);
  if (!r.index) *error = path + ": " + r.error;
  for (const std::string& s : r.skipped) std::fprintf(stderr, "qlmtool: %s: %s\n", path.c_str(), s.c_str());
  return r;
}

// Prints the index alone; no member data is read, so offsets and sizes are shown as stored.
int List(const std::vector<std::string>& args) {
  std::string error;
  ArchiveReadResult r = OpenArchive(args[0], &error);
  if (!r.index) return Fail(error);
  for (size_t i = 0; i < r.index->count(); ++i) {
    std::printf("%s\t%u\t%u\n", r.index->names[i].c_str(), r.index->offsets[i], r.index->sizes[i]);
  }
  return 0;
}

// Extracts members in index order and stops at the first member that cannot be read or written,
// leaving the files already written in place.
int Extract(const std::vector<std::string>& args) {
  std::string error;
  ArchiveReadResult r = OpenArchive(args[0], &error);
  if (!r.index) return Fail(error);
  fs::path dir = args[1];
  std::error_code ec;
  // create_directories also succeeds when DIR already exists, so an existing folder can be the
  // target.
  fs::create_directories(dir, ec);
  if (ec) return Fail(dir.string() + ": " + ec.message());
  // Only the fixed-width layout is treated as a script archive, whose members are unmasked and
  // turned into text; any other layout is copied byte for byte.
  bool scripts = r.layout == ArchiveLayout::FixedWidth;
  for (size_t i = 0; i < r.index->count(); ++i) {
    const std::string& name = r.index->names[i];
    auto data = ReadArchiveMember(args[0], *r.index, i);
    if (!data) return Fail(args[0] + ": cannot read member " + name);
    fs::path out = dir / (scripts ? name + ".txt" : name);
    bool ok;
    if (scripts) {
      // MaskScript works on the member's bytes in place, so the text conversion below sees the
      // unmasked data.
      MaskScript(*data);
      std::vector<std::string> problems;
      std::string text = StoredToScriptText(*data, &problems);
      // Conversion problems are only warnings: the text is still written and extraction goes on.
      for (const std::string& p : problems) std::fprintf(stderr, "qlmtool: %s: %s\n", name.c_str(), p.c_str());
      ok = WriteFileAtomic(out, text.data(), text.size(), &error);
    } else {
      ok = WriteFileAtomic(out, *data, &error);
    }
    if (!ok) return Fail(error);
  }
  return 0;
}

// args[0] is the archive to write and args[1] the folder. A reading failure ends the command
// before WriteScriptArchive, the only writer, is called.
int PackScripts(const std::vector<std::string>& args) {
  std::string error;
  auto members = ReadScriptFolder(args[1], &error);
  if (!members) return Fail(error);
  if (!WriteScriptArchive(args[0], *members, &error)) return Fail(error);
  return 0;
}

// --name-width can stand anywhere among the arguments. It and its value are removed, and the rest
// keep their order: the first is the output archive and the others are the member files, in the
// order they become members.
int Pack(const std::vector<std::string>& args_in) {
  std::vector<std::string> args;
  uint32_t width = 0;
  for (size_t i = 0; i < args_in.size(); ++i) {
    if (args_in[i] == "--name-width") {
      if (i + 1 >= args_in.size()) return Fail("--name-width needs a number");
      size_t used = 0;
      // The whole value must parse: "24" gives 24, but "24k" stops after two characters and is
      // rejected, as are values below 2 or above 1024.
      int32_t w = ParseInt(args_in[i + 1], &used);
      if (used != args_in[i + 1].size() || w < 2 || w > 1024)
        return Fail("--name-width takes a number from 2 to 1024");
      width = static_cast<uint32_t>(w);
      ++i;
    } else {
      args.push_back(args_in[i]);
    }
  }
  if (args.empty()) return Fail("pack: give the archive to write (see --help)");
  std::vector<ArchiveMember> members;
  std::string error;
  // Length of the longest member name, used for the default index width. A 16-character name gives
  // (16 + 4) / 4 * 4 = 20, while names of 15 characters or fewer keep the floor of 16.
  size_t longest = 0;
  for (size_t i = 1; i < args.size(); ++i) {
    std::optional<std::vector<uint8_t>> data;
    // The handling is chosen per file: PNG and WAV sources are encoded into the engine's formats,
    // and anything else is read unchanged. The first failure ends the command with nothing
    // written.
    if (qlmtool::IsPictureSource(args[i])) {
      data.emplace();
      if (!qlmtool::EncodePictureFile(args[i], &*data, &error)) return Fail(error);
    } else if (qlmtool::IsSoundSource(args[i])) {
      data.emplace();
      if (!qlmtool::EncodeSoundFile(args[i], &*data, &error)) return Fail(error);
    } else {
      data = ReadFile(args[i]);
      if (!data) return Fail(args[i] + ": cannot read the file");
    }
    // The member name is the file name without its last extension, in upper case, so "bg01.png"
    // becomes "BG01".
    std::string name = ToUpperAscii(fs::path(args[i]).stem().string());
    longest = std::max(longest, name.size());
    members.push_back({std::move(name), std::move(*data)});
  }
  // Without --name-width, the smallest multiple of 4 that holds the longest name and its NUL.
  if (width == 0) width = static_cast<uint32_t>(std::max<size_t>(16, (longest + 4) / 4 * 4));
  // With only the output archive given, members is empty, and BuildArchive decides what that
  // yields.
  auto bytes = BuildArchive(ArchiveLayout::DeclaredWidth, members, width, &error);
  if (!bytes) return Fail(args[0] + ": " + error);
  // The archive is written only after every member has been encoded and BuildArchive has
  // succeeded.
  if (!WriteFileAtomic(args[0], *bytes, &error)) return Fail(error);
  return 0;
}

// main searches this table in order by name. usage and help are what --help prints, and min_args
// and max_args bound the argument count before run is called.
const Command kCommands[] = {
    {"list", "list ARCHIVE", "One line per member: name, offset and size (tab-separated).", 1, 1,
     List},
    {"extract", "extract ARCHIVE DIR",
     "Writes every member into DIR. Script archive members are unmasked and written as NAME.txt "
     "in UTF-8, one text line per stored line.",
     2, 2, Extract},
    {"pack-scripts", "pack-scripts OUT.qlm DIR",
     "Packs every NAME.txt (UTF-8) of DIR as the script NAME: Shift-JIS lines ending in NUL, "
     "masked, in a fixed-width index.",
     2, 2, PackScripts},
    {"pack", "pack OUT.qlm FILE... [--name-width W]",
     "Packs files into a resource archive (declared-width index); members are named by their "
     "file names without extension, in upper case. A .png file is stored as a packed picture "
     "(the smallest of the stage combinations), a .wav file (16-bit PCM) as a block-coded "
     "WADY sound; other files (.ogg voices, stream-coded WADY files) are stored as they are.",
     1, kAnyCount, Pack},
    {"encode-picture", "encode-picture IN.png OUT [--rle] [--delta] [--dense]",
     "Writes the PNG picture as a packed picture member. --rle adds the run-length stage, "
     "--delta the delta stage; --dense takes every match, for a smaller file that decodes more "
     "slowly.",
     2, 5, qlmtool::EncodePicture},
    {"decode-picture", "decode-picture (ARCHIVE NAME | MEMBERFILE) OUT.png",
     "Writes what the engine would show for a picture as PNG: member NAME of a picture or JPEG "
     "archive, or a member file (a JPEG file or a packed picture). A damaged picture is written "
     "as far as it decodes and the command fails.",
     2, 3, qlmtool::DecodePicture},
    {"encode-wady", "encode-wady IN.wav OUT --block|--stream [--loop-start FRAME]",
     "Writes a 16-bit PCM WAV file as a WADY sound. --block: the coding of effects; --stream: "
     "the coding of music, one byte a sample with a scale chosen for the file, going on at "
     "FRAME (default 0) after its end.",
     3, 5, qlmtool::EncodeWady},
    {"decode-wady", "decode-wady IN OUT.wav [--block|--stream]",
     "Decodes a WADY sound once through its data, as the engine does, into a WAV file. The "
     "coding is told from the header unless given.",
     2, 3, qlmtool::DecodeWady},
    {"encode-movie", "encode-movie OUT FRAME.png... --frame-ms T [--audio IN.wav] [--patches]",
     "Writes the PNG frames (all of one size) as a movie container, T milliseconds a frame, each "
     "frame a JPEG file. --patches stores a frame that differs from the one before only inside "
     "a rectangle as a patch of it, and an identical one as a repeat. --audio adds a 16-bit PCM "
     "WAV file as the movie's stream-coded sound. pack stores the result as it is.",
     3, kAnyCount, qlmtool::EncodeMovieCommand},
    {"movie-info", "movie-info FILE",
     "Prints a movie container's header and its frame table: number, type, patch place, data "
     "offset and size.",
     1, 1, qlmtool::MovieInfo},
    {"save-info", "save-info FILE",
     "Prints what a slot file (saveNN.dat) or the global save (save0.dat) holds, as JSON: a slot "
     "file's header, scripts, call stack, run state, names and banks, and whether the engine "
     "would load it; the global save's checksum and how many bits each block has set. Fails for "
     "a slot file the engine refuses and a global save whose checksum does not hold.",
     1, 1, qlmtool::SaveInfo},
};

// Lists the usage line of every command. main sends it to stdout when help is asked for and to
// stderr on a usage error.
void PrintUsage(FILE* to) {
  std::fprintf(to, "usage: qlmtool COMMAND ARGS...\n\ncommands:\n");
  for (const Command& c : kCommands) std::fprintf(to, "  qlmtool %s\n", c.usage);
  std::fprintf(to, "\n'qlmtool COMMAND --help' describes one command.\n");
}

}  // namespace

// Exit status: 0 on success or help; 2 for a missing or unknown command or a wrong argument count;
// otherwise whatever the command returns (Fail gives 1).
int main(int argc, char** argv) {
  if (argc < 2) {
    PrintUsage(stderr);
    return 2;
  }
  std::string name = argv[1];
  if (name == "--help" || name == "-h" || name == "help") {
    PrintUsage(stdout);
    return 0;
  }
  // The command's arguments exclude the program and command names, so args[0] is the command's
  // first argument.
  std::vector<std::string> args(argv + 2, argv + argc);
  for (const Command& c : kCommands) {
    if (name != c.name) continue;
    // --help or -h anywhere among the arguments prints that command's help and takes precedence
    // over the count check, so "qlmtool pack --help" works with no archive given.
    for (const std::string& a : args) {
      if (a == "--help" || a == "-h") {
        std::printf("usage: qlmtool %s\n\n%s\n", c.usage, c.help);
        return 0;
      }
    }
    // Counts include options, so this rejects only counts that no valid call can have; each
    // command checks its own options.
    if (args.size() < c.min_args || args.size() > c.max_args) {
      std::fprintf(stderr, "usage: qlmtool %s\n", c.usage);
      return 2;
    }
    return c.run(args);
  }
  // Reached only when no table entry matches the name.
  std::fprintf(stderr, "qlmtool: unknown command '%s'\n", name.c_str());
  PrintUsage(stderr);
  return 2;
}
