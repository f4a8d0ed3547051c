// libFuzzer target: the 32-bit bitmap's "Data" reader on arbitrary bytes. A read either fails with
// an exception of the class library's family, leaving the bitmap as it was, or takes exactly the
// bytes that writing the bitmap back gives.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "bitmap32/Bitmap32.h"
#include "bitmap32/Library.h"

namespace {

// Kept for the whole run, as the program keeps it.
Bmp32::GraphicsLibrary& Library() {
  static auto* library = new Bmp32::GraphicsLibrary();
  return *library;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Library();
  TMemoryStream stream;
  if (size > 0) stream.WriteBuffer(data, std::int64_t(size));
  stream.SetPosition(0);

  Bmp32::TBitmap32 bitmap;
  bitmap.SetSize(2, 1);
  bitmap.SetPixel(0, 0, 0x11223344);
  bitmap.SetPixel(1, 0, 0x55667788);
  try {
    bitmap.ReadData(stream);
  } catch (const Exception&) {
    // Refused: the bitmap must be untouched.
    if (bitmap.Width() != 2 || bitmap.Height() != 1 || bitmap.GetPixel(0, 0) != 0x11223344 ||
        bitmap.GetPixel(1, 0) != 0x55667788) {
      std::abort();
    }
    return 0;
  }
  // Read: the section exists exactly when both sides are positive, and writing back gives the
  // bytes read (a negative side reads, and so writes, as 0).
  if ((bitmap.Bits() != nullptr) != (bitmap.Width() > 0 && bitmap.Height() > 0)) std::abort();
  TMemoryStream written;
  bitmap.WriteData(written);
  const std::int64_t consumed = stream.Position();
  if (written.Size() != consumed) std::abort();
  if (consumed > 8 && std::memcmp(written.Memory() + 8, data + 8, std::size_t(consumed - 8)) != 0) std::abort();
  return 0;
}
