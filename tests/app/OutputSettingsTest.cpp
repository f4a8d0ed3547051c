// The output settings dialog on the headless host: what it opens on from the remembered settings
// and what it writes back, choosing by name (trimmed, case-sensitive), the format icons, OK,
// Cancel, Escape and the frame's close button, formats without profiles and empty capability
// lists, the embedded page for one job, its layout and its composed pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "app/EditProfileFrm.h"
#include "app/FormatPanels.h"
#include "app/LastSettings.h"
#include "app/OutputSettingsFrm.h"
#include "app/ResourceFrm.h"
#include "engine/CodecEngineProfiles.h"
#include "engine/ConvertJob.h"
#include "engine/ProfileFormats.h"
#include "engine/ProfileManager.h"
#include "engine/WmvRealProfiles.h"
#include "skin/boxctrls/ComboBox.h"
#include "skin/boxctrls/SkinEdit.h"
#include "skin/boxctrls/SpinEdit.h"
#include "skin/controls/Button.h"
#include "skin/controls/CheckRadioBox.h"
#include "skin/controls/Panel.h"
#include "skin/controls/StdLabel.h"
#include "skintest/SkinnedControlsCheck.h"
#include "vcl/Bitmap.h"
#include "vcl/ExtCtrls.h"
#include "vcl/IniFiles.h"
#include "vcl/Strings.h"

namespace outputsettingstest {

namespace fs = std::filesystem;
using namespace tarnwick;

// The format words used in the test's profile names, by format number.
const char* const kWords[] = {"3GP", "AVI", "MPEG", "MP4", "WMV", "Real", "MOV", "FLV"};

// A rectangle as left, top, right, bottom, for comparing.
std::array<int, 4> Box(const TRect& r) { return {int(r.left), int(r.top), int(r.right), int(r.bottom)}; }

std::string Selected(const TspSkinComboBox* list) {
  const int index = list->ItemIndex();
  return index >= 0 ? list->Items()->Strings(index) : "(none)";
}

// Two stored profiles of every format ("AVI One", "AVI Two", ...) but MPEG, which has none, over
// capability lists of the test's own.
class OutputSettings : public apptest::ProgramDialog {
 protected:
  void SetUp() override {
    apptest::ProgramDialog::SetUp();
    // Only the test's own profiles: the defaults the data folder was given go.
    fs::remove_all(data / "Profiles");
    fs::create_directories(data / "Profiles");
    for (int format = 0; format < 8; ++format) {
      if (format == pfMPEG) continue;
      for (const char* which : {"One", "Two"}) {
        auto profile = CreateProfile(TProfileFormat(format), std::string(kWords[format]) + " " + which, "");
        profile->Width = which[0] == 'O' ? 320 : 352;
        profile->Height = which[0] == 'O' ? 240 : 288;
        ASSERT_TRUE(profile->Save(""));
      }
    }
    ResourceForm->ProfileManager()->ScanProfiles();
    for (TStringList* list :
         {ResourceForm->cbSystemProfile(), ResourceForm->cbWMVAudioFormat(), ResourceForm->cbRealAudioFormat()}) {
      list->Clear();
      list->Add("First name");
      list->Add("Second name");
    }
  }

  TOwnedComponent<TOutputSettingsForm> Open() {
    return TOwnedComponent<TOutputSettingsForm>(TForm::Create<TOutputSettingsForm>(Application));
  }
  static void Remember(const std::vector<std::pair<std::string, std::string>>& keys) {
    TIniFile ini(LastSettingsFileName());
    for (const auto& [key, value] : keys) ini.WriteString(kLastSettingsSection, key, value);
  }
  static std::string Remembered(const std::string& key) {
    TIniFile ini(LastSettingsFileName());
    return ini.ReadString(kLastSettingsSection, key, "(missing)");
  }
  // The editor's panel of a format shows in VideoPanel, filling it, and no other panel does.
  static void ExpectPanelShown(TOutputSettingsForm& form, TProfileFormat format) {
    TSettingsPanel* panel = form.ProfileEditor()->Panel(format);
    EXPECT_EQ(panel->Parent(), form.VideoPanel);
    EXPECT_TRUE(panel->Visible());
    EXPECT_EQ(panel->Width(), form.VideoPanel->ClientWidth());
    EXPECT_EQ(panel->Height(), form.VideoPanel->ClientHeight());
    for (int other = 0; other < 8; ++other) {
      if (other != format) {
        EXPECT_FALSE(form.ProfileEditor()->Panel(TProfileFormat(other))->Visible()) << other;
      }
    }
  }
  // Runs the dialog modally with `step` inside it; the modal result.
  int Run(TOutputSettingsForm& form, const std::function<void(TOutputSettingsForm&)>& step) {
    host().SetScript({[&] { step(form); }});
    const int result = form.ShowModal();
    EXPECT_TRUE(host().ScriptDone());
    return result;
  }
};

TEST_F(OutputSettings, WithoutRememberedSettingsItOpensOnTheFirstAVIProfileUnticked) {
  auto form = Open();
  EXPECT_EQ(form->Caption(), "Output Settings");
  EXPECT_EQ(form->ClientWidth(), 700);
  // The client ends a margin below its lowest control, the button row.
  int lowest = 0;
  for (int i = 0; i < form->ControlCount(); ++i)
    if (form->Controls(i)->Visible()) lowest = std::max(lowest, form->Controls(i)->BoundsRect().bottom);
  EXPECT_EQ(lowest, form->btnOk->BoundsRect().bottom);
  EXPECT_GE(form->ClientHeight() - lowest, 12);
  EXPECT_LE(form->ClientHeight() - lowest, 24);
  EXPECT_TRUE(form->rbAVI->Checked());
  EXPECT_EQ(form->ChosenFormat(), pfAVI);
  EXPECT_EQ(Selected(form->cbProfiles), "AVI One");
  EXPECT_EQ(form->cbProfiles->Items()->Count(), 2);
  EXPECT_FALSE(form->chkFixAspectRatio->Checked());
  EXPECT_FALSE(form->chkDisableAudio->Checked());
  EXPECT_EQ(form->lblSettingsTitle->Caption(), "AVI Video Settings");
  EXPECT_EQ(form->ProfileEditor()->edtName->Text(), "AVI One");
  ExpectPanelShown(*form, pfAVI);
  EXPECT_FALSE(form->ProfileEditor()->Visible());
  // The geometry that the banner's icons and the borrowed panels are drawn for.
  EXPECT_EQ(Box(form->Image1->BoundsRect()), Box(TRect{13, 0, 650, 83}));
  EXPECT_EQ(form->MainPanel->Height(), 489);
  EXPECT_EQ(Box(form->VideoPanel->BoundsRect()), Box(TRect{25, 231, 634, 489}));
  EXPECT_EQ(Box(form->cbProfiles->BoundsRect()), Box(TRect{77, 133, 638, 154}));
  EXPECT_EQ(form->cbProfiles->DropDownCount(), 12);
  EXPECT_EQ(form->btnOk->Parent(), form.get());
  EXPECT_TRUE(form->btnOk->Default());
  struct Column {
    TProfileFormat format;
    const char* caption;
    int imageLeft, radioLeft;
  };
  const Column row[] = {{pfAVI, "AVI", 18, 25},   {pfMPEG, "MPEG", 95, 95},  {pfWMV, "WMV", 175, 176},
                        {pfReal, "RMVB", 254, 254}, {pfMOV, "MOV", 332, 332},  {pfMP4, "MP4", 411, 410},
                        {pf3GP, "3GP,3G2", 492, 491}, {pfFLV, "FLV", 570, 570}};
  for (std::size_t i = 0; i < std::size(row); ++i) {
    SCOPED_TRACE(row[i].caption);
    TspSkinCheckRadioBox* radio = form->Radio(row[i].format);
    EXPECT_EQ(radio->Caption(), row[i].caption);
    EXPECT_EQ(radio->Left(), row[i].radioLeft);
    EXPECT_EQ(radio->Top(), 83);
    EXPECT_EQ(Box(form->FormatImage(row[i].format)->BoundsRect()), Box(TRect{row[i].imageLeft, 0, row[i].imageLeft + 71, 81}));
    if (i + 1 < std::size(row)) {
      EXPECT_LE(radio->Left() + radio->Width(), row[i + 1].radioLeft) << "no overlap";
    }
  }
  skintest::ExpectSkinnedControlsResolve(form.get());
}

TEST_F(OutputSettings, AnUnknownRememberedFormatLeavesMP4AndClosingWritesIt) {
  Remember({{"LastVideoFormat", "9"}, {"LastMP4Profile", "MP4 Two"}, {"FixAspectRatio", "1"}});
  auto form = Open();
  EXPECT_TRUE(form->rbMP4->Checked());
  EXPECT_EQ(Selected(form->cbProfiles), "MP4 One");
  EXPECT_TRUE(form->chkFixAspectRatio->Checked());
  ExpectPanelShown(*form, pfMP4);
  form.reset();
  EXPECT_EQ(Remembered("LastVideoFormat"), "3");
  EXPECT_EQ(Remembered("FixAspectRatio"), "1");
  EXPECT_EQ(Remembered("DisableAudio"), "0");
}

// Read again on one dialog for each remembered format (a dialog is slow to build under the
// sanitizers); what it writes is read back the same way.
TEST_F(OutputSettings, EveryFormatSelectsTheProfileRememberedForIt) {
  std::vector<std::pair<std::string, std::string>> keys;
  for (int format = 0; format < 8; ++format) {
    keys.emplace_back(LastProfileKey(TProfileFormat(format)), std::string(kWords[format]) + " Two");
  }
  Remember(keys);
  auto form = Open();
  for (int format = 0; format < 8; ++format) {
    SCOPED_TRACE(kWords[format]);
    Remember({{"LastVideoFormat", std::to_string(format)}});
    form->LoadLastSettings();
    EXPECT_EQ(form->ChosenFormat(), TProfileFormat(format));
    if (format == pfMPEG) {
      EXPECT_EQ(Selected(form->cbProfiles), "No Profile in this category");
      EXPECT_EQ(form->ProfileEditor()->edtName->Text(), "(empty)");
      for (int other = 0; other < 8; ++other) {
        EXPECT_FALSE(form->ProfileEditor()->Panel(TProfileFormat(other))->Visible()) << other;
      }
    } else {
      EXPECT_EQ(Selected(form->cbProfiles), std::string(kWords[format]) + " Two");
      EXPECT_EQ(form->ProfileEditor()->edtName->Text(), std::string(kWords[format]) + " Two");
      ExpectPanelShown(*form, TProfileFormat(format));
    }
    Remember({{"LastVideoFormat", "(not yet written)"}});
    form->SaveLastSettings();
    EXPECT_EQ(Remembered("LastVideoFormat"), std::to_string(format));
    EXPECT_EQ(Remembered(LastProfileKey(TProfileFormat(format))), std::string(kWords[format]) + " Two");
  }
}

// Names are compared trimmed and with their case: a padded name comes back, "avi one" is not
// "AVI One", and a name no profile has any more selects the first.
TEST_F(OutputSettings, RememberedNamesAreMatchedTrimmedAndCaseSensitive) {
  TProfileManager& manager = *ResourceForm->ProfileManager();
  manager.AddProfile(std::make_unique<TAVIProfile>("  AVI Padded  ", ""));
  manager.AddProfile(std::make_unique<TAVIProfile>("avi one", ""));
  auto form = Open();
  auto choose = [&](const std::string& name) {
    form->cbProfiles->SetItemIndex(form->cbProfiles->Items()->IndexOf(name));
    EXPECT_EQ(form->ProfileEditor()->edtName->Text(), name);
    EXPECT_EQ(form->LastProfileName(pfAVI), name);
  };
  choose("AVI Two");
  choose("  AVI Padded  ");
  form->SaveLastSettings();
  EXPECT_EQ(Remembered("LastAVIProfile"), "AVI Padded") << "read back trimmed";
  choose("AVI Two");
  form->LoadLastSettings();
  EXPECT_EQ(Selected(form->cbProfiles), "  AVI Padded  ");

  Remember({{"LastAVIProfile", "avi one"}});
  form->LoadLastSettings();
  EXPECT_EQ(Selected(form->cbProfiles), "avi one");
  Remember({{"LastAVIProfile", "AVI One"}});
  form->LoadLastSettings();
  EXPECT_EQ(Selected(form->cbProfiles), "AVI One");
  Remember({{"LastAVIProfile", "AVI Gone"}});
  form->LoadLastSettings();
  EXPECT_EQ(form->cbProfiles->ItemIndex(), 0);
}

TEST_F(OutputSettings, ClickingAFormatIconActsLikeItsRadio) {
  auto form = Open();
  form->Show();
  host().PumpUntilIdle();
  const std::pair<TProfileFormat, const char*> formats[] = {
      {pfWMV, "WMV Video Settings"},  {pfReal, "Real Video Settings"}, {pf3GP, "3GP Video Settings"},
      {pfMOV, "MOV Video Settings"},  {pfFLV, "FLV Video Settings"},   {pfMP4, "MP4 Video Settings"},
      {pfMPEG, "MPEG Video Settings"}, {pfAVI, "AVI Video Settings"}};
  for (const auto& [format, title] : formats) {
    SCOPED_TRACE(title);
    input().Click(Inside(*form->FormatImage(format), 35, 40));
    host().PumpUntilIdle();
    EXPECT_EQ(form->ChosenFormat(), format);
    EXPECT_EQ(form->lblSettingsTitle->Caption(), title);
    if (format != pfMPEG) ExpectPanelShown(*form, format);
  }
  // A radio chosen with the pointer does the same.
  input().Click(Inside(*form->rbFLV, 8, 10));
  host().PumpUntilIdle();
  EXPECT_EQ(form->ChosenFormat(), pfFLV);
  EXPECT_EQ(Selected(form->cbProfiles), "FLV One");
  ExpectPanelShown(*form, pfFLV);
  form->Hide();
}

TEST_F(OutputSettings, CancelEscapeAndTheFrameCloseButtonBuildNoProfile) {
  const std::function<void(TOutputSettingsForm&)> closers[] = {
      [&](TOutputSettingsForm& form) { input().Click(Inside(*form.btnCancel, 10, 10)); },
      [&](TOutputSettingsForm&) { input().Key(VK_ESCAPE); },
      [&](TOutputSettingsForm& form) { input().Click(CloseButton(form)); },
  };
  auto form = Open();
  for (const auto& close : closers) {
    EXPECT_EQ(Run(*form, close), mrCancel);
    EXPECT_EQ(form->ScratchJob()->GetProfile(), nullptr);
  }
  EXPECT_TRUE(boxes->calls.empty());
}

// A key the open list takes goes no further: Escape folds the list and Enter takes its row, the
// dialog staying up; only Escape with the list folded cancels the dialog.
TEST_F(OutputSettings, EscapeAndEnterOnAnOpenListCloseOnlyTheList) {
  auto form = Open();
  TspSkinComboBox* list = form->cbProfiles;
  std::vector<std::string> seen;
  auto note = [&](const char* what) {
    seen.push_back(std::string(what) + (list->IsPopupVisible() ? " open" : " folded") +
                   (form->ModalResult == mrNone ? "" : " closing"));
  };
  host().SetScript({
      [&] {
        list->SetFocus();
        input().Key(VK_DOWN, platform::host::kAlt);
      },
      [&] {
        note("alt+down");
        input().Key(VK_ESCAPE);
      },
      [&] {
        note("escape");
        input().Key(VK_DOWN, platform::host::kAlt);
      },
      [&] {
        input().Key(VK_DOWN);
        input().Key(VK_RETURN);
      },
      [&] {
        note("enter");
        input().Key(VK_ESCAPE);
      },
  });
  EXPECT_EQ(form->ShowModal(), mrCancel);
  EXPECT_TRUE(host().ScriptDone());
  EXPECT_EQ(seen, (std::vector<std::string>{"alt+down open", "escape folded", "enter folded"}));
  EXPECT_EQ(Selected(list), "AVI Two") << "Enter took the row below the first";
}

// The format radios are one Tab stop, the checked one, with the arrows choosing within them;
// the check boxes are stops of their own that Space toggles.
TEST_F(OutputSettings, TheKeyboardChoosesTheFormatAndTogglesTheChecks) {
  auto form = Open();
  std::vector<std::string> focus;
  auto note = [&] { focus.push_back(FindControl(GetFocus()) ? FindControl(GetFocus())->Name() : "(none)"); };
  host().SetScript({
      [&] {
        form->rbMP4->SetChecked(true);
        form->rbMP4->SetFocus();
        input().Key(VK_RIGHT);
      },
      [&] {
        note();
        EXPECT_TRUE(form->rb3GP->Checked());
        EXPECT_FALSE(form->rbMP4->Checked());
        EXPECT_EQ(form->ChosenFormat(), pf3GP);
        input().Key(VK_LEFT);
      },
      [&] { input().Key(VK_LEFT); },
      [&] {
        note();
        EXPECT_TRUE(form->rbMOV->Checked());
        input().Key(VK_TAB);
      },
      [&] {
        note();
        input().Key(VK_TAB, platform::host::kShift);
      },
      [&] {
        note();
        form->chkDisableAudio->SetFocus();
        input().Key(VK_SPACE);
      },
      [&] {
        EXPECT_TRUE(form->chkDisableAudio->Checked());
        input().Key(VK_SPACE);
      },
      [&] {
        EXPECT_FALSE(form->chkDisableAudio->Checked());
        form->ModalResult = mrCancel;
      },
  });
  form->ShowModal();
  EXPECT_TRUE(host().ScriptDone());
  EXPECT_EQ(focus, (std::vector<std::string>{"rb3GP", "rbMOV", "cbProfiles", "rbMOV"}))
      << "from the group Tab goes on to the next control, and Shift+Tab comes back to the checked radio";
  for (TspSkinCheckRadioBox* box : {form->chkFixAspectRatio, form->chkDisableAudio}) EXPECT_TRUE(box->TabStop());
}

TEST_F(OutputSettings, OkBuildsAProfileOfTheChosenFormatWithTheTwoChoices) {
  auto form = Open();
  const int result = Run(*form, [&](TOutputSettingsForm& shown) {
    shown.rbWMV->SetChecked(true);
    shown.cbProfiles->SetItemIndex(shown.cbProfiles->Items()->IndexOf("WMV Two"));
    shown.chkDisableAudio->SetChecked(true);
    shown.chkFixAspectRatio->SetChecked(true);
    input().Click(Inside(*shown.btnOk, 10, 10));
  });
  EXPECT_EQ(result, mrOk);
  TVideoProfile* built = form->ScratchJob()->GetProfile();
  ASSERT_NE(built, nullptr);
  EXPECT_EQ(built->Format, pfWMV);
  EXPECT_EQ(built->ProfileName, "WMV Two");
  EXPECT_EQ(built->Width, 352);
  EXPECT_TRUE(form->ScratchJob()->Settings.NoAudio);
  EXPECT_TRUE(form->ScratchJob()->Settings.FixAspectRatio);
  // Another call replaces the profile the dialog holds.
  EXPECT_NE(form->CreateProfile(), built);
  form.reset();
  EXPECT_EQ(Remembered("LastVideoFormat"), "4");
  EXPECT_EQ(Remembered("LastWMVProfile"), "WMV Two");
  EXPECT_EQ(Remembered("DisableAudio"), "1");
}

// What the main window asks for new jobs: the dialog, and on OK a copy of the profile with the
// two choices.
TEST_F(OutputSettings, TheMainWindowsCallShowsTheDialogAndHandsOverACopy) {
  ASSERT_TRUE(MainDialogs().outputSettings);
  MainFormDialogs::OutputChoice choice;
  host().SetScript({[&] {
    auto* form = dynamic_cast<TOutputSettingsForm*>(Screen->ActiveForm());
    ASSERT_NE(form, nullptr);
    form->rb3GP->SetChecked(true);
    form->chkFixAspectRatio->SetChecked(false);
    input().Key(VK_RETURN);
  }});
  EXPECT_TRUE(MainDialogs().outputSettings(Application, choice));
  ASSERT_NE(choice.profile, nullptr);
  EXPECT_EQ(choice.profile->Format, pf3GP);
  EXPECT_EQ(choice.profile->ProfileName, "3GP One");
  EXPECT_FALSE(choice.fixAspectRatio);
  EXPECT_FALSE(choice.disableAudio);
}

// OK where the chosen format has no profile, and with encoder libraries that offered nothing.
TEST_F(OutputSettings, OkWithoutProfilesOrNamesBuildsFromTheHiddenPanel) {
  ResourceForm->cbSystemProfile()->Clear();
  ResourceForm->cbWMVAudioFormat()->Clear();
  auto form = Open();
  form->rbMPEG->SetChecked(true);
  ASSERT_EQ(form->cbProfiles->Items()->Count(), 1);
  EXPECT_EQ(Selected(form->cbProfiles), "No Profile in this category");
  TFormatPanel& hidden = *form->ProfileEditor()->MPEGPanel;
  EXPECT_FALSE(hidden.Visible());
  hidden.edtVideoBitrate->SetValue(2500);
  form->btnOkClick(form->btnOk);
  EXPECT_EQ(form->ModalResult, mrOk);
  auto* mpeg = dynamic_cast<TMPEGProfile*>(form->ScratchJob()->GetProfile());
  ASSERT_NE(mpeg, nullptr);
  EXPECT_EQ(mpeg->ProfileName, "(empty)");
  EXPECT_EQ(mpeg->VideoBitrate, 2500000);
  EXPECT_EQ(mpeg->Width, 320);

  form->rbWMV->SetChecked(true);
  form->btnOkClick(form->btnOk);
  auto* wmv = dynamic_cast<TWMVProfile*>(form->ScratchJob()->GetProfile());
  ASSERT_NE(wmv, nullptr);
  EXPECT_EQ(wmv->ProfileName, "WMV One");
  EXPECT_EQ(wmv->SystemProfileName, "");
  EXPECT_EQ(wmv->AudioFormatName, "");
}

// The page for one job shows the job, not the stored profile of its name, and leaves the
// remembered settings alone, whatever is chosen on it.
TEST_F(OutputSettings, TheEmbeddedPageShowsTheJobAndRemembersNothing) {
  Remember({{"LastVideoFormat", "6"}, {"LastAVIProfile", "AVI One"}, {"DisableAudio", "0"}});
  const std::string before = testsupport::ReadFile(LastSettingsFileName());
  TConvertJob job("/videos/clip.avi");
  {
    auto own = ResourceForm->ProfileManager()->GetProfile(0)->Clone();
    for (int i = 0; i < ResourceForm->ProfileManager()->GetCount(); ++i) {
      if (ResourceForm->ProfileManager()->GetProfile(i)->ProfileName == "AVI Two") {
        own = ResourceForm->ProfileManager()->GetProfile(i)->Clone();
      }
    }
    own->Width = 640;
    own->Height = 480;
    job.SetProfile(std::move(own));
  }
  job.Settings.NoAudio = true;
  job.Settings.FixAspectRatio = false;
  {
    TOwnedComponent<TOutputSettingsForm> page(TForm::Create<TOutputSettingsForm>(Application, &job));
    EXPECT_TRUE(page->rbAVI->Checked());
    EXPECT_EQ(Selected(page->cbProfiles), "AVI Two");
    EXPECT_TRUE(page->chkDisableAudio->Checked());
    EXPECT_FALSE(page->chkFixAspectRatio->Checked());
    TFormatPanel& panel = *page->ProfileEditor()->AVIPanel;
    EXPECT_EQ(panel.edtWidth->Value(), 640) << "the job's own size, not the stored 352";
    EXPECT_EQ(panel.edtHeight->Value(), 480);
    ExpectPanelShown(*page, pfAVI);
    EXPECT_EQ(page->ScratchJob()->GetProfile()->Width, 640);
    EXPECT_NE(page->ScratchJob()->GetProfile(), job.GetProfile());
    page->rbFLV->SetChecked(true);
    page->chkDisableAudio->SetChecked(false);
  }
  EXPECT_EQ(testsupport::ReadFile(LastSettingsFileName()), before);
}

// The composed dialog: the banner at 13,0 as the program's picture holds it, and each format's
// panel drawn inside VideoPanel.
TEST_F(OutputSettings, TheBannerAndEachBorrowedPanelShowInTheirPlaces) {
  auto form = Open();
  form->Show();
  host().PumpUntilIdle();
  TBitmap banner;
  banner.LoadFromResourceName(nullptr, "OUTPUT_BANNER");
  ASSERT_EQ(banner.Width(), 637);
  ASSERT_EQ(banner.Height(), 83);
  RECT window;
  GetWindowRect(form->Handle(), &window);
  const TPoint client = form->ClientToScreen(TPoint{0, 0});
  const int dx = client.x - window.left, dy = client.y - window.top;
  auto shot = host().CaptureWindow(form->Handle());
  ASSERT_TRUE(shot);
  int same = 0, points = 0;
  for (int y = 2; y < 83; y += 9) {
    for (int x = 2; x < 637; x += 13) {
      ++points;
      const std::uint32_t want = std::uint32_t(ColorToRGB(banner.Canvas()->Pixels(x, y)));
      const std::uint32_t bgr = ((want & 0xFF) << 16) | (want & 0xFF00) | ((want >> 16) & 0xFF);
      if ((shot->Pixel(dx + 13 + x, dy + y) & 0xFFFFFF) == bgr) ++same;
    }
  }
  EXPECT_EQ(same, points) << "the banner shows unchanged under the transparent click images";

  const TPoint video = form->VideoPanel->ClientToScreen(TPoint{0, 0});
  RECT panelWindow;
  GetWindowRect(form->VideoPanel->Handle(), &panelWindow);
  const int vx = video.x - panelWindow.left, vy = video.y - panelWindow.top;
  for (int format = 0; format < 8; ++format) {
    if (format == pfMPEG) continue;  // no profile: the area stays empty
    SCOPED_TRACE(kWords[format]);
    form->Radio(TProfileFormat(format))->SetChecked(true);
    host().PumpUntilIdle();
    // VideoPanel's part of the composed window alone: composing all of it for each format is slow
    // under the sanitizers.
    shot = host().CaptureWindow(form->VideoPanel->Handle());
    ASSERT_TRUE(shot);
    ASSERT_GE(shot->width(), vx + 609);
    ASSERT_GE(shot->height(), vy + 258);
    // The panel's group frames and lists: many colours inside VideoPanel, none of its pixels
    // outside (the area right of VideoPanel is the main panel's plain background).
    std::vector<std::uint32_t> colours;
    for (int y = 0; y < 258; y += 3) {
      for (int x = 0; x < 609; x += 3) {
        const std::uint32_t p = shot->Pixel(vx + x, vy + y) & 0xFFFFFF;
        if (std::find(colours.begin(), colours.end(), p) == colours.end()) colours.push_back(p);
      }
    }
    EXPECT_GT(colours.size(), 8u);
    TSettingsPanel* panel = form->ProfileEditor()->Panel(TProfileFormat(format));
    const TPoint at = panel->ClientToScreen(TPoint{0, 0});
    EXPECT_EQ(at.x, video.x);
    EXPECT_EQ(at.y, video.y);
  }
  form->Hide();
}

}  // namespace outputsettingstest
