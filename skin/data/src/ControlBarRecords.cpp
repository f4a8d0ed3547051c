// Field tables and section readers and writers of labels, gauges, track bars, splitters, scroll
// bars, control bars, sliders, bevels and the main menu bar.

#include "skin/data/ControlRecords.h"

using namespace SkinData;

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
