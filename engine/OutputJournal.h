// The journal of temporary outputs: a conversion records its hidden temporary file before it
// creates it and forgets it once the file is renamed or removed, so that a later start finds what
// a killed run left, in whatever folder it lies. The file is outside data: a damaged journal
// loses nothing and is trusted only as far as the names it gives are our own.
#pragma once

#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

// One line of the journal: "+ <pid>@<machine> <path>" records a temporary output and
// "- <pid>@<machine> <path>" forgets it; the forms without "@<machine>" (journals written before
// machines were noted) are read too. In the path, "%", line ends and carriage returns are written
// "%25", "%0A" and "%0D".
struct OutputJournalEntry {
  bool recorded = true;
  pid_t writer = 0;
  std::string file;
  // The machine the writer runs on (letters, digits, ".", "_" and "-"); a process id says nothing
  // about another machine's processes. Empty: this machine's.
  std::string machine;
};

// The name the journal gives this machine: a hash of its machine id, else of its host name.
const std::string& ThisMachine();

// Whether an entry can be a line of the journal: a process id above 0 and below 10^9, an absolute
// path without a NUL, a machine name of the characters above. The writer writes no other entry
// and the reader reads every one.
bool IsJournalEntry(const OutputJournalEntry& entry);

// The entries of journal text in order. A line that is not one of the forms (bad sign, process
// id, machine or escape, a path that is not absolute or holds a NUL) is skipped and counted in
// `skipped`; so is the last line when no line end follows it (a write cut short).
std::vector<OutputJournalEntry> ParseOutputJournal(std::string_view text, int* skipped = nullptr);
// The line of an entry (IsJournalEntry), with its line end.
std::string OutputJournalLine(const OutputJournalEntry& entry);
// The temporary outputs the entries leave recorded (the last word on each machine's writer and
// path wins), in the order they were first recorded.
std::vector<OutputJournalEntry> PendingOutputs(const std::vector<OutputJournalEntry>& entries);

class TOutputJournal {
 public:
  // The journal file; its folder must exist. Processes that share it lock that folder.
  explicit TOutputJournal(std::string path);

  // Records `file` (a relative path from the current folder, as the system opens it) for
  // `writer` on this machine before the file is created. False when the journal cannot be
  // written or cannot hold the entry (logged): the conversion goes on without the record.
  bool Record(const std::string& file, pid_t writer);
  // Forgets `file` once it is gone (renamed into place or removed).
  bool Forget(const std::string& file, pid_t writer);

  // At start-up: removes each file recorded on this machine whose writer no longer runs and whose
  // name is that writer's temporary output name (TemporaryOutputWriter), a regular file, with a
  // log line each. Records of running processes and of other machines stay; every other record
  // goes, its file untouched. Files the journal does not record are never touched. A journal that
  // is no regular file (a link, a named pipe) is left as it is and trusted for nothing, with a log
  // line. Returns how many files were removed.
  int RemoveAbandoned();

  const std::string& Path() const { return path_; }

 private:
  bool Append(const OutputJournalEntry& entry);

  std::string path_;
};
