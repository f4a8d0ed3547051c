// Skin objects reached by name, the caption text set by name, area links, and the client-mode
// test skin's objects.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SkinnedFormTestPeer.h"
#include "SkinnedFormTestSupport.h"
#include "skintest/ClientSkin.h"
#include "vcl/ExtCtrls.h"

namespace {

using formtest::SkinnedFormGui;

using formtest::Str;

// The frame skin with a second "Go" of another place, a second caption and two areas of one name.
skintest::SkinBuilder AccessSkin() {
  skintest::SkinBuilder b = formtest::FrameSkin();
  b.Object("Go", "button", {{"skinrect", "80,4,96,20"}, {"activepictureindex", "-1"}})
      .Object("Title", "caption", {{"skinrect", "4,30,150,50"}, {"textrect", "0,0,146,20"}, {"activepictureindex", "-1"}})
      .Area("List:10,30,60,80")
      .Area("List:100,30,150,60")
      .Area("Empty:0,0,0,0");
  return b;
}

class SkinObjectAccess : public SkinnedFormGui {};

TEST_F(SkinObjectAccess, NamesReachTheFirstObjectOfTheirKindAndIgnoreTheRest) {
  Skinned(AccessSkin());
  ASSERT_GE(SkinnedFormTestPeer::GetIndex(*component, "Go"), 0);
  EXPECT_EQ(SkinnedFormTestPeer::GetIndex(*component, "Go"), 2);
  EXPECT_EQ(SkinnedFormTestPeer::GetIndex(*component, "Nothing"), -1);

  component->ButtonSetDown("Go", true);
  EXPECT_TRUE(component->ButtonGetDown("Go"));
  EXPECT_TRUE(static_cast<TspSkinButtonObject*>(component->Object(2))->FIsDown);
  EXPECT_FALSE(static_cast<TspSkinButtonObject*>(component->Object(3))->FIsDown);
  component->ButtonSetDown("Go", false);
  EXPECT_FALSE(component->ButtonGetDown("Go"));

  // An unknown name or an object of another kind: nothing happens and getters answer the default.
  component->ButtonSetDown("Caption", true);
  component->ButtonSetDown("Nothing", true);
  EXPECT_FALSE(component->ButtonGetDown("Caption"));
  EXPECT_FALSE(component->ButtonGetDown("Nothing"));
  component->CaptionSetText("Go", "x");
  component->SetEnabled("Nothing", false);

  component->SetEnabled("Go", false);
  EXPECT_FALSE(component->Object(2)->FIsEnabled);
  EXPECT_TRUE(component->Object(3)->FIsEnabled);
}

TEST_F(SkinObjectAccess, ASecondCaptionShowsTheTextSetAndTheDefaultOneTheFormsCaption) {
  form->SetCaption("Dialog");
  Skinned(AccessSkin());
  auto* first = dynamic_cast<TspSkinCaptionObject*>(component->ObjectByName("Caption"));
  auto* second = dynamic_cast<TspSkinCaptionObject*>(component->ObjectByName("Title"));
  ASSERT_TRUE(first && second);
  ASSERT_TRUE(first->defaultcaption);
  // Until a text is set the second caption shows the form's caption.
  EXPECT_EQ(second->ShownText(), "Dialog");
  component->CaptionSetText("Title", "Chapter 2");
  EXPECT_EQ(second->ShownText(), "Chapter 2");
  component->CaptionSetText("Caption", "Ignored");
  EXPECT_EQ(first->ShownText(), "Dialog");
  form->SetCaption("Renamed");
  EXPECT_EQ(first->ShownText(), "Renamed");
  EXPECT_EQ(second->ShownText(), "Chapter 2");
}

TEST_F(SkinObjectAccess, AreasGiveTheLastRectangleAndLinkTheFirst) {
  Skinned(AccessSkin());
  EXPECT_EQ(Str(component->GetAreaRect("List")), "100,30,150,60");
  EXPECT_EQ(Str(component->GetAreaRect("Missing")), "0,0,0,0");

  auto* panel = new TPanel(form);
  panel->SetParent(form);
  panel->SetAlign(alClient);
  panel->SetBoundsRect(TRect{1, 1, 5, 5});
  component->LinkControlToArea("List", panel);
  EXPECT_EQ(panel->Align(), alNone);
  SkinnedFormTestPeer::ControlsToAreas(*component);
  EXPECT_EQ(Str(panel->BoundsRect()), "10,30,60,80");

  // A missing area or a null rectangle links nothing: the control keeps its place.
  auto* other = new TPanel(form);
  other->SetParent(form);
  other->SetBoundsRect(TRect{2, 2, 12, 12});
  component->LinkControlToArea("Missing", other);
  component->LinkControlToArea("Empty", other);
  SkinnedFormTestPeer::ControlsToAreas(*component);
  EXPECT_EQ(Str(other->BoundsRect()), "2,2,12,12");

  // Unlinked, the control stays where it was put last.
  component->UnLinkControlFromArea(panel);
  panel->SetBoundsRect(TRect{3, 3, 9, 9});
  SkinnedFormTestPeer::ControlsToAreas(*component);
  EXPECT_EQ(Str(panel->BoundsRect()), "3,3,9,9");

  // A skin change drops every link.
  component->LinkControlToArea("List", panel);
  SkinnedFormTestPeer::ChangeSkinData(*component);
  panel->SetBoundsRect(TRect{4, 4, 8, 8});
  SkinnedFormTestPeer::ControlsToAreas(*component);
  EXPECT_EQ(Str(panel->BoundsRect()), "4,4,8,8");
}

TEST_F(SkinObjectAccess, TheClientSkinBuildsItsObjectsInOrderWithTheirClasses) {
  Skinned(skintest::ClientSkin());
  ASSERT_EQ(component->ObjectCount(), 5);
  const char* names[] = {"Close", "Minimize", "Caption", "Add Files", "Go"};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(component->Object(i)->IDName, names[i]);
  EXPECT_NE(dynamic_cast<TspSkinStdButtonObject*>(component->Object(0)), nullptr);
  EXPECT_NE(dynamic_cast<TspSkinStdButtonObject*>(component->Object(1)), nullptr);
  EXPECT_NE(dynamic_cast<TspSkinCaptionObject*>(component->Object(2)), nullptr);
  for (int i = 3; i < 5; ++i) {
    auto* button = dynamic_cast<TspSkinButtonObject*>(component->Object(i));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(dynamic_cast<TspSkinStdButtonObject*>(button), nullptr);
    EXPECT_NE(button->FActiveBitmap, nullptr);
  }
  EXPECT_EQ(Str(component->GetAreaRect("FileList")), "20,80,500,400");
  EXPECT_EQ(Str(component->GetAreaRect("Preview")), "520,80,765,300");
  EXPECT_FALSE(component->CanScale());
}

}  // namespace

namespace {

// Two latching buttons of group 3 below the caption, where the frame keeps their places.
skintest::SkinBuilder LatchSkin() {
  skintest::SkinBuilder b = formtest::FrameSkin();
  b.Object("A", "button", {{"skinrect", "100,30,116,46"}, {"activepictureindex", "-1"}, {"groupindex", "3"}})
      .Object("B", "button", {{"skinrect", "120,30,136,46"}, {"activepictureindex", "-1"}, {"groupindex", "3"}});
  return b;
}

TEST_F(SkinObjectAccess, ALatchGroupKeepsOneMemberDown) {
  Skinned(LatchSkin());
  component->AlwaysActive = true;
  std::vector<std::string> ups;
  component->OnMouseUpEvent = [&](const std::string& id, int, int, const TRect&, TMouseButton) { ups.push_back(id); };

  SkinnedFormTestPeer::MouseDown(*component, mbLeft, 105, 35);
  SkinnedFormTestPeer::MouseUp(*component, mbLeft, 105, 35);
  EXPECT_TRUE(component->ButtonGetDown("A"));
  SkinnedFormTestPeer::MouseDown(*component, mbLeft, 125, 35);
  SkinnedFormTestPeer::MouseUp(*component, mbLeft, 125, 35);
  EXPECT_FALSE(component->ButtonGetDown("A"));
  EXPECT_TRUE(component->ButtonGetDown("B"));
  // Pressing the member that is down changes nothing.
  SkinnedFormTestPeer::MouseDown(*component, mbLeft, 125, 35);
  SkinnedFormTestPeer::MouseUp(*component, mbLeft, 125, 35);
  EXPECT_FALSE(component->ButtonGetDown("A"));
  EXPECT_TRUE(component->ButtonGetDown("B"));
  EXPECT_EQ(ups, (std::vector<std::string>{"A", "B", "B"}));

  // By name the same rule holds.
  component->ButtonSetDown("A", true);
  EXPECT_TRUE(component->ButtonGetDown("A"));
  EXPECT_FALSE(component->ButtonGetDown("B"));
}

}  // namespace
