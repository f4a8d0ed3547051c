// Which skin-change relays reach the skinned control bar and cool bar: a form's passes the cool bar
// over (it follows only its own SkinData), a skinned frame's re-skins both.
#include <gtest/gtest.h>

#include "SkinnedFormTestSupport.h"
#include "skin/controls/SkinBars.h"
#include "skin/forms/SkinFrame.h"

namespace skinbarsrelaytest {

using formtest::SkinnedFormGui;

// Counts the windows a bar makes: every skin change of the cool bar makes one.
template <class Bar>
class CountingBar : public Bar {
 public:
  using Bar::Bar;
  int windows = 0;

 protected:
  void CreateWnd() override {
    ++windows;
    Bar::CreateWnd();
  }
};

class SkinBarsRelay : public SkinnedFormGui {};

TEST_F(SkinBarsRelay, AFormsRelayPassesTheCoolBarOverAndReachesTheControlBar) {
  Skinned();
  auto* coolBar = new CountingBar<TspSkinCoolBar>(form);
  coolBar->SetParent(form);
  coolBar->SetSkinData(skin.get());
  auto* controlBar = new CountingBar<TspSkinControlBar>(form);
  controlBar->SetParent(form);
  controlBar->SetSkinBevel(true);
  controlBar->SetSkinData(skin.get());
  Pump();
  const int cool = coolBar->windows, control = controlBar->windows;
  SendMessage(form->Handle(), WM_BEFORECHANGESKINDATA, reinterpret_cast<WPARAM>(skin.get()), kSkinMessageParam);
  SendMessage(form->Handle(), WM_CHANGESKINDATA, reinterpret_cast<WPARAM>(skin.get()), kSkinMessageParam);
  EXPECT_EQ(coolBar->windows, cool) << "the form's relay does not reach the cool bar";
  EXPECT_EQ(controlBar->windows, control + 1) << "a bevelled control bar makes its frame again";
}

TEST_F(SkinBarsRelay, ASkinnedFramesRelayReachesTheCoolBar) {
  form->Show();
  auto* frame = new TFrame(form);
  frame->SetParent(form);
  frame->SetBounds(10, 10, 200, 120);
  auto* component = new TspSkinFrame(frame);
  auto* coolBar = new CountingBar<TspSkinCoolBar>(frame);
  coolBar->SetParent(frame);
  Pump();
  const int before = coolBar->windows;
  component->SetCtrlsSkinData(skin.get());
  EXPECT_EQ(coolBar->SkinData(), skin.get());
  EXPECT_EQ(coolBar->windows, before + 1);
}

}  // namespace skinbarsrelaytest
