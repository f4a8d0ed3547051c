// The edit window's view: lines laid out in the formatting rectangle (wrapped when the window
// cannot scroll sideways), painting with the colours the parent answers, the caret, and the scroll
// state kept in the window's scroll information whatever its styles or non-client answer.
#include <algorithm>

#include "EditWindow.h"
#include "win32/Fonts.h"
#include "win32/ScopedSaveDC.h"
#include "win32/SysColors.h"
#include "win32/Text.h"
#include "win32/Utf8.h"
#include "win32/WindowFrame.h"

namespace platform::edit {

namespace {

// The font is selected only while measuring: its owner may delete it before it sends the next.
class Measuring {
 public:
  Measuring(HDC dc, HFONT font) : dc_(dc), previous_(SelectObject(dc, font ? HGDIOBJ(font) : GetStockObject(SYSTEM_FONT))) {}
  ~Measuring() { SelectObject(dc_, previous_); }
  Measuring(const Measuring&) = delete;
  Measuring& operator=(const Measuring&) = delete;

 private:
  HDC dc_;
  HGDIOBJ previous_;
};

}  // namespace

// The constructor calls this while created_ is still false, so there it only takes the metrics. On
// a live window the order matters: the formatting rectangle needs the line height, the layout
// needs the rectangle, and scrolling and the caret need the laid-out lines.
void EditWindow::SetFont(HFONT font) {
  font_ = font;
  {
    Measuring measuring(measure_, font_);
    TEXTMETRIC metrics;
    if (GetTextMetrics(measure_, &metrics)) {
      lineHeight_ = std::max<int>(1, metrics.tmHeight);
      charWidth_ = std::max<int>(1, metrics.tmAveCharWidth);
    }
  }
  if (!created_) return;
  if (focused_) {
    CreateCaret(window_, nullptr, 1, lineHeight_);
    ShowCaret(window_);
  }
  ResetFormatRect();
  Layout();
  ScrollToCaret();
  UpdateCaret();
}

bool EditWindow::WordWrap() const {
  return MultiLine() && !(style_ & ES_AUTOHSCROLL) && !wantsHBar_;
}

void EditWindow::ResetFormatRect() {
  if (formatSet_) return;
  RECT client;
  GetClientRect(window_, &client);
  // The right edge stops at the left one, so wide margins give width 0 and not a negative one: a
  // client 100 wide with margins of 60 and 60 has both edges at 60.
  format_ = RECT{client.left + leftMargin_, client.top, std::max(client.left + leftMargin_, client.right - rightMargin_),
                 client.bottom};
  // A single line sits in the middle of a taller window, as the native edit places it.
  if (!MultiLine()) {
    // In a client 30 high with a 16-pixel line, room is 14 and the text starts at 7. In one 10
    // high it starts at the top and the bottom grows to 16.
    const int room = (client.bottom - client.top) - lineHeight_;
    if (room > 0) format_.top = client.top + room / 2;
    format_.bottom = std::max(format_.bottom, format_.top + lineHeight_);
  }
}

// Swaps code points one for one, so a column of the shown text is the same column in the buffer;
// Positions depends on that.
std::string EditWindow::DisplayText(const Line& line) const {
  std::u32string shown = buffer_.Text().substr(line.start, line.length);
  for (char32_t& c : shown) {
    if (passwordChar_) c = passwordChar_;
    else if (c == '\t') c = ' ';
  }
  return Encode(shown);
}

// Entry i is the x just after i code points, so there is one entry more than there are code points
// and the first is 0.
std::vector<int> EditWindow::Positions(const Line& line) const {
  std::vector<int> xs(line.length + 1, 0);
  if (line.length == 0) return xs;
  const std::string text = DisplayText(line);
  Measuring measuring(measure_, font_);
  std::vector<int> extents(text.size());
  int fit = 0;
  SIZE size;
  GetTextExtentExPoint(measure_, text.data(), int(text.size()), 0x7FFFFFFF, &fit, extents.data(), &size);
  std::size_t point = 0;
  for (std::size_t byte = 0; byte < text.size(); byte = utf8::Next(text, byte)) {
    // Extents come per byte, and a code point ends where its last byte does. For "aé", three bytes
    // in UTF-8, xs[1] takes extents[0] and xs[2] takes extents[2].
    const std::size_t last = utf8::Next(text, byte) - 1;
    xs[++point] = extents[last];
  }
  return xs;
}

int EditWindow::LineWidth(const Line& line) const {
  if (line.length == 0) return 0;
  const std::string text = DisplayText(line);
  Measuring measuring(measure_, font_);
  SIZE size{0, 0};
  GetTextExtentPoint32(measure_, text.data(), int(text.size()), &size);
  return size.cx;
}

// Rebuilds lines_ with ranges that leave out the breaks: "ab\r\ncd" gives {0, 2} and {4, 2}. Empty
// text, or text ending in a break, still gets an empty last line, so lines_ has an entry
// afterwards, which LineOf and CharAt rely on.
void EditWindow::Layout() {
  if (layingOut_) return;
  layingOut_ = true;
  const std::u32string& text = buffer_.Text();
  lines_.clear();
  const bool wrap = WordWrap();
  const int width = std::max<int>(1, format_.right - format_.left);
  contentWidth_ = 0;
  std::size_t start = 0;
  while (true) {
    std::size_t end = text.find(U"\r\n", start);
    const std::size_t logicalEnd = end == std::u32string::npos ? text.size() : end;
    std::size_t from = start;
    do {
      Line line{from, logicalEnd - from};
      if (wrap && line.length > 0) {
        const std::vector<int> xs = Positions(line);
        if (xs.back() > width) {
          // The longest prefix that fits, broken after a space where there is one.
          std::size_t fit = 1;
          while (fit < line.length && xs[fit + 1] <= width) ++fit;
          // For "hello world" with room for 8 code points, fit is 8 and the cut steps back to 6,
          // giving "hello " and "world". A word without a space in reach is cut at fit, which is
          // at least 1, so the loop advances even in a very narrow window.
          std::size_t cut = fit;
          while (cut > 0 && text[from + cut - 1] != ' ' && text[from + cut - 1] != '\t') --cut;
          if (cut == 0) cut = fit;
          line.length = cut;
        }
      }
      lines_.push_back(line);
      from += line.length;
    } while (from < logicalEnd);
    if (end == std::u32string::npos) break;
    start = end + 2;
  }
  // Only a window that scrolls sideways needs the widest line.
  if (wantsHBar_ || !wrap) {
    for (const Line& line : lines_) contentWidth_ = std::max(contentWidth_, LineWidth(line));
  }
  // Cleared before the scroll information goes out: a bar that appears can resize the client area,
  // and the WM_SIZE that follows must be able to lay out again.
  layingOut_ = false;
  UpdateScrollInfo();
}

std::size_t EditWindow::LineOf(std::size_t at) const {
  auto it = std::upper_bound(lines_.begin(), lines_.end(), at, [](std::size_t value, const Line& line) {
    return value < line.start;
  });
  std::size_t index = it == lines_.begin() ? 0 : std::size_t(it - lines_.begin()) - 1;
  // The end of a wrapped line is the start of the next one.
  return std::min(index, lines_.size() - 1);
}

int EditWindow::LineOrigin(const Line& line) const {
  const int width = format_.right - format_.left;
  const DWORD align = style_ & (ES_CENTER | ES_RIGHT);
  // A single line wider than the rectangle is placed from the left whatever its alignment, so
  // xOffset_ counts from its first character.
  if (align && (MultiLine() || contentWidth_ <= width)) {
    const int lineWidth = LineWidth(line);
    if (align & ES_RIGHT) return format_.right - lineWidth - int(xOffset_);
    return format_.left + (width - lineWidth) / 2 - int(xOffset_);
  }
  return format_.left - int(xOffset_);
}

POINT EditWindow::PointOf(std::size_t at) const {
  const std::size_t index = LineOf(at);
  const Line& line = lines_[index];
  const std::vector<int> xs = Positions(line);
  const std::size_t column = std::min(at - line.start, line.length);
  return POINT{LineOrigin(line) + xs[column], format_.top + int(((long long)index - firstLine_) * lineHeight_)};
}

// A point above the rectangle maps to the line before the first visible one, so dragging upwards
// brings that line into view through ScrollToCaret.
std::size_t EditWindow::CharAt(POINT p) const {
  long long index = firstLine_ + (p.y >= format_.top ? (p.y - format_.top) / lineHeight_ : -1);
  if (!MultiLine()) index = 0;
  index = std::clamp<long long>(index, 0, (long long)lines_.size() - 1);
  const Line& line = lines_[std::size_t(index)];
  const std::vector<int> xs = Positions(line);
  const int x = p.x - LineOrigin(line);
  // The nearer edge of a character wins: with positions 0, 10 and 20, x 4 gives column 0 and x 6
  // gives column 1.
  std::size_t column = 0;
  while (column < line.length && x > (xs[column] + xs[column + 1]) / 2) ++column;
  return buffer_.Snap(line.start + column, false);
}

int EditWindow::VisibleLines() const { return std::max(1, int((format_.bottom - format_.top) / lineHeight_)); }

void EditWindow::SetFirstLine(long long line) {
  const long long last = std::max<long long>(0, (long long)lines_.size() - VisibleLines());
  line = std::clamp<long long>(line, 0, last);
  if (line == firstLine_) return;
  firstLine_ = line;
  UpdateScrollInfo();
  UpdateCaret();
  Redraw();
}

void EditWindow::SetXOffset(long long x) {
  const int width = format_.right - format_.left;
  // The extra pixel is for the caret behind the last character: content of 150 in a width of 100
  // scrolls to 51, which puts that caret on pixel 99.
  const long long last = std::max<long long>(0, (long long)contentWidth_ - width + 1);
  x = std::clamp<long long>(x, 0, last);
  if (x == xOffset_) return;
  xOffset_ = x;
  UpdateScrollInfo();
  UpdateCaret();
  Redraw();
}

void EditWindow::ScrollToCaret() {
  if (lines_.empty()) return;
  const std::size_t line = LineOf(buffer_.Caret());
  if (MultiLine()) {
    if ((long long)line < firstLine_) SetFirstLine((long long)line);
    else if ((long long)line >= firstLine_ + VisibleLines()) SetFirstLine((long long)line - VisibleLines() + 1);
  }
  if (WordWrap()) return;
  const Line& l = lines_[line];
  const std::vector<int> xs = Positions(l);
  // Indexed without a clamp, which holds because the buffer keeps the caret out of a CR LF pair
  // and so within its line.
  const int x = xs[buffer_.Caret() - l.start];
  const int width = std::max(1, int(format_.right - format_.left));
  // Sideways by a quarter of the width at a time, so typing does not scroll on every key.
  long long offset = xOffset_;
  // With a width of 100, a caret at 250 takes the offset from 0 to 175 and shows at 75; going back
  // to 40 then gives 40 - 25 = 15.
  if (x < offset) offset = std::max(0, x - width / 4);
  else if (x >= offset + width) offset = x - width + width / 4;
  if (contentWidth_ < width) offset = 0;
  if (offset != xOffset_) {
    xOffset_ = std::max<long long>(0, offset);
    UpdateScrollInfo();
  }
}

void EditWindow::UpdateScrollInfo() {
  if (!MultiLine() || !created_) return;
  // Showing or hiding a bar resizes the client area and lays out again: that news is taken in
  // by another pass here rather than by a nested one.
  if (updatingScroll_) {
    scrollDirty_ = true;
    return;
  }
  updatingScroll_ = true;
  // The values are read again in each pass, since a nested layout may have changed them. The count
  // is bounded because a bar that comes and goes with its own effect on the size could repeat
  // without end.
  for (int pass = 0; pass < 3; ++pass) {
    scrollDirty_ = false;
    SCROLLINFO info;
    // The memo keeps its bars and disables them; the rich-text control hides a bar that fits.
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | (rich_ ? 0 : SIF_DISABLENOSCROLL);
    info.nMin = 0;
    // nMax is inclusive: 10 lines make 0 to 9, and with a page of 4 the bar stops at 6, the same
    // last line SetFirstLine allows.
    info.nMax = int(std::max<std::size_t>(lines_.size(), 1) - 1);
    info.nPage = UINT(VisibleLines());
    info.nPos = int(firstLine_);
    SetScrollInfo(window_, SB_VERT, &info, TRUE);
    info.nMax = std::max(0, contentWidth_ - 1);
    info.nPage = UINT(std::max(0, int(format_.right - format_.left)));
    info.nPos = int(xOffset_);
    SetScrollInfo(window_, SB_HORZ, &info, TRUE);
    if (!scrollDirty_) break;
  }
  updatingScroll_ = false;
}

// Vertical positions count lines, horizontal ones pixels. A target may fall outside the range
// here, as SB_BOTTOM's does; the two setters clamp it.
void EditWindow::OnScroll(int bar, WORD code, WORD position, LPARAM lParam) {
  const bool vertical = bar == SB_VERT;
  const long long current = vertical ? firstLine_ : xOffset_;
  const long long line = vertical ? 1 : charWidth_;
  const long long page = vertical ? VisibleLines() : std::max(1, int(format_.right - format_.left));
  long long target = current;
  switch (code) {
    case SB_LINEUP:
      target = current - line;
      break;
    case SB_LINEDOWN:
      target = current + line;
      break;
    case SB_PAGEUP:
      target = current - page;
      break;
    case SB_PAGEDOWN:
      target = current + page;
      break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
      target = position;
      break;
    case SB_THUMBPOSITION32:
      target = (long long)(std::int32_t)lParam;
      break;
    case SB_TOP:
      target = 0;
      break;
    case SB_BOTTOM:
      target = vertical ? (long long)lines_.size() : contentWidth_;
      break;
    default:
      return;
  }
  if (vertical) SetFirstLine(target);
  else SetXOffset(target);
}

// The windows of a thread share one caret, so an edit without the focus must leave it where it is.
void EditWindow::UpdateCaret() {
  if (!focused_ || lines_.empty()) return;
  const POINT p = PointOf(buffer_.Caret());
  SetCaretPos(p.x, p.y);
}

void EditWindow::Redraw() { InvalidateRect(window_, nullptr, FALSE); }

void EditWindow::Paint(HDC dc) {
  ScopedSaveDC save(dc);
  RECT client;
  GetClientRect(window_, &client);
  const bool enabled = IsWindowEnabled(window_);
  const bool staticLook = ReadOnly() || !enabled;
  // Both colours are set before the parent is asked, so its answer to the colour message can
  // replace them.
  SetTextColor(dc, GetSysColor(enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
  SetBkColor(dc, GetSysColor(staticLook ? COLOR_3DFACE : COLOR_WINDOW));
  HBRUSH brush = nullptr;
  if (HWND parent = GetParent(window_)) {
    brush = reinterpret_cast<HBRUSH>(SendMessage(parent, staticLook ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT,
                                                 reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(window_)));
  }
  if (!brush) brush = GetSysColorBrush(staticLook ? COLOR_3DFACE : COLOR_WINDOW);
  // The stock null brush leaves what is there: the parent's pixels around the glyphs.
  if (brush != HBRUSH(GetStockObject(NULL_BRUSH))) FillRect(dc, &client, brush);
  const COLORREF textColor = GetTextColor(dc);
  SelectObject(dc, font_ ? HGDIOBJ(font_) : GetStockObject(SYSTEM_FONT));
  SetBkMode(dc, TRANSPARENT);
  RECT clip;
  IntersectRect(&clip, &client, &format_);
  IntersectClipRect(dc, clip.left, clip.top, clip.right, clip.bottom);
  const bool showSelection = buffer_.HasSelection() && (focused_ || (style_ & ES_NOHIDESEL));
  const std::size_t selStart = buffer_.SelStart(), selEnd = buffer_.SelEnd();
  // One line more than fits whole, for the line the bottom edge cuts.
  const long long last = std::min<long long>((long long)lines_.size(), firstLine_ + VisibleLines() + 1);
  for (long long index = MultiLine() ? firstLine_ : 0; index < last; ++index) {
    const Line& line = lines_[std::size_t(index)];
    const int y = format_.top + int((index - firstLine_) * lineHeight_);
    const int x = LineOrigin(line);
    const std::string text = DisplayText(line);
    SetTextColor(dc, textColor);
    TextOut(dc, x, y, text.data(), int(text.size()));
    // A selection starting exactly at the end of the line is not skipped, since the break after it
    // may be selected.
    if (!showSelection || selEnd <= line.start || selStart > line.start + line.length) continue;
    const std::vector<int> xs = Positions(line);
    const std::size_t from = std::max(selStart, line.start) - line.start;
    const std::size_t to = std::min(selEnd, line.start + line.length) - line.start;
    // A selected break shows as a little room after the line.
    const bool breakSelected = selEnd > line.start + line.length && index + 1 < (long long)lines_.size();
    RECT band{x + xs[from], y, x + xs[to] + (breakSelected ? charWidth_ / 2 : 0), y + lineHeight_};
    if (band.right <= band.left) continue;
    // Restored at the end of the round, so the narrowed clip and the highlight colour do not reach
    // the next line.
    ScopedSaveDC inner(dc);
    FillRect(dc, &band, GetSysColorBrush(COLOR_HIGHLIGHT));
    IntersectClipRect(dc, band.left, band.top, band.right, band.bottom);
    SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    // The whole line is drawn again at the same x and clipped to the band, so the selected glyphs
    // keep the places they had.
    TextOut(dc, x, y, text.data(), int(text.size()));
  }
}

}  // namespace platform::edit
