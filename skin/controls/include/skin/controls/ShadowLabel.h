// The shadow label: a windowless label over its parent's image whose text casts a soft shadow
// (black at 30 %, 2 px right and down), so that it reads on a busy skin picture. Alignment,
// layout, word wrap, auto-size, an accelerator that focuses a control; its text colour may come
// from a "stdlabel" record.
#pragma once

#include <string>

#include "skin/controls/GraphicSkinControl.h"

namespace SkinControls {
// The text colour of the decorative labels: a "stdlabel" record's "fontcolor" when asked and one
// is in use, else `fallback` (the label's Font colour).
TColor StdLabelTextColor(TspSkinData* skin, int recordIndex, bool useSkinColor, TColor fallback);
// The two pictures a decorative label paints from, of its size: `mask`, white, its canvas set to
// write in the label's font in black on a clear brush, for the text the effect works on; `ground`,
// the parent's image beneath the label.
void StartOverParentPaint(TControl* label, TBitmap& mask, TBitmap& ground);
}  // namespace SkinControls

class TspSkinShadowLabel : public TspGraphicSkinControl {
 public:
  explicit TspSkinShadowLabel(TComponent* owner);

  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool value);
  TTextLayout Layout() const { return layout_; }
  void SetLayout(TTextLayout value);
  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment value);
  TWinControl* FocusControl() const { return focusControl_; }
  void SetFocusControl(TWinControl* value);
  bool ShowAccelChar() const { return showAccelChar_; }
  void SetShowAccelChar(bool value);
  bool WordWrap() const { return wordWrap_; }
  void SetWordWrap(bool value);
  bool UseSkinColor = true;

  virtual std::string GetLabelText() { return Caption(); }
  // Takes the size of the text plus the 3 pixels of the shadow; a right-justified label keeps
  // its right edge.
  void AdjustBounds();
  void Dispatch(TMessage& message) override;

 protected:
  void Paint() override;
  void Loaded() override;
  void Notification(TComponent* component, TOperation operation) override;
  void DoDrawText(TCanvas* canvas, TRect& rect, UINT flags);

 private:
  UINT TextFlags() const;
  // The text rectangle: the client less the shadow's 3 pixels, moved by the layout.
  TRect TextRect(TCanvas* canvas);

  bool autoSize_ = true;
  TTextLayout layout_ = tlTop;
  TAlignment alignment_ = taLeftJustify;
  TWinControl* focusControl_ = nullptr;
  bool showAccelChar_ = true;
  bool wordWrap_ = false;
};
