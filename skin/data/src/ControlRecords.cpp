// Field tables and section readers and writers of the control records, with the rules a table
// cannot hold (the up-down record's zero frame, the frame controls' frame count of at least 1).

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

const FieldTable<TspDataSkinLabelControl>& TspDataSkinLabelControl::Fields() {
  static const FieldTable<TspDataSkinLabelControl> table = {
      {{"fontname", "fontname", ValueForm::Text, {0, "Arial"}, {0, "Arial"}, 1, 1}, &TspDataSkinLabelControl::fontname},
      {{"fontstyle", "fontstyle", ValueForm::FontStyle, {}, {}, 3, 3}, &TspDataSkinLabelControl::fontstyle},
      {{"fontheight", "fontheight", ValueForm::Integer, {12}, {14}, 2, 2}, &TspDataSkinLabelControl::fontheight},
      {{"fontcolor", "fontcolor", ValueForm::Colour, {0}, {0}, 4, 4}, &TspDataSkinLabelControl::fontcolor},
  };
  return table;
}

TspDataSkinLabelControl::TspDataSkinLabelControl(const std::string& name) : TspDataSkinCustomControl(name) {
  ConstructFields(*this, Fields());
}

void TspDataSkinLabelControl::LoadFromFile(const TCustomIniFile& ini) {
  TspDataSkinCustomControl::LoadFromFile(ini);
  ReadFields(*this, Fields(), ini, IDName);
}

void TspDataSkinLabelControl::SaveToFile(TCustomIniFile& ini) {
  TspDataSkinCustomControl::SaveToFile(ini);
  WriteFields(*this, Fields(), ini, IDName);
}

void TspDataSkinLabelControl::VisitFields(const FieldVisitor& visit) const {
  TspDataSkinCustomControl::VisitFields(visit);
  SkinData::VisitFields(*this, Fields(), visit);
}

const FieldTable<TspDataSkinStdLabelControl>& TspDataSkinStdLabelControl::Fields() {
  static const FieldTable<TspDataSkinStdLabelControl> table = {
      {{"fontname", "fontname", ValueForm::Text, {0, "Arial"}, {0, "Arial"}, 1, 1},
       &TspDataSkinStdLabelControl::fontname},
      {{"fontstyle", "fontstyle", ValueForm::FontStyle, {}, {}, 3, 3}, &TspDataSkinStdLabelControl::fontstyle},
      {{"fontheight", "fontheight", ValueForm::Integer, {12}, {14}, 2, 2}, &TspDataSkinStdLabelControl::fontheight},
      {{"fontcolor", "fontcolor", ValueForm::Colour, {0}, {0}, 4, 4}, &TspDataSkinStdLabelControl::fontcolor},
      {{"activefontcolor", "activefontcolor", ValueForm::Colour, {16711680}, {16711680}, 5, 5},
       &TspDataSkinStdLabelControl::activefontcolor},
  };
  return table;
}

TspDataSkinStdLabelControl::TspDataSkinStdLabelControl(const std::string& name) : TspDataSkinControl(name) {
  ConstructFields(*this, Fields());
}

void TspDataSkinStdLabelControl::LoadFromFile(const TCustomIniFile& ini) {
  TspDataSkinControl::LoadFromFile(ini);
  ReadFields(*this, Fields(), ini, IDName);
}

void TspDataSkinStdLabelControl::SaveToFile(TCustomIniFile& ini) {
  TspDataSkinControl::SaveToFile(ini);
  WriteFields(*this, Fields(), ini, IDName);
}

void TspDataSkinStdLabelControl::VisitFields(const FieldVisitor& visit) const {
  TspDataSkinControl::VisitFields(visit);
  SkinData::VisitFields(*this, Fields(), visit);
}

const FieldTable<TspDataSkinBitLabelControl>& TspDataSkinBitLabelControl::Fields() {
  static const FieldTable<TspDataSkinBitLabelControl> table = {
      {{"skintextrect", "skintextrect", ValueForm::Rect, {}, {}, 1, 1}, &TspDataSkinBitLabelControl::skintextrect},
      {{"symbolwidth", "symbolwidth", ValueForm::Integer, {0}, {0}, 2, 2}, &TspDataSkinBitLabelControl::symbolwidth},
      {{"symbolheight", "symbolheight", ValueForm::Integer, {0}, {0}, 3, 3}, &TspDataSkinBitLabelControl::symbolheight},
      {{"symbols", "symbols", ValueForm::LineList, {}, {}, 4, 4}, &TspDataSkinBitLabelControl::symbols},
  };
  return table;
}

TspDataSkinBitLabelControl::TspDataSkinBitLabelControl(const std::string& name) : TspDataSkinCustomControl(name) {
  ConstructFields(*this, Fields());
}

void TspDataSkinBitLabelControl::LoadFromFile(const TCustomIniFile& ini) {
  TspDataSkinCustomControl::LoadFromFile(ini);
  ReadFields(*this, Fields(), ini, IDName);
}

void TspDataSkinBitLabelControl::SaveToFile(TCustomIniFile& ini) {
  TspDataSkinCustomControl::SaveToFile(ini);
  WriteFields(*this, Fields(), ini, IDName);
}

void TspDataSkinBitLabelControl::VisitFields(const FieldVisitor& visit) const {
  TspDataSkinCustomControl::VisitFields(visit);
  SkinData::VisitFields(*this, Fields(), visit);
}

const FieldTable<TspDataSkinGaugeControl>& TspDataSkinGaugeControl::Fields() {
  static const FieldTable<TspDataSkinGaugeControl> table = {
      {{"progressarea", "progressarea", ValueForm::Rect, {}, {}, 1, 1}, &TspDataSkinGaugeControl::progressarea},
      {{"progressrect", "progressrect", ValueForm::Rect, {}, {}, 2, 2}, &TspDataSkinGaugeControl::progressrect},
      {{"progresstransparent", "progresstransparent", ValueForm::Boolean, {0}, {0}, 10, 10},
       &TspDataSkinGaugeControl::progresstransparent},
      {{"progresstransparentcolor", "progresstransparentcolor", ValueForm::Colour, {16711935}, {0}, 11, 11},
       &TspDataSkinGaugeControl::progresstransparentcolor},
      {{"progressstretch", "progressstretch", ValueForm::Boolean, {0}, {0}, 12, 12},
       &TspDataSkinGaugeControl::progressstretch},
      {{"vertical", "vertical", ValueForm::Boolean, {0}, {0}, 5, 5}, &TspDataSkinGaugeControl::vertical},
      {{"beginoffset", "beginoffset", ValueForm::Integer, {0}, {0}, 3, 3}, &TspDataSkinGaugeControl::beginoffset},
      {{"endoffset", "endoffset", ValueForm::Integer, {0}, {0}, 4, 4}, &TspDataSkinGaugeControl::endoffset},
      {{"fontname", "fontname", ValueForm::Text, {0, "Arial"}, {0, "Arial"}, 6, 6}, &TspDataSkinGaugeControl::fontname},
      {{"fontstyle", "fontstyle", ValueForm::FontStyle, {}, {}, 8, 8}, &TspDataSkinGaugeControl::fontstyle},
      {{"fontheight", "fontheight", ValueForm::Integer, {14}, {14}, 7, 7}, &TspDataSkinGaugeControl::fontheight},
      {{"fontcolor", "fontcolor", ValueForm::Colour, {0}, {0}, 9, 9}, &TspDataSkinGaugeControl::fontcolor},
  };
  return table;
}

TspDataSkinGaugeControl::TspDataSkinGaugeControl(const std::string& name) : TspDataSkinCustomControl(name) {
  ConstructFields(*this, Fields());
}

void TspDataSkinGaugeControl::LoadFromFile(const TCustomIniFile& ini) {
  TspDataSkinCustomControl::LoadFromFile(ini);
  ReadFields(*this, Fields(), ini, IDName);
}

void TspDataSkinGaugeControl::SaveToFile(TCustomIniFile& ini) {
  TspDataSkinCustomControl::SaveToFile(ini);
  WriteFields(*this, Fields(), ini, IDName);
}

void TspDataSkinGaugeControl::VisitFields(const FieldVisitor& visit) const {
  TspDataSkinCustomControl::VisitFields(visit);
  SkinData::VisitFields(*this, Fields(), visit);
}

const FieldTable<TspDataSkinTrackBarControl>& TspDataSkinTrackBarControl::Fields() {
  static const FieldTable<TspDataSkinTrackBarControl> table = {
      {{"activeskinrect", "activeskinrect", ValueForm::Rect, {}, {}, 1, 1},
       &TspDataSkinTrackBarControl::activeskinrect},
      {{"trackarea", "trackarea", ValueForm::Rect, {}, {}, 2, 2}, &TspDataSkinTrackBarControl::trackarea},
      {{"buttonrect", "buttonrect", ValueForm::Rect, {}, {}, 3, 3}, &TspDataSkinTrackBarControl::buttonrect},
      {{"activebuttonrect", "activebuttonrect", ValueForm::Rect, {}, {}, 4, 4},
       &TspDataSkinTrackBarControl::activebuttonrect},
      {{"vertical", "vertical", ValueForm::Boolean, {0}, {0}, 5, 5}, &TspDataSkinTrackBarControl::vertical},
      {{"buttontransparent", "buttontransparent", ValueForm::Boolean, {0}, {0}, 6, 6},
       &TspDataSkinTrackBarControl::buttontransparent},
      {{"buttontransparentcolor", "buttontransparentcolor", ValueForm::Colour, {16711935}, {0}, 7, 7},
       &TspDataSkinTrackBarControl::buttontransparentcolor},
  };
  return table;
}

TspDataSkinTrackBarControl::TspDataSkinTrackBarControl(const std::string& name) : TspDataSkinCustomControl(name) {
  ConstructFields(*this, Fields());
}

void TspDataSkinTrackBarControl::LoadFromFile(const TCustomIniFile& ini) {
  TspDataSkinCustomControl::LoadFromFile(ini);
  ReadFields(*this, Fields(), ini, IDName);
}

void TspDataSkinTrackBarControl::SaveToFile(TCustomIniFile& ini) {
  TspDataSkinCustomControl::SaveToFile(ini);
  WriteFields(*this, Fields(), ini, IDName);
}

void TspDataSkinTrackBarControl::VisitFields(const FieldVisitor& visit) const {
  TspDataSkinCustomControl::VisitFields(visit);
  SkinData::VisitFields(*this, Fields(), visit);
}

const FieldTable<TspDataSkinSplitterControl>& TspDataSkinSplitterControl::Fields() {
  static const FieldTable<TspDataSkinSplitterControl> table = {
      {{"gripperrect", "gripperrect", ValueForm::Rect, {}, {}, 1, 1}, &TspDataSkinSplitterControl::gripperrect},
      {{"grippertransparent", "grippertransparent", ValueForm::Boolean, {0}, {0}, 2, 2},
       &TspDataSkinSplitterControl::grippertransparent},
      {{"grippertransparentcolor", "grippertransparentcolor", ValueForm::Colour, {16711935}, {0}, 3, 3},
       &TspDataSkinSplitterControl::grippertransparentcolor},
  };
  return table;
}

TspDataSkinSplitterControl::TspDataSkinSplitterControl(const std::string& name) : TspDataSkinCustomControl(name) {
  ConstructFields(*this, Fields());
}

void TspDataSkinSplitterControl::LoadFromFile(const TCustomIniFile& ini) {
  TspDataSkinCustomControl::LoadFromFile(ini);
  ReadFields(*this, Fields(), ini, IDName);
}

void TspDataSkinSplitterControl::SaveToFile(TCustomIniFile& ini) {
  TspDataSkinCustomControl::SaveToFile(ini);
  WriteFields(*this, Fields(), ini, IDName);
}

void TspDataSkinSplitterControl::VisitFields(const FieldVisitor& visit) const {
  TspDataSkinCustomControl::VisitFields(visit);
  SkinData::VisitFields(*this, Fields(), visit);
}

const FieldTable<TspDataSkinScrollBarControl>& TspDataSkinScrollBarControl::Fields() {
  static const FieldTable<TspDataSkinScrollBarControl> table = {
      {{"trackarea", "trackarea", ValueForm::Rect, {}, {}, 1, 1}, &TspDataSkinScrollBarControl::trackarea},
      {{"upbuttonrect", "upbuttonrect", ValueForm::Rect, {}, {}, 2, 2}, &TspDataSkinScrollBarControl::upbuttonrect},
      {{"activeupbuttonrect", "activeupbuttonrect", ValueForm::Rect, {}, {}, 3, 3},
       &TspDataSkinScrollBarControl::activeupbuttonrect},
      {{"downupbuttonrect", "downupbuttonrect", ValueForm::Rect, {}, {}, 4, 4},
       &TspDataSkinScrollBarControl::downupbuttonrect},
      {{"downbuttonrect", "downbuttonrect", ValueForm::Rect, {}, {}, 5, 5},
       &TspDataSkinScrollBarControl::downbuttonrect},
      {{"activedownbuttonrect", "activedownbuttonrect", ValueForm::Rect, {}, {}, 6, 6},
       &TspDataSkinScrollBarControl::activedownbuttonrect},
      {{"downdownbuttonrect", "downdownbuttonrect", ValueForm::Rect, {}, {}, 7, 7},
       &TspDataSkinScrollBarControl::downdownbuttonrect},
      {{"thumbrect", "thumbrect", ValueForm::Rect, {}, {}, 8, 8}, &TspDataSkinScrollBarControl::thumbrect},
      {{"activethumbrect", "activethumbrect", ValueForm::Rect, {}, {}, 9, 9},
       &TspDataSkinScrollBarControl::activethumbrect},
      {{"downthumbrect", "downthumbrect", ValueForm::Rect, {}, {}, 10, 10},
       &TspDataSkinScrollBarControl::downthumbrect},
      {{"thumboffset1", "thumboffset1", ValueForm::Integer, {0}, {0}, 11, 11},
       &TspDataSkinScrollBarControl::thumboffset1},
      {{"thumboffset2", "thumboffset2", ValueForm::Integer, {0}, {0}, 12, 12},
       &TspDataSkinScrollBarControl::thumboffset2},
      {{"glyphrect", "glyphrect", ValueForm::Rect, {}, {}, 15, 15}, &TspDataSkinScrollBarControl::glyphrect},
      {{"activeglyphrect", "activeglyphrect", ValueForm::Rect, {}, {}, 16, 16},
       &TspDataSkinScrollBarControl::activeglyphrect},
      {{"downglyphrect", "downglyphrect", ValueForm::Rect, {}, {}, 17, 17},
       &TspDataSkinScrollBarControl::downglyphrect},
      {{"thumbtransparent", "thumbtransparent", ValueForm::Boolean, {0}, {0}, 13, 13},
       &TspDataSkinScrollBarControl::thumbtransparent},
      {{"thumbtransparentcolor", "thumbtransparentcolor", ValueForm::Colour, {16711935}, {0}, 14, 14},
       &TspDataSkinScrollBarControl::thumbtransparentcolor},
  };
  return table;
}

TspDataSkinScrollBarControl::TspDataSkinScrollBarControl(const std::string& name) : TspDataSkinCustomControl(name) {
  ConstructFields(*this, Fields());
}

void TspDataSkinScrollBarControl::LoadFromFile(const TCustomIniFile& ini) {
  TspDataSkinCustomControl::LoadFromFile(ini);
  ReadFields(*this, Fields(), ini, IDName);
}

void TspDataSkinScrollBarControl::SaveToFile(TCustomIniFile& ini) {
  TspDataSkinCustomControl::SaveToFile(ini);
  WriteFields(*this, Fields(), ini, IDName);
}

void TspDataSkinScrollBarControl::VisitFields(const FieldVisitor& visit) const {
  TspDataSkinCustomControl::VisitFields(visit);
  SkinData::VisitFields(*this, Fields(), visit);
}

const FieldTable<TspDataSkinControlBar>& TspDataSkinControlBar::Fields() {
  static const FieldTable<TspDataSkinControlBar> table = {
      {{"itemrect", "itemrect", ValueForm::Rect, {}, {}, 1, 1}, &TspDataSkinControlBar::itemrect},
      {{"bgpictureindex", "bgpictureindex", ValueForm::Integer, {-1}, {-1}, 2, 2},
       &TspDataSkinControlBar::bgpictureindex},
      {{"hgriprect", "hgriprect", ValueForm::Rect, {}, {}, 3, 3}, &TspDataSkinControlBar::hgriprect},
      {{"vgriprect", "vgriprect", ValueForm::Rect, {}, {}, 4, 4}, &TspDataSkinControlBar::vgriprect},
      {{"gripoffset1", "gripoffset1", ValueForm::Integer, {0}, {0}, 5, 5}, &TspDataSkinControlBar::gripoffset1},
      {{"gripoffset2", "gripoffset2", ValueForm::Integer, {0}, {0}, 6, 6}, &TspDataSkinControlBar::gripoffset2},
      {{"itemstretcheffect", "itemstretcheffect", ValueForm::Boolean, {0}, {0}, 7, 9},
       &TspDataSkinControlBar::itemstretcheffect},
      {{"itemoffset1", "itemoffset1", ValueForm::Integer, {3}, {3}, 8, 7}, &TspDataSkinControlBar::itemoffset1},
      {{"itemoffset2", "itemoffset2", ValueForm::Integer, {3}, {3}, 9, 8}, &TspDataSkinControlBar::itemoffset2},
      {{"itemtransparent", "itemtransparent", ValueForm::Boolean, {0}, {0}, 10, 10},
       &TspDataSkinControlBar::itemtransparent},
      {{"itemtransparentcolor", "itemtransparentcolor", ValueForm::Colour, {0}, {0}, 11, 11},
       &TspDataSkinControlBar::itemtransparentcolor},
      {{"griptransparent", "griptransparent", ValueForm::Boolean, {0}, {0}, 12, 12},
       &TspDataSkinControlBar::griptransparent},
      {{"griptransparentcolor", "griptransparentcolor", ValueForm::Colour, {0}, {0}, 13, 13},
       &TspDataSkinControlBar::griptransparentcolor},
  };
  return table;
}

TspDataSkinControlBar::TspDataSkinControlBar(const std::string& name) : TspDataSkinCustomControl(name) {
  ConstructFields(*this, Fields());
}

void TspDataSkinControlBar::LoadFromFile(const TCustomIniFile& ini) {
  TspDataSkinCustomControl::LoadFromFile(ini);
  ReadFields(*this, Fields(), ini, IDName);
}

void TspDataSkinControlBar::SaveToFile(TCustomIniFile& ini) {
  TspDataSkinCustomControl::SaveToFile(ini);
  WriteFields(*this, Fields(), ini, IDName);
}

void TspDataSkinControlBar::VisitFields(const FieldVisitor& visit) const {
  TspDataSkinCustomControl::VisitFields(visit);
  SkinData::VisitFields(*this, Fields(), visit);
}

const FieldTable<TspDataSkinSlider>& TspDataSkinSlider::Fields() {
  static const FieldTable<TspDataSkinSlider> table = {
      {{"hrulerrect", "hrulerrect", ValueForm::Rect, {}, {}, 2, 2}, &TspDataSkinSlider::hrulerrect},
      {{"hthumbrect", "hthumbrect", ValueForm::Rect, {}, {}, 3, 3}, &TspDataSkinSlider::hthumbrect},
      {{"vrulerrect", "vrulerrect", ValueForm::Rect, {}, {}, 4, 4}, &TspDataSkinSlider::vrulerrect},
      {{"vthumbrect", "vthumbrect", ValueForm::Rect, {}, {}, 5, 5}, &TspDataSkinSlider::vthumbrect},
      {{"edgesize", "edgesize", ValueForm::Integer, {0}, {0}, 6, 6}, &TspDataSkinSlider::edgesize},
      {{"bgcolor", "bgcolor", ValueForm::Colour, {0}, {0}, 1, 1}, &TspDataSkinSlider::bgcolor},
      {{"pointscolor", "pointscolor", ValueForm::Colour, {0}, {0}, 7, 7}, &TspDataSkinSlider::pointscolor},
  };
  return table;
}

TspDataSkinSlider::TspDataSkinSlider(const std::string& name) : TspDataSkinControl(name) {
  ConstructFields(*this, Fields());
}

void TspDataSkinSlider::LoadFromFile(const TCustomIniFile& ini) {
  TspDataSkinControl::LoadFromFile(ini);
  ReadFields(*this, Fields(), ini, IDName);
}

void TspDataSkinSlider::SaveToFile(TCustomIniFile& ini) {
  TspDataSkinControl::SaveToFile(ini);
  WriteFields(*this, Fields(), ini, IDName);
}

void TspDataSkinSlider::VisitFields(const FieldVisitor& visit) const {
  TspDataSkinControl::VisitFields(visit);
  SkinData::VisitFields(*this, Fields(), visit);
}

const FieldTable<TspDataSkinBevel>& TspDataSkinBevel::Fields() {
  static const FieldTable<TspDataSkinBevel> table = {
      {{"lightcolor", "lightcolor", ValueForm::Colour, {0}, {0}, 1, 1}, &TspDataSkinBevel::lightcolor},
      {{"darkcolor", "darkcolor", ValueForm::Colour, {0}, {0}, 2, 2}, &TspDataSkinBevel::darkcolor},
  };
  return table;
}

TspDataSkinBevel::TspDataSkinBevel(const std::string& name) : TspDataSkinControl(name) {
  ConstructFields(*this, Fields());
}

void TspDataSkinBevel::LoadFromFile(const TCustomIniFile& ini) {
  TspDataSkinControl::LoadFromFile(ini);
  ReadFields(*this, Fields(), ini, IDName);
}

void TspDataSkinBevel::SaveToFile(TCustomIniFile& ini) {
  TspDataSkinControl::SaveToFile(ini);
  WriteFields(*this, Fields(), ini, IDName);
}

void TspDataSkinBevel::VisitFields(const FieldVisitor& visit) const {
  TspDataSkinControl::VisitFields(visit);
  SkinData::VisitFields(*this, Fields(), visit);
}

const FieldTable<TspDataSkinMainMenuBar>& TspDataSkinMainMenuBar::Fields() {
  static const FieldTable<TspDataSkinMainMenuBar> table = {
      {{"itemsrect", "itemsrect", ValueForm::Rect, {}, {}, 1, 1}, &TspDataSkinMainMenuBar::itemsrect},
      {{"menubaritem", "menubaritem", ValueForm::Text, {0, ""}, {0, ""}, 2, 2}, &TspDataSkinMainMenuBar::menubaritem},
      {{"closebutton", "closebutton", ValueForm::Text, {0, ""}, {0, ""}, 3, 3}, &TspDataSkinMainMenuBar::closebutton},
      {{"maxbutton", "maxbutton", ValueForm::Text, {0, ""}, {0, ""}, 5, 5}, &TspDataSkinMainMenuBar::maxbutton},
      {{"minbutton", "minbutton", ValueForm::Text, {0, ""}, {0, ""}, 4, 4}, &TspDataSkinMainMenuBar::minbutton},
      {{"sysmenubutton", "sysmenubutton", ValueForm::Text, {0, ""}, {0, ""}, 6, 6},
       &TspDataSkinMainMenuBar::sysmenubutton},
      {{"trackmarkcolor", "trackmarkcolor", ValueForm::Colour, {0}, {0}, 7, 7},
       &TspDataSkinMainMenuBar::trackmarkcolor},
      {{"trackmarkactivecolor", "trackmarkactivecolor", ValueForm::Colour, {0}, {0}, 8, 8},
       &TspDataSkinMainMenuBar::trackmarkactivecolor},
      {{"stretcheffect", "stretcheffect", ValueForm::Boolean, {0}, {0}, 9, 9}, &TspDataSkinMainMenuBar::stretcheffect},
      {{"itemtransparent", "itemtransparent", ValueForm::Boolean, {0}, {0}, 10, 10},
       &TspDataSkinMainMenuBar::itemtransparent},
  };
  return table;
}

TspDataSkinMainMenuBar::TspDataSkinMainMenuBar(const std::string& name) : TspDataSkinControl(name) {
  ConstructFields(*this, Fields());
}

void TspDataSkinMainMenuBar::LoadFromFile(const TCustomIniFile& ini) {
  TspDataSkinControl::LoadFromFile(ini);
  ReadFields(*this, Fields(), ini, IDName);
}

void TspDataSkinMainMenuBar::SaveToFile(TCustomIniFile& ini) {
  TspDataSkinControl::SaveToFile(ini);
  WriteFields(*this, Fields(), ini, IDName);
}

void TspDataSkinMainMenuBar::VisitFields(const FieldVisitor& visit) const {
  TspDataSkinControl::VisitFields(visit);
  SkinData::VisitFields(*this, Fields(), visit);
}

const FieldTable<TspDataSkinTreeView>& TspDataSkinTreeView::Fields() {
  static const FieldTable<TspDataSkinTreeView> table = {
      {{"fontname", "fontname", ValueForm::Text, {0, "Arial"}, {0, "Arial"}, 1, 1}, &TspDataSkinTreeView::fontname},
      {{"fontstyle", "fontstyle", ValueForm::FontStyle, {}, {}, 3, 3}, &TspDataSkinTreeView::fontstyle},
      {{"fontheight", "fontheight", ValueForm::Integer, {14}, {14}, 2, 2}, &TspDataSkinTreeView::fontheight},
      {{"fontcolor", "fontcolor", ValueForm::Colour, {0}, {0}, 4, 4}, &TspDataSkinTreeView::fontcolor},
      {{"bgcolor", "bgcolor", ValueForm::Colour, {0}, {0}, 5, 5}, &TspDataSkinTreeView::bgcolor},
  };
  return table;
}

TspDataSkinTreeView::TspDataSkinTreeView(const std::string& name) : TspDataSkinControl(name) {
  ConstructFields(*this, Fields());
}

void TspDataSkinTreeView::LoadFromFile(const TCustomIniFile& ini) {
  TspDataSkinControl::LoadFromFile(ini);
  ReadFields(*this, Fields(), ini, IDName);
}

void TspDataSkinTreeView::SaveToFile(TCustomIniFile& ini) {
  TspDataSkinControl::SaveToFile(ini);
  WriteFields(*this, Fields(), ini, IDName);
}

void TspDataSkinTreeView::VisitFields(const FieldVisitor& visit) const {
  TspDataSkinControl::VisitFields(visit);
  SkinData::VisitFields(*this, Fields(), visit);
}

const FieldTable<TspDataSkinListView>& TspDataSkinListView::Fields() {
  static const FieldTable<TspDataSkinListView> table = {
      {{"fontname", "fontname", ValueForm::Text, {0, "Arial"}, {0, "Arial"}, 1, 1}, &TspDataSkinListView::fontname},
      {{"fontstyle", "fontstyle", ValueForm::FontStyle, {}, {}, 3, 3}, &TspDataSkinListView::fontstyle},
      {{"fontheight", "fontheight", ValueForm::Integer, {14}, {14}, 2, 2}, &TspDataSkinListView::fontheight},
      {{"fontcolor", "fontcolor", ValueForm::Colour, {0}, {0}, 4, 4}, &TspDataSkinListView::fontcolor},
      {{"bgcolor", "bgcolor", ValueForm::Colour, {0}, {0}, 5, 5}, &TspDataSkinListView::bgcolor},
  };
  return table;
}

TspDataSkinListView::TspDataSkinListView(const std::string& name) : TspDataSkinControl(name) {
  ConstructFields(*this, Fields());
}

void TspDataSkinListView::LoadFromFile(const TCustomIniFile& ini) {
  TspDataSkinControl::LoadFromFile(ini);
  ReadFields(*this, Fields(), ini, IDName);
}

void TspDataSkinListView::SaveToFile(TCustomIniFile& ini) {
  TspDataSkinControl::SaveToFile(ini);
  WriteFields(*this, Fields(), ini, IDName);
}

void TspDataSkinListView::VisitFields(const FieldVisitor& visit) const {
  TspDataSkinControl::VisitFields(visit);
  SkinData::VisitFields(*this, Fields(), visit);
}

const FieldTable<TspDataSkinRichEdit>& TspDataSkinRichEdit::Fields() {
  static const FieldTable<TspDataSkinRichEdit> table = {
      {{"fontname", "fontname", ValueForm::Text, {0, "Arial"}, {0, "Arial"}, 1, 1}, &TspDataSkinRichEdit::fontname},
      {{"fontstyle", "fontstyle", ValueForm::FontStyle, {}, {}, 3, 3}, &TspDataSkinRichEdit::fontstyle},
      {{"fontheight", "fontheight", ValueForm::Integer, {14}, {14}, 2, 2}, &TspDataSkinRichEdit::fontheight},
      {{"fontcolor", "fontcolor", ValueForm::Colour, {0}, {0}, 4, 4}, &TspDataSkinRichEdit::fontcolor},
      {{"bgcolor", "bgcolor", ValueForm::Colour, {0}, {0}, 5, 5}, &TspDataSkinRichEdit::bgcolor},
  };
  return table;
}

TspDataSkinRichEdit::TspDataSkinRichEdit(const std::string& name) : TspDataSkinControl(name) {
  ConstructFields(*this, Fields());
}

void TspDataSkinRichEdit::LoadFromFile(const TCustomIniFile& ini) {
  TspDataSkinControl::LoadFromFile(ini);
  ReadFields(*this, Fields(), ini, IDName);
}

void TspDataSkinRichEdit::SaveToFile(TCustomIniFile& ini) {
  TspDataSkinControl::SaveToFile(ini);
  WriteFields(*this, Fields(), ini, IDName);
}

void TspDataSkinRichEdit::VisitFields(const FieldVisitor& visit) const {
  TspDataSkinControl::VisitFields(visit);
  SkinData::VisitFields(*this, Fields(), visit);
}

const FieldTable<TspDataSkinFrameControl>& TspDataSkinFrameControl::Fields() {
  static const FieldTable<TspDataSkinFrameControl> table = {
      {{"framescount", "framescount", ValueForm::Integer, {1}, {1}, 1, 1}, &TspDataSkinFrameControl::framescount},
      {{"framesplacement", "framesplacement", ValueForm::FramesPlacement, {fpHorizontal}, {fpHorizontal}, 2, 2},
       &TspDataSkinFrameControl::framesplacement},
  };
  return table;
}

TspDataSkinFrameControl::TspDataSkinFrameControl(const std::string& name) : TspDataSkinControl(name) {
  ConstructFields(*this, Fields());
}

void TspDataSkinFrameControl::LoadFromFile(const TCustomIniFile& ini) {
  TspDataSkinControl::LoadFromFile(ini);
  ReadFields(*this, Fields(), ini, IDName);
  if (framescount < 1) framescount = 1;
}

void TspDataSkinFrameControl::SaveToFile(TCustomIniFile& ini) {
  TspDataSkinControl::SaveToFile(ini);
  WriteFields(*this, Fields(), ini, IDName);
}

void TspDataSkinFrameControl::VisitFields(const FieldVisitor& visit) const {
  TspDataSkinControl::VisitFields(visit);
  SkinData::VisitFields(*this, Fields(), visit);
}

const FieldTable<TspDataSkinFrameRegulator>& TspDataSkinFrameRegulator::Fields() {
  static const FieldTable<TspDataSkinFrameRegulator> table = {
      {{"kind", "kind", ValueForm::RegulatorKind, {rkRound}, {rkRound}, 1, 1}, &TspDataSkinFrameRegulator::kind},
  };
  return table;
}

TspDataSkinFrameRegulator::TspDataSkinFrameRegulator(const std::string& name) : TspDataSkinFrameControl(name) {
  ConstructFields(*this, Fields());
}

void TspDataSkinFrameRegulator::LoadFromFile(const TCustomIniFile& ini) {
  TspDataSkinFrameControl::LoadFromFile(ini);
  ReadFields(*this, Fields(), ini, IDName);
}

void TspDataSkinFrameRegulator::SaveToFile(TCustomIniFile& ini) {
  TspDataSkinFrameControl::SaveToFile(ini);
  WriteFields(*this, Fields(), ini, IDName);
}

void TspDataSkinFrameRegulator::VisitFields(const FieldVisitor& visit) const {
  TspDataSkinFrameControl::VisitFields(visit);
  SkinData::VisitFields(*this, Fields(), visit);
}

const FieldTable<TspDataSkinEditControl>& TspDataSkinEditControl::Fields() {
  static const FieldTable<TspDataSkinEditControl> table = {
      {{"activeskinrect", "activeskinrect", ValueForm::Rect, {}, {}, 1, 1}, &TspDataSkinEditControl::activeskinrect},
      {{"fontname", "fontname", ValueForm::Text, {0, "Arial"}, {0, "Arial"}, 2, 2}, &TspDataSkinEditControl::fontname},
      {{"fontstyle", "fontstyle", ValueForm::FontStyle, {}, {}, 4, 4}, &TspDataSkinEditControl::fontstyle},
      {{"fontheight", "fontheight", ValueForm::Integer, {14}, {14}, 3, 3}, &TspDataSkinEditControl::fontheight},
      {{"fontcolor", "fontcolor", ValueForm::Colour, {0}, {0}, 5, 5}, &TspDataSkinEditControl::fontcolor},
      {{"disabledfontcolor", "disabledfontcolor", ValueForm::Colour, {0}, {0}, 6, 7},
       &TspDataSkinEditControl::disabledfontcolor},
      {{"activefontcolor", "activefontcolor", ValueForm::Colour, {0}, {0}, 7, 6},
       &TspDataSkinEditControl::activefontcolor},
      {{"buttonrect", "buttonrect", ValueForm::Rect, {}, {}, 8, 8}, &TspDataSkinEditControl::buttonrect},
      {{"activebuttonrect", "activebuttonrect", ValueForm::Rect, {}, {}, 9, 9},
       &TspDataSkinEditControl::activebuttonrect},
      {{"downbuttonrect", "downbuttonrect", ValueForm::Rect, {}, {}, 10, 10}, &TspDataSkinEditControl::downbuttonrect},
      {{"unenabledbuttonrect", "unenabledbuttonrect", ValueForm::Rect, {}, {}, 11, 11},
       &TspDataSkinEditControl::unenabledbuttonrect},
  };
  return table;
}

TspDataSkinEditControl::TspDataSkinEditControl(const std::string& name) : TspDataSkinCustomControl(name) {
  ConstructFields(*this, Fields());
}

void TspDataSkinEditControl::LoadFromFile(const TCustomIniFile& ini) {
  TspDataSkinCustomControl::LoadFromFile(ini);
  ReadFields(*this, Fields(), ini, IDName);
}

void TspDataSkinEditControl::SaveToFile(TCustomIniFile& ini) {
  TspDataSkinCustomControl::SaveToFile(ini);
  WriteFields(*this, Fields(), ini, IDName);
}

void TspDataSkinEditControl::VisitFields(const FieldVisitor& visit) const {
  TspDataSkinCustomControl::VisitFields(visit);
  SkinData::VisitFields(*this, Fields(), visit);
}

const FieldTable<TspDataSkinMemoControl>& TspDataSkinMemoControl::Fields() {
  static const FieldTable<TspDataSkinMemoControl> table = {
      {{"bgcolor", "bgcolor", ValueForm::Colour, {0}, {0}, 1, 1}, &TspDataSkinMemoControl::bgcolor},
      {{"activebgcolor", "activebgcolor", ValueForm::Colour, {0}, {0}, 2, 2}, &TspDataSkinMemoControl::activebgcolor},
  };
  return table;
}

TspDataSkinMemoControl::TspDataSkinMemoControl(const std::string& name) : TspDataSkinEditControl(name) {
  ConstructFields(*this, Fields());
}

void TspDataSkinMemoControl::LoadFromFile(const TCustomIniFile& ini) {
  TspDataSkinEditControl::LoadFromFile(ini);
  ReadFields(*this, Fields(), ini, IDName);
}

void TspDataSkinMemoControl::SaveToFile(TCustomIniFile& ini) {
  TspDataSkinEditControl::SaveToFile(ini);
  WriteFields(*this, Fields(), ini, IDName);
}

void TspDataSkinMemoControl::VisitFields(const FieldVisitor& visit) const {
  TspDataSkinEditControl::VisitFields(visit);
  SkinData::VisitFields(*this, Fields(), visit);
}

const FieldTable<TspDataSkinSpinEditControl>& TspDataSkinSpinEditControl::Fields() {
  static const FieldTable<TspDataSkinSpinEditControl> table = {
      {{"activeskinrect", "activeskinrect", ValueForm::Rect, {}, {}, 1, 1},
       &TspDataSkinSpinEditControl::activeskinrect},
      {{"fontname", "fontname", ValueForm::Text, {0, "Arial"}, {0, "Arial"}, 2, 2},
       &TspDataSkinSpinEditControl::fontname},
      {{"fontstyle", "fontstyle", ValueForm::FontStyle, {}, {}, 4, 4}, &TspDataSkinSpinEditControl::fontstyle},
      {{"fontheight", "fontheight", ValueForm::Integer, {14}, {14}, 3, 3}, &TspDataSkinSpinEditControl::fontheight},
      {{"fontcolor", "fontcolor", ValueForm::Colour, {0}, {0}, 5, 5}, &TspDataSkinSpinEditControl::fontcolor},
      {{"activefontcolor", "activefontcolor", ValueForm::Colour, {0}, {0}, 6, 6},
       &TspDataSkinSpinEditControl::activefontcolor},
      {{"disabledfontcolor", "disabledfontcolor", ValueForm::Colour, {0}, {0}, 7, 7},
       &TspDataSkinSpinEditControl::disabledfontcolor},
      {{"upbuttonrect", "upbuttonrect", ValueForm::Rect, {}, {}, 8, 8}, &TspDataSkinSpinEditControl::upbuttonrect},
      {{"activeupbuttonrect", "activeupbuttonrect", ValueForm::Rect, {}, {}, 9, 9},
       &TspDataSkinSpinEditControl::activeupbuttonrect},
      {{"downupbuttonrect", "downupbuttonrect", ValueForm::Rect, {}, {}, 10, 10},
       &TspDataSkinSpinEditControl::downupbuttonrect},
      {{"downbuttonrect", "downbuttonrect", ValueForm::Rect, {}, {}, 11, 11},
       &TspDataSkinSpinEditControl::downbuttonrect},
      {{"activedownbuttonrect", "activedownbuttonrect", ValueForm::Rect, {}, {}, 12, 12},
       &TspDataSkinSpinEditControl::activedownbuttonrect},
      {{"downdownbuttonrect", "downdownbuttonrect", ValueForm::Rect, {}, {}, 13, 13},
       &TspDataSkinSpinEditControl::downdownbuttonrect},
  };
  return table;
}

TspDataSkinSpinEditControl::TspDataSkinSpinEditControl(const std::string& name) : TspDataSkinCustomControl(name) {
  ConstructFields(*this, Fields());
}

void TspDataSkinSpinEditControl::LoadFromFile(const TCustomIniFile& ini) {
  TspDataSkinCustomControl::LoadFromFile(ini);
  ReadFields(*this, Fields(), ini, IDName);
}

void TspDataSkinSpinEditControl::SaveToFile(TCustomIniFile& ini) {
  TspDataSkinCustomControl::SaveToFile(ini);
  WriteFields(*this, Fields(), ini, IDName);
}

void TspDataSkinSpinEditControl::VisitFields(const FieldVisitor& visit) const {
  TspDataSkinCustomControl::VisitFields(visit);
  SkinData::VisitFields(*this, Fields(), visit);
}

const FieldTable<TspDataSkinUpDownControl>& TspDataSkinUpDownControl::Fields() {
  static const FieldTable<TspDataSkinUpDownControl> table = {
      {{"upbuttonrect", "upbuttonrect", ValueForm::Rect, {}, {}, 1, 1}, &TspDataSkinUpDownControl::upbuttonrect},
      {{"activeupbuttonrect", "activeupbuttonrect", ValueForm::Rect, {}, {}, 2, 2},
       &TspDataSkinUpDownControl::activeupbuttonrect},
      {{"downupbuttonrect", "downupbuttonrect", ValueForm::Rect, {}, {}, 3, 3},
       &TspDataSkinUpDownControl::downupbuttonrect},
      {{"downbuttonrect", "downbuttonrect", ValueForm::Rect, {}, {}, 4, 4}, &TspDataSkinUpDownControl::downbuttonrect},
      {{"activedownbuttonrect", "activedownbuttonrect", ValueForm::Rect, {}, {}, 5, 5},
       &TspDataSkinUpDownControl::activedownbuttonrect},
      {{"downdownbuttonrect", "downdownbuttonrect", ValueForm::Rect, {}, {}, 6, 6},
       &TspDataSkinUpDownControl::downdownbuttonrect},
  };
  return table;
}

TspDataSkinUpDownControl::TspDataSkinUpDownControl(const std::string& name) : TspDataSkinCustomControl(name) {
  ConstructFields(*this, Fields());
}

void TspDataSkinUpDownControl::LoadFromFile(const TCustomIniFile& ini) {
  TspDataSkinCustomControl::LoadFromFile(ini);
  ReadFields(*this, Fields(), ini, IDName);
  ZeroFrame();
}

void TspDataSkinUpDownControl::SaveToFile(TCustomIniFile& ini) {
  ZeroFrame();
  TspDataSkinCustomControl::SaveToFile(ini);
  WriteFields(*this, Fields(), ini, IDName);
}

void TspDataSkinUpDownControl::VisitFields(const FieldVisitor& visit) const {
  TspDataSkinCustomControl::VisitFields(visit);
  SkinData::VisitFields(*this, Fields(), visit);
}

void TspDataSkinUpDownControl::ZeroFrame() {
  lefttoppoint = righttoppoint = leftbottompoint = rightbottompoint = TPoint{};
  clientrect = TRect{};
}

const FieldTable<TspDataSkinListBox>& TspDataSkinListBox::Fields() {
  static const FieldTable<TspDataSkinListBox> table = {
      {{"itemrect", "itemrect", ValueForm::Rect, {}, {}, 1, 1}, &TspDataSkinListBox::itemrect},
      {{"activeitemrect", "activeitemrect", ValueForm::Rect, {}, {}, 2, 2}, &TspDataSkinListBox::activeitemrect},
      {{"focusitemrect", "focusitemrect", ValueForm::Rect, {}, {}, 3, 3}, &TspDataSkinListBox::focusitemrect},
      {{"itemleftoffset", "itemleftoffset", ValueForm::Integer, {0}, {0}, 4, 4}, &TspDataSkinListBox::itemleftoffset},
      {{"itemrightoffset", "itemrightoffset", ValueForm::Integer, {0}, {0}, 5, 5},
       &TspDataSkinListBox::itemrightoffset},
      {{"itemtextrect", "itemtextrect", ValueForm::Rect, {}, {}, 6, 6}, &TspDataSkinListBox::itemtextrect},
      {{"fontname", "fontname", ValueForm::Text, {0, "Arial"}, {0, "Arial"}, 7, 7}, &TspDataSkinListBox::fontname},
      {{"fontstyle", "fontstyle", ValueForm::FontStyle, {}, {}, 9, 9}, &TspDataSkinListBox::fontstyle},
      {{"fontheight", "fontheight", ValueForm::Integer, {14}, {14}, 8, 8}, &TspDataSkinListBox::fontheight},
      {{"fontcolor", "fontcolor", ValueForm::Colour, {0}, {0}, 10, 10}, &TspDataSkinListBox::fontcolor},
      {{"activefontcolor", "activefontcolor", ValueForm::Colour, {0}, {0}, 11, 11},
       &TspDataSkinListBox::activefontcolor},
      {{"focusfontcolor", "focusfontcolor", ValueForm::Colour, {0}, {0}, 12, 12}, &TspDataSkinListBox::focusfontcolor},
      {{"captionrect", "captionrect", ValueForm::Rect, {}, {}, 13, 13}, &TspDataSkinListBox::captionrect},
      {{"captionfontname", "captionfontname", ValueForm::Text, {0, "Arial"}, {0, "Arial"}, 14, 14},
       &TspDataSkinListBox::captionfontname},
      {{"captionfontstyle", "captionfontstyle", ValueForm::FontStyle, {}, {}, 16, 16},
       &TspDataSkinListBox::captionfontstyle},
      {{"captionfontheight", "captionfontheight", ValueForm::Integer, {14}, {14}, 15, 15},
       &TspDataSkinListBox::captionfontheight},
      {{"captionfontcolor", "captionfontcolor", ValueForm::Colour, {0}, {0}, 17, 17},
       &TspDataSkinListBox::captionfontcolor},
      {{"upbuttonrect", "upbuttonrect", ValueForm::Rect, {}, {}, 18, 18}, &TspDataSkinListBox::upbuttonrect},
      {{"activeupbuttonrect", "activeupbuttonrect", ValueForm::Rect, {}, {}, 19, 19},
       &TspDataSkinListBox::activeupbuttonrect},
      {{"downupbuttonrect", "downupbuttonrect", ValueForm::Rect, {}, {}, 20, 20},
       &TspDataSkinListBox::downupbuttonrect},
      {{"downbuttonrect", "downbuttonrect", ValueForm::Rect, {}, {}, 21, 21}, &TspDataSkinListBox::downbuttonrect},
      {{"activedownbuttonrect", "activedownbuttonrect", ValueForm::Rect, {}, {}, 22, 22},
       &TspDataSkinListBox::activedownbuttonrect},
      {{"downdownbuttonrect", "downdownbuttonrect", ValueForm::Rect, {}, {}, 23, 23},
       &TspDataSkinListBox::downdownbuttonrect},
      {{"checkbuttonrect", "checkbuttonrect", ValueForm::Rect, {}, {}, 24, 24}, &TspDataSkinListBox::checkbuttonrect},
      {{"activecheckbuttonrect", "activecheckbuttonrect", ValueForm::Rect, {}, {}, 25, 25},
       &TspDataSkinListBox::activecheckbuttonrect},
      {{"downcheckbuttonrect", "downcheckbuttonrect", ValueForm::Rect, {}, {}, 26, 26},
       &TspDataSkinListBox::downcheckbuttonrect},
      {{"hscrollbarname", "hscrollbarname", ValueForm::Text, {0, "hscrollbar"}, {0, "hscrollbar"}, 28, 28},
       &TspDataSkinListBox::hscrollbarname},
      {{"vscrollbarname", "vscrollbarname", ValueForm::Text, {0, "vscrollbar"}, {0, "vscrollbar"}, 27, 27},
       &TspDataSkinListBox::vscrollbarname},
      {{"bothhscrollbarname",
        "bothhscrollbarname",
        ValueForm::Text,
        {0, "bothhscrollbar"},
        {0, "bothhscrollbar"},
        29,
        29},
       &TspDataSkinListBox::bothhscrollbarname},
      {{"showfocus", "showfocus", ValueForm::Boolean, {0}, {0}, 30, 30}, &TspDataSkinListBox::showfocus},
  };
  return table;
}

TspDataSkinListBox::TspDataSkinListBox(const std::string& name) : TspDataSkinCustomControl(name) {
  ConstructFields(*this, Fields());
}

void TspDataSkinListBox::LoadFromFile(const TCustomIniFile& ini) {
  TspDataSkinCustomControl::LoadFromFile(ini);
  ReadFields(*this, Fields(), ini, IDName);
}

void TspDataSkinListBox::SaveToFile(TCustomIniFile& ini) {
  TspDataSkinCustomControl::SaveToFile(ini);
  WriteFields(*this, Fields(), ini, IDName);
}

void TspDataSkinListBox::VisitFields(const FieldVisitor& visit) const {
  TspDataSkinCustomControl::VisitFields(visit);
  SkinData::VisitFields(*this, Fields(), visit);
}

const FieldTable<TspDataSkinCheckListBox>& TspDataSkinCheckListBox::Fields() {
  static const FieldTable<TspDataSkinCheckListBox> table = {
      {{"uncheckimagerect", "uncheckimagerect", ValueForm::Rect, {}, {}, 3, 2},
       &TspDataSkinCheckListBox::uncheckimagerect},
      {{"checkimagerect", "checkimagerect", ValueForm::Rect, {}, {}, 1, 3}, &TspDataSkinCheckListBox::checkimagerect},
      {{"itemcheckrect", "itemcheckrect", ValueForm::Rect, {}, {}, 2, 1}, &TspDataSkinCheckListBox::itemcheckrect},
  };
  return table;
}

TspDataSkinCheckListBox::TspDataSkinCheckListBox(const std::string& name) : TspDataSkinListBox(name) {
  ConstructFields(*this, Fields());
}

void TspDataSkinCheckListBox::LoadFromFile(const TCustomIniFile& ini) {
  TspDataSkinListBox::LoadFromFile(ini);
  ReadFields(*this, Fields(), ini, IDName);
}

void TspDataSkinCheckListBox::SaveToFile(TCustomIniFile& ini) {
  TspDataSkinListBox::SaveToFile(ini);
  WriteFields(*this, Fields(), ini, IDName);
}

void TspDataSkinCheckListBox::VisitFields(const FieldVisitor& visit) const {
  TspDataSkinListBox::VisitFields(visit);
  SkinData::VisitFields(*this, Fields(), visit);
}

const FieldTable<TspDataSkinComboBox>& TspDataSkinComboBox::Fields() {
  static const FieldTable<TspDataSkinComboBox> table = {
      {{"itemrect", "itemrect", ValueForm::Rect, {}, {}, 2, 2}, &TspDataSkinComboBox::itemrect},
      {{"activeitemrect", "activeitemrect", ValueForm::Rect, {}, {}, 3, 3}, &TspDataSkinComboBox::activeitemrect},
      {{"focusitemrect", "focusitemrect", ValueForm::Rect, {}, {}, 4, 4}, &TspDataSkinComboBox::focusitemrect},
      {{"itemleftoffset", "itemleftoffset", ValueForm::Integer, {0}, {0}, 5, 5}, &TspDataSkinComboBox::itemleftoffset},
      {{"itemrightoffset", "itemrightoffset", ValueForm::Integer, {0}, {0}, 6, 6},
       &TspDataSkinComboBox::itemrightoffset},
      {{"itemtextrect", "itemtextrect", ValueForm::Rect, {}, {}, 7, 7}, &TspDataSkinComboBox::itemtextrect},
      {{"fontname", "fontname", ValueForm::Text, {0, "Arial"}, {0, "Arial"}, 8, 8}, &TspDataSkinComboBox::fontname},
      {{"fontstyle", "fontstyle", ValueForm::FontStyle, {}, {}, 10, 10}, &TspDataSkinComboBox::fontstyle},
      {{"fontheight", "fontheight", ValueForm::Integer, {14}, {14}, 9, 9}, &TspDataSkinComboBox::fontheight},
      {{"fontcolor", "fontcolor", ValueForm::Colour, {0}, {0}, 11, 11}, &TspDataSkinComboBox::fontcolor},
      {{"focusfontcolor", "focusfontcolor", ValueForm::Colour, {0}, {0}, 12, 12}, &TspDataSkinComboBox::focusfontcolor},
      {{"activefontcolor", "activefontcolor", ValueForm::Colour, {0}, {0}, 13, 13},
       &TspDataSkinComboBox::activefontcolor},
      {{"buttonrect", "buttonrect", ValueForm::Rect, {}, {}, 15, 14}, &TspDataSkinComboBox::buttonrect},
      {{"activebuttonrect", "activebuttonrect", ValueForm::Rect, {}, {}, 16, 15},
       &TspDataSkinComboBox::activebuttonrect},
      {{"downbuttonrect", "downbuttonrect", ValueForm::Rect, {}, {}, 17, 16}, &TspDataSkinComboBox::downbuttonrect},
      {{"unenabledbuttonrect", "unenabledbuttonrect", ValueForm::Rect, {}, {}, 18, 17},
       &TspDataSkinComboBox::unenabledbuttonrect},
      {{"itemstretcheffect", "itemstretcheffect", ValueForm::Boolean, {0}, {0}, 19, 19},
       &TspDataSkinComboBox::itemstretcheffect},
      {{"focusitemstretcheffect", "focusitemstretcheffect", ValueForm::Boolean, {0}, {0}, 20, 20},
       &TspDataSkinComboBox::focusitemstretcheffect},
      {{"activeskinrect", "activeskinrect", ValueForm::Rect, {}, {}, 1, 1}, &TspDataSkinComboBox::activeskinrect},
      {{"showfocus", "showfocus", ValueForm::Boolean, {0}, {0}, 21, 21}, &TspDataSkinComboBox::showfocus},
      {{"listboxname", "listboxname", ValueForm::Text, {0, ""}, {0, ""}, 14, 18}, &TspDataSkinComboBox::listboxname},
  };
  return table;
}

TspDataSkinComboBox::TspDataSkinComboBox(const std::string& name) : TspDataSkinCustomControl(name) {
  ConstructFields(*this, Fields());
}

void TspDataSkinComboBox::LoadFromFile(const TCustomIniFile& ini) {
  TspDataSkinCustomControl::LoadFromFile(ini);
  ReadFields(*this, Fields(), ini, IDName);
}

void TspDataSkinComboBox::SaveToFile(TCustomIniFile& ini) {
  TspDataSkinCustomControl::SaveToFile(ini);
  WriteFields(*this, Fields(), ini, IDName);
}

void TspDataSkinComboBox::VisitFields(const FieldVisitor& visit) const {
  TspDataSkinCustomControl::VisitFields(visit);
  SkinData::VisitFields(*this, Fields(), visit);
}

const FieldTable<TspDataSkinScrollBoxControl>& TspDataSkinScrollBoxControl::Fields() {
  static const FieldTable<TspDataSkinScrollBoxControl> table = {
      {{"bgpictureindex", "bgpictureindex", ValueForm::Integer, {-1}, {-1}, 1, 1},
       &TspDataSkinScrollBoxControl::bgpictureindex},
  };
  return table;
}

TspDataSkinScrollBoxControl::TspDataSkinScrollBoxControl(const std::string& name) : TspDataSkinCustomControl(name) {
  ConstructFields(*this, Fields());
}

void TspDataSkinScrollBoxControl::LoadFromFile(const TCustomIniFile& ini) {
  TspDataSkinCustomControl::LoadFromFile(ini);
  ReadFields(*this, Fields(), ini, IDName);
}

void TspDataSkinScrollBoxControl::SaveToFile(TCustomIniFile& ini) {
  TspDataSkinCustomControl::SaveToFile(ini);
  WriteFields(*this, Fields(), ini, IDName);
}

void TspDataSkinScrollBoxControl::VisitFields(const FieldVisitor& visit) const {
  TspDataSkinCustomControl::VisitFields(visit);
  SkinData::VisitFields(*this, Fields(), visit);
}

const FieldTable<TspDataSkinTabControl>& TspDataSkinTabControl::Fields() {
  static const FieldTable<TspDataSkinTabControl> table = {
      {{"tabrect", "tabrect", ValueForm::Rect, {}, {}, 1, 1}, &TspDataSkinTabControl::tabrect},
      {{"activetabrect", "activetabrect", ValueForm::Rect, {}, {}, 2, 2}, &TspDataSkinTabControl::activetabrect},
      {{"focustabrect", "focustabrect", ValueForm::Rect, {}, {}, 3, 3}, &TspDataSkinTabControl::focustabrect},
      {{"mouseintabrect", "mouseintabrect", ValueForm::Rect, {}, {}, 4, 4}, &TspDataSkinTabControl::mouseintabrect},
      {{"clientrect", "clientrect", ValueForm::Rect, {}, {}, 5, 5}, &TspDataSkinTabControl::clientrect},
      {{"tabsbgrect", "tabsbgrect", ValueForm::Rect, {}, {}, 13, 13}, &TspDataSkinTabControl::tabsbgrect},
      {{"lefttoppoint", "lefttoppoint", ValueForm::Point, {}, {}, 7, 7}, &TspDataSkinTabControl::lefttoppoint},
      {{"righttoppoint", "righttoppoint", ValueForm::Point, {}, {}, 8, 8}, &TspDataSkinTabControl::righttoppoint},
      {{"leftbottompoint", "leftbottompoint", ValueForm::Point, {}, {}, 9, 9}, &TspDataSkinTabControl::leftbottompoint},
      {{"rightbottompoint", "rightbottompoint", ValueForm::Point, {}, {}, 10, 10},
       &TspDataSkinTabControl::rightbottompoint},
      {{"tableftoffset", "tableftoffset", ValueForm::Integer, {0}, {0}, 11, 11}, &TspDataSkinTabControl::tableftoffset},
      {{"tabrightoffset", "tabrightoffset", ValueForm::Integer, {0}, {0}, 12, 12},
       &TspDataSkinTabControl::tabrightoffset},
      {{"fontname", "fontname", ValueForm::Text, {0, "Arial"}, {0, "Arial"}, 21, 21}, &TspDataSkinTabControl::fontname},
      {{"fontstyle", "fontstyle", ValueForm::FontStyle, {}, {}, 23, 23}, &TspDataSkinTabControl::fontstyle},
      {{"fontheight", "fontheight", ValueForm::Integer, {14}, {14}, 22, 22}, &TspDataSkinTabControl::fontheight},
      {{"fontcolor", "fontcolor", ValueForm::Colour, {0}, {0}, 24, 24}, &TspDataSkinTabControl::fontcolor},
      {{"activefontcolor", "activefontcolor", ValueForm::Colour, {0}, {0}, 25, 25},
       &TspDataSkinTabControl::activefontcolor},
      {{"focusfontcolor", "focusfontcolor", ValueForm::Colour, {0}, {0}, 26, 26},
       &TspDataSkinTabControl::focusfontcolor},
      {{"mouseinfontcolor", "mouseinfontcolor", ValueForm::Colour, {0}, {0}, 27, 27},
       &TspDataSkinTabControl::mouseinfontcolor},
      {{"updown", "updown", ValueForm::Text, {0, ""}, {0, ""}, 28, 28}, &TspDataSkinTabControl::updown},
      {{"bgpictureindex", "bgpictureindex", ValueForm::Integer, {-1}, {-1}, 6, 6},
       &TspDataSkinTabControl::bgpictureindex},
      {{"tabstretcheffect", "tabstretcheffect", ValueForm::Boolean, {0}, {0}, 14, 14},
       &TspDataSkinTabControl::tabstretcheffect},
      {{"leftstretch", "leftstretch", ValueForm::Boolean, {0}, {0}, 15, 15}, &TspDataSkinTabControl::leftstretch},
      {{"topstretch", "topstretch", ValueForm::Boolean, {0}, {0}, 16, 16}, &TspDataSkinTabControl::topstretch},
      {{"rightstretch", "rightstretch", ValueForm::Boolean, {0}, {0}, 17, 17}, &TspDataSkinTabControl::rightstretch},
      {{"bottomstretch", "bottomstretch", ValueForm::Boolean, {0}, {0}, 18, 18}, &TspDataSkinTabControl::bottomstretch},
      {{"showfocus", "showfocus", ValueForm::Boolean, {0}, {0}, 29, 29}, &TspDataSkinTabControl::showfocus},
      {{"focusoffsetx", "focusoffsetx", ValueForm::Integer, {0}, {0}, 30, 30}, &TspDataSkinTabControl::focusoffsetx},
      {{"focusoffsety", "focusoffsety", ValueForm::Integer, {0}, {0}, 31, 31}, &TspDataSkinTabControl::focusoffsety},
      {{"stretcheffect", "stretcheffect", ValueForm::Boolean, {0}, {0}, 19, 19}, &TspDataSkinTabControl::stretcheffect},
      {{"stretchtype", "stretchtype", ValueForm::StretchType, {spstFull}, {spstFull}, 20, 20},
       &TspDataSkinTabControl::stretchtype},
  };
  return table;
}

TspDataSkinTabControl::TspDataSkinTabControl(const std::string& name) : TspDataSkinControl(name) {
  ConstructFields(*this, Fields());
}

void TspDataSkinTabControl::LoadFromFile(const TCustomIniFile& ini) {
  TspDataSkinControl::LoadFromFile(ini);
  ReadFields(*this, Fields(), ini, IDName);
}

void TspDataSkinTabControl::SaveToFile(TCustomIniFile& ini) {
  TspDataSkinControl::SaveToFile(ini);
  WriteFields(*this, Fields(), ini, IDName);
}

void TspDataSkinTabControl::VisitFields(const FieldVisitor& visit) const {
  TspDataSkinControl::VisitFields(visit);
  SkinData::VisitFields(*this, Fields(), visit);
}

const FieldTable<TspDataSkinGridControl>& TspDataSkinGridControl::Fields() {
  static const FieldTable<TspDataSkinGridControl> table = {
      {{"fixedcellrect", "fixedcellrect", ValueForm::Rect, {}, {}, 1, 1}, &TspDataSkinGridControl::fixedcellrect},
      {{"selectcellrect", "selectcellrect", ValueForm::Rect, {}, {}, 2, 2}, &TspDataSkinGridControl::selectcellrect},
      {{"focuscellrect", "focuscellrect", ValueForm::Rect, {}, {}, 3, 3}, &TspDataSkinGridControl::focuscellrect},
      {{"fixedcellleftoffset", "fixedcellleftoffset", ValueForm::Integer, {0}, {0}, 4, 4},
       &TspDataSkinGridControl::fixedcellleftoffset},
      {{"fixedcellrightoffset", "fixedcellrightoffset", ValueForm::Integer, {0}, {0}, 5, 5},
       &TspDataSkinGridControl::fixedcellrightoffset},
      {{"fixedcelltextrect", "fixedcelltextrect", ValueForm::Rect, {}, {}, 6, 6},
       &TspDataSkinGridControl::fixedcelltextrect},
      {{"cellleftoffset", "cellleftoffset", ValueForm::Integer, {0}, {0}, 7, 7},
       &TspDataSkinGridControl::cellleftoffset},
      {{"cellrightoffset", "cellrightoffset", ValueForm::Integer, {0}, {0}, 8, 8},
       &TspDataSkinGridControl::cellrightoffset},
      {{"celltextrect", "celltextrect", ValueForm::Rect, {}, {}, 9, 9}, &TspDataSkinGridControl::celltextrect},
      {{"linescolor", "linescolor", ValueForm::Colour, {0}, {0}, 10, 10}, &TspDataSkinGridControl::linescolor},
      {{"bgcolor", "bgcolor", ValueForm::Colour, {0}, {0}, 11, 11}, &TspDataSkinGridControl::bgcolor},
      {{"bgpictureindex", "bgpictureindex", ValueForm::Integer, {-1}, {-1}, 12, 12},
       &TspDataSkinGridControl::bgpictureindex},
      {{"fontname", "fontname", ValueForm::Text, {0, "Arial"}, {0, "Arial"}, 13, 13},
       &TspDataSkinGridControl::fontname},
      {{"fontstyle", "fontstyle", ValueForm::FontStyle, {}, {}, 15, 15}, &TspDataSkinGridControl::fontstyle},
      {{"fontheight", "fontheight", ValueForm::Integer, {14}, {14}, 14, 14}, &TspDataSkinGridControl::fontheight},
      {{"fontcolor", "fontcolor", ValueForm::Colour, {0}, {0}, 16, 16}, &TspDataSkinGridControl::fontcolor},
      {{"selectfontcolor", "selectfontcolor", ValueForm::Colour, {0}, {0}, 17, 17},
       &TspDataSkinGridControl::selectfontcolor},
      {{"focusfontcolor", "focusfontcolor", ValueForm::Colour, {0}, {0}, 18, 18},
       &TspDataSkinGridControl::focusfontcolor},
      {{"fixedfontname", "fixedfontname", ValueForm::Text, {0, "Arial"}, {0, "Arial"}, 19, 19},
       &TspDataSkinGridControl::fixedfontname},
      {{"fixedfontstyle", "fixedfontstyle", ValueForm::FontStyle, {}, {}, 21, 21},
       &TspDataSkinGridControl::fixedfontstyle},
      {{"fixedfontheight", "fixedfontheight", ValueForm::Integer, {14}, {14}, 20, 20},
       &TspDataSkinGridControl::fixedfontheight},
      {{"fixedfontcolor", "fixedfontcolor", ValueForm::Colour, {0}, {0}, 22, 22},
       &TspDataSkinGridControl::fixedfontcolor},
      {{"fixedcellstretcheffect", "fixedcellstretcheffect", ValueForm::Boolean, {0}, {0}, 24, 24},
       &TspDataSkinGridControl::fixedcellstretcheffect},
      {{"cellstretcheffect", "cellstretcheffect", ValueForm::Boolean, {0}, {0}, 23, 23},
       &TspDataSkinGridControl::cellstretcheffect},
      {{"showfocus", "showfocus", ValueForm::Boolean, {0}, {0}, 25, 25}, &TspDataSkinGridControl::showfocus},
  };
  return table;
}

TspDataSkinGridControl::TspDataSkinGridControl(const std::string& name) : TspDataSkinControl(name) {
  ConstructFields(*this, Fields());
}

void TspDataSkinGridControl::LoadFromFile(const TCustomIniFile& ini) {
  TspDataSkinControl::LoadFromFile(ini);
  ReadFields(*this, Fields(), ini, IDName);
}

void TspDataSkinGridControl::SaveToFile(TCustomIniFile& ini) {
  TspDataSkinControl::SaveToFile(ini);
  WriteFields(*this, Fields(), ini, IDName);
}

void TspDataSkinGridControl::VisitFields(const FieldVisitor& visit) const {
  TspDataSkinControl::VisitFields(visit);
  SkinData::VisitFields(*this, Fields(), visit);
}
