// The journal of temporary outputs: its lines, the records and the start-up sweep.
#include "engine/OutputJournal.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <system_error>
#include <tuple>
#include <utility>

#include "engine/OutputFiles.h"
#include "vcl/SysUtils.h"
#include "win32/Log.h"
#include "win32/StoredFile.h"

namespace {

constexpr platform::Logger kOutputJournalLog("engine");

// More than years of conversions between two starts: a larger file is read this far only.
constexpr std::size_t kJournalReadLimit = std::size_t(16) << 20;

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

bool Unescape(std::string_view text, std::string& out) {
  out.clear();
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    if (i + 2 >= text.size()) return false;
    const int high = HexDigit(text[i + 1]);
    const int low = HexDigit(text[i + 2]);
    if (high < 0 || low < 0) return false;
    out += char(high * 16 + low);
    i += 2;
  }
  return true;
}

std::string Escape(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '%') out += "%25";
    else if (c == '\n') out += "%0A";
    else if (c == '\r') out += "%0D";
    else out += c;
  }
  return out;
}

constexpr long long kPidLimit = 1000000000LL;
// Ours are 16 characters; a longer name is another version's, read and kept as it is.
constexpr std::size_t kMachineLimit = 255;

bool IsMachineCharacter(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '.' || c == '_' || c == '-';
}

// The machine-name characters of `text`, the others dropped.
std::string MachineName(std::string_view text) {
  std::string name;
  for (char c : text)
    if (IsMachineCharacter(c) && name.size() < kMachineLimit) name += c;
  return name;
}

std::string FirstLineOf(const char* path) {
  std::string line;
  if (FILE* file = std::fopen(path, "re")) {
    char buffer[256];
    if (std::fgets(buffer, sizeof buffer, file)) line = buffer;
    std::fclose(file);
  }
  return line;
}

bool ParseLine(std::string_view line, OutputJournalEntry& entry) {
  if (line.size() < 5 || (line[0] != '+' && line[0] != '-') || line[1] != ' ') return false;
  entry.recorded = line[0] == '+';
  std::size_t at = 2;
  long long pid = 0;
  const std::size_t first = at;
  while (at < line.size() && line[at] >= '0' && line[at] <= '9' && pid < kPidLimit) pid = pid * 10 + (line[at++] - '0');
  if (at == first || pid <= 0 || pid >= kPidLimit || at >= line.size()) return false;
  entry.writer = pid_t(pid);
  if (line[at] == '@') {
    const std::size_t machine = ++at;
    while (at < line.size() && line[at] != ' ') ++at;
    entry.machine = std::string(line.substr(machine, at - machine));
    if (entry.machine.empty()) return false;
  }
  if (at >= line.size() || line[at] != ' ') return false;
  if (!Unescape(line.substr(at + 1), entry.file)) return false;
  return IsJournalEntry(entry);
}

bool WriterRuns(pid_t pid) { return pid == ::getpid() || ::kill(pid, 0) == 0 || errno == EPERM; }

// Holds the journal's folder locked against the other processes that use it (flock: released
// when the descriptor closes, also when the process dies).
class FolderLock {
 public:
  explicit FolderLock(const std::string& journal) {
    const std::string folder = ExtractFilePath(journal);
    fd_ = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ >= 0) ::flock(fd_, LOCK_EX);
  }
  ~FolderLock() {
    if (fd_ >= 0) ::close(fd_);
  }
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

 private:
  int fd_ = -1;
};

bool WriteAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t written = ::write(fd, text.data() + done, text.size() - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    done += std::size_t(written);
  }
  return true;
}

// `file` from the current folder when relative, as the system resolves it when it opens it;
// empty when the current folder is gone.
std::string AbsolutePath(const std::string& file) {
  if (file.empty() || file.front() == '/') return file;
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(file, error);
  return error ? std::string() : absolute.string();
}

// The journal's text; nothing, with `why` set, when what stands at its path is no regular file
// (never followed when it is a link, never waited on when it is a pipe).
std::optional<std::string> ReadJournal(const std::string& path, platform::FileRefusal& why) {
  std::string text;
  platform::StoredFile file = platform::OpenStoredFile(path, O_RDONLY | O_NOFOLLOW, platform::kNoSizeLimit);
  if (file.State() == platform::StoredFileState::Missing) return text;
  if (!file.IsOpen()) {
    why = file.Why();
    return std::nullopt;
  }
  char buffer[65536];
  while (text.size() < kJournalReadLimit) {
    const ssize_t got = ::read(file.Descriptor(), buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    text.append(buffer, std::size_t(got));
  }
  if (text.size() > kJournalReadLimit) text.resize(kJournalReadLimit);
  return text;
}

}  // namespace

const std::string& ThisMachine() {
  static const std::string machine = [] {
    std::string id = MachineName(FirstLineOf("/etc/machine-id"));
    if (id.empty()) {
      char host[256] = {};
      if (::gethostname(host, sizeof host - 1) == 0) id = MachineName(host);
    }
    if (id.empty()) return std::string();
    // The machine id is not to be shown to other machines, which a shared journal would do: a
    // hash of it, the same on every start, tells the machines apart just as well.
    std::uint64_t hash = 14695981039346656037ULL;  // FNV-1a
    for (char c : "tarnwick output journal:" + id) hash = (hash ^ std::uint8_t(c)) * 1099511628211ULL;
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return std::string(text);
  }();
  return machine;
}

bool IsJournalEntry(const OutputJournalEntry& entry) {
  return entry.writer > 0 && entry.writer < kPidLimit && !entry.file.empty() && entry.file.front() == '/' &&
         entry.file.find('\0') == std::string::npos && entry.machine.size() <= kMachineLimit &&
         std::all_of(entry.machine.begin(), entry.machine.end(), IsMachineCharacter);
}

std::vector<OutputJournalEntry> ParseOutputJournal(std::string_view text, int* skipped) {
  std::vector<OutputJournalEntry> entries;
  int bad = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    if (end == std::string_view::npos) {
      ++bad;  // cut short: the record may not be whole
      break;
    }
    OutputJournalEntry entry;
    if (ParseLine(text.substr(0, end), entry)) entries.push_back(std::move(entry));
    else ++bad;
    text.remove_prefix(end + 1);
  }
  if (skipped) *skipped = bad;
  return entries;
}

std::string OutputJournalLine(const OutputJournalEntry& entry) {
  std::string line = entry.recorded ? "+ " : "- ";
  line += std::to_string(entry.writer);
  if (!entry.machine.empty()) line += "@" + entry.machine;
  return line + " " + Escape(entry.file) + "\n";
}

std::vector<OutputJournalEntry> PendingOutputs(const std::vector<OutputJournalEntry>& entries) {
  using Key = std::tuple<std::string, pid_t, std::string>;
  std::map<Key, std::size_t> order;  // first record's place
  std::map<Key, bool> last;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const Key key{entries[i].machine, entries[i].writer, entries[i].file};
    order.emplace(key, i);
    last[key] = entries[i].recorded;
  }
  std::vector<std::pair<std::size_t, OutputJournalEntry>> pending;
  for (const auto& [key, recorded] : last)
    if (recorded)
      pending.push_back({order[key], OutputJournalEntry{true, std::get<1>(key), std::get<2>(key), std::get<0>(key)}});
  std::sort(pending.begin(), pending.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<OutputJournalEntry> result;
  for (auto& [place, entry] : pending) result.push_back(std::move(entry));
  return result;
}

TOutputJournal::TOutputJournal(std::string path) : path_(std::move(path)) {}

bool TOutputJournal::Record(const std::string& file, pid_t writer) {
  return Append({true, writer, AbsolutePath(file), ThisMachine()});
}

bool TOutputJournal::Forget(const std::string& file, pid_t writer) {
  return Append({false, writer, AbsolutePath(file), ThisMachine()});
}

bool TOutputJournal::Append(const OutputJournalEntry& entry) {
  // A line its reader would skip as damaged would leave the file it names for good.
  if (!IsJournalEntry(entry)) {
    kOutputJournalLog.printf("%s: \"%s\" of process %d cannot be noted: not an absolute path to a file",
                             path_.c_str(), entry.file.c_str(), int(entry.writer));
    return false;
  }
  FolderLock lock(path_);
  platform::StoredFile file =
      platform::OpenStoredFile(path_, O_RDWR | O_APPEND | O_CREAT | O_NOFOLLOW, platform::kNoSizeLimit);
  if (!file.IsOpen()) {
    kOutputJournalLog.printf("%s: %s could not be noted: %s", path_.c_str(), entry.file.c_str(),
                             file.Why().Said().c_str());
    return false;
  }
  const int fd = file.Descriptor();
  std::string line = OutputJournalLine(entry);
  // A line a killed writer cut short is ended first, so that it does not swallow this one.
  struct stat info {};
  char last = '\n';
  if (::fstat(fd, &info) == 0 && info.st_size > 0 && ::pread(fd, &last, 1, info.st_size - 1) == 1 &&
      last != '\n')
    line.insert(0, 1, '\n');
  const bool written = WriteAll(fd, line);
  const int error = errno;
  if (!written)
    kOutputJournalLog.printf("%s: %s could not be noted: %s", path_.c_str(), entry.file.c_str(), std::strerror(error));
  return written;
}

int TOutputJournal::RemoveAbandoned() {
  FolderLock lock(path_);
  int skipped = 0;
  platform::FileRefusal why;
  const std::optional<std::string> text = ReadJournal(path_, why);
  if (!text) {
    // Not ours to remove or replace: it stays as it is, and no record is trusted.
    kOutputJournalLog.printf("%s skipped: %s", path_.c_str(), why.Said().c_str());
    return 0;
  }
  const std::vector<OutputJournalEntry> pending = PendingOutputs(ParseOutputJournal(*text, &skipped));
  if (skipped > 0) kOutputJournalLog.printf("%s: %d damaged lines skipped", path_.c_str(), skipped);
  std::string kept;
  int removed = 0;
  for (const OutputJournalEntry& entry : pending) {
    // Another machine's process ids say nothing here: its own start sweeps its records.
    if (!entry.machine.empty() && entry.machine != ThisMachine()) {
      kept += OutputJournalLine(entry);
      continue;
    }
    if (WriterRuns(entry.writer)) {
      kept += OutputJournalLine(entry);
      continue;
    }
    // Only a name that says this writer made it: a record pointing elsewhere is not trusted.
    if (TemporaryOutputWriter(ExtractFileName(entry.file)) != entry.writer) {
      kOutputJournalLog.printf("%s: not a temporary output's name, left alone", entry.file.c_str());
      continue;
    }
    struct stat info {};
    if (::lstat(entry.file.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
    if (::unlink(entry.file.c_str()) != 0) {
      kOutputJournalLog.printf("%s could not be removed: %s", entry.file.c_str(), std::strerror(errno));
      kept += OutputJournalLine(entry);
      continue;
    }
    kOutputJournalLog.printf("%s removed: an unfinished output of a conversion that did not end", entry.file.c_str());
    ++removed;
  }
  // The journal keeps what is still pending; written beside it and renamed, so that a failed
  // write leaves the old one.
  if (kept.empty()) {
    if (::unlink(path_.c_str()) != 0 && errno != ENOENT)
      kOutputJournalLog.printf("%s could not be removed: %s", path_.c_str(), std::strerror(errno));
    return removed;
  }
  const std::string next = path_ + ".new";
  const int fd = ::open(next.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
  const bool written = fd >= 0 && WriteAll(fd, kept);
  if (fd >= 0) ::close(fd);
  if (!written || ::rename(next.c_str(), path_.c_str()) != 0) {
    kOutputJournalLog.printf("%s could not be rewritten: %s", path_.c_str(), std::strerror(errno));
    ::unlink(next.c_str());
  }
  return removed;
}
