// The zlib compression and decompression streams over zlib's deflate and inflate.
#include "vcl/ZLib.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

#include "win32/Log.h"

namespace {

// Wraps zlib in two streams that pass data through a kChunk buffer held in their State. Bytes
// written to the compressor are deflated into the destination, and Finish flushes the rest and
// ends the data. The decompressor fills its buffer from the source and inflates on demand; it
// seeks forward by reading and backward only by starting over. Both keep a plain reference to the
// other stream, which must outlive them.
constexpr platform::Logger kZLibLog("zlib");
constexpr size_t kChunk = 16384;

}  // namespace

// ---- TCompressionStream ----

struct TCompressionStream::State {
  // Zeroed zalloc, zfree and opaque fields make zlib use its own allocator, and they must be set
  // before deflateInit.
  z_stream z{};
  bool finished = false;
  std::int64_t in = 0, out = 0;
  unsigned char buffer[kChunk];
};

TCompressionStream::TCompressionStream(TStream& dest, TCompressionLevel level)
    : state_(std::make_unique<State>()), dest_(dest) {
  if (deflateInit(&state_->z, int(level)) != Z_OK) throw EZCompressionError("zlib cannot start compressing");
}

TCompressionStream::~TCompressionStream() {
  // An exception must not leave a destructor, so a failure here is only logged. Call Finish first
  // to have it thrown.
  try {
    Finish();
  } catch (const Exception& error) {
    kZLibLog.printf("compressed data left unfinished: %s", error.Message.c_str());
  }
  deflateEnd(&state_->z);
}

std::int64_t TCompressionStream::Read(void*, std::int64_t) { throw EZCompressionError("Invalid stream operation"); }

std::int64_t TCompressionStream::Write(const void* buffer, std::int64_t count) {
  if (state_->finished) throw EZCompressionError("Invalid stream operation");
  z_stream& z = state_->z;
  const unsigned char* data = static_cast<const unsigned char*>(buffer);
  std::int64_t left = count;
  while (left > 0) {
    // avail_in is a 32-bit count, so a large write goes in pieces of at most 1 GiB: 2.5 GiB takes
    // three passes.
    const uInt take = uInt(std::min<std::int64_t>(left, 1 << 30));
    z.next_in = const_cast<Bytef*>(data);
    z.avail_in = take;
    do {
      z.next_out = state_->buffer;
      z.avail_out = kChunk;
      if (deflate(&z, Z_NO_FLUSH) == Z_STREAM_ERROR) throw EZCompressionError("zlib compression failed");
      const std::int64_t produced = std::int64_t(kChunk - z.avail_out);
      dest_.WriteBuffer(state_->buffer, produced);
      state_->out += produced;
    } while (z.avail_in > 0 || z.avail_out == 0);
    data += take;
    left -= take;
  }
  state_->in += count;
  return count;
}

void TCompressionStream::Finish() {
  if (state_->finished) return;
  // Set before the work, so that after a failure the destructor does not try to finish again.
  state_->finished = true;
  z_stream& z = state_->z;
  z.next_in = nullptr;
  z.avail_in = 0;
  int result = Z_OK;
  do {
    z.next_out = state_->buffer;
    z.avail_out = kChunk;
    result = deflate(&z, Z_FINISH);
    if (result == Z_STREAM_ERROR) throw EZCompressionError("zlib compression failed");
    const std::int64_t produced = std::int64_t(kChunk - z.avail_out);
    dest_.WriteBuffer(state_->buffer, produced);
    state_->out += produced;
  } while (result != Z_STREAM_END);
}

std::int64_t TCompressionStream::Seek(std::int64_t offset, TSeekOrigin origin) {
  // Only the position query is answered, with the count of uncompressed bytes accepted so far.
  if (offset == 0 && origin == soCurrent) return state_->in;
  throw EZCompressionError("Invalid stream operation");
}

double TCompressionStream::CompressionRate() const {
  // 1000 bytes in and 250 out give 0.25. The figure is complete only after Finish, which writes
  // what zlib still holds.
  return state_->in == 0 ? 0 : double(state_->out) / double(state_->in);
}

// ---- TDecompressionStream ----

struct TDecompressionStream::State {
  z_stream z{};
  bool ended = false;
  std::int64_t start = 0;     // the source position where the data began
  std::int64_t position = 0;  // uncompressed bytes read
  unsigned char buffer[kChunk];
};

TDecompressionStream::TDecompressionStream(TStream& source) : state_(std::make_unique<State>()), source_(source) {
  state_->start = source.Position();
  if (inflateInit(&state_->z) != Z_OK) throw EZDecompressionError("zlib cannot start decompressing");
}

TDecompressionStream::~TDecompressionStream() { inflateEnd(&state_->z); }

std::int64_t TDecompressionStream::Read(void* buffer, std::int64_t count) {
  z_stream& z = state_->z;
  unsigned char* out = static_cast<unsigned char*>(buffer);
  std::int64_t done = 0;
  while (done < count && !state_->ended) {
    bool sourceEmpty = false;
    if (z.avail_in == 0) {
      z.next_in = state_->buffer;
      z.avail_in = uInt(source_.Read(state_->buffer, kChunk));
      // An empty source is no error yet: inflate may still hold output to deliver. It becomes one
      // below, when a pass also produces nothing.
      sourceEmpty = z.avail_in == 0;
    }
    const uInt want = uInt(std::min<std::int64_t>(count - done, 1 << 30));
    z.next_out = out + done;
    z.avail_out = want;
    const int result = inflate(&z, Z_NO_FLUSH);
    // Z_BUF_ERROR is left out because it only says that no progress was possible; the truncation
    // test deals with that.
    if (result == Z_NEED_DICT || result == Z_DATA_ERROR || result == Z_MEM_ERROR || result == Z_STREAM_ERROR) {
      throw EZDecompressionError(std::string("Compressed data is damaged: ") + (z.msg ? z.msg : "zlib error"));
    }
    const uInt produced = want - z.avail_out;
    done += produced;
    if (result == Z_STREAM_END) {
      // Later reads return 0 until Seek rewinds.
      state_->ended = true;
      // Leave the source just after the compressed data.
      source_.Seek(-std::int64_t(z.avail_in), soCurrent);
      z.avail_in = 0;
    } else if (sourceEmpty && produced == 0) {
      throw EZDecompressionError("Compressed data is truncated");
    }
  }
  state_->position += done;
  return done;
}

std::int64_t TDecompressionStream::Write(const void*, std::int64_t) {
  throw EZDecompressionError("Invalid stream operation");
}

std::int64_t TDecompressionStream::Seek(std::int64_t offset, TSeekOrigin origin) {
  if (origin == soBeginning && offset == 0) {
    inflateReset(&state_->z);
    state_->z.avail_in = 0;
    state_->ended = false;
    state_->position = 0;
    source_.SetPosition(state_->start);
    return 0;
  }
  // Makes the offset relative: at position 100, a seek to 250 leaves 150 bytes to read away, while
  // one to 40 gives -60 and throws.
  if (origin == soBeginning) offset -= state_->position;
  if (origin == soEnd || offset < 0) throw EZDecompressionError("Invalid stream operation");
  unsigned char scratch[4096];
  while (offset > 0) {
    const std::int64_t n = Read(scratch, std::min<std::int64_t>(offset, sizeof scratch));
    // Past the end of the data the seek stops quietly and returns the position reached.
    if (n == 0) break;
    offset -= n;
  }
  return state_->position;
}

std::int64_t TDecompressionStream::Size() { throw EZDecompressionError("Invalid stream operation"); }

void ZCompressStream(TStream& in, TStream& out, TCompressionLevel level) {
  TCompressionStream compressor(out, level);
  compressor.CopyFrom(in, 0);
  // Called here so that a failure reaches the caller.
  compressor.Finish();
}

void ZDecompressStream(TStream& in, TStream& out) {
  TDecompressionStream decompressor(in);
  unsigned char buffer[4096];
  while (true) {
    const std::int64_t n = decompressor.Read(buffer, sizeof buffer);
    // Read loops until the buffer is full or the data ends, so 0 means the end.
    if (n == 0) break;
    out.WriteBuffer(buffer, n);
  }
}
