// Ctrl+A selects the whole text of every edit box of the program's windows: each window (and each
// page of the paged ones) is walked with Tab on the headless host, and at every stop that edits
// text (an edit, or a combo box's edit part) the caret is put at the end and Ctrl+A is pressed,
// Ctrl released before A.
// A box where the key went to a short cut, a list search or nowhere leaves the user deleting
// characters one by one.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <typeinfo>

#include "WindowWalk.h"
#include "app/AddFolderFrm.h"
#include "app/AdvanceSettingsFrm.h"
#include "app/EditProfileFrm.h"
#include "app/MainFrm.h"
#include "app/OptionFrm.h"
#include "app/OutputSettingsFrm.h"
#include "app/TagEditFrm.h"
#include "engine/CodecEngineProfiles.h"
#include "engine/ConvertJob.h"
#include "engine/Decoder.h"
#include "engine/ProfileManager.h"
#include "engine/VideoProfile.h"
#include "skin/boxctrls/ComboBox.h"
#include "skin/boxctrls/SkinEdit.h"
#include "skin/controls/CheckRadioBox.h"
#include "skin/shell/SkinTabs.h"
#include "testsupport/TempDir.h"
#include "vcl/StdCtrls.h"

namespace selectallkey {

using namespace tarnwick;

using apptest::ControlName;

class SelectAllKey : public apptest::WindowWalk {
 protected:
  // Tabs once round `form` and presses Ctrl+A in each edit box the focus comes to. The edit boxes
  // checked.
  std::set<TCustomEdit*> Walk(const std::string& where) {
    SCOPED_TRACE(where);
    host().PumpUntilIdle();
    std::set<TWinControl*> seen;
    std::set<TCustomEdit*> edits;
    for (int step = 0; step < 80; ++step) {
      input().Key(VK_TAB);
      host().PumpUntilIdle();
      TWinControl* now = Focused();
      if (!now) {
        ADD_FAILURE() << "Tab left no control focused";
        break;
      }
      if (!seen.insert(now).second) break;
      auto* edit = dynamic_cast<TCustomEdit*>(now);
      if (!edit) continue;
      edits.insert(edit);
      // Text of the box's own kind where it has none: digits are taken by number boxes too.
      if (edit->Text().empty()) edit->SetText("12");
      const std::string text = edit->Text();
      edit->SetSelStart(int(text.size()));
      // Past a combo box's completion pause, so that a release would complete.
      clock().Advance(5000);
      host().PumpUntilIdle();
      // Ctrl comes up first, as often as not when a user presses the two together.
      input().KeyDown(VK_CONTROL);
      input().KeyDown('A', "\x01");
      input().KeyUp(VK_CONTROL);
      input().KeyUp('A');
      host().PumpUntilIdle();
      EXPECT_EQ(Focused(), now) << ControlName(now) << " lost the focus to Ctrl+A";
      EXPECT_EQ(edit->Text(), text) << ControlName(now) << "'s text changed under Ctrl+A";
      EXPECT_EQ(edit->SelStart(), 0) << ControlName(now);
      EXPECT_EQ(edit->SelLength(), int(text.size())) << ControlName(now) << " did not select its whole text \"" << text
                                                     << "\" on Ctrl+A";
    }
    return edits;
  }

  std::set<TCustomEdit*> WalkPages(TspSkinPageControl* pages, const std::string& where,
                                   const std::function<void()>& changed) {
    std::set<TCustomEdit*> edits;
    for (int i = 0; i < pages->PageCount(); ++i) {
      if (!pages->Pages(i)->TabVisible()) continue;
      pages->SetActivePageIndex(i);
      changed();
      edits.merge(Walk(where + ", page " + pages->Pages(i)->Caption()));
    }
    return edits;
  }

};

// The aspect box is an edit only once "Set Aspect Ratio" is checked.
TEST_F(SelectAllKey, EveryBoxOfThePerJobDialogTheAspectBoxIncluded) {
  MakeJob();
  auto form = Shown<TAdvanceForm>(decoder.get(), job.get());
  form->chkSpecifyAspectRatio->SetChecked(true);
  const auto edits = WalkPages(form->PageControl, "per-job settings", [&] { form->PageControlChange(); });
  ASSERT_NE(form->cbAspectRatio->Edit(), nullptr);
  EXPECT_EQ(edits.count(form->cbAspectRatio->Edit()), 1u) << "the aspect box was not reached";
}

TEST_F(SelectAllKey, EveryBoxOfTheSmallerDialogs) {
  {
    auto form = Shown<TOptionForm>();
    Walk("Options");
  }
  {
    auto form = Shown<TOutputSettingsForm>();
    Walk("Output Settings");
  }
  MakeJob();
  {
    auto form = Shown<TTagEditForm>(job.get());
    EXPECT_FALSE(Walk("tags").empty());
  }
  {
    auto form = Shown<TAddFolderForm>();
    Walk("Add Folder");
  }
}

TEST_F(SelectAllKey, EveryBoxOfEachPageOfTheProfileEditor) {
  auto form = Shown<TEditProfileForm>();
  EXPECT_FALSE(WalkPages(form->pcFormats, "profile editor", [&] { form->pcFormatsChange(form->pcFormats); }).empty());
}

TEST_F(SelectAllKey, TheMainWindowsOutputBox) {
  ASSERT_TRUE(ResourceForm->LoadMainSkin());
  ResourceForm->LoadProfilesAndLists();
  TMainForm* form = TForm::Create<TMainForm>(Application);
  form->Show();
  host().PumpUntilIdle();
  EXPECT_EQ(Walk("main window").count(form->edtOutputFolder), 1u);
  form->Free();
}

}  // namespace selectallkey
