// The skinned picture dialogs on the headless host: what the default filter lists, the preview of a
// selected picture (scrolled or stretched), pictures that cannot be shown, the fixed bottom row,
// the stretch state carried to the next call, a FileName that cannot be shown, and the save twin's
// overwrite question about the completed name.
#include <gtest/gtest.h>

#include <filesystem>

#include "FileDialogTestSupport.h"
#include "testsupport/RectCompare.h"
#include "skin/boxctrls/ScrollBox.h"
#include "skin/boxctrls/SkinEdit.h"
#include "skin/controls/Button.h"
#include "skin/controls/Panel.h"
#include "skin/controls/ScrollBar.h"
#include "skin/controls/SpeedButton.h"
#include "skin/shell/FilterComboBox.h"
#include "skin/shell/PictureDialogs.h"
#include "skintest/SkinnedControlsCheck.h"
#include "vcl/Bitmap.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Graphic.h"
#include "vcl/Picture.h"
#include "vcl/PngImage.h"
#include "win32/MessageBoxService.h"
#include "win32/Service.h"

namespace filedialogtest {
namespace picturedialogs {
namespace {

// Sets up a Pictures folder for dialogs that run on scripted input. Each test queues steps with
// SetScript and then calls Execute, which plays them while the modal form is up. The steps copy
// what they see into locals, and the checks follow once Execute has returned.
class PictureDialogs : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    tree.MakeFolder("home/Pictures/Trips");
    WriteBitmap("small.bmp", 40, 30);
    WriteBitmap("large.bmp", 600, 500);
    WritePng("photo.png", 64, 48);
    // One byte is enough for these files, because listing them depends on the name alone. It also
    // makes them unusable as pictures, which the error test relies on.
    for (const char* name : {"logo.ico", "chart.emf", "clip.wmf", "notes.txt"}) tree.Write("home/Pictures/" + std::string(name), "x");
    // The name passes the bitmap filter and the content starts like a bitmap, so loading fails on
    // the data and not on the extension.
    tree.Write("home/Pictures/broken.bmp", "BM not a bitmap at all");
  }
  std::string Pictures() const { return tree.Path("home/Pictures"); }
  // Nothing is drawn on the bitmap, since the tests look only at its width and height.
  void WriteBitmap(const std::string& name, int width, int height) const {
    TBitmap bitmap;
    bitmap.SetSize(width, height);
    bitmap.SaveToFile(Pictures() + "/" + name);
  }
  void WritePng(const std::string& name, int width, int height) const {
    TBitmap bitmap;
    bitmap.SetSize(width, height);
    TPngImage png;
    png.Assign(&bitmap);
    png.SaveToFile(Pictures() + "/" + name);
  }
  // Call this from a script step, while the form is up. The save dialog is read through the same
  // form type.
  static TspOpenPictureDlgForm* Form() { return Shown<TspOpenPictureDlgForm>(); }
  // Must run before Execute: it sets both skins and the folder the dialog opens in.
  void Skin(TspSkinCustomFileDialog& dialog) {
    dialog.SetSkinData(skin.get());
    dialog.SetCtrlSkinData(skin.get());
    dialog.InitialDir = Pictures();
  }
  // The picture's size in the preview.
  static TSize Previewed() {
    // Reads the loaded picture's own size rather than the control's, so stretching does not change
    // the result.
    const TPicture* picture = Form()->Image->Picture();
    return TSize{picture->Width(), picture->Height()};
  }
};

TEST_F(PictureDialogs, TheDefaultFilterListsBitmapsIconsAndMetafilesOnly) {
  TspSkinOpenPictureDialog dialog(nullptr);
  Skin(dialog);
  std::vector<std::string> listed;
  host().SetScript({[&] {
    listed = Listed(Form()->FLV);
    skintest::ExpectSkinnedControlsResolve(Form());
    input().Key(VK_ESCAPE);
  }});
  EXPECT_FALSE(dialog.Execute());
  // The folder comes first although no mask matches it. The files follow by name, without
  // photo.png and notes.txt.
  EXPECT_EQ(listed, (std::vector<std::string>{"Trips", "broken.bmp", "chart.emf", "clip.wmf", "large.bmp", "logo.ico",
                                              "small.bmp"}));
}

TEST_F(PictureDialogs, AnyFileCanBeChosenWithAllFilesAndAPngIsPreviewed) {
  TspSkinOpenPictureDialog dialog(nullptr);
  Skin(dialog);
  dialog.Filter = "All files|*.*";
  TSize shown{};
  std::string edit;
  host().SetScript({
      [&] {
        SelectItem(Form()->FLV, "photo.png");
        shown = Previewed();
        edit = Form()->FileNameEdit->Text();
        input().Click(Centre(Form()->OpenButton));
      },
  });
  ASSERT_TRUE(dialog.Execute());
  EXPECT_EQ(shown.cx, 64);
  EXPECT_EQ(shown.cy, 48);
  EXPECT_EQ(edit, "photo.png");
  // The edit shows the bare name, while FileName gives the full path.
  EXPECT_EQ(dialog.FileName(), Pictures() + "/photo.png");
}

TEST_F(PictureDialogs, UnstretchedALargePictureScrollsAndStretchedItFillsThePane) {
  TspSkinOpenPictureDialog dialog(nullptr);
  Skin(dialog);
  // Both flags start at the opposite of the expected value, so a step that never ran fails the
  // test.
  bool barsShown = false, barsAfterStretch = true;
  int horizontalMax = 0;
  TRect image{}, box{};
  host().SetScript({
      [&] {
        SelectItem(Form()->FLV, "large.bmp");
        barsShown = Form()->PreviewHScrollBar->Visible() && Form()->PreviewVScrollBar->Visible();
        horizontalMax = Form()->PreviewHScrollBar->Max();
        input().Click(Centre(Form()->StretchButton));
      },
      [&] {
        // A new selection keeps the stretch.
        SelectItem(Form()->FLV, "small.bmp");
        // Joined with "or", unlike the first check: a single bar left visible is already a
        // failure.
        barsAfterStretch = Form()->PreviewHScrollBar->Visible() || Form()->PreviewVScrollBar->Visible();
        image = Form()->Image->BoundsRect();
        box = Form()->ScrollBox->ClientRect();
        input().Key(VK_ESCAPE);
      },
  });
  EXPECT_FALSE(dialog.Execute());
  EXPECT_TRUE(barsShown);
  // The picture is 600 pixels wide, so a range counted from 0 has to reach at least 599.
  EXPECT_GE(horizontalMax, 599);
  EXPECT_FALSE(barsAfterStretch);
  EXPECT_EQ(image, box);
  // Two empty rectangles would also compare equal, so this makes sure the pane had a real width.
  EXPECT_GT(box.right, 100);
}

TEST_F(PictureDialogs, APictureThatCannotBeShownIsReportedAndThePreviewKeepsThePreviousOne) {
  struct Case {
    const char* file;
    const char* message;
  };
  for (const Case& c : {Case{"broken.bmp", "Bitmap image is not valid"}, Case{"chart.emf", "Unknown picture file extension"},
                        Case{"notes.txt", "Unknown picture file extension"}}) {
    SCOPED_TRACE(c.file);
    // Created anew in each round, so the recorded calls start from zero for every file.
    platform::ScopedService<platform::RecordingMessageBox> boxes;
    TspSkinOpenPictureDialog dialog(nullptr);
    Skin(dialog);
    dialog.Filter = "All files|*.*";
    TSize after{};
    bool open = false;
    // The good picture goes first to give the preview something to keep. After the bad file it
    // must still measure 64 by 48.
    host().SetScript({
        [&] { SelectItem(Form()->FLV, "photo.png"); },
        [&] { SelectItem(Form()->FLV, c.file); },
        [&] {
          after = Previewed();
          open = Form()->Visible();
          input().Key(VK_ESCAPE);
        },
    });
    EXPECT_FALSE(dialog.Execute());
    // Shows that the last step ran, so the size and visibility below were really read.
    EXPECT_TRUE(host().ScriptDone());
    // Stops the test here on a wrong count, because the next lines read the first call.
    ASSERT_EQ(boxes->calls.size(), 1u);
    EXPECT_NE(boxes->calls[0].text.find(c.message), std::string::npos) << boxes->calls[0].text;
    // The flags also carry the button choice, so the mask leaves only the icon bits to compare.
    EXPECT_EQ(boxes->calls[0].flags & MB_ICONMASK, MB_ICONERROR);
    EXPECT_TRUE(open);
    EXPECT_EQ(after.cx, 64);
    EXPECT_EQ(after.cy, 48);
  }
}

TEST_F(PictureDialogs, WideningMovesCancelWithTheEdgeWhileOpenStays) {
  TspSkinOpenPictureDialog dialog(nullptr);
  Skin(dialog);
  int open = 0, cancelGap = 0, edit = 0, editWidth = 0, stretchGap = 0;
  host().SetScript({[&] {
    TspOpenPictureDlgForm* form = Form();
    form->SetClientWidth(750);
    open = form->OpenButton->Left();
    // Measured from the panel's right edge, so it stays the same at any width if the button
    // follows that edge.
    cancelGap = form->BottomPanel->Width() - form->CancelButton->BoundsRect().right;
    edit = form->FileNameEdit->Left();
    editWidth = form->FileNameEdit->Width();
    stretchGap = form->ToolBar->Width() - form->StretchButton->BoundsRect().right;
    input().Key(VK_ESCAPE);
  }});
  EXPECT_FALSE(dialog.Execute());
  EXPECT_EQ(open, 370);
  EXPECT_EQ(cancelGap, 10);
  EXPECT_EQ(edit, 70);
  // The edit runs from 70 to 350, which leaves 20 pixels before Open at 370. Neither has moved or
  // grown with the wider form.
  EXPECT_EQ(editWidth, 280);
  EXPECT_EQ(stretchGap, 0);
  // The new width reaches the dialog object even though the form was cancelled.
  EXPECT_EQ(dialog.DialogWidth, 750);
}

TEST_F(PictureDialogs, TheStretchStateAndPaneWidthCarryToTheNextCall) {
  TspSkinOpenPictureDialog dialog(nullptr);
  Skin(dialog);
  // The carry-over proves something only if the stretch starts off.
  ASSERT_FALSE(dialog.StretchPicture);
  int firstWidth = 0;
  host().SetScript({[&] {
    firstWidth = Form()->PreviewPanel->Width();
    EXPECT_FALSE(Form()->StretchButton->Down());
    Form()->PreviewPanel->SetWidth(240);
    input().Click(Centre(Form()->StretchButton));
  },
                    [&] { input().Key(VK_ESCAPE); }});
  // Cancelling does not discard the view settings, so the second call below opens with them.
  EXPECT_FALSE(dialog.Execute());
  EXPECT_EQ(firstWidth, 190);
  bool down = false, stretched = false;
  int width = 0;
  host().SetScript({[&] {
    down = Form()->StretchButton->Down();
    // Stretching takes both settings: the image scales its picture and is aligned to fill the
    // pane.
    stretched = Form()->Image->Stretch() && Form()->Image->Align() == alClient;
    width = Form()->PreviewPanel->Width();
    input().Key(VK_ESCAPE);
  }});
  EXPECT_FALSE(dialog.Execute());
  EXPECT_TRUE(down);
  EXPECT_TRUE(stretched);
  EXPECT_EQ(width, 240);
}

TEST_F(PictureDialogs, AFileNameThatCannotBeShownFailsExecuteBeforeAFormShows) {
  TspSkinOpenPictureDialog dialog(nullptr);
  Skin(dialog);
  dialog.SetFileName(Pictures() + "/chart.emf");
  bool shown = false;
  host().SetScript({[&] { shown = true; }});
  // The picture for a preset FileName is loaded early, so the exception reaches the caller before
  // the script step can run.
  EXPECT_THROW(dialog.Execute(), EInvalidGraphic);
  EXPECT_FALSE(shown);
  EXPECT_EQ(dialog.Form(), nullptr);
  // No half-built form may stay registered with the screen after the failure.
  EXPECT_EQ(Screen->FormCount(), 0);

  // The same dialog object is used again, to show that the failed call left it usable. The preview
  // now comes from FileName alone, with no selection made.
  dialog.SetFileName(Pictures() + "/small.bmp");
  TSize previewed{};
  host().SetScript({[&] {
    previewed = Previewed();
    input().Key(VK_ESCAPE);
  }});
  EXPECT_FALSE(dialog.Execute());
  EXPECT_EQ(previewed.cx, 40);
}

TEST_F(PictureDialogs, TheSaveTwinAsksAboutTheNameCompletedWithTheFilterExtension) {
  TspSkinSavePictureDialog dialog(nullptr);
  Skin(dialog);
  EXPECT_EQ(dialog.GetTitle(), "Save file");
  dialog.Filter = "Bitmaps|*.bmp";
  dialog.OverwritePromt = true;
  host().SetScript({
      [&] {
        skintest::ExpectSkinnedControlsResolve(Form());
        // Typed without an extension: "small" becomes "small.bmp" through the filter, and that
        // file exists from SetUp, so the question appears.
        TypeInto(Form()->FileNameEdit, "small");
      },
      [&] { AnswerMessage(true); },
  });
  ASSERT_TRUE(dialog.Execute());
  EXPECT_EQ(questions, 1);
  EXPECT_EQ(dialog.FileName(), Pictures() + "/small.bmp");
}

}  // namespace
}  // namespace picturedialogs
}  // namespace filedialogtest
