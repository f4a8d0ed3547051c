// Window icons: WM_SETICON / WM_GETICON kept per window, and the icon a top-level window's host
// shows (the big one, else the small one, else the class icon).
#include <gtest/gtest.h>

#include "WindowTestSupport.h"
#include "testsupport/GuiTest.h"
#include "win32/Icons.h"

namespace wintest {
namespace {

using WindowIcons = testsupport::GuiTest;

// An opaque icon of one colour (0xRRGGBB), freed with the test.
class SolidIcon {
 public:
  // The colour gets full alpha and the mask is zero throughout, so no pixel lets the background
  // through. One pixel is therefore enough to recognise the icon later.
  SolidIcon(int size, std::uint32_t rgb) {
    platform::pictures::IconImage image;
    image.width = image.height = size;
    image.color.assign(std::size_t(size * size), 0xFF000000u | rgb);
    image.mask.assign(std::size_t(size * size), 0);
    image.hasAlpha = true;
    handle_ = platform::CreateIconFromImage(image, false);
  }
  // The object owns the handle; a window given it through WM_SETICON merely refers to it.
  ~SolidIcon() { DestroyIcon(handle_); }
  HICON get() const { return handle_; }
  LPARAM param() const { return reinterpret_cast<LPARAM>(handle_); }

 private:
  HICON handle_ = nullptr;
};

// Turns a message result back into a handle, so the expectations compare icons rather than
// integers.
HICON Answer(LRESULT result) { return reinterpret_cast<HICON>(result); }

// The size and top-left pixel of what the host shows as the window's icon (0 size: none).
struct ShownIcon {
  int size = 0;
  std::uint32_t pixel = 0;
};

class Icons : public WindowIcons {
 protected:
  ShownIcon Shown(HWND window) {
    const platform::host::HostWindowState* state = host().HostStateOf(window);
    // A window without host state and one whose host shows no icon both give size 0.
    if (!state || !state->icon) return {};
    return ShownIcon{state->icon->width(), state->icon->Pixel(0, 0)};
  }
  // The two icons differ in size and in colour (32 pixels blue, 16 pixels green), so either value
  // tells which one is shown.
  SolidIcon big{32, 0x0000FF};
  SolidIcon small{16, 0x00FF00};
};

TEST_F(Icons, SetIconKeepsBigAndSmallApartAndAnswersThePreviousOne) {
  Recorder rec;
  HWND window = rec.Make("w", WS_OVERLAPPEDWINDOW, Rect(10, 10, 200, 150));
  EXPECT_EQ(Answer(SendMessage(window, WM_GETICON, ICON_BIG, 0)), nullptr);
  EXPECT_EQ(Answer(SendMessage(window, WM_SETICON, ICON_BIG, big.param())), nullptr);
  // ICON_SMALL2 asks for the icon to use, falling back where no small one is set; once the small
  // icon exists, the same query answers that instead.
  EXPECT_EQ(Answer(SendMessage(window, WM_GETICON, ICON_SMALL2, 0)), big.get()) << "no small icon: the big one";
  EXPECT_EQ(Answer(SendMessage(window, WM_SETICON, ICON_SMALL, small.param())), nullptr);
  EXPECT_EQ(Answer(SendMessage(window, WM_GETICON, ICON_BIG, 0)), big.get());
  EXPECT_EQ(Answer(SendMessage(window, WM_GETICON, ICON_SMALL, 0)), small.get());
  EXPECT_EQ(Answer(SendMessage(window, WM_GETICON, ICON_SMALL2, 0)), small.get());
  // Setting a null icon clears that slot and hands back what it held. The small slot is untouched,
  // as its own removal below still answers the small icon.
  EXPECT_EQ(Answer(SendMessage(window, WM_SETICON, ICON_BIG, 0)), big.get());
  EXPECT_EQ(Answer(SendMessage(window, WM_GETICON, ICON_BIG, 0)), nullptr);
  EXPECT_EQ(Answer(SendMessage(window, WM_SETICON, ICON_SMALL, 0)), small.get());
}

TEST_F(Icons, TheHostShowsTheBigIconThenTheSmallOneWhenTheBigGoes) {
  Recorder rec;
  HWND window = rec.Make("w", WS_OVERLAPPEDWINDOW, Rect(10, 10, 200, 150));
  // The small icon goes in first and the big one still wins, so the choice follows the kind of
  // icon and not the order of setting.
  SendMessage(window, WM_SETICON, ICON_SMALL, small.param());
  SendMessage(window, WM_SETICON, ICON_BIG, big.param());
  // Set before the window first showed: the host learns it with the window.
  ShowWindow(window, SW_SHOW);
  host().PumpUntilIdle();
  ShownIcon shown = Shown(window);
  EXPECT_EQ(shown.size, 32);
  EXPECT_EQ(shown.pixel, 0xFF0000FFu);
  // No pump follows the removal: the host's icon has to change within the SendMessage call itself.
  SendMessage(window, WM_SETICON, ICON_BIG, 0);
  shown = Shown(window);
  EXPECT_EQ(shown.size, 16);
  EXPECT_EQ(shown.pixel, 0xFF00FF00u);
  SendMessage(window, WM_SETICON, ICON_SMALL, 0);
  EXPECT_EQ(Shown(window).size, 0);
}

TEST_F(Icons, TheClassIconStandsInAndChildWindowsNeverReachTheHost) {
  WNDCLASS windowClass;
  windowClass.lpszClassName = "IconTestClass";
  windowClass.lpfnWndProc = DefWindowProc;
  // The class carries the big icon, while the window starts with none of its own, which keeps the
  // two sources apart.
  windowClass.hIcon = big.get();
  ASSERT_NE(RegisterClass(&windowClass), 0);
  HWND window = CreateWindowEx(0, "IconTestClass", "w", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200, 150, nullptr,
                               nullptr, nullptr, nullptr);
  host().PumpUntilIdle();
  EXPECT_EQ(Shown(window).size, 32);
  EXPECT_EQ(Answer(SendMessage(window, WM_GETICON, ICON_BIG, 0)), nullptr) << "the class icon is not the window's own";
  SendMessage(window, WM_SETICON, ICON_SMALL, small.param());
  // The window's own small icon outranks the class's big one: own icons are considered before the
  // class is.
  EXPECT_EQ(Shown(window).size, 16);

  HWND child = CreateWindowEx(0, "IconTestClass", "c", WS_CHILD | WS_VISIBLE, 0, 0, 20, 20, window, nullptr, nullptr, nullptr);
  // The host's icon count is taken before the child gets its icon. The child must store and answer
  // the icon like any window, yet the count of its top-level window must stay the same.
  const int callsBefore = host().HostStateOf(window)->iconCount;
  EXPECT_EQ(Answer(SendMessage(child, WM_SETICON, ICON_BIG, big.param())), nullptr);
  EXPECT_EQ(Answer(SendMessage(child, WM_GETICON, ICON_BIG, 0)), big.get());
  EXPECT_EQ(host().HostStateOf(window)->iconCount, callsBefore);
  // The window goes before its class, since a class cannot be unregistered while windows of it
  // exist.
  DestroyWindow(window);
  UnregisterClass("IconTestClass", nullptr);
}

}  // namespace
}  // namespace wintest
