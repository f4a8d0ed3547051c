// What the conversion run's tests share: the main window shown on the headless host with its
// outputs going to a folder of the test's own, and jobs queued on it as "Add Files" leaves them.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>

#include "AppTestSupport.h"
#include "FakeCodecEngine.h"
#include "MainFormTestPeer.h"
#include "app/MainFrm.h"
#include "app/ResourceFrm.h"
#include "engine/ConvertJob.h"
#include "engine/ProfileManager.h"
#include "engine/VideoProfile.h"
#include "skin/boxctrls/SkinEdit.h"
#include "testsupport/MediaFixtures.h"
#include "testsupport/TempDir.h"

namespace apptest {

class ConversionRun : public ProgramDialog {
 protected:
  void SetUp() override {
    ProgramDialog::SetUp();
    ASSERT_TRUE(tarnwick::ResourceForm->LoadMainSkin());
    tarnwick::ResourceForm->LoadProfilesAndLists();
    form = TForm::Create<tarnwick::TMainForm>(Application);
    form->Show();
    host().PumpUntilIdle();
    form->edtOutputFolder->SetText(output.path());
    tarnwick::MainFormTestPeer::edtOutputFolderChange(*form);
  }
  void TearDown() override {
    host().PumpUntilIdle();
    if (form) form->Free();
    form = nullptr;
    ProgramDialog::TearDown();
  }
  // A job for `path`, read by `decoder` (the decoder-mode table's order when none), in `state`
  // with the first AVI profile.
  TConvertJob& QueuePath(const std::string& path, TJobState state = jsQueue, int decoder = -1) {
    auto job = std::make_unique<TConvertJob>(path);
    EXPECT_TRUE(decoder < 0 ? job->AnalyseSource() : job->AnalyseSourceWithDecoder(TDecoderKind(decoder))) << path;
    job->Analysed = true;
    job->State = state;
    job->SetProfile(tarnwick::ResourceForm->ProfileManager()->GetProfile(1)->Clone());
    job->OutputPath = form->ConversionQueue().MakeTargetPath(*job);
    TConvertJob& added = *job;
    form->ConversionQueue().AddJob(std::move(job));
    form->RefreshFileList();
    form->UpdateControls();
    return added;
  }
  TConvertJob& Queue(testsupport::MediaFixture source, TJobState state = jsQueue) {
    return QueuePath(testsupport::FixturePath(source), state);
  }

  testsupport::TempDir output;
  tarnwick::TMainForm* form = nullptr;
};

// Jobs of the fake codec engine: a scripted source the test can hold before a frame.
class FakeEngineRun : public ConversionRun {
 protected:
  TConvertJob& QueueFake() {
    testsupport::WriteFile(sources / "fake.avi", "read by the fake engine only");
    return QueuePath(sources / "fake.avi", jsQueue, dkBuiltIn);
  }

  enginetest::FakeCodecEngine engine;
  testsupport::TempDir sources;
};

// Holds a decoder's thread (from the engine's beforeFrame) until the test opens the gate; the
// GUI thread polls Reached. Bounded, so that a failing test cannot hang the decoder's join.
class FrameGate {
 public:
  void Arrive() {
    std::unique_lock lock(mutex_);
    reached_ = true;
    changed_.wait_for(lock, std::chrono::seconds(20), [&] { return open_; });
  }
  bool Reached() const { return reached_.load(); }
  // Closed and not reached again, for the next case of a table.
  void Reset() {
    std::lock_guard lock(mutex_);
    reached_ = false;
    open_ = false;
  }
  void Open() {
    {
      std::lock_guard lock(mutex_);
      open_ = true;
    }
    changed_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::atomic<bool> reached_{false};
  bool open_ = false;
};

}  // namespace apptest
