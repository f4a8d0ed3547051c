// skincolour_demo [seconds] [unskinned]: the three colour picker buttons and a button that opens
// the skinned colour dialog, on the program's dialog skin (or the built-in look), on the display
// host for a while (30 seconds by default), for looking at them under Xvfb. Not a test.
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "host/Start.h"
#include "skin/controls/Button.h"
#include "skin/controls/Panel.h"
#include "skin/controls/StdLabel.h"
#include "skin/data/SkinData.h"
#include "skin/forms/SkinnedForm.h"
#include "skin/shell/ColorButtons.h"
#include "skin/shell/ColorDialog.h"
#include "testsupport/DemoPalette.h"
#include "vcl/Forms.h"
#include "vcl/SysUtils.h"
#include "vcl/Timer.h"

// Puts three picker buttons in a row over a label, adds a button that runs the colour dialog, and
// hands control to the application loop until a timer closes the form. One skin pointer, null for
// the built-in look, goes to the frame and the controls. The pickers share one change handler,
// which writes the sender's name and value into the label. The dialog starts from the first
// picker's colour and hands an accepted one back to it.
int main(int argc, char** argv) {
  platform::StartOptions options;
  options.host = platform::HostChoice::X11;
  auto session = platform::Start(options);
  if (!session) return 1;
  testsupport::demo::ApplyDarkSystemColors();  // the classic parts in the program's dark colours
  // Looked for only as the second argument, so the seconds have to come before it.
  const bool unskinned = argc > 2 && std::strcmp(argv[2], "unskinned") == 0;
  // Found from the executable's own place, so the demo can be started from any working directory.
  const auto folder = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "Skin" / "Tarnwick";
  {
    ApplicationScope scope;
    Application->Initialize();
    TspSkinData dialogData(nullptr);
    if (!unskinned && !dialogData.LoadFromFile((folder / "Skin.ini").string())) return 1;
    TspSkinData* dialog = unskinned ? nullptr : &dialogData;

    auto* form = new TForm(Application);
    form->SetCaption("Skinned colours");
    // The program's dialog frame, so the demo shows the program's look, not the built-in caption.
    (new TspSkinnedForm(form))->SetSkinData(dialog);
    form->SetBounds(40, 40, 420, 200);
    auto* back = new TspSkinPanel(form);
    back->SetParent(form);
    back->SetAlign(alClient);
    back->SetBorderStyle(TspSkinBorderStyle::bvNone);
    back->SetSkinData(dialog);

    auto* shown = new TspSkinStdLabel(form);
    shown->SetParent(back);
    shown->SetBounds(20, 70, 380, 20);
    shown->SetSkinData(dialog);
    shown->SetCaption("Pick a colour");
    // The cast holds because this handler is attached to picker buttons alone. The value is shown
    // as six hex digits, so the first picker's starting 0x0000FF would read "Colour: 0x0000FF".
    auto tell = [shown](TObject* sender) {
      auto* b = static_cast<TspColorPickerButton*>(sender);
      shown->SetCaption(b->Name() + ": 0x" + IntToHex(b->ColorValue(), 6));
    };

    auto* colour = new TspSkinColorButton(form);
    colour->SetName("Colour");
    colour->SetParent(back);
    colour->SetBounds(20, 20, 60, 30);
    colour->SetCaption("Fill");
    colour->SetColorValue(0x0000FF);
    auto* brush = new TspSkinBrushColorButton(form);
    brush->SetName("Brush");
    brush->SetParent(back);
    brush->SetBounds(100, 20, 40, 30);
    brush->SetShowAutoColor(false);
    brush->SetColorValue(0x00CC99);
    auto* text = new TspSkinTextColorButton(form);
    text->SetName("Text");
    text->SetParent(back);
    text->SetBounds(160, 20, 60, 30);
    text->SetCaption("Text");
    text->InitColors();
    text->SetColorValue(0x800080);
    auto* colorDialog = new TspSkinColorDialog(form);
    colorDialog->SetSkinData(dialog);
    colorDialog->SetCtrlSkinData(dialog);
    // The casts give the list one element type. The handler is attached after the starting colours
    // are set, so setting them leaves "Pick a colour" in the label.
    for (TspColorPickerButton* b : {static_cast<TspColorPickerButton*>(colour),
                                    static_cast<TspColorPickerButton*>(brush),
                                    static_cast<TspColorPickerButton*>(text)}) {
      b->SetSkinData(dialog);
      b->OnChangeColor = tell;
    }
    text->SetColorDialog(colorDialog);

    auto* open = new TspSkinButton(form);
    open->SetParent(back);
    open->SetBounds(250, 20, 140, 30);
    open->SetCaption("Colour dialog...");
    open->SetSkinData(dialog);
    // Copies the pointers, since the handler runs long after this line. When Execute returns false
    // the picker keeps its colour.
    open->OnClick = [=](TObject*) {
      colorDialog->Color = colour->ColorValue();
      if (colorDialog->Execute()) colour->SetColorValue(colorDialog->Color);
    };

    form->Show();
    TTimer quit(nullptr);
    // The timer counts in milliseconds: the default 30 gives 30000.
    quit.SetInterval(unsigned(argc > 1 ? std::atoi(argv[1]) : 30) * 1000);
    quit.SetOnTimer([&](TObject*) { form->Close(); });
    Application->Run();
  }
  return 0;
}
