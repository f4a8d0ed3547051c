// Where windows really show: the one interface every display backend (headless, X11) implements.
// The window layer calls it for top-level windows only; children never reach the host.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "win32/Region.h"
#include "win32/Surface.h"
#include "win32/Types.h"

namespace platform::host {

// A host's own name for one of its top-level windows; 0 is no window.
using HostWindow = std::uint64_t;

// Managed windows get the window manager's placement and activation; override-redirect ones
// (menus, drop-downs, hints) are placed exactly and never decorated.
enum class WindowKind { Managed, OverrideRedirect };
enum class WindowType { Normal, Dialog, Utility, Tooltip, PopupMenu, DropDown, Splash };
// A modal window keeps its owner from the keyboard until it closes.
enum class Modality { Modeless, Modal };
// What the window manager made of a managed window.
enum class ShownState { Normal, Iconic };
// What a drag that the window manager takes over does: size by an edge or corner, or move.
enum class MoveResize { TopLeft, Top, TopRight, Right, BottomRight, Bottom, BottomLeft, Left, Move };

// Who a managed window belongs to: the window manager keeps it above its owner (0: none) and,
// while it is modal, keeps the keyboard from the owner. The type takes effect when it shows.
struct WindowOwnership {
  HostWindow owner = 0;
  WindowType type = WindowType::Normal;
  Modality modality = Modality::Modeless;
  bool operator==(const WindowOwnership&) const = default;
};

struct TopLevelDescription {
  WindowKind kind = WindowKind::Managed;
  WindowType type = WindowType::Normal;
  HostWindow transientFor = 0;  // the owner's host window
  RECT bounds;                  // screen coordinates, non-client area included
  std::string title;
  bool toolWindow = false;  // no taskbar entry
  bool topmost = false;
};

struct Monitor {
  RECT bounds;
  RECT workArea;
  bool primary = false;
  std::string name;
};

// Standard pointer shapes; custom cursors carry their pixels.
enum class StandardCursor { None, Arrow, IBeam, Wait, Cross, SizeNWSE, SizeNESW, SizeWE, SizeNS, SizeAll, Hand, AppStarting, No };
struct CursorImage {
  StandardCursor shape = StandardCursor::Arrow;
  std::shared_ptr<const gdi::Surface> pixels;  // BGRA with alpha; used when set
  POINT hotSpot;
};

struct TrayIcon {
  std::uint32_t id = 0;
  std::string tip;
  std::shared_ptr<const gdi::Surface> icon;
};

// What a host reports back. Implemented by the window layer (input routing lives there); every
// call comes on the GUI thread, from DispatchPendingEvents.
class HostEvents {
 public:
  virtual ~HostEvents() = default;
  enum class Button { Left, Right, Middle };
  // The usual wheel turns, a tilted wheel or a touchpad's sideways swipe runs across.
  enum class WheelAxis { Vertical, Horizontal };
  virtual void PointerMoved(HostWindow window, POINT screen, DWORD time) = 0;
  virtual void PointerButton(HostWindow window, Button button, bool down, POINT screen, DWORD time) = 0;
  // One step per call; positive is away from the user, or to the right across.
  virtual void PointerWheel(HostWindow window, WheelAxis axis, int steps, POINT screen, DWORD time) = 0;
  // virtualKey and scanCode of the key; text is what the key produced (UTF-8), empty for none.
  virtual void Key(HostWindow window, UINT virtualKey, UINT scanCode, bool down, const std::string& text, DWORD time) = 0;
  virtual void CloseRequested(HostWindow window) = 0;
  virtual void FocusChanged(HostWindow window, bool focused) = 0;
  // The host lost or damaged pixels it cannot keep: the window layer presents them again.
  virtual void Exposed(HostWindow window, const RECT& area) = 0;
  virtual void FilesDropped(HostWindow window, POINT screen, const std::vector<std::string>& paths) = 0;
  // The user acted on a tray icon: mouseMessage is WM_MOUSEMOVE or a button's WM_xBUTTONDOWN/UP
  // (never a double click: the window layer makes those from the times), or 1029 for a click on
  // the icon's balloon.
  virtual void TrayEvent(std::uint32_t iconId, UINT mouseMessage, DWORD time) = 0;
  // A notification area appeared (or was replaced): the icons shown before are gone.
  virtual void TrayAppeared() = 0;
  virtual void ScreenChanged() = 0;
  // The window manager iconified a window or gave it back (from a task bar, a key of its own).
  virtual void StateChanged(HostWindow window, ShownState state) {}
  // The window manager placed or sized a window otherwise than the window layer last asked
  // (its own drag, a placement of its own): `bounds` in screen coordinates.
  virtual void Configured(HostWindow window, const RECT& bounds) {}
};

// The window layer calls a host from the thread that owns the window concerned (the GUI
// thread); a host need not be thread-safe beyond that, except WaitDescriptor.
class Host {
 public:
  virtual ~Host() = default;
  virtual const char* Name() const = 0;
  // Whether a person sees this host's windows and can answer them: a dialog that waits for an
  // answer is shown only where one can come.
  virtual bool Interactive() const = 0;
  // The window layer installs its event receiver before it creates the first window.
  virtual void SetEvents(HostEvents* events) = 0;

  // Top-level windows.
  virtual HostWindow CreateTopLevel(const TopLevelDescription& description) = 0;
  virtual void DestroyTopLevel(HostWindow window) = 0;
  virtual void Show(HostWindow window, bool activate) = 0;
  virtual void Hide(HostWindow window) = 0;
  virtual void Move(HostWindow window, POINT topLeft) = 0;
  virtual void Resize(HostWindow window, SIZE size) = 0;
  virtual void Raise(HostWindow window) = 0;
  // The whole stacking order of the shown windows, front first.
  virtual void Restack(const std::vector<HostWindow>& frontToBack) = 0;
  virtual void SetTopmost(HostWindow window, bool topmost) = 0;
  virtual void SetTitle(HostWindow window, const std::string& title) = 0;
  virtual void SetIcon(HostWindow window, std::shared_ptr<const gdi::Surface> icon) = 0;
  virtual void RequestActivation(HostWindow window) = 0;
  virtual void Iconify(HostWindow window) = 0;
  virtual void Restore(HostWindow window) = 0;
  virtual void SetOwnership(HostWindow window, const WindowOwnership& ownership) {}
  // The sizes the window manager may give a managed window (frame included). Minimum equal to
  // maximum is a window of fixed size, which the window manager then neither sizes nor maximizes.
  virtual void SetSizeLimits(HostWindow window, SIZE minimum, SIZE maximum) {}
  // Hands a drag that the left button started at `screen` to the window manager, which then moves
  // or sizes the window until the button goes up and reports where it went (Configured). False
  // when no window manager does it: the window layer then runs its own loop.
  virtual bool BeginMoveResize(HostWindow window, MoveResize what, POINT screen) { return false; }
  // Whether `window`, once iconified, can be brought back by the user (a window manager shows it
  // somewhere to click): where nothing could, the window layer does not minimize it at all.
  // 0 asks about a managed window not yet made.
  virtual bool CanIconify(HostWindow window) {
    (void)window;
    return true;
  }
  // Window coordinates; null removes the shape. Pixels outside are not shown.
  virtual void SetShape(HostWindow window, const gdi::Region* shape) = 0;
  // 255 is opaque. Never baked into the pixels.
  virtual void SetOpacity(HostWindow window, BYTE alpha) = 0;
  // Whether a compositing manager runs, which blends opacity: the window layer then gives a pop-up
  // a translucent drop shadow, and a plain dark frame where none runs.
  virtual bool Composited() { return false; }
  // The presented pixels carry premultiplied alpha that blends them with what lies beneath.
  // The window layer also shapes such a window to its pixels of alpha above 0, so a host that
  // cannot blend shows those whole and lets the rest through.
  virtual void SetPerPixelAlpha(HostWindow window, bool perPixel) {}
  // The window's whole surface (window coordinates) and the part of it that changed.
  virtual void Present(HostWindow window, const gdi::Surface& surface, const gdi::Region& damage) = 0;

  // Pointer and cursor.
  virtual bool GrabPointer(HostWindow window) = 0;
  virtual void ReleasePointer() = 0;
  virtual POINT PointerPosition() = 0;
  virtual void WarpPointer(POINT screen) = 0;
  virtual void SetCursor(HostWindow window, const CursorImage& cursor) = 0;

  // Clipboard text (UTF-8) and file drops.
  virtual void SetClipboardText(const std::string& text) = 0;
  virtual std::optional<std::string> ClipboardText() = 0;
  // A clipboard picture: the bytes of a BMP file (offered and read as "image/bmp"). Setting text
  // replaces a picture and the other way round.
  virtual void SetClipboardImage(const std::string& bmp) = 0;
  virtual std::optional<std::string> ClipboardImage() = 0;
  virtual void AcceptDrops(HostWindow window, bool accept) = 0;

  // Screen model.
  virtual std::vector<Monitor> Monitors() = 0;
  // Both serve the screen device context (GetDC(0)), whose drawing is inverting feedback such
  // as a splitter's drag bar. ReadScreen: what the windows show in `area` (screen coordinates),
  // composed as on the screen but without the overlay, which the window layer keeps itself.
  virtual std::shared_ptr<gdi::Surface> ReadScreen(const RECT& area) = 0;
  // Shows these pixels above all windows with their top-left corner at `at` (screen coordinates);
  // pixels with alpha 0 are transparent. It replaces the previous overlay; null removes it.
  virtual void DrawOverlay(std::shared_ptr<const gdi::Surface> overlay, POINT at) = 0;
  virtual void Bell(UINT type) = 0;

  // Tray. Icons need a notification area: without one (TrayAvailable false) AddTrayIcon fails.
  // A balloon with an empty title and text hides the icon's balloon.
  virtual bool TrayAvailable() = 0;
  virtual bool AddTrayIcon(const TrayIcon& icon) = 0;
  virtual bool ModifyTrayIcon(const TrayIcon& icon) = 0;
  virtual bool RemoveTrayIcon(std::uint32_t id) = 0;
  virtual bool ShowBalloon(std::uint32_t id, const std::string& title, const std::string& text) = 0;

  // The wait hook: a descriptor that becomes readable when host events arrive (-1: none, the
  // host delivers synchronously), and the call that hands pending events to HostEvents; it tells
  // whether it handed any over.
  virtual int WaitDescriptor() = 0;
  virtual bool DispatchPendingEvents() = 0;
  // Just before the GUI thread sleeps: sends what the host still buffers, and tells whether
  // events already came in through a call since the last dispatch (the descriptor no longer
  // shows them, so sleeping would leave them waiting).
  virtual bool EventsQueued() { return false; }
};

}  // namespace platform::host
