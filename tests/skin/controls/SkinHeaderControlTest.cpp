// The skinned header control on a test form: heights by skin, pressed and hot looks, clicks only
// on a section pressed and released in place, and the built-in look without a record.
#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "host/HeadlessInput.h"
#include "skin/controls/SkinHeaderControl.h"
#include "skin/controls/SkinListView.h"
#include "skin/controls/SkinTreeView.h"
#include "skin/data/ControlRecords.h"
#include "skin/data/SkinData.h"
#include "skintest/ControlTest.h"
#include "skintest/DrawSupport.h"
#include "skintest/SkinnedControlsCheck.h"
#include "win32/Header.h"
#include "win32/Windows.h"

namespace skinheadertest {

using platform::host::HeadlessInput;
using skintest::PixelAt;
using skintest::Rgb;

// TColor keeps red in the lowest byte, so 0x0000FF is red and 0xFF0000 blue.
constexpr TColor kRed = TColor(0x0000FF), kGreen = TColor(0x00FF00), kBlue = TColor(0xFF0000);

// Drives one header with simulated mouse input and checks it three ways: by its properties, by
// pixels of a capture and by the logged clicks. The skin starts empty; AddHeader or the test
// itself fills it.
class SkinHeaders : public skintest::ControlTest {
 protected:
  void SetUp() override {
    // The base set-up comes first, since the input is built on the host it provides.
    ControlTest::SetUp();
    input_ = std::make_unique<HeadlessInput>(host());
  }
  // A 300-pixel header at (10, 10) with three 80-pixel sections, skinned by a 60 x 20 "resizebutton"
  // record of a fixed height (red, blue when hot, green pressed) unless `skinned` is false.
  TspSkinHeaderControl* AddHeader(bool skinned = true) {
    auto* header = Add<TspSkinHeaderControl>(Bounds(10, 10, 300, 24));
    header->SetName("Header");
    // The sections cover x 0 to 80, 80 to 160 and 160 to 240, leaving 240 to 300 as the rest
    // without a section. The tests pick their coordinates by these limits.
    for (const char* text : {"Name", "Size", "Date"}) {
      auto* section = static_cast<THeaderSection*>(header->Sections()->Add());
      section->SetText(text);
      section->SetWidth(80);
    }
    header->OnSkinSectionClick = [this](TCustomHeaderControl*, THeaderSection* section) {
      events.Log("click " + section->Text());
    };
    if (skinned) {
      // Red everywhere first, then the hot and pressed looks over their own columns, so a single
      // pixel tells which of the three was drawn.
      auto picture = skintest::SolidBitmap(200, 40, kRed);
      picture->Canvas()->Brush()->SetColor(kBlue);
      picture->Canvas()->FillRect(Rect(60, 0, 120, 20));
      picture->Canvas()->Brush()->SetColor(kGreen);
      picture->Canvas()->FillRect(Rect(120, 0, 180, 20));
      skin.AddPicture(std::move(picture));
      auto* r = skin.AddControl<TspDataSkinButtonControl>("resizebutton");
      r->pictureindex = 0;
      r->maskpictureindex = -1;
      r->skinrect = Rect(0, 0, 60, 20);
      r->activeskinrect = Rect(60, 0, 120, 20);
      r->downskinrect = Rect(120, 0, 180, 20);
      r->lefttoppoint = Point(4, 0);
      r->righttoppoint = Point(56, 0);
      r->clientrect = Rect(4, 2, 56, 18);
      // Handed over only once the record is complete, as the header takes its height from it.
      header->SetSkinData(&skin.Skin());
    }
    Pump();
    return header;
  }
  // The simulated mouse works in screen coordinates, so client points are converted first.
  TPoint At(TControl* c, int x, int y) { return c->ClientToScreen(Point(x, y)); }
  // Takes a new capture at each call. Adding Left and Top suits only controls placed directly on
  // the form.
  TColor Pixel(TControl* c, int x, int y) { return PixelAt(Capture(), c->Left() + x, c->Top() + y); }
  void Press(TPoint p) {
    // The pointer moves there before the button goes down, as with a real mouse, and Pump lets the
    // header handle both before anything is checked.
    input_->MoveMouse(p);
    input_->Press(p);
    Pump();
  }
  void Release(TPoint p) {
    input_->MoveMouse(p);
    input_->Release(p);
    Pump();
  }
  // Empties the log as it reads it, so each check sees only the clicks since the previous one.
  std::vector<std::string> Log() {
    auto entries = events.Entries();
    events.Clear();
    return entries;
  }

  skintest::MemorySkin skin;
  std::unique_ptr<HeadlessInput> input_;
};

using Entries = std::vector<std::string>;

// The header is created 24 high and the record is 20, so both the first height and a later 40 end
// at 20.
TEST_F(SkinHeaders, AFixedHeightSkinKeepsItsHeightAndUnskinnedIsFree) {
  auto* header = AddHeader();
  EXPECT_EQ(header->Height(), 20);
  header->SetHeight(40);
  EXPECT_EQ(header->Height(), 20);
  auto* plain = Add<TspSkinHeaderControl>(Bounds(10, 100, 300, 24));
  plain->SetHeight(33);
  EXPECT_EQ(plain->Height(), 33);
  // A default height pins an unskinned header the way a record pins a skinned one: 28 applies at
  // once and the later 40 has no effect.
  plain->SetDefaultHeight(28);
  EXPECT_EQ(plain->Height(), 28);
  plain->SetHeight(40);
  EXPECT_EQ(plain->Height(), 28);
}

TEST_F(SkinHeaders, ASectionPressedAndReleasedInPlaceClicks) {
  auto* header = AddHeader();
  EXPECT_EQ(Pixel(header, 40, 10), Rgb(kRed));
  // x 120 lies in section 1, "Size", and x 40 in section 0, which has to stay red meanwhile.
  Press(At(header, 120, 10));
  EXPECT_EQ(header->PressedSection(), 1);
  EXPECT_EQ(Pixel(header, 120, 10), Rgb(kGreen));
  EXPECT_EQ(Pixel(header, 40, 10), Rgb(kRed));
  Release(At(header, 120, 10));
  EXPECT_EQ(Log(), (Entries{"click Size"}));
  EXPECT_EQ(header->PressedSection(), -1);
  EXPECT_EQ(Pixel(header, 120, 10), Rgb(kBlue)) << "hot under the pointer";
  // Moved off and released outside: no click, nothing pressed or hot left.
  Press(At(header, 40, 10));
  // y 200 is far below the 20-pixel header, and the button is still down.
  input_->MoveMouse(At(header, 40, 200));
  Pump();
  EXPECT_EQ(Pixel(header, 40, 10), Rgb(kRed)) << "the pressed look follows the pointer";
  Release(At(header, 40, 200));
  EXPECT_EQ(Log(), Entries{});
  EXPECT_EQ(header->HotSection(), -1);
  EXPECT_EQ(Pixel(header, 40, 10), Rgb(kRed));
}

TEST_F(SkinHeaders, ReleasingOnADividerOrAfterAReorderFiresNoClick) {
  auto* header = AddHeader();
  // One pixel short of the divider at 80: close enough to count as the divider, not as section 0.
  Press(At(header, 79, 10));
  EXPECT_EQ(header->PressedSection(), -1);
  Release(At(header, 79, 10));
  EXPECT_EQ(Log(), Entries{});
  header->SetDragReorder(true);
  Pump();
  Press(At(header, 30, 10));
  // Drags section 0 from x 30 to x 200, over section 2, in pumped steps of 20 so the header sees a
  // continuous movement.
  for (int x = 40; x <= 200; x += 20) {
    input_->MoveMouse(At(header, x, 10));
    Pump();
  }
  Release(At(header, 200, 10));
  // Each entry holds the index of the section shown at that place, 0, 1, 2 before the drag. A
  // first entry other than 0 means "Name" has left the front.
  int order[3] = {};
  Header_GetOrderArray(header->Handle(), 3, order);
  EXPECT_NE(order[0], 0) << "the section moved";
  EXPECT_EQ(Log(), Entries{});
}

TEST_F(SkinHeaders, AFlatHeaderShowsNoPressAndFiresNoClick) {
  auto* header = AddHeader();
  header->SetStyle(hsFlat);
  Pump();
  Press(At(header, 40, 10));
  EXPECT_EQ(header->PressedSection(), -1);
  // Only the pressed look is ruled out; which other look the section has is left open.
  EXPECT_NE(Pixel(header, 40, 10), Rgb(kGreen));
  Release(At(header, 40, 10));
  EXPECT_EQ(Log(), Entries{});
}

TEST_F(SkinHeaders, WithoutTheRecordItPaintsTheBuiltInLook) {
  auto* header = AddHeader(false);
  // The skin has a record, but not under the name the header looks for, so the lookup gives -1.
  skin.AddControl<TspDataSkinButtonControl>("otherbutton");
  header->SetSkinData(&skin.Skin());
  Pump();
  EXPECT_EQ(header->SkinRecordIndex(), -1);
  EXPECT_EQ(Pixel(header, 40, 12), Rgb(clBtnFace));
  EXPECT_EQ(Pixel(header, 280, 12), Rgb(clBtnFace)) << "the rest as a flat face";
}

TEST_F(SkinHeaders, TheRestIsAnOpenEndedSkinnedSection) {
  auto* header = AddHeader();
  EXPECT_EQ(Pixel(header, 270, 10), Rgb(kRed));
  // The last column of the 300, well past the sections' end at 240: the fill has to reach the
  // header's edge.
  EXPECT_EQ(Pixel(header, 299, 10), Rgb(kRed));
}

TEST_F(SkinHeaders, TheRelayReachesItAndTheDialogSkinResolves) {
  auto* header = AddHeader(false);
  header->SetSkinData(&skin.Skin());
  // Added after the header got the skin, so it needs the relay below to learn of the record; its
  // height then goes from 24 to 22.
  auto* r = skin.AddControl<TspDataSkinButtonControl>("resizebutton");
  r->skinrect = Rect(0, 0, 60, 22);
  r->pictureindex = 0;
  skin.AddPicture(skintest::SolidBitmap(60, 22, kRed));
  Form()->RelaySkinChange(&skin.Skin());
  EXPECT_EQ(header->Height(), 22);
  TspSkinData dialog(nullptr);
  const auto path =
      std::filesystem::read_symlink("/proc/self/exe").parent_path() / "Skin" / "Tarnwick" / "Skin.ini";
  ASSERT_TRUE(dialog.LoadFromFile(path.string()));
  header->SetSkinData(&dialog);
  skintest::ExpectSkinnedControlsResolve(Form());
}

}  // namespace skinheadertest

namespace skinheadertest {

// A skinned frame hands its controls its skin through the client interface.
TEST_F(SkinHeaders, AFramesSkinReachesEachView) {
  auto* header = AddHeader(false);
  auto* r = skin.AddControl<TspDataSkinButtonControl>("resizebutton");
  r->skinrect = Rect(0, 0, 60, 22);
  r->pictureindex = 0;
  skin.AddPicture(skintest::SolidBitmap(60, 22, kRed));
  auto* list = Add<TspSkinListView>(Bounds(10, 60, 200, 100));
  auto* tree = Add<TspSkinTreeView>(Bounds(220, 60, 200, 100));
  skin.AddControl<TspDataSkinListView>("listview")->bgcolor = kBlue;
  skin.AddControl<TspDataSkinTreeView>("treeview")->bgcolor = kGreen;
  // Goes through the base interface, as a frame would, without knowing the concrete classes. The
  // records are already in place, so no relay is needed, and the differing colours show that list
  // and tree each found their own.
  for (TspSkinClient* client : std::initializer_list<TspSkinClient*>{header, list, tree}) {
    client->ClientSetSkinData(&skin.Skin());
    EXPECT_EQ(client->ClientSkinData(), &skin.Skin());
  }
  EXPECT_EQ(header->Height(), 22);
  EXPECT_EQ(list->Color(), kBlue);
  EXPECT_EQ(tree->Color(), kGreen);
}

}  // namespace skinheadertest
