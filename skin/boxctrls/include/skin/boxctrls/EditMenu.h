// The skinned context menu of the edits and memos: Undo, Cut, Copy, Paste, Delete and Select All,
// enabled by the selection, the clipboard and the read-only state, captioned from the text table
// of the form's skin, hosted by the main form when the edit sits on an MDI child.
#pragma once

#include "skin/forms/Forward.h"
#include "vcl/Forward.h"
#include "win32/Windows.h"

namespace SkinBoxCtrls {

// A new menu owned by `edit` as a component, its items acting on `edit`; `readOnly` disables the
// items that change the text.
TspSkinPopupMenu* CreateEditPopupMenu(TCustomEdit& edit, bool readOnly);
// Opens `menu` for `control` at the screen point of a WM_CONTEXTMENU's lParam; one asked for
// from the keyboard (a negative coordinate) opens at the control's centre.
void PopupEditMenu(TspSkinPopupMenu& menu, TControl& control, LPARAM point);

}  // namespace SkinBoxCtrls
