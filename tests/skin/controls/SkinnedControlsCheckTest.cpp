// The record check of built forms: it passes a form whose skinned controls all find a record of
// their class and names each control that does not.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "skin/controls/Bevel.h"
#include "skin/controls/Button.h"
#include "skin/controls/Panel.h"
#include "skin/controls/StdLabel.h"
#include "skin/data/ControlRecords.h"
#include "skintest/ControlTest.h"
#include "skintest/DrawSupport.h"
#include "skintest/SkinnedControlsCheck.h"

namespace {

class SkinnedControlsCheck : public skintest::ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    skin.AddPicture(skintest::SolidBitmap(40, 40, clRed));
    skin.AddControl<TspDataSkinPanelControl>("panel");
    skin.AddControl<TspDataSkinButtonControl>("button");
    skin.AddControl<TspDataSkinStdLabelControl>("stdlabel");
    skin.AddControl<TspDataSkinPanelControl>("bevel");  // a record of the wrong class
  }
  skintest::MemorySkin skin;
};

TEST_F(SkinnedControlsCheck, PassesAFormWhoseControlsFindTheirRecords) {
  auto* panel = Add<TspSkinPanel>(Bounds(0, 0, 100, 100));
  panel->SetSkinData(&skin.Skin());
  auto* button = Add<TspSkinButton>(Bounds(10, 10, 60, 25), panel);
  button->SetSkinData(&skin.Skin());
  auto* label = Add<TspSkinStdLabel>(Bounds(10, 40, 60, 20), panel);
  label->SetSkinData(&skin.Skin());
  // A control without a skin draws its own look.
  Add<TspSkinBevel>(Bounds(0, 0, 10, 10));
  skintest::ExpectSkinnedControlsResolve(Form());
}

TEST_F(SkinnedControlsCheck, NamesAMissingRecordAndARecordOfTheWrongClass) {
  auto* button = Add<TspSkinButton>(Bounds(10, 10, 60, 25));
  button->SetName("OkButton");
  button->SetSkinDataName("okbutton");
  button->SetSkinData(&skin.Skin());
  EXPECT_NONFATAL_FAILURE(skintest::ExpectSkinnedControlsResolve(Form()), "\"OkButton\"");
  button->SetSkinDataName("panel");
  EXPECT_NONFATAL_FAILURE(skintest::ExpectSkinnedControlsResolve(Form()), "a class it does not read");
  button->SetSkinDataName("button");
  auto* bevel = Add<TspSkinBevel>(Bounds(0, 0, 10, 10));
  bevel->SetName("Rule");
  bevel->SetSkinData(&skin.Skin());
  EXPECT_NONFATAL_FAILURE(skintest::ExpectSkinnedControlsResolve(Form()), "\"Rule\"");
}

}  // namespace
