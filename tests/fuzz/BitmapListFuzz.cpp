// libFuzzer target: a bitmap list read from arbitrary stored properties. A read either fails with
// an exception of the class library's family, leaving the list as it was, or gives a list that
// writes and reads back to the same bitmaps.
#include <cstdint>
#include <cstdlib>

#include "bitmap32/BitmapList.h"
#include "bitmap32/Library.h"
#include "vcl/Filer.h"

namespace {

// Kept for the whole run, as the program keeps it.
Bmp32::GraphicsLibrary& Library() {
  static auto* library = new Bmp32::GraphicsLibrary();
  return *library;
}

bool SameBitmaps(const Bmp32::TBitmap32List& a, const Bmp32::TBitmap32List& b) {
  if (a.Bitmaps()->Count() != b.Bitmaps()->Count()) return false;
  for (int i = 0; i < a.Bitmaps()->Count(); ++i) {
    const Bmp32::TBitmap32* x = a.Bitmap(i);
    const Bmp32::TBitmap32* y = b.Bitmap(i);
    // A bitmap without pixels writes no data, so a width kept beside no rows reads back as 0 x 0.
    const bool sameSize = (x->Empty() && y->Empty()) || (x->Width() == y->Width() && x->Height() == y->Height());
    if (!sameSize || x->DrawMode() != y->DrawMode() ||
        x->MasterAlpha() != y->MasterAlpha() || x->OuterColor() != y->OuterColor() ||
        x->StretchFilter() != y->StretchFilter()) {
      return false;
    }
    for (int row = 0; row < x->Height(); ++row) {
      for (int column = 0; column < x->Width(); ++column) {
        if (x->GetPixel(column, row) != y->GetPixel(column, row)) return false;
      }
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Library();
  TMemoryStream stream;
  if (size > 0) stream.WriteBuffer(data, std::int64_t(size));
  stream.SetPosition(0);

  Bmp32::TBitmap32List list(nullptr);
  Bmp32::TBitmap32* kept = list.Bitmaps()->Add()->Bitmap();
  kept->SetSize(2, 1);
  kept->SetPixel(0, 0, 0x11223344);
  kept->SetPixel(1, 0, 0x55667788);
  try {
    ReadPropertiesFromStream(stream, list);
  } catch (const Exception&) {
    // Refused: a refused collection leaves the list as it was, but a property after it may fail
    // once the collection was taken over; either way every bitmap left must be whole.
    for (int i = 0; i < list.Bitmaps()->Count(); ++i) {
      const Bmp32::TBitmap32* bitmap = list.Bitmap(i);
      if (!bitmap->Empty()) (void)bitmap->GetPixel(bitmap->Width() - 1, bitmap->Height() - 1);
    }
    return 0;
  }
  TMemoryStream written;
  WritePropertiesToStream(written, list);
  written.SetPosition(0);
  Bmp32::TBitmap32List back(nullptr);
  ReadPropertiesFromStream(written, back);
  if (!SameBitmaps(list, back)) std::abort();
  return 0;
}
