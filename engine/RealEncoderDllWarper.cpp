// Loading Quaverlin by name and forwarding to it with the held session handle.
#include "engine/RealEncoderDllWarper.h"

#include <type_traits>

#include "win32/DynamicLibrary.h"
#include "win32/Log.h"

namespace {

// Binds the functions of an encoding library at run time and passes calls on to them with one
// session handle. The constructor loads the library and looks up each function; `loaded` becomes 1
// only when none is missing. CreateEncoderHandle must come next, because the forwarding methods
// first ask Usable, which wants both the binding and a session. A refused call leaves a log line
// and does not reach the library; methods with a result then return 0 or FALSE.
constexpr platform::Logger kRealEncoderDllWarperLog("engine");

constexpr double kBytesPerMegabyte = 1048576.0;

}  // namespace

RealEncoderDllWarper::RealEncoderDllWarper(const char* libraryName) {
  module = LoadLibrary(libraryName);
  if (!module) {
    kRealEncoderDllWarperLog.printf("the RealMedia encoding module %s did not load", libraryName);
    return;
  }
  // The look-ups go on after a miss, so the log names each missing function and not just the
  // first.
  int missing = 0;
  auto resolve = [&](const char* name, auto& entry) {
    // The address is cast to the type of the member it is stored in. Nothing checks that type
    // against the library, so each member's declaration must match the real function.
    entry = reinterpret_cast<std::remove_reference_t<decltype(entry)>>(GetProcAddress(module, name));
    if (!entry) {
      kRealEncoderDllWarperLog.printf("the RealMedia encoding module %s lacks %s", libraryName, name);
      ++missing;
    }
  };
  resolve("Real_CreateEncoderHandle", Real_CreateEncoderHandle);
  resolve("Real_FreeEncoderHandle", Real_FreeEncoderHandle);
  resolve("Real_SetInputParms", Real_SetInputParms);
  resolve("Real_SetupDestinationFile", Real_SetupDestinationFile);
  resolve("Real_SetupMediaProfile", Real_SetupMediaProfile);
  resolve("Real_SetUse2Pass", Real_SetUse2Pass);
  resolve("Real_GetAvailableAudiencesCount", Real_GetAvailableAudiencesCount);
  resolve("Real_GetAvailableAudiencesName", Real_GetAvailableAudiencesName);
  resolve("Real_SetupAudiences", Real_SetupAudiences);
  resolve("Real_SetupTag", Real_SetupTag);
  resolve("Real_BeginEncoding", Real_BeginEncoding);
  resolve("Real_EndEncoding", Real_EndEncoding);
  resolve("Real_EncodeSample", Real_EncodeSample);
  resolve("Real_EncodeVideoSample", Real_EncodeVideoSample);
  resolve("Real_EncodeAudioSample", Real_EncodeAudioSample);
  resolve("Real_StartDo2Pass", Real_StartDo2Pass);
  resolve("Real_GetOutputSize", Real_GetOutputSize);
  resolve("Real_SetManualSettingsParams", Real_SetManualSettingsParams);
  resolve("Real_GetAudioCodecCount", Real_GetAudioCodecCount);
  resolve("Real_GetAudioCodecName", Real_GetAudioCodecName);
  resolve("Real_SetParamsMode", Real_SetParamsMode);
  // A single missing function makes the whole library unusable, so the forwarding methods need no
  // null check of their own.
  loaded = missing == 0 ? 1 : 0;
}

RealEncoderDllWarper::~RealEncoderDllWarper() {
  // The session is freed before the library is unloaded, because the function that frees it lives
  // in that library.
  if (handle && Real_FreeEncoderHandle) Real_FreeEncoderHandle(handle);
  handle = nullptr;
  if (module) FreeLibrary(module);
}

void RealEncoderDllWarper::CreateEncoderHandle() {
  // An earlier session is given up first, so the object holds at most one. A handle is taken only
  // after the `loaded` check below, so the freeing function is bound when there is one to free.
  if (handle) {
    Real_FreeEncoderHandle(handle);
    handle = nullptr;
  }
  if (!loaded) return;
  handle = Real_CreateEncoderHandle();
  if (!handle) kRealEncoderDllWarperLog("the RealMedia encoding module gave no session: RealMedia output cannot be written now");
}

// `operation` serves only the log line. The binding is checked first, since without it there can
// be no session and the missing library is the more useful reason to log.
bool RealEncoderDllWarper::Usable(const char* operation) const {
  if (!loaded) {
    kRealEncoderDllWarperLog.printf("RealMedia %s refused: the encoding module is not bound", operation);
    return false;
  }
  if (!handle) {
    kRealEncoderDllWarperLog.printf("RealMedia %s refused: no encoding session", operation);
    return false;
  }
  return true;
}

int RealEncoderDllWarper::SetInputParms(BYTE hasVideo, BYTE hasAudio, int width, int height, double frameRate,
                                        int frameFormat, int sampleRate, int channels) {
  if (!Usable("input set-up")) return 0;
  return Real_SetInputParms(handle, hasVideo, hasAudio, width, height, frameRate, frameFormat, sampleRate, channels);
}

BOOL RealEncoderDllWarper::SetupDestinationFile(const char* path) {
  if (!Usable("destination set-up")) return FALSE;
  return Real_SetupDestinationFile(handle, path);
}

BOOL RealEncoderDllWarper::SetupMediaProfile(int videoMode, int audioMode) {
  if (!Usable("media profile set-up")) return FALSE;
  return Real_SetupMediaProfile(handle, videoMode, audioMode);
}

BYTE RealEncoderDllWarper::SetParamsMode(BYTE mode) {
  if (!Usable("settings mode")) return 0;
  return Real_SetParamsMode(handle, mode);
}

int RealEncoderDllWarper::GetAudioCodecCount() {
  if (!Usable("audio codec count")) return 0;
  return Real_GetAudioCodecCount(handle);
}

// No size goes along with the buffer, so the caller must provide enough room for the name. On a
// refusal the buffer is left as it was, so look at the result before reading it.
BOOL RealEncoderDllWarper::GetAudioCodecName(int index, char* buffer) {
  if (!Usable("audio codec name")) return FALSE;
  return Real_GetAudioCodecName(handle, index, buffer);
}

// There is no result, so a refusal shows only in the log.
void RealEncoderDllWarper::SetManualSettingsParams(const RealManualSettings* settings) {
  if (!Usable("manual settings")) return;
  Real_SetManualSettingsParams(handle, settings);
}

BOOL RealEncoderDllWarper::SetUse2Pass(BYTE twoPasses) {
  if (!Usable("pass choice")) return FALSE;
  return Real_SetUse2Pass(handle, twoPasses);
}

BOOL RealEncoderDllWarper::SetupTag(const char* title, const char* author, const char* copyright,
                                    const char* description, const char* keywords) {
  if (!Usable("tags")) return FALSE;
  return Real_SetupTag(handle, title, author, copyright, description, keywords);
}

BOOL RealEncoderDllWarper::BeginEncoding() {
  if (!Usable("begin")) return FALSE;
  return Real_BeginEncoding(handle);
}

BOOL RealEncoderDllWarper::EncodeVideoSample(const void* frame, double start, double end) {
  if (!Usable("video sample")) return FALSE;
  return Real_EncodeVideoSample(handle, frame, start, end);
}

BOOL RealEncoderDllWarper::EncodeAudioSample(const void* data, int bytes, double start, double end) {
  if (!Usable("audio sample")) return FALSE;
  return Real_EncodeAudioSample(handle, data, bytes, start, end);
}

// The handle is kept after the end, so Usable still lets GetOutputSize through. The session is
// freed by the next CreateEncoderHandle or by the destructor.
BOOL RealEncoderDllWarper::EndEncoding() {
  if (!Usable("end")) return FALSE;
  return Real_EndEncoding(handle);
}

double RealEncoderDllWarper::GetOutputSize() {
  if (!Usable("output size")) return 0;
  // The library counts in bytes and the caller gets units of 1048576: 5242880 bytes give 5.0. A
  // DWORD has 32 bits, so the result stays below 4096. A refusal gives 0, the same as an empty
  // output.
  const DWORD bytes = Real_GetOutputSize(handle);
  return double(bytes) / kBytesPerMegabyte;
}
