// A fresh folder below the system's temporary folder, removed at the end of the test.
#pragma once

#include <string>

namespace testsupport {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  // The folder, with a trailing "/".
  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + name; }

 private:
  std::string path_;
};

// A TempDir that is also the data folder (TARNWICK_DATA_DIR) for its lifetime.
class DataFolderScope {
 public:
  DataFolderScope();
  ~DataFolderScope();
  const std::string& path() const { return dir_.path(); }
  std::string operator/(const std::string& name) const { return dir_ / name; }

 private:
  TempDir dir_;
  std::string previous_;
  bool hadPrevious_ = false;
};

// Whole file contents; empty when unreadable.
std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& contents);

}  // namespace testsupport
