// The skinned slider: snapping and smooth drags, ruler tracking on its 400 ms timer, keys, range
// and increment rules, the thumb's place, the default ruler's repeated middle, the skinned look,
// and the streamed range and images with their "UserImages" flags.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "host/HeadlessInput.h"
#include "skin/controls/Slider.h"
#include "skin/data/ControlRecords.h"
#include "skintest/ControlTest.h"
#include "skintest/DrawSupport.h"
#include "vcl/Filer.h"
#include "vcl/Stream.h"
#include "win32/Input.h"
#include "win32/Log.h"

namespace slidertest {

using platform::host::HeadlessInput;
using skintest::PixelAt;
using skintest::PixelOf;

// Drives a real slider on a headless host with simulated mouse, keys and clock, and compares its
// value, thumb rectangle, events and pixels with numbers worked out by hand. Make builds a slider
// whose two change events go into the shared event log, and Count looks entries up there. Input
// takes effect once Pump has run the messages, so the checks come after it. SliderStreams adds a
// trip through a memory stream, with StreamedSlider able to write malformed properties, and the
// last test calls the flag byte's reader and writer directly.
class Slider : public skintest::ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    // The input needs the host, so the base set-up has to run first.
    input_ = std::make_unique<HeadlessInput>(host());
  }
  TspSkinSlider* Make(TRect bounds = Bounds(10, 10, 150, 40), TspSliderOrientation orientation = soHorizontal) {
    auto* slider = Add<TspSkinSlider>(bounds);
    slider->SetName("slider");
    slider->SetOrientation(orientation);
    // The bounds are given again after the orientation, so the slider has the size asked for
    // whatever the change of orientation did to it. The handlers come later still, which keeps
    // this set-up out of the event log.
    slider->SetBounds(bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top);
    slider->OnChange = events.Notify("change");
    slider->OnChanged = events.Notify("changed");
    Pump();
    return slider;
  }
  TPoint Screen(TControl* c, int x, int y) { return c->ClientToScreen(Point(x, y)); }
  // Reads the thumb's present place, so it has to be called again after the value changes if the
  // thumb is to be hit.
  TPoint ThumbCentre(TspSkinSlider* s) {
    const TRect t = s->ThumbRect();
    return Screen(s, (t.left + t.right) / 2, (t.top + t.bottom) / 2);
  }
  int Count(const std::string& entry) { return int(std::count(events.Entries().begin(), events.Entries().end(), entry)); }
  HeadlessInput& input() { return *input_; }
  std::unique_ptr<HeadlessInput> input_;
};

// Default images, 150 x 40: the ruler is 138 wide, a thumb 9, so 129 pixels carry 0 .. 100 from x 6.
TEST_F(Slider, TheDefaultLayoutPlacesRulerAndThumbFromTheBuiltInPictures) {
  // The thumb picture is 18 wide because it holds two states of 9 side by side. The ruler lies
  // centred on the 17 pixel high thumb: 6 + (17 - 8) / 2 puts it at y 10. At 100 the thumb's left
  // edge is at 135, so its right edge meets the ruler's end at 144.
  auto* s = Make();
  EXPECT_EQ(s->GetImage(TspSliderImage::HThumb)->Width(), 18);
  EXPECT_EQ(s->GetImage(TspSliderImage::HRuler)->Width(), 10);
  EXPECT_EQ(s->GetImage(TspSliderImage::VThumb)->Width(), 38);
  EXPECT_EQ(s->GetImage(TspSliderImage::VRuler)->Height(), 10);
  EXPECT_EQ(s->UserImages(), 0);
  EXPECT_EQ(s->Ruler()->Width(), 138);
  EXPECT_EQ(s->Ruler()->Height(), 8);
  EXPECT_EQ(s->ThumbRect(), Rect(6, 6, 15, 23)) << "the thumb is taller than the ruler";
  EXPECT_EQ(s->RulerPosition().y, 6 + (17 - 8) / 2);
  s->SetValue(100);
  EXPECT_EQ(s->ThumbRect().left, 6 + 129);
}

TEST_F(Slider, WithoutSmoothADragSnapsToIncrementsAboveTheMinimum) {
  auto* s = Make();
  s->SetOptions({soShowPoints});
  // A minimum of 5 tells the two ways of snapping apart: steps counted from the minimum give 5,
  // 15, 25, while steps counted from zero would give 10, 20, 30.
  s->SetRange(5, 105);
  const TPoint start = ThumbCentre(s);
  input().Press(start);
  // The offsets run 1, 5, 9 up to exactly 129, the whole travel, so the last move already reaches
  // the maximum. At value 15 the thumb belongs at 6 + 13, since 12.9 rounds to 13, wherever the
  // pointer is within that step.
  for (int dx = 1; dx <= 129; dx += 4) {
    input().MoveMouse(Point(start.x + dx, start.y));
    Pump();
    EXPECT_EQ((s->Value() - 5) % 10, 0) << "moved " << dx;
    // The thumb sits where its value puts it.
    EXPECT_EQ(s->ThumbRect().left, 6 + int(std::nearbyint(129.0 * (s->Value() - 5) / 100.0))) << "moved " << dx;
  }
  input().Release(Point(start.x + 129, start.y));
  Pump();
  EXPECT_EQ(s->Value(), 105);
  EXPECT_EQ(Count("changed(slider)"), 1);
}

TEST_F(Slider, SmoothDragsMapEveryPixelToAValue) {
  auto* s = Make();
  // With 1000 values on 129 pixels one pixel is worth about 7.75, so a drag of 1 gives 8, of 2
  // gives 16 and of 50 gives 388. Turning those values back into pixels still lands on the same
  // offset, which the thumb check relies on.
  s->SetMaxValue(1000);
  const TPoint start = ThumbCentre(s);
  input().Press(start);
  for (int dx : {1, 2, 3, 50, 128, 129}) {
    input().MoveMouse(Point(start.x + dx, start.y));
    Pump();
    EXPECT_EQ(s->Value(), int(std::nearbyint(dx * 1000.0 / 129.0))) << "moved " << dx;
    EXPECT_EQ(s->ThumbRect().left, 6 + dx);
  }
  input().Release(Point(start.x + 129, start.y));
  Pump();
}

TEST_F(Slider, HoldingTheMouseOnTheRulerStepsEvery400MsUntilTheThumbPassesIt) {
  auto* s = Make();
  const TPoint hold = Screen(s, 100, 10);
  input().Press(hold);
  Pump();
  // The first entry is the step taken by the press itself, before any time has passed. The eight
  // waits of 400 ms then add eight more entries, nine in all.
  std::vector<int> values{s->Value()};
  for (int i = 0; i < 8; ++i) {
    // The clock moves in small steps with a pump after each, so a timer message is handled close
    // to the time it falls due.
    for (int t = 0; t < 400; t += 50) {
      clock().Advance(50);
      Pump();
    }
    values.push_back(s->Value());
  }
  EXPECT_TRUE(s->Tracking());
  input().Release(hold);
  Pump();
  EXPECT_FALSE(s->Tracking());
  // Value 70 puts the thumb over x 100 (96 .. 105): the steps stop there.
  EXPECT_EQ(values, (std::vector<int>{10, 20, 30, 40, 50, 60, 70, 70, 70}));
  EXPECT_EQ(Count("change(slider)"), 7);
  EXPECT_EQ(Count("changed(slider)"), 1) << "OnChanged once, on release";
  EXPECT_EQ(events.Entries().back(), "changed(slider)");
}

TEST_F(Slider, ATimerMessageLeftOverFromTrackingDoesNotStepAgain) {
  auto* s = Make();
  input().Press(Screen(s, 100, 10));
  Pump();
  input().Release(Screen(s, 100, 10));
  Pump();
  ASSERT_EQ(s->Value(), 10);
  // The message a busy queue still held when the release came.
  s->Perform(WM_TIMER, 1, 0);
  for (int t = 0; t < 1000; t += 100) {
    clock().Advance(100);
    Pump();
  }
  EXPECT_EQ(s->Value(), 10);
  EXPECT_FALSE(s->Tracking());
}

TEST_F(Slider, ARulerPressLeftOfTheThumbStepsDown) {
  auto* s = Make();
  // At 50 the thumb stands at x 70, well to the right of the press at 10, so the step goes down.
  s->SetValue(50);
  input().Press(Screen(s, 10, 10));
  Pump();
  EXPECT_EQ(s->Value(), 40);
  input().Release(Screen(s, 10, 10));
  Pump();
  EXPECT_FALSE(s->Tracking());
}

TEST_F(Slider, SetRangeNarrowerThanTheIncrementShrinksIt) {
  auto* s = Make();
  // The increment starts at 10, wider than the new range, and is cut to 5. The refused calls after
  // it must leave both the range and the increment as they are, and a value of 99 is then held to
  // the maximum.
  s->SetRange(0, 5);
  EXPECT_EQ(s->Increment(), 5);
  s->SetRange(7, 7);
  EXPECT_EQ(s->MinValue(), 0) << "an empty range is refused";
  EXPECT_EQ(s->MaxValue(), 5);
  s->SetIncrement(0);
  EXPECT_EQ(s->Increment(), 5);
  s->SetValue(99);
  EXPECT_EQ(s->Value(), 5);
}

// Arrow keys across the slider's axis do nothing, and on a vertical slider Up raises the value. A
// step from 95 stops at 100 instead of reaching 105. A key that leaves the value alone must not
// fire OnChanged either.
TEST_F(Slider, KeysJumpAlongTheSlidersOwnAxisAndToItsEnds) {
  struct Case {
    TspSliderOrientation orientation;
    UINT key;
    int from, to;
  } cases[] = {
      {soHorizontal, VK_UP, 50, 50},    {soHorizontal, VK_DOWN, 50, 50}, {soHorizontal, VK_RIGHT, 50, 60},
      {soHorizontal, VK_LEFT, 50, 40},  {soHorizontal, VK_HOME, 50, 0},  {soHorizontal, VK_END, 50, 100},
      {soVertical, VK_UP, 50, 60},      {soVertical, VK_DOWN, 50, 40},   {soVertical, VK_RIGHT, 50, 50},
      {soVertical, VK_HOME, 50, 0},     {soVertical, VK_END, 50, 100},   {soHorizontal, VK_RIGHT, 95, 100},
  };
  for (const auto& c : cases) {
    auto* s = Make(c.orientation == soHorizontal ? Bounds(10, 10, 150, 40) : Bounds(10, 10, 40, 150), c.orientation);
    s->SetValue(c.from);
    s->SetFocus();
    Pump();
    // Setting the starting value may log events of its own, so the log is emptied just before the
    // key.
    events.Clear();
    input().Key(c.key);
    Pump();
    EXPECT_EQ(s->Value(), c.to) << (c.orientation == soHorizontal ? "horizontal" : "vertical") << " key " << c.key;
    EXPECT_EQ(Count("changed(slider)"), c.to == c.from ? 0 : 1) << "key " << c.key;
    delete s;
  }
}

// The vertical axis is turned round: the maximum is at the top. The ruler covers y 6 to 144, so at
// the minimum the thumb's bottom edge meets 144.
TEST_F(Slider, AVerticalSliderAtItsMaximumHasItsThumbAtTheTop) {
  auto* s = Make(Bounds(10, 10, 40, 150), soVertical);
  EXPECT_EQ(s->Ruler()->Height(), 138);
  s->SetValue(100);
  EXPECT_EQ(s->ThumbRect().top, 6);
  s->SetValue(0);
  EXPECT_EQ(s->ThumbRect().bottom, 144);
}

// The ruler image is 10 wide, so an edge of 5 would leave no middle to repeat, and 0 to 4 are the
// sizes allowed. The cases run in order on one slider: the refused ones come first and must keep
// the default 2.
TEST_F(Slider, EdgeSizesOfHalfTheRulerImageOrMoreAreRefused) {
  auto* s = Make();
  struct Case {
    int set, kept;
  } cases[] = {{5, 2}, {9, 2}, {-1, 2}, {4, 4}, {0, 0}};
  for (const auto& c : cases) {
    s->SetEdgeSize(c.set);
    EXPECT_EQ(s->EdgeSize(), c.kept) << "EdgeSize " << c.set;
  }
}

// Which image column each column of a ruler `width` wide comes from: the image's left part, whole
// copies of its middle, then a last piece that ends with the image's right end.
std::vector<int> SourceColumns(int width, int imageWidth, int edge) {
  // Columns start at -1 so that one left unfilled would show up as a mismatch. Later pieces
  // overwrite earlier ones, which makes their order part of the result.
  std::vector<int> from(std::size_t(width), -1);
  auto piece = [&](int to, int source, int size) {
    for (int j = 0; j < size; ++j)
      if (to + j < width) from[std::size_t(to + j)] = source + j;
  };
  // Needs an image wider than its two edges, or the division by the middle fails. For width 88,
  // image 10 and edge 2 the middle is 6 and the inner part 84, which is 14 whole copies with
  // nothing left over.
  const int middle = imageWidth - 2 * edge, inner = width - 2 * edge;
  piece(0, 0, imageWidth - edge);
  for (int i = 1; i <= inner / middle; ++i) piece(edge + i * middle, edge, middle);
  // The last piece takes the remainder from the right end of the middle, so it runs on into the
  // edge without a break. At width 90 the remainder is 2: columns 86 to 89 come from image columns
  // 6 to 9.
  piece(edge + inner / middle * middle, edge + middle - inner % middle, edge + inner % middle);
  return from;
}

TEST_F(Slider, TheDefaultRulerRepeatsItsMiddleColumnsBetweenItsEnds) {
  auto* s = Make(Bounds(10, 10, 100, 40));
  TBitmap* ruler = s->Ruler();
  TBitmap* image = s->GetImage(TspSliderImage::HRuler);
  ASSERT_EQ(ruler->Width(), 88);
  const std::vector<int> columns = SourceColumns(88, 10, 2);
  for (int x = 0; x < ruler->Width(); ++x) {
    const int from = columns[std::size_t(x)];
    // Checks the helper's own table against the plain rule first: the left two columns map to
    // themselves and the last two to image columns 8 and 9.
    if (x < 2) {
      EXPECT_EQ(from, x);
    } else if (x >= 86) {
      EXPECT_EQ(from, x - 78);
    } else {
      EXPECT_TRUE(from >= 2 && from < 8) << "column " << x << " from the middle six";
    }
    for (int y = 0; y < ruler->Height(); ++y)
      ASSERT_EQ(PixelOf(*ruler, x, y), PixelOf(*image, from, y)) << "column " << x << " row " << y;
  }
  // A picture whose every column differs shows the same mapping exactly.
  auto coded = skintest::CoordinateBitmap(10, 8);
  s->SetImage(TspSliderImage::HRuler, coded.get());
  EXPECT_TRUE(s->IsUserImage(TspSliderImage::HRuler));
  for (int x = 0; x < 88; ++x)
    EXPECT_EQ(skintest::CoordinateOf(PixelOf(*s->Ruler(), x, 3)).x, columns[std::size_t(x)]) << "column " << x;
}

TEST_F(Slider, ARulerNotLongerThanItsThumbKeepsTheThumbAtTheStart) {
  // A width of 20 leaves a ruler of 8 for a thumb of 9, so the travel is -1. The value can still
  // be set, but no pixel stands for it.
  auto* s = Make(Bounds(10, 10, 20, 40));
  EXPECT_LE(s->Ruler()->Width() - 9, 0);
  s->SetValue(60);
  EXPECT_EQ(s->Value(), 60);
  EXPECT_EQ(s->ThumbRect().left, 6);
  const TPoint start = ThumbCentre(s);
  input().Press(start);
  input().MoveMouse(Point(start.x + 5, start.y));
  input().Release(Point(start.x + 5, start.y));
  Pump();
  EXPECT_EQ(s->Value(), 60) << "a drag leaves the value";
  Capture();  // paints the tick points without dividing by the ruler length
}

TEST_F(Slider, ASliderRecordGivesRulerThumbAndColours) {
  skintest::MemorySkin skin;
  // Ruler 40 x 6 at (0, 0) in blue; thumb states 10 x 16 at (0, 10): green, then red. Each leaves
  // its bottom row in the picture's magenta, the colour their copies are drawn transparent by.
  auto picture = skintest::SolidBitmap(60, 30, clFuchsia);
  picture->Canvas()->Brush()->SetColor(clBlue);
  picture->Canvas()->FillRect(Rect(0, 0, 40, 5));
  picture->Canvas()->Brush()->SetColor(clLime);
  picture->Canvas()->FillRect(Rect(0, 10, 10, 25));
  picture->Canvas()->Brush()->SetColor(clRed);
  picture->Canvas()->FillRect(Rect(10, 10, 20, 25));
  auto* r = skin.AddControl<TspDataSkinSlider>("slider");
  r->pictureindex = skin.AddPicture(std::move(picture));
  r->maskpictureindex = -1;
  r->cursorindex = -1;
  // The thumb rectangle spans both states, so one thumb is 10 wide and 16 high. The 6 high ruler
  // is centred on it at y 6 + (16 - 6) / 2 = 11, which is where the 11 in the pixel checks comes
  // from; the leading 10 is the slider's place on the form.
  r->hrulerrect = Rect(0, 0, 40, 6);
  r->hthumbrect = Rect(0, 10, 20, 26);
  r->edgesize = 3;
  r->bgcolor = TColor(0x203040);
  r->pointscolor = clYellow;
  auto* s = Make();
  s->SetSkinData(&skin.Skin());
  EXPECT_EQ(s->Ruler()->Height(), 6);
  EXPECT_EQ(s->ThumbRect(), Rect(6, 6, 16, 22));
  auto pixels = Capture();
  EXPECT_EQ(PixelAt(pixels, 10 + 3, 10 + 2), TColor(0x203040)) << "background";
  EXPECT_EQ(PixelAt(pixels, 10 + 60, 10 + 11 + 5), TColor(0x203040)) << "the ruler's transparent row";
  EXPECT_EQ(PixelAt(pixels, 10 + 60, 10 + 11 + 2), TColor(clBlue)) << "ruler";
  EXPECT_EQ(PixelAt(pixels, 10 + 10, 10 + 14), TColor(clLime)) << "thumb";
  s->SetEnabled(false);
  pixels = Capture();
  EXPECT_EQ(PixelAt(pixels, 10 + 10, 10 + 14), TColor(clRed)) << "a disabled slider shows the second state";
}

// Streams what a test needs: the real properties, or hand-made ones.
class StreamedSlider : public TspSkinSlider {
 public:
  using TspSkinSlider::TspSkinSlider;
  // Chooses what is written. Every choice other than Real replaces the slider's own properties
  // with a broken set.
  enum class Write { Real, EqualRange, EmptyFlags, LongFlags, UnknownFlags } write = Write::Real;
  void DefineProperties(TFiler& filer) override {
    // Reading goes to the real code whatever the choice, so a damaged stream is met by the
    // slider's own reader.
    if (write == Write::Real || dynamic_cast<TReader*>(&filer)) {
      TspSkinSlider::DefineProperties(filer);
      return;
    }
    if (write == Write::EqualRange) {
      filer.DefineProperty("MinValue", nullptr, [](TWriter& w) { w.WriteInteger(7); }, true);
      filer.DefineProperty("MaxValue", nullptr, [](TWriter& w) { w.WriteInteger(7); }, true);
      return;
    }
    // No byte at all, two bytes where one belongs, or a byte with a bit beyond the four images:
    // 0x11 is the horizontal thumb's 0x01 together with 0x10.
    const std::string flags = write == Write::EmptyFlags ? "" : write == Write::LongFlags ? "\x01\x01" : "\x11";
    filer.DefineBinaryProperty(
        "UserImages", nullptr, [flags](TStream& s) { s.WriteBuffer(flags.data(), std::int64_t(flags.size())); },
        true);
    // Its width of 20 differs from the built-in 18, so a test can tell which picture was kept. The
    // lambda holds it by reference, so it has to be written before this method returns.
    auto thumb = skintest::SolidBitmap(20, 10, clRed);
    filer.DefineBinaryProperty(
        "ImageHThumb", nullptr, [&thumb](TStream& s) { thumb->SaveToStream(s); }, true);
  }
};


TEST_F(Slider, BuiltInPointsReadOnTheSlidersColour) {
  // The system text colour where it reads (the light face); on a dark groove, where black would
  // be about 2.6:1, the light ink that reads there.
  struct Case {
    TColor color;
    TColor points;
  };
  for (const Case& c : {Case{clBtnFace, clWindowText}, Case{TColor(RGB(0x4A, 0x52, 0x60)), clWhite},
                        Case{TColor(RGB(0x1C, 0x20, 0x28)), clWhite}, Case{clWhite, clWindowText}}) {
    SCOPED_TRACE(ColorToString(c.color));
    auto* s = Make();
    s->SetOptions({soShowPoints});
    s->SetColor(c.color);
    Pump();
    auto shot = host().CaptureWindow(s->Handle());
    ASSERT_TRUE(shot);
    std::set<std::uint32_t> seen;
    // Scanning starts below the thumb, where just the background and the points are drawn. The set
    // must then hold exactly those two colours.
    for (int y = s->ThumbRect().bottom + 1; y < shot->height(); ++y)
      for (int x = 0; x < shot->width(); ++x) seen.insert(shot->Pixel(x, y) & 0xFFFFFF);
    // A COLORREF keeps red in its low byte while the captured pixel has it at the top, so the
    // channels are put in the other order before comparing.
    const auto rgb = [](TColor color) {
      const COLORREF c = ColorToRGB(color);
      return std::uint32_t(GetRValue(c)) << 16 | GetGValue(c) << 8 | GetBValue(c);
    };
    EXPECT_EQ(seen, (std::set<std::uint32_t>{rgb(c.color), rgb(c.points)}));
    EXPECT_GE(ContrastRatio(c.points, c.color), 3.0);
    delete s;
  }
}

class SliderStreams : public Slider {
 protected:
  StreamedSlider* Streamed() {
    auto* s = Add<StreamedSlider>(Bounds(10, 10, 150, 40));
    s->SetName("streamed");
    return s;
  }
  // Writes `from`, frees it and reads the stream into a fresh slider.
  StreamedSlider* RoundTrip(StreamedSlider* from) {
    TMemoryStream stream;
    WriteComponentToStream(stream, *from);
    stream.Seek(0, soBeginning);
    // The stream carries the name "streamed", and two components of one owner may not share a
    // name, so the source has to go before the copy is read.
    delete from;
    auto* to = Add<StreamedSlider>(Bounds(10, 10, 150, 40));
    ReadComponentFromStream(stream, *to);
    return to;
  }
};

TEST_F(SliderStreams, AStreamedEqualRangeIsWidenedAfterLoading) {
  auto* source = Streamed();
  source->write = StreamedSlider::Write::EqualRange;
  std::vector<std::string> lines;
  // The sink writes into a local vector, so it is taken away again as soon as the round trip is
  // over.
  platform::SetLogSink([&](std::string_view, std::string_view line) { lines.emplace_back(line); });
  auto* copy = RoundTrip(source);
  platform::SetLogSink(nullptr);
  // The streamed 7 to 7 becomes 7 to 8 with an increment of 1, and one line is logged about it.
  // Value 8 then sits at the far end of the travel, which shows the widened range is used for the
  // layout too.
  EXPECT_EQ(copy->MinValue(), 7);
  EXPECT_EQ(copy->MaxValue(), 8);
  EXPECT_EQ(copy->Increment(), 1);
  ASSERT_EQ(lines.size(), 1u);
  copy->SetValue(8);
  EXPECT_EQ(copy->ThumbRect().left, 6 + 129);
}

TEST_F(SliderStreams, UserImagesAndTheRangeSurviveARoundTrip) {
  auto* source = Streamed();
  auto thumb = skintest::CoordinateBitmap(24, 12);
  source->SetImage(TspSliderImage::HThumb, thumb.get());
  source->SetRange(-50, 50);
  source->SetValue(20);
  auto* copy = RoundTrip(source);
  EXPECT_EQ(copy->UserImages(), 0x01);
  TBitmap* image = copy->GetImage(TspSliderImage::HThumb);
  ASSERT_EQ(image->Width(), 24);
  // Column 17 lies in the second half of the 24 wide picture, so this also shows that the second
  // state came through. One state is 12 wide, the thumb width checked at the end.
  const TPoint coded = skintest::CoordinateOf(PixelOf(*image, 17, 9));
  EXPECT_EQ(coded.x, 17);
  EXPECT_EQ(coded.y, 9);
  EXPECT_EQ(copy->GetImage(TspSliderImage::VThumb)->Width(), 38) << "the others stay built in";
  EXPECT_EQ(copy->MinValue(), -50);
  EXPECT_EQ(copy->Value(), 20);
  EXPECT_EQ(copy->ThumbRect().right - copy->ThumbRect().left, 12) << "laid out with the streamed thumb";
}

TEST_F(SliderStreams, MalformedUserImagesLeaveTheDefaultImages) {
  for (auto write : {StreamedSlider::Write::EmptyFlags, StreamedSlider::Write::LongFlags,
                     StreamedSlider::Write::UnknownFlags}) {
    auto* source = Streamed();
    source->write = write;
    // Keeps whatever the reader logs about the damaged flags out of the test output.
    platform::SetLogSink([](std::string_view, std::string_view) {});
    SCOPED_TRACE(int(write));
    auto* copy = RoundTrip(source);
    platform::SetLogSink(nullptr);
    EXPECT_EQ(copy->UserImages(), 0) << int(write);
    EXPECT_EQ(copy->GetImage(TspSliderImage::HThumb)->Width(), 18) << int(write);
    delete copy;
  }
}

TEST(SliderUserImages, TheFlagByteReadsBackAndRefusesWhatIsNotOne) {
  // No image, two of them, and all four: 0x0F is the highest byte with known bits only.
  for (std::uint8_t flags : {0x00, 0x05, 0x0F}) {
    TMemoryStream stream;
    SkinControls::WriteSliderUserImages(stream, flags);
    EXPECT_EQ(stream.Size(), 1);
    stream.Seek(0, soBeginning);
    EXPECT_EQ(SkinControls::ReadSliderUserImages(stream), flags);
  }
  struct Case {
    const char* what;
    std::string bytes;
  } bad[] = {{"empty", ""}, {"two bytes", std::string("\x01\x02", 2)}, {"an image that does not exist", "\x20"}};
  // A refusal comes back as an empty optional, which keeps it apart from a valid byte of 0.
  for (const auto& c : bad) {
    TMemoryStream stream;
    stream.WriteBuffer(c.bytes.data(), std::int64_t(c.bytes.size()));
    stream.Seek(0, soBeginning);
    EXPECT_EQ(SkinControls::ReadSliderUserImages(stream), std::nullopt) << c.what;
  }
}

}  // namespace slidertest
