// The skin's fixed-section records: the popup-menu window frame [POPUPWINDOW], the hint window
// [HINTWINDOW] and the ten skin colours [SKINCOLORS].
#pragma once

#include <string>

#include "skin/data/RecordFields.h"
#include "vcl/IniFiles.h"
#include "vcl/Object.h"

// Base of the fixed-section records: `Record` names its section (kSection) and its field table
// (Fields()); reading, writing, visiting and copying go through that table.
template <class Record>
class TspSkinSectionRecord : public TObject {
 public:
  // Reads the section; missing keys take their defaults.
  void LoadFromFile(const TCustomIniFile& ini) {
    SkinData::ReadFields(Record::Fields(), Self(), ini, Record::kSection);
  }
  // Erases the section and writes every key.
  void SaveToFile(TCustomIniFile& ini) const {
    ini.EraseSection(Record::kSection);
    SkinData::WriteFields(Record::Fields(), Self(), ini, Record::kSection);
  }
  void VisitFields(const SkinData::FieldVisitor& visit) const {
    SkinData::VisitFields(Record::Fields(), Self(), visit);
  }
  void AssignFields(const Record& source) { SkinData::CopyFields(Record::Fields(), &source, Self()); }

 protected:
  // The fields' construction values; the record's constructor calls it once its members exist.
  void ConstructFields() { SkinData::ConstructFields(Record::Fields().rows, Self()); }

 private:
  Record* Self() { return static_cast<Record*>(this); }
  const Record* Self() const { return static_cast<const Record*>(this); }
};

// The frame of skinned popup-menu windows, section [POPUPWINDOW].
class TspDataSkinPopupWindow : public TspSkinSectionRecord<TspDataSkinPopupWindow> {
 public:
  TspDataSkinPopupWindow();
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
class TspDataSkinHintWindow : public TspSkinSectionRecord<TspDataSkinHintWindow> {
 public:
  TspDataSkinHintWindow();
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
class TspSkinColors : public TspSkinSectionRecord<TspSkinColors> {
 public:
  TspSkinColors();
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
