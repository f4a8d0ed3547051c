// The control hierarchy: TControl (bounds, alignment, state, messages, mouse and keyboard),
// TWinControl (a real window, children in z-order, focus, dialog keys, painting of graphic
// children), TGraphicControl, TCustomControl, the control canvas, and the part of a form that
// controls rely on (TCustomForm: active control, focus bookkeeping, dialog keys).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "vcl/ActnList.h"
#include "vcl/Alignment.h"
#include "vcl/Canvas.h"
#include "vcl/Component.h"
#include "vcl/ControlInput.h"
#include "vcl/ControlMessages.h"
#include "vcl/Forward.h"
#include "vcl/GraphicsObjects.h"
#include "vcl/ShortCut.h"
#include "win32/CursorService.h"
#include "win32/Text.h"
#include "win32/WindowRole.h"
#include "win32/Windows.h"

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom };
enum TAnchorKind { akLeft, akTop, akRight, akBottom };
using TAnchors = TSet<TAnchorKind>;
enum TTextLayout { tlTop, tlCenter, tlBottom };
enum TMouseButton { mbLeft, mbRight, mbMiddle };
enum TBiDiMode { bdLeftToRight, bdRightToLeft, bdRightToLeftNoAlign, bdRightToLeftReadingOnly };
enum TDragMode { dmManual, dmAutomatic };
enum TDragKind { dkDrag, dkDock };
enum TDragState { dsDragEnter, dsDragLeave, dsDragMove };
// Borders of forms; controls with a border use the first two.
enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
using TBorderStyle = TFormBorderStyle;

enum TControlStyleFlag {
  csAcceptsControls, csCaptureMouse, csDesignInteractive, csClickEvents, csFramed, csSetCaption, csOpaque,
  csDoubleClicks, csFixedWidth, csFixedHeight, csNoDesignVisible, csReplicatable, csNoStdEvents,
  csDisplayDragImage, csReflector, csActionClient, csMenuEvents, csNeedsBorderPaint, csParentBackground,
};
using TControlStyle = TSet<TControlStyleFlag>;

enum TControlStateFlag {
  csLButtonDown, csClicked, csPalette, csReadingState, csAlignmentNeeded, csFocusing, csCreating, csPaintCopy,
  csCustomPaint, csDestroyingHandle, csDocking,
};
using TControlState = TSet<TControlStateFlag>;

// A message as the control's handlers see it.
struct TMessage {
  UINT Msg = 0;
  WPARAM WParam = 0;
  LPARAM LParam = 0;
  LRESULT Result = 0;
};

using TWndMethod = std::function<void(TMessage&)>;
using TMouseEvent = std::function<void(TObject* sender, TMouseButton button, TShiftState shift, int x, int y)>;
using TMouseMoveEvent = std::function<void(TObject* sender, TShiftState shift, int x, int y)>;
using TKeyEvent = std::function<void(TObject* sender, WORD& key, TShiftState shift)>;
// The key is a code point; zero swallows it.
using TKeyPressEvent = std::function<void(TObject* sender, char32_t& key)>;
using TMouseWheelEvent =
    std::function<void(TObject* sender, TShiftState shift, int wheelDelta, TPoint mousePos, bool& handled)>;
using TMouseWheelUpDownEvent = std::function<void(TObject* sender, TShiftState shift, TPoint mousePos, bool& handled)>;
using TContextPopupEvent = std::function<void(TObject* sender, TPoint mousePos, bool& handled)>;
using TDragDropEvent = std::function<void(TObject* sender, TObject* source, int x, int y)>;
using TDragOverEvent =
    std::function<void(TObject* sender, TObject* source, int x, int y, TDragState state, bool& accept)>;
using TEndDragEvent = std::function<void(TObject* sender, TObject* target, int x, int y)>;
using TStartDragEvent = std::function<void(TObject* sender, TObject*& dragObject)>;
using TCanResizeEvent = std::function<void(TObject* sender, int& newWidth, int& newHeight, bool& resize)>;

// The shift state of a mouse message's key flags.
TShiftState KeysToShiftState(WPARAM keys);
// The shift state of the keyboard now (and ssAlt from a key message's data).
TShiftState KeyDataToShiftState(LPARAM keyData);
// True when `caption` marks `key` as its accelerator ("&F" for F or f; "&&" is a plain "&").
bool IsAccel(WORD key, const std::string& caption);
// The caption without accelerator marks ("&&" becomes "&").
std::string StripHotkey(const std::string& caption);

// Minimum and maximum sizes; 0 is no limit.
class TSizeConstraints : public TPersistent {
 public:
  explicit TSizeConstraints(TControl* control) : control_(control) {}
  void Assign(const TPersistent* source) override;
  int MinWidth() const { return minWidth_; }
  int MinHeight() const { return minHeight_; }
  int MaxWidth() const { return maxWidth_; }
  int MaxHeight() const { return maxHeight_; }
  void SetMinWidth(int value);
  void SetMinHeight(int value);
  void SetMaxWidth(int value);
  void SetMaxHeight(int value);
  TNotifyEvent OnChange;

 private:
  void Changed();
  TControl* control_;
  int minWidth_ = 0, minHeight_ = 0, maxWidth_ = 0, maxHeight_ = 0;
};

// What an action tells its control.
class TControlActionLink : public TActionLink {
 public:
  explicit TControlActionLink(TControl* client);
  void SetCaption(const std::string& value) override;
  void SetEnabled(bool value) override;
  void SetHint(const std::string& value) override;
  void SetVisible(bool value) override;

 protected:
  TControl* client_;
};

// Shows a control's popup menu another way than the menu's own Popup (a skin's look, say);
// false leaves it to the menu.
using TPopupMenuHandler = std::function<bool(TPopupMenu* menu, TControl* control, TPoint screenPos)>;
void SetPopupMenuHandler(TPopupMenuHandler handler);

// Receives what a control's handler threw; the application installs it. Without one the failure
// is logged.
using TControlExceptionHandler = std::function<void(TObject* sender, const std::exception& error)>;
void SetControlExceptionHandler(TControlExceptionHandler handler);

class TControl : public TComponent {
 public:
  explicit TControl(TComponent* owner);
  ~TControl() override;
  void BeforeDestruction() override;

  // Parent and geometry.
  TWinControl* Parent() const { return parent_; }
  virtual void SetParent(TWinControl* parent);
  bool HasParent() const override { return true; }
  TComponent* GetParentComponent() const override;
  void SetParentComponent(TComponent* parent) override;
  int Left() const { return left_; }
  int Top() const { return top_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  void SetLeft(int value) { SetBounds(value, top_, width_, height_); }
  void SetTop(int value) { SetBounds(left_, value, width_, height_); }
  void SetWidth(int value) { SetBounds(left_, top_, value, height_); }
  void SetHeight(int value) { SetBounds(left_, top_, width_, value); }
  // The one funnel of every position and size change, alignment included.
  virtual void SetBounds(int left, int top, int width, int height);
  TRect BoundsRect() const { return Bounds(left_, top_, width_, height_); }
  void SetBoundsRect(const TRect& r) { SetBounds(r.left, r.top, r.right - r.left, r.bottom - r.top); }
  virtual TRect ClientRect();
  int ClientWidth() { return ClientRect().right; }
  int ClientHeight() { return ClientRect().bottom; }
  void SetClientWidth(int value);
  void SetClientHeight(int value);
  // The screen position of the client area's origin.
  virtual TPoint ClientOrigin();
  TPoint ClientToScreen(TPoint point);
  TPoint ScreenToClient(TPoint point);
  TAlign Align() const { return align_; }
  void SetAlign(TAlign value);
  TAnchors Anchors() const { return anchors_; }
  void SetAnchors(TAnchors value);
  TSizeConstraints* Constraints() const { return constraints_.get(); }
  void BringToFront();
  void SendToBack();
  virtual void SetZOrder(bool topMost);

  // State.
  bool Visible() const { return visible_; }
  void SetVisible(bool value);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  // Visible, and so are the parents up to a window that shows.
  bool IsVisible() const;
  virtual bool Enabled() const { return enabled_; }
  virtual void SetEnabled(bool value);
  const std::string& Caption() const { return text_; }
  void SetCaption(const std::string& value) { SetText(value); }
  const std::string& Text() const { return text_; }
  void SetText(const std::string& value);
  TFont* Font() const { return font_.get(); }
  void SetFont(const TFont* value) { font_->Assign(value); }
  bool ParentFont() const { return parentFont_; }
  void SetParentFont(bool value);
  // How the control aligns its text, for the parts that mirror it.
  virtual TAlignment GetControlsAlignment() const { return taLeftJustify; }
  TColor Color() const { return color_; }
  void SetColor(TColor value);
  bool ParentColor() const { return parentColor_; }
  void SetParentColor(bool value);
  TCursor Cursor() const { return cursor_; }
  void SetCursor(TCursor value);
  const std::string& Hint() const { return hint_; }
  void SetHint(const std::string& value) { hint_ = value; }
  bool ShowHint() const { return showHint_; }
  void SetShowHint(bool value);
  bool ParentShowHint() const { return parentShowHint_; }
  void SetParentShowHint(bool value);
  TPopupMenu* PopupMenu() const { return popupMenu_; }
  void SetPopupMenu(TPopupMenu* value);
  TBiDiMode BiDiMode() const { return biDiMode_; }
  void SetBiDiMode(TBiDiMode value);
  bool ParentBiDiMode() const { return parentBiDiMode_; }
  void SetParentBiDiMode(bool value);
  bool UseRightToLeftAlignment() const;
  bool UseRightToLeftReading() const;
  // DT_RIGHT and DT_RTLREADING as the mode asks, added to `flags`.
  UINT DrawTextBiDiModeFlags(UINT flags) const;
  UINT DrawTextBiDiModeFlagsReadingOnly() const;
  TBasicAction* Action() const;
  void SetAction(TBasicAction* value);
  TControlStyle ControlStyle() const { return controlStyle_; }
  void SetControlStyle(TControlStyle value) { controlStyle_ = value; }
  TControlState ControlState() const { return controlState_; }
  void SetControlState(TControlState value) { controlState_ = value; }
  bool MouseCapture() const;
  void SetMouseCapture(bool value);

  // Drag and dock: kept and published; nothing acts on them.
  TDragMode DragMode = dmManual;
  TDragKind DragKind = dkDrag;
  TCursor DragCursor = -12;
  TDragDropEvent OnDragDrop;
  TDragOverEvent OnDragOver;
  TEndDragEvent OnEndDrag;
  TEndDragEvent OnEndDock;
  TStartDragEvent OnStartDrag;
  TStartDragEvent OnStartDock;

  // Messages. Perform runs the control's WindowProc at once, with or without a window.
  LRESULT Perform(UINT msg, WPARAM wParam, LPARAM lParam);
  // Replaceable; the default runs WndProc. A replacement sees every message first.
  TWndMethod WindowProc;
  virtual void WndProc(TMessage& message);
  // The handlers by number; the base runs DefaultHandler for numbers it does not handle.
  virtual void Dispatch(TMessage& message);
  virtual void DefaultHandler(TMessage& message);

  // Painting.
  virtual void Invalidate();
  virtual void Update();
  virtual void Repaint();
  void Refresh() { Repaint(); }

  // Events.
  TNotifyEvent OnClick;
  TNotifyEvent OnDblClick;
  TNotifyEvent OnResize;
  TMouseEvent OnMouseDown;
  TMouseMoveEvent OnMouseMove;
  TMouseEvent OnMouseUp;
  TMouseWheelEvent OnMouseWheel;
  TMouseWheelUpDownEvent OnMouseWheelUp;
  TMouseWheelUpDownEvent OnMouseWheelDown;
  TContextPopupEvent OnContextPopup;
  TCanResizeEvent OnCanResize;
  TNotifyEvent OnConstrainedResize;

  virtual void Click();
  virtual void DblClick();

 protected:
  friend class TWinControl;
  friend class TSizeConstraints;
  friend class TControlActionLink;

  void IncludeControlStyle(TControlStyleFlag flag) { controlStyle_.Include(flag); }
  void ExcludeControlStyle(TControlStyleFlag flag) { controlStyle_.Exclude(flag); }
  void IncludeControlState(TControlStateFlag flag) { controlState_.Include(flag); }
  void ExcludeControlState(TControlStateFlag flag) { controlState_.Exclude(flag); }

  void Loaded() override;
  void Notification(TComponent* component, TOperation operation) override;
  // Asks the parent to lay out again after this control's alignment-relevant state changed.
  virtual void RequestAlign();
  void Changed();
  virtual void Resize();
  // Width and height as the constraints allow; false refuses the change.
  virtual bool CanResize(int& newWidth, int& newHeight);
  // Asked when a control whose AutoSize is on fits its content: may propose a size (starting from
  // the current one) and answers whether to take it.
  virtual bool CanAutoSize(int& newWidth, int& newHeight);
  // Takes the size CanAutoSize proposes, when it answers true and the size differs.
  void DoAutoSize();
  virtual void ConstrainedResize(int& minWidth, int& minHeight, int& maxWidth, int& maxHeight);
  void ApplyConstraints(int& width, int& height);
  // The size a SetBounds call really takes: never negative, as OnCanResize allows, within the
  // constraints.
  void AdjustRequestedSize(int& width, int& height);
  virtual void ConstraintsChanged();
  // Recomputes where anchors keep this control, from its bounds in the parent as it is now.
  void UpdateAnchorRules();
  // The text a graphic control keeps; a windowed one keeps its window's text in step.
  virtual void TextChanged() {}

  virtual void ActionChange(TObject* sender, bool checkDefaults);
  virtual std::unique_ptr<TControlActionLink> CreateActionLink();
  void InitiateAction();

  // Mouse and keyboard in the class library's terms. Dynamic: subclasses override them.
  virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
  virtual void MouseMove(TShiftState shift, int x, int y);
  virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
  virtual bool DoMouseWheel(TShiftState shift, int wheelDelta, TPoint mousePos);
  virtual bool DoMouseWheelDown(TShiftState shift, TPoint mousePos);
  virtual bool DoMouseWheelUp(TShiftState shift, TPoint mousePos);
  virtual void DoContextPopup(TPoint mousePos, bool& handled);
  // Sends CM_CANCELMODE (lParam: this) to the focused control when it is another one.
  void SendCancelMode(TControl* sender);

  // The palette, font and colour the parent hands down.
  void ParentFontChanged();
  void ParentColorChanged();
  virtual void FontChanged();
  virtual void VisibleChanging() {}

  // Invalidates this control's place on its parent; `opaque` skips the parent's erase.
  void InvalidateControl(bool isVisible, bool isOpaque);

 private:
  void DoMouseDown(TMessage& message, TMouseButton button, TShiftState shift);
  void DoMouseUp(TMessage& message, TMouseButton button);
  void HandleMouseMessage(TMessage& message);
  void FontChangedEvent(TObject*);
  void ConstraintsChangedEvent(TObject*);

  TWinControl* parent_ = nullptr;
  int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  TAlign align_ = alNone;
  TAnchors anchors_{akLeft, akTop};
  // Where the anchors keep the control: its bounds and the parent's client size they refer to.
  TRect anchorBounds_{};
  TSize anchorParentSize_{};
  bool anchorRulesValid_ = false;
  bool anchorMove_ = false;
  std::unique_ptr<TSizeConstraints> constraints_;
  bool visible_ = true;
  bool enabled_ = true;
  std::string text_;
  std::unique_ptr<TFont> font_;
  bool parentFont_ = true;
  TColor color_ = clWindow;
  bool parentColor_ = true;
  TCursor cursor_ = crDefault;
  std::string hint_;
  bool showHint_ = false;
  bool parentShowHint_ = true;
  TPopupMenu* popupMenu_ = nullptr;
  TBiDiMode biDiMode_ = bdLeftToRight;
  bool parentBiDiMode_ = true;
  std::unique_ptr<TControlActionLink> actionLink_;
  TControlStyle controlStyle_{csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
  TControlState controlState_;

 protected:
  // Set when destruction starts: no handler or event runs from then on.
  bool destroyingControl_ = false;
};

// The canvas of a control: bound to the control's window DC (a graphic control's place on its
// parent's window) or to the DC a paint message hands over.
class TControlCanvas : public TCanvas {
 public:
  ~TControlCanvas() override;
  TControl* Control() const { return control_; }
  void SetControl(TControl* control);
  // Drops a DC the canvas asked for itself.
  void FreeHandle();
  // Text flags as the control's reading order asks.
  void UpdateTextFlags();

 protected:
  void CreateHandle() override;

 private:
  TControl* control_ = nullptr;
  HDC ownDC_ = nullptr;
  HWND ownWindow_ = nullptr;
};

// What a control's window is made from.
struct TCreateParams {
  std::string Caption;
  DWORD Style = 0;
  DWORD ExStyle = 0;
  int X = 0, Y = 0, Width = 0, Height = 0;
  HWND WndParent = nullptr;
  void* Param = nullptr;
  WNDCLASS WindowClass;
  std::string WinClassName;
  // Set by CreateSubClass: the window's class procedure is a platform class's, which paints,
  // takes the mouse first and keeps the window's text.
  bool SubClassed = false;
  // What a top-level window is to the user (a menu, a drop-down list, a hint, a splash), for the
  // window manager.
  WindowRole Role = WindowRole::Default;
};

using TTabOrder = int;

class TWinControl : public TControl {
 public:
  explicit TWinControl(TComponent* owner);
  // A control inside a window it does not own (a parent handle only).
  static TWinControl* CreateParented(TComponent* owner, HWND parentWindow);
  ~TWinControl() override;

  // The window, made on first use (the parent's first).
  HWND Handle();
  bool HandleAllocated() const { return handle_ != nullptr; }
  void HandleNeeded();
  HWND ParentWindow() const { return parentWindow_; }
  void SetParentWindow(HWND value);
  // Destroys and makes again the window, keeping the control's state.
  void RecreateWnd();

  // Children in z-order: graphic controls first (index 0 at the bottom), then windowed ones.
  int ControlCount() const { return int(graphicControls_.size() + winControls_.size()); }
  TControl* Controls(int index) const;
  void InsertControl(TControl* control);
  void RemoveControl(TControl* control);
  bool ContainsControl(const TControl* control) const;
  // The topmost visible child at `pos` (client coordinates).
  TControl* ControlAtPos(TPoint pos, bool allowDisabled, bool allowWinControls = false);
  // Performs the message on every child until one answers non-zero.
  void Broadcast(TMessage& message);
  void NotifyControls(UINT msg);

  // Alignment.
  void DisableAlign();
  void EnableAlign();
  void Realign();
  bool AlignDisabled() const { return alignLevel_ > 0; }
  // Children's rectangle; scrolling containers may answer a larger one with a negative origin.
  virtual void AdjustClientRect(TRect& rect);
  void ScrollBy(int deltaX, int deltaY);
  // Asks this container to bring `control` into view; containers that hide children (notebooks)
  // answer it, the rest pass the request up.
  virtual void ShowControl(TControl* control) {
    (void)control;
    if (Parent()) Parent()->ShowControl(this);
  }

  // The focused control keeps `key` from its form's short cuts (an edit's Delete, Ctrl+A).
  virtual bool TakesKeyBeforeShortCuts(WORD key, TShiftState shift);

  // Focus.
  virtual bool CanFocus();
  virtual void SetFocus();
  virtual bool Focused();
  bool TabStop() const { return tabStop_; }
  void SetTabStop(bool value);
  TTabOrder TabOrder() const;
  void SetTabOrder(TTabOrder value);
  void SelectFirst();
  void SelectNext(TWinControl* current, bool goForward, bool checkTabStop);
  TWinControl* FindNextControl(TWinControl* current, bool goForward, bool checkTabStop, bool checkParent);
  // Every windowed descendant in tab order.
  void GetTabOrderList(std::vector<TWinControl*>& list);
  void SetBounds(int left, int top, int width, int height) override;
  TRect ClientRect() override;
  TPoint ClientOrigin() override;

  // 3-D borders (WS_EX_CLIENTEDGE) or flat ones (WS_BORDER) for controls with a border;
  // ParentCtl3D follows the parent.
  bool Ctl3D() const { return ctl3D_; }
  void SetCtl3D(bool value);
  bool ParentCtl3D() const { return parentCtl3D_; }
  void SetParentCtl3D(bool value);

  bool Showing() const { return showing_; }
  // A window painted without a given device context erases and paints into a memory bitmap of its
  // size first and shows it with one copy, so a repaint never flickers.
  bool DoubleBuffered() const { return doubleBuffered_; }
  void SetDoubleBuffered(bool value) { doubleBuffered_ = value; }
  void Invalidate() override;
  void Update() override;
  void Repaint() override;
  void PaintTo(HDC dc, int x, int y);
  // The window's own face into `dc` (no background, no children): what capturing a parent's
  // image for a transparent child paints after the background.
  virtual void PaintWindow(HDC dc);
  // The graphic children in z-order from `first` (null: all), each at its own origin and clip.
  void PaintControls(HDC dc, TControl* first);

  // Docking as code asks for it (no drag starts a dock): a dock site using a dock manager gets one
  // from CreateDockManager on the first request after both are on, and drops it when either goes
  // off. The manager lays out the docked clients and paints their grabbers.
  bool DockSite() const { return dockSite_; }
  void SetDockSite(bool value);
  bool UseDockManager() const { return useDockManager_; }
  void SetUseDockManager(bool value);
  TDockTree* DockManager();

  TNotifyEvent OnEnter;
  TNotifyEvent OnExit;
  TKeyEvent OnKeyDown;
  TKeyPressEvent OnKeyPress;
  TKeyEvent OnKeyUp;

  void WndProc(TMessage& message) override;
  void Dispatch(TMessage& message) override;
  void DefaultHandler(TMessage& message) override;
  void SetZOrder(bool topMost) override;
  void SetParent(TWinControl* parent) override;

  // Binds a new window to this control at its first message; the window layer's creation calls it.
  LRESULT BindWindow(HWND window, UINT msg, WPARAM wParam, LPARAM lParam);

 protected:
  friend class TControl;
  friend class TCustomForm;

  virtual void CreateParams(TCreateParams& params);
  // The dock-manager factory: a plain dock tree for a dock site using a dock manager, else none.
  virtual std::unique_ptr<TDockTree> CreateDockManager();
  // Drops the manager at once (a destructor whose manager hooks the window procedure calls it first).
  void FreeDockManager();
  // Uses a platform window class's procedure and class style as the window's default handling
  // (read from GetClassInfo on every call).
  void CreateSubClass(TCreateParams& params, const char* className);
  // True when the window's default handling is a platform class's procedure.
  bool SubClassed() const { return subClassed_; }
  // Reads the window's text back into Text after the class procedure may have changed it; a
  // control whose Text is another form of the window's text (a mask edit) overrides it.
  virtual void SyncTextFromWindow();
  // The window's own text as the class procedure holds it.
  std::string WindowText();
  // Sets Text without telling anyone (the window already holds it).
  void StoreText(std::string text) { text_ = std::move(text); }
  virtual void CreateWnd();
  virtual void CreateWindowHandle(const TCreateParams& params);
  virtual void DestroyWnd();
  virtual void DestroyWindowHandle();
  virtual void CreateHandle();
  virtual void DestroyHandle();
  void UpdateShowing();

  virtual void AlignControls(TControl* control, TRect& rect);
  void AlignControl(TControl* control);
  // True when the control claims the message (a graphic child under the mouse, the capture).
  bool IsControlMouseMsg(TMessage& message);

  // Painting: PaintHandler erases nothing itself; it paints the window, then graphic children.
  void PaintHandler(TMessage& message);

  // Keyboard. Answers true when the key was consumed.
  virtual void KeyDown(WORD& key, TShiftState shift);
  virtual void KeyUp(WORD& key, TShiftState shift);
  virtual void KeyPress(char32_t& key);
  bool DoKeyDown(TMessage& message);
  bool DoKeyUp(TMessage& message);
  bool DoKeyPress(TMessage& message);
  // The control's open list or menu consumes `key` (CM_POPUPKEY): the form previews it not.
  bool OpenPopupTakes(WPARAM key);
  // A short cut of the context menu of this control or a parent: runs its item, true.
  bool IsMenuKey(const TMessage& message);
  virtual void DoEnter();
  virtual void DoExit();

  // Reflects a parent's notification about a child window back to that child's control.
  bool ReflectToChild(TMessage& message);
  // WM_SETCURSOR in the client area: Screen->Cursor while it is not crDefault, else the Cursor of
  // the graphic child under the pointer, else the control's own; false leaves it to the class.
  bool ShowControlCursor(TMessage& message);
  TBrush* Brush() const { return brush_.get(); }

 private:
  void MainWndProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result);
  void UpdateBounds();
  void DoAlign(TControl* control, TAlign align, TRect& rect);
  void DoAnchors();
  void InsertTabOrder(TWinControl* control);
  void RemoveTabOrder(TWinControl* control);
  void UpdateMouseControl(TControl* control);
  void PaintDoubleBuffered();
  // The window just above `control` among the children with windows (the one to go below).
  HWND PrecedingWindow(TWinControl* control) const;

  HWND handle_ = nullptr;
  HWND parentWindow_ = nullptr;
  WNDPROC defWndProc_;
  std::vector<TControl*> graphicControls_;
  std::vector<TWinControl*> winControls_;
  std::vector<TWinControl*> tabList_;
  int alignLevel_ = 0;
  bool tabStop_ = false;
  bool showing_ = false;
  bool recreating_ = false;
  bool settingBounds_ = false;
  bool doubleBuffered_ = false;
  bool subClassed_ = false;
  bool ctl3D_ = true;
  bool parentCtl3D_ = true;
  std::unique_ptr<TBrush> brush_;
  bool dockSite_ = false;
  bool useDockManager_ = false;
  std::unique_ptr<TDockTree> dockManager_;
};

// A control without a window: painted by its parent, messages through Perform only.
class TGraphicControl : public TControl {
 public:
  explicit TGraphicControl(TComponent* owner);
  ~TGraphicControl() override;
  TCanvas* Canvas() const { return canvas_.get(); }
  void Dispatch(TMessage& message) override;

 protected:
  virtual void Paint() {}

 private:
  std::unique_ptr<TControlCanvas> canvas_;
};

// A windowed control that paints itself on its canvas.
class TCustomControl : public TWinControl {
 public:
  explicit TCustomControl(TComponent* owner);
  ~TCustomControl() override;
  TCanvas* Canvas() const { return canvas_.get(); }

 protected:
  virtual void Paint() {}
  void DestroyWnd() override;

 public:
  void PaintWindow(HDC dc) override;

 private:
  std::unique_ptr<TControlCanvas> canvas_;
};

enum TScrollBarKind { sbHorizontal, sbVertical };

// One of the standard scroll bars of a scrolling control's window. Range is the extent of the
// content along the bar, Position how far it is scrolled (0 .. Range - the client extent),
// Increment the step of the arrows, Tracking whether dragging the thumb scrolls at once or only
// where it is dropped. The window shows the bar while it is Visible and the range does not fit.
class TControlScrollBar : public TPersistent {
 public:
  TControlScrollBar(TScrollingWinControl* control, TScrollBarKind kind) : control_(control), kind_(kind) {}
  void Assign(const TPersistent* source) override;
  TScrollBarKind Kind() const { return kind_; }
  int Range() const { return range_; }
  // An explicit range; a control that scrolls automatically computes its own.
  void SetRange(int value);
  int Position() const { return position_; }
  // Scrolls the content (the children move by the difference).
  void SetPosition(int value);
  bool Visible() const { return visible_; }
  void SetVisible(bool value);
  // Shown on the window now.
  bool IsScrollBarVisible() const { return shown_; }
  int Increment = 8;
  bool Tracking = false;
  // Room kept beyond the content's far edge.
  int Margin = 0;

 private:
  friend class TScrollingWinControl;
  // The client extent along the bar: what one page scrolls.
  int PageSize() const;
  int MaxPosition() const;
  void Scroll(WORD code, int thumbPosition);

  TScrollingWinControl* control_;
  TScrollBarKind kind_;
  int range_ = 0;
  int position_ = 0;
  bool visible_ = true;
  bool shown_ = false;
};

// A windowed control whose children may reach beyond its client area: with AutoScroll the ranges
// follow the children that are not aligned, and the window's scroll bars, the wheel and
// ScrollInView scroll them.
class TScrollingWinControl : public TWinControl {
 public:
  explicit TScrollingWinControl(TComponent* owner);
  ~TScrollingWinControl() override;
  TControlScrollBar* HorzScrollBar() const { return horzScrollBar_.get(); }
  TControlScrollBar* VertScrollBar() const { return vertScrollBar_.get(); }
  bool AutoScroll() const { return autoScroll_; }
  void SetAutoScroll(bool value);
  // Scrolls so that `control` (a child) lies inside the client area, its top-left corner first.
  void ScrollInView(TControl* control);
  // Ranges, bars and positions from the children and the client size as they are now.
  void UpdateScrollBars();
  // Between these the bars keep still (while a size is being settled); counted.
  void DisableAutoRange() { ++autoRangeLevel_; }
  void EnableAutoRange();
  void Dispatch(TMessage& message) override;

 protected:
  // Aligned children fill the scrolled content: the rectangle moves with the positions.
  void AdjustClientRect(TRect& rect) override;
  void AlignControls(TControl* control, TRect& rect) override;
  bool DoMouseWheelDown(TShiftState shift, TPoint mousePos) override;
  bool DoMouseWheelUp(TShiftState shift, TPoint mousePos) override;

 private:
  void CalcAutoRange();
  bool WheelScroll(int lines);

  std::unique_ptr<TControlScrollBar> horzScrollBar_;
  std::unique_ptr<TControlScrollBar> vertScrollBar_;
  bool autoScroll_ = true;
  bool updatingScrollBars_ = false;
  int autoRangeLevel_ = 0;
};

// What the controls need of a form: the active control and the focus bookkeeping (CM_ENTER,
// CM_EXIT, CM_FOCUSCHANGED), Tab and arrow keys, and the hook for key preview. The forms build
// TForm on it.
class TCustomForm : public TScrollingWinControl {
 public:
  explicit TCustomForm(TComponent* owner);
  ~TCustomForm() override;

  TWinControl* ActiveControl() const { return activeControl_; }
  void SetActiveControl(TWinControl* control);
  // Called when `control` got the window focus; false when the form refused it.
  virtual bool SetFocusedControl(TWinControl* control);
  // Forgets `control` (going away or hidden); `removing` drops it for good.
  virtual void DefocusControl(TWinControl* control, bool removing);
  virtual void FocusControl(TWinControl* control);
  void SendCancelMode(TControl* sender);
  // The focus bookkeeping of controls outside any form: CM_EXIT, CM_ENTER and CM_FOCUSCHANGED
  // over the new control's top parent.
  static void NoteFocus(TWinControl* control);
  bool KeyPreview = false;
  int ModalResult = 0;
  void Dispatch(TMessage& message) override;

 protected:
  void CreateParams(TCreateParams& params) override;
  void Notification(TComponent* component, TOperation operation) override;

 private:
  TWinControl* activeControl_ = nullptr;
  TWinControl* focusedControl_ = nullptr;
};

// The form of a control (the form at the top of its parent chain), or null.
TCustomForm* GetParentForm(TControl* control);
// As GetParentForm; EInvalidOperation "Control '<name>' has no parent form" when there is none.
TCustomForm* ValidParentForm(TControl* control);
// The control of a window made by the class library, or null.
TWinControl* FindControl(HWND window);
// The control that holds the keyboard focus on this thread, or null.
TWinControl* FindFocusedControl();
// The key handling a message loop does before dispatch: CN_KEYDOWN / CN_CHAR / CN_SYSCHAR to the
// focused control, which routes dialog keys and accelerators. True when the message was consumed.
bool IsKeyMessage(const MSG& message);

// The pointer.
class TMouse {
 public:
  TPoint CursorPos() const;
  void SetCursorPos(TPoint point);
  TControl* Capture() const;
  void SetCapture(TControl* control);
  int WheelScrollLines() const { return 3; }
  bool WheelPresent() const { return true; }
};
TMouse* Mouse();
