// TExCustomButton and TExButton: an owner-drawn push button with mouse and hot tracking, vertical
// caption placement and the label text styles; default and cancel roles, modal results, grouped
// toggling and the classic or flat hot-track face.
#pragma once

#include <memory>

#include "ex/ExCommon.h"
#include "ex/ExLabel.h"
#include "ex/ExPanel.h"
#include "vcl/Bitmap.h"
#include "vcl/Controls.h"
#include "vcl/Forms.h"

// Broadcast to the parent's controls when a grouped button goes down or its group settings change:
// wParam the GroupIndex, lParam the sending button.
inline constexpr UINT CM_GROUPBUTTONPRESSED = 9249;

enum TExHotTrackColorType { htctComplement, htctActual };

class TExCustomButton : public TCustomControl {
 public:
  explicit TExCustomButton(TComponent* owner);
  ~TExCustomButton() override;

  TAlignmentVertical AlignmentVertical() const { return alignmentVertical_; }
  virtual void SetAlignmentVertical(TAlignmentVertical value);
  bool HotTrack() const { return hotTrack_; }
  virtual void SetHotTrack(bool value);
  TColor HighlightColor() const { return highlightColor_; }
  virtual void SetHighlightColor(TColor value);
  TColor HotTrackColor() const { return hotTrackColor_; }
  void SetHotTrackColor(TColor value);
  TExHotTrackColorType HotTrackColorType() const { return hotTrackColorType_; }
  void SetHotTrackColorType(TExHotTrackColorType value);
  bool LightTextStyle() const { return lightTextStyle_; }
  virtual void SetLightTextStyle(bool value);
  TTextStyle TextStyle() const { return textStyle_; }
  virtual void SetTextStyle(TTextStyle value);
  TColor TextHighlightColor() const { return textHighlightColor_; }
  virtual void SetTextHighlightColor(TColor value);
  TColor TextShadowColor() const { return textShadowColor_; }
  virtual void SetTextShadowColor(TColor value);
  int TextShadowDepth() const { return textShadowDepth_; }
  virtual void SetTextShadowDepth(int value);
  bool Transparent() const { return transparent_; }

  // The states the face is drawn from.
  bool MouseOver() const { return mouseOver_; }
  bool ShownDown() const { return shownDown_; }
  bool Dragging() const { return dragging_; }
  bool DefaultRole() const { return defaultRole_; }

  TNotifyEvent OnMouseEnter;
  TNotifyEvent OnMouseLeave;

  void Dispatch(TMessage& message) override;
  // Presses the button as a click of the user would.
  virtual void ActivateButton() = 0;

 protected:
  virtual void RedrawFace() {}
  virtual void FocusRepaint() { Repaint(); }
  virtual TRect HotRect() { return ClientRect(); }
  virtual void PaintCaptionStyled(TCanvas* canvas, TRect rect, UINT flags);
  virtual void SetTransparent(bool value);

  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  void KeyDown(WORD& key, TShiftState shift) override;
  void KeyUp(WORD& key, TShiftState shift) override;

  bool dragging_ = false;
  bool shownDown_ = false;
  bool mouseOver_ = false;
  bool downExclusive_ = false;  // a grouped button that is Down
  bool defaultRole_ = false;
  bool clicking_ = false;       // a click made by a dialog key or ActivateButton is running
  bool spacePressed_ = false;

 private:
  TAlignmentVertical alignmentVertical_ = avCenter;
  bool hotTrack_ = false;
  TColor highlightColor_ = clHighlight;
  TColor hotTrackColor_ = clHighlight;
  TExHotTrackColorType hotTrackColorType_ = htctComplement;
  bool lightTextStyle_ = false;
  TTextStyle textStyle_ = tsNormal;
  TColor textHighlightColor_ = clBtnHighlight;
  TColor textShadowColor_ = clBtnShadow;
  int textShadowDepth_ = 2;
  bool transparent_ = false;
};

class TExButton : public TExCustomButton {
 public:
  explicit TExButton(TComponent* owner);
  ~TExButton() override;

  TAlignment Alignment() const { return alignment_; }
  virtual void SetAlignment(TAlignment value);
  bool AllowAllUp() const { return allowAllUp_; }
  virtual void SetAllowAllUp(bool value);
  bool Default() const { return default_; }
  virtual void SetDefault(bool value);
  bool Down() const { return down_; }
  virtual void SetDown(bool value);
  int GroupIndex() const { return groupIndex_; }
  virtual void SetGroupIndex(int value);
  bool ShowDownPattern() const { return showDownPattern_; }
  virtual void SetShowDownPattern(bool value);
  bool ShowFocusRect() const { return showFocusRect_; }
  virtual void SetShowFocusRect(bool value);
  void SetHotTrack(bool value) override;

  bool Cancel = false;
  TModalResult ModalResult = mrNone;

  void Click() override;
  void ActivateButton() override;
  void Dispatch(TMessage& message) override;
  void DefineProperties(TFiler& filer) override;

 protected:
  void CreateWnd() override;
  void Paint() override;
  void RedrawFace() override { Invalidate(); }
  virtual TRect CaptionRect();
  virtual void PaintFaceCaption(TCanvas* canvas);
  // The 8 x 8 dither laid over a grouped button that is down.
  virtual std::unique_ptr<TBitmap> BuildDownPattern();

 private:
  bool PressedLook() const { return downExclusive_ || shownDown_; }
  void BroadcastGroup();
  void PaintHotTrackFace(TCanvas* canvas, TRect rect);
  void PaintClassicFace(TCanvas* canvas, TRect rect);

  TAlignment alignment_ = taCenter;
  bool allowAllUp_ = false;
  bool default_ = false;
  bool down_ = false;
  int groupIndex_ = 0;
  bool showDownPattern_ = true;
  bool showFocusRect_ = true;
};
