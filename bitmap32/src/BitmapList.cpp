// Bitmap lists: items owning one bitmap each, their collection and the component that streams it.
#include "bitmap32/BitmapList.h"

#include <string>

#include "vcl/Filer.h"

namespace Bmp32 {
namespace {

// Hands the filer the bitmap's own properties under the item's "Bitmap." prefix.
class PrefixedFiler : public TFiler {
 public:
  // Opens on the inner filer's stream but also keeps a reference to that filer, which must outlive
  // this object.
  PrefixedFiler(TFiler& inner, std::string prefix) : TFiler(inner.Stream()), inner_(inner), prefix_(std::move(prefix)) {
    // Items have no ancestor of their own: a bitmap stores its data whenever it holds pixels.
    Root = inner.Root;
  }
  // Only the name changes: a property X reaches the inner filer as "Bitmap.X", and the callbacks
  // and hasData pass through as given.
  void DefineProperty(const std::string& name, const TReaderProc& read, const TWriterProc& write,
                      bool hasData) override {
    inner_.DefineProperty(prefix_ + name, read, write, hasData);
  }
  void DefineBinaryProperty(const std::string& name, const TStreamProc& read, const TStreamProc& write,
                            bool hasData) override {
    inner_.DefineBinaryProperty(prefix_ + name, read, write, hasData);
  }

 private:
  TFiler& inner_;
  std::string prefix_;
};

}  // namespace

TBitmap32Item::TBitmap32Item(TCollection* collection)
    : TCollectionItem(collection), bitmap_(std::make_unique<TBitmap32>()) {}

TBitmap32Item::~TBitmap32Item() = default;

// Another item hands over its bitmap's content; any other source goes to the base class, null
// included, since dynamic_cast yields null for it.
void TBitmap32Item::Assign(const TPersistent* source) {
  if (auto other = dynamic_cast<const TBitmap32Item*>(source)) {
    bitmap_->Assign(other->Bitmap());
    return;
  }
  TCollectionItem::Assign(source);
}

// Each setting is stored only when it differs from the value tested in its hasData argument. A
// setting missing from the stream is not touched on reading, so the bitmap keeps what it had.
void TBitmap32Item::DefineProperties(TFiler& filer) {
  TCollectionItem::DefineProperties(filer);
  TBitmap32& bitmap = *bitmap_;
  filer.DefineProperty(
      "Bitmap.DrawMode",
      [&bitmap](TReader& reader) {
        const int mode = reader.ReadInteger();
        // The range is checked before the cast, so the bitmap never receives a mode outside the
        // enumeration from here.
        if (mode < dmOpaque || mode > dmCustom) throw EReadError("Invalid property value");
        bitmap.SetDrawMode(TDrawMode(mode));
      },
      [&bitmap](TWriter& writer) { writer.WriteInteger(bitmap.DrawMode()); }, bitmap.DrawMode() != dmOpaque);
  filer.DefineProperty(
      "Bitmap.MasterAlpha",
      [&bitmap](TReader& reader) {
        const int alpha = reader.ReadInteger();
        // Tested while still signed: as an unsigned 32-bit value, -1 would turn into 4294967295.
        if (alpha < 0 || alpha > 255) throw EReadError("Invalid property value");
        bitmap.SetMasterAlpha(std::uint32_t(alpha));
      },
      [&bitmap](TWriter& writer) { writer.WriteInteger(std::int32_t(bitmap.MasterAlpha())); },
      bitmap.MasterAlpha() != 255);
  // Colours go through 64 bits because an opaque one exceeds a signed 32-bit integer: 0xFF000000
  // is 4278190080.
  filer.DefineProperty(
      "Bitmap.OuterColor", [&bitmap](TReader& reader) { bitmap.SetOuterColor(TColor32(reader.ReadInt64())); },
      [&bitmap](TWriter& writer) { writer.WriteInt64(std::int64_t(bitmap.OuterColor())); },
      bitmap.OuterColor() != 0);
  filer.DefineProperty(
      "Bitmap.StretchFilter",
      [&bitmap](TReader& reader) {
        const int filter = reader.ReadInteger();
        if (filter < sfNearest || filter > sfMitchell) throw EReadError("Invalid property value");
        bitmap.SetStretchFilter(TStretchFilter(filter));
      },
      [&bitmap](TWriter& writer) { writer.WriteInteger(bitmap.StretchFilter()); }, bitmap.StretchFilter() != sfNearest);
  // The bitmap defines its own properties under the same prefix as the four above, so its names
  // must not clash with theirs.
  PrefixedFiler prefixed(filer, "Bitmap.");
  bitmap.DefineProperties(prefixed);
}

TBitmap32List::TBitmap32List(TComponent* owner)
    : TComponent(owner), bitmaps_(std::make_unique<TBitmap32Collection>(this, ClassOf<TBitmap32Item>())) {}

TBitmap32List::~TBitmap32List() = default;

void TBitmap32List::DefineProperties(TFiler& filer) {
  TComponent::DefineProperties(filer);
  TBitmap32Collection& bitmaps = *bitmaps_;
  // An empty list stores no "Bitmaps" property at all.
  filer.DefineProperty(
      "Bitmaps",
      [this, &bitmaps](TReader& reader) {
        // Read aside and taken over whole: a refused item leaves the list as it was.
        TBitmap32Collection read(this, ClassOf<TBitmap32Item>());
        reader.ReadCollection(read);
        bitmaps.Assign(&read);
      },
      [&bitmaps](TWriter& writer) { writer.WriteCollection(bitmaps); }, bitmaps.Count() > 0);
}

}  // namespace Bmp32
