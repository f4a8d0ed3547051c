// TPicture and the table of picture kinds by file extension.
#include "vcl/Picture.h"

#include <mutex>
#include <vector>

#include "vcl/Bitmap.h"
#include "vcl/Icon.h"
#include "vcl/Jpeg.h"
#include "vcl/PngImage.h"
#include "win32/AsciiCase.h"

namespace {

// One row of the table that maps extensions to graphic classes. A class may own several rows, as
// TJPEGImage does for jpg and jpeg.
struct FileFormat {
  std::string extension;  // lower case, without the dot
  std::string description;
  const std::type_info* type;
  std::unique_ptr<TGraphic> (*factory)();
};

// Taking the type and the factory from the same T keeps the two in step; the lambda captures
// nothing, so it converts to a plain function pointer.
template <class T>
FileFormat Row(const char* extension, const char* description) {
  return FileFormat{extension, description, &typeid(T), [] { return std::unique_ptr<TGraphic>(new T()); }};
}

// Guards Formats(). The mutex is not recursive, so a factory, which runs with it held, must not
// call back into the format functions.
std::mutex& FormatsLock() {
  static std::mutex lock;
  return lock;
}

// The built-in kinds; registrations append.
std::vector<FileFormat>& Formats() {
  static std::vector<FileFormat> formats = {
      Row<TBitmap>("bmp", "Bitmaps"),
      Row<TIcon>("ico", "Icons"),
      Row<TJPEGImage>("jpg", "JPEG Image File"),
      Row<TJPEGImage>("jpeg", "JPEG Image File"),
      Row<TPngImage>("png", "Portable Network Graphics"),
  };
  return formats;
}

// The folded text after the last dot, or empty when that dot belongs to a directory: "a.d/photo"
// gives "", "x/photo.JPG" gives "jpg".
std::string ExtensionOf(const std::string& fileName) {
  const auto slash = fileName.find_last_of('/');
  const auto dot = fileName.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  return platform::FoldCase(fileName.substr(dot + 1));
}

}  // namespace

void TPicture::RegisterFormat(const std::string& extension, const std::string& description, const std::type_info& type,
                              Factory factory) {
  std::lock_guard<std::mutex> hold(FormatsLock());
  Formats().push_back(FileFormat{platform::FoldCase(extension), description, &type, factory});
}

std::string TPicture::GraphicFilter() {
  std::lock_guard<std::mutex> hold(FormatsLock());
  std::string all, each, masks;
  for (const FileFormat& f : Formats()) {
    masks += (masks.empty() ? "*." : ";*.") + f.extension;
    // Each kind starts with its own bar, so the parts join without a separator: "All
    // (*.bmp;*.ico)|*.bmp;*.ico|Bitmaps (*.bmp)|*.bmp|Icons (*.ico)|*.ico" for two rows.
    each += "|" + f.description + " (*." + f.extension + ")|*." + f.extension;
  }
  return "All (" + masks + ")|" + masks + each;
}

std::unique_ptr<TGraphic> TPicture::NewGraphicLike(const TGraphic& graphic) {
  std::lock_guard<std::mutex> hold(FormatsLock());
  const auto& formats = Formats();
  // Searched from the back, so a later registration wins over an earlier one. The match is on the
  // exact dynamic type: a class derived from a registered one needs its own row.
  for (auto f = formats.rbegin(); f != formats.rend(); ++f)
    if (*f->type == typeid(graphic)) return f->factory();
  throw EInvalidGraphic("Unknown picture class " + graphic.ClassName());
}

TPicture::TPicture() = default;
TPicture::~TPicture() = default;

// Takes ownership and destroys the previous graphic. The handler captures this, so later edits of
// the held graphic reach the picture's OnChange.
void TPicture::Hold(std::unique_ptr<TGraphic> graphic) {
  graphic_ = std::move(graphic);
  if (graphic_) graphic_->OnChange = [this](TObject*) { Changed(); };
  Changed();
}

void TPicture::Changed() {
  if (OnChange) OnChange(this);
}

void TPicture::SetGraphic(const TGraphic* graphic) {
  if (!graphic) {
    Hold(nullptr);
    return;
  }
  // Assigning the held graphic to itself would only replace it by a copy and leave the caller's
  // pointer dangling.
  if (graphic == graphic_.get()) return;
  std::unique_ptr<TGraphic> copy = NewGraphicLike(*graphic);
  // The copy is filled before Hold, so a failing Assign leaves the old graphic in place and
  // listeners see one change.
  copy->Assign(graphic);
  Hold(std::move(copy));
}

TBitmap* TPicture::Bitmap() {
  // Asking for a bitmap discards a graphic of another kind, puts an empty bitmap in its place and
  // fires OnChange. The picture keeps ownership of the result.
  if (!dynamic_cast<TBitmap*>(graphic_.get())) Hold(std::make_unique<TBitmap>());
  return static_cast<TBitmap*>(graphic_.get());
}

void TPicture::SetBitmap(const TBitmap* bitmap) { SetGraphic(bitmap); }

TIcon* TPicture::Icon() {
  if (!dynamic_cast<TIcon*>(graphic_.get())) Hold(std::make_unique<TIcon>());
  return static_cast<TIcon*>(graphic_.get());
}

void TPicture::SetIcon(const TIcon* icon) { SetGraphic(icon); }

int TPicture::Width() const { return graphic_ ? graphic_->Width() : 0; }
int TPicture::Height() const { return graphic_ ? graphic_->Height() : 0; }

void TPicture::LoadFromFile(const std::string& fileName) {
  const std::string extension = ExtensionOf(fileName);
  std::unique_ptr<TGraphic> graphic;
  {
    // The lock covers only the table lookup; decoding and the change handlers run without it.
    std::lock_guard<std::mutex> hold(FormatsLock());
    const auto& formats = Formats();
    for (auto f = formats.rbegin(); f != formats.rend() && !graphic; ++f)
      if (f->extension == extension) graphic = f->factory();
  }
  if (!graphic) throw EInvalidGraphic("Unknown picture file extension (." + extension + ")");
  // Loading into a local object keeps the current graphic when the file cannot be read.
  graphic->LoadFromFile(fileName);
  Hold(std::move(graphic));
}

void TPicture::SaveToFile(const std::string& fileName) {
  if (graphic_) graphic_->SaveToFile(fileName);
}

void TPicture::Assign(const TPersistent* source) {
  if (!source) {
    SetGraphic(nullptr);
  } else if (auto picture = dynamic_cast<const TPicture*>(source)) {
    if (picture != this) SetGraphic(picture->graphic_.get());
  } else if (auto graphic = dynamic_cast<const TGraphic*>(source)) {
    SetGraphic(graphic);
  } else {
    TPersistent::Assign(source);
  }
}

void TPicture::AssignTo(TPersistent* dest) const {
  // Reached through TPersistent::Assign when a graphic is given a picture it does not handle
  // itself: the held graphic is passed on instead.
  if (graphic_ && dynamic_cast<TGraphic*>(dest)) {
    dest->Assign(graphic_.get());
    return;
  }
  TPersistent::AssignTo(dest);
}
