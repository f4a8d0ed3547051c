// The skinned context menu of the edits and memos: Undo, Cut, Copy, Paste, Delete and Select All,
// enabled by the selection, the clipboard and the read-only state, captioned from the text table
// of the form's skin, hosted by the main form when the edit sits on an MDI child.
#pragma once

class TCustomEdit;
class TspSkinPopupMenu;

namespace SkinBoxCtrls {

// A new menu owned by `edit` as a component, its items acting on `edit`; `readOnly` disables the
// items that change the text.
TspSkinPopupMenu* CreateEditPopupMenu(TCustomEdit& edit, bool readOnly);

}  // namespace SkinBoxCtrls
