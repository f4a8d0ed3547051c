// Field tables and section readers and writers of the object records of buttons, captions and
// menu items, with the rule a table cannot hold (the user object's three keys).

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
