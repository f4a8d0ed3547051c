// The field tables of every record class: every field listed, positions used once, a
// write-then-read round trip of every class through its table; the rules the tables cannot hold.

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "skin/data/ControlRecords.h"
#include "skin/data/Geometry.h"
#include "skin/data/IniValues.h"
#include "skin/data/ObjectRecords.h"
#include "skin/data/RecordKinds.h"
#include "skin/data/SkinData.h"
#include "skin/data/SkinDescription.h"
#include "skin/data/WindowRecords.h"
#include "testsupport/TempDir.h"

using namespace SkinData;

// Checks the field tables from two sides: directly, as rows listed by RecordTables(), and through
// records made by the kind lists, whose VisitFields hands out the same rows with a pointer to each
// value. The round trip fills an INI section from the rows, loads a record, saves it to a second
// INI and loads that into another record, then compares values and keys. The RecordRules tests
// cover behaviour beyond the tables: each puts keys in an in-memory INI, loads or saves one record
// and looks at the values or the spelling of the keys.
TEST(RecordTables, TheListingCoversEveryFieldOfEveryKind) {
  // Rows are compared by address, so a record must visit the very row that is listed; an equal
  // copy of it would fail.
  std::set<const FieldSpec*> listed;
  for (const NamedRecordTable& table : RecordTables())
    for (const FieldSpec& spec : table.table->rows) listed.insert(&spec);
  // Generic because control and object records are passed in as different types; the word only
  // names the kind in a failure.
  const auto check = [&](const auto& record, const char* word) {
    record.VisitFields(
        [&](const FieldSpec& spec, const void*) { EXPECT_TRUE(listed.count(&spec)) << word << " " << spec.key; });
  };
  for (const auto& kind : ControlKinds()) check(*kind.create("x"), kind.word);
  for (const auto& kind : ObjectKinds()) check(*kind.create("x"), kind.word);
}

// Insertion into a set reports a duplicate by name, and the greatest position then shows gaps. The
// sets are new for each table, so two classes may use the same position.
TEST(RecordTables, PositionsAreEachUsedOnce) {
  for (const NamedRecordTable& table : RecordTables()) {
    std::set<int> reads, writes;
    for (const FieldSpec& spec : table.table->rows) {
      EXPECT_TRUE(reads.insert(spec.readPosition).second) << table.className << " " << spec.key;
      EXPECT_TRUE(writes.insert(spec.writePosition).second) << table.className << " " << spec.key;
    }
    EXPECT_EQ(reads.size(), table.table->rows.size());
    // Dereferencing rbegin() of an empty set is undefined, so a table without rows is skipped.
    // Testing reads covers writes too, since each row inserts into both.
    if (!reads.empty()) {
      // With distinct positions counted from 1, the greatest equals the count only when none is
      // left out: 1, 2, 4 gives a count of 3 but a greatest of 4.
      EXPECT_EQ(*reads.rbegin(), int(reads.size())) << table.className;
      EXPECT_EQ(*writes.rbegin(), int(writes.size())) << table.className;
    }
  }
}

namespace {

// A value for the field that differs from its default and survives a write and a read.
std::string DistinctValue(const FieldSpec& spec, int seed) {
  // Seed 0 gives "2", so the first rectangle is 2,1,20,30 and the first point 2,5. The right edge
  // stays 18 above the left for every seed, so a rectangle is never inverted.
  const std::string n = std::to_string(seed + 2);
  switch (spec.form) {
    case ValueForm::Text: return "text " + n;
    case ValueForm::Integer:
    case ValueForm::Colour: return std::to_string(1000 + seed);
    // A flag has just one text here, so a field already true after construction counts as
    // unchanged in the round trip.
    case ValueForm::Boolean: return "1";
    case ValueForm::Rect: return n + ",1," + std::to_string(seed + 20) + ",30";
    case ValueForm::Point: return n + "," + std::to_string(seed + 5);
    case ValueForm::FontStyle: return "fsitalic,fsstrikeout";
    // The default alignment is looked up per field, because one fixed word would equal the default
    // of some field: a default of taLeftJustify gives "tacenter", any other gives "taleftjustify".
    case ValueForm::Alignment: return spec.readDefault.number == taLeftJustify ? "tacenter" : "taleftjustify";
    case ValueForm::StretchType: return "stvert";
    case ValueForm::MorphKind: return "mkpush";
    case ValueForm::InActiveEffect: return "ienoise";
    case ValueForm::Command: return "cmrollup";
    case ValueForm::FramesPlacement: return "fpvertical";
    case ValueForm::RegulatorKind: return "rkhorizontal";
    case ValueForm::GaugeKind: return "gkvertical";
    // Not used for a value: the round trip writes the count and line keys of a list itself.
    case ValueForm::LineList: return "";
  }
  return "";
}

// Holding the values as text in a sorted map lets two records be compared in one step, whatever
// the field types and the order of the visit.
struct Sections {
  std::map<std::string, std::string> values;  // key -> value as the record holds it
};

// VisitFields passes an untyped pointer, which FieldText can read only together with the row that
// describes it. Two fields with the same key would share one entry, the later one winning.
Sections Values(const TspDataSkinControl& r) {
  Sections s;
  r.VisitFields([&](const FieldSpec& spec, const void* v) { s.values[spec.key] = FieldText(spec, v); });
  return s;
}
// The same snapshot for object records, which need their own overload because their base class is
// a different type.
Sections Values(const TspDataSkinObject& r) {
  Sections s;
  r.VisitFields([&](const FieldSpec& spec, const void* v) { s.values[spec.key] = FieldText(spec, v); });
  return s;
}

// Three records are made per kind. The probe is never loaded and supplies both the keys and the
// construction values; the first loads the prepared INI; the second loads what the first saved.
// The caller names Record, while Kinds is deduced from the argument.
template <class Record, class Kinds>
void RoundTripEveryKind(Kinds kinds, const std::string& sectionPrefix) {
  testsupport::TempDir dir;
  for (const auto& kind : kinds) {
    // Adds the type word to each failure in this pass, which would otherwise not tell which kind
    // failed.
    SCOPED_TRACE(kind.word);
    // The name serves as both record name and INI section, so all writes below must use it for the
    // record to find its keys.
    const std::string name = sectionPrefix + kind.word;
    TMemIniFile ini(dir / "roundtrip.ini", TMemIniStart::Empty);
    // Every key of the record's classes, each with a value other than its default.
    auto probe = kind.create(name);
    // The seed grows with each field, so two integers of one record get different values and a
    // mix-up between them shows. Flags and word values ignore it, so a mix-up between two of those
    // can pass.
    int seed = 0;
    probe->VisitFields([&](const FieldSpec& spec, const void*) {
      // A list takes several keys, a count and one key per line, so a single value under the plain
      // key would not fill it.
      if (spec.form == ValueForm::LineList) {
        ini.WriteString(name, std::string(spec.key) + "linecount", "2");
        ini.WriteString(name, std::string(spec.key) + "line0", "ABC");
        ini.WriteString(name, std::string(spec.key) + "line1", "DEF");
      } else {
        ini.WriteString(name, spec.key, DistinctValue(spec, seed++));
      }
    });
    auto first = kind.create(name);
    first->LoadFromFile(ini);
    const Sections read = Values(*first);
    // The file's values arrived: only the fields that a record's own rules force keep their
    // construction values (the up-down frame, morphing of a few objects).
    int unchanged = 0;
    // The probe was only visited, so it still holds its construction values here.
    const Sections constructed = Values(*probe);
    // Each equal pair adds 1. at() throws if the loaded record has a key that the probe lacks.
    for (const auto& [key, value] : read.values) unchanged += constructed.values.at(key) == value;
    // The limit is per kind. Without it, a reader that ignored the file would still pass the
    // comparison below, since both records would hold the same defaults.
    EXPECT_LE(unchanged, 5);

    // A second INI object keeps the saved keys apart from the prepared ones, so a key that
    // SaveToFile leaves out cannot be supplied by the input.
    TMemIniFile written(dir / "written.ini", TMemIniStart::Empty);
    first->SaveToFile(written);
    auto second = kind.create(name);
    second->LoadFromFile(written);
    EXPECT_EQ(read.values, Values(*second).values);

    // Every key the reader knows was written, and no other.
    TStringList keys;
    written.ReadSection(name, keys);
    std::set<std::string> writtenKeys;
    // Case is dropped on both sides because a key may be read and written in different spellings,
    // as the label's font name is. The exact spelling has its own tests below.
    for (int i = 0; i < keys.Count(); ++i) writtenKeys.insert(LowerCase(keys[i]));
    std::set<std::string> readKeys;
    first->VisitFields([&](const FieldSpec& spec, const void*) {
      // The input gave each list two lines, so exactly line0 and line1 are expected beside the
      // count.
      if (spec.form == ValueForm::LineList) {
        readKeys.insert(LowerCase(std::string(spec.key) + "linecount"));
        readKeys.insert(LowerCase(std::string(spec.key) + "line0"));
        readKeys.insert(LowerCase(std::string(spec.key) + "line1"));
      } else {
        readKeys.insert(LowerCase(spec.key));
      }
    });
    EXPECT_EQ(readKeys, writtenKeys);
  }
}

}  // namespace

// The prefix makes the section differ from the type word: a "memo" record lives in section
// "c_memo".
TEST(RecordTables, EveryControlKindWritesAndReadsBackEveryField) {
  RoundTripEveryKind<TspDataSkinControl>(ControlKinds(), "c_");
}

// Runs the same steps on object records, with sections such as "o_button".
TEST(RecordTables, EveryObjectKindWritesAndReadsBackEveryField) {
  RoundTripEveryKind<TspDataSkinObject>(ObjectKinds(), "o_");
}

// The round trip compares sorted maps and sets and so cannot notice a changed key order; this test
// compares the written sequence itself.
TEST(RecordTables, KeysAreWrittenInWritePositionOrderParentsFirst) {
  testsupport::TempDir dir;
  TMemIniFile ini(dir / "order.ini", TMemIniStart::Empty);
  TspDataSkinComboBox combo("combo");
  // A record that was never loaded is enough, as only the keys and their order matter here.
  combo.SaveToFile(ini);
  TStringList keys;
  ini.ReadSection("combo", keys);
  std::vector<std::string> order;
  for (int i = 0; i < keys.Count(); ++i) order.push_back(keys[i]);
  const std::vector<std::string> expected = {"pictureindex",
                                             "maskpictureindex",
                                             "cursorindex",
                                             "skinrect",
                                             "lefttoppoint",
                                             "righttoppoint",
                                             "leftbottompoint",
                                             "rightbottompoint",
                                             "clientrect",
                                             "leftstretch",
                                             "topstretch",
                                             "rightstretch",
                                             "bottomstretch",
                                             "stretcheffect",
                                             "stretchtype",
                                             "activeskinrect",
                                             "itemrect",
                                             "activeitemrect",
                                             "focusitemrect",
                                             "itemleftoffset",
                                             "itemrightoffset",
                                             "itemtextrect",
                                             "fontname",
                                             "fontheight",
                                             "fontstyle",
                                             "fontcolor",
                                             "focusfontcolor",
                                             "activefontcolor",
                                             "buttonrect",
                                             "activebuttonrect",
                                             "downbuttonrect",
                                             "unenabledbuttonrect",
                                             "listboxname",
                                             "itemstretcheffect",
                                             "focusitemstretcheffect",
                                             "showfocus"};
  // Comparing whole vectors also fixes the number of keys at 36, so a field added to the combo box
  // or a parent must be entered in the list at its write position.
  EXPECT_EQ(expected, order);
}

// Goes from word to record and back to the word. If two words made records that the writer could
// not tell apart, at least one would come back wrong.
TEST(RecordTables, TypeWordsCreateTheirClassesAndTheWriterFindsTheWordBack) {
  for (const auto& kind : ControlKinds()) {
    auto record = CreateControlRecord(kind.word, "x");
    // Must stop the test on null, since the next lines dereference the record.
    ASSERT_TRUE(record) << kind.word;
    EXPECT_EQ(kind.className, record->ClassName());
    EXPECT_EQ(kind.word, ControlTypeWord(*record));
  }
  for (const auto& kind : ObjectKinds()) {
    auto record = CreateObjectRecord(kind.word, "x");
    ASSERT_TRUE(record) << kind.word;
    EXPECT_EQ(kind.className, record->ClassName());
    EXPECT_EQ(kind.word, ObjectTypeWord(*record));
  }
  // Adding or removing a kind means changing these counts on purpose.
  EXPECT_EQ(33u, ControlKinds().size());
  EXPECT_EQ(16u, ObjectKinds().size());
  // Type words are matched with regard to case, so "Edit" makes no record although "edit" does;
  // the empty word makes none either.
  EXPECT_FALSE(CreateControlRecord("Edit", "x"));
  EXPECT_FALSE(CreateObjectRecord("", "x"));
}

// Checks indirect parents as well as direct ones: the bar button must count both as a standard
// button and as a plain button.
TEST(RecordTables, DerivedRecordsAreAlsoTheirParents) {
  auto menuButton = CreateControlRecord("menubutton", "m");
  EXPECT_TRUE(menuButton->InheritsFrom<TspDataSkinButtonControl>());
  EXPECT_TRUE(menuButton->InheritsFrom<TspDataSkinCustomControl>());
  auto memo = CreateControlRecord("memo", "m");
  EXPECT_TRUE(memo->InheritsFrom<TspDataSkinEditControl>());
  auto barItem = CreateObjectRecord("mainmenubaritem", "i");
  EXPECT_TRUE(barItem->InheritsFrom<TspDataSkinMainMenuItem>());
  auto barButton = CreateObjectRecord("mainmenubarbutton", "b");
  EXPECT_TRUE(barButton->InheritsFrom<TspDataSkinStdButton>());
  EXPECT_TRUE(barButton->InheritsFrom<TspDataSkinButton>());
}

// dir is declared before ini because the path of ini is built from it, and members are initialised
// in declaration order. Each test gets a new fixture, so keys never carry over.
class RecordRules : public ::testing::Test {
 protected:
  testsupport::TempDir dir;
  TMemIniFile ini{dir / "rules.ini", TMemIniStart::Empty};
};

// Loading from an absent section still assigns fields. The read default can differ from the
// construction value: the label and the hint window go from a font height of 12 to 14 just by
// being loaded.
TEST_F(RecordRules, MissingSectionGivesTheReadDefaults) {
  TspDataSkinButtonControl button("button");
  button.LoadFromFile(ini);
  EXPECT_EQ(-1, button.pictureindex);
  EXPECT_EQ("Arial", button.fontname);
  EXPECT_EQ(14, button.fontheight);
  EXPECT_EQ(25, button.animateinterval);
  EXPECT_EQ(0, button.framecount);
  EXPECT_FALSE(button.morphing);
  EXPECT_EQ(spstFull, button.stretchtype);
  TspDataSkinStdLabelControl label("stdlabel");
  EXPECT_EQ(12, label.fontheight);  // before a load
  label.LoadFromFile(ini);
  EXPECT_EQ(14, label.fontheight);
  EXPECT_EQ(16711680, label.activefontcolor);
  TspDataSkinListBox list("listbox");
  list.LoadFromFile(ini);
  EXPECT_EQ("vscrollbar", list.vscrollbarname);
  EXPECT_EQ("hscrollbar", list.hscrollbarname);
  EXPECT_EQ("bothhscrollbar", list.bothhscrollbarname);
  TspDataSkinHintWindow hint;
  EXPECT_EQ(12, hint.fontheight);
  hint.LoadFromFile(ini);
  EXPECT_EQ(14, hint.fontheight);
}

// The zero frame holds in both directions: values in the file are not taken over, and a value set
// in code is not saved.
TEST_F(RecordRules, UpDownFrameIsAlwaysZero) {
  ini.WriteString("ud", "lefttoppoint", "3,3");
  ini.WriteString("ud", "clientrect", "1,2,3,4");
  TspDataSkinUpDownControl upDown("ud");
  upDown.LoadFromFile(ini);
  EXPECT_TRUE(SPUtils::EqPoints(upDown.lefttoppoint, TPoint{}));
  EXPECT_TRUE(SPUtils::EqRects(upDown.clientrect, TRect{}));
  // Set after the load, so the zero found in the saved file must come from saving and not from the
  // earlier read.
  upDown.rightbottompoint = TPoint{7, 7};
  TMemIniFile out(dir / "out.ini", TMemIniStart::Empty);
  upDown.SaveToFile(out);
  // The fallback "?" tells a key that was written as zero from one that was not written.
  EXPECT_EQ("0,0", out.ReadString("ud", "rightbottompoint", "?"));
}

TEST_F(RecordRules, FrameCountBelowOneReadsAsOne) {
  ini.WriteString("fg", "framescount", "0");
  // An unknown placement word gives fpVertical instead of an error.
  ini.WriteString("fg", "framesplacement", "sideways");
  TspDataSkinFrameGauge gauge("fg");
  gauge.LoadFromFile(ini);
  EXPECT_EQ(1, gauge.framescount);
  EXPECT_EQ(fpVertical, gauge.framesplacement);
}

// Of the four keys in the section, hint and activepictureindex are ignored and keep "" and -1,
// while rollup and skinrect are read.
TEST_F(RecordRules, UserObjectReadsOnlyItsThreeKeys) {
  ini.WriteString("u", "hint", "hello");
  ini.WriteString("u", "activepictureindex", "3");
  ini.WriteString("u", "rollup", "1");
  ini.WriteString("u", "skinrect", "1,2,3,4");
  TspDataUserObject user("u");
  user.LoadFromFile(ini);
  EXPECT_EQ("", user.hint);
  EXPECT_EQ(-1, user.activepictureindex);
  EXPECT_TRUE(user.rollup);
  EXPECT_TRUE(SPUtils::EqRects(user.skinrect, TRect{1, 2, 3, 4}));
  TMemIniFile out(dir / "out.ini", TMemIniStart::Empty);
  user.SaveToFile(out);
  TStringList keys;
  out.ReadSection("u", keys);
  // Checks names and order together. cursorindex is written although the input lacked it, and the
  // ignored keys are not written at all.
  EXPECT_EQ("rollup,skinrect,cursorindex", keys.CommaText());
}

// The plain button is the counter-case: it gets the same key and must keep morphing on, which
// proves that the key is read.
TEST_F(RecordRules, MorphingIsForcedOffForTrackBarAnimateAndBitLabelObjects) {
  for (const char* word : {"trackbar", "animate", "bitlabel", "button"}) {
    ini.WriteString(word, "morphing", "1");
    auto record = CreateObjectRecord(word, word);
    record->LoadFromFile(ini);
    // The expected value is the comparison itself, true for "button" and false for the other three
    // words.
    EXPECT_EQ(std::string(word) == "button", record->morphing) << word;
  }
}

TEST_F(RecordRules, LabelFontNameIsReadAsFontNameAndWrittenAsFontname) {
  // The upper-case key shows that reading finds it whatever its case.
  ini.WriteString("lab", "FONTNAME", "Tahoma");
  TspDataSkinLabel label("lab");
  label.LoadFromFile(ini);
  EXPECT_EQ("Tahoma", label.fontName);
  TMemIniFile out(dir / "out.ini", TMemIniStart::Empty);
  label.SaveToFile(out);
  TStringList keys;
  out.ReadSection("lab", keys);
  EXPECT_NE(-1, keys.IndexOf("fontname"));
  bool exactSpelling = false;
  // IndexOf on a string list ignores case by default, so only this comparison proves the
  // lower-case spelling.
  for (int i = 0; i < keys.Count(); ++i) exactSpelling = exactSpelling || keys[i] == "fontname";
  EXPECT_TRUE(exactSpelling);
}

TEST_F(RecordRules, MainMenuItemDisabledColourKeepsItsSpelling) {
  TspDataSkinMainMenuItem item("mi");
  item.unenabledfontColor = 77;
  TMemIniFile out(dir / "out.ini", TMemIniStart::Empty);
  item.SaveToFile(out);
  TStringList keys;
  out.ReadSection("mi", keys);
  bool found = false;
  // Compared with == because the capital C in the key matters, and a lookup that ignores case
  // would accept any spelling.
  for (int i = 0; i < keys.Count(); ++i) found = found || keys[i] == "unenabledfontColor";
  EXPECT_TRUE(found);
}

// An unknown word and a word in the wrong case both give cmMinimizeToTray, while an absent key
// gives cmDefault; the two fallbacks must stay distinct.
TEST_F(RecordRules, CommandWords) {
  const std::pair<const char*, TStdCommand> cases[] = {{"cmrollup", cmRollUp},
                                                       {"cmminimizetotray", cmMinimizeToTray},
                                                       {"cmwhatever", cmMinimizeToTray},
                                                       {"CMCLOSE", cmMinimizeToTray},
                                                       {"cmclose", cmClose}};
  for (const auto& [word, value] : cases) {
    ini.WriteString("sb", "command", word);
    // A new button per word, so a value left from the word before cannot pass for the result.
    TspDataSkinStdButton button("sb");
    button.LoadFromFile(ini);
    EXPECT_EQ(value, button.command) << word;
  }
  TspDataSkinStdButton missing("nosection");
  missing.LoadFromFile(ini);
  EXPECT_EQ(cmDefault, missing.command);
}
