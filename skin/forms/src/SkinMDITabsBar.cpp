// TspSkinMDITabsBar: layout, faces, hover, drag reordering and the child menus of the MDI tabs bar.
#include "skin/forms/SkinMDITabsBar.h"

#include <algorithm>
#include <array>

#include "skin/controls/SkinPaint.h"
#include "skin/data/ControlRecords.h"
#include "skin/data/Geometry.h"
#include "skin/draw/ParentImage.h"
#include "skin/draw/SkinImage.h"
#include "skin/draw/SkinTabFace.h"
#include "skin/draw/SkinText.h"
#include "skin/draw/StylePainter.h"
#include "skin/forms/SkinnedForm.h"
#include "win32/Gdi.h"
#include "SkinnedFormOf.h"

using SPUtils::IsNullRect;
using SPUtils::RectHeight;
using SPUtils::RectWidth;

using SkinForms::SkinnedFormOf;

namespace {

// Returns a reference to one of its arguments, so both must outlive the use of the result. The
// callers pass record fields and copy what comes back.
const TRect& OrElse(const TRect& r, const TRect& fallback) { return IsNullRect(r) ? fallback : r; }

}  // namespace

// ---- The tab ----

void TspMDITab::DrawCaption(TCanvas* canvas, TRect textRect, bool growToText) {
  // A tab without a child draws an empty caption. The text is fitted to the width with the font
  // the canvas has now, so the callers set the font first.
  std::string caption = Child ? Child->Caption() : std::string();
  SPUtils::CorrectTextbyWidth(canvas, caption, RectWidth(textRect));
  if (growToText) {
    // A client piece lower than the text is made as tall as the text, centred in the tab.
    const int textHeight = canvas->TextHeight(caption);
    if (RectHeight(textRect) < textHeight) {
      // For a tab 21 high and a text 14 high, top is 10 - 7 = 3 and bottom is 17.
      textRect.top = RectHeight(ObjectRect) / 2 - textHeight / 2;
      textRect.bottom = textRect.top + textHeight;
    }
  }
  canvas->Brush()->SetStyle(bsClear);
  SPUtils::SPDrawSkinText(canvas, caption, textRect,
                          TabsBar->DrawTextBiDiModeFlags(DT_CENTER | DT_VCENTER | DT_SINGLELINE));
}

void TspMDITab::Draw(TCanvas* C) {
  const int w = RectWidth(ObjectRect), h = RectHeight(ObjectRect);
  if (w <= 0) return;
  TspSkinMDITabsBar& bar = *TabsBar;
  // The button kind is asked for first, so it wins over UseSkinSize: that flag matters only to
  // tabs cut from the tab record.
  if (bar.skinned_ && bar.tabKind_ == sptkButton) {
    ButtonDraw(C);
    return;
  }
  if (bar.skinned_ && !bar.UseSkinSize) {
    ResizeDraw(C);
    return;
  }
  TBitmap face;
  TCanvas* canvas = face.Canvas();
  const State state = TabState();
  if (bar.skinned_) {
    const TRect& source = state == State::pointer ? bar.mouseInTabRect_
                          : state == State::active ? bar.activeTabRect_
                                                   : bar.tabRect_;
    SPUtils::CreateTabFace(&face, bar.picture_, source, bar.tabLeftOffset_, bar.tabRightOffset_, w, 0,
                           bar.tabStretchEffect_, bar.Align() == alBottom);
    SkinControls::SetCaptionFont(canvas->Font(), bar.UseSkinFont, true, bar.fontName_, bar.fontHeight_,
                                 bar.fontStyle_, bar.defaultFont_.get(), bar.SkinData());
    canvas->Font()->SetColor(state == State::pointer  ? bar.mouseInFontColor_
                             : state == State::active ? bar.activeFontColor_
                                                      : bar.fontColor_);
    DrawCaption(canvas, TRect{bar.tabLeftOffset_, 0, w - bar.tabRightOffset_, face.Height()}, false);
  } else {
    face.SetSize(w, h);
    StylePainter::DrawButtonFace(canvas, TRect{0, 0, w, h},
                                 {.hot = state == State::pointer, .pressed = state == State::active},
                                 StylePainter::TspFaceFrame::None);
    SkinControls::SetCaptionFont(canvas->Font(), false, false, {}, 0, {}, bar.defaultFont_.get(), bar.SkinData());
    DrawCaption(canvas, TRect{2, 0, w - 2, h}, false);
  }
  C->Draw(ObjectRect.left, ObjectRect.top, &face);
}

// Draws a skinned tab on a bar whose height is free: the face is built at the height of the tab
// piece and the full width w, then stretched to h.
void TspMDITab::ResizeDraw(TCanvas* C) {
  const int w = RectWidth(ObjectRect), h = RectHeight(ObjectRect);
  TspSkinMDITabsBar& bar = *TabsBar;
  const State state = TabState();
  const TRect& source = state == State::pointer ? bar.mouseInTabRect_
                        : state == State::active ? bar.activeTabRect_
                                                 : bar.tabRect_;
  TBitmap face;
  SPUtils::CreateTabFace(&face, bar.picture_, source, bar.tabLeftOffset_, bar.tabRightOffset_, w,
                         RectHeight(bar.tabRect_), false, bar.Align() == alBottom);
  TBitmap sized;
  sized.SetSize(w, h);
  TCanvas* canvas = sized.Canvas();
  canvas->StretchDraw(TRect{0, 0, w, h}, &face);
  SkinControls::SetCaptionFont(canvas->Font(), bar.UseSkinFont, true, bar.fontName_, bar.fontHeight_, bar.fontStyle_,
                               bar.defaultFont_.get(), bar.SkinData());
  canvas->Font()->SetColor(state == State::pointer  ? bar.mouseInFontColor_
                           : state == State::active ? bar.activeFontColor_
                                                    : bar.fontColor_);
  // The caption goes on after the stretch, so the letters keep their proportions.
  DrawCaption(canvas, TRect{bar.tabLeftOffset_, 0, w - bar.tabRightOffset_, h}, false);
  C->Draw(ObjectRect.left, ObjectRect.top, &sized);
}

// Takes the tab's look from the skin's resizebutton record instead of the tab record. Without such
// a record, of the right kind and with a picture, nothing is painted for the tab.
void TspMDITab::ButtonDraw(TCanvas* C) {
  const int w = RectWidth(ObjectRect), h = RectHeight(ObjectRect);
  TspSkinMDITabsBar& bar = *TabsBar;
  TspSkinData* skin = bar.SkinData();
  if (w <= 0 || h <= 0 || !skin || skin->Empty) return;
  const int index = skin->GetControlIndex("resizebutton");
  if (index == -1) return;
  auto* record = dynamic_cast<TspDataSkinButtonControl*>(skin->ControlRecords[size_t(index)].get());
  TBitmap* picture = record ? SPUtils::SkinActivePicture(skin, record->pictureindex) : nullptr;
  if (!picture) return;
  const State state = TabState();
  TRect source = record->skinrect;
  TColor color = record->fontcolor;
  if (state == State::active) {
    // A pressed look missing from the record falls back to the hover piece and then to the normal
    // one. The colour does not fall back with it: downfontcolor applies whichever piece was found.
    source = OrElse(record->downskinrect, OrElse(record->activeskinrect, record->skinrect));
    color = record->downfontcolor;
  } else if (state == State::pointer) {
    source = OrElse(record->activeskinrect, record->skinrect);
    color = record->activefontcolor;
  }
  // How far the tab differs from the record's own size: a tab of 150 on a skinrect 60 wide gives
  // dw = 90, and a tab narrower than the skinrect gives a negative value.
  const int dw = w - RectWidth(record->skinrect), dh = h - RectHeight(record->skinrect);
  const TspNinePartFrame frame{record->lefttoppoint, record->righttoppoint, record->leftbottompoint,
                               record->rightbottompoint, record->clientrect};
  const TspNinePartFrame target = frame.Grown(dw, dh);
  TBitmap face;
  SPUtils::CreateSkinImage(
      {.Source = frame,
       .Target = target,
       .Stretch = {record->leftstretch, record->topstretch, record->rightstretch, record->bottomstretch,
                   record->stretcheffect, record->stretchtype}},
      &face, picture, source, w, h);
  TCanvas* canvas = face.Canvas();
  SkinControls::SetCaptionFont(canvas->Font(), bar.UseSkinFont, true, bar.fontName_, bar.fontHeight_, bar.fontStyle_,
                               bar.defaultFont_.get(), skin);
  canvas->Font()->SetColor(color);
  DrawCaption(canvas, target.Client, true);
  C->Draw(ObjectRect.left, ObjectRect.top, &face);
}

// ---- The bar ----

TspSkinMDITabsBar::TspSkinMDITabsBar(TComponent* owner) : TspSkinControl(owner) {
  skinDataName_ = "tab";
  defaultFont_ = std::make_unique<TFont>();
  defaultFont_->SetName("Arial");
  defaultFont_->SetHeight(14);
  defaultFont_->SetStyle({});
  SetBounds(Left(), Top(), 150, 21);
}

TspSkinMDITabsBar::~TspSkinMDITabsBar() { ClearObjects(); }

// The loop runs until no tab is left for the component, since AddTab accepts the same child more
// than once.
void TspSkinMDITabsBar::Notification(TComponent* component, TOperation operation) {
  TspSkinControl::Notification(component, operation);
  if (operation != opRemove) return;
  if (component == skinnedForm_) skinnedForm_ = nullptr;
  // A child that goes without its tab being taken away takes it along.
  // Compared as a component: by now the going child is no longer a form to a cast.
  while (RemoveTabOf(component, true)) {
  }
}

void TspSkinMDITabsBar::SetSkinnedForm(TspSkinnedForm* value) {
  skinnedForm_ = value;
  if (value) value->FreeNotification(this);
}

void TspSkinMDITabsBar::SetTabKind(TspSkinMDITabKind value) {
  if (tabKind_ == value) return;
  tabKind_ = value;
  if (skinned_) Repaint();
}

// Sets the height at once only without a skin. The value is kept, and ChangeSkinData applies it
// whenever the skin does not dictate the height.
void TspSkinMDITabsBar::SetDefaultHeight(int value) {
  defaultHeight_ = value;
  if (!skinned_ && value > 0) SetHeight(value);
}

void TspSkinMDITabsBar::SetDefaultFont(const TFont* value) { defaultFont_->Assign(value); }

void TspSkinMDITabsBar::SetSkinData(TspSkinData* value) {
  if (value) value->FreeNotification(this);
  TspSkinControl::SetSkinData(value);
}

// Copies what painting needs out of the tab record. skinned_ is cleared first, so each early
// return leaves the bar with its built-in look.
void TspSkinMDITabsBar::GetSkinData() {
  TspSkinControl::GetSkinData();
  skinned_ = false;
  picture_ = nullptr;
  if (SkinRecordIndex == -1) return;
  auto* r = dynamic_cast<TspDataSkinTabControl*>(skinData_->ControlRecords[size_t(SkinRecordIndex)].get());
  if (!r) return;
  picture_ = SPUtils::SkinActivePicture(skinData_, r->pictureindex);
  // A record that names no picture has nothing to cut faces from: the built-in look stands in.
  skinned_ = picture_ != nullptr;
  tabRect_ = r->tabrect;
  // Missing active and hover pieces are replaced by the normal tab piece here, so the drawing code
  // needs no fallback of its own.
  activeTabRect_ = OrElse(r->activetabrect, r->tabrect);
  mouseInTabRect_ = OrElse(r->mouseintabrect, r->tabrect);
  bgRect_ = r->tabsbgrect;
  tabLeftOffset_ = r->tableftoffset;
  tabRightOffset_ = r->tabrightoffset;
  fontName_ = r->fontname;
  fontStyle_ = r->fontstyle;
  fontHeight_ = r->fontheight;
  fontColor_ = r->fontcolor;
  activeFontColor_ = r->focusfontcolor;
  mouseInFontColor_ = r->mouseinfontcolor;
  tabStretchEffect_ = r->tabstretcheffect;
}

// A skinned bar with UseSkinSize takes the tab piece's height. Otherwise defaultHeight_ applies if
// it is positive, and a value of 0 keeps the present height.
void TspSkinMDITabsBar::ChangeSkinData() {
  TspSkinControl::ChangeSkinData();
  if (skinned_ && UseSkinSize)
    SetHeight(RectHeight(tabRect_));
  else if (defaultHeight_ > 0)
    SetHeight(defaultHeight_);
}

bool TspSkinMDITabsBar::Transparent() const { return skinned_ && skinData_ && skinData_->mditabstransparent; }

void TspSkinMDITabsBar::Dispatch(TMessage& message) {
  switch (message.Msg) {
    case WM_CHECKPARENTBG:
      if (Transparent()) Repaint();
      return;
    case WM_MOVE:
      TspSkinControl::Dispatch(message);
      // A transparent bar shows a copy of its parent, which no longer matches once the bar has
      // moved.
      if (Transparent() && Align() == alNone) Repaint();
      return;
    case CM_MOUSELEAVE:
      TspSkinControl::Dispatch(message);
      TestActive(-1, -1);
      return;
    default:
      TspSkinControl::Dispatch(message);
  }
}

// ---- Tabs ----

void TspSkinMDITabsBar::AddTab(TCustomForm* Child) {
  tabs_.push_back(std::make_unique<TspMDITab>(this, Child));
  // Asks the child to report its end. Notification then takes the tab away, so the pointer held by
  // the tab does not outlive the form.
  if (Child) Child->FreeNotification(this);
  Repaint();
}

void TspSkinMDITabsBar::DeleteTab(TCustomForm* Child) { RemoveTabOf(Child, false); }

// Takes away the first tab of this child and tells whether there was one. going is true when the
// child is being destroyed: OnTabMouseLeave is then withheld, since its handler would get a tab
// whose child is already partly gone.
bool TspSkinMDITabsBar::RemoveTabOf(TComponent* child, bool going) {
  if (activeIndex_ != -1 && activeIndex_ < TabCount() && tabs_[size_t(activeIndex_)]->childComponent_ == child) {
    TspMDITab* leaving = tabs_[size_t(activeIndex_)].get();
    activeIndex_ = oldActiveIndex_ = -1;
    if (OnTabMouseLeave && !going) OnTabMouseLeave(leaving);
  }
  // Searched only after the event, whose handler may itself have changed the list.
  auto it =
      std::find_if(tabs_.begin(), tabs_.end(), [child](const auto& tab) { return tab->childComponent_ == child; });
  if (it == tabs_.end()) return false;
  // Indexes into the list shift: a drag or a hover in progress ends here.
  if (dragIndex_ != -1) EndDrag();
  activeIndex_ = oldActiveIndex_ = -1;
  tabs_.erase(it);
  Repaint();
  return true;
}

void TspSkinMDITabsBar::CheckActive() {
  TForm* main = Application ? Application->MainForm() : nullptr;
  TForm* active = main ? main->ActiveMDIChild() : nullptr;
  if (!active) return;
  for (auto& tab : tabs_) tab->Active = tab->Child == active;
  Repaint();
}

void TspSkinMDITabsBar::ClearObjects() {
  tabs_.clear();
  activeIndex_ = oldActiveIndex_ = dragIndex_ = -1;
  dragging_ = pressed_ = false;
}

TspMDITab* TspSkinMDITabsBar::TabOf(TCustomForm* child) const {
  for (auto& tab : tabs_)
    if (tab->Child == child) return tab.get();
  return nullptr;
}

int TspSkinMDITabsBar::GetTabIndex(int X, int Y) const {
  for (int i = 0; i < TabCount(); ++i) {
    const TRect& r = tabs_[size_t(i)]->ObjectRect;
    // Both edges count as inside, so neighbouring tabs share a border position and the lower index
    // wins: with tabs at 0 to 100 and 100 to 200, x = 100 finds the first.
    if (X >= r.left && X <= r.right && Y >= r.top && Y <= r.bottom) return i;
  }
  return -1;
}

TspMDITab* TspSkinMDITabsBar::GetTab(int X, int Y) const {
  const int i = GetTabIndex(X, Y);
  return i == -1 ? nullptr : Tab(i);
}

// Moves the hover to the tab under the point, redrawing only the tab left and the tab entered,
// straight on the control's canvas. An unchanged index returns at once, so mouse moves inside one
// tab cost no drawing.
void TspSkinMDITabsBar::TestActive(int X, int Y) {
  activeIndex_ = GetTabIndex(X, Y);
  if (activeIndex_ == oldActiveIndex_) return;
  if (oldActiveIndex_ != -1 && oldActiveIndex_ < TabCount()) {
    TspMDITab* old = Tab(oldActiveIndex_);
    old->MouseIn = false;
    old->Draw(Canvas());
    if (OnTabMouseLeave) OnTabMouseLeave(old);
  }
  if (activeIndex_ != -1) {
    TspMDITab* now = Tab(activeIndex_);
    now->MouseIn = true;
    now->Draw(Canvas());
    if (OnTabMouseEnter) OnTabMouseEnter(now);
  }
  oldActiveIndex_ = activeIndex_;
}

void TspSkinMDITabsBar::CalcObjectRects() {
  const int n = TabCount();
  if (n == 0) return;
  const int barWidth = Width(), barHeight = Height();
  const int w = std::min(barWidth / n, DefaultTabWidth);
  for (int i = 0; i < n; ++i) tabs_[size_t(i)]->ObjectRect = TRect{i * w, 0, (i + 1) * w, barHeight};
  // Integer division can leave a few pixels over: seven tabs on a bar of 500 get 71 each, 497 in
  // all, and the last one is drawn out to 500. Tabs at DefaultTabWidth are not widened and leave
  // the rest of the bar empty.
  if (w < DefaultTabWidth) tabs_[size_t(n - 1)]->ObjectRect.right = barWidth;
  if (dragging_ && dragIndex_ >= 0 && dragIndex_ < n) {
    TRect& r = tabs_[size_t(dragIndex_)]->ObjectRect;
    OffsetRect(&r, dragOffset_, 0);
    // The dragged tab is held inside the bar: a left edge of -12 moves it 12 to the right again.
    if (r.left < 0) OffsetRect(&r, -r.left, 0);
    if (r.right > barWidth) OffsetRect(&r, barWidth - r.right, 0);
  }
}

// Finds the place a dragged tab would take, or -1 for none. It reads the shifted rectangle
// CalcObjectRects left behind, so a layout has to follow the last change of dragOffset_.
int TspSkinMDITabsBar::GetMoveIndex() const {
  if (tabs_.empty() || dragIndex_ < 0 || dragIndex_ >= TabCount() || dragOffset_ == 0) return -1;
  const TRect& dragged = tabs_[size_t(dragIndex_)]->ObjectRect;
  auto middle = [](const TRect& r) { return r.left + RectWidth(r) / 2; };
  int result = -1;
  // A tab counts as passed once the dragged tab's leading edge crosses its middle, and the
  // farthest one wins. Tab 1 at 100 to 200 dragged by 60 ends at 260, past tab 2's middle at 250
  // but not tab 3's at 350: the result is 2.
  if (dragOffset_ > 0) {
    for (int i = dragIndex_ + 1; i < TabCount(); ++i)
      if (middle(tabs_[size_t(i)]->ObjectRect) < dragged.right) result = i;
  } else {
    for (int i = dragIndex_ - 1; i >= 0; --i)
      if (middle(tabs_[size_t(i)]->ObjectRect) > dragged.left) result = i;
  }
  return result;
}

// ---- Painting ----

void TspSkinMDITabsBar::CreateControlDefaultImage(TBitmap* B) {
  B->Canvas()->Brush()->SetColor(clBtnFace);
  B->Canvas()->FillRect(TRect{0, 0, Width(), Height()});
  DrawTabs(B);
}

void TspSkinMDITabsBar::CreateControlSkinImage(TBitmap* B) {
  // A record of another kind, or one without a picture, leaves the bar in its built-in look.
  if (!skinned_) {
    CreateControlDefaultImage(B);
    return;
  }
  TCanvas* c = B->Canvas();
  if (skinData_->mditabstransparent) {
    SPUtils::GetParentImage(this, c);
  } else {
    const int w = RectWidth(bgRect_), h = RectHeight(bgRect_);
    // A skin without a background piece leaves the bar in the button-face colour.
    c->Brush()->SetColor(clBtnFace);
    c->FillRect(TRect{0, 0, Width(), Height()});
    if (w > 0 && h > 0) {
      // Tiles the background piece and cuts the last column and row to size: a piece 64 wide on a
      // bar of 150 goes to 0, 64 and 128, the last one 22 wide. The check above also keeps a zero
      // step from looping forever.
      for (int x = 0; x < Width(); x += w)
        for (int y = 0; y < Height(); y += h)
          BitBlt(c->Handle(), x, y, std::min(w, Width() - x), std::min(h, Height() - y), picture_->Canvas()->Handle(),
                 bgRect_.left, bgRect_.top, SRCCOPY);
    }
  }
  DrawTabs(B);
}

void TspSkinMDITabsBar::DrawTabs(TBitmap* B) {
  if (tabs_.empty()) return;
  // Layout happens at paint time, and hit testing uses the rectangles set here until the next
  // layout.
  CalcObjectRects();
  for (int i = 0; i < TabCount(); ++i)
    if (!(dragging_ && i == dragIndex_)) tabs_[size_t(i)]->Draw(B->Canvas());
  if (dragging_ && dragIndex_ >= 0 && dragIndex_ < TabCount()) {
    tabs_[size_t(dragIndex_)]->Draw(B->Canvas());
    DrawMoveMarker(B->Canvas());
  }
}

void TspSkinMDITabsBar::DrawMoveMarker(TCanvas* C) {
  const int target = GetMoveIndex();
  if (target == -1) return;
  const TRect& r = tabs_[size_t(target)]->ObjectRect;
  // The marker stands on the far edge of the target tab: its left edge when dragging left, its
  // right edge when dragging right.
  const int x = dragOffset_ <= 0 ? r.left : r.right;
  const int h = Height(), m = h / 2;
  // Inverting the pixels makes the marker stand out on light and dark faces alike. The mode goes
  // back to pmCopy at the end for later drawing on this canvas.
  C->Pen()->SetMode(pmNot);
  for (int dx = -1; dx <= 1; ++dx) {
    C->MoveTo(x + dx, 0);
    C->LineTo(x + dx, h);
  }
  const std::array<TPoint, 4> right{TPoint{x + 2, m}, TPoint{x + 5, m - 3}, TPoint{x + 5, m + 3}, TPoint{x + 2, m}};
  const std::array<TPoint, 4> left{TPoint{x - 2, m}, TPoint{x - 5, m - 3}, TPoint{x - 5, m + 3}, TPoint{x - 2, m}};
  C->Polyline(right);
  C->Polyline(left);
  C->Pen()->SetMode(pmCopy);
}

// ---- Mouse ----

void TspSkinMDITabsBar::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  TspSkinControl::MouseDown(button, shift, x, y);
  const int index = GetTabIndex(x, y);
  if (index == -1) return;
  TspMDITab* tab = Tab(index);
  if (button == mbLeft) {
    if (auto* form = dynamic_cast<TForm*>(tab->Child)) {
      form->Show();
      if (TspSkinnedForm* component = SkinnedFormOf(form); component && component->WindowState() == wsMinimized)
        component->SetWindowState(wsNormal);
    }
    pressed_ = true;
    // Only with MoveTabs is there an index to drag, and MouseMove starts no drag while it is -1.
    if (MoveTabs) dragIndex_ = index;
    pressX_ = x;
    dragOffset_ = 0;
  } else if (button == mbRight) {
    TspSkinnedForm* childComponent = SkinnedFormOf(tab->Child);
    // The child's system menu is shown through the menu of the bar's own skinned form, so both
    // forms need their skinned component.
    if (SupportChildMenus && childComponent && skinnedForm_ && skinnedForm_->SkinMenu()) {
      const TPoint p = ClientToScreen(TPoint{x, y});
      skinnedForm_->SkinMenuOpen();
      skinnedForm_->SkinMenu()->Popup(Parent(), skinnedForm_->MenusSkinData(), 0, TRect{p.x, p.y, p.x, p.y},
                                      childComponent->GetSystemMenu(), false);
    }
  }
  // The handler may take the tab away: look it up again.
  if (OnTabMouseDown && index < TabCount() && Tab(index) == tab) OnTabMouseDown(button, shift, tab);
}

void TspSkinMDITabsBar::MouseMove(TShiftState shift, int x, int y) {
  TspSkinControl::MouseMove(shift, x, y);
  // A press becomes a drag with the first sideways movement; a purely vertical one leaves it a
  // click.
  if (pressed_ && dragIndex_ != -1 && !dragging_ && x != pressX_) dragging_ = true;
  if (dragging_) {
    dragOffset_ = x - pressX_;
    Repaint();
  } else {
    TestActive(x, y);
  }
}

void TspSkinMDITabsBar::EndDrag() {
  dragging_ = pressed_ = false;
  dragIndex_ = -1;
  pressX_ = dragOffset_ = 0;
}

void TspSkinMDITabsBar::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  TspSkinControl::MouseUp(button, shift, x, y);
  pressed_ = false;
  if (dragging_) {
    dragging_ = false;
    // The rectangles still carry the offset of the last paint, and dragIndex_ and dragOffset_ are
    // still set. EndDrag therefore has to wait until the target is known.
    const int target = GetMoveIndex();
    if (target != -1 && target != dragIndex_) {
      // The target is the final index, so it needs no correction after the erase. Moving B in A B
      // C D from 1 to 2 leaves A C D, and inserting at 2 gives A C B D.
      auto moving = std::move(tabs_[size_t(dragIndex_)]);
      tabs_.erase(tabs_.begin() + dragIndex_);
      tabs_.insert(tabs_.begin() + target, std::move(moving));
    }
    EndDrag();
    // Hover indexes belong to the old order. The return below also means that OnTabMouseUp is
    // raised only when no drag took place.
    activeIndex_ = oldActiveIndex_ = -1;
    Repaint();
    return;
  }
  dragIndex_ = -1;
  if (TspMDITab* tab = GetTab(x, y); tab && OnTabMouseUp) OnTabMouseUp(button, shift, tab);
}
