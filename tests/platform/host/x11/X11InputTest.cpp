// Input on the X11 host: xdotool's clicks, wheel and keys reach the window layer raw, with
// screen points, virtual keys and text; moves merge without passing presses; popups never take
// focus; grabs, cursors and closing.
#include "win32/Input.h"
// Xlib after the window layer: its macros would break the headers.
#include "X11Fixture.h"

#include <X11/extensions/Xfixes.h>
#include <X11/keysym.h>

#include <algorithm>
#include <string>
#include <utility>

namespace x11test {
namespace {

// Builds the text a failed key test prints, one entry per report with the virtual key in decimal
// and the text in quotes. Shift followed by A comes out as 16:"" 65:"A".
std::string Describe(const std::vector<Report>& keys) {
  std::string out;
  for (const Report& key : keys) out += std::to_string(key.virtualKey) + ":\"" + key.text + "\" ";
  return out;
}

// Fixture for tests that send real input through the X server. xdotool makes the events, pumping
// lets the window layer report them to recorder(), and probe() is a separate X client that asks
// the server directly, so a check need not rely on the window layer's own view.
class X11Input : public X11Test {
 protected:
  // A managed window with the keyboard focus.
  HWND FocusedWindow(RECT rect) {
    HWND window = MakeWindow("Focused", WS_POPUP | WS_VISIBLE, 0, rect, Fill(RGB(200, 200, 200)));
    UpdateAll();
    // The focus arrives later as an event, so the request is followed by a wait for this window's
    // own focus-in report. Comparing the window matters when a test calls this twice: the first
    // window's report must not end the second wait. The check is an EXPECT because a gtest ASSERT
    // cannot be used in a function that returns a value.
    x11().RequestActivation(XOf(window));
    EXPECT_TRUE(PumpUntil([&] {
      for (const Report& report : recorder().Of(Report::Focus))
        if (report.window == XOf(window) && report.down) return true;
      return false;
    })) << "the window did not get the focus";
    return window;
  }
  // Key codes that the keyboard map leaves empty.
  std::vector<KeyCode> SpareKeyCodes(std::size_t count) {
    int first = 0, last = 0, perCode = 0;
    XDisplayKeycodes(probe(), &first, &last);
    KeySym* map = XGetKeyboardMapping(probe(), KeyCode(first), last - first + 1, &perCode);
    std::vector<KeyCode> out;
    // Searches from the highest code down and stops once enough are found. The result may be
    // shorter than count, so the caller has to check its size.
    for (int code = last; code >= first && out.size() < count; --code) {
      bool empty = true;
      // The map is one flat array with perCode symbols for each key code. With first 8 and perCode
      // 7, the symbols of code 10 start at index 14. A code counts as spare when each of its
      // symbols is NoSymbol.
      for (int i = 0; i < perCode; ++i) empty = empty && map[(code - first) * perCode + i] == NoSymbol;
      if (empty) out.push_back(KeyCode(code));
    }
    XFree(map);
    return out;
  }
  // Picks the presses out of the key reports, in the order they came. The list is built afresh on
  // each call, so it can be polled inside PumpUntil. A modifier such as Shift has an entry of its
  // own.
  std::vector<Report> KeyDowns() {
    std::vector<Report> out;
    for (const Report& report : recorder().Of(Report::Key))
      if (report.down) out.push_back(report);
    return out;
  }
};

// X has no wheel events: it sends wheel turns as clicks of buttons 4 to 7. The host has to turn
// each such click into one wheel report and keep it out of the button reports, which leaves four
// of those: press and release of left and of right.
TEST_F(X11Input, ClicksAndBothWheelsArriveWithTheirButtonsAndScreenPoints) {
  HWND window = MakeWindow("Target", WS_POPUP | WS_VISIBLE, 0, RECT{100, 100, 300, 250}, Fill(RGB(0, 0, 200)));
  UpdateAll();
  // With --sync xdotool waits until the pointer has moved, so the clicks happen at (150, 160).
  Tool({"xdotool", "mousemove", "--sync", "150", "160", "click", "1", "click", "3", "click", "4", "click", "5", "click",
        "6", "click", "7"});
  // The wheel clicks are sent last, so once their four reports are in, those of the ordinary
  // buttons have come as well.
  ASSERT_TRUE(PumpUntil([&] { return recorder().Of(Report::Wheel).size() == 4; }));
  const std::vector<Report> buttons = recorder().Of(Report::Button);
  ASSERT_EQ(buttons.size(), 4u);
  const std::pair<HostEvents::Button, bool> want[] = {{HostEvents::Button::Left, true},
                                                      {HostEvents::Button::Left, false},
                                                      {HostEvents::Button::Right, true},
                                                      {HostEvents::Button::Right, false}};
  for (std::size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(buttons[i].button, want[i].first);
    EXPECT_EQ(buttons[i].down, want[i].second);
    EXPECT_EQ(buttons[i].window, XOf(window));
    // The window starts at (100, 100), so a point in client coordinates would read (50, 60) here.
    EXPECT_EQ(buttons[i].point.x, 150);
    EXPECT_EQ(buttons[i].point.y, 160);
  }
  const std::vector<Report> wheel = recorder().Of(Report::Wheel);
  using Axis = HostEvents::WheelAxis;
  const std::pair<Axis, int> turns[] = {{Axis::Vertical, 1}, {Axis::Vertical, -1}, {Axis::Horizontal, -1}, {Axis::Horizontal, 1}};
  for (std::size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE("button " + std::to_string(i + 4) + ": 4 turns away from the user, 6 tilts left");
    EXPECT_EQ(wheel[i].axis, turns[i].first);
    EXPECT_EQ(wheel[i].steps, turns[i].second);
  }
  ASSERT_FALSE(recorder().Of(Report::Move).empty());
  EXPECT_EQ(recorder().Of(Report::Move).back().point.x, 150);
}

TEST_F(X11Input, MovesAreMergedButNeverAcrossAPress) {
  MakeWindow("Drag", WS_POPUP | WS_VISIBLE, 0, RECT{100, 100, 400, 300}, Fill(RGB(0, 0, 200)));
  UpdateAll();
  // The moves after the first have no --sync, so several may be waiting when the host reads its
  // events. How many moves survive is left open; what counts is their order against the press.
  Tool({"xdotool", "mousemove", "--sync", "150", "150", "mousemove", "160", "150", "mousedown", "1", "mousemove",
        "250", "200", "mouseup", "1"});
  ASSERT_TRUE(PumpUntil([&] { return recorder().Of(Report::Button).size() == 2; }));
  // Every report in order: the press comes after the moves to (160, 150) and before the one to (250, 200).
  std::vector<std::pair<Report::Kind, LONG>> order;
  // Goes through the raw list because Of() returns one kind at a time, which would lose the order
  // between moves and buttons.
  for (const Report& report : recorder().reports) {
    if (report.kind == Report::Move || report.kind == Report::Button) order.emplace_back(report.kind, report.point.x);
  }
  // The release happens at x = 250, so a button report with x = 160 can be told from it as the
  // press.
  const auto press = std::find(order.begin(), order.end(), std::make_pair(Report::Button, LONG(160)));
  ASSERT_NE(press, order.end());
  // A move to 250 found before the press would mean that a later move had been merged into one
  // from before it.
  for (auto it = order.begin(); it != press; ++it) EXPECT_LE(it->second, 160);
  EXPECT_NE(std::find(press, order.end(), std::make_pair(Report::Move, LONG(250))), order.end());
}

// One key to send and the press expected from it. An empty text stands for a key that produces no
// character, such as F5 or an arrow.
struct KeyCase {
  const char* keys;  // xdotool's names
  UINT virtualKey;
  const char* text;
};

TEST_F(X11Input, KeysArriveAsVirtualKeysWithTheTextTheyProduce) {
  FocusedWindow(RECT{100, 100, 300, 250});
  // Letters and digits use their upper-case ASCII code as virtual key, so a plain "a" gives 0x41
  // while its text stays lower case. Return, BackSpace, Escape and Tab do carry text: their
  // control characters.
  const KeyCase cases[] = {
      {"a", 0x41, "a"},         {"7", 0x37, "7"},        {"Return", 0x0D, "\r"},   {"BackSpace", 0x08, "\b"},
      {"Escape", 0x1B, "\x1b"}, {"F5", 0x74, ""},        {"Left", 0x25, ""},       {"Delete", 0x2E, ""},
      {"space", 0x20, " "},     {"KP_Add", 0x6B, "+"},   {"comma", 0xBC, ","},     {"Tab", 0x09, "\t"},
  };
  std::vector<std::string> argv{"xdotool", "key", "--delay", "5"};
  for (const KeyCase& c : cases) argv.push_back(c.keys);
  Tool(argv);
  ASSERT_TRUE(PumpUntil([&] { return KeyDowns().size() >= std::size(cases); }));
  const std::vector<Report> downs = KeyDowns();
  // Presses are matched to the table by position, so the table's order is the order of sending. A
  // key that brought a modifier press of its own would shift all entries after it.
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].keys);
    EXPECT_EQ(downs[i].virtualKey, cases[i].virtualKey);
    EXPECT_EQ(downs[i].text, cases[i].text);
  }
  for (const Report& report : recorder().Of(Report::Key)) {
    if (!report.down) {
      EXPECT_TRUE(report.text.empty()) << "releases carry no text";
    }
  }
}

TEST_F(X11Input, ShiftedAndNonAsciiKeysGiveTheirCharacters) {
  FocusedWindow(RECT{100, 100, 300, 250});
  // Two spare key codes carry the symbols, as a keyboard layout would. (xdotool would map them
  // only for the moment of the press, and the press could be read after the mapping is gone.)
  const std::vector<KeyCode> spare = SpareKeyCodes(2);
  ASSERT_EQ(spare.size(), 2u);
  KeySym symbols[] = {XK_adiaeresis, XK_Cyrillic_zhe};
  // Each spare code gets a single symbol, the one without modifiers. The XSync below makes sure
  // the server has the new map before xdotool starts and looks the symbols up.
  for (int i = 0; i < 2; ++i) XChangeKeyboardMapping(probe(), spare[std::size_t(i)], 1, &symbols[i], 1);
  XSync(probe(), False);
  Tool({"xdotool", "key", "--delay", "5", "shift+a", "adiaeresis", "Cyrillic_zhe"});
  // The Cyrillic letter is sent last, so its arrival means the earlier presses are in too. The
  // description of the keys is built if the wait fails.
  ASSERT_TRUE(PumpUntil([&] {
    const std::vector<Report> downs = KeyDowns();
    return !downs.empty() && downs.back().text == "ж";
  })) << Describe(KeyDowns());
  std::vector<std::pair<UINT, std::string>> seen;
  for (const Report& report : KeyDowns()) seen.emplace_back(report.virtualKey, report.text);
  // Shift, A and the two symbols make at least four presses. The symbols are looked up from the
  // end of the list, so a further press between A and them would do no harm.
  ASSERT_GE(seen.size(), 4u);
  EXPECT_EQ(seen[0], (std::pair<UINT, std::string>{0x10, ""})) << "Shift itself";
  EXPECT_EQ(seen[1], (std::pair<UINT, std::string>{0x41, "A"}));
  EXPECT_EQ(seen[seen.size() - 2].second, "ä");
  EXPECT_EQ(seen.back().second, "ж");
  KeySym none = NoSymbol;
  // The keyboard map belongs to the server and outlives this test's windows, so the borrowed codes
  // are emptied again and a later search finds them spare.
  for (KeyCode code : spare) XChangeKeyboardMapping(probe(), code, 1, &none, 1);
  XSync(probe(), False);
}

// X sends a key's release to the window that has the focus then: with the pressing window gone
// the release reaches no window of ours (the root, without a window manager). The keymap that
// follows the next focus-in ends the press, or the window layer would hold Alt down for ever and
// every later key would arrive as an Alt combination.
TEST_F(X11Input, AKeyReleasedAfterItsWindowWentIsReleasedWhenTheFocusComesBack) {
  HWND first = FocusedWindow(RECT{100, 100, 300, 250});
  Tool({"xdotool", "keydown", "alt"});
  // GetKeyState sets the top bit of its 16-bit result while a key is down, so a negative value
  // means pressed and zero or more means released.
  ASSERT_TRUE(PumpUntil([&] { return GetKeyState(VK_MENU) < 0; })) << "the press did not arrive";
  DestroyWindow(first);
  // Gives the window's end time to take effect, so that the release sent next finds it gone.
  PumpFor(50);
  Tool({"xdotool", "keyup", "alt"});
  PumpFor(50);
  // A new window takes the focus, and with that focus-in comes the keymap, in which Alt is no
  // longer down.
  FocusedWindow(RECT{350, 100, 550, 250});
  EXPECT_TRUE(PumpUntil([&] { return GetKeyState(VK_MENU) >= 0; })) << "Alt stayed down";
  Tool({"xdotool", "key", "b"});
  ASSERT_TRUE(PumpUntil([&] { return !KeyDowns().empty() && KeyDowns().back().virtualKey == 'B'; }));
  // Looks at Alt once more after an ordinary key, to see that handling the key did not bring the
  // old state back.
  EXPECT_GE(GetKeyState(VK_MENU), 0);
}

TEST_F(X11Input, ClickingAPopupLeavesTheFocusWhereItWas) {
  HWND main = FocusedWindow(RECT{100, 100, 400, 300});
  HWND popup = MakeWindow("Menu", WS_POPUP | WS_VISIBLE, WS_EX_TOOLWINDOW | WS_EX_TOPMOST, RECT{150, 150, 250, 250},
                          Fill(RGB(250, 250, 200)));
  UpdateAll();
  // Drops what opening the two windows reported, so the focus reports checked below date from the
  // click or later.
  recorder().reports.clear();
  Tool({"xdotool", "mousemove", "--sync", "200", "200", "click", "1"});
  ASSERT_TRUE(PumpUntil([&] { return recorder().Of(Report::Button).size() == 2; }));
  EXPECT_EQ(recorder().Of(Report::Button)[0].window, XOf(popup));
  Window focus = 0;
  int revert = 0;
  // Asks the server itself who has the focus, through the separate connection.
  XGetInputFocus(probe(), &focus, &revert);
  EXPECT_EQ(focus, XOf(main));
  for (const Report& report : recorder().Of(Report::Focus)) EXPECT_NE(report.window, XOf(popup));
  // Asking to activate a popup does nothing either.
  x11().RequestActivation(XOf(popup));
  // Requests on two connections have no fixed order. Without this the focus could be read before
  // the server had dealt with the activation request, and the check would pass too early.
  x11().Sync();
  XGetInputFocus(probe(), &focus, &revert);
  EXPECT_EQ(focus, XOf(main));
}

TEST_F(X11Input, AGrabKeepsThePointerAndTheWindowManagersCloseIsReported) {
  HWND window = MakeWindow("Grabbing", WS_POPUP | WS_VISIBLE, 0, RECT{100, 100, 300, 250}, Fill(RGB(0, 90, 0)));
  UpdateAll();
  ASSERT_TRUE(x11().GrabPointer(XOf(window)));
  // The server lets one client at a time grab the pointer, so a refused attempt from another
  // connection shows that the host's grab is really in force.
  EXPECT_EQ(XGrabPointer(probe(), DefaultRootWindow(probe()), False, ButtonPressMask, GrabModeAsync, GrabModeAsync,
                         None, None, CurrentTime),
            AlreadyGrabbed);
  // While grabbed, moves far outside still come, with the point they went to.
  Tool({"xdotool", "mousemove", "--sync", "900", "700"});
  ASSERT_TRUE(PumpUntil([&] {
    const auto moves = recorder().Of(Report::Move);
    return !moves.empty() && moves.back().point.x == 900;
  }));
  EXPECT_EQ(recorder().Of(Report::Move).back().window, 0u) << "the pointer is over none of our windows";
  // The Sync after the release makes the server carry it out before the other connection tries its
  // own grab.
  x11().ReleasePointer();
  x11().Sync();
  EXPECT_EQ(XGrabPointer(probe(), DefaultRootWindow(probe()), False, ButtonPressMask, GrabModeAsync, GrabModeAsync,
                         None, None, CurrentTime),
            GrabSuccess);
  // The attempt above succeeded, so the test now holds the pointer itself and has to give it back.
  XUngrabPointer(probe(), CurrentTime);

  // Builds by hand the message a window manager sends when the user closes a window: a
  // WM_PROTOCOLS client message of 32-bit items whose first item is WM_DELETE_WINDOW. With an
  // empty event mask the server delivers it to the client that created the window.
  XEvent close{};
  close.xclient.type = ClientMessage;
  close.xclient.window = XOf(window);
  close.xclient.message_type = XInternAtom(probe(), "WM_PROTOCOLS", False);
  close.xclient.format = 32;
  close.xclient.data.l[0] = long(XInternAtom(probe(), "WM_DELETE_WINDOW", False));
  XSendEvent(probe(), XOf(window), False, NoEventMask, &close);
  XSync(probe(), False);
  ASSERT_TRUE(PumpUntil([&] { return !recorder().Of(Report::Close).empty(); }));
  EXPECT_EQ(recorder().Of(Report::Close)[0].window, XOf(window));
}

TEST_F(X11Input, StandardAndPictureCursorsShowOverTheWindow) {
  HWND window = MakeWindow("Cursors", WS_POPUP | WS_VISIBLE, 0, RECT{100, 100, 300, 250}, Fill(RGB(90, 90, 90)));
  UpdateAll();
  // XFixes returns the cursor being displayed at the moment, so the pointer has to be inside the
  // window for that window's cursor to be seen.
  x11().WarpPointer(POINT{150, 150});
  // The first sync gets the host's cursor change to the server before the other connection asks
  // for the image. The caller frees the result with XFree.
  auto shown = [&] {
    x11().Sync();
    XSync(probe(), False);
    return XFixesGetCursorImage(probe());
  };
  platform::host::CursorImage standard;
  standard.shape = platform::host::StandardCursor::IBeam;
  x11().SetCursor(XOf(window), standard);
  XFixesCursorImage* image = shown();
  ASSERT_NE(image, nullptr);
  // Copied out because the image is freed next. The serial is compared later to see that the
  // displayed cursor has changed.
  const unsigned long ibeamSerial = image->cursor_serial;
  XFree(image);

  // A picture: 8 x 6 pixels, opaque red, the hot spot at (2, 3).
  auto pixels = platform::gdi::Surface::Create(8, 6, platform::gdi::PixelFormat::Bgra32);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 8; ++x) pixels->SetPixel(x, y, 0xFFFF0000);
  platform::host::CursorImage picture;
  picture.pixels = pixels;
  picture.hotSpot = POINT{2, 3};
  x11().SetCursor(XOf(window), picture);
  image = shown();
  ASSERT_NE(image, nullptr);
  EXPECT_NE(image->cursor_serial, ibeamSerial);
  EXPECT_EQ(image->width, 8);
  EXPECT_EQ(image->height, 6);
  EXPECT_EQ(image->xhot, 2);
  EXPECT_EQ(image->yhot, 3);
  // XFixes stores each pixel in an unsigned long, which may have 64 bits, so it is cut to the 32
  // bits of alpha, red, green and blue. Being opaque, the red is the same with or without
  // premultiplied alpha.
  EXPECT_EQ(std::uint32_t(image->pixels[0]), 0xFFFF0000u);
  XFree(image);
}

TEST_F(X11Input, PointerPositionAndWarpUseScreenCoordinates) {
  x11().WarpPointer(POINT{321, 123});
  // Read straight after the warp with no pumping by the test in between, so the new position must
  // be there without a move report having been waited for.
  const POINT at = x11().PointerPosition();
  EXPECT_EQ(at.x, 321);
  EXPECT_EQ(at.y, 123);
}

}  // namespace
}  // namespace x11test
