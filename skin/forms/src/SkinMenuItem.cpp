// The drawn entry of a skinned menu window: pointer and key reactions and the built-in look.
#include <algorithm>
#include <cmath>
#include <map>

#include "SkinFrames.h"
#include "skin/data/ObjectRecords.h"
#include "skin/data/ResourceStrData.h"
#include "skin/data/SkinPictures.h"
#include "skin/draw/EffectBmp.h"
#include "skin/draw/Glyphs.h"
#include "skin/draw/SkinImage.h"
#include "skin/draw/SkinText.h"
#include "skin/draw/StylePainter.h"
#include "skin/forms/SkinMenus.h"

using namespace SPUtils;
#include "vcl/Bitmap.h"
#include "vcl/ImgList.h"

namespace {
using GlyphRoutine = void (*)(TCanvas*, int, int, TColor);

// The system-menu items the skinned form names draw a glyph of their own.
GlyphRoutine BuiltInGlyph(const std::string& name) {
  // Built on the first call and kept for the life of the program. Names are matched exactly, case
  // included, and any other name gives null, so that DrawContent goes on to the check marks.
  static const std::map<std::string, GlyphRoutine> glyphs = {
      {"DSF_CLOSE", DrawCloseImage},         {"TRAY_DSF_CLOSE", DrawCloseImage}, {"DSF_MINITEM", DrawMinimizeImage},
      {"DSF_MAXITEM", DrawMaximizeImage},    {"DSF_RESTORE", DrawRestoreImage},  {"TRAY_DSF_RESTORE", DrawRestoreImage},
      {"DSF_ROLLUP", DrawRollUpImage},       {"DSF_MINTOTRAY", DrawMTImage},
  };
  auto it = glyphs.find(name);
  return it == glyphs.end() ? nullptr : it->second;
}

// The font of an item: a copy of the manager's default item font, or the record's face with its
// character set, bold for the menu's default item; a skin with a text table then sets the
// character set, so that its translated items come out right.
void ItemFont(TFont* font, TspSkinMenu* menu, const TspDataSkinMenuItem* record, const TMenuItem* item) {
  // The whole font is copied first because the record replaces just the name, style and height.
  // The colour is left to the caller, which sets it after this.
  font->Assign(menu->DefaultMenuItemFont());
  if (record && menu->UseSkinFont) {
    font->SetName(record->fontname);
    font->SetStyle(record->fontstyle);
    font->SetHeight(record->fontheight);
  }
  // The item that a double click or Enter would choose stands out in bold.
  if (item->Default()) {
    // Bold is added to the style already there, so an italic record face stays italic. Done before
    // the record's style is set, the bold would be overwritten.
    TFontStyles style = font->Style();
    style.Include(fsBold);
    font->SetStyle(style);
  }
  if (menu->Skin() && menu->Skin()->ResourceStrData())
    font->SetCharset(TFontCharset(menu->Skin()->ResourceStrData()->CharSet));
}

// Four upright strokes, each starting one pixel further right and ending sooner. LineTo leaves out
// its end pixel, so from y = 0 the strokes cover rows 0-6, 1-5, 2-4 and 3: lengths of 7, 5, 3 and
// 1 that fill a triangle pointing right.
void DrawSubMenuArrow(TCanvas* C, int x, int y, TColor color) {
  C->Pen()->SetColor(color);
  for (int i = 0; i <= 3; ++i) {
    C->MoveTo(x + i, y + i);
    C->LineTo(x + i, y + 7 - i);
  }
}
}  // namespace

// The record may be null, which makes Draw use the built-in look. With a record but no picture,
// Draw paints nothing at all.
TspSkinMenuItem::TspSkinMenuItem(TspSkinPopupWindow* Window, TMenuItem* MenuItem, TspDataSkinMenuItem* Record)
    : window_(Window), record_(Record), menuItem_(MenuItem) {
  if (!record_) return;
  // A record without a usable picture leaves this item empty; the record itself stays as the skin loaded it.
  activePicture_ = SkinForms::SkinPicture(window_->Skin(), record_->activepictureindex);
}

// Redraw and Draw ask this before they consider morphing, so an item with both effects animates.
// The test for framecount above zero also protects FrameRect, which divides by it.
bool TspSkinMenuItem::EnableAnimation() const {
  TspSkinData* skin = window_->Skin();
  return record_ && !IsRectEmpty(&record_->animateskinrect) && record_->framecount > 0 && skin && !skin->Empty &&
         skin->EnableSkinEffects;
}

bool TspSkinMenuItem::EnableMorphing() const {
  TspSkinData* skin = window_->Skin();
  return record_ && record_->morphing && skin && skin->EnableSkinEffects;
}

// More than a query: an item found hidden in mid-fade is put back to its unlit start. Otherwise it
// tells whether the fade still has a way to go: a lit item at 0.4 gives true until it reaches 1,
// an unlit one until it is back at 0.
bool TspSkinMenuItem::CanMorphing() {
  const bool lit = Active || Down;
  if (!Visible && morphKf_ != 0) {
    Active = Down = false;
    morphKf_ = 0;
  }
  return Visible && ((lit && morphKf_ < 1) || (!lit && morphKf_ > 0));
}

void TspSkinMenuItem::SetMorphKf(double Value) { morphKf_ = Value; }

void TspSkinMenuItem::DoMorphing() {
  morphKf_.Step(Active || Down);
  window_->RepaintItem(this);
}

// Repaints at once when the item has no effect to run; otherwise it sets the pace of the window's
// morph timer and starts it. That timer belongs to the window, not to the item, so each item sets
// the interval it needs before relying on it.
void TspSkinMenuItem::Redraw() {
  TTimer* timer = window_->MorphTimer();
  if (EnableAnimation()) {
    const unsigned interval = record_->animateinterval > 0 ? unsigned(record_->animateinterval) : 25u;
    if (timer->Interval() != interval) timer->SetInterval(interval);
    // Without an inactive animation there is nothing to play once the pointer has left. Frame 0
    // lies outside the range Draw accepts, so the still face shows again.
    if (!record_->inactiveanimation && !Active) {
      curFrame_ = 0;
      window_->RepaintItem(this);
    } else {
      timer->SetEnabled(true);
    }
  } else if (EnableMorphing()) {
    if (timer->Interval() != 20) timer->SetInterval(20);
    timer->SetEnabled(true);
  } else {
    window_->RepaintItem(this);
  }
}

// Lights the item and releases whichever other item was held down. What follows depends on how it
// was reached: a pointer coming to an item preselected by key just redraws it, an item already
// down leaves its own state alone, and any other is redrawn and handed to CheckItem.
void TspSkinMenuItem::MouseEnter(bool Kb) {
  Active = true;
  // Frame 0 stands before the first picture: Draw shows the still face until the counter reaches
  // 1.
  if (EnableAnimation()) curFrame_ = 0;
  for (int i = 0; i < window_->ItemCount(); ++i) {
    TspSkinMenuItem* other = window_->Item(i);
    if (other != this && other->Down) {
      other->Down = false;
      other->Redraw();
    }
  }
  TspSkinMenu* menu = window_->OwnerMenu();
  if (KbPreselection && !Kb) {
    Redraw();
  } else if (Down) {
    const int index = menu->GetPWIndex(window_);
    // With this item in window 0, Window(1) is updated only if the menu counts at least three
    // windows, since 0 + 2 < 3 is needed.
    if (index + 2 < menu->Count()) menu->Window(index + 1)->UpDatePW();
  } else {
    Redraw();
    menu->CheckItem(window_, this, false, Kb);
  }
  if (window_->Hint() != menuItem_->Hint()) window_->SetHint(menuItem_->Hint());
}

void TspSkinMenuItem::MouseLeave() {
  KbPreselection = false;
  Active = false;
  // One past the last frame: 9 for a record with 8. Draw shows the still face there too. Redraw
  // sets the counter back to 0 if the record has no inactive animation.
  if (EnableAnimation()) curFrame_ = record_->framecount + 1;
  // An item that is down counts as lit even when not active, so its look has not changed.
  if (!Down) Redraw();
  window_->OwnerMenu()->StopWaiting(this);
}

void TspSkinMenuItem::MouseDown(int, int) {
  KbPreselection = false;
  if (!Down && menuItem_->Enabled()) window_->OwnerMenu()->CheckItem(window_, this, true, false);
}

// Frames count from 1, and framecount must be above zero. A strip taller than the still face is
// read downwards, any other from left to right. With a still face 20 high, a strip 80 high and 4
// frames, each frame is 20 high and frame 3 covers rows 40 to 60 of the strip.
TRect TspSkinMenuItem::FrameRect(int Frame) const {
  const TRect& a = record_->animateskinrect;
  const int n = record_->framecount;
  if (RectHeight(record_->skinrect) < RectHeight(a)) {
    const int fh = RectHeight(a) / n;
    return TRect{a.left, a.top + fh * (Frame - 1), a.right, a.top + fh * Frame};
  }
  const int fw = RectWidth(a) / n;
  return TRect{a.left + fw * (Frame - 1), a.top, a.left + fw * Frame, a.bottom};
}

// Composes the item in a bitmap of its own and copies it to the canvas in one go, so no half-drawn
// state shows. The checks at the top also guarantee DrawSkinFace a record, a picture and a
// rectangle with an area.
void TspSkinMenuItem::Draw(TCanvas* C) {
  if (!Visible) return;
  if (!record_) {
    DefaultDraw(C);
    return;
  }
  if (!activePicture_) return;
  const int W = RectWidth(ObjectRect);
  if (W <= 0 || RectHeight(ObjectRect) <= 0) return;
  TBitmap b;
  if (IsSeparator()) {
    // The divider keeps the height of its own picture and sits at the top of the item; just its
    // width follows the menu.
    CreateHSkinImage(record_->dividerleftoffset, record_->dividerrightoffset, &b, activePicture_, record_->dividerrect,
                     W, RectHeight(record_->dividerrect), record_->dividerstretcheffect);
    C->Draw(ObjectRect.left, ObjectRect.top, &b);
    return;
  }
  const bool lit = Active || Down;
  if (EnableAnimation() && curFrame_ >= 1 && curFrame_ <= record_->framecount) {
    const TRect frame = FrameRect(curFrame_);
    DrawSkinFace(&b, lit, &frame);
  } else if (!EnableMorphing() || (lit && morphKf_ == 1) || (!lit && morphKf_ == 0)) {
    DrawSkinFace(&b, lit, nullptr);
  } else {
    // Reached only while the fade is under way: both faces are drawn in full, blended by morphKf_,
    // and the mix replaces the unlit face in b. At either end of the fade a single face is enough.
    TBitmap active;
    DrawSkinFace(&b, false, nullptr);
    DrawSkinFace(&active, true, nullptr);
    TspEffectBmp from(b.Handle());
    TspEffectBmp to(active.Handle());
    ApplyMorph(&from, &to, morphKf_, record_->morphkind);
    from.Draw(b.Canvas()->Handle(), 0, 0);
  }
  C->Draw(ObjectRect.left, ObjectRect.top, &b);
}

// Draws background, caption and glyph for one state. Frame, when given, replaces the source
// picture only; the fonts and colours still follow Lit.
void TspSkinMenuItem::DrawSkinFace(TBitmap* B, bool Lit, const TRect* Frame) {
  const auto& r = *record_;
  TRect source = Lit ? r.activeskinrect : r.skinrect;
  const bool stretch = Lit ? r.stretcheffect : (r.inactivestretcheffect || (Frame && r.stretcheffect));
  if (Frame) source = *Frame;
  const int W = RectWidth(ObjectRect);
  CreateHSkinImage(r.itemleftoffset, r.itemrightoffset, B, activePicture_, source, W, RectHeight(ObjectRect), stretch);
  const bool noImageRect = IsRectEmpty(&r.imagerect);
  // Room kept free to the left of the caption. A record with an image rectangle needs none, as the
  // picture has a place of its own there.
  const int g = !noImageRect ? 0 : window_->Images() ? window_->GlyphWidth() : 16;
  TRect tr = r.textrect;
  // Keeps the text's distance from the right edge as the item widens. With a skin rectangle 100
  // wide and a text right of 90, a bitmap 150 wide gives 150 + 90 - 100 = 140, still 10 short of
  // the edge.
  tr.right = B->Width() + r.textrect.right - RectWidth(r.skinrect);
  TCanvas* c = B->Canvas();
  ItemFont(c->Font(), window_->OwnerMenu(), &r, menuItem_);
  const TColor color = Lit ? r.activefontcolor : menuItem_->Enabled() ? r.fontcolor : r.unenabledfontcolor;
  c->Font()->SetColor(color);
  c->Brush()->SetStyle(bsClear);
  // The handler takes over caption, glyph, shortcut and arrow, but finds the background drawn and
  // the font and brush already set.
  if (menuItem_->OnDrawItem) {
    menuItem_->OnDrawItem(this, c, tr, Lit);
    return;
  }
  const TColor glyph = r.useimagecolor ? (Lit ? r.activeimagecolor : r.imagecolor) : color;
  DrawContent(c, tr, g, 16, color, glyph, noImageRect ? nullptr : &r.imagerect, 0);
}

void TspSkinMenuItem::DefaultDraw(TCanvas* C) {
  const int W = RectWidth(ObjectRect), H = RectHeight(ObjectRect);
  if (W <= 0 || H <= 0) return;
  TBitmap b;
  b.SetSize(W, H);
  TCanvas* c = b.Canvas();
  const int g = window_->Images() ? window_->GlyphWidth() : 19;
  ItemFont(c->Font(), window_->OwnerMenu(), nullptr, menuItem_);
  // A separator never lights up, so the branch below always gives it the plain background that its
  // line is drawn on.
  const bool lit = (Active || Down) && !IsSeparator();
  TColor textColor = clWindowText;
  if (lit) {
    StylePainter::DrawButtonFace(c, TRect{0, 0, W, H}, {.hot = true});
    textColor = StylePainter::kLitInk;
  } else {
    c->Brush()->SetColor(clBtnFace);
    c->FillRect(TRect{0, 0, g, H});
    c->Brush()->SetColor(clWindow);
    c->FillRect(TRect{g, 0, W, H});
    if (!menuItem_->Enabled()) textColor = StylePainter::kDisabledInk;
  }
  if (IsSeparator()) {
    c->Pen()->SetColor(clBtnShadow);
    c->MoveTo(g, H / 2);
    c->LineTo(W, H / 2);
    C->Draw(ObjectRect.left, ObjectRect.top, &b);
    return;
  }
  c->Font()->SetColor(textColor);
  c->Brush()->SetStyle(bsClear);
  DrawContent(c, TRect{2, 2, W - 2, H - 2}, g, 19, textColor, textColor, nullptr, 1);
  C->Draw(ObjectRect.left, ObjectRect.top, &b);
}

// Shared by the skinned and the built-in look. The caller sets the font and a clear brush first. g
// is the room left of the caption, gap the room at the right for the submenu arrow, and imageRect,
// if not null, the place where the picture or mark is centred.
void TspSkinMenuItem::DrawContent(TCanvas* c, const TRect& area, int g, int gap, TColor color, TColor glyphColor,
                                  const TRect* imageRect, int markDx) {
  const int mid = area.top + RectHeight(area) / 2;
  TRect cr{area.left + g, 0, area.right - gap, 0};
  // This pass only measures. In an area from 2 to 22 the middle is 12, so text 14 high is then
  // placed from 5 to 19.
  SPDrawSkinText(c, menuItem_->Caption(), cr, DT_CALCRECT);
  const int ch = cr.bottom;
  cr.top = mid - ch / 2;
  cr.bottom = cr.top + ch;
  cr.right += 2;
  // The box now fits the measured text, so centring in it leaves the caption at the left of the
  // area.
  SPDrawSkinText(c, menuItem_->Caption(), cr, DT_CENTER | DT_VCENTER);
  if (menuItem_->ShortCut()) {
    const std::string text = ShortCutToText(menuItem_->ShortCut());
    const int tw = c->TextWidth(text);
    TRect sr{area.right - tw - gap, cr.top, area.right - gap, cr.bottom};
    SPDrawSkinText(c, text, sr, DT_CENTER | DT_VCENTER);
  }
  if (menuItem_->Count() > 0) DrawSubMenuArrow(c, area.right - 7, mid - 4, color);

  // The item's own bitmap wins over the image list; an index outside the list counts as no
  // picture.
  TBitmap* own = menuItem_->HasBitmap() && !SkinData::BitmapEmpty(menuItem_->Bitmap()) ? menuItem_->Bitmap() : nullptr;
  TCustomImageList* images = window_->Images();
  const bool listed = images && menuItem_->ImageIndex() >= 0 && menuItem_->ImageIndex() < images->Count();
  if (own || listed) {
    const int iw = own ? own->Width() : images->Width(), ih = own ? own->Height() : images->Height();
    int x = area.left + 2, y = mid - ih / 2;
    if (imageRect) {
      x = imageRect->left + (RectWidth(*imageRect) - iw) / 2;
      y = imageRect->top + (RectHeight(*imageRect) - ih) / 2;
    }
    // A picture takes the place where the check mark would go, so a checked item shows a frame one
    // pixel outside the picture instead. The brush is cleared again afterwards, as the caller had
    // it.
    if (menuItem_->Checked()) {
      c->Brush()->SetStyle(bsSolid);
      c->Brush()->SetColor(glyphColor);
      c->FrameRect(TRect{x - 1, y - 1, x + iw + 1, y + ih + 1});
      c->Brush()->SetStyle(bsClear);
    }
    if (own)
      c->Draw(x, y, own);
    else
      images->Draw(c, x, y, menuItem_->ImageIndex(), menuItem_->Enabled());
    return;
  }
  int x = area.left + 2, y = mid - 4;
  if (imageRect) {
    x = imageRect->left + RectWidth(*imageRect) / 2 - 4;
    y = imageRect->top + RectHeight(*imageRect) / 2 - 4;
  }
  // The glyph chosen by name comes first: an item with one shows no check or radio mark even when
  // it is checked.
  if (GlyphRoutine glyph = BuiltInGlyph(menuItem_->Name())) {
    glyph(c, x, y, glyphColor);
  } else if (menuItem_->Checked()) {
    if (menuItem_->RadioItem())
      DrawRadioImage(c, x + markDx, y + 1, glyphColor);
    else
      DrawCheckImage(c, x + markDx, y, glyphColor);
  }
}
