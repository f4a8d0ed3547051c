// Bitmap lists: items owning their bitmaps, streaming through the binary filer, assignment of
// another collection, and stored data that lies.
#include <gtest/gtest.h>

#include <cstring>

#include "Bitmap32TestSupport.h"
#include "bitmap32/BitmapList.h"
#include "vcl/Filer.h"

namespace bmp32test {
namespace {

using namespace Bmp32;

// Lists of bitmaps are filled with recognisable pixels, then streamed, damaged, assigned or
// indexed, and compared with a second list or a source picture. FillThree builds the same three
// bitmaps on each call, so two lists filled by it are equal and one can serve as a record of the
// other's earlier state. ExpectSame compares the lists by pixels and drawing settings, not by
// object identity, which the tests check separately where copies matter.
void Gradient(TBitmap32& bitmap, int width, int height, int seed) {
  bitmap.SetSize(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Neighbours differ by 7 along a row and by 5 down a column, so shifted or swapped pixels
      // show. At x = 4, y = 3 and seed 99 the arguments are 127, 15, 99 and 204.
      bitmap.SetPixel(x, y, Color32(std::uint8_t(x * 7 + seed), std::uint8_t(y * 5), std::uint8_t(seed), std::uint8_t(200 + x)));
    }
  }
}

// A list of three: 3 x 2, an empty one, and 5 x 4 with its own settings.
void FillThree(TBitmap32List& list) {
  Gradient(*list.Bitmaps()->Add()->Bitmap(), 3, 2, 10);
  list.Bitmaps()->Add();
  TBitmap32* settings = list.Bitmaps()->Add()->Bitmap();
  Gradient(*settings, 5, 4, 99);
  // Settings beside the pixels, so that a stream or an assignment that carried pixels alone would
  // fail ExpectSame.
  settings->SetDrawMode(dmBlend);
  settings->SetMasterAlpha(128);
  settings->SetOuterColor(0x80FF0000);
  settings->SetStretchFilter(sfLanczos);
}

void ExpectSame(const TBitmap32List& a, const TBitmap32List& b) {
  // A differing count leaves this helper at once, before the loop could index past the shorter
  // list. The calling test itself goes on.
  ASSERT_EQ(a.Bitmaps()->Count(), b.Bitmaps()->Count());
  for (int i = 0; i < a.Bitmaps()->Count(); ++i) {
    TBitmap32* x = a.Bitmap(i);
    TBitmap32* y = b.Bitmap(i);
    EXPECT_EQ(Pixels(*x), Pixels(*y)) << "bitmap " << i;
    EXPECT_EQ(x->DrawMode(), y->DrawMode()) << i;
    EXPECT_EQ(x->MasterAlpha(), y->MasterAlpha()) << i;
    EXPECT_EQ(x->OuterColor(), y->OuterColor()) << i;
    EXPECT_EQ(x->StretchFilter(), y->StretchFilter()) << i;
  }
}

TEST(BitmapList, ThreeBitmapsStreamAndReadBackEqual) {
  TBitmap32List list(nullptr);
  FillThree(list);
  TMemoryStream stream;
  WritePropertiesToStream(stream, list);

  TBitmap32List back(nullptr);
  Gradient(*back.Bitmaps()->Add()->Bitmap(), 2, 2, 1);  // replaced by what was stored
  // Writing left the position at the end of the data, so it is set back before reading.
  stream.SetPosition(0);
  ReadPropertiesFromStream(stream, back);
  ExpectSame(list, back);
  // The items read must belong to the collection of the list that read them.
  EXPECT_EQ(back.Bitmaps()->Items(0)->Collection(), back.Bitmaps());
  EXPECT_EQ(back.Bitmaps()->GetOwner(), &back);
}

TEST(BitmapList, MalformedDataIsRefusedAndTheListStaysAsItWas) {
  TBitmap32List source(nullptr);
  Gradient(*source.Bitmaps()->Add()->Bitmap(), 4, 4, 3);
  TMemoryStream stream;
  WritePropertiesToStream(stream, source);
  const std::string good(reinterpret_cast<const char*>(stream.Memory()), std::size_t(stream.Size()));
  // The stored width sits right after "Data"'s tag and length.
  const std::size_t at = good.find("Bitmap.Data") + std::strlen("Bitmap.Data") + 1 + 4;
  // The edits below touch bytes at to at + 7, the stored width followed by the stored height.
  ASSERT_LT(at + 8, good.size());

  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"a width larger than the pixels stored", [&] {
         std::string s = good;
         // The low byte of the width: 4 becomes 64, more than the 4 x 4 pixels that follow can
         // fill.
         s[at] = char(0x40);
         return s;
       }()},
      {"a huge height", [&] {
         std::string s = good;
         // The top byte of the height, which makes it 0x7F000004.
         s[at + 7] = char(0x7F);
         return s;
       }()},
      {"cut short", good.substr(0, good.size() - 9)},
  };
  for (const Case& c : cases) {
    TBitmap32List list(nullptr);
    FillThree(list);
    TBitmap32List before(nullptr);
    FillThree(before);
    TMemoryStream bad;
    bad.WriteBuffer(c.bytes.data(), std::int64_t(c.bytes.size()));
    bad.SetPosition(0);
    EXPECT_THROW(ReadPropertiesFromStream(bad, list), EReadError) << c.what;
    // The stored data describes one bitmap and the list holds three, so a read that had replaced
    // any items before failing would show here.
    ExpectSame(before, list);
  }
}

TEST(BitmapList, AssigningBitmapsCopiesIntoTheListsOwnCollection) {
  TBitmap32List list(nullptr);
  TBitmap32Collection* own = list.Bitmaps();
  TBitmap32List other(nullptr);
  FillThree(other);
  list.SetBitmaps(other.Bitmaps());
  EXPECT_EQ(list.Bitmaps(), own) << "the list keeps the collection it made";
  EXPECT_EQ(other.Bitmaps()->Count(), 3);
  ExpectSame(other, list);
  // Equal pixels in separate bitmap objects: the contents were copied, not the pointers.
  EXPECT_NE(list.Bitmap(0), other.Bitmap(0));
  // Both lists end here; under the address sanitizer a shared or lost collection would show.
}

TEST(BitmapList, IndexedBitmapsCopyAndCheckTheirIndex) {
  TBitmap32List list(nullptr);
  list.Bitmaps()->Add();
  TBitmap32 picture;
  Gradient(picture, 2, 3, 7);
  list.SetBitmap(0, &picture);
  EXPECT_NE(list.Bitmap(0), &picture);
  EXPECT_EQ(Pixels(*list.Bitmap(0)), Pixels(picture));
  // With one item, 1 is the first index past the end; -1 below checks the other side.
  EXPECT_THROW(list.Bitmap(1), EListError);
  EXPECT_THROW(list.SetBitmap(-1, &picture), EListError);

  TBitmap32Item* item = list.Bitmaps()->Add();
  item->SetBitmap(&picture);
  // The item assigned is already the second of this same collection. The count staying at 2 shows
  // that the call neither adds nor removes an item.
  list.Bitmaps()->SetItems(0, item);
  EXPECT_EQ(list.Bitmaps()->Count(), 2);
  EXPECT_EQ(Pixels(*list.Bitmap(0)), Pixels(picture));
}

}  // namespace
}  // namespace bmp32test
