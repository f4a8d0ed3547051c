// Field tables and section readers and writers of the object records, with the rules a table
// cannot hold (the user object's three keys; no morphing for track bars, animations and bit labels).

#include "skin/data/ObjectRecords.h"

using namespace SkinData;

const FieldTable<TspDataSkinObject>& TspDataSkinObject::Fields() {
  static const FieldTable<TspDataSkinObject> table = {
      {{"hint", "hint", ValueForm::Text, {0, ""}, {0, ""}, 1, 1}, &TspDataSkinObject::hint},
      {{"skinrectinapicture", "skinrectinapicture", ValueForm::Boolean, {0}, {0}, 4, 4},
       &TspDataSkinObject::skinrectinapicture},
      {{"skinrect", "skinrect", ValueForm::Rect, {}, {}, 6, 6}, &TspDataSkinObject::skinrect},
      {{"activeskinrect", "activeskinrect", ValueForm::Rect, {}, {}, 7, 7}, &TspDataSkinObject::activeskinrect},
      {{"inactiveskinrect", "inactiveskinrect", ValueForm::Rect, {}, {}, 8, 8}, &TspDataSkinObject::inactiveskinrect},
      {{"morphing", "morphing", ValueForm::Boolean, {0}, {0}, 9, 9}, &TspDataSkinObject::morphing},
      {{"morphkind", "morphkind", ValueForm::MorphKind, {mkDefault}, {mkDefault}, 10, 10},
       &TspDataSkinObject::morphkind},
      {{"activepictureindex", "activepictureindex", ValueForm::Integer, {-1}, {-1}, 3, 3},
       &TspDataSkinObject::activepictureindex},
      {{"cursorindex", "cursorindex", ValueForm::Integer, {-1}, {-1}, 5, 5}, &TspDataSkinObject::cursorindex},
      {{"rollup", "rollup", ValueForm::Boolean, {0}, {0}, 2, 2}, &TspDataSkinObject::rollup},
  };
  return table;
}

TspDataSkinObject::TspDataSkinObject(const std::string& name) : IDName(name) { ConstructFields(*this, Fields()); }

void TspDataSkinObject::LoadFromFile(const TCustomIniFile& ini) { ReadFields(*this, Fields(), ini, IDName); }

void TspDataSkinObject::SaveToFile(TCustomIniFile& ini) {
  ini.EraseSection(IDName);
  WriteFields(*this, Fields(), ini, IDName);
}

void TspDataSkinObject::VisitFields(const FieldVisitor& visit) const { SkinData::VisitFields(*this, Fields(), visit); }

const FieldTable<TspDataUserObject>& TspDataUserObject::Fields() {
  static const FieldTable<TspDataUserObject> table = {
      {{"rollup", "rollup", ValueForm::Boolean, {0}, {0}, 1, 1},
       static_cast<bool TspDataUserObject::*>(&TspDataSkinObject::rollup)},
      {{"skinrect", "skinrect", ValueForm::Rect, {}, {}, 2, 2},
       static_cast<TRect TspDataUserObject::*>(&TspDataSkinObject::skinrect)},
      {{"cursorindex", "cursorindex", ValueForm::Integer, {-1}, {-1}, 3, 3},
       static_cast<int TspDataUserObject::*>(&TspDataSkinObject::cursorindex)},
  };
  return table;
}

TspDataUserObject::TspDataUserObject(const std::string& name) : TspDataSkinObject(name) {}

// Reads only its three keys: the parent's other keys do not belong to a user object.
void TspDataUserObject::LoadFromFile(const TCustomIniFile& ini) { ReadFields(*this, Fields(), ini, IDName); }

void TspDataUserObject::SaveToFile(TCustomIniFile& ini) {
  ini.EraseSection(IDName);
  WriteFields(*this, Fields(), ini, IDName);
}

void TspDataUserObject::VisitFields(const FieldVisitor& visit) const { SkinData::VisitFields(*this, Fields(), visit); }

const FieldTable<TspDataSkinButton>& TspDataSkinButton::Fields() {
  static const FieldTable<TspDataSkinButton> table = {
      {{"groupindex", "groupindex", ValueForm::Integer, {-1}, {-1}, 3, 3}, &TspDataSkinButton::groupindex},
      {{"downrect", "downrect", ValueForm::Rect, {}, {}, 1, 1}, &TspDataSkinButton::downrect},
      {{"disableskinrsect", "disableskinrsect", ValueForm::Rect, {}, {}, 2, 2}, &TspDataSkinButton::disableskinrsect},
  };
  return table;
}

TspDataSkinButton::TspDataSkinButton(const std::string& name) : TspDataSkinObject(name) {
  ConstructFields(*this, Fields());
}

void TspDataSkinButton::LoadFromFile(const TCustomIniFile& ini) {
  TspDataSkinObject::LoadFromFile(ini);
  ReadFields(*this, Fields(), ini, IDName);
}

void TspDataSkinButton::SaveToFile(TCustomIniFile& ini) {
  TspDataSkinObject::SaveToFile(ini);
  WriteFields(*this, Fields(), ini, IDName);
}

void TspDataSkinButton::VisitFields(const FieldVisitor& visit) const {
  TspDataSkinObject::VisitFields(visit);
  SkinData::VisitFields(*this, Fields(), visit);
}

const FieldTable<TspDataSkinStdButton>& TspDataSkinStdButton::Fields() {
  static const FieldTable<TspDataSkinStdButton> table = {
      {{"command", "command", ValueForm::Command, {cmDefault}, {cmDefault}, 1, 1}, &TspDataSkinStdButton::command},
      {{"restorerect", "restorerect", ValueForm::Rect, {}, {}, 2, 2}, &TspDataSkinStdButton::restorerect},
      {{"restoreactiverect", "restoreactiverect", ValueForm::Rect, {}, {}, 3, 3},
       &TspDataSkinStdButton::restoreactiverect},
      {{"restoredownrect", "restoredownrect", ValueForm::Rect, {}, {}, 4, 4}, &TspDataSkinStdButton::restoredownrect},
      {{"restoreinactiverect", "restoreinactiverect", ValueForm::Rect, {}, {}, 5, 5},
       &TspDataSkinStdButton::restoreinactiverect},
  };
  return table;
}

TspDataSkinStdButton::TspDataSkinStdButton(const std::string& name) : TspDataSkinButton(name) {
  ConstructFields(*this, Fields());
}

void TspDataSkinStdButton::LoadFromFile(const TCustomIniFile& ini) {
  TspDataSkinButton::LoadFromFile(ini);
  ReadFields(*this, Fields(), ini, IDName);
}

void TspDataSkinStdButton::SaveToFile(TCustomIniFile& ini) {
  TspDataSkinButton::SaveToFile(ini);
  WriteFields(*this, Fields(), ini, IDName);
}

void TspDataSkinStdButton::VisitFields(const FieldVisitor& visit) const {
  TspDataSkinButton::VisitFields(visit);
  SkinData::VisitFields(*this, Fields(), visit);
}

const FieldTable<TspDataSkinCaption>& TspDataSkinCaption::Fields() {
  static const FieldTable<TspDataSkinCaption> table = {
      {{"fontname", "fontname", ValueForm::Text, {0, "Arial"}, {0, "Arial"}, 3, 3}, &TspDataSkinCaption::fontname},
      {{"fontheight", "fontheight", ValueForm::Integer, {14}, {14}, 4, 4}, &TspDataSkinCaption::fontheight},
      {{"fontstyle", "fontstyle", ValueForm::FontStyle, {}, {}, 5, 5}, &TspDataSkinCaption::fontstyle},
      {{"fontcolor", "fontcolor", ValueForm::Colour, {0}, {0}, 6, 6}, &TspDataSkinCaption::fontcolor},
      {{"activefontcolor", "activefontcolor", ValueForm::Colour, {0}, {0}, 7, 7}, &TspDataSkinCaption::activefontcolor},
      {{"shadowcolor", "shadowcolor", ValueForm::Colour, {0}, {0}, 10, 13}, &TspDataSkinCaption::shadowcolor},
      {{"activeshadowcolor", "activeshadowcolor", ValueForm::Colour, {0}, {0}, 14, 14},
       &TspDataSkinCaption::activeshadowcolor},
      {{"shadow", "shadow", ValueForm::Boolean, {0}, {0}, 9, 12}, &TspDataSkinCaption::shadow},
      {{"alignment", "alignment", ValueForm::Alignment, {taCenter}, {taCenter}, 8, 8}, &TspDataSkinCaption::alignment},
      {{"textrect", "textrect", ValueForm::Rect, {}, {}, 2, 2}, &TspDataSkinCaption::textrect},
      {{"defaultcaption", "defaultcaption", ValueForm::Boolean, {0}, {0}, 1, 1}, &TspDataSkinCaption::defaultcaption},
      {{"framerect", "framerect", ValueForm::Rect, {}, {}, 15, 15}, &TspDataSkinCaption::framerect},
      {{"activeframerect", "activeframerect", ValueForm::Rect, {}, {}, 16, 16}, &TspDataSkinCaption::activeframerect},
      {{"frameleftoffset", "frameleftoffset", ValueForm::Integer, {0}, {0}, 18, 18},
       &TspDataSkinCaption::frameleftoffset},
      {{"framerightoffset", "framerightoffset", ValueForm::Integer, {0}, {0}, 19, 19},
       &TspDataSkinCaption::framerightoffset},
      {{"frametextrect", "frametextrect", ValueForm::Rect, {}, {}, 17, 17}, &TspDataSkinCaption::frametextrect},
      {{"light", "light", ValueForm::Boolean, {0}, {0}, 11, 9}, &TspDataSkinCaption::light},
      {{"lightcolor", "lightcolor", ValueForm::Colour, {0}, {0}, 12, 10}, &TspDataSkinCaption::lightcolor},
      {{"activelightcolor", "activelightcolor", ValueForm::Colour, {0}, {0}, 13, 11},
       &TspDataSkinCaption::activelightcolor},
      {{"stretcheffect", "stretcheffect", ValueForm::Boolean, {0}, {0}, 20, 20}, &TspDataSkinCaption::stretcheffect},
      {{"animateskinrect", "animateskinrect", ValueForm::Rect, {}, {}, 21, 21}, &TspDataSkinCaption::animateskinrect},
      {{"framecount", "framecount", ValueForm::Integer, {0}, {0}, 22, 22}, &TspDataSkinCaption::framecount},
      {{"animateinterval", "animateinterval", ValueForm::Integer, {25}, {25}, 23, 23},
       &TspDataSkinCaption::animateinterval},
      {{"inactiveanimation", "inactiveanimation", ValueForm::Boolean, {0}, {0}, 24, 24},
       &TspDataSkinCaption::inactiveanimation},
      {{"fullframe", "fullframe", ValueForm::Boolean, {0}, {0}, 25, 25}, &TspDataSkinCaption::fullframe},
  };
  return table;
}

TspDataSkinCaption::TspDataSkinCaption(const std::string& name) : TspDataSkinObject(name) {
  ConstructFields(*this, Fields());
}

void TspDataSkinCaption::LoadFromFile(const TCustomIniFile& ini) {
  TspDataSkinObject::LoadFromFile(ini);
  ReadFields(*this, Fields(), ini, IDName);
}

void TspDataSkinCaption::SaveToFile(TCustomIniFile& ini) {
  TspDataSkinObject::SaveToFile(ini);
  WriteFields(*this, Fields(), ini, IDName);
}

void TspDataSkinCaption::VisitFields(const FieldVisitor& visit) const {
  TspDataSkinObject::VisitFields(visit);
  SkinData::VisitFields(*this, Fields(), visit);
}

const FieldTable<TspDataSkinMenuItem>& TspDataSkinMenuItem::Fields() {
  static const FieldTable<TspDataSkinMenuItem> table = {
      {{"dividerrect", "dividerrect", ValueForm::Rect, {}, {}, 3, 3}, &TspDataSkinMenuItem::dividerrect},
      {{"dividerleftoffset", "dividerleftoffset", ValueForm::Integer, {0}, {0}, 4, 4},
       &TspDataSkinMenuItem::dividerleftoffset},
      {{"dividerrightoffset", "dividerrightoffset", ValueForm::Integer, {0}, {0}, 5, 5},
       &TspDataSkinMenuItem::dividerrightoffset},
      {{"itemleftoffset", "itemleftoffset", ValueForm::Integer, {0}, {0}, 1, 1}, &TspDataSkinMenuItem::itemleftoffset},
      {{"itemrightoffset", "itemrightoffset", ValueForm::Integer, {0}, {0}, 2, 2},
       &TspDataSkinMenuItem::itemrightoffset},
      {{"fontname", "fontname", ValueForm::Text, {0, "Arial"}, {0, "Arial"}, 8, 8}, &TspDataSkinMenuItem::fontname},
      {{"fontheight", "fontheight", ValueForm::Integer, {14}, {14}, 9, 9}, &TspDataSkinMenuItem::fontheight},
      {{"fontstyle", "fontstyle", ValueForm::FontStyle, {}, {}, 10, 10}, &TspDataSkinMenuItem::fontstyle},
      {{"unenabledfontcolor", "unenabledfontcolor", ValueForm::Colour, {0}, {0}, 13, 13},
       &TspDataSkinMenuItem::unenabledfontcolor},
      {{"fontcolor", "fontcolor", ValueForm::Colour, {0}, {0}, 11, 11}, &TspDataSkinMenuItem::fontcolor},
      {{"activefontcolor", "activefontcolor", ValueForm::Colour, {0}, {0}, 12, 12},
       &TspDataSkinMenuItem::activefontcolor},
      {{"textrect", "textrect", ValueForm::Rect, {}, {}, 6, 6}, &TspDataSkinMenuItem::textrect},
      {{"stretcheffect", "stretcheffect", ValueForm::Boolean, {0}, {0}, 14, 14}, &TspDataSkinMenuItem::stretcheffect},
      {{"dividerstretcheffect", "dividerstretcheffect", ValueForm::Boolean, {0}, {0}, 16, 16},
       &TspDataSkinMenuItem::dividerstretcheffect},
      {{"inactivestretcheffect", "inactivestretcheffect", ValueForm::Boolean, {0}, {0}, 15, 15},
       &TspDataSkinMenuItem::inactivestretcheffect},
      {{"animateskinrect", "animateskinrect", ValueForm::Rect, {}, {}, 17, 17}, &TspDataSkinMenuItem::animateskinrect},
      {{"framecount", "framecount", ValueForm::Integer, {0}, {0}, 18, 18}, &TspDataSkinMenuItem::framecount},
      {{"animateinterval", "animateinterval", ValueForm::Integer, {25}, {25}, 19, 19},
       &TspDataSkinMenuItem::animateinterval},
      {{"inactiveanimation", "inactiveanimation", ValueForm::Boolean, {0}, {0}, 20, 20},
       &TspDataSkinMenuItem::inactiveanimation},
      {{"imagerect", "imagerect", ValueForm::Rect, {}, {}, 7, 7}, &TspDataSkinMenuItem::imagerect},
      {{"useimagecolor", "useimagecolor", ValueForm::Boolean, {0}, {0}, 21, 21}, &TspDataSkinMenuItem::useimagecolor},
      {{"imagecolor", "imagecolor", ValueForm::Colour, {0}, {0}, 22, 22}, &TspDataSkinMenuItem::imagecolor},
      {{"activeimagecolor", "activeimagecolor", ValueForm::Colour, {0}, {0}, 23, 23},
       &TspDataSkinMenuItem::activeimagecolor},
  };
  return table;
}

TspDataSkinMenuItem::TspDataSkinMenuItem(const std::string& name) : TspDataSkinObject(name) {
  ConstructFields(*this, Fields());
}

void TspDataSkinMenuItem::LoadFromFile(const TCustomIniFile& ini) {
  TspDataSkinObject::LoadFromFile(ini);
  ReadFields(*this, Fields(), ini, IDName);
}

void TspDataSkinMenuItem::SaveToFile(TCustomIniFile& ini) {
  TspDataSkinObject::SaveToFile(ini);
  WriteFields(*this, Fields(), ini, IDName);
}

void TspDataSkinMenuItem::VisitFields(const FieldVisitor& visit) const {
  TspDataSkinObject::VisitFields(visit);
  SkinData::VisitFields(*this, Fields(), visit);
}

const FieldTable<TspDataSkinMainMenuItem>& TspDataSkinMainMenuItem::Fields() {
  static const FieldTable<TspDataSkinMainMenuItem> table = {
      {{"downrect", "downrect", ValueForm::Rect, {}, {}, 3, 3}, &TspDataSkinMainMenuItem::downrect},
      {{"fontname", "fontname", ValueForm::Text, {0, "Arial"}, {0, "Arial"}, 5, 5}, &TspDataSkinMainMenuItem::fontname},
      {{"fontheight", "fontheight", ValueForm::Integer, {14}, {14}, 6, 6}, &TspDataSkinMainMenuItem::fontheight},
      {{"fontstyle", "fontstyle", ValueForm::FontStyle, {}, {}, 7, 7}, &TspDataSkinMainMenuItem::fontstyle},
      {{"fontcolor", "fontcolor", ValueForm::Colour, {0}, {0}, 8, 8}, &TspDataSkinMainMenuItem::fontcolor},
      {{"activefontcolor", "activefontcolor", ValueForm::Colour, {0}, {0}, 9, 9},
       &TspDataSkinMainMenuItem::activefontcolor},
      {{"downfontcolor", "downfontcolor", ValueForm::Colour, {0}, {0}, 10, 10},
       &TspDataSkinMainMenuItem::downfontcolor},
      {{"unenabledfontColor", "unenabledfontColor", ValueForm::Colour, {0}, {0}, 11, 11},
       &TspDataSkinMainMenuItem::unenabledfontColor},
      {{"textrect", "textrect", ValueForm::Rect, {}, {}, 4, 4}, &TspDataSkinMainMenuItem::textrect},
      {{"itemleftoffset", "itemleftoffset", ValueForm::Integer, {0}, {0}, 1, 1},
       &TspDataSkinMainMenuItem::itemleftoffset},
      {{"itemrightoffset", "itemrightoffset", ValueForm::Integer, {0}, {0}, 2, 2},
       &TspDataSkinMainMenuItem::itemrightoffset},
      {{"stretcheffect", "stretcheffect", ValueForm::Boolean, {0}, {0}, 12, 12},
       &TspDataSkinMainMenuItem::stretcheffect},
      {{"animateskinrect", "animateskinrect", ValueForm::Rect, {}, {}, 13, 13},
       &TspDataSkinMainMenuItem::animateskinrect},
      {{"framecount", "framecount", ValueForm::Integer, {0}, {0}, 14, 14}, &TspDataSkinMainMenuItem::framecount},
      {{"animateinterval", "animateinterval", ValueForm::Integer, {25}, {25}, 15, 15},
       &TspDataSkinMainMenuItem::animateinterval},
      {{"inactiveanimation", "inactiveanimation", ValueForm::Boolean, {0}, {0}, 16, 16},
       &TspDataSkinMainMenuItem::inactiveanimation},
  };
  return table;
}

TspDataSkinMainMenuItem::TspDataSkinMainMenuItem(const std::string& name) : TspDataSkinObject(name) {
  ConstructFields(*this, Fields());
}

void TspDataSkinMainMenuItem::LoadFromFile(const TCustomIniFile& ini) {
  TspDataSkinObject::LoadFromFile(ini);
  ReadFields(*this, Fields(), ini, IDName);
}

void TspDataSkinMainMenuItem::SaveToFile(TCustomIniFile& ini) {
  TspDataSkinObject::SaveToFile(ini);
  WriteFields(*this, Fields(), ini, IDName);
}

void TspDataSkinMainMenuItem::VisitFields(const FieldVisitor& visit) const {
  TspDataSkinObject::VisitFields(visit);
  SkinData::VisitFields(*this, Fields(), visit);
}

const FieldTable<TspDataSkinLabel>& TspDataSkinLabel::Fields() {
  static const FieldTable<TspDataSkinLabel> table = {
      {{"fontName", "fontname", ValueForm::Text, {0, "Arial"}, {0, "Arial"}, 1, 1}, &TspDataSkinLabel::fontName},
      {{"fontheight", "fontheight", ValueForm::Integer, {14}, {14}, 2, 2}, &TspDataSkinLabel::fontheight},
      {{"fontstyle", "fontstyle", ValueForm::FontStyle, {}, {}, 3, 3}, &TspDataSkinLabel::fontstyle},
      {{"fontcolor", "fontcolor", ValueForm::Colour, {0}, {0}, 4, 4}, &TspDataSkinLabel::fontcolor},
      {{"activefontcolor", "activefontcolor", ValueForm::Colour, {0}, {0}, 5, 5}, &TspDataSkinLabel::activefontcolor},
      {{"alignment", "alignment", ValueForm::Alignment, {taCenter}, {taCenter}, 6, 6}, &TspDataSkinLabel::alignment},
      {{"textvalue", "textvalue", ValueForm::Text, {0, ""}, {0, ""}, 7, 7}, &TspDataSkinLabel::textvalue},
  };
  return table;
}

TspDataSkinLabel::TspDataSkinLabel(const std::string& name) : TspDataSkinObject(name) {
  ConstructFields(*this, Fields());
}

void TspDataSkinLabel::LoadFromFile(const TCustomIniFile& ini) {
  TspDataSkinObject::LoadFromFile(ini);
  ReadFields(*this, Fields(), ini, IDName);
}

void TspDataSkinLabel::SaveToFile(TCustomIniFile& ini) {
  TspDataSkinObject::SaveToFile(ini);
  WriteFields(*this, Fields(), ini, IDName);
}

void TspDataSkinLabel::VisitFields(const FieldVisitor& visit) const {
  TspDataSkinObject::VisitFields(visit);
  SkinData::VisitFields(*this, Fields(), visit);
}

const FieldTable<TspDataSkinBitLabel>& TspDataSkinBitLabel::Fields() {
  static const FieldTable<TspDataSkinBitLabel> table = {
      {{"symbols", "symbols", ValueForm::LineList, {}, {}, 4, 4}, &TspDataSkinBitLabel::symbols},
      {{"textvalue", "textvalue", ValueForm::Text, {0, ""}, {0, ""}, 1, 1}, &TspDataSkinBitLabel::textvalue},
      {{"symbolwidth", "symbolwidth", ValueForm::Integer, {0}, {0}, 2, 2}, &TspDataSkinBitLabel::symbolwidth},
      {{"symbolheight", "symbolheight", ValueForm::Integer, {0}, {0}, 3, 3}, &TspDataSkinBitLabel::symbolheight},
      {{"transparent", "transparent", ValueForm::Boolean, {0}, {0}, 5, 5}, &TspDataSkinBitLabel::transparent},
      {{"transparentcolor", "transparentcolor", ValueForm::Colour, {16711935}, {16711935}, 6, 6},
       &TspDataSkinBitLabel::transparentcolor},
  };
  return table;
}

TspDataSkinBitLabel::TspDataSkinBitLabel(const std::string& name) : TspDataSkinObject(name) {
  ConstructFields(*this, Fields());
}

void TspDataSkinBitLabel::LoadFromFile(const TCustomIniFile& ini) {
  TspDataSkinObject::LoadFromFile(ini);
  ReadFields(*this, Fields(), ini, IDName);
  morphing = false;
}

void TspDataSkinBitLabel::SaveToFile(TCustomIniFile& ini) {
  TspDataSkinObject::SaveToFile(ini);
  WriteFields(*this, Fields(), ini, IDName);
}

void TspDataSkinBitLabel::VisitFields(const FieldVisitor& visit) const {
  TspDataSkinObject::VisitFields(visit);
  SkinData::VisitFields(*this, Fields(), visit);
}

const FieldTable<TspDataSkinGauge>& TspDataSkinGauge::Fields() {
  static const FieldTable<TspDataSkinGauge> table = {
      {{"minvalue", "minvalue", ValueForm::Integer, {0}, {0}, 1, 1}, &TspDataSkinGauge::minvalue},
      {{"maxvalue", "maxvalue", ValueForm::Integer, {0}, {0}, 2, 2}, &TspDataSkinGauge::maxvalue},
      {{"kind", "kind", ValueForm::GaugeKind, {gkHorizontal}, {gkHorizontal}, 3, 3}, &TspDataSkinGauge::kind},
  };
  return table;
}

TspDataSkinGauge::TspDataSkinGauge(const std::string& name) : TspDataSkinObject(name) {
  ConstructFields(*this, Fields());
}

void TspDataSkinGauge::LoadFromFile(const TCustomIniFile& ini) {
  TspDataSkinObject::LoadFromFile(ini);
  ReadFields(*this, Fields(), ini, IDName);
}

void TspDataSkinGauge::SaveToFile(TCustomIniFile& ini) {
  TspDataSkinObject::SaveToFile(ini);
  WriteFields(*this, Fields(), ini, IDName);
}

void TspDataSkinGauge::VisitFields(const FieldVisitor& visit) const {
  TspDataSkinObject::VisitFields(visit);
  SkinData::VisitFields(*this, Fields(), visit);
}

const FieldTable<TspDataSkinTrackBar>& TspDataSkinTrackBar::Fields() {
  static const FieldTable<TspDataSkinTrackBar> table = {
      {{"buttonrect", "buttonrect", ValueForm::Rect, {}, {}, 1, 1}, &TspDataSkinTrackBar::buttonrect},
      {{"activebuttonrect", "activebuttonrect", ValueForm::Rect, {}, {}, 2, 2}, &TspDataSkinTrackBar::activebuttonrect},
      {{"beginpoint", "beginpoint", ValueForm::Point, {}, {}, 3, 3}, &TspDataSkinTrackBar::beginpoint},
      {{"endpoint", "endpoint", ValueForm::Point, {}, {}, 4, 4}, &TspDataSkinTrackBar::endpoint},
      {{"minvalue", "minvalue", ValueForm::Integer, {0}, {0}, 5, 5}, &TspDataSkinTrackBar::minvalue},
      {{"maxvalue", "maxvalue", ValueForm::Integer, {0}, {0}, 6, 6}, &TspDataSkinTrackBar::maxvalue},
      {{"mousedownchangevalue", "mousedownchangevalue", ValueForm::Boolean, {0}, {0}, 7, 7},
       &TspDataSkinTrackBar::mousedownchangevalue},
      {{"buttontransparent", "buttontransparent", ValueForm::Boolean, {0}, {0}, 8, 8},
       &TspDataSkinTrackBar::buttontransparent},
      {{"buttontransparentcolor", "buttontransparentcolor", ValueForm::Colour, {0}, {0}, 9, 9},
       &TspDataSkinTrackBar::buttontransparentcolor},
  };
  return table;
}

TspDataSkinTrackBar::TspDataSkinTrackBar(const std::string& name) : TspDataSkinObject(name) {
  ConstructFields(*this, Fields());
}

void TspDataSkinTrackBar::LoadFromFile(const TCustomIniFile& ini) {
  TspDataSkinObject::LoadFromFile(ini);
  ReadFields(*this, Fields(), ini, IDName);
  morphing = false;
}

void TspDataSkinTrackBar::SaveToFile(TCustomIniFile& ini) {
  TspDataSkinObject::SaveToFile(ini);
  WriteFields(*this, Fields(), ini, IDName);
}

void TspDataSkinTrackBar::VisitFields(const FieldVisitor& visit) const {
  TspDataSkinObject::VisitFields(visit);
  SkinData::VisitFields(*this, Fields(), visit);
}

const FieldTable<TspDataSkinFrameGaugeObject>& TspDataSkinFrameGaugeObject::Fields() {
  static const FieldTable<TspDataSkinFrameGaugeObject> table = {
      {{"minvalue", "minvalue", ValueForm::Integer, {0}, {0}, 1, 1}, &TspDataSkinFrameGaugeObject::minvalue},
      {{"maxvalue", "maxvalue", ValueForm::Integer, {0}, {0}, 2, 2}, &TspDataSkinFrameGaugeObject::maxvalue},
      {{"countframes", "countframes", ValueForm::Integer, {0}, {0}, 3, 3}, &TspDataSkinFrameGaugeObject::countframes},
      {{"framesplacement", "framesplacement", ValueForm::FramesPlacement, {fpHorizontal}, {fpHorizontal}, 4, 4},
       &TspDataSkinFrameGaugeObject::framesplacement},
  };
  return table;
}

TspDataSkinFrameGaugeObject::TspDataSkinFrameGaugeObject(const std::string& name) : TspDataSkinObject(name) {
  ConstructFields(*this, Fields());
}

void TspDataSkinFrameGaugeObject::LoadFromFile(const TCustomIniFile& ini) {
  TspDataSkinObject::LoadFromFile(ini);
  ReadFields(*this, Fields(), ini, IDName);
}

void TspDataSkinFrameGaugeObject::SaveToFile(TCustomIniFile& ini) {
  TspDataSkinObject::SaveToFile(ini);
  WriteFields(*this, Fields(), ini, IDName);
}

void TspDataSkinFrameGaugeObject::VisitFields(const FieldVisitor& visit) const {
  TspDataSkinObject::VisitFields(visit);
  SkinData::VisitFields(*this, Fields(), visit);
}

const FieldTable<TspDataSkinFrameRegulatorObject>& TspDataSkinFrameRegulatorObject::Fields() {
  static const FieldTable<TspDataSkinFrameRegulatorObject> table = {
      {{"minvalue", "minvalue", ValueForm::Integer, {0}, {0}, 1, 1}, &TspDataSkinFrameRegulatorObject::minvalue},
      {{"maxvalue", "maxvalue", ValueForm::Integer, {0}, {0}, 2, 2}, &TspDataSkinFrameRegulatorObject::maxvalue},
      {{"countframes", "countframes", ValueForm::Integer, {0}, {0}, 3, 3},
       &TspDataSkinFrameRegulatorObject::countframes},
      {{"framesplacement", "framesplacement", ValueForm::FramesPlacement, {fpHorizontal}, {fpHorizontal}, 4, 4},
       &TspDataSkinFrameRegulatorObject::framesplacement},
      {{"kind", "kind", ValueForm::RegulatorKind, {rkRound}, {rkRound}, 5, 5}, &TspDataSkinFrameRegulatorObject::kind},
  };
  return table;
}

TspDataSkinFrameRegulatorObject::TspDataSkinFrameRegulatorObject(const std::string& name) : TspDataSkinObject(name) {
  ConstructFields(*this, Fields());
}

void TspDataSkinFrameRegulatorObject::LoadFromFile(const TCustomIniFile& ini) {
  TspDataSkinObject::LoadFromFile(ini);
  ReadFields(*this, Fields(), ini, IDName);
}

void TspDataSkinFrameRegulatorObject::SaveToFile(TCustomIniFile& ini) {
  TspDataSkinObject::SaveToFile(ini);
  WriteFields(*this, Fields(), ini, IDName);
}

void TspDataSkinFrameRegulatorObject::VisitFields(const FieldVisitor& visit) const {
  TspDataSkinObject::VisitFields(visit);
  SkinData::VisitFields(*this, Fields(), visit);
}

const FieldTable<TspDataSkinAnimate>& TspDataSkinAnimate::Fields() {
  static const FieldTable<TspDataSkinAnimate> table = {
      {{"countframes", "countframes", ValueForm::Integer, {1}, {1}, 1, 1}, &TspDataSkinAnimate::countframes},
      {{"cycle", "cycle", ValueForm::Boolean, {0}, {0}, 2, 2}, &TspDataSkinAnimate::cycle},
      {{"buttonstyle", "buttonstyle", ValueForm::Boolean, {0}, {0}, 3, 3}, &TspDataSkinAnimate::buttonstyle},
      {{"timerinterval", "timerinterval", ValueForm::Integer, {50}, {50}, 4, 4}, &TspDataSkinAnimate::timerinterval},
      {{"command", "command", ValueForm::Command, {cmDefault}, {cmDefault}, 5, 5}, &TspDataSkinAnimate::command},
      {{"downskinrect", "downskinrect", ValueForm::Rect, {}, {}, 6, 6}, &TspDataSkinAnimate::downskinrect},
      {{"restorerect", "restorerect", ValueForm::Rect, {}, {}, 7, 7}, &TspDataSkinAnimate::restorerect},
      {{"restoreactiverect", "restoreactiverect", ValueForm::Rect, {}, {}, 8, 8},
       &TspDataSkinAnimate::restoreactiverect},
      {{"restoredownrect", "restoredownrect", ValueForm::Rect, {}, {}, 9, 9}, &TspDataSkinAnimate::restoredownrect},
      {{"restoreinactiverect", "restoreinactiverect", ValueForm::Rect, {}, {}, 10, 10},
       &TspDataSkinAnimate::restoreinactiverect},
  };
  return table;
}

TspDataSkinAnimate::TspDataSkinAnimate(const std::string& name) : TspDataSkinObject(name) {
  ConstructFields(*this, Fields());
}

void TspDataSkinAnimate::LoadFromFile(const TCustomIniFile& ini) {
  TspDataSkinObject::LoadFromFile(ini);
  ReadFields(*this, Fields(), ini, IDName);
  morphing = false;
}

void TspDataSkinAnimate::SaveToFile(TCustomIniFile& ini) {
  TspDataSkinObject::SaveToFile(ini);
  WriteFields(*this, Fields(), ini, IDName);
}

void TspDataSkinAnimate::VisitFields(const FieldVisitor& visit) const {
  TspDataSkinObject::VisitFields(visit);
  SkinData::VisitFields(*this, Fields(), visit);
}
