// TForm: border and styles, placement on the monitors, showing, the modal loop, closing, short
// cuts and the multiple-document frame; TFrame.
#include <algorithm>

#include "../controls/ControlsInternal.h"
#include "vcl/ActnList.h"
#include "vcl/Forms.h"
#include "vcl/MenuPresenter.h"
#include "win32/Log.h"
#include "win32/HelpService.h"
#include "win32/Mdi.h"
#include "win32/Screen.h"

namespace {

const platform::Logger kFormLog("forms");

// When the area is larger, equal gaps are left on both sides: 320 wide in an area from 0 to 1920
// gives left = (1920 - 320) / 2 = 800. A size larger than the area sticks out equally at both
// ends, so 2000 wide gives left = -40.
TRect CentredIn(const TRect& area, int width, int height) {
  const int left = area.left + (area.right - area.left - width) / 2;
  const int top = area.top + (area.bottom - area.top - height) / 2;
  return Bounds(left, top, width, height);
}

// Keeps a placed rectangle on the work area it mostly lies on, top-left first.
TRect KeepOnWorkArea(TRect rect) {
  // The nearest monitor is used even when the rectangle lies off every screen, so such a form is
  // brought back into view.
  HMONITOR monitor = MonitorFromRect(&rect, MONITOR_DEFAULTTONEAREST);
  MONITORINFO info;
  if (!GetMonitorInfo(monitor, &info)) return rect;
  const int width = rect.right - rect.left, height = rect.bottom - rect.top;
  // The min pulls the far edge in and the outer max then has the last word, so a form too large
  // for the work area keeps its left edge visible. On a work area from 0 to 1920, width 400 at
  // left 1700 moves to 1520; width 2000 gives -80, which the max raises to 0.
  int left = std::max(LONG(std::min(rect.left, info.rcWork.right - width)), info.rcWork.left);
  int top = std::max(LONG(std::min(rect.top, info.rcWork.bottom - height)), info.rcWork.top);
  return Bounds(left, top, width, height);
}

// A null window means the primary monitor. The result is the whole monitor, taskbar included,
// unlike the work area used in KeepOnWorkArea.
TRect MonitorRectOf(HWND window) {
  MONITORINFO info;
  HMONITOR monitor = window ? MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY)
                            : MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
  if (!GetMonitorInfo(monitor, &info)) return Rect(0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
  return info.rcMonitor;
}

}  // namespace

// --- construction -------------------------------------------------------------------------------

TForm::TForm(TComponent* owner) : TCustomForm(owner) { Init(); }

TForm::TForm(TComponent* owner, CreateNewTag) : TCustomForm(owner) { Init(); }

void TForm::Init() {
  icon_ = std::make_unique<TIcon>();
  icon_->OnChange = [this](TObject*) { ApplyIcon(); };
  canvas_ = std::make_unique<TControlCanvas>();
  canvas_->SetControl(this);
  // The state is shared so that ShowModal can hold its own reference and still read the outcome
  // after a handler has destroyed the form.
  modal_ = std::make_shared<ModalState>();
  SetBounds(0, 0, 320, 240);
  if (Screen) Screen->AddForm(this);
}

// Everything that could outlive the form is told here: the modal loop through modal_, the screen's
// form list and the application's main form pointer.
TForm::~TForm() {
  // A modal loop still running on this form ends with the last result it saw.
  modal_->alive = false;
  // A result already recorded is kept. Otherwise the form's ModalResult is taken, and mrCancel
  // when none was set, so ShowModal never returns mrNone for a destroyed form.
  if (modal_->result == mrNone) modal_->result = ModalResult != mrNone ? ModalResult : mrCancel;
  // The loop may be waiting with nothing queued: let it see that its form is gone.
  if (formState_.Contains(fsModal)) platform::WakeThread(GetCurrentThreadId());
  if (Screen) Screen->RemoveForm(this);
  if (Application && Application->mainForm_ == this) Application->mainForm_ = nullptr;
}

// OnDestroy runs here, while the object is still whole, and not in the destructor. created_ is set
// only by AfterConstruction, so a form that was never fully constructed gets no OnDestroy.
void TForm::BeforeDestruction() {
  if (created_) DoDestroy();
  TCustomForm::BeforeDestruction();
}

void TForm::AfterConstruction() {
  formState_.Exclude(fsCreating);
  // Set before DoCreate, so OnDestroy is already due by the time the OnCreate handler runs.
  created_ = true;
  DoCreate();
}

void TForm::DoCreate() {
  if (OnCreate) OnCreate(this);
}

void TForm::DoDestroy() {
  if (OnDestroy) OnDestroy(this);
}

void TForm::Loaded() {
  TCustomForm::Loaded();
  // SetAutoSize holds back while the form is loading, since the controls are not all there yet;
  // the fitting is made up for here.
  if (autoSize_) AdjustToContents();
}

// Drops the pointers to a menu or menu item that is being destroyed. It relies on the
// FreeNotification calls in SetMenu and SetWindowMenu, since these components may belong to
// another owner.
void TForm::Notification(TComponent* component, TOperation operation) {
  TCustomForm::Notification(component, operation);
  if (operation != opRemove) return;
  // Going through SetMenu also discards the menu bar attached to the dying menu and gives its room
  // back.
  if (component == menu_) SetMenu(nullptr);
  if (windowMenu_ && component == windowMenu_) windowMenu_ = nullptr;
}

// --- properties ---------------------------------------------------------------------------------

void TForm::SetBorderStyle(TFormBorderStyle value) {
  if (value == borderStyle_) return;
  borderStyle_ = value;
  // CreateParams turns the border into window styles, so an existing window has to be made again
  // to show the change.
  if (HandleAllocated()) RecreateWnd();
}

void TForm::SetBorderIcons(TBorderIcons value) {
  if (value == borderIcons_) return;
  borderIcons_ = value;
  if (HandleAllocated()) RecreateWnd();
}

void TForm::SetFormStyle(TFormStyle value) {
  if (value == formStyle_) return;
  // The MDI client window is made in CreateWnd only, so a live window switched to or from
  // fsMDIForm would lack its client or keep one it should not have.
  if ((value == fsMDIForm || formStyle_ == fsMDIForm) && HandleAllocated()) {
    throw EInvalidOperation("Cannot change the style of a form with a window to or from an MDI frame");
  }
  formStyle_ = value;
  if (!HandleAllocated()) return;
  // Without a window the value is only stored, and CreateParams and CreateWnd make the form
  // topmost later.
  SetWindowPos(Handle(), value == fsStayOnTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void TForm::SetWindowState(TWindowState value) {
  if (value == windowState_) return;
  windowState_ = value;
  // For a hidden form the state is only remembered; the CM_VISIBLECHANGED handler applies it when
  // the form is shown.
  if (HandleAllocated() && Visible()) ApplyWindowState();
}

void TForm::ApplyWindowState() {
  // Indexed by TWindowState, so the entries must stay in the order of that enumeration.
  static constexpr int kCommands[] = {SW_RESTORE, SW_MINIMIZE, SW_MAXIMIZE};
  // A minimized child takes the plain ShowWindow path below; only restoring and maximizing go
  // through the client window.
  if (formStyle_ == fsMDIChild && windowState_ != wsMinimized) {
    // The client window keeps its own record of the maximized child.
    const HWND client = GetParent(Handle());
    SendMessage(client, windowState_ == wsMaximized ? WM_MDIMAXIMIZE : WM_MDIRESTORE, reinterpret_cast<WPARAM>(Handle()), 0);
    return;
  }
  ShowWindow(Handle(), kCommands[windowState_]);
}

void TForm::SetIcon(const TIcon* value) { icon_->Assign(value); }

void TForm::ApplyIcon() {
  if (!HandleAllocated()) return;  // CreateWnd hands it over
  HICON icon = icon_->Handle();
  // A form without an icon of its own shows the application's.
  if (!icon && Application) icon = Application->Icon()->Handle();
  SendMessage(Handle(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
}

void TForm::SetMenu(TMainMenu* value) {
  if (value == menu_) return;
  // The old bar is dropped before menu_ changes, and the new one is attached only once menu_
  // points to the new menu. With null the form is left with no bar.
  if (menu_) menu_->RemoveFreeNotification(this);
  menuBar_.reset();
  menu_ = value;
  if (menu_) menu_->FreeNotification(this);
  if (menu_) menuBar_ = platform::Service<platform::MenuBarPresenter>().Attach(*this, *menu_);
  // The bar takes its room from the frame.
  if (HandleAllocated()) {
    // Nothing is moved or resized: SWP_FRAMECHANGED alone makes Windows work out the client area
    // again, with or without the bar.
    SetWindowPos(Handle(), nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  }
}

void TForm::SetWindowMenu(TMenuItem* value) {
  if (value == windowMenu_) return;
  if (windowMenu_) windowMenu_->RemoveFreeNotification(this);
  windowMenu_ = value;
  if (windowMenu_) windowMenu_->FreeNotification(this);
}

void TForm::SetClientWidth(int value) {
  // Before the window exists the width of its frame is not known, so the wish is kept for
  // CreateWnd to apply again. -1 means that nothing is waiting.
  if (!HandleAllocated()) wantedClientWidth_ = value;
  TCustomForm::SetClientWidth(value);
}

void TForm::SetClientHeight(int value) {
  if (!HandleAllocated()) wantedClientHeight_ = value;
  TCustomForm::SetClientHeight(value);
}

void TForm::SetAutoSize(bool value) {
  autoSize_ = value;
  if (value && !ComponentState().Contains(csLoading)) AdjustToContents();
}

// Fits the client area to the furthest right and bottom edges of the visible controls. One at (10,
// 10) sized 100 x 25 and one at (50, 60) sized 200 x 30 give max(110, 250) = 250 by max(35, 90) =
// 90. Gaps at the left and top stay, and none is added at the right or bottom.
void TForm::AdjustToContents() {
  int right = 0, bottom = 0;
  for (int i = 0; i < ControlCount(); ++i) {
    TControl* control = Controls(i);
    if (!control->Visible()) continue;
    right = std::max(right, control->Left() + control->Width());
    bottom = std::max(bottom, control->Top() + control->Height());
  }
  // With no visible control the size is left alone, so the form does not collapse to nothing.
  if (right > 0 && bottom > 0) {
    SetClientWidth(right);
    SetClientHeight(bottom);
  }
}

// --- the window ---------------------------------------------------------------------------------

void TForm::CreateParams(TCreateParams& params) {
  TCustomForm::CreateParams(params);
  DWORD style = WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
  DWORD exStyle = params.ExStyle & WS_EX_CONTROLPARENT;
  const bool mdiChild = formStyle_ == fsMDIChild;
  // A form placed on another control is a child window of it, as an MDI child is of its frame.
  style |= mdiChild || Parent() ? WS_CHILD : (borderStyle_ == bsNone ? WS_POPUP : WS_OVERLAPPED);
  switch (borderStyle_) {
    case bsNone:
      break;
    case bsSingle:
      style |= WS_CAPTION;
      break;
    case bsSizeable:
      style |= WS_CAPTION | WS_THICKFRAME;
      break;
    case bsDialog:
      style |= WS_CAPTION | WS_POPUP;
      exStyle |= WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE;
      break;
    case bsToolWindow:
      style |= WS_CAPTION;
      exStyle |= WS_EX_TOOLWINDOW;
      break;
    case bsSizeToolWin:
      style |= WS_CAPTION | WS_THICKFRAME;
      exStyle |= WS_EX_TOOLWINDOW;
      break;
  }
  if (borderStyle_ != bsNone && borderIcons_.Contains(biSystemMenu)) {
    style |= WS_SYSMENU;
    const bool hasBoxes = borderStyle_ == bsSingle || borderStyle_ == bsSizeable;
    if (hasBoxes && borderIcons_.Contains(biMinimize)) style |= WS_MINIMIZEBOX;
    if (hasBoxes && borderIcons_.Contains(biMaximize)) style |= WS_MAXIMIZEBOX;
    // Windows does not show the help button together with minimize or maximize boxes, so it is
    // asked for only when neither is there. With biMinimize and biHelp set, a bsSizeable form gets
    // the minimize box and no help button, while a bsDialog form gets the help button.
    if (borderIcons_.Contains(biHelp) && (!hasBoxes || !(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX)))) {
      exStyle |= WS_EX_CONTEXTHELP;
    }
  }
  if (formStyle_ == fsStayOnTop) exStyle |= WS_EX_TOPMOST;
  if (mdiChild) {
    exStyle |= WS_EX_MDICHILD;
    // MDI children attach to the application's main form and no other, and its window must exist
    // already because its client window becomes their parent.
    TForm* frame = Application ? Application->MainForm() : nullptr;
    if (!frame || frame->FormStyle() != fsMDIForm || !frame->HandleAllocated()) {
      throw EInvalidOperation("Cannot create form. No MDI forms are currently active");
    }
    params.WndParent = frame->ClientHandle();
    // Windows needs DefMDIChildProc as the default procedure of an MDI child: it does the child's
    // part in activating and maximizing.
    params.WindowClass.lpfnWndProc = DefMDIChildProc;
  } else if (!Parent() && !ParentWindow()) {
    // Forms belong to the application's hidden window, so that they go with it.
    params.WndParent = Application && Application->MainForm() != this ? Application->Handle() : nullptr;
  }
  if (!Enabled()) style |= WS_DISABLED;
  params.Style = style;
  params.ExStyle = exStyle;
}

void TForm::CreateWnd() {
  // Scroll bars wait for the client size asked for: one shown for the default size would be
  // counted into the frame.
  DisableAutoRange();
  try {
    TCustomForm::CreateWnd();
    // Only now is the frame known that the client size asked for lies within.
    if (wantedClientWidth_ >= 0) TCustomForm::SetClientWidth(wantedClientWidth_);
    if (wantedClientHeight_ >= 0) TCustomForm::SetClientHeight(wantedClientHeight_);
  } catch (...) {
    // Balances DisableAutoRange on failure too, or the scroll bars would stay switched off. The
    // wanted sizes are kept for another attempt.
    EnableAutoRange();
    throw;
  }
  // Used up now, so that a later RecreateWnd does not bring back an old size.
  wantedClientWidth_ = wantedClientHeight_ = -1;
  EnableAutoRange();
  ApplyIcon();
  if (formStyle_ == fsStayOnTop) SetWindowPos(Handle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  if (formStyle_ != fsMDIForm) return;
  platform::RegisterMdiClientClass();
  CLIENTCREATESTRUCT create;
  // Windows numbers the MDI children upwards from this id, so the frame's own commands must stay
  // out of that range.
  create.idFirstChild = 0xFF00;
  RECT client;
  GetClientRect(Handle(), &client);
  clientHandle_ = CreateWindowEx(WS_EX_CLIENTEDGE, kMdiClientClass, "",
                                 WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, 0, 0, client.right,
                                 client.bottom, Handle(), nullptr, nullptr, &create);
  // A failure is logged and not thrown. clientHandle_ stays null, and the MDI methods below then
  // do nothing or report no children.
  if (!clientHandle_) kFormLog.printf("%s: the MDI client window could not be made", Name().c_str());
}

void TForm::DestroyWnd() {
  // The client goes first and its handle is cleared, so that a size message or an MDI call during
  // the rest of the teardown finds null and not a dead window.
  if (clientHandle_) {
    DestroyWindow(clientHandle_);
    clientHandle_ = nullptr;
  }
  TCustomForm::DestroyWnd();
}

// Runs once in the form's life: a form hidden and shown again stays where the user left it.
void TForm::PlaceOnScreen() {
  if (placed_) return;
  placed_ = true;
  const int width = Width(), height = Height();
  TRect target = BoundsRect();
  switch (position_) {
    case poScreenCenter: {
      TForm* main = Application ? Application->MainForm() : nullptr;
      // The form is centred on the monitor that shows the main form, or on the primary one when
      // the main form has no window or is this form.
      HWND near = main && main != this && main->HandleAllocated() ? main->Handle() : nullptr;
      target = CentredIn(MonitorRectOf(near), width, height);
      break;
    }
    case poDesktopCenter:
      target = CentredIn(Screen ? Screen->DesktopRect() : MonitorRectOf(nullptr), width, height);
      break;
    case poMainFormCenter:
    case poOwnerFormCenter: {
      // An owner that is not a form falls back to the main form. If that is missing or is this
      // form itself, the primary monitor is used.
      TForm* centre = position_ == poOwnerFormCenter ? dynamic_cast<TForm*>(Owner()) : nullptr;
      if (!centre && Application) centre = Application->MainForm();
      if (centre && centre != this) {
        // Centring on a form near the screen edge can push this one off it. Over a form from 1500
        // to 1900, a width of 800 gives left 1300 and right 2100; on a work area 1920 wide it is
        // moved to 1120.
        target = KeepOnWorkArea(CentredIn(centre->BoundsRect(), width, height));
      } else {
        target = CentredIn(MonitorRectOf(nullptr), width, height);
      }
      break;
    }
    default:
      // The other positions keep the bounds the form already has.
      return;
  }
  SetBounds(target.left, target.top, width, height);
}

// --- showing ------------------------------------------------------------------------------------

void TForm::Show() {
  SetVisible(true);
  // Must follow SetVisible, as BringToFront does nothing for a hidden form. On a form already
  // visible, Show therefore just raises it.
  BringToFront();
}

void TForm::Hide() { SetVisible(false); }

void TForm::BringToFront() {
  if (!Visible() || !HandleAllocated()) return;
  if (windowState_ == wsMinimized) return;
  if (formStyle_ == fsMDIChild) {
    SendMessage(GetParent(Handle()), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(Handle()), 0);
    return;
  }
  SetWindowPos(Handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  SetActiveWindow(Handle());
}

// Runs a nested message loop until ModalResult is set and CloseModal agrees, or the form dies, or
// the application terminates. A handler that sets mrOk makes the condition below call CloseModal;
// if closing is not refused, the loop ends, the form is hidden and mrOk is returned.
int TForm::ShowModal() {
  if (Visible() || !Enabled() || formState_.Contains(fsModal) || formStyle_ == fsMDIChild) {
    throw EInvalidOperation("Cannot make a visible window modal");
  }
  // A capture still held by the opener would keep the mouse away from the dialog.
  if (GetCapture()) ReleaseCapture();
  formState_.Include(fsModal);
  // Read before Show, which changes the active window. It serves both to find the opener and to
  // give the activation back at the end.
  const HWND previousActive = GetActiveWindow();
  HandleNeeded();
  const HWND self = Handle();
  // While it is up the dialog belongs to the window it was opened from, so that the window
  // manager keeps it above that window; it goes back to its own owner afterwards, lest it die
  // with a window it no longer belongs to.
  // Opened while no window of ours is active (from a timer), it belongs to the main form.
  HWND opener = previousActive;
  if (!opener && Application && Application->MainForm() && Application->MainForm()->HandleAllocated())
    opener = Application->MainForm()->Handle();
  // Child windows are left out because for them GWLP_HWNDPARENT would mean the parent and not the
  // owner.
  const bool ownedByOpener = opener && opener != self && IsWindowVisible(opener) &&
                             !(GetWindowLong(self, GWL_STYLE) & LONG(WS_CHILD));
  const LONG_PTR ownOwner =
      ownedByOpener ? SetWindowLongPtr(self, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(opener)) : 0;
  std::vector<HWND> disabled;
  EnumThreadWindows(GetCurrentThreadId(), [&](HWND window) {
    // Only windows enabled until now are recorded, which makes nesting work. If dialog A has
    // disabled the main form and opens B, B disables only A; closing B enables A again, and the
    // main form goes on waiting for A.
    if (window != self && IsWindowVisible(window) && IsWindowEnabled(window)) {
      EnableWindow(window, FALSE);
      disabled.push_back(window);
    }
    return TRUE;
  });
  // A handler may destroy the form while the loop runs. From then on only this copy and the local
  // variables may be used, so members are touched only after checking alive.
  std::shared_ptr<ModalState> state = modal_;
  // A result left from an earlier run would end the loop at once.
  ModalResult = mrNone;
  int result = mrCancel;
  try {
    // Within the outer try but not the inner one: an exception that leaves Show ends ShowModal,
    // after the other windows have been enabled again.
    Show();
    for (;;) {
      try {
        platform::PumpUntil([&] {
          // This has to come first, since the last condition reads members of the form.
          if (!state->alive) return true;
          if (Application && Application->Terminated()) return true;
          // When closing is refused, CloseModal sets ModalResult back to mrNone and the pump goes
          // on.
          return ModalResult != mrNone && CloseModal();
        });
        break;
      } catch (const std::exception& error) {
        // A handler's failure is shown and the dialog goes on, as in the outer loop.
        if (!Application) throw;
        // The form is passed along only while it lives. If it is gone, the next round sees alive
        // false and leaves the loop.
        Application->HandleException(state->alive ? this : nullptr, error);
      }
    }
    if (state->alive) {
      result = ModalResult != mrNone ? ModalResult : mrCancel;
      // Termination overrides a result already chosen.
      if (Application && Application->Terminated()) result = mrCancel;
    } else {
      result = state->result;
    }
  } catch (...) {
    for (HWND window : disabled) {
      if (IsWindow(window)) EnableWindow(window, TRUE);
    }
    if (state->alive) {
      formState_.Exclude(fsModal);
      if (ownedByOpener && IsWindow(self)) SetWindowLongPtr(self, GWLP_HWNDPARENT, ownOwner);
    }
    throw;
  }
  // Must come before the form is hidden: with every other window of the thread still disabled,
  // Windows would give the activation to another application.
  for (HWND window : disabled) {
    if (IsWindow(window)) EnableWindow(window, TRUE);
  }
  if (state->alive) {
    formState_.Exclude(fsModal);
    if (Visible()) Hide();
    if (ownedByOpener && IsWindow(self)) SetWindowLongPtr(self, GWLP_HWNDPARENT, ownOwner);
  }
  if (previousActive && IsWindow(previousActive)) SetActiveWindow(previousActive);
  return result;
}

// Asks whether the modal form may close and lets OnClose choose how. A refusal by CloseQuery or
// caNone clears ModalResult, so the dialog stays up. Other actions end the loop, and ShowModal
// does the hiding itself.
bool TForm::CloseModal() {
  TCloseAction action = caNone;
  if (CloseQuery()) {
    action = caHide;
    DoClose(action);
  }
  switch (action) {
    case caNone:
      ModalResult = mrNone;
      return false;
    case caFree:
      Release();
      return true;
    default:
      return true;
  }
}

bool TForm::CloseQuery() {
  // A frame asks its children first, front to back. The first refusal ends it: neither the
  // remaining children nor the frame's own OnCloseQuery is asked.
  if (formStyle_ == fsMDIForm) {
    for (int i = 0; i < MDIChildCount(); ++i) {
      if (!MDIChildren(i)->CloseQuery()) return false;
    }
  }
  bool canClose = true;
  if (OnCloseQuery) OnCloseQuery(this, canClose);
  return canClose;
}

void TForm::DoClose(TCloseAction& action) {
  if (OnClose) OnClose(this, action);
}

void TForm::Close() {
  // Only the result is set here. CloseModal asks CloseQuery and OnClose from within the loop, so
  // the user is not asked twice.
  if (formState_.Contains(fsModal)) {
    ModalResult = mrCancel;
    return;
  }
  if (!CloseQuery()) return;
  // A document window closes for good; other forms are hidden to be shown again.
  TCloseAction action = formStyle_ == fsMDIChild ? caFree : caHide;
  // The handler gets the action by reference and may change it, for example to caNone to keep the
  // form open.
  DoClose(action);
  if (action == caNone) return;
  // For the main form, whatever action is left ends the application; hiding or freeing it is not
  // carried out separately.
  if (Application && Application->MainForm() == this) {
    Application->Terminate();
    return;
  }
  switch (action) {
    case caHide:
      Hide();
      break;
    case caMinimize:
      SetWindowState(wsMinimized);
      break;
    case caFree:
      Release();
      break;
    default:
      break;
  }
}

void TForm::DoShow() {
  if (OnShow) OnShow(this);
}

void TForm::DoHide() {
  if (OnHide) OnHide(this);
}

void TForm::Activate() {
  if (OnActivate) OnActivate(this);
}

void TForm::Deactivate() {
  if (OnDeactivate) OnDeactivate(this);
}

void TForm::SetActive(bool value) {
  // Both WM_ACTIVATE and hiding come through here, so this test keeps OnActivate and OnDeactivate
  // paired without repeats.
  if (value == active_) return;
  active_ = value;
  if (value) {
    // Set before the focus moves and OnActivate runs, so that handlers find this form as the
    // active one.
    if (Screen) Screen->SetActiveForm(this);
    if (ActiveControl() && ActiveControl()->CanFocus() && ActiveControl()->HandleAllocated()) {
      ::SetFocus(ActiveControl()->Handle());
    }
    Activate();
  } else {
    Deactivate();
  }
}

void TForm::Paint() {
  if (OnPaint) OnPaint(this);
}

void TForm::PaintWindow(HDC dc) {
  controls_internal::PaintOnCanvas(*canvas_, dc, [this] { Paint(); });
}

// --- messages -----------------------------------------------------------------------------------

void TForm::Dispatch(TMessage& message) {
  // The menu bar sees each message first and can pass it to the base class through the callback.
  // When it returns true the message is finished and none of the cases below runs.
  if (menuBar_ && menuBar_->Dispatch(message, [this](TMessage& m) { TCustomForm::Dispatch(m); })) return;
  switch (message.Msg) {
    case CM_VISIBLECHANGED:
      if (message.WParam) {
        if (formStyle_ != fsMDIChild) {
          HandleNeeded();  // the frame decides the size that placement centres
          PlaceOnScreen();
        }
        formState_.Include(fsVisible);
        TCustomForm::Dispatch(message);
        if (HandleAllocated()) {
          // A state set while the form was hidden takes effect now, after the base class has
          // handled the showing.
          if (windowState_ != wsNormal) ApplyWindowState();
          if (!ActiveControl()) SelectFirst();
        }
        DoShow();
      } else {
        formState_.Exclude(fsVisible);
        // OnHide runs before the base class handles the hiding, whereas OnShow above runs after
        // everything else.
        DoHide();
        TCustomForm::Dispatch(message);
        // An active form that is hidden gets its OnDeactivate here, unless a WM_ACTIVATE has
        // delivered it already.
        if (active_) SetActive(false);
      }
      return;
    case WM_ACTIVATE: {
      // The active control takes the focus back at once: by way of the form's own window it would
      // be left and entered again, and an edit entered selects its text for typing over.
      TWinControl* control = ActiveControl();
      // A nonzero high word means that the window is minimized, in which case the focus is left
      // alone.
      if (LOWORD(message.WParam) != WA_INACTIVE && !HIWORD(message.WParam) && control && control->CanFocus() &&
          control->HandleAllocated() && GetFocus() != control->Handle())
        ::SetFocus(control->Handle());
      TCustomForm::Dispatch(message);
      SetActive(LOWORD(message.WParam) != WA_INACTIVE);
      return;
    }
    case WM_CLOSE:
      // The base class is not called, because the default handling would destroy the window
      // whatever Close decided.
      Close();
      message.Result = 0;
      return;
    case WM_SIZE:
      TCustomForm::Dispatch(message);
      // The user's own minimizing and maximizing is recorded straight in the field; SetWindowState
      // would send the command back to the window.
      if (message.WParam == SIZE_MINIMIZED) windowState_ = wsMinimized;
      else if (message.WParam == SIZE_MAXIMIZED) windowState_ = wsMaximized;
      else if (message.WParam == SIZE_RESTORED) windowState_ = wsNormal;
      // The new client size is packed in LParam: 0x01E00280 holds width 0x280 = 640 and height
      // 0x1E0 = 480.
      if (clientHandle_) MoveWindow(clientHandle_, 0, 0, LOWORD(message.LParam), HIWORD(message.LParam), TRUE);
      return;
    case WM_HELP: {
      bool callHelp = true;
      // The handler can clear callHelp to stop the standard help. Without a handler, a HelpContext
      // of 0 opens nothing.
      if (OnHelp) OnHelp(HELP_CONTEXT, HelpContext, callHelp);
      if (callHelp && HelpContext && Application) Application->HelpContext(HelpContext);
      message.Result = 1;
      return;
    }
    default:
      break;
  }
  TCustomForm::Dispatch(message);
}

// --- short cuts ---------------------------------------------------------------------------------

bool TForm::IsShortCut(TWMKey& message) {
  bool handled = false;
  if (OnShortCut) OnShortCut(message, handled);
  if (handled) return true;
  if (menu_ && menu_->IsShortCut(message)) return true;
  const TShortCut shortCut = ShortCut(message.CharCode, KeyMessageShiftState(message.KeyData));
  // Actions without a short cut hold 0 as well, so a key that yields 0 would otherwise match the
  // first of them.
  if (shortCut == 0) return false;
  for (int i = 0; i < ComponentCount(); ++i) {
    auto* list = dynamic_cast<TCustomActionList*>(Components(i));
    if (!list) continue;
    for (int j = 0; j < list->ActionCount(); ++j) {
      auto* action = dynamic_cast<TCustomAction*>(list->Actions(j));
      if (!action || action->ShortCut() != shortCut) continue;
      // Brings the action's state up to date first, since Enabled decides in the next step whether
      // it runs.
      action->Update();
      // A disabled action's short cut still belongs to it: the key goes nowhere else.
      if (action->Enabled()) action->Execute();
      return true;
    }
  }
  return false;
}

// --- multiple documents -------------------------------------------------------------------------

int TForm::MDIChildCount() const {
  int count = 0;
  if (!clientHandle_ || !Screen) return 0;
  for (int i = 0; i < Screen->FormCount(); ++i) {
    TForm* form = Screen->Forms(i);
    // The parent is compared so that only children of this frame's own client window count.
    if (form->FormStyle() == fsMDIChild && form->HandleAllocated() && GetParent(form->Handle()) == clientHandle_) ++count;
  }
  return count;
}

TForm* TForm::MDIChildren(int index) const {
  if (!clientHandle_ || !Screen) return nullptr;
  // Front to back, as the client window stacks them.
  std::vector<TForm*> children;
  for (HWND window = GetWindow(clientHandle_, GW_CHILD); window; window = GetWindow(window, GW_HWNDNEXT)) {
    if (auto* form = dynamic_cast<TForm*>(FindControl(window)); form && form->FormStyle() == fsMDIChild) {
      children.push_back(form);
    }
  }
  // An index out of range gives null. Index 0 is the front child, so the numbering shifts when
  // another child is activated and should not be kept.
  return index >= 0 && index < int(children.size()) ? children[size_t(index)] : nullptr;
}

TForm* TForm::ActiveMDIChild() const {
  if (!clientHandle_) return nullptr;
  HWND active = reinterpret_cast<HWND>(SendMessage(clientHandle_, WM_MDIGETACTIVE, 0, 0));
  return dynamic_cast<TForm*>(FindControl(active));
}

void TForm::Cascade() {
  if (clientHandle_) SendMessage(clientHandle_, WM_MDICASCADE, 0, 0);
}

void TForm::Tile() {
  if (clientHandle_) {
    SendMessage(clientHandle_, WM_MDITILE, TileMode == tbHorizontal ? MDITILE_HORIZONTAL : MDITILE_VERTICAL, 0);
  }
}

void TForm::ArrangeIcons() {
  if (clientHandle_) SendMessage(clientHandle_, WM_MDIICONARRANGE, 0, 0);
}

void TForm::Next() {
  // A zero first parameter starts from the active child; the last one gives the direction, 0 here
  // for the next child and 1 in Previous.
  if (clientHandle_) SendMessage(clientHandle_, WM_MDINEXT, 0, 0);
}

void TForm::Previous() {
  if (clientHandle_) SendMessage(clientHandle_, WM_MDINEXT, 0, 1);
}

// --- TFrame -------------------------------------------------------------------------------------

TFrame::TFrame(TComponent* owner) : TCustomControl(owner) {
  // Lets the frame act as a container for other controls.
  IncludeControlStyle(csAcceptsControls);
  SetBounds(0, 0, 320, 240);
}
