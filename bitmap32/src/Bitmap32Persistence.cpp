// TBitmap32's conversion to and from the class library's pictures, its files and streams, and
// the "Data" property.
#include <cstring>
#include <typeinfo>

#include "bitmap32/Bitmap32.h"
#include "vcl/Bitmap.h"
#include "vcl/Canvas.h"
#include "vcl/Clipbrd.h"
#include "vcl/Filer.h"
#include "vcl/Graphic.h"
#include "vcl/Picture.h"
#include "win32/Gdi.h"
#include "win32/Log.h"
#include "win32/Surface.h"

namespace Bmp32 {
namespace {

// Runs `after` when the scope ends, also when an exception leaves it.
template <typename After>
class Finally {
 public:
  explicit Finally(After after) : after_(std::move(after)) {}
  // Destructors are noexcept by default, and an exception thrown by the action would end the
  // program; here it may reach the caller.
  ~Finally() noexcept(false) {
    // Compared with the count at construction, not with zero, so a scope that is itself run during
    // unwinding still tells its own failure from the outer one. A second exception escaping during
    // unwinding would terminate.
    if (std::uncaught_exceptions() > count_) {
      try {
        after_();
      } catch (...) {
        // The exception already leaving wins.
      }
    } else {
      after_();
    }
  }

 private:
  After after_;
  int count_ = std::uncaught_exceptions();
};

// The most pixel bytes "Data" may announce: what one drawing surface may hold at all.
constexpr std::uint64_t kMaxDataBytes = platform::gdi::Surface::kMaxBytes;

}  // namespace

// Picks the copy method by the source's runtime type and falls back to the base class for unknown
// ones. Null empties the bitmap.
void TBitmap32::Assign(const TPersistent* source) {
  BeginUpdate();
  // Closes the update and notifies on each way out, also when a copy throws.
  Finally closing([this] {
    EndUpdate();
    Changed();
  });
  if (!source) {
    SetSize(0, 0);
  } else if (auto other = dynamic_cast<const TBitmap32*>(source)) {
    SetSize(other->Width(), other->Height());
    // An empty source passes on its size but not its drawing settings.
    if (!Empty()) {
      BitBlt(deviceContext_, 0, 0, Width(), Height(), other->deviceContext_, 0, 0, SRCCOPY);
      drawMode_ = other->drawMode_;
      masterAlpha_ = other->masterAlpha_;
      outerColor_ = other->outerColor_;
      stretchFilter_ = other->stretchFilter_;
    }
  } else if (auto bitmap = dynamic_cast<const TBitmap*>(source)) {
    // Tested before TGraphic, which TBitmap derives from, so that bitmaps are copied pixel by
    // pixel and not drawn through a canvas.
    AssignFromBitmap(const_cast<TBitmap*>(bitmap));
  } else if (auto graphic = dynamic_cast<const TGraphic*>(source)) {
    AssignFromGraphic(const_cast<TGraphic*>(graphic), graphic->Width(), graphic->Height());
  } else if (auto picture = dynamic_cast<const TPicture*>(source)) {
    if (auto pictureBitmap = dynamic_cast<TBitmap*>(picture->Graphic())) {
      AssignFromBitmap(pictureBitmap);
    } else {
      // The picture may hold no graphic; AssignFromGraphic accepts null.
      AssignFromGraphic(picture->Graphic(), picture->Width(), picture->Height());
    }
  } else if (auto clipboard = dynamic_cast<const TClipboard*>(source)) {
    TPicture picture;
    picture.Assign(clipboard);
    AssignFromGraphic(picture.Graphic(), picture.Width(), picture.Height());
  } else {
    TCustomMap::Assign(source);
  }
}

void TBitmap32::AssignFromBitmap(TBitmap* source) {
  SetSize(source->Width(), source->Height());
  if (Empty()) return;
  BitBlt(deviceContext_, 0, 0, Width(), Height(), source->Canvas()->Handle(), 0, 0, SRCCOPY);
  // Other formats have no alpha channel, so the alpha bytes after the copy mean nothing and are
  // set anew.
  if (source->PixelFormat() != pf32bit) ResetAlpha();
}

void TBitmap32::AssignFromGraphic(TGraphic* graphic, int width, int height) {
  SetSize(width, height);
  if (!Empty() && graphic) {
    TCanvas canvas;
    canvas.SetHandle(deviceContext_);
    canvas.StretchDraw(TRect{0, 0, width, height}, graphic);
    // Detached before the canvas is destroyed, because the device context belongs to this bitmap.
    canvas.SetHandle(nullptr);
  }
  // Drawing through GDI gives no dependable alpha, so it is reset whatever the graphic was.
  ResetAlpha();
}

void TBitmap32::CopyToBitmap(TBitmap* target) const {
  // 32 bits per pixel leave room for the alpha byte.
  target->SetPixelFormat(pf32bit);
  target->SetSize(Width(), Height());
  const_cast<TBitmap32*>(this)->DrawTo(target->Canvas()->Handle(), 0, 0);
}

void TBitmap32::AssignTo(TPersistent* dest) const {
  if (auto picture = dynamic_cast<TPicture*>(dest)) {
    CopyToBitmap(picture->Bitmap());
  } else if (auto bitmap = dynamic_cast<TBitmap*>(dest)) {
    CopyToBitmap(bitmap);
  } else if (auto clipboard = dynamic_cast<TClipboard*>(dest)) {
    TBitmap copy;
    CopyToBitmap(&copy);
    clipboard->Assign(&copy);
  } else {
    TCustomMap::AssignTo(dest);
  }
}

void TBitmap32::LoadFromStream(TStream& stream) {
  // Declared first and so run last, after the temporary bitmap is gone. It notifies even when
  // loading throws, in addition to the notification from Assign on success.
  Finally changed([this] { Changed(); });
  TBitmap bitmap;
  bitmap.LoadFromStream(stream);
  Assign(&bitmap);
}

void TBitmap32::SaveToStream(TStream& stream) {
  TBitmap bitmap;
  CopyToBitmap(&bitmap);
  bitmap.SaveToStream(stream);
}

void TBitmap32::LoadFromFile(const std::string& fileName) {
  // TPicture chooses the graphic class by the file, so loading is not limited to bitmap files,
  // while SaveToFile writes a bitmap whatever the name.
  TPicture picture;
  picture.LoadFromFile(fileName);
  Assign(&picture);
}

void TBitmap32::SaveToFile(const std::string& fileName) {
  TBitmap bitmap;
  CopyToBitmap(&bitmap);
  bitmap.SaveToFile(fileName);
}

void TBitmap32::LoadFromResourceID(HINSTANCE instance, int resId) {
  Finally changed([this] { Changed(); });
  TBitmap bitmap;
  bitmap.LoadFromResourceID(instance, resId);
  Assign(&bitmap);
}

void TBitmap32::LoadFromResourceName(HINSTANCE instance, const std::string& resName) {
  Finally changed([this] { Changed(); });
  TBitmap bitmap;
  bitmap.LoadFromResourceName(instance, resName);
  Assign(&bitmap);
}

// Compares the saved forms byte by byte, which costs two full copies in memory. Two empty bitmaps
// are equal whatever their types.
bool TBitmap32::Equal(const TBitmap32* other) {
  if (!other) return false;
  if (Empty() || other->Empty()) return Empty() && other->Empty();
  if (typeid(*this) != typeid(*other)) return false;
  TMemoryStream mine, theirs;
  SaveToStream(mine);
  const_cast<TBitmap32*>(other)->SaveToStream(theirs);
  // The sizes are compared first so that memcmp cannot read past the shorter stream.
  return mine.Size() == theirs.Size() && std::memcmp(mine.Memory(), theirs.Memory(), std::size_t(mine.Size())) == 0;
}

void TBitmap32::DefineProperties(TFiler& filer) {
  bool hasData;
  if (filer.Ancestor) {
    auto ancestor = dynamic_cast<TBitmap32*>(filer.Ancestor);
    // With an ancestor, data is stored only where it differs. An ancestor of another type counts
    // as different.
    hasData = !ancestor || !Equal(ancestor);
  } else {
    hasData = !Empty();
  }
  filer.DefineBinaryProperty(
      "Data", [this](TStream& stream) { ReadData(stream); }, [this](TStream& stream) { WriteData(stream); },
      hasData);
}

void TBitmap32::ReadData(TStream& stream) {
  Finally changed([this] { Changed(); });
  // Width comes first, as WriteData stores it. Negative sides become 0.
  std::int32_t width = std::max(stream.ReadInteger(), 0);
  std::int32_t height = std::max(stream.ReadInteger(), 0);
  // No pixels is 0 x 0: a lying side beside a zero one announced no bytes yet made long loops.
  if (width == 0 || height == 0) width = height = 0;
  // The header is checked before anything is allocated: a lying size leaves the bitmap as it was.
  const std::uint64_t bytes = std::uint64_t(width) * std::uint64_t(height) * 4;
  // Both sides are at most 2^31 - 1, so their product times 4 stays below 2^64 and this comparison
  // cannot be fooled by a wrapped value.
  if (bytes > kMaxDataBytes) {
    platform::Log("bitmap32", "bitmap data of " + std::to_string(width) + " x " + std::to_string(height) +
                                  " pixels refused: larger than a bitmap may be");
    throw EReadError("Bitmap data of " + std::to_string(width) + " x " + std::to_string(height) +
                     " pixels is larger than a bitmap may be");
  }
  const std::int64_t remaining = stream.Remaining();
  // The negative case is tested first, since the cast would turn it into a huge count and let the
  // data pass.
  if (remaining < 0 || bytes > std::uint64_t(remaining)) {
    platform::Log("bitmap32", "bitmap data refused: " + std::to_string(bytes) + " pixel bytes announced, " +
                                  std::to_string(remaining) + " left");
    throw EReadError("Bitmap data announces " + std::to_string(bytes) + " pixel bytes but holds " +
                     std::to_string(std::max<std::int64_t>(remaining, 0)));
  }
  // From here on the old picture is gone. If the read below throws, the bitmap keeps its new size
  // and the change is still announced.
  SetSize(width, height);
  if (bits_ && bytes > 0) stream.ReadBuffer(bits_, std::int64_t(bytes));
}

void TBitmap32::WriteData(TStream& stream) const {
  stream.WriteInteger(Width());
  stream.WriteInteger(Height());
  // Raw pixels follow the two sides, 24 bytes for a 3 x 2 bitmap. The product starts in 64 bits so
  // that it cannot overflow an int.
  if (bits_) stream.WriteBuffer(bits_, std::int64_t(Width()) * Height() * 4);
}

}  // namespace Bmp32
