// The skinned month calendar: where a month starts in the grid, stepping by month and year with
// its limits, the held arrow's repeat, clicks that choose a day or nothing, the day names, today,
// the label colours of a skin and a skin freed under it, the arrows legible on the program's skin.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host/HeadlessInput.h"
#include "skin/data/ControlRecords.h"
#include "skin/data/SkinData.h"
#include "skin/shell/MonthCalendar.h"
#include "skintest/ControlTest.h"
#include "skintest/SkinBuilder.h"
#include "testsupport/TempDir.h"
#include "win32/Surface.h"

namespace calendartest {

using platform::host::HeadlessInput;

TDateTime PinnedToday() { return EncodeDate(2026, 12, 14); }

class Calendars : public skintest::ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    input_ = std::make_unique<HeadlessInput>(host());
    previousNow_ = SetNowSource(&PinnedToday);
  }
  void TearDown() override {
    SetNowSource(previousNow_);
    ControlTest::TearDown();
  }
  TspSkinMonthCalendar* Calendar() {
    auto* c = Add<TspSkinMonthCalendar>(Bounds(10, 10, 220, 180));
    c->SetName("calendar");
    Pump();
    return c;
  }
  // A calendar of that size on `date` as painted, and the rectangle inside its frame; the
  // calendar goes again.
  struct Painted {
    std::shared_ptr<platform::gdi::Surface> pixels;
    TRect inside;
  };
  Painted Paint(int width, int height, TDateTime date) {
    auto* c = Add<TspSkinMonthCalendar>(Bounds(10, 10, width, height));
    c->SetDate(date);
    Pump();
    Painted painted{Capture(c), Rect(0, 0, c->Width(), c->Height())};
    c->AdjustClientRect(painted.inside);
    delete c;
    return painted;
  }
  // The day under column `col` of the grid's first row, as the last painting placed it: the first
  // row is the highest band in which any column holds a number.
  int FirstRowDay(TspSkinMonthCalendar* c, int col) {
    Capture(c);
    TRect r = Rect(0, 0, c->Width(), c->Height());
    c->AdjustClientRect(r);
    const int cw = (r.right - r.left - 2) / 7;
    for (int y = r.top; y < r.bottom; ++y)
      for (int k = 0; k < 7; ++k)
        if (c->DayNumFromPoint(r.left + 1 + k * cw + cw / 2, y) != 0)
          return c->DayNumFromPoint(r.left + 1 + col * cw + cw / 2, y);
    return -1;
  }
  HeadlessInput& input() { return *input_; }

  std::unique_ptr<HeadlessInput> input_;
  TNowSource previousNow_ = nullptr;
  TFormatSettingsScope english_{TFormatSettings{}};
};

TEST_F(Calendars, AMonthStartsInTheColumnOfItsFirstWeekday) {
  auto* c = Calendar();
  // 1 March 2026 is a Sunday; 1 August 2026 a Saturday.
  struct Case {
    TDateTime date;
    TspDaysOfWeek first;
    int column;  // of day 1 in the first row
  } cases[] = {{EncodeDate(2026, 3, 10), Sun, 0},
               {EncodeDate(2026, 8, 10), Sun, 6},
               {EncodeDate(2026, 3, 10), Mon, 6},
               {EncodeDate(2026, 8, 10), Sat, 0}};
  for (const auto& k : cases) {
    c->SetDate(k.date);
    c->SetFirstDayOfWeek(k.first);
    SCOPED_TRACE(testing::Message() << "first day " << int(k.first) << ", column " << k.column);
    EXPECT_EQ(FirstRowDay(c, k.column), 1);
    if (k.column > 0) {
      EXPECT_EQ(FirstRowDay(c, k.column - 1), 0) << "nothing before the first";
    }
  }
}

TEST_F(Calendars, SteppingKeepsTheDayWithinTheMonthAndTheYearsWithinTheirRange) {
  auto* c = Calendar();
  struct Case {
    const char* what;
    TDateTime from;
    void (TspSkinMonthCalendar::*step)(TObject*);
    TDateTime to;
  } cases[] = {
      {"31 March, next month", EncodeDate(2026, 3, 31), &TspSkinMonthCalendar::NextMButtonClick,
       EncodeDate(2026, 4, 30)},
      {"29 February, next year", EncodeDate(2024, 2, 29), &TspSkinMonthCalendar::NextYButtonClick,
       EncodeDate(2025, 2, 28)},
      {"December 9999, next month", EncodeDate(9999, 12, 5), &TspSkinMonthCalendar::NextMButtonClick,
       EncodeDate(9999, 1, 5)},
      {"January, previous month", EncodeDate(2026, 1, 15), &TspSkinMonthCalendar::PriorMButtonClick,
       EncodeDate(2025, 12, 15)},
      {"1761, previous year", EncodeDate(1761, 6, 1), &TspSkinMonthCalendar::PriorYButtonClick,
       EncodeDate(1761, 6, 1)},
  };
  for (const auto& k : cases) {
    c->SetDate(k.from);
    (c->*k.step)(nullptr);
    EXPECT_EQ(c->Date(), k.to) << k.what;
  }
}

TEST_F(Calendars, AHeldMonthArrowStepsOncePer250Milliseconds) {
  auto* c = Calendar();
  c->SetDate(EncodeDate(2026, 1, 15));
  TspSkinSpeedButton* next = c->Button(1);
  const TPoint at = next->ClientToScreen(Point(next->Width() / 2, next->Height() / 2));
  input().MoveMouse(at);
  input().Press(at);
  Pump();
  for (int t = 0; t < 760; t += 10) {
    clock().Advance(10);
    Pump();
  }
  input().Release(at);
  Pump();
  int year = 0, month = 0, day = 0;
  DecodeDate(c->Date(), year, month, day);
  // Three repeats while held and the release on the button.
  EXPECT_EQ(month, 5);
}

TEST_F(Calendars, OnlyAClickOnANumberChoosesADay) {
  auto* c = Calendar();
  c->SetDate(EncodeDate(2026, 8, 10));  // starts on a Saturday: the first row is empty up to it
  int clicks = 0;
  c->OnNumberClick = [&clicks](TObject*) { ++clicks; };
  Capture(c);
  TRect r = Rect(0, 0, c->Width(), c->Height());
  c->AdjustClientRect(r);
  const int cw = (r.right - r.left - 2) / 7;
  // The caption, the day names and an empty cell of the first row.
  for (int y : {r.top + 6, r.top + 36}) {
    input().Click(c->ClientToScreen(Point(c->Width() / 2, y)));
    Pump();
  }
  int emptyY = -1;
  for (int y = r.top + 40; y < r.bottom && emptyY < 0; ++y)
    if (c->DayNumFromPoint(r.left + 1 + 6 * cw + cw / 2, y) == 1) emptyY = y;
  ASSERT_GT(emptyY, 0);
  input().Click(c->ClientToScreen(Point(r.left + 1 + cw / 2, emptyY)));
  Pump();
  EXPECT_EQ(c->Date(), EncodeDate(2026, 8, 10));
  EXPECT_EQ(clicks, 0);
  input().Click(c->ClientToScreen(Point(r.left + 1 + 6 * cw + cw / 2, emptyY)));
  Pump();
  EXPECT_EQ(c->Date(), EncodeDate(2026, 8, 1));
  EXPECT_EQ(clicks, 1);
  input().Click(c->ClientToScreen(Point(r.left + 1 + 6 * cw + cw / 2, emptyY)), platform::host::HeadlessInput::Button::Right);
  Pump();
  EXPECT_EQ(clicks, 1) << "only the left button chooses";
}

TEST_F(Calendars, LongDayNamesShowFourCharactersAndTodayComesWithTodayDefault) {
  TFormatSettings wide;
  wide.ShortDayNames = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
  TFormatSettingsScope scope(wide);
  auto* c = Calendar();
  c->SetDate(EncodeDate(2000, 1, 1));
  auto cut = Capture(c);
  c->SetDate(EncodeDate(2000, 1, 1));
  // The same picture as with names of exactly four characters.
  TFormatSettings four;
  four.ShortDayNames = {"Sund", "Mond", "Tues", "Wedn", "Thur", "Frid", "Satu"};
  TFormatSettingsScope fourScope(four);
  c->Repaint();
  auto exact = Capture(c);
  ASSERT_EQ(cut->width(), exact->width());
  int differing = 0;
  for (int y = 0; y < cut->height(); ++y)
    for (int x = 0; x < cut->width(); ++x)
      if (skintest::PixelAt(cut, x, y) != skintest::PixelAt(exact, x, y)) ++differing;
  EXPECT_EQ(differing, 0);
  c->SetTodayDefault(true);
  EXPECT_EQ(c->Date(), PinnedToday());
}

// The locale's own three-letter names stay inside their columns, in the date edit's pop-up and
// wider: every column's edge stays clear through the names' row.
TEST_F(Calendars, ThreeLetterDayNamesStayInsideTheirColumns) {
  for (const int width : {200, 220}) {
    SCOPED_TRACE(width);
    const auto [pixels, r] = Paint(width, 180, EncodeDate(2000, 1, 1));
    const int cw = (r.right - r.left - 2) / 7;
    for (int k = 1; k < 7; ++k) {
      const int x = r.left + 1 + k * cw;
      const auto back = skintest::PixelAt(pixels, x, r.top + 31);
      for (int y = r.top + 32; y < r.top + 33 + 12; ++y)
        ASSERT_EQ(skintest::PixelAt(pixels, x, y), back) << "a name crosses the edge of column " << k << " at y " << y;
    }
  }
}

// A day name of up to four characters shows whole, however narrow its column; a longer one shows
// its first four. Each case's names' row reads exactly as `readsAs` would, and in every column
// differs from the row of `shorter`, the same names a character less.
TEST_F(Calendars, DayNamesShowWholeUpToFourCharacters) {
  using Names = std::array<std::string, 7>;
  const Names two = {"Su", "Mo", "Tu", "We", "Th", "Fr", "Sa"};
  const Names three = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  const Names four = {"Sund", "Mond", "Tues", "Wedn", "Thur", "Frid", "Satu"};
  const Names whole = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
  struct Case {
    int width;
    Names given, readsAs, shorter;
  };
  const Case cases[] = {
      {200, three, three, two},  // the default size: "Sun", not "Su"
      {160, three, three, two},
      {200, whole, four, three},
      {340, whole, four, three},
  };
  struct Row {
    std::vector<TColor> pixels;
    int columnWidth = 0, width = 0;
  };
  const auto namesRow = [&](int width, const Names& names) {
    TFormatSettings settings;
    settings.ShortDayNames = names;
    TFormatSettingsScope scope(settings);
    const auto [pixels, r] = Paint(width, 180, EncodeDate(2000, 1, 1));
    Row row{{}, (r.right - r.left - 2) / 7, r.right - r.left};
    for (int y = r.top + 31; y < r.top + 33 + 14; ++y)
      for (int x = r.left; x < r.right; ++x) row.pixels.push_back(skintest::PixelAt(pixels, x, y));
    return row;
  };
  // Column `c`'s band of the row: from its left edge to the next one.
  const auto column = [](const Row& row, int c) {
    std::vector<TColor> band;
    for (std::size_t at = 0; at < row.pixels.size(); at += std::size_t(row.width))
      for (int x = 1 + c * row.columnWidth; x < 1 + (c + 1) * row.columnWidth; ++x) band.push_back(row.pixels[at + std::size_t(x)]);
    return band;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    SCOPED_TRACE(c.given[0]);
    const Row given = namesRow(c.width, c.given);
    EXPECT_TRUE(given.pixels == namesRow(c.width, c.readsAs).pixels);
    const Row shorter = namesRow(c.width, c.shorter);
    for (int k = 0; k < 7; ++k) EXPECT_FALSE(column(given, k) == column(shorter, k)) << "column " << k << " is cut";
  }
}

// The month and year stand between the inner arrows, clear of them, even for the longest month in
// the date edit's narrow pop-up.
TEST_F(Calendars, TheMonthStandsClearOfTheArrows) {
  for (const int month : {5, 9}) {
    SCOPED_TRACE(month);
    const auto [pixels, r] = Paint(200, 150, EncodeDate(2026, month, 1));
    // Between the inner arrows' edges only the face and the caption: each arrow's edge column
    // reads the same from top to bottom of the caption.
    for (const int x : {r.left + 1 + 24 + 23, int(r.right) - 24 - 24 - 1}) {
      const auto face = skintest::PixelAt(pixels, x, r.top + 1);
      for (int y = r.top + 2; y < r.top + 20; ++y)
        ASSERT_EQ(skintest::PixelAt(pixels, x, y), face) << "the caption touches an arrow at x " << x << ", y " << y;
    }
  }
}

TEST_F(Calendars, ASkinsLabelColoursTheNumbersAndAFreedSkinLeavesTheBuiltInLook) {
  testsupport::TempDir dir;
  skintest::SkinBuilder b;
  b.Control("stdlabel", "stdlabel", {{"fontcolor", "255"}, {"activefontcolor", "65280"}});
  auto* owner = new TComponent(nullptr);
  auto* skin = new TspSkinData(owner);
  ASSERT_TRUE(skin->LoadFromFile(b.Write(dir.path())));
  auto* c = Calendar();
  c->SetSkinData(skin);
  EXPECT_EQ(c->NumberColor(), TColor(255));
  EXPECT_EQ(c->CaptionColor(), TColor(65280));
  delete owner;  // the skin goes with its owner
  EXPECT_EQ(c->SkinData(), nullptr);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(c->Button(i)->SkinData(), nullptr);
  Capture(c);  // paints in the built-in look without touching the freed skin
}

// Regression: the arrows' black pictures stood at 1.8:1 on the dark button faces of the program's
// skin; each arrow's ink now reads at 3:1 against its face.
TEST_F(Calendars, ArrowsReadAgainstTheButtonFacesOfTheProgramsSkin) {
  const auto ini = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "Skin" / "Tarnwick" / "Skin.ini";
  auto* owner = new TComponent(nullptr);
  auto* skin = new TspSkinData(owner);
  ASSERT_TRUE(skin->LoadFromFile(ini.string()));
  auto* c = Calendar();
  c->SetSkinData(skin);
  Pump();
  const auto pixels = Capture(c);
  auto luminance = [](TColor colour) {
    const COLORREF rgb = COLORREF(colour);
    double sum = 0;
    const double weights[] = {0.2126, 0.7152, 0.0722};
    for (int k = 0; k < 3; ++k) {
      const double v = double((rgb >> (8 * k)) & 0xFF) / 255.0;
      sum += weights[k] * (v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4));
    }
    return sum;
  };
  auto ratio = [&](TColor a, TColor b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
  };
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const TRect r = c->Button(i)->BoundsRect();
    std::map<TColor, int> counts;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) ++counts[skintest::PixelAt(pixels, x, y)];
    TColor face = 0;
    int most = 0;
    for (const auto& [colour, n] : counts)
      if (n > most) face = colour, most = n;
    int ink = 0;
    for (const auto& [colour, n] : counts)
      if (ratio(colour, face) >= 3.0) ink += n;
    EXPECT_GE(ink, 10) << "the arrow does not stand out of its face #" << std::hex << face;
  }
  delete owner;
}

}  // namespace calendartest
