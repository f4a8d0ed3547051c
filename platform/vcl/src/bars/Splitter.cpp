// TSplitter: finding the neighbour, the size a pointer position asks for, the inverted line on the
// screen and the live or final resize.
#include "vcl/Splitter.h"

#include <algorithm>

#include "vcl/Forms.h"
#include "win32/Gdi.h"
#include "win32/Input.h"

TSplitter::TSplitter(TComponent* owner) : TGraphicControl(owner) {
  SetAlign(alLeft);
  SetBounds(0, 0, 3, 100);
  SetCursor(crHSplit);
}

TSplitter::~TSplitter() {
  if (control_) control_->RemoveFreeNotification(this);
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

TControl* TSplitter::FindNeighbour() const {
  TWinControl* parent = Parent();
  if (!parent) return nullptr;
  TPoint probe{Left(), Top()};
  switch (Align()) {
    case alLeft: --probe.x; break;
    case alRight: probe.x += Width(); break;
    case alTop: --probe.y; break;
    case alBottom: probe.y += Height(); break;
    default: return nullptr;
  }
  const bool before = Align() == alLeft || Align() == alTop;
  for (int i = 0; i < parent->ControlCount(); ++i) {
    TControl* child = parent->Controls(i);
    if (child == this || !child->Visible() || !child->Enabled()) continue;
    TRect r = child->BoundsRect();
    // A closed neighbour is still found: it is widened towards the splitter.
    if (r.right - r.left == 0) (before ? r.left : r.right) += before ? -1 : 1;
    if (r.bottom - r.top == 0) (before ? r.top : r.bottom) += before ? -1 : 1;
    if (probe.x >= r.left && probe.x < r.right && probe.y >= r.top && probe.y < r.bottom) return child;
  }
  return nullptr;
}

void TSplitter::CalcSplitSize(int x, int y, int& newSize, int& split) const {
  const bool horizontal = Align() == alLeft || Align() == alRight;
  split = horizontal ? x - downPos_.x : y - downPos_.y;
  int size = 0;
  switch (Align()) {
    case alLeft: size = control_->Width() + split; break;
    case alRight: size = control_->Width() - split; break;
    case alTop: size = control_->Height() + split; break;
    case alBottom: size = control_->Height() - split; break;
    default: break;
  }
  newSize = std::clamp(size, std::min(minSize_, maxSize_), maxSize_);
  if (newSize != size) {
    if (Align() == alRight || Align() == alBottom)
      split += size - newSize;
    else
      split += newSize - size;
  }
}

bool TSplitter::CanResize(int& newSize) {
  bool accept = true;
  if (OnCanResize) OnCanResize(this, newSize, accept);
  return accept;
}

bool TSplitter::DoCanResize(int& newSize) {
  const bool accept = CanResize(newSize);
  if (accept && newSize <= minSize_ && autoSnap_) newSize = 0;
  return accept;
}

void TSplitter::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  TGraphicControl::MouseDown(button, shift, x, y);
  if (button != mbLeft || control_ || destroyingControl_) return;
  TControl* neighbour = FindNeighbour();
  if (!neighbour) return;
  TWinControl* parent = Parent();
  const bool horizontal = Align() == alLeft || Align() == alRight;
  const TRect client = parent->ClientRect();
  int taken = 0;
  for (int i = 0; i < parent->ControlCount(); ++i) {
    TControl* child = parent->Controls(i);
    if (!child->Visible()) continue;
    if (horizontal && (child->Align() == alLeft || child->Align() == alRight)) taken += child->Width();
    if (!horizontal && (child->Align() == alTop || child->Align() == alBottom)) taken += child->Height();
  }
  control_ = neighbour;
  control_->FreeNotification(this);
  downPos_ = Point(x, y);
  startSize_ = horizontal ? control_->Width() : control_->Height();
  oldSize_ = startSize_;
  // Never below zero, whatever the parent's room: the rest keeps MinSize where there is room.
  maxSize_ = std::max(0, (horizontal ? client.right - client.left : client.bottom - client.top) - minSize_ - taken +
                             startSize_);
  CalcSplitSize(x, y, newSize_, split_);
  AllocateLineDC();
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
  newSize = std::clamp(newSize, 0, maxSize_);
  if (LineStyle()) DrawLine();
  newSize_ = newSize;
  split_ = split;
  if (resizeStyle_ == rsUpdate) UpdateControlSize();
  if (LineStyle() && control_) DrawLine();
}

void TSplitter::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  TGraphicControl::MouseUp(button, shift, x, y);
  if (!control_ || button != mbLeft) return;
  if (lineVisible_) DrawLine();
  UpdateControlSize();
  StopSizing();
}

void TSplitter::UpdateControlSize() {
  if (!control_ || newSize_ == oldSize_) return;
  TWinControl* parent = Parent();
  switch (Align()) {
    case alLeft: control_->SetWidth(newSize_); break;
    case alTop: control_->SetHeight(newSize_); break;
    case alRight:
    case alBottom: {
      // The far side stays where it is: the neighbour grows towards the splitter.
      parent->DisableAlign();
      try {
        if (Align() == alRight)
          control_->SetBounds(control_->Left() + control_->Width() - newSize_, control_->Top(), newSize_,
                              control_->Height());
        else
          control_->SetBounds(control_->Left(), control_->Top() + control_->Height() - newSize_, control_->Width(),
                              newSize_);
      } catch (...) {
        parent->EnableAlign();
        throw;
      }
      parent->EnableAlign();
      break;
    }
    default: break;
  }
  Update();
  oldSize_ = newSize_;
  if (OnMoved) OnMoved(this);
}

void TSplitter::CancelSizing() {
  if (!control_) return;
  if (lineVisible_) DrawLine();
  if (resizeStyle_ == rsUpdate && oldSize_ != startSize_) {
    newSize_ = startSize_;
    UpdateControlSize();
  }
  StopSizing();
}

void TSplitter::StopSizing() {
  if (!control_) return;
  control_->RemoveFreeNotification(this);
  ForgetDrag();
  if (MouseCapture()) SetMouseCapture(false);
  if (OnMoved && !destroyingControl_) OnMoved(this);
}

void TSplitter::ForgetDrag() {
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
    TPoint at{Left(), Top()};
    if (Align() == alLeft || Align() == alRight)
      at.x += split_;
    else
      at.y += split_;
    lineAt_ = Parent()->ClientToScreen(at);
  }
  lineVisible_ = !lineVisible_;
  HGDIOBJ previous = SelectObject(lineDC_, lineBrush_);
  PatBlt(lineDC_, lineAt_.x, lineAt_.y, Width(), Height(), PATINVERT);
  SelectObject(lineDC_, previous);
}
