// The text label: a windowless multi-line label showing a string list in the font and colour of
// a "stdlabel" record, with word wrap, alignment, vertical layout, auto-sizing and the embossed
// disabled look; re-skinned by the form's relay through its plain skin operations.
#pragma once

#include <memory>
#include <string>

#include "skin/controls/LabelSkinClient.h"
#include "skin/data/Forward.h"
#include "vcl/Controls.h"
#include "vcl/Strings.h"

class TspSkinTextLabel : public TGraphicControl, public SkinControls::TspLabelSkinClient {
 public:
  explicit TspSkinTextLabel(TComponent* owner);
  ~TspSkinTextLabel() override;

  bool UseSkinColor = true;
  TStrings* Lines() const { return lines_.get(); }
  void SetLines(const TStrings* value);
  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment value);
  bool AutoSize() const { return autoSize_; }
  virtual void SetAutoSize(bool value);
  TTextLayout Layout() const { return layout_; }
  void SetLayout(TTextLayout value);
  bool WordWrap() const { return wordWrap_; }
  void SetWordWrap(bool value);

  // The lines, each ended by a line break.
  virtual std::string GetLabelText();
  void ChangeSkinData();
  // Takes the size of the text; a right-justified label keeps its right edge.
  void AdjustBounds();

  void ClientChangeSkinData() override { ChangeSkinData(); }
  void Dispatch(TMessage& message) override;

 protected:
  void Paint() override;
  void Loaded() override;
  void Notification(TComponent* component, TOperation operation) override;
  // Draws (or with DT_CALCRECT measures into `rect`) the text on `canvas`.
  void DoDrawText(TCanvas* canvas, TRect& rect, UINT flags);

 private:
  std::unique_ptr<TStringList> lines_;
  TAlignment alignment_ = taLeftJustify;
  bool autoSize_ = true;
  TTextLayout layout_ = tlTop;
  bool wordWrap_ = false;
};
