// TCustomLabel: measuring, auto-sizing, layout and the embossed disabled look of a caption.
#include "ControlsInternal.h"
#include "vcl/StdCtrls.h"
#include "win32/Gdi.h"

namespace {

// Indexed by TAlignment, whose order is left, right, centre. The entries have to stay in that
// order.
constexpr UINT kAlignments[] = {DT_LEFT, DT_RIGHT, DT_CENTER};

UINT WordWrapFlag(bool wrap) { return wrap ? DT_WORDBREAK : 0; }

}  // namespace

TCustomLabel::TCustomLabel(TComponent* owner) : TGraphicControl(owner) {
  // Transparency has no field of its own: SetTransparent keeps it as the absence of csOpaque, so a
  // new label starts out opaque.
  IncludeControlStyle(csOpaque);
  IncludeControlStyle(csReplicatable);
  SetBounds(0, 0, 65, 17);
}

void TCustomLabel::SetAlignment(TAlignment value) {
  if (value == alignment_) return;
  alignment_ = value;
  Invalidate();
}

void TCustomLabel::SetAutoSize(bool value) {
  if (value == autoSize_) return;
  autoSize_ = value;
  AdjustBounds();
}

void TCustomLabel::SetLayout(TTextLayout value) {
  if (value == layout_) return;
  layout_ = value;
  Invalidate();
}

void TCustomLabel::SetWordWrap(bool value) {
  if (value == wordWrap_) return;
  wordWrap_ = value;
  // The size may stay as it was, for instance without auto-size, so the repaint is asked for
  // separately.
  AdjustBounds();
  Invalidate();
}

void TCustomLabel::SetShowAccelChar(bool value) {
  if (value == showAccelChar_) return;
  showAccelChar_ = value;
  Invalidate();
}

void TCustomLabel::SetTransparent(bool value) {
  if (value == Transparent()) return;
  if (value) ExcludeControlStyle(csOpaque);
  else IncludeControlStyle(csOpaque);
  Invalidate();
}

void TCustomLabel::SetFocusControl(TWinControl* value) {
  focusControl_ = value;
  // Asks to be told when the control is destroyed, so that Notification can clear the pointer.
  if (value) value->FreeNotification(this);
}

void TCustomLabel::SetEllipsisPosition(TEllipsisPosition value) {
  if (value == ellipsisPosition_) return;
  ellipsisPosition_ = value;
  // A cut caption has no natural width: auto-size would undo the cut.
  if (value != epNone) autoSize_ = false;
  Invalidate();
}

void TCustomLabel::Notification(TComponent* component, TOperation operation) {
  TGraphicControl::Notification(component, operation);
  if (operation == opRemove && component == focusControl_) focusControl_ = nullptr;
}

void TCustomLabel::Loaded() {
  // The inherited call ends the loading state, in which AdjustBounds does nothing. Measuring has
  // to come after it, when all properties are known.
  TGraphicControl::Loaded();
  AdjustBounds();
}

// Serves both measuring and painting, so the two agree on font, prefix and direction. With
// DT_CALCRECT nothing is painted and rect comes back with the size of the text.
void TCustomLabel::DoDrawText(TRect& rect, UINT flags) {
  std::string text = GetLabelText();
  // An empty caption still measures one line high.
  if ((flags & DT_CALCRECT) && (text.empty() || (showAccelChar_ && text == "&"))) text += ' ';
  if (!showAccelChar_) flags |= DT_NOPREFIX;
  flags = DrawTextBiDiModeFlags(flags);
  TCanvas* canvas = Canvas();
  canvas->SetFont(Font());
  auto draw = [&](TColor color, int shift) {
    canvas->Font()->SetColor(color);
    HDC dc = canvas->Handle();
    SetTextColor(dc, ColorToRGB(color));
    TRect placed = rect;
    placed.left += shift, placed.right += shift, placed.top += shift, placed.bottom += shift;
    DrawText(dc, text.c_str(), int(text.size()), &placed, flags);
    // Only the unshifted pass reports its rectangle, so the measured size does not include the
    // offset of the highlight.
    if (shift == 0) rect = placed;
  };
  if (!Enabled()) {
    // The highlight goes one pixel down and right, and the shadow is drawn over it in place, which
    // makes the caption look embossed.
    draw(clBtnHighlight, 1);
    draw(clBtnShadow, 0);
  } else {
    draw(Font()->Color(), 0);
  }
}

void TCustomLabel::Paint() {
  TCanvas* canvas = Canvas();
  TRect client = ClientRect();
  if (!Transparent()) {
    canvas->Brush()->SetColor(Color());
    canvas->Brush()->SetStyle(bsSolid);
    canvas->FillRect(client);
  }
  canvas->Brush()->SetStyle(bsClear);
  SetBkMode(canvas->Handle(), TRANSPARENT);
  TRect rect = client;
  UINT style = DT_EXPANDTABS | WordWrapFlag(wordWrap_) | kAlignments[alignment_];
  if (layout_ != tlTop) {
    // Measures a copy, so rect keeps the full client width that the alignment needs. In a height
    // of 50, a text 16 high moves down 34 at the bottom and 17 in the centre.
    TRect measured = rect;
    DoDrawText(measured, style | DT_CALCRECT);
    int offset = layout_ == tlBottom ? Height() - measured.bottom : (Height() - measured.bottom) / 2;
    rect.top += offset;
    rect.bottom += offset;
  }
  switch (ellipsisPosition_) {
    case epPathEllipsis:
      style |= DT_PATH_ELLIPSIS;
      break;
    case epEndEllipsis:
      style |= DT_END_ELLIPSIS;
      break;
    case epWordEllipsis:
      style |= DT_WORD_ELLIPSIS;
      break;
    case epNone:
      break;
  }
  DoDrawText(rect, style);
}

void TCustomLabel::AdjustBounds() {
  if (ComponentState().Contains(csReading) || ComponentState().Contains(csLoading) || !autoSize_) return;
  // With word wrap, the current client width is where lines break, so measuring starts from it and
  // finds the height.
  TRect rect = ClientRect();
  HDC dc = GetDC(nullptr);
  TCanvas* canvas = Canvas();
  // Lends the canvas a screen DC, so measuring works outside a paint. The canvas has to give it up
  // before it is released, or it would keep a dead handle.
  canvas->SetHandle(dc);
  DoDrawText(rect, DT_EXPANDTABS | DT_CALCRECT | WordWrapFlag(wordWrap_));
  canvas->SetHandle(nullptr);
  ReleaseDC(nullptr, dc);
  int x = Left();
  TAlignment alignment = alignment_;
  // Right-to-left reading swaps left and right, so the edge that stays put is swapped too.
  if (UseRightToLeftAlignment() && alignment != taCenter) {
    alignment = alignment == taLeftJustify ? taRightJustify : taLeftJustify;
  }
  // Keeps the right edge in place: at left 10, shrinking from 65 to 40 moves x to 35, and the edge
  // stays at 75.
  if (alignment == taRightJustify) x += Width() - rect.right;
  SetBounds(x, Top(), rect.right, rect.bottom);
}

void TCustomLabel::Dispatch(TMessage& message) {
  switch (message.Msg) {
    case CM_TEXTCHANGED:
      Invalidate();
      AdjustBounds();
      return;
    case CM_FONTCHANGED:
      AdjustBounds();
      Invalidate();
      return;
    case CM_DIALOGCHAR:
      // The label cannot take the focus, so its accelerator passes it to the linked control:
      // "&Name" answers to N. Result 1 marks the key as used, and otherwise it stays free for
      // other controls.
      if (focusControl_ && Enabled() && showAccelChar_ && IsAccel(WORD(message.WParam), Caption()) &&
          focusControl_->CanFocus()) {
        focusControl_->SetFocus();
        message.Result = 1;
      }
      return;
    case CM_MOUSEENTER:
      if (OnMouseEnter) OnMouseEnter(this);
      return;
    case CM_MOUSELEAVE:
      if (OnMouseLeave) OnMouseLeave(this);
      return;
    default:
      TGraphicControl::Dispatch(message);
  }
}
