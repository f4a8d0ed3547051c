// TSplitter: finding the neighbour, the size a pointer position asks for, the inverted line on the
// screen and the live or final resize.
#include "vcl/Splitter.h"

#include <algorithm>

#include "vcl/Forms.h"
#include "vcl/SplitterSizing.h"
#include "win32/Gdi.h"
#include "win32/Input.h"

// Resizes the neighbouring control when the user drags this strip. MouseDown picks the neighbour
// and sets up the drag, MouseMove turns the pointer into a proposed size, and MouseUp applies it;
// with rsUpdate the size is applied during the move too. A non-null control_ means a drag is
// running, and every way of ending one passes through ForgetDrag. The line shown meanwhile is
// inverted on the screen, so each drawing must be matched by a second one that erases it.
TSplitter::TSplitter(TComponent* owner) : TGraphicControl(owner) {
  SetAlign(alLeft);
  SetBounds(0, 0, 3, 100);
  SetCursor(crHSplit);
}

TSplitter::~TSplitter() {
  if (control_) control_->RemoveFreeNotification(this);
  // Used instead of StopSizing, which would fire OnMoved from the destructor.
  ForgetDrag();
}

void TSplitter::SetBeveled(bool value) {
  if (value == beveled_) return;
  beveled_ = value;
  Invalidate();
}

void TSplitter::SetMinSize(int value) { minSize_ = std::max(1, value); }

void TSplitter::RequestAlign() {
  TGraphicControl::RequestAlign();
  // A cursor chosen by the user of the control is kept; only the two split cursors follow the
  // alignment.
  if (Cursor() != crHSplit && Cursor() != crVSplit) return;
  SetCursor(Align() == alTop || Align() == alBottom ? crVSplit : crHSplit);
}

void TSplitter::Paint() {
  TCanvas* canvas = Canvas();
  TRect rect = ClientRect();
  canvas->Brush()->SetColor(Color());
  canvas->Brush()->SetStyle(bsSolid);
  canvas->FillRect(rect);
  if (beveled_) {
    // The raised edge runs along the splitter, one pixel in from its long sides.
    if (Align() == alLeft || Align() == alRight)
      rect = Rect(rect.left + 1, rect.top, rect.right - 1, rect.bottom);
    else
      rect = Rect(rect.left, rect.top + 1, rect.right, rect.bottom - 1);
    Frame3D(canvas, rect, clBtnHighlight, clBtnShadow, 1);
  }
  if (OnPaint) OnPaint(this);
}

void TSplitter::CalcSplitSize(int x, int y, int& newSize, int& split) const {
  // Dereferences control_, so it may be called only during a drag.
  SplitterSizing::CalcSplitSize(Align(), *control_, downPos_, x, y, minSize_, maxSize_, newSize, split);
}

bool TSplitter::CanResize(int& newSize) {
  bool accept = true;
  if (OnCanResize) OnCanResize(this, newSize, accept);
  return accept;
}

bool TSplitter::DoCanResize(int& newSize) {
  const bool accept = CanResize(newSize);
  // With minSize_ 30, an accepted size of 30 or less becomes 0 and the neighbour closes.
  if (accept && newSize <= minSize_ && autoSnap_) newSize = 0;
  return accept;
}

void TSplitter::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  TGraphicControl::MouseDown(button, shift, x, y);
  // A press during a running drag is ignored, which protects its start size and resources.
  if (button != mbLeft || control_ || destroyingControl_) return;
  TControl* neighbour = SplitterSizing::FindNeighbour(*this);
  if (!neighbour) return;
  const bool horizontal = Align() == alLeft || Align() == alRight;
  control_ = neighbour;
  control_->FreeNotification(this);
  downPos_ = Point(x, y);
  startSize_ = horizontal ? control_->Width() : control_->Height();
  oldSize_ = startSize_;
  maxSize_ = SplitterSizing::MaxSize(*this, *neighbour, minSize_, SplitterSizing::HiddenChildren::Skipped);
  CalcSplitSize(x, y, newSize_, split_);
  AllocateLineDC();
  // Key messages go to the focused window, which a graphic control does not have, so Escape is
  // caught in the message loop. Returning true swallows the key.
  keyFilter_ = platform::AddMessageFilter([this](MSG& message) {
    if (message.message != WM_KEYDOWN || message.wParam != VK_ESCAPE || !control_) return false;
    CancelSizing();
    return true;
  });
  if (LineStyle()) DrawLine();
}

void TSplitter::MouseMove(TShiftState shift, int x, int y) {
  TGraphicControl::MouseMove(shift, x, y);
  if (!control_ || !shift.Contains(ssLeft)) return;
  int newSize = 0, split = 0;
  CalcSplitSize(x, y, newSize, split);
  if (!DoCanResize(newSize)) return;
  // Comes after DoCanResize, which may have changed the size.
  newSize = std::clamp(newSize, 0, maxSize_);
  // Erases the line at its old place; split_ must change only after this.
  if (LineStyle()) DrawLine();
  newSize_ = newSize;
  split_ = split;
  if (resizeStyle_ == rsUpdate) UpdateControlSize();
  // OnMoved may have freed the neighbour and ended the drag, so control_ is tested again.
  if (LineStyle() && control_) DrawLine();
}

void TSplitter::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  TGraphicControl::MouseUp(button, shift, x, y);
  if (!control_ || button != mbLeft) return;
  // Erased before the resize repaints the windows beneath, or the second inversion would leave a
  // mark.
  if (lineVisible_) DrawLine();
  UpdateControlSize();
  StopSizing();
}

void TSplitter::UpdateControlSize() {
  // oldSize_ is the size last applied, so a move without a change neither resizes nor fires
  // OnMoved.
  if (!control_ || newSize_ == oldSize_) return;
  SplitterSizing::ResizeNeighbour(Align(), *Parent(), *control_, newSize_);
  Update();
  oldSize_ = newSize_;
  if (OnMoved) OnMoved(this);
}

void TSplitter::CancelSizing() {
  if (!control_) return;
  if (lineVisible_) DrawLine();
  // Only live resizing has touched the neighbour. Started at 120 and dragged to 200, it goes back
  // to 120.
  if (resizeStyle_ == rsUpdate && oldSize_ != startSize_) {
    newSize_ = startSize_;
    UpdateControlSize();
  }
  StopSizing();
}

void TSplitter::StopSizing() {
  if (!control_) return;
  control_->RemoveFreeNotification(this);
  // Ends the drag before capture is released, so a cancel message arriving then finds control_
  // null and does nothing.
  ForgetDrag();
  if (MouseCapture()) SetMouseCapture(false);
  if (OnMoved && !destroyingControl_) OnMoved(this);
}

void TSplitter::ForgetDrag() {
  // Must come first, as erasing needs the device context released below. With no drag running, the
  // whole method has no effect.
  if (lineVisible_) DrawLine();
  control_ = nullptr;
  ReleaseLineDC();
  if (keyFilter_) platform::RemoveMessageFilter(keyFilter_);
  keyFilter_ = 0;
}

void TSplitter::Notification(TComponent* component, TOperation operation) {
  TGraphicControl::Notification(component, operation);
  // The neighbour went away mid-drag: nothing is left to size.
  if (operation == opRemove && component == control_) ForgetDrag();
}

void TSplitter::Dispatch(TMessage& message) {
  if (message.Msg == CM_CANCELMODE) CancelSizing();
  TGraphicControl::Dispatch(message);
}

// --- The inverted line ---------------------------------------------------------------------------

void TSplitter::AllocateLineDC() {
  // Without a line style lineDC_ stays null, which turns DrawLine into a no-op.
  if (!LineStyle()) return;
  lineDC_ = GetDC(nullptr);
  if (resizeStyle_ == rsPattern) {
    // An 8 x 8 checker: every other pixel inverted, so the windows still show through.
    static const WORD kChecker[8] = {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA};
    patternBitmap_ = CreateBitmap(8, 8, 1, 1, kChecker);
    lineBrush_ = CreatePatternBrush(patternBitmap_);
  } else {
    lineBrush_ = CreateSolidBrush(RGB(255, 255, 255));
  }
}

void TSplitter::ReleaseLineDC() {
  if (lineDC_) ReleaseDC(nullptr, lineDC_);
  lineDC_ = nullptr;
  // DrawLine puts the previous brush back each time, so this one is not selected anywhere when
  // deleted.
  if (lineBrush_) DeleteObject(lineBrush_);
  lineBrush_ = nullptr;
  if (patternBitmap_) DeleteObject(patternBitmap_);
  patternBitmap_ = nullptr;
  lineVisible_ = false;
}

void TSplitter::DrawLine() {
  if (!lineDC_ || !Parent()) return;
  // A second draw at the same place undoes the first.
  if (!lineVisible_) {
    // At Left 100 with split_ 25 the line stands at 125 in the parent, then converted because the
    // context is the screen's.
    TPoint at{Left(), Top()};
    if (Align() == alLeft || Align() == alRight)
      at.x += split_;
    else
      at.y += split_;
    // Kept for the erasing call, which must hit the same pixels even if the splitter has moved
    // since.
    lineAt_ = Parent()->ClientToScreen(at);
  }
  lineVisible_ = !lineVisible_;
  HGDIOBJ previous = SelectObject(lineDC_, lineBrush_);
  PatBlt(lineDC_, lineAt_.x, lineAt_.y, Width(), Height(), PATINVERT);
  SelectObject(lineDC_, previous);
}
