// app_dialogs_demo [seconds [shot.png]]: the program's dialogs on the display host with the shipped
// skins, after the library start-up and the resource holder: the tag editor with tags beyond
// ASCII, the stream choice over a clip with two
// video streams, the about box, the options with a row added, a question through AppMessageBox and the profile editor on each of
// its eight sheets over the data folder's profiles, the output settings dialog on each format, and
// the main window converting with a job in every state, then previewing a moving clip with trim
// markers. Each closes by itself after a
// while (5 seconds by default) unless closed; with a file name, the screen is saved as a PNG
// picture late while each shows (name-1.png, name-2.png, ...). For looking at it under Xvfb. Not a test.
// app_dialogs_demo output [seconds]: the output settings dialog alone, twice, each until closed
// or for `seconds` (60 by default), printing what OK chose: for trying it by hand or with xdotool.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "../ConversionQueueTestPeer.h"
#include "app/AboutFrm.h"
#include "app/AddFolderFrm.h"
#include "app/AnalysisVideoInfoFrm.h"
#include "app/AppCommon.h"
#include "app/EditProfileFrm.h"
#include "app/MainFrm.h"
#include "app/OptionFrm.h"
#include "app/OutputSettingsFrm.h"
#include "app/ProgramServices.h"
#include "app/ResourceFrm.h"
#include "app/SelectStreamFrm.h"
#include "app/StartUp.h"
#include "app/TagEditFrm.h"
#include "engine/ConvertJob.h"
#include "engine/DecoderModeMap.h"
#include "engine/ProfileFormats.h"
#include "engine/ProfileManager.h"
#include "engine/VideoInfoReader.h"
#include "host/Start.h"
#include "skin/boxctrls/ComboBox.h"
#include "skin/boxctrls/SkinEdit.h"
#include "skin/controls/SkinListView.h"
#include "skin/shell/SkinTabs.h"
#include "skin/controls/CheckRadioBox.h"
#include "skin/shell/ShellTreeView.h"
#include "testsupport/Process.h"
#include "testsupport/TempDir.h"
#include "win32/Paths.h"
#include "vcl/Bitmap.h"
#include "vcl/Forms.h"
#include "vcl/ListView.h"
#include "vcl/PngImage.h"
#include "vcl/Timer.h"

namespace {

// A decoder that stays at one position, so that a job shows a fixed share done.
class HeldDecoder final : public DecoderBase {
 public:
  HeldDecoder(const std::string& source, double seconds) : DecoderBase(source), seconds_(seconds) {}
  bool SetVideoStream(std::int32_t) override { return true; }
  bool SetAudioStream(std::int32_t) override { return true; }
  bool StartDecode() override { return true; }
  bool Pause() override { return true; }
  bool Stop() override { return true; }
  bool StartPreview(void*) override { return true; }
  bool GetPosition(double& seconds) override {
    seconds = seconds_;
    return true;
  }
  bool SetPosition(double) override { return true; }
  TDecoderState GetState() override { return dsDecoding; }

 private:
  double seconds_;
};

void SaveScreen(platform::PlatformSession& session, const std::string& fileName) {
  auto screen = session.host().ReadScreen(RECT{0, 0, 1280, 1024});
  TBitmap bitmap;
  bitmap.SetPixelFormat(pf32bit);
  bitmap.SetSize(screen->width(), screen->height());
  for (int y = 0; y < screen->height(); ++y) {
    auto* row = static_cast<std::uint32_t*>(bitmap.ScanLine(y));
    for (int x = 0; x < screen->width(); ++x) row[x] = 0xFF000000 | screen->Pixel(x, y);
  }
  TPngImage png;
  png.Assign(&bitmap);
  png.SaveToFile(fileName);
}

}  // namespace

int main(int argc, char** argv) {
  platform::StartOptions options;
  options.host = platform::HostChoice::X11;
  auto session = platform::Start(options);
  if (!session) return 1;
  const bool outputOnly = argc > 1 && std::string(argv[1]) == "output";
  if (outputOnly) {
    --argc;
    ++argv;
  }
  const unsigned seconds = unsigned(argc > 1 ? std::atoi(argv[1]) : outputOnly ? 60 : 5);
  const std::string shotName = argc > 2 ? argv[2] : "";
  testsupport::TempDir folder;
  const std::string clip = folder / "two videos.mkv";
  if (!testsupport::RunFfmpeg({"-f", "lavfi", "-i", "testsrc=size=320x240:rate=25:duration=1", "-f", "lavfi", "-i",
                               "testsrc=size=160x120:rate=15:duration=1", "-f", "lavfi", "-i",
                               "sine=frequency=440:duration=1", "-map", "0", "-map", "1", "-map", "2", "-c:v",
                               "mpeg4", "-c:a", "mp2", clip})) {
    std::fprintf(stderr, "the two-video clip could not be made\n");
    return 1;
  }
  {
    tarnwick::LibraryStartUp libraries;
    ApplicationScope scope;
    Application->Initialize();
    Application->SetTitle(tarnwick::kProductName);
    tarnwick::ResourceForm = TForm::Create<tarnwick::TResourceForm>(Application, tarnwick::ProgramSkinFolder());
    if (!tarnwick::ResourceForm->LoadMainSkin() || !tarnwick::ResourceForm->LoadFormSkin()) return 1;
    // As the program sets itself up: the skinned message box and the dialog skin's classic colours.
    tarnwick::ProgramServices services(tarnwick::ResourceForm->FormSkinData);
    tarnwick::ResourceForm->LoadProfilesAndLists();

    int shot = 0;
    TTimer shoot(nullptr), close(nullptr);
    shoot.SetEnabled(false);
    close.SetEnabled(false);
    shoot.SetInterval(seconds * 750);  // late: a skinned dialog paints slowly on a busy machine
    close.SetInterval(seconds * 1000);
    shoot.SetOnTimer([&](TObject*) {
      shoot.SetEnabled(false);
      if (shotName.empty()) return;
      SaveScreen(*session, shotName.substr(0, shotName.size() - 4) + "-" + std::to_string(++shot) + ".png");
    });
    std::function<void()> beforeClose;
    close.SetOnTimer([&](TObject*) {
      close.SetEnabled(false);
      if (beforeClose) beforeClose();
      if (TForm* shown = Screen->ActiveForm()) shown->ModalResult = mrCancel;
    });
    auto timed = [&](const std::function<void()>& show) {
      shoot.SetEnabled(true);
      close.SetEnabled(true);
      show();
      shoot.SetEnabled(false);
      close.SetEnabled(false);
    };

    // The output settings dialog, opened as the main window opens it; OK prints the choice.
    auto outputSettings = [&](const std::string& what) {
      tarnwick::MainFormDialogs::OutputChoice choice;
      if (tarnwick::TOutputSettingsForm::Execute(Application, choice)) {
        std::printf("output settings %s: OK, %s profile \"%s\", fix aspect %d, no audio %d\n", what.c_str(),
                    FormatInfo(choice.profile->Format).section, choice.profile->ProfileName.c_str(),
                    int(choice.fixAspectRatio), int(choice.disableAudio));
      } else {
        std::printf("output settings %s: cancelled\n", what.c_str());
      }
      std::fflush(stdout);
    };
    if (outputOnly) {
      timed([&] { outputSettings("first"); });
      timed([&] { outputSettings("reopened"); });
      platform::InstallService<platform::MessageBoxService>(nullptr);
      while (Application->ComponentCount() > 0) Application->Components(Application->ComponentCount() - 1)->Free();
      return 0;
    }

    TConvertJob job(clip);
    job.Settings.Tags.Title = "Sommerfest – Ünïcode";
    job.Settings.Tags.Author = "Zoë Ångström";
    job.Settings.Tags.Copyright = "© 2007 Ørsted Films";
    job.Settings.Tags.Comment = "Première, 日本語のコメント";
    job.Settings.Tags.Year = "2006";
    timed([&] {
      TOwnedComponent<tarnwick::TTagEditForm> tags(TForm::Create<tarnwick::TTagEditForm>(Application, &job));
      std::printf("tags: %d\n", tags->ShowModal());
    });
    TVideoInfoReader source(clip);
    if (!source.Read()) std::fprintf(stderr, "the clip could not be read\n");
    timed([&] {
      std::int32_t video = 0, audio = 0;
      tarnwick::ChooseStreams(Application, source, video, audio);
      std::printf("streams %d and %d\n", int(video), int(audio));
    });
    timed([&] {
      TOwnedComponent<tarnwick::TAboutForm> about(TForm::Create<tarnwick::TAboutForm>(Application));
      std::printf("about: %d\n", about->ShowModal());
    });
    timed([&] {
      // The options with a row added and selected; closing cancels, so the table file stays.
      GlobalDecoderModeMap.LoadFromFile(DecoderModeFileName());
      TOwnedComponent<tarnwick::TOptionForm> options(TForm::Create<tarnwick::TOptionForm>(Application));
      options->btnAddClick(nullptr);
      options->edtExt->SetText(".mkv");
      options->edtNote->SetText("Matroska");
      options->cbDecoderMode->SetItemIndex(3);
      options->btnSaveClick(nullptr);
      std::printf("options: %d\n", options->ShowModal());
    });
    timed([&] {
      TOwnedComponent<tarnwick::TAddFolderForm> folder(TForm::Create<tarnwick::TAddFolderForm>(Application));
      folder->DirTreeView->SetPath(platform::ProgramFolder());
      std::printf("add folder: %d, %d found\n", folder->ShowModal(), folder->FoundCount());
    });
    timed([&] {
      std::printf("answer %d\n", tarnwick::AppMessageBox("Convert the 3 files of the list now?", tarnwick::kProductName, 68));
    });
    {
      // The main window converting: a job in every state, the processing one at 37.5 %.
      auto* mainForm = TForm::Create<tarnwick::TMainForm>(Application);
      TProfileManager* manager = tarnwick::ResourceForm->ProfileManager();
      const TJobState states[] = {jsCompleted, jsProcessing, jsQueue, jsPaused, jsFailed, jsPreviewing, jsQueue};
      for (int i = 0; i < int(std::size(states)); ++i) {
        auto row = std::make_unique<TConvertJob>(clip);
        if (manager->GetCount() > 0) row->SetProfile(manager->GetProfile(i % manager->GetCount())->Clone());
        row->Source = source;
        row->Analysed = i != 6;
        row->OutputPath = mainForm->ConversionQueue().MakeTargetPath(*row);
        row->State = states[i];
        if (states[i] == jsProcessing) row->Decoder = std::make_unique<HeldDecoder>(clip, source.GetDuration() * 0.375);
        mainForm->ConversionQueue().AddJob(std::move(row));
      }
      mainForm->RefreshFileList();
      tarnwick::ConversionQueueTestPeer::SetRunning(mainForm->ConversionQueue(), true);
      mainForm->UpdateControls();
      // The run is only shown: it ends as the window closes, which would otherwise wait on it.
      beforeClose = [&] { tarnwick::ConversionQueueTestPeer::SetRunning(mainForm->ConversionQueue(), false); };
      timed([&] { std::printf("main window: %d\n", mainForm->ShowModal()); });
      beforeClose = nullptr;
      mainForm->Free();
    }
    {
      // The main window previewing a moving clip with its trim markers set.
      const std::string moving = folder / "moving.avi";
      if (testsupport::RunFfmpeg({"-f", "lavfi", "-i", "testsrc=size=320x240:rate=25:duration=20", "-c:v", "mpeg4", moving})) {
        auto* mainForm = TForm::Create<tarnwick::TMainForm>(Application);
        auto row = std::make_unique<TConvertJob>(moving);
        TProfileManager* manager = tarnwick::ResourceForm->ProfileManager();
        if (manager->GetCount() > 0) row->SetProfile(manager->GetProfile(0)->Clone());
        row->OutputPath = mainForm->ConversionQueue().MakeTargetPath(*row);
        row->Settings.TrimStart = 4;
        row->Settings.TrimEnd = 14;
        mainForm->ConversionQueue().AddJob(std::move(row));
        mainForm->RefreshFileList();
        TTimer start(nullptr);
        start.SetInterval(300);
        start.SetOnTimer([&](TObject*) {
          start.SetEnabled(false);
          mainForm->lvFileList->Items()->Item(0)->SetSelected(true);
          mainForm->actPreviewExecute();
        });
        timed([&] { std::printf("main window previewing: %d\n", mainForm->ShowModal()); });
        mainForm->Free();
      }
    }
    for (int format = 0; format < 8; ++format) {
      // Each format chosen as its radio would be, then closed by the timer.
      TOwnedComponent<tarnwick::TOutputSettingsForm> dialog(
          TForm::Create<tarnwick::TOutputSettingsForm>(Application));
      dialog->Radio(TProfileFormat(format))->SetChecked(true);
      timed([&] { std::printf("output settings on format %d: %d\n", format, dialog->ShowModal()); });
    }
    for (int sheet = 0; sheet < 8; ++sheet) {
      // Built before the timers start: the editor takes a while to build in a debug build.
      TOwnedComponent<tarnwick::TEditProfileForm> editor(TForm::Create<tarnwick::TEditProfileForm>(Application));
      editor->pcFormats->SetActivePageIndex(sheet);
      editor->pcFormatsChange(editor->pcFormats);
      timed([&] { std::printf("profile editor on sheet %d: %d\n", sheet, editor->ShowModal()); });
    }
    timed([&] {
      // The analysis of a readable clip and of an empty file, which is listed without the codec link.
      // Both lie in the working folder, whose path is the same in every run, so the lists compare.
      const std::filesystem::path here = std::filesystem::current_path() / "analysis";
      std::error_code ignored;
      std::filesystem::create_directories(here, ignored);
      const std::string readable = (here / "clip.mkv").string(), empty = (here / "empty.avi").string();
      std::filesystem::copy_file(clip, readable, std::filesystem::copy_options::overwrite_existing, ignored);
      if (std::FILE* file = std::fopen(empty.c_str(), "wb")) std::fclose(file);
      tarnwick::TJobBatch batch;
      batch.push_back(std::make_unique<TConvertJob>(readable));
      batch.push_back(std::make_unique<TConvertJob>(empty));
      TOwnedComponent<tarnwick::TAnalysisVideoInfoForm> analysis(
          TForm::Create<tarnwick::TAnalysisVideoInfoForm>(Application, batch));
      std::printf("analysis: %d, %d readable\n", analysis->ShowModal(), int(batch.size()));
    });
    std::fflush(stdout);
    platform::InstallService<platform::MessageBoxService>(nullptr);
    while (Application->ComponentCount() > 0) Application->Components(Application->ComponentCount() - 1)->Free();
  }
  return 0;
}
