// The numeric edit: the number filter, the text-to-value flow, key steps and the focus-loss rewrite.
#include "skin/boxctrls/NumericEdit.h"

#include "vcl/SysUtils.h"
#include "win32/Input.h"
#include "win32/Windows.h"

TspSkinNumericEdit::TspSkinNumericEdit(TComponent* owner) : TspSkinCustomEdit(owner) {
  settingText_ = true;
  SetText("0");
  settingText_ = false;
  SetBounds(Left(), Top(), 120, 20);
}

double TspSkinNumericEdit::CheckValue(double value) const {
  if (MinValue == MaxValue) return value;
  return value < MinValue ? MinValue : value > MaxValue ? MaxValue : value;
}

void TspSkinNumericEdit::SetValue(double value) {
  value_ = CheckValue(value);
  settingText_ = true;
  SetText(Formatted(value_));
  settingText_ = false;
}

void TspSkinNumericEdit::Change() {
  if (reformatting_) return;
  if (!settingText_) {
    const std::string text = Text();
    // Only whole numbers count; anything else waits for more typing and leaves the value.
    if (const std::optional<double> parsed = SkinBoxCtrls::NumberOfText(text, ValueType)) {
      const double clamped = CheckValue(*parsed);
      value_ = clamped;
      const bool limited = MinValue != MaxValue;
      if (limited && SkinBoxCtrls::Overshoots(*parsed, clamped, MinValue, MaxValue)) {
        reformatting_ = true;
        SetText(Formatted(clamped));
        // Typing goes on after the number shown.
        if (HandleAllocated()) SetSelStart(int(Text().size()));
        reformatting_ = false;
      }
    }
  }
  TspSkinCustomEdit::Change();
}

bool TspSkinNumericEdit::Refused(char32_t key) {
  if (SkinBoxCtrls::IsValidNumChar(key, Text(), ValueType, !ReadOnly())) return false;
  MessageBeep(0);
  return true;
}

void TspSkinNumericEdit::KeyPress(char32_t& key) {
  if (Refused(key)) key = 0;
  TspSkinCustomEdit::KeyPress(key);
}

void TspSkinNumericEdit::KeyDown(WORD& key, TShiftState shift) {
  TspSkinCustomEdit::KeyDown(key, shift);
  if (!SupportUpDownKeys) return;
  if (key == VK_UP) SetValue(value_ + Increment);
  else if (key == VK_DOWN) SetValue(value_ - Increment);
}

void TspSkinNumericEdit::LeaveField() {
  settingText_ = true;
  SetText(Formatted(value_));
  settingText_ = false;
  if (ValueType != vtFloat) return;
  // A value with more digits than shown becomes the number shown.
  double shown = 0;
  if (!TryStrToFloat(Text(), shown) || shown == value_) return;
  value_ = shown;
  if (OnChange) OnChange(this);
}

void TspSkinNumericEdit::Dispatch(TMessage& message) {
  switch (message.Msg) {
    case WM_CHAR: {
      // Read-only, the inner edit drops typing before the key filter: the refusal still beeps.
      const char32_t c = char32_t(message.WParam);
      if (ReadOnly() && c != 13 && c != 27 && c != 3 && Refused(c)) {
        if (OnKeyPress) {
          char32_t none = 0;
          OnKeyPress(this, none);
        }
        return;
      }
      break;
    }
    case WM_KILLFOCUS:
      TspSkinCustomEdit::Dispatch(message);
      LeaveField();
      return;
    default:
      break;
  }
  TspSkinCustomEdit::Dispatch(message);
}
