// The recording Quaverlin: the 21 Real_* entry points that the binding resolves (one left out
// when RECORDING_QUAVERLIN_WITHOUT_PARAMS_MODE is defined), each writing one line.
#include "RecordingQuaverlin.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <sstream>

namespace {

// Answers the encoder's calls without encoding anything: an entry point appends one line to a
// single shared state, then returns either a value the state holds or a fixed one. That state is a
// local static made on first use, and RecordingQuaverlin_State hands out its address, so a test
// can choose results before a call and read the lines after it. Handles are only session numbers
// in pointer form. Nothing here locks, so calls and the test's own reads or resets must not
// overlap.
RecordingQuaverlinState& State() {
  static RecordingQuaverlinState state;
  return state;
}

// The quotes keep a null pointer apart from the text null, and make an empty string visible as a
// pair of quotes.
std::string Text(const char* text) { return text ? std::string("\"") + text + "\"" : "null"; }

// Turns the handle back into its number and never follows it as a pointer, so 3 is written as h3.
std::string Session(RealEncoderHandle handle) {
  return handle ? "h" + std::to_string(reinterpret_cast<std::intptr_t>(handle)) : "null";
}

// Ends the recursion below, and must stand before the template so that its last call, with no
// arguments left, finds it.
void Add(std::ostringstream&) {}

template <class First, class... Rest>
void Add(std::ostringstream& out, const First& first, const Rest&... rest) {
  out << "," << first;
  Add(out, rest...);
}

// The handle comes first and each further argument brings its own comma, giving for example
// EncodeVideoSample(h1,frame,0,0.04). Doubles use the stream's default six significant digits.
template <class... Arguments>
void Record(const char* name, RealEncoderHandle handle, const Arguments&... arguments) {
  std::ostringstream line;
  line << name << "(" << Session(handle);
  Add(line, arguments...);
  line << ")";
  State().calls.push_back(line.str());
}

}  // namespace

extern "C" {

QUAVERLIN_EXPORT RecordingQuaverlinState* RecordingQuaverlin_State() { return &State(); }

QUAVERLIN_EXPORT RealEncoderHandle Real_CreateEncoderHandle() {
  if (!State().createHandles) {
    State().calls.push_back("CreateEncoderHandle()=null");
    return nullptr;
  }
  // Incremented before use, so the first session is 1 and no handle made here equals null. A
  // refused creation returns earlier and uses up no number.
  const int session = ++State().sessionsCreated;
  State().calls.push_back("CreateEncoderHandle()=h" + std::to_string(session));
  return reinterpret_cast<RealEncoderHandle>(std::intptr_t(session));
}

// There is nothing to release, so freeing the same handle twice just adds two lines.
QUAVERLIN_EXPORT void Real_FreeEncoderHandle(RealEncoderHandle handle) { Record("FreeEncoderHandle", handle); }

QUAVERLIN_EXPORT int Real_SetInputParms(RealEncoderHandle handle, BYTE hasVideo, BYTE hasAudio, int width, int height,
                                        double frameRate, int frameFormat, int sampleRate, int channels) {
  // The casts to int make the flags print as digits; a BYTE would be streamed as a raw character.
  Record("SetInputParms", handle, int(hasVideo), int(hasAudio), width, height, frameRate, frameFormat, sampleRate,
         channels);
  return 0;
}

QUAVERLIN_EXPORT BOOL Real_SetupDestinationFile(RealEncoderHandle handle, const char* path) {
  Record("SetupDestinationFile", handle, Text(path));
  return State().destinationResult;
}

QUAVERLIN_EXPORT BOOL Real_SetupMediaProfile(RealEncoderHandle handle, int videoMode, int audioMode) {
  Record("SetupMediaProfile", handle, videoMode, audioMode);
  return State().mediaProfileResult;
}

QUAVERLIN_EXPORT BOOL Real_SetUse2Pass(RealEncoderHandle handle, BYTE twoPasses) {
  Record("SetUse2Pass", handle, int(twoPasses));
  return TRUE;
}

// No audiences are on offer: the count is 0, and asking for a name or setting some up returns
// FALSE, though the calls are still recorded.
QUAVERLIN_EXPORT int Real_GetAvailableAudiencesCount(RealEncoderHandle handle) {
  Record("GetAvailableAudiencesCount", handle);
  return 0;
}

QUAVERLIN_EXPORT BOOL Real_GetAvailableAudiencesName(RealEncoderHandle handle, int index, char*) {
  Record("GetAvailableAudiencesName", handle, index);
  return FALSE;
}

QUAVERLIN_EXPORT BOOL Real_SetupAudiences(RealEncoderHandle handle, const int*, int count) {
  Record("SetupAudiences", handle, count);
  return FALSE;
}

QUAVERLIN_EXPORT BOOL Real_SetupTag(RealEncoderHandle handle, const char* title, const char* author,
                                    const char* copyright, const char* description, const char* keywords) {
  Record("SetupTag", handle, Text(title), Text(author), Text(copyright), Text(description), Text(keywords));
  return State().tagResult;
}

QUAVERLIN_EXPORT BOOL Real_BeginEncoding(RealEncoderHandle handle) {
  Record("BeginEncoding", handle);
  return State().beginResult;
}

QUAVERLIN_EXPORT BOOL Real_EndEncoding(RealEncoderHandle handle) {
  Record("EndEncoding", handle);
  return State().endResult;
}

// Shares sampleResult with the separate video and audio calls, so setting it to FALSE refuses all
// three kinds.
QUAVERLIN_EXPORT BOOL Real_EncodeSample(RealEncoderHandle handle, const void*, const void*, int audioBytes) {
  Record("EncodeSample", handle, audioBytes);
  return State().sampleResult;
}

QUAVERLIN_EXPORT BOOL Real_EncodeVideoSample(RealEncoderHandle handle, const void* frame, double start, double end) {
  // Writes whether a frame was given, not its address, so the line is the same from run to run.
  Record("EncodeVideoSample", handle, frame ? "frame" : "null", start, end);
  return State().sampleResult;
}

QUAVERLIN_EXPORT BOOL Real_EncodeAudioSample(RealEncoderHandle handle, const void* data, int bytes, double start,
                                             double end) {
  Record("EncodeAudioSample", handle, data ? "data" : "null", bytes, start, end);
  return State().sampleResult;
}

QUAVERLIN_EXPORT int Real_StartDo2Pass(RealEncoderHandle handle) {
  Record("StartDo2Pass", handle);
  return 0;
}

QUAVERLIN_EXPORT DWORD Real_GetOutputSize(RealEncoderHandle handle) {
  Record("GetOutputSize", handle);
  return State().outputSize;
}

QUAVERLIN_EXPORT void Real_SetManualSettingsParams(RealEncoderHandle handle, const RealManualSettings* settings) {
  Record("SetManualSettingsParams", handle);
  // Copied, so the test can read the values after the caller's record is gone. The line above
  // doesn't show them, and a null pointer keeps the previous copy.
  if (settings) State().settings = *settings;
}

QUAVERLIN_EXPORT int Real_GetAudioCodecCount(RealEncoderHandle handle) {
  Record("GetAudioCodecCount", handle);
  return int(State().audioCodecNames.size());
}

QUAVERLIN_EXPORT BOOL Real_GetAudioCodecName(RealEncoderHandle handle, int index, char* buffer) {
  Record("GetAudioCodecName", handle, index);
  // With two names set, 0 and 1 succeed and 2 gives FALSE. On failure the buffer is left as it
  // was.
  if (index < 0 || std::size_t(index) >= State().audioCodecNames.size() || !buffer) return FALSE;
  // Cuts a longer name to fit; the caller's buffer must hold kRealNameBufferSize bytes.
  std::snprintf(buffer, kRealNameBufferSize, "%s", State().audioCodecNames[std::size_t(index)].c_str());
  return TRUE;
}

#ifndef RECORDING_QUAVERLIN_WITHOUT_PARAMS_MODE
QUAVERLIN_EXPORT BYTE Real_SetParamsMode(RealEncoderHandle handle, BYTE mode) {
  Record("SetParamsMode", handle, int(mode));
  return mode;
}
#endif

}  // extern "C"
