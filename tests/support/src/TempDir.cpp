// Temporary folders and whole-file helpers for tests.
#include "testsupport/TempDir.h"

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace testsupport {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "tarnwick-test-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder");
  path_ = pattern + "/";
}

TempDir::~TempDir() {
  std::error_code error;
  std::filesystem::remove_all(path_, error);
}

DataFolderScope::DataFolderScope() {
  if (const char* previous = std::getenv("TARNWICK_DATA_DIR")) {
    previous_ = previous;
    hadPrevious_ = true;
  }
  ::setenv("TARNWICK_DATA_DIR", dir_.path().c_str(), 1);
}

DataFolderScope::~DataFolderScope() {
  if (hadPrevious_) {
    ::setenv("TARNWICK_DATA_DIR", previous_.c_str(), 1);
  } else {
    ::unsetenv("TARNWICK_DATA_DIR");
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
