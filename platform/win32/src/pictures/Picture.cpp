// Picture files by signature: one table of decoders, and whole-file reading with a size limit.
#include <fcntl.h>

#include <cstdint>

#include "PictureInternal.h"
#include "win32/StoredFile.h"

namespace platform::pictures {

using namespace detail;

namespace {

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

bool ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& bytes, FileRefusal& why) {
  bytes.clear();
  // A pipe or a device named as a picture is refused, never waited on nor read without end.
  StoredFile file = OpenStoredFile(path, O_RDONLY, kMaxPictureFileBytes);
  if (!file.IsOpen() || !file.ReadToEnd(bytes)) {
    why = file.Why();
    Failure(path, "%s", why.Said().c_str());  // the one log line
    return false;
  }
  return true;
}

PictureResult LoadPictureFile(const std::string& path) {
  std::vector<std::uint8_t> bytes;
  FileRefusal why;
  if (!ReadWholeFile(path, bytes, why)) return FailPicture(path + ": " + why.Said());
  return DecodePicture(bytes, path);
}

IconFileResult LoadIconFile(const std::string& path) {
  std::vector<std::uint8_t> bytes;
  FileRefusal why;
  if (!ReadWholeFile(path, bytes, why)) return IconFileResult{std::nullopt, path + ": " + why.Said()};
  return DecodeIconFile(bytes, path);
}

}  // namespace platform::pictures
