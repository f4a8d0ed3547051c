// The notification area through the host: the shell's icons on the headless host's tray, the
// host's mouse reports as the icons' callback messages (double clicks made from their times),
// balloons that time out or are clicked, a tray that appears again, and no tray at all.
#include <gtest/gtest.h>

#include <cstring>

#include "TrayTestSupport.h"
#include "WindowTestSupport.h"
#include "host/HeadlessHost.h"
#include "testsupport/GuiTest.h"
#include "win32/HostTray.h"
#include "win32/Icons.h"
#include "win32/Input.h"
#include "win32/Services.h"

namespace wintest {
namespace {

using traytest::kTrayNotify;

// Checks the notification area in both directions: Shell_NotifyIconA requests are followed into
// the headless host's trayIcons and balloons, and reports injected at the host are followed back
// to the owner window. A handler for kTrayNotify stores what the owner receives in callbacks_, so
// tests pump the host before they look there. The helpers build requests for owner_, and HostId
// translates its icon 1 into the host's own number, which InjectTrayEvent takes. Time moves
// through AdvanceTime, so double clicks and balloon timeouts need no real waiting.
class HostTrayTest : public testsupport::GuiTest {
 protected:
  void SetUp() override {
    testsupport::GuiTest::SetUp();
    owner_ = recorder_.Make("owner", WS_POPUP, Rect(0, 0, 10, 10));
    recorder_.handlers[kTrayNotify] = [this](HWND, UINT, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
      callbacks_.emplace_back(UINT(wParam), lParam);
      return 0;
    };
  }
  // Icons a test left registered are deleted here, before icon_ is destroyed and the base fixture
  // is torn down.
  void TearDown() override {
    for (const platform::TrayIcon& icon : platform::TrayIcons()) {
      // Data fills in owner_, so window and id are replaced by those of the listed icon.
      NOTIFYICONDATA data = Data(0);
      data.hWnd = icon.window;
      data.uID = icon.id;
      Shell_NotifyIconA(NIM_DELETE, &data);
    }
    if (icon_) DestroyIcon(icon_);
    testsupport::GuiTest::TearDown();
  }

  NOTIFYICONDATA Data(UINT flags, const char* tip = "") { return traytest::IconData(owner_, icon_, flags, tip); }

  // A 4x4 icon: red on the left half, the right half let through by its mask.
  void MakeIcon() {
    icon_ = traytest::HalfMaskedIcon(4, 0x00FF0000u);
    ASSERT_NE(icon_, nullptr);
  }

  // Returns 0 both when the icon is not on the host and when the installed tray service is not a
  // HostTray, in which case the cast gives null.
  std::uint32_t HostId() {
    auto* tray = dynamic_cast<platform::HostTray*>(&platform::Service<platform::TrayService>());
    return tray ? tray->HostIdOf(owner_, 1) : 0;
  }

  // Returns the result instead of asserting it, because one test expects the add to fail. Without
  // a call to MakeIcon the request carries a null icon.
  bool Add(const char* tip = "Tarnwick") {
    NOTIFYICONDATA data = Data(NIF_MESSAGE | NIF_ICON | NIF_TIP, tip);
    return Shell_NotifyIconA(NIM_ADD, &data) != FALSE;
  }

  // Works through NIM_MODIFY, so the icon has to be added first. Each copy stops one byte short of
  // its array and leaves the last byte as Data set it.
  void Balloon(const char* title, const char* text) {
    NOTIFYICONDATA data = Data(NIF_INFO);
    std::strncpy(data.szInfoTitle, title, sizeof data.szInfoTitle - 1);
    std::strncpy(data.szInfo, text, sizeof data.szInfo - 1);
    ASSERT_TRUE(Shell_NotifyIconA(NIM_MODIFY, &data));
  }

  Recorder recorder_;
  HWND owner_ = nullptr;
  HICON icon_ = nullptr;
  // The wParam and lParam of each callback in order of arrival: the icon's id, then the mouse or
  // balloon message.
  std::vector<std::pair<UINT, LPARAM>> callbacks_;
};

TEST_F(HostTrayTest, TheIconShowsOnTheHostWithItsTipAndPixelsAndLeavesWithItsDeletion) {
  MakeIcon();
  ASSERT_TRUE(Add("Converting 3 files"));
  const std::uint32_t id = HostId();
  ASSERT_NE(id, 0u);
  ASSERT_EQ(host().trayIcons.count(id), 1u);
  const platform::host::TrayIcon& shown = host().trayIcons.at(id);
  EXPECT_EQ(shown.tip, "Converting 3 files");
  ASSERT_TRUE(shown.icon);
  EXPECT_EQ(shown.icon->width(), 4);
  EXPECT_EQ(shown.icon->Pixel(0, 0), 0xFFFF0000u) << "opaque where the mask keeps the colour";
  EXPECT_EQ(shown.icon->Pixel(3, 3) >> 24, 0u) << "transparent where the mask lets the tray through";

  NOTIFYICONDATA tip = Data(NIF_TIP, "Done");
  ASSERT_TRUE(Shell_NotifyIconA(NIM_MODIFY, &tip));
  // Looked up again under the old id, because a modification must keep the host's number for the
  // icon.
  EXPECT_EQ(host().trayIcons.at(id).tip, "Done");

  NOTIFYICONDATA remove = Data(0);
  ASSERT_TRUE(Shell_NotifyIconA(NIM_DELETE, &remove));
  EXPECT_TRUE(host().trayIcons.empty());
  EXPECT_EQ(HostId(), 0u);
}

TEST_F(HostTrayTest, WithoutATrayAddingFailsAndTheHostShowsNothing) {
  host().SetTrayPresent(false);
  EXPECT_FALSE(Add());
  EXPECT_TRUE(platform::TrayIcons().empty());
  EXPECT_TRUE(host().trayIcons.empty());
  // The refused add must leave nothing behind that blocks a later one, so the same request
  // succeeds once there is a tray.
  host().SetTrayPresent(true);
  EXPECT_TRUE(Add());
}

TEST_F(HostTrayTest, MouseReportsReachTheOwnerAsCallbacksAndASecondQuickPressIsADoubleClick) {
  ASSERT_TRUE(Add());
  const std::uint32_t id = HostId();
  // One millisecond over the limit, so a press after this wait cannot pair with the press before
  // it.
  const UINT slow = GetDoubleClickTime() + 1;
  struct Step {
    UINT reported;
    DWORD waitBefore;
    LPARAM delivered;
  };
  // Pairs are measured from press to press: the first left press comes at 0 ms and the second at
  // 50 + 50 = 100 ms, which makes a double click. The third follows 60 ms later but stays single,
  // since the double click used up the pair.
  const Step steps[] = {
      {WM_MOUSEMOVE, 0, WM_MOUSEMOVE},         {WM_LBUTTONDOWN, 0, WM_LBUTTONDOWN},
      {WM_LBUTTONUP, 50, WM_LBUTTONUP},        {WM_LBUTTONDOWN, 50, WM_LBUTTONDBLCLK},
      {WM_LBUTTONUP, 10, WM_LBUTTONUP},        {WM_LBUTTONDOWN, 50, WM_LBUTTONDOWN},  // a third press starts over
      {WM_LBUTTONDOWN, slow, WM_LBUTTONDOWN},  {WM_RBUTTONDOWN, 10, WM_RBUTTONDOWN},  // another button: no pair
      {WM_RBUTTONUP, 10, WM_RBUTTONUP},        {WM_RBUTTONDOWN, 100, WM_RBUTTONDBLCLK},
  };
  for (const Step& step : steps) {
    host().AdvanceTime(step.waitBefore);
    ASSERT_TRUE(host().InjectTrayEvent(id, step.reported));
  }
  // The owner gets its messages after the whole series was injected, so pairing cannot depend on
  // when they are delivered.
  host().PumpUntilIdle();
  // Asserted before the loop, which uses the same index for steps.
  ASSERT_EQ(callbacks_.size(), std::size(steps));
  for (std::size_t i = 0; i < callbacks_.size(); ++i) {
    EXPECT_EQ(callbacks_[i].first, 1u) << "wParam is the icon's id";
    EXPECT_EQ(callbacks_[i].second, steps[i].delivered) << "step " << i;
  }
}

TEST_F(HostTrayTest, ABalloonShowsOnTheHostAndHidesAfterItsTime) {
  ASSERT_TRUE(Add());
  const std::uint32_t id = HostId();
  Balloon("Tarnwick", "All files converted");
  ASSERT_EQ(host().balloons.size(), 1u);
  EXPECT_EQ(host().balloons[0].id, id);
  EXPECT_EQ(host().balloons[0].title, "Tarnwick");
  EXPECT_EQ(host().balloons[0].text, "All files converted");
  // The host's balloons list is a log: the show is entry 0 and the hide adds an entry 1 with empty
  // strings. One millisecond before the timeout there must still be one entry.
  host().AdvanceTime(platform::HostTray::kBalloonTimeoutMs - 1);
  EXPECT_EQ(host().balloons.size(), 1u);
  host().AdvanceTime(1);
  ASSERT_EQ(host().balloons.size(), 2u);
  EXPECT_TRUE(host().balloons[1].title.empty() && host().balloons[1].text.empty()) << "a hide";
  host().AdvanceTime(platform::HostTray::kBalloonTimeoutMs * 2);
  EXPECT_EQ(host().balloons.size(), 2u) << "hidden once";
}

TEST_F(HostTrayTest, AClickedBalloonIsReportedToTheOwnerAndNotHiddenAgainLater) {
  ASSERT_TRUE(Add());
  Balloon("", "Click me");
  ASSERT_TRUE(host().InjectTrayEvent(HostId(), UINT(NIN_BALLOONUSERCLICK)));
  host().PumpUntilIdle();
  ASSERT_EQ(callbacks_.size(), 1u);
  EXPECT_EQ(callbacks_[0].second, NIN_BALLOONUSERCLICK);
  // Long past the timeout the log still holds just the show; a timer that survived the click would
  // have added a hide.
  host().AdvanceTime(platform::HostTray::kBalloonTimeoutMs * 2);
  EXPECT_EQ(host().balloons.size(), 1u) << "the host hid the clicked balloon itself";
}

TEST_F(HostTrayTest, AnEmptyBalloonTextHidesTheBalloon) {
  ASSERT_TRUE(Add());
  Balloon("Title", "Text");
  Balloon("", "");
  ASSERT_EQ(host().balloons.size(), 2u);
  EXPECT_TRUE(host().balloons[1].text.empty());
  host().AdvanceTime(platform::HostTray::kBalloonTimeoutMs * 2);
  EXPECT_EQ(host().balloons.size(), 2u) << "no timer left behind";
}

TEST_F(HostTrayTest, ATrayThatAppearsAgainMakesTheOwnerHearTaskbarCreatedAndTheIconComesBack) {
  // Registering the same string gives the same number throughout the session, so the handler
  // listens for the message the tray announces itself with.
  const UINT taskbarCreated = RegisterWindowMessage("TaskbarCreated");
  bool heard = false;
  recorder_.handlers[taskbarCreated] = [&](HWND, UINT, WPARAM, LPARAM) -> std::optional<LRESULT> {
    heard = true;
    EXPECT_TRUE(Add()) << "the owner adds its icon again, as tray components do";
    return 0;
  };
  ASSERT_TRUE(Add());
  const std::uint32_t before = HostId();
  host().RestartTray();
  host().PumpUntilIdle();
  EXPECT_TRUE(heard);
  ASSERT_EQ(host().trayIcons.size(), 1u);
  EXPECT_NE(HostId(), 0u);
  // The restart gives the icon a new number, so an id kept from before must not be used for later
  // reports.
  EXPECT_NE(HostId(), before);
  EXPECT_EQ(host().trayIcons.count(HostId()), 1u);
  EXPECT_FALSE(host().InjectTrayEvent(before, WM_LBUTTONDOWN)) << "the old icon is gone";
}

TEST_F(HostTrayTest, ReportsForAnIconThatWasRemovedMeanwhileAreDropped) {
  ASSERT_TRUE(Add());
  const std::uint32_t id = HostId();
  auto* tray = dynamic_cast<platform::HostTray*>(&platform::Service<platform::TrayService>());
  ASSERT_NE(tray, nullptr);
  NOTIFYICONDATA remove = Data(0);
  ASSERT_TRUE(Shell_NotifyIconA(NIM_DELETE, &remove));
  // Handed straight to the service, as InjectTrayEvent refuses an id the host no longer shows.
  // This stands for a report already under way when the icon was deleted.
  tray->HostEvent(id, WM_LBUTTONDOWN, GetTickCount());
  host().PumpUntilIdle();
  EXPECT_TRUE(callbacks_.empty());
}

TEST_F(HostTrayTest, ATrayServiceInstalledByATestKeepsTheHostOutOfThePicture) {
  // The scope ends with the test body, before TearDown asks for the tray icons.
  platform::ScopedService<platform::RecordingTray> recording;
  ASSERT_TRUE(Add());
  EXPECT_EQ(recording->Calls().size(), 1u);
  EXPECT_TRUE(host().trayIcons.empty());
}

}  // namespace
}  // namespace wintest
