// Field tables and section readers and writers of the views, frame controls and edits, with the
// rules a table cannot hold (the up-down record's zero frame, the frame controls' frame count of at
// least 1).

#include "skin/data/ControlRecords.h"

using namespace SkinData;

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
