/*
 * Reads and writes BMP files through stb_image, converting between the library's RGB rows and the
 * BGR Picture. DecodeBmp checks the signature, the length and the header's dimensions before it
 * decodes, so an oversized picture fails before pixel memory is allocated. EncodeBmp swaps the
 * channels into a scratch buffer and collects the library's output in memory.
 */
#include "common/bmp_file.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <limits>

namespace quill {
namespace {

// Far beyond a screen picture; keeps a forged header from asking for hundreds of megabytes.
constexpr int kMaxSide = 4096;

}  // namespace

std::optional<Picture> DecodeBmp(std::span<const uint8_t> file, std::string* error) {
  auto fail = [&](const char* why) -> std::optional<Picture> {
    if (error) *error = why;
    return std::nullopt;
  };
  if (file.size() < 2 || file[0] != 'B' || file[1] != 'M') return fail("not a bitmap file");
  // stb takes the length as an int, so a larger span cannot be passed.
  if (file.size() > static_cast<size_t>(std::numeric_limits<int>::max())) return fail("too large");
  const int size = static_cast<int>(file.size());
  int w = 0, h = 0, channels = 0;
  // Only the header is read here.
  if (!stbi_info_from_memory(file.data(), size, &w, &h, &channels)) return fail("damaged bitmap");
  if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) return fail("bitmap size out of range");
  // Asking for 3 channels makes stb convert palette or 32-bit bitmaps to plain RGB.
  stbi_uc* rgb = stbi_load_from_memory(file.data(), size, &w, &h, &channels, 3);
  if (!rgb) return fail(stbi_failure_reason() ? stbi_failure_reason() : "damaged bitmap");
  Picture picture = PictureFromRgb(w, h, rgb);
  stbi_image_free(rgb);
  return picture;
}

std::vector<uint8_t> EncodeBmp(const Picture& picture) {
  std::vector<uint8_t> rgb(picture.bytes().size());
  // Swaps the first and third byte of each pixel.
  for (size_t i = 0; i + 2 < rgb.size(); i += 3) {
    rgb[i] = picture.bytes()[i + 2];
    rgb[i + 1] = picture.bytes()[i + 1];
    rgb[i + 2] = picture.bytes()[i];
  }
  std::vector<uint8_t> file;
  // The callback may run several times; each call appends its chunk to file.
  stbi_write_bmp_to_func(
      [](void* context, void* data, int size) {
        auto* out = static_cast<std::vector<uint8_t>*>(context);
        const auto* bytes = static_cast<const uint8_t*>(data);
        out->insert(out->end(), bytes, bytes + size);
      },
      &file, picture.width(), picture.height(), 3, rgb.data());
  return file;
}

}  // namespace quill
