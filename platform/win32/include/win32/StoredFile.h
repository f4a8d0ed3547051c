// The program's own files on disk (profiles, settings, the decoder table, skins and their
// pictures, the journal) are opened through here. Only a regular file of a sane size is opened,
// and the open itself never waits: a named pipe, a device or a giant file in one's place is refused
// with its reason, where a plain open would hang on the pipe or read the device until memory ran
// out.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace platform {

// The largest stored text file read (an INI file, the journal): anything larger is not ours.
inline constexpr std::uint64_t kStoredTextLimit = std::uint64_t(16) << 20;
inline constexpr std::uint64_t kNoSizeLimit = std::numeric_limits<std::uint64_t>::max();

// What stands at a path, as a reader of stored files tells it apart.
enum class FileKind { Regular, Folder, NamedPipe, Device, Socket, SymbolicLink, Other };

// The kind of an entry of mode `mode` (stat's st_mode): the one ladder of file kinds.
FileKind FileKindOf(mode_t mode);

// Why a file is not open or not read, as a value: whose reason it is, the file's own (its kind,
// its size) or the system's (an error number), and which kind, limit or error. Callers choose
// their words by asking it, never by reading its text.
class FileRefusal {
 public:
  enum class Whose { Nobody, Kind, Size, System };

  FileRefusal() = default;  // nothing refused
  static FileRefusal OfKind(FileKind kind) { return FileRefusal(Whose::Kind, kind, 0, 0); }
  static FileRefusal OfSize(std::uint64_t limit) { return FileRefusal(Whose::Size, FileKind::Regular, limit, 0); }
  static FileRefusal OfSystem(int error) { return FileRefusal(Whose::System, FileKind::Regular, 0, error); }

  Whose Who() const { return whose_; }
  bool Refused() const { return whose_ != Whose::Nobody; }
  // The file's own kind or size, not an error of the system.
  bool OfTheFile() const { return whose_ == Whose::Kind || whose_ == Whose::Size; }
  // The kind refused; Regular unless Who() is Kind.
  FileKind Kind() const { return kind_; }
  // The system's error number; 0 unless Who() is System.
  int Error() const { return error_; }

  // The reason alone: "is a folder", "is a named pipe, not a regular file", "is a device, not a
  // regular file", "is a socket, not a regular file", "is a symbolic link, not a regular file",
  // "is larger than the 16 MB accepted", or the system's words ("Permission denied"). Empty when
  // nothing was refused.
  std::string Text() const;
  // Said of the file, as `subject`: "it is a named pipe, not a regular file" for the file's own
  // reason, "it cannot be read: Permission denied" for the system's.
  std::string Said(const std::string& subject = "it") const;
  // As the class library's open errors end: "It is a named pipe, not a regular file" for the
  // file's own, "Permission denied" for the system's.
  std::string Sentence() const;

  bool operator==(const FileRefusal&) const = default;

 private:
  FileRefusal(Whose whose, FileKind kind, std::uint64_t limit, int error)
      : whose_(whose), kind_(kind), limit_(limit), error_(error) {}
  Whose whose_ = Whose::Nobody;
  FileKind kind_ = FileKind::Regular;
  std::uint64_t limit_ = 0;
  int error_ = 0;
};

enum class StoredFileState {
  Opened,
  Missing,  // nothing of that name, a dangling link included
  Refused,  // anything else: see Why()
};

// An open stored file, or why it is not open. Owns its descriptor.
class StoredFile {
 public:
  StoredFile() = default;
  StoredFile(StoredFile&& other) noexcept;
  StoredFile& operator=(StoredFile&& other) noexcept;
  ~StoredFile();

  StoredFileState State() const { return state_; }
  bool IsOpen() const { return fd_ >= 0; }
  // Why it is not open: the system's error (ENOENT when Missing) or the file's kind or size. After
  // a failed ReadToEnd, why that failed.
  const FileRefusal& Why() const { return why_; }
  int Descriptor() const { return fd_; }
  // The size when it was opened.
  std::uint64_t Size() const { return size_; }
  // Appends everything from the current position on; false, with Why() set, on a read error or
  // when the file grew past the limit it was opened with (nothing is appended then).
  bool ReadToEnd(std::string& contents);
  bool ReadToEnd(std::vector<std::uint8_t>& contents);
  // Hands the descriptor over to a new owner.
  int Release();

 private:
  friend StoredFile OpenStoredFile(const std::string& path, int flags, std::uint64_t maxBytes);
  template <class Buffer>
  bool ReadInto(Buffer& contents);
  int fd_ = -1;
  StoredFileState state_ = StoredFileState::Missing;
  FileRefusal why_;
  std::uint64_t size_ = 0;
  std::uint64_t maxBytes_ = kNoSizeLimit;
};

// Opens `path` with the access and options of `flags` as open(2) takes them (O_RDONLY, O_WRONLY
// or O_RDWR; O_APPEND, O_CREAT with mode 0644 less the umask, O_NOFOLLOW, which refuses a link),
// only when it is a regular file of at most `maxBytes` (a file that O_CREAT makes is one). A link
// is otherwise followed and its target judged. The descriptor is closed on exec and blocks as
// usual once open.
StoredFile OpenStoredFile(const std::string& path, int flags, std::uint64_t maxBytes = kStoredTextLimit);

// A whole stored file read through OpenStoredFile(path, O_RDONLY, maxBytes).
struct StoredFileText {
  StoredFileState state = StoredFileState::Missing;
  std::string text;  // when Opened
  FileRefusal why;   // otherwise, as StoredFile::Why
};
StoredFileText ReadStoredFile(const std::string& path, std::uint64_t maxBytes = kStoredTextLimit);

// Why what stands at `path` (a link followed) is not a regular file: its kind; nothing refused for
// a regular file or nothing at all.
FileRefusal NotARegularFile(const std::string& path);

}  // namespace platform
