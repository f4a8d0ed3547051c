// The inner edit of the skinned edits and spin edits: a one-line window edit with a skinned
// context menu, its own read-only filter over every editing path, a transparent mode, Enter and
// Escape handed to the form, and a cancel-mode hook for the control that holds it.
#pragma once

#include <functional>
#include <string>

#include "vcl/Mask.h"

class TspSkinPopupMenu;

class TspCustomEdit : public TCustomMaskEdit {
 public:
  explicit TspCustomEdit(TComponent* owner);
  ~TspCustomEdit() override;

  // Blocks typing, Backspace, Delete, cut, paste, clear and undo while the window stays editable
  // (caret, selection and copying keep working). The window's own read-only style is never set.
  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool value) { readOnly_ = value; }
  bool EditTransparent() const { return editTransparent_; }
  // Recreates the window every time, also for the current value.
  void SetEditTransparent(bool value);
  // Called on CM_CANCELMODE with the control that caused it.
  std::function<void(TControl*)> OnCancelMode;

  // The skinned context menu of the last right-click, until its command was dispatched.
  TspSkinPopupMenu* SysPopupMenu() const { return sysPopupMenu_; }
  void CreateSysPopupMenu();

  void Invalidate() override;
  void Dispatch(TMessage& message) override;

 protected:
  void CreateParams(TCreateParams& params) override;
  void Change() override;
  bool Down() const { return down_; }

 private:
  void ShowContextMenu(TMessage& message);
  // WM_CHAR: Enter and Escape to the form, the read-only filter, the one-line rule.
  void CharMessage(TMessage& message);
  void PasteOneLine();
  void PaintParentImage(HDC dc);
  void InvalidateIfTransparent() {
    if (editTransparent_) Invalidate();
  }

  bool readOnly_ = false;
  bool editTransparent_ = false;
  bool down_ = false;
  TspSkinPopupMenu* sysPopupMenu_ = nullptr;  // owned by the edit as a component
};
