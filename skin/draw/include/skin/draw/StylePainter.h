// StylePainter: the built-in look of every skinned control drawn without a skin record (button
// faces, frames, check marks, arrows, caption bars and caption buttons), painted from a state
// snapshot that the control's behaviour computed, so that the look lives in one place.
#pragma once

#include <functional>

#include "vcl/Canvas.h"
#include "vcl/Colors.h"
#include "win32/Types.h"

// The one-pixel frame of a panel's, label's or status panel's built-in look: bvFrame in the shadow
// colour all round, bvRaised light top-left and dark bottom-right, bvLowered the reverse.
enum class TspSkinBorderStyle { bvFrame, bvRaised, bvLowered, bvNone };

namespace StylePainter {

// Fill of a face under the pointer (and of a gauge's progress).
inline constexpr TColor kHotFill = TColor(RGB(182, 189, 210));
// Fill of a face held down.
inline constexpr TColor kPressedFill = TColor(RGB(133, 147, 181));
// Frame of a hot or pressed face.
inline constexpr TColor kLitFrame = clNavy;
// Text on a hot or pressed face, which is light whatever the system colours are.
inline constexpr TColor kLitInk = clBlack;
// Text and glyphs of a disabled control: the shadow grey in the classic colours, and a grey that
// still reads where the system colours are dark.
inline constexpr TColor kDisabledInk = clGrayText;

// What the control's behaviour decided; the painter only reads it.
struct TspStyleState {
  bool hot = false;       // under the pointer
  bool pressed = false;   // held down: the pressed look wins over every other
  bool disabled = false;  // glyphs and marks in kDisabledInk
  bool focused = false;   // has the focus: lit like hot
  bool checked = false;   // a check box's tick or a radio box's dot
  bool grayed = false;    // a check box in its third state: a grey tick
};

enum class TspFaceLook { Normal, Hot, Pressed };
// Pressed, else hot or focused, else normal.
TspFaceLook LookOf(const TspStyleState& state);

// What a face shows besides its fill.
enum class TspFaceFrame {
  Framed,      // a shadow frame at rest, a navy frame when lit (push buttons, arrows, sections)
  FlatAtRest,  // no frame at rest, a navy frame when lit (caption buttons, menu-bar items)
  None,        // never a frame, only the fill of the look (tabs of the MDI bar, unselected tabs)
};

// A face filling `r`: the fill of its look with the frame that `frame` gives, one pixel wide.
void DrawButtonFace(TCanvas* canvas, const TRect& r, const TspStyleState& state,
                    TspFaceFrame frame = TspFaceFrame::Framed);

// The one-pixel frame of `style` around `r`; answers the rectangle inside it (`r` for bvNone).
TRect DrawFrame(TCanvas* canvas, const TRect& r, TspSkinBorderStyle style);

// An edit field filling `r`: `fill` inside a shadow frame and a face-coloured line within it;
// answers the rectangle inside both.
TRect DrawField(TCanvas* canvas, const TRect& r, TColor fill);

enum class TspCheckKind { Check, Radio };
// A 14 x 14 box at `box`'s top-left, its outline navy when hot, else shadow, the inside left as it
// is; checked: a tick, or a 6 x 6 dot for a radio box, black or kDisabledInk; grayed (check boxes
// only): a tick in the grey-text colour.
void DrawCheck(TCanvas* canvas, const TRect& box, TspCheckKind kind, const TspStyleState& state);

enum class TspArrowDirection { Left = 1, Right = 2, Up = 3, Down = 4 };
// An arrow glyph centred in `r`, black, or kDisabledInk when disabled.
void DrawArrow(TCanvas* canvas, const TRect& r, TspArrowDirection direction, const TspStyleState& state);

// The caption bar of a panel's built-in look in `bar`: two nested one-pixel frames matching the
// panel's border (for bvFrame shadow all round, then light top-left); answers the rectangle inside.
TRect DrawCaptionBar(TCanvas* canvas, const TRect& bar, TspSkinBorderStyle border);

// A caption button at `r`: a face that is flat at rest, and the glyph that `glyph` draws at
// (width div 2 - 5, height div 2 - 4) of the button, a pixel lower and righter while pressed, in the
// button-text colour or kDisabledInk.
using TspCaptionGlyph = std::function<void(TCanvas* canvas, int x, int y, TColor ink)>;
void DrawCaptionButton(TCanvas* canvas, const TRect& r, const TspStyleState& state, const TspCaptionGlyph& glyph);

}  // namespace StylePainter
