// The drawn entry of a skinned menu window: pointer and key reactions and the built-in look.
#include <algorithm>
#include <map>

#include "skin/draw/Glyphs.h"
#include "skin/draw/SkinText.h"
#include "skin/forms/SkinMenus.h"

using namespace SPUtils;
#include "vcl/Bitmap.h"
#include "vcl/ImgList.h"

namespace {
using GlyphRoutine = void (*)(TCanvas*, int, int, TColor);

// The system-menu items the skinned form names draw a glyph of their own.
GlyphRoutine BuiltInGlyph(const std::string& name) {
  static const std::map<std::string, GlyphRoutine> glyphs = {
      {"DSF_CLOSE", DrawCloseImage},         {"TRAY_DSF_CLOSE", DrawCloseImage}, {"DSF_MINITEM", DrawMinimizeImage},
      {"DSF_MAXITEM", DrawMaximizeImage},    {"DSF_RESTORE", DrawRestoreImage},  {"TRAY_DSF_RESTORE", DrawRestoreImage},
      {"DSF_ROLLUP", DrawRollUpImage},       {"DSF_MINTOTRAY", DrawMTImage},
  };
  auto it = glyphs.find(name);
  return it == glyphs.end() ? nullptr : it->second;
}

void DrawSubMenuArrow(TCanvas* C, int x, int y, TColor color) {
  C->Pen()->SetColor(color);
  for (int i = 0; i <= 3; ++i) {
    C->MoveTo(x + i, y + i);
    C->LineTo(x + i, y + 7 - i);
  }
}
}  // namespace

TspSkinMenuItem::TspSkinMenuItem(TspSkinPopupWindow* Window, TMenuItem* MenuItem, TspDataSkinMenuItem* Record)
    : window_(Window), record_(Record), menuItem_(MenuItem) {}

void TspSkinMenuItem::Redraw() { window_->RepaintItem(this); }

void TspSkinMenuItem::MouseEnter(bool Kb) {
  Active = true;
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
    if (index + 2 < menu->Count()) menu->Window(index + 1)->UpDatePW();
  } else {
    Redraw();
    menu->CheckItem(window_, this, false, Kb);
  }
}

void TspSkinMenuItem::MouseLeave() {
  KbPreselection = false;
  Active = false;
  if (!Down) Redraw();
  window_->OwnerMenu()->StopWaiting(this);
}

void TspSkinMenuItem::MouseDown(int, int) {
  KbPreselection = false;
  if (!Down && menuItem_->Enabled()) window_->OwnerMenu()->CheckItem(window_, this, true, false);
}

void TspSkinMenuItem::Draw(TCanvas* C) {
  if (!Visible) return;
  DefaultDraw(C);
}

void TspSkinMenuItem::DefaultDraw(TCanvas* C) {
  const int W = ObjectRect.right - ObjectRect.left, H = ObjectRect.bottom - ObjectRect.top;
  if (W <= 0 || H <= 0) return;
  TBitmap b;
  b.SetSize(W, H);
  TCanvas* c = b.Canvas();
  const int g = window_->Images() ? window_->GlyphWidth() : 19;
  c->Font()->Assign(window_->OwnerMenu()->DefaultMenuItemFont());
  const bool lit = (Active || Down) && !IsSeparator();
  TColor textColor = clWindowText;
  if (lit) {
    c->Brush()->SetColor(TColor(RGB(182, 189, 210)));
    c->FillRect(TRect{0, 0, W, H});
    c->Brush()->SetColor(TColor(RGB(0, 0, 128)));
    c->FrameRect(TRect{0, 0, W, H});
  } else {
    c->Brush()->SetColor(clBtnFace);
    c->FillRect(TRect{0, 0, g, H});
    c->Brush()->SetColor(clWindow);
    c->FillRect(TRect{g, 0, W, H});
    if (!menuItem_->Enabled()) textColor = clBtnShadow;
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
  const TRect ir{2, 2, W - 2, H - 2};
  TRect cr{ir.left + g, 0, ir.right - 19, 0};
  SPDrawSkinText(c, menuItem_->Caption(), cr, DT_CALCRECT);
  const int ch = cr.bottom;
  cr.top = ir.top + (ir.bottom - ir.top) / 2 - ch / 2;
  cr.bottom = cr.top + ch;
  cr.right += 2;
  SPDrawSkinText(c, menuItem_->Caption(), cr, DT_VCENTER);
  if (menuItem_->ShortCut()) {
    const std::string text = ShortCutToText(menuItem_->ShortCut());
    const int tw = c->TextWidth(text);
    TRect sr{ir.right - tw - 19, cr.top, ir.right - 19, cr.bottom};
    SPDrawSkinText(c, text, sr, DT_VCENTER);
  }
  if (menuItem_->Count() > 0) DrawSubMenuArrow(c, ir.right - 7, ir.top + (ir.bottom - ir.top) / 2 - 4, textColor);
  const int gy = ir.top + (ir.bottom - ir.top) / 2;
  TCustomImageList* images = window_->Images();
  const bool hasImage = images && menuItem_->ImageIndex() >= 0 && menuItem_->ImageIndex() < images->Count();
  if (hasImage) {
    const int x = ir.left + 2, y = gy - images->Height() / 2;
    if (menuItem_->Checked()) {
      c->Brush()->SetColor(textColor);
      c->FrameRect(TRect{x - 1, y - 1, x + images->Width() + 1, y + images->Height() + 1});
    }
    images->Draw(c, x, y, menuItem_->ImageIndex(), menuItem_->Enabled());
  } else if (GlyphRoutine glyph = BuiltInGlyph(menuItem_->Name())) {
    glyph(c, ir.left + 2, gy - 4, textColor);
  } else if (menuItem_->Checked()) {
    if (menuItem_->RadioItem())
      DrawRadioImage(c, ir.left + 3, gy - 3, textColor);
    else
      DrawCheckImage(c, ir.left + 3, gy - 4, textColor);
  }
  C->Draw(ObjectRect.left, ObjectRect.top, &b);
}
