/*
 * Encodes pictures and an optional sound into a video file with the FFmpeg libraries.
 * EncodeVideoFile picks the container from the file name, opens a video encoder and, when there is
 * sound, an AAC encoder through OpenEncoder, then writes the header. Each picture is converted
 * from BGR24 to YUV420P and sent, followed by the sound up to that frame's end time, so the two
 * streams stay interleaved. The rest of the sound, the encoder flushes and the trailer come last.
 * Encoding owns every FFmpeg object, and its destructor frees them on any return.
 */
#include "tools/video_encoder.h"

#include <algorithm>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

namespace quill {
namespace {

// Everything an encoding holds, freed in one place.
struct Encoding {
  AVFormatContext* format = nullptr;
  AVCodecContext* video = nullptr;
  AVCodecContext* audio = nullptr;
  AVStream* video_stream = nullptr;
  AVStream* audio_stream = nullptr;
  SwsContext* scaler = nullptr;
  // The frame and packet are allocated once and reused for every video and audio frame, which is
  // why each use unrefs the frame first.
  AVFrame* frame = av_frame_alloc();
  AVPacket* packet = av_packet_alloc();
  ~Encoding() {
    av_packet_free(&packet);
    av_frame_free(&frame);
    sws_freeContext(scaler);
    avcodec_free_context(&video);
    avcodec_free_context(&audio);
    // The output file is closed only when the format opened one itself. format is null when
    // allocating the output context fails, and the free calls accept null.
    if (format && !(format->oformat->flags & AVFMT_NOFILE)) avio_closep(&format->pb);
    avformat_free_context(format);
  }

  // Sends a frame (nullptr: the end) and writes the packets that come out.
  bool Send(AVCodecContext* codec, AVStream* stream, const AVFrame* f) {
    // Each packet is rescaled from the codec's time base to the stream's, which the muxer may
    // change at avformat_write_header. After a nullptr frame, the loop drains the encoder to its
    // end.
    if (avcodec_send_frame(codec, f) < 0) return false;
    while (avcodec_receive_packet(codec, packet) >= 0) {
      av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
      packet->stream_index = stream->index;
      if (av_interleaved_write_frame(format, packet) < 0) return false;
    }
    return true;
  }
};

AVCodecContext* OpenEncoder(Encoding& enc, const char* name, const std::function<void(AVCodecContext*)>& set,
                            AVStream** stream) {
  // The callback fills the size, rate and format fields before avcodec_open2, which needs them.
  // The global-header flag is added before opening when the container wants codec headers out of
  // band.
  const AVCodec* codec = avcodec_find_encoder_by_name(name);
  if (!codec) return nullptr;
  AVCodecContext* ctx = avcodec_alloc_context3(codec);
  set(ctx);
  if (enc.format->oformat->flags & AVFMT_GLOBALHEADER) ctx->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  if (avcodec_open2(ctx, codec, nullptr) < 0) {
    avcodec_free_context(&ctx);
    return nullptr;
  }
  *stream = avformat_new_stream(enc.format, nullptr);
  avcodec_parameters_from_context((*stream)->codecpar, ctx);
  (*stream)->time_base = ctx->time_base;
  return ctx;
}

}  // namespace

bool EncodeVideoFile(const std::filesystem::path& path, int width, int height, int frame_count,
                     const std::function<Picture(int)>& frame, const WavSound* sound,
                     const VideoEncodeOptions& options, std::string* error) {
  Encoding enc;
  if (avformat_alloc_output_context2(&enc.format, nullptr, nullptr, path.c_str()) < 0) {
    *error = path.string() + ": no container for this file name";
    return false;
  }
  enc.video = OpenEncoder(enc, options.video_codec.c_str(), [&](AVCodecContext* c) {
    c->width = width;
    c->height = height;
    c->time_base = {1, options.fps};
    c->framerate = {options.fps, 1};
    c->pix_fmt = AV_PIX_FMT_YUV420P;
    c->gop_size = 12;
    c->bit_rate = options.bit_rate;
    av_opt_set(c->priv_data, "preset", "veryfast", 0);
  }, &enc.video_stream);
  if (!enc.video) {
    *error = "the video encoder " + options.video_codec + " does not open";
    return false;
  }
  if (sound) {
    enc.audio = OpenEncoder(enc, "aac", [&](AVCodecContext* c) {
      c->sample_fmt = AV_SAMPLE_FMT_FLTP;
      c->sample_rate = sound->rate;
      av_channel_layout_default(&c->ch_layout, sound->channels);
      c->time_base = {1, sound->rate};
      c->bit_rate = 128000;
    }, &enc.audio_stream);
    if (!enc.audio) {
      *error = "the AAC encoder does not open";
      return false;
    }
  }
  if (!(enc.format->oformat->flags & AVFMT_NOFILE) &&
      avio_open(&enc.format->pb, path.c_str(), AVIO_FLAG_WRITE) < 0) {
    *error = path.string() + ": cannot be written";
    return false;
  }
  if (avformat_write_header(enc.format, nullptr) < 0) {
    *error = path.string() + ": the header cannot be written";
    return false;
  }
  // Source rows are read as packed BGR24 at the same size; only the pixel format changes.
  enc.scaler = sws_getContext(width, height, AV_PIX_FMT_BGR24, width, height, AV_PIX_FMT_YUV420P,
                              SWS_BILINEAR, nullptr, nullptr, nullptr);
  const int64_t sound_frames =
      sound ? static_cast<int64_t>(sound->samples.size()) / sound->channels : 0;
  int64_t sound_done = 0;
  auto send_sound_until = [&](int64_t until) {
    // Encoders with no fixed frame size report 0, and 1024 samples a frame is used then.
    const int chunk = enc.audio->frame_size > 0 ? enc.audio->frame_size : 1024;
    // Whole chunks are sent while the sound is behind `until`, so the sound may run up to one
    // chunk ahead. At 44100 Hz and 25 fps with 1024-sample chunks, frame 0 asks for 1764 sample
    // frames, and two chunks are sent, reaching 2048.
    while (sound_done < std::min(until, sound_frames)) {
      const int n = static_cast<int>(std::min<int64_t>(chunk, sound_frames - sound_done));
      av_frame_unref(enc.frame);
      enc.frame->format = AV_SAMPLE_FMT_FLTP;
      // The last chunk keeps the full size, with n real samples followed by silence.
      enc.frame->nb_samples = chunk;
      enc.frame->sample_rate = sound->rate;
      av_channel_layout_copy(&enc.frame->ch_layout, &enc.audio->ch_layout);
      if (av_frame_get_buffer(enc.frame, 0) < 0) return false;
      for (int ch = 0; ch < sound->channels; ++ch) {
        float* out = reinterpret_cast<float*>(enc.frame->data[ch]);
        for (int k = 0; k < chunk; ++k) {
          // Interleaved 16-bit samples go into one plane per channel, scaled by 1/32768 into the
          // range -1 to just under 1.
          out[k] = k < n ? sound->samples[static_cast<size_t>((sound_done + k) * sound->channels + ch)] /
                               32768.0f
                         : 0.0f;
        }
      }
      // Audio pts counts sample frames in the 1/rate time base set on the codec.
      enc.frame->pts = sound_done;
      sound_done += n;
      if (!enc.Send(enc.audio, enc.audio_stream, enc.frame)) return false;
    }
    return true;
  };
  for (int i = 0; i < frame_count; ++i) {
    Picture p = frame(i);
    if (p.width() != width || p.height() != height) {
      *error = "frame " + std::to_string(i) + " has another size";
      return false;
    }
    av_frame_unref(enc.frame);
    enc.frame->format = AV_PIX_FMT_YUV420P;
    enc.frame->width = width;
    enc.frame->height = height;
    if (av_frame_get_buffer(enc.frame, 0) < 0) return false;
    const uint8_t* src[1] = {p.Row(0)};
    const int src_stride[1] = {p.stride()};
    sws_scale(enc.scaler, src, src_stride, 0, height, enc.frame->data, enc.frame->linesize);
    // Video pts is the frame number in the 1/fps time base.
    enc.frame->pts = i;
    if (!enc.Send(enc.video, enc.video_stream, enc.frame)) {
      *error = "the video encoder failed";
      return false;
    }
    if (sound && !send_sound_until(static_cast<int64_t>(i + 1) * sound->rate / options.fps)) {
      *error = "the sound encoder failed";
      return false;
    }
  }
  // Sound longer than the pictures is sent in full after the last frame. Then the encoders are
  // flushed with nullptr and the trailer is written.
  if (sound && !send_sound_until(sound_frames)) {
    *error = "the sound encoder failed";
    return false;
  }
  if (!enc.Send(enc.video, enc.video_stream, nullptr) ||
      (sound && !enc.Send(enc.audio, enc.audio_stream, nullptr))) {
    *error = "the encoders failed at the end";
    return false;
  }
  if (av_write_trailer(enc.format) < 0) {
    *error = path.string() + ": the file cannot be finished";
    return false;
  }
  return true;
}

}  // namespace quill
