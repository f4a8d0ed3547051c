// TspTrayIcon: one icon in the notification area through Shell_NotifyIconA: mouse reports as
// component events (a click told from a double click by the double-click time), a skinned menu at
// the cursor, balloons, icon cycling, re-adding after "TaskbarCreated", and hiding the application
// in the tray when it is minimized.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "skin/forms/Forward.h"
#include "vcl/Controls.h"
#include "vcl/Forward.h"
#include "vcl/Icon.h"
#include "vcl/ImgList.h"
#include "vcl/Timer.h"
#include "win32/TrayService.h"

// The callback message of the icon's window.
inline constexpr UINT WM_TRAYNOTIFY = 2048;

enum TspBalloonHintIcon { spbitNone, spbitInfo, spbitWarning, spbitError };

using TspCycleEvent = std::function<void(TObject* sender, int nextIndex)>;

class TspTrayIcon : public TComponent {
 public:
  // Longest texts passed to the shell; longer ones are cut.
  static constexpr std::size_t kMaxTip = 127, kMaxBalloonText = 255, kMaxBalloonTitle = 63;

  // Registers "TaskbarCreated", makes the icon's message window and both timers; at run time
  // takes the application's icon and puts procedures in front of the application window and, when
  // the owner is a windowed control, in front of the owner's WindowProc.
  explicit TspTrayIcon(TComponent* owner);
  // Removes the icon and gives both procedures back (a procedure that another one has covered
  // since stays in the chain, passing everything on).
  ~TspTrayIcon() override;
  // Starts hidden in the tray with MinimizedOnStart; then shows or hides the icon by IconVisible.
  void Loaded() override;

  TIcon* Icon() const { return icon_.get(); }
  void SetIcon(const TIcon* value);
  bool IconVisible() const { return iconVisible_; }
  void SetIconVisible(bool value);
  const std::string& Hint() const { return hint_; }
  void SetHint(const std::string& value);
  bool ShowHint() const { return showHint_; }
  void SetShowHint(bool value);
  TspSkinPopupMenu* PopupMenu() const { return popupMenu_; }
  void SetPopupMenu(TspSkinPopupMenu* value);
  TCustomImageList* IconList() const { return iconList_; }
  void SetIconList(TCustomImageList* value);
  int IconIndex() const { return iconIndex_; }
  void SetIconIndex(int value);
  bool CycleIcons() const { return cycleIcons_; }
  void SetCycleIcons(bool value);
  unsigned AnimateTimerInterval() const { return animateTimerInterval_; }
  void SetAnimateTimerInterval(unsigned value);
  bool DesignPreview() const { return designPreview_; }
  void SetDesignPreview(bool value);

  // Mouse actions produce events only while enabled.
  bool Enabled = true;
  bool PopupByLeftButton = false;
  bool MinimizedOnStart = false;
  // While set, minimizing the application hides it in the tray.
  bool MinimizeToTray = false;

  TNotifyEvent OnClick, OnDblClick, OnBalloonHintClick;
  // Screen coordinates of the cursor.
  TMouseEvent OnMouseDown, OnMouseUp;
  TMouseMoveEvent OnMouseMove;
  TspCycleEvent OnCycle;

  void Refresh() { ModifyIcon(); }
  void ShowBalloonHint(const std::string& title, const std::string& text, TspBalloonHintIcon icon);
  void HideBalloonHint();
  // Opens PopupMenu at the cursor when its automatic popup is on.
  void PopupAtCursor();
  void ShowMainForm();
  void HideMainForm();
  bool BitmapToIcon(TBitmap* bitmap, TIcon* icon, TColor maskColor);

  // The window the icon's reports go to (the icon is (Handle(), 1) for the shell).
  HWND Handle() const { return handle_; }

 protected:
  void Notification(TComponent* component, TOperation operation) override;

  virtual void Click();
  virtual void DblClick();
  virtual void CycleIcon();
  virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
  virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
  virtual void MouseMove(TShiftState shift, int x, int y);
  virtual void DoMinimizeToTray();

  virtual bool LoadDefaultIcon() { return true; }
  virtual bool ShowIcon();
  virtual bool HideIcon();
  virtual bool ModifyIcon();

 private:
  struct HookState;
  struct AppHookProc;
  struct FormHookProc;
  bool Designing() const { return ComponentState().Contains(csDesigning); }
  bool InitIcon();
  bool NotifyShell(DWORD command);
  LRESULT HandleIconMessage(HWND window, UINT msg, WPARAM wParam, LPARAM lParam);
  void TrayNotify(LPARAM event);
  void ClickTimerExpired();
  void CycleTimerTick();
  void HookApp();
  void UnHookApp();
  void HookForm();
  void UnHookForm();
  void AppMessage(UINT msg, WPARAM wParam, LPARAM lParam);
  void FormMessage(TMessage& message);
  TWinControl* OwnerControl() const;

  std::unique_ptr<TIcon> icon_;
  bool iconVisible_ = true;
  std::string hint_;
  bool showHint_ = true;
  TspSkinPopupMenu* popupMenu_ = nullptr;
  TCustomImageList* iconList_ = nullptr;
  int iconIndex_ = 0;
  bool cycleIcons_ = false;
  unsigned animateTimerInterval_ = 0;
  bool designPreview_ = false;

  NOTIFYICONDATA data_;
  HWND handle_ = nullptr;
  std::unique_ptr<TTimer> cycleTimer_, clickTimer_;
  UINT taskbarCreated_ = 0;
  bool firstShow_ = true;
  bool leftDown_ = false, leftReleased_ = false, doubleClick_ = false;
  bool changingPreview_ = false;

  // The hooks share their state with the procedures they installed, which outlive the component
  // when someone else has put a procedure in front of them since.
  std::shared_ptr<HookState> appHook_, formHook_;
  HWND hookedApp_ = nullptr;
};
