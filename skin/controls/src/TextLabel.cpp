// The text label: the record's font, measuring, layout and the embossed disabled text.
#include "skin/controls/TextLabel.h"

#include "skin/controls/LabelText.h"
#include "skin/controls/SkinPaint.h"
#include "skin/data/SkinData.h"
#include "skin/data/WindowRecords.h"
#include "vcl/Bitmap.h"
#include "vcl/ControlMessages.h"
#include "win32/Gdi.h"
#include "win32/Text.h"

TspSkinTextLabel::TspSkinTextLabel(TComponent* owner)
    : TGraphicControl(owner),
      TspLabelSkinClient(this),
      lines_(std::make_unique<TStringList>()) {
  // Only the text is drawn, so the label must not claim to cover what lies beneath it.
  ExcludeControlStyle(csOpaque);
  IncludeControlStyle(csReplicatable);
  SetBounds(Left(), Top(), 65, 65);
  // Edits made directly on the list pass through here too, so size and picture follow them without
  // a call to SetLines.
  lines_->OnChange = [this](TObject*) {
    if (autoSize_) AdjustBounds();
    Invalidate();
  };
}

// The handler captures this label. It is detached first so that the list cannot call into a label
// being destroyed.
TspSkinTextLabel::~TspSkinTextLabel() { lines_->OnChange = nullptr; }

void TspSkinTextLabel::SetLines(const TStrings* value) {
  lines_->Assign(value);
  Invalidate();
}

void TspSkinTextLabel::Notification(TComponent* component, TOperation operation) {
  TGraphicControl::Notification(component, operation);
  if (operation == opRemove) SkinRemoved(component);
}

void TspSkinTextLabel::SetAlignment(TAlignment value) {
  if (value == alignment_) return;
  alignment_ = value;
  Invalidate();
}

void TspSkinTextLabel::SetLayout(TTextLayout value) {
  if (value == layout_) return;
  layout_ = value;
  Invalidate();
}

void TspSkinTextLabel::SetWordWrap(bool value) {
  if (value == wordWrap_) return;
  wordWrap_ = value;
  // Wrapping changes how many lines the text takes, so the size is worked out again; without
  // autosize AdjustBounds returns at once.
  AdjustBounds();
  Invalidate();
}

void TspSkinTextLabel::SetAutoSize(bool value) {
  if (value == autoSize_) return;
  autoSize_ = value;
  AdjustBounds();
}

std::string TspSkinTextLabel::GetLabelText() { return lines_->Text(); }

void TspSkinTextLabel::ChangeSkinData() {
  GetSkinData();
  if (autoSize_) AdjustBounds();
  Invalidate();
}

void TspSkinTextLabel::Loaded() {
  TGraphicControl::Loaded();
  // AdjustBounds does nothing while csLoading is set. The inherited call clears that state, so the
  // sizing put off during loading can happen now.
  AdjustBounds();
}

void TspSkinTextLabel::Dispatch(TMessage& message) {
  TGraphicControl::Dispatch(message);
  if (message.Msg == CM_FONTCHANGED) {
    AdjustBounds();
    Invalidate();
  }
}

// Measures with DT_CALCRECT and paints without it, on whichever canvas is handed in: the label's
// own in Paint, a memory bitmap's in AdjustBounds.
void TspSkinTextLabel::DoDrawText(TCanvas* canvas, TRect& rect, UINT flags) {
  GetSkinData();
  std::string text = GetLabelText();
  // The last line's break would count as one more, empty line.
  if (!text.empty() && text.back() == '\n') text.pop_back();
  // Together with the check before it this removes exactly one break: "A\r\nB\r\n" becomes
  // "A\r\nB", while empty lines further up stay.
  if (!text.empty() && text.back() == '\r') text.pop_back();
  const UINT format = DrawTextBiDiModeFlags(flags);
  TFont* font = canvas->Font();
  ApplyTextFont(font, UseSkinFont, UseSkinColor, defaultFont_.get(), Font());
  canvas->Brush()->SetStyle(bsClear);
  // Measuring takes the plain path even for a disabled label. The callback gets a copy of the
  // rectangle, so only a measurement reaches the caller's rect.
  DrawPlainOrEmbossed(font, Enabled() || (flags & DT_CALCRECT), rect, [&](TRect r) {
    HDC dc = canvas->Handle();
    SetTextColor(dc, ColorToRGB(font->Color()));
    DrawText(dc, text.c_str(), int(text.size()), &r, format);
    if (flags & DT_CALCRECT) rect = r;
  });
}

void TspSkinTextLabel::Paint() {
  TCanvas* canvas = Canvas();
  canvas->Brush()->SetStyle(bsClear);
  TRect r = ClientRect();
  const UINT flags = SkinControls::LabelTextFlags(alignment_, wordWrap_);
  if (layout_ != tlTop) {
    // DrawText has no vertical placing for several lines, so the text height is measured on a copy
    // first. The whole rectangle then moves by the shift, top and bottom alike, which keeps its
    // height.
    TRect measured = r;
    DoDrawText(canvas, measured, flags | DT_CALCRECT);
    const int shift = SkinControls::LabelLayoutShift(layout_, Height(), measured.bottom - measured.top);
    r.top += shift;
    r.bottom += shift;
  }
  DoDrawText(canvas, r, flags);
}

void TspSkinTextLabel::AdjustBounds() {
  if (ComponentState().Contains(csLoading) || !autoSize_) return;
  // Starts from the present client rectangle because with DT_WORDBREAK its width decides where
  // lines break; the measurement then extends the bottom to fit them.
  TRect r = ClientRect();
  // Measured on a memory canvas: the label may have no parent window yet.
  TBitmap measure;
  measure.SetSize(1, 1);
  DoDrawText(measure.Canvas(), r, DT_EXPANDTABS | DT_CALCRECT | (wordWrap_ ? DT_WORDBREAK : 0));
  SkinControls::AutoSizeLabel(this, alignment_, r, 0);
}
