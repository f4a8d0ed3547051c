// The skinned label (one line over a nine-part "label" picture, with the record's font,
// alignment, an ellipsis and an auto-width) and the bit label (a caption cut out of a "bitlabel"
// record's grid of symbol pictures, for clock-like displays).
#pragma once

#include <memory>
#include <string>

#include "skin/controls/CaptionImage.h"
#include "skin/controls/SkinControl.h"
#include "skin/draw/StylePainter.h"
#include "vcl/ImgList.h"

class TStringList;

enum TspEllipsType2 { spetNoneEllips, spetEllips };

class TspSkinLabel : public TspSkinCustomControl {
 public:
  explicit TspSkinLabel(TComponent* owner);

  TspEllipsType2 EllipsType() const { return ellipsType_; }
  void SetEllipsType(TspEllipsType2 value);
  // The record dictates the size; off, the label keeps its size and the picture is stretched.
  bool UseSkinSize = true;
  // Off: the text is always in DefaultFont's colour.
  bool UseSkinFontColor = true;
  TspSkinBorderStyle BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TspSkinBorderStyle value);
  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment value);
  // The width follows the caption (never with a record of fixed size).
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool value);

  // How many pixels the label must grow for its caption to fit (negative: shrink).
  virtual int CalcWidthOffset();
  void AdjustBounds();

  bool ClientRecordFits(const TspDataSkinControl& record) const override;
  void GetSkinData() override;
  void CalcSize(int& W, int& H) override;
  void SetControlRegion() override;
  void Dispatch(TMessage& message) override;

 protected:
  void CreateControlDefaultImage(TBitmap* B) override;
  void CreateControlSkinImage(TBitmap* B) override;
  virtual void DrawLabelText(TCanvas* canvas, const TRect& R);
  // The width the content needs in the label's font: the caption (the status panel adds its image).
  virtual int ContentWidth();
  // The caption's font on `canvas`: the record's (with UseSkinFont) or DefaultFont.
  void SetLabelFont(TCanvas* canvas);

  std::string fontName_;
  TFontStyles fontStyle_{};
  int fontHeight_ = 0;
  TColor fontColor_ = clBtnText;
  bool haveLabelRecord_ = false;

 private:
  TspEllipsType2 ellipsType_ = spetNoneEllips;
  TspSkinBorderStyle borderStyle_ = TspSkinBorderStyle::bvFrame;
  TAlignment alignment_ = taLeftJustify;
  bool autoSize_ = false;
};

// The status panel: the skinned label with an image-list image or a glyph (enabled and disabled)
// in front of its caption, drawn from a "statuspanel" record.
class TspSkinStatusPanel : public TspSkinLabel {
 public:
  explicit TspSkinStatusPanel(TComponent* owner);
  ~TspSkinStatusPanel() override;

  TCustomImageList* ImageList() const { return image_.ImageList(); }
  void SetImageList(TCustomImageList* value);
  int ImageIndex() const { return image_.ImageIndex(); }
  void SetImageIndex(int value);
  TBitmap* Glyph() const { return image_.Glyph(); }
  void SetGlyph(TBitmap* value);
  int NumGlyphs() const { return image_.NumGlyphs(); }
  // 1 or 2: the second glyph shows while disabled.
  void SetNumGlyphs(int value);

  void Dispatch(TMessage& message) override;

 protected:
  int ContentWidth() override;
  void CreateControlDefaultImage(TBitmap* B) override;
  void CreateControlSkinImage(TBitmap* B) override;
  void Notification(TComponent* component, TOperation operation) override;

 private:
  // Draws the image vertically centred from `content`'s left edge and moves that edge past it.
  void DrawImage(TCanvas* canvas, TRect& content);

  SkinControls::TspCaptionImage image_;
};

class TspSkinBitLabel : public TspSkinCustomControl {
 public:
  explicit TspSkinBitLabel(TComponent* owner);

  bool AutoSize() const { return autoSize_; }
  // Stores and fits the width to the caption once, whatever the value.
  void SetAutoSize(bool value);
  // Above 0: the width holds exactly this many symbols, and AutoSize is off.
  int FixLength() const { return fixLength_; }
  void SetFixLength(int value);
  // Left margin, FixLength symbols and right margin.
  int GetFixWidth() const;
  void AdjustBounds();

  bool ClientRecordFits(const TspDataSkinControl& record) const override;
  void GetSkinData() override;
  void CalcSize(int& W, int& H) override;
  void Dispatch(TMessage& message) override;

 protected:
  void CreateControlDefaultImage(TBitmap* B) override;
  void CreateControlSkinImage(TBitmap* B) override;

 private:
  bool autoSize_ = false;
  int fixLength_ = 0;
  TRect skinTextRect_{};
  int symbolWidth_ = 0;
  int symbolHeight_ = 0;
  // The record's symbol rows; owned by the skin.
  const TStringList* symbols_ = nullptr;
};
