#pragma once
// The movie and roll tests' platform: the probing headless platform that also notes when the
// display was presented, runs checks at chosen virtual times while the engine sleeps, and can
// stall the clock once (a slow frame) when messages are let through.
#include <cstdlib>
#include <functional>
#include <map>
#include <vector>

#include "tests/graphics/game_rig.h"
#include "tests/graphics/probe_platform.h"

namespace quill::test {

class MediaPlatform : public ProbePlatform {
 public:
  using ProbePlatform::ProbePlatform;
  void PresentRect(const Picture& screen, Rect area) override {
    ProbePlatform::PresentRect(screen, area);
    presents.push_back(NowMs());
  }
  void SleepMs(uint32_t ms) override {
    const uint32_t now = NowMs();
    for (auto& [time, check] : checks_) {
      if (check && time >= now && time < now + ms) {
        auto run = std::move(check);
        check = nullptr;
        run();
      }
    }
    ProbePlatform::SleepMs(ms);
  }
  void PumpMessages() override {
    if (stall_ms_ > 0 && NowMs() >= stall_at_) {
      uint32_t ms = stall_ms_;
      stall_ms_ = 0;
      ProbePlatform::SleepMs(ms);
    }
    ProbePlatform::PumpMessages();
  }
  // Runs `check` once the virtual clock is about to pass `time`.
  void At(uint32_t time, std::function<void()> check) { checks_[time] = std::move(check); }
  // The first message pump at or after `at` takes `ms` of virtual time.
  void Stall(uint32_t at, uint32_t ms) {
    stall_at_ = at;
    stall_ms_ = ms;
  }
  std::vector<uint32_t> presents;

 private:
  std::map<uint32_t, std::function<void()>> checks_;
  uint32_t stall_at_ = 0, stall_ms_ = 0;
};

using MediaRig = GameRigOn<MediaPlatform>;

// Colours after a JPEG round trip: equal within a few steps.
inline bool Near(Bgr a, Bgr b, int tolerance = 6) {
  return std::abs(a.b - b.b) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.r - b.r) <= tolerance;
}

}  // namespace quill::test
