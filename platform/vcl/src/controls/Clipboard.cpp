// TClipboard: text and pictures through the window layer's clipboard functions.
#include <cstring>
#include <optional>

#include "vcl/Bitmap.h"
#include "vcl/Clipbrd.h"
#include "vcl/Picture.h"
#include "win32/Clipboard.h"

namespace {

// Holds the clipboard open for one operation (or inside the caller's Open and Close).
class Opened {
 public:
  // Nesting is allowed, since TClipboard counts its opens; the destructor gives the count back on
  // early returns and exceptions as well.
  explicit Opened(TClipboard& clipboard) : clipboard_(clipboard) { clipboard_.Open(); }
  ~Opened() { clipboard_.Close(); }
  Opened(const Opened&) = delete;
  Opened& operator=(const Opened&) = delete;

 private:
  TClipboard& clipboard_;
};

// Copies the block while it is locked, so the result outlives the clipboard session. The length is
// that of the memory block, which can exceed what was stored in it.
std::optional<std::string> Read(UINT format) {
  HANDLE data = GetClipboardData(format);
  if (!data) return std::nullopt;
  const auto* bytes = static_cast<const char*>(GlobalLock(data));
  std::string copy(bytes, GlobalSize(data));
  GlobalUnlock(data);
  return copy;
}

// Must run with the clipboard open. The block is filled before the old contents are emptied, so a
// failed allocation leaves them in place.
void Write(UINT format, const std::string& bytes) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
  if (!block) return;
  std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
  GlobalUnlock(block);
  EmptyClipboard();
  // On success the system owns the block; it is freed here only when the clipboard did not take
  // it.
  if (!SetClipboardData(format, block)) GlobalFree(block);
}

}  // namespace

void TClipboard::Open() {
  if (openCount_++ == 0) OpenClipboard(nullptr);
}

void TClipboard::Close() {
  // The inner Close of a nested pair just lowers the count, and a Close without an Open does
  // nothing.
  if (openCount_ > 0 && --openCount_ == 0) CloseClipboard();
}

std::string TClipboard::AsText() const {
  // Opening changes the open count, which is why a const reader needs the cast.
  Opened open(const_cast<TClipboard&>(*this));
  std::string text = Read(CF_TEXT).value_or("");
  text.resize(std::strlen(text.c_str()));  // up to the end mark
  return text;
}

// A picture and a text never stand on the clipboard together.
void TClipboard::SetAsText(const std::string& text) {
  Opened open(*this);
  Write(CF_TEXT, text + '\0');
}

bool TClipboard::HasFormat(unsigned format) const { return IsClipboardFormatAvailable(format) != FALSE; }

void TClipboard::Clear() {
  Opened open(*this);
  EmptyClipboard();
}

// Gives nothing when the clipboard has no CF_DIB data. That format lacks the BMP file header,
// hence the conversion.
std::optional<std::string> TClipboard::Image() const {
  Opened open(const_cast<TClipboard&>(*this));
  const std::optional<std::string> dib = Read(CF_DIB);
  return dib ? platform::BmpFileFromPackedDib(*dib) : std::nullopt;
}

void TClipboard::SetImage(const std::string& bmp) {
  // Converting before opening means that bytes which give no DIB leave the clipboard as it was.
  const std::optional<std::string> dib = platform::PackedDibFromBmpFile(bmp);
  if (!dib) return;
  Opened open(*this);
  Write(CF_DIB, *dib);
}

// Null clears the clipboard, and a TPicture stands for the graphic it holds. A source without a
// graphic, including an empty TPicture, goes to the base class.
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
  // Drawing the graphic into a bitmap first gives SetImage one format, whatever kind of graphic
  // came in.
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
  // Writing left the position at the end, so it is rewound for LoadFromStream to read the image
  // from its start.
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
