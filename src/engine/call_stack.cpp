/*
 * Implements the fixed call-stack records: names are cut to whole Shift-JIS characters and stored
 * NUL-padded. A push is split into WriteTop and Raise, so a caller can write the return point
 * first and raise the depth only later.
 */
#include "engine/call_stack.h"

#include <algorithm>
#include <cstring>

#include "common/sjis.h"
#include "common/text_util.h"

namespace quill {

std::string CutScriptName(std::string_view name) { return std::string(SjisPrefix(name, kScriptNameBytes - 1)); }

std::string_view CallStackEntry::Name() const {
  return UntilNul(std::string_view(name.data(), name.size()));
}

void CallStackEntry::SetName(std::string_view text) {
  std::string cut = CutScriptName(text);
  // Zero-filling first keeps the rest of the record NUL, so Name stops at the cut.
  name.fill(0);
  std::memcpy(name.data(), cut.data(), cut.size());
}

bool CallStack::WriteTop(std::string_view name, uint32_t offset) {
  if (full()) return false;
  entries_[depth_].SetName(name);
  entries_[depth_].offset = offset;
  return true;
}

bool CallStack::Raise() {
  if (full()) return false;
  ++depth_;
  return true;
}

bool CallStack::Pop(CallStackEntry* out) {
  if (depth_ <= 0) return false;
  --depth_;
  if (out) *out = entries_[depth_];
  return true;
}

void CallStack::SetDepth(int depth) { depth_ = std::clamp(depth, 0, kCallStackEntries); }

}  // namespace quill
