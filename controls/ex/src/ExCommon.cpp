// The Ex controls' shared drawing routines: HSL colour arithmetic, rings, frames, edges and fonts.
#include "ex/ExCommon.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "ex/ExThemes.h"
#include "vcl/Bitmap.h"
#include "win32/Fonts.h"
#include "win32/Gdi.h"
#include "win32/Windows.h"
#include "ExShared.h"

using ExControls::RoundEven;

namespace {

// Paints the frames, edges, arrows and focus dots of the controls and does the colour arithmetic
// behind them. The ring painters draw on the chosen sides and return the rectangle left inside, so
// nested rings are made by feeding each result into the next call. PaintSideLines is the one-pixel
// step beneath them. Plain variants use system colours, while tinted ones derive their shades from
// a face colour through a trip to hue, saturation and luminance and back. The ring painters leave
// the canvas pen changed, so callers must set the pen they need afterwards.
struct EdgeRing {
  TColor leftTop;
  TColor rightBottom;
};
// A two-pixel edge. PaintEdgeRows paints the outer ring first and the inner one in the rectangle
// that remains.
struct EdgeRows {
  EdgeRing outer;
  EdgeRing inner;
};

// In each pair the left/top colour comes first. Light at the left and top reads as raised, dark
// there as sunken; kButtonDown has the same colour on all sides of a ring and so shows no
// direction of light.
constexpr EdgeRows kRaised3D{{cl3DLight, cl3DDkShadow}, {clBtnHighlight, clBtnShadow}};
constexpr EdgeRows kSunken3D{{clBtnShadow, clBtnHighlight}, {cl3DDkShadow, cl3DLight}};
constexpr EdgeRows kButtonUp{{clBtnHighlight, cl3DDkShadow}, {cl3DLight, clBtnShadow}};
constexpr EdgeRows kButtonDown{{clBtnText, clBtnText}, {clBtnShadow, clBtnShadow}};

TRect PaintEdgeRows(TCanvas* canvas, TRect rect, const EdgeRows& rows, TSides sides) {
  rect = PaintSideLines(canvas, rect, rows.outer.leftTop, rows.outer.rightBottom, sides);
  return PaintSideLines(canvas, rect, rows.inner.leftTop, rows.inner.rightBottom, sides);
}

// The system colours of the one-colour styles, left/top then right/bottom.
EdgeRing StyleColors(TFrameStyle style) {
  switch (style) {
    case fsFlat:
      return {cl3DDkShadow, cl3DDkShadow};
    case fsGroove:
    case fsStatus:
      return {clBtnShadow, clBtnHighlight};
    case fsBump:
    case fsPopup:
      return {clBtnHighlight, clBtnShadow};
    case fsFlatBold:
      return {clBtnShadow, clBtnShadow};
    default:
      // PaintFrameStyleSides asks for the colours before it looks at the style. Styles without a
      // single pair get this filler, which is then not used.
      return {clWindow, clWindow};
  }
}

void SetPixel(TCanvas* canvas, int x, int y, TColor color) { canvas->SetPixels(x, y, color); }

// An etched line: corner pixels so that partial frames end cleanly, then a ring in `lr` one pixel
// in from the left and top, and a ring in `ul` one pixel in from the right and bottom.
TRect PaintEtched(TCanvas* canvas, TRect rect, TColor ul, TColor lr, TSides sides) {
  const int l = rect.left, t = rect.top, r = rect.right, b = rect.bottom;
  const bool left = sides.Contains(sdLeft), top = sides.Contains(sdTop);
  const bool right = sides.Contains(sdRight), bottom = sides.Contains(sdBottom);
  // The two rings below are each one pixel short at one end, and these pixels complete them. For
  // the top side alone in 0,0,10,10, the `ul` line covers x 0 to 8 on row 0 and needs (9,0), and
  // the `lr` line covers x 1 to 9 on row 1 and needs (0,1).
  if (right) SetPixel(canvas, r - 1, t, lr);
  if (top && !right) SetPixel(canvas, r - 1, t, ul);
  if (bottom) SetPixel(canvas, l, b - 1, lr);
  if (left && !bottom) SetPixel(canvas, l, b - 1, ul);
  if (top && !left) SetPixel(canvas, l, t + 1, lr);
  if (left && !top) SetPixel(canvas, l + 1, t, lr);
  if (bottom && !right) SetPixel(canvas, r - 1, b - 2, ul);
  if (right && !bottom) SetPixel(canvas, r - 2, b - 1, ul);
  PaintSideLines(canvas, TRect{l + 1, t + 1, r, b}, lr, lr, sides);
  // Painted second, so `ul` wins where the two rings cross.
  PaintSideLines(canvas, TRect{l, t, r - 1, b - 1}, ul, ul, sides);
  return InsetSides(rect, 2, sides);
}

}  // namespace

TRect InsetSides(TRect rect, int amount, TSides sides) {
  if (sides.Contains(sdLeft)) rect.left += amount;
  if (sides.Contains(sdTop)) rect.top += amount;
  if (sides.Contains(sdRight)) rect.right -= amount;
  if (sides.Contains(sdBottom)) rect.bottom -= amount;
  return rect;
}

// Has to agree with the width that PaintExFrame really paints, because InsetForExFrames uses it to
// find the inner area without drawing. A style changed in one place must be changed in the other.
int FrameStyleWidth(TFrameStyle style, int bevelWidth) {
  switch (style) {
    case fsNone:
      return 0;
    case fsFlat:
      return 1;
    case fsStatus:
    case fsPopup:
      return bevelWidth;
    default:
      return 2;
  }
}

TRect PaintExFrame(TCanvas* canvas, TRect rect, TFrameStyle style, const TExFrames& frames) {
  switch (style) {
    case fsFlat:
      return PaintBevelRings(canvas, rect, frames.flat, frames.flat, 1, frames.sides);
    case fsFlatBold:
      // Without the flag the bold frame is painted in the system shadow colour further down; it is
      // 2 pixels wide either way.
      if (!frames.flatBoldInFlatColor) break;
      return PaintBevelRings(canvas, rect, frames.flat, frames.flat, 2, frames.sides);
    case fsPopup:
      // Popup and status are the same bevel with the two colours exchanged: highlight at the left
      // and top looks raised, shadow there looks sunken.
      return PaintBevelRings(canvas, rect, frames.highlight, frames.shadow, frames.bevelWidth, frames.sides);
    case fsStatus:
      return PaintBevelRings(canvas, rect, frames.shadow, frames.highlight, frames.bevelWidth, frames.sides);
    default:
      break;
  }
  return PaintFrameStyleSides(canvas, rect, style, frames.sides);
}

// Works from the outside in: outer frame, plain band, inner frame. Each step starts from the
// rectangle the previous one returned.
TRect PaintExFrames(TCanvas* canvas, TRect rect, const TExFrames& frames) {
  rect = PaintExFrame(canvas, rect, frames.outer, frames);
  if (frames.borderWidth > 0) rect = PaintBevelRings(canvas, rect, frames.band, frames.band, frames.borderWidth, frames.sides);
  return PaintExFrame(canvas, rect, frames.inner, frames);
}

TRect InsetForExFrames(TRect rect, const TExFrames& frames, TBorderBand band) {
  if (band == TBorderBand::Include) InflateRect(&rect, -frames.borderWidth, -frames.borderWidth);
  // With a bevel width of 1, an outer fsPopup and an inner fsLowered, each chosen side moves in by
  // 1 + 2 = 3 pixels.
  rect = InsetSides(rect, FrameStyleWidth(frames.outer, frames.bevelWidth), frames.sides);
  return InsetSides(rect, FrameStyleWidth(frames.inner, frames.bevelWidth), frames.sides);
}

// --- colours --------------------------------------------------------------------------------------

THsl240 ColorToHsl240(TColor color) {
  const COLORREF rgb = ColorToRGB(color);
  // A COLORREF holds red in its lowest byte, then green, then blue.
  const double r = (rgb & 0xFF) / 255.0, g = ((rgb >> 8) & 0xFF) / 255.0, b = ((rgb >> 16) & 0xFF) / 255.0;
  const double mx = std::max({r, g, b}), mn = std::min({r, g, b});
  const double l = (mx + mn) / 2;
  double h = 0, s = 0;
  // Greys have equal channels; they keep hue and saturation 0, which also avoids dividing by zero.
  if (mx != mn) {
    const double d = mx - mn;
    s = l < 0.5 ? d / (mx + mn) : d / (2 - mx - mn);
    if (r == mx) h = (g - b) / d;
    else if (g == mx) h = 2 + (b - r) / d;
    else h = 4 + (r - g) / d;
    h /= 6;
    // When red is the largest channel and blue exceeds green the hue comes out negative, and a
    // full turn is added.
    if (h < 0) h += 1;
  }
  // Pure blue, for example, has h = 4 / 6, s = 1 and l = 0.5, which gives hue 160, saturation 240
  // and luminance 120.
  return THsl240{std::uint8_t(RoundEven(h * 240)), std::uint8_t(RoundEven(s * 240)), std::uint8_t(RoundEven(l * 240))};
}

std::uint8_t HueOfColor(TColor color) { return ColorToHsl240(color).hue; }

// Finds the largest channel v and the smallest m, then uses the sixth of the colour circle that
// the hue falls in to decide which channel gets v, which gets m and which lies between them.
TColor Hsl240ToColor(int hue, int saturation, int luminance) {
  const double h = hue / 239.0, s = saturation / 240.0, l = luminance / 240.0;
  const double v = l < 0.5 ? l * (1 + s) : l + s - l * s;
  // Luminance 0 ends here; the division by v below would fail otherwise.
  if (v <= 0) return clBlack;
  const double m = 2 * l - v, sv = (v - m) / v, x = 6 * h;
  // Hues 239 and 240 give k = 6 and take the default case together with hue 0, so both ends of the
  // scale meet at red.
  const int k = int(x);
  const double f = x - k, t = v * sv * f, a = m + t, bb = v - t;
  double r, g, b;
  switch (k) {
    case 1:
      r = bb, g = v, b = m;
      break;
    case 2:
      r = m, g = v, b = a;
      break;
    case 3:
      r = m, g = bb, b = v;
      break;
    case 4:
      r = a, g = m, b = v;
      break;
    case 5:
      r = v, g = m, b = bb;
      break;
    default:
      r = v, g = a, b = m;
      break;
  }
  auto component = [](double c) { return RoundEven(std::clamp(c, 0.0, 1.0) * 255); };
  return TColor(component(r) | (component(g) << 8) | (component(b) << 16));
}

// Lowers only the luminance: 120 darkened by 50 becomes 70, and anything below 0 stops at black.
// Greys stay grey because their saturation is 0.
TColor DarkenBy(TColor color, std::uint8_t amount) {
  const THsl240 hsl = ColorToHsl240(color);
  return Hsl240ToColor(hsl.hue, hsl.saturation, std::max(int(hsl.luminance) - amount, 0));
}

TColor LightenBy(TColor color, std::uint8_t amount) {
  const THsl240 hsl = ColorToHsl240(color);
  // White is already reached at 240. Values from there up to 255 also come out white, because
  // Hsl240ToColor clamps each channel.
  return Hsl240ToColor(hsl.hue, hsl.saturation, std::min(int(hsl.luminance) + amount, 255));
}

TColor ShiftLuminance(TColor color, int amount) {
  // Limited before the cast, since a byte would wrap: 300 would turn into 44.
  if (amount < 0) return DarkenBy(color, std::uint8_t(std::min(-amount, 255)));
  if (amount > 0) return LightenBy(color, std::uint8_t(std::min(amount, 255)));
  return color;
}

// Saturation is not compared. The limits are strict: luminances 240 and 181 count as near, 240 and
// 180 do not.
bool ColorsNearlyEqual(TColor a, TColor b) {
  const THsl240 x = ColorToHsl240(a), y = ColorToHsl240(b);
  return std::abs(int(x.hue) - int(y.hue)) < 20 && std::abs(int(x.luminance) - int(y.luminance)) < 60;
}

// --- rings and edges ------------------------------------------------------------------------------

TRect PaintSideLines(TCanvas* canvas, TRect rect, TColor leftTop, TColor rightBottom, TSides sides) {
  const int l = rect.left, t = rect.top, r = rect.right, b = rect.bottom;
  TPen* pen = canvas->Pen();
  // Style and mode are set on each call, since an earlier drawing may have left the pen clear or
  // in another mode.
  pen->SetStyle(psSolid);
  pen->SetMode(pmCopy);
  pen->SetColor(leftTop);
  if (sides.Contains(sdLeft)) {
    canvas->MoveTo(l, t);
    canvas->LineTo(l, b);
  }
  if (sides.Contains(sdTop)) {
    canvas->MoveTo(l, t);
    canvas->LineTo(r, t);
  }
  // The right and bottom lines come last, so with all sides chosen the top right and bottom left
  // corners take this colour.
  pen->SetColor(rightBottom);
  if (sides.Contains(sdRight)) {
    // The right edge is exclusive, so the last column inside the rectangle is r - 1; the bottom
    // line follows the same rule.
    canvas->MoveTo(r - 1, t);
    canvas->LineTo(r - 1, b);
  }
  if (sides.Contains(sdBottom)) {
    canvas->MoveTo(l, b - 1);
    canvas->LineTo(r, b - 1);
  }
  return InsetSides(rect, 1, sides);
}

TRect PaintBevelRings(TCanvas* canvas, TRect rect, TColor leftTop, TColor rightBottom, int width, TSides sides) {
  // PaintSideLines does not set the pen width, and a wider pen would spill out of its ring. A
  // `width` of 0 or less paints nothing and returns the rectangle unchanged.
  canvas->Pen()->SetWidth(1);
  for (int i = 0; i < width; ++i) rect = PaintSideLines(canvas, rect, leftTop, rightBottom, sides);
  return rect;
}

TRect PaintEdge3DSides(TCanvas* canvas, TRect rect, TEdgeKind kind, TSides sides) {
  return PaintEdgeRows(canvas, rect, kind == TEdgeKind::Lowered ? kSunken3D : kRaised3D, sides);
}

TRect PaintButtonEdgeSides(TCanvas* canvas, TRect rect, TButtonState state, TSides sides) {
  return PaintEdgeRows(canvas, rect, state == TButtonState::Down ? kButtonDown : kButtonUp, sides);
}

TRect PaintButtonEdge(TCanvas* canvas, TRect rect, TButtonState state) {
  return PaintButtonEdgeSides(canvas, rect, state, kAllSides);
}

TRect PaintTintedButtonEdgeSides(TCanvas* canvas, TRect rect, TColor face, TSides sides, TButtonState state) {
  if (state == TButtonState::Down) {
    // The pressed edge uses one shade per ring on all sides, like kButtonDown, with the darker
    // ring outside.
    const TColor d100 = DarkenBy(face, 100), d50 = DarkenBy(face, 50);
    rect = PaintSideLines(canvas, rect, d100, d100, sides);
    return PaintSideLines(canvas, rect, d50, d50, sides);
  }
  rect = PaintSideLines(canvas, rect, LightenBy(face, 100), DarkenBy(face, 100), sides);
  return PaintSideLines(canvas, rect, LightenBy(face, 40), DarkenBy(face, 50), sides);
}

TRect PaintTintedButtonEdge(TCanvas* canvas, TRect rect, TColor face, TButtonState state) {
  return PaintTintedButtonEdgeSides(canvas, rect, face, kAllSides, state);
}

// --- frame styles ---------------------------------------------------------------------------------

TRect PaintFrameStyleSides(TCanvas* canvas, TRect rect, TFrameStyle style, TSides sides) {
  const EdgeRing colors = StyleColors(style);
  switch (style) {
    case fsNone:
      return rect;
    case fsFlat:
    case fsStatus:
    case fsPopup:
      // One pixel wide and in system colours. PaintExFrame handles these three styles itself, with
      // the colours and the bevel width from its frames.
      return PaintSideLines(canvas, rect, colors.leftTop, colors.rightBottom, sides);
    case fsFlatBold:
      return PaintBevelRings(canvas, rect, colors.leftTop, colors.rightBottom, 2, sides);
    case fsLowered:
      return PaintEdge3DSides(canvas, rect, TEdgeKind::Lowered, sides);
    case fsRaised:
      return PaintEdge3DSides(canvas, rect, TEdgeKind::Raised, sides);
    case fsButtonDown:
      return PaintButtonEdgeSides(canvas, rect, TButtonState::Down, sides);
    case fsButtonUp:
      return PaintButtonEdgeSides(canvas, rect, TButtonState::Up, sides);
    case fsGroove:
    case fsBump:
      return PaintEtched(canvas, rect, colors.leftTop, colors.rightBottom, sides);
  }
  return rect;
}

TRect PaintFrameStyle(TCanvas* canvas, TRect rect, TFrameStyle style) {
  return PaintFrameStyleSides(canvas, rect, style, kAllSides);
}

TRect PaintTintedFrameStyleSides(TCanvas* canvas, TRect rect, TColor face, TSides sides, TFrameStyle style) {
  // These shades take the place of the system colours. A face of luminance 120 gives 70 and 20 for
  // the dark ones and 170 and 220 for the light ones.
  const TColor d50 = DarkenBy(face, 50), d100 = DarkenBy(face, 100);
  const TColor l50 = LightenBy(face, 50), l100 = LightenBy(face, 100);
  switch (style) {
    case fsNone:
      return rect;
    case fsFlat:
      return PaintSideLines(canvas, rect, d50, d50, sides);
    case fsGroove:
      return PaintEtched(canvas, rect, d50, l100, sides);
    case fsBump:
      return PaintEtched(canvas, rect, l100, d50, sides);
    case fsLowered:
      rect = PaintSideLines(canvas, rect, d50, l100, sides);
      return PaintSideLines(canvas, rect, d100, l50, sides);
    case fsRaised:
      rect = PaintSideLines(canvas, rect, l50, d100, sides);
      return PaintSideLines(canvas, rect, l100, d50, sides);
    case fsButtonDown:
      return PaintTintedButtonEdgeSides(canvas, rect, face, sides, TButtonState::Down);
    case fsButtonUp:
      return PaintTintedButtonEdgeSides(canvas, rect, face, sides, TButtonState::Up);
    case fsStatus:
      return PaintSideLines(canvas, rect, d50, l100, sides);
    case fsPopup:
      return PaintSideLines(canvas, rect, l100, d50, sides);
    case fsFlatBold:
      return PaintBevelRings(canvas, rect, d50, d50, 2, sides);
  }
  return rect;
}

TRect PaintTintedFrameStyle(TCanvas* canvas, TRect rect, TColor face, TFrameStyle style) {
  return PaintTintedFrameStyleSides(canvas, rect, face, kAllSides, style);
}

// Sets every second pixel along the four edges, beginning one pixel after the top left corner: in
// 0,0,9,9 the left edge gets dots at y 1, 3, 5 and 7. The pixels are plainly set, not inverted, so
// painting the mark twice does not remove it.
TRect PaintDottedFocusRect(TCanvas* canvas, TRect rect) {
  const int l = rect.left, t = rect.top, r = rect.right, b = rect.bottom;
  // The button text colour: black in the classic table, light where the faces are dark.
  for (int y = t + 1; y < b; y += 2) {
    SetPixel(canvas, l, y, clBtnText);
    SetPixel(canvas, r - 1, y, clBtnText);
  }
  for (int x = l + 1; x < r; x += 2) {
    SetPixel(canvas, x, t, clBtnText);
    SetPixel(canvas, x, b - 1, clBtnText);
  }
  return TRect{l + 1, t + 1, r - 1, b - 1};
}

void PaintControlFrame(TCanvas* canvas, int width, int height, TBackground background, TSides sides,
                       TColor frameColor, TColor faceColor, TFrameStyle style) {
  const TRect whole{0, 0, width, height};
  // Lays two pixels of face colour under the frame on all four sides. That covers the sides
  // without a frame and the second pixel that a flat frame leaves open.
  if (background == TBackground::Paint) PaintBevelRings(canvas, whole, faceColor, faceColor, 2, kAllSides);
  switch (style) {
    case fsFlat:
      PaintBevelRings(canvas, whole, frameColor, frameColor, 1, sides);
      break;
    case fsFlatBold:
      PaintBevelRings(canvas, whole, frameColor, frameColor, 2, sides);
      break;
    default:
      // The frame colour serves only the two flat styles above. The other styles use the system
      // colours on a window-coloured face and shades of the face colour on others.
      if (faceColor == clWindow) PaintFrameStyleSides(canvas, whole, style, sides);
      else PaintTintedFrameStyleSides(canvas, whole, faceColor, sides, style);
      break;
  }
}

void PaintDropArrow(TCanvas* canvas, TRect rect, TDropArrowState state) {
  TBrush* brush = canvas->Brush();
  const TColor savedBrush = brush->Color();
  // The button text colour, and the disabled text colour (the same grey as the shadow in the
  // classic table): both read on dark faces too.
  TColor color = clBtnText;
  if (!state.enabled) {
    color = clGrayText;
  } else if (state.themed) {
    // The arrow takes the colour the theme gives its drop-down button.
    TBitmap probe;
    // The button is painted on a bitmap in memory, over a known background, and the arrow colour
    // is read from its middle.
    probe.SetPixelFormat(pf32bit);
    probe.SetSize(17, 21);
    probe.Canvas()->Brush()->SetColor(clWindow);
    probe.Canvas()->FillRect(TRect{0, 0, 17, 21});
    TRect part{0, 0, 16, 20};
    ExThemeServices().DrawElement(probe.Canvas()->Handle(), TThemedElement::ComboDropDown, TThemedState::Normal, part);
    color = probe.Canvas()->Pixels(8, 10);
    // If the pixel still looks like the background, no arrow was found there and the dark shadow
    // colour is used. This is also what happens when DrawElement draws nothing.
    if (ColorsNearlyEqual(color, clWindow)) color = cl3DDkShadow;
  }
  brush->SetColor(color);
  brush->SetStyle(bsSolid);
  // With no outline pen, the polygon consists of its brush-filled area only.
  canvas->Pen()->SetStyle(psClear);
  int x = rect.left + (rect.right - rect.left) / 2;
  int y = rect.top + (rect.bottom - rect.top) / 2;
  // An even height has no middle row, so the upper of the two is taken. In 0,0,16,20 the plain
  // arrow has its tip at 8,11 and its upper corners at 5,7 and 12,7.
  if ((rect.bottom - rect.top) % 2 == 0) y -= 1;
  y += state.themed ? 4 : 2;
  if (state.down) ++x, ++y;
  if (state.themed) {
    const TPoint chevron[] = {{x, y}, {x - 4, y - 5}, {x - 3, y - 7}, {x, y - 3}, {x + 3, y - 7}, {x + 5, y - 5}};
    canvas->Polygon(chevron);
  } else {
    const TPoint triangle[] = {{x, y}, {x - 3, y - 4}, {x + 4, y - 4}};
    canvas->Polygon(triangle);
  }
  canvas->Pen()->SetStyle(psSolid);
  // The brush colour is returned to the caller, but its style stays solid.
  brush->SetColor(savedBrush);
}

// --- fonts ----------------------------------------------------------------------------------------

HFONT CreateAngledFont(const TFont* font, int angle) {
  const TFontStyles style = font->Style();
  BYTE pitch = DEFAULT_PITCH;
  if (font->Pitch() == fpVariable) pitch = VARIABLE_PITCH;
  else if (font->Pitch() == fpFixed) pitch = FIXED_PITCH;
  // CreateFont takes tenths of a degree, so an angle of 90 is passed as 900. The caller owns the
  // returned handle and has to delete it.
  return CreateFont(font->Height(), 0, angle * 10, 0, style.Contains(fsBold) ? 700 : 400, style.Contains(fsItalic),
                    style.Contains(fsUnderline), style.Contains(fsStrikeOut), DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                    CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, pitch, font->Name().c_str());
}

// Selects the font into a screen device context and reads the pitch flags of its metrics. The
// answer is false when the context or the metrics cannot be obtained.
bool IsTrueTypeFont(const TFont* font) {
  HDC dc = GetDC(nullptr);
  if (!dc) return false;
  HGDIOBJ old = SelectObject(dc, font->Handle());
  TEXTMETRIC metrics{};
  const bool ok = GetTextMetrics(dc, &metrics);
  // The old font goes back in before the context is released, so that the font's handle is no
  // longer in use there.
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  return ok && (metrics.tmPitchAndFamily & TMPF_TRUETYPE) != 0;
}
