#pragma once
// The pictures of the demo's extras: the gallery, the music room and the selection tree.
#include "tools/demo_art/effects_art.h"

namespace quill::demo_art {

void DrawExtrasArt(Lettering& letters, const PictureSink& png);

}  // namespace quill::demo_art
