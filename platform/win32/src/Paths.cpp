// Program folder, data folder and XDG user folders.
#include "win32/Paths.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <system_error>

#include "win32/AsciiCase.h"
#include "win32/Log.h"
#include "win32/StoredFile.h"

namespace fs = std::filesystem;

namespace platform {
namespace {

// Works out the folders the program reads and writes, each given with a closing slash so that a
// name can be appended directly. The data folder is the environment's override, else the program
// folder if that can be written, else one under the user's configuration folder. A data folder
// other than the program folder is created and given the defaults it lacks. Nothing is cached:
// each call reads the environment again.
constexpr Logger kPathsLog("paths");

std::string WithSlash(std::string path) {
  if (path.empty() || path.back() != '/') path += '/';
  return path;
}

bool IsWritableFolder(const std::string& folder) { return ::access(folder.c_str(), W_OK) == 0; }

// Copies the program folder's default profiles and decoder table into a data folder that lacks them.
void SeedDefaults(const std::string& dataFolder) {
  const std::string program = ProgramFolder();
  // An override may name the program folder itself, which leaves nothing to copy.
  if (program == dataFolder) return;
  std::error_code error;
  if (!fs::exists(dataFolder + "Profiles", error) && fs::is_directory(program + "Profiles", error)) {
    fs::copy(program + "Profiles", dataFolder + "Profiles", fs::copy_options::recursive, error);
    if (error) kPathsLog.printf("cannot copy default profiles into %s: %s", dataFolder.c_str(), error.message().c_str());
  }
  // Checked apart from the profiles, so a folder that has one still receives the other.
  if (!fs::exists(dataFolder + "DecoderMode.cfg", error) && fs::exists(program + "DecoderMode.cfg", error)) {
    fs::copy_file(program + "DecoderMode.cfg", dataFolder + "DecoderMode.cfg", error);
    if (error) kPathsLog.printf("cannot copy DecoderMode.cfg into %s: %s", dataFolder.c_str(), error.message().c_str());
  }
}

}  // namespace

std::string ProgramFolder() {
  std::error_code error;
  fs::path exe = fs::read_symlink("/proc/self/exe", error);
  if (error) return "./";
  return WithSlash(exe.parent_path().string());
}

std::string HomeFolder() {
  const char* home = std::getenv("HOME");
  return WithSlash(home && *home ? home : "/");
}

std::string DataFolder() {
  std::string folder;
  if (const char* overridden = std::getenv("TARNWICK_DATA_DIR"); overridden && *overridden) {
    folder = WithSlash(overridden);
  } else if (IsWritableFolder(ProgramFolder())) {
    return ProgramFolder();
  } else {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    folder = WithSlash(config && *config ? config : HomeFolder() + ".config") + "tarnwick/";
  }
  std::error_code error;
  fs::create_directories(folder, error);
  if (error) kPathsLog.printf("cannot create data folder %s: %s", folder.c_str(), error.message().c_str());
  SeedDefaults(folder);
  return folder;
}

std::string XdgUserFolder(const std::string& kind) {
  const std::string home = HomeFolder();
  const char* config = std::getenv("XDG_CONFIG_HOME");
  // Read as a stored file: a pipe in its place would otherwise hold the start up for good.
  std::istringstream dirs(ReadStoredFile(WithSlash(config && *config ? config : home + ".config") + "user-dirs.dirs").text);
  const std::string key = "XDG_" + kind + "_DIR=";
  for (std::string line; std::getline(dirs, line);) {
    if (line.rfind(key, 0) != 0) continue;
    std::string value = line.substr(key.size());
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    // With the home folder /home/me/, $HOME/Music loses six characters, because home already ends
    // in a slash, and gives /home/me/Music. A bare $HOME loses five and gives the home folder.
    if (value.rfind("$HOME", 0) == 0) value = home + value.substr(value.size() > 5 && value[5] == '/' ? 6 : 5);
    // An empty value does not end the search; a later line with the same key may still fill it.
    if (!value.empty()) return WithSlash(value);
  }
  // Two XDG default names are not the kind's own word capitalised.
  if (kind == "DOWNLOAD") return home + "Downloads/";
  if (kind == "PUBLICSHARE") return home + "Public/";
  std::string name = kind;
  // Starts at 1 to keep the capital: MUSIC gives Music.
  for (size_t i = 1; i < name.size(); ++i) name[i] = AsciiLower(name[i]);
  return WithSlash(home + name);
}

}  // namespace platform
