// Picture fixtures: coordinate-coded pictures, hand-built BMP files, and ffmpeg as an independent
// encoder and decoder of BMP, JPEG and PNG files.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "testsupport/Process.h"
#include "testsupport/TempDir.h"
#include "win32/Pictures.h"

namespace picturetest {

using Bytes = std::vector<std::uint8_t>;
using platform::pictures::Picture;

// Each pixel's colour encodes its position; alpha varies when asked.
inline Picture CoordinatePicture(int width, int height, bool alpha = false) {
  Picture picture = Picture::Filled(width, height, 0);
  // Adjacent pixels differ in red and green, so a swapped row, column or channel shows up in a
  // comparison. Red repeats only after 256 columns, since 37 is odd. Pixel (1, 1) is 0xFF253512:
  // red 37, green 53, blue 7 + 11 = 18. With alpha asked for, the alpha byte runs from 40 to 220
  // in steps of 20, so it is neither 0 nor 255.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      picture.at(x, y) = (std::uint32_t(alpha ? 40 + 20 * ((x + y) % 10) : 255) << 24) |
                         (std::uint32_t(x * 37 & 0xFF) << 16) | (std::uint32_t(y * 53 & 0xFF) << 8) |
                         std::uint32_t((x * y * 7 + 11) & 0xFF);
  // The flag is set apart from the alpha bytes, so an opaque picture carries 255 in each pixel and
  // still reports no alpha.
  picture.hasAlpha = alpha;
  return picture;
}

// A picture of at most `colours` distinct colours.
inline Picture PalettePicture(int width, int height, int colours) {
  Picture picture = Picture::Filled(width, height, 0);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // `colours` must be at least 1, because it is the divisor. The index moves one step per
      // column and three per row: with 4 colours, pixel (2, 1) gets (2 + 3) % 4 = 1.
      const std::uint32_t index = std::uint32_t((x + 3 * y) % colours);
      // Index 0 is opaque black and index 2 is 0xFF143658. The mask keeps a large product out of
      // the alpha byte.
      picture.at(x, y) = 0xFF000000u | (index * 0x0A1B2Cu & 0xFFFFFF);
    }
  return picture;
}

// Writes little-endian whatever the host's byte order, and grows the buffer with zeros when the
// field lies past its end. Bits above the low 16 are dropped.
inline void Put16(Bytes& b, std::size_t at, std::uint32_t v) {
  if (b.size() < at + 2) b.resize(at + 2);
  b[at] = std::uint8_t(v);
  b[at + 1] = std::uint8_t(v >> 8);
}
inline void Put32(Bytes& b, std::size_t at, std::uint32_t v) {
  if (b.size() < at + 4) b.resize(at + 4);
  for (int i = 0; i < 4; ++i) b[at + std::size_t(i)] = std::uint8_t(v >> (8 * i));
}

// A BMP file around a hand-made information header, colour table (0x00RRGGBB) and pixel bytes.
struct DibSpec {
  // The value 12 selects the short header with 16-bit sizes in MakeDib; other values get the
  // layout that starts with the 40-byte fields.
  std::uint32_t headerSize = 40;
  std::int32_t width = 1;
  // Positive means rows stored bottom-up and negative means top-down, as in any BMP; MakeDib
  // writes the sign through unchanged.
  std::int32_t height = 1;
  std::uint16_t bitCount = 24;
  std::uint32_t compression = 0;
  // Written as given and not derived from `palette`, so a test can make the two disagree.
  std::uint32_t colorsUsed = 0;
  std::vector<std::uint32_t> masks;  // for 52-, 56-, 108- and 124-byte headers, or after a 40-byte one
  std::vector<std::uint32_t> palette;
  // Appended as they are: the caller supplies the row order and pads each row to a multiple of
  // four bytes.
  Bytes pixels;
};

inline Bytes MakeDib(const DibSpec& spec) {
  Bytes dib;
  Put32(dib, 0, spec.headerSize);
  if (spec.headerSize == 12) {
    Put16(dib, 4, std::uint32_t(spec.width));
    Put16(dib, 6, std::uint32_t(spec.height));
    Put16(dib, 8, 1);
    Put16(dib, 10, spec.bitCount);
  } else {
    Put32(dib, 4, std::uint32_t(spec.width));
    Put32(dib, 8, std::uint32_t(spec.height));
    Put16(dib, 12, 1);
    Put16(dib, 14, spec.bitCount);
    Put32(dib, 16, spec.compression);
    // The fields skipped between offsets 20 and 31 are zero, because Put32 fills the gap when it
    // grows the buffer.
    Put32(dib, 32, spec.colorsUsed);
    // Brings the header to its declared length before the masks go in. With a 40-byte header the
    // masks then extend the buffer, while in a longer header they overwrite zeros already inside
    // it.
    dib.resize(spec.headerSize, 0);
    for (std::size_t i = 0; i < spec.masks.size(); ++i) Put32(dib, 40 + 4 * i, spec.masks[i]);
  }
  // Colour table entries are stored blue, green, red. The 12-byte header uses three bytes per
  // entry, the others a fourth that is zero.
  for (std::uint32_t c : spec.palette) {
    dib.push_back(std::uint8_t(c));
    dib.push_back(std::uint8_t(c >> 8));
    dib.push_back(std::uint8_t(c >> 16));
    if (spec.headerSize != 12) dib.push_back(0);
  }
  dib.insert(dib.end(), spec.pixels.begin(), spec.pixels.end());
  return dib;
}

inline Bytes MakeBmp(const DibSpec& spec) {
  const Bytes dib = MakeDib(spec);
  Bytes file(14, 0);
  file[0] = 'B';
  file[1] = 'M';
  Put32(file, 2, std::uint32_t(14 + dib.size()));
  // The pixel offset is found by subtracting the pixel bytes from the whole, so it covers header,
  // masks and palette without counting them. A 40-byte header, two palette entries and 4 pixel
  // bytes give a file of 66 bytes with pixels at 62.
  Put32(file, 10, std::uint32_t(14 + dib.size() - spec.pixels.size()));
  file.insert(file.end(), dib.begin(), dib.end());
  return file;
}

inline std::string AsString(const Bytes& b) { return std::string(b.begin(), b.end()); }
inline Bytes AsBytes(const std::string& s) { return Bytes(s.begin(), s.end()); }

// Shifting the 0xAARRGGBB value from its low end gives blue, green, red, alpha, which is ffmpeg's
// "bgra" order on any host.
inline std::string RawBgra(const Picture& picture) {
  std::string raw(picture.pixels.size() * 4, '\0');
  for (std::size_t i = 0; i < picture.pixels.size(); ++i)
    for (int c = 0; c < 4; ++c) raw[i * 4 + std::size_t(c)] = char(picture.pixels[i] >> (8 * c));
  return raw;
}

struct Encoding {
  std::string name;  // the file name, whose extension picks the format
  std::vector<std::string> options;
};

// One ffmpeg run encodes a raw BGRA frame of `picture` into every requested file; returns their bytes.
inline std::vector<Bytes> FfmpegEncode(const testsupport::TempDir& dir, const Picture& picture,
                                       const std::vector<Encoding>& encodings) {
  const std::string raw = dir / "source.raw";
  testsupport::WriteFile(raw, RawBgra(picture));
  // Raw video has no header, so the format, pixel layout and size must be stated before "-i",
  // where ffmpeg applies them to the input.
  std::vector<std::string> args{"-f", "rawvideo", "-pix_fmt", "bgra", "-s",
                                std::to_string(picture.width) + "x" + std::to_string(picture.height), "-i", raw};
  for (const Encoding& encoding : encodings) {
    // ffmpeg applies output options to the next file named, so each encoding's options must
    // directly precede its own path.
    args.insert(args.end(), encoding.options.begin(), encoding.options.end());
    args.push_back(dir / encoding.name);
  }
  std::string errors;
  // EXPECT rather than ASSERT, because a fatal assertion returns void and cannot be used in a
  // function with a result. The reads below therefore run even after a failed encode.
  EXPECT_TRUE(testsupport::RunFfmpeg(args, &errors)) << errors;
  std::vector<Bytes> files;
  for (const Encoding& encoding : encodings) files.push_back(AsBytes(testsupport::ReadFile(dir / encoding.name)));
  return files;
}

// One ffmpeg run decodes every file to BGRA pixels.
inline std::vector<std::vector<std::uint32_t>> FfmpegDecode(const testsupport::TempDir& dir,
                                                            const std::vector<std::pair<std::string, Bytes>>& files) {
  std::vector<std::string> args;
  // All inputs are listed before the first output, and input i must stay at position i for the
  // "-map" below. File names must differ, since the decoded output is named after its input.
  for (const auto& [name, bytes] : files) {
    testsupport::WriteFile(dir / name, AsString(bytes));
    args.insert(args.end(), {"-i", dir / name});
  }
  for (std::size_t i = 0; i < files.size(); ++i)
    args.insert(args.end(), {"-map", std::to_string(i), "-f", "rawvideo", "-pix_fmt", "bgra",
                             dir / (files[i].first + ".decoded.raw")});
  std::string errors;
  EXPECT_TRUE(testsupport::RunFfmpeg(args, &errors)) << errors;
  std::vector<std::vector<std::uint32_t>> decoded;
  for (const auto& file : files) {
    const std::string raw = testsupport::ReadFile(dir / (file.first + ".decoded.raw"));
    std::vector<std::uint32_t> pixels(raw.size() / 4);
    // The vector starts at zero, so the bytes can be ORed in. Going through uint8_t stops a signed
    // char such as 0xFF from extending its sign over the higher bytes.
    for (std::size_t i = 0; i < pixels.size(); ++i)
      for (int c = 0; c < 4; ++c) pixels[i] |= std::uint32_t(std::uint8_t(raw[i * 4 + std::size_t(c)])) << (8 * c);
    decoded.push_back(std::move(pixels));
  }
  return decoded;
}

// Each format written by ffmpeg from `source`, and ffmpeg's own reading of each file.
struct FfmpegFiles {
  // Both vectors follow the order of the requested formats: files[i] and decoded[i] belong to
  // format i.
  std::vector<Bytes> files;
  std::vector<std::vector<std::uint32_t>> decoded;
};

inline FfmpegFiles FfmpegRoundTrip(const testsupport::TempDir& dir, const Picture& source,
                                   const std::vector<std::string>& formats, const std::string& extension,
                                   const std::vector<std::string>& options = {}) {
  std::vector<Encoding> encodings;
  for (const auto& format : formats) {
    // The pixel format doubles as the file's base name, so the formats must be distinct or outputs
    // would overwrite each other.
    Encoding encoding{format + extension, options};
    encoding.options.insert(encoding.options.end(), {"-pix_fmt", format});
    encodings.push_back(encoding);
  }
  FfmpegFiles result;
  result.files = FfmpegEncode(dir, source, encodings);
  std::vector<std::pair<std::string, Bytes>> again;
  // The ".again" part keeps the copies for decoding apart from the encoded files: "bgr24" with
  // ".bmp" gives bgr24.bmp, then bgr24.again.bmp.
  for (std::size_t i = 0; i < formats.size(); ++i) again.emplace_back(formats[i] + ".again" + extension, result.files[i]);
  result.decoded = FfmpegDecode(dir, again);
  return result;
}

}  // namespace picturetest
