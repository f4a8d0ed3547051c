// The conversion run and the user's input meanwhile: the list and run keys while a job converts,
// the selection shown only where the list has the focus, and the program closed mid-run.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "ConversionRunSupport.h"
#include "MainFormTestPeer.h"
#include "app/MainFrm.h"
#include "app/MainFrmRows.h"
#include "app/StopPromptFrm.h"
#include "engine/ConvertJob.h"
#include "host/HeadlessInput.h"
#include "skin/controls/Button.h"
#include "skin/controls/CheckRadioBox.h"
#include "skin/controls/SkinListView.h"
#include "skin/data/SkinData.h"
#include "skin/data/WindowRecords.h"
#include "vcl/ActnList.h"
#include "vcl/FileDialogService.h"
#include "vcl/ListView.h"
#include "vcl/Timer.h"
#include "win32/Gdi.h"
#include "win32/Input.h"
#include "win32/ListView.h"
#include "win32/PowerOffService.h"
#include "win32/Surface.h"
#include "win32/SysColors.h"

namespace {

using namespace tarnwick;
using apptest::FakeEngineRun;
using apptest::FrameGate;

class RunInput : public FakeEngineRun {
 protected:
  // Three fake jobs; the first one's decoder waits before its eleventh frame until the gate opens.
  void QueueThreeHeldAtTheFirst() {
    first = &QueueFake();
    second = &QueueFake();
    third = &QueueFake();
    engine.beforeFrame = [this](int frame) {
      if (frame == 10 && first->State.load() == jsProcessing) gate.Arrive();
    };
  }
  // Runs `step` once from a timer of the run, as soon as the first job is held.
  void WhenHeld(std::function<void()> step) {
    held_ = std::make_unique<TTimer>(nullptr);
    held_->SetInterval(20);
    held_->SetOnTimer([this, step = std::move(step)](TObject*) {
      if (!gate.Reached()) return;
      held_->SetEnabled(false);
      step();
    });
  }
  int OutputCount() const {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(output.path())) count += entry.is_regular_file();
    return count;
  }

  TConvertJob* first = nullptr;
  TConvertJob* second = nullptr;
  TConvertJob* third = nullptr;
  FrameGate gate;

 private:
  std::unique_ptr<TTimer> held_;
};

// While a job converts, F9 starts no second run, Del and Ctrl+Del remove nothing and ask
// nothing, Alt+A opens no dialog, and a direct "Start Convert" returns at once; F10 still asks.
TEST_F(RunInput, TheListAndRunKeysChangeNothingWhileAJobConverts) {
  platform::ScopedService<platform::RecordingFileDialog> dialogs;
  QueueThreeHeldAtTheFirst();
  boxes->answers = {IDYES};
  bool asked = false;
  WhenHeld([&] {
    form->lvFileList->Items()->Item(1)->SetSelected(true);
    form->lvFileList->SetFocus();
    MainFormTestPeer::actGoExecute(*form);
    EXPECT_EQ(second->State, jsQueue) << "a second run started inside the first";
    // F10 comes last: its question shows once the keys before it have done what they do.
    host().SetScript({[&] {
      auto* prompt = dynamic_cast<TStopPromptForm*>(Screen->ActiveForm());
      ASSERT_NE(prompt, nullptr) << "F10 did not ask";
      asked = true;
      EXPECT_EQ(form->Jobs().size(), 3u);
      EXPECT_EQ(second->State, jsQueue);
      EXPECT_TRUE(boxes->calls.empty());
      EXPECT_TRUE(dialogs->requests.empty());
      gate.Open();
      input().Click(Inside(*prompt->btnNo, 10, 10));
    }});
    input().Key(UINT(0x78));  // F9
    input().Key(VK_DELETE);
    input().Key(VK_DELETE, platform::host::kControl);
    input().Key('A', platform::host::kAlt);
    input().Key(VK_F10);
  });
  form->actGo->Execute();
  gate.Open();
  EXPECT_TRUE(host().ScriptDone());
  EXPECT_TRUE(asked);
  ASSERT_EQ(form->Jobs().size(), 3u);
  for (const auto& job : form->Jobs()) EXPECT_EQ(job->State, jsCompleted) << job->GetFailureReason();
  EXPECT_EQ(OutputCount(), 3) << "each job converted once";
  EXPECT_TRUE(boxes->calls.empty());
  EXPECT_TRUE(dialogs->requests.empty());
  EXPECT_EQ(launcher->opened.size(), 1u) << "one run, one end action";
}

// The fill of a row, read from the composed window a little inside its left end.
std::uint32_t RowFill(platform::host::HeadlessHost& host, TMainForm& form, int row) {
  RECT item{};
  item.left = LVIR_BOUNDS;
  SendMessage(form.lvFileList->Handle(), LVM_GETITEMRECT, WPARAM(row), LPARAM(&item));
  POINT at{item.left + 40, item.top + 1};
  ClientToScreen(form.lvFileList->Handle(), &at);
  RECT window;
  GetWindowRect(form.Handle(), &window);
  const auto surface = host.CaptureWindow(form.Handle());
  return surface ? surface->Pixel(at.x - window.left, at.y - window.top) & 0xFFFFFF : 0;
}

// The status cell of the running row, read from the composed window: the distinct colours in it.
std::size_t StatusCellColours(platform::host::HeadlessHost& host, TMainForm& form, int row) {
  RECT cell{};
  cell.left = LVIR_BOUNDS;
  SendMessage(form.lvFileList->Handle(), LVM_GETITEMRECT, WPARAM(row), LPARAM(&cell));
  for (int column = 0; column < jcStatus; ++column)
    cell.left += int(SendMessage(form.lvFileList->Handle(), LVM_GETCOLUMNWIDTH, WPARAM(column), 0));
  cell.right = cell.left + int(SendMessage(form.lvFileList->Handle(), LVM_GETCOLUMNWIDTH, WPARAM(jcStatus), 0));
  POINT at{cell.left, cell.top};
  ClientToScreen(form.lvFileList->Handle(), &at);
  RECT window;
  GetWindowRect(form.Handle(), &window);
  const auto surface = host.CaptureWindow(form.Handle());
  std::set<std::uint32_t> colours;
  if (!surface) return 0;
  for (int y = 2; y < cell.bottom - cell.top - 2; ++y)
    for (int x = 2; x < cell.right - cell.left - 2; ++x)
      colours.insert(surface->Pixel(at.x - window.left + x, at.y - window.top + y) & 0xFFFFFF);
  return colours.size();
}

// While the stop question is open the running row's Status cell keeps its progress bar: the
// paused job has no word of its own, and a blank cell read as a job that had gone.
TEST_F(RunInput, TheRunningRowKeepsItsBarWhileTheStopQuestionIsOpen) {
  QueueThreeHeldAtTheFirst();
  std::size_t running = 0, asking = 0;
  TJobState stateAsking = jsQueue;
  WhenHeld([&] {
    host().PumpUntilIdle();
    running = StatusCellColours(host(), *form, 0);
    host().SetScript({[&] {
      stateAsking = first->State.load();
      host().PumpUntilIdle();
      asking = StatusCellColours(host(), *form, 0);
      gate.Open();
      input().Key(VK_ESCAPE);
    }});
    input().Key(VK_F10);
  });
  form->actGo->Execute();
  gate.Open();
  EXPECT_TRUE(host().ScriptDone());
  EXPECT_EQ(stateAsking, jsPaused);
  EXPECT_GT(running, 2u) << "the bar of the running job";
  EXPECT_GT(asking, 2u) << "the Status cell went blank while the question was open";
}

// During a run the selected row is drawn as such only while the list has the focus, so that
// the row being converted stands out; afterwards the selection shows again wherever the focus is.
TEST_F(RunInput, DuringARunTheSelectionShowsOnlyWhileTheListHasTheFocus) {
  QueueThreeHeldAtTheFirst();
  form->lvFileList->Items()->Item(2)->SetSelected(true);
  // The rows' selection colour, the skin's highlight, as RGB.
  const COLORREF highlight = ColorToRGB(form->lvFileList->SkinData()->SkinColors->chighlight);
  const std::uint32_t selectedFill =
      std::uint32_t(GetRValue(highlight)) << 16 | std::uint32_t(GetGValue(highlight)) << 8 | GetBValue(highlight);
  std::uint32_t focused = 0, unfocused = 0;
  WhenHeld([&] {
    form->lvFileList->SetFocus();
    host().PumpUntilIdle();
    focused = RowFill(host(), *form, 2);
    SetFocus(nullptr);
    host().PumpUntilIdle();
    unfocused = RowFill(host(), *form, 2);
    gate.Open();
  });
  form->actGo->Execute();
  EXPECT_EQ(focused, selectedFill) << std::hex << focused;
  EXPECT_NE(unfocused, selectedFill) << "the selection showed over the run without the focus";
  SetFocus(nullptr);
  host().PumpUntilIdle();
  EXPECT_EQ(RowFill(host(), *form, 2), selectedFill) << "the selection shows again after the run";
}

// Closing the program mid-run ends the run with the job it is on: that job stops as "Stop
// Convert" would (back in the queue, its partial file kept), no later job starts or leaves a
// file, and neither the folder nor the countdown comes after the program.
TEST_F(RunInput, ClosingTheProgramMidRunStopsAtTheJobItIsOn) {
  platform::ScopedService<platform::RecordingPowerOff> power;
  QueueThreeHeldAtTheFirst();
  form->chkAutoShutdown->SetChecked(true);
  const int decoders = engine.decodersCreated();
  WhenHeld([&] {
    Application->Terminate();
    gate.Open();
  });
  form->actGo->Execute();
  gate.Open();
  EXPECT_FALSE(form->IsConverting());
  EXPECT_EQ(first->State, jsQueue);
  EXPECT_EQ(second->State, jsQueue);
  EXPECT_EQ(third->State, jsQueue);
  EXPECT_EQ(OutputCount(), 1) << "only the stopped job's partial file";
  EXPECT_FALSE(std::filesystem::exists(first->OutputPath)) << "nothing unfinished under the target's name";
  EXPECT_TRUE(std::filesystem::exists(first->PartialPath)) << first->PartialPath;
  EXPECT_TRUE(launcher->opened.empty());
  EXPECT_EQ(power->requests, 0);
  EXPECT_EQ(engine.decodersCreated(), decoders + 1) << "a later job's decoder was made";
}

// Closing the main window mid-run, by the skin's close button, Alt+F4 or the window manager, asks
// the stop question first: YES stops the run (the partial file kept) and closes the program; NO,
// Enter and Escape keep converting, and the window stays.
TEST_F(RunInput, ClosingTheWindowMidRunAsksTheStopQuestionFirst) {
  enum class Way { kSkinCloseButton, kAltF4, kWindowManager };
  enum class Reply { kYes, kNo, kEnter, kEscape };
  struct Case {
    const char* name;
    Way way;
    Reply reply;
    bool closes;
  };
  const Case cases[] = {
      {"close button, YES", Way::kSkinCloseButton, Reply::kYes, true},
      {"close button, NO", Way::kSkinCloseButton, Reply::kNo, false},
      {"close button, Enter", Way::kSkinCloseButton, Reply::kEnter, false},
      {"close button, Escape", Way::kSkinCloseButton, Reply::kEscape, false},
      {"Alt+F4, YES", Way::kAltF4, Reply::kYes, true},
      {"Alt+F4, Enter", Way::kAltF4, Reply::kEnter, false},
      {"window manager, YES", Way::kWindowManager, Reply::kYes, true},
      {"window manager, Escape", Way::kWindowManager, Reply::kEscape, false},
  };
  // The application's main window, whose close ends the program.
  form->Free();
  Application->CreateForm(form);
  form->Show();
  host().PumpUntilIdle();
  ASSERT_EQ(Application->MainForm(), form);
  form->edtOutputFolder->SetText(output.path());
  MainFormTestPeer::edtOutputFolderChange(*form);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    form->ConversionQueue().Clear();
    launcher->opened.clear();
    for (const auto& entry : std::filesystem::directory_iterator(output.path())) std::filesystem::remove(entry);
    gate.Reset();
    QueueThreeHeldAtTheFirst();
    bool asked = false;
    auto answer = [&] {
      auto* prompt = dynamic_cast<TStopPromptForm*>(Screen->ActiveForm());
      ASSERT_NE(prompt, nullptr) << "the close did not ask";
      asked = true;
      EXPECT_EQ(first->State, jsPaused);
      gate.Open();
      switch (c.reply) {
        case Reply::kYes: input().Click(Inside(*prompt->btnYes, 10, 10)); break;
        case Reply::kNo: input().Click(Inside(*prompt->btnNo, 10, 10)); break;
        case Reply::kEnter: input().Key(VK_RETURN); break;
        case Reply::kEscape: input().Key(VK_ESCAPE); break;
      }
    };
    WhenHeld([&] {
      // Answered at the first idle moment after the close: the question is up then.
      host().SetScript({answer});
      switch (c.way) {
        case Way::kSkinCloseButton: form->Close(); break;
        case Way::kAltF4: input().Key(VK_F4, platform::host::kAlt); break;
        case Way::kWindowManager: PostMessage(form->Handle(), WM_CLOSE, 0, 0); break;
      }
    });
    form->actGo->Execute();
    gate.Open();
    EXPECT_TRUE(host().ScriptDone());
    EXPECT_TRUE(asked);
    EXPECT_FALSE(form->IsConverting());
    EXPECT_EQ(Application->Terminated(), c.closes);
    if (c.closes) {
      EXPECT_EQ(first->State, jsQueue);
      EXPECT_EQ(second->State, jsQueue) << "no later job started";
      EXPECT_EQ(OutputCount(), 1) << "only the stopped job's partial file";
      EXPECT_TRUE(std::filesystem::exists(first->PartialPath)) << first->PartialPath;
      EXPECT_TRUE(launcher->opened.empty()) << "nothing opens after the program";
      Application->ReopenAfterRun();
    } else {
      for (const auto& job : form->Jobs()) EXPECT_EQ(job->State, jsCompleted) << job->GetFailureReason();
      EXPECT_EQ(OutputCount(), 3);
      EXPECT_EQ(launcher->opened.size(), 1u);
    }
  }
}

}  // namespace
