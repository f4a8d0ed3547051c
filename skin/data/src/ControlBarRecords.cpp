// Field tables and section readers and writers of labels, gauges, track bars, splitters, scroll
// bars, control bars, sliders, bevels and the main menu bar.

#include "skin/data/ControlRecords.h"

using namespace SkinData;

const FieldTable<TspDataSkinLabelControl>& TspDataSkinLabelControl::Fields() {
  static const FieldTable<TspDataSkinLabelControl> table = {
      {{"fontname", ValueForm::Text, {0, "Arial"}, {0, "Arial"}, 1, 1}, &TspDataSkinLabelControl::fontname},
      {{"fontstyle", ValueForm::FontStyle, {}, {}, 3, 3}, &TspDataSkinLabelControl::fontstyle},
      {{"fontheight", ValueForm::Integer, {12}, {14}, 2, 2}, &TspDataSkinLabelControl::fontheight},
      {{"fontcolor", ValueForm::Colour, {0}, {0}, 4, 4}, &TspDataSkinLabelControl::fontcolor},
  };
  return table;
}

TspDataSkinLabelControl::TspDataSkinLabelControl(const std::string& name) : TabledRecord(name) {
  ConstructFields(*this, Fields());
}

const FieldTable<TspDataSkinStdLabelControl>& TspDataSkinStdLabelControl::Fields() {
  static const FieldTable<TspDataSkinStdLabelControl> table = {
      {{"fontname", ValueForm::Text, {0, "Arial"}, {0, "Arial"}, 1, 1}, &TspDataSkinStdLabelControl::fontname},
      {{"fontstyle", ValueForm::FontStyle, {}, {}, 3, 3}, &TspDataSkinStdLabelControl::fontstyle},
      {{"fontheight", ValueForm::Integer, {12}, {14}, 2, 2}, &TspDataSkinStdLabelControl::fontheight},
      {{"fontcolor", ValueForm::Colour, {0}, {0}, 4, 4}, &TspDataSkinStdLabelControl::fontcolor},
      {{"activefontcolor", ValueForm::Colour, {16711680}, {16711680}, 5, 5},
       &TspDataSkinStdLabelControl::activefontcolor},
  };
  return table;
}

TspDataSkinStdLabelControl::TspDataSkinStdLabelControl(const std::string& name) : TabledRecord(name) {
  ConstructFields(*this, Fields());
}

const FieldTable<TspDataSkinBitLabelControl>& TspDataSkinBitLabelControl::Fields() {
  static const FieldTable<TspDataSkinBitLabelControl> table = {
      {{"skintextrect", ValueForm::Rect, {}, {}, 1, 1}, &TspDataSkinBitLabelControl::skintextrect},
      {{"symbolwidth", ValueForm::Integer, {0}, {0}, 2, 2}, &TspDataSkinBitLabelControl::symbolwidth},
      {{"symbolheight", ValueForm::Integer, {0}, {0}, 3, 3}, &TspDataSkinBitLabelControl::symbolheight},
      {{"symbols", ValueForm::LineList, {}, {}, 4, 4}, &TspDataSkinBitLabelControl::symbols},
  };
  return table;
}

TspDataSkinBitLabelControl::TspDataSkinBitLabelControl(const std::string& name) : TabledRecord(name) {
  ConstructFields(*this, Fields());
}

const FieldTable<TspDataSkinGaugeControl>& TspDataSkinGaugeControl::Fields() {
  static const FieldTable<TspDataSkinGaugeControl> table = {
      {{"progressarea", ValueForm::Rect, {}, {}, 1, 1}, &TspDataSkinGaugeControl::progressarea},
      {{"progressrect", ValueForm::Rect, {}, {}, 2, 2}, &TspDataSkinGaugeControl::progressrect},
      {{"progresstransparent", ValueForm::Boolean, {0}, {0}, 10, 10}, &TspDataSkinGaugeControl::progresstransparent},
      {{"progresstransparentcolor", ValueForm::Colour, {16711935}, {0}, 11, 11},
       &TspDataSkinGaugeControl::progresstransparentcolor},
      {{"progressstretch", ValueForm::Boolean, {0}, {0}, 12, 12}, &TspDataSkinGaugeControl::progressstretch},
      {{"vertical", ValueForm::Boolean, {0}, {0}, 5, 5}, &TspDataSkinGaugeControl::vertical},
      {{"beginoffset", ValueForm::Integer, {0}, {0}, 3, 3}, &TspDataSkinGaugeControl::beginoffset},
      {{"endoffset", ValueForm::Integer, {0}, {0}, 4, 4}, &TspDataSkinGaugeControl::endoffset},
      {{"fontname", ValueForm::Text, {0, "Arial"}, {0, "Arial"}, 6, 6}, &TspDataSkinGaugeControl::fontname},
      {{"fontstyle", ValueForm::FontStyle, {}, {}, 8, 8}, &TspDataSkinGaugeControl::fontstyle},
      {{"fontheight", ValueForm::Integer, {14}, {14}, 7, 7}, &TspDataSkinGaugeControl::fontheight},
      {{"fontcolor", ValueForm::Colour, {0}, {0}, 9, 9}, &TspDataSkinGaugeControl::fontcolor},
  };
  return table;
}

TspDataSkinGaugeControl::TspDataSkinGaugeControl(const std::string& name) : TabledRecord(name) {
  ConstructFields(*this, Fields());
}

const FieldTable<TspDataSkinTrackBarControl>& TspDataSkinTrackBarControl::Fields() {
  static const FieldTable<TspDataSkinTrackBarControl> table = {
      {{"activeskinrect", ValueForm::Rect, {}, {}, 1, 1}, &TspDataSkinTrackBarControl::activeskinrect},
      {{"trackarea", ValueForm::Rect, {}, {}, 2, 2}, &TspDataSkinTrackBarControl::trackarea},
      {{"buttonrect", ValueForm::Rect, {}, {}, 3, 3}, &TspDataSkinTrackBarControl::buttonrect},
      {{"activebuttonrect", ValueForm::Rect, {}, {}, 4, 4}, &TspDataSkinTrackBarControl::activebuttonrect},
      {{"vertical", ValueForm::Boolean, {0}, {0}, 5, 5}, &TspDataSkinTrackBarControl::vertical},
      {{"buttontransparent", ValueForm::Boolean, {0}, {0}, 6, 6}, &TspDataSkinTrackBarControl::buttontransparent},
      {{"buttontransparentcolor", ValueForm::Colour, {16711935}, {0}, 7, 7},
       &TspDataSkinTrackBarControl::buttontransparentcolor},
  };
  return table;
}

TspDataSkinTrackBarControl::TspDataSkinTrackBarControl(const std::string& name) : TabledRecord(name) {
  ConstructFields(*this, Fields());
}

const FieldTable<TspDataSkinSplitterControl>& TspDataSkinSplitterControl::Fields() {
  static const FieldTable<TspDataSkinSplitterControl> table = {
      {{"gripperrect", ValueForm::Rect, {}, {}, 1, 1}, &TspDataSkinSplitterControl::gripperrect},
      {{"grippertransparent", ValueForm::Boolean, {0}, {0}, 2, 2}, &TspDataSkinSplitterControl::grippertransparent},
      {{"grippertransparentcolor", ValueForm::Colour, {16711935}, {0}, 3, 3},
       &TspDataSkinSplitterControl::grippertransparentcolor},
  };
  return table;
}

TspDataSkinSplitterControl::TspDataSkinSplitterControl(const std::string& name) : TabledRecord(name) {
  ConstructFields(*this, Fields());
}

const FieldTable<TspDataSkinScrollBarControl>& TspDataSkinScrollBarControl::Fields() {
  static const FieldTable<TspDataSkinScrollBarControl> table = {
      {{"trackarea", ValueForm::Rect, {}, {}, 1, 1}, &TspDataSkinScrollBarControl::trackarea},
      {{"upbuttonrect", ValueForm::Rect, {}, {}, 2, 2}, &TspDataSkinScrollBarControl::upbuttonrect},
      {{"activeupbuttonrect", ValueForm::Rect, {}, {}, 3, 3}, &TspDataSkinScrollBarControl::activeupbuttonrect},
      {{"downupbuttonrect", ValueForm::Rect, {}, {}, 4, 4}, &TspDataSkinScrollBarControl::downupbuttonrect},
      {{"downbuttonrect", ValueForm::Rect, {}, {}, 5, 5}, &TspDataSkinScrollBarControl::downbuttonrect},
      {{"activedownbuttonrect", ValueForm::Rect, {}, {}, 6, 6}, &TspDataSkinScrollBarControl::activedownbuttonrect},
      {{"downdownbuttonrect", ValueForm::Rect, {}, {}, 7, 7}, &TspDataSkinScrollBarControl::downdownbuttonrect},
      {{"thumbrect", ValueForm::Rect, {}, {}, 8, 8}, &TspDataSkinScrollBarControl::thumbrect},
      {{"activethumbrect", ValueForm::Rect, {}, {}, 9, 9}, &TspDataSkinScrollBarControl::activethumbrect},
      {{"downthumbrect", ValueForm::Rect, {}, {}, 10, 10}, &TspDataSkinScrollBarControl::downthumbrect},
      {{"thumboffset1", ValueForm::Integer, {0}, {0}, 11, 11}, &TspDataSkinScrollBarControl::thumboffset1},
      {{"thumboffset2", ValueForm::Integer, {0}, {0}, 12, 12}, &TspDataSkinScrollBarControl::thumboffset2},
      {{"glyphrect", ValueForm::Rect, {}, {}, 15, 15}, &TspDataSkinScrollBarControl::glyphrect},
      {{"activeglyphrect", ValueForm::Rect, {}, {}, 16, 16}, &TspDataSkinScrollBarControl::activeglyphrect},
      {{"downglyphrect", ValueForm::Rect, {}, {}, 17, 17}, &TspDataSkinScrollBarControl::downglyphrect},
      {{"thumbtransparent", ValueForm::Boolean, {0}, {0}, 13, 13}, &TspDataSkinScrollBarControl::thumbtransparent},
      {{"thumbtransparentcolor", ValueForm::Colour, {16711935}, {0}, 14, 14},
       &TspDataSkinScrollBarControl::thumbtransparentcolor},
  };
  return table;
}

TspDataSkinScrollBarControl::TspDataSkinScrollBarControl(const std::string& name) : TabledRecord(name) {
  ConstructFields(*this, Fields());
}

const FieldTable<TspDataSkinControlBar>& TspDataSkinControlBar::Fields() {
  static const FieldTable<TspDataSkinControlBar> table = {
      {{"itemrect", ValueForm::Rect, {}, {}, 1, 1}, &TspDataSkinControlBar::itemrect},
      {{"bgpictureindex", ValueForm::Integer, {-1}, {-1}, 2, 2}, &TspDataSkinControlBar::bgpictureindex},
      {{"hgriprect", ValueForm::Rect, {}, {}, 3, 3}, &TspDataSkinControlBar::hgriprect},
      {{"vgriprect", ValueForm::Rect, {}, {}, 4, 4}, &TspDataSkinControlBar::vgriprect},
      {{"gripoffset1", ValueForm::Integer, {0}, {0}, 5, 5}, &TspDataSkinControlBar::gripoffset1},
      {{"gripoffset2", ValueForm::Integer, {0}, {0}, 6, 6}, &TspDataSkinControlBar::gripoffset2},
      {{"itemstretcheffect", ValueForm::Boolean, {0}, {0}, 7, 9}, &TspDataSkinControlBar::itemstretcheffect},
      {{"itemoffset1", ValueForm::Integer, {3}, {3}, 8, 7}, &TspDataSkinControlBar::itemoffset1},
      {{"itemoffset2", ValueForm::Integer, {3}, {3}, 9, 8}, &TspDataSkinControlBar::itemoffset2},
      {{"itemtransparent", ValueForm::Boolean, {0}, {0}, 10, 10}, &TspDataSkinControlBar::itemtransparent},
      {{"itemtransparentcolor", ValueForm::Colour, {0}, {0}, 11, 11}, &TspDataSkinControlBar::itemtransparentcolor},
      {{"griptransparent", ValueForm::Boolean, {0}, {0}, 12, 12}, &TspDataSkinControlBar::griptransparent},
      {{"griptransparentcolor", ValueForm::Colour, {0}, {0}, 13, 13}, &TspDataSkinControlBar::griptransparentcolor},
  };
  return table;
}

TspDataSkinControlBar::TspDataSkinControlBar(const std::string& name) : TabledRecord(name) {
  ConstructFields(*this, Fields());
}

const FieldTable<TspDataSkinSlider>& TspDataSkinSlider::Fields() {
  static const FieldTable<TspDataSkinSlider> table = {
      {{"hrulerrect", ValueForm::Rect, {}, {}, 2, 2}, &TspDataSkinSlider::hrulerrect},
      {{"hthumbrect", ValueForm::Rect, {}, {}, 3, 3}, &TspDataSkinSlider::hthumbrect},
      {{"vrulerrect", ValueForm::Rect, {}, {}, 4, 4}, &TspDataSkinSlider::vrulerrect},
      {{"vthumbrect", ValueForm::Rect, {}, {}, 5, 5}, &TspDataSkinSlider::vthumbrect},
      {{"edgesize", ValueForm::Integer, {0}, {0}, 6, 6}, &TspDataSkinSlider::edgesize},
      {{"bgcolor", ValueForm::Colour, {0}, {0}, 1, 1}, &TspDataSkinSlider::bgcolor},
      {{"pointscolor", ValueForm::Colour, {0}, {0}, 7, 7}, &TspDataSkinSlider::pointscolor},
  };
  return table;
}

TspDataSkinSlider::TspDataSkinSlider(const std::string& name) : TabledRecord(name) { ConstructFields(*this, Fields()); }

const FieldTable<TspDataSkinBevel>& TspDataSkinBevel::Fields() {
  static const FieldTable<TspDataSkinBevel> table = {
      {{"lightcolor", ValueForm::Colour, {0}, {0}, 1, 1}, &TspDataSkinBevel::lightcolor},
      {{"darkcolor", ValueForm::Colour, {0}, {0}, 2, 2}, &TspDataSkinBevel::darkcolor},
  };
  return table;
}

TspDataSkinBevel::TspDataSkinBevel(const std::string& name) : TabledRecord(name) { ConstructFields(*this, Fields()); }

const FieldTable<TspDataSkinMainMenuBar>& TspDataSkinMainMenuBar::Fields() {
  static const FieldTable<TspDataSkinMainMenuBar> table = {
      {{"itemsrect", ValueForm::Rect, {}, {}, 1, 1}, &TspDataSkinMainMenuBar::itemsrect},
      {{"menubaritem", ValueForm::Text, {0, ""}, {0, ""}, 2, 2}, &TspDataSkinMainMenuBar::menubaritem},
      {{"closebutton", ValueForm::Text, {0, ""}, {0, ""}, 3, 3}, &TspDataSkinMainMenuBar::closebutton},
      {{"maxbutton", ValueForm::Text, {0, ""}, {0, ""}, 5, 5}, &TspDataSkinMainMenuBar::maxbutton},
      {{"minbutton", ValueForm::Text, {0, ""}, {0, ""}, 4, 4}, &TspDataSkinMainMenuBar::minbutton},
      {{"sysmenubutton", ValueForm::Text, {0, ""}, {0, ""}, 6, 6}, &TspDataSkinMainMenuBar::sysmenubutton},
      {{"trackmarkcolor", ValueForm::Colour, {0}, {0}, 7, 7}, &TspDataSkinMainMenuBar::trackmarkcolor},
      {{"trackmarkactivecolor", ValueForm::Colour, {0}, {0}, 8, 8}, &TspDataSkinMainMenuBar::trackmarkactivecolor},
      {{"stretcheffect", ValueForm::Boolean, {0}, {0}, 9, 9}, &TspDataSkinMainMenuBar::stretcheffect},
      {{"itemtransparent", ValueForm::Boolean, {0}, {0}, 10, 10}, &TspDataSkinMainMenuBar::itemtransparent},
  };
  return table;
}

TspDataSkinMainMenuBar::TspDataSkinMainMenuBar(const std::string& name) : TabledRecord(name) {
  ConstructFields(*this, Fields());
}
