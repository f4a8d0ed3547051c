// Magnetic snapping in the window layer's move loop (frame mode) and in the component's own
// dragging (client mode), and the first placement on the monitor.
#include <vector>

#include "SkinnedFormTestPeer.h"
#include "SkinnedFormTestSupport.h"

using namespace formtest;

namespace {

// The primary monitor's work area of the default headless screen: 1024 x 768 less a 40-pixel bar.
constexpr int kWorkRight = 1024, kWorkBottom = 728;

class SkinnedFormMagnetic : public SkinnedFormGui {
 protected:
  // Drags with the left button from `from` along `path`, noting the form's bounds after each move.
  std::vector<TRect> DragInMoveLoop(POINT from, const std::vector<POINT>& path) {
    std::vector<TRect> seen;
    std::vector<platform::host::HeadlessHost::Step> steps;
    auto drag = input().DragSteps(path);
    for (size_t i = 0; i < path.size(); ++i) {
      steps.push_back(drag[i]);
      steps.push_back([this, &seen] { seen.push_back(form->BoundsRect()); });
    }
    steps.push_back(drag.back());
    host().SetScript(steps);
    input().Press(from);
    Pump();
    EXPECT_TRUE(host().ScriptDone());
    return seen;
  }
};

TEST_F(SkinnedFormMagnetic, TheMoveLoopSnapsToTheLeftEdgeAndLetsGoWithTheSnappingOffset) {
  Skinned();
  component->Magnetic = true;
  form->Show();
  Pump();
  ASSERT_EQ(Hit(30, 12), HTCAPTION);
  // The caption is pressed 30 pixels right of the form's left edge (x 130).
  const std::vector<TRect> seen = DragInMoveLoop(POINT{130, 112}, {{35, 112}, {30, 112}, {20, 112}});
  ASSERT_EQ(seen.size(), 3u);
  // 5 pixels from the edge it snaps, with the cursor at 35: 35 pixels right of the edge.
  EXPECT_EQ(seen[0].left, 0);
  // Within MagneticSize of where it snapped it stays.
  EXPECT_EQ(seen[1].left, 0);
  // Further it follows the cursor, 35 pixels right of it as when it snapped.
  EXPECT_EQ(seen[2].left, 20 - 35);
  for (const TRect& r : seen) EXPECT_EQ(r.top, 100);
  EXPECT_EQ(form->Left(), 20 - 35);
}

TEST_F(SkinnedFormMagnetic, EveryEdgeOfTheWorkAreaSnaps) {
  Skinned();
  component->Magnetic = true;
  form->Show();
  Pump();
  // Up to 7 pixels below the top edge.
  const std::vector<TRect> top = DragInMoveLoop(POINT{130, 112}, {{130, 119 - 100}});
  ASSERT_EQ(top.size(), 1u);
  EXPECT_EQ(top[0].top, 0);
  EXPECT_EQ(top[0].left, 100);
  // In a new move, to 6 and 4 pixels short of the right and bottom edges.
  const int w = form->Width(), h = form->Height();
  const POINT grip{form->Left() + 30, form->Top() + 12};
  const int dx = (kWorkRight - 6) - (form->Left() + w), dy = (kWorkBottom - 4) - (form->Top() + h);
  const std::vector<TRect> corner = DragInMoveLoop(grip, {{grip.x + dx / 2, grip.y + dy / 2}, {grip.x + dx, grip.y + dy}});
  ASSERT_EQ(corner.size(), 2u);
  EXPECT_EQ(corner[1].right, kWorkRight);
  EXPECT_EQ(corner[1].bottom, kWorkBottom);
}

TEST_F(SkinnedFormMagnetic, WithoutMagneticTheFormFollowsTheCursor) {
  Skinned();
  form->Show();
  Pump();
  const std::vector<TRect> seen = DragInMoveLoop(POINT{130, 112}, {{35, 112}});
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].left, 5);
}

TEST_F(SkinnedFormMagnetic, ClientModeDraggingSnapsAndLetsGoTheSameWay) {
  auto builder = FrameSkin();
  Skinned(builder);
  component->SetSupportNCArea(false);
  component->DraggAble = true;
  component->Magnetic = true;
  SkinnedFormTestPeer::ChangeSkinData(*component);
  form->SetBounds(100, 100, 200, 100);
  form->Show();
  Pump();
  // A free spot of the face, 30 pixels right of the form's left edge.
  const POINT start{130, 160};
  input().Press(start);
  Pump();
  ASSERT_TRUE(SkinnedFormTestPeer::DragActive(*component));
  input().MoveMouse(POINT{35, 160});
  Pump();
  EXPECT_EQ(form->Left(), 0);
  input().MoveMouse(POINT{29, 160});
  Pump();
  EXPECT_EQ(form->Left(), 0);
  input().MoveMouse(POINT{20, 160});
  Pump();
  EXPECT_EQ(form->Left(), 20 - 35);
  input().Release(POINT{20, 160});
  Pump();
}

// ---- first placement ----

class SkinnedFormPlacement : public SkinnedFormGui {
 protected:
  platform::host::HeadlessConfig config() const override {
    return testsupport::SideBySideMonitors(SIZE{1024, 768}, 40, SIZE{800, 600});
  }
};

struct PlacementCase {
  const char* name;
  TspPositionInMonitor position;
  TRect start;  // the form's bounds before it is shown (300 x 160)
  TPoint expected;
};

class SkinnedFormPlacementCases : public SkinnedFormPlacement, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(SkinnedFormPlacementCases, TheFirstShowPlacesTheFormOnItsMonitor) {
  const PlacementCase& c = GetParam();
  Skinned();
  component->PositionInMonitor = c.position;
  form->SetBoundsRect(c.start);
  form->Show();
  Pump();
  EXPECT_EQ(form->Left(), c.expected.x);
  EXPECT_EQ(form->Top(), c.expected.y);
  EXPECT_EQ(form->Width(), 300);
  EXPECT_EQ(form->Height(), 160);
  // Only the first show places it.
  form->Hide();
  form->SetBounds(10, 10, 300, 160);
  form->Show();
  Pump();
  EXPECT_EQ(form->Left(), 10);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SkinnedFormPlacementCases,
    ::testing::Values(
        // Primary monitor 1024 x 768, its work area 1024 x 728.
        PlacementCase{"ScreenCenterOnThePrimary", sppScreenCenter, TRect{100, 100, 400, 260}, TPoint{362, 304}},
        PlacementCase{"DesktopCenterOnThePrimary", sppDesktopCenter, TRect{100, 100, 400, 260}, TPoint{362, 284}},
        // The right monitor 800 x 600 at x 1024, without a bar.
        PlacementCase{"ScreenCenterOnTheRight", sppScreenCenter, TRect{1100, 50, 1400, 210}, TPoint{1274, 220}},
        PlacementCase{"DefaultKeepsTheBounds", sppDefault, TRect{1100, 50, 1400, 210}, TPoint{1100, 50}}),
    [](const ::testing::TestParamInfo<PlacementCase>& info) { return std::string(info.param.name); });

TEST_F(SkinnedFormPlacement, AFormFirstShownMaximizedIsCentredWhenFirstRestored) {
  Skinned();
  component->PositionInMonitor = sppDesktopCenter;
  component->SetWindowState(wsMaximized);
  form->Show();
  Pump();
  // Not normal when shown: the placement waits.
  EXPECT_EQ(component->WindowState(), wsMaximized);
  EXPECT_NE(form->Left(), 362);
  component->SetWindowState(wsNormal);
  Pump();
  EXPECT_EQ(form->Width(), 300);
  EXPECT_EQ(form->Height(), 160);
  EXPECT_EQ(form->Left(), 362);
  EXPECT_EQ(form->Top(), 284);
  // Placed once: showing again keeps where the user left it.
  form->Hide();
  form->SetBounds(20, 30, 300, 160);
  form->Show();
  Pump();
  EXPECT_EQ(form->Left(), 20);
  EXPECT_EQ(form->Top(), 30);
}

TEST_F(SkinnedFormPlacement, EnableShadowSetsAndClearsTheClassStyle) {
  Skinned();
  form->Show();
  Pump();
  auto classStyle = [&] { return GetClassLong(form->Handle(), GCL_STYLE) & CS_DROPSHADOW; };
  EXPECT_EQ(classStyle(), 0u);
  SkinnedFormTestPeer::EnableShadow(*component, true, true);
  EXPECT_TRUE(SkinnedFormTestPeer::Shadow(*component));
  EXPECT_EQ(classStyle(), DWORD(CS_DROPSHADOW));
  EXPECT_TRUE(form->Visible());
  SkinnedFormTestPeer::EnableShadow(*component, false, false);
  EXPECT_EQ(classStyle(), 0u);
  EXPECT_TRUE(form->Visible());
}

}  // namespace
