// The skin-change messages reach the application's real forms through their windows: the owner
// form first, then the others in Screen.Forms order; a form freed meanwhile is skipped.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "skin/data/CursorSlots.h"
#include "skin/data/SkinData.h"
#include "skin/data/SkinMessages.h"
#include "skintest/SkinBuilder.h"
#include "testsupport/TempDir.h"
#include "testsupport/GuiTest.h"
#include "vcl/Forms.h"
#include "win32/Messages.h"

namespace {

// Sends skin messages to real forms and records who gets them and in what order. RecordingForm
// replaces a form's window procedure with one that notes the message and then calls the previous
// procedure, so entries gather in the shared received list in order of delivery. The last test
// loads a skin with a cursor file and compares the cursor slot with the Screen's.
class SkinForms : public testsupport::GuiTest {
 protected:
  // A form whose window records the skin messages it gets, under `name`.
  TForm* RecordingForm(const std::string& name) {
    TForm* form = TForm::CreateNew(nullptr);
    const HWND window = form->Handle();
    // The new procedure must know the one it replaces, which is returned only once the new one is
    // installed. The shared pointer lets the lambda be made first and the value be filled in
    // afterwards.
    auto previous = std::make_shared<WNDPROC>();
    *previous = SetWindowProc(window, [this, name, previous](HWND hwnd, UINT message, WPARAM w, LPARAM l) -> LRESULT {
      // The three skin messages have consecutive numbers, 1225 to 1227, so a range test catches
      // them all.
      if (message >= WM_BEFORECHANGESKINDATA && message <= WM_AFTERCHANGESKINDATA)
        received.push_back(name + ":" + std::to_string(message));
      // Everything is passed on, recorded or not, so the form goes on working normally.
      return CallWindowProc(*previous, hwnd, message, w, l);
    });
    return form;
  }

  ApplicationScope scope;
  std::vector<std::string> received;
};

TEST_F(SkinForms, TheOwnerFormComesFirstThenScreenOrder) {
  TForm* first = RecordingForm("first");
  TForm* second = RecordingForm("second");
  TForm* third = RecordingForm("third");
  ASSERT_TRUE(SkinData::SkinFormList::IsForm(second));

  SkinData::SkinFormList::Send(second, WM_CHANGESKINDATA, 0, kSkinMessageParam);
  // The owner is moved to the front and not sent the message twice: second, first, third.
  EXPECT_EQ(received, (std::vector<std::string>{"second:1226", "first:1226", "third:1226"}));

  received.clear();
  // Without an owner, the forms simply follow Screen order.
  SkinData::SkinFormList::Send(nullptr, WM_AFTERCHANGESKINDATA, 0, kSkinMessageParam);
  EXPECT_EQ(received, (std::vector<std::string>{"first:1227", "second:1227", "third:1227"}));
  delete third;
  delete second;
  delete first;
}

TEST_F(SkinForms, AFormFreedByAnEarlierReceiverIsSkipped) {
  TForm* first = RecordingForm("first");
  TForm* second = RecordingForm("second");
  SkinData::ScopedSkinForm freeing(nullptr, [&](UINT, WPARAM, LPARAM) {});
  // The first form's handler frees the second before the second's turn.
  const HWND window = first->Handle();
  // A second layer over the recording procedure: previous now points to the recorder, so the first
  // form's message is still noted.
  auto previous = std::make_shared<WNDPROC>();
  *previous = SetWindowProc(window, [&, previous](HWND hwnd, UINT message, WPARAM w, LPARAM l) -> LRESULT {
    // The check on second makes the deletion happen once. It comes before the message is passed
    // on, so the form is gone before its turn.
    if (message == WM_BEFORECHANGESKINDATA && second) {
      delete second;
      second = nullptr;
    }
    return CallWindowProc(*previous, hwnd, message, w, l);
  });
  SkinData::SkinFormList::Send(nullptr, WM_BEFORECHANGESKINDATA, 0, kSkinMessageParam);
  EXPECT_EQ(received, (std::vector<std::string>{"first:1225"}));
  EXPECT_EQ(second, nullptr);
  delete first;
}

TEST_F(SkinForms, CursorFilesFillTheScreensSlots) {
  testsupport::TempDir dir;
  skintest::SkinBuilder builder;
  // Start index 5 and a count of 1 put the file under key "0" into slot 5.
  builder.File("a.cur", skintest::CursorFileBytes())
      .Set("CURSORS", {{"startcursorindex", "5"}, {"cursorscount", "1"}, {"0", "a.cur"}});
  TspSkinData skin(nullptr);
  ASSERT_TRUE(skin.LoadFromFile(builder.Write(dir.path())));
  ASSERT_NE(SkinData::CursorSlots().Get(5), nullptr);
  EXPECT_EQ(Screen->Cursors(5), SkinData::CursorSlots().Get(5));
}

}  // namespace
