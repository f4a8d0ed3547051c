// The skinned buttons bar: the section column in order around the open section, the items shown a
// window at a time with the arrows that scroll them (held, they repeat), what a change of a section
// or an item rebuilds, clicks, the link items' hand and streaming through the binary filer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/HeadlessInput.h"
#include "skin/controls/ButtonsBar.h"
#include "skintest/ControlTest.h"
#include "vcl/Filer.h"
#include "vcl/Stream.h"
#include "win32/Icons.h"

namespace buttonsbartest {

using platform::host::HeadlessInput;

// Tests the bar through its public state and through simulated mouse input on a headless host.
// Bar() puts a bar on the test form, Fill() gives sections and items texts that carry their
// indexes, and Column() and Shown() read the built buttons back as such texts, so that an
// expectation names exactly what the user would see. Tick() moves the test clock for the held
// arrow's repeat. Indexes count from zero, and the tests rely on section 0 being open at first.
class ButtonsBars : public skintest::ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    input_ = std::make_unique<HeadlessInput>(host());
  }
  // A bar of `sections` sections with `items` items each, sized so that its item panel is
  // `itemPanelHeight` high below and between the 25-pixel section buttons.
  TspSkinButtonsBar* Bar(int sections, int items, int itemPanelHeight = 200) {
    auto* bar = Add<TspSkinButtonsBar>(Bounds(10, 10, 150, 100));
    // Docked on the left by default: free, for a height of its own.
    bar->SetAlign(alNone);
    // The 2 is one pixel of border at the top and one at the bottom: three sections around a
    // 200-pixel panel need 200 + 75 + 2 = 277.
    bar->SetBounds(10, 10, 150, itemPanelHeight + 25 * sections + 2);
    bar->SetName("bar");
    // The bar is on the form by now, so its buttons have to follow the collection as it grows;
    // NothingIsBuiltBeforeTheWindowAndCreateWndBuildsIt covers the other order, filling first.
    Fill(*bar->Sections(), sections, items);
    Pump();
    return bar;
  }
  static void Fill(TspButtonBarSections& sections, int count, int items) {
    for (int s = 0; s < count; ++s) {
      TspButtonBarSection* section = sections.Add();
      section->SetText("S" + std::to_string(s));
      // "I21" is item 1 of section 2. The numbers run together, so keep both counts at 10 or
      // below, or two items could share a text.
      for (int i = 0; i < items; ++i) section->Items()->Add()->SetText("I" + std::to_string(s) + std::to_string(i));
    }
  }
  // Section buttons from top to bottom, by their section's text.
  static std::vector<std::string> Column(TspSkinButtonsBar* bar) {
    std::vector<TspSectionButton*> buttons = bar->SectionButtons();
    // Sorted by position, so that the result shows the layout and not the order in which the bar
    // keeps its buttons.
    std::sort(buttons.begin(), buttons.end(), [](auto* a, auto* b) { return a->Top() < b->Top(); });
    std::vector<std::string> texts;
    for (auto* b : buttons) texts.push_back(b->Caption());
    return texts;
  }
  // The captions of the item buttons that show, top to bottom.
  static std::vector<std::string> Shown(TspSkinButtonsBar* bar) {
    std::vector<std::string> texts;
    // Not sorted: the list's own order is taken as top to bottom. A button counts only if it is
    // visible and sits on the item panel, which leaves out those scrolled away.
    for (auto* item : bar->ItemButtons())
      if (item->Visible() && item->Parent() == bar->ItemPanel()) texts.push_back(item->Caption());
    return texts;
  }
  void Tick(int ms) {
    // Small steps with a pump after each let a timer fire several times on the way; one big jump
    // could merge the firings. A time that is no multiple of 10 is rounded up.
    for (int t = 0; t < ms; t += 10) {
      clock().Advance(10);
      Pump();
    }
  }
  // In screen coordinates, which the simulated mouse takes. Ask again after a layout change, as
  // the button may have moved.
  TPoint Centre(TControl* c) { return c->ClientToScreen(Point(c->Width() / 2, c->Height() / 2)); }
  HeadlessInput& input() { return *input_; }

  std::unique_ptr<HeadlessInput> input_;
};

TEST_F(ButtonsBars, TheSectionsReadInOrderAroundTheOpenOne) {
  auto* bar = Bar(4, 2);
  EXPECT_EQ(Column(bar), (std::vector<std::string>{"S0", "S1", "S2", "S3"}));
  // Buttons up to the open section dock to the top and later ones to the bottom, which leaves the
  // space between them to the open section's items.
  for (auto* b : bar->SectionButtons()) EXPECT_EQ(b->Align(), b->SectionIndex() <= 0 ? alTop : alBottom);
  EXPECT_EQ(bar->SectionButtons().front()->Top(), 1) << "the open section's button at the top";
  // Opening 2 moves the buttons of sections 1 and 2 from the bottom edge to the top; going back to
  // 1 below returns only that of section 2. Both directions must keep the order among buttons
  // docked to the same edge.
  bar->SetSectionIndex(2);
  EXPECT_EQ(Column(bar), (std::vector<std::string>{"S0", "S1", "S2", "S3"}));
  for (auto* b : bar->SectionButtons()) EXPECT_EQ(b->Align(), b->SectionIndex() <= 2 ? alTop : alBottom);
  EXPECT_EQ(Shown(bar), (std::vector<std::string>{"I20", "I21"}));
  bar->SetSectionIndex(1);
  EXPECT_EQ(Column(bar), (std::vector<std::string>{"S0", "S1", "S2", "S3"}));
  EXPECT_EQ(Shown(bar), (std::vector<std::string>{"I10", "I11"}));
}

TEST_F(ButtonsBars, AnIndexOutsideTheSectionsIsIgnoredAndMinusOneClosesAll) {
  // Five items of 60 pixels overflow the 200-pixel panel, so there is a down arrow at first and
  // its absence at the end means something.
  auto* bar = Bar(3, 5);
  // The nearest invalid values: one past the last section, and one below the -1 that closes all.
  for (int index : {3, -2}) {
    bar->SetSectionIndex(index);
    EXPECT_EQ(bar->SectionIndex(), 0) << index;
  }
  bar->SetSectionIndex(-1);
  EXPECT_EQ(bar->SectionIndex(), -1);
  for (auto* b : bar->SectionButtons()) EXPECT_EQ(b->Align(), alTop);
  EXPECT_EQ(Column(bar), (std::vector<std::string>{"S0", "S1", "S2"}));
  EXPECT_TRUE(bar->ItemButtons().empty());
  EXPECT_EQ(bar->UpArrow(), nullptr);
  EXPECT_EQ(bar->DownArrow(), nullptr);
}

TEST_F(ButtonsBars, ItemsShowAWindowAtATimeScrolledByTheArrows) {
  auto* bar = Bar(1, 5);
  ASSERT_EQ(bar->ItemPanel()->Height(), 200);
  EXPECT_EQ(Shown(bar), (std::vector<std::string>{"I00", "I01", "I02"}));
  EXPECT_EQ(bar->UpArrow(), nullptr);
  ASSERT_NE(bar->DownArrow(), nullptr);
  // An 18-pixel square, 5 pixels from the right and bottom of the 148 by 200 panel: (125, 177,
  // 143, 195).
  EXPECT_EQ(bar->DownArrow()->BoundsRect(), Rect(150 - 2 - 18 - 5, 200 - 18 - 5, 150 - 2 - 5, 200 - 5));
  bar->ScrollDown();
  EXPECT_EQ(Shown(bar), (std::vector<std::string>{"I01", "I02", "I03"}));
  EXPECT_NE(bar->UpArrow(), nullptr);
  EXPECT_NE(bar->DownArrow(), nullptr);
  // Scrolled by one, item 1 takes the top place, at the full 148 pixels inside the borders.
  EXPECT_EQ(bar->ItemButtons()[1]->BoundsRect(), Rect(0, 0, 148, 60));
  bar->ScrollDown();
  EXPECT_EQ(Shown(bar), (std::vector<std::string>{"I02", "I03", "I04"}));
  EXPECT_EQ(bar->DownArrow(), nullptr) << "the last item shows";
  // A taller item panel pulls earlier items back, so that the last one stays in view.
  bar->SetHeight(bar->Height() + 60);
  Pump();
  EXPECT_EQ(Shown(bar), (std::vector<std::string>{"I01", "I02", "I03", "I04"}));
  // The panel is now 260 high and holds four whole items, so the last possible first item is 5 - 4
  // = 1; the old value of 2 would leave a gap below.
  EXPECT_EQ(bar->FirstVisibleItem(), 1);
}

TEST_F(ButtonsBars, AHeldArrowScrollsEvery150Milliseconds) {
  // Eight items with three in view can scroll to a first item of 5, so the two steps below don't
  // run into the end.
  auto* bar = Bar(1, 8);
  TspSkinButton* down = bar->DownArrow();
  ASSERT_NE(down, nullptr);
  input().MoveMouse(Centre(down));
  input().Press(Centre(down));
  Pump();
  EXPECT_EQ(bar->FirstVisibleItem(), 0);
  // Repeats fall due at 150 and 300 ms, which makes two steps; the extra 10 ms keep the check off
  // the exact edge.
  Tick(310);
  EXPECT_EQ(bar->FirstVisibleItem(), 2);
  input().Release(Centre(down));
  Pump();
  // Read after the release has been handled, so that the check covers only what the clock adds
  // later. 600 ms would be enough for four more repeats.
  const int released = bar->FirstVisibleItem();
  Tick(600);
  EXPECT_EQ(bar->FirstVisibleItem(), released) << "nothing more after the release";
}

TEST_F(ButtonsBars, AnItemsChangeRebuildsTheItemsAndTheSectionsTextOnlyRenamesItsButton) {
  auto* bar = Bar(2, 3);
  // A mark on the built item tells it from a rebuilt one (which may take the same address).
  bar->ItemButtons()[0]->SetName("marked");
  TspButtonBarSection* open = bar->Sections()->Items(0);
  open->SetText("Renamed");
  EXPECT_EQ(bar->ItemButtons()[0]->Name(), "marked") << "items kept";
  EXPECT_EQ(Column(bar), (std::vector<std::string>{"Renamed", "S1"}));
  open->Items()->Items(1)->SetText("Changed");
  // The button is fetched from the bar again, since a pointer kept from before the change would be
  // dangling after the rebuild.
  EXPECT_NE(bar->ItemButtons()[0]->Name(), "marked") << "items rebuilt";
  EXPECT_EQ(Shown(bar), (std::vector<std::string>{"I00", "Changed", "I02"}));
}

TEST_F(ButtonsBars, NothingIsBuiltBeforeTheWindowAndCreateWndBuildsIt) {
  auto* bar = new TspSkinButtonsBar(Form());
  bar->SetAlign(alNone);
  bar->SetBounds(10, 10, 150, 277);
  Fill(*bar->Sections(), 3, 4);
  EXPECT_FALSE(bar->HandleAllocated());
  EXPECT_TRUE(bar->SectionButtons().empty());
  EXPECT_TRUE(bar->ItemButtons().empty());
  bar->SetParent(Form());
  // Makes the window at once, so the counts below hold with no Pump().
  bar->HandleNeeded();
  EXPECT_EQ(bar->SectionButtons().size(), 3u);
  // All four items get a button, though only three fit in the 200-pixel panel: scrolling picks
  // among built buttons.
  EXPECT_EQ(bar->ItemButtons().size(), 4u);
}

TEST_F(ButtonsBars, AClosedSectionsButtonOpensItAndFiresItsClickTwice) {
  auto* bar = Bar(3, 2, 100);  // within the form
  int clicks[3] = {};
  for (int s = 0; s < 3; ++s) bar->Sections()->Items(s)->OnClick = [&clicks, s](TObject*) { ++clicks[s]; };
  // Looks the button up at each use, by section and not by position, so no pointer is held across
  // a change of the open section.
  auto buttonOf = [bar](int s) {
    for (auto* b : bar->SectionButtons())
      if (b->SectionIndex() == s) return b;
    // The cast gives both returns the same type, which the lambda's deduced return type needs.
    return static_cast<TspSectionButton*>(nullptr);
  };
  input().Click(Centre(buttonOf(2)));
  Pump();
  EXPECT_EQ(bar->SectionIndex(), 2);
  EXPECT_EQ(clicks[2], 2) << "from the button and from opening the section";
  // Section 2's button has moved from below the item panel to above it, so its centre is worked
  // out anew.
  input().Click(Centre(buttonOf(2)));
  Pump();
  EXPECT_EQ(clicks[2], 3) << "the open section's button fires once";
  EXPECT_EQ(Shown(bar), std::vector<std::string>{"I20"}) << "one item of 60 fits in 100 pixels";
}

TEST_F(ButtonsBars, LinkItemsShowTheHandAndReportTheirClick) {
  auto* bar = new TspSkinButtonsBar(Form());
  // Set before the bar has a parent, so the items are link items from their first build.
  bar->WebStyle = true;
  bar->SetAlign(alNone);
  bar->SetBounds(10, 10, 150, 227);
  Fill(*bar->Sections(), 1, 2);
  bar->SetParent(Form());
  Pump();
  ASSERT_EQ(bar->ItemButtons().size(), 2u);
  TspSectionItem* link = bar->ItemButtons()[1];
  EXPECT_TRUE(link->WebStyle());
  std::vector<std::string> clicked;
  // The sender is the collection's item, not the button that was clicked; the cast depends on
  // that.
  bar->Sections()->Items(0)->Items()->Items(1)->OnClick = [&clicked](TObject* sender) {
    clicked.push_back(static_cast<TspButtonBarItem*>(sender)->Text());
  };
  input().MoveMouse(Centre(link));
  Pump();
  EXPECT_EQ(GetCursor(), LoadCursor(nullptr, IDC_HAND));
  input().Click(Centre(link));
  Pump();
  EXPECT_EQ(clicked, std::vector<std::string>{"I01"});
}

TEST_F(ButtonsBars, SectionsItemsAndTheOpenSectionStreamThroughTheFiler) {
  auto* bar = Bar(2, 3);
  // Only one item and one section get a value of their own, so a value read into the wrong place
  // would show.
  bar->Sections()->Items(1)->Items()->Items(2)->SetImageIndex(7);
  bar->Sections()->Items(1)->SetMargin(4);
  bar->SetSectionIndex(1);
  TMemoryStream stream;
  WritePropertiesToStream(stream, *bar);
  auto* copy = Add<TspSkinButtonsBar>(Bounds(200, 10, 150, 100));
  copy->SetAlign(alNone);
  copy->SetBounds(200, 10, 150, 252);
  // Writing leaves the position at the end of the stream; without the rewind there would be
  // nothing to read.
  stream.SetPosition(0);
  ReadPropertiesFromStream(stream, *copy);
  ASSERT_EQ(copy->Sections()->Count(), 2);
  // The copy starts with no sections, so index 1 is in range only once they have been read, and an
  // index out of range is ignored elsewhere.
  EXPECT_EQ(copy->SectionIndex(), 1);
  for (int s = 0; s < 2; ++s) {
    const TspButtonBarSection* section = copy->Sections()->Items(s);
    EXPECT_EQ(section->Text(), "S" + std::to_string(s));
    ASSERT_EQ(section->Items()->Count(), 3);
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(section->Items()->Items(i)->Text(), "I" + std::to_string(s) + std::to_string(i));
  }
  EXPECT_EQ(copy->Sections()->Items(1)->Margin(), 4);
  EXPECT_EQ(copy->Sections()->Items(1)->Items()->Items(2)->ImageIndex(), 7);
  // The checks above read the collections; those below need the copy's buttons built and laid out.
  Pump();
  EXPECT_EQ(Column(copy), (std::vector<std::string>{"S0", "S1"}));
  EXPECT_EQ(Shown(copy), (std::vector<std::string>{"I10", "I11", "I12"}));
}

}  // namespace buttonsbartest
