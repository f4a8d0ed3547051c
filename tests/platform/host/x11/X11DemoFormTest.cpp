// A demo form of the class library on Xvfb: the screen shows what the headless host composes for
// the same form (classic caption, panel, labels, a button, a picture, a shaped popup); xdotool's
// clicks and keys reach the right controls; the popup never takes the focus; the caption's move
// loop moves the X window.
#include <cstdio>

#include "vcl/ClassicMenu.h"
#include "vcl/ClassicMenuBar.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"
#include "win32/WindowFrame.h"

// Xlib names a type Screen and a type Time, which the class library has as its screen object
// and a function: Xlib's go by other names in this file.
#define Screen XlibScreen
#define Time XlibTime
#include "X11Fixture.h"
#undef Screen
#undef Time

namespace x11test {
namespace {

constexpr TRect kFormBounds{140, 120, 540, 420};
constexpr TColor kPanelColor = TColor(0x00C8E0F0);  // BGR: a pale sand
constexpr TColor kPopupColor = TColor(0x0000C8FF);  // BGR: amber

// A push button of the classic raised face that counts its clicks and the keys it gets.
class FaceButton : public TCustomControl {
 public:
  explicit FaceButton(TComponent* owner) : TCustomControl(owner) { SetTabStop(true); }
  int clicks = 0;
  std::vector<WORD> keys;
  std::function<void()> opens;

  void Click() override {
    ++clicks;
    TCustomControl::Click();
    if (opens) opens();
  }

 protected:
  void KeyDown(WORD& key, TShiftState shift) override {
    keys.push_back(key);
    TCustomControl::KeyDown(key, shift);
  }
  void Paint() override {
    RECT face = ClientRect();
    Canvas()->Brush()->SetColor(clBtnFace);
    Canvas()->FillRect(face);
    DrawEdge(Canvas()->Handle(), &face, EDGE_RAISED, BF_RECT);
    Canvas()->Brush()->SetStyle(bsClear);
    SetBkMode(Canvas()->Handle(), TRANSPARENT);
    DrawText(Canvas()->Handle(), Caption().c_str(), -1, &face, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  }
};

// A white, sunken field that takes the keys while it has the focus.
class KeyField : public TCustomControl {
 public:
  explicit KeyField(TComponent* owner) : TCustomControl(owner) { SetTabStop(true); }
  std::vector<WORD> keys;

 protected:
  void KeyDown(WORD& key, TShiftState shift) override {
    keys.push_back(key);
    TCustomControl::KeyDown(key, shift);
  }
  void Paint() override {
    RECT box = ClientRect();
    Canvas()->Brush()->SetColor(clWindow);
    Canvas()->FillRect(box);
    DrawEdge(Canvas()->Handle(), &box, EDGE_SUNKEN, BF_RECT);
  }
};

// An elliptic popup over every window, shown without activation, as drop-downs are.
class Bubble : public TCustomControl {
 public:
  explicit Bubble(TComponent* owner) : TCustomControl(owner) {}
  int clicks = 0;

  void Open(TRect screen) {
    SetBoundsRect(screen);
    HandleNeeded();
    SetWindowRgn(Handle(), CreateEllipticRgn(0, 0, screen.right - screen.left, screen.bottom - screen.top), FALSE);
    SetWindowPos(Handle(), HWND_TOPMOST, screen.left, screen.top, screen.right - screen.left,
                 screen.bottom - screen.top, SWP_SHOWWINDOW | SWP_NOACTIVATE);
  }
  bool Shown() { return HandleAllocated() && IsWindowVisible(Handle()); }
  void Click() override {
    ++clicks;
    TCustomControl::Click();
  }
  void Dispatch(TMessage& message) override {
    if (message.Msg == WM_MOUSEACTIVATE) {
      message.Result = MA_NOACTIVATE;
      return;
    }
    TCustomControl::Dispatch(message);
  }

 protected:
  void CreateParams(TCreateParams& params) override {
    TCustomControl::CreateParams(params);
    params.Style = WS_POPUP;
    params.ExStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE;
    params.WndParent = nullptr;
  }
  void Paint() override {
    const TRect all = ClientRect();
    Canvas()->Brush()->SetColor(kPopupColor);
    Canvas()->FillRect(all);
    RECT box = all;
    SetBkMode(Canvas()->Handle(), TRANSPARENT);
    DrawText(Canvas()->Handle(), "Saved", -1, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  }
};

// The form, built in code with the loading protocol; the button opens the popup below its
// right end, half over the form.
class DemoForm : public TForm {
 public:
  explicit DemoForm(TComponent* owner) : TForm(owner) {
    BeginLoading();
    SetName("DemoForm");
    SetCaption("Tarnwick demo");
    SetBorderStyle(bsSingle);
    SetPosition(poDesigned);
    SetBoundsRect(kFormBounds);
    menu = new TMainMenu(this);
    menu->SetName("MainMenu");
    for (const char* caption : {"&File", "&Edit", "&Help"}) {
      auto* item = new TMenuItem(this);
      item->SetCaption(caption);
      menu->Items()->Add(item);
    }
    SetMenu(menu);

    panel = Make<TPanel>(this, "Panel", Rect(8, 8, 384, 150));
    panel->SetParentColor(false);
    panel->SetColor(kPanelColor);
    panel->SetCaption("");
    source = Make<TLabel>(panel, "SourceLabel", Rect(12, 10, 240, 26));
    source->SetCaption("Source: holiday clip.avi");
    target = Make<TLabel>(panel, "TargetLabel", Rect(12, 34, 240, 50));
    target->SetCaption("Target: holiday clip.mp4");
    target->Font()->SetColor(clNavy);
    button = Make<FaceButton>(panel, "ConvertButton", Rect(12, 100, 112, 126));
    button->SetCaption("Convert");
    field = Make<KeyField>(this, "NameField", Rect(8, 160, 200, 182));
    picture = Make<TImage>(this, "Picture", Rect(216, 160, 264, 208));
    popup = new Bubble(this);
    popup->SetName("Bubble");
    SetActiveControl(field);
    EndLoading();
    // A picture of blocks and a disc, so that a shift or a lost row shows.
    TCanvas* canvas = picture->Canvas();
    for (int y = 0; y < 48; y += 6) {
      for (int x = 0; x < 48; x += 6) {
        canvas->Brush()->SetColor(((x + y) / 6) % 2 ? TColor(0x00306020) : TColor(0x0070E0E8));
        canvas->FillRect(Rect(x, y, x + 6, y + 6));
      }
    }
    canvas->Brush()->SetColor(clRed);
    canvas->Ellipse(10, 10, 38, 38);
    button->opens = [this] {
      const TPoint corner = button->ClientToScreen(TPoint{button->Width(), button->Height()});
      popup->Open(Rect(corner.x - 20, corner.y - 6, corner.x + 120, corner.y + 74));
    };
  }

  TMainMenu* menu = nullptr;
  TPanel* panel = nullptr;
  TLabel* source = nullptr;
  TLabel* target = nullptr;
  FaceButton* button = nullptr;
  KeyField* field = nullptr;
  TImage* picture = nullptr;
  Bubble* popup = nullptr;
  int moveLoopsEntered = 0;
  int moveLoopsLeft = 0;

  void Dispatch(TMessage& message) override {
    if (message.Msg == WM_ENTERSIZEMOVE) ++moveLoopsEntered;
    if (message.Msg == WM_EXITSIZEMOVE) ++moveLoopsLeft;
    TForm::Dispatch(message);
  }

 private:
  template <class T>
  T* Make(TWinControl* parent, const char* name, TRect bounds) {
    T* control = new T(this);
    control->SetName(name);
    control->SetBoundsRect(bounds);
    control->SetParent(parent);
    return control;
  }
};

class X11DemoForm : public X11Test {
 protected:
  void SetUp() override {
    X11Test::SetUp();
    previousMenus_ = platform::InstallService<platform::MenuPresenter>(std::make_unique<platform::ClassicMenuPresenter>());
  }
  void TearDown() override {
    // The forms go with their application, before the host they live on.
    scope_.reset();
    X11Test::TearDown();
    if (previousMenus_) platform::InstallService<platform::MenuPresenter>(std::move(previousMenus_));
  }

  // A fresh application on the current host with the demo form shown and active.
  DemoForm* ShowForm() {
    scope_.reset();
    scope_ = std::make_unique<ApplicationScope>();
    Application->Initialize();
    DemoForm* form = nullptr;
    Application->CreateForm(form);
    form->Show();
    return form;
  }

  // Waits until the X11 host made the form the focused, active window, then shows everything.
  void Settle(DemoForm* form) {
    ASSERT_TRUE(PumpUntil([&] { return XFocus() == XOf(form->Handle()) && form->Active(); }))
        << "the form did not become the active window";
    Present(form);
  }
  void Present(DemoForm* form) {
    windows_ = {form->Handle()};
    if (form->popup->HandleAllocated()) windows_.push_back(form->popup->Handle());
    UpdateAll();
    windows_.clear();
  }

  Window XFocus() {
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(probe(), &focus, &revert);
    return focus;
  }
  static POINT Centre(TControl* control) {
    const TPoint at = control->ClientToScreen(TPoint{control->Width() / 2, control->Height() / 2});
    return POINT{at.x, at.y};
  }
  static POINT Shifted(POINT at, int dx, int dy) { return POINT{at.x + dx, at.y + dy}; }
  void Click(POINT at) {
    Tool({"xdotool", "mousemove", "--sync", std::to_string(at.x), std::to_string(at.y), "click", "1"});
  }

  std::unique_ptr<ApplicationScope> scope_;
  std::unique_ptr<platform::MenuPresenter> previousMenus_;
};

TEST_F(X11DemoForm, ScreenShowsTheHeadlessHostsCompositionOfTheSameForm) {
  const RECT area{kFormBounds.left, kFormBounds.top, kFormBounds.right, kFormBounds.bottom};
  const int width = area.right - area.left;
  std::vector<std::uint32_t> expected;
  {
    platform::StartOptions options;
    options.host = platform::HostChoice::Headless;
    options.headless.screen = SIZE{1280, 1024};
    auto headless = platform::Start(options);
    ASSERT_TRUE(headless && headless->headless());
    DemoForm* form = ShowForm();
    form->button->Click();
    headless->headless()->PumpUntilIdle();
    ASSERT_TRUE(form->Active());
    auto screen = headless->headless()->CaptureScreen();
    ASSERT_TRUE(screen);
    for (int y = area.top; y < area.bottom; ++y)
      for (int x = area.left; x < area.right; ++x) expected.push_back(screen->Pixel(x, y) & 0xFFFFFF);
    scope_.reset();
  }
  DemoForm* form = ShowForm();
  Settle(form);
  form->button->Click();
  ASSERT_TRUE(form->popup->Shown());
  Present(form);
  const std::vector<std::uint32_t> shown = Screenshot(area);
  ASSERT_EQ(shown.size(), expected.size());
  // A 24-bit TrueColor screen takes the composed pixels as they are: no tolerance.
  EXPECT_EQ(Difference(shown, expected, area), "");

  // The parts are there, not just equally wrong: the active caption, the panel, the picture, the
  // popup's middle, and the form through the popup's cut-away corner.
  auto at = [&](POINT screen) { return shown[std::size_t(screen.y - area.top) * width + (screen.x - area.left)]; };
  auto rgb = [](TColor colour) {
    const COLORREF c = ColorToRGB(colour);
    return std::uint32_t(GetRValue(c)) << 16 | std::uint32_t(GetGValue(c)) << 8 | GetBValue(c);
  };
  const RECT popup = RECT{form->popup->Left(), form->popup->Top(), form->popup->Left() + form->popup->Width(),
                          form->popup->Top() + form->popup->Height()};
  EXPECT_EQ(at(POINT{area.left + 200, area.top + 10}), rgb(clActiveCaption)) << "the active caption";
  EXPECT_EQ(at(Shifted(Centre(form->panel), 0, -20)), rgb(kPanelColor));
  EXPECT_EQ(at(Centre(form->picture)), rgb(clRed));
  EXPECT_EQ(at(POINT{(popup.left + popup.right) / 2, popup.bottom - 10}), rgb(kPopupColor));
  EXPECT_EQ(at(POINT{popup.right - 2, popup.top + 1}), rgb(kPanelColor)) << "outside the popup's ellipse";
  RECT file{};
  ASSERT_TRUE(platform::GetMenuBarItemRect(form->Handle(), 0, &file));
  EXPECT_EQ(at(POINT{file.right - 2, (file.top + file.bottom) / 2}), rgb(clMenu)) << "the menu bar";
}

TEST_F(X11DemoForm, AClickReachesTheButtonAndItsPopupTakesNeitherActivationNorFocus) {
  DemoForm* form = ShowForm();
  Settle(form);
  ASSERT_EQ(GetFocus(), form->field->Handle());
  Click(Centre(form->button));
  ASSERT_TRUE(PumpUntil([&] { return form->button->clicks > 0; }));
  EXPECT_EQ(form->button->clicks, 1);
  ASSERT_TRUE(form->popup->Shown());
  Present(form);
  // Clicking the popup itself leaves the focus where it was too.
  Click(Shifted(Centre(form->popup), 0, 10));
  ASSERT_TRUE(PumpUntil([&] { return form->popup->clicks > 0; }));
  EXPECT_EQ(form->popup->clicks, 1);
  EXPECT_EQ(form->button->clicks, 1);
  EXPECT_EQ(GetActiveWindow(), form->Handle());
  EXPECT_EQ(Screen->ActiveForm(), form);
  EXPECT_TRUE(form->Active());
  EXPECT_EQ(GetFocus(), form->field->Handle());
  x11().Sync();
  EXPECT_EQ(XFocus(), XOf(form->Handle()));
  for (const Report& report : recorder().Of(Report::Focus)) EXPECT_NE(report.window, XOf(form->popup->Handle()));
}

TEST_F(X11DemoForm, KeysReachTheFocusedControlWithTheirVirtualKeys) {
  DemoForm* form = ShowForm();
  Settle(form);
  Tool({"xdotool", "key", "--delay", "5", "a", "7", "F5", "Delete"});
  ASSERT_TRUE(PumpUntil([&] { return form->field->keys.size() >= 4; }));
  EXPECT_EQ(form->field->keys, (std::vector<WORD>{0x41, 0x37, 0x74, 0x2E}));
  EXPECT_TRUE(form->button->keys.empty());

  // The focus moved to the button in code: the next key is the button's.
  form->button->SetFocus();
  Tool({"xdotool", "key", "b"});
  ASSERT_TRUE(PumpUntil([&] { return !form->button->keys.empty(); }));
  EXPECT_EQ(form->button->keys, (std::vector<WORD>{0x42}));
  EXPECT_EQ(form->field->keys.size(), 4u);
}

TEST_F(X11DemoForm, ADragOnTheCaptionMovesTheFormThroughTheMoveLoop) {
  DemoForm* form = ShowForm();
  Settle(form);
  RECT window;
  GetWindowRect(form->Handle(), &window);
  const POINT grip{window.left + 120, window.top + 10};
  ASSERT_EQ(SendMessage(form->Handle(), WM_NCHITTEST, 0, MAKELPARAM(grip.x, grip.y)), HTCAPTION);
  Tool({"xdotool", "mousemove", "--sync", std::to_string(grip.x), std::to_string(grip.y), "mousedown", "1",
        "mousemove", "--sync", std::to_string(grip.x + 40), std::to_string(grip.y + 20), "mousemove", "--sync",
        std::to_string(grip.x + 90), std::to_string(grip.y + 60), "mouseup", "1"});
  ASSERT_TRUE(PumpUntil([&] { return form->moveLoopsLeft > 0; }));
  EXPECT_EQ(form->moveLoopsEntered, 1);
  EXPECT_EQ(form->Left(), kFormBounds.left + 90);
  EXPECT_EQ(form->Top(), kFormBounds.top + 60);
  Present(form);
  int x = 0, y = 0;
  Window child = 0;
  XTranslateCoordinates(probe(), XOf(form->Handle()), DefaultRootWindow(probe()), 0, 0, &x, &y, &child);
  EXPECT_EQ(x, kFormBounds.left + 90);
  EXPECT_EQ(y, kFormBounds.top + 60);
  EXPECT_TRUE(form->Active());
}

}  // namespace
}  // namespace x11test
