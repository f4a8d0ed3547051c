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
  // An environment variable set for the scope's life and put back after it.
  struct SavedVariable {
    const char* name;
    std::string previous;
    bool hadPrevious = false;
  };
  void Set(SavedVariable& variable, const std::string& value);

  TempDir dir_;
  // The user folders (the videos folder the program makes its default output folder) lie in a
  // temporary folder too, so that no test writes into the real home.
  TempDir userDirs_;
  SavedVariable dataDir_{"TARNWICK_DATA_DIR", {}, false};
  SavedVariable configHome_{"XDG_CONFIG_HOME", {}, false};
};

// Whole file contents; empty when unreadable.
std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& contents);

}  // namespace testsupport
