// The skinned form's own window states on two monitors: minimizing with the application or into
// an icon row, maximizing into the work area or the whole monitor, restoring, and rolling up in
// frame and client mode.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "SkinnedFormTestPeer.h"
#include "SkinnedFormTestSupport.h"
#include "skin/controls/StatusBar.h"
#include "skintest/ClientSkin.h"
#include "vcl/ExtCtrls.h"
#include "skin/data/Geometry.h"
#include "win32/Gdi.h"

inline bool operator==(const POINT& a, const POINT& b) { return a.x == b.x && a.y == b.y; }
inline std::ostream& operator<<(std::ostream& out, const POINT& p) { return out << "(" << p.x << "," << p.y << ")"; }

namespace {

using formtest::FrameSkin;
using formtest::SkinnedFormGui;
using formtest::WindowRegion;


// The primary monitor (800 x 600) has a 40-pixel task bar; the one right of it (800..1440, 0..60)
// has none and room for two rows of three minimized test forms (200 x 28 each).
class WindowStates : public SkinnedFormGui {
 protected:
  platform::host::HeadlessConfig config() const override {
    return testsupport::SideBySideMonitors(SIZE{800, 600}, 40, SIZE{640, 60});
  }
  void TearDown() override {
    for (auto& extra : extras_) {
      delete extra.component;
      delete extra.form;
    }
    extras_.clear();
    SkinnedFormGui::TearDown();
  }
  // The fixture's form without a frame, skinned in client mode by `builder`; not shown yet.
  void ClientMode(const skintest::SkinBuilder& builder) {
    ASSERT_TRUE(Load(builder, *skin));
    form->SetBorderStyle(bsNone);
    component = new TspSkinnedForm(form);
    component->SetSupportNCArea(false);
    component->SetSkinData(skin.get());
  }
  // Another shown frame-mode form with the fixture's skin, its window at `bounds`.
  TspSkinnedForm* AnotherForm(const TRect& bounds) {
    Extra extra;
    extra.form = TForm::CreateNew(Application);
    extra.form->SetBoundsRect(bounds);
    extra.component = new TspSkinnedForm(extra.form);
    extra.component->SetSkinData(skin.get());
    extra.form->SetBoundsRect(bounds);
    extra.form->Show();
    extras_.push_back(extra);
    Pump();
    return extra.component;
  }
  static TPoint TopLeft(TspSkinnedForm* c) { return TPoint{c->OwnerForm()->Left(), c->OwnerForm()->Top()}; }

 private:
  struct Extra {
    TForm* form;
    TspSkinnedForm* component;
  };
  std::vector<Extra> extras_;
};

TEST_F(WindowStates, TheMainFormMinimizesTheApplicationAndKeepsItsStateNormal) {
  ASSERT_TRUE(Load(FrameSkin(), *skin));
  TForm* main = nullptr;
  Application->CreateForm(main);
  ASSERT_EQ(Application->MainForm(), main);
  main->SetBoundsRect(TRect{50, 50, 350, 210});
  auto* mainComponent = new TspSkinnedForm(main);
  mainComponent->SetSkinData(skin.get());
  main->Show();
  Pump();
  int minimized = 0, restored = 0;
  mainComponent->OnMinimize = [&](TObject*) { ++minimized; };
  mainComponent->OnRestore = [&](TObject*) { ++restored; };
  bool applicationMinimized = false;
  Application->OnMinimize = [&](TObject*) { applicationMinimized = true; };

  mainComponent->SetWindowState(wsMinimized);
  Pump();
  EXPECT_TRUE(applicationMinimized);
  EXPECT_TRUE(IsIconic(main->Handle()));
  EXPECT_EQ(mainComponent->WindowState(), wsNormal);
  EXPECT_EQ(minimized, 1);
  // Nothing is left to restore: the request does nothing.
  mainComponent->SetWindowState(wsNormal);
  EXPECT_EQ(restored, 0);
  EXPECT_TRUE(SPUtils::IsNullRect(SkinnedFormTestPeer::RestoreBounds(*mainComponent)));
  delete mainComponent;
  delete main;
}

TEST_F(WindowStates, MinimizedFormsTakeTheIconRowSlotsOfTheirMonitor) {
  ASSERT_TRUE(Load(FrameSkin(), *skin));
  // On the primary monitor: the bottom row of the work area, left to right.
  auto* a = AnotherForm(TRect{100, 100, 400, 260});
  auto* b = AnotherForm(TRect{150, 150, 450, 310});
  a->SetWindowState(wsMinimized);
  b->SetWindowState(wsMinimized);
  Pump();
  EXPECT_EQ(TopLeft(a), (TPoint{0, 532}));
  EXPECT_EQ(TopLeft(b), (TPoint{200, 532}));
  EXPECT_EQ(a->OwnerForm()->Width(), 200);
  EXPECT_EQ(a->OwnerForm()->Height(), 28);
  EXPECT_EQ(SkinnedFormTestPeer::RestoreBounds(*a), (TRect{100, 100, 400, 260}));
  // Restoring gives the slot free and the form its bounds back.
  a->SetWindowState(wsNormal);
  Pump();
  EXPECT_EQ(a->OwnerForm()->BoundsRect(), (TRect{100, 100, 400, 260}));
  EXPECT_TRUE(SPUtils::IsNullRect(SkinnedFormTestPeer::RestoreBounds(*a)));

  // On the right monitor: three slots a row, the row above when full, the bottom-left slot again
  // past the top.
  std::vector<TspSkinnedForm*> right;
  for (int i = 0; i < 7; ++i) right.push_back(AnotherForm(TRect{900, 10, 1100, 50}));
  for (auto* c : right) c->SetWindowState(wsMinimized);
  Pump();
  const std::vector<TPoint> expected{{800, 32}, {1000, 32}, {1200, 32}, {800, 4},
                                     {1000, 4}, {1200, 4},  {800, 32}};
  for (size_t i = 0; i < right.size(); ++i) EXPECT_EQ(TopLeft(right[i]), expected[i]) << "form " << i;
}

TEST_F(WindowStates, ASkinWithoutAPictureDoesNotHangTheSlotSearch) {
  // The frame's minimum size is 0 x 0: the search still moves on by a pixel.
  skintest::SkinBuilder pictureless;
  pictureless.File("readme.txt", "no pictures");
  ASSERT_TRUE(Load(pictureless, *skin));
  auto* a = AnotherForm(TRect{100, 100, 400, 260});
  auto* b = AnotherForm(TRect{150, 150, 450, 310});
  ASSERT_EQ(a->GetMinWidth(), 0);
  a->SetWindowState(wsMinimized);
  Pump();
  ASSERT_EQ(TopLeft(a), (TPoint{0, 560}));
  EXPECT_EQ(SkinnedFormTestPeer::GetMinimizeCoord(*b), (TPoint{1, 560}));
}

TEST_F(WindowStates, MaximizingFillsTheWorkAreaOrTheWholeMonitorAndRestores) {
  Skinned();
  form->Show();
  Pump();
  int maximized = 0, restored = 0;
  component->OnMaximize = [&](TObject*) { ++maximized; };
  component->OnRestore = [&](TObject*) { ++restored; };
  component->SetWindowState(wsMaximized);
  Pump();
  EXPECT_EQ(form->BoundsRect(), (TRect{0, 0, 800, 560}));
  EXPECT_EQ(form->WindowState(), wsNormal);
  EXPECT_EQ(maximized, 1);
  component->SetWindowState(wsNormal);
  Pump();
  EXPECT_EQ(form->BoundsRect(), (TRect{100, 100, 400, 260}));
  EXPECT_EQ(restored, 1);

  component->MaximizeOnFullScreen = true;
  component->SetWindowState(wsMaximized);
  Pump();
  EXPECT_EQ(form->BoundsRect(), (TRect{0, 0, 800, 600}));
  component->SetWindowState(wsNormal);

  // A monitor without a task bar that is not the primary one is filled exactly.
  component->MaximizeOnFullScreen = false;
  form->SetBoundsRect(TRect{900, 0, 1200, 50});
  component->SetWindowState(wsMaximized);
  Pump();
  EXPECT_EQ(form->BoundsRect(), (TRect{800, 0, 1440, 60}));
}

TEST_F(WindowStates, AStatusBarsGripHidesWhileMaximizedAndTheFormForgetsAFreedBar) {
  Skinned();
  auto* bar = new TspSkinStatusBar(form);
  bar->SetParent(form);
  auto* plain = new TspSkinStatusBar(form);
  plain->SetParent(form);
  bar->SetSizeGrip(true);
  component->SetStatusBar(bar);
  form->Show();
  Pump();
  component->SetWindowState(wsMaximized);
  Pump();
  EXPECT_FALSE(bar->ShowGrip());
  EXPECT_FALSE(bar->HasGrip());
  component->SetWindowState(wsNormal);
  Pump();
  EXPECT_TRUE(bar->HasGrip());
  // A bar without SizeGrip is left as it is.
  component->SetStatusBar(plain);
  plain->SetShowGrip(true);
  component->SetWindowState(wsMaximized);
  Pump();
  EXPECT_TRUE(plain->ShowGrip());
  component->SetWindowState(wsNormal);
  Pump();
  delete plain;
  EXPECT_EQ(component->StatusBar(), nullptr);
}

TEST_F(WindowStates, AMaximizedFormCannotBeDragged) {
  Skinned();
  form->Show();
  component->SetWindowState(wsMaximized);
  Pump();
  const TRect before = form->BoundsRect();
  host().SetScript(input().DragSteps({POINT{100, 12}, POINT{150, 62}}));
  input().Press(POINT{50, 12});
  Pump();
  EXPECT_TRUE(host().ScriptDone());
  EXPECT_EQ(form->BoundsRect(), before);

  // Restored, the same drag moves it.
  component->SetWindowState(wsNormal);
  Pump();
  host().SetScript(input().DragSteps({Screen(100, 12), Screen(150, 62)}));
  input().Press(Screen(50, 12));
  Pump();
  EXPECT_EQ(form->Left(), 200);
  EXPECT_EQ(form->Top(), 150);
}

TEST_F(WindowStates, RestoringWithoutRecordedBoundsKeepsTheBounds) {
  // A client-mode form that is not the main form goes down with the application and records none.
  ASSERT_NO_FATAL_FAILURE(ClientMode(skintest::ClientSkin()));
  form->Show();
  Pump();
  const TRect before = form->BoundsRect();
  component->SetWindowState(wsMinimized);
  Pump();
  EXPECT_EQ(component->WindowState(), wsMinimized);
  EXPECT_TRUE(SPUtils::IsNullRect(SkinnedFormTestPeer::RestoreBounds(*component)));
  component->SetWindowState(wsNormal);
  Pump();
  EXPECT_EQ(component->WindowState(), wsNormal);
  EXPECT_EQ(form->BoundsRect(), before);
  EXPECT_GT(form->Width(), 0);
  EXPECT_GT(form->Height(), 0);
}

TEST_F(WindowStates, MdiChildrenMinimizeIntoTheirWorkAreaAndMaximizeToFillIt) {
  ASSERT_TRUE(Load(FrameSkin(), *skin));
  delete form;
  Application->CreateForm(form);
  form->SetFormStyle(fsMDIForm);
  form->SetBoundsRect(TRect{50, 50, 750, 550});
  form->Show();
  Pump();
  std::vector<UINT> told;
  const TWndMethod saved = form->WindowProc;
  form->WindowProc = [&](TMessage& m) {
    if (m.Msg == WM_MDICHILDMAX || m.Msg == WM_MDICHILDRESTORE) told.push_back(m.Msg);
    saved(m);
  };
  std::vector<std::pair<TForm*, TspSkinnedForm*>> children;
  for (int i = 0; i < 2; ++i) {
    auto* child = new TForm(Application);
    child->AfterConstruction();
    child->SetFormStyle(fsMDIChild);
    child->Show();
    auto* c = new TspSkinnedForm(child);
    c->SetSkinData(skin.get());
    children.emplace_back(child, c);
  }
  Pump();
  // Each child's component remakes its window, and the old window's end tells the main form.
  told.clear();
  TRect work{};
  SkinnedFormTestPeer::GetMDIWorkArea(*children[0].second, work);
  ASSERT_GT(work.bottom, 28);

  children[0].second->SetWindowState(wsMinimized);
  children[1].second->SetWindowState(wsMinimized);
  Pump();
  EXPECT_EQ(TopLeft(children[0].second), (TPoint{0, work.bottom - 28}));
  EXPECT_EQ(TopLeft(children[1].second), (TPoint{200, work.bottom - 28}));
  EXPECT_EQ(told, (std::vector<UINT>{WM_MDICHILDRESTORE, WM_MDICHILDRESTORE}));

  told.clear();
  children[0].second->SetWindowState(wsMaximized);
  Pump();
  EXPECT_EQ(children[0].first->BoundsRect(), (TRect{0, 0, work.right, work.bottom}));
  EXPECT_EQ(told, std::vector<UINT>{WM_MDICHILDMAX});
  // The system menu of a maximized child offers no roll-up.
  EXPECT_EQ(children[0].second->GetSystemMenu()->Count(), 4);

  form->WindowProc = saved;
  for (auto& [child, c] : children) {
    delete c;
    delete child;
  }
  Pump();
}

// A form whose sizing changes, maximized or not: the program then gives it the size it can
// have. A form that stops being sizeable while maximized leaves the maximized state where the
// program puts it (a maximized form could not be dragged, and would restore to old bounds); one
// maximized while it was fixed already stays maximized. The window manager learns the size it ends
// at as both limits, and a caption drag moves it unless it stays maximized.
struct SizingChange {
  const char* name;
  bool fixedBefore;
  bool maximize;
  TRect given;  // what the program sets after the change; empty: nothing
  TWindowState state;
  TRect bounds;
};

void PrintTo(const SizingChange& row, std::ostream* out) { *out << row.name; }

class SizingChanges : public WindowStates, public ::testing::WithParamInterface<SizingChange> {};

TEST_P(SizingChanges, TheStateAndTheSizeSettleWhereTheProgramPutsTheForm) {
  const SizingChange& row = GetParam();
  Skinned();
  component->Sizeable = !row.fixedBefore;
  form->Show();
  Pump();
  if (row.maximize) component->SetWindowState(wsMaximized);
  Pump();
  component->Sizeable = false;
  if (!SPUtils::IsNullRect(row.given)) form->SetBoundsRect(row.given);
  Advance(1000);
  EXPECT_EQ(component->WindowState(), row.state);
  EXPECT_EQ(form->BoundsRect(), row.bounds);
  const platform::host::HostWindowState* shown = host().HostStateOf(form->Handle());
  ASSERT_NE(shown, nullptr);
  const SIZE size{LONG(row.bounds.right - row.bounds.left), LONG(row.bounds.bottom - row.bounds.top)};
  EXPECT_EQ(std::pair(shown->minimumSize.cx, shown->minimumSize.cy), std::pair(size.cx, size.cy));
  EXPECT_EQ(std::pair(shown->maximumSize.cx, shown->maximumSize.cy), std::pair(size.cx, size.cy));
  if (row.state == wsMaximized) return;
  EXPECT_TRUE(SPUtils::IsNullRect(SkinnedFormTestPeer::RestoreBounds(*component))) << "nothing to restore to";
  host().SetScript(input().DragSteps({Screen(100, 12), Screen(150, 62)}));
  input().Press(Screen(50, 12));
  Pump();
  EXPECT_TRUE(host().ScriptDone());
  EXPECT_EQ(form->Left(), row.bounds.left + 100) << "the caption drag did not move the form";
  EXPECT_EQ(form->Top(), row.bounds.top + 50);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, SizingChanges,
    ::testing::Values(
        SizingChange{"NormalThenTheSizingChanges", false, false, TRect{120, 80, 440, 280}, wsNormal,
                     TRect{120, 80, 440, 280}},
        SizingChange{"MaximizedThenTheSizingChanges", false, true, TRect{0, 0, 320, 200}, wsNormal,
                     TRect{0, 0, 320, 200}},
        SizingChange{"MaximizedThenTheSizingChangesAndTheFormMoves", false, true, TRect{0, 20, 800, 580}, wsNormal,
                     TRect{0, 20, 800, 580}},
        SizingChange{"MaximizedWhileFixedAlready", true, true, TRect{}, wsMaximized, TRect{0, 0, 800, 560}}),
    [](const ::testing::TestParamInfo<SizingChange>& info) { return std::string(info.param.name); });

// The primary monitor has no task bar: its work area is the whole monitor.
class WindowStatesWithoutTaskBar : public SkinnedFormGui {
 protected:
  platform::host::HeadlessConfig config() const override {
    return testsupport::SideBySideMonitors(SIZE{800, 600}, 0, SIZE{640, 480});
  }
};

TEST_F(WindowStatesWithoutTaskBar, MaximizingOnThePrimaryMonitorLeavesOnePixelOnEachSide) {
  Skinned();
  form->Show();
  component->SetWindowState(wsMaximized);
  Pump();
  EXPECT_EQ(form->BoundsRect(), (TRect{1, 1, 799, 599}));
}

// ---- Roll-up ----

TEST_F(WindowStates, FrameModeRollsUpToTheFrameAndBack) {
  Skinned();
  form->Show();
  Pump();
  int changes = 0;
  component->OnChangeRollUpState = [&](TObject*) { ++changes; };
  component->SetRollUpState(true);
  Pump();
  EXPECT_TRUE(component->RolledUp());
  EXPECT_EQ(form->Height(), 28);
  EXPECT_EQ(form->Width(), 300);
  // A second roll-up keeps the height to come back to.
  component->SetRollUpState(true);
  component->SetRollUpState(false);
  Pump();
  EXPECT_EQ(form->Height(), 160);
  EXPECT_EQ(changes, 2);

  // Refused without the border icon, and while minimized: no event either.
  component->SetBorderIcons(kspBiSystemMenu | kspBiMinimize);
  component->SetRollUpState(true);
  EXPECT_FALSE(component->RolledUp());
  component->SetBorderIcons(kspBiSystemMenu | kspBiMinimize | kspBiRollUp);
  component->SetWindowState(wsMinimized);
  component->SetRollUpState(true);
  EXPECT_FALSE(component->RolledUp());
  EXPECT_EQ(changes, 2);
}

TEST_F(WindowStates, RestoringFromMaximizedRollsDownOnlyWhatWasRolledUpWhileMaximized) {
  Skinned();
  form->Show();
  Pump();
  // Rolled up after maximizing: restoring rolls it down and returns to the old bounds.
  component->SetWindowState(wsMaximized);
  component->SetRollUpState(true);
  Pump();
  EXPECT_EQ(form->Height(), 28);
  component->SetWindowState(wsNormal);
  Pump();
  EXPECT_FALSE(component->RolledUp());
  EXPECT_EQ(form->BoundsRect(), (TRect{100, 100, 400, 260}));

  // Rolled up before maximizing: it stays rolled up.
  component->SetRollUpState(true);
  component->SetWindowState(wsMaximized);
  component->SetWindowState(wsNormal);
  Pump();
  EXPECT_TRUE(component->RolledUp());
  EXPECT_EQ(form->Height(), 28);
  component->SetRollUpState(false);
  Pump();
  EXPECT_EQ(form->Height(), 160);
}

inline constexpr std::uint32_t kRollUp = 0x70A0D0;

// The client skin with a 300 x 30 rolled-up picture whose mask leaves out the two left columns.
skintest::SkinBuilder RollUpSkin() {
  auto builder = skintest::ClientSkin();
  skintest::PictureSpec rollUp;
  rollUp.width = 300, rollUp.height = 30, rollUp.background = kRollUp;
  skintest::PictureSpec mask;
  mask.width = 300, mask.height = 30, mask.background = 0x000000;
  mask.fills = {{RECT{0, 0, 2, 30}, 0xFFFFFF}};
  builder.Picture("rollup.bmp", rollUp, "rolluppicture").Picture("rollupmask.bmp", mask, "rollupmask");
  return builder;
}

TEST_F(WindowStates, ClientModeShowsTheRollUpPictureWithItsRegionAndHidesTheChildren) {
  ASSERT_NO_FATAL_FAILURE(ClientMode(RollUpSkin()));
  auto* panel = new TPanel(form);
  panel->SetParent(form);
  panel->SetBounds(20, 80, 100, 100);
  auto* hidden = new TPanel(form);
  hidden->SetParent(form);
  hidden->SetVisible(false);
  form->Show();
  Pump();
  const TRect before = form->BoundsRect();

  component->SetRollUpState(true);
  Pump();
  EXPECT_TRUE(component->RolledUp());
  EXPECT_EQ(form->BoundsRect(), (TRect{before.left, before.top, before.left + 300, before.top + 30}));
  EXPECT_FALSE(panel->Visible());
  EXPECT_EQ(WindowRegion(form->Handle()), (std::vector<RECT>{{2, 0, 300, 30}}));
  auto face = skintest::SolidBitmap(300, 30, clWhite);
  SendMessage(form->Handle(), WM_ERASEBKGND, reinterpret_cast<WPARAM>(face->Canvas()->Handle()), 0);
  EXPECT_EQ(formtest::Rgb(skintest::PixelOf(*face, 150, 15)), kRollUp);

  component->SetRollUpState(false);
  Pump();
  EXPECT_FALSE(component->RolledUp());
  EXPECT_EQ(form->BoundsRect(), before);
  EXPECT_TRUE(panel->Visible());
  // What was hidden before stays hidden.
  EXPECT_FALSE(hidden->Visible());
  EXPECT_NE(WindowRegion(form->Handle()), (std::vector<RECT>{{2, 0, 300, 30}}));
}

TEST_F(WindowStates, ASkinChangeWhileRolledUpKeepsOrLeavesTheRolledUpLook) {
  ASSERT_NO_FATAL_FAILURE(ClientMode(RollUpSkin()));
  auto* panel = new TPanel(form);
  panel->SetParent(form);
  form->Show();
  Pump();
  const TRect before = form->BoundsRect();
  component->SetRollUpState(true);
  Pump();

  // A skin with a rolled-up look: still rolled up, in the new skin's shape.
  ASSERT_TRUE(Load(RollUpSkin(), *skin));
  Pump();
  EXPECT_TRUE(component->RolledUp());
  EXPECT_EQ(form->Height(), 30);
  EXPECT_FALSE(panel->Visible());
  EXPECT_EQ(WindowRegion(form->Handle()), (std::vector<RECT>{{2, 0, 300, 30}}));

  // A skin without one: unrolled, at the face's size, with the children back.
  ASSERT_TRUE(Load(skintest::ClientSkin(), *skin));
  Pump();
  EXPECT_FALSE(component->RolledUp());
  EXPECT_EQ(form->BoundsRect(), before);
  EXPECT_TRUE(panel->Visible());
}

TEST_F(WindowStates, ClientModeWithoutARollUpPictureStaysUnrolled) {
  ASSERT_NO_FATAL_FAILURE(ClientMode(skintest::ClientSkin()));
  form->Show();
  Pump();
  const TRect before = form->BoundsRect();
  component->SetRollUpState(true);
  Pump();
  EXPECT_FALSE(component->RolledUp());
  EXPECT_EQ(form->BoundsRect(), before);
}

// A maximized client-mode form rolled up, then given a skin without a rolled-up look, is unrolled:
// Restore in its system menu must bring it back to normal instead of trying to roll it down.
TEST_F(WindowStates, RestoreWorksAfterASkinChangeDroppedTheRollUpOfAMaximizedForm) {
  ASSERT_NO_FATAL_FAILURE(ClientMode(RollUpSkin()));
  form->Show();
  Pump();
  const TRect before = form->BoundsRect();
  component->SetWindowState(wsMaximized);
  component->SetRollUpState(true);
  Pump();
  ASSERT_TRUE(component->RolledUp());
  ASSERT_TRUE(Load(skintest::ClientSkin(), *skin));
  Pump();
  ASSERT_FALSE(component->RolledUp());

  TMenuItem* items = component->GetSystemMenu();
  TMenuItem* restore = nullptr;
  for (int i = 0; i < items->Count(); ++i)
    if (items->Items(i)->Name() == "DSF_RESTORE") restore = items->Items(i);
  ASSERT_NE(restore, nullptr);
  restore->Click();
  Pump();
  EXPECT_EQ(component->WindowState(), wsNormal);
  EXPECT_EQ(form->BoundsRect(), before);
}

}  // namespace
