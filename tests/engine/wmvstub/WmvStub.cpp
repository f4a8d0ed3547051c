// A recording stand-in for the Windows Media encoder library: lists set by the test, every WMV_*
// call written down in order with its arguments, results chosen by the test.
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "gossamel/Gossamel.h"

// Plays the encoder library for a binding under test without encoding anything. An entry point
// first adds its line to the log through Record, then answers from the named lists through Count
// or Name, from a chosen value through Result, or with a constant. The WmvStub_* functions work on
// the same single Stub from the test's side, setting lists and results and reading the log. Its
// mutex is taken afresh in each helper, so recording a call and fetching its answer are two
// separate steps.
#define WMVSTUB_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// One instance serves the whole library. The mutex isn't recursive, so code holding it must not
// call Record, Result, Count or Name.
struct Stub {
  std::mutex lock;
  std::string calls;  // one line per call
  std::string callsCopy;  // what WmvStub_Calls last handed out
  std::map<std::string, std::vector<std::string>> lists;
  // Holds only results a test has set; a name missing here gets the fallback its entry point
  // passes.
  std::map<std::string, int> results;
};

Stub& TheStub() {
  static Stub stub;
  return stub;
}

// Takes no lock itself: WmvStub_Reset calls it with the lock held, and the static initializer runs
// it while the library loads. Assigning the whole map also drops lists a test added under other
// names.
void DefaultLists(Stub& stub) {
  stub.lists = {
      {"video", {"Windows Media Video 7", "Windows Media Video 8", "Windows Media Video 9"}},
      {"audio", {"Windows Media Audio 9"}},
      {"formats", {"128 kbps, 44 kHz, stereo CBR", "64 kbps, 44 kHz, stereo CBR", "32 kbps, 22 kHz, mono CBR"}},
      {"profiles", {"Modem", "Broadband"}},
      {"languages", {"English"}},
      {"uncompressed", {"IYUV"}},
  };
  stub.results.clear();
}

// Quoting keeps a null pointer distinct from a string that reads null.
std::string Text(const char* text) { return text ? "\"" + std::string(text) + "\"" : "null"; }
std::string Number(double value) {
  char buffer[32];
  // %g keeps six significant digits and drops trailing zeros: 25.0 becomes 25 and 1.0/30 becomes
  // 0.0333333. Expected lines in tests must use this form.
  std::snprintf(buffer, sizeof buffer, "%g", value);
  return buffer;
}
std::string Number(int value) { return std::to_string(value); }

// Writes down one call: its name and its arguments as given.
template <class... Args>
void Record(const char* name, const Args&... args) {
  // The line is built before the lock is taken, so only the append is guarded and lines from
  // different threads can't mix. The fold runs left to right, and first keeps the separator away
  // from the first argument, as in GetAudioFormat(0, 2).
  std::string line = std::string(name) + "(";
  bool first = true;
  ((line += (first ? "" : ", ") + std::string(args), first = false), ...);
  Stub& stub = TheStub();
  std::lock_guard<std::mutex> hold(stub.lock);
  stub.calls += line + ")\n";
}

// Looks up without inserting, so a result explicitly set to 0 is honoured and isn't confused with
// one never set.
int Result(const char* name, int fallback) {
  Stub& stub = TheStub();
  std::lock_guard<std::mutex> hold(stub.lock);
  const auto found = stub.results.find(name);
  return found == stub.results.end() ? fallback : found->second;
}

int Count(const char* list) {
  Stub& stub = TheStub();
  std::lock_guard<std::mutex> hold(stub.lock);
  // Indexing the map creates an empty list for an unknown name, which then counts 0.
  return int(stub.lists[list].size());
}

// Copies one list entry into the caller's buffer and returns 1. With three names, index 2 is the
// last that succeeds; 3 or -1 empties the buffer, if there is one, and returns 0.
WMV_BOOL Name(const char* list, int index, char* buffer) {
  Stub& stub = TheStub();
  std::lock_guard<std::mutex> hold(stub.lock);
  // A reference into the shared map, usable only because the lock is held until the function
  // returns.
  const std::vector<std::string>& names = stub.lists[list];
  if (index < 0 || std::size_t(index) >= names.size()) {
    if (buffer) buffer[0] = '\0';
    return 0;
  }
  // Truncates a longer name, terminator included, to WMV_NAME_BUFFER_SIZE, which the caller's
  // buffer must be able to hold.
  std::snprintf(buffer, WMV_NAME_BUFFER_SIZE, "%s", names[std::size_t(index)].c_str());
  return 1;
}

// Fills the lists at load time, so the library answers with the defaults even if WmvStub_Reset is
// never called.
struct Defaults {
  Defaults() { DefaultLists(TheStub()); }
} gDefaults;

}  // namespace

// --- the test's side ---

// Forgets the calls and puts the default lists and results back.
WMVSTUB_EXPORT void WmvStub_Reset() {
  Stub& stub = TheStub();
  std::lock_guard<std::mutex> hold(stub.lock);
  // Leaves callsCopy alone, so text handed out earlier by WmvStub_Calls can still be read.
  stub.calls.clear();
  DefaultLists(stub);
}

// Replaces a list ("video", "audio", "formats", "profiles") by items separated by '\n'.
WMVSTUB_EXPORT void WmvStub_SetList(const char* list, const char* items) {
  // Splits before locking. A final '\n' adds no extra item: "A\nB\n" gives two names, while null
  // or empty text gives an empty list.
  std::vector<std::string> names;
  std::istringstream lines(items ? items : "");
  for (std::string line; std::getline(lines, line);) names.push_back(line);
  Stub& stub = TheStub();
  std::lock_guard<std::mutex> hold(stub.lock);
  stub.lists[list] = names;
}

// The result an entry point gives from now on (by its name without the prefix).
WMVSTUB_EXPORT void WmvStub_SetResult(const char* name, int result) {
  Stub& stub = TheStub();
  std::lock_guard<std::mutex> hold(stub.lock);
  // The name is stored without checking, and has an effect only for entry points that ask Result
  // for it; the others return their constant.
  stub.results[name] = result;
}

// Every call so far, one line each; valid until the next call into the stub.
// No thread_local here: the leak checker of Clang 14 crashes at exit on the dynamic TLS of a
// library loaded and unloaded at run time (glibc 2.34 and later).
WMVSTUB_EXPORT const char* WmvStub_Calls() {
  Stub& stub = TheStub();
  std::lock_guard<std::mutex> hold(stub.lock);
  // The copy is what keeps the returned pointer usable while later calls append to calls, which
  // may move its storage. Only this function writes callsCopy.
  stub.callsCopy = stub.calls;
  return stub.callsCopy.c_str();
}

// --- the library's entry points ---

extern "C" {

// Recorded even when a test makes it fail, so the log shows the attempt.
WMV_BOOL WMV_Init(void) {
  Record("Init");
  return Result("Init", 1);
}
void WMV_Uninit(void) { Record("Uninit"); }

int WMV_GetLanguageCount(void) {
  Record("GetLanguageCount");
  return Count("languages");
}
WMV_BOOL WMV_GetLanguageName(int index, char* buffer) {
  Record("GetLanguageName", Number(index));
  return Name("languages", index, buffer);
}
void WMV_SetLanguage(int index) { Record("SetLanguage", Number(index)); }
void WMV_SetUseSMPTEStream(WMV_FLAG use) { Record("SetUseSMPTEStream", Number(use)); }

int WMV_GetAudioCodecCount(void) {
  Record("GetAudioCodecCount");
  return Count("audio");
}
WMV_BOOL WMV_GetAudioCodecName(int codec, char* buffer) {
  Record("GetAudioCodecName", Number(codec));
  return Name("audio", codec, buffer);
}
// The codec is written down but doesn't choose the answer: every codec shares the one "formats"
// list.
int WMV_GetAudioFormatCount(int codec) {
  Record("GetAudioFormatCount", Number(codec));
  return Count("formats");
}
WMV_BOOL WMV_GetAudioFormat(int codec, int format, char* buffer) {
  Record("GetAudioFormat", Number(codec), Number(format));
  return Name("formats", format, buffer);
}
void WMV_SetAudioCodecAndFormat(int codec, int format) {
  Record("SetAudioCodecAndFormat", Number(codec), Number(format));
}
void WMV_SetAudioUseUncompressed(WMV_FLAG use) { Record("SetAudioUseUncompressed", Number(use)); }
void WMV_SetAudioBufferWindow(int milliseconds) { Record("SetAudioBufferWindow", Number(milliseconds)); }

int WMV_GetVideoCodecCount(void) {
  Record("GetVideoCodecCount");
  return Count("video");
}
WMV_BOOL WMV_GetVideoCodecName(int codec, char* buffer) {
  Record("GetVideoCodecName", Number(codec));
  return Name("video", codec, buffer);
}
void WMV_SetVideoCodec(int codec) { Record("SetVideoCodec", Number(codec)); }
// Says yes for any codec number, even one beyond the list.
WMV_BOOL WMV_GetVideoIsVBR(int codec) {
  Record("GetVideoIsVBR", Number(codec));
  return 1;
}
void WMV_SetVideoUseUncompressed(WMV_FLAG use) { Record("SetVideoUseUncompressed", Number(use)); }
int WMV_GetVideoUncompressedFormatCount(void) {
  Record("GetVideoUncompressedFormatCount");
  return Count("uncompressed");
}
WMV_BOOL WMV_GetVideoUncompressedFormatName(int index, char* buffer) {
  Record("GetVideoUncompressedFormatName", Number(index));
  return Name("uncompressed", index, buffer);
}
void WMV_SetVideoUncompressedFormat(int index) { Record("SetVideoUncompressedFormat", Number(index)); }

void WMV_SetVideoUseVBR(WMV_FLAG use) { Record("SetVideoUseVBR", Number(use)); }
void WMV_SetVideoVBRMode(int mode) { Record("SetVideoVBRMode", Number(mode)); }
void WMV_SetVideoBufferWindow(int milliseconds) { Record("SetVideoBufferWindow", Number(milliseconds)); }
void WMV_SetVideoBitrate(int bitsPerSecond) { Record("SetVideoBitrate", Number(bitsPerSecond)); }
void WMV_SetVideoQuality(int quality) { Record("SetVideoQuality", Number(quality)); }
void WMV_SetVideoVBRMaxBitrate(int bitsPerSecond) { Record("SetVideoVBRMaxBitrate", Number(bitsPerSecond)); }
void WMV_SetVideoVBRMaxBuffer(int milliseconds) { Record("SetVideoVBRMaxBuffer", Number(milliseconds)); }
void WMV_SetVideoVBRQuality(int quality) { Record("SetVideoVBRQuality", Number(quality)); }
void WMV_SetVideoWidth(int pixels) { Record("SetVideoWidth", Number(pixels)); }
void WMV_SetVideoHeight(int pixels) { Record("SetVideoHeight", Number(pixels)); }
void WMV_SetVideoFPS(double framesPerSecond) { Record("SetVideoFPS", Number(framesPerSecond)); }
void WMV_SetVideoSecsKeyframe(int seconds) { Record("SetVideoSecsKeyframe", Number(seconds)); }

// Reports success without writing a file at the path.
WMV_BOOL WMV_SaveProfile(const char* path) {
  Record("SaveProfile", Text(path));
  return 1;
}

void WMV_SetInputParms(WMV_FLAG hasVideo, WMV_FLAG hasAudio, int width, int height, double framesPerSecond,
                       int frameFormat, int sampleRate, int channels) {
  Record("SetInputParms", Number(hasVideo), Number(hasAudio), Number(width), Number(height), Number(framesPerSecond),
         Number(frameFormat), Number(sampleRate), Number(channels));
}

WMV_BOOL WMV_BeginEncoding(void) {
  Record("BeginEncoding");
  return Result("BeginEncoding", 1);
}
WMV_BOOL WMV_EndEncoding(void) {
  Record("EndEncoding");
  return Result("EndEncoding", 1);
}
// Logs only the audio byte count and returns 1 whatever results are set, unlike the separate video
// and audio calls below.
WMV_BOOL WMV_EncodeSample(const uint8_t*, const uint8_t*, int audioBytes) {
  Record("EncodeSample", Number(audioBytes));
  return 1;
}
WMV_BOOL WMV_EncodeVideoSample(const uint8_t* frame, double start) {
  // Logs the presence of the frame rather than its address, so lines can be compared between runs,
  // as in EncodeVideoSample(frame, 0.5).
  Record("EncodeVideoSample", frame ? "frame" : "null", Number(start));
  return Result("EncodeVideoSample", 1);
}
WMV_BOOL WMV_EncodeAudioSample(const uint8_t* data, int bytes, double start) {
  Record("EncodeAudioSample", data ? "data" : "null", Number(bytes), Number(start));
  return Result("EncodeAudioSample", 1);
}
uint32_t WMV_GetOutputSize(void) {
  Record("GetOutputSize");
  // Results are stored as int, so a negative one wraps: -1 is returned as 4294967295.
  return uint32_t(Result("GetOutputSize", 0));
}
WMV_BOOL WMV_SetupDestinationFile(const char* path) {
  Record("SetupDestinationFile", Text(path));
  return 1;
}

int WMV_GetUseSystemProfileCount(void) {
  Record("GetUseSystemProfileCount");
  return Count("profiles");
}
WMV_BOOL WMV_GetUseSystemProfileName(int index, char* buffer) {
  Record("GetUseSystemProfileName", Number(index));
  return Name("profiles", index, buffer);
}
void WMV_SetUseSystemProfile(WMV_FLAG use, int index) { Record("SetUseSystemProfile", Number(use), Number(index)); }

void WMV_SetId3Tag(const char* title, const char* artist, const char* album, const char* year, const char* comment,
                   const char* genre) {
  Record("SetId3Tag", Text(title), Text(artist), Text(album), Text(year), Text(comment), Text(genre));
}

#ifndef WMVSTUB_WITHOUT_VIDEO_TAG
// Compiled out when WMVSTUB_WITHOUT_VIDEO_TAG is defined, so that build has no such function for a
// binding to look up.
void WMV_SetVideoTag(const char* title, const char* author, const char* copyright, const char* comment,
                     const char* rating) {
  Record("SetVideoTag", Text(title), Text(author), Text(copyright), Text(comment), Text(rating));
}
#endif

}  // extern "C"
