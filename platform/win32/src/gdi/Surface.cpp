// Pixel storage and row conversion between the three surface formats.
#include "win32/Surface.h"

#include <bit>
#include <cstring>
#include <new>

#include "win32/Log.h"
#include "win32/TextTrace.h"

namespace platform::gdi {
namespace {

// LoadRow copies four bytes into one value and masks off the top one. That drops the neighbouring
// pixel's byte only when the first byte in memory lands in the low bits.
static_assert(std::endian::native == std::endian::little, "24-bit rows are read four bytes at a time");

constexpr Logger kSurfaceLog("gdi");

// The top byte plays no part. The channel sum runs from 0 to 765 and must exceed 382 to give a set
// bit, so grey 127 (sum 381) becomes 0 and grey 128 (sum 384) becomes 1.
std::uint32_t MonoFromValue(std::uint32_t v) {
  const unsigned sum = ((v >> 16) & 0xFF) + ((v >> 8) & 0xFF) + (v & 0xFF);
  return sum > 382 ? 1u : 0u;
}

}  // namespace

// The text trace keys glyphs by surface; a new surface at the same address starts clean.
Surface::~Surface() { trace::Gone(this); }

// Rounds the row up to whole alignment units, counted in bits so that one-bit pixels share the
// formula. Five Bgr24 pixels at alignment 4 are 120 bits, (120 + 31) / 32 = 4 units, hence 16
// bytes. A result of 0 means the width, the alignment or the size was refused.
std::size_t Surface::StrideFor(int width, PixelFormat format, int rowAlignment) {
  if (width <= 0 || (rowAlignment != 1 && rowAlignment != 2 && rowAlignment != 4)) return 0;
  std::uint64_t bits = std::uint64_t(width);
  switch (format) {
    case PixelFormat::Bgra32: bits *= 32; break;
    case PixelFormat::Bgr24: bits *= 24; break;
    case PixelFormat::Mono1: break;
  }
  const std::uint64_t alignBits = std::uint64_t(rowAlignment) * 8;
  const std::uint64_t stride = (bits + alignBits - 1) / alignBits * std::uint64_t(rowAlignment);
  return stride > kMaxBytes ? 0 : std::size_t(stride);
}

// Sets the geometry only. The callers must still supply bits_ before a row can be read or written.
std::shared_ptr<Surface> Surface::Make(int width, int height, PixelFormat format, RowOrder order,
                                       int rowAlignment) {
  const std::size_t stride = StrideFor(width, format, rowAlignment);
  // A zero stride also stands for a bad alignment or an oversized row. The product is taken in 64
  // bits, so a large height cannot wrap round and pass the limit.
  if (width <= 0 || height <= 0 || stride == 0 || std::uint64_t(stride) * std::uint64_t(height) > kMaxBytes) {
    kSurfaceLog.printf("rejected a %d x %d surface: the size must be positive and at most %zu bytes", width, height,
                kMaxBytes);
    return nullptr;
  }
  std::shared_ptr<Surface> surface(new Surface());
  surface->width_ = width;
  surface->height_ = height;
  surface->format_ = format;
  surface->order_ = order;
  surface->stride_ = stride;
  return surface;
}

std::shared_ptr<Surface> Surface::Create(int width, int height, PixelFormat format, RowOrder order,
                                         int rowAlignment) {
  auto surface = CreateUnfilled(width, height, format, order, rowAlignment);
  if (surface) std::memset(surface->bits(), 0, surface->sizeInBytes());
  return surface;
}

// The pixels start out indeterminate, so a caller must write them before reading them; Create is
// the variant that clears them.
std::shared_ptr<Surface> Surface::CreateUnfilled(int width, int height, PixelFormat format, RowOrder order,
                                                 int rowAlignment) {
  auto surface = Make(width, height, format, order, rowAlignment);
  if (!surface) return nullptr;
  // The nothrow form turns a failed allocation into a logged null result instead of an exception.
  surface->owned_.reset(new (std::nothrow) std::uint8_t[surface->sizeInBytes()]);
  if (!surface->owned_) {
    kSurfaceLog.printf("out of memory for a %d x %d surface", width, height);
    return nullptr;
  }
  surface->bits_ = surface->owned_.get();
  return surface;
}

// The memory stays the caller's: owned_ remains empty, so nothing is freed here, and the block
// must outlive the surface and hold stride times height bytes.
std::shared_ptr<Surface> Surface::Wrap(void* bits, int width, int height, PixelFormat format, RowOrder order,
                                       int rowAlignment) {
  if (!bits) return nullptr;
  auto surface = Make(width, height, format, order, rowAlignment);
  if (surface) surface->bits_ = static_cast<std::uint8_t*>(bits);
  return surface;
}

int Surface::bitsPerPixel() const {
  switch (format_) {
    case PixelFormat::Bgra32: return 32;
    case PixelFormat::Bgr24: return 24;
    case PixelFormat::Mono1: return 1;
  }
  return 32;
}

// Gives the value LoadRow would return after StoreRow had written this one.
std::uint32_t Surface::Representable(std::uint32_t value) const {
  switch (format_) {
    case PixelFormat::Bgra32: return value;
    case PixelFormat::Bgr24: return value & 0x00FFFFFF;
    case PixelFormat::Mono1: return MonoFromValue(value) ? 0x00FFFFFF : 0;
  }
  return value;
}

// The result must be read through the returned pointer. For Bgra32 it points straight into the
// surface and scratch is left untouched; the other formats convert into scratch, which needs room
// for count values.
const std::uint32_t* Surface::LoadRow(int y, int x, int count, std::uint32_t* scratch) const {
  const std::uint8_t* r = row(y);
  switch (format_) {
    case PixelFormat::Bgra32:
      return reinterpret_cast<const std::uint32_t*>(r) + x;
    case PixelFormat::Bgr24: {
      // Four bytes read at once for all but the last pixel, which may end the pixel store.
      const std::uint8_t* p = r + std::size_t(x) * 3;
      int i = 0;
      for (; i + 1 < count; ++i, p += 3) {
        std::uint32_t value;
        std::memcpy(&value, p, 4);
        scratch[i] = value & 0x00FFFFFF;
      }
      if (i < count) scratch[i] = p[0] | (p[1] << 8) | (std::uint32_t(p[2]) << 16);
      return scratch;
    }
    case PixelFormat::Mono1:
      for (int i = 0; i < count; ++i) {
        const int px = x + i;
        // The leftmost pixel is the highest bit of its byte: px 10 lies in byte 1 under mask 0x80
        // >> 2 = 0x20.
        scratch[i] = (r[px >> 3] & (0x80 >> (px & 7))) ? 0x00FFFFFF : 0;
      }
      return scratch;
  }
  return scratch;
}

void Surface::StoreRow(int y, int x, int count, const std::uint32_t* values) {
  std::uint8_t* r = row(y);
  switch (format_) {
    case PixelFormat::Bgra32: {
      std::uint32_t* dst = reinterpret_cast<std::uint32_t*>(r) + x;
      // A caller that edited the Bgra32 row LoadRow returned passes that same pointer back, and
      // then nothing needs copying. Otherwise memmove allows the two ranges to overlap.
      if (dst != values) std::memmove(dst, values, std::size_t(count) * 4);
      return;
    }
    case PixelFormat::Bgr24: {
      std::uint8_t* p = r + std::size_t(x) * 3;
      for (int i = 0; i < count; ++i, p += 3) {
        p[0] = std::uint8_t(values[i]);
        p[1] = std::uint8_t(values[i] >> 8);
        p[2] = std::uint8_t(values[i] >> 16);
      }
      return;
    }
    case PixelFormat::Mono1:
      for (int i = 0; i < count; ++i) {
        const int px = x + i;
        // One bit is changed at a time, so pixels sharing the byte but outside the range keep
        // their value.
        const std::uint8_t bit = std::uint8_t(0x80 >> (px & 7));
        if (MonoFromValue(values[i]))
          r[px >> 3] |= bit;
        else
          r[px >> 3] &= std::uint8_t(~bit);
      }
      return;
  }
}

std::uint32_t Surface::Pixel(int x, int y) const {
  std::uint32_t scratch;
  // The pointer may refer to the local scratch, so it is dereferenced before the function returns.
  return *LoadRow(y, x, 1, &scratch);
}

void Surface::SetPixel(int x, int y, std::uint32_t value) { StoreRow(y, x, 1, &value); }

}  // namespace platform::gdi
