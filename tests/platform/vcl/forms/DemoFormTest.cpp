// A demo form built in code with the loading protocol (panel, labels, bevel, image, timer, popup
// menu, action list), shown modally on the headless host: its composed pixels, its actions by
// short cut and from the popup menu, and its timer on the virtual clock closing it.
#include "FormsGuiSupport.h"
#include "vcl/ActnList.h"
#include "vcl/ExtCtrls.h"
#include "vcl/MenuPresenter.h"
#include "vcl/StdCtrls.h"
#include "vcl/Timer.h"
#include "win32/Input.h"

using namespace formtest;

namespace {

constexpr TColor kPanelColor = TColor(0x00806040);  // BGR: a dark blue-grey
constexpr TColor kImageColor = clRed;

// Where everything goes, in one table.
struct Place {
  // The name is both the component's name and the key into the table. The four numbers are left,
  // top, right and bottom within the parent, so all rows but "Panel" count from the panel's
  // corner.
  const char* name;
  TRect bounds;
};
constexpr Place kLayout[] = {
    {"Panel", {8, 8, 312, 152}},      {"TitleLabel", {16, 12, 200, 28}}, {"StatusLabel", {16, 40, 200, 56}},
    {"Bevel", {16, 64, 288, 66}},     {"Picture", {16, 80, 48, 112}},
};
// An unknown name gives an empty rectangle and no error, so a control missing from the table would
// have no size.
TRect LayoutOf(const char* name) {
  for (const Place& place : kLayout) {
    if (std::string(place.name) == name) return place.bounds;
  }
  return {};
}

// Everything between BeginLoading and EndLoading is set up as if read from a form file. The order
// inside matters: the panel comes before the controls placed on it, the action list before the
// actions that join it, and the actions before the menu items that take them.
class DemoForm : public TForm {
 public:
  explicit DemoForm(TComponent* owner) : TForm(owner) {
    BeginLoading();
    SetName("DemoForm");
    SetCaption("Demo");
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    SetClientWidth(320);
    SetClientHeight(160);
    KeyPreview = true;

    panel = Make<TPanel>(this, "Panel");
    panel->SetParentColor(false);
    panel->SetColor(kPanelColor);
    panel->SetBevelOuter(bvNone);
    title = Make<TLabel>(panel, "TitleLabel");
    title->SetCaption("Converting");
    title->Font()->SetColor(clWhite);
    status = Make<TLabel>(panel, "StatusLabel");
    status->SetCaption("Waiting");
    status->Font()->SetColor(clWhite);
    bevel = Make<TBevel>(panel, "Bevel");
    bevel->SetShape(bsTopLine);
    picture = Make<TImage>(panel, "Picture");

    timer = new TTimer(this);
    timer->SetName("Ticker");
    timer->SetEnabled(false);
    timer->SetInterval(1000);
    timer->SetOnTimer([this](TObject*) {
      // The third tick sets the modal result, which ends ShowModal with mrOk. At an interval of
      // 1000 that is three seconds on the host's clock after the Start action enables the timer.
      if (++ticks == 3) ModalResult = mrOk;
    });

    actions = new TActionList(this);
    actions->SetName("Actions");
    start = MakeAction("StartAction", "&Start", ShortCut('T', TShiftState{ssCtrl}), [this] { timer->SetEnabled(true); });
    rename = MakeAction("RenameAction", "&Rename", ShortCut(VK_F1 + 1, TShiftState{}), [this] { status->SetCaption("Renamed"); });

    popup = new TPopupMenu(this);
    popup->SetName("PanelMenu");
    for (TAction* action : {start, rename}) {
      auto* item = new TMenuItem(this);
      // The item gets no caption or short cut of its own; both come from the action, as the
      // recorded menu texts in the test show.
      item->SetAction(action);
      popup->Items()->Add(item);
    }
    panel->SetPopupMenu(popup);
    EndLoading();
    // The picture's pixels come after loading, as a form's create handler would draw them.
    picture->Canvas()->Brush()->SetColor(kImageColor);
    picture->Canvas()->FillRect(Rect(0, 0, 32, 32));
  }

  TPanel* panel = nullptr;
  TLabel* title = nullptr;
  TLabel* status = nullptr;
  TBevel* bevel = nullptr;
  TImage* picture = nullptr;
  TTimer* timer = nullptr;
  TActionList* actions = nullptr;
  TAction* start = nullptr;
  TAction* rename = nullptr;
  TPopupMenu* popup = nullptr;
  int ticks = 0;

 private:
  template <class T>
  T* Make(TWinControl* parent, const char* name) {
    // The form owns every control, whatever its parent is, so a label lies on the panel but is
    // freed with the form.
    T* control = new T(this);
    control->SetName(name);
    control->SetBoundsRect(LayoutOf(name));
    control->SetParent(parent);
    return control;
  }
  TAction* MakeAction(const char* name, const char* caption, TShortCut shortCut, std::function<void()> run) {
    auto* action = new TAction(this);
    action->SetName(name);
    action->SetCaption(caption);
    action->SetShortCut(shortCut);
    action->SetActionList(actions);
    // The callback takes no sender, so it is wrapped in a handler that drops the argument.
    action->OnExecute = [run = std::move(run)](TObject*) { run(); };
    return action;
  }
};

class DemoFormTest : public FormsGui {
 protected:
  void SetUp() override {
    FormsGui::SetUp();
    auto presenter = std::make_unique<platform::RecordingMenuPresenter>();
    // The service takes ownership of the presenter, so a plain pointer is kept for reading what
    // was shown and for queueing choices.
    menus = presenter.get();
    previousPresenter = platform::InstallService<platform::MenuPresenter>(std::move(presenter));
  }
  void TearDown() override {
    // The base is torn down while the recording presenter is still installed; only then does the
    // earlier one return.
    FormsGui::TearDown();
    platform::InstallService<platform::MenuPresenter>(std::move(previousPresenter));
  }
  platform::RecordingMenuPresenter* menus = nullptr;
  std::unique_ptr<platform::MenuPresenter> previousPresenter;
};

TEST_F(DemoFormTest, ShownModallyItPaintsItsPartsRunsItsActionsAndItsTimerClosesIt) {
  DemoForm* form = nullptr;
  Application->CreateForm(form);
  EXPECT_FALSE(form->ComponentState().Contains(csLoading));
  std::shared_ptr<platform::gdi::Surface> pixels;
  POINT origin{0, 0};
  std::string statusAfterF2;
  host().SetScript({
      [&] {
        pixels = host().CaptureWindow(form->Handle());
        RECT window;
        GetWindowRect(form->Handle(), &window);
        POINT client{0, 0};
        ClientToScreen(form->Handle(), &client);
        // The capture covers the whole window, so this offset from its corner to the client area
        // is needed to look up pixels by client position.
        origin = POINT{client.x - window.left, client.y - window.top};
        input().Key(VK_F1 + 1);
      },
      [&] {
        statusAfterF2 = form->status->Caption();
        // The choice is queued before the click, because the presenter must have its answer ready
        // when the menu is asked for. The point (250, 120) lies on the bare panel, clear of the
        // labels, the bevel and the picture, so the panel's own menu opens.
        menus->choices.push_back("Start");
        input().Click(form->panel->ClientToScreen(Point(250, 120)), platform::host::HeadlessInput::Button::Right);
      },
  });
  // Returns only when the timer has ticked three times, so the result also proves that the menu
  // choice ran the Start action.
  EXPECT_EQ(form->ShowModal(), mrOk);

  // Centred on the screen, with its client area as built.
  EXPECT_EQ(form->ClientWidth(), 320);
  EXPECT_EQ(form->ClientHeight(), 160);
  ASSERT_TRUE(pixels);
  auto at = [&](int x, int y) { return ctltest::PixelAt(pixels, origin.x + x, origin.y + y); };
  EXPECT_EQ(at(4, 4), ctltest::Rgb(clBtnFace));         // the form around the panel
  EXPECT_EQ(at(300, 140), ctltest::Rgb(kPanelColor));   // the panel
  // The panel's corner at (8, 8) is added to positions in the panel. The picture spans 16 to 48
  // and 80 to 112 there, so its middle is (32, 96).
  EXPECT_EQ(at(8 + 32, 8 + 96), ctltest::Rgb(kImageColor));  // the image's middle
  EXPECT_EQ(at(8 + 100, 8 + 64), ctltest::Rgb(clBtnShadow));  // the bevel's line
  // The title's letters: light pixels on the panel, none right of the text.
  int textPixels = 0, strayPixels = 0;
  // Scans the title's whole rectangle. Light pixels left of 100 count as letters; any from 100 on
  // would mean something was drawn past the end of the word.
  for (int y = 12; y < 28; ++y) {
    for (int x = 16; x < 200; ++x) {
      const TColor pixel = at(8 + x, 8 + y);
      const bool light = GetRValue(pixel) > 0xC0 && GetGValue(pixel) > 0xC0 && GetBValue(pixel) > 0xC0;
      (x < 100 ? textPixels : strayPixels) += light;
    }
  }
  EXPECT_GT(textPixels, 20);
  EXPECT_EQ(strayPixels, 0);

  EXPECT_EQ(statusAfterF2, "Renamed");
  ASSERT_EQ(menus->shown.size(), 1u);
  // The hotkey marks are gone from the captions, and each short cut follows after a tab.
  EXPECT_EQ(menus->shown[0].items, (std::vector<std::string>{"Start\tCtrl+T", "Rename\tF2"}));
  EXPECT_EQ(form->ticks, 3);
  EXPECT_TRUE(host().ScriptDone());
}

}  // namespace
