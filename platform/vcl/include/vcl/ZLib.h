// zlib streams for the stored skins: TCompressionStream deflates what is written to it into
// another stream (the zlib format, level 9 by default); TDecompressionStream inflates what it
// reads from another stream. Damaged or truncated data raises EZDecompressionError.
#pragma once

#include <memory>

#include "vcl/Stream.h"

class EZLibError : public EStreamError {
 public:
  using EStreamError::EStreamError;
};
class EZCompressionError : public EZLibError {
 public:
  using EZLibError::EZLibError;
};
class EZDecompressionError : public EZLibError {
 public:
  using EZLibError::EZLibError;
};

// Scoped: its names would otherwise clash with the colour constants clNone and clDefault.
enum class TCompressionLevel { clNone = 0, clFastest = 1, clDefault = 6, clMax = 9 };

class TCompressionStream : public TStream {
 public:
  TCompressionStream(TStream& dest, TCompressionLevel level = TCompressionLevel::clMax);
  // Finishes the data when Finish was not called; an error there is logged, not raised.
  ~TCompressionStream() override;

  std::int64_t Read(void* buffer, std::int64_t count) override;  // raises: write only
  std::int64_t Write(const void* buffer, std::int64_t count) override;
  // Only the current position (the bytes written so far) can be asked.
  std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override;
  // Writes the end of the zlib data to the destination; EZCompressionError when it cannot.
  void Finish();
  // Compressed bytes out per uncompressed byte in, so far.
  double CompressionRate() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
  TStream& dest_;
};

class TDecompressionStream : public TStream {
 public:
  // Reads the zlib data from the source's current position.
  explicit TDecompressionStream(TStream& source);
  ~TDecompressionStream() override;

  std::int64_t Read(void* buffer, std::int64_t count) override;
  std::int64_t Write(const void* buffer, std::int64_t count) override;  // raises: read only
  // Forward seeks read and drop; seeking to 0 starts over from where the data began.
  std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override;
  std::int64_t Size() override;  // raises: unknown before the end

 private:
  struct State;
  std::unique_ptr<State> state_;
  TStream& source_;
};

// Deflates the whole of `in` (from its start) onto `out`; inflates `in` from its position onto `out`.
void ZCompressStream(TStream& in, TStream& out, TCompressionLevel level = TCompressionLevel::clMax);
void ZDecompressStream(TStream& in, TStream& out);
