// The skinned colour dialog: a modal window built in code at each Execute with the basic and user
// colour grids, a hue ring around a saturation-lightness square, red-green-blue and
// hue-saturation-brightness track edits and a sample; and the wheel's angle geometry.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "skin/boxctrls/Forward.h"
#include "skin/controls/Forward.h"
#include "skin/data/Forward.h"
#include "skin/shell/ColorModels.h"
#include "skin/shell/Forward.h"
#include "vcl/Component.h"
#include "vcl/Controls.h"
#include "vcl/Forward.h"

class TForm;

// Angles in degrees with y growing downwards, so that they grow clockwise on screen.
double CalcDistancePoints(double x1, double y1, double x2, double y2);
// Bearing of (x2, y2) seen from (x1, y1), degrees in [0, 360) with 0 along +x; 0 when the two lie
// within 1e-8.
double CalcAnglePoints(double x1, double y1, double x2, double y2);
// Degrees, in [0, 360), from the direction (x2, y2)->(x1, y1) to the direction (x2, y2)->(x3, y3).
double CalcAngle3Points(double x1, double y1, double x2, double y2, double x3, double y3);
void CalcAngle360(double& a);
void CalcPointSurEllipse(double cx, double cy, double rx, double ry, double angle, double& x, double& y);
// (x, y) turned about (cx, cy) by delta degrees.
void CalcRotationPoint(double cx, double cy, double delta, double x, double y, double& rx, double& ry);
double CalcArcTan(double v);
double CalcArcSinRadians(double v);
double CalcArcCosRadians(double v);

// Where a press on the wheel went down: nowhere, on the hue ring or in the square.
enum TClickZonePSP { czpspPnone, czpspPCircle, czpspPCar };

class TspSkinColorDialog : public TComponent {
 public:
  static constexpr int kWheelSize = 195;
  static constexpr int kRingWidth = 20;
  static constexpr int kSquareLow = 44, kSquareHigh = 150;
  static constexpr int kCentre = 97;

  explicit TspSkinColorDialog(TComponent* owner);
  ~TspSkinColorDialog() override;

  // Shows the dialog modally; true when it was closed with OK, which takes the colour and the user colours.
  bool Execute();

  TColor Color = 0;
  std::string Caption = "Set color";
  TspSkinData* SkinData() const { return skinData_; }
  void SetSkinData(TspSkinData* value);
  TspSkinData* CtrlSkinData() const { return ctrlSkinData_; }
  void SetCtrlSkinData(TspSkinData* value);
  std::string ButtonSkinDataName = "button";
  std::string LabelSkinDataName = "stdlabel";
  std::string EditSkinDataName = "edit";
  TFont* DefaultLabelFont() const { return defaultLabelFont_.get(); }
  void SetDefaultLabelFont(const TFont* value);
  TFont* DefaultButtonFont() const { return defaultButtonFont_.get(); }
  void SetDefaultButtonFont(const TFont* value);
  TFont* DefaultEditFont() const { return defaultEditFont_.get(); }
  void SetDefaultEditFont(const TFont* value);
  bool UseSkinFont = true;
  bool GroupBoxTransparentMode = false;
  bool AlphaBlend = false;
  bool AlphaBlendAnimation = false;
  std::uint8_t AlphaBlendValue = 200;

  // Kept between runs: the user colours and their write counter.
  std::array<TColor, 12> CustomColors;
  int CustomColorCount = 0;
  TPSPColor* PaletteColor() const { return palette_.get(); }

  // The window and its parts while Execute runs; null otherwise.
  TForm* Window() const { return form_; }
  TspSkinColorGrid* ColorGrid() const { return colorGrid_; }
  TspSkinCustomColorGrid* CustomColorGrid() const { return customColorGrid_; }
  TImage* PaletteImage() const { return paletteImage_; }
  TspColorViewer* ColorViewer() const { return colorViewer_; }
  // 0 red, 1 green, 2 blue, 3 hue, 4 saturation, 5 brightness.
  TspSkinTrackEdit* Edit(int index) const { return edits_[std::size_t(index)]; }
  TspSkinButton* OKButton() const { return okButton_; }
  TspSkinButton* CancelButton() const { return cancelButton_; }
  TspSkinButton* AddCustomColorButton() const { return addButton_; }
  TClickZonePSP ClickZone() const { return zone_; }

  void RGBEditChange(TObject* sender);
  void HSLEditChange(TObject* sender);
  void ColorGridChange(TObject* sender);
  void CustomColorGridChange(TObject* sender);
  void AddCustomColorButtonClick(TObject* sender);
  void PalettePSPMouseDown(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);
  void PalettePSPMouseMove(TObject* sender, TShiftState shift, int x, int y);
  void PalettePSPMouseUp(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);
  void ChangeEdits();
  void InitPSPPalette();
  void DrawPSPPalette();
  void DrawCursor();

 protected:
  void Notification(TComponent* component, TOperation operation) override;

 private:
  struct Run;
  void Build(TForm& form);
  void GridChanged(TColor color);
  void ShowRGB(int red, int green, int blue);
  void ShowHSB(int red, int green, int blue);
  void PaletteFromRGB(int red, int green, int blue);
  void ActOnWheel(int x, int y);
  std::string Text(const char* key) const;

  TspSkinData* skinData_ = nullptr;
  TspSkinData* ctrlSkinData_ = nullptr;
  std::unique_ptr<TFont> defaultLabelFont_, defaultButtonFont_, defaultEditFont_;
  std::unique_ptr<TPSPColor> palette_;

  TForm* form_ = nullptr;
  TspSkinColorGrid* colorGrid_ = nullptr;
  TspSkinCustomColorGrid* customColorGrid_ = nullptr;
  TspEmptyControl* wheelBox_ = nullptr;
  TImage* paletteImage_ = nullptr;
  TspColorViewer* colorViewer_ = nullptr;
  std::array<TspSkinTrackEdit*, 6> edits_{};
  TspSkinButton* okButton_ = nullptr;
  TspSkinButton* cancelButton_ = nullptr;
  TspSkinButton* addButton_ = nullptr;
  TClickZonePSP zone_ = czpspPnone;
  int circleOffset_ = 0, squareOffset_ = 0;
  bool stopRGB_ = false, stopHSL_ = false, wheelSource_ = false;
};
