// Injection points for tests: an SDK inside the test process, another RealCommon folder, short
// waits, fresh lists.
#pragma once

#include <chrono>
#include <string>

#include "quaverlin/Quaverlin.h"
#include "realsdk/EncodingSdk.h"

namespace quaverlin::testing {

struct SdkEntryPoints {
  realsdk::SetDllAccessPathFunction setDllAccessPath = nullptr;
  realsdk::CreateJobFactoryFunction createJobFactory = nullptr;
};

// Sessions and list builds call these instead of loading the library; null restores loading.
QUAVERLIN_EXPORT void SetSdkEntryPoints(const SdkEntryPoints* entries);

// The RealCommon folder (with a trailing "/"); empty restores the one beside the program.
QUAVERLIN_EXPORT void SetSdkRoot(const std::string& root);

struct WaitLimits {
  std::chrono::milliseconds started{30000};
  std::chrono::milliseconds analysisDone{120000};
  std::chrono::milliseconds finished{120000};
};
QUAVERLIN_EXPORT void SetWaitLimits(const WaitLimits& limits);
QUAVERLIN_EXPORT WaitLimits GetWaitLimits();

// Forgets the audience and codec lists, as if the library had just loaded.
QUAVERLIN_EXPORT void ResetSdkLists();

}  // namespace quaverlin::testing
