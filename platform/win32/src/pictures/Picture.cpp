// Picture files by signature: one table of decoders, and whole-file reading with a size limit.
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>

#include "PictureInternal.h"

namespace platform::pictures {

using namespace detail;

namespace {

constexpr std::uint64_t kMaxFileBytes = std::uint64_t(256) << 20;

struct Decoder {
  const char* kind;
  bool (*matches)(Bytes data);
  PictureResult (*decode)(Bytes data, std::string_view name);
};

const Decoder kDecoders[] = {
    {"BMP", [](Bytes d) { return d.size() >= 2 && d[0] == 'B' && d[1] == 'M'; }, DecodeBmp},
    {"JPEG", [](Bytes d) { return d.size() >= 3 && d[0] == 0xFF && d[1] == 0xD8 && d[2] == 0xFF; }, DecodeJpeg},
    {"PNG", HasPngSignature, DecodePng},
};

}  // namespace

PictureResult DecodePicture(Bytes data, std::string_view name) {
  for (const Decoder& decoder : kDecoders)
    if (decoder.matches(data)) return decoder.decode(data, name);
  return FailPicture(Failure(name, "it is not a BMP, JPEG or PNG picture"));
}

bool ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& error) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
  if (!file) {
    error = Failure(path, "cannot be opened (%s)", std::strerror(errno));
    return false;
  }
  bytes.clear();
  // Room for the whole file at once: growing by chunks would copy a large picture several times
  // over, each time into fresh pages.
  struct stat status {};
  if (fstat(fileno(file.get()), &status) == 0 && status.st_size > 0)
    bytes.reserve(std::size_t(std::min<std::uint64_t>(std::uint64_t(status.st_size), kMaxFileBytes)));
  std::uint8_t buffer[65536];
  while (true) {
    const std::size_t got = std::fread(buffer, 1, sizeof buffer, file.get());
    if (got == 0) break;
    if (bytes.size() + got > kMaxFileBytes) {
      error = Failure(path, "is larger than the %llu bytes accepted", (unsigned long long)kMaxFileBytes);
      return false;
    }
    bytes.insert(bytes.end(), buffer, buffer + got);
  }
  if (std::ferror(file.get())) {
    error = Failure(path, "cannot be read");
    return false;
  }
  return true;
}

PictureResult LoadPictureFile(const std::string& path) {
  std::vector<std::uint8_t> bytes;
  std::string error;
  if (!ReadWholeFile(path, bytes, error)) return FailPicture(error);
  return DecodePicture(bytes, path);
}

IconFileResult LoadIconFile(const std::string& path) {
  std::vector<std::uint8_t> bytes;
  std::string error;
  if (!ReadWholeFile(path, bytes, error)) return IconFileResult{std::nullopt, error};
  return DecodeIconFile(bytes, path);
}

}  // namespace platform::pictures
