// The skin and linked bars shared by the skinned list and tree views.
#include "skin/controls/SkinViewBinding.h"

#include <utility>

#include "skin/controls/ScrollBar.h"
#include "skin/data/ResourceStrData.h"
#include "skin/data/SkinData.h"
#include "win32/WindowFrame.h"

// Holds what a skinned view needs beside its native window: the skin, the default font and colour
// and the two linked bars. The view passes in two callbacks, one to apply the skin and one to sync
// the bars, and has to outlive this object, which keeps a reference to it. A sync calls ShowBar
// for each bar and then FinishSync, and syncGuard_ is raised around the steps that can resize the
// view and start another sync.
TspSkinViewBinding::TspSkinViewBinding(TWinControl& view, std::function<void()> changeSkin,
                                       std::function<void()> syncBars)
    : view_(view),
      changeSkin_(std::move(changeSkin)),
      syncBars_(std::move(syncBars)),
      defaultFont_(std::make_unique<TFont>()) {
  defaultFont_->SetName("Arial");
  defaultFont_->SetHeight(14);
  defaultFont_->SetStyle({});
}

TspSkinViewBinding::~TspSkinViewBinding() {
  // Otherwise the skin would keep a pointer to the view and notify it later.
  if (skinData_) skinData_->RemoveFreeNotification(&view_);
}

void TspSkinViewBinding::SetSkinData(TspSkinData* value) {
  if (skinData_ && skinData_ != value) skinData_->RemoveFreeNotification(&view_);
  skinData_ = value;
  if (skinData_) skinData_->FreeNotification(&view_);
  if (view_.ComponentState().Contains(csDesigning)) return;
  // A null skin also runs the callback, so the view can react to losing its skin; an empty one is
  // only held.
  if (!skinData_ || !skinData_->Empty) changeSkin_();
}

void TspSkinViewBinding::SetDefaultFont(const TFont* value) {
  defaultFont_->Assign(value);
  // -1 means no skin record is in force, so the default shows at once; otherwise it is just
  // stored.
  if (recordIndex_ == -1) view_.Font()->Assign(defaultFont_.get());
}

void TspSkinViewBinding::SetDefaultColor(TColor value) {
  defaultColor_ = value;
  if (recordIndex_ == -1) view_.SetColor(value);
}

void TspSkinViewBinding::ApplyCharset() {
  if (skinData_ && skinData_->ResourceStrData()) {
    view_.Font()->SetCharset(TFontCharset(skinData_->ResourceStrData()->CharSet));
  } else {
    view_.Font()->SetCharset(defaultFont_->Charset());
  }
}

void TspSkinViewBinding::SetVScrollBar(TspSkinScrollBar* value, std::function<void()> scrolled) {
  LinkBar(vBar_, value, WM_VSCROLL, std::move(scrolled));
}

void TspSkinViewBinding::SetHScrollBar(TspSkinScrollBar* value, std::function<void()> scrolled) {
  LinkBar(hBar_, value, WM_HSCROLL, std::move(scrolled));
}

void TspSkinViewBinding::LinkBar(TspLinkedScrollBar& slot, TspSkinScrollBar* value, UINT message,
                                 std::function<void()> scrolled) {
  if (value) {
    value->SetEnabled(true);
    // The bar starts hidden, and the sync at the end decides whether it is needed.
    value->SetVisible(false);
  }
  // syncBars_ is passed without a move because it is called right below and serves the other bar
  // too.
  slot.Link(value, std::move(scrolled), view_, message, syncBars_);
  syncBars_();
}

// True is returned only when the skin itself goes away, so the view can tell that from losing a
// bar.
bool TspSkinViewBinding::Forget(TComponent* component, TOperation operation) {
  if (operation != opRemove) return false;
  vBar_.Forget(component, operation);
  hBar_.Forget(component, operation);
  if (component != skinData_) return false;
  skinData_ = nullptr;
  return true;
}

void TspSkinViewBinding::FollowVisible() {
  for (TspSkinScrollBar* bar : {VScrollBar(), HScrollBar()})
    if (bar) bar->SetVisible(view_.Visible());
}

// The bar must not be null. The result says whether visibility changed, which the caller collects
// for FinishSync.
bool TspSkinViewBinding::ShowBar(TspSkinScrollBar* bar, bool show) {
  if (bar->Visible() == show) return false;
  const bool saved = syncGuard_;
  syncGuard_ = true;
  bar->SetVisible(show);
  // The earlier value is restored instead of false, so a call nested in another guarded step does
  // not lift that guard.
  syncGuard_ = saved;
  return true;
}

void TspSkinViewBinding::FinishSync(bool changed) {
  TspSkinScrollBar* vBar = VScrollBar();
  TspSkinScrollBar* hBar = HScrollBar();
  if (vBar && hBar) {
    // The horizontal bar's Both flag mirrors whether the vertical one is visible, and is set only
    // when it differs.
    if (!vBar->Visible() && hBar->Both()) hBar->SetBoth(false);
    if (vBar->Visible() && !hBar->Both()) hBar->SetBoth(true);
  }
  // Realigning only after a change keeps syncs that run on each paint from laying out the parent
  // every time.
  if (changed && view_.Align() != alNone && view_.Parent()) {
    const bool saved = syncGuard_;
    syncGuard_ = true;
    view_.Parent()->Realign();
    syncGuard_ = saved;
  }
}
