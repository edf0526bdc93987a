// Movies: the enlargement of `animq` against a memcpy of its output, a movie frame's JPEG decode
// against bare libjpeg-turbo, and the video-file path (decode, scale to the panel, hand over from
// the worker) against FFmpeg's own decode loop of the same 1280 × 720 H.264 file.
#include <benchmark/benchmark.h>
#include <jpeglib.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <random>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include "bench/support/bench_figures.h"
#include "graphics/jpeg_picture.h"
#include "media/upscale2x.h"
#include "media/video_decoder.h"
#include "tools/jpeg_encoder.h"
#include "tools/video_encoder.h"

namespace {

using quill::Picture;
using quill::Picture32;

// A picture with gradients and a few shapes, like a movie frame.
Picture Frame(int w, int h, int k) {
  // The disc has radius h/6 and is centred a quarter of the width in and halfway down, moving 8
  // pixels right for each k, so successive k give a moving shape; at 1280 × 720 with k = 3 the
  // centre is (344, 360) and the radius 120.
  Picture p(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      uint8_t* px = p.Pixel(x, y);
      const int dx = x - (w / 4 + 8 * k), dy = y - h / 2;
      // Comparing the squared distance with the squared radius decides membership without a square
      // root.
      const bool disc = dx * dx + dy * dy < (h / 6) * (h / 6);
      // Outside the disc every channel stays inside 0–255, so the casts never wrap: channel 0
      // falls from 200 at the top to just above 50, channel 1 rises from 90 to under 190, and
      // channel 2 adds a 0–31 texture from (x ^ y) % 32 to 60.
      px[0] = static_cast<uint8_t>(disc ? 40 : 200 - y * 150 / h);
      px[1] = static_cast<uint8_t>(disc ? 180 : 90 + x * 100 / w);
      px[2] = static_cast<uint8_t>(disc ? 240 : 60 + (x ^ y) % 32);
    }
  }
  return p;
}

// The picture is built once, on the first call, from the fixed seed 7, so both Upscale2x variants
// and every run enlarge the same 800 × 600 pixels.
const Picture32& Source() {
  static const Picture32 source = [] {
    Picture32 p;
    p.Create(800, 600);
    std::mt19937 random(7);
    // Each 32-bit value from mt19937 fills one whole pixel, so all four bytes are noise.
    for (uint32_t& px : p.pixels) px = random();
    return p;
  }();
  return source;
}

void BM_Upscale2x(benchmark::State& state) {
  // The 1600 × 1200 output is twice the source on each side and is allocated outside the timed
  // loop, so only the enlargement itself is measured.
  Picture32 out;
  out.Create(1600, 1200);
  for (auto _ : state) {
    // Argument 1 runs Upscale2x and argument 0 the reference; PrintRatios reads them back as
    // BM_Upscale2x/1 and BM_Upscale2x/0.
    if (state.range(0)) {
      quill::Upscale2x(Source(), out);
    } else {
      quill::Upscale2xReference(Source(), out);
    }
    // Marking the output as used keeps the compiler from dropping the enlargement as dead work.
    benchmark::DoNotOptimize(out.pixels.data());
  }
}
BENCHMARK(BM_Upscale2x)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_MemcpyOutput(benchmark::State& state) {
  // 1600 × 1200 pixels of 4 bytes is the same 7,680,000 bytes the enlargement writes, so this copy
  // is the bare memory-traffic floor the Upscale2x ratios divide by.
  std::vector<uint32_t> from(1600 * 1200, 1), to(1600 * 1200);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), to.size() * 4);
    benchmark::DoNotOptimize(to.data());
  }
}
BENCHMARK(BM_MemcpyOutput)->Unit(benchmark::kMicrosecond);

const std::vector<uint8_t>& FrameJpeg() {
  // Frame k = 3 at 800 × 600 is encoded once at quality 88; both decode benchmarks read these same
  // bytes, so their ratio compares decoders and not inputs.
  static const std::vector<uint8_t> jpeg = quill::EncodeJpeg(Frame(800, 600, 3), {.quality = 88});
  return jpeg;
}

void BM_MovieFrameDecode(benchmark::State& state) {
  // The target is declared outside the loop, so each decode after the first writes into the same
  // Picture.
  Picture target;
  for (auto _ : state) {
    quill::DecodeJpegPicture(FrameJpeg(), target);
    benchmark::DoNotOptimize(target.bytes().data());
  }
}
BENCHMARK(BM_MovieFrameDecode)->Unit(benchmark::kMicrosecond);

// libjpeg-turbo alone, straight to blue-green-red rows.
void BM_BareLibjpeg(benchmark::State& state) {
  // Rows are addressed with a fixed stride of 800 × 3 bytes, which matches the 800 × 600 picture
  // that FrameJpeg encodes.
  std::vector<uint8_t> out(800 * 600 * 3);
  for (auto _ : state) {
    // Creation and teardown of the decompressor are inside the timed loop, so each iteration pays
    // the full per-picture setup.
    jpeg_decompress_struct info;
    jpeg_error_mgr errors;
    // libjpeg's standard error manager ends the process on a fatal error instead of returning.
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, FrameJpeg().data(), FrameJpeg().size());
    jpeg_read_header(&info, TRUE);
    // The output colour space has to be set after the header is read and before
    // jpeg_start_decompress, which is where it takes effect; JCS_EXT_BGR is a libjpeg-turbo
    // extension.
    info.out_color_space = JCS_EXT_BGR;
    jpeg_start_decompress(&info);
    // output_scanline advances by one after each read, so it serves both as the loop condition and
    // as the index of the next row.
    while (info.output_scanline < info.output_height) {
      JSAMPROW row = out.data() + static_cast<size_t>(info.output_scanline) * 800 * 3;
      jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_BareLibjpeg)->Unit(benchmark::kMicrosecond);

// This is the number of frames written to the test file and also the frame count the fps counters
// divide by.
constexpr int kVideoFrames = 50;

// The video figures are wall time per iteration: the engine's path works on its own thread.
void KeepWallTime(benchmark::State& state, std::chrono::steady_clock::time_point start) {
  // The span runs from before the first iteration to after the last, so it includes the
  // per-iteration setup; kAvgIterations divides it by the iteration count to give wall seconds per
  // pass.
  std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  state.counters["wall_seconds"] =
      benchmark::Counter(elapsed.count(), benchmark::Counter::kAvgIterations);
}

const std::filesystem::path& VideoFile() {
  // The file is encoded into the temporary folder on the first call only; if encoding fails, the
  // error is printed and the path is still returned, so the video benchmarks then stop on their
  // open error.
  static const std::filesystem::path path = [] {
    std::filesystem::path p = std::filesystem::temp_directory_path() / "quill_bench_720p.mp4";
    quill::VideoEncodeOptions options;
    options.video_codec = "libx264";
    options.bit_rate = 4000000;
    std::string error;
    // Frame k is built from the frame index, so the disc moves 8 pixels per frame across the 50
    // frames.
    if (!quill::EncodeVideoFile(p, 1280, 720, kVideoFrames,
                                [](int k) { return Frame(1280, 720, k); }, nullptr, options,
                                &error)) {
      std::fprintf(stderr, "bench: %s\n", error.c_str());
    }
    return p;
  }();
  return path;
}

// The engine's path: the worker decodes, scales to the 800 × 600 panel and hands the frames over.
void BM_VideoPath(benchmark::State& state) {
  // Calling VideoFile before the clock starts keeps the one-time encoding out of the measured wall
  // time.
  VideoFile();
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    // A fresh decoder is opened in every iteration, so each pass includes opening the file and
    // decodes it from the start.
    quill::VideoDecoder decoder;
    std::string error;
    if (!decoder.Open(VideoFile(), 800, 600, &error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    int frames = 0;
    // The loop polls until the decoder reports it is finished, counting each call that yields a
    // frame; it always passes the largest int64 time.
    while (!decoder.Finished()) {
      if (decoder.FrameAt(std::numeric_limits<int64_t>::max())) ++frames;
    }
    benchmark::DoNotOptimize(frames);
  }
  KeepWallTime(state, start);
  // kIsIterationInvariantRate multiplies the 50 frames by the iteration count and divides by the
  // elapsed time, giving frames per second.
  state.counters["fps"] =
      benchmark::Counter(kVideoFrames, benchmark::Counter::kIsIterationInvariantRate);
}
// UseRealTime is needed because the decoding runs on the worker thread, and the CPU time of the
// benchmark thread would miss it.
BENCHMARK(BM_VideoPath)->Unit(benchmark::kMillisecond)->UseRealTime();

// FFmpeg's own loop: read, send, receive, nothing else; with the argument 1 each picture is also
// scaled to the panel as the engine's worker does, which leaves the hand-over alone to compare.
void BM_FfmpegDecodeLoop(benchmark::State& state) {
  VideoFile();
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    // The whole FFmpeg context is opened and closed inside the loop, matching the per-iteration
    // Open in BM_VideoPath.
    AVFormatContext* format = nullptr;
    if (avformat_open_input(&format, VideoFile().c_str(), nullptr, nullptr) < 0) {
      state.SkipWithError("cannot open the file");
      return;
    }
    avformat_find_stream_info(format, nullptr);
    // av_find_best_stream returns the index of the chosen video stream; packets are matched
    // against that index below.
    int stream = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    const AVCodec* codec = avcodec_find_decoder(format->streams[stream]->codecpar->codec_id);
    AVCodecContext* ctx = avcodec_alloc_context3(codec);
    avcodec_parameters_to_context(ctx, format->streams[stream]->codecpar);
    avcodec_open2(ctx, codec, nullptr);
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    int frames = 0;
    SwsContext* scaler = nullptr;
    // 800 × 450 keeps the 16:9 shape of 1280 × 720 when scaled to the panel's 800-pixel width
    // (1280 / 720 × 450 = 800).
    Picture panel(800, 450);
    // The lambda takes every frame the decoder has ready; it stops when avcodec_receive_frame
    // returns a negative code, meaning the decoder needs more input or has been fully drained.
    auto drain = [&] {
      while (avcodec_receive_frame(ctx, frame) >= 0) {
        ++frames;
        // With argument 0, frames are only counted and never converted.
        if (state.range(0) == 0) continue;
        // sws_getCachedContext reuses the scaler while the frame's size and format stay the same,
        // so it is created on the first frame and freed once after the loop.
        scaler = sws_getCachedContext(scaler, frame->width, frame->height,
                                      static_cast<AVPixelFormat>(frame->format), 800, 450,
                                      AV_PIX_FMT_BGR24, SWS_FAST_BILINEAR, nullptr, nullptr, nullptr);
        // Packed BGR24 has a single plane, so only the first pointer and stride are filled in.
        uint8_t* dst[4] = {panel.Row(0), nullptr, nullptr, nullptr};
        int dst_stride[4] = {panel.stride(), 0, 0, 0};
        sws_scale(scaler, frame->data, frame->linesize, 0, frame->height, dst, dst_stride);
      }
    };
    // Packets from other streams are released without being decoded.
    while (av_read_frame(format, packet) >= 0) {
      if (packet->stream_index == stream) {
        avcodec_send_packet(ctx, packet);
        drain();
      }
      av_packet_unref(packet);
    }
    // A null packet puts the decoder into draining mode, and the drain that follows collects the
    // frames it still holds.
    avcodec_send_packet(ctx, nullptr);
    drain();
    benchmark::DoNotOptimize(frames);
    sws_freeContext(scaler);
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&ctx);
    avformat_close_input(&format);
  }
  KeepWallTime(state, start);
  state.counters["fps"] =
      benchmark::Counter(kVideoFrames, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_FfmpegDecodeLoop)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// A ratio is printed only when both figures are positive, so a benchmark that was skipped or
// filtered out leaves its line out.
void PrintRatios(const quill::bench::Figures& figures) {
  auto ratio = [&](const char* what, const char* name, const char* reference) {
    double a = figures.Seconds(name), b = figures.Seconds(reference);
    if (a > 0 && b > 0) std::printf("  %-48s %6.2fx\n", what, a / b);
  };
  std::printf("\nTime relative to the reference of the same run (lower is faster):\n");
  // The names follow Google Benchmark's name/argument form, for example BM_Upscale2x/1 for Arg(1).
  ratio("Upscale2x (SSE2) / memcpy of its output", "BM_Upscale2x/1", "BM_MemcpyOutput");
  ratio("Upscale2x (scalar reference) / memcpy", "BM_Upscale2x/0", "BM_MemcpyOutput");
  ratio("movie frame decode / bare libjpeg-turbo", "BM_MovieFrameDecode", "BM_BareLibjpeg");
  ratio("video path (decode, scale, hand-over) / FFmpeg loop", "BM_VideoPath",
        "BM_FfmpegDecodeLoop/0");
  ratio("video path / FFmpeg loop scaling to the panel too", "BM_VideoPath",
        "BM_FfmpegDecodeLoop/1");
}

}  // namespace

int main(int argc, char** argv) {
  quill::bench::BenchOptions options;
  // The video benchmarks record their per-iteration wall time in this counter.
  options.counter = "wall_seconds";
  return quill::bench::RunBenchmarks(argc, argv, PrintRatios, options);
}
