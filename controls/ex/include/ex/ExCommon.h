// The Ex controls' shared drawing routines: colours on a 0..240 hue-saturation-luminance scale,
// one-pixel rings on chosen sides, the eleven frame styles, edges, the dotted focus rectangle,
// the control frame, the drop arrow, angled fonts and the TrueType test. A framing routine returns
// what is left inside it, so that nested frames are one call each, outermost first.
#pragma once

#include <cstdint>

#include "vcl/Colors.h"
#include "vcl/Forward.h"
#include "vcl/Set.h"
#include "vcl/Types.h"

enum TFrameStyle {
  fsNone, fsFlat, fsGroove, fsBump, fsLowered, fsButtonDown, fsRaised, fsButtonUp, fsStatus, fsPopup, fsFlatBold
};
// Stored as one byte: sdLeft 1, sdTop 2, sdRight 4, sdBottom 8.
enum TSide { sdLeft, sdTop, sdRight, sdBottom };
using TSides = TSet<TSide>;
inline constexpr TSides kAllSides{sdLeft, sdTop, sdRight, sdBottom};

// Private messages between the shared blink timer and the controls that blink.
inline constexpr UINT CM_BLINKQUERY = 46056;  // answer 1 to receive phases
inline constexpr UINT CM_BLINKPHASE = 46057;  // wParam: the new phase, 0 or 1

struct THsl240 {
  std::uint8_t hue = 0;
  std::uint8_t saturation = 0;
  std::uint8_t luminance = 0;
};

// Colours: system colour references are resolved to RGB before any arithmetic.
THsl240 ColorToHsl240(TColor color);
std::uint8_t HueOfColor(TColor color);
// The luminance may exceed 240 (up to 255): such values come out white.
TColor Hsl240ToColor(int hue, int saturation, int luminance);
TColor DarkenBy(TColor color, std::uint8_t amount);
TColor LightenBy(TColor color, std::uint8_t amount);
// Negative darkens, positive lightens, 0 returns `color` untouched (a system colour stays one).
TColor ShiftLuminance(TColor color, int amount);
// Hues closer than 20 and luminances closer than 60.
bool ColorsNearlyEqual(TColor a, TColor b);

// Rings. Lines in the left/top colour first, then the right/bottom colour over the corners.
TRect PaintSideLines(TCanvas* canvas, TRect rect, TColor leftTop, TColor rightBottom, TSides sides);
TRect PaintBevelRings(TCanvas* canvas, TRect rect, TColor leftTop, TColor rightBottom, int width, TSides sides);

enum class TEdgeKind { Raised, Lowered };
enum class TButtonState { Up, Down };
TRect PaintEdge3DSides(TCanvas* canvas, TRect rect, TEdgeKind kind, TSides sides);
TRect PaintButtonEdgeSides(TCanvas* canvas, TRect rect, TButtonState state, TSides sides);
TRect PaintButtonEdge(TCanvas* canvas, TRect rect, TButtonState state);
TRect PaintTintedButtonEdgeSides(TCanvas* canvas, TRect rect, TColor face, TSides sides, TButtonState state);
TRect PaintTintedButtonEdge(TCanvas* canvas, TRect rect, TColor face, TButtonState state);

// The frame styles in system colours, or in shades of a face colour.
TRect PaintFrameStyleSides(TCanvas* canvas, TRect rect, TFrameStyle style, TSides sides);
TRect PaintFrameStyle(TCanvas* canvas, TRect rect, TFrameStyle style);
TRect PaintTintedFrameStyleSides(TCanvas* canvas, TRect rect, TColor face, TSides sides, TFrameStyle style);
TRect PaintTintedFrameStyle(TCanvas* canvas, TRect rect, TColor face, TFrameStyle style);

// Every second pixel of the edge in black; returns the rectangle shrunk by 1.
TRect PaintDottedFocusRect(TCanvas* canvas, TRect rect);

enum class TBackground { Paint, Skip };
// The frame of an edit or memo over (0, 0, width, height).
void PaintControlFrame(TCanvas* canvas, int width, int height, TBackground background, TSides sides,
                       TColor frameColor, TColor faceColor, TFrameStyle style);

struct TDropArrowState {
  bool themed = false;
  bool enabled = true;
  bool down = false;
};
void PaintDropArrow(TCanvas* canvas, TRect rect, TDropArrowState state);

// A new font handle turned by `angle` degrees (the caller deletes it once no canvas uses it).
HFONT CreateAngledFont(const TFont* font, int angle);
// From the text metrics' TrueType bit: raster faces ("MS Sans Serif", "Fixedsys") are not.
bool IsTrueTypeFont(const TFont* font);

// The frames of a labelled or container control: an outer style, a band, an inner style, all on
// the same sides, with the colours of its one-colour styles.
struct TExFrames {
  TFrameStyle outer = fsNone;
  TFrameStyle inner = fsNone;
  TSides sides = kAllSides;
  int bevelWidth = 1;   // rings of fsStatus and fsPopup
  int borderWidth = 0;  // the band between outer and inner frame
  TColor flat = clBtnShadow;
  // fsFlatBold: two rings in `flat`, or (false) the system-colour style.
  bool flatBoldInFlatColor = false;
  TColor highlight = clBtnHighlight;
  TColor shadow = clBtnShadow;
  TColor band = clBtnFace;
};
enum class TBorderBand { Include, Exclude };
// Draws one of the frames (fsFlat and fsStatus/fsPopup in the given colours, the rest in system
// colours) and returns the rectangle inside it.
TRect PaintExFrame(TCanvas* canvas, TRect rect, TFrameStyle style, const TExFrames& frames);
// The outer frame, the band and the inner frame; returns the rectangle inside them.
TRect PaintExFrames(TCanvas* canvas, TRect rect, const TExFrames& frames);
// `rect` less the frames on their sides, and less the band on all four sides when included.
TRect InsetForExFrames(TRect rect, const TExFrames& frames, TBorderBand band);

// The border properties that the label and the panel publish alike: their values and defaults,
// read the same way by both; each class sets them its own way (a label repaints, a panel also
// moves its children).
class TExBorderSettings {
 public:
  TColor BorderColor() const { return borderColor_; }
  TFrameStyle BorderInner() const { return borderInner_; }
  TFrameStyle BorderOuter() const { return borderOuter_; }
  TSides BorderSides() const { return borderSides_; }
  TColor BorderHighlight() const { return borderHighlight_; }
  TColor BorderShadow() const { return borderShadow_; }
  TColor FlatColor() const { return flatColor_; }

 protected:
  explicit TExBorderSettings(TFrameStyle outer) : borderOuter_(outer) {}
  ~TExBorderSettings() = default;

  TFrameStyle borderInner_ = fsNone;
  TFrameStyle borderOuter_;
  TSides borderSides_ = kAllSides;
  TColor borderColor_ = clBtnFace;
  TColor borderHighlight_ = clBtnHighlight;
  TColor borderShadow_ = clBtnShadow;
  TColor flatColor_ = clBtnShadow;
};

// How many rings of `style` a frame takes on each framed side.
int FrameStyleWidth(TFrameStyle style, int bevelWidth);
// `rect` moved in by `amount` on each side in `sides`.
TRect InsetSides(TRect rect, int amount, TSides sides);
