// The skinned page and tab controls as the program uses them: the profile editor's eight sheets
// and the per-job settings' three with the shipped dialog skin, switching pages by mouse and
// keyboard, skin changes through the skinned form, a skin that goes, backgrounds that children
// show and the record check of built forms.
#include <gtest/gtest.h>

#include <filesystem>

#include "SkinTabsTestSupport.h"
#include "skin/boxctrls/UpDown.h"
#include "skin/controls/Panel.h"
#include "skin/data/SkinMessages.h"
#include "skin/forms/SkinnedForm.h"
#include "skintest/SkinBuilder.h"
#include "skintest/SkinnedControlsCheck.h"
#include "testsupport/TempDir.h"

namespace skintabstest {
namespace {

using skintest::PixelAt;
using skintest::Rgb;

// Drives the skinned page and tab controls through real clicks, keys, resizes and skin changes,
// then checks page state, logged events, scroller bounds and captured pixels. Tests on the shipped
// skin use the fixture's dialog data, while tests that need exact colours use the in-memory
// record. Changes are mostly followed by Pump(), so that posted messages are handled before
// anything is checked. The skin path is taken from the folder of the running binary, not the
// working directory, so the Skin folder has to lie beside the test program.
const std::string kDialogSkin =
    (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "Skin" / "Tarnwick" / "Skin.ini").string();

const std::vector<std::string> kEditorSheets = {"AVI", "WMV", "RM/RMVB", "MP4", "MPEG1/2", "MOV", "3GP", "FLV"};
const std::vector<std::string> kJobSheets = {"Edit", "Output Settings", "Detail"};

// The platform's own scroller among a window's children.
bool HasPlatformScroller(HWND window) {
  // Only direct children are visited; a scroller nested deeper would not be found.
  for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    char name[64] = {};
    GetClassName(child, name, sizeof name);
    if (std::string(name) == kUpDownClassName) return true;
  }
  return false;
}

// Adds the shipped skin to the base fixture, and a switch that decides whether OnChanging lets a
// page change through.
class TabsUse : public TabsTest {
 protected:
  void SetUp() override {
    TabsTest::SetUp();
    dialog = std::make_unique<TspSkinData>(nullptr);
    // A fatal failure here keeps the test body from running, so the tests can rely on a loaded
    // skin.
    ASSERT_TRUE(dialog->LoadFromFile(kDialogSkin)) << kDialogSkin;
  }
  void TearDown() override {
    Pump();
    TabsTest::TearDown();
    // The controls were given a raw pointer to this skin, so it is freed only after the base class
    // has torn down.
    dialog.reset();
  }
  // A page control as the program's dialogs place it.
  TspSkinPageControl* ProgramPages(TRect bounds, const std::vector<std::string>& sheets) {
    auto* pages = PageControl(bounds, sheets, dialog.get());
    pages->SetDefaultItemHeight(20);
    // The handlers are attached after PageControl() has selected the first page, so building the
    // control logs nothing. At OnChanging the active index is still the old page, at OnChange it
    // is the new one. allowChange is read at each call, so a test can flip it after the control is
    // built.
    pages->OnChanging = [this, pages](TObject*, bool& allow) {
      events.Log("changing(" + std::to_string(pages->ActivePageIndex()) + ")");
      allow = allowChange;
    };
    pages->OnChange = [this, pages](TObject*) { events.Log("change(" + std::to_string(pages->ActivePageIndex()) + ")"); };
    Pump();
    return pages;
  }

  std::unique_ptr<TspSkinData> dialog;
  bool allowChange = true;
};

TEST_F(TabsUse, TheProgramsPageControlsShowEveryTabWithTheirPagesAndNoPlatformScroller) {
  struct Case {
    const std::vector<std::string>* sheets;
    TRect bounds;
  } cases[] = {{&kEditorSheets, Bounds(0, 0, 690, 200)}, {&kJobSheets, Bounds(0, 0, 420, 200)}};
  Form()->SetBounds(0, 0, 720, 260);
  for (const auto& c : cases) {
    auto* pages = ProgramPages(c.bounds, *c.sheets);
    ASSERT_TRUE(pages->Skinned());
    EXPECT_EQ(pages->GetInVisibleItemCount(), 0) << c.sheets->front();
    EXPECT_FALSE(HasPlatformScroller(pages->Handle()));
    // The dialog skin's tabs are 24 high; the strip ends where the frame begins.
    EXPECT_EQ(pages->TabRect(0).bottom - pages->TabRect(0).top, 24);
    // The last tab has to end inside the control, 3 pixels short of the right edge: at most 687
    // for the editor's 690 and 417 for the job settings' 420.
    const TRect last = pages->GetItemRect(int(c.sheets->size()) - 1);
    EXPECT_LE(last.right, pages->Width() - 3);
    // The next case builds its control on the same form under the same name, so this one goes
    // first.
    delete pages;
  }
}

TEST_F(TabsUse, ClickingTabsAsksOnChangingBeforeOnChangeAndARefusalKeepsThePage) {
  Form()->SetBounds(0, 0, 720, 260);
  auto* pages = ProgramPages(Bounds(0, 0, 690, 200), kEditorSheets);
  // The clicks jump forward, to the last tab and back to the first, so a wrong old index in the
  // log would show.
  for (int tab : {3, 7, 0}) {
    events.Clear();
    input().Click(TabCentre(pages, tab));
    Pump();
    EXPECT_EQ(pages->ActivePageIndex(), tab);
    // The page left by each click is the one the previous round chose: 0 before 3, 3 before 7 and
    // 7 before 0. The round for tab 7 therefore expects changing(3), then change(7).
    const int before = tab == 3 ? 0 : tab == 7 ? 3 : 7;
    EXPECT_EQ(events.Entries(),
              (std::vector<std::string>{"changing(" + std::to_string(before) + ")", "change(" + std::to_string(tab) + ")"}));
    for (int i = 0; i < pages->PageCount(); ++i) EXPECT_EQ(pages->Pages(i)->Visible(), i == tab) << i;
  }
  // The loop ended on page 0, so a refused click on tab 5 must leave page 0 active and log the
  // question alone, with no change entry.
  allowChange = false;
  events.Clear();
  input().Click(TabCentre(pages, 5));
  Pump();
  EXPECT_EQ(pages->ActivePageIndex(), 0);
  EXPECT_EQ(events.Entries(), std::vector<std::string>{"changing(0)"});
}

TEST_F(TabsUse, CtrlTabMovesBetweenPages) {
  auto* pages = ProgramPages(Bounds(0, 0, 300, 200), kJobSheets);
  // The keys go to the focused window, so the control needs the focus before the first one.
  pages->SetFocus();
  Pump();
  namespace hi = platform::host;
  input().Key(VK_TAB, hi::kControl);
  Pump();
  EXPECT_EQ(pages->ActivePageIndex(), 1);
  input().Key(VK_TAB, hi::kControl);
  // Two keys in a row go from page 1 to 2 and then wrap to 0; with Shift the next one wraps back
  // from 0 to 2.
  input().Key(VK_TAB, hi::kControl);
  Pump();
  EXPECT_EQ(pages->ActivePageIndex(), 0) << "round the end";
  input().Key(VK_TAB, hi::kControl | hi::kShift);
  Pump();
  EXPECT_EQ(pages->ActivePageIndex(), 2);
  // Four moves give four pairs, each with the old index in changing and the new one in change.
  EXPECT_EQ(events.Entries(), (std::vector<std::string>{"changing(0)", "change(1)", "changing(1)", "change(2)",
                                                         "changing(2)", "change(0)", "changing(0)", "change(2)"}));
}

TEST_F(TabsUse, TheControlsBuiltOnAFormFindTheirRecords) {
  ProgramPages(Bounds(0, 0, 300, 200), kJobSheets);
  auto* tabs = TabControl(Bounds(0, 0, 200, 100), {"A", "B"}, dialog.get());
  EXPECT_TRUE(tabs->Skinned());
  skintest::ExpectSkinnedControlsResolve(Form());
}

TEST_F(TabsUse, ASkinOwnedByAnotherComponentThatGoesLeavesTheBuiltInLook) {
  Record();
  // The holder owns the skin data, so deleting the holder destroys the skin while both controls
  // still use it.
  auto* holder = new TComponent(nullptr);
  auto* owned = new TspSkinData(holder);
  // The swap moves the "tab" record into the owned skin. The pictures are copied in the same
  // order, so the record's picture index 0 still fits.
  skin.Skin().ControlRecords.swap(owned->ControlRecords);
  for (auto& picture : skin.Skin().ActivePictures) {
    auto copy = std::make_unique<TBitmap>();
    copy->Assign(picture.get());
    owned->ActivePictures.push_back(std::move(copy));
  }
  // This skin was filled by hand instead of being loaded, so the flag has to be cleared here for
  // the controls to count it as usable.
  owned->Empty = false;
  auto* pages = PageControl(Bounds(10, 10, 200, 120), {"One", "Two"}, owned);
  auto* tabs = TabControl(Bounds(10, 140, 200, 80), {"One", "Two"}, owned);
  ASSERT_TRUE(pages->Skinned());
  ASSERT_TRUE(tabs->Skinned());
  delete holder;
  // The pointers have to be null straight after the delete, before any message is pumped; a later
  // paint would otherwise reach a destroyed object.
  EXPECT_EQ(pages->SkinData(), nullptr);
  EXPECT_EQ(tabs->SkinData(), nullptr);
  auto shot = Capture(pages);
  EXPECT_FALSE(pages->Skinned());
  // The second tab is the inactive one, and a point 3 pixels in from its corner misses the
  // caption, so the plain face colour is expected.
  EXPECT_EQ(PixelAt(shot, pages->GetItemRect(1).left + 3, pages->GetItemRect(1).top + 3), Rgb(clBtnFace));
  Capture(tabs);
  EXPECT_FALSE(tabs->Skinned());
}

TEST_F(TabsUse, AnEmptySkinGivesTheBuiltInLookInTheDefaultFont) {
  auto* pages = PageControl(Bounds(10, 10, 200, 120), {"One", "Two"}, nullptr);
  TFont font;
  font.SetName("Liberation Serif");
  font.SetHeight(17);
  font.SetColor(clMaroon);
  pages->SetDefaultFont(&font);
  // This local skin dies at the end of the test, before TearDown, while the page control still
  // refers to it. The test therefore relies on the control dropping its pointer when a skin goes.
  TspSkinData empty(nullptr);
  pages->SetSkinData(&empty);
  pages->ChangeSkinData();
  EXPECT_FALSE(pages->Skinned());
  EXPECT_EQ(pages->Font()->Name(), "Liberation Serif");
  EXPECT_EQ(pages->Font()->Height(), 17);
  EXPECT_EQ(pages->Font()->Color(), clMaroon);
  // No item height was set, so 20 is the built-in tab height.
  EXPECT_EQ(pages->TabRect(0).bottom - pages->TabRect(0).top, 20);
  auto shot = Capture(pages);
  // Maroon appears nowhere else in this setup, so a single pixel of it proves that the caption is
  // drawn in the default font's colour.
  EXPECT_GT(CountInk(shot, pages->GetItemRect(1), Rgb(clMaroon)), 0);
}

TEST_F(TabsUse, ASheetThatGoesHandsOverToItsNeighbourAndPaintsNoMore) {
  auto* pages = ProgramPages(Bounds(0, 0, 300, 200), kJobSheets);
  auto wall = skintest::SolidBitmap(8, 8, clYellow);
  // The yellow wallpaper marks the first sheet, so any yellow left after its deletion would come
  // from the sheet that is gone.
  Sheet(pages, 0)->SetWallPaper(wall.get());
  delete pages->Pages(0);
  // The remaining sheets move down by one, so "Output Settings" now has index 0 and must be both
  // active and visible.
  EXPECT_EQ(pages->PageCount(), 2);
  EXPECT_EQ(pages->ActivePage()->Caption(), "Output Settings");
  EXPECT_TRUE(pages->ActivePage()->Visible());
  auto shot = Capture(pages);
  const TRect display = pages->DisplayRect();
  EXPECT_NE(PixelAt(shot, display.left + 10, display.top + 10), Rgb(clYellow));
  EXPECT_GT(pages->GetItemRect(0).right - pages->GetItemRect(0).left, 0);
}

// Counts the parent-image messages it gets.
template <class Base>
class BackgroundWatcher : public Base {
 public:
  explicit BackgroundWatcher(TComponent* owner) : Base(owner) {}
  // Counts the message and still passes it on, so the control behaves as its base class does.
  // Overriding Dispatch works for the graphic control too, which has no window of its own.
  void Dispatch(TMessage& message) override {
    if (message.Msg == WM_CHECKPARENTBG) ++checks;
    Base::Dispatch(message);
  }
  int checks = 0;
};

TEST_F(TabsUse, ChildrenHearThatAStretchedPageBackgroundChanged) {
  auto* record = Record();
  record->stretcheffect = true;
  auto* pages = PageControl(Bounds(10, 10, 200, 120), {"One", "Two"}, &skin.Skin());
  auto* windowed = Add<BackgroundWatcher<TCustomControl>>(Bounds(5, 5, 20, 20), pages->Pages(0));
  auto* graphic = Add<BackgroundWatcher<TGraphicControl>>(Bounds(30, 5, 20, 20), pages->Pages(0));
  auto* tabs = TabControl(Bounds(10, 140, 200, 80), {"One", "Two"}, &skin.Skin());
  auto* onTabs = Add<BackgroundWatcher<TCustomControl>>(Bounds(5, 30, 20, 20), tabs);
  Pump();
  // A stretched background is drawn to the size of the control, so growing from 200 to 240 changes
  // what lies under each child.
  pages->SetWidth(240);
  tabs->SetWidth(240);
  Pump();
  EXPECT_GT(windowed->checks, 0);
  EXPECT_GT(graphic->checks, 0);
  EXPECT_GT(onTabs->checks, 0);
  // Without the stretch a resize changes nothing under them.
  record->stretcheffect = false;
  // The counters start again here so that only the resize from 240 to 220 is measured. The record
  // was edited in place, with no skin change sent to the controls.
  windowed->checks = graphic->checks = onTabs->checks = 0;
  pages->SetWidth(220);
  tabs->SetWidth(220);
  Pump();
  // The counts cannot be negative, so a sum of zero proves that none of the three was told.
  EXPECT_EQ(windowed->checks + graphic->checks + onTabs->checks, 0);
}

TEST_F(TabsUse, ATransparentChildOfTheTabControlShowsItsBackground) {
  auto* record = Record();
  // Set before the control is built, so the background picture is there when the control first
  // takes up the record.
  record->bgpictureindex = bgPicture;
  auto* tabs = TabControl(Bounds(10, 10, 220, 140), {"One", "Two"}, &skin.Skin());
  // A panel blended to nothing but what lies under it.
  auto* panel = Add<TspSkinPanel>(Bounds(20, 40, 120, 60), tabs);
  panel->SetBorderStyle(TspSkinBorderStyle::bvNone);
  panel->SetAlphaBlendValue(0);
  panel->SetAlphaBlend(true);
  auto shot = Capture(tabs);
  // The panel covers 20 to 140 across and 40 to 100 down in the tab control, so the point 70, 70
  // lies well inside it.
  EXPECT_EQ(PixelAt(shot, 70, 70), kBG);
  // The unskinned tab control's background is the button face.
  tabs->SetSkinData(nullptr);
  tabs->Invalidate();
  // The panel shows what its parent paints, so it needs a repaint of its own along with the tab
  // control.
  panel->Invalidate();
  shot = Capture(tabs);
  EXPECT_EQ(PixelAt(shot, 70, 70), Rgb(clBtnFace));
}

TEST_F(TabsUse, TabsOnATransparentStripShowTheParentBehindThem) {
  Record();
  // A single short caption leaves the right end of the 200 wide strip free of tabs, so the point
  // 190, 5 shows the strip itself.
  auto* pages = PageControl(Bounds(10, 10, 200, 120), {"One"}, &skin.Skin());
  Form()->SetColor(clLime);
  pages->SetTabsBGTransparent(true);
  auto shot = Capture(pages);
  EXPECT_EQ(PixelAt(shot, 190, 5), Rgb(clLime));
  pages->SetTabsBGTransparent(false);
  EXPECT_EQ(PixelAt(Capture(pages), 190, 5), kStrip);
}

TEST_F(TabsUse, TabsThatDoNotFitScrollWithTheSkinnedScrollerInPlaceOfThePlatformsOwn) {
  auto* pages = ProgramPages(Bounds(0, 0, 160, 120), kJobSheets);
  ASSERT_NE(pages->SkinUpDown(), nullptr);
  EXPECT_FALSE(HasPlatformScroller(pages->Handle()));
  TspSkinUpDown* scroller = pages->SkinUpDown();
  // The scroller is as high as DefaultItemHeight, twice as wide and set against the right edge: a
  // height of 20 gives a width of 40, and 160 - 40 puts it at 120.
  EXPECT_EQ(scroller->BoundsRect(), Bounds(120, 0, 40, 20));
  EXPECT_EQ(scroller->SkinDataName(), "hupdown");
  EXPECT_EQ(scroller->SkinData(), dialog.get());
  // One step scrolls one tab, so the range ends at the number of tabs that do not fit.
  EXPECT_EQ(scroller->Max(), pages->GetInVisibleItemCount());
  EXPECT_EQ(scroller->Position(), 0);
  // The right button shows the next tab: the first one scrolls off to the left.
  const TRect right = scroller->ButtonRect(TspSkinUpDown::kUpButton);
  input().Click(scroller->ClientToScreen(Point((right.left + right.right) / 2, (right.top + right.bottom) / 2)));
  Pump();
  EXPECT_EQ(scroller->Position(), 1);
  // A right edge at or below zero means that the first tab lies wholly outside the control.
  EXPECT_LE(pages->GetItemRect(0).right, 0);
  EXPECT_EQ(pages->GetPosition(), 1);
  // The tab height follows DefaultItemHeight; the scroller's size too.
  pages->SetSkinData(nullptr);
  pages->ChangeSkinData();
  pages->SetDefaultItemHeight(24);
  pages->SetWidth(150);
  Pump();
  ASSERT_NE(pages->SkinUpDown(), nullptr);
  // The same rule with a height of 24 gives a width of 48, and 150 - 48 puts the scroller at 102.
  // It holds without a skin as well.
  EXPECT_EQ(pages->SkinUpDown()->BoundsRect(), Bounds(102, 0, 48, 24));
  EXPECT_FALSE(HasPlatformScroller(pages->Handle()));
  // Several rows need no scroller.
  pages->SetMultiLine(true);
  Pump();
  EXPECT_EQ(pages->SkinUpDown(), nullptr);
  pages->SetMultiLine(false);
  Pump();
  // Going back to one row has to bring the scroller back, since the control is still only 150
  // wide.
  ASSERT_NE(pages->SkinUpDown(), nullptr);
  // Wide enough for every tab: no scroller at all.
  pages->SetWidth(600);
  Pump();
  EXPECT_EQ(pages->SkinUpDown(), nullptr);
  EXPECT_FALSE(HasPlatformScroller(pages->Handle()));
}

TEST_F(TabsUse, TheTabControlsScrollerIsAlways36By18AndBelowForBottomTabs) {
  auto* tabs = TabControl(Bounds(0, 0, 120, 100), {"Video", "Audio", "Subtitles", "Tags"}, dialog.get());
  // Unlike the page control, the tab control must not let this height change the size of its
  // scroller.
  tabs->SetDefaultItemHeight(30);
  tabs->SetWidth(130);
  Pump();
  ASSERT_NE(tabs->SkinUpDown(), nullptr);
  // The left edge is the control's width less the scroller's: 130 - 36 = 94.
  EXPECT_EQ(tabs->SkinUpDown()->BoundsRect(), Bounds(94, 0, 36, 18));
  tabs->SetTabPosition(tpBottom);
  tabs->SetWidth(120);
  Pump();
  ASSERT_NE(tabs->SkinUpDown(), nullptr);
  // With the tabs at the bottom the scroller sits in the lower right corner: 120 - 36 = 84 across
  // and 100 - 18 = 82 down.
  EXPECT_EQ(tabs->SkinUpDown()->BoundsRect(), Bounds(84, 82, 36, 18));
  EXPECT_FALSE(HasPlatformScroller(tabs->Handle()));
}

// A skin with a "tab" record whose tabs are `tabHeight` high and the dialog's "hupdown" record.
skintest::SkinBuilder TabSkin(int tabHeight, std::uint32_t face) {
  // The whole picture has one colour, so any pixel of a tab's face tells which skin it was drawn
  // from. The height of 80 leaves room for the tallest tab used here, 28.
  skintest::PictureSpec picture;
  picture.width = 120, picture.height = 80, picture.background = face;
  skintest::SkinBuilder b;
  b.ActivePicture("tabs.bmp", picture)
      .Control("tab", "tab",
               {{"pictureindex", "0"},
                {"skinrect", "0,0,40,40"},
                {"clientrect", "4,4,36,36"},
                {"lefttoppoint", "4,4"},
                {"righttoppoint", "36,4"},
                {"leftbottompoint", "4,36"},
                {"rightbottompoint", "36,36"},
                {"tabrect", "40,0,80," + std::to_string(tabHeight)},
                {"fontname", "Arial"},
                {"fontheight", "14"},
                {"bgpictureindex", "-1"},
                {"updown", "hupdown"}});
  return b;
}

TEST_F(TabsUse, LoadingAnotherSkinOnASkinnedFormReReadsTheRecordResizesTheTabsAndRemakesTheScroller) {
  testsupport::TempDir dir;
  auto* form = TForm::CreateNew(Application);
  form->SetBounds(30, 30, 400, 300);
  auto* component = new TspSkinnedForm(form);
  // The form's controls keep a pointer to this local skin, so the form is deleted explicitly at
  // the end, before the skin goes out of scope.
  TspSkinData data(nullptr);
  ASSERT_TRUE(data.LoadFromFile(TabSkin(18, 0x203040).Write(dir / "a/")));
  component->SetSkinData(&data);
  auto* pages = new TspSkinPageControl(form);
  pages->SetParent(form);
  pages->SetBounds(10, 10, 150, 200);
  for (const std::string& caption : kJobSheets) {
    auto* sheet = new TspSkinTabSheet(form);
    sheet->SetPageControl(pages);
    sheet->SetCaption(caption);
  }
  pages->SetSkinData(&data);
  form->Show();
  Pump();
  EXPECT_EQ(pages->TabRect(0).bottom - pages->TabRect(0).top, 18);
  ASSERT_NE(pages->SkinUpDown(), nullptr);
  // A mark on the present scroller: a newly made one starts with Tag 0, so the check after the
  // second load can tell a new scroller from a reused one.
  pages->SkinUpDown()->Tag = 1;
  // Loads into the same data object and makes no call on the page control, so the change has to
  // reach it through the skinned form.
  ASSERT_TRUE(data.LoadFromFile(TabSkin(28, 0x406080).Write(dir / "b/")));
  Pump();
  EXPECT_TRUE(pages->Skinned());
  EXPECT_EQ(pages->TabRect(0).bottom - pages->TabRect(0).top, 28);
  ASSERT_NE(pages->SkinUpDown(), nullptr);
  EXPECT_EQ(pages->SkinUpDown()->Tag, 0) << "a new scroller";
  EXPECT_EQ(pages->SkinUpDown()->SkinData(), &data);
  // Row 20 lies below the old 18 high tab but inside the new 28 high one. The builder takes the
  // face as red, green, blue while TColor keeps blue in the high byte, so 0x406080 is rebuilt
  // through RGB and becomes 0x806040.
  EXPECT_EQ(PixelAt(host().CaptureWindow(pages->Handle()), pages->GetItemRect(1).left + 2, 20),
            TColor(RGB(0x40, 0x60, 0x80)));
  delete form;
}

}  // namespace
}  // namespace skintabstest
