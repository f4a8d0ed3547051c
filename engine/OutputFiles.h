// Where a conversion writes: a hidden temporary name beside its target while it runs, the target
// itself once the file is whole, and a name that says "partial" for a run the user stopped. So a
// file under a target's name is always a finished one, whatever ended the program.
#pragma once

#include <string>
#include <system_error>
#include <sys/types.h>

// Why an output folder could not be made, in the user's words: a file where the path needs a
// folder ("File exists", "Not a directory" to the system) is said as that.
std::string FolderFault(const std::error_code& error);

// ".<stem>.converting-<pid><ext>" in the target's folder: hidden, and naming the process that
// writes it, so that a later start can tell a crash's leftover (which the journal of temporary
// outputs records) from another running writer's. Anyone can guess that name and take it first:
// `attempt` > 0 gives the writer's next names, ".<stem>.converting-<pid>-<attempt><ext>".
std::string TemporaryOutputPath(const std::string& target, pid_t writer, unsigned attempt = 0);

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

// A file this process made new for an encoder to write. Its descriptor stays open while the
// conversion runs, so that its identity cannot pass to another file, and the conversion can ask
// whether a name still holds the very file it made before it renames or removes anything there.
class TMadeOutputFile {
 public:
  TMadeOutputFile() = default;
  ~TMadeOutputFile() { Close(); }
  TMadeOutputFile(const TMadeOutputFile&) = delete;
  TMadeOutputFile& operator=(const TMadeOutputFile&) = delete;

  // Makes `path` a new, empty regular file, never through a link: whatever is at the name already
  // (a file, a link, even one to nothing, a folder) refuses it with EEXIST. 0, or the errno.
  // Closes a file made before.
  int Create(const std::string& path);
  // True while `path` names the file Create made (not a link to it).
  bool IsAt(const std::string& path) const;
  // Removes `path` only when it names the file Create made; true when removed.
  bool RemoveAt(const std::string& path) const;
  void Close();

 private:
  int fd_ = -1;
  dev_t device_ = 0;
  ino_t inode_ = 0;
};
