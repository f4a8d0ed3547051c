// Image lists under handles: images cut from bitmaps, kept as pixels with a transparency mask or
// alpha, drawn masked, blended or over a background colour through GDI transfers.
#include "win32/ImageList.h"

#include <algorithm>
#include <utility>
#include <map>
#include <memory>
#include <mutex>

#include "win32/Gdi.h"
#include "win32/Icons.h"
#include "win32/Log.h"
#include "win32/ScratchBitmap.h"
#include "win32/Surface.h"

namespace {

using platform::ScratchBitmap;

// Keeps lists of equally sized images and draws them onto device contexts. A handle is resolved
// through Find, which gives a shared pointer, so a list outlives its removal from the table while
// a call still uses it. Bitmaps enter through Split, which cuts them into pixels plus a map of
// clear pixels; DrawImage later turns these into one or two GDI transfers. The table lock covers
// lookup, registration and removal, not the contents of a list.
constexpr platform::Logger kImageListLog("imagelist");

using Image = platform::ImageListImage;

// The images are cut to width x height, so a change of size has to empty the list, as
// ImageList_SetIconSize does. CLR_NONE as background means drawing with transparency.
struct ImageListObject {
  int width = 16;
  int height = 16;
  UINT flags = 0;
  COLORREF background = CLR_NONE;
  std::vector<Image> images;
};

// The live lists; a handle is its object's address, looked up before every use. Lists are used
// on the GUI thread, the lock only keeps the table itself whole.
std::mutex& TableLock() {
  static std::mutex lock;
  return lock;
}

std::map<HIMAGELIST, std::shared_ptr<ImageListObject>>& ImageListTable() {
  static std::map<HIMAGELIST, std::shared_ptr<ImageListObject>> table;
  return table;
}

// Logs an unknown handle under the name of the call and returns null. The handle is only compared
// as a key here, not dereferenced.
std::shared_ptr<ImageListObject> Find(HIMAGELIST list, const char* call) {
  std::lock_guard hold(TableLock());
  auto it = ImageListTable().find(list);
  if (it == ImageListTable().end()) {
    kImageListLog.printf("%s: %p is not an image list", call, static_cast<void*>(list));
    return nullptr;
  }
  return it->second;
}

HIMAGELIST Register(std::shared_ptr<ImageListObject> object) {
  // Read before the move below, which leaves object empty.
  auto handle = reinterpret_cast<HIMAGELIST>(object.get());
  std::lock_guard hold(TableLock());
  ImageListTable()[handle] = std::move(object);
  return handle;
}


// Moves each colour channel percent of the way towards the other colour and keeps the alpha of
// pixel. Adding 50 rounds: 10 towards 0 by 25 percent is 800 / 100, so 8.
std::uint32_t Mix(std::uint32_t pixel, std::uint32_t with, int percent) {
  auto channel = [&](int shift) {
    const int a = int((pixel >> shift) & 0xFF), b = int((with >> shift) & 0xFF);
    return std::uint32_t((a * (100 - percent) + b * percent + 50) / 100) << shift;
  };
  return (pixel & 0xFF000000) | channel(16) | channel(8) | channel(0);
}

// Cuts `image` into images of the list's size; transparency from alpha, the key colour or the mask.
std::vector<Image> Split(const ImageListObject& list, HBITMAP image, HBITMAP mask, bool useKey, COLORREF key) {
  std::vector<Image> result;
  if (!image) return result;
  auto picture = platform::PictureFromBitmap(image);
  if (!picture || picture->width <= 0 || picture->height <= 0) return result;
  std::optional<platform::pictures::Picture> maskPicture;
  if (mask) maskPicture = platform::PictureFromBitmap(mask);
  // Alpha takes precedence: a picture that has it ignores both the key colour and the mask.
  const bool alpha = picture->hasAlpha;
  const std::uint32_t keyPixel = platform::gdi::PixelFromColorref(key);
  // Leftover columns are dropped: 100 pixels at width 32 make 3 images. A picture narrower than
  // one image still makes one.
  const int count = std::max(1, picture->width / list.width);
  for (int n = 0; n < count; ++n) {
    Image cut;
    cut.width = list.width;
    cut.height = list.height;
    cut.alpha = alpha;
    cut.pixels.assign(std::size_t(list.width) * std::size_t(list.height), 0);
    // Starts fully transparent, so parts of the image that the picture does not reach stay clear.
    cut.clear.assign(cut.pixels.size(), 1);
    for (int y = 0; y < list.height && y < picture->height; ++y) {
      for (int x = 0; x < list.width; ++x) {
        const int sx = n * list.width + x;
        // Reached only when the picture is narrower than a single image.
        if (sx >= picture->width) break;
        const std::size_t i = std::size_t(y) * std::size_t(list.width) + std::size_t(x);
        const std::uint32_t p = picture->at(sx, y);
        cut.pixels[i] = alpha ? p : (p | 0xFF000000);
        bool clear = false;
        if (alpha) {
          clear = (p >> 24) == 0;
        } else if (useKey) {
          clear = (p & 0xFFFFFF) == keyPixel;
        } else if (maskPicture && sx < maskPicture->width && y < maskPicture->height) {
          // Any colour but black in the mask means transparent. Pixels outside a smaller mask stay
          // opaque.
          clear = (maskPicture->at(sx, y) & 0xFFFFFF) != 0;
        }
        cut.clear[i] = clear;
      }
    }
    result.push_back(std::move(cut));
  }
  return result;
}

// Appends every image cut from the bitmap and returns the index of the first: a strip of 4 added
// to a list of 3 returns 3 and fills 3 to 6. Returns -1, with the list unchanged, when the handle
// is unknown or nothing could be cut.
int AddImages(HIMAGELIST handle, HBITMAP image, HBITMAP mask, bool useKey, COLORREF key, const char* call) {
  auto list = Find(handle, call);
  if (!list) return -1;
  std::vector<Image> images = Split(*list, image, mask, useKey, key);
  if (images.empty()) return -1;
  const int first = int(list->images.size());
  list->images.insert(list->images.end(), std::make_move_iterator(images.begin()),
                      std::make_move_iterator(images.end()));
  return first;
}

// Takes one of four ways: the bare mask, the image over a solid background, an alpha blend, or an
// AND followed by an OR. Width and height crop from the top left and do not scale, so they must
// not exceed the size of the image.
void DrawImage(const Image& image, HDC target, int x, int y, int width, int height, COLORREF background,
               COLORREF blend, UINT style) {
  const std::size_t count = image.pixels.size();
  if (style & ILD_MASK) {
    // The mask itself: black where the image is, white where it is transparent.
    ScratchBitmap mask(image.width, image.height);
    if (!mask.ok()) return;
    for (std::size_t i = 0; i < count; ++i) mask.at(i) = image.clear[i] ? 0x00FFFFFF : 0;
    BitBlt(target, x, y, width, height, mask.dc(), 0, 0, SRCCOPY);
    return;
  }
  std::uint32_t blendWith = 0;
  int blendPercent = 0;
  if (style & (ILD_BLEND25 | ILD_BLEND50)) {
    // Both special values stand for the system highlight colour here, so CLR_NONE does not switch
    // blending off.
    const COLORREF with = (blend == CLR_DEFAULT || blend == CLR_NONE) ? GetSysColor(COLOR_HIGHLIGHT) : blend;
    blendWith = platform::gdi::PixelFromColorref(with);
    // If both blend bits are set, 50 percent wins.
    blendPercent = (style & ILD_BLEND50) ? 50 : 25;
  }
  auto colour = [&](std::uint32_t p) { return blendPercent ? Mix(p, blendWith, blendPercent) : p; };

  ScratchBitmap picture(image.width, image.height);
  if (!picture.ok()) return;
  // With a background the result is opaque and one plain copy is enough. ILD_TRANSPARENT skips
  // this even when the list has a background colour.
  if (background != CLR_NONE && !(style & ILD_TRANSPARENT)) {
    const std::uint32_t back = platform::gdi::PixelFromColorref(background);
    for (std::size_t i = 0; i < count; ++i) {
      const std::uint32_t p = colour(image.pixels[i]);
      if (image.alpha) {
        const std::uint32_t a = p >> 24;
        std::uint32_t out = 0;
        for (int shift : {0, 8, 16})
          out |= ((((p >> shift) & 0xFF) * a + ((back >> shift) & 0xFF) * (255 - a) + 127) / 255) << shift;
        picture.at(i) = out;
      } else {
        // Clear pixels take the background itself, without the blend colour.
        picture.at(i) = image.clear[i] ? back : (p & 0xFFFFFF);
      }
    }
    BitBlt(target, x, y, width, height, picture.dc(), 0, 0, SRCCOPY);
    return;
  }
  if (image.alpha) {
    for (std::size_t i = 0; i < count; ++i) {
      const std::uint32_t p = colour(image.pixels[i]), a = p >> 24;
      std::uint32_t out = a << 24;
      // AlphaBlend expects colours already multiplied by their alpha: channel 200 at alpha 128 is
      // stored as 100.
      for (int shift : {0, 8, 16}) out |= ((((p >> shift) & 0xFF) * a + 127) / 255) << shift;
      picture.at(i) = out;
    }
    BLENDFUNCTION function;
    function.AlphaFormat = AC_SRC_ALPHA;
    // Source and target have the same size, so nothing is stretched.
    AlphaBlend(target, x, y, width, height, picture.dc(), 0, 0, width, height, function);
    return;
  }
  // Masked: the target is cleared to black under the image, then the image (black where
  // transparent) is merged in. The alpha bytes of the target stay as they are.
  ScratchBitmap mask(image.width, image.height);
  if (!mask.ok()) return;
  for (std::size_t i = 0; i < count; ++i) {
    // The top byte is 0xFF in both cases, so the AND leaves the target's alpha alone.
    mask.at(i) = image.clear[i] ? 0xFFFFFFFF : 0xFF000000;
    picture.at(i) = image.clear[i] ? 0 : (colour(image.pixels[i]) & 0xFFFFFF);
  }
  // The AND must come first. Merged straight into 0x336699, image colour 0x102030 would give
  // 0x3366B9; after the AND has blackened the target it arrives unchanged.
  BitBlt(target, x, y, width, height, mask.dc(), 0, 0, SRCAND);
  BitBlt(target, x, y, width, height, picture.dc(), 0, 0, SRCPAINT);
}

}  // namespace

// The initial and grow counts are ignored, because the vector of images grows by itself.
HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int /*initial*/, int /*grow*/) {
  if (cx <= 0 || cy <= 0) {
    kImageListLog.printf("ImageList_Create: size %d x %d", cx, cy);
    return nullptr;
  }
  auto list = std::make_shared<ImageListObject>();
  list->width = cx;
  list->height = cy;
  list->flags = flags;
  return Register(std::move(list));
}

BOOL ImageList_Destroy(HIMAGELIST list) {
  // Declared before the lock guard and so destroyed after it: the images are freed once the table
  // is unlocked.
  std::shared_ptr<ImageListObject> gone;
  std::lock_guard hold(TableLock());
  auto it = ImageListTable().find(list);
  if (it == ImageListTable().end()) return FALSE;
  gone = std::move(it->second);
  ImageListTable().erase(it);
  return TRUE;
}

// The new list has its own images, flags and background; later changes to either list do not show
// in the other.
HIMAGELIST ImageList_Duplicate(HIMAGELIST list) {
  auto source = Find(list, "ImageList_Duplicate");
  if (!source) return nullptr;
  return Register(std::make_shared<ImageListObject>(*source));
}

int ImageList_GetImageCount(HIMAGELIST list) {
  auto object = Find(list, "ImageList_GetImageCount");
  return object ? int(object->images.size()) : 0;
}

BOOL ImageList_GetIconSize(HIMAGELIST list, int* cx, int* cy) {
  auto object = Find(list, "ImageList_GetIconSize");
  if (!object || !cx || !cy) return FALSE;
  *cx = object->width;
  *cy = object->height;
  return TRUE;
}

BOOL ImageList_SetIconSize(HIMAGELIST list, int cx, int cy) {
  auto object = Find(list, "ImageList_SetIconSize");
  if (!object || cx <= 0 || cy <= 0) return FALSE;
  object->width = cx;
  object->height = cy;
  // The stored images were cut to the old size. They are dropped even if the new size is the same,
  // so callers have to add them again.
  object->images.clear();
  return TRUE;
}

// CLR_NONE is returned for an unknown handle as well as for a list without a background.
COLORREF ImageList_GetBkColor(HIMAGELIST list) {
  auto object = Find(list, "ImageList_GetBkColor");
  return object ? object->background : CLR_NONE;
}

// Returns the colour that was set before.
COLORREF ImageList_SetBkColor(HIMAGELIST list, COLORREF color) {
  auto object = Find(list, "ImageList_SetBkColor");
  if (!object) return CLR_NONE;
  return std::exchange(object->background, color);
}

int ImageList_Add(HIMAGELIST list, HBITMAP image, HBITMAP mask) {
  return AddImages(list, image, mask, false, 0, "ImageList_Add");
}

// Pixels of the key colour become transparent, unless the bitmap has alpha, in which case Split
// ignores the key.
int ImageList_AddMasked(HIMAGELIST list, HBITMAP image, COLORREF mask) {
  return AddImages(list, image, nullptr, true, mask, "ImageList_AddMasked");
}

BOOL ImageList_Replace(HIMAGELIST list, int index, HBITMAP image, HBITMAP mask) {
  auto object = Find(list, "ImageList_Replace");
  if (!object || index < 0 || index >= int(object->images.size())) return FALSE;
  std::vector<Image> images = Split(*object, image, mask, false, 0);
  if (images.empty()) return FALSE;
  // Only the first image cut from the bitmap is used, even if it is wide enough for several.
  object->images[std::size_t(index)] = std::move(images.front());
  return TRUE;
}

// Index -1 empties the list. Otherwise later images move down by one: after removing 1 of 4
// images, the former 2 and 3 are 1 and 2, so indices held by callers shift.
BOOL ImageList_Remove(HIMAGELIST list, int index) {
  auto object = Find(list, "ImageList_Remove");
  if (!object) return FALSE;
  if (index == -1) {
    object->images.clear();
    return TRUE;
  }
  if (index < 0 || index >= int(object->images.size())) return FALSE;
  object->images.erase(object->images.begin() + index);
  return TRUE;
}

BOOL ImageList_Copy(HIMAGELIST destination, int to, HIMAGELIST source, int from, UINT flags) {
  if (destination != source) {
    kImageListLog("ImageList_Copy: copies within one list only");
    return FALSE;
  }
  auto object = Find(destination, "ImageList_Copy");
  const int count = object ? int(object->images.size()) : 0;
  if (!object || to < 0 || to >= count || from < 0 || from >= count) return FALSE;
  // A swap exchanges the two images; without the flag the one at to is overwritten and the one at
  // from stays.
  if (flags & ILCF_SWAP) {
    std::swap(object->images[std::size_t(to)], object->images[std::size_t(from)]);
  } else {
    object->images[std::size_t(to)] = object->images[std::size_t(from)];
  }
  return TRUE;
}

// Size 0 x 0 draws the whole image, and the default colours select the list's own background and
// the highlight colour for blending.
BOOL ImageList_Draw(HIMAGELIST list, int index, HDC dc, int x, int y, UINT style) {
  return ImageList_DrawEx(list, index, dc, x, y, 0, 0, CLR_DEFAULT, CLR_DEFAULT, style);
}

BOOL ImageList_DrawEx(HIMAGELIST list, int index, HDC dc, int x, int y, int width, int height, COLORREF background,
                      COLORREF blend, UINT style) {
  auto object = Find(list, "ImageList_DrawEx");
  if (!object || !dc || index < 0 || index >= int(object->images.size())) return FALSE;
  const Image& image = object->images[std::size_t(index)];
  // A request can crop but not enlarge: 40 on a 32 wide image draws 32, and 0 or less draws the
  // full width.
  width = width <= 0 ? image.width : std::min(width, image.width);
  height = height <= 0 ? image.height : std::min(height, image.height);
  // Only CLR_DEFAULT falls back to the list; CLR_NONE stays and asks for transparency.
  if (background == CLR_DEFAULT) background = object->background;
  DrawImage(image, dc, x, y, width, height, background, blend, style);
  return TRUE;
}

HICON ImageList_GetIcon(HIMAGELIST list, int index, UINT /*flags*/) {
  auto object = Find(list, "ImageList_GetIcon");
  if (!object || index < 0 || index >= int(object->images.size())) return nullptr;
  const Image& image = object->images[std::size_t(index)];
  platform::pictures::IconImage made;
  made.width = image.width;
  made.height = image.height;
  made.color = image.pixels;
  // The clear map has the meaning of an icon mask: 1 keeps what lies beneath.
  made.mask = image.clear;
  made.hasAlpha = image.alpha;
  made.sourceBitsPerPixel = 32;
  // Icons without alpha XOR their colour onto the target where the mask is set, so clear pixels
  // must be 0 or they would change what lies beneath.
  if (!image.alpha)
    for (std::size_t i = 0; i < made.color.size(); ++i)
      if (image.clear[i]) made.color[i] = 0;
  return platform::CreateIconFromImage(made, false);
}

namespace platform {

// Returns a copy, so later changes to the list do not affect it. An unknown handle or an index out
// of range gives an empty result.
std::optional<ImageListImage> GetImageListImage(HIMAGELIST list, int index) {
  auto object = Find(list, "GetImageListImage");
  if (!object || index < 0 || index >= int(object->images.size())) return std::nullopt;
  return object->images[std::size_t(index)];
}

bool AssignImageList(HIMAGELIST destination, HIMAGELIST source) {
  auto to = Find(destination, "AssignImageList");
  auto from = Find(source, "AssignImageList");
  if (!to || !from) return false;
  // Replaces the contents and keeps the handle, so everyone holding destination sees the new
  // images. Size, flags and background are taken over too.
  if (to != from) *to = *from;
  return true;
}

}  // namespace platform
