// The class library's least docking: the dock-manager factory and a dock tree that docks controls
// into a site from code, lays them out a band each beside their grabbers and undocks them again,
// from code or by the mouse on a grabber (its close glyph hides the client, a drag floats it).
#include <gtest/gtest.h>

#include "ControlsGuiSupport.h"
#include "vcl/Bitmap.h"
#include "vcl/DockTree.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "win32/Input.h"

namespace docktreetest {

constexpr int kGrab = TDockTree::kGrabberSize;

class DockTrees : public ctltest::ControlsGui {
 protected:
  // A frameless panel on the form that is a dock site using a dock manager.
  TPanel* Site(TRect bounds, TAlign align = alNone) {
    auto* site = Add<TPanel>(form_.get(), "site", bounds);
    site->SetBevelOuter(bvNone);
    site->SetAlign(align);
    site->SetDockSite(true);
    site->SetUseDockManager(true);
    return site;
  }
  TPanel* Floating(const char* name) { return Add<TPanel>(form_.get(), name, Rect(0, 250, 50, 290)); }
};

TEST_F(DockTrees, OnlyADockSiteUsingADockManagerGetsOneOnTheNextRequest) {
  MakeForm(400, 300);
  auto* site = Add<TPanel>(form_.get(), "site", Rect(0, 0, 300, 100));
  EXPECT_EQ(site->DockManager(), nullptr);
  site->SetDockSite(true);
  EXPECT_EQ(site->DockManager(), nullptr) << "no dock manager asked for";
  site->SetUseDockManager(true);
  TDockTree* tree = site->DockManager();
  ASSERT_NE(tree, nullptr);
  EXPECT_EQ(tree->DockSite(), site);
  EXPECT_EQ(site->DockManager(), tree) << "made once";
  site->SetDockSite(false);
  EXPECT_EQ(site->DockManager(), nullptr) << "no longer a dock site";
  site->SetDockSite(true);
  ASSERT_NE(site->DockManager(), nullptr);
  site->SetUseDockManager(false);
  EXPECT_EQ(site->DockManager(), nullptr) << "no longer using a dock manager";
}

TEST_F(DockTrees, ClientsShareTheSiteInBandsLessTheirGrabbers) {
  struct Case {
    const char* what;
    TRect site;
    TAlign align;
    std::vector<TRect> expected;
  };
  const Case cases[] = {
      {"wider than high: side by side, grabbers on top", Rect(0, 0, 300, 100), alNone,
       {Rect(0, kGrab, 150, 100), Rect(150, kGrab, 300, 100)}},
      {"higher than wide: stacked, grabbers on top", Rect(0, 0, 100, 240), alNone,
       {Rect(0, kGrab, 100, 120), Rect(0, 120 + kGrab, 100, 240)}},
      {"aligned to the bottom: grabbers on the left", Rect(0, 0, 400, 60), alBottom,
       {Rect(kGrab, 0, 200, 60), Rect(200 + kGrab, 0, 400, 60)}},
      {"three in an odd width: no pixel lost", Rect(0, 0, 301, 50), alNone,
       {Rect(0, kGrab, 100, 50), Rect(100, kGrab, 200, 50), Rect(200, kGrab, 301, 50)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MakeForm(400, 300);
    TPanel* site = Site(c.site, c.align);
    std::vector<TPanel*> clients;
    for (std::size_t i = 0; i < c.expected.size(); ++i) {
      clients.push_back(Floating(("client" + std::to_string(i)).c_str()));
      clients.back()->SetAlign(alLeft);
      site->DockManager()->InsertControl(clients.back());
    }
    for (std::size_t i = 0; i < c.expected.size(); ++i) {
      EXPECT_EQ(clients[i]->Parent(), site);
      EXPECT_EQ(clients[i]->Align(), alNone) << "docking takes the alignment";
      EXPECT_EQ(clients[i]->BoundsRect(), c.expected[i]) << i;
    }
  }
}

TEST_F(DockTrees, ADockedControlUndocksAndTheOthersTakeItsRoom) {
  MakeForm(400, 300);
  TPanel* site = Site(Rect(0, 0, 300, 100));
  TDockTree* tree = site->DockManager();
  TPanel* first = Floating("first");
  TPanel* second = Floating("second");
  TPanel* third = Floating("third");
  for (TPanel* client : {first, second, third}) tree->InsertControl(client);
  tree->InsertControl(first);
  EXPECT_EQ(tree->DockClients().size(), 3u) << "docked once";

  tree->RemoveControl(first);
  EXPECT_EQ(first->Parent(), nullptr);
  EXPECT_EQ(second->BoundsRect(), Rect(0, kGrab, 150, 100));
  // Moved elsewhere by any road, a client is forgotten too.
  third->SetParent(form_.get());
  EXPECT_EQ(tree->DockClients(), std::vector<TControl*>{second});
  EXPECT_EQ(second->BoundsRect(), Rect(0, kGrab, 300, 100));
  first->Free();
  // A docked control freed is forgotten.
  second->Free();
  EXPECT_TRUE(tree->DockClients().empty());
  site->Invalidate();
  Pump();  // painting a site whose clients went touches none of them
}

TEST_F(DockTrees, TheSitesOwnAlignmentAndSizeChangesLayTheClientsOutAgain) {
  MakeForm(400, 300);
  TPanel* site = Site(Rect(0, 0, 300, 100));
  auto* header = Add<TPanel>(site, "header", Rect(0, 0, 300, 20));
  header->SetAlign(alTop);
  TPanel* client = Floating("client");
  site->DockManager()->InsertControl(client);
  EXPECT_EQ(client->BoundsRect(), Rect(0, 20 + kGrab, 300, 100)) << "below the aligned header";
  site->SetWidth(200);
  EXPECT_EQ(client->BoundsRect(), Rect(0, 20 + kGrab, 200, 100));
  client->SetVisible(false);
  TPanel* other = Floating("other");
  site->DockManager()->InsertControl(other);
  EXPECT_EQ(other->BoundsRect(), Rect(0, 20 + kGrab, 200, 100)) << "a hidden client takes no room";
}

TEST_F(DockTrees, TheSitePaintsAGrabberBesideEachClient) {
  MakeForm(400, 300);
  TPanel* site = Site(Rect(0, 0, 200, 80), alTop);
  site->SetColor(clLime);
  TPanel* client = Floating("client");
  client->SetColor(clBlue);
  client->SetBevelOuter(bvNone);
  site->DockManager()->InsertControl(client);
  TBitmap bitmap;
  bitmap.SetSize(site->Width(), site->Height());
  site->PaintTo(bitmap.Canvas()->Handle(), 0, 0);
  auto countIn = [&](TRect area, TColor colour) {
    int count = 0;
    for (int y = area.top; y < area.bottom; ++y)
      for (int x = area.left; x < area.right; ++x) count += bitmap.Canvas()->Pixels(x, y) == TColor(ColorToRGB(colour));
    return count;
  };
  const TRect strip = Rect(0, 0, kGrab, 80);
  EXPECT_GT(countIn(strip, clBtnHighlight), 60) << "two raised bars down the strip";
  EXPECT_GT(countIn(strip, clBtnShadow), 60);
  EXPECT_EQ(countIn(Rect(kGrab, 0, 200, 80), clBtnHighlight), 0) << "nothing over the client";
  site->SetUseDockManager(false);
  site->PaintTo(bitmap.Canvas()->Handle(), 0, 0);
  EXPECT_EQ(countIn(strip, clBtnHighlight), 0) << "no manager, no grabbers";
}

// Two clients side by side in a 300 x 100 site: grabbers on top, the first's close glyph at the
// right end of its strip, (137, 1) to (148, 12).
class GrabberMice : public DockTrees {
 protected:
  void SetUp() override {
    DockTrees::SetUp();
    MakeForm(400, 300);
    site = Site(Rect(0, 0, 300, 100));
    first = Floating("first");
    second = Floating("second");
    first->SetCaption("First");
    site->DockManager()->InsertControl(first);
    site->DockManager()->InsertControl(second);
    Pump();
  }
  void Press(int x, int y) {
    input().MoveMouse(Screen(site, x, y));
    input().Press(Screen(site, x, y));
    Pump();
  }
  void MoveTo(int x, int y) {
    input().MoveMouse(Screen(site, x, y));
    Pump();
  }
  void Release(int x, int y) {
    input().Release(Screen(site, x, y));
    Pump();
  }
  TPanel* site = nullptr;
  TPanel* first = nullptr;
  TPanel* second = nullptr;
};

TEST_F(GrabberMice, AClickOnTheCloseGlyphHidesTheClientAndTheOthersTakeItsRoom) {
  // Pressed on the glyph but released off it: nothing.
  Press(142, 6);
  Release(120, 6);
  EXPECT_TRUE(first->Visible());
  EXPECT_EQ(GetCapture(), nullptr);
  // Outside the grabber, in the client itself: the client's own click.
  Press(142, 40);
  Release(142, 40);
  EXPECT_TRUE(first->Visible());
  Press(142, 6);
  Release(143, 7);
  EXPECT_FALSE(first->Visible());
  EXPECT_EQ(first->Parent(), site) << "hidden, still docked";
  EXPECT_EQ(second->BoundsRect(), Rect(0, kGrab, 300, 100));
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(GrabberMice, DraggingAGrabberFloatsItsClientUnderThePointer) {
  // A few pixels are not a drag.
  Press(40, 6);
  MoveTo(43, 8);
  Release(43, 8);
  EXPECT_EQ(first->Parent(), site);
  Press(40, 6);
  MoveTo(140, 156);
  auto* floating = dynamic_cast<TForm*>(first->Parent());
  ASSERT_NE(floating, nullptr) << "undocked into a window of its own";
  EXPECT_TRUE(floating->Visible());
  EXPECT_EQ(floating->Caption(), "First");
  EXPECT_EQ(first->Align(), alClient);
  EXPECT_EQ(floating->ClientWidth(), 150) << "the size of its band";
  EXPECT_EQ(floating->ClientHeight(), 100);
  // The grabbed point stays under the pointer: the band's corner moved as far as the pointer.
  const POINT corner = floating->ClientToScreen(Point(0, 0)), expected = Screen(site, 100, 150);
  EXPECT_EQ(corner.x, expected.x);
  EXPECT_EQ(corner.y, expected.y);
  EXPECT_EQ(site->DockManager()->DockClients(), std::vector<TControl*>{second});
  EXPECT_EQ(second->BoundsRect(), Rect(0, kGrab, 300, 100));
  Release(140, 156);
  EXPECT_EQ(GetCapture(), nullptr);
}

// The floated window stayed where the drag crossed the threshold while the pointer went on.
TEST_F(GrabberMice, TheFloatedWindowFollowsThePointerUntilTheButtonComesUp) {
  Press(40, 6);
  MoveTo(140, 156);
  auto* floating = dynamic_cast<TForm*>(first->Parent());
  ASSERT_NE(floating, nullptr);
  EXPECT_EQ(site->DockManager()->DraggedWindow(), floating->Handle());
  // Where the band's corner is for the pointer at (x, y) of the site: the grab was 40, 6 into it.
  const auto expectCornerFor = [&](int x, int y) {
    const POINT corner = floating->ClientToScreen(Point(0, 0)), expected = Screen(site, x - 40, y - 6);
    EXPECT_EQ(corner.x, expected.x) << "pointer at " << x << ", " << y;
    EXPECT_EQ(corner.y, expected.y) << "pointer at " << x << ", " << y;
  };
  for (const POINT at : {POINT{200, 220}, POINT{90, 130}, POINT{-30, 60}, POINT{310, 40}}) {
    MoveTo(at.x, at.y);
    expectCornerFor(at.x, at.y);
  }
  EXPECT_EQ(floating->ClientWidth(), 150) << "moving kept its size";
  EXPECT_EQ(floating->ClientHeight(), 100);
  Release(310, 40);
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_EQ(site->DockManager()->DraggedWindow(), nullptr);
  MoveTo(20, 250);
  expectCornerFor(310, 40);
  // The next press on the remaining grabber is a press of its own, not the old drag.
  EXPECT_EQ(second->Parent(), site);
}

TEST_F(GrabberMice, TheManagerGivesTheSitesProcedureBackWhenItGoes) {
  int seen = 0;
  site->SetUseDockManager(false);
  const TWndMethod original = site->WindowProc;
  site->WindowProc = [&seen, previous = original](TMessage& message) {
    if (message.Msg == WM_LBUTTONDOWN) ++seen;
    previous(message);
  };
  site->SetUseDockManager(true);
  ASSERT_NE(site->DockManager(), nullptr);
  site->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(40, 50));
  EXPECT_EQ(seen, 1) << "a press off the grabbers goes on";
  site->SetUseDockManager(false);
  site->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(40, 6));
  EXPECT_EQ(seen, 2);
  site->WindowProc = original;  // `seen` goes with this test
}

}  // namespace docktreetest
