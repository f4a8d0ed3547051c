// The arrow bar: geometry, the two looks (with the visual styles when they are in use), hover,
// presses and the one timer behind repeat and hover; and the accessor of one or two bars' look.
#include <algorithm>
#include <array>
#include <cstdint>

#include "bitmap32/LowLevel.h"
#include "bitmap32/RangeBars.h"
#include "bitmap32/ThemeLink.h"
#include "vcl/Timer.h"
#include "win32/Gdi.h"
#include "win32/Input.h"
#include "win32/SysColors.h"

namespace Bmp32 {
namespace {

// TTimer counts in milliseconds. A press acts at once, the timer then waits 600 ms, and its tick
// brings the interval down to 100 ms. Hover polling runs on the same timer at 150 ms.
constexpr unsigned kFirstRepeatDelay = 600;
constexpr unsigned kRepeatInterval = 100;
constexpr unsigned kHoverInterval = 150;

bool Inside(const TRect& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

// n added to each of red, green and blue, clamped.
TColor Lighten(TColor color, int n) {
  // ColorToRGB resolves system colours first; without it the shifts would pick apart a colour
  // index instead of channels. A negative n darkens. With n = 48 a channel of 230 would reach 278
  // and is held at 255, so it can't spill into its neighbour.
  const COLORREF c = ColorToRGB(color);
  const auto channel = [&](int shift) { return std::clamp(int((c >> shift) & 0xFF) + n, 0, 255) << shift; };
  return TColor(channel(0) | channel(8) | channel(16));
}

// a weighted by w/255 against b, per channel.
TColor Mix(TColor a, TColor b, int w) {
  const COLORREF ca = ColorToRGB(a);
  const COLORREF cb = ColorToRGB(b);
  const auto channel = [&](int shift) {
    // The weights add up to 255 but the divisor is 256, so a result lands slightly low: a = 0, b =
    // 200 and w = 128 give 200 * 127 / 256 = 99, and white mixed with white gives 254.
    return ((int((ca >> shift) & 0xFF) * w + int((cb >> shift) & 0xFF) * (255 - w)) / 256) << shift;
  };
  return TColor(channel(0) | channel(8) | channel(16));
}

void Fill(TCanvas* canvas, const TRect& r, TColor color) {
  // Callers shrink rectangles edge by edge, so a tiny part can arrive here empty or inverted; it
  // is then skipped.
  if (r.right <= r.left || r.bottom <= r.top) return;
  canvas->Brush()->SetStyle(bsSolid);
  canvas->Brush()->SetColor(color);
  canvas->FillRect(r);
}

// The end coordinate is excluded, as in TRect: x1 = 2 and x2 = 5 paint pixels 2, 3 and 4.
void HorzLine(TCanvas* canvas, int x1, int x2, int y, TColor color) { Fill(canvas, TRect{x1, y, x2, y + 1}, color); }
void VertLine(TCanvas* canvas, int x, int y1, int y2, TColor color) { Fill(canvas, TRect{x, y1, x + 1, y2}, color); }

// A one-pixel bevel inside r: `light` on the top and left, `dark` on the bottom and right.
void Bevel(TCanvas* canvas, TRect& r, TColor light, TColor dark) {
  // The dark lines go last and so own the two shared corners, top right and bottom left. The
  // caller's r comes back one pixel smaller on each side, ready for filling the interior without
  // painting over the bevel.
  HorzLine(canvas, r.left, r.right, r.top, light);
  VertLine(canvas, r.left, r.top, r.bottom, light);
  HorzLine(canvas, r.left, r.right, r.bottom - 1, dark);
  VertLine(canvas, r.right - 1, r.top, r.bottom, dark);
  InflateRect(r, -1, -1);
}

// Themed part and state numbers of the scroll-bar class.
int ThemedButtonState(TRBDirection direction, bool pushed, bool enabled, bool hot) {
  // Indexed by TRBDirection, so the entries must stay in the enum's order. Each direction owns
  // four consecutive states: normal, hot, pushed, disabled. A pushed left button is 9 + 2 = 11.
  // Disabled outranks pushed, and pushed outranks hot.
  static constexpr std::array<int, 4> kBase{9, 1, 13, 5};  // drLeft, drUp, drRight, drDown
  const int offset = !enabled ? 3 : pushed ? 2 : hot ? 1 : 0;
  return kBase[std::size_t(direction)] + offset;
}

}  // namespace

// ---- geometry ----

TArrowBar::TArrowBar(TComponent* owner) : TCustomControl(owner), timer_(std::make_unique<TTimer>(nullptr)) {
  TControlStyle style = ControlStyle();
  style.Exclude(csAcceptsControls);
  // Without csDoubleClicks a quick second press is treated as an ordinary one, so rapid clicking
  // on an arrow keeps stepping.
  style.Exclude(csDoubleClicks);
  style.Include(csOpaque);
  SetControlStyle(style);
  // The timer has no owner component; timer_ alone owns it. It is stopped before the handler is
  // attached, because a new TTimer starts out enabled.
  timer_->SetEnabled(false);
  timer_->SetOnTimer([this](TObject* sender) { TimerHandler(sender); });
  SetBounds(0, 0, 100, 16);
  SetColor(clScrollBar);
  SetParentColor(false);
}

TArrowBar::~TArrowBar() {
  // No step may reach a bar on its way out.
  timer_.reset();
}

int TArrowBar::ClientLength() {
  const TRect r = ClientRect();
  return Horizontal() ? r.right - r.left : r.bottom - r.top;
}

int TArrowBar::ClientThickness() {
  const TRect r = ClientRect();
  return Horizontal() ? r.bottom - r.top : r.right - r.left;
}

int TArrowBar::GetButtonSize() {
  if (!showArrows_) return 0;
  const int length = ClientLength();
  // A buttonSize_ of 0 means automatic: the bar's thickness, at most 32. If two buttons would fill
  // the bar, each gets half of it. A bar 20 long and 16 thick thus gets 10, or 9 in the Mac style.
  // A result below 2 becomes 0, which gives the space to the track.
  int size = buttonSize_ != 0 ? buttonSize_ : std::min(ClientThickness(), 32);
  if (size * 2 >= length) size = length / 2;
  if (style_ == rbsMac) --size;
  return size < 2 ? 0 : size;
}

TRect TArrowBar::GetTrackBoundary() {
  TRect r = ClientRect();
  const int button = GetButtonSize();
  if (Horizontal()) {
    // A negative inflation takes one button length off both ends and leaves the thickness alone.
    // With a button size of 0 the track is the whole client area.
    InflateRect(r, -button, 0);
  } else {
    InflateRect(r, 0, -button);
  }
  return r;
}

TRBZone TArrowBar::GetZone(int x, int y) {
  const TRect client = ClientRect();
  if (!Inside(client, x, y)) return zNone;
  const int button = GetButtonSize();
  const int length = ClientLength();
  const int along = Horizontal() ? x : y;
  // The buttons are tested before the handle, so they win wherever the two might overlap. The
  // position is compared with plain lengths, which relies on the client area starting at 0.
  if (along < button) return zBtnPrev;
  if (along >= length - button) return zBtnNext;
  TRect handle = GetHandleRect();
  if (Inside(handle, x, y)) return zHandle;
  // An empty handle may still carry coordinates, so it is reset to zeros. Start and end are then
  // both 0, and the track pixels that remain after the edge test below answer zTrackNext.
  if (IsRectEmpty(handle)) handle = TRect{0, 0, 0, 0};
  const int start = Horizontal() ? handle.left : handle.top;
  const int end = Horizontal() ? handle.right : handle.bottom;
  // The first and the last pixel along the bar belong to no zone.
  if (along <= 0 || along >= length - 1) return zNone;
  if (along < start) return zTrackPrev;
  if (along >= end) return zTrackNext;
  // Reached when the point is level with the handle along the bar but beside it across the bar.
  return zNone;
}

TRect TArrowBar::GetZoneRect(TRBZone zone) {
  const TRect client = ClientRect();
  const int button = GetButtonSize();
  const bool horz = Horizontal();
  switch (zone) {
    case zNone:
      return TRect{0, 0, 0, 0};
    case zBtnPrev:
      return horz ? TRect{client.left, client.top, client.left + button, client.bottom}
                  : TRect{client.left, client.top, client.right, client.top + button};
    case zBtnNext:
      return horz ? TRect{client.right - button, client.top, client.right, client.bottom}
                  : TRect{client.left, client.bottom - button, client.right, client.bottom};
    default:
      break;
  }
  const TRect track = GetTrackBoundary();
  TRect handle = GetHandleRect();
  // Disabled bars and bars without a handle get a zero-length handle in the middle, so the two
  // track parts meet there and leave no gap. For a 100 by 16 bar with 16-pixel buttons the track
  // runs from 16 to 84 and the parts are 16 to 50 and 50 to 84.
  if (!DrawEnabled() || IsRectEmpty(handle)) {
    const int cx = (track.left + track.right) / 2;
    const int cy = (track.top + track.bottom) / 2;
    handle = horz ? TRect{cx, track.top, cx, track.bottom} : TRect{track.left, cy, track.right, cy};
  }
  switch (zone) {
    case zTrackPrev:
      return horz ? TRect{track.left, track.top, handle.left, track.bottom}
                  : TRect{track.left, track.top, track.right, handle.top};
    case zHandle:
      return handle;
    default:  // zTrackNext
      return horz ? TRect{handle.right, track.top, track.right, track.bottom}
                  : TRect{track.left, handle.bottom, track.right, track.bottom};
  }
}

// ---- properties ----

void TArrowBar::SetBackgnd(TRBBackgnd value) {
  if (value == backgnd_) return;
  backgnd_ = value;
  Invalidate();
}

void TArrowBar::SetBorderStyle(TBorderStyle value) {
  if (value == borderStyle_) return;
  borderStyle_ = value;
  // The border is part of the window's non-client frame, so an existing window is rebuilt. Without
  // a window there is nothing to rebuild and the stored value is enough.
  if (HandleAllocated()) RecreateWnd();
}

void TArrowBar::SetButtonSize(int value) {
  if (value == buttonSize_) return;
  buttonSize_ = value;
  Invalidate();
}

void TArrowBar::SetHandleColor(TColor value) {
  if (value == handleColor_) return;
  handleColor_ = value;
  Invalidate();
}

void TArrowBar::SetKind(TScrollBarKind value) {
  if (value == kind_) return;
  kind_ = value;
  // Turning the bar in the designer swaps its width and height, so 100 by 16 becomes 16 by 100.
  // During loading the stored bounds already suit the kind, and swapping would spoil them. At run
  // time the bounds stay with the caller.
  if (ComponentState().Contains(csDesigning) && !ComponentState().Contains(csLoading)) {
    SetBounds(Left(), Top(), Height(), Width());
  }
  Invalidate();
}

void TArrowBar::SetShowArrows(bool value) {
  if (value == showArrows_) return;
  showArrows_ = value;
  Invalidate();
}

void TArrowBar::SetShowHandleGrip(bool value) {
  if (value == showHandleGrip_) return;
  showHandleGrip_ = value;
  Invalidate();
}

void TArrowBar::SetStyle(TRBStyle value) {
  // There is no test for an equal value here: setting the current style again also rebuilds an
  // existing window.
  style_ = value;
  if (HandleAllocated()) RecreateWnd();
}

void TArrowBar::DoChange() {
  if (OnChange) OnChange(this);
  // OnChange reports each change passed through here, while OnUserChange follows it only when
  // generateChange_ is set. Code that moves the bar on the user's behalf needs that flag raised
  // before it calls this.
  if (generateChange_ && OnUserChange) OnUserChange(this);
}

bool TArrowBar::DrawEnabled() { return Enabled(); }

// ---- painting ----

void TArrowBar::Paint() {
  // The pushed look comes from dragZone_ and the hover look from hotZone_, so code that changes
  // either has to call Invalidate. The background is not erased beforehand (see Dispatch), so
  // pixels not painted here keep their old content.
  const bool enabled = DrawEnabled();
  const bool horz = Horizontal();
  const TRBDirection prev = horz ? drLeft : drUp;
  const TRBDirection next = horz ? drRight : drDown;
  if (showArrows_) {
    DoDrawButton(GetZoneRect(zBtnPrev), prev, dragZone_ == zBtnPrev, enabled, hotZone_ == zBtnPrev);
    DoDrawButton(GetZoneRect(zBtnNext), next, dragZone_ == zBtnNext, enabled, hotZone_ == zBtnNext);
  }
  // A disabled bar shows no handle. GetZoneRect makes the same DrawEnabled test, so the track
  // parts close over the place where it would have been.
  const TRect handle = enabled ? GetHandleRect() : TRect{0, 0, 0, 0};
  DoDrawTrack(GetZoneRect(zTrackPrev), prev, dragZone_ == zTrackPrev, enabled, hotZone_ == zTrackPrev);
  DoDrawTrack(GetZoneRect(zTrackNext), next, dragZone_ == zTrackNext, enabled, hotZone_ == zTrackNext);
  if (!IsRectEmpty(handle)) DoDrawHandle(handle, horz, dragZone_ == zHandle, hotZone_ == zHandle);
}

void TArrowBar::DrawMacEdges(TRect& r, TRBDirection direction, bool enabled) {
  TCanvas* canvas = Canvas();
  const TColor color = enabled ? clWindowFrame : clBtnShadow;
  // The side toward the far end of the track stays open.
  if (direction != drDown) {
    HorzLine(canvas, r.left, r.right, r.top, color);
    ++r.top;
  }
  if (direction != drUp) {
    HorzLine(canvas, r.left, r.right, r.bottom - 1, color);
    --r.bottom;
  }
  if (direction != drRight) {
    VertLine(canvas, r.left, r.top, r.bottom, color);
    ++r.left;
  }
  if (direction != drLeft) {
    VertLine(canvas, r.right - 1, r.top, r.bottom, color);
    --r.right;
  }
}

void TArrowBar::DrawArrow(const TRect& r, TRBDirection direction, TColor color) {
  const int cx = (r.left + r.right - 1) / 2;
  const int cy = (r.top + r.bottom - 1) / 2;
  const int m = std::min(cx - r.left, cy - r.top);
  // The arrow's size comes from the shorter half extent m. In a 16 by 16 rectangle m = 7, so s =
  // 21 / 4 - 1 = 4. For m = 2 the formula gives 0, which the next line raises to 1 so that a small
  // button still shows an arrow; below that nothing is drawn.
  int s = (3 * m) / 4 - 1;
  if (3 * m >= 4 && 3 * m <= 7) s = 1;
  if (s <= 0) return;
  // Moves the base back from the centre by about a third of the size so that the triangle looks
  // centred. With s = 4 and cx = 7 a left arrow has its base at 8 and its tip at 4. The rounding
  // differs per direction.
  const int o = direction == drLeft || direction == drUp ? (s + 1) / 3 : s / 3;
  std::array<TPoint, 3> points;
  switch (direction) {
    case drLeft:
      points = {TPoint{cx + o, cy + s}, TPoint{cx + o - s, cy}, TPoint{cx + o, cy - s}};
      break;
    case drUp:
      points = {TPoint{cx + s, cy + o}, TPoint{cx, cy + o - s}, TPoint{cx - s, cy + o}};
      break;
    case drRight:
      points = {TPoint{cx - o, cy + s}, TPoint{cx - o + s, cy}, TPoint{cx - o, cy - s}};
      break;
    case drDown:
      points = {TPoint{cx + s, cy - o}, TPoint{cx, cy - o + s}, TPoint{cx - s, cy - o}};
      break;
  }
  TCanvas* canvas = Canvas();
  // Polygon outlines with the pen and fills with the brush, so both need the arrow's colour and a
  // solid style, whatever the previous drawing left in the canvas.
  canvas->Pen()->SetColor(color);
  canvas->Pen()->SetStyle(psSolid);
  canvas->Brush()->SetStyle(bsSolid);
  canvas->Brush()->SetColor(color);
  canvas->Polygon(points);
}

void TArrowBar::FillTrackPattern(const TRect& r, TColor color) {
  if (r.right <= r.left || r.bottom <= r.top) return;
  const COLORREF light = ColorToRGB(clBtnHighlight);
  const COLORREF face = ColorToRGB(color);
  // On a dark track the classic dither only looks dirty: a plain groove instead.
  if (light == face || IsDarkColor(color)) {
    Fill(Canvas(), r, color);
    return;
  }
  const auto pixel = [](COLORREF c) {
    // A COLORREF keeps red in its lowest byte, while a 32-bit bitmap pixel keeps blue there. Pure
    // red therefore goes from 0x0000FF to 0xFF0000; without the swap red and blue would trade
    // places.
    return std::uint32_t(GetRValue(c)) << 16 | std::uint32_t(GetGValue(c)) << 8 | GetBValue(c);
  };
  std::array<std::uint32_t, 64> bits;
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) bits[std::size_t(y * 8 + x)] = pixel((x + y) % 2 == 0 ? light : face);
  }
  HBITMAP pattern = CreateBitmap(8, 8, 1, 32, bits.data());
  HBRUSH brush = CreatePatternBrush(pattern);
  // The brush holds its own copy of the pattern, so the bitmap can go at once. The brush itself
  // has to be deleted after the fill, or each repaint would leak a GDI handle.
  DeleteObject(pattern);
  ::FillRect(Canvas()->Handle(), &r, brush);
  DeleteObject(brush);
}

void TArrowBar::DoDrawButton(TRect r, TRBDirection direction, bool pushed, bool enabled, bool hot) {
  if (IsRectEmpty(r)) return;
  HDC dc = Canvas()->Handle();
  if (style_ == rbsDefault) {
    // Both conditions matter: themes must be in use and the theme function must be present.
    // Otherwise the default style falls through to the classic frame control, which has no hover
    // look.
    if (USE_THEMES && DrawThemeBackground) {
      DrawThemeBackground(SCROLLBAR_THEME, dc, 1, ThemedButtonState(direction, pushed, enabled, hot), &r, nullptr);
      return;
    }
    static constexpr std::array<UINT, 4> kFlags{DFCS_SCROLLLEFT, DFCS_SCROLLUP, DFCS_SCROLLRIGHT, DFCS_SCROLLDOWN};
    UINT flags = kFlags[std::size_t(direction)];
    if (!enabled) flags |= DFCS_INACTIVE;
    if (pushed) flags |= DFCS_PUSHED | DFCS_FLAT;
    DrawFrameControl(dc, &r, DFC_SCROLL, flags);
    return;
  }
  TCanvas* canvas = Canvas();
  // From here on r shrinks with each layer: first the outline, then the bevel, then the face. It
  // is a by-value copy, so the caller's rectangle is untouched.
  DrawMacEdges(r, direction, enabled);
  if (!enabled) {
    Fill(canvas, r, clBtnFace);
    // Embossed on a light face; on a dark one only the fringe would show: a plain disabled arrow.
    if (IsDarkColor(clBtnFace)) {
      DrawArrow(r, direction, clGrayText);
      return;
    }
    // The light copy is drawn first, one pixel down and to the right, and the shadow arrow then
    // covers all but its fringe. In the other order the highlight would cut into the arrow.
    TRect shifted = r;
    OffsetRect(shifted, 1, 1);
    DrawArrow(shifted, direction, clBtnHighlight);
    DrawArrow(r, direction, clBtnShadow);
    return;
  }
  if (pushed) {
    Fill(canvas, r, clBtnFace);
    // A pushed button loses its bevel and its arrow moves by one pixel. The offset has to follow
    // the fill, or the face would be painted outside its outline.
    OffsetRect(r, 1, 1);
  } else {
    Bevel(canvas, r, clBtnHighlight, clBtnShadow);
    Fill(canvas, r, clBtnFace);
  }
  DrawArrow(r, direction, clBtnText);
}

void TArrowBar::DrawHandleGrip(const TRect& r, bool horz, bool pushed) {
  TCanvas* canvas = Canvas();
  const int length = horz ? r.right - r.left : r.bottom - r.top;
  const int thickness = horz ? r.bottom - r.top : r.right - r.left;
  // Half the length of a grip line. A handle interior 12 thick gives 12 / 2 - 4 = 2, so lines of 4
  // pixels; thin handles keep at least 1.
  const int reach = std::max(1, thickness / 2 - 4);
  const int shift = pushed ? 1 : 0;
  const int cx = (r.left + r.right) / 2 + shift;
  const int cy = (r.top + r.bottom) / 2 + shift;
  static constexpr std::array<int, 4> kMarks{-5, -2, 1, 4};
  const TColor light = Lighten(handleColor_, 48);
  const TColor dark = Mix(clWindowFrame, handleColor_, 128);
  for (std::size_t i = 0; i < kMarks.size(); ++i) {
    // Each mark is a light line with a dark one right after it, so the four span offsets -5 to 5,
    // or 11 pixels. At a length of 10 or less the outer two are dropped and the grip spans just -2
    // to 2.
    if (length <= 10 && (i == 0 || i == 3)) continue;
    const int at = kMarks[i];
    if (horz) {
      VertLine(canvas, cx + at, cy - reach, cy + reach, light);
      VertLine(canvas, cx + at + 1, cy - reach, cy + reach, dark);
    } else {
      HorzLine(canvas, cx - reach, cx + reach, cy + at, light);
      HorzLine(canvas, cx - reach, cx + reach, cy + at + 1, dark);
    }
  }
}

void TArrowBar::DoDrawHandle(TRect r, bool horz, bool pushed, bool hot) {
  if (IsRectEmpty(r)) return;
  HDC dc = Canvas()->Handle();
  if (style_ == rbsDefault) {
    if (USE_THEMES && DrawThemeBackground) {
      // States count from 1: normal, hot, pushed, disabled, with the same precedence as for the
      // buttons. The grip, when wanted, is painted over the finished handle.
      const int state = 1 + (!Enabled() ? 3 : pushed ? 2 : hot ? 1 : 0);
      DrawThemeBackground(SCROLLBAR_THEME, dc, horz ? 2 : 3, state, &r, nullptr);
      if (showHandleGrip_) DrawThemeBackground(SCROLLBAR_THEME, dc, horz ? 8 : 9, 0, &r, nullptr);
      return;
    }
    DrawEdge(dc, &r, EDGE_RAISED, BF_RECT | BF_MIDDLE);
    return;
  }
  TCanvas* canvas = Canvas();
  canvas->Brush()->SetColor(clWindowFrame);
  canvas->FrameRect(r);
  InflateRect(r, -1, -1);
  // Pushing reverses the light: the darkened colour moves to the top and left, and the bottom and
  // right take the plain handle colour. The bevel shrinks r a second time, so the grip is laid out
  // on the interior alone.
  if (pushed) {
    Bevel(canvas, r, Lighten(handleColor_, -24), handleColor_);
  } else {
    Bevel(canvas, r, Lighten(handleColor_, 24), Mix(clWindowFrame, handleColor_, 96));
  }
  Fill(canvas, r, handleColor_);
  if (showHandleGrip_) DrawHandleGrip(r, horz, pushed);
}

void TArrowBar::DoDrawTrack(TRect r, TRBDirection direction, bool pushed, bool enabled, bool hot) {
  if (IsRectEmpty(r)) return;
  if (style_ == rbsDefault) {
    if (USE_THEMES && DrawThemeBackground) {
      static constexpr std::array<int, 4> kParts{4, 6, 5, 7};
      // The themed track tells just pushed from not pushed; hover and the disabled state get no
      // look of their own. The part is picked by direction, so kParts follows the enum's order
      // too.
      DrawThemeBackground(SCROLLBAR_THEME, Canvas()->Handle(), kParts[std::size_t(direction)], pushed ? 3 : 1, &r,
                          nullptr);
      return;
    }
    if (pushed) {
      Fill(Canvas(), r, clWindowFrame);
    } else {
      FillTrackPattern(r, Color());
    }
    return;
  }
  TCanvas* canvas = Canvas();
  DrawMacEdges(r, direction, enabled);
  if (!enabled) {
    Fill(canvas, r, clBtnFace);
    return;
  }
  if (pushed) {
    Fill(canvas, r, clWindowFrame);
    return;
  }
  // A faint inner shadow: the track colour is mixed about half and half with the highlight, then
  // tinted with 32/255 of the window frame colour. It lies on the top and left, except on the side
  // DrawMacEdges left open, where the groove continues.
  const TColor shadow = Mix(clWindowFrame, Mix(clBtnHighlight, Color(), 127), 32);
  const bool top = direction != drDown;
  const bool left = direction != drRight;
  if (top) {
    HorzLine(canvas, r.left, r.right, r.top, shadow);
    ++r.top;
  }
  if (left) {
    VertLine(canvas, r.left, r.top, r.bottom, shadow);
    ++r.left;
  }
  if (backgnd_ == bgSolid) {
    Fill(canvas, r, Color());
  } else {
    FillTrackPattern(r, Color());
  }
}

void TArrowBar::DrawNCArea(HDC dc, HRGN) {
  if (borderStyle_ != bsSingle) return;
  // The context covers the whole window, so the rectangle starts at 0,0 of the window and not of
  // the client area.
  RECT r{0, 0, Width(), Height()};
  DrawEdge(dc, &r, BDR_SUNKENOUTER, BF_RECT);
}

// ---- mouse and timer ----

TPoint TArrowBar::ClampedCursor() {
  POINT screen{0, 0};
  GetCursorPos(&screen);
  TPoint p = ScreenToClient(TPoint{screen.x, screen.y});
  const TRect client = ClientRect();
  // The right and bottom edges are excluded from the client area, hence the - 1. The inner max
  // keeps the upper limit from falling below the lower one in an empty client area, where
  // std::clamp would be undefined.
  p.x = std::clamp(int(p.x), int(client.left), std::max(int(client.left), int(client.right) - 1));
  p.y = std::clamp(int(p.y), int(client.top), std::max(int(client.top), int(client.bottom) - 1));
  return p;
}

void TArrowBar::StartDragTracking() {
  timer_->SetEnabled(false);
  timer_->SetInterval(kFirstRepeatDelay);
  timerMode_ = TimerMode::Repeat;
  // The first step runs directly, in Repeat mode and with the timer stopped. If RepeatStep finds
  // nothing to move it calls StopDragTracking, which switches to Hover; the check below then keeps
  // that mode from being overwritten by Delay.
  TimerHandler(this);
  // The first step may already have ended the repeat (nothing left to move).
  if (timerMode_ != TimerMode::Repeat || dragZone_ == zNone) return;
  timerMode_ = TimerMode::Delay;
  timer_->SetEnabled(true);
}

// The end of a repeat falls back to hover polling, which clears the highlight if the pointer is
// already outside. dragZone_ is left alone, so a button held at the end of the range still looks
// pushed until release.
void TArrowBar::StopDragTracking() { StartHoverTracking(kHoverInterval); }

void TArrowBar::StartHoverTracking(unsigned interval) {
  timer_->SetEnabled(false);
  timer_->SetInterval(interval);
  timerMode_ = TimerMode::Hover;
  timer_->SetEnabled(true);
}

void TArrowBar::StopHoverTracking() {
  timer_->SetEnabled(false);
  timerMode_ = TimerMode::None;
  hotZone_ = zNone;
  Invalidate();
}

void TArrowBar::TimerHandler(TObject*) {
  switch (timerMode_) {
    case TimerMode::Delay:
      timer_->SetInterval(kRepeatInterval);
      timerMode_ = TimerMode::Repeat;
      break;
    case TimerMode::Hover: {
      POINT screen{0, 0};
      GetCursorPos(&screen);
      const TPoint p = ScreenToClient(TPoint{screen.x, screen.y});
      // Polling the cursor catches a pointer that left without another mouse move reaching the
      // bar. Repeat ticks do nothing in this handler; the stepping itself goes through RepeatStep.
      if (!Inside(ClientRect(), p.x, p.y)) StopHoverTracking();
      break;
    }
    default:
      break;
  }
}

void TArrowBar::RepeatStep(const std::function<bool(int sign, bool page)>& move) {
  switch (dragZone_) {
    case zBtnPrev:
    case zBtnNext:
      // move returns false when it could not go any further, and that ends the repeat for an
      // arrow. In the track its result is not used.
      if (!move(dragZone_ == zBtnPrev ? -1 : 1, false)) StopDragTracking();
      break;
    case zTrackPrev:
    case zTrackNext: {
      const TPoint p = ClampedCursor();
      const TRBZone zone = GetZone(p.x, p.y);
      const bool prev = dragZone_ == zTrackPrev;
      // Paging goes on only while the pointer is still on the pressed side. Once the handle
      // arrives under it the zone becomes zHandle and the steps pause, so the handle doesn't jump
      // back and forth. The button zone counts as well, so a pointer dragged past the track's end
      // keeps paging.
      if (prev ? zone == zBtnPrev || zone == zTrackPrev : zone == zTrackNext || zone == zBtnNext) move(prev ? -1 : 1, true);
      break;
    }
    default:
      break;
  }
}

void TArrowBar::MouseLeft() {
  // While a zone is pressed the timer belongs to the repeat, so leaving the bar must not stop it.
  if (dragZone_ == zNone) StopHoverTracking();
}

void TArrowBar::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (button == mbLeft) {
    // The wheel goes to the focused window: a clicked bar takes the wheel that follows.
    if (CanFocus() && !Focused()) SetFocus();
    // The zone must be set before StartDragTracking, whose immediate first step reads it. The
    // inherited handler comes last and so runs after that step.
    dragZone_ = GetZone(x, y);
    Invalidate();
    pressPoint_ = TPoint{x, y};
    StartDragTracking();
  }
  TCustomControl::MouseDown(button, shift, x, y);
}

void TArrowBar::MouseMove(TShiftState shift, int x, int y) {
  TCustomControl::MouseMove(shift, x, y);
  if (dragZone_ != zNone || !DrawEnabled()) return;
  const TRBZone zone = GetZone(x, y);
  // Repainting and restarting the timer happen on a change of zone, not on each mouse move. During
  // a press hover is ignored.
  if (zone == hotZone_) return;
  hotZone_ = zone;
  if (zone != zNone) StartHoverTracking(kHoverInterval);
  Invalidate();
}

void TArrowBar::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  TCustomControl::MouseUp(button, shift, x, y);
  dragZone_ = zNone;
  Invalidate();
  StopDragTracking();
}

void TArrowBar::Dispatch(TMessage& message) {
  if (!timer_) {
    // On the way out (the window may still hear of its capture going): no state to keep.
    TCustomControl::Dispatch(message);
    return;
  }
  switch (message.Msg) {
    case WM_ERASEBKGND:
      // A nonzero result tells Windows that the background is dealt with, which avoids a flash of
      // plain colour before Paint.
      message.Result = -1;
      return;
    case WM_NCCALCSIZE: {
      TCustomControl::Dispatch(message);
      const int border = BorderWidth();
      if (border == 0) return;
      // With a nonzero WParam, LParam points to a parameter block whose first rectangle is the
      // proposed window area; otherwise it points to a bare RECT. The inherited handler has
      // computed the client area by then, and the border is taken off the result.
      RECT* r = message.WParam ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(message.LParam)->rgrc[0]
                               : reinterpret_cast<RECT*>(message.LParam);
      if (r) InflateRect(*r, -border, -border);
      return;
    }
    case WM_NCPAINT: {
      TCustomControl::Dispatch(message);
      if (!HandleAllocated()) return;
      // The inherited painting is done first, so the bar's edge lands on top of it. The window
      // context must be released for the same window, or it leaks.
      HDC dc = GetWindowDC(Handle());
      DrawNCArea(dc, reinterpret_cast<HRGN>(message.WParam));
      ReleaseDC(Handle(), dc);
      message.Result = 0;
      return;
    }
    case WM_CAPTURECHANGED:
      TCustomControl::Dispatch(message);
      // A bar that lost the mouse to another window stops repeating at once.
      if (dragZone_ != zNone && HandleAllocated() && reinterpret_cast<HWND>(message.LParam) != Handle()) {
        // Unlike StopDragTracking this leaves the timer off altogether, with no hover polling,
        // since the mouse now belongs to another window.
        dragZone_ = zNone;
        timer_->SetEnabled(false);
        timerMode_ = TimerMode::None;
        Invalidate();
      }
      return;
    case CM_ENABLEDCHANGED:
      TCustomControl::Dispatch(message);
      Invalidate();
      return;
    case CM_MOUSELEAVE:
      TCustomControl::Dispatch(message);
      MouseLeft();
      return;
    default:
      TCustomControl::Dispatch(message);
      return;
  }
}

// ---- TArrowBarAccess ----

void TArrowBarAccess::Assign(const TPersistent* source) {
  auto other = dynamic_cast<const TArrowBarAccess*>(source);
  // A null or foreign source fails the cast and is left to the base class to handle.
  if (!other) {
    TPersistent::Assign(source);
    return;
  }
  // Just the look is copied; kind and border style stay as they are on the target bars.
  SetColor(other->Color());
  SetBackgnd(other->Backgnd());
  SetButtonSize(other->ButtonSize());
  SetHandleColor(other->HandleColor());
  SetShowArrows(other->ShowArrows());
  SetShowHandleGrip(other->ShowHandleGrip());
  SetStyle(other->Style());
}

void TArrowBarAccess::SetColor(TColor value) {
  Both([value](TArrowBar* bar) { bar->SetColor(value); });
}
void TArrowBarAccess::SetBackgnd(TRBBackgnd value) {
  Both([value](TArrowBar* bar) { bar->SetBackgnd(value); });
}
void TArrowBarAccess::SetButtonSize(int value) {
  // 0 passes through unchanged and asks each bar for an automatic size from its own thickness, so
  // two bars can end up with different buttons.
  Both([value](TArrowBar* bar) { bar->SetButtonSize(value); });
}
void TArrowBarAccess::SetHandleColor(TColor value) {
  Both([value](TArrowBar* bar) { bar->SetHandleColor(value); });
}
void TArrowBarAccess::SetShowArrows(bool value) {
  Both([value](TArrowBar* bar) { bar->SetShowArrows(value); });
}
void TArrowBarAccess::SetShowHandleGrip(bool value) {
  Both([value](TArrowBar* bar) { bar->SetShowHandleGrip(value); });
}
void TArrowBarAccess::SetStyle(TRBStyle value) {
  // Each bar reached rebuilds its window if it has one, even when the style stays the same.
  Both([value](TArrowBar* bar) { bar->SetStyle(value); });
}

}  // namespace Bmp32
