// skinpickers_demo [seconds] [unskinned]: the colour combo box and colour list box, each with a
// custom entry that opens the skinned colour dialog, the font list box and the font and size
// combo boxes, a date edit with its popup calendar and a check combo box, on the program's dialog skin (or the built-in look), on the display host for a
// while (30 seconds by default), for looking at them under Xvfb. Not a test.
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "host/Start.h"
#include "skin/boxctrls/CheckComboBox.h"
#include "skin/boxctrls/FontCombos.h"
#include "skin/boxctrls/FontListBox.h"
#include "skin/controls/Panel.h"
#include "skin/data/SkinData.h"
#include "skin/forms/SkinnedForm.h"
#include "skin/shell/ColorBoxes.h"
#include "skin/shell/DateEdit.h"
#include "testsupport/DemoPalette.h"
#include "vcl/Forms.h"
#include "vcl/Timer.h"

int main(int argc, char** argv) {
  platform::StartOptions options;
  options.host = platform::HostChoice::X11;
  auto session = platform::Start(options);
  if (!session) return 1;
  testsupport::demo::ApplyDarkSystemColors();  // the classic parts in the program's dark colours
  const bool unskinned = argc > 2 && std::strcmp(argv[2], "unskinned") == 0;
  const auto folder = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "Skin" / "Tarnwick";
  {
    ApplicationScope scope;
    Application->Initialize();
    TspSkinData dialogData(nullptr);
    if (!unskinned && !dialogData.LoadFromFile((folder / "Skin.ini").string())) return 1;
    TspSkinData* dialog = unskinned ? nullptr : &dialogData;

    auto* form = new TForm(Application);
    form->SetCaption("Skinned pickers");
    // The program's dialog frame, so the demo shows the program's look, not the built-in caption.
    (new TspSkinnedForm(form))->SetSkinData(dialog);
    form->SetBounds(40, 40, 680, 360);
    auto* back = new TspSkinPanel(form);
    back->SetParent(form);
    back->SetAlign(alClient);
    back->SetBorderStyle(TspSkinBorderStyle::bvNone);
    back->SetSkinData(dialog);

    auto* combo = new TspSkinColorComboBox(form);
    combo->SetParent(back);
    combo->SetBounds(15, 15, 200, 22);
    combo->SetSkinData(dialog);
    combo->SetExStyle(TspColorBoxStyle{spcbCustomColor, spcbStandardColors, spcbExtendedColors, spcbPrettyNames});
    combo->SetSelected(0x3366CC);
    auto* list = new TspSkinColorListBox(form);
    list->SetParent(back);
    list->SetBounds(230, 15, 200, 290);
    list->SetSkinData(dialog);
    list->SetExStyle(TspColorBoxStyle{spcbCustomColor, spcbStandardColors, spcbSystemColors, spcbPrettyNames});
    list->SetSelected(clTeal);
    auto* fonts = new TspSkinFontListBox(form);
    fonts->SetParent(back);
    fonts->SetBounds(450, 15, 200, 290);
    fonts->SetSkinData(dialog);
    fonts->SetOptions({foTrueTypeOnly, foNoSymbolFonts});
    fonts->PopulateList();
    fonts->SetFontName("Arial");
    auto* fontCombo = new TspSkinFontComboBox(form);
    fontCombo->SetParent(back);
    fontCombo->SetBounds(15, 60, 200, 22);
    fontCombo->SetSkinData(dialog);
    fontCombo->SetDropDownCount(12);
    fontCombo->SetFontName("DejaVu Serif");
    auto* sizes = new TspSkinFontSizeComboBox(form);
    sizes->SetParent(back);
    sizes->SetBounds(15, 100, 80, 22);
    sizes->SetSkinData(dialog);
    sizes->SetFontName(fontCombo->FontName());
    sizes->SetItemIndex(4);
    fontCombo->OnChange = [=](TObject*) { sizes->SetFontName(fontCombo->FontName()); };
    auto* date = new TspSkinDateEdit(form);
    date->SetParent(back);
    date->SetBounds(15, 140, 200, 22);
    date->SetSkinData(dialog);
    date->SetDate(EncodeDate(2026, 12, 14));
    auto* checks = new TspSkinCheckComboBox(form);
    checks->SetParent(back);
    checks->SetBounds(15, 280, 200, 22);
    checks->SetSkinData(dialog);
    for (const char* item : {"Video", "Audio", "Subtitles", "Chapters", "Metadata"}) checks->Items()->Add(item);
    checks->SetChecked(0, true);
    checks->SetChecked(1, true);

    form->Show();
    TTimer quit(nullptr);
    quit.SetInterval(unsigned(argc > 1 ? std::atoi(argv[1]) : 30) * 1000);
    quit.SetOnTimer([&](TObject*) { form->Close(); });
    Application->Run();
  }
  return 0;
}
