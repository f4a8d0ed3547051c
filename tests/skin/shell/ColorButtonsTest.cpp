// The colour picker buttons: the grid built from each table with and without its extra entries,
// the entry of the current colour (system colours by their plain value), choosing from the open
// grid, "More colors..." through a dialog that is cancelled, loading, a freed dialog or skin, and
// the program's dialog skin.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "host/HeadlessInput.h"
#include "skin/boxctrls/TrackEdit.h"
#include "skin/data/SkinData.h"
#include "skin/forms/SkinImagesMenu.h"
#include "skin/shell/ColorButtons.h"
#include "skin/shell/ColorDialog.h"
#include "skin/shell/ColorGrids.h"
#include "skintest/ControlTest.h"
#include "skintest/SkinnedControlsCheck.h"
#include "vcl/Bitmap.h"
#include "vcl/Canvas.h"
#include "vcl/ImgList.h"

namespace colorbuttonstest {

using platform::host::HeadlessInput;
using skintest::PixelAt;

// The path starts from the link to the running executable, so the skin is found whatever the
// working directory is. It is worked out during static initialisation, before the tests run.
const std::filesystem::path kDialogSkin =
    std::filesystem::read_symlink("/proc/self/exe").parent_path() / "Skin" / "Tarnwick" / "Skin.ini";

class ColorButtons : public skintest::ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    input_ = std::make_unique<HeadlessInput>(host());
  }
  // The form is both owner and parent, so the tests do not delete the button themselves. The name
  // shows up in the event log, as in "OnChangeColor(picker)". Several pixel checks below count on
  // the position 20, 20 and the size 40 x 25 set here.
  template <class T>
  T* Button(const char* name = "picker") {
    auto* b = new T(Form());
    b->SetName(name);
    b->SetParent(Form());
    b->SetBounds(20, 20, 40, 25);
    b->OnChangeColor = events.Notify("OnChangeColor");
    return b;
  }
  // Copies one image of the list into a bitmap and reads pixel 6, 6, the middle of a 12 x 12
  // square and so away from its edges.
  TColor ImageColor(TCustomImageList* images, int index) {
    TBitmap b;
    EXPECT_TRUE(images->GetBitmap(index, &b));
    return b.Canvas()->Pixels(6, 6);
  }
  // Clicks the middle of the face and pumps, so that the popup window exists on return. A failed
  // ASSERT leaves this helper but not the test that called it.
  void Open(TspColorPickerButton* b) {
    input_->Click(b->ClientToScreen(Point(b->Width() / 2, b->Height() / 2)));
    Pump();
    ASSERT_NE(b->SkinImagesMenu()->PopupWindow(), nullptr);
  }
  // Call it after Open, because the popup window is read directly. The index is the entry's place
  // in the grid, not its image number. The item rectangle is relative to the popup, so the
  // window's Left and Top are added to get a screen point.
  void ClickEntry(TspColorPickerButton* b, int index) {
    TspSkinImagesMenuPopupWindow* w = b->SkinImagesMenu()->PopupWindow();
    const TRect r = w->GetItemRect(index);
    input_->Click(POINT{w->Left() + (r.left + r.right) / 2, w->Top() + (r.top + r.bottom) / 2});
  }

  std::unique_ptr<HeadlessInput> input_;
};

TEST_F(ColorButtons, TheGridHoldsTheTableWithItsExtraEntries) {
  auto* b = Button<TspSkinColorButton>();
  b->AutoColor = 0x00AA00;
  // InitColors builds the entries again, which brings the new AutoColor into entry 0 and image 0.
  b->InitColors();
  TspSkinImagesMenu* menu = b->SkinImagesMenu();
  // 42 is "Automatic" at place 0, the 40 table colours at 1 to 40 and "More colors..." at 41.
  ASSERT_EQ(menu->ImagesItems()->Count(), 42);
  EXPECT_EQ(menu->ColumnsCount(), 8);
  TspImagesMenuItem* automatic = menu->ImagesItems()->Items(0);
  EXPECT_EQ(automatic->Caption, "Automatic");
  EXPECT_TRUE(automatic->Button);
  EXPECT_EQ(automatic->ItemColor, 0x00AA00);
  EXPECT_EQ(ImageColor(b->Images(), 0), 0x00AA00);
  for (int n = 1; n <= 40; ++n) {
    TspImagesMenuItem* item = menu->ImagesItems()->Items(n);
    // "Automatic" takes place 0, so entry n shows image n but holds table element n - 1: entry 17
    // has image 17 and element 16.
    EXPECT_EQ(item->ImageIndex, n);
    EXPECT_EQ(item->ItemColor, TspSkinColorButton::Table()[std::size_t(n - 1)]);
    EXPECT_EQ(ImageColor(b->Images(), n), item->ItemColor) << n;
  }
  EXPECT_EQ(menu->ImagesItems()->Items(7)->ItemColor, 0x353333) << "colour 7 is not colour 8";
  TspImagesMenuItem* more = menu->ImagesItems()->Items(41);
  EXPECT_EQ(more->Caption, "More colors...");
  EXPECT_EQ(more->ImageIndex, -1);
  EXPECT_TRUE(more->Button);
  EXPECT_EQ(b->Images()->Width(), 12);
  // One image for "Automatic" and 40 for the table; "More colors..." has image index -1 and adds
  // none.
  EXPECT_EQ(b->Images()->Count(), 41);
}

TEST_F(ColorButtons, WithoutAutomaticTheFirstSquareIsColourOneAndImageZeroABlackSquareNoEntryShows) {
  auto* b = Button<TspSkinColorButton>();
  // No InitColors is needed here: outside loading, the two setters rebuild the grid themselves.
  b->SetShowAutoColor(false);
  b->SetShowMoreColor(false);
  TspSkinImagesMenu* menu = b->SkinImagesMenu();
  ASSERT_EQ(menu->ImagesItems()->Count(), 40);
  // Image numbers do not shift when "Automatic" goes. Entry 0 now shows image 1, and image 0 stays
  // in the list, which keeps 41 images for 40 entries.
  EXPECT_EQ(menu->ImagesItems()->Items(0)->ImageIndex, 1);
  EXPECT_EQ(menu->ImagesItems()->Items(0)->ItemColor, 0x000000);
  EXPECT_EQ(b->Images()->Count(), 41);
  EXPECT_EQ(ImageColor(b->Images(), 0), 0x000000);
  EXPECT_EQ(ImageColor(b->Images(), 10), 0x0066FF);
  for (int i = 0; i < 40; ++i) EXPECT_NE(menu->ImagesItems()->Items(i)->ImageIndex, 0);
}

TEST_F(ColorButtons, TheOpeningGridSelectsTheEntryOfTheColourBySystemColoursPlainValue) {
  auto* b = Button<TspSkinColorButton>();
  TspSkinImagesMenu* menu = b->SkinImagesMenu();
  // The selected value is a place in the grid. "Automatic" is shown in all these cases and holds
  // place 0, so colour n of the table sits at place n.
  struct Case {
    TColor value;
    bool showMore;
    int selected;
  } cases[] = {{clBtnShadow, true, 16},  // plain 0x808080, colour 16
               {0x0000FF, true, 17},
               {0x123456, true, 41},   // none: "More colors..."
               {0x123456, false, -1},  // none at all
               // The last colour is found when no "More colors..." entry follows it.
               {0xFFFFFF, false, 40}};
  for (const auto& k : cases) {
    b->SetShowMoreColor(k.showMore);
    b->SetColorValue(k.value);
    // The popup handler is called directly: it sets ItemIndex from the current colour, so no
    // window has to open.
    b->OnImagesMenuPopup(menu);
    EXPECT_EQ(menu->ItemIndex, k.selected) << std::hex << k.value;
  }
}

TEST_F(ColorButtons, PickingAnEntrySetsTheColourPaintsTheFaceAndFiresOnce) {
  auto* b = Button<TspSkinColorButton>();
  Pump();
  // Drops whatever creating and first showing the button logged, so that the count below covers
  // the pick alone.
  events.Clear();
  Open(b);
  ClickEntry(b, 17);
  Pump();
  EXPECT_EQ(b->SkinImagesMenu()->PopupWindow(), nullptr);
  EXPECT_EQ(b->ColorValue(), 0x0000FF);
  EXPECT_EQ(events.Entries(), (std::vector<std::string>{"OnChangeColor(picker)"}));
  // No caption and no image: the colour fills the face inset by 2.
  auto pixels = Capture();
  EXPECT_EQ(PixelAt(pixels, 20 + 20, 20 + 12), 0x0000FF);
  // The button starts at 20, 20, so 3 pixels in from its corner is just inside the 2 pixel inset.
  EXPECT_EQ(PixelAt(pixels, 20 + 3, 20 + 3), 0x0000FF);
  // "Automatic" takes AutoColor.
  b->AutoColor = 0x00C000;
  // Without this rebuild entry 0 would still carry the AutoColor it was built with.
  b->InitColors();
  events.Clear();
  Open(b);
  ClickEntry(b, 0);
  Pump();
  EXPECT_EQ(b->ColorValue(), 0x00C000);
  EXPECT_EQ(events.Entries().size(), 1u);
}

TEST_F(ColorButtons, AFaceWithACaptionShowsTheColourAsABarBelowIt) {
  auto* b = Button<TspSkinTextColorButton>();
  b->InitColors();
  b->SetCaption("A");
  b->SetBounds(20, 20, 40, 30);
  b->SetColorValue(0xFF0000);
  auto pixels = Capture();
  SaveShot(pixels, "colorbutton-caption");
  // Counts the rows of the button that hold the colour. A row needs at least 4 matching pixels, so
  // a stray match does not count as part of the bar.
  int bar = 0;
  for (int y = 20; y < 50; ++y) {
    int run = 0;
    for (int x = 20; x < 60; ++x)
      if (PixelAt(pixels, x, y) == 0xFF0000) ++run;
    if (run >= 4) ++bar;
  }
  EXPECT_EQ(bar, 3);
}

TEST_F(ColorButtons, MoreColorsCancelledKeepsTheColourAndFiresNothing) {
  auto* b = Button<TspSkinColorButton>();
  auto* dialog = new TspSkinColorDialog(Form());
  b->SetColorDialog(dialog);
  b->SetColorValue(0x0066FF);
  Pump();
  events.Clear();
  Open(b);
  bool opened = false;
  // The script is set before the click because the dialog is modal: the steps run inside its loop,
  // while the click is still being handled. Escape is sent even if the window was not found, so a
  // failed check does not leave the loop waiting.
  host().SetScript({[&] {
                      opened = dialog->Window() != nullptr;
                      if (opened) {
                        EXPECT_EQ(dialog->ColorViewer()->ColorValue(), 0x0066FF);
                      }
                      input_->Key(VK_ESCAPE);
                    }});
  ClickEntry(b, 41);
  Pump();
  EXPECT_TRUE(host().ScriptDone());
  EXPECT_TRUE(opened);
  EXPECT_EQ(b->ColorValue(), 0x0066FF);
  EXPECT_TRUE(events.Entries().empty());
}

TEST_F(ColorButtons, MoreColorsWithOKTakesTheDialogsColour) {
  auto* b = Button<TspSkinTextColorButton>();
  b->InitColors();
  Pump();
  Open(b);
  host().SetScript({[&] {
    auto* form = dynamic_cast<TForm*>(::Screen->ActiveForm());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->Caption(), "Set color") << "a dialog of the button's own, for the moment";
    // The starting colour has no red or green, so blue 255 alone gives 0xFF0000; the low byte of a
    // TColor is red. Setting ModalResult then ends the modal loop as the OK button would.
    dynamic_cast<TspSkinTrackEdit*>(form->FindComponent("BlueEdit"))->SetValue(255);
    form->ModalResult = mrOk;
  }});
  ClickEntry(b, 17);  // the last entry: 16 colours after "Automatic"
  Pump();
  EXPECT_TRUE(host().ScriptDone());
  EXPECT_EQ(b->ColorValue(), 0xFF0000);
  EXPECT_EQ(events.Entries().size(), 1u);
}

TEST_F(ColorButtons, SettingTheColourWhileLoadingFiresNothing) {
  Form()->BeginLoading();
  auto* text = Button<TspSkinTextColorButton>("text");
  auto* colour = Button<TspSkinColorButton>("colour");
  text->SetColorValue(0x00FF00);
  colour->SetColorValue(0x00FF00);
  colour->SetShowAutoColor(false);
  EXPECT_EQ(colour->SkinImagesMenu()->ImagesItems()->Count(), 42) << "no rebuild while loading";
  EXPECT_EQ(text->SkinImagesMenu()->ImagesItems()->Count(), 0) << "the text button builds its grid at loading";
  Form()->EndLoading();
  EXPECT_TRUE(events.Entries().empty());
  // The end of loading builds both grids: 1 + 16 + 1 entries for the text button, and 40 + 1 for
  // the other, whose "Automatic" was switched off meanwhile.
  EXPECT_EQ(text->SkinImagesMenu()->ImagesItems()->Count(), 18);
  EXPECT_EQ(colour->SkinImagesMenu()->ImagesItems()->Count(), 41);
  // The button already holds this colour, so the event follows the setting and not a change of
  // value.
  text->SetColorValue(0x00FF00);
  EXPECT_EQ(events.Entries(), (std::vector<std::string>{"OnChangeColor(text)"}));
}

TEST_F(ColorButtons, ADialogOrASkinFreedElsewhereIsForgotten) {
  auto skin = std::make_unique<TspSkinData>(nullptr);
  ASSERT_TRUE(skin->LoadFromFile(kDialogSkin.string()));
  auto* b = Button<TspSkinColorButton>();
  auto dialog = std::make_unique<TspSkinColorDialog>(nullptr);
  b->SetColorDialog(dialog.get());
  b->SetSkinData(skin.get());
  b->SetColorValue(0x00FFFF);
  // Paints once with the skin, so that the button has really used it before it is freed.
  Capture();
  dialog.reset();
  skin.reset();
  EXPECT_EQ(b->ColorDialog(), nullptr);
  EXPECT_EQ(b->SkinData(), nullptr);
  EXPECT_EQ(b->SkinImagesMenu()->SkinData(), nullptr);
  // The built-in face, colour and all.
  auto pixels = Capture();
  EXPECT_EQ(PixelAt(pixels, 40, 32), 0x00FFFF);
  // "More colors..." now runs a dialog of the button's own, unskinned.
  Open(b);
  // The caption is copied out while the dialog runs, since its form is reached through the active
  // form.
  std::string caption;
  host().SetScript({[&] {
    auto* form = dynamic_cast<TForm*>(::Screen->ActiveForm());
    ASSERT_NE(form, nullptr);
    caption = form->Caption();
    input_->Key(VK_ESCAPE);
  }});
  ClickEntry(b, 41);
  Pump();
  EXPECT_TRUE(host().ScriptDone());
  EXPECT_EQ(caption, "Set color");
  EXPECT_EQ(b->ColorValue(), 0x00FFFF);
}

TEST_F(ColorButtons, TheButtonsResolveOnTheDialogSkin) {
  TspSkinData skin(nullptr);
  ASSERT_TRUE(skin.LoadFromFile(kDialogSkin.string()));
  auto* colour = Button<TspSkinColorButton>("colour");
  auto* brush = Button<TspSkinBrushColorButton>("brush");
  brush->SetLeft(70);
  auto* text = Button<TspSkinTextColorButton>("text");
  text->SetLeft(120);
  text->InitColors();
  // The casts give the braced list one element type, which the range loop needs. The buttons
  // belong to the form and outlive the local skin, so they must let go of it when it is destroyed.
  for (TspColorPickerButton* b : {static_cast<TspColorPickerButton*>(colour), static_cast<TspColorPickerButton*>(brush),
                                  static_cast<TspColorPickerButton*>(text)})
    b->SetSkinData(&skin);
  colour->SetColorValue(0x0000FF);
  Pump();
  skintest::ExpectSkinnedControlsResolve(Form());
  EXPECT_EQ(colour->SkinImagesMenu()->SkinData(), &skin);
  Open(colour);
  SaveShot(host().CaptureScreen(), "colorbuttons-open");
  // Closes the grid while the skin it is painted with still exists.
  colour->SkinImagesMenu()->Hide();
}

}  // namespace colorbuttonstest
