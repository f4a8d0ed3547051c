// The Ex panels' dock managers: the window hook, the grabber rectangles and their painting.
#include "ex/ExDockManager.h"

#include "ex/ExCommon.h"
#include "ex/ExPanel.h"
#include "ex/ExSplit.h"
#include "vcl/Canvas.h"
#include "win32/Gdi.h"
#include "win32/ScopedSaveDC.h"
#include "win32/Text.h"

// Gives docked controls a caption strip with a close glyph, placed on the left for panels aligned
// top or bottom and on top for others. The dock tree calls AdjustDockRect to reserve the strip,
// PaintDockFrame to draw it and CloseButtonRect to find the glyph, so the three have to agree on
// side and size. Outside design mode the panel's window procedure is hooked, which repaints the
// captions when focus may have moved. The size panel's manager does the same work around a size
// bar and paints its whole site itself.
TExPanelDockManager::TExPanelDockManager(TExCustomPanel* panel)
    : TDockTree(panel), panel_(panel), captionFont_(std::make_unique<TFont>()), closeFont_(std::make_unique<TFont>()) {
  captionFont_->SetName("Verdana");
  captionFont_->SetSize(8);
  closeFont_->SetName("Marlett");
  closeFont_->SetSize(8);
  // In design mode no hook is set; hooked_ then stays false and the destructor leaves WindowProc
  // alone.
  if (panel_->ComponentState().Contains(csDesigning)) return;
  savedWndProc_ = panel_->WindowProc;
  panel_->WindowProc = [this](TMessage& message) { HookedWndProc(message); };
  hooked_ = true;
}

// The panel has to be alive here. The saved procedure is written back whatever WindowProc holds by
// then, so a hook laid over this one later has to come off first.
TExPanelDockManager::~TExPanelDockManager() {
  if (hooked_) panel_->WindowProc = savedWndProc_;
}

void TExPanelDockManager::HookedWndProc(TMessage& message) {
  // Child controls report focus changes through WM_COMMAND, and GrabberColours reads the focus
  // only while painting, so the panel needs a repaint. Invalidate just queues it, and the painting
  // sees the state after the message was handled.
  if (message.Msg == WM_COMMAND || message.Msg == WM_MOUSEACTIVATE) panel_->Invalidate();
  savedWndProc_(message);
}

// The side chosen here has to match the one PaintDockFrame paints on, or the strip would cover the
// docked control.
void TExPanelDockManager::AdjustDockRect(TControl*, TRect& rect) {
  if (panel_->Align() == alTop || panel_->Align() == alBottom) rect.left += kGrabberSize;
  else rect.top += kGrabberSize;
}

void TExPanelDockManager::GrabberColours(TControl* control, TColor& brush, TColor& text) const {
  auto* windowed = dynamic_cast<TWinControl*>(control);
  // A control without a window of its own can't hold the focus, so it counts as active. A windowed
  // one whose handle doesn't exist yet counts as inactive.
  const bool active = !windowed || (windowed->HandleAllocated() && windowed->Focused());
  brush = active ? clActiveCaption : clInactiveCaption;
  text = active ? clCaptionText : clInactiveCaptionText;
}

void TExPanelDockManager::PaintCloseGlyph(TCanvas* canvas, const TRect& glyph, TColor text) {
  // "r" of the symbol face is the close cross.
  canvas->Font()->Assign(closeFont_.get());
  canvas->Font()->SetColor(text);
  // Leaves the shared canvas with a clear brush and the glyph font, so each grabber sets its own
  // font and a solid brush before it draws.
  canvas->Brush()->SetStyle(bsClear);
  const TSize size = canvas->TextExtent("r");
  // Centres the glyph with integer division: a box 11 wide and a glyph 8 wide give an offset of 3
  // / 2 = 1.
  canvas->TextRect(glyph, glyph.left + (glyph.right - glyph.left - size.cx) / 2,
                   glyph.top + (glyph.bottom - glyph.top - size.cy) / 2, "r");
}

void TExPanelDockManager::PaintTopGrabber(TCanvas* canvas, TControl* control, const TRect& strip, const TRect& glyph) {
  TColor brush, text;
  GrabberColours(control, brush, text);
  canvas->Brush()->SetStyle(bsSolid);
  canvas->Brush()->SetColor(brush);
  canvas->FillRect(strip);
  canvas->Font()->Assign(captionFont_.get());
  canvas->Font()->SetColor(text);
  canvas->Brush()->SetStyle(bsClear);
  canvas->TextRect(strip, strip.left + 2, strip.top, control->Caption());
  PaintCloseGlyph(canvas, glyph, text);
}

void TExPanelDockManager::PaintLeftGrabber(TCanvas* canvas, TControl* control, const TRect& strip,
                                           const TRect& glyph) {
  TColor brush, text;
  GrabberColours(control, brush, text);
  canvas->Brush()->SetStyle(bsSolid);
  canvas->Brush()->SetColor(brush);
  canvas->FillRect(strip);
  // The caption written upward along the strip.
  HDC dc = canvas->Handle();
  // At 90 degrees the text runs from bottom to top, which is why TextOut starts near the strip's
  // lower right corner.
  HFONT angled = CreateAngledFont(captionFont_.get(), 90);
  {
    platform::ScopedSaveDC save(dc);
    SelectObject(dc, angled);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, ColorToRGB(clCaptionText));
    const UINT previousAlign = SetTextAlign(dc, TA_BASELINE);
    // Cuts a long caption at the strip's edge; the saved state lifts the clip again at the end of
    // the block.
    IntersectClipRect(dc, strip.left, strip.top, strip.right, strip.bottom);
    const std::string& caption = control->Caption();
    TextOut(dc, strip.right - 2, strip.bottom - 3, caption.c_str(), int(caption.size()));
    SetTextAlign(dc, previousAlign);
  }
  // GDI can't free a font that is still selected, so the deletion waits until the block above has
  // restored the device context.
  DeleteObject(angled);
  PaintCloseGlyph(canvas, glyph, text);
}

void TExPanelDockManager::PaintDockFrame(TCanvas* canvas, TControl* control, const TRect& rect) {
  if (!panel_->ShowDockClientCaptions) {
    TDockTree::PaintDockFrame(canvas, control, rect);
    return;
  }
  const TRect& r = rect;
  if (panel_->Align() == alTop || panel_->Align() == alBottom)
    PaintLeftGrabber(canvas, control, Rect(r.left, r.top, r.left + kGrabberSize, r.bottom), CloseButtonRect(control, r));
  else
    PaintTopGrabber(canvas, control, Rect(r.left, r.top, r.right, r.top + kGrabberSize), CloseButtonRect(control, r));
}

TRect TExPanelDockManager::CloseButtonRect(TControl* control, const TRect& band) {
  if (!panel_->ShowDockClientCaptions) return TDockTree::CloseButtonRect(control, band);
  const TRect& r = band;
  // Takes the corner of the left strip: a band starting at 0,0 gives 1,1 to 12,12. In the top
  // strip below, a band ending at x = 100 gives a box from 85 to 98.
  if (panel_->Align() == alTop || panel_->Align() == alBottom) return Rect(r.left + 1, r.top + 1, r.left + 12, r.top + 12);
  return Rect(r.right - 15, r.top + 1, r.right - 2, r.top + 12);
}

// ---- the size panel's manager ----

TExSizePanelDockManager::TExSizePanelDockManager(TExCustomSizePanel* panel)
    : TExPanelDockManager(panel), sizePanel_(panel) {}

// For bottom and right alignment this expects the widened rectangle that PaintSite passes and
// takes the bar width s off again. With s = 5, a band from 100 to 200 arrives as 95 to 205, the
// strip is drawn from 100 to 200 and the glyph starts at 95 + 1 + 5 = 101. CloseButtonRect gets
// 101 from the plain band, so drawing and clicking meet only while both shifts stay equal.
void TExSizePanelDockManager::PaintDockFrame(TCanvas* canvas, TControl* control, const TRect& rect) {
  if (!sizePanel_->ShowDockClientCaptions) {
    TDockTree::PaintDockFrame(canvas, control, rect);
    return;
  }
  const TRect& r = rect;
  const int s = sizePanel_->SizeBarWidth();
  switch (sizePanel_->Align()) {
    case alTop:
      PaintLeftGrabber(canvas, control, Rect(r.left, r.top, r.left + kGrabberSize, r.bottom),
                       Rect(r.left + 1, r.top + 1, r.left + 13, r.top + 13));
      break;
    case alBottom:
      PaintLeftGrabber(canvas, control, Rect(r.left, r.top + s, r.left + kGrabberSize, r.bottom - s),
                       Rect(r.left + 1, r.top + 1 + s, r.left + 13, r.top + 13 + s));
      break;
    case alLeft:
      PaintTopGrabber(canvas, control, Rect(r.left, r.top, r.right, r.top + kGrabberSize),
                      Rect(r.right - 15, r.top + 1, r.right - 1, r.top + 12));
      break;
    case alRight:
      PaintTopGrabber(canvas, control, Rect(r.left + s, r.top, r.right - s, r.top + kGrabberSize),
                      Rect(r.right - 15 - s, r.top + 1, r.right - 1 - s, r.top + 12));
      break;
    default:
      break;
  }
}

TRect TExSizePanelDockManager::CloseButtonRect(TControl* control, const TRect& band) {
  if (!sizePanel_->ShowDockClientCaptions) return TDockTree::CloseButtonRect(control, band);
  // The glyph boxes PaintDockFrame draws, taken back from its strip across the size bar.
  const TRect& r = band;
  switch (sizePanel_->Align()) {
    case alTop:
    case alBottom:
      return Rect(r.left + 1, r.top + 1, r.left + 13, r.top + 13);
    case alLeft:
    case alRight:
      return Rect(r.right - 15, r.top + 1, r.right - 1, r.top + 12);
    default:
      // Alignments other than the four sides get no grabber in PaintDockFrame, so their close box
      // is empty.
      return TRect{};
  }
}

void TExSizePanelDockManager::PositionDockRect(TControl* client, TControl* dropControl, TAlign dropAlign,
                                               TRect& dockRect) {
  TExPanelDockManager::PositionDockRect(client, dropControl, dropAlign, dockRect);
  // Clear of the size bar.
  if (sizePanel_->Align() == alRight) dockRect.left += sizePanel_->SizeBarWidth();
  else if (sizePanel_->Align() == alBottom) dockRect.top += sizePanel_->SizeBarWidth();
}

void TExSizePanelDockManager::PaintSite(HDC dc) {
  // With the hot spot closed, neither bar nor grabbers are painted.
  if (sizePanel_->HotSpotClosed()) return;
  TCanvas* canvas = sizePanel_->Canvas();
  canvas->Lock();
  // The panel's own canvas is lent the caller's device context for this pass. It is detached again
  // below, before the unlock, so the canvas doesn't keep a handle that belongs to the caller.
  canvas->SetHandle(dc);
  sizePanel_->PaintSizeBar();
  const int s = sizePanel_->SizeBarWidth();
  for (int i = 0; i < sizePanel_->ControlCount(); ++i) {
    TControl* child = sizePanel_->Controls(i);
    // A hidden child would otherwise get a caption strip with nothing beneath it.
    if (!child->Visible()) continue;
    TRect r = GrabberBand(child);
    if (sizePanel_->Align() == alRight) {
      r.left -= s;
      r.right += s;
    } else if (sizePanel_->Align() == alBottom) {
      r.top -= s;
      r.bottom += s;
    }
    PaintDockFrame(canvas, child, r);
  }
  canvas->SetHandle(nullptr);
  canvas->Unlock();
}
