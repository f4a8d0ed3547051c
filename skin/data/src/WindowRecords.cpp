// Field tables and section readers and writers of the window records.

#include "skin/data/WindowRecords.h"

#include "vcl/Colors.h"

using namespace SkinData;

const FieldTable<TspDataSkinPopupWindow>& TspDataSkinPopupWindow::Fields() {
  static const FieldTable<TspDataSkinPopupWindow> table = {
      {{"windowpictureindex", ValueForm::Integer, {-1}, {-1}, 1, 1}, &TspDataSkinPopupWindow::windowpictureindex},
      {{"maskpictureindex", ValueForm::Integer, {-1}, {-1}, 2, 2}, &TspDataSkinPopupWindow::maskpictureindex},
      {{"lefttoppoint", ValueForm::Point, {}, {}, 3, 3}, &TspDataSkinPopupWindow::lefttoppoint},
      {{"righttoppoint", ValueForm::Point, {}, {}, 4, 4}, &TspDataSkinPopupWindow::righttoppoint},
      {{"leftbottompoint", ValueForm::Point, {}, {}, 5, 5}, &TspDataSkinPopupWindow::leftbottompoint},
      {{"rightbottompoint", ValueForm::Point, {}, {}, 6, 6}, &TspDataSkinPopupWindow::rightbottompoint},
      {{"itemsrect", ValueForm::Rect, {}, {}, 8, 7}, &TspDataSkinPopupWindow::itemsrect},
      {{"scrollmarkercolor", ValueForm::Colour, {0}, {0}, 9, 9}, &TspDataSkinPopupWindow::scrollmarkercolor},
      {{"scrollmarkeractivecolor", ValueForm::Colour, {0}, {0}, 10, 10},
       &TspDataSkinPopupWindow::scrollmarkeractivecolor},
      {{"cursorindex", ValueForm::Integer, {-1}, {-1}, 7, 8}, &TspDataSkinPopupWindow::cursorindex},
      {{"topstretch", ValueForm::Boolean, {0}, {0}, 13, 13}, &TspDataSkinPopupWindow::topstretch},
      {{"leftstretch", ValueForm::Boolean, {0}, {0}, 11, 11}, &TspDataSkinPopupWindow::leftstretch},
      {{"rightstretch", ValueForm::Boolean, {0}, {0}, 12, 12}, &TspDataSkinPopupWindow::rightstretch},
      {{"bottomstretch", ValueForm::Boolean, {0}, {0}, 14, 14}, &TspDataSkinPopupWindow::bottomstretch},
      {{"stretcheffect", ValueForm::Boolean, {0}, {0}, 15, 15}, &TspDataSkinPopupWindow::stretcheffect},
      {{"stretchtype", ValueForm::StretchType, {spstFull}, {spstFull}, 16, 16}, &TspDataSkinPopupWindow::stretchtype},
  };
  return table;
}

TspDataSkinPopupWindow::TspDataSkinPopupWindow() { ConstructFields(*this, Fields()); }

void TspDataSkinPopupWindow::LoadFromFile(const TCustomIniFile& ini) { ReadFields(*this, Fields(), ini, kSection); }

void TspDataSkinPopupWindow::SaveToFile(TCustomIniFile& ini) const {
  ini.EraseSection(kSection);
  WriteFields(*this, Fields(), ini, kSection);
}

void TspDataSkinPopupWindow::VisitFields(const FieldVisitor& visit) const {
  SkinData::VisitFields(*this, Fields(), visit);
}

void TspDataSkinPopupWindow::AssignFields(const TspDataSkinPopupWindow& source) { CopyFields(source, *this, Fields()); }

const FieldTable<TspDataSkinHintWindow>& TspDataSkinHintWindow::Fields() {
  static const FieldTable<TspDataSkinHintWindow> table = {
      {{"windowpictureindex", ValueForm::Integer, {-1}, {-1}, 1, 1}, &TspDataSkinHintWindow::windowpictureindex},
      {{"maskpictureindex", ValueForm::Integer, {-1}, {-1}, 2, 2}, &TspDataSkinHintWindow::maskpictureindex},
      {{"lefttoppoint", ValueForm::Point, {}, {}, 3, 3}, &TspDataSkinHintWindow::lefttoppoint},
      {{"righttoppoint", ValueForm::Point, {}, {}, 4, 4}, &TspDataSkinHintWindow::righttoppoint},
      {{"leftbottompoint", ValueForm::Point, {}, {}, 5, 5}, &TspDataSkinHintWindow::leftbottompoint},
      {{"rightbottompoint", ValueForm::Point, {}, {}, 6, 6}, &TspDataSkinHintWindow::rightbottompoint},
      {{"clientrect", ValueForm::Rect, {}, {}, 7, 7}, &TspDataSkinHintWindow::clientrect},
      {{"fontname", ValueForm::Text, {0, "Arial"}, {0, "Arial"}, 8, 8}, &TspDataSkinHintWindow::fontname},
      {{"fontstyle", ValueForm::FontStyle, {}, {}, 10, 10}, &TspDataSkinHintWindow::fontstyle},
      {{"fontheight", ValueForm::Integer, {12}, {14}, 9, 9}, &TspDataSkinHintWindow::fontheight},
      {{"fontcolor", ValueForm::Colour, {0}, {0}, 11, 11}, &TspDataSkinHintWindow::fontcolor},
      {{"topstretch", ValueForm::Boolean, {0}, {0}, 14, 14}, &TspDataSkinHintWindow::topstretch},
      {{"leftstretch", ValueForm::Boolean, {0}, {0}, 12, 12}, &TspDataSkinHintWindow::leftstretch},
      {{"rightstretch", ValueForm::Boolean, {0}, {0}, 13, 13}, &TspDataSkinHintWindow::rightstretch},
      {{"bottomstretch", ValueForm::Boolean, {0}, {0}, 15, 15}, &TspDataSkinHintWindow::bottomstretch},
      {{"stretcheffect", ValueForm::Boolean, {0}, {0}, 16, 16}, &TspDataSkinHintWindow::stretcheffect},
      {{"stretchtype", ValueForm::StretchType, {spstFull}, {spstFull}, 17, 17}, &TspDataSkinHintWindow::stretchtype},
  };
  return table;
}

TspDataSkinHintWindow::TspDataSkinHintWindow() { ConstructFields(*this, Fields()); }

void TspDataSkinHintWindow::LoadFromFile(const TCustomIniFile& ini) { ReadFields(*this, Fields(), ini, kSection); }

void TspDataSkinHintWindow::SaveToFile(TCustomIniFile& ini) const {
  ini.EraseSection(kSection);
  WriteFields(*this, Fields(), ini, kSection);
}

void TspDataSkinHintWindow::VisitFields(const FieldVisitor& visit) const {
  SkinData::VisitFields(*this, Fields(), visit);
}

void TspDataSkinHintWindow::AssignFields(const TspDataSkinHintWindow& source) { CopyFields(source, *this, Fields()); }

const FieldTable<TspSkinColors>& TspSkinColors::Fields() {
  static const FieldTable<TspSkinColors> table = {
      {{"cbtnface", ValueForm::Colour, {0}, {0}, 1, 1}, &TspSkinColors::cbtnface},
      {{"cbtntext", ValueForm::Colour, {0}, {0}, 2, 2}, &TspSkinColors::cbtntext},
      {{"cwindow", ValueForm::Colour, {0}, {0}, 3, 3}, &TspSkinColors::cwindow},
      {{"cwindowtext", ValueForm::Colour, {0}, {0}, 4, 4}, &TspSkinColors::cwindowtext},
      {{"chighlight", ValueForm::Colour, {0}, {0}, 5, 5}, &TspSkinColors::chighlight},
      {{"chighlighttext", ValueForm::Colour, {0}, {0}, 6, 6}, &TspSkinColors::chighlighttext},
      {{"cbtnhighlight", ValueForm::Colour, {0}, {0}, 7, 7}, &TspSkinColors::cbtnhighlight},
      {{"cbtnshadow", ValueForm::Colour, {0}, {0}, 8, 8}, &TspSkinColors::cbtnshadow},
      {{"c3dlight", ValueForm::Colour, {0}, {0}, 9, 9}, &TspSkinColors::c3dlight},
      {{"c3ddkshadow", ValueForm::Colour, {0}, {0}, 10, 10}, &TspSkinColors::c3ddkshadow},
  };
  return table;
}

TspSkinColors::TspSkinColors() { ConstructFields(*this, Fields()); }

void TspSkinColors::LoadFromFile(const TCustomIniFile& ini) { ReadFields(*this, Fields(), ini, kSection); }

void TspSkinColors::SaveToFile(TCustomIniFile& ini) const {
  ini.EraseSection(kSection);
  WriteFields(*this, Fields(), ini, kSection);
}

void TspSkinColors::VisitFields(const FieldVisitor& visit) const { SkinData::VisitFields(*this, Fields(), visit); }

void TspSkinColors::AssignFields(const TspSkinColors& source) { CopyFields(source, *this, Fields()); }

void TspSkinColors::SetColorsToDefault() {
  cbtnface = clBtnFace;
  cbtntext = clBtnText;
  cwindow = clWindow;
  cwindowtext = clWindowText;
  chighlight = clHighlight;
  chighlighttext = clHighlightText;
  cbtnhighlight = clBtnHighlight;
  cbtnshadow = clBtnShadow;
  c3dlight = cl3DLight;
  c3ddkshadow = cl3DDkShadow;
}
