// A rectangle of pixels that device contexts draw on: 32-bit BGRA, 24-bit BGR or 1-bit mono rows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace platform::gdi {

enum class PixelFormat { Bgra32, Bgr24, Mono1 };
enum class RowOrder { TopDown, BottomUp };

// Drawing works on 32-bit pixel values 0xAARRGGBB (in memory: blue, green, red, alpha). A 24-bit
// pixel reads with alpha 0; a mono pixel reads as 0x00000000 (bit 0) or 0x00FFFFFF (bit 1).
class Surface {
 public:
  // Largest pixel store one surface may take; a larger request fails before anything is allocated.
  static constexpr std::size_t kMaxBytes = std::size_t(512) << 20;

  // Zero-filled pixels; rows padded to `rowAlignment` bytes (4 as in device-independent bitmaps,
  // 2 for monochrome device bitmaps). Returns null (and logs) for a size that is not positive or
  // too large.
  static std::shared_ptr<Surface> Create(int width, int height, PixelFormat format,
                                         RowOrder order = RowOrder::TopDown, int rowAlignment = 4);
  // As Create, but the pixels are left as the allocator gives them, for a caller that writes every
  // byte at once: zeroing first costs a start-up as much again in its large pictures.
  static std::shared_ptr<Surface> CreateUnfilled(int width, int height, PixelFormat format,
                                                 RowOrder order = RowOrder::TopDown, int rowAlignment = 4);
  // Borrows pixels owned by the caller, which must outlive the surface. `bits` is the first byte in
  // memory (the bottom row for bottom-up rows). Returns null for a bad size.
  static std::shared_ptr<Surface> Wrap(void* bits, int width, int height, PixelFormat format, RowOrder order,
                                       int rowAlignment = 4);

  // Stride in bytes of a row of `width` pixels; 0 when the result would not fit.
  static std::size_t StrideFor(int width, PixelFormat format, int rowAlignment);

  ~Surface();
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  PixelFormat format() const { return format_; }
  RowOrder order() const { return order_; }
  int bitsPerPixel() const;
  std::size_t stride() const { return stride_; }
  std::size_t sizeInBytes() const { return stride_ * std::size_t(height_); }
  // First byte in memory, as a device-independent bitmap's bits pointer.
  std::uint8_t* bits() const { return bits_; }
  // First byte of row y (0 = top row); unchecked.
  std::uint8_t* row(int y) const {
    return order_ == RowOrder::TopDown ? bits_ + std::size_t(y) * stride_
                                       : bits_ + std::size_t(height_ - 1 - y) * stride_;
  }
  bool isBgra32() const { return format_ == PixelFormat::Bgra32; }

  // The nearest value this surface can hold: mono maps to black or white, 24-bit drops alpha.
  std::uint32_t Representable(std::uint32_t value) const;

  // Reads `count` pixels of row y from x as 32-bit values. For 32-bit rows the row itself is
  // returned; otherwise the pixels are converted into `scratch`. Unchecked.
  const std::uint32_t* LoadRow(int y, int x, int count, std::uint32_t* scratch) const;
  // Row pointer for in-place writing when the surface is 32-bit; null otherwise.
  std::uint32_t* Row32(int y, int x) const {
    return isBgra32() ? reinterpret_cast<std::uint32_t*>(row(y)) + x : nullptr;
  }
  // Writes `count` values to row y from x (converted for 24-bit and mono rows). Unchecked.
  void StoreRow(int y, int x, int count, const std::uint32_t* values);

  std::uint32_t Pixel(int x, int y) const;
  void SetPixel(int x, int y, std::uint32_t value);

 private:
  Surface() = default;
  static std::shared_ptr<Surface> Make(int width, int height, PixelFormat format, RowOrder order,
                                       int rowAlignment);

  int width_ = 0;
  int height_ = 0;
  PixelFormat format_ = PixelFormat::Bgra32;
  RowOrder order_ = RowOrder::TopDown;
  std::size_t stride_ = 0;
  std::unique_ptr<std::uint8_t[]> owned_;
  std::uint8_t* bits_ = nullptr;
};

// 0x00BBGGRR to the 32-bit pixel value 0x00RRGGBB (alpha 0, as GDI drawing stores it), and back.
inline constexpr std::uint32_t PixelFromColorref(std::uint32_t c) {
  return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}
inline constexpr std::uint32_t ColorrefFromPixel(std::uint32_t p) {
  return ((p >> 16) & 0xFF) | (p & 0xFF00) | ((p & 0xFF) << 16);
}

}  // namespace platform::gdi
