// Field tables and section readers and writers of the label, gauge, track bar, frame and
// animation objects, with the rule a table cannot hold (no morphing for track bars, animations
// and bit labels).

#include "skin/data/ObjectRecords.h"

using namespace SkinData;

const FieldTable<TspDataSkinLabel>& TspDataSkinLabel::Fields() {
  static const FieldTable<TspDataSkinLabel> table = {
      {{"fontName", ValueForm::Text, {0, "Arial"}, {0, "Arial"}, 1, 1, "fontname"}, &TspDataSkinLabel::fontName},
      {{"fontheight", ValueForm::Integer, {14}, {14}, 2, 2}, &TspDataSkinLabel::fontheight},
      {{"fontstyle", ValueForm::FontStyle, {}, {}, 3, 3}, &TspDataSkinLabel::fontstyle},
      {{"fontcolor", ValueForm::Colour, {0}, {0}, 4, 4}, &TspDataSkinLabel::fontcolor},
      {{"activefontcolor", ValueForm::Colour, {0}, {0}, 5, 5}, &TspDataSkinLabel::activefontcolor},
      {{"alignment", ValueForm::Alignment, {taCenter}, {taCenter}, 6, 6}, &TspDataSkinLabel::alignment},
      {{"textvalue", ValueForm::Text, {0, ""}, {0, ""}, 7, 7}, &TspDataSkinLabel::textvalue},
  };
  return table;
}

TspDataSkinLabel::TspDataSkinLabel(const std::string& name) : TabledRecord(name) { ConstructFields(*this, Fields()); }

const FieldTable<TspDataSkinBitLabel>& TspDataSkinBitLabel::Fields() {
  static const FieldTable<TspDataSkinBitLabel> table = {
      {{"symbols", ValueForm::LineList, {}, {}, 4, 4}, &TspDataSkinBitLabel::symbols},
      {{"textvalue", ValueForm::Text, {0, ""}, {0, ""}, 1, 1}, &TspDataSkinBitLabel::textvalue},
      {{"symbolwidth", ValueForm::Integer, {0}, {0}, 2, 2}, &TspDataSkinBitLabel::symbolwidth},
      {{"symbolheight", ValueForm::Integer, {0}, {0}, 3, 3}, &TspDataSkinBitLabel::symbolheight},
      {{"transparent", ValueForm::Boolean, {0}, {0}, 5, 5}, &TspDataSkinBitLabel::transparent},
      {{"transparentcolor", ValueForm::Colour, {16711935}, {16711935}, 6, 6}, &TspDataSkinBitLabel::transparentcolor},
  };
  return table;
}

TspDataSkinBitLabel::TspDataSkinBitLabel(const std::string& name) : TabledRecord(name) {
  ConstructFields(*this, Fields());
}

void TspDataSkinBitLabel::LoadFromFile(const TCustomIniFile& ini) {
  TabledRecord::LoadFromFile(ini);
  morphing = false;
}

const FieldTable<TspDataSkinGauge>& TspDataSkinGauge::Fields() {
  static const FieldTable<TspDataSkinGauge> table = {
      {{"minvalue", ValueForm::Integer, {0}, {0}, 1, 1}, &TspDataSkinGauge::minvalue},
      {{"maxvalue", ValueForm::Integer, {0}, {0}, 2, 2}, &TspDataSkinGauge::maxvalue},
      {{"kind", ValueForm::GaugeKind, {gkHorizontal}, {gkHorizontal}, 3, 3}, &TspDataSkinGauge::kind},
  };
  return table;
}

TspDataSkinGauge::TspDataSkinGauge(const std::string& name) : TabledRecord(name) { ConstructFields(*this, Fields()); }

const FieldTable<TspDataSkinTrackBar>& TspDataSkinTrackBar::Fields() {
  static const FieldTable<TspDataSkinTrackBar> table = {
      {{"buttonrect", ValueForm::Rect, {}, {}, 1, 1}, &TspDataSkinTrackBar::buttonrect},
      {{"activebuttonrect", ValueForm::Rect, {}, {}, 2, 2}, &TspDataSkinTrackBar::activebuttonrect},
      {{"beginpoint", ValueForm::Point, {}, {}, 3, 3}, &TspDataSkinTrackBar::beginpoint},
      {{"endpoint", ValueForm::Point, {}, {}, 4, 4}, &TspDataSkinTrackBar::endpoint},
      {{"minvalue", ValueForm::Integer, {0}, {0}, 5, 5}, &TspDataSkinTrackBar::minvalue},
      {{"maxvalue", ValueForm::Integer, {0}, {0}, 6, 6}, &TspDataSkinTrackBar::maxvalue},
      {{"mousedownchangevalue", ValueForm::Boolean, {0}, {0}, 7, 7}, &TspDataSkinTrackBar::mousedownchangevalue},
      {{"buttontransparent", ValueForm::Boolean, {0}, {0}, 8, 8}, &TspDataSkinTrackBar::buttontransparent},
      {{"buttontransparentcolor", ValueForm::Colour, {0}, {0}, 9, 9}, &TspDataSkinTrackBar::buttontransparentcolor},
  };
  return table;
}

TspDataSkinTrackBar::TspDataSkinTrackBar(const std::string& name) : TabledRecord(name) {
  ConstructFields(*this, Fields());
}

void TspDataSkinTrackBar::LoadFromFile(const TCustomIniFile& ini) {
  TabledRecord::LoadFromFile(ini);
  morphing = false;
}

const FieldTable<TspDataSkinFrameGaugeObject>& TspDataSkinFrameGaugeObject::Fields() {
  static const FieldTable<TspDataSkinFrameGaugeObject> table = {
      {{"minvalue", ValueForm::Integer, {0}, {0}, 1, 1}, &TspDataSkinFrameGaugeObject::minvalue},
      {{"maxvalue", ValueForm::Integer, {0}, {0}, 2, 2}, &TspDataSkinFrameGaugeObject::maxvalue},
      {{"countframes", ValueForm::Integer, {0}, {0}, 3, 3}, &TspDataSkinFrameGaugeObject::countframes},
      {{"framesplacement", ValueForm::FramesPlacement, {fpHorizontal}, {fpHorizontal}, 4, 4},
       &TspDataSkinFrameGaugeObject::framesplacement},
  };
  return table;
}

TspDataSkinFrameGaugeObject::TspDataSkinFrameGaugeObject(const std::string& name) : TabledRecord(name) {
  ConstructFields(*this, Fields());
}

const FieldTable<TspDataSkinFrameRegulatorObject>& TspDataSkinFrameRegulatorObject::Fields() {
  static const FieldTable<TspDataSkinFrameRegulatorObject> table = {
      {{"minvalue", ValueForm::Integer, {0}, {0}, 1, 1}, &TspDataSkinFrameRegulatorObject::minvalue},
      {{"maxvalue", ValueForm::Integer, {0}, {0}, 2, 2}, &TspDataSkinFrameRegulatorObject::maxvalue},
      {{"countframes", ValueForm::Integer, {0}, {0}, 3, 3}, &TspDataSkinFrameRegulatorObject::countframes},
      {{"framesplacement", ValueForm::FramesPlacement, {fpHorizontal}, {fpHorizontal}, 4, 4},
       &TspDataSkinFrameRegulatorObject::framesplacement},
      {{"kind", ValueForm::RegulatorKind, {rkRound}, {rkRound}, 5, 5}, &TspDataSkinFrameRegulatorObject::kind},
  };
  return table;
}

TspDataSkinFrameRegulatorObject::TspDataSkinFrameRegulatorObject(const std::string& name) : TabledRecord(name) {
  ConstructFields(*this, Fields());
}

const FieldTable<TspDataSkinAnimate>& TspDataSkinAnimate::Fields() {
  static const FieldTable<TspDataSkinAnimate> table = {
      {{"countframes", ValueForm::Integer, {1}, {1}, 1, 1}, &TspDataSkinAnimate::countframes},
      {{"cycle", ValueForm::Boolean, {0}, {0}, 2, 2}, &TspDataSkinAnimate::cycle},
      {{"buttonstyle", ValueForm::Boolean, {0}, {0}, 3, 3}, &TspDataSkinAnimate::buttonstyle},
      {{"timerinterval", ValueForm::Integer, {50}, {50}, 4, 4}, &TspDataSkinAnimate::timerinterval},
      {{"command", ValueForm::Command, {cmDefault}, {cmDefault}, 5, 5}, &TspDataSkinAnimate::command},
      {{"downskinrect", ValueForm::Rect, {}, {}, 6, 6}, &TspDataSkinAnimate::downskinrect},
      {{"restorerect", ValueForm::Rect, {}, {}, 7, 7}, &TspDataSkinAnimate::restorerect},
      {{"restoreactiverect", ValueForm::Rect, {}, {}, 8, 8}, &TspDataSkinAnimate::restoreactiverect},
      {{"restoredownrect", ValueForm::Rect, {}, {}, 9, 9}, &TspDataSkinAnimate::restoredownrect},
      {{"restoreinactiverect", ValueForm::Rect, {}, {}, 10, 10}, &TspDataSkinAnimate::restoreinactiverect},
  };
  return table;
}

TspDataSkinAnimate::TspDataSkinAnimate(const std::string& name) : TabledRecord(name) {
  ConstructFields(*this, Fields());
}

void TspDataSkinAnimate::LoadFromFile(const TCustomIniFile& ini) {
  TabledRecord::LoadFromFile(ini);
  morphing = false;
}
