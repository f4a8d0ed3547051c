// PNG decoding and encoding through libpng's simplified interface, which reports errors by result
// and message instead of a long jump.
#include <png.h>

#include <cstring>

#include "PictureInternal.h"

namespace platform::pictures {
namespace detail {

// The length is tested first so that memcmp never reads past a shorter buffer.
bool HasPngSignature(Bytes data) {
  static const std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  return data.size() >= 8 && std::memcmp(data.data(), kSignature, 8) == 0;
}

}  // namespace detail

using namespace detail;

namespace {

// The bytes are widened before the shift, since p[0] << 24 on a plain int could reach the sign
// bit. Bytes 00 00 01 2C give 300.
std::uint32_t BigEndian32(const std::uint8_t* p) {
  return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

// The header's colour type and bit depth, and whether a transparency chunk comes before the data.
struct PngHeader {
  // -1 means that no header chunk was found; Channels() maps it to 0, which makes the bits per
  // pixel 0 too.
  int colorType = -1;
  int bitDepth = 0;
  bool transparency = false;
};

// Walks the chunks for facts about the source file that DecodePng records next to the pixels. It
// starts behind the 8-byte signature, which the caller must have checked, and stops quietly at
// damaged data with what it has found.
PngHeader ReadChunks(Bytes data) {
  PngHeader header;
  std::size_t at = 8;
  while (at + 8 <= data.size()) {
    const std::uint32_t length = BigEndian32(&data[at]);
    const std::uint8_t* type = &data[at + 4];
    // Offsets count from the chunk's length field: 8 bytes of length and type, then width and
    // height of 4 bytes each, so the bit depth is at 16 and the colour type at 17.
    if (std::memcmp(type, "IHDR", 4) == 0 && length >= 13 && at + 8 + 13 <= data.size()) {
      header.bitDepth = data[at + 16];
      header.colorType = data[at + 17];
    } else if (std::memcmp(type, "tRNS", 4) == 0) {
      header.transparency = true;
    } else if (std::memcmp(type, "IDAT", 4) == 0) {
      // A tRNS chunk has to precede the image data, so nothing of interest follows and the bulk of
      // the file is not walked.
      break;
    }
    // The loop condition keeps this subtraction from going below zero, and the test keeps a huge
    // length from overflowing `at`. A chunk takes 12 bytes besides its data: length, type and
    // checksum. A 13-byte IHDR at 8 thus leads to 33.
    if (length > data.size() - at - 8) break;
    at += 12 + std::size_t(length);
  }
  return header;
}

// Deflate cannot shrink data by much more than a thousand to one.
constexpr std::uint64_t kBytesPerByte = 1100;

// Samples per pixel for each PNG colour type, to be multiplied by the bit depth: type 6 at depth 8
// gives 32 bits, and type 3, a palette index, at depth 4 gives 4. Unknown types give 0.
int Channels(int colorType) {
  switch (colorType) {
    case 0: return 1;
    case 2: return 3;
    case 3: return 1;
    case 4: return 2;
    case 6: return 4;
    default: return 0;
  }
}

}  // namespace

// Works in two stages: libpng first reads just the header, the claimed size is judged, and only
// then is pixel memory allocated and filled.
PictureResult DecodePng(Bytes data, std::string_view name) {
  if (!HasPngSignature(data)) return FailPicture(Failure(name, "it is not a PNG file (no PNG signature)"));
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, data.data(), data.size()))
    return FailPicture(Failure(name, "%s", image.message));
  std::string problem = SizeProblem(image.width, image.height);
  // Up to 4 MiB of decoded pixels, such as 1024 x 1024, pass whatever the file size. Beyond that
  // the data must account for them: a 10,000-byte file may claim 11,000,000 bytes, so 2000 x 2000,
  // needing 16,000,000, is refused.
  if (problem.empty() &&
      std::uint64_t(image.width) * image.height * 4 > std::max<std::uint64_t>(1u << 22, data.size() * kBytesPerByte))
    problem = "its header claims " + std::to_string(image.width) + " x " + std::to_string(image.height) +
              " pixels, more than its data can hold";
  if (!problem.empty()) {
    // After a successful begin, libpng holds state until the read is finished or freed, so leaving
    // early has to free it.
    png_image_free(&image);
    return FailPicture(Failure(name, "%s", problem.c_str()));
  }
  const PngHeader header = ReadChunks(data);
  Picture picture;
  picture.width = int(image.width);
  picture.height = int(image.height);
  picture.pngColorType = header.colorType;
  picture.pngTransparency = header.transparency;
  picture.sourceBitsPerPixel = header.bitDepth * Channels(header.colorType);
  // Must be read before image.format is overwritten below: until then it describes the file,
  // afterwards the requested output.
  picture.hasAlpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
  picture.pixels.resize(std::size_t(picture.width) * std::size_t(picture.height));
  // In little-endian memory, the bytes B, G, R, A form the 0xAARRGGBB values that Picture holds.
  // The row stride of 0 passed below means tightly packed rows.
  image.format = PNG_FORMAT_BGRA;
  if (!png_image_finish_read(&image, nullptr, picture.pixels.data(), 0, nullptr)) {
    std::string message = image.message;
    png_image_free(&image);
    return FailPicture(Failure(name, "%s", message.c_str()));
  }
  return PictureResult{std::move(picture), {}};
}

// Returns nullopt on failure, logging the reason and storing it in `error` unless that is null.
std::optional<std::vector<std::uint8_t>> EncodePng(const Picture& picture, std::string* error) {
  auto fail = [&](const std::string& why) -> std::optional<std::vector<std::uint8_t>> {
    kLog("PNG writer: " + why);
    if (error) *error = why;
    return std::nullopt;
  };
  if (!SizeProblem(picture.width, picture.height).empty() ||
      picture.pixels.size() != std::size_t(picture.width) * std::size_t(picture.height))
    return fail("the picture has no valid size");
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = png_uint_32(picture.width);
  image.height = png_uint_32(picture.height);
  image.format = picture.hasAlpha ? PNG_FORMAT_BGRA : PNG_FORMAT_BGR;
  const void* pixels = picture.pixels.data();
  // Colour without alpha goes to libpng as packed three-byte pixels.
  std::vector<std::uint8_t> bgr;
  // The vector is declared outside this block because `pixels` points into it during both write
  // calls. Pixel 0xFF112233 is packed as 33 22 11.
  if (!picture.hasAlpha) {
    bgr.resize(picture.pixels.size() * 3);
    for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
      bgr[i * 3] = std::uint8_t(picture.pixels[i]);
      bgr[i * 3 + 1] = std::uint8_t(picture.pixels[i] >> 8);
      bgr[i * 3 + 2] = std::uint8_t(picture.pixels[i] >> 16);
    }
    pixels = bgr.data();
  }
  // The first call has no buffer and just reports the size needed; the second writes into a buffer
  // of that size and sets `size` to the bytes used, to which the result is trimmed.
  png_alloc_size_t size = 0;
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels, 0, nullptr)) return fail(image.message);
  std::vector<std::uint8_t> out(size);
  if (!png_image_write_to_memory(&image, out.data(), &size, 0, pixels, 0, nullptr)) return fail(image.message);
  out.resize(size);
  return out;
}

}  // namespace platform::pictures
