// Starting a program from an argument vector with posix_spawnp: no shell ever parses it.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace platform::detail {

// The child's process id, or -1 (with a log line) when it could not be started. A `directory` is
// entered by the child alone; one it cannot enter fails the start.
pid_t SpawnProgram(const std::vector<std::string>& argv, const std::string& directory = {});
// Waits for the child; its exit code, or -1 when it did not exit normally.
int WaitForProgram(pid_t pid);

// A program run to its end with its standard error kept.
struct FinishedProgram {
  bool started = false;
  int exitCode = -1;          // -1 when it did not exit normally
  std::string errorOutput;    // what it wrote to standard error; why it could not start
};
// Runs the program and waits for it. Its standard error goes to an anonymous file, not a pipe: a
// child that leaves a descendant holding the stream open cannot keep the caller waiting.
FinishedProgram RunProgram(const std::vector<std::string>& argv);

}  // namespace platform::detail
