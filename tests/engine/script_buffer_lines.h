#pragma once
// Script buffers written out line by line, for the tests of the scans over them.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace quill::test {

// A script buffer: every line followed by its NUL.
inline std::vector<uint8_t> Lines(std::initializer_list<std::string> lines) {
  std::vector<uint8_t> out;
  for (const std::string& line : lines) {
    out.insert(out.end(), line.begin(), line.end());
    out.push_back(0);
  }
  return out;
}

// The offset of the first line beginning with `text` (to state expected offsets).
inline uint32_t OffsetOf(const std::vector<uint8_t>& buffer, const std::string& text) {
  const std::string s(buffer.begin(), buffer.end());
  for (size_t at = 0; at < s.size(); at = s.find('\0', at) + 1) {
    if (s.compare(at, text.size(), text) == 0) return static_cast<uint32_t>(at);
  }
  ADD_FAILURE() << "no line " << text;
  return 0;
}

}  // namespace quill::test
