// The link image, the link label and the button label: record fonts, hover, press and links.
#include "skin/controls/LinkLabels.h"

#include "skin/controls/SkinPaint.h"
#include "skin/data/ResourceStrData.h"
#include "skin/data/SkinData.h"
#include "skin/data/WindowRecords.h"
#include "vcl/ControlMessages.h"
#include "vcl/ImgList.h"
#include "win32/CursorService.h"
#include "win32/Gdi.h"
#include "win32/LauncherService.h"
#include "win32/Text.h"

namespace {

// The default font of both labels: "Arial", height 14, in `style`.
void SetLinkDefaultFont(TFont* font, TFontStyles style) {
  font->SetName("Arial");
  font->SetHeight(14);
  font->SetStyle(style);
}

// Changes only the underline; the other styles are read and written back as they were.
void SetUnderline(TFont* font, bool on) {
  TFontStyles style = font->Style();
  if (on) {
    style.Include(fsUnderline);
  } else {
    style.Exclude(fsUnderline);
  }
  font->SetStyle(style);
}

}  // namespace

// --- TspSkinLinkImage ------------------------------------------------------------------------------

TspSkinLinkImage::TspSkinLinkImage(TComponent* owner) : TImage(owner) {
  SetAutoSize(true);
  SetCursor(crHandPoint);
}

void TspSkinLinkImage::Click() {
  TImage::Click();
  // Even an empty link is handed on: what opens it decides; its answer is not looked at.
  platform::Service<platform::LauncherService>().Open(URL);
}

// --- TspSkinLinkLabel ------------------------------------------------------------------------------

TspSkinLinkLabel::TspSkinLinkLabel(TComponent* owner)
    : TCustomLabel(owner), TspLabelSkinClient(this) {
  SetTransparent(true);
  SetLinkDefaultFont(defaultFont_.get(), {fsUnderline});
  // The label's own font starts as a copy of the default one, so switching UseSkinFont changes
  // nothing until one of them is altered.
  Font()->Assign(defaultFont_.get());
  SetCursor(crHandPoint);
}

TspSkinLinkLabel::~TspSkinLinkLabel() = default;

void TspSkinLinkLabel::SetUseUnderLine(bool value) {
  if (value == useUnderLine_) return;
  useUnderLine_ = value;
  Invalidate();
}

void TspSkinLinkLabel::Notification(TComponent* component, TOperation operation) {
  TCustomLabel::Notification(component, operation);
  // SkinRemoved compares the component itself, so any removal can be passed on.
  if (operation == opRemove) SkinRemoved(component);
}

void TspSkinLinkLabel::ChangeSkinData() {
  GetSkinData();
  // The record's font may be of another size: an auto-sized label follows it.
  AdjustBounds();
  Invalidate();
}

// The inherited click comes first, so a click handler can still change URL before it is opened. An
// empty URL opens nothing here, unlike in the link image.
void TspSkinLinkLabel::Click() {
  TCustomLabel::Click();
  if (!URL.empty()) platform::Service<platform::LauncherService>().Open(URL);
}

void TspSkinLinkLabel::Dispatch(TMessage& message) {
  TCustomLabel::Dispatch(message);
  if (message.Msg == CM_MOUSEENTER || message.Msg == CM_MOUSELEAVE) {
    hot_ = message.Msg == CM_MOUSEENTER;
    Invalidate();
  }
}

// Serves both measuring (DT_CALCRECT) and drawing. The font is built the same way for both,
// because a size measured with another font would not fit the text drawn later.
void TspSkinLinkLabel::DoDrawText(TRect& rect, UINT flags) {
  GetSkinData();
  std::string text = GetLabelText();
  // Empty text, or a lone accelerator mark, would measure with no height; a space gives the label
  // the height of a line.
  if ((flags & DT_CALCRECT) && (text.empty() || (ShowAccelChar() && text == "&"))) text += " ";
  UINT format = flags;
  if (!ShowAccelChar()) format |= DT_NOPREFIX;
  format = DrawTextBiDiModeFlags(format);

  TCanvas* canvas = Canvas();
  TFont* font = canvas->Font();
  if (recordIndex_ == -1) {
    font->Assign(UseSkinFont ? defaultFont_.get() : Font());
    if (hot_) font->SetColor(DefaultActiveFontColor);
    // Lasting only for a disabled label: the plain path below sets the underline again from
    // useUnderLine_.
    SetUnderline(font, true);
  } else {
    if (UseSkinFont && recordFont_.present) {
      font->SetName(recordFont_.name);
      font->SetStyle(recordFont_.style);
      font->SetHeight(recordFont_.height);
    } else {
      font->Assign(Font());
    }
    SetUnderline(font, useUnderLine_);
    // The record's colours apply even when UseSkinFont is off; that switch governs only name,
    // style and height.
    if (recordFont_.present) font->SetColor(hot_ ? recordFont_.activeColor : recordFont_.color);
  }
  TspResourceStrData* texts = skinData_ ? skinData_->ResourceStrData() : nullptr;
  font->SetCharset(texts ? TFontCharset(texts->CharSet) : defaultFont_->Charset());
  canvas->Brush()->SetStyle(bsClear);

  // Measuring counts as plain even when disabled, so the callback runs once on the unshifted
  // rectangle instead of twice for the embossed look.
  const bool plain = Enabled() || (flags & DT_CALCRECT);
  // A disabled label keeps the underline the font above set.
  if (plain) SetUnderline(font, useUnderLine_);
  // The rectangle comes by value, since DrawText may alter it; only a measuring call hands the
  // result back. Colour and handle are fetched inside the callback because the embossed look
  // changes the font's colour between its two calls.
  DrawPlainOrEmbossed(font, plain, rect, [&](TRect r) {
    HDC dc = canvas->Handle();
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, ColorToRGB(font->Color()));
    DrawText(dc, text.c_str(), int(text.size()), &r, format);
    if (flags & DT_CALCRECT) rect = r;
  });
}

// --- TspSkinButtonLabel ----------------------------------------------------------------------------

TspSkinButtonLabel::TspSkinButtonLabel(TComponent* owner) : TGraphicControl(owner), TspLabelSkinClient(this) {
  // The label paints no background of its own, so what lies behind it has to be drawn first.
  ExcludeControlStyle(csOpaque);
  IncludeControlStyle(csSetCaption);
  SetLinkDefaultFont(defaultFont_.get(), {});
  SetBounds(Left(), Top(), 100, 50);
}

TspSkinButtonLabel::~TspSkinButtonLabel() {
  if (imageList_) imageList_->RemoveFreeNotification(this);
}

// Moves the free notification from the old list to the new one. The list is not owned, only
// watched, so that Notification can clear the pointer when it goes.
void TspSkinButtonLabel::SetImageList(TCustomImageList* value) {
  if (value == imageList_) return;
  if (imageList_) imageList_->RemoveFreeNotification(this);
  imageList_ = value;
  if (imageList_) imageList_->FreeNotification(this);
  Invalidate();
}

void TspSkinButtonLabel::SetImageIndex(int value) {
  if (value == imageIndex_) return;
  imageIndex_ = value;
  Invalidate();
}

void TspSkinButtonLabel::SetWebStyle(bool value) {
  webStyle_ = value;
  // What a designer's choice of the web style leaves in a form: the hand over the label.
  SetCursor(value ? crHandPoint : crDefault);
  Invalidate();
}

void TspSkinButtonLabel::SetDefaultFont(const TFont* value) {
  defaultFont_->Assign(value);
  Invalidate();
}

void TspSkinButtonLabel::Notification(TComponent* component, TOperation operation) {
  TGraphicControl::Notification(component, operation);
  if (operation != opRemove) return;
  SkinRemoved(component);
  // Paint tests this pointer and then falls back to the glyph.
  if (component == imageList_) imageList_ = nullptr;
}

void TspSkinButtonLabel::ChangeSkinData() {
  GetSkinData();
  Invalidate();
}

int TspSkinButtonLabel::GlyphNumber() const {
  return SkinControls::GlyphNum(glyph_.NumGlyphs(), Enabled(), pressed_, hot_);
}

void TspSkinButtonLabel::Dispatch(TMessage& message) {
  TGraphicControl::Dispatch(message);
  if (message.Msg == CM_MOUSEENTER || message.Msg == CM_MOUSELEAVE) {
    hot_ = message.Msg == CM_MOUSEENTER;
    Invalidate();
  }
}

// The button is not looked at, so a right or middle press shows as pressed too. Repaint draws at
// once, which makes the pressed look visible before the handlers run.
void TspSkinButtonLabel::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  pressed_ = true;
  Repaint();
  TGraphicControl::MouseDown(button, shift, x, y);
}

void TspSkinButtonLabel::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  // Cleared and painted before the inherited call, so a handler that takes long does not leave the
  // label looking pressed.
  pressed_ = false;
  Repaint();
  TGraphicControl::MouseUp(button, shift, x, y);
}

// Sets the font first, then the colour for the hover state, then draws caption and picture
// together through glyph_. An image index outside the list, or no list, leads to the glyph strip,
// which is also given the pressed and hot states to draw.
void TspSkinButtonLabel::Paint() {
  TCanvas* canvas = Canvas();
  TFont* font = canvas->Font();
  // A record of another class lends nothing: the default font, as without a record.
  const bool skinned = recordIndex_ != -1 && recordFont_.present;
  SkinControls::SetCaptionFont(font, UseSkinFont, skinned, recordFont_.name, recordFont_.height, recordFont_.style,
                               defaultFont_.get(), skinData_);
  if (skinned) {
    font->SetColor(hot_ ? recordFont_.activeColor : recordFont_.color);
  } else if (hot_) {
    font->SetColor(DefaultActiveFontColor);
  }
  // In web style the underline follows the mouse and replaces whatever the font had.
  if (webStyle_) SetUnderline(font, hot_);
  SetTextColor(canvas->Handle(), ColorToRGB(font->Color()));
  SetBkMode(canvas->Handle(), TRANSPARENT);
  // Web style answers a press without moving the content.
  const bool shifted = pressed_ && !webStyle_;
  const TRect client = ClientRect();
  if (imageList_ && imageIndex_ >= 0 && imageIndex_ < imageList_->Count()) {
    glyph_.DrawListed(canvas, client, Caption(), imageIndex_, imageList_, shifted, Enabled(), false, clBlack);
  } else {
    glyph_.DrawStrip(canvas, client, Caption(), Enabled(), pressed_, hot_, shifted, false, clBlack);
  }
}
