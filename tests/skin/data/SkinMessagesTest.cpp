// The skin-change messages: order of forms, the flags each message sees, what a failed or refused
// load sends (nothing) and keeps (the previous skin, its flags and cursor slots), and the setters.

#include <gtest/gtest.h>

#include "skin/data/ResourceStrData.h"
#include "skin/data/SkinMessages.h"
#include "skin/data/WindowRecords.h"
#include "skintest/RecordingCursorSlots.h"
#include "skintest/SkinBuilder.h"
#include "testsupport/TempDir.h"
#include "vcl/Colors.h"
#include "vcl/Strings.h"

using skintest::PictureSpec;
using skintest::SkinBuilder;

namespace {

// A snapshot taken while the handler runs, since the flags and the control count change between
// the messages of one load and could not be read back afterwards.
struct Received {
  std::string form;
  UINT message;
  bool empty;
  bool loading;
  int controls;
  LPARAM lParam;
};

class SkinMessages : public ::testing::Test {
 protected:
  // A form that records what it receives from `skin`.
  std::unique_ptr<SkinData::ScopedSkinForm> Form(const std::string& name, const TComponent* form = nullptr) {
    // The component is kept in forms_ until the fixture goes, after the test's own locals, so the
    // key stays valid for as long as the registration does. Each one is allocated on its own, so
    // growing the vector does not move it.
    forms_.push_back(std::make_unique<TComponent>(nullptr));
    const TComponent* key = form ? form : forms_.back().get();
    // The name is captured by value because the handler runs long after the caller's string
    // argument may be gone.
    return std::make_unique<SkinData::ScopedSkinForm>(key, [this, name](UINT message, WPARAM wParam, LPARAM lParam) {
      // The sending skin travels in wParam, so one handler can serve whichever skin sends.
      auto* skin = reinterpret_cast<TspSkinData*>(wParam);
      received.push_back(Received{name, message, skin->Empty, skin->Loading, int(skin->ControlRecords.size()), lParam});
    });
  }

  // Writes each delivery as form, colon, number and flags: form a receiving 1226 from a skin that
  // is empty but not loading gives "a:1226E ". The trailing space belongs to the expected texts
  // too.
  std::string Sequence() const {
    std::string text;
    for (const Received& r : received)
      text += r.form + ":" + std::to_string(r.message) + (r.empty ? "E" : "") + (r.loading ? "L" : "") + " ";
    return text;
  }

  testsupport::TempDir dir;
  // Maps a slot number to its cursor handle; a slot that got no cursor reads as null.
  skintest::RecordingCursorSlots slots;
  std::vector<Received> received;

 private:
  std::vector<std::unique_ptr<TComponent>> forms_;
};

}  // namespace

// The owner is registered second yet comes first in each round; the other two keep their order of
// registration. E is gone from the second message on and L from the third, so the last one sees a
// finished skin.
TEST_F(SkinMessages, LoadSendsBeforeChangeAfterToTheOwnerFormFirstWithTheStateTableFlags) {
  TComponent ownerForm(nullptr);
  auto first = Form("first");
  auto owner = Form("owner", &ownerForm);
  auto last = Form("last");
  TspSkinData skin(&ownerForm);
  SkinBuilder builder;
  builder.Control("button", "button");
  ASSERT_TRUE(skin.LoadFromFile(builder.Write(dir.path())));
  EXPECT_EQ("owner:1225EL first:1225EL last:1225EL owner:1226L first:1226L last:1226L owner:1227 first:1227 last:1227 ",
            Sequence());
  for (const Received& r : received) EXPECT_EQ(1000, r.lParam);
  // The records are there from WM_CHANGESKINDATA on, and gone during WM_BEFORECHANGESKINDATA of the next load.
  EXPECT_EQ(0, received[0].controls);
  // Each message goes to three forms, so index 3 is the first delivery of the second message.
  EXPECT_EQ(1, received[3].controls);
}

// The owner was never registered as a form, so nothing is moved to the front. The skin was never
// loaded either, which is why the E flag shows without the L.
TEST_F(SkinMessages, SkinWhoseOwnerIsNoFormSendsOnlyToTheForms) {
  auto a = Form("a");
  auto b = Form("b");
  TComponent notAForm(nullptr);
  TspSkinData skin(&notAForm);
  skin.SendSkinDataMessage(WM_CHANGESKINDATA);
  EXPECT_EQ("a:1226E b:1226E ", Sequence());
}

// Clearing sends the same three messages as a load, but E stays on through all of them and L never
// appears.
TEST_F(SkinMessages, ClearSkinEmptiesFirstSoThatEveryMessageSeesAnEmptySkin) {
  auto a = Form("a");
  TspSkinData skin(nullptr);
  SkinBuilder builder;
  builder.Control("button", "button");
  ASSERT_TRUE(skin.LoadFromFile(builder.Write(dir.path())));
  // Drops the three messages of the load, so that index 0 below is the first message of the clear.
  received.clear();
  skin.ClearSkin();
  EXPECT_EQ("a:1225E a:1226E a:1227E ", Sequence());
  EXPECT_EQ(0, received[0].controls);
  EXPECT_EQ(clBtnFace, skin.SkinColors->cbtnface);  // a cleared skin holds the system colours
  EXPECT_EQ("test skin", skin.skinname);            // descriptive texts are not reset
}

// An absent section is reported by a false result, not by an exception, and is found before the
// old skin is touched.
TEST_F(SkinMessages, MissingRequiredSectionChangesAndSendsNothing) {
  auto a = Form("a");
  TspSkinData skin(nullptr);
  SkinBuilder good;
  good.Control("button", "button");
  ASSERT_TRUE(skin.LoadFromFile(good.Write(dir.path(), "good.ini")));
  for (const char* section : {"VERSION", "PICTURES", "FORMINFO", "SKINOBJECTS", "SKINCONTROLS"}) {
    received.clear();
    SkinBuilder missing;
    missing.Remove(section);
    EXPECT_FALSE(skin.LoadFromFile(missing.Write(dir.path(), "missing.ini"))) << section;
    EXPECT_TRUE(received.empty());
    EXPECT_FALSE(skin.Empty);
    // Index 0 is the button of good.ini, so its records are still in place and not merely the
    // Empty flag.
    EXPECT_EQ(0, skin.GetControlIndex("button"));
  }
  // A section with no key counts as absent; a lower-case header counts as present.
  testsupport::WriteFile(
      dir / "nokeys.ini",
      "[version]\nskinname=x\n[PICTURES]\na=1\n[FORMINFO]\nb=2\n[SKINOBJECTS]\n[SKINCONTROLS]\ncount=0\n");
  EXPECT_FALSE(skin.LoadFromFile(dir / "nokeys.ini"));
  testsupport::WriteFile(
      dir / "lower.ini",
      "[version]\nskinname=x\n[pictures]\na=1\n[forminfo]\nb=2\n[skinobjects]\nCOUNT=0\n[skincontrols]\ncount=0\n");
  EXPECT_TRUE(skin.LoadFromFile(dir / "lower.ini"));
  // A file that cannot be found also gives false here, whereas the compressed loader raises for
  // one.
  EXPECT_FALSE(skin.LoadFromFile(dir / "does-not-exist.ini"));
}

// Once the required sections are present, a value or picture that cannot be read raises an
// exception. The load must therefore finish all its reading before it replaces records, sends
// messages or installs cursors.
TEST_F(SkinMessages, ReadErrorRaisesWithItsCauseAndKeepsThePreviousSkinFlagsAndCursors) {
  auto a = Form("a");
  TspSkinData skin(nullptr);
  SkinBuilder good;
  // Entry 0 with a start index of 3 goes to slot 3, the slot checked after each failing load.
  good.Control("button", "button")
      .File("arrow.cur", skintest::CursorFileBytes())
      .Set("CURSORS", {{"startcursorindex", "3"}, {"cursorscount", "1"}, {"0", "arrow.cur"}});
  ASSERT_TRUE(skin.LoadFromFile(good.Write(dir.path(), "good.ini")));
  ASSERT_NE(nullptr, slots.Get(3));
  // The handle itself is remembered, because a non-null check alone would miss a cursor that a
  // failing load had swapped in.
  const HCURSOR installed = slots.Get(3);

  struct Case {
    const char* what;
    SkinBuilder builder;
    const char* cause;
  };
  std::vector<Case> cases;
  {
    SkinBuilder b;
    // Two numbers do not make a rectangle. The skin also names a good cursor for slot 3, so a
    // loader that installed cursors before parsing the controls would be caught by the handle
    // comparison.
    b.Control("c", "button", {{"skinrect", "1,2"}}).File("other.cur", skintest::CursorFileBytes());
    b.Set("CURSORS", {{"startcursorindex", "3"}, {"cursorscount", "1"}, {"0", "other.cur"}});
    cases.push_back({"bad rectangle", b, "[c] skinrect"});
  }
  {
    SkinBuilder b;
    b.Set("PICTURES", "picture", "missing.bmp");
    cases.push_back({"missing picture", b, "[PICTURES] picture"});
  }
  {
    SkinBuilder b;
    // The content begins with the BMP signature, so it gets past a check of the first two bytes
    // and has to fail in the decoding.
    b.File("liar.bmp", "BM this is not a bitmap at all").Set("PICTURES", "mask", "liar.bmp");
    cases.push_back({"lying picture", b, "[PICTURES] mask"});
  }
  {
    SkinBuilder b;
    b.File("text.bmp", "hello").Set("PICTURES", {{"activepicturescount", "1"}, {"0", "text.bmp"}});
    cases.push_back({"neither BMP nor JPEG", b, "[PICTURES] 0"});
  }
  {
    SkinBuilder b;
    // The count promises one active picture, but no entry 0 is set to go with it.
    b.Set("PICTURES", {{"activepicturescount", "1"}});
    cases.push_back({"empty active picture entry", b, "[PICTURES] 0"});
  }
  {
    SkinBuilder b;
    b.Set("PICTURES", "picture", "../outside.bmp");
    cases.push_back({"unsafe name", b, "leaves the skin's folder"});
  }
  {
    SkinBuilder b;
    // Three numbers where an area needs four; the cause names the entry by its index, 0.
    b.Area("x:1,2,3");
    cases.push_back({"bad area", b, "[SKINAREAS] 0"});
  }
  {
    SkinBuilder b;
    b.Set("FORMINFO", "clientrect", ",,,");
    cases.push_back({"bad form rectangle", b, "[FORMINFO] clientrect"});
  }
  // The cases run one after another against the same skin, so each also shows that the failure
  // before it left the skin usable.
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    received.clear();
    const std::string path = c.builder.Write(dir.path(), "bad.ini");
    try {
      skin.LoadFromFile(path);
      // This records the failure without leaving the loop, so the state checks below still run.
      ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
      // Looks for the section and key inside the message, leaving the wording around them free.
      EXPECT_NE(std::string::npos, e.Message.find(c.cause)) << e.Message;
    }
    EXPECT_TRUE(received.empty());
    EXPECT_FALSE(skin.Empty);
    // Loading must be switched off on the way out of an exception too, or the skin would seem to
    // be loading for good.
    EXPECT_FALSE(skin.Loading);
    EXPECT_EQ(0, skin.GetControlIndex("button"));
    EXPECT_EQ(installed, slots.Get(3));
  }
}

// A cursor's slot is the start index plus its entry number: 5, 6 and 7 here. The broken file
// leaves slot 6 empty instead of moving the next cursor down, and "A.CUR" finds a.cur although the
// case differs.
TEST_F(SkinMessages, CursorFilesFillTheirSlotsAndAnUnloadableOneIsSkipped) {
  TspSkinData skin(nullptr);
  SkinBuilder builder;
  builder.File("a.cur", skintest::CursorFileBytes())
      .File("broken.cur", "not a cursor")
      .Set("CURSORS",
           {{"startcursorindex", "5"}, {"cursorscount", "3"}, {"0", "a.cur"}, {"1", "broken.cur"}, {"2", "A.CUR"}});
  ASSERT_TRUE(skin.LoadFromFile(builder.Write(dir.path())));
  EXPECT_NE(nullptr, slots.Get(5));
  EXPECT_EQ(nullptr, slots.Get(6));
  EXPECT_NE(nullptr, slots.Get(7));
  // The names list keeps the entry whose file could not be loaded, so it stays in step with the
  // slot numbers.
  EXPECT_EQ(3, skin.CursorNames->Count());
}

TEST_F(SkinMessages, SettersSendTheirMessages) {
  auto a = Form("a");
  TspSkinData skin(nullptr);
  // Setting true sends nothing even outside loading; the message comes with the change to false.
  skin.SetSkinnableForm(true);
  EXPECT_TRUE(received.empty());
  skin.SetSkinnableForm(false);
  ASSERT_EQ(1u, received.size());
  EXPECT_EQ(WM_CHANGEFORMSKINNABLE, received[0].message);
  received.clear();
  skin.BeginLoading();
  skin.SetSkinnableForm(true);  // being read from a form description: no message
  EXPECT_TRUE(received.empty());
  TspResourceStrData table(nullptr);
  // Unlike the setter above, this one sends during loading as well, and it does not compare the
  // new table with the old. The two calls with the same pointer therefore give two messages.
  skin.SetResourceStrData(&table);  // also while being read
  skin.EndLoading();
  skin.SetResourceStrData(&table);  // unchanged: sent again
  EXPECT_EQ(2u, received.size());
  for (const Received& r : received) EXPECT_EQ(WM_CHANGERESSTRDATA, r.message);
}

TEST_F(SkinMessages, RemovingTheTextTableClearsTheReference) {
  TspSkinData skin(nullptr);
  auto table = std::make_unique<TspResourceStrData>(nullptr);
  skin.SetResourceStrData(table.get());
  EXPECT_EQ(table.get(), skin.ResourceStrData());
  // Destroying the table must reach the skin that refers to it, or the skin would be left with a
  // dangling pointer.
  table.reset();
  EXPECT_EQ(nullptr, skin.ResourceStrData());
}

TEST_F(SkinMessages, DestroyingASkinSendsNothing) {
  auto a = Form("a");
  {
    TspSkinData skin(nullptr);
    SkinBuilder builder;
    ASSERT_TRUE(skin.LoadFromFile(builder.Write(dir.path())));
    // Cleared just before the closing brace, where the skin is destroyed while form a is still
    // registered and could hear it.
    received.clear();
  }
  EXPECT_TRUE(received.empty());
}

// The list of receivers changes while a message is being delivered. The newcomer must not get the
// message in progress, and the delivery must survive the list growing under it.
TEST_F(SkinMessages, AFormAddedByAReceiverGetsOnlyLaterMessages) {
  std::unique_ptr<SkinData::ScopedSkinForm> late;
  TComponent lateForm(nullptr);
  SkinData::ScopedSkinForm adder(nullptr, [&](UINT message, WPARAM, LPARAM) {
    // Without this test the second message would replace the registration, destroying a receiver
    // in the middle of its own round.
    if (!late)
      late = std::make_unique<SkinData::ScopedSkinForm>(&lateForm, [&](UINT m, WPARAM, LPARAM) {
        received.push_back(Received{"late", m, false, false, 0, 0});
      });
  });
  TspSkinData skin(nullptr);
  skin.SendSkinDataMessage(WM_BEFORECHANGESKINDATA);
  EXPECT_TRUE(received.empty());
  skin.SendSkinDataMessage(WM_CHANGESKINDATA);
  // The adding form records nothing itself, so the one entry is the late form's.
  ASSERT_EQ(1u, received.size());
  // Locals are destroyed in reverse order, which would end lateForm before its registration;
  // resetting here unregisters it while its key still exists.
  late.reset();
}
