// The PNG image list: items and placeholders in step, drawing by index, the disabled look by PNG
// kind, the size rules, and the stored bytes with malformed input.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "PngBuilder.h"
#include "skin/draw/PngImageList.h"
#include "skintest/DrawSupport.h"
#include "vcl/PngImage.h"
#include "vcl/Stream.h"

namespace {

using gfxtest::PngBuilder;

// Loads through a stream, which has to be rewound first because loading starts at the current
// position. The caller owns the picture.
std::unique_ptr<TPngImage> Png(const std::string& bytes) {
  auto png = std::make_unique<TPngImage>();
  TMemoryStream stream;
  stream.WriteBuffer(bytes.data(), std::int64_t(bytes.size()));
  stream.SetPosition(0);
  png->LoadFromStream(stream);
  return png;
}

// 2 x 1 images of each kind.
std::string RgbPng() {
  // Colour type 2 is plain RGB, three bytes a pixel. The second pixel, (10, 20, 30), comes back in
  // the other kinds, so the tests can share their expected colours.
  return PngBuilder(2, 1, 8, 2).Row({255, 255, 255, 10, 20, 30}).Build();
}
std::string RgbaPng() {
  return PngBuilder(2, 1, 8, 6).Row({255, 255, 255, 255, 10, 20, 30, 100}).Build();
}
// Colour type 3: the row holds indexes into the palette, and 0x0A141E is (10, 20, 30) again. The
// transparency list has one alpha value per palette entry, so {255, 0} makes the second invisible.
std::string PalettePng(bool transparentSecond) {
  PngBuilder png(2, 1, 8, 3);
  png.Palette({0xFFFFFF, 0x0A141E});
  if (transparentSecond) png.Transparency({255, 0});
  return png.Row({0, 1}).Build();
}
std::string GreyPng() { return PngBuilder(2, 1, 8, 0).Row({255, 40}).Build(); }
// For RGB the transparency data is one colour, two bytes per channel with the high byte first,
// hence the zeros before 10, 20 and 30.
std::string RgbKeyedPng() {
  // Bit transparency by colour: (10, 20, 30) is fully transparent.
  return PngBuilder(2, 1, 8, 2).Transparency({0, 10, 0, 20, 0, 30}).Row({255, 255, 255, 10, 20, 30}).Build();
}

TEST(TspPNGImageList, ItemsAndPlaceholdersStayInStep) {
  TspPNGImageList list(nullptr);
  for (int i = 0; i < 3; ++i) list.PngImages()->Add();
  EXPECT_EQ(list.Count(), 3);
  list.PngImages()->Delete(1);
  EXPECT_EQ(list.Count(), 2);
  ASSERT_EQ(list.PngImages()->Count(), 2);
  // Names count from 0 and stay with their item, so the third one moves to index 1 without being
  // renamed.
  EXPECT_EQ(list.PngImages()->GetItem(1)->Name, "PngImage2");  // the former third
  list.PngImages()->Add();
  list.PngImages()->Add();
  list.PngImages()->Add();
  EXPECT_EQ(list.PngImages()->GetItem(4)->Name, "PngImage4");
  EXPECT_EQ(list.PngImages()->GetItem(4)->GetDisplayName(), "PngImage4");
  EXPECT_EQ(list.Count(), 5);
}

TEST(TspPNGImageList, DrawsTheItemsPngAndNothingWithoutAnItem) {
  TspPNGImageList list(nullptr);
  list.SetPngWidth(2);
  list.SetPngHeight(1);
  auto image = Png(RgbPng());
  list.PngImages()->Add()->SetPngImage(image.get());
  auto target = skintest::SolidBitmap(4, 2, TColor(0x0000FF));
  list.Draw(target->Canvas(), 5, 0, 0);  // off the bitmap: clipped
  list.Draw(target->Canvas(), 0, 0, 3);  // no such item
  // Neither call may leave a mark: column 5 lies outside a target 4 wide, and index 3 does not
  // exist in a list of one item.
  EXPECT_EQ(skintest::PixelOf(*target, 0, 0), TColor(0x0000FF));
  list.Draw(target->Canvas(), 1, 1, 0);
  EXPECT_EQ(skintest::PixelOf(*target, 1, 1), TColor(0xFFFFFF));
  // (10, 20, 30) as a TColor has blue in the high byte, so it reads 0x1E140A.
  EXPECT_EQ(skintest::PixelOf(*target, 2, 1), TColor(0x1E140A));
  // Disabled over black: white at about half opacity.
  auto dark = skintest::SolidBitmap(2, 1, TColor(0));
  list.Draw(dark->Canvas(), 0, 0, 0, false);
  const TColor grey = skintest::PixelOf(*dark, 0, 0);
  // White at alpha 128 over black gives 128; one step either way allows for rounding in the blend.
  EXPECT_NEAR(int(grey & 0xFF), 128, 1);
}

// Plain colour gets a constant 128, while palette and grey images get 127. A pixel that was
// transparent stays at 0, and one with partial alpha is scaled down.
TEST(TspPNGImageList, DisabledAlphaDependsOnThePngKind) {
  const struct {
    const char* kind;
    std::string bytes;
    int alpha0, alpha1;
  } table[] = {
      {"colour", RgbPng(), 128, 128},
      {"colour with alpha", RgbaPng(), 128, 50},  // 100 x 128 / 256
      {"palette", PalettePng(false), 127, 127},
      {"palette with a transparent entry", PalettePng(true), 127, 0},
      {"grey", GreyPng(), 127, 127},
      {"colour with a transparent colour", RgbKeyedPng(), 128, 0},
  };
  for (const auto& row : table) {
    auto source = Png(row.bytes);
    TPngImage disabled;
    TspPNGImageList::MakeDisabledImage(*source, disabled);
    const std::uint8_t* alpha = disabled.AlphaScanline(0);
    // The next lines read through this pointer, so a result without an alpha channel has to end
    // the test here.
    ASSERT_NE(alpha, nullptr) << row.kind;
    EXPECT_EQ(int(alpha[0]), row.alpha0) << row.kind;
    EXPECT_EQ(int(alpha[1]), row.alpha1) << row.kind;
    EXPECT_EQ(disabled.Pixels(0, 0), TColor(0xFFFFFF)) << row.kind;
    EXPECT_EQ(source->Pixels(0, 0), TColor(0xFFFFFF)) << row.kind << ": the item is not changed";
  }
}

TEST(TspPNGImageList, ANewSizeRemovesTheItemsExceptWhileLoading) {
  TspPNGImageList list(nullptr);
  for (int i = 0; i < 2; ++i) list.PngImages()->Add();
  // Setting the size it already has must not count as a change, or the items would be lost.
  list.SetPngWidth(list.GetPngWidth());
  list.SetPngHeight(list.GetPngHeight());
  EXPECT_EQ(list.PngImages()->Count(), 2);
  list.SetPngWidth(24);
  EXPECT_EQ(list.GetPngWidth(), 24);
  EXPECT_EQ(list.PngImages()->Count(), 0);
  // The placeholders go together with the items, so the two counts agree after a size change as
  // well.
  EXPECT_EQ(list.Count(), 0);

  TspPNGImageList loading(nullptr);
  // While loading, a size may arrive after the items it belongs to. Removing them then would throw
  // away what was just loaded.
  loading.BeginLoading();
  loading.PngImages()->Add();
  loading.SetPngHeight(32);
  EXPECT_EQ(loading.PngImages()->Count(), 1);
  loading.EndLoading();
}

// Stores an image with alpha and one with a palette, reads them into a second list, then feeds
// broken variants of the same bytes to that list.
TEST(PngImagesData, RoundTripsAndRefusesMalformedData) {
  TspPNGImageList list(nullptr);
  auto rgba = Png(RgbaPng());
  auto palette = Png(PalettePng(true));
  list.PngImages()->Add()->SetPngImage(rgba.get());
  TspPngImageItem* second = list.PngImages()->Add();
  second->SetPngImage(palette.get());
  second->Name = "Open";
  TMemoryStream stored;
  SPUtils::WritePngImagesData(*list.PngImages(), stored);

  TspPNGImageList copy(nullptr);
  stored.SetPosition(0);
  SPUtils::ReadPngImagesData(*copy.PngImages(), stored);
  ASSERT_EQ(copy.PngImages()->Count(), 2);
  EXPECT_EQ(copy.Count(), 2);
  EXPECT_EQ(copy.PngImages()->GetItem(1)->Name, "Open");
  EXPECT_EQ(copy.PngImages()->GetItem(0)->PngImage()->Pixels(1, 0), TColor(0x1E140A));
  EXPECT_EQ(copy.PngImages()->GetItem(0)->PngImage()->AlphaScanline(0)[1], 100);

  const std::string bytes(reinterpret_cast<const char*>(stored.Memory()), std::size_t(stored.Size()));
  // Cut short anywhere; a PNG whose bytes are damaged; a count far past the data.
  std::vector<std::string> malformed;
  // The data begins with a four byte count, so a cut at 2 falls inside it. The others end early,
  // halfway, and one byte short of the end.
  for (std::size_t cut : {std::size_t(2), std::size_t(9), bytes.size() / 2, bytes.size() - 1})
    malformed.push_back(bytes.substr(0, cut));
  std::string damaged = bytes;
  // The third byte after the chunk's name, inside the first image's compressed data. The lengths
  // stay right, so it is the PNG itself that fails to load.
  damaged[damaged.find("IDAT") + 6] ^= 0x55;
  malformed.push_back(damaged);
  // Low byte first, this is 0x7FFFFFFF, the largest signed 32-bit count, in front of data for two
  // images. The next one has all bits set, -1 if read as signed, and nothing after it.
  malformed.push_back(std::string("\xFF\xFF\xFF\x7F", 4) + bytes.substr(4));
  malformed.push_back(std::string("\xFF\xFF\xFF\xFF", 4));
  for (const std::string& data : malformed) {
    TMemoryStream stream;
    stream.WriteBuffer(data.data(), std::int64_t(data.size()));
    stream.SetPosition(0);
    EXPECT_THROW(SPUtils::ReadPngImagesData(*copy.PngImages(), stream), EReadError) << data.size() << " bytes";
    // The list still has the two items of the good read. A reader that emptied or filled it before
    // finding the error would fail here, so the data must be read completely before the list is
    // changed.
    EXPECT_EQ(copy.PngImages()->Count(), 2);
    EXPECT_EQ(copy.PngImages()->GetItem(1)->Name, "Open");
  }
}

}  // namespace
