// The notification area: Shell_NotifyIconA's commands and fields over the recording tray, the
// tray's callback messages delivered to the icon's window, "TaskbarCreated" to the windows with
// icons and to every top-level window, no tray at all; and help requests through the help service.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include "QueueFixture.h"
#include "win32/HelpService.h"
#include "win32/LastError.h"
#include "win32/LogCapture.h"
#include "win32/Services.h"
#include "win32/Windows.h"

namespace {

constexpr UINT kTrayNotify = 2048;  // the callback message tray components use
constexpr LPARAM kLeftButtonDoubleClick = 0x0203;
constexpr LPARAM kRightButtonDown = 0x0204;

class TrayTest : public win32test::QueueTest {
 protected:
  // By now the test's own ScopedService and local windows are gone, but window_ is a fixture
  // member and still exists, so its icons are removed while their window is alive. The base
  // teardown comes last for the same reason.
  void TearDown() override {
    // Icons outlive their windows in the shell: every test removes its own.
    for (const platform::TrayIcon& icon : platform::TrayIcons()) {
      NOTIFYICONDATA data = Data(icon.window, icon.id, 0);
      Shell_NotifyIconA(NIM_DELETE, &data);
    }
    win32test::QueueTest::TearDown();
  }

  // Sets the pair that identifies an icon (window and id) and the flags. A caller then fills just
  // the fields its flags name.
  static NOTIFYICONDATA Data(HWND window, UINT id, UINT flags) {
    NOTIFYICONDATA data;
    data.cbSize = 488;
    data.hWnd = window;
    data.uID = id;
    data.uFlags = flags;
    return data;
  }

  // The record as a tray component fills it: message, icon and tip.
  NOTIFYICONDATA Standard(const char* tip) {
    NOTIFYICONDATA data = Data(window_.handle, 1, NIF_MESSAGE | NIF_ICON | NIF_TIP);
    data.uCallbackMessage = kTrayNotify;
    data.hIcon = icon_;
    // The bound leaves the field's last byte unwritten, and strncpy fills the rest up to it with
    // zeros, so a short tip ends properly.
    std::strncpy(data.szTip, tip, sizeof data.szTip - 1);
    return data;
  }

  // The window most tests hang their icons on; its received list is what the delivery tests
  // compare.
  win32test::RecordingWindow window_;
  // An arbitrary handle value: the tests only check that it comes back unchanged in the recorded
  // icon.
  HICON icon_ = reinterpret_cast<HICON>(std::intptr_t(0x1234));
};

TEST_F(TrayTest, AddModifyDeleteAreRecordedWithTheFieldsTheFlagsName) {
  platform::ScopedService<platform::RecordingTray> tray;
  NOTIFYICONDATA data = Standard("Tarnwick");
  ASSERT_TRUE(Shell_NotifyIconA(NIM_ADD, &data));
  // Window and id together identify an icon, so the same record cannot be added twice. The refused
  // call leaves no entry in Calls().
  EXPECT_FALSE(Shell_NotifyIconA(NIM_ADD, &data)) << "the icon exists";

  // Only the tip changes: the flags name nothing else.
  NOTIFYICONDATA tip = Data(window_.handle, 1, NIF_TIP);
  std::strcpy(tip.szTip, "Converting 3 of 7");
  ASSERT_TRUE(Shell_NotifyIconA(NIM_MODIFY, &tip));

  // A balloon, then the balloon hidden by an empty text.
  NOTIFYICONDATA balloon = Data(window_.handle, 1, NIF_MESSAGE | NIF_ICON | NIF_TIP | NIF_INFO);
  balloon.uCallbackMessage = kTrayNotify;
  balloon.hIcon = icon_;
  std::strcpy(balloon.szTip, "Converting 3 of 7");
  std::strcpy(balloon.szInfo, "All jobs are done");
  std::strcpy(balloon.szInfoTitle, "Tarnwick");
  balloon.dwInfoFlags = NIIF_INFO;
  ASSERT_TRUE(Shell_NotifyIconA(NIM_MODIFY, &balloon));
  // NIF_INFO stays set in the flags, so the empty text is a request of its own and not a field to
  // be skipped.
  balloon.szInfo[0] = 0;
  ASSERT_TRUE(Shell_NotifyIconA(NIM_MODIFY, &balloon));

  NOTIFYICONDATA remove = Data(window_.handle, 1, 0);
  ASSERT_TRUE(Shell_NotifyIconA(NIM_DELETE, &remove));
  EXPECT_FALSE(Shell_NotifyIconA(NIM_DELETE, &remove)) << "already gone";
  EXPECT_FALSE(Shell_NotifyIconA(NIM_MODIFY, &tip)) << "nothing to modify";

  using Change = platform::RecordingTray::Change;
  const auto calls = tray->Calls();
  // Eight calls were made and three of them refused: the second add, the second delete and the
  // modify after the delete. That leaves five entries, in call order.
  ASSERT_EQ(calls.size(), 5u);
  // This record is carried forward and changed step by step. A field a call did not name therefore
  // has to keep its earlier value, as the callback message and icon do when only the tip changes.
  platform::TrayIcon expected{window_.handle, 1, kTrayNotify, icon_, "Tarnwick", "", "", NIIF_NONE};
  EXPECT_EQ(calls[0].change, Change::Added);
  EXPECT_EQ(calls[0].icon, expected);
  expected.tip = "Converting 3 of 7";
  EXPECT_EQ(calls[1].change, Change::Modified);
  EXPECT_EQ(calls[1].icon, expected);
  // The balloon mark follows NIF_INFO in the request, not the presence of text: false here, true
  // for the balloon, and still true for the call that empties it.
  EXPECT_FALSE(calls[1].balloon);
  expected.info = "All jobs are done";
  expected.infoTitle = "Tarnwick";
  expected.infoFlags = NIIF_INFO;
  EXPECT_EQ(calls[2].icon, expected);
  EXPECT_TRUE(calls[2].balloon);
  EXPECT_TRUE(calls[3].balloon);
  EXPECT_EQ(calls[3].icon.info, "");
  EXPECT_EQ(calls[4].change, Change::Deleted);
  EXPECT_TRUE(platform::TrayIcons().empty());
}

TEST_F(TrayTest, TextsAreReadWithinTheirFields) {
  platform::ScopedService<platform::RecordingTray> tray;
  NOTIFYICONDATA data = Standard("");
  // Standard() names no balloon fields. Without this flag, szInfo and szInfoTitle would not be
  // part of the request.
  data.uFlags |= NIF_INFO;
  std::memset(data.szTip, 'x', sizeof data.szTip);  // no terminator anywhere
  std::memset(data.szInfo, 'y', sizeof data.szInfo);
  std::memset(data.szInfoTitle, 'z', sizeof data.szInfoTitle);
  ASSERT_TRUE(Shell_NotifyIconA(NIM_ADD, &data));
  const platform::TrayIcon icon = tray->Calls().at(0).icon;
  // A full field is taken whole: 128, 256 and 64 characters. Reading on to the next zero byte
  // would run from one field into its neighbour and give longer strings.
  EXPECT_EQ(icon.tip, std::string(128, 'x'));
  EXPECT_EQ(icon.info, std::string(256, 'y'));
  EXPECT_EQ(icon.infoTitle, std::string(64, 'z'));
}

TEST_F(TrayTest, WithoutATrayAddFails) {
  NOTIFYICONDATA data = Standard("Tarnwick");
  // Clearing the error first proves that the code read below was set by the failing call.
  SetLastError(0);
  EXPECT_FALSE(Shell_NotifyIconA(NIM_ADD, &data));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  EXPECT_TRUE(Logged("no notification area"));
  EXPECT_TRUE(platform::TrayIcons().empty());

  platform::ScopedService<platform::RecordingTray> tray;
  // A service is installed here but reports no tray. The add must fail just as it does with no
  // service at all, and nothing may be recorded.
  tray->SetPresent(false);
  EXPECT_FALSE(Shell_NotifyIconA(NIM_ADD, &data));
  EXPECT_TRUE(tray->Calls().empty());
}

TEST_F(TrayTest, BadRecordsAreRefused) {
  platform::ScopedService<platform::RecordingTray> tray;
  EXPECT_FALSE(Shell_NotifyIconA(NIM_ADD, nullptr));
  NOTIFYICONDATA noWindow = Data(nullptr, 1, NIF_TIP);
  EXPECT_FALSE(Shell_NotifyIconA(NIM_ADD, &noWindow));
  NOTIFYICONDATA data = Standard("Tarnwick");
  // The record itself is valid, so the unknown command number alone causes the refusal.
  EXPECT_FALSE(Shell_NotifyIconA(7, &data));
  EXPECT_TRUE(tray->Calls().empty());
}

TEST_F(TrayTest, UserActionsArriveAsTheCallbackMessage) {
  platform::ScopedService<platform::RecordingTray> tray;
  NOTIFYICONDATA data = Standard("Tarnwick");
  ASSERT_TRUE(Shell_NotifyIconA(NIM_ADD, &data));
  // Inject plays the user's part and reports whether there was an icon to notify. The message
  // carries the icon's id as wParam and the mouse message as lParam.
  EXPECT_TRUE(tray->Inject(window_.handle, 1, kLeftButtonDoubleClick));
  EXPECT_TRUE(tray->Inject(window_.handle, 1, kRightButtonDown));
  EXPECT_TRUE(tray->InjectBalloonClick(window_.handle, 1));
  EXPECT_FALSE(tray->Inject(window_.handle, 2, kRightButtonDown)) << "no icon 2";
  // Delivery waits for the message loop, so nothing may arrive before ProcessMessages runs.
  EXPECT_TRUE(window_.received.empty()) << "posted, not sent";
  platform::ProcessMessages();
  using R = win32test::RecordingWindow::Received;
  EXPECT_EQ(window_.received,
            (std::vector<R>{
                {kTrayNotify, 1, kLeftButtonDoubleClick}, {kTrayNotify, 1, kRightButtonDown}, {kTrayNotify, 1, 1029}}));

  // An icon without a callback message tells nobody.
  NOTIFYICONDATA silent = Data(window_.handle, 3, NIF_TIP);
  // The add succeeds without NIF_MESSAGE, but leaves Inject no message to post, hence the false
  // below.
  ASSERT_TRUE(Shell_NotifyIconA(NIM_ADD, &silent));
  EXPECT_FALSE(tray->Inject(window_.handle, 3, kRightButtonDown));
}

TEST_F(TrayTest, ANewTrayForgetsTheIconsAndAnnouncesTaskbarCreated) {
  const UINT taskbarCreated = RegisterWindowMessage("TaskbarCreated");
  // Registered messages lie in 0xC000 to 0xFFFF; a failed registration returns 0 and would fail
  // here too.
  ASSERT_GE(taskbarCreated, 0xC000u);
  platform::ScopedService<platform::RecordingTray> tray;
  // This window's icon could not be added while there was no tray.
  tray->SetPresent(false);
  win32test::RecordingWindow late;
  NOTIFYICONDATA lateData = Data(late.handle, 1, NIF_TIP);
  // The failed attempt still matters: by asking the shell for an icon, this window becomes one
  // that is told when a tray appears.
  EXPECT_FALSE(Shell_NotifyIconA(NIM_ADD, &lateData));
  tray->SetPresent(true);
  NOTIFYICONDATA data = Standard("Tarnwick");
  ASSERT_TRUE(Shell_NotifyIconA(NIM_ADD, &data));

  // Restart drops the icons at once, but the announcement is posted, so the windows hear it in
  // ProcessMessages.
  tray->Restart();
  EXPECT_TRUE(platform::TrayIcons().empty());
  platform::ProcessMessages();
  using R = win32test::RecordingWindow::Received;
  EXPECT_EQ(window_.received, (std::vector<R>{{taskbarCreated, 0, 0}}));
  EXPECT_EQ(late.received, (std::vector<R>{{taskbarCreated, 0, 0}}));
  // The owners add their icons again.
  EXPECT_TRUE(Shell_NotifyIconA(NIM_ADD, &data));
  EXPECT_TRUE(Shell_NotifyIconA(NIM_ADD, &lateData));
  EXPECT_EQ(platform::TrayIcons().size(), 2u);
}

TEST_F(TrayTest, TaskbarCreatedReachesEveryTopLevelWindowOnce) {
  const UINT taskbarCreated = RegisterWindowMessage("TaskbarCreated");
  std::vector<UINT> heard;  // one entry per window and message, by the window's number below
  WNDCLASS windowClass;
  windowClass.lpszClassName = "TrayTestTopLevel";
  // The procedure captures heard and taskbarCreated by reference, so the windows of this class
  // must be destroyed before those locals go.
  windowClass.lpfnWndProc = [&](HWND window, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
    if (message == taskbarCreated) heard.push_back(UINT(GetWindowLongPtr(window, GWLP_USERDATA)));
    return DefWindowProc(window, message, wParam, lParam);
  };
  RegisterClass(&windowClass);
  // The number is stored once the window exists. Messages sent during creation would read no
  // number yet, but the procedure looks it up only for taskbarCreated.
  auto make = [](DWORD style, HWND parent, LONG_PTR number) {
    HWND window = CreateWindowEx(0, "TrayTestTopLevel", "", style, 0, 0, 10, 10, parent, nullptr, nullptr, nullptr);
    SetWindowLongPtr(window, GWLP_USERDATA, number);
    return window;
  };
  // 1: hidden, as an application window; 2: shown; 3: a child of 2; 4: hidden with its own icon.
  HWND hidden = make(WS_POPUP, nullptr, 1);
  HWND shown = make(WS_POPUP | WS_VISIBLE, nullptr, 2);
  HWND child = make(WS_CHILD | WS_VISIBLE, shown, 3);
  // This window qualifies twice, as a top-level window and as the owner of an icon, and must still
  // be told once.
  HWND withIcon = make(WS_POPUP, nullptr, 4);
  ASSERT_TRUE(hidden && shown && child && withIcon);
  platform::ScopedService<platform::RecordingTray> tray;
  NOTIFYICONDATA data = Data(withIcon, 1, NIF_TIP);
  ASSERT_TRUE(Shell_NotifyIconA(NIM_ADD, &data));
  NOTIFYICONDATA messageOnly = Standard("Tarnwick");
  ASSERT_TRUE(Shell_NotifyIconA(NIM_ADD, &messageOnly));

  tray->Restart();
  platform::ProcessMessages();
  // Sorted because the order in which the windows are told is not part of the rule.
  std::sort(heard.begin(), heard.end());
  EXPECT_EQ(heard, (std::vector<UINT>{1, 2, 4})) << "each top-level window once, children not at all";
  using R = win32test::RecordingWindow::Received;
  EXPECT_EQ(window_.received, (std::vector<R>{{taskbarCreated, 0, 0}})) << "the message-only window with an icon";

  // A message-only window that never called the shell is no top-level window.
  win32test::RecordingWindow bystander;
  tray->Restart();
  platform::ProcessMessages();
  EXPECT_TRUE(bystander.received.empty());
  // Three windows heard each of the two restarts, 3 + 3 = 6. No icon was added again in between,
  // so being a top-level window is enough.
  EXPECT_EQ(heard.size(), 6u);
  // The child goes before its parent, since destroying the parent would take the child with it and
  // leave a dead handle in the list.
  for (HWND window : {child, shown, hidden, withIcon}) DestroyWindow(window);
}

TEST_F(TrayTest, WindowsThatAreGoneHearNothing) {
  platform::ScopedService<platform::RecordingTray> tray;
  HWND gone = nullptr;
  {
    win32test::RecordingWindow shortLived;
    gone = shortLived.handle;
    NOTIFYICONDATA data = Data(gone, 1, NIF_MESSAGE);
    // With a callback message set, the failing Inject below can only be due to the destroyed
    // window.
    data.uCallbackMessage = kTrayNotify;
    ASSERT_TRUE(Shell_NotifyIconA(NIM_ADD, &data));
  }
  EXPECT_FALSE(tray->Inject(gone, 1, kRightButtonDown)) << "its window is destroyed";
  // Its icon leaves the tray at the next call into the shell.
  NOTIFYICONDATA data = Standard("Tarnwick");
  ASSERT_TRUE(Shell_NotifyIconA(NIM_ADD, &data));
  const auto calls = tray->Calls();
  // Added for the lost window, Deleted for the same window, then Added for window_: the cleanup is
  // recorded before the new icon.
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[1].change, platform::RecordingTray::Change::Deleted);
  EXPECT_EQ(calls[1].icon.window, gone);
  EXPECT_EQ(platform::TrayIcons().size(), 1u);
  EXPECT_TRUE(Logged("destroyed window"));
  tray->Restart();
  platform::ProcessMessages();
  using R = win32test::RecordingWindow::Received;
  EXPECT_EQ(window_.received, (std::vector<R>{{RegisterWindowMessage("TaskbarCreated"), 0, 0}}));
}

TEST_F(TrayTest, AnotherThreadChangesTheIconWhileTheGuiThreadReadsTheTray) {
  platform::ScopedService<platform::RecordingTray> tray;
  NOTIFYICONDATA data = Standard("0");
  ASSERT_TRUE(Shell_NotifyIconA(NIM_ADD, &data));
  std::thread worker([&] {
    for (int i = 1; i <= 200; ++i) {
      NOTIFYICONDATA tip = Data(window_.handle, 1, NIF_TIP);
      // The tips count upwards, so the last one to arrive must be "200".
      std::snprintf(tip.szTip, sizeof tip.szTip, "%d", i);
      Shell_NotifyIconA(NIM_MODIFY, &tip);
    }
  });
  for (int i = 0; i < 200; ++i) {
    ASSERT_EQ(platform::TrayIcons().size(), 1u);
    // Each call posts one message for the gui thread, and Drain must find all 200 of them after
    // the loop.
    tray->Inject(window_.handle, 1, kRightButtonDown);
  }
  worker.join();
  EXPECT_EQ(platform::TrayIcons().at(0).tip, "200");
  // One add and 200 modifications. The worker is joined first, so the count is final.
  EXPECT_EQ(tray->Calls().size(), 201u);
  EXPECT_EQ(Drain(), 200);
}

TEST(HelpService, RequestsGoToTheInstalledServiceAndFailWithoutOne) {
  platform::LogCapture log;
  EXPECT_FALSE(WinHelp(nullptr, "Tarnwick.hlp", HELP_CONTEXT, 42));
  // The failure leaves exactly one log line, which names the help file that could not be shown.
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].find("Tarnwick.hlp"), std::string::npos);

  platform::ScopedService<platform::RecordingHelp> help;
  EXPECT_TRUE(WinHelp(nullptr, "Tarnwick.hlp", HELP_CONTEXT, 42));
  help->answer = false;
  EXPECT_FALSE(WinHelp(nullptr, nullptr, HELP_QUIT, 0));
  using Call = platform::RecordingHelp::Call;
  // A request is recorded even when the service answers false, and a null file name is recorded as
  // an empty string.
  EXPECT_EQ(help->calls, (std::vector<Call>{{nullptr, "Tarnwick.hlp", HELP_CONTEXT, 42}, {nullptr, "", HELP_QUIT, 0}}));
}

}  // namespace
