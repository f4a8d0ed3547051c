// The program's main window: loading the main skin, and a full repaint of the 785 x 521 window
// with 50 jobs, every control invalidated, painted and composed.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "../support/Timing.h"
#include "app/MainFrm.h"
#include "app/ResourceFrm.h"
#include "app/StartUp.h"
#include "engine/ConvertJob.h"
#include "engine/ProfileManager.h"
#include "host/Session.h"
#include "skin/controls/SkinListView.h"
#include "vcl/ListView.h"
#include "win32/Windows.h"

int main() {
  // The holder copies the default profiles into its data folder: a fresh one, removed at the end.
  char folder[] = "/tmp/tarnwick-bench-XXXXXX";
  if (!mkdtemp(folder)) return 1;
  setenv("TARNWICK_DATA_DIR", folder, 1);
  int status = 0;
  {
    auto session = platform::StartHeadless({}, platform::ClockChoice::Virtual);
    if (!session) return 1;
    tarnwick::LibraryStartUp libraries;
    ApplicationScope scope;
    Application->Initialize();
    auto* holder = TForm::Create<tarnwick::TResourceForm>(Application, tarnwick::ProgramSkinFolder());
    tarnwick::ResourceForm = holder;
    const double load = bench::MedianMicrosecondsPerRun([&] { holder->LoadMainSkin(); }, 1, 3);
    if (!holder->LoadMainSkin() || !holder->LoadFormSkin()) {
      std::fprintf(stderr, "app_bench: the skins of %s could not be read\n", tarnwick::ProgramSkinFolder().c_str());
      status = 1;
    } else {
      holder->LoadProfilesAndLists();
      auto* form = TForm::Create<tarnwick::TMainForm>(Application);
      TProfileManager* manager = holder->ProfileManager();
      for (int i = 0; i < 50; ++i) {
        auto job = std::make_unique<TConvertJob>("/videos/holiday clip " + std::to_string(i) + ".avi");
        if (manager->GetCount() > 0) job->SetProfile(manager->GetProfile(i % manager->GetCount())->Clone());
        job->OutputPath = form->MakeTargetPath(*job);
        job->State = TJobState(i % 6);
        form->AddJob(std::move(job));
      }
      form->RefreshFileList();
      form->UpdateControls();
      form->Show();
      session->headless()->PumpUntilIdle();
      const double repaint = bench::MedianMicrosecondsPerRun(
          [&] {
            RedrawWindow(form->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
            platform::PresentWindows();
          },
          3, 10);
      const double paintOnly = bench::MedianMicrosecondsPerRun(
          [&] { RedrawWindow(form->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW); },
          3, 10);
      std::printf("main skin load: %.2f ms (goal 50 ms)\n", load / 1000.0);
      std::printf("main window full repaint, %dx%d, 50 jobs, %d rows shown: %.2f ms (goal 5 ms), of which painting %.2f ms and composing %.2f ms\n",
                  form->Width(), form->Height(), form->lvFileList->VisibleRowCount(), repaint / 1000.0,
                  paintOnly / 1000.0, (repaint - paintOnly) / 1000.0);
      form->Free();
    }
    holder->Free();
  }
  std::filesystem::remove_all(folder);
  return status;
}
