// Icons and cursors: the standard images, copies at other sizes, drawing through the mask, icon
// information of the current cursor, cursor files and bitmap resources.
#include "TextTestSupport.h"
#include "testsupport/TempDir.h"
#include "win32/Icons.h"
#include "win32/LogCapture.h"
#include "win32/Resources.h"

namespace {

using texttest::Canvas;
namespace pictures = platform::pictures;

// COLORREF keeps red in its low byte, while the icon images in these tests are 0xAARRGGBB, so this
// blue is 0x00FF0000 here and 0xFF0000FF in an image.
constexpr COLORREF kBlue = RGB(0, 0, 255);

TEST(StandardImages, IconsLoadSharedAtTheSystemSize) {
  for (const char* id : {IDI_APPLICATION, IDI_HAND, IDI_QUESTION, IDI_EXCLAMATION, IDI_ASTERISK, IDI_WINLOGO}) {
    SCOPED_TRACE(reinterpret_cast<std::uintptr_t>(id));
    // A null instance selects the system's standard images, which are addressed by number, so the
    // trace above prints the id as an integer and not as a string.
    HICON icon = LoadIcon(nullptr, id);
    ASSERT_NE(icon, nullptr);
    auto image = platform::IconImageFromHandle(icon);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, kIconSize);
    EXPECT_EQ(image->height, kIconSize);
    EXPECT_EQ(LoadIcon(nullptr, id), icon) << "shared: one handle";
    // DestroyIcon reports success for a shared icon but leaves the handle usable, which the lookup
    // on the next line proves.
    EXPECT_TRUE(DestroyIcon(icon));
    EXPECT_TRUE(platform::IconImageFromHandle(icon)) << "destroying a shared icon keeps it";
  }
  HICON program = LoadIcon(reinterpret_cast<HINSTANCE>(1), "MAINICON");
  ASSERT_NE(program, nullptr) << "the program's own icon";
  EXPECT_EQ(platform::IconImageFromHandle(program)->width, kIconSize);
  // The capture starts after the successful loads, so the two lines counted below belong to the
  // two failing calls, one for an unknown number and one for an unknown name.
  platform::LogCapture log;
  EXPECT_EQ(LoadIcon(nullptr, MAKEINTRESOURCE(1)), nullptr);
  EXPECT_EQ(LoadIcon(reinterpret_cast<HINSTANCE>(1), "NO_SUCH_ICON"), nullptr);
  EXPECT_EQ(log.lines.size(), 2u);
}

TEST(StandardImages, CursorsHaveTheirHotSpotsInside) {
  for (const char* id : {IDC_ARROW, IDC_IBEAM, IDC_WAIT, IDC_CROSS, IDC_UPARROW, IDC_SIZENWSE, IDC_SIZENESW, IDC_SIZEWE,
                         IDC_SIZENS, IDC_SIZEALL, IDC_NO, IDC_HAND, IDC_APPSTARTING, IDC_HELP}) {
    SCOPED_TRACE(reinterpret_cast<std::uintptr_t>(id));
    auto image = platform::IconImageFromHandle(LoadCursor(nullptr, id));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, kCursorSize);
    EXPECT_LT(image->hotSpot.x, image->width);
    EXPECT_LT(image->hotSpot.y, image->height);
    // Pixels are stored row by row from the top, so the index is y * width + x. Mask 1 with black
    // means transparent, whereas mask 1 with another colour inverts the screen and still counts as
    // drawn. The & 0xFFFFFF leaves alpha out of the test for black.
    EXPECT_FALSE(image->mask[std::size_t(image->hotSpot.y * image->width + image->hotSpot.x)] &&
                 (image->color[std::size_t(image->hotSpot.y * image->width + image->hotSpot.x)] & 0xFFFFFF) == 0)
        << "the hot spot lies on a drawn pixel";
  }
  auto arrow = platform::IconImageFromHandle(LoadCursor(nullptr, IDC_ARROW));
  EXPECT_EQ(arrow->hotSpot.x, 0);
  EXPECT_EQ(arrow->hotSpot.y, 0);
  EXPECT_NE(LoadCursor(reinterpret_cast<HINSTANCE>(1), "EXCOMMON_HANDCURSOR"), nullptr);
}

// Compares a 16-pixel copy of a standard icon with the 16-pixel image read straight from the
// resource. Exact equality of colours and mask is what tells a picked image from one scaled down.
TEST(CopyImage, SixteenPixelCopiesTakeTheFilesOwnSmallImage) {
  HICON hand = LoadIcon(nullptr, IDI_HAND);
  HICON small = static_cast<HICON>(CopyImage(hand, IMAGE_ICON, 16, 16, 0));
  ASSERT_NE(small, nullptr);
  auto copied = platform::IconImageFromHandle(small);
  ASSERT_EQ(copied->width, 16);
  auto file = platform::resources::LoadResourceIcons("IDI_HAND", platform::resources::ResourceKind::Icon);
  ASSERT_TRUE(file);
  // Points into the images held by `file`, so it is valid while `file` lives. If several images
  // were 16 wide, the last one would be taken.
  const pictures::IconImage* own = nullptr;
  for (const auto& image : file.file->images)
    if (image.width == 16) own = &image;
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(copied->color, own->color);
  EXPECT_EQ(copied->mask, own->mask);
  // Unlike the standard icon it came from, the copy is not shared: destroying it ends its handle,
  // and the original still resolves afterwards.
  EXPECT_TRUE(DestroyIcon(small));
  EXPECT_FALSE(platform::IconImageFromHandle(small)) << "a copy is the caller's and goes";
  EXPECT_TRUE(platform::IconImageFromHandle(hand));
}

// Builds an opaque 32 x 32 image of four flat squares: black top left, red top right, blue bottom
// left and magenta bottom right. The borders lie at 16, so halving the size averages blocks of a
// single colour and the results stay exact.
pictures::IconImage Quadrants() {
  pictures::IconImage image;
  image.width = image.height = 32;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      const bool right = x >= 16, bottom = y >= 16;
      image.color.push_back(0xFF000000u | (right ? 0xFF0000u : 0) | (bottom ? 0x0000FFu : 0));
      image.mask.push_back(0);
    }
  return image;
}

TEST(CopyImage, ImagesWithoutAFileAreResampled) {
  HICON made = platform::CreateIconFromImage(Quadrants(), false);
  ASSERT_NE(made, nullptr);
  // With LR_COPYDELETEORG the source handle is gone once the copy is made, so `made` must not be
  // destroyed again at the end.
  HICON small = static_cast<HICON>(CopyImage(made, IMAGE_ICON, 16, 16, LR_COPYDELETEORG));
  ASSERT_NE(small, nullptr);
  EXPECT_FALSE(platform::IconImageFromHandle(made)) << "LR_COPYDELETEORG destroys the original";
  auto image = platform::IconImageFromHandle(small);
  // The four corners of the 16 x 16 result are at indexes 0, 15, 15 * 16 = 240 and 255, one in
  // each coloured square.
  EXPECT_EQ(image->color[0], 0xFF000000u);
  EXPECT_EQ(image->color[15], 0xFFFF0000u);
  EXPECT_EQ(image->color[15 * 16], 0xFF0000FFu);
  EXPECT_EQ(image->color[255], 0xFFFF00FFu);
  // CopyIcon gives a second handle with equal pixels, so both handles need their own DestroyIcon.
  HICON same = CopyIcon(small);
  EXPECT_EQ(platform::IconImageFromHandle(same)->color, image->color);
  DestroyIcon(small);
  DestroyIcon(same);
}

// A 3 x 1 icon: opaque red, transparent (mask 1, black), inverting (mask 1, white).
HICON MaskedIcon() {
  // The top byte is zero in all three colours, so there is no alpha to go by and the mask alone
  // decides what is opaque.
  const std::uint32_t colours[3] = {0x00FF0000, 0x00000000, 0x00FFFFFF};
  HBITMAP color = CreateBitmap(3, 1, 1, 32, colours);
  // 0x60 is 0110 0000 and the highest bit is the leftmost pixel, giving 0 1 1. The second byte is
  // there because CreateBitmap expects rows padded to 16 bits.
  const std::uint8_t maskBits[2] = {0x60, 0};  // 0 1 1
  HBITMAP mask = CreateBitmap(3, 1, 1, 1, maskBits);
  ICONINFO info;
  info.hbmColor = color;
  info.hbmMask = mask;
  HICON icon = CreateIconIndirect(&info);
  // CreateIconIndirect copies the bitmaps, so they remain the caller's and can be deleted while
  // the icon lives on.
  DeleteObject(color);
  DeleteObject(mask);
  return icon;
}

// Drawing clears the background where the mask is 0, keeps it where the mask is 1, then XORs the
// colour in. Over blue the white masked pixel gives 0000FF ^ FFFFFF = FFFF00, which is the yellow
// expected for DI_NORMAL.
TEST(DrawIconEx, TheMaskDecidesWhatShowsThrough) {
  HICON icon = MaskedIcon();
  ASSERT_NE(icon, nullptr);
  // One drawing mode with the colours expected from left to right. DI_MASK applies the mask step
  // alone, and DI_IMAGE copies the colours without looking at the mask.
  struct Row {
    UINT flags;
    COLORREF expected[3];
  } rows[] = {
      {DI_NORMAL, {RGB(255, 0, 0), kBlue, RGB(255, 255, 0)}},
      {DI_MASK, {RGB(0, 0, 0), kBlue, kBlue}},
      {DI_IMAGE, {RGB(255, 0, 0), RGB(0, 0, 0), RGB(255, 255, 255)}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.flags);
    // A new canvas for each mode, because the inverted pixel depends on what was there before. The
    // margin around the 3 x 1 icon lets InkOutside notice stray pixels.
    Canvas canvas(6, 3, kBlue);
    ASSERT_TRUE(DrawIconEx(canvas.dc(), 1, 1, icon, 0, 0, 0, nullptr, row.flags));
    for (int x = 0; x < 3; ++x) EXPECT_EQ(canvas.At(1 + x, 1), row.expected[x]) << x;
    EXPECT_FALSE(canvas.InkOutside(RECT{1, 1, 4, 2}, kBlue));
  }
  // Stretched to 6 x 2 and clipped to the left half.
  Canvas canvas(8, 4, kBlue);
  // Each icon pixel now covers two columns: 0-1 red, 2-3 transparent, 4-5 inverting. The clip ends
  // before column 3, so column 4 stays blue where it would otherwise turn yellow.
  IntersectClipRect(canvas.dc(), 0, 0, 3, 4);
  DrawIconEx(canvas.dc(), 0, 0, icon, 6, 2, 0, nullptr, DI_NORMAL);
  EXPECT_EQ(canvas.At(1, 1), RGB(255, 0, 0));
  EXPECT_EQ(canvas.At(2, 1), kBlue);
  EXPECT_EQ(canvas.At(4, 1), kBlue) << "outside the clip";
  // A flicker-free brush fills behind the icon.
  canvas.Fill(kBlue);
  // A null region removes the clip set above, so the next draw is no longer confined to the left
  // columns.
  SelectClipRgn(canvas.dc(), nullptr);
  HBRUSH green = CreateSolidBrush(RGB(0, 255, 0));
  // The icon is first composed over the brush, so its transparent pixel at x = 1 shows green and
  // not the canvas's blue.
  DrawIconEx(canvas.dc(), 0, 0, icon, 0, 0, 0, green, DI_NORMAL);
  EXPECT_EQ(canvas.At(1, 0), RGB(0, 255, 0));
  DeleteObject(green);
  EXPECT_TRUE(DestroyIcon(icon));
}

// Alpha 0x80 is 128 of 255, so red over blue gives 255 * 128 / 255 = 128 red and 127 blue. The
// tolerance of 1 allows for different rounding.
TEST(DrawIconEx, AlphaIconsBlend) {
  pictures::IconImage image;
  image.width = image.height = 1;
  image.color = {0x80FF0000};
  image.mask = {0};
  image.hasAlpha = true;
  HICON icon = platform::CreateIconFromImage(image, false);
  Canvas canvas(2, 2, kBlue);
  DrawIconEx(canvas.dc(), 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL);
  const COLORREF blended = canvas.At(0, 0);
  EXPECT_NEAR(GetRValue(blended), 128, 1);
  EXPECT_NEAR(GetBValue(blended), 127, 1);
  Canvas big(40, 40, kBlue);
  // DrawIcon takes no size and stretches the 1 x 1 icon to the system size. Drawn at 2 with 32
  // pixels, it reaches 2 + 32 - 1 = 33, the pixel checked next.
  EXPECT_TRUE(DrawIcon(big.dc(), 2, 2, icon));
  EXPECT_NE(big.At(33, 33), kBlue) << "DrawIcon draws at the system icon size";
  DestroyIcon(icon);
}

TEST(CurrentCursor, IconInformationOfTheCurrentCursor) {
  std::vector<HCURSOR> seen;
  // The observer holds a reference to the local `seen`, so it has to be removed before the test
  // returns.
  platform::SetCursorObserver([&](HCURSOR cursor) { seen.push_back(cursor); });
  HCURSOR ibeam = LoadCursor(nullptr, IDC_IBEAM);
  HCURSOR before = SetCursor(ibeam);
  EXPECT_NE(before, nullptr);
  EXPECT_EQ(GetCursor(), ibeam);
  EXPECT_EQ(seen, std::vector<HCURSOR>{ibeam});

  ICONINFO info;
  // GetIconInfo creates two new bitmaps that belong to the caller, hence the two DeleteObject
  // calls below.
  ASSERT_TRUE(GetIconInfo(GetCursor(), &info));
  EXPECT_FALSE(info.fIcon);
  auto image = platform::IconImageFromHandle(ibeam);
  EXPECT_EQ(LONG(info.xHotspot), image->hotSpot.x);
  EXPECT_EQ(LONG(info.yHotspot), image->hotSpot.y);
  BITMAP mask, color;
  // GetObject returns the number of bytes it filled in, so a full-sized result shows that the
  // handle really is a bitmap.
  ASSERT_EQ(GetObject(info.hbmMask, sizeof mask, &mask), int(sizeof mask));
  ASSERT_EQ(GetObject(info.hbmColor, sizeof color, &color), int(sizeof color));
  EXPECT_EQ(mask.bmBitsPixel, 1);
  EXPECT_EQ(mask.bmWidth, 32);
  EXPECT_EQ(mask.bmHeight, 32);
  EXPECT_EQ(color.bmBitsPixel, 32);
  // Feeding the information back unchanged must give the same picture, which shows that the two
  // bitmaps carry the complete mask and colours.
  HICON rebuilt = CreateIconIndirect(&info);
  ASSERT_NE(rebuilt, nullptr);
  EXPECT_EQ(platform::IconImageFromHandle(rebuilt)->mask, image->mask);
  EXPECT_EQ(platform::IconImageFromHandle(rebuilt)->color, image->color);
  EXPECT_TRUE(DeleteObject(info.hbmMask));
  EXPECT_TRUE(DeleteObject(info.hbmColor));
  DestroyIcon(rebuilt);

  // Restoring the old cursor comes before removing the observer, so this change is recorded too
  // and brings the count to two.
  SetCursor(before);
  platform::SetCursorObserver({});
  EXPECT_EQ(seen.size(), 2u);
}

TEST(CursorFiles, LoadedWithTheirHotSpotAndRefusedWhenMissing) {
  testsupport::TempDir dir;
  pictures::IconFile file;
  file.cursor = true;
  pictures::IconImage image = Quadrants();
  image.hotSpot = POINT{5, 6};
  file.images.push_back(image);
  // EncodeIconFile returns bytes while WriteFile is given a string, so the lambda converts them,
  // keeping the encoded result alive while both iterators are in use.
  testsupport::WriteFile(dir / "pointer.cur", [&] {
    auto bytes = pictures::EncodeIconFile(file);
    return std::string(bytes->begin(), bytes->end());
  }());
  HCURSOR cursor = LoadCursorFromFile((dir / "pointer.cur").c_str());
  ASSERT_NE(cursor, nullptr);
  EXPECT_EQ(platform::IconImageFromHandle(cursor)->hotSpot.x, 5);
  EXPECT_EQ(platform::IconImageFromHandle(cursor)->hotSpot.y, 6);
  HANDLE loaded = LoadImage(nullptr, (dir / "pointer.cur").c_str(), IMAGE_CURSOR, 16, 16, LR_LOADFROMFILE);
  ASSERT_NE(loaded, nullptr);
  // Halving the image from 32 to 16 scales the hot spot as well: 5 * 16 / 32 = 2.5, which becomes
  // 2.
  EXPECT_EQ(platform::IconImageFromHandle(static_cast<HICON>(loaded))->hotSpot.x, 2) << "scaled with the image";
  DestroyCursor(static_cast<HCURSOR>(loaded));
  DestroyCursor(cursor);

  platform::LogCapture log;
  EXPECT_EQ(LoadCursorFromFile((dir / "missing.cur").c_str()), nullptr);
  ASSERT_FALSE(log.lines.empty());
  EXPECT_NE(log.lines[0].find("missing.cur"), std::string::npos);
}

TEST(BitmapResources, LoadBitmapAndLoadImageMakeDeviceBitmaps) {
  HBITMAP back = LoadBitmap(reinterpret_cast<HINSTANCE>(1), "SP_BACK");
  ASSERT_NE(back, nullptr);
  BITMAP info;
  GetObject(back, sizeof info, &info);
  EXPECT_EQ(info.bmWidth, 16);
  EXPECT_EQ(info.bmHeight, 16);
  auto picture = platform::PictureFromBitmap(back);
  ASSERT_TRUE(picture);
  // Reads the same resource without going through a bitmap handle, so equal pixels show that the
  // conversion to a device bitmap and back loses nothing.
  auto resource = platform::resources::LoadResourceBitmap("SP_BACK");
  EXPECT_EQ(picture->pixels, resource.picture->pixels);
  DeleteObject(back);

  // Zero for both sizes, without LR_DEFAULTSIZE, keeps the resource's own size, here 11 rows. The
  // later call asks for 32 x 22 and gets a stretched bitmap.
  HANDLE ram = LoadImage(reinterpret_cast<HINSTANCE>(1), "SP_RAM", IMAGE_BITMAP, 0, 0, 0);
  ASSERT_NE(ram, nullptr);
  GetObject(ram, sizeof info, &info);
  EXPECT_EQ(info.bmHeight, 11);
  DeleteObject(ram);
  HANDLE doubled = LoadImage(reinterpret_cast<HINSTANCE>(1), "SP_RAM", IMAGE_BITMAP, 32, 22, 0);
  GetObject(doubled, sizeof info, &info);
  EXPECT_EQ(info.bmWidth, 32);
  DeleteObject(doubled);

  // An unknown name and an unknown number both return null, and each leaves one line in the log.
  platform::LogCapture log;
  EXPECT_EQ(LoadBitmap(nullptr, "SP_NOTHING"), nullptr);
  EXPECT_EQ(LoadBitmap(nullptr, MAKEINTRESOURCE(5)), nullptr);
  EXPECT_EQ(log.lines.size(), 2u);
}

}  // namespace
