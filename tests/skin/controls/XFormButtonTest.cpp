// The form-style button in picture mode: its size is the normal picture's, the hot and pressed
// looks fall back to the pictures it has, and the mask's outline comes and goes with the mask.
#include <gtest/gtest.h>

#include "host/HeadlessInput.h"
#include "skin/controls/XFormButton.h"
#include "skintest/ControlTest.h"
#include "skintest/DrawSupport.h"
#include "win32/Gdi.h"

namespace xformbuttontest {

using skintest::PixelAt;

// Drives one button with a solid red 60x24 normal picture through resizing, mouse input and mask
// changes, and reads the results back as its size, window region and composed pixels. The fixture
// builds the button on the test form, and the mouse test pumps after each input event before it
// looks. Pixels are read in form coordinates, where the button's top left is (10, 10).
constexpr TColor kRed = TColor(0x0000FF), kGreen = TColor(0x00FF00), kBlue = TColor(0xFF0000),
                 kWhite = TColor(0xFFFFFF), kBlack = TColor(0);

class XFormButtons : public skintest::ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    input_ = std::make_unique<platform::host::HeadlessInput>(host());
    button = Add<TspSkinXFormButton>(Bounds(10, 10, 75, 25));
    button->SetDefImage(skintest::SolidBitmap(60, 24, kRed).get());
  }
  // GetWindowRgn copies into a region that must already exist, hence the empty probe, and gives
  // ERROR when the window has none.
  bool HasRegion() {
    HRGN probe = CreateRectRgn(0, 0, 0, 0);
    const int kind = GetWindowRgn(button->Handle(), probe);
    DeleteObject(probe);
    return kind != ERROR;
  }

  TspSkinXFormButton* button = nullptr;
  std::unique_ptr<platform::host::HeadlessInput> input_;
};

TEST_F(XFormButtons, InPictureModeEveryResizeIsUndoneToThePicturesSize) {
  EXPECT_TRUE(button->PictureMode());
  EXPECT_EQ(button->Width(), 60);
  EXPECT_EQ(button->Height(), 24);
  button->SetBounds(10, 10, 120, 50);
  EXPECT_EQ(button->Width(), 60);
  EXPECT_EQ(button->Height(), 24);
  EXPECT_FALSE(button->CanFocused());
}

TEST_F(XFormButtons, MissingActiveAndDownPicturesFallBackWhileTheCaptionTakesTheDownColour) {
  button->SetCaption("Go");
  button->DefDownFontColor = kBlue;
  button->DefActiveFontColor = kWhite;
  // Client (5, 5) is form (15, 15); the pixel checks read form (12, 12), client (2, 2), near the
  // corner of the face.
  const TPoint centre = button->ClientToScreen(Point(5, 5));
  input_->MoveMouse(centre);
  Pump();
  ASSERT_TRUE(button->HotLook());
  EXPECT_EQ(PixelAt(Capture(), 12, 12), kRed) << "no active picture: the normal one";
  button->SetDefActiveImage(skintest::SolidBitmap(60, 24, kGreen).get());
  button->Repaint();
  EXPECT_EQ(PixelAt(Capture(), 12, 12), kGreen);
  input_->Press(centre);
  Pump();
  ASSERT_TRUE(button->Down());
  auto pixels = Capture();
  EXPECT_EQ(PixelAt(pixels, 12, 12), kGreen) << "no down picture: the hot one";
  int blue = 0;
  // Blue sits in bits 16 to 23 and red in the lowest byte: kBlue gives 255 and 0 and counts, while
  // the white hot colour fails on its red of 255.
  for (int y = 10; y < 34; ++y)
    for (int x = 10; x < 70; ++x) blue += ((PixelAt(pixels, x, y) >> 16) & 0xFF) > 200 && (PixelAt(pixels, x, y) & 0xFF) < 60;
  EXPECT_GT(blue, 5) << "the caption in DefDownFontColor";
  input_->Release(centre);
  Pump();
}

TEST_F(XFormButtons, ClearingTheMaskRemovesTheRegion) {
  button->HandleNeeded();
  auto full = std::make_unique<TBitmap>();
  full->SetSize(60, 24);
  full->Canvas()->Brush()->SetColor(kWhite);
  full->Canvas()->FillRect(Rect(0, 0, 60, 24));
  full->Canvas()->Brush()->SetColor(kBlack);
  full->Canvas()->FillRect(Rect(5, 0, 55, 24));
  button->SetDefMask(full.get());
  EXPECT_TRUE(HasRegion());
  TBitmap empty;
  // The mask is cleared with an empty bitmap, not a null pointer.
  button->SetDefMask(&empty);
  EXPECT_FALSE(HasRegion());
}

}  // namespace xformbuttontest
