// TStream, the memory streams and TFileStream over a POSIX file descriptor.
#include "vcl/Stream.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "win32/AtomicFile.h"
#include "win32/StoredFile.h"

// ---- TStream ----

std::int64_t TStream::Size() {
  // Measures by seeking to the end and puts the position back afterwards.
  const std::int64_t position = Seek(0, soCurrent);
  const std::int64_t size = Seek(0, soEnd);
  Seek(position, soBeginning);
  return size;
}

void TStream::SetSize(std::int64_t) { throw EStreamError("Stream size cannot be changed"); }

void TStream::ReadBuffer(void* buffer, std::int64_t count) {
  // A short read is an error here, unlike in Read. A count of zero succeeds without calling Read,
  // so the buffer may then be null.
  if (count < 0 || (count != 0 && Read(buffer, count) != count)) throw EReadError("Stream read error");
}

void TStream::WriteBuffer(const void* buffer, std::int64_t count) {
  if (count < 0 || (count != 0 && Write(buffer, count) != count)) throw EWriteError("Stream write error");
}

std::int64_t TStream::CopyFrom(TStream& source, std::int64_t count) {
  // A count of zero means the whole source, from its start and not from its current position.
  if (count == 0) {
    source.SetPosition(0);
    count = source.Size();
  }
  // The buffer holds at most 0xF000 = 61440 bytes, so 100000 bytes go in chunks of 61440 and
  // 38560.
  std::vector<std::uint8_t> buffer(size_t(std::min<std::int64_t>(count, 0xF000)));
  std::int64_t left = count;
  while (left > 0) {
    const std::int64_t chunk = std::min<std::int64_t>(left, std::int64_t(buffer.size()));
    source.ReadBuffer(buffer.data(), chunk);
    WriteBuffer(buffer.data(), chunk);
    left -= chunk;
  }
  return count;
}

std::int32_t TStream::ReadInteger() {
  std::uint8_t bytes[4];
  ReadBuffer(bytes, 4);
  // Low byte first whatever the machine's own order: bytes 01 02 00 00 give 513. The unsigned
  // casts keep the last shift out of the sign bit.
  return std::int32_t(std::uint32_t(bytes[0]) | std::uint32_t(bytes[1]) << 8 | std::uint32_t(bytes[2]) << 16 |
                      std::uint32_t(bytes[3]) << 24);
}

void TStream::WriteInteger(std::int32_t value) {
  const std::uint32_t v = std::uint32_t(value);
  const std::uint8_t bytes[4] = {std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16), std::uint8_t(v >> 24)};
  WriteBuffer(bytes, 4);
}

std::uint8_t TStream::ReadByte() {
  std::uint8_t value = 0;
  ReadBuffer(&value, 1);
  return value;
}

void TStream::WriteByte(std::uint8_t value) { WriteBuffer(&value, 1); }

std::string TStream::ReadString() {
  const std::int32_t length = ReadInteger();
  // The length comes from the stream, so it is checked against what is left before memory is
  // allocated for it.
  if (length < 0 || length > Remaining()) throw EReadError("Stream read error");
  std::string text(size_t(length), '\0');
  ReadBuffer(text.data(), length);
  return text;
}

void TStream::WriteString(const std::string& text) {
  // The length prefix is a signed 32-bit integer, which sets the longest text that ReadString can
  // take back.
  if (text.size() > 0x7FFFFFFF) throw EWriteError("Stream write error");
  WriteInteger(std::int32_t(text.size()));
  WriteBuffer(text.data(), std::int64_t(text.size()));
}

// ---- TCustomMemoryStream ----

std::int64_t TCustomMemoryStream::Read(void* buffer, std::int64_t count) {
  // Seek allows a position past the end, so the difference can be negative and counts as nothing
  // to read. With 10 bytes and position 8, a request for 5 returns 2.
  const std::int64_t available = std::max<std::int64_t>(0, Size() - position_);
  const std::int64_t n = std::clamp<std::int64_t>(count, 0, available);
  if (n > 0) std::memcpy(buffer, data_.data() + position_, size_t(n));
  position_ += n;
  return n;
}

std::int64_t TCustomMemoryStream::Seek(std::int64_t offset, TSeekOrigin origin) {
  const std::int64_t base = origin == soBeginning ? 0 : origin == soCurrent ? position_ : Size();
  const std::int64_t target = base + offset;
  // Checked before position_ is set, so a failed seek leaves the position alone. There is no upper
  // limit: a later Write fills the gap.
  if (target < 0) throw EStreamError("Stream seek error");
  position_ = target;
  return position_;
}

void TCustomMemoryStream::SaveToStream(TStream& stream) { stream.WriteBuffer(data_.data(), Size()); }

void TCustomMemoryStream::SaveToFile(const std::string& fileName) {
  platform::SaveResult result =
      platform::SaveFileAtomically(fileName, std::string(data_.begin(), data_.end()));
  if (!result) throw EFCreateError("Cannot create file \"" + fileName + "\". " + result.error);
}

// ---- TMemoryStream ----

std::int64_t TMemoryStream::Write(const void* buffer, std::int64_t count) {
  if (count <= 0) return 0;
  const std::int64_t end = position_ + count;
  // Growing fills with zeros: 4 bytes, position 6 and a write of 2 give 8 bytes, of which 4 and 5
  // are zero. Writing inside the data overwrites without shortening it.
  if (end > Size()) data_.resize(size_t(end));
  std::memcpy(data_.data() + position_, buffer, size_t(count));
  position_ = end;
  return count;
}

void TMemoryStream::SetSize(std::int64_t size) {
  if (size < 0) throw EStreamError("Stream size cannot be negative");
  data_.resize(size_t(size));
  // Shrinking pulls the position back to the new end; growing leaves it.
  position_ = std::min(position_, size);
}

void TMemoryStream::Clear() {
  data_.clear();
  // clear keeps the capacity, so the memory is asked back separately.
  data_.shrink_to_fit();
  position_ = 0;
}

void TMemoryStream::LoadFromStream(TStream& stream) {
  // Loads the whole source whatever its position was, and leaves the source at its end.
  stream.SetPosition(0);
  const std::int64_t size = stream.Size();
  std::vector<std::uint8_t> bytes(static_cast<size_t>(size));
  stream.ReadBuffer(bytes.data(), size);
  // Replaced only after a complete read, so a read error keeps the old contents.
  data_ = std::move(bytes);
  position_ = 0;
}

void TMemoryStream::LoadFromFile(const std::string& fileName) {
  TFileStream file(fileName, fmOpenRead);
  LoadFromStream(file);
}

TStringStream::TStringStream(const std::string& text) {
  data_.assign(text.begin(), text.end());
}

// ---- TFileStream ----

TFileStream::TFileStream(const std::string& fileName, unsigned mode) : fileName_(fileName) {
  if (mode == fmCreate) {
    // The descriptor is not passed on to programs started with exec. An existing file is emptied;
    // the mode 0666 is reduced by the process's umask.
    fd_ = ::open(fileName.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd_ < 0) throw EFCreateError("Cannot create file \"" + fileName + "\". " + std::strerror(errno));
    return;
  }
  const int access = (mode & 3) == fmOpenWrite ? O_WRONLY : (mode & 3) == fmOpenReadWrite ? O_RDWR : O_RDONLY;
  // Files opened by name are the program's own: a pipe or a device in one's place is refused, not
  // waited on.
  platform::StoredFile file = platform::OpenStoredFile(fileName, access, platform::kNoSizeLimit);
  if (!file.IsOpen()) throw EFOpenError("Cannot open file \"" + fileName + "\". " + file.Why().Sentence());
  // Ownership of the descriptor moves to this stream, whose destructor closes it.
  fd_ = file.Release();
}

TFileStream::~TFileStream() {
  if (fd_ >= 0) ::close(fd_);
}

std::int64_t TFileStream::Read(void* buffer, std::int64_t count) {
  std::int64_t done = 0;
  while (done < count) {
    const ssize_t n = ::read(fd_, static_cast<std::uint8_t*>(buffer) + done, size_t(count - done));
    // A signal that interrupts the call before any data arrived is no error; the read is repeated.
    if (n < 0 && errno == EINTR) continue;
    // The end of the file and an error both stop the loop, and the caller gets the bytes read so
    // far. ReadBuffer turns a shortfall into an exception.
    if (n <= 0) break;
    done += n;
  }
  return done;
}

std::int64_t TFileStream::Write(const void* buffer, std::int64_t count) {
  // write may accept only part of the data, so the loop goes on from where it stopped.
  std::int64_t done = 0;
  while (done < count) {
    const ssize_t n = ::write(fd_, static_cast<const std::uint8_t*>(buffer) + done, size_t(count - done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += n;
  }
  return done;
}

std::int64_t TFileStream::Seek(std::int64_t offset, TSeekOrigin origin) {
  const int whence = origin == soBeginning ? SEEK_SET : origin == soCurrent ? SEEK_CUR : SEEK_END;
  const off_t result = ::lseek(fd_, off_t(offset), whence);
  if (result < 0) throw EStreamError("Stream seek error");
  return result;
}

void TFileStream::SetSize(std::int64_t size) {
  if (size < 0 || ::ftruncate(fd_, off_t(size)) != 0) throw EStreamError("Stream size cannot be changed");
  // ftruncate does not move the file position; without the seek, a write after shrinking would
  // leave a gap of zeros.
  if (Position() > size) Seek(size, soBeginning);
}
