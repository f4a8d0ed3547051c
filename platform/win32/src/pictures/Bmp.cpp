// BMP files and device-independent bitmaps: headers of every Windows version, 1 to 32 bits per
// pixel, bit fields and run-length compression; and the BMP writer.
#include <algorithm>
#include <bit>
#include <cstdio>
#include <unordered_map>

#include "PictureInternal.h"

namespace platform::pictures {
namespace detail {

// Builds "name: reason" text, logs it and returns it, so a caller that passes the result on must
// not log the same failure again. Only the formatted part is bound by the buffer and is cut after
// 511 characters; the name is added outside it. The format is a printf format, so text from
// elsewhere goes in through "%s", as the decoders below do.
std::string Failure(std::string_view name, const char* format, ...) {
  char buffer[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  std::string message(name);
  message += ": ";
  message += buffer;
  kLog(message);
  return message;
}

// Returns an empty string for an acceptable size and otherwise the reason, worded to follow a
// name. The side check comes before the product, so by then both factors are positive and at most
// kMaxSide. The 64-bit parameters let callers pass header values before narrowing them to int.
std::string SizeProblem(std::int64_t width, std::int64_t height) {
  char buffer[160];
  if (width <= 0 || height <= 0) {
    std::snprintf(buffer, sizeof buffer, "its size %lld x %lld is not positive", (long long)width, (long long)height);
    return buffer;
  }
  if (width > kMaxSide || height > kMaxSide) {
    std::snprintf(buffer, sizeof buffer, "its size %lld x %lld is larger than the %d x %d pixels accepted",
                  (long long)width, (long long)height, kMaxSide, kMaxSide);
    return buffer;
  }
  if (std::uint64_t(width) * std::uint64_t(height) > kMaxPixels) {
    std::snprintf(buffer, sizeof buffer, "its size %lld x %lld holds more than the %llu pixels accepted",
                  (long long)width, (long long)height, (unsigned long long)kMaxPixels);
    return buffer;
  }
  return {};
}

namespace {

// Values of the header's compression field. A 12-byte header has no such field and keeps kRgb, so
// it can never reach the bit-field or run-length branches.
constexpr std::uint32_t kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3, kAlphaBitFields = 6;

// The information header reduced to what decoding needs. Height is stored without its sign, which
// moves to topDown, and both sides are 64 bits wide so that no 32-bit value overflows when
// negated.
struct Header {
  std::uint32_t size = 0;
  std::int64_t width = 0;
  std::int64_t height = 0;
  bool topDown = false;
  std::uint16_t planes = 0;
  std::uint16_t bitCount = 0;
  std::uint32_t compression = kRgb;
  std::uint32_t colorsUsed = 0;
  std::uint32_t masks[4] = {0, 0, 0, 0};  // red, green, blue, alpha
  int masksInHeader = 0;                   // how many of them the header itself holds
  bool core = false;
};

// Fills the header and leaves the reader exactly at its end, where extra masks or the colour table
// begin. On failure it returns false with the reason in why. Size and depth values are not judged
// here: DepthFits and SizeProblem do that afterwards.
bool ReadHeader(Reader& r, Header& h, std::string& why) {
  const std::size_t start = r.position();
  h.size = r.U32();
  if (!r.ok()) {
    why = "its information header is cut short";
    return false;
  }
  char buffer[128];
  // The 12-byte header has unsigned 16-bit sides, so it cannot be stored top-down, and its colour
  // table uses 3-byte entries, which is why core is remembered.
  if (h.size == 12) {
    h.core = true;
    h.width = r.U16();
    h.height = r.U16();
    h.planes = r.U16();
    h.bitCount = r.U16();
  } else if (h.size == 40 || h.size == 52 || h.size == 56 || h.size == 108 || h.size == 124) {
    h.width = r.I32();
    const std::int32_t height = r.I32();
    h.topDown = height < 0;
    // Widening comes before the negation: -2147483648 has no positive counterpart in 32 bits, but
    // becomes 2147483648 here and is then left to SizeProblem to refuse.
    h.height = h.topDown ? -std::int64_t(height) : height;
    h.planes = r.U16();
    h.bitCount = r.U16();
    h.compression = r.U32();
    r.Skip(12);  // image size, resolution
    h.colorsUsed = r.U32();
    r.Skip(4);
    // A 52-byte header carries red, green and blue masks; from 56 bytes on an alpha mask follows.
    // A 40-byte header has none, and DecodeDibBody reads them from behind it when the compression
    // calls for them.
    if (h.size >= 52) {
      for (int i = 0; i < (h.size >= 56 ? 4 : 3); ++i) h.masks[i] = r.U32();
      h.masksInHeader = h.size >= 56 ? 4 : 3;
    }
  } else {
    std::snprintf(buffer, sizeof buffer, "its information header has an unknown size of %u bytes", h.size);
    why = buffer;
    return false;
  }
  // Moves to the declared end of the header, which passes over the trailing fields of the 108 and
  // 124 byte forms that were not read. The check after it also catches reads above that ran out of
  // data.
  r.Seek(start + h.size);
  if (!r.ok()) {
    why = "its information header is cut short";
    return false;
  }
  if (h.planes != 1) {
    std::snprintf(buffer, sizeof buffer, "it has %u colour planes instead of 1", h.planes);
    why = buffer;
    return false;
  }
  return true;
}

// Accepts only the pairs of compression and depth that DecodeDibBody can decode. Its row switch
// has no default branch, so a depth newly allowed here needs a case there too. When false is
// returned, why holds the reason.
bool DepthFits(const Header& h, std::string& why) {
  const unsigned b = h.bitCount;
  bool fits = false;
  switch (h.compression) {
    case kRgb: fits = b == 1 || b == 4 || b == 8 || b == 16 || b == 24 || b == 32; break;
    case kRle8: fits = b == 8; break;
    case kRle4: fits = b == 4; break;
    case kBitFields:
    case kAlphaBitFields: fits = b == 16 || b == 32; break;
    default: {
      char buffer[96];
      std::snprintf(buffer, sizeof buffer, "its compression %u is not supported", h.compression);
      why = buffer;
      return false;
    }
  }
  if (!fits) {
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "%u bits per pixel do not go with compression %u", b, h.compression);
    why = buffer;
  }
  return fits;
}

// One channel of a bit-field pixel scaled to 8 bits.
struct Field {
  std::uint32_t mask = 0;
  int shift = 0;
  int bits = 0;
  // An empty mask leaves shift and bits at 0, and Get then returns 0. For 0x03E0 the shift is 5
  // and the width 5 bits.
  explicit Field(std::uint32_t m) : mask(m) {
    if (m) {
      shift = std::countr_zero(m);
      bits = std::popcount(m);
    }
  }
  std::uint32_t Get(std::uint32_t pixel) const {
    if (!mask) return 0;
    const std::uint32_t v = (pixel & mask) >> shift;
    // Channels wider than 8 bits keep their top 8: a 10-bit value of 1023 gives 1023 >> 2 = 255.
    if (bits >= 8) return (v >> (bits - 8)) & 0xFF;
    // Narrow channels widen by repeating their bits, as Windows does (5 bits: v << 3 | v >> 2).
    std::uint32_t wide = 0;
    int filled = 0;
    // Repeats the value until at least 8 bits are filled, then drops the surplus low bits. With 5
    // bits, v = 16 becomes 16 << 5 | 16 = 528 after two rounds, filled is 10, and 528 >> 2 = 132.
    // Full scale thus maps to 255 and zero to 0. The early return for an empty mask matters here,
    // since a width of 0 would never end the loop.
    while (filled < 8) {
      wide = (wide << bits) | v;
      filled += bits;
    }
    return wide >> (filled - 8);
  }
};

// Files may hold fewer palette entries than the depth can address, so an index past the end yields
// black instead of reading outside the vector.
std::uint32_t PaletteColor(const std::vector<std::uint32_t>& palette, unsigned index) {
  return index < palette.size() ? palette[index] : 0;
}

// Run-length decoding into palette indexes; rows count from the bottom. False on truncated data.
bool DecodeRle(Bytes data, std::size_t start, bool four, int width, int height, std::vector<std::uint8_t>& indexes,
               std::size_t& end, std::string& why) {
  Reader r(data, start);
  long long x = 0, y = 0;
  // Pixels outside the picture are dropped, but x still advances, so a run that overshoots its row
  // does not wrap into the next one. The row ends only by an escape code.
  auto put = [&](unsigned index) {
    if (x >= 0 && x < width && y < height) indexes[std::size_t(y) * std::size_t(width) + std::size_t(x)] = std::uint8_t(index);
    ++x;
  };
  while (true) {
    const unsigned count = r.U8();
    const unsigned value = r.U8();
    if (!r.ok()) {
      why = "its run-length data ends without an end-of-bitmap mark";
      return false;
    }
    if (count > 0) {
      // In the 4-bit form one byte holds two alternating indexes, high half first: count 3 with
      // value 0x12 gives 1, 2, 1.
      for (unsigned i = 0; i < count; ++i) put(four ? ((i & 1) ? value & 0x0F : value >> 4) : value);
      continue;
    }
    // A zero count makes the second byte an escape: 0 ends the row, 1 ends the bitmap, 2 moves
    // right and up by the next two bytes, and 3 or more announces literal pixels. Pixels passed
    // over by a move keep the index the caller filled in, which is 0.
    if (value == 0) {
      x = 0;
      ++y;
    } else if (value == 1) {
      break;
    } else if (value == 2) {
      x += r.U8();
      y += r.U8();
    } else {
      // Absolute mode: `value` literal pixels, padded to a 16-bit boundary.
      const std::size_t bytes = four ? (value + 1) / 2 : value;
      unsigned byte = 0;
      for (unsigned i = 0; i < value; ++i) {
        if (!four) {
          put(r.U8());
        } else {
          if (!(i & 1)) byte = r.U8();
          put((i & 1) ? byte & 0x0F : byte >> 4);
        }
      }
      if (bytes & 1) r.Skip(1);
    }
    if (!r.ok()) {
      why = "its run-length data is cut short";
      return false;
    }
    // Once the rows are used up nothing more can be stored, so decoding succeeds here even if no
    // end-of-bitmap mark has been read.
    if (y >= height) break;
  }
  end = r.position();
  return true;
}

}  // namespace

// Decodes a bitmap that starts at its information header. A pixelOffset counts from that header,
// and 0 means the pixels directly follow the colour table. Rows come out top first as 0xAARRGGBB
// whatever the stored order. On success pixelEnd tells where the consumed pixel data stops; on
// failure why is set and out may be partly filled, so it must not be used.
bool DecodeDibBody(Bytes dib, std::size_t pixelOffset, bool icon, DibDecode& out, std::string& why) {
  Reader r(dib);
  Header h;
  if (!ReadHeader(r, h, why)) return false;
  if (!DepthFits(h, why)) return false;
  const std::int64_t width = h.width;
  // An icon's header counts the colour rows and the mask rows together: 64 stands for a 32-row
  // image. A height of 1 halves to 0 and is refused by SizeProblem.
  const std::int64_t height = icon ? h.height / 2 : h.height;
  if (std::string problem = SizeProblem(width, height); !problem.empty()) {
    why = problem;
    return false;
  }
  const bool rle = h.compression == kRle8 || h.compression == kRle4;
  if (rle && icon) {
    why = "icon images cannot hold run-length pixels";
    return false;
  }
  // DecodeRle counts rows from the bottom and the copy loop below flips them unconditionally, so
  // top-down data must not get that far.
  if (rle && h.topDown) {
    why = "its run-length pixels are stored top-down, which the format does not allow";
    return false;
  }
  char buffer[160];

  // Bit-field masks after a plain information header.
  std::uint32_t masks[4] = {h.masks[0], h.masks[1], h.masks[2], h.masks[3]};
  if (h.compression == kBitFields || h.compression == kAlphaBitFields) {
    const int wanted = h.compression == kAlphaBitFields ? 4 : 3;
    // Reads only the masks the header did not hold. Behind a 40-byte header with kBitFields that
    // is three masks, or 12 bytes, so the colour table then starts at 52.
    for (int i = h.masksInHeader; i < wanted; ++i) masks[i] = r.U32();
    if (h.compression == kBitFields && h.masksInHeader < 4) masks[3] = 0;
    if (!r.ok()) {
      why = "its bit-field masks are cut short";
      return false;
    }
  } else if (h.bitCount == 16) {
    // Without bit fields, 16-bit pixels have 5 bits per channel and an ignored top bit. Masks that
    // a longer header may hold are overridden here.
    masks[0] = 0x7C00, masks[1] = 0x03E0, masks[2] = 0x001F, masks[3] = 0;
  } else if (h.bitCount == 32) {
    // The top byte is read as alpha for now; if it turns out to be zero in the whole picture, the
    // pixels are made opaque after the row loop.
    masks[0] = 0xFF0000, masks[1] = 0xFF00, masks[2] = 0xFF, masks[3] = 0xFF000000;
  }

  // Colour table.
  const std::size_t entrySize = h.core ? 3 : 4;
  // Up to 8 bits per pixel, a count of 0 means a full table, such as 256 entries at 8 bits. Deeper
  // pictures may also carry a table; it is not used for colours, but its length is needed to find
  // pixels that directly follow it.
  std::uint64_t entries = h.bitCount <= 8 ? (h.colorsUsed ? h.colorsUsed : (1u << h.bitCount)) : h.colorsUsed;
  const std::size_t paletteStart = r.position();
  if (pixelOffset != 0) {
    if (pixelOffset < paletteStart) {
      std::snprintf(buffer, sizeof buffer, "its pixels start at %zu, inside its headers", pixelOffset);
      why = buffer;
      return false;
    }
    // The table cannot reach into the pixels. With the table at 40, pixels at 104 and 4-byte
    // entries, at most (104 - 40) / 4 = 16 entries remain, even if the header asks for 256.
    entries = std::min<std::uint64_t>(entries, (pixelOffset - paletteStart) / entrySize);
  }
  if (entries * entrySize > r.remaining()) {
    std::snprintf(buffer, sizeof buffer, "its colour table of %llu entries is cut short", (unsigned long long)entries);
    why = buffer;
    return false;
  }
  std::vector<std::uint32_t> palette;
  if (h.bitCount <= 8) {
    // An index has at most 8 bits, so entries past 256 are not kept. They still count in entries,
    // which places the pixels when no offset was given.
    const std::size_t kept = std::size_t(std::min<std::uint64_t>(entries, 256));
    palette.resize(kept);
    for (std::size_t i = 0; i < kept; ++i) {
      const std::size_t at = paletteStart + i * entrySize;
      // Entries are stored blue, green, red and become 0x00RRGGBB; the fourth byte of the longer
      // form is ignored. The check of entries against the remaining bytes keeps these reads inside
      // the data.
      palette[i] = std::uint32_t(dib[at]) | (std::uint32_t(dib[at + 1]) << 8) | (std::uint32_t(dib[at + 2]) << 16);
    }
  }
  const std::size_t pixelStart = pixelOffset ? pixelOffset : paletteStart + std::size_t(entries) * entrySize;
  // Must precede the subtractions of pixelStart from dib.size() below, which are unsigned and
  // would wrap to a huge count.
  if (pixelStart > dib.size()) {
    why = "its pixels would start beyond the end of the data";
    return false;
  }

  const int w = int(width), ht = int(height);
  Picture& picture = out.picture;
  picture.width = w;
  picture.height = ht;
  picture.sourceBitsPerPixel = h.bitCount;
  picture.palette = palette;

  if (rle) {
    // Runs can cover many pixels per byte; a tiny file may not claim a huge picture.
    const std::uint64_t available = dib.size() - pixelStart;
    // Checked before anything is allocated. Up to 1048576 pixels pass regardless of the data;
    // beyond that each byte accounts for 1024 pixels, so 2048 bytes allow 2097152.
    if (std::uint64_t(w) * std::uint64_t(ht) > std::max<std::uint64_t>(1u << 20, available * 1024)) {
      std::snprintf(buffer, sizeof buffer, "its %d x %d pixels cannot come from %llu bytes of run-length data", w, ht,
                    (unsigned long long)available);
      why = buffer;
      return false;
    }
    std::vector<std::uint8_t> indexes(std::size_t(w) * std::size_t(ht), 0);
    if (!DecodeRle(dib, pixelStart, h.compression == kRle4, w, ht, indexes, out.pixelEnd, why)) return false;
    picture.pixels.resize(indexes.size());
    for (int y = 0; y < ht; ++y) {
      const std::uint8_t* source = &indexes[std::size_t(ht - 1 - y) * std::size_t(w)];
      std::uint32_t* target = &picture.pixels[std::size_t(y) * std::size_t(w)];
      for (int x = 0; x < w; ++x) target[x] = 0xFF000000u | PaletteColor(palette, source[x]);
    }
    return true;
  }

  const std::uint64_t rowBits = std::uint64_t(w) * h.bitCount;
  // Stored rows are padded to 4 bytes. For 3 pixels of 24 bits, rowBits is 72 and the stride 12,
  // although only 9 bytes carry pixels.
  const std::uint64_t stride = (rowBits + 31) / 32 * 4;
  // The last row may lack its padding. Two rows of the example above need 12 + 9 = 21 bytes, not
  // 24. The size check has ensured ht is at least 1, so ht - 1 cannot wrap.
  const std::uint64_t needed = stride * std::uint64_t(ht - 1) + (rowBits + 7) / 8;
  const std::uint64_t available = dib.size() - pixelStart;
  if (needed > available) {
    std::snprintf(buffer, sizeof buffer, "its pixels need %llu bytes but only %llu are there",
                  (unsigned long long)needed, (unsigned long long)available);
    why = buffer;
    return false;
  }
  picture.pixels.resize(std::size_t(w) * std::size_t(ht));
  const Field red(masks[0]), green(masks[1]), blue(masks[2]), alpha(masks[3]);
  bool anyAlpha = false;
  for (int y = 0; y < ht; ++y) {
    const int stored = h.topDown ? y : ht - 1 - y;
    const std::uint8_t* row = dib.data() + pixelStart + std::size_t(stride) * std::size_t(stored);
    std::uint32_t* target = &picture.pixels[std::size_t(y) * std::size_t(w)];
    switch (h.bitCount) {
      case 1:
      case 4:
      case 8: {
        const int bits = h.bitCount;
        const unsigned mask = (1u << bits) - 1;
        for (int x = 0; x < w; ++x) {
          const std::size_t bit = std::size_t(x) * std::size_t(bits);
          // The leftmost pixel sits in the highest bits. At 4 bits, x = 0 shifts by 4 and x = 1 by
          // 0; at 1 bit, x = 0 shifts by 7.
          const unsigned index = (row[bit / 8] >> (8 - bits - bit % 8)) & mask;
          target[x] = 0xFF000000u | PaletteColor(palette, index);
        }
        break;
      }
      case 24:
        for (int x = 0; x < w; ++x) {
          const std::uint8_t* p = row + std::size_t(x) * 3;
          target[x] = 0xFF000000u | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[1]) << 8) | p[0];
        }
        break;
      case 16:
      case 32: {
        const int bytes = h.bitCount / 8;
        for (int x = 0; x < w; ++x) {
          const std::uint8_t* p = row + std::size_t(x) * std::size_t(bytes);
          const std::uint32_t v = bytes == 2 ? std::uint32_t(p[0] | (p[1] << 8))
                                             : std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) |
                                                   (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24);
          const std::uint32_t a = alpha.Get(v);
          anyAlpha = anyAlpha || a != 0;
          target[x] = (a << 24) | (red.Get(v) << 16) | (green.Get(v) << 8) | blue.Get(v);
        }
        break;
      }
    }
  }
  // Alpha bytes that are all zero are unused padding, not a picture that is fully transparent.
  picture.hasAlpha = anyAlpha;
  // Also covers 16-bit pictures and masks without alpha, where Field returned 0 for each pixel.
  // Depths up to 24 bits other than 16 were already written opaque.
  if ((h.bitCount == 16 || h.bitCount == 32) && !anyAlpha)
    for (auto& p : picture.pixels) p |= 0xFF000000u;
  out.pixelEnd = pixelStart + std::size_t(needed);

  if (icon) {
    const std::uint64_t maskStride = (std::uint64_t(w) + 31) / 32 * 4;
    // Uses the full stride for the last colour row too, unlike needed: the mask begins after that
    // row's padding.
    const std::size_t maskStart = pixelStart + std::size_t(stride * std::uint64_t(ht));
    const std::uint64_t maskBytes = maskStride * std::uint64_t(ht);
    out.mask.assign(std::size_t(w) * std::size_t(ht), 0);
    // The start is compared first so that the subtraction cannot wrap. A mask that does not fit
    // leads to the branches below instead of being read in part.
    if (maskStart <= dib.size() && maskBytes <= dib.size() - maskStart) {
      for (int y = 0; y < ht; ++y) {
        const std::uint8_t* row = dib.data() + maskStart + std::size_t(maskStride) * std::size_t(ht - 1 - y);
        // The mask has one bit per pixel, leftmost in the highest bit, and is unpacked to one byte
        // per pixel: 1 leaves the background visible, 0 shows the image.
        for (int x = 0; x < w; ++x) out.mask[std::size_t(y) * std::size_t(w) + std::size_t(x)] = (row[x / 8] >> (7 - x % 8)) & 1;
      }
      out.pixelEnd = maskStart + std::size_t(maskBytes);
    } else if (h.bitCount == 32 && anyAlpha) {
      // Some writers leave the mask out of 32-bit images; the alpha says the same.
      for (std::size_t i = 0; i < out.mask.size(); ++i) out.mask[i] = (picture.pixels[i] >> 24) == 0;
    } else {
      why = "its AND mask is missing or cut short";
      return false;
    }
  }
  return true;
}

}  // namespace detail

using namespace detail;

// A size that SizeProblem refuses gives back a default Picture rather than an error, so callers
// with unchecked sizes have to test the result. The value is stored as given, and hasAlpha is not
// derived from it.
Picture Picture::Filled(int width, int height, std::uint32_t value) {
  Picture picture;
  if (!SizeProblem(width, height).empty()) return picture;
  picture.width = width;
  picture.height = height;
  picture.pixels.assign(std::size_t(width) * std::size_t(height), value);
  picture.sourceBitsPerPixel = 32;
  return picture;
}

namespace {

constexpr std::size_t kFileHeaderSize = 14;

bool HasBmpSignature(Bytes data) { return data.size() >= 2 && data[0] == 'B' && data[1] == 'M'; }

// Reads the pixel offset at byte 10 and hands the rest to DecodeDibBody. The offset counts from
// the start of the file, while the body counts from its information header, hence the subtraction:
// 54 becomes 40. A successful read up to byte 14 also proves that the subspan below starts within
// the data.
PictureResult DecodeFileImage(Bytes data, std::string_view name) {
  Reader r(data, 10);
  const std::uint32_t offBits = r.U32();
  if (!r.ok()) return FailPicture(Failure(name, "it is too short for a BMP file header"));
  if (offBits != 0 && offBits < kFileHeaderSize)
    return FailPicture(Failure(name, "its pixel offset %u points into the file header", offBits));
  DibDecode decoded;
  std::string why;
  if (!DecodeDibBody(data.subspan(kFileHeaderSize), offBits ? offBits - kFileHeaderSize : 0, false, decoded, why))
    return FailPicture(Failure(name, "%s", why.c_str()));
  return PictureResult{std::move(decoded.picture), {}};
}

}  // namespace

// Decodes one image from the start of the data. The size field in the file header is not consulted
// here, so bytes after the picture do no harm.
PictureResult DecodeBmp(Bytes data, std::string_view name) {
  if (!HasBmpSignature(data)) return FailPicture(Failure(name, "it is not a BMP file (no \"BM\" signature)"));
  return DecodeFileImage(data, name);
}

// Decodes one of several images stored back to back. On success position moves past it by the size
// its file header declares, ready for the next call; on failure position stays where it was.
PictureResult DecodeBmpAt(Bytes data, std::size_t& position, std::string_view name) {
  if (position > data.size()) return FailPicture(Failure(name, "no BMP image at offset %zu", position));
  const Bytes rest = data.subspan(position);
  if (!HasBmpSignature(rest))
    return FailPicture(Failure(name, "no BMP image at offset %zu (no \"BM\" signature)", position));
  Reader r(rest, 2);
  const std::uint32_t fileSize = r.U32();
  if (!r.ok()) return FailPicture(Failure(name, "the BMP image at offset %zu is cut short", position));
  // 14 bytes of file header plus the 12 of the shortest information header make 26 the least size.
  // This also keeps position moving forward on each success.
  if (fileSize < kFileHeaderSize + 12)
    return FailPicture(Failure(name, "the BMP image at offset %zu gives its size as %u bytes, too small for its headers",
                               position, fileSize));
  if (fileSize > rest.size())
    return FailPicture(Failure(name, "the BMP image at offset %zu gives its size as %u bytes but only %zu remain",
                               position, fileSize, rest.size()));
  // The view is limited to the declared size, so a damaged image cannot take pixels from the one
  // behind it. The comparison above has to come first, because first() requires that many bytes to
  // exist.
  PictureResult result = DecodeFileImage(rest.first(fileSize), name);
  if (result) position += fileSize;
  return result;
}

// For a bitmap without a file header: nothing states a pixel offset, so 0 is passed and the pixels
// are taken to follow the masks and colour table.
PictureResult DecodeDib(Bytes data, std::string_view name) {
  DibDecode decoded;
  std::string why;
  if (!DecodeDibBody(data, 0, false, decoded, why)) return FailPicture(Failure(name, "%s", why.c_str()));
  return PictureResult{std::move(decoded.picture), {}};
}

// Writes an uncompressed, bottom-up file with a 40-byte information header. It returns no value on
// failure, after logging the reason and storing it in error unless that is null. Colours are never
// reduced: a picture with too many for a palette depth is refused.
std::optional<std::vector<std::uint8_t>> EncodeBmp(const Picture& picture, int bitsPerPixel, std::string* error) {
  auto fail = [&](const char* why) -> std::optional<std::vector<std::uint8_t>> {
    kLog(std::string("BMP writer: ") + why);
    if (error) *error = why;
    return std::nullopt;
  };
  // The size test runs first, so negative sides never reach the casts in the product. The match
  // with the pixel count is what lets the loops below index without further checks.
  if (!SizeProblem(picture.width, picture.height).empty() ||
      picture.pixels.size() != std::size_t(picture.width) * std::size_t(picture.height))
    return fail("the picture has no valid size");
  if (bitsPerPixel != 1 && bitsPerPixel != 4 && bitsPerPixel != 8 && bitsPerPixel != 24 && bitsPerPixel != 32)
    return fail("only 1, 4, 8, 24 and 32 bits per pixel can be written");

  std::vector<std::uint32_t> palette;
  std::unordered_map<std::uint32_t, std::uint8_t> indexOf;
  if (bitsPerPixel <= 8) {
    const std::size_t limit = std::size_t(1) << bitsPerPixel;
    for (std::uint32_t p : picture.pixels) {
      // Alpha is dropped before colours are compared, so pixels that differ only in alpha share
      // one entry. Entries are numbered by first appearance.
      const std::uint32_t color = p & 0xFFFFFF;
      if (indexOf.count(color)) continue;
      // Reached only for a new colour, so a picture with exactly 256 colours still fits 8 bits,
      // and the largest index, 255, fits the map's byte.
      if (palette.size() == limit) return fail("the picture has more colours than the depth can hold");
      indexOf.emplace(color, std::uint8_t(palette.size()));
      palette.push_back(color);
    }
  }
  const std::uint64_t stride = (std::uint64_t(picture.width) * std::uint64_t(bitsPerPixel) + 31) / 32 * 4;
  const std::uint64_t pixelBytes = stride * std::uint64_t(picture.height);
  const std::uint64_t offset = kFileHeaderSize + 40 + palette.size() * 4;
  // The file size and pixel offset are 32-bit fields. The sum is computed in 64 bits so that the
  // limit is tested before anything is narrowed.
  if (offset + pixelBytes > 0xFFFFFFFFull) return fail("the picture is too large for a BMP file");

  // Zero filling matters beyond the headers: row padding and reserved fields are never written,
  // and the palette depths build their bytes with |=.
  std::vector<std::uint8_t> out(std::size_t(offset + pixelBytes), 0);
  auto put16 = [&](std::size_t at, std::uint32_t v) {
    out[at] = std::uint8_t(v);
    out[at + 1] = std::uint8_t(v >> 8);
  };
  auto put32 = [&](std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + std::size_t(i)] = std::uint8_t(v >> (8 * i));
  };
  out[0] = 'B';
  out[1] = 'M';
  put32(2, std::uint32_t(out.size()));
  put32(10, std::uint32_t(offset));
  put32(14, 40);
  put32(18, std::uint32_t(picture.width));
  put32(22, std::uint32_t(picture.height));
  put16(26, 1);
  put16(28, std::uint32_t(bitsPerPixel));
  put32(30, 0);
  put32(34, std::uint32_t(pixelBytes));
  put32(38, 3780);  // 96 dots per inch
  put32(42, 3780);
  // The table holds only the colours in use, so its real length has to be stated; 0 would mean a
  // full table to a reader. At 24 and 32 bits it is empty and 0 is right.
  put32(46, std::uint32_t(palette.size()));
  for (std::size_t i = 0; i < palette.size(); ++i) put32(kFileHeaderSize + 40 + i * 4, palette[i]);

  for (int y = 0; y < picture.height; ++y) {
    // The height was written as positive, which means bottom-up, so the picture's first row goes
    // to the end of the file.
    std::uint8_t* row = out.data() + offset + stride * std::uint64_t(picture.height - 1 - y);
    const std::uint32_t* source = &picture.pixels[std::size_t(y) * std::size_t(picture.width)];
    for (int x = 0; x < picture.width; ++x) {
      const std::uint32_t p = source[x];
      switch (bitsPerPixel) {
        case 1:
        case 4:
        case 8: {
          const std::size_t bit = std::size_t(x) * std::size_t(bitsPerPixel);
          row[bit / 8] |= std::uint8_t(indexOf[p & 0xFFFFFF] << (8 - bitsPerPixel - bit % 8));
          break;
        }
        case 24:
          row[x * 3] = std::uint8_t(p);
          row[x * 3 + 1] = std::uint8_t(p >> 8);
          row[x * 3 + 2] = std::uint8_t(p >> 16);
          break;
        case 32:
          // Without alpha the top byte is written as zero throughout, which DecodeDibBody
          // recognises as unused and turns back into opaque pixels.
          put32(std::size_t(row - out.data()) + std::size_t(x) * 4, picture.hasAlpha ? p : (p & 0xFFFFFF));
          break;
      }
    }
  }
  return out;
}

}  // namespace platform::pictures
