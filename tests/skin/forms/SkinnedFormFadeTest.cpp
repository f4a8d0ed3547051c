// The skinned form's translucency and fade-in on the virtual clock: the opacity and the layered
// style as the host holds them, step by step, to the end state, and a fade cut short.
#include <optional>
#include <vector>

#include "SkinnedFormTestPeer.h"
#include "SkinnedFormTestSupport.h"

using namespace formtest;

namespace {

class SkinnedFormFade : public SkinnedFormGui {
 protected:
  bool Layered() { return (host().Describe(form->Handle()).exStyle & WS_EX_LAYERED) != 0; }
  std::optional<BYTE> Opacity() { return host().Describe(form->Handle()).opacity; }
  // The opacity after each 10 ms while the fade runs, at most `limit` samples.
  std::vector<int> FadeSamples(int limit = 60) {
    std::vector<int> samples;
    for (int i = 0; i < limit && SkinnedFormTestPeer::Fade(*component).Fading(); ++i) {
      Advance(10);
      if (Layered()) samples.push_back(Opacity().value_or(-1));
    }
    return samples;
  }
};

struct FadeCase {
  const char* name;
  bool alphaBlend;
  bool animation;
  BYTE value;
  std::optional<BYTE> endOpacity;  // none: the window ends without the layered style
};

class SkinnedFormFadeEnd : public SkinnedFormFade, public ::testing::WithParamInterface<FadeCase> {};

TEST_P(SkinnedFormFadeEnd, ShowingFadesInStepByStepToItsEndState) {
  const FadeCase& c = GetParam();
  Skinned();
  component->SetAlphaBlendValue(c.value);
  component->SetAlphaBlend(c.alphaBlend);
  component->AlphaBlendAnimation = c.animation;
  form->Show();
  Pump();
  // Shown fully transparent, then one step of 10 per timer tick of more than 5 ms.
  ASSERT_TRUE(Layered());
  EXPECT_EQ(Opacity(), std::optional<BYTE>(0));
  EXPECT_TRUE(SkinnedFormTestPeer::Fade(*component).Fading());
  const std::vector<int> samples = FadeSamples();
  if (c.animation) {
    std::vector<int> expected;
    const int last = c.endOpacity ? int(*c.endOpacity) : 255;
    for (int a = 10; a < last; a += 10) expected.push_back(a);
    if (c.endOpacity) expected.push_back(last);
    EXPECT_EQ(samples, expected);
  }
  EXPECT_FALSE(SkinnedFormTestPeer::Fade(*component).Fading());
  Advance(200);
  EXPECT_EQ(Layered(), c.endOpacity.has_value());
  EXPECT_EQ(Opacity(), c.endOpacity);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SkinnedFormFadeEnd,
    ::testing::Values(FadeCase{"AnimationAloneEndsOpaqueAndNotLayered", false, true, 200, std::nullopt},
                      FadeCase{"AnimationWithAlphaBlendStopsAtTheValue", true, true, 145, BYTE(145)},
                      FadeCase{"AlphaBlendAloneTakesTheValueAtTheFirstTick", true, false, 120, BYTE(120)},
                      FadeCase{"AlphaBlendOfAnOpaqueValueEndsNotLayered", true, false, 255, std::nullopt}),
    [](const ::testing::TestParamInfo<FadeCase>& info) { return std::string(info.param.name); });

TEST_F(SkinnedFormFade, ClosingDuringAFadeStopsItAndLeavesTheWindowOpaque) {
  Skinned();
  component->AlphaBlendAnimation = true;
  form->Show();
  Pump();
  Advance(30);
  ASSERT_TRUE(SkinnedFormTestPeer::Fade(*component).Fading());
  ASSERT_TRUE(Layered());
  form->Close();
  Pump();
  EXPECT_FALSE(form->Visible());
  EXPECT_FALSE(SkinnedFormTestPeer::Fade(*component).Fading());
  EXPECT_FALSE(Layered());
  Advance(500);
  EXPECT_FALSE(Layered());
  // Shown again, it fades in from the start.
  form->Show();
  Pump();
  EXPECT_EQ(Opacity(), std::optional<BYTE>(0));
  EXPECT_EQ(FadeSamples().size(), 25u);
  EXPECT_FALSE(Layered());
}

TEST_F(SkinnedFormFade, FreeingTheFormDuringAFadeLeavesNoTimerBehind) {
  Skinned();
  component->SetAlphaBlend(true);
  component->AlphaBlendAnimation = true;
  form->Show();
  Pump();
  Advance(30);
  ASSERT_TRUE(SkinnedFormTestPeer::Fade(*component).Fading());
  delete form;
  form = nullptr;
  component = nullptr;
  Advance(500);
}

TEST_F(SkinnedFormFade, AlphaBlendSwitchesTheLayeredStyleAndTheValueAppliesAtOnce) {
  Skinned();
  form->Show();
  Pump();
  EXPECT_FALSE(Layered());
  component->SetAlphaBlend(true);
  EXPECT_TRUE(Layered());
  EXPECT_EQ(Opacity(), std::optional<BYTE>(200));
  component->SetAlphaBlendValue(90);
  EXPECT_EQ(Opacity(), std::optional<BYTE>(90));
  // Hiding drops the style; switching off does too.
  form->Hide();
  Pump();
  EXPECT_FALSE(Layered());
  form->Show();
  Advance(20);
  EXPECT_EQ(Opacity(), std::optional<BYTE>(90));
  component->SetAlphaBlend(false);
  EXPECT_FALSE(Layered());
}

}  // namespace
