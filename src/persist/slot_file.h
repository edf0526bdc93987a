#pragma once
// A slot file ("save/saveNN.dat"): a fixed concatenation of engine state blocks, 220,738 bytes,
// little-endian, no magic number and no checksum. SlotImage holds the blocks as the file lays
// them out; encoding and decoding know nothing of the engine, so tools and tests use them too.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quill {

constexpr size_t kSlotFileBytes = 220738;
constexpr int kQuickSaveSlot = 99;
constexpr int kLastDialogSaveSlot = 98;
constexpr int kRememberedSlotLimit = 60;  // LastSaveSlot follows saves to slots up to this one

// Block offsets in the file.
namespace slot_offset {
constexpr size_t kHeader = 0;
constexpr size_t kFBank = 128;
constexpr size_t kReserved = 256;
constexpr size_t kVBank = 1280;
constexpr size_t kSBank = 5280;
constexpr size_t kReadMarks = 6080;
constexpr size_t kTBank = 16320;
constexpr size_t kRunState = 17570;
constexpr size_t kTextLog = 17826;
constexpr size_t kLineBuffer = 31826;
constexpr size_t kNames = 33874;
constexpr size_t kNameSlots = 34898;
constexpr size_t kPageGrid = 35538;
constexpr size_t kColourGrid = 37538;
constexpr size_t kPageTexts = 39538;
constexpr size_t kPageS023 = 139538;
constexpr size_t kPageCentres = 139738;  // S080–S089 of each page
constexpr size_t kPageTops = 141738;     // S090–S099 of each page
constexpr size_t kPageScenes = 143738;
constexpr size_t kPageVoices = 150138;
constexpr size_t kPageLayouts = 162938;
constexpr size_t kThumbnail = 163138;
}  // namespace slot_offset

// The header: date and title text, its two NULs, and the player comment.
constexpr size_t kHeaderBytes = 128;
constexpr size_t kHeaderTitleStart = 21;
constexpr size_t kHeaderTitleEnd = 94;  // bytes 94 and 95 stay NUL
constexpr size_t kCommentOffset = 96;
constexpr size_t kCommentFieldBytes = 32;
constexpr size_t kCommentMaxBytes = 30;

// The run-state record: 64 int32 slots.
namespace run_slot {
constexpr int kCallDepth = 0;
constexpr int kCallOffsets = 1;  // 1–9
constexpr int kWindowOpen = 10;
constexpr int kWaitTicks = 11;
constexpr int kCharDelay = 12;
constexpr int kWaitKind = 13;
constexpr int kScreenMode = 14;
constexpr int kPictureVariant = 15;
constexpr int kReservedFlag = 16;
constexpr int kTextColumn = 17;
constexpr int kTextRow = 18;
constexpr int kWideAdvance = 19;
constexpr int kColourNumber = 20;
constexpr int kLogCount = 21;
constexpr int kLogPosition = 22;
constexpr int kScriptEnabled = 23;
constexpr int kFetchLine = 24;
constexpr int kLineStart = 25;
constexpr int kResumeOffset = 26;
constexpr int kScriptSize = 27;
constexpr int kLinePosition = 28;
constexpr int kLayout = 29;
constexpr int kPageCounter = 30;
constexpr int kPageEmpty = 32;
constexpr int kCount = 64;
}  // namespace run_slot

// The names record: 1024 bytes of NUL-padded fields.
namespace names_offset {
constexpr size_t kCallNames = 0;  // 9 × 30
constexpr size_t kCurrentScript = 270;
constexpr size_t kLoadedScript = 300;
constexpr size_t kBackground = 330;
constexpr size_t kSpriteLine = 360;  // 60 bytes; a load restores the first 30
constexpr size_t kOverlay = 420;
constexpr size_t kRecordStart = 450;
constexpr size_t kLoopEffect = 480;
constexpr size_t kLastVoice = 510;
constexpr size_t kSpeaker = 540;  // 20 bytes
constexpr size_t kFieldBytes = 30;
constexpr size_t kSpriteLineBytes = 60;
constexpr size_t kSpeakerBytes = 20;
}  // namespace names_offset

constexpr int kThumbnailWidth = 160;
constexpr int kThumbnailHeight = 120;

struct SlotImage {
  std::array<uint8_t, 128> header{};
  std::array<uint8_t, 128> f_bank{};
  std::array<uint8_t, 1024> reserved{};
  std::array<int32_t, 1000> v{};
  std::array<int32_t, 200> s{};
  std::array<uint8_t, 10240> read_marks{};
  std::array<uint8_t, 1250> t_bank{};
  std::array<int32_t, run_slot::kCount> run_state{};
  std::array<uint8_t, 14000> text_log{};
  std::array<uint8_t, 2048> line_buffer{};
  std::array<uint8_t, 1024> names{};
  std::array<uint8_t, 640> name_slots{};
  std::array<uint8_t, 2000> page_grid{};
  std::array<uint8_t, 2000> colour_grid{};
  std::array<uint8_t, 100000> page_texts{};
  std::array<int32_t, 50> page_s023{};
  std::array<int32_t, 500> page_centres{};
  std::array<int32_t, 500> page_tops{};
  std::array<uint8_t, 6400> page_scenes{};
  std::array<uint8_t, 12800> page_voices{};
  std::array<int32_t, 50> page_layouts{};
  std::array<uint8_t, 57600> thumbnail{};

  // A names-record field up to its NUL (at most `width` bytes).
  std::string_view NameField(size_t offset, size_t width) const;
  void SetNameField(size_t offset, size_t width, std::string_view text);
};

using SlotHeader = std::array<uint8_t, 128>;
// The player comment: the text from byte 96, at most 30 bytes.
std::string_view SlotHeaderComment(const SlotHeader& header);

// The header's first 96 bytes: "%04d/%02d/%02d %02d:%02d:%02d  %s" with the title cut so that
// bytes 94 and 95 stay NUL.
struct SaveTime {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};
void WriteSlotHeader(SlotImage& image, const SaveTime& time, std::string_view title);
// The comment field: the text cut to 30 bytes, its NUL, the rest of the 32 bytes as they were.
void WriteSlotComment(std::array<uint8_t, 128>& header, std::string_view comment);

std::vector<uint8_t> EncodeSlotFile(const SlotImage& image);
// The blocks of a file of the right size, whatever they hold; false for another size.
bool ReadSlotBlocks(std::span<const uint8_t> bytes, SlotImage* image);
// False (and *error says why) when the counts and names cannot be the engine's: call depth
// outside 0–9, counters outside their records, script names without their NUL, offsets past the
// script size it records.
bool CheckSlotImage(const SlotImage& image, std::string* error);
// Both: a file that is refused leaves *image untouched.
bool DecodeSlotFile(std::span<const uint8_t> bytes, SlotImage* image, std::string* error);

}  // namespace quill
