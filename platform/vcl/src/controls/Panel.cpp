// TCustomPanel: the bevels, the border and the centred caption of a container window.
#include "ControlsInternal.h"
#include "vcl/ExtCtrls.h"
#include "win32/Gdi.h"

namespace {

// A lowered bevel is dark above and light below; other values get the reverse. Paint rules out
// bvNone before calling, since it would come out raised here.
void BevelColors(TPanelBevel bevel, TColor& top, TColor& bottom) {
  top = bevel == bvLowered ? clBtnShadow : clBtnHighlight;
  bottom = bevel == bvLowered ? clBtnHighlight : clBtnShadow;
}

// Paint indexes this with alignment_, so the order has to match the enumerators of TAlignment.
constexpr UINT kPanelAlignments[] = {DT_LEFT, DT_RIGHT, DT_CENTER};

}  // namespace

TCustomPanel::TCustomPanel(TComponent* owner) : TCustomControl(owner) {
  SetControlStyle({csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csOpaque, csDoubleClicks,
                   csReplicatable});
  SetBounds(0, 0, 185, 41);
  SetColor(clBtnFace);
  SetParentColor(false);
}

// For changes that move the inner edge: AdjustClientRect now yields another area, so the children
// are aligned again before the repaint. SetAlignment moves just the caption and needs no Realign.
void TCustomPanel::Changed() {
  Realign();
  Invalidate();
}

void TCustomPanel::SetAlignment(TAlignment value) {
  if (value == alignment_) return;
  alignment_ = value;
  Invalidate();
}

void TCustomPanel::SetBevelInner(TPanelBevel value) {
  if (value == bevelInner_) return;
  bevelInner_ = value;
  Changed();
}

void TCustomPanel::SetBevelOuter(TPanelBevel value) {
  if (value == bevelOuter_) return;
  bevelOuter_ = value;
  Changed();
}

void TCustomPanel::SetBevelWidth(int value) {
  if (value < 1) value = 1;
  if (value == bevelWidth_) return;
  bevelWidth_ = value;
  Changed();
}

void TCustomPanel::SetBorderWidth(int value) {
  if (value < 0) value = 0;
  if (value == borderWidth_) return;
  borderWidth_ = value;
  Changed();
}

void TCustomPanel::SetBorderStyle(TBorderStyle value) {
  if (value == borderStyle_) return;
  borderStyle_ = value;
  // The border is an extended style set in CreateParams, so a new window has to be made to show
  // it.
  RecreateWnd();
}

void TCustomPanel::CreateParams(TCreateParams& params) {
  TCustomControl::CreateParams(params);
  if (borderStyle_ == bsSingle) params.ExStyle |= WS_EX_CLIENTEDGE;
  // Without these class styles a resize does not invalidate the whole client area by itself, which
  // leaves that choice to FullRepaint in Dispatch.
  params.WindowClass.style &= ~(CS_HREDRAW | CS_VREDRAW);
}

void TCustomPanel::AdjustClientRect(TRect& rect) {
  TCustomControl::AdjustClientRect(rect);
  // The inset has to match the frames Paint draws. With a border of 2, both bevels on and a bevel
  // width of 1, children start 2 + 1 + 1 = 4 pixels in.
  int inset = borderWidth_;
  if (bevelOuter_ != bvNone) inset += bevelWidth_;
  if (bevelInner_ != bvNone) inset += bevelWidth_;
  rect.left += inset;
  rect.top += inset;
  rect.right -= inset;
  rect.bottom -= inset;
}

void TCustomPanel::Paint() {
  TCanvas* canvas = Canvas();
  TRect rect = ClientRect();
  TColor top, bottom;
  if (bevelOuter_ != bvNone) {
    BevelColors(bevelOuter_, top, bottom);
    Frame3D(canvas, rect, top, bottom, bevelWidth_);
  }
  Frame3D(canvas, rect, Color(), Color(), borderWidth_);
  if (bevelInner_ != bvNone) {
    BevelColors(bevelInner_, top, bottom);
    Frame3D(canvas, rect, top, bottom, bevelWidth_);
  }
  canvas->Brush()->SetColor(Color());
  canvas->Brush()->SetStyle(bsSolid);
  canvas->FillRect(rect);
  if (Caption().empty()) return;
  canvas->Brush()->SetStyle(bsClear);
  canvas->SetFont(Font());
  int fontHeight = canvas->TextHeight("W");
  // Centres one line of text by hand. In a face from 0 to 41 with a font height of 13, top becomes
  // (41 + 0 - 13) / 2 = 14 and bottom 27.
  rect.top = (rect.bottom + rect.top - fontHeight) / 2;
  rect.bottom = rect.top + fontHeight;
  UINT flags = DrawTextBiDiModeFlags(DT_EXPANDTABS | DT_VCENTER | kPanelAlignments[alignment_]);
  HDC dc = canvas->Handle();
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, ColorToRGB(Font()->Color()));
  const std::string& text = Caption();
  DrawText(dc, text.c_str(), int(text.size()), &rect, flags);
}

void TCustomPanel::Dispatch(TMessage& message) {
  switch (message.Msg) {
    case CM_TEXTCHANGED:
      TCustomControl::Dispatch(message);
      Invalidate();
      return;
    case WM_SIZE:
      TCustomControl::Dispatch(message);
      // The bevels follow the edges: a resize repaints the whole face.
      if (FullRepaint) Invalidate();
      return;
    default:
      TCustomControl::Dispatch(message);
  }
}
