// The class library's streams: TStream with its typed reads and writes, TMemoryStream,
// TFileStream and TStringStream. Reads that would pass the end raise EReadError; a length read
// from a stream is never trusted beyond the bytes that remain.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "vcl/Object.h"
#include "vcl/SysUtils.h"

class EStreamError : public Exception {
 public:
  using Exception::Exception;
};
class EFCreateError : public EStreamError {
 public:
  using EStreamError::EStreamError;
};
class EFOpenError : public EStreamError {
 public:
  using EStreamError::EStreamError;
};
class EFilerError : public EStreamError {
 public:
  using EStreamError::EStreamError;
};
class EReadError : public EFilerError {
 public:
  using EFilerError::EFilerError;
};
class EWriteError : public EFilerError {
 public:
  using EFilerError::EFilerError;
};

enum TSeekOrigin { soBeginning, soCurrent, soEnd };

class TStream : public TObject {
 public:
  // Up to `count` bytes; the number read (0 at the end).
  virtual std::int64_t Read(void* buffer, std::int64_t count) = 0;
  // The number written.
  virtual std::int64_t Write(const void* buffer, std::int64_t count) = 0;
  // The new position; EStreamError for a position before the start.
  virtual std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) = 0;

  std::int64_t Position() { return Seek(0, soCurrent); }
  void SetPosition(std::int64_t position) { Seek(position, soBeginning); }
  virtual std::int64_t Size();
  virtual void SetSize(std::int64_t size);
  // Bytes between the position and the end.
  std::int64_t Remaining() { return Size() - Position(); }

  // All or nothing: EReadError "Stream read error" / EWriteError "Stream write error".
  void ReadBuffer(void* buffer, std::int64_t count);
  void WriteBuffer(const void* buffer, std::int64_t count);
  // Copies `count` bytes from the source's position, or, when `count` is 0, the whole source from
  // its start. Returns the number copied.
  std::int64_t CopyFrom(TStream& source, std::int64_t count);

  // Little-endian integers, as the class library writes them on x86.
  std::int32_t ReadInteger();
  void WriteInteger(std::int32_t value);
  std::uint8_t ReadByte();
  void WriteByte(std::uint8_t value);
  // A 32-bit length followed by that many bytes. A negative length, or one beyond the bytes that
  // remain, raises EReadError and leaves the position after the length.
  std::string ReadString();
  void WriteString(const std::string& text);
};

class TCustomMemoryStream : public TStream {
 public:
  std::int64_t Read(void* buffer, std::int64_t count) override;
  std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override;
  std::int64_t Size() override { return std::int64_t(data_.size()); }
  const std::uint8_t* Memory() const { return data_.data(); }
  std::uint8_t* Memory() { return data_.data(); }
  // Writes the whole content (not only from the position).
  void SaveToStream(TStream& stream);
  // Through a temporary file and a rename; EFCreateError on failure, the old file unchanged.
  void SaveToFile(const std::string& fileName);

 protected:
  std::vector<std::uint8_t> data_;
  std::int64_t position_ = 0;
};

class TMemoryStream : public TCustomMemoryStream {
 public:
  std::int64_t Write(const void* buffer, std::int64_t count) override;
  void SetSize(std::int64_t size) override;
  void Clear();
  // Replaces the content by the whole of `stream` and rewinds.
  void LoadFromStream(TStream& stream);
  // EFOpenError "Cannot open file "<name>". <reason>".
  void LoadFromFile(const std::string& fileName);
};

// Open modes of TFileStream.
enum TFileMode : unsigned {
  fmOpenRead = 0x0000,
  fmOpenWrite = 0x0001,
  fmOpenReadWrite = 0x0002,
  fmCreate = 0xFF00,  // create, or truncate an existing file, for reading and writing
};

class TFileStream : public TStream {
 public:
  // EFCreateError "Cannot create file "<name>". <reason>" or EFOpenError "Cannot open file
  // "<name>". <reason>".
  TFileStream(const std::string& fileName, unsigned mode);
  ~TFileStream() override;

  std::int64_t Read(void* buffer, std::int64_t count) override;
  std::int64_t Write(const void* buffer, std::int64_t count) override;
  std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override;
  void SetSize(std::int64_t size) override;
  const std::string& FileName() const { return fileName_; }

 private:
  std::string fileName_;
  int fd_ = -1;
};

class TStringStream : public TMemoryStream {
 public:
  explicit TStringStream(const std::string& text = std::string());
  std::string DataString() const { return std::string(data_.begin(), data_.end()); }
};
