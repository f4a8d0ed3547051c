// Where a conversion writes: a hidden temporary name beside its target while it runs, the target
// itself once the file is whole, and a name that says "partial" for a run the user stopped. So a
// file under a target's name is always a finished one, whatever ended the program.
#pragma once

#include <optional>
#include <string>
#include <system_error>
#include <sys/types.h>

// Why an output folder could not be made, in the user's words: a file where the path needs a
// folder ("File exists", "Not a directory" to the system) is said as that.
std::string FolderFault(const std::error_code& error);

// ".<stem>.converting-<pid><ext>" in the target's folder: hidden, and naming the process that
// writes it, so that a later start can tell a crash's leftover (which the journal of temporary
// outputs records) from another running writer's.
std::string TemporaryOutputPath(const std::string& target, pid_t writer);

// "<stem>.partial<ext>" beside the target: one for each target, the latest stop's.
std::string PartialOutputPath(const std::string& target);

// The writer's process id when `fileName` (a name without folder) is a temporary output, else 0.
pid_t TemporaryOutputWriter(const std::string& fileName);

// Renames `from` to `to` without replacing a file there: when `to` is taken, "_1", "_2"... go
// before its extension, and `to` becomes the name used. False (with `from` left as it was) when
// the rename fails.
bool MoveOutputIntoPlace(const std::string& from, std::string& to);

// Renames `from` to `to`, replacing a regular file there (a partial output of the same target
// that an earlier stop left); false, with `from` left as it was, when `to` is anything else or the
// rename fails.
bool ReplaceOutput(const std::string& from, const std::string& to);

// Creates the file `path` for an encoder to write (an existing one is left as it is); the
// system's reason when it cannot be made there ("Permission denied"...). A folder may exist and
// still refuse new files.
std::optional<std::string> CreateOutputFile(const std::string& path);
