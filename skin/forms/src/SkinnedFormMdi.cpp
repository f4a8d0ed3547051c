// The skinned form as an MDI main form or child: the subclassed client window, the children's
// window-menu items and tabs, the maximized child, tiling, cascading and the all-children commands.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "SkinnedFormOf.h"
#include "skin/data/Geometry.h"
#include "skin/data/SkinMessages.h"
#include "skin/forms/SkinnedForm.h"
#include "vcl/Bitmap.h"
#include "win32/Mdi.h"
#include "win32/Windows.h"

using SPUtils::RectHeight;
using SPUtils::RectWidth;

using SkinForms::SkinnedFormOf;

namespace {
constexpr const char* kChildItemSuffix = "_DSFCHILDITEM";

// The first skinned-form component the form owns, in component order.

TForm* MainForm() { return Application ? Application->MainForm() : nullptr; }

// The suffix is accepted anywhere in the name. AddChildToMenu puts it at the end, so a form named
// Child1 gets the item Child1_DSFCHILDITEM.
bool IsChildItem(const TMenuItem* item) { return item->Name().find(kChildItemSuffix) != std::string::npos; }

// The child's own item: the one its component owns. Children are told apart by that, not by
// their names alone, which forms made in code may leave empty or share.
TMenuItem* ItemOfChild(TMenuItem* windowMenu, const TComponent* component) {
  for (int i = 0; i < windowMenu->Count(); ++i)
    if (TMenuItem* item = windowMenu->Items(i); IsChildItem(item) && item->Owner() == component) return item;
  return nullptr;
}

// Returns a copy of the list, so callers can close, show or resize children while walking it
// without the form's own indices shifting under them. The pointers are plain ones and keep no form
// alive.
std::vector<TForm*> ChildrenOf(TForm* form) {
  std::vector<TForm*> children;
  for (int i = 0; i < form->MDIChildCount(); ++i) children.push_back(form->MDIChildren(i));
  return children;
}
}  // namespace

TspSkinnedForm* TspSkinnedForm::MainFormComponent() const { return SkinnedFormOf(MainForm()); }

// ---- The MDI work area and the maximized child ----

void TspSkinnedForm::GetMDIWorkArea(TRect& r) const {
  TForm* main = MainForm();
  // The rectangle stays as the caller filled it, which is why callers put a usable value in it
  // first.
  if (!main) return;
  const TRect client = main->ClientRect();
  // The area starts as the whole client and each visible aligned control cuts its side back; max
  // and min make the result independent of the control order. In an 800 by 600 client, a top bar
  // ending at 40 and a left panel ending at 150 leave 150,40,800,600.
  r = TRect{0, 0, RectWidth(client), RectHeight(client)};
  for (int i = 0; i < main->ControlCount(); ++i) {
    TControl* control = main->Controls(i);
    if (!control->Visible()) continue;
    const TRect b = control->BoundsRect();
    switch (control->Align()) {
      case alLeft: r.left = std::max(r.left, b.right); break;
      case alTop: r.top = std::max(r.top, b.bottom); break;
      case alRight: r.right = std::min(r.right, b.left); break;
      case alBottom: r.bottom = std::min(r.bottom, b.top); break;
      default: break;
    }
  }
}

TForm* TspSkinnedForm::GetMaximizeMDIChild() const {
  TForm* main = MainForm();
  if (!main) return nullptr;
  auto maximized = [](TForm* child) {
    TspSkinnedForm* component = child ? SkinnedFormOf(child) : nullptr;
    return component && component->WindowState() == wsMaximized;
  };
  // The active child is asked first, so it wins when several children are maximized. Only the
  // component's own state counts here, so a child without the component is not found.
  if (TForm* active = main->ActiveMDIChild(); maximized(active)) return active;
  for (TForm* child : ChildrenOf(main))
    if (maximized(child)) return child;
  return nullptr;
}

std::string TspSkinnedForm::MaximizedChildCaptionSuffix() const {
  if (!IsMDIForm() || ownerForm_ != MainForm()) return std::string();
  // A child with a skinned form of its own keeps its window normal while it fills the work area.
  TForm* child = GetMaximizeMDIChild();
  // A child without the component shows its state only in the form's own WindowState, and just the
  // active child is looked at this way.
  if (TForm* active = ownerForm_->ActiveMDIChild(); !child && active && active->WindowState() == wsMaximized)
    child = active;
  // The separator is part of the result so that it can be appended as it is: a child captioned
  // Report gives " - [Report]", and no maximized child gives an empty string.
  return child ? " - [" + child->Caption() + "]" : std::string();
}

void TspSkinnedForm::MdiChildMaximized() {
  if (!IsMDIForm()) return;
  mdi_.SetChildMaximized(true);
  RepaintFrame();
  MenuBarMDIChildMaximize();
}

void TspSkinnedForm::MdiChildRestored() {
  if (!IsMDIForm()) return;
  // The flag goes only with the last maximized child, so a child has to leave the maximized state
  // before this runs, or it is still counted.
  if (!GetMaximizeMDIChild()) mdi_.SetChildMaximized(false);
  RepaintFrame();
  MenuBarMDIChildRestore();
}

void TspSkinnedForm::MdiChildResize() {
  if (!IsMaximizedChild()) return;
  TRect area = ownerForm_->BoundsRect();
  GetMDIWorkArea(area);
  // A child is placed relative to the client window, which already starts where the aligned
  // controls end, so only the size of the area is used. An area of 150,40,800,600 gives the child
  // the bounds 0,0,650,560.
  ownerForm_->SetBounds(0, 0, RectWidth(area), RectHeight(area));
}

void TspSkinnedForm::ResizeMDIChilds() {
  TForm* main = MainForm();
  if (!main || main != ownerForm_) return;
  // Posted: the main form's aligned controls take their new places only after the size change
  // that brought the client window here, and the work area is made of them.
  for (TForm* child : ChildrenOf(main))
    if (child->HandleAllocated()) PostMessage(child->Handle(), WM_MDICHILDRESIZE, 0, 0);
  ArangeMinimizedChilds();
}

void TspSkinnedForm::ArangeMinimizedChilds() {
  TForm* main = MainForm();
  if (!main || main != ownerForm_ || !IsMDIForm()) return;
  for (TForm* child : ChildrenOf(main)) {
    TspSkinnedForm* component = SkinnedFormOf(child);
    if (!component || component->WindowState() != wsMinimized) continue;
    // Each child's own component works out its slot. Only the position changes; width and height
    // stay as they are.
    const TPoint slot = component->GetMinimizeCoord();
    child->SetBounds(slot.x, slot.y, child->Width(), child->Height());
  }
}

// ---- The client window ----

void TspSkinnedForm::SubclassClientWindow() {
  if (!IsMDIForm() || !ownerForm_->HandleAllocated()) return;
  HWND client = ownerForm_->ClientHandle();
  if (!client) return;
  // The hook keeps a plain pointer to this component, so UnhookClientWindow has to run before the
  // component goes.
  const bool hooked = mdi_.Hook(client, [this](HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return FormClientWindowProcHook(window, message, wParam, lParam);
  });
  if (!hooked) return;
  // The client window loses its sunken edge: its frame is computed again through the hook.
  SetWindowPos(client, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void TspSkinnedForm::UnhookClientWindow() { mdi_.Unhook(); }

LRESULT TspSkinnedForm::FormClientWindowProcHook(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SIZE: {
      // The window's own procedure runs first, so the client window has dealt with its new size
      // before the children are told to follow.
      const LRESULT result = mdi_.CallClientProc(window, message, wParam, lParam);
      ResizeMDIChilds();
      const bool logo = !logo_->Empty();
      // Each stretch flag belongs to one picture: stretcheffect counts only while there is no
      // separate MDI picture (index -1), mdibgstretcheffect only when there is one.
      const bool stretched = skinActive_ && ((!logo && skinData_->stretcheffect && skinData_->mdibgpictureindex == -1) ||
                                             (skinData_->mdibgstretcheffect && skinData_->mdibgpictureindex != -1));
      // A logo or a stretched picture changes all over when the size does, so the whole window is
      // erased again, not just the newly uncovered part.
      if (logo || stretched) {
        const TRect r = ownerForm_->ClientRect();
        const RECT area{r.left, r.top, r.right, r.bottom};
        RedrawWindow(window, &area, nullptr, RDW_ERASE | RDW_INVALIDATE);
      }
      return result;
    }
    // Leaving the proposed rectangle untouched makes the whole window client area, so no edge is
    // left for WM_NCPAINT to draw.
    case WM_NCCALCSIZE:
    case WM_NCPAINT: return 0;
    case WM_ERASEBKGND: {
      HDC dc = reinterpret_cast<HDC>(wParam);
      // The MDI picture goes before the form's general background picture, and PaintBG is used
      // when the skin has neither. Returning 1 tells Windows the background is done, so it does
      // not fill over it.
      if (!skinActive_)
        PaintMDIBGDefault(dc);
      else if (skinData_->mdibgpictureindex != -1)
        PaintBG3(dc);
      else if (skinData_->bgpictureindex == -1)
        PaintBG(dc);
      else
        PaintBG2(dc);
      return 1;
    }
    // A nonzero answer lets the activation change go ahead while the default drawing of the frame
    // is skipped.
    case WM_NCACTIVATE: return 1;
    case WM_MDIACTIVATE:
    case WM_MDINEXT:
    case WM_MDIDESTROY: {
      // The child brought to the front, skinned or not, is the one the tabs mark.
      const LRESULT result = mdi_.CallClientProc(window, message, wParam, lParam);
      TabsBarCheckActive();
      return result;
    }
    default: return mdi_.CallClientProc(window, message, wParam, lParam);
  }
}

// ---- Children: show, hide, caption, activation and destruction ----

void TspSkinnedForm::MdiShowWindow(bool show, bool skinnable) {
  if (show) {
    // This mark is what MdiChildGoing relies on later, when the form can no longer be asked
    // whether it is an MDI child.
    if (IsMDIChild()) mdi_.MarkShownAsChild();
    FirstPlacementOnShow();
    StartFade();
    if (IsMDIForm()) SubclassClientWindow();
    if (skinnable && IsMDIChild()) {
      AddChildToMenu();
      AddChildToBar();
    }
    return;
  }
  StopFade();
  if (!skinnable) return;
  // Hiding takes away the item and the tab that showing added, so both follow the child's
  // visibility.
  if (IsMDIChild()) {
    DeleteChildFromMenu();
    DeleteChildFromBar();
  }
  AlphaBlendHidden();
}

void TspSkinnedForm::MdiChildActivated() {
  if (!IsMDIChild()) return;
  // The main form's caption names its maximized child.
  if (TspSkinnedForm* main = MainFormComponent(); main && IsMaximized()) main->RepaintFrame();
  UpDateChildActiveInMenu();
  CheckMDIMainMenu();
  CheckMDIBar();
}

void TspSkinnedForm::MdiChildCaptionChanged() {
  if (!IsMDIChild()) return;
  UpDateChildCaptionInMenu();
  RefreshMDIBarTab();
  if (TspSkinnedForm* main = MainFormComponent(); main && IsMaximized()) main->RepaintFrame();
}

void TspSkinnedForm::MdiChildMouseActivate() {
  // A click into the active child that lost its active look (a menu of the main form, say).
  TForm* main = MainForm();
  if (!IsMDIChild() || !main || main->ActiveMDIChild() != ownerForm_ || formActive_) return;
  // The child is already the active one, so MDI sends no activation change that would set this; it
  // is done by hand.
  formActive_ = true;
  FormChangeActive(!IsMaximized());
}

void TspSkinnedForm::MdiChildDestroyed() {
  if (!IsMDIChild()) return;
  // The state is reset before the message because SendMessage returns only after the main form has
  // handled it, and by then this child must not count as maximized.
  states_.SetState(wsNormal);
  if (TForm* main = MainForm(); main && main->HandleAllocated()) SendMessage(main->Handle(), WM_MDICHILDRESTORE, 0, 0);
  CheckMDIMainMenu();
  CheckMDIBar();
}

void TspSkinnedForm::MdiChildGoing() {
  // The mark from MdiShowWindow is used in place of IsMDIChild. A child that was never shown added
  // no item or tab through it, so nothing has to be undone.
  if (!mdi_.ShownAsChild()) return;
  states_.SetState(wsNormal);
  TForm* main = MainForm();
  // Only the component part of the going form is left: it is passed on, never asked.
  if (!main || main->ComponentState().Contains(csDestroying)) return;
  if (main->HandleAllocated()) SendMessage(main->Handle(), WM_MDICHILDRESTORE, 0, 0);
  // A main form without the component has no tabs or skinned menu bar to bring up to date.
  if (TspSkinnedForm* component = SkinnedFormOf(main)) {
    component->TabsBarDeleteTab(ownerForm_);
    if (component->MainMenuBar() && component->MenuBarGetChildMainMenu()) component->MenuBarUpDateItems();
    component->TabsBarCheckActive();
  }
}

void TspSkinnedForm::AddChildToMenu() {
  TForm* main = MainForm();
  if (!main || !main->WindowMenu()) return;
  TMenuItem* windowMenu = main->WindowMenu();
  // A child shown a second time keeps its item and only has the caption refreshed, so it never
  // gets two.
  if (TMenuItem* item = ItemOfChild(windowMenu, this)) {
    item->SetCaption(ownerForm_->Caption());
    return;
  }
  // Passing this component as the owner is what lets ItemOfChild, MDIItemClick and the check mark
  // find the item's child later.
  auto item = std::make_unique<TMenuItem>(this);
  item->SetName(ownerForm_->Name() + kChildItemSuffix);
  item->SetCaption(ownerForm_->Caption());
  item->OnClick = [this](TObject* sender) { MDIItemClick(sender); };
  windowMenu->Add(item.release());  // owned by this component, which frees it when it goes
}

void TspSkinnedForm::DeleteChildFromMenu() {
  TForm* main = MainForm();
  if (!main || !main->WindowMenu()) return;
  TMenuItem* windowMenu = main->WindowMenu();
  // The item may be missing, and deleting a null pointer does nothing.
  delete ItemOfChild(windowMenu, this);
  if (main->MDIChildCount() > 0) return;
  // With no MDI child left, a leftover child item goes too, whoever owns it. The loop stops after
  // the deletion because the remaining indices have shifted.
  for (int i = 0; i < windowMenu->Count(); ++i)
    if (TMenuItem* item = windowMenu->Items(i); IsChildItem(item)) {
      delete item;
      break;
    }
}

void TspSkinnedForm::UpDateChildCaptionInMenu() {
  TForm* main = MainForm();
  if (!main || !main->WindowMenu()) return;
  if (TMenuItem* item = ItemOfChild(main->WindowMenu(), this)) item->SetCaption(ownerForm_->Caption());
}

void TspSkinnedForm::UpDateChildActiveInMenu() {
  TForm* main = MainForm();
  if (!main || !main->WindowMenu()) return;
  TForm* active = main->ActiveMDIChild();
  TMenuItem* windowMenu = main->WindowMenu();
  // The items of all children are walked, not just this one's, so the child that was active before
  // loses its check mark. When the active child has no component, no item made by AddChildToMenu
  // is checked.
  for (int i = 0; i < windowMenu->Count(); ++i)
    if (TMenuItem* item = windowMenu->Items(i); IsChildItem(item))
      item->SetChecked(active && item->Owner() == SkinnedFormOf(active));
}

void TspSkinnedForm::MDIItemClick(TObject* sender) {
  auto* item = dynamic_cast<TMenuItem*>(sender);
  TForm* main = MainForm();
  if (!item || !main) return;
  for (TForm* child : ChildrenOf(main)) {
    TspSkinnedForm* component = SkinnedFormOf(child);
    if (!component || item->Owner() != component) continue;
    // A minimized child is brought back before it is shown; a maximized one stays maximized.
    if (component->WindowState() == wsMinimized) component->SetWindowState(wsNormal);
    child->Show();
  }
}

void TspSkinnedForm::AddChildToBar() {
  if (TspSkinnedForm* main = MainFormComponent()) main->TabsBarAddTab(ownerForm_);
}

void TspSkinnedForm::DeleteChildFromBar() {
  if (TspSkinnedForm* main = MainFormComponent()) main->TabsBarDeleteTab(ownerForm_);
}

void TspSkinnedForm::RefreshMDIBarTab() {
  if (TspSkinnedForm* main = MainFormComponent()) main->TabsBarRedrawTabsOf(ownerForm_);
}

void TspSkinnedForm::CheckMDIBar() {
  if (TspSkinnedForm* main = MainFormComponent()) main->TabsBarCheckActive();
}

void TspSkinnedForm::CheckMDIMainMenu() {
  TspSkinnedForm* main = MainFormComponent();
  if (main && main->MainMenuBar() && main->MenuBarGetChildMainMenu()) main->MenuBarUpDateItems();
}

// ---- Arranging the children ----

void TspSkinnedForm::Tile() {
  if (!IsMDIForm()) return;
  // Minimized, maximized and rolled-up children are put back to normal first, so the bounds set
  // below apply to ordinary windows.
  RestoreAll();
  const std::vector<TForm*> children = ChildrenOf(ownerForm_);
  const int count = int(children.size());
  // The column count is the square root rounded down. Without children it is 0, and the return
  // below avoids dividing by it.
  int columns = int(std::sqrt(double(count)));
  if (columns <= 0) return;
  TRect area = ownerForm_->ClientRect();
  GetMDIWorkArea(area);
  const int W = RectWidth(area), H = RectHeight(area);
  // Rounded up so that every child finds a cell. Five children in 800 by 600 give 2 columns and 3
  // rows, so each starts out 400 by 200.
  const int rows = (count + columns - 1) / columns;
  const int w = W / columns;
  int h = H / rows;
  int right = W, bottom = H;
  // Filling runs from the bottom right corner upwards, last child first. With the five children
  // above, three fill the right column at tops 400, 200 and 0; the other two share the left one at
  // 300 and 0, each 300 high.
  for (int i = count - 1; i >= 0; --i) {
    children[size_t(i)]->SetBounds(std::max(0, right - w), std::max(0, bottom - h), w, h);
    bottom -= h;
    if (bottom - h < 0) {
      // A new column to the left, its rows shared by the children left.
      bottom = H;
      right -= w;
      columns = std::max(1, columns - 1);
      // Here i is also the number of children still to place. After the last one it is 0, and the
      // inner max keeps the divisor at 1.
      h = H / std::max(1, (i + columns - 1) / columns);
    }
  }
}

void TspSkinnedForm::Cascade() {
  if (!IsMDIForm()) return;
  RestoreAll();
  const std::vector<TForm*> children = ChildrenOf(ownerForm_);
  const int count = int(children.size());
  TRect area = ownerForm_->ClientRect();
  GetMDIWorkArea(area);
  const int W = RectWidth(area), H = RectHeight(area);
  // A skin whose client rectangle starts at the top would make the step 0.
  const int step = std::max(1, skinActive_ ? geometry_.Frame.Client.top : GetDefCaptionHeight() + 3);
  // The steps may use up about a fifth of the width: with W 1000 and a step of 30, 200 / 30 gives
  // 6. Four children then need 3 steps and are 910 wide; ten are held to 6 steps and are 820 wide.
  const int n = (W - int(std::lround(0.8 * W))) / step;
  const int steps = count < n ? count - 1 : n;
  const int w = std::max(W - step * steps, GetMinWidth());
  const int h = std::max(H - step * steps, GetMinHeight());
  int d = 0;
  for (int i = count - 1; i >= 0; --i) {
    TForm* child = children[size_t(i)];
    // A child with a single-line border is not meant to be resized, so it is moved and keeps its
    // own size.
    const bool ownSize = child->BorderStyle() == bsSingle;
    const int cw = ownSize ? child->Width() : w, ch = ownSize ? child->Height() : h;
    // A child that would run over the right or bottom edge starts the cascade again at the top
    // left. At 820 wide in 1000, an offset of 180 still fits and 210 goes back to 0.
    if (W < d + cw || H < d + ch) d = 0;
    child->SetBounds(d, d, cw, ch);
    d += step;
  }
}

void TspSkinnedForm::MinimizeAll() {
  if (!IsMDIForm()) return;
  for (TForm* child : ChildrenOf(ownerForm_))
    if (TspSkinnedForm* component = SkinnedFormOf(child)) component->SetWindowState(wsMinimized);
}

void TspSkinnedForm::MaximizeAll() {
  if (!IsMDIForm()) return;
  for (TForm* child : ChildrenOf(ownerForm_))
    if (TspSkinnedForm* component = SkinnedFormOf(child)) component->SetWindowState(wsMaximized);
}

void TspSkinnedForm::RestoreAll() {
  if (!IsMDIForm()) return;
  for (TForm* child : ChildrenOf(ownerForm_)) {
    TspSkinnedForm* component = SkinnedFormOf(child);
    if (!component) continue;
    // Roll-up is undone here only for a child already in the normal state; a child in another
    // state just has that state changed.
    if (component->WindowState() != wsNormal)
      component->SetWindowState(wsNormal);
    else if (component->RolledUp())
      component->SetRollUpState(false);
  }
}

void TspSkinnedForm::CloseAll() {
  if (!IsMDIForm()) return;
  const std::vector<TForm*> children = ChildrenOf(ownerForm_);
  // Closing goes from the last child to the first over the copied list. The result of Close is not
  // looked at, so a child that stays open does not stop the rest.
  for (auto child = children.rbegin(); child != children.rend(); ++child) (*child)->Close();
}
