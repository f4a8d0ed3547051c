// Drawing 200 labels of 20 characters with DrawText (single line, end ellipsis) into a 785 x 521
// surface, with the layout alone and a plain fill of the surface for scale.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdint>
#include <string>
#include <vector>

#include "win32/Gdi.h"
#include "win32/Text.h"

namespace {

// Times three jobs on one memory surface and prints them side by side. MakeLabels builds a fixed
// grid of texts and rectangles, main selects a bitmap and a font into a memory DC, and
// MicrosecondsPerRun times lambdas that draw, measure or fill through that DC. The bitmap and font
// therefore have to be selected before the first timing and stay selected until the last.
constexpr int kWidth = 785, kHeight = 521, kLabels = 200, kColumns = 5;

struct Label {
  std::string text;
  RECT rect;
};

std::vector<Label> MakeLabels() {
  std::vector<Label> labels;
  // Integer division gives cells of 785 / 5 = 157 by 521 / 40 = 13 pixels, so the 40 rows end at y
  // = 520, inside the surface.
  const int columnWidth = kWidth / kColumns, rowHeight = kHeight / (kLabels / kColumns);
  for (int i = 0; i < kLabels; ++i) {
    char text[32];
    std::snprintf(text, sizeof text, "Label %03d of clip %03d", i, (i * 37) % 1000);  // 20 characters
    const int column = i % kColumns, row = i / kColumns;
    // Every other label is narrower than its text, so half of them get an ellipsis.
    const int width = (i % 2) ? columnWidth - 4 : 70 + (i % 7) * 5;
    labels.push_back({text, RECT{column * columnWidth, row * rowHeight, column * columnWidth + width,
                                 row * rowHeight + rowHeight}});
  }
  return labels;
}

// Returns the fastest of five rounds, which drops rounds slowed by other load. Each round repeats
// the work for at least 200 ms and divides by the run count; the do loop guarantees one run, so
// the division is never by zero.
template <typename Work>
double MicrosecondsPerRun(Work&& work) {
  using Clock = std::chrono::steady_clock;
  for (int i = 0; i < 5; ++i) work();  // warm the glyph cache
  double best = 1e30;
  for (int round = 0; round < 5; ++round) {
    int runs = 0;
    const auto start = Clock::now();
    auto now = start;
    do {
      work();
      ++runs;
      now = Clock::now();
    } while (now - start < std::chrono::milliseconds(200));
    best = std::min(best, std::chrono::duration<double, std::micro>(now - start).count() / runs);
  }
  return best;
}

}  // namespace

int main() {
  const char* pinned = "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf";
  if (!platform::SetFontOverride(pinned)) std::printf("(font not pinned: %s missing)\n", pinned);
  HDC dc = CreateCompatibleDC(nullptr);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = kWidth;
  // A negative height makes the DIB top-down.
  info.bmiHeader.biHeight = -kHeight;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ previousBitmap = SelectObject(dc, bitmap);
  HFONT font = CreateFont(14, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Arial");
  HGDIOBJ previousFont = SelectObject(dc, font);
  SetBkMode(dc, TRANSPARENT);
  const std::vector<Label> labels = MakeLabels();
  const RECT all{0, 0, kWidth, kHeight};
  HBRUSH white = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));

  const double draw = MicrosecondsPerRun([&] {
    for (const Label& label : labels) {
      // DrawText takes a writable rectangle and DT_CALCRECT overwrites it, so each call gets a
      // copy and later runs see the same widths.
      RECT rect = label.rect;
      DrawText(dc, label.text.c_str(), -1, &rect, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
    }
  });
  const double measure = MicrosecondsPerRun([&] {
    for (const Label& label : labels) {
      RECT rect = label.rect;
      DrawText(dc, label.text.c_str(), -1, &rect, DT_SINGLELINE | DT_END_ELLIPSIS | DT_CALCRECT);
    }
  });
  const double fill = MicrosecondsPerRun([&] { FillRect(dc, &all, white); });

  std::printf("text_bench: %d labels of 20 characters, DrawText single line with end ellipsis, %d x %d surface\n",
              kLabels, kWidth, kHeight);
  std::printf("  draw all labels:        %8.1f us per frame (%.2f us per label)\n", draw, draw / kLabels);
  std::printf("  layout only (CALCRECT): %8.1f us per frame (%.2f us per label)\n", measure, measure / kLabels);
  std::printf("  fill of the surface:    %8.1f us (drawing the labels costs %.1f fills)\n", fill, draw / fill);

  // The old objects go back first, because a GDI object must not be deleted while a DC has it
  // selected.
  SelectObject(dc, previousFont);
  DeleteObject(font);
  SelectObject(dc, previousBitmap);
  DeleteObject(bitmap);
  DeleteDC(dc);
  return 0;
}
