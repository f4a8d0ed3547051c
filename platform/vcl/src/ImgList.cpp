// Image lists: the class library's face of the window layer's image lists, with the greyed look
// of disabled controls drawn here.
#include "vcl/ImgList.h"

#include <algorithm>

#include "vcl/Bitmap.h"
#include "vcl/Canvas.h"
#include "vcl/Icon.h"
#include "win32/Gdi.h"
#include "win32/ScratchBitmap.h"
#include "win32/Surface.h"

namespace {

// Pattern where the source is white, the destination where it is black.
constexpr DWORD kPaintWhereSourceWhite = 0x00E20746;

using platform::ScratchBitmap;

// clNone is a marker rather than a colour, so it is mapped to CLR_NONE before ColorToRGB can see
// it.
COLORREF ListColor(TColor color) { return color == clNone ? CLR_NONE : COLORREF(ColorToRGB(color)); }

}  // namespace

// A link and its list may go in either order: the link takes itself off the list here, and the
// list's destructor clears Sender in the links that remain.
TChangeLink::~TChangeLink() {
  if (Sender) Sender->UnRegisterChanges(this);
}

void TChangeLink::Change() {
  if (OnChange) OnChange(Sender);
}

TCustomImageList::TCustomImageList(TComponent* owner) : TCustomImageList(owner, 16, 16) {}

// Sizes below 1 are raised to 1. The native list holds 32-bit colour plus a mask, starting with
// room for 4 images and growing by 4. width_, height_ and bkColor_ repeat settings of the native
// list, so a setter has to update both.
TCustomImageList::TCustomImageList(TComponent* owner, int width, int height) : TComponent(owner) {
  width_ = std::max(width, 1);
  height_ = std::max(height, 1);
  handle_ = ImageList_Create(width_, height_, ILC_COLOR32 | ILC_MASK, 4, 4);
}

TCustomImageList::~TCustomImageList() {
  for (TChangeLink* link : links_) link->Sender = nullptr;
  ImageList_Destroy(handle_);
}

int TCustomImageList::Count() const { return ImageList_GetImageCount(handle_); }

// Copies the settings and the images but not the links or OnChange, which stay with their own
// list. Listeners hear of it once, after everything is in place.
void TCustomImageList::Assign(const TPersistent* source) {
  if (auto list = dynamic_cast<const TCustomImageList*>(source)) {
    if (list == this) return;
    width_ = list->width_;
    height_ = list->height_;
    bkColor_ = list->bkColor_;
    BlendColor = list->BlendColor;
    DrawingStyle = list->DrawingStyle;
    ImageType = list->ImageType;
    platform::AssignImageList(handle_, list->handle_);
    Change();
    return;
  }
  TComponent::Assign(source);
}

void TCustomImageList::SetWidth(int width) {
  if (width == width_ || width <= 0) return;
  width_ = width;
  // Changing the size of a native list also removes its images, so they have to be added again
  // afterwards.
  ImageList_SetIconSize(handle_, width_, height_);
  Change();
}

void TCustomImageList::SetHeight(int height) {
  if (height == height_ || height <= 0) return;
  height_ = height;
  ImageList_SetIconSize(handle_, width_, height_);
  Change();
}

void TCustomImageList::SetBkColor(TColor color) {
  if (color == bkColor_) return;
  bkColor_ = color;
  ImageList_SetBkColor(handle_, ListColor(color));
  Change();
}

// Moves the images appended from first onward so that they start at index, in the same order. With
// A B C and X added at 3, index 1 swaps 3 with 2, then 2 with 1, giving A X B C. A negative index,
// or one at or past first, leaves them at the end.
void TCustomImageList::MoveAddedTo(int first, int index) {
  const int count = Count();
  if (first < 0 || index < 0 || index >= first) return;
  // Each added image bubbles down to its place, the ones after it moving up by one.
  for (int added = first; added < count; ++added)
    for (int at = added; at > index + (added - first); --at) ImageList_Copy(handle_, at, handle_, at - 1, ILCF_SWAP);
}

// Returns the index of the first image added, or -1. A bitmap several images wide adds them all in
// one call, and an empty mask counts as none.
int TCustomImageList::Add(TBitmap* image, TBitmap* mask) {
  if (!image || image->Empty()) return -1;
  const int first = ImageList_Add(handle_, image->Handle(), mask && !mask->Empty() ? mask->Handle() : nullptr);
  if (first >= 0) Change();
  return first;
}

int TCustomImageList::AddMasked(TBitmap* image, TColor maskColor) {
  if (!image || image->Empty()) return -1;
  // clDefault stands for the bitmap's own transparent colour.
  const TColor key = maskColor == clDefault ? image->TransparentColor() : maskColor;
  const int first = ImageList_AddMasked(handle_, image->Handle(), COLORREF(ColorToRGB(key)));
  if (first >= 0) Change();
  return first;
}

int TCustomImageList::AddIcon(TIcon* icon) {
  if (!icon || icon->Empty()) return -1;
  TBitmap bitmap;
  bitmap.Assign(icon);
  // No mask is passed, so transparency has to come from the bitmap's own alpha.
  return Add(&bitmap, nullptr);
}

// The native list can only append here, so the images are added at the end and then moved. Change
// comes after the move, so listeners do not see the order in between.
void TCustomImageList::Insert(int index, TBitmap* image, TBitmap* mask) {
  if (!image || image->Empty()) return;
  const int first = ImageList_Add(handle_, image->Handle(), mask && !mask->Empty() ? mask->Handle() : nullptr);
  if (first < 0) return;
  MoveAddedTo(first, index);
  Change();
}

void TCustomImageList::InsertMasked(int index, TBitmap* image, TColor maskColor) {
  if (!image || image->Empty()) return;
  const TColor key = maskColor == clDefault ? image->TransparentColor() : maskColor;
  const int first = ImageList_AddMasked(handle_, image->Handle(), COLORREF(ColorToRGB(key)));
  if (first < 0) return;
  MoveAddedTo(first, index);
  Change();
}

// -1 empties the list; other indexes out of range are ignored without an event.
void TCustomImageList::Delete(int index) {
  if (index == -1) {
    Clear();
    return;
  }
  if (index < 0 || index >= Count()) return;
  ImageList_Remove(handle_, index);
  Change();
}

void TCustomImageList::Replace(int index, TBitmap* image, TBitmap* mask) {
  if (index < 0 || index >= Count() || !image || image->Empty()) return;
  if (ImageList_Replace(handle_, index, image->Handle(), mask && !mask->Empty() ? mask->Handle() : nullptr))
    Change();
}

void TCustomImageList::ReplaceMasked(int index, TBitmap* image, TColor maskColor) {
  if (index < 0 || index >= Count() || !image || image->Empty()) return;
  // Added masked at the end, its first image swapped into place, the old one and the rest removed.
  const TColor key = maskColor == clDefault ? image->TransparentColor() : maskColor;
  const int added = ImageList_AddMasked(handle_, image->Handle(), COLORREF(ColorToRGB(key)));
  if (added < 0) return;
  ImageList_Copy(handle_, index, handle_, added, ILCF_SWAP);
  // Runs from the end so that the remaining indexes stay valid. With 4 images and a bitmap two
  // images wide, added is 4: after the swap, 5 is removed, then 4, which now holds the old image.
  for (int last = Count() - 1; last >= added; --last) ImageList_Remove(handle_, last);
  Change();
}

void TCustomImageList::Move(int currentIndex, int newIndex) {
  if (currentIndex < 0 || currentIndex >= Count() || newIndex < 0 || newIndex >= Count() || currentIndex == newIndex)
    return;
  const int step = newIndex > currentIndex ? 1 : -1;
  // Swapping neighbour by neighbour keeps the others in order: moving 0 to 2 in A B C D gives B A
  // C D, then B C A D. One direct swap would put C first.
  for (int at = currentIndex; at != newIndex; at += step) ImageList_Copy(handle_, at, handle_, at + step, ILCF_SWAP);
  Change();
}

void TCustomImageList::Clear() {
  if (Count() == 0) return;
  ImageList_Remove(handle_, -1);
  Change();
}

void TCustomImageList::Draw(TCanvas* canvas, int x, int y, int index, bool enabled) {
  Draw(canvas, x, y, index, DrawingStyle, ImageType, enabled);
}

void TCustomImageList::Draw(TCanvas* canvas, int x, int y, int index, TDrawingStyle style, TImageType type,
                            bool enabled) {
  if (!canvas) return;
  // Indexed by TDrawingStyle, so the entries must keep that enum's order.
  static constexpr UINT kStyles[] = {ILD_FOCUS, ILD_SELECTED, ILD_NORMAL, ILD_TRANSPARENT};
  DoDraw(index, canvas, x, y, kStyles[style] | (type == itMask ? ILD_MASK : 0), enabled);
}

void TCustomImageList::DoDraw(int index, TCanvas* canvas, int x, int y, UINT style, bool enabled) {
  if (index < 0 || index >= Count()) return;
  if (enabled) {
    // The two zeros ask for the image's full size. A BlendColor of clNone is replaced by the
    // highlight colour, so blended styles have something to blend with.
    ImageList_DrawEx(handle_, index, canvas->Handle(), x, y, 0, 0, ListColor(bkColor_),
                     ListColor(BlendColor == clNone ? clHighlight : BlendColor), style);
  } else {
    // The greyed look has one form: drawing style and image type play no part in it.
    DrawDisabled(index, canvas, x, y);
  }
}

void TCustomImageList::DrawDisabled(int index, TCanvas* canvas, int x, int y) {
  auto image = platform::GetImageListImage(handle_, index);
  if (!image) return;
  // The greyed look: every opaque pixel that is not white, drawn in the highlight colour one pixel
  // down and right, then in the shadow colour in place.
  ScratchBitmap ink(width_, height_);
  if (!ink.ok()) return;
  for (std::size_t i = 0; i < image->pixels.size(); ++i) {
    const std::uint32_t p = image->pixels[i];
    // With alpha, half or more counts as opaque: 0x80336699 is inked, 0x7F336699 is not. Without
    // alpha, the image's clear flags decide.
    const bool opaque = image->alpha ? (p >> 24) >= 128 : !image->clear[i];
    ink.at(i) = opaque && (p & 0xFFFFFF) != 0xFFFFFF ? 0x00FFFFFF : 0;
  }
  const TColor previousColor = canvas->Brush()->Color();
  const TBrushStyle previousStyle = canvas->Brush()->Style();
  canvas->Brush()->SetColor(clBtnHighlight);
  // The highlight goes first, so the shadow drawn next covers it where they overlap and leaves a
  // light edge at the lower right.
  BitBlt(canvas->Handle(), x + 1, y + 1, width_, height_, ink.dc(), 0, 0, kPaintWhereSourceWhite);
  canvas->Brush()->SetColor(clBtnShadow);
  BitBlt(canvas->Handle(), x, y, width_, height_, ink.dc(), 0, 0, kPaintWhereSourceWhite);
  canvas->Brush()->SetColor(previousColor);
  // Must follow SetColor, which turns a clear brush solid; in the other order a clear brush would
  // come back solid.
  canvas->Brush()->SetStyle(previousStyle);
}

bool TCustomImageList::GetBitmap(int index, TBitmap* image) {
  if (!image || index < 0 || index >= Count()) return false;
  image->SetSize(width_, height_);
  DoDraw(index, image->Canvas(), 0, 0, ILD_NORMAL, true);
  return true;
}

void TCustomImageList::GetIcon(int index, TIcon* icon) {
  if (!icon) return;
  // The icon object takes ownership of the new handle. A bad index empties it rather than leaving
  // the old picture.
  icon->SetHandle(index < 0 || index >= Count() ? nullptr : ImageList_GetIcon(handle_, index, ILD_NORMAL));
}

// A link belongs to one list at a time: registering it here takes it off its former list, and
// registering it twice has no effect. The list keeps bare pointers and does not own the links.
void TCustomImageList::RegisterChanges(TChangeLink* link) {
  if (!link || std::find(links_.begin(), links_.end(), link) != links_.end()) return;
  if (link->Sender && link->Sender != this) link->Sender->UnRegisterChanges(link);
  link->Sender = this;
  links_.push_back(link);
}

void TCustomImageList::UnRegisterChanges(TChangeLink* link) {
  auto found = std::find(links_.begin(), links_.end(), link);
  if (found == links_.end()) return;
  links_.erase(found);
  link->Sender = nullptr;
}

void TCustomImageList::Change() {
  if (OnChange) OnChange(this);
  // A link may unregister itself from its handler.
  const std::vector<TChangeLink*> links = links_;
  // Walks the copy but checks each link against the live list, so one removed or destroyed by an
  // earlier handler is skipped. Links added meanwhile wait for the next change.
  for (TChangeLink* link : links)
    if (std::find(links_.begin(), links_.end(), link) != links_.end()) link->Change();
}
