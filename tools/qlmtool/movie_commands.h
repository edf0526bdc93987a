#pragma once
// qlmtool's movie commands: PNG frames (and a WAV sound) into a movie container, and the
// container's header and frame table printed.
#include <string>
#include <vector>

namespace quill::qlmtool {

// encode-movie OUT FRAME.png... --frame-ms T [--audio IN.wav] [--patches]
int EncodeMovieCommand(const std::vector<std::string>& args);
// movie-info FILE
int MovieInfo(const std::vector<std::string>& args);

}  // namespace quill::qlmtool
