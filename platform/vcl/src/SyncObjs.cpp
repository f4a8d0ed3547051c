// TEvent over the platform's events.
#include "vcl/SyncObjs.h"

#include "vcl/SysUtils.h"

// Holds one platform event: a failed creation throws, so the other methods can rely on a handle,
// and WaitFor maps the platform's wait codes to TWaitResult.
TEvent::TEvent(bool manualReset, bool initialState)
    : handle_(CreateEvent(nullptr, manualReset, initialState, nullptr)) {
  if (!handle_) throw EOutOfResources("Cannot create an event");
}

void TEvent::SetEvent() { ::SetEvent(handle_.get()); }

void TEvent::ResetEvent() { ::ResetEvent(handle_.get()); }

TWaitResult TEvent::WaitFor(DWORD timeoutMs) {
  switch (WaitForSingleObject(handle_.get(), timeoutMs)) {
    case WAIT_OBJECT_0:
      return wrSignaled;
    case WAIT_TIMEOUT:
      return wrTimeout;
    case WAIT_ABANDONED:
      return wrAbandoned;
    // WAIT_FAILED lands here; its error code is not passed on.
    default:
      return wrError;
  }
}
