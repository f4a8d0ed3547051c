// The objects of the skinned menu bar: the top items of the menu and the maximized MDI child's buttons.
#include <algorithm>
#include <cmath>

#include "skin/data/Geometry.h"
#include "skin/data/ResourceStrData.h"
#include "skin/draw/EffectBmp.h"
#include "skin/draw/Glyphs.h"
#include "skin/draw/SkinImage.h"
#include "skin/draw/StylePainter.h"
#include "skin/forms/SkinMainMenuBar.h"
#include "win32/Text.h"

using SPUtils::IsNullRect;
using SPUtils::RectHeight;
using SPUtils::RectWidth;

// ---- The base object ----

TspMenuBarObject::TspMenuBarObject(TspSkinMainMenuBar* bar, const TspDataSkinObject* record)
    : TspHostedObject(&bar->ObjectHost(), record), bar_(bar) {
  // Without a record, downRect_ and FActiveBitmap stay at their defaults, and the derived classes
  // paint themselves through DefaultDraw.
  if (!record) return;
  // The pressed picture starts out as the hot one; the button constructor later replaces it with
  // the record's own downrect.
  downRect_ = record->activeskinrect;
  FActiveBitmap = bar->ActivePicture(record->activepictureindex);
}

// A held object with a pressed picture shows that picture outright, so blending is refused until
// it is released.
bool TspMenuBarObject::CanMorphing() const {
  if (FIsDown && !IsNullRect(downRect_)) return false;
  return TspHostedObject::CanMorphing();
}

void TspMenuBarObject::CopyImage(TCanvas* canvas, const TRect& source) const {
  if (!FActiveBitmap || IsNullRect(source) || IsNullRect(ObjectRect)) return;
  canvas->CopyRect(ObjectRect, FActiveBitmap->Canvas(), source);
}

// Both pictures are first scaled to the object's size, giving the blend two bitmaps of equal
// dimensions. ApplyMorph leaves its result in fromEffect, which is why that one is drawn. A factor
// of 0 stands for the normal picture and 1 for the active one.
void TspMenuBarObject::DrawMorph(TCanvas* canvas, const TRect& normal, const TRect& active) const {
  const int w = RectWidth(ObjectRect), h = RectHeight(ObjectRect);
  if (!FActiveBitmap || w <= 0 || h <= 0) return;
  TBitmap from(w, h), to(w, h);
  from.Canvas()->CopyRect(TRect{0, 0, w, h}, FActiveBitmap->Canvas(), normal);
  to.Canvas()->CopyRect(TRect{0, 0, w, h}, FActiveBitmap->Canvas(), active);
  TspEffectBmp fromEffect(from.Handle()), toEffect(to.Handle());
  SPUtils::ApplyMorph(&fromEffect, &toEffect, FMorphFactor, morphkind);
  fromEffect.Draw(canvas->Handle(), ObjectRect.left, ObjectRect.top);
}

// ---- The maximized child's buttons ----

TspSkinMainMenuBarButton::TspSkinMainMenuBarButton(TspSkinMainMenuBar* bar, TspDataSkinMainMenuBarButton* record,
                                                   const std::string& name, TStdCommand defaultCommand)
    : TspMenuBarObject(bar, record), FHasSkin(record != nullptr), command(defaultCommand) {
  IDName = name;
  if (!record) return;
  // The record's command wins over the caller's default, which therefore matters just for a button
  // without a record.
  command = record->command;
  downRect_ = record->downrect;
}

void TspSkinMainMenuBarButton::DefaultDraw(TCanvas* canvas) {
  // The pressed look also requires the mouse to be inside, so a held button looks released once
  // the mouse has moved off it.
  StylePainter::DrawCaptionButton(canvas, ObjectRect,
                                  {.hot = FMouseInside, .pressed = FIsDown && FMouseInside, .disabled = !FIsEnabled},
                                  [this](TCanvas* c, int x, int y, TColor ink) {
    switch (command) {
      case cmClose: SPUtils::DrawCloseImage(c, x, y, ink); break;
      // The child is maximized while its buttons show: the maximize button restores.
      case cmMaximize: SPUtils::DrawRestoreImage(c, x, y, ink); break;
      case cmMinimize: SPUtils::DrawMinimizeImage(c, x, y, ink); break;
      case cmSysMenu: SPUtils::DrawSysMenuImage(c, x, y, ink); break;
      // A command with no glyph still gets its button face, just with nothing on it.
      default: break;
    }
  });
}

// The first state that applies wins: no skin, held under the mouse, blending, then a plain copy.
void TspSkinMainMenuBarButton::Draw(TCanvas* canvas, bool) {
  if (!FHasSkin || !FActiveBitmap) {
    DefaultDraw(canvas);
    return;
  }
  if (FIsDown && FMouseInside && !IsNullRect(downRect_)) {
    CopyImage(canvas, downRect_);
    return;
  }
  // Blending lasts until the factor reaches the end that matches the state. A hot button at 0.4 is
  // drawn as a mix; at 1.0 it falls through to the plain copy of activeskinrect.
  if (EnableMorphing() && !IsNullRect(activeskinrect) &&
      ((FIsActive && FMorphFactor != 1.0) || (!FIsActive && FMorphFactor != 0.0))) {
    DrawMorph(canvas, skinrect, activeskinrect);
    return;
  }
  CopyImage(canvas, FIsActive && !IsNullRect(activeskinrect) ? activeskinrect : skinrect);
}

// Double-clicking the system menu button closes the maximized child. The first press may already
// have opened the menu, so that is hidden and the form's menu state ended before the child goes
// away.
void TspSkinMainMenuBarButton::DblClick() {
  if (command != cmSysMenu || !bar_->ChildMaximized()) return;
  TForm* child = bar_->MaximizedChild();
  TspSkinnedForm* form = bar_->SkinnedForm();
  if (form && form->SkinMenu()) {
    form->SkinMenu()->Hide();
    form->SkinMenuClose();
  }
  if (child) child->Close();
}

// A press while already down is ignored. The system menu button acts here, on the press; the other
// commands wait for MouseUp.
void TspSkinMainMenuBarButton::MouseDown(int, int, TMouseButton button) {
  if (!FIsEnabled || button != mbLeft || FIsDown) return;
  FIsDown = true;
  if (EnableMorphing() && !IsNullRect(downRect_)) SetMorphKf(1);
  bar_->DrawSkinObject(this);
  if (command == cmSysMenu) DoCommand();
}

// The system menu button returns before FIsDown is cleared, so letting go of the mouse does not
// end its pressed state.
void TspSkinMainMenuBarButton::MouseUp(int, int, TMouseButton button) {
  if (!FIsEnabled || button != mbLeft || command == cmSysMenu) return;
  FIsDown = false;
  bar_->DrawSkinObject(this);
  if (EnableMorphing()) Redraw();
  // A button that lost FIsActive because the mouse was dragged away runs nothing, which lets the
  // user cancel a press. The command comes last because it may close the child; nothing here
  // touches the button afterwards.
  if (FIsActive) DoCommand();
}

void TspSkinMainMenuBarButton::MouseEnter() {
  // While the system menu button is held, just the flags follow the mouse; no repaint or hot
  // effect is started.
  if (FIsDown && command == cmSysMenu) {
    FIsActive = FMouseInside = true;
    return;
  }
  // A held button repaints at once instead of going through the base class, since its pressed look
  // depends on FMouseInside.
  if (FIsDown && EnableMorphing()) {
    FIsActive = FMouseInside = true;
    bar_->DrawSkinObject(this);
    return;
  }
  TspMenuBarObject::MouseEnter();
}

void TspSkinMainMenuBarButton::MouseLeave() {
  if (FIsDown && command == cmSysMenu) {
    FIsActive = FMouseInside = false;
    if (EnableMorphing()) SetMorphKf(1);
    return;
  }
  if (FIsDown && EnableMorphing()) {
    FIsActive = FMouseInside = false;
    bar_->DrawSkinObject(this);
    return;
  }
  TspMenuBarObject::MouseLeave();
}

// Acts on the maximized child, not on the bar's own form, and does nothing when there is none. A
// skinned child changes state through its TspSkinnedForm, a plain one through the TForm itself.
void TspSkinMainMenuBarButton::DoCommand() {
  TForm* child = bar_->MaximizedChild();
  if (!child) return;
  TspSkinnedForm* childForm = TspSkinMainMenuBar::SkinnedFormOf(child);
  switch (command) {
    case cmClose: child->Close(); break;
    case cmMaximize:
      if (childForm)
        childForm->SetWindowState(wsNormal);
      else
        child->SetWindowState(wsNormal);
      break;
    case cmMinimize:
      if (childForm)
        childForm->SetWindowState(wsMinimized);
      else
        child->SetWindowState(wsMinimized);
      break;
    case cmSysMenu: {
      bar_->Repaint();
      TspSkinnedForm* form = bar_->SkinnedForm();
      // The popup belongs to the bar's form while its entries come from the child's system menu,
      // so both must exist.
      if (!form || !form->SkinMenu() || !childForm || !childForm->GetSystemMenu()) return;
      // Popup gets the button's rectangle in screen coordinates. With the bar's client origin at
      // (100, 50), an 18 by 18 button at (2, 3) becomes (102, 53, 120, 71).
      const TPoint topLeft = bar_->ClientToScreen(TPoint{ObjectRect.left, ObjectRect.top});
      const TRect r{topLeft.x, topLeft.y, topLeft.x + RectWidth(ObjectRect), topLeft.y + RectHeight(ObjectRect)};
      form->SkinMenuOpen();
      form->SkinMenu()->Popup(bar_, form->MenusSkinData(), 0, r, childForm->GetSystemMenu(), bar_->PopupToUp);
      break;
    }
    default: break;
  }
}

// ---- The menu's top items ----

TspSkinMainMenuBarItem::TspSkinMainMenuBarItem(TspSkinMainMenuBar* bar, const TspDataSkinMainMenuBarItem* record)
    : TspMenuBarObject(bar, record), FHasSkin(record != nullptr) {
  // With no hot picture there is nothing to blend towards.
  if (record && IsNullRect(activeskinrect)) morphing = false;
}

// The pressed image falls back to the hot one, and that to the normal one.
const TRect& TspSkinMainMenuBarItem::DownRect() const {
  const TRect& down = ItemRecord().downrect;
  if (!IsNullRect(down)) return down;
  return IsNullRect(activeskinrect) ? skinrect : activeskinrect;
}

void TspSkinMainMenuBarItem::SetItemFont(TFont* font) const {
  TspSkinData* skin = bar_->SkinData();
  if (FHasSkin && bar_->UseSkinFont) {
    font->SetName(ItemRecord().fontname);
    font->SetHeight(ItemRecord().fontheight);
    font->SetStyle(ItemRecord().fontstyle);
  } else {
    font->Assign(bar_->DefItemFont());
  }
  // The charset is set last because Assign in the branch above would overwrite it.
  if (skin && skin->ResourceStrData()) font->SetCharset(TFontCharset(skin->ResourceStrData()->CharSet));
}

// DT_CALCRECT measures without drawing, so a 1 by 1 bitmap is enough to supply a canvas. The font
// must be selected first, as the width depends on it.
int TspSkinMainMenuBarItem::TextWidth() const {
  if (!FLinkedMenuItem) return 0;
  TBitmap measure(1, 1);
  TCanvas* c = measure.Canvas();
  SetItemFont(c->Font());
  RECT r{0, 0, 0, 0};
  const std::string& caption = FLinkedMenuItem->Caption();
  DrawText(c->Handle(), caption.c_str(), int(caption.size()), &r, DT_CALCRECT | DT_SINGLELINE);
  return r.right - r.left;
}

// The picture's margins around its text area are kept and the text area is swapped for the real
// caption. A 60 pixel picture with a 40 pixel textrect and a 50 pixel caption gives 60 - 40 + 50 +
// 2 = 72. The extra 2 matches the text rectangle in Draw, so change both together.
int TspSkinMainMenuBarItem::ItemWidth() const {
  if (FHasSkin) return RectWidth(skinrect) - RectWidth(ItemRecord().textrect) + TextWidth() + 2;
  return TextWidth() + 12;
}

int TspSkinMainMenuBarItem::ItemHeight() const {
  if (FHasSkin) return RectHeight(skinrect);
  return RectHeight(bar_->ItemsArea());
}

// An item that does not fit is disabled, and its earlier enabled state comes back when it fits
// again. The early return matters: a second SetFits(false) would otherwise save the forced false
// over the real state.
void TspSkinMainMenuBarItem::SetFits(bool value) {
  if (value == FFits) return;
  if (!value) FSavedEnabled = FIsEnabled;
  FFits = value;
  FIsEnabled = value ? FSavedEnabled : false;
}

bool TspSkinMainMenuBarItem::EnableAnimation() const {
  TspSkinData* skin = bar_->SkinData();
  return FHasSkin && !IsNullRect(ItemRecord().animateskinrect) && ItemRecord().framecount > 0 && skin && !skin->Empty &&
         skin->EnableSkinEffects;
}

// FAnimFrame runs from 0 to framecount + 1, and both ends lie outside the strip, where Draw uses a
// still picture. With 4 frames a hot item steps 0 to 5 and a left one steps back to 0. False means
// there was nothing left to step.
bool TspSkinMainMenuBarItem::AnimationStep() {
  if (!EnableAnimation()) return false;
  if (FIsActive && FAnimFrame <= ItemRecord().framecount)
    ++FAnimFrame;
  else if (!FIsActive && FAnimFrame > 0)
    --FAnimFrame;
  else
    return false;
  bar_->DrawSkinObject(this);
  return true;
}

// Call this when EnableAnimation holds, as framecount is a divisor.
TRect TspSkinMainMenuBarItem::AnimationFrameRect() const {
  const TRect& a = ItemRecord().animateskinrect;
  const int frame = std::clamp(FAnimFrame, 1, std::max(ItemRecord().framecount, 1)) - 1;
  // A strip taller than the normal picture is stacked vertically; otherwise its frames lie side by
  // side. For a picture 20 high and a strip 80 high with 4 frames, FAnimFrame 3 gives index 2, the
  // rows from 40 to 60 below the strip's top.
  if (RectHeight(a) > RectHeight(skinrect)) {
    const int h = RectHeight(a) / ItemRecord().framecount;
    return TRect{a.left, a.top + frame * h, a.right, a.top + (frame + 1) * h};
  }
  const int w = RectWidth(a) / ItemRecord().framecount;
  return TRect{a.left + frame * w, a.top, a.left + (frame + 1) * w, a.bottom};
}

// Frame animation takes precedence over the base class's redraw: the bar's timer is started
// instead.
void TspSkinMainMenuBarItem::Redraw() {
  if (EnableAnimation()) {
    bar_->StartAnimateTimer(ItemRecord().animateinterval);
    return;
  }
  TspMenuBarObject::Redraw();
}

void TspSkinMainMenuBarItem::DefaultDraw(TCanvas* canvas) {
  const int w = RectWidth(ObjectRect), h = RectHeight(ObjectRect);
  if (w <= 0 || h <= 0) return;
  TBitmap buffer(w, h);
  TCanvas* c = buffer.Canvas();
  StylePainter::DrawButtonFace(c, TRect{0, 0, w, h}, {.hot = FMouseInside, .pressed = FIsDown},
                               StylePainter::TspFaceFrame::FlatAtRest);
  SetItemFont(c->Font());
  c->Brush()->SetStyle(bsClear);
  TRect r{0, 0, w, h};
  // The caption moves one pixel right and down while the item is pressed.
  if (FIsDown) OffsetRect(&r, 1, 1);
  const std::string caption = FLinkedMenuItem ? FLinkedMenuItem->Caption() : std::string{};
  DrawText(c->Handle(), caption.c_str(), int(caption.size()), &r,
           bar_->DrawTextBiDiModeFlags(DT_CENTER | DT_VCENTER | DT_SINGLELINE));
  canvas->Draw(ObjectRect.left, ObjectRect.top, &buffer);
}

// Picks a source picture and a hot flag by state, composes picture and caption in an off-screen
// image, then copies that to the canvas in one go.
void TspSkinMainMenuBarItem::Draw(TCanvas* canvas, bool) {
  const TspDataSkinMainMenuItem& rec = ItemRecord();
  if (!FHasSkin) {
    DefaultDraw(canvas);
    return;
  }
  if (IsNullRect(skinrect) || IsNullRect(rec.textrect)) return;
  const int w = RectWidth(ObjectRect), h = RectHeight(ObjectRect);
  if (w <= 0 || h <= 0 || !FActiveBitmap) return;
  TRect source = skinrect;
  bool hot = false;
  bool morphNow = false;
  // Pressed beats animation, animation beats blending, and blending beats the still hot picture.
  // At frame 0 or framecount + 1 the animation branch is skipped and a later one decides.
  if (FIsDown) {
    source = DownRect();
    hot = true;
  } else if (EnableAnimation() && FAnimFrame >= 1 && FAnimFrame <= rec.framecount) {
    source = AnimationFrameRect();
    hot = true;
  } else if (EnableMorphing() && ((FIsActive && FMorphFactor != 1.0) || (!FIsActive && FMorphFactor != 0.0))) {
    morphNow = true;
    // An item fading out is not hot, so its caption takes the resting colour at once while the
    // picture is still blending.
    hot = FIsActive;
  } else if (FIsActive) {
    source = IsNullRect(activeskinrect) ? skinrect : activeskinrect;
    hot = true;
  }
  TBitmap image(w, h);
  if (morphNow) {
    TBitmap from(w, h), to(w, h);
    SPUtils::CreateHSkinImage(rec.itemleftoffset, rec.itemrightoffset, &from, FActiveBitmap, skinrect, w, h, false);
    SPUtils::CreateHSkinImage(rec.itemleftoffset, rec.itemrightoffset, &to, FActiveBitmap, activeskinrect, w, h,
                              rec.stretcheffect);
    TspEffectBmp fromEffect(from.Handle()), toEffect(to.Handle());
    SPUtils::ApplyMorph(&fromEffect, &toEffect, FMorphFactor, morphkind);
    fromEffect.Draw(image.Canvas()->Handle(), 0, 0);
  } else if (bar_->ItemTransparent() && EqualRect(&source, &skinrect)) {
    // The bar's own background shows under a transparent item at rest.
    image.Canvas()->CopyRect(TRect{0, 0, w, h}, canvas, ObjectRect);
  } else {
    SPUtils::CreateHSkinImage(rec.itemleftoffset, rec.itemrightoffset, &image, FActiveBitmap, source, w, h,
                              hot && rec.stretcheffect);
  }
  TCanvas* c = image.Canvas();
  SetItemFont(c->Font());
  c->Brush()->SetStyle(bsClear);
  // The disabled colour applies just at rest, and an item without a linked menu entry counts as
  // disabled.
  TColor color = rec.fontcolor;
  if (FIsDown)
    color = rec.downfontcolor;
  else if (hot)
    color = rec.activefontcolor;
  else if (!(FLinkedMenuItem && FLinkedMenuItem->Enabled()))
    color = rec.unenabledfontColor;
  c->Font()->SetColor(color);
  const std::string caption = FLinkedMenuItem ? FLinkedMenuItem->Caption() : std::string{};
  // The text area is widened to the caption as in ItemWidth, which preserves the right margin.
  // With textrect 10 to 50 in a 60 pixel picture and a 50 pixel caption, text spans 10 to 62 of
  // 72, leaving the same 10 pixels.
  TRect r{rec.textrect.left, rec.textrect.top, rec.textrect.left + TextWidth() + 2, rec.textrect.bottom};
  DrawText(c->Handle(), caption.c_str(), int(caption.size()), &r,
           bar_->DrawTextBiDiModeFlags(DT_CENTER | DT_VCENTER | DT_SINGLELINE));
  canvas->Draw(ObjectRect.left, ObjectRect.top, &image);
}

void TspSkinMainMenuBarItem::MouseEnter() {
  // A pressed item elsewhere on the bar means its menu is open, so entering this one switches
  // menus instead of merely highlighting.
  TspSkinMainMenuBarItem* pressed = nullptr;
  for (int i = 0; i < bar_->ItemCount(); ++i)
    if (TspSkinMainMenuBarItem* item = bar_->Item(i); item != this && item->FIsDown) pressed = item;
  if (pressed) {
    // An open menu follows the mouse to this item.
    pressed->SetDown(false);
    // The old item is released before this one goes down. The early return means switching menus
    // sends no OnItemMouseEnter and leaves the hint alone.
    FIsActive = FMouseInside = true;
    if (EnableMorphing()) SetMorphKf(1);
    SetDown(true);
    return;
  }
  // Another item may still be hot without the mouse over it, for instance after EntryRelease; it
  // is left first so that two items are not highlighted together.
  for (int i = 0; i < bar_->ItemCount(); ++i)
    if (TspSkinMainMenuBarItem* item = bar_->Item(i); item != this && item->FIsActive) item->MouseLeave();
  FIsActive = FMouseInside = true;
  Redraw();
  if (bar_->OnItemMouseEnter) bar_->OnItemMouseEnter(FLinkedMenuItem);
  if (FLinkedMenuItem && bar_->Hint() != FLinkedMenuItem->Hint()) bar_->SetHint(FLinkedMenuItem->Hint());
}

void TspSkinMainMenuBarItem::MouseLeave() {
  FIsActive = FMouseInside = false;
  // Without inactiveanimation the item drops straight to its resting picture; with it, Redraw
  // starts the timer and the frames run backwards.
  if (EnableAnimation() && !ItemRecord().inactiveanimation) {
    FAnimFrame = 0;
    bar_->DrawSkinObject(this);
  }
  if (EnableMorphing() && FIsDown) SetMorphKf(0);
  Redraw();
  if (bar_->OnItemMouseLeave) bar_->OnItemMouseLeave(FLinkedMenuItem);
}

// An item with children opens its menu and stays down; one without ends the menu mode and runs its
// click. OnMainMenuItemClick fires in both cases, before either happens.
void TspSkinMainMenuBarItem::MouseDown(int, int, TMouseButton button) {
  if (!FIsEnabled || !bar_->SkinnedForm() || button != mbLeft) return;
  TspSkinMainMenuBar* bar = bar_;
  if (bar->OnMainMenuItemClick) bar->OnMainMenuItemClick(IDName);
  if (HasChildren()) {
    // Keyboard or click menu mode: the item stays hot while the mouse is away.
    bar->MenuModeOn();
    SetDown(true);
    return;
  }
  // Menu mode and the form's open-menu state are ended before Click, so the handler does not run
  // in the middle of them.
  if (bar->FormMainMenuActive()) bar->FormSkinMainMenuClose();
  bar->FormSkinMenuOpenOff();
  if (EnableMorphing())
    Redraw();
  else
    bar->DrawSkinObject(this);
  TMenuItem* item = FLinkedMenuItem;
  if (item && item->Enabled()) item->Click();
}

// Opens or runs the item by the same route as a left click, including its enabled check. MouseDown
// ignores the coordinates, so zeros will do.
void TspSkinMainMenuBarItem::EntryChoose() {
  FIsActive = false;
  MouseDown(0, 0, mbLeft);
}

// Returns from pressed to hot, unlike SetDown(false), which also takes the highlight away.
void TspSkinMainMenuBarItem::EntryRelease() {
  FIsDown = false;
  FIsActive = true;
  if (EnableMorphing()) SetMorphKf(1);
  bar_->DrawSkinObject(this);
}

void TspSkinMainMenuBarItem::EntryDrop() {
  FIsActive = FMouseInside = FIsDown = false;
  // Starting from factor 1 while inactive makes the item fade from the hot picture; at 0 it would
  // jump to rest.
  if (EnableMorphing()) SetMorphKf(1);
  if (EnableAnimation() && !ItemRecord().inactiveanimation) {
    FAnimFrame = 0;
    bar_->DrawSkinObject(this);
  } else {
    Redraw();
  }
}

void TspSkinMainMenuBarItem::SetDown(bool value) {
  if (value) {
    FIsDown = true;
    bar_->DrawSkinObject(this);
    // The enter event must be tested before TrackMenu, which sets the active flag. Moving between
    // items while the flag is set therefore does not raise it again.
    if (!bar_->FormMainMenuActive()) bar_->FormMainMenuEnter();
    TrackMenu();
    return;
  }
  FIsDown = false;
  FIsActive = false;
  if (EnableAnimation()) {
    if (ItemRecord().inactiveanimation) {
      // One past the last frame is where a fully hot item rests, so the closing animation plays
      // the whole strip backwards.
      FAnimFrame = ItemRecord().framecount + 1;
      Redraw();
    } else {
      FAnimFrame = 0;
      bar_->DrawSkinObject(this);
    }
  } else if (EnableMorphing()) {
    SetMorphKf(1);
    Redraw();
  } else {
    bar_->DrawSkinObject(this);
  }
}

void TspSkinMainMenuBarItem::TrackMenu() {
  const TPoint topLeft = bar_->ClientToScreen(TPoint{ObjectRect.left, ObjectRect.top});
  const TRect r{topLeft.x, topLeft.y, topLeft.x + RectWidth(ObjectRect), topLeft.y + RectHeight(ObjectRect)};
  TspSkinnedForm* form = bar_->SkinnedForm();
  if (!form || !form->SkinMenu()) return;
  form->SkinMenuOpen();
  // Sets the flag on the bar and its form together, before the popup is shown.
  bar_->SetFormMainMenuActive(true);
  form->SkinMenu()->Popup(nullptr, bar_->SkinData(), 0, r, FLinkedMenuItem, bar_->PopupToUp);
  // The form's own main bar needs no close handler here, and a popup that did not become visible
  // has no closing to wait for.
  if (form->MainMenuBar() == bar_ || !form->SkinMenu()->Visible()) return;
  // No form walks this bar's menu mode: the bar ends it itself whenever the menu closes (a command
  // chosen, a click outside, Escape).
  form->SkinMenu()->OnMenuClose = [alive = bar_->LifeToken(), bar = bar_](TObject*) {
    // The popup belongs to the form and can outlive this bar, so the life token is checked before
    // the captured pointer is used.
    if (!alive.expired()) bar->ItemMenuClosed();
  };
}
