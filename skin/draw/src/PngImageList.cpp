// The PNG image list, its items and their stored bytes.
#include "skin/draw/PngImageList.h"

#include <cmath>
#include <vector>

#include "vcl/Bitmap.h"
#include "vcl/Canvas.h"
#include "vcl/ClassRegistry.h"
#include "vcl/Filer.h"
#include "vcl/PngImage.h"
#include "vcl/SysUtils.h"

// --- TspPngImageItem ------------------------------------------------------------------------------

TspPngImageItem::TspPngImageItem(TCollection* Collection)
    : TCollectionItem(Collection), pngImage_(std::make_unique<TPngImage>()) {
  // Default names follow the item's position, starting at PngImage0.
  Name = "PngImage" + std::to_string(Index());
  // Puts a blank bitmap at the same index in the owning list, so that the base list's count and
  // order match the items.
  if (TspPNGImageList* list = List()) list->InsertBitMap(Index());
}

TspPngImageItem::~TspPngImageItem() {
  TspPNGImageList* list = List();
  // Removes the matching bitmap while the item still has its index; the range check covers a list
  // that holds no bitmap for it.
  if (list && Index() >= 0 && Index() < list->Count()) list->DeleteBitMap(Index());
}

// Null for an item without a collection or with another kind of owner; the constructor and
// destructor then leave the bitmaps alone.
TspPNGImageList* TspPngImageItem::List() const {
  return Collection() ? dynamic_cast<TspPNGImageList*>(Collection()->GetOwner()) : nullptr;
}

void TspPngImageItem::Assign(const TPersistent* Source) {
  if (auto* item = dynamic_cast<const TspPngImageItem*>(Source)) {
    // Copies the picture's content, so the two items never share one object.
    pngImage_->Assign(item->pngImage_.get());
    Name = item->Name;
    return;
  }
  TCollectionItem::Assign(Source);
}

std::string TspPngImageItem::GetDisplayName() const {
  return Name.empty() ? TCollectionItem::GetDisplayName() : Name;
}

void TspPngImageItem::SetPngImage(const TPngImage* Value) {
  pngImage_->Assign(Value);
  // False reports a change to this item alone, not to the whole collection.
  Changed(false);
}

// --- TspPngImageItems -----------------------------------------------------------------------------

TspPngImageItems::TspPngImageItems(TspPNGImageList* AOwner)
    : TCollection(ClassOf<TspPngImageItem>()), owner_(AOwner) {}

TPersistent* TspPngImageItems::GetOwner() const { return owner_; }

// --- TspPNGImageList ------------------------------------------------------------------------------

TspPNGImageList::TspPNGImageList(TComponent* AOwner)
    : TCustomImageList(AOwner), pngImages_(std::make_unique<TspPngImageItems>(this)) {}

// The items go first, because their destructors delete bitmaps from the base list, which must
// still exist.
TspPNGImageList::~TspPNGImageList() { pngImages_.reset(); }

void TspPNGImageList::SetPngImages(const TspPngImageItems* Value) { pngImages_->Assign(Value); }

void TspPNGImageList::SetPngWidth(int Value) {
  if (Value == Width()) return;
  SetWidth(Value);
  // A new size drops the items. While loading they are kept, so setting a stored size does not
  // discard pictures already read.
  if (!ComponentState().Contains(csLoading)) pngImages_->Clear();
}

void TspPNGImageList::SetPngHeight(int Value) {
  if (Value == Height()) return;
  SetHeight(Value);
  if (!ComponentState().Contains(csLoading)) pngImages_->Clear();
}

// The bitmap is only a blank of the list's size that keeps the count right; DoDraw takes its
// picture from the item instead.
void TspPNGImageList::InsertBitMap(int Index) {
  TBitmap placeholder;
  placeholder.SetMonochrome(true);
  placeholder.SetSize(Width(), Height());
  Insert(Index, &placeholder, nullptr);
}

void TspPNGImageList::DeleteBitMap(int Index) { Delete(Index); }

void TspPNGImageList::DefineProperties(TFiler& Filer) {
  TCustomImageList::DefineProperties(Filer);
  // The last argument has the data written only when there are items.
  Filer.DefineBinaryProperty(
      "PngImagesData", [this](TStream& stream) { SPUtils::ReadPngImagesData(*pngImages_, stream); },
      [this](TStream& stream) { SPUtils::WritePngImagesData(*pngImages_, stream); }, pngImages_->Count() > 0);
}

namespace {

constexpr int kDisabledOpacity = 127;

bool IsTransparentPixel(bool bitTransparency, TColor transparent, TColor pixel) {
  return bitTransparency && pixel == transparent;
}

}  // namespace

// Result becomes a copy of Source at about half opacity, with fully transparent pixels kept clear.
// Grayscale and palette pictures are rebuilt as colour pictures with an alpha channel, plain RGB
// gains a channel, and an existing channel is scaled.
void TspPNGImageList::MakeDisabledImage(const TPngImage& Source, TPngImage& Result) {
  Result.Assign(&Source);
  const bool bitTransparency = Result.TransparencyMode() == ptmBit;
  const TColor transparent = bitTransparency ? Result.TransparentColor() : clNone;
  const int w = Result.Width(), h = Result.Height();
  const int type = Result.Header().ColorType;
  if (type == COLOR_GRAYSCALE || type == COLOR_PALETTE) {
    // A palette entry that is fully transparent stays so too, not only a bit-transparent colour.
    const platform::pictures::Picture own = Result.ToPicture();
    // A blank bitmap of the same size gives a picture that can take an alpha channel.
    TBitmap blank(w, h);
    TPngImage colour;
    colour.Assign(&blank);
    colour.CreateAlpha();
    for (int y = 0; y < h; ++y) {
      std::uint8_t* alpha = colour.AlphaScanline(y);
      for (int x = 0; x < w; ++x) {
        const TColor pixel = Result.Pixels(x, y);
        colour.SetPixels(x, y, pixel);
        const bool clear = IsTransparentPixel(bitTransparency, transparent, pixel) || (own.at(x, y) >> 24) == 0;
        // A partly transparent palette entry gets the full 127 too, not a share of it.
        if (alpha) alpha[x] = clear ? 0 : kDisabledOpacity;
      }
    }
    Result.Assign(&colour);
    return;
  }
  if (type == COLOR_RGB) Result.CreateAlpha();
  for (int y = 0; y < h; ++y) {
    std::uint8_t* alpha = Result.AlphaScanline(y);
    if (!alpha) continue;
    for (int x = 0; x < w; ++x) {
      // Other pixels have their alpha multiplied by 128 / 256: 100 becomes 50, and 255 gives
      // 127.5, which the default rounding to even makes 128.
      if (IsTransparentPixel(bitTransparency, transparent, Result.Pixels(x, y)))
        alpha[x] = 0;
      else
        alpha[x] = std::uint8_t(std::lrint(alpha[x] / 256.0 * (kDisabledOpacity + 1)));
    }
  }
}

void TspPNGImageList::DoDraw(int Index, TCanvas* Canvas, int X, int Y, UINT /*Style*/, bool Enabled) {
  if (!Canvas || Index < 0 || Index >= pngImages_->Count()) return;
  TPngImage* image = pngImages_->GetItem(Index)->PngImage();
  if (!image || image->Empty()) return;
  // The picture is scaled to the list's size, whatever its own size is.
  const TRect target = Rect(X, Y, X + Width(), Y + Height());
  if (Enabled) {
    Canvas->StretchDraw(target, image);
    return;
  }
  // Built again on each disabled draw; the item's own picture is not changed.
  TPngImage disabled;
  MakeDisabledImage(*image, disabled);
  Canvas->StretchDraw(target, &disabled);
}

// --- stored bytes ---------------------------------------------------------------------------------

namespace SPUtils {

// Stores the count, then a name and the PNG bytes for each item, both as strings.
// ReadPngImagesData reads in the same order, so the two must change together.
void WritePngImagesData(const TspPngImageItems& Items, TStream& Stream) {
  Stream.WriteInteger(Items.Count());
  for (int i = 0; i < Items.Count(); ++i) {
    TspPngImageItem* item = Items.GetItem(i);
    Stream.WriteString(item->Name);
    TMemoryStream png;
    // An empty picture is stored as an empty string, which the reader turns back into an empty
    // picture.
    if (!item->PngImage()->Empty()) item->PngImage()->SaveToStream(png);
    Stream.WriteString(std::string(reinterpret_cast<const char*>(png.Memory()), std::size_t(png.Size())));
  }
}

// Reads and decodes everything into `entries` before touching Items, so damaged data throws and
// leaves the old items in place.
void ReadPngImagesData(TspPngImageItems& Items, TStream& Stream) {
  struct Entry {
    std::string name;
    std::unique_ptr<TPngImage> image;
  };
  std::vector<Entry> entries;
  // Checked before the loop with a 64-bit product that cannot overflow: with 20 bytes left, a
  // count of 3 needs 24 and is refused.
  const std::int32_t count = Stream.ReadInteger();
  // Each item takes at least its two lengths.
  if (count < 0 || std::int64_t(count) * 8 > Stream.Remaining())
    throw EReadError("PNG image list data: item count " + std::to_string(count) + " exceeds the data");
  for (std::int32_t i = 0; i < count; ++i) {
    Entry entry;
    entry.name = Stream.ReadString();
    const std::string bytes = Stream.ReadString();
    entry.image = std::make_unique<TPngImage>();
    if (!bytes.empty()) {
      TMemoryStream png;
      png.WriteBuffer(bytes.data(), std::int64_t(bytes.size()));
      // Back to the start, since writing left the position at the end.
      png.SetPosition(0);
      try {
        entry.image->LoadFromStream(png);
      } catch (const Exception& e) {
        throw EReadError("PNG image list data: item " + std::to_string(i) + " (\"" + entry.name +
                         "\") is not a readable PNG: " + e.Message);
      }
    }
    entries.push_back(std::move(entry));
  }
  Items.BeginUpdate();
  try {
    Items.Clear();
    for (Entry& entry : entries) {
      TspPngImageItem* item = Items.Add();
      item->SetPngImage(entry.image.get());
      // Set after Add, whose new item already carries a default name.
      item->Name = entry.name;
    }
  } catch (...) {
    // Balances BeginUpdate on failure as well, before the error goes on to the caller.
    Items.EndUpdate();
    throw;
  }
  Items.EndUpdate();
}

}  // namespace SPUtils

void RegisterPngImageList() { RegisterClass(ClassOf<TspPNGImageList>()); }
