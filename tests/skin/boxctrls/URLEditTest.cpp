// The skinned URL edit on a test form: the underline and hand cursor only over the text itself,
// links opened through the recording launcher by a press on the underlined text, mail links, and
// the link look ended by a release away from the text.
#include <gtest/gtest.h>

#include <memory>

#include "host/HeadlessInput.h"
#include "skin/boxctrls/URLEdit.h"
#include "skintest/ControlTest.h"
#include "vcl/Forms.h"
#include "win32/Icons.h"
#include "win32/LauncherService.h"
#include "win32/Service.h"

namespace urledittest {

using platform::host::HeadlessInput;
using Strings = std::vector<std::string>;

// Moves and clicks the mouse over a URL edit and checks its link look and the links it opens. The
// launcher service is replaced by a recorder, so a link ends up in a list instead of a browser. A
// second edit gives the pointer a place to come from and to be dragged to. The order of input
// matters: the pointer has to move over the text and light the link before a press can open it.
class URLEdits : public skintest::ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    input_ = std::make_unique<HeadlessInput>(host());
    other_ = Add<TspSkinEdit>(Bounds(10, 80, 200, 20));
    other_->SetName("Other");
  }
  TspSkinURLEdit* AddLink(const std::string& text) {
    auto* e = Add<TspSkinURLEdit>(Bounds(10, 10, 300, 20));
    e->SetName("Link");
    e->SetText(text);
    Pump();
    return e;
  }
  TPoint At(TControl* c, int x, int y) { return c->ClientToScreen(Point(x, y)); }
  // Onto a point of the edit, coming from the other edit so that the edit sees the pointer enter.
  void MoveOnto(TControl* c, int x, int y) {
    input_->MoveMouse(At(other_, 5, 5));
    Pump();
    input_->MoveMouse(At(c, x, y));
    Pump();
  }
  void MoveTo(TPoint p) {
    input_->MoveMouse(p);
    Pump();
  }
  void Press(TPoint p, HeadlessInput::Button button = HeadlessInput::Button::Left) {
    input_->Press(p, button);
    Pump();
  }
  void Release(TPoint p, HeadlessInput::Button button = HeadlessInput::Button::Left) {
    input_->Release(p, button);
    Pump();
  }
  // The link look lives in the edit's own font, so the style is read from there.
  bool Underlined(TspSkinURLEdit* e) { return e->Font()->Style().Contains(fsUnderline); }

  platform::ScopedService<platform::RecordingLauncher> launcher_;
  std::unique_ptr<HeadlessInput> input_;
  TspSkinEdit* other_ = nullptr;
};

TEST_F(URLEdits, OnlyThePointerOverTheTextUnderlinesItAndShowsTheHand) {
  auto* e = AddLink("https://example.org");
  HCURSOR iBeam = nullptr;
  // The edit is 300 wide and the text ends well before 280, so this point is inside the edit but
  // beside the text.
  MoveOnto(e, 280, 10);
  iBeam = GetCursor();
  EXPECT_FALSE(Underlined(e)) << "right of the end of the text";
  EXPECT_FALSE(e->LinkHot());
  EXPECT_NE(iBeam, Screen->Cursors(crHandPoint));
  Press(At(e, 280, 10));
  Release(At(e, 280, 10));
  EXPECT_TRUE(launcher_->opened.empty()) << "a click there only places the caret";
  // The text has 19 characters, so the caret went to its end.
  EXPECT_EQ(e->SelStart(), 19);

  // The pointer stays inside the edit from here on, so the look has to follow plain moves, without
  // an enter or a leave.
  MoveTo(At(e, 10, 10));
  EXPECT_TRUE(Underlined(e));
  EXPECT_EQ(GetCursor(), Screen->Cursors(crHandPoint));
  MoveTo(At(e, 280, 10));
  EXPECT_FALSE(Underlined(e));
  EXPECT_EQ(GetCursor(), iBeam);
}

TEST_F(URLEdits, APressOnTheUnderlinedTextOpensItOnceWithAnyButton) {
  auto* e = AddLink("https://example.org");
  MoveOnto(e, 10, 10);
  Press(At(e, 10, 10));
  Release(At(e, 10, 10));
  EXPECT_EQ(launcher_->opened, Strings{"https://example.org"});
  // A new move over the text comes before the second press, because a press opens the link while
  // the text is underlined.
  MoveTo(At(e, 12, 10));
  Press(At(e, 12, 10), HeadlessInput::Button::Right);
  Release(At(e, 12, 10), HeadlessInput::Button::Right);
  EXPECT_EQ(launcher_->opened, (Strings{"https://example.org", "https://example.org"}));
}

TEST_F(URLEdits, MailLinksOpenMailtoOnlyWithAnAt) {
  auto* e = AddLink("someone@example.org");
  e->LinkType = spltMail;
  MoveOnto(e, 10, 10);
  Press(At(e, 10, 10));
  Release(At(e, 10, 10));
  EXPECT_EQ(launcher_->opened, Strings{"mailto:someone@example.org"});
  // This text has no "@". It is also short, so the pointer goes to x = 5 to be over it.
  e->SetText("nobody");
  MoveOnto(e, 5, 10);
  // Shows that the pointer does hit the text, so the missing "@" is what keeps the next press from
  // opening anything.
  ASSERT_TRUE(e->LinkHot());
  Press(At(e, 5, 10));
  Release(At(e, 5, 10));
  EXPECT_EQ(launcher_->opened.size(), 1u);
}

TEST_F(URLEdits, AHeldButtonKeepsTheLinkLookOffAndAReleaseOutsideEndsIt) {
  auto* e = AddLink("https://example.org");
  MoveOnto(e, 280, 10);
  // This press lands beside the text, so it opens nothing and just holds the button down for the
  // move that follows.
  Press(At(e, 280, 10));
  MoveTo(At(e, 10, 10));
  EXPECT_FALSE(Underlined(e)) << "not while the button is held";
  Release(At(e, 10, 10));
  EXPECT_FALSE(Underlined(e));
  // One pixel further than before, so that the pointer really moves. The release alone does not
  // bring the underline back.
  MoveTo(At(e, 11, 10));
  EXPECT_TRUE(Underlined(e)) << "once released and moved again";
  launcher_->opened.clear();

  // Now the press starts on the lit link and the button is let go over the other edit. The link
  // look must not survive that.
  Press(At(e, 11, 10));
  MoveTo(At(other_, 50, 10));
  Release(At(other_, 50, 10));
  MoveTo(At(other_, 60, 10));
  EXPECT_FALSE(Underlined(e));
  EXPECT_FALSE(e->LinkHot());
}

TEST_F(URLEdits, WithExecuteOffItIsAPlainEdit) {
  auto* e = AddLink("https://example.org");
  // Switched off before the pointer arrives, so the link look never starts.
  e->Execute = false;
  MoveOnto(e, 10, 10);
  EXPECT_FALSE(Underlined(e));
  Press(At(e, 10, 10));
  Release(At(e, 10, 10));
  EXPECT_TRUE(launcher_->opened.empty());
  EXPECT_EQ(e->Cursor(), crDefault);
}

}  // namespace urledittest
