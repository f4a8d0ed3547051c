// The entry points' behaviour: setters validate and store, lists read the catalogue, one encode
// at a time runs through an AsfWriter.
#include "Library.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <span>
#include <system_error>

#include "Catalogue.h"
#include "common/FfmpegLog.h"
#include "win32/Log.h"

namespace gossamel {
namespace {

// Checks what callers set, stores it in setUp_ and encodes one file at a time from it. The index
// setters refuse or replace an unlisted value, so later code can index the catalogue lists with
// the stored numbers directly. BeginEncoding has MakePlan resolve the settings and opens an
// AsfWriter; the sample calls write through that writer, and EndEncoding finishes it and clears
// the tags and destination. The output size is noted after each write, apart from the writer
// itself, so it outlives the file.
constexpr platform::Logger kLibraryLog("gossamel");

// The sign is tested before the cast to an unsigned size. A list of 3 entries accepts 0 to 2, and
// an empty list accepts nothing.
template <class T>
bool InRange(int index, std::span<const T> list) {
  return index >= 0 && std::size_t(index) < list.size();
}

// A listed name into the caller's buffer; an empty text and false for an index not listed.
template <class T, class NameOf>
bool CopyListed(std::span<const T> list, int index, char* buffer, NameOf nameOf) {
  // The buffer is emptied on failure so that a caller who ignores the result does not read stale
  // text. A null buffer gives false even for a listed index.
  if (!InRange(index, list)) {
    CopyName("", buffer);
    return false;
  }
  CopyName(nameOf(list[std::size_t(index)]), buffer);
  return buffer != nullptr;
}

// Stores a listed index, or keeps the field and says why.
template <class T, class NameOf>
void SetListed(int& field, int index, std::span<const T> list, const char* what, NameOf nameOf) {
  // The log line reads list[field], so the field must already hold a listed index. That holds
  // because the defaults are replaced only by indexes that passed this test.
  if (!InRange(index, list)) {
    kLibraryLog.printf("%s index %d is not listed: keeping %s", what, index,
                std::string(nameOf(list[std::size_t(field)])).c_str());
    return;
  }
  field = index;
}

// Building a std::string from a null pointer is undefined, so null becomes an empty string here.
std::string Text(const char* text) { return text ? std::string(text) : std::string(); }

const char* RateModeName(RateMode mode) {
  switch (mode) {
    case RateMode::kConstant: return "constant";
    case RateMode::kQuality: return "quality";
    case RateMode::kAverage: return "average";
    case RateMode::kPeakConstrained: return "peak-constrained";
  }
  // Reached only by a value outside the four modes; SetVideoVBRMode keeps such values out of the
  // set-up.
  return "constant";
}

}  // namespace

Library::Library() { brisklet::RouteFfmpegLog(); }
Library::~Library() = default;

// Carries on after a missing encoder, so one run logs everything that this FFmpeg lacks and not
// just the first gap.
bool Library::Init() {
  bool ready = true;
  auto need = [&](const AVCodec* codec, const char* name) {
    if (!codec) {
      kLibraryLog.printf("this FFmpeg has no %s encoder", name);
      ready = false;
    }
  };
  // The temporary strings live until the whole need call has returned, so both c_str pointers stay
  // valid inside it.
  for (const VideoCodecEntry& codec : VideoCodecs())
    need(avcodec_find_encoder_by_name(std::string(codec.encoder).c_str()), std::string(codec.encoder).c_str());
  for (const AudioCodecEntry& codec : AudioCodecs())
    need(avcodec_find_encoder_by_name(std::string(codec.encoder).c_str()), std::string(codec.encoder).c_str());
  need(avcodec_find_encoder_by_name("rawvideo"), "rawvideo");
  need(avcodec_find_encoder_by_name("pcm_s16le"), "pcm_s16le");
  if (!av_guess_format("asf", nullptr, nullptr)) {
    kLibraryLog("this FFmpeg has no ASF muxer");
    ready = false;
  }
  return ready;
}

// Puts every setting back to its default, so a caller who goes on afterwards must set up
// everything again, the input and destination included.
void Library::Uninit() {
  if (writer_) {
    kLibraryLog("shut down while encoding: the running file is finished first");
    EndEncoding();
  }
  setUp_ = SetUp{};
}

// --- languages and options ---

int Library::GetLanguageCount() const { return int(Languages().size()); }

bool Library::GetLanguageName(int index, char* buffer) const {
  return CopyListed(Languages(), index, buffer, [](const LanguageEntry& e) { return e.name; });
}

void Library::SetLanguage(int index) {
  SetListed(setUp_.language, index, Languages(), "language", [](const LanguageEntry& e) { return e.name; });
}

void Library::SetUseSMPTEStream(bool use) {
  if (use) kLibraryLog("a time-code stream cannot be written: the file has none");
  setUp_.smpteStream = use;
}

// --- audio ---

int Library::GetAudioCodecCount() const { return int(AudioCodecs().size()); }

bool Library::GetAudioCodecName(int codec, char* buffer) const {
  return CopyListed(AudioCodecs(), codec, buffer, [](const AudioCodecEntry& e) { return e.name; });
}

// An unlisted codec has 0 formats, so a caller's loop over the formats simply does not run.
int Library::GetAudioFormatCount(int codec) const {
  return InRange(codec, AudioCodecs()) ? int(AudioCodecs()[std::size_t(codec)].formats.size()) : 0;
}

// The codec is checked first because its formats list can be reached only through a listed codec;
// CopyListed then checks the format.
bool Library::GetAudioFormat(int codec, int format, char* buffer) const {
  if (!InRange(codec, AudioCodecs())) {
    CopyName("", buffer);
    return false;
  }
  return CopyListed(AudioCodecs()[std::size_t(codec)].formats, format, buffer,
                    [](const AudioFormatEntry& e) { return AudioFormatText(e); });
}

// Both indexes are checked and stored as a pair, because a format index has meaning only within
// its codec. If either is unlisted, both old values stay. The || also keeps the formats lookup
// from running with a bad codec.
void Library::SetAudioCodecAndFormat(int codec, int format) {
  if (!InRange(codec, AudioCodecs()) || !InRange(format, AudioCodecs()[std::size_t(codec)].formats)) {
    kLibraryLog.printf("audio codec %d with format %d is not listed: keeping the audio format", codec, format);
    return;
  }
  setUp_.audioCodec = codec;
  setUp_.audioFormat = format;
}

// Overrides the chosen codec and format while set, without erasing them; clearing it brings them
// back.
void Library::SetAudioUseUncompressed(bool use) { setUp_.audioUncompressed = use; }

void Library::SetAudioBufferWindow(int milliseconds) {
  if (milliseconds < 0) {
    kLibraryLog.printf("audio buffer window %d ms is negative: keeping %d ms", milliseconds, setUp_.audioBufferWindow);
    return;
  }
  setUp_.audioBufferWindow = milliseconds;
}

// --- video codec ---

int Library::GetVideoCodecCount() const { return int(VideoCodecs().size()); }

bool Library::GetVideoCodecName(int codec, char* buffer) const {
  return CopyListed(VideoCodecs(), codec, buffer, [](const VideoCodecEntry& e) { return e.name; });
}

void Library::SetVideoCodec(int codec) {
  SetListed(setUp_.videoCodec, codec, VideoCodecs(), "video codec", [](const VideoCodecEntry& e) { return e.name; });
}

// Depends only on the index being listed, since PlanVideo applies the rate modes without looking
// at the codec.
bool Library::GetVideoIsVBR(int codec) const { return InRange(codec, VideoCodecs()); }

void Library::SetVideoUseUncompressed(bool use) { setUp_.videoUncompressed = use; }

int Library::GetVideoUncompressedFormatCount() const { return int(UncompressedFormats().size()); }

bool Library::GetVideoUncompressedFormatName(int index, char* buffer) const {
  return CopyListed(UncompressedFormats(), index, buffer, [](const UncompressedFormatEntry& e) { return e.name; });
}

void Library::SetVideoUncompressedFormat(int index) {
  SetListed(setUp_.uncompressedFormat, index, UncompressedFormats(), "uncompressed format",
            [](const UncompressedFormatEntry& e) { return e.name; });
}

// --- rate control and picture ---

void Library::SetVideoUseVBR(bool use) { setUp_.useVbr = use; }

// Accepts 0 to 3. The mode is only remembered here and takes effect once SetVideoUseVBR has been
// turned on.
void Library::SetVideoVBRMode(int mode) {
  if (mode < 0 || mode > int(RateMode::kPeakConstrained)) {
    kLibraryLog.printf("VBR mode %d is not known: keeping %s", mode, RateModeName(setUp_.vbrMode));
    return;
  }
  setUp_.vbrMode = RateMode(mode);
}

// Zero is accepted: at a constant rate it means that PlanVideo sets no buffer constraint.
void Library::SetVideoBufferWindow(int milliseconds) {
  if (milliseconds < 0) {
    kLibraryLog.printf("video buffer window %d ms is negative: keeping %d ms", milliseconds, setUp_.videoBufferWindow);
    return;
  }
  setUp_.videoBufferWindow = milliseconds;
}

// Stored as given. PlanVideo replaces a rate of zero or less with its fallback, except in quality
// mode, which needs no rate.
void Library::SetVideoBitrate(int bitsPerSecond) { setUp_.videoBitrate = bitsPerSecond; }
void Library::SetVideoQuality(int quality) {
  if (quality < 0 || quality > 100) kLibraryLog.printf("video quality %d clamped to 0..100", quality);
  setUp_.videoQuality = std::clamp(quality, 0, 100);
}
// A negative peak is stored as 0, which PlanVideo then raises to the average rate.
void Library::SetVideoVBRMaxBitrate(int bitsPerSecond) { setUp_.vbrMaxBitrate = std::max(bitsPerSecond, 0); }
// 0 makes PlanVideo fall back to the general video buffer window.
void Library::SetVideoVBRMaxBuffer(int milliseconds) { setUp_.vbrMaxBuffer = std::max(milliseconds, 0); }
// Kept unclamped; PlanVideo logs a value outside 1..100 and QuantiserForQuality clamps it.
void Library::SetVideoVBRQuality(int quality) { setUp_.vbrQuality = quality; }

// 0 is the stored mark for the input's own width, so negative values are folded into it.
void Library::SetVideoWidth(int pixels) {
  if (pixels < 0) kLibraryLog.printf("video width %d is negative: the input's width is used", pixels);
  setUp_.width = std::max(pixels, 0);
}

void Library::SetVideoHeight(int pixels) {
  if (pixels < 0) kLibraryLog.printf("video height %d is negative: the input's height is used", pixels);
  setUp_.height = std::max(pixels, 0);
}

// The finite test is needed because NaN compares false with 0 and would pass the sign test alone.
// The limits on usable rates are applied later, in PlanVideo.
void Library::SetVideoFPS(double framesPerSecond) {
  if (!std::isfinite(framesPerSecond) || framesPerSecond < 0) {
    kLibraryLog.printf("frame rate %g is not usable: the input's rate is used", framesPerSecond);
    framesPerSecond = 0;
  }
  setUp_.frameRate = framesPerSecond;
}

// A value below 1 is stored too; planning logs it and makes every frame a key frame.
void Library::SetVideoSecsKeyframe(int seconds) { setUp_.secondsPerKeyframe = seconds; }

bool Library::SaveProfile(const char* path) const {
  if (!path || !*path) {
    kLibraryLog("no file given to save the profile in");
    return false;
  }
  // The profile is applied to a copy, so saving shows the values in effect while the caller's own
  // settings stay as they were.
  const SetUp s = WithSystemProfile(setUp_);
  std::string text = "[Gossamel]\n";
  auto line = [&](const char* key, const std::string& value) { text += std::string(key) + "=" + value + "\n"; };
  line("SystemProfile", s.useSystemProfile ? std::string(SystemProfiles()[std::size_t(s.systemProfile)].name) : "");
  line("VideoCodec", s.videoUncompressed ? std::string(UncompressedFormats()[std::size_t(s.uncompressedFormat)].name)
                                         : std::string(VideoCodecs()[std::size_t(s.videoCodec)].name));
  // The VBR mode counts only with useVbr set; a system profile clears that flag, so its line reads
  // "constant".
  line("RateControl", RateModeName(s.useVbr ? s.vbrMode : RateMode::kConstant));
  line("VideoBitrate", std::to_string(s.videoBitrate));
  line("VideoBufferWindow", std::to_string(s.videoBufferWindow));
  line("VideoQuality", std::to_string(s.videoQuality));
  line("VBRQuality", std::to_string(s.vbrQuality));
  line("VBRMaxBitrate", std::to_string(s.vbrMaxBitrate));
  line("VBRMaxBuffer", std::to_string(s.vbrMaxBuffer));
  line("Width", std::to_string(s.width));
  line("Height", std::to_string(s.height));
  char rate[32];
  // Three decimals: 29.97 is written as "29.970", and "0.000" stands for the input's rate.
  std::snprintf(rate, sizeof rate, "%.3f", s.frameRate);
  line("FrameRate", rate);
  line("SecondsPerKeyframe", std::to_string(s.secondsPerKeyframe));
  const AudioCodecEntry& audio = AudioCodecs()[std::size_t(s.audioCodec)];
  // A format of -1 can occur only while the codec is still 0, because the setter changes the two
  // together. The default is looked up by the same name as in PlanAudio.
  const int format = s.audioFormat >= 0 ? s.audioFormat : FindAudioFormat("64 kbps, 44 kHz, stereo CBR");
  line("AudioCodec", s.audioUncompressed ? "PCM 16-bit" : std::string(audio.name));
  line("AudioFormat", s.audioUncompressed ? "" : AudioFormatText(audio.formats[std::size_t(format)]));
  line("AudioBufferWindow", std::to_string(s.audioBufferWindow));
  line("Language", std::string(Languages()[std::size_t(s.language)].code));

  // Written beside the target and renamed over it, so a failed save leaves the old file.
  const std::string temporary = std::string(path) + ".tmp";
  {
    // The block closes the stream before the rename below, and trunc drops anything left in the
    // temporary file by an earlier attempt.
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << text;
    // Buffered text may fail only when it is written out, so it is flushed before the stream's
    // state is tested.
    out.flush();
    if (!out) {
      kLibraryLog.printf("cannot write the profile %s", path);
      std::error_code error;
      std::filesystem::remove(temporary, error);
      return false;
    }
  }
  std::error_code error;
  std::filesystem::rename(temporary, path, error);
  if (error) {
    // Logged before the clean-up, because remove overwrites error with its own result.
    kLibraryLog.printf("cannot write the profile %s: %s", path, error.message().c_str());
    std::filesystem::remove(temporary, error);
    return false;
  }
  return true;
}

// --- one encode ---

void Library::SetInputParms(bool hasVideo, bool hasAudio, int width, int height, double framesPerSecond,
                            int frameFormat, int sampleRate, int channels) {
  // Nothing is checked at this point. MakePlan judges the video values only if hasVideo is set and
  // the audio values only if hasAudio is set.
  setUp_.hasVideo = hasVideo;
  setUp_.hasAudio = hasAudio;
  setUp_.inputWidth = width;
  setUp_.inputHeight = height;
  setUp_.inputFrameRate = framesPerSecond;
  setUp_.inputFormat = frameFormat;
  setUp_.inputSampleRate = sampleRate;
  setUp_.inputChannels = channels;
}

// An empty or null name is stored as well, so it wipes the earlier destination and the next
// BeginEncoding fails. No file is created here.
bool Library::SetupDestinationFile(const char* path) {
  setUp_.destination = Text(path);
  if (setUp_.destination.empty()) {
    kLibraryLog("the destination file name is empty");
    return false;
  }
  return true;
}

// Without a writer the old figure stays, which keeps a finished file's size readable until the
// next BeginEncoding. Relaxed order is enough because no other data is published through this
// number.
void Library::NoteSize() {
  if (writer_) outputSize_.store(SaturateToUint32(writer_->bytesWritten()), std::memory_order_relaxed);
}

bool Library::BeginEncoding() {
  if (writer_) {
    kLibraryLog("a new encode begins while one is running: the running file is finished first");
    EndEncoding();
  }
  // Cleared before planning, so after a failed start EndEncoding returns false and the size reads
  // 0, not the figures of the previous file.
  lastEndResult_ = false;
  strayAudioLogged_ = false;
  strayVideoLogged_ = false;
  outputSize_.store(0, std::memory_order_relaxed);
  Plan plan;
  if (!MakePlan(setUp_, plan)) return false;
  // Open may give null; NoteSize then does nothing and the sample calls report that no encode is
  // running.
  writer_ = AsfWriter::Open(plan, setUp_.inputFormat);
  NoteSize();
  return writer_ != nullptr;
}

bool Library::EndEncoding() {
  // A repeated call returns the last file's result again, and false if no file was ever ended.
  if (!writer_) return lastEndResult_;
  lastEndResult_ = writer_->Finish();
  // Taken after Finish, to count what it adds, and before the reset, while there is still a writer
  // to ask.
  NoteSize();
  writer_.reset();
  // Tags and destination belong to the file just ended; the next one sets its own.
  setUp_.tags = Tags{};
  // SetupDestinationFile must be called again before the next BeginEncoding; codec, rate and input
  // settings carry over.
  setUp_.destination.clear();
  return lastEndResult_;
}

bool Library::EncodeVideoSample(const std::uint8_t* frame, double start) {
  if (!writer_) {
    kLibraryLog("a video frame arrived with no encode running");
    return false;
  }
  // Tested before the null check, so for an audio-only file even a null frame succeeds. Returning
  // true lets a caller who sends both kinds of sample carry on, and the flag limits the log to one
  // line per file.
  if (!writer_->video()) {
    if (!strayVideoLogged_) kLibraryLog("video frames arrive for a file declared without video: they are discarded");
    strayVideoLogged_ = true;
    return true;
  }
  if (!frame) {
    kLibraryLog("a null video frame was rejected");
    return false;
  }
  const bool ok = writer_->WriteVideo(frame, start);
  // Noted even if the write failed, since part of the data may have reached the file.
  NoteSize();
  return ok;
}

bool Library::EncodeAudioSample(const std::uint8_t* data, int bytes, double start) {
  if (!writer_) {
    kLibraryLog("an audio block arrived with no encode running");
    return false;
  }
  if (!writer_->audio()) {
    if (!strayAudioLogged_) kLibraryLog("audio arrives for a file declared without audio: it is discarded");
    strayAudioLogged_ = true;
    return true;
  }
  // An empty block succeeds even with a null pointer; only a null pointer with bytes to read, or a
  // negative count, is refused.
  if (bytes == 0) return true;
  if (!data || bytes < 0) {
    kLibraryLog.printf("an audio block of %d bytes at %p was rejected", bytes, static_cast<const void*>(data));
    return false;
  }
  const bool ok = writer_->WriteAudio(data, bytes, start);
  NoteSize();
  return ok;
}

bool Library::EncodeSample(const std::uint8_t* frame, const std::uint8_t* audio, int audioBytes) {
  if (!writer_) {
    kLibraryLog("a sample arrived with no encode running");
    return false;
  }
  double start = 0;
  // Audio is the preferred clock: with 44100 samples taken at an input rate of 44100 Hz, the next
  // sample starts at 1.0 s. Without audio, 50 frames at 25 per second give 2.0 s. The time is
  // worked out before either write, so picture and sound of one call share it.
  if (const AudioStream* a = writer_->audio()) {
    start = double(a->samplesIn()) / a->inputRate();
  } else if (const VideoStream* v = writer_->video()) {
    start = double(v->framesIn()) / v->frameRate();
  }
  bool ok = true;
  if (audio && audioBytes > 0) ok = EncodeAudioSample(audio, audioBytes, start) && ok;
  // The call stands left of the && so that the frame is still written when the audio failed; the
  // result is false if either did.
  if (frame) ok = EncodeVideoSample(frame, start) && ok;
  return ok;
}

// --- system profiles and tags ---

int Library::GetUseSystemProfileCount() const { return int(SystemProfiles().size()); }

bool Library::GetUseSystemProfileName(int index, char* buffer) const {
  return CopyListed(SystemProfiles(), index, buffer, [](const SystemProfileEntry& e) { return e.name; });
}

// An unlisted index becomes 0 even when use is false, then without a log line, because
// WithSystemProfile indexes the list with no check of its own.
void Library::SetUseSystemProfile(bool use, int index) {
  if (!InRange(index, SystemProfiles())) {
    if (use) kLibraryLog.printf("system profile index %d is not listed: using %s", index, std::string(SystemProfiles()[0].name).c_str());
    index = 0;
  }
  setUp_.useSystemProfile = use;
  setUp_.systemProfile = index;
}

void Library::SetId3Tag(const char* title, const char* artist, const char* album, const char* year,
                        const char* comment, const char* genre) {
  setUp_.tags.title = Text(title);
  setUp_.tags.author = Text(artist);
  setUp_.tags.album = Text(album);
  setUp_.tags.year = Text(year);
  setUp_.tags.comment = Text(comment);
  setUp_.tags.genre = Text(genre);
}

// Leaves album, year and genre as SetId3Tag set them.
void Library::SetVideoTag(const char* title, const char* author, const char* copyright, const char* comment,
                          const char* rating) {
  setUp_.tags.title = Text(title);
  setUp_.tags.author = Text(author);
  setUp_.tags.copyright = Text(copyright);
  setUp_.tags.comment = Text(comment);
  setUp_.tags.rating = Text(rating);
}

}  // namespace gossamel
