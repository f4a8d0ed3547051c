// The skinned form in client mode: the face painted from the picture with its objects and size
// grip, the fit to the picture, hit codes, dragging by the caption or a free spot, object clicks,
// area links across a skin change, the MDI background and the menus the component owns.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SkinnedFormTestPeer.h"
#include "SkinnedFormTestSupport.h"
#include "skin/controls/Panel.h"
#include "skintest/ClientSkin.h"
#include "vcl/ExtCtrls.h"

namespace {

using formtest::SkinnedFormGui;

inline constexpr std::uint32_t kGrip = 0xE0E000, kGripKey = 0xFF00FF;

using formtest::Str;

// The client skin with a status-bar panel whose grip (a 12 x 12 square, its top-left pixel the
// transparent key) lies in active picture 1 and shows in the face's bottom-right corner.
skintest::SkinBuilder GripSkin() {
  skintest::SkinBuilder b = skintest::ClientSkin();
  skintest::PictureSpec grip;
  grip.width = 12, grip.height = 12, grip.background = kGrip;
  grip.fills = {{RECT{0, 0, 1, 1}, kGripKey}};
  b.ActivePicture("grip.bmp", grip)
      .Set("FORMINFO", {{"statusbarname", "StatusBar"}, {"sizegriparea", "770,506,782,518"}})
      .Control("StatusBar", "panel",
               {{"pictureindex", "1"}, {"gripperrect", "0,0,12,12"}, {"grippertransparent", "1"},
                {"grippertransparentcolor", std::to_string(0xFF00FF)}});
  return b;
}

// A 200 x 100 face that stretches between its corner points, with hit-test corners, a 4-pixel
// border width and a grip area in the bottom-right zone.
skintest::SkinBuilder ScalingSkin() {
  skintest::PictureSpec face;
  face.width = 200, face.height = 100, face.background = 0x405060;
  face.fills = {{RECT{0, 0, 200, 20}, 0x102030}};
  skintest::SkinBuilder b;
  b.Picture("face.bmp", face, "picture")
      .Set("FORMINFO", {{"lefttoppoint", "20,20"},
                        {"righttoppoint", "180,20"},
                        {"leftbottompoint", "20,80"},
                        {"rightbottompoint", "180,80"},
                        {"hittestlefttoppoint", "8,8"},
                        {"hittestrighttoppoint", "192,8"},
                        {"hittestleftbottompoint", "8,92"},
                        {"hittestrightbottompoint", "192,92"},
                        {"clientrect", "8,8,192,92"},
                        {"borderwidth", "4"},
                        {"sizegriparea", "186,86,198,98"}})
      .Object("Caption", "caption", {{"skinrect", "20,0,190,20"}, {"textrect", "0,0,170,20"}, {"activepictureindex", "-1"}})
      .Object("Go", "button", {{"skinrect", "40,40,60,60"}, {"activepictureindex", "-1"}});
  return b;
}

class ClientMode : public SkinnedFormGui {
 protected:
  // A component in client mode on a borderless form at (100, 100), with `builder` applied and
  // `onChange` as its skin-change handler.
  void ClientSkinned(const skintest::SkinBuilder& builder = skintest::ClientSkin(), TNotifyEvent onChange = {}) {
    ASSERT_TRUE(Load(builder, *skin));
    form->SetBorderStyle(bsNone);
    component = new TspSkinnedForm(form);
    component->SetSupportNCArea(false);
    component->OnChangeSkinData = std::move(onChange);
    component->SetSkinData(skin.get());
    form->HandleNeeded();
    Pump();
  }
  std::unique_ptr<TBitmap> Face() {
    auto bitmap = skintest::SolidBitmap(form->ClientWidth(), form->ClientHeight(), clWhite);
    SendMessage(form->Handle(), WM_ERASEBKGND, reinterpret_cast<WPARAM>(bitmap->Canvas()->Handle()), 0);
    return bitmap;
  }
  // The hit code of a point in client coordinates.
  LRESULT ClientHit(int x, int y) {
    const TPoint s = form->ClientToScreen(TPoint{x, y});
    return SendMessage(form->Handle(), WM_NCHITTEST, 0, MAKELPARAM(s.x, s.y));
  }
  POINT ScreenAt(int x, int y) {
    const TPoint s = form->ClientToScreen(TPoint{x, y});
    return POINT{s.x, s.y};
  }
};

TEST_F(ClientMode, AFixedFaceSizesTheFormToThePictureAndIsNotSizeable) {
  form->SetBoundsRect(TRect{100, 100, 300, 200});
  ClientSkinned();
  EXPECT_EQ(form->ClientWidth(), 785);
  EXPECT_EQ(form->ClientHeight(), 521);
  EXPECT_EQ(form->Width(), 785);
  EXPECT_FALSE(component->Sizeable);
  // The window manager is told so: it neither sizes nor maximizes the window.
  form->Show();
  Pump();
  const platform::host::HostWindowState* state = host().HostStateOf(form->Handle());
  ASSERT_NE(state, nullptr);
  EXPECT_EQ(state->minimumSize.cx, 785);
  EXPECT_EQ(state->minimumSize.cy, 521);
  EXPECT_EQ(state->maximumSize.cx, 785);
  EXPECT_EQ(state->maximumSize.cy, 521);
  ASSERT_EQ(component->ObjectCount(), 5);
  EXPECT_EQ(Str(component->ObjectByName("Go")->ObjectRect), "110,40,190,64");
  // No mask: the region is the window's rectangle.
  HRGN region = CreateRectRgn(0, 0, 0, 0);
  ASSERT_NE(GetWindowRgn(form->Handle(), region), ERROR);
  EXPECT_EQ(skintest::RegionRects(region), (std::vector<RECT>{{0, 0, 785, 521}}));
  DeleteObject(region);
}

TEST_F(ClientMode, FacePaintIsThePictureWithItsObjectsAndGrip) {
  ClientSkinned(GripSkin());
  component->SetEnabled("Go", false);
  auto face = Face();
  EXPECT_EQ(At(*face, 5, 100), skintest::kFace);
  // A normal object cut from the face is the face; a disabled one shows its disabled image.
  EXPECT_EQ(At(*face, 30, 50), skintest::kFaceButton);
  EXPECT_EQ(At(*face, 150, 50), skintest::kButtonDisabled);
  // The grip sits at the grip area's top-left, its key colour showing the face.
  EXPECT_EQ(At(*face, 775, 510), kGrip);
  EXPECT_EQ(At(*face, 770, 506), skintest::kFace);
  EXPECT_EQ(At(*face, 768, 510), skintest::kFace);

  component->SetWindowState(wsMaximized);
  Pump();
  face = Face();
  EXPECT_NE(At(*face, 775, 510), kGrip);
}

TEST_F(ClientMode, AGripNamedByARecordThatIsNoPanelIsNotDrawn) {
  auto builder = GripSkin();
  builder.Set("FORMINFO", "statusbarname", "Splitter")
      .Control("Splitter", "splitter", {{"pictureindex", "1"}, {"gripperrect", "0,0,12,12"}});
  ClientSkinned(builder);
  auto face = Face();
  EXPECT_EQ(At(*face, 775, 510), skintest::kFace);
}

TEST_F(ClientMode, WithoutASkinTheFaceIsAPlainOutlinedRectangle) {
  ClientSkinned();
  skin.reset();  // the form forgets the going skin and its objects
  EXPECT_EQ(component->ObjectCount(), 0);
  auto face = Face();
  EXPECT_EQ(At(*face, 0, 0), 0x000000u);
  EXPECT_EQ(At(*face, 100, 100), formtest::Rgb(clBtnFace));
  // The mouse over the old objects' places reaches nothing.
  form->Show();
  input().Click(ScreenAt(150, 50));
  Pump();
}

TEST_F(ClientMode, HitCodesOfAStretchingFace) {
  form->SetBoundsRect(TRect{100, 100, 400, 260});
  ClientSkinned(ScalingSkin());
  ASSERT_EQ(form->ClientWidth(), 300);
  EXPECT_TRUE(component->CanScale());
  EXPECT_EQ(Str(SkinnedFormTestPeer::SizeGripRect(*component)), "286,146,298,158");
  struct Case {
    int x, y;
    LRESULT code;
  };
  const Case cases[] = {{1, 1, HTTOPLEFT},   {150, 1, HTTOP},         {1, 80, HTLEFT},    {299, 80, HTRIGHT},
                        {150, 159, HTBOTTOM}, {299, 159, HTBOTTOMRIGHT}, {290, 150, HTBOTTOMRIGHT},
                        {150, 80, HTCLIENT},  {1, 159, HTBOTTOMLEFT}};
  for (const Case& c : cases) EXPECT_EQ(ClientHit(c.x, c.y), c.code) << c.x << "," << c.y;

  // Over an object, not sizeable or maximized: always the client.
  SkinnedFormTestPeer::TestActive(*component, 45, 45, true);
  EXPECT_EQ(ClientHit(1, 1), HTCLIENT);
  SkinnedFormTestPeer::TestActive(*component, -1, -1, false);
  component->Sizeable = false;
  EXPECT_EQ(ClientHit(1, 1), HTCLIENT);
  EXPECT_EQ(ClientHit(290, 150), HTCLIENT);
  component->Sizeable = true;
  component->SetWindowState(wsMaximized);
  Pump();
  EXPECT_EQ(ClientHit(1, 1), HTCLIENT);
}

TEST_F(ClientMode, TheGripSizesTheFormAndTheFaceFollows) {
  form->SetBoundsRect(TRect{100, 100, 400, 260});
  ClientSkinned(ScalingSkin());
  form->Show();
  Pump();
  const POINT grip = ScreenAt(290, 150);
  host().SetScript(input().DragSteps({POINT{grip.x + 40, grip.y + 20}}));
  input().Press(grip);
  Pump();
  EXPECT_TRUE(host().ScriptDone());
  EXPECT_EQ(form->Width(), 340);
  EXPECT_EQ(form->Height(), 180);
  EXPECT_EQ(Str(SkinnedFormTestPeer::SizeGripRect(*component)), "326,166,338,178");
  EXPECT_EQ(Str(component->ObjectByName("Caption")->ObjectRect), "20,0,330,20");
}

TEST_F(ClientMode, TheCaptionDragsTheFormAndAFreeSpotOnlyWhenDraggable) {
  ClientSkinned();
  form->Show();
  Pump();
  std::vector<std::string> downs, ups;
  component->OnMouseDownEvent = [&](const std::string& id, int, int, const TRect&, TMouseButton) { downs.push_back(id); };
  component->OnMouseUpEvent = [&](const std::string& id, int, int, const TRect&, TMouseButton) { ups.push_back(id); };

  input().Press(POINT{400, 110});
  input().MoveMouse(POINT{430, 120});
  input().MoveMouse(POINT{450, 150});
  input().Release(POINT{450, 150});
  Pump();
  EXPECT_EQ(form->Left(), 150);
  EXPECT_EQ(form->Top(), 140);
  EXPECT_FALSE(SkinnedFormTestPeer::DragActive(*component));
  EXPECT_EQ(downs, std::vector<std::string>{"Caption"});
  EXPECT_EQ(ups, std::vector<std::string>{"Caption"});

  // A free spot of the face: only a draggable form moves.
  input().Press(ScreenAt(400, 300));
  input().MoveMouse(ScreenAt(420, 300));
  input().Release(ScreenAt(420, 300));
  Pump();
  EXPECT_EQ(form->Left(), 150);
  component->DraggAble = true;
  input().Press(ScreenAt(400, 300));
  input().MoveMouse(ScreenAt(420, 310));
  input().Release(ScreenAt(420, 310));
  Pump();
  EXPECT_EQ(form->Left(), 170);
  EXPECT_EQ(form->Top(), 150);

  // Maximized, neither the caption nor a free spot drags.
  component->SetWindowState(wsMaximized);
  Pump();
  const TRect maximized = form->BoundsRect();
  input().Press(ScreenAt(400, 10));
  input().MoveMouse(ScreenAt(440, 40));
  input().Release(ScreenAt(440, 40));
  input().Press(ScreenAt(400, 300));
  input().MoveMouse(ScreenAt(440, 340));
  input().Release(ScreenAt(440, 340));
  Pump();
  EXPECT_EQ(form->BoundsRect(), maximized);
}

TEST_F(ClientMode, AButtonClickRaisesItsEventsAndAReleaseOffItDoesNot) {
  ClientSkinned();
  form->Show();
  Pump();
  struct Event {
    std::string id;
    int x, y;
    std::string rect;
  };
  std::vector<Event> downs, ups;
  component->OnMouseDownEvent = [&](const std::string& id, int x, int y, const TRect& r, TMouseButton) {
    downs.push_back({id, x, y, Str(r)});
  };
  component->OnMouseUpEvent = [&](const std::string& id, int x, int y, const TRect& r, TMouseButton b) {
    if (b == mbLeft) ups.push_back({id, x, y, Str(r)});
  };
  input().MoveMouse(ScreenAt(150, 50));
  Advance(60);
  input().Click(ScreenAt(150, 50));
  Pump();
  ASSERT_EQ(downs.size(), 1u);
  ASSERT_EQ(ups.size(), 1u);
  EXPECT_EQ(ups[0].id, "Go");
  EXPECT_EQ(ups[0].x, 150);
  EXPECT_EQ(ups[0].y, 50);
  EXPECT_EQ(ups[0].rect, "110,40,190,64");
  EXPECT_EQ(form->Left(), 100);

  // Pressed, taken off the button (the poll sees it leave) and released elsewhere: no mouse-up.
  input().Press(ScreenAt(150, 50));
  input().MoveMouse(ScreenAt(400, 300));
  Advance(60);
  input().Release(ScreenAt(400, 300));
  Pump();
  EXPECT_EQ(ups.size(), 1u);
  EXPECT_EQ(component->ObjectHost().CapturedIndex(), -1);
  EXPECT_FALSE(component->ButtonGetDown("Go"));
}

TEST_F(ClientMode, CaptionButtonsOnTheFaceRunTheirCommands) {
  ClientSkinned();
  form->Show();
  Pump();
  std::vector<std::string> ups;
  bool visibleAtEvent = false;
  component->OnMouseUpEvent = [&](const std::string& id, int, int, const TRect&, TMouseButton) {
    ups.push_back(id);
    visibleAtEvent = form->Visible();
  };
  input().MoveMouse(ScreenAt(748, 14));
  Advance(60);
  input().Click(ScreenAt(748, 14));
  Pump();
  EXPECT_EQ(component->WindowState(), wsMinimized);
  EXPECT_EQ(ups, std::vector<std::string>{"Minimize"});

  component->SetWindowState(wsNormal);
  Pump();
  input().MoveMouse(ScreenAt(768, 14));
  Advance(60);
  input().Click(ScreenAt(768, 14));
  Pump();
  // The application hears of the close before the form goes.
  EXPECT_EQ(ups, (std::vector<std::string>{"Minimize", "Close"}));
  EXPECT_TRUE(visibleAtEvent);
  EXPECT_FALSE(form->Visible());
}

TEST_F(ClientMode, DoubleClickOnTheCaptionMaximizesASizeableFace) {
  form->SetBoundsRect(TRect{100, 100, 400, 260});
  ClientSkinned(ScalingSkin());
  form->Show();
  Pump();
  input().MoveMouse(ScreenAt(50, 10));
  Advance(60);
  input().DoubleClick(ScreenAt(50, 10));
  Pump();
  EXPECT_EQ(component->WindowState(), wsMaximized);
  input().MoveMouse(ScreenAt(50, 10));
  Advance(60);
  input().DoubleClick(ScreenAt(50, 10));
  Pump();
  EXPECT_EQ(component->WindowState(), wsNormal);
  // Elsewhere a double click changes nothing; a fixed face without a rolled-up look stays as it is.
  input().DoubleClick(ScreenAt(150, 80));
  Pump();
  EXPECT_EQ(component->WindowState(), wsNormal);
}

TEST_F(ClientMode, AFixedFaceIgnoresACaptionDoubleClick) {
  ClientSkinned();
  form->Show();
  Pump();
  input().MoveMouse(ScreenAt(300, 10));
  Advance(60);
  input().DoubleClick(ScreenAt(300, 10));
  Pump();
  EXPECT_EQ(component->WindowState(), wsNormal);
  EXPECT_FALSE(component->RolledUp());
  EXPECT_EQ(form->ClientHeight(), 521);
}

TEST_F(ClientMode, AnInactiveFaceShowsItsCaptionThroughTheInactiveEffect) {
  auto builder = skintest::ClientSkin();
  builder.Set("FORMINFO", {{"autorenderinginactiveimage", "1"}, {"inactiveeffect", "iegrayscale"}});
  ClientSkinned(builder);
  form->Show();
  Pump();
  auto shot = host().CaptureWindow(form->Handle());
  ASSERT_TRUE(shot);
  EXPECT_EQ(formtest::Rgb(skintest::PixelAt(shot, 700, 20)), skintest::kFace);

  TForm* second = TForm::CreateNew(Application);
  second->SetBounds(900, 700, 100, 100);
  second->Show();
  Pump();
  ASSERT_FALSE(component->GetFormActive());
  shot = host().CaptureWindow(form->Handle());
  const std::uint32_t caption = formtest::Rgb(skintest::PixelAt(shot, 700, 20));
  EXPECT_NE(caption, skintest::kFace);
  EXPECT_EQ(caption >> 16, (caption >> 8) & 0xFF);
  EXPECT_EQ(caption & 0xFF, (caption >> 8) & 0xFF);
  // The rest of the face keeps its colours.
  EXPECT_EQ(formtest::Rgb(skintest::PixelAt(shot, 400, 300)), skintest::kFace);
  delete second;
}

TEST_F(ClientMode, ControlsLinkedInTheSkinChangeHandlerFollowEveryChange) {
  auto* list = new TPanel(form);
  list->SetParent(form);
  auto* preview = new TPanel(form);
  preview->SetParent(form);
  // A skinned control names its area itself.
  auto* progress = new TspSkinPanel(form);
  progress->SetParent(form);
  progress->AreaName = "Progress";
  int changes = 0;
  ClientSkinned(skintest::ClientSkin(), [&](TObject*) {
    ++changes;
    component->LinkControlToArea("FileList", list);
    component->LinkControlToArea("Preview", preview);
  });
  form->Show();
  Pump();
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(Str(list->BoundsRect()), "20,80,500,400");
  EXPECT_EQ(Str(preview->BoundsRect()), "520,80,765,300");
  EXPECT_EQ(Str(progress->BoundsRect()), "20,420,765,440");

  // A skin loaded into the same data drops the links; the handler links again.
  auto moved = skintest::ClientSkin();
  moved.Area("FileList:30,90,400,300");
  list->SetBoundsRect(TRect{0, 0, 10, 10});
  ASSERT_TRUE(Load(moved, *skin));
  Pump();
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(Str(list->BoundsRect()), "20,80,500,400");  // the first area of a name wins
  EXPECT_EQ(component->ObjectCount(), 5);
}

TEST_F(ClientMode, LinkedControlsScaleWithAStretchingFace) {
  form->SetBoundsRect(TRect{100, 100, 400, 260});
  auto builder = ScalingSkin();
  builder.Area("Bottom:10,84,190,96");
  auto* bar = new TPanel(form);
  bar->SetParent(form);
  ClientSkinned(builder, [&](TObject*) { component->LinkControlToArea("Bottom", bar); });
  // From the bottom-left zone to the bottom-right one: it moves down and grows to the right.
  EXPECT_EQ(Str(bar->BoundsRect()), "10,144,290,156");
  form->SetBounds(100, 100, 320, 170);
  Pump();
  EXPECT_EQ(Str(bar->BoundsRect()), "10,154,310,166");
}

TEST_F(ClientMode, MDIBackgroundFromItsPictureOrTheWorkspace) {
  skintest::PictureSpec tile;
  tile.width = 10, tile.height = 10, tile.background = 0x123456;
  tile.fills = {{RECT{0, 0, 1, 1}, 0xABCDEF}};
  auto builder = formtest::FrameSkin();
  builder.ActivePicture("mdi.bmp", tile).Set("FORMINFO", "mdibgpictureindex", "1");
  Skinned(builder);
  RECT client{};
  GetClientRect(form->Handle(), &client);
  auto bitmap = skintest::SolidBitmap(client.right, client.bottom, clWhite);
  SkinnedFormTestPeer::PaintBG3(*component, bitmap->Canvas()->Handle());
  EXPECT_EQ(At(*bitmap, 0, 0), 0xABCDEFu);
  EXPECT_EQ(At(*bitmap, 20, 20), 0xABCDEFu);
  EXPECT_EQ(At(*bitmap, 25, 25), 0x123456u);

  skin->mdibgpictureindex = 7;
  SkinnedFormTestPeer::PaintBG3(*component, bitmap->Canvas()->Handle());
  EXPECT_EQ(At(*bitmap, 0, 0), formtest::Rgb(clAppWorkSpace));
}

TEST_F(ClientMode, TheComponentOwnsTheSystemAndTrayMenus) {
  ClientSkinned();
  ASSERT_NE(SkinnedFormTestPeer::SystemMenuState(*component).Built(), nullptr);
  ASSERT_NE(SkinnedFormTestPeer::Tray(*component).Menu(), nullptr);
  EXPECT_EQ(SkinnedFormTestPeer::SystemMenuState(*component).Built()->Owner(), component);
  EXPECT_EQ(SkinnedFormTestPeer::Tray(*component).Menu()->Owner(), component);
  EXPECT_EQ(SkinnedFormTestPeer::Tray(*component).Menu()->HostForm, form);
  EXPECT_EQ(SkinnedFormTestPeer::Tray(*component).Menu()->SkinData, skin.get());
  other = std::make_unique<TspSkinData>(nullptr);
  component->SetSkinData(other.get());
  EXPECT_EQ(SkinnedFormTestPeer::Tray(*component).Menu()->SkinData, other.get());
  other.reset();
  EXPECT_EQ(SkinnedFormTestPeer::Tray(*component).Menu()->SkinData, nullptr);
}

// The pointer poll wakes the program twenty times a second: it runs only while the pointer moves
// over the form, and a leave notification gives it the last look that lets an object go.
TEST_F(ClientMode, APointerAtRestStopsThePollUntilItMovesOrLeavesTheForm) {
  ClientSkinned();
  form->Show();
  Pump();
  input().MoveMouse(ScreenAt(150, 50));
  Advance(60);
  const int button = component->ObjectHost().ActiveIndex();
  ASSERT_NE(button, -1) << "the pointer is over the button";
  EXPECT_TRUE(component->ObjectHost().MouseTimer()->Enabled());
  Advance(200);
  EXPECT_FALSE(component->ObjectHost().MouseTimer()->Enabled()) << "a pointer at rest needs no poll";
  EXPECT_EQ(component->ObjectHost().ActiveIndex(), button);

  input().MoveMouse(ScreenAt(152, 52));
  EXPECT_TRUE(component->ObjectHost().MouseTimer()->Enabled()) << "moving over the form starts it again";
  Advance(200);
  EXPECT_FALSE(component->ObjectHost().MouseTimer()->Enabled());

  // Off the form in one jump, from rest: no hit-test reaches the form, the leave does.
  input().MoveMouse(POINT{form->Left() + form->Width() + 40, form->Top() + form->Height() + 40});
  Advance(60);
  EXPECT_EQ(component->ObjectHost().ActiveIndex(), -1) << "the button was let go";
  Advance(200);
  EXPECT_FALSE(component->ObjectHost().MouseTimer()->Enabled());
}

TEST_F(ClientMode, WithSkinCursorsThePollSetsTheCursorOfTheObjectUnderThePointer) {
  skintest::SkinBuilder b = skintest::ClientSkin();
  b.File("a.cur", skintest::CursorFileBytes())
      .File("b.cur", skintest::CursorFileBytes())
      .Set("CURSORS", {{"startcursorindex", "20"}, {"cursorscount", "2"}, {"0", "a.cur"}, {"1", "b.cur"}})
      .Object("Pointer", "button", {{"skinrect", "300,200,340,230"}, {"activepictureindex", "-1"}, {"cursorindex", "1"}});
  ClientSkinned(b);
  form->Show();
  Pump();
  input().MoveMouse(ScreenAt(320, 215));
  Advance(60);
  EXPECT_EQ(form->Cursor(), crDefault) << "only with UseSkinCursors";
  component->UseSkinCursors = true;
  input().MoveMouse(ScreenAt(322, 216));
  Advance(60);
  EXPECT_EQ(form->Cursor(), TCursor(21));
  input().MoveMouse(ScreenAt(600, 400));
  Advance(60);
  EXPECT_EQ(form->Cursor(), crDefault) << "off the object the skin's own cursor (none) comes back";
}

}  // namespace
