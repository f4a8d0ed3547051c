// The effect bitmap's numbers: blends with halves to even, transitions, colour effects, geometry
// and mask effects, and reads and writes that stay inside the picture whatever the arguments.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "skin/draw/EffectBmp.h"
#include "skintest/DrawSupport.h"
#include "vcl/SysUtils.h"

namespace {

// Pixel values hold blue in the low byte: 0x00RRGGBB.
constexpr int kBlack = 0x000000, kWhite = 0xFFFFFF;

std::unique_ptr<TspEffectBmp> Filled(int w, int h, int value) {
  auto bmp = std::make_unique<TspEffectBmp>(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) bmp->SetPixel(x, y, value);
  return bmp;
}

// Column x of row 0 holds x * 10 in every channel.
std::unique_ptr<TspEffectBmp> Ramp(int w, int h, int base = 0) {
  auto bmp = std::make_unique<TspEffectBmp>(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const int v = base + x * 10;
      bmp->SetPixel(x, y, v | (v << 8) | (v << 16));
    }
  return bmp;
}

std::vector<int> Row(const TspEffectBmp& bmp, int y) {
  std::vector<int> row;
  for (int x = 0; x < bmp.Width(); ++x) row.push_back(bmp.GetPixel(x, y));
  return row;
}

int Grey(int v) { return v | (v << 8) | (v << 16); }

TEST(TspEffectBmp, MorphRoundsHalvesToEven) {
  const struct {
    int a, b;
    double k;
    int expected;
  } table[] = {
      {kBlack, kWhite, 0.5, 0x808080},      // 127.5 goes to 128
      {0x000001, 0x000002, 0.5, 0x000002},  // blue 1.5 goes to 2
      {0x000003, 0x000002, 0.5, 0x000002},  // 2.5 goes to 2
      {0x102030, 0x405060, -3, 0x102030},   // k clamped to 0
      {0x102030, 0x405060, 7, 0x405060},    // k clamped to 1
  };
  for (const auto& row : table) {
    auto a = Filled(2, 2, row.a);
    auto b = Filled(2, 2, row.b);
    a->Morph(b.get(), row.k);
    EXPECT_EQ(a->GetPixel(1, 1), row.expected) << std::hex << row.a << " " << row.b << " k " << row.k;
  }
  auto a = Filled(2, 2, kBlack);
  auto other = Filled(3, 2, kWhite);
  a->Morph(other.get(), 0.5);
  EXPECT_EQ(a->GetPixel(0, 0), kBlack);  // sizes differ: nothing
}

TEST(TspEffectBmp, ColourEffects) {
  const struct {
    const char* name;
    int before;
    void (*apply)(TspEffectBmp&);
    int after;
  } table[] = {
      {"grey of red", 0xFF0000, [](TspEffectBmp& b) { b.GrayScale(); }, Grey(76)},  // 76.5 goes to 76
      {"grey of green", 0x00FF00, [](TspEffectBmp& b) { b.GrayScale(); }, Grey(150)},
      {"grey of white", kWhite, [](TspEffectBmp& b) { b.GrayScale(); }, kWhite},
      {"brightness of black", kBlack, [](TspEffectBmp& b) { b.ChangeBrightness(0.5); }, Grey(128)},
      {"brightness of white", kWhite, [](TspEffectBmp& b) { b.ChangeBrightness(0.5); }, kWhite},
      {"brightness clamped", Grey(10), [](TspEffectBmp& b) { b.ChangeBrightness(2); }, kWhite},
      {"darkness", Grey(100), [](TspEffectBmp& b) { b.ChangeDarkness(0.3); }, Grey(70)},
      {"invert", 0x102030, [](TspEffectBmp& b) { b.Invert(); }, 0xEFDFCF},
  };
  for (const auto& row : table) {
    auto bmp = Filled(3, 2, row.before);
    row.apply(*bmp);
    EXPECT_EQ(bmp->GetPixel(2, 1), row.after) << row.name;
  }
  auto ramp = Ramp(5, 3);
  TspEffectBmp copy(*ramp);
  ramp->Invert();
  ramp->Invert();
  for (int y = 0; y < 3; ++y) EXPECT_EQ(Row(*ramp, y), Row(copy, y));
}

TEST(TspEffectBmp, SplitBlurLeavesAUniformPictureAndStaysInside) {
  for (int amount : {1, 2, 7, 40}) {
    auto bmp = Filled(5, 4, 0x336699);
    bmp->SplitBlur(amount);
    for (int y = 0; y < 4; ++y) EXPECT_EQ(Row(*bmp, y), std::vector<int>(5, 0x336699)) << "amount " << amount;
  }
  // One bright pixel: averages of four neighbours a step away, truncated.
  auto bmp = Filled(3, 3, kBlack);
  bmp->SetPixel(2, 2, Grey(200));
  bmp->SplitBlur(1);
  EXPECT_EQ(bmp->GetPixel(1, 1), Grey(50));
}

TEST(TspEffectBmp, GradientsAndPushMoveTowardTheOther) {
  auto other = Filled(8, 3, kWhite);
  {
    auto bmp = Filled(8, 3, kBlack);
    bmp->MorphHGrad(other.get(), 1);
    for (int y = 0; y < 3; ++y) EXPECT_EQ(Row(*bmp, y), std::vector<int>(8, kWhite));
  }
  {
    // A negative fraction is taken as 0: only the centre column is the other's.
    auto bmp = Filled(8, 3, kBlack);
    bmp->MorphHGrad(other.get(), -1);
    EXPECT_EQ(bmp->GetPixel(4, 0), kWhite);
    EXPECT_EQ(bmp->GetPixel(0, 0), kBlack);
    EXPECT_EQ(bmp->GetPixel(7, 2), Grey(64));  // weight 0.75 three columns out: 63.75
  }
  {
    auto bmp = Filled(3, 8, kBlack);
    auto tall = Filled(3, 8, kWhite);
    bmp->MorphVGrad(tall.get(), -5);
    EXPECT_EQ(bmp->GetPixel(0, 4), kWhite);
  }
  {
    // k = 0: this picture shifts right by one column and the other's last column enters at 0.
    auto bmp = Ramp(5, 2);
    auto from = Ramp(5, 2, 100);
    bmp->MorphPush(from.get(), 0);
    EXPECT_EQ(Row(*bmp, 1), (std::vector<int>{Grey(140), Grey(0), Grey(10), Grey(20), Grey(30)}));
  }
  {
    auto bmp = Ramp(5, 1);
    auto from = Ramp(5, 1, 100);
    bmp->MorphLeftSlide(from.get(), 0.4);  // b = 2
    EXPECT_EQ(Row(*bmp, 0), (std::vector<int>{Grey(130), Grey(140), Grey(20), Grey(30), Grey(40)}));
    auto right = Ramp(5, 1);
    right->MorphRightSlide(from.get(), 0.4);
    EXPECT_EQ(Row(*right, 0), (std::vector<int>{Grey(0), Grey(10), Grey(20), Grey(100), Grey(110)}));
  }
  {
    // Left gradient: column 0 the other's, column a this one's, past a untouched.
    auto bmp = Filled(10, 1, kBlack);
    auto white = Filled(10, 1, kWhite);
    bmp->MorphLeftGrad(white.get(), 0.4);  // a = 4
    EXPECT_EQ(bmp->GetPixel(0, 0), kWhite);
    EXPECT_EQ(bmp->GetPixel(2, 0), Grey(128));  // l = 0.5: 127.5 goes to 128
    EXPECT_EQ(bmp->GetPixel(4, 0), kBlack);
    EXPECT_EQ(bmp->GetPixel(9, 0), kBlack);
  }
}

TEST(TspEffectBmp, GeometryMapsEveryPixelAndClipsToBothPictures) {
  TspEffectBmp ab(2, 1);
  ab.SetPixel(0, 0, 0xAAAAAA);
  ab.SetPixel(1, 0, 0xBBBBBB);
  TspEffectBmp turned(1, 2);
  ab.Rotate90_1(&turned);
  EXPECT_EQ(turned.GetPixel(0, 0), 0xBBBBBB);  // B on top
  EXPECT_EQ(turned.GetPixel(0, 1), 0xAAAAAA);
  ab.Rotate90_2(&turned);
  EXPECT_EQ(turned.GetPixel(0, 0), 0xAAAAAA);
  EXPECT_EQ(turned.GetPixel(0, 1), 0xBBBBBB);

  auto ramp = Ramp(3, 2);
  ramp->SetPixel(0, 1, 0x123456);
  TspEffectBmp flipped(3, 2);
  ramp->FlipVert(&flipped);
  EXPECT_EQ(flipped.GetPixel(0, 0), 0x123456);

  // Targets of the wrong size, rectangles past both pictures: clipped, nothing outside written.
  TspEffectBmp small(1, 1);
  ramp->Rotate90_1(&small);
  ramp->FlipVert(&small);
  TspEffectBmp big(5, 5);
  big.CopyRect(ramp.get(), Rect(-3, -3, 40, 40), -3, -3);
  EXPECT_EQ(big.GetPixel(1, 0), Grey(10));
  EXPECT_EQ(big.GetPixel(4, 4), 0);
  big.MorphRect(ramp.get(), 1, Rect(-10, -10, 100, 100), 50, 50);

  TspEffectBmp doubled(5, 3);
  TspEffectBmp two(2, 1);
  two.SetPixel(0, 0, 0x111111);
  two.SetPixel(1, 0, 0x222222);
  two.Resize(&doubled);  // kx = 2, ky = 2: blocks of 3 x 3
  EXPECT_EQ(Row(doubled, 0), (std::vector<int>{0x111111, 0x111111, 0x222222, 0x222222, 0x222222}));
  EXPECT_EQ(doubled.GetPixel(0, 2), 0x111111);
}

// A 3 x 2 picture whose pixels are all different, turned and flipped: each target pixel names
// the source pixel it must hold (W = 3, H = 2).
TEST(TspEffectBmp, FlipsAndQuarterTurnsMoveEachPixelOfAThreeByTwo) {
  TspEffectBmp source(3, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) source.SetPixel(x, y, 0x100000 * (y + 1) + x + 1);
  const auto at = [](int x, int y) { return 0x100000 * (y + 1) + x + 1; };
  struct Case {
    const char* what;
    void (TspEffectBmp::*transform)(TspEffectBmp*) const;
    int w, h;
    std::vector<std::vector<int>> rows;
  } cases[] = {
      // target(y, W - 1 - x) = source(x, y)
      {"Rotate90_1", &TspEffectBmp::Rotate90_1, 2, 3, {{at(2, 0), at(2, 1)}, {at(1, 0), at(1, 1)}, {at(0, 0), at(0, 1)}}},
      // target(H - 1 - y, x) = source(x, y)
      {"Rotate90_2", &TspEffectBmp::Rotate90_2, 2, 3, {{at(0, 1), at(0, 0)}, {at(1, 1), at(1, 0)}, {at(2, 1), at(2, 0)}}},
      // target(x, H - 1 - y) = source(x, y)
      {"FlipVert", &TspEffectBmp::FlipVert, 3, 2, {{at(0, 1), at(1, 1), at(2, 1)}, {at(0, 0), at(1, 0), at(2, 0)}}},
  };
  for (const Case& c : cases) {
    TspEffectBmp target(c.w, c.h);
    (source.*c.transform)(&target);
    for (int y = 0; y < c.h; ++y) EXPECT_EQ(Row(target, y), c.rows[std::size_t(y)]) << c.what << ", row " << y;
  }
}

TEST(TspEffectBmp, NoiseIsReproducibleFromTheSeed) {
  auto run = [](void (TspEffectBmp::*noise)(int)) {
    RandSeed = 1234;
    auto bmp = Filled(6, 4, Grey(128));
    (bmp.get()->*noise)(50);
    std::vector<int> all;
    for (int y = 0; y < 4; ++y)
      for (int v : Row(*bmp, y)) all.push_back(v);
    return all;
  };
  for (auto noise : {&TspEffectBmp::AddMonoNoise, &TspEffectBmp::AddColorNoise}) {
    const std::vector<int> first = run(noise), second = run(noise);
    EXPECT_EQ(first, second);
    int changed = 0;
    for (int v : first) {
      for (int shift : {0, 8, 16}) {
        const int c = (v >> shift) & 0xFF;
        EXPECT_GE(c, 128 - 25);
        EXPECT_LE(c, 128 + 24);
      }
      changed += v != Grey(128);
    }
    EXPECT_GT(changed, 0);
  }
  // Mono noise moves all three channels together.
  for (int v : run(&TspEffectBmp::AddMonoNoise)) EXPECT_EQ(v, Grey(v & 0xFF));
}

TEST(TspEffectBmp, MaskEffectsTouchOnlyInsidePixels) {
  // The mask's left column is outside (white).
  auto mask = Filled(4, 3, kBlack);
  for (int y = 0; y < 3; ++y) mask->SetPixel(0, y, kWhite);
  auto bmp = Filled(4, 3, kBlack);
  bmp->MaskFillColor(mask.get(), TColor(0x0000FF), 0.5);  // red as TColor
  EXPECT_EQ(bmp->GetPixel(0, 0), kBlack);
  EXPECT_EQ(bmp->GetPixel(1, 0), 0x800000);  // red 127.5 goes to 128
  auto shortMask = Filled(4, 2, kBlack);
  auto untouched = Filled(4, 3, kBlack);
  untouched->MaskFillColor(shortMask.get(), TColor(0xFFFFFF), 1);
  EXPECT_EQ(untouched->GetPixel(1, 1), kBlack);  // the mask does not cover the picture

  auto ramp = Ramp(4, 3);
  ramp->SetPixel(0, 0, Grey(200));
  TspEffectBmp before(*ramp);
  ramp->MaskAntialiasing(mask.get(), 1);
  EXPECT_EQ(ramp->GetPixel(0, 1), before.GetPixel(0, 1));  // outside: kept
  EXPECT_NE(ramp->GetPixel(1, 1), before.GetPixel(1, 1));  // inner edge: averaged
  EXPECT_EQ(ramp->GetPixel(3, 1), before.GetPixel(3, 1));  // deep inside: kept
}

TEST(TspEffectBmp, MosaicWaveAndEffectMaps) {
  auto ramp = Ramp(5, 3);
  ramp->Mosaic(2);
  EXPECT_EQ(Row(*ramp, 1), (std::vector<int>{Grey(0), Grey(0), Grey(20), Grey(20), Grey(40)}));
  auto same = Ramp(5, 3);
  same->Mosaic(1);
  EXPECT_EQ(same->GetPixel(1, 0), Grey(10));
  auto wave = Ramp(5, 3);
  wave->Wave(0, 3, 4);  // a zero period does nothing
  EXPECT_EQ(wave->GetPixel(3, 2), Grey(30));
  wave->Wave(2, 2, 100);  // large amplitudes clamp to the picture
  auto dim = Filled(2, 2, kBlack);
  SPUtils::ApplyInActiveEffect(dim.get(), ieBrightness);
  EXPECT_EQ(dim->GetPixel(0, 0), Grey(128));
  auto a = Filled(2, 2, kBlack), b = Filled(2, 2, kWhite);
  SPUtils::ApplyMorph(a.get(), b.get(), 0.5, mkDefault);
  EXPECT_EQ(a->GetPixel(1, 1), Grey(128));
}

TEST(TspEffectBmp, FromABitmapAndBackOntoADeviceContext) {
  auto picture = skintest::CoordinateBitmap(7, 5);
  TspEffectBmp bmp(picture->Handle());
  ASSERT_EQ(bmp.Width(), 7);
  ASSERT_EQ(bmp.Height(), 5);
  EXPECT_EQ(bmp.RowSize(), 24);
  const TColor c = skintest::CoordinateColor(6, 4);  // 0x00BBGGRR
  EXPECT_EQ(bmp.GetPixel(6, 4), int(((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF)));
  auto target = skintest::SolidBitmap(10, 8, TColor(0xFFFFFF));
  bmp.Draw(target->Canvas()->Handle(), 2, 1);
  EXPECT_EQ(skintest::PixelOf(*target, 2 + 6, 1 + 4), c);
  EXPECT_EQ(skintest::PixelOf(*target, 2, 1), skintest::CoordinateColor(0, 0));
  auto stretched = skintest::SolidBitmap(14, 10, TColor(0xFFFFFF));
  bmp.Stretch(stretched->Canvas()->Handle(), 0, 0, 14, 10);
  EXPECT_EQ(skintest::PixelOf(*stretched, 13, 9), c);
  // An area from a source point; the part past the picture is left out.
  auto area = skintest::SolidBitmap(4, 4, TColor(0xFFFFFF));
  bmp.DrawRect(area->Canvas()->Handle(), 0, 0, 5, 3, 4, 4);
  EXPECT_EQ(skintest::PixelOf(*area, 0, 0), skintest::CoordinateColor(5, 3));
  EXPECT_EQ(skintest::PixelOf(*area, 1, 1), skintest::CoordinateColor(6, 4));
  EXPECT_EQ(skintest::PixelOf(*area, 2, 2), TColor(0xFFFFFF));
}

}  // namespace
