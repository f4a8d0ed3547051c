// The caption object on a client-mode face: its looks by state (active image, inactive effect,
// animation frames, the frame behind the text) and the activation animation on the virtual clock.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "SkinnedFormTestPeer.h"
#include "SkinnedFormTestSupport.h"

namespace {

using formtest::SkinnedFormGui;

inline constexpr std::uint32_t kFace = 0x405060, kActiveFace = 0x3040C0;
inline constexpr std::uint32_t kFrame = 0x00C000, kActiveFrame = 0xC0C000;
// Animation frame n (1 to 3).
inline constexpr std::uint32_t Anim(int n) { return 0x400000u * unsigned(n) + 0x000020u; }

// A 200 x 100 face with the caption "Caption" (active image and a three-frame animation strip)
// and the caption "Framed" (a frame behind its text, spanning the whole width), both in the active
// picture.
skintest::SkinBuilder CaptionSkin() {
  skintest::PictureSpec face;
  face.width = 200, face.height = 100, face.background = kFace;
  skintest::PictureSpec strips;
  strips.width = 200, strips.height = 100, strips.background = 0x000000;
  strips.fills = {{RECT{0, 0, 160, 20}, kActiveFace}, {RECT{0, 40, 40, 60}, kFrame}, {RECT{40, 40, 80, 60}, kActiveFrame}};
  for (int n = 1; n <= 3; ++n) strips.fills.push_back({RECT{40 * (n - 1), 20, 40 * n, 40}, Anim(n)});
  skintest::SkinBuilder b;
  b.Picture("face.bmp", face, "picture")
      .ActivePicture("strips.bmp", strips)
      .Set("FORMINFO", {{"autorenderinginactiveimage", "1"}, {"inactiveeffect", "ieinvert"}})
      .Object("Caption", "caption",
              {{"skinrect", "20,0,180,20"}, {"textrect", "0,0,160,20"}, {"activepictureindex", "0"},
               {"activeskinrect", "0,0,160,20"}, {"animateskinrect", "0,20,120,40"}, {"framecount", "3"},
               {"animateinterval", "50"}, {"inactiveanimation", "1"}, {"fontname", "Arial"}, {"fontheight", "12"}})
      .Object("Framed", "caption",
              {{"skinrect", "20,40,180,60"}, {"textrect", "0,0,160,20"}, {"activepictureindex", "0"},
               {"framerect", "0,40,40,60"}, {"activeframerect", "40,40,80,60"}, {"frametextrect", "0,0,40,20"},
               {"fullframe", "1"}, {"defaultcaption", "1"}, {"fontname", "Arial"}, {"fontheight", "12"}});
  return b;
}

class SkinCaptionObject : public SkinnedFormGui {
 protected:
  void ClientSkinned(TFormStyle style = fsNormal) {
    ASSERT_TRUE(Load(CaptionSkin(), *skin));
    if (style != fsNormal) {
      // The style is chosen before the form has a window, and an MDI frame is the main form.
      delete form;
      Application->CreateForm(form);
      form->SetFormStyle(style);
      form->SetBoundsRect(TRect{100, 100, 400, 260});
    }
    form->SetBorderStyle(bsNone);
    form->SetCaption("I");
    component = new TspSkinnedForm(form);
    component->SetSupportNCArea(false);
    component->SetSkinData(skin.get());
    form->HandleNeeded();
    Pump();
    caption = dynamic_cast<TspSkinCaptionObject*>(component->ObjectByName("Caption"));
    framed = dynamic_cast<TspSkinCaptionObject*>(component->ObjectByName("Framed"));
    ASSERT_NE(caption, nullptr);
    ASSERT_NE(framed, nullptr);
  }
  // The object drawn alone onto white; the pixel near its right end, far from the short text.
  std::uint32_t DrawnRightEnd(TspSkinCaptionObject* object, bool update) {
    auto b = skintest::SolidBitmap(200, 100, clWhite);
    object->Draw(b->Canvas(), update);
    return formtest::Rgb(skintest::PixelOf(*b, object->ObjectRect.right - 5, object->ObjectRect.bottom - 3));
  }
  // The caption's text drawn alone on its face, as a row-major list of pixels.
  std::vector<std::uint32_t> TextPixels(TspSkinCaptionObject* object) {
    auto b = skintest::SolidBitmap(200, 100, clWhite);
    object->Draw(b->Canvas(), false);
    std::vector<std::uint32_t> pixels;
    const TRect r = object->ObjectRect;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) pixels.push_back(formtest::Rgb(skintest::PixelOf(*b, x, y)));
    return pixels;
  }
  std::uint32_t Shown(int x, int y) { return host().CaptureWindow(form->Handle())->Pixel(x, y) & 0xFFFFFF; }
  // The skin's record of a caption object: the object reads it, so a change shows at once.
  TspDataSkinCaption* RecordOf(const std::string& name) {
    for (auto& record : skin->ObjectRecords)
      if (record->IDName == name) return dynamic_cast<TspDataSkinCaption*>(record.get());
    ADD_FAILURE() << name;
    return nullptr;
  }
  TspSkinCaptionObject* caption = nullptr;
  TspSkinCaptionObject* framed = nullptr;
};

TEST_F(SkinCaptionObject, DrawingCasesByState) {
  ClientSkinned();
  struct Case {
    const char* what;
    bool active;
    int frame;
    bool update;
    bool autoRendering;
    std::uint32_t expected;
  };
  const std::uint32_t inverted = kFace ^ 0xFFFFFF;
  const Case cases[] = {
      {"active: the active image", true, 0, true, true, kActiveFace},
      {"inactive: the face, dimmed by the inactive effect", false, 0, true, true, inverted},
      {"inactive without auto-rendering: the plain face", false, 0, true, false, kFace},
      {"active, animation frame 2", true, 2, true, true, Anim(2)},
      {"inactive, animation frame 3 (no effect on frames)", false, 3, true, true, Anim(3)},
      {"past the last frame: the plain active look", true, 4, true, true, kActiveFace},
      {"back at frame 0: the plain inactive look", false, 0, true, false, kFace},
      {"full paint while inactive: text only, the face is the form's", false, 0, false, true, 0xFFFFFF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    component->AlwaysActive = c.active;
    skin->autorenderinginactiveimage = c.autoRendering;
    caption->FAnimFrame = c.frame;
    EXPECT_EQ(DrawnRightEnd(caption, c.update), c.expected);
  }
  // Without skin effects no frame is shown.
  skin->EnableSkinEffects = false;
  component->AlwaysActive = true;
  caption->FAnimFrame = 2;
  EXPECT_FALSE(caption->EnableAnimation());
  EXPECT_EQ(DrawnRightEnd(caption, true), kActiveFace);
}

TEST_F(SkinCaptionObject, TheFrameBehindTheTextFollowsTheFormStateAndSpansTheWidthOnlyWhenFull) {
  ClientSkinned();
  skin->autorenderinginactiveimage = false;
  component->AlwaysActive = true;
  EXPECT_EQ(DrawnRightEnd(framed, true), kActiveFrame);
  component->AlwaysActive = false;
  EXPECT_EQ(DrawnRightEnd(framed, true), kFrame);
  // Behind the text only: the right end shows the face.
  RecordOf("Framed")->fullframe = false;
  EXPECT_EQ(DrawnRightEnd(framed, true), kFace);
  auto b = skintest::SolidBitmap(200, 100, clWhite);
  framed->Draw(b->Canvas(), true);
  const TRect r = framed->ObjectRect;
  int under = 0;
  for (int x = r.left; x < r.right; ++x) under += formtest::Rgb(skintest::PixelOf(*b, x, r.bottom - 1)) == kFrame;
  EXPECT_GT(under, 0) << "under the text";
  EXPECT_LT(under, 20) << "no wider than the text";
  // A form without text shows no frame.
  form->SetCaption("");
  RecordOf("Framed")->fullframe = true;
  EXPECT_EQ(DrawnRightEnd(framed, true), kFace);
}

TEST_F(SkinCaptionObject, ActivationPlaysTheFramesOnTheClockAndDeactivationPlaysThemBack) {
  ClientSkinned();
  skin->autorenderinginactiveimage = false;
  form->Show();
  Pump();
  ASSERT_TRUE(component->GetFormActive());
  SkinnedFormTestPeer::FormChangeActive(*component, true);
  EXPECT_EQ(caption->FAnimFrame, 1);
  EXPECT_TRUE(component->ObjectHost().AnimateTimer()->Enabled());
  const int x = caption->ObjectRect.right - 5, y = caption->ObjectRect.top + 3;
  // Interval 50: a frame every second 25 ms tick.
  Advance(25);
  EXPECT_EQ(caption->FAnimFrame, 1);
  Advance(25);
  EXPECT_EQ(caption->FAnimFrame, 2);
  EXPECT_EQ(Shown(x, y), Anim(2));
  Advance(50);
  EXPECT_EQ(caption->FAnimFrame, 3);
  EXPECT_EQ(Shown(x, y), Anim(3));
  Advance(50);
  EXPECT_EQ(caption->FAnimFrame, 4);
  EXPECT_EQ(Shown(x, y), kActiveFace);
  Advance(50);
  EXPECT_FALSE(component->ObjectHost().AnimateTimer()->Enabled());
  EXPECT_EQ(caption->FAnimFrame, 4);

  // Another form takes the activation: the frames run back from the last one to none.
  TForm* second = TForm::CreateNew(Application);
  second->SetBounds(900, 700, 100, 100);
  second->Show();
  Pump();
  ASSERT_FALSE(component->GetFormActive());
  EXPECT_EQ(caption->FAnimFrame, 3);
  EXPECT_EQ(Shown(x, y), Anim(3));
  Advance(50);
  EXPECT_EQ(caption->FAnimFrame, 2);
  Advance(100);
  EXPECT_EQ(caption->FAnimFrame, 0);
  EXPECT_EQ(Shown(x, y), kFace);
  Advance(50);
  EXPECT_FALSE(component->ObjectHost().AnimateTimer()->Enabled());

  // Without the backward run a deactivated caption shows no frame at once.
  RecordOf("Caption")->inactiveanimation = false;
  caption->FAnimFrame = 4;
  SkinnedFormTestPeer::FormChangeActive(*component, true);
  EXPECT_EQ(caption->FAnimFrame, 0);
  delete second;
}

// Maximized as a window, or by its own skinned form (which keeps the window's state normal and
// fills the work area), the child is named in the main form's caption.
class MaximizedChildCaption : public SkinCaptionObject, public ::testing::WithParamInterface<bool> {};

TEST_P(MaximizedChildCaption, AnMdiMainFormNamesItsMaximizedChild) {
  const bool skinnedChild = GetParam();
  ClientSkinned(fsMDIForm);
  form->SetCaption("Editor");
  form->Show();
  Pump();
  TForm* child = new TForm(Application);
  child->AfterConstruction();
  child->SetFormStyle(fsMDIChild);
  child->SetCaption("Doc1");
  TspSkinnedForm* childComponent = nullptr;
  if (skinnedChild) {
    childComponent = new TspSkinnedForm(child);
    childComponent->SetSkinData(skin.get());
  }
  child->Show();
  Pump();
  const auto plain = TextPixels(framed);
  if (childComponent) {
    childComponent->SetWindowState(wsMaximized);
  } else {
    child->SetWindowState(wsMaximized);
  }
  Pump();
  ASSERT_EQ(form->ActiveMDIChild(), child);
  const auto named = TextPixels(framed);
  EXPECT_NE(named, plain);
  if (childComponent) {
    childComponent->SetWindowState(wsNormal);
  } else {
    child->SetWindowState(wsNormal);
  }
  Pump();
  EXPECT_EQ(TextPixels(framed), plain) << "restored, the child is no longer named";
  form->SetCaption("Editor - [Doc1]");
  EXPECT_EQ(TextPixels(framed), named);
}

INSTANTIATE_TEST_SUITE_P(Children, MaximizedChildCaption, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "skinned" : "plain"); });

}  // namespace
