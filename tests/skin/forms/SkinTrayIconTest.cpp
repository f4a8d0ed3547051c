// The notification-area icon over the recording tray: what the shell is told, clicks told from
// double clicks on the virtual clock, the menu, image lists, a restarted tray; and the skinned
// form minimizing into the tray and back, with its tray menu.
#include <optional>

#include "SkinnedFormTestPeer.h"
#include "SkinnedFormTestSupport.h"
#include "skin/data/ResourceStrData.h"
#include "skin/forms/SkinTrayIcon.h"
#include "vcl/ImgList.h"
#include "vcl/StdCtrls.h"
#include "win32/Services.h"
#include "win32/TrayService.h"

using namespace formtest;

namespace {

using Change = platform::RecordingTray::Change;
using Log = std::vector<std::string>;

class TrayIconGui : public SkinnedFormGui {
 protected:
  void SetUp() override {
    SkinnedFormGui::SetUp();
    tray_.emplace();
  }
  void TearDown() override {
    Pump();
    // The icon goes while its owner form still exists. A test that deletes it earlier has to null
    // or replace the pointer, or this would delete it twice.
    delete icon;
    icon = nullptr;
    SkinnedFormGui::TearDown();
    // Icons of windows that are gone leave the shell at its next call.
    platform::TrayIcons();
    tray_.reset();
  }
  platform::RecordingTray& tray() { return **tray_; }

  // An icon on `owner`, loaded as a form's streaming would, so that it shows.
  TspTrayIcon* MakeIcon(TComponent* owner, const std::string& hint = "Tarnwick") {
    auto* made = new TspTrayIcon(owner);
    made->SetHint(hint);
    made->BeginLoading();
    made->EndLoading();
    return made;
  }
  // Icons are addressed by window and the id 1. A failed ASSERT leaves only this helper, so the
  // test itself carries on after it.
  void Inject(TspTrayIcon* on, LPARAM event) {
    ASSERT_TRUE(tray().Inject(on->Handle(), 1, event));
    Pump();
  }
  // The events of an icon, in order.
  void Record(TspTrayIcon* on) {
    on->OnClick = [this](TObject*) { log.push_back("click"); };
    on->OnDblClick = [this](TObject*) { log.push_back("dblclick"); };
    on->OnMouseDown = [this](TObject*, TMouseButton b, TShiftState s, int x, int y) {
      log.push_back(Mouse("down", b, s, x, y));
    };
    on->OnMouseUp = [this](TObject*, TMouseButton b, TShiftState s, int x, int y) {
      log.push_back(Mouse("up", b, s, x, y));
    };
  }
  // Builds one log line and checks that the shift state holds the button the event is about. A
  // left press at 50,60 gives "down left 50,60" with ssLeft set and "down left noflag 50,60"
  // without it.
  static std::string Mouse(const char* what, TMouseButton b, TShiftState s, int x, int y) {
    const bool flag = b == mbLeft ? s.Contains(ssLeft) : b == mbRight ? s.Contains(ssRight) : s.Contains(ssMiddle);
    return std::string(what) + (b == mbLeft ? " left" : b == mbRight ? " right" : " middle") + (flag ? "" : " noflag") +
           " " + std::to_string(x) + "," + std::to_string(y);
  }

  TspTrayIcon* icon = nullptr;
  Log log;

 private:
  // Optional so that the recording tray starts after the base SetUp and ends at a chosen point in
  // TearDown, not in the destructor.
  std::optional<platform::ScopedService<platform::RecordingTray>> tray_;
};

TEST_F(TrayIconGui, TheShellIsToldOfAddModifyAndDeleteWithTipsAndBalloons) {
  icon = MakeIcon(form);
  icon->SetHint("Converting");
  icon->ShowBalloonHint("Tarnwick", "All jobs are done", spbitWarning);
  icon->HideBalloonHint();
  icon->SetShowHint(false);
  icon->SetIconVisible(false);
  icon->SetHint("not shown");  // a hidden icon has nothing to change

  // Seven calls in all: one from MakeIcon, one from SetHint, two from ShowBalloonHint and one each
  // from HideBalloonHint, SetShowHint and SetIconVisible. The last SetHint adds none.
  const auto calls = tray().Calls();
  struct Expected {
    Change change;
    std::string tip, info, title;
    DWORD flags;
    bool balloon;
  };
  // An empty info text is what takes a balloon down; its title and flags stay in the data
  // afterwards. The last field therefore tells a call about the balloon from one that merely
  // carries the old title along.
  const Expected expected[] = {
      {Change::Added, "Tarnwick", "", "", NIIF_NONE, false},
      {Change::Modified, "Converting", "", "", NIIF_NONE, false},
      // Any balloon goes first, then the new one shows.
      {Change::Modified, "Converting", "", "", NIIF_NONE, true},
      {Change::Modified, "Converting", "All jobs are done", "Tarnwick", NIIF_WARNING, true},
      {Change::Modified, "Converting", "", "Tarnwick", NIIF_WARNING, true},
      // Later changes leave the balloon alone.
      {Change::Modified, "", "", "Tarnwick", NIIF_WARNING, false},
      {Change::Deleted, "", "", "Tarnwick", NIIF_WARNING, false},
  };
  // The sizes have to agree before the loop, which indexes both arrays with the same i.
  ASSERT_EQ(calls.size(), std::size(expected));
  for (size_t i = 0; i < calls.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(calls[i].change, expected[i].change);
    EXPECT_EQ(calls[i].icon.window, icon->Handle());
    EXPECT_EQ(calls[i].icon.id, 1u);
    EXPECT_EQ(calls[i].icon.callbackMessage, WM_TRAYNOTIFY);
    EXPECT_EQ(calls[i].icon.tip, expected[i].tip);
    EXPECT_EQ(calls[i].icon.info, expected[i].info);
    EXPECT_EQ(calls[i].icon.infoTitle, expected[i].title);
    EXPECT_EQ(calls[i].icon.infoFlags, expected[i].flags);
    EXPECT_EQ(calls[i].balloon, expected[i].balloon);
  }
  EXPECT_FALSE(icon->IconVisible());
  EXPECT_TRUE(platform::TrayIcons().empty());
}

// The shell's fields hold 128, 256 and 64 characters with the terminating null, which leaves 127
// for the tip, 255 for the balloon text and 63 for its title. The balloon is in the third call
// because the second clears any earlier one.
TEST_F(TrayIconGui, LongTextsAreCutToWhatTheShellTakes) {
  icon = MakeIcon(form, std::string(200, 'h'));
  icon->ShowBalloonHint(std::string(100, 't'), std::string(300, 'b'), spbitWarning);
  const auto calls = tray().Calls();
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].icon.tip, std::string(127, 'h'));
  EXPECT_EQ(calls[2].icon.info, std::string(255, 'b'));
  EXPECT_EQ(calls[2].icon.infoTitle, std::string(63, 't'));
  EXPECT_EQ(calls[2].icon.infoFlags, NIIF_WARNING);
}

TEST_F(TrayIconGui, ASingleClickFiresOnClickOnceTheDoubleClickTimeHasPassed) {
  icon = MakeIcon(form);
  Record(icon);
  input().MoveMouse(POINT{50, 60});
  Inject(icon, WM_LBUTTONDOWN);
  Inject(icon, WM_LBUTTONUP);
  EXPECT_EQ(log, (Log{"down left 50,60", "up left 50,60"}));
  // This stops 50 ms short of the double-click time and the next step ends 50 ms past it. The two
  // further periods show that the click does not repeat.
  Advance(GetDoubleClickTime() - 50);
  EXPECT_EQ(log.size(), 2u) << "a second click may still come";
  Advance(100);
  Advance(2 * GetDoubleClickTime());
  EXPECT_EQ(log, (Log{"down left 50,60", "up left 50,60", "click"}));
}

TEST_F(TrayIconGui, ADoubleClickFiresOnDblClickAndNoClick) {
  icon = MakeIcon(form);
  Record(icon);
  input().MoveMouse(POINT{5, 6});
  // Windows reports the second press as WM_LBUTTONDBLCLK in place of WM_LBUTTONDOWN, so the log
  // has one "down" but two "up" lines. Waiting three periods proves that the click pending from
  // the first press was dropped.
  for (LPARAM event : {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP}) Inject(icon, event);
  Advance(3 * GetDoubleClickTime());
  EXPECT_EQ(log, (Log{"down left 5,6", "up left 5,6", "dblclick", "up left 5,6"}));

  // The next single click is a click again.
  log.clear();
  Inject(icon, WM_LBUTTONDOWN);
  Inject(icon, WM_LBUTTONUP);
  Advance(2 * GetDoubleClickTime());
  EXPECT_EQ(log, (Log{"down left 5,6", "up left 5,6", "click"}));
}

// The waiting time runs out while the button is still down, and nothing fires until the release.
// The click then comes before "up", the reverse of a quick click, where "up" is logged first and
// the click follows later.
TEST_F(TrayIconGui, AButtonHeldPastTheDoubleClickTimeClicksOnRelease) {
  icon = MakeIcon(form);
  Record(icon);
  input().MoveMouse(POINT{1, 2});
  Inject(icon, WM_LBUTTONDOWN);
  Advance(2 * GetDoubleClickTime());
  EXPECT_EQ(log, (Log{"down left 1,2"}));
  Inject(icon, WM_LBUTTONUP);
  Advance(2 * GetDoubleClickTime());
  EXPECT_EQ(log, (Log{"down left 1,2", "click", "up left 1,2"}));
}

TEST_F(TrayIconGui, OtherButtonsTheBalloonAndADisabledIcon) {
  icon = MakeIcon(form);
  Record(icon);
  int balloonClicks = 0;
  icon->OnBalloonHintClick = [&](TObject*) { ++balloonClicks; };
  input().MoveMouse(POINT{7, 8});
  for (LPARAM event : {WM_MBUTTONDOWN, WM_MBUTTONUP, WM_RBUTTONDOWN, WM_RBUTTONUP}) Inject(icon, event);
  ASSERT_TRUE(tray().InjectBalloonClick(icon->Handle(), 1));
  Pump();
  EXPECT_EQ(log, (Log{"down middle 7,8", "up middle 7,8", "down right 7,8", "up right 7,8"}));
  EXPECT_EQ(balloonClicks, 1);

  // A disabled icon ignores mouse and balloon events alike. Time is advanced afterwards so that a
  // delayed click would show up too.
  icon->Enabled = false;
  log.clear();
  // A braced list in a range-based for needs a single element type, hence the casts.
  for (LPARAM event : {LPARAM(WM_LBUTTONDOWN), LPARAM(WM_LBUTTONUP), LPARAM(WM_RBUTTONDOWN), NIN_BALLOONUSERCLICK})
    Inject(icon, event);
  Advance(2 * GetDoubleClickTime());
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(balloonClicks, 1);
}

TEST_F(TrayIconGui, TheRightButtonOpensTheMenuOnlyWithItsAutomaticPopup) {
  Skinned();
  icon = MakeIcon(form);
  component->SetTrayIcon(icon);
  // Binding the icon to the component hid it, so it is shown again before events are injected for
  // it.
  icon->SetIconVisible(true);
  ASSERT_EQ(icon->PopupMenu(), SkinnedFormTestPeer::Tray(*component).Menu()) << "the form's tray menu by default";
  int popups = 0;
  icon->PopupMenu()->OnPopup = [&](TObject*) { ++popups; };
  input().MoveMouse(POINT{300, 300});
  Inject(icon, WM_RBUTTONDOWN);
  Inject(icon, WM_RBUTTONUP);
  EXPECT_EQ(popups, 1);
  EXPECT_EQ(icon->PopupMenu()->PopupPoint().x, 300);
  EXPECT_EQ(icon->PopupMenu()->PopupPoint().y, 300);
  EXPECT_EQ(icon->PopupMenu()->PopupComponent(), icon);
  EXPECT_TRUE(component->SkinMenu()->Visible());
  // The menu is closed here so that the later check for an invisible menu can tell whether a new
  // popup opened.
  component->SkinMenu()->Hide();
  Pump();

  // With AutoPopup off, neither the right button nor the left opens the menu, and
  // PopupByLeftButton does not override that. The count stays at 1 through all three presses.
  icon->PopupMenu()->AutoPopup = false;
  Inject(icon, WM_RBUTTONDOWN);
  Inject(icon, WM_LBUTTONDOWN);
  icon->PopupByLeftButton = true;
  Inject(icon, WM_LBUTTONDOWN);
  EXPECT_EQ(popups, 1);
  EXPECT_FALSE(component->SkinMenu()->Visible());

  icon->PopupMenu()->AutoPopup = true;
  Inject(icon, WM_LBUTTONDOWN);
  EXPECT_EQ(popups, 2) << "the left button too, when asked";
}

TEST_F(TrayIconGui, ADoubleClickRunsTheMenusDefaultItem) {
  icon = MakeIcon(form);
  auto* menu = new TspSkinPopupMenu(form);
  Log clicked;
  for (const char* caption : {"Open", "Exit"}) {
    auto* item = new TMenuItem(menu);
    item->SetCaption(caption);
    item->OnClick = [&clicked, caption](TObject*) { clicked.push_back(caption); };
    menu->Items()->Add(item);
  }
  // The default is the second item, so running the first one by mistake would log "Open".
  menu->Items()->Items(1)->SetDefault(true);
  icon->SetPopupMenu(menu);
  Inject(icon, WM_LBUTTONDBLCLK);
  EXPECT_EQ(clicked, (Log{"Exit"}));
  // From here the left button belongs to the menu, so the same double click no longer runs the
  // default item and the log keeps its single entry.
  icon->PopupByLeftButton = true;
  Inject(icon, WM_LBUTTONDBLCLK);
  EXPECT_EQ(clicked, (Log{"Exit"})) << "the left button opens the menu instead";
  // Deleting the menu has to clear the icon's pointer to it, or the next click would use a freed
  // menu.
  delete menu;
  EXPECT_EQ(icon->PopupMenu(), nullptr);
}

// A list of four 16 x 16 images.
std::unique_ptr<TImageList> FourImages() {
  auto list = std::make_unique<TImageList>(nullptr);
  list->SetWidth(16);
  list->SetHeight(16);
  // The list cuts the strip into 64 / 16 = 4 images. No pixel has the mask colour, so each square
  // stays solid red.
  auto strip = skintest::SolidBitmap(64, 16, clRed);
  list->AddMasked(strip.get(), clFuchsia);
  return list;
}

TEST_F(TrayIconGui, TheIconIndexStaysInTheListAndCyclingWraps) {
  icon = MakeIcon(form);
  auto list = FourImages();
  ASSERT_EQ(list->Count(), 4);
  icon->SetIconList(list.get());
  // With four images the valid indexes are 0 to 3: 10 is cut to 3, -5 is raised to 0 and 2 is
  // kept.
  const struct {
    int asked, index;
  } cases[] = {{10, 3}, {2, 2}, {-5, 0}};
  for (const auto& c : cases) {
    icon->SetIconIndex(c.asked);
    EXPECT_EQ(icon->IconIndex(), c.index) << c.asked;
    EXPECT_NE(tray().Calls().back().icon.icon, nullptr);
  }
  std::vector<int> next;
  icon->OnCycle = [&](TObject*, int index) { next.push_back(index); };
  // Starting from 2 shows that cycling begins again at 0. Five ticks of 100 ms then report 1, 2,
  // 3, 0 and 1, wrapping after the last image.
  icon->SetIconIndex(2);
  icon->SetAnimateTimerInterval(100);
  icon->SetCycleIcons(true);
  EXPECT_EQ(icon->IconIndex(), 0);
  for (int i = 0; i < 5; ++i) Advance(100);
  EXPECT_EQ(next, (std::vector<int>{1, 2, 3, 0, 1}));
  // Cycling has to stop before the test ends, as OnCycle writes to a local vector and the icon
  // lives until TearDown. The 500 ms that follow would give five more ticks if the timer still
  // ran.
  icon->SetCycleIcons(false);
  Advance(500);
  EXPECT_EQ(next.size(), 5u);

  // A bitmap becomes a 16 x 16 icon through a list of its own.
  TIcon made;
  auto square = skintest::SolidBitmap(16, 16, clBlue);
  EXPECT_TRUE(icon->BitmapToIcon(square.get(), &made, clFuchsia));
  ASSERT_FALSE(made.Empty());
  EXPECT_EQ(made.Width(), 16);
  icon->SetIcon(&made);
  EXPECT_NE(tray().Calls().back().icon.icon, nullptr);

  // The list going takes the index back to 0.
  icon->SetIconIndex(3);
  list.reset();
  EXPECT_EQ(icon->IconList(), nullptr);
  // Without a list there is no range to choose from, so even 10 ends as 0.
  icon->SetIconIndex(10);
  EXPECT_EQ(icon->IconIndex(), 0);
}

TEST_F(TrayIconGui, ARestartedTrayGetsTheVisibleIconBackThroughTheApplicationWindow) {
  icon = MakeIcon(form);
  auto* hidden = MakeIcon(form);
  hidden->SetIconVisible(false);
  // The calls made while setting up are dropped, so the single one counted below is the visible
  // icon being added again. The hidden icon must not come back with it.
  tray().ClearCalls();
  tray().Restart();
  Pump();
  const auto calls = tray().Calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].change, Change::Added);
  EXPECT_EQ(calls[0].icon.window, icon->Handle());
  EXPECT_EQ(platform::TrayIcons().size(), 1u);

  // An icon that could not be added while there was no tray comes with the tray.
  delete hidden;
  tray().SetPresent(false);
  delete icon;
  // IconVisible holds what was asked for, not what the shell accepted: it is true here while the
  // tray has no icon. The restart then uses it to decide what to add.
  icon = MakeIcon(form);
  EXPECT_TRUE(icon->IconVisible());
  EXPECT_TRUE(platform::TrayIcons().empty());
  tray().Restart();
  Pump();
  EXPECT_EQ(platform::TrayIcons().size(), 1u);
}

TEST_F(TrayIconGui, MinimizedOnStartStartsInTheTray) {
  // MakeIcon is not used because MinimizedOnStart has to be set before EndLoading, where it takes
  // effect and overrides the hidden state set here.
  auto* made = new TspTrayIcon(form);
  made->MinimizedOnStart = true;
  made->SetIconVisible(false);
  made->BeginLoading();
  made->EndLoading();
  icon = made;
  EXPECT_TRUE(icon->IconVisible());
  EXPECT_TRUE(icon->MinimizeToTray);
  EXPECT_FALSE(Application->ShowMainForm);
  EXPECT_EQ(platform::TrayIcons().size(), 1u);
}

// Each half removes the procedure that is not in front, which is the case where the one in front
// could be left calling a link that is gone. HTOBJECT at 288,8 serves as the probe, as only the
// skinned frame answers with it.
TEST_F(TrayIconGui, TheFormsProcedureChainStaysWholeWhicheverGoesFirst) {
  // The icon's procedure goes in front of the form's first, the skinned form's in front of it.
  icon = MakeIcon(form);
  Skinned();
  ASSERT_EQ(Hit(288, 8), HTOBJECT) << "the skinned frame answers";
  delete icon;
  icon = nullptr;
  EXPECT_EQ(Hit(288, 8), HTOBJECT) << "the skinned form's procedure is still in front";
  // A new window handle is made here, and the skinned form has to hook it again for the probe to
  // succeed.
  form->RecreateWnd();
  Pump();
  EXPECT_EQ(Hit(288, 8), HTOBJECT);

  // The other way round: the skinned form goes first, then the icon.
  icon = MakeIcon(form);
  delete component;
  component = nullptr;
  EXPECT_NE(Hit(288, 8), HTOBJECT);
  delete icon;
  icon = nullptr;
  // With both hooks gone, the form has to recreate and show its window with its own procedure
  // alone.
  form->RecreateWnd();
  form->Show();
  Pump();
  EXPECT_TRUE(IsWindowVisible(form->Handle()));
}

TEST_F(TrayIconGui, ActivatingTheOwnerFormKeepsItActiveAndItsControlFocused) {
  auto* mine = new TEdit(form);
  mine->SetParent(form);
  mine->SetBounds(10, 10, 100, 24);
  auto* second = TForm::CreateNew(Application);
  second->SetBoundsRect(TRect{500, 100, 800, 260});
  auto* theirs = new TEdit(second);
  theirs->SetParent(second);
  theirs->SetBounds(10, 10, 100, 24);
  icon = MakeIcon(form);
  form->Show();
  form->SetActiveControl(mine);
  second->Show();
  second->SetActiveControl(theirs);
  Pump();
  // The other form must really have the activation and the focus first, or the checks after
  // BringToFront would pass without any change.
  ASSERT_EQ(::Screen->ActiveForm(), second);
  ASSERT_EQ(GetFocus(), theirs->Handle());

  form->BringToFront();
  Pump();
  EXPECT_EQ(::Screen->ActiveForm(), form) << "the focus did not go back to the other form";
  EXPECT_EQ(GetFocus(), mine->Handle());
  delete second;
}

// ---- The skinned form and the tray ----

class SkinnedFormTray : public TrayIconGui {
 protected:
  // The main form with a skin, a tray icon bound to it and a minimize caption button.
  void MainFormWithTray() {
    // The first form made by CreateForm becomes the application's main form, which is the one that
    // minimizing the application acts on.
    Application->CreateForm(main);
    main->SetBoundsRect(TRect{100, 100, 400, 260});
    ASSERT_TRUE(Load(MinimizeSkin(), *skin));
    mainComponent = new TspSkinnedForm(main);
    mainComponent->SetSkinData(skin.get());
    main->Show();
    Pump();
    icon = MakeIcon(main);
    // Binding comes after the icon was loaded and shown, and hides it again unless
    // AlwaysShowInTray is set.
    mainComponent->SetTrayIcon(icon);
    mainComponent->OnMinimizeToTray = [this](TObject*) { log.push_back("to tray"); };
    mainComponent->OnRestoreFromTray = [this](TObject*) { log.push_back("from tray"); };
    Application->OnMinimize = [this](TObject*) { log.push_back("app minimize"); };
    Application->OnRestore = [this](TObject*) { log.push_back("app restore"); };
  }
  // Adds a minimize button to the frame skin, found later by its name "Min". Its normal, active
  // and pressed images are three 16 x 16 squares side by side in one picture.
  static skintest::SkinBuilder MinimizeSkin() {
    skintest::SkinBuilder b = FrameSkin();
    b.Object("Min", "stdbutton",
             {{"command", "cmminimize"}, {"skinrectinapicture", "1"}, {"skinrect", "0,0,16,16"},
              {"activeskinrect", "16,0,32,16"}, {"downrect", "32,0,48,16"}, {"activepictureindex", "0"}});
    return b;
  }
  // IsWindowVisible is also true for a minimized window, so being on screen needs the IsIconic
  // test as well.
  bool Shown() { return IsWindowVisible(main->Handle()) && !IsIconic(main->Handle()); }
  void TearDown() override {
    Pump();
    delete icon;
    icon = nullptr;
    TrayIconGui::TearDown();
  }

  TForm* main = nullptr;
  TspSkinnedForm* mainComponent = nullptr;
};

TEST_F(SkinnedFormTray, BindingAnIconHidesItAndGivesItTheTrayMenuAndTheDoubleClick) {
  MainFormWithTray();
  EXPECT_FALSE(icon->IconVisible());
  EXPECT_TRUE(platform::TrayIcons().empty());
  EXPECT_EQ(icon->PopupMenu(), SkinnedFormTestPeer::Tray(*mainComponent).Menu());
  EXPECT_TRUE(bool(icon->OnDblClick));

  // An icon with its own menu and double click keeps them; AlwaysShowInTray keeps it shown.
  auto* own = new TspSkinPopupMenu(main);
  auto* second = MakeIcon(main);
  second->SetPopupMenu(own);
  bool mine = false;
  second->OnDblClick = [&](TObject*) { mine = true; };
  // Set before the binding, since SetTrayIcon would otherwise hide the new icon as it did the
  // first.
  mainComponent->AlwaysShowInTray = true;
  mainComponent->SetTrayIcon(second);
  EXPECT_TRUE(second->IconVisible());
  EXPECT_EQ(second->PopupMenu(), own);
  EXPECT_EQ(icon->PopupMenu(), nullptr) << "the first icon no longer leads to the form";
  EXPECT_FALSE(bool(icon->OnDblClick));
  Inject(second, WM_LBUTTONDBLCLK);
  EXPECT_TRUE(mine);
  delete second;
  EXPECT_EQ(mainComponent->TrayIcon(), nullptr);
}

TEST_F(SkinnedFormTray, MinimizeToTrayAndRestoreFromTray) {
  // Both passes use the same form and icon, so the second also shows that a restore leaves
  // everything ready for another minimize. The passes differ only in whether the icon stays in the
  // tray after the restore.
  for (bool always : {false, true}) {
    SCOPED_TRACE(always);
    if (!main) MainFormWithTray();
    mainComponent->AlwaysShowInTray = always;
    log.clear();
    mainComponent->MinimizeToTray();
    Pump();
    EXPECT_FALSE(IsWindowVisible(main->Handle())) << "hidden in the tray";
    EXPECT_TRUE(icon->IconVisible());
    EXPECT_EQ(platform::TrayIcons().size(), 1u);
    // The application's event comes before the form's, both on the way into the tray and on the
    // way back.
    EXPECT_EQ(log, (Log{"app minimize", "to tray"}));

    log.clear();
    SkinnedFormTestPeer::RestoreFromTray(*mainComponent);
    Pump();
    EXPECT_TRUE(Shown());
    EXPECT_EQ(main->WindowState(), wsNormal);
    EXPECT_FALSE(icon->MinimizeToTray);
    EXPECT_EQ(icon->IconVisible(), always);
    EXPECT_EQ(platform::TrayIcons().size(), always ? 1u : 0u);
    EXPECT_EQ(log, (Log{"app restore", "from tray"}));
  }
}

TEST_F(SkinnedFormTray, TheIconsDoubleClickAndTheTrayMenuRestoreTheForm) {
  MainFormWithTray();
  mainComponent->MinimizeToTray();
  Pump();
  Inject(icon, WM_LBUTTONDBLCLK);
  EXPECT_TRUE(Shown());

  mainComponent->MinimizeToTray();
  Pump();
  ASSERT_FALSE(IsWindowVisible(main->Handle()));
  TMenuItem* items = SkinnedFormTestPeer::Tray(*mainComponent).Menu()->Items();
  ASSERT_EQ(items->Count(), 3);
  // Item 0 is Restore, item 1 the separator and item 2 Close.
  items->Items(0)->Click();
  Pump();
  EXPECT_TRUE(Shown());
  EXPECT_FALSE(icon->IconVisible());
}

// No tray icon is bound here, so both directions have to return without firing an event or
// touching the tray.
TEST_F(SkinnedFormTray, WithoutAnIconMinimizingToTheTrayDoesNothing) {
  Skinned();
  int events = 0;
  component->OnMinimizeToTray = [&](TObject*) { ++events; };
  component->OnRestoreFromTray = [&](TObject*) { ++events; };
  component->MinimizeToTray();
  SkinnedFormTestPeer::RestoreFromTray(*component);
  EXPECT_EQ(events, 0);
  EXPECT_TRUE(platform::TrayIcons().empty());
}

TEST_F(SkinnedFormTray, TheMinimizeButtonGoesToTheTrayWithAlwaysMinimizeToTray) {
  MainFormWithTray();
  auto* button = dynamic_cast<TspSkinStdButtonObject*>(mainComponent->ObjectByName("Min"));
  ASSERT_NE(button, nullptr);
  ASSERT_TRUE(button->FIsVisible && button->FIsEnabled);
  const TRect r = button->ObjectRect;
  // ObjectRect is relative to the window, so the form's position is added to get a screen point.
  // With the form at 100,100, a button at 200,4,216,20 would be clicked at 308,112.
  const POINT at{main->Left() + (r.left + r.right) / 2, main->Top() + (r.top + r.bottom) / 2};
  mainComponent->AlwaysMinimizeToTray = true;
  input().Click(at);
  Pump();
  EXPECT_FALSE(IsWindowVisible(main->Handle()));
  EXPECT_EQ(platform::TrayIcons().size(), 1u);
  EXPECT_EQ(log, (Log{"app minimize", "to tray"}));

  SkinnedFormTestPeer::RestoreFromTray(*mainComponent);
  Pump();
  ASSERT_TRUE(Shown());
  mainComponent->AlwaysMinimizeToTray = false;
  log.clear();
  // The same point still hits the button because the restore put the form back where it was. This
  // time the window stays visible in the Windows sense, only minimized, and no icon appears.
  input().Click(at);
  Pump();
  EXPECT_TRUE(platform::TrayIcons().empty()) << "a plain minimize";
  EXPECT_TRUE(IsWindowVisible(main->Handle()));
  EXPECT_FALSE(icon->MinimizeToTray);
}

TEST_F(SkinnedFormTray, TheTrayMenuHasRestoreAndCloseWithTheSkinsTexts) {
  struct Case {
    const char* name;
    std::vector<std::string> table;  // none: no table attached
    bool attach;
    std::string restore, close;
  };
  // The built-in texts serve only when no table is attached. Once there is one, a missing key
  // gives an empty caption and not the built-in text.
  const Case cases[] = {
      {"built-in", {}, false, "&Restore", "&Close"},
      {"table", {"MI_RESTORECAPTION=Wiederherstellen", "MI_CLOSECAPTION=Schliessen"}, true, "Wiederherstellen",
       "Schliessen"},
      {"table lacking a key", {"MI_CLOSECAPTION=Schliessen"}, true, "", "Schliessen"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    delete component;
    component = nullptr;
    skin = std::make_unique<TspSkinData>(nullptr);
    TspResourceStrData table(nullptr);
    table.ResStrings()->Clear();
    for (const auto& line : c.table) table.ResStrings()->Add(line);
    if (c.attach) skin->SetResourceStrData(&table);
    Skinned();
    TMenuItem* items = SkinnedFormTestPeer::Tray(*component).Menu()->Items();
    ASSERT_EQ(items->Count(), 3);
    EXPECT_EQ(items->Items(0)->Name(), "TRAY_DSF_RESTORE");
    EXPECT_EQ(items->Items(0)->Caption(), c.restore);
    EXPECT_EQ(items->Items(1)->Caption(), "-");
    EXPECT_EQ(items->Items(2)->Name(), "TRAY_DSF_CLOSE");
    EXPECT_EQ(items->Items(2)->Caption(), c.close);
    EXPECT_EQ(items->Items(2)->ShortCut(), ShortCut(VK_F4, TShiftState{ssAlt}));
    // The order matters: the component goes before the skin it uses, and the skin before the
    // table, which is destroyed at the end of the pass.
    delete component;
    component = nullptr;
    skin.reset();
  }
  skin = std::make_unique<TspSkinData>(nullptr);

  // A table attached to the skin in use renames the items at once.
  Skinned();
  TspResourceStrData table(nullptr);
  table.ResStrings()->Clear();
  table.ResStrings()->Add("MI_RESTORECAPTION=Wiederherstellen");
  skin->SetResourceStrData(&table);
  Pump();
  TMenuItem* items = SkinnedFormTestPeer::Tray(*component).Menu()->Items();
  EXPECT_EQ(items->Items(0)->Caption(), "Wiederherstellen");
  EXPECT_EQ(items->Items(2)->Caption(), "");
  // Detaching brings the built-in captions back at once, and it also frees the skin from a table
  // that is local to this test.
  skin->SetResourceStrData(nullptr);
  EXPECT_EQ(items->Items(2)->Caption(), "&Close");
}

TEST_F(SkinnedFormTray, TheTrayMenusCloseClosesTheForm) {
  Skinned();
  bool closed = false;
  form->OnClose = [&](TObject*, TCloseAction& action) {
    closed = true;
    // Hiding instead of freeing keeps the form alive for the rest of the test and the fixture's
    // TearDown.
    action = caHide;
  };
  SkinnedFormTestPeer::Tray(*component).Menu()->Items()->Items(2)->Click();
  EXPECT_TRUE(closed);
}

TEST_F(SkinnedFormTray, TheIconOutlivesTheComponentAndTheComponentTheIcon) {
  MainFormWithTray();
  delete mainComponent;
  mainComponent = nullptr;
  // The component has to take its handler and menu back from the icon when it goes, or the double
  // click and right press below would call into a deleted object.
  EXPECT_FALSE(bool(icon->OnDblClick));
  EXPECT_EQ(icon->PopupMenu(), nullptr);
  icon->SetIconVisible(true);
  Inject(icon, WM_LBUTTONDBLCLK);
  Inject(icon, WM_RBUTTONDOWN);

  // Without the icon the application minimizes as before, through its window.
  delete icon;
  icon = nullptr;
  log.clear();
  // With no component and no icon left, only the application's own event is logged and the form
  // ends up iconic, not hidden.
  Application->Minimize();
  EXPECT_TRUE(IsIconic(main->Handle()));
  EXPECT_EQ(log, (Log{"app minimize"}));
}

}  // namespace
