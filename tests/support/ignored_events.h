#pragma once
// A receiver of platform events that ignores them all: derive and override what a test watches.
#include <nlohmann/json.hpp>

#include "platform/platform.h"

namespace quill::test {

class IgnoredEvents : public PlatformEvents {
 public:
  void OnMouseDown(MouseButton, int, int) override {}
  void OnMouseUp(MouseButton, int, int) override {}
  void OnMouseMove(int, int) override {}
  void OnMouseWheel(int, int, int) override {}
  void OnKeyDown(int) override {}
  void OnKeyUp(int) override {}
  void OnChar(std::string_view) override {}
  void OnTimer() override {}
  void OnCloseRequest() override {}
  void OnPaint() override {}
  void WriteState(nlohmann::ordered_json&) override {}
};

}  // namespace quill::test
