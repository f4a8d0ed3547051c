// Forms, frames, the application object with its message loop and hints, and the screen object.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "vcl/Controls.h"
#include "vcl/Forward.h"
#include "vcl/Icon.h"
#include "vcl/MessageRecords.h"
#include "vcl/Strings.h"
#include "win32/Icons.h"
#include "win32/MessageBoxService.h"
#include "win32/MessageLoop.h"

class TForm;
class THintWindow;
class TApplication;
class TScreen;
namespace platform {
class FormMenuBar;
}

enum TBorderIcon { biSystemMenu, biMinimize, biMaximize, biHelp };
using TBorderIcons = TSet<TBorderIcon>;
enum TFormStyle { fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop };
enum TWindowState { wsNormal, wsMinimized, wsMaximized };
enum TPosition {
  poDesigned, poDefault, poDefaultPosOnly, poDefaultSizeOnly, poScreenCenter, poDesktopCenter, poMainFormCenter,
  poOwnerFormCenter,
};
enum TTileMode { tbHorizontal, tbVertical };
enum TCloseAction { caNone, caHide, caFree, caMinimize };
enum TFormStateFlag { fsCreating, fsVisible, fsShowing, fsModal, fsCreatedMDIChild, fsActivated };
using TFormState = TSet<TFormStateFlag>;

using TModalResult = int;
inline constexpr TModalResult mrNone = 0;
inline constexpr TModalResult mrOk = IDOK;
inline constexpr TModalResult mrCancel = IDCANCEL;
inline constexpr TModalResult mrAbort = IDABORT;
inline constexpr TModalResult mrRetry = IDRETRY;
inline constexpr TModalResult mrIgnore = IDIGNORE;
inline constexpr TModalResult mrYes = IDYES;
inline constexpr TModalResult mrNo = IDNO;
inline constexpr TModalResult mrAll = mrNo + 1;
inline constexpr TModalResult mrNoToAll = mrAll + 1;
inline constexpr TModalResult mrYesToAll = mrNoToAll + 1;

// The drop-shadow class style hint windows and menus ask for.
inline constexpr UINT kDropShadowClassStyle = CS_DROPSHADOW;
inline constexpr DWORD WS_EX_CONTEXTHELP = 0x00000400;
inline constexpr UINT WM_HELP = 0x0053;

using TCloseEvent = std::function<void(TObject* sender, TCloseAction& action)>;
using TCloseQueryEvent = std::function<void(TObject* sender, bool& canClose)>;
using TShortCutEvent = std::function<void(TWMKey& message, bool& handled)>;
using TMessageEvent = std::function<void(MSG& message, bool& handled)>;
using TExceptionEvent = std::function<void(TObject* sender, const std::exception& error)>;
using THelpEvent = std::function<bool(WORD command, LONG_PTR data, bool& callHelp)>;

// A top-level window of controls: border, caption, icon, state and placement, the modal loop,
// closing with its queries and actions, key preview and short cuts. Forms built in code create
// their components between BeginLoading and EndLoading in their constructor; whoever constructs
// one calls AfterConstruction (Application->CreateForm and TForm::Create do), which raises OnCreate.
class TForm : public TCustomForm {
 public:
  explicit TForm(TComponent* owner);
  // A form without content: nothing is read or built, OnCreate still comes with AfterConstruction.
  struct CreateNewTag {};
  TForm(TComponent* owner, CreateNewTag);
  ~TForm() override;
  void BeforeDestruction() override;
  // Raises OnCreate once the most derived constructor has built the form.
  virtual void AfterConstruction();

  // Constructs a T owned by `owner` and finishes its creation.
  template <class T, class... Args>
  static T* Create(TComponent* owner, Args&&... args) {
    T* form = new T(owner, std::forward<Args>(args)...);
    form->AfterConstruction();
    return form;
  }
  static TForm* CreateNew(TComponent* owner) { return Create<TForm>(owner, CreateNewTag{}); }

  TFormBorderStyle BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TFormBorderStyle value);
  TBorderIcons BorderIcons() const { return borderIcons_; }
  void SetBorderIcons(TBorderIcons value);
  TFormStyle FormStyle() const { return formStyle_; }
  void SetFormStyle(TFormStyle value);
  TWindowState WindowState() const { return windowState_; }
  void SetWindowState(TWindowState value);
  TPosition Position() const { return position_; }
  void SetPosition(TPosition value) { position_ = value; }
  // The form's own icon; while it is empty the window shows the application's.
  TIcon* Icon() const { return icon_.get(); }
  void SetIcon(const TIcon* value);
  TMainMenu* Menu() const { return menu_; }
  void SetMenu(TMainMenu* value);
  TMenuItem* WindowMenu() const { return windowMenu_; }
  void SetWindowMenu(TMenuItem* value);
  TFormState FormState() const { return formState_; }
  bool Active() const { return active_; }
  // The client size; asked for before the window exists, it holds once the frame is known.
  void SetClientWidth(int value);
  void SetClientHeight(int value);
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool value);
  int HelpContext = 0;
  std::string HelpFile;

  // Showing and closing.
  void Show();
  void Hide();
  // Shows the form and runs a nested loop with every other window of the thread disabled until
  // ModalResult is set (and the close is granted), the form goes or the application ends; the
  // modal result, mrCancel when the application ends.
  virtual int ShowModal();
  // Asks OnCloseQuery (MDI children first); a modal form only sets ModalResult to mrCancel.
  void Close();
  virtual bool CloseQuery();
  bool CloseModal();
  // Makes the form the active window of the application.
  void BringToFront();

  // Short cuts: OnShortCut, then the main menu, then the form's action lists.
  virtual bool IsShortCut(TWMKey& message);

  // Multiple-document forms.
  HWND ClientHandle() const { return clientHandle_; }
  int MDIChildCount() const;
  TForm* MDIChildren(int index) const;
  TForm* ActiveMDIChild() const;
  void Cascade();
  void Tile();
  void ArrangeIcons();
  void Next();
  void Previous();
  TTileMode TileMode = tbHorizontal;

  TNotifyEvent OnCreate;
  TNotifyEvent OnDestroy;
  TNotifyEvent OnShow;
  TNotifyEvent OnHide;
  TNotifyEvent OnActivate;
  TNotifyEvent OnDeactivate;
  TNotifyEvent OnPaint;
  TCloseEvent OnClose;
  TCloseQueryEvent OnCloseQuery;
  TShortCutEvent OnShortCut;
  THelpEvent OnHelp;

  TCanvas* Canvas() const { return canvas_.get(); }
  void Dispatch(TMessage& message) override;
  void PaintWindow(HDC dc) override;

 protected:
  void CreateParams(TCreateParams& params) override;
  void CreateWnd() override;
  void DestroyWnd() override;
  void Notification(TComponent* component, TOperation operation) override;
  void Loaded() override;
  virtual void DoCreate();
  virtual void DoDestroy();
  virtual void DoShow();
  virtual void DoHide();
  virtual void DoClose(TCloseAction& action);
  virtual void Activate();
  virtual void Deactivate();
  virtual void Paint();

 private:
  struct ModalState {
    bool alive = true;
    int result = mrNone;
  };
  friend class TApplication;
  void Init();
  // Hands the window the icon it shows (WM_SETICON): its own, else the application's.
  void ApplyIcon();
  void PlaceOnScreen();
  void ApplyWindowState();
  void AdjustToContents();
  void SetActive(bool value);

  TFormBorderStyle borderStyle_ = bsSizeable;
  TBorderIcons borderIcons_{biSystemMenu, biMinimize, biMaximize};
  TFormStyle formStyle_ = fsNormal;
  TWindowState windowState_ = wsNormal;
  TPosition position_ = poDesigned;
  bool placed_ = false;
  int wantedClientWidth_ = -1;
  int wantedClientHeight_ = -1;
  bool autoSize_ = false;
  bool active_ = false;
  bool created_ = false;
  TFormState formState_{fsCreating};
  std::unique_ptr<TIcon> icon_;
  TMainMenu* menu_ = nullptr;
  std::unique_ptr<platform::FormMenuBar> menuBar_;  // how menu_ shows, if at all
  TMenuItem* windowMenu_ = nullptr;
  HWND clientHandle_ = nullptr;
  std::unique_ptr<TControlCanvas> canvas_;
  std::shared_ptr<ModalState> modal_;
};

using TCustomFormClass = TForm;

// A reusable panel of controls placed on a form; it builds its content like a form does.
class TFrame : public TCustomControl {
 public:
  explicit TFrame(TComponent* owner);
};

// The window hints show in. The application makes it through HintWindowClass, so that a skin
// can put its own in place.
class THintWindow : public TCustomControl {
 public:
  explicit THintWindow(TComponent* owner);
  // Shows `hint` in `rect` (screen coordinates) on top of every window, without activating it.
  virtual void ActivateHint(TRect rect, const std::string& hint);
  // The rectangle the hint text needs, from (0, 0), at most maxWidth wide.
  virtual TRect CalcHintRect(int maxWidth, const std::string& hint, void* data);
  // Hides the hint; the window stays for the next one.
  void ReleaseHandle();
  void Dispatch(TMessage& message) override;

 protected:
  void CreateParams(TCreateParams& params) override;
  void Paint() override;
};

using THintWindowFactory = std::function<THintWindow*(TComponent* owner)>;

// What OnShowHint may change before a hint shows.
struct THintInfo {
  TControl* HintControl = nullptr;
  TPoint HintPos;
  int HintMaxWidth = 0;
  TColor HintColor = clInfoBk;
  TRect CursorRect;
  TPoint CursorPos;
  int ReshowTimeout = 0;
  int HideTimeout = 0;
  std::string HintStr;
};
using TShowHintEvent = std::function<void(std::string& hintStr, bool& canShow, THintInfo& hintInfo)>;

// The short part of a hint ("short|long"), and the long part (the whole when there is no "|").
std::string GetShortHint(const std::string& hint);
std::string GetLongHint(const std::string& hint);

// The one application: its hidden window, the main form, the message loop with the class
// library's filters (OnMessage, hints, short cuts, key routing), exceptions caught at the loop
// and shown through the message-box service, help, and hints on the one clock.
class TApplication : public TComponent {
 public:
  explicit TApplication(TComponent* owner);
  ~TApplication() override;

  // Installs the loop's filters on the calling thread's pump: every pump of the thread (nested
  // modal loops, waits) runs them from then on.
  void Initialize();
  // The thread whose pump runs the filters (0 before Initialize): the class library's thread.
  DWORD ThreadId() const { return filterThread_; }
  // The hidden window that owns the forms; made on first use.
  HWND Handle();
  const std::string& Title() const { return title_; }
  void SetTitle(const std::string& value);
  // The icon of the application window and of every form without its own.
  TIcon* Icon() const { return icon_.get(); }
  void SetIcon(const TIcon* value) { icon_->Assign(value); }
  TForm* MainForm() const { return mainForm_; }
  bool ShowMainForm = true;
  // Constructs a T owned by the application; the first form made becomes the main form.
  template <class T>
  void CreateForm(T*& reference) {
    T* form = new T(this);
    reference = form;
    form->AfterConstruction();
    if (!mainForm_) mainForm_ = form;
  }
  // Shows the main form and runs the loop until Terminate.
  void Run();
  void ProcessMessages();
  void HandleMessage();
  void Terminate();
  bool Terminated() const { return terminated_; }
  // Once Run has returned: clears Terminated, so that a dialog raised while the program's forms are
  // freed (a refused settings write) runs its loop until it is answered instead of ending unseen.
  void ReopenAfterRun();
  // Sent to the application window as WM_SYSCOMMAND SC_MINIMIZE / SC_RESTORE, whose handling
  // there minimizes or restores the main form and raises OnMinimize / OnRestore.
  void Minimize();
  void Restore();
  bool Active() const { return active_; }

  // Exceptions caught at the loop: OnException when set, else ShowException.
  void HandleException(TObject* sender, const std::exception& error);
  void ShowException(const std::exception& error);
  int MessageBox(const std::string& text, const std::string& caption, UINT flags);

  // Help through the help service.
  std::string HelpFile;
  bool HelpCommand(WORD command, LONG_PTR data);
  bool HelpContext(int context);

  // Hints.
  bool ShowHint() const { return showHint_; }
  void SetShowHint(bool value);
  int HintPause = 500;
  int HintShortPause = 50;
  int HintHidePause = 2500;
  TColor HintColor = clInfoBk;
  const std::string& Hint() const { return hint_; }
  void SetHint(const std::string& value);
  THintWindowFactory HintWindowClass;
  THintWindow* HintWindow() const { return hintWindow_; }
  void ActivateHint(TPoint cursorPos);
  void CancelHint();
  void HideHint();

  TMessageEvent OnMessage;
  TExceptionEvent OnException;
  TNotifyEvent OnHint;
  TShowHintEvent OnShowHint;
  TNotifyEvent OnActivate;
  TNotifyEvent OnDeactivate;
  TNotifyEvent OnMinimize;
  TNotifyEvent OnRestore;
  THelpEvent OnHelp;
  TNotifyEvent OnIdle;

  // The filter chain step: true when the message was handled before dispatch.
  bool FilterMessage(MSG& message);

 protected:
  void Notification(TComponent* component, TOperation operation) override;

 private:
  friend class TForm;
  void WndProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result);
  void HintMouseMessage(TControl* control, const MSG& message);
  void HintMouseLeave(HWND window);
  void HintTimerExpired();
  void StartHintTimer(UINT id, int delay);
  void StopHintTimer();
  void SetActive(bool value);
  void IconChanged();
  void MinimizeMainForm();
  void RestoreMainForm();

  HWND handle_ = nullptr;
  std::string title_;
  std::unique_ptr<TIcon> icon_;
  TForm* mainForm_ = nullptr;
  bool terminated_ = false;
  bool active_ = false;
  platform::HookId filter_ = 0;
  bool filterInstalled_ = false;
  DWORD filterThread_ = 0;

  bool showHint_ = true;
  std::string hint_;
  THintWindow* hintWindow_ = nullptr;
  TControl* hintControl_ = nullptr;
  TControl* mouseControl_ = nullptr;
  std::string mouseHint_;  // mouseControl_'s hint when the pointer came to it
  bool hintActive_ = false;
  UINT hintTimer_ = 0;
  TPoint hintCursor_;
};

// A monitor of the screen.
class TMonitor : public TObject {
 public:
  explicit TMonitor(HMONITOR handle, int number) : handle_(handle), number_(number) {}
  HMONITOR Handle() const { return handle_; }
  int MonitorNum() const { return number_; }
  TRect BoundsRect() const;
  TRect WorkareaRect() const;
  int Left() const { return BoundsRect().left; }
  int Top() const { return BoundsRect().top; }
  int Width() const;
  int Height() const;
  bool Primary() const;

 private:
  HMONITOR handle_;
  int number_;
};

// The screen: forms in creation order, the active form and control, the cursor through the
// cursor service and the table of cursor slots, metrics, monitors and fonts.
class TScreen : public TComponent {
 public:
  explicit TScreen(TComponent* owner);
  ~TScreen() override;

  int FormCount() const { return int(forms_.size()); }
  TForm* Forms(int index) const;
  TForm* ActiveForm() const { return activeForm_; }
  TWinControl* ActiveControl() const { return activeForm_ ? activeForm_->ActiveControl() : nullptr; }
  TCursor Cursor() const { return cursor_; }
  void SetCursor(TCursor value);
  // The cursor handle of slot `index`; a slot never filled answers the default cursor's.
  HCURSOR Cursors(int index) const;
  void SetCursors(int index, HCURSOR cursor);
  int Width() const;
  int Height() const;
  int DesktopLeft() const;
  int DesktopTop() const;
  int DesktopWidth() const;
  int DesktopHeight() const;
  TRect DesktopRect() const;
  TRect WorkAreaRect() const;
  int MonitorCount() const;
  TMonitor* Monitors(int index) const;
  TMonitor* MonitorFromPoint(TPoint point) const;
  TMonitor* MonitorFromRect(TRect rect) const;
  int PixelsPerInch() const { return 96; }
  // Font family names, sorted; read once.
  TStrings* Fonts() const;
  TFont* HintFont() const { return hintFont_.get(); }
  TFont* MenuFont() const { return menuFont_.get(); }
  TFont* IconFont() const { return iconFont_.get(); }

  TNotifyEvent OnActiveFormChange;
  TNotifyEvent OnActiveControlChange;

 private:
  friend class TForm;
  void AddForm(TForm* form);
  void RemoveForm(TForm* form);
  void SetActiveForm(TForm* form);
  void ReadMonitors() const;

  std::vector<TForm*> forms_;
  TForm* activeForm_ = nullptr;
  TCursor cursor_ = crDefault;
  std::vector<std::pair<int, HCURSOR>> cursors_;
  mutable std::vector<std::unique_ptr<TMonitor>> monitors_;
  mutable std::unique_ptr<TStringList> fonts_;
  std::unique_ptr<TFont> hintFont_;
  std::unique_ptr<TFont> menuFont_;
  std::unique_ptr<TFont> iconFont_;
};

// The one application and the one screen of the program. Both exist from start-up on; a program
// (or a test) may put fresh ones in place with ApplicationScope.
extern TApplication* Application;
extern TScreen* Screen;

// Makes a fresh screen and application the global ones for its lifetime, then puts the previous
// ones back. The program's main holds one; so does every GUI test of forms.
class ApplicationScope {
 public:
  ApplicationScope();
  ~ApplicationScope();
  ApplicationScope(const ApplicationScope&) = delete;
  ApplicationScope& operator=(const ApplicationScope&) = delete;

 private:
  TApplication* previousApplication_;
  TScreen* previousScreen_;
  TOwnedComponent<TScreen> screen_;
  TOwnedComponent<TApplication> application_;
};
