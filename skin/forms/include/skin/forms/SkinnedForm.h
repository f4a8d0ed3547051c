// TspSkinnedForm: the component that skins its form, in frame mode or in client mode. It takes over
// the form's window procedure so as to answer the non-client messages (caption, borders, hit
// tests) itself, and passes each skin change on to the form's skinned controls.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "skin/controls/Forward.h"
#include "skin/data/Forward.h"
#include "skin/data/SkinTypes.h"
#include "skin/forms/FormFade.h"
#include "skin/forms/FormFrameGeometry.h"
#include "skin/forms/FormMagnet.h"
#include "skin/forms/FormMdiLink.h"
#include "skin/forms/FormMenuState.h"
#include "skin/forms/FormSystemMenu.h"
#include "skin/forms/FormTray.h"
#include "skin/forms/FormWindowStates.h"
#include "skin/forms/Forward.h"
#include "skin/forms/MenuBarNavigator.h"
#include "skin/forms/PositionInMonitor.h"
#include "skin/forms/SkinMenus.h"
#include "skin/forms/SkinObjects.h"
#include "vcl/Forms.h"
#include "vcl/Forward.h"
#include "vcl/Menus.h"
#include "vcl/Timer.h"

// The component's border icons as a bit mask: bit n for biSystemMenu, biMinimize, biMaximize,
// biRollUp, biMinimizeToTray.
using TspBorderIcons = unsigned;

inline constexpr TspBorderIcons kspBiSystemMenu = 1, kspBiMinimize = 2, kspBiMaximize = 4, kspBiRollUp = 8,
                                kspBiMinimizeToTray = 16;

using TspCaptionPaintEvent = std::function<void(TCanvas* canvas, const TRect& r, bool active)>;
using TspChangeClientRectEvent = std::function<void(const TRect& newClientRect)>;
using TspMouseUpDownObjectEvent =
    std::function<void(const std::string& idName, int x, int y, const TRect& objectRect, TMouseButton button)>;
using TspMouseMoveObjectEvent = std::function<void(const std::string& idName, int x, int y, const TRect& objectRect)>;
using TspMouseEnterLeaveObjectEvent = std::function<void(const std::string& idName)>;
using TspActivateCustomObjectEvent = std::function<void(const std::string& idName, bool& objectVisible)>;
using TspPaintEvent = std::function<void(const std::string& idName, TCanvas* canvas, const TRect& objectRect)>;
using TspSwitchChangeStateEvent = std::function<void(const std::string& idName, TSwitchState state)>;
using TspChangeValueEvent = std::function<void(const std::string& idName, int value)>;

class SkinnedFormTestPeer;

class TspSkinnedForm : public TComponent, public TspSkinMenuHost {
 public:
  // The owner must be a form: any other owner raises EInvalidCast.
  explicit TspSkinnedForm(TComponent* owner);
  // Gives the form its own window procedure back.
  ~TspSkinnedForm() override;

  // Published state.
  TspSkinData* SkinData() override { return skinData_; }
  void SetSkinData(TspSkinData* value);
  TspSkinData* MenusSkinData() override { return menusSkinData_ ? menusSkinData_ : skinData_; }
  void SetMenusSkinData(TspSkinData* value) { menusSkinData_ = value; }
  bool SupportNCArea() const { return supportNCArea_; }
  void SetSupportNCArea(bool value) { supportNCArea_ = value; }
  TspBorderIcons BorderIcons() const { return borderIcons_; }
  void SetBorderIcons(TspBorderIcons value);
  bool ShowIcon() const { return showIcon_; }
  void SetShowIcon(bool value);
  bool HideCaptionButtons() const { return hideCaptionButtons_; }
  void SetHideCaptionButtons(bool value);
  void SetFormStyle(TFormStyle value);
  TBitmap* LogoBitMap() const { return logo_.get(); }
  void SetLogoBitMap(TBitmap* value);
  TFont* DefCaptionFont() const { return defCaptionFont_.get(); }
  TFont* DefInActiveCaptionFont() const { return defInActiveCaptionFont_.get(); }

  bool LogoBitMapTransparent = false;
  bool UseFormCursorInNCArea = false;
  int ClientWidth = 0;
  int ClientHeight = 0;
  bool MaximizeOnFullScreen = false;
  bool UseDefaultObjectHint = true;
  int MinHeight = 0, MinWidth = 0, MaxHeight = 0, MaxWidth = 0;
  bool Sizeable = true;
  // Client mode: a left drag on a free spot of the face moves the form.
  bool DraggAble = false;
  // Draws the form active whatever has the focus; not stored.
  bool AlwaysActive = false;
  bool ShowObjectHint = false;
  // Object hints go through this; SetSkinHint also forgets the hint component when it goes.
  TspObjectHintWindow* SkinHint = nullptr;
  void SetSkinHint(TspSkinHint* value);

  TspCaptionPaintEvent OnCaptionPaint;
  TspChangeClientRectEvent OnChangeClientRect;
  TNotifyEvent OnChangeSkinData;
  TspMouseUpDownObjectEvent OnMouseUpEvent, OnMouseDownEvent;
  TspMouseMoveObjectEvent OnMouseMoveEvent;
  TspMouseEnterLeaveObjectEvent OnMouseEnterEvent, OnMouseLeaveEvent;
  TNotifyEvent OnActivate, OnDeActivate;
  TspActivateCustomObjectEvent OnActivateCustomObject;
  TNotifyEvent OnMinimize, OnRestore, OnMaximize;
  TspPaintEvent OnPaintEvent;
  TspSwitchChangeStateEvent OnSwitchChangeStateEvent;
  TspChangeValueEvent OnTrackBarChangeValueEvent, OnFrameRegulatorChangeValueEvent;
  // Client mode: each skin object's own cursor shows while the mouse is over it.
  bool UseSkinCursors = false;

  // The menu host.
  TspSkinMenu* SkinMenu() override { return skinMenu_; }
  void SkinMenuOpen() override;
  void SkinMenuClose() override;

  // Form menus: the main menu's items as skin objects, popups in the form's skin, keyboard menu
  // mode, and the application hook that hands keys to an open menu.
  TMainMenu* MainMenu() const { return menus_.MainMenu(); }
  void SetMainMenu(TMainMenu* value);
  // Keyboard menu mode ends.
  void SkinMainMenuClose();
  // The hook is in place at most once; UnHookApp gives the application its own handler back.
  void HookApp();
  // The menu-bar control runs keyboard menu mode and opens its menus through these.
  void SetMainMenuActive(bool value) { menus_.SetMainMenuActive(value); }
  void ClearSkinMenuOpen() { menus_.SetSkinMenuOpen(false); }
  TRect NewClientRect() const { return geometry_.Frame.Client; }
  TShortCutEvent OnShortCut;
  TNotifyEvent OnSkinMenuOpen, OnSkinMenuClose, OnMainMenuEnter, OnMainMenuExit;

  // Whether the form is drawn active.
  bool GetFormActive() const;


  // Frame geometry, painting and hit-testing.
  int GetMinWidth() const;
  int GetMinHeight() const;
  int GetMaxWidth() const;
  void DrawFormIcon(TCanvas* canvas, int x, int y);
  bool GetAutoRenderingInActiveImage() const;

  // ---- MDI forms, translucency and fades, magnetic snapping, placement and shadow ----
  // What an MDI main form's caption adds for its maximized child, " - [" + its caption + "]";
  // empty for other forms and while no child is maximized.
  std::string MaximizedChildCaptionSuffix() const;
  // Arranging the children of an MDI main form; other forms do nothing.
  void Tile();
  void Cascade();
  bool AlphaBlend() const { return fade_.AlphaBlend(); }
  void SetAlphaBlend(bool value);
  BYTE AlphaBlendValue() const { return fade_.AlphaBlendValue(); }
  void SetAlphaBlendValue(BYTE value);
  bool AlphaBlendAnimation = false;
  // The blending of the form's skinned menus, kept by its menu object.
  bool MenusAlphaBlend() const { return skinMenu_->AlphaBlend; }
  void SetMenusAlphaBlend(bool value) { skinMenu_->AlphaBlend = value; }
  BYTE MenusAlphaBlendValue() const { return skinMenu_->AlphaBlendValue; }
  void SetMenusAlphaBlendValue(BYTE value) { skinMenu_->AlphaBlendValue = value; }
  bool MenusAlphaBlendAnimation() const { return skinMenu_->AlphaBlendAnimation; }
  void SetMenusAlphaBlendAnimation(bool value) { skinMenu_->AlphaBlendAnimation = value; }
  bool Magnetic = false;
  BYTE MagneticSize = 10;
  TspPositionInMonitor PositionInMonitor = sppDefault;

  // Client mode: the whole face composed off-screen, its hit-test, size, dragging and double click.
  void StartDragg(int x, int y);
  void EndDragg();
  // The tray: the notification-area icon the form minimizes into, and the tray menu's items, both
  // kept by TspFormTray. Without a TrayIcon, minimizing to and restoring from the tray do nothing.
  TspTrayIcon* TrayIcon() const { return tray_.Icon(); }
  void SetTrayIcon(TspTrayIcon* value);
  bool AlwaysShowInTray = false;
  bool AlwaysMinimizeToTray = false;
  TNotifyEvent OnMinimizeToTray, OnRestoreFromTray;

  // Objects.
  void DrawSkinObject(TspActiveSkinObject* object);
  int ObjectCount() const { return host_.Count(); }
  TspActiveSkinObject* Object(int index) const { return host_.At(index); }
  TspSkinObjectHost& ObjectHost() { return host_; }
  TspActiveSkinObject* ObjectByName(const std::string& idName) const;
  // Enables or disables the object of that name, without drawing; an unknown name does nothing.
  void SetEnabled(const std::string& idName, bool value);
  // Access by name: an unknown name, or an object of another kind, is ignored and getters answer
  // their default; while a skin is applied the setters change state without drawing.
  bool ButtonGetDown(const std::string& idName) const;
  void ButtonSetDown(const std::string& idName, bool value);
  void CaptionSetText(const std::string& idName, const std::string& text);
  TSwitchState SwitchGetState(const std::string& idName) const;
  void SwitchSetState(const std::string& idName, TSwitchState state);
  int TrackBarGetValue(const std::string& idName) const;
  void TrackBarSetValue(const std::string& idName, int value);
  void GaugeSetValue(const std::string& idName, int value);
  void FrameGaugeSetValue(const std::string& idName, int value);
  int FrameRegulatorGetValue(const std::string& idName) const;
  void FrameRegulatorSetValue(const std::string& idName, int value);
  void LabelSetText(const std::string& idName, const std::string& text);
  void BitLabelSetText(const std::string& idName, const std::string& text);
  void AnimateStart(const std::string& idName);
  void AnimateStop(const std::string& idName);
  void UserObjectDraw(const std::string& idName);
  // The menu's items drop down from a button, or from an animation object with button style.
  void LinkMenu(const std::string& idName, TMenu* menu, bool popupUp);

  // An object's rectangle on the screen, and its menu dropped from there.
  TRect ObjectRectToScreen(const TRect& r) const;
  void PopupObjectMenu(TMenuItem* item, const TRect& objectRect, bool popupUp);

  // Area links: controls placed into the skin's named areas; links end with the objects.
  TRect GetAreaRect(const std::string& areaName) const;
  void LinkControlToArea(const std::string& areaName, TControl* control);
  void UnLinkControlFromArea(TControl* control);
  // Whether the client-mode picture stretches with the form.
  bool CanScale() const;

  // Window states: the component's own, not the platform's.
  TWindowState WindowState() const { return states_.State(); }
  void SetWindowState(TWindowState value);
  bool RolledUp() const { return states_.RolledUp(); }
  void SetRollUpState(bool value);
  void MinimizeToTray();
  // Opens the system menu at a screen point, skinned like the form's other menus.
  void TrackSystemMenu(int x, int y);

  // Window states, roll-up and the system menu (SkinnedFormStates.cpp, SkinnedFormSysMenu.cpp).
  // A user system menu replaces the built one; with UseDefaultSysMenu the standard items are put
  // around its own ones each time it opens. The component forgets the menu when it goes.
  TPopupMenu* SystemMenu() const { return systemMenu_.User(); }
  void SetSystemMenu(TPopupMenu* value);
  bool UseDefaultSysMenu = true;
  TNotifyEvent OnChangeRollUpState;
  // The items the system menu shows, built afresh for the current state.
  TMenuItem* GetSystemMenu();

  // Event raisers for objects.
  void MouseDownEvent(const std::string& id, int x, int y, const TRect& r, TMouseButton b);
  void MouseUpEvent(const std::string& id, int x, int y, const TRect& r, TMouseButton b);
  void MouseMoveEvent(const std::string& id, int x, int y, const TRect& r);
  void MouseEnterEvent(const std::string& id);
  void MouseLeaveEvent(const std::string& id);
  void PaintEvent(const std::string& id, TCanvas* canvas, const TRect& r);
  void SwitchChangeStateEvent(const std::string& id, TSwitchState state);
  void TrackBarChangeValueEvent(const std::string& id, int value);
  void FrameRegulatorChangeValueEvent(const std::string& id, int value);

  // The separate menu-bar control that shows the main menu, and the tabs bar of MDI children; the
  // component forgets either when it goes.
  TspSkinMainMenuBar* MainMenuBar() const { return mainMenuBar_; }
  void SetMainMenuBar(TspSkinMainMenuBar* value);
  TspSkinMDITabsBar* MDITabsBar() const { return mdiTabsBar_; }
  void SetMDITabsBar(TspSkinMDITabsBar* value);
  // The status bar whose size grip hides while the form is maximized; forgotten when it goes.
  TspSkinStatusBar* StatusBar() const { return statusBar_; }
  void SetStatusBar(TspSkinStatusBar* value);

  TForm* OwnerForm() const { return ownerForm_; }

  // The menus' own state (open, hooked), for callers that ask about the menus rather than the
  // whole form.
  const TspFormMenuState& MenuState() const { return menus_; }
  bool FormActiveFlag() const { return formActive_; }

 protected:
  void Notification(TComponent* component, TOperation operation) override;

 private:
  // ---- Steps the form runs itself that tests drive directly, through SkinnedFormTestPeer ----
  friend class SkinnedFormTestPeer;
  // The whole skinning on or off, as the skin's own SkinnableForm asks through
  // WM_CHANGEFORMSKINNABLE.
  bool GetSkinnableForm() const { return skinnableForm_; }
  void SetSkinnableForm(bool value);
  // Applying a skin and relaying it.
  void ChangeSkinData();
  void UpDateSkinControls(TspSkinData* skin, TWinControl* container);
  // Menus: a menu's items skinned at a screen point; the pending modes of an MDI main form's edit
  // and combo controls cancelled before a menu opens.
  void PopupSkinMenu(TMenu* menu, TPoint p);
  void DoPopupMenu(TPopupMenu* menu, int x, int y);
  void CancelMessageToControls();
  // Frame geometry, region and backgrounds.
  int GetMaxHeight() const;
  void GetIconSize(int& w, int& h) const;
  bool PtInMask(TPoint p);
  // The MDI client's background: the skin's MDI background picture, or the application workspace.
  void PaintBG3(HDC dc);
  TRect MaskRectArea() const { return geometry_.MaskRectArea; }
  bool SkinActive() const { return skinActive_; }
  // MDI forms: the room children have (the main form's client area minus its visible aligned
  // controls, in its client coordinates; r is left alone without a main form), the maximized
  // child, and the commands on all children.
  void GetMDIWorkArea(TRect& r) const;
  TForm* GetMaximizeMDIChild() const;
  bool IsMDIChildMaximized() const { return mdi_.ChildMaximized(); }
  void MinimizeAll();
  void MaximizeAll();
  void RestoreAll();
  void CloseAll();
  // The fade and the drop shadow.
  const TspFormFade& Fade() const { return fade_; }
  void EnableShadow(bool enable, bool reshow);
  bool Shadow() const { return shadow_; }
  // Client mode.
  bool DragActive() const { return dragActive_; }
  TRect SizeGripRect() const { return sizeGripRect_; }
  // Objects: the mouse routed to them, their active look, their areas and the cursor from the
  // object under the mouse (or the skin's own).
  void FormChangeActive(bool flag);
  void TestActive(int x, int y, bool active);
  void MouseMove(int x, int y);
  void MouseDown(TMouseButton button, int x, int y);
  void MouseUp(TMouseButton button, int x, int y);
  // Index of the first object of that name, or -1.
  int GetIndex(const std::string& idName) const;
  void ControlsToAreas();
  void TestCursors();
  // Window states, the system menu and the tray: the menu under the system-menu caption button,
  // where a minimized form goes (the first free slot of an icon row along the bottom), the bounds
  // to return to (the null rectangle when none are recorded).
  void PopupSystemMenu();
  const TspFormSystemMenu& SystemMenuState() const { return systemMenu_; }
  TPoint GetMinimizeCoord();
  TRect RestoreBounds() const { return states_.RestoreBounds(); }
  const TspFormTray& Tray() const { return tray_; }
  void RestoreFromTray();
  // ---- Handlers and steps the form calls itself: its message handlers, the menus' keyboard mode,
  // the tray menu's commands, the object routing ----
  void CreateMainMenu();
  void UpdateMainMenu(bool redraw);
  void PopupSkinMenu1(TMenu* menu, const TRect& r, bool popupUp);
  // Escape closed a menu-bar item's popup: the bar stays in keyboard menu mode, on that item.
  void SkinMenuClose2();
  // Alt alone: keyboard menu mode starts on the first menu-bar item.
  void ActivateMenu();
  void NextMainMenuItem();
  void PriorMainMenuItem();
  bool CanNextMainMenuItem() const;
  bool CanPriorMainMenuItem() const;
  bool FindHotKeyItem(WORD key);
  bool CheckReturnKey();
  void UnHookApp();
  void NewAppMessage(MSG& message, bool& handled);
  void FormKeyDown(TWMKey& message);
  // The form's short-cut handler: Alt+Space, access keys of the menu bar, menu short cuts.
  void FormShortCut(TWMKey& message, bool& handled);
  // Closes the open menus on the messages that close menus.
  void CheckMenuVisible(UINT msg);
  void CheckControlsBackground();
  // The window procedure put in front of the form's own.
  void NewWndProc(TMessage& message);
  // Snaps a form at (l, t) of that size to the edges of its work area, by the cursor.
  void DoMagnetic(int& l, int& t, int w, int h);
  TPoint GetPositionInMonitor(int l, int t, int w, int h) const;
  void Paint(HDC dc);
  // The tray menu's two commands.
  void TSM_Restore(TObject* sender);
  void TSM_Close(TObject* sender);
  bool CanObjectTest(bool rollUp) const;
  void TestMouse();
  void MouseDBlClick();
  // Every object forgets the mouse.
  void UpDateActiveObjects();
  void ClearObjects();
  void CheckObjects();
  void CalcAllRealObjectRect();
  void PaintBG(HDC dc);

  // ---- Internal steps of each topic; the surface above is what users of the component call ----
  // Applying a skin and relaying it.
  void BeforeUpDateSkinControls(TspSkinData* skin, TWinControl* container);
  void BeforeUpDateSkinComponents();
  void UpDateSkinComponents();
  void LoadBorderIcons();
  void UpDateForm();
  // Frame geometry, painting and hit-testing (SkinnedFormFrame.cpp).
  bool CanNCSupport() const;
  void CalcRects();
  TRect CalcRealObjectRect(const TRect& r) const;
  void PaintNCSkin(HDC dc, bool useDC);
  void PaintNCDefault(HDC dc, bool useDC);
  void CalcDefRects();
  TRect GetDefCaptionRect();
  int GetDefCaptionHeight() const;
  int GetDefButtonSize() const;
  void LoadDefObjects();
  TPoint PointToNCPoint(TPoint screen) const;
  int NewNCHitTest(TPoint p);
  int NewDefNCHitTest(TPoint p);
  // Region and backgrounds (SkinnedFormRegion.cpp).
  void CreateNewForm(bool full);
  void CreateNewRegion(bool full);
  void PaintBG2(HDC dc);
  void PaintBGDefault(HDC dc);
  void DrawLogoBitMap(TCanvas* canvas);
  void PaintMDIBGDefault(HDC dc);
  // MDI children (SkinnedFormMdi.cpp): the procedure put in front of the MDI client window's own,
  // and the child's item in the main form's window menu and its tab in the main form's tabs bar.
  void ResizeMDIChilds();
  void ArangeMinimizedChilds();
  LRESULT FormClientWindowProcHook(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  void AddChildToMenu();
  void DeleteChildFromMenu();
  void UpDateChildCaptionInMenu();
  void UpDateChildActiveInMenu();
  void MDIItemClick(TObject* sender);
  void AddChildToBar();
  void DeleteChildFromBar();
  void RefreshMDIBarTab();
  void CheckMDIBar();
  void CheckMDIMainMenu();
  void ApplyPositionInMonitor();
  // Client mode (SkinnedFormClient.cpp).
  void CreateRealBitMap(TBitmap* target, TBitmap* picture);
  int NewHitTest(TPoint p);
  void CheckSize();
  bool InForm(TPoint screen) const;
  void CheckWindowState();
  // The tray menu (SkinnedFormTray.cpp).
  void CreateSysTrayMenu();
  void TrayIconDBLCLK(TObject* sender);
  // Objects: built from the skin's records; the caption buttons' hints from the skin's text table,
  // or the built-in texts.
  void LoadObjects();
  void CheckObjectsHint();
  void SetDefaultCaptionText(const std::string& text);
  void LinkControlsToAreas();
  // Window states, roll-up and the system menu (SkinnedFormStates.cpp, SkinnedFormSysMenu.cpp):
  // the system menu beside a screen rectangle, its items and their handlers.
  void TrackSystemMenu2(const TRect& r);
  void CreateSysMenu();
  void CreateUserSysMenu();
  void SM_Min(TObject* sender);
  void SM_Max(TObject* sender);
  void SM_Restore(TObject* sender);
  void SM_RollUp(TObject* sender);
  void SM_Close(TObject* sender);
  void SM_MinToTray(TObject* sender);
  void DoMinimize();
  void DoMaximize();
  void DoNormalize();
  void CreateRollUpForm();
  void RestoreRollUpForm();
  void CreateRollUpForm2();
  void RestoreRollUpForm2();
  void SetRollUpFormRegion();

  TComponent* skinHintComponent_ = nullptr;  // what SetSkinHint was given, to be forgotten when it goes

  // What the form asks of its menu-bar control and of the main form's tabs bar (SkinnedFormBarLinks.cpp);
  // each does nothing without the control.
  void MenuBarMenuEnter();
  bool MenuBarMenuByMouse() const;
  // A status bar with SizeGrip shows or hides its grip.
  void StatusBarShowGrip(bool show);
  void MenuBarMenuExit();
  void MenuBarMenuClose();
  bool MenuBarFindHotKeyItem(WORD key);
  bool MenuBarCheckReturnKey();
  void MenuBarNextMainMenuItem();
  void MenuBarPriorMainMenuItem();
  TMainMenu* MenuBarMainMenu() const;
  TMainMenu* MenuBarGetChildMainMenu() const;
  void MenuBarUpDateItems();
  void MenuBarMDIChildMaximize();
  void MenuBarMDIChildRestore();
  void TabsBarAddTab(TCustomForm* child);
  void TabsBarDeleteTab(TCustomForm* child);
  void TabsBarCheckActive();
  void TabsBarRedrawTabsOf(TCustomForm* child);
  void ForgetBars(TComponent* component);
  TspSkinMainMenuBar* mainMenuBar_ = nullptr;
  TspSkinMDITabsBar* mdiTabsBar_ = nullptr;
  TspSkinStatusBar* statusBar_ = nullptr;
  bool HasBorder() const;
  bool IsToolWindow() const;
  bool IsMaximized() const { return states_.IsMaximized(); }
  bool IsMinimized() const { return states_.IsMinimized(); }
  TBitmap* Picture() const;
  void RepaintFrame();
  void StopTimers();
  void TakeFormSize();
  void FillClient(HDC dc, TColor colour, bool logo);
  void PaintBGImage(HDC dc, TBitmap* image, bool stretch, TspStretchType type, const TRect& source);
  // The messages handled before the form's own procedure, one step each (SkinnedFormProc.cpp). A
  // step that answers true has handled the message or run the saved procedure itself.
  void FirstDispatch(TMessage& message, bool& handled);
  void CallSavedProc(TMessage& message);
  bool WindowCreated(TMessage& message);
  void WindowDestroyed();
  bool Resized(TMessage& message);
  bool Activated(TMessage& message);
  bool CaptionChanged(TMessage& message);
  bool EraseBackground(TMessage& message);
  void TellWindowSizing();
  void ShowingChanged(bool show);
  void FormCursorInFrame(TMessage& message);
  bool TrackSizeLimits(TMessage& message);
  bool CalcNCSize(TMessage& message);
  void PointerLeftFace();
  void PointerLeftFrame();
  bool HitTestPoint(TMessage& message);
  bool PaintFrame();
  bool FrameActivated(TMessage& message);
  bool SyncPaintRolledUp(TMessage& message);
  bool SystemCommand(TMessage& message);
  bool Sizing(TMessage& message);
  bool Moving(TMessage& message);
  void SizeMoveEntered();
  void SizeMoveExited();
  void SkinChanging(TspSkinData* skin);
  void SkinChanged(TspSkinData* skin);
  void SkinChangeDone(TspSkinData* skin);
  void TextTableChanged();
  void SkinnableChanged(TspSkinData* skin);
  bool PaintFrameInto(TMessage& message);
  // The mouse messages routed to the objects after the form's own procedure.
  void MouseDispatch(TMessage& message);
  void ClientMouseDispatch(TMessage& message);
  void SetDefaultMinMax(MINMAXINFO* info) const;
  TspSkinStdButtonObject* FindCaptionButton(TStdCommand command) const;
  void SetRegion(HRGN region);
  void ChangeClientSkinData();
  void ClientResized();
  void DragTo(TPoint screen);
  void DrawSizeGrip(TCanvas* canvas);
  bool NearEdge(TPoint p);
  int EdgeCode(TPoint p) const;

  TspSkinData* skinData_ = nullptr;
  TspSkinData* menusSkinData_ = nullptr;
  bool skinnableForm_ = true;
  bool supportNCArea_ = true;
  TspBorderIcons borderIcons_ = kspBiSystemMenu | kspBiMinimize | kspBiMaximize | kspBiRollUp;
  bool showIcon_ = false;
  bool hideCaptionButtons_ = false;
  std::unique_ptr<TBitmap> logo_;
  std::unique_ptr<TFont> defCaptionFont_;
  std::unique_ptr<TFont> defInActiveCaptionFont_;

  bool inSkinChange_ = false;
  std::unique_ptr<TIcon> smallIcon_;
  bool skinActive_ = false;
  bool formActive_ = false;
  bool hoverTracking_ = false;
  // Where the pointer poll last found the cursor; a poll that finds it there again stops the poll
  // until the pointer moves over the form or leaves it (nullopt: no poll yet).
  std::optional<TPoint> polledCursor_;
  bool dragActive_ = false;
  TPoint dragCursorPos_{};
  bool fullWindowDrag_ = true;
  int formWidth_ = 0, formHeight_ = 0;
  // The client-mode face stretched to the form's size, kept until the size or the skin changes.
  std::unique_ptr<TBitmap> clientFace_;
  const TBitmap* clientFacePicture_ = nullptr;
  bool inSizeMove_ = false;
  std::unique_ptr<TBitmap> maskTop_, maskBottom_, maskLeft_, maskRight_;
  TColor maskColor_ = clBlack;
  TspFormFrameGeometry geometry_;
  TWndMethod savedWndProc_;
  bool applyingSkin_ = false;
  // Window states and roll-up.
  TspFormWindowStates states_;
  // Whether the form was sizeable when the window last heard (none yet): the change to fixed is
  // what ends a maximized state.
  std::optional<bool> sizeableTold_;
  // The maximized state ends where the form stands, at the size the program gives it.
  void LeaveMaximizedInPlace();
  // The system menu.
  TspFormSystemMenu systemMenu_;
  TMenuItem* AddSysMenuItem(TMenuItem* parent, int index, const char* name, const char* key,
                            void (TspSkinnedForm::*handler)(TObject*));
  // The first placement's position and the MDI work area, as the window states use them.
  TPoint FirstPlacementPosition(int left, int top, int width, int height);
  TRect MDIWorkAreaRect() const;
  TRect sizeGripRect_{};
  TRect iconRect_{};
  // The object for one record, or none for the records menus use.
  std::unique_ptr<TspActiveSkinObject> MakeObject(TspDataSkinObject* record);
  TspSkinMenu* skinMenu_ = nullptr;
  TForm* ownerForm_ = nullptr;
  // The tray icon and its menu; after ownerForm_, which it is given.
  TspFormTray tray_{TspFormTray::Links{this, ownerForm_, [this](TObject* sender) { TSM_Restore(sender); },
                                       [this](TObject* sender) { TSM_Close(sender); },
                                       [this](TObject* sender) { TrayIconDBLCLK(sender); }}};
  // The tray menu's captions from the skin's text table, or the built-in texts.
  void CheckTrayMenuCaptions();
  // The objects, the hover and capture, and the mouse, morph and animation timers.
  TspObjectList<TspActiveSkinObject> host_{TspSkinObjectHost::Links{
      [this] { return skinData_; },
      [this](TspHostedObject* object) { DrawSkinObject(static_cast<TspActiveSkinObject*>(object)); },
      [this] { TestMouse(); }}};
  struct AreaLink {
    TControl* control;
    TRect rect;
  };
  std::vector<AreaLink> areaLinks_;
  // Form menus.
  TspFormMenuState menus_;
  void CalcMainMenuRect();
  void LayoutMainMenuItems();
  // Draws a menu-bar item into its strip of the frame; false for any other object.
  bool DrawMainMenuItem(TspActiveSkinObject* object, TCanvas* top, TCanvas* bottom);
  // The keyboard menu entry; true: the form's own procedure has nothing more to do.
  bool KeyMenu(LPARAM key);
  void ForgetMainMenu(TComponent* component);
  void TakeShortCuts();
  void GiveBackShortCuts();
  // The menu-bar item objects, in list order.
  std::vector<TspSkinMainMenuItem*> MainMenuItems() const;
  // The same items as the keyboard walks them.
  TspMenuBarEntries MainMenuEntries() const;
  bool MenuShortCutIn(TMenu* menu, TWMKey& message, bool& handled);
  bool hasRegion_ = false;
  bool createdThrough_ = false;  // a window was created through NewWndProc

  // ---- MDI forms, translucency and fades, magnetic snapping, placement and shadow ----
  bool IsMDIChild() const { return ownerForm_->FormStyle() == fsMDIChild; }
  bool IsMDIForm() const { return ownerForm_->FormStyle() == fsMDIForm; }
  bool IsMaximizedChild() const { return IsMDIChild() && IsMaximized(); }
  // The component of the application's main form, or null.
  TspSkinnedForm* MainFormComponent() const;
  // Message handling of this topic, called from NewWndProc.
  void SubclassClientWindow();
  void UnhookClientWindow();
  void MdiShowWindow(bool show, bool skinnable);
  void MdiChildDestroyed();
  // The child's form is going: its window went without a message reaching the component.
  void MdiChildGoing();
  void MdiChildActivated();
  void MdiChildCaptionChanged();
  void MdiChildMouseActivate();
  void MdiChildMaximized();
  void MdiChildRestored();
  void MdiChildResize();
  // The form's window, or null before it has one.
  HWND FadeWindow() const;
  void StartFade();
  void FadeStep();
  void StopFade();
  void AlphaBlendHidden();
  void MagneticMoving(TMessage& message);
  void ClearMagnetStuck();
  void RememberMagnetCursor();
  void DoMagneticAt(int& l, int& t, int w, int h, TPoint cursor);
  // The same for a place in the window's parent coordinates (an MDI child's are its client window's).
  void SnapPlacement(int& l, int& t, int w, int h, TPoint cursor);
  // The first show places the form; the first return to the normal state of a form first shown in
  // another places it then.
  void FirstPlacementOnShow();
  TspFormMdiLink mdi_;
  TspFormMagnet magnet_;
  bool shadow_ = false;
  bool vistaOrLater_ = false;
  TspFormFade fade_;
};
