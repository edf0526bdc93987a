#pragma once
// qlmtool's save-file command: what a slot file or the global save holds, as JSON.
#include <string>
#include <vector>

namespace quill::qlmtool {

// save-info FILE
int SaveInfo(const std::vector<std::string>& args);

}  // namespace quill::qlmtool
