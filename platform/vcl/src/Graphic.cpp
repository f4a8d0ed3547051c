// TGraphic: files through streams, transparency and change events shared by every picture kind.
#include "vcl/Graphic.h"

#include <cstdint>
#include <string>

#include "vcl/Bitmap.h"
#include "vcl/Stream.h"
#include "win32/Pictures.h"

void TGraphic::SetTransparent(bool transparent) {
  if (transparent == transparent_) return;
  transparent_ = transparent;
  Changed();
}

void TGraphic::SetModified(bool modified) {
  if (modified) {
    Changed();
  } else {
    modified_ = false;
  }
}

void TGraphic::Changed() {
  modified_ = true;
  if (OnChange) OnChange(this);
}

void TGraphic::LoadFromFile(const std::string& fileName) {
  TFileStream stream(fileName, fmOpenRead);
  // The decoders read a picture whole: a giant file is refused before they take its size.
  if (std::uint64_t(stream.Size()) > platform::pictures::kMaxPictureFileBytes)
    throw EInvalidGraphic(fileName + ": is larger than the " + std::to_string(platform::pictures::kMaxPictureFileBytes >> 20) +
                          " MB accepted");
  LoadFromStream(stream);
}

void TGraphic::SaveToFile(const std::string& fileName) {
  TMemoryStream stream;
  SaveToStream(stream);
  stream.SaveToFile(fileName);
}

void TGraphic::AssignTo(TPersistent* dest) const {
  if (auto bitmap = dynamic_cast<TBitmap*>(dest)) {
    // Any picture goes into a bitmap by being drawn onto white at its own size.
    auto* self = const_cast<TGraphic*>(this);
    bitmap->SetSize(0, 0);
    bitmap->SetSize(Width(), Height());
    if (!bitmap->Empty()) bitmap->Canvas()->Draw(0, 0, self);
    return;
  }
  TPersistent::AssignTo(dest);
}
