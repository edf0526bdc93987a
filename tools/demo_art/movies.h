#pragma once
// The demo's opening movie (a movie container member) and its short video file.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tools/demo_art/art.h"

namespace quill::demo_art {

std::optional<std::vector<uint8_t>> OpeningMovie(Lettering& letters, std::string* error);
bool WriteDemoFilm(const std::filesystem::path& path, std::string* error);

}  // namespace quill::demo_art
