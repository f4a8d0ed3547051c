// The SDK library by name, its folder list, and the test overrides.
#include "SdkLibrary.h"

#include <cstdio>
#include <mutex>
#include <optional>

#include "win32/Log.h"
#include "win32/Paths.h"

namespace quaverlin {
namespace {

// Finds the encoding SDK's folder, loads its library and turns its two entry points into a job
// factory. LoadSdk takes the root from SdkRoot, has BuildFolderList write the folder list, then
// passes that list to the SDK before it asks for the factory. Values set through the testing
// functions live in one shared object behind a mutex and are read afresh at each call, so a change
// affects later loads and waits, not an SDK already loaded.
constexpr platform::Logger kSdkLibraryLog("quaverlin");

struct Overrides {
  std::mutex mutex;
  std::optional<testing::SdkEntryPoints> entries;
  std::string root;
  testing::WaitLimits limits;
};

// Built on first use, so it is ready even when another static initialiser asks for it.
Overrides& CurrentOverrides() {
  static Overrides overrides;
  return overrides;
}

}  // namespace

std::string SdkRoot() {
  Overrides& overrides = CurrentOverrides();
  std::lock_guard lock(overrides.mutex);
  return overrides.root.empty() ? platform::ProgramFolder() + "RealCommon/" : overrides.root;
}

bool BuildFolderList(const std::string& root, FolderList& list) {
  list.fill(0);
  static constexpr const char* kEntries[][2] = {
      {"DT_Plugins", "plugins"}, {"DT_Codecs", "codecs"}, {"DT_EncSDK", "tools"}, {"DT_Common", "common"}};
  std::size_t used = 0;
  for (const auto& entry : kEntries) {
    // With root "/r/" the first entry is 21 characters, so used becomes 22 and the next entry
    // starts right after its zero. The last zero of the list comes from the fill above.
    const std::size_t room = list.size() - used - 1;  // keep the closing zero
    const int written = std::snprintf(list.data() + used, room, "%s=%s%s", entry[0], root.c_str(), entry[1]);
    if (written < 0 || std::size_t(written) + 1 > room) {
      list.fill(0);
      kSdkLibraryLog.printf("the RealCommon folder %s is too long for the SDK's folder list", root.c_str());
      return false;
    }
    used += std::size_t(written) + 1;
  }
  return true;
}

Result LoadSdk(FolderList& folderList, HMODULE* module, Ref<realsdk::IJobFactory>* factory) {
  *module = nullptr;
  // The caller must have unloaded any earlier module, because its handle has just been
  // overwritten.
  factory->reset();
  const std::string root = SdkRoot();
  if (!BuildFolderList(root, folderList)) return realsdk::kFail;

  std::optional<testing::SdkEntryPoints> injected;
  {
    // Copied under the lock, so that the mutex is not held while the SDK runs.
    std::lock_guard lock(CurrentOverrides().mutex);
    injected = CurrentOverrides().entries;
  }
  realsdk::SetDllAccessPathFunction setAccessPath = nullptr;
  realsdk::CreateJobFactoryFunction createFactory = nullptr;
  if (injected) {
    setAccessPath = injected->setDllAccessPath;
    createFactory = injected->createJobFactory;
  } else {
    const std::string file = root + "tools/libencsession.so";
    *module = LoadLibrary(file.c_str());
    if (!*module) {
      kSdkLibraryLog.printf("the RealMedia encoding SDK %s cannot be loaded", file.c_str());
      return realsdk::kFail;
    }
    setAccessPath = reinterpret_cast<realsdk::SetDllAccessPathFunction>(GetProcAddress(*module, "SetDLLAccessPath"));
    createFactory =
        reinterpret_cast<realsdk::CreateJobFactoryFunction>(GetProcAddress(*module, "HXTCreateJobFactory"));
  }
  if (!setAccessPath || !createFactory) {
    kSdkLibraryLog("the RealMedia encoding SDK lacks SetDLLAccessPath or HXTCreateJobFactory");
    UnloadSdk(*module);
    return realsdk::kFail;
  }
  Result result = setAccessPath(folderList.data());
  if (realsdk::Succeeded(result)) result = createFactory(factory->put());
  if (realsdk::Failed(result)) {
    kSdkLibraryLog.printf("the RealMedia encoding SDK did not start (0x%08x)", unsigned(result));
    // The factory's code lives in the library, so it has to be released before the unload. With
    // injected entry points the module is null and the unload does nothing.
    factory->reset();
    UnloadSdk(*module);
  }
  return result;
}

void UnloadSdk(HMODULE& module) {
  if (module) FreeLibrary(module);
  module = nullptr;
}

testing::WaitLimits CurrentWaitLimits() {
  std::lock_guard lock(CurrentOverrides().mutex);
  return CurrentOverrides().limits;
}

namespace testing {

void SetSdkEntryPoints(const SdkEntryPoints* entries) {
  std::lock_guard lock(CurrentOverrides().mutex);
  // A null pointer or a half-filled pair removes the override, and the real library is used again.
  if (entries && entries->setDllAccessPath && entries->createJobFactory) {
    CurrentOverrides().entries = *entries;
  } else {
    CurrentOverrides().entries.reset();
  }
}

void SetSdkRoot(const std::string& root) {
  std::lock_guard lock(CurrentOverrides().mutex);
  CurrentOverrides().root = root;
}

void SetWaitLimits(const WaitLimits& limits) {
  std::lock_guard lock(CurrentOverrides().mutex);
  CurrentOverrides().limits = limits;
}

WaitLimits GetWaitLimits() { return CurrentWaitLimits(); }

}  // namespace testing
}  // namespace quaverlin
