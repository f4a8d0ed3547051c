// The rebar window class: bands laid out in rows (columns for a vertical bar), each band's child
// placed right after its header (grip, image, text), dragging a band by its header to another place
// or row, classic painting, and RBN_HEIGHTCHANGE to the parent when the bar's thickness changes.
#include <algorithm>
#include <string>
#include <vector>

#include "../common/ClassWindows.h"
#include "win32/Fonts.h"
#include "win32/Icons.h"
#include "win32/Gdi.h"
#include "win32/Input.h"
#include "win32/Rebar.h"
#include "win32/SysColors.h"
#include "win32/Text.h"

namespace platform::rebar {
namespace {

// Room before the content of a band that may move: the grip and the gap after it.
constexpr int kGripRoom = 4 + 5;
// Thickness of a row whose bands have neither a child nor content.
constexpr int kEmptyRowThickness = 8;

// The settings a parent passes in come first. The fields after them are results that Layout writes
// anew on each run, so a value stored there by hand does not last.
struct Band {
  UINT style = 0;
  std::string text;
  int image = -1;
  HWND child = nullptr;
  // In all three sizes cx runs along the bar and cy across it, on a vertical bar too, where
  // cxMinChild is therefore a height on the screen.
  int cxMinChild = 0;
  int cyMinChild = 0;
  // Wanted length with the header included. Layout uses at least header + cxMinChild and does not
  // write the stretched length back here.
  int cx = 0;
  UINT id = 0;
  LPARAM param = 0;
  COLORREF fore = CLR_DEFAULT;
  COLORREF back = CLR_DEFAULT;
  // From the last layout.
  RECT rect{};
  int header = 0;
  // Index into rowThickness_, or -1 for a band that is hidden or not laid out yet.
  int row = -1;
};

// The signed macros matter: while the mouse is captured the pointer can be left of or above the
// window, which gives negative coordinates.
POINT PointOf(LPARAM lParam) { return POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; }

// Keeps the bands in one ordered list, whose order and RBBS_BREAK styles decide the rows. Messages
// that change bands, bar or font end in Layout, which computes each band's rectangle, moves the
// children and asks for a repaint. Painting, hit testing and dragging then read those stored
// rectangles, so they are only right after a Layout. A drag edits order and breaks through MoveTo
// and lays out again.
class RebarWindow {
 public:
  explicit RebarWindow(HWND window) : window_(window) {}
  LRESULT Handle(UINT msg, WPARAM wParam, LPARAM lParam);

 private:
  bool Vertical() const { return (GetWindowLong(window_, GWL_STYLE) & CCS_VERT) != 0; }
  bool Shown(const Band& band) const { return !(band.style & RBBS_HIDDEN); }
  bool Movable(const Band& band) const { return !(band.style & (RBBS_NOGRIPPER | RBBS_FIXEDSIZE)); }
  int Count() const { return int(bands_.size()); }
  // A negative index cast to WPARAM becomes huge, so this one comparison checks both ends.
  bool Valid(WPARAM index) const { return index < bands_.size(); }
  int HeaderSize(const Band& band) const;
  int ContentThickness(const Band& band) const;
  SIZE TextSize(const std::string& text) const;
  void Layout();
  void Notify(UINT code);
  void SetBand(Band& band, const REBARBANDINFO& info);
  void GetBand(const Band& band, REBARBANDINFO& info) const;
  std::vector<std::vector<int>> Rows() const;
  void MoveTo(int band, POINT p);
  RBHITTESTINFO HitTest(POINT p) const;
  void Paint(HDC dc);
  void PaintBand(HDC dc, const Band& band);

  HWND window_;
  std::vector<Band> bands_;
  HIMAGELIST images_ = nullptr;
  // Null stands for DEFAULT_GUI_FONT, both in measuring and in painting, so that text fits the
  // header computed for it.
  HFONT font_ = nullptr;
  // Sum of all row thicknesses at the last layout; a different sum is what triggers
  // RBN_HEIGHTCHANGE.
  int barHeight_ = 0;
  int rowCount_ = 0;
  std::vector<int> rowThickness_;
  // Index into bands_ of the band being dragged, -1 when there is none. It has to follow the band
  // when the list is reordered.
  int dragging_ = -1;
  // Set while Layout runs, so that a message arriving while children are moved does not start a
  // second layout over half-finished data.
  bool laying_ = false;
};

// Measures on a memory DC of its own, so it works outside painting. The old font is selected back
// before the DC is deleted.
SIZE RebarWindow::TextSize(const std::string& text) const {
  HDC measure = CreateCompatibleDC(nullptr);
  HGDIOBJ previous = SelectObject(measure, font_ ? HGDIOBJ(font_) : GetStockObject(DEFAULT_GUI_FONT));
  SIZE size{0, 0};
  GetTextExtentPoint32(measure, text.c_str(), int(text.size()), &size);
  TEXTMETRIC metrics;
  // The font's height replaces the measured one, so the height does not depend on the text.
  if (GetTextMetrics(measure, &metrics)) size.cy = metrics.tmHeight;
  SelectObject(measure, previous);
  DeleteDC(measure);
  return size;
}

// The room before the child: the text (its width, or the font's height on a vertical bar), the
// image, 4 around any content, and the grip's room for a band that may move.
int RebarWindow::HeaderSize(const Band& band) const {
  if (!Shown(band)) return 0;
  const bool vertical = Vertical();
  int size = 0;
  bool content = false;
  if (!band.text.empty()) {
    const SIZE text = TextSize(band.text);
    size = vertical ? text.cy : text.cx;
    content = true;
  }
  if (band.image >= 0) {
    // The gap between text and image. A movable band on a horizontal bar with text 30 wide and an
    // image 16 wide gets 30 + 2 + 16 + 4 + 9 = 61.
    if (content) size += 2;
    int cx = 0, cy = 0;
    if (images_ && ImageList_GetIconSize(images_, &cx, &cy)) {
      content = true;
      size += vertical ? cy : cx;
    } else if (!content) {
      // An image index without a usable image list still reserves 4, but does not count as
      // content, so the 4 below is not added as well.
      size += 4;
    }
  }
  if (content) size += 4;
  if (Movable(band)) size += kGripRoom;
  return size;
}

// How thick a band is across the bar without its child.
int RebarWindow::ContentThickness(const Band& band) const {
  int thickness = 0;
  // Text is drawn horizontally on a vertical bar too, so there its width makes the thickness. On a
  // horizontal bar text 13 high gives 17 and an icon 16 high gives 20; the larger one, 20, wins.
  if (!band.text.empty()) {
    const SIZE text = TextSize(band.text);
    thickness = (Vertical() ? text.cx : text.cy) + 4;
  }
  int cx = 0, cy = 0;
  if (band.image >= 0 && images_ && ImageList_GetIconSize(images_, &cx, &cy))
    thickness = std::max(thickness, (Vertical() ? cx : cy) + 4);
  return thickness;
}

// The bands' rows as they stand: a break or a band that does not fit starts a row.
std::vector<std::vector<int>> RebarWindow::Rows() const {
  std::vector<std::vector<int>> rows;
  for (int i = 0; i < Count(); ++i)
    if (Shown(bands_[std::size_t(i)]) && bands_[std::size_t(i)].row >= 0) {
      const std::size_t row = std::size_t(bands_[std::size_t(i)].row);
      if (rows.size() <= row) rows.resize(row + 1);
      rows[row].push_back(i);
    }
  return rows;
}

// Works in three passes: share the shown bands out to rows, give each row its thickness and each
// band its rectangle, then move the children. The parent hears of a new total thickness only after
// all that is done.
void RebarWindow::Layout() {
  if (laying_) return;
  laying_ = true;
  const bool vertical = Vertical();
  RECT client{};
  GetClientRect(window_, &client);
  const int length = vertical ? client.bottom - client.top : client.right - client.left;
  // Rows from breaks and from what fits.
  std::vector<std::vector<int>> rows;
  int used = 0;
  for (int i = 0; i < Count(); ++i) {
    Band& band = bands_[std::size_t(i)];
    band.row = -1;
    band.header = HeaderSize(band);
    if (!Shown(band)) continue;
    const int wanted = std::max(band.cx, band.header + band.cxMinChild);
    // A band longer than the whole bar still gets a row, since a row's first band is not tested
    // for fit. With length 200 and three bands of 80, the third would reach 240 and starts row 1.
    if (rows.empty() || (band.style & RBBS_BREAK) || (!rows.back().empty() && used + wanted > length)) {
      rows.emplace_back();
      used = 0;
    }
    rows.back().push_back(i);
    band.row = int(rows.size()) - 1;
    used += wanted;
  }
  rowThickness_.assign(rows.size(), 0);
  int across = 0;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    int thickness = 0;
    for (int i : rows[r]) {
      const Band& band = bands_[std::size_t(i)];
      int childThickness = band.cyMinChild;
      // Without a given minimum, the child's present size across the bar counts.
      if (band.child && childThickness == 0) {
        RECT bounds{};
        GetWindowRect(band.child, &bounds);
        childThickness = vertical ? bounds.right - bounds.left : bounds.bottom - bounds.top;
      }
      thickness = std::max({thickness, childThickness, ContentThickness(band)});
    }
    if (thickness == 0) thickness = kEmptyRowThickness;
    rowThickness_[r] = thickness;
    int along = 0;
    for (std::size_t k = 0; k < rows[r].size(); ++k) {
      Band& band = bands_[std::size_t(rows[r][k])];
      // The same formula as in the first pass, so the bands fill the row as planned there. In a
      // row of 200 with two bands of 80, the second is stretched to 120.
      int size = std::max(band.cx, band.header + band.cxMinChild);
      // The last band of a row takes what is left of it.
      if (k + 1 == rows[r].size()) size = std::max(size, length - along);
      band.rect = vertical ? RECT{across, along, across + thickness, along + size}
                           : RECT{along, across, along + size, across + thickness};
      along += size;
    }
    across += thickness;
  }
  rowCount_ = int(rows.size());
  // Children move only once every rectangle is final, because SetWindowPos can send messages whose
  // handlers ask this bar for its layout.
  for (const Band& band : bands_) {
    if (!band.child || !Shown(band)) continue;
    RECT r = band.rect;
    if (vertical)
      r.top += band.header;
    else
      r.left += band.header;
    SetWindowPos(band.child, nullptr, r.left, r.top, std::max<int>(0, r.right - r.left),
                 std::max<int>(0, r.bottom - r.top), SWP_NOZORDER | SWP_NOACTIVATE);
  }
  // Cleared before the notification: a parent may answer by resizing the bar, and the WM_SIZE from
  // that must be able to lay out.
  laying_ = false;
  InvalidateRect(window_, nullptr, TRUE);
  if (across != barHeight_) {
    // Stored before notifying, so a nested layout that arrives at the same thickness does not
    // notify again.
    barHeight_ = across;
    Notify(RBN_HEIGHTCHANGE);
  }
}

void RebarWindow::Notify(UINT code) {
  NMHDR header;
  header.code = code;
  NotifyParent(window_, header);
}

// Fields whose mask bit is clear keep their value, so RB_SETBANDINFO can change a single property.
// On insertion they keep the defaults of Band.
void RebarWindow::SetBand(Band& band, const REBARBANDINFO& info) {
  if (info.fMask & RBBIM_STYLE) band.style = info.fStyle;
  if (info.fMask & RBBIM_COLORS) {
    band.fore = info.clrFore;
    band.back = info.clrBack;
  }
  if (info.fMask & RBBIM_TEXT) band.text = info.lpText ? std::string(info.lpText) : std::string();
  if (info.fMask & RBBIM_IMAGE) band.image = info.iImage;
  if (info.fMask & RBBIM_CHILD) {
    band.child = info.hwndChild;
    // The rebar places its bands' children: they live on it.
    if (band.child && GetParent(band.child) != window_) SetParent(band.child, window_);
  }
  if (info.fMask & RBBIM_CHILDSIZE) {
    band.cxMinChild = int(info.cxMinChild);
    band.cyMinChild = int(info.cyMinChild);
  }
  if (info.fMask & RBBIM_SIZE) band.cx = int(info.cx);
  if (info.fMask & RBBIM_ID) band.id = info.wID;
  if (info.fMask & RBBIM_LPARAM) band.param = info.lParam;
}

void RebarWindow::GetBand(const Band& band, REBARBANDINFO& info) const {
  if (info.fMask & RBBIM_STYLE) info.fStyle = band.style;
  if (info.fMask & RBBIM_COLORS) {
    info.clrFore = band.fore;
    info.clrBack = band.back;
  }
  // The cch test also keeps cch - 1 from wrapping round at zero. Longer text is cut: with cch 4,
  // "Files" comes back as "Fil" and the terminator.
  if ((info.fMask & RBBIM_TEXT) && info.lpText && info.cch > 0) {
    const std::size_t n = std::min<std::size_t>(band.text.size(), info.cch - 1);
    band.text.copy(info.lpText, n);
    info.lpText[n] = '\0';
  }
  if (info.fMask & RBBIM_IMAGE) info.iImage = band.image;
  if (info.fMask & RBBIM_CHILD) info.hwndChild = band.child;
  if (info.fMask & RBBIM_CHILDSIZE) {
    info.cxMinChild = UINT(band.cxMinChild);
    info.cyMinChild = UINT(band.cyMinChild);
  }
  // Reports the length from the last layout, not the cx that was set, so a stretched band reads
  // back longer than was asked for.
  if (info.fMask & RBBIM_SIZE) info.cx = UINT(std::max(0, int(Vertical() ? band.rect.bottom - band.rect.top : band.rect.right - band.rect.left)));
  if (info.fMask & RBBIM_ID) info.wID = band.id;
  if (info.fMask & RBBIM_LPARAM) info.lParam = band.param;
}

RBHITTESTINFO RebarWindow::HitTest(POINT p) const {
  RBHITTESTINFO hit;
  hit.pt = p;
  hit.flags = RBHT_NOWHERE;
  for (int i = 0; i < Count(); ++i) {
    const Band& band = bands_[std::size_t(i)];
    if (!Shown(band) || !PtInRect(&band.rect, p)) continue;
    hit.iBand = i;
    const int into = Vertical() ? p.y - band.rect.top : p.x - band.rect.left;
    // With a header of 40 on a movable band, 0 to 8 is the grabber, 9 to 39 the caption, and from
    // 40 on the client part.
    if (into >= band.header)
      hit.flags = RBHT_CLIENT;
    else
      hit.flags = Movable(band) && into < kGripRoom ? RBHT_GRABBER : RBHT_CAPTION;
    break;
  }
  return hit;
}

// Drops the dragged band where the pointer is: into the row under it, before the first band
// whose middle lies beyond it, or into a new last row below the others.
void RebarWindow::MoveTo(int dragged, POINT p) {
  const bool vertical = Vertical();
  const int across = vertical ? p.x : p.y;
  const int along = vertical ? p.y : p.x;
  std::vector<std::vector<int>> rows = Rows();
  int target = 0;
  int edge = 0;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    // With rows 20 and 30 thick, 25 falls into row 1, and 50 or more lies below the bar and opens
    // a new row. A position above the bar ends in row 0.
    edge += rowThickness_[r];
    target = int(r);
    if (across < edge) break;
  }
  if (across >= barHeight_) target = int(rows.size());
  // A row emptied here stays in the list for now; removing it would shift the rows after it and
  // make target point at the wrong one.
  for (auto& row : rows) row.erase(std::remove(row.begin(), row.end(), dragged), row.end());
  if (target >= int(rows.size())) rows.emplace_back();
  std::vector<int>& row = rows[std::size_t(target)];
  auto at = row.begin();
  while (at != row.end()) {
    const RECT& r = bands_[std::size_t(*at)].rect;
    const int middle = vertical ? (r.top + r.bottom) / 2 : (r.left + r.right) / 2;
    // With other bands in the row at 0 to 80 and 80 to 200, the middles are 40 and 140: dropping
    // at 100 inserts between them.
    if (middle > along) break;
    ++at;
  }
  row.insert(at, dragged);
  // The new order: rows one after the other, each but the first starting with a break.
  std::vector<int> order;
  std::vector<bool> breaks(bands_.size(), false);
  bool first = true;
  for (const auto& each : rows) {
    if (each.empty()) continue;
    // Rows that came about only because a band did not fit get an explicit break here too, so the
    // arrangement no longer depends on the bar's length alone.
    if (!first) breaks[std::size_t(each.front())] = true;
    first = false;
    order.insert(order.end(), each.begin(), each.end());
  }
  for (int i = 0; i < Count(); ++i)
    if (!Shown(bands_[std::size_t(i)])) order.push_back(i);  // hidden bands keep the end
  std::vector<int> unchanged(bands_.size());
  for (int i = 0; i < Count(); ++i) unchanged[std::size_t(i)] = i;
  const bool reordered = order != unchanged;
  // Under RBS_FIXEDORDER a drag may still change breaks, for instance put the last band in a row
  // of its own, but not the order.
  if (reordered && (GetWindowLong(window_, GWL_STYLE) & RBS_FIXEDORDER)) return;
  bool changed = reordered;
  std::vector<Band> moved;
  moved.reserve(bands_.size());
  for (int i : order) {
    Band band = bands_[std::size_t(i)];
    const bool wasBreak = (band.style & RBBS_BREAK) != 0;
    if (Shown(band) && breaks[std::size_t(i)] != wasBreak) {
      band.style = breaks[std::size_t(i)] ? band.style | RBBS_BREAK : band.style & ~RBBS_BREAK;
      changed = true;
    }
    moved.push_back(std::move(band));
  }
  // This runs for every mouse move of a drag, so a move that changes nothing must not lay out,
  // repaint or notify.
  if (!changed) return;
  bands_ = std::move(moved);
  // The drag goes on with the next mouse move, so the index has to name the band's new place.
  dragging_ = int(std::find(order.begin(), order.end(), dragged) - order.begin());
  Layout();
  Notify(RBN_LAYOUTCHANGED);
}

// Draws only the header, in the order grip, image, text, with at moving along the bar. The rest of
// the band is left to the child and the background.
void RebarWindow::PaintBand(HDC dc, const Band& band) {
  const bool vertical = Vertical();
  RECT r = band.rect;
  if (band.back != CLR_DEFAULT) {
    HBRUSH brush = CreateSolidBrush(band.back);
    RECT head = r;
    if (vertical)
      head.bottom = head.top + band.header;
    else
      head.right = head.left + band.header;
    FillRect(dc, &head, brush);
    DeleteObject(brush);
  }
  int at = vertical ? r.top : r.left;
  if (Movable(band)) {
    // Two raised lines, two pixels each, along the band's start.
    for (int k = 0; k < 2; ++k) {
      RECT line = vertical ? RECT{r.left, at + 1 + 2 * k, r.right, at + 3 + 2 * k}
                           : RECT{at + 1 + 2 * k, r.top, at + 3 + 2 * k, r.bottom};
      DrawEdge(dc, &line, BDR_RAISEDINNER, BF_RECT);
    }
    at += kGripRoom - 2;  // content starts 2 pixels after the grip's 5
  }
  int cx = 0, cy = 0;
  // An index past the end of the image list draws nothing and leaves at where it is, so the text
  // moves up to the image's place.
  if (band.image >= 0 && images_ && band.image < ImageList_GetImageCount(images_) &&
      ImageList_GetIconSize(images_, &cx, &cy)) {
    if (vertical) {
      ImageList_Draw(images_, band.image, dc, (r.left + r.right - cx) / 2, at, ILD_TRANSPARENT);
      at += cy + 1;
    } else {
      ImageList_Draw(images_, band.image, dc, at, (r.top + r.bottom - cy) / 2, ILD_TRANSPARENT);
      at += cx + 1;
    }
  }
  if (!band.text.empty()) {
    // Text ends where the child starts. In the header of 61 from above, the image stands at 7 to
    // 23 and the text has 24 to 61.
    const int end = (vertical ? r.top : r.left) + band.header;
    RECT text = vertical ? RECT{r.left, at, r.right, end} : RECT{at, r.top, end, r.bottom};
    SetTextColor(dc, band.fore != CLR_DEFAULT ? band.fore : GetSysColor(COLOR_BTNTEXT));
    DrawText(dc, band.text.c_str(), int(band.text.size()), &text,
             DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | (vertical ? DT_CENTER : DT_LEFT));
  }
}

// Font, background mode and text colour are put back at the end, because with WM_PRINTCLIENT the
// DC belongs to the caller.
void RebarWindow::Paint(HDC dc) {
  RECT client{};
  GetClientRect(window_, &client);
  FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
  HGDIOBJ oldFont = SelectObject(dc, font_ ? HGDIOBJ(font_) : GetStockObject(DEFAULT_GUI_FONT));
  const int oldMode = SetBkMode(dc, TRANSPARENT);
  const COLORREF oldColor = GetTextColor(dc);
  for (const Band& band : bands_)
    if (Shown(band) && band.row >= 0) PaintBand(dc, band);
  SetTextColor(dc, oldColor);
  SetBkMode(dc, oldMode);
  SelectObject(dc, oldFont);
}

LRESULT RebarWindow::Handle(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case RB_INSERTBAND: {
      const auto* info = reinterpret_cast<const REBARBANDINFO*>(lParam);
      if (!info) return FALSE;
      Band band;
      SetBand(band, *info);
      // -1, the usual value for appending, and an index past the end both add the band last.
      const int index = int(wParam) < 0 || int(wParam) > Count() ? Count() : int(wParam);
      bands_.insert(bands_.begin() + index, std::move(band));
      Layout();
      return TRUE;
    }
    case RB_DELETEBAND: {
      if (!Valid(wParam)) return FALSE;
      bands_.erase(bands_.begin() + std::ptrdiff_t(wParam));
      // Indexes after the erased band shift down by one, so a drag still going on could otherwise
      // seize another band.
      dragging_ = -1;
      Layout();
      return TRUE;
    }
    case RB_SETBANDINFO: {
      const auto* info = reinterpret_cast<const REBARBANDINFO*>(lParam);
      if (!Valid(wParam) || !info) return FALSE;
      SetBand(bands_[wParam], *info);
      Layout();
      return TRUE;
    }
    case RB_GETBANDINFO: {
      auto* info = reinterpret_cast<REBARBANDINFO*>(lParam);
      if (!Valid(wParam) || !info) return FALSE;
      GetBand(bands_[wParam], *info);
      return TRUE;
    }
    case RB_SETBARINFO: {
      const auto* info = reinterpret_cast<const REBARINFO*>(lParam);
      if (!info) return FALSE;
      if (info->fMask & RBIM_IMAGELIST) images_ = info->himl;
      Layout();
      return TRUE;
    }
    case RB_GETBARINFO: {
      auto* info = reinterpret_cast<REBARINFO*>(lParam);
      if (!info) return FALSE;
      if (info->fMask & RBIM_IMAGELIST) info->himl = images_;
      return TRUE;
    }
    case RB_GETRECT: {
      auto* rect = reinterpret_cast<RECT*>(lParam);
      // A hidden band is refused because Layout skips it, and its rectangle may be left from the
      // time it was shown.
      if (!Valid(wParam) || !rect || !Shown(bands_[wParam])) return FALSE;
      *rect = bands_[wParam].rect;
      return TRUE;
    }
    case RB_GETBANDBORDERS: {
      auto* rect = reinterpret_cast<RECT*>(lParam);
      if (!Valid(wParam) || !rect) return 0;
      *rect = RECT{0, 0, 0, 0};
      (Vertical() ? rect->top : rect->left) = HeaderSize(bands_[wParam]);
      return 0;
    }
    case RB_GETBANDCOUNT:
      return Count();
    case RB_GETROWCOUNT:
      return rowCount_;
    case RB_GETROWHEIGHT: {
      // wParam is the index of a band, not of a row; the answer is the thickness of the row that
      // band is in. Hidden bands give 0.
      if (!Valid(wParam) || bands_[wParam].row < 0) return 0;
      return rowThickness_[std::size_t(bands_[wParam].row)];
    }
    case RB_GETBARHEIGHT:
      return barHeight_;
    case RB_IDTOINDEX:
      for (int i = 0; i < Count(); ++i)
        if (bands_[std::size_t(i)].id == UINT(wParam)) return i;
      return -1;
    case RB_HITTEST: {
      auto* hit = reinterpret_cast<RBHITTESTINFO*>(lParam);
      if (!hit) return -1;
      *hit = HitTest(hit->pt);
      return hit->iBand;
    }
    case RB_MOVEBAND: {
      if (!Valid(wParam) || !Valid(WPARAM(lParam))) return FALSE;
      Band band = std::move(bands_[wParam]);
      bands_.erase(bands_.begin() + std::ptrdiff_t(wParam));
      // lParam is the final index, counted after the removal: moving band 0 to 2 in A, B, C gives
      // B, C, A.
      bands_.insert(bands_.begin() + lParam, std::move(band));
      Layout();
      return TRUE;
    }
    case WM_SIZE:
      Layout();
      return 0;
    case WM_SETFONT:
    case WM_GETFONT:
      // The bands repaint as they are laid out again: no further repaint is asked for.
      return *AnswerFontAndRedraw(msg, wParam, lParam, font_, nullptr, [this](ViewChange) { Layout(); }, [] {});
    case WM_ERASEBKGND: {
      RECT client{};
      GetClientRect(window_, &client);
      FillRect(reinterpret_cast<HDC>(wParam), &client, GetSysColorBrush(COLOR_BTNFACE));
      return 1;
    }
    case WM_PAINT:
      return PaintMessage(window_, wParam, [this](HDC dc) { Paint(dc); });
    case WM_PRINTCLIENT:
      Paint(reinterpret_cast<HDC>(wParam));
      return 0;
    case WM_LBUTTONDOWN: {
      const RBHITTESTINFO hit = HitTest(PointOf(lParam));
      // Image and text start a drag as well as the grip does. Capture keeps the mouse moves coming
      // when the pointer leaves the bar.
      if (hit.iBand >= 0 && hit.flags != RBHT_CLIENT && Movable(bands_[std::size_t(hit.iBand)])) {
        dragging_ = hit.iBand;
        SetCapture(window_);
      }
      return 0;
    }
    case WM_MOUSEMOVE:
      if (dragging_ >= 0 && Valid(WPARAM(dragging_)) && GetCapture() == window_) MoveTo(dragging_, PointOf(lParam));
      return 0;
    case WM_LBUTTONUP:
      // ReleaseCapture sends WM_CAPTURECHANGED to this window, so that case runs first and has
      // already ended the drag.
      if (dragging_ >= 0 && GetCapture() == window_) ReleaseCapture();
      dragging_ = -1;
      return 0;
    // Also ends the drag when another window takes the capture before the button is released.
    case WM_CAPTURECHANGED:
      dragging_ = -1;
      return 0;
    case WM_SETCURSOR:
      break;
    default:
      break;
  }
  return DefWindowProc(window_, msg, wParam, lParam);
}

LRESULT RebarProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
  return ClassWindows<RebarWindow>::Dispatch(window, msg, wParam, lParam);
}

}  // namespace
}  // namespace platform::rebar

namespace platform {

void RegisterRebarClass() { RegisterControlClass(kRebarClassName, rebar::RebarProc, LoadCursor(nullptr, IDC_ARROW)); }

namespace {
// Registration happens as a side effect of initialising this constant, before main runs; the comma
// expression only supplies a value for it.
const bool kRebarClassRegistered = (RegisterRebarClass(), true);
}  // namespace

}  // namespace platform
