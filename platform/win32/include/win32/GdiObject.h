// GDI objects behind handles: the base class, the process-wide handle table and selections.
#pragma once

#include <atomic>
#include <memory>
#include <utility>

#include "win32/GdiTypes.h"

namespace platform::gdi {

// Pens, brushes, bitmaps, regions, device contexts, and the fonts of the text layer derive from this.
// An object lives while its handle is in the table or a device context holds it selected.
class GdiObject {
 public:
  explicit GdiObject(UINT type) : type_(type) {}
  virtual ~GdiObject() = default;
  GdiObject(const GdiObject&) = delete;
  GdiObject& operator=(const GdiObject&) = delete;

  // OBJ_PEN, OBJ_BRUSH, OBJ_BITMAP, OBJ_REGION, OBJ_DC, OBJ_MEMDC, OBJ_FONT...
  UINT type() const { return type_; }
  HGDIOBJ handle() const { return handle_; }
  // Stock objects are never deleted; DeleteObject on them succeeds and does nothing.
  bool stock() const { return stock_; }
  // Number of device-context states (current or saved) that hold this object selected.
  int selections() const { return selections_.load(); }

  // GetObject: writes at most `size` bytes of the object's description into `buffer` and returns the
  // bytes written; with a null buffer returns the size needed. 0 when the object has no description.
  virtual int Describe(int size, void* buffer) const { return 0; }

 private:
  friend class Selection;
  friend HGDIOBJ RegisterGdiObject(std::shared_ptr<GdiObject> object, bool stock);
  friend bool ReplaceGdiObject(HGDIOBJ handle, std::shared_ptr<GdiObject> object);
  const UINT type_;
  HGDIOBJ handle_ = nullptr;
  bool stock_ = false;
  std::atomic<int> selections_{0};
};

// A device-context state's hold on a selected object.
class Selection {
 public:
  Selection() = default;
  explicit Selection(std::shared_ptr<GdiObject> object) : object_(std::move(object)) { Hold(); }
  Selection(const Selection& other) : object_(other.object_) { Hold(); }
  Selection(Selection&& other) noexcept : object_(std::move(other.object_)) {}
  Selection& operator=(Selection other) noexcept {
    std::swap(object_, other.object_);
    return *this;
  }
  ~Selection() {
    if (object_) --object_->selections_;
  }
  GdiObject* get() const { return object_.get(); }
  const std::shared_ptr<GdiObject>& shared() const { return object_; }
  HGDIOBJ handle() const { return object_ ? object_->handle() : nullptr; }
  explicit operator bool() const { return bool(object_); }

 private:
  void Hold() {
    if (object_) ++object_->selections_;
  }
  std::shared_ptr<GdiObject> object_;
};

// Puts an object into the handle table and returns its new handle; null (logged) when the table is
// full. Handles fit in 32 bits and are not reused soon after deletion, so a stale one is refused.
HGDIOBJ RegisterGdiObject(std::shared_ptr<GdiObject> object, bool stock = false);
// The object behind a handle; null for null, stale or unknown handles.
std::shared_ptr<GdiObject> LookupGdiObject(HGDIOBJ handle);
// Puts `object` behind a live handle in place of the object there (of the same type), as the system
// colour brushes change colour when the table changes. Device contexts that hold the old object
// selected keep it until they select again. False for a stale handle or another type.
bool ReplaceGdiObject(HGDIOBJ handle, std::shared_ptr<GdiObject> object);
// Removes a handle from the table; the object lives on while a device context holds it.
bool UnregisterGdiObject(HGDIOBJ handle);
// The typed object behind a handle, or null when the handle is of another type.
template <typename T>
std::shared_ptr<T> LookupGdiObjectAs(HGDIOBJ handle, UINT type) {
  auto object = LookupGdiObject(handle);
  if (!object || object->type() != type) return nullptr;
  return std::static_pointer_cast<T>(object);
}

// Stock objects are made on first use; the text layer installs the stock fonts (SYSTEM_FONT,
// DEFAULT_GUI_FONT, ...) here before any device context is created.
void SetStockObject(int index, std::shared_ptr<GdiObject> object);
std::shared_ptr<GdiObject> StockObject(int index);

}  // namespace platform::gdi
