// The skinned gauge: value arithmetic, the progress part tiled or stretched, the text, and its
// faces at the skin's size or stretched to the control's.
#include "skin/controls/Gauge.h"

#include <memory>

#include "skin/controls/SkinPaint.h"
#include "skin/data/ControlRecords.h"
#include "skin/data/Geometry.h"
#include "skin/data/SkinData.h"
#include "skin/draw/EffectBmp.h"
#include "skin/draw/ParentImage.h"
#include "skin/draw/StylePainter.h"

using SPUtils::RectHeight;
using SPUtils::RectWidth;

// Draws a progress bar whose filled part is the share of the range that the value has reached,
// with optional text and percentage on top. GetSkinData caches the skin record in record_, and the
// drawing methods choose between the skin's look and a plain one by it, so it must be refreshed
// before painting. CalcProgressRect supplies the filled part for both looks. When the control
// follows the skin's size the text belongs to the face image; otherwise Paint stretches the face
// first and adds the text afterwards, so the letters are not distorted.
TspSkinGauge::TspSkinGauge(TComponent* owner) : TspSkinCustomControl(owner) {
  SetBounds(Left(), Top(), 100, 20);
  SetSkinDataName("gauge");
}

void TspSkinGauge::SetValue(int value) {
  // Values outside the range are clamped to the nearer limit, so with 0..100 a value of 130
  // becomes 100.
  const int clamped = value > maxValue_ ? maxValue_ : value < minValue_ ? minValue_ : value;
  if (clamped == value_) return;
  value_ = clamped;
  // Invalidate only marks the control for painting, so a run of quick changes can share one paint.
  // The other setters paint at once.
  Invalidate();
}

void TspSkinGauge::SetMinValue(int value) {
  minValue_ = value;
  if (value_ < minValue_) value_ = minValue_;
  Repaint();
}

void TspSkinGauge::SetMaxValue(int value) {
  maxValue_ = value;
  if (value_ > maxValue_) value_ = maxValue_;
  Repaint();
}

void TspSkinGauge::SetProgressText(const std::string& value) {
  progressText_ = value;
  Repaint();
}

void TspSkinGauge::SetShowProgressText(bool value) {
  showProgressText_ = value;
  Repaint();
}

void TspSkinGauge::SetShowPercent(bool value) {
  showPercent_ = value;
  Repaint();
}

void TspSkinGauge::SetTextAlphaBlend(bool value) {
  textAlphaBlend_ = value;
  // Blending affects nothing but the text of a skinned gauge, so the repaint is skipped when no
  // text can show.
  if (SkinRecordIndex != -1 && (showProgressText_ || showPercent_)) Repaint();
}

void TspSkinGauge::SetTextAlphaBlendValue(std::uint8_t value) {
  textAlphaBlendValue_ = value;
  if (SkinRecordIndex != -1 && textAlphaBlend_ && (showProgressText_ || showPercent_)) Repaint();
}

void TspSkinGauge::SetVertical(bool value) {
  vertical_ = value;
  // The record name follows the direction only while designing. During loading it is left alone,
  // so a stored name is not overwritten.
  if (ComponentState().Contains(csDesigning) && !ComponentState().Contains(csLoading))
    SetSkinDataName(value ? "vgauge" : "gauge");
  Repaint();
}

// ---- skin and size ----

bool TspSkinGauge::ClientRecordFits(const TspDataSkinControl& record) const {
  return dynamic_cast<const TspDataSkinGaugeControl*>(&record) != nullptr;
}

// Takes record_ afresh on each call and lets the skin decide the direction, overriding what
// SetVertical stored.
void TspSkinGauge::GetSkinData() {
  TspSkinCustomControl::GetSkinData();
  record_ = SkinRecordAs<TspDataSkinGaugeControl>();
  // A record of another class has no progress part: the gauge draws its own look.
  if (!record_) {
    SkinRecordIndex = -1;
    return;
  }
  vertical_ = record_->vertical;
  // A stretched face gets no window region.
  if (!UseSkinSize) Face.SkinMaskPicture = nullptr;
}

void TspSkinGauge::Notification(TComponent* component, TOperation operation) {
  TspSkinCustomControl::Notification(component, operation);
  // Once the skin data is gone the cached record must not be used again.
  if (operation == opRemove && !skinData_) record_ = nullptr;
}

// Without UseSkinSize the size computed by the base class is dropped and the caller's size stands,
// since Paint stretches the face to fit.
void TspSkinGauge::CalcSize(int& W, int& H) {
  const int ownW = W, ownH = H;
  TspSkinCustomControl::CalcSize(W, H);
  if (!UseSkinSize) {
    W = ownW;
    H = ownH;
  }
}

// Adapts the record's progress area to a face larger or smaller than the skin, changing its length
// and leaving its start fixed. With a skin 100 wide and a face 160 wide the right edge moves by
// 60. It needs record_ to be set.
TRect TspSkinGauge::ProgressArea(int W, int H) const {
  TRect area = record_->progressarea;
  if (Face.SkinResizeMode > 0) {
    if (vertical_) {
      area.bottom += H - RectHeight(record_->skinrect);
    } else {
      area.right += W - RectWidth(record_->skinrect);
    }
  }
  return area;
}

TRect TspSkinGauge::CalcProgressRect(const TRect& area) const {
  // An empty range counts as no progress, which avoids dividing by zero.
  const double f = maxValue_ == minValue_ ? 0 : double(value_ - minValue_) / double(maxValue_ - minValue_);
  TRect r = area;
  if (vertical_) {
    // A vertical bar grows upward from the bottom. Fractions of a pixel are cut off: value 50 in
    // 0..200 over an area 80 long fills 20.
    r.top = r.bottom - int(f * RectHeight(area));
  } else {
    r.right = r.left + int(f * RectWidth(area));
  }
  return r;
}

std::string TspSkinGauge::Text() const {
  std::string text = showProgressText_ ? progressText_ : std::string();
  if (showPercent_) {
    // The percentage is cut, not rounded, so one third shows as 33% and 100% appears only at the
    // maximum.
    const int n = maxValue_ == minValue_ ? 0 : int(double(value_ - minValue_) / double(maxValue_ - minValue_) * 100);
    text += std::to_string(n) + "%";
  }
  return text;
}

// ---- drawing ----

void TspSkinGauge::DrawProgressText(TCanvas* canvas) {
  const std::string text = Text();
  if (text.empty()) return;
  TFont* font = canvas->Font();
  if (record_) {
    SkinControls::SetCaptionFont(font, UseSkinFont, true, record_->fontname, record_->fontheight, record_->fontstyle,
                                 DefaultFont(), skinData_);
    font->SetColor(record_->fontcolor);
  } else {
    SkinControls::SetCaptionFont(font, false, false, {}, 0, {}, DefaultFont(), skinData_);
  }
  // A clear brush lets the bar show between the letters; the solid style is put back at the end.
  canvas->Brush()->SetStyle(bsClear);
  const TSize extent = canvas->TextExtent(text);
  if (vertical_) {
    // Orientation is in tenths of a degree, so 900 turns the text to read upward. It was measured
    // unturned, so cx is its length along the height: in a gauge 200 high, text 60 long starts at
    // y 130 and ends at 70.
    font->SetOrientation(900);
    canvas->TextOut(Width() / 2 - extent.cy / 2, Height() / 2 + extent.cx / 2, text);
  } else {
    canvas->TextOut(Width() / 2 - extent.cx / 2, Height() / 2 - extent.cy / 2, text);
  }
  canvas->Brush()->SetStyle(bsSolid);
}

void TspSkinGauge::CreateControlDefaultImage(TBitmap* B) {
  TCanvas* c = B->Canvas();
  const TRect r = Rect(0, 0, B->Width(), B->Height());
  c->Brush()->SetStyle(bsSolid);
  c->Brush()->SetColor(clWindow);
  c->FillRect(r);
  StylePainter::DrawFrame(c, r, TspSkinBorderStyle::bvFrame);
  // The inset of one pixel keeps the fill off the frame.
  const TRect progress = CalcProgressRect(Rect(1, 1, B->Width() - 1, B->Height() - 1));
  if (RectWidth(progress) > 0 && RectHeight(progress) > 0) {
    c->Brush()->SetColor(StylePainter::kHotFill);
    c->FillRect(progress);
  }
  DrawProgressText(c);
}

// Builds the bar in a bitmap of its own and then lays it on B at P. The two ends keep their length
// from the record, and the middle is stretched or tiled between them. An empty P or a missing
// picture draws nothing.
void TspSkinGauge::DrawProgress(TBitmap* B, const TRect& P) {
  const int pw = RectWidth(P), ph = RectHeight(P);
  if (pw <= 0 || ph <= 0 || !Face.SkinPicture) return;
  const TspDataSkinGaugeControl& r = *record_;
  TCanvas* source = Face.SkinPicture->Canvas();
  const TRect& pr = r.progressrect;
  const int b = r.beginoffset, e = r.endoffset;
  auto g = std::make_unique<TBitmap>();
  g->SetSize(pw, ph);
  TCanvas* gc = g->Canvas();
  if (!vertical_) {
    const int length = pw, tile = RectWidth(pr) - b - e;
    // With no room between the ends there is no middle to draw. A tile length of zero would also
    // keep the loop below from advancing.
    if (length - b - e > 0 && tile > 0) {
      const TRect middle = Rect(pr.left + b, pr.top, pr.right - e, pr.bottom);
      if (r.progressstretch) {
        gc->CopyRect(Rect(b, 0, length - e, ph), source, middle);
      } else {
        // Whole tiles from the left, the last one cut at its right end.
        for (int x = b; x < length - e; x += tile) {
          // With length 100, both ends 5 and a tile of 20, tiles start at 5, 25, 45, 65 and 85;
          // the last has 10 pixels left before the end part.
          const int w = std::min(tile, length - e - x);
          gc->CopyRect(Rect(x, 0, x + w, ph), source, Rect(middle.left, pr.top, middle.left + w, pr.bottom));
        }
      }
    }
    if (b > 0) gc->CopyRect(Rect(0, 0, b, ph), source, Rect(pr.left, pr.top, pr.left + b, pr.bottom));
    if (e > 0) gc->CopyRect(Rect(length - e, 0, length, ph), source, Rect(pr.right - e, pr.top, pr.right, pr.bottom));
  } else {
    const int length = ph, tile = RectHeight(pr) - b - e;
    if (length - b - e > 0 && tile > 0) {
      const TRect middle = Rect(pr.left, pr.top + b, pr.right, pr.bottom - e);
      if (r.progressstretch) {
        gc->CopyRect(Rect(0, b, pw, length - e), source, middle);
      } else {
        // Whole tiles upwards from the bottom, the last one cut at its top.
        for (int bottom = length - e; bottom > b; bottom -= tile) {
          const int h = std::min(tile, bottom - b);
          // A cut tile takes the lower rows of the source, so it joins the tile beneath it without
          // a break.
          gc->CopyRect(Rect(0, bottom - h, pw, bottom), source, Rect(pr.left, middle.bottom - h, pr.right, middle.bottom));
        }
      }
    }
    if (b > 0) gc->CopyRect(Rect(0, 0, pw, b), source, Rect(pr.left, pr.top, pr.right, pr.top + b));
    if (e > 0) gc->CopyRect(Rect(0, length - e, pw, length), source, Rect(pr.left, pr.bottom - e, pr.right, pr.bottom));
  }
  if (r.progresstransparent) {
    // Fixed mode makes the bitmap use the record's colour as transparent instead of picking one
    // from its own pixels.
    g->SetTransparentMode(tmFixed);
    g->SetTransparentColor(r.progresstransparentcolor);
    g->SetTransparent(true);
  }
  B->Canvas()->Draw(P.left, P.top, g.get());
}

void TspSkinGauge::DrawSkinFace(TBitmap* B, int W, int H) {
  // CalcSize gets copies, so whatever it writes there leaves the requested W and H untouched for
  // the drawing below.
  int w = W, h = H;
  Face.CalcSize(true, w, h);
  B->SetSize(W, H);
  Face.Compose(B, Face.SkinPicture, Face.SkinPictureRect, W, H, !BorderStripPaint);
  DrawProgress(B, CalcProgressRect(ProgressArea(W, H)));
}

void TspSkinGauge::CreateControlSkinImage(TBitmap* B) {
  if (!record_ || !Face.SkinPicture) {
    CreateControlDefaultImage(B);
    return;
  }
  DrawSkinFace(B, B->Width(), B->Height());
  // Without UseSkinSize the text is left to Paint.
  if (!UseSkinSize) return;
  if (textAlphaBlend_ && !Text().empty()) {
    auto plain = std::make_unique<TBitmap>();
    // The face must be saved before the text is drawn, as the blend needs the image both with and
    // without it.
    plain->Assign(B);
    DrawProgressText(B->Canvas());
    TspEffectBmp withText(B->Handle());
    TspEffectBmp without(plain->Handle());
    // A blend value of 255 gives a morph amount of 0 and leaves the text at full strength; 51
    // gives 0.8, mostly the plain face.
    withText.Morph(&without, 1.0 - double(textAlphaBlendValue_) / 255.0);
    withText.Draw(B->Canvas()->Handle(), 0, 0);
  } else {
    DrawProgressText(B->Canvas());
  }
}

void TspSkinGauge::Paint() {
  GetSkinData();
  // The base class paints the cases that need no stretching, including the default look.
  if (UseSkinSize || !record_ || !Face.SkinPicture) {
    TspSkinCustomControl::Paint();
    return;
  }
  if (Width() < 1 || Height() < 1) return;
  // The face at the skin's size, stretched to the control's, with the text drawn plainly on it.
  auto face = std::make_unique<TBitmap>();
  // Drawn at the skin picture's own size, so the bar is laid out in the skin's proportions and
  // then scaled together with the face.
  DrawSkinFace(face.get(), RectWidth(Face.SkinPictureRect), RectHeight(Face.SkinPictureRect));
  auto stretched = std::make_unique<TBitmap>();
  stretched->SetSize(Width(), Height());
  stretched->Canvas()->StretchDraw(Rect(0, 0, Width(), Height()), face.get());
  DrawProgressText(stretched->Canvas());
  if (AlphaBlend()) {
    auto parent = std::make_unique<TBitmap>();
    parent->SetSize(Width(), Height());
    // The parent's picture behind the control is fetched so that the finished gauge, text
    // included, can be blended with it.
    SPUtils::GetParentImage(this, parent->Canvas());
    TspEffectBmp a(stretched->Handle());
    TspEffectBmp b(parent->Handle());
    a.Morph(&b, 1.0 - double(AlphaBlendValue()) / 255.0);
    a.Draw(stretched->Canvas()->Handle(), 0, 0);
  }
  Canvas()->Draw(0, 0, stretched.get());
}

void TspSkinGauge::Dispatch(TMessage& message) {
  if (message.Msg == WM_ERASEBKGND) {
    // An erase request outside a paint gets the whole gauge drawn on the given device context.
    // During a paint nothing is erased, which avoids flicker.
    if (!InWMPaint) PaintWindow(reinterpret_cast<HDC>(message.WParam));
    message.Result = 1;
    return;
  }
  TspSkinCustomControl::Dispatch(message);
}
