// libFuzzer target: the PNG image list's stored bytes. Any input either loads or raises EReadError
// and leaves the list as it was; nothing reads past the data.
#include <cstddef>
#include <cstdint>

#include "skin/draw/PngImageList.h"
#include "vcl/Stream.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static TspPNGImageList list(nullptr);
  TMemoryStream stream;
  stream.WriteBuffer(data, std::int64_t(size));
  stream.SetPosition(0);
  const int before = list.PngImages()->Count();
  try {
    SPUtils::ReadPngImagesData(*list.PngImages(), stream);
  } catch (const EReadError&) {
    if (list.PngImages()->Count() != before) __builtin_trap();
  }
  if (list.Count() != list.PngImages()->Count()) __builtin_trap();
  return 0;
}
