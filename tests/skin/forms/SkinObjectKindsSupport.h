// A frame-mode test skin with one object of every kind in the client piece, whose images lie in
// a second active picture of distinct colours.
#pragma once

#include <string>

#include "SkinnedFormTestSupport.h"

namespace formtest {

// Colours of the strips picture (active picture 1).
inline constexpr std::uint32_t kTrackLit = 0x00A000, kKnob = 0xFFFF00, kKnobDrag = 0xFF8000;
inline constexpr std::uint32_t kGaugeFill = 0xA000A0;
// The glyphs lie in two rows of three cells, in the order of the "ABC" and "789" symbol lines of
// "Digits".
inline constexpr std::uint32_t kGlyphA = 0xAA0000, kGlyphB = 0xBB0000, kGlyphC = 0xCC0000;
inline constexpr std::uint32_t kGlyph7 = 0x007700, kGlyph8 = 0x008800, kGlyph9 = 0x009900;
// Animation frame n (1 to 4) and frame-gauge frame n (1 to 11).
inline constexpr std::uint32_t AnimFrame(int n) { return 0x110000u * unsigned(n); }
// Frame 11 gives 0x0000BB, so the product stays within the blue byte and each frame keeps its own
// colour.
inline constexpr std::uint32_t GaugeFrame(int n) { return 0x000011u * unsigned(n); }

// Each strip lies where an activeskinrect or button rectangle in KindsSkin points, so move both
// together. Pixels that no fill covers stay black.
inline skintest::PictureSpec StripsPicture() {
  skintest::PictureSpec p;
  p.width = 160, p.height = 60, p.background = 0x000000;
  // Right and bottom edges are exclusive, so neighbouring fills share a coordinate without
  // overlapping: the knob ends at x 130, where the dragged knob begins.
  p.fills = {{RECT{0, 0, 120, 10}, kTrackLit}, {RECT{120, 0, 130, 10}, kKnob}, {RECT{130, 0, 140, 10}, kKnobDrag},
             {RECT{0, 10, 50, 20}, kGaugeFill}, {RECT{60, 40, 70, 50}, kGlyphA},  {RECT{70, 40, 80, 50}, kGlyphB},
             {RECT{80, 40, 90, 50}, kGlyphC},   {RECT{60, 50, 70, 60}, kGlyph7}, {RECT{70, 50, 80, 60}, kGlyph8},
             {RECT{80, 50, 90, 60}, kGlyph9}};
  // Frames count from 1 but pixels from 0: frame 3 fills x 20 to 30. Four frames make the 40 pixel
  // strip of "Spin" and "Slow".
  for (int n = 1; n <= 4; ++n) p.fills.push_back({RECT{10 * (n - 1), 20, 10 * n, 30}, AnimFrame(n)});
  // Eleven frames, 5 pixels wide, end at x 55, the right edge of the activeskinrect of "Meter".
  for (int n = 1; n <= 11; ++n) p.fills.push_back({RECT{5 * (n - 1), 30, 5 * n, 35}, GaugeFrame(n)});
  return p;
}

// The frame skin and, in order: gauge "Level", track bar "Volume", switch "Power", label "Title",
// animations "Spin" (interval 10) and "Slow" (interval 100), bitmap label "Digits", frame gauge
// "Meter", round regulator "Knob", vertical regulator "Fader", user object "Scope" and label
// "Tip" (equal colours). "Power" morphs.
inline skintest::SkinBuilder KindsSkin() {
  // The frame skin's own objects come first, and the test of object order relies on these being
  // appended after them.
  skintest::SkinBuilder b = FrameSkin();
  // Takes the keys by value and adds active picture 1. Objects built without it choose for
  // themselves: "Power" uses picture 0, the labels use -1 for none, and "Scope" names none.
  auto strip = [](skintest::Keys keys) {
    keys.push_back({"activepictureindex", "1"});
    return keys;
  };
  // The numbers are chosen for easy arithmetic. The track runs from x 10 to 110 for values 0 to
  // 100, one pixel per unit, so value 50 puts the button at 60. "Meter" has 11 frames for 0 to
  // 100, so a frame spans 10 and value 55 shows frame 6. "Knob" has 37 frames for 0 to 360, again
  // 10 per step. "Digits" is 25 wide with cells of 10, so its third cell is cut in half.
  b.ActivePicture("strips.bmp", StripsPicture())
      .Object("Level", "gauge",
              strip({{"skinrect", "10,30,60,40"}, {"activeskinrect", "0,10,50,20"}, {"minvalue", "0"}, {"maxvalue", "100"}}))
      .Object("Volume", "trackbar",
              strip({{"skinrect", "30,44,150,54"},
                     {"activeskinrect", "0,0,120,10"},
                     {"buttonrect", "120,0,130,10"},
                     {"activebuttonrect", "130,0,140,10"},
                     {"beginpoint", "10,5"},
                     {"endpoint", "110,5"},
                     {"minvalue", "0"},
                     {"maxvalue", "100"},
                     {"mousedownchangevalue", "1"}}))
      .Object("Power", "switch",
              {{"skinrect", "10,56,26,72"}, {"activeskinrect", "16,0,32,16"}, {"activepictureindex", "0"}, {"morphing", "1"}})
      .Object("Title", "label",
              {{"skinrect", "30,56,130,72"}, {"activepictureindex", "-1"}, {"fontName", "Arial"}, {"fontheight", "12"},
               {"fontcolor", "0"}, {"activefontcolor", "255"}, {"textvalue", "Hello"}})
      .Object("Spin", "animate",
              strip({{"skinrect", "140,56,150,66"}, {"activeskinrect", "0,20,40,30"}, {"countframes", "4"}, {"timerinterval", "10"}}))
      .Object("Slow", "animate",
              strip({{"skinrect", "140,70,150,80"}, {"activeskinrect", "0,20,40,30"}, {"countframes", "4"}, {"timerinterval", "100"}}))
      .Object("Digits", "bitlabel",
              strip({{"skinrect", "10,74,35,84"},
                     {"activeskinrect", "60,40,90,60"},
                     {"symbolwidth", "10"},
                     {"symbolheight", "10"},
                     {"symbolslinecount", "2"},
                     {"symbolsline0", "ABC"},
                     {"symbolsline1", "789"}}))
      .Object("Meter", "framegauge",
              strip({{"skinrect", "40,74,45,79"}, {"activeskinrect", "0,30,55,35"}, {"countframes", "11"}, {"minvalue", "0"}, {"maxvalue", "100"}}))
      .Object("Knob", "frameregulator",
              strip({{"skinrect", "60,74,80,94"}, {"activeskinrect", "0,59,37,60"}, {"countframes", "37"}, {"minvalue", "0"},
                     {"maxvalue", "360"}, {"kind", "rkround"}}))
      .Object("Fader", "frameregulator",
              strip({{"skinrect", "90,60,100,94"}, {"activeskinrect", "100,0,111,50"}, {"countframes", "11"}, {"minvalue", "0"},
                     {"maxvalue", "100"}, {"kind", "rkvertical"}}))
      .Object("Scope", "userobject", {{"skinrect", "150,74,160,84"}})
      .Object("Tip", "label",
              {{"skinrect", "160,30,190,46"}, {"activepictureindex", "-1"}, {"fontName", "Arial"}, {"fontheight", "12"},
               {"fontcolor", "0"}, {"activefontcolor", "0"}, {"textvalue", "T"}});
  // The builder is returned by value, so a test can add objects or replace sections before loading
  // without affecting other tests.
  return b;
}

}  // namespace formtest
