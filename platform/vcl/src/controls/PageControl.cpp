// The page control and its sheets: pages in order, tabs only for the sheets that show one, and
// exactly the active sheet shown; losing the active sheet selects its nearest neighbour.
#include <algorithm>

#include "vcl/Forms.h"
#include "vcl/TabCtrls.h"

TTabSheet::TTabSheet(TComponent* owner) : TWinControl(owner) {
  SetAlign(alClient);
  // A sheet starts hidden; ChangeActivePage shows it when it becomes the active one.
  SetVisible(false);
  IncludeControlStyle(csAcceptsControls);
}

TTabSheet::~TTabSheet() {
  Destroying();
  if (pageControl_) pageControl_->RemovePage(this);
}

// The order matters: RemovePage clears pageControl_ and lets the old control choose another sheet,
// then the parent changes, and InsertPage comes last because it may show the sheet at once. A null
// value just detaches it.
void TTabSheet::SetPageControl(TPageControl* value) {
  if (value == pageControl_) return;
  if (pageControl_) pageControl_->RemovePage(this);
  SetParent(value);
  if (value) value->InsertPage(this);
}

// Counts all sheets, including those without a tab, so it can differ from TabIndex.
int TTabSheet::PageIndex() const {
  if (!pageControl_) return -1;
  const auto& pages = pageControl_->pages_;
  return int(std::find(pages.begin(), pages.end(), this) - pages.begin());
}

void TTabSheet::SetPageIndex(int value) {
  if (!pageControl_) return;
  auto& pages = pageControl_->pages_;
  const int from = PageIndex();
  value = std::clamp(value, 0, int(pages.size()) - 1);
  if (value == from) return;
  pages.erase(pages.begin() + from);
  // After the erase, value is the final index: moving A to 2 in A B C D gives B C A D.
  pages.insert(pages.begin() + value, this);
  // The active sheet stays the same, but its tab may have moved and is looked up again.
  pageControl_->RebuildTabs(pageControl_->TabOf(pageControl_->activePage_));
}

int TTabSheet::TabIndex() const { return pageControl_ ? pageControl_->TabOf(this) : -1; }

void TTabSheet::SetTabVisible(bool value) {
  if (value == tabVisible_) return;
  tabVisible_ = value;
  // Called after the field changes, because PageTabChanged reads the new TabVisible.
  if (pageControl_) pageControl_->PageTabChanged(this);
}

void TTabSheet::SetImageIndex(int value) {
  if (value == imageIndex_) return;
  imageIndex_ = value;
  TextChanged();
}

void TTabSheet::TextChanged() {
  if (pageControl_ && tabVisible_) pageControl_->UpdateTabItem(TabIndex(), TCustomTabControl::TabItem{Caption(), imageIndex_});
}

TPageControl::TPageControl(TComponent* owner) : TCustomTabControl(owner) {}

TPageControl::~TPageControl() {
  Destroying();
  // The sheets go with the children of the window control; they find no page control then.
  for (TTabSheet* page : pages_) page->pageControl_ = nullptr;
  pages_.clear();
  activePage_ = nullptr;
}

std::vector<TCustomTabControl::TabItem> TPageControl::GetTabItems() const {
  std::vector<TabItem> items;
  for (const TTabSheet* page : pages_) {
    if (page->TabVisible()) items.push_back(TabItem{page->Caption(), page->ImageIndex()});
  }
  return items;
}

// Counts the visible tabs before the sheet. With B's tab hidden in A B C, C is tab 1 and B gives
// -1.
int TPageControl::TabOf(const TTabSheet* page) const {
  if (!page || !page->TabVisible()) return -1;
  int tab = 0;
  for (const TTabSheet* at : pages_) {
    if (at == page) return tab;
    if (at->TabVisible()) ++tab;
  }
  return -1;
}

TTabSheet* TPageControl::PageOfTab(int tab) const {
  if (tab < 0) return nullptr;
  for (TTabSheet* page : pages_) {
    // tab counts down on visible sheets alone, since && skips the decrement for the others; this
    // makes it the inverse of TabOf.
    if (page->TabVisible() && tab-- == 0) return page;
  }
  return nullptr;
}

// Searches from the given index to the right, then to the left of it, for a sheet with a tab.
// After B leaves A B C, index 1 is C; after C leaves, the search falls back to B.
TTabSheet* TPageControl::Neighbour(int from, const TTabSheet* except) const {
  for (int i = std::max(0, from); i < PageCount(); ++i) {
    if (pages_[std::size_t(i)] != except && pages_[std::size_t(i)]->TabVisible()) return pages_[std::size_t(i)];
  }
  for (int i = std::min(from, PageCount()) - 1; i >= 0; --i) {
    if (pages_[std::size_t(i)] != except && pages_[std::size_t(i)]->TabVisible()) return pages_[std::size_t(i)];
  }
  return nullptr;
}

void TPageControl::InsertPage(TTabSheet* page) {
  pages_.push_back(page);
  page->pageControl_ = this;
  // The first sheet with a tab becomes active by itself; later ones stay hidden until selected.
  if (!activePage_ && page->TabVisible()) {
    ChangeActivePage(page);
  } else {
    page->SetVisible(false);
  }
  RebuildTabs(TabOf(activePage_));
}

void TPageControl::RemovePage(TTabSheet* page) {
  auto it = std::find(pages_.begin(), pages_.end(), page);
  if (it == pages_.end()) return;
  const int at = int(it - pages_.begin());
  pages_.erase(it);
  page->pageControl_ = nullptr;
  if (page == activePage_) {
    // Cleared before ChangeActivePage, which then has no old sheet to deal with; the leaving sheet
    // is hidden here unless it is being destroyed.
    activePage_ = nullptr;
    if (!page->destroyingControl_) page->SetVisible(false);
    ChangeActivePage(Neighbour(at, page));
  }
  if (!destroyingControl_) RebuildTabs(TabOf(activePage_));
}

void TPageControl::PageTabChanged(TTabSheet* page) {
  if (page == activePage_ && !page->TabVisible()) {
    TTabSheet* next = Neighbour(page->PageIndex() + 1, page);
    // With no other tab left the sheet stays active, and TabOf then reports -1 for it.
    if (next) ChangeActivePage(next);
  } else if ((!activePage_ || !activePage_->TabVisible()) && page->TabVisible()) {
    // A sheet that gains a tab takes over when there is no active sheet or the active one has no
    // tab.
    ChangeActivePage(page);
  }
  RebuildTabs(TabOf(activePage_));
}

void TPageControl::ChangeActivePage(TTabSheet* page) {
  TTabSheet* old = activePage_;
  if (page != old) {
    // Focus inside the page going away moves to the tabs, so it never rests on a hidden control.
    TCustomForm* form = GetParentForm(this);
    // Worked out before any sheet is shown or hidden, while the form's active control is still the
    // old one.
    const bool hadFocus = old && form && form->ActiveControl() &&
                          (form->ActiveControl() == old || old->ContainsControl(form->ActiveControl()));
    activePage_ = page;
    if (page) {
      page->BringToFront();
      page->SetVisible(true);
    }
    if (old) old->SetVisible(false);
    if (hadFocus && CanFocus()) SetFocus();
  }
  // Runs even when the sheet is unchanged, because its tab index may differ by now.
  SetTabIndex(TabOf(activePage_));
}

void TPageControl::SetActivePage(TTabSheet* page) {
  // A sheet of another page control is ignored, whereas null is let through and leaves no sheet
  // active.
  if (page && page->pageControl_ != this) return;
  ChangeActivePage(page);
}

int TPageControl::ActivePageIndex() const { return activePage_ ? activePage_->PageIndex() : -1; }

void TPageControl::SetActivePageIndex(int value) {
  // An index out of range selects no sheet.
  SetActivePage(value >= 0 && value < PageCount() ? pages_[std::size_t(value)] : nullptr);
}

TTabSheet* TPageControl::FindNextPage(TTabSheet* current, bool goForward, bool checkTabVisible) const {
  if (pages_.empty()) return nullptr;
  const int count = PageCount();
  int start = int(std::find(pages_.begin(), pages_.end(), current) - pages_.begin());
  // For a sheet not in the list the start is chosen so that the first step lands on index 0 going
  // forward, or on the last index going back.
  if (start == count) start = goForward ? count - 1 : 0;
  int i = start;
  do {
    // Adding count - 1 steps back without a negative remainder: from 0 of 3 it gives 2. The
    // starting sheet is tried last, so it can be the result.
    i = goForward ? (i + 1) % count : (i + count - 1) % count;
    TTabSheet* page = pages_[std::size_t(i)];
    if (!checkTabVisible || page->TabVisible()) return page;
  } while (i != start);
  return nullptr;
}

void TPageControl::SelectNextPage(bool goForward, bool checkTabVisible) {
  TTabSheet* page = FindNextPage(activePage_, goForward, checkTabVisible);
  // CanChange is asked only once there is a different sheet to go to.
  if (!page || page == activePage_ || !CanChange()) return;
  SetActivePage(page);
  Change();
}

void TPageControl::SelectNextTab(bool goForward) { SelectNextPage(goForward); }

void TPageControl::Change() {
  // A change the user made on the tabs: the sheet of the new tab becomes the active one.
  if (TTabSheet* page = PageOfTab(TabIndex())) ChangeActivePage(page);
  TCustomTabControl::Change();
}

void TPageControl::ShowControl(TControl* control) {
  auto it = std::find(pages_.begin(), pages_.end(), control);
  // Showing a control that is one of the sheets means activating that sheet first.
  if (it != pages_.end()) SetActivePage(*it);
  TCustomTabControl::ShowControl(control);
}
