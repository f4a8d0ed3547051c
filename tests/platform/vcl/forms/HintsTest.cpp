// Hints on the virtual clock: shown after HintPause with a replaced hint window class, hidden after
// HintHidePause, the next one after HintShortPause, OnHint with the long part, OnShowHint.
#include "FormsGuiSupport.h"
#include "win32/Input.h"

using namespace formtest;

namespace {

// A hint window that records what it is asked to show.
class RecordingHintWindow : public THintWindow {
 public:
  explicit RecordingHintWindow(TComponent* owner) : THintWindow(owner) {}
  void ActivateHint(TRect rect, const std::string& hint) override {
    shown.push_back(hint);
    THintWindow::ActivateHint(rect, hint);
  }
  static inline std::vector<std::string> shown;
};

class Hints : public FormsGui {
 protected:
  void SetUp() override {
    FormsGui::SetUp();
    RecordingHintWindow::shown.clear();
    Application->HintWindowClass = [](TComponent* owner) { return new RecordingHintWindow(owner); };
    Application->OnHint = [this](TObject*) { longHints.push_back(Application->Hint()); };
    form = MakeForm("form", Bounds(100, 100, 300, 200));
    save = Add<Field>(form, "save", Bounds(10, 10, 60, 20));
    save->SetHint("Save|Saves the list of files");
    save->SetShowHint(true);
    open = Add<Field>(form, "open", Bounds(80, 10, 60, 20));
    open->SetHint("Open");
    open->SetShowHint(true);
    plain = Add<Field>(form, "plain", Bounds(150, 10, 60, 20));
    form->Show();
    Pump();
  }
  bool HintVisible() {
    THintWindow* window = Application->HintWindow();
    return window && window->HandleAllocated() && IsWindowVisible(window->Handle());
  }
  TForm* form = nullptr;
  Field* save = nullptr;
  Field* open = nullptr;
  Field* plain = nullptr;
  std::vector<std::string> longHints;
};

TEST_F(Hints, AHintShowsAfterThePauseAndHidesAfterTheHidePause) {
  Application->HintPause = 500;
  Application->HintHidePause = 2500;
  input().MoveMouse(save->ClientToScreen(Point(5, 5)));
  Pump();
  host().AdvanceTime(499);
  EXPECT_FALSE(HintVisible());
  host().AdvanceTime(1);
  ASSERT_TRUE(HintVisible());
  EXPECT_EQ(RecordingHintWindow::shown, (std::vector<std::string>{"Save"}));
  EXPECT_NE(dynamic_cast<RecordingHintWindow*>(Application->HintWindow()), nullptr);
  EXPECT_EQ(longHints, (std::vector<std::string>{"Saves the list of files"}));
  // Below the pointer, on top of everything, never active.
  RECT bounds;
  GetWindowRect(Application->HintWindow()->Handle(), &bounds);
  EXPECT_GT(bounds.top, save->ClientToScreen(Point(5, 5)).y);
  EXPECT_NE(GetWindowLong(Application->HintWindow()->Handle(), GWL_EXSTYLE) & LONG(WS_EX_TOPMOST), 0);
  EXPECT_NE(GetActiveWindow(), Application->HintWindow()->Handle());
  host().AdvanceTime(2499);
  EXPECT_TRUE(HintVisible());
  host().AdvanceTime(1);
  EXPECT_FALSE(HintVisible());
}

TEST_F(Hints, TheNextHintComesAfterTheShortPauseAndAControlWithoutOneHidesIt) {
  Application->HintPause = 500;
  Application->HintShortPause = 50;
  input().MoveMouse(save->ClientToScreen(Point(5, 5)));
  Pump();
  host().AdvanceTime(500);
  ASSERT_TRUE(HintVisible());
  input().MoveMouse(open->ClientToScreen(Point(5, 5)));
  Pump();
  host().AdvanceTime(50);
  EXPECT_EQ(RecordingHintWindow::shown, (std::vector<std::string>{"Save", "Open"}));
  input().MoveMouse(plain->ClientToScreen(Point(5, 5)));
  Pump();
  EXPECT_FALSE(HintVisible());
  host().AdvanceTime(1000);
  EXPECT_EQ(RecordingHintWindow::shown.size(), 2u);
}

TEST_F(Hints, OnShowHintChangesOrRefusesTheHintAndAPressCancelsIt) {
  int asked = 0;
  Application->OnShowHint = [&](std::string& text, bool& canShow, THintInfo& info) {
    ++asked;
    EXPECT_EQ(info.HintControl, save);
    text = "Save now";
    canShow = asked == 1;
  };
  input().MoveMouse(save->ClientToScreen(Point(5, 5)));
  Pump();
  host().AdvanceTime(Application->HintPause);
  EXPECT_EQ(RecordingHintWindow::shown, (std::vector<std::string>{"Save now"}));
  input().Click(save->ClientToScreen(Point(6, 6)));
  Pump();
  EXPECT_FALSE(HintVisible());
  input().MoveMouse(plain->ClientToScreen(Point(5, 5)));
  input().MoveMouse(save->ClientToScreen(Point(5, 5)));
  Pump();
  host().AdvanceTime(Application->HintPause);
  EXPECT_EQ(asked, 2);
  EXPECT_FALSE(HintVisible());
}

// A control drawn by its parent window, with a hint of its own.
class Mark : public TGraphicControl {
 public:
  explicit Mark(TComponent* owner) : TGraphicControl(owner) {}
};

// Leaving the application's windows ends the hint state: back on the same control, a rest shows
// its hint again, for a windowed control as for one its parent draws.
TEST_F(Hints, AHintComesBackOnTheSameControlAfterThePointerLeftTheWindow) {
  Mark* mark = Add<Mark>(form, "mark", Bounds(10, 50, 60, 20));
  mark->SetHint("Mark");
  mark->SetShowHint(true);
  Pump();
  for (TControl* control : std::vector<TControl*>{save, mark}) {
    SCOPED_TRACE(control->Name());
    RecordingHintWindow::shown.clear();
    const TPoint on = control->ClientToScreen(Point(5, 5));
    input().MoveMouse(on);
    Pump();
    host().AdvanceTime(Application->HintPause);
    ASSERT_TRUE(HintVisible());
    input().MoveMouse(Point(20, 20));  // off the form, onto the desktop
    Pump();
    EXPECT_FALSE(HintVisible()) << "leaving the window hides the hint";
    input().MoveMouse(on);
    Pump();
    input().MoveMouse(Point(on.x + 1, on.y));
    Pump();
    host().AdvanceTime(Application->HintPause);
    EXPECT_TRUE(HintVisible());
    EXPECT_EQ(RecordingHintWindow::shown.size(), 2u);
    input().MoveMouse(Point(20, 20));
    Pump();
  }
}

TEST_F(Hints, NoHintWhenTheApplicationShowsNone) {
  Application->SetShowHint(false);
  input().MoveMouse(save->ClientToScreen(Point(5, 5)));
  Pump();
  host().AdvanceTime(5000);
  EXPECT_TRUE(RecordingHintWindow::shown.empty());
  EXPECT_EQ(GetShortHint("a|b|c"), "a");
  EXPECT_EQ(GetLongHint("a|b|c"), "b|c");
  EXPECT_EQ(GetLongHint("plain"), "plain");
}

}  // namespace

// A list gives each row its own hint as the pointer moves over it: the control stays the same,
// its hint changes, and the new one shows after the short pause, its long part in OnHint.
TEST_F(Hints, AHintChangedUnderThePointerShowsAgainWithTheNewText) {
  Application->HintPause = 500;
  Application->HintShortPause = 50;
  plain->SetShowHint(true);
  plain->OnMouseMove = [&](TObject*, TShiftState, int, int y) {
    plain->SetHint(y < 10 ? "/clips/harbour.mp4|row 1" : "/clips/quay.mp4|row 2");
  };
  input().MoveMouse(plain->ClientToScreen(Point(5, 5)));
  Pump();
  input().MoveMouse(plain->ClientToScreen(Point(6, 5)));
  Pump();
  host().AdvanceTime(500);
  ASSERT_TRUE(HintVisible());
  input().MoveMouse(plain->ClientToScreen(Point(6, 15)));
  Pump();
  input().MoveMouse(plain->ClientToScreen(Point(7, 15)));
  Pump();
  host().AdvanceTime(50);
  EXPECT_EQ(RecordingHintWindow::shown, (std::vector<std::string>{"/clips/harbour.mp4", "/clips/quay.mp4"}));
  EXPECT_EQ(longHints.back(), "row 2");
  // Resting on the same row shows nothing again.
  input().MoveMouse(plain->ClientToScreen(Point(8, 15)));
  Pump();
  host().AdvanceTime(500);
  EXPECT_EQ(RecordingHintWindow::shown.size(), 2u);
}
