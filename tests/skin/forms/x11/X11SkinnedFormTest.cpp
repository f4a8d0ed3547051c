// Skinned forms on Xvfb. A dialog in frame mode: the X window is shaped by the skin's mask, the
// screen shows the skinned frame, a drag on the skinned caption moves the window, and minimized to
// the tray it leaves the screen for an icon docked into a tray manager. A window in
// client mode: the screen shows its face, a button click reaches the application, and a drag on
// its caption object moves it.
#include "SkinnedFormTestSupport.h"
#include "skin/forms/SkinMenus.h"
#include "skin/forms/SkinTrayIcon.h"
#include "skintest/ClientSkin.h"
#include "win32/WindowFrame.h"

// Xlib names a type Screen and a type Time, which the class library has as its screen object
// and a function: Xlib's go by other names in this file.
#define Screen XlibScreen
#define Time XlibTime
#include "TrayManager.h"
#include "X11Fixture.h"
#undef Screen
#undef Time

namespace x11test {
namespace {

// An application with a skin to load and a form to show, active, on the screen.
class X11FormTest : public X11Test {
 protected:
  // Each derived SetUp repeats the check after this call, because a return here leaves only this
  // function. GoogleTest skips the test body after a skip or a fatal failure, but it does not stop
  // a derived SetUp that is already running. The application has to exist before a derived fixture
  // calls Application->CreateForm.
  void SetUp() override {
    X11Test::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    scope_ = std::make_unique<ApplicationScope>();
    Application->Initialize();
    skin_ = std::make_unique<TspSkinData>(nullptr);
  }
  // Runs even when SetUp was skipped, and then the resets find null pointers and do nothing. The
  // scope goes before the skin data, so that the data the skinned forms were given outlives the
  // application.
  void TearDown() override {
    windows_.clear();
    scope_.reset();
    skin_.reset();
    X11Test::TearDown();
  }
  // Called last in a derived SetUp: an ASSERT here returns from this function only, but the
  // recorded fatal failure still keeps the test body from running. windows_ is filled once the
  // form is active, ahead of UpdateAll.
  void ShowActive() {
    form->Show();
    ASSERT_TRUE(PumpUntil([&] { return form->Active(); })) << "the form did not become active";
    windows_ = {form->Handle()};
    UpdateAll();
  }

  testsupport::TempDir dir_;
  std::unique_ptr<ApplicationScope> scope_;
  std::unique_ptr<TspSkinData> skin_;
  // Set by the derived fixture through Application->CreateForm and not deleted here.
  TForm* form = nullptr;
};

// The frame-mode fixture: a dialog at (200,150), 300 by 160, whose skin also has a mask that cuts
// into its left side. The tests derive their expected positions from these bounds.
class X11SkinnedForm : public X11FormTest {
 protected:
  void SetUp() override {
    X11FormTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    auto builder = formtest::FrameSkin();
    builder.Picture("mask.bmp", formtest::LeftCutMask(), "mask");
    ASSERT_TRUE(skin_->LoadFromFile(builder.Write(dir_.path())));
    Application->CreateForm(form);
    form->SetBounds(200, 150, 300, 160);
    skinned = new TspSkinnedForm(form);
    skinned->SetSkinData(skin_.get());
    ShowActive();
  }
  // True only for IsViewable, so a window that is mapped inside an unmapped parent counts as not
  // shown. A failed attribute query also gives false, which lets callers poll with it.
  bool Mapped(Window window) {
    XWindowAttributes attributes{};
    XSync(probe(), False);
    return XGetWindowAttributes(probe(), window, &attributes) && attributes.map_state == IsViewable;
  }

  TspSkinnedForm* skinned = nullptr;
};

// The captured area starts 10 pixels left of the window to take in some bare root. With the window
// at (200,150) the area is 310 wide from x 190, so at(201,230) reads element 80 * 310 + 11 =
// 24811.
TEST_F(X11SkinnedForm, ScreenShowsTheShapedSkinnedFrame) {
  RECT window;
  GetWindowRect(form->Handle(), &window);
  const RECT area{window.left - 10, window.top, window.right, window.bottom};
  const std::vector<std::uint32_t> shown = Screenshot(area);
  const int width = area.right - area.left;
  auto at = [&](int x, int y) { return shown[std::size_t((y - area.top) * width + (x - area.left))]; };
  const std::uint32_t root = at(area.left + 2, window.top + 80);
  // If the root had the border's colour, the next two checks could not tell a cut pixel from a
  // drawn one. In this row the mask removes column 1 and the border begins at column 2.
  EXPECT_NE(root, formtest::kBorder);
  EXPECT_EQ(at(window.left + 1, window.top + 80), root) << "cut away by the mask";
  EXPECT_EQ(at(window.left + 2, window.top + 80), formtest::kBorder);
  EXPECT_EQ(at(window.left + 150, window.top + 20), formtest::kBand);
  EXPECT_EQ(at(window.left + 288, window.top + 8), formtest::kCloseNormal);
}

TEST_F(X11SkinnedForm, ADragOnTheSkinnedCaptionMovesTheWindow) {
  RECT window;
  GetWindowRect(form->Handle(), &window);
  const POINT grip{window.left + 100, window.top + 12};
  // The grip has to count as caption, or the drag below would test something else.
  ASSERT_EQ(SendMessage(form->Handle(), WM_NCHITTEST, 0, MAKELPARAM(grip.x, grip.y)), HTCAPTION);
  // The pointer goes to the target through a point between. Both moves are measured from the grip,
  // so the total is 90 by 60 and not the sum of the two: 200 + 90 = 290 and 150 + 60 = 210.
  Tool({"xdotool", "mousemove", "--sync", std::to_string(grip.x), std::to_string(grip.y), "mousedown", "1",
        "mousemove", "--sync", std::to_string(grip.x + 40), std::to_string(grip.y + 20), "mousemove", "--sync",
        std::to_string(grip.x + 90), std::to_string(grip.y + 60), "mouseup", "1"});
  ASSERT_TRUE(PumpUntil([&] { return form->Left() == 290 && form->Top() == 210; }))
      << "the dialog is at " << form->Left() << "," << form->Top();
  windows_ = {form->Handle()};
  UpdateAll();
  int x = 0, y = 0;
  Window child = 0;
  // Asks the X server where the window's origin lies on the root, so the test does not rest on the
  // form's own Left and Top alone.
  XTranslateCoordinates(probe(), XOf(form->Handle()), DefaultRootWindow(probe()), 0, 0, &x, &y, &child);
  EXPECT_EQ(x, 290);
  EXPECT_EQ(y, 210);
}

// What a compositing manager reads: the menu's opacity as a property of its own X window.
TEST_F(X11SkinnedForm, ABlendedMenuCarriesItsOpacityForTheCompositingManager) {
  // The menu's blend value of 128 is one byte and the window property is 32 bits wide. The
  // expected number repeats the byte four times: 128 * 0x01010101 = 0x80808080.
  skinned->SetMenusAlphaBlend(true);
  skinned->SetMenusAlphaBlendValue(128);
  auto* menu = new TspSkinPopupMenu(form);
  auto* item = new TMenuItem(menu);
  item->SetCaption("Blended");
  menu->Items()->Add(item);
  menu->Popup(form->Left() + 40, form->Top() + 60);
  TspSkinMenu* manager = skinned->SkinMenu();
  // Count is tested first, so Window(0) is not asked for before the menu has a window.
  ASSERT_TRUE(PumpUntil([&] { return manager->Count() == 1 && IsWindowVisible(manager->Window(0)->Handle()); }));
  const Window popup = XOf(manager->Window(0)->Handle());
  XSync(probe(), False);
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  ASSERT_EQ(XGetWindowProperty(probe(), popup, XInternAtom(probe(), "_NET_WM_WINDOW_OPACITY", False), 0, 1, False,
                               AnyPropertyType, &type, &format, &count, &after, &data),
            Success);
  const bool one = data && format == 32 && count == 1;
  // Xlib hands over 32-bit format items as an array of unsigned long, even where that type has 64
  // bits, hence the cast and the narrowing below. The value is copied before XFree, and the
  // assertion waits until after it so that a failure does not leak the buffer.
  const unsigned long opacity = one ? *reinterpret_cast<unsigned long*>(data) : 0;
  if (data) XFree(data);
  ASSERT_TRUE(one) << "no opacity property on the menu's window";
  EXPECT_EQ(std::uint32_t(opacity), 0x80808080u);
  manager->Hide();
}

TEST_F(X11SkinnedForm, MinimizedToTheTrayTheFormLeavesTheScreenAndADoubleClickOnTheIconBringsItBack) {
  TrayManager tray;
  ASSERT_TRUE(tray.running());
  const Window formWindow = XOf(form->Handle());
  auto* icon = new TspTrayIcon(form);
  icon->SetHint("Tarnwick");
  skinned->SetTrayIcon(icon);
  // There is no event to wait for when nothing should happen, so the test pumps for a fixed time
  // before it looks at the tray.
  PumpFor(50);
  EXPECT_TRUE(tray.Docked().empty()) << "the bound icon waits for the form to go to the tray";

  skinned->MinimizeToTray();
  Window docked = 0;
  // Docked alone is not enough: the icon must also be viewable, since its position is used for
  // real clicks below.
  ASSERT_TRUE(PumpUntil([&] {
    const std::vector<Window> icons = tray.Docked();
    if (icons.empty() || !Mapped(icons.front())) return false;
    docked = icons.front();
    return true;
  })) << "the icon docked into the tray";
  ASSERT_TRUE(PumpUntil([&] { return !Mapped(formWindow); })) << "the form left the screen";

  XWindowAttributes attributes{};
  XGetWindowAttributes(probe(), docked, &attributes);
  int x = 0, y = 0;
  Window child = 0;
  // The icon lies inside the tray's window, so its origin is translated to root coordinates before
  // half its size is added to aim at the centre. The two clicks come 60 ms apart to count as a
  // double click.
  XTranslateCoordinates(probe(), docked, DefaultRootWindow(probe()), 0, 0, &x, &y, &child);
  Tool({"xdotool", "mousemove", std::to_string(x + attributes.width / 2), std::to_string(y + attributes.height / 2),
        "click", "--repeat", "2", "--delay", "60", "1"});
  // The X window is looked up again on each try instead of using formWindow, so the check does not
  // depend on the form keeping the same one.
  ASSERT_TRUE(PumpUntil([&] { return Mapped(XOf(form->Handle())); })) << "the form came back";
  EXPECT_FALSE(IsIconic(form->Handle()));
  ASSERT_TRUE(PumpUntil([&] { return tray.Docked().empty(); })) << "the icon left the tray";
}

// The client-mode fixture: a borderless form without a skinned frame. The 400 by 300 asked for is
// not the final size, as the first test finds a client width of 785 once the skin is set.
class X11ClientModeForm : public X11FormTest {
 protected:
  void SetUp() override {
    X11FormTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_TRUE(skin_->LoadFromFile(skintest::ClientSkin().Write(dir_.path())));
    Application->CreateForm(form);
    form->SetBorderStyle(bsNone);
    form->SetBounds(100, 80, 400, 300);
    skinned = new TspSkinnedForm(form);
    skinned->SetSupportNCArea(false);
    skinned->SetSkinData(skin_.get());
    skinned->OnMouseUpEvent = [this](const std::string& id, int, int, const TRect&, TMouseButton) { ups.push_back(id); };
    ShowActive();
  }
  // Takes screen coordinates and passes through the midpoint, so the window gets a move with the
  // button down before the last one. From (400,90) to (480,150) it stops at (440,120).
  void Drag(POINT from, POINT to) {
    Tool({"xdotool", "mousemove", "--sync", std::to_string(from.x), std::to_string(from.y), "mousedown", "1",
          "mousemove", "--sync", std::to_string((from.x + to.x) / 2), std::to_string((from.y + to.y) / 2), "mousemove",
          "--sync", std::to_string(to.x), std::to_string(to.y), "mouseup", "1"});
  }

  TspSkinnedForm* skinned = nullptr;
  // The ids of the skin objects that reported a mouse-up, in order; the tests compare the whole
  // list, so an extra release fails them too.
  std::vector<std::string> ups;
};

TEST_F(X11ClientModeForm, TheFaceShowsAndAButtonClickReachesTheApplication) {
  ASSERT_EQ(form->ClientWidth(), 785);
  RECT window;
  GetWindowRect(form->Handle(), &window);
  const std::vector<std::uint32_t> shown = Screenshot(window);
  const int width = window.right - window.left;
  // Coordinates here count from the window's corner, unlike in the frame test, because the
  // screenshot covers exactly the window. The click below adds the corner back to hit the same
  // button pixel.
  auto at = [&](int x, int y) { return shown[std::size_t(y * width + x)]; };
  EXPECT_EQ(at(400, 300), skintest::kFace);
  EXPECT_EQ(at(150, 50), skintest::kFaceButton);

  const int x = window.left + 150, y = window.top + 50;
  Tool({"xdotool", "mousemove", "--sync", std::to_string(x), std::to_string(y), "click", "1"});
  ASSERT_TRUE(PumpUntil([&] { return !ups.empty(); })) << "no mouse-up reached the application";
  EXPECT_EQ(ups, std::vector<std::string>{"Go"});
}

TEST_F(X11ClientModeForm, ADragOnTheCaptionObjectMovesTheWindow) {
  RECT window;
  GetWindowRect(form->Handle(), &window);
  Drag(POINT{window.left + 300, window.top + 10}, POINT{window.left + 380, window.top + 70});
  // The fixture puts the form at (100,80) and the drag covers 80 by 60, which gives (180,140).
  ASSERT_TRUE(PumpUntil([&] { return form->Left() == 180 && form->Top() == 140; }))
      << "the window is at " << form->Left() << "," << form->Top();
  windows_ = {form->Handle()};
  UpdateAll();
  int x = 0, y = 0;
  Window child = 0;
  XTranslateCoordinates(probe(), XOf(form->Handle()), DefaultRootWindow(probe()), 0, 0, &x, &y, &child);
  EXPECT_EQ(x, 180);
  EXPECT_EQ(y, 140);
  // The release that ends a drag is still reported, once, for the caption object.
  EXPECT_EQ(ups, std::vector<std::string>{"Caption"});
}

}  // namespace
}  // namespace x11test
