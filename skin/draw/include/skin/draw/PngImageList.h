// TspPNGImageList: an image list whose pictures are PNG images with alpha. The list underneath
// holds one plain placeholder per item, so counts and indexes are an ordinary image list's; drawing
// draws the PNG instead, disabled images at half opacity.
#pragma once

#include <memory>
#include <string>

#include "skin/draw/Forward.h"
#include "vcl/Collection.h"
#include "vcl/Forward.h"
#include "vcl/ImgList.h"
#include "vcl/Stream.h"

class TspPngImageItem : public TCollectionItem {
 public:
  // Named "PngImage<index>"; inserts its placeholder into the owning list.
  explicit TspPngImageItem(TCollection* Collection);
  // Removes its placeholder while the list still holds one at its index.
  ~TspPngImageItem() override;

  // From another item: its PNG image and name.
  void Assign(const TPersistent* Source) override;
  std::string GetDisplayName() const override;

  TPngImage* PngImage() const { return pngImage_.get(); }
  // Copies `Value` and reports the item changed.
  void SetPngImage(const TPngImage* Value);
  std::string Name;

 private:
  TspPNGImageList* List() const;
  std::unique_ptr<TPngImage> pngImage_;
};

class TspPngImageItems : public TCollection {
 public:
  explicit TspPngImageItems(TspPNGImageList* AOwner);
  TPersistent* GetOwner() const override;
  TspPngImageItem* GetItem(int Index) const { return ItemsAs<TspPngImageItem>(Index); }
  void SetItem(int Index, const TspPngImageItem* Value) { TCollection::SetItem(Index, Value); }
  TspPngImageItem* Add() { return static_cast<TspPngImageItem*>(TCollection::Add()); }

 private:
  TspPNGImageList* owner_;
};

class TspPNGImageList : public TCustomImageList {
 public:
  explicit TspPNGImageList(TComponent* AOwner);
  ~TspPNGImageList() override;

  TspPngImageItems* PngImages() const { return pngImages_.get(); }
  void SetPngImages(const TspPngImageItems* Value);
  int GetPngWidth() const { return Width(); }
  int GetPngHeight() const { return Height(); }
  // A new size empties the list and, unless the form is being read, the items.
  void SetPngWidth(int Value);
  void SetPngHeight(int Value);

  // A monochrome placeholder of the list's size at `Index`, and its removal.
  void InsertBitMap(int Index);
  void DeleteBitMap(int Index);

  // The items' PNG bytes ("PngImagesData") for the form filer.
  void DefineProperties(TFiler& Filer) override;

  // The picture a disabled item is drawn with: the PNG at about half its opacity (alpha x 128 /
  // 256 with an alpha channel or colour, 127 for grey and palette images), bit-transparent pixels
  // fully transparent.
  static void MakeDisabledImage(const TPngImage& Source, TPngImage& Result);

 protected:
  void DoDraw(int Index, TCanvas* Canvas, int X, int Y, UINT Style, bool Enabled = true) override;

 private:
  std::unique_ptr<TspPngImageItems> pngImages_;
};

namespace SPUtils {
// The items as bytes: a count, then each item's name and PNG file.
void WritePngImagesData(const TspPngImageItems& Items, TStream& Stream);
// Replaces the items by those in the stream. Malformed data (a count or length past the data, PNG
// bytes that do not decode) raises EReadError and leaves the items as they were.
void ReadPngImagesData(TspPngImageItems& Items, TStream& Stream);
}  // namespace SPUtils

// Registers the list's class with the class registry.
void RegisterPngImageList();
