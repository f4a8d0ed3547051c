// Field tables and section readers and writers of the plain controls' records: the base control,
// buttons, check and radio boxes, panels.

#include "skin/data/ControlRecords.h"

using namespace SkinData;

const FieldTable<TspDataSkinControl>& TspDataSkinControl::Fields() {
  static const FieldTable<TspDataSkinControl> table = {
      {{"pictureindex", ValueForm::Integer, {-1}, {-1}, 1, 1}, &TspDataSkinControl::pictureindex},
      {{"maskpictureindex", ValueForm::Integer, {-1}, {-1}, 2, 2}, &TspDataSkinControl::maskpictureindex},
      {{"skinrect", ValueForm::Rect, {}, {}, 4, 4}, &TspDataSkinControl::skinrect},
      {{"cursorindex", ValueForm::Integer, {-1}, {-1}, 3, 3}, &TspDataSkinControl::cursorindex},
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
      {{"lefttoppoint", ValueForm::Point, {}, {}, 1, 1}, &TspDataSkinCustomControl::lefttoppoint},
      {{"righttoppoint", ValueForm::Point, {}, {}, 2, 2}, &TspDataSkinCustomControl::righttoppoint},
      {{"leftbottompoint", ValueForm::Point, {}, {}, 3, 3}, &TspDataSkinCustomControl::leftbottompoint},
      {{"rightbottompoint", ValueForm::Point, {}, {}, 4, 4}, &TspDataSkinCustomControl::rightbottompoint},
      {{"clientrect", ValueForm::Rect, {}, {}, 5, 5}, &TspDataSkinCustomControl::clientrect},
      {{"stretcheffect", ValueForm::Boolean, {0}, {0}, 10, 10}, &TspDataSkinCustomControl::stretcheffect},
      {{"leftstretch", ValueForm::Boolean, {0}, {0}, 6, 6}, &TspDataSkinCustomControl::leftstretch},
      {{"topstretch", ValueForm::Boolean, {0}, {0}, 7, 7}, &TspDataSkinCustomControl::topstretch},
      {{"rightstretch", ValueForm::Boolean, {0}, {0}, 8, 8}, &TspDataSkinCustomControl::rightstretch},
      {{"bottomstretch", ValueForm::Boolean, {0}, {0}, 9, 9}, &TspDataSkinCustomControl::bottomstretch},
      {{"stretchtype", ValueForm::StretchType, {spstFull}, {spstFull}, 11, 11}, &TspDataSkinCustomControl::stretchtype},
  };
  return table;
}

TspDataSkinCustomControl::TspDataSkinCustomControl(const std::string& name) : TabledRecord(name) {
  ConstructFields(*this, Fields());
}

const FieldTable<TspDataSkinButtonControl>& TspDataSkinButtonControl::Fields() {
  static const FieldTable<TspDataSkinButtonControl> table = {
      {{"fontname", ValueForm::Text, {0, "Arial"}, {0, "Arial"}, 1, 1}, &TspDataSkinButtonControl::fontname},
      {{"fontstyle", ValueForm::FontStyle, {}, {}, 3, 3}, &TspDataSkinButtonControl::fontstyle},
      {{"fontheight", ValueForm::Integer, {14}, {14}, 2, 2}, &TspDataSkinButtonControl::fontheight},
      {{"fontcolor", ValueForm::Colour, {0}, {0}, 4, 4}, &TspDataSkinButtonControl::fontcolor},
      {{"activefontcolor", ValueForm::Colour, {0}, {0}, 5, 5}, &TspDataSkinButtonControl::activefontcolor},
      {{"downfontcolor", ValueForm::Colour, {0}, {0}, 7, 6}, &TspDataSkinButtonControl::downfontcolor},
      {{"disabledfontcolor", ValueForm::Colour, {0}, {0}, 6, 7}, &TspDataSkinButtonControl::disabledfontcolor},
      {{"morphing", ValueForm::Boolean, {0}, {0}, 8, 8}, &TspDataSkinButtonControl::morphing},
      {{"morphkind", ValueForm::MorphKind, {mkDefault}, {mkDefault}, 9, 9}, &TspDataSkinButtonControl::morphkind},
      {{"activeskinrect", ValueForm::Rect, {}, {}, 10, 10}, &TspDataSkinButtonControl::activeskinrect},
      {{"downskinrect", ValueForm::Rect, {}, {}, 11, 11}, &TspDataSkinButtonControl::downskinrect},
      {{"disabledskinrect", ValueForm::Rect, {}, {}, 12, 12}, &TspDataSkinButtonControl::disabledskinrect},
      {{"animateskinrect", ValueForm::Rect, {}, {}, 13, 13}, &TspDataSkinButtonControl::animateskinrect},
      {{"framecount", ValueForm::Integer, {0}, {0}, 14, 14}, &TspDataSkinButtonControl::framecount},
      {{"animateinterval", ValueForm::Integer, {25}, {25}, 15, 15}, &TspDataSkinButtonControl::animateinterval},
      {{"showfocus", ValueForm::Boolean, {0}, {0}, 16, 16}, &TspDataSkinButtonControl::showfocus},
      {{"menumarkerflatrect", ValueForm::Rect, {}, {}, 17, 17}, &TspDataSkinButtonControl::menumarkerflatrect},
      {{"menumarkerrect", ValueForm::Rect, {}, {}, 18, 18}, &TspDataSkinButtonControl::menumarkerrect},
      {{"menumarkeractiverect", ValueForm::Rect, {}, {}, 19, 19}, &TspDataSkinButtonControl::menumarkeractiverect},
      {{"menumarkerdownrect", ValueForm::Rect, {}, {}, 20, 20}, &TspDataSkinButtonControl::menumarkerdownrect},
      {{"menumarkertransparentcolor", ValueForm::Colour, {0}, {0}, 21, 21},
       &TspDataSkinButtonControl::menumarkertransparentcolor},
  };
  return table;
}

TspDataSkinButtonControl::TspDataSkinButtonControl(const std::string& name) : TabledRecord(name) {
  ConstructFields(*this, Fields());
}

const FieldTable<TspDataSkinMenuButtonControl>& TspDataSkinMenuButtonControl::Fields() {
  static const FieldTable<TspDataSkinMenuButtonControl> table = {
      {{"trackbuttonrect", ValueForm::Rect, {}, {}, 1, 1}, &TspDataSkinMenuButtonControl::trackbuttonrect},
  };
  return table;
}

TspDataSkinMenuButtonControl::TspDataSkinMenuButtonControl(const std::string& name) : TabledRecord(name) {
  ConstructFields(*this, Fields());
}

const FieldTable<TspDataSkinCheckRadioControl>& TspDataSkinCheckRadioControl::Fields() {
  static const FieldTable<TspDataSkinCheckRadioControl> table = {
      {{"fontname", ValueForm::Text, {0, "Arial"}, {0, "Arial"}, 1, 1}, &TspDataSkinCheckRadioControl::fontname},
      {{"fontstyle", ValueForm::FontStyle, {}, {}, 3, 3}, &TspDataSkinCheckRadioControl::fontstyle},
      {{"fontheight", ValueForm::Integer, {14}, {14}, 2, 2}, &TspDataSkinCheckRadioControl::fontheight},
      {{"fontcolor", ValueForm::Colour, {0}, {0}, 4, 4}, &TspDataSkinCheckRadioControl::fontcolor},
      {{"activefontcolor", ValueForm::Colour, {0}, {0}, 5, 5}, &TspDataSkinCheckRadioControl::activefontcolor},
      {{"unenabledfontcolor", ValueForm::Colour, {0}, {0}, 6, 6}, &TspDataSkinCheckRadioControl::unenabledfontcolor},
      {{"morphing", ValueForm::Boolean, {0}, {0}, 8, 8}, &TspDataSkinCheckRadioControl::morphing},
      {{"morphkind", ValueForm::MorphKind, {mkDefault}, {mkDefault}, 9, 9}, &TspDataSkinCheckRadioControl::morphkind},
      {{"activeskinrect", ValueForm::Rect, {}, {}, 10, 10}, &TspDataSkinCheckRadioControl::activeskinrect},
      {{"checkimagearea", ValueForm::Rect, {}, {}, 11, 11}, &TspDataSkinCheckRadioControl::checkimagearea},
      {{"textarea", ValueForm::Rect, {}, {}, 12, 12}, &TspDataSkinCheckRadioControl::textarea},
      {{"checkimagerect", ValueForm::Rect, {}, {}, 13, 13}, &TspDataSkinCheckRadioControl::checkimagerect},
      {{"uncheckimagerect", ValueForm::Rect, {}, {}, 14, 14}, &TspDataSkinCheckRadioControl::uncheckimagerect},
      {{"activecheckimagerect", ValueForm::Rect, {}, {}, 15, 15}, &TspDataSkinCheckRadioControl::activecheckimagerect},
      {{"activeuncheckimagerect", ValueForm::Rect, {}, {}, 16, 16},
       &TspDataSkinCheckRadioControl::activeuncheckimagerect},
      {{"unenabledcheckimagerect", ValueForm::Rect, {}, {}, 17, 17},
       &TspDataSkinCheckRadioControl::unenabledcheckimagerect},
      {{"unenableduncheckimagerect", ValueForm::Rect, {}, {}, 18, 18},
       &TspDataSkinCheckRadioControl::unenableduncheckimagerect},
      {{"framefontcolor", ValueForm::Colour, {0}, {0}, 7, 7}, &TspDataSkinCheckRadioControl::framefontcolor},
  };
  return table;
}

TspDataSkinCheckRadioControl::TspDataSkinCheckRadioControl(const std::string& name) : TabledRecord(name) {
  ConstructFields(*this, Fields());
}

const FieldTable<TspDataSkinPanelControl>& TspDataSkinPanelControl::Fields() {
  static const FieldTable<TspDataSkinPanelControl> table = {
      {{"captionrect", ValueForm::Rect, {}, {}, 2, 2}, &TspDataSkinPanelControl::captionrect},
      {{"alignment", ValueForm::Alignment, {taCenter}, {taCenter}, 3, 3}, &TspDataSkinPanelControl::alignment},
      {{"fontname", ValueForm::Text, {0, "Arial"}, {0, "Arial"}, 4, 4}, &TspDataSkinPanelControl::fontname},
      {{"fontstyle", ValueForm::FontStyle, {}, {}, 6, 6}, &TspDataSkinPanelControl::fontstyle},
      {{"fontheight", ValueForm::Integer, {14}, {14}, 5, 5}, &TspDataSkinPanelControl::fontheight},
      {{"fontcolor", ValueForm::Colour, {0}, {0}, 7, 7}, &TspDataSkinPanelControl::fontcolor},
      {{"bgpictureindex", ValueForm::Integer, {-1}, {-1}, 1, 1}, &TspDataSkinPanelControl::bgpictureindex},
      {{"checkimagerect", ValueForm::Rect, {}, {}, 8, 8}, &TspDataSkinPanelControl::checkimagerect},
      {{"uncheckimagerect", ValueForm::Rect, {}, {}, 9, 9}, &TspDataSkinPanelControl::uncheckimagerect},
      {{"markframerect", ValueForm::Rect, {}, {}, 10, 10}, &TspDataSkinPanelControl::markframerect},
      {{"framerect", ValueForm::Rect, {}, {}, 11, 11}, &TspDataSkinPanelControl::framerect},
      {{"frameleftoffset", ValueForm::Integer, {0}, {0}, 13, 13}, &TspDataSkinPanelControl::frameleftoffset},
      {{"framerightoffset", ValueForm::Integer, {0}, {0}, 14, 14}, &TspDataSkinPanelControl::framerightoffset},
      {{"frametextrect", ValueForm::Rect, {}, {}, 12, 12}, &TspDataSkinPanelControl::frametextrect},
      {{"gripperrect", ValueForm::Rect, {}, {}, 15, 15}, &TspDataSkinPanelControl::gripperrect},
      {{"grippertransparent", ValueForm::Boolean, {0}, {0}, 16, 16}, &TspDataSkinPanelControl::grippertransparent},
      {{"grippertransparentcolor", ValueForm::Colour, {0}, {0}, 17, 17},
       &TspDataSkinPanelControl::grippertransparentcolor},
  };
  return table;
}

TspDataSkinPanelControl::TspDataSkinPanelControl(const std::string& name) : TabledRecord(name) {
  ConstructFields(*this, Fields());
}

const FieldTable<TspDataSkinExPanelControl>& TspDataSkinExPanelControl::Fields() {
  static const FieldTable<TspDataSkinExPanelControl> table = {
      {{"rollhskinrect", ValueForm::Rect, {}, {}, 1, 1}, &TspDataSkinExPanelControl::rollhskinrect},
      {{"rollvskinrect", ValueForm::Rect, {}, {}, 2, 2}, &TspDataSkinExPanelControl::rollvskinrect},
      {{"rollleftoffset", ValueForm::Integer, {0}, {0}, 3, 3}, &TspDataSkinExPanelControl::rollleftoffset},
      {{"rollrightoffset", ValueForm::Integer, {0}, {0}, 4, 4}, &TspDataSkinExPanelControl::rollrightoffset},
      {{"rolltopoffset", ValueForm::Integer, {0}, {0}, 5, 5}, &TspDataSkinExPanelControl::rolltopoffset},
      {{"rollbottomoffset", ValueForm::Integer, {0}, {0}, 6, 6}, &TspDataSkinExPanelControl::rollbottomoffset},
      {{"rollvcaptionrect", ValueForm::Rect, {}, {}, 7, 7}, &TspDataSkinExPanelControl::rollvcaptionrect},
      {{"rollhcaptionrect", ValueForm::Rect, {}, {}, 8, 8}, &TspDataSkinExPanelControl::rollhcaptionrect},
      {{"closebuttonrect", ValueForm::Rect, {}, {}, 9, 9}, &TspDataSkinExPanelControl::closebuttonrect},
      {{"closebuttonactiverect", ValueForm::Rect, {}, {}, 10, 10}, &TspDataSkinExPanelControl::closebuttonactiverect},
      {{"closebuttondownrect", ValueForm::Rect, {}, {}, 11, 11}, &TspDataSkinExPanelControl::closebuttondownrect},
      {{"hrollbuttonrect", ValueForm::Rect, {}, {}, 12, 12}, &TspDataSkinExPanelControl::hrollbuttonrect},
      {{"hrollbuttonactiverect", ValueForm::Rect, {}, {}, 13, 13}, &TspDataSkinExPanelControl::hrollbuttonactiverect},
      {{"hrollbuttondownrect", ValueForm::Rect, {}, {}, 14, 14}, &TspDataSkinExPanelControl::hrollbuttondownrect},
      {{"hrestorebuttonrect", ValueForm::Rect, {}, {}, 15, 15}, &TspDataSkinExPanelControl::hrestorebuttonrect},
      {{"hrestorebuttonactiverect", ValueForm::Rect, {}, {}, 16, 16},
       &TspDataSkinExPanelControl::hrestorebuttonactiverect},
      {{"hrestorebuttondownrect", ValueForm::Rect, {}, {}, 17, 17}, &TspDataSkinExPanelControl::hrestorebuttondownrect},
      {{"vrollbuttonrect", ValueForm::Rect, {}, {}, 18, 18}, &TspDataSkinExPanelControl::vrollbuttonrect},
      {{"vrollbuttonactiverect", ValueForm::Rect, {}, {}, 19, 19}, &TspDataSkinExPanelControl::vrollbuttonactiverect},
      {{"vrollbuttondownrect", ValueForm::Rect, {}, {}, 20, 20}, &TspDataSkinExPanelControl::vrollbuttondownrect},
      {{"vrestorebuttonrect", ValueForm::Rect, {}, {}, 21, 21}, &TspDataSkinExPanelControl::vrestorebuttonrect},
      {{"vrestorebuttonactiverect", ValueForm::Rect, {}, {}, 22, 22},
       &TspDataSkinExPanelControl::vrestorebuttonactiverect},
      {{"vrestorebuttondownrect", ValueForm::Rect, {}, {}, 23, 23}, &TspDataSkinExPanelControl::vrestorebuttondownrect},
      {{"captionrect", ValueForm::Rect, {}, {}, 24, 24}, &TspDataSkinExPanelControl::captionrect},
      {{"fontname", ValueForm::Text, {0, "Arial"}, {0, "Arial"}, 25, 25}, &TspDataSkinExPanelControl::fontname},
      {{"fontstyle", ValueForm::FontStyle, {}, {}, 27, 27}, &TspDataSkinExPanelControl::fontstyle},
      {{"fontheight", ValueForm::Integer, {12}, {14}, 26, 26}, &TspDataSkinExPanelControl::fontheight},
      {{"fontcolor", ValueForm::Colour, {0}, {0}, 28, 28}, &TspDataSkinExPanelControl::fontcolor},
      {{"buttonstransparent", ValueForm::Boolean, {0}, {0}, 29, 29}, &TspDataSkinExPanelControl::buttonstransparent},
      {{"buttonstransparentcolor", ValueForm::Colour, {16711935}, {0}, 30, 30},
       &TspDataSkinExPanelControl::buttonstransparentcolor},
  };
  return table;
}

TspDataSkinExPanelControl::TspDataSkinExPanelControl(const std::string& name) : TabledRecord(name) {
  ConstructFields(*this, Fields());
}
