// ex_demo [seconds]: shows the Ex controls' demo form on the display host for a while (5 seconds
// by default), for looking at them under Xvfb. Not a test.
#include <cstdlib>

#include "ExDemoForm.h"
#include "host/Start.h"
#include "testsupport/DemoFrame.h"
#include "testsupport/DemoPalette.h"
#include "vcl/Forms.h"
#include "vcl/Timer.h"
#include "win32/Services.h"

namespace {

// The Ex controls have no skin: the demo gives them the program skin's dark look.
using namespace testsupport::demo;

// The form's own colours are the light ones its pixel test knows: the demo repaints them afterwards.
void Darken(TForm* form, const extest::DemoControls& demo) {
  // The panels and buttons keep the face colour of their own rather than the form's.
  for (int i = 0; i < form->ComponentCount(); ++i)
    if (auto* control = dynamic_cast<TControl*>(form->Components(i)); control && control->Color() == clBtnFace)
      control->SetColor(kPanel);
  // A blinking label keeps the colour it had when it began to blink: it stops while its ink changes.
  for (TExLabel* label : {demo.headline, demo.hint}) {
    const bool blinking = label->Blinking();
    label->SetBlinking(false);
    label->Font()->SetColor(kInk);
    label->SetBlinking(blinking);
  }
  demo.hint->SetBlinkColor(TColor(RGB(0xFF, 0x7A, 0x7A)));  // the alert red, light enough to read on the panel
  demo.link->SetUnvisitedColor(kAccentInk);
  demo.raised->Font()->SetColor(kAccentInk);
  demo.frameController->SetFrameColor(kEdge);
  demo.frameController->SetFrameHotColor(kAccent);
  demo.frameController->SetColor(kClient);
  demo.frameController->SetFocusColor(kBand);
  for (TExPanel* panel : {demo.job, demo.queue}) panel->SetColor(kBand);
}

}  // namespace

int main(int argc, char** argv) {
  platform::StartOptions options;
  options.host = platform::HostChoice::X11;
  auto session = platform::Start(options);
  if (!session) return 1;
  ApplyDarkSystemColors();  // the classic parts: bevels, the memo's scroll bar
  int code = 0;
  {
    ApplicationScope scope;
    // Links open nothing here: the demo only shows them.
    platform::ScopedService<platform::RecordingLauncher> launcher;
    Application->Initialize();
    auto* form = new TForm(Application);
    form->SetCaption("Ex controls");
    UseProgramFrame(form);
    form->SetBounds(60, 60, 800, 500);
    form->SetColor(kPanel);
    form->Font()->SetColor(kInk);
    Darken(form, extest::BuildDemoForm(form, form));
    form->Show();
    TTimer quit(nullptr);
    quit.SetInterval(unsigned(argc > 1 ? std::atoi(argv[1]) : 5) * 1000);
    // The form is not the application's main form: closing it alone would leave the loop running.
    quit.SetOnTimer([&](TObject*) {
      form->Close();
      Application->Terminate();
    });
    Application->Run();
  }
  return code;
}
