// The wall clock's local time, for backends that have no clock of their own.
#include <ctime>

#include "platform/platform.h"

namespace quill {

std::tm Platform::LocalTime() {
  std::time_t now = std::time(nullptr);
  std::tm t{};
  localtime_r(&now, &t);
  return t;
}

}  // namespace quill
