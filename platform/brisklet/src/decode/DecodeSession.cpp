// Packets to timed, trimmed pictures and audio blocks.
#include "decode/DecodeSession.h"

#include <algorithm>
#include <cmath>

#include "win32/Log.h"
#include "win32/Threads.h"

namespace brisklet::decode {
namespace {

constexpr platform::Logger kDecodeSessionLog("Brisklet");

// Times within a microsecond count as equal, so that a frame stamped 25/25 s belongs to [1, 3).
constexpr double kTimeSlack = 1e-6;
// Damage that goes on this long is no longer skipped: the source is unreadable from there.
constexpr int kMaxErrorsInARow = 100;
// Skipped packets logged one by one before the log goes quiet.
constexpr int kLoggedSkips = 5;

bool IsOutOfMemory(int error) { return error == AVERROR(ENOMEM); }

}  // namespace

bool DecodeSession::Open(MediaInput& input, const ProbedMedia& media, const SessionSetup& setup) {
  input_ = &input;
  previewing_ = setup.formatCode == 1;  // YUY2 is what the preview asks for
  AVFormatContext* format = input.format();
  if (!format) return false;
  startOffset_ = input.StartSeconds();
  rangeStart_ = setup.rangeStart > 0 ? setup.rangeStart : 0.0;
  rangeEnd_ = setup.rangeEnd >= 0 ? setup.rangeEnd : std::numeric_limits<double>::infinity();
  discardBefore_ = rangeStart_;
  readAnything_ = setup.inputUsed;
  packet_.reset(av_packet_alloc());
  frame_.reset(av_frame_alloc());
  if (!packet_ || !frame_) return false;

  for (unsigned i = 0; i < format->nb_streams; ++i) format->streams[i]->discard = AVDISCARD_ALL;
  if (setup.videoEntry >= 0 && setup.videoEntry < media.info.videoStreamCount) {
    const BriskletVideoStreamEntry& entry = media.info.videoStreams[setup.videoEntry];
    const size_t entryIndex = size_t(setup.videoEntry);
    const int rotation = entryIndex < media.videoRotations.size() ? media.videoRotations[entryIndex] : 0;
    if (!framePacker_.Setup(setup.formatCode, entry.width, entry.height, rotation)) {
      kDecodeSessionLog.printf("cannot hand out frames of format %d at %dx%d", setup.formatCode, entry.width, entry.height);
      return false;
    }
    if (!OpenTrack(video_, media.videoStreams[size_t(setup.videoEntry)], entry.framesPerSecond)) return false;
  }
  if (setup.audioEntry >= 0 && setup.audioEntry < media.info.audioStreamCount) {
    const BriskletAudioStreamEntry& entry = media.info.audioStreams[setup.audioEntry];
    audioPacker_.Setup(entry.sampleRate, DeliveredChannels(entry.channels));
    if (!OpenTrack(audio_, media.audioStreams[size_t(setup.audioEntry)], 0)) return false;
  }
  if (rangeStart_ > 0 || readAnything_) SeekTo(rangeStart_);
  return true;
}

bool DecodeSession::OpenTrack(Track& track, int streamIndex, double framesPerSecond) {
  AVStream* stream = input_->format()->streams[streamIndex];
  const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
  AvCodecContextPtr context(codec ? avcodec_alloc_context3(codec) : nullptr);
  int result = context ? avcodec_parameters_to_context(context.get(), stream->codecpar) : AVERROR(ENOMEM);
  if (result >= 0) {
    context->pkt_timebase = stream->time_base;
    // A conversion's pictures decode on the codec's own threads, half as many as the process may
    // use cores: the conversion's own stages and the encoders' threads run beside them, and the
    // command line's count (a thread more than the cores) kept them waiting for a core (720p
    // RealMedia: wall time 1.22 to 1.06 of the command line's; 1080p FLV 1.10 to 0.96; peak
    // memory a fifth lower). A preview decodes on one: worker threads hold pictures back, so it
    // would answer a seek later. So does a build under the thread sanitizer: the workers hand
    // buffers over through atomics of an uninstrumented library that it cannot follow.
#if defined(__SANITIZE_THREAD__)
    context->thread_count = 1;
#else
    const int cores = int(platform::UsableProcessors());
    context->thread_count = previewing_ ? 1 : std::min(cores, std::max(2, cores / 2));
#endif
    result = avcodec_open2(context.get(), codec, nullptr);
  }
  if (result < 0) {
    kDecodeSessionLog.printf("cannot open the %s decoder of stream %d: %s", avcodec_get_name(stream->codecpar->codec_id),
                streamIndex, AvErrorText(result).c_str());
    return false;
  }
  stream->discard = AVDISCARD_DEFAULT;
  track.streamIndex = streamIndex;
  track.codec = std::move(context);
  track.timeBase = stream->time_base;
  track.framesPerSecond = framesPerSecond;
  return true;
}

DecodeSession::Track* DecodeSession::TrackOf(int streamIndex) {
  if (video_.active() && video_.streamIndex == streamIndex) return &video_;
  if (audio_.active() && audio_.streamIndex == streamIndex) return &audio_;
  return nullptr;
}

bool DecodeSession::AllDone() const {
  return (!video_.active() || video_.done) && (!audio_.active() || audio_.done);
}

double DecodeSession::Seconds(std::int64_t timestamp, AVRational timeBase) const {
  return double(timestamp) * timeBase.num / timeBase.den - startOffset_;
}

bool DecodeSession::LastVideoStart(double* seconds) const {
  if (!video_.active() || !std::isfinite(video_.lastStart)) return false;
  *seconds = video_.lastStart;
  return true;
}

void DecodeSession::SeekTo(double seconds) {
  const double target = std::max(seconds, rangeStart_);
  discardBefore_ = target;
  seekTarget_ = target;
  seekBackoff_ = 1.0;
  if (target <= 0 && !readAnything_) return;  // already at the start
  SeekBefore(target);
  checkSeek_ = target > 0;
}

// Positions the demuxer at or before the given time and forgets what the decoders hold.
void DecodeSession::SeekBefore(double seconds) {
  AVFormatContext* format = input_->format();
  held_.clear();
  ++seeks_;
  bool fromStart = seconds <= 0;
  int result;
  if (seconds <= 0) {
    // Streams without an index (transport and program streams) start at their first byte; a
    // search by time stamp may land past the first key frame.
    const bool stream = format->iformat && (format->iformat->flags & AVFMT_TS_DISCONT);
    const std::int64_t start = format->start_time != AV_NOPTS_VALUE ? format->start_time : 0;
    result = stream ? av_seek_frame(format, -1, 0, AVSEEK_FLAG_BYTE) : AVERROR(ENOSYS);
    if (result < 0) result = avformat_seek_file(format, -1, INT64_MIN, start, start, 0);
  } else {
    const auto timestamp = std::int64_t(std::llround((seconds + startOffset_) * AV_TIME_BASE));
    result = avformat_seek_file(format, -1, INT64_MIN, timestamp, timestamp, 0);
    if (result < 0) result = av_seek_frame(format, -1, timestamp, AVSEEK_FLAG_BACKWARD);
  }
  if (result < 0) {
    kDecodeSessionLog.printf("cannot seek to %.3f s (%s); decoding from the start instead", seconds, AvErrorText(result).c_str());
    result = av_seek_frame(format, -1, 0, AVSEEK_FLAG_BYTE);
    checkSeek_ = false;
    fromStart = true;
    if (result < 0) kDecodeSessionLog.printf("cannot seek to the start either: %s", AvErrorText(result).c_str());
  }
  for (Track* track : {&video_, &audio_}) {
    if (!track->active()) continue;
    avcodec_flush_buffers(track->codec.get());
    track->done = false;
    track->haveNext = false;
    track->lastStart = -std::numeric_limits<double>::infinity();
    track->errorsInARow = 0;
    // From the start of the file everything is decoded as it comes.
    track->checkLanding = !fromStart;
  }
  audioPacker_.Reset();
}

void DecodeSession::SeekFurtherBack() {
  // Go further back each time; at the start of the file everything is decoded and dropped.
  const double earlier = seekTarget_ - seekBackoff_;
  seekBackoff_ *= 2;
  SeekBefore(std::max(earlier, 0.0));
  checkSeek_ = earlier > 0;
}

bool DecodeSession::RedoLateSeek(double itemTime, double itemDuration) {
  if (!checkSeek_) return false;
  checkSeek_ = false;
  if (itemTime <= seekTarget_ + itemDuration + kTimeSlack) return false;
  // Some containers land on a point after the target: go further back and drop the surplus.
  SeekFurtherBack();
  return true;
}

DecodeSession::Landing DecodeSession::CheckLanding(Track& track, const AVPacket& packet) {
  const std::int64_t stamp = packet.pts != AV_NOPTS_VALUE ? packet.pts : packet.dts;
  if (stamp == AV_NOPTS_VALUE) return Landing::Skip;  // undated: wait for one that tells
  const double time = Seconds(stamp, track.timeBase);
  const double duration = packet.duration > 0 ? double(packet.duration) * av_q2d(track.timeBase) : 0.0;
  const bool video = &track == &video_;
  const bool early = time <= seekTarget_ + duration + kTimeSlack;
  if (early && (!video || (packet.flags & AV_PKT_FLAG_KEY))) {
    track.checkLanding = false;
    return Landing::Decode;
  }
  if (early) return Landing::Skip;  // a picture that depends on one before it
  // Past the target with no key frame (or sound) before it: what lies between is missing.
  SeekFurtherBack();
  return Landing::Redone;
}

DecodeSession::Status DecodeSession::Step(DecodeSink& sink) {
  if (AllDone()) return Status::End;
  AVFormatContext* format = input_->format();
  const int result = av_read_frame(format, packet_.get());
  if (result == AVERROR(EAGAIN)) return Status::More;
  if (result < 0) {
    if (input_->ReadFailed()) {
      kDecodeSessionLog.printf("read error in the source at byte %lld", static_cast<long long>(avio_tell(format->pb)));
      return Status::Failed;
    }
    if (result == AVERROR_EOF || avio_feof(format->pb)) return Finish(sink);
    if (IsOutOfMemory(result) || ++readErrorsInARow_ > kMaxErrorsInARow) {
      kDecodeSessionLog.printf("the source cannot be read on: %s", AvErrorText(result).c_str());
      return Status::Failed;
    }
    if (++skipped_ <= kLoggedSkips) kDecodeSessionLog.printf("damaged data skipped: %s", AvErrorText(result).c_str());
    return Status::More;
  }
  readErrorsInARow_ = 0;
  readAnything_ = true;
  Track* track = TrackOf(packet_->stream_index);
  Status status = Status::More;
  if (track == &audio_ && video_.active() && video_.checkLanding) {
    if (AVPacket* copy = av_packet_clone(packet_.get())) held_.emplace_back(copy);
    av_packet_unref(packet_.get());
    return Status::More;
  }
  Landing landing = Landing::Decode;
  if (track && !track->done && track->checkLanding) landing = CheckLanding(*track, *packet_);
  if (track && !track->done && landing == Landing::Decode) status = Decode(*track, packet_.get(), sink);
  if (status == Status::More && track == &video_ && landing == Landing::Decode && !held_.empty())
    status = ReleaseHeld(sink);
  av_packet_unref(packet_.get());
  return status;
}

DecodeSession::Status DecodeSession::ReleaseHeld(DecodeSink& sink) {
  while (!held_.empty()) {
    AvPacketPtr packet = std::move(held_.front());
    held_.pop_front();
    if (audio_.done) continue;
    if (audio_.checkLanding) {
      const Landing landing = CheckLanding(audio_, *packet);
      if (landing == Landing::Redone) return Status::More;  // went further back: nothing is held now
      if (landing == Landing::Skip) continue;
    }
    const Status status = Decode(audio_, packet.get(), sink);
    if (status != Status::More) return status;
  }
  return Status::More;
}

// The end of the file: what the decoders still hold comes out, then every stream is done.
DecodeSession::Status DecodeSession::Finish(DecodeSink& sink) {
  // A video stream that ended before it landed: the sound held for it goes out as it is.
  video_.checkLanding = false;
  const int seeks = seeks_;
  if (const Status released = ReleaseHeld(sink); released != Status::More || seeks_ != seeks) return released;
  for (Track* track : {&video_, &audio_}) {
    if (!track->active() || track->done) continue;
    const Status status = Decode(*track, nullptr, sink);
    if (status != Status::More) return status;
    if (track == &audio_ && audioPacker_.Drain() && audioPacker_.samples() > 0) {
      const Status drained = DeliverAudioBlock(*track, track->nextTime, sink);
      if (drained != Status::More) return drained;
    }
    track->done = true;
  }
  return Status::End;
}

DecodeSession::Status DecodeSession::Decode(Track& track, const AVPacket* packet, DecodeSink& sink) {
  // Pictures left from an interrupted hand-out come first, so that the decoder takes input again.
  Status status = Receive(track, sink);
  if (status != Status::More) return status;
  const int result = avcodec_send_packet(track.codec.get(), packet);
  if (result < 0 && result != AVERROR_EOF && result != AVERROR(EAGAIN)) {
    if (IsOutOfMemory(result) || ++track.errorsInARow > kMaxErrorsInARow) {
      kDecodeSessionLog.printf("stream %d cannot be decoded on: %s", track.streamIndex, AvErrorText(result).c_str());
      return Status::Failed;
    }
    if (++skipped_ <= kLoggedSkips)
      kDecodeSessionLog.printf("damaged packet of stream %d skipped: %s", track.streamIndex, AvErrorText(result).c_str());
    return Status::More;
  }
  return Receive(track, sink);
}

DecodeSession::Status DecodeSession::Receive(Track& track, DecodeSink& sink) {
  for (;;) {
    const int result = avcodec_receive_frame(track.codec.get(), frame_.get());
    if (result == AVERROR(EAGAIN) || result == AVERROR_EOF) return Status::More;
    if (result < 0) {
      if (IsOutOfMemory(result) || ++track.errorsInARow > kMaxErrorsInARow) {
        kDecodeSessionLog.printf("stream %d cannot be decoded on: %s", track.streamIndex, AvErrorText(result).c_str());
        return Status::Failed;
      }
      if (++skipped_ <= kLoggedSkips)
        kDecodeSessionLog.printf("damaged frame of stream %d skipped: %s", track.streamIndex, AvErrorText(result).c_str());
      continue;
    }
    track.errorsInARow = 0;
    Status status;
    if (&track == &video_) {
      status = EmitVideo(track, sink);
    } else {
      const std::int64_t timestamp = frame_->best_effort_timestamp;
      const double frameTime = timestamp != AV_NOPTS_VALUE ? Seconds(timestamp, track.timeBase) : NAN;
      status = EmitAudio(track, frameTime, sink);
    }
    av_frame_unref(frame_.get());
    if (status != Status::More || track.done) return status;
  }
}

DecodeSession::Status DecodeSession::EmitVideo(Track& track, DecodeSink& sink) {
  double duration = 0;
  if (frame_->pkt_duration > 0) duration = double(frame_->pkt_duration) * track.timeBase.num / track.timeBase.den;
  if (duration <= 0) duration = track.framesPerSecond > 0 ? 1.0 / track.framesPerSecond : 0.04;
  const std::int64_t timestamp = frame_->best_effort_timestamp;
  double start = timestamp != AV_NOPTS_VALUE ? Seconds(timestamp, track.timeBase) : track.nextTime;
  if (!std::isfinite(start)) start = track.nextTime;
  if (start <= track.lastStart) start = track.lastStart + duration;  // times only rise
  track.lastStart = start;
  track.nextTime = start + duration;
  track.haveNext = true;
  if (RedoLateSeek(start, duration)) return Status::More;
  if (start < discardBefore_ - kTimeSlack) return Status::More;
  if (start >= rangeEnd_ - kTimeSlack) {
    track.done = true;
    return Status::More;
  }
  if (!framePacker_.Pack(frame_.get())) {
    ++skipped_;
    return Status::More;
  }
  return sink.DeliverVideo(start, start + duration, framePacker_.data()) ? Status::More : Status::Interrupted;
}

DecodeSession::Status DecodeSession::EmitAudio(Track& track, double frameTime, DecodeSink& sink) {
  if (!audioPacker_.Pack(frame_.get())) {
    ++skipped_;
    return Status::More;
  }
  if (audioPacker_.samples() == 0) return Status::More;
  // Blocks follow on sample by sample; a stamp that jumps (a gap or a seek) starts a new run.
  double start = track.nextTime;
  if (!track.haveNext || (std::isfinite(frameTime) && std::fabs(frameTime - track.nextTime) > 0.1))
    start = std::isfinite(frameTime) ? frameTime : track.nextTime;
  if (!video_.active() && RedoLateSeek(start, double(audioPacker_.samples()) / audioPacker_.rate()))
    return Status::More;
  return DeliverAudioBlock(track, start, sink);
}

DecodeSession::Status DecodeSession::DeliverAudioBlock(Track& track, double start, DecodeSink& sink) {
  const int rate = audioPacker_.rate();
  const int samples = audioPacker_.samples();
  track.nextTime = start + double(samples) / rate;
  track.haveNext = true;
  if (start >= rangeEnd_ - kTimeSlack) {
    track.done = true;
    return Status::More;
  }
  // Sample i plays at start + i / rate; keep those in [discardBefore, rangeEnd).
  auto index = [&](double time) {
    return int(std::clamp(std::ceil((time - start) * rate - 1e-3), 0.0, double(samples)));
  };
  const int first = index(discardBefore_);
  int last = samples;
  if (std::isfinite(rangeEnd_)) {
    last = index(rangeEnd_);
    if (last < samples) track.done = true;
  }
  if (first >= last) return Status::More;
  const int frameBytes = audioPacker_.channels() * 2;
  const bool go = sink.DeliverAudio(start + double(first) / rate, start + double(last) / rate,
                                    audioPacker_.data() + std::size_t(first) * frameBytes, (last - first) * frameBytes);
  return go ? Status::More : Status::Interrupted;
}

}  // namespace brisklet::decode
