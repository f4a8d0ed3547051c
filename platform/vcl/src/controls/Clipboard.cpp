// TClipboard: text and pictures through the host's clipboard.
#include <mutex>
#include <optional>

#include "host/Host.h"
#include "vcl/Bitmap.h"
#include "vcl/Clipbrd.h"
#include "vcl/Picture.h"
#include "win32/ClipboardText.h"
#include "win32/Windows.h"

namespace {

// Without a host the picture stays in the process, as the window layer keeps the text.
struct LocalClipboard {
  std::mutex lock;
  std::optional<std::string> image;  // a BMP file's bytes
};

LocalClipboard& Local() {
  static LocalClipboard local;
  return local;
}

}  // namespace

std::string TClipboard::AsText() const { return platform::ClipboardText().value_or(""); }

// A picture and a text never stand on the clipboard together.
void TClipboard::SetAsText(const std::string& text) {
  platform::SetClipboardText(text);
  if (platform::CurrentHost()) return;
  std::lock_guard hold(Local().lock);
  Local().image.reset();
}

bool TClipboard::HasFormat(unsigned format) const {
  if (format == CF_BITMAP) return Image().has_value();
  if (format != CF_TEXT && format != CF_UNICODETEXT) return false;
  return platform::ClipboardText().has_value();
}

void TClipboard::Clear() {
  platform::ClearClipboardText();
  if (platform::CurrentHost()) return;
  std::lock_guard hold(Local().lock);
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
  platform::ClearClipboardText();
  std::lock_guard hold(Local().lock);
  Local().image = bmp;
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
