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

// Runs the ffmpeg command-line tool (with -nostdin -y -loglevel error prepended); true on success.
bool RunFfmpeg(const std::vector<std::string>& arguments, std::string* errors = nullptr);

}  // namespace testsupport
