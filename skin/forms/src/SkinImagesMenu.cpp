// The image grid menu: entries, layout, the grid window with its capture and application hook, and the events.
#include "skin/forms/SkinImagesMenu.h"

#include <algorithm>

#include "SkinFrames.h"
#include "skin/data/ControlRecords.h"
#include "skin/data/ObjectRecords.h"
#include "skin/data/ResourceStrData.h"
#include "skin/data/SkinPictures.h"
#include "skin/data/WindowRecords.h"
#include "skin/draw/PlatformChecks.h"
#include "skin/draw/SkinImage.h"
#include "skin/draw/SkinRegion.h"
#include "skin/draw/SkinText.h"
#include "skin/draw/StylePainter.h"
#include "skin/forms/SkinHint.h"
#include "vcl/Bitmap.h"
#include "vcl/ImgList.h"
#include "win32/Gdi.h"
#include "win32/Text.h"
#include "win32/WindowRole.h"

using namespace SPUtils;
using SkinForms::SkinPicture;

namespace {
constexpr UINT_PTR kMenuFadeTimer = 1;


// The messages that close an open grid without a choice when the application sees them.
bool ClosesGrid(UINT message) {
  // A left button press is not in the list: the grid holds the capture, so the press reaches its
  // own Dispatch, which checks where it fell.
  switch (message) {
    case WM_MOVE: case WM_SIZE: case WM_ACTIVATE: case WM_KILLFOCUS: case WM_CANCELMODE: case WM_MOUSEACTIVATE:
    case WM_NCLBUTTONDOWN: case WM_NCRBUTTONDOWN: case WM_NCMBUTTONDOWN: case WM_KEYDOWN: case WM_KEYUP: case WM_CHAR:
    case WM_SYSKEYDOWN: case WM_SYSCHAR: case WM_RBUTTONDOWN: case WM_MBUTTONDOWN: case WM_PARENTNOTIFY:
      return true;
    default:
      return false;
  }
}

// The highlighted cell's record: "menuitembutton", else "resizebutton".
TspDataSkinButtonControl* CellButtonRecord(TspSkinData* skin) {
  for (const char* name : {"menuitembutton", "resizebutton"}) {
    const int index = skin->GetControlIndex(name);
    // The first name the skin knows decides. If that record is of another type the result is null,
    // and "resizebutton" is not tried.
    if (index >= 0) return dynamic_cast<TspDataSkinButtonControl*>(skin->ControlRecords[size_t(index)].get());
  }
  return nullptr;
}

// Tries both spellings of the name. Null comes back if neither exists or the record has another
// type, and DrawItemCaption then uses the plain font.
TspDataSkinMenuItem* MenuItemObject(TspSkinData* skin) {
  int index = skin->GetIndex("menuitem");
  if (index < 0) index = skin->GetIndex("MENUITEM");
  return index < 0 ? nullptr : dynamic_cast<TspDataSkinMenuItem*>(skin->ObjectRecords[size_t(index)].get());
}
}  // namespace

// --- the entries --------------------------------------------------------------------------------

TspImagesMenuItem::TspImagesMenuItem(TCollection* Collection) : TCollectionItem(Collection) {}

// ItemRect and OnClick are not copied. The rectangle is worked out anew by AssignItemRects at each
// opening.
void TspImagesMenuItem::Assign(const TPersistent* Source) {
  if (auto* item = dynamic_cast<const TspImagesMenuItem*>(Source)) {
    ImageIndex = item->ImageIndex;
    Caption = item->Caption;
    Button = item->Button;
    Hint = item->Hint;
    return;
  }
  TCollectionItem::Assign(Source);
}

TspImagesMenuItems::TspImagesMenuItems(TspSkinImagesMenu* AOwner)
    : TCollection(ClassOf<TspImagesMenuItem>()), owner_(AOwner) {}

TPersistent* TspImagesMenuItems::GetOwner() const { return owner_; }

// --- the grid window ------------------------------------------------------------------------------

TspSkinImagesMenuPopupWindow::TspSkinImagesMenuPopupWindow(TComponent* Menu)
    : TCustomControl(Menu), menu_(dynamic_cast<TspSkinImagesMenu*>(Menu)) {
  // Hide takes Visible() as the sign of an open grid, so the window has to start out hidden.
  SetVisible(false);
}

TspSkinImagesMenuPopupWindow::~TspSkinImagesMenuPopupWindow() {
  // However the grid goes, it leaves neither its hook nor the capture behind.
  UnHookApp();
  // HandleAllocated comes first, so that the test doesn't create a window during destruction.
  if (HandleAllocated() && GetCapture() == Handle()) ReleaseCapture();
}

// Style and ExStyle are replaced, not extended: a bare popup with no caption or border, and no
// taskbar button. Without a parent window it isn't clipped to the form.
void TspSkinImagesMenuPopupWindow::CreateParams(TCreateParams& params) {
  TCustomControl::CreateParams(params);
  params.Style = WS_POPUP;
  params.ExStyle = WS_EX_TOOLWINDOW;
  params.WindowClass.style |= CS_SAVEBITS;
  if (CheckWXP()) params.WindowClass.style |= kDropShadowClassStyle;
  params.Role = WindowRole::PopupMenu;
  params.WndParent = nullptr;
}

// CreateMenu keeps the answer in skinned_, so that layout, region and painting of one opening use
// the same look.
bool TspSkinImagesMenuPopupWindow::IsSkinned() const {
  TspSkinData* skin = menu_->SkinData();
  // A window picture past the skin's pictures gives the plain look, as none does.
  return skin && !skin->Empty && skin->PopupWindow && skin->PopupWindow->windowpictureindex != -1 &&
         SkinPicture(skin, skin->PopupWindow->windowpictureindex);
}

// Lays the entries out from left to right, with button entries on rows of their own across the
// full width. For images of 16 by 16 and 3 columns in the plain look, a cell is 26 by 26, L is 5
// and G is 83: cells start at 5, 31 and 57, and the next row begins at y = 5 + 27 = 32.
void TspSkinImagesMenuPopupWindow::AssignItemRects() {
  TCustomImageList* images = menu_->Images();
  const int cw = images->Width() + 10, ch = images->Height() + 10, step = ch + 1;
  const TRect items = skinned_ ? menu_->SkinData()->PopupWindow->itemsrect : TRect{5, 5, 0, 0};
  const int L = items.left, G = L + menu_->ColumnsCount() * cw;
  int x = L, y = items.top;
  TspImagesMenuItems* list = menu_->ImagesItems();
  for (int i = 0; i < list->Count(); ++i) {
    TspImagesMenuItem* item = list->Items(i);
    if (item->Button) {
      // A button after a partly filled row moves down first. If x is still L, the row is empty and
      // can be used as it is.
      if (x != L) y += step;
      item->ItemRect = TRect{L, y, G, y + ch};
      y += step;
      x = L;
    } else {
      item->ItemRect = TRect{x, y, x + cw, y + ch};
      x += cw;
      // Wraps as soon as another cell would pass the right edge, so x is back at L after a full
      // row and a button that follows leaves no blank row.
      if (x + cw > G) {
        x = L;
        y += step;
      }
    }
  }
}

TRect TspSkinImagesMenuPopupWindow::GetItemRect(int Index) const { return menu_->ImagesItems()->Items(Index)->ItemRect; }

// Right and bottom edges count as inside, so neighbouring cells share a column of pixels, and the
// earlier entry wins there: with cells from 5 to 31 and from 31 to 57, x = 31 belongs to the
// first. Returns -1 outside all cells.
int TspSkinImagesMenuPopupWindow::GetItemFromPoint(TPoint P) const {
  TspImagesMenuItems* list = menu_->ImagesItems();
  for (int i = 0; i < list->Count(); ++i) {
    const TRect& r = list->Items(i)->ItemRect;
    if (P.x >= r.left && P.x <= r.right && P.y >= r.top && P.y <= r.bottom) return i;
  }
  return -1;
}

// Sizes the window around the laid-out entries. The look is settled first because it decides where
// AssignItemRects starts. The images must be set, which PopupFromRect checks before it makes the
// window.
void TspSkinImagesMenuPopupWindow::CreateMenu() {
  skinned_ = IsSkinned();
  AssignItemRects();
  TspImagesMenuItems* list = menu_->ImagesItems();
  const int contentW = menu_->ColumnsCount() * (menu_->Images()->Width() + 10);
  // Measured from the top of the first entry to the bottom of the last. Five cells of 26 in 3
  // columns fill two rows, from 5 to 58, which gives 53.
  const int contentH = list->Count() ? list->Items(list->Count() - 1)->ItemRect.bottom - list->Items(0)->ItemRect.top : 0;
  picture_ = mask_ = nullptr;
  if (!skinned_) {
    // The margin of 5 on each side matches the starting point of the plain layout.
    SetBounds(Left(), Top(), contentW + 10, contentH + 10);
    return;
  }
  TspSkinData* skin = menu_->SkinData();
  const TspDataSkinPopupWindow& r = *skin->PopupWindow;
  picture_ = SkinPicture(skin, r.windowpictureindex);
  mask_ = SkinPicture(skin, r.maskpictureindex);
  const int pw = picture_->Width(), ph = picture_->Height();
  // The frame grows or shrinks by the difference between the content and the picture's item area.
  // A picture 100 wide with an item area of 80 and content of 78 gives a window 98 wide.
  const int W = pw + contentW - RectWidth(r.itemsrect), H = ph + contentH - RectHeight(r.itemsrect);
  SetBounds(Left(), Top(), W, H);
  const SkinForms::ResizedFrame f =
      SkinForms::ResizeFrame(r.lefttoppoint, r.righttoppoint, r.leftbottompoint, r.rightbottompoint, r.itemsrect, pw, ph, W, H);
  newLT_ = f.LT, newRT_ = f.RT, newLB_ = f.LB, newRB_ = f.RB;
  itemsRect_ = f.Client;
  // Needs the new size and frame points set above. No old region has to be cleared when there is
  // no mask, as PopupFromRect makes a new window for each opening.
  if (mask_) SetMenuWindowRegion();
}

void TspSkinImagesMenuPopupWindow::SetMenuWindowRegion() {
  const TspDataSkinPopupWindow& r = *menu_->SkinData()->PopupWindow;
  HRGN region = nullptr;
  CreateSkinRegion(region, {r.lefttoppoint, r.righttoppoint, r.leftbottompoint, r.rightbottompoint, r.itemsrect},
                   {newLT_, newRT_, newLB_, newRB_, itemsRect_}, mask_, Width(), Height());
  HandleNeeded();
  // The window takes the region and deletes the one it had.
  SetWindowRgn(Handle(), region, TRUE);
}

// Finds the size first, then places the grid under R, and takes the capture and the hook only once
// the window is shown.
void TspSkinImagesMenuPopupWindow::Show(const TRect& R) {
  HandleNeeded();
  CreateMenu();
  const int W = Width(), H = Height();
  int x = R.left, y = R.bottom;
  const TRect wa = GetMonitorWorkArea(Handle(), true);
  // Without room below, the grid goes above R. For R from 700 to 720, a height of 300 and a work
  // area ending at 1000, y becomes 720 - 300 - 20 = 400, so the grid ends where R begins.
  if (y + H > wa.bottom) y = y - H - RectHeight(R);
  if (x + W > wa.right) x = wa.right - W;
  // Left and top are corrected last, so a grid larger than the work area keeps its first entries
  // in view.
  if (x < wa.left) x = wa.left;
  if (y < wa.top) y = wa.top;
  SetBounds(x, y, W, H);
  const bool layered = CheckW2KWXP() && menu_->AlphaBlend;
  if (layered) {
    SetWindowLong(Handle(), GWL_EXSTYLE, GetWindowLong(Handle(), GWL_EXSTYLE) | WS_EX_LAYERED);
    // The opacity is set before the window is shown, so it doesn't flash up solid. With animation
    // it starts at 0 and the timer raises it.
    SetAlphaBlendTransparent(Handle(), menu_->AlphaBlendAnimation ? 0 : menu_->AlphaBlendValue);
  }
  SetWindowPos(Handle(), HWND_TOPMOST, x, y, 0, 0, SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOSIZE);
  TControl::SetVisible(true);
  if (layered && menu_->AlphaBlendAnimation) {
    // Raised step by step on the one clock instead of a waiting loop.
    fadeAlpha_ = 0;
    SetTimer(Handle(), kMenuFadeTimer, 10, nullptr);
  }
  HookApp();
  // With the capture, mouse moves and presses outside the grid arrive here as well, which Dispatch
  // and MouseMove rely on.
  SetCapture(Handle());
}

// The one way an open grid closes with events. Selected tells ProcessEvents whether an entry was
// chosen.
void TspSkinImagesMenuPopupWindow::Hide(bool Selected) {
  if (!Visible()) return;  // closed already: the first close decides
  if (menu_->ShowHints && menu_->SkinHint()) menu_->SkinHint()->HideHint();
  SetWindowPos(Handle(), nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_HIDEWINDOW);
  KillTimer(Handle(), kMenuFadeTimer);
  // From here on a second Hide returns at its first line, whatever the steps below set off.
  TControl::SetVisible(false);
  UnHookApp();
  if (GetCapture() == Handle()) ReleaseCapture();
  // Comes last, since it releases this window and then runs the user's handlers, which may open
  // the menu again.
  menu_->ProcessEvents(Selected);
}

void TspSkinImagesMenuPopupWindow::HookApp() {
  // The lambda captures this window, so the hook has to be let go before the window is destroyed.
  appHook_.Hook([this](MSG& msg, bool& handled) { NewAppMessage(msg, handled); });
}

void TspSkinImagesMenuPopupWindow::UnHookApp() { appHook_.UnHook(); }

void TspSkinImagesMenuPopupWindow::NewAppMessage(MSG& Msg, bool& Handled) {
  // Hide lets go of the hook running now: nothing of the hook is touched after.
  TMessageEvent saved = appHook_.Saved();
  // Handled is left alone: the message that closes the grid still goes on to its target and to the
  // handler that was there before.
  if (ClosesGrid(Msg.message)) Hide(false);
  if (saved) saved(Msg, Handled);
}

void TspSkinImagesMenuPopupWindow::Dispatch(TMessage& message) {
  switch (message.Msg) {
    case WM_MOUSEACTIVATE:
      // A click in the grid leaves the active window as it is. Otherwise the activation would
      // itself count as a reason to close.
      message.Result = MA_NOACTIVATE;
      return;
    case WM_ERASEBKGND:
      message.Result = 1;
      return;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      POINT cursor;
      GetCursorPos(&cursor);
      // The capture delivers presses from anywhere, so the window under the cursor is looked up. A
      // press elsewhere closes the grid without a choice, and so does one on a corner cut away by
      // the mask region.
      if (WindowFromPoint(cursor) != Handle()) {
        Hide(false);
        return;
      }
      break;
    }
    case WM_TIMER:
      if (message.WParam == kMenuFadeTimer) {
        // The last step is cut to the target value: for 205 the opacity goes 10, 20 and so on to
        // 200, then 205, and the timer stops there.
        fadeAlpha_ = std::min(fadeAlpha_ + 10, int(menu_->AlphaBlendValue));
        SetAlphaBlendTransparent(Handle(), BYTE(fadeAlpha_));
        if (fadeAlpha_ >= menu_->AlphaBlendValue) KillTimer(Handle(), kMenuFadeTimer);
        return;
      }
      break;
    default:
      break;
  }
  TCustomControl::Dispatch(message);
}

void TspSkinImagesMenuPopupWindow::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TCustomControl::MouseDown(Button, Shift, X, Y);
  if (menu_->SkinHint()) menu_->SkinHint()->HideHint();
  // Tells MouseUp that the press began in this grid.
  mouseDown_ = true;
  // While set, DrawItems shows the cell under the pointer as pressed and drops the mark of the
  // selected one.
  mouseDownOnItem_ = GetItemFromPoint(TPoint{X, Y}) != -1;
  Invalidate();
}

void TspSkinImagesMenuPopupWindow::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TCustomControl::MouseUp(Button, Shift, X, Y);
  if (!mouseDown_) {
    // The release of the press that opened the grid: it stays open and keeps the mouse.
    ReleaseCapture();
    SetCapture(Handle());
    return;
  }
  // The place of release decides, not that of the press: pressing on one cell and letting go on
  // another picks the second. Letting go outside all cells closes the grid without a choice.
  const int index = GetItemFromPoint(TPoint{X, Y});
  // Has to be set before Hide, because ProcessEvents reads ItemIndex to find the entry and to see
  // whether it changed.
  if (index != -1) menu_->ItemIndex = index;
  Hide(index != -1);
}

void TspSkinImagesMenuPopupWindow::MouseMove(TShiftState Shift, int X, int Y) {
  TCustomControl::MouseMove(Shift, X, Y);
  // Under the capture the coordinates can lie outside the window, even below zero.
  if (X >= 0 && Y >= 0 && X < Width() && Y < Height())
    TestActive(X, Y);
  else
    LeaveWindow();
}

void TspSkinImagesMenuPopupWindow::LeaveWindow() {
  // Further moves outside the grid end here, without a repaint for each.
  if (hover_ == -1 && oldHover_ == -1) return;
  if (menu_->SkinHint()) menu_->SkinHint()->HideHint();
  hover_ = oldHover_ = -1;
  Invalidate();
}

void TspSkinImagesMenuPopupWindow::TestActive(int X, int Y) {
  hover_ = GetItemFromPoint(TPoint{X, Y});
  // Moves within one cell neither repaint the grid nor restart the hint's delay.
  if (hover_ == oldHover_) return;
  oldHover_ = hover_;
  Invalidate();
  TspSkinHint* hint = menu_->SkinHint();
  if (menu_->ShowHints && hint && hover_ != -1) {
    // Takes the old cell's hint away even if the new entry has no text of its own.
    hint->HideHint();
    const std::string& text = menu_->ImagesItems()->Items(hover_)->Hint;
    if (!text.empty()) hint->ActivateHint2(text);
  }
}

void TspSkinImagesMenuPopupWindow::Paint() {
  // -1 matches no entry, so nothing is drawn as selected.
  const int selected = menu_->ShowSelectedItem ? menu_->ItemIndex : -1;
  TBitmap b;
  b.SetSize(Width(), Height());
  TCanvas* c = b.Canvas();
  if (skinned_ && picture_) {
    const TspDataSkinPopupWindow& r = *menu_->SkinData()->PopupWindow;
    CreateSkinImageBS({.Source = {r.lefttoppoint, r.righttoppoint, r.leftbottompoint, r.rightbottompoint, r.itemsrect},
                       .Target = {newLT_, newRT_, newLB_, newRB_, itemsRect_},
                       .Stretch = {r.leftstretch, r.topstretch, r.rightstretch, r.bottomstretch, r.stretcheffect,
                                   r.stretchtype}},
                      &b, picture_, TRect{0, 0, picture_->Width(), picture_->Height()}, Width(), Height());
  } else {
    c->Pen()->SetColor(clBtnShadow);
    c->Brush()->SetColor(clWindow);
    c->Rectangle(0, 0, Width(), Height());
  }
  DrawItems(hover_, selected, c);
  BitBlt(Canvas()->Handle(), 0, 0, Width(), Height(), c->Handle(), 0, 0, SRCCOPY);
}

// The selected cell is drawn as pressed and takes precedence over the hover look. During a press
// on a cell, only the one under the pointer is highlighted.
void TspSkinImagesMenuPopupWindow::DrawItems(int Hover, int Selected, TCanvas* C) {
  TCustomImageList* images = menu_->Images();
  TspImagesMenuItems* list = menu_->ImagesItems();
  for (int i = 0; i < list->Count(); ++i) {
    TspImagesMenuItem* item = list->Items(i);
    TRect r = item->ItemRect;
    const bool chosen = i == Selected && !mouseDownOnItem_;
    if (chosen)
      DrawActiveItem(r, C, true);
    else if (i == Hover)
      DrawActiveItem(r, C, mouseDownOnItem_);
    int a = 0;
    if (images && item->ImageIndex >= 0 && item->ImageIndex < images->Count()) {
      // The offset of 5 centres the image in a cell that AssignItemRects made 10 larger each way.
      images->Draw(C, r.left + 5, r.top + 5, item->ImageIndex);
      // Moves the caption past the image, by 16 + 5 = 21 for an image 16 wide. An entry without a
      // valid image has its caption start at the cell's left edge.
      a = images->Width() + 5;
    }
    if (item->Button && !item->Caption.empty()) {
      r.left += a;
      const bool down = chosen || (i == Hover && mouseDownOnItem_);
      DrawItemCaption(item->Caption, r, C, i == Hover, down);
    }
  }
}

void TspSkinImagesMenuPopupWindow::DrawActiveItem(const TRect& R, TCanvas* C, bool Pressed) {
  const int W = RectWidth(R), H = RectHeight(R);
  TspDataSkinButtonControl* record = skinned_ ? CellButtonRecord(menu_->SkinData()) : nullptr;
  TBitmap* picture = record ? SkinPicture(menu_->SkinData(), record->pictureindex) : nullptr;
  if (picture && W > 0 && H > 0) {
    // The pressed picture falls back to the active one, and that to the normal one, when the skin
    // leaves a rectangle empty.
    TRect source = Pressed && !IsRectEmpty(&record->downskinrect) ? record->downskinrect : record->activeskinrect;
    if (IsRectEmpty(&source)) source = record->skinrect;
    // The frame points belong to the normal button size, so they move by the difference: a button
    // 20 wide in a cell of 26 gives dw = 6.
    const int dw = W - RectWidth(record->skinrect), dh = H - RectHeight(record->skinrect);
    const TRect& cl = record->clientrect;
    TBitmap face;
    const TspNinePartFrame frame{record->lefttoppoint, record->righttoppoint, record->leftbottompoint,
                                 record->rightbottompoint, cl};
    CreateSkinImage({.Source = frame,
                     .Target = frame.Grown(dw, dh),
                     .Stretch = {record->leftstretch, record->topstretch, record->rightstretch, record->bottomstretch,
                                 record->stretcheffect, record->stretchtype}},
                    &face, picture, source, W, H);
    C->Draw(R.left, R.top, &face);
    return;
  }
  // Reached in the plain look, and also in a skinned grid whose skin has no button record or
  // picture.
  StylePainter::DrawButtonFace(C, R, {.hot = true, .pressed = Pressed});
}

void TspSkinImagesMenuPopupWindow::DrawItemCaption(const std::string& Text, TRect R, TCanvas* C, bool Active,
                                                    bool Down) {
  TspSkinData* skin = menu_->SkinData();
  TspDataSkinButtonControl* button = skinned_ ? CellButtonRecord(skin) : nullptr;
  TspDataSkinMenuItem* object = skinned_ ? MenuItemObject(skin) : nullptr;
  if (button && object) {
    C->Font()->Assign(menu_->DefaultFont());
    if (menu_->UseSkinFont) {
      C->Font()->SetName(button->fontname);
      C->Font()->SetHeight(button->fontheight);
      C->Font()->SetStyle(button->fontstyle);
    }
    // The colours come from two records: pressed and hovered from the button, idle from the menu
    // item. That is why both must exist for the skinned font.
    C->Font()->SetColor(Down ? button->downfontcolor : Active ? button->activefontcolor : object->fontcolor);
  } else {
    C->Font()->Assign(menu_->DefaultFont());
    C->Font()->SetColor(clWindowText);
  }
  if (skin && skin->ResourceStrData()) C->Font()->SetCharset(TFontCharset(skin->ResourceStrData()->CharSet));
  C->Brush()->SetStyle(bsClear);
  // A caption too wide for its space is aligned left, so that its beginning stays readable;
  // centring would cut both ends.
  const bool fits = C->TextWidth(Text) <= RectWidth(R);
  SPDrawSkinText(C, Text, R, DT_SINGLELINE | DT_VCENTER | (fits ? DT_CENTER : DT_LEFT));
}

// --- the menu ---------------------------------------------------------------------------------------

TspSkinImagesMenu::TspSkinImagesMenu(TComponent* AOwner)
    : TComponent(AOwner), items_(std::make_unique<TspImagesMenuItems>(this)), defaultFont_(std::make_unique<TFont>()) {
  defaultFont_->SetName("Arial");
  defaultFont_->SetHeight(14);
  defaultFont_->SetStyle({});
}

TspSkinImagesMenu::~TspSkinImagesMenu() {
  // No events while the menu goes: the window only gives back the capture and the hook.
  if (TspSkinImagesMenuPopupWindow* window = popupWindow_) {
    // Cleared before the window is freed, so ProcessEvents would find no window and return without
    // raising events.
    popupWindow_ = nullptr;
    window->Free();
  }
}

void TspSkinImagesMenu::SetColumnsCount(int Value) {
  // A value outside 1 to 50 is ignored and the old one stays. The layout needs at least one
  // column.
  if (Value >= 1 && Value <= 50) columnsCount_ = Value;
}

void TspSkinImagesMenu::SetImages(TCustomImageList* Value) {
  images_ = Value;
  if (Value) Value->FreeNotification(this);
}

void TspSkinImagesMenu::SetSkinData(TspSkinData* Value) {
  skinData_ = Value;
  if (Value) Value->FreeNotification(this);
}

void TspSkinImagesMenu::SetSkinHint(TspSkinHint* Value) {
  skinHint_ = Value;
  if (Value) Value->FreeNotification(this);
}

// Clears whichever pointer refers to the component being destroyed, so that no later opening or
// paint reaches it. The grid window is among them because this menu owns it.
void TspSkinImagesMenu::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  if (AComponent == images_) images_ = nullptr;
  if (AComponent == skinData_) skinData_ = nullptr;
  if (AComponent == skinHint_) skinHint_ = nullptr;
  if (AComponent == popupWindow_) popupWindow_ = nullptr;
}

TspImagesMenuItem* TspSkinImagesMenu::GetSelectedItem() const {
  // The range test covers -1 for no selection and an index left over after entries were removed.
  return ItemIndex >= 0 && ItemIndex < items_->Count() ? items_->Items(ItemIndex) : nullptr;
}

// The rectangle has no height, so a grid that doesn't fit below ends exactly at Y.
void TspSkinImagesMenu::Popup(int X, int Y) { PopupFromRect(TRect{X, Y, X, Y}); }

// Closes a grid that is still open, with its close events, before opening a new one. Returns false
// if there is nothing to show.
bool TspSkinImagesMenu::PopupFromRect(const TRect& R) {
  if (popupWindow_) popupWindow_->Hide(false);
  // Called before the test below, so the handler can still fill in the entries or the images.
  if (OnMenuPopup) OnMenuPopup(this);
  // Without images or entries the grid would be an empty window.
  if (!images_ || images_->Count() == 0 || items_->Count() == 0) return false;
  // Taken after OnMenuPopup, so an index set by that handler doesn't count as a change by the
  // user.
  oldItemIndex_ = ItemIndex;
  popupWindow_ = new TspSkinImagesMenuPopupWindow(this);
  popupWindow_->Show(R);
  return true;
}

void TspSkinImagesMenu::Hide() {
  if (popupWindow_) popupWindow_->Hide(false);
}

// Runs once for each opening, at the end of the window's Hide. The close events come for every
// closing, the click and change events only after a choice.
void TspSkinImagesMenu::ProcessEvents(bool Selected) {
  TspSkinImagesMenuPopupWindow* window = popupWindow_;
  if (!window) return;
  // Cleared before any handler runs, so that a handler can open the menu again without meeting the
  // old window.
  popupWindow_ = nullptr;
  // Its mouse or message handler may be running: it goes once that has returned.
  window->Release();
  if (OnInternalMenuClose) OnInternalMenuClose(this);
  if (OnMenuClose) OnMenuClose(this);
  if (!Selected || ItemIndex == -1) return;
  if (TspImagesMenuItem* item = GetSelectedItem(); item && item->OnClick) item->OnClick(this);
  if (OnItemClick) OnItemClick(this);
  // Choosing the entry that was already selected raises the click events but not the change
  // events.
  if (ItemIndex != oldItemIndex_) {
    if (OnInternalChange) OnInternalChange(this);
    if (OnChange) OnChange(this);
  }
}
