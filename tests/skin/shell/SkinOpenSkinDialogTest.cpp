// The skin file dialog on the headless host: the sample follows the selection by the filter
// entry's loader, hides for a folder, keeps what it had for another entry, a file that is no skin
// or a broken one, shows a FileName's skin at once, and never touches the caller's skins.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>

#include "FileDialogTestSupport.h"
#include "skin/boxctrls/SkinEdit.h"
#include "skin/controls/Button.h"
#include "skin/controls/Panel.h"
#include "skin/forms/SkinnedForm.h"
#include "skin/shell/FilterComboBox.h"
#include "skin/shell/SkinOpenSkinDialog.h"
#include "vcl/Bitmap.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Picture.h"
#include "skintest/DrawSupport.h"
#include "skintest/SkinBuilder.h"
#include "skintest/SkinnedControlsCheck.h"
#include "vcl/Strings.h"
#include "win32/MessageBoxService.h"
#include "win32/Service.h"

namespace filedialogtest {
namespace skinfiledialog {
namespace {

// Checks how the skin file dialog previews the selected file. SetUp fills a folder with one file
// for each outcome: a packed skin, a plain one, a skin under another extension, an INI file that
// is no skin and one whose picture is missing. Script steps then pick files while Execute is
// waiting, and Sample() reads which skin the preview shows. The filter entry decides how a file is
// loaded, so a step switches the entry before it picks a file of another kind.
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
      // Alpha is to exist in packed form alone. It is loaded from the INI file just written and
      // saved as alpha.skn, and the INI file is removed only after the loop, since the load needs
      // it.
      if (std::string(name) == "alpha") {
        TspSkinData packed(nullptr);
        // A failure here leaves SetUp, and GoogleTest then skips the test body, so no test runs on
        // a half-built folder.
        ASSERT_TRUE(packed.LoadFromFile(ini));
        packed.SaveToCompressedFile(folder + "alpha.skn");
      }
    }
    std::filesystem::remove(folder + "alpha.ini");
    // Holds the text of a valid skin, so if it shows no sample the cause is its filter entry and
    // not its content.
    tree.Write("home/Skins/gamma.dat", "[VERSION]\nskinname=gamma\n");
    // Has no VERSION section and names no pictures, so it reads as an INI file but not as a skin.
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
    return form->SampleImage->Visible() ? form->SampleSkin->skinname : std::string();
  }
  static void UseEntry(int index) {
    // Takes the index from 0. The change handler is called by hand, so the switch does not depend
    // on the setter raising the event itself.
    Form()->FilterComboBox->SetItemIndex(index);
    Form()->FCBChange(Form()->FilterComboBox);
  }
};

// The samples are gathered in order: nothing selected gives "", alpha.skn "alpha", the folder Sub
// "", beta.ini "beta". After that notaskin.ini, gamma.dat and broken.ini each leave "beta"
// standing, which makes seven values.
TEST_F(SkinFileDialog, TheSampleFollowsTheSelectionByTheFilterEntry) {
  platform::ScopedService<platform::RecordingMessageBox> boxes;
  TspOpenSkinDialog dialog(nullptr);
  Skin(dialog);
  // Adds a third entry, item 2 in the combo box, that belongs to neither loader. Picking gamma.dat
  // there still fills the name edit but leaves the sample alone.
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
        // Kept as the last action of its step: the sample is read in the next one, after the read
        // error has gone to the message box.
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
  // The preview loads into a skin of its own, so the one the dialog is painted with must keep its
  // name and its content.
  EXPECT_EQ(skin->skinname, ownName);
  EXPECT_FALSE(skin->Empty);
}

// A skin whose frame needs more room than the pane has was shown cut at the dialog's right edge:
// the pane shows the whole sample, scaled down with its aspect kept, and one that fits as it is.
TEST_F(SkinFileDialog, TheSampleIsScaledDownToFitWhollyInItsPane) {
  const skintest::PictureSpec picture{24, 16, 0x3060A0, {}, skintest::PictureSpec::Format::Bmp};
  // The minimum width of 460 makes the sample window wider than the pane. The beta skin sets no
  // such minimum and serves as the case that fits.
  skintest::SkinBuilder()
      .Set("VERSION", "skinname", "wide")
      .Picture("wide.bmp", picture, "picture")
      .Set("FORMINFO", "formminwidth", "460")
      .Write(Skins() + "/", "wide.ini");
  struct Case {
    const char* file;
    bool scaled;
  };
  for (const Case& c : {Case{"wide.ini", true}, Case{"beta.ini", false}}) {
    SCOPED_TRACE(c.file);
    TspOpenSkinDialog dialog(nullptr);
    Skin(dialog);
    TRect room, image;
    int sampleWidth = 0, sampleHeight = 0, shownWidth = 0, shownHeight = 0;
    std::set<std::uint32_t> colours;
    host().SetScript({[&] {
      TspOpenSkinDlgForm* form = Form();
      UseEntry(1);
      SelectItem(form->FLV, c.file);
      sampleWidth = form->SampleForm->Width(), sampleHeight = form->SampleForm->Height();
      room = form->SamplePanel->ClientRect();
      // DestRect is relative to the image control, so its position is added to bring the rectangle
      // into the coordinates of the pane that room is given in. An image at 10 with a picture
      // starting at 5 begins at 15.
      const TPoint at{form->SampleImage->Left(), form->SampleImage->Top()};
      const TRect shown = form->SampleImage->DestRect();
      image = TRect{at.x + shown.left, at.y + shown.top, at.x + shown.right, at.y + shown.bottom};
      TBitmap* bitmap = form->SampleImage->Picture()->Bitmap();
      shownWidth = bitmap->Width(), shownHeight = bitmap->Height();
      // Reads every third pixel in both directions, which is enough to tell a drawn window from a
      // blank one. The mask drops the top byte, so only the colour itself counts as a difference.
      for (int y = 0; y < shownHeight; y += 3)
        for (int x = 0; x < shownWidth; x += 3)
          colours.insert(static_cast<std::uint32_t>(skintest::PixelOf(*bitmap, x, y)) & 0xFFFFFFu);
      input().Key(VK_ESCAPE);
    }});
    EXPECT_FALSE(dialog.Execute());
    EXPECT_GE(image.left, room.left);
    EXPECT_GE(image.top, room.top);
    EXPECT_LE(image.right, room.right);
    EXPECT_LE(image.bottom, room.bottom);
    ASSERT_GT(shownHeight, 0);
    if (c.scaled) {
      EXPECT_GE(sampleWidth, 460);
      EXPECT_LT(shownWidth, sampleWidth);
      // The shown width and height are whole pixels, so the two ratios can differ slightly through
      // rounding even when the aspect is kept.
      EXPECT_NEAR(double(shownWidth) / shownHeight, double(sampleWidth) / sampleHeight, 0.03);
    } else {
      EXPECT_LE(sampleWidth, room.right - room.left);
      EXPECT_EQ(shownWidth, sampleWidth);
      EXPECT_EQ(shownHeight, sampleHeight);
    }
    // The window's face and its button, not an empty picture.
    EXPECT_GT(colours.size(), 2u);
  }
}

// Both filter numbers count from 1. Here entry 1 is the INI filter and entry 2 the packed one, the
// reverse of the default, and each file must still reach its own loader through the numbers.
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
  // Neither a skin name nor empty, so the check for an empty sample passes only if the second step
  // really read it.
  std::string sample = "unread";
  host().SetScript({[&] { SelectItem(Form()->FLV, "beta.ini"); },
                    [&] {
                      sample = Sample();
                      input().Key(VK_ESCAPE);
                    }});
  EXPECT_FALSE(swapped.Execute());
  EXPECT_EQ(sample, "");
}

// Entry 2 of the default filter loads plain skins, so beta.ini can be previewed before anything is
// selected. Typing a missing name must leave the dialog open, and typing an existing one closes it
// with the full path, although only "beta.ini" was typed.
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
        // The preview's window and button must both use the skin loaded from the file. Were either
        // on the dialog's own skin, the sample would show the wrong look.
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
