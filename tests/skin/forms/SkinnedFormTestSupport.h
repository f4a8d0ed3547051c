// Fixture of the skinned-form tests: an application with a dialog at (100, 100), a frame-mode skin
// written by SkinBuilder, frame painting into a bitmap and hit-testing by window point.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "host/HeadlessHost.h"
#include "host/HeadlessInput.h"
#include "skin/data/SkinMessages.h"
#include "skin/forms/SkinnedForm.h"
#include "skintest/ControlTest.h"
#include "skintest/DrawSupport.h"
#include "skintest/SkinBuilder.h"
#include "testsupport/GuiTest.h"
#include "testsupport/TempDir.h"
#include "vcl/Forms.h"
#include "win32/Windows.h"

namespace formtest {

// A rectangle as "left,top,right,bottom".
inline std::string Str(const TRect& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
         std::to_string(r.bottom);
}

// Colours of the test skin's 200 x 100 picture.
inline constexpr std::uint32_t kBorder = 0xFF0000;   // the four borders
inline constexpr std::uint32_t kBand = 0x00FF00;     // the 24-pixel caption band
inline constexpr std::uint32_t kClient = 0x808080;   // the client piece
inline constexpr std::uint32_t kMarker = 0x00FFFF;   // top-left pixels of the client piece
inline constexpr std::uint32_t kCorner = 0x000080;   // a mark in the top-left corner zone
inline constexpr std::uint32_t kRBCorner = 0x008080; // a mark in the bottom-right corner zone
inline constexpr std::uint32_t kCloseNormal = 0x0000FF, kCloseActive = 0xFFFF00, kCloseDown = 0xFF00FF;

// The frame-mode skin: 4-pixel borders, a 24-pixel caption band, a caption object, a close button
// laid out from the caption rectangle's right end, a plain button "Go" in the band.
inline skintest::SkinBuilder FrameSkin() {
  skintest::PictureSpec frame;
  frame.width = 200, frame.height = 100, frame.background = kBorder;
  frame.fills = {{RECT{4, 0, 196, 24}, kBand},
                 {RECT{4, 24, 196, 96}, kClient},
                 {RECT{4, 24, 6, 26}, kMarker},
                 {RECT{1, 1, 3, 3}, kCorner},
                 {RECT{194, 97, 196, 99}, kRBCorner}};
  skintest::PictureSpec buttons;
  buttons.width = 48, buttons.height = 16, buttons.background = kCloseNormal;
  buttons.fills = {{RECT{16, 0, 32, 16}, kCloseActive}, {RECT{32, 0, 48, 16}, kCloseDown}};
  skintest::SkinBuilder b;
  b.Picture("frame.bmp", frame, "picture")
      .ActivePicture("buttons.bmp", buttons)
      .Set("FORMINFO", {{"lefttoppoint", "40,24"},
                        {"righttoppoint", "160,24"},
                        {"leftbottompoint", "40,96"},
                        {"rightbottompoint", "160,96"},
                        {"hittestlefttoppoint", "8,8"},
                        {"hittestrighttoppoint", "192,8"},
                        {"hittestleftbottompoint", "8,92"},
                        {"hittestrightbottompoint", "192,92"},
                        {"clientrect", "4,24,196,96"},
                        {"maskrectarea", "8,8,192,92"},
                        {"captionrect", "4,0,196,24"},
                        {"borderwidth", "4"}})
      .Object("Caption", "caption",
              {{"skinrect", "4,0,150,24"}, {"textrect", "0,0,146,24"}, {"activepictureindex", "-1"},
               {"fontname", "Arial"}, {"fontheight", "13"}})
      .Object("Close", "stdbutton",
              {{"command", "cmclose"}, {"skinrectinapicture", "1"}, {"skinrect", "0,0,16,16"},
               {"activeskinrect", "16,0,32,16"}, {"downrect", "32,0,48,16"}, {"activepictureindex", "0"},
               {"hint", "Close the dialog"}})
      .Object("Go", "button", {{"skinrect", "60,4,76,20"}, {"activepictureindex", "-1"}, {"groupindex", "-1"}});
  return b;
}

// A mask whose two left columns are outside.
inline skintest::PictureSpec LeftCutMask() {
  skintest::PictureSpec mask;
  mask.width = 200, mask.height = 100, mask.background = 0x000000;
  mask.fills = {{RECT{0, 0, 2, 100}, 0xFFFFFF}};
  return mask;
}

inline std::uint32_t Rgb(TColor c) {
  const COLORREF v = ColorToRGB(c);
  return (GetRValue(v) << 16) | (GetGValue(v) << 8) | GetBValue(v);
}

class SkinnedFormGui : public testsupport::GuiTest {
 protected:
  void SetUp() override {
    testsupport::GuiTest::SetUp();
    scope_ = std::make_unique<ApplicationScope>();
    Application->Initialize();
    input_ = std::make_unique<platform::host::HeadlessInput>(host());
    form = TForm::CreateNew(Application);
    form->SetBoundsRect(TRect{100, 100, 400, 260});
    skin = std::make_unique<TspSkinData>(nullptr);
  }
  void TearDown() override {
    Pump();
    delete component;
    component = nullptr;
    delete form;
    form = nullptr;
    skin.reset();
    other.reset();
    scope_.reset();
    testsupport::GuiTest::TearDown();
  }

  // Loads `builder` into `skin` (the skin-change messages reach the listed forms).
  bool Load(const skintest::SkinBuilder& builder, TspSkinData& into) {
    const std::string folder = dir / ("s") + std::to_string(loads_++) + "/";
    return into.LoadFromFile(builder.Write(folder));
  }
  // A component on the form with the test skin applied, the form at 300 x 160.
  void Skinned(const skintest::SkinBuilder& builder = FrameSkin()) {
    ASSERT_TRUE(Load(builder, *skin));
    component = new TspSkinnedForm(form);
    component->SetSkinData(skin.get());
    form->SetBoundsRect(TRect{100, 100, 400, 260});
    Pump();
  }
  void Unskinned() {
    component = new TspSkinnedForm(form);
    form->HandleNeeded();
    Pump();
  }
  // The frame as CM_BENCPAINT paints it over white.
  std::unique_ptr<TBitmap> Frame() {
    auto bitmap = skintest::SolidBitmap(form->Width(), form->Height(), clWhite);
    const LRESULT answer =
        SendMessage(form->Handle(), CM_BENCPAINT, reinterpret_cast<WPARAM>(bitmap->Canvas()->Handle()), kBeNcPaintParam);
    EXPECT_EQ(answer, kBeNcPaintParam);
    return bitmap;
  }
  static std::uint32_t At(TBitmap& b, int x, int y) { return Rgb(skintest::PixelOf(b, x, y)); }
  // The hit code of a point in window coordinates.
  LRESULT Hit(int x, int y) {
    const TRect b = form->BoundsRect();
    return SendMessage(form->Handle(), WM_NCHITTEST, 0, MAKELPARAM(b.left + x, b.top + y));
  }
  POINT Screen(int x, int y) {
    const TRect b = form->BoundsRect();
    return POINT{b.left + x, b.top + y};
  }
  void Pump() { host().PumpUntilIdle(); }
  void Advance(DWORD ms) {
    host().AdvanceTime(ms);
    host().PumpUntilIdle();
  }
  platform::host::HeadlessInput& input() { return *input_; }

  testsupport::TempDir dir;
  TForm* form = nullptr;
  TspSkinnedForm* component = nullptr;
  std::unique_ptr<TspSkinData> skin;
  std::unique_ptr<TspSkinData> other;

 private:
  std::unique_ptr<ApplicationScope> scope_;
  std::unique_ptr<platform::host::HeadlessInput> input_;
  int loads_ = 0;
};

// The rectangles of a window's region; none when it has no region.
inline std::vector<RECT> WindowRegion(HWND window) {
  HRGN region = CreateRectRgn(0, 0, 0, 0);
  std::vector<RECT> rects;
  if (GetWindowRgn(window, region) != ERROR) rects = skintest::RegionRects(region);
  DeleteObject(region);
  return rects;
}

}  // namespace formtest
