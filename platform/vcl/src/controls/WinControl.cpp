// TWinControl: the window's life (create parameters, creation, destruction, recreation keeping
// state), the children in z-order, bounds read back from the window, and the control registry.
#include <algorithm>
#include <map>
#include <mutex>
#include <set>
#include <string>

#include "ControlsInternal.h"
#include "vcl/DockTree.h"
#include "win32/Gdi.h"
#include "win32/Icons.h"
#include "win32/Input.h"
#include "win32/Log.h"
#include "win32/SysColors.h"
#include "win32/WindowRole.h"

namespace controls_internal {

namespace {

// The lock lives inside the function, so it is made on first use and is ready even for a control
// created during static initialisation.
std::mutex& RegistryLock() {
  static std::mutex lock;
  return lock;
}

// Shared by all threads: take RegistryLock before calling and hold it as long as the returned map
// is used.
std::map<HWND, TWinControl*>& ControlRegistry() {
  static std::map<HWND, TWinControl*> registry;
  return registry;
}

}  // namespace

// Capture, mouse, focus and creation state belong to one thread, so windows being created on two
// threads at once cannot be bound to each other's controls.
ThreadControls& Current() {
  thread_local ThreadControls controls;
  return controls;
}

void Register(HWND window, TWinControl* control) {
  std::lock_guard hold(RegistryLock());
  ControlRegistry()[window] = control;
}

// Erasing a missing key does nothing. That matters because one destruction can come here twice,
// from MainWndProc on WM_NCDESTROY and then from DestroyWindowHandle.
void Unregister(HWND window) {
  std::lock_guard hold(RegistryLock());
  ControlRegistry().erase(window);
}

// Drops the pointers the calling thread still holds to this control, so that none of them outlives
// it. State kept by other threads is not touched.
void ForgetControl(TControl* control) {
  ThreadControls& current = Current();
  if (current.mouseControl == control) current.mouseControl = nullptr;
  if (current.captureControl == control) {
    current.captureControl = nullptr;
    ReleaseCapture();
  }
  if (current.creating == control) current.creating = nullptr;
  if (current.focused == control) current.focused = nullptr;
}

// Only windows can hold the capture. A windowed control captures for itself and leaves
// captureControl null; a graphic control is remembered there while its parent's window takes the
// capture for it.
void SetCaptureControl(TControl* control) {
  ThreadControls& current = Current();
  current.captureControl = nullptr;
  if (!control) {
    ReleaseCapture();
    return;
  }
  auto* windowed = dynamic_cast<TWinControl*>(control);
  if (!windowed) {
    if (!control->Parent()) return;
    current.captureControl = control;
    windowed = control->Parent();
  }
  // Handle() creates the window if there is none yet, so asking for capture can bring a whole
  // parent chain into being.
  SetCapture(windowed->Handle());
}

}  // namespace controls_internal

using namespace controls_internal;

TWinControl* FindControl(HWND window) {
  if (!window) return nullptr;
  std::lock_guard hold(RegistryLock());
  auto it = ControlRegistry().find(window);
  return it == ControlRegistry().end() ? nullptr : it->second;
}

TWinControl* FindFocusedControl() { return FindControl(GetFocus()); }

namespace {

const platform::Logger kWinControlLog(kLogName);

// The first message of a class-library window binds it to the control being created.
LRESULT InitWndProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
  TWinControl* control = Current().creating;
  if (!control) return DefWindowProc(window, msg, wParam, lParam);
  // Cleared before binding, so one creation binds one window: a nested creation during this first
  // message has to set its own control.
  Current().creating = nullptr;
  return control->BindWindow(window, msg, wParam, lParam);
}

}  // namespace

TWinControl::TWinControl(TComponent* owner) : TControl(owner), brush_(std::make_unique<TBrush>()) {
  brush_->SetColor(Color());
}

TWinControl* TWinControl::CreateParented(TComponent* owner, HWND parentWindow) {
  auto* control = new TWinControl(owner);
  control->SetParentWindow(parentWindow);
  return control;
}

TWinControl::~TWinControl() {
  // While this destructor runs, virtual calls stop at this class, because the derived parts are
  // already gone.
  Destroying();
  // From here MainWndProc sends messages straight to defWndProc_ and a parent's Broadcast skips
  // this control.
  destroyingControl_ = true;
  // A manager may hold the window procedure: it gives it back first.
  FreeDockManager();
  if (TCustomForm* form = GetParentForm(this); form && form != this) form->DefocusControl(this, true);
  // The parent destroys its children, whoever owns them; each leaves the owner's list as it goes.
  while (ControlCount() > 0) {
    // Controls() lists graphic children first, so taking the last index frees windowed children
    // from the top down, then the graphic ones. RemoveControl comes before Free: it shortens the
    // list, which ends the loop, and clears the child's parent_, so the child's destructor does
    // not call back here.
    TControl* child = Controls(ControlCount() - 1);
    RemoveControl(child);
    child->Free();
  }
  DestroyHandle();
  // Leaves the parent while still a windowed control, so the parent finds it in its window list.
  if (parent_) parent_->RemoveControl(this);
}

HWND TWinControl::Handle() {
  HandleNeeded();
  return handle_;
}

// Creating the parent's window also creates those of its windowed children, usually including this
// one. CreateHandle then finds handle_ set and returns, so the window is not made twice.
void TWinControl::HandleNeeded() {
  if (handle_) return;
  if (parent_) parent_->HandleNeeded();
  CreateHandle();
}

// A parent control takes precedence over a bare parent window, so the call is ignored while
// parent_ is set. CreateParams reads parentWindow_, hence an existing window must be recreated for
// the new value to count.
void TWinControl::SetParentWindow(HWND value) {
  if (parent_ || value == parentWindow_) return;
  if (handle_ && value) SetParent(nullptr);
  parentWindow_ = value;
  if (handle_) RecreateWnd();
}

void TWinControl::SetParent(TWinControl* parent) {
  if (parent == parent_) return;
  // A window cannot move between parents here: it is made again under the new one.
  if (handle_) DestroyHandle();
  TControl::SetParent(parent);
  // A hidden control gets no window here; it waits until something asks for its Handle().
  if (parent_ && parent_->HandleAllocated() && visible_) HandleNeeded();
}

// Starts by resetting params, so an override must call this first and make its own changes
// afterwards.
void TWinControl::CreateParams(TCreateParams& params) {
  params = TCreateParams();
  params.Caption = text_;
  params.Style = WS_CHILD | WS_CLIPSIBLINGS;
  // Keeps a container's own painting from drawing over its child windows.
  if (controlStyle_.Contains(csAcceptsControls)) params.Style |= WS_CLIPCHILDREN;
  if (!enabled_) params.Style |= WS_DISABLED;
  if (tabStop_) params.Style |= WS_TABSTOP;
  params.X = left_;
  params.Y = top_;
  params.Width = width_;
  params.Height = height_;
  if (parent_) params.WndParent = parent_->Handle();
  else params.WndParent = parentWindow_;
  // Without any parent the control stands alone as a top-level window.
  if (!params.WndParent) params.Style = (params.Style & ~WS_CHILD) | WS_POPUP;
  params.WindowClass.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
  // CreateWnd stores this as defWndProc_, the procedure for messages the control does not handle
  // itself; CreateSubClass puts a platform class's procedure in its place.
  params.WindowClass.lpfnWndProc = DefWindowProc;
  // Without a class cursor a window would show whatever the display shows behind it.
  params.WindowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
  params.WinClassName = ClassName();
}

// Call it after CreateParams, which would wipe its changes. WinClassName stays as it is: the
// window is still registered under the control's own class name and only borrows the platform
// class's behaviour. If className is unknown, params is left alone and the control becomes a plain
// window.
void TWinControl::CreateSubClass(TCreateParams& params, const char* className) {
  // Every control of the class gets the class's procedure and style, the first as the last.
  WNDCLASS windowClass;
  if (!GetClassInfo(nullptr, className, &windowClass)) {
    kWinControlLog.printf("%s: no window class '%s'", Name().c_str(), className);
    return;
  }
  params.WindowClass.lpfnWndProc = windowClass.lpfnWndProc;
  params.WindowClass.style = windowClass.style;
  if (windowClass.hCursor) params.WindowClass.hCursor = windowClass.hCursor;
  params.SubClassed = true;
}

// Only a platform class holds text that can differ from text_, for instance after typing; for
// other windows text_ is already the source.
void TWinControl::SyncTextFromWindow() {
  if (!handle_ || !subClassed_) return;
  text_ = WindowText();
}

// Asks defWndProc_ directly, so the control's own message handling is not entered. The buffer has
// one byte more than the length for the terminator: for "Hello" the length is 5, the buffer 6, and
// the 5 characters reported as copied set the final size. Negative answers count as 0.
std::string TWinControl::WindowText() {
  if (!handle_) return text_;
  const LRESULT length = CallWindowProc(defWndProc_, handle_, WM_GETTEXTLENGTH, 0, 0);
  std::string text(std::size_t(std::max<LRESULT>(length, 0)) + 1, '\0');
  const LRESULT got = CallWindowProc(defWndProc_, handle_, WM_GETTEXT, WPARAM(text.size()), reinterpret_cast<LPARAM>(text.data()));
  text.resize(std::size_t(std::max<LRESULT>(got, 0)));
  return text;
}

// Setting a value ends following the parent, even when the value is the one already in force.
void TWinControl::SetCtl3D(bool value) {
  parentCtl3D_ = false;
  if (value == ctl3D_) return;
  ctl3D_ = value;
  Perform(CM_CTL3DCHANGED, 0, 0);
}

void TWinControl::SetParentCtl3D(bool value) {
  if (value == parentCtl3D_) return;
  parentCtl3D_ = value;
  if (value && parent_) Perform(CM_PARENTCTL3DCHANGED, 0, 0);
}

void TWinControl::CreateWnd() {
  TCreateParams params;
  CreateParams(params);
  // Must be set before the window is made, since messages already arrive during CreateWindowEx and
  // fall through to this procedure.
  defWndProc_ = params.WindowClass.lpfnWndProc ? params.WindowClass.lpfnWndProc : WNDPROC(DefWindowProc);
  subClassed_ = params.SubClassed;
  // One registration per class name; a name taken before keeps its first class style.
  static std::set<std::string> registered;
  auto registerClass = [&] {
    // Works on a copy: the registered procedure is InitWndProc, which binds the first message,
    // while params keeps the real one.
    WNDCLASS windowClass = params.WindowClass;
    windowClass.lpfnWndProc = InitWndProc;
    windowClass.lpszClassName = params.WinClassName.c_str();
    RegisterClass(&windowClass);
  };
  // The first control of a class inserts the name, gets known == false and registers. Later ones
  // skip that, and only they get a second attempt if creation fails, because only their
  // registration can be out of date.
  bool known = !registered.insert(params.WinClassName).second;
  if (!known) registerClass();
  CreateWindowHandle(params);
  if (!handle_ && known) {
    // The window layer may have been started anew since (a new session): register again.
    registerClass();
    CreateWindowHandle(params);
  }
  if (!handle_) throw EOSError("Error creating window '" + Name() + "'", 0);
  if (params.Role != WindowRole::Default) SetWindowRole(handle_, params.Role);
  if (subClassed_) {
    // A platform class draws with the font it is given, and keeps the text it was created with.
    Perform(WM_SETFONT, reinterpret_cast<WPARAM>(Font()->Handle()), 0);
    // The window was created with params.Caption, which an override of CreateParams may have
    // changed; the text is sent again only if the two differ.
    if (!text_.empty() && params.Caption != text_) SetWindowText(handle_, text_.c_str());
  } else if (!text_.empty()) {
    SetWindowText(handle_, text_.c_str());
  }
}

void TWinControl::CreateWindowHandle(const TCreateParams& params) {
  // InitWndProc picks the control up from here, so this has to be set before CreateWindowEx.
  // WS_VISIBLE is masked out below so the window starts hidden, and UpdateShowing shows it once
  // its place and children are settled.
  Current().creating = this;
  HWND made = CreateWindowEx(params.ExStyle, params.WinClassName.c_str(), params.Caption.c_str(),
                             params.Style & ~WS_VISIBLE, params.X, params.Y, params.Width, params.Height,
                             params.WndParent, nullptr, nullptr, params.Param);
  // Still set if InitWndProc did not run, and would then bind the next window created on this
  // thread to the wrong control.
  if (Current().creating == this) Current().creating = nullptr;
  if (made && !handle_) {
    // The class was registered by someone else with another procedure: bind now.
    handle_ = made;
    Register(made, this);
    SetWindowProc(made, [this](HWND w, UINT m, WPARAM wp, LPARAM lp) {
      LRESULT result = 0;
      MainWndProc(w, m, wp, lp, result);
      return result;
    });
  }
}

// handle_ is set before the message is handled; otherwise a handler calling Handle() would start a
// second window. The new procedure only receives later messages, so the current one is passed to
// it by hand. It captures a bare this, which is why the destructor must destroy the window before
// the object goes.
LRESULT TWinControl::BindWindow(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
  handle_ = window;
  Register(window, this);
  WNDPROC procedure = [this](HWND w, UINT m, WPARAM wp, LPARAM lp) {
    LRESULT result = 0;
    MainWndProc(w, m, wp, lp, result);
    return result;
  };
  SetWindowProc(window, procedure);
  return procedure(window, msg, wParam, lParam);
}

void TWinControl::MainWndProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  TMessage message{msg, wParam, lParam, 0};
  if (destroyingControl_) {
    // A control on its way out answers as a plain window: no handler, no event.
    result = CallWindowProc(defWndProc_, window, msg, wParam, lParam);
  } else {
    // Handler exceptions end here instead of unwinding through the window layer that called us;
    // the message then answers 0.
    try {
      WindowProc(message);
      result = message.Result;
    } catch (const std::exception& error) {
      result = 0;
      if (controls_internal::ExceptionHandler()) controls_internal::ExceptionHandler()(this, error);
      else kWinControlLog.printf("%s: %s", Name().c_str(), error.what());
    }
  }
  FreeDeviceContexts();
  // The last message of a window, also when something else destroyed it. Clearing handle_ lets
  // DestroyWindowHandle return early later and Handle() create a fresh window.
  if (msg == WM_NCDESTROY && handle_ == window) {
    Unregister(window);
    handle_ = nullptr;
  }
}

void TWinControl::CreateHandle() {
  if (handle_) return;
  CreateWnd();
  // The window layer puts a new child below its older siblings; the control list says where.
  if (parent_) {
    SetWindowPos(handle_, parent_->PrecedingWindow(this), 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
  // Takes over the position and size the window really got, which may differ from those requested
  // in CreateParams.
  UpdateBounds();
  // Children's windows follow in z-order, bottom first, so each new one lands on top.
  for (TWinControl* child : winControls_) {
    if (!child->handle_) child->CreateHandle();
  }
  UpdateShowing();
  Realign();
}

void TWinControl::UpdateShowing() {
  if (!handle_) return;
  bool show = visible_;
  // IsWindowVisible is false whenever an ancestor is hidden, so the window's own style bit is
  // tested too. A visible child in a hidden parent has the bit set and needs no ShowWindow.
  if (show != bool(IsWindowVisible(handle_) || (GetWindowLong(handle_, GWL_STYLE) & WS_VISIBLE))) {
    ShowWindow(handle_, show ? SW_SHOWNA : SW_HIDE);
  }
  showing_ = show && (!parent_ || parent_->showing_);
}

void TWinControl::DestroyHandle() {
  if (!handle_) return;
  // Children go first, so each passes through its own DestroyWnd rather than vanishing along with
  // this window.
  for (TWinControl* child : winControls_) child->DestroyHandle();
  DestroyWnd();
}

void TWinControl::DestroyWnd() {
  // The text lives on in the control; so do bounds, styles and children.
  DestroyWindowHandle();
}

void TWinControl::DestroyWindowHandle() {
  if (!handle_) return;
  IncludeControlState(csDestroyingHandle);
  FreeDeviceContexts();
  // DestroyWindow sends WM_NCDESTROY, on which MainWndProc sets handle_ to null, so the calls
  // below need this copy.
  HWND window = handle_;
  if (GetCapture() == window) ReleaseCapture();
  if (GetFocus() == window) {
    // Focus goes to the parent's window, or to none if there is no such window, before this one
    // disappears.
    HWND next = parent_ && parent_->handle_ ? parent_->handle_ : nullptr;
    ::SetFocus(next);
  }
  DestroyWindow(window);
  Unregister(window);
  handle_ = nullptr;
  showing_ = false;
  ExcludeControlState(csDestroyingHandle);
}

// Makes changed creation parameters take effect. Without a window there is nothing to do, as the
// next creation reads them anyway.
void TWinControl::RecreateWnd() {
  if (!handle_) return;
  // Asked before destruction, because DestroyWindowHandle moves the focus away.
  bool wasFocused = Focused();
  recreating_ = true;
  DestroyHandle();
  CreateHandle();
  recreating_ = false;
  if (wasFocused && handle_) ::SetFocus(handle_);
}

// winControls_ runs from bottom to top, so the search goes forward to the nearest higher sibling
// that has a window. With A, B, C in the list and only C created, A gets C's window and is placed
// beneath it; C itself gets HWND_TOP.
HWND TWinControl::PrecedingWindow(TWinControl* control) const {
  auto it = std::find(winControls_.begin(), winControls_.end(), control);
  if (it != winControls_.end()) {
    for (++it; it != winControls_.end(); ++it) {
      if ((*it)->handle_) return (*it)->handle_;
    }
  }
  return HWND_TOP;
}

// --- children -----------------------------------------------------------------------------------

TControl* TWinControl::Controls(int index) const {
  if (index < 0 || index >= ControlCount()) {
    throw EListError("List index out of bounds (" + std::to_string(index) + ")");
  }
  if (index < int(graphicControls_.size())) return graphicControls_[size_t(index)];
  return winControls_[size_t(index) - graphicControls_.size()];
}

// A control contains itself; null is contained in nothing.
bool TWinControl::ContainsControl(const TControl* control) const {
  while (control && control != this) control = control->Parent();
  return control == this;
}

// The new child goes to the end of its list, which is the top of the z-order. No window is made
// here: TWinControl::SetParent does that afterwards if the parent has one.
void TWinControl::InsertControl(TControl* control) {
  control->parent_ = this;
  if (auto* windowed = dynamic_cast<TWinControl*>(control)) {
    winControls_.push_back(windowed);
    InsertTabOrder(windowed);
    if (windowed->parentCtl3D_) windowed->ctl3D_ = ctl3D_;
  } else {
    graphicControls_.push_back(control);
  }
  // A control still loading does not take over the parent's font, colour, hint and reading
  // direction here.
  if (!control->ComponentState().Contains(csLoading)) {
    control->ParentFontChanged();
    control->ParentColorChanged();
    if (control->parentShowHint_) control->showHint_ = showHint_;
    if (control->parentBiDiMode_) control->biDiMode_ = BiDiMode();
  }
  Perform(CM_CONTROLCHANGE, reinterpret_cast<WPARAM>(control), 1);
  AlignControl(control);
  control->Invalidate();
}

void TWinControl::RemoveControl(TControl* control) {
  // Sent while the child is still in the list and still has its parent; the last argument is 0 for
  // leaving and 1 for joining.
  Perform(CM_CONTROLCHANGE, reinterpret_cast<WPARAM>(control), 0);
  if (auto* windowed = dynamic_cast<TWinControl*>(control)) {
    if (TCustomForm* form = GetParentForm(this)) form->DefocusControl(windowed, true);
    // Must come before parent_ is cleared, because DestroyWindowHandle hands the focus to the
    // parent's window.
    windowed->DestroyHandle();
    winControls_.erase(std::remove(winControls_.begin(), winControls_.end(), windowed), winControls_.end());
    RemoveTabOrder(windowed);
  } else {
    control->InvalidateControl(control->visible_, false);
    graphicControls_.erase(std::remove(graphicControls_.begin(), graphicControls_.end(), control),
                           graphicControls_.end());
  }
  if (Current().captureControl == control) SetCaptureControl(nullptr);
  if (Current().mouseControl == control) Current().mouseControl = nullptr;
  control->parent_ = nullptr;
  if (dockManager_) dockManager_->ControlLeft(control);
  // Laying out the remaining children is pointless when this control is being destroyed as well.
  if (!ComponentState().Contains(csDestroying)) Realign();
}

// Searches from the top down: windowed children cover graphic ones, and the end of each list is
// uppermost. Right and bottom edges are outside: with left 10 and right 30, x = 10 can hit and x =
// 30 cannot. CM_HITTEST gets the point relative to the child, so x = 12 arrives as 2, and an
// answer of 0 lets the search go on below.
TControl* TWinControl::ControlAtPos(TPoint pos, bool allowDisabled, bool allowWinControls) {
  auto hit = [&](TControl* control) {
    TRect r = control->BoundsRect();
    return control->visible_ && (allowDisabled || control->Enabled()) && pos.x >= r.left && pos.x < r.right &&
           pos.y >= r.top && pos.y < r.bottom && control->Perform(CM_HITTEST, 0, MAKELONG_POINT(pos.x - r.left, pos.y - r.top)) != 0;
  };
  if (allowWinControls) {
    for (auto it = winControls_.rbegin(); it != winControls_.rend(); ++it) {
      if (hit(*it)) return *it;
    }
  }
  for (auto it = graphicControls_.rbegin(); it != graphicControls_.rend(); ++it) {
    if (hit(*it)) return *it;
  }
  return nullptr;
}

// The first child to set a non-zero Result ends the round. All share one message, so changes made
// by one child are seen by the next. The count is read again on each pass, since a handler may add
// or remove children.
void TWinControl::Broadcast(TMessage& message) {
  for (int i = 0; i < ControlCount(); ++i) {
    TControl* child = Controls(i);
    if (child->destroyingControl_) continue;
    child->WindowProc(message);
    if (message.Result != 0) return;
  }
}

void TWinControl::NotifyControls(UINT msg) {
  TMessage message{msg, 0, 0, 0};
  Broadcast(message);
}

void TWinControl::SetZOrder(bool topMost) {
  if (!parent_) return;
  // The list changes even without a window; CreateHandle later places the window by it through
  // PrecedingWindow.
  auto& list = parent_->winControls_;
  auto it = std::find(list.begin(), list.end(), this);
  if (it == list.end()) return;
  list.erase(it);
  if (topMost) list.push_back(this);
  else list.insert(list.begin(), this);
  if (handle_) {
    SetWindowPos(handle_, topMost ? HWND_TOP : HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
}

// --- geometry -----------------------------------------------------------------------------------

void TWinControl::SetBounds(int left, int top, int width, int height) {
  // May alter width and height, so it has to precede the comparison that drops requests changing
  // nothing.
  AdjustRequestedSize(width, height);
  if (left == left_ && top == top_ && width == width_ && height == height_) return;
  bool resized = width != width_ || height != height_;
  // The fields are updated before SetWindowPos, so handlers of the messages it sends already see
  // the new bounds.
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  if (handle_) {
    settingBounds_ = true;
    SetWindowPos(handle_, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    settingBounds_ = false;
  }
  // Moves made with anchorMove_ set, such as scrolling, keep the anchor rules they had.
  if (!anchorMove_) UpdateAnchorRules();
  RequestAlign();
  if (resized) {
    Realign();
    if (!ComponentState().Contains(csLoading)) Resize();
  }
}

// Writes the fields directly, without alignment or Resize. GetWindowRect gives screen coordinates:
// with the parent's client area at (100, 200), a child found at (110, 220) gets left_ 10 and top_
// 20.
void TWinControl::UpdateBounds() {
  if (!handle_) return;
  RECT r;
  GetWindowRect(handle_, &r);
  HWND parentWindow = GetParent(handle_);
  // For a popup GetParent returns the owner, so the WS_CHILD test keeps top-level windows in
  // screen coordinates.
  if (parentWindow && (GetWindowLong(handle_, GWL_STYLE) & WS_CHILD)) {
    MapWindowPoints(nullptr, parentWindow, reinterpret_cast<POINT*>(&r), 2);
  }
  left_ = r.left;
  top_ = r.top;
  width_ = r.right - r.left;
  height_ = r.bottom - r.top;
}

// Without a window the full size is returned, with nothing taken off for borders.
TRect TWinControl::ClientRect() {
  if (handle_) {
    RECT r;
    GetClientRect(handle_, &r);
    return r;
  }
  return Rect(0, 0, width_, height_);
}

TPoint TWinControl::ClientOrigin() {
  if (handle_) {
    POINT origin{0, 0};
    ::ClientToScreen(handle_, &origin);
    return origin;
  }
  return TControl::ClientOrigin();
}

void TWinControl::ScrollBy(int deltaX, int deltaY) {
  // The shown pixels move with the content: only what the scroll uncovers is painted again.
  if (handle_ && IsWindowVisible(handle_))
    ScrollWindowEx(handle_, deltaX, deltaY, nullptr, nullptr, nullptr, nullptr,
                   SW_INVALIDATE | (controlStyle_.Contains(csOpaque) ? 0 : SW_ERASE));
  // ScrollWindowEx is not told to move child windows, so the loop moves every child itself: with
  // deltaY -10, a child at top 30 goes to 20. Alignment is held off meanwhile, and the pending
  // request is cleared before EnableAlign, or a new layout could undo the scroll.
  DisableAlign();
  for (int i = 0; i < ControlCount(); ++i) {
    TControl* child = Controls(i);
    child->anchorMove_ = true;
    child->SetBounds(child->left_ + deltaX, child->top_ + deltaY, child->width_, child->height_);
    child->anchorMove_ = false;
  }
  ExcludeControlState(csAlignmentNeeded);
  EnableAlign();
}

// --- painting requests -----------------------------------------------------------------------------

void TWinControl::Invalidate() {
  // An opaque control covers its whole area when painting, so erasing the background first would
  // only add flicker.
  if (handle_) InvalidateRect(handle_, nullptr, controlStyle_.Contains(csOpaque) ? FALSE : TRUE);
}

void TWinControl::Update() {
  if (handle_) UpdateWindow(handle_);
}

void TWinControl::Repaint() {
  Invalidate();
  Update();
}
