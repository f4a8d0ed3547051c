// Shared pieces of the picture codecs: a bounds-checked little-endian reader, size checks and the
// DIB body decoder that BMP files and icon files share.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <string>

#include "win32/Log.h"
#include "win32/Pictures.h"

namespace platform::pictures::detail {

inline constexpr Logger kLog("pictures");

// Reads little-endian values; a read past the end yields 0 and clears ok().
class Reader {
 public:
  explicit Reader(Bytes data, std::size_t position = 0) : data_(data), position_(position) {}
  bool ok() const { return ok_; }
  std::size_t position() const { return position_; }
  std::size_t remaining() const { return position_ <= data_.size() ? data_.size() - position_ : 0; }
  void Seek(std::size_t position) {
    if (position > data_.size()) ok_ = false;
    position_ = position;
  }
  void Skip(std::size_t count) { Seek(position_ + count); }
  std::uint8_t U8() { return std::uint8_t(Take(1)); }
  std::uint16_t U16() { return std::uint16_t(Take(2)); }
  std::uint32_t U32() { return std::uint32_t(Take(4)); }
  std::int32_t I32() { return std::int32_t(U32()); }

 private:
  std::uint64_t Take(std::size_t count) {
    if (!ok_ || remaining() < count) {
      ok_ = false;
      return 0;
    }
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < count; ++i) value |= std::uint64_t(data_[position_ + i]) << (8 * i);
    position_ += count;
    return value;
  }
  Bytes data_;
  std::size_t position_;
  bool ok_ = true;
};

// Formats "<name>: <message>", logs it once and returns it.
std::string Failure(std::string_view name, const char* format, ...) __attribute__((format(printf, 2, 3)));

inline PictureResult FailPicture(std::string message) { return PictureResult{std::nullopt, std::move(message)}; }

// Empty when width x height is an acceptable picture size; otherwise why not.
std::string SizeProblem(std::int64_t width, std::int64_t height);

// The pixels of a DIB: `dib` starts at the information header. `pixelOffset` is where the pixels
// start, counted from the information header, or 0 when they follow the colour table directly.
// `icon` reads a DIB of an icon file: its height counts the image and the AND mask, which follows
// the image and is returned in `mask`. `pixelEnd` receives the offset just past the pixels (and mask).
struct DibDecode {
  Picture picture;
  std::vector<std::uint8_t> mask;
  std::size_t pixelEnd = 0;
};
bool DecodeDibBody(Bytes dib, std::size_t pixelOffset, bool icon, DibDecode& out, std::string& why);

bool HasPngSignature(Bytes data);

}  // namespace platform::pictures::detail
