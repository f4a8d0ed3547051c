// TCoolBar: its bands sent to the rebar window as band records, the order and rows read back after
// the user dragged a band, and the bar's height following the window's rows.
#include "vcl/CoolBar.h"

#include <algorithm>

#include "vcl/ImgList.h"
#include "win32/Rebar.h"

// --- TCoolBand ------------------------------------------------------------------------------------

TCoolBand::TCoolBand(TCollection* collection) : TCollectionItem(collection) {}

TCoolBand::~TCoolBand() {
  // Null when the band belongs to no collection; then there is no notification to withdraw.
  TCoolBar* bar = CoolBar();
  if (bar && control_) control_->RemoveFreeNotification(bar);
}

TCoolBar* TCoolBand::CoolBar() const {
  auto* bands = static_cast<TCoolBands*>(Collection());
  return bands ? bands->CoolBar() : nullptr;
}

void TCoolBand::SetControl(TWinControl* value) {
  if (value == control_) return;
  TCoolBar* bar = CoolBar();
  if (value && bar) {
    // A control sits in one band only.
    if (TCoolBand* other = static_cast<TCoolBands*>(Collection())->FindBand(value)) {
      // Cleared directly rather than through SetControl, which would withdraw the bar's free
      // notification and send the bands an extra time.
      other->control_ = nullptr;
    }
  }
  if (control_ && bar) control_->RemoveFreeNotification(bar);
  // Must precede SetParent: the bar answers a new windowed child by adding a band unless FindBand
  // already finds one holding it.
  control_ = value;
  if (control_ && bar) {
    control_->FreeNotification(bar);
    if (control_->Parent() != bar) control_->SetParent(bar);
  }
  // Changed reaches TCoolBands::Update, which sends the bands to the window again. The other
  // setters rely on the same path.
  Changed(false);
}

void TCoolBand::SetText(const std::string& value) {
  if (value == text_) return;
  text_ = value;
  Changed(false);
}

void TCoolBand::SetImageIndex(int value) {
  if (value == imageIndex_) return;
  imageIndex_ = value;
  Changed(false);
}

void TCoolBand::SetFixedSize(bool value) {
  if (value == fixedSize_) return;
  fixedSize_ = value;
  Changed(false);
}

void TCoolBand::SetVisible(bool value) {
  if (value == visible_) return;
  visible_ = value;
  // The control is hidden along with its band; SendBand in turn hides a band whose control is
  // invisible.
  if (control_) control_->SetVisible(value);
  Changed(false);
}

void TCoolBand::SetBreak(bool value) {
  if (value == break_) return;
  break_ = value;
  Changed(false);
}

void TCoolBand::SetWidth(int value) {
  // Negative sizes would become huge in the UINT casts of SendBand.
  value = std::max(0, value);
  if (value == width_) return;
  width_ = value;
  Changed(false);
}

void TCoolBand::SetMinHeight(int value) {
  value = std::max(0, value);
  if (value == minHeight_) return;
  minHeight_ = value;
  Changed(false);
}

void TCoolBand::SetMinWidth(int value) {
  value = std::max(0, value);
  if (value == minWidth_) return;
  minWidth_ = value;
  Changed(false);
}

// --- TCoolBands -----------------------------------------------------------------------------------

TCoolBands::TCoolBands(TCoolBar* owner) : TOwnedCollection(owner, ClassOf<TCoolBand>()), owner_(owner) {}

TCoolBand* TCoolBands::FindBand(const TControl* control) const {
  // Without this test a null argument would match the first band that has no control.
  if (!control) return nullptr;
  for (int i = 0; i < Count(); ++i)
    if (Items(i)->Control() == control) return Items(i);
  return nullptr;
}

TCoolBand* TCoolBands::Add() {
  auto* band = static_cast<TCoolBand*>(AddWithoutUpdate());
  owner_->UpdateBands();
  return band;
}

// The changed item is ignored: UpdateBands sends the whole set.
void TCoolBands::Update(TCollectionItem*) { owner_->UpdateBands(); }

// --- TCoolBar -------------------------------------------------------------------------------------

TCoolBar::TCoolBar(TComponent* owner) : TNonClientBevelled<TWinControl>(owner) {
  SetControlStyle({csAcceptsControls, csCaptureMouse, csClickEvents, csDoubleClicks, csOpaque});
  bands_ = std::make_unique<TCoolBands>(this);
  SetBounds(0, 0, 150, 75);
  SetAlign(alTop);
  SetColor(clBtnFace);
  SetParentColor(false);
}

TCoolBar::~TCoolBar() {
  // Stays set for good, so that bands going away cannot start UpdateBands on a bar being
  // destroyed.
  updating_ = true;
  bands_.reset();
}

void TCoolBar::CreateParams(TCreateParams& params) {
  TWinControl::CreateParams(params);
  CreateSubClass(params, kRebarClassName);
  // Order and direction are styles given at creation, which is why their setters recreate the
  // window.
  params.Style |= WS_BORDER | RBS_VARHEIGHT;
  if (fixedOrder_) params.Style |= RBS_FIXEDORDER;
  if (vertical_) params.Style |= CCS_VERT;
  params.ExStyle |= WS_EX_CLIENTEDGE;
}

void TCoolBar::CreateWnd() {
  TWinControl::CreateWnd();
  if (images_) {
    REBARINFO info;
    info.fMask = RBIM_IMAGELIST;
    info.himl = images_->Handle();
    SendMessage(Handle(), RB_SETBARINFO, 0, reinterpret_cast<LPARAM>(&info));
  }
  // A new rebar window has no bands, so this inserts the whole collection.
  UpdateBands();
}

bool TCoolBar::Movable(const TCoolBand* band) const {
  // With a fixed order the band with ID 0 shows no gripper, while the others keep theirs unless
  // their size is fixed.
  return (!fixedOrder_ || band->ID() > 0) && !band->FixedSize();
}

void TCoolBar::SendBand(int index, UINT message) {
  const TCoolBand* band = bands_->Items(index);
  REBARBANDINFO info;
  info.fMask = RBBIM_STYLE | RBBIM_TEXT | RBBIM_IMAGE | RBBIM_CHILD | RBBIM_CHILDSIZE | RBBIM_SIZE | RBBIM_ID;
  if (band->Break()) info.fStyle |= RBBS_BREAK;
  if (band->FixedSize()) info.fStyle |= RBBS_FIXEDSIZE;
  if (!Movable(band)) info.fStyle |= RBBS_NOGRIPPER;
  const bool shown = band->Visible() && (!band->Control() || band->Control()->Visible());
  if (!shown) info.fStyle |= RBBS_HIDDEN;
  // A local copy, because the record holds only a pointer to the text; it must live until
  // SendMessage returns.
  std::string text = showText_ ? band->Text() : std::string();
  info.lpText = text.data();
  info.iImage = band->ImageIndex();
  info.hwndChild = band->Control() ? band->Control()->Handle() : nullptr;
  info.cxMinChild = UINT(band->MinWidth());
  info.cyMinChild = UINT(band->MinHeight());
  info.cx = UINT(band->Width());
  // The collection's ID travels with the band, so ReadLayout can recognise it after the user has
  // changed the order.
  info.wID = UINT(band->ID());
  SendMessage(Handle(), message, WPARAM(index), reinterpret_cast<LPARAM>(&info));
}

void TCoolBar::UpdateBands() {
  // While updating_ is set, changes made by the bar itself do not come back here. Without a window
  // nothing is lost: CreateWnd sends the bands later.
  if (updating_ || !HandleAllocated() || !bands_) return;
  updating_ = true;
  try {
    HWND window = Handle();
    const int count = int(SendMessage(window, RB_GETBANDCOUNT, 0, 0));
    // With 2 bands in the window and 4 in the collection, 0 and 1 are overwritten and 2 and 3
    // inserted.
    for (int i = 0; i < bands_->Count(); ++i) SendBand(i, i < count ? RB_SETBANDINFO : RB_INSERTBAND);
    // Deleting from the end keeps the remaining indexes valid: with 5 in the window and 3 wanted,
    // 4 goes before 3.
    for (int i = count - 1; i >= bands_->Count(); --i) SendMessage(window, RB_DELETEBAND, WPARAM(i), 0);
  } catch (...) {
    // Left set, the flag would block all later updates.
    updating_ = false;
    throw;
  }
  updating_ = false;
  FollowHeight();
}

int TCoolBar::GetCaptionSize(const TCoolBand* band) {
  // The window knows bands by index only, so a band of another collection has no size here.
  if (!band || band->Collection() != bands_.get()) return 0;
  RECT borders{};
  SendMessage(Handle(), RB_GETBANDBORDERS, WPARAM(band->Index()), reinterpret_cast<LPARAM>(&borders));
  return vertical_ ? borders.top : borders.left;
}

int TCoolBar::BarHeight() { return int(SendMessage(Handle(), RB_GETBARHEIGHT, 0, 0)); }

// After a drag the window holds the bands in a new order with new breaks: the collection follows.
void TCoolBar::ReadLayout() {
  // Layout messages caused by UpdateBands are skipped, since the collection is then the source and
  // the window the copy.
  if (updating_) return;
  // SetIndex notifies the collection; the flag keeps that from sending the old layout back over
  // the one being read.
  updating_ = true;
  HWND window = Handle();
  const int count = int(SendMessage(window, RB_GETBANDCOUNT, 0, 0));
  for (int i = 0; i < count && i < bands_->Count(); ++i) {
    REBARBANDINFO info;
    info.fMask = RBBIM_ID | RBBIM_STYLE;
    SendMessage(window, RB_GETBANDINFO, WPARAM(i), reinterpret_cast<LPARAM>(&info));
    TCoolBand* band = static_cast<TCoolBand*>(bands_->FindItemID(int(info.wID)));
    if (!band) continue;
    // The field is written directly because the window already shows this break.
    band->break_ = (info.fStyle & RBBS_BREAK) != 0;
    // Places are settled from the front. For A, B, C dragged into the order C, A, B, moving C to 0
    // puts the other two right as well.
    if (band->Index() != i) band->SetIndex(i);
  }
  updating_ = false;
}

void TCoolBar::FollowHeight() {
  if (!autoSize_ || !HandleAllocated() || ComponentState().Contains(csLoading)) return;
  const int bar = BarHeight();
  // The rebar reports its extent across the rows, which is the width when the bar is vertical.
  if (vertical_) {
    const int frame = Width() - ClientWidth();
    if (bar + frame != Width()) SetWidth(bar + frame);
  } else {
    const int frame = Height() - ClientHeight();
    // A bar of 54 in a frame of 4 needs 58. Setting only a different height ends the cycle in
    // which the new size brings another RBN_HEIGHTCHANGE.
    if (bar + frame != Height()) SetHeight(bar + frame);
  }
}

// Empty on purpose: the rebar window places the band controls, and the inherited alignment would
// compete with it.
void TCoolBar::AlignControls(TControl*, TRect&) {}

void TCoolBar::SetAutoSize(bool value) {
  if (value == autoSize_) return;
  autoSize_ = value;
  FollowHeight();
}

void TCoolBar::SetFixedOrder(bool value) {
  if (value == fixedOrder_) return;
  fixedOrder_ = value;
  if (HandleAllocated()) RecreateWnd();
}

void TCoolBar::SetShowText(bool value) {
  if (value == showText_) return;
  showText_ = value;
  UpdateBands();
}

void TCoolBar::SetVertical(bool value) {
  if (value == vertical_) return;
  vertical_ = value;
  if (HandleAllocated()) RecreateWnd();
}

void TCoolBar::SetImages(TCustomImageList* value) {
  if (value == images_) return;
  // The old list is released before the pointer changes; otherwise its end would no longer be
  // reported to the right list.
  if (images_) images_->RemoveFreeNotification(this);
  images_ = value;
  if (images_) images_->FreeNotification(this);
  if (!HandleAllocated()) return;
  REBARINFO info;
  info.fMask = RBIM_IMAGELIST;
  info.himl = images_ ? images_->Handle() : nullptr;
  SendMessage(Handle(), RB_SETBARINFO, 0, reinterpret_cast<LPARAM>(&info));
  FollowHeight();
}

void TCoolBar::Notification(TComponent* component, TOperation operation) {
  TNonClientBevelled<TWinControl>::Notification(component, operation);
  if (operation != opRemove) return;
  if (component == images_) SetImages(nullptr);
  // Notifications may also come when the collection is already gone, as in the destructor.
  if (!bands_) return;
  // A band whose control goes keeps its place as grip and caption only.
  for (int i = 0; i < bands_->Count(); ++i) {
    TCoolBand* band = bands_->Items(i);
    if (band->control_ != component) continue;
    band->control_ = nullptr;
    if (HandleAllocated() && !ComponentState().Contains(csDestroying)) UpdateBands();
  }
}

void TCoolBar::Dispatch(TMessage& message) {
  switch (message.Msg) {
    case CM_CONTROLCHANGE: {
      TNonClientBevelled<TWinControl>::Dispatch(message);
      auto* control = reinterpret_cast<TControl*>(message.WParam);
      auto* windowed = dynamic_cast<TWinControl*>(control);
      // Controls without a window cannot be a rebar child and get no band.
      if (!windowed || updating_ || ComponentState().Contains(csDestroying) || !bands_) return;
      // A nonzero LParam means the control is being added, zero that it is leaving.
      if (message.LParam) {
        // A windowed child put on the bar gets a band of its own.
        if (!bands_->FindBand(windowed)) bands_->Add()->SetControl(windowed);
      } else if (TCoolBand* band = bands_->FindBand(windowed)) {
        // The band stays, as grip and caption only.
        band->control_->RemoveFreeNotification(this);
        band->control_ = nullptr;
        UpdateBands();
      }
      return;
    }
    case CN_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(message.LParam);
      // The collection and height are brought up to date before the inherited handling sees the
      // message.
      if (header && header->code == RBN_LAYOUTCHANGED) ReadLayout();
      if (header && header->code == RBN_HEIGHTCHANGE) FollowHeight();
      TNonClientBevelled<TWinControl>::Dispatch(message);
      return;
    }
    default:
      TNonClientBevelled<TWinControl>::Dispatch(message);
  }
}
