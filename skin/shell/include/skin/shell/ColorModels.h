// Colour models of the colour dialog: one colour held as red-green-blue, as hue-saturation-lightness
// reals and as hue-saturation-lightness bytes, and the hue-saturation-brightness routines its edits show.
#pragma once

#include <cstdint>

#include "vcl/Object.h"
#include "win32/SysColors.h"

struct TRGB {
  std::uint8_t R = 0, G = 0, B = 0;
  bool operator==(const TRGB&) const = default;
};

// Each part 0..1.
struct THSL {
  double H = 0, S = 0, L = 0;
};

// Each part 0..255.
struct THSLPSP {
  std::uint8_t H = 0, S = 0, L = 0;
  bool operator==(const THSLPSP&) const = default;
};

// One colour in all three forms at once, kept consistent by its setters; black at creation.
class TPSPColor : public TObject {
 public:
  const TRGB& RGB() const { return rgb_; }
  const THSL& HSL() const { return hsl_; }
  const THSLPSP& HSLPSP() const { return hslPsp_; }

  void SetRGB(TRGB value);
  void SeTHSL(const THSL& value);
  void SeTHSLPSP(THSLPSP value);
  void Assign(const TPSPColor* source);

  static THSL RGBToHSL(TRGB value);
  static TRGB HSLToRGB(const THSL& value);
  // Between this colour's own real and byte forms.
  void HSLToHSLPSP();
  void HSLPSPToHSL();

 private:
  TRGB rgb_;
  THSL hsl_;
  THSLPSP hslPsp_;
};

// The three bytes of a plain colour (0x00BBGGRR).
void SplitColor(TColor color, int& red, int& green, int& blue);
// Hue 0..359, saturation and brightness 0..100, as the dialog's "H:", "S:" and "L:" edits show them.
void RGBToHSB(int red, int green, int blue, int& H, int& S, int& B);
void HSBToRGB(int H, int S, int B, int& red, int& green, int& blue);
