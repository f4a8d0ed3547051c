// The tab control base and the string tab control: properties kept before there is a window and
// put on each new one, the user's changes of tab through the reflected notifications, and the
// display area that children align to.
#include <algorithm>

#include "vcl/ControlMessages.h"
#include "vcl/Forms.h"
#include "vcl/ImgList.h"
#include "vcl/TabCtrls.h"
#include "win32/Input.h"

// The style flag is added to those TWinControl set, not put in their place; it lets the control
// hold children, which AdjustClientRect keeps inside the display area.
TCustomTabControl::TCustomTabControl(TComponent* owner) : TWinControl(owner) {
  SetBounds(0, 0, 289, 193);
  SetTabStop(true);
  IncludeControlStyle(csAcceptsControls);
}

TCustomTabControl::~TCustomTabControl() {
  // Ends the subscription made in SetImages, so that the image list does not later notify a
  // control that is gone.
  if (images_) images_->RemoveFreeNotification(this);
}

// Turns the stored properties into window styles. They are read here at creation, which is why the
// setters of these properties call RecreateWnd when there is a window.
void TCustomTabControl::CreateParams(TCreateParams& params) {
  TWinControl::CreateParams(params);
  CreateSubClass(params, kTabControlClassName);
  params.Style |= WS_CLIPCHILDREN;
  switch (tabPosition_) {
    case tpTop: break;
    case tpBottom: params.Style |= TCS_BOTTOM; break;
    case tpLeft: params.Style |= TCS_VERTICAL; break;
    // TCS_RIGHT shares its bit with TCS_BOTTOM; together with TCS_VERTICAL it means the right
    // edge.
    case tpRight: params.Style |= TCS_VERTICAL | TCS_RIGHT; break;
  }
  if (multiLine_) params.Style |= TCS_MULTILINE;
  if (style_ == tsButtons) params.Style |= TCS_BUTTONS;
  if (style_ == tsFlatButtons) params.Style |= TCS_BUTTONS | TCS_FLATBUTTONS;
  if (hotTrack_) params.Style |= TCS_HOTTRACK;
  if (tabWidth_ > 0) params.Style |= TCS_FIXEDWIDTH;
}

void TCustomTabControl::SendItemSize() {
  // Width goes in the low word and height in the high word. Without a window nothing is lost,
  // because CreateWnd sends the stored sizes.
  if (HandleAllocated()) SendMessage(Handle(), TCM_SETITEMSIZE, 0, MAKELPARAM(WORD(tabWidth_), WORD(tabHeight_)));
}

void TCustomTabControl::CreateWnd() {
  TWinControl::CreateWnd();
  // Sizes and images go in before the tabs, so that the tabs are laid out with them from the
  // start.
  if (tabWidth_ > 0 || tabHeight_ > 0) SendItemSize();
  if (images_) SendMessage(Handle(), TCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images_->Handle()));
  RebuildTabs(savedTabIndex_);
}

void TCustomTabControl::DestroyWnd() {
  // Has to be read while the window still exists. CreateWnd hands it to RebuildTabs, which is how
  // the selected tab survives RecreateWnd.
  if (HandleAllocated()) savedTabIndex_ = int(SendMessage(Handle(), TCM_GETCURSEL, 0, 0));
  TWinControl::DestroyWnd();
}

// Replaces the window's tabs with those from GetTabItems and selects one by index. Without a
// window it just keeps the index for CreateWnd. TCM_SETCURSEL sends no change notifications, so
// neither OnChanging nor OnChange runs.
void TCustomTabControl::RebuildTabs(int selected) {
  if (!HandleAllocated()) {
    savedTabIndex_ = selected;
    return;
  }
  HWND window = Handle();
  // Held in a local for the whole loop, because pszText points into these strings while the
  // messages are sent.
  const std::vector<TabItem> items = GetTabItems();
  SendMessage(window, WM_SETREDRAW, 0, 0);
  SendMessage(window, TCM_DELETEALLITEMS, 0, 0);
  for (std::size_t i = 0; i < items.size(); ++i) {
    TCITEM item;
    item.mask = TCIF_TEXT | TCIF_IMAGE;
    item.pszText = const_cast<char*>(items[i].caption.c_str());
    item.iImage = items[i].imageIndex;
    SendMessage(window, TCM_INSERTITEM, WPARAM(i), reinterpret_cast<LPARAM>(&item));
  }
  // An index past the end selects nothing: 5 with three tabs becomes -1.
  SendMessage(window, TCM_SETCURSEL, WPARAM(selected < int(items.size()) ? selected : -1), 0);
  SendMessage(window, WM_SETREDRAW, 1, 0);
  InvalidateRect(window, nullptr, TRUE);
  // A different number of tab rows changes the display area, and with it the room for aligned
  // children.
  Realign();
}

void TCustomTabControl::UpdateTabItem(int index, const TabItem& value) {
  // Nothing to store here: CreateWnd asks GetTabItems for the current tabs.
  if (!HandleAllocated()) return;
  TCITEM item;
  item.mask = TCIF_TEXT | TCIF_IMAGE;
  item.pszText = const_cast<char*>(value.caption.c_str());
  item.iImage = value.imageIndex;
  SendMessage(Handle(), TCM_SETITEM, WPARAM(index), reinterpret_cast<LPARAM>(&item));
  Realign();  // rows may have changed
}

int TCustomTabControl::TabIndex() {
  return HandleAllocated() ? int(SendMessage(Handle(), TCM_GETCURSEL, 0, 0)) : savedTabIndex_;
}

// Sets the tab without asking CanChange or calling Change; SelectNextTab adds both itself.
void TCustomTabControl::SetTabIndex(int value) {
  if (HandleAllocated()) SendMessage(Handle(), TCM_SETCURSEL, WPARAM(value), 0);
  else savedTabIndex_ = value;
}

TRect TCustomTabControl::DisplayRect() {
  TRect rect = ClientRect();
  // FALSE asks for the step from the control's rectangle to the area left inside the tabs and
  // borders.
  SendMessage(Handle(), TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&rect));
  return rect;
}

TRect TCustomTabControl::TabRect(int index) {
  TRect rect{};
  SendMessage(Handle(), TCM_GETITEMRECT, WPARAM(index), reinterpret_cast<LPARAM>(&rect));
  return rect;
}

// Gives -1 when the point is not on a tab.
int TCustomTabControl::IndexOfTabAt(int x, int y) {
  TCHITTESTINFO hit;
  hit.pt = POINT{x, y};
  return int(SendMessage(Handle(), TCM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
}

void TCustomTabControl::AdjustClientRect(TRect& rect) {
  // Before the window exists there are no rows to measure: the children get the client area.
  if (HandleAllocated()) rect = DisplayRect();
  else TWinControl::AdjustClientRect(rect);
}

void TCustomTabControl::SetTabPosition(TTabPosition value) {
  if (value == tabPosition_) return;
  tabPosition_ = value;
  if (HandleAllocated()) RecreateWnd();
}

void TCustomTabControl::SetMultiLine(bool value) {
  if (value == multiLine_) return;
  multiLine_ = value;
  if (HandleAllocated()) RecreateWnd();
}

void TCustomTabControl::SetStyle(TTabStyle value) {
  if (value == style_) return;
  style_ = value;
  if (HandleAllocated()) RecreateWnd();
}

void TCustomTabControl::SetHotTrack(bool value) {
  if (value == hotTrack_) return;
  hotTrack_ = value;
  if (HandleAllocated()) RecreateWnd();
}

void TCustomTabControl::SetTabHeight(int value) {
  value = std::max(0, value);
  if (value == tabHeight_) return;
  tabHeight_ = value;
  SendItemSize();
  if (HandleAllocated()) Realign();
}

void TCustomTabControl::SetTabWidth(int value) {
  value = std::max(0, value);
  if (value == tabWidth_) return;
  // TCS_FIXEDWIDTH is set for widths above 0, so crossing 0 needs a new window: 0 to 80 recreates
  // it, while 80 to 100 just sends the new size. A recreated window gets its size from CreateWnd.
  const bool styleChanges = (value > 0) != (tabWidth_ > 0);
  tabWidth_ = value;
  if (styleChanges && HandleAllocated()) RecreateWnd();
  else SendItemSize();
  if (HandleAllocated()) Realign();
}

// The subscription moves along with the pointer, so that Notification hears of the list's end and
// can come back here with nullptr.
void TCustomTabControl::SetImages(TCustomImageList* value) {
  if (value == images_) return;
  if (images_) images_->RemoveFreeNotification(this);
  images_ = value;
  if (images_) images_->FreeNotification(this);
  if (HandleAllocated()) {
    SendMessage(Handle(), TCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images_ ? images_->Handle() : nullptr));
    Realign();
  }
}

void TCustomTabControl::Notification(TComponent* component, TOperation operation) {
  TWinControl::Notification(component, operation);
  if (operation == opRemove && component == images_) SetImages(nullptr);
}

bool TCustomTabControl::CanChange() {
  bool allow = true;
  if (OnChanging) OnChanging(this, allow);
  return allow;
}

void TCustomTabControl::Change() {
  if (OnChange) OnChange(this);
}

// Steps one tab with wrap-around. Going back adds count - 1 to avoid a negative remainder: from
// tab 0 of 3, (0 + 2) % 3 = 2. With no tab selected it starts from 0. As TCM_SETCURSEL is silent,
// the check and the event are run by hand, in the order a user's click gives.
void TCustomTabControl::SelectNextTab(bool goForward) {
  const int count = HandleAllocated() ? int(SendMessage(Handle(), TCM_GETITEMCOUNT, 0, 0)) : 0;
  if (count < 2) return;
  const int current = std::max(0, TabIndex());
  const int next = (current + (goForward ? 1 : count - 1)) % count;
  if (!CanChange()) return;
  SetTabIndex(next);
  Change();
}

// True for focus on the control itself or on a window nested inside it, so Ctrl+Tab also works
// from a child on the page.
bool TCustomTabControl::OwnsFocus() {
  if (!HandleAllocated()) return false;
  HWND focus = GetFocus();
  return focus && (focus == Handle() || IsChild(Handle(), focus));
}

void TCustomTabControl::Dispatch(TMessage& message) {
  switch (message.Msg) {
    case CN_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(message.LParam);
      message.Result = 0;
      if (destroyingControl_ || !header) return;
      // A result of 1 tells the window to refuse the change; 0 lets it go on to TCN_SELCHANGE.
      if (header->code == TCN_SELCHANGING) message.Result = CanChange() ? 0 : 1;
      else if (header->code == TCN_SELCHANGE) Change();
      return;
    }
    case CM_DIALOGKEY:
      if (message.WParam == VK_TAB && GetKeyState(VK_CONTROL) < 0 && OwnsFocus()) {
        // GetKeyState is negative while a key is down, so Ctrl+Tab goes forward and Ctrl+Shift+Tab
        // goes back.
        SelectNextTab(GetKeyState(VK_SHIFT) >= 0);
        message.Result = 1;
        return;
      }
      break;
    default:
      break;
  }
  TWinControl::Dispatch(message);
}

TTabControl::TTabControl(TComponent* owner) : TCustomTabControl(owner), tabs_(std::make_unique<TStringList>()) {
  // Rebuilds the tabs on a change to the strings, keeping the selected index if it still exists.
  // With tab 2 of three selected, removing one string leaves a count of 2, so tab 1 is selected;
  // an empty list gives -1. The index is read first because the rebuild deletes the window's tabs.
  tabs_->OnChange = [this](TObject*) {
    const int count = tabs_->Count();
    const int current = TabIndex();
    RebuildTabs(current < count ? current : count - 1);
  };
}

TTabControl::~TTabControl() {
  Destroying();
  // The handler holds this object's pointer, so it is taken off before the members go; a change
  // during teardown can then no longer reach RebuildTabs.
  tabs_->OnChange = nullptr;
}

std::vector<TCustomTabControl::TabItem> TTabControl::GetTabItems() const {
  std::vector<TabItem> items;
  // The image index is the tab's own position: the third tab shows image 2.
  for (int i = 0; i < tabs_->Count(); ++i) items.push_back(TabItem{tabs_->Strings(i), i});
  return items;
}
