// Text of skinned controls.
#include "skin/draw/SkinText.h"

#include <functional>

#include "skin/data/Geometry.h"
#include "win32/Gdi.h"
#include "win32/Text.h"
#include "win32/Utf8.h"
#include "win32/Windows.h"

namespace SPUtils {

// Measures, shortens and draws control text. SPDrawSkinText serves both drawing and measuring,
// since DT_CALCRECT makes DrawText resize the rectangle instead of painting. The two CorrectTextby
// functions share Shorten and differ only in how they measure.
int SPDrawSkinText(TCanvas* Cnvs, const std::string& S, TRect& R, UINT Flag) {
  // Measuring makes the canvas select its font into the device context first.
  Cnvs->TextWidth("");
  return DrawText(Cnvs->Handle(), S.c_str(), int(S.size()), &R, Flag);
}

namespace {

TRect Measure(TCanvas* C, const std::string& text) {
  TRect r = Rect(0, 0, 0, 0);
  SPDrawSkinText(C, text, r, DT_CALCRECT);
  return r;
}

// Text that fits is left alone. Otherwise characters go from the end until the rest plus the dots
// fits; if nothing fits, the result is just the dots, even when they are wider than `width`.
void Shorten(std::string& text, int width, const std::function<int(const std::string&)>& measure) {
  if (measure(text) <= width) return;
  while (!text.empty()) {
    text.erase(platform::utf8::Previous(text, text.size()));
    if (measure(text + "...") <= width) break;
  }
  text += "...";
}

}  // namespace

int CalcTextWidthW(TCanvas* C, const std::string& Text) { return RectWidth(Measure(C, Text)); }
int CalcTextHeightW(TCanvas* C, const std::string& Text) { return RectHeight(Measure(C, Text)); }

void CorrectTextbyWidth(TCanvas* C, std::string& S, int W) {
  Shorten(S, W, [C](const std::string& t) { return C->TextWidth(t); });
}

void CorrectTextbyWidthW(TCanvas* C, std::string& S, int W) {
  Shorten(S, W, [C](const std::string& t) { return CalcTextWidthW(C, t); });
}

void SPDrawText(TCanvas* Cnvs, const std::string& S, const TRect& R) {
  if (S.empty()) return;
  TRect r = R;
  SPDrawSkinText(Cnvs, S, r, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
}

void SPDrawText3(TCanvas* Cnvs, const std::string& S, const TRect& R, int Offset) {
  if (S.empty()) return;
  // Centres the text by height: top 10, height 20 and text height 13 give 10 + 10 - 6 = 14.
  const int y = R.top + RectHeight(R) / 2 - Cnvs->TextHeight(S) / 2;
  Cnvs->TextRect(R, R.left + Offset + 2, y, S);
}

void SPDrawText2(TCanvas* Cnvs, const std::string& S, const TRect& R) { SPDrawText3(Cnvs, S, R, 0); }

int FontLineHeight(TFont* font) {
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, font->Handle());
  TEXTMETRIC metrics{};
  GetTextMetrics(dc, &metrics);
  // The old font goes back before the shared screen DC is released.
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  return int(metrics.tmHeight);
}

}  // namespace SPUtils
