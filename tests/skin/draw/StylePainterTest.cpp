// The built-in look's painter as pictures: every state of the button face, the frames, the check
// and radio marks, the arrows, the caption bar and the caption button.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "skin/draw/Glyphs.h"
#include "skin/draw/StylePainter.h"
#include "skintest/DrawSupport.h"
#include "win32/Rects.h"
#include "win32/SysColors.h"

namespace stylepaintertest {

using namespace StylePainter;
using skintest::PixelOf;
using skintest::SolidBitmap;

// Magenta: no colour of the look, so that white highlights show.
constexpr TColor kPaper = TColor(0xFF00FF);

// One letter per colour the look uses, so that a picture reads as text.
char Letter(TColor pixel) {
  // Pixels read back as plain RGB, so the system colours are resolved through ColorToRGB first.
  // The first match wins: if two entries had the same RGB value, the earlier letter would be
  // shown.
  const std::pair<TColor, char> legend[] = {
      {kPaper, '.'},          {TColor(ColorToRGB(clBtnFace)), 'F'},      {TColor(ColorToRGB(clBtnShadow)), 'S'},
      {TColor(ColorToRGB(clBtnHighlight)), 'L'}, {TColor(ColorToRGB(clNavy)), 'N'}, {kHotFill, 'H'},
      {kPressedFill, 'P'},    {TColor(ColorToRGB(clBlack)), '#'},
  };
  for (const auto& [colour, letter] : legend)
    if (pixel == colour) return letter;
  // No expected picture contains this letter, so a colour outside the legend makes the comparison
  // fail.
  return '?';
}

// Each row ends in a newline, as in Rows, so a bitmap of another size also gives another text and
// a failure prints as two readable pictures.
std::string Picture(TBitmap& bitmap) {
  std::string text;
  for (int y = 0; y < bitmap.Height(); ++y) {
    for (int x = 0; x < bitmap.Width(); ++x) text += Letter(PixelOf(bitmap, x, y));
    text += '\n';
  }
  return text;
}

std::string Rows(const std::vector<std::string>& rows) {
  std::string text;
  for (const std::string& row : rows) text += row + "\n";
  return text;
}

struct PictureCase {
  const char* name;
  int width, height;
  std::function<void(TCanvas*)> draw;
  std::vector<std::string> picture;
};

// Each case gets fresh paper, so nothing carries over from the case before, and a dot in the
// result means that the pixel was not painted.
void ExpectPictures(const std::vector<PictureCase>& table) {
  for (const PictureCase& c : table) {
    auto bitmap = SolidBitmap(c.width, c.height, kPaper);
    c.draw(bitmap->Canvas());
    EXPECT_EQ(Picture(*bitmap), Rows(c.picture)) << c.name;
  }
}

const std::vector<std::string> kFramedRest = {"SSSSS", "SFFFS", "SFFFS", "SSSSS"};
const std::vector<std::string> kFlatRest = {"FFFFF", "FFFFF", "FFFFF", "FFFFF"};
const std::vector<std::string> kHot = {"NNNNN", "NHHHN", "NHHHN", "NNNNN"};
const std::vector<std::string> kPressed = {"NNNNN", "NPPPN", "NPPPN", "NNNNN"};

TEST(StylePainter, FaceOfEveryStateAndFrameKind) {
  const TRect r = Rect(0, 0, 5, 4);
  // Returns the drawing as a function to be called later. The inner lambda copies its captures
  // because s and f are gone once the outer call has returned.
  auto face = [&](TspStyleState s, TspFaceFrame f) { return [=](TCanvas* c) { DrawButtonFace(c, r, s, f); }; };
  // Framed and FlatAtRest differ only at rest: when hot or pressed, both get the navy frame. None
  // never draws a frame, so the fill reaches the edges.
  const TspFaceFrame framed = TspFaceFrame::Framed, flat = TspFaceFrame::FlatAtRest, none = TspFaceFrame::None;
  ExpectPictures({
      {"normal", 5, 4, face({}, framed), kFramedRest},
      {"hot", 5, 4, face({.hot = true}, framed), kHot},
      {"pressed", 5, 4, face({.pressed = true}, framed), kPressed},
      // Pressed wins over hot and focus; focus lights like hot.
      {"pressed and hot", 5, 4, face({.hot = true, .pressed = true, .focused = true}, framed), kPressed},
      {"focused", 5, 4, face({.focused = true}, framed), kHot},
      // Disabled and checked leave the face as it is.
      {"disabled", 5, 4, face({.disabled = true}, framed), kFramedRest},
      {"checked", 5, 4, face({.checked = true}, framed), kFramedRest},
      {"flat normal", 5, 4, face({}, flat), kFlatRest},
      {"flat hot", 5, 4, face({.hot = true}, flat), kHot},
      {"flat pressed", 5, 4, face({.pressed = true}, flat), kPressed},
      {"bare normal", 5, 4, face({}, none), kFlatRest},
      {"bare hot", 5, 4, face({.hot = true}, none), {"HHHHH", "HHHHH", "HHHHH", "HHHHH"}},
      {"bare pressed", 5, 4, face({.pressed = true}, none), {"PPPPP", "PPPPP", "PPPPP", "PPPPP"}},
      // Placed anywhere, the paper around it untouched.
      {"offset", 6, 5, [](TCanvas* c) { DrawButtonFace(c, Rect(1, 1, 4, 4), {.hot = true}); },
       {"......", ".NNN..", ".NHN..", ".NNN..", "......"}},
  });
}

TEST(StylePainter, FrameOfEveryBorderStyleAnswersTheInside) {
  struct Case {
    TspSkinBorderStyle style;
    std::vector<std::string> picture;
    TRect inside;
  };
  // A drawn frame is one pixel wide and the answer is the rectangle moved in by 1 on each side;
  // bvNone draws nothing and answers the whole rectangle. In the two-colour frames the top-right
  // and bottom-left pixels take the colour of the right and bottom lines.
  const Case table[] = {
      {TspSkinBorderStyle::bvFrame, {"SSSS", "S..S", "S..S", "SSSS"}, Rect(1, 1, 3, 3)},
      {TspSkinBorderStyle::bvRaised, {"LLLS", "L..S", "L..S", "SSSS"}, Rect(1, 1, 3, 3)},
      {TspSkinBorderStyle::bvLowered, {"SSSL", "S..L", "S..L", "LLLL"}, Rect(1, 1, 3, 3)},
      {TspSkinBorderStyle::bvNone, {"....", "....", "....", "...."}, Rect(0, 0, 4, 4)},
  };
  for (const Case& c : table) {
    auto bitmap = SolidBitmap(4, 4, kPaper);
    const TRect inside = DrawFrame(bitmap->Canvas(), Rect(0, 0, 4, 4), c.style);
    EXPECT_EQ(Picture(*bitmap), Rows(c.picture)) << int(c.style);
    EXPECT_TRUE(EqualRect(&inside, &c.inside)) << int(c.style);
  }
}

// The edits' built-in field: the fill reaches no edge, so text drawn inside never touches the frame.
TEST(StylePainter, FieldIsFilledInsideAShadowFrameAndAFaceLine) {
  auto bitmap = SolidBitmap(6, 5, kPaper);
  // Two rings of one pixel, shadow and then face, leave 2 x 1 pixels of the 6 x 5 rectangle for
  // the fill, from (2, 2) to (4, 3). That is also the rectangle answered to the caller.
  const TRect inside = DrawField(bitmap->Canvas(), Rect(0, 0, 6, 5), kHotFill);
  EXPECT_EQ(Picture(*bitmap), Rows({"SSSSSS", "SFFFFS", "SFHHFS", "SFFFFS", "SSSSSS"}));
  const TRect expected = Rect(2, 2, 4, 3);
  EXPECT_TRUE(EqualRect(&inside, &expected));
}

TEST(StylePainter, CheckAndRadioOfEveryState) {
  auto check = [](TspCheckKind kind, TspStyleState s) {
    // The box is 14 x 14 in a 16 x 16 bitmap, which leaves one pixel of paper on each side to
    // reveal drawing outside the rectangle.
    return [=](TCanvas* c) { DrawCheck(c, Rect(1, 1, 15, 15), kind, s); };
  };
  const auto C = TspCheckKind::Check, R = TspCheckKind::Radio;
  // The box's outline, shadow at rest, navy under the pointer.
  auto box = [](char edge, std::vector<std::string> inside) {
    // Puts the outline and the paper margin around the contents, which must be 12 rows of 12
    // letters to give 16 x 16 in all.
    std::vector<std::string> rows{std::string(16, '.')};
    rows.push_back("." + std::string(14, edge) + ".");
    for (const std::string& row : inside) rows.push_back("." + std::string(1, edge) + row + std::string(1, edge) + ".");
    rows.push_back("." + std::string(14, edge) + ".");
    rows.push_back(std::string(16, '.'));
    return rows;
  };
  // Dots, not a fill colour: the inside of the box is left unpainted, so whatever the caller drew
  // before shows through.
  const std::vector<std::string> empty(12, std::string(12, '.'));
  // The tick glyph, 8 x 8, four pixels right and three down from the box's corner.
  auto tick = [](char ink) {
    const char* glyph[] = {"........", "......#.", ".....##.", "#...###.", "##.###..", "#####...", ".###....", "..#....."};
    std::vector<std::string> rows(12, std::string(12, '.'));
    // The offsets here are 3 and 2, one less than the distance from the box's corner, because
    // these rows begin inside the outline. The highest indexes are 2 + 7 = 9 and 3 + 7 = 10,
    // within the 12.
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x)
        if (glyph[y][x] == '#') rows[2 + y][3 + x] = ink;
    return rows;
  };
  auto dot = [](char ink) {
    std::vector<std::string> rows(12, std::string(12, '.'));
    // A 6 x 6 square with 3 free pixels on each side, 3 + 6 + 3 = 12.
    for (int y = 3; y < 9; ++y) rows[y] = "..." + std::string(6, ink) + "...";
    return rows;
  };
  // The pointer changes only the outline and the disabled state only the mark, so the two can be
  // checked apart. A grayed check box has a grey tick even when hot and checked.
  ExpectPictures({
      {"check normal", 16, 16, check(C, {}), box('S', empty)},
      {"check hot", 16, 16, check(C, {.hot = true}), box('N', empty)},
      {"check checked", 16, 16, check(C, {.checked = true}), box('S', tick('#'))},
      {"check checked hot", 16, 16, check(C, {.hot = true, .checked = true}), box('N', tick('#'))},
      {"check checked disabled", 16, 16, check(C, {.disabled = true, .checked = true}), box('S', tick('S'))},
      // The third state shows a grey tick whether checked or not (grey text is the shadow's grey).
      {"check grayed", 16, 16, check(C, {.grayed = true}), box('S', tick('S'))},
      {"check grayed hot", 16, 16, check(C, {.hot = true, .checked = true, .grayed = true}), box('N', tick('S'))},
      {"radio normal", 16, 16, check(R, {}), box('S', empty)},
      {"radio hot", 16, 16, check(R, {.hot = true}), box('N', empty)},
      {"radio checked", 16, 16, check(R, {.checked = true}), box('S', dot('#'))},
      {"radio checked disabled", 16, 16, check(R, {.disabled = true, .checked = true}), box('S', dot('S'))},
      // A radio box has no third state.
      {"radio grayed", 16, 16, check(R, {.grayed = true}), box('S', empty)},
      // Pressed and focused leave the box as it is.
      {"check pressed focused", 16, 16, check(C, {.pressed = true, .focused = true}), box('S', empty)},
  });
}

TEST(StylePainter, ArrowOfEveryDirectionAndState) {
  const TRect box = Rect(0, 0, 12, 12);
  struct Case {
    TspArrowDirection direction;
    int code;
  };
  // Pairs each direction with the number that the glyph routine takes for the same arrow.
  const Case table[] = {{TspArrowDirection::Left, 1}, {TspArrowDirection::Right, 2}, {TspArrowDirection::Up, 3},
                        {TspArrowDirection::Down, 4}};
  for (const Case& c : table) {
    // The glyph routine draws the same shape in the ink each state asks for.
    for (const auto& [state, ink] : std::vector<std::pair<TspStyleState, TColor>>{
             {{}, clBlack}, {{.hot = true, .pressed = true, .focused = true}, clBlack}, {{.disabled = true}, clBtnShadow}}) {
      // Two separate papers: one for the painter, one for the glyph routine called directly.
      // Comparing them checks the direction and ink that DrawArrow passes on without spelling out
      // the arrow's shape.
      auto drawn = SolidBitmap(12, 12, kPaper), expected = SolidBitmap(12, 12, kPaper);
      DrawArrow(drawn->Canvas(), box, c.direction, state);
      SPUtils::DrawArrowImage(expected->Canvas(), box, ink, c.code);
      EXPECT_EQ(Picture(*drawn), Picture(*expected)) << c.code;
      // Equality alone would also hold if neither call drew anything, so the result must differ
      // from blank paper.
      EXPECT_NE(Picture(*drawn), Rows(std::vector<std::string>(12, "............"))) << c.code;
    }
  }
  auto disabled = SolidBitmap(12, 12, kPaper);
  DrawArrow(disabled->Canvas(), box, TspArrowDirection::Down, {.disabled = true});
  // Checks the disabled ink by letter, independently of the glyph routine: shadow grey is present
  // and black is not.
  EXPECT_EQ(Picture(*disabled).find('#'), std::string::npos);
  EXPECT_NE(Picture(*disabled).find('S'), std::string::npos);
}

TEST(StylePainter, CaptionBarFramesFollowTheBorder) {
  struct Case {
    TspSkinBorderStyle border;
    std::vector<std::string> picture;
  };
  // Both bars have two rings of one pixel. For bvFrame these are a shadow frame and a highlight
  // and face edge inside it; for bvRaised the outer ring looks lowered and the inner one raised.
  // The middle stays paper, as the caption's fill is left to the caller.
  const Case table[] = {
      {TspSkinBorderStyle::bvFrame, {"SSSSSS", "SLLLFS", "SL..FS", "SFFFFS", "SSSSSS"}},
      {TspSkinBorderStyle::bvRaised, {"SSSSSL", "SLLLSL", "SL..SL", "SSSSSL", "LLLLLL"}},
  };
  for (const Case& c : table) {
    auto bitmap = SolidBitmap(6, 5, kPaper);
    const TRect inside = DrawCaptionBar(bitmap->Canvas(), Rect(0, 0, 6, 5), c.border);
    EXPECT_EQ(Picture(*bitmap), Rows(c.picture)) << int(c.border);
    // Two rings off each side of 6 x 5 leave 2 x 1, the same for both border styles.
    const TRect expected = Rect(2, 2, 4, 3);
    EXPECT_TRUE(EqualRect(&inside, &expected));
  }
}

TEST(StylePainter, CaptionButtonIsFlatAtRestAndMovesItsGlyphWhenPressed) {
  struct Case {
    const char* name;
    TspStyleState state;
    char face, frame;
    TPoint glyphAt;
    TColor ink;
  };
  // The glyph sits 2 right and 1 down from the button's corner (1, 1), hence (3, 2). Pressing adds
  // one pixel both ways. A frame letter of 'F' means that the edge has the face's colour, so no
  // frame can be seen.
  const Case table[] = {
      {"normal", {}, 'F', 'F', {3, 2}, clBtnText},
      {"hot", {.hot = true}, 'H', 'N', {3, 2}, clBtnText},
      {"pressed", {.hot = true, .pressed = true}, 'P', 'N', {4, 3}, clBtnText},
      {"disabled", {.disabled = true}, 'F', 'F', {3, 2}, clGrayText},
  };
  for (const Case& c : table) {
    auto bitmap = SolidBitmap(18, 14, kPaper);
    // A position and, below, an ink that no case expects, so a callback that never ran makes the
    // checks fail.
    TPoint at{-1, -1};
    TColor ink = kPaper;
    // The callback records what it is given and draws nothing, so the pixels checked below belong
    // to the button alone.
    DrawCaptionButton(bitmap->Canvas(), Rect(1, 1, 17, 13), c.state, [&](TCanvas*, int x, int y, TColor i) {
      at = {x, y};
      ink = i;
    });
    const std::string picture = Picture(*bitmap);
    EXPECT_EQ(at.x, c.glyphAt.x) << c.name;
    EXPECT_EQ(at.y, c.glyphAt.y) << c.name;
    // The ink arrives as the system colour constant and not as its RGB value, so it is compared
    // without ColorToRGB.
    EXPECT_EQ(ink, c.ink) << c.name;
    EXPECT_EQ(Letter(PixelOf(*bitmap, 0, 0)), '.') << c.name;
    EXPECT_EQ(Letter(PixelOf(*bitmap, 1, 1)), c.frame) << c.name;
    // Right and bottom are exclusive: (16, 12) is the button's last pixel and (17, 13) is paper
    // again.
    EXPECT_EQ(Letter(PixelOf(*bitmap, 16, 12)), c.frame) << c.name;
    EXPECT_EQ(Letter(PixelOf(*bitmap, 8, 6)), c.face) << c.name;
    EXPECT_EQ(Letter(PixelOf(*bitmap, 17, 13)), '.') << c.name;
  }
  // Nothing to draw in an empty rectangle.
  auto bitmap = SolidBitmap(4, 4, kPaper);
  bool drawn = false;
  // The rectangle has a height but no width, which is enough to count as empty: the glyph callback
  // must not run.
  DrawCaptionButton(bitmap->Canvas(), Rect(2, 2, 2, 4), {}, [&](TCanvas*, int, int, TColor) { drawn = true; });
  EXPECT_FALSE(drawn);
}

}  // namespace stylepaintertest
