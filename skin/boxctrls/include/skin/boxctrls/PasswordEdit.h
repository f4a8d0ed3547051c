// The skinned password edit: no window edit; the text lives in the control alone, each character
// drawn as one glyph of a fixed width, with its own caret, selection, horizontal scrolling, word
// jumps, mouse selection and pasting (no copy or cut), on the skin's edit face or a flat frame.
#pragma once

#include <string>

#include "skin/controls/SkinControl.h"
#include "vcl/StdCtrls.h"

class TspDataSkinEditControl;

enum TspPasswordKind { pkRoundRect, pkRect, pkTriangle };

class TspSkinPasswordEdit : public TspSkinCustomControl {
 public:
  explicit TspSkinPasswordEdit(TComponent* owner);

  TColor DefaultColor() const { return defaultColor_; }
  void SetDefaultColor(TColor value);
  // The password as UTF-8; never the window's text.
  std::string Text() const;
  void SetText(const std::string& value);
  // Characters (code points) of the text.
  int TextLength() const { return int(text_.size()); }
  TspPasswordKind PasswordKind() const { return passwordKind_; }
  void SetPasswordKind(TspPasswordKind value);
  TAlignment TextAlignment() const { return textAlignment_; }
  void SetTextAlignment(TAlignment value);
  bool AutoSelect = true;
  TEditCharCase CharCase() const { return charCase_; }
  void SetCharCase(TEditCharCase value);
  bool HideSelection() const { return hideSelection_; }
  void SetHideSelection(bool value);
  // 0: no limit. A longer current text is kept.
  int MaxLength = 0;
  bool ReadOnly = false;
  TNotifyEvent OnChange;

  void Clear() { SetText(""); }
  int SelStart() const;
  int SelLength() const { return selLength_ < 0 ? -selLength_ : selLength_; }
  // The selected characters of the password itself (in UTF-8), not the mask shown.
  std::string GetSelText() const;
  void SetSelStart(int value);
  void SetSelLength(int value);
  int CaretPosition() const { return caret_; }
  void SetCaretPosition(int value);
  int FirstVisibleChar() const { return firstVisible_; }
  void SelectAll();
  void SelectWord();
  void ClearSelection();
  void PasteFromClipboard();
  void InsertText(const std::u32string& text);

  TRect EditRect();
  int PasswordCharWidth();
  // The x of the caret before character i + 1.
  int GetCharX(int i);
  int GetCoordinatePosition(int x);
  int GetNextWordBeging(int i) const;
  int GetPrivWordBeging(int i) const;

  bool ClientRecordFits(const TspDataSkinControl& record) const override;
  void GetSkinData() override;
  void CalcSize(int& W, int& H) override;
  void Dispatch(TMessage& message) override;

 protected:
  virtual bool ValidText(const std::u32string&) { return true; }
  virtual void Change();
  void KeyDown(WORD& key, TShiftState shift) override;
  void KeyPress(char32_t& key) override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  void Loaded() override;
  void CreateControlDefaultImage(TBitmap* B) override;
  void CreateControlSkinImage(TBitmap* B) override;

 private:
  void SetCodePoints(std::u32string value);
  void MoveCaret(int to, bool extend);
  void UpdateFirstVisibleChar();
  void UpdateCaret();
  void DrawPasswordChar(TRect cell, bool selected, TCanvas* canvas);
  void PaintText(TCanvas* canvas);
  void PaintSelectedText(TCanvas* canvas);
  // Over the face: the selection's highlight while it shows, and the text.
  void PaintTextAndSelection(TCanvas* canvas);
  TRect SelRect();
  int AlignmentOffset();

  TColor defaultColor_ = clWindow;
  std::u32string text_;
  TspPasswordKind passwordKind_ = pkRoundRect;
  TAlignment textAlignment_ = taLeftJustify;
  TEditCharCase charCase_ = ecNormal;
  bool hideSelection_ = true;
  bool mouseIn_ = false;
  bool mouseSelecting_ = false;
  int caret_ = 0;
  // The selection start holds the caret; the signed length reaches from it to the anchor.
  int selStart_ = 0;
  int selLength_ = 0;
  int firstVisible_ = 1;
  // The edit record in use, or null; owned by the skin.
  const TspDataSkinEditControl* record_ = nullptr;
};
