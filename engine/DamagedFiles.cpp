// Setting damaged stored files aside under names that never replace an earlier one.
#include "engine/DamagedFiles.h"

#include <filesystem>
#include <system_error>

#include "win32/Log.h"

namespace fs = std::filesystem;

namespace {

constexpr platform::Logger kDamagedFilesLog("engine");

bool Taken(const std::string& path) {
  std::error_code error;
  // A dangling link holds its name too.
  return fs::exists(fs::symlink_status(path, error));
}

}  // namespace

std::string FreeDamagedName(const std::string& path) {
  std::string candidate = path + ".bad";
  for (unsigned n = 2; Taken(candidate); ++n) candidate = path + ".bad" + std::to_string(n);
  return candidate;
}

KeptAside KeepDamagedFile(const std::string& path) {
  KeptAside kept;
  const std::string target = FreeDamagedName(path);
  std::error_code error;
  fs::rename(path, target, error);
  if (error) {
    kept.error = error.message();
    kDamagedFilesLog.printf("%s could not be kept as %s: %s", path.c_str(), target.c_str(), kept.error.c_str());
    return kept;
  }
  kDamagedFilesLog.printf("%s kept as %s", path.c_str(), target.c_str());
  kept.keptAs = target;
  return kept;
}
