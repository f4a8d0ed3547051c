// TCustomImageList and TImageList: equal-sized images with masks or alpha, drawn normally,
// blended, as masks or greyed for disabled controls, with change links for their users. The
// images live in an image list of the window layer, whose handle windows draw from.
#pragma once

#include <cstdint>
#include <vector>

#include "vcl/Colors.h"
#include "vcl/Component.h"
#include "vcl/Forward.h"
#include "vcl/Types.h"
#include "win32/ImageList.h"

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
  int Count() const;
  // The window layer's list, owned by this object for its whole life (size changes keep it).
  HIMAGELIST Handle() const { return handle_; }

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
  // Inserts what ImageList_Add / ImageList_AddMasked added at the end at `index` instead.
  void MoveAddedTo(int first, int index);
  void DrawDisabled(int index, TCanvas* canvas, int x, int y);

  HIMAGELIST handle_ = nullptr;
  int width_ = 16;
  int height_ = 16;
  TColor bkColor_ = clNone;
  std::vector<TChangeLink*> links_;
};

class TImageList : public TCustomImageList {
 public:
  using TCustomImageList::TCustomImageList;
};
