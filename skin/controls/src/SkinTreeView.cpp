// The skinned tree view: skin application, the linked bars and scrolling from them.
#include "skin/controls/SkinTreeView.h"

#include "skin/controls/ScrollBar.h"
#include "skin/controls/SkinPaint.h"
#include "skin/data/ControlRecords.h"
#include "skin/data/SkinData.h"
#include "vcl/ControlMessages.h"
#include "vcl/ImgList.h"
#include "win32/TreeView.h"
#include "win32/WindowFrame.h"
#include "win32/Windows.h"

TspSkinCustomTreeView::TspSkinCustomTreeView(TComponent* owner)
    : TCustomTreeView(owner), defaultFont_(std::make_unique<TFont>()) {
  defaultFont_->SetName("Arial");
  defaultFont_->SetHeight(14);
  defaultFont_->SetStyle({});
}

TspSkinCustomTreeView::~TspSkinCustomTreeView() {
  if (skinData_) skinData_->RemoveFreeNotification(this);
  if (vScrollBar_) vScrollBar_->RemoveFreeNotification(this);
  if (hScrollBar_) hScrollBar_->RemoveFreeNotification(this);
}

void TspSkinCustomTreeView::SetSkinData(TspSkinData* value) {
  if (skinData_ && skinData_ != value) skinData_->RemoveFreeNotification(this);
  skinData_ = value;
  if (skinData_) skinData_->FreeNotification(this);
  if (ComponentState().Contains(csDesigning)) return;
  if (!skinData_ || !skinData_->Empty) ChangeSkinData();
}

void TspSkinCustomTreeView::SetDefaultFont(const TFont* value) {
  defaultFont_->Assign(value);
  if (recordIndex_ == -1) Font()->Assign(defaultFont_.get());
}

void TspSkinCustomTreeView::SetDefaultColor(TColor value) {
  defaultColor_ = value;
  if (recordIndex_ == -1) SetColor(value);
}

bool TspSkinCustomTreeView::ClientRecordFits(const TspDataSkinControl& record) const {
  return dynamic_cast<const TspDataSkinTreeView*>(&record) != nullptr;
}

void TspSkinCustomTreeView::ChangeSkinData() {
  if (ComponentState().Contains(csLoading)) return;
  recordIndex_ = SkinControls::LookupRecord(skinData_, SkinDataName);
  if (recordIndex_ == -1) {
    SetColor(defaultColor_);
    Font()->Assign(defaultFont_.get());
  } else if (auto* record = dynamic_cast<const TspDataSkinTreeView*>(
                 skinData_->ControlRecords[std::size_t(recordIndex_)].get())) {
    SkinControls::SetCaptionFont(Font(), UseSkinFont, true, record->fontname, record->fontheight, record->fontstyle,
                                 defaultFont_.get(), skinData_);
    Font()->SetColor(record->fontcolor);
    SetColor(record->bgcolor);
  }
  if (skinData_ && skinData_->ResourceStrData()) {
    Font()->SetCharset(TFontCharset(skinData_->ResourceStrData()->CharSet));
  } else {
    Font()->SetCharset(defaultFont_->Charset());
  }
  // The images draw over the tree's own background.
  if (Images()) Images()->SetBkColor(Color());
  if (StateImages()) StateImages()->SetBkColor(Color());
  SyncScrollBars();
}

void TspSkinCustomTreeView::Loaded() {
  TCustomTreeView::Loaded();
  ChangeSkinData();
}

void TspSkinCustomTreeView::Notification(TComponent* component, TOperation operation) {
  TCustomTreeView::Notification(component, operation);
  if (operation != opRemove) return;
  if (component == skinData_) {
    skinData_ = nullptr;
    if (!ComponentState().Contains(csDestroying)) ChangeSkinData();
  }
  if (component == vScrollBar_) vScrollBar_ = nullptr;
  if (component == hScrollBar_) hScrollBar_ = nullptr;
}

void TspSkinCustomTreeView::Change(TTreeNode* node) {
  TCustomTreeView::Change(node);
  SyncScrollBars();
}

void TspSkinCustomTreeView::CreateParams(TCreateParams& params) {
  TCustomTreeView::CreateParams(params);
  params.Style &= ~(WS_HSCROLL | WS_VSCROLL);
}

void TspSkinCustomTreeView::Dispatch(TMessage& message) {
  switch (message.Msg) {
    // No frame and no native bars: the whole window is client, whatever styles the tree sets.
    case WM_NCCALCSIZE:
    case WM_NCPAINT:
      message.Result = 0;
      return;
    case CM_VISIBLECHANGED:
      TCustomTreeView::Dispatch(message);
      if (vScrollBar_) vScrollBar_->SetVisible(Visible());
      if (hScrollBar_) hScrollBar_->SetVisible(Visible());
      SyncScrollBars();
      return;
    default:
      TCustomTreeView::Dispatch(message);
  }
}

void TspSkinCustomTreeView::WndProc(TMessage& message) {
  TCustomTreeView::WndProc(message);
  switch (message.Msg) {
    case WM_SIZE:
      if (!syncGuard_) SyncScrollBars();
      break;
    // The wheel and keys scroll natively: the bars follow at once.
    case WM_PAINT:
    case WM_KEYDOWN:
    case WM_LBUTTONUP:
    case WM_MOUSEWHEEL:
      SyncScrollBars();
      break;
    default:
      break;
  }
}

void TspSkinCustomTreeView::SetVScrollBar(TspSkinScrollBar* value) {
  if (vScrollBar_ && vScrollBar_ != value) vScrollBar_->RemoveFreeNotification(this);
  vScrollBar_ = value;
  if (vScrollBar_) {
    vScrollBar_->FreeNotification(this);
    vScrollBar_->SetEnabled(true);
    vScrollBar_->SetVisible(false);
    vScrollBar_->OnChange = [this](TObject*) { ScrollFromBar(vScrollBar_, WM_VSCROLL); };
  }
  SyncScrollBars();
}

void TspSkinCustomTreeView::SetHScrollBar(TspSkinScrollBar* value) {
  if (hScrollBar_ && hScrollBar_ != value) hScrollBar_->RemoveFreeNotification(this);
  hScrollBar_ = value;
  if (hScrollBar_) {
    hScrollBar_->FreeNotification(this);
    hScrollBar_->SetEnabled(true);
    hScrollBar_->SetVisible(false);
    hScrollBar_->OnChange = [this](TObject*) { ScrollFromBar(hScrollBar_, WM_HSCROLL); };
  }
  SyncScrollBars();
}

void TspSkinCustomTreeView::ScrollFromBar(TspSkinScrollBar* bar, UINT message) {
  if (!bar || !HandleAllocated()) return;
  const int position = bar->Position();
  SendMessage(Handle(), message, MAKEWPARAM(SB_THUMBPOSITION, WORD(position)), 0);
  // The high word holds 16 bits: a longer tree hears the whole position after it.
  if (position > 0xFFFF) SendMessage(Handle(), message, SB_THUMBPOSITION32, LPARAM(position));
}

bool TspSkinCustomTreeView::ShowBar(TspSkinScrollBar* bar, bool show) {
  if (bar->Visible() == show) return false;
  syncGuard_ = true;
  bar->SetVisible(show);
  syncGuard_ = false;
  return true;
}

void TspSkinCustomTreeView::SyncScrollBars() {
  if (!HandleAllocated() || syncGuard_ || ComponentState().Contains(csLoading)) return;
  HWND tree = Handle();
  bool changed = false;
  if (vScrollBar_) {
    int minimum = 0, maximum = 0;
    GetScrollRange(tree, SB_VERT, &minimum, &maximum);
    const int position = GetScrollPos(tree, SB_VERT);
    const int visibleCount = int(TreeView_GetVisibleCount(tree));
    changed |= ShowBar(vScrollBar_, maximum > 0 && visibleCount <= maximum &&
                                        maximum < int(TreeView_GetCount(tree)) && Visible());
    if (vScrollBar_->Visible()) vScrollBar_->SetRange(minimum, maximum, position, visibleCount);
  }
  if (hScrollBar_) {
    int minimum = 0, maximum = 0;
    GetScrollRange(tree, SB_HORZ, &minimum, &maximum);
    const int position = GetScrollPos(tree, SB_HORZ);
    changed |= ShowBar(hScrollBar_, maximum > Width() && Visible());
    if (hScrollBar_->Visible()) hScrollBar_->SetRange(minimum, maximum, position, Width());
  }
  if (vScrollBar_ && hScrollBar_) {
    if (!vScrollBar_->Visible() && hScrollBar_->Both()) hScrollBar_->SetBoth(false);
    if (vScrollBar_->Visible() && !hScrollBar_->Both()) hScrollBar_->SetBoth(true);
  }
  if (changed && Align() != alNone && Parent()) {
    syncGuard_ = true;
    Parent()->Realign();
    syncGuard_ = false;
  }
}
