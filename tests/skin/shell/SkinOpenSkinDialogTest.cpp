// The skin file dialog on the headless host: the sample follows the selection by the filter
// entry's loader, hides for a folder, keeps what it had for another entry, a file that is no skin
// or a broken one, shows a FileName's skin at once, and never touches the caller's skins.
#include <gtest/gtest.h>

#include "FileDialogTestSupport.h"
#include "skin/boxctrls/SkinEdit.h"
#include "skin/controls/Button.h"
#include "skin/forms/SkinnedForm.h"
#include "skin/shell/FilterComboBox.h"
#include "skin/shell/SkinOpenSkinDialog.h"
#include "skintest/SkinBuilder.h"
#include "skintest/SkinnedControlsCheck.h"
#include "vcl/Strings.h"
#include "win32/MessageBoxService.h"
#include "win32/Service.h"

namespace filedialogtest {
namespace skinfiledialog {
namespace {

class SkinFileDialog : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    tree.MakeFolder("home/Skins/Sub");
    const std::string folder = Skins() + "/";
    const skintest::PictureSpec picture{24, 16, 0x3060A0, {}, skintest::PictureSpec::Format::Bmp};
    for (const char* name : {"alpha", "beta"}) {
      const std::string ini = skintest::SkinBuilder()
                                  .Set("VERSION", "skinname", name)
                                  .Picture(std::string(name) + ".bmp", picture, "picture")
                                  .Write(folder, std::string(name) + ".ini");
      if (std::string(name) == "alpha") {
        TspSkinData packed(nullptr);
        ASSERT_TRUE(packed.LoadFromFile(ini));
        packed.SaveToCompressedFile(folder + "alpha.skn");
      }
    }
    std::filesystem::remove(folder + "alpha.ini");
    tree.Write("home/Skins/gamma.dat", "[VERSION]\nskinname=gamma\n");
    tree.Write("home/Skins/notaskin.ini", "[SETTINGS]\nx=1\n");
    // A skin whose picture is missing: a read error.
    skintest::SkinBuilder().Set("VERSION", "skinname", "broken").Set("PICTURES", "picture", "missing.bmp")
        .Write(folder, "broken.ini");
  }
  std::string Skins() const { return tree.Path("home/Skins"); }
  static TspOpenSkinDlgForm* Form() { return Shown<TspOpenSkinDlgForm>(); }
  void Skin(TspOpenSkinDialog& dialog) {
    dialog.SetSkinData(skin.get());
    dialog.SetCtrlSkinData(skin.get());
    dialog.InitialDir = Skins();
  }
  // The sample's skin name, empty while the sample is hidden.
  static std::string Sample() {
    TspOpenSkinDlgForm* form = Form();
    return form->SampleForm->Visible() ? form->SampleSkin->skinname : std::string();
  }
  static void UseEntry(int index) {
    Form()->FilterComboBox->SetItemIndex(index);
    Form()->FCBChange(Form()->FilterComboBox);
  }
};

TEST_F(SkinFileDialog, TheSampleFollowsTheSelectionByTheFilterEntry) {
  platform::ScopedService<platform::RecordingMessageBox> boxes;
  TspOpenSkinDialog dialog(nullptr);
  Skin(dialog);
  dialog.Filter += "|Other|*.dat";
  const std::string ownName = skin->skinname;
  std::vector<std::string> samples;
  std::string otherEdit;
  host().SetScript({
      [&] {
        samples.push_back(Sample());
        SelectItem(Form()->FLV, "alpha.skn");
        samples.push_back(Sample());
        SelectItem(Form()->FLV, "Sub");
        samples.push_back(Sample());
        UseEntry(1);
        SelectItem(Form()->FLV, "beta.ini");
        samples.push_back(Sample());
        SelectItem(Form()->FLV, "notaskin.ini");
        samples.push_back(Sample());
        UseEntry(2);
        SelectItem(Form()->FLV, "gamma.dat");
        otherEdit = Form()->FileNameEdit->Text();
        samples.push_back(Sample());
        UseEntry(1);
        SelectItem(Form()->FLV, "broken.ini");
      },
      [&] {
        samples.push_back(Sample());
        input().Key(VK_ESCAPE);
      },
  });
  EXPECT_FALSE(dialog.Execute());
  EXPECT_TRUE(host().ScriptDone());
  EXPECT_EQ(samples, (std::vector<std::string>{"", "alpha", "", "beta", "beta", "beta", "beta"}));
  EXPECT_EQ(otherEdit, "gamma.dat");
  ASSERT_EQ(boxes->calls.size(), 1u);
  EXPECT_NE(boxes->calls[0].text.find("missing.bmp"), std::string::npos) << boxes->calls[0].text;
  EXPECT_EQ(skin->skinname, ownName);
  EXPECT_FALSE(skin->Empty);
}

TEST_F(SkinFileDialog, TheFilterNumbersChooseTheLoader) {
  platform::ScopedService<platform::RecordingMessageBox> boxes;
  TspOpenSkinDialog dialog(nullptr);
  Skin(dialog);
  dialog.Filter = "Skin files|*.ini|Packed skins|*.skn";
  dialog.CompressedFilterIndex = 2;
  dialog.UnCompressedFilterIndex = 1;
  std::vector<std::string> samples;
  host().SetScript({[&] {
    SelectItem(Form()->FLV, "beta.ini");
    samples.push_back(Sample());
    UseEntry(1);
    SelectItem(Form()->FLV, "alpha.skn");
    samples.push_back(Sample());
    input().Key(VK_ESCAPE);
  }});
  EXPECT_FALSE(dialog.Execute());
  EXPECT_EQ(samples, (std::vector<std::string>{"beta", "alpha"}));

  // The default filter with the numbers swapped reads the INI file as a packed skin: no sample.
  TspOpenSkinDialog swapped(nullptr);
  Skin(swapped);
  swapped.CompressedFilterIndex = 2;
  swapped.UnCompressedFilterIndex = 1;
  swapped.FilterIndex = 2;
  std::string sample = "unread";
  host().SetScript({[&] { SelectItem(Form()->FLV, "beta.ini"); },
                    [&] {
                      sample = Sample();
                      input().Key(VK_ESCAPE);
                    }});
  EXPECT_FALSE(swapped.Execute());
  EXPECT_EQ(sample, "");
}

TEST_F(SkinFileDialog, AFileNameShowsItsSampleAtOnceAndOpenTakesAnExistingFile) {
  TspOpenSkinDialog dialog(nullptr);
  Skin(dialog);
  EXPECT_EQ(dialog.GetTitle(), "Open skin");
  EXPECT_EQ(dialog.AlphaBlendValue, 200);
  dialog.FilterIndex = 2;
  dialog.SetFileName(Skins() + "/beta.ini");
  std::string sample, caption, open;
  bool onSampleSkin = false, alwaysActive = false;
  int width = 0;
  host().SetScript({
      [&] {
        sample = Sample();
        caption = Form()->SampleForm->Caption();
        open = Form()->OpenButton->Caption();
        onSampleSkin = Form()->SampleButton->SkinData() == Form()->SampleSkin &&
                       Form()->SampleSkinnedForm->SkinData() == Form()->SampleSkin;
        alwaysActive = Form()->SampleSkinnedForm->AlwaysActive;
        width = Form()->ClientWidth();
        // The sample is in the chosen skin, which need not hold the dialog's records.
        for (int i = 0; i < Form()->ComponentCount(); ++i)
          if (Form()->Components(i) != Form()->SampleForm) skintest::ExpectSkinnedControlsResolve(Form()->Components(i));
        TypeInto(Form()->FileNameEdit, "missing.ini");
      },
      [&] {
        EXPECT_TRUE(Form()->Visible());
        TypeInto(Form()->FileNameEdit, "beta.ini");
      },
  });
  ASSERT_TRUE(dialog.Execute());
  EXPECT_EQ(sample, "beta");
  EXPECT_EQ(caption, "Preview");
  EXPECT_EQ(open, "&Open");
  EXPECT_TRUE(onSampleSkin);
  EXPECT_TRUE(alwaysActive);
  EXPECT_EQ(width, 580);
  EXPECT_EQ(dialog.FileName(), Skins() + "/beta.ini");
  EXPECT_EQ(dialog.FilterIndex, 2);
}

}  // namespace
}  // namespace skinfiledialog
}  // namespace filedialogtest
