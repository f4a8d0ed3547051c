// The ASF muxer over one output file; video stream first, then audio.
#include "AsfWriter.h"

#include <filesystem>
#include <system_error>

#include "common/OutputFile.h"
#include "win32/Log.h"

namespace gossamel {
namespace {

// Builds one ASF file from packets that two threads produce. Open sets up the streams, then the
// file, then the header, and starts the picture worker last, so no packet can come before the
// header. Pictures go from WriteVideo through the worker to the video encoder, while sound is
// encoded on the caller's thread; WritePacket takes the mutex for both. The first write error sets
// writeFailed_, after which WriteVideo and WriteAudio refuse their input.
constexpr platform::Logger kAsfWriterLog("gossamel");

void SetTag(AVDictionary** tags, const char* key, const std::string& value) {
  if (!value.empty()) av_dict_set(tags, key, value.c_str(), 0);
}

// A destination that is a device or a pipe is left alone. The error_code overloads keep a failed
// removal from throwing.
void RemoveIfRegularFile(const std::string& path) {
  std::error_code error;
  if (std::filesystem::is_regular_file(path, error)) std::filesystem::remove(path, error);
}

}  // namespace

// avformat_free_context does not close pb, so the file is closed first, while the context still
// holds it.
void AsfWriter::MuxerFree::operator()(AVFormatContext* c) const {
  if (c && c->pb) brisklet::CloseOutputFile(&c->pb);
  avformat_free_context(c);
}

std::unique_ptr<AsfWriter> AsfWriter::Open(const Plan& plan, int inputFormat) {
  std::unique_ptr<AsfWriter> self(new AsfWriter);
  self->path_ = plan.destination;
  AVFormatContext* muxer = nullptr;
  if (avformat_alloc_output_context2(&muxer, nullptr, "asf", nullptr) < 0 || !muxer) {
    kAsfWriterLog("no ASF muxer in this FFmpeg");
    return nullptr;
  }
  self->muxer_.reset(muxer);

  const Tags& t = plan.tags;
  SetTag(&muxer->metadata, "title", t.title);
  SetTag(&muxer->metadata, "author", t.author);
  SetTag(&muxer->metadata, "copyright", t.copyright);
  SetTag(&muxer->metadata, "comment", t.comment);
  SetTag(&muxer->metadata, "rating", t.rating);
  SetTag(&muxer->metadata, "album", t.album);
  SetTag(&muxer->metadata, "date", t.year);
  SetTag(&muxer->metadata, "genre", t.genre);

  if (plan.video) {
    self->video_ = VideoStream::Create(plan, inputFormat, muxer);
    if (!self->video_) return nullptr;
  }
  if (plan.audio) {
    self->audio_ = AudioStream::Create(plan, muxer);
    if (!self->audio_) return nullptr;
  }

  // The file is created only after the encoders have opened, so a refused encoder setting leaves
  // nothing new on disk.
  int result = brisklet::OpenOutputFile(&muxer->pb, plan.destination);
  if (result < 0) {
    kAsfWriterLog.printf("cannot create %s: %s", plan.destination.c_str(), ErrorText(result).c_str());
    return nullptr;
  }
  // A refused write shows at the packet that met it, not a buffer or an interleaving window later:
  // each packet goes to the file at once, and a quiet stream holds the other back for a second at most.
  muxer->flush_packets = 1;
  muxer->max_interleave_delta = AV_TIME_BASE;
  result = avformat_write_header(muxer, nullptr);
  if (result < 0) {
    kAsfWriterLog.printf("cannot write the header of %s: %s", plan.destination.c_str(), ErrorText(result).c_str());
    // The reset closes the file before the removal, since Windows can refuse to delete a file that
    // is open.
    self->muxer_.reset();
    RemoveIfRegularFile(plan.destination);
    return nullptr;
  }
  self->NoteWritten();
  if (self->video_) {
    // A raw pointer is enough: the writer keeps its heap address when the unique_ptr is returned,
    // and its destructor finishes the worker.
    AsfWriter* writer = self.get();
    self->pictures_ = std::make_unique<brisklet::PictureWorker>(
        [writer](AVFrame& picture) { return !writer->writeFailed_ && writer->video_->EncodePicture(picture, *writer); });
  }
  return self;
}

AsfWriter::~AsfWriter() {
  if (pictures_) pictures_->Finish();
}

// Keeps the highest position seen: after 5000 bytes, a seek back to patch the header leaves
// written_ at 5000.
void AsfWriter::NoteWritten() {
  if (!muxer_ || !muxer_->pb) return;
  const int64_t position = avio_tell(muxer_->pb);
  if (position > written_.load()) written_.store(position);
}

bool AsfWriter::WritePacket(AVPacket* packet) {
  std::lock_guard lock(writeMutex_);
  const int result = av_interleaved_write_frame(muxer_.get(), packet);
  NoteWritten();
  if (result < 0) {
    // exchange returns the old value, so only the first failed packet is logged.
    if (!writeFailed_.exchange(true)) kAsfWriterLog.printf("writing %s failed: %s", path_.c_str(), ErrorText(result).c_str());
    return false;
  }
  return true;
}

bool AsfWriter::WriteVideo(const std::uint8_t* frame, double start) {
  if (writeFailed_ || !pictures_) return false;
  return pictures_->Submit([&](AVFrame& picture) { return video_->Prepare(frame, start, picture); });
}

bool AsfWriter::WriteAudio(const std::uint8_t* data, int bytes, double start) {
  return !writeFailed_ && audio_ && audio_->Encode(data, bytes, start, *this);
}

// A failed step clears ok but does not stop the rest, so the file is closed in any case. A second
// call returns false.
bool AsfWriter::Finish() {
  if (finished_) return false;
  finished_ = true;
  // The worker finishes before writeFailed_ is read, so a failure among the last queued pictures
  // counts. It must also come before the flush, which uses the same video encoder from this
  // thread.
  bool ok = (!pictures_ || pictures_->Finish()) && !writeFailed_;
  if (video_ && !video_->Flush(*this)) ok = false;
  if (audio_ && !audio_->Flush(*this)) ok = false;
  int result = av_write_trailer(muxer_.get());
  NoteWritten();
  if (result < 0) {
    kAsfWriterLog.printf("cannot write the end of %s: %s", path_.c_str(), ErrorText(result).c_str());
    ok = false;
  }
  result = brisklet::CloseOutputFile(&muxer_->pb);
  if (result < 0) {
    kAsfWriterLog.printf("cannot close %s: %s", path_.c_str(), ErrorText(result).c_str());
    ok = false;
  }
  if (video_ && video_->droppedFrames() > 0)
    kAsfWriterLog.printf("%d of %lld frames fell on an earlier frame's slot at %.3f fps and were dropped",
                video_->droppedFrames(), static_cast<long long>(video_->framesIn()), video_->frameRate());
  // Once the file is closed its size on disk replaces the highest position; for anything but a
  // regular file the position stands.
  std::error_code error;
  if (std::filesystem::is_regular_file(path_, error)) {
    const auto size = std::filesystem::file_size(path_, error);
    if (!error) written_.store(int64_t(size));
  }
  return ok;
}

}  // namespace gossamel
