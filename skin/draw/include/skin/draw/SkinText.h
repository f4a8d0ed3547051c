// Text of skinned controls: drawing and measuring in the canvas's font, and captions shortened
// with "..." to fit a width. Texts are UTF-8, which is also the platform's ANSI code page, so the
// wide and the plain routines take the same strings; a shortened text never splits a character.
#pragma once

#include <string>

#include "vcl/Canvas.h"

namespace SPUtils {

// The platform's DrawText in the canvas's font (with DT_CALCRECT it only measures into `R`);
// returns its result, the text's height.
int SPDrawSkinText(TCanvas* Cnvs, const std::string& S, TRect& R, UINT Flag);
int CalcTextWidthW(TCanvas* C, const std::string& Text);
int CalcTextHeightW(TCanvas* C, const std::string& Text);
// The height of a line in `font` as the screen measures it (its text metric's height): the height
// an inner edit field takes.
int FontLineHeight(TFont* font);

// Leaves a text that fits unchanged; otherwise the longest prefix that fits with "..." appended,
// or "..." alone.
void CorrectTextbyWidth(TCanvas* C, std::string& S, int W);
void CorrectTextbyWidthW(TCanvas* C, std::string& S, int W);

// One line, vertically centred, from the rectangle's left. Nothing for an empty text.
void SPDrawText(TCanvas* Cnvs, const std::string& S, const TRect& R);
// Clipped to the rectangle at left + 2, top + height div 2 - text height div 2.
void SPDrawText2(TCanvas* Cnvs, const std::string& S, const TRect& R);
// As SPDrawText2 from left + Offset + 2.
void SPDrawText3(TCanvas* Cnvs, const std::string& S, const TRect& R, int Offset);

}  // namespace SPUtils
