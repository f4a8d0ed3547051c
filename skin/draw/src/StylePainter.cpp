// The built-in look painted from a state snapshot: faces, frames, checks, arrows and captions.
#include "skin/draw/StylePainter.h"

#include "skin/data/Geometry.h"
#include "skin/draw/Glyphs.h"
#include "vcl/Bitmap.h"

namespace StylePainter {

// Paints the built-in look straight from a state snapshot, keeping no state between calls. LookOf
// ranks the states: pressed wins over hot, and focus counts as hot. The frame functions rely on
// Frame3D shrinking the rectangle it is given, so what they return is the room left inside the
// border. DrawCaptionButton combines the pieces, painting a face and a glyph into a buffer.
TspFaceLook LookOf(const TspStyleState& state) {
  if (state.pressed) return TspFaceLook::Pressed;
  if (state.hot || state.focused) return TspFaceLook::Hot;
  return TspFaceLook::Normal;
}

void DrawButtonFace(TCanvas* canvas, const TRect& r, const TspStyleState& state, TspFaceFrame frame) {
  const TspFaceLook look = LookOf(state);
  TRect inner = r;
  if (frame != TspFaceFrame::None) {
    // A lit frame shows for hot and pressed under either framed kind, while at rest only Framed
    // draws one. Without a frame `inner` stays the whole rectangle and the fill reaches its edges.
    if (look != TspFaceLook::Normal) {
      Frame3D(canvas, inner, kLitFrame, kLitFrame, 1);
    } else if (frame == TspFaceFrame::Framed) {
      Frame3D(canvas, inner, clBtnShadow, clBtnShadow, 1);
    }
  }
  canvas->Brush()->SetStyle(bsSolid);
  canvas->Brush()->SetColor(look == TspFaceLook::Pressed ? kPressedFill
                            : look == TspFaceLook::Hot   ? kHotFill
                                                         : TColor(clBtnFace));
  canvas->FillRect(inner);
}

TRect DrawFrame(TCanvas* canvas, const TRect& r, TspSkinBorderStyle style) {
  TRect inner = r;
  switch (style) {
    case TspSkinBorderStyle::bvFrame:
      Frame3D(canvas, inner, clBtnShadow, clBtnShadow, 1);
      break;
    case TspSkinBorderStyle::bvRaised:
      Frame3D(canvas, inner, clBtnHighlight, clBtnShadow, 1);
      break;
    case TspSkinBorderStyle::bvLowered:
      Frame3D(canvas, inner, clBtnShadow, clBtnHighlight, 1);
      break;
    case TspSkinBorderStyle::bvNone:
      break;
  }
  return inner;
}

TRect DrawField(TCanvas* canvas, const TRect& r, TColor fill) {
  canvas->Brush()->SetStyle(bsSolid);
  canvas->Brush()->SetColor(fill);
  canvas->FillRect(r);
  TRect inner = DrawFrame(canvas, r, TspSkinBorderStyle::bvFrame);
  // A second line in the face colour separates the border from the content, so a 100 x 20 field
  // returns 96 x 16.
  Frame3D(canvas, inner, clBtnFace, clBtnFace, 1);
  return inner;
}

void DrawCheck(TCanvas* canvas, const TRect& box, TspCheckKind kind, const TspStyleState& state) {
  const int x = box.left, y = box.top;
  canvas->Brush()->SetStyle(bsClear);
  canvas->Pen()->SetColor(state.hot ? kLitFrame : TColor(clBtnShadow));
  canvas->Rectangle(Rect(x, y, x + 14, y + 14));
  const TColor mark = state.disabled ? kDisabledInk : TColor(clBlack);
  // Grayed applies to check boxes only and wins over checked; a grayed radio button falls through
  // to its checked state.
  if (kind == TspCheckKind::Check && state.grayed) {
    SPUtils::DrawCheckImage(canvas, x + 4, y + 3, clGrayText);
  } else if (state.checked) {
    if (kind == TspCheckKind::Radio) {
      canvas->Brush()->SetStyle(bsSolid);
      canvas->Brush()->SetColor(mark);
      // The mark is 6 x 6 in the 14 x 14 box, leaving 4 pixels on each side.
      canvas->FillRect(Rect(x + 4, y + 4, x + 10, y + 10));
    } else {
      SPUtils::DrawCheckImage(canvas, x + 4, y + 3, mark);
    }
  }
}

void DrawArrow(TCanvas* canvas, const TRect& r, TspArrowDirection direction, const TspStyleState& state) {
  SPUtils::DrawArrowImage(canvas, r, state.disabled ? kDisabledInk : TColor(clBlack), int(direction));
}

TRect DrawCaptionBar(TCanvas* canvas, const TRect& bar, TspSkinBorderStyle border) {
  TRect inner = bar;
  // Any style other than bvFrame, bvNone included, gets the sunken edge. Both branches draw two
  // lines, so the inner rectangle is 2 pixels in on each side.
  if (border == TspSkinBorderStyle::bvFrame) {
    Frame3D(canvas, inner, clBtnShadow, clBtnShadow, 1);
    Frame3D(canvas, inner, clBtnHighlight, clBtnFace, 1);
  } else {
    Frame3D(canvas, inner, clBtnShadow, clBtnHighlight, 1);
    Frame3D(canvas, inner, clBtnHighlight, clBtnShadow, 1);
  }
  return inner;
}

void DrawCaptionButton(TCanvas* canvas, const TRect& r, const TspStyleState& state, const TspCaptionGlyph& glyph) {
  const int w = SPUtils::RectWidth(r), h = SPUtils::RectHeight(r);
  if (w <= 0 || h <= 0) return;
  TBitmap buffer(w, h);
  TCanvas* c = buffer.Canvas();
  DrawButtonFace(c, TRect{0, 0, w, h}, state, TspFaceFrame::FlatAtRest);
  // Places the glyph from the button's centre: 30 x 20 gives (10, 6), and a pressed button shifts
  // it to (11, 7).
  int x = w / 2 - 5, y = h / 2 - 4;
  if (state.pressed) ++x, ++y;
  if (glyph) glyph(c, x, y, state.disabled ? kDisabledInk : TColor(clBtnText));
  // Copying the finished buffer in one go keeps the half-painted button off the screen.
  canvas->Draw(r.left, r.top, &buffer);
}

}  // namespace StylePainter
