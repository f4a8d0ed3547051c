// The scrolling image view: bars laid out around the viewport, offsets from the bar positions,
// centring, and the size grip.
#include "bitmap32/ImgView.h"

#include <algorithm>

#include "bitmap32/LowLevel.h"
#include "win32/ScopedFlag.h"
#include "bitmap32/ThemeLink.h"
#include "vcl/Forms.h"
#include "win32/Gdi.h"
#include "win32/Input.h"
#include "win32/Screen.h"

namespace Bmp32 {
namespace {

// The right and bottom edges are outside: a rectangle from 283 to 300 holds 283 but not 300.
bool InView(const TRect& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

// Holds the view's scroll lock: the bars' own change events are the view's doing meanwhile.
using ScrollLock = platform::ScopedFlag;

}  // namespace

// ---- TIVScrollProperties ----

TIVScrollProperties::TIVScrollProperties(TCustomImgView32* view, TArrowBar* horz, TArrowBar* vert)
    : TArrowBarAccess(horz, vert), view_(view) {}

// Increment and size come over only from another TIVScrollProperties; any other source goes
// through the inherited Assign alone.
void TIVScrollProperties::Assign(const TPersistent* source) {
  TArrowBarAccess::Assign(source);
  if (auto other = dynamic_cast<const TIVScrollProperties*>(source)) {
    SetIncrement(other->Increment());
    SetSize(other->Size());
  }
}

int TIVScrollProperties::Increment() const { return view_->HorScroll()->Increment(); }

void TIVScrollProperties::SetIncrement(int value) {
  view_->HorScroll()->SetIncrement(value);
  view_->VerScroll()->SetIncrement(value);
}

int TIVScrollProperties::Size() const { return view_->ScrollBarSize(); }
void TIVScrollProperties::SetSize(int value) { view_->SetScrollBarSize(value); }

// ---- TCustomImgView32 ----

TCustomImgView32::TCustomImgView32(TComponent* owner) : TCustomImage32(owner) {
  const auto makeBar = [this](TScrollBarKind kind) {
    auto bar = std::make_unique<TCustomRangeBar>(nullptr);
    bar->SetKind(kind);
    bar->SetBorderStyle(bsNone);
    bar->SetCentering(true);
    // Every change of a bar moves the image, wheel steps included, unless the view moved it.
    bar->OnChange = [this](TObject* sender) { ScrollHandler(sender); };
    bar->SetParent(this);
    return bar;
  };
  hScroll_ = makeBar(sbHorizontal);
  vScroll_ = makeBar(sbVertical);
  SetScaleMode(smScale);
  SetBitmapAlign(baCustom);
  // Holds plain pointers to both bars, so it is built after them and dropped before them in the
  // destructor.
  scrollBars_ = std::make_unique<TIVScrollProperties>(this, hScroll_.get(), vScroll_.get());
  AlignAll();
}

TCustomImgView32::~TCustomImgView32() {
  // If the grip's cursor is showing when the view goes, no later MouseMove could take it back.
  if (gripCursor_ && Screen) Screen->SetCursor(crDefault);
  scrollBars_.reset();
  vScroll_.reset();
  hScroll_.reset();
}

// Zero or a negative scrollBarSize_ selects the system's horizontal bar height, used as the
// thickness of both bars.
int TCustomImgView32::BarSize() { return scrollBarSize_ > 0 ? scrollBarSize_ : GetSystemMetrics(SM_CYHSCROLL); }

void TCustomImgView32::SetScrollBarSize(int value) {
  if (value == scrollBarSize_) return;
  scrollBarSize_ = value;
  AlignAll();
  InvalidateCache();
  UpdateScrollBars();
  UpdateImage();
  Invalidate();
}

// A 300 by 200 view with 17 pixel bars has a 283 by 183 viewport; sizes never go below zero.
TRect TCustomImgView32::GetViewportRect() {
  const int b = BarSize();
  return TRect{0, 0, std::max(0, Width() - b), std::max(0, Height() - b)};
}

TRect TCustomImgView32::GripRect() {
  const int b = BarSize();
  return TRect{Width() - b, Height() - b, Width(), Height()};
}

// Does nothing until both bars exist. Each bar stops at the viewport's edge, which leaves the
// bottom-right corner free for the grip.
void TCustomImgView32::AlignAll() {
  if (!hScroll_ || !vScroll_) return;
  const TRect r = GetViewportRect();
  hScroll_->SetBoundsRect(TRect{r.left, r.bottom, r.right, Height()});
  vScroll_->SetBoundsRect(TRect{r.right, r.top, Width(), r.bottom});
  hScroll_->Invalidate();
  vScroll_->Invalidate();
}

// Call this before UpdateImage when the picture's size or scale changes, because UpdateImage takes
// its offsets from the bars' positions.
void TCustomImgView32::UpdateScrollBars() {
  if (!hScroll_ || !vScroll_) return;
  const TSize size = GetBitmapSize();
  hScroll_->SetRange(size.cx);
  vScroll_->SetRange(size.cy);
}

// Each axis is decided on its own. A centred picture narrower than the viewport gets half the
// spare width, so 100 in 283 gives an offset of 91.5; otherwise the bar position is negated, so
// position 40 shifts the picture 40 pixels left.
void TCustomImgView32::UpdateImage() {
  if (!hScroll_ || !vScroll_) return;
  const TSize shown = GetBitmapSize();
  const TRect viewport = GetViewportRect();
  const int viewWidth = viewport.right - viewport.left;
  const int viewHeight = viewport.bottom - viewport.top;
  BeginUpdate();
  if (centered_ && shown.cx < viewWidth) {
    SetOffsetHorz(float(viewWidth - shown.cx) / 2.0f);
  } else {
    SetOffsetHorz(-hScroll_->Position());
  }
  if (centered_ && shown.cy < viewHeight) {
    SetOffsetVert(float(viewHeight - shown.cy) / 2.0f);
  } else {
    SetOffsetVert(-vScroll_->Position());
  }
  InvalidateCache();
  EndUpdate();
  Changed();
}

void TCustomImgView32::Scroll(int dx, int dy) {
  {
    // Under the lock ScrollHandler returns at once, so two position changes lead to one
    // UpdateImage below and OnScroll stays silent.
    ScrollLock lock(scrollLock_);
    hScroll_->SetPosition(hScroll_->Position() + float(dx));
    vScroll_->SetPosition(vScroll_->Position() + float(dy));
  }
  UpdateImage();
}

// Takes bitmap coordinates. At scale 2, with x 200 and a viewport 300 wide, the bar is asked for
// 200 * 2 - 150 = 250, which puts that pixel in the middle.
void TCustomImgView32::ScrollToCenter(int x, int y) {
  {
    ScrollLock lock(scrollLock_);
    AlignAll();
    const TRect viewport = GetViewportRect();
    hScroll_->SetPosition(float(x) * Scale() - float(viewport.right - viewport.left) / 2.0f);
    vScroll_->SetPosition(float(y) * Scale() - float(viewport.bottom - viewport.top) / 2.0f);
  }
  UpdateImage();
}

void TCustomImgView32::SetCentered(bool value) {
  InvalidateCache();
  centered_ = value;
  hScroll_->SetCentering(value);
  vScroll_->SetCentering(value);
  UpdateScrollBars();
  UpdateImage();
  if (value) {
    ScrollToCenter(Bitmap()->Width() / 2, Bitmap()->Height() / 2);
  } else {
    ScrollToCenter(0, 0);
  }
}

void TCustomImgView32::SetSizeGrip(TSizeGripStyle value) {
  if (value == sizeGrip_) return;
  sizeGrip_ = value;
  Invalidate();
}

void TCustomImgView32::DoScroll() {
  if (OnScroll) OnScroll(this);
}

// The offsets are updated before OnScroll fires, so a handler sees the picture's new place; the
// repaint comes last.
void TCustomImgView32::ScrollHandler(TObject* sender) {
  if (scrollLock_) return;
  if (auto bar = dynamic_cast<TControl*>(sender)) bar->Repaint();
  UpdateImage();
  DoScroll();
  Repaint();
}

void TCustomImgView32::BitmapResized() {
  TCustomImage32::BitmapResized();
  UpdateScrollBars();
  if (centered_) {
    ScrollToCenter(Bitmap()->Width() / 2, Bitmap()->Height() / 2);
  } else {
    {
      ScrollLock lock(scrollLock_);
      hScroll_->SetPosition(0);
      vScroll_->SetPosition(0);
    }
    UpdateImage();
  }
}

void TCustomImgView32::DoScaleChange() {
  InvalidateCache();
  UpdateScrollBars();
  UpdateImage();
  Invalidate();
}

// The order matters: bar bounds first, then ranges, then the offsets. The inherited Resize runs
// once the view fits its new size.
void TCustomImgView32::Resize() {
  AlignAll();
  InvalidateCache();
  UpdateScrollBars();
  UpdateImage();
  Invalidate();
  TCustomImage32::Resize();
}

void TCustomImgView32::Loaded() {
  AlignAll();
  Invalidate();
  UpdateScrollBars();
  if (centered_) ScrollToCenter(Bitmap()->Width() / 2, Bitmap()->Height() / 2);
  TCustomImage32::Loaded();
}

bool TCustomImgView32::IsSizeGripVisible() {
  switch (sizeGrip_) {
    case sgAlways:
      return true;
    case sgNone:
      return false;
    case sgAuto:
      break;
  }
  // Only a view that reaches the form's bottom-right corner through client-aligned parents.
  if (Align() != alClient) return false;
  // A form ends the walk before its own alignment is looked at; without a form there is no grip.
  for (TWinControl* parent = Parent(); parent; parent = parent->Parent()) {
    if (dynamic_cast<TCustomForm*>(parent)) return true;
    if (parent->Align() != alClient) return false;
  }
  return false;
}

void TCustomImgView32::DoDrawSizeGrip(TRect r) {
  HDC dc = Canvas()->Handle();
  // DrawThemeBackground is tested as a pointer; without it the classic frame control is drawn. The
  // fill comes first because a themed part can be partly transparent.
  if (USE_THEMES && DrawThemeBackground) {
    Canvas()->Brush()->SetStyle(bsSolid);
    Canvas()->Brush()->SetColor(clBtnFace);
    Canvas()->FillRect(r);
    DrawThemeBackground(SCROLLBAR_THEME, dc, 10, 1, &r, nullptr);
    return;
  }
  DrawFrameControl(dc, &r, DFC_SCROLL, DFCS_SCROLLSIZEGRIP);
}

void TCustomImgView32::Paint() {
  const TRect corner = GripRect();
  if (IsSizeGripVisible()) {
    DoDrawSizeGrip(corner);
  } else {
    Canvas()->Brush()->SetStyle(bsSolid);
    Canvas()->Brush()->SetColor(clBtnFace);
    Canvas()->FillRect(corner);
  }
  TCustomImage32::Paint();
}

void TCustomImgView32::MouseMove(TShiftState shift, int x, int y) {
  const bool overGrip = IsSizeGripVisible() && InView(GripRect(), x, y);
  // The layers choose the screen cursor on every move; the grip's wins over their choice, and
  // once the pointer leaves the grip only the grip's own cursor is taken back.
  TCustomImage32::MouseMove(shift, x, y);
  if (!Screen) return;
  if (overGrip) {
    Screen->SetCursor(crSizeNWSE);
  } else if (gripCursor_ && Screen->Cursor() == crSizeNWSE) {
    Screen->SetCursor(crDefault);
  }
  // Remembered so that a later move, or the destructor, knows the sizing cursor was set here and
  // not by a layer.
  gripCursor_ = overGrip;
}

void TCustomImgView32::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  auto* form = dynamic_cast<TCustomForm*>(Owner());
  if (IsSizeGripVisible() && InView(GripRect(), x, y) && form && form->HandleAllocated()) {
    if (Application) Application->ProcessMessages();
    // The message below makes Windows run its own sizing loop, as if the form's bottom-right
    // border had been pressed. That loop needs the mouse, so a capture held here is given up
    // first.
    if (Mouse()->Capture()) Mouse()->SetCapture(nullptr);
    const TPoint screen = ClientToScreen(TPoint{x, y});
    SendMessage(form->Handle(), WM_NCLBUTTONDOWN, HTBOTTOMRIGHT, MAKELPARAM(screen.x, screen.y));
    return;
  }
  TCustomImage32::MouseDown(button, shift, x, y);
}

bool TCustomImgView32::DoMouseWheel(TShiftState shift, int wheelDelta, TPoint mousePos) {
  if (TCustomImage32::DoMouseWheel(shift, wheelDelta, mousePos)) return true;
  // One wheel notch is 120: from position 100 with increment 8, a delta of 120 gives 92 and -120
  // gives 108. No lock is held, so the bar's change reaches ScrollHandler, which moves the
  // picture.
  TCustomRangeBar* bar = shift.Contains(ssShift) ? hScroll_.get() : vScroll_.get();
  if (!bar) return false;
  // A step away from the user shows what lies above, as in every scrolled view; the bar follows
  // and the picture with it.
  bar->SetPosition(bar->Position() - float(bar->Increment()) * float(wheelDelta) / 120.0f);
  return true;
}

}  // namespace Bmp32
