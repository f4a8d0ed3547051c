// The process-wide GDI handle table and the stock objects.
#include <deque>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

#include "Objects.h"
#include "win32/GdiObject.h"
#include "win32/Log.h"

namespace platform::gdi {
namespace {

// Keeps a process-wide map from numeric handles to shared GDI objects, with one mutex guarding the
// whole table. Registering puts an object in a slot and writes the resulting handle into the
// object; a lookup decodes the handle, checks slot and generation, and returns a shared pointer,
// so the object outlives a concurrent unregistration. Replacing swaps the object behind an
// unchanged handle, while unregistering empties the slot and advances its generation. Stock
// objects are built on first request, registered in the same table and remembered by index.
constexpr Logger kHandleTableLog("gdi");

// A handle is (generation << 20) | index: under 2^31, never 0, and a freed slot is reused only
// after every other free slot, with a new generation, so stale handles miss.
constexpr std::uint32_t kIndexBits = 20;
constexpr std::uint32_t kMaxEntries = 1u << kIndexBits;
// Eleven generation bits above twenty index bits give 31 in total, so the largest handle is
// 0x7FFFFFFF.
constexpr std::uint32_t kGenerationMask = 0x7FF;

// A free slot has a null object and already carries the generation of its next handle.
struct Entry {
  std::shared_ptr<GdiObject> object;
  std::uint32_t generation = 1;
};

// Slots are added but not removed, so an index stays valid; growth can move the entries, so a
// reference into the vector must not be kept after the lock is released.
struct Table {
  std::mutex mutex;
  std::vector<Entry> entries;
  std::deque<std::uint32_t> freeSlots;
  std::map<int, std::shared_ptr<GdiObject>> stock;
};

Table& TheTable() {
  static Table* table = new Table();  // never destroyed: handles may be released during exit
  return *table;
}

// Checks only the numeric range: 0x00300005 gives index 5 and generation 3. Callers still have to
// compare the index with the table size and the generation with the slot's.
bool Decode(HGDIOBJ handle, std::uint32_t& index, std::uint32_t& generation) {
  const auto value = reinterpret_cast<std::uintptr_t>(handle);
  if (value == 0 || value >= (std::uintptr_t(1) << 31)) return false;
  index = std::uint32_t(value) & (kMaxEntries - 1);
  generation = std::uint32_t(value >> kIndexBits);
  return true;
}

std::shared_ptr<GdiObject> MakeStock(int index) {
  switch (index) {
    case WHITE_BRUSH: return std::make_shared<BrushObject>(BS_SOLID, 0xFFFFFF, 0);
    case LTGRAY_BRUSH: return std::make_shared<BrushObject>(BS_SOLID, 0xC0C0C0, 0);
    case GRAY_BRUSH: return std::make_shared<BrushObject>(BS_SOLID, 0x808080, 0);
    case DKGRAY_BRUSH: return std::make_shared<BrushObject>(BS_SOLID, 0x404040, 0);
    case BLACK_BRUSH: return std::make_shared<BrushObject>(BS_SOLID, 0x000000, 0);
    case NULL_BRUSH: return std::make_shared<BrushObject>(BS_NULL, 0, 0);
    case WHITE_PEN: return std::make_shared<PenObject>(PS_SOLID, 0, 0xFFFFFF);
    case BLACK_PEN: return std::make_shared<PenObject>(PS_SOLID, 0, 0x000000);
    case NULL_PEN: return std::make_shared<PenObject>(PS_NULL, 0, 0);
    default: return nullptr;
  }
}

}  // namespace

HGDIOBJ RegisterGdiObject(std::shared_ptr<GdiObject> object, bool stock) {
  if (!object) return nullptr;
  Table& table = TheTable();
  std::lock_guard lock(table.mutex);
  std::uint32_t index;
  // The queue is taken from the front and refilled at the back; a new slot is appended only when
  // it is empty.
  if (!table.freeSlots.empty()) {
    index = table.freeSlots.front();
    table.freeSlots.pop_front();
  } else if (table.entries.size() < kMaxEntries) {
    if (table.entries.empty()) table.entries.resize(1);  // slot 0 stays unused
    index = std::uint32_t(table.entries.size());
    table.entries.emplace_back();
  } else {
    kHandleTableLog("the GDI handle table is full; an object was not created");
    return nullptr;
  }
  Entry& entry = table.entries[index];
  entry.object = object;
  // The object's own fields are set while the lock is held, so a lookup cannot return it before
  // its handle is in place.
  object->stock_ = stock;
  object->handle_ = reinterpret_cast<HGDIOBJ>(std::uintptr_t((entry.generation << kIndexBits) | index));
  return object->handle_;
}

std::shared_ptr<GdiObject> LookupGdiObject(HGDIOBJ handle) {
  std::uint32_t index, generation;
  if (!Decode(handle, index, generation)) return nullptr;
  Table& table = TheTable();
  std::lock_guard lock(table.mutex);
  if (index >= table.entries.size()) return nullptr;
  const Entry& entry = table.entries[index];
  if (entry.generation != generation) return nullptr;
  // Null for a free slot, even if the generation happens to match.
  return entry.object;
}

// The handle value and generation stay the same, so existing handles reach the new object, while
// code already holding a shared pointer keeps the old one. The types must match, and the stock
// flag carries over.
bool ReplaceGdiObject(HGDIOBJ handle, std::shared_ptr<GdiObject> object) {
  std::uint32_t index, generation;
  if (!object || !Decode(handle, index, generation)) return false;
  // Has to be declared before the lock guard: locals are destroyed in reverse order, so the mutex
  // is released first.
  std::shared_ptr<GdiObject> replaced;  // destroyed outside the lock
  Table& table = TheTable();
  std::lock_guard lock(table.mutex);
  if (index >= table.entries.size()) return false;
  Entry& entry = table.entries[index];
  if (entry.generation != generation || !entry.object || entry.object->type() != object->type()) return false;
  object->stock_ = entry.object->stock_;
  object->handle_ = handle;
  replaced = std::exchange(entry.object, std::move(object));
  return true;
}

// Does not look at the stock flag or at selections; DeleteObject checks both before it calls this.
bool UnregisterGdiObject(HGDIOBJ handle) {
  std::uint32_t index, generation;
  if (!Decode(handle, index, generation)) return false;
  std::shared_ptr<GdiObject> released;  // destroyed outside the lock
  Table& table = TheTable();
  std::lock_guard lock(table.mutex);
  if (index >= table.entries.size()) return false;
  Entry& entry = table.entries[index];
  if (entry.generation != generation || !entry.object) return false;
  released = std::move(entry.object);
  // Generation 5 becomes 6; 0x7FF becomes 0x800, which the next line turns back to 1, so no handle
  // is built with generation 0.
  entry.generation = (entry.generation & kGenerationMask) + 1;
  if (entry.generation > kGenerationMask) entry.generation = 1;
  table.freeSlots.push_back(index);
  return true;
}

void SetStockObject(int index, std::shared_ptr<GdiObject> object) {
  if (!object) return;
  // Runs before the lock below because it takes the same non-recursive mutex.
  RegisterGdiObject(object, true);
  Table& table = TheTable();
  std::lock_guard lock(table.mutex);
  table.stock[index] = std::move(object);
}

std::shared_ptr<GdiObject> StockObject(int index) {
  Table& table = TheTable();
  {
    // The inner scope ends the lock before RegisterGdiObject needs it.
    std::lock_guard lock(table.mutex);
    auto it = table.stock.find(index);
    if (it != table.stock.end()) return it->second;
  }
  auto made = MakeStock(index);
  if (!made) return nullptr;
  RegisterGdiObject(made, true);
  std::lock_guard lock(table.mutex);
  // The mutex was free while the object was made, so the index may have been filled meanwhile;
  // emplace then leaves the existing entry alone.
  auto [it, inserted] = table.stock.emplace(index, made);
  if (!inserted) {
    // Another thread made it first; keep one.
    return it->second;
  }
  return made;
}

// The static initialiser runs once, even with concurrent first calls. The bitmap is marked stock
// but is not in the index map, so StockObject does not find it.
std::shared_ptr<BitmapObject> DefaultBitmap() {
  static const std::shared_ptr<BitmapObject> bitmap = [] {
    auto made = std::make_shared<BitmapObject>(Surface::Create(1, 1, PixelFormat::Mono1, RowOrder::TopDown, 2), false);
    made->surface->SetPixel(0, 0, 0x00FFFFFF);
    RegisterGdiObject(made, true);
    return made;
  }();
  return bitmap;
}

}  // namespace platform::gdi
