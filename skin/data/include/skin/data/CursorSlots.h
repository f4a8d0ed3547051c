// The screen cursor slots that a skin's cursor files fill (Screen.Cursors[i]). A small replaceable
// table until the screen object owns the slots; tests install a recording one.
#pragma once

#include "win32/Types.h"

namespace SkinData {

class CursorSlotTable {
 public:
  virtual ~CursorSlotTable() = default;
  virtual HCURSOR Get(int index) const = 0;
  // Takes ownership of `cursor` and frees the cursor the slot held before.
  virtual void Set(int index, HCURSOR cursor) = 0;
};

// The table in use: the installed one, else a process-wide default. GUI thread only.
CursorSlotTable& CursorSlots();
// Installs `table` (not owned; null restores the default); returns the previous one.
CursorSlotTable* SetCursorSlots(CursorSlotTable* table);

}  // namespace SkinData
