// The contrast of text as the screen shows it: WCAG 2's relative luminance and contrast ratio, and
// a reading of a screen region's text colour against the colour behind it.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "testsupport/Contrast.h"

namespace contrast {

using testsupport::Luminance;
inline double Ratio(std::uint32_t a, std::uint32_t b) { return testsupport::ContrastRatio(a, b); }

struct Reading {
  bool found = false;        // some text was seen
  double ratio = 21;         // the worst line's
  std::uint32_t text = 0;    // that line's text colour
  std::uint32_t back = 0;    // and the colour behind it
};

// Reads the text in the rectangle [left, right) x [top, bottom) of `pixels` (rows of `width`), line
// band by line band (`band` pixels high, the last up to half as high again). A colour that runs across half the rectangle's width is a
// line of the face or its frame, not text. Of the other colours, those that stand out most from the
// band's commonest colour are the glyphs' full-coverage ink: the text colour is the weakest of the
// fewest such colours that together cover `minimumInk` pixels (a thin glyph may show its exact
// colour in a pixel or two, its near shades in more). The colour behind it is the commonest two
// pixels away from the ink, which finds a selection bar or a button face under the text rather than
// the field around it. A band without ink holds no text.
inline Reading ReadText(const std::vector<std::uint32_t>& pixels, int width, int left, int top, int right, int bottom,
                        int band = 18, int minimumInk = 3) {
  Reading worst;
  const auto at = [&](int x, int y) { return pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)] & 0xFFFFFF; };
  const int longRun = std::max(16, (right - left) / 2);
  for (int y0 = top, y1 = top; y0 < bottom; y0 = y1) {
    // A last strip too low for a line of text goes with the band above it.
    y1 = bottom - (y0 + band) < band / 2 ? bottom : y0 + band;
    std::map<std::uint32_t, int> counts, runs;
    for (int y = y0; y < y1; ++y)
      for (int x = left, run = 0; x < right; ++x) {
        ++counts[at(x, y)];
        run = x > left && at(x, y) == at(x - 1, y) ? run + 1 : 1;
        runs[at(x, y)] = std::max(runs[at(x, y)], run);
      }
    if (counts.empty()) continue;
    const std::uint32_t commonest =
        std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
    std::vector<std::pair<double, std::uint32_t>> standing;
    for (const auto& [colour, count] : counts)
      if (runs[colour] < longRun && Ratio(colour, commonest) > 1.1) standing.emplace_back(Ratio(colour, commonest), colour);
    std::sort(standing.begin(), standing.end(), [](auto& a, auto& b) { return a.first > b.first; });
    std::uint32_t text = 0;
    double inkRatio = 0;
    int covered = 0;
    for (const auto& [ratio, colour] : standing) {
      covered += counts[colour];
      if (covered >= minimumInk) {
        text = colour, inkRatio = ratio;
        break;
      }
    }
    if (covered < minimumInk) continue;
    const auto ink = [&](std::uint32_t colour) {
      return runs[colour] < longRun && Ratio(colour, commonest) >= inkRatio;
    };
    std::map<std::uint32_t, int> around;
    for (int y = y0; y < y1; ++y)
      for (int x = left; x < right; ++x) {
        if (!ink(at(x, y))) continue;
        for (int dy = -2; dy <= 2; ++dy)
          for (int dx = -2; dx <= 2; ++dx) {
            if (std::max(std::abs(dx), std::abs(dy)) != 2) continue;
            const int nx = x + dx, ny = y + dy;
            if (nx < left || nx >= right || ny < y0 || ny >= y1 || ink(at(nx, ny))) continue;
            ++around[at(nx, ny)];
          }
      }
    // Of the colours common round the glyphs (a smoothed edge's shades are each rare), the one
    // farthest from the text.
    std::uint32_t back = commonest;
    if (!around.empty()) {
      const int top = std::max_element(around.begin(), around.end(), [](auto& a, auto& b) { return a.second < b.second; })->second;
      double farthest = 0;
      for (const auto& [colour, count] : around)
        if (count * 10 >= top * 3 && Ratio(colour, text) > farthest) farthest = Ratio(colour, text), back = colour;
    }
    const double ratio = Ratio(text, back);
    if (!worst.found || ratio < worst.ratio) worst = Reading{true, ratio, text, back};
  }
  return worst;
}

}  // namespace contrast
