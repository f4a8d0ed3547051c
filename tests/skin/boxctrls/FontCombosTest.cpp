// The font-size combo box on a fixed font list: the sixteen sizes of a scalable family, a raster
// family's sizes at 96 pixels per inch in ascending order, the kept size with one click, and the
// size read back from the text or the selection.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "skin/boxctrls/FontCombos.h"
#include "skin/boxctrls/ListBox.h"
#include "vcl/Bitmap.h"
#include "vcl/Canvas.h"
#include "skintest/ControlTest.h"
#include "vcl/SysUtils.h"
#include "win32/Fonts.h"
#include "win32/Windows.h"

namespace fontcombostest {

// Checks the font-size and font-name combo boxes against a made-up font list, so the expected
// entries don't depend on the fonts installed. SetUp installs the list, a test adds a combo and
// gives it a family or options, and the results are read back from its items, selection, size
// value and the shared event log. The list override lives outside the fixture, so TearDown has to
// lift it. The last test opens the popup and measures drawn pixels instead.
class FontSizes : public skintest::ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    std::vector<platform::FontFamilyInfo> list;
    // Height less internal leading is the character height in pixels, and that times 72 / 96 is
    // the point size: Large has 20 - 4 = 16 pixels, so 12 points. The remarks beside the raster
    // entries give this result.
    auto add = [&](const char* face, const char* style, DWORD type, LONG height, LONG leading) {
      platform::FontFamilyInfo info;
      info.face = face;
      info.style = style;
      info.fontType = type;
      info.height = height;
      info.internalLeading = leading;
      list.push_back(info);
    };
    add("Arial", "Regular", TRUETYPE_FONTTYPE, 16, 3);
    add("Fixedsys", "Large", RASTER_FONTTYPE, 20, 4);   // 12
    add("Fixedsys", "Medium", RASTER_FONTTYPE, 16, 3);  // 9.75: 10
    add("Fixedsys", "Small", RASTER_FONTTYPE, 13, 2);   // 8.25: 8
    // The tie at 10.5 has to go down to 10; rounded up, it would add an 11 to the sizes the raster
    // test expects.
    add("Fixedsys", "Again", RASTER_FONTTYPE, 16, 2);   // 10.5: 10, listed already
    add("Zeta Sans", "Regular", TRUETYPE_FONTTYPE, 16, 3);
    add("Symbolic", "Regular", TRUETYPE_FONTTYPE, 16, 3);
    // Changes the entry added just before, Symbolic, so this line has to stay right after that
    // call.
    list.back().charSet = SYMBOL_CHARSET;
    platform::SetFontFamilyListOverride(list);
    // Kept so that a test can change one family and install the list again.
    list_ = list;
  }
  void TearDown() override {
    ControlTest::TearDown();
    // An empty optional lifts the override; a list left in place would reach whatever runs next in
    // this process.
    platform::SetFontFamilyListOverride(std::nullopt);
  }
  // The handler is attached before the messages are pumped, so setup may already have logged
  // clicks; a test that counts them clears the log first.
  TspSkinFontSizeComboBox* Combo(TspSkinCustomComboBoxStyle style) {
    auto* combo = Add<TspSkinFontSizeComboBox>(Bounds(10, 10, 80, 22));
    combo->SetName("sizes");
    combo->SetStyle(style);
    combo->OnClick = events.Notify("OnClick");
    Pump();
    return combo;
  }
  std::vector<platform::FontFamilyInfo> list_;
  // Copies the entries in list order, so a comparison catches a wrong order or a repeated size as
  // well as a missing one.
  static std::vector<std::string> Sizes(TspSkinFontSizeComboBox* combo) {
    std::vector<std::string> sizes;
    for (int i = 0; i < combo->Items()->Count(); ++i) sizes.push_back(combo->Items()->Strings(i));
    return sizes;
  }
};

TEST_F(FontSizes, AScalableFamilyOffersTheSixteenUsualSizes) {
  auto* combo = Combo(spcbFixedStyle);
  // By the raster rule Arial's 16 and 3 would give the single size 10; a TrueType family gets the
  // fixed sixteen instead.
  combo->SetFontName("Arial");
  EXPECT_EQ(Sizes(combo), (std::vector<std::string>{"8", "9", "10", "11", "12", "14", "16", "18", "20", "22", "24",
                                                     "26", "28", "36", "48", "72"}));
  EXPECT_EQ(combo->PixelsPerInch(), 96);
}

TEST_F(FontSizes, ARasterFamilyOffersItsOwnSizesInAscendingOrderOnce) {
  auto* combo = Combo(spcbFixedStyle);
  // The list holds the sizes as 12, 10, 8 and 10 again, so both the ascending order and the single
  // 10 are the combo's work.
  combo->SetFontName("Fixedsys");
  EXPECT_EQ(Sizes(combo), (std::vector<std::string>{"8", "10", "12"}));
  // A name that matches no family empties the list; the sizes of the family before must not stay.
  combo->SetFontName("");
  EXPECT_EQ(combo->Items()->Count(), 0);
}

TEST_F(FontSizes, TheShownSizeIsKeptAndOneClickTellsOfTheNewList) {
  auto* combo = Combo(spcbEditStyle);
  combo->SetText("12");
  events.Clear();
  // The refill gives 8, 10, 12, and the kept text 12 is found at index 2. However many steps that
  // takes inside, the owner hears of one click, and its handler must still be attached afterwards.
  combo->SetFontName("Fixedsys");
  EXPECT_EQ(combo->ItemIndex(), 2);
  EXPECT_EQ(events.Entries(), (std::vector<std::string>{"OnClick(sizes)"}));
  ASSERT_TRUE(combo->OnClick) << "the handler is back";
}

TEST_F(FontSizes, TheSizeValueIsTheTypedNumberOrZero) {
  auto* combo = Combo(spcbEditStyle);
  // One leading minus is a sign. A minus elsewhere, alone or doubled, or any letter makes the
  // whole text count as 0, with no part of it read.
  const std::pair<const char*, int> cases[] = {{"12", 12}, {"-3", -3}, {"1-2", 0}, {"-", 0},
                                               {"12a", 0}, {"", 0},    {"--1", 0}};
  for (const auto& [text, value] : cases) {
    combo->SetText(text);
    EXPECT_EQ(combo->GetSizeValue(), value) << text;
  }
  // Digits only, so this counts as a number, but it is beyond a 32-bit int: the caller gets an
  // exception here, not 0.
  combo->SetText("99999999999");
  EXPECT_THROW(combo->GetSizeValue(), EConvertError);
}

TEST_F(FontSizes, TheFixedStyleReadsTheSelectedSize) {
  auto* combo = Combo(spcbFixedStyle);
  combo->SetFontName("Arial");
  EXPECT_EQ(combo->GetSizeValue(), 0) << "nothing selected";
  // Counting from zero, index 5 passes 8, 9, 10, 11 and 12 and lands on 14.
  combo->SetItemIndex(5);
  EXPECT_EQ(combo->GetSizeValue(), 14);
}

TEST_F(FontSizes, TheFontComboListsFilteredFamiliesAndFollowsAFontChange) {
  auto* combo = Add<TspSkinFontComboBox>(Bounds(10, 40, 150, 22));
  combo->SetName("fonts");
  combo->HandleNeeded();
  // The first option drops Fixedsys and the second drops Symbolic, which leaves two of the five
  // families' names.
  combo->SetOptions({foTrueTypeOnly, foNoSymbolFonts});
  Pump();
  std::vector<std::string> names;
  for (int i = 0; i < combo->Items()->Count(); ++i) names.push_back(combo->Items()->Strings(i));
  EXPECT_EQ(names, (std::vector<std::string>{"Arial", "Zeta Sans"}));
  // The object slot holds a number, the font type plus 256, and no object, so it must not be
  // followed as a pointer.
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(combo->Items()->Objects(0)), std::uintptr_t(TRUETYPE_FONTTYPE + 256));
  combo->OnChange = events.Notify("OnChange");
  combo->SetFontName("zeta sans");
  EXPECT_EQ(combo->FontName(), "Zeta Sans");
  EXPECT_FALSE(events.Entries().empty());
  // A family installed meanwhile shows after the system tells of the change; the choice stays.
  auto grown = list_;
  // The first entry is Arial, so one family is swapped for another and the count stays at 2.
  grown.front().face = "Aardvark";
  platform::SetFontFamilyListOverride(grown);
  EXPECT_EQ(combo->Items()->Count(), 2);
  events.Clear();
  // SendMessage returns only after the window has handled the message, so the checks need no Pump
  // before them.
  SendMessage(combo->Handle(), WM_FONTCHANGE, 0, 0);
  EXPECT_EQ(combo->Items()->Count(), 2) << "Arial went, Aardvark came";
  EXPECT_EQ(combo->Items()->Strings(0), "Aardvark");
  EXPECT_EQ(combo->FontName(), "Zeta Sans");
  EXPECT_TRUE(events.Entries().empty()) << "the family stayed";
}


// The open font list shows each family's row whole, the TrueType mark before the name and the name
// in its own face: the list is wider than the rightmost pixel a row draws.
TEST_F(FontSizes, TheOpenFontListShowsItsRowsWhole) {
  // Only 60 pixels wide, less than a row needs, so a popup that merely copied the combo's width
  // would fail.
  auto* combo = Add<TspSkinFontComboBox>(Bounds(10, 40, 60, 22));
  combo->SetName("fonts");
  combo->HandleNeeded();
  combo->SetOptions({foTrueTypeOnly});
  Pump();
  ASSERT_GT(combo->Items()->Count(), 1);
  combo->DropDown();
  Pump();
  ASSERT_TRUE(combo->IsPopupVisible());
  TspListBox* inner = combo->ListBox()->ListBox();
  // Each row drawn alone on white, in the list's font as the list draws it.
  int rightmost = 0;
  for (int i = 0; i < combo->Items()->Count(); ++i) {
    TBitmap row;
    row.SetSize(400, inner->ItemHeight());
    row.Canvas()->Brush()->SetColor(clWhite);
    row.Canvas()->FillRect(Rect(0, 0, 400, inner->ItemHeight()));
    row.Canvas()->Font()->Assign(inner->Font());
    row.Canvas()->Font()->SetColor(clBlack);
    spFontLists::DrawFontRow(row.Canvas(), *combo->Items(), i, Rect(0, 0, 400, inner->ItemHeight()),
                             [](TCanvas* c, const std::string& text, const TRect& r) { c->TextOut(r.left, r.top, text); });
    // Any pixel that isn't pure white counts as drawn, soft glyph edges included. Adding 1 turns a
    // column into a width: ink in column 79 needs 80 pixels.
    for (int y = 0; y < row.Height(); ++y)
      for (int x = 0; x < row.Width(); ++x)
        if ((row.Canvas()->Pixels(x, y) & 0xFFFFFF) != 0xFFFFFF) rightmost = std::max(rightmost, x + 1);
  }
  EXPECT_GT(rightmost, 60) << "the rows fit the closed combo: nothing to show";
  EXPECT_GE(inner->ClientWidth(), rightmost);
  combo->CloseUp(false);
}

}  // namespace fontcombostest
