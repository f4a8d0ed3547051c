// The skinned numeric edit: a skinned edit holding a number, with the spin edit's key filter and
// text-to-value rules on the edit itself, optional steps by the Up and Down keys and no buttons.
#pragma once

#include "skin/boxctrls/NumberText.h"
#include "skin/boxctrls/SkinEdit.h"

class TspSkinNumericEdit : public TspSkinCustomEdit {
 public:
  explicit TspSkinNumericEdit(TComponent* owner);

  double Increment = 1;
  bool SupportUpDownKeys = false;
  // Digits after the separator in vtFloat; shown from the next value change or focus loss.
  int Decimal = 2;
  // Stored only: the text follows at the next value change or focus loss.
  TspValueType ValueType = vtInteger;
  // Stored only: the current value is not adjusted. Equal limits mean no limits.
  double MinValue = 0;
  double MaxValue = 0;
  double Value() const { return value_; }
  // Clamps and shows the value; OnChange fires when the text changed.
  void SetValue(double value);
  double CheckValue(double value) const;
  bool IsNumText(const std::string& text) const { return SkinBoxCtrls::IsNumText(text, ValueType); }

  void Dispatch(TMessage& message) override;

 protected:
  void Change() override;
  void KeyDown(WORD& key, TShiftState shift) override;
  void KeyPress(char32_t& key) override;

 private:
  std::string Formatted(double value) const { return SkinBoxCtrls::FormatValue(value, ValueType, Decimal); }
  // Typed characters that the number filter refuses, read-only included; beeps for them.
  bool Refused(char32_t key);
  void LeaveField();

  double value_ = 0;
  bool settingText_ = false;
  bool reformatting_ = false;
};
