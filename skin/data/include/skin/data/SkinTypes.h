// The skin library's one-byte enumerations and the INI words that name their values.
#pragma once

#include <cstdint>
#include <span>
#include <string>

enum TspStretchType : std::uint8_t { spstFull, spstHorz, spstVert };
enum TMorphKind : std::uint8_t {
  mkDefault,
  mkGradient,
  mkLeftGradient,
  mkRightGradient,
  mkLeftSlide,
  mkRightSlide,
  mkPush
};
enum TspInActiveEffect : std::uint8_t { ieBrightness, ieDarkness, ieGrayScale, ieNoise, ieSplitBlur, ieInvert };
enum TStdCommand : std::uint8_t { cmClose, cmMaximize, cmMinimize, cmSysMenu, cmDefault, cmRollUp, cmMinimizeToTray };
enum TFramesPlacement : std::uint8_t { fpHorizontal, fpVertical };
enum TRegulatorKind : std::uint8_t { rkRound, rkHorizontal, rkVertical };
enum TGaugeKind : std::uint8_t { gkHorizontal, gkVertical };
enum TTrackKind : std::uint8_t { tkHorizontal, tkVertical };

namespace SkinData {

// The words of one enumeration in value order. Words are compared exactly; a key that is absent
// reads as `missing`, a word that is not listed as `other`.
struct EnumWords {
  std::span<const char* const> words;
  int missing;
  int other;

  int ValueOf(const std::string& word) const;
  const char* WordOf(int value) const;
};

extern const EnumWords kStretchTypeWords;
extern const EnumWords kMorphKindWords;
extern const EnumWords kInActiveEffectWords;
extern const EnumWords kStdCommandWords;
extern const EnumWords kFramesPlacementWords;
extern const EnumWords kRegulatorKindWords;
extern const EnumWords kGaugeKindWords;

}  // namespace SkinData
