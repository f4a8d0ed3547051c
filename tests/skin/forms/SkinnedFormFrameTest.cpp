// The skinned form's take-over of the window procedure, its non-client size, hit-test codes,
// frame pixels, size limits, window region and client backgrounds.
#include <set>
#include <tuple>
#include <utility>

#include "SkinnedFormTestPeer.h"
#include "SkinnedFormTestSupport.h"
#include "skin/draw/EffectBmp.h"
#include "win32/Input.h"
#include "win32/WindowFrame.h"

using namespace formtest;

// The counting wrapper goes in before the component does, so the component saves the wrapper as
// the procedure it forwards to. A message that leaves the count at zero was therefore answered by
// the component alone.
TEST_F(SkinnedFormGui, TakeOverRecreatesTheWindowOnceAndDestructionGivesTheProcedureBack) {
  form->HandleNeeded();
  int creates = 0, seen = 0;
  TWndMethod original = form->WindowProc;
  form->WindowProc = [&](TMessage& m) {
    ++seen;
    if (m.Msg == WM_CREATE) ++creates;
    original(m);
  };
  HWND before = form->Handle();
  Unskinned();
  EXPECT_EQ(creates, 1);
  EXPECT_FALSE(IsWindow(before));
  // The frame's insets come only from the component's procedure.
  RECT r{0, 0, 300, 160};
  // Creating the window has already sent messages through the wrapper, so the count restarts here.
  seen = 0;
  // With a wParam of FALSE, lParam is a plain RECT, the window rectangle going in and the client
  // rectangle coming out. From 300 x 160 the built-in frame takes 3 at the left, right and bottom
  // and 22 at the top.
  SendMessage(form->Handle(), WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&r));
  EXPECT_EQ(r, (RECT{3, 22, 297, 157}));
  EXPECT_EQ(seen, 0) << "the component answers the frame size itself";
  SendMessage(form->Handle(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>("Dialog"));
  EXPECT_GT(seen, 0) << "the rest goes on to the saved procedure";
  EXPECT_TRUE(form->BorderIcons().Empty());

  delete component;
  component = nullptr;
  RECT plain{0, 0, 300, 160};
  // Perform hands the message to the form's current WindowProc, so a leftover hook of the deleted
  // component would show here.
  form->Perform(WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&plain));
  EXPECT_NE(plain, (RECT{3, 22, 297, 157})) << "the form's own procedure is back";
}

TEST_F(SkinnedFormGui, FormGoesWithItsComponent) {
  Skinned();
  form->Show();
  Pump();
  // Both pointers dangle once the form is gone, so they are cleared. The pump that follows shows
  // that nothing still queued reaches the destroyed objects.
  delete form;  // the component goes with its owner, after the form's window
  form = nullptr;
  component = nullptr;
  Pump();
}

TEST_F(SkinnedFormGui, OwnerThatIsNotAFormIsRefused) {
  TComponent owner(nullptr);
  EXPECT_THROW(TspSkinnedForm bad(&owner), EInvalidCast);
}

TEST_F(SkinnedFormGui, NonClientInsetsFollowTheSkinOrTheBuiltInFrame) {
  // The rectangle is taken by value and changed in place by the message, so each call starts from
  // its own window rectangle.
  auto calc = [this](RECT r) {
    SendMessage(form->Handle(), WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&r));
    return r;
  };
  Unskinned();
  EXPECT_EQ(calc(RECT{0, 0, 300, 160}), (RECT{3, 22, 297, 157}));
  form->SetBorderStyle(bsToolWindow);
  // The tool window's caption is 4 pixels lower in height, which moves the client's top from 22 to
  // 18; the other three insets stay at 3.
  EXPECT_EQ(calc(RECT{0, 0, 300, 160}), (RECT{3, 18, 297, 157}));
  form->SetBorderStyle(bsSizeable);
  // Never a crossed client rectangle.
  EXPECT_EQ(calc(RECT{0, 0, 4, 10}), (RECT{3, 22, 3, 22}));

  ASSERT_TRUE(Load(FrameSkin(), *skin));
  component->SetSkinData(skin.get());
  EXPECT_EQ(calc(RECT{0, 0, 300, 160}), (RECT{4, 24, 296, 156}));
  // The same rule away from the origin: left 10 + 4 = 14 and top 10 + 24 = 34, while right and
  // bottom would both be 12 - 4 = 8 and are raised to 14 and 34.
  EXPECT_EQ(calc(RECT{10, 10, 12, 12}), (RECT{14, 34, 14, 34}));
  // The client rectangle the window took.
  RECT client{};
  GetClientRect(form->Handle(), &client);
  // 300 - 4 - 4 = 292 wide and 160 - 24 - 4 = 132 high, so setting the skin has already resized
  // the real client, not only the answer to the message.
  EXPECT_EQ(client, (RECT{0, 0, 292, 132}));
}

namespace {
// A point relative to the window's top-left corner, not the client's, with the hit code expected
// there for a 300 x 160 window.
struct Probe {
  int x, y;
  LRESULT code;
};
}  // namespace

TEST_F(SkinnedFormGui, SkinnedHitCodesOverTheFrame) {
  Skinned();
  // (288, 8) lies in the close button, whose rectangle is 280,0,296,16, so it gives HTOBJECT and
  // not a sizing code although it is near the top edge. (5, 80) is just past the left inset of 4
  // and already client.
  const Probe probes[] = {{1, 80, HTLEFT},       {298, 80, HTRIGHT},    {150, 1, HTTOP},       {150, 158, HTBOTTOM},
                          {1, 1, HTTOPLEFT},     {298, 1, HTTOPRIGHT},  {1, 158, HTBOTTOMLEFT}, {298, 158, HTBOTTOMRIGHT},
                          {100, 12, HTCAPTION},  {150, 80, HTCLIENT},   {288, 8, HTOBJECT},    {5, 80, HTCLIENT}};
  for (const Probe& p : probes) EXPECT_EQ(Hit(p.x, p.y), p.code) << p.x << "," << p.y;
}

TEST_F(SkinnedFormGui, MaskDecidesWhatIsNearTheEdge) {
  auto builder = FrameSkin();
  // With a border of 2, the point (3, 80) is beyond the sizing strip but still inside the left
  // inset of 4. It is neither edge, caption nor client, which leaves HTOBJECT.
  builder.Set("FORMINFO", "borderwidth", "2");
  Skinned(builder);
  EXPECT_EQ(Hit(3, 80), HTOBJECT) << "every probe inside the window";
  builder.Picture("mask.bmp", LeftCutMask(), "mask");
  ASSERT_TRUE(Load(builder, *skin));
  form->SetBounds(100, 100, 300, 160);
  // Two pixels left of the point the mask is cut.
  EXPECT_EQ(Hit(3, 80), HTLEFT);
  EXPECT_EQ(Hit(150, 80), HTCLIENT);
  EXPECT_EQ(Hit(100, 12), HTCAPTION);
}

TEST_F(SkinnedFormGui, NoSizingCodeWhenTheFormCannotBeSized) {
  Skinned();
  // Samples all four edges every 3 pixels and collects the distinct codes. The size is read on
  // each call because rolling up, maximizing and minimizing change it between calls.
  auto edgeCodes = [this] {
    std::set<LRESULT> codes;
    const int w = form->Width(), h = form->Height();
    for (int x = 0; x < w; x += 3) codes.insert(Hit(x, 0)), codes.insert(Hit(x, h - 1));
    for (int y = 0; y < h; y += 3) codes.insert(Hit(0, y)), codes.insert(Hit(w - 1, y));
    return codes;
  };
  // The eight sizing codes are consecutive, from HTLEFT (10) to HTBOTTOMRIGHT (17), so one range
  // test covers every edge and corner.
  auto noSizing = [](const std::set<LRESULT>& codes) {
    for (LRESULT c : codes)
      if (c >= HTLEFT && c <= HTBOTTOMRIGHT) return false;
    return true;
  };
  // Shows first that the sampling does find sizing codes on a normal form; without this the checks
  // below could pass by finding nothing.
  ASSERT_FALSE(noSizing(edgeCodes()));
  component->Sizeable = false;
  EXPECT_TRUE(noSizing(edgeCodes())) << "not sizeable";
  // The top strip does not go dead: (150, 1), which is HTTOP on a sizeable form, becomes part of
  // the caption.
  EXPECT_EQ(Hit(150, 1), HTCAPTION);
  component->Sizeable = true;
  component->SetRollUpState(true);
  // 24 at the top plus 4 at the bottom.
  EXPECT_EQ(form->Height(), 28) << "rolled up to the frame without its client";
  EXPECT_TRUE(noSizing(edgeCodes())) << "rolled up";
  // Unrolled before maximizing, so that each state has to suppress the sizing codes by itself.
  component->SetRollUpState(false);
  component->SetWindowState(wsMaximized);
  Pump();
  EXPECT_TRUE(noSizing(edgeCodes())) << "maximized";
  component->SetWindowState(wsMinimized);
  Pump();
  EXPECT_TRUE(noSizing(edgeCodes())) << "minimized";
}

TEST_F(SkinnedFormGui, BuiltInFrameHitCodes) {
  Unskinned();
  form->Show();
  Pump();
  // (288, 10) is in the close button. (150, 20) is below the caption but above the client, which
  // starts at row 22, so it belongs to the frame and gives HTOBJECT.
  const Probe probes[] = {{1, 80, HTLEFT},      {299, 80, HTRIGHT},   {150, 1, HTTOP},         {150, 159, HTBOTTOM},
                          {0, 0, HTTOPLEFT},    {299, 0, HTTOPRIGHT}, {0, 159, HTBOTTOMLEFT},  {299, 159, HTBOTTOMRIGHT},
                          {150, 10, HTCAPTION}, {150, 80, HTCLIENT},  {288, 10, HTOBJECT},     {150, 20, HTOBJECT}};
  for (const Probe& p : probes) EXPECT_EQ(Hit(p.x, p.y), p.code) << p.x << "," << p.y;
  form->SetBorderStyle(bsToolWindow);
  // The client now starts at row 18, so row 19, which was frame under the normal caption, is
  // client.
  EXPECT_EQ(Hit(150, 19), HTCLIENT) << "the tool window's caption is 15 high";
}

TEST_F(SkinnedFormGui, SkinnedFramePixelsAtTheDesignSizeAndLarger) {
  Skinned();
  // The form is not shown and so not active; this makes the frame paint its active look
  // regardless.
  component->AlwaysActive = true;
  // 200 x 100 is the picture's own size, where nothing moves or stretches. 300 x 160 adds 100 and
  // 60, and the probes counted from w and h must find the same parts there.
  for (SIZE size : {SIZE{200, 100}, SIZE{300, 160}}) {
    form->SetBounds(100, 100, size.cx, size.cy);
    Pump();
    auto f = Frame();
    const int w = size.cx, h = size.cy;
    SCOPED_TRACE(w);
    EXPECT_EQ(At(*f, 2, 2), kCorner) << "corner copied";
    EXPECT_EQ(At(*f, w - 5, h - 2), kRBCorner) << "bottom-right corner moved";
    EXPECT_EQ(At(*f, w / 2, 20), kBand);
    EXPECT_EQ(At(*f, 1, h / 2), kBorder);
    EXPECT_EQ(At(*f, w - 2, h / 2), kBorder);
    EXPECT_EQ(At(*f, w / 2, h - 2), kBorder);
    EXPECT_EQ(At(*f, w / 2, h / 2), 0xFFFFFFu) << "the client is not painted";
    EXPECT_EQ(At(*f, w - 12, 8), kCloseNormal) << "the close button at the caption's right end";
    // For w = 300 this is x = 278, just left of the button's edge at 280, so the band must reach
    // right up to the button.
    EXPECT_EQ(At(*f, w - 22, 8), kBand);
  }
  // The loop leaves the form at 300 x 160, and these rectangles belong to that last size.
  EXPECT_EQ(component->ObjectByName("Close")->ObjectRect, (TRect{280, 0, 296, 16}));
  EXPECT_EQ(component->ObjectByName("Caption")->ObjectRect, (TRect{4, 0, 280, 24})) << "ends at the button";
}

TEST_F(SkinnedFormGui, ObjectsFollowTheirCornerZones) {
  auto builder = FrameSkin();
  // The form is 100 wider and 60 higher than the picture. "Grow" has its top-left corner in one
  // zone and its bottom-right in the opposite one, so only the far corner moves: 170 + 100 = 270
  // and 98 + 60 = 158. "Right" lies wholly in the top-right zone and shifts by 100 without
  // growing.
  builder.Object("Grow", "userobject", {{"skinrect", "10,10,170,98"}})
      .Object("Right", "userobject", {{"skinrect", "165,2,170,6"}});
  Skinned(builder);
  Frame();
  EXPECT_EQ(component->ObjectByName("Grow")->ObjectRect, (TRect{10, 10, 270, 158}));
  EXPECT_EQ(component->ObjectByName("Right")->ObjectRect, (TRect{265, 2, 270, 6}));
}

TEST_F(SkinnedFormGui, InactiveFormWithAutoRenderingIsDarkened) {
  auto builder = FrameSkin();
  builder.Set("FORMINFO", {{"autorenderinginactiveimage", "1"}, {"inactiveeffect", "iedarkness"}});
  Skinned(builder);
  // The expected darkened band colour.
  auto band = skintest::SolidBitmap(1, 1, TColor(RGB(0, 255, 0)));
  // The expected colour comes from running the same effect on a single band-coloured pixel, so the
  // test does not depend on the effect's rounding.
  TspEffectBmp effect(band->Handle());
  effect.ChangeDarkness(0.3f);
  auto expected = skintest::SolidBitmap(1, 1, clWhite);
  effect.Draw(expected->Canvas()->Handle(), 0, 0);
  const std::uint32_t dark = At(*expected, 0, 0);
  // If the effect left the colour as it was, the comparison below could not tell a darkened frame
  // from a plain one.
  ASSERT_NE(dark, kBand);

  ASSERT_FALSE(component->GetFormActive());
  EXPECT_EQ(At(*Frame(), 150, 20), dark);
  component->AlwaysActive = true;
  EXPECT_EQ(At(*Frame(), 150, 20), kBand);
}

TEST_F(SkinnedFormGui, ObjectLitWhenTheFormLosesTheActivationIsNormalAfter) {
  Skinned();
  form->Show();
  Pump();
  ASSERT_TRUE(component->GetFormActive());
  TspActiveSkinObject* close = component->ObjectByName("Close");
  ASSERT_NE(close, nullptr);
  // ObjectRect is in window coordinates, so the same x and y serve for moving the pointer through
  // Screen and for reading the frame's pixel.
  const int x = close->ObjectRect.left + 2, y = close->ObjectRect.top + 2;
  input().MoveMouse(Screen(x, y));
  Pump();
  ASSERT_TRUE(close->FIsActive);
  EXPECT_EQ(At(*Frame(), x, y), kCloseActive);

  // Another form takes the activation with the pointer still over the button: the inactive form
  // hit-tests nothing, so only the activation itself can let the button go.
  TForm* second = TForm::CreateNew(Application);
  second->SetBounds(900, 700, 100, 100);
  second->Show();
  Pump();
  ASSERT_FALSE(component->GetFormActive());
  EXPECT_FALSE(close->FIsActive);
  EXPECT_FALSE(close->FMouseInside);
  EXPECT_EQ(At(*Frame(), x, y), kCloseNormal);
  delete second;
}

TEST_F(SkinnedFormGui, MoveLoopCutsAMorphShortAndTheFrameShowsTheNormalLookAfter) {
  Skinned();
  form->Show();
  Pump();
  TspActiveSkinObject* close = component->ObjectByName("Close");
  ASSERT_NE(close, nullptr);
  // Makes the change to the active look gradual, so there is an intermediate state to interrupt.
  // After 50 ms the factor must lie strictly between 0 and 1, or the rest of the test would prove
  // nothing.
  close->morphing = true;
  const int x = close->ObjectRect.left + 2, y = close->ObjectRect.top + 2;
  input().MoveMouse(Screen(x, y));
  Pump();
  Advance(50);
  ASSERT_TRUE(close->FIsActive);
  ASSERT_GT(close->FMorphFactor, 0.0);
  ASSERT_LT(close->FMorphFactor, 1.0);

  // Sent directly, without a real drag, so only the handling of the message itself can reset the
  // button. The look has to jump to normal at once, not morph back.
  SendMessage(form->Handle(), WM_ENTERSIZEMOVE, 0, 0);
  EXPECT_FALSE(close->FIsActive);
  EXPECT_EQ(close->FMorphFactor, 0.0);
  // Nothing is left to morph back during the move.
  Advance(25);
  // A timer still running here would mean the reset had left an unfinished morph.
  EXPECT_FALSE(component->ObjectHost().MorphTimer()->Enabled());
  SendMessage(form->Handle(), WM_EXITSIZEMOVE, 0, 0);
  EXPECT_EQ(At(*Frame(), x, y), kCloseNormal);
}

TEST_F(SkinnedFormGui, FormBelowItsMinimumGetsNoSkinnedFramePaint) {
  Skinned();
  // The width of 300 is below this minimum of 400, so the paint leaves the bitmap white even at
  // (150, 20), where the caption band would be.
  component->MinWidth = 400;
  form->SetBounds(100, 100, 300, 160);
  auto f = Frame();
  EXPECT_EQ(At(*f, 150, 20), 0xFFFFFFu);
}

TEST_F(SkinnedFormGui, BuiltInFrameBandStripesAndButtons) {
  Unskinned();
  auto f = Frame();
  // The buttons are 17 x 17 and are packed leftwards from the right inset at 300 - 3 = 297: close
  // from 280, maximize from 263, minimize from 246, roll-up from 229. The system menu button
  // stands alone at the left inset.
  for (auto [name, rect] : {std::pair{"closebutton", TRect{280, 4, 297, 21}}, std::pair{"maxbutton", TRect{263, 4, 280, 21}},
                            std::pair{"minbutton", TRect{246, 4, 263, 21}}, std::pair{"rollupbutton", TRect{229, 4, 246, 21}},
                            std::pair{"sysmenubutton", TRect{3, 4, 20, 21}}})
    EXPECT_EQ(component->ObjectByName(name)->ObjectRect, rect) << name;
  // The tray button exists as an object but stays hidden, so it takes no place in the row.
  EXPECT_FALSE(component->ObjectByName("traybutton")->FIsVisible);
  EXPECT_EQ(At(*f, 282, 6), Rgb(clBtnFace)) << "button face";
  EXPECT_EQ(At(*f, 40, 5), Rgb(clBtnHighlight)) << "first stripe";
  EXPECT_EQ(At(*f, 40, 6), Rgb(clBtnShadow));
  EXPECT_EQ(At(*f, 0, 0), Rgb(cl3DLight));
  EXPECT_EQ(At(*f, 1, 1), Rgb(clBtnHighlight));
  EXPECT_EQ(At(*f, 299, 159), Rgb(cl3DDkShadow));
  EXPECT_EQ(At(*f, 150, 80), 0xFFFFFFu);

  form->SetBorderStyle(bsToolWindow);
  Frame();
  // Tool window buttons are 13 x 13: 297 - 13 = 284 and 4 + 13 = 17.
  EXPECT_EQ(component->ObjectByName("closebutton")->ObjectRect, (TRect{284, 4, 297, 17}));
  component->SetShowIcon(true);
  Frame();
  // With the icon shown, the system menu button takes the icon's size. It is asked of the
  // component, so the test assumes no fixed icon size.
  int iw = 0, ih = 0;
  SkinnedFormTestPeer::GetIconSize(*component, iw, ih);
  EXPECT_EQ(component->ObjectByName("sysmenubutton")->ObjectRect, (TRect{3, 4, 3 + iw, 4 + ih}));
}

TEST_F(SkinnedFormGui, MinMaxInfoAndTheSizeLoopStopAtTheMinimum) {
  Skinned();
  MINMAXINFO info{};
  SendMessage(form->Handle(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  // With no limits set, the minimum width is the picture's 200 and the minimum height is the frame
  // without any client, 24 + 4 = 28.
  EXPECT_EQ(info.ptMinTrackSize.x, 200);
  EXPECT_EQ(info.ptMinTrackSize.y, 28);
  // An explicit limit replaces only its own value: the width becomes 250, while the minimum height
  // stays at 28, as the drag below shows.
  component->MinWidth = 250;
  component->MaxHeight = 300;
  SendMessage(form->Handle(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  EXPECT_EQ(info.ptMinTrackSize.x, 250);
  EXPECT_EQ(info.ptMaxTrackSize.y, 300);

  form->Show();
  Pump();
  // The script is set before the press because the press enters the size loop, which takes its
  // input from the script. The last point lies far beyond the top-left of the window, so both
  // dimensions run into their minimum.
  host().SetScript(input().DragSteps({Screen(150, 100), Screen(-300, -300)}));
  input().Press(Screen(298, 158));
  Pump();
  EXPECT_TRUE(host().ScriptDone());
  EXPECT_EQ(form->Width(), 250);
  EXPECT_EQ(form->Height(), 28);
}

// The window manager sizes the window by what the form tells it: a sizeable form's own limits, a
// fixed one's size as both minimum and maximum, or it maximizes the window to a size the face
// never paints.
TEST_F(SkinnedFormGui, TheWindowManagerLearnsASizeableFormsLimitsAndAFixedFormsSize) {
  Skinned();
  component->MinWidth = 250;
  component->MaxHeight = 300;
  form->Show();
  Pump();
  // Reads what the host holds for the window. A lambda that returns a value cannot use ASSERT, so
  // a missing state is reported and then answered with zero sizes.
  auto limits = [&] {
    const platform::host::HostWindowState* state = host().HostStateOf(form->Handle());
    EXPECT_NE(state, nullptr);
    return state ? std::pair{state->minimumSize, state->maximumSize} : std::pair{SIZE{}, SIZE{}};
  };
  auto [minimum, maximum] = limits();
  EXPECT_EQ(minimum.cx, 250);
  EXPECT_EQ(minimum.cy, 28);
  EXPECT_EQ(maximum.cy, 300);
  EXPECT_GT(maximum.cx, 300) << "as wide as the screen allows";

  // The bounds give 420 - 100 = 320 by 280 - 100 = 180. Minimum and maximum both take that size,
  // although MinWidth and MaxHeight are still set.
  component->Sizeable = false;
  form->SetBoundsRect(TRect{100, 100, 420, 280});
  Pump();
  std::tie(minimum, maximum) = limits();
  EXPECT_EQ(minimum.cx, 320);
  EXPECT_EQ(minimum.cy, 180);
  EXPECT_EQ(maximum.cx, 320);
  EXPECT_EQ(maximum.cy, 180);

  component->Sizeable = true;
  form->SetBoundsRect(TRect{100, 100, 400, 260});
  Pump();
  std::tie(minimum, maximum) = limits();
  // The component's own limits apply again, so the fixed size of 320 x 180 must not linger in the
  // host.
  EXPECT_EQ(minimum.cx, 250) << "sizeable again";
  EXPECT_EQ(maximum.cy, 300);
}

using formtest::WindowRegion;

TEST_F(SkinnedFormGui, RegionFromTheMaskAtAnySize) {
  auto builder = FrameSkin();
  builder.Picture("mask.bmp", LeftCutMask(), "mask");
  Skinned(builder);
  form->SetBounds(100, 100, 200, 100);
  Pump();
  EXPECT_EQ(WindowRegion(form->Handle()), (std::vector<RECT>{{2, 0, 200, 100}}));
  // Five resizes with no pump between them; only the last size, 304 x 164, may decide the region.
  // The cut stays 2 pixels wide because it lies at the left edge, which does not stretch.
  for (int i = 0; i < 5; ++i) form->SetBounds(100, 100, 300 + i, 160 + i);
  Pump();
  EXPECT_EQ(WindowRegion(form->Handle()), (std::vector<RECT>{{2, 0, 304, 164}}));
  // The mask rectangle grew to hold the client (4, 8, 196, 96 in the picture). A point on its top
  // row left of it is read from the top part, whose rows end above it.
  EXPECT_EQ(SkinnedFormTestPeer::MaskRectArea(*component), (TRect{4, 8, 300, 160}));
  EXPECT_FALSE(SkinnedFormTestPeer::PtInMask(*component, TPoint{2, 8}));
  EXPECT_TRUE(SkinnedFormTestPeer::PtInMask(*component, TPoint{2, 9}));
  EXPECT_FALSE(SkinnedFormTestPeer::PtInMask(*component, TPoint{1, 50}));

  // Switching the skin off must remove the region as well, or the plain window would stay cut to
  // the mask. The border icons, which the take-over empties, come back too.
  SkinnedFormTestPeer::SetSkinnableForm(*component, false);
  Pump();
  EXPECT_TRUE(WindowRegion(form->Handle()).empty());
  EXPECT_TRUE(form->BorderIcons().Contains(biSystemMenu));
  EXPECT_TRUE(form->BorderIcons().Contains(biMinimize));
}

TEST_F(SkinnedFormGui, SwitchingTheSkinWhileMaximizedComesBackMaximized) {
  Skinned();
  form->Show();
  component->SetWindowState(wsMaximized);
  Pump();
  // Recorded while skinned, to prove at the end that switching the skin off and on again gives
  // exactly the same bounds.
  const TRect maximized = form->BoundsRect();
  SkinnedFormTestPeer::SetSkinnableForm(*component, false);
  Pump();
  // Without the skin the form itself carries the maximized state, which has to be handed over from
  // the component and later back.
  EXPECT_EQ(form->WindowState(), wsMaximized);
  EXPECT_TRUE(form->Visible());
  SkinnedFormTestPeer::SetSkinnableForm(*component, true);
  Pump();
  // Skinned, the component keeps the state and the form only its bounds.
  EXPECT_EQ(component->WindowState(), wsMaximized);
  EXPECT_EQ(form->WindowState(), wsNormal);
  EXPECT_EQ(form->BoundsRect(), maximized);
  EXPECT_TRUE(form->Visible());
}

TEST_F(SkinnedFormGui, RegionWithoutMaskOrWithoutBorder) {
  Skinned();
  EXPECT_EQ(WindowRegion(form->Handle()), (std::vector<RECT>{{0, 0, 300, 160}}));
  form->SetBorderStyle(bsNone);
  // Applies the skin data again so that the region is worked out for the new border style; a form
  // without a border gets none.
  SkinnedFormTestPeer::ChangeSkinData(*component);
  Pump();
  EXPECT_TRUE(WindowRegion(form->Handle()).empty());
}

// Passes a bitmap's device context with the erase message, so the background is painted into the
// bitmap. It starts out white, so a spot left unpainted shows in the checks.
class Backgrounds : public SkinnedFormGui {
 protected:
  // The client background as WM_ERASEBKGND paints it.
  std::unique_ptr<TBitmap> Client() {
    RECT client{};
    GetClientRect(form->Handle(), &client);
    auto bitmap = skintest::SolidBitmap(client.right, client.bottom, clWhite);
    SendMessage(form->Handle(), WM_ERASEBKGND, reinterpret_cast<WPARAM>(bitmap->Canvas()->Handle()), 0);
    return bitmap;
  }
};

TEST_F(Backgrounds, ClientPieceTiledOrStretched) {
  Skinned();
  auto tiled = Client();
  // The piece is 192 x 72 and the client 292 x 132, so tiles start at x = 0 and 192 and at y = 0
  // and 72, each with the marker in its top-left corner.
  for (POINT p : {POINT{0, 0}, POINT{192, 0}, POINT{0, 72}, POINT{192, 72}}) EXPECT_EQ(At(*tiled, p.x, p.y), kMarker);
  EXPECT_EQ(At(*tiled, 3, 3), kClient);

  // The 2 x 2 marker of the 192 x 72 piece, stretched over the 300 x 160 window by each type.
  struct Case {
    const char* type;
    POINT marker[2];
    POINT client[2];
  };
  // The marker grows to about 3 pixels wide (2 x 300 / 192) and 4 high (2 x 160 / 72). "stfull"
  // stretches both ways and never repeats. "sthorz" repeats across, at x = 192, and stretches only
  // in height, so (0, 3) is marker and (2, 0) is not. "stvert" repeats down, at y = 72, and
  // stretches only in width.
  const Case cases[] = {{"stfull", {{2, 2}, {0, 3}}, {{192, 0}, {0, 72}}},
                        {"sthorz", {{0, 3}, {192, 3}}, {{2, 0}, {0, 72}}},
                        {"stvert", {{2, 0}, {2, 72}}, {{0, 2}, {192, 0}}}};
  for (const Case& c : cases) {
    auto builder = FrameSkin();
    builder.Set("FORMINFO", {{"stretcheffect", "1"}, {"stretchtype", c.type}});
    ASSERT_TRUE(Load(builder, *skin));
    form->SetBounds(100, 100, 300, 160);
    Pump();
    auto stretched = Client();
    for (POINT p : c.marker) EXPECT_EQ(At(*stretched, p.x, p.y), kMarker) << c.type << " " << p.x << "," << p.y;
    for (POINT p : c.client) EXPECT_EQ(At(*stretched, p.x, p.y), kClient) << c.type << " " << p.x << "," << p.y;
  }
}

TEST_F(Backgrounds, BackgroundPictureTiledAndOutOfRangeIndex) {
  skintest::PictureSpec back;
  back.width = 10, back.height = 10, back.background = 0x404040;
  back.fills = {{RECT{0, 0, 1, 1}, 0xFF8000}};
  auto builder = FrameSkin();
  builder.ActivePicture("back.bmp", back).Set("FORMINFO", "bgpictureindex", "1");
  Skinned(builder);
  auto c = Client();
  // (10, 10) is the first pixel of a second tile in both directions and shows the marked corner;
  // its right neighbour is already plain.
  EXPECT_EQ(At(*c, 10, 10), 0xFF8000u);
  EXPECT_EQ(At(*c, 11, 10), 0x404040u);

  // The picture sits at index 1, the last valid one, so 2 tests the first index past the end and 7
  // one well beyond it.
  for (const char* index : {"7", "2"}) {
    auto bad = FrameSkin();
    bad.ActivePicture("back.bmp", back).Set("FORMINFO", "bgpictureindex", index);
    ASSERT_TRUE(Load(bad, *skin));
    auto fallback = Client();
    EXPECT_EQ(At(*fallback, 192, 0), kMarker) << "the client piece instead, index " << index;
  }
}

TEST_F(Backgrounds, LogoCentred) {
  Skinned();
  auto logo = skintest::SolidBitmap(20, 10, TColor(RGB(0x12, 0x34, 0x56)));
  component->SetLogoBitMap(logo.get());
  auto c = Client();
  // The logo's corner is at (292 - 20) / 2 = 136 and (132 - 10) / 2 = 61, so it covers columns 136
  // to 155 and rows 61 to 70. The four probes test both sides of its left and right edges.
  EXPECT_EQ(At(*c, 136, 61), 0x123456u);
  EXPECT_EQ(At(*c, 135, 61), kClient);
  EXPECT_EQ(At(*c, 155, 70), 0x123456u);
  EXPECT_EQ(At(*c, 156, 70), kClient);
}

TEST_F(SkinnedFormGui, ShownSkinnedFormDropsTheClassicMenuBarBand) {
  auto* menu = new TMainMenu(form);
  auto* item = new TMenuItem(menu);
  item->SetCaption("&File");
  menu->Items()->Add(item);
  // The menu is attached before the skin, so the component meets a form that already has a classic
  // menu bar.
  form->SetMenu(menu);
  Skinned();
  form->Show();
  Pump();
  EXPECT_EQ(form->Menu(), nullptr);
  RECT client{};
  GetClientRect(form->Handle(), &client);
  // 160 - 24 - 4 = 132, the same height as without a menu.
  EXPECT_EQ(client, (RECT{0, 0, 292, 132})) << "no band taken from the frame";
}
