// The program's two skins on the headless host: the main window's face in client mode is its
// picture, "Go" shows its hover, down and disabled images, and a dialog in frame mode shows its
// caption, close button and edges.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "SkinnedFormTestSupport.h"
#include "skin/controls/CheckRadioBox.h"
#include "skin/data/ControlRecords.h"
#include "skin/data/ObjectRecords.h"
#include "skin/data/SkinData.h"
#include "win32/WindowFrame.h"

namespace {

using formtest::Rgb;

const std::filesystem::path kSkins = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "Skin" / "Tarnwick";

std::unique_ptr<TBitmap> Picture(const char* name) {
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->LoadFromFile((kSkins / name).string());
  return bitmap;
}

class ProgramSkinsOnScreen : public formtest::SkinnedFormGui {
 protected:
  void MainWindow() {
    ASSERT_TRUE(skin->LoadFromFile((kSkins / "MainSkin.ini").string()));
    form->SetBorderStyle(bsNone);
    component = new TspSkinnedForm(form);
    component->SetSupportNCArea(false);
    component->SetSkinData(skin.get());
    form->Show();
    Pump();
  }
  // How many pixels of the window's rectangle `at` differ from the picture's rectangle `from`.
  int Differences(const TRect& at, TBitmap& picture, TPoint from) {
    auto shot = host().CaptureWindow(form->Handle());
    if (!shot) return -1;
    int differ = 0;
    for (int y = at.top; y < at.bottom; ++y)
      for (int x = at.left; x < at.right; ++x)
        if ((shot->Pixel(x, y) & 0xFFFFFF) !=
            Rgb(skintest::PixelOf(picture, from.x + x - at.left, from.y + y - at.top)))
          ++differ;
    return differ;
  }
  POINT ScreenAt(int x, int y) {
    const TPoint s = form->ClientToScreen(TPoint{x, y});
    return POINT{s.x, s.y};
  }
};

TEST_F(ProgramSkinsOnScreen, TheMainWindowIsItsPictureOutsideTheCaptionText) {
  MainWindow();
  EXPECT_EQ(form->Width(), 785);
  EXPECT_EQ(form->Height(), 521);
  auto face = Picture("mainskin.bmp");
  auto shot = host().CaptureWindow(form->Handle());
  ASSERT_TRUE(shot);
  const TRect captionText{32, 0, 400, 30};
  // The minimize button is no part of the face: it shows its own normal image where minimizing can
  // happen, and the face's plain title where it cannot.
  const auto& minimize = static_cast<const TspDataSkinButton&>(*skin->ObjectRecords[std::size_t(skin->GetIndex("Minimize"))]);
  const TRect button = minimize.skinrect;
  int differ = 0;
  for (int y = 0; y < 521; ++y)
    for (int x = 0; x < 785; ++x) {
      if (PtInRect(&captionText, POINT{x, y}) || PtInRect(&button, POINT{x, y})) continue;
      if ((shot->Pixel(x, y) & 0xFFFFFF) != Rgb(skintest::PixelOf(*face, x, y))) ++differ;
    }
  EXPECT_EQ(differ, 0);
  auto buttons = Picture("mainbuttons.bmp");
  const bool shown = CanMinimizeWindow(form->Handle());
  EXPECT_EQ(Differences(button, shown ? *buttons : *face, {button.left, button.top}), 0)
      << (shown ? "the minimize button is not shown" : "a minimize button shows where minimizing cannot happen");
}

TEST_F(ProgramSkinsOnScreen, GoShowsItsHoverDownAndDisabledImages) {
  MainWindow();
  auto buttons = Picture("mainbuttons.bmp");
  auto face = Picture("mainskin.bmp");
  const TRect go{428, 428, 520, 452};
  const auto& record = static_cast<const TspDataSkinButton&>(*skin->ObjectRecords[std::size_t(skin->GetIndex("Go"))]);
  const auto corner = [](const TRect& r) { return TPoint{r.left, r.top}; };
  EXPECT_EQ(Differences(go, *face, {428, 428}), 0) << "at rest the face shows";
  input().MoveMouse(ScreenAt(470, 440));
  Advance(100);
  EXPECT_EQ(Differences(go, *buttons, corner(record.activeskinrect)), 0) << "hovered";
  input().Press(ScreenAt(470, 440));
  Pump();
  EXPECT_EQ(Differences(go, *buttons, corner(record.downrect)), 0) << "pressed";
  input().Release(ScreenAt(470, 440));
  input().MoveMouse(ScreenAt(700, 300));
  Advance(100);
  // Disabling draws nothing by itself; the next paint of the face shows the disabled image.
  component->SetEnabled("Go", false);
  InvalidateRect(form->Handle(), nullptr, TRUE);
  Pump();
  EXPECT_EQ(Differences(go, *buttons, corner(record.disableskinrsect)), 0) << "disabled";
}

TEST_F(ProgramSkinsOnScreen, ADialogShowsItsCaptionCloseButtonAndSeamlessEdges) {
  ASSERT_TRUE(skin->LoadFromFile((kSkins / "Skin.ini").string()));
  form->SetCaption("Output settings");
  component = new TspSkinnedForm(form);
  component->SetSkinData(skin.get());
  form->SetBoundsRect(TRect{100, 100, 400, 300});
  form->Show();
  Pump();
  auto shot = host().CaptureWindow(form->Handle());
  ASSERT_TRUE(shot);
  ASSERT_EQ(form->Width(), 300);
  ASSERT_EQ(form->Height(), 200);
  // The close button lies at the caption's right end: a click there closes the dialog.
  bool closed = false;
  form->OnClose = [&](TObject*, TCloseAction& action) {
    closed = true;
    action = caHide;
  };
  const TRect b = form->BoundsRect();
  // Seamless edges: along each border the colour of a row (or column) is the same all along its
  // middle, where the picture's middle pieces are repeated or stretched.
  const int W = 300, H = 200;
  for (int x = 60; x < W - 60; ++x) {
    EXPECT_EQ(shot->Pixel(x, H - 1), shot->Pixel(W / 2, H - 1)) << "bottom edge at x " << x;
  }
  for (int y = 60; y < H - 40; ++y) {
    EXPECT_EQ(shot->Pixel(0, y), shot->Pixel(0, H / 2)) << "left edge at y " << y;
    EXPECT_EQ(shot->Pixel(W - 1, y), shot->Pixel(W - 1, H / 2)) << "right edge at y " << y;
  }
  // The caption text shows in the caption band: some pixel there differs from the band's colour.
  int ink = 0;
  for (int y = 4; y < 20; ++y)
    for (int x = 10; x < 150; ++x)
      if (shot->Pixel(x, y) != shot->Pixel(200, 2)) ++ink;
  EXPECT_GT(ink, 20) << "caption text";
  // The close button at the caption's right end; a click on it closes the dialog.
  auto* close = component->ObjectByName("Close");
  ASSERT_NE(close, nullptr);
  const TRect r = close->ObjectRect;
  EXPECT_GT(r.right, W - 30) << "at the right end";
  EXPECT_LT(r.bottom, 30) << "in the caption";
  const int closeX = (r.left + r.right) / 2, closeY = (r.top + r.bottom) / 2;
  input().MoveMouse(POINT{b.left + closeX, b.top + closeY});
  Advance(100);
  input().Click(POINT{b.left + closeX, b.top + closeY});
  Pump();
  EXPECT_TRUE(closed);
}

TEST_F(ProgramSkinsOnScreen, ADialogsFlatCheckAndRadioBoxesWriteInTheTextColourNotTheDisabledOne) {
  ASSERT_TRUE(skin->LoadFromFile((kSkins / "Skin.ini").string()));
  component = new TspSkinnedForm(form);
  component->SetSkinData(skin.get());
  form->SetBoundsRect(TRect{100, 100, 400, 300});
  TspSkinCheckRadioBox* boxes[2];
  for (const bool radio : {false, true}) {
    auto* box = new TspSkinCheckRadioBox(form);
    box->SetParent(form);
    box->SetRadio(radio);
    box->SetFlat(true);
    box->SetSkinData(skin.get());
    box->SetCaption("Remember the folder");
    box->SetBounds(20, radio ? 60 : 20, 200, 20);
    boxes[radio] = box;
  }
  form->Show();
  Pump();
  for (const bool radio : {false, true}) {
    SCOPED_TRACE(radio ? "radio box" : "check box");
    const int index = skin->GetControlIndex(radio ? "radiobox" : "checkbox");
    ASSERT_GE(index, 0);
    const auto& record = static_cast<const TspDataSkinCheckRadioControl&>(*skin->ControlRecords[std::size_t(index)]);
    ASSERT_NE(record.fontcolor, record.unenabledfontcolor);
    TspSkinCheckRadioBox* box = boxes[radio];
    auto shot = host().CaptureWindow(box->Handle());
    ASSERT_TRUE(shot);
    // The light text colour on the dark face: the glyphs' cores reach near it, while text in the
    // disabled grey never gets that light.
    const std::uint32_t ink = Rgb(record.fontcolor);
    const auto near = [ink](std::uint32_t pixel) {
      for (int shift : {0, 8, 16})
        if (std::abs(int((pixel >> shift) & 0xFF) - int((ink >> shift) & 0xFF)) > 0x30) return false;
      return true;
    };
    int text = 0;
    for (int y = 0; y < box->Height(); ++y)
      for (int x = 20; x < box->Width(); ++x) text += near(shot->Pixel(x, y) & 0xFFFFFF);
    EXPECT_GT(text, 20);
  }
}

}  // namespace
