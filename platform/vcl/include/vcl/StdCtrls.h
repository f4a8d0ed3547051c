// The simple standard controls without a window of their own: TCustomLabel and TLabel.
#pragma once

#include <string>

#include "vcl/Controls.h"

enum TEllipsisPosition { epNone, epPathEllipsis, epEndEllipsis, epWordEllipsis };

// A caption painted on the parent: auto-sized by the text's DT_CALCRECT measure, wrapped or not,
// placed by Alignment and Layout; with ShowAccelChar, "&" marks the accelerator that focuses
// FocusControl. A disabled label shows its text embossed.
class TCustomLabel : public TGraphicControl {
 public:
  explicit TCustomLabel(TComponent* owner);

  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment value);
  bool AutoSize() const { return autoSize_; }
  virtual void SetAutoSize(bool value);
  TTextLayout Layout() const { return layout_; }
  void SetLayout(TTextLayout value);
  bool WordWrap() const { return wordWrap_; }
  void SetWordWrap(bool value);
  bool ShowAccelChar() const { return showAccelChar_; }
  void SetShowAccelChar(bool value);
  bool Transparent() const { return !ControlStyle().Contains(csOpaque); }
  void SetTransparent(bool value);
  TWinControl* FocusControl() const { return focusControl_; }
  void SetFocusControl(TWinControl* value);
  TEllipsisPosition EllipsisPosition() const { return ellipsisPosition_; }
  void SetEllipsisPosition(TEllipsisPosition value);

  TNotifyEvent OnMouseEnter;
  TNotifyEvent OnMouseLeave;

  // Sizes the label to its text when AutoSize is on; the right edge stays for right alignment.
  virtual void AdjustBounds();
  void Dispatch(TMessage& message) override;

 protected:
  virtual std::string GetLabelText() { return Caption(); }
  // Draws (or with DT_CALCRECT measures into `rect`) the label's text on its canvas.
  virtual void DoDrawText(TRect& rect, UINT flags);
  void Paint() override;
  void Loaded() override;
  void Notification(TComponent* component, TOperation operation) override;

 private:
  TAlignment alignment_ = taLeftJustify;
  bool autoSize_ = true;
  TTextLayout layout_ = tlTop;
  bool wordWrap_ = false;
  bool showAccelChar_ = true;
  TWinControl* focusControl_ = nullptr;
  TEllipsisPosition ellipsisPosition_ = epNone;
};

class TLabel : public TCustomLabel {
 public:
  explicit TLabel(TComponent* owner) : TCustomLabel(owner) {}
};
