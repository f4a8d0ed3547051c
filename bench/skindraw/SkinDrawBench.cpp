// CreateSkinImage of a 785 x 521 face and CreateRgnFromBmp of a 785 x 521 mask, each against a
// plain copy of a surface of the same size.
#include <cstdio>
#include <cstdint>
#include <memory>

#include "../support/Timing.h"
#include "skin/draw/SkinImage.h"
#include "skin/draw/SkinRegion.h"
#include "vcl/Bitmap.h"

namespace {

template <typename Work>
double PerRun(Work&& work) {
  return bench::MedianMicrosecondsPerRun(work, 10, 50);
}

constexpr int kWidth = 785, kHeight = 521;

// A 24-bit bitmap whose pixel (x, y) takes the blue, green and red that `pixel` gives.
template <typename Pixel>
std::unique_ptr<TBitmap> Generated(int width, int height, Pixel pixel) {
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->SetPixelFormat(pf24bit);
  bitmap->SetSize(width, height);
  for (int y = 0; y < height; ++y) {
    auto* row = static_cast<std::uint8_t*>(bitmap->ScanLine(y));
    for (int x = 0; x < width; ++x) pixel(x, y, row + 3 * x);
  }
  return bitmap;
}

std::unique_ptr<TBitmap> Picture(int width, int height) {
  return Generated(width, height, [](int x, int y, std::uint8_t* p) {
    p[0] = std::uint8_t(x * 7);
    p[1] = std::uint8_t(y * 5);
    p[2] = std::uint8_t(x ^ y);
  });
}

// A frame mask: black with cut-off corners and a ragged top edge, so rows hold several runs.
std::unique_ptr<TBitmap> Mask(int width, int height) {
  return Generated(width, height, [width](int x, int y, std::uint8_t* p) {
    const bool corner = (x + y < 6) || (width - 1 - x + y < 6);
    const bool notch = y < 4 && (x / 8) % 2 == 1;
    p[0] = p[1] = p[2] = corner || notch ? 255 : 0;
  });
}

}  // namespace

int main() {
  // The skin picture holds a 300 x 200 face; it is composed at 785 x 521 with repeated edges and a
  // repeated client.
  auto picture = Picture(300, 200);
  const TRect R = Rect(0, 0, 300, 200);
  const TPoint LT{40, 30}, RT{260, 30}, LB{40, 170}, RB{260, 170};
  const TRect Cl = Rect(8, 30, 292, 170);
  const int dw = kWidth - 300, dh = kHeight - 200;
  TBitmap face;
  const TspNinePartFrame frame{LT, RT, LB, RB, Cl};
  const TspNinePart part{.Source = frame, .Target = frame.Grown(dw, dh)};
  const double compose = PerRun([&] { SPUtils::CreateSkinImage(part, &face, picture.get(), R, kWidth, kHeight); });
  auto source = Picture(kWidth, kHeight);
  TBitmap copy(kWidth, kHeight);
  const double plain = PerRun([&] {
    copy.Canvas()->CopyRect(Rect(0, 0, kWidth, kHeight), source->Canvas(), Rect(0, 0, kWidth, kHeight));
  });
  auto mask = Mask(kWidth, kHeight);
  const double region = PerRun([&] {
    RGNDATA* data = nullptr;
    if (SPUtils::CreateRgnFromBmp(mask.get(), 0, 0, data) > 0) SPUtils::FreeRgnData(data);
  });
  std::printf("CreateSkinImage 785x521: %.1f us, plain copy %.1f us, ratio %.2f\n", compose, plain, compose / plain);
  std::printf("CreateRgnFromBmp 785x521: %.1f us, plain copy %.1f us, ratio %.2f\n", region, plain, region / plain);
  return 0;
}
