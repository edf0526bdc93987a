// Writes the seed corpora of the fuzz targets into a folder (fuzz/corpus by default), one
// subfolder per target, with the project's own encoders:
//   build-fuzz/fuzz/fuzz_make_corpus fuzz/corpus
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "common/bmp_file.h"
#include "common/file_util.h"
#include "engine/archive_index.h"
#include "fuzz/support/fuzz_support.h"
#include "persist/global_save.h"
#include "persist/settings_store.h"
#include "persist/slot_file.h"
#include "tools/jpeg_encoder.h"
#include "tools/movie_encoder.h"
#include "tools/picture_encoder.h"

using namespace quill;
namespace fs = std::filesystem;

namespace {

// main sets this before any seed is written, and every seed lands at out_root / target / name.
fs::path out_root;

void Seed(const std::string& target, const std::string& name, std::span<const uint8_t> bytes) {
  fuzz::WriteBytes(out_root / target / name, bytes);
}
void SeedText(const std::string& target, const std::string& name, std::string_view text) {
  // Text seeds are written byte for byte, unlike SeedScript, which stores the fuzz::StoredScript
  // form of the text.
  Seed(target, name, fuzz::Bytes(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}
void SeedScript(const std::string& target, const std::string& name, std::string_view utf8) {
  Seed(target, name, fuzz::StoredScript(utf8));
}

// For gray, only byte 1 of each 3-byte pixel is kept, taken from indices 1, 4, 7 and so on; an 8 ×
// 8 picture gives 64 samples, encoded as a single gray channel.
std::vector<uint8_t> Jpeg(const Picture& p, bool gray) {
  if (!gray) return EncodeJpeg(p, {.quality = 75});
  std::vector<uint8_t> green;
  for (size_t i = 1; i < p.bytes().size(); i += 3) green.push_back(p.bytes()[i]);
  return EncodeJpeg(p.width(), p.height(), JpegSamples::Gray, green, {.quality = 75});
}

// The same configuration text seeds both the archived "_config" member and the game_config target.
constexpr const char* kConfig =
    "; a small configuration\nTITLE:ゲーム\nMAKER:Quill\nMAKER_REG:Quill\nGAME_ID:SEED\n"
    "DEFAULT_NAME:春野\nTXW_OFS_X:0\nTXW_OFS_Y:420\nTXW_SIZE_X:800\nTXW_SIZE_Y:180\n"
    "FONT_NAME:ＭＳ ゴシック\nFONT_SIZE:24\nMOJI_MAX_X:54\nMOJI_MAX_Y:4\n"
    "TACHI_DEFAULT:400,250,550,200,400,600,100,300,500,700\nCFG_GRA:CFG01,CFG02\n"
    "CFG_WM_WIN:10,20,110,40\nCFG_VOL1:100,200\nNAME:1,葵,8CG\nNAME:2,蓮,GB6\n";

void Archives() {
  // The same two scripts are packed for both the archive_index and the script_archive targets.
  std::vector<std::pair<std::string, std::vector<uint8_t>>> scripts = {
      {"main", fuzz::StoredScript(":start\n*chain day1\n")},
      {"day1", fuzz::StoredScript("テキスト\n\\\n")}};
  Seed("archive_index", "scripts.qlm", fuzz::ScriptArchive(scripts));
  Seed("archive_index", "pictures.qlm",
       fuzz::PictureArchive(
           {{"BG01", fuzz::GradientPicture(4, 3, 1)}, {"CH01", fuzz::GradientPicture(2, 2, 2)}}));
  std::string error;
  // An archive built with no members gives the index target its smallest well-formed input.
  Seed("archive_index", "empty.qlm", *BuildArchive(ArchiveLayout::DeclaredWidth, {}, 16, &error));

  Seed("script_archive", "two.qlm", fuzz::ScriptArchive(scripts));
  Seed("script_archive", "config.qlm",
       fuzz::ScriptArchive({{"_config", fuzz::StoredScript(kConfig)}, {"EMPTY", {}}}));
}

// Script seeds go through StoredScript; the expression, picture-argument and scenario seeds are
// plain text.
void Scripts() {
  SeedScript(
      "script_lines", "text.txt",
      ":start\n*win_open\n>葵\n「おはよう、＄１。<そら>空が青い」\n\\\n二行目[wait 3]です。\n=\n"
      "続き\n~\n*end\n");
  SeedScript("script_lines", "vars.txt",
             "!V001=3;F002=1\n:loop\n!V001=V001-1\n*if (V001>0) loop\n*cjmp 2,a,b\n:a\n:b\n"
             "*string 2 クイル\n>＄２\n名前\n\\\n");
  SeedScript("script_lines", "pictures.txt",
             "*bg BG01,3\n*spr CH01,1\n*gra CH01,2 L\n*grb CH02 R\n*spr #PAIR,1\n*clrb 1L\n"
             "*bg S8CG,5\n*wipeset BG01\n*effect SHAKE\n*ovr BG01\n*fix\n*wait 5\n*delay 2\n+\n");
  SeedScript(
      "script_lines", "calls.txt",
      ":start\n{:skip\nhidden\n}\n*call main sub\n*end\n:sub\n*mark 3\nsub text\n\\\n*end\n");

  SeedText("expressions", "sum.txt", "V001+3*2-R10/V002");
  SeedText("expressions", "condition.txt", "(V001>=3&F002=1|S028<>0,T0100)");
  SeedText("expressions", "assign.txt", "V001=V002+1;F003=1;PV001=R100;S028=2;G1=V001%7");

  SeedScript("game_config", "config.txt", kConfig);
  SeedScript("sprite_sets", "sets.txt",
             "; parts\n:PAIR\nSP01\nSP02,10,-4\n:SOLO\nsp02,3,3\n:END\n");
  SeedScript("effect_script", "effects.txt",
             ":FLASH\nF,20,FGGG,30,F000A,40\n:NEG\nN,30,30,30\n:SHAKE\nS,20,4,0,-4,0,0,4\n");
  SeedScript("scene_list", "scenes.txt",
             ":SETTING\n本編,番外\nextra\n:本編\n*一日目\n出会い,day1\n放課後,day2\n*\n夜,day3\n"
             ":番外\n*おまけ\n海,ex1\n:EXTRA\nlast,ex2\n:END\n");
  SeedScript("scene_list", "head_only.txt", "a,b,c\nd\n:SETTING\ne,f\n");

  SeedText("picture_arguments", "side.txt", "BG01,3 L");
  SeedText("picture_arguments", "colour.txt", "S8cG,12]rest");
  SeedText("picture_arguments", "clear.txt", "2R");

  SeedScript("view_script", "views.txt",
             ":VIEW_0\n{\nM1:10,10,90,40\nM2:100,10,190,40,0,1\n}\n"
             ":VIEW_1\n{\nTYPE:0\nPLATE:lock\nPLATE2:half\nSET:2\nTHM_SIZE:120,90\n"
             "NEXT:700,550,780,590\nPREV:20,550,100,590\nEXIT:360,560,440,590\nPER_NUM:digits\n"
             "PER_POS:600,20\nP0:10,500,60,530,0,0,1\n1:100,100\n2:300,100\n}\n"
             "{\nGRA:page0,page0b\n1:cg01,cg01b\n2:cg02\n}\n{\nGRA:page1,page1b\n1:cg03\n}\n"
             ":VIEW_2\n{\nTYPE:1\nSET:1\nCAPTION:100,400,700,440\n1:100,100\n}\n"
             "{\nGRA:page0,page0b\n1:12,k_day1:scene,朝の場面\n}\n");
  SeedScript("tree_script", "trees.txt",
             "はじまり,0,\n一日目,10,\n 朝,11,day1\n 夜,12,day1:night\n  奥,13,deep\n"
             "二日目,20,day2\nEND\n二つ目,0,\n end\n葉,x,leaf\nallend\n残り,1,\n");

  // One event per line, each led by a number, in the form --scenario reads in the headless player.
  SeedText("scenario", "run.txt",
           "0 size 800 600 # screen\n500 click 400 300\n600 move 120 80\n700 down 1 2\n"
           "710 up 1 2\n800 wheel up\n900 key F5\n910 keydown CTRL\n920 keyup CTRL\n950 char z\n"
           "1000 shot out/page1.png\n1000 state out/state.json\n1200 dialog save 3\n5000 quit\n");
}

void Pictures() {
  // A single 9 × 7 gradient is encoded with each stage combination, so the four seeds differ only
  // by their stages.
  Picture p = fuzz::GradientPicture(9, 7, 5);
  for (int k = 0; k < 4; ++k) {
    // k from 0 to 3 gives every combination of the run-length and delta stages: 1 is run-length
    // only, 2 is delta only, 3 is both; the third option keeps the struct's default.
    PackedPictureOptions o;
    o.rle = k & 1;
    o.delta = k & 2;
    Seed("packed_picture", "stages" + std::to_string(k) + ".pic", *EncodePackedPicture(p, o));
  }
  // Unlike the loop above, this seed turns on all three options.
  Seed("packed_picture", "flat.pic", *EncodePackedPicture(Picture(16, 2), {true, true, true}));
  Seed("jpeg_picture", "colour.jpg", Jpeg(fuzz::GradientPicture(17, 9, 3), false));
  Seed("jpeg_picture", "gray.jpg", Jpeg(fuzz::GradientPicture(8, 8, 1), true));
  Seed("bmp_file", "gradient.bmp", EncodeBmp(fuzz::GradientPicture(7, 5, 3)));
  Seed("bmp_file", "wide.bmp", EncodeBmp(fuzz::GradientPicture(33, 2, 1)));
}

void Movies() {
  Picture a = fuzz::GradientPicture(12, 8, 1);
  // b is a copy of a with one rectangle filled, so the frames a, b, b, a differ only in that area.
  Picture b = a;
  b.FillRect({2, 3, 4, 2}, 0, 200, 0);
  std::string error;
  MovieEncodeOptions options;
  options.frame_ms = 33;
  options.patches = true;
  options.quality = 75;
  const std::vector<uint8_t> audio = {'W', 'A', 'D', 'Y', 0, 0, 0, 0};
  Seed("movie_container", "patches.mov", *EncodeMovie({a, b, b, a}, options, audio, &error));
  // The second movie has one whole frame, no patches and empty audio; the other options carry over
  // from the first.
  options.patches = false;
  Seed("movie_container", "whole.mov", *EncodeMovie({fuzz::GradientPicture(5, 3, 2)}, options, {}, &error));
}

void SettingsFiles() {
  // The values are written through SettingsStore to a scratch file, and that file's bytes become
  // the seed, so it is in the store's own on-disk format; the callback ignores every message.
  fs::path file = fuzz::ScratchFolder() / "seed.ini";
  SettingsStore store(file, [](const std::string&) {});
  store.WriteInt("Vol1", -1500);
  store.WriteInt("SMode", 1);
  store.WriteString("PlayerName", "\x8f\x74\x96\xec");  // 春野
  store.WriteString("CDDir", "D:\\game\\\tx");
  Seed("settings_file", "values.ini", *ReadFile(file));
}

// The slot file target reads the run-state record and then the names record.
void SlotFiles() {
  // The seed is two slices of a full encoded file: 256 bytes from the run-state record, then 1,024
  // from the names record, 1,280 bytes in all. These are the lengths the slot_file target copies
  // back over those records.
  SlotImage image;
  image.run_state[run_slot::kCallDepth] = 1;
  image.run_state[run_slot::kCallOffsets] = 40;
  image.run_state[run_slot::kScriptSize] = 300;
  image.run_state[run_slot::kResumeOffset] = 120;
  image.run_state[run_slot::kLogCount] = 2;
  image.run_state[run_slot::kLogPosition] = 150;
  image.SetNameField(names_offset::kCallNames, names_offset::kFieldBytes, "day1");
  image.SetNameField(names_offset::kLoadedScript, names_offset::kFieldBytes, "sub");
  image.SetNameField(names_offset::kSpriteLine, names_offset::kSpriteLineBytes, "B01,B02,1");
  std::vector<uint8_t> file = EncodeSlotFile(image);
  std::vector<uint8_t> seed(file.begin() + slot_offset::kRunState,
                            file.begin() + slot_offset::kRunState + 256);
  seed.insert(seed.end(), file.begin() + slot_offset::kNames,
              file.begin() + slot_offset::kNames + 1024);
  Seed("slot_file", "called.bin", seed);
  // Keeping only the first 256 bytes fills the run-state record alone; the target then leaves the
  // names record of its base file untouched.
  seed.resize(256);
  Seed("slot_file", "run_state_only.bin", seed);

  GlobalSaveBlocks blocks;
  // The first global save uses default blocks; the second sets a few bits in several blocks.
  Seed("global_save", "empty.dat", EncodeGlobalSave(blocks));
  blocks.e_bank[124] = 0x80;
  blocks.cg_block[3] = 0x11;
  blocks.SetSpriteShowCount(42);
  blocks.read_marks[0] = 0x0F;
  Seed("global_save", "unlocked.dat", EncodeGlobalSave(blocks));
}

}  // namespace

int main(int argc, char** argv) {
  // The output folder is the optional first argument; nothing else on the command line is read.
  out_root = argc > 1 ? argv[1] : "fuzz/corpus";
  Archives();
  Scripts();
  Pictures();
  SettingsFiles();
  Movies();
  SlotFiles();
  std::printf("seeds written to %s\n", out_root.c_str());
  return 0;
}
