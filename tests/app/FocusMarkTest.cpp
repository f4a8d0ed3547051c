// Every Tab stop of the program's windows shows that it holds the focus: walked with Tab round
// each dialog (and each page of the paged ones) on the headless host, the control the focus
// comes to takes a mark that reads at 3:1 against what it replaced, and the one it leaves changes
// its composed pixels too. A stop whose keys act while nothing on the screen moves, a mark too
// faint to find, or a mark left behind, leaves the user guessing where the next key goes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

#include "WindowWalk.h"
#include "app/AboutFrm.h"
#include "app/AddFolderFrm.h"
#include "app/AdvanceSettingsFrm.h"
#include "app/EditProfileFrm.h"
#include "app/MainFrm.h"
#include "app/OptionFrm.h"
#include "app/OutputSettingsFrm.h"
#include "app/SelectStreamFrm.h"
#include "app/TagEditFrm.h"
#include "engine/CodecEngineProfiles.h"
#include "engine/ConvertJob.h"
#include "engine/Decoder.h"
#include "engine/DecoderModeMap.h"
#include "engine/ProfileManager.h"
#include "engine/VideoInfoReader.h"
#include "engine/VideoProfile.h"
#include "skin/controls/SkinListView.h"
#include "skin/controls/TrackBar.h"
#include "skin/controls/Panel.h"
#include "skin/shell/SkinFileDialog.h"
#include "skin/shell/SkinTabs.h"
#include "testsupport/MeasuredContrast.h"
#include "testsupport/TempDir.h"
#include "vcl/ListView.h"
#include "vcl/StdCtrls.h"
#include "win32/Surface.h"

namespace focusmarks {

using namespace tarnwick;

using apptest::ControlName;

class FocusMarks : public apptest::WindowWalk {
 protected:
  // The screen as composed now.
  std::shared_ptr<platform::gdi::Surface> Shot() {
    host().PumpUntilIdle();
    return host().CaptureScreen();
  }

  // `control`'s rectangle on the screen.
  static RECT Area(TWinControl& control) {
    const TPoint at = control.ClientToScreen(TPoint{0, 0});
    return RECT{at.x, at.y, at.x + control.Width(), at.y + control.Height()};
  }

  // Whether `control`'s rectangle differs between the two shots.
  static bool Changed(TWinControl& control, const measured::Frame& before, const measured::Frame& after) {
    const RECT area = Area(control);
    for (long y = area.top; y < area.bottom; ++y)
      for (long x = area.left; x < area.right; ++x)
        if (before.Inside(x, y) && after.Inside(x, y) && before.At(x, y) != after.At(x, y)) return true;
    return false;
  }

  // Tabs once round `form` from where its focus is and checks each stop the focus comes to,
  // the first again at the end. `where` names the window and page in the failures. The stops.
  std::set<TWinControl*> Walk(TCustomForm& form, const std::string& where) {
    SCOPED_TRACE(where);
    host().PumpUntilIdle();
    TWinControl* first = nullptr;
    TWinControl* left = Focused();
    std::set<TWinControl*> checked;
    for (int step = 0; step < 80; ++step) {
      const auto beforeShot = Shot();
      input().Key(VK_TAB);
      const auto afterShot = Shot();
      TWinControl* now = Focused();
      if (!beforeShot || !afterShot || !now) {
        ADD_FAILURE() << "no shot of the screen, or Tab left no control focused";
        break;
      }
      const measured::Frame before(beforeShot), after(afterShot);
      TWinControl* previous = left;
      // The mark goes with the focus.
      if (left && left != now) {
        EXPECT_TRUE(Changed(*left, before, after)) << ControlName(left) << " kept its look when the focus left it";
      }
      left = now;
      if (!checked.insert(now).second && now != first) continue;
      ExpectLegibleMark(*now, previous, before, after);
      if (!first) {
        first = now;
      } else if (now == first) {
        break;
      }
    }
    EXPECT_GT(checked.size(), 1u) << "Tab reached one control only";
    return checked;
  }

  // The mark `control` took with the focus reads at 3:1 against what it replaced (a control's
  // unnamed part goes by the control round it). The mark is read over the box its changes span,
  // the control the focus left (which may stand on it, as on a page) left out: a dotted frame
  // round a caption is as much a mark as a ring round the whole control. A mark one or two pixels
  // across is a caret, which counts only in a text field, where a blinking caret is how every
  // field shows that the keys type there.
  static void ExpectLegibleMark(TWinControl& focused, TWinControl* left, const measured::Frame& before,
                                const measured::Frame& after) {
    TWinControl& control = focused.Name().empty() && focused.Parent() ? *focused.Parent() : focused;
    const RECT area = Area(control);
    RECT leftArea{};
    bool holds = false;  // the focus left a page or panel for a control on it
    for (TWinControl* p = &focused; p && !holds; p = p->Parent()) holds = p == left;
    if (left && !holds && left != &control) leftArea = Area(*left);
    RECT span{area.right, area.bottom, area.left, area.top};
    for (long y = area.top; y < area.bottom; ++y)
      for (long x = area.left; x < area.right; ++x) {
        if (x >= leftArea.left && x < leftArea.right && y >= leftArea.top && y < leftArea.bottom) continue;
        if (!before.Inside(x, y) || !after.Inside(x, y) || before.At(x, y) == after.At(x, y)) continue;
        span = RECT{std::min(span.left, LONG(x)), std::min(span.top, LONG(y)), std::max(span.right, LONG(x + 1)),
                    std::max(span.bottom, LONG(y + 1))};
      }
    if (span.right <= span.left) {
      ADD_FAILURE() << ControlName(&control) << " took the focus and not one of its pixels changed";
      return;
    }
    const long width = span.right - span.left, height = span.bottom - span.top;
    if (std::min(width, height) <= 2 && !dynamic_cast<TCustomEdit*>(&focused)) {
      ADD_FAILURE() << ControlName(&control) << " took the focus and shows a line " << width << "x" << height
                    << " pixels, no mark round anything";
      return;
    }
    measured::Reading mark;
    measured::ReadFocusMark(before, after, span, 2 * (width + height), mark);
    mark.what = ControlName(&control) + "'s focus mark";
    EXPECT_GE(mark.ratio, mark.needed) << measured::Describe(mark);
  }

  // Each page of `pages` in turn, walked after `changed`. The stops of all of them.
  std::set<TWinControl*> WalkPages(TCustomForm& form, TspSkinPageControl* pages, const std::string& where,
                                   const std::function<void()>& changed) {
    std::set<TWinControl*> stops;
    for (int i = 0; i < pages->PageCount(); ++i) {
      if (!pages->Pages(i)->TabVisible()) continue;
      pages->SetActivePageIndex(i);
      changed();
      stops.merge(Walk(form, where + ", page " + pages->Pages(i)->Caption()));
    }
    return stops;
  }

};

// The decoding-mode list with rows (its first selected when the dialog opens) and without any.
TEST_F(FocusMarks, TheOptionsDecodingModeListAndEveryOtherStopShowTheFocus) {
  const TDecoderModeMap saved = GlobalDecoderModeMap;
  for (const bool rows : {true, false}) {
    GlobalDecoderModeMap = TDecoderModeMap();
    if (rows) {
      testsupport::WriteFile(DecoderModeFileName(),
                             "[Default]\r\nDefaultDecoderMode=0\r\n[Ext]\r\n.avi=\r\n.mpg=\r\n"
                             "[.avi]\r\nNote=AVI\r\nDecoderMode=2\r\n[.mpg]\r\nNote=\r\nDecoderMode=1\r\n");
      ASSERT_TRUE(GlobalDecoderModeMap.LoadFromFile(DecoderModeFileName()));
    }
    auto form = Shown<TOptionForm>();
    ASSERT_EQ(form->lvMapList->Items()->Count(), rows ? 2 : 0);
    EXPECT_EQ(Walk(*form, rows ? "Options" : "Options, no extensions").count(form->lvMapList), 1u);
  }
  GlobalDecoderModeMap = saved;
}

TEST_F(FocusMarks, ThePerJobDialogsTrimBarAndEveryOtherStopOfEachPageShowTheFocus) {
  MakeJob();
  auto form = Shown<TAdvanceForm>(decoder.get(), job.get());
  const auto stops = WalkPages(*form, form->PageControl, "per-job settings", [&] { form->PageControlChange(); });
  EXPECT_EQ(stops.count(form->tbPreview), 1u) << "the trim bar is a stop";
}

TEST_F(FocusMarks, OutputSettingsTagsAndAddFolderShowTheFocusAtEveryStop) {
  {
    auto form = Shown<TOutputSettingsForm>();
    Walk(*form, "Output Settings");
  }
  MakeJob();
  {
    auto form = Shown<TTagEditForm>(job.get());
    Walk(*form, "tags");
  }
  {
    auto form = Shown<TAddFolderForm>();
    Walk(*form, "Add Folder");
  }
}

// The tool buttons and the links hold no focus themselves: the row and the panel that hold them do.
TEST_F(FocusMarks, TheAboutBoxsLinksAndTheOpenDialogsToolButtonsAreStopsThatShowTheFocus) {
  {
    auto form = Shown<TAboutForm>();
    EXPECT_EQ(Walk(*form, "About").count(form->pnlInfo), 1u) << "the links are no stop";
  }
  {
    auto form = Shown<TspOpenDlgForm>(false, nullptr, false);
    EXPECT_EQ(Walk(*form, "Open").count(form->ToolBar), 1u) << "the tool buttons are no stop";
  }
}

TEST_F(FocusMarks, TheStreamChoiceShowsTheFocusAtEveryStop) {
  TVideoInfoReader source(sourcePath);
  ASSERT_TRUE(source.Read());
  auto form = Shown<TSelectStreamForm>(&source);
  Walk(*form, "stream choice");
}

TEST_F(FocusMarks, EveryPageOfTheProfileEditorShowsTheFocusAtEveryStop) {
  auto form = Shown<TEditProfileForm>();
  WalkPages(*form, form->pcFormats, "profile editor", [&] { form->pcFormatsChange(form->pcFormats); });
}

// The main window, its job list empty (under its picture) and with two jobs.
TEST_F(FocusMarks, TheMainWindowsJobListEmptyOrNotAndItsOtherStopsShowTheFocus) {
  ASSERT_TRUE(ResourceForm->LoadMainSkin());
  ResourceForm->LoadProfilesAndLists();
  ASSERT_GT(ResourceForm->ProfileManager()->GetCount(), 0);
  TMainForm* form = TForm::Create<TMainForm>(Application);
  form->Show();
  host().PumpUntilIdle();
  EXPECT_EQ(Walk(*form, "main window, no jobs").count(form->lvFileList), 1u);
  for (const char* name : {"/videos/day two/harbour.mp4", "/videos/day two/quay at night.mp4"}) {
    auto added = std::make_unique<TConvertJob>(name);
    added->SetProfile(ResourceForm->ProfileManager()->GetProfile(0)->Clone());
    added->OutputPath = form->ConversionQueue().MakeTargetPath(*added);
    form->ConversionQueue().AddJob(std::move(added));
  }
  form->RefreshFileList();
  form->UpdateControls();
  Walk(*form, "main window, two jobs and none selected");
  form->lvFileList->Items()->Item(1)->SetSelected(true);
  Walk(*form, "main window, the second job selected");
  form->Free();
}

}  // namespace focusmarks
