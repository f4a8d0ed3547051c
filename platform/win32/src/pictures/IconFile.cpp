// Icon and cursor files: a directory of images, each a DIB with its AND mask or a PNG; and the
// writer that stores 32-bit DIBs.
#include <cstring>

#include "PictureInternal.h"

namespace platform::pictures {

using namespace detail;

namespace {

// The reader and the writer both find entry i at kDirectorySize + i * kEntrySize, so entry 2
// starts at byte 38. These are sizes of the file format and cannot change on one side alone.
constexpr std::size_t kDirectorySize = 6;
constexpr std::size_t kEntrySize = 16;

// Derives the AND mask that a PNG lacks: 1 where alpha is 0, otherwise 0, so a half-transparent
// pixel counts as part of the image. The pixels are moved out last because the mask loop still
// reads them.
IconImage FromPng(Picture&& picture) {
  IconImage image;
  image.width = picture.width;
  image.height = picture.height;
  image.sourceBitsPerPixel = picture.sourceBitsPerPixel;
  image.mask.resize(picture.pixels.size());
  for (std::size_t i = 0; i < picture.pixels.size(); ++i) image.mask[i] = (picture.pixels[i] >> 24) == 0;
  image.hasAlpha = true;
  image.color = std::move(picture.pixels);
  return image;
}

}  // namespace

// All or nothing: the first image that lies outside the file or fails to decode rejects the whole
// file. A hot spot outside its image is the exception, being logged and replaced by (0, 0).
IconFileResult DecodeIconFile(Bytes data, std::string_view name) {
  auto fail = [](std::string message) { return IconFileResult{std::nullopt, std::move(message)}; };
  Reader r(data);
  const std::uint16_t reserved = r.U16();
  const std::uint16_t type = r.U16();
  const std::uint16_t count = r.U16();
  if (!r.ok() || reserved != 0 || (type != 1 && type != 2))
    return fail(Failure(name, "it is not an icon or cursor file (wrong header)"));
  if (count == 0) return fail(Failure(name, "it holds no images"));
  // Once this holds, the entry reads in the loop stay inside the data, so r.ok() is not tested
  // again there.
  if (kDirectorySize + std::size_t(count) * kEntrySize > data.size())
    return fail(Failure(name, "its directory of %u images is cut short", count));

  IconFile file;
  file.cursor = type == 2;
  for (unsigned i = 0; i < count; ++i) {
    r.Seek(kDirectorySize + i * kEntrySize);
    r.Skip(4);  // width, height, colour count, reserved: the image's own header is authoritative
    const std::uint16_t hotX = r.U16();
    const std::uint16_t hotY = r.U16();
    const std::uint32_t size = r.U32();
    const std::uint32_t offset = r.U32();
    // The size is compared with what is left after the offset, since adding the two 32-bit values
    // could wrap: offset 0xFFFFFFF0 plus size 0x20 gives 0x10, which would seem to fit.
    if (offset > data.size() || size > data.size() - offset)
      return fail(Failure(name, "image %u lies outside the file (offset %u, %u bytes)", i, offset, size));
    if (size < 12) return fail(Failure(name, "image %u is only %u bytes long", i, size));
    const Bytes bytes = data.subspan(offset, size);
    IconImage image;
    if (HasPngSignature(bytes)) {
      PictureResult png = DecodePng(bytes, name);
      if (!png) return fail(png.error);
      image = FromPng(std::move(*png.picture));
    } else {
      DibDecode decoded;
      std::string why;
      if (!DecodeDibBody(bytes, 0, true, decoded, why)) return fail(Failure(name, "image %u: %s", i, why.c_str()));
      Picture& picture = decoded.picture;
      image.width = picture.width;
      image.height = picture.height;
      image.sourceBitsPerPixel = picture.sourceBitsPerPixel;
      image.hasAlpha = picture.hasAlpha;
      image.mask = std::move(decoded.mask);
      image.color = std::move(picture.pixels);
      // Without alpha of its own, the image takes it from the mask. Colour 0x00336699 becomes
      // 0xFF336699 where the mask is 0 and stays 0x00336699 where it is 1. Masked pixels keep
      // their colour bits, and hasAlpha stays false, so EncodeIconFile clears the top byte again.
      if (!image.hasAlpha)
        for (std::size_t p = 0; p < image.color.size(); ++p)
          image.color[p] = image.mask[p] ? (image.color[p] & 0xFFFFFF) : (image.color[p] | 0xFF000000u);
    }
    // In an icon file these two words hold planes and bits per pixel, so they count as a hot spot
    // for cursors alone.
    if (file.cursor) image.hotSpot = POINT{hotX, hotY};
    if (image.hotSpot.x >= image.width || image.hotSpot.y >= image.height) {
      kLog.printf("%.*s: image %u has its hot spot (%d, %d) outside it; using (0, 0)", int(name.size()), name.data(), i,
                  image.hotSpot.x, image.hotSpot.y);
      image.hotSpot = POINT{};
    }
    file.images.push_back(std::move(image));
  }
  return IconFileResult{std::move(file), {}};
}

// Returns nullopt on failure, with the reason logged and, if `error` is not null, stored there.
// Images are checked one by one as they are written, so a bad one discards the output built so
// far.
std::optional<std::vector<std::uint8_t>> EncodeIconFile(const IconFile& file, std::string* error) {
  auto fail = [&](const char* why) -> std::optional<std::vector<std::uint8_t>> {
    kLog(std::string("icon writer: ") + why);
    if (error) *error = why;
    return std::nullopt;
  };
  if (file.images.empty() || file.images.size() > 0xFFFF) return fail("an icon file holds 1 to 65535 images");
  // The directory is laid out first, at its final size, because each entry is filled in when its
  // image is appended. Fields that are not written later, such as the reserved word, stay 0.
  std::vector<std::uint8_t> out(kDirectorySize + file.images.size() * kEntrySize, 0);
  // Both helpers write little-endian by index, not through a pointer, because out.resize() in the
  // loop may move the buffer.
  auto put16 = [&](std::size_t at, std::uint32_t v) {
    out[at] = std::uint8_t(v);
    out[at + 1] = std::uint8_t(v >> 8);
  };
  auto put32 = [&](std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + std::size_t(i)] = std::uint8_t(v >> (8 * i));
  };
  put16(2, file.cursor ? 2 : 1);
  put16(4, std::uint32_t(file.images.size()));
  for (std::size_t i = 0; i < file.images.size(); ++i) {
    const IconImage& image = file.images[i];
    const std::size_t pixels = std::size_t(image.width) * std::size_t(image.height);
    if (image.width <= 0 || image.height <= 0 || image.width > 256 || image.height > 256 ||
        image.color.size() != pixels || image.mask.size() != pixels)
      return fail("an icon image must be 1 to 256 pixels square with colour and mask for each pixel");
    // Mask rows hold one bit per pixel, padded to 32 bits: width 32 takes 4 bytes, width 33 takes
    // 8. A 16 x 16 image thus needs 40 + 1024 + 64 = 1128 bytes.
    const std::size_t maskStride = (std::size_t(image.width) + 31) / 32 * 4;
    const std::size_t size = 40 + pixels * 4 + maskStride * std::size_t(image.height);
    const std::size_t entry = kDirectorySize + i * kEntrySize;
    const std::size_t offset = out.size();
    // The entry has one byte per dimension, and 256 is stored as 0.
    out[entry] = std::uint8_t(image.width & 0xFF);
    out[entry + 1] = std::uint8_t(image.height & 0xFF);
    put16(entry + 4, file.cursor ? std::uint32_t(image.hotSpot.x) : 1);
    put16(entry + 6, file.cursor ? std::uint32_t(image.hotSpot.y) : 32);
    put32(entry + 8, std::uint32_t(size));
    put32(entry + 12, std::uint32_t(offset));
    // The new bytes must be zero: header fields not set below rely on it, and so do the mask bits,
    // which are only ever OR-ed in.
    out.resize(offset + size, 0);
    put32(offset, 40);
    put32(offset + 4, std::uint32_t(image.width));
    // The header of an icon DIB counts the colour rows and the mask rows together, so a 32-row
    // image states 64.
    put32(offset + 8, std::uint32_t(image.height * 2));
    put16(offset + 12, 1);
    put16(offset + 14, 32);
    put32(offset + 20, std::uint32_t(size - 40));
    for (int y = 0; y < image.height; ++y) {
      // DIB rows run bottom-up: with height 16, row y = 0 is stored as row 15, in both the colour
      // and the mask part.
      const std::size_t row = offset + 40 + std::size_t(image.height - 1 - y) * std::size_t(image.width) * 4;
      const std::size_t maskRow =
          offset + 40 + pixels * 4 + std::size_t(image.height - 1 - y) * maskStride;
      for (int x = 0; x < image.width; ++x) {
        const std::size_t p = std::size_t(y) * std::size_t(image.width) + std::size_t(x);
        put32(row + std::size_t(x) * 4, image.hasAlpha ? image.color[p] : image.color[p] & 0xFFFFFF);
        // The leftmost pixel is the highest bit: x = 10 sets 0x20 in byte 1 of the mask row.
        if (image.mask[p]) out[maskRow + std::size_t(x) / 8] |= std::uint8_t(0x80 >> (x % 8));
      }
    }
  }
  return out;
}

}  // namespace platform::pictures
