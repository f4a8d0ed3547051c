// Field tables and section readers and writers of the object records of buttons, captions and
// menu items, with the rule a table cannot hold (the user object's three keys).

#include "skin/data/ObjectRecords.h"

using namespace SkinData;

const FieldTable<TspDataSkinObject>& TspDataSkinObject::Fields() {
  static const FieldTable<TspDataSkinObject> table = {
      {{"hint", ValueForm::Text, {0, ""}, {0, ""}, 1, 1}, &TspDataSkinObject::hint},
      {{"skinrectinapicture", ValueForm::Boolean, {0}, {0}, 4, 4}, &TspDataSkinObject::skinrectinapicture},
      {{"skinrect", ValueForm::Rect, {}, {}, 6, 6}, &TspDataSkinObject::skinrect},
      {{"activeskinrect", ValueForm::Rect, {}, {}, 7, 7}, &TspDataSkinObject::activeskinrect},
      {{"inactiveskinrect", ValueForm::Rect, {}, {}, 8, 8}, &TspDataSkinObject::inactiveskinrect},
      {{"morphing", ValueForm::Boolean, {0}, {0}, 9, 9}, &TspDataSkinObject::morphing},
      {{"morphkind", ValueForm::MorphKind, {mkDefault}, {mkDefault}, 10, 10}, &TspDataSkinObject::morphkind},
      {{"activepictureindex", ValueForm::Integer, {-1}, {-1}, 3, 3}, &TspDataSkinObject::activepictureindex},
      {{"cursorindex", ValueForm::Integer, {-1}, {-1}, 5, 5}, &TspDataSkinObject::cursorindex},
      {{"rollup", ValueForm::Boolean, {0}, {0}, 2, 2}, &TspDataSkinObject::rollup},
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
      {{"rollup", ValueForm::Boolean, {0}, {0}, 1, 1},
       static_cast<bool TspDataUserObject::*>(&TspDataSkinObject::rollup)},
      {{"skinrect", ValueForm::Rect, {}, {}, 2, 2},
       static_cast<TRect TspDataUserObject::*>(&TspDataSkinObject::skinrect)},
      {{"cursorindex", ValueForm::Integer, {-1}, {-1}, 3, 3},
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
      {{"groupindex", ValueForm::Integer, {-1}, {-1}, 3, 3}, &TspDataSkinButton::groupindex},
      {{"downrect", ValueForm::Rect, {}, {}, 1, 1}, &TspDataSkinButton::downrect},
      {{"disableskinrsect", ValueForm::Rect, {}, {}, 2, 2}, &TspDataSkinButton::disableskinrsect},
  };
  return table;
}

TspDataSkinButton::TspDataSkinButton(const std::string& name) : TabledRecord(name) { ConstructFields(*this, Fields()); }

const FieldTable<TspDataSkinStdButton>& TspDataSkinStdButton::Fields() {
  static const FieldTable<TspDataSkinStdButton> table = {
      {{"command", ValueForm::Command, {cmDefault}, {cmDefault}, 1, 1}, &TspDataSkinStdButton::command},
      {{"restorerect", ValueForm::Rect, {}, {}, 2, 2}, &TspDataSkinStdButton::restorerect},
      {{"restoreactiverect", ValueForm::Rect, {}, {}, 3, 3}, &TspDataSkinStdButton::restoreactiverect},
      {{"restoredownrect", ValueForm::Rect, {}, {}, 4, 4}, &TspDataSkinStdButton::restoredownrect},
      {{"restoreinactiverect", ValueForm::Rect, {}, {}, 5, 5}, &TspDataSkinStdButton::restoreinactiverect},
  };
  return table;
}

TspDataSkinStdButton::TspDataSkinStdButton(const std::string& name) : TabledRecord(name) {
  ConstructFields(*this, Fields());
}

const FieldTable<TspDataSkinCaption>& TspDataSkinCaption::Fields() {
  static const FieldTable<TspDataSkinCaption> table = {
      {{"fontname", ValueForm::Text, {0, "Arial"}, {0, "Arial"}, 3, 3}, &TspDataSkinCaption::fontname},
      {{"fontheight", ValueForm::Integer, {14}, {14}, 4, 4}, &TspDataSkinCaption::fontheight},
      {{"fontstyle", ValueForm::FontStyle, {}, {}, 5, 5}, &TspDataSkinCaption::fontstyle},
      {{"fontcolor", ValueForm::Colour, {0}, {0}, 6, 6}, &TspDataSkinCaption::fontcolor},
      {{"activefontcolor", ValueForm::Colour, {0}, {0}, 7, 7}, &TspDataSkinCaption::activefontcolor},
      {{"shadowcolor", ValueForm::Colour, {0}, {0}, 10, 13}, &TspDataSkinCaption::shadowcolor},
      {{"activeshadowcolor", ValueForm::Colour, {0}, {0}, 14, 14}, &TspDataSkinCaption::activeshadowcolor},
      {{"shadow", ValueForm::Boolean, {0}, {0}, 9, 12}, &TspDataSkinCaption::shadow},
      {{"alignment", ValueForm::Alignment, {taCenter}, {taCenter}, 8, 8}, &TspDataSkinCaption::alignment},
      {{"textrect", ValueForm::Rect, {}, {}, 2, 2}, &TspDataSkinCaption::textrect},
      {{"defaultcaption", ValueForm::Boolean, {0}, {0}, 1, 1}, &TspDataSkinCaption::defaultcaption},
      {{"framerect", ValueForm::Rect, {}, {}, 15, 15}, &TspDataSkinCaption::framerect},
      {{"activeframerect", ValueForm::Rect, {}, {}, 16, 16}, &TspDataSkinCaption::activeframerect},
      {{"frameleftoffset", ValueForm::Integer, {0}, {0}, 18, 18}, &TspDataSkinCaption::frameleftoffset},
      {{"framerightoffset", ValueForm::Integer, {0}, {0}, 19, 19}, &TspDataSkinCaption::framerightoffset},
      {{"frametextrect", ValueForm::Rect, {}, {}, 17, 17}, &TspDataSkinCaption::frametextrect},
      {{"light", ValueForm::Boolean, {0}, {0}, 11, 9}, &TspDataSkinCaption::light},
      {{"lightcolor", ValueForm::Colour, {0}, {0}, 12, 10}, &TspDataSkinCaption::lightcolor},
      {{"activelightcolor", ValueForm::Colour, {0}, {0}, 13, 11}, &TspDataSkinCaption::activelightcolor},
      {{"stretcheffect", ValueForm::Boolean, {0}, {0}, 20, 20}, &TspDataSkinCaption::stretcheffect},
      {{"animateskinrect", ValueForm::Rect, {}, {}, 21, 21}, &TspDataSkinCaption::animateskinrect},
      {{"framecount", ValueForm::Integer, {0}, {0}, 22, 22}, &TspDataSkinCaption::framecount},
      {{"animateinterval", ValueForm::Integer, {25}, {25}, 23, 23}, &TspDataSkinCaption::animateinterval},
      {{"inactiveanimation", ValueForm::Boolean, {0}, {0}, 24, 24}, &TspDataSkinCaption::inactiveanimation},
      {{"fullframe", ValueForm::Boolean, {0}, {0}, 25, 25}, &TspDataSkinCaption::fullframe},
  };
  return table;
}

TspDataSkinCaption::TspDataSkinCaption(const std::string& name) : TabledRecord(name) {
  ConstructFields(*this, Fields());
}

const FieldTable<TspDataSkinMenuItem>& TspDataSkinMenuItem::Fields() {
  static const FieldTable<TspDataSkinMenuItem> table = {
      {{"dividerrect", ValueForm::Rect, {}, {}, 3, 3}, &TspDataSkinMenuItem::dividerrect},
      {{"dividerleftoffset", ValueForm::Integer, {0}, {0}, 4, 4}, &TspDataSkinMenuItem::dividerleftoffset},
      {{"dividerrightoffset", ValueForm::Integer, {0}, {0}, 5, 5}, &TspDataSkinMenuItem::dividerrightoffset},
      {{"itemleftoffset", ValueForm::Integer, {0}, {0}, 1, 1}, &TspDataSkinMenuItem::itemleftoffset},
      {{"itemrightoffset", ValueForm::Integer, {0}, {0}, 2, 2}, &TspDataSkinMenuItem::itemrightoffset},
      {{"fontname", ValueForm::Text, {0, "Arial"}, {0, "Arial"}, 8, 8}, &TspDataSkinMenuItem::fontname},
      {{"fontheight", ValueForm::Integer, {14}, {14}, 9, 9}, &TspDataSkinMenuItem::fontheight},
      {{"fontstyle", ValueForm::FontStyle, {}, {}, 10, 10}, &TspDataSkinMenuItem::fontstyle},
      {{"unenabledfontcolor", ValueForm::Colour, {0}, {0}, 13, 13}, &TspDataSkinMenuItem::unenabledfontcolor},
      {{"fontcolor", ValueForm::Colour, {0}, {0}, 11, 11}, &TspDataSkinMenuItem::fontcolor},
      {{"activefontcolor", ValueForm::Colour, {0}, {0}, 12, 12}, &TspDataSkinMenuItem::activefontcolor},
      {{"textrect", ValueForm::Rect, {}, {}, 6, 6}, &TspDataSkinMenuItem::textrect},
      {{"stretcheffect", ValueForm::Boolean, {0}, {0}, 14, 14}, &TspDataSkinMenuItem::stretcheffect},
      {{"dividerstretcheffect", ValueForm::Boolean, {0}, {0}, 16, 16}, &TspDataSkinMenuItem::dividerstretcheffect},
      {{"inactivestretcheffect", ValueForm::Boolean, {0}, {0}, 15, 15}, &TspDataSkinMenuItem::inactivestretcheffect},
      {{"animateskinrect", ValueForm::Rect, {}, {}, 17, 17}, &TspDataSkinMenuItem::animateskinrect},
      {{"framecount", ValueForm::Integer, {0}, {0}, 18, 18}, &TspDataSkinMenuItem::framecount},
      {{"animateinterval", ValueForm::Integer, {25}, {25}, 19, 19}, &TspDataSkinMenuItem::animateinterval},
      {{"inactiveanimation", ValueForm::Boolean, {0}, {0}, 20, 20}, &TspDataSkinMenuItem::inactiveanimation},
      {{"imagerect", ValueForm::Rect, {}, {}, 7, 7}, &TspDataSkinMenuItem::imagerect},
      {{"useimagecolor", ValueForm::Boolean, {0}, {0}, 21, 21}, &TspDataSkinMenuItem::useimagecolor},
      {{"imagecolor", ValueForm::Colour, {0}, {0}, 22, 22}, &TspDataSkinMenuItem::imagecolor},
      {{"activeimagecolor", ValueForm::Colour, {0}, {0}, 23, 23}, &TspDataSkinMenuItem::activeimagecolor},
  };
  return table;
}

TspDataSkinMenuItem::TspDataSkinMenuItem(const std::string& name) : TabledRecord(name) {
  ConstructFields(*this, Fields());
}

const FieldTable<TspDataSkinMainMenuItem>& TspDataSkinMainMenuItem::Fields() {
  static const FieldTable<TspDataSkinMainMenuItem> table = {
      {{"downrect", ValueForm::Rect, {}, {}, 3, 3}, &TspDataSkinMainMenuItem::downrect},
      {{"fontname", ValueForm::Text, {0, "Arial"}, {0, "Arial"}, 5, 5}, &TspDataSkinMainMenuItem::fontname},
      {{"fontheight", ValueForm::Integer, {14}, {14}, 6, 6}, &TspDataSkinMainMenuItem::fontheight},
      {{"fontstyle", ValueForm::FontStyle, {}, {}, 7, 7}, &TspDataSkinMainMenuItem::fontstyle},
      {{"fontcolor", ValueForm::Colour, {0}, {0}, 8, 8}, &TspDataSkinMainMenuItem::fontcolor},
      {{"activefontcolor", ValueForm::Colour, {0}, {0}, 9, 9}, &TspDataSkinMainMenuItem::activefontcolor},
      {{"downfontcolor", ValueForm::Colour, {0}, {0}, 10, 10}, &TspDataSkinMainMenuItem::downfontcolor},
      {{"unenabledfontColor", ValueForm::Colour, {0}, {0}, 11, 11}, &TspDataSkinMainMenuItem::unenabledfontColor},
      {{"textrect", ValueForm::Rect, {}, {}, 4, 4}, &TspDataSkinMainMenuItem::textrect},
      {{"itemleftoffset", ValueForm::Integer, {0}, {0}, 1, 1}, &TspDataSkinMainMenuItem::itemleftoffset},
      {{"itemrightoffset", ValueForm::Integer, {0}, {0}, 2, 2}, &TspDataSkinMainMenuItem::itemrightoffset},
      {{"stretcheffect", ValueForm::Boolean, {0}, {0}, 12, 12}, &TspDataSkinMainMenuItem::stretcheffect},
      {{"animateskinrect", ValueForm::Rect, {}, {}, 13, 13}, &TspDataSkinMainMenuItem::animateskinrect},
      {{"framecount", ValueForm::Integer, {0}, {0}, 14, 14}, &TspDataSkinMainMenuItem::framecount},
      {{"animateinterval", ValueForm::Integer, {25}, {25}, 15, 15}, &TspDataSkinMainMenuItem::animateinterval},
      {{"inactiveanimation", ValueForm::Boolean, {0}, {0}, 16, 16}, &TspDataSkinMainMenuItem::inactiveanimation},
  };
  return table;
}

TspDataSkinMainMenuItem::TspDataSkinMainMenuItem(const std::string& name) : TabledRecord(name) {
  ConstructFields(*this, Fields());
}
