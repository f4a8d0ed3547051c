// The screen cursor slots that a skin's cursor files fill (Screen.Cursors[i]). The default table
// keeps the skin's cursors and hands each to the screen object; tests install a recording one.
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
