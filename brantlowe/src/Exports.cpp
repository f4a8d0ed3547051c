// The thirteen DS_* exports: each turns the handle into its session and keeps every exception
// inside the library.
#include <string>

#include "DecodeSession.h"
#include "brantlowe/Brantlowe.h"
#include "win32/ExportGuard.h"
#include "win32/Log.h"

// Turns the opaque handle of the C interface into calls on a DecodeSession. Most calls go through
// Guarded, which answers a fallback for a null handle or a thrown exception; creation and the
// probe by path guard themselves, and freeing only tests for null. A caller creates a handle, uses
// it on the creating thread and frees it once, while the probe builds and drops a session of its
// own.
#define BRANTLOWE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

constexpr platform::Logger kExportsLog("brantlowe");

// The cast checks nothing: the handle must still hold the DecodeSession pointer that
// DS_CreateBrantloweHandle returned.
brantlowe::DecodeSession* SessionOf(BrantloweHandle handle) { return static_cast<brantlowe::DecodeSession*>(handle); }

// Runs body for a live handle; fallback for a null one or when body throws.
template <class Result, class Body>
Result Guarded(BrantloweHandle handle, Result fallback, Body body) {
  if (!handle) return fallback;
  return platform::GuardExport(kExportsLog, "a session operation", fallback, [&] { return body(*SessionOf(handle)); });
}

}  // namespace

BRANTLOWE_EXPORT bool DS_GetMediaInfo(const char* path, DecodeMediaInfo* info) {
  if (!path || !info) return false;
  *info = DecodeMediaInfo{};
  // A probe needs nothing set: a bare session (no callbacks or preferred formats, renderers kept,
  // not synced to a clock) will do.
  const std::string operation = std::string("reading the media information of ") + path;
  // Tells a probe that ran to its end from one that threw, since both can return false.
  bool completed = false;
  const bool valid = platform::GuardExport(kExportsLog, operation.c_str(), false, [&] {
    brantlowe::DecodeSession session;
    DecodeParams params{};
    params.lock = 1;
    params.sourceKind = 1;
    params.path = path;
    params.deliverVideo = params.deliverAudio = params.freeRunning = 1;
    params.keepVideoRenderer = params.keepAudioRenderer = 1;
    // The results of these calls are not tested; info->valid alone decides the answer.
    session.SetParameters(&params);
    session.GetMediaInfo(info);
    session.Stop();
    completed = true;
    return info->valid != 0;
  });
  // An exception may leave info half filled, so it is cleared again. A finished probe with valid
  // at 0 keeps what it found.
  if (!completed) *info = DecodeMediaInfo{};
  return valid;
}

// Returns null when construction throws, which the other exports then answer with their fallback.
BRANTLOWE_EXPORT BrantloweHandle DS_CreateBrantloweHandle() {
  return platform::GuardExport(kExportsLog, "creating a session", BrantloweHandle(nullptr), [] {
    // Owned by the caller's handle until DS_FreeBrantloweHandle.
    return static_cast<BrantloweHandle>(new brantlowe::DecodeSession());
  });
}

// Must run on the thread that created the session. The handle dangles afterwards, and a second
// call with it would delete the same session twice.
BRANTLOWE_EXPORT bool DS_FreeBrantloweHandle(BrantloweHandle handle) {
  if (!handle) return false;
  delete SessionOf(handle);
  return true;
}

BRANTLOWE_EXPORT bool DS_SetBrantloweParameters(BrantloweHandle handle, DecodeParams* params) {
  return Guarded(handle, false, [&](brantlowe::DecodeSession& session) { return session.SetParameters(params); });
}

BRANTLOWE_EXPORT bool DS_GetMediaInfoFromHandle(BrantloweHandle handle, DecodeMediaInfo* info) {
  return Guarded(handle, false, [&](brantlowe::DecodeSession& session) { return session.GetMediaInfo(info); });
}

BRANTLOWE_EXPORT bool DS_SetDecodeRange(BrantloweHandle handle, double startSeconds, double endSeconds) {
  return Guarded(handle, false,
                 [&](brantlowe::DecodeSession& session) { return session.SetDecodeRange(startSeconds, endSeconds); });
}

BRANTLOWE_EXPORT bool DS_SetDisplayWindow(BrantloweHandle handle, HWND parent) {
  return Guarded(handle, false, [&](brantlowe::DecodeSession& session) { return session.SetDisplayWindow(parent); });
}

BRANTLOWE_EXPORT bool DS_StartDecode(BrantloweHandle handle) {
  return Guarded(handle, false, [](brantlowe::DecodeSession& session) { return session.Start(); });
}

BRANTLOWE_EXPORT bool DS_Pause(BrantloweHandle handle) {
  return Guarded(handle, false, [](brantlowe::DecodeSession& session) { return session.Pause(); });
}

BRANTLOWE_EXPORT bool DS_Stop(BrantloweHandle handle) {
  return Guarded(handle, false, [](brantlowe::DecodeSession& session) { return session.Stop(); });
}

BRANTLOWE_EXPORT bool DS_GetCurrentPosition(BrantloweHandle handle, double* seconds) {
  // Tested here because the body dereferences the pointer to pass a reference.
  if (!seconds) return false;
  return Guarded(handle, false, [&](brantlowe::DecodeSession& session) { return session.GetCurrentPosition(*seconds); });
}

BRANTLOWE_EXPORT bool DS_SetCurrentPosition(BrantloweHandle handle, double seconds) {
  return Guarded(handle, false, [&](brantlowe::DecodeSession& session) { return session.SetCurrentPosition(seconds); });
}

BRANTLOWE_EXPORT std::int32_t DS_GetState(BrantloweHandle handle) {
  // The cast makes Result a std::int32_t, matching State(). A null handle or an exception reads as
  // stopped.
  return Guarded(handle, std::int32_t(DS_STATE_STOPPED), [](brantlowe::DecodeSession& session) { return session.State(); });
}
