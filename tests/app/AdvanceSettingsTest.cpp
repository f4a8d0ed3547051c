// The per-job settings dialog on the headless host: trim markers, aspect text, streams, the output
// page, OK and Cancel, the preview drawing and cropping, and the "Detail" report.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "FakeCodecEngine.h"
#include "app/AdvanceSettingsFrm.h"
#include "app/EditProfileFrm.h"
#include "app/FormatPanels.h"
#include "app/LastSettings.h"
#include "app/OutputSettingsFrm.h"
#include "app/ThreeGPPanel.h"
#include "app/WmvRealPanels.h"
#include "app/ResourceFrm.h"
#include "bitmap32/Bitmap32.h"
#include "bitmap32/Image.h"
#include "engine/CodecEngineProfiles.h"
#include "engine/ConvertJob.h"
#include "engine/DecoderModeMap.h"
#include "engine/ProfileFormats.h"
#include "engine/ProfileManager.h"
#include "engine/WmvRealProfiles.h"
#include "ex/ExEdit.h"
#include "ex/ExPanel.h"
#include "ex/ExSplit.h"
#include "skin/boxctrls/ComboBox.h"
#include "skin/boxctrls/SkinEdit.h"
#include "skin/boxctrls/SpinEdit.h"
#include "skin/controls/Button.h"
#include "skin/controls/CheckRadioBox.h"
#include "skin/controls/Notebook.h"
#include "skin/controls/StdLabel.h"
#include "skin/controls/TrackBar.h"
#include "skin/forms/SkinnedForm.h"
#include "skin/shell/SkinTabs.h"
#include "skintest/SkinnedControlsCheck.h"
#include "testsupport/MediaFixtures.h"
#include "testsupport/TempDir.h"
#include "vcl/Bitmap.h"
#include "vcl/Dialogs.h"
#include "vcl/ExtCtrls.h"
#include "vcl/FileDialogService.h"
#include "vcl/IniFiles.h"

namespace {

using namespace tarnwick;
using apptest::ProgramDialog;
using enginetest::FakeCodecEngine;
using enginetest::FakeDecoder;

// Checks the job settings dialog by calling its handlers or sending it input, then reading back
// the job, the fake decoder's call log and the drawn pixels. A test describes the source in
// engine.source, MakeJob reads it into a job with a stored AVI profile and a decoder, and Open
// builds the dialog on both. The dialog is handed plain pointers to the job and the decoder, so it
// has to go before either of them is replaced or destroyed. Two derived fixtures add frames and
// pixel reading for the preview, and line reading for the report. A rotated clip is read without
// the fake engine, and the format lines are tested without a dialog.
class AdvanceDialog : public ProgramDialog {
 protected:
  void SetUp() override {
    ProgramDialog::SetUp();
    // The fake engine supplies the streams, but the file itself has to exist because the report
    // reads its size. 1000 bytes come out as 0 MB.
    testsupport::WriteFile(sourcePath, std::string(1000, 'x'));
    // One stored profile of each format, with the class defaults.
    std::filesystem::create_directories(data / "Profiles");
    // Each profile is written to disk, and the scan after the loop makes the manager list them.
    // StoredProfile and the output page find nothing for a format whose profile is missing here.
    for (const ProfileFormatInfo& info : ProfileFormats()) {
      std::unique_ptr<TVideoProfile> profile = ::CreateProfile(info.format, std::string(info.videoFormatWord) + " One", "");
      ASSERT_TRUE(profile->Save("")) << info.videoFormatWord;
    }
    ResourceForm->ProfileManager()->ScanProfiles();
  }
  void TearDown() override {
    // The dialog goes first, as it was given the addresses of the decoder and the job, and the
    // decoder goes before the job that created it.
    form_.reset();
    decoder.reset();
    job.reset();
    ProgramDialog::TearDown();
  }

  // The first stored profile of `format`, cloned.
  static std::unique_ptr<TVideoProfile> StoredProfile(TProfileFormat format) {
    // Returns a copy, so a test may change it while the manager's stored one stays as the
    // reference. The result is null when no stored profile has the format.
    TProfileManager& manager = *ResourceForm->ProfileManager();
    for (int i = 0; i < manager.GetCount(); ++i)
      if (manager.GetProfile(i)->Format == format) return manager.GetProfile(i)->Clone();
    return nullptr;
  }

  // A job read by the fake engine, with a stored AVI profile and its preview decoder.
  void MakeJob(bool withDecoder = true) {
    // An ASSERT in here returns from this method but not from the test that called it. With
    // withDecoder false the decoder is left as it was, null in a new fixture.
    job = std::make_unique<TConvertJob>(sourcePath);
    job->SetProfile(StoredProfile(pfAVI));
    ASSERT_NE(job->GetProfile(), nullptr);
    job->OutputPath = data / "clip.avi";
    // The source is read before the decoder is created, and engine.source has to be set up before
    // this call.
    ASSERT_TRUE(job->AnalyseSource());
    if (withDecoder) {
      decoder = job->CreateDecoder();
      ASSERT_NE(decoder, nullptr);
    }
  }

  TAdvanceForm& Open() {
    // The job is made here only when the test has not made one, so a test that needs special
    // settings calls MakeJob first, changes the job and then opens.
    if (!job) MakeJob();
    // The new dialog is created before the assignment destroys an older one. Tests that open
    // several in a row therefore reset form_ themselves, before they replace the job.
    form_ = std::make_unique<TOwnedComponent<TAdvanceForm>>(
        TForm::Create<TAdvanceForm>(Application, decoder.get(), job.get()));
    return **form_;
  }
  // Valid only after Open, since it follows form_ without a check.
  TAdvanceForm& form() { return **form_; }

  static void ShowPage(TAdvanceForm& dialog, TTabSheet* sheet) {
    // The change handler is called by hand after the page is set, so the dialog reacts as it does
    // when the user clicks the tab.
    dialog.PageControl->SetActivePage(sheet);
    dialog.PageControlChange();
  }
  // Presses on a marker at `grab` within it and moves the pointer to x of the track bar panel.
  static void Drag(TAdvanceForm& dialog, TImage* marker, int toX) {
    // Press and release share one handler for both markers, told apart by the sender, while each
    // marker has its own move handler. The press grabs the marker 4 pixels from its left edge.
    dialog.imgStartTimeMouseDown(marker, mbLeft, 4);
    // The move handlers take x relative to the marker, not to the panel. With the marker at 20 and
    // a target of 120, they are given 100.
    const int within = toX - marker->Left();
    if (marker == dialog.imgStartTime)
      dialog.imgStartTimeMouseMove(within);
    else
      dialog.imgEndTimeMouseMove(within);
    dialog.imgStartTimeMouseUp(marker, mbLeft);
  }

  // Members are destroyed in reverse order, so the engine, declared first of these, outlives the
  // decoder and the dialog even when TearDown has not reset them.
  FakeCodecEngine engine;
  std::string sourcePath = data / "clip.avi.src";
  std::unique_ptr<TConvertJob> job;
  std::unique_ptr<DecoderBase> decoder;
  std::unique_ptr<TOwnedComponent<TAdvanceForm>> form_;
};

// ---- Opening, trim markers and OK's trim ----

// What "Accurate Settings" calls: the dialog, modal, painting the preview's frames while it shows.
TEST_F(AdvanceDialog, TheMainWindowsCallShowsTheDialogWithItsFramePainterWhileOpen) {
  ASSERT_TRUE(MainDialogs().advance);
  MakeJob();
  MainFormDialogs::FramePainter painter;
  bool shown = false;
  host().SetScript({[&] {
    shown = dynamic_cast<TAdvanceForm*>(Screen->ActiveForm()) != nullptr;
    // The painter is filled while the dialog is open and has to be empty again after the call. A
    // painter left set would paint into a dialog that is gone.
    EXPECT_TRUE(painter);
    // Closing is guarded by the cast's result, so when another form is active the test fails on
    // shown and leaves that form alone.
    if (shown) Screen->ActiveForm()->ModalResult = mrCancel;
  }});
  MainDialogs().advance(Application, decoder.get(), job.get(), painter);
  EXPECT_TRUE(shown);
  EXPECT_FALSE(painter);
}

// Whatever the user changed on the three pages, Escape leaves the job as it was.
TEST_F(AdvanceDialog, EscapeLeavesTheWholeJobAsItWas) {
  engine.source.duration = 100;
  // Two streams of each kind, so that the lists have an index 1 to switch to.
  engine.source.video = {{{"mpeg4"}, 64, 48, 4, 3, 25.0}, {{"h264"}, 32, 24, 16, 9, 12.5}};
  engine.source.audio = {{{"mp3"}, 44100, 2}, {{"aac"}, 22050, 1}};
  MakeJob();
  // Trim, crop and aspect start from values that are not the defaults, so a dialog that resets
  // them shows as well as one that stores the edits.
  job->Settings.TrimStart = 10;
  job->Settings.TrimEnd = 50;
  job->Settings.CropLeft = 4;
  job->Settings.AspectRatio = "16:9";
  const std::unique_ptr<TVideoProfile> profile = job->GetProfile()->Clone();
  // A snapshot of the job's fields the dialog can change. The defaulted comparison tests the
  // doubles exactly, which is right here because an untouched value keeps its bits.
  struct Fields {
    double trimStart, trimEnd;
    int cropLeft, cropBottom;
    std::string aspect;
    bool fixAspect, noAudio;
    int videoStream, audioStream;
    std::string output;
    bool operator==(const Fields&) const = default;
  };
  auto fields = [&] {
    return Fields{job->Settings.TrimStart,      job->Settings.TrimEnd,          job->Settings.CropLeft,         job->Settings.CropBottom,
                  job->Settings.AspectRatio,    job->Settings.FixAspectRatio,   job->Settings.NoAudio,          job->Settings.VideoStreamIndex,
                  job->Settings.AudioStreamIndex, job->OutputPath};
  };
  const Fields before = fields();
  MainFormDialogs::FramePainter painter;
  bool changed = false;
  host().SetScript({[&] {
    auto* dialog = dynamic_cast<TAdvanceForm*>(Screen->ActiveForm());
    ASSERT_NE(dialog, nullptr);
    // Each edit below moves a value away from the job's: the start from 10 s to the left end, the
    // end to 30 pixels before the right end, the crops from 4 and 0 to 30 and 12.
    Drag(*dialog, dialog->imgStartTime, dialog->MarkerMinX());
    Drag(*dialog, dialog->imgEndTime, dialog->MarkerMaxX() - 30);
    dialog->edtCropLeft->SetValue(30);
    dialog->edtCropBottom->SetValue(12);
    dialog->cbAspectRatio->SetText("4:3");
    // Turned over rather than set, so it is a change whatever the job began with.
    dialog->chkFixAspectRatio->SetChecked(!dialog->chkFixAspectRatio->Checked());
    dialog->cbVideoStream->SetItemIndex(1);
    dialog->cbAudioStream->SetItemIndex(1);
    ShowPage(*dialog, dialog->tsOutputSettings);
    dialog->OutputPage->rbFLV->SetChecked(true);
    dialog->OutputPage->chkDisableAudio->SetChecked(true);
    ShowPage(*dialog, dialog->tbDetail);
    // The FLV click replaces the extension of clip.avi in the name field. This shows the edits did
    // reach the dialog, without which an unchanged job would prove nothing.
    changed = dialog->edtName->Text() != job->OutputPath;
    input().Key(VK_ESCAPE);
  }});
  MainDialogs().advance(Application, decoder.get(), job.get(), painter);
  EXPECT_TRUE(host().ScriptDone());
  EXPECT_TRUE(changed) << "the format click did not reach the file name";
  // The fields are compared by value and the profile by content against the clone taken before the
  // dialog opened.
  EXPECT_TRUE(fields() == before);
  EXPECT_TRUE(job->GetProfile()->IsEqual(*profile));
}

TEST_F(AdvanceDialog, OpensWithTheFormItsUsersKnow) {
  TAdvanceForm& dialog = Open();
  EXPECT_EQ(dialog.Caption(), "Advance Settings");
  EXPECT_EQ(dialog.PageControl->ActivePage(), dialog.tbVisualAdjust);
  EXPECT_EQ(dialog.tbVisualAdjust->Caption(), "Edit");
  EXPECT_EQ(dialog.tsOutputSettings->Caption(), "Output Settings");
  EXPECT_EQ(dialog.tbDetail->Caption(), "Detail");
  EXPECT_EQ(dialog.btnPlayPause->Caption(), "Play");
  EXPECT_TRUE(dialog.chkSourceMovie->Checked());
  EXPECT_FALSE(dialog.chkOutputMovie->Checked());
  // A job without an aspect text shows "Auto", and the list is disabled until an aspect is
  // specified.
  EXPECT_EQ(dialog.cbAspectRatio->Text(), "Auto");
  EXPECT_FALSE(dialog.cbAspectRatio->Enabled());
  EXPECT_EQ(dialog.DetailMemo->Font()->Name(), "Fixedsys");
  EXPECT_TRUE(dialog.DetailMemo->ReadOnly());
  // The remembered size of "Edit", 705 x 740 without a file.
  EXPECT_EQ(dialog.Width(), 705);
  EXPECT_EQ(dialog.Height(), 740);
  EXPECT_EQ(dialog.edtName->Text(), job->OutputPath);
  skintest::ExpectSkinnedControlsResolve(&dialog);
}

TEST_F(AdvanceDialog, AJobWithoutTrimOpensWithTheMarkersAtBothEnds) {
  // 3725.5 s is 1 hour, 2 minutes and 5.5 seconds. The labels drop the half second and end in a
  // blank, which gives "01:02:05 ".
  engine.source.duration = 3725.5;
  TAdvanceForm& dialog = Open();
  EXPECT_EQ(dialog.imgStartTime->Left(), dialog.MarkerMinX());
  EXPECT_EQ(dialog.imgEndTime->Left(), dialog.MarkerMaxX());
  // The right end of the markers' range lies 20 pixels before the panel's edge, so it follows the
  // panel's width.
  EXPECT_EQ(dialog.MarkerMaxX(), dialog.TrackBarPanel->Width() - 20);
  EXPECT_EQ(dialog.lblStartTime->Caption(), "00:00:00 ");
  EXPECT_EQ(dialog.lblEndTime->Caption(), "01:02:05 ");
  EXPECT_EQ(dialog.lblClipLenght->Caption(), "01:02:05 ");
  EXPECT_EQ(dialog.imgStartTime->Hint(), "Start Time:  00:00:00 \nEnd Time:    01:02:05 \nClip Lenght: 01:02:05 ");
  // The lime bar spans the gap between the markers.
  EXPECT_EQ(dialog.StartEndTimeShape->Left(), dialog.imgStartTime->Left() + dialog.imgStartTime->Width() + 1);
  // One pixel stays free between the bar and the marker on each side, hence + 1 at the start
  // marker and - 1 at the end marker.
  EXPECT_EQ(dialog.StartEndTimeShape->Left() + dialog.StartEndTimeShape->Width(), dialog.imgEndTime->Left() - 1);
}

TEST_F(AdvanceDialog, OkStoresNoTrimForAStartInTheFirstSecondOrAnEndInTheLast) {
  struct Case {
    double start, end;          // the job's trim when the dialog opens
    double storedStart, storedEnd;
  };
  // A start of 0.5 becomes -1, no trim, while exactly 1.0 is kept. The length is 10.4: an end of
  // 9.99 is kept although it is just 0.41 s short of it, so the last second is not simply the last
  // 1.0 s of the source. 10.9 lies past the length and becomes -1.
  const Case cases[] = {{0.5, 8.0, -1, 8.0}, {1.0, 8.0, 1.0, 8.0}, {2.0, 10.9, 2.0, -1}, {2.0, 9.99, 2.0, 9.99}};
  engine.source.duration = 10.4;
  for (const Case& c : cases) {
    MakeJob();
    job->Settings.TrimStart = c.start;
    job->Settings.TrimEnd = c.end;
    TAdvanceForm& dialog = Open();
    dialog.btnOkClick();
    EXPECT_EQ(dialog.ModalResult, mrOk);
    EXPECT_DOUBLE_EQ(job->Settings.TrimStart, c.storedStart) << c.start;
    EXPECT_DOUBLE_EQ(job->Settings.TrimEnd, c.storedEnd) << c.end;
    // The dialog is dropped before the next round's MakeJob replaces the job and the decoder it
    // points to.
    form_.reset();
  }
}

TEST_F(AdvanceDialog, DraggedMarkersKeepOneSecondBetweenThem) {
  engine.source.duration = 100;
  TAdvanceForm& dialog = Open();
  // Dragging a marker seeks the decoder, and the position is read back below, so a preview has to
  // be running.
  ASSERT_TRUE(decoder->StartPreview(nullptr));
  // The markers' range in pixels stands for 100 s, so one pixel is 100 / width seconds. That is
  // the tolerance of the checks below.
  const double width = dialog.MarkerMaxX() - dialog.MarkerMinX();
  // The start marker dragged past the end stops one second before it.
  Drag(dialog, dialog.imgEndTime, dialog.MarkerMinX() + int(width * 0.4));
  const double end = dialog.TrimEnd();
  Drag(dialog, dialog.imgStartTime, dialog.MarkerMaxX());
  // The 1e-9 allows for rounding in the subtraction, and the next check allows one pixel's worth
  // of time the other way.
  EXPECT_LE(dialog.TrimStart(), end - 1 + 1e-9);
  EXPECT_GT(dialog.TrimStart(), end - 1 - 100 / width);
  // Seconds become pixels by time / 100 * width plus the left end, cut to a whole pixel. The same
  // formula is used for the end marker below.
  EXPECT_EQ(dialog.imgStartTime->Left(), int(std::trunc((end - 1) / 100 * width + dialog.MarkerMinX())));
  // The end marker dragged below the start stops one second after it.
  const double start = dialog.TrimStart();
  Drag(dialog, dialog.imgEndTime, 0);
  // A marker stands on whole pixels, so the end read back from it may fall short of start + 1 by
  // up to one pixel's time.
  EXPECT_GE(dialog.TrimEnd(), start + 1 - 100 / width);
  EXPECT_EQ(dialog.imgEndTime->Left(), int(std::trunc((start + 1) / 100 * width + dialog.MarkerMinX())));
  // The decoder and the track bar follow the marker.
  EXPECT_EQ(dialog.tbPreview->Value(), int(std::trunc(dialog.TrimEnd() * 100)));
  double position = 0;
  decoder->GetPosition(position);
  EXPECT_DOUBLE_EQ(position, dialog.TrimEnd());
  // Dragged to the far left, the start is 0 again.
  Drag(dialog, dialog.imgStartTime, 0);
  // Compared exactly: the far left has to give 0 itself and not a small remainder of the pixel
  // arithmetic.
  EXPECT_EQ(dialog.TrimStart(), 0);
  EXPECT_EQ(dialog.lblStartTime->Caption(), "00:00:00 ");
}

TEST_F(AdvanceDialog, ASourceOfNoDurationKeepsItsMarkersAtTheEnds) {
  // A length of 0 leaves no scale between pixels and seconds, so the markers have to stay at their
  // ends without a division by it.
  engine.source.duration = 0;
  TAdvanceForm& dialog = Open();
  EXPECT_EQ(dialog.imgStartTime->Left(), dialog.MarkerMinX());
  EXPECT_EQ(dialog.imgEndTime->Left(), dialog.MarkerMaxX());
  // Both drags aim well inside the range and still must not move a marker or change a trim time.
  Drag(dialog, dialog.imgStartTime, dialog.MarkerMinX() + 50);
  Drag(dialog, dialog.imgEndTime, dialog.MarkerMinX() + 20);
  EXPECT_EQ(dialog.imgStartTime->Left(), dialog.MarkerMinX());
  EXPECT_EQ(dialog.imgEndTime->Left(), dialog.MarkerMaxX());
  EXPECT_EQ(dialog.TrimStart(), 0);
  EXPECT_EQ(dialog.TrimEnd(), 0);
  dialog.btnOkClick();
  // Both times are 0 here, and OK stores them as -1, the value for no trim.
  EXPECT_EQ(job->Settings.TrimStart, -1);
  EXPECT_EQ(job->Settings.TrimEnd, -1);
}

// ---- Aspect text ----

TEST_F(AdvanceDialog, AspectTextsAreExaminedAsTheUserTypesThem) {
  struct Case {
    std::string text;
    bool accepted;
  };
  // Blanks around the text and text after a complete ratio are accepted, but a blank before the
  // colon is not. A zero on either side is refused, as are "nan" and an empty text. A lone
  // negative number passes while a negative ratio does not. 300 sevens are about 7.8e299, which
  // still fits a double, and 300 blanks before an x check that a long text is read to its end.
  const Case cases[] = {{" AuTo  ", true}, {"4:3", true},   {"16:9", true},  {"1.3333", true}, {" 4:3", true},
                        {"4:3abc", true},  {"-1.5", true},  {"4 :3", false}, {"0:1", false},   {"4:0", false},
                        {"abc", false},    {"0", false},    {"", false},     {"nan", false},   {"-4:3", false},
                        {std::string(300, '7'), true},      {std::string(300, ' ') + "x", false}};
  TAdvanceForm& dialog = Open();
  for (const Case& c : cases) {
    dialog.cbAspectRatio->SetText(c.text);
    EXPECT_EQ(dialog.CheckAspectRatio(), c.accepted) << "'" << c.text << "'";
  }
}

TEST_F(AdvanceDialog, OkStoresTheAspectTextOrRefusesIt) {
  MakeJob();
  // A job with an aspect text opens with the box ticked and the list enabled, the opposite of a
  // job on "Auto".
  job->Settings.AspectRatio = "16:9";
  TAdvanceForm& dialog = Open();
  EXPECT_EQ(dialog.cbAspectRatio->Text(), "16:9");
  EXPECT_TRUE(dialog.chkSpecifyAspectRatio->Checked());
  EXPECT_TRUE(dialog.cbAspectRatio->Enabled());

  dialog.cbAspectRatio->SetText("4 :3");
  // A valid change is made next to the invalid aspect. That the job's crop is still 0 after the
  // refusal shows that OK checks first and then stores, never half of it.
  dialog.edtCropLeft->SetValue(8);
  dialog.btnOkClick();
  ASSERT_EQ(boxes->calls.size(), 1u);
  EXPECT_EQ(boxes->calls[0].text, "Invalid Aspect Ratio!");
  EXPECT_EQ(boxes->calls[0].caption, "Tarnwick");
  EXPECT_EQ(dialog.ModalResult, mrNone);
  EXPECT_EQ(job->Settings.AspectRatio, "16:9");
  EXPECT_EQ(job->Settings.CropLeft, 0);

  // Case and blanks do not matter, and "Auto" is stored as an empty text. The crop of 8 from the
  // refused try is still in its field and is stored now.
  dialog.cbAspectRatio->SetText("  AUTO ");
  dialog.btnOkClick();
  EXPECT_EQ(dialog.ModalResult, mrOk);
  EXPECT_EQ(job->Settings.AspectRatio, "");
  EXPECT_EQ(job->Settings.CropLeft, 8);
}

// A file name typed without a folder goes into the main window's output folder; without one the
// dialog says at OK what it needs, stays on the page with the name, and the job keeps its target.
TEST_F(AdvanceDialog, ABareOutputFileNameGoesIntoTheOutputFolderOrIsRefusedAtOk) {
  struct Case {
    const char* name;
    std::string typed;
    std::string folder;
    std::string target;  // empty: refused
    const char* says;    // the start of the refusal
  };
  const std::string out = data / "out/";
  // A relative name is put below the folder with its own subfolder kept, so sub/bare.avi ends up
  // in out/sub. A whole path needs no folder. An empty target marks the rows OK has to refuse: a
  // bare name with no folder, and blanks even with one.
  const Case cases[] = {
      {"bare name", "bare.avi", out, out + "bare.avi", ""},
      {"under a relative folder", "sub/bare.avi", out, out + "sub/bare.avi", ""},
      {"a whole path", data / "else/whole.avi", "", data / "else/whole.avi", ""},
      {"bare name, no output folder", "bare.avi", "", "", "The output file \"bare.avi\" has no folder"},
      {"blanks", "  ", out, "", "Type a name for the output file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    boxes->calls.clear();
    // The former round's dialog is closed before MakeJob replaces its job.
    form_.reset();
    MakeJob();
    const std::string before = job->OutputPath;
    TAdvanceForm& dialog = Open();
    // Set after the dialog is open, as the folder is needed at OK and not while it opens.
    dialog.OutputFolder = c.folder;
    dialog.edtName->SetText(c.typed);
    dialog.btnOkClick();
    if (c.target.empty()) {
      ASSERT_EQ(boxes->calls.size(), 1u);
      // rfind with position 0 matches at the start only, so this asks whether the message begins
      // with the expected words.
      EXPECT_EQ(boxes->calls[0].text.rfind(c.says, 0), 0u) << boxes->calls[0].text;
      EXPECT_NE(dialog.ModalResult, mrOk);
      // A refusal turns to the page that holds the name field, whichever page OK was pressed on.
      // The dialog opened on "Edit".
      EXPECT_EQ(dialog.PageControl->ActivePage(), dialog.tsOutputSettings);
      EXPECT_EQ(job->OutputPath, before);
    } else {
      EXPECT_TRUE(boxes->calls.empty());
      EXPECT_EQ(dialog.ModalResult, mrOk);
      EXPECT_EQ(job->OutputPath, c.target);
    }
  }
}

// ---- Preview control, streams ----

TEST_F(AdvanceDialog, PlayAtTheEndRestartsFromTheBeginning) {
  engine.source.duration = 2.0;
  TAdvanceForm& dialog = Open();
  ASSERT_TRUE(decoder->StartPreview(nullptr));
  decoder->Pause();
  FakeDecoder* fake = engine.lastDecoder();
  ASSERT_NE(fake, nullptr);
  // State 3 is a paused preview and 2 an ended one, as the table of the bar's key test names them.
  fake->ForceState(3);
  decoder->SetPosition(2.0);
  // One tick of the timer brings the button, the time label and the bar in line with the decoder:
  // 2.0 s becomes "00:00:02 " and 200.
  dialog.PreviewTimerTimer();
  EXPECT_EQ(dialog.btnPlayPause->Caption(), "Play");
  EXPECT_EQ(dialog.lblCurrentTime->Caption(), "00:00:02 ");
  EXPECT_EQ(dialog.tbPreview->Value(), 200);
  fake->ForceState(2);
  dialog.btnPlayPauseClick();
  double position = -1;
  decoder->GetPosition(position);
  EXPECT_EQ(position, 0);
  const std::vector<std::string> calls = fake->calls();
  // The seek to 0 has to come before the start. The other way round, the preview would begin at
  // its end and stop at once.
  EXPECT_EQ(calls.back(), "StartPreview");
  EXPECT_EQ(calls[calls.size() - 2], "SetPosition(0)");
  dialog.PreviewTimerTimer();
  EXPECT_EQ(dialog.btnPlayPause->Caption(), "Pause");
  // The button's Tag is 1 while it offers "Pause" and 0 while it offers "Play".
  EXPECT_EQ(dialog.btnPlayPause->Tag, 1);
}

// After End on the bar, one click on Play plays from the start, whether or not the timer has told
// the button since that the preview stopped; a preview ended on its last picture, a frame short of
// the length, starts from the start too. A click while it plays pauses it.
TEST_F(AdvanceDialog, AfterEndOneClickOnPlayPlaysFromTheStart) {
  engine.source.duration = 100;
  TAdvanceForm& dialog = Open();
  dialog.Show();
  host().PumpUntilIdle();
  struct Case {
    const char* name;
    bool tickBetween;  // the button's timer ran between the preview's end and the click
    double endedAt;
  };
  // In the first row the button still says "Pause" although the preview has stopped, so a click
  // handled by the caption would pause and play nothing. In the last row the preview stops at
  // 99.96, which is 0.04 s or one frame at 25 per second before the length, and has to count as
  // the end.
  const Case cases[] = {
      {"End while playing, clicked at once", false, 100},
      {"End while playing, clicked after a tick", true, 100},
      {"ended on its last picture", true, 99.96},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(decoder->StartPreview(nullptr));
    ASSERT_NE(engine.lastDecoder(), nullptr);
    FakeDecoder& fake = *engine.lastDecoder();
    // Each round begins with a playing preview, and the tick makes the button say "Pause" before
    // the end is reached.
    fake.ForceState(dsPreviewing);
    dialog.PreviewTimerTimer();
    ASSERT_EQ(dialog.btnPlayPause->Caption(), "Pause");
    dialog.tbPreview->SetFocus();
    host().PumpUntilIdle();
    input().Key(VK_END);
    host().PumpUntilIdle();
    // The preview runs into its end and stops there.
    decoder->SetPosition(c.endedAt);
    fake.ForceState(dsStopped);
    if (c.tickBetween) dialog.PreviewTimerTimer();
    // The End key seeks the decoder too, so the calls are counted from here to see what the click
    // alone did.
    const std::size_t before = fake.calls().size();
    input().Click(Inside(*dialog.btnPlayPause, 10, 10));
    host().PumpUntilIdle();
    const std::vector<std::string> calls = fake.calls();
    EXPECT_EQ(std::vector<std::string>(calls.begin() + std::ptrdiff_t(before), calls.end()),
              (std::vector<std::string>{"SetPosition(0)", "StartPreview"}));
    // Back to playing without a tick, so the second click has to go by the decoder's state when it
    // pauses.
    fake.ForceState(dsPreviewing);
    input().Click(Inside(*dialog.btnPlayPause, 10, 10));
    host().PumpUntilIdle();
    EXPECT_EQ(fake.calls().back(), "Pause");
  }
}

TEST_F(AdvanceDialog, LeavingEditPausesThePreviewAndComingBackRestoresItsSize) {
  TAdvanceForm& dialog = Open();
  ASSERT_TRUE(decoder->StartPreview(nullptr));
  // The forced state counts as playing: the tick after it sets the button's Tag to 1.
  engine.lastDecoder()->ForceState(4);
  dialog.PreviewTimerTimer();
  ASSERT_EQ(dialog.btnPlayPause->Tag, 1);
  // A size set on "Edit" is remembered at once and is what the page has to come back to.
  dialog.SetBounds(dialog.Left(), dialog.Top(), 800, 760);
  ASSERT_EQ(dialog.SavedWidth(), 800);

  ShowPage(dialog, dialog.tsOutputSettings);
  EXPECT_EQ(dialog.btnPlayPause->Tag, 0);
  EXPECT_NE(std::find(engine.lastDecoder()->calls().begin(), engine.lastDecoder()->calls().end(), "Pause"),
            engine.lastDecoder()->calls().end());
  // The other pages have a fixed size of 705 x 690 and cannot be resized. That size must not
  // replace the remembered 800.
  EXPECT_EQ(dialog.Width(), 705);
  EXPECT_EQ(dialog.Height(), 690);
  EXPECT_FALSE(dialog.SkinnedForm()->Sizeable);
  EXPECT_EQ(dialog.SavedWidth(), 800);

  ShowPage(dialog, dialog.tbVisualAdjust);
  EXPECT_EQ(dialog.Width(), 800);
  EXPECT_EQ(dialog.Height(), 760);
  EXPECT_TRUE(dialog.SkinnedForm()->Sizeable);
  // The smallest the window gets on "Edit", frame included, which the other pages' size exceeds.
  dialog.SetBounds(dialog.Left(), dialog.Top(), 500, 400);
  EXPECT_EQ(dialog.Width(), 620);
  EXPECT_EQ(dialog.Height(), 570);
}

// "Fix Aspect Ratio" stands on "Edit" and on the output page: one choice, whichever page sets it.
TEST_F(AdvanceDialog, FixAspectRatioIsOneChoiceOnBothPages) {
  MakeJob();
  job->Settings.FixAspectRatio = false;
  TAdvanceForm& dialog = Open();
  TspSkinCheckRadioBox* page = dialog.OutputPage->chkFixAspectRatio;
  EXPECT_FALSE(dialog.chkFixAspectRatio->Checked());
  EXPECT_FALSE(page->Checked());
  dialog.chkFixAspectRatio->SetChecked(true);
  ShowPage(dialog, dialog.tsOutputSettings);
  // The two boxes are brought in line when the page changes, not at the click, which is why each
  // check follows a ShowPage.
  EXPECT_TRUE(page->Checked());
  page->SetChecked(false);
  // Goes back to "Edit" by way of "Detail", so the choice must not depend on going straight from
  // one page to the other.
  ShowPage(dialog, dialog.tbDetail);
  ShowPage(dialog, dialog.tbVisualAdjust);
  EXPECT_FALSE(dialog.chkFixAspectRatio->Checked());
  page->SetChecked(true);  // an unseen change on the hidden page: "Edit"'s box is what OK stores
  dialog.btnOkClick();
  EXPECT_FALSE(job->Settings.FixAspectRatio);
}

TEST_F(AdvanceDialog, TheTrackBarSeeksTheDecoderAndKeepsTheTimerAsItWas) {
  engine.source.duration = 10;
  TAdvanceForm& dialog = Open();
  ASSERT_TRUE(decoder->StartPreview(nullptr));
  ASSERT_TRUE(dialog.PreviewTimer->Enabled());
  // 375 hundredths of a second, so the decoder has to stand at 3.75 s.
  dialog.tbPreview->SetValue(375);
  double position = -1;
  decoder->GetPosition(position);
  EXPECT_DOUBLE_EQ(position, 3.75);
  EXPECT_TRUE(dialog.PreviewTimer->Enabled());
  // The timer's own update of the bar does not seek.
  const std::size_t calls = engine.lastDecoder()->calls().size();
  dialog.PreviewTimerTimer();
  EXPECT_EQ(engine.lastDecoder()->calls().size(), calls);
}

// While nothing plays, the picture, the bar and the time label agree: keys on the bar move the
// label at once (a held key restarts the timer before it ever ticks), and a preview that played
// to its end starts again paused where the bar now stands, so that its picture is the one there.
TEST_F(AdvanceDialog, KeysOnTheBarMoveTheTimeAtOnceAndAnEndedPreviewShowsThePictureThere) {
  engine.source.duration = 100;
  TAdvanceForm& dialog = Open();
  dialog.Show();
  host().PumpUntilIdle();
  ASSERT_TRUE(decoder->StartPreview(nullptr));
  dialog.tbPreview->SetFocus();
  host().PumpUntilIdle();
  struct Case {
    const char* name;
    int state;
    UINT key;
    const char* time;
    std::vector<std::string> calls;
  };
  // The rows follow one another, each starting where the bar was left: End gives 100, Page Up 90,
  // Home 0 and Page Down 10, so a page is 10 s here. A paused preview needs just the seek. An
  // ended one is also started and paused again, so that a picture is decoded at that place.
  const Case cases[] = {
      {"paused, End", 3, VK_END, "00:01:40 ", {"SetPosition(100)"}},
      {"paused, Page Up", 3, VK_PRIOR, "00:01:30 ", {"SetPosition(90)"}},
      {"ended, Home", 2, VK_HOME, "00:00:00 ", {"SetPosition(0)", "StartPreview", "Pause"}},
      {"ended, Page Down", 2, VK_NEXT, "00:00:10 ", {"SetPosition(10)", "StartPreview", "Pause"}},
  };
  for (const Case& c : cases) {
    FakeDecoder& fake = *engine.lastDecoder();
    fake.ForceState(c.state);
    // Earlier rows are in the same log, so only the calls after this point are compared.
    const std::size_t before = fake.calls().size();
    input().Key(c.key);
    host().PumpUntilIdle();
    EXPECT_EQ(dialog.lblCurrentTime->Caption(), c.time) << c.name;
    const std::vector<std::string> calls = fake.calls();
    EXPECT_EQ(std::vector<std::string>(calls.begin() + std::ptrdiff_t(before), calls.end()), c.calls) << c.name;
  }
}

TEST_F(AdvanceDialog, AClickOnTheTrackSeeksThere) {
  engine.source.duration = 10;
  TAdvanceForm& dialog = Open();
  dialog.Show();
  host().PumpUntilIdle();
  ASSERT_TRUE(decoder->StartPreview(nullptr));
  TspSkinTrackBar& bar = *dialog.tbPreview;
  // Three quarters along the bar would be 750 of 1000. The thumb and the bar's ends shift that a
  // little, so a range is checked.
  const TPoint at = bar.ClientToScreen(TPoint{bar.Width() * 3 / 4, bar.Height() / 2});
  input().Click(POINT{at.x, at.y});
  host().PumpUntilIdle();
  EXPECT_GT(bar.Value(), 600);
  EXPECT_LT(bar.Value(), 900);
  double position = -1;
  decoder->GetPosition(position);
  // The exact check is between the two sides: the decoder has to stand where the bar says,
  // whatever value the click gave.
  EXPECT_DOUBLE_EQ(position, bar.Value() * 0.01);
}

TEST_F(AdvanceDialog, TheRememberedSizeIsWrittenWhenTheDialogGoes) {
  TAdvanceForm& dialog = Open();
  dialog.SetBounds(dialog.Left(), dialog.Top(), 720, 750);
  // Destroying the dialog is what writes the size, so the file is opened after it. The default of
  // 0 would show a missing entry.
  form_.reset();
  TIniFile ini(LastSettingsFileName());
  EXPECT_EQ(ini.ReadInteger("LastSettings", "AdvanceSettingsFormWidth", 0), 720);
  EXPECT_EQ(ini.ReadInteger("LastSettings", "AdvanceSettingsFormHeight", 0), 750);
}

TEST_F(AdvanceDialog, TheStreamListsShowTheSourceAndReachTheDecoder) {
  engine.source.video = {{{"mpeg4"}, 64, 48, 4, 3, 25.0}, {{"h264"}, 32, 24, 16, 9, 12.5}};
  engine.source.audio = {{{"mp3"}, 44100, 2}, {{"aac"}, 22050, 1}};
  MakeJob();
  // The video list starts on its second stream and the audio list on its first, so a dialog that
  // mixes up the two or ignores the job shows.
  job->Settings.VideoStreamIndex = 1;
  job->Settings.AudioStreamIndex = 0;
  TAdvanceForm& dialog = Open();
  ASSERT_EQ(dialog.cbVideoStream->Items()->Count(), 2);
  // The lines number the streams from 1 while the indexes count from 0, so item 1 is "Video Stream
  // 2". The rate has three decimals.
  EXPECT_EQ(dialog.cbVideoStream->Items()->Strings(1),
            "Video Stream 2 : 32 x 24 (16 : 9), 12.500 fps, Video Codec: h264");
  EXPECT_EQ(dialog.cbAudioStream->Items()->Strings(1), "Audio Stream 2 : 22050 Hz, 1 channels, Audio Codec: aac");
  EXPECT_EQ(dialog.cbVideoStream->ItemIndex(), 1);
  EXPECT_EQ(dialog.cbAudioStream->ItemIndex(), 0);
  ASSERT_TRUE(decoder->StartPreview(nullptr));
  dialog.cbAudioStream->SetItemIndex(1);
  const std::vector<std::string> calls = engine.lastDecoder()->calls();
  // Choosing a stream reaches the running decoder at once, while the job gets the index at OK.
  EXPECT_NE(std::find(calls.begin(), calls.end(), "SelectAudioStream(1)"), calls.end());
  dialog.btnOkClick();
  EXPECT_EQ(job->Settings.VideoStreamIndex, 1);
  EXPECT_EQ(job->Settings.AudioStreamIndex, 1);
}

// The closed stream fields cut their lines before the codec: while their page shows, the side
// panel takes the room the longest line needs from the preview, and gives it back on the other page.
TEST_F(AdvanceDialog, TheStreamFieldsShowTheirWholeLinesWhileTheirPageShows) {
  engine.source.video = {{{"mpeg4"}, 1280, 720, 16, 9, 29.97}};
  engine.source.audio = {{{"mp3"}, 44100, 1}, {{"aac"}, 48000, 2}};
  MakeJob();
  TAdvanceForm& dialog = Open();
  dialog.Show();
  const int previewWidth = dialog.ExPanel->Width();
  // 210 is the side panel's usual width, checked before and after the stream page.
  EXPECT_EQ(dialog.ExSizePanel1->Width(), 210);

  dialog.spSkinNotebook->SetPageIndex(1);
  // A bitmap of one pixel is enough to get a canvas, and with the field's own font it measures the
  // lines as the field draws them.
  TBitmap measure;
  measure.SetSize(1, 1);
  for (TspSkinComboBox* field : {dialog.cbVideoStream, dialog.cbAudioStream}) {
    SCOPED_TRACE(field->Name());
    measure.Canvas()->Font()->Assign(field->Font());
    const TRect button = field->ButtonArea();
    for (int i = 0; i < field->Items()->Count(); ++i) {
      const std::string line = field->Items()->Strings(i);
      // The text starts 4 pixels in and ends at the drop-down button, so the room for it is the
      // button's left edge less 4.
      EXPECT_GE(int(button.left) - 4, measure.Canvas()->TextWidth(line)) << line;
    }
    // Inside the dialog.
    const TPoint right = field->ClientToScreen(TPoint{field->Width(), 0});
    // Widening the panel must not push the fields out of the dialog, so the right edges are
    // compared in screen coordinates.
    EXPECT_LE(right.x, dialog.ClientToScreen(TPoint{dialog.ClientWidth(), 0}).x);
  }
  EXPECT_GT(dialog.ExSizePanel1->Width(), 210);
  EXPECT_GE(dialog.ExPanel->Width(), 240) << "the preview keeps its room";

  dialog.spSkinNotebook->SetPageIndex(0);
  EXPECT_EQ(dialog.ExSizePanel1->Width(), 210);
  // The width the preview gave up has to come back exactly, or each visit to the page would shrink
  // it a little.
  EXPECT_EQ(dialog.ExPanel->Width(), previewWidth);
}

TEST_F(AdvanceDialog, ASourceWithoutAudioLeavesItsListEmptyAndStoresMinusOne) {
  // Cleared before Open, which makes and analyses the job. With no stream the list has no
  // selection, and -1 is stored for it.
  engine.source.audio.clear();
  TAdvanceForm& dialog = Open();
  EXPECT_EQ(dialog.cbAudioStream->Items()->Count(), 0);
  dialog.btnOkClick();
  EXPECT_EQ(job->Settings.AudioStreamIndex, -1);
  EXPECT_EQ(job->Settings.VideoStreamIndex, 0);
}

// ---- Output page, profile and file ----

TEST_F(AdvanceDialog, EachFormatChangesTheOutputFilesExtensionAtOnce) {
  const std::pair<TProfileFormat, std::string> formats[] = {{pf3GP, ".3gp"}, {pfAVI, ".avi"}, {pfMPEG, ".mpg"},
                                                           {pfMP4, ".mp4"}, {pfWMV, ".wmv"}, {pfReal, ".rm"},
                                                           {pfMOV, ".mov"}, {pfFLV, ".flv"}};
  TAdvanceForm& dialog = Open();
  for (const auto& [format, extension] : formats) {
    // Ticking a format shows a profile of that format, and its extension replaces the old one in
    // the name field without a page change or OK.
    dialog.OutputPage->Radio(format)->SetChecked(true);
    ASSERT_NE(dialog.ShownProfile(), nullptr);
    EXPECT_EQ(dialog.ShownProfile()->Format, format);
    // The expected extension comes from the shown profile, and the text from the table labels a
    // failure. The name before it has to stay "clip" through all the changes.
    const std::string expected = dialog.ShownProfile()->DefaultExt();
    EXPECT_EQ(std::filesystem::path(dialog.edtName->Text()).extension().string(), expected) << extension;
    EXPECT_EQ(std::filesystem::path(dialog.edtName->Text()).stem().string(), "clip");
  }
}

TEST_F(AdvanceDialog, CancelLeavesTheJobsProfileAndOkGivesItThePages) {
  TAdvanceForm& dialog = Open();
  // Copied before the format click, because the job's own profile is replaced at OK.
  const std::unique_ptr<TVideoProfile> before = job->GetProfile()->Clone();
  dialog.OutputPage->rbMP4->SetChecked(true);
  // Turning to "Detail" makes the report from the page's profile, so it already says MP4 while the
  // job still holds AVI.
  ShowPage(dialog, dialog.tbDetail);
  const std::string report = dialog.DetailMemo->Lines()->Text();
  EXPECT_NE(report.find(" Output Format         : MP4(.mp4)"), std::string::npos) << report;
  ShowPage(dialog, dialog.tbVisualAdjust);
  // Cancel: nothing reached the job.
  EXPECT_TRUE(job->GetProfile()->IsEqual(*before));
  EXPECT_EQ(job->OutputPath, data / "clip.avi");

  dialog.btnOkClick();
  EXPECT_EQ(job->GetProfile()->Format, pfMP4);
  // The file name followed the format to .mp4 when it was clicked, and OK hands name and profile
  // to the job together.
  EXPECT_EQ(job->OutputPath, data / "clip.mp4");
}

// The page is the output settings dialog's own, so every format, 3GP, WMV and RealMedia included,
// shows the job's settings in its panel, keeps them through an untouched OK and takes an edit.
TEST_F(AdvanceDialog, EveryFormatsPanelShowsTheJobsSettingsAndTakesAnEdit) {
  struct Case {
    TProfileFormat format;
    std::function<void(TVideoProfile&)> own;         // the job's own setting, unlike the stored one
    std::function<void(TEditProfileForm&)> edit;     // what the user types on the panel
    std::function<int(const TVideoProfile&)> value;  // the setting, read back
    int shown, edited;
  };
  // Bit rates are typed in thousands and stored in single bits per second, so 50 is read back as
  // 50000, 700 as 700000 and 500 as 500000. The AVI width is in pixels and is stored as typed.
  const Case cases[] = {
      {pf3GP, [](TVideoProfile& p) { dynamic_cast<T3GPProfile&>(p).VideoBitrateTolerance = 40000; },
       [](TEditProfileForm& e) { e.My3GPPanel->edtBitrateTolerance->SetValue(50); },
       [](const TVideoProfile& p) { return int(dynamic_cast<const T3GPProfile&>(p).VideoBitrateTolerance); }, 40000,
       50000},
      {pfWMV,
       [](TVideoProfile& p) {
         auto& wmv = dynamic_cast<TWMVProfile&>(p);
         wmv.VideoBitrate = 640000;
         // Names the encoder libraries offer, as a stored profile holds them.
         wmv.SystemProfileName = ResourceForm->cbSystemProfile()->Strings(1);
         wmv.AudioFormatName = ResourceForm->cbWMVAudioFormat()->Strings(1);
       },
       [](TEditProfileForm& e) { e.WMVPanel->edtVideoBitrate->SetValue(700); },
       [](const TVideoProfile& p) { return int(dynamic_cast<const TWMVProfile&>(p).VideoBitrate); }, 640000, 700000},
      {pfReal,
       [](TVideoProfile& p) {
         auto& real = dynamic_cast<TRealProfile&>(p);
         real.VideoBitrate = 450000;
         real.VideoVBRMaxBitrate = 450000;  // what the panel writes at a constant rate
         real.AudioFormatName = ResourceForm->cbRealAudioFormat()->Strings(1);
       },
       [](TEditProfileForm& e) { e.RealPanel->edtVideoBitrate->SetValue(500); },
       [](const TVideoProfile& p) { return int(dynamic_cast<const TRealProfile&>(p).VideoBitrate); }, 450000, 500000},
      {pfAVI, [](TVideoProfile& p) { p.Width = 640; },
       [](TEditProfileForm& e) { e.AVIPanel->edtWidth->SetValue(480); },
       [](const TVideoProfile& p) { return int(p.Width); }, 640, 480},
  };
  for (TStringList* list :
       {ResourceForm->cbSystemProfile(), ResourceForm->cbWMVAudioFormat(), ResourceForm->cbRealAudioFormat()}) {
    // The lists are given two names each before a dialog opens, so that index 1 exists in every
    // one and the names set by the cases are among the choices.
    list->Clear();
    list->Add("First name");
    list->Add("Second name");
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.format));
    MakeJob();
    // Differs from the stored profile in one setting at least but keeps its name. The panel
    // therefore has to show the job's values and not those stored under that name.
    std::unique_ptr<TVideoProfile> own = StoredProfile(c.format);
    c.own(*own);
    const std::string name = own->ProfileName;
    job->SetProfile(std::move(own));
    const std::unique_ptr<TVideoProfile> before = job->GetProfile()->Clone();
    {
      // The first dialog lives in a block of its own and is opened, confirmed without a touch and
      // closed. Any rounding or default a panel adds while it shows a profile would change the job
      // here.
      TAdvanceForm& dialog = Open();
      ASSERT_EQ(dialog.OutputPage->MainPanel->Parent(), dialog.tsOutputSettings);
      EXPECT_TRUE(dialog.OutputPage->Radio(c.format)->Checked());
      EXPECT_EQ(dialog.OutputPage->cbProfiles->Text(), name);
      // The panel belongs to the profile editor but is placed inside the output page while its
      // format is chosen, hence the check of its parent.
      TSettingsPanel* panel = dialog.OutputPage->ProfileEditor()->Panel(c.format);
      EXPECT_EQ(panel->Parent(), dialog.OutputPage->VideoPanel);
      EXPECT_TRUE(panel->Visible());
      dialog.btnOkClick();
      EXPECT_TRUE(job->GetProfile()->IsEqual(*before)) << "an untouched page changed the profile";
      EXPECT_EQ(job->GetProfile()->ProfileName, name);
      EXPECT_EQ(c.value(*job->GetProfile()), c.shown);
      form_.reset();
    }
    TAdvanceForm& dialog = Open();
    ShowPage(dialog, dialog.tsOutputSettings);
    // A second dialog on the same job, edited through the panel. The profile's name has to survive
    // the change.
    c.edit(*dialog.OutputPage->ProfileEditor());
    dialog.btnOkClick();
    EXPECT_EQ(c.value(*job->GetProfile()), c.edited);
    EXPECT_EQ(job->GetProfile()->ProfileName, name);
    form_.reset();
  }
  // The page never writes the output settings dialog's remembered choices.
  TIniFile ini(LastSettingsFileName());
  // The default "none" comes back only when the entry is missing, so this shows nothing was
  // written.
  EXPECT_EQ(ini.ReadString("LastSettings", "LastVideoFormat", "none"), "none");
}

TEST_F(AdvanceDialog, BrowseOffersTheExtensionAndTakesTheChosenPath) {
  platform::ScopedService<platform::RecordingFileDialog> files;
  TAdvanceForm& dialog = Open();
  // The answer is set before the click, because the dialog service replies within it.
  files->Accept({data / "elsewhere.avi"});
  dialog.btnBrowseClick();
  ASSERT_EQ(files->requests.size(), 1u);
  EXPECT_EQ(dialog.SaveDialog->DefaultExt, ".avi");
  EXPECT_EQ(dialog.SaveDialog->Filter, "*.avi|*.avi");
  EXPECT_EQ(dialog.edtName->Text(), data / "elsewhere.avi");
  files->Cancel();
  dialog.btnBrowseClick();
  // A cancelled choice leaves the path chosen before, not an empty field.
  EXPECT_EQ(dialog.edtName->Text(), data / "elsewhere.avi");
}

// A clip turned 90 degrees lists its video stream as it is shown, read by the real engine.
class AdvanceRealClip : public ProgramDialog {};

TEST_F(AdvanceRealClip, ARotatedClipListsItsVideoStreamAsShown) {
  const std::string clip = testsupport::FixturePath(testsupport::MediaFixture::kRotated90);
  ASSERT_FALSE(clip.empty());
  TConvertJob job(clip);
  ASSERT_TRUE(job.AnalyseSource());
  // The job needs a profile for the output page. The dialog is opened with a null decoder, so it
  // also has to work without a preview.
  job.SetProfile(::CreateProfile(pfAVI, "p", ""));
  TOwnedComponent<TAdvanceForm> dialog(TForm::Create<TAdvanceForm>(Application, nullptr, &job));
  ASSERT_EQ(dialog->cbVideoStream->Items()->Count(), 1);
  const std::string line = dialog->cbVideoStream->Items()->Strings(0);
  // The clip is turned by 90 degrees, so its sides are swapped in the line and the height is the
  // larger one. The rest of the line is left open by comparing its beginning.
  EXPECT_EQ(line.rfind("Video Stream 1 : 96 x 128 (", 0), 0u) << line;
  EXPECT_EQ(dialog->cbVideoStream->ItemIndex(), 0);
}

// ---- Preview drawing and cropping ----

class AdvancePreview : public AdvanceDialog {
 protected:
  // Round the picture: the dialog skin's panel colour.
  static constexpr std::uint32_t kSurround = 0x242933;
  // A frame of `width` x `height` filled with `outer`, with `inner` inside a border of `border`.
  static std::unique_ptr<Bmp32::TBitmap32> Frame(int width, int height, int border, Bmp32::TColor32 outer,
                                                 Bmp32::TColor32 inner) {
    auto frame = std::make_unique<Bmp32::TBitmap32>();
    frame->SetSize(width, height);
    frame->Clear(outer);
    // A border of 0 fills the whole frame with the inner colour, and one that reaches the middle
    // leaves it all outer. 320 x 240 with a border of 10 gets the inner colour from 10, 10 to the
    // edges at 310 and 230.
    if (border < width / 2 && border < height / 2) frame->FillRectS(border, border, width - border, height - border, inner);
    return frame;
  }
  std::vector<int> Crops() {
    // The order is left, top, right, bottom, the same as in SetCrops, and each value is a distance
    // from its own side.
    return {int(form().edtCropLeft->Value()), int(form().edtCropTop->Value()), int(form().edtCropRight->Value()),
            int(form().edtCropBottom->Value())};
  }
  void SetCrops(int left, int top, int right, int bottom) {
    // Each field is set on its own, so the dialog reacts to four changes and passes through the
    // crops between them.
    form().edtCropLeft->SetValue(left);
    form().edtCropTop->SetValue(top);
    form().edtCropRight->SetValue(right);
    form().edtCropBottom->SetValue(bottom);
  }
  // The alpha byte is cut off, so the tests compare plain red, green and blue values.
  Bmp32::TColor32 Shown(int x, int y) { return form().PreviewImage->Bitmap()->GetPixel(x, y) & 0x00FFFFFF; }
};

TEST_F(AdvancePreview, AutoCropFindsUniformBorders) {
  struct Case {
    const char* name;
    int border;
    Bmp32::TColor32 outer, inner;
    std::vector<int> crops;  // left, top, right, bottom
  };
  // In the first row the crop on the near sides equals the border of 10, while on the far sides it
  // is 11. In the second the colours differ by no more than 20 in a channel, which is too little
  // to end a border, so nothing is cropped. A frame of one colour must not be cropped away
  // completely and gives 0 too.
  const Case cases[] = {
      {"border within the tolerance", 10, 0xFF101010, 0xFF0000F0, {10, 10, 11, 11}},
      {"border of a near colour", 10, 0xFF101010, 0xFF202424, {0, 0, 0, 0}},
      {"one colour", 0, 0xFF336699, 0xFF336699, {0, 0, 0, 0}},
  };
  TAdvanceForm& dialog = Open();
  for (const Case& c : cases) {
    // Starts from 3 on each side, so a result of 0 has to be written by AutoCrop and cannot be
    // left over.
    SetCrops(3, 3, 3, 3);
    auto frame = Frame(320, 240, c.border, c.outer, c.inner);
    dialog.AutoCrop(frame.get());
    EXPECT_EQ(Crops(), c.crops) << c.name;
  }
}

TEST_F(AdvancePreview, DraggingEitherWaySpansTheSameCrop) {
  TAdvanceForm& dialog = Open();
  // The alignment is switched off first, as an aligned control would take its size from its parent
  // and not keep these bounds. View and frame have the same size, so a view pixel is a source
  // pixel.
  dialog.PreviewImage->SetAlign(alNone);
  dialog.PreviewImage->SetBounds(0, 0, 320, 240);
  auto frame = Frame(320, 240, 0, 0xFF808080, 0xFF808080);
  dialog.DrawPreview(frame.get());
  const TRect placed = dialog.PictureRect();
  ASSERT_EQ(std::vector<long>({long(placed.left), long(placed.top), long(placed.right), long(placed.bottom)}),
            std::vector<long>({0, 0, 320, 240}));

  auto drag = [&](TPoint from, TPoint to) {
    dialog.PreviewImageMouseDown(mbLeft, TShiftState{ssLeft}, int(from.x), int(from.y));
    dialog.PreviewImageMouseMove(TShiftState{ssLeft}, int(to.x), int(to.y));
    dialog.PreviewImageMouseUp();
    return Crops();
  };
  // The rectangle runs from 60, 40 to 100, 80. The right crop is 320 - 100 = 220 and the bottom
  // one 240 - 80 = 160, whichever corner the drag began in.
  const std::vector<int> expected{60, 40, 220, 160};
  EXPECT_EQ(drag({100, 80}, {60, 40}), expected);
  SetCrops(0, 0, 0, 0);
  EXPECT_EQ(drag({60, 40}, {100, 80}), expected);

  // A click moves the nearest edges to the point and a release keeps them.
  SetCrops(0, 0, 0, 0);
  // The point is nearer to the left and top edges, so these move to it and the right and bottom
  // crops stay 0.
  dialog.PreviewImageMouseDown(mbLeft, TShiftState{ssLeft}, 50, 30);
  EXPECT_EQ(Crops(), (std::vector<int>{50, 30, 0, 0}));
  dialog.PreviewImageMouseUp();
  EXPECT_EQ(Crops(), (std::vector<int>{50, 30, 0, 0}));
  // Right of the right edge the right edge moves, below the bottom the bottom one.
  SetCrops(50, 30, 100, 60);
  // With crops of 100 and 60 the right edge is at 220 and the bottom at 180. The point 250, 200
  // lies beyond both, so they move out to it: 320 - 250 = 70 and 240 - 200 = 40.
  dialog.PreviewImageMouseDown(mbLeft, TShiftState{ssLeft}, 250, 200);
  EXPECT_EQ(Crops(), (std::vector<int>{50, 30, 70, 40}));
  dialog.PreviewImageMouseUp();
  EXPECT_EQ(Crops(), (std::vector<int>{50, 30, 70, 40}));
  // A rectangle left 1 pixel wide resets the crop on release.
  SetCrops(50, 30, 269, 0);
  // 320 - 50 - 269 leaves a single column. Such a rectangle is taken for a slip, and the release
  // sets all four crops to 0.
  dialog.PreviewImageMouseDown(mbLeft, TShiftState{ssLeft}, 50, 100);
  dialog.PreviewImageMouseUp();
  EXPECT_EQ(Crops(), (std::vector<int>{0, 0, 0, 0}));
  // Outside the picture nothing happens.
  dialog.PreviewImageMouseDown(mbLeft, TShiftState{ssLeft}, 330, 100);
  EXPECT_EQ(Crops(), (std::vector<int>{0, 0, 0, 0}));
}

TEST_F(AdvancePreview, TheSourceViewOutlinesTheCropAndTheOutputViewShowsBars) {
  MakeJob();
  auto profile = std::make_unique<TAVIProfile>("wide", "");
  // The output is 16:9 while the cropped picture is 4:3, so the output view has to add bars at the
  // sides.
  profile->Width = 320;
  profile->Height = 180;
  job->SetProfile(std::move(profile));
  TAdvanceForm& dialog = Open();
  dialog.PreviewImage->SetAlign(alNone);
  dialog.PreviewImage->SetBounds(0, 0, 400, 300);
  auto frame = Frame(200, 160, 0, 0xFF0000C0, 0xFF0000C0);
  SetCrops(20, 10, 20, 30);  // 160 x 120 left: 4:3
  dialog.DrawPreview(frame.get());
  // Centred at (100, 70): the outline on the crop rectangle, the panel's colour around the picture.
  EXPECT_EQ(Shown(120, 80), 0x00FF00u);
  EXPECT_EQ(Shown(279, 199), 0x00FF00u);
  EXPECT_EQ(Shown(150, 80), 0x00FF00u);
  EXPECT_EQ(Shown(121, 81), 0x0000C0u);
  EXPECT_EQ(Shown(119, 100), 0x0000C0u);
  EXPECT_EQ(Shown(99, 150), kSurround);
  EXPECT_EQ(Shown(300, 150), kSurround);
  // The caption: white left of the black text.
  // The output view with Fix Aspect Ratio: 240 x 180 in 320 x 180, bars of 40 each side.
  ShowPage(dialog, dialog.tsOutputSettings);
  // Ticked on the output page and taken over by "Edit" when the page changes.
  dialog.OutputPage->chkFixAspectRatio->SetChecked(true);
  ShowPage(dialog, dialog.tbVisualAdjust);
  ASSERT_TRUE(dialog.chkFixAspectRatio->Checked());
  // The page's profile is a stored AVI one now unless the job's own is shown: use the job's size.
  const TVideoProfile* shown = dialog.ShownProfile();
  ASSERT_NE(shown, nullptr);
  dialog.chkOutputMovie->SetChecked(true);
  // A width or height of 0 in the profile keeps the picture's own size, which after the crop is
  // 160 x 120.
  const int ow = shown->Width ? shown->Width : 160, oh = shown->Height ? shown->Height : 120;
  const TRect picture = dialog.PictureRect();
  EXPECT_EQ(picture.right - picture.left, ow);
  EXPECT_EQ(picture.bottom - picture.top, oh);
  const double aspect = double(ow) / oh, m = 160.0 / 120.0;
  if (aspect >= m) {
    // The width left over beside the fitted picture. For 320 x 180 it is 320 - 180 * 4 / 3 = 80,
    // half of it on each side, and the left bar is rounded down to an even number: 40.
    const int excess = int(std::trunc(ow - oh * m));
    const int first = excess / 2 - (excess / 2) % 2;
    if (first > 0) {
      // The bar is black from the picture's first column to its last, 39 for a bar of 40. The
      // frame is looked for two columns further on, clear of the edge.
      EXPECT_EQ(Shown(int(picture.left), int(picture.top) + oh / 2), 0x000000u);
      EXPECT_EQ(Shown(int(picture.left) + first - 1, int(picture.top) + oh / 2), 0x000000u);
    }
    EXPECT_EQ(Shown(int(picture.left) + first + 2, int(picture.top) + oh / 2), 0x0000C0u);
  }
  EXPECT_EQ(Shown(int(picture.left) - 1, int(picture.top) + oh / 2), kSurround);
}

TEST_F(AdvancePreview, APictureLargerThanTheViewIsFittedAndTheMouseCropsInSourcePixels) {
  struct Case {
    const char* name;
    int width, height;
    TRect placed;  // in the 400 x 300 view
  };
  // The smaller of the two scales is used, and never one above 1. HD takes 400 / 1280, so 720
  // becomes 225 and the top is (300 - 225) / 2 = 37. 300 x 600 is halved to 150 x 300 and starts
  // at 125. 640 x 300 gives a height of 187 from 187.5 and starts at 56. 320 x 240 is not
  // enlarged.
  const Case cases[] = {
      {"HD, shrunk to the view's width", 1280, 720, TRect{0, 37, 400, 262}},
      {"tall, shrunk to the view's height", 300, 600, TRect{125, 0, 275, 300}},
      {"wider only, shrunk to the view's width", 640, 300, TRect{0, 56, 400, 243}},
      {"smaller, 1:1 and centred", 320, 240, TRect{40, 30, 360, 270}},
      {"the view's own size", 400, 300, TRect{0, 0, 400, 300}},
  };
  TAdvanceForm& dialog = Open();
  dialog.PreviewImage->SetAlign(alNone);
  dialog.PreviewImage->SetBounds(0, 0, 400, 300);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetCrops(0, 0, 0, 0);
    auto frame = Frame(c.width, c.height, 0, 0xFF0000C0, 0xFF0000C0);
    dialog.DrawPreview(frame.get());
    const TRect p = dialog.PictureRect();
    ASSERT_EQ(std::vector<long>({long(p.left), long(p.top), long(p.right), long(p.bottom)}),
              std::vector<long>({long(c.placed.left), long(c.placed.top), long(c.placed.right), long(c.placed.bottom)}));
    const int shownWidth = int(p.right - p.left), shownHeight = int(p.bottom - p.top);
    // The samples are taken on the middle lines of the shown picture, where the outline's corners
    // cannot mislead them.
    const int midX = int(p.left) + shownWidth / 2, midY = int(p.top) + shownHeight / 2;
    // All of the picture is shown: the uncropped outline on its edges, the picture inside, the panel's colour outside.
    EXPECT_EQ(Shown(int(p.left), midY), 0x00FF00u);
    EXPECT_EQ(Shown(int(p.right) - 1, midY), 0x00FF00u);
    EXPECT_EQ(Shown(midX, int(p.top)), 0x00FF00u);
    EXPECT_EQ(Shown(midX, int(p.bottom) - 1), 0x00FF00u);
    EXPECT_EQ(Shown(int(p.left) + 1, midY), 0x0000C0u);
    EXPECT_EQ(Shown(midX, int(p.bottom) - 2), 0x0000C0u);
    // A picture that fills the view on this axis has no panel beside it, and the sample would lie
    // outside the bitmap.
    if (p.left > 0) {
      EXPECT_EQ(Shown(int(p.left) - 1, midY), kSurround);
    }
    if (p.top > 0) {
      EXPECT_EQ(Shown(midX, int(p.top) - 1), kSurround);
    }

    // A quarter cropped off each side outlines the middle half of the shown picture.
    SetCrops(c.width / 4, c.height / 4, c.width / 4, c.height / 4);
    dialog.DrawPreview(frame.get());
    // Walks along the middle row or column from the view's edge and returns the first outline
    // pixel, or -1 if there is none.
    auto firstGreen = [&](bool across) {
      for (int i = 0; i < (across ? 400 : 300); ++i)
        if (Shown(across ? i : midX, across ? midY : i) == 0x00FF00u) return i;
      return -1;
    };
    EXPECT_NEAR(firstGreen(true), int(p.left) + shownWidth / 4, 1);
    EXPECT_NEAR(firstGreen(false), int(p.top) + shownHeight / 4, 1);

    // Dragging over the middle half of the shown picture crops a quarter of the source off each side.
    const int slackX = c.width / shownWidth + 1, slackY = c.height / shownHeight + 1;
    SetCrops(0, 0, 0, 0);
    // For HD the press is at 100, 93 and the move ends at 300, 205. 100 view pixels are 320 source
    // pixels, so the crops have to be near 320 and 180 on each side.
    dialog.PreviewImageMouseDown(mbLeft, TShiftState{ssLeft}, int(p.left) + shownWidth / 4, int(p.top) + shownHeight / 4);
    dialog.PreviewImageMouseMove(TShiftState{ssLeft}, int(p.left) + 3 * shownWidth / 4,
                                 int(p.top) + 3 * shownHeight / 4);
    dialog.PreviewImageMouseUp();
    const std::vector<int> crops = Crops();
    EXPECT_NEAR(crops[0], c.width / 4, slackX);
    EXPECT_NEAR(crops[1], c.height / 4, slackY);
    EXPECT_NEAR(crops[2], c.width / 4, slackX);
    EXPECT_NEAR(crops[3], c.height / 4, slackY);
    // The picture's first pixel is reachable: a click there crops nothing off its left and top.
    dialog.PreviewImageMouseDown(mbLeft, TShiftState{ssLeft}, int(p.left), int(p.top));
    dialog.PreviewImageMouseUp();
    // The left and top edges can be dragged back to 0, so a shrunk picture does not lose its
    // outermost source pixels to rounding.
    EXPECT_EQ(Crops()[0], 0);
    EXPECT_EQ(Crops()[1], 0);
  }
}

TEST_F(AdvancePreview, ACropLeavingNoPictureDrawsNoneAndKeepsTheValue) {
  TAdvanceForm& dialog = Open();
  dialog.PreviewImage->SetAlign(alNone);
  dialog.PreviewImage->SetBounds(0, 0, 400, 300);
  auto frame = Frame(320, 240, 0, 0xFF0000C0, 0xFF0000C0);
  dialog.DrawPreview(frame.get());
  // Far more than the picture's 320 columns, so nothing is left to draw. The field keeps what was
  // typed and is not cut to the picture.
  dialog.edtCropLeft->SetValue(10000);
  EXPECT_EQ(dialog.edtCropLeft->Value(), 10000);
  dialog.chkOutputMovie->SetChecked(true);
  // The view's centre shows the panel's colour, so the output view draws nothing and keeps no old
  // picture either.
  EXPECT_EQ(Shown(200, 150), kSurround);
  EXPECT_EQ(dialog.edtCropLeft->Value(), 10000);
  dialog.chkSourceMovie->SetChecked(true);
  // The source view still shows the frame, as the crop is an outline there and takes nothing away.
  EXPECT_EQ(Shown(200, 150), 0x0000C0u);
}

TEST_F(AdvancePreview, OnlyTheEditPageDraws) {
  TAdvanceForm& dialog = Open();
  dialog.PreviewImage->SetAlign(alNone);
  dialog.PreviewImage->SetBounds(0, 0, 400, 300);
  ShowPage(dialog, dialog.tbDetail);
  auto frame = Frame(320, 240, 0, 0xFF0000C0, 0xFF0000C0);
  dialog.DrawPreview(frame.get());
  // On the other pages a frame is not even kept, so coming back to "Edit" alone shows nothing
  // until the next frame arrives.
  EXPECT_EQ(dialog.FrameBitmap(), nullptr);
  ShowPage(dialog, dialog.tbVisualAdjust);
  dialog.DrawPreview(frame.get());
  ASSERT_NE(dialog.FrameBitmap(), nullptr);
  EXPECT_EQ(Shown(200, 150), 0x0000C0u);
  // A frame without pixels counts as none.
  Bmp32::TBitmap32 empty;
  dialog.DrawPreview(&empty);
  // The 320 pixel frame from before is still the current one, so an empty frame does not blank the
  // preview.
  EXPECT_EQ(dialog.FrameBitmap()->Width(), 320);
}

TEST_F(AdvancePreview, ThePointerIsACrossOverTheSourcePictureOnly) {
  TAdvanceForm& dialog = Open();
  dialog.PreviewImage->SetAlign(alNone);
  dialog.PreviewImage->SetBounds(0, 0, 400, 300);
  // Centred in the view, this frame covers 100, 100 to 300, 200. The point 200, 150 is inside it
  // and 10, 10 is not.
  auto frame = Frame(200, 100, 0, 0xFF0000C0, 0xFF0000C0);
  dialog.DrawPreview(frame.get());
  // An empty shift state is a move with no button down, so it changes the pointer and starts no
  // crop.
  dialog.PreviewImageMouseMove(TShiftState{}, 200, 150);
  EXPECT_EQ(dialog.PreviewImage->Cursor(), crCross);
  dialog.PreviewImageMouseMove(TShiftState{}, 10, 10);
  EXPECT_EQ(dialog.PreviewImage->Cursor(), crDefault);
  // Cropping is done in the source view, so over the same point the output view has to give the
  // plain pointer back.
  dialog.chkOutputMovie->SetChecked(true);
  dialog.PreviewImageMouseMove(TShiftState{}, 200, 150);
  EXPECT_EQ(dialog.PreviewImage->Cursor(), crDefault);
}

// ---- The "Detail" report ----

class AdvanceDetails : public AdvanceDialog {
 protected:
  // The report on the job's own profile.
  std::vector<std::string> Report(TAdvanceForm& dialog) {
    // The job's own profile is passed in, so the report does not depend on what the output page
    // shows at the moment.
    dialog.FillDetails(job->GetProfile());
    std::vector<std::string> lines;
    for (int i = 0; i < dialog.DetailMemo->Lines()->Count(); ++i) lines.push_back(dialog.DetailMemo->Lines()->Strings(i));
    return lines;
  }
  static std::vector<std::string> Between(const std::vector<std::string>& lines, const std::string& from,
                                          const std::string& to) {
    std::vector<std::string> out;
    bool in = false;
    for (const std::string& line : lines) {
      // The line with from is included and the line with to ends the section without being part of
      // it. When from does not occur the result is empty, which is how a missing section is
      // recognised.
      if (line.find(from) != std::string::npos) in = true;
      if (in && line.find(to) != std::string::npos) break;
      if (in) out.push_back(line);
    }
    return out;
  }
};

TEST_F(AdvanceDetails, TheReportListsTheWholeJob) {
  MakeJob();
  job->Settings.Tags.Title = "A title";
  job->Settings.Tags.Year = "2009";
  job->Settings.FixAspectRatio = true;
  auto profile = std::make_unique<TAVIProfile>("Unsaved AVI", "");
  profile->Width = 320;
  // A height of 0 takes the source's 48 lines and is marked as the original one. The width of 320
  // differs from the source's 64 and gets no mark.
  profile->Height = 0;
  profile->FrameRate = 29.97;
  profile->AVIVideoCodec = 7;
  // Rates are cut to whole thousands and not rounded, so 768999 is reported as 768 kbps.
  profile->VideoBitrate = 768999;
  profile->UseVBR = true;
  profile->VideoVBRMaxBitrate = 1500000;
  profile->AVIAudioCodec = 0;
  profile->AudioFrequency = 44100;
  profile->AudioChannels = 2;
  profile->AudioBitrate = 128000;
  job->SetProfile(std::move(profile));
  TAdvanceForm& dialog = Open();
  // Unlike the flag on the next line, the crop is read from the dialog's fields, so 4 is reported
  // although OK was never pressed.
  dialog.edtCropTop->SetValue(4);
  dialog.chkFixAspectRatio->SetChecked(false);  // unsaved: the report shows the job's flag
  const std::vector<std::string> expected = {
      " =======================   File Information     ============================== ",
      " Source File           : " + sourcePath,
      " File Size             : 0 MB",
      " Duration              : 00:00:02 ",
      " Video Stream          : Yes",
      " Audio Stream          : Yes",
      " =======================   Video Information    ============================== ",
      " Video Size            : 64 x 48 pixels",
      " Aspect Ratio          : 4 : 3",
      " Video FrameRate       : 25.000 fps",
      " =======================   Audio Information    ============================== ",
      " Audio Sample Rate     : 44100 Hz",
      " Audio Sample Channels : 2",
      " =======================   Output Information   ============================== ",
      " Output File           : " + data / "clip.avi",
      " Fix Aspect Ratio      : Yes",
      " Disable Audio         : No",
      " =======================    Encoder Settings    ============================== ",
      " Profile Name          : Unsaved AVI",
      " Output Width          : 320 pixels",
      " Output Height         : 48 pixels(Original Height)",
      " Output Format         : AVI(.avi)",
      " Output FrameRate      : 29.97 fps",
      " Output VideoCodec     : H.264",
      " Output VideoBitrate   : 768 kbps(VBR)",
      " Output MaxBitrate     : 1500 kbps",
      " Output AudioCodec     : MP3 ",
      " Output Audio Frequency: 44100 Hz",
      " Output Audio Channels : 2",
      " Output Audio Bitrate  : 128 kbps",
      " ======================= Additional Information ============================== ",
      " Crop Left             : 0 pixels",
      " Crop Right            : 0 pixels",
      " Crop Top              : 4 pixels",
      " Crop Bottom           : 0 pixels",
      " Title                 : A title",
      " Author                : ",
      " Copyright             : ",
      " Comment               : ",
      " Year                  : 2009",
  };
  EXPECT_EQ(Report(dialog), expected);
}

TEST(AdvanceDetailFormats, EachFormatPrintsItsOwnLines) {
  struct Case {
    const char* name;
    std::function<std::unique_ptr<TVideoProfile>()> make;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"3GP",
       [] {
         // Format3GP 1 changes the extension to .3g2 as well as the format line. 12200 bits are
         // reported as 12 kbps.
         auto p = std::make_unique<T3GPProfile>("p", "");
         p->Format3GP = 1;
         p->FrameRate = 15;
         p->VideoCodec = 1;
         p->VideoBitrate = 128000;
         p->VideoBitrateTolerance = 64000;
         p->AudioCodec = 0;
         p->AudioFrequency = 8000;
         p->AudioChannels = 1;
         p->AudioBitrate = 12200;
         return p;
       },
       {" Output Format         : 3GP(.3g2)", " 3GP Format            : 3GPP - 3rd Generation Partnership Project 2",
        " Output FrameRate      : 15.00 fps", " Output VideoCodec     : MPEG4", " Output VideoBitrate   : 128 kbps",
        " Output VideoBitrate Tolerance : 64 kbps", " Output AudioCodec     : AMR Narrow-Band ",
        " Output Audio Frequency: 8000 Hz", " Output Audio Channels : 1", " Output Audio Bitrate  : 12 kbps"}},
      {"MPEG",
       [] {
         auto p = std::make_unique<TMPEGProfile>("p", "");
         p->MPEGVersion = 1;
         p->FrameRate = 25;
         p->VideoBitrate = 4000000;
         p->MPEGAudioType = 2;
         p->AudioFrequency = 48000;
         p->AudioChannels = 2;
         p->AudioBitrate = 1536000;
         return p;
       },
       {" Output Format         : MPEG(.mpg)", " Output FrameRate      : 25.00 fps", " Output MPEG Version   : MPEG 2",
        " Output VideoBitrate   : 4000 kbps(CBR)", " Output AudioCodec     : Linear PCM ",
        " Output Audio Frequency: 48000 Hz", " Output Audio Channels : 2", " Output Audio Bitrate  : 1536 kbps"}},
      {"MP4",
       [] {
         auto p = std::make_unique<TMP4Profile>("p", "");
         p->MP4VideoCodec = 3;
         // Lies exactly between 0.12 and 0.13, and the report rounds it up, where C's printf would
         // round to the even digit and give 0.12.
         p->FrameRate = 0.125;
         p->VideoBitrate = 1000;
         p->UseVBR = true;
         // Cut like the other rates: 2999 becomes 2 kbps, not 3.
         p->VideoVBRMaxBitrate = 2999;
         p->AudioFrequency = 44100;
         p->AudioChannels = 2;
         p->AudioBitrate = 96000;
         return p;
       },
       {" Output Format         : MP4(.mp4)", " Output FrameRate      : 0.13 fps", " Output VideoCodec     : H.264(AVC)",
        " Output VideoBitrate   : 1 kbps(VBR)", " Output MaxBitrate     : 2 kbps", " Output AudioCodec     : AAC ",
        " Output Audio Frequency: 44100 Hz", " Output Audio Channels : 2", " Output Audio Bitrate  : 96 kbps"}},
      {"WMV with a system profile",
       [] {
         auto p = std::make_unique<TWMVProfile>("p", "");
         // The system profile decides everything else, so no further line follows and the frame
         // rate set below is not reported.
         p->UseSystemProfile = true;
         p->SystemProfileName = "Video for broadband (340 Kbps)";
         p->FrameRate = 30;
         return p;
       },
       {" Output Format         : WMV(.wmv)", " Use System Profile    : Video for broadband (340 Kbps)"}},
      {"WMV",
       [] {
         auto p = std::make_unique<TWMVProfile>("p", "");
         p->WMV_Version = 2;
         p->FrameRate = 30;
         p->VideoBitrate = 500000;
         p->UseVBR = true;
         // With a variable rate, WMV reports the quality where the other formats give a maximum
         // rate.
         p->VBRVideoQuality = 90;
         p->AudioFormatName = "64 kbps, 44 kHz, stereo";
         return p;
       },
       {" Output Format         : WMV(.wmv)", " Output FrameRate      : 30.00 fps",
        " Output WMV Version    : Window Media Video 9", " Output VideoBitrate   : 500 kbps(VBR)",
        " Output Video Quality  : 90", " Output Audio Format   : 64 kbps, 44 kHz, stereo"}},
      {"RealMedia with VBR",
       [] {
         auto p = std::make_unique<TRealProfile>("p", "");
         p->RealVersion = 2;
         p->FrameRate = 23.976;
         p->VideoBitrate = 450000;
         // The variable rate also changes the extension, from .rm in the next case to .rmvb here.
         p->UseVBR = true;
         p->VideoVBRMaxBitrate = 900000;
         p->VideoNoiseReduction = true;
         p->AudioFormatName = "64 Kbps Stereo Music";
         return p;
       },
       {" Output Format         : Real Video(.rmvb)", " Output FrameRate      : 23.98 fps",
        " Output VideoCodec     : Real Video 10", " Output VideoBitrate   : 450 kbps(VBR)",
        " Output MaxBitrate     : 900 kbps", " Video Noise Reduction : Yes",
        " Output Audio Format   : 64 Kbps Stereo Music"}},
      {"RealMedia",
       [] {
         auto p = std::make_unique<TRealProfile>("p", "");
         // A version without a name leaves the codec line in place with nothing after the colon.
         p->RealVersion = 7;
         p->FrameRate = 25;
         p->VideoBitrate = 350000;
         p->AudioFormatName = "32 Kbps Voice";
         return p;
       },
       {" Output Format         : Real Video(.rm)", " Output FrameRate      : 25.00 fps", " Output VideoCodec     : ",
        " Output VideoBitrate   : 350 kbps(CBR)", " Video Noise Reduction : No", " Output Audio Format   : 32 Kbps Voice"}},
      {"MOV",
       [] {
         auto p = std::make_unique<TMOVProfile>("p", "");
         p->MOVVideoCodec = 5;
         p->FrameRate = 12;
         p->VideoBitrate = 300000;
         p->AudioFrequency = 22050;
         p->AudioChannels = 1;
         p->AudioBitrate = 32000;
         return p;
       },
       {" Output Format         : MOV(.mov)", " Output FrameRate      : 12.00 fps", " Output VideoCodec     : Sorenson 1",
        " Output VideoBitrate   : 300 kbps(CBR)", " Output AudioCodec     : AAC ", " Output Audio Frequency: 22050 Hz",
        " Output Audio Channels : 1", " Output Audio Bitrate  : 32 kbps"}},
      {"FLV",
       [] {
         auto p = std::make_unique<TFLVProfile>("p", "");
         p->FrameRate = 25;
         // FLV has no line for the video bit rate, so this value must not appear.
         p->VideoBitrate = 300000;
         p->AudioFrequency = 22050;
         p->AudioChannels = 2;
         p->AudioBitrate = 64000;
         return p;
       },
       {" Output Format         : FLV(.flv)", " Output FrameRate      : 25.00 fps",
        " Output VideoCodec     : Sorenson Spark", " Output AudioCodec     : MP3 ", " Output Audio Frequency: 22050 Hz",
        " Output Audio Channels : 2", " Output Audio Bitrate  : 64 kbps"}},
  };
  // A comma as the process's decimal separator changes nothing.
  TFormatSettings comma = FormatSettings();
  comma.DecimalSeparator = ',';
  // The scope puts the former settings back when the test ends. While it lasts, a frame rate
  // formatted with the process's settings would read "15,00".
  TFormatSettingsScope scope(comma);
  for (const Case& c : cases) {
    std::vector<std::string> lines;
    // Called without a form: it needs nothing but the profile and appends to the list it is given,
    // so each case starts with an empty one.
    TAdvanceForm::AddFormatLines(*c.make(), lines);
    EXPECT_EQ(lines, c.lines) << c.name;
  }
}

TEST_F(AdvanceDetails, TheProfileNameIsMarkedWhenItDiffersFromTheStoredOne) {
  MakeJob();
  auto changed = StoredProfile(pfAVI);
  const std::string name = changed->ProfileName;
  // The name stays that of the stored profile while the width differs by 16, which is what earns
  // the mark.
  changed->Width += 16;
  job->SetProfile(std::move(changed));
  TAdvanceForm& dialog = Open();
  std::vector<std::string> lines = Report(dialog);
  EXPECT_NE(std::find(lines.begin(), lines.end(), " Profile Name          : " + name + "(Changed)"), lines.end());
  // The job is given an unchanged copy while the dialog is open. The next report has to compare
  // again and drop the mark.
  job->SetProfile(StoredProfile(pfAVI));
  lines = Report(dialog);
  EXPECT_NE(std::find(lines.begin(), lines.end(), " Profile Name          : " + name), lines.end());
}

TEST_F(AdvanceDetails, SizesAudioAndMissingSourcesReadAsUsersExpect) {
  engine.source.audio.clear();
  MakeJob();
  auto profile = std::make_unique<TMP4Profile>("p", "");
  // The same width as the source's 64. It is marked as the original width even though the profile
  // states it and does not leave it at 0.
  profile->Width = 64;
  job->SetProfile(std::move(profile));
  TAdvanceForm& dialog = Open();
  std::vector<std::string> lines = Report(dialog);
  // Captures lines by reference, so the later calls search the newest report and not the one it
  // was defined with.
  auto has = [&](const std::string& line) { return std::find(lines.begin(), lines.end(), line) != lines.end(); };
  EXPECT_TRUE(has(" Audio Stream          : No"));
  // A source without audio leaves out the whole section with its heading, so no line may be found
  // between the two.
  EXPECT_TRUE(Between(lines, "Audio Information", "Output Information").empty());
  EXPECT_TRUE(has(" Output Width          : 64 pixels(Original Width)"));

  // A sparse file of 3 GiB.
  {
    // The value is widened before the shift, since 3 << 30 does not fit an int of 32 bits. 3 *
    // 1024 MB are 3072, and a size kept in 32 bits could not hold it.
    std::filesystem::resize_file(sourcePath, std::uintmax_t(3) << 30);
  }
  lines = Report(dialog);
  EXPECT_TRUE(has(" File Size             : 3072 MB"));
  // The size is read afresh for each report, so deleting the file under an open dialog has to give
  // "unknown" and not an error or the old size.
  std::filesystem::remove(sourcePath);
  lines = Report(dialog);
  EXPECT_TRUE(has(" File Size             : unknown"));
}

}  // namespace
