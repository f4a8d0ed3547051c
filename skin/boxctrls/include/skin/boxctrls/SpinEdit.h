// The skinned spin edit: a number field with two step buttons, its value a double kept within its
// limits and shown as an integer or with fixed decimals, drawn from the skin's spin-edit record or
// as a flat field with two small arrow buttons. TspSkinNumEdit is its inner field.
#pragma once

#include "skin/boxctrls/CustomEdit.h"
#include "skin/boxctrls/NumberText.h"
#include "skin/boxctrls/StepButtons.h"
#include "skin/controls/SkinControl.h"

class TspDataSkinSpinEditControl;

// The inner field: the number key filter with a beep for what it refuses, the arrow keys and the
// wheel as steps, and hooks for the pointer entering and leaving it.
class TspSkinNumEdit : public TspCustomEdit {
 public:
  explicit TspSkinNumEdit(TComponent* owner);

  TNotifyEvent OnUpClick;
  TNotifyEvent OnDownClick;
  TNotifyEvent OnEditMouseEnter;
  TNotifyEvent OnEditMouseLeave;
  // Typed characters go in; off, only control characters other than Backspace pass.
  bool EditorEnabled = true;
  bool FloatMode = false;

  void Dispatch(TMessage& message) override;

 protected:
  void KeyDown(WORD& key, TShiftState shift) override;
  void KeyPress(char32_t& key) override;

 private:
  std::string TextOutsideSelection();
};

class TspSkinSpinEdit : public TspSkinCustomControl {
 public:
  static constexpr int kUpButton = 0;
  static constexpr int kDownButton = 1;

  explicit TspSkinSpinEdit(TComponent* owner);
  ~TspSkinSpinEdit() override;

  TColor DefaultColor() const { return defaultColor_; }
  void SetDefaultColor(TColor value);
  // Skinned: the skin's height; off, any size with the face stretched.
  bool UseSkinSize = true;
  TspValueType ValueType() const { return valueType_; }
  // Switching to vtInteger rounds Increment (0 becoming 1); the text waits for the next change.
  void SetValueType(TspValueType value);
  // Digits after the separator in vtFloat; shown from the next value change or focus loss.
  int Decimal = 2;
  double MinValue() const { return minValue_; }
  void SetMinValue(double value);
  double MaxValue() const { return maxValue_; }
  void SetMaxValue(double value);
  double Value() const { return value_; }
  // Clamps, shows and fires OnChange, also for the current value; inside OnChange it only shows.
  void SetValue(double value);
  // Clamps and shows without OnChange.
  void SimpleSetValue(double value);
  double CheckValue(double value) const { return SkinBoxCtrls::CheckValue(value, minValue_, maxValue_); }
  double Increment = 1;
  bool EditorEnabled() const { return edit_->EditorEnabled; }
  void SetEditorEnabled(bool value) { edit_->EditorEnabled = value; }
  int MaxLength() const { return edit_->MaxLength(); }
  void SetMaxLength(int value) { edit_->SetMaxLength(value); }
  bool IsNumText(const std::string& text) const { return SkinBoxCtrls::IsNumText(text, valueType_); }
  TNotifyEvent OnChange;
  TKeyEvent OnEditKeyDown;
  TKeyEvent OnEditKeyUp;
  TKeyPressEvent OnEditKeyPress;
  TNotifyEvent OnEditEnter;
  TNotifyEvent OnEditExit;

  TspSkinNumEdit* Edit() const { return edit_; }
  // The button's rectangle in control coordinates.
  TRect ButtonRect(int button) const { return buttons_[button].rect; }
  bool ButtonHot(int button) const { return buttons_[button].hot; }
  bool ButtonPressed(int button) const { return buttons_[button].pressed; }
  bool MouseIn() const { return mouseIn_; }
  bool EditFocused() const { return editFocused_; }
  bool Repeating() const { return buttons_.Repeating(); }

  bool ClientRecordFits(const TspDataSkinControl& record) const override;
  void GetSkinData() override;
  void ChangeSkinData() override;
  void DefaultFontChange() override;
  void CalcSize(int& W, int& H) override;
  void SetControlRegion() override;
  void Invalidate() override;
  void CalcRects();
  void Dispatch(TMessage& message) override;
  void WndProc(TMessage& message) override;

 protected:
  virtual void EditKeyDown(TObject* sender, WORD& key, TShiftState shift);
  virtual void EditKeyUp(TObject* sender, WORD& key, TShiftState shift);
  virtual void EditKeyPress(TObject* sender, char32_t& key);
  virtual void EditEnter(TObject* sender);
  virtual void EditExit(TObject* sender);
  virtual void Change();

  void CreateControlDefaultImage(TBitmap* B) override;
  void CreateControlSkinImage(TBitmap* B) override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  void Notification(TComponent* component, TOperation operation) override;

 private:
  bool Skinned() const { return record_ != nullptr; }
  std::string Formatted(double value) const { return SkinBoxCtrls::FormatValue(value, valueType_, Decimal); }
  // Writes the inner field's text with the parsing held off.
  void ShowInEdit(const std::string& text);
  void TextChangedMessage();
  void EditChange(TObject* sender);
  void EditMouseEnter(TObject* sender);
  void EditMouseLeave(TObject* sender);
  void MouseEnterMessage(TMessage& message);
  void MouseLeaveMessage(TMessage& message);
  TColor SkinFontColor() const;
  TColor SkinActiveFontColor() const;
  bool ColoursDiffer() const;
  void ApplyEnabledColour();
  void AdjustEditHeight();
  void Step(int direction);
  void DrawButton(TCanvas* canvas, int i);
  void DrawResizeButton(TCanvas* canvas, int i);

  TColor defaultColor_ = clWindow;
  TspValueType valueType_ = vtInteger;
  double minValue_ = 0;
  double maxValue_ = 0;
  double value_ = 0;
  bool mouseIn_ = false;
  bool editFocused_ = false;
  bool inChange_ = false;
  bool fromEditChange_ = false;
  // The right and bottom edges of a button are outside it; a button's hot flag stays while the
  // other becomes hot.
  SkinBoxCtrls::TspStepButtons buttons_{*this, SkinBoxCtrls::TspStepEdges::RightBottomOutside,
                                        SkinBoxCtrls::TspStepHot::Shared};
  // The spin-edit record in use, or null; owned by the skin.
  const TspDataSkinSpinEditControl* record_ = nullptr;
  TspSkinNumEdit* edit_ = nullptr;  // owned by the control as a component
};
