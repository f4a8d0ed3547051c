// Writes the seed corpus of the bitmap-list fuzz target into the folder given: lists written by
// the list itself (empty, one bitmap, several with settings) and one whose pixel data lies.
#include <cstdio>
#include <cstring>
#include <string>

#include "bitmap32/BitmapList.h"
#include "bitmap32/Library.h"
#include "vcl/Filer.h"

namespace {

void Fill(Bmp32::TBitmap32& bitmap, int width, int height) {
  bitmap.SetSize(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) bitmap.SetPixel(x, y, Bmp32::TColor32(0x01000000u * (x + 1) + 0x0101u * y));
  }
}

void Save(const std::string& folder, const std::string& name, Bmp32::TBitmap32List& list) {
  TMemoryStream stream;
  WritePropertiesToStream(stream, list);
  stream.SaveToFile(folder + "/" + name);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  const std::string folder = argv[1];
  Bmp32::GraphicsLibrary library;
  Bmp32::TBitmap32List list(nullptr);
  Save(folder, "empty", list);
  Fill(*list.Bitmaps()->Add()->Bitmap(), 2, 2);
  Save(folder, "one", list);
  list.Bitmaps()->Add();
  Bmp32::TBitmap32* settings = list.Bitmaps()->Add()->Bitmap();
  Fill(*settings, 3, 1);
  settings->SetDrawMode(Bmp32::dmBlend);
  settings->SetMasterAlpha(100);
  settings->SetOuterColor(0xFF00FF00);
  settings->SetStretchFilter(Bmp32::sfLinear);
  Save(folder, "three-with-settings", list);

  // The first bitmap's stored width raised past the pixels that follow.
  TMemoryStream stream;
  WritePropertiesToStream(stream, list);
  std::string bytes(reinterpret_cast<const char*>(stream.Memory()), std::size_t(stream.Size()));
  const std::size_t at = bytes.find("Bitmap.Data");
  if (at != std::string::npos) bytes[at + std::strlen("Bitmap.Data") + 5] = char(0x30);
  TMemoryStream lying;
  lying.WriteBuffer(bytes.data(), std::int64_t(bytes.size()));
  lying.SaveToFile(folder + "/lying-width");
  return 0;
}
