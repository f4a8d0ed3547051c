// Finding and loading the RealMedia encoding SDK (in the program's RealCommon folder), and the
// settings that tests may replace (in-process entry points, another folder, wait limits).
#pragma once

#include <array>
#include <string>

#include "quaverlin/QuaverlinTesting.h"
#include "realsdk/EncodingSdk.h"
#include "realsdk/SdkRef.h"
#include "win32/DynamicLibrary.h"

namespace quaverlin {

using realsdk::Ref;
using realsdk::Result;

inline constexpr std::size_t kFolderListSize = 2048;
using FolderList = std::array<char, kFolderListSize>;

// The RealCommon folder with a trailing "/".
std::string SdkRoot();

// Writes "DT_Plugins=<root>plugins", "DT_Codecs=<root>codecs", "DT_EncSDK=<root>tools" and
// "DT_Common=<root>common", each ending in a zero byte, then a closing zero byte; false when the
// root is too long for the buffer.
bool BuildFolderList(const std::string& root, FolderList& list);

// Loads one copy of the SDK: the folder list, the library root + "tools/libencsession.so",
// SetDLLAccessPath, then HXTCreateJobFactory. kFail for a missing library or entry point; a
// failure of SetDLLAccessPath as it came; else the factory's result. On failure nothing stays
// loaded.
Result LoadSdk(FolderList& folderList, HMODULE* module, Ref<realsdk::IJobFactory>* factory);

void UnloadSdk(HMODULE& module);

testing::WaitLimits CurrentWaitLimits();

}  // namespace quaverlin
