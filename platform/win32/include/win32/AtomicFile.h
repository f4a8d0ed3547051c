// Whole-file saves that never lose the old file: temporary file in the same folder, then rename.
#pragma once

#include <functional>
#include <string>

namespace platform {

struct SaveResult {
  bool ok = false;
  std::string error;  // why the save failed; empty on success
  explicit operator bool() const { return ok; }
};

// Writes `contents` to a new temporary file beside `path`, flushes it to disk and renames it over
// `path`. Until the rename the old file is untouched; on any failure the temporary file is removed
// and the old file stays as it was. A symbolic link at `path` is followed, so the link survives.
// What is not a regular file (a folder, a named pipe, a device) is never replaced. Failures leave
// one log line. Safe from any thread.
SaveResult SaveFileAtomically(const std::string& path, const std::string& contents);

// Points inside a save where tests may cut it short.
enum class AtomicSaveStage {
  TempFileWritten,  // the temporary file is complete and flushed; the target is not yet replaced
};

// Called at each stage with the target path; returning true abandons the save there, as an
// interruption would (the save then fails and removes its temporary file). An empty hook
// removes the hook. Returns the previous hook.
using AtomicSaveHook = std::function<bool(AtomicSaveStage stage, const std::string& target)>;
AtomicSaveHook SetAtomicSaveHook(AtomicSaveHook hook);

}  // namespace platform
