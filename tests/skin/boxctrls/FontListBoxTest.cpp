// The font list box on a fixed font list: the option filter with the TrueType mark, one row per
// family, sorting, choosing by name in any letter case, a refill that keeps the family, and the
// mark's pixels.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "skin/boxctrls/FontListBox.h"
#include "skintest/ControlTest.h"
#include "vcl/Bitmap.h"
#include "vcl/Canvas.h"
#include "vcl/Printers.h"
#include "vcl/Strings.h"
#include "win32/Fonts.h"

namespace fontlistboxtest {

// Checks how the font list box filters, sorts and selects families, and how a row and its TrueType
// mark are painted. SetUp installs a made-up list of seven entries for six families, and List()
// returns a filled box on it, which the tests change through options, device or name and then read
// back. Clicks go to the shared event log, so a test clears it before the step it measures. The
// screen and the printer each have an override of their own, and TearDown lifts both. The last two
// tests use no fixture and draw straight onto a bitmap.
class FontLists : public skintest::ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    std::vector<platform::FontFamilyInfo> list;
    auto add = [&](const char* face, const char* style, BYTE charSet, DWORD type, BYTE pitch) {
      platform::FontFamilyInfo info;
      info.face = face;
      info.style = style;
      info.charSet = charSet;
      info.fontType = type;
      info.pitchAndFamily = pitch;
      list.push_back(info);
    };
    // Zeta Sans is put in first, so a list that only kept the order of arrival would not pass as
    // sorted.
    add("Zeta Sans", "Regular", ANSI_CHARSET, TRUETYPE_FONTTYPE, VARIABLE_PITCH);
    add("Arial", "Regular", ANSI_CHARSET, TRUETYPE_FONTTYPE, VARIABLE_PITCH);
    // A second style of Arial, to show that styles of one family share a row.
    add("Arial", "Bold", ANSI_CHARSET, TRUETYPE_FONTTYPE, VARIABLE_PITCH);
    add("Symbolic", "Regular", SYMBOL_CHARSET, TRUETYPE_FONTTYPE, VARIABLE_PITCH);
    add("Courier Raster", "Regular", ANSI_CHARSET, RASTER_FONTTYPE, FIXED_PITCH);
    add("Beta Mono", "Regular", ANSI_CHARSET, TRUETYPE_FONTTYPE, FIXED_PITCH);
    add("Terminal", "Regular", OEM_CHARSET, RASTER_FONTTYPE, FIXED_PITCH);
    platform::SetFontFamilyListOverride(list);
  }
  void TearDown() override {
    ControlTest::TearDown();
    // Lifted after every test, though only the printer test sets it, so that test can stop at any
    // point and leave nothing behind.
    Printer()->SetFontFamilyListOverride(std::nullopt);
    platform::SetFontFamilyListOverride(std::nullopt);
  }
  // Attaches the click handler before filling the box, so the fill itself may leave entries in the
  // event log. The inner list's window is made first, then the families are filled in explicitly.
  TspSkinFontListBox* List() {
    auto* list = Add<TspSkinFontListBox>(Bounds(10, 10, 200, 200));
    list->SetName("fonts");
    list->OnListBoxClick = events.Notify("OnListBoxClick");
    list->ListBox()->HandleNeeded();
    list->PopulateList();
    Pump();
    return list;
  }
  // Returns the rows in the order shown, so comparisons cover sorting and repeats too.
  static std::vector<std::string> Names(TspSkinFontListBox* list) {
    std::vector<std::string> names;
    for (int i = 0; i < list->Items()->Count(); ++i) names.push_back(list->Items()->Strings(i));
    return names;
  }
};

TEST_F(FontLists, OptionsFilterTheFamiliesListedOnceAndSorted) {
  auto* list = List();
  using Names_ = std::vector<std::string>;
  // Without options nothing is filtered: symbol, OEM and raster families are all listed, and seven
  // entries make six rows.
  EXPECT_EQ(Names(list), (Names_{"Arial", "Beta Mono", "Courier Raster", "Symbolic", "Terminal", "Zeta Sans"}));
  struct Case {
    const char* name;
    TspFontListOptions options;
    Names_ expected;
  } cases[] = {
      {"TrueType, no symbols", {foTrueTypeOnly, foNoSymbolFonts}, {"Arial", "Beta Mono", "Zeta Sans"}},
      {"fixed pitch", {foFixedPitchOnly}, {"Beta Mono", "Courier Raster", "Terminal"}},
      {"OEM only", {foOEMFontsOnly}, {"Terminal"}},
      {"no OEM, scalable", {foNoOEMFonts, foScalableOnly}, {"Arial", "Beta Mono", "Symbolic", "Zeta Sans"}},
      {"ANSI only", {foAnsiOnly}, {"Arial", "Beta Mono", "Courier Raster", "Zeta Sans"}},
  };
  // Each SetOptions replaces the options before it and refills at once. If the sets added up, "no
  // OEM" coming after "OEM only" would leave an empty list.
  for (const auto& k : cases) {
    list->SetOptions(k.options);
    EXPECT_EQ(Names(list), k.expected) << k.name;
  }
  list->SetOptions({foTrueTypeOnly, foNoSymbolFonts});
  for (int i = 0; i < list->Items()->Count(); ++i) {
    const auto flags = reinterpret_cast<std::uintptr_t>(list->Items()->Objects(i));
    EXPECT_EQ(flags, std::uintptr_t(TRUETYPE_FONTTYPE + 256)) << "the TT mark's flag, no symbol set";
  }
  EXPECT_TRUE(list->TrueTypeOnly());
  // Takes away only the TrueType option. The symbol filter stays on, so five of the six families
  // come back.
  list->SetTrueTypeOnly(false);
  EXPECT_EQ(list->Items()->Count(), 5) << "all but the symbol font";
}

TEST_F(FontLists, ThePrinterListsTheScreensFamiliesOrItsOwnAndBothListsEachFamilyOnce) {
  using Names_ = std::vector<std::string>;
  auto* list = List();
  list->SetOptions({foTrueTypeOnly, foNoSymbolFonts});
  // With no list of its own the printer offers the screen's families, and the options filter them
  // just the same.
  list->SetDevice(fdPrinter);
  EXPECT_EQ(Names(list), (Names_{"Arial", "Beta Mono", "Zeta Sans"})) << "the printer prints with the system's fonts";
  platform::FontFamilyInfo printerOnly;
  printerOnly.face = "Printer Gothic";
  platform::FontFamilyInfo shared;
  shared.face = "Arial";
  // Only the names are set here; the default type and character set must pass the TrueType and
  // symbol filters for these two to be listed.
  Printer()->SetFontFamilyListOverride(std::vector<platform::FontFamilyInfo>{printerOnly, shared});
  EXPECT_EQ(Printer()->Fonts()->Count(), 2);
  struct Case {
    TspFontDevice device;
    Names_ expected;
  } cases[] = {
      {fdScreen, {"Arial", "Beta Mono", "Zeta Sans"}},
      {fdPrinter, {"Arial", "Printer Gothic"}},
      {fdBoth, {"Arial", "Beta Mono", "Printer Gothic", "Zeta Sans"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.device));
    // For fdBoth, three screen families and two printer ones make four rows, since Arial is in
    // both.
    list->SetDevice(c.device);
    EXPECT_EQ(Names(list), c.expected);
  }
}

TEST_F(FontLists, ChoosingByNameIgnoresCaseAndAnUnknownNameKeepsTheSelection) {
  auto* list = List();
  events.Clear();
  list->SetFontName("arial");
  EXPECT_EQ(list->FontName(), "Arial");
  EXPECT_EQ(events.Entries(), (std::vector<std::string>{"OnListBoxClick(fonts)"}));
  events.Clear();
  // An unlisted name leaves the selection alone but still reports a click, so a handler can't take
  // a click as proof that the family changed.
  list->SetFontName("No Such Face");
  EXPECT_EQ(list->FontName(), "Arial");
  EXPECT_EQ(events.Entries(), (std::vector<std::string>{"OnListBoxClick(fonts)"}));
  events.Clear();
  // The comparison is with the family still selected, not with the name last asked for; otherwise
  // this call after "No Such Face" would report a click.
  list->SetFontName("Arial");
  EXPECT_TRUE(events.Entries().empty()) << "the same name again does nothing";
}

TEST_F(FontLists, ARefillKeepsTheFamilyWhenItStaysAndTellsWhenItGoes) {
  auto* list = List();
  list->SetFontName("Zeta Sans");
  events.Clear();
  // Zeta Sans moves from row 5 to row 3 as the raster families drop out, so the selection has to
  // follow the name and not the index.
  list->SetOptions({foTrueTypeOnly});
  EXPECT_EQ(list->FontName(), "Zeta Sans");
  EXPECT_TRUE(events.Entries().empty());
  // Terminal is a raster font and the TrueType option has filtered it out, so it can't be chosen.
  list->SetFontName("Terminal");
  EXPECT_EQ(list->FontName(), "Zeta Sans") << "not listed now";
  // Drops what the failed request may have logged, so that the one click below belongs to the
  // refill.
  events.Clear();
  // Zeta Sans has variable pitch and falls out of the list. The selection can't be kept, and the
  // owner is told once.
  list->SetOptions({foFixedPitchOnly});
  EXPECT_NE(list->FontName(), "Zeta Sans");
  EXPECT_EQ(events.Entries(), (std::vector<std::string>{"OnListBoxClick(fonts)"}));
}

TEST(FontListMark, TheTrueTypeMarkIsTwoTs) {
  TBitmap b;
  b.SetSize(16, 16);
  b.Canvas()->Brush()->SetColor(clWhite);
  b.Canvas()->FillRect(Rect(0, 0, 16, 16));
  spFontLists::DrawTT(b.Canvas(), 0, 0, clGray);
  // Both marks have one shape, so read each point below as an offset from its mark's corner: (9,
  // 12) is (5, 8) in the black mark, and (10, 12) is one column past its foot.
  spFontLists::DrawTT(b.Canvas(), 4, 4, clBlack);
  EXPECT_EQ(b.Canvas()->Pixels(0, 0), TColor(clGray));   // the grey bar's left end
  EXPECT_EQ(b.Canvas()->Pixels(3, 7), TColor(clGray));   // its stem
  EXPECT_EQ(b.Canvas()->Pixels(7, 4), TColor(clBlack));  // the black bar over it
  EXPECT_EQ(b.Canvas()->Pixels(8, 11), TColor(clBlack));  // the black stem
  EXPECT_EQ(b.Canvas()->Pixels(9, 12), TColor(clBlack));   // the black foot
  EXPECT_EQ(b.Canvas()->Pixels(10, 12), TColor(clWhite));  // which ends before x + 6
  EXPECT_EQ(b.Canvas()->Pixels(11, 7), TColor(clWhite));   // the bar's right tip ends before y + 3
  EXPECT_EQ(b.Canvas()->Pixels(3, 9), TColor(clWhite));    // nothing below the foot
}

// A row names a symbol face in the list's own font, as its glyphs would write pictures, and writes
// every other face at the list font's character height: a mathematical face, most of whose cell
// is leading, shows as large as the others rather than tiny.
TEST(FontListRows, SymbolFacesInTheListsFontOthersAtItsCharacterHeight) {
  TBitmap b;
  b.SetSize(300, 24);
  TCanvas* canvas = b.Canvas();
  // Drawing a row can leave that row's font on the canvas, so the list's font has to be set again
  // before each further row.
  const auto reset = [&] {
    canvas->Font()->SetName("Liberation Sans");
    // A positive height asks for the whole cell, leading included, while a negative one would ask
    // for the character height.
    canvas->Font()->SetHeight(16);  // a cell height, as list fonts often are
  };
  reset();
  TEXTMETRIC list{};
  GetTextMetrics(canvas->Handle(), &list);
  // The part of the cell that glyphs fill: a 16-pixel cell with 3 pixels of leading has a
  // character height of 13.
  const int character = int(list.tmHeight - list.tmInternalLeading);
  TStringList items;
  // The flags go into the object slot as a plain number; the row painter has them to tell a symbol
  // face from the others.
  items.AddObject("D050000L", reinterpret_cast<TObject*>(std::uintptr_t(spFontLists::ItemFlags(SYMBOL_CHARSET, TRUETYPE_FONTTYPE))));
  for (const char* face : {"DejaVu Sans", "Liberation Serif", "DejaVu Math TeX Gyre"})
    items.AddObject(face, reinterpret_cast<TObject*>(std::uintptr_t(spFontLists::ItemFlags(ANSI_CHARSET, TRUETYPE_FONTTYPE))));
  // The row painter chooses the font and the place, and this callback only writes the text, so the
  // font can be read from the canvas afterwards.
  const auto draw = [](TCanvas* c, const std::string& text, const TRect& r) { c->TextOut(r.left, r.top, text); };
  spFontLists::DrawFontRow(canvas, items, 0, Rect(0, 0, 300, 24), draw);
  EXPECT_EQ(canvas->Font()->Name(), "Liberation Sans");
  for (int i = 1; i < items.Count(); ++i) {
    SCOPED_TRACE(items.Strings(i));
    reset();
    spFontLists::DrawFontRow(canvas, items, i, Rect(0, 0, 300, 24), draw);
    EXPECT_EQ(canvas->Font()->Name(), items.Strings(i));
    TEXTMETRIC drawn{};
    GetTextMetrics(canvas->Handle(), &drawn);
    // Fonts come in whole pixel heights, so a face scaled to match may be one pixel off.
    EXPECT_NEAR(int(drawn.tmHeight - drawn.tmInternalLeading), character, 1);
  }
}

}  // namespace fontlistboxtest
