// TSplitter: a graphic control that lets the user drag the edge of the control aligned on its side,
// resizing it live or after an inverted line on the screen has shown where it goes.
#pragma once

#include <functional>

#include "vcl/Controls.h"
#include "win32/MessageLoop.h"

enum TResizeStyle { rsNone, rsLine, rsUpdate, rsPattern };

// May change `newSize` or refuse it (accept false).
using TSplitterCanResizeEvent = std::function<void(TObject* sender, int& newSize, bool& accept)>;

class TSplitter : public TGraphicControl {
 public:
  explicit TSplitter(TComponent* owner);
  ~TSplitter() override;

  bool AutoSnap() const { return autoSnap_; }
  void SetAutoSnap(bool value) { autoSnap_ = value; }
  bool Beveled() const { return beveled_; }
  void SetBeveled(bool value);
  // The smallest size of the neighbour, and the room kept for the rest of the parent; at least 1.
  int MinSize() const { return minSize_; }
  void SetMinSize(int value);
  TResizeStyle ResizeStyle() const { return resizeStyle_; }
  void SetResizeStyle(TResizeStyle value) { resizeStyle_ = value; }
  // True between a press that found a neighbour and the release or Escape.
  bool Sizing() const { return control_ != nullptr; }

  // Hides TControl's size event: a splitter's handler sees the neighbour's one size.
  TSplitterCanResizeEvent OnCanResize;
  TNotifyEvent OnMoved;
  TNotifyEvent OnPaint;

  void Dispatch(TMessage& message) override;

 protected:
  using TControl::CanResize;
  virtual bool CanResize(int& newSize);
  // CanResize, then AutoSnap closes a neighbour dragged to MinSize or less.
  virtual bool DoCanResize(int& newSize);
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  void Paint() override;
  void RequestAlign() override;
  void Notification(TComponent* component, TOperation operation) override;
  // Ends a drag: the line goes, the neighbour is forgotten, OnMoved fires.
  virtual void StopSizing();
  // Escape: a live drag gives the neighbour back its size from before the press, then stops.
  void CancelSizing();

 private:
  // Takes the line off the screen and drops the neighbour, the DC and the key filter.
  void ForgetDrag();
  void CalcSplitSize(int x, int y, int& newSize, int& split) const;
  void UpdateControlSize();
  void DrawLine();
  void AllocateLineDC();
  void ReleaseLineDC();
  bool LineStyle() const { return resizeStyle_ == rsLine || resizeStyle_ == rsPattern; }

  bool autoSnap_ = true;
  bool beveled_ = false;
  int minSize_ = 30;
  TResizeStyle resizeStyle_ = rsPattern;

  TControl* control_ = nullptr;  // the neighbour while sizing
  TPoint downPos_{};
  int maxSize_ = 0;
  int newSize_ = 0;
  int oldSize_ = -1;
  int startSize_ = 0;
  int split_ = 0;
  HDC lineDC_ = nullptr;
  HBRUSH lineBrush_ = nullptr;
  HBITMAP patternBitmap_ = nullptr;
  bool lineVisible_ = false;
  TPoint lineAt_{};  // screen point of the line's top-left while shown
  platform::HookId keyFilter_ = 0;
};
