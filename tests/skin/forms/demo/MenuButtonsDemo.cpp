// menubuttons_demo [seconds] [unskinned]: a frame-mode form in the program's dialog skin (or the
// built-in look) with a status bar and its size grip, a paint panel drawing a preview, and panels
// split by the three splitters, on the display host for a while (10 seconds by default), for
// looking at them and dragging them under Xvfb. Not a test.
#include <cstdlib>
#include <cstring>
#include <string>

#include "host/Start.h"
#include "skin/controls/PaintPanel.h"
#include "skin/controls/Splitters.h"
#include "skin/controls/StatusBar.h"
#include "skin/forms/SkinnedForm.h"
#include "vcl/Forms.h"
#include "vcl/Timer.h"
#include "win32/Paths.h"

namespace {

template <class T>
T* Make(TForm* form, TWinControl* parent, TAlign align, TRect bounds, const char* caption = nullptr) {
  auto* control = new T(form);
  control->SetParent(parent);
  control->SetBoundsRect(bounds);
  control->SetAlign(align);
  if (caption) control->SetCaption(caption);
  return control;
}

}  // namespace

int main(int argc, char** argv) {
  const bool unskinned = argc > 2 && std::strcmp(argv[2], "unskinned") == 0;
  platform::StartOptions options;
  options.host = platform::HostChoice::X11;
  auto session = platform::Start(options);
  if (!session) return 1;
  ApplicationScope scope;
  Application->Initialize();
  TspSkinData skin(nullptr);
  if (!unskinned && !skin.LoadFromFile(platform::ProgramFolder() + "Skin/Tarnwick/Skin.ini")) return 1;
  TForm* form = nullptr;
  Application->CreateForm(form);
  form->SetCaption("Splitters and status bar");
  form->SetBounds(40, 40, 560, 400);
  auto* skinned = new TspSkinnedForm(form);
  skinned->Sizeable = true;
  TspSkinData* use = unskinned ? nullptr : &skin;
  if (use) skinned->SetSkinData(use);

  auto* status = Make<TspSkinStatusBar>(form, form, alBottom, Bounds(0, 300, 560, 21), "Ready");
  status->SetSizeGrip(true);
  skinned->SetStatusBar(status);

  auto* folders = Make<TspSkinPanel>(form, form, alLeft, Bounds(0, 0, 150, 200), "Folders");
  auto* left = Make<TspSkinSplitter>(form, form, alLeft, Bounds(150, 0, 6, 200));
  auto* rest = Make<TspSkinPanel>(form, form, alClient, Bounds(200, 0, 300, 200));
  rest->SetBorderStyle(TspSkinBorderStyle::bvNone);

  auto* preview = Make<TspSkinPaintPanel>(form, rest, alTop, Bounds(0, 0, 300, 130));
  preview->OnPanelPaint = [](TCanvas* canvas, const TRect& r) {
    // A preview: bands of colour with a frame, inside the panel's client rectangle.
    const TColor bands[] = {TColor(0x3050C0), TColor(0x40A040), TColor(0xC07030), TColor(0x30A0D0)};
    const int w = (r.right - r.left) / 4;
    for (int i = 0; i < 4; ++i) {
      canvas->Brush()->SetColor(bands[i]);
      canvas->FillRect(Rect(r.left + i * w, r.top, i == 3 ? r.right : r.left + (i + 1) * w, r.bottom));
    }
    canvas->Brush()->SetStyle(bsClear);
    canvas->Font()->SetColor(clWhite);
    canvas->TextOut(r.left + 8, r.top + 6, "Preview");
  };
  auto* middle = Make<TspSkinSplitterEx>(form, rest, alTop, Bounds(0, 130, 300, 6));
  auto* details = Make<TspSkinPanel>(form, rest, alClient, Bounds(0, 200, 200, 100), "Details");
  auto* notes = Make<TspSkinPanel>(form, rest, alRight, Bounds(250, 200, 100, 100), "Notes");
  auto* right = Make<TspCustomSplitter>(form, rest, alRight, Bounds(240, 200, 5, 100));
  right->SetColor(clBtnShadow);
  right->SetParentColor(false);
  (void)details;
  (void)notes;
  (void)folders;
  middle->SetSkinDataName("hsplitter");
  if (use) {
    for (TspSkinClient* client : std::initializer_list<TspSkinClient*>{status, folders, rest, preview, middle, details,
                                                                        notes, right})
      client->ClientSetSkinData(use);
    left->SetSkinData(use);
  }
  form->Show();
  TTimer quit(nullptr);
  quit.SetInterval(unsigned(argc > 1 ? std::atoi(argv[1]) : 10) * 1000);
  quit.SetOnTimer([&](TObject*) { Application->Terminate(); });
  Application->Run();
  return 0;
}
