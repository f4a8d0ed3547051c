// Actions and their links, action lists, short-cut texts, colours and the message numbers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vcl/ActnList.h"
#include "vcl/Colors.h"
#include "vcl/ControlMessages.h"
#include "vcl/ShortCut.h"

namespace {

// Covers short-cut texts and keys, what an action tells its links, who gets to handle Execute,
// check groups, image references, colour names and message numbers. The action tests hang their
// components on a form on the stack and free one by hand only where its going away is the thing
// tested. What happens on the way is gathered in a vector or counter through handlers that capture
// locals by reference, then compared, so the order and number of the calls count as much as their
// content.
TEST(ShortCut, TextsBothWays) {
  struct Case {
    TShortCut shortCut;
    const char* text;
  };
  // The low bits hold a virtual-key code and the sc flags are or'ed in above it: 0x2E is the
  // Delete key, so scCtrl | 0x2E reads "Ctrl+Del". Modifiers are written Shift before Ctrl before
  // Alt, whatever order the flags were combined in.
  const Case cases[] = {
      {TShortCut(scCtrl | 0x2E), "Ctrl+Del"}, {TShortCut(scAlt | 'A'), "Alt+A"},
      {0x78, "F9"},                           {TShortCut(scCtrl | 0x26), "Ctrl+Up"},
      {TShortCut(scCtrl | scAlt | 'A'), "Ctrl+Alt+A"}, {TShortCut(scShift | 0x0D), "Shift+Enter"},
      {TShortCut(scCtrl | '5'), "Ctrl+5"},    {0x1B, "Esc"},
      {TShortCut(scShift | scCtrl | 0x7B), "Shift+Ctrl+F12"}, {0x08, "BkSp"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ShortCutToText(c.shortCut), c.text);
    EXPECT_EQ(TextToShortCut(c.text), c.shortCut) << c.text;
  }
  EXPECT_EQ(TextToShortCut("ctrl+del"), TShortCut(scCtrl | 0x2E));
  EXPECT_EQ(TextToShortCut("Alt+Ctrl+A"), TShortCut(scCtrl | scAlt | 'A'));  // any modifier order
  // Unusable text gives 0 rather than an exception: empty, a modifier without a key, an unknown
  // modifier, an unknown key name, a lone separator.
  for (const char* bad : {"", "Ctrl+", "Hyper+A", "Ctrl+Nothing", "+"}) EXPECT_EQ(TextToShortCut(bad), 0) << bad;
  EXPECT_EQ(ShortCutToText(0x07), "");  // a key without a name
  EXPECT_EQ(ShortCut('S', {ssCtrl, ssShift}), TShortCut(scCtrl | scShift | 'S'));
  std::uint16_t key = 0;
  TShiftState shift;
  ShortCutToKey(TShortCut(scAlt | 'X'), key, shift);
  EXPECT_EQ(key, 'X');
  EXPECT_EQ(shift, TShiftState{ssAlt});
}

// A client's link that records what the action tells it.
class TRecordingLink : public TActionLink {
 public:
  using TActionLink::TActionLink;
  std::vector<std::string> seen;
  bool captionLinked = true;
  // Both the switch and the base class must agree, so clearing captionLinked stops captions alone;
  // the other properties still come through.
  bool IsCaptionLinked() const override { return captionLinked && TActionLink::IsCaptionLinked(); }
  // The setters only record and do not call the base, so seen holds what the action sent and the
  // client stays untouched.
  void SetCaption(const std::string& value) override { seen.push_back("caption " + value); }
  void SetEnabled(bool value) override { seen.push_back(value ? "enabled" : "disabled"); }
  void SetChecked(bool value) override { seen.push_back(value ? "checked" : "unchecked"); }
  void SetShortCut(TShortCut value) override { seen.push_back("shortcut " + ShortCutToText(value)); }
};

TEST(Actions, LinksFollowTheActionsProperties) {
  TComponent form(nullptr);
  auto* action = new TAction(&form);
  TObject client;
  TRecordingLink link(&client);
  link.SetAction(action);
  action->SetCaption("&Go");
  action->SetCaption("&Go");  // unchanged: nothing
  action->SetEnabled(false);
  action->SetShortCut(TextToShortCut("Ctrl+G"));
  link.captionLinked = false;  // the client set its own caption
  action->SetCaption("Stop");
  // Four caption calls leave one entry: the repeat changed nothing and "Stop" came after the link
  // was cut. The other two entries show that enabling and short-cuts are pushed in call order.
  EXPECT_EQ(link.seen, (std::vector<std::string>{"caption &Go", "disabled", "shortcut Ctrl+G"}));
  EXPECT_EQ(action->ClientCount(), 1);
  action->Free();  // the link lets go first
  // The link lives on the stack and outlasts the action, so a pointer left behind here would
  // dangle.
  EXPECT_EQ(link.Action(), nullptr);
}

TEST(Actions, ListDecidesFirstThenTheActionsHandler) {
  TComponent form(nullptr);
  auto* list = new TActionList(&form);
  auto* action = new TAction(&form);
  action->SetActionList(list);
  std::vector<std::string> log;
  action->OnExecute = [&](TObject*) { log.push_back("action"); };
  action->OnUpdate = [&](TObject*) { log.push_back("update"); };
  list->OnExecute = [&](TBasicAction* a, bool& handled) {
    log.push_back("list");
    // Tag decides whether the list claims the execution: with 0 the action's own handler runs
    // next, with 1 it is skipped.
    handled = a->Tag == 1;
  };
  EXPECT_TRUE(action->Execute());
  action->Tag = 1;
  // Still true although the action's handler did not run: the list handled it.
  EXPECT_TRUE(action->Execute());
  // The first call logs update, list, action; the second stops after list because Tag is 1.
  EXPECT_EQ(log, (std::vector<std::string>{"update", "list", "action", "update", "list"}));

  log.clear();
  action->SetEnabled(false);
  EXPECT_FALSE(action->Execute());  // updated, then refused
  EXPECT_EQ(log, std::vector<std::string>{"update"});
  EXPECT_EQ(list->ActionCount(), 1);
  EXPECT_EQ(action->Index(), 0);
  action->Free();
  EXPECT_EQ(list->ActionCount(), 0);
}

TEST(Actions, AutoCheckAndGroups) {
  TComponent form(nullptr);
  auto* list = new TActionList(&form);
  auto* a = new TAction(&form);
  auto* b = new TAction(&form);
  a->SetActionList(list);
  b->SetActionList(list);
  a->AutoCheck = true;
  // There is no OnExecute here: AutoCheck alone flips Checked on each Execute, to true and back to
  // false.
  a->Execute();
  EXPECT_TRUE(a->Checked());
  a->Execute();
  EXPECT_FALSE(a->Checked());
  a->SetGroupIndex(1);
  b->SetGroupIndex(1);
  a->SetChecked(true);
  // Both actions share a list and group 1, so checking one unchecks the other.
  b->SetChecked(true);
  EXPECT_FALSE(a->Checked());
  EXPECT_TRUE(b->Checked());
}

TEST(Actions, ImagesAreForgottenWhenTheyGo) {
  TComponent form(nullptr);
  TComponent otherForm(nullptr);
  auto* list = new TActionList(&form);
  // Owned by another form than the list, so the list must hear of the release across owners.
  auto* images = new TComponent(&otherForm);
  int changes = 0;
  list->OnChange = [&](TObject*) { ++changes; };
  list->SetImages(images);
  images->Free();
  EXPECT_EQ(list->Images(), nullptr);
  // One change for setting the images and one for losing them.
  EXPECT_EQ(changes, 2);
  // The form frees the list after the local counter is gone, as locals are destroyed in reverse
  // order; a handler still set could write to it then.
  list->OnChange = nullptr;
}

TEST(Colors, NamesValuesAndTableOrder) {
  std::vector<std::string> names;
  GetColorValues([&](const std::string& name) { names.push_back(name); });
  // An assertion, not an expectation, because the fixed indices below reach up to 51.
  ASSERT_EQ(names.size(), 52u);
  EXPECT_EQ(names[0], "clBlack");
  EXPECT_EQ(names[15], "clWhite");
  EXPECT_EQ(names[16], "clMoneyGreen");
  EXPECT_EQ(names[20], "clActiveBorder");
  EXPECT_EQ(names[29], "clDefault");
  EXPECT_EQ(names[45], "clNone");
  EXPECT_EQ(names[47], "cl3DDkShadow");
  EXPECT_EQ(names[51], "clWindowText");
  // The round trip also shows that no two listed names share a value, since ColorToString can
  // answer with only one of them.
  for (const std::string& name : names) EXPECT_EQ(ColorToString(StringToColor(name)), name);

  EXPECT_EQ(StringToColor("clbtnface"), TColor(0x8000000F));
  EXPECT_EQ(StringToColor("$00FF8000"), 0x00FF8000);
  EXPECT_EQ(StringToColor("$FF000000"), TColor(0xFF000000u));
  // Without "$" the text is decimal: 255 is 0x0000FF, and red sits in the lowest byte of a TColor.
  EXPECT_EQ(StringToColor("255"), clRed);
  EXPECT_EQ(ColorToString(0x123456), "$00123456");
  EXPECT_EQ(ColorToString(clSilver), "clSilver");
  EXPECT_THROW(StringToColor("clBogus"), EConvertError);
  EXPECT_EQ(clMoneyGreen, 0xC0DCC0);
  EXPECT_EQ(ColorToRGB(clRed), 0x0000FFu);
  // A system colour carries an index, not a colour: 0x8000000F stands for index 15, looked up when
  // the RGB value is needed.
  EXPECT_EQ(ColorToRGB(clBtnFace), GetSysColor(COLOR_BTNFACE));
}

TEST(Messages, NumbersTheSystemRelies) {
  // The static_asserts in the header hold the rest.
  EXPECT_EQ(CM_CANCELMODE, 0xB004u);
  // A CN_ number is 0xBC00 plus the window message: WM_COMMAND is 0x0111, which gives 0xBD11;
  // WM_DRAWITEM is 0x002B, which gives 0xBC2B.
  EXPECT_EQ(CN_COMMAND, 0xBD11u);
  EXPECT_EQ(CN_DRAWITEM, 0xBC2Bu);
  EXPECT_FALSE(vcl_messages::IsFixedElsewhere(CM_MOUSEENTER));
  EXPECT_TRUE(vcl_messages::IsFixedElsewhere(0xBC4B));
  EXPECT_TRUE(vcl_messages::IsFixedElsewhere(1260));
}

}  // namespace
