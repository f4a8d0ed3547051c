// Field tables and section readers and writers of the views, frame controls and edits, with the
// rules a table cannot hold (the up-down record's zero frame, the frame controls' frame count of at
// least 1).

#include "skin/data/ControlRecords.h"

using namespace SkinData;

const FieldTable<TspDataSkinTreeView>& TspDataSkinTreeView::Fields() {
  static const FieldTable<TspDataSkinTreeView> table = {
      {{"fontname", ValueForm::Text, {0, "Arial"}, {0, "Arial"}, 1, 1}, &TspDataSkinTreeView::fontname},
      {{"fontstyle", ValueForm::FontStyle, {}, {}, 3, 3}, &TspDataSkinTreeView::fontstyle},
      {{"fontheight", ValueForm::Integer, {14}, {14}, 2, 2}, &TspDataSkinTreeView::fontheight},
      {{"fontcolor", ValueForm::Colour, {0}, {0}, 4, 4}, &TspDataSkinTreeView::fontcolor},
      {{"bgcolor", ValueForm::Colour, {0}, {0}, 5, 5}, &TspDataSkinTreeView::bgcolor},
  };
  return table;
}

TspDataSkinTreeView::TspDataSkinTreeView(const std::string& name) : TabledRecord(name) {
  ConstructFields(*this, Fields());
}

const FieldTable<TspDataSkinListView>& TspDataSkinListView::Fields() {
  static const FieldTable<TspDataSkinListView> table = {
      {{"fontname", ValueForm::Text, {0, "Arial"}, {0, "Arial"}, 1, 1}, &TspDataSkinListView::fontname},
      {{"fontstyle", ValueForm::FontStyle, {}, {}, 3, 3}, &TspDataSkinListView::fontstyle},
      {{"fontheight", ValueForm::Integer, {14}, {14}, 2, 2}, &TspDataSkinListView::fontheight},
      {{"fontcolor", ValueForm::Colour, {0}, {0}, 4, 4}, &TspDataSkinListView::fontcolor},
      {{"bgcolor", ValueForm::Colour, {0}, {0}, 5, 5}, &TspDataSkinListView::bgcolor},
  };
  return table;
}

TspDataSkinListView::TspDataSkinListView(const std::string& name) : TabledRecord(name) {
  ConstructFields(*this, Fields());
}

const FieldTable<TspDataSkinRichEdit>& TspDataSkinRichEdit::Fields() {
  static const FieldTable<TspDataSkinRichEdit> table = {
      {{"fontname", ValueForm::Text, {0, "Arial"}, {0, "Arial"}, 1, 1}, &TspDataSkinRichEdit::fontname},
      {{"fontstyle", ValueForm::FontStyle, {}, {}, 3, 3}, &TspDataSkinRichEdit::fontstyle},
      {{"fontheight", ValueForm::Integer, {14}, {14}, 2, 2}, &TspDataSkinRichEdit::fontheight},
      {{"fontcolor", ValueForm::Colour, {0}, {0}, 4, 4}, &TspDataSkinRichEdit::fontcolor},
      {{"bgcolor", ValueForm::Colour, {0}, {0}, 5, 5}, &TspDataSkinRichEdit::bgcolor},
  };
  return table;
}

TspDataSkinRichEdit::TspDataSkinRichEdit(const std::string& name) : TabledRecord(name) {
  ConstructFields(*this, Fields());
}

const FieldTable<TspDataSkinFrameControl>& TspDataSkinFrameControl::Fields() {
  static const FieldTable<TspDataSkinFrameControl> table = {
      {{"framescount", ValueForm::Integer, {1}, {1}, 1, 1}, &TspDataSkinFrameControl::framescount},
      {{"framesplacement", ValueForm::FramesPlacement, {fpHorizontal}, {fpHorizontal}, 2, 2},
       &TspDataSkinFrameControl::framesplacement},
  };
  return table;
}

TspDataSkinFrameControl::TspDataSkinFrameControl(const std::string& name) : TabledRecord(name) {
  ConstructFields(*this, Fields());
}

void TspDataSkinFrameControl::LoadFromFile(const TCustomIniFile& ini) {
  TabledRecord::LoadFromFile(ini);
  if (framescount < 1) framescount = 1;
}

const FieldTable<TspDataSkinFrameRegulator>& TspDataSkinFrameRegulator::Fields() {
  static const FieldTable<TspDataSkinFrameRegulator> table = {
      {{"kind", ValueForm::RegulatorKind, {rkRound}, {rkRound}, 1, 1}, &TspDataSkinFrameRegulator::kind},
  };
  return table;
}

TspDataSkinFrameRegulator::TspDataSkinFrameRegulator(const std::string& name) : TabledRecord(name) {
  ConstructFields(*this, Fields());
}

const FieldTable<TspDataSkinEditControl>& TspDataSkinEditControl::Fields() {
  static const FieldTable<TspDataSkinEditControl> table = {
      {{"activeskinrect", ValueForm::Rect, {}, {}, 1, 1}, &TspDataSkinEditControl::activeskinrect},
      {{"fontname", ValueForm::Text, {0, "Arial"}, {0, "Arial"}, 2, 2}, &TspDataSkinEditControl::fontname},
      {{"fontstyle", ValueForm::FontStyle, {}, {}, 4, 4}, &TspDataSkinEditControl::fontstyle},
      {{"fontheight", ValueForm::Integer, {14}, {14}, 3, 3}, &TspDataSkinEditControl::fontheight},
      {{"fontcolor", ValueForm::Colour, {0}, {0}, 5, 5}, &TspDataSkinEditControl::fontcolor},
      {{"disabledfontcolor", ValueForm::Colour, {0}, {0}, 6, 7}, &TspDataSkinEditControl::disabledfontcolor},
      {{"activefontcolor", ValueForm::Colour, {0}, {0}, 7, 6}, &TspDataSkinEditControl::activefontcolor},
      {{"buttonrect", ValueForm::Rect, {}, {}, 8, 8}, &TspDataSkinEditControl::buttonrect},
      {{"activebuttonrect", ValueForm::Rect, {}, {}, 9, 9}, &TspDataSkinEditControl::activebuttonrect},
      {{"downbuttonrect", ValueForm::Rect, {}, {}, 10, 10}, &TspDataSkinEditControl::downbuttonrect},
      {{"unenabledbuttonrect", ValueForm::Rect, {}, {}, 11, 11}, &TspDataSkinEditControl::unenabledbuttonrect},
  };
  return table;
}

TspDataSkinEditControl::TspDataSkinEditControl(const std::string& name) : TabledRecord(name) {
  ConstructFields(*this, Fields());
}

const FieldTable<TspDataSkinMemoControl>& TspDataSkinMemoControl::Fields() {
  static const FieldTable<TspDataSkinMemoControl> table = {
      {{"bgcolor", ValueForm::Colour, {0}, {0}, 1, 1}, &TspDataSkinMemoControl::bgcolor},
      {{"activebgcolor", ValueForm::Colour, {0}, {0}, 2, 2}, &TspDataSkinMemoControl::activebgcolor},
  };
  return table;
}

TspDataSkinMemoControl::TspDataSkinMemoControl(const std::string& name) : TabledRecord(name) {
  ConstructFields(*this, Fields());
}

const FieldTable<TspDataSkinSpinEditControl>& TspDataSkinSpinEditControl::Fields() {
  static const FieldTable<TspDataSkinSpinEditControl> table = {
      {{"activeskinrect", ValueForm::Rect, {}, {}, 1, 1}, &TspDataSkinSpinEditControl::activeskinrect},
      {{"fontname", ValueForm::Text, {0, "Arial"}, {0, "Arial"}, 2, 2}, &TspDataSkinSpinEditControl::fontname},
      {{"fontstyle", ValueForm::FontStyle, {}, {}, 4, 4}, &TspDataSkinSpinEditControl::fontstyle},
      {{"fontheight", ValueForm::Integer, {14}, {14}, 3, 3}, &TspDataSkinSpinEditControl::fontheight},
      {{"fontcolor", ValueForm::Colour, {0}, {0}, 5, 5}, &TspDataSkinSpinEditControl::fontcolor},
      {{"activefontcolor", ValueForm::Colour, {0}, {0}, 6, 6}, &TspDataSkinSpinEditControl::activefontcolor},
      {{"disabledfontcolor", ValueForm::Colour, {0}, {0}, 7, 7}, &TspDataSkinSpinEditControl::disabledfontcolor},
      {{"upbuttonrect", ValueForm::Rect, {}, {}, 8, 8}, &TspDataSkinSpinEditControl::upbuttonrect},
      {{"activeupbuttonrect", ValueForm::Rect, {}, {}, 9, 9}, &TspDataSkinSpinEditControl::activeupbuttonrect},
      {{"downupbuttonrect", ValueForm::Rect, {}, {}, 10, 10}, &TspDataSkinSpinEditControl::downupbuttonrect},
      {{"downbuttonrect", ValueForm::Rect, {}, {}, 11, 11}, &TspDataSkinSpinEditControl::downbuttonrect},
      {{"activedownbuttonrect", ValueForm::Rect, {}, {}, 12, 12}, &TspDataSkinSpinEditControl::activedownbuttonrect},
      {{"downdownbuttonrect", ValueForm::Rect, {}, {}, 13, 13}, &TspDataSkinSpinEditControl::downdownbuttonrect},
  };
  return table;
}

TspDataSkinSpinEditControl::TspDataSkinSpinEditControl(const std::string& name) : TabledRecord(name) {
  ConstructFields(*this, Fields());
}

const FieldTable<TspDataSkinUpDownControl>& TspDataSkinUpDownControl::Fields() {
  static const FieldTable<TspDataSkinUpDownControl> table = {
      {{"upbuttonrect", ValueForm::Rect, {}, {}, 1, 1}, &TspDataSkinUpDownControl::upbuttonrect},
      {{"activeupbuttonrect", ValueForm::Rect, {}, {}, 2, 2}, &TspDataSkinUpDownControl::activeupbuttonrect},
      {{"downupbuttonrect", ValueForm::Rect, {}, {}, 3, 3}, &TspDataSkinUpDownControl::downupbuttonrect},
      {{"downbuttonrect", ValueForm::Rect, {}, {}, 4, 4}, &TspDataSkinUpDownControl::downbuttonrect},
      {{"activedownbuttonrect", ValueForm::Rect, {}, {}, 5, 5}, &TspDataSkinUpDownControl::activedownbuttonrect},
      {{"downdownbuttonrect", ValueForm::Rect, {}, {}, 6, 6}, &TspDataSkinUpDownControl::downdownbuttonrect},
  };
  return table;
}

TspDataSkinUpDownControl::TspDataSkinUpDownControl(const std::string& name) : TabledRecord(name) {
  ConstructFields(*this, Fields());
}

void TspDataSkinUpDownControl::LoadFromFile(const TCustomIniFile& ini) {
  TabledRecord::LoadFromFile(ini);
  ZeroFrame();
}

void TspDataSkinUpDownControl::SaveToFile(TCustomIniFile& ini) {
  ZeroFrame();
  TabledRecord::SaveToFile(ini);
}

void TspDataSkinUpDownControl::ZeroFrame() {
  lefttoppoint = righttoppoint = leftbottompoint = rightbottompoint = TPoint{};
  clientrect = TRect{};
}
