// The few controls the classic dialogs are made of, private to them: a push button, a
// single-line name field, the entry list and the filter choice, each painted in the classic look.
#pragma once

#include <string>
#include <vector>

#include "FolderEntries.h"
#include "vcl/Controls.h"

namespace platform::dialogs {

// Text over what is painted already: the canvas makes text opaque whenever it selects a solid
// brush, so the mode is set after the canvas has its handle ready.
void DrawPlainText(TCanvas* canvas, const std::string& text, TRect rect, UINT flags);

// The base of the dialogs' own controls: focusable, and repainted when the focus comes or goes,
// since each shows the focus in its own face.
class DialogControl : public TCustomControl {
 public:
  explicit DialogControl(TComponent* owner) : TCustomControl(owner) { SetTabStop(true); }
  void Dispatch(TMessage& message) override {
    TCustomControl::Dispatch(message);
    if (message.Msg == CM_ENTER || message.Msg == CM_EXIT) Invalidate();
  }
};

// A push button: a click (pointer, Space released, its access key) fires OnClick and, with a
// ModalResult, answers its form; the default button also answers Enter and the cancel button
// Escape from anywhere on the form. The dark frame marks the button Enter presses: the focused
// button, else the default one.
class PushButton : public DialogControl {
 public:
  explicit PushButton(TComponent* owner);
  bool Default = false;
  bool Cancel = false;
  int ModalResult = 0;
  void Click() override;
  void Dispatch(TMessage& message) override;

 protected:
  void Paint() override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  void KeyDown(WORD& key, TShiftState shift) override;
  void KeyUp(WORD& key, TShiftState shift) override;

 private:
  bool FramedNow();
  void SetPressed(bool value);
  bool pressed_ = false;
};

// A one-line text field: typing inserts at the caret, Backspace and Delete remove one character,
// Left, Right, Home and End move the caret; the text is the control's Text.
class NameEdit : public DialogControl {
 public:
  explicit NameEdit(TComponent* owner);
  // Replaces the text and puts the caret at its end.
  void SetEditText(const std::string& text);
  // Byte offset of the caret in the text, always at a character boundary.
  size_t CaretPos() const { return caret_; }
  TNotifyEvent OnChange;
  void Dispatch(TMessage& message) override;

 protected:
  void Paint() override;
  void KeyDown(WORD& key, TShiftState shift) override;
  void KeyPress(char32_t& key) override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;

 private:
  void Edited(std::string text, size_t caret);
  void MoveCaret(size_t caret);
  size_t caret_ = 0;
  int scroll_ = 0;  // pixels of text scrolled out on the left
};

// The entries of a folder, one per row, with a vertical scroll bar of the window layer. A click
// selects (with MultiSelect, Ctrl toggles and Shift extends from the anchor); the arrow keys,
// Page Up/Down, Home and End move; the wheel scrolls; a double click opens the entry under the
// pointer and Backspace asks for the folder above.
class EntryList : public DialogControl {
 public:
  explicit EntryList(TComponent* owner);
  void SetEntries(std::vector<FolderEntry> entries);
  const std::vector<FolderEntry>& Entries() const { return entries_; }
  bool MultiSelect = false;
  // The entry with the focus, or -1.
  int ItemIndex() const { return focus_; }
  // Selects only `index` (-1: nothing) and scrolls it into view.
  void SetItemIndex(int index);
  bool Selected(int index) const;
  std::vector<int> SelectedIndexes() const;
  int TopIndex() const { return top_; }
  int VisibleRows();

  TNotifyEvent OnSelectionChange;
  // A double click on an entry.
  TNotifyEvent OnOpenEntry;
  TNotifyEvent OnGoUp;
  void Dispatch(TMessage& message) override;

 protected:
  void CreateParams(TCreateParams& params) override;
  void CreateWnd() override;
  void Paint() override;
  void Resize() override;
  void KeyDown(WORD& key, TShiftState shift) override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void DblClick() override;
  bool DoMouseWheelDown(TShiftState shift, TPoint mousePos) override;
  bool DoMouseWheelUp(TShiftState shift, TPoint mousePos) override;

 private:
  void Choose(int index, TShiftState shift);
  void ScrollTo(int top);
  void ScrollIntoView(int index);
  void UpdateScrollBar();
  void SelectionChanged();

  std::vector<FolderEntry> entries_;
  std::vector<bool> selected_;
  int focus_ = -1;
  int anchor_ = -1;
  int top_ = 0;
  int pressed_ = -1;  // the entry the last single click chose, or -1
};

// The filter in use: its description in a box; a click or Down moves to the next entry (round
// to the first), Up to the one before. Shows OverrideText instead while a typed mask is in use.
class FilterChoice : public DialogControl {
 public:
  explicit FilterChoice(TComponent* owner);
  void SetItems(std::vector<std::string> descriptions, int index);
  int ItemIndex() const { return index_; }
  void SetOverrideText(const std::string& text);
  TNotifyEvent OnChange;
  void Dispatch(TMessage& message) override;

 protected:
  void Paint() override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void KeyDown(WORD& key, TShiftState shift) override;

 private:
  void Step(int delta);
  std::vector<std::string> items_;
  int index_ = 0;
  std::string override_;
};

}  // namespace platform::dialogs
