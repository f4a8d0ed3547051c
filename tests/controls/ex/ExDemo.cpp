// ex_demo [seconds]: shows the Ex controls' demo form on the display host for a while (5 seconds
// by default), for looking at them under Xvfb. Not a test.
#include <cstdlib>

#include "ExDemoForm.h"
#include "host/Start.h"
#include "vcl/Forms.h"
#include "vcl/Timer.h"
#include "win32/Services.h"

int main(int argc, char** argv) {
  platform::StartOptions options;
  options.host = platform::HostChoice::X11;
  auto session = platform::Start(options);
  if (!session) return 1;
  int code = 0;
  {
    ApplicationScope scope;
    // Links open nothing here: the demo only shows them.
    platform::ScopedService<platform::RecordingLauncher> launcher;
    Application->Initialize();
    auto* form = new TForm(Application);
    form->SetCaption("Ex controls");
    form->SetBounds(60, 60, 800, 500);
    extest::BuildDemoForm(form, form);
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
