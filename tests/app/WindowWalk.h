// The fixture of the checks that walk every window of the program by keys on the headless host:
// the control that holds the focus and its name in a failure, a job of the fake codec engine's
// source to open the per-job windows with, and a window shown without a modal loop.
#pragma once

#include <memory>
#include <string>
#include <typeinfo>
#include <utility>

#include "AppTestSupport.h"
#include "FakeCodecEngine.h"
#include "engine/CodecEngineProfiles.h"
#include "engine/ConvertJob.h"
#include "engine/Decoder.h"
#include "testsupport/TempDir.h"
#include "vcl/Controls.h"
#include "vcl/Forms.h"

namespace apptest {

// A control's name; an unnamed edit part goes by its combo box's name.
inline std::string ControlName(const TControl* control) {
  if (!control) return "(none)";
  if (!control->Name().empty()) return control->Name();
  if (control->Parent() && !control->Parent()->Name().empty()) return control->Parent()->Name() + "'s edit";
  return std::string("(a ") + typeid(*control).name() + ")";
}

class WindowWalk : public ProgramDialog {
 protected:
  void SetUp() override {
    ProgramDialog::SetUp();
    testsupport::WriteFile(sourcePath, "read by the fake engine");
  }

  // The control that holds the focus: the focus window's nearest control.
  static TWinControl* Focused() {
    for (HWND window = GetFocus(); window; window = GetParent(window))
      if (TWinControl* control = FindControl(window)) return control;
    return nullptr;
  }

  // A job of the fake engine's source on an AVI profile.
  void MakeJob() {
    job = std::make_unique<TConvertJob>(sourcePath);
    job->SetProfile(std::make_unique<TAVIProfile>("Plain AVI", ""));
    job->OutputPath = data / "clip.avi";
    ASSERT_TRUE(job->AnalyseSource());
    decoder = job->CreateDecoder();
    ASSERT_NE(decoder, nullptr);
  }

  template <class Form, class... Args>
  TOwnedComponent<Form> Shown(Args&&... args) {
    TOwnedComponent<Form> form(TForm::Create<Form>(Application, std::forward<Args>(args)...));
    form->Show();
    host().PumpUntilIdle();
    return form;
  }

  enginetest::FakeCodecEngine engine;
  std::string sourcePath = data / "clip.avi";
  std::unique_ptr<TConvertJob> job;
  std::unique_ptr<DecoderBase> decoder;
};

}  // namespace apptest
