// TCustomImageList and TImageList: equal-sized images with masks or alpha, drawn normally,
// blended, as masks or greyed for disabled controls, with change links for their users.
#pragma once

#include <cstdint>
#include <vector>

#include "vcl/Colors.h"
#include "vcl/Component.h"
#include "vcl/Types.h"

class TBitmap;
class TCanvas;
class TIcon;
class TCustomImageList;

// Drawing flags of image lists.
inline constexpr UINT ILD_NORMAL = 0x0000;
inline constexpr UINT ILD_TRANSPARENT = 0x0001;
inline constexpr UINT ILD_BLEND25 = 0x0002;
inline constexpr UINT ILD_BLEND50 = 0x0004;
inline constexpr UINT ILD_MASK = 0x0010;
inline constexpr UINT ILD_IMAGE = 0x0020;
inline constexpr UINT ILD_FOCUS = ILD_BLEND25;
inline constexpr UINT ILD_SELECTED = ILD_BLEND50;

enum TDrawingStyle { dsFocus, dsSelected, dsNormal, dsTransparent };
enum TImageType { itImage, itMask };

// A user's hold on an image list: told of every change; Sender becomes null when the list goes.
class TChangeLink : public TObject {
 public:
  ~TChangeLink() override;
  TCustomImageList* Sender = nullptr;
  TNotifyEvent OnChange;
  virtual void Change();
};

class TCustomImageList : public TComponent {
 public:
  explicit TCustomImageList(TComponent* owner);
  TCustomImageList(TComponent* owner, int width, int height);
  ~TCustomImageList() override;

  // From another list: its size, settings and images.
  void Assign(const TPersistent* source) override;

  int Width() const { return width_; }
  // A new width or height removes every image.
  void SetWidth(int width);
  int Height() const { return height_; }
  void SetHeight(int height);
  int Count() const { return int(images_.size()); }

  // clNone: transparent pixels show what lies beneath; otherwise they take this colour (normal
  // drawing only).
  TColor BkColor() const { return bkColor_; }
  void SetBkColor(TColor color);
  // The colour of focused and selected drawing; clNone means the highlight colour.
  TColor BlendColor = clNone;
  TDrawingStyle DrawingStyle = dsNormal;
  TImageType ImageType = itImage;

  // Adds the images of `image`, one per Width columns (at least one); with `mask`, its white
  // pixels are transparent; a 32-bit image with alpha keeps it. Returns the first new index.
  int Add(TBitmap* image, TBitmap* mask);
  // As Add, transparent where the image has `maskColor` (clDefault: its transparent colour).
  int AddMasked(TBitmap* image, TColor maskColor);
  int AddIcon(TIcon* icon);
  // Insertions at an index outside 0..Count add at the end.
  void Insert(int index, TBitmap* image, TBitmap* mask);
  void InsertMasked(int index, TBitmap* image, TColor maskColor);
  // Indexes outside the list are ignored; Delete(-1) removes every image.
  void Delete(int index);
  void Replace(int index, TBitmap* image, TBitmap* mask);
  void ReplaceMasked(int index, TBitmap* image, TColor maskColor);
  void Move(int currentIndex, int newIndex);
  void Clear();

  // Draws image `index` at (x, y) in the list's drawing style and image type; disabled images are
  // drawn greyed: embossed in the highlight and shadow colours.
  void Draw(TCanvas* canvas, int x, int y, int index, bool enabled = true);
  void Draw(TCanvas* canvas, int x, int y, int index, TDrawingStyle style, TImageType type, bool enabled = true);
  // The image on `image`, sized to the list (a bitmap of another size is resized); false for an
  // index outside the list.
  bool GetBitmap(int index, TBitmap* image);
  // The image as an icon; an index outside the list empties it.
  void GetIcon(int index, TIcon* icon);

  void RegisterChanges(TChangeLink* link);
  void UnRegisterChanges(TChangeLink* link);
  TNotifyEvent OnChange;

 protected:
  // Draws one image with ILD_* flags; overridable so that lists of other picture kinds draw their
  // own. Indexes outside the list draw nothing.
  virtual void DoDraw(int index, TCanvas* canvas, int x, int y, UINT style, bool enabled = true);
  // Fires OnChange and tells the change links.
  virtual void Change();

 private:
  struct Image {
    std::vector<std::uint32_t> pixels;  // 0xAARRGGBB, alpha meaningful when `alpha`
    std::vector<std::uint8_t> clear;    // 1 where the image is transparent
    bool alpha = false;
  };
  std::vector<Image> Split(TBitmap* image, TBitmap* mask, bool useKey, TColor key) const;
  void InsertImages(int index, std::vector<Image> images);
  void DrawImage(const Image& image, TCanvas* canvas, int x, int y, UINT style);
  void DrawDisabled(const Image& image, TCanvas* canvas, int x, int y);

  int width_ = 16;
  int height_ = 16;
  TColor bkColor_ = clNone;
  std::vector<Image> images_;
  std::vector<TChangeLink*> links_;
};

class TImageList : public TCustomImageList {
 public:
  using TCustomImageList::TCustomImageList;
};
