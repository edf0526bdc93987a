/*
 * Implements save-info. It tells a global save from a slot file by size alone, turns the file into
 * ordered JSON and prints it with two-space indentation. Slot files go through ReadSlotBlocks into
 * a SlotImage, are described field by field by SlotJson and are checked with CheckSlotImage. A
 * global save is summarised by GlobalJson from fixed byte ranges. Shift-JIS text is converted to
 * UTF-8 lossily throughout, so a damaged name still prints.
 */
#include "tools/qlmtool/save_commands.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>

#include "common/file_util.h"
#include "common/sjis.h"
#include "common/text_util.h"
#include "persist/global_save.h"
#include "persist/slot_file.h"

namespace quill::qlmtool {
namespace {

using Json = nlohmann::ordered_json;

// Lists the numbers of the set bits, where bit i is bit i % 8 of byte i / 8, lowest bit first: a
// first byte of 0x05 gives [0, 2].
template <size_t N>
Json SetBits(const std::array<uint8_t, N>& bytes) {
  Json list = Json::array();
  for (size_t i = 0; i < N * 8; ++i) {
    if (bytes[i / 8] & (1u << (i % 8))) list.push_back(i);
  }
  return list;
}

// Nonzero cells only, as "index": value.
template <size_t N>
Json NonZero(const std::array<int32_t, N>& cells) {
  // Keys are decimal strings because JSON object keys must be strings; a bank of all zeros gives
  // {}.
  Json object = Json::object();
  for (size_t i = 0; i < N; ++i) {
    if (cells[i] != 0) object[std::to_string(i)] = cells[i];
  }
  return object;
}

// Total number of set bits in the bytes, used where only a count is shown.
int CountBits(std::span<const uint8_t> bytes) {
  int n = 0;
  for (uint8_t b : bytes) n += std::popcount(b);
  return n;
}

std::string Text(std::string_view sjis) { return SjisToUtf8Lossy(sjis); }

Json SlotJson(const SlotImage& m) {
  std::string_view header(reinterpret_cast<const char*>(m.header.data()), kHeaderBytes);
  using namespace names_offset;
  const auto& rs = m.run_state;
  Json calls = Json::array();
  // The stored depth is held to 0..9 before use, so a negative depth lists no calls and a depth
  // above nine lists nine.
  const int depth = std::clamp(rs[run_slot::kCallDepth], 0, 9);
  for (int k = 0; k < depth; ++k) {
    calls.push_back({{"name", Text(m.NameField(kCallNames + k * kFieldBytes, kFieldBytes))},
                     {"offset", rs[run_slot::kCallOffsets + k]}});
  }
  // Each run-state slot is printed under a fixed name, in this order, since ordered_json keeps
  // insertion order.
  static const std::pair<const char*, int> kRunSlots[] = {
      {"window_open", run_slot::kWindowOpen},       {"wait_ticks", run_slot::kWaitTicks},
      {"char_delay", run_slot::kCharDelay},         {"wait_kind", run_slot::kWaitKind},
      {"screen_mode", run_slot::kScreenMode},       {"picture_variant", run_slot::kPictureVariant},
      {"text_column", run_slot::kTextColumn},       {"text_row", run_slot::kTextRow},
      {"wide_advance", run_slot::kWideAdvance},     {"colour_number", run_slot::kColourNumber},
      {"log_count", run_slot::kLogCount},           {"log_position", run_slot::kLogPosition},
      {"script_enabled", run_slot::kScriptEnabled}, {"fetch_line", run_slot::kFetchLine},
      {"line_start", run_slot::kLineStart},         {"resume_offset", run_slot::kResumeOffset},
      {"script_size", run_slot::kScriptSize},       {"line_position", run_slot::kLinePosition},
      {"layout", run_slot::kLayout},                {"page_counter", run_slot::kPageCounter},
      {"page_empty", run_slot::kPageEmpty},
  };
  Json run_state = Json::object();
  for (const auto& [name, slot] : kRunSlots) run_state[name] = rs[slot];
  Json name_slots = Json::array();
  for (int n = 0; n < 10; ++n) {
    // There are ten name slots of 64 bytes each, and each is cut at its first NUL. A slot with no
    // NUL keeps all 64 bytes, because find returns npos and min picks 64.
    std::string_view slot(reinterpret_cast<const char*>(m.name_slots.data()) + n * 64, 64);
    name_slots.push_back(Text(slot.substr(0, std::min<size_t>(slot.find('\0'), 64))));
  }
  return {
      {"kind", "slot"},
      {"header",
       {{"date", Text(UntilNul(header.substr(0, 19)))},
        {"title", Text(UntilNul(header.substr(kHeaderTitleStart, 73)))},
        {"comment", Text(SlotHeaderComment(m.header))}}},
      {"scripts",
       {{"current", Text(m.NameField(kCurrentScript, kFieldBytes))},
        {"loaded", Text(m.NameField(kLoadedScript, kFieldBytes))}}},
      {"call_stack", calls},
      {"run_state", run_state},
      {"names",
       {{"background", Text(m.NameField(kBackground, kFieldBytes))},
        {"sprites", Text(m.NameField(kSpriteLine, kSpriteLineBytes))},
        {"overlay", Text(m.NameField(kOverlay, kFieldBytes))},
        {"record_start", Text(m.NameField(kRecordStart, kFieldBytes))},
        {"loop_effect", Text(m.NameField(kLoopEffect, kFieldBytes))},
        {"last_voice", Text(m.NameField(kLastVoice, kFieldBytes))},
        {"speaker", Text(m.NameField(kSpeaker, kSpeakerBytes))}}},
      {"name_slots", name_slots},
      {"banks",
       {{"F", SetBits(m.f_bank)},
        {"V", NonZero(m.v)},
        {"S", NonZero(m.s)},
        {"T", SetBits(m.t_bank)},
        {"read_marks", CountBits(m.read_marks)}}},
  };
}

// Reads fixed byte ranges of a file already known to be kGlobalSaveBytes long.
Json GlobalJson(std::span<const uint8_t> b) {
  // The stored checksum is the little-endian 32-bit value at byte 10880. The top byte is widened
  // to uint32_t before the shift, so a value of 0x80 or more is not shifted into int's sign bit.
  const uint32_t stored = b[10880] | b[10881] << 8 | b[10882] << 16 |
                          static_cast<uint32_t>(b[10883]) << 24;
  // The checksum is recomputed over the first kGlobalBlocksBytes only, and crc_ok compares it with
  // the stored one.
  const uint32_t computed = SaveChecksum(b.first(kGlobalBlocksBytes));
  GlobalSaveBlocks blocks;
  // Only cg_block is copied in, from the 256 bytes at offset 128, before SpriteShowCount is asked
  // for.
  std::copy_n(b.begin() + 128, 256, blocks.cg_block.begin());
  return {{"kind", "global"},
          {"crc_ok", stored == computed},
          {"stored_crc", stored},
          {"computed_crc", computed},
          {"set_bits",
           {{"E", CountBits(b.subspan(0, 128))},
            {"cg_flags", CountBits(b.subspan(128, 250))},
            {"scene_flags", CountBits(b.subspan(384, 250))},
            {"read_marks", CountBits(b.subspan(640, 10240))}}},
          {"sprite_show_count", blocks.SpriteShowCount()}};
}

}  // namespace

int SaveInfo(const std::vector<std::string>& args) {
  std::optional<std::vector<uint8_t>> bytes = ReadFile(args[0]);
  if (!bytes) {
    std::fprintf(stderr, "qlmtool: %s: cannot be read\n", args[0].c_str());
    return 1;
  }
  Json info;
  int status = 0;
  // A file exactly kGlobalSaveBytes long is always read as a global save; for any other size,
  // ReadSlotBlocks accepts or refuses it.
  if (bytes->size() == kGlobalSaveBytes) {
    info = GlobalJson(*bytes);
    // A checksum mismatch still prints the JSON but makes the exit status 1.
    if (!info["crc_ok"].get<bool>()) status = 1;
  } else {
    auto image = std::make_unique<SlotImage>();
    if (!ReadSlotBlocks(*bytes, image.get())) {
      std::fprintf(stderr,
                   "qlmtool: %s: %zu bytes: neither a slot file (%zu) nor a global save (%zu)\n",
                   args[0].c_str(), bytes->size(), kSlotFileBytes, kGlobalSaveBytes);
      return 1;
    }
    info = SlotJson(*image);
    std::string why;
    // The JSON is printed even for a slot the engine would refuse; a non-empty reason is added as
    // "error" and sets the status to 1.
    info["valid"] = CheckSlotImage(*image, &why);
    if (!why.empty()) {
      info["error"] = why;
      status = 1;
    }
  }
  std::printf("%s\n", info.dump(2).c_str());
  return status;
}

}  // namespace quill::qlmtool
