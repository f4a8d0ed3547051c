// TExCustomSizePanel: the size bar, its hot spot, dragging with an inverting bar or in real time,
// clamping against the parent's free space, and collapsing and restoring.
#include "ex/ExSplit.h"

#include <algorithm>
#include <cmath>

#include "ExShared.h"
#include "ex/ExDockManager.h"
#include "ex/ExLegacyProperties.h"
#include "vcl/Filer.h"
#include "vcl/SysUtils.h"
#include "win32/Gdi.h"
#include "win32/Icons.h"
#include "win32/Screen.h"

using ExControls::RoundEven;

namespace {

// White, with black where x + y is odd: every second pixel of the drag bar is inverted.
HBITMAP MakeDragPattern() {
  // A DrawText-free 8 by 8 tile is enough, as a pattern brush repeats it over the whole bar;
  // CreateBitmap copies the pixels, so the local array may end with the function.
  std::uint32_t bits[64];
  for (int y = 0; y < 8; ++y) {
    // Pixel (0, 0) is white and (1, 0) black. PATINVERT XORs the tile with the screen: white flips
    // a pixel and black leaves it, so a second draw at the same place restores what was there.
    for (int x = 0; x < 8; ++x) bits[y * 8 + x] = (x + y) % 2 ? 0xFF000000u : 0xFFFFFFFFu;
  }
  return CreateBitmap(8, 8, 1, 32, bits);
}

HCURSOR LoadOwnCursor(const char* name) { return LoadCursor(GetModuleHandle(nullptr), name); }

}  // namespace

TExCustomSizePanel::TExCustomSizePanel(TComponent* owner) : TExCustomPanel(owner) {
  SetBorderOuter(fsNone);
  patternBitmap_ = MakeDragPattern();
  horzCursor_ = LoadOwnCursor("EXSPLIT_HORZ");
  horzHotSpotCursor_ = LoadOwnCursor("EXSPLIT_HORZHOTSPOT");
  vertCursor_ = LoadOwnCursor("EXSPLIT_VERT");
  vertHotSpotCursor_ = LoadOwnCursor("EXSPLIT_VERTHOTSPOT");
  SetAlign(alLeft);
}

TExCustomSizePanel::~TExCustomSizePanel() {
  // The manager paints this panel's size bar: it goes while the panel is whole.
  FreeDockManager();
  // Deleted in mid-drag, the panel must give the mouse back first.
  if (dragging_ && MouseCapture()) SetMouseCapture(false);
  // The cursors are the program's shared ones: only the pattern is the panel's own.
  DeleteObject(patternBitmap_);
}

// --- properties -----------------------------------------------------------------------------------

void TExCustomSizePanel::SetSizeBarWidth(int value) {
  // ClientRect depends on this width, so the children are realigned as well as the bar repainted.
  sizeBarWidth_ = std::max(value, 1);
  Realign();
  Invalidate();
}

void TExCustomSizePanel::SetSizeBarStyle(TSplitterStyle value) {
  if (value == sizeBarStyle_) return;
  sizeBarStyle_ = value;
  // The grip is two frames of 3 pixels side by side, so a bar of 4 grows to 6. Going back to
  // ssStandard keeps the wider bar.
  if (value != ssStandard && sizeBarWidth_ < 6) SetSizeBarWidth(6);
  Invalidate();
}

void TExCustomSizePanel::SetMarginMin(int value) {
  // The two margins share the parent's free space: with a MaxPanelExtent of 400 and marginMax_ of
  // 100, a value of 350 becomes 300. The outer max keeps the result at 0 where marginMax_ alone
  // exceeds the extent.
  value = std::max(value, 0);
  // Without a parent there is no extent to measure against yet.
  if (Parent()) value = std::max(0, std::min(value, MaxPanelExtent() - marginMax_));
  if (value == marginMin_) return;
  marginMin_ = value;
  Invalidate();
}

void TExCustomSizePanel::SetMarginMax(int value) {
  value = std::max(value, 0);
  // Limited by the other margin as in SetMarginMin, so when both are set under a parent, the one
  // set first narrows the second.
  if (Parent()) value = std::max(0, std::min(value, MaxPanelExtent() - marginMin_));
  if (value == marginMax_) return;
  marginMax_ = value;
  Invalidate();
}

void TExCustomSizePanel::SetHotSpotVisible(bool value) {
  if (value == hotSpotVisible_) return;
  hotSpotVisible_ = value;
  if (value && sizeBarWidth_ < 7) SetSizeBarWidth(7);
  // Hiding the spot forgets the collapse but does not resize the panel; DefineProperties then
  // stores neither of its two values.
  if (!value) hotSpotClosed_ = false;
  Invalidate();
}

void TExCustomSizePanel::SetHotSpotHighlight(TColor value) {
  if (value == hotSpotHighlight_) return;
  hotSpotHighlight_ = value;
  Invalidate();
}

void TExCustomSizePanel::SetHotSpotSizePercent(int value) {
  if (value == hotSpotSizePercent_) return;
  // The pixels are worked out again by ComputeHotSpotRect at the next SizeBarRect, so a repaint is
  // all that is needed.
  hotSpotSizePercent_ = value;
  Invalidate();
}

void TExCustomSizePanel::RequestAlign() {
  TExCustomPanel::RequestAlign();
  // The bar moved to another side: the children's area moved with it.
  Realign();
  Invalidate();
}

void TExCustomSizePanel::DefineProperties(TFiler& filer) {
  TExCustomPanel::DefineProperties(filer);
  // Stored only while collapsed, so that a form opens collapsed and the hot spot restores it.
  filer.DefineProperty(
      "HotSpotClosed", [this](TReader& reader) { hotSpotClosed_ = ReadLegacyHotSpotClosed(reader); },
      [this](TWriter& writer) { writer.WriteBoolean(hotSpotClosed_); }, hotSpotClosed_);
  // The extent from before the collapse is stored under the same condition as the flag, because
  // CollapseOrRestore needs it to reopen the panel.
  filer.DefineProperty(
      "HotSpotPosition", [this](TReader& reader) { hotSpotPosition_ = ReadLegacyHotSpotPosition(reader); },
      [this](TWriter& writer) { writer.WriteInteger(hotSpotPosition_); }, hotSpotClosed_);
}

// --- geometry -------------------------------------------------------------------------------------

// `rect` less `amount` pixels on the side where the bar of a panel aligned `align` lies.
static TRect ExcludeBarSide(TRect rect, TAlign align, int amount) {
  // The bar lies on the side away from the edge the panel is aligned to: a left-aligned panel
  // loses pixels on its right. Other alignments have no bar and keep the whole rectangle.
  switch (align) {
    case alTop:
      rect.bottom -= amount;
      break;
    case alBottom:
      rect.top += amount;
      break;
    case alLeft:
      rect.right -= amount;
      break;
    case alRight:
      rect.left += amount;
      break;
    default:
      break;
  }
  return rect;
}

// Takes one pixel more than the bar, which keeps the children off its edge. CollapseOrRestore and
// ClampBarPosition count the same extra pixel in their smallest extent.
TRect TExCustomSizePanel::ClientRect() { return ExcludeBarSide(TExCustomPanel::ClientRect(), Align(), sizeBarWidth_ + 1); }

TRect TExCustomSizePanel::PanelPaintRect() { return ExcludeBarSide(TRect{0, 0, Width(), Height()}, Align(), sizeBarWidth_); }

// Also refreshes hotSpot_ as a side effect, so call this before reading that field after any
// change of size, alignment or bar width. A panel 200 wide and 300 high, aligned left with a bar
// of 7, gives 193, 0, 200, 300. Without a side to lie on, the bar is empty and no point hits it.
TRect TExCustomSizePanel::SizeBarRect() {
  const int w = Width(), h = Height(), s = sizeBarWidth_;
  TRect bar{};
  switch (Align()) {
    case alTop:
      bar = TRect{0, h - s, w, h};
      break;
    case alBottom:
      bar = TRect{0, 0, w, s};
      break;
    case alLeft:
      bar = TRect{w - s, 0, w, h};
      break;
    case alRight:
      bar = TRect{0, 0, s, h};
      break;
    default:
      break;
  }
  ComputeHotSpotRect(bar);
  return bar;
}

void TExCustomSizePanel::ComputeHotSpotRect(TRect bar) {
  if (Horizontal()) {
    const int c = bar.left + (bar.right - bar.left) / 2;
    // The length is rounded first and then halved as an integer, which keeps the spot symmetric
    // about the centre. A bar 300 long at 25 percent gives 75, a half of 37 and a spot from 113 to
    // 187.
    const int half = RoundEven(hotSpotSizePercent_ / 100.0 * (bar.right - bar.left)) / 2;
    hotSpot_ = TRect{c - half, bar.top, c + half, bar.bottom};
  } else {
    const int c = bar.top + (bar.bottom - bar.top) / 2;
    const int half = RoundEven(hotSpotSizePercent_ / 100.0 * (bar.bottom - bar.top)) / 2;
    hotSpot_ = TRect{bar.left, c - half, bar.right, c + half};
  }
}

// The parent's client area less the extents of its edge-aligned controls. This panel is among
// them, so callers that want its largest possible extent must allow for its own share. Throws
// without a parent, which is why the margin setters test Parent() first.
TRect TExCustomSizePanel::ParentFreeRect() {
  TWinControl* parent = Parent();
  if (!parent) throw EInvalidOperation("No parent specified");
  TRect free = parent->ClientRect();
  for (int i = 0; i < parent->ControlCount(); ++i) {
    TControl* control = parent->Controls(i);
    switch (control->Align()) {
      case alTop:
        free.top += control->Height();
        break;
      case alBottom:
        free.bottom -= control->Height();
        break;
      case alLeft:
        free.left += control->Width();
        break;
      case alRight:
        free.right -= control->Width();
        break;
      default:
        break;
    }
  }
  return free;
}

// The largest extent the panel could take, margins not counted. For top and left, the far edge of
// the free area is not reduced by the panel itself, so its own position is enough. For bottom and
// right, its share is added back: in a parent 800 wide with a left panel of 200 and this one 150
// at the right, 650 + 150 - 200 gives 600.
int TExCustomSizePanel::MaxPanelExtent() {
  const TRect free = ParentFreeRect();
  switch (Align()) {
    case alTop:
      return free.bottom - Top();
    case alBottom:
      return free.bottom + Height() - free.top;
    case alLeft:
      return free.right - Left();
    case alRight:
      return free.right + Width() - free.left;
    default:
      return 0;
  }
}

// Positions are in the panel's own client coordinates. For top and left they grow with the panel;
// for bottom and right they fall, and turn negative once the bar passes the panel's present edge.
// Example for alRight: Left 650, Width 150, free.left 200, both margins 50 and a bar of 6 give a
// range from -400 to 93. At -400 the panel becomes 550 wide and leaves 50 pixels free.
void TExCustomSizePanel::ClampBarPosition(int& position) {
  const TRect free = ParentFreeRect();
  const int s = sizeBarWidth_;
  int low = position, high = position;
  switch (Align()) {
    case alTop:
      low = marginMin_ + s + 1;
      high = free.bottom - marginMax_ - Top();
      break;
    case alBottom:
      low = free.top + marginMax_ - Top();
      high = Height() - marginMin_ - s - 1;
      break;
    case alLeft:
      low = marginMin_ + s + 1;
      high = free.right - marginMax_ - Left();
      break;
    case alRight:
      low = free.left + marginMax_ - Left();
      high = Width() - marginMin_ - s - 1;
      break;
    default:
      return;
  }
  // The upper bound wins where the two cross.
  position = std::min(std::max(position, low), high);
}

// --- painting -------------------------------------------------------------------------------------

void TExCustomSizePanel::Paint() {
  TExCustomPanel::Paint();
  // The bar lies outside PanelPaintRect and is drawn after the inherited painting.
  PaintSizeBar();
}

void TExCustomSizePanel::PaintSizeBar() {
  TCanvas* canvas = Canvas();
  const TRect bar = SizeBarRect();
  canvas->Brush()->SetStyle(bsSolid);
  canvas->Brush()->SetColor(Color());
  canvas->Pen()->SetStyle(psClear);
  // With a clear pen, Rectangle leaves out the last column and row, so one pixel is added to each
  // to fill the bar exactly.
  canvas->Rectangle(bar.left, bar.top, bar.right + 1, bar.bottom + 1);
  canvas->Pen()->SetStyle(psSolid);
  if (sizeBarStyle_ != ssStandard) {
    const TFrameStyle grip = sizeBarStyle_ == ssGroove ? fsStatus : fsPopup;
    if (Horizontal()) {
      // The two frames meet at the centre line: on a bar 6 thick they cover 0 to 3 and 3 to 6.
      const int c = bar.top + (bar.bottom - bar.top) / 2;
      PaintFrameStyle(canvas, TRect{bar.left, c - 3, bar.right, c}, grip);
      PaintFrameStyle(canvas, TRect{bar.left, c, bar.right, c + 3}, grip);
    } else {
      const int c = bar.left + (bar.right - bar.left) / 2;
      PaintFrameStyle(canvas, TRect{c - 3, bar.top, c, bar.bottom}, grip);
      PaintFrameStyle(canvas, TRect{c, bar.top, c + 3, bar.bottom}, grip);
    }
  }
  if (hotSpotVisible_) {
    // A full repaint draws the spot plain even under the mouse. The flag records that, so the next
    // TrackHotSpot can highlight it again.
    hotSpotDrawnPlain_ = true;
    PaintHotSpot(THighlight::Off);
  }
}

void TExCustomSizePanel::PaintHotSpot(THighlight highlight) {
  TCanvas* canvas = Canvas();
  // Uses hotSpot_ as it stands: the callers have just run SizeBarRect.
  const TRect spot = hotSpot_;
  TRect inside = PaintBevelRings(canvas, spot, clBtnShadow, clBtnShadow, 1, kAllSides);
  canvas->Brush()->SetStyle(bsSolid);
  canvas->Brush()->SetColor(highlight == THighlight::On ? hotSpotHighlight_ : clBtnFace);
  canvas->FillRect(inside);
  PaintSideLines(canvas, inside, clBtnHighlight, clBtnHighlight, TSides{sdLeft, sdTop});

  canvas->Pen()->SetColor(clHighlight);
  canvas->Brush()->SetColor(clHighlight);
  const bool closed = hotSpotClosed_;
  if (!Horizontal()) {
    const int m = spot.left + (spot.right - spot.left) / 2;
    // The arrows show where a click sends the bar: an open left-aligned panel points left, a
    // collapsed one right, and a right-aligned panel the reverse. Tip and base lie one pixel
    // either side of the middle.
    const bool left = (Align() == alLeft && !closed) || (Align() == alRight && closed);
    const int tip = left ? m - 1 : m + 1, base = left ? m + 1 : m - 1;
    const TPoint top[] = {{base, spot.top + 6}, {tip, spot.top + 8}, {base, spot.top + 10}};
    const TPoint bottom[] = {{base, spot.bottom - 6}, {tip, spot.bottom - 8}, {base, spot.bottom - 10}};
    canvas->Polygon(top);
    canvas->Polygon(bottom);
    // Dots every 3 pixels fill the space between the two arrows. A spot 74 long gives n = 14, so
    // 15 pairs from offset 15 to 58, clear of the lower arrow, which begins at 64. Below a length
    // of 30, n is negative and none are drawn.
    const int n = (spot.bottom - spot.top - 32) / 3;
    for (int k = 0; k <= n; ++k) {
      canvas->SetPixels(m, spot.top + 3 * k + 15, clHighlightText);
      canvas->SetPixels(m + 1, spot.top + 3 * k + 16, clHighlight);
    }
  } else {
    const int m = spot.top + (spot.bottom - spot.top) / 2;
    // The same drawing turned by a quarter: up takes the part of left.
    const bool up = (Align() == alTop && !closed) || (Align() == alBottom && closed);
    const int tip = up ? m - 1 : m + 1, base = up ? m + 1 : m - 1;
    const TPoint first[] = {{spot.left + 6, base}, {spot.left + 8, tip}, {spot.left + 10, base}};
    const TPoint last[] = {{spot.right - 6, base}, {spot.right - 8, tip}, {spot.right - 10, base}};
    canvas->Polygon(first);
    canvas->Polygon(last);
    const int n = (spot.right - spot.left - 32) / 3;
    for (int k = 0; k <= n; ++k) {
      canvas->SetPixels(spot.left + 3 * k + 15, m, clHighlightText);
      canvas->SetPixels(spot.left + 3 * k + 16, m + 1, clHighlight);
    }
  }
}

// Each draw must be matched by a second one at the same position, which erases it. MouseDown draws
// the first bar, MouseMove erases the old and draws the new, and MouseUp erases the last. In real
// time nothing is drawn, so callers need not ask; RealTimeDrag must therefore keep its value
// throughout a drag.
void TExCustomSizePanel::XorDragBar(int position) {
  if (RealTimeDrag) return;
  const TRect bar = SizeBarRect();
  const int s = sizeBarWidth_;
  TPoint at{};
  switch (Align()) {
    case alTop:
      at = TPoint{0, position - s};
      break;
    case alBottom:
      at = TPoint{0, position + 1};
      break;
    case alLeft:
      at = TPoint{position - s, 0};
      break;
    case alRight:
      at = TPoint{position + 1, 0};
      break;
    default:
      return;
  }
  // The bar can leave the panel, so it is drawn on the screen's own device context in screen
  // coordinates.
  const TPoint screen = ClientToScreen(at);
  HDC dc = GetDC(nullptr);
  if (!dc) return;
  HBRUSH brush = CreatePatternBrush(patternBitmap_);
  HGDIOBJ oldBrush = SelectObject(dc, brush);
  HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
  PatBlt(dc, screen.x, screen.y, bar.right - bar.left, bar.bottom - bar.top, PATINVERT);
  // The brush must be out of the device context before it is deleted.
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
  DeleteObject(brush);
  ReleaseDC(nullptr, dc);
}

// --- dragging -------------------------------------------------------------------------------------

void TExCustomSizePanel::ResizeTo(int extent) {
  if (Horizontal()) SetHeight(extent);
  else SetWidth(extent);
}

void TExCustomSizePanel::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  TExCustomPanel::MouseDown(button, shift, x, y);
  const TPoint p{x, y};
  const TRect bar = SizeBarRect();
  if (!PtInRect(&bar, p) || button != mbLeft) return;
  const bool inHotSpot = hotSpotVisible_ && PtInRect(&hotSpot_, p);
  // A locked bar cannot be dragged, yet its hot spot still takes clicks.
  if (LockBar && !inHotSpot) return;
  SetMouseCapture(true);
  dragging_ = true;
  hotSpotPressed_ = inHotSpot;
  // origin_ is where the bar starts: the extent for top and left, 0 for bottom and right. grab_ is
  // the mouse's distance from the panel's middle, which MouseMove takes off again.
  if (Horizontal()) {
    grab_ = y - Height() / 2;
    origin_ = Align() == alTop ? Height() : 0;
  } else {
    grab_ = x - Width() / 2;
    origin_ = Align() == alLeft ? Width() : 0;
  }
  downWidth_ = Width();
  downHeight_ = Height();
  XorDragBar(origin_);
  // A release without movement then erases the bar just drawn and leaves the extent unchanged.
  lastPosition_ = origin_;
}

void TExCustomSizePanel::MouseMove(TShiftState shift, int x, int y) {
  TExCustomPanel::MouseMove(shift, x, y);
  // While the bar is locked, a press on the hot spot stays a click however far the mouse moves.
  if (!dragging_ || (hotSpotPressed_ && LockBar)) return;
  // The halves cancel, leaving origin_ plus the mouse's travel. For a left panel 200 wide pressed
  // at x = 197, grab_ is 97; at x = 217, p is 217 + 200 - 97 - 100 = 220.
  int p = Horizontal() ? y + origin_ - grab_ - downHeight_ / 2 : x + origin_ - grab_ - downWidth_ / 2;
  ClampBarPosition(p);
  // Besides sparing work, this keeps a hot spot press alive while the bar has not moved.
  if (p == lastPosition_) return;
  const bool enlarges = (Align() == alTop || Align() == alLeft) ? p > lastPosition_ : p < lastPosition_;
  // Pulling a collapsed panel open counts as restoring it, so the arrows turn back and the next
  // click collapses it.
  if (enlarges) hotSpotClosed_ = false;
  // Once the bar has moved, this is a drag, and the release must not collapse the panel.
  hotSpotPressed_ = false;
  XorDragBar(lastPosition_);
  XorDragBar(p);
  if (RealTimeDrag) {
    switch (Align()) {
      case alTop:
        SetHeight(p + 1);
        break;
      case alBottom:
        SetHeight(origin_ + Height() - p - 1);
        break;
      case alLeft:
        SetWidth(p + 1);
        break;
      case alRight:
        SetWidth(origin_ + Width() - p - 1);
        break;
      default:
        break;
    }
  }
  lastPosition_ = p;
}

void TExCustomSizePanel::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  TExCustomPanel::MouseUp(button, shift, x, y);
  if (!((dragging_ && button == mbLeft) || hotSpotPressed_)) return;
  dragging_ = false;
  SetMouseCapture(false);
  if (!RealTimeDrag) {
    // Erase before resizing: XorDragBar works from the panel's present place and size, and after a
    // resize it would miss the old bar.
    XorDragBar(lastPosition_);
    switch (Align()) {
      case alTop:
        SetHeight(lastPosition_);
        break;
      case alBottom:
        // For bottom and right, a negative position enlarges: origin_ 0, an extent of 150 and a
        // position of -400 give 550.
        SetHeight(origin_ + Height() - lastPosition_);
        break;
      case alLeft:
        SetWidth(lastPosition_);
        break;
      case alRight:
        SetWidth(origin_ + Width() - lastPosition_);
        break;
      default:
        break;
    }
  }
  if (!hotSpotPressed_) return;
  hotSpotPressed_ = false;
  const TPoint p{x, y};
  // As with a button, the click counts only if the mouse is released over the spot.
  if (PtInRect(&hotSpot_, p)) CollapseOrRestore();
}

void TExCustomSizePanel::CollapseOrRestore() {
  hotSpotClosed_ = !hotSpotClosed_;
  if (hotSpotClosed_) {
    hotSpotPosition_ = Horizontal() ? Height() : Width();
    // Collapsed, the bar stays in reach: a bar of 7 with marginMin_ 30 leaves 38 pixels, or 8 when
    // margins are ignored.
    ResizeTo(sizeBarWidth_ + 1 + (HotSpotIgnoreMargins ? 0 : marginMin_));
  } else {
    int position = hotSpotPosition_;
    // Only for top and left is a bar position the same number as an extent; for the other sides
    // ClampBarPosition would read it as a distance from the wrong edge.
    if (Align() == alTop || Align() == alLeft) ClampBarPosition(position);
    ResizeTo(position);
  }
  Invalidate();
  // Called last, so the handler finds the new state and extent in place.
  HotSpotClick();
}

void TExCustomSizePanel::HotSpotClick() {
  if (OnHotSpotClick) OnHotSpotClick(this);
}

// --- cursor and highlight -------------------------------------------------------------------------

void TExCustomSizePanel::TrackHotSpot(TPoint client) {
  // PaintHotSpot draws at once rather than through a paint message, so the window must exist.
  if (!hotSpotVisible_ || !HandleAllocated()) return;
  // Called only to bring hotSpot_ up to date.
  SizeBarRect();
  const bool inside = PtInRect(&hotSpot_, client);
  // Nothing to do while the drawn state already fits, which avoids a redraw at each cursor
  // message.
  if (inside == !hotSpotDrawnPlain_) return;
  hotSpotDrawnPlain_ = !inside;
  PaintHotSpot(inside ? THighlight::On : THighlight::Off);
}

void TExCustomSizePanel::Dispatch(TMessage& message) {
  switch (message.Msg) {
    case WM_SETCURSOR: {
      const TPoint p = MouseClientPos();
      TrackHotSpot(p);
      const TRect bar = SizeBarRect();
      // Off the bar, or with it locked, the inherited handling picks the cursor; the highlight has
      // been updated by then.
      if (!PtInRect(&bar, p) || LockBar) break;
      const bool inHotSpot = hotSpotVisible_ && PtInRect(&hotSpot_, p);
      // The cursor follows the direction of movement, so a horizontal bar takes the vertical one.
      if (Horizontal()) ::SetCursor(inHotSpot ? vertHotSpotCursor_ : vertCursor_);
      else ::SetCursor(inHotSpot ? horzHotSpotCursor_ : horzCursor_);
      // Tells Windows that the cursor is set and stops further processing.
      message.Result = 1;
      return;
    }
    case CM_MOUSELEAVE:
      TExCustomPanel::Dispatch(message);
      // The mouse is normally outside by now, so this removes the highlight; it is left alone
      // during a press on a locked bar's hot spot.
      if (!(hotSpotPressed_ && LockBar)) TrackHotSpot(MouseClientPos());
      return;
    default:
      break;
  }
  TExCustomPanel::Dispatch(message);
}

std::unique_ptr<TDockTree> TExCustomSizePanel::CreateDockManager() {
  // A null result means that the panel gets no dock manager from here.
  if (!DockSite() || !UseDockManager()) return nullptr;
  SetDoubleBuffered(true);
  return std::make_unique<TExSizePanelDockManager>(this);
}
