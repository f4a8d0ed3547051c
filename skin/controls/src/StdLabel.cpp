// The standard label: record lookup on every paint and measure, fonts, emboss and ellipsis.
#include "skin/controls/StdLabel.h"

#include "skin/controls/SkinPaint.h"
#include "skin/data/SkinData.h"
#include "skin/data/WindowRecords.h"
#include "win32/Gdi.h"
#include "win32/Text.h"

TspSkinStdLabel::TspSkinStdLabel(TComponent* owner)
    : TCustomLabel(owner), TspLabelSkinClient(this) {
  SetTransparent(true);
}

TspSkinStdLabel::~TspSkinStdLabel() = default;

void TspSkinStdLabel::SetEllipsType(TspEllipsType value) {
  if (value == ellipsType_) return;
  ellipsType_ = value;
  Invalidate();
}

void TspSkinStdLabel::ChangeSkinData() {
  GetSkinData();
  // The new skin may bring another font, so the label is measured again before it is repainted.
  if (AutoSize()) AdjustBounds();
  Repaint();
}

void TspSkinStdLabel::Notification(TComponent* component, TOperation operation) {
  TCustomLabel::Notification(component, operation);
  if (operation == opRemove) SkinRemoved(component);
}

// Serves both measuring and painting: with DT_CALCRECT in the flags rect receives the text's size,
// without it the text is drawn and rect is left alone.
void TspSkinStdLabel::DoDrawText(TRect& rect, UINT flags) {
  GetSkinData();
  std::string text = GetLabelText();
  // An empty text would measure with no height; one space gives the label the height of a line. A
  // lone "&" shows nothing as a prefix, so it gets the same.
  if ((flags & DT_CALCRECT) && (text.empty() || (ShowAccelChar() && text == "&"))) text += " ";
  UINT format = flags;
  if (!ShowAccelChar()) format |= DT_NOPREFIX;
  if (ellipsType_ == spetEndEllips) format |= DT_END_ELLIPSIS;
  if (ellipsType_ == spetPathEllips) format |= DT_PATH_ELLIPSIS;
  format = DrawTextBiDiModeFlags(format);

  TFont* font = Canvas()->Font();
  ApplyTextFont(font, UseSkinFont, UseSkinColor, defaultFont_.get(), Font());

  Canvas()->Brush()->SetStyle(bsClear);
  // When measuring, a disabled label takes the plain path too. The callback works on its own copy
  // of the rectangle, and only a measurement is written back.
  DrawPlainOrEmbossed(font, Enabled() || (flags & DT_CALCRECT), rect, [&](TRect r) {
    HDC dc = Canvas()->Handle();
    SetTextColor(dc, ColorToRGB(font->Color()));
    if (ellipsType_ != spetNone) {
      DrawTextEx(dc, text.c_str(), int(text.size()), &r, format, nullptr);
    } else {
      DrawText(dc, text.c_str(), int(text.size()), &r, format);
    }
    if (flags & DT_CALCRECT) rect = r;
  });
}
