// The track edit: a skinned button edit holding an integer in a range, typed, stepped by keys and
// the wheel, or set with a skinned track bar that its button drops down (optionally faded in).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "skin/boxctrls/SkinEdit.h"
#include "skin/controls/TrackBar.h"

class TTimer;
class TspSkinTrackEdit;

enum TspTrackBarPopupKind { tbpRight, tbpLeft };

// The dropped-down track bar: a popup that never takes the activation or the focus.
class TspSkinPopupTrackBar : public TspSkinTrackBar {
 public:
  explicit TspSkinPopupTrackBar(TComponent* owner);

  TspSkinTrackEdit* TrackEdit = nullptr;
  void Dispatch(TMessage& message) override;

 protected:
  void CreateParams(TCreateParams& params) override;
};

class TspSkinTrackEdit : public TspSkinCustomEdit {
 public:
  explicit TspSkinTrackEdit(TComponent* owner);
  ~TspSkinTrackEdit() override;

  int Increment = 1;
  bool SupportUpDownKeys = true;
  TspTrackBarPopupKind PopupKind = tbpRight;
  bool JumpWhenClick() const;
  void SetJumpWhenClick(bool value);
  // 0: the edit's width.
  int TrackBarWidth = 0;
  bool TrackBarAlphaBlend = false;
  bool TrackBarAlphaBlendAnimation = false;
  std::uint8_t TrackBarAlphaBlendValue = 0;
  std::string TrackBarSkinDataName = "htrackbar";
  // Writing either end only stores it; nothing is clamped then.
  int MinValue = 0;
  int MaxValue = 100;
  int Value() const { return value_; }
  void SetValue(int value);
  // The value clamped into the range; unchanged when MinValue equals MaxValue.
  int CheckValue(int value) const;
  bool IsNumText() const;
  bool IsValidChar(char32_t key) const;

  TspSkinPopupTrackBar* TrackBar() const { return trackBar_; }
  bool TrackBarShown() const;
  void DropDown();
  void CloseUp();
  // True while the fade-in runs.
  bool Fading() const;

  void Dispatch(TMessage& message) override;

 protected:
  void Change() override;
  void KeyDown(WORD& key, TShiftState shift) override;

 private:
  void ButtonClick();
  void TrackBarChange();
  void StepBy(int delta);
  void FadeStep();
  void WriteValueText();

  int value_ = 0;
  TspSkinPopupTrackBar* trackBar_ = nullptr;  // owned by the edit as a component
  std::unique_ptr<TTimer> fadeTimer_;
  int fadeAlpha_ = 0;
  bool internalUpdate_ = false;
  bool rewriting_ = false;
};
