// Image lists under handles: cutting, masks and keys, the background and blend colours of
// ImageList_DrawEx, swaps, size changes and dead handles.
#include <gtest/gtest.h>

#include "GdiTestSupport.h"
#include "win32/Icons.h"
#include "win32/ImageList.h"

namespace imagelisttest {

using gditest::Canvas;

// Builds small image lists from strips of 3 x 3 images and checks what drawing, editing and
// destroying them does. A Strip supplies the source bitmap, a ListHandle owns the list, and Draw
// renders one image on a fresh white canvas and returns it as text. Fuchsia serves as the mask
// key, so a ring pixel normally vanishes and shows as 'f' just where an image has no mask.
constexpr std::uint32_t kRed = 0xFF0000, kBlue = 0x0000FF, kFuchsia = 0xFF00FF, kWhite = 0xFFFFFF,
                        kGreen = 0x00FF00;

// `count` 3 x 3 images side by side: image n is a fuchsia ring round one pixel of colours[n].
class Strip {
 public:
  // The middle of image n is column n * 3 + 1, so a two-colour strip is 6 wide with its dots at
  // columns 1 and 4.
  explicit Strip(std::initializer_list<std::uint32_t> colors) : canvas_(3 * int(colors.size()), 3, 0xFF000000 | kFuchsia) {
    int n = 0;
    for (std::uint32_t c : colors) canvas_.at(n++ * 3 + 1, 1) = 0xFF000000 | c;
  }
  HBITMAP bitmap() const { return canvas_.bitmap(); }

 private:
  Canvas canvas_;
};

// Owns one list and destroys it at scope end. Do not copy it: both copies would destroy the same
// handle.
struct ListHandle {
  HIMAGELIST handle = ImageList_Create(3, 3, ILC_COLOR32 | ILC_MASK, 4, 4);
  ~ListHandle() { ImageList_Destroy(handle); }
};

// The zero width and height ask for the image's full size. The white target makes untouched pixels
// read as '.', and 'm' is the even mix of red and blue.
std::string Draw(HIMAGELIST list, int index, COLORREF background, COLORREF blend, UINT style) {
  Canvas target(3, 3, 0xFF000000 | kWhite);
  EXPECT_TRUE(ImageList_DrawEx(list, index, target.dc(), 0, 0, 0, 0, background, blend, style));
  return target.Picture({{kRed, 'r'}, {kBlue, 'b'}, {kWhite, '.'}, {kGreen, 'g'}, {kFuchsia, 'f'}, {0x800080, 'm'}});
}

TEST(ImageListHandle, CutsStripsAndDrawsWithEachBackgroundChoice) {
  ListHandle list;
  Strip strip({kRed, kBlue});
  // Returns the index of the first image added, 0, although the strip was cut into two.
  EXPECT_EQ(ImageList_AddMasked(list.handle, strip.bitmap(), RGB(255, 0, 255)), 0);
  EXPECT_EQ(ImageList_GetImageCount(list.handle), 2);

  EXPECT_EQ(Draw(list.handle, 1, CLR_NONE, CLR_NONE, ILD_NORMAL), "...\n.b.\n...\n") << "transparent pixels keep the target";
  EXPECT_EQ(Draw(list.handle, 0, CLR_DEFAULT, CLR_NONE, ILD_NORMAL), "...\n.r.\n...\n") << "no list colour: transparent";
  // Returns the previous colour, and CLR_NONE here confirms that the list began without one. The
  // draws after this depend on the green staying set.
  EXPECT_EQ(ImageList_SetBkColor(list.handle, RGB(0, 255, 0)), CLR_NONE);
  EXPECT_EQ(ImageList_GetBkColor(list.handle), RGB(0, 255, 0));
  EXPECT_EQ(Draw(list.handle, 0, CLR_DEFAULT, CLR_NONE, ILD_NORMAL), "ggg\ngrg\nggg\n") << "the list's colour fills";
  EXPECT_EQ(Draw(list.handle, 0, CLR_NONE, CLR_NONE, ILD_NORMAL), "...\n.r.\n...\n") << "CLR_NONE overrides it";
  EXPECT_EQ(Draw(list.handle, 0, RGB(0, 0, 255), CLR_NONE, ILD_NORMAL), "bbb\nbrb\nbbb\n");
  // The list colour is still green, but ILD_TRANSPARENT wins over CLR_DEFAULT.
  EXPECT_EQ(Draw(list.handle, 0, CLR_DEFAULT, CLR_NONE, ILD_TRANSPARENT), "...\n.r.\n...\n");
  // Half of 255 is 127.5, which comes out as 0x80 in both red and blue.
  EXPECT_EQ(Draw(list.handle, 0, CLR_NONE, RGB(0, 0, 255), ILD_BLEND50), "...\n.m.\n...\n") << "half red, half blue";
}

TEST(ImageListHandle, MaskDrawingShowsTheShape) {
  ListHandle list;
  Strip strip({kRed});
  ImageList_AddMasked(list.handle, strip.bitmap(), RGB(255, 0, 255));
  // Red appears neither in the expected picture nor in its legend, so a pixel that the mask draw
  // failed to overwrite would show as '?'.
  Canvas target(3, 3, 0xFF000000 | kRed);
  ASSERT_TRUE(ImageList_Draw(list.handle, 0, target.dc(), 0, 0, ILD_MASK));
  EXPECT_EQ(target.Picture({{0, 'k'}, {kWhite, '.'}}), "...\n.k.\n...\n");
}

TEST(ImageListHandle, ReplaceRemoveSwapAndSizeChanges) {
  ListHandle list;
  Strip strip({kRed, kBlue, kGreen});
  ASSERT_EQ(ImageList_AddMasked(list.handle, strip.bitmap(), RGB(255, 0, 255)), 0);
  // ILCF_SWAP exchanges the two images, so red moves to index 2 and green to index 0.
  ASSERT_TRUE(ImageList_Copy(list.handle, 0, list.handle, 2, ILCF_SWAP));
  EXPECT_EQ(Draw(list.handle, 0, CLR_NONE, CLR_NONE, ILD_NORMAL), "...\n.g.\n...\n");
  EXPECT_EQ(Draw(list.handle, 2, CLR_NONE, CLR_NONE, ILD_NORMAL), "...\n.r.\n...\n");
  ASSERT_TRUE(ImageList_Remove(list.handle, 1));
  EXPECT_EQ(ImageList_GetImageCount(list.handle), 2);
  // Removing image 1 moves the later ones down, so red is now found at index 1.
  EXPECT_EQ(Draw(list.handle, 1, CLR_NONE, CLR_NONE, ILD_NORMAL), "...\n.r.\n...\n");
  Strip blue({kBlue});
  // No mask: every pixel is the image.
  ASSERT_TRUE(ImageList_Replace(list.handle, 0, blue.bitmap(), nullptr));
  EXPECT_EQ(Draw(list.handle, 0, CLR_NONE, CLR_NONE, ILD_NORMAL), "fff\nfbf\nfff\n");
  EXPECT_FALSE(ImageList_Remove(list.handle, 5));
  EXPECT_FALSE(ImageList_Copy(list.handle, 0, list.handle, 9, ILCF_SWAP));

  int cx = 0, cy = 0;
  ASSERT_TRUE(ImageList_SetIconSize(list.handle, 5, 4));
  ASSERT_TRUE(ImageList_GetIconSize(list.handle, &cx, &cy));
  EXPECT_EQ(cx, 5);
  EXPECT_EQ(cy, 4);
  EXPECT_EQ(ImageList_GetImageCount(list.handle), 0) << "a new size removes the images";
  // The strip is 9 wide and images are now 5 wide: 9 / 5 gives one whole image, and the rest is
  // dropped.
  ImageList_AddMasked(list.handle, strip.bitmap(), RGB(255, 0, 255));
  EXPECT_EQ(ImageList_GetImageCount(list.handle), 1) << "a strip narrower than two images gives one";
  // Index -1 removes every image but keeps the list itself usable.
  EXPECT_TRUE(ImageList_Remove(list.handle, -1));
  EXPECT_EQ(ImageList_GetImageCount(list.handle), 0);
}

TEST(ImageListHandle, DuplicatesAreIndependentAndDeadHandlesFail) {
  ListHandle list;
  Strip strip({kRed});
  ImageList_AddMasked(list.handle, strip.bitmap(), RGB(255, 0, 255));
  // This handle has no ListHandle around it, because the test destroys it by hand and goes on
  // using the dead value.
  HIMAGELIST copy = ImageList_Duplicate(list.handle);
  ASSERT_NE(copy, nullptr);
  ImageList_Remove(list.handle, -1);
  EXPECT_EQ(ImageList_GetImageCount(copy), 1);
  HICON icon = ImageList_GetIcon(copy, 0, ILD_NORMAL);
  EXPECT_NE(icon, nullptr);
  DestroyIcon(icon);
  EXPECT_TRUE(ImageList_Destroy(copy));

  Canvas target(3, 3);
  // From here `copy` is a dead handle. Each call must report failure in its own way: FALSE, -1 or
  // a count of 0.
  EXPECT_FALSE(ImageList_Destroy(copy));
  EXPECT_EQ(ImageList_Add(copy, strip.bitmap(), nullptr), -1);
  EXPECT_FALSE(ImageList_Draw(copy, 0, target.dc(), 0, 0, ILD_NORMAL));
  EXPECT_EQ(ImageList_GetImageCount(copy), 0);
  EXPECT_FALSE(ImageList_Draw(list.handle, 0, target.dc(), 0, 0, ILD_NORMAL)) << "no image 0 any more";
  EXPECT_EQ(ImageList_Create(0, 16, ILC_COLOR32, 1, 1), nullptr);
}

}  // namespace imagelisttest
