// The program's main window: loading the main skin, and a full repaint of the 785 x 521 window
// with 0, 50 and 1,000 jobs, every control invalidated, painted and composed; painting and
// composing are timed apart within each repaint, against a plain copy of the window's pixels.
// APP_BENCH_JOBS (one count, e.g. 50) narrows the repaints to that many jobs, for a profiler.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "../support/Timing.h"
#include "app/MainFrm.h"
#include "app/ResourceFrm.h"
#include "app/StartUp.h"
#include "engine/ConvertJob.h"
#include "engine/ProfileManager.h"
#include "host/HeadlessHost.h"
#include "host/Session.h"
#include "skin/controls/SkinListView.h"
#include "vcl/ListView.h"
#include "win32/Clock.h"
#include "win32/Windows.h"

namespace {

// The headless host, timing what it spends taking presented pixels: the composing of a repaint,
// measured within the repaint that asks for it.
class TimedHost final : public platform::host::HeadlessHost {
 public:
  void Present(platform::host::HostWindow window, const platform::gdi::Surface& surface,
               const platform::gdi::Region& damage) override {
    const auto start = std::chrono::steady_clock::now();
    HeadlessHost::Present(window, surface, damage);
    spentMicroseconds += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
  }
  double spentMicroseconds = 0;
};

}  // namespace

int main() {
  // The holder copies the default profiles into its data folder: a fresh one, removed at the end.
  char folder[] = "/tmp/tarnwick-bench-XXXXXX";
  if (!mkdtemp(folder)) return 1;
  setenv("TARNWICK_DATA_DIR", folder, 1);
  int status = 0;
  {
    auto timedHost = std::make_unique<TimedHost>();
    TimedHost& host = *timedHost;
    auto session = std::make_unique<platform::PlatformSession>(std::move(timedHost), std::make_unique<platform::VirtualClock>());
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
      form->Show();
      std::printf("main skin load: %.2f ms (goal 50 ms)\n", load / 1000.0);
      const double copy = bench::PlainCopyMicroseconds(form->Width(), form->Height(), 200);
      std::printf("main window full repaint, %dx%d (ms, median of 7 batches; ratio to a plain copy of its pixels, %.3f ms)\n",
                  form->Width(), form->Height(), copy / 1000.0);
      std::printf("%8s %6s %10s %10s %10s %8s (goal 1 ms)\n", "jobs", "rows", "painting", "composing", "whole",
                  "ratio");
      std::vector<int> counts = {0, 50, 1000};
      if (const char* only = std::getenv("APP_BENCH_JOBS"); only && *only) counts = {std::atoi(only)};
      for (int jobs : counts) {
        form->ConversionQueue().Clear();
        for (int i = 0; i < jobs; ++i) {
          auto job = std::make_unique<TConvertJob>("/videos/holiday clip " + std::to_string(i) + ".avi");
          if (manager->GetCount() > 0) job->SetProfile(manager->GetProfile(i % manager->GetCount())->Clone());
          job->OutputPath = form->ConversionQueue().MakeTargetPath(*job);
          job->State = TJobState(i % 6);
          form->ConversionQueue().AddJob(std::move(job));
        }
        form->RefreshFileList();
        form->UpdateControls();
        session->headless()->PumpUntilIdle();
        // Each repaint timed whole, and the host's taking of its pixels within it (RDW_UPDATENOW
        // presents the window at its end); the medians of seven batches of ten.
        std::vector<double> painting, composing, whole;
        for (int batch = -1; batch < 7; ++batch) {
          host.spentMicroseconds = 0;
          const auto start = std::chrono::steady_clock::now();
          for (int i = 0; i < 10; ++i)
            RedrawWindow(form->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
          const double spent = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
          if (batch < 0) continue;  // warm-up
          painting.push_back((spent - host.spentMicroseconds) / 10);
          composing.push_back(host.spentMicroseconds / 10);
          whole.push_back(spent / 10);
        }
        auto median = [](std::vector<double> values) {
          std::sort(values.begin(), values.end());
          return values[values.size() / 2];
        };
        std::printf("%8d %6d %10.3f %10.3f %10.3f %8.1f\n", jobs, form->lvFileList->VisibleRowCount(),
                    median(painting) / 1000.0, median(composing) / 1000.0, median(whole) / 1000.0, median(whole) / copy);
      }
      form->Free();
    }
    holder->Free();
  }
  std::filesystem::remove_all(folder);
  return status;
}
