// The stream choice and about dialogs on the headless host: their texts, keys, the skin's close
// button, the links, and the stream chooser that job analysis asks.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "AppTestSupport.h"
#include "app/AboutFrm.h"
#include "app/LastSettings.h"
#include "app/ProgramServices.h"
#include "app/ResourceFrm.h"
#include "app/SelectStreamFrm.h"
#include "app/TagEditFrm.h"
#include "skin/boxctrls/ComboBox.h"
#include "skin/boxctrls/SkinEdit.h"
#include "engine/ConvertJob.h"
#include "engine/VideoInfoReader.h"
#include "ex/ExLabel.h"
#include "host/HeadlessInput.h"
#include "skin/controls/Button.h"
#include "skin/controls/Panel.h"
#include "skin/controls/StdLabel.h"
#include "skin/data/SkinData.h"
#include "skintest/SkinnedControlsCheck.h"
#include "testsupport/Process.h"
#include "vcl/IniFiles.h"
#include "vcl/StdCtrls.h"

namespace {

using namespace tarnwick;
using apptest::ProgramDialog;

// A clip with two video streams (320 x 240 at 25 fps, 160 x 120 at 15 fps) and one audio stream.
const std::string& TwoVideoClip() {
  // The folder and the path are function statics, so the clip is encoded on the first call and
  // shared by the later ones. The folder must be declared first, since the path's initialiser
  // writes into it, and it lasts until the process ends.
  static testsupport::TempDir folder;
  static const std::string path = [] {
    const std::string clip = folder / "two videos.mkv";
    std::string errors;
    // The three -map options take the inputs in order, so the 320 x 240 picture becomes video
    // index 0 and the 160 x 120 one index 1. Without them ffmpeg would keep a single video stream
    // and there would be nothing to choose.
    const bool made = testsupport::RunFfmpeg(
        {"-f", "lavfi", "-i", "testsrc=size=320x240:rate=25:duration=1", "-f", "lavfi", "-i",
         "testsrc=size=160x120:rate=15:duration=1", "-f", "lavfi", "-i", "sine=frequency=440:duration=1", "-map",
         "0", "-map", "1", "-map", "2", "-c:v", "mpeg4", "-c:a", "mp2", clip},
        &errors);
    // A failed encode is remembered as an empty path, because the static is initialised once.
    // SetUp turns that into a failure in each test rather than letting the reader open nothing.
    return made ? clip : std::string();
  }();
  return path;
}

// Fixture that holds a reader on the two-video clip. The reader is constructed with the path, but
// the file is read in SetUp, so a test body starts with the stream counts already checked.
class StreamChoice : public ProgramDialog {
 protected:
  void SetUp() override {
    ProgramDialog::SetUp();
    // The path is checked before Read so that a missing ffmpeg is reported as such and not as a
    // reader error. A fatal failure here keeps the test body from running.
    ASSERT_FALSE(TwoVideoClip().empty()) << "ffmpeg could not make the clip";
    ASSERT_TRUE(source.Read());
    ASSERT_EQ(source.GetVideoStreamCount(), 2);
    ASSERT_EQ(source.GetAudioStreamCount(), 1);
  }
  // Runs the chooser with `step` run once the dialog shows.
  std::pair<int, int> Choose(const std::function<void(TSelectStreamForm&)>& step) {
    // Neither index can be -1 after a real choice, so a value the chooser left unset shows up in
    // the comparison instead of passing for stream 0.
    std::int32_t video = -1, audio = -1;
    // The script has to be in place before ChooseStreams is called, because the dialog is driven
    // from inside that call.
    host().SetScript({[&] {
      auto* form = dynamic_cast<TSelectStreamForm*>(Screen->ActiveForm());
      // A fatal assertion leaves just this lambda, which is enough to keep the step from being run
      // on a null form.
      ASSERT_NE(form, nullptr) << "the stream choice is not the active form";
      step(*form);
    }});
    ChooseStreams(Application, source, video, audio);
    // Without this check a chooser that returned without showing its dialog could still pass in
    // the tests that expect (0, 0).
    EXPECT_TRUE(host().ScriptDone());
    return {video, audio};
  }

  // Member initialisers run before SetUp, so the first test to construct this fixture is the one
  // that makes the clip.
  TVideoInfoReader source{TwoVideoClip()};
};

// The form is created directly and never shown, so these are the values it takes from the reader
// before any input arrives.
TEST_F(StreamChoice, ListsEachStreamInItsLineAndTheFirstAreSelected) {
  TOwnedComponent<TSelectStreamForm> form(TForm::Create<TSelectStreamForm>(Application, &source));
  EXPECT_EQ(form->Caption(), "Select a video & audio stream ");
  EXPECT_EQ(form->lblFileName->Caption(), TwoVideoClip());
  EXPECT_EQ(form->lblFileName->Hint(), TwoVideoClip());
  ASSERT_EQ(form->cbVideoStream->Items()->Count(), 2);
  // The lines number the streams from 1 while the item indexes count from 0: "Video Stream 1" is
  // item 0, and its 320 x 240 reduces to 4 : 3.
  EXPECT_EQ(form->cbVideoStream->Items()->Strings(0),
            "Video Stream 1 : 320 x 240 (4 : 3), 25.000 fps, Video Codec: mpeg4");
  EXPECT_EQ(form->cbVideoStream->Items()->Strings(1),
            "Video Stream 2 : 160 x 120 (4 : 3), 15.000 fps, Video Codec: mpeg4");
  ASSERT_EQ(form->cbAudioStream->Items()->Count(), 1);
  EXPECT_EQ(form->cbAudioStream->Items()->Strings(0), "Audio Stream 1 : 44100 Hz, 1 channels, Audio Codec: mp2");
  EXPECT_EQ(form->cbVideoStream->ItemIndex(), 0);
  EXPECT_EQ(form->cbAudioStream->ItemIndex(), 0);
  EXPECT_EQ(form->btnOK->ModalResult, mrOk);
  skintest::ExpectSkinnedControlsResolve(form.get());
}

TEST_F(StreamChoice, TheSecondVideoLineGivesIndexOne) {
  const auto chosen = Choose([&](TSelectStreamForm& form) {
    // The audio list is left alone, so the expected pair is the changed video index 1 followed by
    // the preselected audio index 0.
    form.cbVideoStream->SetItemIndex(1);
    input().Click(Inside(*form.btnOK, 10, 10));
  });
  EXPECT_EQ(chosen, std::make_pair(1, 0));
}

TEST_F(StreamChoice, EscapeAndTheCloseButtonKeepTheFirstStreams) {
  // Cancelling still writes both results: the pair is (0, 0), not the -1 values that Choose starts
  // from. Each Choose call shows a dialog of its own, so the two ways out don't affect each other.
  EXPECT_EQ(Choose([&](TSelectStreamForm&) { input().Key(VK_ESCAPE); }), std::make_pair(0, 0));
  EXPECT_EQ(Choose([&](TSelectStreamForm& form) { input().Click(CloseButton(form)); }), std::make_pair(0, 0));
}

TEST_F(StreamChoice, AnalysisAsksOnlyWhenTheMethodIsNotZero) {
  ProgramServices services(ResourceForm->FormSkinData);
  // The empty string stands for a setting that was never written, so the first pass covers the
  // default and the second an explicit 0. The order matters, since the key stays in the file once
  // it is written.
  for (const char* method : {"", "0"}) {
    SCOPED_TRACE(std::string("method ") + method);
    if (*method) TIniFile(LastSettingsFileName()).WriteString(kLastSettingsSection, "MultiStreamsMethod", method);
    // A new job for each pass keeps the index found by one analysis from standing in for the next.
    TConvertJob job(TwoVideoClip());
    ASSERT_TRUE(AnalyseJobSource(job));  // a dialog here would run dry: the host fails the test
    EXPECT_EQ(job.Settings.VideoStreamIndex, 0);
  }
  // This replaces the 0 left by the loop. From here on the same clip makes the analysis ask.
  TIniFile(LastSettingsFileName()).WriteInteger(kLastSettingsSection, "MultiStreamsMethod", 1);
  TConvertJob job(TwoVideoClip());
  host().SetScript({[&] {
    auto* form = dynamic_cast<TSelectStreamForm*>(Screen->ActiveForm());
    ASSERT_NE(form, nullptr);
    form->cbVideoStream->SetItemIndex(1);
    // Enter must accept the dialog like OK does: the job ends with video index 1, whereas a cancel
    // would leave it at 0.
    input().Key(VK_RETURN);
  }});
  ASSERT_TRUE(AnalyseJobSource(job));
  EXPECT_TRUE(host().ScriptDone()) << "the stream choice was not asked";
  EXPECT_EQ(job.Settings.VideoStreamIndex, 1);
  EXPECT_EQ(job.Settings.AudioStreamIndex, 0);
}

// Adds nothing to the base fixture except a suite name of its own for the about tests.
class AboutBox : public ProgramDialog {};

TEST_F(AboutBox, ShowsTheProductVersionAndLinks) {
  TOwnedComponent<TAboutForm> form(TForm::Create<TAboutForm>(Application));
  EXPECT_EQ(form->Caption(), "About Tarnwick");
  EXPECT_EQ(form->lblNameAndCopy->Caption(), "Tarnwick");
  EXPECT_EQ(form->lblVersion->Caption(), "Version: 2.6.0(Build: 20071016)");
  EXPECT_NE(form->lblCopyright->Caption().find("Copyright"), std::string::npos);
  // Searching backwards from position 0 can match only at the start, so this tests that the
  // address begins with mailto: without fixing the rest.
  EXPECT_EQ(form->lblSupportMail->URL().rfind("mailto:", 0), 0u);
  EXPECT_EQ(form->btnClose->Caption(), "Close");
  EXPECT_EQ(form->btnClose->ModalResult, mrOk);
  // The shadow is a style of the window class and not of the single window, so it is read through
  // the class of the form's handle.
  EXPECT_NE(GetClassLong(form->Handle(), GCL_STYLE) & CS_DROPSHADOW, 0u);
  skintest::ExpectSkinnedControlsResolve(form.get());
}

TEST_F(AboutBox, ALinkClickReachesTheLauncherAndThePointerOverItIsTheHand) {
  TOwnedComponent<TAboutForm> form(TForm::Create<TAboutForm>(Application));
  HCURSOR pointer = nullptr;
  host().SetScript({[&] {
    // The pointer is moved and the messages pumped before GetCursor, since the cursor changes only
    // when the move is handled. It is sampled here because later input may change it again.
    input().MoveMouse(Inside(*form->lblSiteURL, 5, 5));
    host().PumpUntilIdle();
    pointer = GetCursor();
    input().Click(Inside(*form->lblSiteURL, 5, 5));
    input().Click(Inside(*form->lblSupportMail, 5, 5));
    host().PumpUntilIdle();
    // Opening a link doesn't end the dialog, so the script has to close it, and mrCancel shows
    // that this Escape did.
    input().Key(VK_ESCAPE);
  }});
  EXPECT_EQ(form->ShowModal(), mrCancel);
  EXPECT_EQ(pointer, ::Screen->Cursors(crExHandCursor));
  // The whole list is compared, which checks the order of the clicks and that neither link was
  // opened twice.
  EXPECT_EQ(launcher->opened,
            (std::vector<std::string>{form->lblSiteURL->URL(), form->lblSupportMail->URL()}));
}

// The links hold no focus: Tab reaches the panel that holds them, the arrows move between them and
// Enter opens the marked one, the dialog's default Close staying unpressed.
TEST_F(AboutBox, TabReachesTheLinksAndEnterOpensTheMarkedOne) {
  TOwnedComponent<TAboutForm> form(TForm::Create<TAboutForm>(Application));
  bool panelFocused = false;
  host().SetScript({[&] {
    // The limit of four Tabs makes an unreachable panel a failed expectation instead of an endless
    // loop. The loop stops as soon as the panel has the focus, so the arrow keys below go to it.
    for (int i = 0; i < 4 && !form->pnlInfo->Focused(); ++i) {
      input().Key(VK_TAB);
      host().PumpUntilIdle();
    }
    panelFocused = form->pnlInfo->Focused();
    // Down moves the mark from the site link to the mail link and Enter opens it; Home goes back
    // to the site link and Space opens that. Hence the mail address comes first in the expected
    // list.
    input().Key(VK_DOWN);
    input().Key(VK_RETURN);
    input().Key(VK_HOME);
    input().Key(VK_SPACE);
    host().PumpUntilIdle();
    input().Key(VK_ESCAPE);
  }});
  // Close carries mrOk, so a result of mrCancel proves that the dialog was ended by the Escape and
  // not by the earlier Enter.
  EXPECT_EQ(form->ShowModal(), mrCancel) << "Enter pressed Close";
  EXPECT_TRUE(panelFocused) << "Tab never reached the links";
  EXPECT_EQ(launcher->opened,
            (std::vector<std::string>{form->lblSupportMail->URL(), form->lblSiteURL->URL()}));
}

TEST_F(AboutBox, CloseAndTheSkinsCloseButtonEndIt) {
  TOwnedComponent<TAboutForm> form(TForm::Create<TAboutForm>(Application));
  // The same form is shown twice, each time with a new script. The two buttons differ in their
  // result: Close gives mrOk, the skin's button mrCancel.
  host().SetScript({[&] { input().Click(Inside(*form->btnClose, 10, 10)); }});
  EXPECT_EQ(form->ShowModal(), mrOk);
  host().SetScript({[&] { input().Click(CloseButton(*form)); }});
  EXPECT_EQ(form->ShowModal(), mrCancel);
}

}  // namespace

namespace {

using namespace tarnwick;

// Fixture with a job whose five tags have known values. The editor gets a pointer to this job, so
// tests see what it writes by reading the tags after it closes.
class TagEditor : public ProgramDialog {
 protected:
  TagEditor() {
    job.Settings.Tags.Title = "Holiday";
    // Letters outside ASCII show whether the text survives the way into the edits and back
    // unchanged.
    job.Settings.Tags.Author = "Zoë Ångström";
    job.Settings.Tags.Copyright = "© 2007";
    job.Settings.Tags.Comment = "first cut";
    job.Settings.Tags.Year = "";
  }
  // Shows the editor modally with `step` run once it shows; the modal result.
  int Edit(const std::function<void(TTagEditForm&)>& step) {
    // Each call builds a new editor from the job's current tags, so a second call in a test starts
    // from what the first one stored.
    TOwnedComponent<TTagEditForm> form(TForm::Create<TTagEditForm>(Application, &job));
    host().SetScript({[&] { step(*form); }});
    const int result = form->ShowModal();
    EXPECT_TRUE(host().ScriptDone());
    return result;
  }
  // Compares all five tags with the constructor's values; the two have to be changed together.
  void ExpectUnchanged() {
    EXPECT_EQ(job.Settings.Tags.Title, "Holiday");
    EXPECT_EQ(job.Settings.Tags.Author, "Zoë Ångström");
    EXPECT_EQ(job.Settings.Tags.Copyright, "© 2007");
    EXPECT_EQ(job.Settings.Tags.Comment, "first cut");
    EXPECT_EQ(job.Settings.Tags.Year, "");
  }

  TConvertJob job{"/videos/holiday.avi"};
};

TEST_F(TagEditor, ShowsTheJobsTagsAndAnEmptyYearEmpty) {
  TOwnedComponent<TTagEditForm> form(TForm::Create<TTagEditForm>(Application, &job));
  EXPECT_EQ(form->Caption(), "Edit Metadata");
  EXPECT_EQ(form->edtTitle->Text(), "Holiday");
  EXPECT_EQ(form->edtAuthor->Text(), "Zoë Ångström");
  EXPECT_EQ(form->edtCopyright->Text(), "© 2007");
  EXPECT_EQ(form->edtComment->Text(), "first cut");
  EXPECT_EQ(form->edtYear->Text(), "") << "the form's 2005 stays only without a job";
  // The years run from 1980 to 2010 with both ends included, which makes 31 items, the last at
  // index 30.
  ASSERT_EQ(form->edtYear->Items()->Count(), 31);
  EXPECT_EQ(form->edtYear->Items()->Strings(0), "1980");
  EXPECT_EQ(form->edtYear->Items()->Strings(30), "2010");
  EXPECT_EQ(form->edtYear->Style(), spcbEditStyle);
  EXPECT_EQ(form->btnCancel->ModalResult, mrCancel);
  skintest::ExpectSkinnedControlsResolve(form.get());

  // An editor without a job has no tags to load, so its year keeps the form's own text. With a job
  // even an empty year replaces it.
  TOwnedComponent<TTagEditForm> blank(TForm::Create<TTagEditForm>(nullptr, nullptr));
  EXPECT_EQ(blank->edtYear->Text(), "2005");
}

TEST_F(TagEditor, OKWritesTheFiveTextsAsTyped) {
  EXPECT_EQ(Edit([&](TTagEditForm& form) {
              form.edtTitle->SetFocus();
              // End puts the caret after "Holiday", so the typed text is appended and doesn't
              // replace a selection made on focus.
              input().Key(VK_END);
              input().Type(" – Ünïcode");
              form.edtComment->SetText("");
              // Item 26 counted from 1980 is 2006, the year expected below.
              form.edtYear->SetItemIndex(26);
              // The spaces at both ends must reach the tag, so the text is stored untrimmed.
              form.edtCopyright->SetText("  spaced  ");
              input().Click(Inside(*form.btnOK, 10, 10));
            }),
            mrOk);
  EXPECT_EQ(job.Settings.Tags.Title, "Holiday – Ünïcode");
  EXPECT_EQ(job.Settings.Tags.Author, "Zoë Ångström");
  EXPECT_EQ(job.Settings.Tags.Comment, "");
  EXPECT_EQ(job.Settings.Tags.Copyright, "  spaced  ");
  EXPECT_EQ(job.Settings.Tags.Year, "2006");

  EXPECT_EQ(Edit([&](TTagEditForm& form) {
              // The year field also takes text that matches no item, and OK stores that text
              // rather than a list entry.
              form.edtYear->SetText("circa 1999");
              input().Click(Inside(*form.btnOK, 10, 10));
            }),
            mrOk);
  EXPECT_EQ(job.Settings.Tags.Year, "circa 1999") << "a year typed, not chosen";
}

TEST_F(TagEditor, CancelEscapeAndTheCloseButtonChangeNothing) {
  const std::function<void(TTagEditForm&)> closers[] = {
      [&](TTagEditForm& form) { input().Click(Inside(*form.btnCancel, 10, 10)); },
      [&](TTagEditForm&) { input().Key(VK_ESCAPE); },
      [&](TTagEditForm& form) { input().Click(CloseButton(form)); },
  };
  for (const auto& close : closers) {
    // Two fields are changed before each way of closing, so an editor that wrote to the job on
    // cancel would be caught.
    EXPECT_EQ(Edit([&](TTagEditForm& form) {
                form.edtTitle->SetText("changed");
                form.edtYear->SetText("1990");
                close(form);
              }),
              mrCancel);
    // The job is shared by the three passes, so it is checked after each one to tie a change to
    // the closer that caused it.
    ExpectUnchanged();
  }
}

// The year is typed into an edit with a list: with the list open, Escape is the list's and the
// editor stays with what was typed; the next Escape cancels.
TEST_F(TagEditor, EscapeOnTheYearsOpenListFoldsOnlyTheList) {
  TOwnedComponent<TTagEditForm> form(TForm::Create<TTagEditForm>(Application, &job));
  bool stayed = false;
  host().SetScript({
      [&] {
        form->edtYear->SetFocus();
        // Alt+Down opens the list. The result is looked at in the next step, after the key has
        // been handled.
        input().Key(VK_DOWN, platform::host::kAlt);
      },
      [&] {
        EXPECT_TRUE(form->edtYear->IsPopupVisible());
        input().Key(VK_ESCAPE);
      },
      [&] {
        EXPECT_FALSE(form->edtYear->IsPopupVisible());
        // While the editor is still running its ModalResult is mrNone. It is sampled before the
        // second Escape, which sets it to mrCancel.
        stayed = form->ModalResult == mrNone;
        input().Key(VK_ESCAPE);
      },
  });
  EXPECT_EQ(form->ShowModal(), mrCancel);
  EXPECT_TRUE(host().ScriptDone());
  EXPECT_TRUE(stayed) << "the Escape that folded the list cancelled the editor";
  ExpectUnchanged();
}

// Ctrl+A selects the whole year: the completion that follows a typed letter's release leaves a
// letter released with Ctrl alone.
TEST_F(TagEditor, CtrlASelectsTheWholeYear) {
  TOwnedComponent<TTagEditForm> form(TForm::Create<TTagEditForm>(Application, &job));
  int start = -1, length = -1;
  host().SetScript({
      [&] {
        form->edtYear->SetText("1999");
        form->edtYear->SetFocus();
        // Past the completion's pause, so that a release would complete.
        clock().Advance(5000);
        // The selection is read in the following step, so that the release of the key, which is
        // what might start the completion, has been handled too.
        input().Key('A', platform::host::kControl);
      },
      [&] {
        start = form->edtYear->SelStart();
        length = form->edtYear->SelLength();
        // Setting the result directly ends the dialog without another key or click that could
        // disturb the selection.
        form->ModalResult = mrCancel;
      },
  });
  form->ShowModal();
  EXPECT_TRUE(host().ScriptDone());
  EXPECT_EQ(start, 0);
  EXPECT_EQ(length, 4);
}

}  // namespace
