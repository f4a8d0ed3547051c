// The skinned scroll box: a container whose visible children set the ranges of two skinned scroll
// bars, linked to it but placed apart. It frames itself outside its client area, so the frame never
// scrolls, and fills the background from a skin picture, tiled or stretched.
#pragma once

#include "skin/controls/SkinControl.h"
#include "skin/draw/StylePainter.h"

class TspSkinScrollBar;

class TspSkinScrollBox : public TspSkinCustomControl {
 public:
  // lParam of CM_BENCPAINT that asks for the frame, and the answer.
  static constexpr LPARAM kFramePaintCode = 16802;

  explicit TspSkinScrollBox(TComponent* owner);
  ~TspSkinScrollBox() override;

  TspSkinScrollBar* VScrollBar() const { return vBar_.bar; }
  void SetVScrollBar(TspSkinScrollBar* value);
  TspSkinScrollBar* HScrollBar() const { return hBar_.bar; }
  void SetHScrollBar(TspSkinScrollBar* value);
  TspSkinBorderStyle BorderStyle() const { return borderStyle_; }
  // Recreates the window: the frame is its non-client area.
  void SetBorderStyle(TspSkinBorderStyle value);
  // A click focuses the box.
  bool CanFocused = false;

  // Recomputes the horizontal, then the vertical range from the visible children.
  void UpdateScrollRange();
  void HScroll(int position);
  void VScroll(int position);
  void HScrollControls(int delta);
  void VScrollControls(int delta);

  bool ClientRecordFits(const TspDataSkinControl& record) const override;
  void AdjustClientRect(TRect& R) override;
  void SetBounds(int left, int top, int width, int height) override;
  void GetSkinData() override;
  void ChangeSkinData() override;
  void WndProc(TMessage& message) override;
  void Dispatch(TMessage& message) override;

 protected:
  void CreateParams(TCreateParams& params) override;
  void Paint() override;
  void CreateControlDefaultImage(TBitmap* B) override;
  void Notification(TComponent* component, TOperation operation) override;

 private:
  struct Axis {
    bool vertical = false;
    TspSkinScrollBar* bar = nullptr;
    int lastPosition = 0;
    int growth = 0;
  };
  void Link(Axis& axis, TspSkinScrollBar* bar);
  void Unlink(Axis& axis);
  void UpdateRange(Axis& axis);
  void ScrollControls(const Axis& axis, int delta);
  void BarChanged(Axis& axis);
  // The skin's background picture, or null (none, or an index that names no picture).
  TBitmap* BackgroundPicture() const;
  bool HasFrame() const { return borderStyle_ != TspSkinBorderStyle::bvNone && !BackgroundPicture(); }
  void PaintFrame(HDC dc);
  void PaintBackground(TCanvas* canvas);

  TspSkinBorderStyle borderStyle_ = TspSkinBorderStyle::bvFrame;
  bool focusing_ = false;
  bool rangeGuard_ = false;
  Axis vBar_{true};
  Axis hBar_{false};
  int bgPictureIndex_ = -1;
};
