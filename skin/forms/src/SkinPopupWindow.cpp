// One level of a skinned menu: building, placing, pointer polling, scrolling, keys and painting.
#include <algorithm>

#include "SkinFrames.h"
#include "skin/data/ObjectRecords.h"
#include "skin/data/ResourceStrData.h"
#include "skin/data/SkinPictures.h"
#include "skin/data/WindowRecords.h"
#include "skin/draw/Glyphs.h"
#include "skin/draw/PlatformChecks.h"
#include "skin/draw/SkinImage.h"
#include "skin/draw/SkinRegion.h"
#include "skin/draw/SkinText.h"
#include "skin/forms/SkinMenus.h"

using namespace SPUtils;
#include "vcl/Bitmap.h"
#include "vcl/Forms.h"
#include "vcl/ImgList.h"
#include "win32/Gdi.h"
#include "win32/WindowRole.h"

namespace {
// Height in pixels of the strip kept free at each end of the item area while scroll_ is set.
// Sizing, layout, hit testing and marker drawing all use it, so the strip that reacts to the
// pointer is the strip that is drawn.
constexpr int kMarkerHeight = 10;
constexpr UINT_PTR kScrollTimer = 1;
constexpr UINT_PTR kPopupFadeTimer = 2;
}  // namespace

using SkinForms::SkinPicture;
using SPUtils::RectHeight;
using SPUtils::RectWidth;

// record_, skin_ and mask_ are assigned only when the record yields a picture, so a menu with a
// skin can still have a plain window.
TspSkinPopupWindow::TspSkinPopupWindow(TComponent* Owner, TspSkinMenu* Menu, TspDataSkinPopupWindow* Record)
    : TCustomControl(Owner),
      menu_(Menu),
      mouseTimer_(std::make_unique<TTimer>(nullptr)),
      morphTimer_(std::make_unique<TTimer>(nullptr)) {
  SetVisible(false);
  // A window picture that names no picture gives the built-in look.
  if (Record && (picture_ = SkinPicture(Menu->Skin(), Record->windowpictureindex))) {
    record_ = Record;
    skin_ = Menu->Skin();
    mask_ = SkinPicture(skin_, Record->maskpictureindex);
  }
  alphaBlend_ = Menu->AlphaBlend;
  alphaBlendValue_ = Menu->AlphaBlendValue;
  alphaBlendAnimation_ = Menu->AlphaBlendAnimation;
  // Both timers are created stopped. ShowBuilt starts the pointer poll and Hide stops it, while
  // TestMorph switches its own timer off when nothing is left to animate.
  mouseTimer_->SetEnabled(false);
  mouseTimer_->SetInterval(50);
  mouseTimer_->SetOnTimer([this](TObject* sender) { TestMouse(sender); });
  morphTimer_->SetEnabled(false);
  morphTimer_->SetInterval(20);
  morphTimer_->SetOnTimer([this](TObject* sender) { TestMorph(sender); });
}

TspSkinPopupWindow::~TspSkinPopupWindow() {
  // The timer callbacks capture this, so both are stopped before any member is torn down.
  mouseTimer_->SetEnabled(false);
  morphTimer_->SetEnabled(false);
}

void TspSkinPopupWindow::CreateParams(TCreateParams& params) {
  TCustomControl::CreateParams(params);
  // Style and ExStyle are assigned rather than combined, which drops whatever the base class
  // chose, such as child window bits. This has to follow the inherited call.
  params.Style = WS_POPUP;
  params.ExStyle = WS_EX_TOOLWINDOW;
  params.WindowClass.style |= CS_SAVEBITS | kDropShadowClassStyle;
  params.Role = WindowRole::PopupMenu;
  params.WndParent = nullptr;
}

void TspSkinPopupWindow::Dispatch(TMessage& message) {
  switch (message.Msg) {
    case WM_MOUSEACTIVATE:
      // A click on the menu leaves the active form active.
      message.Result = MA_NOACTIVATE;
      return;
    case WM_ERASEBKGND:
      message.Result = 1;  // Paint draws everything from one off-screen picture
      return;
    case WM_CANCELMODE:
      // A press outside every open menu: the whole chain closes unchosen, whichever form is active.
      if (menu_->Visible()) menu_->Hide();
      return;
    case WM_TIMER:
      // Each tick moves the list by one line in the direction of scrollCode_, and the timer ends
      // itself when that end of the menu is reached. With scrollCode_ at 0 a tick does nothing.
      if (message.WParam == kScrollTimer) {
        if (scrollCode_ == 1) {
          if (CanScroll(1)) ScrollUp(false); else StopScroll();
        } else if (scrollCode_ == 2) {
          if (CanScroll(2)) ScrollDown(false); else StopScroll();
        }
        return;
      }
      if (message.WParam == kPopupFadeTimer) {
        // Ten steps of alpha per tick, capped at the target: with a target of 255 the value goes
        // 240, 250, 255 and the timer is then killed.
        fadeAlpha_ = std::min(fadeAlpha_ + 10, int(alphaBlendValue_));
        SetAlphaBlendTransparent(Handle(), BYTE(fadeAlpha_));
        if (fadeAlpha_ >= alphaBlendValue_) {
          KillTimer(Handle(), kPopupFadeTimer);
          fading_ = false;
        }
        return;
      }
      break;
    default:
      break;
  }
  TCustomControl::Dispatch(message);
}

int TspSkinMenuItem::Height() const {
  // A skinned item without an active picture has height 0 and takes no room in the layout, while
  // separators take the divider's height or 4 pixels.
  if (IsSeparator()) return record_ ? RectHeight(record_->dividerrect) : 4;
  if (!record_) return window_->OwnerMenu()->DefaultMenuItemHeight;
  return activePicture_ ? RectHeight(record_->skinrect) : 0;
}

// One tick of the item animations. An item either morphs or steps through frames, with morphing
// tried first. The first tick on which no item changes stops the timer.
void TspSkinPopupWindow::TestMorph(TObject*) {
  if (!Skinned()) return;
  bool changed = false;
  for (auto& item : items_) {
    if (item->EnableMorphing() && item->CanMorphing()) {
      item->DoMorphing();
      changed = true;
    } else if (item->EnableAnimation()) {
      const int frames = item->Record()->framecount;
      // The frame counter climbs while the item is active and falls back to 0 afterwards, one
      // frame per tick, so an item left halfway runs backwards from where it was.
      if (item->Active && item->CurrentFrame() <= frames) {
        item->SetCurrentFrame(item->CurrentFrame() + 1);
        RepaintItem(item.get());
        changed = true;
      } else if (!item->Active && item->CurrentFrame() > 0) {
        item->SetCurrentFrame(item->CurrentFrame() - 1);
        RepaintItem(item.get());
        changed = true;
      }
    }
  }
  if (!changed) morphTimer_->SetEnabled(false);
}

// Collects the items, measures them, then fixes the window size, the item area and the item
// rectangles. It must run before Place, which reads the size, scroll_, limited_ and itemsRect_.
// Items are appended to items_ without clearing it, so a second call would keep the earlier ones.
void TspSkinPopupWindow::CreateMenu(TMenuItem* Item, TMenuItem* Item2, int StartIndex) {
  TFont* defaultFont = menu_->DefaultMenuItemFont();
  Canvas()->Font()->Assign(defaultFont);
  itemRecord_ = nullptr;
  if (Skinned()) {
    int index = skin_->GetIndex("MENUITEM");
    if (index < 0) index = skin_->GetIndex("menuitem");
    // A record of another type casts to null, and the items then fall back to the built-in look
    // just as if no record had been found.
    if (index >= 0) itemRecord_ = dynamic_cast<TspDataSkinMenuItem*>(skin_->ObjectRecords[size_t(index)].get());
    if (itemRecord_ && menu_->UseSkinFont) {
      Canvas()->Font()->SetHeight(itemRecord_->fontheight);
      Canvas()->Font()->SetStyle(itemRecord_->fontstyle);
      Canvas()->Font()->SetName(itemRecord_->fontname);
    }
  }
  TspResourceStrData* texts = menu_->Skin() ? menu_->Skin()->ResourceStrData() : nullptr;
  // Set last, so that the charset from the skin's string data wins over the one copied with the
  // default font.
  Canvas()->Font()->SetCharset(texts ? TFontCharset(texts->CharSet) : defaultFont->Charset());
  TMenu* owner = Item->GetParentMenu();
  // Line reduction changes which separators are visible, so it has to happen before the loop below
  // tests Visible.
  if (owner && owner->AutoLineReduction() == maAutomatic) Item->RethinkLines();
  images_ = owner ? owner->Images() : nullptr;
  auto add = [&](TMenuItem* parent, int from) {
    for (int i = std::max(from, 0); i < parent->Count(); ++i) {
      TMenuItem* child = parent->Items(i);
      if (!child->Visible()) continue;
      // Gives the item's action a chance to update it before the caption is measured.
      child->InitiateAction();
      items_.push_back(std::make_unique<TspSkinMenuItem>(this, child, itemRecord_));
    }
  };
  add(Item, StartIndex);
  // StartIndex counts through both parents as one list. With 5 entries in Item, a StartIndex of 7
  // takes nothing from Item and starts Item2 at 2; a StartIndex of 2 gives -3 here, which is
  // clamped to 0.
  if (Item2) add(Item2, StartIndex - Item->Count());

  startIndex_ = 0;
  visibleCount_ = ItemCount();
  scroll_ = limited_ = false;
  int textWidth = 0;
  const TFontStyles plain = Canvas()->Font()->Style();
  for (auto& item : items_) {
    std::string text = item->MenuItem()->Caption();
    if (item->MenuItem()->ShortCut()) text += "  " + ShortCutToText(item->MenuItem()->ShortCut());
    // The default item is drawn bold, and so measured.
    TFontStyles style = plain;
    if (item->MenuItem()->Default()) style.Include(fsBold);
    Canvas()->Font()->SetStyle(style);
    TRect r{0, 0, 0, 0};
    SPDrawSkinText(Canvas(), text, r, DT_CALCRECT);
    textWidth = std::max(textWidth, r.right + 2);
  }
  Canvas()->Font()->SetStyle(plain);
  // Width of the picture column: 16 pixel images give 21, and a menu without images gets 16.
  glyphWidth_ = images_ ? images_->Width() + 5 : 16;
  // Without a menu-item record the items keep the built-in margins inside a skinned frame.
  const int frameW = Skinned() ? picture_->Width() - RectWidth(record_->itemsrect) : 0;
  // The frame is what the picture has outside its item area. The built-in 6 is the 3 pixels above
  // and 3 below that itemsRect_ leaves free further down.
  const int frameH = Skinned() ? picture_->Height() - RectHeight(record_->itemsrect) : 6;
  // The space left and right of the text in the item picture: with a picture 100 wide and text
  // from 20 to 90, this is 20 + 100 - 90 = 30.
  const int margins = itemRecord_ ? itemRecord_->textrect.left + RectWidth(itemRecord_->skinrect) - itemRecord_->textrect.right
                                  : 10;
  const int width = textWidth + glyphWidth_ + 16 + margins + frameW;
  int sum = 0;
  for (auto& item : items_) sum += item->Height();
  const int limit = menu_->MaxMenuItemsInWindow;
  int height;
  // A limit of 0 means no limit. With a limit of 10, items of 24 and a frame of 6, the height is
  // 240 + 6 + 20 = 266, the last 20 being the two marker strips.
  if (limit != 0 && limit < ItemCount()) {
    const int itemHeight = itemRecord_ ? RectHeight(itemRecord_->skinrect) : menu_->DefaultMenuItemHeight;
    height = itemHeight * limit + frameH + 2 * kMarkerHeight;
    scroll_ = limited_ = true;
  } else {
    height = sum + frameH;
  }
  const TRect wa = menu_->WorkArea();
  // A menu taller than the work area is cut to it and scrolls. If limited_ is still false, Place
  // recognises this case and puts the window at the top of the work area.
  if (height > wa.bottom - wa.top) {
    height = wa.bottom - wa.top;
    scroll_ = true;
  }
  SetBounds(Left(), Top(), width, height);
  if (Skinned()) {
    const auto& r = *record_;
    // Maps the corner points and item area from the picture's size to the window's size. The
    // results are kept because both the window region and PaintMenu need them.
    const SkinForms::ResizedFrame f = SkinForms::ResizeFrame(r.lefttoppoint, r.righttoppoint, r.leftbottompoint,
                                                             r.rightbottompoint, r.itemsrect, picture_->Width(),
                                                             picture_->Height(), width, height);
    newLT_ = f.LT, newRT_ = f.RT, newLB_ = f.LB, newRB_ = f.RB;
    itemsRect_ = f.Client;
  } else {
    itemsRect_ = TRect{3, 3, width - 3, height - 3};
  }
  // Depends on itemsRect_ and scroll_ being final. The region below likewise needs the new corner
  // points.
  CalcItemRects();
  if (mask_) SetMenuWindowRegion();
}

// Shapes the window by the mask picture, stretched with the same corner points as the frame so
// that outline and drawing agree. It needs a record and a mask, which the caller's mask_ test
// ensures.
void TspSkinPopupWindow::SetMenuWindowRegion() {
  const auto& r = *record_;
  HRGN region = nullptr;
  CreateSkinRegion(region, {r.lefttoppoint, r.righttoppoint, r.leftbottompoint, r.rightbottompoint, r.itemsrect},
                   {newLT_, newRT_, newLB_, newRB_, itemsRect_}, mask_, Width(), Height());
  HandleNeeded();
  // The window takes the region and deletes the one it had.
  SetWindowRgn(Handle(), region, TRUE);
}

// Lays the items out from startIndex_ and recounts visibleCount_, so it must follow every change
// of startIndex_. For an area from 3 to 103 with scrolling and items of 24, rows start at 13, 37
// and 61; the next would end at 109, beyond the limit of 93, so three are visible.
void TspSkinPopupWindow::CalcItemRects() {
  int y = itemsRect_.top + (scroll_ ? kMarkerHeight : 0);
  const int limit = itemsRect_.bottom - (scroll_ ? kMarkerHeight : 0);
  visibleCount_ = 0;
  for (int i = startIndex_; i < ItemCount(); ++i) {
    TspSkinMenuItem* item = Item(i);
    item->ObjectRect = TRect{itemsRect_.left, y, itemsRect_.right, y + item->Height()};
    // The rectangle is already stored when the item turns out not to fit, so hit testing must look
    // at Visible as well.
    if (item->ObjectRect.bottom > limit) break;
    item->Visible = true;
    ++visibleCount_;
    y += item->Height();
  }
  if (scroll_)
    for (int i = 0; i < ItemCount(); ++i)
      if (i < startIndex_ || i >= startIndex_ + visibleCount_) Item(i)->Visible = false;
}

// Finds the first item to show when the end of the menu is in view, by filling the area from the
// bottom up. For an area from 3 to 103, items of 24 and 8 items, three fit above 93 and the result
// is 5.
int TspSkinPopupWindow::GetEndStartVisibleIndex() const {
  int r = itemsRect_.bottom - kMarkerHeight, k = 0;
  for (int i = ItemCount() - 1; i >= 0; --i) {
    r -= Item(i)->Height();
    if (r < kMarkerHeight + itemsRect_.top) break;
    ++k;
  }
  return ItemCount() - k;
}

// Works out showPos_ from the anchor R and the work area without moving the window; ShowBuilt does
// that. Shifted marks the cases where the window may overlap the anchor vertically, so it has to
// go beside it.
void TspSkinPopupWindow::Place(const TRect& R, bool PopupByItem, bool PopupUp) {
  const TRect wa = menu_->WorkArea();
  const int W = Width(), H = Height(), t = itemsRect_.top;
  const int half = (R.bottom - R.top) / 2;
  bool shifted = false;
  int Y;
  if (scroll_ && !limited_) {
    Y = wa.top;
  } else if (PopupByItem) {
    // Beside a parent item, the first row lines up with that item: an item top of 200 and an item
    // area starting at 3 give Y = 197. If the bottom would overflow, the window is aligned to the
    // item's bottom edge or to the work area.
    if (R.top + H - t <= wa.bottom) Y = R.top - t;
    else if (R.top < wa.top + half) Y = wa.bottom - H;
    else Y = std::max(R.bottom - H + t, int(wa.top));
  } else if (PopupUp) {
    // Above the anchor if there is room. Otherwise the window is pinned to the top of the work
    // area and placed beside the anchor, unless the anchor itself lies at the very top, where
    // below is tried first.
    if (R.top - H >= wa.top) Y = R.top - H;
    else if (R.top >= wa.top + half) { Y = wa.top; shifted = true; }
    else if (R.bottom + H <= wa.bottom) Y = R.bottom;
    else { Y = wa.bottom - H; shifted = true; }
  } else {
    // The mirrored case: below if there is room, then above, and pinned to an edge of the work
    // area when the window has to stand beside the anchor.
    if (R.bottom + H <= wa.bottom) Y = R.bottom;
    else if (R.top < wa.top + half) { Y = wa.bottom - H; shifted = true; }
    else if (R.top - H >= wa.top) Y = R.top - H;
    else { Y = wa.top; shifted = true; }
  }
  int X;
  if (PopupByItem || (scroll_ && !limited_) || shifted) {
    // To the right with a one pixel gap, else to the left. With R from 200 to 300, a width of 150
    // and a work area ending at 400, 451 does not fit, so X = 200 - 151 = 49.
    X = R.right + W + 1 <= wa.right ? R.right + 1 : R.left - W - 1;
  } else {
    X = R.left;
    if (R.left + W > wa.right) X = wa.right - W;
    else if (R.left < wa.left) X = wa.left;
  }
  showPos_ = TPoint{X, Y};
}

void TspSkinPopupWindow::Show(const TRect& R, TMenuItem* Item, int StartIndex, bool PopupByItem, bool PopupUp) {
  CreateMenu(Item, nullptr, StartIndex);
  ShowBuilt(R, PopupByItem, PopupUp);
}

// Same as Show, but the entries of Item2 follow those of Item in one window.
void TspSkinPopupWindow::Show2(const TRect& R, TMenuItem* Item, TMenuItem* Item2, int StartIndex, bool PopupByItem,
                               bool PopupUp) {
  CreateMenu(Item, Item2, StartIndex);
  ShowBuilt(R, PopupByItem, PopupUp);
}

// Shared end of Show and Show2: places the built window, sets its transparency while still hidden,
// shows it, then starts the timers and preselects an item.
void TspSkinPopupWindow::ShowBuilt(const TRect& R, bool PopupByItem, bool PopupUp) {
  Place(R, PopupByItem, PopupUp);
  SetBounds(showPos_.x, showPos_.y, Width(), Height());
  HandleNeeded();
  const bool fade = alphaBlend_ && alphaBlendAnimation_ && menu_->FirstWindow();
  if (alphaBlend_) {
    // The layered style must be there before an alpha value can apply. A fading window starts at
    // 0, so it does not flash at full strength before the first tick.
    SetWindowLong(Handle(), GWL_EXSTYLE, GetWindowLong(Handle(), GWL_EXSTYLE) | WS_EX_LAYERED);
    SetAlphaBlendTransparent(Handle(), fade ? 0 : alphaBlendValue_);
  }
  // A cursorindex of -1 means the skin names no cursor; other values are offsets from the skin's
  // first cursor.
  if (Skinned() && record_->cursorindex != -1) SetCursor(TCursor(skin_->startcursorindex + record_->cursorindex));
  // Shown topmost without activation, so the keyboard focus stays where it was.
  SetWindowPos(Handle(), HWND_TOPMOST, showPos_.x, showPos_.y, 0, 0, SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOSIZE);
  TControl::SetVisible(true);
  if (fade) {
    // Raised step by step on the one clock instead of a waiting loop.
    fading_ = true;
    fadeAlpha_ = 0;
    SetTimer(Handle(), kPopupFadeTimer, 10, nullptr);
  }
  mouseTimer_->SetEnabled(true);
  activeItem_ = -1;
  // Preselects the first selectable item as if by keyboard. KbPreselection is set before
  // MouseEnter and is cleared in TestActive once the pointer moves over the window with that item
  // still active.
  for (int i = 0; i < ItemCount(); ++i) {
    if (!Item(i)->Selectable()) continue;
    Item(i)->KbPreselection = true;
    activeItem_ = i;
    Item(i)->MouseEnter(true);
    break;
  }
}

void TspSkinPopupWindow::Hide() {
  // Asking for Handle() would create a window just to hide it, hence the test.
  if (HandleAllocated()) {
    SetWindowPos(Handle(), nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE);
    KillTimer(Handle(), kScrollTimer);
    KillTimer(Handle(), kPopupFadeTimer);
  }
  mouseTimer_->SetEnabled(false);
  TControl::SetVisible(false);
}

// Code 1 asks about upwards and 2 about downwards, the same values scrollCode_ holds. With 5
// items, startIndex_ 2 and 3 visible, 4 < 4 is false and the end is reached.
bool TspSkinPopupWindow::CanScroll(int Code) const {
  if (Code == 1) return startIndex_ > 0;
  if (Code == 2) return startIndex_ + visibleCount_ - 1 < ItemCount() - 1;
  return false;
}

// Moves one line up. With Cycle, used by the keys, the top wraps round to the last full page; the
// timer passes false and so stops at the end.
void TspSkinPopupWindow::ScrollUp(bool Cycle) {
  if (startIndex_ > 0) --startIndex_;
  else if (Cycle) startIndex_ = GetEndStartVisibleIndex();
  else return;
  CalcItemRects();
  Invalidate();
}

void TspSkinPopupWindow::ScrollDown(bool Cycle) {
  if (startIndex_ + visibleCount_ < ItemCount()) ++startIndex_;
  else if (Cycle) startIndex_ = 0;
  else return;
  CalcItemRects();
  Invalidate();
}

void TspSkinPopupWindow::StartScroll() {
  const int index = menu_->GetPWIndex(this);
  // Deeper levels are closed first, since the item they were opened from is about to move.
  if (index + 1 < menu_->Count()) menu_->CloseMenu(index + 1);
  SetTimer(Handle(), kScrollTimer, 100, nullptr);
}

void TspSkinPopupWindow::StopScroll() {
  scrollCode_ = 0;
  Invalidate();
  if (HandleAllocated()) KillTimer(Handle(), kScrollTimer);
}

// Polls the pointer instead of relying on mouse messages. A resting pointer is ignored, so it does
// not take the selection back from the keyboard.
void TspSkinPopupWindow::TestMouse(TObject*) {
  POINT screen;
  GetCursorPos(&screen);
  const TPoint p = ScreenToClient(TPoint{screen.x, screen.y});
  if (p.x == lastPointer_.x && p.y == lastPointer_.y) return;
  if (WindowFromPoint(screen) == Handle()) {
    TestActive(p.x, p.y);
  } else if (scroll_) {
    // The pointer has left this window, so the direction is cleared and further scroll ticks have
    // no effect.
    scrollCode_ = 0;
    Invalidate();
  }
  lastPointer_ = p;
}

// Index of the visible item under a client point, or -1. Right and bottom edges are excluded, so a
// point on the border of two rows belongs to the lower one.
int TspSkinPopupWindow::GetActive(int X, int Y) const {
  for (int i = 0; i < ItemCount(); ++i) {
    const TRect& r = Item(i)->ObjectRect;
    if (Item(i)->Visible && X >= r.left && X < r.right && Y >= r.top && Y < r.bottom) return i;
  }
  return -1;
}

// Brings scrolling and the active item in line with a client point. Both the poll and MouseUp come
// through here.
void TspSkinPopupWindow::TestActive(int X, int Y) {
  if (scroll_) {
    const bool inUp = X >= itemsRect_.left && X < itemsRect_.right && Y >= itemsRect_.top &&
                      Y < itemsRect_.top + kMarkerHeight;
    const bool inDown = X >= itemsRect_.left && X < itemsRect_.right && Y >= itemsRect_.bottom - kMarkerHeight &&
                        Y < itemsRect_.bottom;
    // The test for 0 starts the timer once, not again on every move inside the strip.
    if (inUp && scrollCode_ == 0 && CanScroll(1)) {
      scrollCode_ = 1;
      Invalidate();
      StartScroll();
    } else if (inDown && scrollCode_ == 0 && CanScroll(2)) {
      scrollCode_ = 2;
      Invalidate();
      StartScroll();
    } else if (scrollCode_ != 0 && !inUp && !inDown) {
      StopScroll();
    }
  }
  if (items_.empty()) return;
  oldActiveItem_ = activeItem_;
  const int hit = GetActive(X, Y);
  // A point on no item keeps the former active item, so the selection survives a move over the
  // frame or a marker.
  if (hit != -1) activeItem_ = hit;
  if (activeItem_ >= ItemCount()) activeItem_ = -1;
  if (activeItem_ == oldActiveItem_ && activeItem_ != -1) {
    TspSkinMenuItem* item = Item(activeItem_);
    // An item selected by keyboard is entered again as by mouse if it has entries of its own,
    // because the change test further down would not fire for it.
    if (item->KbPreselection) {
      item->KbPreselection = false;
      if (item->MenuItem()->Count() > 0) item->MouseEnter(false);
    }
    return;
  }
  if (activeItem_ != oldActiveItem_) {
    if (oldActiveItem_ != -1 && Item(oldActiveItem_)->Selectable()) Item(oldActiveItem_)->MouseLeave();
    if (activeItem_ != -1 && Item(activeItem_)->Selectable()) Item(activeItem_)->MouseEnter(false);
  }
}

void TspSkinPopupWindow::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  TCustomControl::MouseUp(button, shift, x, y);
  TestActive(x, y);
  // activeItem_ may be left from an earlier position, so GetActive is asked again whether the
  // release really was on an item.
  if (activeItem_ != -1 && button == mbLeft && GetActive(x, y) != -1 && !Item(activeItem_)->IsSeparator())
    Item(activeItem_)->MouseDown(x, y);
}

// Moves the selection, entering the new item before leaving the old one. newActive must be a valid
// index, as only the previous one is tested for -1.
void TspSkinPopupWindow::ChangeActive(int newActive, bool kb) {
  const int previous = activeItem_;
  if (newActive == previous) return;
  activeItem_ = newActive;
  Item(newActive)->MouseEnter(kb);
  if (previous != -1) Item(previous)->MouseLeave();
}

// Accelerator letters are tried first and the first match is chosen at once; only then do the
// navigation keys apply.
void TspSkinPopupWindow::PopupKeyDown(int Key) {
  if (!Visible()) return;
  for (int i = 0; i < ItemCount(); ++i) {
    if (!Enabled() || !IsAccel(WORD(Key), Item(i)->MenuItem()->Caption())) continue;
    const int previous = activeItem_;
    Item(i)->MouseEnter(false);
    activeItem_ = i;
    if (previous != -1 && previous != i) Item(previous)->MouseLeave();
    Item(i)->MouseDown(0, 0);
    return;
  }
  switch (Key) {
    case VK_RETURN:
      if (activeItem_ != -1) Item(activeItem_)->MouseDown(0, 0);
      break;
    case VK_LEFT:
      // Left closes a submenu but leaves a single open level alone. Otherwise it acts like Escape.
      if (menu_->Count() < 2) break;
      [[fallthrough]];
    case VK_ESCAPE: {
      menu_->CloseMenu(menu_->Count() - 1);
      // The level that is now last still shows its item as pressed, so that state is cleared and
      // redrawn.
      if (TspSkinPopupWindow* last = menu_->LastWindow(); last && last->activeItem_ != -1) {
        last->Item(last->activeItem_)->Down = false;
        last->RepaintItem(last->Item(last->activeItem_));
      }
      break;
    }
    case VK_UP: {
      if (items_.empty()) break;
      if (scroll_ && scrollCode_ == 0 && activeItem_ == startIndex_) ScrollUp(true);
      int i = activeItem_ <= 0 ? ItemCount() - 1 : activeItem_ - 1;
      // Steps past items that cannot be selected, wrapping at the top. The counter ends the search
      // after one round, so a menu with nothing selectable does not loop forever.
      for (int n = 0; n < ItemCount(); ++n) {
        // Keeps the list in step when skipped items lead above the first visible row.
        if (scroll_ && i < startIndex_) ScrollUp(true);
        if (Item(i)->Selectable()) {
          ChangeActive(i, true);
          break;
        }
        i = i == 0 ? ItemCount() - 1 : i - 1;
      }
      break;
    }
    case VK_RIGHT:
      if (activeItem_ != -1 && Item(activeItem_)->MenuItem()->Count() > 0) Item(activeItem_)->MouseDown(0, 0);
      break;
    case VK_DOWN: {
      if (items_.empty()) break;
      if (scroll_ && scrollCode_ == 0 && activeItem_ == startIndex_ + visibleCount_ - 1) ScrollDown(true);
      int i = activeItem_ + 1 >= ItemCount() ? 0 : activeItem_ + 1;
      for (int n = 0; n < ItemCount(); ++n) {
        if (scroll_ && i >= startIndex_ + visibleCount_) ScrollDown(true);
        // The search has wrapped to the start while the list is scrolled down, so the view goes
        // back to the top.
        if (scroll_ && i < startIndex_) { startIndex_ = 0; CalcItemRects(); Invalidate(); }
        if (Item(i)->Selectable()) {
          ChangeActive(i, true);
          break;
        }
        i = i + 1 >= ItemCount() ? 0 : i + 1;
      }
      break;
    }
    case VK_HOME:
    case VK_END: {
      // The first or the last item that can be chosen, the window scrolled to that end of the menu.
      const bool home = Key == VK_HOME;
      for (int n = 0; n < ItemCount(); ++n) {
        const int i = home ? n : ItemCount() - 1 - n;
        if (!Item(i)->Selectable()) continue;
        if (scroll_) {
          startIndex_ = home ? 0 : std::max(0, ItemCount() - visibleCount_);
          CalcItemRects();
          Invalidate();
        }
        ChangeActive(i, true);
        break;
      }
      break;
    }
    default:
      break;
  }
}

// Closes every level opened after this one and releases the items still shown as pressed.
void TspSkinPopupWindow::UpDatePW() {
  const int index = menu_->GetPWIndex(this);
  if (index + 1 < menu_->Count()) menu_->CloseMenu(index + 1);
  for (auto& item : items_)
    if (item->Down) {
      item->Down = false;
      item->Redraw();
    }
}

void TspSkinPopupWindow::RepaintItem(TspSkinMenuItem*) {
  // The whole window is invalidated for a single item, because Paint composes the full picture
  // each time.
  if (HandleAllocated()) Invalidate();
}

// Draws one scroll arrow in its strip, in the active colour while the list is moving that way.
void TspSkinPopupWindow::DrawMarker(TCanvas* C, bool Up) {
  const int W = Width(), H = Height();
  const bool scrolling = scrollCode_ == (Up ? 1 : 2);
  if (Skinned()) {
    const TRect& ir = itemsRect_;
    const TRect r = Up ? TRect{ir.left, ir.top, ir.right, ir.top + kMarkerHeight}
                       : TRect{ir.left, ir.bottom - kMarkerHeight, ir.right, ir.bottom};
    DrawArrowImage(C, r, scrolling ? record_->scrollmarkeractivecolor : record_->scrollmarkercolor, Up ? 3 : 4);
    return;
  }
  // The same strip as in the skinned case, since the built-in item area is inset by 3 pixels on
  // each side.
  const TRect r = Up ? TRect{3, 3, W - 3, 3 + kMarkerHeight} : TRect{3, H - 3 - kMarkerHeight, W - 3, H - 3};
  DrawArrowImage(C, r, scrolling ? TColor(clBtnText) : TColor(clBtnShadow), Up ? 3 : 4);
}

// Composes frame, items and markers in a bitmap and copies it in one go, which avoids flicker.
// Markers come last so that they lie on top. The target is a plain DC, so the menu can be painted
// somewhere other than its own canvas.
void TspSkinPopupWindow::PaintMenu(HDC DC) {
  TBitmap b;
  b.SetSize(Width(), Height());
  TCanvas* c = b.Canvas();
  if (Skinned()) {
    const auto& r = *record_;
    CreateSkinImageBS({.Source = {r.lefttoppoint, r.righttoppoint, r.leftbottompoint, r.rightbottompoint, r.itemsrect},
                       .Target = {newLT_, newRT_, newLB_, newRB_, itemsRect_},
                       .Stretch = {r.leftstretch, r.topstretch, r.rightstretch, r.bottomstretch, r.stretcheffect,
                                   r.stretchtype},
                       .DrawClient = scroll_},
                      &b, picture_, TRect{0, 0, picture_->Width(), picture_->Height()}, Width(), Height());
    for (int i = startIndex_; i < startIndex_ + visibleCount_ && i < ItemCount(); ++i) Item(i)->Draw(c);
    if (scroll_) {
      DrawMarker(c, true);
      DrawMarker(c, false);
    }
    BitBlt(DC, 0, 0, Width(), Height(), c->Handle(), 0, 0, SRCCOPY);
    return;
  }
  // The shaded column reaches 3 pixels past the glyph width: 16 pixel images give 16 + 5 + 3 = 24.
  const int column = images_ ? glyphWidth_ + 3 : 22;
  c->Brush()->SetColor(clWindow);
  c->FillRect(TRect{0, 0, Width(), Height()});
  c->Brush()->SetColor(clBtnFace);
  c->FillRect(TRect{0, 0, column, Height()});
  c->Brush()->SetColor(clBtnShadow);
  c->FrameRect(TRect{0, 0, Width(), Height()});
  // Painted after the column, so this inner line also separates the shaded column from the outer
  // border.
  c->Brush()->SetColor(clWindow);
  c->FrameRect(TRect{1, 1, Width() - 1, Height() - 1});
  for (int i = startIndex_; i < startIndex_ + visibleCount_ && i < ItemCount(); ++i) Item(i)->Draw(c);
  if (scroll_) {
    DrawMarker(c, true);
    DrawMarker(c, false);
  }
  BitBlt(DC, 0, 0, Width(), Height(), c->Handle(), 0, 0, SRCCOPY);
}

void TspSkinPopupWindow::Paint() { PaintMenu(Canvas()->Handle()); }
