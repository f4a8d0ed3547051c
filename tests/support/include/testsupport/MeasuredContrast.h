// Legibility as measured on the finished frame: every run of text that the text calls put on a
// window, or that a skin's pictures bring painted in (followed through the copies that brought it
// there), read against the pixels around its glyphs; the edges of check and radio boxes, text fields, lists and drop-downs against their
// panel, and scroll thumbs against their groove; a focus mark against what it replaced; a light
// patch against its panel. WCAG 2's ratios: text needs 4.5:1, large or disabled text, control edges
// and focus marks 3:1. Shared by the program's check and the demos' (library measuredcontrast); the
// glyphs are there only while a TextTrace lives.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "testsupport/Contrast.h"

#include "win32/Surface.h"
#include "win32/Types.h"

class TControl;
class TWinControl;
class TspSkinData;

namespace measured {

using testsupport::Luminance;
inline double Ratio(std::uint32_t a, std::uint32_t b) { return testsupport::ContrastRatio(a, b); }

// The colour of middle luminance of `colours` (0 when empty): a stray pixel of a neighbour's edge
// moves it no more than a pixel of the face does.
std::uint32_t Middle(std::vector<std::uint32_t> colours);

struct Reading {
  std::string window, what;
  double ratio = 21, needed = 4.5;
  std::uint32_t ink = 0, back = 0;
  bool edge = false;
};

// A patch reads as its panel's luminance over its own (WCAG's ratio turned over: below 1 where the
// patch is lighter), and may be at most 1.5 times as light as the panel it stands on.
inline constexpr double kPatchNeeded = 1 / 1.5;

// "ratio:1 (needs n) #ink on #back window: what", the line every report and failure prints.
std::string Describe(const Reading& reading);
// Worst first: by how far each falls short of (or clears) what it needs.
void SortWorstFirst(std::vector<Reading>& readings);

// A captured screen, read by screen coordinates.
class Frame {
 public:
  explicit Frame(std::shared_ptr<platform::gdi::Surface> screen) : screen_(std::move(screen)) {}
  bool Inside(long x, long y) const {
    return screen_ && x >= 0 && y >= 0 && x < screen_->width() && y < screen_->height();
  }
  std::uint32_t At(long x, long y) const { return screen_->Pixel(int(x), int(y)) & 0xFFFFFF; }

 private:
  std::shared_ptr<platform::gdi::Surface> screen_;
};

// The control that shows the point (screen coordinates), windowless ones included.
TControl* ControlAt(POINT screen);

// Disabled up to its form, the form's own state left out (a modal dialog disables its owner).
bool DisabledBelowForm(TControl* control);

// Whether `text` is the caption of a disabled menu item of a shown form's menus.
bool DisabledMenuCaption(const std::string& text);

// Traces the text that skingen painted into the pictures of the skin it wrote as `iniName` (its
// list, PaintedTextLines) on `skin`'s pictures of the names it lists, so that ReadText reads it
// from the pixels wherever it shows. The number of texts traced; -1 when the list cannot be read.
// Needs a live TextTrace.
int TracePaintedText(const TspSkinData& skin, const std::string& iniName);

// Reads the text standing on `topLevel` as the frame shows it; `window` names it in the readings.
// Text under the rectangles of `inFront` (screen coordinates) is hidden and not read.
void ReadText(const std::string& window, HWND topLevel, const Frame& frame, const std::vector<RECT>& inFront,
              std::vector<Reading>& out);

// The edge of the box or ring at the left of a check or radio box against the panel round it: the
// box is what differs from the panel in the control's first square; along each of its rows and
// columns, from the outside in, the strongest of the first three pixels that differ is its edge
// there; the middle of those is the reading.
bool ReadBoxEdge(const Frame& frame, const RECT& control, std::uint32_t& edge, std::uint32_t& panel, double& ratio);

// The edges of every shown skinned check and radio box on `parent` and below it.
void ReadBoxes(const std::string& window, TWinControl& parent, const Frame& frame, std::vector<Reading>& out);

// What tells a framed control from the panel round it: the panel is the middle of the ring of
// pixels just outside `control`; from each side, away from the rounded corners, the strongest of
// the first three pixels inside that differ from it is the edge there; the middle of those is the
// reading. The frame's own colour where the control has one, else its face.
bool ReadFrameEdge(const Frame& frame, const RECT& control, std::uint32_t& edge, std::uint32_t& panel, double& ratio);

// The edges of every shown skinned text field, spin edit, memo, list box and drop-down on `parent`
// and below it, and the thumb of every shown skinned scroll bar against its groove.
void ReadEdges(const std::string& window, TWinControl& parent, const Frame& frame, std::vector<Reading>& out);

// A focus mark: the pixels of `area` (screen coordinates) that differ between `before` (the focus
// elsewhere) and `after`, each read against what it showed before. A dotted frame halfway round
// the control is a mark, so the reading is the change that a quarter of `perimeter` pixels reach
// or pass: a ring or dotted frame reads by itself whatever tint the face takes with it, while a
// caret alone, or dots the face hides, carries no mark. False when nothing changed.
bool ReadFocusMark(const Frame& before, const Frame& after, const RECT& area, long perimeter, Reading& reading);

// Light patches on `topLevel`: regions of one light grey or white (relative luminance 0.3 and up)
// of at least 24 pixels, not under text, not under `pictures` (screen coordinates: a video frame
// holds light blocks of its own), not in a picture control or a shape and not on the window's own
// face or its push buttons, where the skin paints its glyphs. Each reads against `panel`, the skin's.
void ReadPatches(const std::string& window, HWND topLevel, const Frame& frame, std::uint32_t panel,
                 const std::vector<RECT>& pictures, std::vector<Reading>& out);

}  // namespace measured
