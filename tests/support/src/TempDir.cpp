// Temporary folders and whole-file helpers for tests.
#include "testsupport/TempDir.h"

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace testsupport {

// Gives a test its own folder and, through DataFolderScope, points environment variables at such
// folders while the scope lives. TempDir creates the folder on construction and deletes it with
// its contents on destruction; the path it keeps ends in a slash. DataFolderScope saves each
// variable before it sets it, and its destructor puts the old value back.
TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "tarnwick-test-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder");
  path_ = pattern + "/";
}

TempDir::~TempDir() {
  std::error_code error;
  // With an error_code a failed removal is ignored instead of throwing out of the destructor.
  std::filesystem::remove_all(path_, error);
}

DataFolderScope::DataFolderScope() {
  Set(dataDir_, dir_.path());
  const std::string videos = userDirs_ / "Videos/";
  const std::string documents = userDirs_ / "Documents/";
  WriteFile(userDirs_ / "user-dirs.dirs",
            "XDG_VIDEOS_DIR=\"" + videos + "\"\nXDG_DOCUMENTS_DIR=\"" + documents + "\"\n");
  Set(configHome_, userDirs_.path());
}

void DataFolderScope::Set(SavedVariable& variable, const std::string& value) {
  if (const char* previous = std::getenv(variable.name)) {
    variable.previous = previous;
    // Tells a variable that was set but empty from one that was unset, which must be removed
    // again.
    variable.hadPrevious = true;
  }
  ::setenv(variable.name, value.c_str(), 1);
}

DataFolderScope::~DataFolderScope() {
  for (SavedVariable* variable : {&configHome_, &dataDir_}) {
    if (variable->hadPrevious) {
      ::setenv(variable->name, variable->previous.c_str(), 1);
    } else {
      ::unsetenv(variable->name);
    }
  }
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream contents;
  contents << in.rdbuf();
  return contents.str();
}

void WriteFile(const std::string& path, const std::string& contents) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << contents;
}

}  // namespace testsupport
