// The skinned tree view: skin application, the linked bars and scrolling from them.
#include "skin/controls/SkinTreeView.h"

#include "skin/controls/LinkedScrollBar.h"
#include "skin/controls/ScrollBar.h"
#include "skin/controls/SkinPaint.h"
#include "skin/data/ControlRecords.h"
#include "skin/data/SkinData.h"
#include "vcl/ControlMessages.h"
#include "vcl/ImgList.h"
#include "win32/TreeView.h"
#include "win32/WindowFrame.h"
#include "win32/Windows.h"

// Connects a tree view to the skin and to two linked bars, both held in binding_. SyncScrollBars
// does most of the work: after native scrolling, painting, a resize or a change of node it reads
// the window's ranges, decides whether each bar is needed and passes on its range. Showing a bar
// or realigning the parent can resize the tree and so ask for another sync, which
// binding_.Syncing() holds off. ScrollFromBar is the way back, from a bar to the window.
TspSkinCustomTreeView::TspSkinCustomTreeView(TComponent* owner)
    : TspSkinFramelessView(owner, "treeview") {}

TspSkinCustomTreeView::~TspSkinCustomTreeView() = default;

bool TspSkinCustomTreeView::ClientRecordFits(const TspDataSkinControl& record) const {
  return dynamic_cast<const TspDataSkinTreeView*>(&record) != nullptr;
}

void TspSkinCustomTreeView::ChangeSkinData() {
  // While the form is loading, images and bars may not be linked yet, so nothing is applied.
  if (ComponentState().Contains(csLoading)) return;
  binding_.ApplySkin<TspDataSkinTreeView>(SkinDataName, UseSkinFont);
  // The images draw over the tree's own background.
  if (Images()) Images()->SetBkColor(Color());
  if (StateImages()) StateImages()->SetBkColor(Color());
  SyncScrollBars();
}

void TspSkinCustomTreeView::Change(TTreeNode* node) {
  TCustomTreeView::Change(node);
  SyncScrollBars();
}

void TspSkinCustomTreeView::WndProc(TMessage& message) {
  TCustomTreeView::WndProc(message);
  switch (message.Msg) {
    case WM_SIZE:
      // A resize caused by the sync's own realigning must not start a second one.
      if (!binding_.Syncing()) SyncScrollBars();
      break;
    // The wheel and keys scroll natively: the bars follow at once.
    case WM_PAINT:
    case WM_KEYDOWN:
    case WM_LBUTTONUP:
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL:
      SyncScrollBars();
      break;
    default:
      break;
  }
}

// The message, WM_VSCROLL or WM_HSCROLL, tells the window which direction the bar's position
// belongs to.
void TspSkinCustomTreeView::ScrollFromBar(TspSkinScrollBar* bar, UINT message) {
  if (!bar || !HandleAllocated()) return;
  SkinControls::SendThumbPosition(Handle(), message, bar->Position());
}

void TspSkinCustomTreeView::SyncScrollBars() {
  if (!HandleAllocated() || binding_.Syncing() || ComponentState().Contains(csLoading)) return;
  HWND tree = Handle();
  TspSkinScrollBar* vScrollBar = binding_.VScrollBar();
  TspSkinScrollBar* hScrollBar = binding_.HScrollBar();
  bool changed = false;
  if (vScrollBar) {
    int minimum = 0, maximum = 0;
    GetScrollRange(tree, SB_VERT, &minimum, &maximum);
    const int position = GetScrollPos(tree, SB_VERT);
    const int visibleCount = int(TreeView_GetVisibleCount(tree));
    // The vertical range counts items: 100 items with 20 visible and a maximum of 99 pass every
    // test and show the bar. A maximum that reaches the item count hides it. The |= runs ShowBar
    // even when changed is already true.
    changed |= binding_.ShowBar(vScrollBar, maximum > 0 && visibleCount <= maximum &&
                                        maximum < int(TreeView_GetCount(tree)) && Visible());
    // Follows ShowBar because a hidden bar gets no range.
    if (vScrollBar->Visible()) vScrollBar->SetRange(minimum, maximum, position, visibleCount);
  }
  if (hScrollBar) {
    int minimum = 0, maximum = 0;
    GetScrollRange(tree, SB_HORZ, &minimum, &maximum);
    const int position = GetScrollPos(tree, SB_HORZ);
    // The horizontal range is compared with the control's width: a maximum of 350 in a tree 200
    // wide shows the bar with a page of 200.
    changed |= binding_.ShowBar(hScrollBar, maximum > Width() && Visible());
    if (hScrollBar->Visible()) hScrollBar->SetRange(minimum, maximum, position, Width());
  }
  // Runs once both bars have their final visibility, so the parent is realigned at most once per
  // sync.
  binding_.FinishSync(changed);
}
