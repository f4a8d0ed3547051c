// Child processes for tests: an argument vector, never a shell.
#pragma once

#include <string>
#include <vector>

namespace testsupport {

struct ProcessResult {
  int exitCode = -1;  // -1 when the program could not be started or was killed
  std::string output; // standard output
  std::string errors; // standard error
};

ProcessResult RunProcess(const std::vector<std::string>& argv);

// A program left running beside the test (a window manager), its output dropped, with
// `environment` ("NAME=value") added to the test's own. It is ended (SIGTERM) and waited for
// when the object goes.
class BackgroundProcess {
 public:
  BackgroundProcess(const std::vector<std::string>& argv, const std::vector<std::string>& environment = {});
  ~BackgroundProcess();
  BackgroundProcess(const BackgroundProcess&) = delete;
  BackgroundProcess& operator=(const BackgroundProcess&) = delete;
  // False when it could not start or has ended.
  bool Running();

 private:
  int pid_ = -1;
};

// Runs the ffmpeg command-line tool (with -nostdin -y -loglevel error prepended); true on success.
bool RunFfmpeg(const std::vector<std::string>& arguments, std::string* errors = nullptr);

}  // namespace testsupport
