// The skinned list view: skin application, the linked bars per view style, scrolling from them,
// and the taken-over column header.
#include "skin/controls/SkinListView.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "skin/controls/ScrollBar.h"
#include "skin/controls/SkinPaint.h"
#include "skin/data/ControlRecords.h"
#include "skin/data/SkinData.h"
#include "vcl/Canvas.h"
#include "vcl/ControlMessages.h"
#include "win32/Header.h"
#include "win32/ListView.h"
#include "win32/WindowFrame.h"
#include "win32/ScopedFlag.h"
#include "win32/Windows.h"

namespace {

using FlagScope = platform::ScopedFlag;

}  // namespace

TspSkinCustomListView::TspSkinCustomListView(TComponent* owner)
    : TspSkinFramelessView(owner, "listview") {
  // Gives the view the binding's default font to start with, before a skin is applied.
  Font()->Assign(binding_.DefaultFont());
}

TspSkinCustomListView::~TspSkinCustomListView() {
  // The replaced window procedure captures this object, so the header must get its own back before
  // the object goes.
  ReleaseHeader();
}

// ---- skin ----

bool TspSkinCustomListView::ClientRecordFits(const TspDataSkinControl& record) const {
  return dynamic_cast<const TspDataSkinListView*>(&record) != nullptr;
}

void TspSkinCustomListView::ChangeSkinData() {
  binding_.ApplySkin<TspDataSkinListView>(SkinDataName, UseSkinFont);
  // Runs after the skin is applied, so the bars are ranged against the view's new state. The
  // header needs no more than an invalidation, because PaintHeader reads its skin again.
  SyncScrollBars();
  if (ViewStyle() == vsReport && header_) InvalidateRect(header_, nullptr, TRUE);
}

// Drops what was cached from the skin, so no record of it is kept for drawing. The next
// PaintHeader reads the header skin afresh.
void TspSkinCustomListView::SkinFreed() {
  headerSkin_ = {};
  headerRecordIndex_ = -1;
}

// ---- window ----

void TspSkinCustomListView::WndProc(TMessage& message) {
  // The list creates its own header, and this notice gives the earliest hold on it: the low word
  // names the event and LParam carries the child window. Children of other classes are left alone.
  if (message.Msg == WM_PARENTNOTIFY && LOWORD(message.WParam) == WM_CREATE) {
    auto* child = reinterpret_cast<HWND>(message.LParam);
    char name[81] = {};
    GetClassName(child, name, int(sizeof name));
    if (std::strcmp(name, "SysHeader32") == 0 && ShowColumnHeaders()) TakeOverHeader(child);
  }
  // The native handling runs first, so the scroll positions read afterwards are the new ones.
  TCustomListView::WndProc(message);
  switch (message.Msg) {
    case WM_SIZE:
    case WM_PAINT:
      // Showing or hiding a bar can resize the list and bring another WM_SIZE or WM_PAINT here, so
      // those are ignored during a sync.
      if (!binding_.Syncing()) SyncScrollBars();
      break;
    // The wheel and keys scroll natively: the bars follow at once.
    case WM_KEYDOWN:
    case WM_LBUTTONUP:
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL:
    case WM_VSCROLL:
    case WM_HSCROLL:
      SyncScrollBars();
      break;
    default:
      break;
  }
}

// ---- linked bars ----

int TspSkinCustomListView::ItemHeight() {
  RECT r{};
  // The first item stands for all rows. An empty list gives 0, so VScrolled then scrolls by
  // nothing.
  if (!ListView_GetItemRect(Handle(), 0, &r, LVIR_BOUNDS)) return 0;
  return r.bottom - r.top;
}

// Copies the native scroll state to the linked bars, in the units of the current view style. It
// does nothing while a bar is driving the list, since writing back then would disturb the position
// being applied. The last positions stored here are what VScrolled and HScrolled measure their
// movement from.
void TspSkinCustomListView::SyncScrollBars() {
  if (!HandleAllocated() || fromScrollBar_ || Width() < 6 || Height() < 6 || binding_.Syncing()) return;
  if (ComponentState().Contains(csLoading)) return;
  HWND list = Handle();
  TspSkinScrollBar* vScrollBar = binding_.VScrollBar();
  TspSkinScrollBar* hScrollBar = binding_.HScrollBar();
  bool changed = false;
  int vMin = 0, vMax = 0, hMin = 0, hMax = 0;
  GetScrollRange(list, SB_VERT, &vMin, &vMax);
  GetScrollRange(list, SB_HORZ, &hMin, &hMax);
  const int vPos = GetScrollPos(list, SB_VERT), hPos = GetScrollPos(list, SB_HORZ);
  const bool visible = Visible();
  switch (ViewStyle()) {
    case vsIcon:
    case vsSmallIcon: {
      if (vScrollBar) {
        changed |= binding_.ShowBar(vScrollBar, vMax > Height() && visible);
        if (vScrollBar->Visible()) {
          vScrollBar->SetRange(vMin, vMax, vPos, Height());
          lastVPosition_ = vPos;
        }
      }
      if (hScrollBar) {
        changed |= binding_.ShowBar(hScrollBar, hMax > Width() && visible);
        if (hScrollBar->Visible()) {
          hScrollBar->SetRange(hMin, hMax, hPos, Width());
          lastHPosition_ = hPos;
        }
      }
      break;
    }
    case vsList: {
      if (vScrollBar) changed |= binding_.ShowBar(vScrollBar, false);
      if (hScrollBar) {
        int itemWidth = 1;
        RECT r{};
        if (ListView_GetItemCount(list) > 0 && ListView_GetItemRect(list, 0, &r, LVIR_BOUNDS)) {
          // At least 1, because the page size below is a division by it.
          itemWidth = std::max(1, int(r.right - r.left));
        }
        changed |= binding_.ShowBar(hScrollBar, ListView_GetCountPerPage(list) < ListView_GetItemCount(list) && visible);
        if (hScrollBar->Visible()) {
          // The range counts columns in this style, so the page does too: a width of 300 with 100
          // pixel items makes a page of 3.
          hScrollBar->SetRange(hMin, hMax, hPos, Width() / itemWidth);
          lastHPosition_ = hPos;
        }
      }
      break;
    }
    case vsReport: {
      if (vScrollBar) {
        const int perPage = ListView_GetCountPerPage(list);
        // vMax is the last row's index, so the row count is vMax + 1. With vMax 19 and 20 rows per
        // page, 20 < 20 is false and the bar stays hidden.
        changed |= binding_.ShowBar(vScrollBar, perPage < vMax + 1 && visible);
        if (vScrollBar->Visible()) {
          vScrollBar->SetRange(vMin, vMax, vPos, perPage);
          lastVPosition_ = vPos;
        }
      }
      if (hScrollBar) {
        changed |= binding_.ShowBar(hScrollBar, hMax > Width() && visible);
        if (hScrollBar->Visible()) {
          hScrollBar->SetRange(hMin, hMax, hPos, Width());
          lastHPosition_ = hPos;
        }
      }
      break;
    }
  }
  // Passes on whether any bar was shown or hidden, so the binding can finish the layout once for
  // both.
  binding_.FinishSync(changed);
}

void TspSkinCustomListView::VScrolled() {
  TspSkinScrollBar* vScrollBar = binding_.VScrollBar();
  if (!vScrollBar || !HandleAllocated()) return;
  {
    // Scrolling makes the list send messages that end in SyncScrollBars; the flag makes that call
    // return at once.
    FlagScope scope(fromScrollBar_);
    const int delta = vScrollBar->Position() - lastVPosition_;
    if (ViewStyle() == vsIcon || ViewStyle() == vsSmallIcon) {
      Scroll(0, delta);
    } else {
      // Positions count rows here while Scroll takes pixels. Moving from 10 to 13 with 17 pixel
      // rows scrolls by 51.
      Scroll(0, delta * ItemHeight());
    }
    // The sync was held off during the scroll, so the new base position is stored here. Otherwise
    // the next movement would be counted from the old one.
    lastVPosition_ = vScrollBar->Position();
  }
}

void TspSkinCustomListView::HScrolled() {
  TspSkinScrollBar* hScrollBar = binding_.HScrollBar();
  if (!hScrollBar || !HandleAllocated()) return;
  FlagScope scope(fromScrollBar_);
  const int delta = hScrollBar->Position() - lastHPosition_;
  if (ViewStyle() == vsList) {
    // The list moves by whole columns: one line message per column.
    const WPARAM code = delta < 0 ? SB_LINELEFT : SB_LINERIGHT;
    // A delta of -2 sends SB_LINELEFT twice; a delta of 0 sends nothing.
    for (int i = 0; i < std::abs(delta); ++i) SendMessage(Handle(), WM_HSCROLL, code, 0);
  } else {
    Scroll(delta, 0);
  }
  lastHPosition_ = hScrollBar->Position();
}

// ---- header ----

void TspSkinCustomListView::TakeOverHeader(HWND header) {
  // Any header taken earlier gets its procedure back first, because the fields hold just one
  // header and its previous procedure.
  ReleaseHeader();
  header_ = header;
  previousHeaderProc_ = SetWindowProc(header, [this](HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
    return HeaderWndProc(window, msg, wParam, lParam);
  });
}

// Can be called with no header taken: the procedure is put back only if both fields are set, and
// the press state is reset either way.
void TspSkinCustomListView::ReleaseHeader() {
  if (header_ && previousHeaderProc_) SetWindowProc(header_, previousHeaderProc_);
  header_ = nullptr;
  previousHeaderProc_ = nullptr;
  activeSection_ = -1;
  headerDown_ = headerPressed_ = false;
}

void TspSkinCustomListView::InvalidateHeader() {
  if (header_) RedrawWindow(header_, nullptr, nullptr, RDW_INVALIDATE);
}

LRESULT TspSkinCustomListView::HeaderWndProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_WINDOWPOSCHANGING: {
      // Four pixels wider than asked, so no gap shows past the last section beside a frameless list.
      auto* pos = reinterpret_cast<WINDOWPOS*>(lParam);
      // With SWP_NOSIZE the cx field is ignored by Windows, so it is left alone.
      if (!(pos->flags & SWP_NOSIZE)) pos->cx += 4;
      return 0;
    }
    case WM_PAINT:
      PaintHeader(reinterpret_cast<HDC>(wParam));
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_NCDESTROY: {
      // The window goes with the list's: nothing to put back.
      WNDPROC previous = std::move(previousHeaderProc_);
      // The fields are cleared before the last call, which is why the previous procedure was moved
      // to a local: the header still has to receive this message.
      header_ = nullptr;
      previousHeaderProc_ = nullptr;
      activeSection_ = -1;
      headerDown_ = headerPressed_ = false;
      return CallWindowProc(previous, window, msg, wParam, lParam);
    }
    default:
      break;
  }
  const LRESULT result = CallWindowProc(previousHeaderProc_, window, msg, wParam, lParam);
  // The cast to short keeps the sign, since under the capture the pointer can be left of or above
  // the header. The values have meaning only for the mouse messages below.
  const int x = short(LOWORD(lParam)), y = short(HIWORD(lParam));
  switch (msg) {
    case WM_LBUTTONDOWN:
      HeaderPressAt(x, y);
      break;
    case WM_MOUSEMOVE:
      // Under the capture no leave arrives: the pressed look follows the pointer here.
      if (headerDown_) {
        // activeSection_ stays at the pressed section while the pointer wanders, so coming back
        // over it restores the pressed look.
        const bool over = SectionAt(x, y) == activeSection_;
        if (over != headerPressed_) {
          headerPressed_ = over;
          InvalidateHeader();
        }
      }
      break;
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED:
    case WM_CANCELMODE:
      // Losing the capture or a cancel matters only during a press. A button release resets the
      // state regardless.
      if (msg != WM_LBUTTONUP && !headerDown_) break;
      headerDown_ = headerPressed_ = false;
      activeSection_ = -1;
      InvalidateHeader();
      break;
    default:
      break;
  }
  return result;
}

// Returns a visual position, not an item index, or -1 when no section is hit. PaintHeader compares
// it with its own loop position.
int TspSkinCustomListView::SectionAt(int x, int y) {
  const int count = header_ ? Header_GetItemCount(header_) : 0;
  for (int i = 0; i < count; ++i) {
    const TRect r = GetHeaderSectionRect(i);
    if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return i;
  }
  return -1;
}

void TspSkinCustomListView::HeaderPressAt(int x, int y) {
  activeSection_ = SectionAt(x, y);
  HDHITTESTINFO hit{};
  hit.pt.x = x;
  hit.pt.y = y;
  SendMessage(header_, HDM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
  // A press on a divider starts a column resize, so it must not give the section a pressed look.
  // The flag is tested as a bit of the hit result.
  headerDown_ = activeSection_ != -1 && !(hit.flags & HHT_ONDIVIDER);
  headerPressed_ = headerDown_;
  InvalidateHeader();
}

namespace {

// The header item shown at `index`: the order array maps it once columns can be dragged.
int SectionItem(HWND header, bool fullDrag, int index) {
  if (!fullDrag) return index;
  const int count = Header_GetItemCount(header);
  if (index < 0 || index >= count) return index;
  std::vector<int> order(std::size_t(count), 0);
  // If the order cannot be read the position itself is used, as it is for a position out of range.
  // With the order {2, 0, 1}, position 0 shows item 2.
  if (!Header_GetOrderArray(header, count, order.data())) return index;
  return order[std::size_t(index)];
}

}  // namespace

TRect TspSkinCustomListView::GetHeaderSectionRect(int index) {
  RECT r{};
  if (header_) Header_GetItemRect(header_, SectionItem(header_, FullDrag(), index), &r);
  return r;
}

// Called at the start of painting, so a changed skin or HeaderSkinDataName takes effect at the
// next repaint.
void TspSkinCustomListView::HGetSkinData() {
  headerSkin_ = SkinControls::ReadHeaderSkin(binding_.SkinData(), HeaderSkinDataName, &headerRecordIndex_);
}

void TspSkinCustomListView::DrawHeaderSection(TCanvas* canvas, TListColumn* column, bool first, bool pressed,
                                              const TRect& rect) {
  const int w = rect.right - rect.left, h = rect.bottom - rect.top;
  // A column narrowed to nothing has no area and needs no bitmap.
  if (w <= 0 || h <= 0) return;
  auto face = std::make_unique<TBitmap>();
  face->SetSize(w, h);
  TCanvas* c = face->Canvas();
  const auto state = pressed ? SkinControls::HeaderFace::Pressed
                     : first ? SkinControls::HeaderFace::Hot
                             : SkinControls::HeaderFace::Normal;
  const TColor textColor = SkinControls::DrawHeaderFace(face.get(), headerSkin_, state);
  c->Font()->Assign(Font());
  // Set after Assign, which would otherwise put the list font's colour in place of the one that
  // suits the face.
  c->Font()->SetColor(textColor);
  // The handler takes over the caption on a finished face and gets the whole section as its
  // rectangle. It can receive a null column; without a handler, such a section shows just its
  // face.
  if (OnDrawHeaderSection) {
    OnDrawHeaderSection(c, column, pressed, Rect(0, 0, w, h));
  } else if (column) {
    SkinControls::DrawHeaderCaption(c, Rect(5, 0, w - 5, h), column->Caption(), column->Alignment(), SmallImages(),
                                    column->ImageIndex());
  }
  canvas->Draw(rect.left, rect.top, face.get());
}

void TspSkinCustomListView::PaintHeader(HDC dc) {
  if (!header_) return;
  HWND header = header_;
  PAINTSTRUCT paint{};
  // A DC handed in the message stays the caller's; only our own paint is ended here.
  HDC target = dc ? dc : BeginPaint(header, &paint);
  {
    TCanvas canvas;
    canvas.SetHandle(target);
    HGetSkinData();
    const int count = Header_GetItemCount(header);
    int maxRight = 0;
    for (int i = 0; i < count; ++i) {
      const TRect r = GetHeaderSectionRect(i);
      const int item = SectionItem(header, FullDrag(), i);
      // The native item index is checked against the collection, since the header and Columns()
      // may differ in count.
      TListColumn* column = item >= 0 && item < Columns()->Count() ? Columns()->Items(item) : nullptr;
      DrawHeaderSection(&canvas, column, false, headerPressed_ && i == activeSection_, r);
      maxRight = std::max(maxRight, int(r.right));
    }
    RECT client{};
    GetClientRect(header, &client);
    // Covers the strip from the furthest section edge to the end of the header. Since background
    // erasing is suppressed, nothing else would paint it.
    SkinControls::DrawHeaderRemainder(&canvas, headerSkin_, Rect(maxRight, 0, client.right + 1, client.bottom));
    // The canvas lets go of the DC before EndPaint releases it or the caller takes it back.
    canvas.SetHandle(nullptr);
  }
  if (!dc) EndPaint(header, &paint);
}
