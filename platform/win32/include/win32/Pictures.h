// Picture files in and out of BGRA pixel buffers: BMP (read and write), JPEG (read), PNG (read and
// write), and the icon and cursor files (.ico, .cur). Every decoder checks sizes against the data
// before it allocates and never reads past the data; a malformed picture is an error naming it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "win32/StoredFile.h"
#include "win32/Types.h"

namespace platform::pictures {

// Largest picture accepted: each side, and the whole (256 MB of pixels).
inline constexpr int kMaxSide = 32768;
inline constexpr std::uint64_t kMaxPixels = std::uint64_t(1) << 26;

using Bytes = std::span<const std::uint8_t>;

// Pixels are 0xAARRGGBB values (in memory: blue, green, red, alpha), rows from the top.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
  // Bits per pixel of the source (1, 4, 8, 16, 24, 32; a PNG: bit depth x channels).
  int sourceBitsPerPixel = 0;
  // True when the alpha bytes carry transparency; otherwise every alpha is 255.
  bool hasAlpha = false;
  // Colour table of an indexed source, 0x00RRGGBB.
  std::vector<std::uint32_t> palette;
  // PNG only: the header's colour type (0 grey, 2 colour, 3 palette, 4 grey + alpha, 6 colour +
  // alpha) and whether a transparency chunk was present; -1 and false for other sources.
  int pngColorType = -1;
  bool pngTransparency = false;

  std::uint32_t at(int x, int y) const { return pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
  std::uint32_t& at(int x, int y) { return pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
  // A picture of the given size filled with `value`; null size for a size out of range.
  static Picture Filled(int width, int height, std::uint32_t value);
};

// A decoded picture, or the reason ("<name>: <what is wrong>") why there is none.
struct PictureResult {
  std::optional<Picture> picture;
  std::string error;
  explicit operator bool() const { return picture.has_value(); }
};

// One image of an icon or cursor file. `color` is the image (XOR) pixels; `mask` holds one byte per
// pixel, 1 where the screen shows through (AND mask). With `hasAlpha` the colour's alpha is the
// transparency and drawing blends by it.
struct IconImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> color;
  std::vector<std::uint8_t> mask;
  bool hasAlpha = false;
  POINT hotSpot;
  int sourceBitsPerPixel = 0;
};

struct IconFile {
  bool cursor = false;
  std::vector<IconImage> images;
};

struct IconFileResult {
  std::optional<IconFile> file;
  std::string error;
  explicit operator bool() const { return file.has_value(); }
};

// A BMP file held in `data` as a whole. The file header's size field is not trusted: older writers
// leave it wrong, and the pixels are checked against the data instead.
PictureResult DecodeBmp(Bytes data, std::string_view name);
// One BMP file image inside a stream, starting at `position` and sized by its file header (the form
// in which stored skins carry their pictures). On success `position` moves past the image; on
// failure it stays.
PictureResult DecodeBmpAt(Bytes data, std::size_t& position, std::string_view name);
// A device-independent bitmap without file header: information header, colour table, pixels.
PictureResult DecodeDib(Bytes data, std::string_view name);
PictureResult DecodeJpeg(Bytes data, std::string_view name);
PictureResult DecodePng(Bytes data, std::string_view name);
// BMP, JPEG or PNG by the data's signature.
PictureResult DecodePicture(Bytes data, std::string_view name);
IconFileResult DecodeIconFile(Bytes data, std::string_view name);

// The largest picture file read: beyond it, a file is refused unread.
inline constexpr std::uint64_t kMaxPictureFileBytes = std::uint64_t(256) << 20;

// Reads a whole regular file (at most kMaxPictureFileBytes) as a stored file (StoredFile.h); false with `why`
// set (and logged) when it cannot or may not.
bool ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& bytes, FileRefusal& why);
// A picture file of any decodable kind, named by its path in errors.
PictureResult LoadPictureFile(const std::string& path);
IconFileResult LoadIconFile(const std::string& path);

// A BMP file of 1, 4, 8, 24 or 32 bits per pixel, rows bottom-up. The indexed depths build their
// colour table from the picture's colours in order of first appearance and fail when there are more
// than the depth can hold; 24 bits drop alpha; 32 bits keep it.
std::optional<std::vector<std::uint8_t>> EncodeBmp(const Picture& picture, int bitsPerPixel, std::string* error = nullptr);
// A PNG file: colour with alpha when the picture has alpha, else colour.
std::optional<std::vector<std::uint8_t>> EncodePng(const Picture& picture, std::string* error = nullptr);
// An icon or cursor file with each image stored as a 32-bit DIB with its AND mask.
std::optional<std::vector<std::uint8_t>> EncodeIconFile(const IconFile& file, std::string* error = nullptr);

}  // namespace platform::pictures
