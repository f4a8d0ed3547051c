// The skinned time edit on a test form: the digit filter that keeps a valid time, the three
// layouts, the time as milliseconds both ways, the locale's separator and a skin freed under it.
#include <gtest/gtest.h>

#include <memory>

#include "host/HeadlessInput.h"
#include "skin/boxctrls/TimeEdit.h"
#include "skin/data/ControlRecords.h"
#include "skintest/ControlTest.h"
#include "skintest/DrawSupport.h"
#include "vcl/SysUtils.h"

namespace timeedittest {

using platform::host::HeadlessInput;

// Drives one focused time edit on the test form. AddTime creates it and gives it the focus, TypeAt
// sends keys through the headless input as a user would, and the setters bypass the keyboard. The
// tests then read the outcome back as text, milliseconds, decoded fields or captured pixels.
class TimeEdits : public skintest::ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    input_ = std::make_unique<HeadlessInput>(host());
  }
  TspSkinTimeEdit* AddTime() {
    auto* e = Add<TspSkinTimeEdit>(Bounds(10, 10, 120, 20));
    e->SetName("Start");
    Pump();
    e->SetFocus();
    Pump();
    return e;
  }
  // Types `text` with the caret at `at`.
  void TypeAt(TspSkinTimeEdit* e, int at, const std::string& text) {
    // The empty selection makes `at` a plain caret position. In "00:00:00" position 0 is the tens
    // of the hours, 3 the tens of the minutes and 6 the tens of the seconds.
    e->SetSelStart(at);
    e->SetSelLength(0);
    input_->Type(text);
    Pump();
  }

  std::unique_ptr<HeadlessInput> input_;
};

TEST_F(TimeEdits, DigitsThatWouldMakeAnInvalidTimeAreRefused) {
  auto* e = AddTime();
  ASSERT_EQ(e->Text(), "00:00:00");
  TypeAt(e, 0, "25");
  EXPECT_EQ(e->Text(), "20:00:00") << "the 5 would make 25 hours";
  // The 2 leaves "20:00:00" as it was, then the 4 gives "24:00:00", which passes because the
  // minutes and seconds are zero.
  TypeAt(e, 0, "24");
  EXPECT_EQ(e->Text(), "24:00:00") << "24 with nothing after it";
  TypeAt(e, 6, "1");
  EXPECT_EQ(e->Text(), "24:00:00") << "24 hours and a second";
  // The hours go back to 23 first, so that the 7 is refused for the minutes alone and not because
  // 24 hours allow nothing after them.
  TypeAt(e, 0, "23");
  TypeAt(e, 3, "7");
  EXPECT_EQ(e->Text(), "23:00:00") << "70 minutes";
  TypeAt(e, 3, "59");
  EXPECT_EQ(e->Text(), "23:59:00");
}

TEST_F(TimeEdits, ADigitTypedOverASelectionReplacesOnlyItsFirstCharacter) {
  auto* e = AddTime();
  e->SetTime("12:34:56");
  // Positions 3 to 7 cover "34:56", yet the 1 replaces just the 3.
  e->SetSelStart(3);
  e->SetSelLength(5);
  input_->Type("1");
  Pump();
  EXPECT_EQ(e->Text(), "12:14:56");
}

TEST_F(TimeEdits, MillisecondsBothWaysInEveryLayout) {
  auto* e = AddTime();
  e->SetTime("01:02:03");
  // 1 * 3600000 + 2 * 60000 + 3 * 1000 = 3723000.
  EXPECT_EQ(e->GetMilliseconds(), 3723000);
  e->SetShowMilliseconds(true);
  EXPECT_EQ(e->Text(), "00:00:00.000") << "a new layout starts empty";
  e->SetTime("01:02:03.004");
  EXPECT_EQ(e->GetMilliseconds(), 3723004);
  // No range test: a day and an hour is written and read back as it stands.
  e->SetMilliseconds(90000000);
  EXPECT_EQ(e->Text(), "25:00:00.000");
  EXPECT_EQ(e->GetMilliseconds(), 90000000);

  e->SetShowSeconds(false);
  EXPECT_EQ(e->Text(), "00:00") << "hours and minutes, also while milliseconds are shown";
  e->SetShowMilliseconds(false);
  EXPECT_EQ(e->Text(), "00:00:00") << "back to seconds although ShowSeconds is off";
  EXPECT_EQ(e->EditMask(), "!90:00:00;1; ");
}

TEST_F(TimeEdits, TheLocalesTimeSeparatorIsWritten) {
  TFormatSettings dots;
  dots.TimeSeparator = '.';
  TFormatSettingsScope scope(dots);
  // Created after the format settings are replaced, so that even its empty text has dots.
  auto* e = AddTime();
  EXPECT_EQ(e->Text(), "00.00.00");
  e->SetMilliseconds(3723000);
  EXPECT_EQ(e->Text(), "01.02.03");
  EXPECT_EQ(e->GetMilliseconds(), 3723000);
}

TEST_F(TimeEdits, DecodeClampsAndEncodeWritesOnlyValidTimes) {
  auto* e = AddTime();
  // SetTime takes the text without the digit filter. DecodeTime then limits the fields one by one:
  // 25 becomes 23, 61 becomes 59, and 7 stays.
  e->SetTime("25:61:07");
  int h = 0, m = 0, s = 0, ms = 0;
  e->DecodeTime(h, m, s, ms);
  EXPECT_EQ((std::vector<int>{h, m, s, ms}), (std::vector<int>{23, 59, 7, 0}));
  e->EncodeTime(10, 20, 30, 0);
  EXPECT_EQ(e->Text(), "10:20:30");
  // Minute 60 is out of range, so the whole call is dropped and the text of the previous
  // EncodeTime stays.
  e->EncodeTime(10, 60, 0, 0);
  EXPECT_EQ(e->Text(), "10:20:30");
}

TEST_F(TimeEdits, ASkinFreedByItsOwnerLeavesTheBuiltInLook) {
  auto* e = AddTime();
  auto skin = std::make_unique<skintest::MemorySkin>();
  skin->AddPicture(skintest::SolidBitmap(60, 20, TColor(0x0000FF)));
  auto* r = skin->AddControl<TspDataSkinEditControl>("edit");
  r->pictureindex = 0;
  r->maskpictureindex = -1;
  r->skinrect = Rect(0, 0, 60, 20);
  r->clientrect = Rect(3, 3, 57, 17);
  r->righttoppoint = Point(40, 0);
  r->fontname = "Arial";
  r->fontheight = 13;
  e->SetSkinData(&skin->Skin());
  Pump();
  EXPECT_EQ(skintest::PixelAt(Capture(e), 0, 0), TColor(0x0000FF));
  // The edit still points at this skin. It has to drop the pointer by itself, or the next paint
  // would read freed memory.
  skin.reset();
  EXPECT_EQ(e->SkinData(), nullptr);
  e->InvalidateNC();
  EXPECT_EQ(skintest::PixelAt(Capture(e), 0, 0), skintest::Rgb(clBtnShadow));
}

}  // namespace timeedittest
