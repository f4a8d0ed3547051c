// The fixture of the Ex control tests on the headless host: a shown form, one font file pinned,
// and painting a control into a memory bitmap as its parent would.
#pragma once

#include "ControlsGuiSupport.h"
#include "ExTestSupport.h"
#include "win32/Fonts.h"

namespace extest {

constexpr const char* kPinnedFont = "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf";

class ExGui : public ctltest::ControlsGui {
 protected:
  void SetUp() override {
    ctltest::ControlsGui::SetUp();
    ASSERT_TRUE(platform::SetFontOverride(kPinnedFont)) << "fonts-liberation is missing";
  }
  void TearDown() override {
    ctltest::ControlsGui::TearDown();
    platform::SetFontOverride("");
  }
  // A graphic control painted at (0, 0) of a bitmap of its size filled with `back`.
  static void PaintGraphic(TControl* control, TBitmap& bitmap, TColor back = clLime) {
    Fill(bitmap, control->Width(), control->Height(), back);
    HDC dc = bitmap.Canvas()->Handle();
    platform::ScopedSaveDC save(dc);
    control->Perform(WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
  }
  // A windowed control with its children, erased and painted at (0, 0) as PaintTo does.
  static void PaintWindowed(TWinControl* control, TBitmap& bitmap, TColor back = clLime) {
    Fill(bitmap, control->Width(), control->Height(), back);
    control->PaintTo(bitmap.Canvas()->Handle(), 0, 0);
  }
};

}  // namespace extest
