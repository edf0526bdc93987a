/*
 * Copies engine state into a SlotImage's blocks and back. CaptureSlot fills every block in one
 * pass, and each Restore function puts back one group of blocks. The order of the restores
 * matters: RestoreRunState writes S150 after RestoreBanks has loaded the whole S bank.
 * RestoreNameRecords reads the name slots that RestoreTextAndNames has just set.
 */
#include "persist/slot_snapshot.h"

#include <algorithm>
#include <cstring>

#include "common/sjis.h"
#include "engine/engine.h"

namespace quill {
namespace {

// The staff roll's screen mode.
constexpr int32_t kStaffRollScreenMode = 3;

template <typename Dst, typename Src>
void CopyBytes(Dst& dst, const Src& src) {
  // Copies the smaller of the two byte sizes, so a longer source is cut and a shorter one leaves
  // the rest of dst as it was. For example, a 100-byte source into a 64-byte array copies 64
  // bytes.
  const size_t n = std::min(sizeof(dst[0]) * dst.size(), sizeof(src[0]) * src.size());
  std::memcpy(dst.data(), src.data(), n);
}

// Slot files do not keep the page's character count (the auto mode's wait reads it): counted
// again from the grid, below the name row in the window layout.
int CountPageCharacters(const PageGrid& grid, bool window_layout) {
  int count = 0;
  for (int r = window_layout ? 1 : 0; r < kPageGridRows; ++r) {
    std::string_view row = grid.Row(r);
    // Zero bytes are skipped one at a time and not counted. A Shift-JIS lead byte takes its trail
    // byte with it, so a row "A", lead, trail counts 2.
    for (size_t c = 0; c < row.size();) {
      if (row[c] == 0) {
        ++c;
        continue;
      }
      ++count;
      c += IsLeadByte(static_cast<uint8_t>(row[c])) ? 2 : 1;
    }
  }
  return count;
}

}  // namespace

int32_t ResumeOffset(Engine& e) {
  // Outside a choice the game goes on from the main script's read position. At a choice, a
  // non-zero S10 wins; otherwise the current line's start is used.
  if (e.choice_mode == 0) return static_cast<int32_t>(e.main_script().read_position);
  int32_t marked = e.banks().S(10);
  return marked != 0 ? marked : static_cast<int32_t>(e.line_start);
}

void CaptureSlot(Engine& e, SlotImage& m) {
  ValueBanks& banks = e.banks();
  CopyBytes(m.f_bank, banks.F.bytes());
  for (int i = 0; i < 1000; ++i) m.v[i] = banks.V(i);
  for (int i = 0; i < 200; ++i) m.s[i] = banks.S(i);
  CopyBytes(m.read_marks, e.read_marks().bytes());
  CopyBytes(m.t_bank, banks.T.bytes());

  using namespace run_slot;
  auto& rs = m.run_state;
  // The record is zeroed first, so any index that nothing below writes is saved as 0.
  rs.fill(0);
  const CallStack& calls = e.call_stack();
  rs[kCallDepth] = calls.depth();
  for (int k = 0; k < kCallStackEntries; ++k) {
    rs[kCallOffsets + k] = static_cast<int32_t>(calls.entry(k).offset);
  }
  const PageGrid& grid = e.page_grid();
  rs[kWindowOpen] = e.window_open;
  rs[kWaitTicks] = e.wait_ticks;
  rs[kCharDelay] = e.char_delay;
  rs[kWaitKind] = e.wait_kind;
  rs[kScreenMode] = e.screen_mode;
  // Stored as 0 or 1, whatever non-zero value the engine holds.
  rs[kPictureVariant] = e.picture_variant != 0;
  rs[kTextColumn] = grid.column;
  rs[kTextRow] = grid.row;
  rs[kWideAdvance] = grid.wide_advance;
  rs[kColourNumber] = grid.colour_number;
  rs[kLogCount] = e.text_log().line_count();
  rs[kLogPosition] = e.text_log().write_position();
  rs[kScriptEnabled] = e.script_enabled;
  rs[kFetchLine] = e.fetch_line;
  rs[kLineStart] = static_cast<int32_t>(e.line_start);
  rs[kResumeOffset] = ResumeOffset(e);
  rs[kScriptSize] = static_cast<int32_t>(e.main_script().size);
  rs[kLinePosition] = static_cast<int32_t>(e.line_position());
  rs[kLayout] = e.Layout();
  rs[kPageCounter] = e.page_history().page_counter;
  rs[kPageEmpty] = grid.page_empty;

  CopyBytes(m.text_log, e.text_log().bytes());
  CopyBytes(m.line_buffer, e.line_buffer_bytes());

  using namespace names_offset;
  // The names block is zeroed before the fields are set, so bytes no field covers are saved as
  // zeros.
  m.names.fill(0);
  for (int k = 0; k < kCallStackEntries; ++k) {
    m.SetNameField(kCallNames + k * kFieldBytes, kFieldBytes, calls.entry(k).Name());
  }
  m.SetNameField(kCurrentScript, kFieldBytes, e.current_script_name());
  m.SetNameField(kLoadedScript, kFieldBytes, e.loaded_script_name());
  m.SetNameField(kBackground, kFieldBytes, e.composition().background_name());
  m.SetNameField(kSpriteLine, kSpriteLineBytes, e.composition().sprite_list());
  m.SetNameField(kOverlay, kFieldBytes, e.transitions().overlay_name());
  m.SetNameField(kRecordStart, kFieldBytes, e.recorder().start_script());
  m.SetNameField(kLoopEffect, kFieldBytes, e.sound().loop_effect());
  m.SetNameField(kLastVoice, kFieldBytes, e.sound_commands().last_voice());
  m.SetNameField(kSpeaker, kSpeakerBytes, e.message_window().speaker_name());
  CopyBytes(m.name_slots, banks.name_slots);

  PageGrid& page = e.page_grid();
  CopyBytes(m.page_grid, page.grid());
  // The page's colours are not kept per character: the block is written empty.
  m.colour_grid.fill(0);
  PageHistory& h = e.page_history();
  CopyBytes(m.page_texts, h.grids());
  CopyBytes(m.page_s023, h.s023());
  // Each history page has 20 positions. The first ten go to page_centres and the next ten to
  // page_tops, both flat at k*10+i: page 2 fills index 23 from positions[2][3] and
  // positions[2][13].
  for (int k = 0; k < kPageHistoryPages; ++k) {
    for (int i = 0; i < 10; ++i) {
      m.page_centres[k * 10 + i] = h.positions()[k][i];
      m.page_tops[k * 10 + i] = h.positions()[k][10 + i];
    }
  }
  CopyBytes(m.page_scenes, h.scenes());
  CopyBytes(m.page_voices, h.voices());
  CopyBytes(m.page_layouts, h.layouts());
}

void RestoreBanks(Engine& e, const SlotImage& m) {
  ValueBanks& banks = e.banks();
  CopyBytes(banks.F.bytes(), m.f_bank);
  for (int i = 0; i < 1000; ++i) banks.SetV(i, m.v[i]);
  for (int i = 0; i < 200; ++i) banks.SetS(i, m.s[i]);
  CopyBytes(e.read_marks().bytes(), m.read_marks);
  CopyBytes(banks.T.bytes(), m.t_bank);
}

void RestoreRunState(Engine& e, const SlotImage& m) {
  using namespace run_slot;
  const auto& rs = m.run_state;
  CallStack& calls = e.call_stack();
  calls.SetDepth(rs[kCallDepth]);
  for (int k = 0; k < kCallStackEntries; ++k) {
    // A negative saved offset becomes 0 before the unsigned cast instead of wrapping.
    calls.entry(k).offset = static_cast<uint32_t>(std::max(rs[kCallOffsets + k], 0));
  }
  PageGrid& grid = e.page_grid();
  e.window_open = rs[kWindowOpen] != 0;
  e.wait_ticks = rs[kWaitTicks];
  e.char_delay = rs[kCharDelay];
  e.wait_kind = rs[kWaitKind];
  // A staff roll does not come back with its game: a save made during one loads on the plain
  // screen.
  e.screen_mode = rs[kScreenMode] == kStaffRollScreenMode ? 0 : rs[kScreenMode];
  e.picture_variant = rs[kPictureVariant] != 0;
  grid.column = rs[kTextColumn];
  grid.row = rs[kTextRow];
  grid.wide_advance = rs[kWideAdvance] != 0;
  grid.colour_number = rs[kColourNumber];
  e.line_start = static_cast<uint32_t>(std::max(rs[kLineStart], 0));
  // The line position is held to 0–2047: a saved 5000 restores as 2047 and a saved -3 as 0.
  e.line_position() = static_cast<size_t>(std::clamp<int32_t>(rs[kLinePosition], 0, 2047));
  // This runs after RestoreBanks, so the saved layout overrides the S150 value the S bank brought
  // back.
  e.banks().SetS(150, rs[kLayout]);
  e.page_history().page_counter = std::max(rs[kPageCounter], 0);
  grid.page_empty = rs[kPageEmpty] != 0;
  // A load always leaves choice mode off, whatever mode the save was made in.
  e.choice_mode = 0;
}

void RestoreTextAndNames(Engine& e, const SlotImage& m) {
  TextLog& log = e.text_log();
  // The log is cleared first, so a shorter saved log is followed by zeros and not by the previous
  // game's text.
  log.bytes().fill(0);
  CopyBytes(log.bytes(), m.text_log);
  log.Restore(m.run_state[run_slot::kLogCount], m.run_state[run_slot::kLogPosition]);
  CopyBytes(e.line_buffer_bytes(), m.line_buffer);
  // The last byte is forced to 0, so the restored buffer always ends in a terminator; the name
  // slots below get the same treatment.
  e.line_buffer_bytes().back() = 0;
  ValueBanks& banks = e.banks();
  CopyBytes(banks.name_slots, m.name_slots);
  for (auto& slot : banks.name_slots) slot.back() = 0;
  // Name slots 0 and 1 come from the current settings, not from the save.
  banks.SetNameSlot(0, e.settings().Text(SettingId::PlayerName));
  banks.SetNameSlot(1, e.settings().Text(SettingId::PlayerName2));
}

void RestorePages(Engine& e, const SlotImage& m) {
  CopyBytes(e.page_grid().grid(), m.page_grid);
  // The count is rebuilt because slot files do not keep it, and layout 0 is counted as the window
  // layout that skips the name row.
  e.page_grid().page_chars = CountPageCharacters(e.page_grid(), e.Layout() == 0);
  PageHistory& h = e.page_history();
  CopyBytes(h.grids(), m.page_texts);
  CopyBytes(h.s023(), m.page_s023);
  for (int k = 0; k < kPageHistoryPages; ++k) {
    for (int i = 0; i < 10; ++i) {
      h.positions()[k][i] = m.page_centres[k * 10 + i];
      h.positions()[k][10 + i] = m.page_tops[k * 10 + i];
    }
  }
  CopyBytes(h.scenes(), m.page_scenes);
  CopyBytes(h.voices(), m.page_voices);
  CopyBytes(h.layouts(), m.page_layouts);
}

void RestoreNameRecords(Engine& e, const SlotImage& m) {
  using namespace names_offset;
  CallStack& calls = e.call_stack();
  for (int k = 0; k < kCallStackEntries; ++k) {
    calls.entry(k).SetName(m.NameField(kCallNames + k * kFieldBytes, kFieldBytes));
  }
  e.set_current_script_name(m.NameField(kCurrentScript, kFieldBytes));
  e.transitions().set_overlay_name(m.NameField(kOverlay, kFieldBytes));
  e.recorder().set_start_script(m.NameField(kRecordStart, kFieldBytes));
  e.sound_commands().set_last_voice(m.NameField(kLastVoice, kFieldBytes));
  e.message_window().set_speaker_name(m.NameField(kSpeaker, kSpeakerBytes));
  const GameConfig& config = e.config();
  ValueBanks& banks = e.banks();
  // S6 becomes 1 when either name slot differs from its configured default, and 0 when both match.
  banks.SetS(6, banks.NameSlot(0) != config.DEFAULT_NAME || banks.NameSlot(1) != config.DEFAULT_NAME2);
}

}  // namespace quill
