// The scrolling image view: an image control with two range bars as its scroll bars, a size grip
// in the corner between them, and the bitmap centred while it is smaller than the viewport.
#pragma once

#include <memory>

#include "bitmap32/Image.h"
#include "bitmap32/RangeBars.h"

namespace Bmp32 {

enum TSizeGripStyle { sgAuto, sgNone, sgAlways };

class TCustomImgView32;

// The look of both bars (the horizontal one answers), their increment and the bars' thickness.
class TIVScrollProperties : public TArrowBarAccess {
 public:
  TIVScrollProperties(TCustomImgView32* view, TArrowBar* horz, TArrowBar* vert);

  void Assign(const TPersistent* source) override;
  int Increment() const;
  void SetIncrement(int value);
  // 0: the system's scroll-bar height; a change lays the bars out again.
  int Size() const;
  void SetSize(int value);

 private:
  TCustomImgView32* view_;
};

class TCustomImgView32 : public TCustomImage32 {
 public:
  explicit TCustomImgView32(TComponent* owner);
  ~TCustomImgView32() override;

  bool Centered() const { return centered_; }
  void SetCentered(bool value);
  TIVScrollProperties* ScrollBars() const { return scrollBars_.get(); }
  // Copies into the owned object.
  void SetScrollBars(const TIVScrollProperties* value) { scrollBars_->Assign(value); }
  TSizeGripStyle SizeGrip() const { return sizeGrip_; }
  void SetSizeGrip(TSizeGripStyle value);
  // 0 = the system metric.
  int ScrollBarSize() const { return scrollBarSize_; }
  void SetScrollBarSize(int value);

  TCustomRangeBar* HorScroll() const { return hScroll_.get(); }
  TCustomRangeBar* VerScroll() const { return vScroll_.get(); }

  // (0, 0, Width - b, Height - b), b the bars' thickness.
  TRect GetViewportRect() override;
  // Moves both bars by the amounts, then the image.
  void Scroll(int dx, int dy);
  // Places the bitmap point in the middle of the viewport.
  void ScrollToCenter(int x, int y);
  // Whether the corner shows the grip now.
  bool IsSizeGripVisible();

  TNotifyEvent OnScroll;

 protected:
  virtual void DoScroll();
  virtual void ScrollHandler(TObject* sender);
  virtual void DoDrawSizeGrip(TRect r);

  void Loaded() override;
  void Paint() override;
  void BitmapResized() override;
  void DoScaleChange() override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void Resize() override;
  // A wheel step the view's events leave moves the picture by the bars' increment: up and down,
  // or left and right with Shift held.
  bool DoMouseWheel(TShiftState shift, int wheelDelta, TPoint mousePos) override;

 private:
  friend class TIVScrollProperties;
  int BarSize();
  TRect GripRect();
  void AlignAll();
  void UpdateScrollBars();
  void UpdateImage();

  bool centered_ = true;
  int scrollBarSize_ = 0;
  TSizeGripStyle sizeGrip_ = sgAuto;
  bool scrollLock_ = false;
  bool gripCursor_ = false;  // the screen cursor is the grip's
  std::unique_ptr<TCustomRangeBar> hScroll_;
  std::unique_ptr<TCustomRangeBar> vScroll_;
  std::unique_ptr<TIVScrollProperties> scrollBars_;
};

class TImgView32 : public TCustomImgView32 {
 public:
  using TCustomImgView32::TCustomImgView32;
};

}  // namespace Bmp32
