// The icon and cursor calls: loading (standard images, the program's own, files), copying,
// building from bitmaps and back, destroying, and the current cursor.
#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>

#include "IconObject.h"
#include "win32/AsciiCase.h"
#include "win32/Gdi.h"
#include "win32/Resources.h"

namespace platform::icons {
namespace {

using resources::ResourceKind;

// Creates, copies, inspects and destroys icons and cursors, and tracks the current cursor. Loads
// either go through LoadShared, which keeps one handle per resource name for reuse, or through
// FromIconFile, which makes a separate handle on each call. Both keep the whole file as the
// object's source, so CopyImage can later choose a better size from it. CreateIconIndirect and
// GetIconInfo convert between bitmaps and icon images. The cursor state and the table of shared
// handles live for the whole process, each with its own lock.
struct StandardImage {
  unsigned id;
  const char* name;
};

// Several numbers may share one resource: 32512 and 32517 both load IDI_APPLICATION, and so share
// one cached handle.
const StandardImage kStandardIcons[] = {
    {32512, "IDI_APPLICATION"}, {32513, "IDI_HAND"},     {32514, "IDI_QUESTION"},
    {32515, "IDI_EXCLAMATION"}, {32516, "IDI_ASTERISK"}, {32517, "IDI_APPLICATION"},
};

const StandardImage kStandardCursors[] = {
    {32512, "IDC_ARROW"},    {32513, "IDC_IBEAM"},    {32514, "IDC_WAIT"},   {32515, "IDC_CROSS"},
    {32516, "IDC_UPARROW"},  {32640, "IDC_SIZEALL"},  {32641, "IDC_ARROW"},  {32642, "IDC_SIZENWSE"},
    {32643, "IDC_SIZENESW"}, {32644, "IDC_SIZEWE"},   {32645, "IDC_SIZENS"}, {32646, "IDC_SIZEALL"},
    {32648, "IDC_NO"},       {32649, "IDC_HAND"},     {32650, "IDC_APPSTARTING"}, {32651, "IDC_HELP"},
};

// The handles made by LoadShared, keyed by "C:" or "I:" and the resource name, so a cursor and an
// icon of the same name stay apart. The mutex guards the map.
struct SharedImages {
  std::mutex mutex;
  std::map<std::string, HICON> loaded;
};

// Made on first use and not deleted, so it stays valid for code that runs during static
// destruction.
SharedImages& Shared() {
  static auto* shared = new SharedImages();
  return *shared;
}

// The handle is atomic and read without the lock; the mutex guards only the observer.
struct CursorState {
  std::atomic<HCURSOR> current{nullptr};
  std::mutex mutex;
  CursorObserver observer;
};

CursorState& Cursor() {
  static auto* state = new CursorState();
  return *state;
}

// The resource name for `name` (a standard number with no module, or a name); empty when none.
std::string ResourceName(HINSTANCE instance, const char* name, bool cursor, const char* caller) {
  if (!name) return {};
  // Upper case makes names that differ only in ASCII case share one resource and one cache key.
  if (!IS_INTRESOURCE(name)) return AsciiUpperCase(name);
  const unsigned id = unsigned(reinterpret_cast<std::uintptr_t>(name));
  // Numbers are resolved only without a module. With one, a number falls through to the log line
  // and yields the empty name, which callers treat as failure.
  if (!instance) {
    const std::span<const StandardImage> table = cursor ? std::span<const StandardImage>(kStandardCursors)
                                                        : std::span<const StandardImage>(kStandardIcons);
    for (const auto& entry : table)
      if (entry.id == id) return entry.name;
  }
  gdi::kGdiLog.printf("%s: there is no %s number %u", caller, cursor ? "cursor" : "icon", id);
  return {};
}

// Returns the cached handle for the resource, or loads it at the system size and caches it. The
// object is marked shared, so DestroyIcon leaves it in place for the other holders of the handle.
HICON LoadShared(HINSTANCE instance, const char* name, bool cursor, const char* caller) {
  const std::string resource = ResourceName(instance, name, cursor, caller);
  if (resource.empty()) return nullptr;
  const std::string key = (cursor ? "C:" : "I:") + resource;
  SharedImages& shared = Shared();
  // Held across the load as well, so two threads asking for the same image cannot both register
  // one.
  std::lock_guard lock(shared.mutex);
  // The cached handle is checked against the handle table; an entry that no longer resolves is
  // loaded again and overwritten below.
  if (auto it = shared.loaded.find(key); it != shared.loaded.end() && gdi::LookupGdiObject(it->second))
    return it->second;
  auto file = resources::LoadResourceIcons(resource, cursor ? ResourceKind::Cursor : ResourceKind::Icon);
  // Failures are not cached, so a later call tries again.
  if (!file) return nullptr;
  auto source = std::make_shared<const pictures::IconFile>(std::move(*file.file));
  const int size = cursor ? kCursorSize : kIconSize;
  auto image = std::make_shared<const pictures::IconImage>(PickImage(*source, size, size));
  HICON handle = RegisterIcon(std::make_shared<IconObject>(image, cursor, true, source));
  if (handle) shared.loaded[key] = handle;
  return handle;
}

// Takes over the file and registers an unshared icon, which the caller has to destroy. A width or
// height of 0 selects the first image at its own size, as PickImage does.
HICON FromIconFile(pictures::IconFile&& file, bool cursor, int width, int height) {
  auto source = std::make_shared<const pictures::IconFile>(std::move(file));
  auto image = std::make_shared<const pictures::IconImage>(PickImage(*source, width, height));
  return RegisterIcon(std::make_shared<IconObject>(image, cursor, false, source));
}

// Null for a handle that is not a bitmap, without a log line; CreateIconIndirect reports that
// itself.
std::shared_ptr<gdi::BitmapObject> BitmapFrom(HBITMAP bitmap) {
  return gdi::LookupGdiObjectAs<gdi::BitmapObject>(bitmap, OBJ_BITMAP);
}

HBITMAP RegisterSurface(std::shared_ptr<gdi::Surface> surface) {
  if (!surface) return nullptr;
  return static_cast<HBITMAP>(gdi::RegisterGdiObject(std::make_shared<gdi::BitmapObject>(std::move(surface), false)));
}

std::vector<std::uint32_t> Row(const gdi::Surface& surface, int y) {
  std::vector<std::uint32_t> scratch(std::size_t(surface.width()));
  const std::uint32_t* row = surface.LoadRow(y, 0, surface.width(), scratch.data());
  // Copied from the pointer that LoadRow returns, which need not be scratch, into a vector that
  // outlives both.
  return std::vector<std::uint32_t>(row, row + surface.width());
}

}  // namespace
}  // namespace platform::icons

namespace platform {

// Unlike IconFrom this does not log a bad handle. The returned pointer keeps the pixels alive even
// if the icon is destroyed meanwhile.
std::shared_ptr<const pictures::IconImage> IconImageFromHandle(HICON icon) {
  auto object = gdi::LookupGdiObjectAs<icons::IconObject>(icon, icons::kIconObjectType);
  return object ? object->image : nullptr;
}

// Turns an icon into a surface with alpha. An image without alpha gets it from its mask: 0xFF for
// opaque pixels, 0 for masked ones. A masked pixel loses its colour too, so one that would invert
// the screen becomes plainly transparent.
std::shared_ptr<gdi::Surface> SurfaceFromIcon(HICON icon) {
  std::shared_ptr<const pictures::IconImage> image = IconImageFromHandle(icon);
  if (!image) return nullptr;
  // Negative sizes count as 0, and too short a colour array is refused before the loops index into
  // it.
  const std::size_t count = std::size_t(std::max(image->width, 0)) * std::size_t(std::max(image->height, 0));
  if (count == 0 || image->color.size() < count) return nullptr;
  auto pixels = gdi::Surface::Create(image->width, image->height, gdi::PixelFormat::Bgra32);
  if (!pixels) return nullptr;
  for (int y = 0; y < image->height; ++y) {
    for (int x = 0; x < image->width; ++x) {
      const std::size_t at = std::size_t(y) * std::size_t(image->width) + std::size_t(x);
      std::uint32_t value = image->color[at];
      if (!image->hasAlpha) {
        // A pixel beyond the end of the mask counts as opaque.
        const bool through = at < image->mask.size() && image->mask[at];
        value = through ? 0 : (value | 0xFF000000u);
      }
      pixels->SetPixel(x, y, value);
    }
  }
  return pixels;
}

// Copies the image into a new unshared icon. Both arrays must hold exactly width * height entries,
// since drawing and scaling index them without further checks. There is no source file, so copies
// at other sizes are resampled from this one image.
HICON CreateIconFromImage(const pictures::IconImage& image, bool cursor) {
  const std::size_t pixels = std::size_t(std::max(image.width, 0)) * std::size_t(std::max(image.height, 0));
  if (pixels == 0 || image.color.size() != pixels || image.mask.size() != pixels) {
    gdi::kGdiLog("CreateIconFromImage: the image has no valid size");
    return nullptr;
  }
  return icons::RegisterIcon(std::make_shared<icons::IconObject>(std::make_shared<const pictures::IconImage>(image),
                                                                  cursor, false, nullptr));
}

// Replaces the previous observer; an empty one ends the notifications.
void SetCursorObserver(CursorObserver observer) {
  auto& state = icons::Cursor();
  std::lock_guard lock(state.mutex);
  state.observer = std::move(observer);
}

}  // namespace platform

using namespace platform;
using namespace platform::icons;

HICON LoadIcon(HINSTANCE instance, const char* name) { return LoadShared(instance, name, false, "LoadIcon"); }

HCURSOR LoadCursor(HINSTANCE instance, const char* name) { return LoadShared(instance, name, true, "LoadCursor"); }

HCURSOR LoadCursorFromFile(const char* path) {
  if (!path) return nullptr;
  auto file = pictures::LoadIconFile(path);
  if (!file) return nullptr;
  // An icon file brings no hot spot of its own, so each image gets its centre, 16, 16 for 32 x 32.
  // This comes before FromIconFile, whose scaling moves the hot spot along with the pixels.
  if (!file.file->cursor)
    for (auto& image : file.file->images) image.hotSpot = POINT{image.width / 2, image.height / 2};
  return FromIconFile(std::move(*file.file), true, kCursorSize, kCursorSize);
}

HANDLE LoadImage(HINSTANCE instance, const char* name, UINT type, int width, int height, UINT flags) {
  if (!name) return nullptr;
  const bool fromFile = flags & LR_LOADFROMFILE;
  if (type == IMAGE_BITMAP) {
    HBITMAP bitmap = nullptr;
    if (fromFile) {
      auto picture = pictures::LoadPictureFile(name);
      if (picture) bitmap = CreateBitmapFromPicture(*picture.picture);
    } else {
      bitmap = LoadBitmap(instance, name);
    }
    // A bitmap is resized only when both sides are given. The flag makes CopyImage delete the
    // unscaled bitmap once the copy exists.
    if (bitmap && width > 0 && height > 0) return CopyImage(bitmap, IMAGE_BITMAP, width, height, LR_COPYDELETEORG);
    return bitmap;
  }
  if (type != IMAGE_ICON && type != IMAGE_CURSOR) {
    gdi::kGdiLog.printf("LoadImage: unknown image type %u", type);
    return nullptr;
  }
  const bool cursor = type == IMAGE_CURSOR;
  const int system = cursor ? kCursorSize : kIconSize;
  if (flags & LR_DEFAULTSIZE) {
    if (width <= 0) width = system;
    if (height <= 0) height = system;
  }
  // The cache holds only the system size, where an unset side also counts as that size. A shared
  // request for another size gets a separate, unshared handle below.
  if (!fromFile && (flags & LR_SHARED) && (width <= 0 || width == system) && (height <= 0 || height == system))
    return LoadShared(instance, name, cursor, "LoadImage");
  pictures::IconFileResult file;
  if (fromFile) {
    file = pictures::LoadIconFile(name);
  } else {
    const std::string resource = ResourceName(instance, name, cursor, "LoadImage");
    if (resource.empty()) return nullptr;
    file = resources::LoadResourceIcons(resource, cursor ? resources::ResourceKind::Cursor : resources::ResourceKind::Icon);
  }
  if (!file) return nullptr;
  // One given side makes a square: 48 x 0 becomes 48 x 48. With neither given, both stay unset and
  // the first image is taken as it is.
  if (width > 0 && height <= 0) height = width;
  if (height > 0 && width <= 0) width = height;
  return FromIconFile(std::move(*file.file), cursor, width, height);
}

// Bitmaps are resampled by nearest pixel; icons and cursors get a new unshared object. The
// original is deleted on request only after the copy was made, so a failed copy leaves it usable.
HANDLE CopyImage(HANDLE image, UINT type, int width, int height, UINT flags) {
  if (type == IMAGE_BITMAP) {
    auto picture = PictureFromBitmap(static_cast<HBITMAP>(image));
    if (!picture) return nullptr;
    if (width <= 0) width = picture->width;
    if (height <= 0) height = picture->height;
    pictures::Picture copy = pictures::Picture::Filled(width, height, 0);
    if (copy.pixels.empty()) return nullptr;
    copy.hasAlpha = picture->hasAlpha;
    // Nearest pixel by integer division: from 16 to 32 columns, column 5 reads column 2.
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        copy.at(x, y) = picture->at(x * picture->width / width, y * picture->height / height);
    HBITMAP made = CreateBitmapFromPicture(copy);
    if (made && (flags & LR_COPYDELETEORG)) DeleteObject(image);
    return made;
  }
  auto object = IconFrom(static_cast<HICON>(image), "CopyImage");
  if (!object) return nullptr;
  if (type != IMAGE_ICON && type != IMAGE_CURSOR) {
    gdi::kGdiLog.printf("CopyImage: unknown image type %u", type);
    return nullptr;
  }
  if (flags & LR_DEFAULTSIZE) {
    const int system = type == IMAGE_CURSOR ? kCursorSize : kIconSize;
    if (width <= 0) width = system;
    if (height <= 0) height = system;
  }
  if (width <= 0) width = object->image->width;
  if (height <= 0) height = object->image->height;
  // With a source file the best match is chosen anew: an icon shown at 16 x 16 whose file also
  // holds 48 x 48 is copied at 48 from that image rather than enlarged.
  auto copy = std::make_shared<const pictures::IconImage>(object->source ? PickImage(*object->source, width, height)
                                                                         : ScaleImage(*object->image, width, height));
  // The new object stays a cursor or an icon as the original was, whatever type the caller passed.
  HICON made = RegisterIcon(std::make_shared<IconObject>(copy, object->cursor, false, object->source));
  // For a shared original DestroyIcon reports success and removes nothing, so other holders keep
  // their handle.
  if (made && (flags & LR_COPYDELETEORG)) DestroyIcon(static_cast<HICON>(image));
  return made;
}

// Size 0 x 0 keeps the size of the original. The copy of a shared icon is unshared and can be
// destroyed.
HICON CopyIcon(HICON icon) { return static_cast<HICON>(CopyImage(icon, IMAGE_ICON, 0, 0, 0)); }

BOOL DestroyIcon(HICON icon) {
  auto object = IconFrom(icon, "DestroyIcon");
  if (!object) return FALSE;
  // Success without removal, because the cache in LoadShared still hands out this handle.
  if (object->shared) return TRUE;
  return gdi::UnregisterGdiObject(icon) ? TRUE : FALSE;
}

BOOL DestroyCursor(HCURSOR cursor) { return DestroyIcon(cursor); }

// Builds an icon from a mask and an optional colour bitmap. Without colour the mask is twice as
// high as the icon, with the AND rows in the upper half and the XOR rows in the lower: 32 x 64
// makes a 32 x 32 icon, and row 0 takes its colours from row 32.
HICON CreateIconIndirect(const ICONINFO* info) {
  if (!info || !info->hbmMask) {
    gdi::kGdiLog("CreateIconIndirect: a mask bitmap is required");
    return nullptr;
  }
  auto mask = BitmapFrom(info->hbmMask);
  auto color = info->hbmColor ? BitmapFrom(info->hbmColor) : nullptr;
  if (!mask || (info->hbmColor && !color)) {
    gdi::kGdiLog("CreateIconIndirect: the mask or colour handle is not a bitmap");
    return nullptr;
  }
  const gdi::Surface& maskSurface = *mask->surface;
  const int width = color ? color->surface->width() : maskSurface.width();
  const int height = color ? color->surface->height() : maskSurface.height() / 2;
  // Also refuses an odd height without a colour bitmap: 65 / 2 is 32, and 2 * 32 is not 65.
  if (height <= 0 || maskSurface.width() != width || maskSurface.height() != (color ? height : 2 * height)) {
    gdi::kGdiLog("CreateIconIndirect: the mask does not fit the colour bitmap");
    return nullptr;
  }
  pictures::IconImage image;
  image.width = width;
  image.height = height;
  image.color.resize(std::size_t(width) * std::size_t(height));
  image.mask.resize(image.color.size());
  bool anyAlpha = false;
  for (int y = 0; y < height; ++y) {
    const auto maskRow = Row(maskSurface, y);
    const auto colorRow = color ? Row(*color->surface, y) : Row(maskSurface, y + height);
    for (int x = 0; x < width; ++x) {
      const std::size_t at = std::size_t(y) * std::size_t(width) + std::size_t(x);
      image.mask[at] = (maskRow[std::size_t(x)] & 0xFFFFFF) != 0;
      image.color[at] = colorRow[std::size_t(x)];
      anyAlpha = anyAlpha || (image.color[at] >> 24) != 0;
    }
  }
  // A 32-bit bitmap whose alpha bytes are all 0 is treated as having none; taken as alpha, the
  // whole icon would be invisible.
  image.hasAlpha = color && color->surface->isBgra32() && anyAlpha;
  image.sourceBitsPerPixel = color ? color->surface->bitsPerPixel() : 1;
  // Without real alpha the top byte follows the mask. Masked pixels keep their colour bits,
  // because drawing XORs them onto the target.
  if (!image.hasAlpha)
    for (std::size_t i = 0; i < image.color.size(); ++i)
      image.color[i] = image.mask[i] ? (image.color[i] & 0xFFFFFF) : (image.color[i] | 0xFF000000u);
  image.hotSpot = info->fIcon ? POINT{width / 2, height / 2} : POINT{LONG(info->xHotspot), LONG(info->yHotspot)};
  return CreateIconFromImage(image, !info->fIcon);
}

// Hands out two newly registered bitmaps, which the caller has to delete. Both surfaces are
// created before info is written.
BOOL GetIconInfo(HICON icon, ICONINFO* info) {
  auto object = IconFrom(icon, "GetIconInfo");
  if (!object || !info) return FALSE;
  const pictures::IconImage& image = *object->image;
  auto color = gdi::Surface::Create(image.width, image.height, gdi::PixelFormat::Bgra32);
  auto mask = gdi::Surface::Create(image.width, image.height, gdi::PixelFormat::Mono1, gdi::RowOrder::TopDown, 2);
  if (!color || !mask) return FALSE;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const std::size_t at = std::size_t(y) * std::size_t(image.width) + std::size_t(x);
      // Without alpha the top byte is cleared, so CreateIconIndirect finds no alpha in this bitmap
      // and goes by the mask again.
      color->SetPixel(x, y, image.hasAlpha ? image.color[at] : image.color[at] & 0xFFFFFF);
      mask->SetPixel(x, y, image.mask[at] ? 0x00FFFFFF : 0);
    }
  }
  info->fIcon = object->cursor ? FALSE : TRUE;
  info->xHotspot = DWORD(image.hotSpot.x);
  info->yHotspot = DWORD(image.hotSpot.y);
  info->hbmColor = RegisterSurface(color);
  info->hbmMask = RegisterSurface(mask);
  return info->hbmColor && info->hbmMask ? TRUE : FALSE;
}

HCURSOR SetCursor(HCURSOR cursor) {
  auto& state = Cursor();
  // Swapped in one atomic step, so of two threads setting a cursor each gets the handle that it
  // actually replaced.
  const HCURSOR previous = state.current.exchange(cursor);
  CursorObserver observer;
  {
    std::lock_guard lock(state.mutex);
    // Copied under the lock and called outside it, so an observer may call SetCursorObserver
    // without a deadlock.
    observer = state.observer;
  }
  if (observer) observer(cursor);
  // A null previous cursor is reported as the standard arrow, as on the first call.
  return previous ? previous : LoadCursor(nullptr, IDC_ARROW);
}

HCURSOR GetCursor() {
  auto& state = Cursor();
  HCURSOR current = state.current.load();
  if (current) return current;
  HCURSOR arrow = LoadCursor(nullptr, IDC_ARROW);
  // Stores the arrow only if the cursor is still null, so a SetCursor from another thread in
  // between wins, and the reload below returns its cursor. The observer is not told of this
  // default.
  state.current.compare_exchange_strong(current, arrow);
  return state.current.load();
}
