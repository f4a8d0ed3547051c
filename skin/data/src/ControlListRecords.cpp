// Field tables and section readers and writers of list boxes, combo boxes, scroll boxes, tab
// controls and grids.

#include "skin/data/ControlRecords.h"

using namespace SkinData;

const FieldTable<TspDataSkinListBox>& TspDataSkinListBox::Fields() {
  static const FieldTable<TspDataSkinListBox> table = {
      {{"itemrect", ValueForm::Rect, {}, {}, 1, 1}, &TspDataSkinListBox::itemrect},
      {{"activeitemrect", ValueForm::Rect, {}, {}, 2, 2}, &TspDataSkinListBox::activeitemrect},
      {{"focusitemrect", ValueForm::Rect, {}, {}, 3, 3}, &TspDataSkinListBox::focusitemrect},
      {{"itemleftoffset", ValueForm::Integer, {0}, {0}, 4, 4}, &TspDataSkinListBox::itemleftoffset},
      {{"itemrightoffset", ValueForm::Integer, {0}, {0}, 5, 5}, &TspDataSkinListBox::itemrightoffset},
      {{"itemtextrect", ValueForm::Rect, {}, {}, 6, 6}, &TspDataSkinListBox::itemtextrect},
      {{"fontname", ValueForm::Text, {0, "Arial"}, {0, "Arial"}, 7, 7}, &TspDataSkinListBox::fontname},
      {{"fontstyle", ValueForm::FontStyle, {}, {}, 9, 9}, &TspDataSkinListBox::fontstyle},
      {{"fontheight", ValueForm::Integer, {14}, {14}, 8, 8}, &TspDataSkinListBox::fontheight},
      {{"fontcolor", ValueForm::Colour, {0}, {0}, 10, 10}, &TspDataSkinListBox::fontcolor},
      {{"activefontcolor", ValueForm::Colour, {0}, {0}, 11, 11}, &TspDataSkinListBox::activefontcolor},
      {{"focusfontcolor", ValueForm::Colour, {0}, {0}, 12, 12}, &TspDataSkinListBox::focusfontcolor},
      {{"captionrect", ValueForm::Rect, {}, {}, 13, 13}, &TspDataSkinListBox::captionrect},
      {{"captionfontname", ValueForm::Text, {0, "Arial"}, {0, "Arial"}, 14, 14}, &TspDataSkinListBox::captionfontname},
      {{"captionfontstyle", ValueForm::FontStyle, {}, {}, 16, 16}, &TspDataSkinListBox::captionfontstyle},
      {{"captionfontheight", ValueForm::Integer, {14}, {14}, 15, 15}, &TspDataSkinListBox::captionfontheight},
      {{"captionfontcolor", ValueForm::Colour, {0}, {0}, 17, 17}, &TspDataSkinListBox::captionfontcolor},
      {{"upbuttonrect", ValueForm::Rect, {}, {}, 18, 18}, &TspDataSkinListBox::upbuttonrect},
      {{"activeupbuttonrect", ValueForm::Rect, {}, {}, 19, 19}, &TspDataSkinListBox::activeupbuttonrect},
      {{"downupbuttonrect", ValueForm::Rect, {}, {}, 20, 20}, &TspDataSkinListBox::downupbuttonrect},
      {{"downbuttonrect", ValueForm::Rect, {}, {}, 21, 21}, &TspDataSkinListBox::downbuttonrect},
      {{"activedownbuttonrect", ValueForm::Rect, {}, {}, 22, 22}, &TspDataSkinListBox::activedownbuttonrect},
      {{"downdownbuttonrect", ValueForm::Rect, {}, {}, 23, 23}, &TspDataSkinListBox::downdownbuttonrect},
      {{"checkbuttonrect", ValueForm::Rect, {}, {}, 24, 24}, &TspDataSkinListBox::checkbuttonrect},
      {{"activecheckbuttonrect", ValueForm::Rect, {}, {}, 25, 25}, &TspDataSkinListBox::activecheckbuttonrect},
      {{"downcheckbuttonrect", ValueForm::Rect, {}, {}, 26, 26}, &TspDataSkinListBox::downcheckbuttonrect},
      {{"hscrollbarname", ValueForm::Text, {0, "hscrollbar"}, {0, "hscrollbar"}, 28, 28},
       &TspDataSkinListBox::hscrollbarname},
      {{"vscrollbarname", ValueForm::Text, {0, "vscrollbar"}, {0, "vscrollbar"}, 27, 27},
       &TspDataSkinListBox::vscrollbarname},
      {{"bothhscrollbarname", ValueForm::Text, {0, "bothhscrollbar"}, {0, "bothhscrollbar"}, 29, 29},
       &TspDataSkinListBox::bothhscrollbarname},
      {{"showfocus", ValueForm::Boolean, {0}, {0}, 30, 30}, &TspDataSkinListBox::showfocus},
  };
  return table;
}

TspDataSkinListBox::TspDataSkinListBox(const std::string& name) : TabledRecord(name) {
  ConstructFields(*this, Fields());
}

const FieldTable<TspDataSkinCheckListBox>& TspDataSkinCheckListBox::Fields() {
  static const FieldTable<TspDataSkinCheckListBox> table = {
      {{"uncheckimagerect", ValueForm::Rect, {}, {}, 3, 2}, &TspDataSkinCheckListBox::uncheckimagerect},
      {{"checkimagerect", ValueForm::Rect, {}, {}, 1, 3}, &TspDataSkinCheckListBox::checkimagerect},
      {{"itemcheckrect", ValueForm::Rect, {}, {}, 2, 1}, &TspDataSkinCheckListBox::itemcheckrect},
  };
  return table;
}

TspDataSkinCheckListBox::TspDataSkinCheckListBox(const std::string& name) : TabledRecord(name) {
  ConstructFields(*this, Fields());
}

const FieldTable<TspDataSkinComboBox>& TspDataSkinComboBox::Fields() {
  static const FieldTable<TspDataSkinComboBox> table = {
      {{"itemrect", ValueForm::Rect, {}, {}, 2, 2}, &TspDataSkinComboBox::itemrect},
      {{"activeitemrect", ValueForm::Rect, {}, {}, 3, 3}, &TspDataSkinComboBox::activeitemrect},
      {{"focusitemrect", ValueForm::Rect, {}, {}, 4, 4}, &TspDataSkinComboBox::focusitemrect},
      {{"itemleftoffset", ValueForm::Integer, {0}, {0}, 5, 5}, &TspDataSkinComboBox::itemleftoffset},
      {{"itemrightoffset", ValueForm::Integer, {0}, {0}, 6, 6}, &TspDataSkinComboBox::itemrightoffset},
      {{"itemtextrect", ValueForm::Rect, {}, {}, 7, 7}, &TspDataSkinComboBox::itemtextrect},
      {{"fontname", ValueForm::Text, {0, "Arial"}, {0, "Arial"}, 8, 8}, &TspDataSkinComboBox::fontname},
      {{"fontstyle", ValueForm::FontStyle, {}, {}, 10, 10}, &TspDataSkinComboBox::fontstyle},
      {{"fontheight", ValueForm::Integer, {14}, {14}, 9, 9}, &TspDataSkinComboBox::fontheight},
      {{"fontcolor", ValueForm::Colour, {0}, {0}, 11, 11}, &TspDataSkinComboBox::fontcolor},
      {{"focusfontcolor", ValueForm::Colour, {0}, {0}, 12, 12}, &TspDataSkinComboBox::focusfontcolor},
      {{"activefontcolor", ValueForm::Colour, {0}, {0}, 13, 13}, &TspDataSkinComboBox::activefontcolor},
      {{"buttonrect", ValueForm::Rect, {}, {}, 15, 14}, &TspDataSkinComboBox::buttonrect},
      {{"activebuttonrect", ValueForm::Rect, {}, {}, 16, 15}, &TspDataSkinComboBox::activebuttonrect},
      {{"downbuttonrect", ValueForm::Rect, {}, {}, 17, 16}, &TspDataSkinComboBox::downbuttonrect},
      {{"unenabledbuttonrect", ValueForm::Rect, {}, {}, 18, 17}, &TspDataSkinComboBox::unenabledbuttonrect},
      {{"itemstretcheffect", ValueForm::Boolean, {0}, {0}, 19, 19}, &TspDataSkinComboBox::itemstretcheffect},
      {{"focusitemstretcheffect", ValueForm::Boolean, {0}, {0}, 20, 20}, &TspDataSkinComboBox::focusitemstretcheffect},
      {{"activeskinrect", ValueForm::Rect, {}, {}, 1, 1}, &TspDataSkinComboBox::activeskinrect},
      {{"showfocus", ValueForm::Boolean, {0}, {0}, 21, 21}, &TspDataSkinComboBox::showfocus},
      {{"listboxname", ValueForm::Text, {0, ""}, {0, ""}, 14, 18}, &TspDataSkinComboBox::listboxname},
  };
  return table;
}

TspDataSkinComboBox::TspDataSkinComboBox(const std::string& name) : TabledRecord(name) {
  ConstructFields(*this, Fields());
}

const FieldTable<TspDataSkinScrollBoxControl>& TspDataSkinScrollBoxControl::Fields() {
  static const FieldTable<TspDataSkinScrollBoxControl> table = {
      {{"bgpictureindex", ValueForm::Integer, {-1}, {-1}, 1, 1}, &TspDataSkinScrollBoxControl::bgpictureindex},
  };
  return table;
}

TspDataSkinScrollBoxControl::TspDataSkinScrollBoxControl(const std::string& name) : TabledRecord(name) {
  ConstructFields(*this, Fields());
}

const FieldTable<TspDataSkinTabControl>& TspDataSkinTabControl::Fields() {
  static const FieldTable<TspDataSkinTabControl> table = {
      {{"tabrect", ValueForm::Rect, {}, {}, 1, 1}, &TspDataSkinTabControl::tabrect},
      {{"activetabrect", ValueForm::Rect, {}, {}, 2, 2}, &TspDataSkinTabControl::activetabrect},
      {{"focustabrect", ValueForm::Rect, {}, {}, 3, 3}, &TspDataSkinTabControl::focustabrect},
      {{"mouseintabrect", ValueForm::Rect, {}, {}, 4, 4}, &TspDataSkinTabControl::mouseintabrect},
      {{"clientrect", ValueForm::Rect, {}, {}, 5, 5}, &TspDataSkinTabControl::clientrect},
      {{"tabsbgrect", ValueForm::Rect, {}, {}, 13, 13}, &TspDataSkinTabControl::tabsbgrect},
      {{"lefttoppoint", ValueForm::Point, {}, {}, 7, 7}, &TspDataSkinTabControl::lefttoppoint},
      {{"righttoppoint", ValueForm::Point, {}, {}, 8, 8}, &TspDataSkinTabControl::righttoppoint},
      {{"leftbottompoint", ValueForm::Point, {}, {}, 9, 9}, &TspDataSkinTabControl::leftbottompoint},
      {{"rightbottompoint", ValueForm::Point, {}, {}, 10, 10}, &TspDataSkinTabControl::rightbottompoint},
      {{"tableftoffset", ValueForm::Integer, {0}, {0}, 11, 11}, &TspDataSkinTabControl::tableftoffset},
      {{"tabrightoffset", ValueForm::Integer, {0}, {0}, 12, 12}, &TspDataSkinTabControl::tabrightoffset},
      {{"fontname", ValueForm::Text, {0, "Arial"}, {0, "Arial"}, 21, 21}, &TspDataSkinTabControl::fontname},
      {{"fontstyle", ValueForm::FontStyle, {}, {}, 23, 23}, &TspDataSkinTabControl::fontstyle},
      {{"fontheight", ValueForm::Integer, {14}, {14}, 22, 22}, &TspDataSkinTabControl::fontheight},
      {{"fontcolor", ValueForm::Colour, {0}, {0}, 24, 24}, &TspDataSkinTabControl::fontcolor},
      {{"activefontcolor", ValueForm::Colour, {0}, {0}, 25, 25}, &TspDataSkinTabControl::activefontcolor},
      {{"focusfontcolor", ValueForm::Colour, {0}, {0}, 26, 26}, &TspDataSkinTabControl::focusfontcolor},
      {{"mouseinfontcolor", ValueForm::Colour, {0}, {0}, 27, 27}, &TspDataSkinTabControl::mouseinfontcolor},
      {{"updown", ValueForm::Text, {0, ""}, {0, ""}, 28, 28}, &TspDataSkinTabControl::updown},
      {{"bgpictureindex", ValueForm::Integer, {-1}, {-1}, 6, 6}, &TspDataSkinTabControl::bgpictureindex},
      {{"tabstretcheffect", ValueForm::Boolean, {0}, {0}, 14, 14}, &TspDataSkinTabControl::tabstretcheffect},
      {{"leftstretch", ValueForm::Boolean, {0}, {0}, 15, 15}, &TspDataSkinTabControl::leftstretch},
      {{"topstretch", ValueForm::Boolean, {0}, {0}, 16, 16}, &TspDataSkinTabControl::topstretch},
      {{"rightstretch", ValueForm::Boolean, {0}, {0}, 17, 17}, &TspDataSkinTabControl::rightstretch},
      {{"bottomstretch", ValueForm::Boolean, {0}, {0}, 18, 18}, &TspDataSkinTabControl::bottomstretch},
      {{"showfocus", ValueForm::Boolean, {0}, {0}, 29, 29}, &TspDataSkinTabControl::showfocus},
      {{"focusoffsetx", ValueForm::Integer, {0}, {0}, 30, 30}, &TspDataSkinTabControl::focusoffsetx},
      {{"focusoffsety", ValueForm::Integer, {0}, {0}, 31, 31}, &TspDataSkinTabControl::focusoffsety},
      {{"stretcheffect", ValueForm::Boolean, {0}, {0}, 19, 19}, &TspDataSkinTabControl::stretcheffect},
      {{"stretchtype", ValueForm::StretchType, {spstFull}, {spstFull}, 20, 20}, &TspDataSkinTabControl::stretchtype},
  };
  return table;
}

TspDataSkinTabControl::TspDataSkinTabControl(const std::string& name) : TabledRecord(name) {
  ConstructFields(*this, Fields());
}

const FieldTable<TspDataSkinGridControl>& TspDataSkinGridControl::Fields() {
  static const FieldTable<TspDataSkinGridControl> table = {
      {{"fixedcellrect", ValueForm::Rect, {}, {}, 1, 1}, &TspDataSkinGridControl::fixedcellrect},
      {{"selectcellrect", ValueForm::Rect, {}, {}, 2, 2}, &TspDataSkinGridControl::selectcellrect},
      {{"focuscellrect", ValueForm::Rect, {}, {}, 3, 3}, &TspDataSkinGridControl::focuscellrect},
      {{"fixedcellleftoffset", ValueForm::Integer, {0}, {0}, 4, 4}, &TspDataSkinGridControl::fixedcellleftoffset},
      {{"fixedcellrightoffset", ValueForm::Integer, {0}, {0}, 5, 5}, &TspDataSkinGridControl::fixedcellrightoffset},
      {{"fixedcelltextrect", ValueForm::Rect, {}, {}, 6, 6}, &TspDataSkinGridControl::fixedcelltextrect},
      {{"cellleftoffset", ValueForm::Integer, {0}, {0}, 7, 7}, &TspDataSkinGridControl::cellleftoffset},
      {{"cellrightoffset", ValueForm::Integer, {0}, {0}, 8, 8}, &TspDataSkinGridControl::cellrightoffset},
      {{"celltextrect", ValueForm::Rect, {}, {}, 9, 9}, &TspDataSkinGridControl::celltextrect},
      {{"linescolor", ValueForm::Colour, {0}, {0}, 10, 10}, &TspDataSkinGridControl::linescolor},
      {{"bgcolor", ValueForm::Colour, {0}, {0}, 11, 11}, &TspDataSkinGridControl::bgcolor},
      {{"bgpictureindex", ValueForm::Integer, {-1}, {-1}, 12, 12}, &TspDataSkinGridControl::bgpictureindex},
      {{"fontname", ValueForm::Text, {0, "Arial"}, {0, "Arial"}, 13, 13}, &TspDataSkinGridControl::fontname},
      {{"fontstyle", ValueForm::FontStyle, {}, {}, 15, 15}, &TspDataSkinGridControl::fontstyle},
      {{"fontheight", ValueForm::Integer, {14}, {14}, 14, 14}, &TspDataSkinGridControl::fontheight},
      {{"fontcolor", ValueForm::Colour, {0}, {0}, 16, 16}, &TspDataSkinGridControl::fontcolor},
      {{"selectfontcolor", ValueForm::Colour, {0}, {0}, 17, 17}, &TspDataSkinGridControl::selectfontcolor},
      {{"focusfontcolor", ValueForm::Colour, {0}, {0}, 18, 18}, &TspDataSkinGridControl::focusfontcolor},
      {{"fixedfontname", ValueForm::Text, {0, "Arial"}, {0, "Arial"}, 19, 19}, &TspDataSkinGridControl::fixedfontname},
      {{"fixedfontstyle", ValueForm::FontStyle, {}, {}, 21, 21}, &TspDataSkinGridControl::fixedfontstyle},
      {{"fixedfontheight", ValueForm::Integer, {14}, {14}, 20, 20}, &TspDataSkinGridControl::fixedfontheight},
      {{"fixedfontcolor", ValueForm::Colour, {0}, {0}, 22, 22}, &TspDataSkinGridControl::fixedfontcolor},
      {{"fixedcellstretcheffect", ValueForm::Boolean, {0}, {0}, 24, 24},
       &TspDataSkinGridControl::fixedcellstretcheffect},
      {{"cellstretcheffect", ValueForm::Boolean, {0}, {0}, 23, 23}, &TspDataSkinGridControl::cellstretcheffect},
      {{"showfocus", ValueForm::Boolean, {0}, {0}, 25, 25}, &TspDataSkinGridControl::showfocus},
  };
  return table;
}

TspDataSkinGridControl::TspDataSkinGridControl(const std::string& name) : TabledRecord(name) {
  ConstructFields(*this, Fields());
}
