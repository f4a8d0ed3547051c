// Menu trees: building and freeing them, access keys, lines, radio groups, action links, clicks,
// short cuts from key messages, command dispatch, and popup menus shown through the recording
// presenter with an item chosen and delivered by the message pump.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vcl/ImgList.h"
#include "vcl/MenuPresenter.h"
#include "vcl/Menus.h"
#include "win32/Log.h"
#include "win32/MessageLoop.h"

namespace {

constexpr WORD kVkDelete = 0x2E;
constexpr WORD kVkF2 = 0x71;

// A form-like owner with a log of what its menu items did.
class MenuTest : public ::testing::Test {
 protected:
  // The first pump delivers messages still queued from an earlier test, so they cannot be mistaken
  // for this test's clicks.
  void SetUp() override {
    previousSink_ = platform::SetLogSink([this](std::string_view, std::string_view line) { log_.emplace_back(line); });
    platform::ProcessMessages();
  }
  // The key state query and the log sink are process-wide, so both are put back for the next test.
  // The queue is drained while the fixture is alive, because pending commands may run handlers
  // that write to its members. The sink holds a pointer to the fixture and has to be replaced
  // before the fixture is destroyed.
  void TearDown() override {
    SetKeyStateQuery(nullptr);
    platform::ProcessMessages();
    platform::SetLogSink(previousSink_);
  }

  // An item owned by the form under `parent`, recording its clicks as its caption.
  TMenuItem* AddItem(TMenuItem* parent, const std::string& caption, TShortCut shortCut = 0) {
    // The form owns the item, while the parent gives it its place in the tree. These are separate
    // links: taking an item out of its parent leaves it owned by the form.
    auto* item = new TMenuItem(&form_);
    item->SetCaption(caption);
    item->SetShortCut(shortCut);
    // The caption is read from the sender at the time of the click, with its ampersand. An item
    // added as "&Built-in" is therefore recorded as "&Built-in", though presenter paths leave the
    // ampersand out.
    item->OnClick = [this](TObject* sender) { clicks_.push_back(static_cast<TMenuItem*>(sender)->Caption()); };
    parent->Add(item);
    return item;
  }

  // The captions of the visible sub-items of `item`.
  static std::vector<std::string> VisibleCaptions(const TMenuItem* item) {
    std::vector<std::string> result;
    for (int i = 0; i < item->Count(); ++i) {
      if (item->Items(i)->Visible()) result.push_back(item->Items(i)->Caption());
    }
    return result;
  }

  // Alt travels inside the message, in KeyData. Ctrl and Shift do not: they come from the function
  // given to SetKeyStateQuery, so one message can give different results as that function changes.
  static TWMKey KeyDown(WORD key, bool alt = false) {
    TWMKey message;
    message.Msg = 0x0100;
    message.CharCode = key;
    message.KeyData = alt ? kKeyDataAltDown : 0;
    return message;
  }

  TComponent form_{nullptr};
  std::vector<std::string> clicks_;
  std::vector<std::string> log_;

 private:
  platform::LogSink previousSink_;
};

// A held key is reported by the high bit of the 16-bit result, the convention of GetKeyState.
// Every other key reads as up.
std::int16_t CtrlDown(int key) { return key == 0x11 ? std::int16_t(0x8000) : 0; }
std::int16_t ShiftDown(int key) { return key == 0x10 ? std::int16_t(0x8000) : 0; }

TEST_F(MenuTest, TreeInsertDeleteRemoveAndIndexes) {
  auto* menu = new TPopupMenu(&form_);
  TMenuItem* a = AddItem(menu->Items(), "&Add");
  TMenuItem* c = AddItem(menu->Items(), "&Clear");
  auto* b = new TMenuItem(&form_);
  b->SetCaption("&Browse");
  // Inserting at 1 puts Browse between Add and Clear, so Clear moves from index 1 to 2.
  menu->Items()->Insert(1, b);
  EXPECT_EQ(VisibleCaptions(menu->Items()), (std::vector<std::string>{"&Add", "&Browse", "&Clear"}));
  EXPECT_EQ(menu->Items()->IndexOf(c), 2);
  EXPECT_EQ(b->MenuIndex(), 1);
  EXPECT_EQ(b->Parent(), menu->Items());
  EXPECT_EQ(b->GetParentMenu(), menu);
  // The search ignores both the ampersand and the letter case, so "browse" matches the caption
  // "&Browse".
  EXPECT_EQ(menu->Items()->Find("browse"), b);
  EXPECT_EQ(menu->Items()->Find("Missing"), nullptr);

  // The order goes from Add, Browse, Clear to Clear, Add, Browse. Removing Add leaves Clear,
  // Browse, and Delete(0) then takes out Clear, the item whose owner is checked at the end.
  c->SetMenuIndex(0);
  EXPECT_EQ(menu->Items()->Items(0), c);
  menu->Items()->Remove(a);
  EXPECT_EQ(a->Parent(), nullptr);
  EXPECT_EQ(a->GetParentMenu(), nullptr);
  EXPECT_EQ(menu->Items()->Count(), 2);
  menu->Items()->Delete(0);
  EXPECT_EQ(menu->Items()->Count(), 1);
  // Taken out, not freed: the form still owns them.
  EXPECT_EQ(form_.FindComponent(""), nullptr);
  EXPECT_EQ(c->Owner(), &form_);
}

TEST_F(MenuTest, InsertingTwiceOrOutOfRangeRaises) {
  auto* menu = new TPopupMenu(&form_);
  TMenuItem* file = AddItem(menu->Items(), "File");
  TMenuItem* open = AddItem(file, "Open");
  auto* loose = new TMenuItem(&form_);
  // A refused insertion must leave the tree as it was. After all these attempts File still holds
  // just Open, and the loose item still has no parent. Accepting File under Open or under itself
  // would make a cycle, and a walk down the tree would never end.
  EXPECT_THROW(menu->Items()->Add(open), EMenuError);  // already has a parent
  EXPECT_THROW(open->Add(file), EMenuError);           // its own parent
  EXPECT_THROW(file->Add(file), EMenuError);           // itself
  EXPECT_THROW(file->Add(menu->Items()), EMenuError);  // a menu's top item
  EXPECT_THROW(file->Insert(5, loose), EMenuError);    // past the end
  EXPECT_THROW(file->Items(1), EMenuError);
  EXPECT_THROW(file->Remove(loose), EMenuError);
  EXPECT_EQ(file->Count(), 1);
  EXPECT_EQ(loose->Parent(), nullptr);
}

TEST_F(MenuTest, FreeingItemsAndMenusInAnyOrderLeavesNoDanglingItem) {
  auto* menu = new TPopupMenu(&form_);
  TMenuItem* file = AddItem(menu->Items(), "File");
  TMenuItem* open = AddItem(file, "Open");
  AddItem(file, "Save");
  open->Free();  // leaves its parent
  EXPECT_EQ(file->Count(), 1);
  file->Clear();  // frees the sub-items, which leave the form
  EXPECT_EQ(file->Count(), 0);
  // The count is taken after Clear has freed Save, so the difference of one that follows measures
  // File alone.
  const int components = form_.ComponentCount();
  file->Free();
  EXPECT_EQ(menu->Items()->Count(), 0);
  EXPECT_EQ(form_.ComponentCount(), components - 1);
  // The menu frees its remaining tree, even items owned elsewhere.
  TMenuItem* help = AddItem(menu->Items(), "Help");
  AddItem(help, "About");
  menu->Free();
  EXPECT_EQ(form_.ComponentCount(), 0);
}

TEST_F(MenuTest, CommandIdsAreUniqueAndReusedAfterTheItemGoes) {
  auto* menu = new TPopupMenu(&form_);
  TMenuItem* a = AddItem(menu->Items(), "A");
  TMenuItem* b = AddItem(menu->Items(), "B");
  EXPECT_NE(a->Command(), 0);
  EXPECT_NE(a->Command(), b->Command());
  // The id is copied before Free, since the item cannot be read afterwards. It goes back into use
  // for the next item, so a stored id identifies an item only while that item lives: here A's
  // number ends up meaning C.
  const WORD freed = a->Command();
  a->Free();
  TMenuItem* c = AddItem(menu->Items(), "C");
  EXPECT_EQ(c->Command(), freed);
}

TEST(MenuCaptions, AccessKeysAndLines) {
  struct Case {
    const char* caption;
    const char* stripped;
    char hotkey;
  };
  // A doubled ampersand stands for a literal one, and a single ampersand marks the character after
  // it. In "&&&Bold" the first two give "&" and the third marks B, so the text is "&Bold" and the
  // key is B. An ampersand with nothing after it is dropped and gives no key.
  const Case cases[] = {
      {"&Open", "Open", 'O'},
      {"Save &As...", "Save As...", 'A'},
      {"Fish && Chips", "Fish & Chips", 0},
      {"&&&Bold", "&Bold", 'B'},
      {"Trailing&", "Trailing", 0},
      {"-", "-", 0},
      {"", "", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CaptionWithoutHotkey(c.caption), c.stripped) << c.caption;
    EXPECT_EQ(GetHotkey(c.caption), c.hotkey) << c.caption;
  }
  TMenuItem item(nullptr);
  item.SetCaption("-");
  EXPECT_TRUE(item.IsLine());
  // A line is recognised by the exact caption "-". One trailing space makes it an ordinary item.
  item.SetCaption("- ");
  EXPECT_FALSE(item.IsLine());
}

TEST_F(MenuTest, RethinkLinesHidesLeadingTrailingAndDoubledLines) {
  struct Case {
    const char* name;
    std::vector<std::string> captions;  // a leading "!" makes the item hidden
    std::vector<std::string> visible;
    bool changed;
  };
  // Hidden items count as absent when lines are judged. In A, -, !X, -, B the two lines become
  // neighbours once X is skipped, so one of them is hidden. The pass also shows lines again: a
  // line hidden by hand between two visible items returns, so hiding a line directly does not
  // survive the pass.
  const Case cases[] = {
      {"plain", {"A", "-", "B"}, {"A", "-", "B"}, false},
      {"leading and trailing", {"-", "A", "-", "B", "-"}, {"A", "-", "B"}, true},
      {"doubled", {"A", "-", "-", "B"}, {"A", "-", "B"}, true},
      {"line between hidden items", {"A", "-", "!X", "-", "B"}, {"A", "-", "B"}, true},
      {"group hidden at the end", {"A", "-", "!X", "!Y"}, {"A"}, true},
      {"only lines", {"-", "-"}, {}, true},
      {"hidden line comes back", {"A", "!-", "B"}, {"A", "-", "B"}, true},
  };
  for (const Case& c : cases) {
    auto* menu = new TPopupMenu(&form_);
    for (const std::string& caption : c.captions) {
      TMenuItem* item = AddItem(menu->Items(), caption[0] == '!' ? caption.substr(1) : caption);
      if (caption[0] == '!') item->SetVisible(false);
    }
    // The result tells whether the pass changed the visibility of a line. The captions are
    // collected before the second pass, so they show the effect of the first one by itself. The
    // second pass has to return false, because the layout is already settled.
    const bool changed = menu->Items()->RethinkLines();
    std::vector<std::string> visible = VisibleCaptions(menu->Items());
    EXPECT_EQ(visible, c.visible) << c.name;
    EXPECT_EQ(changed, c.changed) << c.name;
    EXPECT_FALSE(menu->Items()->RethinkLines()) << c.name << ": a second pass changes nothing";
    menu->Free();
  }
}

TEST_F(MenuTest, LineReductionFollowsTheMenuUnlessTheItemSaysOtherwise) {
  auto* menu = new TPopupMenu(&form_);
  TMenuItem* sub = AddItem(menu->Items(), "Sub");
  EXPECT_TRUE(sub->IsLineReduced());
  // The item has no setting of its own yet, so it takes the menu's value. Once it is set to
  // maAutomatic, its own value wins over the menu's maManual.
  menu->SetAutoLineReduction(maManual);
  EXPECT_FALSE(sub->IsLineReduced());
  sub->SetAutoLineReduction(maAutomatic);
  EXPECT_TRUE(sub->IsLineReduced());

  // Popup reduces lines only when the menu does.
  platform::ScopedService<platform::RecordingMenuPresenter> presenter;
  // The new line is the last item, so reduction would hide it. Sub is still maAutomatic at this
  // point, yet the line is shown: the top level follows the menu's setting and not that of an item
  // in it. Switching the menu to maAutomatic removes the line at the next popup.
  AddItem(menu->Items(), "-");
  menu->Popup(0, 0);
  EXPECT_EQ(presenter->shown.back().items, (std::vector<std::string>{"Sub", "-"}));
  menu->SetAutoLineReduction(maAutomatic);
  menu->Popup(0, 0);
  EXPECT_EQ(presenter->shown.back().items, (std::vector<std::string>{"Sub"}));
}

TEST_F(MenuTest, CheckingARadioItemUnchecksItsGroupOnly) {
  auto* menu = new TPopupMenu(&form_);
  std::vector<TMenuItem*> items;
  for (const char* caption : {"Large", "Small", "List", "Details", "Sorted"}) {
    items.push_back(AddItem(menu->Items(), caption));
  }
  for (int i = 0; i < 4; ++i) {
    items[size_t(i)]->SetRadioItem(true);
    items[size_t(i)]->SetGroupIndex(1);
  }
  // Details leaves group 1, so checking it does not disturb Large, Small and List. The marks go
  // 00011 after Sorted and Details, 10011 after Large, and 01011 after Small, which unchecks
  // Large.
  items[3]->SetGroupIndex(2);  // a group of its own
  items[4]->SetChecked(true);  // not a radio item
  items[3]->SetChecked(true);
  items[0]->SetChecked(true);
  items[1]->SetChecked(true);
  auto checked = [&] {
    std::string result;
    for (TMenuItem* item : items) result += item->Checked() ? '1' : '0';
    return result;
  };
  EXPECT_EQ(checked(), "01011");
  // Joining the group with a check mark unchecks the others of the new group.
  items[3]->SetGroupIndex(1);
  EXPECT_EQ(checked(), "00011");
  // AutoCheck: a click checks a radio item and never unchecks it; a plain item toggles.
  items[0]->AutoCheck = true;
  // The first click checks Large and unchecks Details, now in the same group. The second click
  // leaves Large checked, where a plain item such as Sorted would toggle off.
  items[0]->Click();
  items[0]->Click();
  EXPECT_EQ(checked(), "10001");
  items[4]->AutoCheck = true;
  items[4]->Click();
  EXPECT_EQ(checked(), "10000");
}

TEST_F(MenuTest, ClickRunsOnClickOrTheActionAndNothingWhenDisabled) {
  auto* actions = new TActionList(&form_);
  auto* action = new TAction(&form_);
  action->SetActionList(actions);
  action->SetCaption("&Go");
  int executed = 0;
  action->OnExecute = [&](TObject*) { ++executed; };

  auto* menu = new TPopupMenu(&form_);
  auto* viaAction = new TMenuItem(&form_);
  viaAction->SetAction(action);
  menu->Items()->Add(viaAction);
  EXPECT_EQ(viaAction->Caption(), "&Go");
  viaAction->Click();
  EXPECT_EQ(executed, 1);
  EXPECT_EQ(action->ActionComponent, nullptr);  // set only while the action runs

  TMenuItem* own = AddItem(menu->Items(), "Own");
  // AddItem has already given this item a click handler, which the next line replaces. The item
  // then has both an action and a handler, the case where one has to take precedence.
  own->SetAction(action);
  own->OnClick = [&](TObject*) { clicks_.push_back("own handler"); };
  own->Click();  // its own handler wins over the action
  EXPECT_EQ(executed, 1);
  EXPECT_EQ(clicks_, std::vector<std::string>{"own handler"});

  // Disabling the action disables both linked items. The item with its own handler is silenced
  // too, so having a handler gives precedence in a click but no independence from the action's
  // enabled state.
  action->SetEnabled(false);
  EXPECT_FALSE(viaAction->Enabled());
  viaAction->Click();
  own->Click();
  EXPECT_EQ(executed, 1);
  EXPECT_EQ(clicks_.size(), 1u);
}

TEST_F(MenuTest, ItemPropertiesFollowTheActionWhileTheyHoldItsValues) {
  auto* action = new TAction(&form_);
  action->SetCaption("Preview");
  action->SetHint("Preview the job");
  action->SetShortCut(TShortCut(scCtrl | 'P'));
  action->SetImageIndex(3);
  auto* item = new TMenuItem(&form_);
  item->SetAction(action);
  EXPECT_EQ(item->Caption(), "Preview");
  EXPECT_EQ(item->Hint(), "Preview the job");
  EXPECT_EQ(item->ShortCut(), TShortCut(scCtrl | 'P'));
  EXPECT_EQ(item->ImageIndex(), 3);

  action->SetCaption("Stop preview");
  action->SetChecked(true);
  action->SetVisible(false);
  EXPECT_EQ(item->Caption(), "Stop preview");
  EXPECT_TRUE(item->Checked());
  EXPECT_FALSE(item->Visible());

  // An item given its own caption keeps it.
  item->SetCaption("Preview / Stop");
  action->SetCaption("Preview");
  EXPECT_EQ(item->Caption(), "Preview / Stop");
  action->SetImageIndex(4);
  EXPECT_EQ(item->ImageIndex(), 4);

  // The action goes: the item keeps its state and forgets the action.
  action->Free();
  EXPECT_EQ(item->Action(), nullptr);
  EXPECT_EQ(item->Caption(), "Preview / Stop");
  item->Click();  // nothing to run, no crash
}

TEST_F(MenuTest, LoadedItemKeepsItsOwnCaptionAndTakesTheActionsOtherwise) {
  // While the form is loading, SetAction must not overwrite what the item has already been given.
  // The caption of the first item is set before its action and survives. The second item has no
  // caption and takes "&Help Topics". The short cut was not set on the first item, so it comes
  // from the action.
  form_.BeginLoading();
  auto* action = new TAction(&form_);
  action->SetCaption("&Help Topics");
  action->SetShortCut(0x70);  // F1
  auto* named = new TMenuItem(&form_);
  named->SetCaption("Add Video Files");
  named->SetAction(action);
  auto* plain = new TMenuItem(&form_);
  plain->SetAction(action);
  form_.EndLoading();
  EXPECT_EQ(named->Caption(), "Add Video Files");
  EXPECT_EQ(plain->Caption(), "&Help Topics");
  EXPECT_EQ(named->ShortCut(), 0x70);
}

TEST_F(MenuTest, InitiateActionLetsTheActionUpdateTheItem) {
  auto* action = new TAction(&form_);
  bool canRun = false;
  // The handler changes the action, not the item. InitiateAction on the item runs this update, and
  // the new enabled state then reaches the item through the action link. Since canRun is captured
  // by reference, the second call sees its new value.
  action->OnUpdate = [&](TObject* sender) { static_cast<TAction*>(sender)->SetEnabled(canRun); };
  auto* item = new TMenuItem(&form_);
  item->SetAction(action);
  item->InitiateAction();
  EXPECT_FALSE(item->Enabled());
  canRun = true;
  item->InitiateAction();
  EXPECT_TRUE(item->Enabled());
}

TEST_F(MenuTest, ShortCutOfAKeyMessageClicksTheItemWhereverItIs) {
  auto* menu = new TPopupMenu(&form_);
  AddItem(menu->Items(), "Add Video Files", kVkF2);
  TMenuItem* edit = AddItem(menu->Items(), "Edit");
  std::vector<std::string> order;
  // Edit and Delete get handlers that write to one shared list, because the order of the two calls
  // is what matters. Their clicks therefore do not appear in clicks_, which explains the count of
  // 2 at the end: F2 and Select all.
  edit->OnClick = [&](TObject*) { order.push_back("Edit opened"); };
  TMenuItem* remove = AddItem(edit, "Delete", TShortCut(scCtrl | kVkDelete));
  remove->OnClick = [&](TObject*) { order.push_back("Delete"); };
  AddItem(menu->Items(), "Select all", TShortCut(scAlt | 'A'));

  TWMKey f2 = KeyDown(kVkF2);
  EXPECT_TRUE(menu->IsShortCut(f2));
  EXPECT_EQ(clicks_, std::vector<std::string>{"Add Video Files"});

  TWMKey del = KeyDown(kVkDelete);
  EXPECT_FALSE(menu->IsShortCut(del));  // Ctrl is not held
  SetKeyStateQuery(&CtrlDown);
  EXPECT_TRUE(menu->IsShortCut(del));
  EXPECT_EQ(order, (std::vector<std::string>{"Edit opened", "Delete"}));  // the parent hears first
  // The same message that matched under Ctrl is refused under Shift alone. The key state is looked
  // up at each call and not kept from the earlier match.
  SetKeyStateQuery(&ShiftDown);
  EXPECT_FALSE(menu->IsShortCut(del));
  SetKeyStateQuery(nullptr);

  TWMKey altA = KeyDown('A', /*alt=*/true);
  EXPECT_TRUE(menu->IsShortCut(altA));
  EXPECT_EQ(clicks_.back(), "Select all");

  // A disabled item takes its key and does nothing.
  menu->Items()->Items(0)->SetEnabled(false);
  // The result means that the key was consumed, not that something ran. A caller that sees true
  // should not pass the key on, even though the item is disabled.
  EXPECT_TRUE(menu->IsShortCut(f2));
  EXPECT_EQ(clicks_.size(), 2u);
}

TEST_F(MenuTest, ShortCutHandlerThatRebuildsTheMenuIsSafe) {
  auto* menu = new TPopupMenu(&form_);
  TMenuItem* recent = AddItem(menu->Items(), "Recent");
  AddItem(recent, "first.avi", TShortCut(scAlt | '1'));
  recent->OnClick = [&](TObject*) {
    // Rebuilds its sub-menu on demand, freeing the item the key was found on.
    recent->Clear();
    AddItem(recent, "second.avi", TShortCut(scAlt | '1'));
  };
  // The search first finds first.avi, then clicks its parent Recent, whose handler frees that item
  // and adds second.avi with the same short cut. The pointer found first is dangling by then, so
  // the key has to be looked up again after the parent's handler returns. Clicking the old pointer
  // would be a use after free.
  TWMKey key = KeyDown('1', true);
  EXPECT_TRUE(menu->IsShortCut(key));
  EXPECT_EQ(clicks_, std::vector<std::string>{"second.avi"});
}

TEST_F(MenuTest, DispatchCommandAndFindItem) {
  auto* menu = new TMainMenu(&form_);
  TMenuItem* file = AddItem(menu->Items(), "File");
  TMenuItem* open = AddItem(file, "Open", TShortCut(scCtrl | 'O'));
  TMenuItem* exit = AddItem(file, "Exit");
  EXPECT_EQ(menu->FindItem(open->Command(), fkCommand), open);
  EXPECT_EQ(menu->FindItem(TShortCut(scCtrl | 'O'), fkShortCut), open);
  // File and Exit have no short cut, which is stored as 0. The value 0 has to be refused, or this
  // search would return one of them.
  EXPECT_EQ(menu->FindItem(0, fkShortCut), nullptr);
  // A number is compared only with the kind of value asked for, so a valid command id finds
  // nothing when it is looked up as a handle.
  EXPECT_EQ(menu->FindItem(open->Command(), fkHandle), nullptr);
  EXPECT_TRUE(menu->DispatchCommand(exit->Command()));
  EXPECT_EQ(clicks_, std::vector<std::string>{"Exit"});
  auto* other = new TPopupMenu(&form_);
  // A menu answers false for a command that is not in its own tree, which lets a caller offer the
  // command to several menus in turn.
  EXPECT_FALSE(other->DispatchCommand(exit->Command()));
  EXPECT_FALSE(menu->DispatchCommand(0));
}

TEST_F(MenuTest, ChangesReachTheMenusOnChange) {
  auto* menu = new TPopupMenu(&form_);
  std::vector<std::pair<std::string, bool>> changes;
  menu->OnChange = [&](TObject*, TMenuItem* source, bool rebuild) {
    changes.emplace_back(source ? source->Caption() : "", rebuild);
  };
  TMenuItem* item = AddItem(menu->Items(), "Item");
  // Building the menu may report changes of its own, so the list is emptied to leave just the two
  // that follow.
  changes.clear();
  item->SetEnabled(false);
  // The event comes after the new caption is stored, since the handler reads "Renamed" from the
  // source. A caption change asks for a rebuild, while a change of the enabled state does not.
  item->SetCaption("Renamed");
  EXPECT_EQ(changes, (std::vector<std::pair<std::string, bool>>{{"Item", false}, {"Renamed", true}}));
}

TEST_F(MenuTest, ImagesAndBitmapAndOwnerDrawing) {
  auto* images = new TImageList(&form_);
  auto* menu = new TPopupMenu(&form_);
  menu->SetImages(images);
  EXPECT_EQ(menu->Images(), images);
  // The menu refers to the image list without owning it. Freeing the list must clear that
  // reference, or the menu would keep a dangling pointer.
  images->Free();
  EXPECT_EQ(menu->Images(), nullptr);

  TMenuItem* item = AddItem(menu->Items(), "Painted");
  EXPECT_FALSE(item->HasBitmap());
  item->Bitmap();
  EXPECT_FALSE(item->HasBitmap());  // made empty on first use
  TObject skinItem;
  TObject* drawnBy = nullptr;
  bool lit = false;
  item->OnDrawItem = [&](TObject* sender, TCanvas*, const TRect&, bool selected) {
    drawnBy = sender;
    lit = selected;
  };
  // The sender that the handler receives is the object passed in here, not the menu item. A skin
  // can thus draw through the item's handler under its own identity. The null canvas is harmless
  // because this handler does not use it.
  item->DrawItem(&skinItem, nullptr, Rect(0, 0, 10, 10), true);
  EXPECT_EQ(drawnBy, &skinItem);
  EXPECT_TRUE(lit);
  int width = 0, height = 0;
  item->OnMeasureItem = [](TObject*, TCanvas*, int& w, int& h) {
    w = 120;
    h = 22;
  };
  // The sizes are passed by reference, so the handler's 120 and 22 replace the zeros directly.
  item->MeasureItem(nullptr, nullptr, width, height);
  EXPECT_EQ(width, 120);
  EXPECT_EQ(height, 22);
}

TEST_F(MenuTest, OneDefaultItemPerLevel) {
  auto* menu = new TPopupMenu(&form_);
  TMenuItem* a = AddItem(menu->Items(), "A");
  TMenuItem* b = AddItem(menu->Items(), "B");
  a->SetDefault(true);
  // Setting the mark on B takes it away from A, its sibling, without a separate call.
  b->SetDefault(true);
  EXPECT_FALSE(a->Default());
  EXPECT_TRUE(b->Default());
}

// ---- popup menus ----

TEST_F(MenuTest, PopupShowsThroughThePresenterAndTheChosenItemIsClickedByThePump) {
  platform::ScopedService<platform::RecordingMenuPresenter> presenter;
  auto* menu = new TPopupMenu(&form_);
  menu->Alignment = paRight;
  AddItem(menu->Items(), "&Add Video Files", kVkF2);
  AddItem(menu->Items(), "-");
  TMenuItem* mode = AddItem(menu->Items(), "Decoding Mode...");
  AddItem(mode, "DirectShow");
  AddItem(mode, "&Built-in");
  TMenuItem* stop = AddItem(menu->Items(), "Stop");
  stop->SetEnabled(false);
  AddItem(menu->Items(), "-");
  std::vector<std::string> events;
  menu->OnPopup = [&](TObject* sender) { events.push_back(sender == menu ? "popup" : "?"); };

  // The choice has to be queued before Popup, which uses it while the menu is being shown. A slash
  // separates the levels, and each part matches a caption without regard to case or the ampersand.
  presenter->choices.push_back("decoding mode.../built-in");
  menu->Popup(120, 45);
  EXPECT_EQ(events, std::vector<std::string>{"popup"});
  ASSERT_EQ(presenter->shown.size(), 1u);
  const auto& shown = presenter->shown[0];
  EXPECT_EQ(shown.menu, menu);
  EXPECT_EQ(shown.x, 120);
  EXPECT_EQ(shown.y, 45);
  EXPECT_EQ(shown.alignment, paRight);
  // The presenter records the top level as a user would see it: no ampersands, the short cut after
  // a tab, and disabled items marked. The last line is missing because nothing visible follows it,
  // and the sub-items of Decoding Mode are not listed.
  EXPECT_EQ(shown.items, (std::vector<std::string>{"Add Video Files\tF2", "-", "Decoding Mode...", "Stop (disabled)"}));
  EXPECT_EQ(menu->PopupPoint().x, 120);
  // The choice arrives through the queue, as a shown menu's command does.
  EXPECT_TRUE(clicks_.empty());
  platform::ProcessMessages();
  EXPECT_EQ(clicks_, std::vector<std::string>{"&Built-in"});

  // Disabled items, lines and unknown paths cannot be chosen.
  EXPECT_FALSE(presenter->Choose("Stop"));
  EXPECT_FALSE(presenter->Choose("-"));
  EXPECT_FALSE(presenter->Choose("Decoding Mode.../Nothing"));
  // Choose can be called after Popup has returned and acts on the menu shown last. It returns true
  // once the command is queued; the click itself waits for the pump.
  EXPECT_TRUE(presenter->Choose("Add Video Files"));
  platform::ProcessMessages();
  EXPECT_EQ(clicks_.back(), "&Add Video Files");
}

TEST_F(MenuTest, ChosenItemFreedBeforeTheCommandArrivesIsIgnored) {
  platform::ScopedService<platform::RecordingMenuPresenter> presenter;
  auto* menu = new TPopupMenu(&form_);
  TMenuItem* item = AddItem(menu->Items(), "Gone");
  menu->Popup(0, 0);
  ASSERT_TRUE(presenter->Choose("Gone"));
  // The command is already in the queue when its item goes. Delivery must find the target again
  // and drop the command when there is none, as it cannot rely on the item still existing.
  item->Free();
  platform::ProcessMessages();
  EXPECT_TRUE(clicks_.empty());
  // And a menu freed meanwhile.
  TMenuItem* again = AddItem(menu->Items(), "Again");
  // PostMenuCommand queues the command directly, with no popup and no presenter involved. Freeing
  // the menu also frees this item, so the command again arrives with no target.
  ASSERT_TRUE(PostMenuCommand(again));
  menu->Free();
  platform::ProcessMessages();
  EXPECT_TRUE(clicks_.empty());
}

TEST_F(MenuTest, PopupUpdatesActionsFirstAndTheHandlerMayFreeTheMenu) {
  platform::ScopedService<platform::RecordingMenuPresenter> presenter;
  auto* action = new TAction(&form_);
  action->SetCaption("Go");
  // The action's update has to run before the items are handed to the presenter. Otherwise the
  // recorded text would be "Go" without the disabled mark.
  action->OnUpdate = [](TObject* sender) { static_cast<TAction*>(sender)->SetEnabled(false); };
  auto* menu = new TPopupMenu(&form_);
  auto* item = new TMenuItem(&form_);
  item->SetAction(action);
  menu->Items()->Add(item);
  menu->Popup(1, 2);
  EXPECT_EQ(presenter->shown.back().items, std::vector<std::string>{"Go (disabled)"});

  TMenuItem* close = AddItem(menu->Items(), "Close");
  // Freeing the menu also frees Close, the item whose handler is running. The code that delivers
  // the click must not touch the item or the menu after the handler returns. The action survives
  // because the form owns it.
  close->OnClick = [&](TObject*) { menu->Free(); };
  presenter->choices.push_back("Close");
  menu->Popup(0, 0);
  platform::ProcessMessages();
  EXPECT_EQ(form_.FindComponent("x"), nullptr);
  EXPECT_EQ(form_.ComponentCount(), 1);  // only the action is left
}

TEST_F(MenuTest, PopupComponentIsClearedWhenItGoes) {
  auto* menu = new TPopupMenu(&form_);
  auto* control = new TComponent(&form_);
  menu->SetPopupComponent(control);
  EXPECT_EQ(menu->PopupComponent(), control);
  control->Free();
  EXPECT_EQ(menu->PopupComponent(), nullptr);
}

TEST_F(MenuTest, WithoutAPresenterNothingIsShownAndALineIsLogged) {
  auto* menu = new TPopupMenu(&form_);
  menu->SetName("FileListPopupMenu");
  AddItem(menu->Items(), "Item");
  menu->Popup(5, 6);
  ASSERT_FALSE(log_.empty());
  // With no presenter installed, Popup reports the menu by name through the log sink set up by the
  // fixture. The pump that follows shows that no command was queued either.
  EXPECT_NE(log_.back().find("FileListPopupMenu"), std::string::npos);
  platform::ProcessMessages();
  EXPECT_TRUE(clicks_.empty());
}

TEST_F(MenuTest, VirtualPopupCanBeReplaced) {
  // A skin's popup menu replaces how the menu is shown.
  class TSkinnedPopup : public TPopupMenu {
   public:
    using TPopupMenu::TPopupMenu;
    // DoPopup raises OnPopup, which a replacement has to do itself because it does not call the
    // inherited Popup. Skipping the inherited method is also why the presenter records nothing.
    void Popup(int x, int y) override {
      DoPopup(this);
      shownAt = Point(x, y);
    }
    TPoint shownAt;
  };
  platform::ScopedService<platform::RecordingMenuPresenter> presenter;
  auto* menu = new TSkinnedPopup(&form_);
  bool popped = false;
  menu->OnPopup = [&](TObject*) { popped = true; };
  // The call goes through the base class, so it reaches the override only because Popup is
  // virtual.
  TPopupMenu* asPopup = menu;
  asPopup->Popup(7, 8);
  EXPECT_TRUE(popped);
  EXPECT_EQ(menu->shownAt.y, 8);
  EXPECT_TRUE(presenter->shown.empty());
}

}  // namespace
