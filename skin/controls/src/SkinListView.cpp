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
#include "win32/Windows.h"

namespace {

// Sets a flag for the life of a scope.
class FlagScope {
 public:
  explicit FlagScope(bool& flag) : flag_(flag), saved_(flag) { flag_ = true; }
  ~FlagScope() { flag_ = saved_; }
  FlagScope(const FlagScope&) = delete;
  FlagScope& operator=(const FlagScope&) = delete;

 private:
  bool& flag_;
  bool saved_;
};

}  // namespace

TspSkinCustomListView::TspSkinCustomListView(TComponent* owner)
    : TCustomListView(owner), defaultFont_(std::make_unique<TFont>()) {
  defaultFont_->SetName("Arial");
  defaultFont_->SetHeight(14);
  defaultFont_->SetStyle({});
  Font()->Assign(defaultFont_.get());
}

TspSkinCustomListView::~TspSkinCustomListView() {
  ReleaseHeader();
  if (skinData_) skinData_->RemoveFreeNotification(this);
  if (vScrollBar_) vScrollBar_->RemoveFreeNotification(this);
  if (hScrollBar_) hScrollBar_->RemoveFreeNotification(this);
}

// ---- skin ----

void TspSkinCustomListView::SetSkinData(TspSkinData* value) {
  if (skinData_ && skinData_ != value) skinData_->RemoveFreeNotification(this);
  skinData_ = value;
  if (skinData_) skinData_->FreeNotification(this);
  if (ComponentState().Contains(csDesigning)) return;
  if (!skinData_ || !skinData_->Empty) ChangeSkinData();
}

void TspSkinCustomListView::SetDefaultFont(const TFont* value) {
  defaultFont_->Assign(value);
  if (recordIndex_ == -1) Font()->Assign(defaultFont_.get());
}

void TspSkinCustomListView::SetDefaultColor(TColor value) {
  defaultColor_ = value;
  if (recordIndex_ == -1) SetColor(value);
}

bool TspSkinCustomListView::ClientRecordFits(const TspDataSkinControl& record) const {
  return dynamic_cast<const TspDataSkinListView*>(&record) != nullptr;
}

void TspSkinCustomListView::ChangeSkinData() {
  recordIndex_ = SkinControls::LookupRecord(skinData_, SkinDataName);
  if (recordIndex_ == -1) {
    SetColor(defaultColor_);
    Font()->Assign(defaultFont_.get());
  } else if (auto* record = dynamic_cast<const TspDataSkinListView*>(
                 skinData_->ControlRecords[std::size_t(recordIndex_)].get())) {
    SkinControls::SetCaptionFont(Font(), UseSkinFont, true, record->fontname, record->fontheight, record->fontstyle,
                                 defaultFont_.get(), skinData_);
    Font()->SetColor(record->fontcolor);
    SetColor(record->bgcolor);
  }
  // The text table names the character set whatever the record.
  if (skinData_ && skinData_->ResourceStrData()) {
    Font()->SetCharset(TFontCharset(skinData_->ResourceStrData()->CharSet));
  } else {
    Font()->SetCharset(defaultFont_->Charset());
  }
  SyncScrollBars();
  if (ViewStyle() == vsReport && header_) InvalidateRect(header_, nullptr, TRUE);
}

void TspSkinCustomListView::Loaded() {
  TCustomListView::Loaded();
  ChangeSkinData();
}

void TspSkinCustomListView::Notification(TComponent* component, TOperation operation) {
  TCustomListView::Notification(component, operation);
  if (operation != opRemove) return;
  if (component == skinData_) {
    skinData_ = nullptr;
    headerSkin_ = {};
    headerRecordIndex_ = -1;
    if (!ComponentState().Contains(csDestroying)) ChangeSkinData();
  }
  if (component == vScrollBar_) vScrollBar_ = nullptr;
  if (component == hScrollBar_) hScrollBar_ = nullptr;
}

// ---- window ----

void TspSkinCustomListView::CreateParams(TCreateParams& params) {
  TCustomListView::CreateParams(params);
  params.Style &= ~(WS_HSCROLL | WS_VSCROLL);
}

void TspSkinCustomListView::Dispatch(TMessage& message) {
  switch (message.Msg) {
    // No frame and no native bars: the whole window is client, whatever styles the list sets.
    case WM_NCCALCSIZE:
    case WM_NCPAINT:
      message.Result = 0;
      return;
    case CM_VISIBLECHANGED:
      TCustomListView::Dispatch(message);
      if (vScrollBar_) vScrollBar_->SetVisible(Visible());
      if (hScrollBar_) hScrollBar_->SetVisible(Visible());
      SyncScrollBars();
      return;
    default:
      TCustomListView::Dispatch(message);
  }
}

void TspSkinCustomListView::WndProc(TMessage& message) {
  if (message.Msg == WM_PARENTNOTIFY && LOWORD(message.WParam) == WM_CREATE) {
    auto* child = reinterpret_cast<HWND>(message.LParam);
    char name[81] = {};
    GetClassName(child, name, int(sizeof name));
    if (std::strcmp(name, "SysHeader32") == 0 && ShowColumnHeaders()) TakeOverHeader(child);
  }
  TCustomListView::WndProc(message);
  switch (message.Msg) {
    case WM_SIZE:
    case WM_PAINT:
      if (!syncGuard_) SyncScrollBars();
      break;
    // The wheel and keys scroll natively: the bars follow at once.
    case WM_KEYDOWN:
    case WM_LBUTTONUP:
    case WM_MOUSEWHEEL:
    case WM_VSCROLL:
    case WM_HSCROLL:
      SyncScrollBars();
      break;
    default:
      break;
  }
}

// ---- linked bars ----

void TspSkinCustomListView::SetVScrollBar(TspSkinScrollBar* value) {
  if (vScrollBar_ && vScrollBar_ != value) vScrollBar_->RemoveFreeNotification(this);
  vScrollBar_ = value;
  if (vScrollBar_) {
    vScrollBar_->FreeNotification(this);
    vScrollBar_->SetEnabled(true);
    vScrollBar_->SetVisible(false);
    vScrollBar_->OnChange = [this](TObject* sender) { VScrollChanged(sender); };
  }
  SyncScrollBars();
}

void TspSkinCustomListView::SetHScrollBar(TspSkinScrollBar* value) {
  if (hScrollBar_ && hScrollBar_ != value) hScrollBar_->RemoveFreeNotification(this);
  hScrollBar_ = value;
  if (hScrollBar_) {
    hScrollBar_->FreeNotification(this);
    hScrollBar_->SetEnabled(true);
    hScrollBar_->SetVisible(false);
    hScrollBar_->OnChange = [this](TObject* sender) { HScrollChanged(sender); };
  }
  SyncScrollBars();
}

int TspSkinCustomListView::ItemHeight() {
  RECT r{};
  if (!ListView_GetItemRect(Handle(), 0, &r, LVIR_BOUNDS)) return 0;
  return r.bottom - r.top;
}

bool TspSkinCustomListView::ShowBar(TspSkinScrollBar* bar, bool show) {
  if (bar->Visible() == show) return false;
  FlagScope guard(syncGuard_);
  bar->SetVisible(show);
  return true;
}

void TspSkinCustomListView::SyncScrollBars() {
  if (!HandleAllocated() || fromScrollBar_ || Width() < 6 || Height() < 6 || syncGuard_) return;
  if (ComponentState().Contains(csLoading)) return;
  HWND list = Handle();
  bool changed = false;
  int vMin = 0, vMax = 0, hMin = 0, hMax = 0;
  GetScrollRange(list, SB_VERT, &vMin, &vMax);
  GetScrollRange(list, SB_HORZ, &hMin, &hMax);
  const int vPos = GetScrollPos(list, SB_VERT), hPos = GetScrollPos(list, SB_HORZ);
  const bool visible = Visible();
  switch (ViewStyle()) {
    case vsIcon:
    case vsSmallIcon: {
      const int change = std::max(1, ItemHeight() / 2);
      if (vScrollBar_) {
        changed |= ShowBar(vScrollBar_, vMax > Height() && visible);
        if (vScrollBar_->Visible()) {
          vScrollBar_->SetSmallChange(change);
          vScrollBar_->SetLargeChange(change);
          vScrollBar_->SetRange(vMin, vMax, vPos, Height());
          lastVPosition_ = vPos;
        }
      }
      if (hScrollBar_) {
        changed |= ShowBar(hScrollBar_, hMax > Width() && visible);
        if (hScrollBar_->Visible()) {
          hScrollBar_->SetSmallChange(change);
          hScrollBar_->SetLargeChange(change);
          hScrollBar_->SetRange(hMin, hMax, hPos, Width());
          lastHPosition_ = hPos;
        }
      }
      break;
    }
    case vsList: {
      if (vScrollBar_) changed |= ShowBar(vScrollBar_, false);
      if (hScrollBar_) {
        int itemWidth = 1;
        RECT r{};
        if (ListView_GetItemCount(list) > 0 && ListView_GetItemRect(list, 0, &r, LVIR_BOUNDS)) {
          itemWidth = std::max(1, int(r.right - r.left));
        }
        changed |= ShowBar(hScrollBar_, ListView_GetCountPerPage(list) < ListView_GetItemCount(list) && visible);
        if (hScrollBar_->Visible()) {
          hScrollBar_->SetRange(hMin, hMax, hPos, Width() / itemWidth);
          hScrollBar_->SetSmallChange(1);
          hScrollBar_->SetLargeChange(1);
          lastHPosition_ = hPos;
        }
      }
      break;
    }
    case vsReport: {
      if (vScrollBar_) {
        const int perPage = ListView_GetCountPerPage(list);
        changed |= ShowBar(vScrollBar_, perPage < vMax + 1 && visible);
        if (vScrollBar_->Visible()) {
          vScrollBar_->SetRange(vMin, vMax, vPos, perPage);
          lastVPosition_ = vPos;
          vScrollBar_->SetSmallChange(1);
          vScrollBar_->SetLargeChange(std::max(1, perPage));
        }
      }
      if (hScrollBar_) {
        changed |= ShowBar(hScrollBar_, hMax > Width() && visible);
        if (hScrollBar_->Visible()) {
          hScrollBar_->SetRange(hMin, hMax, hPos, Width());
          lastHPosition_ = hPos;
        }
      }
      break;
    }
  }
  FinishSync(changed);
}

void TspSkinCustomListView::FinishSync(bool changed) {
  if (vScrollBar_ && hScrollBar_) {
    if (!vScrollBar_->Visible() && hScrollBar_->Both()) hScrollBar_->SetBoth(false);
    if (vScrollBar_->Visible() && !hScrollBar_->Both()) hScrollBar_->SetBoth(true);
  }
  if (changed && Align() != alNone && Parent()) {
    FlagScope guard(syncGuard_);
    Parent()->Realign();
  }
}

void TspSkinCustomListView::VScrollChanged(TObject*) {
  if (!vScrollBar_ || !HandleAllocated()) return;
  {
    FlagScope scope(fromScrollBar_);
    const int delta = vScrollBar_->Position() - lastVPosition_;
    if (ViewStyle() == vsIcon || ViewStyle() == vsSmallIcon) {
      Scroll(0, delta);
    } else {
      Scroll(0, delta * ItemHeight());
    }
    lastVPosition_ = vScrollBar_->Position();
  }
}

void TspSkinCustomListView::HScrollChanged(TObject*) {
  if (!hScrollBar_ || !HandleAllocated()) return;
  FlagScope scope(fromScrollBar_);
  const int delta = hScrollBar_->Position() - lastHPosition_;
  if (ViewStyle() == vsList) {
    // The list moves by whole columns: one line message per column.
    const WPARAM code = delta < 0 ? SB_LINELEFT : SB_LINERIGHT;
    for (int i = 0; i < std::abs(delta); ++i) SendMessage(Handle(), WM_HSCROLL, code, 0);
  } else {
    Scroll(delta, 0);
  }
  lastHPosition_ = hScrollBar_->Position();
}

// ---- header ----

void TspSkinCustomListView::TakeOverHeader(HWND header) {
  ReleaseHeader();
  header_ = header;
  previousHeaderProc_ = SetWindowProc(header, [this](HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
    return HeaderWndProc(window, msg, wParam, lParam);
  });
}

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
  const int x = short(LOWORD(lParam)), y = short(HIWORD(lParam));
  switch (msg) {
    case WM_LBUTTONDOWN:
      HeaderPressAt(x, y);
      break;
    case WM_MOUSEMOVE:
      // Under the capture no leave arrives: the pressed look follows the pointer here.
      if (headerDown_) {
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
  if (!Header_GetOrderArray(header, count, order.data())) return index;
  return order[std::size_t(index)];
}

}  // namespace

TRect TspSkinCustomListView::GetHeaderSectionRect(int index) {
  RECT r{};
  if (header_) Header_GetItemRect(header_, SectionItem(header_, FullDrag(), index), &r);
  return r;
}

void TspSkinCustomListView::HGetSkinData() {
  headerSkin_ = SkinControls::ReadHeaderSkin(skinData_, HeaderSkinDataName, &headerRecordIndex_);
}

void TspSkinCustomListView::DrawHeaderSection(TCanvas* canvas, TListColumn* column, bool first, bool pressed,
                                              const TRect& rect) {
  const int w = rect.right - rect.left, h = rect.bottom - rect.top;
  if (w <= 0 || h <= 0) return;
  auto face = std::make_unique<TBitmap>();
  face->SetSize(w, h);
  TCanvas* c = face->Canvas();
  const auto state = pressed ? SkinControls::HeaderFace::Pressed
                     : first ? SkinControls::HeaderFace::Hot
                             : SkinControls::HeaderFace::Normal;
  const TColor textColor = SkinControls::DrawHeaderFace(face.get(), headerSkin_, state);
  c->Font()->Assign(Font());
  c->Font()->SetColor(textColor);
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
      TListColumn* column = item >= 0 && item < Columns()->Count() ? Columns()->Items(item) : nullptr;
      DrawHeaderSection(&canvas, column, false, headerPressed_ && i == activeSection_, r);
      maxRight = std::max(maxRight, int(r.right));
    }
    RECT client{};
    GetClientRect(header, &client);
    SkinControls::DrawHeaderRemainder(&canvas, headerSkin_, Rect(maxRight, 0, client.right + 1, client.bottom));
    canvas.SetHandle(nullptr);
  }
  if (!dc) EndPaint(header, &paint);
}
