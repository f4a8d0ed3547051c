// The main window on the headless host: its rows and progress cell, the list commands, the
// profile chooser, the output folder, the enabling rules, the skin buttons, shortcuts and menus,
// help and its end.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "ConversionQueueTestPeer.h"
#include "MainFormTestPeer.h"
#include "app/AppCommon.h"
#include "app/MainFrm.h"
#include "app/MainFrmRows.h"
#include "app/ResourceFrm.h"
#include "engine/CodecEngineProfiles.h"
#include "engine/ConvertJob.h"
#include "engine/Decoder.h"
#include "engine/ProfileFormats.h"
#include "engine/ProfileManager.h"
#include "engine/WmvRealProfiles.h"
#include "host/HeadlessInput.h"
#include "skin/boxctrls/ComboBoxEx.h"
#include "skin/boxctrls/SkinEdit.h"
#include "skin/controls/Button.h"
#include "skin/controls/CheckRadioBox.h"
#include "skin/controls/ScrollBar.h"
#include "skin/controls/SkinListView.h"
#include "skin/controls/TrackBar.h"
#include "skin/data/SkinData.h"
#include "skin/forms/SkinMenus.h"
#include "skin/forms/SkinHint.h"
#include "skin/forms/SkinMessage.h"
#include "skin/forms/SkinnedForm.h"
#include "skintest/DrawSupport.h"
#include "skintest/SkinnedControlsCheck.h"
#include "testsupport/Contrast.h"
#include "testsupport/MediaFixtures.h"
#include "testsupport/Process.h"
#include "vcl/ActnList.h"
#include "vcl/Bitmap.h"
#include "vcl/Canvas.h"
#include "vcl/ExtCtrls.h"
#include "vcl/FileDialogService.h"
#include "vcl/IniFiles.h"
#include "vcl/ListView.h"
#include "vcl/Menus.h"
#include "vcl/ShortCut.h"
#include "win32/Gdi.h"
#include "win32/Header.h"
#include "win32/Input.h"
#include "win32/Windows.h"
#include "win32/Paths.h"

namespace {

using namespace tarnwick;
using platform::host::HeadlessInput;

// Turns a TColor into the 0xRRGGBB number the pixel checks compare with. ColorToRGB first resolves
// system colours such as clHighlight; the COLORREF it gives holds blue in the high byte and red in
// the low one, so the channels are swapped here. TColor 0x1E1815 has red 0x15, green 0x18 and blue
// 0x1E and comes out as 0x15181E.
std::uint32_t Rgb(TColor c) {
  const COLORREF v = ColorToRGB(c);
  return (GetRValue(v) << 16) | (GetGValue(v) << 8) | GetBValue(v);
}

// A clip of `seconds` at one small picture a second, made once per process.
const std::string& LongClip() {
  // The folder is built before the path and both are statics, so the folder exists when ffmpeg
  // writes into it and stays until the process ends. Any test may therefore keep using the
  // returned path.
  static testsupport::TempDir folder;
  static const std::string path = [] {
    const std::string clip = folder / "long clip.mp4";
    const bool made = testsupport::RunFfmpeg(
        {"-f", "lavfi", "-i", "testsrc=size=32x32:rate=1:duration=20", "-c:v", "mpeg4", clip});
    // An empty path tells the caller that ffmpeg failed. The static keeps that answer too: later
    // callers get the same empty string without another try, so each must check it before reading
    // the clip.
    return made ? clip : std::string();
  }();
  return path;
}

// A profile of `format` with its defaults, named after it.
std::unique_ptr<TVideoProfile> Profile(TProfileFormat format, const std::string& name = "test") {
  // The class of the returned profile follows `format`; the casts in the target format table
  // depend on that pairing.
  return CreateProfile(format, name, "");
}

// The job takes over `profile`, so two jobs can share settings only by a Clone for each. Nothing
// is analysed here and no OutputPath is set: a test that needs stream data calls Read or
// AnalyseSource itself, and one that needs a target sets the path before the job is moved into the
// queue.
std::unique_ptr<TConvertJob> JobOf(const std::string& source, std::unique_ptr<TVideoProfile> profile) {
  auto job = std::make_unique<TConvertJob>(source);
  job->SetProfile(std::move(profile));
  return job;
}

// ---- row texts, without a window ----

TEST(JobRowTexts, TimeIsZeroPaddedWithATrailingBlank) {
  // The blank at the end is part of the text and must be matched. 3725 is 1 x 3600 + 2 x 60 + 5,
  // hence 01:02:05; the hours are padded to two digits but not limited to them, so 100 hours and
  // 59 seconds read 100:00:59.
  EXPECT_EQ(FormatTime(0), "00:00:00 ");
  EXPECT_EQ(FormatTime(3725), "01:02:05 ");
  EXPECT_EQ(FormatTime(100 * 3600 + 59), "100:00:59 ");
}

TEST(JobRowTexts, TargetFormatFollowsTheFormatAndItsField) {
  struct Case {
    TProfileFormat format;
    // Changes one field of a freshly made profile. It is null where the defaults are what the row
    // tests, so it must be checked before the call.
    std::function<void(TVideoProfile&)> set;
    const char* text;
  };
  // Each cast must name the class that belongs to the row's format, as nothing checks it at run
  // time. The two MP4 codec rows mark the boundary: codec 2 still reads plain MP4, codec 3 brings
  // the H.264 text.
  const Case cases[] = {
      {pf3GP, nullptr, "3GP"},
      {pf3GP, [](TVideoProfile& p) { static_cast<T3GPProfile&>(p).Format3GP = 1; }, "3GP2"},
      {pfAVI, nullptr, "AVI"},
      {pfMPEG, [](TVideoProfile& p) { static_cast<TMPEGProfile&>(p).MPEGVersion = 0; }, "MPEG1"},
      {pfMPEG, [](TVideoProfile& p) { static_cast<TMPEGProfile&>(p).MPEGVersion = 1; }, "MPEG2"},
      {pfMP4, nullptr, "MP4"},
      {pfMP4, [](TVideoProfile& p) { static_cast<TMP4Profile&>(p).MP4VideoCodec = 2; }, "MP4"},
      {pfMP4, [](TVideoProfile& p) { static_cast<TMP4Profile&>(p).MP4VideoCodec = 3; }, "MP4-AVC(H.264)"},
      {pfWMV, nullptr, "WMV"},
      {pfReal, nullptr, "RealMedia"},
      {pfMOV, nullptr, "MOV"},
      {pfFLV, nullptr, "FLV"},
  };
  for (const Case& c : cases) {
    auto profile = Profile(c.format);
    if (c.set) c.set(*profile);
    auto job = JobOf("/videos/a.avi", std::move(profile));
    EXPECT_EQ(JobCellText(*job, jcTargetFormat), c.text) << int(c.format);
  }
}

TEST(JobRowTexts, StatusByStatePausedEmpty) {
  // Paused is the one state here with an empty cell. A state added to TJobState needs a row of its
  // own, since the loop covers just what the map holds.
  const std::map<TJobState, std::string> states = {{jsQueue, "Queue"},         {jsProcessing, "Processing"},
                                                   {jsPaused, ""},             {jsCompleted, "Completed"},
                                                   {jsFailed, "Failed"},       {jsPreviewing, "Previewing"}};
  // One job goes through all the states by assignment, without a conversion. Its text must follow
  // the State of the moment, with nothing kept from the state before.
  auto job = JobOf("/videos/a.avi", Profile(pfAVI));
  for (const auto& [state, text] : states) {
    job->State = state;
    EXPECT_EQ(JobCellText(*job, jcStatus), text) << int(state);
  }
}

// Once the end-of-run message is closed, the row's hint still says why a job failed: a line
// under the short hint and the end of the long one. Other jobs' hints stay as they were.
TEST(JobRowTexts, AFailedJobsHintKeepsItsCause) {
  // Three jobs for the three sources of a cause: this one fails in a real Convert and so has a
  // recorded reason, the next is only marked failed and gets the general sentence, and the queued
  // one has no cause at all.
  auto gone = JobOf("/no/such/clip.avi", Profile(pfAVI));
  gone->State = jsProcessing;
  gone->Convert();  // fails at once: there is no source
  ASSERT_EQ(gone->State.load(), jsFailed);
  auto unsaid = JobOf("/videos/b.avi", Profile(pfAVI));
  unsaid->State = jsFailed;
  auto queued = JobOf("/videos/c.avi", Profile(pfAVI));
  struct Case {
    const TConvertJob* job;
    std::string hint;
    std::string shown;
  };
  const std::string why = "cannot convert: the file does not exist";
  // The part of a hint before the bar is the short hint, the part after it the long one. The cause
  // joins the first on a new line and the second after three blanks. A hint without a bar serves
  // as both, so "b.avi" comes back as two halves, while an empty hint stays empty even for a
  // failed job.
  const Case cases[] = {
      {gone.get(), "clip.avi|clip.avi -> out.avi", "clip.avi\nFailed: " + why + "|clip.avi -> out.avi   Failed: " + why},
      {unsaid.get(), "b.avi", "b.avi\nFailed: the conversion failed|b.avi   Failed: the conversion failed"},
      {unsaid.get(), "", ""},
      {queued.get(), "c.avi|c.avi -> out.avi", "c.avi|c.avi -> out.avi"},
  };
  for (const Case& c : cases) EXPECT_EQ(WithFailureCause(*c.job, c.hint), c.shown) << c.hint;
  EXPECT_EQ(JobFailureCause(*gone), why);
  EXPECT_EQ(JobFailureCause(*queued), "");
}

TEST(JobRowTexts, AnUnanalysedJobShowsDashesAndItsNames) {
  // Source.Read is not called and Analysed stays unset, so the cells drawn from the file's
  // contents have nothing to show. The two paths and the profile's name are known without opening
  // the file and must appear all the same.
  auto job = JobOf("/videos/holiday.avi", Profile(pfMOV, "Phone MOV"));
  job->OutputPath = "/out/holiday.mov";
  EXPECT_EQ(JobCellText(*job, jcSourceFile), "/videos/holiday.avi");
  EXPECT_EQ(JobCellText(*job, jcFrameSize), "-");
  EXPECT_EQ(JobCellText(*job, jcDuration), "-");
  EXPECT_EQ(JobCellText(*job, jcEstimate), "-");
  EXPECT_EQ(JobCellText(*job, jcOutputFile), "/out/holiday.mov");
  EXPECT_EQ(JobCellText(*job, jcProfile), "Phone MOV");
}

TEST(JobRowTexts, AnAnalysedJobShowsItsStreamAndAnAudioOnlyOneADash) {
  auto job = JobOf(testsupport::Fixture(testsupport::MediaFixture::kMp4), Profile(pfAVI));
  ASSERT_TRUE(job->Source.Read());
  // Reading the source by hand does not mark the job, so the flag is set here. Both are needed:
  // the cells show dashes until the job counts as analysed.
  job->Analysed = true;
  const VideoStreamInfo* stream = job->Source.GetVideoStream(0);
  ASSERT_NE(stream, nullptr);
  EXPECT_EQ(JobCellText(*job, jcFrameSize), std::to_string(stream->Width) + " x " + std::to_string(stream->Height));
  // The cast drops the fraction of a second, as the cell does: a source of 2.9 seconds is shown as
  // two.
  EXPECT_EQ(JobCellText(*job, jcDuration), FormatTime(std::uint32_t(job->Source.GetDuration())));

  auto audio = JobOf(testsupport::Fixture(testsupport::MediaFixture::kAudioOnly), Profile(pfAVI));
  ASSERT_TRUE(audio->Source.Read());
  audio->Analysed = true;
  // An index of -1 means that no video is chosen. Index 0 is then tried as well, because in a file
  // with sound alone it points past the end of the stream list and must give the dash instead of a
  // lookup of a missing stream.
  audio->Settings.VideoStreamIndex = -1;
  EXPECT_EQ(JobCellText(*audio, jcFrameSize), "-");
  audio->Settings.VideoStreamIndex = 0;
  EXPECT_EQ(JobCellText(*audio, jcFrameSize), "-") << "a source without video has no stream 0";
}

TEST(JobRowTexts, AThreeGigabyteEstimateShowsItsSize) {
  ASSERT_FALSE(LongClip().empty()) << "ffmpeg could not make the clip";
  auto profile = Profile(pfMPEG);
  auto& mpeg = static_cast<TMPEGProfile&>(*profile);
  mpeg.VideoBitrate = 1'200'000'000;
  // With no sound in the sum the expected size depends on one rate only: 1,200,000,000 bits a
  // second over 20 seconds are 3,000,000,000 bytes, or 2,929,687 KB after the division cuts the
  // half.
  mpeg.AudioBitrate = 0;
  auto job = JobOf(LongClip(), std::move(profile));
  ASSERT_TRUE(job->Source.Read());
  job->Analysed = true;
  const double seconds = job->Source.GetDuration();
  // Guards the point of the test. Even at 19 seconds the estimate is 1,200,000,000 x 19 / 8 =
  // 2,850,000,000 bytes, past the 2,147,483,647 a signed 32-bit number can hold, so arithmetic
  // done in 32 bits could not give the expected text.
  ASSERT_GE(seconds, 19.0);
  const std::int64_t kilobytes = std::int64_t(1'200'000'000.0 * seconds / 8) / 1024;
  ASSERT_GT(kilobytes * 1024, std::int64_t(3) << 30 >> 1) << "over the 32-bit count";
  EXPECT_EQ(JobCellText(*job, jcEstimate), std::to_string(kilobytes) + " KB");
}

// ---- the progress cell ----

class ProgressCell : public testsupport::GuiTest {};

// Draws the cell at no progress, three eighths and the end, then reads the pixels back. The bitmap
// is ten pixels larger than the cell and filled with blue, so a bar drawn outside its place shows
// as a changed margin.
TEST_F(ProgressCell, FrameGreenPartAndTheInvertedPercentage) {
  constexpr int kWidth = 80, kHeight = 16;
  for (double fraction : {0.0, 0.375, 1.0}) {
    SCOPED_TRACE(fraction);
    TBitmap target(kWidth + 10, kHeight + 10);
    target.Canvas()->Brush()->SetColor(clBlue);
    target.Canvas()->FillRect(TRect{0, 0, kWidth + 10, kHeight + 10});
    // The cell at (4, 5): the bar lands one pixel higher, one pixel larger each way.
    DrawProgressCell(target.Canvas(), TRect{4, 5, 4 + kWidth, 5 + kHeight}, fraction);
    // Coordinates here count from the bar's corner, which is (4, 4) though the cell starts at (4,
    // 5). The frame therefore lies on x = 0 and 80 and on y = 0 and 16, and the inside runs from 1
    // to 79 and from 1 to 15.
    auto at = [&](int x, int y) { return Rgb(skintest::PixelOf(target, 4 + x, 4 + y)); };
    EXPECT_EQ(at(0, 0), Rgb(clHighlight));
    EXPECT_EQ(at(kWidth, kHeight), Rgb(clHighlight));
    EXPECT_EQ(Rgb(skintest::PixelOf(target, 4, 3)), Rgb(clBlue)) << "nothing above the bar";
    // At 0.375 this is int(80 x 0.375) = 30. The frame covers column 0, so the green columns
    // inside are 1 to 29, which is the green - 1 checked below; at no progress the max keeps that
    // count from going to -1.
    const int green = int(kWidth * fraction);
    int greenPixels = 0, textOverGreen = 0, textOverWhite = 0;
    for (int x = 1; x < kWidth; ++x) {
      // The row just under the frame lies above the percentage, so it shows the two parts of the
      // bar with no text on them. The text itself is counted over all the inner rows in the loop
      // below.
      const std::uint32_t top = at(x, 1);
      if (x < green) {
        EXPECT_EQ(top, 0x008000u) << x;
        ++greenPixels;
      } else {
        EXPECT_EQ(top, 0xFFFFFFu) << x;
      }
      for (int y = 1; y < kHeight; ++y) {
        // In numbers, white FFFFFF XOR green 008000 is FF7FFF, and XOR white it is 000000. Half
        // brightness serves as the limit on either side, so a pixel counts as text without having
        // to match the exact shade.
        const std::uint32_t p = at(x, y);
        // White text XOR green turns red and blue on; XOR white turns the pixel dark.
        if (x < green && (p >> 16) > 0x80 && (p & 0xFF) > 0x80) ++textOverGreen;
        if (x >= green && (p >> 16) < 0x80 && ((p >> 8) & 0xFF) < 0x80) ++textOverWhite;
      }
    }
    EXPECT_EQ(greenPixels, std::max(0, green - 1));
    // At either end of the run the whole text stands over a single part, so the count for the
    // other part must be exactly zero. Only the middle fraction can show that the inversion
    // changes within the text.
    if (fraction == 0.0) {
      EXPECT_EQ(textOverGreen, 0);
      EXPECT_GT(textOverWhite, 20);
    } else if (fraction == 1.0) {
      EXPECT_GT(textOverGreen, 20);
      EXPECT_EQ(textOverWhite, 0);
    } else {
      EXPECT_GT(textOverGreen, 5) << "the text starts over the green part";
      EXPECT_GT(textOverWhite, 5) << "and ends over the white part";
    }
  }
  // The fraction is given as a percentage with two decimals, and whole numbers keep their zeros.
  EXPECT_EQ(ProgressText(0.1234), "12.34%");
  EXPECT_EQ(ProgressText(1.0), "100.00%");
}

// On a dark list the bar's track is the list's field, not a white bar, and the percentage is white
// over both parts.
TEST_F(ProgressCell, ADarkTrackKeepsTheListsFieldAndWritesWhite) {
  constexpr int kWidth = 80, kHeight = 16;
  constexpr TColor kField = TColor(0x1E1815);
  TBitmap target(kWidth + 10, kHeight + 10);
  // A negative height asks for the size of the characters without the line's extra leading, as in
  // GDI. The text must fit between the frame's upper and lower edge, so that row 1 stays free for
  // the track checks.
  target.Canvas()->Font()->SetHeight(-12);
  DrawProgressCell(target.Canvas(), TRect{4, 5, 4 + kWidth, 5 + kHeight}, 0.5, kField);
  auto at = [&](int x, int y) { return Rgb(skintest::PixelOf(target, 4 + x, 4 + y)); };
  EXPECT_EQ(at(0, 0), Rgb(clHighlight));
  // Half of 80 is 40, so column 5 lies well inside the green part and column 77 well inside the
  // free track. Both are read in row 1, clear of the text.
  EXPECT_EQ(at(5, 1), 0x008000u);
  EXPECT_EQ(at(kWidth - 3, 1), Rgb(kField));
  int whiteOverGreen = 0, whiteOverField = 0;
  for (int y = 1; y < kHeight; ++y)
    for (int x = 1; x < kWidth; ++x) {
      const std::uint32_t p = at(x, y);
      // Counts a pixel as white only if all three channels reach 0xB0. The green 008000 and the
      // field 15181E both fail that, so neither part of the bar can be taken for text. The next
      // line then adds to the counter of the half the pixel stands in.
      if ((p >> 16) < 0xB0 || ((p >> 8) & 0xFF) < 0xB0 || (p & 0xFF) < 0xB0) continue;
      ++(x < kWidth / 2 ? whiteOverGreen : whiteOverField);
    }
  EXPECT_GT(whiteOverGreen, 5);
  EXPECT_GT(whiteOverField, 5);
}

// ---- the window ----

class MainWindow : public apptest::ProgramTest {
 protected:
  // Brings the program up in the order its parts need one another: the platform, the libraries,
  // the application object, then the resource form with skins and profiles, and the main window
  // last, because that window fills its profile chooser from the resource form's manager. The
  // failed asserts leave early; TearDown still runs after them, which is why it checks both forms
  // for null.
  void SetUp() override {
    apptest::ProgramTest::SetUp();
    libraries_ = std::make_unique<LibraryStartUp>();
    application_ = std::make_unique<ApplicationScope>();
    Application->Initialize();
    ResourceForm = TForm::Create<TResourceForm>(Application, ProgramSkinFolder());
    ASSERT_TRUE(ResourceForm->LoadMainSkin());
    ASSERT_TRUE(ResourceForm->LoadFormSkin());
    ResourceForm->LoadProfilesAndLists();
    // The tests take profiles by number: jobs are made with profile 0, and the profile editor test
    // deletes profiles 0 and 1 and still needs others left to offer.
    ASSERT_GT(ResourceForm->ProfileManager()->GetCount(), 3);
    form = TForm::Create<TMainForm>(Application);
    form->Show();
    host().PumpUntilIdle();
  }
  void TearDown() override {
    // Lets pending messages run while their window still exists. After that everything goes in the
    // reverse of the order in SetUp: the main window before the resource form it draws from, then
    // the application, then the libraries.
    host().PumpUntilIdle();
    if (form) form->Free();
    // Also the convention for the tests: one that frees the window itself sets this pointer to
    // null, or puts a new window in it, so that TearDown does not free the same window twice.
    form = nullptr;
    if (ResourceForm) ResourceForm->Free();
    application_.reset();
    libraries_.reset();
    apptest::ProgramTest::TearDown();
  }

  HeadlessInput input() { return HeadlessInput(host()); }
  // Converts a point of the window to the screen coordinates that HeadlessInput works in. Within
  // this fixture the name hides the library's global Screen object, so a test that wants the
  // active form has to write ::Screen.
  POINT Screen(int x, int y) {
    const TPoint p = form->ClientToScreen(TPoint{x, y});
    return POINT{p.x, p.y};
  }
  // Jobs named "/videos/clip<i>.avi" with the first profile, targets in the output folder.
  void AddJobs(int count) {
    // The jobs are numbered on from the current length of the list, so a second call after
    // AddJobs(2) starts with clip2.avi. Each gets its own clone of the first profile, and its
    // target is made before the move, after which `job` is empty.
    TVideoProfile* profile = ResourceForm->ProfileManager()->GetProfile(0);
    for (int i = 0; i < count; ++i) {
      auto job = JobOf("/videos/clip" + std::to_string(form->Jobs().size()) + ".avi", profile->Clone());
      job->OutputPath = form->ConversionQueue().MakeTargetPath(*job);
      form->ConversionQueue().AddJob(std::move(job));
    }
    // Brings the rows and the enabled state up to date as the window's own commands do. This
    // happens even when `count` is zero, so a call that tops the list up to a given length may
    // find nothing to add.
    form->RefreshFileList();
    form->UpdateControls();
    host().PumpUntilIdle();
  }
  void Select(std::initializer_list<int> rows) {
    // Replaces the selection rather than adding to it. The rows are selected through their items,
    // not by clicks, so the rows need not be in view; their numbers must exist in the list.
    form->lvFileList->ClearSelection();
    for (int row : rows) form->lvFileList->Items()->Item(row)->SetSelected(true);
    host().PumpUntilIdle();
  }
  std::vector<std::string> Sources() const {
    std::vector<std::string> names;
    // The jobs are read from the queue, not from the list's rows, so this gives the order in which
    // they would be converted.
    for (const auto& job : form->Jobs()) names.push_back(job->Source.GetFileName());
    return names;
  }
  std::vector<int> SelectedRows() const {
    std::vector<int> rows;
    for (int i = 0; i < form->lvFileList->Items()->Count(); ++i)
      if (form->lvFileList->Items()->Item(i)->Selected()) rows.push_back(i);
    return rows;
  }
  // Whether the skin button `id` is enabled.
  bool SkinButtonEnabled(const std::string& id) {
    // A name the skin does not know is reported as a failure and then counts as disabled, so the
    // test goes on without touching a null object.
    TspActiveSkinObject* object = form->DSF->ObjectByName(id);
    EXPECT_NE(object, nullptr) << id;
    return object && object->FIsEnabled;
  }
  // The skin object's rectangle on the window.
  TRect ObjectRect(const std::string& id) {
    TspActiveSkinObject* object = form->DSF->ObjectByName(id);
    EXPECT_NE(object, nullptr) << id;
    return object ? object->ObjectRect : TRect{};
  }
  POINT CenterOf(const std::string& id) {
    // The skin places its objects in window coordinates. The centre is worked out at the time of
    // the call, so a test that moves the window has to do so before it asks for the point.
    const TRect r = ObjectRect(id);
    return Screen(int(r.left + r.right) / 2, int(r.top + r.bottom) / 2);
  }

  // Drags the divider at the right of the header's `column` by `by` pixels, as the user does.
  void DragDivider(int column, int by) {
    HWND header = form->lvFileList->HeaderHandle();
    ASSERT_NE(header, nullptr);
    // The section's rectangle is in the header's own coordinates. Its right edge is the divider,
    // and both ends of the drag are turned into screen points separately below. The divider must
    // be in view, so columns past the list's edge need a scroll first.
    RECT section{};
    Header_GetItemRect(header, column, &section);
    POINT from{section.right, (section.top + section.bottom) / 2}, to{section.right + by, from.y};
    ClientToScreen(header, &from);
    ClientToScreen(header, &to);
    // The header takes the pointer once it has the press: the drag may leave the list.
    input().Press(from);
    host().PumpUntilIdle();
    // The press, the move and the release are each pumped on their own, so the header has begun
    // its drag before the pointer moves and has followed it before the button goes up.
    input().MoveMouse(to);
    host().PumpUntilIdle();
    input().Release(to);
    host().PumpUntilIdle();
  }

  // Owned by hand, not by a smart pointer: it is valid from the end of SetUp until TearDown or the
  // test frees it.
  TMainForm* form = nullptr;

 private:
  // Kept behind pointers so that TearDown can end them at a chosen moment, after both forms are
  // gone and before the platform is, instead of in the fixture's destructor.
  std::unique_ptr<LibraryStartUp> libraries_;
  std::unique_ptr<ApplicationScope> application_;
};

// With jobs every column keeps its width (the output file and the profile had none, and showed
// nowhere): the first five fill the list, the rest lie past it, reached by the sideways bar; no
// caption is cut to make them fit, beside the vertical bar either.
TEST_F(MainWindow, EmptyListHidesTheLastColumnsJobsShowEveryColumnReachedSideways) {
  // The columns are counted first because the checks go by position: the first five form the first
  // screen, and the three from jcEstimate on have no width while the list is empty.
  TListColumns* columns = form->lvFileList->Columns();
  ASSERT_EQ(columns->Count(), 8);
  EXPECT_TRUE(form->FileListBackgroundPanel->Visible());
  EXPECT_EQ(form->FileListBackgroundPanel->Parent(), form->lvFileList);
  EXPECT_GT(form->FileListBackgroundPanel->Top(), 10) << "under the header";
  for (int k = 5; k < 8; ++k) EXPECT_EQ(columns->Items(k)->Width(), 0) << k;
  EXPECT_FALSE(form->spSkinScrollBarH->Visible()) << "the empty list fits";
  TBitmap measure(1, 1);
  measure.Canvas()->Font()->Assign(form->lvFileList->Font());
  for (int jobs : {2, 40, 400}) {
    SCOPED_TRACE(std::to_string(jobs) + " jobs");
    // Tops the list up instead of refilling it: 2 rows, then 38 more, then 360 more. The first
    // step fits without the vertical bar, and the other two need it, so the widths are checked in
    // both cases.
    AddJobs(jobs - int(form->Jobs().size()));
    EXPECT_FALSE(form->FileListBackgroundPanel->Visible());
    EXPECT_EQ(form->spSkinScrollBarV->Visible(), jobs > 20);
    EXPECT_EQ(columns->Items(jcEstimate)->Width(), 140);
    EXPECT_EQ(columns->Items(jcOutputFile)->Width(), 200);
    EXPECT_EQ(columns->Items(jcProfile)->Width(), 250);
    int firstFive = 0, total = 0;
    for (int k = 0; k < columns->Count(); ++k) {
      const int width = columns->Items(k)->Width();
      // The caption is measured with the list's own font, and the six pixels stand for the space
      // around it. A column that passes shows its heading without cutting it.
      EXPECT_GE(width, measure.Canvas()->TextWidth(columns->Items(k)->Caption()) + 6) << "caption cut " << k;
      total += width;
      if (k < jcEstimate) firstFive += width;
    }
    // The sum must be exact, not just large enough. The source file column takes up the difference
    // when the vertical bar narrows the list: with the widths in the column tests, a list going
    // from 510 to 491 pixels takes the source file from 170 to 151.
    EXPECT_EQ(firstFive, form->lvFileList->ClientWidth());
    EXPECT_GT(total, form->lvFileList->ClientWidth());
    EXPECT_TRUE(form->spSkinScrollBarH->Visible());
  }
}

// A divider dragged on the header stays: the list's refreshes (each second of a run, each added
// job, each change of the selection) put it back no more.
TEST_F(MainWindow, ADividerTheUserDragsStaysThroughRefreshes) {
  AddJobs(2);
  TListColumns* columns = form->lvFileList->Columns();
  for (int column : {int(jcSourceFile), int(jcOutputFile)}) {
    SCOPED_TRACE(column);
    // Scroll moves by a distance. The output file's divider lies past the right edge until the
    // list has moved, and the large negative value brings the list back to its left end for the
    // source file.
    form->lvFileList->Scroll(column == jcOutputFile ? 400 : -1000, 0);
    host().PumpUntilIdle();
    const int before = columns->Items(column)->Width();
    DragDivider(column, 40);
    ASSERT_EQ(columns->Items(column)->Width(), before + 40);
    // Three things that lay out the columns again: the refresh, the update of the controls, and a
    // job added through the helper. Had any of them gone back to the computed widths, the 40
    // pixels would be lost.
    form->RefreshFileList();
    form->UpdateControls();
    AddJobs(1);
    host().PumpUntilIdle();
    EXPECT_EQ(columns->Items(column)->Width(), before + 40);
  }
}

// Clear Tasks with a widened column and the list scrolled to its end leaves no offset behind:
// the empty list's header starts with its first caption, and the next jobs open at their left
// edge, their names whole from the start.
TEST_F(MainWindow, ClearingAWidenedScrolledListBringsItBackToItsLeftEdge) {
  AddJobs(40);
  TspSkinListView* list = form->lvFileList;
  HWND header = list->HeaderHandle();
  // The expected width is noted before the drag, since the same number has to hold twice: right
  // after the drag, and again once the list has been emptied and filled.
  const int widened = list->Columns()->Items(jcSourceFile)->Width() + 60;
  DragDivider(jcSourceFile, 60);
  ASSERT_EQ(list->Columns()->Items(jcSourceFile)->Width(), widened);
  list->Scroll(4000, 0);
  host().PumpUntilIdle();
  // Makes sure that the list really is scrolled before it is cleared; without an offset the checks
  // for zero below would prove nothing.
  ASSERT_GT(GetScrollPos(list->Handle(), SB_HORZ), 300);
  // Where the header's left edge lies in the list. The header is a window of its own that slides
  // left as the list scrolls, so it can be out of place although the scroll position reads zero;
  // both are therefore checked.
  auto headerX = [&] {
    POINT origin{0, 0};
    MapWindowPoints(header, list->Handle(), &origin, 1);
    return int(origin.x);
  };
  // The clear command asks first, and the recording message box gives this answer. Without it the
  // jobs would not be cleared.
  boxes->answers = {IDYES};
  form->actClearTasks->Execute();
  host().PumpUntilIdle();
  ASSERT_TRUE(form->Jobs().empty());
  EXPECT_EQ(GetScrollPos(list->Handle(), SB_HORZ), 0);
  EXPECT_EQ(headerX(), 0) << "the empty list shows its first caption";
  AddJobs(40);
  EXPECT_EQ(list->Columns()->Items(jcSourceFile)->Width(), widened) << "the dragged width stays";
  EXPECT_EQ(GetScrollPos(list->Handle(), SB_HORZ), 0);
  EXPECT_EQ(headerX(), 0);
  EXPECT_EQ(form->spSkinScrollBarH->Position(), 0) << "the bar follows";
}

// The columns past the list come into view by Left and Right, by the sideways wheel, by the wheel
// with Shift held and by the sideways bar, the header moving with the rows.
TEST_F(MainWindow, TheLastColumnsComeIntoViewByKeysBothWheelsAndTheSideBar) {
  AddJobs(3);
  TspSkinListView* list = form->lvFileList;
  list->SetFocus();
  host().PumpUntilIdle();
  SCROLLINFO info;
  info.fMask = SIF_RANGE | SIF_PAGE;
  GetScrollInfo(list->Handle(), SB_HORZ, &info);
  // The furthest position a scroll bar can reach is its maximum less the page, plus one, because
  // the maximum itself is the last unit shown. With a range up to 999 and a page of 510 that is
  // 490.
  const int end = info.nMax - int(info.nPage) + 1;
  ASSERT_GT(end, 200);
  auto onScreen = [](TControl* control, int x, int y) {
    const TPoint p = control->ClientToScreen(TPoint{x, y});
    return POINT{p.x, p.y};
  };
  const POINT overRows = onScreen(list, 60, 40);
  TspSkinScrollBar* bar = form->spSkinScrollBarH;
  // A point near the bar's right end, in the track beyond the thumb while the list is at its left,
  // so that a click there moves the view towards the last columns.
  const POINT barTrack = onScreen(bar, bar->Width() - 30, bar->Height() / 2);
  struct Way {
    const char* name;
    std::function<void()> step;
  } ways[] = {
      {"Right", [&] { input().Key(VK_RIGHT); }},
      {"the sideways wheel", [&] { input().Wheel(overRows, 1, HeadlessInput::WheelAxis::Horizontal); }},
      {"Shift and the wheel", [&] {
         input().KeyDown(VK_SHIFT);
         input().Wheel(overRows, -1);
         input().KeyUp(VK_SHIFT);
       }},
      {"the bar's track", [&] { input().Click(barTrack); }},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    // Each way starts from the left end, or the first one would have done the work of all the
    // others.
    list->Scroll(-2000, 0);
    host().PumpUntilIdle();
    ASSERT_EQ(GetScrollPos(list->Handle(), SB_HORZ), 0);
    // Ends as soon as the last position is reached, and after 200 steps in any case, so a way that
    // does not move the list fails the check below instead of looping for ever.
    for (int i = 0; i < 200 && GetScrollPos(list->Handle(), SB_HORZ) < end; ++i) {
      way.step();
      host().PumpUntilIdle();
    }
    EXPECT_EQ(GetScrollPos(list->Handle(), SB_HORZ), end);
    EXPECT_EQ(form->spSkinScrollBarH->Position(), end) << "the bar follows";
    // The profile's column ends at the list's edge, its caption over its cells.
    RECT profile{};
    Header_GetItemRect(list->HeaderHandle(), jcProfile, &profile);
    POINT right{profile.right, 0};
    MapWindowPoints(list->HeaderHandle(), list->Handle(), &right, 1);
    // The header's section is measured, not the scroll position alone: at the end of the range the
    // last column's right edge must meet the list's edge, with no gap after it and nothing left
    // beyond.
    EXPECT_EQ(right.x, list->ClientWidth());
  }
  for (int i = 0; i < 200 && GetScrollPos(list->Handle(), SB_HORZ) > 0; ++i) {
    input().Key(VK_LEFT);
    host().PumpUntilIdle();
  }
  EXPECT_EQ(GetScrollPos(list->Handle(), SB_HORZ), 0) << "Left brings the first columns back";
  // No row was selected at the start, and the arrow keys that scroll could also have moved a
  // selection.
  EXPECT_EQ(list->Selected(), nullptr) << "the keys scrolled, they chose no row";
}

// Each column ends at a divider that reads against the header's face (3:1): the captions show
// which column they stand over.
TEST_F(MainWindow, TheHeaderShowsADividerAtEachColumnsEdge) {
  AddJobs(2);
  HWND header = form->lvFileList->HeaderHandle();
  ASSERT_NE(header, nullptr);
  // Pixels are read from a picture of the whole window, so points in the header have to be mapped
  // to the window before they are looked up.
  auto shot = host().CaptureWindow(form->Handle());
  ASSERT_TRUE(shot);
  for (int k = 0; k < kJobColumnCount; ++k) {
    RECT section{};
    Header_GetItemRect(header, k, &section);
    // Stops at the first column that ends beyond the list, because its divider is not in the
    // picture. The columns after it lie further right still.
    if (section.right > form->lvFileList->ClientWidth()) break;
    SCOPED_TRACE(k);
    // The divider is the section's last column of pixels; the caption stops short of the one before.
    POINT points[] = {{section.right - 1, (section.top + section.bottom) / 2}, {section.right - 2, 0}};
    // The second point takes its height from the first, one pixel to the left of the divider, so
    // the two readings are neighbours on the same row of the header.
    points[1].y = points[0].y;
    MapWindowPoints(header, form->Handle(), points, 2);
    // The mask drops the top byte of the surface's pixels, leaving the 0xRRGGBB value that the
    // contrast function compares.
    const std::uint32_t divider = shot->Pixel(points[0].x, points[0].y) & 0xFFFFFF,
                        face = shot->Pixel(points[1].x, points[1].y) & 0xFFFFFF;
    EXPECT_GE(testsupport::ContrastRatio(divider, face), 3.0) << std::hex << divider << " on " << face;
  }
}

// A selected row's texts stand where they would unselected, and a path cut by the list's edge
// is cut there alike: the selection only changes the colours.
TEST_F(MainWindow, ASelectedRowsTextsStandWhereTheOthersDo) {
  // Both rows hold the same texts and differ only in the selection, so any difference in where the
  // text stands comes from how a selected row is drawn. The paths are long enough to be cut.
  for (int i = 0; i < 2; ++i) {
    auto job = JobOf("/videos/a folder with a long name/day two/harbour at night.avi",
                     ResourceForm->ProfileManager()->GetProfile(0)->Clone());
    job->OutputPath = "/output/another folder with a long name/harbour at night.mp4";
    form->ConversionQueue().AddJob(std::move(job));
  }
  host().PumpUntilIdle();
  for (int scrolled : {0, 300}) {
    SCOPED_TRACE(scrolled);
    Select({1});
    // Scroll is relative, so the list goes back to its left end before it moves to the wanted
    // position. At 300 the later columns are compared as well.
    form->lvFileList->Scroll(-2000, 0);
    form->lvFileList->Scroll(scrolled, 0);
    host().PumpUntilIdle();
    auto shot = host().CaptureWindow(form->Handle());
    ASSERT_TRUE(shot);
    // Per row, the columns of pixels that hold text: pixels past halfway from the row's fill (its
    // most common shade) to its text (its lightest), so that either row's colours read alike.
    auto textColumns = [&](int row) {
      // The top and bottom three pixels of the row are left out below, so that lines or edges
      // drawn there do not count as text.
      const TRect bounds = form->lvFileList->Items()->Item(row)->DisplayRect(drBounds);
      // Past the icon, whose colours are its own.
      const int left = 24, right = form->lvFileList->ClientWidth() - 2;
      std::vector<std::vector<int>> shade(std::size_t(right - left));
      std::map<int, int> count;
      int lightest = 0;
      for (int x = left; x < right; ++x)
        for (int y = bounds.top + 3; y < bounds.bottom - 3; ++y) {
          POINT p{x, y};
          MapWindowPoints(form->lvFileList->Handle(), form->Handle(), &p, 1);
          const std::uint32_t rgb = shot->Pixel(p.x, p.y);
          const int value = int((rgb >> 16 & 0xFF) + (rgb >> 8 & 0xFF) + (rgb & 0xFF)) / 3;
          shade[std::size_t(x - left)].push_back(value);
          ++count[value];
          lightest = std::max(lightest, value);
        }
      // The most common shade is taken as the background, as text covers the smaller part of a
      // row. The selected and the plain row have different fills, and each is measured against its
      // own.
      const int fill = std::max_element(count.begin(), count.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
      std::vector<int> columns;
      for (int x = left; x < right; ++x)
        for (int value : shade[std::size_t(x - left)])
          if (2 * (value - fill) > lightest - fill) {
            columns.push_back(x);
            break;
          }
      return columns;
    };
    const std::vector<int> plain = textColumns(0), selected = textColumns(1);
    // Two empty lists would be equal too, so the plain row must first be shown to hold a good
    // amount of text.
    EXPECT_GT(plain.size(), 100u);
    EXPECT_EQ(plain, selected);
  }
}

// The row under the pointer hints its source's and its target's whole paths, one a line.
TEST_F(MainWindow, ARowsHintHoldsItsSourceAndItsTargetWhole) {
  AddJobs(2);
  TConvertJob* job = form->Job(1);
  // Changed on the job without a refresh of the list, so the hint has to come from the job itself
  // when the pointer arrives, and it must hold the path whole although the cell has no room for
  // it.
  job->OutputPath = "/a folder of its own/with a long name/day three/clip1_1.mp4";
  const TRect row = form->lvFileList->Items()->Item(1)->DisplayRect(drBounds);
  const TPoint at = form->lvFileList->ClientToScreen(TPoint{50, (row.top + row.bottom) / 2});
  input().MoveMouse(POINT{at.x, at.y});
  host().PumpUntilIdle();
  const std::string hint = form->lvFileList->Hint();
  // Takes the short hint, the part before the bar. If there is no bar, find returns npos and the
  // whole text is compared.
  const std::string shown = hint.substr(0, hint.find('|'));
  EXPECT_EQ(shown, "Source File: /videos/clip1.avi\nOutput File: " + job->OutputPath);
}

// The tool buttons are the skin's objects: the pointer resting on one shows the skin's hint for
// it in the skinned hint window, and leaving it takes the hint away.
TEST_F(MainWindow, AToolButtonUnderThePointerShowsItsHint) {
  // The hint window serves the application's main form, as the program makes this one.
  form->Free();
  // CreateForm stores the new window in the pointer it is given, and the first form made through
  // it becomes the application's main form. The window SetUp built came from TForm::Create
  // instead, so it is freed and made anew here; TearDown frees this one as usual.
  Application->CreateForm(form);
  ASSERT_EQ(Application->MainForm(), form);
  form->Show();
  host().PumpUntilIdle();
  // Gives an empty text while no hint is on the screen, even if the hint window still exists with
  // its last caption, so the same check serves for shown and gone.
  const auto hintShown = [&] {
    TspSkinHintWindow* window = form->spSkinHint->HintWindow();
    return window && form->spSkinHint->IsVisible() ? window->Caption() : std::string();
  };
  // The pointer first rests on a place without a hint, so that moving to the button counts as
  // entering it. The headless clock is then moved past the hint pause, with 200 ms to spare,
  // instead of waiting.
  input().MoveMouse(Screen(300, 505));
  host().AdvanceTime(100);
  input().MoveMouse(Screen(33, 60));
  host().AdvanceTime(std::max(Application->HintPause, 1) + 200);
  EXPECT_EQ(hintShown(), "Add video files");
  input().MoveMouse(Screen(300, 505));
  host().AdvanceTime(200);
  EXPECT_EQ(hintShown(), "");
}

// Rows added to the queue without any command of the window: its announcement redraws the list,
// and the picture goes, so a click reaches a row.
TEST_F(MainWindow, TheEmptyListsPictureGoesWithTheRowsWhoeverAddsThem) {
  for (int i = 0; i < 2; ++i) {
    auto job = JobOf("/videos/clip" + std::to_string(i) + ".avi", ResourceForm->ProfileManager()->GetProfile(0)->Clone());
    form->ConversionQueue().AddJob(std::move(job));
  }
  // Checked before the messages are pumped: the rows must be there as soon as AddJob returns,
  // while the picture and the widths are looked at after the pump.
  EXPECT_EQ(form->lvFileList->Items()->Count(), 2);
  host().PumpUntilIdle();
  EXPECT_FALSE(form->FileListBackgroundPanel->Visible());
  EXPECT_GT(form->lvFileList->Columns()->Items(5)->Width(), 0);
  const TRect row = form->lvFileList->Items()->Item(1)->DisplayRect(drBounds);
  const TPoint at = form->lvFileList->ClientToScreen(TPoint{40, (row.top + row.bottom) / 2});
  // A real click at the row's place, because a picture still lying over the list would take it,
  // even if the list had its rows underneath.
  input().Click(POINT{at.x, at.y});
  host().PumpUntilIdle();
  EXPECT_EQ(SelectedRows(), std::vector<int>{1}) << "the click landed on the picture";
  // The way back is checked without a pump: clearing the queue must at once empty the rows, show
  // the picture and hide the last columns.
  form->ConversionQueue().Clear();
  EXPECT_EQ(form->lvFileList->Items()->Count(), 0);
  EXPECT_TRUE(form->FileListBackgroundPanel->Visible());
  EXPECT_EQ(form->lvFileList->Columns()->Items(5)->Width(), 0);
}

// The pointer over a row gives the list its hint: a failed job's says why it failed, as the
// end-of-run message did; the next row's, of a queued job, says nothing of it.
TEST_F(MainWindow, AFailedRowsHintSaysWhyAfterTheRun) {
  AddJobs(2);
  TConvertJob& failed = *form->Jobs()[0];
  failed.State = jsProcessing;
  // Runs in this thread and ends at once with a recorded reason, so the row is tested after a
  // genuine failure without a run of the queue.
  failed.Convert();  // no such source
  ASSERT_EQ(failed.State.load(), jsFailed);
  form->RefreshFileList();
  host().PumpUntilIdle();
  // Moves the pointer over the row and returns the hint the list then holds. The list has one hint
  // for all its rows, changed as the pointer moves, so it has to be read after the pump and before
  // the next move.
  auto hintOver = [&](int row) {
    const TRect box = form->lvFileList->Items()->Item(row)->DisplayRect(drBounds);
    const TPoint at = form->lvFileList->ClientToScreen(TPoint{40, (box.top + box.bottom) / 2});
    input().MoveMouse(POINT{at.x, at.y});
    host().PumpUntilIdle();
    return form->lvFileList->Hint();
  };
  const std::string cause = "Failed: cannot convert: the file does not exist";
  const std::string hint = hintOver(0);
  EXPECT_EQ(GetShortHint(hint), "Source File: /videos/clip0.avi\nOutput File: " + failed.OutputPath + "\n" + cause);
  // 17 is the length of "/videos/clip0.avi". The long hint is tested only at its two ends, the
  // source at the start and the cause at the finish, so its middle may change without breaking the
  // test.
  EXPECT_EQ(GetLongHint(hint).substr(0, 17), "/videos/clip0.avi") << hint;
  EXPECT_EQ(GetLongHint(hint).substr(GetLongHint(hint).size() - cause.size()), cause) << hint;
  EXPECT_EQ(hintOver(1).find("Failed"), std::string::npos) << hintOver(1);
}

TEST_F(MainWindow, RemovingRowsOneAndThreeOfFiveSelectsTheNewLastRow) {
  AddJobs(5);
  // Two rows with one between them bring out the shift in numbering: once row 1 has gone, index 3
  // means clip4, so a removal that went upwards by the old numbers would take the wrong job. The
  // row left selected is 2, the last of the three that remain.
  Select({1, 3});
  form->actDelete->Execute();
  EXPECT_EQ(Sources(), (std::vector<std::string>{"/videos/clip0.avi", "/videos/clip2.avi", "/videos/clip4.avi"}));
  EXPECT_EQ(form->lvFileList->Items()->Count(), 3);
  EXPECT_EQ(SelectedRows(), std::vector<int>{2});
  // And the last one of a one-row list leaves nothing selected.
  Select({0, 1, 2});
  form->actDelete->Execute();
  EXPECT_TRUE(form->Jobs().empty());
  EXPECT_TRUE(SelectedRows().empty());
  EXPECT_TRUE(form->FileListBackgroundPanel->Visible());
}

TEST_F(MainWindow, UpAndDownMoveOneRowAndNeverPastTheEnds) {
  AddJobs(3);
  const std::vector<std::string> start = Sources();
  // The first and last rows have nowhere to go in these directions, and the command must leave the
  // order alone rather than wrap round or step outside the list.
  Select({0});
  form->actUp->Execute();
  EXPECT_EQ(Sources(), start);
  Select({2});
  form->actDown->Execute();
  EXPECT_EQ(Sources(), start);
  Select({0, 1});
  form->actDown->Execute();
  form->actUp->Execute();
  EXPECT_EQ(Sources(), start) << "two rows selected move nothing";
  // With the jobs called a, b and c, moving the middle one up gives b, a, c. The selection goes
  // with the job to row 0, which lets the two moves down that follow act on the same job: a, b, c
  // and then a, c, b.
  Select({1});
  form->actUp->Execute();
  EXPECT_EQ(Sources(), (std::vector<std::string>{start[1], start[0], start[2]}));
  EXPECT_EQ(SelectedRows(), std::vector<int>{0});
  form->actDown->Execute();
  form->actDown->Execute();
  EXPECT_EQ(Sources(), (std::vector<std::string>{start[0], start[2], start[1]}));
  EXPECT_EQ(SelectedRows(), std::vector<int>{2});
}

TEST_F(MainWindow, ChooserFillsByFormatWithClonesAndIcons) {
  TProfileManager* manager = ResourceForm->ProfileManager();
  TspComboExItems* items = form->cbOutputProfile->ItemsEx();
  ASSERT_EQ(items->Count(), manager->GetCount());
  // The chooser's order of formats. The manager may hold its profiles in another order, so items
  // are compared with it by what they contain and not by position.
  const TProfileFormat order[] = {pf3GP, pfAVI, pfMPEG, pfMP4, pfWMV, pfReal, pfMOV, pfFLV};
  const std::map<TProfileFormat, int> icons = {{pf3GP, 0}, {pfAVI, 1}, {pfFLV, 2}, {pfMOV, 3},
                                               {pfMP4, 4}, {pfMPEG, 5}, {pfReal, 6}, {pfWMV, 7}};
  // Moves forward only. A format with no profile is skipped, but an item whose format comes
  // earlier in the order than the one before it runs the counter to 8 and fails the assert.
  int rank = 0;
  for (int i = 0; i < items->Count(); ++i) {
    TVideoProfile* profile = MainFormTestPeer::ComboProfile(*form, i);
    ASSERT_NE(profile, nullptr);
    while (rank < 8 && order[rank] != profile->Format) ++rank;
    ASSERT_LT(rank, 8) << "item " << i << " out of the format order";
    EXPECT_EQ(items->GetItem(i)->Caption(), profile->ProfileName);
    EXPECT_EQ(items->GetItem(i)->ImageIndex(), icons.at(profile->Format));
    // The item's data pointer and the profile the window looks up must be the same object, so that
    // a choice leads to the profile whose name is shown. The loop below then shows that this
    // object is not the manager's own.
    EXPECT_EQ(items->GetItem(i)->Data(), profile);
    for (int m = 0; m < manager->GetCount(); ++m) EXPECT_NE(profile, manager->GetProfile(m)) << "a clone";
  }
  EXPECT_EQ(form->cbOutputProfile->ItemIndex(), 0);
  EXPECT_EQ(form->IconImageList->Count(), 8);
  EXPECT_EQ(form->cbOutputProfile->ListBoxWidth, 600);
}

TEST_F(MainWindow, AChoiceWithThreeRowsSelectedRequeuesEachWithItsOwnClone) {
  AddJobs(4);
  // Set to completed so that the return to the queue can be seen, and so that row 1, which is not
  // selected, has a state worth keeping.
  for (const auto& job : form->Jobs()) job->State = jsCompleted;
  Select({0, 2, 3});
  const int last = form->cbOutputProfile->ItemsEx()->Count() - 1;
  form->cbOutputProfile->SetItemIndex(last);
  MainFormTestPeer::ApplyProfileToSelected(*form);
  TVideoProfile* chosen = MainFormTestPeer::ComboProfile(*form, last);
  // Collects the profiles already met. Jobs must not share one object with each other or with the
  // chooser, or a later change to one job's settings would reach the others.
  std::vector<TVideoProfile*> seen;
  for (int row : {0, 2, 3}) {
    TConvertJob* job = form->Job(row);
    EXPECT_EQ(job->State.load(), jsQueue);
    ASSERT_NE(job->GetProfile(), nullptr);
    EXPECT_TRUE(job->GetProfile()->IsEqual(*chosen));
    EXPECT_NE(job->GetProfile(), chosen);
    for (TVideoProfile* other : seen) EXPECT_NE(job->GetProfile(), other);
    seen.push_back(job->GetProfile());
    // A new profile can mean a new file type, so the target is made again with that profile's
    // extension, in the output folder and under the source's name.
    EXPECT_EQ(job->OutputPath, form->ConversionQueue().OutputFolder() + "clip" + std::to_string(row) + chosen->DefaultExt());
  }
  EXPECT_EQ(form->Job(1)->State.load(), jsCompleted) << "an unselected job keeps its state";
}

// The DirectShow back-end decodes first streams only: switching a job to it with another stream
// chosen says which choice goes; without one, or back to the built-in decoder, nothing is said.
TEST_F(MainWindow, SwitchingToDirectShowSaysWhichStreamChoiceIsDropped) {
  // The stream indices count from zero and the message counts from one, so index 1 is named as
  // stream 2. Index 0 is the first stream, which DirectShow decodes anyway, and so is not
  // mentioned.
  struct Case {
    const char* name;
    TDecoderKind kind;
    std::int32_t video, audio;
    const char* dropped;  // empty: no message
  };
  const Case cases[] = {
      {"second audio", dkDirectShow, 0, 1, "audio stream 2"},
      {"both second", dkDirectShow, 1, 1, "video stream 2 and audio stream 2"},
      {"first streams", dkDirectShow, 0, 0, ""},
      {"built-in keeps the choice", dkBuiltIn, 1, 1, ""},
  };
  // A real file with several streams is analysed, so that index 1 stands for a stream that exists.
  auto made = std::make_unique<TConvertJob>(testsupport::FixturePath(testsupport::MediaFixture::kMultiStream));
  ASSERT_TRUE(made->AnalyseSource());
  made->SetProfile(ResourceForm->ProfileManager()->GetProfile(0)->Clone());
  // Taken before the job is moved into the queue. The move hands over the pointer and not the job,
  // so the reference stays good while the job is in the list.
  TConvertJob& job = *made;
  form->ConversionQueue().AddJob(std::move(made));
  form->RefreshFileList();
  Select({0});
  for (const Case& c : cases) {
    // One job and one recorder serve all the rows of the table, so the old messages are cleared
    // and both indices set again before each switch.
    boxes->calls.clear();
    job.Settings.VideoStreamIndex = c.video;
    job.Settings.AudioStreamIndex = c.audio;
    if (c.kind == dkDirectShow)
      MainFormTestPeer::actDirectShowModeExecute(*form);
    else
      MainFormTestPeer::actBuiltInDecoderModeExecute(*form);
    EXPECT_EQ(job.Source.GetDecoderKind(), c.kind) << c.name;
    if (*c.dropped == 0) {
      EXPECT_TRUE(boxes->calls.empty()) << c.name;
      continue;
    }
    ASSERT_EQ(boxes->calls.size(), 1u) << c.name;
    EXPECT_NE(boxes->calls[0].text.find(std::string("the choice of ") + c.dropped + " is dropped"), std::string::npos)
        << boxes->calls[0].text;
    // Saying that the choice is dropped is not enough: the setting itself must be back on the
    // first stream when the command returns.
    EXPECT_EQ(job.Settings.AudioStreamIndex, 0) << c.name << ": the job shows what will be converted";
  }
}

// The arrow keys and the wheel move the chooser without opening its list: the selected job gets
// what the chooser shows, not only a choice made in the open list. Selecting a row only shows
// its job's profile and changes nothing.
TEST_F(MainWindow, TheProfileTheChooserShowsReachesTheSelectedJobHoweverItWasChosen) {
  AddJobs(2);
  form->Job(0)->State = jsCompleted;
  Select({0});
  // Both jobs carry a clone of the first profile, so selecting row 0 shows item 0. The job is
  // marked completed beforehand, and any change made by the mere selection would put it back in
  // the queue.
  ASSERT_EQ(form->cbOutputProfile->ItemIndex(), 0);
  EXPECT_EQ(form->Job(0)->State.load(), jsCompleted) << "selecting a row requeued its job";
  form->cbOutputProfile->SetFocus();
  host().PumpUntilIdle();
  // The key goes to the closed chooser and moves it from item 0 to item 1. From there the job must
  // have an equal profile, a target with its extension, and the queue state, just as after a
  // choice in the open list.
  input().Key(VK_DOWN);
  host().PumpUntilIdle();
  ASSERT_EQ(form->cbOutputProfile->ItemIndex(), 1) << "the key did not move the chooser";
  TVideoProfile* shown = MainFormTestPeer::ComboProfile(*form, 1);
  EXPECT_TRUE(form->Job(0)->GetProfile()->IsEqual(*shown));
  EXPECT_EQ(form->Job(0)->OutputPath, form->ConversionQueue().OutputFolder() + "clip0" + shown->DefaultExt());
  EXPECT_EQ(form->Job(0)->State.load(), jsQueue);
  EXPECT_FALSE(form->Job(1)->GetProfile()->IsEqual(*shown)) << "an unselected job keeps its profile";
}

TEST_F(MainWindow, SelectingARowChoosesTheEqualProfileSeveralRowsNone) {
  AddJobs(3);
  const int last = form->cbOutputProfile->ItemsEx()->Count() - 1;
  // The job gets a clone, so the chooser can find the item only by comparing the contents. With
  // two rows selected no single profile applies, which is shown as index -1.
  form->Job(1)->SetProfile(MainFormTestPeer::ComboProfile(*form, last)->Clone());
  Select({1});
  EXPECT_EQ(form->cbOutputProfile->ItemIndex(), last);
  Select({0});
  EXPECT_EQ(form->cbOutputProfile->ItemIndex(), 0);
  Select({0, 1});
  EXPECT_EQ(form->cbOutputProfile->ItemIndex(), -1);
}

// The chooser shows the profile a job converts with: settings of its own, which no listed profile
// holds, as such, never as none; after the profile editor it lists what the editor left.
TEST_F(MainWindow, TheChooserShowsAJobsOwnSettingsAndWhatTheProfileEditorLeft) {
  AddJobs(2);
  TspComboExItems* items = form->cbOutputProfile->ItemsEx();
  // The length without any extra item. A job's own settings are added at the end, so this number
  // is also the index of the added item.
  const int listed = items->Count();
  auto own = MainFormTestPeer::ComboProfile(*form, 0)->Clone();
  // One changed width is enough to make the clone unequal to the listed profiles while its name
  // stays the same; the name is then shown with the suffix.
  own->Width = 322;
  const std::string name = own->ProfileName;
  form->Job(1)->SetProfile(std::move(own));
  form->Job(1)->State = jsCompleted;
  Select({1});
  ASSERT_EQ(items->Count(), listed + 1);
  EXPECT_EQ(form->cbOutputProfile->ItemIndex(), listed);
  EXPECT_EQ(items->GetItem(listed)->Caption(), name + kOwnSettingsSuffix);
  ASSERT_NE(MainFormTestPeer::ComboProfile(*form, listed), nullptr);
  EXPECT_TRUE(MainFormTestPeer::ComboProfile(*form, listed)->IsEqual(*form->Job(1)->GetProfile()));
  EXPECT_EQ(form->Job(1)->State.load(), jsCompleted) << "showing changes nothing";
  Select({0});
  EXPECT_EQ(items->Count(), listed) << "the item goes with its job's selection";
  EXPECT_EQ(form->cbOutputProfile->ItemIndex(), 0);
  // Leaves the extra item by another way than before: from the job with its own settings straight
  // to two rows, where the item must also go.
  Select({1});
  Select({0, 1});
  EXPECT_EQ(items->Count(), listed);
  EXPECT_EQ(form->cbOutputProfile->ItemIndex(), -1);

  // The editor deletes the profile of job 0 and changes another: the chooser follows, and job 0's
  // settings, listed no more, show as its own.
  TProfileManager& manager = *ResourceForm->ProfileManager();
  // The name is copied now, because the profile that holds it is deleted by the editor function
  // below.
  const std::string deleted = manager.GetProfile(0)->ProfileName;
  // The dialogs are replaceable functions shared by the whole program. They are saved and put back
  // after the command, or later tests would open this editor.
  MainFormDialogs saved = MainDialogs();
  MainDialogs().profileEditor = [&](TComponent*) {
    std::unique_ptr<TVideoProfile> changed = manager.GetProfile(1)->Clone();
    changed->ProfileName = "Changed";
    // Profile 1 goes before profile 0: in the other order the second delete would hit a different
    // profile, as the rest move down by one. The clone was made first, so its content outlives the
    // original. In all the manager ends with one profile fewer.
    manager.DeleteProfile(1);
    manager.DeleteProfile(0);
    manager.AddProfile(std::move(changed));
  };
  Select({0});
  MainFormTestPeer::actEditProfileExecute(*form);
  MainDialogs() = saved;
  ASSERT_EQ(items->Count(), manager.GetCount() + 1);
  for (int i = 0; i < manager.GetCount(); ++i) {
    bool found = false;
    // Searches the whole chooser, since it is sorted by format and a changed profile may stand
    // elsewhere than in the manager. The limit leaves out the last item, which holds the job's own
    // settings, so that item cannot stand in for a profile that is lacking.
    for (int k = 0; k < manager.GetCount(); ++k) found = found || MainFormTestPeer::ComboProfile(*form, k)->IsEqual(*manager.GetProfile(i));
    EXPECT_TRUE(found) << manager.GetProfile(i)->ProfileName << " is offered";
  }
  // The own settings come after the listed profiles, so their index equals the number of profiles.
  EXPECT_EQ(form->cbOutputProfile->ItemIndex(), manager.GetCount());
  EXPECT_EQ(items->GetItem(manager.GetCount())->Caption(), deleted + kOwnSettingsSuffix);
}

// Each keystroke moves every target into the folder typed so far under its own file name: typing
// "sub/" after the folder once gave ".../sub/subsusb.avi", each prefix glued into the name. A
// name chosen for one job is kept.
TEST_F(MainWindow, TypingAFolderKeystrokeByKeystrokeKeepsEachTargetsName) {
  AddJobs(2);
  // A name and an extension that the profile would not produce. Both have to survive the change of
  // folder, which shows that targets are moved and not made again from the source's name.
  form->Job(1)->OutputPath = form->ConversionQueue().OutputFolder() + "my own name.3gp";
  const std::string typed = data.path() + "typed folder/sub";
  // Every prefix is set in turn, from the first character on, as the edit would report while
  // someone types. Each step must start from the file's name alone, or parts of the earlier
  // prefixes would gather in the target.
  for (size_t length = 1; length <= typed.size(); ++length) form->edtOutputFolder->SetText(typed.substr(0, length));
  EXPECT_EQ(form->ConversionQueue().OutputFolder(), typed + "/") << "the separator the typed folder lacks";
  EXPECT_EQ(form->Job(0)->OutputPath, typed + "/clip0" + form->Job(0)->GetProfile()->DefaultExt());
  EXPECT_EQ(form->Job(1)->OutputPath, typed + "/my own name.3gp");
  form->edtOutputFolder->SetText("relative");
  EXPECT_EQ(form->ConversionQueue().OutputFolder(), platform::HomeFolder() + "relative/")
      << "a relative folder lies under the home folder, not where the program started";
}

TEST_F(MainWindow, BrowseMovesEveryTargetIntoTheChosenFolderAndMakesIt) {
  platform::ScopedService<platform::RecordingFileDialog> dialogs;
  AddJobs(2);
  // Neither level of this folder exists yet, so the command has to create both. The dialog's
  // answer has no separator at the end; the folder and the edit box show it with one.
  const std::string chosen = data.path() + "new/deeper";
  dialogs->Accept({chosen});
  form->actBrowse->Execute();
  ASSERT_EQ(dialogs->requests.size(), 1u);
  EXPECT_EQ(form->ConversionQueue().OutputFolder(), chosen + "/");
  EXPECT_EQ(form->edtOutputFolder->Text(), chosen + "/");
  EXPECT_TRUE(std::filesystem::is_directory(chosen));
  EXPECT_EQ(form->Job(0)->OutputPath, chosen + "/clip0" + form->Job(0)->GetProfile()->DefaultExt());
  EXPECT_EQ(form->Job(1)->OutputPath, chosen + "/clip1" + form->Job(1)->GetProfile()->DefaultExt());
  // The next dialog is answered with a cancel, and the folder chosen before must remain.
  dialogs->Cancel();
  form->actBrowse->Execute();
  EXPECT_EQ(form->ConversionQueue().OutputFolder(), chosen + "/") << "a cancelled choice changes nothing";
}

TEST_F(MainWindow, ClearAsksAndClearsOnlyOnYes) {
  AddJobs(3);
  boxes->answers = {IDNO};
  form->actClearTasks->Execute();
  ASSERT_EQ(boxes->calls.size(), 1u);
  EXPECT_EQ(boxes->calls[0].text, "All tasks will clear, Are you sure?");
  EXPECT_EQ(boxes->calls[0].caption, "Clear Tasks");
  // MB_DEFBUTTON2 makes the second button the default, which is No in a Yes/No box. The flags are
  // compared as a whole, so losing that one would fail here even though the answer is supplied by
  // the test.
  EXPECT_EQ(boxes->calls[0].flags, UINT(MB_YESNO | MB_ICONINFORMATION | MB_DEFBUTTON2));
  EXPECT_EQ(form->Jobs().size(), 3u);
  boxes->answers = {IDYES};
  form->actClearTasks->Execute();
  EXPECT_TRUE(form->Jobs().empty());
  EXPECT_EQ(form->lvFileList->Items()->Count(), 0);
  EXPECT_TRUE(form->FileListBackgroundPanel->Visible());
}

// The question that empties the queue stands with No focused and default, as the stop question
// does: Enter and Escape keep the jobs; only Yes, by its key, clears them.
TEST_F(MainWindow, AtTheClearQuestionEnterAndEscapeKeepTheQueue) {
  // Puts the skinned message box in place of the recorder for this test, so the question opens as
  // a real window that takes keys. The earlier service comes back when this object goes out of
  // scope.
  platform::ScopedService<TspSkinMessageBox> skinned(DialogSkin(), DialogSkin());
  const struct {
    const char* name;
    UINT key;
    std::size_t left;
  } rows[] = {{"Enter", VK_RETURN, 3}, {"Escape", VK_ESCAPE, 3}, {"Y", 'Y', 0}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Fills the list up to three jobs. After Enter and Escape there are still three, so nothing is
    // added; the row that empties the list comes last.
    AddJobs(3 - int(form->Jobs().size()));
    bool asked = false;
    // The command does not return until the question is answered, so the checks and the key press
    // are given to the host beforehand as a script, which runs while the box is waiting.
    host().SetScript({[&] {
      auto* box = dynamic_cast<TspMessageForm*>(::Screen->ActiveForm());
      // An assert in a script leaves only the script, not the test. The `asked` flag set after it
      // tells the test body whether the question was really found.
      ASSERT_NE(box, nullptr) << "no question";
      asked = true;
      EXPECT_EQ(box->Caption(), "Clear Tasks");
      ASSERT_NE(box->Button(mbNo), nullptr);
      EXPECT_TRUE(box->Button(mbNo)->Default());
      EXPECT_TRUE(box->Button(mbNo)->Focused());
      EXPECT_FALSE(box->Button(mbYes)->Default());
      input().Key(row.key);
    }});
    form->actClearTasks->Execute();
    EXPECT_TRUE(host().ScriptDone());
    EXPECT_TRUE(asked);
    EXPECT_EQ(form->Jobs().size(), row.left);
    EXPECT_EQ(std::size_t(form->lvFileList->Items()->Count()), row.left);
  }
}

TEST_F(MainWindow, SettingsWithoutARowAsksForOneAndWithSeveralRequeuesEach) {
  form->actSetting->Execute();
  // With no row selected the command must stop at this message. It has to come before any dialog,
  // since none has been replaced at this point.
  ASSERT_EQ(boxes->calls.size(), 1u);
  EXPECT_EQ(boxes->calls[0].text, "Please select some tasks!");
  EXPECT_EQ(boxes->calls[0].caption, "Tarnwick");

  AddJobs(3);
  for (const auto& job : form->Jobs()) job->State = jsFailed;
  Select({0, 2});
  // Saved and restored around the command, as the dialog functions are shared with the other
  // tests. The one put in here fills the choice and returns true, which stands for OK.
  MainFormDialogs saved = MainDialogs();
  MainDialogs().outputSettings = [](TComponent*, MainFormDialogs::OutputChoice& choice) {
    choice.profile = Profile(pfFLV, "Web FLV");
    choice.disableAudio = true;
    choice.fixAspectRatio = true;
    return true;
  };
  form->actSetting->Execute();
  MainDialogs() = saved;
  for (int row : {0, 2}) {
    TConvertJob* job = form->Job(row);
    EXPECT_EQ(job->State.load(), jsQueue);
    EXPECT_EQ(job->GetProfile()->ProfileName, "Web FLV");
    EXPECT_TRUE(job->Settings.NoAudio);
    EXPECT_TRUE(job->Settings.FixAspectRatio);
    EXPECT_EQ(ExtractFileExt(job->OutputPath), ".flv");
  }
  // The dialog returns a single profile for two jobs, so each must have got its own copy. The
  // unselected job stays failed, which shows that only the selected ones were queued again.
  EXPECT_NE(form->Job(0)->GetProfile(), form->Job(2)->GetProfile());
  EXPECT_EQ(form->Job(1)->State.load(), jsFailed);
}

// Which actions, skin buttons and decoder checks each state of the window gives.
struct ControlsCase {
  // Becomes part of the test's name, so it must be unique and made of letters, digits and
  // underscores.
  const char* name;
  bool converting;
  int rows;      // jobs in the list
  // May not exceed `rows`, as the test selects the items from 0 up to this number without a check.
  int selected;  // the first rows selected
  bool preview;  // a preview decoder exists
};

// Adds the table's parameter to the window fixture. WithParamInterface brings only GetParam,
// because MainWindow already has the test base class and must not get a second one.
class UpdateControlsTable : public MainWindow, public ::testing::WithParamInterface<ControlsCase> {};

// A decoder that only answers its state.
class StandingDecoder final : public DecoderBase {
 public:
  // The window asks a decoder for its state to decide which preview commands apply. This one
  // reports previewing at all times and accepts the other calls without opening the file, so no
  // media is needed.
  StandingDecoder() : DecoderBase("/videos/clip0.avi") {}
  bool SetVideoStream(std::int32_t) override { return true; }
  bool SetAudioStream(std::int32_t) override { return true; }
  bool StartDecode() override { return true; }
  bool Pause() override { return true; }
  bool Stop() override { return true; }
  bool StartPreview(void*) override { return true; }
  bool GetPosition(double& seconds) override {
    seconds = 0;
    return true;
  }
  bool SetPosition(double) override { return true; }
  TDecoderState GetState() override { return dsPreviewing; }
};

TEST_P(UpdateControlsTable, EnablesByStateSelectionAndPreview) {
  const ControlsCase& c = GetParam();
  AddJobs(c.rows);
  for (int i = 0; i < c.selected; ++i) form->lvFileList->Items()->Item(i)->SetSelected(true);
  if (c.preview) form->Preview().SetDecoder(std::make_unique<StandingDecoder>());
  // Sets only the flag that a run is in progress; no conversion starts, so the table can test that
  // state without threads or files.
  ConversionQueueTestPeer::SetRunning(form->ConversionQueue(), c.converting);
  form->UpdateControls();
  // All the conditions in the tables below are built from these. A preview needs an idle window
  // but no selected row, so its commands stay enabled with two rows selected while those for a
  // single job do not.
  const bool idle = !c.converting, one = idle && c.selected == 1, some = idle && c.selected >= 1;
  const bool previewing = idle && c.preview;
  const std::map<TAction*, bool> actions = {
      {form->actAddFiles, idle},      {form->actAddFolder, idle},     {form->actDelete, idle},
      {form->actClearTasks, idle},    {form->actUp, idle},            {form->actDown, idle},
      {form->actBrowse, idle},        {form->actSetting, idle},       {form->actAdvance, one},
      {form->actEditTitleInfo, one},  {form->actEditProfile, idle},   {form->actOption, idle},
      {form->actPreview, one},        {form->actDirectShowMode, one}, {form->actBuiltInDecoderMode, one},
      {form->actAllProfile, idle},    {form->actGo, idle && c.rows > 0},
      {form->actStop, c.converting},  {form->actSetStartTime, previewing}, {form->actSetEndTime, previewing},
      {form->actStopPreview, previewing}, {form->actPausePreview, previewing},
      {form->actHelp, true},          {form->actWeb, true},           {form->actSupport, true},
      {form->actAbout, true},         {form->actSelectAll, true},
  };
  for (const auto& [action, enabled] : actions) EXPECT_EQ(action->Enabled(), enabled) << action->Name();
  // The skin buttons do not simply copy their actions. Delete, Up and Down are actions enabled
  // whenever the window is idle, yet their buttons also need a selection; the start and end point
  // buttons are enabled when idle, though their actions need a preview.
  const std::map<std::string, bool> buttons = {
      {"Add Files", idle},  {"Add Folder", idle},      {"Clear Jobs", idle},  {"Browse", idle},
      {"EditProfile", idle}, {"StartPoint", idle},     {"EndPoint", idle},    {"DeleteFiles", some},
      {"Up", one},          {"Down", one},             {"Preview", one},      {"Jump", one},
      {"Go", idle && c.rows > 0}, {"Stop", c.converting}, {"StopPreview", previewing}, {"PausePreview", previewing},
  };
  for (const auto& [id, enabled] : buttons) EXPECT_EQ(SkinButtonEnabled(id), enabled) << id;
  EXPECT_EQ(form->mnuDecoderMode->Enabled(), one);
  EXPECT_EQ(form->cbOutputProfile->Enabled(), some);
  if (idle) {
    // An unread job counts as read by the built-in kind, its default.
    EXPECT_EQ(form->actBuiltInDecoderMode->Checked(), one);
    EXPECT_FALSE(form->actDirectShowMode->Checked());
  }
  // During a run the list has no pop-up menu at all, so its commands cannot be reached by a right
  // click either.
  EXPECT_EQ(form->lvFileList->PopupMenu() != nullptr, idle);
  EXPECT_EQ(form->tbPreview->Enabled(), previewing);
  // Takes the decoder away again before the window is closed.
  form->Preview().SetDecoder(nullptr);
}

// The last function names each case after its first field, so a failure shows the state in words
// and not as a number. The case with two rows selected and a preview is there to separate the
// commands for one job from those for the preview.
INSTANTIATE_TEST_SUITE_P(States, UpdateControlsTable,
                         ::testing::Values(ControlsCase{"converting", true, 3, 1, false},
                                           ControlsCase{"idle_empty", false, 0, 0, false},
                                           ControlsCase{"idle_none_selected", false, 3, 0, false},
                                           ControlsCase{"idle_one_selected", false, 3, 1, false},
                                           ControlsCase{"idle_two_selected", false, 3, 2, false},
                                           ControlsCase{"idle_one_selected_previewing", false, 3, 1, true},
                                           ControlsCase{"idle_two_selected_previewing", false, 3, 2, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainWindow, DuringARunTheListChangingKeysDoNothing) {
  platform::ScopedService<platform::RecordingFileDialog> dialogs;
  AddJobs(3);
  Select({1});
  int started = 0;
  // Replaces the action's handler with a counter, so F9 can be tested without starting a
  // conversion.
  form->actGo->OnExecute = [&](TObject*) { ++started; };
  ConversionQueueTestPeer::SetRunning(form->ConversionQueue(), true);
  form->UpdateControls();
  form->lvFileList->SetFocus();
  // Yes is ready on purpose: if Ctrl+Delete did reach the clear command, the jobs would go and the
  // test would see it.
  boxes->answers = {IDYES};
  // 0x78 is the virtual key of F9, eight after F1.
  input().Key(UINT(0x78));
  input().Key(VK_DELETE);
  input().Key(VK_DELETE, platform::host::kControl);
  input().Key('A', platform::host::kAlt);
  input().Key('F', platform::host::kControl);
  host().PumpUntilIdle();
  EXPECT_EQ(started, 0);
  EXPECT_EQ(form->Jobs().size(), 3u);
  EXPECT_TRUE(boxes->calls.empty());
  EXPECT_TRUE(dialogs->requests.empty());
  ConversionQueueTestPeer::SetRunning(form->ConversionQueue(), false);
  // The enabling is worked out only when asked for, so the change of the flag needs this call
  // before the key can have its effect again.
  form->UpdateControls();
  input().Key(UINT(0x78));
  host().PumpUntilIdle();
  EXPECT_EQ(started, 1) << "the same key starts a run once idle";
}

TEST_F(MainWindow, EveryShortcutReachesItsAction) {
  // The keys by the action's name, with the modifiers as bits. 0x74, 0x75, 0x76 and 0x78 are F5,
  // F6, F7 and F9.
  const std::map<std::string, std::pair<UINT, unsigned>> keys = {
      {"actHelp", {VK_F1, 0}},
      {"actAddFiles", {'A', platform::host::kAlt}},
      {"actAddFolder", {'F', platform::host::kControl}},
      {"actClearTasks", {VK_DELETE, platform::host::kControl}},
      {"actBrowse", {'B', platform::host::kControl}},
      {"actSetting", {'S', platform::host::kControl}},
      {"actDelete", {VK_DELETE, 0}},
      {"actSetStartTime", {'B', platform::host::kAlt}},
      {"actSetEndTime", {'E', platform::host::kAlt}},
      {"actUp", {VK_UP, platform::host::kControl}},
      {"actDown", {VK_DOWN, platform::host::kControl}},
      {"actGo", {UINT(0x78), 0}},
      {"actStop", {VK_F10, 0}},
      {"actSelectAll", {'A', platform::host::kControl}},
      {"actEditTitleInfo", {'T', platform::host::kControl}},
      {"actPreview", {UINT(0x74), 0}},
      {"actStopPreview", {UINT(0x76), 0}},
      {"actPausePreview", {UINT(0x75), 0}},
      {"actAllProfile", {'A', platform::host::kControl | platform::host::kAlt}},
      {"actAdvance", {'D', platform::host::kControl}},
      {"actOption", {'O', platform::host::kControl}},
      {"actEditProfile", {'P', platform::host::kControl}},
      {"actShowMenu", {'M', platform::host::kAlt}},
  };
  std::map<std::string, int> ran;
  for (int i = 0; i < form->ActionList->ActionCount(); ++i) {
    auto* action = static_cast<TAction*>(form->ActionList->Actions(i));
    // A disabled action would ignore its key, so all are enabled whatever the window's state, and
    // their handlers are replaced by counters so that no key opens a dialog or changes the list.
    action->SetEnabled(true);
    action->OnExecute = [&ran, action](TObject*) { ++ran[action->Name()]; };
    if (action->ShortCut() != 0) {
      // Works the other way round from the loop below: a shortcut given to an action later on
      // fails here until it has a row in the table.
      EXPECT_TRUE(keys.count(action->Name())) << action->Name() << " has an untested key";
    }
  }
  form->lvFileList->SetFocus();
  for (const auto& [name, key] : keys) {
    input().Key(key.first, key.second);
    host().PumpUntilIdle();
    EXPECT_EQ(ran[name], 1) << name;
    // Two actions with the same key, or a key also handled elsewhere, would show up as a second
    // name that ran.
    for (const auto& [other, count] : ran) {
      if (count && other != name) ADD_FAILURE() << name << " also ran " << other;
    }
    ran.clear();
  }
}

TEST_F(MainWindow, SkinButtonsRunTheirActionsOnlyOnALeftRelease) {
  AddJobs(2);
  // Row 1 is chosen because the Up button is enabled only with exactly one row selected; otherwise
  // the left click would do nothing either.
  Select({1});
  int up = 0;
  form->actUp->OnExecute = [&](TObject*) { ++up; };
  input().Click(CenterOf("Up"), HeadlessInput::Button::Right);
  host().PumpUntilIdle();
  EXPECT_EQ(up, 0) << "a right release does nothing";
  input().Click(CenterOf("Up"));
  host().PumpUntilIdle();
  EXPECT_EQ(up, 1);
}

TEST_F(MainWindow, GoWithAnEmptyListDoesNothing) {
  int started = 0;
  form->actGo->OnExecute = [&](TObject*) { ++started; };
  input().Click(CenterOf("Go"));
  host().PumpUntilIdle();
  EXPECT_EQ(started, 0);
  // The click only shows that the disabled button does not respond. Calling the handler directly
  // goes past the button, so the handler too must refuse when there are no jobs.
  MainFormTestPeer::DSFMouseUpEvent(*form, "Go", 0, 0, mbLeft);
  EXPECT_EQ(started, 0);
}

TEST_F(MainWindow, MenuButtonsOpenTheirMenusAtThePointerWhereverTheWindowIs) {
  // Moves the window away from the screen's corner, so a position in the window and one on the
  // screen can no longer be the same numbers by accident.
  form->SetBounds(300, 200, form->Width(), form->Height());
  host().PumpUntilIdle();
  for (const char* id : {"Menu", "iPodMenu"}) {
    SCOPED_TRACE(id);
    TspSkinPopupMenu* menu = std::string(id) == "Menu" ? form->HelpPopupMenu : form->iPodMenuPopupMenu;
    const POINT at = CenterOf(id);
    input().Click(at);
    host().PumpUntilIdle();
    EXPECT_EQ(menu->PopupPoint().x, at.x);
    EXPECT_EQ(menu->PopupPoint().y, at.y);
    // Closes the menu, or the next click would go to it and not to the other button.
    input().Key(VK_ESCAPE);
    host().PumpUntilIdle();
  }
}

TEST_F(MainWindow, MenusHoldTheirCommands) {
  TMenuItem* items = form->FileListPopupMenu->Items();
  EXPECT_EQ(items->Items(0)->Caption(), "Add Video Files");
  EXPECT_TRUE(items->Items(0)->Default());
  // The menu entry carries a key of its own, F2, different from the Alt+A that the shortcut test
  // uses for adding files.
  EXPECT_EQ(items->Items(0)->ShortCut(), TextToShortCut("F2"));
  EXPECT_EQ(items->Items(1)->ShortCut(), TextToShortCut("F3"));
  EXPECT_EQ(items->Items(3)->Caption(), "Start Convert");
  EXPECT_EQ(form->mnuDecoderMode->Caption(), "Decoding Mode...");
  ASSERT_EQ(form->mnuDecoderMode->Count(), 2);
  EXPECT_EQ(form->mnuDecoderMode->Items(0)->Action(), form->actDirectShowMode);
  EXPECT_EQ(items->Items(items->Count() - 1)->Caption(), "Edit Metadata");
  EXPECT_EQ(form->mnuWeb->Caption(), "Tarnwick On The Web");
  EXPECT_EQ(form->mnuAbout->Caption(), "About Tarnwick");
  EXPECT_EQ(form->actWeb->Caption(), "Tarnwick On The Web");
  EXPECT_EQ(form->iPodMenuPopupMenu->Items()->Items(3)->Caption(), "Accurate Settings");
  EXPECT_EQ(form->actAllProfile->Caption(), "测试所有Profiles");
  // The dialogs only a skin button opened show their keys where the menus list them.
  TMenuItem* accurate = form->iPodMenuPopupMenu->Items()->Items(3);
  // The entry is tied to the action, so the key shown here is checked against the one the action
  // has in the shortcut table, Ctrl+D.
  EXPECT_EQ(accurate->Action(), form->actAdvance);
  EXPECT_EQ(ShortCutToText(accurate->ShortCut()), "Ctrl+D");
  TMenuItem* options = form->HelpPopupMenu->Items()->Items(0);
  EXPECT_EQ(options->Caption(), "Options...");
  EXPECT_EQ(options->Action(), form->actOption);
  EXPECT_EQ(ShortCutToText(options->ShortCut()), "Ctrl+O");
  TMenuItem* profiles = form->HelpPopupMenu->Items()->Items(1);
  EXPECT_EQ(profiles->Caption(), "Profile Editor...");
  EXPECT_EQ(profiles->Action(), form->actEditProfile);
  EXPECT_EQ(ShortCutToText(profiles->ShortCut()), "Ctrl+P");
}

// Alt+M opens the "Menu" button's pop-up under the button, where the keyboard chooses from it.
TEST_F(MainWindow, AltMOpensTheMenuButtonsMenuUnderItForTheKeyboard) {
  form->SetBounds(300, 200, form->Width(), form->Height());
  host().PumpUntilIdle();
  int edited = 0;
  form->actEditProfile->OnExecute = [&](TObject*) { ++edited; };
  form->lvFileList->SetFocus();
  input().Key('M', platform::host::kAlt);
  host().PumpUntilIdle();
  const TRect button = ObjectRect("Menu");
  // The menu's corner belongs at the button's lower left corner. The window has been moved first,
  // so a position not converted to the screen would differ.
  const POINT under = Screen(int(button.left), int(button.bottom));
  EXPECT_EQ(form->HelpPopupMenu->PopupPoint().x, under.x);
  EXPECT_EQ(form->HelpPopupMenu->PopupPoint().y, under.y);
  // It opens on its first item, the options; the profile editor is next.
  for (UINT key : {UINT(VK_DOWN), UINT(VK_RETURN)}) {
    // Down and then Enter, each pumped on its own so that the menu has moved its choice before
    // Enter takes it.
    input().Key(key);
    host().PumpUntilIdle();
  }
  EXPECT_EQ(edited, 1);
}

TEST_F(MainWindow, HelpWebAndSupportGoThroughTheLauncher) {
  form->lvFileList->SetFocus();
  input().Key(VK_F1);
  host().PumpUntilIdle();
  ASSERT_EQ(launcher->opened.size(), 1u);
  // The recorder keeps what would have been opened, so nothing is launched. The page itself is
  // then read from the program's folder, because a right path to a missing file would be of no use
  // to the user.
  EXPECT_EQ(launcher->opened[0], platform::ProgramFolder() + "Tarnwick.html");
  const std::string page = testsupport::ReadFile(platform::ProgramFolder() + "Tarnwick.html");
  EXPECT_NE(page.find("Help Topics"), std::string::npos) << "the page is not beside the program";
  form->actWeb->Execute();
  form->actSupport->Execute();
  ASSERT_EQ(launcher->opened.size(), 3u);
  // A search backwards from position 0 can match only at the start, so this tests the beginning of
  // the address and leaves the rest free.
  EXPECT_EQ(launcher->opened[1].rfind("https://", 0), 0u) << launcher->opened[1];
  EXPECT_EQ(launcher->opened[2].rfind("mailto:", 0), 0u) << launcher->opened[2];
}

TEST_F(MainWindow, ARightClickOnTheCaptionOpensTheSystemMenu) {
  bool shown = false;
  form->DSF->SkinMenu();
  SetPopupMenuHandler(nullptr);
  const TRect caption = ObjectRect("Caption");
  (void)caption;
  input().Click(Screen(200, 12), HeadlessInput::Button::Right);
  host().PumpUntilIdle();
  for (HWND w = GetTopWindow(nullptr); w; w = GetWindow(w, GW_HWNDNEXT))
    if (w != form->Handle() && IsWindowVisible(w)) {
      // Goes through the top-level windows from the front and looks for a visible one, other than
      // the form, whose left edge lies within two pixels of the click. That is how the menu is
      // recognised, without knowing its class.
      RECT r;
      GetWindowRect(w, &r);
      if (r.left <= Screen(200, 12).x + 2 && r.left >= Screen(200, 12).x - 2) shown = true;
    }
  EXPECT_TRUE(shown) << "no menu window at the pointer";
  input().Key(VK_ESCAPE);
}

TEST_F(MainWindow, TheTestCommandAddsOneAnalysedJobPerProfileOnlyForAReadableFile) {
  platform::ScopedService<platform::RecordingFileDialog> dialogs;
  // Three answers in a row: a cancelled dialog adds nothing and says nothing, a text file adds
  // nothing but gives one message, and a real clip adds the jobs. The list is still empty when the
  // last one starts, so its length can be compared with the number of profiles.
  dialogs->Cancel();
  form->actAllProfile->Execute();
  EXPECT_TRUE(form->Jobs().empty());

  dialogs->Accept({testsupport::Fixture(testsupport::MediaFixture::kTextFile)});
  form->actAllProfile->Execute();
  EXPECT_TRUE(form->Jobs().empty());
  ASSERT_EQ(boxes->calls.size(), 1u);
  EXPECT_NE(boxes->calls[0].text.find("cannot be read"), std::string::npos) << boxes->calls[0].text;

  const std::string clip = testsupport::Fixture(testsupport::MediaFixture::kMp4);
  dialogs->Accept({clip});
  form->actAllProfile->Execute();
  TProfileManager* manager = ResourceForm->ProfileManager();
  ASSERT_EQ(int(form->Jobs().size()), manager->GetCount());
  for (int i = 0; i < manager->GetCount(); ++i) {
    TConvertJob* job = form->Job(i);
    EXPECT_EQ(job->Source.GetFileName(), clip);
    EXPECT_TRUE(job->Analysed);
    EXPECT_TRUE(job->Source.IsValid());
    EXPECT_TRUE(job->Settings.FixAspectRatio);
    EXPECT_FALSE(job->Settings.NoAudio);
    EXPECT_EQ(job->State.load(), jsQueue);
    // Equal in content but another object, so editing a job cannot alter the profile in the
    // manager.
    EXPECT_TRUE(job->GetProfile()->IsEqual(*manager->GetProfile(i)));
    EXPECT_NE(job->GetProfile(), manager->GetProfile(i));
    EXPECT_EQ(job->OutputPath, form->ConversionQueue().MakeTargetPath(*job));
    // A real frame size shows that each job carries the result of the analysis and does not just
    // claim it by the flag.
    EXPECT_NE(JobCellText(*job, jcFrameSize), "-");
  }
  EXPECT_EQ(form->lvFileList->Items()->Count(), manager->GetCount());
}

TEST_F(MainWindow, TheEndWritesTheFolderAndThePreviewSwitch) {
  form->ConversionQueue().SetOutputFolder(data.path() + "converted/");
  form->chkPreviewMovie->SetChecked(false);
  AddJobs(2);
  // The settings are written when the window is freed, so they can be read only after this. The
  // pointer is then cleared because TearDown would free it again.
  form->Free();
  form = nullptr;
  TIniFile ini(data.path() + "LastSettings.ini");
  EXPECT_EQ(ini.ReadString("LastSettings", "OutputFolder", ""), data.path() + "converted/");
  EXPECT_EQ(ini.ReadString("LastSettings", "PreviewMovie", ""), "0");
  EXPECT_TRUE(std::filesystem::is_directory(data.path() + "Logs"));
}

TEST_F(MainWindow, TheFaceIsTheSkinPictureOutsideItsControlsAndEveryControlResolves) {
  skintest::ExpectSkinnedControlsResolve(form);
  auto shot = host().CaptureWindow(form->Handle());
  ASSERT_TRUE(shot);
  TBitmap* picture = ResourceForm->MainSkinData->PictureBitmap.get();
  // The comparison goes pixel by pixel at the same coordinates, so the window must be exactly as
  // wide as the picture and not stretched.
  ASSERT_EQ(picture->Width(), form->ClientWidth());
  std::vector<TRect> skip = {TRect{32, 0, 400, 30}};  // the caption's text
  for (int i = 0; i < form->ControlCount(); ++i)
    if (form->Controls(i)->Visible()) skip.push_back(form->Controls(i)->BoundsRect());
  // Buttons shown disabled are drawn from their disabled picture.
  for (const auto& record : ResourceForm->MainSkinData->ObjectRecords) skip.push_back(record->skinrect);
  int differ = 0, compared = 0;
  for (int y = 0; y < picture->Height(); ++y)
    for (int x = 0; x < picture->Width(); ++x) {
      bool inside = false;
      // The right and bottom edges of a rectangle do not count as inside, so pixels directly
      // beside a control are still compared.
      for (const TRect& r : skip) inside = inside || PtInRect(&r, POINT{x, y});
      if (inside) continue;
      ++compared;
      if ((shot->Pixel(x, y) & 0xFFFFFF) != Rgb(skintest::PixelOf(*picture, x, y))) ++differ;
    }
  // Guards against leaving out too much: at least a quarter of 785 x 521 pixels, 102,246, must
  // have been compared, or finding no difference would mean little.
  EXPECT_GT(compared, 785 * 521 / 4);
  EXPECT_EQ(differ, 0);
}

}  // namespace
