// The Real_* exports: each checks its handle, forwards to the session and keeps every
// exception inside the library.
#include <memory>
#include <utility>

#include "RealEncodeSession.h"
#include "SdkLists.h"
#include "quaverlin/Quaverlin.h"
#include "win32/ExportGuard.h"
#include "win32/Log.h"

namespace quaverlin {
namespace {

// Translates a flat C interface into calls on a session object, where the opaque handle is the
// session's own pointer. A handle is created with the SDK loaded and a job made, then takes
// settings, a begin, samples and an end, and is finally freed. Calls that need a session stop at a
// null handle with their own failure value, while the audience and codec lists are library-wide
// and ignore the handle. Refusals by the session come back as FALSE or as an SDK result code.
constexpr platform::Logger kExportsLog("quaverlin");

// Only null is detected; another pointer is cast unchecked, so it must come from
// Real_CreateEncoderHandle and not yet be freed. The caller picks the failure value.
RealEncodeSession* SessionOf(RealEncoderHandle handle, const char* function) {
  if (!handle) kExportsLog.printf("%s: null handle refused", function);
  return static_cast<RealEncodeSession*>(handle);
}

// Result is deduced from the failure argument, which is why callers write
// RealEncoderHandle(nullptr) or DWORD(0): a bare nullptr or 0 would deduce another type.
template <class Result, class Body>
Result Guarded(const char* function, Result failure, Body&& body) {
  return platform::GuardExport(kExportsLog, function, failure, std::forward<Body>(body));
}

BOOL AsBool(realsdk::Result result) { return realsdk::Succeeded(result) ? TRUE : FALSE; }

}  // namespace
}  // namespace quaverlin

using quaverlin::AsBool;
using quaverlin::Guarded;
using quaverlin::RealEncodeSession;
using quaverlin::SdkLists;
using quaverlin::SessionOf;

extern "C" {

RealEncoderHandle Real_CreateEncoderHandle() {
  return Guarded(__func__, RealEncoderHandle(nullptr), [] {
    // The unique_ptr owns the session until every step has succeeded. On a failed step or an
    // exception it deletes the session, whose destructor releases what was already loaded. After
    // release() the caller owns it and must return it through Real_FreeEncoderHandle.
    auto session = std::make_unique<RealEncodeSession>();
    if (realsdk::Failed(session->LoadSdk()) || realsdk::Failed(session->InitOptionalSdkObjects(false)) ||
        realsdk::Failed(session->CreateJob())) {
      quaverlin::kExportsLog("no encoding session: the SDK did not load or made no job");
      return RealEncoderHandle(nullptr);
    }
    return RealEncoderHandle(session.release());
  });
}

void Real_FreeEncoderHandle(RealEncoderHandle handle) {
  Guarded(__func__, 0, [&] {
    // Null is accepted and does nothing. Freeing a session that is still encoding ends the encode
    // first, so this can block while the SDK finishes the file.
    delete static_cast<RealEncodeSession*>(handle);
    return 0;
  });
}

// Gives 0 on success and -1 for a null handle, unlike the BOOL exports around it.
int Real_SetInputParms(RealEncoderHandle handle, BYTE hasVideo, BYTE hasAudio, int width, int height,
                       double frameRate, int frameFormat, int sampleRate, int channels) {
  RealEncodeSession* session = SessionOf(handle, __func__);
  if (!session) return -1;
  return session->SetInputParms(hasVideo != 0, hasAudio != 0, width, height, frameRate, frameFormat, sampleRate,
                                channels);
}

BOOL Real_SetupDestinationFile(RealEncoderHandle handle, const char* path) {
  RealEncodeSession* session = SessionOf(handle, __func__);
  if (!session) return FALSE;
  return Guarded(__func__, FALSE, [&] {
    // A null path is stored as an empty one and still gives TRUE.
    session->SetDestination(path);
    return TRUE;
  });
}

BOOL Real_SetupMediaProfile(RealEncoderHandle handle, int videoMode, int audioMode) {
  RealEncodeSession* session = SessionOf(handle, __func__);
  if (!session) return FALSE;
  session->SetModes(videoMode, audioMode);
  return TRUE;
}

BOOL Real_SetUse2Pass(RealEncoderHandle handle, BYTE twoPasses) {
  RealEncodeSession* session = SessionOf(handle, __func__);
  if (!session) return FALSE;
  session->SetUse2Pass(twoPasses != 0);
  return TRUE;
}

// Works without a session, so a null handle is fine. -1 stands for an exception, which keeps it
// apart from an empty list's 0.
int Real_GetAvailableAudiencesCount(RealEncoderHandle) {
  return Guarded(__func__, -1, [] { return SdkLists::Instance().audienceCount(); });
}

BOOL Real_GetAvailableAudiencesName(RealEncoderHandle, int index, char* buffer) {
  return Guarded(__func__, FALSE, [&] { return SdkLists::Instance().audienceName(index, buffer) ? TRUE : FALSE; });
}

BOOL Real_SetupAudiences(RealEncoderHandle handle, const int* indexes, int count) {
  RealEncodeSession* session = SessionOf(handle, __func__);
  if (!session) return FALSE;
  // A refused call leaves the earlier selection in place.
  return session->SetAudiences(indexes, count) ? TRUE : FALSE;
}

BOOL Real_SetupTag(RealEncoderHandle handle, const char* title, const char* author, const char* copyright,
                   const char* description, const char* keywords) {
  RealEncodeSession* session = SessionOf(handle, __func__);
  if (!session) return FALSE;
  return Guarded(__func__, FALSE, [&] {
    // All five tags are replaced together; a null argument clears its tag instead of keeping the
    // old text.
    session->SetTags(title, author, copyright, description, keywords);
    return TRUE;
  });
}

BOOL Real_BeginEncoding(RealEncoderHandle handle) {
  RealEncodeSession* session = SessionOf(handle, __func__);
  if (!session) return FALSE;
  return Guarded(__func__, FALSE, [&] { return AsBool(session->BeginEncoding()); });
}

BOOL Real_EndEncoding(RealEncoderHandle handle) {
  RealEncodeSession* session = SessionOf(handle, __func__);
  if (!session) return FALSE;
  // Blocks until the job reports finished or the wait limit passes. FALSE also covers a session
  // that was not encoding.
  return Guarded(__func__, FALSE, [&] { return AsBool(session->EndEncoding()); });
}

// Takes no times: the session derives them from the audio sent so far. The two exports below take
// start and end in seconds from the caller.
BOOL Real_EncodeSample(RealEncoderHandle handle, const void* videoFrame, const void* audioData, int audioBytes) {
  RealEncodeSession* session = SessionOf(handle, __func__);
  if (!session) return FALSE;
  return Guarded(__func__, FALSE, [&] { return AsBool(session->EncodeSample(videoFrame, audioData, audioBytes)); });
}

BOOL Real_EncodeVideoSample(RealEncoderHandle handle, const void* frame, double start, double end) {
  RealEncodeSession* session = SessionOf(handle, __func__);
  if (!session) return FALSE;
  // TRUE does not prove that the frame was written: a late frame, or any frame while video is off,
  // is dropped with a success result.
  return Guarded(__func__, FALSE, [&] { return AsBool(session->EncodeVideoSample(frame, start, end)); });
}

BOOL Real_EncodeAudioSample(RealEncoderHandle handle, const void* data, int bytes, double start, double end) {
  RealEncodeSession* session = SessionOf(handle, __func__);
  if (!session) return FALSE;
  return Guarded(__func__, FALSE, [&] { return AsBool(session->EncodeAudioSample(data, bytes, start, end)); });
}

// Returns the SDK result code itself, not a BOOL, so it must be tested as a result and not as true
// or false.
int Real_StartDo2Pass(RealEncoderHandle handle) {
  RealEncodeSession* session = SessionOf(handle, __func__);
  if (!session) return int(realsdk::kPointer);
  return Guarded(__func__, int(realsdk::kFail), [&] { return int(session->StartDo2Pass()); });
}

// 0 means a null handle, an exception, no known file or an empty file alike.
DWORD Real_GetOutputSize(RealEncoderHandle handle) {
  RealEncodeSession* session = SessionOf(handle, __func__);
  if (!session) return 0;
  return Guarded(__func__, DWORD(0), [&] { return DWORD(session->GetOutputSize()); });
}

void Real_SetManualSettingsParams(RealEncoderHandle handle, const RealManualSettings* settings) {
  RealEncodeSession* session = SessionOf(handle, __func__);
  if (!session) return;
  if (!settings) {
    quaverlin::kExportsLog.printf("%s: null settings refused", __func__);
    return;
  }
  // The struct is copied into the session, so the caller may reuse or free its own afterwards.
  session->SetManualSettings(*settings);
}

int Real_GetAudioCodecCount(RealEncoderHandle) {
  return Guarded(__func__, -1, [] { return SdkLists::Instance().codecCount(); });
}

BOOL Real_GetAudioCodecName(RealEncoderHandle, int index, char* buffer) {
  return Guarded(__func__, FALSE, [&] { return SdkLists::Instance().codecName(index, buffer) ? TRUE : FALSE; });
}

BYTE Real_SetParamsMode(RealEncoderHandle handle, BYTE mode) {
  RealEncodeSession* session = SessionOf(handle, __func__);
  // The mode is echoed even for a null handle, so the return value does not show whether it was
  // stored.
  if (!session) return mode;
  session->SetParamsMode(mode);
  return mode;
}

}  // extern "C"
