// DrawText's layout with the pinned font at 16 pixels per em (line height 17, average width 7):
// measuring rectangles, line breaks, ellipses, accelerators, tabs, alignment and whole code points.
#include <string>
#include <utility>
#include <vector>

#include "TextTestSupport.h"
#include "win32/TextLayout.h"
#include "win32/Utf8.h"

namespace {

using platform::text::Font;
using platform::text::LayoutDrawText;
using platform::text::TextLayout;
using texttest::Logical;

// Fixture that lays text out through LayoutDrawText with a Font object and no device context, so
// the tests read lines, segments and underlines as data. Tests that also need the DrawText family
// make a canvas and select the same logical font into it; both paths then measure with equal
// widths.
class Layout : public texttest::PinnedFont {
 protected:
  // The base SetUp installs the font override and has to run before Font::Get, because the lookup
  // by face name is meant to land on the pinned file, not on whatever the machine offers for
  // "Arial".
  void SetUp() override {
    PinnedFont::SetUp();
    // A negative height asks for the em size, not the cell height: -16 is 16 pixels per em. With
    // the ascent 1854 and descent 434 of 2048 units, that is about 14.5 and 3.4 pixels, in line
    // with a line height of 17.
    font = Font::Get(Logical("Arial", -16));
  }
  TextLayout Lay(std::string_view text, RECT rect, UINT format) const { return LayoutDrawText(*font, text, rect, format); }
  // Keeps just each line's text, for tests that care where the breaks fall and not where the lines
  // are placed.
  std::vector<std::string> Lines(std::string_view text, RECT rect, UINT format) const {
    std::vector<std::string> lines;
    for (const auto& line : Lay(text, rect, format).lines) lines.push_back(line.text);
    return lines;
  }
  int Width(std::string_view text) const { return font->Width(text); }
  std::shared_ptr<const Font> font;
};

// Every decoded unit of `text` is a valid code point and none is split.
bool WholeCodePoints(std::string_view text) {
  // DecodeAt gives a length of 1 for a malformed byte, so the loop advances on bad input as well
  // and ends at the end of the text.
  for (std::size_t i = 0; i < text.size();) {
    const auto decoded = platform::utf8::DecodeAt(text, i);
    // A text that really contains the replacement character counts as broken too, so inputs given
    // to this check must not use it.
    if (decoded.codePoint == platform::utf8::kReplacement) return false;
    i += decoded.length;
  }
  return true;
}

// Each row measures from the corner (10, 5). Left and top stay, right becomes left plus the widest
// line, bottom becomes top plus 17 per line, and the result is that height. "Wia" is 28 wide and
// "Wi" 19, so "Wia\nWi" gives 10 + 28 = 38 and 5 + 2 * 17 = 39. A final break opens no further
// line, while a lone break still counts as one empty line. Text that is empty once its prefix is
// removed has no height.
TEST_F(Layout, CalcRectMeasuresLinesWithoutDrawing) {
  // DrawText measures with the font selected in the device context, not with the fixture's `font`,
  // so the canvas needs its own copy.
  texttest::Canvas canvas(200, 100);
  canvas.UseFont(Logical("Arial", -16));
  struct Row {
    const char* text;
    UINT format;
    RECT expected;
    int result;
  } rows[] = {
      {"Wia", DT_SINGLELINE, {10, 5, 38, 22}, 17},
      {"Wia\nWi", 0, {10, 5, 38, 39}, 34},
      {"Wi\r\nWia", 0, {10, 5, 38, 39}, 34},
      {"Wia\n", 0, {10, 5, 38, 22}, 17},
      {"\n", 0, {10, 5, 10, 22}, 17},
      {"", 0, {10, 5, 10, 5}, 0},
      {"&", 0, {10, 5, 10, 5}, 0},
      {"Wia\nWi", DT_SINGLELINE, {10, 5, 57, 22}, 17},  // the break is dropped: "WiaWi"
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    // The starting rectangle is one pixel each way, smaller than the text, so a right or bottom
    // edge left unchanged by the call fails the row.
    RECT rect{10, 5, 11, 6};
    EXPECT_EQ(DrawText(canvas.dc(), row.text, -1, &rect, row.format | DT_CALCRECT), row.result);
    EXPECT_EQ(rect.left, row.expected.left);
    EXPECT_EQ(rect.top, row.expected.top);
    EXPECT_EQ(rect.right, row.expected.right);
    EXPECT_EQ(rect.bottom, row.expected.bottom);
  }
  EXPECT_TRUE(texttest::Empty(canvas.Ink())) << "measuring draws nothing";
}

// A break falls after a space, and that space stays in the text of the line it ends without
// counting towards the width.
TEST_F(Layout, WordBreakWrapsAtSpacesAndKeepsLongWordsWhole) {
  const int word = Width("Wia");
  EXPECT_EQ(Lines("Wia Wia Wia", {0, 0, word + 2, 100}, DT_WORDBREAK), (std::vector<std::string>{"Wia ", "Wia ", "Wia"}));
  // There is room for two words and the one space between them. The second space lies past the
  // edge, yet it stays on the first line and does not push the second word down.
  EXPECT_EQ(Lines("Wia Wia Wia", {0, 0, 2 * word + Width(" "), 100}, DT_WORDBREAK),
            (std::vector<std::string>{"Wia Wia ", "Wia"}));
  // A word longer than the line stays whole, and the measured rectangle grows to hold it.
  texttest::Canvas canvas(10, 10);
  canvas.UseFont(Logical("Arial", -16));
  RECT rect{0, 0, word, 0};
  // Two lines of 17: "WiaWia", which is wider than the rectangle but has no space to break at, and
  // then "Wi".
  EXPECT_EQ(DrawText(canvas.dc(), "WiaWia Wi", -1, &rect, DT_WORDBREAK | DT_CALCRECT), 34);
  // The right edge moves from 28 to 56, so a caller that sizes a window by this rectangle has room
  // for the long word.
  EXPECT_EQ(rect.right, 2 * word);
  // Hard breaks still break; single-line ignores both.
  EXPECT_EQ(Lines("Wia\nWia Wia", {0, 0, 1000, 100}, DT_WORDBREAK), (std::vector<std::string>{"Wia", "Wia Wia"}));
  EXPECT_EQ(Lines("Wia Wia", {0, 0, word, 100}, DT_WORDBREAK | DT_SINGLELINE), (std::vector<std::string>{"Wia Wia"}));
}

TEST_F(Layout, EditControlBreaksInsideLongWordsAndHidesACutLastLine) {
  // With DT_EDITCONTROL a word may break between characters: seven letters at two a line give
  // three full lines and one of a single letter.
  const auto lines = Lines("WWWWWWW", {0, 0, Width("WW"), 1000}, DT_WORDBREAK | DT_EDITCONTROL);
  EXPECT_EQ(lines, (std::vector<std::string>{"WW", "WW", "WW", "W"}));
  // Lines end at 17, 34 and 51. A height of 40 holds the first two whole, and a partly visible
  // third is left out of the layout altogether.
  const auto cut = Lay("WWWWWWW", {0, 0, Width("WW"), 40}, DT_WORDBREAK | DT_EDITCONTROL);
  EXPECT_EQ(cut.lines.size(), 2u) << "a third line would end at 51, below the rectangle";
  // A measure starts from a rectangle of any height and gives the one every line needs.
  const auto measured = Lay("WWWWWWW", {0, 0, Width("WW"), 10}, DT_WORDBREAK | DT_EDITCONTROL | DT_CALCRECT);
  EXPECT_EQ(measured.lines.size(), 4u);
  EXPECT_EQ(measured.bounds.right, Width("WW"));
  EXPECT_EQ(measured.bounds.bottom, 4 * measured.lineHeight);
}

// Sweeps the limit pixel by pixel from zero to just past the full width. That covers the widths
// where not even the dots fit, each possible cut, and the change to untouched text.
TEST_F(Layout, EndEllipsisKeepsTheLongestPrefixThatFits) {
  const std::string text = "Hello wonderful world";
  for (int limit = 0; limit <= Width(text) + 2; ++limit) {
    SCOPED_TRACE(limit);
    const auto layout = Lay(text, {0, 0, limit, 20}, DT_SINGLELINE | DT_END_ELLIPSIS);
    ASSERT_EQ(layout.lines.size(), 1u);
    const std::string shown = layout.lines[0].text;
    if (Width(text) <= limit) {
      EXPECT_EQ(shown, text) << "text that fits is not touched";
      continue;
    }
    // The dots are shown even when they are wider than the limit, which is why the width is
    // checked below only when some of the text is kept in front of them.
    ASSERT_GE(shown.size(), 3u);
    EXPECT_EQ(shown.substr(shown.size() - 3), "...");
    const std::string prefix = shown.substr(0, shown.size() - 3);
    EXPECT_EQ(text.compare(0, prefix.size(), prefix), 0);
    if (!prefix.empty()) {
      EXPECT_LE(Width(shown), limit);
      EXPECT_NE(prefix.back(), ' ') << "no space before the ellipsis";
    }
    // One more character would not fit.
    if (prefix.size() < text.size() && Width("...") <= limit) {
      // Spaces before the dots are trimmed, so a prefix ending in one is no real candidate. After
      // "Hello" the next one is "Hello w", not "Hello ", which would come back as "Hello". The
      // text ends in a letter, so the extension stops before its end.
      std::string longer = text.substr(0, prefix.size() + 1);
      while (!longer.empty() && longer.back() == ' ') longer += text[longer.size()];
      EXPECT_GT(Width(longer + "..."), limit);
    }
  }
}

TEST_F(Layout, PathEllipsisKeepsTheLastElement) {
  const std::string path = "/home/someone/Videos/holiday/clip.avi";
  // The width is built from the two parts expected to survive, the leading folder with the dots
  // and the last element with its separator, plus two spare pixels.
  const int limit = Width("/home/...") + Width("/clip.avi") + 2;
  const auto layout = Lay(path, {0, 0, limit, 20}, DT_SINGLELINE | DT_PATH_ELLIPSIS);
  const std::string shown = layout.lines.at(0).text;
  EXPECT_EQ(shown, "/home/.../clip.avi");
  EXPECT_LE(Width(shown), limit);
  // A path that fits comes back unchanged, even though the flag asks for an ellipsis.
  EXPECT_EQ(Lines(path, {0, 0, 1000, 20}, DT_SINGLELINE | DT_PATH_ELLIPSIS), (std::vector<std::string>{path}));
  // Without a separator it is a name, which loses its middle: its start and its end stay; when
  // even the last element does not fit, adding the end ellipsis cuts that too.
  const std::pair<std::string, int> names[] = {{"abcdefghij", Width("abc...ij")},
                                               {"harbour at night from the quay.mp4", Width("harbour...quay.mp4")}};
  for (const auto& [name, limit] : names) {
    const std::string shown = Lines(name, {0, 0, limit, 20}, DT_SINGLELINE | DT_PATH_ELLIPSIS).at(0);
    SCOPED_TRACE(name + " shown as " + shown);
    // The exact cut in the middle is left open here. What is fixed is that the result fits, keeps
    // its first and last characters, and has dots somewhere.
    EXPECT_LE(Width(shown), limit);
    EXPECT_EQ(shown.front(), name.front());
    EXPECT_EQ(shown.back(), name.back());
    EXPECT_NE(shown.find("..."), std::string::npos);
  }
  // "/clip.avi" is wider than this limit, so shortening the folders cannot be enough. With both
  // flags the result still has to fit.
  const auto both = Lay(path, {0, 0, Width("...clip"), 20}, DT_SINGLELINE | DT_PATH_ELLIPSIS | DT_END_ELLIPSIS);
  EXPECT_LE(Width(both.lines.at(0).text), Width("...clip"));
}

// Rows of a job list: the folder gives way before the file's name does, and a name too long for
// the cell loses its middle, keeping its start and its extension.
TEST_F(Layout, PathEllipsisKeepsTheFileNameWholeOrItsStartAndExtension) {
  // Spaces and several levels in the folder make sure that the cut is governed by separators and
  // widths, not by words.
  const std::string folder = "/home/me/Videos/a folder with a long name/day two/";
  struct Row {
    std::string path;
    int limit;          // the cell's width
    std::string shown;  // what the cell shows; empty: the checks below only
  } rows[] = {
      {folder + "harbour.mp4", 1000, folder + "harbour.mp4"},
      {folder + "harbour.mp4", Width("/home/me/...") + Width("/harbour.mp4"), "/home/me/.../harbour.mp4"},
      {folder + "harbour.mp4", Width(".../harbour.mp4"), ".../harbour.mp4"},
      // Room for the name but not for the dots before it: the name alone.
      {folder + "harbour.mp4", Width("harbour.mp4") + 1, "harbour.mp4"},
      {folder + "harbour at night from the quay.mp4", Width("harbour at ...quay.mp4") + 1, ""},
      {folder + "harbour at night from the quay.mp4", Width("h...y.mp4") + 1, ""},
      {folder + "x/harbour at night from the quay.mp4", Width("harbour at night"), ""},
      {"C:\\clips\\harbour at night from the quay.avi", Width("harbour a....avi") + 1, ""},
  };
  for (const Row& row : rows) {
    // Each row runs with and without DT_END_ELLIPSIS and expects the same outcome: the path
    // ellipsis has already made the line fit, so the end ellipsis finds nothing to cut.
    for (UINT extra : {0u, UINT(DT_END_ELLIPSIS)}) {
      SCOPED_TRACE(row.path + " in " + std::to_string(row.limit) + (extra ? " with the end ellipsis" : ""));
      const auto layout = Lay(row.path, {0, 0, row.limit, 20}, DT_SINGLELINE | DT_PATH_ELLIPSIS | extra);
      ASSERT_EQ(layout.lines.size(), 1u);
      const std::string shown = layout.lines[0].text;
      EXPECT_LE(Width(shown), row.limit);
      if (!row.shown.empty()) {
        EXPECT_EQ(shown, row.shown);
      }
      // Both kinds of slash count as separators, which the row with the drive letter needs.
      const std::string name = row.path.substr(row.path.find_last_of("/\\") + 1);
      // The extension includes its dot. Each row's name must have one, since rfind would otherwise
      // give npos and substr would throw.
      const std::string extension = name.substr(name.rfind('.'));
      // A name shown whole satisfies the rule, whatever is left of its folder. The checks below
      // are for names that were cut.
      if (shown.find(name) != std::string::npos) continue;
      // Cut: the name's first letter leads, its extension ends, no folder is left.
      EXPECT_EQ(shown.front(), name.front());
      EXPECT_EQ(shown.substr(shown.size() - extension.size()), extension);
      EXPECT_NE(shown.find("..."), std::string::npos);
      EXPECT_EQ(shown.find_first_of("/\\"), std::string::npos);
    }
  }
}

TEST_F(Layout, AcceleratorsAreUnderlinedUnlessNoPrefix) {
  // The single ampersand is taken out of the shown text and the letter after it gets an underline.
  // Its position is a pixel offset in the shown text, here the width of "Mi".
  const auto menu = Lay("Mi&nimize", {0, 0, 200, 20}, DT_SINGLELINE);
  ASSERT_EQ(menu.lines.size(), 1u);
  EXPECT_EQ(menu.lines[0].text, "Minimize");
  ASSERT_EQ(menu.lines[0].underlines.size(), 1u);
  EXPECT_EQ(menu.lines[0].underlines[0].x, Width("Mi"));
  EXPECT_EQ(menu.lines[0].underlines[0].width, Width("n"));

  // DT_NOPREFIX treats the ampersand as an ordinary character, so it is shown and nothing is
  // underlined.
  const auto plain = Lay("Mi&nimize", {0, 0, 200, 20}, DT_SINGLELINE | DT_NOPREFIX);
  EXPECT_EQ(plain.lines[0].text, "Mi&nimize");
  EXPECT_TRUE(plain.lines[0].underlines.empty());

  // DT_HIDEPREFIX still removes the ampersand and only leaves the underline out.
  const auto hidden = Lay("Mi&nimize", {0, 0, 200, 20}, DT_SINGLELINE | DT_HIDEPREFIX);
  EXPECT_EQ(hidden.lines[0].text, "Minimize");
  EXPECT_TRUE(hidden.lines[0].underlines.empty());

  // Three uses in one string: a doubled ampersand shows one, a single one marks the E, and one at
  // the very end has nothing to mark and disappears. The underline's position counts the one shown
  // ampersand, not the two written.
  const auto doubled = Lay("Save && &Exit&", {0, 0, 200, 20}, DT_SINGLELINE);
  EXPECT_EQ(doubled.lines[0].text, "Save & Exit");
  ASSERT_EQ(doubled.lines[0].underlines.size(), 1u);
  EXPECT_EQ(doubled.lines[0].underlines[0].x, Width("Save & "));

  // The accelerator after "&" is a whole code point.
  const auto wide = Lay("&\xC3\xA4x", {0, 0, 200, 20}, DT_SINGLELINE);
  EXPECT_EQ(wide.lines[0].text, "\xC3\xA4x");
  EXPECT_EQ(wide.lines[0].underlines.at(0).width, Width("\xC3\xA4"));
}

TEST_F(Layout, TabsExpandToStopsOfEightAverageWidths) {
  // Stops lie 8 * 7 = 56 pixels apart. A tab ends a segment and the next one starts at the
  // following stop, so "b" is at 56 and "c" at 112, and the line's width runs to the end of "c".
  const auto tabs = Lay("a\tb\tc", {0, 0, 500, 20}, DT_SINGLELINE | DT_EXPANDTABS);
  ASSERT_EQ(tabs.lines[0].segments.size(), 3u);
  EXPECT_EQ(tabs.lines[0].segments[1].x, 56);
  EXPECT_EQ(tabs.lines[0].segments[2].x, 112);
  EXPECT_EQ(tabs.lines[0].width, 112 + Width("c"));

  // With DT_TABSTOP, bits 8 to 15 of the format hold the tab length in average widths: 5 * 7 = 35.
  // The value 5 << 8 is 0x500, the same bits as DT_CALCRECT and DT_NOCLIP, so they must be taken
  // out before the flags are tested.
  const auto five = Lay("a\tb", {0, 0, 500, 20}, DT_SINGLELINE | DT_EXPANDTABS | DT_TABSTOP | (5 << 8));
  EXPECT_EQ(five.lines[0].segments.at(1).x, 35);
  EXPECT_TRUE(five.clip) << "the tab length byte is not read as flags (its 0x100 would be DT_NOCLIP)";
  texttest::Canvas canvas(100, 20);
  canvas.UseFont(Logical("Arial", -16));
  RECT box{0, 0, 100, 20};
  DrawText(canvas.dc(), "a\tb", -1, &box, DT_SINGLELINE | DT_EXPANDTABS | DT_TABSTOP | (4 << 8));
  EXPECT_FALSE(texttest::Empty(canvas.Ink())) << "its 0x400 is not DT_CALCRECT either: the text is drawn";
  // A measuring call would have pulled the right edge in to the text; it stays at 100.
  EXPECT_EQ(box.right, 100);

  // Without DT_EXPANDTABS the tab takes no space and does not split the line: its neighbours join
  // in one segment.
  const auto plain = Lay("a\tb", {0, 0, 500, 20}, DT_SINGLELINE);
  ASSERT_EQ(plain.lines[0].segments.size(), 1u);
  EXPECT_EQ(plain.lines[0].segments[0].text, "ab");

  platform::text::LayoutOptions options;
  options.tabLength = 2;
  options.leftMargin = 5;
  // The left margin shifts the start to 10 + 5 = 15, and stops are counted from there, not from
  // the rectangle's edge: two average widths on is 15 + 14 = 29.
  const auto margins = LayoutDrawText(*font, "a\tb", {10, 0, 500, 20}, DT_SINGLELINE | DT_EXPANDTABS, options);
  EXPECT_EQ(margins.lines[0].segments.at(0).x, 15);
  EXPECT_EQ(margins.lines[0].segments.at(1).x, 15 + 14);
}

TEST_F(Layout, AlignmentPlacesLinesAndReportsTheOffset) {
  const int w = Width("Wia");
  const RECT box{10, 0, 110, 50};
  EXPECT_EQ(Lay("Wia", box, DT_SINGLELINE).lines[0].left, 10);
  // With a width of 28, 72 pixels are left over and half of them go in front: 10 + 36 = 46. Right
  // alignment puts the line at 110 - 28 = 82.
  EXPECT_EQ(Lay("Wia", box, DT_SINGLELINE | DT_CENTER).lines[0].left, 10 + (100 - w) / 2);
  EXPECT_EQ(Lay("Wia", box, DT_SINGLELINE | DT_RIGHT).lines[0].left, 110 - w);
  // The offset is (50 - 17) / 2 = 16 in whole pixels. For centred and bottom text the result is
  // not the text's height but the distance down to its lower edge: 16 + 17 = 33 here, and the full
  // 50 at the bottom.
  const auto middle = Lay("Wia", box, DT_SINGLELINE | DT_VCENTER);
  EXPECT_EQ(middle.lines[0].top, (50 - 17) / 2);
  EXPECT_EQ(middle.result, (50 - 17) / 2 + 17);
  const auto bottom = Lay("Wia", box, DT_SINGLELINE | DT_BOTTOM);
  EXPECT_EQ(bottom.lines[0].top, 33);
  EXPECT_EQ(bottom.result, 50);
  EXPECT_EQ(Lay("Wia\nW", box, DT_VCENTER).lines[0].top, 0) << "vertical centring needs a single line";
  // External leading adds one pixel to the line height of 17 for this font.
  EXPECT_EQ(Lay("Wia", box, DT_SINGLELINE | DT_EXTERNALLEADING).lineHeight, 18);
}

TEST_F(Layout, CutsNeverSplitACodePoint) {
  // The text mixes code points of one to four bytes. The literal is split after \x9F because a hex
  // escape takes in as many hex digits as follow, and the "e" would be read as one.
  const std::string text = "Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x8E\xAC \xC3\xA4\xC3\xB6\xC3\xBC";
  ASSERT_TRUE(WholeCodePoints(text));
  // Sweeping each width puts the cut at all the places it can reach, and the four formats cover
  // end cuts, middle cuts, breaks inside words and wrapped lines with an ellipsis.
  for (int limit = 0; limit <= Width(text) + 1; ++limit) {
    SCOPED_TRACE(limit);
    for (UINT format : {UINT(DT_SINGLELINE | DT_END_ELLIPSIS), UINT(DT_SINGLELINE | DT_PATH_ELLIPSIS),
                        UINT(DT_WORDBREAK | DT_EDITCONTROL), UINT(DT_WORDBREAK | DT_END_ELLIPSIS)}) {
      std::string joined;
      // The height of 1000 has room for every code point on a line of its own (16 * 17 = 272), so
      // DT_EDITCONTROL hides no line and the joined text can be compared with the input.
      for (const auto& line : Lay(text, {0, 0, limit, 1000}, format).lines) {
        EXPECT_TRUE(WholeCodePoints(line.text)) << line.text;
        for (const auto& segment : line.segments) EXPECT_TRUE(WholeCodePoints(segment.text));
        joined += line.text;
      }
      // Only this format has to give the whole text back; the others may replace part of it with
      // dots.
      if (format == (DT_WORDBREAK | DT_EDITCONTROL)) {
        EXPECT_EQ(joined, text) << "wrapping loses nothing";
      }
    }
  }
  // Malformed bytes stay single units and are never merged with their neighbours.
  const auto broken = Lay("ab\xC3" "cd\xE2\x82", {0, 0, Width("ab") + Width("..."), 20}, DT_SINGLELINE | DT_END_ELLIPSIS);
  EXPECT_EQ(broken.lines.at(0).text.substr(0, 2), "ab");
}

TEST_F(Layout, TabbedTextUsesItsStopsFromTheOrigin) {
  const std::vector<int> stops{60, 120};
  // The text starts at 10 and the stops count from an origin of 10 as well, giving 10 + 60 = 70
  // and 10 + 120 = 130. After the last stop the spacing goes on from that stop: 130 + 56 = 186,
  // not a multiple of 56 from the origin, which would be 178.
  const auto layout = platform::text::LayoutTabbedText(*font, "a\tb\tc\td", 10, stops, 10);
  ASSERT_EQ(layout.segments.size(), 4u);
  EXPECT_EQ(layout.segments[1].x, 70);
  EXPECT_EQ(layout.segments[2].x, 130);
  EXPECT_EQ(layout.segments[3].x, 130 + 56) << "past the last stop, every eight average widths";
  // A single stop gives the spacing of all tabs, and an empty list falls back to eight average
  // widths.
  const std::vector<int> every{25};
  EXPECT_EQ(platform::text::LayoutTabbedText(*font, "a\tb", 0, every, 0).segments.at(1).x, 25);
  EXPECT_EQ(platform::text::LayoutTabbedText(*font, "a\tb", 0, {}, 0).segments.at(1).x, 56);

  texttest::Canvas canvas(300, 40);
  canvas.UseFont(Logical("Arial", -16));
  const int tabs[] = {60, 120};
  // The extent packs the width into the low word and the height into the high word. "b" starts at
  // the stop, so the width is 60 plus that letter, whatever the width of "a".
  const DWORD extent = GetTabbedTextExtent(canvas.dc(), "a\tb", -1, 2, tabs);
  EXPECT_EQ(LOWORD(extent), 60 + Width("b"));
  EXPECT_EQ(HIWORD(extent), 17);
  const LONG drawn = TabbedTextOut(canvas.dc(), 0, 0, "a\tb", -1, 2, tabs, 0);
  EXPECT_EQ(DWORD(drawn), extent);
  EXPECT_LT(canvas.Ink().left, 10);
  // Ink's right edge is exclusive, so 61 means that at least one pixel was drawn at or beyond the
  // stop at 60.
  EXPECT_GE(canvas.Ink().right, 61);
}

TEST_F(Layout, DrawTextExReportsTheLengthAndHonoursMargins) {
  texttest::Canvas canvas(200, 40);
  canvas.UseFont(Logical("Arial", -16));
  DRAWTEXTPARAMS params;
  params.iLeftMargin = 7;
  params.iRightMargin = 3;
  RECT rect{0, 0, 0, 0};
  EXPECT_EQ(DrawTextEx(canvas.dc(), "Wia", -1, &rect, DT_SINGLELINE | DT_CALCRECT, &params), 17);
  // Both margins are part of the measured width, in pixels: 7 + 28 + 3 = 38.
  EXPECT_EQ(rect.right, 7 + Width("Wia") + 3);
  EXPECT_EQ(params.uiLengthDrawn, 3u);
}

}  // namespace
