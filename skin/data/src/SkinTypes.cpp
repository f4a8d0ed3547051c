// The INI words of the skin enumerations.

#include "skin/data/SkinTypes.h"

namespace SkinData {

namespace {
// Translates skin enumerations to their INI words and back by position: a word's index in its
// array is the enumerator's value, so each array has to keep the order of its enumeration. Unknown
// words and values fall back to the set's `other`.
constexpr const char* kStretch[] = {"stfull", "sthorz", "stvert"};
constexpr const char* kMorph[] = {"mkdefault",   "mkgradient",   "mkleftgradient", "mkrightgradient",
                                  "mkleftslide", "mkrightslide", "mkpush"};
constexpr const char* kEffect[] = {"iebrightness", "iedarkness", "iegrayscale", "ienoise", "iesplitblur", "ieinvert"};
constexpr const char* kCommand[] = {"cmclose",   "cmmaximize", "cmminimize",      "cmsysmenu",
                                    "cmdefault", "cmrollup",   "cmminimizetotray"};
constexpr const char* kPlacement[] = {"fphorizontal", "fpvertical"};
constexpr const char* kRegulator[] = {"rkround", "rkhorizontal", "rkvertical"};
constexpr const char* kGauge[] = {"gkhorizontal", "gkvertical"};
}  // namespace

const EnumWords kStretchTypeWords{kStretch, spstFull, spstHorz};
const EnumWords kMorphKindWords{kMorph, mkDefault, mkDefault};
const EnumWords kInActiveEffectWords{kEffect, ieBrightness, ieGrayScale};
const EnumWords kStdCommandWords{kCommand, cmDefault, cmMinimizeToTray};
const EnumWords kFramesPlacementWords{kPlacement, fpHorizontal, fpVertical};
const EnumWords kRegulatorKindWords{kRegulator, rkRound, rkVertical};
const EnumWords kGaugeKindWords{kGauge, gkHorizontal, gkVertical};

// The comparison is exact, case included: with kStretch "stvert" gives 2, while "StVert" gives
// `other`.
int EnumWords::ValueOf(const std::string& word) const {
  for (std::size_t i = 0; i < words.size(); ++i)
    if (word == words[i]) return int(i);
  return other;
}

const char* EnumWords::WordOf(int value) const {
  // A value of 3 with the three kStretch words would read past the array, so the word of `other`
  // is written instead. `other` is not checked and has to be a valid index itself.
  if (value < 0 || std::size_t(value) >= words.size()) return words[std::size_t(other)];
  return words[std::size_t(value)];
}

}  // namespace SkinData
