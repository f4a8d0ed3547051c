// The 47 WMV_* C entry points. Every one but WMV_GetOutputSize runs under one lock, so the
// library's single encode is never touched by two calls at once; no exception leaves them.
#include <mutex>

#include "Library.h"
#include "gossamel/Gossamel.h"
#include "win32/ExportGuard.h"
#include "win32/Log.h"

namespace {

// Gives C callers a flat interface to one Library object that lives as long as the process. An
// entry point wraps its arguments in a lambda and passes it to Guarded, which enters the exception
// guard, takes the lock, and then calls the Library method. Flags become bool on the way in and
// bool results become 1 or 0 on the way out; other values and pointers pass through unchanged, so
// checking them is left to Library. The mutex and the object are function statics, built at first
// use even when several threads arrive together.
std::mutex& LibraryLock() {
  static std::mutex lock;
  return lock;
}

// Guarded calls this with the lock held, but WMV_GetOutputSize does not, so either path may be the
// one that constructs the object.
gossamel::Library& TheLibrary() {
  static gossamel::Library library;
  return library;
}

constexpr platform::Logger kExportsLog("gossamel");

// The lock is taken inside the guarded lambda, so an exception from locking or from constructing
// the library meets the guard too, and unwinding releases the lock. The mutex is not recursive:
// code run by call must not enter another guarded entry point on the same thread. Result is
// deduced from fallback, so a plain 0 makes it int.
template <class Result, class Call>
Result Guarded(const char* name, Result fallback, Call&& call) noexcept {
  return platform::GuardExport(kExportsLog, name, fallback, [&] {
    std::lock_guard<std::mutex> hold(LibraryLock());
    return call(TheLibrary());
  });
}

// Guarded needs a result, so a dummy 0 is returned and dropped. A caller of a void entry point
// therefore gets no sign of failure.
template <class Call>
void GuardedVoid(const char* name, Call&& call) noexcept {
  Guarded(name, 0, [&](gossamel::Library& library) {
    call(library);
    return 0;
  });
}

WMV_BOOL Bool(bool value) { return value ? 1 : 0; }

}  // namespace

extern "C" {

// Returns 0 both when Init reports false and when the guard falls back, so the caller cannot tell
// the two apart.
WMV_BOOL WMV_Init(void) {
  return Guarded("WMV_Init", 0, [](gossamel::Library& l) { return Bool(l.Init()); });
}

void WMV_Uninit(void) {
  GuardedVoid("WMV_Uninit", [](gossamel::Library& l) { l.Uninit(); });
}

int WMV_GetLanguageCount(void) {
  return Guarded("WMV_GetLanguageCount", 0, [](gossamel::Library& l) { return l.GetLanguageCount(); });
}

// The caller owns the buffer, and the pointer is passed on as it came, null included.
WMV_BOOL WMV_GetLanguageName(int index, char* buffer) {
  return Guarded("WMV_GetLanguageName", 0, [&](gossamel::Library& l) { return Bool(l.GetLanguageName(index, buffer)); });
}

// Nothing comes back, so the caller cannot learn from this call whether the index was accepted.
void WMV_SetLanguage(int index) {
  GuardedVoid("WMV_SetLanguage", [&](gossamel::Library& l) { l.SetLanguage(index); });
}

// Any non-zero flag counts as true, here and in the other setters that take a WMV_FLAG.
void WMV_SetUseSMPTEStream(WMV_FLAG use) {
  GuardedVoid("WMV_SetUseSMPTEStream", [&](gossamel::Library& l) { l.SetUseSMPTEStream(use != 0); });
}

int WMV_GetAudioCodecCount(void) {
  return Guarded("WMV_GetAudioCodecCount", 0, [](gossamel::Library& l) { return l.GetAudioCodecCount(); });
}

WMV_BOOL WMV_GetAudioCodecName(int codec, char* buffer) {
  return Guarded("WMV_GetAudioCodecName", 0,
                 [&](gossamel::Library& l) { return Bool(l.GetAudioCodecName(codec, buffer)); });
}

int WMV_GetAudioFormatCount(int codec) {
  return Guarded("WMV_GetAudioFormatCount", 0, [&](gossamel::Library& l) { return l.GetAudioFormatCount(codec); });
}

// Two indexes of the same type stand side by side, codec first; swapped arguments would compile
// without complaint.
WMV_BOOL WMV_GetAudioFormat(int codec, int format, char* buffer) {
  return Guarded("WMV_GetAudioFormat", 0,
                 [&](gossamel::Library& l) { return Bool(l.GetAudioFormat(codec, format, buffer)); });
}

void WMV_SetAudioCodecAndFormat(int codec, int format) {
  GuardedVoid("WMV_SetAudioCodecAndFormat", [&](gossamel::Library& l) { l.SetAudioCodecAndFormat(codec, format); });
}

void WMV_SetAudioUseUncompressed(WMV_FLAG use) {
  GuardedVoid("WMV_SetAudioUseUncompressed", [&](gossamel::Library& l) { l.SetAudioUseUncompressed(use != 0); });
}

void WMV_SetAudioBufferWindow(int milliseconds) {
  GuardedVoid("WMV_SetAudioBufferWindow", [&](gossamel::Library& l) { l.SetAudioBufferWindow(milliseconds); });
}

int WMV_GetVideoCodecCount(void) {
  return Guarded("WMV_GetVideoCodecCount", 0, [](gossamel::Library& l) { return l.GetVideoCodecCount(); });
}

WMV_BOOL WMV_GetVideoCodecName(int codec, char* buffer) {
  return Guarded("WMV_GetVideoCodecName", 0,
                 [&](gossamel::Library& l) { return Bool(l.GetVideoCodecName(codec, buffer)); });
}

void WMV_SetVideoCodec(int codec) {
  GuardedVoid("WMV_SetVideoCodec", [&](gossamel::Library& l) { l.SetVideoCodec(codec); });
}

// Takes a codec index, so the answer is asked for that codec and not for the encode as a whole.
WMV_BOOL WMV_GetVideoIsVBR(int codec) {
  return Guarded("WMV_GetVideoIsVBR", 0, [&](gossamel::Library& l) { return Bool(l.GetVideoIsVBR(codec)); });
}

void WMV_SetVideoUseUncompressed(WMV_FLAG use) {
  GuardedVoid("WMV_SetVideoUseUncompressed", [&](gossamel::Library& l) { l.SetVideoUseUncompressed(use != 0); });
}

int WMV_GetVideoUncompressedFormatCount(void) {
  return Guarded("WMV_GetVideoUncompressedFormatCount", 0,
                 [](gossamel::Library& l) { return l.GetVideoUncompressedFormatCount(); });
}

WMV_BOOL WMV_GetVideoUncompressedFormatName(int index, char* buffer) {
  return Guarded("WMV_GetVideoUncompressedFormatName", 0,
                 [&](gossamel::Library& l) { return Bool(l.GetVideoUncompressedFormatName(index, buffer)); });
}

void WMV_SetVideoUncompressedFormat(int index) {
  GuardedVoid("WMV_SetVideoUncompressedFormat", [&](gossamel::Library& l) { l.SetVideoUncompressedFormat(index); });
}

void WMV_SetVideoUseVBR(WMV_FLAG use) {
  GuardedVoid("WMV_SetVideoUseVBR", [&](gossamel::Library& l) { l.SetVideoUseVBR(use != 0); });
}

void WMV_SetVideoVBRMode(int mode) {
  GuardedVoid("WMV_SetVideoVBRMode", [&](gossamel::Library& l) { l.SetVideoVBRMode(mode); });
}

void WMV_SetVideoBufferWindow(int milliseconds) {
  GuardedVoid("WMV_SetVideoBufferWindow", [&](gossamel::Library& l) { l.SetVideoBufferWindow(milliseconds); });
}

void WMV_SetVideoBitrate(int bitsPerSecond) {
  GuardedVoid("WMV_SetVideoBitrate", [&](gossamel::Library& l) { l.SetVideoBitrate(bitsPerSecond); });
}

void WMV_SetVideoQuality(int quality) {
  GuardedVoid("WMV_SetVideoQuality", [&](gossamel::Library& l) { l.SetVideoQuality(quality); });
}

void WMV_SetVideoVBRMaxBitrate(int bitsPerSecond) {
  GuardedVoid("WMV_SetVideoVBRMaxBitrate", [&](gossamel::Library& l) { l.SetVideoVBRMaxBitrate(bitsPerSecond); });
}

void WMV_SetVideoVBRMaxBuffer(int milliseconds) {
  GuardedVoid("WMV_SetVideoVBRMaxBuffer", [&](gossamel::Library& l) { l.SetVideoVBRMaxBuffer(milliseconds); });
}

void WMV_SetVideoVBRQuality(int quality) {
  GuardedVoid("WMV_SetVideoVBRQuality", [&](gossamel::Library& l) { l.SetVideoVBRQuality(quality); });
}

void WMV_SetVideoWidth(int pixels) {
  GuardedVoid("WMV_SetVideoWidth", [&](gossamel::Library& l) { l.SetVideoWidth(pixels); });
}

void WMV_SetVideoHeight(int pixels) {
  GuardedVoid("WMV_SetVideoHeight", [&](gossamel::Library& l) { l.SetVideoHeight(pixels); });
}

// A double, so that fractional rates such as 29.97 can be given.
void WMV_SetVideoFPS(double framesPerSecond) {
  GuardedVoid("WMV_SetVideoFPS", [&](gossamel::Library& l) { l.SetVideoFPS(framesPerSecond); });
}

void WMV_SetVideoSecsKeyframe(int seconds) {
  GuardedVoid("WMV_SetVideoSecsKeyframe", [&](gossamel::Library& l) { l.SetVideoSecsKeyframe(seconds); });
}

WMV_BOOL WMV_SaveProfile(const char* path) {
  return Guarded("WMV_SaveProfile", 0, [&](gossamel::Library& l) { return Bool(l.SaveProfile(path)); });
}

// Width and height, like the frame format, sample rate and channels, are neighbouring ints, so the
// compiler would not notice a changed order. This call has to list them just as
// Library::SetInputParms does.
void WMV_SetInputParms(WMV_FLAG hasVideo, WMV_FLAG hasAudio, int width, int height, double framesPerSecond,
                       int frameFormat, int sampleRate, int channels) {
  GuardedVoid("WMV_SetInputParms", [&](gossamel::Library& l) {
    l.SetInputParms(hasVideo != 0, hasAudio != 0, width, height, framesPerSecond, frameFormat, sampleRate, channels);
  });
}

// The lock is held until the method returns, so other guarded calls wait for as long as opening
// the encode takes.
WMV_BOOL WMV_BeginEncoding(void) {
  return Guarded("WMV_BeginEncoding", 0, [](gossamel::Library& l) { return Bool(l.BeginEncoding()); });
}

// Any time spent finishing the file is also spent under the lock; only WMV_GetOutputSize can be
// answered meanwhile.
WMV_BOOL WMV_EndEncoding(void) {
  return Guarded("WMV_EndEncoding", 0, [](gossamel::Library& l) { return Bool(l.EndEncoding()); });
}

// Passes picture and sound in one call and without a start time, unlike the two entry points
// below, which handle one kind each and take its start.
WMV_BOOL WMV_EncodeSample(const uint8_t* frame, const uint8_t* audio, int audioBytes) {
  return Guarded("WMV_EncodeSample", 0,
                 [&](gossamel::Library& l) { return Bool(l.EncodeSample(frame, audio, audioBytes)); });
}

// Video and audio may come from different threads; the lock lets one in at a time, which AsfWriter
// requires of its callers.
WMV_BOOL WMV_EncodeVideoSample(const uint8_t* frame, double start) {
  return Guarded("WMV_EncodeVideoSample", 0,
                 [&](gossamel::Library& l) { return Bool(l.EncodeVideoSample(frame, start)); });
}

WMV_BOOL WMV_EncodeAudioSample(const uint8_t* data, int bytes, double start) {
  return Guarded("WMV_EncodeAudioSample", 0,
                 [&](gossamel::Library& l) { return Bool(l.EncodeAudioSample(data, bytes, start)); });
}

// Takes no lock, so a progress display can ask for the size while another thread is inside a long
// encoding call. Library::GetOutputSize must therefore read only what may be read during such a
// call, as the atomic count in AsfWriter may. It also goes round the guard, so it must not throw.
uint32_t WMV_GetOutputSize(void) { return TheLibrary().GetOutputSize(); }

WMV_BOOL WMV_SetupDestinationFile(const char* path) {
  return Guarded("WMV_SetupDestinationFile", 0,
                 [&](gossamel::Library& l) { return Bool(l.SetupDestinationFile(path)); });
}

int WMV_GetUseSystemProfileCount(void) {
  return Guarded("WMV_GetUseSystemProfileCount", 0, [](gossamel::Library& l) { return l.GetUseSystemProfileCount(); });
}

WMV_BOOL WMV_GetUseSystemProfileName(int index, char* buffer) {
  return Guarded("WMV_GetUseSystemProfileName", 0,
                 [&](gossamel::Library& l) { return Bool(l.GetUseSystemProfileName(index, buffer)); });
}

// The switch and the index travel together, so both reach Library under a single hold of the lock
// and no other guarded call can come between them.
void WMV_SetUseSystemProfile(WMV_FLAG use, int index) {
  GuardedVoid("WMV_SetUseSystemProfile", [&](gossamel::Library& l) { l.SetUseSystemProfile(use != 0, index); });
}

// Six strings of one type follow each other, so only their order tells them apart. Here comment is
// the fifth, while in WMV_SetVideoTag it is the fourth.
void WMV_SetId3Tag(const char* title, const char* artist, const char* album, const char* year, const char* comment,
                   const char* genre) {
  GuardedVoid("WMV_SetId3Tag",
              [&](gossamel::Library& l) { l.SetId3Tag(title, artist, album, year, comment, genre); });
}

void WMV_SetVideoTag(const char* title, const char* author, const char* copyright, const char* comment,
                     const char* rating) {
  GuardedVoid("WMV_SetVideoTag",
              [&](gossamel::Library& l) { l.SetVideoTag(title, author, copyright, comment, rating); });
}

}  // extern "C"
