// The record class of each type word, in the reader's order, and the writer's class tests.

#include "skin/data/ControlRecords.h"
#include "skin/data/ObjectRecords.h"
#include "skin/data/RecordKinds.h"

namespace SkinData {

namespace {

// Maps the type words of a skin file to record classes and back again. Each table row pairs a word
// with a function that creates the class and a test for whether a record is of that class. Reading
// looks a row up by its word, so row order has no effect there. Writing asks the tests one after
// another and takes the first that succeeds, so a derived class has to be tested before its
// parent. Controls use their table's order for this, while objects have a separate list.
template <class Base, class C>
constexpr RecordKind<Base> Kind(const char* word, const char* className) {
  // The test succeeds for classes derived from C as well, because dynamic_cast does: a standard
  // button also passes the test for button. The created record is deleted through a Base pointer,
  // so Base needs a virtual destructor.
  return RecordKind<Base>{word, className,
                          // Owned at once by the base's pointer: a unique_ptr of each class cost a third of the
                          // unit's compile time.
                          [](const std::string& name) { return std::unique_ptr<Base>(new C(name)); },
                          [](const Base& record) { return dynamic_cast<const C*>(&record) != nullptr; }};
}

// A kind row spells its class once: the class name it reports is the class's own.
#define CONTROL_KIND(word, C) Kind<TspDataSkinControl, C>(word, #C)
// The class argument is also turned into text as it stands, so it must be the plain class name.
#define OBJECT_KIND(word, C) Kind<TspDataSkinObject, C>(word, #C)

// A new control class goes above the row of its parent. Below it, the record would still be
// created from its word but would be written with the parent's word. Words only need to be unique
// within one table: "gauge" stands for TspDataSkinGaugeControl here and for TspDataSkinGauge among
// the objects.
const RecordKind<TspDataSkinControl> kControlKinds[] = {
    CONTROL_KIND("slider", TspDataSkinSlider),
    CONTROL_KIND("bevel", TspDataSkinBevel),
    CONTROL_KIND("panel", TspDataSkinPanelControl),
    CONTROL_KIND("expanel", TspDataSkinExPanelControl),
    CONTROL_KIND("menubutton", TspDataSkinMenuButtonControl),
    CONTROL_KIND("button", TspDataSkinButtonControl),
    CONTROL_KIND("checkradio", TspDataSkinCheckRadioControl),
    CONTROL_KIND("gauge", TspDataSkinGaugeControl),
    CONTROL_KIND("splitter", TspDataSkinSplitterControl),
    CONTROL_KIND("trackbar", TspDataSkinTrackBarControl),
    CONTROL_KIND("label", TspDataSkinLabelControl),
    CONTROL_KIND("stdlabel", TspDataSkinStdLabelControl),
    CONTROL_KIND("bitlabel", TspDataSkinBitLabelControl),
    CONTROL_KIND("frameregulator", TspDataSkinFrameRegulator),
    CONTROL_KIND("framegauge", TspDataSkinFrameGauge),
    CONTROL_KIND("animate", TspDataSkinAnimateControl),
    CONTROL_KIND("updown", TspDataSkinUpDownControl),
    CONTROL_KIND("switch", TspDataSkinSwitchControl),
    CONTROL_KIND("grid", TspDataSkinGridControl),
    CONTROL_KIND("tab", TspDataSkinTabControl),
    CONTROL_KIND("mainmenubar", TspDataSkinMainMenuBar),
    CONTROL_KIND("controlbar", TspDataSkinControlBar),
    CONTROL_KIND("memo", TspDataSkinMemoControl),
    CONTROL_KIND("edit", TspDataSkinEditControl),
    CONTROL_KIND("checklistbox", TspDataSkinCheckListBox),
    CONTROL_KIND("listbox", TspDataSkinListBox),
    CONTROL_KIND("combobox", TspDataSkinComboBox),
    CONTROL_KIND("scrollbar", TspDataSkinScrollBarControl),
    CONTROL_KIND("spinedit", TspDataSkinSpinEditControl),
    CONTROL_KIND("scrollbox", TspDataSkinScrollBoxControl),
    CONTROL_KIND("treeview", TspDataSkinTreeView),
    CONTROL_KIND("listview", TspDataSkinListView),
    CONTROL_KIND("richedit", TspDataSkinRichEdit),
};

// A new row here also needs its word in kObjectWriteOrder, since ObjectTypeWord tests only the
// words listed there. The two sequences differ in one place: the writing order puts
// mainmenubarbutton ahead of stdbutton.
const RecordKind<TspDataSkinObject> kObjectKinds[] = {
    OBJECT_KIND("menuitem", TspDataSkinMenuItem),
    OBJECT_KIND("mainmenubaritem", TspDataSkinMainMenuBarItem),
    OBJECT_KIND("mainmenuitem", TspDataSkinMainMenuItem),
    OBJECT_KIND("stdbutton", TspDataSkinStdButton),
    OBJECT_KIND("mainmenubarbutton", TspDataSkinMainMenuBarButton),
    OBJECT_KIND("button", TspDataSkinButton),
    OBJECT_KIND("caption", TspDataSkinCaption),
    OBJECT_KIND("trackbar", TspDataSkinTrackBar),
    OBJECT_KIND("gauge", TspDataSkinGauge),
    OBJECT_KIND("framegauge", TspDataSkinFrameGaugeObject),
    OBJECT_KIND("frameregulator", TspDataSkinFrameRegulatorObject),
    OBJECT_KIND("label", TspDataSkinLabel),
    OBJECT_KIND("bitlabel", TspDataSkinBitLabel),
    OBJECT_KIND("switch", TspDataSkinSwitch),
    OBJECT_KIND("animate", TspDataSkinAnimate),
    OBJECT_KIND("userobject", TspDataUserObject),
};

#undef CONTROL_KIND
#undef OBJECT_KIND

// The writer tests classes in this order, so that a derived class wins over its parent.
constexpr const char* kObjectWriteOrder[] = {"menuitem",  "mainmenubaritem", "mainmenuitem",   "mainmenubarbutton",
                                             "stdbutton", "button",          "caption",        "trackbar",
                                             "gauge",     "framegauge",      "frameregulator", "label",
                                             "bitlabel",  "switch",          "animate",        "userobject"};

// The comparison is exact and case-sensitive. An unknown word gives null, so callers have to check
// the result before using it.
template <class Base>
std::unique_ptr<Base> Create(std::span<const RecordKind<Base>> kinds, const std::string& word,
                             const std::string& name) {
  for (const auto& kind : kinds)
    if (word == kind.word) return kind.create(name);
  return nullptr;
}

// The result points into a static table, so it stays valid and must not be deleted.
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
  // Passing the span and not the array lets the compiler deduce Base, since template deduction
  // does not consider the conversion from array to span.
  return Create(ControlKinds(), word, name);
}

std::unique_ptr<TspDataSkinObject> CreateObjectRecord(const std::string& word, const std::string& name) {
  return Create(ObjectKinds(), word, name);
}

// The control words are already ordered with every derived class before its parent.
std::string ControlTypeWord(const TspDataSkinControl& record) {
  // The first class that fits wins, and a record that fits none gives an empty word.
  for (const auto& kind : ControlKinds())
    if (kind.isA(record)) return kind.word;
  return "";
}

std::string ObjectTypeWord(const TspDataSkinObject& record) {
  // Every word in the writing order must also have a row in kObjectKinds, because the looked-up
  // row is used without a null check. For a TspDataSkinStdButton, "stdbutton" is tried before
  // "button", so the parent's test is never reached.
  for (const char* word : kObjectWriteOrder)
    if (KindOfWord(ObjectKinds(), word)->isA(record)) return word;
  return "";
}

}  // namespace SkinData
