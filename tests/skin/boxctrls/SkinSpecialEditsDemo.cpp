// skinspecialedits_demo [seconds] [unskinned]: shows the skinned special edits (a link edit, a mail
// link, numeric edits, a time edit and password edits) on a frame-mode skinned form with the
// program's dialog skin, or with `unskinned` in the built-in look, on the display host for a while
// (5 seconds by default), for looking at them under Xvfb. Not a test.
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "host/Start.h"
#include "skin/boxctrls/NumericEdit.h"
#include "skin/boxctrls/PasswordEdit.h"
#include "skin/boxctrls/TimeEdit.h"
#include "skin/boxctrls/URLEdit.h"
#include "skin/controls/Panel.h"
#include "skin/controls/StdLabel.h"
#include "skin/data/SkinData.h"
#include "skin/forms/SkinnedForm.h"
#include "testsupport/DemoPalette.h"
#include "vcl/Forms.h"
#include "vcl/Timer.h"

namespace {

// Makes a control of type T with the parent, bounds and skin that a demo control needs. The owner
// frees it, so callers never delete the returned pointer. A null skin selects the built-in look.
template <class T>
T* Place(TComponent* owner, TWinControl* parent, TRect r, TspSkinData* skin) {
  auto* c = new T(owner);
  c->SetParent(parent);
  c->SetBoundsRect(r);
  c->SetSkinData(skin);
  return c;
}

void Caption(TComponent* owner, TWinControl* parent, int x, int y, const std::string& text, TspSkinData* skin) {
  auto* label = new TspSkinStdLabel(owner);
  // Without auto-sizing the label keeps its 300 by 18 box whatever the length of the text.
  label->SetAutoSize(false);
  label->SetParent(parent);
  label->SetBounds(x, y, 300, 18);
  label->SetSkinData(skin);
  label->SetCaption(text);
}

}  // namespace

int main(int argc, char** argv) {
  platform::StartOptions options;
  options.host = platform::HostChoice::X11;
  auto session = platform::Start(options);
  if (!session) return 1;
  testsupport::demo::ApplyDarkSystemColors();  // the classic parts in the program's dark colours
  // The word is looked for in the second argument alone, so the seconds must come before it, as in
  // "5 unskinned".
  const bool unskinned = argc > 2 && std::strcmp(argv[2], "unskinned") == 0;
  // The skin is found beside the executable through its /proc link, so the working directory does
  // not matter.
  const auto folder = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "Skin" / "Tarnwick";
  {
    // Locals die in reverse order: the timer first, then the skin data, and the application scope
    // last.
    ApplicationScope scope;
    Application->Initialize();
    TspSkinData skinData(nullptr);
    // A skin that fails to load ends the demo with 1 instead of quietly showing the built-in look.
    if (!unskinned && !skinData.LoadFromFile((folder / "Skin.ini").string())) return 1;
    TspSkinData* skin = unskinned ? nullptr : &skinData;
    auto* form = new TForm(Application);
    form->SetCaption("Skinned special edits");
    form->SetBounds(40, 40, 420, 380);
    auto* frame = new TspSkinnedForm(form);
    frame->SetSkinData(skin);
    auto* back = Place<TspSkinPanel>(form, form, Rect(0, 0, 420, 380), skin);
    // The client alignment makes the panel follow the form's client area, replacing the 420 by 380
    // it was created with.
    back->SetAlign(alClient);
    back->SetBorderStyle(TspSkinBorderStyle::bvNone);

    Caption(form, back, 20, 20, "Web page (hover the text, click to open)", skin);
    auto* link = Place<TspSkinURLEdit>(form, back, Bounds(20, 42, 360, 20), skin);
    link->SetText("https://example.org/tarnwick");
    Caption(form, back, 20, 72, "Mail", skin);
    auto* mail = Place<TspSkinURLEdit>(form, back, Bounds(20, 94, 360, 20), skin);
    // The same class serves both links; this switches it to mail, and the text stays a bare
    // address without a scheme.
    mail->LinkType = spltMail;
    mail->SetText("support@example.org");
    Caption(form, back, 20, 124, "Bitrate, 0 to 100000 (Up and Down step by 100)", skin);
    auto* bitrate = Place<TspSkinNumericEdit>(form, back, Bounds(20, 146, 160, 20), skin);
    bitrate->MaxValue = 100000;
    bitrate->Increment = 100;
    bitrate->SupportUpDownKeys = true;
    bitrate->SetValue(1500);
    Caption(form, back, 20, 176, "Frame rate, two decimals", skin);
    auto* rate = Place<TspSkinNumericEdit>(form, back, Bounds(20, 198, 160, 20), skin);
    rate->ValueType = vtFloat;
    // 25 has no fraction, so decimals seen in the field come from the control's formatting.
    rate->SetValue(25);
    Caption(form, back, 20, 228, "Start time, with milliseconds", skin);
    auto* start = Place<TspSkinTimeEdit>(form, back, Bounds(20, 250, 160, 20), skin);
    start->SetShowMilliseconds(true);
    // 3723004 ms is 3600000 + 120000 + 3000 + 4, that is 1 hour, 2 minutes, 3 seconds and 4
    // milliseconds.
    start->SetMilliseconds(3723004);
    Caption(form, back, 20, 280, "Password: round, square and triangle glyphs", skin);
    for (int kind = 0; kind < 3; ++kind) {
      // The fields start at x = 20, 145 and 270; each is 115 wide, which leaves a gap of 10.
      auto* secret = Place<TspSkinPasswordEdit>(form, back, Bounds(20 + kind * 125, 302, 115, 21), skin);
      secret->SetPasswordKind(TspPasswordKind(kind));
      // The second text has 5 characters in 8 UTF-8 bytes, so a glyph count taken from bytes would
      // show. The third is too long for its field.
      secret->SetText(kind == 0 ? "secret" : kind == 1 ? "pä€ss" : "a long password that scrolls");
    }

    form->Show();
    // The focus is set after Show because a window that is not visible cannot take it.
    bitrate->SetFocus();
    TTimer quit(nullptr);
    // Seconds become milliseconds: "3" gives 3000, and no argument gives 5000. The timer is set up
    // before Run, which blocks until the application ends.
    quit.SetInterval(unsigned(argc > 1 ? std::atoi(argv[1]) : 5) * 1000);
    quit.SetOnTimer([&](TObject*) { form->Close(); });
    Application->Run();
  }
  return 0;
}
