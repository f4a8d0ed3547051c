// TExMemo and TExCustomEdit/TExEdit: text controls framed in their non-client area with the Ex
// frame styles, so the frame can light up under the mouse or with the focus without touching the
// text; a background colour for each state (normal, focused, disabled), Enter as Tab on request,
// and settings from a frame controller. The memo reports its caret's line and column and what the
// clipboard can do; the edit has a drop button in its frame for derived controls.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "ex/ExCommon.h"
#include "ex/ExFrameController.h"
#include "vcl/Mask.h"
#include "vcl/StdCtrls.h"

// The frame, the state colours and the controller link that the memo and the edit share.
template <class Base>
class TExFramedEdit : public Base, public IExFrameProperties, public TExFrameSettings {
 public:
  explicit TExFramedEdit(TComponent* owner);
  ~TExFramedEdit() override;

  void SetDisabledColor(TColor value);
  void SetFocusColor(TColor value);
  void SetFrameColor(TColor value);
  TExFrameController* FrameController() const { return frameController_; }
  void SetFrameController(TExFrameController* value);
  void SetFrameHotColor(TColor value);
  void SetFrameHotStyle(TFrameStyle value);
  void SetFrameHotTrack(bool value);
  void SetFrameSides(TSides value);
  void SetFrameStyle(TFrameStyle value);
  void SetFrameVisible(bool value);
  void SetFramingPreference(TFramingPreference value);
  bool TabOnEnter = false;
  // The colour last set from outside, shown while neither focused nor disabled.
  TColor NormalColor() const { return normalColor_; }
  // The platform draws its own border instead while its visual styles are active.
  bool ThemeFramesOn() const;
  // The hot frame shows: hot tracking on, and focused or under the mouse.
  bool FrameIsHot();

  TNotifyEvent OnMouseEnter;
  TNotifyEvent OnMouseLeave;

  void Dispatch(TMessage& message) override;
  void DefineProperties(TFiler& filer) override;
  void Loaded() override;
  bool PublishesFrameSetting(TExFrameSettingId id) const override;
  void WriteFrameSetting(TExFrameSettingId id, const TExFrameController& controller) override;

 protected:
  enum class TFrameFlag { Mouse, Focus };
  void Notification(TComponent* component, TOperation operation) override;
  void KeyPress(char32_t& key) override;
  void DoEnter() override;
  void DoExit() override;
  virtual void RefreshStateColor();
  virtual void TrackFrameState(TFrameFlag flag, bool value);
  virtual void RedrawNonClientFrame();
  // Whether the control has the focus now.
  virtual bool HasFocusNow();
  // The frame over the window's non-client area; the edit draws its drop button after it.
  virtual void PaintNonClient(TCanvas* canvas);
  bool FrameDrawn() const { return frameVisible_ && !ThemeFramesOn(); }

  bool mouseOver_ = false;

 private:
  void FrameChanged();
  void ColorChanged();

  TColor normalColor_ = clWindow;
  TExFrameController* frameController_ = nullptr;
  bool changingColor_ = false;
};

extern template class TExFramedEdit<TMemo>;
extern template class TExFramedEdit<TCustomMaskEdit>;

using TLineColChangeEvent = std::function<void(TObject* sender, int line, int column)>;
using TClipboardChangeEvent = std::function<void(TObject* sender, bool hasSelection, bool clipboardHasText)>;

class TExMemo : public TExFramedEdit<TMemo> {
 public:
  explicit TExMemo(TComponent* owner);

  // Counted from 1.
  virtual int CaretLine();
  virtual int CaretColumn();
  // Nothing happens past the line's end + 1.
  virtual void MoveCaretToColumn(int column);
  // Scrolls line `line` to the top of the view.
  virtual void MoveCaretToLine(int line);

  TLineColChangeEvent OnLineColChange;
  TClipboardChangeEvent OnClipboardChange;

 protected:
  void CreateWnd() override;
  void Change() override;
  void Click() override;
  void KeyDown(WORD& key, TShiftState shift) override;
  void KeyUp(WORD& key, TShiftState shift) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  bool DoMouseWheelDown(TShiftState shift, TPoint mousePos) override;
  bool DoMouseWheelUp(TShiftState shift, TPoint mousePos) override;
  virtual void NotifyLineCol();
  virtual void NotifyClipboardState();

 private:
  void ScrollByWheel(TShiftState shift, int direction);
};

enum class TDropButtonState { Up, Down };
using TValidateErrorEvent = std::function<void(TObject* sender, std::string& message)>;

class TExCustomEdit : public TExFramedEdit<TCustomMaskEdit> {
 public:
  explicit TExCustomEdit(TComponent* owner);

  TLeftRight Alignment() const { return alignment_; }
  virtual void SetAlignment(TLeftRight value);
  TAlignment GetControlsAlignment() const override { return TAlignment(alignment_); }

  void Dispatch(TMessage& message) override;

 protected:
  void CreateParams(TCreateParams& params) override;
  void ValidateError() override;
  void KeyDown(WORD& key, TShiftState shift) override;
  void KeyPress(char32_t& key) override;
  bool HasFocusNow() override { return focused_; }
  void TrackFrameState(TFrameFlag flag, bool value) override;
  void PaintNonClient(TCanvas* canvas) override;
  virtual TRect EditClientRect();
  virtual void PaintDropButton(TCanvas* canvas, TRect rect);
  virtual void SetButtonState(TDropButtonState value);
  virtual void SetDropButtonVisible(bool value);
  virtual void SetFlatButtons(bool value);
  virtual void DoDropDown();
  virtual void DoCloseUp();

  TColor FlatButtonColor = clBtnFace;
  bool FlatButtons() const { return flatButtons_; }
  bool DropButtonVisible() const { return dropButtonVisible_; }
  TDropButtonState ButtonState() const { return buttonState_; }
  bool DroppedDown() const { return droppedDown_; }
  // Message out-parameter: a text there beeps and raises EDBEditError with it.
  TValidateErrorEvent OnValidateError;
  TNotifyEvent OnDropDown;
  TNotifyEvent OnCloseUp;

 private:
  // The strip of the frame the drop button takes, in window coordinates.
  TRect DropButtonRect();
  // Whether a point in client coordinates (as a mouse message carries it) lies on the button.
  bool OnButton(LPARAM clientPoint);
  void DropDown(bool byMouse);
  void RedrawButtonStrip();

  TLeftRight alignment_ = taLeftJustify;
  bool focused_ = false;
  bool flatButtons_ = false;
  bool dropButtonVisible_ = false;
  bool overButton_ = false;
  bool droppedDown_ = false;
  TDropButtonState buttonState_ = TDropButtonState::Up;
};

class TExEdit : public TExCustomEdit {
 public:
  explicit TExEdit(TComponent* owner) : TExCustomEdit(owner) {}
};
