// DrawText's layout: the text becomes cells (one per shown code point, accelerators marked, tabs and
// line breaks typed), cells become lines (hard breaks, then word wrapping), lines get their ellipses,
// and the lines are placed in the rectangle.
#include "win32/TextLayout.h"

#include <algorithm>

#include "win32/Utf8.h"

namespace platform::text {
namespace {

// Turns text into positioned lines for a rectangle, or into positioned segments between tab stops,
// asking the font only for measurements. For the rectangle, LayoutDrawText drives a Layouter whose
// settings stay fixed while lists of cells pass from step to step, each step relying on the one
// before. Widths are measured from the start of a line, because a tab's width depends on where it
// begins. The tab stop layout needs no cells and makes its segments in one pass.
enum class CellKind { Normal, Space, Tab, Break };

struct Cell {
  // A view into the caller's text, or the literal "." of an ellipsis. The caller's text must stay
  // alive while cells are in use.
  std::string_view bytes;
  CellKind kind = CellKind::Normal;
  // Includes the character extra. It stays 0 for tabs and breaks, as a tab's width is worked out
  // from its position.
  int advance = 0;
  bool underlined = false;
  bool wide = false;  // an ideograph: lines may break before and after it
  bool separator = false;  // a path separator, for the path ellipsis
};

using Cells = std::vector<Cell>;

bool IsWide(char32_t c) {
  return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
         (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
         (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

// Tab, carriage return and line feed are in this range too, so callers must deal with those they
// want before asking.
bool IsLayoutControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c < 0xA0); }

class Layouter {
 public:
  // The tab width is at least 1 because NextStop divides by it.
  Layouter(const Font& font, UINT format, int tabWidth, int characterExtra)
      : font_(font), format_(format), tabWidth_(std::max(1, tabWidth)), extra_(characterExtra) {}

  // Produces only what will be shown or breaks a line; the marks that vanish leave no cell. "a&&b"
  // gives three cells, and "&Open" gives four with the first underlined.
  Cells Tokenize(std::string_view text) const {
    Cells cells;
    const bool prefixes = !(format_ & DT_NOPREFIX);
    bool underlineNext = false;
    for (std::size_t i = 0; i < text.size();) {
      const auto decoded = utf8::DecodeAt(text, i);
      std::string_view bytes = text.substr(i, decoded.length);
      i += decoded.length;
      const char32_t c = decoded.codePoint;
      if (prefixes && c == U'&') {
        // Looking at one byte is enough: in UTF-8 a byte equal to "&" is never part of a longer
        // character.
        if (i < text.size() && text[i] == '&') {
          bytes = text.substr(i, 1);  // "&&" shows one "&"
          ++i;
        } else {
          // The character after "&" is the accelerator; a final "&" shows nothing.
          underlineNext = !(format_ & DT_HIDEPREFIX);
          continue;
        }
      }
      Cell cell;
      cell.bytes = bytes;
      if (c == U'\r' || c == U'\n') {
        // An accelerator mark right before a line break must not carry over to the first character
        // of the next line.
        underlineNext = false;
        // On a single line the break disappears without leaving a space: "a", line feed, "b" shows
        // as "ab".
        if (format_ & DT_SINGLELINE) continue;
        // A carriage return and the line feed after it make one break, not two.
        if (c == U'\r' && i < text.size() && text[i] == '\n') ++i;
        cell.kind = CellKind::Break;
      } else if (c == U'\t' && (format_ & DT_EXPANDTABS)) {
        // Without DT_EXPANDTABS a tab goes on to the control branch below and is dropped.
        cell.kind = CellKind::Tab;
      } else if (IsLayoutControl(c)) {
        underlineNext = false;
        continue;
      } else {
        cell.kind = c == U' ' ? CellKind::Space : CellKind::Normal;
        cell.advance = font_.Advance(c) + extra_;
        cell.wide = !(format_ & DT_NOFULLWIDTHCHARBREAK) && IsWide(c);
        cell.separator = c == U'\\' || c == U'/';
      }
      cell.underlined = underlineNext;
      underlineNext = false;
      cells.push_back(cell);
    }
    return cells;
  }

  // The stop is beyond x even when x stands on one: with a tab width of 40, 39 gives 40 and 40
  // gives 80.
  int NextStop(int x) const { return (x / tabWidth_ + 1) * tabWidth_; }

  // Counts from 0, so begin must be the start of a line for its tabs to come out right.
  int Width(const Cell* begin, const Cell* end) const {
    int x = 0;
    for (const Cell* c = begin; c != end; ++c) x = c->kind == CellKind::Tab ? NextStop(x) : x + c->advance;
    return x;
  }
  // Trailing spaces do not count.
  int VisibleWidth(const Cells& cells) const {
    // Only spaces are taken off; a tab at the end still counts.
    std::size_t end = cells.size();
    while (end > 0 && cells[end - 1].kind == CellKind::Space) --end;
    return Width(cells.data(), cells.data() + end);
  }

  // Splits cells [begin, end) of one paragraph into lines no wider than `limit` where words allow.
  std::vector<Cells> Wrap(const Cells& all, std::size_t begin, std::size_t end, int limit) const {
    std::vector<Cells> lines;
    std::size_t start = begin;
    // Each pass makes one line. A cut lies beyond start, so every pass that breaks moves forward
    // and the loop ends.
    while (true) {
      int x = 0;
      std::size_t breakAt = 0, cut = 0;
      bool broke = false;
      for (std::size_t j = start; j < end; ++j) {
        const Cell& c = all[j];
        // Spaces widen the line but do not cause a break, so those after the last word may hang
        // over the limit.
        if (c.kind == CellKind::Space) {
          x += c.advance;
          continue;
        }
        if (j > start) {
          const Cell& before = all[j - 1];
          // Notes that a line may end before cell j. With advances of 10 and a limit of 30, "ab
          // cd" reaches 30 at the space; "c" sets breakAt to 3 and would reach 40, so the lines
          // are "ab " and "cd".
          if (before.kind == CellKind::Space || before.kind == CellKind::Tab || c.wide || before.wide) breakAt = j;
        }
        const int next = c.kind == CellKind::Tab ? NextStop(x) : x + c.advance;
        if (next > limit) {
          // The latest place to break is used. A breakAt of 0, or one equal to start, means this
          // line has offered none yet.
          if (breakAt > start) {
            cut = breakAt;
            broke = true;
            break;
          }
          // Only an edit control splits a word between characters, and j > start keeps at least
          // one cell on each line. Otherwise a long word runs past the limit until the next place
          // to break.
          if ((format_ & DT_EDITCONTROL) && j > start) {
            cut = j;
            broke = true;
            break;
          }
        }
        x = next;
      }
      if (!broke) {
        // An empty range also gives one line, which is how a blank line in the text keeps its
        // height.
        lines.emplace_back(all.begin() + std::ptrdiff_t(start), all.begin() + std::ptrdiff_t(end));
        return lines;
      }
      lines.emplace_back(all.begin() + std::ptrdiff_t(start), all.begin() + std::ptrdiff_t(cut));
      start = cut;
    }
  }

  // Three separate cells, so the dots get the character extra like other text.
  Cells Dots() const {
    Cell dot;
    dot.bytes = ".";
    dot.advance = font_.Advance(U'.') + extra_;
    return Cells(3, dot);
  }

  static void TrimTrailingSpaces(Cells& cells) {
    while (!cells.empty() && cells.back().kind == CellKind::Space) cells.pop_back();
  }

  // Takes cells from the end until the rest and the dots fit. With advances of 10, dots 15 wide in
  // all and a limit of 50, eight letters shrink to three, 45 wide. If the dots alone are too wide,
  // they remain as the whole line.
  void EndEllipsis(Cells& line, int limit) const {
    if (VisibleWidth(line) <= limit) return;
    const Cells dots = Dots();
    const int dotsWidth = Width(dots.data(), dots.data() + dots.size());
    while (!line.empty() && VisibleWidth(line) + dotsWidth > limit) line.pop_back();
    // Keeps the dots against the last word, without a gap.
    TrimTrailingSpaces(line);
    line.insert(line.end(), dots.begin(), dots.end());
  }

  // Keeps the last path element and as much of the start as fits: "/home/.../file.avi"; a text
  // without separators loses its middle.
  void PathEllipsis(Cells& line, int limit) const {
    if (VisibleWidth(line) <= limit) return;
    // The line's size stands for "no separator found".
    std::size_t separator = line.size();
    for (std::size_t i = line.size(); i-- > 0;)
      if (line[i].separator) {
        separator = i;
        break;
      }
    if (separator == line.size()) {
      // A name alone gives up its middle: its start and its extension still tell the file.
      MiddleEllipsis(line, limit);
      return;
    }
    // The last separator goes with the tail, so it shows right after the dots.
    Cells head(line.begin(), line.begin() + std::ptrdiff_t(separator));
    const Cells tail(line.begin() + std::ptrdiff_t(separator), line.end());
    const Cells dots = Dots();
    // The whole line is built anew for each try and measured from its start, since a tab's width
    // depends on what stands before it.
    auto joined = [&] {
      Cells result = head;
      result.insert(result.end(), dots.begin(), dots.end());
      result.insert(result.end(), tail.begin(), tail.end());
      return result;
    };
    Cells candidate = joined();
    // Only the head shrinks here, from its end; the last path element stays whole.
    while (!head.empty() && VisibleWidth(candidate) > limit) {
      head.pop_back();
      candidate = joined();
    }
    if (VisibleWidth(candidate) > limit) {
      // Not even "..." and the name fit: the name alone, cut in its middle if need be, so that
      // its start and its extension still tell the file.
      candidate.assign(tail.begin() + 1, tail.end());
      MiddleEllipsis(candidate, limit);
    }
    line = std::move(candidate);
    if ((format_ & DT_END_ELLIPSIS) && VisibleWidth(line) > limit) EndEllipsis(line, limit);
  }

  // Cuts a file name in its middle: "harbour_at_...ight.mp4". The extension stays whole while
  // anything of the name's start can stand before the dots.
  void MiddleEllipsis(Cells& name, int limit) const {
    if (VisibleWidth(name) <= limit) return;
    std::size_t extension = name.size();
    // The search stops at index 1, so a dot that begins the name does not count as an extension.
    for (std::size_t i = name.size(); i-- > 1;)
      if (name[i].bytes == ".") {
        extension = i;
        break;
      }
    Cells front(name.begin(), name.begin() + std::ptrdiff_t(extension));
    Cells back(name.begin() + std::ptrdiff_t(extension), name.end());
    // The stem's end joins the extension: front and back share what is left of it.
    const std::size_t split = front.size() / 2;
    // For "harbour.mp4" the stem has 7 cells: front keeps "har" and back becomes "bour.mp4".
    back.insert(back.begin(), front.begin() + std::ptrdiff_t(split), front.end());
    front.resize(split);
    // Counts the stem cells at the start of back, 4 in "bour.mp4". Only these may be erased, which
    // protects the extension.
    std::size_t backStem = back.size() - (name.size() - extension);
    const Cells dots = Dots();
    auto joined = [&] {
      Cells result = front;
      result.insert(result.end(), dots.begin(), dots.end());
      result.insert(result.end(), back.begin(), back.end());
      return result;
    };
    Cells candidate = joined();
    while ((!front.empty() || backStem > 0) && VisibleWidth(candidate) > limit) {
      // The longer side gives up a cell, and on a tie the back does, so both shrink evenly: 3 and
      // 4 go to 3 and 3, then 3 and 2, then 2 and 2.
      if (backStem > 0 && backStem >= front.size()) {
        back.erase(back.begin());
        --backStem;
      } else {
        front.pop_back();
      }
      candidate = joined();
    }
    // With nothing of the start left, or still no room, the untouched name is cut at its end
    // instead, which may cost the extension.
    if (front.empty() || VisibleWidth(candidate) > limit) {
      EndEllipsis(name, limit);
      return;
    }
    name = std::move(candidate);
  }

  // Splits the line at its tabs, because each piece after a tab has to be drawn from its own x.
  // The given top is the top of the line, not its baseline.
  LaidLine Place(const Cells& cells, int left, int top) const {
    LaidLine line;
    line.top = top;
    line.left = left;
    // Trailing spaces stay in the text and the segments but not in this width.
    line.width = VisibleWidth(cells);
    int x = 0;
    LaidSegment segment;
    segment.x = left;
    for (const Cell& c : cells) {
      line.text += c.bytes;
      if (c.kind == CellKind::Tab) {
        if (!segment.text.empty()) line.segments.push_back(std::move(segment));
        // Stops are counted from the line's own left edge, so a centred or right-aligned line
        // keeps its inner spacing.
        x = NextStop(x);
        segment = LaidSegment{{}, left + x};
        continue;
      }
      // The underline covers the character only, not the extra space after it.
      if (c.underlined) line.underlines.push_back(LaidUnderline{left + x, c.advance - extra_});
      segment.text += c.bytes;
      x += c.advance;
    }
    if (!segment.text.empty()) line.segments.push_back(std::move(segment));
    return line;
  }

 private:
  const Font& font_;
  UINT format_;
  int tabWidth_;
  int extra_;
};

}  // namespace

TextLayout LayoutDrawText(const Font& font, std::string_view text, const RECT& rect, UINT format,
                          const LayoutOptions& options) {
  int tabLength = options.tabLength;
  // Here bits 8 to 15 hold the tab length and must be cleared before flags are tested. In 0x0480
  // the 4 is a length of four characters, though the same bit is otherwise DT_CALCRECT.
  if (format & DT_TABSTOP) {
    tabLength = int((format >> 8) & 0xFF);
    format &= ~0xFF00u;
  }
  if (tabLength <= 0) tabLength = 8;
  const TEXTMETRIC& tm = font.metrics();
  const Layouter layouter(font, format, tabLength * int(tm.tmAveCharWidth), options.characterExtra);

  TextLayout layout;
  layout.lineHeight = int(tm.tmHeight + ((format & DT_EXTERNALLEADING) ? tm.tmExternalLeading : 0));
  layout.clip = !(format & DT_NOCLIP);
  layout.drawText = !(format & DT_PREFIXONLY);
  layout.lengthDrawn = text.size();
  const int left = rect.left + options.leftMargin;
  const int right = rect.right - options.rightMargin;
  const int limit = right - left;

  const Cells cells = layouter.Tokenize(text);
  std::vector<Cells> lines;
  std::size_t start = 0;
  // DT_SINGLELINE wins over DT_WORDBREAK.
  const bool wrap = (format & DT_WORDBREAK) && !(format & DT_SINGLELINE);
  // Runs one step past the last cell, so the end of the text closes the last paragraph as a break
  // would.
  for (std::size_t i = 0; i <= cells.size(); ++i) {
    const bool atBreak = i < cells.size() && cells[i].kind == CellKind::Break;
    if (!atBreak && i < cells.size()) continue;
    // A break that ends the text starts no further line.
    if (i == cells.size() && start == i && i > 0) break;
    // Empty text gives no line at all, and so a height of 0.
    if (!(i == cells.size() && cells.empty())) {
      if (wrap) {
        auto wrapped = layouter.Wrap(cells, start, i, limit);
        lines.insert(lines.end(), wrapped.begin(), wrapped.end());
      } else {
        lines.emplace_back(cells.begin() + std::ptrdiff_t(start), cells.begin() + std::ptrdiff_t(i));
      }
    }
    // Skips the break cell itself, which belongs to no line.
    start = i + 1;
  }

  for (Cells& line : lines) {
    // The path ellipsis takes precedence when several of these flags are set.
    if (format & DT_PATH_ELLIPSIS)
      layouter.PathEllipsis(line, limit);
    else if (format & (DT_END_ELLIPSIS | DT_WORD_ELLIPSIS))
      layouter.EndEllipsis(line, limit);
  }

  int top = rect.top;
  const int total = int(lines.size()) * layout.lineHeight;
  // Vertical placement applies to single-line text only; other text starts at the top of the
  // rectangle.
  if (format & DT_SINGLELINE) {
    if (format & DT_VCENTER)
      top = rect.top + (rect.bottom - rect.top - layout.lineHeight) / 2;
    else if (format & DT_BOTTOM)
      top = rect.bottom - layout.lineHeight;
  }
  int widest = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const int lineTop = top + int(i) * layout.lineHeight;
    // An edit control shows no line that the rectangle cuts, except the first; a measure
    // (DT_CALCRECT) is of every line, as the rectangle it gives is to hold them all.
    if ((format & DT_EDITCONTROL) && !(format & DT_CALCRECT) && i > 0 && lineTop + layout.lineHeight > rect.bottom)
      break;
    // Measured after the ellipses and without trailing spaces, so the spaces that wrapping leaves
    // at a line's end do not shift centred or right-aligned text.
    const int width = layouter.VisibleWidth(lines[i]);
    int x = left;
    if (format & DT_CENTER)
      x = left + (limit - width) / 2;
    else if (format & DT_RIGHT)
      x = right - width;
    layout.lines.push_back(layouter.Place(lines[i], x, lineTop));
    widest = std::max(widest, width);
  }
  layout.bounds = RECT{rect.left, rect.top, rect.left + widest + options.leftMargin + options.rightMargin,
                       rect.top + total};
  const bool placed = (format & DT_SINGLELINE) && (format & (DT_VCENTER | DT_BOTTOM));
  layout.result = placed ? top + total - rect.top : total;
  return layout;
}

TabbedLayout LayoutTabbedText(const Font& font, std::string_view text, int x, std::span<const int> tabStops,
                              int tabOrigin, int characterExtra) {
  const int fallback = std::max(1, 8 * int(font.metrics().tmAveCharWidth));
  // Rounds down, where plain division would round toward zero, so a pen left of the origin still
  // finds its next stop. With an interval of 40, -5 gives -1, and the stop after it is the origin
  // itself.
  auto floorDiv = [](long long a, long long b) { return a >= 0 ? a / b : -((-a + b - 1) / b); };
  auto nextStop = [&](int at) -> int {
    int interval = fallback;
    // A single positive stop is an interval that repeats; with several, each is a position counted
    // from the origin.
    if (tabStops.size() == 1 && tabStops[0] > 0) interval = tabStops[0];
    if (tabStops.size() > 1) {
      for (int stop : tabStops) {
        // The sign of a stop is ignored. The first one beyond the pen is taken in list order, so
        // the list is expected to ascend.
        const int position = tabOrigin + std::abs(stop);
        if (position > at) return position;
      }
      // Past the last stop, further ones follow at the default interval. With the last at 100 and
      // an interval of 40, a pen at 150 moves to 180.
      const int last = tabOrigin + std::abs(tabStops.back());
      return int(last + (floorDiv(at - last, interval) + 1) * interval);
    }
    return int(tabOrigin + (floorDiv(at - tabOrigin, interval) + 1) * interval);
  };
  TabbedLayout layout;
  int pen = x;
  LaidSegment segment{{}, x};
  for (std::size_t i = 0; i < text.size();) {
    const auto decoded = utf8::DecodeAt(text, i);
    const std::string_view bytes = text.substr(i, decoded.length);
    i += decoded.length;
    if (decoded.codePoint == U'\t') {
      if (!segment.text.empty()) layout.segments.push_back(std::move(segment));
      pen = nextStop(pen);
      segment = LaidSegment{{}, pen};
      continue;
    }
    // Line breaks are dropped here as well: tabbed text stays on one line.
    if (IsLayoutControl(decoded.codePoint)) continue;
    segment.text += bytes;
    pen += font.Advance(decoded.codePoint) + characterExtra;
  }
  if (!segment.text.empty()) layout.segments.push_back(std::move(segment));
  // Tabs and spaces at the end count in this width.
  layout.width = pen - x;
  return layout;
}

}  // namespace platform::text
