// The preview and sound dialogs on the headless host: the strip's background and the
// application's painting, PaintPanelSize and the default heights, and the sound dialog's Stop
// after the modal loop whichever way it ends, apart from the user's own Play and Stop.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "FileDialogTestSupport.h"
#include "skin/boxctrls/SkinEdit.h"
#include "skin/controls/Button.h"
#include "skin/controls/SpeedButton.h"
#include "skin/controls/ToolBar.h"
#include "skin/forms/SkinObjects.h"
#include "skin/shell/PreviewDialogs.h"
#include "skintest/ControlTest.h"
#include "skintest/SkinnedControlsCheck.h"
#include "vcl/Graphics.h"

namespace filedialogtest {
namespace previewdialogs {
namespace {

// Runs the preview and sound dialogs over a folder with two sound files. Each test sets its
// handlers and sizes, scripts the input, and lets Execute play it. The painting checks read
// captured pixels, and the sound checks record who sent each event.
class PreviewDialogs : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    // The files only have to be listed and selected, so one byte each will do.
    tree.Write("home/Sounds/bell.wav", "b");
    tree.Write("home/Sounds/rain.wav", "r");
  }
  std::string Sounds() const { return tree.Path("home/Sounds"); }
  void Skin(TspSkinCustomFileDialog& dialog) {
    dialog.SetSkinData(skin.get());
    dialog.SetCtrlSkinData(skin.get());
    dialog.InitialDir = Sounds();
  }
  // The colours of the strip's pixels, each once.
  std::set<TColor> StripColours(TWinControl* strip) {
    auto pixels = host().CaptureWindow(strip->Handle());
    std::set<TColor> colours;
    for (int y = 0; y < pixels->height(); ++y)
      for (int x = 0; x < pixels->width(); ++x) colours.insert(skintest::PixelAt(pixels, x, y));
    return colours;
  }
};

TEST_F(PreviewDialogs, TheStripShowsItsBackgroundUntilTheApplicationPaintsIt) {
  TspSkinOpenPreviewDialog dialog(nullptr);
  Skin(dialog);
  dialog.PaintPanelSize = 60;
  std::set<TColor> plain, painted;
  int height = 0, stripHeight = 0, paints = 0;
  TRect paintedRect{};
  host().SetScript({[&] {
    TspOpenPreviewDlgForm* form = Shown<TspOpenPreviewDlgForm>();
    skintest::ExpectSkinnedControlsResolve(form);
    height = form->ClientHeight();
    stripHeight = form->PaintPanel->Height();
    // Without a handler: the skinned panel's face, no red.
    dialog.PreviewPanelRePaint();
    plain = StripColours(form->PaintPanel);
    // The handler writes to locals of the test through references, which is fine because they
    // outlive the call to Execute.
    form->PaintPanel->OnPanelPaint = [&](TCanvas* canvas, const TRect& R) {
      ++paints;
      paintedRect = R;
      canvas->Brush()->SetColor(clRed);
      canvas->FillRect(R);
    };
    dialog.PreviewPanelRePaint();
    painted = StripColours(form->PaintPanel);
    input().Key(VK_ESCAPE);
  }});
  EXPECT_FALSE(dialog.Execute());
  // The height follows the same sum as in the sound dialog: 60 + 290 = 350. Here, though, the
  // strip itself takes the 60.
  EXPECT_EQ(height, 350);
  EXPECT_EQ(stripHeight, 60);
  // An empty capture would hold no red either, so the next check counts only if pixels were read.
  EXPECT_GT(plain.size(), 0u);
  EXPECT_EQ(plain.count(clRed), 0u);
  // Other repaints may call the handler too, so the exact number is left open.
  EXPECT_GE(paints, 1);
  EXPECT_GT(paintedRect.right - paintedRect.left, 100);
  EXPECT_EQ(painted.count(clRed), 1u);
  // Without a form it does nothing.
  dialog.PreviewPanelRePaint();
}

TEST_F(PreviewDialogs, PaintPanelSizeSetsTheSoundDialogsHeightNotItsStrip) {
  // Two sizes show that the height follows the setting: 40 gives 330 and 100 gives 390, while the
  // strip stays at 25.
  for (int size : {40, 100}) {
    SCOPED_TRACE(size);
    TspSkinOpenSoundDialog dialog(nullptr);
    Skin(dialog);
    dialog.PaintPanelSize = size;
    int height = 0, strip = 0, play = 0;
    host().SetScript({[&] {
      TspOpenSoundDlgForm* form = Shown<TspOpenSoundDlgForm>();
      skintest::ExpectSkinnedControlsResolve(form);
      height = form->ClientHeight();
      strip = form->SoundToolBar->Height();
      play = form->PlayButton->Width();
      input().Key(VK_ESCAPE);
    }});
    EXPECT_FALSE(dialog.Execute());
    EXPECT_EQ(height, size + 290);
    EXPECT_EQ(strip, 25);
    EXPECT_EQ(play, 25);
    EXPECT_EQ(dialog.GetTitle(), "Open sound");
  }
}

TEST_F(PreviewDialogs, StopFiresOnceAfterTheModalLoopWhicheverWayTheDialogEnds) {
  enum class Way { Cancel, Escape, CloseButton, Accept };
  for (Way way : {Way::Cancel, Way::Escape, Way::CloseButton, Way::Accept}) {
    // The trace shows the position in the enum, from 0 for Cancel to 3 for Accept.
    SCOPED_TRACE(int(way));
    TspSkinOpenSoundDialog dialog(nullptr);
    Skin(dialog);
    std::vector<TObject*> senders;
    bool afterLoop = false;
    dialog.OnStopButtonClick = [&](TObject* sender) {
      senders.push_back(sender);
      // True only if the form still exists but is already hidden, which places the event between
      // the end of the modal loop and the release of the form. The null test has to come first.
      afterLoop = dialog.Form() && !dialog.Form()->Visible() && dialog.FilterIndex == 1;
    };
    host().SetScript({[&] {
      TspOpenSoundDlgForm* form = Shown<TspOpenSoundDlgForm>();
      switch (way) {
        case Way::Cancel:
          input().Click(Centre(form->CancelButton));
          break;
        case Way::Escape:
          input().Key(VK_ESCAPE);
          break;
        case Way::CloseButton:
          // Runs the close command on the form's skin object directly, without a click on the
          // caption.
          TspSkinStdButtonObject::RunCommand(form->DSF, cmClose);
          break;
        case Way::Accept:
          // Open needs a chosen file to accept, so the selection comes before the click.
          SelectItem(form->FLV, "rain.wav");
          input().Click(Centre(form->OpenButton));
          break;
      }
    }});
    EXPECT_EQ(dialog.Execute(), way == Way::Accept);
    // Compares the whole list, so a second event fails as well. The sender is the dialog, not a
    // button.
    EXPECT_EQ(senders, (std::vector<TObject*>{&dialog}));
    EXPECT_TRUE(afterLoop);
  }
}

TEST_F(PreviewDialogs, TheUsersPlayAndStopClicksComeFromTheButtons) {
  TspSkinSaveSoundDialog dialog(nullptr);
  Skin(dialog);
  EXPECT_EQ(dialog.GetTitle(), "Save file");
  std::vector<std::pair<std::string, TObject*>> clicks;
  std::string playing;
  dialog.OnPlayButtonClick = [&](TObject* sender) {
    clicks.emplace_back("play", sender);
    // Asked inside the handler, while the form and its selection still exist.
    playing = dialog.GetSelectedFile();
  };
  dialog.OnStopButtonClick = [&](TObject* sender) { clicks.emplace_back("stop", sender); };
  // Filled while the form is up and later compared only as addresses, never followed.
  TObject* play = nullptr;
  TObject* stop = nullptr;
  host().SetScript({
      [&] {
        TspOpenSoundDlgForm* form = Shown<TspOpenSoundDlgForm>();
        play = form->PlayButton;
        stop = form->StopButton;
        SelectItem(form->FLV, "bell.wav");
        input().Click(Centre(form->PlayButton));
      },
      [&] { input().Click(Centre(Shown<TspOpenSoundDlgForm>()->StopButton)); },
      [&] { input().Key(VK_ESCAPE); },
  });
  EXPECT_FALSE(dialog.Execute());
  // The user's own Stop does not replace the final one: the dialog still sends its Stop after the
  // loop, with itself as the sender.
  EXPECT_EQ(clicks, (std::vector<std::pair<std::string, TObject*>>{{"play", play}, {"stop", stop}, {"stop", &dialog}}));
  EXPECT_EQ(playing, Sounds() + "/bell.wav");
}

}  // namespace
}  // namespace previewdialogs
}  // namespace filedialogtest
