// The recollection scene list `sys_flashbak`: at most six tabs of eight sections, the entries the
// scene flags cover ending with ":END", every unlock and grid inside its bank and cells.
#include "persist/scene_list.h"

#include "fuzz/support/fuzz_support.h"
#include "persist/recollection_layout.h"

using namespace quill;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  SceneList list = ReadSceneList(fuzz::Bytes(data, size));
  FUZZ_CHECK(list.tabs.size() <= static_cast<size_t>(kMaxRecollectionTabs));
  for (const auto& row : list.tabs) FUZZ_CHECK(row.size() <= static_cast<size_t>(kMaxSubTabs));
  FUZZ_CHECK(!list.entries.empty() && list.entries.size() <= static_cast<size_t>(kMaxSceneEntries));
  FUZZ_CHECK(list.entries.back().text == ":END");
  FlagBank flags(kSceneFlagCount);
  for (const SceneEntry& e : list.entries) {
    if (!e.key.empty()) UnlockScene(list, e.key, flags);
  }
  for (const auto& row : list.tabs) {
    for (const std::string& label : row) {
      SceneGrid grid = LayOutSceneGrid(list, label, flags);
      for (const GridTitle& t : grid.titles) {
        FUZZ_CHECK(t.cell >= 0 && t.cell < kGridCells);
        FUZZ_CHECK(t.entry > 0 && t.entry < static_cast<int>(list.entries.size()));
      }
      for (int32_t scene : grid.cell_scene) {
        FUZZ_CHECK(scene >= 0 && scene < static_cast<int32_t>(list.entries.size()));
      }
    }
  }
  return 0;
}
