// The skinned pages, page control and tab control: page backgrounds from a wallpaper or the
// skin, the page control's frame and empty background, the tab control's background painter.
#include "skin/shell/SkinTabs.h"

#include "skin/controls/SkinControl.h"
#include "skin/data/Geometry.h"
#include "skin/data/SkinMessages.h"
#include "skin/draw/SkinTabFace.h"
#include "vcl/ControlMessages.h"
#include "win32/ScopedSaveDC.h"

using SPUtils::IsNullRect;
using SPUtils::RectHeight;
using SPUtils::RectWidth;

namespace {

// A canvas over a device context for the length of one fill.
class DCCanvas {
 public:
  // The handle is only borrowed: it is attached here and detached in the destructor body, which
  // runs before canvas_ is destroyed, so the canvas no longer holds the caller's DC when it goes.
  explicit DCCanvas(HDC dc) { canvas_.SetHandle(dc); }
  ~DCCanvas() { canvas_.SetHandle(nullptr); }
  DCCanvas(const DCCanvas&) = delete;
  DCCanvas& operator=(const DCCanvas&) = delete;
  TCanvas* operator->() { return &canvas_; }
  TCanvas* get() { return &canvas_; }

 private:
  TCanvas canvas_;
};

void FillFace(TCanvas* C, const TRect& r) {
  C->Brush()->SetStyle(bsSolid);
  C->Brush()->SetColor(clBtnFace);
  C->FillRect(r);
}

}  // namespace

// ---- TspSkinCustomTabSheet ----

TspSkinCustomTabSheet::TspSkinCustomTabSheet(TComponent* owner)
    : TTabSheet(owner), wallPaper_(std::make_unique<TBitmap>()) {
  SetAlign(alClient);
  IncludeControlStyle(csAcceptsControls);
  IncludeControlStyle(csNoDesignVisible);
  SetVisible(false);
}

TspSkinCustomTabSheet::~TspSkinCustomTabSheet() {
  // Leaves the page control before the wallpaper goes, so that nothing paints a page without it.
  if (PageControl()) SetPageControl(nullptr);
}

void TspSkinCustomTabSheet::CreateParams(TCreateParams& params) {
  TTabSheet::CreateParams(params);
  // With these class styles Windows would invalidate the whole client area at each change of size.
  // The WM_SIZE branch of Dispatch repaints the page instead.
  params.WindowClass.style &= ~UINT(CS_HREDRAW | CS_VREDRAW);
}

TspSkinPageControl* TspSkinCustomTabSheet::SkinPageControl() const {
  // The cast gives null both for a page without a page control and for one inside a plain
  // TPageControl, so callers must test the result.
  return dynamic_cast<TspSkinPageControl*>(PageControl());
}

void TspSkinCustomTabSheet::SetWallPaper(const TBitmap* value) {
  wallPaper_->Assign(value);
  // Only the designer sees the change at once; at run time the new wallpaper appears with the next
  // erase.
  if (ComponentState().Contains(csDesigning)) Invalidate();
}

void TspSkinCustomTabSheet::CheckControlsBackground() { SkinControls::CheckControlsBackground(this); }

// Picks the first source that applies: the wallpaper, the plain button face when the control is
// unskinned, the skin's background picture, then the client piece of the tab record. Without a
// skinned page control or with an empty size, nothing is drawn.
void TspSkinCustomTabSheet::PaintBG(HDC DC) {
  TspSkinPageControl* pc = SkinPageControl();
  const int W = Width(), H = Height();
  if (W <= 0 || H <= 0 || !pc) return;
  // Refreshes the control's record copy, because Skinned, SkinValues and SkinPicture below all
  // read it.
  pc->GetSkinData();
  DCCanvas C(DC);
  if (!wallPaper_->Empty()) {
    // Tiles from the top left corner: a page 250 wide with a wallpaper 100 wide draws at 0, 100
    // and 200. The Empty test above also matters here, since a step of zero would never end the
    // loop.
    for (int x = 0; x < W; x += wallPaper_->Width())
      for (int y = 0; y < H; y += wallPaper_->Height()) C->Draw(x, y, wallPaper_.get());
    return;
  }
  if (!pc->Skinned()) {
    FillFace(C.get(), TRect{0, 0, W, H});
    return;
  }
  const TspTabSkinValues& v = pc->SkinValues();
  if (TBitmap* bg = SPUtils::SkinActivePicture(pc->SkinData(), v.BGPictureIndex)) {
    SkinTabs::FillByRule(C.get(), bg, TRect{0, 0, bg->Width(), bg->Height()}, W, H, v.StretchEffect, v.StretchType);
  } else if (!v.StretchEffect) {
    SkinTabs::FillByRule(C.get(), pc->SkinPicture(), v.ClientPiece(), W, H, false, v.StretchType);
  } else {
    // Stretched to the page control's size, so that the pages of one control look alike.
    SkinTabs::FillByRule(C.get(), pc->SkinPicture(), v.ClientPiece(), pc->Width(), pc->Height(), true,
                         v.StretchType);
  }
}

void TspSkinCustomTabSheet::Dispatch(TMessage& message) {
  switch (message.Msg) {
    case WM_ERASEBKGND:
      PaintBG(reinterpret_cast<HDC>(message.WParam));
      // A result of 1 tells Windows that the background is done, and returning here keeps the
      // inherited erase from painting over it.
      message.Result = 1;
      return;
    case WM_SIZE: {
      // The inherited handling goes first, then the whole page is repainted, because a stretched
      // background changes everywhere and not just in the newly exposed strip.
      TTabSheet::Dispatch(message);
      Repaint();
      TspSkinPageControl* pc = SkinPageControl();
      // A tiled background stays anchored at the top left when the size changes, but a stretched
      // one shifts under the child controls, so only then are they told to check theirs.
      if (pc && pc->Skinned() && pc->SkinValues().StretchEffect) CheckControlsBackground();
      return;
    }
    default:
      break;
  }
  TTabSheet::Dispatch(message);
}

// ---- TspSkinPageControl ----

TspSkinPageControl::TspSkinPageControl(TComponent* owner) : TspSkinTabsBase<TPageControl>(owner) {}

// Marks the component as being destroyed while this class is still whole; Notification in the base
// tests that state before it invalidates.
TspSkinPageControl::~TspSkinPageControl() { Destroying(); }

// Turns a tab's place in the row into a page index by counting only pages whose tab is visible.
// With pages 0 and 2 shown and page 1 hidden, tab 1 gives page 2. A tab past the last visible one
// gives -1, which DrawTab ignores.
int TspSkinPageControl::ItemOfTab(int tab) const {
  if (tab < 0) return -1;
  for (int i = 0; i < PageCount(); ++i)
    if (Pages(i)->TabVisible() && tab-- == 0) return i;
  return -1;
}

std::string TspSkinPageControl::ItemCaption(int item) const { return Pages(item)->Caption(); }

int TspSkinPageControl::ItemImage(int item) const { return Pages(item)->ImageIndex(); }

bool TspSkinPageControl::ItemEnabled(int item) const { return Pages(item)->Enabled(); }

bool TspSkinPageControl::SelectedTabShown() {
  TTabSheet* page = ActivePage();
  // The active page can have its tab hidden; DrawTabs then must not draw a selected tab on top of
  // the strip.
  return page && page->TabVisible();
}

TSize TspSkinPageControl::ScrollerSize() const { return TSize{2 * DefaultItemHeight(), DefaultItemHeight()}; }

void TspSkinPageControl::ChangeSkinData() {
  TspSkinTabsBase<TPageControl>::ChangeSkinData();
  // The page paints its background from this control's skin values, so it has to be redrawn after
  // they change.
  if (ActivePage()) ActivePage()->Repaint();
}

void TspSkinPageControl::Change() {
  TspSkinTabsBase<TPageControl>::Change();
  if (ActivePage()) ActivePage()->Invalidate();
}

// Draws only the border. The inside belongs to the active page's PaintBG, or to
// DrawEmptyBackGround when there are no pages.
void TspSkinPageControl::PaintSkinWindow(TCanvas* C) { DrawSkinFrame(C, FrameRect()); }

// Expects GetSkinData to have found a record, as the erase branch of Dispatch makes sure before
// calling.
void TspSkinPageControl::DrawEmptyBackGround(HDC DC) {
  DCCanvas C(DC);
  const TspTabSkinValues& v = values_;
  if (TBitmap* bg = BGPicture()) {
    SkinTabs::FillByRule(C.get(), bg, TRect{0, 0, bg->Width(), bg->Height()}, Width(), Height(), v.StretchEffect,
                         v.StretchType);
  } else {
    SkinTabs::FillByRule(C.get(), picture_, v.ClientPiece(), Width(), Height(), v.StretchEffect, v.StretchType);
  }
}

void TspSkinPageControl::Dispatch(TMessage& message) {
  switch (message.Msg) {
    case WM_SIZE:
      // Read before the inherited handling, since the display area may be asked for during it and
      // AdjustDisplayRect takes its margins from these values.
      GetSkinData();
      TspSkinTabsBase<TPageControl>::Dispatch(message);
      if (!MultiLine() && !ComponentState().Contains(csDesigning)) CheckScroll();
      return;
    case WM_ERASEBKGND:
      if (PageCount() > 0) {
        // With pages present the erase is skipped: the page and the paint pass cover the area, and
        // filling it first would only flicker.
        message.Result = 1;
        return;
      }
      GetSkinData();
      if (Skinned()) {
        DrawEmptyBackGround(reinterpret_cast<HDC>(message.WParam));
        message.Result = 1;
        return;
      }
      break;
    default:
      break;
  }
  TspSkinTabsBase<TPageControl>::Dispatch(message);
}

// ---- TspSkinTabControl ----

TspSkinTabControl::TspSkinTabControl(TComponent* owner) : TspSkinTabsBase<TTabControl>(owner) {}

TspSkinTabControl::~TspSkinTabControl() { Destroying(); }

void TspSkinTabControl::FrameMargins(int& L, int& T, int& R, int& B) const {
  // A background picture fills the whole control: there is no frame to leave room for.
  if (BGPicture()) L = T = R = B = 0;
  else TspSkinTabsBase<TTabControl>::FrameMargins(L, T, R, B);
}

void TspSkinTabControl::ChangeSkinData() {
  TspSkinTabsBase<TTabControl>::ChangeSkinData();
  Repaint();
}

void TspSkinTabControl::CheckControlsBackground() { SkinControls::CheckControlsBackground(this); }

void TspSkinTabControl::PaintSkinWindow(TCanvas* C) {
  const TspTabSkinValues& v = values_;
  if (TBitmap* bg = BGPicture()) {
    SkinTabs::FillByRule(C, bg, TRect{0, 0, bg->Width(), bg->Height()}, Width(), Height(), v.StretchEffect,
                         v.StretchType);
    return;
  }
  const TRect display = DisplayRect();
  {
    // The clip keeps the client fill out of the tab strip and the frame, while the pattern is
    // still laid out over the whole control. The inner scope restores the DC before DrawSkinFrame,
    // whose pieces lie outside the display area and would otherwise be cut off.
    platform::ScopedSaveDC save(C->Handle());
    IntersectClipRect(C->Handle(), display.left, display.top, display.right, display.bottom);
    SkinTabs::FillByRule(C, picture_, v.ClientPiece(), Width(), Height(), v.StretchEffect, v.StretchType);
  }
  DrawSkinFrame(C, FrameRect());
}

// Fills the given DC with the background alone, without frame, tabs or clipping, for erase
// requests that arrive outside WM_PAINT.
void TspSkinTabControl::PaintBG(HDC DC) {
  const int W = Width(), H = Height();
  if (W <= 0 || H <= 0) return;
  GetSkinData();
  DCCanvas C(DC);
  const TspTabSkinValues& v = values_;
  if (!Skinned()) {
    FillFace(C.get(), TRect{0, 0, W, H});
  } else if (TBitmap* bg = BGPicture()) {
    SkinTabs::FillByRule(C.get(), bg, TRect{0, 0, bg->Width(), bg->Height()}, W, H, v.StretchEffect, v.StretchType);
  } else {
    SkinTabs::FillByRule(C.get(), picture_, v.ClientPiece(), W, H, v.StretchEffect, v.StretchType);
  }
}

void TspSkinTabControl::Dispatch(TMessage& message) {
  switch (message.Msg) {
    case WM_PAINT:
      // BeginPaint sends WM_ERASEBKGND from inside WM_PAINT. The flag lets that erase be answered
      // without drawing, because the paint pass covers the control anyway.
      painting_ = true;
      try {
        TspSkinTabsBase<TTabControl>::Dispatch(message);
      } catch (...) {
        // Without this reset an exception during painting would leave later erase requests
        // unanswered by PaintBG.
        painting_ = false;
        throw;
      }
      painting_ = false;
      return;
    case WM_ERASEBKGND:
      if (!painting_) PaintBG(reinterpret_cast<HDC>(message.WParam));
      message.Result = 1;
      return;
    case WM_SIZE:
      TspSkinTabsBase<TTabControl>::Dispatch(message);
      // The record is read again so that the StretchEffect test below uses current values.
      GetSkinData();
      CheckScroll();
      if (Skinned() && values_.StretchEffect) CheckControlsBackground();
      return;
    default:
      break;
  }
  TspSkinTabsBase<TTabControl>::Dispatch(message);
}
