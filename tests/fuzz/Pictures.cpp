// Fuzz targets of the picture decoders: one per format, chosen at build time by FUZZ_PICTURE.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "win32/Pictures.h"

namespace {

using platform::pictures::Bytes;

// A decoded picture must be as large as it says, within the limits every decoder promises.
[[maybe_unused]] void CheckPicture(const platform::pictures::PictureResult& result) {
  if (!result) return;
  const auto& picture = *result.picture;
  // The sign tests come first, so a negative side never reaches the casts. A 3 x 2 picture must
  // hold exactly 6 pixels.
  if (picture.width <= 0 || picture.height <= 0 || picture.width > platform::pictures::kMaxSide ||
      picture.height > platform::pictures::kMaxSide ||
      picture.pixels.size() != std::size_t(picture.width) * std::size_t(picture.height))
    std::abort();
}

// Colour and mask must each hold one entry per pixel, and a file that was refused passes.
[[maybe_unused]] void CheckIcons(const platform::pictures::IconFileResult& result) {
  if (!result) return;
  for (const auto& image : result.file->images) {
    const std::size_t pixels = std::size_t(image.width) * std::size_t(image.height);
    if (image.width <= 0 || image.height <= 0 || image.color.size() != pixels || image.mask.size() != pixels)
      std::abort();
  }
}

}  // namespace

// Only one branch is compiled, so the check it does not use stays uncalled. An undefined
// FUZZ_PICTURE counts as 0 in the conditions and stops the build at the #error.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const Bytes bytes(data, size);
  namespace pictures = platform::pictures;
#if FUZZ_PICTURE == 1
  CheckPicture(pictures::DecodeBmp(bytes, "fuzz.bmp"));
  CheckPicture(pictures::DecodeDib(bytes, "fuzz.dib"));
  std::size_t position = 0;
  CheckPicture(pictures::DecodeBmpAt(bytes, position, "fuzz.bmp"));
  // Checked whether or not a picture came out: the position may reach the end of the input but not
  // pass it.
  if (position > size) std::abort();
#elif FUZZ_PICTURE == 2
  CheckPicture(pictures::DecodeJpeg(bytes, "fuzz.jpg"));
#elif FUZZ_PICTURE == 3
  CheckPicture(pictures::DecodePng(bytes, "fuzz.png"));
#elif FUZZ_PICTURE == 4
  CheckIcons(pictures::DecodeIconFile(bytes, "fuzz.ico"));
#else
#error "FUZZ_PICTURE names the decoder"
#endif
  return 0;
}
