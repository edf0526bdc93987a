/*
 * Lays a save slot out as a fixed sequence of raw blocks and checks a decoded one before it is
 * used. EncodeSlotFile writes the SlotImage members in declaration order, which is also the
 * slot_offset order, and ReadSlotBlocks reads them back in that same order. DecodeSlotFile runs
 * ReadSlotBlocks, then CheckSlotImage, on a scratch image, so a refused file never reaches *out.
 * The name-field helpers read and write NUL-padded text fields in the names block and the header.
 */
#include "persist/slot_file.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include "common/byte_io.h"
#include "common/sjis.h"

namespace quill {
namespace {

constexpr int32_t kScriptLimit = 262144;  // a script buffer
constexpr int kCallEntries = 9;
constexpr int kLogLimit = 200;
constexpr int kLogLineBytes = 70;
constexpr int kLineBytes = 2048;

template <size_t N>
void PutBytes(ByteWriter& w, const std::array<uint8_t, N>& block) {
  w.Bytes(block);
}
template <size_t N>
void PutInts(ByteWriter& w, const std::array<int32_t, N>& block) {
  for (int32_t v : block) w.I32(v);
}
template <size_t N>
void GetBytes(ByteReader& r, std::array<uint8_t, N>& block) {
  std::vector<uint8_t> bytes = r.Bytes(N);
  // Copies at most N bytes. If fewer come back, the rest of the block keeps its old contents.
  std::copy_n(bytes.begin(), std::min(bytes.size(), N), block.begin());
}
template <size_t N>
void GetInts(ByteReader& r, std::array<int32_t, N>& block) {
  for (int32_t& v : block) v = r.I32();
}

bool HasNul(const SlotImage& image, size_t offset, size_t width) {
  const uint8_t* p = image.names.data() + offset;
  return std::find(p, p + width, 0) != p + width;
}

}  // namespace

std::string_view SlotImage::NameField(size_t offset, size_t width) const {
  std::string_view field(reinterpret_cast<const char*>(names.data()) + offset, width);
  // A field with no NUL is returned at its full width.
  return field.substr(0, std::min(field.find('\0'), width));
}

void SlotImage::SetNameField(size_t offset, size_t width, std::string_view text) {
  // The whole field is zeroed and at most width − 1 bytes are copied, so it always ends in a NUL:
  // a 30-byte field keeps at most 29 bytes of text.
  std::string_view cut = SjisPrefix(text, width - 1);
  std::fill_n(names.begin() + offset, width, 0);
  std::memcpy(names.data() + offset, cut.data(), cut.size());
}

std::string_view SlotHeaderComment(const SlotHeader& header) {
  std::string_view field(reinterpret_cast<const char*>(header.data()) + kCommentOffset,
                         kCommentFieldBytes);
  // Cut at the first NUL, or at 30 bytes when bytes 96–125 hold none.
  return field.substr(0, std::min(field.find('\0'), kCommentMaxBytes));
}

void WriteSlotHeader(SlotImage& image, const SaveTime& t, std::string_view title) {
  char stamp[32];
  // A year, five two-digit fields, five separators and two trailing blanks make 4 + 10 + 5 + 2 =
  // 21 characters. The modulo keeps each non-negative field within its width.
  std::snprintf(stamp, sizeof stamp, "%04d/%02d/%02d %02d:%02d:%02d  ", t.year % 10000,
                t.month % 100, t.day % 100, t.hour % 100, t.minute % 100, t.second % 100);
  std::fill_n(image.header.begin(), kCommentOffset, 0);
  // Exactly 21 bytes are copied, leaving out snprintf's NUL, so the title starts at byte 21.
  std::memcpy(image.header.data(), stamp, kHeaderTitleStart);
  // At most 73 bytes of title are copied, so bytes 94 and 95, zeroed above, stay NUL. The comment
  // at 96–127 is not touched.
  std::string_view cut = SjisPrefix(title, kHeaderTitleEnd - kHeaderTitleStart);
  std::memcpy(image.header.data() + kHeaderTitleStart, cut.data(), cut.size());
}

// The original copies whatever follows the NUL in its 32-byte buffer; zeros here.
void WriteSlotComment(std::array<uint8_t, 128>& header, std::string_view comment) {
  std::string_view cut = SjisPrefix(comment, kCommentMaxBytes);
  // The whole 32-byte field is zeroed first, so every byte after the text is NUL.
  std::fill_n(header.begin() + kCommentOffset, kCommentFieldBytes, 0);
  std::memcpy(header.data() + kCommentOffset, cut.data(), cut.size());
}

std::vector<uint8_t> EncodeSlotFile(const SlotImage& m) {
  ByteWriter w;
  // Block order here is the file layout: header 128 bytes, f_bank 128, reserved 1,024. The V bank
  // therefore starts at 1,280 and, at 4 bytes per value, the S bank at 5,280.
  PutBytes(w, m.header);
  PutBytes(w, m.f_bank);
  PutBytes(w, m.reserved);
  PutInts(w, m.v);
  PutInts(w, m.s);
  PutBytes(w, m.read_marks);
  PutBytes(w, m.t_bank);
  PutInts(w, m.run_state);
  PutBytes(w, m.text_log);
  PutBytes(w, m.line_buffer);
  PutBytes(w, m.names);
  PutBytes(w, m.name_slots);
  PutBytes(w, m.page_grid);
  PutBytes(w, m.colour_grid);
  PutBytes(w, m.page_texts);
  PutInts(w, m.page_s023);
  PutInts(w, m.page_centres);
  PutInts(w, m.page_tops);
  PutBytes(w, m.page_scenes);
  PutBytes(w, m.page_voices);
  PutInts(w, m.page_layouts);
  // The thumbnail is 160 × 120 × 3 = 57,600 bytes starting at 163,138, and 163,138 + 57,600 =
  // 220,738, the slot file's size.
  PutBytes(w, m.thumbnail);
  return w.Take();
}

bool ReadSlotBlocks(std::span<const uint8_t> bytes, SlotImage* out) {
  // Only the size is checked; the blocks are copied whatever they hold.
  if (bytes.size() != kSlotFileBytes) return false;
  SlotImage& m = *out;
  ByteReader r(bytes);
  GetBytes(r, m.header);
  GetBytes(r, m.f_bank);
  GetBytes(r, m.reserved);
  GetInts(r, m.v);
  GetInts(r, m.s);
  GetBytes(r, m.read_marks);
  GetBytes(r, m.t_bank);
  GetInts(r, m.run_state);
  GetBytes(r, m.text_log);
  GetBytes(r, m.line_buffer);
  GetBytes(r, m.names);
  GetBytes(r, m.name_slots);
  GetBytes(r, m.page_grid);
  GetBytes(r, m.colour_grid);
  GetBytes(r, m.page_texts);
  GetInts(r, m.page_s023);
  GetInts(r, m.page_centres);
  GetInts(r, m.page_tops);
  GetBytes(r, m.page_scenes);
  GetBytes(r, m.page_voices);
  GetInts(r, m.page_layouts);
  GetBytes(r, m.thumbnail);
  return true;
}

bool CheckSlotImage(const SlotImage& m, std::string* error) {
  auto refuse = [error](std::string why) {
    if (error) *error = std::move(why);
    return false;
  };
  const auto& rs = m.run_state;
  const int depth = rs[run_slot::kCallDepth];
  if (depth < 0 || depth > kCallEntries) return refuse("call depth outside 0-9");
  const int64_t size = rs[run_slot::kScriptSize];
  if (size < 0 || size > kScriptLimit) return refuse("script size outside a script buffer");
  for (int slot : {run_slot::kResumeOffset, run_slot::kLineStart}) {
    // The resume offset and line start may equal the size, which points just past the script's
    // end.
    if (rs[slot] < 0 || rs[slot] > size) return refuse("an offset past the end of the script");
  }
  // Return offsets are tested only up to the recorded depth, and against the buffer limit rather
  // than this script's size.
  for (int k = 0; k < depth; ++k) {
    if (rs[run_slot::kCallOffsets + k] < 0 || rs[run_slot::kCallOffsets + k] > kScriptLimit) {
      return refuse("a return offset outside a script buffer");
    }
  }
  if (rs[run_slot::kLinePosition] < 0 || rs[run_slot::kLinePosition] >= kLineBytes) {
    return refuse("a read position outside the line buffer");
  }
  if (rs[run_slot::kLogCount] < 0 || rs[run_slot::kLogCount] > kLogLimit ||
      rs[run_slot::kLogPosition] < 0 ||
      rs[run_slot::kLogPosition] >= (kLogLimit + 1) * kLogLineBytes) {
    return refuse("text log counters outside the log");
  }
  if (rs[run_slot::kPageCounter] < 0) return refuse("a negative page counter");
  using namespace names_offset;
  // All nine call-name fields must hold a NUL, not only those within the call depth.
  for (int k = 0; k < kCallEntries; ++k) {
    if (!HasNul(m, kCallNames + k * kFieldBytes, kFieldBytes)) {
      return refuse("a call-stack script name without its NUL");
    }
  }
  if (!HasNul(m, kCurrentScript, kFieldBytes) || !HasNul(m, kLoadedScript, kFieldBytes)) {
    return refuse("a script name without its NUL");
  }
  if (m.NameField(kLoadedScript, kFieldBytes).empty()) return refuse("no script to reopen");
  return true;
}

bool DecodeSlotFile(std::span<const uint8_t> bytes, SlotImage* out, std::string* error) {
  if (bytes.size() != kSlotFileBytes) {
    if (error) {
      *error = "a slot file has " + std::to_string(kSlotFileBytes) + " bytes, this one " +
               std::to_string(bytes.size());
    }
    return false;
  }
  // SlotImage holds over 220 kB, so the scratch image goes on the heap. Its contents reach *out
  // only after the check passes.
  auto image = std::make_unique<SlotImage>();
  // The size was already checked, so the result of ReadSlotBlocks is not needed.
  ReadSlotBlocks(bytes, image.get());
  if (!CheckSlotImage(*image, error)) return false;
  *out = *image;
  return true;
}

}  // namespace quill
