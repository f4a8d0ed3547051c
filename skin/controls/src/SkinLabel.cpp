// The skinned label and the bit label: sizing to the caption, the record's font and the faces.
#include "skin/controls/SkinLabel.h"

#include "skin/controls/SkinPaint.h"
#include "skin/data/ControlRecords.h"
#include "skin/data/Geometry.h"
#include "skin/data/ResourceStrData.h"
#include "skin/data/SkinData.h"
#include "skin/draw/SkinImage.h"
#include "skin/draw/SkinText.h"
#include "vcl/ControlMessages.h"
#include "vcl/Strings.h"

using SPUtils::RectHeight;
using SPUtils::RectWidth;

namespace {

// Text is measured on a bitmap's canvas: the label may have no window yet.
int TextWidthIn(const std::function<void(TCanvas*)>& setFont, const std::string& text) {
  TBitmap measure;
  // One pixel is enough, since the width depends on the font and not on the bitmap's size. The
  // font must be set on this same canvas before measuring.
  measure.SetSize(1, 1);
  setFont(measure.Canvas());
  return measure.Canvas()->TextWidth(text);
}

}  // namespace

// --- TspSkinLabel ---------------------------------------------------------------------------------

TspSkinLabel::TspSkinLabel(TComponent* owner) : TspSkinCustomControl(owner) {
  SetBounds(Left(), Top(), 75, 21);
  SetSkinDataName("label");
}

bool TspSkinLabel::ClientRecordFits(const TspDataSkinControl& record) const {
  return dynamic_cast<const TspDataSkinLabelControl*>(&record) != nullptr;
}

void TspSkinLabel::SetEllipsType(TspEllipsType2 value) {
  if (value == ellipsType_) return;
  ellipsType_ = value;
  Invalidate();
}

void TspSkinLabel::SetAlignment(TAlignment value) {
  if (value == alignment_) return;
  alignment_ = value;
  Repaint();
}

void TspSkinLabel::SetBorderStyle(TspSkinBorderStyle value) {
  borderStyle_ = value;
  // The frame is part of the default image, so without a skin record a new style has to be shown
  // and the layout redone.
  if (SkinRecordIndex == -1) {
    Repaint();
    Realign();
  }
}

void TspSkinLabel::SetAutoSize(bool value) {
  autoSize_ = value;
  // Turning the option off keeps the current width.
  if (value) AdjustBounds();
}

void TspSkinLabel::GetSkinData() {
  TspSkinCustomControl::GetSkinData();
  // Cleared first, so that with no record, or one of another class, SetLabelFont falls back to the
  // default font instead of using values from an earlier skin.
  haveLabelRecord_ = false;
  if (SkinRecordIndex == -1) return;
  if (auto* r = dynamic_cast<TspDataSkinLabelControl*>(skinData_->ControlRecords[size_t(SkinRecordIndex)].get())) {
    haveLabelRecord_ = true;
    fontName_ = r->fontname;
    fontStyle_ = r->fontstyle;
    fontHeight_ = r->fontheight;
    fontColor_ = r->fontcolor;
  }
  // A face of fixed size cannot follow the caption.
  if (Face.SkinResizeMode == 0) autoSize_ = false;
}

// Used for both measuring and drawing, so the computed width matches the painted text. With
// UseSkinFont off, a label record still supplies the colour.
void TspSkinLabel::SetLabelFont(TCanvas* canvas) {
  TFont* font = canvas->Font();
  if (haveLabelRecord_ && UseSkinFont) {
    font->SetName(fontName_);
    font->SetStyle(fontStyle_);
    font->SetHeight(fontHeight_);
    font->SetColor(fontColor_);
  } else {
    font->Assign(DefaultFont());
    if (haveLabelRecord_) font->SetColor(fontColor_);
  }
  TspResourceStrData* texts = skinData_ ? skinData_->ResourceStrData() : nullptr;
  // Set last because both branches may change the font before it, and Assign would overwrite the
  // charset.
  font->SetCharset(texts ? TFontCharset(texts->CharSet) : DefaultFont()->Charset());
}

int TspSkinLabel::ContentWidth() {
  return TextWidthIn([this](TCanvas* c) { SetLabelFont(c); }, Caption());
}

// Returns how much the width must change, negative to shrink. Unskinned, a 60 pixel text in a 75
// pixel label gives 60 + 4 - 75 = -11; the 4 covers the two-pixel margins of the default image.
// Skinned, a 60 pixel text in a 50 pixel client part gives 10. Other resize modes give 0.
int TspSkinLabel::CalcWidthOffset() {
  GetSkinData();
  if (SkinRecordIndex == -1) return ContentWidth() + 4 - Width();
  if (Face.SkinResizeMode != 1 && Face.SkinResizeMode != 2) return 0;
  return ContentWidth() - RectWidth(Face.NewClientPartRect);
}

void TspSkinLabel::AdjustBounds() {
  // These alignments take the width from the parent, so fitting it to the caption would work
  // against the layout.
  if (Align() == alTop || Align() == alBottom || Align() == alClient) return;
  const int offset = CalcWidthOffset();
  if (offset != 0) SetWidth(Width() + offset);
}

// Adjusts the proposed size in place and leaves the Face.New... geometry matching it, which the
// drawing code relies on. Without a record the size stays as asked.
void TspSkinLabel::CalcSize(int& W, int& H) {
  if (SkinRecordIndex == -1) return;
  auto fit = [this](int& w, int& h) {
    if (UseSkinSize || Face.SkinResizeMode == 1) {
      TspSkinCustomControl::CalcSize(w, h);
      return;
    }
    // Kept at its size: only the right-hand geometry follows the width.
    const int dw = w - RectWidth(Face.SkinPictureRect);
    // For a 100 pixel picture and a width of 130, dw is 30, so a client part ending at 90 now ends
    // at 120. The height stays out of this; CreateControlSkinImage adds it when placing the text.
    Face.NewLeftTopPoint = Face.LeftTopPoint;
    Face.NewRightTopPoint = TPoint{Face.RightTopPoint.x + dw, Face.RightTopPoint.y};
    Face.NewClientPartRect = Face.ClientPartRect;
    Face.NewClientPartRect.right += dw;
  };
  fit(W, H);
  if (!autoSize_ || (Face.SkinResizeMode != 1 && Face.SkinResizeMode != 2)) return;
  const int offset = ContentWidth() - RectWidth(Face.NewClientPartRect);
  // This step can only widen; AdjustBounds does the shrinking. A 120 pixel text in a 100 pixel
  // client part adds 20 to W, and fit runs again because the geometry was computed for the old
  // width.
  if (offset > 0) {
    W += offset;
    fit(W, H);
  }
}

void TspSkinLabel::SetControlRegion() {
  if (UseSkinSize) TspSkinCustomControl::SetControlRegion();
}

void TspSkinLabel::Dispatch(TMessage& message) {
  if (message.Msg == CM_TEXTCHANGED) {
    TspSkinCustomControl::Dispatch(message);
    // The width is settled before the repaint, which also covers a new caption that needs no
    // change of size.
    if (autoSize_) AdjustBounds();
    Repaint();
    return;
  }
  TspSkinCustomControl::Dispatch(message);
}

void TspSkinLabel::DrawLabelText(TCanvas* canvas, const TRect& R) {
  // The font comes first, since shortening, measuring and placing the text all depend on it.
  SetLabelFont(canvas);
  std::string text = Caption();
  // Shortens a local copy; the Caption itself stays whole.
  if (ellipsType_ == spetEllips) SPUtils::CorrectTextbyWidth(canvas, text, RectWidth(R));
  if (!UseSkinFontColor) canvas->Font()->SetColor(DefaultFont()->Color());
  // An empty text is measured as "A", so there is still a line height to centre with.
  const int tw = canvas->TextWidth(text), th = canvas->TextHeight(text.empty() ? std::string("A") : text);
  // For a rectangle with top 2 and height 17 and a 14 pixel line, y is 2 + 8 - 7 = 3.
  const int y = R.top + RectHeight(R) / 2 - th / 2;
  int x = R.left;
  if (alignment_ == taRightJustify) {
    x = R.right - tw;
  } else if (alignment_ == taCenter) {
    x = R.left + RectWidth(R) / 2 - tw / 2;
  }
  // A clear brush lets the face already drawn underneath show through the text background.
  canvas->Brush()->SetStyle(bsClear);
  canvas->TextRect(R, x, y, text);
}

void TspSkinLabel::CreateControlDefaultImage(TBitmap* B) {
  TspSkinCustomControl::CreateControlDefaultImage(B);
  StylePainter::DrawFrame(B->Canvas(), Rect(0, 0, Width(), Height()), borderStyle_);
  DrawLabelText(B->Canvas(), Rect(2, 2, Width() - 2, Height() - 2));
}

void TspSkinLabel::CreateControlSkinImage(TBitmap* B) {
  // A record can be found without giving a picture, in which case the default look is drawn.
  if (!Face.SkinPicture) {
    CreateControlDefaultImage(B);
    return;
  }
  if (UseSkinSize || Face.SkinResizeMode == 1) {
    TspSkinCustomControl::CreateControlSkinImage(B);
    DrawLabelText(B->Canvas(), Face.NewClientPartRect);
    return;
  }
  SPUtils::CreateStretchImage(B, Face.SkinPicture, Face.SkinPictureRect, Face.ClientPartRect, true);
  TRect text = Face.NewClientPartRect;
  // The client part still has the picture's own height here. A 20 pixel picture in a 30 pixel
  // label moves the bottom down by 10, so the text centres in the real height.
  text.bottom += Height() - RectHeight(Face.SkinPictureRect);
  DrawLabelText(B->Canvas(), text);
}

// --- TspSkinStatusPanel ---------------------------------------------------------------------------

TspSkinStatusPanel::TspSkinStatusPanel(TComponent* owner) : TspSkinLabel(owner) {
  // Runs after the base constructor and replaces the name "label" set there.
  SetSkinDataName("statuspanel");
  SetWidth(120);
}

TspSkinStatusPanel::~TspSkinStatusPanel() = default;

void TspSkinStatusPanel::SetImageList(TCustomImageList* value) {
  TCustomImageList* old = image_.ImageList();
  // The old list is unregistered unless it is being set again. The new one is registered so that
  // Notification hears of its removal and image_ can let go of it.
  if (old && old != value) old->RemoveFreeNotification(this);
  image_.SetImageList(value);
  if (value) value->FreeNotification(this);
  Repaint();
}

void TspSkinStatusPanel::SetImageIndex(int value) {
  if (image_.SetImageIndex(value)) Repaint();
}

void TspSkinStatusPanel::SetGlyph(TBitmap* value) {
  image_.SetGlyph(value);
  Repaint();
  // The glyph's width is part of ContentWidth, so a new glyph can change the width the panel
  // needs.
  if (AutoSize()) AdjustBounds();
}

void TspSkinStatusPanel::SetNumGlyphs(int value) {
  image_.SetNumGlyphs(value);
  Repaint();
  if (AutoSize()) AdjustBounds();
}

void TspSkinStatusPanel::Notification(TComponent* component, TOperation operation) {
  TspSkinLabel::Notification(component, operation);
  if (operation == opRemove) image_.Removed(component);
}

void TspSkinStatusPanel::Dispatch(TMessage& message) {
  TspSkinLabel::Dispatch(message);
  // The image is drawn according to Enabled(), so a change of that state has to be shown.
  if (message.Msg == CM_ENABLEDCHANGED) Repaint();
}

int TspSkinStatusPanel::ContentWidth() {
  const int image = image_.Width();
  // Reserves the image, a gap and the text: a 16 pixel image with 40 pixels of text needs 59.
  // Without an image no gap is added.
  return (image > 0 ? image + 3 : 0) + TspSkinLabel::ContentWidth();
}

// Draws the image centred vertically at the left of content, then moves content.left past it so
// that the caption drawn next does not overlap. Without an image content is unchanged.
void TspSkinStatusPanel::DrawImage(TCanvas* canvas, TRect& content) {
  const int width = image_.Width();
  if (width <= 0) return;
  image_.Draw(canvas, content.left, content.top + RectHeight(content) / 2 - image_.Height() / 2, Enabled());
  content.left += width + 2;
}

void TspSkinStatusPanel::CreateControlDefaultImage(TBitmap* B) {
  // Calls the control's base directly, not TspSkinLabel's version, which would draw the caption
  // once more across the space kept for the image.
  TspSkinCustomControl::CreateControlDefaultImage(B);
  StylePainter::DrawFrame(B->Canvas(), Rect(0, 0, Width(), Height()), BorderStyle());
  TRect content = Rect(3, 3, Width() - 3, Height() - 3);
  DrawImage(B->Canvas(), content);
  DrawLabelText(B->Canvas(), content);
}

void TspSkinStatusPanel::CreateControlSkinImage(TBitmap* B) {
  if (!Face.SkinPicture) {
    CreateControlDefaultImage(B);
    return;
  }
  TspSkinCustomControl::CreateControlSkinImage(B);
  TRect content = Face.NewClientPartRect;
  DrawImage(B->Canvas(), content);
  DrawLabelText(B->Canvas(), content);
}

// --- TspSkinBitLabel ------------------------------------------------------------------------------

TspSkinBitLabel::TspSkinBitLabel(TComponent* owner) : TspSkinCustomControl(owner) {
  SetBounds(Left(), Top(), 100, 20);
  SetSkinDataName("bitlabel");
}

bool TspSkinBitLabel::ClientRecordFits(const TspDataSkinControl& record) const {
  return dynamic_cast<const TspDataSkinBitLabelControl*>(&record) != nullptr;
}

void TspSkinBitLabel::GetSkinData() {
  TspSkinCustomControl::GetSkinData();
  if (SkinRecordIndex == -1) return;
  // A record of another class keeps the copy as it was.
  if (auto* r = dynamic_cast<TspDataSkinBitLabelControl*>(skinData_->ControlRecords[size_t(SkinRecordIndex)].get())) {
    skinTextRect_ = r->skintextrect;
    symbolWidth_ = r->symbolwidth;
    symbolHeight_ = r->symbolheight;
    // The symbol list is borrowed: the record keeps ownership, so the pointer is good only while
    // that record lives.
    symbols_ = r->symbols.get();
  }
}

// Adds the picture's left and right margins to fixLength_ cells. With a client part from 5 to 55
// in a 60 pixel picture and 8 pixel symbols, ten cells give 5 + 80 + 5 = 90.
int TspSkinBitLabel::GetFixWidth() const {
  return Face.ClientPartRect.left + symbolWidth_ * fixLength_ +
         (RectWidth(Face.SkinPictureRect) - Face.ClientPartRect.right);
}

void TspSkinBitLabel::SetFixLength(int value) {
  fixLength_ = value;
  // Zero or less turns the fixed length off without touching the width or autoSize_. A positive
  // length excludes automatic sizing, as both would set the width.
  if (value <= 0) return;
  autoSize_ = false;
  GetSkinData();
  if (SkinRecordIndex != -1) SetWidth(GetFixWidth());
}

void TspSkinBitLabel::SetAutoSize(bool value) {
  autoSize_ = value;
  AdjustBounds();
  Repaint();
}

void TspSkinBitLabel::AdjustBounds() {
  if (Align() != alNone) return;
  GetSkinData();
  int d = 0;
  if (SkinRecordIndex != -1) {
    int w = Width(), h = Height();
    // Run on copies to bring NewClientPartRect up to date for the current size without resizing.
    // Twelve characters of 8 pixels in an 80 pixel client part then give d = 16.
    TspSkinCustomControl::CalcSize(w, h);
    d = int(Caption().size()) * symbolWidth_ - RectWidth(Face.NewClientPartRect);
  }
  if (d != 0) SetWidth(Width() + d);
}

void TspSkinBitLabel::CalcSize(int& W, int& H) {
  TspSkinCustomControl::CalcSize(W, H);
  if (SkinRecordIndex == -1) return;
  if (fixLength_ < 1) {
    const int d = int(Caption().size()) * symbolWidth_ - RectWidth(Face.NewClientPartRect);
    // A caption that is too long widens the control even without autoSize_; shrinking needs
    // autoSize_. The base calculation is repeated because the geometry must match the final width.
    if (d > 0 || autoSize_) {
      W += d;
      TspSkinCustomControl::CalcSize(W, H);
    }
  } else {
    W = GetFixWidth();
    TspSkinCustomControl::CalcSize(W, H);
  }
}

void TspSkinBitLabel::Dispatch(TMessage& message) {
  if (message.Msg == CM_TEXTCHANGED) {
    TspSkinCustomControl::Dispatch(message);
    if (autoSize_) AdjustBounds();
    Repaint();
    return;
  }
  TspSkinCustomControl::Dispatch(message);
}

void TspSkinBitLabel::CreateControlDefaultImage(TBitmap* B) {
  TspSkinCustomControl::CreateControlDefaultImage(B);
  TCanvas* canvas = B->Canvas();
  canvas->Brush()->SetStyle(bsClear);
  const std::string text = Caption();
  const int th = canvas->TextHeight(text.empty() ? std::string("A") : text);
  canvas->TextRect(Rect(1, 1, Width() - 1, Height() - 1), 2, Height() / 2 - th / 2, text);
}

void TspSkinBitLabel::CreateControlSkinImage(TBitmap* B) {
  TspSkinCustomControl::CreateControlSkinImage(B);
  // Without a picture, a symbol table and positive cell sizes there is nothing to copy, and the
  // background drawn above stays as it is.
  if (!Face.SkinPicture || !symbols_ || symbolWidth_ <= 0 || symbolHeight_ <= 0) return;
  const std::string text = Caption();
  const int left = Face.ClientPartRect.left, top = Face.NewClientPartRect.top;
  for (size_t i = 0; i < text.size(); ++i) {
    int row = -1;
    size_t column = std::string::npos;
    for (int line = 0; line < symbols_->Count() && row == -1; ++line) {
      // Lines of the table are rows of cells in the picture, and a character's position in its
      // line is the column. The first line that contains it wins. The search goes byte by byte, as
      // does the width calculation from Caption().size().
      column = symbols_->Strings(line).find(text[i]);
      if (column != std::string::npos) row = line;
    }
    // A character without a symbol leaves its cell empty.
    if (row == -1) continue;
    const int k = int(column);
    // With 8 by 10 cells and a text rectangle starting at (0, 0), row 1 and column 3 give the
    // source (24, 10, 32, 20). As the third character, with left = 5, it lands at x = 21.
    const TRect source{skinTextRect_.left + k * symbolWidth_, skinTextRect_.top + row * symbolHeight_,
                       skinTextRect_.left + (k + 1) * symbolWidth_, skinTextRect_.top + (row + 1) * symbolHeight_};
    const int x = left + int(i) * symbolWidth_;
    B->Canvas()->CopyRect(TRect{x, top, x + symbolWidth_, top + symbolHeight_}, Face.SkinPicture->Canvas(), source);
  }
}
