// The class library's painting objects at the sizes the program draws: 16 x 16 image-list icons
// (masked, greyed, PNG with alpha), a transparent 64 x 64 bitmap and a line of text, each against a
// plain 16 x 16 block copy of the painting core measured in the same run.
#include <cstdio>
#include <memory>

#include "../support/Timing.h"
#include "vcl/Graphics.h"
#include "vcl/ImgList.h"
#include "win32/Fonts.h"
#include "win32/Gdi.h"

namespace {

template <typename Work>
double PerRun(Work&& work) { return bench::MedianMicrosecondsPerRun(work, 50, 500); }

// A 16 x 16 icon: a filled circle on a fuchsia key, as tool and menu icons are.
void DrawIcon(TBitmap& icon) {
  icon.SetSize(16, 16);
  icon.Canvas()->Brush()->SetColor(clFuchsia);
  icon.Canvas()->FillRect(Rect(0, 0, 16, 16));
  icon.Canvas()->Brush()->SetColor(clNavy);
  icon.Canvas()->Pen()->SetColor(clBlack);
  icon.Canvas()->Ellipse(1, 1, 15, 15);
}

}  // namespace

int main() {
  platform::SetFontOverride("/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf");
  TBitmap target(400, 100);
  TCanvas* canvas = target.Canvas();

  TBitmap icon;
  DrawIcon(icon);
  TImageList list(nullptr, 16, 16);
  list.AddMasked(&icon, clFuchsia);

  TPngImage png;
  png.Assign(&icon);
  png.CreateAlpha();
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x)
      if (png.Pixels(x, y) == clFuchsia) png.AlphaScanline(y)[x] = 0;

  TBitmap sprite;
  sprite.SetSize(64, 64);
  sprite.Canvas()->StretchDraw(Rect(0, 0, 64, 64), &icon);
  sprite.SetTransparent(true);

  const HDC dc = canvas->Handle();
  const HDC iconDc = icon.Canvas()->Handle();
  const double copy = PerRun([&] { BitBlt(dc, 8, 8, 16, 16, iconDc, 0, 0, SRCCOPY); });
  const double masked = PerRun([&] { list.Draw(canvas, 8, 8, 0); });
  const double greyed = PerRun([&] { list.Draw(canvas, 8, 8, 0, false); });
  const double alpha = PerRun([&] { canvas->Draw(8, 8, &png); });
  const double transparent = PerRun([&] { canvas->Draw(40, 8, &sprite); });
  canvas->Font()->SetName("Tahoma");
  canvas->Brush()->SetStyle(bsClear);
  const double text = PerRun([&] { canvas->TextOut(8, 70, "Converting 3 of 12 files: 41%"); });

  std::printf("canvas: plain 16x16 copy %.2f us; image list masked %.2f us (ratio %.1f), greyed %.2f us (%.1f); "
              "PNG alpha %.2f us (%.1f); transparent 64x64 bitmap %.2f us (%.1f); text line %.2f us (%.1f)\n",
              copy, masked, masked / copy, greyed, greyed / copy, alpha, alpha / copy, transparent,
              transparent / copy, text, text / copy);
  return 0;
}
