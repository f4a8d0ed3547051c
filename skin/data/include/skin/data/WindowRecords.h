// The skin's fixed-section records: the popup-menu window frame [POPUPWINDOW], the hint window
// [HINTWINDOW] and the ten skin colours [SKINCOLORS].
#pragma once

#include <string>

#include "skin/data/RecordFields.h"
#include "vcl/IniFiles.h"
#include "vcl/Object.h"

// The frame of skinned popup-menu windows, section [POPUPWINDOW].
class TspDataSkinPopupWindow : public TObject {
 public:
  TspDataSkinPopupWindow();
  // Reads section [POPUPWINDOW]; missing keys take their defaults.
  void LoadFromFile(const TCustomIniFile& ini);
  // Erases section [POPUPWINDOW] and writes every key.
  void SaveToFile(TCustomIniFile& ini) const;
  void VisitFields(const SkinData::FieldVisitor& visit) const;
  void AssignFields(const TspDataSkinPopupWindow& source);
  static const SkinData::RecordTable& Fields();
  static constexpr const char* kSection = "POPUPWINDOW";

  int windowpictureindex{};
  int maskpictureindex{};
  TPoint lefttoppoint{};
  TPoint righttoppoint{};
  TPoint leftbottompoint{};
  TPoint rightbottompoint{};
  TRect itemsrect{};
  TColor scrollmarkercolor{};
  TColor scrollmarkeractivecolor{};
  int cursorindex{};
  bool topstretch{};
  bool leftstretch{};
  bool rightstretch{};
  bool bottomstretch{};
  bool stretcheffect{};
  TspStretchType stretchtype{};
};

// The frame and font of the skinned hint window, section [HINTWINDOW].
class TspDataSkinHintWindow : public TObject {
 public:
  TspDataSkinHintWindow();
  // Reads section [HINTWINDOW]; missing keys take their defaults.
  void LoadFromFile(const TCustomIniFile& ini);
  // Erases section [HINTWINDOW] and writes every key.
  void SaveToFile(TCustomIniFile& ini) const;
  void VisitFields(const SkinData::FieldVisitor& visit) const;
  void AssignFields(const TspDataSkinHintWindow& source);
  static const SkinData::RecordTable& Fields();
  static constexpr const char* kSection = "HINTWINDOW";

  int windowpictureindex{};
  int maskpictureindex{};
  TPoint lefttoppoint{};
  TPoint righttoppoint{};
  TPoint leftbottompoint{};
  TPoint rightbottompoint{};
  TRect clientrect{};
  std::string fontname{};
  TFontStyles fontstyle{};
  int fontheight{};
  TColor fontcolor{};
  bool topstretch{};
  bool leftstretch{};
  bool rightstretch{};
  bool bottomstretch{};
  bool stretcheffect{};
  TspStretchType stretchtype{};
};

// The ten skin colours, section [SKINCOLORS], used in place of the system colours.
class TspSkinColors : public TObject {
 public:
  TspSkinColors();
  // Reads section [SKINCOLORS]; missing keys take their defaults.
  void LoadFromFile(const TCustomIniFile& ini);
  // Erases section [SKINCOLORS] and writes every key.
  void SaveToFile(TCustomIniFile& ini) const;
  void VisitFields(const SkinData::FieldVisitor& visit) const;
  void AssignFields(const TspSkinColors& source);
  // The system colours of the ten parts (a skin that was only cleared); a load without the
  // section gives 0 instead.
  void SetColorsToDefault();
  static const SkinData::RecordTable& Fields();
  static constexpr const char* kSection = "SKINCOLORS";

  TColor cbtnface{};
  TColor cbtntext{};
  TColor cwindow{};
  TColor cwindowtext{};
  TColor chighlight{};
  TColor chighlighttext{};
  TColor cbtnhighlight{};
  TColor cbtnshadow{};
  TColor c3dlight{};
  TColor c3ddkshadow{};
};
