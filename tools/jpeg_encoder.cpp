/*
 * Compresses interleaved 8-bit samples into an in-memory JPEG with libjpeg. Both public EncodeJpeg
 * overloads check their input, then pass a sample pointer, a component count and a colour space to
 * Encode. Encode sets defaults, applies the quality and optional full-resolution chroma, writes
 * rows top to bottom, and copies libjpeg's output buffer into a vector. Empty or short input gives
 * an empty vector.
 */
#include "tools/jpeg_encoder.h"

#include <cstdio>
#include <cstdlib>
// jpeglib.h needs size_t and FILE first.
#include <jpeglib.h>

namespace quill {
namespace {

std::vector<uint8_t> Encode(int width, int height, int components, J_COLOR_SPACE space,
                            const uint8_t* samples, JpegOptions options) {
  jpeg_compress_struct cinfo;
  jpeg_error_mgr err;
  cinfo.err = jpeg_std_error(&err);
  jpeg_create_compress(&cinfo);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  // jpeg_mem_dest allocates buffer and sets size. The buffer is freed with std::free once it has
  // been copied out.
  jpeg_mem_dest(&cinfo, &buffer, &size);
  cinfo.image_width = width;
  cinfo.image_height = height;
  cinfo.input_components = components;
  cinfo.in_color_space = space;
  // jpeg_set_defaults picks the output colour space from in_color_space, so it must come after
  // that field is set.
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, options.quality, TRUE);
  // Sampling factors of 1 on every component turn off chroma subsampling.
  if (options.full_chroma) {
    for (int c = 0; c < cinfo.num_components; ++c) {
      cinfo.comp_info[c].h_samp_factor = cinfo.comp_info[c].v_samp_factor = 1;
    }
  }
  jpeg_start_compress(&cinfo, TRUE);
  const size_t stride = static_cast<size_t>(width) * components;
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW row = const_cast<JSAMPLE*>(samples + cinfo.next_scanline * stride);
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  std::vector<uint8_t> out(buffer, buffer + size);
  std::free(buffer);
  return out;
}

}  // namespace

std::vector<uint8_t> EncodeJpeg(int width, int height, JpegSamples kind,
                                std::span<const uint8_t> samples, JpegOptions options) {
  const int components = static_cast<int>(kind);
  // The span must hold at least width × height × components bytes, read row after row.
  if (width <= 0 || height <= 0 ||
      samples.size() < static_cast<size_t>(width) * height * components) {
    return {};
  }
  J_COLOR_SPACE space = kind == JpegSamples::Gray  ? JCS_GRAYSCALE
                        : kind == JpegSamples::Rgb ? JCS_RGB
                                                   : JCS_CMYK;
  return Encode(width, height, components, space, samples.data(), options);
}

std::vector<uint8_t> EncodeJpeg(const Picture& picture, JpegOptions options) {
  if (picture.empty()) return {};
  // JCS_EXT_BGR reads each pixel's three bytes as blue, green, red, which matches the picture's
  // byte order.
  return Encode(picture.width(), picture.height(), 3, JCS_EXT_BGR, picture.bytes().data(), options);
}

}  // namespace quill
