/*
 * Plays a movie from a movie archive member. It finds the member, reads its header and tables,
 * then shows frames at the header's period, skipping frames when playback runs late and redrawing
 * skipped whole frames at repeat frames. Decoded JPEG frames either go straight to the display at
 * the argument's origin while shown_ accumulates the picture, or, when enlarged, pass through a
 * 32-bit picture that is doubled and converted to 24 bits. Playback holds the menus, marks the
 * engine busy and turns clicks into interrupts. Every buffer is released afterwards, and
 * WriteState records the name, frame and skip count.
 */
#include "media/movie_player.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "common/file_util.h"
#include "common/sjis.h"
#include "common/text_util.h"
#include "engine/engine.h"
#include "graphics/display_pieces.h"
#include "graphics/jpeg_picture.h"

namespace quill {
namespace {

// The argument's pieces: NAME before the first comma, X and Y after the first and second, the
// expression after the third.
struct MovieArguments {
  std::string name;
  int x = 0, y = 0;
  std::string_view expression;
};

// For "op,10,20,1" the name is "op", X and Y are what ParseInt reads after the first and second
// commas, and the expression is "1". A missing comma leaves the later fields at their defaults,
// and the expression views into arg.
MovieArguments ReadMovieArguments(std::string_view arg) {
  MovieArguments a;
  size_t c1 = arg.find(',');
  a.name = std::string(arg.substr(0, c1));
  if (c1 == std::string_view::npos) return a;
  std::string_view rest = arg.substr(c1 + 1);
  a.x = ParseInt(rest);
  size_t c2 = rest.find(',');
  if (c2 == std::string_view::npos) return a;
  rest = rest.substr(c2 + 1);
  a.y = ParseInt(rest);
  size_t c3 = rest.find(',');
  if (c3 != std::string_view::npos) a.expression = rest.substr(c3 + 1);
  return a;
}

}  // namespace

MoviePeriod MoviePeriodFor(uint32_t frame_ms, bool enlarged) {
  MoviePeriod p;
  // A period of 0 would divide by zero when a frame is late; it plays as 1 ms.
  p.ms = std::max<int64_t>(frame_ms, 1);
  if (enlarged) {
    // Enlarged playback also keeps a microsecond period: 33 ms becomes 33333, 15 ms becomes 66666,
    // and any other period is ms × 1000.
    p.microseconds = frame_ms == 33 ? 33333 : frame_ms == 15 ? 66666 : p.ms * 1000;
  }
  return p;
}

bool MoviePlayer::ReadFrame(size_t i) {
  if (!movie_.FrameReadable(i)) return false;
  const MovieFrame& f = movie_.frames[i];
  data_.resize(f.size);
  // clear() drops a failure state left by an earlier read, which would otherwise make the seek and
  // read fail.
  source_.file.clear();
  source_.file.seekg(static_cast<std::streamoff>(source_.member_offset + f.offset));
  source_.file.read(reinterpret_cast<char*>(data_.data()), f.size);
  if (!source_.file) return false;
  // A damaged scan still shows the rows it decoded.
  PictureDecodeResult r = DecodeJpegPicture(data_, jpeg_);
  return r.ok || r.target_written;
}

void MoviePlayer::ShowPicture(const Picture& piece, int x, int y) {
  if (enlarged_) {
    // Enlarged: the piece is drawn into the 32-bit source at its place, and the whole source is
    // doubled, converted and shown at the origin. Plain: shown_ keeps the composite picture while
    // only the piece goes to the display.
    DrawInto32(source32_, piece, x, y);
    Upscale2x(source32_, output32_);
    ConvertTo24(output32_, output24_);
    ShowOnDisplay(engine_, output24_, origin_x_, origin_y_);
  } else {
    CopyPicture(shown_, x, y, piece);
    ShowOnDisplay(engine_, piece, origin_x_ + x, origin_y_ + y);
  }
}

void MoviePlayer::ShowFrame(size_t i) {
  if (!ReadFrame(i)) return;
  const MovieFrame& f = movie_.frames[i];
  // Whole frames ignore the frame's x and y and draw at the origin.
  if (f.type == kMovieWhole) {
    ShowPicture(jpeg_, 0, 0);
  } else {
    ShowPicture(jpeg_, f.x, f.y);
  }
}

// A repeat frame after skipped frames: the skipped whole frames are drawn again, walking back,
// until a patch stops the walk.
void MoviePlayer::CatchUp(size_t i) {
  // The walk goes back at most skipped_ frames and never before frame 0, passing over repeat
  // frames. At i 10 with skipped_ 3, frames 9, 8 and 7 are checked.
  for (int64_t j = static_cast<int64_t>(i) - 1; j >= static_cast<int64_t>(i) - skipped_ && j >= 0;
       --j) {
    uint16_t type = movie_.frames[static_cast<size_t>(j)].type;
    if (type == kMoviePatch) break;
    if (type == kMovieWhole) ShowFrame(static_cast<size_t>(j));
  }
}

// `anim` leaves its last frame in the screen buffer and on the display. A movie that ends on a
// patch leaves the patch at its own place over what the movie showed, not at the origin.
void MoviePlayer::LeaveLastFrame() {
  // frames is not empty here, because PlayMovie returns before playback when the table is empty.
  const size_t last = movie_.frames.size() - 1;
  // A last frame that cannot be read, or that is a repeat, leaves shown_ as it stands.
  if (ReadFrame(last) && movie_.frames[last].type != kMovieRepeat) {
    const MovieFrame& f = movie_.frames[last];
    int x = f.type == kMoviePatch ? f.x : 0, y = f.type == kMoviePatch ? f.y : 0;
    CopyPicture(shown_, x, y, jpeg_);
  }
  ShowOnDisplayAndScreen(engine_, shown_, origin_x_, origin_y_);
}

void MoviePlayer::StartAudio(const std::string& path) {
  // audio_ records what was started: 0 nothing, 1 a track played from memory, 2 a stream.
  // PlayMovie stops the matching one afterwards.
  audio_ = 0;
  const MovieHeader& h = movie_.header;
  if (h.audio_size == 0) return;
  // An audio track outside the member plays nothing.
  if (!movie_.AudioReadable()) return;
  const uint64_t at = source_.member_offset + h.audio_offset;
  // Tracks of kMovieAudioStreamBytes or more stream from the archive; smaller ones are read into
  // memory whole.
  if (h.audio_size >= kMovieAudioStreamBytes) {
    if (engine_.sound().StartMovieAudioStream(path, at, h.audio_size)) audio_ = 2;
    return;
  }
  std::optional<std::vector<uint8_t>> audio = ReadFileRange(path, at, h.audio_size);
  if (!audio) return;
  engine_.sound().PlayMovieAudio(*audio);
  audio_ = 1;
}

void MoviePlayer::PlayMovie(std::string_view arg, bool enlarged) {
  MovieArguments a = ReadMovieArguments(arg);
  // Evaluated once, before the lookup. A nonzero value lets a click end the movie.
  const int32_t may_stop = EvalExpression(a.expression, engine_.banks(), engine_);
  const ResourceArchive* archive = nullptr;
  int member = -1;
  // The first archive whose index holds the name is used.
  for (const ResourceArchive& candidate : engine_.resources().movies) {
    member = candidate.index.Find(a.name);
    if (member >= 0) {
      archive = &candidate;
      break;
    }
  }
  if (!archive) return;
  const std::string path = archive->path.string();
  const uint64_t offset = archive->index.offsets[static_cast<size_t>(member)];
  const uint64_t size = archive->index.sizes[static_cast<size_t>(member)];
  std::string error;
  // Only the header is read at first. The tables are read once the header gives their length, and
  // a member too short for them ends the command.
  std::optional<std::vector<uint8_t>> head =
      ReadFileRange(path, offset, std::min<uint64_t>(size, kMovieHeaderSize));
  std::optional<MovieHeader> header = head ? ReadMovieHeader(*head, &error) : std::nullopt;
  if (!header || MovieTablesEnd(*header) > size) return;
  std::optional<std::vector<uint8_t>> tables = ReadFileRange(path, offset, MovieTablesEnd(*header));
  std::optional<MovieContainer> movie =
      tables ? ReadMovieContainer(*tables, size, &error) : std::nullopt;
  if (!movie || movie->frames.empty()) return;
  // The archive is kept open for the frame reads and closed once playback ends.
  source_.file.open(archive->path, std::ios::binary);
  if (!source_.file) return;
  source_.member_offset = offset;
  movie_ = std::move(*movie);
  name_ = a.name;
  enlarged_ = enlarged;
  origin_x_ = a.x;
  origin_y_ = a.y;
  const int w = static_cast<int>(movie_.header.width), h = static_cast<int>(movie_.header.height);

  Engine& e = engine_;
  Platform& platform = e.platform();
  e.menus().HoldAll(true);
  const MoviePeriod period = MoviePeriodFor(movie_.header.frame_ms, enlarged);
  StartAudio(path);
  e.busy = true;
  e.transition_running = true;  // a click only sets transition_interrupt
  e.transition_interrupt = 0;
  playing_ = true;
  if (enlarged) {
    // The screen buffer is filled white only for enlarged playback, and shown_ is created only for
    // plain playback.
    e.screen().Fill(255, 255, 255);
    source32_.Create(w, h);
    output32_.Create(2 * w, 2 * h);
  } else {
    shown_.Create(w, h);
  }

  const uint32_t start = platform.NowMs();
  const size_t n = movie_.frames.size();
  skipped_ = 0;
  for (size_t i = 0; i < n;) {
    frame_ = i;
    switch (movie_.frames[i].type) {
      case kMovieWhole:
        ShowFrame(i);
        break;
      case kMoviePatch:
        if (skipped_ == 0) ShowFrame(i);
        break;
      case kMovieRepeat:
        if (skipped_ > 0) CatchUp(i);
        break;
      default:
        break;
    }
    platform.PumpMessages();
    // late is the elapsed time minus frame i's due time, with the uint32 subtraction keeping the
    // difference right across a NowMs wraparound. With a 33 ms period and 100 ms late: skipped_ 3,
    // a 32 ms sleep, and i advances by 4.
    const int64_t late =
        static_cast<int64_t>(static_cast<uint32_t>(platform.NowMs() - start)) - period.Due(i);
    if (late > period.ms) {
      skipped_ = late / period.ms;
      if (late % period.ms != 0) platform.SleepMs(static_cast<uint32_t>(period.ms - late % period.ms));
      i += static_cast<size_t>(skipped_) + 1;
    } else {
      // On time (late 0) this sleeps a full period, early frames sleep longer, and a frame exactly
      // one period late does not sleep.
      if (late != period.ms) platform.SleepMs(static_cast<uint32_t>(period.ms - late));
      ++i;
      skipped_ = 0;
    }
    // A click ends the movie only when may_stop is nonzero, and then S-bank entry 36 is set to 1.
    if (e.transition_interrupt == 1 && may_stop != 0) {
      e.banks().SetS(36, 1);
      break;
    }
    // A close request or the end of a headless run ends the movie too.
    if (e.transition_interrupt == 2 || platform.ShouldStop()) break;
  }
  // Only plain playback leaves its last frame, since shown_ exists only then.
  if (!enlarged) LeaveLastFrame();

  if (audio_ == 1) e.sound().StopMovieAudio();
  if (audio_ == 2) e.sound().StopMovieAudioStream();
  audio_ = 0;
  e.transition_running = false;
  e.transition_interrupt = 0;
  e.busy = false;
  e.menus().HoldAll(false);
  playing_ = false;
  source_.file.close();
  // Every buffer and the parsed movie are released, so the next PlayMovie starts from empty state.
  movie_ = {};
  data_ = {};
  jpeg_ = {};
  shown_ = {};
  source32_ = {};
  output32_ = {};
  output24_ = {};
}

void MoviePlayer::WriteState(nlohmann::ordered_json& movie) const {
  // frame_ is the index last handled, and the name is converted lossily from Shift-JIS to UTF-8.
  movie = {{"name", SjisToUtf8Lossy(name_)},
           {"frame", frame_},
           {"skipped", skipped_},
           {"enlarged", enlarged_}};
}

}  // namespace quill
