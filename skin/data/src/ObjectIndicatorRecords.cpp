// Field tables and section readers and writers of the label, gauge, track bar, frame and
// animation objects, with the rule a table cannot hold (no morphing for track bars, animations
// and bit labels).

#include "skin/data/ObjectRecords.h"

using namespace SkinData;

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
