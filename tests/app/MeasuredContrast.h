// Legibility as measured on the finished frame: every run of text that the text calls put on a
// window (followed through the copies that brought it there) read against the pixels around its
// glyphs, and the edges of check and radio boxes against their panel. WCAG 2's ratios.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "testsupport/Contrast.h"

#include "host/HeadlessHost.h"
#include "vcl/Controls.h"
#include "win32/Surface.h"
#include "win32/TextTrace.h"
#include "win32/Windows.h"

namespace measured {

using testsupport::Luminance;
inline double Ratio(std::uint32_t a, std::uint32_t b) { return testsupport::ContrastRatio(a, b); }

// The colour of middle luminance of `colours` (0 when empty): a stray pixel of a neighbour's edge
// moves it no more than a pixel of the face does.
inline std::uint32_t Middle(std::vector<std::uint32_t> colours) {
  if (colours.empty()) return 0;
  const auto middle = colours.begin() + std::ptrdiff_t(colours.size() / 2);
  std::nth_element(colours.begin(), middle, colours.end(),
                   [](std::uint32_t a, std::uint32_t b) { return Luminance(a) < Luminance(b); });
  return *middle;
}

struct Reading {
  std::string window, what;
  double ratio = 21, needed = 4.5;
  std::uint32_t ink = 0, back = 0;
  bool edge = false;
};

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
inline TControl* ControlAt(POINT screen) {
  HWND window = WindowFromPoint(screen);
  TControl* found = window ? FindControl(window) : nullptr;
  for (auto* parent = dynamic_cast<TWinControl*>(found); parent;) {
    const TPoint local = parent->ScreenToClient(TPoint{screen.x, screen.y});
    TControl* child = parent->ControlAtPos(local, true, true);
    if (!child) break;
    found = child;
    parent = dynamic_cast<TWinControl*>(child);
  }
  return found;
}

// Disabled up to its form, the form's own state left out (a modal dialog disables its owner).
inline bool DisabledBelowForm(TControl* control) {
  for (TControl* c = control; c && c->Parent(); c = c->Parent())
    if (!c->Enabled()) return true;
  return false;
}

// Reads the text standing on `topLevel` as the frame shows it; `window` names it in the readings.
inline void ReadText(const std::string& window, HWND topLevel, const Frame& frame,
                     const std::vector<RECT>& inFront, std::vector<Reading>& out) {
  using platform::gdi::TracedGlyph;
  RECT bounds;
  GetWindowRect(topLevel, &bounds);
  const std::vector<TracedGlyph> glyphs = platform::gdi::TextTrace::OnWindow(topLevel);
  const long width = bounds.right - bounds.left, height = bounds.bottom - bounds.top;
  if (width <= 0 || height <= 0) return;
  // Where any glyph puts ink: those pixels are no background of another.
  std::vector<std::uint8_t> inked(std::size_t(width * height), 0);
  for (const TracedGlyph& g : glyphs)
    for (long y = g.box.top; y < g.box.bottom; ++y)
      for (long x = g.box.left; x < g.box.right; ++x)
        if (x >= 0 && y >= 0 && x < width && y < height &&
            g.coverage[std::size_t((y - g.box.top) * (g.box.right - g.box.left) + (x - g.box.left))])
          inked[std::size_t(y * width + x)] = 1;

  // Glyphs of one run on one line, side by side, read together.
  struct Run {
    const TracedGlyph* first;
    RECT box;
    std::vector<std::uint32_t> ink, back;
    int glyphs = 0;
  };
  std::vector<Run> runs;
  for (const TracedGlyph& g : glyphs) {
    const int gw = g.box.right - g.box.left;
    // Full-coverage pixels are the text's own colour; a glyph too thin for any has its strongest.
    int strongest = 0;
    for (std::uint8_t c : g.coverage) strongest = std::max<int>(strongest, c);
    if (strongest < 160) continue;
    const int inkFloor = std::min(224, strongest - 16);
    std::vector<std::uint32_t> ink, back;
    bool hidden = false;
    for (long y = g.box.top - 2; y < g.box.bottom + 2 && !hidden; ++y)
      for (long x = g.box.left - 2; x < g.box.right + 2; ++x) {
        const long sx = bounds.left + x, sy = bounds.top + y;
        if (!frame.Inside(sx, sy) || x < 0 || y < 0 || x >= width || y >= height) continue;
        for (const RECT& r : inFront)
          if (sx >= r.left && sx < r.right && sy >= r.top && sy < r.bottom) hidden = true;
        if (hidden) break;
        const bool within = x >= g.box.left && x < g.box.right && y >= g.box.top && y < g.box.bottom;
        const int cover = within ? g.coverage[std::size_t((y - g.box.top) * gw + (x - g.box.left))] : 0;
        if (cover >= inkFloor) ink.push_back(frame.At(sx, sy));
        else if (!inked[std::size_t(y * width + x)]) back.push_back(frame.At(sx, sy));
      }
    if (hidden || ink.empty() || back.empty()) continue;
    const auto far = [](std::uint32_t a, std::uint32_t b) {
      for (int shift : {0, 8, 16})
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 40) return true;
      return false;
    };
    if (!g.blended) {
      // Ink that no longer shows the text's colour was painted over since (a control drawn above a
      // label, a list's last row under its frame): only what still shows is read.
      const std::size_t drawn = ink.size();
      std::erase_if(ink, [&](std::uint32_t c) { return far(c, g.color); });
      if (ink.size() * 4 < drawn) continue;
    } else if (Ratio(Middle(ink), Middle(back)) < 1.1) {
      continue;  // blended into what lies under it until nothing shows
    }
    Run* joined = nullptr;
    for (Run& r : runs) {
      if (r.first->run != g.run || r.first->color != g.color) continue;
      const long overlap = std::min(r.box.bottom, g.box.bottom) - std::max(r.box.top, g.box.top);
      const long gap = std::max(g.box.left - r.box.right, r.box.left - g.box.right);
      if (overlap * 2 >= std::min(r.box.bottom - r.box.top, g.box.bottom - g.box.top) && gap < 2 * g.emPixels + 4) {
        joined = &r;
        break;
      }
    }
    if (!joined) {
      runs.push_back(Run{&g, g.box, {}, {}});
      joined = &runs.back();
    }
    joined->box = RECT{std::min(joined->box.left, g.box.left), std::min(joined->box.top, g.box.top),
                       std::max(joined->box.right, g.box.right), std::max(joined->box.bottom, g.box.bottom)};
    joined->ink.insert(joined->ink.end(), ink.begin(), ink.end());
    joined->back.insert(joined->back.end(), back.begin(), back.end());
    ++joined->glyphs;
  }
  for (const Run& r : runs) {
    Reading reading;
    reading.window = window;
    // Text copied as it was drawn is read in the colour it was drawn in (a thin glyph's smoothed
    // pixels are not its colour); blended text as the frame shows it.
    reading.ink = r.first->blended ? Middle(r.ink) : r.first->color;
    reading.back = Middle(r.back);
    reading.ratio = Ratio(reading.ink, reading.back);
    const TracedGlyph& g = *r.first;
    const bool large = g.emPixels >= 24 || (g.bold && g.emPixels >= 19);
    TControl* control = ControlAt(POINT{bounds.left + (r.box.left + r.box.right) / 2,
                                        bounds.top + (r.box.top + r.box.bottom) / 2});
    const bool disabled = control && DisabledBelowForm(control);
    reading.needed = large || disabled ? 3.0 : 4.5;
    std::string name = control ? (control->Name().empty() ? control->ClassName() : control->Name()) : "?";
    reading.what = name + " \"" + g.run.substr(0, 40) + "\"" + (disabled ? " (disabled)" : "") +
                   (large ? " (large)" : "") + " at " +
                   std::to_string(r.box.left) + "," + std::to_string(r.box.top);
    out.push_back(reading);
  }
}

// The edge of the box or ring at the left of a check or radio box against the panel round it: the
// box is what differs from the panel in the control's first square; along each of its rows and
// columns, from the outside in, the strongest of the first three pixels that differ is its edge
// there; the middle of those is the reading.
inline bool ReadBoxEdge(const Frame& frame, const RECT& control, std::uint32_t& edge, std::uint32_t& panel,
                        double& ratio) {
  const long side = std::min<long>(control.bottom - control.top, 24);
  const RECT strip{control.left, control.top, LONG(control.left + side), control.bottom};
  std::vector<std::uint32_t> around;
  for (long y = strip.top; y < strip.bottom; ++y) {
    if (frame.Inside(strip.left, y)) around.push_back(frame.At(strip.left, y));
  }
  for (long x = strip.left; x < strip.right; ++x) {
    if (frame.Inside(x, strip.top)) around.push_back(frame.At(x, strip.top));
    if (frame.Inside(x, strip.bottom - 1)) around.push_back(frame.At(x, strip.bottom - 1));
  }
  if (around.empty()) return false;
  panel = Middle(around);
  std::vector<std::uint32_t> edges;
  const auto scan = [&](long x, long y, long dx, long dy, int steps) {
    for (int i = 0; i < steps; ++i, x += dx, y += dy) {
      if (!frame.Inside(x, y) || Ratio(frame.At(x, y), panel) < 1.05) continue;
      std::uint32_t strongest = frame.At(x, y);
      for (int k = 1; k < 3 && frame.Inside(x + k * dx, y + k * dy); ++k)
        if (Ratio(frame.At(x + k * dx, y + k * dy), panel) > Ratio(strongest, panel))
          strongest = frame.At(x + k * dx, y + k * dy);
      edges.push_back(strongest);
      return;
    }
  };
  for (long y = strip.top + 1; y < strip.bottom - 1; ++y) scan(strip.left, y, 1, 0, int(side) / 2);
  for (long x = strip.left + 1; x < strip.right - 1; ++x) {
    scan(x, strip.top, 0, 1, int(strip.bottom - strip.top) / 2);
    scan(x, strip.bottom - 1, 0, -1, int(strip.bottom - strip.top) / 2);
  }
  if (edges.size() < 6) return false;
  std::sort(edges.begin(), edges.end(),
            [&](std::uint32_t a, std::uint32_t b) { return Ratio(a, panel) < Ratio(b, panel); });
  edge = edges[edges.size() / 2];
  ratio = Ratio(edge, panel);
  return true;
}

}  // namespace measured
