// Writes the seed corpus of the "Data" fuzz target into the folder given: streams written by
// TBitmap32 itself (empty, one pixel, a few sizes and shapes) and a few that lie about their size.
#include <cstdio>
#include <string>

#include "bitmap32/Bitmap32.h"
#include "bitmap32/Library.h"

namespace {

void Save(const std::string& folder, const std::string& name, TMemoryStream& stream) {
  stream.SaveToFile(folder + "/" + name);
}

void SaveBitmap(const std::string& folder, const std::string& name, int width, int height) {
  Bmp32::TBitmap32 bitmap;
  bitmap.SetSize(width, height);
  for (int y = 0; y < bitmap.Height(); ++y) {
    for (int x = 0; x < bitmap.Width(); ++x) bitmap.SetPixel(x, y, Bmp32::TColor32(0x01000000u * (x + 1) + 0x0101u * y));
  }
  TMemoryStream stream;
  bitmap.WriteData(stream);
  Save(folder, name, stream);
}

void SaveHeader(const std::string& folder, const std::string& name, std::int32_t width, std::int32_t height,
                int pixelBytes) {
  TMemoryStream stream;
  stream.WriteInteger(width);
  stream.WriteInteger(height);
  for (int i = 0; i < pixelBytes; ++i) stream.WriteByte(std::uint8_t(i));
  Save(folder, name, stream);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  const std::string folder = argv[1];
  Bmp32::GraphicsLibrary library;
  SaveBitmap(folder, "empty", 0, 0);
  SaveBitmap(folder, "one-pixel", 1, 1);
  SaveBitmap(folder, "two-by-one", 2, 1);
  SaveBitmap(folder, "column", 1, 7);
  SaveBitmap(folder, "block", 9, 5);
  SaveBitmap(folder, "width-only", 4, 0);
  SaveHeader(folder, "negative-width", -3, 2, 0);
  SaveHeader(folder, "short-pixels", 2, 2, 12);
  SaveHeader(folder, "huge", 0x7FFFFFFF, 0x7FFFFFFF, 8);
  SaveHeader(folder, "wraps-32-bits", 0x10000, 0x4000, 8);
  return 0;
}
