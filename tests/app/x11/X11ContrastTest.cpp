// Every window of the program on the X11 host, read for legibility: the main window idle, with a
// job, during a run and after it, and each dialog (the output settings on every format, the
// profile editor on every sheet, the per-job settings on every page, the options, the about box,
// the tag editor, "Add Folder", the skin dialog with its sample). For
// every control that shows text, the contrast of its text against the colour behind it as the
// screen shows them; the worst ten are printed, every window is kept as a PNG for the eye, and each
// reading must reach 4.5:1 (3:1 for disabled text and large headings).
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "TextContrast.h"
#include "app/AboutFrm.h"
#include "app/AddFolderFrm.h"
#include "app/AdvanceSettingsFrm.h"
#include "app/EditProfileFrm.h"
#include "app/OptionFrm.h"
#include "app/OutputSettingsFrm.h"
#include "app/ResourceFrm.h"
#include "app/TagEditFrm.h"
#include "engine/ProfileFormats.h"
#include "skin/boxctrls/ComboBox.h"
#include "skin/controls/CheckRadioBox.h"
#include "skin/controls/Notebook.h"
#include "skin/shell/SkinOpenSkinDialog.h"
#include "skin/shell/SkinTabs.h"

#include "X11ProgramSupport.h"
#include "win32/Input.h"

namespace {

using namespace x11app;

// ---- the reading itself, on pictures whose answer is known ----

struct ReadCase {
  const char* what;
  std::uint32_t back, text;
  bool bar;  // the text stands on a bar of `bar` colour across the middle of a field of `back`
};
constexpr std::uint32_t kBar = 0x2567D1;

// Vertical stems two pixels wide with a smoothed pixel each side, as a hinted glyph row draws,
// and a speck of two pixels, fewer than a glyph's, which is no text.
std::vector<std::uint32_t> Stems(const ReadCase& c, int width, int height) {
  std::vector<std::uint32_t> pixels(std::size_t(width * height), c.back);
  const std::uint32_t behind = c.bar ? kBar : c.back;
  if (c.bar)
    for (int y = 2; y < 16; ++y)
      for (int x = 0; x < width; ++x) pixels[std::size_t(y * width + x)] = kBar;
  const auto mix = [&](int share) {
    std::uint32_t out = 0;
    for (int shift : {16, 8, 0}) {
      const int t = int((c.text >> shift) & 0xFF), b = int((behind >> shift) & 0xFF);
      out |= std::uint32_t((t * share + b * (100 - share)) / 100) << shift;
    }
    return out;
  };
  for (int y = 6; y < 12; ++y)
    for (int x = 6; x + 4 < width; x += 8) {
      pixels[std::size_t(y * width + x)] = mix(40);
      pixels[std::size_t(y * width + x + 1)] = c.text;
      pixels[std::size_t(y * width + x + 2)] = c.text;
      pixels[std::size_t(y * width + x + 3)] = mix(40);
    }
  for (int x = 0; x < 2; ++x) pixels[std::size_t(width + x)] = c.text == 0xFFFFFF ? 0x000000 : 0xFFFFFF;
  return pixels;
}

TEST(TextContrastReading, TheTextColourAgainstWhatStandsBehindTheGlyphs) {
  const ReadCase cases[] = {
      {"black on white", 0xFFFFFF, 0x000000, false},
      {"white on black", 0x000000, 0xFFFFFF, false},
      {"grey on white, just under 4.5", 0xFFFFFF, 0x777777, false},
      {"dim text on the dark face", 0x242933, 0x596170, false},
      {"white on a selection bar in a dark field", 0x15181E, 0xFFFFFF, true},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.what);
    constexpr int kWidth = 80, kHeight = 18;
    const contrast::Reading r = contrast::ReadText(Stems(c, kWidth, kHeight), kWidth, 0, 0, kWidth, kHeight);
    ASSERT_TRUE(r.found);
    const std::uint32_t behind = c.bar ? kBar : c.back;
    EXPECT_EQ(r.text, c.text);
    EXPECT_EQ(r.back, behind);
    EXPECT_DOUBLE_EQ(r.ratio, contrast::Ratio(c.text, behind));
  }
  EXPECT_DOUBLE_EQ(contrast::Ratio(0x000000, 0xFFFFFF), 21.0);
  EXPECT_NEAR(contrast::Ratio(0x777777, 0xFFFFFF), 4.48, 0.01);
  // Nothing drawn: no text.
  const std::vector<std::uint32_t> plain(80 * 18, 0x242933);
  EXPECT_FALSE(contrast::ReadText(plain, 80, 0, 0, 80, 18).found);
}

// Mixes `share` percent of `ink` over `back`.
std::uint32_t Mix(std::uint32_t ink, std::uint32_t back, int share) {
  std::uint32_t out = 0;
  for (int shift : {16, 8, 0}) {
    const int t = int((ink >> shift) & 0xFF), b = int((back >> shift) & 0xFF);
    out |= std::uint32_t((t * share + b * (100 - share)) / 100) << shift;
  }
  return out;
}

// Two pictures that the plain count of pixels misread. A thin "0", whose smoothed ring shows its
// exact colour in two pixels and its near shades in the rest, reads near its own colour rather
// than at a faint edge shade. A face shaded row by row, with the text's line wholly in the first
// band, gives the second band no text: its rows are lines of the face, whose shades differ by
// more than the smallest contrast looked for.
TEST(TextContrastReading, ThinGlyphsAndShadedFacesReadTheirText) {
  constexpr int kWidth = 60, kHeight = 26;
  constexpr std::uint32_t kField = 0x15181E, kInk = 0x808999;
  std::vector<std::uint32_t> zero(kWidth * kHeight, kField);
  const auto put = [&](std::vector<std::uint32_t>& p, int x, int y, std::uint32_t c) { p[std::size_t(y * kWidth + x)] = c; };
  // The ring's sides in shades near the ink, one pixel each; its top and bottom a pixel of the ink
  // and a faint shade either side.
  for (int y = 6; y < 12; ++y) {
    put(zero, 10, y, Mix(kInk, kField, 95 - (y - 6) * 5));
    put(zero, 15, y, Mix(kInk, kField, 94 - (y - 6) * 5));
  }
  for (int x = 11; x < 15; ++x) {
    put(zero, x, 5, Mix(kInk, kField, x == 12 ? 100 : 45));
    put(zero, x, 12, Mix(kInk, kField, x == 13 ? 100 : 45));
  }
  const contrast::Reading thin = contrast::ReadText(zero, kWidth, 0, 0, kWidth, kHeight);
  ASSERT_TRUE(thin.found);
  EXPECT_EQ(thin.back, kField);
  EXPECT_GE(thin.ratio, contrast::Ratio(kInk, kField) * 0.6) << std::hex << thin.text;

  std::vector<std::uint32_t> shaded(kWidth * kHeight);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) put(shaded, x, y, Mix(0x505A6E, 0x2A303B, 100 - y * 4));
  for (int y = 6; y < 12; ++y)
    for (int x = 8; x + 2 < kWidth; x += 16) put(shaded, x, y, 0xFFFFFF), put(shaded, x + 1, y, 0xFFFFFF);
  const contrast::Reading face = contrast::ReadText(shaded, kWidth, 0, 0, kWidth, kHeight);
  ASSERT_TRUE(face.found);
  EXPECT_EQ(face.text, 0xFFFFFFu);
  EXPECT_GT(face.ratio, 7.0) << "a row of the face taken for text";
}

// ---- the program's windows ----

struct Measured {
  std::string window, control;
  contrast::Reading reading;
  double needed;
};

// Controls that draw a picture before their text: the picture's width is left out.
int PictureWidth(TControl* control) {
  const std::string kind = control->ClassName();
  if (kind.find("CheckRadio") != std::string::npos) return 20;
  if (kind.find("ComboBoxEx") != std::string::npos) return 26;
  return 0;
}

// Lists show their items' text whatever their caption; a tab sheet's caption is drawn by its page
// control, whose tab strip is read instead.
bool ShowsTextWithoutCaption(TControl* control) {
  const std::string kind = control->ClassName();
  for (const char* listLike : {"ListView", "ListBox", "Memo", "TreeView", "PageControl"})
    if (kind.find(listLike) != std::string::npos) return true;
  return false;
}

bool EnabledWithParents(TControl* control) {
  for (TControl* c = control; c; c = c->Parent())
    if (!c->Enabled()) return false;
  return true;
}

class X11Contrast : public X11Conversion {
 protected:
  // Reads every control of `form` that shows text, saves the window as `name`.png.
  void Measure(TForm& form, const std::string& name) {
    windows_ = {form.Handle()};
    UpdateAll();
    PumpFor(300);
    UpdateAll();
    RECT bounds;
    GetWindowRect(form.Handle(), &bounds);
    const int width = bounds.right - bounds.left, height = bounds.bottom - bounds.top;
    const std::vector<std::uint32_t> pixels = Screenshot(bounds);
    SavePng(pixels, width, height, ShotPath("contrast-" + name + ".png"));
    ++windowsRead;
    Walk(form, form, name, pixels, bounds);
  }

  void Walk(TForm& form, TWinControl& parent, const std::string& window, const std::vector<std::uint32_t>& pixels,
            const RECT& bounds) {
    for (int i = 0; i < parent.ControlCount(); ++i) {
      TControl* control = parent.Controls(i);
      if (!control->Visible()) continue;
      auto* container = dynamic_cast<TWinControl*>(control);
      if (container && container->HandleAllocated() && !IsWindowVisible(container->Handle())) continue;
      const bool hasChildren = container && container->ControlCount() > 0;
      if (hasChildren) Walk(form, *container, window, pixels, bounds);
      const bool captioned = !control->Caption().empty();
      if (!captioned && !ShowsTextWithoutCaption(control)) continue;
      if (control->ClassName().find("TabSheet") != std::string::npos) continue;
      const TPoint at = control->ClientToScreen(TPoint{0, 0});
      int left = at.x - bounds.left + 2 + PictureWidth(control), top = at.y - bounds.top + 2;
      int right = at.x - bounds.left + control->Width() - 2, bottom = at.y - bounds.top + control->Height() - 2;
      // A drop-down's button, right of its text, is a picture too.
      if (auto* combo = dynamic_cast<TspSkinCustomComboBox*>(control); combo && combo->ButtonArea().right > 0)
        right = std::min(right, int(at.x - bounds.left + combo->ButtonArea().left));
      // A container shows only its caption, in its first line.
      if (hasChildren) bottom = std::min(bottom, top + 16);
      left = std::max(left, 0), top = std::max(top, 0);
      right = std::min(right, int(bounds.right - bounds.left)), bottom = std::min(bottom, int(bounds.bottom - bounds.top));
      if (right - left < 4 || bottom - top < 6) continue;
      const contrast::Reading reading =
          contrast::ReadText(pixels, int(bounds.right - bounds.left), left, top, right, bottom);
      if (!reading.found) continue;
      const TFont* font = control->Font();
      const bool large = font->Size() >= 18 || (font->Size() >= 14 && font->Style().Contains(fsBold));
      const bool disabled = !EnabledWithParents(control);
      std::string label = control->Name().empty() ? control->ClassName() : control->Name();
      if (captioned) label += " \"" + control->Caption().substr(0, 30) + "\"";
      if (disabled) label += " (disabled)";
      measured.push_back(Measured{window, label, reading, disabled || large ? 3.0 : 4.5});
    }
  }

  // Opens a modal dialog through `open`; once it shows, reads it with `read` and cancels it.
  void WhileModal(const std::function<void()>& open, const std::function<void(TForm&)>& read) {
    TTimer look(nullptr);
    look.SetInterval(200);
    look.SetOnTimer([&](TObject*) {
      TForm* shown = ::Screen->ActiveForm();
      if (!shown || !shown->HandleAllocated() || !IsWindowVisible(shown->Handle()) || shown->Name() == "MainForm")
        return;
      look.SetEnabled(false);
      read(*shown);
      shown->ModalResult = mrCancel;
    });
    open();
    look.SetEnabled(false);
  }

  void Report() {
    std::sort(measured.begin(), measured.end(),
              [](const Measured& a, const Measured& b) { return a.reading.ratio / a.needed < b.reading.ratio / b.needed; });
    std::printf("contrast: %zu text controls in %d windows; the worst ten:\n", measured.size(), windowsRead);
    for (std::size_t i = 0; i < measured.size() && i < 10; ++i) {
      const Measured& m = measured[i];
      std::printf("  %5.2f:1 (needs %.1f)  #%06X on #%06X  %s: %s\n", m.reading.ratio, m.needed, m.reading.text,
                  m.reading.back, m.window.c_str(), m.control.c_str());
    }
    std::fflush(stdout);
    for (const Measured& m : measured) {
      EXPECT_GE(m.reading.ratio, m.needed) << m.window << ": " << m.control << std::hex << " #" << m.reading.text
                                           << " on #" << m.reading.back;
    }
  }

  std::vector<Measured> measured;
  int windowsRead = 0;
};

TEST_F(X11Contrast, EveryWindowsTextReadsAgainstWhatIsBehindIt) {
  const std::string clip = [&] {
    const std::string path = clips / "clip.avi";
    std::string errors;
    EXPECT_TRUE(testsupport::RunFfmpeg({"-f", "lavfi", "-i", "testsrc=s=640x360:r=25:d=8", "-f", "lavfi", "-i",
                                        "sine=d=8", "-c:v", "mpeg4", "-c:a", "mp3", "-shortest", path},
                                       &errors))
        << errors;
    return path;
  }();
  tarnwick::StartUpHooks hooks;
  hooks.loopStarting = [&](tarnwick::TMainForm& form) {
    form.Show();
    ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(form.Handle()) != FALSE; }));
    Measure(form, "main-idle");

    WhileModal([&] { form.actAbout->Execute(); }, [&](TForm& f) { Measure(f, "about"); });
    WhileModal([&] { form.actOption->Execute(); }, [&](TForm& f) { Measure(f, "options"); });
    for (int format = 0; format < 8; ++format) {
      TOwnedComponent<tarnwick::TOutputSettingsForm> dialog(TForm::Create<tarnwick::TOutputSettingsForm>(Application));
      dialog->Radio(TProfileFormat(format))->SetChecked(true);
      WhileModal([&] { dialog->ShowModal(); },
                 [&](TForm& f) { Measure(f, std::string("output-settings-") + FormatInfo(TProfileFormat(format)).section); });
    }
    for (int sheet = 0; sheet < 8; ++sheet) {
      TOwnedComponent<tarnwick::TEditProfileForm> editor(TForm::Create<tarnwick::TEditProfileForm>(Application));
      editor->pcFormats->SetActivePageIndex(sheet);
      editor->pcFormatsChange(editor->pcFormats);
      WhileModal([&] { editor->ShowModal(); }, [&](TForm& f) { Measure(f, "profile-editor-" + std::to_string(sheet)); });
    }
    {
      TOwnedComponent<tarnwick::TAddFolderForm> folder(TForm::Create<tarnwick::TAddFolderForm>(Application));
      WhileModal([&] { folder->ShowModal(); }, [&](TForm& f) { Measure(f, "add-folder"); });
    }
    {
      // The program's own skin chosen, so that its sample shows.
      TspOpenSkinDialog skins(nullptr);
      skins.SetSkinData(tarnwick::DialogSkin());
      skins.SetCtrlSkinData(tarnwick::DialogSkin());
      skins.InitialDir = tarnwick::ProgramSkinFolder();
      skins.FilterIndex = skins.UnCompressedFilterIndex;
      skins.SetFileName(tarnwick::ProgramSkinFolder() + "Skin.ini");
      WhileModal([&] { skins.Execute(); }, [&](TForm& f) { Measure(f, "skin-dialog"); });
    }

    auto job = std::make_unique<TConvertJob>(clip);
    ASSERT_TRUE(job->AnalyseSource());
    TConvertJob& added = *job;
    ShowWithJob(form, std::move(job));
    form.lvFileList->Items()->Item(0)->SetSelected(true);
    Measure(form, "main-with-a-job");
    {
      TOwnedComponent<tarnwick::TTagEditForm> tags(TForm::Create<tarnwick::TTagEditForm>(Application, &added));
      WhileModal([&] { tags->ShowModal(); }, [&](TForm& f) { Measure(f, "tag-editor"); });
    }
    {
      // Every page, the edit page with each of its two panes.
      TOwnedComponent<tarnwick::TAdvanceForm> advance(TForm::Create<tarnwick::TAdvanceForm>(&form, nullptr, &added));
      WhileModal([&] { advance->ShowModal(); },
                 [&](TForm&) {
                   for (int pane = 0; pane < 2; ++pane) {
                     advance->spSkinNotebook->SetPageIndex(pane);
                     Measure(*advance, "per-job-edit-" + std::to_string(pane));
                   }
                   for (int page = 1; page < advance->PageControl->PageCount(); ++page) {
                     advance->PageControl->SetActivePageIndex(page);
                     advance->PageControlChange();
                     Measure(*advance, "per-job-page-" + std::to_string(page));
                   }
                 });
    }

    bool during = false;
    TTimer look(nullptr);
    look.SetInterval(200);
    look.SetOnTimer([&](TObject*) {
      if (during || !form.IsConverting()) return;
      during = true;
      Measure(form, "main-during-a-run");
    });
    SetForegroundWindow(form.Handle());
    PumpFor(300);
    Tool({"xdotool", "key", "F9"});
    PumpUntil([&] { return added.State.load() == jsCompleted || added.State.load() == jsFailed; }, 120000);
    look.SetEnabled(false);
    EXPECT_TRUE(during) << "the run ended before it was read";
    PumpFor(500);
    Measure(form, "main-after-a-run");
    form.Close();
  };
  EXPECT_EQ(tarnwick::RunProgram(tarnwick::ProgramSkinFolder(), hooks), 0);
  EXPECT_EQ(windowsRead, 29) << "a window did not show";
  Report();
}

}  // namespace
