// TIcon over the platform's icon objects.
#include "vcl/Icon.h"

#include <algorithm>
#include <vector>

#include "vcl/Bitmap.h"
#include "win32/Resources.h"

// Owns one platform icon handle and moves pictures in and out of it. Loading from a stream or a
// resource decodes a set of images, from which AdoptFile picks one and makes the handle; saving
// and conversion to a bitmap read the image back from the handle. SetHandle destroys the previous
// icon and raises the change event. The requested size stands in for the real one while no image
// can be read, and also steers AdoptFile's choice.
TIcon::TIcon() = default;

TIcon::~TIcon() {
  if (handle_) DestroyIcon(handle_);
}

int TIcon::Width() const {
  auto image = platform::IconImageFromHandle(handle_);
  return image ? image->width : requestedWidth_;
}

int TIcon::Height() const {
  auto image = platform::IconImageFromHandle(handle_);
  return image ? image->height : requestedHeight_;
}

// Takes ownership of the icon. The equality test also keeps the current handle from being
// destroyed and then stored again.
void TIcon::SetHandle(HICON icon) {
  if (icon == handle_) return;
  if (handle_) DestroyIcon(handle_);
  handle_ = icon;
  Changed();
}

// The caller becomes the owner and must destroy the icon; this object is left empty.
HICON TIcon::ReleaseHandle() {
  HICON released = handle_;
  handle_ = nullptr;
  Changed();
  return released;
}

void TIcon::AdoptFile(const platform::pictures::IconFile& file) {
  const platform::pictures::IconImage* best = nullptr;
  // An exact match of the requested size wins, then the greater colour depth among exact matches;
  // with no match the largest area wins. For 32x32 and a file of 16x16, 32x32 at 8 bits, 32x32 at
  // 32 bits and 48x48, the third is chosen. Ties keep the earlier image.
  auto better = [&](const platform::pictures::IconImage& image) {
    if (!best) return true;
    const bool fits = image.width == requestedWidth_ && image.height == requestedHeight_;
    const bool bestFits = best->width == requestedWidth_ && best->height == requestedHeight_;
    if (fits != bestFits) return fits;
    if (fits) return image.sourceBitsPerPixel > best->sourceBitsPerPixel;
    return image.width * image.height > best->width * best->height;
  };
  for (const auto& image : file.images)
    if (better(image)) best = &image;
  if (!best) throw EInvalidGraphic("Icon image is not valid: it holds no image");
  HICON made = platform::CreateIconFromImage(*best, false);
  if (!made) throw EInvalidGraphic("Icon image is not valid");
  // Reached only with a valid new icon, so a failure above leaves the old one in place.
  SetHandle(made);
}

void TIcon::LoadFromStream(TStream& stream) {
  const std::int64_t start = stream.Position();
  const std::int64_t remaining = std::max<std::int64_t>(stream.Size() - start, 0);
  // Checked before the buffer is allocated: more than 1 GiB left in the stream is refused.
  if (std::uint64_t(remaining) > (std::uint64_t(1) << 30)) throw EInvalidGraphic("Icon image is not valid");
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(remaining));
  stream.ReadBuffer(bytes.data(), remaining);
  platform::pictures::IconFileResult result = platform::pictures::DecodeIconFile(bytes, "icon");
  if (!result) {
    // Puts the stream back where it was, so the caller can try the same bytes as something else.
    stream.SetPosition(start);
    throw EInvalidGraphic("Icon image is not valid: " + result.error);
  }
  AdoptFile(*result.file);
}

void TIcon::SaveToStream(TStream& stream) {
  auto image = platform::IconImageFromHandle(handle_);
  if (!image) throw EInvalidGraphicOperation("Cannot save an empty icon");
  platform::pictures::IconFile file;
  // Just the image in use is written; other sizes from the file it was loaded from are not kept.
  file.images.push_back(*image);
  std::string error;
  auto bytes = platform::pictures::EncodeIconFile(file, &error);
  if (!bytes) throw EInvalidGraphicOperation("Cannot save the icon: " + error);
  stream.WriteBuffer(bytes->data(), std::int64_t(bytes->size()));
}

void TIcon::LoadFromResourceName(HINSTANCE, const std::string& name) {
  platform::pictures::IconFileResult result =
      platform::resources::LoadResourceIcons(name, platform::resources::ResourceKind::Icon);
  if (!result) throw EResNotFound("Resource " + name + " not found");
  AdoptFile(*result.file);
}

void TIcon::Draw(TCanvas* canvas, const TRect& rect) {
  if (!handle_) return;
  DrawIconEx(canvas->Handle(), rect.left, rect.top, handle_, rect.right - rect.left, rect.bottom - rect.top, 0,
             nullptr, DI_NORMAL);
}

void TIcon::Assign(const TPersistent* source) {
  if (auto icon = dynamic_cast<const TIcon*>(source)) {
    if (icon == this) return;
    requestedWidth_ = icon->requestedWidth_;
    requestedHeight_ = icon->requestedHeight_;
    // The icon is copied because each object destroys its own handle.
    SetHandle(icon->handle_ ? CopyIcon(icon->handle_) : nullptr);
    return;
  }
  if (!source) {
    SetHandle(nullptr);
    return;
  }
  TGraphic::Assign(source);
}

void TIcon::AssignTo(TPersistent* dest) const {
  if (auto bitmap = dynamic_cast<TBitmap*>(dest)) {
    auto image = platform::IconImageFromHandle(handle_);
    if (!image) {
      bitmap->Assign(nullptr);
      return;
    }
    platform::pictures::Picture picture;
    picture.width = image->width;
    picture.height = image->height;
    picture.pixels = image->color;
    for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
      // Pixels with real alpha stay as they are. Otherwise the mask decides: 0x00336699 becomes
      // 0xFF336699 where opaque and keeps alpha 0 where masked. Pixels past the end of the mask
      // count as opaque.
      if (image->hasAlpha) continue;
      const bool clear = i < image->mask.size() && image->mask[i];
      picture.pixels[i] = (picture.pixels[i] & 0x00FFFFFF) | (clear ? 0u : 0xFF000000u);
    }
    picture.hasAlpha = true;
    picture.sourceBitsPerPixel = 32;
    bitmap->LoadFromPicture(picture);
    return;
  }
  TGraphic::AssignTo(dest);
}
