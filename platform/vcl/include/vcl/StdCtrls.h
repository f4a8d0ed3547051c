// The standard controls: the label (TCustomLabel, TLabel, painted on the parent), the edit
// (TCustomEdit, TEdit) and the memo (TCustomMemo, TMemo) over the platform's edit class, the list
// box (TCustomListBox, TListBox) and the combo box (TCustomComboBox, TComboBox) over their classes.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "vcl/Controls.h"
#include "vcl/Set.h"
#include "vcl/Strings.h"

enum TEllipsisPosition { epNone, epPathEllipsis, epEndEllipsis, epWordEllipsis };
// The state of a check box: a grayed box is neither checked nor unchecked.
enum TCheckBoxState { cbUnchecked, cbChecked, cbGrayed };

// An owner-drawn item's state; the values follow the ODS_* bits of DRAWITEMSTRUCT's itemState in
// order, so OwnerDrawStateFromItemState is a plain copy of the bits.
enum TOwnerDrawStateFlag {
  odSelected,
  odGrayed,
  odDisabled,
  odChecked,
  odFocused,
  odDefault,
  odHotLight,
  odInactive,
  odNoAccel,
  odNoFocusRect,
  odReserved1,
  odReserved2,
  odComboBoxEdit
};
using TOwnerDrawState = TSet<TOwnerDrawStateFlag>;
inline TOwnerDrawState OwnerDrawStateFromItemState(UINT itemState) {
  return TOwnerDrawState::FromBits(itemState & 0x1FFF);
}

// A caption painted on the parent: auto-sized by the text's DT_CALCRECT measure, wrapped or not,
// placed by Alignment and Layout; with ShowAccelChar, "&" marks the accelerator that focuses
// FocusControl. A disabled label shows its text embossed.
class TCustomLabel : public TGraphicControl {
 public:
  explicit TCustomLabel(TComponent* owner);

  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment value);
  bool AutoSize() const { return autoSize_; }
  virtual void SetAutoSize(bool value);
  TTextLayout Layout() const { return layout_; }
  void SetLayout(TTextLayout value);
  bool WordWrap() const { return wordWrap_; }
  void SetWordWrap(bool value);
  bool ShowAccelChar() const { return showAccelChar_; }
  void SetShowAccelChar(bool value);
  bool Transparent() const { return !ControlStyle().Contains(csOpaque); }
  void SetTransparent(bool value);
  TWinControl* FocusControl() const { return focusControl_; }
  void SetFocusControl(TWinControl* value);
  TEllipsisPosition EllipsisPosition() const { return ellipsisPosition_; }
  void SetEllipsisPosition(TEllipsisPosition value);

  TNotifyEvent OnMouseEnter;
  TNotifyEvent OnMouseLeave;

  // Sizes the label to its text when AutoSize is on; the right edge stays for right alignment.
  virtual void AdjustBounds();
  void Dispatch(TMessage& message) override;

 protected:
  virtual std::string GetLabelText() { return Caption(); }
  // Draws (or with DT_CALCRECT measures into `rect`) the label's text on its canvas.
  virtual void DoDrawText(TRect& rect, UINT flags);
  void Paint() override;
  void Loaded() override;
  void Notification(TComponent* component, TOperation operation) override;

 private:
  TAlignment alignment_ = taLeftJustify;
  bool autoSize_ = true;
  TTextLayout layout_ = tlTop;
  bool wordWrap_ = false;
  bool showAccelChar_ = true;
  TWinControl* focusControl_ = nullptr;
  TEllipsisPosition ellipsisPosition_ = epNone;
};

class TLabel : public TCustomLabel {
 public:
  explicit TLabel(TComponent* owner) : TCustomLabel(owner) {}
};

enum TEditCharCase { ecNormal, ecUpperCase, ecLowerCase };
enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };
enum TImeMode { imDisable, imClose, imOpen, imDontCare, imSAlpha, imAlpha, imHira, imSKata, imKata, imChinese,
                imSHanguel, imHanguel };

// The single-line edit over the platform's "EDIT" class: text, caret and selection in code
// points, every editing path a message of the window, EN_CHANGE reflected to Change, the
// standard context menu when the control has no PopupMenu. Recreating the window keeps text,
// selection, the modified flag, read-only state and the limit.
class TCustomEdit : public TWinControl {
 public:
  explicit TCustomEdit(TComponent* owner);
  ~TCustomEdit() override;

  int SelStart();
  void SetSelStart(int value);
  int SelLength();
  void SetSelLength(int value);
  std::string SelText();
  void SetSelText(const std::string& value);
  void SelectAll();
  void ClearSelection();
  void CopyToClipboard();
  void CutToClipboard();
  void PasteFromClipboard();
  bool CanUndo();
  void Undo();
  void ClearUndo();
  void Clear() { SetText(""); }

  int MaxLength() const { return maxLength_; }
  void SetMaxLength(int value);
  char32_t PasswordChar() const { return passwordChar_; }
  void SetPasswordChar(char32_t value);
  TEditCharCase CharCase() const { return charCase_; }
  void SetCharCase(TEditCharCase value);
  bool AutoSelect = true;
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool value);
  bool HideSelection() const { return hideSelection_; }
  void SetHideSelection(bool value);
  TBorderStyle BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TBorderStyle value);
  bool Modified();
  void SetModified(bool value);
  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool value);
  bool OEMConvert() const { return oemConvert_; }
  void SetOEMConvert(bool value);
  // Kept and inert: no input method here.
  TImeMode ImeMode = imDontCare;
  std::string ImeName;

  TNotifyEvent OnChange;

  void Dispatch(TMessage& message) override;
  void DefaultHandler(TMessage& message) override;
  // Its editing keys (Delete, Backspace, the caret keys, Ctrl+A, C, V, X, Z) stay with the edit.
  bool TakesKeyBeforeShortCuts(WORD key, TShiftState shift) override;

 protected:
  void CreateParams(TCreateParams& params) override;
  void CreateWnd() override;
  void DestroyWnd() override;
  virtual void Change();
  // The standard menu: Undo, Cut, Copy, Paste, Delete, Select All, enabled as the selection and
  // the clipboard say, shown at the screen point (the control's centre for (-1, -1)).
  void ShowStandardMenu(TPoint screen);
  void AdjustHeight();

 private:
  void UpdateHeight();

  int maxLength_ = 0;
  char32_t passwordChar_ = 0;
  TEditCharCase charCase_ = ecNormal;
  bool autoSize_ = true;
  bool hideSelection_ = true;
  TBorderStyle borderStyle_ = bsSingle;
  bool modified_ = false;
  bool readOnly_ = false;
  bool oemConvert_ = false;
  bool creating_ = false;
  bool refocusing_ = false;
  int savedSelStart_ = 0;
  int savedSelLength_ = 0;
  TPopupMenu* standardMenu_ = nullptr;
};

class TEdit : public TCustomEdit {
 public:
  explicit TEdit(TComponent* owner) : TCustomEdit(owner) {}
};

class TCustomMemo;

// A memo's lines: the text split at CR LF, LF or CR (a last empty line not counted), joined
// with CR LF.
class TMemoStrings : public TStrings {
 public:
  explicit TMemoStrings(TCustomMemo* memo) : memo_(memo) {}
  int GetCount() const override;
  std::string Get(int index) const override;
  void Put(int index, const std::string& text) override;
  void Insert(int index, const std::string& text) override;
  void Delete(int index) override;
  void Clear() override;

 protected:
  void SetUpdateState(bool updating) override;

 private:
  std::vector<std::string> Split() const;
  void Store(const std::vector<std::string>& lines);

  TCustomMemo* memo_;
  bool updating_ = false;
  std::vector<std::string> pending_;
  bool dirty_ = false;
};

// The multi-line edit on the same engine: word wrap, window scroll bars whose state lives in
// the window's scroll information, Return and Tab as the control wants them.
class TCustomMemo : public TCustomEdit {
 public:
  explicit TCustomMemo(TComponent* owner);
  ~TCustomMemo() override;

  TStrings* Lines() const { return lines_.get(); }
  void SetLines(const TStrings* value) { lines_->Assign(value); }
  bool WordWrap() const { return wordWrap_; }
  void SetWordWrap(bool value);
  TScrollStyle ScrollBars() const { return scrollBars_; }
  void SetScrollBars(TScrollStyle value);
  bool WantReturns = true;
  bool WantTabs = false;
  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment value);

  void Dispatch(TMessage& message) override;

 protected:
  void CreateParams(TCreateParams& params) override;
  void KeyPress(char32_t& key) override;

 private:
  std::unique_ptr<TMemoStrings> lines_;
  bool wordWrap_ = true;
  TScrollStyle scrollBars_ = ssNone;
  TAlignment alignment_ = taLeftJustify;
};

class TMemo : public TCustomMemo {
 public:
  explicit TMemo(TComponent* owner) : TCustomMemo(owner) {}
};

enum TListBoxStyle { lbStandard, lbOwnerDrawFixed, lbOwnerDrawVariable };
using TDrawItemEvent = std::function<void(TWinControl* control, int index, const TRect& rect, TOwnerDrawState state)>;
using TMeasureItemEvent = std::function<void(TWinControl* control, int index, int& height)>;

class TCustomListControl;

// The messages by which a list control's window holds its items (the LB_* or the CB_* set).
struct TItemMessages {
  UINT add, insert, remove, reset, count, getText, getTextLength, findExact, getData, setData;
};

// A list control's items: every change is a message of the window (add, insert, delete, reset),
// so a subclass sees each one; Objects are the item data, read and written through the control's
// overridable GetItemData and SetItemData. Without a window (none made yet, or between a
// destruction and the next creation) the control keeps them.
class TListControlStrings : public TStrings {
 public:
  explicit TListControlStrings(TCustomListControl* control) : control_(control) {}
  int GetCount() const override;
  std::string Get(int index) const override;
  void Put(int index, const std::string& text) override;
  TObject* GetObject(int index) const override;
  void PutObject(int index, TObject* object) override;
  int Add(const std::string& text) override;
  void Insert(int index, const std::string& text) override;
  void Delete(int index) override;
  void Clear() override;
  int IndexOf(const std::string& text) const override;

 protected:
  void SetUpdateState(bool updating) override;

 private:
  TCustomListControl* control_;
};

// What the list box and the combo box share: the items over the window's messages, the item data
// slot, the items kept while there is no window, and owner drawing (items drawn on Canvas, the
// heights of a variable list measured as items come).
class TCustomListControl : public TWinControl {
 public:
  ~TCustomListControl() override;
  TStrings* Items() const { return items_.get(); }
  void SetItems(const TStrings* value) { items_->Assign(value); }
  int Count() const { return items_->Count(); }
  // The selected item; -1 for none. Set in code: no event.
  virtual int ItemIndex() = 0;
  virtual void SetItemIndex(int value) = 0;

  // The item data slot; overridable so that a subclass can keep more per item (check states).
  virtual LRESULT GetItemData(int index);
  virtual void SetItemData(int index, LRESULT data);
  virtual void DeleteString(int index);
  virtual void ResetContent();

  TCanvas* Canvas() const { return canvas_.get(); }
  TDrawItemEvent OnDrawItem;
  // Variable owner-drawn lists: each item's height as it is added.
  TMeasureItemEvent OnMeasureItem;

 protected:
  friend class TListControlStrings;
  TCustomListControl(TComponent* owner, const TItemMessages& messages);

  // Draws one owner-drawn item on Canvas: OnDrawItem, or the text on the highlight or the colour.
  virtual void DrawItem(int index, const TRect& rect, TOwnerDrawState state);
  // The height of an item of a variable list: OnMeasureItem, else ItemHeight as it comes.
  virtual void MeasureItem(int index, int& height);
  // CN_DRAWITEM and CN_MEASUREITEM: Canvas on the item's DC, then DrawItem or MeasureItem.
  void CNDrawItem(TMessage& message);
  void CNMeasureItem(TMessage& message);
  std::unique_ptr<TControlCanvas> canvas_;

  // The window when one can be made (a parent, or a parent window); null otherwise.
  HWND ItemWindow();
  // Stores a value the window is made with, and makes the window again when it changed.
  template <class T>
  void SetCreationValue(T& field, T value) {
    if (field == value) return;
    field = value;
    if (HandleAllocated()) RecreateWnd();
  }
  // Whether the window sorts what is added (the kept items are sorted the same way).
  virtual bool SortsItems() const = 0;
  // Keeps the window's strings and each item's data read through GetItemData (DestroyWnd).
  void SaveItems();
  // Puts the kept strings back, then each item's data through SetItemData in index order
  // (CreateWnd). Answers each kept item's new index.
  std::vector<int> RestoreItems();

 private:
  struct Saved {
    std::vector<std::string> strings;
    std::vector<LRESULT> data;
  };
  const TItemMessages& messages_;
  std::unique_ptr<TListControlStrings> items_;
  Saved saved_;
};

// The list box over the platform's "LISTBOX" class: single, multiple or extended selection, one
// or many columns, owner-drawn rows reflected to DrawItem, the scroll state in the window's scroll
// information. Recreating the window keeps the items, their data, the selection and the top item.
class TCustomListBox : public TCustomListControl {
 public:
  explicit TCustomListBox(TComponent* owner);
  ~TCustomListBox() override;

  // The selected item (single selection) or the item with the focus rectangle (multiple); -1 for none.
  int ItemIndex() override;
  // Set in code: no Click.
  void SetItemIndex(int value) override;
  bool Selected(int index);
  void SetSelected(int index, bool value);
  // The selected items of a multiple-selection list; -1 for a single-selection list.
  int SelCount();
  int TopIndex();
  void SetTopIndex(int value);
  // The rows' height: the window's for standard rows (its font's), the one set for drawn rows.
  int ItemHeight();
  void SetItemHeight(int value);
  TRect ItemRect(int index);
  // The item at a client point; a point below the items gives -1 when `existing`, else Count.
  int ItemAtPos(TPoint pos, bool existing);
  virtual void Clear();
  void SelectAll();
  void ClearSelection();

  TListBoxStyle Style() const { return style_; }
  void SetStyle(TListBoxStyle value);
  bool MultiSelect() const { return multiSelect_; }
  void SetMultiSelect(bool value);
  bool ExtendedSelect() const { return extendedSelect_; }
  void SetExtendedSelect(bool value);
  bool Sorted() const { return sorted_; }
  void SetSorted(bool value);
  int Columns() const { return columns_; }
  void SetColumns(int value);
  bool IntegralHeight() const { return integralHeight_; }
  void SetIntegralHeight(bool value);
  TBorderStyle BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TBorderStyle value);
  // Pixels of the horizontal scroll range of a one-column list (0: none).
  int ScrollWidth() const { return scrollWidth_; }
  void SetScrollWidth(int value);
  // Typed characters select the first item that begins with what was typed within a second.
  bool AutoComplete = true;

  void Dispatch(TMessage& message) override;

 protected:
  void CreateParams(TCreateParams& params) override;
  void CreateWnd() override;
  void DestroyWnd() override;
  void KeyPress(char32_t& key) override;
  bool SortsItems() const override { return sorted_; }

 private:
  void UpdateColumnWidth();

  int savedItemIndex_ = -1;
  int savedTopIndex_ = 0;
  std::vector<int> savedSelection_;
  TListBoxStyle style_ = lbStandard;
  bool multiSelect_ = false;
  bool extendedSelect_ = true;
  bool sorted_ = false;
  int columns_ = 0;
  bool integralHeight_ = false;
  TBorderStyle borderStyle_ = bsSingle;
  int scrollWidth_ = 0;
  int itemHeight_ = 16;
  std::string typed_;
  DWORD lastTyped_ = 0;
};

class TListBox : public TCustomListBox {
 public:
  explicit TListBox(TComponent* owner) : TCustomListBox(owner) {}
};

enum TComboBoxStyle { csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable };

// The combo box over the platform's "COMBOBOX" class: a drop-down list, an edit with a list
// (csDropDown), an edit over a list always shown (csSimple), or a drop-down list whose items and
// field are drawn by DrawItem (csOwnerDrawFixed, csOwnerDrawVariable with MeasureItem). The list
// drops in a popup that never takes the focus; the user's choice raises
// OnSelect (else OnChange), an ItemIndex set in code raises nothing. Recreating the window keeps
// the items, their data, the current item and an edit's text.
class TCustomComboBox : public TCustomListControl {
 public:
  explicit TCustomComboBox(TComponent* owner);
  ~TCustomComboBox() override;

  int ItemIndex() override;
  void SetItemIndex(int value) override;
  TComboBoxStyle Style() const { return style_; }
  void SetStyle(TComboBoxStyle value);
  // Rows the dropped list shows at most.
  int DropDownCount() const { return dropDownCount_; }
  void SetDropDownCount(int value);
  bool Sorted() const { return sorted_; }
  void SetSorted(bool value);
  int MaxLength() const { return maxLength_; }
  void SetMaxLength(int value);
  bool DroppedDown();
  void SetDroppedDown(bool value);
  // The drawn rows' height (and the field's) of an owner-drawn combo.
  int ItemHeight();
  void SetItemHeight(int value);
  virtual void Clear();

  TNotifyEvent OnChange;
  TNotifyEvent OnSelect;
  TNotifyEvent OnDropDown;
  TNotifyEvent OnCloseUp;

  void Dispatch(TMessage& message) override;

 protected:
  void CreateParams(TCreateParams& params) override;
  void CreateWnd() override;
  void DestroyWnd() override;
  bool SortsItems() const override { return sorted_; }
  // The styles with an edit (the others show an item's text only).
  bool HasEdit() const { return style_ == csDropDown || style_ == csSimple; }
  virtual void Change();
  // The user chose an item: OnSelect, or OnChange when there is no OnSelect.
  virtual void Select();
  virtual void DropDown();
  virtual void CloseUp();

 private:
  TComboBoxStyle style_ = csDropDown;
  int dropDownCount_ = 8;
  bool sorted_ = false;
  int maxLength_ = 0;
  int savedItemIndex_ = -1;
  int itemHeight_ = 16;
};

class TComboBox : public TCustomComboBox {
 public:
  explicit TComboBox(TComponent* owner) : TCustomComboBox(owner) {}
};
