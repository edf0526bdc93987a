/*
 * Open starts a worker thread that reads packets with FFmpeg and decodes them. Pictures are scaled
 * to fit the panel as BGR24, and sound is resampled to 44.1 kHz 16-bit stereo; both go onto queues
 * under mutex_. The player calls FrameAt and TakeAudio from its own thread. They take from the
 * queues and notify changed_, which wakes the worker to refill them, and the worker in turn
 * notifies after adding data and on finishing. Close sets quit_, joins the worker and frees the
 * FFmpeg state; Open and the destructor both call it first.
 */
#include "media/video_decoder.h"

#include <algorithm>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

namespace quill {
namespace {

constexpr int kOutRate = 44100;
// The worker rests once this many pictures wait and a second and a half of sound is ready; it
// goes past the first bound (up to the second) only while a file's sound lags behind its pictures.
constexpr size_t kQueuedFrames = 4;
constexpr size_t kMostQueuedFrames = 64;
constexpr size_t kAudioAheadSamples = kOutRate * 3;  // 1.5 s of stereo samples

// Returns null on any failure, after freeing a partly set-up context.
AVCodecContext* OpenDecoder(AVFormatContext* format, int stream) {
  const AVCodecParameters* par = format->streams[stream]->codecpar;
  const AVCodec* codec = avcodec_find_decoder(par->codec_id);
  if (!codec) return nullptr;
  AVCodecContext* ctx = avcodec_alloc_context3(codec);
  if (!ctx || avcodec_parameters_to_context(ctx, par) < 0 || avcodec_open2(ctx, codec, nullptr) < 0) {
    avcodec_free_context(&ctx);
    return nullptr;
  }
  return ctx;
}

}  // namespace

// Owns every FFmpeg object of one open file. Its destructor releases them both on Close and when a
// failed Open drops the unique_ptr.
struct VideoDecoder::Codec {
  AVFormatContext* format = nullptr;
  AVCodecContext* video = nullptr;
  AVCodecContext* audio = nullptr;
  int video_stream = -1, audio_stream = -1;
  SwsContext* scaler = nullptr;
  SwrContext* resampler = nullptr;
  int panel_width = 0, panel_height = 0;
  // Given to pictures that carry no timestamp, so they keep the time of the picture before them.
  int64_t last_time_ms = 0;
  ~Codec() {
    sws_freeContext(scaler);
    swr_free(&resampler);
    avcodec_free_context(&video);
    avcodec_free_context(&audio);
    avformat_close_input(&format);
  }
};

VideoDecoder::VideoDecoder() = default;
VideoDecoder::~VideoDecoder() { Close(); }

bool VideoDecoder::Open(const std::filesystem::path& file, int panel_width, int panel_height,
                        std::string* error) {
  // A second Open first stops the previous worker and empties the queues.
  Close();
  auto c = std::make_unique<Codec>();
  c->panel_width = panel_width;
  c->panel_height = panel_height;
  // On failure the message is written through error, so callers must pass a non-null pointer.
  if (avformat_open_input(&c->format, file.c_str(), nullptr, nullptr) < 0 ||
      avformat_find_stream_info(c->format, nullptr) < 0) {
    *error = "not a video file FFmpeg can open";
    return false;
  }
  c->video_stream = av_find_best_stream(c->format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  c->audio_stream = av_find_best_stream(c->format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
  if (c->video_stream >= 0) c->video = OpenDecoder(c->format, c->video_stream);
  if (c->audio_stream >= 0) c->audio = OpenDecoder(c->format, c->audio_stream);
  // A file is accepted when at least one of its two streams can be decoded.
  if (!c->video && !c->audio) {
    *error = "holds no pictures or sound FFmpeg can decode";
    return false;
  }
  // Everything the worker reads is set before the thread starts.
  codec_ = std::move(c);
  has_video_ = codec_->video != nullptr;
  has_audio_ = codec_->audio != nullptr;
  frames_.clear();
  audio_.clear();
  done_ = damaged_ = quit_ = false;
  worker_ = std::thread(&VideoDecoder::Run, this);
  return true;
}

void VideoDecoder::Close() {
  if (worker_.joinable()) {
    {
      std::lock_guard lock(mutex_);
      quit_ = true;
    }
    changed_.notify_all();
    worker_.join();
  }
  codec_.reset();
  frames_.clear();
  audio_.clear();
}

bool VideoDecoder::Full() const {
  // The 64-picture bound always stops the worker. Below it, both queues must be filled. For
  // example, 10 pictures with 20000 samples is not full, so decoding goes on until the sound is
  // ready.
  if (frames_.size() >= kMostQueuedFrames) return true;
  bool pictures = !has_video_ || frames_.size() >= kQueuedFrames;
  bool sound = !has_audio_ || audio_.size() >= kAudioAheadSamples;
  return pictures && sound;
}

void VideoDecoder::Run() {
  Codec& c = *codec_;
  AVPacket* packet = av_packet_alloc();
  AVFrame* frame = av_frame_alloc();
  std::vector<int16_t> converted;

  auto take_picture = [&]() {
    const AVStream* stream = c.format->streams[c.video_stream];
    // Start-relative, in milliseconds. For example, a time base of 1/90000, pts 180000 and start 0
    // give 2000 ms.
    int64_t pts = frame->best_effort_timestamp;
    int64_t start = stream->start_time == AV_NOPTS_VALUE ? 0 : stream->start_time;
    int64_t time_ms = pts == AV_NOPTS_VALUE ? c.last_time_ms
                                            : av_rescale_q(pts - start, stream->time_base, {1, 1000});
    c.last_time_ms = time_ms;
    // Fit the panel with the aspect kept; the player centres the picture on black.
    int w = c.panel_width, h = c.panel_height;
    // For example, 1920×1080 on an 800×600 panel: 1152000 > 864000, so the frame is wider than the
    // panel and h = 1080·800/1920 = 450, giving 800×450.
    if (static_cast<int64_t>(frame->width) * h > static_cast<int64_t>(frame->height) * w) {
      h = std::max<int>(1, static_cast<int>(static_cast<int64_t>(frame->height) * w / frame->width));
    } else {
      w = std::max<int>(1, static_cast<int>(static_cast<int64_t>(frame->width) * h / frame->height));
    }
    c.scaler = sws_getCachedContext(c.scaler, frame->width, frame->height,
                                    static_cast<AVPixelFormat>(frame->format), w, h,
                                    AV_PIX_FMT_BGR24, SWS_FAST_BILINEAR, nullptr, nullptr, nullptr);
    // A picture the scaler cannot handle is dropped.
    if (!c.scaler) return;
    VideoFrame out;
    out.time_ms = time_ms;
    out.picture.Create(w, h);
    uint8_t* dst[4] = {out.picture.Row(0), nullptr, nullptr, nullptr};
    int dst_stride[4] = {out.picture.stride(), 0, 0, 0};
    sws_scale(c.scaler, frame->data, frame->linesize, 0, frame->height, dst, dst_stride);
    std::lock_guard lock(mutex_);
    frames_.push_back(std::move(out));
  };

  auto take_sound = [&]() {
    // The resampler is built once, from the first sound frame, and its settings are used for every
    // later frame.
    if (!c.resampler) {
      AVChannelLayout in{}, out{};
      // An unspecified layout or a zero channel count falls back to the default layout for that
      // many channels, with at least one.
      if (frame->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC || frame->ch_layout.nb_channels == 0) {
        av_channel_layout_default(&in, std::max(frame->ch_layout.nb_channels, 1));
      } else {
        av_channel_layout_copy(&in, &frame->ch_layout);
      }
      av_channel_layout_default(&out, 2);
      int r = swr_alloc_set_opts2(&c.resampler, &out, AV_SAMPLE_FMT_S16, kOutRate, &in,
                                  static_cast<AVSampleFormat>(frame->format), frame->sample_rate,
                                  0, nullptr);
      av_channel_layout_uninit(&in);
      if (r < 0 || swr_init(c.resampler) < 0) {
        swr_free(&c.resampler);
        return;
      }
    }
    // The upper bound on output samples per channel; converted holds interleaved stereo, so it
    // needs two values per sample.
    int room = swr_get_out_samples(c.resampler, frame->nb_samples);
    if (room <= 0) return;
    converted.resize(static_cast<size_t>(room) * 2);
    uint8_t* dst = reinterpret_cast<uint8_t*>(converted.data());
    int got = swr_convert(c.resampler, &dst, room, const_cast<const uint8_t**>(frame->extended_data),
                          frame->nb_samples);
    if (got <= 0) return;
    std::lock_guard lock(mutex_);
    audio_.insert(audio_.end(), converted.begin(), converted.begin() + 2 * got);
  };

  auto decode = [&](AVCodecContext* ctx, const AVPacket* p) {
    // A failed send marks the file damaged only for a real packet; errors while flushing with null
    // are ignored. Every frame the decoder then returns is taken.
    if (avcodec_send_packet(ctx, p) < 0 && p) {
      std::lock_guard lock(mutex_);
      damaged_ = true;
    }
    while (avcodec_receive_frame(ctx, frame) >= 0) {
      if (ctx == c.video) {
        take_picture();
      } else {
        take_sound();
      }
      av_frame_unref(frame);
    }
  };

  for (;;) {
    {
      std::unique_lock lock(mutex_);
      // The worker rests while the queues are full and wakes on quit or once a consumer has taken
      // something.
      changed_.wait(lock, [&] { return quit_ || !Full(); });
      if (quit_) break;
    }
    changed_.notify_all();
    // End of input or a read error: null packets flush the decoders so their held frames come out.
    if (av_read_frame(c.format, packet) < 0) {
      // The end (or a cut): what the decoders still hold comes out.
      if (c.video) decode(c.video, nullptr);
      if (c.audio) decode(c.audio, nullptr);
      break;
    }
    if (c.video && packet->stream_index == c.video_stream) decode(c.video, packet);
    if (c.audio && packet->stream_index == c.audio_stream) decode(c.audio, packet);
    // Packets of any other stream are just released.
    av_packet_unref(packet);
    changed_.notify_all();
  }
  av_frame_free(&frame);
  av_packet_free(&packet);
  {
    std::lock_guard lock(mutex_);
    // Set on every exit, quit included, so waiting consumers stop waiting.
    done_ = true;
  }
  changed_.notify_all();
}

std::optional<VideoFrame> VideoDecoder::FrameAt(int64_t time_ms) {
  // A file of sound alone has no pictures to wait for.
  if (!has_video_) return std::nullopt;
  std::optional<VideoFrame> due;
  std::unique_lock lock(mutex_);
  for (;;) {
    // Every due picture is taken and only the latest is kept. For example, with a queue of 0, 33,
    // 66 and 100 ms at time 70, the 66 ms picture is returned, 0 and 33 are dropped and 100 stays.
    while (!frames_.empty() && frames_.front().time_ms <= time_ms) {
      due = std::move(frames_.front());
      frames_.pop_front();
    }
    changed_.notify_all();
    // Returns once a later picture is queued or decoding has ended, possibly with nothing due; an
    // empty queue means waiting for the worker.
    if (!frames_.empty() || done_) return due;
    changed_.wait(lock);
  }
}

size_t VideoDecoder::TakeAudio(int16_t* out, size_t frames) {
  std::unique_lock lock(mutex_);
  // Waiting stops at 64 queued pictures, because the worker rests there and more sound would never
  // come. The call may then return fewer frames than were asked for.
  changed_.wait(lock, [&] {
    return done_ || audio_.size() >= 2 * frames || frames_.size() >= kMostQueuedFrames;
  });
  // Counted in stereo frames of two int16 values each.
  size_t n = std::min(frames, audio_.size() / 2);
  std::copy_n(audio_.begin(), 2 * n, out);
  audio_.erase(audio_.begin(), audio_.begin() + static_cast<std::ptrdiff_t>(2 * n));
  changed_.notify_all();
  return n;
}

bool VideoDecoder::Finished() {
  std::lock_guard lock(mutex_);
  // Sound may still be queued when this returns true.
  return done_ && frames_.empty();
}

bool VideoDecoder::damaged() {
  std::lock_guard lock(mutex_);
  return damaged_;
}

}  // namespace quill
