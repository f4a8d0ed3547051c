// The measured reading: glyphs from the text trace against the finished frame.
#include "testsupport/MeasuredContrast.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <unordered_map>
#include <string_view>
#include <tuple>

#include "bitmap32/Image.h"
#include "skin/boxctrls/CheckComboBox.h"
#include "skin/boxctrls/ComboBox.h"
#include "skin/boxctrls/ListBox.h"
#include "skin/boxctrls/SkinEdit.h"
#include "skin/boxctrls/SkinMemo.h"
#include "skin/boxctrls/SpinEdit.h"
#include "skin/controls/Button.h"
#include "skin/controls/CheckRadioBox.h"
#include "skin/controls/ScrollBar.h"
#include "skin/controls/SpeedButton.h"
#include "skin/data/SkinData.h"
#include "vcl/Bitmap.h"
#include "vcl/Canvas.h"
#include "vcl/Controls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/Menus.h"
#include "win32/TextTrace.h"
#include "win32/Windows.h"

namespace measured {

// The colour of middle luminance, always one that is really on the screen and never a mix of two.
// An even count takes the upper middle: of four colours, index 2, the third darkest. The vector
// comes by value because nth_element reorders it. An empty one gives 0, which reads as black, so
// callers check for pixels first.
std::uint32_t Middle(std::vector<std::uint32_t> colours) {
  if (colours.empty()) return 0;
  const auto middle = colours.begin() + std::ptrdiff_t(colours.size() / 2);
  std::nth_element(colours.begin(), middle, colours.end(),
                   [](std::uint32_t a, std::uint32_t b) { return Luminance(a) < Luminance(b); });
  return *middle;
}

// The window under the point leads to its control, and from there the search goes down through
// child controls, so a control without a window of its own is found too. It ends at a control with
// no child at the point or one that cannot hold children. Null when no window lies there or the
// window belongs to no control.
TControl* ControlAt(POINT screen) {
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

// The loop ends at the control that has no parent, so that one's own Enabled is not asked: a form
// that is disabled as a whole does not make its controls count as disabled. A null control gives
// false.
bool DisabledBelowForm(TControl* control) {
  for (TControl* c = control; c && c->Parent(); c = c->Parent())
    if (!c->Enabled()) return true;
  return false;
}

namespace {

// Searches the items depth first. Only the item that bears the text is asked whether it is
// enabled; a disabled item does not pass that on to the items of its submenu.
bool DisabledIn(const TMenuItem& item, const std::string& text) {
  for (int i = 0; i < item.Count(); ++i) {
    const TMenuItem& child = *item.Items(i);
    if ((!child.Enabled() && child.Caption() == text) || DisabledIn(child, text)) return true;
  }
  return false;
}

// Follows ownership, not parentage, since a menu is no control and has no place among a form's
// child controls. Components owned by other components are searched as well.
bool DisabledIn(const TComponent& owner, const std::string& text) {
  for (int i = 0; i < owner.ComponentCount(); ++i) {
    const TComponent* c = owner.Components(i);
    if (const auto* menu = dynamic_cast<const TMenu*>(c); menu && menu->Items() && DisabledIn(*menu->Items(), text))
      return true;
    if (DisabledIn(*c, text)) return true;
  }
  return false;
}

// Where any glyph traced on `topLevel` puts ink, by window coordinates: those pixels are no
// background of another glyph, and no patch.
std::vector<std::uint8_t> Inked(const std::vector<platform::gdi::TracedGlyph>& glyphs, long width, long height) {
  // One byte a pixel, row by row, at y * width + x. Any coverage above zero marks the pixel, so
  // the faint smoothed rim of a glyph counts as ink too. Parts of a glyph beyond the window are
  // left out, and both sizes must be positive.
  std::vector<std::uint8_t> inked(std::size_t(width * height), 0);
  for (const platform::gdi::TracedGlyph& g : glyphs)
    for (long y = g.box.top; y < g.box.bottom; ++y)
      for (long x = g.box.left; x < g.box.right; ++x)
        if (x >= 0 && y >= 0 && x < width && y < height &&
            g.coverage[std::size_t((y - g.box.top) * (g.box.right - g.box.left) + (x - g.box.left))])
          inked[std::size_t(y * width + x)] = 1;
  return inked;
}

// The control's whole rectangle on the screen, its frame included where the window draws one
// round its client area.
RECT ScreenRect(TControl& control) {
  if (auto* window = dynamic_cast<TWinControl*>(&control); window && window->HandleAllocated()) {
    RECT r;
    GetWindowRect(window->Handle(), &r);
    return r;
  }
  // A control without a window, or whose handle is not made yet, is placed by its client origin
  // and its own size.
  const TPoint at = control.ClientToScreen(TPoint{0, 0});
  return RECT{at.x, at.y, at.x + control.Width(), at.y + control.Height()};
}

// Whether `control` and its parents up to the form show.
bool Shows(TControl* control) {
  // Both tests are needed: a control's Visible can be true while its window is hidden. The handle
  // is tested first so that asking does not create a window.
  for (TControl* c = control; c; c = c->Parent()) {
    if (!c->Visible()) return false;
    if (auto* w = dynamic_cast<TWinControl*>(c); w && w->HandleAllocated() && !IsWindowVisible(w->Handle()))
      return false;
  }
  return true;
}

}  // namespace

// A menu's items are no controls: a run that is the caption of a disabled item of a form's menus
// (ampersand and all) is that item, dimmed, wherever a bar or pop-up draws it.
bool DisabledMenuCaption(const std::string& text) {
  // Without a Screen there are no forms to search.
  if (!Screen) return false;
  for (int i = 0; i < Screen->FormCount(); ++i)
    if (DisabledIn(*Screen->Forms(i), text)) return true;
  return false;
}

// Tells the text trace of words that are part of a skin's pictures, from a list with one glyph a
// row. Returns how many glyphs were handed over for this skin, or -1 when the list cannot be
// opened or a row is malformed. Rows of other skins are checked as well before they are passed
// over, and glyphs handed over before a bad row stay in the trace.
int TracePaintedText(const TspSkinData& skin, const std::string& iniName) {
  std::ifstream list(TARNWICK_PAINTED_TEXT);
  if (!list) return -1;
  // Picture name to bitmap. The bitmaps stay the skin's own; the map only points at them for the
  // length of this call.
  std::map<std::string, TBitmap*> pictures;
  pictures[skin.picture] = skin.PictureBitmap.get();
  // Names and pictures are two lists, so the index is held within both.
  for (int i = 0; i < skin.ActivePictureNames->Count() && std::size_t(i) < skin.ActivePictures.size(); ++i)
    pictures[skin.ActivePictureNames->Strings(i)] = skin.ActivePictures[std::size_t(i)].get();
  int traced = 0;
  std::string line;
  while (std::getline(list, line)) {
    std::istringstream fields(line);
    std::string skinFile, name, coverage;
    LONG left = 0, top = 0, width = 0, height = 0;
    int bold = 0, disabled = 0;
    platform::gdi::TracedGlyph glyph;
    // The colour is the one hexadecimal field; the stream goes back to decimal right after it, or
    // the em size and the flags would be read wrongly.
    fields >> skinFile >> name >> left >> top >> width >> height >> std::hex >> glyph.color >> std::dec >> glyph.emPixels >> bold >>
        disabled >> coverage;
    // Coverage is two hex digits a pixel: a glyph of 3 by 2 pixels needs 12 digits. A blank line
    // fails here too, as its fields cannot be read.
    if (!fields || coverage.size() != std::size_t(width * height * 2)) return -1;
    // Takes the one separator after the coverage, so that the rest of the line, spaces included,
    // is the run exactly as listed.
    fields.get();
    std::getline(fields, glyph.run);
    if (skinFile != iniName) continue;
    const auto found = pictures.find(name);
    // A picture the skin does not have, or has empty, is passed over and not counted; it is no
    // error.
    if (name.empty() || found == pictures.end() || !found->second || found->second->Empty()) continue;
    glyph.box = RECT{left, top, left + width, top + height};
    glyph.bold = bold != 0;
    glyph.disabled = disabled != 0;
    for (std::size_t i = 0; i < coverage.size(); i += 2)
      glyph.coverage.push_back(std::uint8_t(std::stoi(coverage.substr(i, 2), nullptr, 16)));
    // The glyph is moved away, which is fine because each row makes a new one with empty coverage.
    platform::gdi::TextTrace::Painted(found->second->Canvas()->Handle(), std::move(glyph));
    ++traced;
  }
  return traced;
}

// Glyph boxes are in window coordinates, while the frame and the rectangles in front are in screen
// coordinates; bounds.left and bounds.top lead from one to the other. Glyphs pass through three
// stages: shadow copies are dropped, each remaining glyph gathers its ink and background pixels,
// and glyphs of one run are joined so that one reading is added for each joined run.
void ReadText(const std::string& window, HWND topLevel, const Frame& frame,
                     const std::vector<RECT>& inFront, std::vector<Reading>& out) {
  using platform::gdi::TracedGlyph;
  RECT bounds;
  GetWindowRect(topLevel, &bounds);
  const std::vector<TracedGlyph> glyphs = platform::gdi::TextTrace::OnWindow(topLevel);
  const long width = bounds.right - bounds.left, height = bounds.bottom - bounds.top;
  if (width <= 0 || height <= 0) return;
  const std::vector<std::uint8_t> inked = Inked(glyphs, width, height);

  // Glyphs of one run on one line, side by side, read together.
  struct Run {
    const TracedGlyph* first;
    RECT box;
    std::vector<std::uint32_t> ink, back;
    int glyphs = 0;
  };
  // A copy of a glyph that the same text drawn later covers within two pixels is its shadow or
  // emboss: the text reads by the copy on top, which is read in its place.
  std::vector<bool> underCopy(glyphs.size(), false);
  {
    // Only glyphs of the same run and size can be copies, so grouping them first spares comparing
    // each pair in the window. The keys point into the glyphs' own strings, which hold still
    // because the vector is const.
    std::map<std::tuple<std::string_view, long, long>, std::vector<std::size_t>> alike;
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
      const RECT& b = glyphs[i].box;
      alike[{glyphs[i].run, b.right - b.left, b.bottom - b.top}].push_back(i);
    }
    for (const auto& [key, indices] : alike)
      for (std::size_t a = 0; a < indices.size(); ++a)
        for (std::size_t b = a + 1; b < indices.size() && !underCopy[indices[a]]; ++b) {
          // A copy at 10,10 under the same shape at 11,11 is dropped; with the upper one at 13,10
          // the distance is 3 and both are read. In a chain of copies the last one drawn remains.
          const TracedGlyph &under = glyphs[indices[a]], &over = glyphs[indices[b]];
          if (std::abs(under.box.left - over.box.left) <= 2 && std::abs(under.box.top - over.box.top) <= 2 &&
              under.coverage == over.coverage)
            underCopy[indices[a]] = true;
        }
  }
  std::vector<Run> runs;
  for (std::size_t index = 0; index < glyphs.size(); ++index) {
    if (underCopy[index]) continue;
    const TracedGlyph& g = glyphs[index];
    const int gw = g.box.right - g.box.left;
    // Full-coverage pixels are the text's own colour; a glyph too thin for any has its strongest.
    int strongest = 0;
    for (std::uint8_t c : g.coverage) strongest = std::max<int>(strongest, c);
    // A glyph whose strongest pixel stays below 160 of 255 has no pixel near enough to its own
    // colour to be measured.
    if (strongest < 160) continue;
    // The floor follows the glyph: with a strongest pixel of 255 it is 224, with 200 it is 184,
    // and at the least allowed, 160, it is 144.
    const int inkFloor = std::min(224, strongest - 16);
    std::vector<std::uint32_t> ink, back;
    bool hidden = false;
    // The box is widened by two pixels on each side so that a glyph filling its box still finds
    // background beside it. Those outer pixels have no coverage entry and count as 0.
    for (long y = g.box.top - 2; y < g.box.bottom + 2 && !hidden; ++y)
      for (long x = g.box.left - 2; x < g.box.right + 2; ++x) {
        const long sx = bounds.left + x, sy = bounds.top + y;
        if (!frame.Inside(sx, sy) || x < 0 || y < 0 || x >= width || y >= height) continue;
        // One pixel under a window in front drops the whole glyph, since the frame shows the other
        // window's colours there. The break leaves only the inner loop; the outer loop ends by its
        // own test of hidden.
        for (const RECT& r : inFront)
          if (sx >= r.left && sx < r.right && sy >= r.top && sy < r.bottom) hidden = true;
        if (hidden) break;
        const bool within = x >= g.box.left && x < g.box.right && y >= g.box.top && y < g.box.bottom;
        const int cover = within ? g.coverage[std::size_t((y - g.box.top) * gw + (x - g.box.left))] : 0;
        // Pixels between the two cases, inked but below the floor, are mixtures of text and
        // background and go to neither side.
        if (cover >= inkFloor) ink.push_back(frame.At(sx, sy));
        else if (!inked[std::size_t(y * width + x)]) back.push_back(frame.At(sx, sy));
      }
    if (hidden || ink.empty() || back.empty()) continue;
    // Compares channel by channel: 0x8A against 0xB2 differs by 40 and still counts as the same
    // colour, against 0xB3 it does not.
    const auto far = [](std::uint32_t a, std::uint32_t b) {
      for (int shift : {0, 8, 16})
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 40) return true;
      return false;
    };
    if (!g.blended && !g.painted) {
      // Ink that no longer shows the text's colour was painted over since (a control drawn above a
      // label, a list's last row under its frame): only what still shows is read.
      const std::size_t drawn = ink.size();
      std::erase_if(ink, [&](std::uint32_t c) { return far(c, g.color); });
      // At least a quarter of the ink must still show: of 20 pixels, 5 left are enough and 4 are
      // not.
      if (ink.size() * 4 < drawn) continue;
    } else if (Ratio(Middle(ink), Middle(back)) < 1.1) {
      continue;  // blended into what lies under it until nothing shows
    }
    Run* joined = nullptr;
    for (Run& r : runs) {
      if (r.first->run != g.run || r.first->color != g.color) continue;
      // Negative when the two lie on different lines, which keeps the same words on the next line
      // a run of their own. Otherwise the shared height must be at least half of the lower box.
      const long overlap = std::min(r.box.bottom, g.box.bottom) - std::max(r.box.top, g.box.top);
      // Negative when the boxes overlap sideways. With an em of 12 pixels, a gap of up to 27 still
      // joins.
      const long gap = std::max(g.box.left - r.box.right, r.box.left - g.box.right);
      if (overlap * 2 >= std::min(r.box.bottom - r.box.top, g.box.bottom - g.box.top) && gap < 2 * g.emPixels + 4) {
        joined = &r;
        break;
      }
    }
    if (!joined) {
      runs.push_back(Run{&g, g.box, {}, {}});
      // Taken anew after push_back, which may move the runs. The pointer is used only within this
      // round of the loop, before another run can be added.
      joined = &runs.back();
    }
    joined->box = RECT{std::min(joined->box.left, g.box.left), std::min(joined->box.top, g.box.top),
                       std::max(joined->box.right, g.box.right), std::max(joined->box.bottom, g.box.bottom)};
    // The pixels are pooled, so the middle colour is that of the whole run and one odd glyph does
    // not decide it.
    joined->ink.insert(joined->ink.end(), ink.begin(), ink.end());
    joined->back.insert(joined->back.end(), back.begin(), back.end());
    ++joined->glyphs;
  }
  for (const Run& r : runs) {
    Reading reading;
    reading.window = window;
    // Text copied as it was drawn is read in the colour it was drawn in (a thin glyph's smoothed
    // pixels are not its colour); blended text, and text painted into a picture, whose pixels are
    // all there is of it, as the frame shows it.
    reading.ink = r.first->blended || r.first->painted ? Middle(r.ink) : r.first->color;
    reading.back = Middle(r.back);
    reading.ratio = Ratio(reading.ink, reading.back);
    const TracedGlyph& g = *r.first;
    // At 20 pixels bold text counts as large and needs 3.0, while plain text of that size needs
    // 4.5.
    const bool large = g.emPixels >= 24 || (g.bold && g.emPixels >= 19);
    // The run is credited to the control at the middle of its joined box. The point is in screen
    // coordinates, as ControlAt expects.
    TControl* control = ControlAt(POINT{bounds.left + (r.box.left + r.box.right) / 2,
                                        bounds.top + (r.box.top + r.box.bottom) / 2});
    // Three sources, because none covers the others: the control and its parents, the menu items
    // that are no controls, and the glyph's own mark.
    const bool disabled = (control && DisabledBelowForm(control)) || DisabledMenuCaption(g.run) || g.disabled;
    reading.needed = large || disabled ? 3.0 : 4.5;
    std::string name = control ? (control->Name().empty() ? control->ClassName() : control->Name()) : "?";
    reading.what = name + " \"" + g.run.substr(0, 40) + "\"" + (g.painted ? " (painted)" : "") + (disabled ? " (disabled)" : "") +
                   (large ? " (large)" : "") + " at " +
                   std::to_string(r.box.left) + "," + std::to_string(r.box.top);
    out.push_back(reading);
  }
}

namespace {

// Along a line from x, y by dx, dy, at most `steps` pixels: the first pixel that differs from
// `panel`, or the strongest of it and the two after it. False when none differs.
bool EdgeAlong(const Frame& frame, long x, long y, long dx, long dy, int steps, std::uint32_t panel,
               std::uint32_t& edge) {
  // Pixels outside the frame are stepped over. A ratio below 1.05 to the panel counts as no
  // difference. The two pixels looked at afterwards let a smoothed edge be read by its line and
  // not by its faint first pixel; they may lie beyond `steps`.
  for (int i = 0; i < steps; ++i, x += dx, y += dy) {
    if (!frame.Inside(x, y) || Ratio(frame.At(x, y), panel) < 1.05) continue;
    edge = frame.At(x, y);
    for (int k = 1; k < 3 && frame.Inside(x + k * dx, y + k * dy); ++k)
      if (Ratio(frame.At(x + k * dx, y + k * dy), panel) > Ratio(edge, panel)) edge = frame.At(x + k * dx, y + k * dy);
    return true;
  }
  return false;
}

// The edge of middle ratio to `panel` among `edges`, and that ratio.
void MiddleEdge(std::vector<std::uint32_t>& edges, std::uint32_t panel, std::uint32_t& edge, double& ratio) {
  // Sorts the caller's vector in place and needs at least one entry. Of eight edges it takes index
  // 4, the fifth weakest, so a few bright corners or gaps do not decide the reading.
  std::sort(edges.begin(), edges.end(),
            [&](std::uint32_t a, std::uint32_t b) { return Ratio(a, panel) < Ratio(b, panel); });
  edge = edges[edges.size() / 2];
  ratio = Ratio(edge, panel);
}

}  // namespace

// Looks for the mark in the left end of the control, in a strip as wide as the control is high but
// at most 24 pixels. The strip's rim gives the panel, and lines run inward from it find the edge.
// A control 20 high is scanned 10 pixels deep from the left, the top and the bottom. False when
// there is too little to read, and then `ratio` is not set.
bool ReadBoxEdge(const Frame& frame, const RECT& control, std::uint32_t& edge, std::uint32_t& panel,
                        double& ratio) {
  const long side = std::min<long>(control.bottom - control.top, 24);
  const RECT strip{control.left, control.top, LONG(control.left + side), control.bottom};
  std::vector<std::uint32_t> around;
  // The strip's right side is left out here and in the scans below, as the control may go on there
  // with its caption.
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
    std::uint32_t found;
    if (EdgeAlong(frame, x, y, dx, dy, steps, panel, found)) edges.push_back(found);
  };
  // Lines that meet no edge add nothing, unlike in ReadFrameEdge: a round mark is missed by the
  // lines near the strip's corners.
  for (long y = strip.top + 1; y < strip.bottom - 1; ++y) scan(strip.left, y, 1, 0, int(side) / 2);
  for (long x = strip.left + 1; x < strip.right - 1; ++x) {
    scan(x, strip.top, 0, 1, int(strip.bottom - strip.top) / 2);
    scan(x, strip.bottom - 1, 0, -1, int(strip.bottom - strip.top) / 2);
  }
  // Fewer than six hits are too few to be taken for a box.
  if (edges.size() < 6) return false;
  MiddleEdge(edges, panel, edge, ratio);
  return true;
}

// The ratio is padded to five characters so that values below 10 line up with those above. Only
// the numbers go through the fixed buffer; the window and the description are joined as strings
// and may be of any length.
std::string Describe(const Reading& r) {
  char numbers[80];
  std::snprintf(numbers, sizeof numbers, "%5.2f:1 (needs %.1f)  #%06X on #%06X  ", r.ratio, r.needed, unsigned(r.ink),
                unsigned(r.back));
  return numbers + r.window + ": " + r.what;
}

// Ordered by the share of what is needed, not by the bare ratio: 4.0 of 4.5 (0.89) comes before
// 2.9 of 3.0 (0.97). Equal shares keep the order in which they were read, and `needed` must not be
// zero.
void SortWorstFirst(std::vector<Reading>& readings) {
  std::stable_sort(readings.begin(), readings.end(),
                   [](const Reading& a, const Reading& b) { return a.ratio / a.needed < b.ratio / b.needed; });
}

// Goes down through the visible controls and adds a reading for each check box or radio button
// whose edge can be found. A hidden control is left out together with what it holds. Whether
// `parent` itself shows is for the caller to know.
void ReadBoxes(const std::string& window, TWinControl& parent, const Frame& frame, std::vector<Reading>& out) {
  for (int i = 0; i < parent.ControlCount(); ++i) {
    TControl* control = parent.Controls(i);
    if (!control->Visible()) continue;
    if (auto* inner = dynamic_cast<TWinControl*>(control)) {
      if (inner->HandleAllocated() && !IsWindowVisible(inner->Handle())) continue;
      ReadBoxes(window, *inner, frame, out);
    }
    auto* box = dynamic_cast<TspSkinCheckRadioBox*>(control);
    if (!box) continue;
    const TPoint at = box->ClientToScreen(TPoint{0, 0});
    Reading reading;
    if (!ReadBoxEdge(frame, RECT{at.x, at.y, at.x + box->Width(), at.y + box->Height()}, reading.ink, reading.back,
                     reading.ratio))
      continue;
    reading.window = window;
    reading.what = box->Name() + (box->Radio() ? " ring" : " box") + (box->Checked() ? " (checked)" : "") +
                   (DisabledBelowForm(box) ? " (disabled)" : "");
    // The same figure whether enabled or not; the disabled state appears only in the description.
    reading.needed = 3.0;
    reading.edge = true;
    out.push_back(reading);
  }
}

// Reads the frame round a whole control. The panel is taken from the pixels just outside its four
// sides, because the control may fill its rectangle up to the rim. The edge is sought within four
// pixels inward.
bool ReadFrameEdge(const Frame& frame, const RECT& control, std::uint32_t& edge, std::uint32_t& panel,
                   double& ratio) {
  const long width = control.right - control.left, height = control.bottom - control.top;
  // Rounded corners are neither frame nor panel.
  constexpr long kCorner = 6;
  // Keeps the stretches between the corners from being empty across the width. A control 8 to 12
  // pixels high has no such stretch on its left and right sides and is read by its top and bottom
  // alone.
  if (width < 2 * kCorner + 4 || height < 8) return false;
  std::vector<std::uint32_t> around;
  const auto outside = [&](long x, long y) {
    if (frame.Inside(x, y)) around.push_back(frame.At(x, y));
  };
  for (long x = control.left + kCorner; x < control.right - kCorner; ++x) outside(x, control.top - 1), outside(x, control.bottom);
  for (long y = control.top + kCorner; y < control.bottom - kCorner; ++y) outside(control.left - 1, y), outside(control.right, y);
  // Too little panel is on the screen round the control to judge by.
  if (around.size() < 8) return false;
  panel = Middle(around);
  std::vector<std::uint32_t> edges;
  const auto scan = [&](long x, long y, long dx, long dy) {
    // Blank places therefore weigh in the middle: if 30 of 40 scans find nothing, the middle one
    // is the panel and the ratio is 1.
    std::uint32_t found;
    // Where nothing tells the control from its panel, the panel itself is the reading there.
    edges.push_back(EdgeAlong(frame, x, y, dx, dy, 4, panel, found) ? found : panel);
  };
  // Every second pixel is enough for a middle value: a control 100 wide gives 44 places and 88
  // scans from top and bottom.
  for (long x = control.left + kCorner; x < control.right - kCorner; x += 2) {
    scan(x, control.top, 0, 1);
    scan(x, control.bottom - 1, 0, -1);
  }
  for (long y = control.top + kCorner; y < control.bottom - kCorner; y += 2) {
    scan(control.left, y, 1, 0);
    scan(control.right - 1, y, -1, 0);
  }
  if (edges.size() < 8) return false;
  MiddleEdge(edges, panel, edge, ratio);
  return true;
}

namespace {

// The thumb against its groove: the middle of the thumb's inner half along the bar's centre line
// against the middle of the rest of the track there.
bool ReadThumb(const Frame& frame, TspSkinScrollBar& bar, Reading& reading) {
  // Both rectangles are in the bar's own coordinates; `origin` takes them to the screen. Only ink,
  // back and ratio are filled in, and the caller sets the rest.
  const TRect thumb = bar.PartRect(TspSkinScrollBar::kThumb), track = bar.TrackRect();
  const bool vertical = bar.Kind() == sbVertical;
  const long length = vertical ? thumb.bottom - thumb.top : thumb.right - thumb.left;
  if (length < 4 || thumb.right <= thumb.left || thumb.bottom <= thumb.top) return false;
  const TPoint origin = bar.ClientToScreen(TPoint{0, 0});
  std::vector<std::uint32_t> face, groove;
  const long across = vertical ? (thumb.left + thumb.right) / 2 : (thumb.top + thumb.bottom) / 2;
  const long from = vertical ? track.top : track.left, to = vertical ? track.bottom : track.right;
  const long start = vertical ? thumb.top : thumb.left, end = vertical ? thumb.bottom : thumb.right;
  for (long along = from; along < to; ++along) {
    const long x = origin.x + (vertical ? across : along), y = origin.y + (vertical ? along : across);
    if (!frame.Inside(x, y)) continue;
    // For a thumb from 100 to 140 the face is 110 to 129 and the groove is what lies before 99 or
    // after 140. The thumb's rims and the seam at each end belong to neither.
    if (along >= start + length / 4 && along < end - length / 4) face.push_back(frame.At(x, y));
    else if (along < start - 1 || along > end) groove.push_back(frame.At(x, y));
  }
  // A thumb that fills nearly the whole track leaves no groove to compare with, so the bar gets no
  // reading.
  if (face.empty() || groove.size() < 4) return false;
  reading.ink = Middle(face);
  reading.back = Middle(groove);
  reading.ratio = Ratio(reading.ink, reading.back);
  return true;
}

// The kinds of control whose outer frame is read; classes derived from them count as well.
bool FramedField(TControl* control) {
  return dynamic_cast<TspSkinCustomEdit*>(control) || dynamic_cast<TspSkinMemoBase*>(control) ||
         dynamic_cast<TspSkinSpinEdit*>(control) || dynamic_cast<TspSkinCustomComboBox*>(control) ||
         dynamic_cast<TspSkinCustomCheckComboBox*>(control) || dynamic_cast<TspSkinCustomListBox*>(control);
}

}  // namespace

// Adds readings for scroll bar thumbs and field frames below `parent`, going down through its
// child controls. Controls that do not show are passed over with their children.
void ReadEdges(const std::string& window, TWinControl& parent, const Frame& frame, std::vector<Reading>& out) {
  for (int i = 0; i < parent.ControlCount(); ++i) {
    TControl* control = parent.Controls(i);
    if (!Shows(control)) continue;
    Reading reading;
    reading.window = window;
    reading.needed = 3.0;
    reading.edge = true;
    const std::string name = control->Name().empty() ? control->ClassName() : control->Name();
    const std::string state = DisabledBelowForm(control) ? " (disabled)" : "";
    if (auto* bar = dynamic_cast<TspSkinScrollBar*>(control)) {
      // A disabled bar gets no reading. Either way the walk does not go into the bar's own
      // children.
      if (bar->Enabled() && ReadThumb(frame, *bar, reading)) {
        reading.what = name + " thumb";
        out.push_back(reading);
      }
      continue;
    }
    if (FramedField(control)) {
      if (ReadFrameEdge(frame, ScreenRect(*control), reading.ink, reading.back, reading.ratio)) {
        reading.what = name + " frame" + state;
        out.push_back(reading);
      }
    }
    // Reached for framed fields too, so that controls inside them, such as a scroll bar in a list,
    // are read as well.
    if (auto* inner = dynamic_cast<TWinControl*>(control)) ReadEdges(window, *inner, frame, out);
  }
}

// Compares the same screen area before and after a control takes the focus. The changed pixels are
// ranked by how strongly they changed, and the one read is deep enough in the ranking that a
// quarter of the perimeter changed at least as much. False when no pixel changed, with `reading`
// left as it was.
bool ReadFocusMark(const Frame& before, const Frame& after, const RECT& area, long perimeter, Reading& reading) {
  struct Change {
    double ratio;
    std::uint32_t was, is;
  };
  std::vector<Change> changes;
  for (long y = area.top; y < area.bottom; ++y)
    for (long x = area.left; x < area.right; ++x) {
      if (!before.Inside(x, y) || !after.Inside(x, y)) continue;
      const std::uint32_t was = before.At(x, y), is = after.At(x, y);
      if (was != is) changes.push_back(Change{Ratio(was, is), was, is});
    }
  if (changes.empty()) return false;
  std::sort(changes.begin(), changes.end(), [](const Change& a, const Change& b) { return a.ratio > b.ratio; });
  const std::size_t enough = std::size_t(std::max(4L, perimeter / 4));
  // With a perimeter of 200, `enough` is 50: of 60 changes the 50th strongest is read. Of only 30
  // the weakest is taken, for its colours alone. The min keeps the index inside the list.
  const Change& read = changes[std::min(enough, changes.size()) - 1];
  reading.ink = read.is;
  reading.back = read.was;
  // Too few pixels changed to carry a mark at all: nothing reads.
  reading.ratio = changes.size() < enough ? 1.0 : read.ratio;
  reading.needed = 3.0;
  reading.edge = true;
  return true;
}

// Finds light, nearly grey areas of one colour and reports each as a patch against `panel`.
// `pictures` are rectangles in screen coordinates whose pixels are left out, as are pixels under
// traced text.
void ReadPatches(const std::string& window, HWND topLevel, const Frame& frame, std::uint32_t panel,
                 const std::vector<RECT>& pictures, std::vector<Reading>& out) {
  RECT bounds;
  GetWindowRect(topLevel, &bounds);
  const long width = bounds.right - bounds.left, height = bounds.bottom - bounds.top;
  if (width <= 0 || height <= 0) return;
  const std::vector<std::uint8_t> inked = Inked(platform::gdi::TextTrace::OnWindow(topLevel), width, height);
  // Light means a luminance of at least 0.3, and grey means channels at most 8 apart: F0F0E8
  // passes, F0F0E0 with its spread of 16 does not.
  const auto light = [](std::uint32_t c) {
    const int r = int((c >> 16) & 0xFF), g = int((c >> 8) & 0xFF), b = int(c & 0xFF);
    return Luminance(c) >= 0.3 && std::max({r, g, b}) - std::min({r, g, b}) <= 8;
  };
  std::vector<std::uint8_t> seen(std::size_t(width * height), 0);
  // Indexes the ink map directly, so x and y must already lie within the window; the fill below
  // tests its neighbours' range first for that reason.
  const auto skipped = [&](long x, long y) {
    const long sx = bounds.left + x, sy = bounds.top + y;
    if (!frame.Inside(sx, sy) || inked[std::size_t(y * width + x)]) return true;
    for (const RECT& r : pictures)
      if (sx >= r.left && sx < r.right && sy >= r.top && sy < r.bottom) return true;
    return false;
  };
  for (long y = 0; y < height; ++y)
    for (long x = 0; x < width; ++x) {
      const std::size_t at = std::size_t(y * width + x);
      if (seen[at] || skipped(x, y)) continue;
      const std::uint32_t colour = frame.At(bounds.left + x, bounds.top + y);
      if (!light(colour)) continue;
      // The region of this one colour, four-connected.
      long size = 0;
      // A stack of its own instead of recursion, since a region can be as large as the window. A
      // pixel is marked as seen when it is pushed, so it enters the stack once and is counted
      // once.
      std::vector<std::pair<long, long>> stack{{x, y}};
      seen[at] = 1;
      while (!stack.empty()) {
        const auto [px, py] = stack.back();
        stack.pop_back();
        ++size;
        for (const auto& [nx, ny] : {std::pair{px + 1, py}, std::pair{px - 1, py}, std::pair{px, py + 1}, std::pair{px, py - 1}}) {
          if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
          const std::size_t n = std::size_t(ny * width + nx);
          // The colour must match exactly, so a gradient falls apart into many regions, each
          // measured by its own size.
          if (seen[n] || skipped(nx, ny) || frame.At(bounds.left + nx, bounds.top + ny) != colour) continue;
          seen[n] = 1;
          stack.emplace_back(nx, ny);
        }
      }
      // Small specks are dropped. Their pixels stay marked as seen, so they are not filled again.
      if (size < 24) continue;
      // The first pixel met stands for the region: the leftmost one in its top row. It decides
      // which control is named and which position is reported.
      TControl* control = ControlAt(POINT{LONG(bounds.left + x), LONG(bounds.top + y)});
      // Pictures (a video frame among them) and shapes are drawn light on purpose: no patch.
      if (!control || !control->Parent() || dynamic_cast<TspSkinButton*>(control) ||
          dynamic_cast<TspSkinSpeedButton*>(control) || dynamic_cast<TImage*>(control) ||
          dynamic_cast<Bmp32::TCustomImage32*>(control) || dynamic_cast<TShape*>(control))
        continue;
      Reading reading;
      reading.window = window;
      reading.ink = colour;
      reading.back = panel;
      // Keeps its direction, with the panel always on top, so a patch lighter than its panel falls
      // below 1: luminances of 0.05 for the panel and 0.35 for the patch give 0.10 / 0.40 = 0.25.
      // Equal luminances give 1.
      reading.ratio = (Luminance(panel) + 0.05) / (Luminance(colour) + 0.05);
      reading.needed = kPatchNeeded;
      const std::string name = control->Name().empty() ? control->ClassName() : control->Name();
      reading.what = name + " patch of " + std::to_string(size) + " px at " + std::to_string(x) + "," + std::to_string(y) +
                     " (lighter than its panel)";
      out.push_back(reading);
    }
}

}  // namespace measured
