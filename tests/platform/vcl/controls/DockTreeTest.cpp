// The class library's least docking: the dock-manager factory and a dock tree that docks controls
// into a site from code, lays them out a band each beside their grabbers and undocks them again.
#include <gtest/gtest.h>

#include "ControlsGuiSupport.h"
#include "vcl/Bitmap.h"
#include "vcl/DockTree.h"
#include "vcl/ExtCtrls.h"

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

}  // namespace docktreetest
