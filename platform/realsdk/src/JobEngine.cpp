// Passes, encoders and the RealMedia file of one job.
#include "JobEngine.h"

#include <filesystem>
#include <random>

#include "Samples.h"
#include "win32/Log.h"

namespace realsdk::standin {
namespace {

// Runs a job through its states: idle, an optional analysis pass, the final pass, then finished or
// failed. start opens the first pass, deliver feeds samples to the encoders, and endOfStream moves
// on once every planned stream has ended. Packets reach the file through callbacks that add the
// stream's index. start, deliver and close take mutex_, and the other steps run with it already
// held.
constexpr platform::Logger kJobEngineLog("realsdk");

std::string StatisticsFileName(const std::string& folder) {
  std::random_device random;
  char name[32];
  // A random number in eight hex digits, as in Temp0000beef.tmp, keeps jobs that share a folder
  // apart.
  std::snprintf(name, sizeof name, "Temp%08x.tmp", unsigned(random()));
  std::string path = folder;
  if (!path.empty() && path.back() != '/') path += '/';
  return path + name;
}

}  // namespace

JobEngine::JobEngine(Ref<EventManager> events) : events_(std::move(events)) {}

JobEngine::~JobEngine() {
  close();
}

Result JobEngine::start(EncodePlan plan) {
  std::lock_guard lock(mutex_);
  if (state_ != State::kIdle) return kUnexpected;
  plan_ = std::move(plan);
  if (plan_.video)
    frameBytes_ = VideoFrameBytes(plan_.video->pixelFormat, plan_.video->inputWidth, plan_.video->inputHeight);
  std::string error;
  // In a two-pass job the samples are delivered twice and the output file is not created until the
  // first round ends. Without video the first round has nothing to analyse, yet it still has to be
  // ended.
  if (plan_.twoPass) {
    if (plan_.video) {
      video_ = VideoEncoder::Open(*plan_.video, EncodePass::kAnalysis, {}, false, &error);
      if (!video_) {
        kJobEngineLog.printf("cannot start the analysis pass: %s", error.c_str());
        return kFail;
      }
      if (!plan_.tempDir.empty()) {
        statisticsPath_ = StatisticsFileName(plan_.tempDir);
        statisticsFile_.open(statisticsPath_, std::ios::binary | std::ios::trunc);
        if (!statisticsFile_) kJobEngineLog.printf("cannot write %s: the statistics stay in memory", statisticsPath_.c_str());
      }
    }
    state_ = State::kAnalysis;
  } else if (Result r = openFinalPass(EncodePass::kSingle, {}, &error); Failed(r)) {
    kJobEngineLog.printf("cannot start: %s", error.c_str());
    return r;
  }
  events_->post(kEventStarted);
  return kOk;
}

Result JobEngine::openFinalPass(EncodePass pass, const std::string& statistics, std::string* error) {
  // The order matters: the writer says whether the encoders need global headers, the streams are
  // described by opened encoders, and begin needs all streams in place.
  writer_ = RealMediaWriter::Create(plan_.filename, error);
  if (!writer_) return kFail;
  const bool globalHeader = writer_->needsGlobalHeader();
  if (plan_.video) {
    video_ = VideoEncoder::Open(*plan_.video, pass, statistics, globalHeader, error);
    if (!video_) return kFail;
    videoStream_ = writer_->addStream(video_->context());
  }
  if (plan_.audio) {
    audio_ = AudioEncoder::Open(*plan_.audio, globalHeader, error);
    if (!audio_) return kFail;
    audioStream_ = writer_->addStream(audio_->context());
  }
  if ((plan_.video && videoStream_ < 0) || (plan_.audio && audioStream_ < 0)) {
    *error = "cannot add the streams to the file";
    return kFail;
  }
  if (!writer_->begin(plan_.metadata, error)) return kFail;
  if (video_) {
    // The worker's callback uses video_ and writer_, so stopPictures has to run before either of
    // them is reset.
    pictures_ = std::make_unique<brisklet::PictureWorker>([this](AVFrame& picture) {
      return video_->encodePicture(
          picture, [this](AVPacket* packet, AVRational timeBase) { return writer_->write(packet, timeBase, videoStream_); });
    });
  }
  // After an analysis pass both flags are still set from the first round, and the second round's
  // samples would be refused.
  videoEnded_ = audioEnded_ = false;
  state_ = State::kFinal;
  events_->post(kEventOutputFile, 0, plan_.filename);
  return kOk;
}

Result JobEngine::deliver(StreamKind kind, IMediaSample* sample) {
  MediaSample* own = OwnObject<MediaSample>(sample);
  if (!own) return kInvalidArgument;
  std::lock_guard lock(mutex_);
  if (state_ != State::kAnalysis && state_ != State::kFinal) return kUnexpected;
  const bool video = kind == StreamKind::kVideo;
  // Checked before the payload, so data in a sample with this flag is not encoded.
  if (own->flags() & kSampleEndOfStream) return endOfStream(kind);
  if (video ? videoEnded_ : audioEnded_) {
    kJobEngineLog.printf("%s sample after the end of its stream refused", video ? "video" : "audio");
    return kUnexpected;
  }
  if (video) {
    // A shorter sample would be read past its end; a longer one is accepted.
    if (own->Length() < frameBytes_) {
      kJobEngineLog.printf("video sample of %zu bytes refused: a frame has %zu", own->Length(), frameBytes_);
      return kInvalidArgument;
    }
    // Only openFinalPass creates the worker, so analysis samples take the direct path below.
    if (pictures_) {
      const std::uint8_t* frame = own->Data();
      const std::int64_t startMs = own->startMs();
      const bool taken =
          pictures_->Submit([&](AVFrame& picture) { return video_->prepare(frame, startMs, picture); });
      return taken ? kOk : fail("video encoding failed");
    }
    const bool analysis = state_ == State::kAnalysis;
    // The empty sink makes the analysis pass drop its packets; only the statistics matter there.
    const PacketSink sink = analysis ? PacketSink() : [this](AVPacket* packet, AVRational timeBase) {
      return writer_->write(packet, timeBase, videoStream_);
    };
    if (!video_->encode(own->Data(), own->startMs(), sink)) return fail("video encoding failed");
    if (analysis && statisticsFile_) {
      const std::string& statistics = video_->statistics();
      // The statistics text keeps growing, so only the new part is appended: with 500 bytes
      // written out of 800, the last 300 go out.
      statisticsFile_.write(statistics.data() + statisticsWritten_, std::streamsize(statistics.size() - statisticsWritten_));
      statisticsFile_.flush();
      statisticsWritten_ = statistics.size();
    }
    return kOk;
  }
  if (state_ == State::kAnalysis) return kOk;  // audio has no analysis
  if (!audio_->encode(own->Data(), own->Length(), [this](AVPacket* packet, AVRational timeBase) {
        return writer_->write(packet, timeBase, audioStream_);
      }))
    return fail("audio encoding failed");
  return kOk;
}

bool JobEngine::allStreamsEnded() const {
  // A stream that is not in the plan counts as ended, so a job with video alone does not wait for
  // audio.
  return (!plan_.video || videoEnded_) && (!plan_.audio || audioEnded_);
}

Result JobEngine::endOfStream(StreamKind kind) {
  (kind == StreamKind::kVideo ? videoEnded_ : audioEnded_) = true;
  if (!allStreamsEnded()) return kOk;
  if (state_ == State::kAnalysis) {
    std::string statistics;
    if (video_) {
      // The encoder is flushed before its statistics are read, and they are copied out before it
      // is destroyed. The second pass gets this string, not the file.
      if (!video_->finish(nullptr)) return fail("the analysis pass failed");
      statistics = video_->statistics();
      video_.reset();
    }
    statisticsFile_.close();
    std::string error;
    if (Failed(openFinalPass(EncodePass::kFinal, statistics, &error))) return fail("cannot open the second pass: " + error);
    // Posted once the second pass is open, so the output file event comes before this one.
    events_->post(kEventAnalysisDone);
    return kOk;
  }
  if (!finishFile()) return fail("cannot finish " + plan_.filename);
  state_ = State::kFinished;
  removeStatisticsFile();
  events_->post(kEventFinished);
  return kOk;
}

bool JobEngine::stopPictures() {
  if (!pictures_) return true;
  const bool encoded = pictures_->Finish();
  pictures_.reset();
  return encoded;
}

bool JobEngine::finishFile() {
  // Waiting pictures must be through the encoder before it is flushed below.
  bool ok = stopPictures();
  if (!ok) kJobEngineLog("video encoding failed");
  // The call stands left of "&& ok" so that it runs even after an earlier failure; the file is
  // still closed as completely as possible, and one failure makes the whole result false.
  if (video_ && writer_)
    ok = video_->finish([this](AVPacket* p, AVRational tb) { return writer_->write(p, tb, videoStream_); }) && ok;
  if (audio_ && writer_)
    ok = audio_->finish([this](AVPacket* p, AVRational tb) { return writer_->write(p, tb, audioStream_); }) && ok;
  if (writer_) ok = writer_->finish() && ok;
  video_.reset();
  audio_.reset();
  writer_.reset();
  return ok;
}

// Ends the job from either pass. Sinks get the same finished event as on success, but with value 1
// instead of 0.
Result JobEngine::fail(const std::string& why) {
  kJobEngineLog.printf("job failed: %s", why.c_str());
  state_ = State::kFailed;
  stopPictures();
  video_.reset();
  audio_.reset();
  writer_.reset();
  statisticsFile_.close();
  removeStatisticsFile();
  events_->post(kEventFinished, 1);
  return kFail;
}

void JobEngine::removeStatisticsFile() {
  if (statisticsPath_.empty()) return;
  std::error_code ignored;
  std::filesystem::remove(statisticsPath_, ignored);
  // The empty path marks the file as dealt with, so later calls return at once.
  statisticsPath_.clear();
}

// May be called repeatedly: the job's destructor calls it and the engine's own does so again, when
// there is nothing left to release.
void JobEngine::close() {
  std::lock_guard lock(mutex_);
  if (state_ == State::kAnalysis || state_ == State::kFinal) {
    kJobEngineLog("the job was released before its streams ended: the file is closed as far as it got");
    // The analysis pass has no output file yet, so only the final pass has something to finish.
    if (state_ == State::kFinal) finishFile();
    state_ = State::kFinished;
  }
  stopPictures();
  video_.reset();
  audio_.reset();
  writer_.reset();
  statisticsFile_.close();
  removeStatisticsFile();
}

}  // namespace realsdk::standin
