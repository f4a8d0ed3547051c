// What can stand where a stored file of the program belongs without being one: a named pipe
// (whose open waits for a writer), a link to /dev/zero (which reads without end) and a sparse
// 8 GB file. Tests of readers take them as rows.
#pragma once

#include <span>
#include <string>

namespace testsupport {

struct NotAFile {
  const char* name;
  // Makes the entry at `path`, whose folder exists; false when the system refuses it.
  bool (*make)(const std::string& path);
  // The start of the reason the program gives for it ("is a named pipe, not a regular file").
  const char* why;
};

// The named pipe, the link to /dev/zero and the huge file, in that order.
std::span<const NotAFile> NotAFiles();
// Ones that only some readers meet: a folder, a local socket, a link to a named pipe.
std::span<const NotAFile> OtherNotAFiles();

// True when what stands at `path` is a named pipe (not followed when it is a link), without
// opening it.
bool IsNamedPipe(const std::string& path);

}  // namespace testsupport
