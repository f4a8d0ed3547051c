// The layout engine behind DrawText and TabbedTextOut: line breaks, word wrapping, tab stops, "&"
// accelerators, ellipses and alignment, computed without a device context. Every cut falls between
// whole code points.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "win32/Font.h"
#include "win32/Text.h"

namespace platform::text {

struct LayoutOptions {
  int tabLength = 8;  // average character widths between tab stops
  int leftMargin = 0;
  int rightMargin = 0;
  int characterExtra = 0;  // added to every character's advance
};

// A run of text without tabs, at a logical x.
struct LaidSegment {
  std::string text;
  int x = 0;
};

// An accelerator's underline: the character's advance at a logical x.
struct LaidUnderline {
  int x = 0;
  int width = 0;
};

struct LaidLine {
  int top = 0;    // logical y of the line's cell
  int left = 0;   // logical x where the line starts
  int width = 0;  // without trailing spaces
  std::string text;  // what is shown, tabs kept
  std::vector<LaidSegment> segments;
  std::vector<LaidUnderline> underlines;
};

struct TextLayout {
  std::vector<LaidLine> lines;
  int lineHeight = 0;
  RECT bounds{};           // what DT_CALCRECT reports
  int result = 0;          // what DrawText returns
  bool clip = true;        // false with DT_NOCLIP
  bool drawText = true;    // false with DT_PREFIXONLY (only the underlines)
  std::size_t lengthDrawn = 0;
};

TextLayout LayoutDrawText(const Font& font, std::string_view text, const RECT& rect, UINT format,
                          const LayoutOptions& options = {});

struct TabbedLayout {
  std::vector<LaidSegment> segments;
  int width = 0;
};

// Tab stops as TabbedTextOut takes them (see Text.h); the segments' x are logical, from `x`.
TabbedLayout LayoutTabbedText(const Font& font, std::string_view text, int x, std::span<const int> tabStops,
                              int tabOrigin, int characterExtra = 0);

}  // namespace platform::text
