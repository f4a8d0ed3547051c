// Image lists: adding and cutting images, masks and colour keys, normal, blended, mask, alpha and
// greyed drawing, the overridable DoDraw, icons and bitmaps out, and change links.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GraphicsTestSupport.h"
#include "vcl/Graphics.h"
#include "vcl/ImgList.h"

namespace {

using gfxtest::Fill;
using gfxtest::Map;

// A strip of `count` 4 x 4 images: image n is filled with colours[n] inside a fuchsia border.
std::unique_ptr<TBitmap> Strip(const std::vector<TColor>& colors) {
  // Fuchsia is the colour the tests pass as the transparent key, so the one-pixel border of each
  // image drops out when the strip is added with AddMasked.
  auto strip = std::make_unique<TBitmap>();
  Fill(*strip, 4 * int(colors.size()), 4, clFuchsia);
  for (std::size_t n = 0; n < colors.size(); ++n) {
    strip->Canvas()->Brush()->SetColor(colors[n]);
    // Right and bottom are exclusive, which leaves a 2 x 2 block in the middle of each cell: for n
    // = 1 it covers x 5 and 6, y 1 and 2.
    strip->Canvas()->FillRect(Rect(int(n) * 4 + 1, 1, int(n) * 4 + 3, 3));
  }
  return strip;
}

// An unexpected colour becomes '?', and a border that was not masked out shows as 'f', so a failed
// map comparison shows what went wrong and where.
char Legend(TColor c) {
  if (c == clRed) return 'r';
  if (c == clLime) return 'g';
  if (c == clBlue) return 'b';
  if (c == clWhite) return '.';
  if (c == clFuchsia) return 'f';
  if (c == clBlack) return 'k';
  return '?';
}

// The greyed look's colours first (the highlight is white in the classic colours).
char Greyed(TColor c) {
  // Pixels hold real RGB values while clBtnShadow and clBtnHighlight are symbolic, so both are
  // resolved before comparing.
  if (c == TColor(ColorToRGB(clBtnShadow))) return 's';
  if (c == TColor(ColorToRGB(clBtnHighlight))) return 'h';
  return c == clBlue ? 'b' : '?';
}

// The 12-pixel strip is cut into three images of the list's width, and AddMasked returns the index
// of the first. The order then goes red, lime, blue; red, blue after the deletion; lime, red, blue
// after the insertion; red, red, blue after the replacement; and red, blue, red after the move.
TEST(TImageList, AddCutsStripsAndIndexesFollowDeletion) {
  TImageList list(nullptr, 4, 4);
  auto strip = Strip({clRed, clLime, clBlue});
  EXPECT_EQ(list.AddMasked(strip.get(), clFuchsia), 0);
  EXPECT_EQ(list.Count(), 3);
  list.Delete(1);
  EXPECT_EQ(list.Count(), 2);
  TBitmap target;
  Fill(target, 4, 4, clWhite);
  list.Draw(target.Canvas(), 0, 0, 1);  // the former third
  EXPECT_EQ(Map(target.Canvas(), 4, 4, Legend), "....\n.bb.\n.bb.\n....\n");

  auto more = Strip({clLime});
  list.InsertMasked(0, more.get(), clFuchsia);
  EXPECT_EQ(list.Count(), 3);
  Fill(target, 4, 4, clWhite);
  list.Draw(target.Canvas(), 0, 0, 0);
  EXPECT_EQ(target.Canvas()->Pixels(1, 1), clLime);
  list.ReplaceMasked(0, Strip({clRed}).get(), clFuchsia);
  Fill(target, 4, 4, clWhite);
  list.Draw(target.Canvas(), 0, 0, 0);
  EXPECT_EQ(target.Canvas()->Pixels(1, 1), clRed);
  list.Move(0, 2);
  Fill(target, 4, 4, clWhite);
  list.Draw(target.Canvas(), 0, 0, 2);
  EXPECT_EQ(target.Canvas()->Pixels(1, 1), clRed);
}

// With one image, 0 is the only valid index. Drawing, deleting, replacing, moving and reading at
// any other index used here leaves the list and the target as they were, with two exceptions:
// Insert appends, and Delete(-1) empties the list.
TEST(TImageList, OutOfRangeIndexesAreTolerated) {
  TImageList list(nullptr, 4, 4);
  list.AddMasked(Strip({clRed}).get(), clFuchsia);
  TBitmap target;
  Fill(target, 4, 4, clWhite);
  for (int index : {-1, 1, 100}) list.Draw(target.Canvas(), 0, 0, index);
  // White is the ink here, so a map full of '#' means that no pixel was touched.
  EXPECT_EQ(Map(target.Canvas(), 4, 4, clWhite), "####\n####\n####\n####\n");
  list.Delete(5);
  list.Replace(7, Strip({clLime}).get(), nullptr);
  list.Move(0, 3);
  EXPECT_EQ(list.Count(), 1);
  TBitmap out;
  EXPECT_FALSE(list.GetBitmap(3, &out));
  TIcon icon;
  list.GetIcon(3, &icon);
  EXPECT_TRUE(icon.Empty());
  list.Insert(99, Strip({clLime}).get(), nullptr);  // appends
  EXPECT_EQ(list.Count(), 2);
  // Unlike the other bad indexes, -1 means every image.
  list.Delete(-1);
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.Add(nullptr, nullptr), -1);
}

// Images are stored at the list's size, so a different width or height discards them. Set the size
// before adding images.
TEST(TImageList, ANewSizeRemovesTheImages) {
  TImageList list(nullptr);
  EXPECT_EQ(list.Width(), 16);
  EXPECT_EQ(list.Height(), 16);
  list.SetWidth(4);
  list.SetHeight(4);
  list.AddMasked(Strip({clRed, clRed}).get(), clFuchsia);
  list.SetWidth(4);  // the same value keeps them
  EXPECT_EQ(list.Count(), 2);
  list.SetHeight(8);
  EXPECT_EQ(list.Count(), 0);
}

TEST(TImageList, MaskBitmapWhitePixelsAreTransparent) {
  TImageList list(nullptr, 2, 1);
  TBitmap image, mask;
  Fill(image, 2, 1, clRed);
  Fill(mask, 2, 1, clBlack);
  // Black mask pixels keep the image and white ones let the target through, so pixel 0 is drawn
  // red and pixel 1 stays blue.
  mask.Canvas()->SetPixels(1, 0, clWhite);
  list.Add(&image, &mask);
  TBitmap target;
  Fill(target, 2, 1, clBlue);
  list.Draw(target.Canvas(), 0, 0, 0);
  EXPECT_EQ(Map(target.Canvas(), 2, 1, Legend), "rb\n");
  // Without a mask the whole image is opaque.
  list.Add(&image, nullptr);
  Fill(target, 2, 1, clBlue);
  list.Draw(target.Canvas(), 0, 0, 1);
  EXPECT_EQ(Map(target.Canvas(), 2, 1, Legend), "rr\n");
}

// A background colour fills the transparent pixels in the normal style, and dsTransparent leaves
// them alone. The order matters, because the background set first stays in force until it is reset
// to clNone.
TEST(TImageList, DrawingStylesAndBackgroundColour) {
  TImageList list(nullptr, 4, 4);
  list.AddMasked(Strip({clRed}).get(), clFuchsia);
  TBitmap target;

  list.SetBkColor(clLime);
  Fill(target, 4, 4, clWhite);
  list.Draw(target.Canvas(), 0, 0, 0);
  EXPECT_EQ(Map(target.Canvas(), 4, 4, Legend), "gggg\ngrrg\ngrrg\ngggg\n");

  Fill(target, 4, 4, clWhite);
  list.Draw(target.Canvas(), 0, 0, 0, dsTransparent, itImage);
  EXPECT_EQ(Map(target.Canvas(), 4, 4, Legend), "....\n.rr.\n.rr.\n....\n");

  Fill(target, 4, 4, clBlue);
  // itMask paints the mask itself: black where the image is opaque, white where it is transparent.
  // The white border therefore replaces the blue target.
  list.Draw(target.Canvas(), 0, 0, 0, dsTransparent, itMask);
  EXPECT_EQ(Map(target.Canvas(), 4, 4, Legend), "....\n.kk.\n.kk.\n....\n");

  list.SetBkColor(clNone);
  list.BlendColor = clBlue;
  Fill(target, 4, 4, clWhite);
  // dsSelected mixes the image with BlendColor in equal parts. Red over blue gives 127.5 for each
  // of the two channels, hence the tolerance of 1 around 128. The transparent corner is not
  // tinted.
  list.Draw(target.Canvas(), 0, 0, 0, dsSelected, itImage);
  const TColor blended = target.Canvas()->Pixels(1, 1);
  EXPECT_NEAR(GetRValue(blended), 128, 1);
  EXPECT_NEAR(GetBValue(blended), 128, 1);
  EXPECT_EQ(target.Canvas()->Pixels(0, 0), clWhite);
}

// Dark pixels are painted twice: in the highlight colour one pixel right and down, and in the
// shadow colour in place. Pixels (1,1) and (1,2) give highlights at (2,2) and (2,3). The target is
// 5 x 5 to leave room for that offset.
TEST(TImageList, DisabledImagesAreEmbossedInShadowAndHighlight) {
  TImageList list(nullptr, 4, 4);
  TBitmap image;
  Fill(image, 4, 4, clFuchsia);
  image.Canvas()->SetPixels(1, 1, clRed);
  image.Canvas()->SetPixels(2, 1, clWhite);  // white counts as background in the greyed look
  image.Canvas()->SetPixels(1, 2, clBlack);
  list.AddMasked(&image, clFuchsia);
  TBitmap target;
  Fill(target, 5, 5, clBlue);
  list.Draw(target.Canvas(), 0, 0, 0, false);
  EXPECT_EQ(Map(target.Canvas(), 5, 5, Greyed),
            "bbbbb\n"
            "bsbbb\n"
            "bshbb\n"
            "bbhbb\n"
            "bbbbb\n");
  // The canvas's brush is given back.
  EXPECT_EQ(target.Canvas()->Brush()->Color(), clBlue);
}

// With 32-bit images the top byte of each pixel is its alpha, so no mask is needed. The second
// pixel is also red, but its zero alpha keeps it out of both the normal and the greyed drawing.
TEST(TImageList, AlphaImagesBlend) {
  TImageList list(nullptr, 2, 1);
  TBitmap image;
  image.SetPixelFormat(pf32bit);
  image.SetSize(2, 1);
  auto* row = static_cast<std::uint32_t*>(image.ScanLine(0));
  row[0] = 0xFFFF0000;  // opaque red
  row[1] = 0x00FF0000;  // clear
  list.Add(&image, nullptr);
  TBitmap target;
  Fill(target, 2, 1, clBlue);
  list.Draw(target.Canvas(), 0, 0, 0);
  EXPECT_EQ(Map(target.Canvas(), 2, 1, Legend), "rb\n");
  Fill(target, 3, 2, clBlue);
  list.Draw(target.Canvas(), 0, 0, 0, false);
  // Only the opaque pixel is embossed: shadow at (0,0), highlight at (1,1).
  EXPECT_EQ(Map(target.Canvas(), 3, 2, Greyed), "sbb\nbhb\n");
}

// Writes down the arguments of each DoDraw call and paints nothing. An entry reads
// index@x,y:style, then e for enabled or d for disabled, then a space.
class RecordingList : public TCustomImageList {
 public:
  using TCustomImageList::TCustomImageList;
  std::string calls;

 protected:
  void DoDraw(int index, TCanvas* canvas, int x, int y, UINT style, bool enabled) override {
    calls += std::to_string(index) + "@" + std::to_string(x) + "," + std::to_string(y) + ":" + std::to_string(style) +
             (enabled ? "e" : "d") + " ";
  }
};

TEST(TImageList, DrawGoesThroughTheOverridableDoDraw) {
  RecordingList list(nullptr, 4, 4);
  TBitmap target;
  Fill(target, 4, 4, clWhite);
  list.Draw(target.Canvas(), 1, 2, 7);
  list.Draw(target.Canvas(), 0, 0, 0, dsTransparent, itMask, false);
  // The list is empty, yet index 7 arrives, so an override must check the range itself. The style
  // comes as ILD flags: 0 is ILD_NORMAL, and 17 is ILD_TRANSPARENT (1) plus ILD_MASK (16).
  EXPECT_EQ(list.calls, "7@1,2:0e 0@0,0:17d ");
}

TEST(TImageList, BitmapsAndIconsOut) {
  TImageList list(nullptr, 4, 4);
  list.AddMasked(Strip({clRed}).get(), clFuchsia);
  TBitmap out;
  // The wrong size and colour are deliberate: GetBitmap must resize the bitmap and replace its
  // contents.
  Fill(out, 2, 2, clLime);
  ASSERT_TRUE(list.GetBitmap(0, &out));
  EXPECT_EQ(out.Width(), 4);
  EXPECT_EQ(out.Canvas()->Pixels(1, 1), clRed);
  TIcon icon;
  list.GetIcon(0, &icon);
  ASSERT_FALSE(icon.Empty());
  EXPECT_EQ(icon.Width(), 4);
  TBitmap target;
  Fill(target, 4, 4, clBlue);
  target.Canvas()->Draw(0, 0, &icon);
  // The icon carries the mask along, so the border stays blue here and again after the icon is
  // added to another list.
  EXPECT_EQ(Map(target.Canvas(), 4, 4, Legend), "bbbb\nbrrb\nbrrb\nbbbb\n");
  // And back in.
  TImageList other(nullptr, 4, 4);
  EXPECT_EQ(other.AddIcon(&icon), 0);
  Fill(target, 4, 4, clBlue);
  other.Draw(target.Canvas(), 0, 0, 0);
  EXPECT_EQ(Map(target.Canvas(), 4, 4, Legend), "bbbb\nbrrb\nbrrb\nbbbb\n");
}

// The link outlives the list, so the list has to clear Sender when it is destroyed. In the other
// direction, a link that dies first must leave the list, or the next change would call into a
// destroyed object.
TEST(TImageList, ChangeLinksHearChangesAndLearnOfRemoval) {
  auto list = std::make_unique<TImageList>(nullptr, 4, 4);
  TChangeLink link;
  int heard = 0;
  link.OnChange = [&](TObject* sender) {
    EXPECT_EQ(sender, list.get());
    ++heard;
  };
  list->RegisterChanges(&link);
  EXPECT_EQ(link.Sender, list.get());
  list->AddMasked(Strip({clRed}).get(), clFuchsia);
  list->Delete(0);
  EXPECT_EQ(heard, 2);
  {
    TChangeLink shortLived;
    list->RegisterChanges(&shortLived);
  }  // unregisters itself
  list->SetBkColor(clRed);
  // Adding, deleting and the new background colour make three; registering a link is not a change.
  EXPECT_EQ(heard, 3);
  list.reset();
  EXPECT_EQ(link.Sender, nullptr);
}

TEST(TImageList, AssignCopiesImagesAndSettings) {
  // `b` starts at the default 16 x 16, so the width of 4 shows that Assign takes over the size
  // along with the images.
  TImageList a(nullptr, 4, 4), b(nullptr);
  a.AddMasked(Strip({clRed, clLime}).get(), clFuchsia);
  a.SetBkColor(clBlue);
  b.Assign(&a);
  EXPECT_EQ(b.Width(), 4);
  EXPECT_EQ(b.Count(), 2);
  EXPECT_EQ(b.BkColor(), clBlue);
}

// The colour at each image's centre, in list order.
std::string Centres(TImageList& list) {
  std::string out;
  for (int i = 0; i < list.Count(); ++i) {
    // A fresh white target for each image keeps the previous one from showing through. A white
    // image reads as '.', just like an untouched target.
    TBitmap target;
    Fill(target, 4, 4, clWhite);
    list.Draw(target.Canvas(), 0, 0, i);
    out += Legend(target.Canvas()->Pixels(1, 1));
  }
  return out;
}

// Red, blue, black with lime, white inserted at 1 gives rg.bk. Move takes the image out first and
// then inserts it, so the second index is its final position: moving 1 to 3 in krg.b lifts out r,
// leaves kg.b and puts r back at 3, giving kg.rb.
TEST(TImageList, InsertingAStripKeepsItsOrderAtTheIndex) {
  TImageList list(nullptr, 4, 4);
  list.AddMasked(Strip({clRed, clBlue, clBlack}).get(), clFuchsia);
  list.InsertMasked(1, Strip({clLime, clWhite}).get(), clFuchsia);
  EXPECT_EQ(Centres(list), "rg.bk");
  list.Move(4, 0);
  EXPECT_EQ(Centres(list), "krg.b");
  list.Move(1, 3);
  EXPECT_EQ(Centres(list), "kg.rb");
}

TEST(TImageList, TheWindowLayerDrawsTheListByItsHandle) {
  TImageList list(nullptr, 4, 4);
  // The handle is taken while the list is empty, and later additions and colour changes must be
  // visible through it.
  HIMAGELIST handle = list.Handle();
  ASSERT_NE(handle, nullptr);
  list.AddMasked(Strip({clRed, clBlue}).get(), clFuchsia);
  list.SetBkColor(clLime);
  EXPECT_EQ(ImageList_GetImageCount(handle), 2);
  EXPECT_EQ(ImageList_GetBkColor(handle), COLORREF(ColorToRGB(clLime)));
  TBitmap target;
  Fill(target, 4, 4, clWhite);
  ASSERT_TRUE(ImageList_Draw(handle, 1, target.Canvas()->Handle(), 0, 0, ILD_NORMAL));
  // ILD_NORMAL uses the list's background colour, so the border turns lime, the same result as the
  // list's own Draw.
  EXPECT_EQ(Map(target.Canvas(), 4, 4, Legend), "gggg\ngbbg\ngbbg\ngggg\n");
  list.SetWidth(8);
  EXPECT_EQ(list.Handle(), handle) << "a new size keeps the handle windows hold";
  EXPECT_EQ(ImageList_GetImageCount(handle), 0);
}

}  // namespace
