// A 32-bit bitmap painted through a device context onto a window of the headless host shows the
// pixels of its scan lines.
#include <gtest/gtest.h>

#include "Bitmap32TestSupport.h"
#include "testsupport/GuiTest.h"
#include "vcl/Clipbrd.h"
#include "vcl/Colors.h"
#include "vcl/Graphic.h"
#include "vcl/GraphicsObjects.h"
#include "vcl/Picture.h"
#include "win32/Gdi.h"
#include "win32/Messages.h"
#include "win32/Surface.h"
#include "win32/Windows.h"

namespace bmp32test {
namespace {

using namespace Bmp32;

// Checks that a bitmap's pixels survive leaving the bitmap by two routes: painted in a window's
// WM_PAINT handler and read back from the host's capture, or put on the clipboard and assigned to
// another bitmap. The source bitmap stays unchanged once filled, so it serves as the expected
// picture at the end. The paint test has to pump messages before it captures, because the drawing
// happens inside the window procedure.
class BitmapWindow : public testsupport::GuiTest {};

TEST_F(BitmapWindow, PaintedBitmapShowsItsScanLines) {
  TBitmap32 bitmap;
  bitmap.SetSize(64, 48);
  for (int y = 0; y < bitmap.Height(); ++y) {
    TColor32* row = bitmap.ScanLine(y);
    // No argument wraps a byte, as the largest are 63 * 4 = 252 and 47 * 5 = 235. Neighbouring
    // pixels differ, so a picture shifted by a column or a row shows up as mismatches.
    for (int x = 0; x < bitmap.Width(); ++x) row[x] = Color32(std::uint8_t(x * 4), std::uint8_t(y * 5), std::uint8_t(x ^ y));
  }
  bitmap.FrameRectS(0, 0, 64, 48, 0xFF00FF00);
  bitmap.Font()->SetColor(clWhite);
  bitmap.Textout(6, 6, "32");
  bitmap.ResetAlpha();

  WNDCLASS windowClass;
  windowClass.lpszClassName = "Bitmap32TestWindow";
  windowClass.lpfnWndProc = [&](HWND window, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
    if (message == WM_PAINT) {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(window, &paint);
      bitmap.DrawTo(dc, 3, 2);
      EndPaint(window, &paint);
      return 0;
    }
    return DefWindowProc(window, message, wParam, lParam);
  };
  ASSERT_NE(RegisterClass(&windowClass), 0);
  // The window has room for the picture at its offset: 3 + 64 = 67 of 80 columns and 2 + 48 = 50
  // of 60 rows.
  HWND window = CreateWindowEx(0, "Bitmap32TestWindow", "", WS_POPUP | WS_VISIBLE, 10, 10, 80, 60, nullptr, nullptr,
                               nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  host().PumpUntilIdle();
  auto capture = host().CaptureWindow(window);
  ASSERT_TRUE(capture);
  int mismatches = 0;
  for (int y = 0; y < bitmap.Height(); ++y) {
    for (int x = 0; x < bitmap.Width(); ++x) {
      // Alpha is masked out, so the colours alone decide.
      if ((capture->Pixel(x + 3, y + 2) & 0xFFFFFF) != (bitmap.GetPixel(x, y) & 0xFFFFFF)) ++mismatches;
    }
  }
  EXPECT_EQ(mismatches, 0);
  DestroyWindow(window);
  UnregisterClass("Bitmap32TestWindow", nullptr);
}

// Through the host's clipboard as a BMP picture, and back.
TEST_F(BitmapWindow, ClipboardCarriesTheBitmap) {
  TBitmap32 bitmap;
  SetPixels(bitmap, {{0xFFFF0000, 0xFF00FF00, 0xFF0000FF}, {0xFF102030, 0xFFFFFFFF, 0xFF000000}});
  Clipboard()->Assign(&bitmap);
  EXPECT_TRUE(Clipboard()->HasFormat(CF_BITMAP));
  EXPECT_FALSE(Clipboard()->HasFormat(CF_TEXT));
  ASSERT_TRUE(host().ClipboardImage().has_value());
  EXPECT_EQ(host().ClipboardImage()->substr(0, 2), "BM");

  TBitmap32 pasted;
  pasted.Assign(Clipboard());
  EXPECT_EQ(Pixels(pasted), Pixels(bitmap));
  TPicture picture;
  picture.Assign(Clipboard());
  EXPECT_EQ(picture.Width(), 3);
  EXPECT_EQ(picture.Height(), 2);

  // Text replaces the image, which leaves the next paste nothing graphic to take.
  Clipboard()->SetAsText("words");
  EXPECT_FALSE(Clipboard()->HasFormat(CF_BITMAP));
  EXPECT_THROW(pasted.Assign(Clipboard()), EInvalidGraphic);
  EXPECT_EQ(Pixels(pasted), Pixels(bitmap)) << "a failed paste keeps the pixels";
}

}  // namespace
}  // namespace bmp32test
