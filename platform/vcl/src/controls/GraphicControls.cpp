// The graphic bevel, image, shape and paint box.
#include <algorithm>

#include "ControlsInternal.h"
#include "vcl/ExtCtrls.h"
#include "win32/Gdi.h"

// --- TBevel --------------------------------------------------------------------------------------

TBevel::TBevel(TComponent* owner) : TGraphicControl(owner) {
  IncludeControlStyle(csReplicatable);
  SetBounds(0, 0, 50, 50);
}

void TBevel::SetShape(TBevelShape value) {
  if (value == shape_) return;
  shape_ = value;
  Invalidate();
}

void TBevel::SetStyle(TBevelStyle value) {
  if (value == style_) return;
  style_ = value;
  Invalidate();
}

// Draws the left and top sides in the first colour and the right and bottom sides in the second.
// Each path ends where the other begins, so the outline is closed.
void TBevel::DrawBevelRect(const TRect& r, TColor first, TColor second) {
  TCanvas* canvas = Canvas();
  canvas->Pen()->SetColor(first);
  const TPoint topLeft[] = {Point(r.left, r.bottom), Point(r.left, r.top), Point(r.right, r.top)};
  canvas->Polyline(topLeft);
  canvas->Pen()->SetColor(second);
  const TPoint bottomRight[] = {Point(r.right, r.top), Point(r.right, r.bottom), Point(r.left, r.bottom)};
  canvas->Polyline(bottomRight);
}

void TBevel::Paint() {
  TCanvas* canvas = Canvas();
  canvas->Pen()->SetWidth(1);
  canvas->Pen()->SetStyle(psSolid);
  canvas->Pen()->SetMode(pmCopy);
  // Light is taken to fall from the top left: a lowered bevel has its shadow there, and a raised
  // one swaps the two colours.
  TColor color1 = style_ == bsLowered ? ShadowColor() : HighlightColor();
  TColor color2 = style_ == bsLowered ? HighlightColor() : ShadowColor();
  auto bevelRect = [&](const TRect& r, TColor first, TColor second) { DrawBevelRect(r, first, second); };
  auto bevelLine = [&](TColor color, int x1, int y1, int x2, int y2) {
    canvas->Pen()->SetColor(color);
    canvas->MoveTo(x1, y1);
    canvas->LineTo(x2, y2);
  };
  int w = Width(), h = Height();
  switch (shape_) {
    case bsBox:
      bevelRect(Rect(0, 0, w - 1, h - 1), color1, color2);
      break;
    case bsFrame:
      // The frame is two outlines, each in one colour and one pixel apart. The one shifted down
      // and right is drawn first, so the other lies on top where they cross.
      bevelRect(Rect(1, 1, w - 1, h - 1), color2, color2);
      bevelRect(Rect(0, 0, w - 2, h - 2), color1, color1);
      break;
    case bsTopLine:
      // The end point of a line is not painted, so passing w reaches the last column, w - 1.
      bevelLine(color1, 0, 0, w, 0);
      bevelLine(color2, 0, 1, w, 1);
      break;
    case bsBottomLine:
      bevelLine(color1, 0, h - 2, w, h - 2);
      bevelLine(color2, 0, h - 1, w, h - 1);
      break;
    case bsLeftLine:
      bevelLine(color1, 0, 0, 0, h);
      bevelLine(color2, 1, 0, 1, h);
      break;
    case bsRightLine:
      bevelLine(color1, w - 2, 0, w - 2, h);
      bevelLine(color2, w - 1, 0, w - 1, h);
      break;
    case bsSpacer:
      break;
  }
}

// --- TImage --------------------------------------------------------------------------------------

TImage::TImage(TComponent* owner) : TGraphicControl(owner), picture_(std::make_unique<TPicture>()) {
  IncludeControlStyle(csReplicatable);
  // The picture reports its changes here, so size, opacity and repainting follow edits made to the
  // graphic directly.
  picture_->OnChange = [this](TObject* sender) { PictureChanged(sender); };
  SetBounds(0, 0, 105, 105);
}

// The picture is destroyed after this body has run. Without its handler it can no longer call back
// into the dying image.
TImage::~TImage() { picture_->OnChange = nullptr; }

// Gives access to the pixels of the picture, not to the control's surface, which Paint reaches
// through TGraphicControl::Canvas. With no graphic yet, a bitmap of the control's size is made
// first. Any other kind of graphic, such as an icon, raises EInvalidOperation.
TCanvas* TImage::Canvas() {
  if (!picture_->Graphic()) {
    TBitmap bitmap;
    bitmap.SetSize(Width(), Height());
    picture_->SetGraphic(&bitmap);
  }
  // The local bitmap is gone by now, so the canvas is taken from the graphic the picture holds.
  auto* bitmap = dynamic_cast<TBitmap*>(picture_->Graphic());
  if (!bitmap) throw EInvalidOperation("Can only modify an image if it contains a bitmap");
  return bitmap->Canvas();
}

void TImage::SetAutoSize(bool value) {
  if (value == autoSize_) return;
  autoSize_ = value;
  PictureChanged(this);
}

void TImage::SetCenter(bool value) {
  if (value == center_) return;
  center_ = value;
  PictureChanged(this);
}

void TImage::SetStretch(bool value) {
  if (value == stretch_) return;
  stretch_ = value;
  PictureChanged(this);
}

void TImage::SetProportional(bool value) {
  if (value == proportional_) return;
  proportional_ = value;
  PictureChanged(this);
}

void TImage::SetTransparent(bool value) {
  if (value == transparent_) return;
  transparent_ = value;
  PictureChanged(this);
}

// Works out where the picture lands in client coordinates. Proportional without stretch only
// shrinks a picture that is too large, while with stretch it also enlarges. A 200 by 100 picture
// in a 100 by 100 client becomes 100 by 50, and centred it lies at 0, 25, 100, 75.
TRect TImage::DestRect() {
  int w = picture_->Width(), h = picture_->Height();
  int cw = ClientWidth(), ch = ClientHeight();
  if (stretch_ || (proportional_ && (w > cw || h > ch))) {
    // The size test keeps the divisions below from dividing by zero. The products are 64 bits wide
    // because two int sizes multiplied may overflow.
    if (proportional_ && w > 0 && h > 0) {
      // The larger relative side fills the client; the other keeps the picture's ratio.
      if (std::int64_t(cw) * h > std::int64_t(ch) * w) {
        w = int(std::int64_t(ch) * w / h);
        h = ch;
      } else {
        h = int(std::int64_t(cw) * h / w);
        w = cw;
      }
    } else {
      w = cw;
      h = ch;
    }
  }
  TRect result = Rect(0, 0, w, h);
  if (center_) {
    // For a picture larger than the client the offsets are negative, which cuts it evenly on both
    // sides: width 200 in 100 gives -50.
    int dx = (cw - w) / 2, dy = (ch - h) / 2;
    result = Rect(dx, dy, dx + w, dy + h);
  }
  return result;
}

void TImage::Paint() {
  TGraphic* graphic = picture_->Graphic();
  if (!graphic || graphic->Empty()) return;
  // While drawing_ is set, PictureChanged does not invalidate, so a change fired by drawing cannot
  // ask for another paint without end. The old value is put back instead of false, so a nested
  // Paint leaves the outer one protected.
  bool saved = drawing_;
  drawing_ = true;
  TGraphicControl::Canvas()->StretchDraw(DestRect(), graphic);
  drawing_ = saved;
}

// Runs on changes of the picture and is also called by the property setters, which affect the same
// things. It fits the size first, because the opacity test below compares the graphic with the
// control's final size.
void TImage::PictureChanged(TObject*) {
  if (autoSize_ && picture_->Width() > 0 && picture_->Height() > 0) {
    SetBounds(Left(), Top(), picture_->Width(), picture_->Height());
  }
  TGraphic* graphic = picture_->Graphic();
  if (graphic) {
    // Icons are left out, so the Transparent property has no effect on them.
    if (!dynamic_cast<TIcon*>(graphic) && graphic->Transparent() != transparent_) {
      // Setting it fires the picture's change again: this call finishes the work.
      auto keep = picture_->OnChange;
      picture_->OnChange = nullptr;
      graphic->SetTransparent(transparent_);
      picture_->OnChange = keep;
    }
    // Covers its place only when the picture fills it without holes.
    if (!graphic->Transparent() && graphic->Width() >= Width() && graphic->Height() >= Height()) {
      IncludeControlStyle(csOpaque);
    } else {
      ExcludeControlStyle(csOpaque);
    }
  } else {
    ExcludeControlStyle(csOpaque);
  }
  if (!drawing_) Invalidate();
}

void TImage::Dispatch(TMessage& message) {
  switch (message.Msg) {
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

// --- TShape --------------------------------------------------------------------------------------

TShape::TShape(TComponent* owner)
    : TGraphicControl(owner), pen_(std::make_unique<TPen>()), brush_(std::make_unique<TBrush>()) {
  IncludeControlStyle(csReplicatable);
  // The pen and brush belong to the shape, and changing any of their properties repaints it.
  pen_->OnChange = [this](TObject*) { Invalidate(); };
  brush_->OnChange = [this](TObject*) { Invalidate(); };
  SetBounds(0, 0, 65, 65);
}

void TShape::SetShape(TShapeType value) {
  if (value == shape_) return;
  shape_ = value;
  Invalidate();
}

void TShape::Paint() {
  TCanvas* canvas = TGraphicControl::Canvas();
  canvas->SetPen(pen_.get());
  canvas->SetBrush(brush_.get());
  // The outline is centred on the path, so the box is moved in by half the pen to keep a thick
  // line inside. With width 65 and pen 3, x is 1 and w is 63, giving 1 to 64. The right and bottom
  // edges of the box are exclusive.
  int penWidth = pen_->Width();
  int x = penWidth / 2, y = x;
  int w = Width() - penWidth + 1, h = Height() - penWidth + 1;
  // A pen of width 0 still draws one pixel, so the extra one added above is taken off again. At
  // width 65 both pen 0 and pen 1 give w = 65.
  if (penWidth == 0) {
    --w;
    --h;
  }
  int s = std::min(w, h);
  if (shape_ == stSquare || shape_ == stRoundSquare || shape_ == stCircle) {
    // The equal-sided shapes use the shorter side and are centred along the longer one: 65 by 41
    // with pen 1 gives side 41 at x = 12.
    x += (w - s) / 2;
    y += (h - s) / 2;
    w = s;
    h = s;
  }
  switch (shape_) {
    case stRectangle:
    case stSquare:
      canvas->Rectangle(x, y, x + w, y + h);
      break;
    case stRoundRect:
    case stRoundSquare:
      canvas->RoundRect(x, y, x + w, y + h, s / 4, s / 4);
      break;
    case stEllipse:
    case stCircle:
      canvas->Ellipse(x, y, x + w, y + h);
      break;
  }
}

// --- TPaintBox -----------------------------------------------------------------------------------

TPaintBox::TPaintBox(TComponent* owner) : TGraphicControl(owner) {
  IncludeControlStyle(csReplicatable);
  SetBounds(0, 0, 105, 105);
}

void TPaintBox::Paint() {
  TCanvas* canvas = Canvas();
  // The canvas takes the control's font and colour before each OnPaint, so what an earlier handler
  // left in them does not carry over.
  canvas->SetFont(Font());
  canvas->Brush()->SetColor(Color());
  if (OnPaint) OnPaint(this);
}
