// Object records of a skin: one class per [SKINOBJECTS] type word (form buttons, caption, labels,
// gauges, menu item looks...), each reading and writing its own section through one field table.
#pragma once

#include <string>

#include "skin/data/NamedRecord.h"

// Base of every object record: a skin object placed on the form picture.
class TspDataSkinObject : public TspSkinNamedRecord {
 public:
  explicit TspDataSkinObject(const std::string& name);
  static const SkinData::RecordTable& Fields();

  std::string hint{};
  bool skinrectinapicture{};
  TRect skinrect{};
  TRect activeskinrect{};
  TRect inactiveskinrect{};
  bool morphing{};
  TMorphKind morphkind{};
  int activepictureindex{};
  int cursorindex{};
  bool rollup{};
};

// [SKINOBJECTS] type word "userobject": an area the application paints. It reads and writes only
// rollup, skinrect and cursorindex; its other fields keep their construction values.
class TspDataUserObject : public TspDataSkinObject {
 public:
  explicit TspDataUserObject(const std::string& name);
  static const SkinData::RecordTable& Fields();
};

// [SKINOBJECTS] type word "button".
class TspDataSkinButton : public TspDataSkinObject {
 public:
  explicit TspDataSkinButton(const std::string& name);
  static const SkinData::RecordTable& Fields();

  int groupindex{};
  TRect downrect{};
  TRect disableskinrsect{};
};

// [SKINOBJECTS] type word "stdbutton".
class TspDataSkinStdButton : public TspDataSkinButton {
 public:
  explicit TspDataSkinStdButton(const std::string& name);
  static const SkinData::RecordTable& Fields();

  TStdCommand command{};
  TRect restorerect{};
  TRect restoreactiverect{};
  TRect restoredownrect{};
  TRect restoreinactiverect{};
};

// [SKINOBJECTS] type word "mainmenubarbutton".
class TspDataSkinMainMenuBarButton : public TspDataSkinStdButton {
 public:
  using TspDataSkinStdButton::TspDataSkinStdButton;
};

// [SKINOBJECTS] type word "caption".
class TspDataSkinCaption : public TspDataSkinObject {
 public:
  explicit TspDataSkinCaption(const std::string& name);
  static const SkinData::RecordTable& Fields();

  std::string fontname{};
  int fontheight{};
  TFontStyles fontstyle{};
  TColor fontcolor{};
  TColor activefontcolor{};
  TColor shadowcolor{};
  TColor activeshadowcolor{};
  bool shadow{};
  TAlignment alignment{};
  TRect textrect{};
  bool defaultcaption{};
  TRect framerect{};
  TRect activeframerect{};
  int frameleftoffset{};
  int framerightoffset{};
  TRect frametextrect{};
  bool light{};
  TColor lightcolor{};
  TColor activelightcolor{};
  bool stretcheffect{};
  TRect animateskinrect{};
  int framecount{};
  int animateinterval{};
  bool inactiveanimation{};
  bool fullframe{};
};

// [SKINOBJECTS] type word "menuitem".
class TspDataSkinMenuItem : public TspDataSkinObject {
 public:
  explicit TspDataSkinMenuItem(const std::string& name);
  static const SkinData::RecordTable& Fields();

  TRect dividerrect{};
  int dividerleftoffset{};
  int dividerrightoffset{};
  int itemleftoffset{};
  int itemrightoffset{};
  std::string fontname{};
  int fontheight{};
  TFontStyles fontstyle{};
  TColor unenabledfontcolor{};
  TColor fontcolor{};
  TColor activefontcolor{};
  TRect textrect{};
  bool stretcheffect{};
  bool dividerstretcheffect{};
  bool inactivestretcheffect{};
  TRect animateskinrect{};
  int framecount{};
  int animateinterval{};
  bool inactiveanimation{};
  TRect imagerect{};
  bool useimagecolor{};
  TColor imagecolor{};
  TColor activeimagecolor{};
};

// [SKINOBJECTS] type word "mainmenuitem".
class TspDataSkinMainMenuItem : public TspDataSkinObject {
 public:
  explicit TspDataSkinMainMenuItem(const std::string& name);
  static const SkinData::RecordTable& Fields();

  TRect downrect{};
  std::string fontname{};
  int fontheight{};
  TFontStyles fontstyle{};
  TColor fontcolor{};
  TColor activefontcolor{};
  TColor downfontcolor{};
  TColor unenabledfontColor{};
  TRect textrect{};
  int itemleftoffset{};
  int itemrightoffset{};
  bool stretcheffect{};
  TRect animateskinrect{};
  int framecount{};
  int animateinterval{};
  bool inactiveanimation{};
};

// [SKINOBJECTS] type word "mainmenubaritem".
class TspDataSkinMainMenuBarItem : public TspDataSkinMainMenuItem {
 public:
  using TspDataSkinMainMenuItem::TspDataSkinMainMenuItem;
};

// [SKINOBJECTS] type word "label".
class TspDataSkinLabel : public TspDataSkinObject {
 public:
  explicit TspDataSkinLabel(const std::string& name);
  static const SkinData::RecordTable& Fields();

  std::string fontName{};
  int fontheight{};
  TFontStyles fontstyle{};
  TColor fontcolor{};
  TColor activefontcolor{};
  TAlignment alignment{};
  std::string textvalue{};
};

// [SKINOBJECTS] type word "bitlabel".
class TspDataSkinBitLabel : public TspDataSkinObject {
 public:
  explicit TspDataSkinBitLabel(const std::string& name);
  void LoadFromFile(const TCustomIniFile& ini) override;
  static const SkinData::RecordTable& Fields();

  SkinData::LineList symbols{};
  std::string textvalue{};
  int symbolwidth{};
  int symbolheight{};
  bool transparent{};
  TColor transparentcolor{};
};

// [SKINOBJECTS] type word "gauge".
class TspDataSkinGauge : public TspDataSkinObject {
 public:
  explicit TspDataSkinGauge(const std::string& name);
  static const SkinData::RecordTable& Fields();

  int minvalue{};
  int maxvalue{};
  TGaugeKind kind{};
};

// [SKINOBJECTS] type word "trackbar".
class TspDataSkinTrackBar : public TspDataSkinObject {
 public:
  explicit TspDataSkinTrackBar(const std::string& name);
  void LoadFromFile(const TCustomIniFile& ini) override;
  static const SkinData::RecordTable& Fields();

  TRect buttonrect{};
  TRect activebuttonrect{};
  TPoint beginpoint{};
  TPoint endpoint{};
  int minvalue{};
  int maxvalue{};
  bool mousedownchangevalue{};
  bool buttontransparent{};
  TColor buttontransparentcolor{};
};

// Base of the frame gauge and frame regulator object records: a value range shown as one of a
// strip of frames, under the same keys in both.
class TspDataSkinFrameObject : public TspDataSkinObject {
 public:
  explicit TspDataSkinFrameObject(const std::string& name);
  static const SkinData::RecordTable& Fields();

  int minvalue{};
  int maxvalue{};
  int countframes{};
  TFramesPlacement framesplacement{};
};

// [SKINOBJECTS] type word "framegauge".
class TspDataSkinFrameGaugeObject : public TspDataSkinFrameObject {
 public:
  using TspDataSkinFrameObject::TspDataSkinFrameObject;
};

// [SKINOBJECTS] type word "frameregulator".
class TspDataSkinFrameRegulatorObject : public TspDataSkinFrameObject {
 public:
  explicit TspDataSkinFrameRegulatorObject(const std::string& name);
  static const SkinData::RecordTable& Fields();

  TRegulatorKind kind{};
};

// [SKINOBJECTS] type word "switch".
class TspDataSkinSwitch : public TspDataSkinObject {
 public:
  using TspDataSkinObject::TspDataSkinObject;
};

// [SKINOBJECTS] type word "animate".
class TspDataSkinAnimate : public TspDataSkinObject {
 public:
  explicit TspDataSkinAnimate(const std::string& name);
  void LoadFromFile(const TCustomIniFile& ini) override;
  static const SkinData::RecordTable& Fields();

  int countframes{};
  bool cycle{};
  bool buttonstyle{};
  int timerinterval{};
  TStdCommand command{};
  TRect downskinrect{};
  TRect restorerect{};
  TRect restoreactiverect{};
  TRect restoredownrect{};
  TRect restoreinactiverect{};
};
