// Main-menu items of a skinned form: layout in the main-menu rectangle, the tiled item image with
// its caption, and the mouse rules that open, move and close the item's menu.
#include "skin/forms/SkinMainMenuItems.h"

#include "skin/data/Geometry.h"
#include "skin/draw/EffectBmp.h"
#include "skin/draw/SkinImage.h"
#include "skin/forms/SkinMainMenuBar.h"
#include "skin/forms/SkinnedForm.h"
#include "win32/Gdi.h"

using SPUtils::IsNullRect;
using SPUtils::Moved;
using SPUtils::RectHeight;
using SPUtils::RectWidth;

namespace {

// Padding of the default look around the caption.
constexpr int kDefaultPadding = 12;

// The skin a menu-bar control gives the menus of its own main menu, or none.
TspSkinData* MenuBarSkinOf(TMenuItem* item) {
  // A null item, a parent menu of another kind and a menu-bar menu without a skin all give null
  // here, and TrackMenu then falls back to the form's own menu skin.
  auto* menu = item ? dynamic_cast<TspSkinMainMenu*>(item->GetParentMenu()) : nullptr;
  return menu ? menu->SkinData() : nullptr;
}

// An empty name becomes Arial and a zero height becomes 14. Measuring in TextWidth and drawing in
// Compose and DefaultDraw both go through here, so the measured width fits the caption as drawn.
void UseFont(TCanvas* canvas, const std::string& name, int height, TFontStyles style) {
  TFont* font = canvas->Font();
  font->SetName(name.empty() ? std::string("Arial") : name);
  font->SetHeight(height != 0 ? height : 14);
  font->SetStyle(style);
}
}  // namespace

TspSkinMainMenuItem::TspSkinMainMenuItem(TspSkinnedForm* form, TspDataSkinMainMenuItem* record)
    : TspActiveSkinObject(form, record) {
  if (record) {
    fontname = record->fontname;
    fontheight = record->fontheight;
    fontstyle = record->fontstyle;
    unenabledfontColor = record->unenabledfontColor;
    fontcolor = record->fontcolor;
    activefontcolor = record->activefontcolor;
    downfontcolor = record->downfontcolor;
    textrect = record->textrect;
    downrect = record->downrect;
    itemleftoffset = record->itemleftoffset;
    itemrightoffset = record->itemrightoffset;
  }
  // The pressed look falls back to the hot picture and then to the normal one, so a record with
  // neither downrect nor activeskinrect draws skinrect in all three states.
  if (IsNullRect(downrect)) downrect = IsNullRect(activeskinrect) ? skinrect : activeskinrect;
  // The blend in Draw composes its second image from activeskinrect, so without that rect there is
  // nothing to fade to.
  if (IsNullRect(activeskinrect)) morphing = false;
  // Layout writes this value back to FIsEnabled when the item fits again, so it must hold the real
  // state before the first layout.
  FSavedEnabled = FIsEnabled;
}

std::string TspSkinMainMenuItem::Caption() const {
  return FLinkedMenuItem ? FLinkedMenuItem->Caption() : std::string();
}

// Hidden children do not count. An item whose children are all hidden therefore acts as a plain
// command in MouseDown and opens nothing in TrackMenu.
bool TspSkinMainMenuItem::HasChildren() const {
  if (!FLinkedMenuItem) return false;
  for (int i = 0; i < FLinkedMenuItem->Count(); ++i)
    if (FLinkedMenuItem->Items(i)->Visible()) return true;
  return false;
}

bool TspSkinMainMenuItem::HasSkinImage() const { return FActiveBitmap && !FActiveBitmap->Empty(); }

// DT_CALCRECT makes DrawText grow the empty rect to the caption's size without drawing, so a 1 x 1
// bitmap is enough to supply a device context.
int TspSkinMainMenuItem::TextWidth() const {
  TBitmap scratch(1, 1);
  UseFont(scratch.Canvas(), fontname, fontheight, fontstyle);
  RECT r{0, 0, 0, 0};
  const std::string text = Caption();
  DrawText(scratch.Canvas()->Handle(), text.c_str(), int(text.size()), &r, DT_CALCRECT | DT_SINGLELINE | DT_CENTER);
  return r.right - r.left;
}

// Places the item directly after the main-menu item before it in the form's object list. It reads
// that item's ObjectRect, so items have to be laid out in list order; a left of 0 at the end of
// the loop counts as having no predecessor, and the item starts at the area's left edge.
TRect TspSkinMainMenuItem::Layout() {
  const TRect area = skinForm_->MenuState().MainMenuRect();
  int left = 0;
  for (int i = 0; i < skinForm_->ObjectCount(); ++i) {
    TspActiveSkinObject* object = skinForm_->Object(i);
    if (object == this) break;
    if (dynamic_cast<TspSkinMainMenuItem*>(object)) left = object->ObjectRect.right;
  }
  if (left == 0) left = area.left;
  const int w = TextWidth();
  int width, height;
  if (HasSkinImage()) {
    // The picture keeps its borders and swaps its text part for the caption's width. With a
    // skinrect 60 wide, a textrect from 10 to 50 and a caption of 70, the item is 60 - 40 + 70 + 2
    // = 92 wide. Compose adds the same 2 pixels to its text rect.
    width = RectWidth(skinrect) - (textrect.right - textrect.left) + w + 2;
    height = RectHeight(skinrect);
  } else {
    width = w + kDefaultPadding;
    height = RectHeight(area);
  }
  // The rect is stored even when the item does not fit, so the items after it start beyond the
  // edge too.
  ObjectRect = TRect{left, area.top, left + width, area.top + height};
  // An item past the right edge is neither drawn nor hit; it keeps its own state for when it fits.
  if (ObjectRect.right > area.right) {
    // The enabled state is saved only on the change from fitting to not fitting. Saving it on each
    // layout would overwrite it with the false set here, and the item would stay disabled when it
    // fits again.
    if (FFits) {
      FSavedEnabled = FIsEnabled;
      FIsEnabled = false;
      FFits = false;
    }
  } else if (!FFits) {
    FFits = true;
    FIsEnabled = FSavedEnabled;
  }
  return ObjectRect;
}

// Down wins over active, and the linked item's enabled state is looked at only when neither is
// set.
TColor TspSkinMainMenuItem::TextColor() const {
  if (FIsDown) return downfontcolor;
  if (FIsActive) return activefontcolor;
  return FLinkedMenuItem && FLinkedMenuItem->Enabled() ? fontcolor : unenabledfontColor;
}

// Builds one complete look, picture and caption, in a bitmap the size of ObjectRect. Layout must
// have run first, because both the size and the room for the caption come from it.
void TspSkinMainMenuItem::Compose(TBitmap& image, const TRect& source, TColor color) const {
  const int w = RectWidth(ObjectRect), h = RectHeight(ObjectRect);
  SPUtils::CreateHSkinImage(itemleftoffset, itemrightoffset, &image, FActiveBitmap, source, w, h, false);
  TCanvas* c = image.Canvas();
  c->Brush()->SetStyle(bsClear);
  UseFont(c, fontname, fontheight, fontstyle);
  c->Font()->SetColor(color);
  const std::string text = Caption();
  RECT r{textrect.left, textrect.top, textrect.left + TextWidth() + 2, textrect.bottom};
  DrawText(c->Handle(), text.c_str(), int(text.size()), &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

void TspSkinMainMenuItem::DefaultDraw(TCanvas* canvas) {
  const bool lit = FIsDown || FIsActive;
  TColor color = lit ? clHighlightText : clBtnText;
  // This test comes last so that a disabled or unlinked item keeps grey text even while its
  // background is highlighted.
  if (!FLinkedMenuItem || !FLinkedMenuItem->Enabled()) color = clGrayText;
  canvas->Brush()->SetStyle(bsSolid);
  canvas->Brush()->SetColor(lit ? clHighlight : clBtnFace);
  canvas->FillRect(ObjectRect);
  canvas->Brush()->SetStyle(bsClear);
  UseFont(canvas, fontname, fontheight, fontstyle);
  canvas->Font()->SetColor(color);
  const std::string text = Caption();
  RECT r = ObjectRect;
  DrawText(canvas->Handle(), text.c_str(), int(text.size()), &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

void TspSkinMainMenuItem::Draw(TCanvas* canvas, bool update) {
  const bool skinned = HasSkinImage();
  // Leaves before Layout, so ObjectRect keeps its previous value in this case.
  if (skinned && (IsNullRect(skinrect) || IsNullRect(textrect))) return;
  const TRect r = Layout();
  if (!FFits || RectWidth(r) <= 0 || RectHeight(r) <= 0) return;
  // A full frame paint draws an item below the client area into the bottom strip.
  const TRect client = skinForm_->NewClientRect();
  // With a client bottom of 300, an item whose top is 300 is painted at top 0 of the strip.
  // ObjectRect itself is shifted, since the drawing below reads it, and it is put back at the end
  // so that the item keeps its real position.
  const bool moved = skinForm_->SupportNCArea() && !update && r.top >= client.bottom;
  if (moved) {
    savedRect_ = r;
    ObjectRect = Moved(r, 0, -client.bottom);
  }
  if (!skinned) {
    DefaultDraw(canvas);
  } else {
    TBitmap image;
    // A fade is running while the factor has not reached the end that matches the state: 1 for
    // active, 0 for inactive. An active item at 0.4 is blended; a pressed item is not.
    const bool morphRunning = EnableMorphing() && !FIsDown &&
                              ((FIsActive && FMorphFactor != 1.0) || (!FIsActive && FMorphFactor != 0.0));
    if (FIsDown) {
      Compose(image, downrect, TextColor());
    } else if (!morphRunning) {
      if (FIsActive)
        Compose(image, IsNullRect(activeskinrect) ? skinrect : activeskinrect, TextColor());
      else
        Compose(image, skinrect, TextColor());
    } else {
      // TextColor would give the hot colour for an active item, so the colour of the normal end of
      // the fade is chosen here directly.
      const TColor normal = FLinkedMenuItem && FLinkedMenuItem->Enabled() ? fontcolor : unenabledfontColor;
      Compose(image, skinrect, normal);
      TBitmap hot;
      Compose(hot, activeskinrect, activefontcolor);
      TspEffectBmp from(image.Handle()), to(hot.Handle());
      // The blend result is left in the first bitmap, which is drawn straight to the canvas; that
      // is why the plain image is skipped below while a fade runs.
      SPUtils::ApplyMorph(&from, &to, FMorphFactor, morphkind);
      from.Draw(canvas->Handle(), ObjectRect.left, ObjectRect.top);
    }
    if (!morphRunning) canvas->Draw(ObjectRect.left, ObjectRect.top, &image);
  }
  if (moved) {
    ObjectRect = savedRect_;
    savedRect_ = TRect{};
  }
}

// ---- Mouse ----

void TspSkinMainMenuItem::SearchActive() {
  // Stops at the first hit, which relies on at most one other item being active at a time.
  for (int i = 0; i < skinForm_->ObjectCount(); ++i) {
    auto* other = dynamic_cast<TspSkinMainMenuItem*>(skinForm_->Object(i));
    if (other && other != this && other->FIsActive) {
      other->MouseLeave();
      return;
    }
  }
}

// Releases another pressed item and reports whether there was one, which tells MouseEnter that a
// menu is to move along the bar. The popup itself is not closed here; TrackMenu of the new item
// replaces it.
bool TspSkinMainMenuItem::SearchDown() {
  for (int i = 0; i < skinForm_->ObjectCount(); ++i) {
    auto* other = dynamic_cast<TspSkinMainMenuItem*>(skinForm_->Object(i));
    if (other && other != this && other->FIsDown) {
      other->SetDown(false);
      return true;
    }
  }
  return false;
}

void TspSkinMainMenuItem::MouseEnter() {
  // Moving from a pressed item to this one opens this menu without a click. The factor goes
  // straight to 1, so no fade in is left to run.
  if (SearchDown()) {
    FMouseInside = FIsActive = true;
    if (EnableMorphing()) FMorphFactor = 1;
    SetDown(true);
    return;
  }
  SearchActive();
  FMouseInside = FIsActive = true;
  Redraw();
}

void TspSkinMainMenuItem::MouseLeave() {
  FIsActive = FMouseInside = false;
  if (EnableMorphing() && FIsDown) FMorphFactor = 0;
  Redraw();
  skinForm_->MouseLeaveEvent(IDName);
}

// A disabled item ignores the press entirely, the base handler included. That also covers an item
// that Layout disabled because it does not fit.
void TspSkinMainMenuItem::MouseDown(int x, int y, TMouseButton button) {
  if (!FIsEnabled) return;
  if (button == mbLeft) {
    if (HasChildren()) {
      SetDown(true);
    } else {
      SetDown(false);
      // The command ends the menus: an open one closes, keyboard menu mode ends, and the hook goes
      // with them, so the program gets its keys back.
      if (skinForm_->SkinMenu()->Visible())
        skinForm_->SkinMenu()->Hide();
      else if (skinForm_->MenuState().SkinMenuOpen())
        skinForm_->SkinMenuClose();
      else if (skinForm_->MenuState().MainMenuActive())
        skinForm_->SkinMainMenuClose();
      skinForm_->ClearSkinMenuOpen();
      if (FLinkedMenuItem) {
        TMenu* menu = FLinkedMenuItem->GetParentMenu();
        // The parent menu gets the command first; Click is the fallback for an item without a
        // parent menu or one whose menu does not take the command.
        if (!menu || !menu->DispatchCommand(FLinkedMenuItem->Command())) FLinkedMenuItem->Click();
      }
    }
  }
  TspActiveSkinObject::MouseDown(x, y, button);
}

void TspSkinMainMenuItem::EntryChoose() {
  FIsActive = false;
  MouseDown(0, 0, mbLeft);
}

// SetDown(false) also clears the active flag, so MouseEnter follows to leave the item hot. Should
// another item be pressed at that moment, MouseEnter opens this item's menu instead.
void TspSkinMainMenuItem::EntryRelease() {
  SetDown(false);
  MouseEnter();
}

// The two ways differ in more than the look: MouseLeave also raises the form's leave event, while
// SetDown does not.
void TspSkinMainMenuItem::EntryDrop() {
  if (FIsDown)
    SetDown(false);
  else
    MouseLeave();
}

// Setting false changes the look alone and leaves open menus to the caller. Setting true paints
// the pressed item before TrackMenu opens the popup, then enters main-menu mode if the menu stayed
// open.
void TspSkinMainMenuItem::SetDown(bool value) {
  if (!value) {
    FIsDown = false;
    FIsActive = false;
    // The fade back starts from the hot look.
    if (EnableMorphing()) FMorphFactor = 1;
    Redraw();
    return;
  }
  FIsDown = true;
  skinForm_->DrawSkinObject(this);
  TrackMenu();
  // A menu that opened nothing has already released the item.
  if (!FIsDown) return;
  // Moving from item to item while the mode is on does not raise OnMainMenuEnter again.
  if (!skinForm_->MenuState().MainMenuActive()) {
    skinForm_->SetMainMenuActive(true);
    if (skinForm_->OnMainMenuEnter) skinForm_->OnMainMenuEnter(skinForm_);
  }
}

void TspSkinMainMenuItem::TrackMenu() {
  TspSkinnedForm* form = skinForm_;
  TspSkinMenu* menu = form->SkinMenu();
  // The form enters its menu-open state before the popup is tried, and the last line takes that
  // back if no window showed.
  form->SkinMenuOpen();
  const TRect r = form->ObjectRectToScreen(ObjectRect);
  if (!HasChildren()) {
    // The menu of the item before goes even when this one has nothing to open.
    menu->CloseMenu(0);
  } else if (TspSkinData* barSkin = MenuBarSkinOf(FLinkedMenuItem)) {
    menu->Popup(nullptr, barSkin, 0, r, FLinkedMenuItem, barSkin->mainmenupopupup);
  } else {
    // The form's own skin decides whether the menu opens upwards, while MenusSkinData supplies its
    // look. A menu bar's skin decides both in the branch above.
    const bool up = form->SkinData() && form->SkinData()->mainmenupopupup;
    menu->Popup(nullptr, form->MenusSkinData(), 0, r, FLinkedMenuItem, up);
  }
  // Nothing to show: no menu-open state and no hook stay behind.
  if (!menu->Visible()) form->SkinMenuClose();
}
