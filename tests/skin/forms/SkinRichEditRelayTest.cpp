// The two skin relays and the skinned rich edit: a skinned frame hands it its skin and re-skins
// it, while the skinned form's relay passes it over.
#include <gtest/gtest.h>

#include "SkinnedFormTestPeer.h"
#include "skin/controls/SkinRichEdit.h"
#include "skin/data/ControlRecords.h"
#include "skin/forms/SkinFrame.h"
#include "skin/forms/SkinnedForm.h"
#include "skintest/ControlTest.h"
#include "skintest/DrawSupport.h"
#include "vcl/Forms.h"

namespace richeditrelaytest {

// Tests whether a skin reaches a rich edit by reading back the edit's colour and font. The fixture
// fills one skin record with yellow, maroon and Arial 16, and AddEdit makes an edit with no skin
// set yet. One test re-skins through the form's component, the other through the frame's
// component, and each compares the edit with the record.
class RichEditRelays : public skintest::ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    record = skin.AddControl<TspDataSkinRichEdit>("richedit");
    record->fontname = "Arial";
    record->fontheight = 16;
    record->fontcolor = clMaroon;
    record->bgcolor = clYellow;
  }
  TspSkinRichEdit* AddEdit(TWinControl* parent, TComponent* owner) {
    auto* e = new TspSkinRichEdit(owner);
    e->SetParent(parent);
    e->SetBounds(10, 10, 150, 80);
    e->SkinSupport = true;
    return e;
  }
  skintest::MemorySkin skin;
  TspDataSkinRichEdit* record = nullptr;
};

TEST_F(RichEditRelays, TheFormsRelayPassesTheRichEditOver) {
  auto* skinned = new TspSkinnedForm(Form());
  auto* e = AddEdit(Form(), Form());
  e->SetSkinData(&skin.Skin());
  ASSERT_EQ(e->Color(), clYellow);
  // The record changes after the skin was applied, so yellow means the edit was passed over and
  // lime would mean it had been skinned again.
  record->bgcolor = clLime;
  SkinnedFormTestPeer::UpDateSkinControls(*skinned, &skin.Skin(), Form());
  EXPECT_EQ(e->Color(), clYellow) << "not reached";
  e->SetSkinData(&skin.Skin());
  EXPECT_EQ(e->Color(), clLime) << "its own SetSkinData applies the skin";
}

TEST_F(RichEditRelays, ASkinnedFramesRelayHandsItTheSkinAndReSkinsIt) {
  auto* frame = new TFrame(Form());
  frame->SetParent(Form());
  frame->SetBounds(0, 0, 300, 200);
  auto* component = new TspSkinFrame(frame);
  auto* e = AddEdit(frame, frame);
  Pump();
  // The colour before any skin is checked so that the yellow below can only come from
  // SetCtrlsSkinData.
  EXPECT_EQ(e->Color(), clWindow);
  component->SetCtrlsSkinData(&skin.Skin());
  EXPECT_EQ(e->SkinData(), &skin.Skin());
  EXPECT_EQ(e->Color(), clYellow);
  EXPECT_EQ(e->Font()->Color(), clMaroon);
  EXPECT_EQ(e->Font()->Height(), 16);
}

}  // namespace richeditrelaytest
