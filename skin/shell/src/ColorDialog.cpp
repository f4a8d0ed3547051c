// The skinned colour dialog: its window built in code at each run, the handlers that keep the
// grids, edits, sample and wheel in step, and the wheel's painting and angle geometry.
#include "skin/shell/ColorDialog.h"

#include <algorithm>
#include <cmath>

#include "DialogParts.h"
#include "Scopes.h"
#include "skin/boxctrls/TrackEdit.h"
#include "skin/controls/Button.h"
#include "skin/controls/StdLabel.h"
#include "skin/data/SkinData.h"
#include "skin/draw/ParentImage.h"
#include "skin/forms/SkinnedForm.h"
#include "skin/shell/ColorGrids.h"
#include "vcl/Bitmap.h"
#include "vcl/Canvas.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/Picture.h"
#include "vcl/SysUtils.h"
#include "win32/Gdi.h"

using SkinShell::FlagScope;

namespace {

// Lengths and angles below this count as zero, which keeps rounding noise from deciding a quadrant
// or ending up as a divisor.
constexpr double kEpsilon = 1e-8;
constexpr double kPi = 3.14159265358979323846;
// One degree in radians: multiplying by it turns degrees into radians, dividing turns them back.
// The public angle functions take and return degrees unless their name says radians.
constexpr double kRadian = 0.01745329252;

// A region freed with its scope, whichever way the scope ends.
struct RegionDeleter {
  void operator()(HRGN region) const {
    if (region) DeleteObject(region);
  }
};
using ScopedRegion = std::unique_ptr<std::remove_pointer_t<HRGN>, RegionDeleter>;

// The hue ring: the outer ellipse less one `inset` pixels in (the hit test takes the inner
// ellipse one pixel smaller on its far sides, as the press tests it).
ScopedRegion RingRegion(int innerRight) {
  constexpr int size = TspSkinColorDialog::kWheelSize, inset = TspSkinColorDialog::kRingWidth;
  ScopedRegion ring(CreateEllipticRgn(0, 0, size, size));
  ScopedRegion inner(CreateEllipticRgn(inset, inset, innerRight, innerRight));
  // The result may go into one of its own sources, so ring ends up holding the combined region
  // while inner is freed on return.
  CombineRgn(ring.get(), ring.get(), inner.get(), RGN_DIFF);
  return ring;
}

// Writes blue, green, red and an opaque alpha byte, so the bitmap must have 32 bits per pixel, as
// Build sets it. The coordinates are not checked here; the callers keep them inside.
void PutPixel(TBitmap* bitmap, int x, int y, TRGB c) {
  auto* row = static_cast<std::uint8_t*>(bitmap->ScanLine(y));
  row[x * 4 + 0] = c.B;
  row[x * 4 + 1] = c.G;
  row[x * 4 + 2] = c.R;
  row[x * 4 + 3] = 0xFF;
}

// Turns a fraction from 0 to 1 into a byte: 0.5 gives 127.5, rounded to 128. Fractions outside
// that range end at 0 or 255.
int ByteOf(double fraction) { return int(std::clamp<std::int64_t>(Round(fraction * 255), 0, 255)); }

}  // namespace

// ---- Geometry ----

double CalcDistancePoints(double x1, double y1, double x2, double y2) { return std::hypot(x2 - x1, y2 - y1); }

// The direction from the first point to the second in degrees. As y grows downwards, the angle
// grows clockwise on the screen from 0 at the right: below is 90, left is 180, above is 270. Two
// equal points give 0.
double CalcAnglePoints(double x1, double y1, double x2, double y2) {
  const double d = CalcDistancePoints(x1, y1, x2, y2);
  if (d < kEpsilon) return 0;
  // The absolute width gives an angle within one quadrant, and the signs of the differences place
  // it in the right one below. The limit of 1 keeps rounding from pushing the ratio out of the
  // range of acos.
  double a = std::acos(std::min(1.0, std::fabs(x2 - x1) / d));
  if (y1 - y2 >= kEpsilon) a = -a;
  if (x1 - x2 >= kEpsilon) a = kPi - a;
  if (std::fabs(a) < kEpsilon) a = 0;
  if (a < 0) a += 2 * kPi;
  return a / kRadian;
}

// Brings the angle into the range from 0 up to, but not including, 360 by whole turns, in place:
// -270 becomes 90.
void CalcAngle360(double& a) {
  while (a < 0) a += 360;
  while (a >= 360) a -= 360;
}

// The clockwise turn on screen at point 2, from the arm to point 1 to the arm to point 3. With
// point 1 straight above and point 3 straight to the right it is 0 - 270 = -270, which becomes 90.
double CalcAngle3Points(double x1, double y1, double x2, double y2, double x3, double y3) {
  double a = CalcAnglePoints(x2, y2, x3, y3) - CalcAnglePoints(x2, y2, x1, y1);
  CalcAngle360(a);
  return a;
}

double CalcArcTan(double v) { return std::atan(v) / kRadian; }

double CalcArcSinRadians(double v) {
  const double root = std::sqrt(std::max(0.0, 1 - v * v));
  // At 1 and -1 the root is zero and the division below would fail, so the limits are returned
  // directly; values beyond them end there too.
  if (root < kEpsilon) return v < 0 ? -kPi / 2 : kPi / 2;
  return std::atan(v / root);
}

double CalcArcCosRadians(double v) { return kPi / 2 - CalcArcSinRadians(v); }

// Finds the point of the ellipse for an angle in degrees, clockwise on the screen from the right.
// The two radii scale the tangent of the angle; when they are equal, the angle used comes out as
// the angle given.
void CalcPointSurEllipse(double cx, double cy, double rx, double ry, double angle, double& x, double& y) {
  CalcAngle360(angle);
  const double e = (90 - angle) * kRadian;
  const double A = rx * std::cos(e), B = ry * std::sin(e);
  double g;
  // At 90 and 270 degrees the tangent has no value, so the answer is set directly.
  if (std::fabs(B) < kEpsilon) {
    g = std::fabs(angle - 90) < 1e-7 ? 90 : 270;
  } else {
    g = CalcArcTan(A / B);
    // The arctangent covers just the right half, so angles from 90 up to 270 get half a turn more.
    // On a circle 180 gives an arctangent of 0, and 180 after the addition.
    if (angle >= 90 && angle < 270) g += 180;
  }
  x = cx + rx * std::cos(g * kRadian);
  y = cy + ry * std::sin(g * kRadian);
}

// Turns the point about the centre by delta degrees and keeps its distance. A positive delta goes
// clockwise on the screen, a negative one counter-clockwise.
void CalcRotationPoint(double cx, double cy, double delta, double x, double y, double& rx, double& ry) {
  const double r = CalcDistancePoints(cx, cy, x, y);
  CalcPointSurEllipse(cx, cy, r, r, CalcAnglePoints(cx, cy, x, y) + delta, rx, ry);
}

// ---- The component ----

TspSkinColorDialog::TspSkinColorDialog(TComponent* owner)
    : TComponent(owner),
      defaultLabelFont_(SkinDialogs::MakeDefaultFont()),
      defaultButtonFont_(SkinDialogs::MakeDefaultFont()),
      defaultEditFont_(SkinDialogs::MakeDefaultFont()),
      palette_(std::make_unique<TPSPColor>()) {
  // Free custom slots start out white.
  CustomColors.fill(0xFFFFFF);
}

TspSkinColorDialog::~TspSkinColorDialog() = default;

void TspSkinColorDialog::SetSkinData(TspSkinData* value) {
  SkinDialogs::SetSkinSlot(this, skinData_, value, ctrlSkinData_);
}

void TspSkinColorDialog::SetCtrlSkinData(TspSkinData* value) {
  SkinDialogs::SetSkinSlot(this, ctrlSkinData_, value, skinData_);
}

void TspSkinColorDialog::SetDefaultLabelFont(const TFont* value) { defaultLabelFont_->Assign(value); }
void TspSkinColorDialog::SetDefaultButtonFont(const TFont* value) { defaultButtonFont_->Assign(value); }
void TspSkinColorDialog::SetDefaultEditFont(const TFont* value) { defaultEditFont_->Assign(value); }

void TspSkinColorDialog::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation == opRemove) SkinDialogs::ForgetSkin(component, skinData_, ctrlSkinData_);
}

std::string TspSkinColorDialog::Text(const char* key) const {
  return SkinDialogs::Text(ctrlSkinData_, key);
}

// The parts of a run are forgotten before the window goes, however the run ends.
struct TspSkinColorDialog::Run {
  TspSkinColorDialog& dialog;
  TOwnedComponent<TForm> form;
  // The body runs before the form member is destroyed. A handler that fires while the window is
  // being torn down therefore finds form_ null and returns, instead of reaching for controls that
  // are going away.
  ~Run() {
    dialog.form_ = nullptr;
    dialog.colorGrid_ = nullptr;
    dialog.customColorGrid_ = nullptr;
    dialog.wheelBox_ = nullptr;
    dialog.paletteImage_ = nullptr;
    dialog.colorViewer_ = nullptr;
    dialog.edits_.fill(nullptr);
    dialog.okButton_ = dialog.cancelButton_ = dialog.addButton_ = nullptr;
    dialog.zone_ = czpspPnone;
    dialog.stopRGB_ = dialog.stopHSL_ = dialog.wheelSource_ = false;
  }
};

bool TspSkinColorDialog::Execute() {
  if (form_) return false;  // already running
  // The palette may still hold the colour of the last run. Black agrees with the edits, which
  // Build sets to 0.
  palette_->SetRGB(TRGB{});
  zone_ = czpspPnone;
  Run run{*this, TOwnedComponent<TForm>(new TForm(Application, TForm::CreateNewTag{}))};
  run.form->AfterConstruction();
  // Set before Build, so the handlers count as live from the moment they are connected; Build
  // orders its steps with that in mind.
  form_ = run.form.get();
  Build(*run.form);

  // The wheel is painted before any colour is entered, because moving the markers later works by
  // erasing the ones drawn here.
  InitPSPPalette();
  // The sample is set directly, since a black colour leaves the edits at 0 and may bring no change
  // event.
  colorViewer_->SetColorValue(Color);
  colorGrid_->SetColorValue(Color);
  int red, green, blue;
  SplitColor(Color, red, green, blue);
  // A change in these edits runs RGBEditChange, which fills the other three edits and moves the
  // wheel, so nothing else needs setting here.
  edits_[0]->SetValue(red);
  edits_[1]->SetValue(green);
  edits_[2]->SetValue(blue);

  // Any other way of closing leaves Color and the custom colours as they were, including custom
  // colours added during this run.
  if (run.form->ShowModal() != mrOk) return false;
  Color = colorViewer_->ColorValue();
  CustomColors = customColorGrid_->CustomColors;
  CustomColorCount = customColorGrid_->CustomColorCount;
  return true;
}

// Creates the controls with the form as owner, so they are destroyed with it and the members are
// plain pointers for one run. Later positions are measured from controls already placed, so the
// order of creation matters.
void TspSkinColorDialog::Build(TForm& form) {
  form.SetBorderStyle(bsDialog);
  form.SetCaption(Caption);
  form.SetPosition(poScreenCenter);
  form.SetAutoScroll(false);
  auto* skinned = new TspSkinnedForm(&form);
  skinned->Sizeable = false;
  SkinDialogs::SkinFrame(*skinned, {skinData_, ctrlSkinData_, AlphaBlend, AlphaBlendValue, AlphaBlendAnimation});
  // The frame is measured from here on, so client sizes hold.
  form.HandleNeeded();
  form.SetClientWidth(378);

  colorGrid_ = new TspSkinColorGrid(&form);
  colorGrid_->SetName("ColorGrid");
  colorGrid_->SetBorderStyle(TspSkinBorderStyle::bvNone);
  colorGrid_->SetCaptionMode(true);
  colorGrid_->SetRowCount(8);
  colorGrid_->SetColCount(6);
  colorGrid_->SetTransparentMode(GroupBoxTransparentMode);
  colorGrid_->SetSkinDataName("groupbox");
  colorGrid_->SetSkinData(ctrlSkinData_);
  colorGrid_->SetCaption(Text("COLORGRID_CAP"));
  colorGrid_->SetBounds(5, 5, 167, 195);
  colorGrid_->SetParent(&form);
  colorGrid_->OnChange = [this](TObject* sender) { ColorGridChange(sender); };

  customColorGrid_ = new TspSkinCustomColorGrid(&form);
  customColorGrid_->SetName("CustomColorGrid");
  customColorGrid_->SetCaptionMode(true);
  customColorGrid_->SetTransparentMode(GroupBoxTransparentMode);
  customColorGrid_->SetSkinDataName("groupbox");
  customColorGrid_->SetSkinData(ctrlSkinData_);
  customColorGrid_->SetCaption(Text("CUSTOMCOLORGRID_CAP"));
  // Placed from the grid's real bottom edge; with the bounds set above that is 5 + 195 + 10 = 210.
  customColorGrid_->SetBounds(5, colorGrid_->Top() + colorGrid_->Height() + 10, 167, 68);
  customColorGrid_->CustomColors = CustomColors;
  // Keeps a count set from outside within the 12 custom slots.
  customColorGrid_->CustomColorCount = std::clamp(CustomColorCount, 0, 12);
  customColorGrid_->SetParent(&form);
  customColorGrid_->OnChange = [this](TObject* sender) { CustomColorGridChange(sender); };

  const int gridRight = colorGrid_->Left() + colorGrid_->Width();
  const int gridBottom = colorGrid_->Top() + colorGrid_->Height();
  wheelBox_ = new TspEmptyControl(&form);
  wheelBox_->SetName("PaletteBox");
  wheelBox_->SetBounds(gridRight + 5, 5, kWheelSize, kWheelSize);
  wheelBox_->SetParent(&form);
  paletteImage_ = new TImage(&form);
  paletteImage_->SetName("PaletteImage");
  paletteImage_->SetBounds(0, 0, kWheelSize, kWheelSize);
  TBitmap* picture = paletteImage_->Picture()->Bitmap();
  // PutPixel writes four bytes per pixel through ScanLine and relies on this format.
  picture->SetPixelFormat(pf32bit);
  picture->SetSize(kWheelSize, kWheelSize);
  paletteImage_->SetParent(wheelBox_);
  paletteImage_->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
    PalettePSPMouseDown(s, b, sh, x, y);
  };
  paletteImage_->OnMouseMove = [this](TObject* s, TShiftState sh, int x, int y) { PalettePSPMouseMove(s, sh, x, y); };
  paletteImage_->OnMouseUp = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
    PalettePSPMouseUp(s, b, sh, x, y);
  };
  // Painting adds these offsets to x and the mouse handlers subtract them. They are 0 while the
  // image is exactly as wide as the wheel.
  circleOffset_ = squareOffset_ = (paletteImage_->Width() - kWheelSize) / 2;

  struct EditSpec {
    const char* name;
    const char* label;
    int maxValue;
    int trackBarWidth;
  };
  // The order is fixed: the code reaches red, green and blue as edits 0 to 2, and hue, saturation
  // and brightness as 3 to 5. The maximum values match the limits used when the edits are read
  // back.
  static constexpr EditSpec kEdits[6] = {{"RedEdit", "R:", 255, 200},       {"GreenEdit", "G:", 255, 200},
                                         {"BlueEdit", "B:", 255, 200},      {"HueEdit", "H:", 359, 250},
                                         {"SaturationEdit", "S:", 100, 120}, {"BrightnessEdit", "L:", 100, 120}};
  const int wheelLeft = wheelBox_->Left();
  int labelLeft = wheelLeft;
  for (int i = 0; i < 6; ++i) {
    const EditSpec& spec = kEdits[i];
    auto* label = new TspSkinStdLabel(&form);
    label->SetAutoSize(false);
    label->SetFont(defaultLabelFont_.get());
    label->SetDefaultFont(defaultLabelFont_.get());
    label->UseSkinFont = UseSkinFont;
    label->SetSkinData(ctrlSkinData_);
    label->SetCaption(spec.label);
    // The fourth edit starts a second column to the right of the first.
    if (i == 3) labelLeft = edits_[0]->Left() + edits_[0]->Width() + 5;
    // Edits in a column stand 21 + 10 = 31 pixels apart, so a first one at 210 is followed by 241
    // and 272.
    const int top = i % 3 == 0 ? gridBottom + 10 : edits_[std::size_t(i - 1)]->Top() + 21 + 10;
    label->SetBounds(labelLeft, top + 2, label->Width(), label->Height());
    label->SetParent(&form);
    // Sized once, when everything it measures with is set.
    label->SetAutoSize(true);

    // Owned by the window, so each run's edits go with it.
    auto* edit = new TspSkinTrackEdit(&form);
    edits_[std::size_t(i)] = edit;
    edit->SetName(spec.name);
    edit->PopupKind = tbpLeft;
    edit->SetJumpWhenClick(true);
    edit->TrackBarWidth = spec.trackBarWidth;
    edit->MinValue = 0;
    edit->MaxValue = spec.maxValue;
    edit->SkinDataName = EditSkinDataName;
    edit->SetSkinData(ctrlSkinData_);
    // The top edit of a column stands after its own label. The two below take over its left edge,
    // so the column lines up although the labels differ in width.
    const int editLeft = i % 3 == 0 ? label->Left() + label->Width() + 5 : edits_[std::size_t(i - 1)]->Left();
    edit->SetBounds(editLeft, top, 50, 21);
    edit->SetParent(&form);
    // Set before OnChange is connected. form_ is already in place, so the handler would run and
    // use colorViewer_, which does not exist yet.
    edit->SetValue(0);
    if (i < 3) {
      edit->OnChange = [this](TObject* sender) { RGBEditChange(sender); };
    } else {
      edit->OnChange = [this](TObject* sender) { HSLEditChange(sender); };
    }
  }

  colorViewer_ = new TspColorViewer(&form);
  colorViewer_->SetName("ColorViewer");
  const int viewerLeft = edits_[3]->Left() + edits_[3]->Width() + 5;
  const int wheelRight = wheelLeft + kWheelSize;
  // The sample is a square that fills the width left between the second column and the wheel's
  // right edge.
  const int viewerSize = wheelRight - viewerLeft;
  colorViewer_->SetBounds(viewerLeft, wheelBox_->Top() + kWheelSize + 10, viewerSize, viewerSize);
  colorViewer_->SetParent(&form);

  const int buttonTop = edits_[5]->Top() + edits_[5]->Height() + 15;
  auto makeButton = [&](const char* name, const char* key, int left, int width) {
    auto* button = new TspSkinButton(&form);
    button->SetName(name);
    button->SetCanFocused(true);
    button->SetDefaultFont(defaultButtonFont_.get());
    button->UseSkinFont = UseSkinFont;
    button->SetDefaultHeight(25);
    button->SetSkinDataName(ButtonSkinDataName);
    button->SetSkinData(ctrlSkinData_);
    button->SetCaption(Text(key));
    button->SetBounds(left, buttonTop, width, 25);
    button->SetParent(&form);
    return button;
  };
  okButton_ = makeButton("OKButton", "MSG_BTN_OK", 5, 70);
  // A modal result on a button closes the window with that value, and mrOk is the one Execute
  // waits for.
  okButton_->ModalResult = mrOk;
  okButton_->SetDefault(true);
  cancelButton_ = makeButton("CancelButton", "MSG_BTN_CANCEL", 90, 70);
  cancelButton_->ModalResult = mrCancel;
  cancelButton_->Cancel = true;
  addButton_ = makeButton("AddCustomColorButton", "ADDCUSTOMCOLORBUTTON_CAP", wheelLeft, kWheelSize);
  // This button has no modal result, so the window stays open and several colours can be added in
  // one run.
  addButton_->OnClick = [this](TObject* sender) { AddCustomColorButtonClick(sender); };

  form.SetClientHeight(addButton_->Top() + addButton_->Height() + 10);
}

// ---- Keeping the parts in step ----

void TspSkinColorDialog::ShowRGB(int red, int green, int blue) {
  // While the flag is up, RGBEditChange returns at once. Without it, writing the first edit would
  // start another round of updates with the other two still old.
  FlagScope blocked(stopRGB_);
  edits_[0]->SetValue(red);
  edits_[1]->SetValue(green);
  edits_[2]->SetValue(blue);
}

void TspSkinColorDialog::ShowHSB(int red, int green, int blue) {
  int h, s, b;
  RGBToHSB(red, green, blue, h, s, b);
  // The same guard for the other three edits. It also keeps values rounded to whole numbers from
  // being converted back and altering the red, green and blue they came from.
  FlagScope blocked(stopHSL_);
  edits_[3]->SetValue(h);
  edits_[4]->SetValue(s);
  edits_[5]->SetValue(b);
}

void TspSkinColorDialog::PaletteFromRGB(int red, int green, int blue) {
  // When the change came from the wheel, the palette already holds the exact position, and setting
  // it again from RGB bytes could shift it.
  if (wheelSource_) return;
  // The markers are erased at their old place before the palette changes, because DrawCursor works
  // out where they are from the palette. DrawPSPPalette then draws them at the new place.
  DrawCursor();
  palette_->SetRGB(TRGB{std::uint8_t(red), std::uint8_t(green), std::uint8_t(blue)});
  DrawPSPPalette();
}

void TspSkinColorDialog::RGBEditChange(TObject*) {
  if (stopRGB_ || !form_) return;
  // Limited before the cast to BYTE, which would wrap: 300 would turn into 44.
  const int red = std::clamp(edits_[0]->Value(), 0, 255), green = std::clamp(edits_[1]->Value(), 0, 255),
            blue = std::clamp(edits_[2]->Value(), 0, 255);
  colorViewer_->SetColorValue(TColor(RGB(BYTE(red), BYTE(green), BYTE(blue))));
  // The sample, the other three edits and the wheel follow from here. ShowHSB blocks its own
  // handler, so the update ends after one round.
  ShowHSB(red, green, blue);
  PaletteFromRGB(red, green, blue);
}

void TspSkinColorDialog::HSLEditChange(TObject*) {
  if (stopHSL_ || !form_) return;
  int red, green, blue;
  HSBToRGB(std::clamp(edits_[3]->Value(), 0, 359), std::clamp(edits_[4]->Value(), 0, 100),
           std::clamp(edits_[5]->Value(), 0, 100), red, green, blue);
  colorViewer_->SetColorValue(TColor(RGB(BYTE(red), BYTE(green), BYTE(blue))));
  // Just the red, green and blue edits are rewritten; hue, saturation and brightness keep what the
  // user entered.
  ShowRGB(red, green, blue);
  PaletteFromRGB(red, green, blue);
}

void TspSkinColorDialog::GridChanged(TColor color) {
  // Both grids end up here. Neither group of edits is the source, so both are written with their
  // handlers blocked and the sample and wheel are set directly.
  if (!form_) return;
  int red, green, blue;
  SplitColor(color, red, green, blue);
  ShowRGB(red, green, blue);
  colorViewer_->SetColorValue(color);
  ShowHSB(red, green, blue);
  PaletteFromRGB(red, green, blue);
}

void TspSkinColorDialog::ColorGridChange(TObject*) {
  if (colorGrid_) GridChanged(colorGrid_->ColorValue());
}

void TspSkinColorDialog::CustomColorGridChange(TObject*) {
  if (customColorGrid_) GridChanged(customColorGrid_->ColorValue());
}

void TspSkinColorDialog::ChangeEdits() {
  if (!form_) return;
  // Unlike ShowRGB this leaves RGBEditChange running, as it has to update the sample and the other
  // edits. The flag makes PaletteFromRGB leave the palette and the markers to ActOnWheel.
  FlagScope fromWheel(wheelSource_);
  const TRGB c = palette_->RGB();
  edits_[0]->SetValue(c.R);
  edits_[1]->SetValue(c.G);
  edits_[2]->SetValue(c.B);
}

void TspSkinColorDialog::AddCustomColorButtonClick(TObject*) {
  if (customColorGrid_ && colorViewer_) customColorGrid_->AddColor(colorViewer_->ColorValue());
}

// ---- The wheel ----

void TspSkinColorDialog::InitPSPPalette() {
  if (!paletteImage_) return;
  TBitmap* bitmap = paletteImage_->Picture()->Bitmap();
  TCanvas* canvas = bitmap->Canvas();
  // Without a skin that has a panel, the area around the ring gets the plain button colour.
  // Otherwise the parent's background is copied in, so the corners blend with the window.
  if (!ctrlSkinData_ || ctrlSkinData_->Empty || ctrlSkinData_->GetControlIndex("panel") < 0) {
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(clBtnFace);
    canvas->FillRect(Rect(0, 0, bitmap->Width(), bitmap->Height()));
  } else {
    SPUtils::GetParentImage(wheelBox_, canvas);
  }
  // Hue number i is the colour (i / 359, 1, 0.47): red at the top, growing counter-clockwise.
  std::array<TRGB, 360> hues;
  // Worked out once per hue, as the loop below needs them for every pixel of the ring.
  for (int i = 0; i < 360; ++i) hues[std::size_t(i)] = TPSPColor::HSLToRGB(THSL{i / 359.0, 1.0, 0.47});
  const ScopedRegion ring = RingRegion(kWheelSize - kRingWidth);
  // Bounds the loops by the real bitmap, since PutPixel does no check of its own.
  const int limit = std::min({kWheelSize, bitmap->Width(), bitmap->Height()});
  for (int y = 0; y < limit; ++y) {
    for (int x = 0; x < limit; ++x) {
      if (!PtInRegion(ring.get(), x, y)) continue;
      int v = int(Round(CalcAngle3Points(98, 0, 98, 98, x, y)));
      // Rounding can turn 359.6 into 360, which would give index -1 below.
      if (v == 360) v = 0;
      // The angle runs clockwise from the top and the hue the other way, hence the subtraction:
      // straight left is 270, so hue 89, and straight right is 90, so hue 269.
      PutPixel(bitmap, x + circleOffset_, y, hues[std::size_t(359 - v)]);
    }
  }
  DrawPSPPalette();  // the square, then the cursors over it
}

// Repaints the square for the current hue, with saturation growing to the right and lightness
// downwards. The ring is not repainted, so the caller must have erased the old markers first;
// otherwise the old one on the ring stays.
void TspSkinColorDialog::DrawPSPPalette() {
  if (!paletteImage_) return;
  TBitmap* bitmap = paletteImage_->Picture()->Bitmap();
  const double hue = palette_->HSL().H;
  for (int y = kSquareLow; y <= kSquareHigh; ++y)
    for (int x = kSquareLow; x <= kSquareHigh; ++x)
      PutPixel(bitmap, x + squareOffset_, y,
               TPSPColor::HSLToRGB(THSL{hue, (x - kSquareLow) / 106.0, (y - kSquareLow) / 106.0}));
  DrawCursor();
  // The pixels were written straight into memory, so the picture has to be told that it changed.
  bitmap->SetModified(true);
}

// Toggles both markers at the position the palette holds now. Callers therefore come in pairs:
// once before palette_ changes, to erase, and once after, to draw.
void TspSkinColorDialog::DrawCursor() {
  if (!paletteImage_) return;
  TCanvas* canvas = paletteImage_->Picture()->Bitmap()->Canvas();
  canvas->Pen()->SetColor(clWhite);
  canvas->Pen()->SetMode(pmXor);
  canvas->Pen()->SetWidth(1);
  canvas->Brush()->SetStyle(bsClear);
  // Drawn twice, a circle is gone: the XOR pen erases what it drew.
  const THSL& hsl = palette_->HSL();
  const int sx = int(Round(106 * hsl.S + kSquareLow)) + squareOffset_;
  const int sy = int(Round(106 * hsl.L + kSquareLow));
  canvas->Ellipse(sx - 5, sy - 5, sx + 5, sy + 5);
  double rx, ry;
  // Starts from a point at the top of the ring and turns it counter-clockwise by the hue: 0.25
  // gives -90 degrees, which is the left side, in line with the colours painted there.
  CalcRotationPoint(kCentre, kCentre, -double(Round(hsl.H * 360)), kCentre, 10, rx, ry);
  const int cx = int(Round(rx)) + circleOffset_, cy = int(Round(ry));
  canvas->Ellipse(cx - 5, cy - 5, cx + 5, cy + 5);
  // Pen mode and brush go back to normal, so later drawing on this canvas does not invert pixels.
  canvas->Pen()->SetMode(pmCopy);
  canvas->Brush()->SetStyle(bsSolid);
}

// Acts on the part where the button went down, not on the one under the mouse, so a drag that
// leaves the ring or the square goes on steering it.
void TspSkinColorDialog::ActOnWheel(int x, int y) {
  if (!form_) return;
  if (zone_ == czpspPCircle) {
    int v = int(Round(CalcAngle3Points(kCentre, 0, kCentre, kCentre, x - circleOffset_, y)));
    if (v == 360) v = 0;
    // The same angle as in the painting, scaled to a byte: straight right is 90, so (359 - 90) /
    // 359 * 255 gives 191.
    const int hue = ByteOf((359 - v) / 359.0);
    THSLPSP bytes = palette_->HSLPSP();
    // Small moves often end on the same byte, and then nothing has to be redrawn.
    if (hue == bytes.H) return;
    DrawCursor();
    bytes.H = std::uint8_t(hue);
    palette_->SeTHSLPSP(bytes);
    ChangeEdits();
    // A new hue changes the whole square, so it is painted again, and that also puts the markers
    // back.
    DrawPSPPalette();
  } else if (zone_ == czpspPCar) {
    // A drag beyond the square stops at its nearest edge.
    x = std::clamp(x - squareOffset_, kSquareLow, kSquareHigh);
    y = std::clamp(y, kSquareLow, kSquareHigh);
    DrawCursor();
    THSLPSP bytes = palette_->HSLPSP();
    // Halfway across, 53 / 106 = 0.5 gives a saturation byte of 128.
    bytes.S = std::uint8_t(ByteOf((x - kSquareLow) / 106.0));
    bytes.L = std::uint8_t(ByteOf((y - kSquareLow) / 106.0));
    palette_->SeTHSLPSP(bytes);
    ChangeEdits();
    // The hue byte is untouched here, so the square is not repainted and moving the markers is
    // enough.
    DrawCursor();
    paletteImage_->Picture()->Bitmap()->SetModified(true);
  }
}

void TspSkinColorDialog::PalettePSPMouseDown(TObject*, TMouseButton button, TShiftState, int x, int y) {
  // The press fixes the zone for the whole drag. Any button sets it, but just the left one acts.
  if (x >= kSquareLow + squareOffset_ && x < kSquareHigh + squareOffset_ && y >= kSquareLow && y < kSquareHigh) {
    zone_ = czpspPCar;
  } else if (PtInRegion(RingRegion(kWheelSize - kRingWidth - 1).get(), x - circleOffset_, y)) {
    zone_ = czpspPCircle;
  } else {
    zone_ = czpspPnone;
  }
  if (button == mbLeft) ActOnWheel(x, y);
}

void TspSkinColorDialog::PalettePSPMouseMove(TObject*, TShiftState shift, int x, int y) {
  if (shift.Contains(ssLeft)) ActOnWheel(x, y);
}

void TspSkinColorDialog::PalettePSPMouseUp(TObject*, TMouseButton button, TShiftState, int x, int y) {
  // The last position is applied while the zone is still known; clearing it first would make
  // ActOnWheel do nothing.
  if (button == mbLeft) ActOnWheel(x, y);
  zone_ = czpspPnone;
}
