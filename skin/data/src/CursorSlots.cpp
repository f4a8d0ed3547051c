// The process's default screen cursor slot table, shown through the screen object, and its
// replacement.

#include "skin/data/CursorSlots.h"

#include <map>

#include "vcl/Forms.h"
#include "win32/Icons.h"

namespace SkinData {

namespace {

class DefaultSlots final : public CursorSlotTable {
 public:
  HCURSOR Get(int index) const override {
    auto it = slots_.find(index);
    return it == slots_.end() ? nullptr : it->second;
  }
  // The screen object shows what the skin puts in its slots; the cursors stay the skin's own.
  void Set(int index, HCURSOR cursor) override {
    HCURSOR& slot = slots_[index];
    if (Screen) Screen->SetCursors(index, cursor);
    if (slot && slot != cursor) DestroyCursor(slot);
    slot = cursor;
  }

 private:
  std::map<int, HCURSOR> slots_;
};

CursorSlotTable* installed = nullptr;

}  // namespace

CursorSlotTable& CursorSlots() {
  static DefaultSlots defaults;
  return installed ? *installed : defaults;
}

CursorSlotTable* SetCursorSlots(CursorSlotTable* table) {
  CursorSlotTable* previous = installed;
  installed = table;
  return previous;
}

}  // namespace SkinData
