// Field tables and section readers and writers of list boxes, combo boxes, scroll boxes, tab
// controls and grids.

#include "skin/data/ControlRecords.h"

using namespace SkinData;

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
