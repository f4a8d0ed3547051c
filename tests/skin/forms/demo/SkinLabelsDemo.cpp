// skinlabels_demo [seconds] [unskinned]: a frame-mode form in the program's dialog skin (or the
// built-in look) with skinned labels (left, centred, right aligned, shortened with "...", sized to
// their caption), a status panel with a glyph, a shadow label, a wave label, text labels (several
// lines, disabled), a bit label showing a running clock from a grid of digit pictures, a link
// label, a link image, two button labels and the five style pickers, on the display host for a
// while (10 seconds by default), for looking at them under Xvfb. Links open nothing: a recording
// launcher prints what they would open. Not a test.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "host/Start.h"
#include "skin/controls/LinkLabels.h"
#include "skin/controls/ShadowLabel.h"
#include "skin/controls/SkinLabel.h"
#include "skin/controls/TextLabel.h"
#include "skin/controls/WaveLabel.h"
#include "skin/data/ControlRecords.h"
#include "skin/forms/SkinGraphicButtons.h"
#include "skin/forms/SkinImagesMenu.h"
#include "skin/forms/SkinnedForm.h"
#include "testsupport/DemoPalette.h"
#include "vcl/Forms.h"
#include "vcl/Strings.h"
#include "vcl/Timer.h"
#include "win32/LauncherService.h"
#include "win32/Paths.h"

namespace {

constexpr int kCellW = 9, kCellH = 14;

// The dialog skin has no label records: these add them over a picture of their own in the
// skin's colours, as a skin author would: a recessed field and a display of lit digits.
void AddRecords(TspSkinData& skin) {
  auto picture = std::make_unique<TBitmap>();
  picture->SetSize(200, 60);
  TCanvas* c = picture->Canvas();
  auto fill = [c](TRect r, TColor color) {
    c->Brush()->SetColor(color);
    c->FillRect(r);
  };
  const TColor dark = TColor(0x2B2520), field = TColor(0x1A1612), edge = TColor(0x6A5A4E);
  fill(Rect(0, 0, 200, 60), dark);
  // The label field: a light edge around a dark inside, 40 x 22.
  fill(Rect(0, 0, 40, 22), edge);
  fill(Rect(1, 1, 39, 21), field);
  // The display: a black field 60 x 22 with the digit grid beside it.
  fill(Rect(44, 0, 104, 22), TColor(0x101010));
  fill(Rect(45, 1, 103, 21), TColor(0));
  const char* rows[] = {"0123456789", ":"};
  c->Font()->SetName("Courier New");
  c->Font()->SetHeight(14);
  c->Font()->SetStyle({fsBold});
  c->Font()->SetColor(TColor(0x40FF60));
  for (int row = 0; row < 2; ++row) {
    const std::string line = rows[row];
    for (size_t k = 0; k < line.size(); ++k) {
      const TRect cell{int(k) * kCellW, 30 + row * kCellH, int(k + 1) * kCellW, 30 + (row + 1) * kCellH};
      fill(cell, TColor(0));
      c->Brush()->SetStyle(bsClear);
      c->TextOut(cell.left + 1, cell.top, std::string(1, line[k]));
    }
  }
  const int index = int(skin.ActivePictures.size());
  skin.ActivePictures.push_back(std::move(picture));
  if (skin.ActivePictureNames) skin.ActivePictureNames->Add("demo-labels");

  auto label = std::make_unique<TspDataSkinLabelControl>("label");
  label->pictureindex = index;
  label->maskpictureindex = -1;
  label->skinrect = Rect(0, 0, 40, 22);
  label->clientrect = Rect(4, 2, 36, 20);
  label->lefttoppoint = TPoint{2, 2};
  label->righttoppoint = TPoint{38, 2};
  label->leftbottompoint = TPoint{2, 20};
  label->rightbottompoint = TPoint{38, 20};
  label->leftstretch = label->topstretch = label->rightstretch = label->bottomstretch = label->stretcheffect = true;
  label->fontname = "Arial";
  label->fontheight = 14;
  label->fontcolor = TColor(0xE8D8C8);
  auto bits = std::make_unique<TspDataSkinBitLabelControl>("bitlabel");
  bits->pictureindex = index;
  bits->maskpictureindex = -1;
  bits->skinrect = Rect(44, 0, 104, 22);
  bits->clientrect = Rect(4, 4, 56, 18);
  bits->lefttoppoint = TPoint{2, 2};
  bits->righttoppoint = TPoint{58, 2};
  bits->leftbottompoint = TPoint{2, 20};
  bits->rightbottompoint = TPoint{58, 20};
  bits->skintextrect = Rect(0, 30, 10 * kCellW, 30 + 2 * kCellH);
  bits->symbolwidth = kCellW;
  bits->symbolheight = kCellH;
  bits->symbols = std::make_unique<TStringList>();
  bits->symbols->Add(rows[0]);
  bits->symbols->Add(rows[1]);
  skin.ControlRecords.push_back(std::move(label));
  skin.ControlRecords.push_back(std::move(bits));
}

// A glyph strip of four 16 x 16 arrows on magenta (transparent): at rest, disabled, pressed, hot.
std::unique_ptr<TBitmap> ArrowStrip() {
  auto strip = std::make_unique<TBitmap>();
  strip->SetSize(64, 16);
  TCanvas* c = strip->Canvas();
  c->Brush()->SetColor(TColor(0xFF00FF));
  c->FillRect(Rect(0, 0, 64, 16));
  const TColor colors[] = {TColor(0x60C060), TColor(0x808080), TColor(0x308030), TColor(0x80FFA0)};
  for (int k = 0; k < 4; ++k) {
    c->Brush()->SetColor(colors[k]);
    c->Pen()->SetColor(colors[k]);
    const int x = k * 16;
    const TPoint arrow[] = {{x + 3, 2}, {x + 13, 8}, {x + 3, 14}};
    c->Polygon(arrow);
  }
  return strip;
}

// The link image's picture: a small "web" badge.
std::unique_ptr<TBitmap> WebBadge() {
  auto badge = std::make_unique<TBitmap>();
  badge->SetSize(48, 22);
  TCanvas* c = badge->Canvas();
  c->Brush()->SetColor(TColor(0x8A5A2A));
  c->FillRect(Rect(0, 0, 48, 22));
  c->Brush()->SetStyle(bsClear);
  c->Font()->SetName("Arial");
  c->Font()->SetHeight(14);
  c->Font()->SetStyle({fsBold});
  c->Font()->SetColor(TColor(0xFFFFFF));
  c->TextOut(8, 3, "web");
  return badge;
}

}  // namespace

int main(int argc, char** argv) {
  const bool unskinned = argc > 2 && std::strcmp(argv[2], "unskinned") == 0;
  platform::StartOptions options;
  options.host = platform::HostChoice::X11;
  auto session = platform::Start(options);
  if (!session) return 1;
  testsupport::demo::ApplyDarkSystemColors();  // the classic parts in the program's dark colours
  ApplicationScope scope;
  Application->Initialize();
  TspSkinData skin(nullptr);
  if (!unskinned && !skin.LoadFromFile(platform::ProgramFolder() + "Skin/Tarnwick/Skin.ini")) return 1;
  if (!unskinned) AddRecords(skin);
  TForm* form = nullptr;
  Application->CreateForm(form);
  form->SetCaption("Skinned labels");
  form->SetBounds(60, 60, 640, 400);
  auto* skinned = new TspSkinnedForm(form);
  TspSkinData* use = unskinned ? nullptr : &skin;
  if (use) skinned->SetSkinData(use);

  auto add = [&](TRect bounds, const char* caption, TAlignment alignment) {
    auto* label = new TspSkinLabel(form);
    label->SetParent(form);
    label->SetBoundsRect(bounds);
    label->SetCaption(caption);
    label->SetAlignment(alignment);
    label->SetSkinData(use);
    return label;
  };
  add(Bounds(16, 16, 250, 22), "Left: Source file", taLeftJustify);
  add(Bounds(16, 46, 250, 22), "Centred: 3 of 12 files", taCenter);
  add(Bounds(16, 76, 250, 22), "Right: 01:12:40", taRightJustify);
  auto* cut = add(Bounds(16, 106, 150, 22), "Converting a long file name that does not fit.mkv", taLeftJustify);
  cut->SetEllipsType(spetEllips);
  auto* sized = add(Bounds(16, 136, 40, 22), "Sized to its caption", taLeftJustify);
  sized->SetAutoSize(true);

  auto* clock = new TspSkinBitLabel(form);
  clock->SetParent(form);
  clock->SetBounds(16, 176, 100, 22);
  clock->SetSkinData(use);
  clock->SetCaption("00:00:00");
  clock->SetAutoSize(true);
  int seconds = 0;
  TTimer tick(nullptr);
  tick.SetInterval(1000);
  tick.SetOnTimer([&](TObject*) {
    ++seconds;
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
    clock->SetCaption(text);
  });

  // A status panel with a glyph before its caption, in the label's record (the skin has no
  // "statuspanel" record of its own).
  auto* panel = new TspSkinStatusPanel(form);
  panel->SetParent(form);
  panel->SetBounds(140, 176, 126, 22);
  panel->SetSkinDataName("label");
  panel->SetSkinData(use);
  panel->SetCaption("Ready");
  TBitmap dot;
  dot.SetSize(12, 12);
  dot.Canvas()->Brush()->SetColor(TColor(0xFF00FF));
  dot.Canvas()->FillRect(Rect(0, 0, 12, 12));
  dot.Canvas()->Brush()->SetColor(TColor(0x40C060));
  dot.Canvas()->Pen()->SetColor(TColor(0x208040));
  dot.Canvas()->Ellipse(1, 1, 11, 11);
  panel->SetGlyph(&dot);

  // Text labels: three lines sized to them, and the same disabled (embossed).
  auto* text = new TspSkinTextLabel(form);
  text->SetParent(form);
  text->SetBounds(290, 16, 100, 60);
  text->SetSkinData(use);
  for (const char* line : {"Three lines", "of a text label", "sized to them"}) text->Lines()->Add(line);
  auto* dim = new TspSkinTextLabel(form);
  dim->SetParent(form);
  dim->SetBounds(290, 96, 100, 40);
  dim->SetSkinData(use);
  dim->Lines()->Add("Disabled text");
  dim->SetEnabled(false);

  auto* shadow = new TspSkinShadowLabel(form);
  shadow->SetParent(form);
  shadow->SetBounds(290, 150, 100, 20);
  shadow->SetSkinData(use);
  shadow->SetCaption("Shadowed");
  shadow->UseSkinColor = false;
  shadow->Font()->SetColor(TColor(0xE8D8C8));

  auto* wave = new TspSkinWaveLabel(form);
  wave->SetParent(form);
  wave->SetBounds(140, 206, 220, 40);
  wave->SetSkinData(use);
  wave->SetCaption("Waving caption");
  wave->UseSkinColor = false;
  wave->Font()->SetColor(TColor(0x40C0F0));

  // Links: a click reaches the recording launcher, printed as it happens.
  platform::ScopedService<platform::RecordingLauncher> launcher;
  std::size_t reported = 0;
  TTimer watch(nullptr);
  watch.SetInterval(200);
  watch.SetOnTimer([&](TObject*) {
    for (; reported < launcher->opened.size(); ++reported)
      std::printf("opened \"%s\"\n", launcher->opened[reported].c_str());
    std::fflush(stdout);
  });
  auto report = [](TObject* sender) {
    std::printf("clicked %s\n", static_cast<TControl*>(sender)->ClassName().c_str());
    std::fflush(stdout);
  };
  auto* link = new TspSkinLinkLabel(form);
  link->SetParent(form);
  link->SetBounds(430, 16, 100, 20);
  link->SetSkinData(use);
  link->SetCaption("Tarnwick on the web");
  link->URL = "https://tarnwick.example/";
  link->OnClick = report;
  auto* plainLink = new TspSkinLinkLabel(form);
  plainLink->SetParent(form);
  plainLink->SetBounds(430, 44, 100, 20);
  plainLink->SetSkinData(use);
  plainLink->SetCaption("No link, no underline");
  plainLink->SetUseUnderLine(false);
  plainLink->OnClick = report;
  auto* image = new TspSkinLinkImage(form);
  image->SetParent(form);
  image->SetBounds(430, 72, 48, 22);
  image->Picture()->Assign(WebBadge().get());
  image->URL = "https://tarnwick.example/support";
  image->OnClick = report;

  auto* open = new TspSkinButtonLabel(form);
  open->SetParent(form);
  open->SetBounds(430, 104, 180, 32);
  open->SetSkinData(use);
  open->SetCaption("Open the output folder");
  open->SetGlyph(ArrowStrip().get());
  open->SetNumGlyphs(4);
  open->SetSpacing(6);
  open->SetMargin(4);
  auto* web = new TspSkinButtonLabel(form);
  web->SetParent(form);
  web->SetBounds(430, 140, 180, 32);
  web->SetSkinData(use);
  web->SetCaption("Check for a new version");
  web->SetWebStyle(true);
  web->SetMargin(4);
  auto* off = new TspSkinButtonLabel(form);
  off->SetParent(form);
  off->SetBounds(430, 176, 180, 32);
  off->SetSkinData(use);
  off->SetCaption("Disabled button label");
  off->SetGlyph(ArrowStrip().get());
  off->SetNumGlyphs(4);
  off->SetSpacing(6);
  off->SetMargin(4);
  off->SetEnabled(false);

  // The five pickers along the bottom, each named by a text label above it.
  TspSkinGraphicButton* pickers[] = {new TspSkinGradientStyleButton(form), new TspSkinBrushStyleButton(form),
                                     new TspSkinPenStyleButton(form), new TspSkinPenWidthButton(form),
                                     new TspSkinShadowStyleButton(form)};
  const char* names[] = {"Gradient", "Brush", "Pen", "Pen width", "Shadow"};
  // The pen widths and the shadows are told apart by their items' captions ("No shadow" has no
  // picture): those two faces show them.
  const int widths[] = {80, 80, 80, 130, 130};
  for (int k = 0, x = 16; k < 5; x += widths[k] + 20, ++k) {
    auto* name = new TspSkinTextLabel(form);
    name->SetParent(form);
    name->SetBounds(x, 270, 90, 16);
    name->SetSkinData(use);
    name->Lines()->Add(names[k]);
    TspSkinGraphicButton* picker = pickers[k];
    picker->SetParent(form);
    picker->SetBounds(x, 290, widths[k], 30);
    picker->SetSkinData(use);
    picker->SetUseImagesMenuCaption(k >= 3);
    picker->ImagesMenu()->OnChange = [picker, title = std::string(names[k])](TObject*) {
      TspImagesMenuItem* item = picker->GetSelectedItem();
      std::printf("%s: item %d%s%s\n", title.c_str(), picker->ItemIndex(), item && !item->Caption.empty() ? " " : "",
                  item ? item->Caption.c_str() : "");
      std::fflush(stdout);
    };
  }

  form->Show();
  TTimer quit(nullptr);
  quit.SetInterval(unsigned(argc > 1 ? std::atoi(argv[1]) : 10) * 1000);
  quit.SetOnTimer([&](TObject*) { Application->Terminate(); });
  Application->Run();
  return 0;
}
