// Composing a 785 x 521 skinned face from nine-part pieces against a plain copy of the same surface.
#include <algorithm>
#include <cstdio>
#include <cstdint>

#include "../support/Timing.h"
#include "win32/Gdi.h"

namespace {

template <typename Work>
double PerRun(Work&& work) { return bench::MedianMicrosecondsPerRun(work, 20, 100); }

constexpr int kWidth = 785, kHeight = 521;

struct MemoryBitmap {
  HDC dc;
  HBITMAP bitmap;
  HGDIOBJ previous;
  std::uint32_t* bits;
  MemoryBitmap(int width, int height) {
    dc = CreateCompatibleDC(nullptr);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* raw = nullptr;
    bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &raw, nullptr, 0);
    bits = static_cast<std::uint32_t*>(raw);
    previous = SelectObject(dc, bitmap);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) bits[y * width + x] = 0xFF000000u | std::uint32_t((x * 7) << 16 | (y * 5) << 8 | (x ^ y));
  }
  ~MemoryBitmap() {
    SelectObject(dc, previous);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
};

// Repeats source span [s0, s1) over target span [t0, t1) along x (or y), cutting the last tile.
void RepeatX(HDC dst, HDC src, int s0, int s1, int t0, int t1, int srcTop, int dstTop, int height) {
  const int step = s1 - s0;
  for (int a = t0; a < t1; a += step) BitBlt(dst, a, dstTop, std::min(step, t1 - a), height, src, s0, srcTop, SRCCOPY);
}

// The face: corners copied, top and bottom edges tiled, left and right edges and the client stretched.
void ComposeFace(HDC face, HDC skin) {
  // Design frame of a 200 x 150 skin rectangle.
  const int Rw = 200, Rh = 150, ltx = 30, rtx = 170, lty = 25, lby = 125;
  const RECT cl{10, 12, 190, 140};
  const int dx = kWidth - Rw, dy = kHeight - Rh;
  const RECT tc{cl.left, cl.top, cl.right + dx, cl.bottom + dy};
  RepeatX(face, skin, ltx, rtx, ltx, rtx + dx, 0, 0, cl.top);                                   // top edge
  RepeatX(face, skin, ltx, rtx, ltx, rtx + dx, cl.bottom, tc.bottom, Rh - cl.bottom);           // bottom edge
  StretchBlt(face, 0, lty, cl.left, lby + dy - lty, skin, 0, lty, cl.left, lby - lty, SRCCOPY);  // left edge
  StretchBlt(face, tc.right, lty, Rw - cl.right, lby + dy - lty, skin, cl.right, lty, Rw - cl.right, lby - lty, SRCCOPY);
  BitBlt(face, 0, 0, ltx, cl.top, skin, 0, 0, SRCCOPY);                                          // corners
  BitBlt(face, 0, cl.top, cl.left, lty - cl.top, skin, 0, cl.top, SRCCOPY);
  BitBlt(face, rtx + dx, 0, Rw - rtx, cl.top, skin, rtx, 0, SRCCOPY);
  BitBlt(face, tc.right, cl.top, Rw - cl.right, lty - cl.top, skin, cl.right, cl.top, SRCCOPY);
  BitBlt(face, 0, lby + dy, cl.left, Rh - lby, skin, 0, lby, SRCCOPY);
  BitBlt(face, cl.left, tc.bottom, ltx - cl.left, Rh - cl.bottom, skin, cl.left, cl.bottom, SRCCOPY);
  BitBlt(face, rtx + dx, tc.bottom, Rw - rtx, Rh - cl.bottom, skin, rtx, cl.bottom, SRCCOPY);
  BitBlt(face, tc.right, lby + dy, Rw - cl.right, Rh - lby, skin, cl.right, lby, SRCCOPY);
  StretchBlt(face, tc.left, tc.top, tc.right - tc.left, tc.bottom - tc.top, skin, cl.left, cl.top,
             cl.right - cl.left, cl.bottom - cl.top, SRCCOPY);                                   // client
}

}  // namespace

int main() {
  MemoryBitmap skin(200, 150), full(kWidth, kHeight), face(kWidth, kHeight);
  SetStretchBltMode(face.dc, COLORONCOLOR);
  const double compose = PerRun([&] { ComposeFace(face.dc, skin.dc); });
  const double copy = PerRun([&] { BitBlt(face.dc, 0, 0, kWidth, kHeight, full.dc, 0, 0, SRCCOPY); });
  std::printf("painting: compose %dx%d face from nine parts: %.1f us; plain copy of the same surface: %.1f us; "
              "ratio %.2f\n",
              kWidth, kHeight, compose, copy, compose / copy);
  return 0;
}
