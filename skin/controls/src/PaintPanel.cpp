// The paint panel: every look composed in one off-screen image, then handed to OnPanelPaint.
#include "skin/controls/PaintPanel.h"

#include "win32/Gdi.h"

TspSkinPaintPanel::TspSkinPaintPanel(TComponent* owner) : TspSkinPanel(owner) {
  // The border strips would bypass the off-screen image the event draws on.
  BorderStripPaint = false;
}

void TspSkinPaintPanel::FirePanelPaint(TCanvas* canvas) {
  if (!OnPanelPaint) return;
  TRect r;
  GetSkinClientRect(r);
  OnPanelPaint(canvas, r);
}

void TspSkinPaintPanel::CreateControlDefaultImage(TBitmap* B) {
  TspSkinPanel::CreateControlDefaultImage(B);
  FirePanelPaint(B->Canvas());
}

void TspSkinPaintPanel::CreateControlSkinImage(TBitmap* B) {
  TspSkinPanel::CreateControlSkinImage(B);
  FirePanelPaint(B->Canvas());
}

void TspSkinPaintPanel::PaintTransparent(TCanvas* canvas) { FirePanelPaint(canvas); }

void TspSkinPaintPanel::Dispatch(TMessage& message) {
  if (message.Msg == WM_ERASEBKGND) {
    // Asked for the face outside a paint (a parent's image, a print): draw it there.
    if (!InWMPaint && message.WParam != 0) PaintWindow(reinterpret_cast<HDC>(message.WParam));
    message.Result = 1;
    return;
  }
  TspSkinPanel::Dispatch(message);
}
