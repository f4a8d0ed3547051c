// The edits' and memos' skinned context menu: its items, their enabling and their captions.
#include "skin/boxctrls/EditMenu.h"

#include "skin/data/ResourceStrData.h"
#include "skin/data/SkinData.h"
#include "skin/forms/SkinMenus.h"
#include "skin/forms/SkinnedForm.h"
#include "vcl/Clipbrd.h"
#include "vcl/Forms.h"
#include "vcl/Menus.h"
#include "vcl/StdCtrls.h"
#include "win32/Input.h"
#include "win32/Utf8.h"

namespace SkinBoxCtrls {

namespace {

// The text table of the skin of the first skinned form among the form's components, or null.
const TspResourceStrData* TextTable(TCustomForm* form) {
  if (!form) return nullptr;
  for (int i = 0; i < form->ComponentCount(); ++i) {
    // The search ends at the first skinned form found, so one without skin data gives null even if
    // another follows.
    if (auto* skinned = dynamic_cast<TspSkinnedForm*>(form->Components(i))) {
      TspSkinData* skin = skinned->SkinData();
      return skin ? skin->ResourceStrData() : nullptr;
    }
  }
  return nullptr;
}

}  // namespace

// The enabled states are read once, here, so a menu kept open or reused shows the edit as it was
// when the menu was built. The edit owns the menu, which keeps the raw edit pointer held by the
// click handlers valid for the menu's life.
TspSkinPopupMenu* CreateEditPopupMenu(TCustomEdit& edit, bool readOnly) {
  auto* menu = new TspSkinPopupMenu(&edit);
  TCustomForm* form = GetParentForm(&edit);
  auto* asForm = dynamic_cast<TForm*>(form);
  // An MDI child is hosted by the application's main form; any other parent form hosts the menu
  // itself.
  menu->HostForm = asForm && asForm->FormStyle() == fsMDIChild && Application ? Application->MainForm() : form;
  const TspResourceStrData* table = TextTable(form);
  const auto caption = [table](const char* key) { return SkinData::SkinText(table, key); };

  const int selStart = edit.SelStart();
  const int selEnd = selStart + edit.SelLength();
  const bool selection = selStart < selEnd;
  // Counted in code points, not bytes, since the text is UTF-8. With five characters, a selection
  // from 0 to 5 disables Select All, and so does an empty text, where both ends are 0.
  const int length = int(platform::utf8::CodePointCount(edit.Text()));
  const bool clipboardText = !Clipboard()->AsText().empty();
  struct Row {
    const char* key;  // null: a separator
    bool enabled;
    void (TCustomEdit::*action)();
  };
  // Every action is a message to the edit's window, so its own read-only filter still applies.
  const Row rows[] = {
      {"EDIT_UNDO", edit.CanUndo(), &TCustomEdit::Undo},
      {nullptr, true, nullptr},
      {"EDIT_CUT", selection && !readOnly, &TCustomEdit::CutToClipboard},
      {"EDIT_COPY", selection, &TCustomEdit::CopyToClipboard},
      {"EDIT_PASTE", clipboardText && !readOnly, &TCustomEdit::PasteFromClipboard},
      {"EDIT_DELETE", selection && !readOnly, &TCustomEdit::ClearSelection},
      {nullptr, true, nullptr},
      {"EDIT_SELECTALL", !(selStart == 0 && selEnd == length), &TCustomEdit::SelectAll},
  };
  for (const Row& row : rows) {
    auto* item = new TMenuItem(menu);
    item->SetCaption(row.key ? caption(row.key) : "-");
    item->SetEnabled(row.enabled);
    // Separators have no action and get no handler.
    if (row.action) {
      auto action = row.action;
      TCustomEdit* target = &edit;
      item->OnClick = [target, action](TObject*) { (target->*action)(); };
    }
    menu->Items()->Add(item);
  }
  return menu;
}

void PopupEditMenu(TspSkinPopupMenu& menu, TControl& control, LPARAM point) {
  int x = GET_X_LPARAM(point);
  int y = GET_Y_LPARAM(point);
  if (x < 0 || y < 0) {
    // The control's middle in screen coordinates: a 200 by 20 control whose client origin is at
    // (300, 400) gives (400, 410).
    const TPoint origin = control.ClientToScreen(Point(0, 0));
    x = origin.x + control.Width() / 2;
    y = origin.y + control.Height() / 2;
  }
  menu.Popup2(&control, x, y);
}

}  // namespace SkinBoxCtrls
