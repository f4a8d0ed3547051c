// The options dialog on the headless host: its controls, the editing rules of the decoder-mode
// table, what OK, Cancel and a failed save leave in the file and the global table, and the
// streams setting.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "app/LastSettings.h"
#include "app/MainFrm.h"
#include "app/OptionFrm.h"
#include "app/ResourceFrm.h"
#include "engine/DecoderModeMap.h"
#include "engine/VideoInfoReader.h"
#include "skin/boxctrls/ComboBox.h"
#include "skin/boxctrls/SkinEdit.h"
#include "skin/controls/Button.h"
#include "skin/controls/CheckRadioBox.h"
#include "skin/controls/SkinListView.h"
#include "skintest/SkinnedControlsCheck.h"
#include "testsupport/MediaFixtures.h"
#include "testsupport/TempDir.h"
#include "vcl/IniFiles.h"
#include "vcl/ListView.h"
#include "win32/AtomicFile.h"

namespace {

using namespace tarnwick;
using testsupport::ReadFile;
using testsupport::WriteFile;

// Also the exact bytes that the Cancel, failed-save and Escape tests compare the file with, so the
// CRLF line ends count. Each extension is a key under [Ext] and has a section of its own.
constexpr const char* kStartTable =
    "[Default]\r\nDefaultDecoderMode=0\r\n[Ext]\r\n.avi=\r\n.mpg=\r\n"
    "[.avi]\r\nNote=AVI\r\nDecoderMode=2\r\n[.mpg]\r\nNote=\r\nDecoderMode=1\r\n";

// Opens every test with the dialog showing kStartTable. The global table belongs to the whole
// process, so SetUp keeps a copy and TearDown puts it back; otherwise one test's OK would change
// the rows the next code finds.
class OptionForm : public apptest::ProgramDialog {
 protected:
  void SetUp() override {
    apptest::ProgramDialog::SetUp();
    saved_ = GlobalDecoderModeMap;
    WriteFile(DecoderModeFileName(), kStartTable);
    ASSERT_TRUE(GlobalDecoderModeMap.LoadFromFile(DecoderModeFileName()));
    // Created after the file and the global table hold kStartTable, so the dialog starts on those
    // two rows.
    form = TOwnedComponent<TOptionForm>(TForm::Create<TOptionForm>(Application));
    form->Show();
    host().PumpUntilIdle();
  }
  void TearDown() override {
    // Destroyed here and not with the fixture, whose members would go after the base class has
    // already torn down its host.
    form.reset();
    GlobalDecoderModeMap = saved_;
    apptest::ProgramDialog::TearDown();
  }

 public:
  // The working copy as "ext mode note" lines.
  static std::vector<std::string> Rows(const TDecoderModeMap& map) {
    std::vector<std::string> rows;
    TDecoderModeMapItem item;
    // GetItem returns false past the last entry, which ends the loop. An empty note still leaves
    // the separating blank, so .mpg with mode 1 gives ".mpg 1 ".
    for (int i = 0; map.GetItem(i, item); ++i)
      rows.push_back(item.Extension + " " + std::to_string(int(item.DecoderMode)) + " " + item.Note);
    return rows;
  }
  // Fills the edits directly, without key strokes. The mode serves as the item index, which works
  // because both lists hold the modes in numeric order. The working copy takes the values when
  // btnSave is clicked afterwards.
  void Type(const std::string& extension, const std::string& note, int mode) {
    form->edtExt->SetText(extension);
    form->edtNote->SetText(note);
    form->cbDecoderMode->SetItemIndex(mode);
  }
  // Clicks 30 pixels into the row, inside the 100 pixel extension column, at half its height: a
  // row from 20 to 38 is hit at 29. The row must exist. Pumping afterwards lets the selection
  // reach the edits before a test reads them.
  void ClickRow(int row) {
    TListItem* item = form->lvMapList->Items()->Item(row);
    TRect box = item->DisplayRect(drBounds);
    input().Click(Inside(*form->lvMapList, int(box.left) + 30, int(box.top + box.bottom) / 2));
    host().PumpUntilIdle();
  }
  void Click(TspSkinButton* button) {
    input().Click(Inside(*button, 10, 10));
    host().PumpUntilIdle();
  }

  // Public, like the helpers above, because the editing cases reach it through an OptionForm&. A
  // test body is a class derived from the fixture and may not use protected members through a
  // reference to its base.
  TOwnedComponent<TOptionForm> form;

 private:
  TDecoderModeMap saved_;
};

TEST_F(OptionForm, ShowsTheTableAndSelectsItsFirstRow) {
  EXPECT_EQ(form->Caption(), "Tarnwick - Option");
  EXPECT_EQ(form->ClientWidth(), 500);
  EXPECT_EQ(form->ClientHeight(), 528);
  TListColumns* columns = form->lvMapList->Columns();
  ASSERT_EQ(columns->Count(), 3);
  const std::pair<const char*, int> expected[] = {{"Extension Name", 100}, {"Decoder Mode", 200}, {"Note", 120}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(columns->Items(i)->Caption(), expected[i].first);
    EXPECT_EQ(columns->Items(i)->Width(), expected[i].second);
  }
  // The item index doubles as the TDecoderMode number throughout these tests, so the order of the
  // four texts matters as much as their wording.
  for (TspSkinComboBox* combo : {form->cbDecoderMode, form->cbDefaultDecoderMode}) {
    ASSERT_EQ(combo->Items()->Count(), 4);
    for (int mode = 0; mode < 4; ++mode) EXPECT_EQ(combo->Items()->Strings(mode), DecoderModeText(TDecoderMode(mode)));
  }
  EXPECT_EQ(form->lvMapList->Items()->Count(), 2);
  // No row has been clicked yet: the dialog itself selects row 0, and the edits below must already
  // show its entry.
  EXPECT_EQ(form->lvMapList->ItemIndex(), 0);
  EXPECT_EQ(form->edtExt->Text(), ".avi");
  EXPECT_EQ(form->edtNote->Text(), "AVI");
  EXPECT_EQ(form->cbDecoderMode->ItemIndex(), 2);
  EXPECT_EQ(form->cbDefaultDecoderMode->ItemIndex(), 0);
  for (auto [button, caption] : {std::pair{form->btnAdd, "Add"}, {form->btnDelete, "Remove"}, {form->btnSave, "Modify"},
                                 {form->btnOK, "OK"}, {form->btnCancel, "Cancel"}})
    EXPECT_EQ(button->Caption(), caption);
  EXPECT_EQ(form->cbFirstStream->Caption(), "First Stream");
  EXPECT_EQ(form->cbSelectByUser->Caption(), "Select By User");
  skintest::ExpectSkinnedControlsResolve(form.get());
}

// Extensions typed into the list choose their rows, as in the other lists: a word typed at once
// from the row chosen on, a new word after a pause, a word nothing starts with leaving the row.
TEST_F(OptionForm, TypedExtensionsChooseTheirRows) {
  // The open dialog was built on kStartTable, so it is dropped and a new one made once the
  // four-row table is loaded.
  form.reset();
  WriteFile(DecoderModeFileName(),
            "[Default]\r\nDefaultDecoderMode=0\r\n[Ext]\r\n.avi=\r\n.mkv=\r\n.mp4=\r\n.mpg=\r\n"
            "[.avi]\r\nDecoderMode=2\r\n[.mkv]\r\nDecoderMode=1\r\n[.mp4]\r\nDecoderMode=1\r\n"
            "[.mpg]\r\nDecoderMode=3\r\n");
  ASSERT_TRUE(GlobalDecoderModeMap.LoadFromFile(DecoderModeFileName()));
  form = TOwnedComponent<TOptionForm>(TForm::Create<TOptionForm>(Application));
  form->Show();
  host().PumpUntilIdle();
  // The click gives the list the keyboard and fixes the starting row for the first case.
  ClickRow(0);
  ASSERT_EQ(form->edtExt->Text(), ".avi");
  // The cases build on each other, each starting from the row the last one left. From row 0, ".mk"
  // goes to 1, ".MP" to 2 whatever its case, and ".mpg" to 3; "x" matches nothing and stays at 3,
  // and ".a" wraps round to 0.
  const struct {
    const char* typed;
    const char* chosen;
    int row;
  } cases[] = {{".mk", ".mkv", 1}, {".MP", ".mp4", 2}, {".mpg", ".mpg", 3}, {"x", ".mpg", 3}, {".a", ".avi", 0}};
  for (const auto& row : cases) {
    SCOPED_TRACE(row.typed);
    clock().Advance(2000);  // past the moment that joins letters into one word
    input().Type(row.typed);
    host().PumpUntilIdle();
    EXPECT_EQ(form->edtExt->Text(), row.chosen);
    EXPECT_EQ(form->lvMapList->ItemIndex(), row.row);
  }
}

TEST_F(OptionForm, SelectingARowShowsItsEntry) {
  ClickRow(1);
  EXPECT_EQ(form->edtExt->Text(), ".mpg");
  // The empty note has to replace the "AVI" that the first row left in the edit.
  EXPECT_EQ(form->edtNote->Text(), "");
  EXPECT_EQ(form->cbDecoderMode->ItemIndex(), 1);
}

// Each case edits the working copy with the buttons and reads it back.
TEST_F(OptionForm, EditingRulesOfAddModifyAndRemove) {
  // The steps take the fixture as a parameter and look up its form when they run, since the loop
  // below makes a new form for each case.
  struct Case {
    const char* name;
    std::function<void(OptionForm&)> steps;
    std::vector<std::string> rows;
  };
  const Case cases[] = {
      {"Add then Modify inserts; typed upper case is stored lower case with its dot",
       [](OptionForm& t) {
         // Add just prepares the edits with a placeholder and mode 0. The entry comes into being
         // with Modify, as the case of Remove right after Add confirms.
         t.Click(t.form->btnAdd);
         EXPECT_EQ(t.form->edtExt->Text(), ".Ext");
         EXPECT_EQ(t.form->cbDecoderMode->ItemIndex(), 0);
         t.Type("MKV", "Matroska", 3);
         t.Click(t.form->btnSave);
         EXPECT_EQ(t.form->edtExt->Text(), ".mkv");
       },
       {".avi 2 AVI", ".mkv 3 Matroska", ".mpg 1 "}},
      {"Modify on a selected row renames it",
       [](OptionForm& t) {
         // The renamed row also moves: .ogm is expected behind .mpg, because the rows come back in
         // extension order.
         t.ClickRow(0);
         t.Type(".ogm", "Ogg", 0);
         t.Click(t.form->btnSave);
       },
       {".mpg 1 ", ".ogm 0 Ogg"}},
      {"Modify on a selected row keeps its extension and changes the rest",
       [](OptionForm& t) {
         t.ClickRow(1);
         t.Type(".mpg", "MPEG", 3);
         t.Click(t.form->btnSave);
       },
       {".avi 2 AVI", ".mpg 3 MPEG"}},
      {"Remove right after Add removes nothing",
       [](OptionForm& t) {
         // Row 0 was selected when the dialog opened. Add has to end that selection, or Remove
         // would drop .avi.
         t.Click(t.form->btnAdd);
         t.Click(t.form->btnDelete);
       },
       {".avi 2 AVI", ".mpg 1 "}},
      {"Remove drops the selected row and the edits keep its values",
       [](OptionForm& t) {
         t.ClickRow(1);
         t.Click(t.form->btnDelete);
         // The edits still show .mpg although its row is gone and .avi is the one left in the
         // list.
         EXPECT_EQ(t.form->edtExt->Text(), ".mpg");
         EXPECT_EQ(t.form->lvMapList->Items()->Count(), 1);
       },
       {".avi 2 AVI"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new form starts its working copy afresh, so no case sees the edits of the one before.
    form.reset();
    form = TOwnedComponent<TOptionForm>(TForm::Create<TOptionForm>(Application));
    form->Show();
    host().PumpUntilIdle();
    c.steps(*this);
    EXPECT_EQ(Rows(form->WorkingMap()), c.rows);
    // None of the cases presses OK, so the global table must still hold the two starting rows.
    EXPECT_EQ(Rows(GlobalDecoderModeMap), (std::vector<std::string>{".avi 2 AVI", ".mpg 1 "}));
  }
  // Checked after the loop, so a message box raised by any of the cases fails the test.
  EXPECT_TRUE(boxes->calls.empty());
}

TEST_F(OptionForm, ARefusedExtensionPutsTheEditedRowBackAndSaysWhy) {
  // An empty text, one with an equals sign and one with a blank. In an ini file an equals sign
  // ends the key, so ".a=b" could not be read back as a key under [Ext].
  for (const char* typed : {"", ".a=b", ".a b"}) {
    SCOPED_TRACE(typed);
    // Cleared on each pass so that the count of one below belongs to this text alone.
    boxes->calls.clear();
    ClickRow(0);
    Type(typed, "changed", 3);
    Click(form->btnSave);
    EXPECT_EQ(Rows(form->WorkingMap()), (std::vector<std::string>{".avi 2 AVI", ".mpg 1 "}));
    ASSERT_EQ(boxes->calls.size(), 1u);
    EXPECT_EQ(boxes->calls[0].caption, "Tarnwick");
    EXPECT_NE(boxes->calls[0].text.find("extension name"), std::string::npos) << boxes->calls[0].text;
    EXPECT_EQ(form->edtExt->Text(), typed);  // kept for a correction
  }
  // The row is still the one being edited: a corrected text renames it.
  Type(".divx", "", 1);
  Click(form->btnSave);
  EXPECT_EQ(Rows(form->WorkingMap()), (std::vector<std::string>{".divx 1 ", ".mpg 1 "}));
}

TEST_F(OptionForm, OkSavesTheTableReloadsTheGlobalOneAndTheStreamsChoice) {
  Click(form->btnAdd);
  Type(".mkv", "", 3);
  Click(form->btnSave);
  // Item 1 is expected back as dmDirectShowFirst, both in the file and in the global table.
  form->cbDefaultDecoderMode->SetItemIndex(1);
  form->cbSelectByUser->SetChecked(true);
  Click(form->btnOK);
  EXPECT_EQ(form->ModalResult, mrOk);
  EXPECT_TRUE(boxes->calls.empty());
  // Read into a map of its own, so that the file's content is proved separately from the global
  // table compared with it below.
  TDecoderModeMap file;
  ASSERT_TRUE(file.LoadFromFile(DecoderModeFileName()));
  EXPECT_EQ(Rows(file), (std::vector<std::string>{".avi 2 AVI", ".mkv 3 ", ".mpg 1 "}));
  EXPECT_EQ(file.GetDefaultMode(), dmDirectShowFirst);
  EXPECT_EQ(Rows(GlobalDecoderModeMap), Rows(file));
  EXPECT_EQ(GlobalDecoderModeMap.GetDefaultMode(), dmDirectShowFirst);
  // The default of -1 makes a key that was not written fail the check.
  EXPECT_EQ(TIniFile(LastSettingsFileName()).ReadInteger(kLastSettingsSection, "MultiStreamsMethod", -1), 1);
}

TEST_F(OptionForm, AMatroskaSourceIsThenReadByTheSecondBackEndOnly) {
  const std::string clip = testsupport::Fixture(testsupport::MediaFixture::kMkv);
  ASSERT_FALSE(clip.empty());
  Click(form->btnAdd);
  Type(".mkv", "", 3);
  Click(form->btnSave);
  Click(form->btnOK);
  ASSERT_EQ(form->ModalResult, mrOk);
  // Made after OK, when the global table already gives .mkv mode 3, which is dmDirectShowOnly.
  TVideoInfoReader source(clip);
  ASSERT_TRUE(source.Read());
  EXPECT_EQ(source.GetDecoderKind(), dkDirectShow);
}

TEST_F(OptionForm, CancelLeavesTheFileAndTheGlobalTableAsTheyWere) {
  Click(form->btnAdd);
  Type(".mkv", "", 3);
  Click(form->btnSave);
  // Together with the added row and the changed default mode, this leaves three kinds of pending
  // edit for Cancel to discard.
  ClickRow(0);
  Click(form->btnDelete);
  form->cbDefaultDecoderMode->SetItemIndex(3);
  Click(form->btnCancel);
  EXPECT_EQ(form->ModalResult, mrCancel);
  EXPECT_EQ(ReadFile(DecoderModeFileName()), kStartTable);
  EXPECT_EQ(Rows(GlobalDecoderModeMap), (std::vector<std::string>{".avi 2 AVI", ".mpg 1 "}));
  EXPECT_EQ(GlobalDecoderModeMap.GetDefaultMode(), dmBuiltInFirst);
}

TEST_F(OptionForm, AFailedSaveSaysWhyKeepsTheDialogOpenAndChangesNothing) {
  Click(form->btnAdd);
  Type(".mkv", "", 3);
  Click(form->btnSave);
  // Returning true at every stage makes the save fail.
  auto previous = platform::SetAtomicSaveHook([](platform::AtomicSaveStage, const std::string&) { return true; });
  Click(form->btnOK);
  // Put back before the first assertion that can leave the test early, and before the second OK,
  // which has to succeed.
  platform::SetAtomicSaveHook(previous);
  EXPECT_EQ(form->ModalResult, mrNone);
  EXPECT_TRUE(form->Visible());
  ASSERT_EQ(boxes->calls.size(), 1u);
  EXPECT_EQ(boxes->calls[0].caption, "Tarnwick");
  EXPECT_NE(boxes->calls[0].text.find(DecoderModeFileName()), std::string::npos) << boxes->calls[0].text;
  EXPECT_NE(boxes->calls[0].text.find("interrupted before the rename"), std::string::npos) << boxes->calls[0].text;
  // The failure comes before the rename, so the old file must still be there byte for byte.
  EXPECT_EQ(ReadFile(DecoderModeFileName()), kStartTable);
  EXPECT_EQ(Rows(GlobalDecoderModeMap), (std::vector<std::string>{".avi 2 AVI", ".mpg 1 "}));
  // The edits are still there: a second OK that works saves them.
  Click(form->btnOK);
  EXPECT_EQ(form->ModalResult, mrOk);
  EXPECT_EQ(GlobalDecoderModeMap.GetDecoderMode(".mkv"), dmDirectShowOnly);
}

TEST_F(OptionForm, TheStreamsChoiceFollowsTheStoredMethod) {
  // A missing key counts as 0 and selects First Stream; 1 and 2 both select Select By User.
  const struct {
    const char* stored;  // nullptr: no key
    bool firstStream;
  } cases[] = {{nullptr, true}, {"0", true}, {"1", false}, {"2", false}};
  form.reset();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored ? c.stored : "no key");
    {
      // The block closes this ini object before the dialog is created and reads the setting.
      TIniFile ini(LastSettingsFileName());
      if (c.stored)
        ini.WriteString(kLastSettingsSection, "MultiStreamsMethod", c.stored);
      else
        ini.DeleteKey(kLastSettingsSection, "MultiStreamsMethod");
    }
    TOwnedComponent<TOptionForm> shown(TForm::Create<TOptionForm>(Application));
    EXPECT_EQ(shown->cbFirstStream->Checked(), c.firstStream);
    EXPECT_EQ(shown->cbSelectByUser->Checked(), !c.firstStream);
  }
}

TEST_F(OptionForm, EscapeClosesWithoutSaving) {
  // With the fixture's own dialog gone, a TOptionForm found active below must be the one that the
  // options call opened.
  form.reset();
  bool shown = false;
  // The script is set first because the options call returns only when its dialog has closed; the
  // step runs while the dialog is up and presses Escape to end it.
  host().SetScript({[&] {
    shown = dynamic_cast<TOptionForm*>(Screen->ActiveForm()) != nullptr;
    input().Key(VK_ESCAPE);
  }});
  MainDialogs().options(Application);
  EXPECT_TRUE(host().ScriptDone());
  EXPECT_TRUE(shown);
  EXPECT_EQ(ReadFile(DecoderModeFileName()), kStartTable);
}

}  // namespace
