// TClipboard: text and pictures through the host's clipboard.
#include <mutex>
#include <optional>

#include "host/Host.h"
#include "vcl/Bitmap.h"
#include "vcl/Clipbrd.h"
#include "vcl/Picture.h"
#include "win32/Windows.h"

namespace {

// Without a host the text stays in the process, so copy and paste still meet.
struct LocalClipboard {
  std::mutex lock;
  std::optional<std::string> text;
  std::optional<std::string> image;  // a BMP file's bytes
};

LocalClipboard& Local() {
  static LocalClipboard local;
  return local;
}

}  // namespace

std::string TClipboard::AsText() const {
  if (platform::host::Host* host = platform::CurrentHost()) return host->ClipboardText().value_or("");
  std::lock_guard hold(Local().lock);
  return Local().text.value_or("");
}

void TClipboard::SetAsText(const std::string& text) {
  if (platform::host::Host* host = platform::CurrentHost()) {
    host->SetClipboardText(text);
    return;
  }
  std::lock_guard hold(Local().lock);
  Local().text = text;
  Local().image.reset();
}

bool TClipboard::HasFormat(unsigned format) const {
  if (format == CF_BITMAP) return Image().has_value();
  if (format != CF_TEXT) return false;
  if (platform::host::Host* host = platform::CurrentHost()) return host->ClipboardText().has_value();
  std::lock_guard hold(Local().lock);
  return Local().text.has_value();
}

void TClipboard::Clear() {
  if (platform::host::Host* host = platform::CurrentHost()) {
    host->SetClipboardText("");
    return;
  }
  std::lock_guard hold(Local().lock);
  Local().text.reset();
  Local().image.reset();
}

std::optional<std::string> TClipboard::Image() const {
  if (platform::host::Host* host = platform::CurrentHost()) return host->ClipboardImage();
  std::lock_guard hold(Local().lock);
  return Local().image;
}

void TClipboard::SetImage(const std::string& bmp) {
  if (platform::host::Host* host = platform::CurrentHost()) {
    host->SetClipboardImage(bmp);
    return;
  }
  std::lock_guard hold(Local().lock);
  Local().image = bmp;
  Local().text.reset();
}

void TClipboard::Assign(const TPersistent* source) {
  if (!source) {
    Clear();
    return;
  }
  const TGraphic* graphic = dynamic_cast<const TGraphic*>(source);
  if (auto picture = dynamic_cast<const TPicture*>(source)) graphic = picture->Graphic();
  if (!graphic) {
    TPersistent::Assign(source);
    return;
  }
  TBitmap bitmap;
  bitmap.Assign(graphic);
  TMemoryStream stream;
  bitmap.SaveToStream(stream);
  SetImage(std::string(reinterpret_cast<const char*>(stream.Memory()), std::size_t(stream.Size())));
}

void TClipboard::AssignTo(TPersistent* dest) const {
  auto bitmapDest = dynamic_cast<TBitmap*>(dest);
  auto pictureDest = dynamic_cast<TPicture*>(dest);
  if (!bitmapDest && !pictureDest) {
    TPersistent::AssignTo(dest);
    return;
  }
  const std::optional<std::string> image = Image();
  if (!image) throw EInvalidGraphic("The clipboard holds no picture");
  TMemoryStream stream;
  stream.WriteBuffer(image->data(), std::int64_t(image->size()));
  stream.SetPosition(0);
  TBitmap bitmap;
  bitmap.LoadFromStream(stream);
  if (bitmapDest) {
    bitmapDest->Assign(&bitmap);
  } else {
    pictureDest->SetBitmap(&bitmap);
  }
}

TClipboard* Clipboard() {
  static TClipboard clipboard;
  return &clipboard;
}
