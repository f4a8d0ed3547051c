// The Ex panels' dock managers: made only for a dock site using a dock manager (with double
// buffering), the window hook and its undoing, the grabbers' places and looks by the panel's
// alignment, none on a collapsed size panel, the size panel's drop rectangle clear of its bar, and
// the drawn close glyph where the dock tree takes the click that hides a client.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ExGuiSupport.h"
#include "ex/ExDockManager.h"
#include "ex/ExPanel.h"
#include "ex/ExSplit.h"
#include "vcl/Bitmap.h"
#include "vcl/DockTree.h"
#include "win32/Input.h"

namespace exdocktest {

using extest::ExGui;

constexpr int kGrab = TExPanelDockManager::kGrabberSize;

// The box around the pixels inside `area` lighter than mid grey in every channel (the grabber's
// caption over the grey inactive face, smoothed or not); empty when there are none.
TRect LightBox(TBitmap& bitmap, TRect area) {
  TRect box{area.right, area.bottom, area.left, area.top};
  for (int y = area.top; y < area.bottom; ++y) {
    for (int x = area.left; x < area.right; ++x) {
      const TColor c = bitmap.Canvas()->Pixels(x, y);
      if ((c & 0xFF) < 170 || ((c >> 8) & 0xFF) < 170 || ((c >> 16) & 0xFF) < 170) continue;
      box = Rect(std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1), std::max(box.bottom, y + 1));
    }
  }
  return box.right > box.left ? box : TRect{};
}

class ExDocking : public ExGui {
 protected:
  // A panel of type P at `r` on the form that is a dock site using a dock manager.
  template <class P>
  P* Site(TAlign align, TRect r) {
    auto* panel = Add<P>(form_.get(), "site", r);
    panel->SetAlign(align);
    panel->SetBorderOuter(fsNone);
    panel->SetDockSite(true);
    panel->SetUseDockManager(true);
    return panel;
  }
  // A frameless panel with a caption, to be docked.
  TPanel* Client(const std::string& caption) {
    auto* client = Add<TPanel>(form_.get(), ("client" + std::to_string(++clients_)).c_str(), Rect(0, 0, 40, 30));
    client->SetCaption(caption);
    client->SetBevelOuter(bvNone);
    return client;
  }
  static bool Shows(TBitmap& bitmap, TRect r, TColor colour) { return extest::Count(bitmap, colour, r) > 0; }

 private:
  int clients_ = 0;
};

TEST_F(ExDocking, OnlyADockSiteUsingADockManagerGetsOneAndItTurnsDoubleBufferingOn) {
  MakeForm(600, 400);
  auto* panel = Add<TExPanel>(form_.get(), "plain", Rect(0, 0, 200, 100));
  EXPECT_EQ(panel->DockManager(), nullptr);
  panel->SetUseDockManager(true);
  EXPECT_EQ(panel->DockManager(), nullptr) << "not a dock site";
  EXPECT_FALSE(panel->DoubleBuffered());
  panel->SetDockSite(true);
  EXPECT_FALSE(panel->DoubleBuffered()) << "nothing made before the request";
  TDockTree* manager = panel->DockManager();
  ASSERT_NE(manager, nullptr);
  EXPECT_NE(dynamic_cast<TExPanelDockManager*>(manager), nullptr);
  EXPECT_EQ(dynamic_cast<TExSizePanelDockManager*>(manager), nullptr);
  EXPECT_TRUE(panel->DoubleBuffered());
  EXPECT_EQ(panel->DockManager(), manager) << "made once";
  auto* sized = Site<TExSizePanel>(alLeft, Rect(0, 0, 100, 100));
  EXPECT_NE(dynamic_cast<TExSizePanelDockManager*>(sized->DockManager()), nullptr);
  EXPECT_TRUE(sized->DoubleBuffered());
}

TEST_F(ExDocking, TheHookInvalidatesOnCommandsAndActivationAndGoesWithTheManager) {
  for (const UINT msg : {UINT(WM_COMMAND), UINT(WM_MOUSEACTIVATE)}) {
    SCOPED_TRACE(msg);
    MakeForm(600, 400);
    auto* panel = Add<TExPanel>(form_.get(), "plain", Rect(0, 0, 200, 100));
    int seen = 0;
    panel->WindowProc = [&seen, msg, previous = panel->WindowProc](TMessage& message) {
      if (message.Msg == msg) ++seen;
      previous(message);
    };
    panel->SetDockSite(true);
    panel->SetUseDockManager(true);
    ASSERT_NE(panel->DockManager(), nullptr);
    Pump();
    RECT update{};
    ASSERT_FALSE(GetUpdateRect(panel->Handle(), &update, FALSE));
    panel->Perform(msg, 0, 0);
    EXPECT_EQ(seen, 1) << "passed on to the previous procedure";
    EXPECT_TRUE(GetUpdateRect(panel->Handle(), &update, FALSE)) << "invalidated";
    Pump();
    panel->SetUseDockManager(false);  // the manager goes
    panel->Perform(msg, 0, 0);
    EXPECT_EQ(seen, 2) << "the previous procedure is back";
    EXPECT_FALSE(GetUpdateRect(panel->Handle(), &update, FALSE)) << "no hook left";
  }
}

TEST_F(ExDocking, TheGrabberIsOnTheLeftWithAnUpwardCaptionInATopPanelAndOnTopInALeftOne) {
  for (const TAlign align : {alTop, alBottom, alLeft, alNone}) {
    SCOPED_TRACE(align);
    MakeForm(600, 400);
    auto* site = Site<TExPanel>(align, Rect(0, 0, 300, 120));
    auto* client = Client("Docked client");
    site->DockManager()->InsertControl(client);
    ASSERT_EQ(client->Parent(), site);
    const bool onLeft = align == alTop || align == alBottom;
    const TRect area = site->ClientRect();
    if (onLeft) { EXPECT_EQ(client->Left(), area.left + kGrab); } else {
      EXPECT_EQ(client->Top(), area.top + kGrab);
    }
    TBitmap bitmap;
    PaintWindowed(site, bitmap);
    const TRect band = client->BoundsRect();
    const TRect strip = onLeft ? Rect(band.left - kGrab, band.top, band.left, band.bottom)
                               : Rect(band.left, band.top - kGrab, band.right, band.top);
    // The client has no focus: the inactive caption's face.
    const int stripArea = (strip.right - strip.left) * (strip.bottom - strip.top);
    EXPECT_GT(extest::Count(bitmap, clInactiveCaption, strip), stripArea / 2);
    // The caption runs along the strip: upward beside a top or bottom panel, across above others.
    const TRect glyph = onLeft ? Rect(band.left - kGrab, band.top, band.left, band.top + kGrab)
                               : Rect(band.right - 15, band.top - kGrab, band.right, band.top);
    const TRect captionArea = onLeft ? Rect(strip.left, glyph.bottom, strip.right, strip.bottom)
                                     : Rect(strip.left, strip.top, glyph.left, strip.bottom);
    const TRect caption = LightBox(bitmap, captionArea);
    ASSERT_NE(caption.right, 0) << "a caption is written";
    if (onLeft) {
      EXPECT_GT(caption.bottom - caption.top, 3 * (caption.right - caption.left)) << "written upward";
      EXPECT_GT(caption.bottom, strip.bottom - 12) << "from the strip's foot";
    } else {
      EXPECT_GT(caption.right - caption.left, 3 * (caption.bottom - caption.top)) << "written across";
      EXPECT_LT(caption.left, strip.left + 5) << "from the strip's start";
    }
    // The close glyph: the symbol face's cross in the corner box.
    const TRect cross = LightBox(bitmap, glyph);
    EXPECT_GE(cross.right - cross.left, 4) << "a close glyph";
    EXPECT_GE(cross.bottom - cross.top, 4) << "a close glyph";

    site->ShowDockClientCaptions = false;
    PaintWindowed(site, bitmap);
    // The base grabber's bars: their shadow is the same grey, but no filled strip.
    EXPECT_LT(extest::Count(bitmap, clInactiveCaption, strip), stripArea / 4) << "the base grabber";
    EXPECT_TRUE(Shows(bitmap, strip, clBtnHighlight)) << "two raised bars";
  }
}

TEST_F(ExDocking, AFocusedWindowedClientGetsTheActiveCaptionColours) {
  MakeForm(600, 400);
  auto* site = Site<TExPanel>(alLeft, Rect(0, 0, 200, 300));
  auto* client = Add<ctltest::Field>(form_.get(), "field", Rect(0, 0, 40, 30), &log, "field");
  site->DockManager()->InsertControl(client);
  client->SetFocus();
  ASSERT_TRUE(client->Focused());
  TBitmap bitmap;
  PaintWindowed(site, bitmap);
  const TRect strip = Rect(client->Left(), client->Top() - kGrab, client->Left() + client->Width(), client->Top());
  EXPECT_TRUE(Shows(bitmap, strip, clActiveCaption));
  EXPECT_FALSE(Shows(bitmap, strip, clInactiveCaption));
}

TEST_F(ExDocking, ACollapsedSizePanelPaintsNoGrabbers) {
  MakeForm(600, 400);
  auto* site = Site<TExSizePanel>(alLeft, Rect(0, 0, 200, 300));
  site->SetHotSpotVisible(true);
  // Collapsed, the panel keeps its minimum margin: room where a grabber would show.
  site->SetMarginMin(60);
  site->DockManager()->InsertControl(Client("Docked"));
  const TRect strip = Rect(0, 0, 60, kGrab);
  TBitmap bitmap;
  PaintWindowed(site, bitmap);
  EXPECT_TRUE(Shows(bitmap, strip, clInactiveCaption));
  input().Click(Screen(site, site->HotSpotRect().left + 1, site->HotSpotRect().top + 1));
  Pump();
  ASSERT_TRUE(site->HotSpotClosed());
  ASSERT_GE(site->Width(), 60);
  PaintWindowed(site, bitmap);
  EXPECT_FALSE(Shows(bitmap, strip, clInactiveCaption));
}

TEST_F(ExDocking, TheSizePanelsGrabbersStayOffItsBar) {
  for (const TAlign align : {alTop, alBottom, alLeft, alRight}) {
    SCOPED_TRACE(align);
    MakeForm(600, 400);
    auto* site = Site<TExSizePanel>(align, Rect(0, 0, 200, 150));
    site->SetSizeBarWidth(6);
    site->SetColor(clLime);
    site->DockManager()->InsertControl(Client("Docked"));
    TBitmap bitmap;
    PaintWindowed(site, bitmap, clFuchsia);
    const TRect bar = site->SizeBarRect();
    EXPECT_TRUE(Shows(bitmap, Rect(0, 0, bitmap.Width(), bitmap.Height()), clInactiveCaption));
    EXPECT_FALSE(Shows(bitmap, bar, clInactiveCaption)) << "nothing on the bar";
  }
}

TEST_F(ExDocking, TheSizePanelsDropRectangleStaysClearOfItsBar) {
  for (const TAlign align : {alRight, alBottom, alLeft, alTop}) {
    SCOPED_TRACE(align);
    MakeForm(600, 400);
    auto* site = Site<TExSizePanel>(align, Rect(0, 0, 150, 150));
    site->SetSizeBarWidth(6);
    TRect drop{};
    site->DockManager()->PositionDockRect(nullptr, site, alClient, drop);
    TRect bar = site->SizeBarRect();
    const TPoint origin = site->ClientToScreen(Point(0, 0));
    OffsetRect(&bar, origin.x, origin.y);
    TRect overlap{};
    EXPECT_FALSE(IntersectRect(&overlap, &drop, &bar));
    EXPECT_GT(drop.right - drop.left, 100);
    EXPECT_GT(drop.bottom - drop.top, 100);
  }
}

// The glyph the caption grabber draws is where the dock tree takes the click that hides a client.
TEST_F(ExDocking, AClickOnTheDrawnCloseGlyphHidesTheClient) {
  for (const bool sized : {false, true}) {
    SCOPED_TRACE(sized ? "size panel on the right" : "plain panel");
    MakeForm(600, 400);
    TExCustomPanel* site = sized ? static_cast<TExCustomPanel*>(Site<TExSizePanel>(alRight, Rect(0, 0, 200, 300)))
                                 : Site<TExPanel>(alNone, Rect(0, 0, 300, 100));
    TPanel* client = Client("One");
    site->DockManager()->InsertControl(client);
    Pump();
    const TRect own = client->BoundsRect();
    // Grabbers on top: the glyph box ends a pixel or two in from the band's right, 14 high.
    const TPoint glyph = Point(own.right - 8, own.top - kGrab + 6);
    TBitmap bitmap;
    PaintWindowed(site, bitmap);
    const TRect box = Rect(glyph.x - 6, glyph.y - 5, glyph.x + 6, glyph.y + 6);
    const int strip = extest::Count(bitmap, clInactiveCaption, box);
    EXPECT_GT(strip, 0) << "in the grabber's strip";
    EXPECT_LT(strip, (box.right - box.left) * (box.bottom - box.top)) << "the glyph is drawn there";
    site->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(glyph.x, glyph.y));
    site->Perform(WM_LBUTTONUP, 0, MAKELPARAM(glyph.x, glyph.y));
    EXPECT_FALSE(client->Visible());
    ReleaseCapture();
  }
}

TEST_F(ExDocking, APanelFreedWithItsManagerAndClientsLeavesNothingBehind) {
  MakeForm(600, 400);
  auto* site = Site<TExSizePanel>(alTop, Rect(0, 0, 300, 100));
  TPanel* one = Client("One");
  TPanel* two = Client("Two");
  site->DockManager()->InsertControl(one);
  site->DockManager()->InsertControl(two);
  Pump();
  const std::vector<HWND> windows{site->Handle(), one->Handle(), two->Handle()};
  const int formControls = form_->ControlCount();
  site->Free();
  Pump();  // also clean under the address sanitizer: the hook went with the panel
  for (HWND window : windows) EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(form_->FindComponent("site"), nullptr);
  EXPECT_EQ(form_->FindComponent("client1"), nullptr) << "docked clients go with their site";
  EXPECT_EQ(form_->FindComponent("client2"), nullptr);
  EXPECT_EQ(form_->ControlCount(), formControls - 1);
}

}  // namespace exdocktest
