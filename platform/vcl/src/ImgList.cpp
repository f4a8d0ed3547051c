// Image lists: images cut from bitmaps, masked, alpha and greyed drawing through GDI transfers.
#include "vcl/ImgList.h"

#include <algorithm>

#include "vcl/Bitmap.h"
#include "vcl/Icon.h"
#include "win32/Gdi.h"
#include "win32/Icons.h"
#include "win32/Surface.h"

namespace {

// Pattern where the source is white, the destination where it is black.
constexpr DWORD kPaintWhereSourceWhite = 0x00E20746;

// A 32-bit top-down section in a memory device context, for the length of a scope.
class ScratchBitmap {
 public:
  ScratchBitmap(int width, int height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    bitmap_ = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    bits_ = static_cast<std::uint32_t*>(bits);
    dc_ = CreateCompatibleDC(nullptr);
    previous_ = SelectObject(dc_, bitmap_);
  }
  ~ScratchBitmap() {
    SelectObject(dc_, previous_);
    DeleteDC(dc_);
    DeleteObject(bitmap_);
  }
  ScratchBitmap(const ScratchBitmap&) = delete;
  ScratchBitmap& operator=(const ScratchBitmap&) = delete;
  bool ok() const { return bits_ != nullptr; }
  HDC dc() const { return dc_; }
  std::uint32_t& at(std::size_t i) { return bits_[i]; }

 private:
  HBITMAP bitmap_ = nullptr;
  std::uint32_t* bits_ = nullptr;
  HDC dc_ = nullptr;
  HGDIOBJ previous_ = nullptr;
};

std::uint32_t Mix(std::uint32_t pixel, std::uint32_t with, int percent) {
  auto channel = [&](int shift) {
    const int a = int((pixel >> shift) & 0xFF), b = int((with >> shift) & 0xFF);
    return std::uint32_t((a * (100 - percent) + b * percent + 50) / 100) << shift;
  };
  return (pixel & 0xFF000000) | channel(16) | channel(8) | channel(0);
}

}  // namespace

TChangeLink::~TChangeLink() {
  if (Sender) Sender->UnRegisterChanges(this);
}

void TChangeLink::Change() {
  if (OnChange) OnChange(Sender);
}

TCustomImageList::TCustomImageList(TComponent* owner) : TComponent(owner) {}

TCustomImageList::TCustomImageList(TComponent* owner, int width, int height) : TComponent(owner) {
  width_ = std::max(width, 1);
  height_ = std::max(height, 1);
}

TCustomImageList::~TCustomImageList() {
  for (TChangeLink* link : links_) link->Sender = nullptr;
}

void TCustomImageList::Assign(const TPersistent* source) {
  if (auto list = dynamic_cast<const TCustomImageList*>(source)) {
    if (list == this) return;
    width_ = list->width_;
    height_ = list->height_;
    bkColor_ = list->bkColor_;
    BlendColor = list->BlendColor;
    DrawingStyle = list->DrawingStyle;
    ImageType = list->ImageType;
    images_ = list->images_;
    Change();
    return;
  }
  TComponent::Assign(source);
}

void TCustomImageList::SetWidth(int width) {
  if (width == width_ || width <= 0) return;
  width_ = width;
  images_.clear();
  Change();
}

void TCustomImageList::SetHeight(int height) {
  if (height == height_ || height <= 0) return;
  height_ = height;
  images_.clear();
  Change();
}

void TCustomImageList::SetBkColor(TColor color) {
  if (color == bkColor_) return;
  bkColor_ = color;
  Change();
}

std::vector<TCustomImageList::Image> TCustomImageList::Split(TBitmap* image, TBitmap* mask, bool useKey,
                                                              TColor key) const {
  std::vector<Image> result;
  if (!image || image->Empty()) return result;
  const platform::pictures::Picture picture = image->ToPicture();
  platform::pictures::Picture maskPicture;
  if (mask && !mask->Empty()) maskPicture = mask->ToPicture();
  bool alpha = false;
  if (image->PixelFormat() == pf32bit)
    for (std::uint32_t p : picture.pixels)
      if (p >> 24) alpha = true;
  const std::uint32_t keyPixel =
      platform::gdi::PixelFromColorref(ColorToRGB(key == clDefault ? image->TransparentColor() : key));
  const int count = std::max(1, picture.width / width_);
  for (int n = 0; n < count; ++n) {
    Image cut;
    cut.alpha = alpha;
    cut.pixels.assign(std::size_t(width_) * std::size_t(height_), 0);
    cut.clear.assign(cut.pixels.size(), 1);
    for (int y = 0; y < height_ && y < picture.height; ++y) {
      for (int x = 0; x < width_; ++x) {
        const int sx = n * width_ + x;
        if (sx >= picture.width) break;
        const std::size_t i = std::size_t(y) * std::size_t(width_) + std::size_t(x);
        const std::uint32_t p = picture.at(sx, y);
        cut.pixels[i] = alpha ? p : (p | 0xFF000000);
        bool clear = false;
        if (alpha) {
          clear = (p >> 24) == 0;
        } else if (useKey) {
          clear = (p & 0xFFFFFF) == keyPixel;
        } else if (sx < maskPicture.width && y < maskPicture.height) {
          clear = (maskPicture.at(sx, y) & 0xFFFFFF) != 0;
        }
        cut.clear[i] = clear;
      }
    }
    result.push_back(std::move(cut));
  }
  return result;
}

void TCustomImageList::InsertImages(int index, std::vector<Image> images) {
  if (images.empty()) return;
  if (index < 0 || index > Count()) index = Count();
  images_.insert(images_.begin() + index, std::make_move_iterator(images.begin()),
                 std::make_move_iterator(images.end()));
  Change();
}

int TCustomImageList::Add(TBitmap* image, TBitmap* mask) {
  std::vector<Image> images = Split(image, mask, false, clNone);
  if (images.empty()) return -1;
  const int first = Count();
  InsertImages(first, std::move(images));
  return first;
}

int TCustomImageList::AddMasked(TBitmap* image, TColor maskColor) {
  std::vector<Image> images = Split(image, nullptr, true, maskColor);
  if (images.empty()) return -1;
  const int first = Count();
  InsertImages(first, std::move(images));
  return first;
}

int TCustomImageList::AddIcon(TIcon* icon) {
  if (!icon || icon->Empty()) return -1;
  TBitmap bitmap;
  bitmap.Assign(icon);
  return Add(&bitmap, nullptr);
}

void TCustomImageList::Insert(int index, TBitmap* image, TBitmap* mask) {
  InsertImages(index, Split(image, mask, false, clNone));
}

void TCustomImageList::InsertMasked(int index, TBitmap* image, TColor maskColor) {
  InsertImages(index, Split(image, nullptr, true, maskColor));
}

void TCustomImageList::Delete(int index) {
  if (index == -1) {
    Clear();
    return;
  }
  if (index < 0 || index >= Count()) return;
  images_.erase(images_.begin() + index);
  Change();
}

void TCustomImageList::Replace(int index, TBitmap* image, TBitmap* mask) {
  if (index < 0 || index >= Count()) return;
  std::vector<Image> images = Split(image, mask, false, clNone);
  if (images.empty()) return;
  images_[std::size_t(index)] = std::move(images.front());
  Change();
}

void TCustomImageList::ReplaceMasked(int index, TBitmap* image, TColor maskColor) {
  if (index < 0 || index >= Count()) return;
  std::vector<Image> images = Split(image, nullptr, true, maskColor);
  if (images.empty()) return;
  images_[std::size_t(index)] = std::move(images.front());
  Change();
}

void TCustomImageList::Move(int currentIndex, int newIndex) {
  if (currentIndex < 0 || currentIndex >= Count() || newIndex < 0 || newIndex >= Count() || currentIndex == newIndex)
    return;
  Image moving = std::move(images_[std::size_t(currentIndex)]);
  images_.erase(images_.begin() + currentIndex);
  images_.insert(images_.begin() + newIndex, std::move(moving));
  Change();
}

void TCustomImageList::Clear() {
  if (images_.empty()) return;
  images_.clear();
  Change();
}

void TCustomImageList::Draw(TCanvas* canvas, int x, int y, int index, bool enabled) {
  Draw(canvas, x, y, index, DrawingStyle, ImageType, enabled);
}

void TCustomImageList::Draw(TCanvas* canvas, int x, int y, int index, TDrawingStyle style, TImageType type,
                            bool enabled) {
  if (!canvas) return;
  static constexpr UINT kStyles[] = {ILD_FOCUS, ILD_SELECTED, ILD_NORMAL, ILD_TRANSPARENT};
  DoDraw(index, canvas, x, y, kStyles[style] | (type == itMask ? ILD_MASK : 0), enabled);
}

void TCustomImageList::DoDraw(int index, TCanvas* canvas, int x, int y, UINT style, bool enabled) {
  if (index < 0 || index >= Count()) return;
  if (enabled) {
    DrawImage(images_[std::size_t(index)], canvas, x, y, style);
  } else {
    DrawDisabled(images_[std::size_t(index)], canvas, x, y);
  }
}

void TCustomImageList::DrawImage(const Image& image, TCanvas* canvas, int x, int y, UINT style) {
  HDC target = canvas->Handle();
  const std::size_t count = image.pixels.size();
  if (style & ILD_MASK) {
    // The mask itself: black where the image is, white where it is transparent.
    ScratchBitmap mask(width_, height_);
    if (!mask.ok()) return;
    for (std::size_t i = 0; i < count; ++i) mask.at(i) = image.clear[i] ? 0x00FFFFFF : 0;
    BitBlt(target, x, y, width_, height_, mask.dc(), 0, 0, SRCCOPY);
    return;
  }
  std::uint32_t blendWith = 0;
  int blendPercent = 0;
  if (style & (ILD_BLEND25 | ILD_BLEND50)) {
    blendWith = platform::gdi::PixelFromColorref(ColorToRGB(BlendColor == clNone ? clHighlight : BlendColor));
    blendPercent = (style & ILD_BLEND50) ? 50 : 25;
  }
  auto colour = [&](std::uint32_t p) { return blendPercent ? Mix(p, blendWith, blendPercent) : p; };

  ScratchBitmap picture(width_, height_);
  if (!picture.ok()) return;
  if (bkColor_ != clNone && !(style & ILD_TRANSPARENT)) {
    const std::uint32_t back = platform::gdi::PixelFromColorref(ColorToRGB(bkColor_));
    for (std::size_t i = 0; i < count; ++i) {
      const std::uint32_t p = colour(image.pixels[i]);
      if (image.alpha) {
        const std::uint32_t a = p >> 24;
        std::uint32_t out = 0;
        for (int shift : {0, 8, 16})
          out |= ((((p >> shift) & 0xFF) * a + ((back >> shift) & 0xFF) * (255 - a) + 127) / 255) << shift;
        picture.at(i) = out;
      } else {
        picture.at(i) = image.clear[i] ? back : (p & 0xFFFFFF);
      }
    }
    BitBlt(target, x, y, width_, height_, picture.dc(), 0, 0, SRCCOPY);
    return;
  }
  if (image.alpha) {
    for (std::size_t i = 0; i < count; ++i) {
      const std::uint32_t p = colour(image.pixels[i]), a = p >> 24;
      std::uint32_t out = a << 24;
      for (int shift : {0, 8, 16}) out |= ((((p >> shift) & 0xFF) * a + 127) / 255) << shift;
      picture.at(i) = out;
    }
    BLENDFUNCTION blend;
    blend.AlphaFormat = AC_SRC_ALPHA;
    AlphaBlend(target, x, y, width_, height_, picture.dc(), 0, 0, width_, height_, blend);
    return;
  }
  // Masked: the target is cleared to black under the image, then the image (black where
  // transparent) is merged in.
  ScratchBitmap mask(width_, height_);
  if (!mask.ok()) return;
  // The alpha bytes of the target stay as they are.
  for (std::size_t i = 0; i < count; ++i) {
    mask.at(i) = image.clear[i] ? 0xFFFFFFFF : 0xFF000000;
    picture.at(i) = image.clear[i] ? 0 : (colour(image.pixels[i]) & 0xFFFFFF);
  }
  BitBlt(target, x, y, width_, height_, mask.dc(), 0, 0, SRCAND);
  BitBlt(target, x, y, width_, height_, picture.dc(), 0, 0, SRCPAINT);
}

void TCustomImageList::DrawDisabled(const Image& image, TCanvas* canvas, int x, int y) {
  // The greyed look: every opaque pixel that is not white, drawn in the highlight colour one pixel
  // down and right, then in the shadow colour in place.
  ScratchBitmap ink(width_, height_);
  if (!ink.ok()) return;
  for (std::size_t i = 0; i < image.pixels.size(); ++i) {
    const std::uint32_t p = image.pixels[i];
    const bool opaque = image.alpha ? (p >> 24) >= 128 : !image.clear[i];
    ink.at(i) = opaque && (p & 0xFFFFFF) != 0xFFFFFF ? 0x00FFFFFF : 0;
  }
  const TColor previousColor = canvas->Brush()->Color();
  const TBrushStyle previousStyle = canvas->Brush()->Style();
  canvas->Brush()->SetColor(clBtnHighlight);
  BitBlt(canvas->Handle(), x + 1, y + 1, width_, height_, ink.dc(), 0, 0, kPaintWhereSourceWhite);
  canvas->Brush()->SetColor(clBtnShadow);
  BitBlt(canvas->Handle(), x, y, width_, height_, ink.dc(), 0, 0, kPaintWhereSourceWhite);
  canvas->Brush()->SetColor(previousColor);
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
  if (index < 0 || index >= Count()) {
    icon->SetHandle(nullptr);
    return;
  }
  const Image& image = images_[std::size_t(index)];
  platform::pictures::IconImage made;
  made.width = width_;
  made.height = height_;
  made.color = image.pixels;
  made.mask = image.clear;
  made.hasAlpha = image.alpha;
  made.sourceBitsPerPixel = 32;
  if (!image.alpha)
    for (std::size_t i = 0; i < made.color.size(); ++i)
      if (image.clear[i]) made.color[i] = 0;
  icon->SetHandle(platform::CreateIconFromImage(made, false));
}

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
  for (TChangeLink* link : links)
    if (std::find(links_.begin(), links_.end(), link) != links_.end()) link->Change();
}
