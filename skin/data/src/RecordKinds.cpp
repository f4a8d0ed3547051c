// The record class of each type word, in the reader's order, and the writer's class tests.

#include "skin/data/RecordKinds.h"

namespace SkinData {

namespace {

template <class Base, class C>
constexpr RecordKind<Base> Kind(const char* word, const char* className) {
  return RecordKind<Base>{word, className,
                          // Owned at once by the base's pointer: a unique_ptr of each class cost a third of the
                          // unit's compile time.
                          [](const std::string& name) { return std::unique_ptr<Base>(new C(name)); },
                          [](const Base& record) { return dynamic_cast<const C*>(&record) != nullptr; }};
}

const RecordKind<TspDataSkinControl> kControlKinds[] = {
    Kind<TspDataSkinControl, TspDataSkinSlider>("slider", "TspDataSkinSlider"),
    Kind<TspDataSkinControl, TspDataSkinBevel>("bevel", "TspDataSkinBevel"),
    Kind<TspDataSkinControl, TspDataSkinPanelControl>("panel", "TspDataSkinPanelControl"),
    Kind<TspDataSkinControl, TspDataSkinExPanelControl>("expanel", "TspDataSkinExPanelControl"),
    Kind<TspDataSkinControl, TspDataSkinMenuButtonControl>("menubutton", "TspDataSkinMenuButtonControl"),
    Kind<TspDataSkinControl, TspDataSkinButtonControl>("button", "TspDataSkinButtonControl"),
    Kind<TspDataSkinControl, TspDataSkinCheckRadioControl>("checkradio", "TspDataSkinCheckRadioControl"),
    Kind<TspDataSkinControl, TspDataSkinGaugeControl>("gauge", "TspDataSkinGaugeControl"),
    Kind<TspDataSkinControl, TspDataSkinSplitterControl>("splitter", "TspDataSkinSplitterControl"),
    Kind<TspDataSkinControl, TspDataSkinTrackBarControl>("trackbar", "TspDataSkinTrackBarControl"),
    Kind<TspDataSkinControl, TspDataSkinLabelControl>("label", "TspDataSkinLabelControl"),
    Kind<TspDataSkinControl, TspDataSkinStdLabelControl>("stdlabel", "TspDataSkinStdLabelControl"),
    Kind<TspDataSkinControl, TspDataSkinBitLabelControl>("bitlabel", "TspDataSkinBitLabelControl"),
    Kind<TspDataSkinControl, TspDataSkinFrameRegulator>("frameregulator", "TspDataSkinFrameRegulator"),
    Kind<TspDataSkinControl, TspDataSkinFrameGauge>("framegauge", "TspDataSkinFrameGauge"),
    Kind<TspDataSkinControl, TspDataSkinAnimateControl>("animate", "TspDataSkinAnimateControl"),
    Kind<TspDataSkinControl, TspDataSkinUpDownControl>("updown", "TspDataSkinUpDownControl"),
    Kind<TspDataSkinControl, TspDataSkinSwitchControl>("switch", "TspDataSkinSwitchControl"),
    Kind<TspDataSkinControl, TspDataSkinGridControl>("grid", "TspDataSkinGridControl"),
    Kind<TspDataSkinControl, TspDataSkinTabControl>("tab", "TspDataSkinTabControl"),
    Kind<TspDataSkinControl, TspDataSkinMainMenuBar>("mainmenubar", "TspDataSkinMainMenuBar"),
    Kind<TspDataSkinControl, TspDataSkinControlBar>("controlbar", "TspDataSkinControlBar"),
    Kind<TspDataSkinControl, TspDataSkinMemoControl>("memo", "TspDataSkinMemoControl"),
    Kind<TspDataSkinControl, TspDataSkinEditControl>("edit", "TspDataSkinEditControl"),
    Kind<TspDataSkinControl, TspDataSkinCheckListBox>("checklistbox", "TspDataSkinCheckListBox"),
    Kind<TspDataSkinControl, TspDataSkinListBox>("listbox", "TspDataSkinListBox"),
    Kind<TspDataSkinControl, TspDataSkinComboBox>("combobox", "TspDataSkinComboBox"),
    Kind<TspDataSkinControl, TspDataSkinScrollBarControl>("scrollbar", "TspDataSkinScrollBarControl"),
    Kind<TspDataSkinControl, TspDataSkinSpinEditControl>("spinedit", "TspDataSkinSpinEditControl"),
    Kind<TspDataSkinControl, TspDataSkinScrollBoxControl>("scrollbox", "TspDataSkinScrollBoxControl"),
    Kind<TspDataSkinControl, TspDataSkinTreeView>("treeview", "TspDataSkinTreeView"),
    Kind<TspDataSkinControl, TspDataSkinListView>("listview", "TspDataSkinListView"),
    Kind<TspDataSkinControl, TspDataSkinRichEdit>("richedit", "TspDataSkinRichEdit"),
};

const RecordKind<TspDataSkinObject> kObjectKinds[] = {
    Kind<TspDataSkinObject, TspDataSkinMenuItem>("menuitem", "TspDataSkinMenuItem"),
    Kind<TspDataSkinObject, TspDataSkinMainMenuBarItem>("mainmenubaritem", "TspDataSkinMainMenuBarItem"),
    Kind<TspDataSkinObject, TspDataSkinMainMenuItem>("mainmenuitem", "TspDataSkinMainMenuItem"),
    Kind<TspDataSkinObject, TspDataSkinStdButton>("stdbutton", "TspDataSkinStdButton"),
    Kind<TspDataSkinObject, TspDataSkinMainMenuBarButton>("mainmenubarbutton", "TspDataSkinMainMenuBarButton"),
    Kind<TspDataSkinObject, TspDataSkinButton>("button", "TspDataSkinButton"),
    Kind<TspDataSkinObject, TspDataSkinCaption>("caption", "TspDataSkinCaption"),
    Kind<TspDataSkinObject, TspDataSkinTrackBar>("trackbar", "TspDataSkinTrackBar"),
    Kind<TspDataSkinObject, TspDataSkinGauge>("gauge", "TspDataSkinGauge"),
    Kind<TspDataSkinObject, TspDataSkinFrameGaugeObject>("framegauge", "TspDataSkinFrameGaugeObject"),
    Kind<TspDataSkinObject, TspDataSkinFrameRegulatorObject>("frameregulator", "TspDataSkinFrameRegulatorObject"),
    Kind<TspDataSkinObject, TspDataSkinLabel>("label", "TspDataSkinLabel"),
    Kind<TspDataSkinObject, TspDataSkinBitLabel>("bitlabel", "TspDataSkinBitLabel"),
    Kind<TspDataSkinObject, TspDataSkinSwitch>("switch", "TspDataSkinSwitch"),
    Kind<TspDataSkinObject, TspDataSkinAnimate>("animate", "TspDataSkinAnimate"),
    Kind<TspDataSkinObject, TspDataUserObject>("userobject", "TspDataUserObject"),
};

// The writer tests classes in this order, so that a derived class wins over its parent.
constexpr const char* kObjectWriteOrder[] = {"menuitem",  "mainmenubaritem", "mainmenuitem",   "mainmenubarbutton",
                                             "stdbutton", "button",          "caption",        "trackbar",
                                             "gauge",     "framegauge",      "frameregulator", "label",
                                             "bitlabel",  "switch",          "animate",        "userobject"};

template <class Base>
std::unique_ptr<Base> Create(std::span<const RecordKind<Base>> kinds, const std::string& word,
                             const std::string& name) {
  for (const auto& kind : kinds)
    if (word == kind.word) return kind.create(name);
  return nullptr;
}

template <class Base>
const RecordKind<Base>* KindOfWord(std::span<const RecordKind<Base>> kinds, const std::string& word) {
  for (const auto& kind : kinds)
    if (word == kind.word) return &kind;
  return nullptr;
}

}  // namespace

std::span<const RecordKind<TspDataSkinControl>> ControlKinds() { return kControlKinds; }
std::span<const RecordKind<TspDataSkinObject>> ObjectKinds() { return kObjectKinds; }

std::unique_ptr<TspDataSkinControl> CreateControlRecord(const std::string& word, const std::string& name) {
  return Create(ControlKinds(), word, name);
}

std::unique_ptr<TspDataSkinObject> CreateObjectRecord(const std::string& word, const std::string& name) {
  return Create(ObjectKinds(), word, name);
}

// The control words are already ordered with every derived class before its parent.
std::string ControlTypeWord(const TspDataSkinControl& record) {
  for (const auto& kind : ControlKinds())
    if (kind.isA(record)) return kind.word;
  return "";
}

std::string ObjectTypeWord(const TspDataSkinObject& record) {
  for (const char* word : kObjectWriteOrder)
    if (KindOfWord(ObjectKinds(), word)->isA(record)) return word;
  return "";
}

}  // namespace SkinData
