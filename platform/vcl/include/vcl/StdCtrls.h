// The standard controls: the label (TCustomLabel, TLabel, painted on the parent), the edit
// (TCustomEdit, TEdit) and the memo (TCustomMemo, TMemo) over the platform's edit class.
#pragma once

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
