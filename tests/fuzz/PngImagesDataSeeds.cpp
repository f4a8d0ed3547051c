// Writes the seed corpus of the PNG image list's fuzz target into a folder: image lists of the PNG
// seeds given (one list per picture, and one holding all of them with names), as the list stores them.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "skin/draw/PngImageList.h"
#include "vcl/PngImage.h"
#include "vcl/Stream.h"

namespace {

void Save(const TspPngImageItems& items, const std::string& file) {
  TMemoryStream stream;
  SPUtils::WritePngImagesData(items, stream);
  stream.SaveToFile(file);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: png-images-seeds OUT-FOLDER PICTURE.png...\n");
    return 2;
  }
  const std::string out = argv[1];
  TspPNGImageList all(nullptr);
  for (int i = 2; i < argc; ++i) {
    auto picture = std::make_unique<TPngImage>();
    picture->LoadFromFile(argv[i]);
    TspPNGImageList one(nullptr);
    one.PngImages()->Add()->SetPngImage(picture.get());
    Save(*one.PngImages(), out + "/seed-" + std::to_string(i - 1));
    TspPngImageItem* item = all.PngImages()->Add();
    item->SetPngImage(picture.get());
    item->Name = "Item" + std::to_string(i - 1);
  }
  Save(*all.PngImages(), out + "/seed-all");
  TspPNGImageList empty(nullptr);
  Save(*empty.PngImages(), out + "/seed-empty");
  return 0;
}
