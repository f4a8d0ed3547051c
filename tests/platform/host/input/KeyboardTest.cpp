// Keys on the headless host: messages to the focus window, TranslateMessage's characters (one
// per code point), Alt and the key menu, the key table.
#include "InputTestSupport.h"

namespace inputtest {
namespace {

struct Keyboard : InputTest {
  void SetUp() override {
    InputTest::SetUp();
    Quiet(rec);
    top = rec.Make("top", WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, Rect(0, 0, 200, 200));
    edit = rec.Make("edit", WS_CHILD | WS_VISIBLE, Rect(10, 10, 100, 30), top);
    SetFocus(edit);
    Pump();
    rec.Start();
  }
  Recorder rec;
  HWND top = nullptr, edit = nullptr;
};

TEST_F(Keyboard, KeysGoToTheFocusWindowAndTranslateIntoCharacters) {
  input().Key('A', platform::host::kShift);
  Pump();
  const Sequence seen = rec.Take();
  ASSERT_EQ(seen, (Sequence{{"edit", WM_KEYDOWN}, {"edit", WM_KEYDOWN}, {"edit", WM_CHAR}, {"edit", WM_KEYUP}, {"edit", WM_KEYUP}}));
  EXPECT_EQ(seen[0].wParam, WPARAM(VK_SHIFT));
  EXPECT_EQ(seen[1].wParam, WPARAM('A'));
  EXPECT_EQ(seen[2].wParam, WPARAM('A'));
  EXPECT_EQ(DWORD(seen[3].lParam) >> 30, 3u) << "a release carries the previous and transition bits";
  EXPECT_EQ(GetKeyState(VK_SHIFT) & 0x8000, 0);
}

TEST_F(Keyboard, EveryCodePointOfMultiByteTextIsOneCharacter) {
  input().KeyWithText(VK_PACKET, "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");  // é € 😀
  Pump();
  const Sequence chars = Only(rec.Take(), {WM_CHAR});
  ASSERT_EQ(chars.size(), 3u);
  EXPECT_EQ(chars[0].wParam, WPARAM(0xE9));
  EXPECT_EQ(chars[1].wParam, WPARAM(0x20AC));
  EXPECT_EQ(chars[2].wParam, WPARAM(0x1F600));
  rec.Start();
  input().Type("h\xC3\xA9!");
  Pump();
  std::vector<WPARAM> typed;
  for (const Seen& s : Only(rec.Take(), {WM_CHAR})) typed.push_back(s.wParam);
  EXPECT_EQ(typed, (std::vector<WPARAM>{'h', 0xE9, '!'}));
}

TEST_F(Keyboard, AltAloneAsksForTheKeyMenu) {
  rec.ignored.erase(WM_SYSCOMMAND);
  rec.handlers[WM_SYSCOMMAND] = [](HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return Answer(DefWindowProc(window, message, wParam, lParam));
  };
  input().KeyDown(VK_MENU);
  input().KeyUp(VK_MENU);
  Pump();
  const Sequence seen = rec.Take();
  ASSERT_EQ(seen, (Sequence{{"edit", WM_SYSKEYDOWN}, {"edit", WM_SYSKEYUP}, {"top", WM_SYSCOMMAND}}));
  EXPECT_EQ(seen[2].wParam, SC_KEYMENU);
  EXPECT_EQ(seen[2].lParam, 0);
  EXPECT_NE(DWORD(seen[0].lParam) & (1u << 29), 0u) << "the context bit says Alt is down";
}

// Shift+F10 and the Apps key ask the focus window for its context menu at (-1, -1); the
// default procedure passes an unanswered request up to the parent.
struct KeyboardMenuCase {
  const char* name;
  UINT key;
  unsigned modifiers;
  UINT asking;  // the key message of the focus window that asks
};
void PrintTo(const KeyboardMenuCase& row, std::ostream* out) { *out << row.name; }

class KeyboardContextMenu : public Keyboard, public ::testing::WithParamInterface<KeyboardMenuCase> {};

TEST_P(KeyboardContextMenu, AsksTheFocusWindowAtMinusOne) {
  const KeyboardMenuCase& row = GetParam();
  input().Key(row.key, row.modifiers);
  Pump();
  const Sequence seen = rec.Take();
  const Sequence menus = Only(seen, {WM_CONTEXTMENU});
  ASSERT_EQ(menus, (Sequence{{"edit", WM_CONTEXTMENU}, {"top", WM_CONTEXTMENU}}));
  for (const Seen& menu : menus) {
    EXPECT_EQ(menu.wParam, reinterpret_cast<WPARAM>(edit));
    EXPECT_EQ(GET_X_LPARAM(menu.lParam), -1);
    EXPECT_EQ(GET_Y_LPARAM(menu.lParam), -1);
  }
  // It comes with the key message named, once.
  auto asked = std::find_if(seen.begin(), seen.end(), [&](const Seen& s) { return s.message == WM_CONTEXTMENU; });
  ASSERT_NE(asked, seen.begin());
  EXPECT_EQ((asked - 1)->message, row.asking);
  EXPECT_EQ((asked - 1)->wParam, WPARAM(row.key));
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyboardContextMenu,
                         ::testing::Values(KeyboardMenuCase{"shift_f10", VK_F10, platform::host::kShift, WM_SYSKEYDOWN},
                                           KeyboardMenuCase{"apps", VK_APPS, platform::host::kNoModifier, WM_KEYUP}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Keyboard, F10AloneAndAPressedAppsKeyAskForNoContextMenu) {
  input().Key(VK_F10);
  input().KeyDown(VK_APPS);
  Pump();
  EXPECT_TRUE(Only(rec.Take(), {WM_CONTEXTMENU}).empty());
  input().KeyUp(VK_APPS);
}

TEST_F(Keyboard, AltWithALetterIsASystemCharacterAndTheKeyMenuWithIt) {
  input().Key('F', platform::host::kAlt);
  Pump();
  const Sequence seen = Only(rec.Take(), {WM_SYSKEYDOWN, WM_SYSCHAR, WM_SYSCOMMAND, WM_SYSKEYUP, WM_KEYUP, WM_CHAR});
  ASSERT_EQ(seen, (Sequence{{"edit", WM_SYSKEYDOWN},
                            {"edit", WM_SYSKEYDOWN},
                            {"edit", WM_SYSCHAR},
                            {"top", WM_SYSCOMMAND},
                            {"edit", WM_SYSKEYUP},
                            {"edit", WM_SYSKEYUP}}));
  EXPECT_EQ(seen[2].wParam, WPARAM('f'));
  EXPECT_EQ(seen[3].wParam, SC_KEYMENU);
  EXPECT_EQ(seen[3].lParam, LPARAM('f'));
}

// A program that takes Alt+F as its own access key handles the letter's messages itself (a menu
// opened by it takes the release too): the key came between Alt's press and release, so releasing
// Alt must not ask for the key menu as Alt alone does (which closed the menu the letter opened).
TEST_F(Keyboard, AltWithALetterTheProgramTookAsksForNoKeyMenuOnRelease) {
  rec.ignored.erase(WM_SYSCOMMAND);
  auto takeF = [](HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (wParam == 'F' || wParam == 'f') return Answer(0);
    return Answer(DefWindowProc(window, message, wParam, lParam));
  };
  rec.handlers[WM_SYSKEYDOWN] = takeF;
  rec.handlers[WM_SYSCHAR] = takeF;
  rec.handlers[WM_SYSKEYUP] = takeF;
  rec.handlers[WM_SYSCOMMAND] = [](HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return Answer(DefWindowProc(window, message, wParam, lParam));
  };
  input().KeyDown(VK_MENU);
  input().Key('F');
  input().KeyUp(VK_MENU);
  Pump();
  EXPECT_TRUE(Only(rec.Take(), {WM_SYSCOMMAND}).empty());
  // Alt alone afterwards still asks for it.
  rec.Start();
  input().Key(VK_MENU);
  Pump();
  EXPECT_EQ(Only(rec.Take(), {WM_SYSCOMMAND}).size(), 1u);
}

TEST_F(Keyboard, WithoutFocusKeysReachTheActiveWindowAsSystemKeys) {
  SetFocus(nullptr);
  rec.Start();
  input().Key(VK_RETURN);
  Pump();
  EXPECT_EQ(Only(rec.Take(), {WM_SYSKEYDOWN, WM_SYSKEYUP, WM_KEYDOWN, WM_KEYUP}),
            (Sequence{{"top", WM_SYSKEYDOWN}, {"top", WM_SYSKEYUP}}));
}

TEST_F(Keyboard, KeyTableFollowsPressesAndToggles) {
  BYTE keys[256];
  input().KeyDown(VK_CONTROL);
  EXPECT_NE(GetAsyncKeyState(VK_CONTROL) & 0x8000, 0);
  EXPECT_EQ(GetKeyState(VK_CONTROL) & 0x8000, 0) << "GetKeyState follows the messages read, not the host";
  Pump();
  EXPECT_NE(GetKeyState(VK_CONTROL) & 0x8000, 0);
  ASSERT_TRUE(GetKeyboardState(keys));
  EXPECT_EQ(keys[VK_CONTROL] & 0x80, 0x80);
  input().KeyUp(VK_CONTROL);
  Pump();
  EXPECT_EQ(GetKeyState(VK_CONTROL) & 0x8000, 0);
  const SHORT before = GetKeyState(VK_CAPITAL) & 1;
  input().Key(VK_CAPITAL);
  Pump();
  EXPECT_NE(GetKeyState(VK_CAPITAL) & 1, before);
  input().KeyDown(VK_LSHIFT);
  Pump();
  EXPECT_NE(GetKeyState(VK_SHIFT) & 0x8000, 0) << "a left or right modifier moves the generic one";
  input().KeyUp(VK_LSHIFT);
  Pump();
}

// A dialog closed by Alt+N goes before the keys are let go: their releases find no window to
// go to, and the key state must still see them, or Alt stays held for every later key.
TEST_F(Keyboard, AReleaseWithNoWindowToTakeItStillEndsThePress) {
  input().KeyDown(VK_MENU);
  Pump();
  ASSERT_NE(GetKeyState(VK_MENU) & 0x8000, 0);
  DestroyWindow(top);
  ASSERT_EQ(GetActiveWindow(), nullptr);
  input().KeyUp(VK_MENU);
  Pump();
  EXPECT_EQ(GetKeyState(VK_MENU) & 0x8000, 0);
  EXPECT_EQ(GetAsyncKeyState(VK_MENU) & 0x8000, 0);
}

// A form's short cut takes its key message without TranslateMessage. The next press of the same
// key, alike in every field of its message, must translate into its own text, not the text the
// taken one left: an "a" typed after Ctrl+A into an edit arrived as Ctrl+A and selected all, so
// that what was typed before it was replaced.
TEST_F(Keyboard, AKeyTakenWithoutTranslationLeavesNoTextForTheNextPressOfIt) {
  input().Key('A', platform::host::kControl);
  input().Type("ab");
  bool shortCutTaken = false;
  MSG msg;
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (!shortCutTaken && msg.message == WM_KEYDOWN && msg.wParam == 'A') {
      shortCutTaken = true;
      continue;
    }
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  ASSERT_TRUE(shortCutTaken);
  std::vector<WPARAM> typed;
  for (const Seen& s : Only(rec.Take(), {WM_CHAR})) typed.push_back(s.wParam);
  EXPECT_EQ(typed, (std::vector<WPARAM>{'a', 'b'}));
}

// A burst typed faster than the program takes its keys (a long path typed into a busy window):
// every press keeps its own text until its message is translated, however many wait, so that no
// press of a key takes the text of a later press of it with the other case.
TEST_F(Keyboard, ALongBurstTypedBeforeTheProgramTakesAnyKeyArrivesAsTyped) {
  std::string burst;
  for (int i = 0; i < 150; ++i) burst += (i % 3 == 0) ? "Ss/" : "sS.";
  input().Type(burst);
  Pump();
  std::string typed;
  for (const Seen& s : Only(rec.Take(), {WM_CHAR})) typed += char(s.wParam);
  EXPECT_EQ(typed, burst);
}

TEST_F(Keyboard, CodePostedKeysTranslateWithTheUsLayout) {
  MSG msg{};
  msg.hwnd = edit;
  msg.message = WM_KEYDOWN;
  msg.wParam = '7';
  msg.lParam = 1;
  EXPECT_TRUE(TranslateMessage(&msg));
  Pump();
  const Sequence chars = Only(rec.Take(), {WM_CHAR});
  ASSERT_EQ(chars.size(), 1u);
  EXPECT_EQ(chars[0].wParam, WPARAM('7'));
}

}  // namespace
}  // namespace inputtest
