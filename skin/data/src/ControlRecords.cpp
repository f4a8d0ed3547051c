// Field tables and section readers and writers of the plain controls' records: the base control,
// buttons, check and radio boxes, panels.

#include "skin/data/ControlRecords.h"

using namespace SkinData;

const FieldTable<TspDataSkinControl>& TspDataSkinControl::Fields() {
  static const FieldTable<TspDataSkinControl> table = {
      {{"pictureindex", "pictureindex", ValueForm::Integer, {-1}, {-1}, 1, 1}, &TspDataSkinControl::pictureindex},
      {{"maskpictureindex", "maskpictureindex", ValueForm::Integer, {-1}, {-1}, 2, 2},
       &TspDataSkinControl::maskpictureindex},
      {{"skinrect", "skinrect", ValueForm::Rect, {}, {}, 4, 4}, &TspDataSkinControl::skinrect},
      {{"cursorindex", "cursorindex", ValueForm::Integer, {-1}, {-1}, 3, 3}, &TspDataSkinControl::cursorindex},
  };
  return table;
}

TspDataSkinControl::TspDataSkinControl(const std::string& name) : IDName(name) { ConstructFields(*this, Fields()); }

void TspDataSkinControl::LoadFromFile(const TCustomIniFile& ini) { ReadFields(*this, Fields(), ini, IDName); }

void TspDataSkinControl::SaveToFile(TCustomIniFile& ini) {
  ini.EraseSection(IDName);
  WriteFields(*this, Fields(), ini, IDName);
}

void TspDataSkinControl::VisitFields(const FieldVisitor& visit) const { SkinData::VisitFields(*this, Fields(), visit); }

const FieldTable<TspDataSkinCustomControl>& TspDataSkinCustomControl::Fields() {
  static const FieldTable<TspDataSkinCustomControl> table = {
      {{"lefttoppoint", "lefttoppoint", ValueForm::Point, {}, {}, 1, 1}, &TspDataSkinCustomControl::lefttoppoint},
      {{"righttoppoint", "righttoppoint", ValueForm::Point, {}, {}, 2, 2}, &TspDataSkinCustomControl::righttoppoint},
      {{"leftbottompoint", "leftbottompoint", ValueForm::Point, {}, {}, 3, 3},
       &TspDataSkinCustomControl::leftbottompoint},
      {{"rightbottompoint", "rightbottompoint", ValueForm::Point, {}, {}, 4, 4},
       &TspDataSkinCustomControl::rightbottompoint},
      {{"clientrect", "clientrect", ValueForm::Rect, {}, {}, 5, 5}, &TspDataSkinCustomControl::clientrect},
      {{"stretcheffect", "stretcheffect", ValueForm::Boolean, {0}, {0}, 10, 10},
       &TspDataSkinCustomControl::stretcheffect},
      {{"leftstretch", "leftstretch", ValueForm::Boolean, {0}, {0}, 6, 6}, &TspDataSkinCustomControl::leftstretch},
      {{"topstretch", "topstretch", ValueForm::Boolean, {0}, {0}, 7, 7}, &TspDataSkinCustomControl::topstretch},
      {{"rightstretch", "rightstretch", ValueForm::Boolean, {0}, {0}, 8, 8}, &TspDataSkinCustomControl::rightstretch},
      {{"bottomstretch", "bottomstretch", ValueForm::Boolean, {0}, {0}, 9, 9},
       &TspDataSkinCustomControl::bottomstretch},
      {{"stretchtype", "stretchtype", ValueForm::StretchType, {spstFull}, {spstFull}, 11, 11},
       &TspDataSkinCustomControl::stretchtype},
  };
  return table;
}

TspDataSkinCustomControl::TspDataSkinCustomControl(const std::string& name) : TspDataSkinControl(name) {
  ConstructFields(*this, Fields());
}

void TspDataSkinCustomControl::LoadFromFile(const TCustomIniFile& ini) {
  TspDataSkinControl::LoadFromFile(ini);
  ReadFields(*this, Fields(), ini, IDName);
}

void TspDataSkinCustomControl::SaveToFile(TCustomIniFile& ini) {
  TspDataSkinControl::SaveToFile(ini);
  WriteFields(*this, Fields(), ini, IDName);
}

void TspDataSkinCustomControl::VisitFields(const FieldVisitor& visit) const {
  TspDataSkinControl::VisitFields(visit);
  SkinData::VisitFields(*this, Fields(), visit);
}

const FieldTable<TspDataSkinButtonControl>& TspDataSkinButtonControl::Fields() {
  static const FieldTable<TspDataSkinButtonControl> table = {
      {{"fontname", "fontname", ValueForm::Text, {0, "Arial"}, {0, "Arial"}, 1, 1},
       &TspDataSkinButtonControl::fontname},
      {{"fontstyle", "fontstyle", ValueForm::FontStyle, {}, {}, 3, 3}, &TspDataSkinButtonControl::fontstyle},
      {{"fontheight", "fontheight", ValueForm::Integer, {14}, {14}, 2, 2}, &TspDataSkinButtonControl::fontheight},
      {{"fontcolor", "fontcolor", ValueForm::Colour, {0}, {0}, 4, 4}, &TspDataSkinButtonControl::fontcolor},
      {{"activefontcolor", "activefontcolor", ValueForm::Colour, {0}, {0}, 5, 5},
       &TspDataSkinButtonControl::activefontcolor},
      {{"downfontcolor", "downfontcolor", ValueForm::Colour, {0}, {0}, 7, 6}, &TspDataSkinButtonControl::downfontcolor},
      {{"disabledfontcolor", "disabledfontcolor", ValueForm::Colour, {0}, {0}, 6, 7},
       &TspDataSkinButtonControl::disabledfontcolor},
      {{"morphing", "morphing", ValueForm::Boolean, {0}, {0}, 8, 8}, &TspDataSkinButtonControl::morphing},
      {{"morphkind", "morphkind", ValueForm::MorphKind, {mkDefault}, {mkDefault}, 9, 9},
       &TspDataSkinButtonControl::morphkind},
      {{"activeskinrect", "activeskinrect", ValueForm::Rect, {}, {}, 10, 10},
       &TspDataSkinButtonControl::activeskinrect},
      {{"downskinrect", "downskinrect", ValueForm::Rect, {}, {}, 11, 11}, &TspDataSkinButtonControl::downskinrect},
      {{"disabledskinrect", "disabledskinrect", ValueForm::Rect, {}, {}, 12, 12},
       &TspDataSkinButtonControl::disabledskinrect},
      {{"animateskinrect", "animateskinrect", ValueForm::Rect, {}, {}, 13, 13},
       &TspDataSkinButtonControl::animateskinrect},
      {{"framecount", "framecount", ValueForm::Integer, {0}, {0}, 14, 14}, &TspDataSkinButtonControl::framecount},
      {{"animateinterval", "animateinterval", ValueForm::Integer, {25}, {25}, 15, 15},
       &TspDataSkinButtonControl::animateinterval},
      {{"showfocus", "showfocus", ValueForm::Boolean, {0}, {0}, 16, 16}, &TspDataSkinButtonControl::showfocus},
      {{"menumarkerflatrect", "menumarkerflatrect", ValueForm::Rect, {}, {}, 17, 17},
       &TspDataSkinButtonControl::menumarkerflatrect},
      {{"menumarkerrect", "menumarkerrect", ValueForm::Rect, {}, {}, 18, 18},
       &TspDataSkinButtonControl::menumarkerrect},
      {{"menumarkeractiverect", "menumarkeractiverect", ValueForm::Rect, {}, {}, 19, 19},
       &TspDataSkinButtonControl::menumarkeractiverect},
      {{"menumarkerdownrect", "menumarkerdownrect", ValueForm::Rect, {}, {}, 20, 20},
       &TspDataSkinButtonControl::menumarkerdownrect},
      {{"menumarkertransparentcolor", "menumarkertransparentcolor", ValueForm::Colour, {0}, {0}, 21, 21},
       &TspDataSkinButtonControl::menumarkertransparentcolor},
  };
  return table;
}

TspDataSkinButtonControl::TspDataSkinButtonControl(const std::string& name) : TspDataSkinCustomControl(name) {
  ConstructFields(*this, Fields());
}

void TspDataSkinButtonControl::LoadFromFile(const TCustomIniFile& ini) {
  TspDataSkinCustomControl::LoadFromFile(ini);
  ReadFields(*this, Fields(), ini, IDName);
}

void TspDataSkinButtonControl::SaveToFile(TCustomIniFile& ini) {
  TspDataSkinCustomControl::SaveToFile(ini);
  WriteFields(*this, Fields(), ini, IDName);
}

void TspDataSkinButtonControl::VisitFields(const FieldVisitor& visit) const {
  TspDataSkinCustomControl::VisitFields(visit);
  SkinData::VisitFields(*this, Fields(), visit);
}

const FieldTable<TspDataSkinMenuButtonControl>& TspDataSkinMenuButtonControl::Fields() {
  static const FieldTable<TspDataSkinMenuButtonControl> table = {
      {{"trackbuttonrect", "trackbuttonrect", ValueForm::Rect, {}, {}, 1, 1},
       &TspDataSkinMenuButtonControl::trackbuttonrect},
  };
  return table;
}

TspDataSkinMenuButtonControl::TspDataSkinMenuButtonControl(const std::string& name) : TspDataSkinButtonControl(name) {
  ConstructFields(*this, Fields());
}

void TspDataSkinMenuButtonControl::LoadFromFile(const TCustomIniFile& ini) {
  TspDataSkinButtonControl::LoadFromFile(ini);
  ReadFields(*this, Fields(), ini, IDName);
}

void TspDataSkinMenuButtonControl::SaveToFile(TCustomIniFile& ini) {
  TspDataSkinButtonControl::SaveToFile(ini);
  WriteFields(*this, Fields(), ini, IDName);
}

void TspDataSkinMenuButtonControl::VisitFields(const FieldVisitor& visit) const {
  TspDataSkinButtonControl::VisitFields(visit);
  SkinData::VisitFields(*this, Fields(), visit);
}

const FieldTable<TspDataSkinCheckRadioControl>& TspDataSkinCheckRadioControl::Fields() {
  static const FieldTable<TspDataSkinCheckRadioControl> table = {
      {{"fontname", "fontname", ValueForm::Text, {0, "Arial"}, {0, "Arial"}, 1, 1},
       &TspDataSkinCheckRadioControl::fontname},
      {{"fontstyle", "fontstyle", ValueForm::FontStyle, {}, {}, 3, 3}, &TspDataSkinCheckRadioControl::fontstyle},
      {{"fontheight", "fontheight", ValueForm::Integer, {14}, {14}, 2, 2}, &TspDataSkinCheckRadioControl::fontheight},
      {{"fontcolor", "fontcolor", ValueForm::Colour, {0}, {0}, 4, 4}, &TspDataSkinCheckRadioControl::fontcolor},
      {{"activefontcolor", "activefontcolor", ValueForm::Colour, {0}, {0}, 5, 5},
       &TspDataSkinCheckRadioControl::activefontcolor},
      {{"unenabledfontcolor", "unenabledfontcolor", ValueForm::Colour, {0}, {0}, 6, 6},
       &TspDataSkinCheckRadioControl::unenabledfontcolor},
      {{"morphing", "morphing", ValueForm::Boolean, {0}, {0}, 8, 8}, &TspDataSkinCheckRadioControl::morphing},
      {{"morphkind", "morphkind", ValueForm::MorphKind, {mkDefault}, {mkDefault}, 9, 9},
       &TspDataSkinCheckRadioControl::morphkind},
      {{"activeskinrect", "activeskinrect", ValueForm::Rect, {}, {}, 10, 10},
       &TspDataSkinCheckRadioControl::activeskinrect},
      {{"checkimagearea", "checkimagearea", ValueForm::Rect, {}, {}, 11, 11},
       &TspDataSkinCheckRadioControl::checkimagearea},
      {{"textarea", "textarea", ValueForm::Rect, {}, {}, 12, 12}, &TspDataSkinCheckRadioControl::textarea},
      {{"checkimagerect", "checkimagerect", ValueForm::Rect, {}, {}, 13, 13},
       &TspDataSkinCheckRadioControl::checkimagerect},
      {{"uncheckimagerect", "uncheckimagerect", ValueForm::Rect, {}, {}, 14, 14},
       &TspDataSkinCheckRadioControl::uncheckimagerect},
      {{"activecheckimagerect", "activecheckimagerect", ValueForm::Rect, {}, {}, 15, 15},
       &TspDataSkinCheckRadioControl::activecheckimagerect},
      {{"activeuncheckimagerect", "activeuncheckimagerect", ValueForm::Rect, {}, {}, 16, 16},
       &TspDataSkinCheckRadioControl::activeuncheckimagerect},
      {{"unenabledcheckimagerect", "unenabledcheckimagerect", ValueForm::Rect, {}, {}, 17, 17},
       &TspDataSkinCheckRadioControl::unenabledcheckimagerect},
      {{"unenableduncheckimagerect", "unenableduncheckimagerect", ValueForm::Rect, {}, {}, 18, 18},
       &TspDataSkinCheckRadioControl::unenableduncheckimagerect},
      {{"framefontcolor", "framefontcolor", ValueForm::Colour, {0}, {0}, 7, 7},
       &TspDataSkinCheckRadioControl::framefontcolor},
  };
  return table;
}

TspDataSkinCheckRadioControl::TspDataSkinCheckRadioControl(const std::string& name) : TspDataSkinCustomControl(name) {
  ConstructFields(*this, Fields());
}

void TspDataSkinCheckRadioControl::LoadFromFile(const TCustomIniFile& ini) {
  TspDataSkinCustomControl::LoadFromFile(ini);
  ReadFields(*this, Fields(), ini, IDName);
}

void TspDataSkinCheckRadioControl::SaveToFile(TCustomIniFile& ini) {
  TspDataSkinCustomControl::SaveToFile(ini);
  WriteFields(*this, Fields(), ini, IDName);
}

void TspDataSkinCheckRadioControl::VisitFields(const FieldVisitor& visit) const {
  TspDataSkinCustomControl::VisitFields(visit);
  SkinData::VisitFields(*this, Fields(), visit);
}

const FieldTable<TspDataSkinPanelControl>& TspDataSkinPanelControl::Fields() {
  static const FieldTable<TspDataSkinPanelControl> table = {
      {{"captionrect", "captionrect", ValueForm::Rect, {}, {}, 2, 2}, &TspDataSkinPanelControl::captionrect},
      {{"alignment", "alignment", ValueForm::Alignment, {taCenter}, {taCenter}, 3, 3},
       &TspDataSkinPanelControl::alignment},
      {{"fontname", "fontname", ValueForm::Text, {0, "Arial"}, {0, "Arial"}, 4, 4}, &TspDataSkinPanelControl::fontname},
      {{"fontstyle", "fontstyle", ValueForm::FontStyle, {}, {}, 6, 6}, &TspDataSkinPanelControl::fontstyle},
      {{"fontheight", "fontheight", ValueForm::Integer, {14}, {14}, 5, 5}, &TspDataSkinPanelControl::fontheight},
      {{"fontcolor", "fontcolor", ValueForm::Colour, {0}, {0}, 7, 7}, &TspDataSkinPanelControl::fontcolor},
      {{"bgpictureindex", "bgpictureindex", ValueForm::Integer, {-1}, {-1}, 1, 1},
       &TspDataSkinPanelControl::bgpictureindex},
      {{"checkimagerect", "checkimagerect", ValueForm::Rect, {}, {}, 8, 8}, &TspDataSkinPanelControl::checkimagerect},
      {{"uncheckimagerect", "uncheckimagerect", ValueForm::Rect, {}, {}, 9, 9},
       &TspDataSkinPanelControl::uncheckimagerect},
      {{"markframerect", "markframerect", ValueForm::Rect, {}, {}, 10, 10}, &TspDataSkinPanelControl::markframerect},
      {{"framerect", "framerect", ValueForm::Rect, {}, {}, 11, 11}, &TspDataSkinPanelControl::framerect},
      {{"frameleftoffset", "frameleftoffset", ValueForm::Integer, {0}, {0}, 13, 13},
       &TspDataSkinPanelControl::frameleftoffset},
      {{"framerightoffset", "framerightoffset", ValueForm::Integer, {0}, {0}, 14, 14},
       &TspDataSkinPanelControl::framerightoffset},
      {{"frametextrect", "frametextrect", ValueForm::Rect, {}, {}, 12, 12}, &TspDataSkinPanelControl::frametextrect},
      {{"gripperrect", "gripperrect", ValueForm::Rect, {}, {}, 15, 15}, &TspDataSkinPanelControl::gripperrect},
      {{"grippertransparent", "grippertransparent", ValueForm::Boolean, {0}, {0}, 16, 16},
       &TspDataSkinPanelControl::grippertransparent},
      {{"grippertransparentcolor", "grippertransparentcolor", ValueForm::Colour, {0}, {0}, 17, 17},
       &TspDataSkinPanelControl::grippertransparentcolor},
  };
  return table;
}

TspDataSkinPanelControl::TspDataSkinPanelControl(const std::string& name) : TspDataSkinCustomControl(name) {
  ConstructFields(*this, Fields());
}

void TspDataSkinPanelControl::LoadFromFile(const TCustomIniFile& ini) {
  TspDataSkinCustomControl::LoadFromFile(ini);
  ReadFields(*this, Fields(), ini, IDName);
}

void TspDataSkinPanelControl::SaveToFile(TCustomIniFile& ini) {
  TspDataSkinCustomControl::SaveToFile(ini);
  WriteFields(*this, Fields(), ini, IDName);
}

void TspDataSkinPanelControl::VisitFields(const FieldVisitor& visit) const {
  TspDataSkinCustomControl::VisitFields(visit);
  SkinData::VisitFields(*this, Fields(), visit);
}

const FieldTable<TspDataSkinExPanelControl>& TspDataSkinExPanelControl::Fields() {
  static const FieldTable<TspDataSkinExPanelControl> table = {
      {{"rollhskinrect", "rollhskinrect", ValueForm::Rect, {}, {}, 1, 1}, &TspDataSkinExPanelControl::rollhskinrect},
      {{"rollvskinrect", "rollvskinrect", ValueForm::Rect, {}, {}, 2, 2}, &TspDataSkinExPanelControl::rollvskinrect},
      {{"rollleftoffset", "rollleftoffset", ValueForm::Integer, {0}, {0}, 3, 3},
       &TspDataSkinExPanelControl::rollleftoffset},
      {{"rollrightoffset", "rollrightoffset", ValueForm::Integer, {0}, {0}, 4, 4},
       &TspDataSkinExPanelControl::rollrightoffset},
      {{"rolltopoffset", "rolltopoffset", ValueForm::Integer, {0}, {0}, 5, 5},
       &TspDataSkinExPanelControl::rolltopoffset},
      {{"rollbottomoffset", "rollbottomoffset", ValueForm::Integer, {0}, {0}, 6, 6},
       &TspDataSkinExPanelControl::rollbottomoffset},
      {{"rollvcaptionrect", "rollvcaptionrect", ValueForm::Rect, {}, {}, 7, 7},
       &TspDataSkinExPanelControl::rollvcaptionrect},
      {{"rollhcaptionrect", "rollhcaptionrect", ValueForm::Rect, {}, {}, 8, 8},
       &TspDataSkinExPanelControl::rollhcaptionrect},
      {{"closebuttonrect", "closebuttonrect", ValueForm::Rect, {}, {}, 9, 9},
       &TspDataSkinExPanelControl::closebuttonrect},
      {{"closebuttonactiverect", "closebuttonactiverect", ValueForm::Rect, {}, {}, 10, 10},
       &TspDataSkinExPanelControl::closebuttonactiverect},
      {{"closebuttondownrect", "closebuttondownrect", ValueForm::Rect, {}, {}, 11, 11},
       &TspDataSkinExPanelControl::closebuttondownrect},
      {{"hrollbuttonrect", "hrollbuttonrect", ValueForm::Rect, {}, {}, 12, 12},
       &TspDataSkinExPanelControl::hrollbuttonrect},
      {{"hrollbuttonactiverect", "hrollbuttonactiverect", ValueForm::Rect, {}, {}, 13, 13},
       &TspDataSkinExPanelControl::hrollbuttonactiverect},
      {{"hrollbuttondownrect", "hrollbuttondownrect", ValueForm::Rect, {}, {}, 14, 14},
       &TspDataSkinExPanelControl::hrollbuttondownrect},
      {{"hrestorebuttonrect", "hrestorebuttonrect", ValueForm::Rect, {}, {}, 15, 15},
       &TspDataSkinExPanelControl::hrestorebuttonrect},
      {{"hrestorebuttonactiverect", "hrestorebuttonactiverect", ValueForm::Rect, {}, {}, 16, 16},
       &TspDataSkinExPanelControl::hrestorebuttonactiverect},
      {{"hrestorebuttondownrect", "hrestorebuttondownrect", ValueForm::Rect, {}, {}, 17, 17},
       &TspDataSkinExPanelControl::hrestorebuttondownrect},
      {{"vrollbuttonrect", "vrollbuttonrect", ValueForm::Rect, {}, {}, 18, 18},
       &TspDataSkinExPanelControl::vrollbuttonrect},
      {{"vrollbuttonactiverect", "vrollbuttonactiverect", ValueForm::Rect, {}, {}, 19, 19},
       &TspDataSkinExPanelControl::vrollbuttonactiverect},
      {{"vrollbuttondownrect", "vrollbuttondownrect", ValueForm::Rect, {}, {}, 20, 20},
       &TspDataSkinExPanelControl::vrollbuttondownrect},
      {{"vrestorebuttonrect", "vrestorebuttonrect", ValueForm::Rect, {}, {}, 21, 21},
       &TspDataSkinExPanelControl::vrestorebuttonrect},
      {{"vrestorebuttonactiverect", "vrestorebuttonactiverect", ValueForm::Rect, {}, {}, 22, 22},
       &TspDataSkinExPanelControl::vrestorebuttonactiverect},
      {{"vrestorebuttondownrect", "vrestorebuttondownrect", ValueForm::Rect, {}, {}, 23, 23},
       &TspDataSkinExPanelControl::vrestorebuttondownrect},
      {{"captionrect", "captionrect", ValueForm::Rect, {}, {}, 24, 24}, &TspDataSkinExPanelControl::captionrect},
      {{"fontname", "fontname", ValueForm::Text, {0, "Arial"}, {0, "Arial"}, 25, 25},
       &TspDataSkinExPanelControl::fontname},
      {{"fontstyle", "fontstyle", ValueForm::FontStyle, {}, {}, 27, 27}, &TspDataSkinExPanelControl::fontstyle},
      {{"fontheight", "fontheight", ValueForm::Integer, {12}, {14}, 26, 26}, &TspDataSkinExPanelControl::fontheight},
      {{"fontcolor", "fontcolor", ValueForm::Colour, {0}, {0}, 28, 28}, &TspDataSkinExPanelControl::fontcolor},
      {{"buttonstransparent", "buttonstransparent", ValueForm::Boolean, {0}, {0}, 29, 29},
       &TspDataSkinExPanelControl::buttonstransparent},
      {{"buttonstransparentcolor", "buttonstransparentcolor", ValueForm::Colour, {16711935}, {0}, 30, 30},
       &TspDataSkinExPanelControl::buttonstransparentcolor},
  };
  return table;
}

TspDataSkinExPanelControl::TspDataSkinExPanelControl(const std::string& name) : TspDataSkinCustomControl(name) {
  ConstructFields(*this, Fields());
}

void TspDataSkinExPanelControl::LoadFromFile(const TCustomIniFile& ini) {
  TspDataSkinCustomControl::LoadFromFile(ini);
  ReadFields(*this, Fields(), ini, IDName);
}

void TspDataSkinExPanelControl::SaveToFile(TCustomIniFile& ini) {
  TspDataSkinCustomControl::SaveToFile(ini);
  WriteFields(*this, Fields(), ini, IDName);
}

void TspDataSkinExPanelControl::VisitFields(const FieldVisitor& visit) const {
  TspDataSkinCustomControl::VisitFields(visit);
  SkinData::VisitFields(*this, Fields(), visit);
}
