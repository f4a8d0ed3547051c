// TCustomHeaderControl: the class library's header over the platform's "SysHeader32" class. The
// control keeps the sections and hands them to the window at creation; the window's
// notifications come back reflected and turn into the dynamic methods and their events.
#include "vcl/HeaderControl.h"

#include <algorithm>

#include "ControlsInternal.h"
#include "vcl/ControlMessages.h"
#include "vcl/ImgList.h"
#include "win32/Header.h"
#include "win32/Input.h"

// --- sections -----------------------------------------------------------------------------------

TCustomHeaderControl* THeaderSection::HeaderControl() const {
  // A section outside a collection has no header, so callers have to test the result for null.
  auto* sections = static_cast<THeaderSections*>(Collection());
  return sections ? sections->Owner() : nullptr;
}

void THeaderSection::SetText(const std::string& value) {
  text_ = value;
  // Changed(false) reports this one item to THeaderSections::Update, which sends it to the window
  // if there is one. The other setters that end this way work the same.
  Changed(false);
}

void THeaderSection::SetWidth(int value) {
  // The upper bound is never below the lower one, as std::clamp requires. The field is stored
  // before SendSection, which reads the width from it.
  value = std::clamp(value, minWidth_, std::max(minWidth_, maxWidth_));
  width_ = value;
  TCustomHeaderControl* header = HeaderControl();
  if (header && header->HandleAllocated() && Index() >= 0) header->SendSection(Index(), HDI_WIDTH);
}

void THeaderSection::SetMinWidth(int value) {
  // A negative minimum becomes 0, and the maximum is raised where needed so that the minimum never
  // exceeds it. CNNotify clamps with the two limits and depends on this. A width now too small is
  // widened.
  minWidth_ = std::max(0, value);
  maxWidth_ = std::max(maxWidth_, minWidth_);
  if (width_ < minWidth_) SetWidth(minWidth_);
}

void THeaderSection::SetMaxWidth(int value) {
  // The minimum wins: with a minimum of 40, setting 10 stores 40.
  maxWidth_ = std::max(value, minWidth_);
  if (width_ > maxWidth_) SetWidth(maxWidth_);
}

void THeaderSection::SetAlignment(TAlignment value) {
  alignment_ = value;
  Changed(false);
}

void THeaderSection::SetImageIndex(int value) {
  imageIndex_ = value;
  Changed(false);
}

void THeaderSection::SetStyle(THeaderSectionStyle value) {
  style_ = value;
  Changed(false);
}

// The window is asked first because the user may have dragged sections into another order. Without
// a window the widths before this index are summed: with 50, 60 and 70, section 2 starts at 110.
int THeaderSection::Left() const {
  TCustomHeaderControl* header = HeaderControl();
  if (header && header->HandleAllocated()) {
    RECT rect{};
    if (Header_GetItemRect(header->Handle(), Index(), &rect)) return rect.left;
  }
  int left = 0;
  for (int i = 0; i < Index(); ++i) left += static_cast<THeaderSections*>(Collection())->Items(i)->width_;
  return left;
}

int THeaderSection::Right() const { return Left() + width_; }

THeaderSections::THeaderSections(TCustomHeaderControl* owner) : TCollection(ClassOf<THeaderSection>()), owner_(owner) {}

TPersistent* THeaderSections::GetOwner() const { return owner_; }

THeaderSection* THeaderSections::Add() {
  // While adding_ is set, Update does nothing, so the window is not given a section still being
  // built. The single SectionsChanged afterwards hands over the finished one.
  THeaderSection* item = AddWholeItem<THeaderSection>(*this, adding_);
  owner_->SectionsChanged();
  return item;
}

void THeaderSections::Update(TCollectionItem* item) {
  if (adding_) return;
  // An item means that one section changed its look, and null means the collection as a whole did.
  // Width is left out of the mask because SetWidth sends it by itself.
  if (item) {
    if (owner_->HandleAllocated()) owner_->SendSection(item->Index(), HDI_TEXT | HDI_FORMAT | HDI_IMAGE);
  } else {
    owner_->SectionsChanged();
  }
}

// --- the control --------------------------------------------------------------------------------

TCustomHeaderControl::TCustomHeaderControl(TComponent* owner)
    : TWinControl(owner), sections_(std::make_unique<THeaderSections>(this)), canvas_(std::make_unique<TCanvas>()) {
  SetControlStyle({csCaptureMouse, csClickEvents, csDoubleClicks, csOpaque});
  SetBounds(0, 0, 170, 17);
  SetAlign(alTop);
}

TCustomHeaderControl::~TCustomHeaderControl() {
  Destroying();
  destroyingControl_ = true;
}

void TCustomHeaderControl::CreateParams(TCreateParams& params) {
  TWinControl::CreateParams(params);
  CreateSubClass(params, kHeaderClassName);
  if (style_ == hsButtons) params.Style |= HDS_BUTTONS;
  if (hotTrack_) params.Style |= HDS_HOTTRACK;
  if (fullDrag_) params.Style |= HDS_FULLDRAG;
  if (dragReorder_) params.Style |= HDS_DRAGDROP;
}

void TCustomHeaderControl::CreateWnd() {
  TWinControl::CreateWnd();
  // The order counts: the images come first, then the sections, and the display order last, since
  // it can only name sections already inserted.
  if (images_) Header_SetImageList(Handle(), images_->Handle());
  InsertWindowSections();
  // An order saved for another number of sections would not fit, so it is dropped. Clearing it
  // afterwards makes sure it is applied once.
  if (int(savedOrder_.size()) == sections_->Count()) Header_SetOrderArray(Handle(), int(savedOrder_.size()), savedOrder_.data());
  savedOrder_.clear();
}

void TCustomHeaderControl::DestroyWnd() {
  if (HandleAllocated()) {
    // The array lists section indexes by position: 2, 0, 1 means section 2 is shown first. If the
    // window cannot give it, the empty array makes CreateWnd keep the plain order.
    savedOrder_.assign(std::size_t(Header_GetItemCount(Handle())), 0);
    if (!Header_GetOrderArray(Handle(), int(savedOrder_.size()), savedOrder_.data())) savedOrder_.clear();
  }
  TWinControl::DestroyWnd();
}

void TCustomHeaderControl::InsertWindowSections() {
  for (int i = 0; i < sections_->Count(); ++i) {
    HDITEM item;
    item.mask = HDI_WIDTH;
    item.cxy = sections_->Items(i)->width_;
    Header_InsertItem(Handle(), i, &item);
    SendSection(i, HDI_TEXT | HDI_FORMAT | HDI_IMAGE);
  }
}

// Sections were added, removed or moved: the window takes them all again.
void TCustomHeaderControl::SectionsChanged() {
  if (!HandleAllocated() || ComponentState().Contains(csDestroying)) return;
  // Deletes the first item until that fails, which happens when none is left. The sections then go
  // in by index, so an order made by dragging is not kept.
  while (Header_DeleteItem(Handle(), 0)) {
  }
  InsertWindowSections();
}

// Fills in the whole item whatever the mask says, since the window takes only the parts the mask
// names. The text pointer leads into the section's own string and has to stay valid during the
// call.
void TCustomHeaderControl::SendSection(int index, UINT mask) {
  THeaderSection* from = sections_->Items(index);
  HDITEM item;
  item.mask = mask;
  item.cxy = from->width_;
  item.pszText = from->text_.data();
  item.fmt = from->alignment_ == taRightJustify ? HDF_RIGHT : from->alignment_ == taCenter ? HDF_CENTER : HDF_LEFT;
  // The window draws text only for sections marked as strings. An owner-drawn one comes back as
  // CN_DRAWITEM and ends in OnDrawSection.
  if (from->style_ == hsOwnerDraw) item.fmt |= HDF_OWNERDRAW;
  else item.fmt |= HDF_STRING;
  if (from->imageIndex_ >= 0) item.fmt |= HDF_IMAGE;
  item.iImage = from->imageIndex_;
  // Setting an item sends HDN_ITEMCHANGED before the call returns. The flag tells CNNotify that
  // the program made the change, so OnSectionResize stays silent.
  settingWidth_ = true;
  Header_SetItem(Handle(), index, &item);
  settingWidth_ = false;
}

// Switches a style on the living window without making it again. With no window nothing is lost,
// because the setters have stored their field already and CreateParams reads it later.
void TCustomHeaderControl::SetStyleBit(DWORD bit, bool on) {
  if (!HandleAllocated()) return;
  const DWORD style = DWORD(GetWindowLong(Handle(), GWL_STYLE));
  SetWindowLong(Handle(), GWL_STYLE, LONG(on ? style | bit : style & ~bit));
  Invalidate();
}

void TCustomHeaderControl::SetStyle(THeaderStyle value) {
  style_ = value;
  SetStyleBit(HDS_BUTTONS, value == hsButtons);
}

void TCustomHeaderControl::SetDragReorder(bool value) {
  dragReorder_ = value;
  SetStyleBit(HDS_DRAGDROP, value);
}

void TCustomHeaderControl::SetHotTrack(bool value) {
  hotTrack_ = value;
  SetStyleBit(HDS_HOTTRACK, value);
}

void TCustomHeaderControl::SetFullDrag(bool value) {
  fullDrag_ = value;
  SetStyleBit(HDS_FULLDRAG, value);
}

void TCustomHeaderControl::SetImages(TCustomImageList* value) {
  // The old list is let go before the new one is registered, so setting the same list again leaves
  // it registered.
  if (images_) images_->RemoveFreeNotification(this);
  images_ = value;
  if (images_) images_->FreeNotification(this);
  if (HandleAllocated()) Header_SetImageList(Handle(), images_ ? images_->Handle() : nullptr);
}

void TCustomHeaderControl::Notification(TComponent* component, TOperation operation) {
  TWinControl::Notification(component, operation);
  if (operation == opRemove && component == images_) {
    // The list is being destroyed, so the pointer has to be dropped before anything uses it again.
    // The window is told too, unless this control is itself being destroyed.
    images_ = nullptr;
    if (HandleAllocated() && !ComponentState().Contains(csDestroying)) Header_SetImageList(Handle(), nullptr);
  }
}

THeaderSection* TCustomHeaderControl::SectionOf(int item) const {
  return item >= 0 && item < sections_->Count() ? sections_->Items(item) : nullptr;
}

void TCustomHeaderControl::DrawSection(THeaderSection* section, const TRect& rect, bool pressed) {
  if (OnDrawSection) OnDrawSection(this, section, rect, pressed);
}

void TCustomHeaderControl::SectionClick(THeaderSection* section) {
  if (OnSectionClick) OnSectionClick(this, section);
}

void TCustomHeaderControl::SectionResize(THeaderSection* section) {
  if (OnSectionResize) OnSectionResize(this, section);
}

void TCustomHeaderControl::SectionTrack(THeaderSection* section, int& width, TSectionTrackState state) {
  if (OnSectionTrack) OnSectionTrack(this, section, width, state);
}

bool TCustomHeaderControl::SectionDrag(THeaderSection* from, THeaderSection* to) {
  bool allow = true;
  if (OnSectionDrag) OnSectionDrag(this, from, to, allow);
  return allow;
}

void TCustomHeaderControl::SectionEndDrag() {
  if (OnSectionEndDrag) OnSectionEndDrag(this);
}

void TCustomHeaderControl::CNNotify(TMessage& message) {
  auto* nm = reinterpret_cast<NMHEADER*>(message.LParam);
  // Notifications that name no existing section, such as index -1, are dropped here, so the cases
  // below can rely on a section.
  THeaderSection* section = SectionOf(nm->iItem);
  if (!section) return;
  switch (nm->hdr.code) {
    case HDN_ITEMCLICK:
      // A flat header has no buttons to click.
      if (style_ == hsButtons && section->allowClick_) SectionClick(section);
      return;
    case HDN_BEGINTRACK:
    case HDN_TRACK:
    case HDN_ENDTRACK: {
      if (!nm->pitem) return;
      // The limits are read first: the handler may delete the section.
      const int least = section->minWidth_, most = section->maxWidth_;
      // The handler gets a width already within the limits and may change it, so it is clamped
      // again on the way back. With limits 20 and 100, an answer of 150 becomes 100, and the
      // window goes on with that.
      int width = std::clamp(nm->pitem->cxy, least, most);
      const TSectionTrackState state =
          nm->hdr.code == HDN_BEGINTRACK ? tsTrackBegin : nm->hdr.code == HDN_TRACK ? tsTrackMove : tsTrackEnd;
      SectionTrack(section, width, state);
      nm->pitem->cxy = std::clamp(width, least, most);
      return;
    }
    case HDN_ITEMCHANGING:
      if (nm->pitem && (nm->pitem->mask & HDI_WIDTH)) {
        // This comes before the change is made, so editing the item here limits what the window
        // will take.
        nm->pitem->cxy = std::clamp(nm->pitem->cxy, section->minWidth_, section->maxWidth_);
      }
      return;
    case HDN_ITEMCHANGED:
      if (!nm->pitem) return;
      if (nm->pitem->mask & HDI_WIDTH) {
        // Counts as the user's doing only if SendSection is not at work and the width really
        // differs. The field is updated before the event, so the handler reads the new width.
        const bool byUser = !settingWidth_ && section->width_ != nm->pitem->cxy;
        section->width_ = nm->pitem->cxy;
        if (byUser) SectionResize(section);
      }
      if (nm->pitem->mask & HDI_ORDER) SectionEndDrag();
      return;
    case HDN_BEGINDRAG:
      // A result of 0 lets the drag begin, and 1 refuses it.
      message.Result = dragReorder_ ? 0 : 1;
      return;
    case HDN_ENDDRAG: {
      if (!nm->pitem) return;
      // The notification gives a position, not an index, so it is translated into the section now
      // shown there. With 0 the window makes the move itself. A refusal by OnSectionDrag, or a
      // position without a section, gives 1 and leaves the order alone.
      THeaderSection* to = SectionOf(Header_OrderToIndex(Handle(), nm->pitem->iOrder));
      message.Result = to && SectionDrag(section, to) ? 0 : 1;
      return;
    }
    default:
      return;
  }
}

void TCustomHeaderControl::Dispatch(TMessage& message) {
  switch (message.Msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
      // Where the pointer is (a section or a divider) is asked through the window procedure before
      // the mouse events run, so a descendant's WndProc knows it at every press, move and release.
      if (HandleAllocated()) {
        HDHITTESTINFO hit;
        hit.pt = POINT{GET_X_LPARAM(message.LParam), GET_Y_LPARAM(message.LParam)};
        Perform(HDM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
      }
      break;
    case CN_NOTIFY:
      CNNotify(message);
      return;
    case CN_DRAWITEM: {
      auto* draw = reinterpret_cast<DRAWITEMSTRUCT*>(message.LParam);
      THeaderSection* section = SectionOf(int(draw->itemID));
      // Anything that is not a known section of a header goes on to the inherited handling.
      if (draw->CtlType != ODT_HEADER || !section) break;
      controls_internal::DrawOnCanvas(*canvas_, draw->hDC, [&] {
        // The font is assigned anew for each section, so what a handler changes in it for one does
        // not reach the next.
        canvas_->Font()->Assign(Font());
        DrawSection(section, draw->rcItem, (draw->itemState & ODS_SELECTED) != 0);
      });
      message.Result = TRUE;
      return;
    }
    default:
      break;
  }
  TWinControl::Dispatch(message);
}
