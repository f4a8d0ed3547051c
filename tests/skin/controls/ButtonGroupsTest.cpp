// The radio and check groups: columns and the layout of their buttons, the radio group's
// selection and its events, the check group's states, re-layouts, the buttons' commands, the
// streamed group, and the item texts on the program's dialog skin.
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "host/HeadlessInput.h"
#include "skin/controls/ButtonGroups.h"
#include "skin/data/ControlRecords.h"
#include "skintest/ControlTest.h"
#include "skintest/DrawSupport.h"
#include "vcl/ControlMessages.h"
#include "vcl/Filer.h"
#include "vcl/Stream.h"

namespace buttongroupstest {

using platform::host::HeadlessInput;
using skintest::PixelAt;

// Supplies a group of either kind, filled and laid out. The tests then work on it through code,
// messages or simulated input and compare the event log and the checked states.
class ButtonGroups : public skintest::ControlTest {
 protected:
  template <class G>
  G* Group(std::vector<std::string> items, int columns = 1, TRect bounds = Bounds(10, 10, 200, 120)) {
    auto* group = Add<G>(bounds);
    // The log names the sender, so this name is what makes the entries read "click(group)".
    group->SetName("group");
    group->SetColumns(columns);
    for (const auto& item : items) group->Items()->Add(item);
    // Hooked after the items are added, so nothing that happens while the group is being filled
    // reaches the log.
    group->OnClick = events.Notify("click");
    Pump();
    return group;
  }
  // Gives the states in item order, read from the buttons themselves, so a test can hold them
  // against what ItemIndex claims.
  static std::vector<bool> Checked(TspSkinCustomButtonGroup* group) {
    std::vector<bool> checked;
    for (int i = 0; i < group->ButtonCount(); ++i) checked.push_back(group->Button(i)->Checked());
    return checked;
  }
};

TEST_F(ButtonGroups, ColumnsStayBetweenOneAndSixteen) {
  auto* group = Group<TspSkinRadioGroup>({"a"});
  struct Case {
    int set, kept;
  } cases[] = {{0, 1}, {-3, 1}, {20, 16}, {16, 16}, {3, 3}};
  // The same group takes the values one after another: 0 and -3 are raised to 1, 20 is cut to 16,
  // and 16 and 3 pass unchanged.
  for (const auto& c : cases) {
    group->SetColumns(c.set);
    EXPECT_EQ(group->Columns(), c.kept) << "Columns " << c.set;
  }
}

TEST_F(ButtonGroups, ItemsRunDownTheFirstColumnThenTheNext) {
  auto* group = Group<TspSkinCheckGroup>({"a", "b", "c", "d", "e"}, 2);
  ASSERT_EQ(group->ButtonCount(), 5);
  // The built-in look: a 1-pixel frame and a 22-pixel caption, so the client is (1, 23)-(199, 119):
  // columns 198 / 2 - 2 = 97 wide, rows 96 / 3 = 32 high.
  const TRect expected[] = {Bounds(2, 23, 97, 32), Bounds(2, 55, 97, 32), Bounds(2, 87, 97, 32),
                            Bounds(99, 23, 97, 32), Bounds(99, 55, 97, 32)};
  for (int i = 0; i < 5; ++i) {
    // Five items in two columns need three rows, so item 3 starts the second column at x 2 + 97 =
    // 99 and the last cell stays empty. The third row ends at 87 + 32 = 119, the client's bottom.
    EXPECT_EQ(group->Button(i)->BoundsRect(), expected[i]) << "item " << i;
    EXPECT_TRUE(group->Button(i)->Visible());
    EXPECT_EQ(group->Button(i)->Caption(), std::string(1, char('a' + i)));
  }
}

TEST_F(ButtonGroups, TheRadioGroupClampsItsItemIndex) {
  auto* group = Group<TspSkinRadioGroup>({"a", "b", "c"});
  // An index past the end settles on the last item, here 2. Below zero the result is -1, which
  // means no selection and clears the checks.
  group->SetItemIndex(10);
  EXPECT_EQ(group->ItemIndex(), 2);
  EXPECT_EQ(Checked(group), (std::vector<bool>{false, false, true}));
  group->SetItemIndex(0);
  EXPECT_EQ(Checked(group), (std::vector<bool>{true, false, false}));
  group->SetItemIndex(-5);
  EXPECT_EQ(group->ItemIndex(), -1);
  EXPECT_EQ(Checked(group), (std::vector<bool>{false, false, false}));
}

TEST_F(ButtonGroups, DeletingItemsUpToTheSelectionSelectsTheLastItem) {
  auto* group = Group<TspSkinRadioGroup>({"a", "b", "c", "d", "e"});
  group->SetItemIndex(4);
  // Drops the click that SetItemIndex(4) fired, so the empty log at the end speaks for the
  // deletions alone.
  events.Clear();
  group->Items()->Delete(4);
  // The selected item went first. Without item 3 as well, three items are left, so the selection
  // has to end on index 2 and not point past the end.
  group->Items()->Delete(3);
  EXPECT_EQ(group->ButtonCount(), 3);
  EXPECT_EQ(group->ItemIndex(), 2);
  EXPECT_EQ(Checked(group), (std::vector<bool>{false, false, true}));
  EXPECT_TRUE(events.Entries().empty()) << "the group moves its own selection silently";
}

TEST_F(ButtonGroups, AProgrammaticSelectionFiresOnClickOnce) {
  auto* group = Group<TspSkinRadioGroup>({"a", "b", "c"});
  group->SetItemIndex(1);
  EXPECT_EQ(events.Entries(), std::vector<std::string>{"click(group)"});
  // Selecting the index that is already selected has to stay silent; otherwise a handler that sets
  // the index again would call itself.
  group->SetItemIndex(1);
  EXPECT_EQ(events.Entries().size(), 1u) << "no change, no click";
}

TEST_F(ButtonGroups, AClickOnAnItemSelectsIt) {
  auto* group = Group<TspSkinRadioGroup>({"a", "b", "c"});
  HeadlessInput input(host());
  TspGroupItemButton* b = group->Button(1);
  // Input works in screen coordinates. The point is 8 pixels in from the left and half way down,
  // over the check image.
  const TPoint at = b->ClientToScreen(Point(8, b->Height() / 2));
  input.MoveMouse(at);
  input.Click(at);
  Pump();
  EXPECT_EQ(group->ItemIndex(), 1);
  EXPECT_EQ(events.Entries(), std::vector<std::string>{"click(group)"});
}

TEST_F(ButtonGroups, AStreamedGroupBuildsItsButtonsWithoutAClick) {
  auto* source = Group<TspSkinRadioGroup>({"MP4", "AVI", "FLV"}, 2);
  source->SetItemIndex(1);
  TMemoryStream stream;
  WriteComponentToStream(stream, *source);
  // Writing leaves the position at the end of the stream, so reading without this would find
  // nothing.
  stream.Seek(0, soBeginning);
  delete source;
  // Removes the click fired by the source's selection, leaving the log to the copy.
  events.Clear();
  auto* copy = Add<TspSkinRadioGroup>(Bounds(10, 10, 200, 120));
  // Hooked before reading, so a click fired while the streamed ItemIndex is applied would show up
  // in the log.
  copy->OnClick = events.Notify("click");
  ReadComponentFromStream(stream, *copy);
  EXPECT_EQ(copy->ButtonCount(), 3);
  EXPECT_EQ(copy->Columns(), 2);
  EXPECT_EQ(copy->ItemIndex(), 1);
  EXPECT_EQ(Checked(copy), (std::vector<bool>{false, true, false}));
  EXPECT_TRUE(events.Entries().empty());
  // The group makes the buttons from its item texts and owns them, so a streamed group gets three
  // and not a second set read from the stream.
  for (int i = 0; i < copy->ButtonCount(); ++i) EXPECT_EQ(copy->Button(i)->Owner(), copy) << "built, not read";
}

TEST_F(ButtonGroups, CheckedStatesOutsideTheItemsAreFalseAndUnchangeable) {
  auto* group = Group<TspSkinCheckGroup>({"a", "b", "c"});
  group->SetCheckedStatus(1, true);
  // A check group has no single selection; here ItemIndex tells which item changed last.
  EXPECT_EQ(group->ItemIndex(), 1) << "the last clicked";
  EXPECT_EQ(events.Entries(), std::vector<std::string>{"click(group)"});
  events.Clear();
  // The two indexes nearest to the valid range 0 to 2. Setting them has to leave the states alone
  // and fire no click.
  for (int index : {-1, 3}) {
    EXPECT_FALSE(group->GetCheckedStatus(index));
    group->SetCheckedStatus(index, true);
    EXPECT_FALSE(group->GetCheckedStatus(index));
  }
  EXPECT_TRUE(events.Entries().empty());
  EXPECT_EQ(Checked(group), (std::vector<bool>{false, true, false}));
  EXPECT_TRUE(group->GetCheckedStatus(1));
}

TEST_F(ButtonGroups, TheButtonsReLayOutAfterAFontSizeSkinOrItemsChange) {
  skintest::MemorySkin skin;
  auto* group = Group<TspSkinCheckGroup>({"a", "b", "c"});
  TspGroupItemButton* first = group->Button(0);
  // The place the layout gives the first button, which each change below has to bring back.
  const TRect home = first->BoundsRect();
  struct Case {
    const char* what;
    std::function<void()> change;
  } cases[] = {
      {"font", [&] { group->Font()->SetSize(group->Font()->Size() + 2); }},
      {"skin", [&] { group->SetSkinData(&skin.Skin()); }},
      {"items", [&] { group->Items()->Add("d"); }},
  };
  for (const auto& c : cases) {
    // Pushes the button out of place first. Without a fresh layout it would stay at (150, 90), so
    // a change that forgets the buttons shows at once.
    first->SetBounds(150, 90, 10, 10);
    c.change();
    Pump();
    // Just the corner is compared: a fourth item makes the rows lower, but the first button still
    // starts at the top left of the client.
    EXPECT_EQ(first->Left(), home.left) << c.what;
    EXPECT_EQ(first->Top(), home.top) << c.what;
  }
  group->SetBounds(10, 10, 300, 120);
  Pump();
  // 300 less the two 1-pixel frame sides is 298, and the column leaves out 2 more: 296.
  EXPECT_EQ(first->Width(), 296) << "one column over the wider client";
}

TEST_F(ButtonGroups, TheGroupsEnabledStateReachesItsButtons) {
  auto* group = Group<TspSkinCheckGroup>({"a", "b"});
  group->SetEnabled(false);
  EXPECT_FALSE(group->Button(0)->Enabled());
  EXPECT_FALSE(group->Button(1)->Enabled());
  group->SetEnabled(true);
  EXPECT_TRUE(group->Button(1)->Enabled());
}

TEST_F(ButtonGroups, AFreedImageListIsForgotten) {
  auto* group = Group<TspSkinCheckGroup>({"a"});
  auto* images = new TImageList(Form());
  group->SetImages(images);
  EXPECT_EQ(group->Button(0)->Images(), images);
  // The list is freed while the group and its button still point to it. Both pointers have to
  // become null, and the Capture at the end paints the group without the list.
  delete images;
  EXPECT_EQ(group->Images(), nullptr);
  EXPECT_EQ(group->Button(0)->Images(), nullptr);
  Capture();
}

// Counts the commands that reach a button's default handling, and can fail in it.
class CommandButton : public TspCheckGroupButton {
 public:
  using TspCheckGroupButton::TspCheckGroupButton;
  // Goes up before the resend and the throw, so a command that fails still counts.
  int commands = 0;
  bool fail = false;
  bool resend = false;
  void DefaultHandler(TMessage& message) override {
    if (message.Msg == CN_COMMAND) {
      ++commands;
      // Sends the command again while the first is still being handled. If the group let it
      // through, this would go on without end, since resend stays true.
      if (resend) Perform(CN_COMMAND, message.WParam, message.LParam);
      if (fail) throw std::runtime_error("the handler failed");
    }
    TspCheckGroupButton::DefaultHandler(message);
  }
};

// Swaps in buttons that count their commands through CreateButton, and makes CanModify a plain
// switch, so the filter in front of the buttons can be tested without a real read-only state.
class CommandGroup : public TspSkinCheckGroup {
 public:
  using TspSkinCheckGroup::TspSkinCheckGroup;
  bool canModify = true;
  bool CanModify() override { return canModify; }

 protected:
  TspGroupItemButton* CreateButton() override { return new CommandButton(this); }
};

TEST_F(ButtonGroups, TheButtonsTakeClickCommandsOnlyWhileTheGroupMayChange) {
  auto* group = Group<CommandGroup>({"a"});
  auto* button = dynamic_cast<CommandButton*>(group->Button(0));
  ASSERT_NE(button, nullptr);
  // A command message carries its notification code in the high word of WParam, hence the shift by
  // 16.
  auto send = [&](WORD code) { button->Perform(CN_COMMAND, WPARAM(code) << 16, 0); };
  send(BN_CLICKED);
  send(BN_DOUBLECLICKED);
  send(1);
  EXPECT_EQ(button->commands, 2) << "clicked and double-clicked only";
  group->canModify = false;
  send(BN_CLICKED);
  EXPECT_EQ(button->commands, 2) << "a read-only group drops them";
  group->canModify = true;
  button->resend = true;
  send(BN_CLICKED);
  // The outer command raises the count from 2 to 3; the nested one has to be dropped before it
  // reaches the counter.
  EXPECT_EQ(button->commands, 3) << "a command sent from inside its own handling is dropped";
  button->resend = false;
  std::vector<std::string> failures;
  // An exception in the button's handling ends up in this application hook, so send returns
  // normally. The lambda refers to a local vector and has to be unhooked before the test ends.
  Application->OnException = [&](TObject*, const std::exception& error) { failures.emplace_back(error.what()); };
  button->fail = true;
  send(BN_CLICKED);
  Application->OnException = nullptr;
  EXPECT_EQ(failures, std::vector<std::string>{"the handler failed"});
  button->fail = false;
  send(BN_CLICKED);
  // Two at first, one with the resend, one that failed and this last one make 5. It shows that the
  // mark for a command in progress is cleared even when the handler throws.
  EXPECT_EQ(button->commands, 5) << "the button takes commands again";
}

// The program's dialog skin, as the build paints it beside the tests.
const std::filesystem::path kDialogSkin =
    std::filesystem::read_symlink("/proc/self/exe").parent_path() / "Skin" / "Tarnwick" / "Skin.ini";

// Counts exact matches with the right and bottom edges left out, so blended pixels at the edges of
// the letters do not count.
int CountColour(const std::shared_ptr<platform::gdi::Surface>& pixels, const TRect& r, TColor colour) {
  int n = 0;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) n += PixelAt(pixels, x, y) == colour;
  return n;
}

TEST_F(ButtonGroups, OnTheDialogSkinItemTextsAreInTheRecordsTextAndDisabledColours) {
  TspSkinData skin(nullptr);
  ASSERT_TRUE(skin.LoadFromFile(kDialogSkin.string()));
  for (const char* name : {"checkbox", "radiobox"}) {
    const int index = SkinControls::LookupRecord(&skin, name);
    ASSERT_GE(index, 0) << name;
    auto* record = dynamic_cast<TspDataSkinCheckRadioControl*>(skin.ControlRecords[std::size_t(index)].get());
    ASSERT_NE(record, nullptr) << name;
    // With equal colours the counts below could not tell an enabled text from a disabled one.
    ASSERT_NE(record->fontcolor, record->unenabledfontcolor) << name;
    // The cast gives both branches of the conditional a common base type; pointers to two
    // unrelated group classes would not compile here.
    TspSkinCustomButtonGroup* group = std::string(name) == "checkbox"
                                          ? static_cast<TspSkinCustomButtonGroup*>(Group<TspSkinCheckGroup>({"WWWW MMMM", "Disabled"}))
                                          : Group<TspSkinRadioGroup>({"WWWW MMMM", "Disabled"});
    group->SetSkinData(&skin);
    // Switches off one button while the group stays enabled, so both text colours appear in the
    // same capture.
    group->Button(1)->SetEnabled(false);
    auto pixels = Capture();
    // These rectangles are relative to the group. Moving them to the form adds its position of 10,
    // and the left edge gets 20 more to step over the check image: 10 + 20 = 30.
    const TRect enabled = group->Button(0)->BoundsRect(), disabled = group->Button(1)->BoundsRect();
    // The text only: the check image sits in the first 20 pixels.
    auto onForm = [&](TRect r) { return Rect(r.left + 30, r.top + 10, r.right + 10, r.bottom + 10); };
    EXPECT_GT(CountColour(pixels, onForm(enabled), record->fontcolor), 5) << name << ": enabled text";
    EXPECT_EQ(CountColour(pixels, onForm(enabled), record->unenabledfontcolor), 0) << name << ": enabled text";
    EXPECT_GT(CountColour(pixels, onForm(disabled), record->unenabledfontcolor), 5) << name << ": disabled text";
    EXPECT_EQ(CountColour(pixels, onForm(disabled), record->fontcolor), 0) << name << ": disabled text";
    SaveShot(pixels, std::string("group-") + name);
    // Freed inside the loop, so the next group does not lie on top of this one and none outlives
    // the local skin.
    delete group;
  }
}

}  // namespace buttongroupstest
