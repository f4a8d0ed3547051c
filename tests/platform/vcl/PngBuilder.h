// PNG files written chunk by chunk for the picture tests, so that every colour type, depth and
// transparency chunk can be made on purpose (and broken on purpose).
#pragma once

#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

namespace gfxtest {

class PngBuilder {
 public:
  // Rows are the raw samples of each row without the filter byte, at the header's depth.
  PngBuilder(int width, int height, int bitDepth, int colorType)
      : width_(width), height_(height), bitDepth_(bitDepth), colorType_(colorType) {}

  PngBuilder& Palette(const std::vector<std::uint32_t>& rgb) {
    std::string body;
    for (std::uint32_t c : rgb) body += {char(c >> 16), char(c >> 8), char(c)};
    extra_.push_back({"PLTE", body});
    return *this;
  }
  PngBuilder& Transparency(const std::vector<std::uint8_t>& bytes) {
    extra_.push_back({"tRNS", std::string(bytes.begin(), bytes.end())});
    return *this;
  }
  PngBuilder& Row(const std::vector<std::uint8_t>& samples) {
    raw_ += '\0';
    raw_.append(samples.begin(), samples.end());
    return *this;
  }

  std::string Build() const {
    std::string out("\x89PNG\r\n\x1a\n", 8);
    std::string header;
    Put32(header, std::uint32_t(width_));
    Put32(header, std::uint32_t(height_));
    header += {char(bitDepth_), char(colorType_), 0, 0, 0};
    Chunk(out, "IHDR", header);
    for (const auto& [type, body] : extra_) Chunk(out, type, body);
    uLongf size = compressBound(uLong(raw_.size()));
    std::string packed(size, '\0');
    compress(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(raw_.data()),
             uLong(raw_.size()));
    packed.resize(size);
    Chunk(out, "IDAT", packed);
    Chunk(out, "IEND", "");
    return out;
  }

 private:
  static void Put32(std::string& out, std::uint32_t v) {
    out += {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
  }
  static void Chunk(std::string& out, const std::string& type, const std::string& body) {
    Put32(out, std::uint32_t(body.size()));
    const std::string typed = type + body;
    out += typed;
    Put32(out, std::uint32_t(crc32(0, reinterpret_cast<const Bytef*>(typed.data()), uInt(typed.size()))));
  }

  int width_, height_, bitDepth_, colorType_;
  std::vector<std::pair<std::string, std::string>> extra_;
  std::string raw_;
};

}  // namespace gfxtest
