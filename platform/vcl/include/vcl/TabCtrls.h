// The tab controls of the class library over the platform's tab control class: the common base
// TCustomTabControl, TTabControl (a row of string tabs over one area) and TPageControl with its
// TTabSheet pages, of which exactly the active one shows.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "vcl/Controls.h"
#include "vcl/Strings.h"
#include "win32/TabControl.h"

class TCustomImageList;

enum TTabPosition { tpTop, tpBottom, tpLeft, tpRight };
enum TTabStyle { tsTabs, tsButtons, tsFlatButtons };

// Set allowChange to false to keep the current tab.
using TTabChangingEvent = std::function<void(TObject* sender, bool& allowChange)>;

class TCustomTabControl : public TWinControl {
 public:
  explicit TCustomTabControl(TComponent* owner);
  ~TCustomTabControl() override;

  // The selected tab among the shown ones; -1 for none. Setting it tells no one.
  int TabIndex();
  void SetTabIndex(int value);
  // The area inside the frame, as the window's TCM_ADJUSTRECT answers it for the client rectangle.
  TRect DisplayRect();
  // The rectangle of a shown tab, as the window's TCM_GETITEMRECT answers it.
  TRect TabRect(int index);
  // The shown tab at a client point, -1 for none.
  int IndexOfTabAt(int x, int y);
  TTabPosition TabPosition() const { return tabPosition_; }
  void SetTabPosition(TTabPosition value);
  bool MultiLine() const { return multiLine_; }
  void SetMultiLine(bool value);
  TTabStyle Style() const { return style_; }
  void SetStyle(TTabStyle value);
  // 0: as the captions and the font need.
  int TabHeight() const { return tabHeight_; }
  void SetTabHeight(int value);
  int TabWidth() const { return tabWidth_; }
  void SetTabWidth(int value);
  TCustomImageList* Images() const { return images_; }
  void SetImages(TCustomImageList* value);
  bool HotTrack() const { return hotTrack_; }
  void SetHotTrack(bool value);

  TTabChangingEvent OnChanging;
  TNotifyEvent OnChange;

  void Dispatch(TMessage& message) override;

  // What a tab shows.
  struct TabItem {
    std::string caption;
    int imageIndex = -1;
  };

 protected:

  void CreateParams(TCreateParams& params) override;
  void CreateWnd() override;
  void DestroyWnd() override;
  void AdjustClientRect(TRect& rect) override;
  void Notification(TComponent* component, TOperation operation) override;
  // Asked before the user's change of tab; false keeps it.
  virtual bool CanChange();
  // After the user changed the tab.
  virtual void Change();
  // The tabs to show, in order.
  virtual std::vector<TabItem> GetTabItems() const = 0;
  // Ctrl+Tab and Ctrl+Shift+Tab.
  virtual void SelectNextTab(bool goForward);
  // Puts GetTabItems in the window, selecting `selected`, and realigns.
  void RebuildTabs(int selected);
  void UpdateTabItem(int index, const TabItem& item);

 private:
  void SendItemSize();
  bool OwnsFocus();

  TTabPosition tabPosition_ = tpTop;
  bool multiLine_ = false;
  TTabStyle style_ = tsTabs;
  int tabHeight_ = 0;
  int tabWidth_ = 0;
  bool hotTrack_ = false;
  TCustomImageList* images_ = nullptr;
  int savedTabIndex_ = -1;
};

// Tabs from a string list over one area holding the control's children.
class TTabControl : public TCustomTabControl {
 public:
  explicit TTabControl(TComponent* owner);
  ~TTabControl() override;
  TStrings* Tabs() const { return tabs_.get(); }

 protected:
  std::vector<TabItem> GetTabItems() const override;

 private:
  std::unique_ptr<TStringList> tabs_;
};

class TPageControl;

// A page of a page control: shown while it is the active page, aligned to the display area.
class TTabSheet : public TWinControl {
 public:
  explicit TTabSheet(TComponent* owner);
  ~TTabSheet() override;

  TPageControl* PageControl() const { return pageControl_; }
  // Null leaves the page control.
  void SetPageControl(TPageControl* value);
  int PageIndex() const;
  void SetPageIndex(int value);
  // The sheet's tab among the shown ones; -1 while its tab is hidden.
  int TabIndex() const;
  bool TabVisible() const { return tabVisible_; }
  void SetTabVisible(bool value);
  int ImageIndex() const { return imageIndex_; }
  void SetImageIndex(int value);

 protected:
  friend class TPageControl;
  void TextChanged() override;

 private:
  TPageControl* pageControl_ = nullptr;
  bool tabVisible_ = true;
  int imageIndex_ = -1;
};

class TPageControl : public TCustomTabControl {
 public:
  explicit TPageControl(TComponent* owner);
  ~TPageControl() override;

  int PageCount() const { return int(pages_.size()); }
  TTabSheet* Pages(int index) const { return pages_.at(std::size_t(index)); }
  TTabSheet* ActivePage() const { return activePage_; }
  // In code: no OnChanging, no OnChange.
  void SetActivePage(TTabSheet* page);
  int ActivePageIndex() const;
  void SetActivePageIndex(int value);
  // The page after (or before) `current`, round the ends; only pages with a tab when asked.
  TTabSheet* FindNextPage(TTabSheet* current, bool goForward, bool checkTabVisible) const;
  // As the user would: asks OnChanging, then OnChange.
  void SelectNextPage(bool goForward, bool checkTabVisible = true);

 protected:
  friend class TTabSheet;
  std::vector<TabItem> GetTabItems() const override;
  void Change() override;
  void SelectNextTab(bool goForward) override;
  void ShowControl(TControl* control) override;

 private:
  void InsertPage(TTabSheet* page);
  void RemovePage(TTabSheet* page);
  void PageTabChanged(TTabSheet* page);
  void ChangeActivePage(TTabSheet* page);
  TTabSheet* PageOfTab(int tab) const;
  int TabOf(const TTabSheet* page) const;
  // The nearest page with a tab from position `from` of the page list on, else before it.
  TTabSheet* Neighbour(int from, const TTabSheet* except) const;

  std::vector<TTabSheet*> pages_;
  TTabSheet* activePage_ = nullptr;
};
