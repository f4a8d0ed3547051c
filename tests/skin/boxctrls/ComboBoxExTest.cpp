// The image combo box (its items mirrored in Items, images on the face and in the rows, indents)
// and the MRU combo's most-recently-used order.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "skin/boxctrls/ComboBoxEx.h"
#include "skintest/ControlTest.h"
#include "vcl/ImgList.h"

namespace comboboxextest {

using skintest::PixelAt;

// Image k of the list is a 16 x 16 square of colour Colour(k).
TColor Colour(int k) { return TColor(0x102030 + k * 0x080808); }

// Gives each test eight flat-coloured images, so one pixel read from a capture tells which image
// was drawn there. The colours step by 8 in each channel without a carry: Colour(5) is 0x102030 +
// 0x282828 = 0x384858.
class ImageCombos : public skintest::ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    // The form owns the list and frees it, so the fixture keeps only a plain pointer.
    images_ = new TImageList(Form());
    images_->SetWidth(16);
    images_->SetHeight(16);
    for (int k = 0; k < 8; ++k) {
      TBitmap picture;
      picture.SetSize(16, 16);
      picture.Canvas()->Brush()->SetColor(Colour(k));
      picture.Canvas()->FillRect(Rect(0, 0, 16, 16));
      images_->Add(&picture, nullptr);
    }
  }
  TspSkinComboBoxEx* AddCombo(bool withImages = true) {
    auto* combo = Add<TspSkinComboBoxEx>(Bounds(10, 10, 160, 20));
    if (withImages) combo->SetImages(images_);
    return combo;
  }
  // Returns the new item so that a test can go on to set its indent or selected image.
  static TspComboExItem* AddItem(TspSkinComboBoxEx* combo, const std::string& caption, int image) {
    TspComboExItem* item = combo->ItemsEx()->Add();
    item->SetCaption(caption);
    item->SetImageIndex(image);
    return item;
  }
  static std::vector<std::string> Strings(TspSkinComboBoxEx* combo) {
    std::vector<std::string> out;
    for (int i = 0; i < combo->Items()->Count(); ++i) out.push_back(combo->Items()->Get(i));
    return out;
  }
  // The leftmost column that DrawItem paints for row `index` on white from x = 0.
  static int RowLeft(TspSkinComboBoxEx* combo, int index) {
    TBitmap b;
    b.SetSize(200, 20);
    b.Canvas()->Brush()->SetColor(clWhite);
    b.Canvas()->FillRect(Rect(0, 0, 200, 20));
    b.Canvas()->Font()->SetColor(clBlack);
    // The empty state set asks for a row that is neither selected nor focused.
    combo->DrawItem(b.Canvas(), index, 200, 20, Rect(0, 0, 200, 20), {});
    // Columns form the outer loop, so the first pixel that is not white lies in the leftmost
    // painted column. A row that paints nothing gives -1.
    for (int x = 0; x < 200; ++x)
      for (int y = 0; y < 20; ++y)
        if (b.Canvas()->Pixels(x, y) != clWhite) return x;
    return -1;
  }
  TImageList* images_ = nullptr;
};

TEST_F(ImageCombos, TheFaceShowsTheSelectedItemsImageAndCaption) {
  auto* combo = AddCombo();
  AddItem(combo, "A", 1);
  AddItem(combo, "B", 5);
  AddItem(combo, "C", 7);
  EXPECT_EQ(Strings(combo), (std::vector<std::string>{"A", "B", "C"}));
  // Item B has no selected image of its own, so the face falls back on its ordinary image, 5.
  combo->SetItemIndex(1);
  EXPECT_EQ(combo->Text(), "B");
  Pump();
  // The item area starts at (2, 2); the face's text rectangle 2 in, the image 2 further.
  EXPECT_EQ(PixelAt(Capture(combo), 2 + 4 + 8, 2 + 8), Colour(5));
}

TEST_F(ImageCombos, TheSelectedImageShowsOnTheFaceAndOnlyOnTheRowTheListOpenedWith) {
  auto* combo = AddCombo();
  TspComboExItem* first = AddItem(combo, "first", 1);
  first->SetSelectedImageIndex(2);
  AddItem(combo, "second", 3)->SetSelectedImageIndex(4);
  combo->SetItemIndex(0);
  Pump();
  EXPECT_EQ(PixelAt(Capture(combo), 2 + 4 + 8, 2 + 8), Colour(2));
  combo->DropDown();
  Pump();
  auto rows = Capture(combo->ListBox()->ListBox());
  const int h = combo->ListBox()->ItemHeight();
  // The rows' text rectangles start 2 pixels in.
  EXPECT_EQ(PixelAt(rows, 2 + 8, h / 2), Colour(2));
  EXPECT_EQ(PixelAt(rows, 2 + 8, h + h / 2), Colour(3));
  // The list must close and open again, because the row that shows its selected image is the one
  // chosen at opening. Row 0 then goes back to image 1 and row 1 changes from 3 to 4.
  combo->CloseUp(false);
  combo->SetItemIndex(1);
  combo->DropDown();
  Pump();
  rows = Capture(combo->ListBox()->ListBox());
  EXPECT_EQ(PixelAt(rows, 2 + 8, h / 2), Colour(1));
  EXPECT_EQ(PixelAt(rows, 2 + 8, h + h / 2), Colour(4));
}

TEST_F(ImageCombos, AnIndentShiftsTheRowsButNeverTheFace) {
  struct Case {
    bool images;
    int indent, shift;
  };
  // Two levels shift a row by 16 pixels with images and by 20 without, so a level is 8 or 10
  // pixels. A negative indent counts as none.
  for (const Case c : {Case{true, 2, 16}, Case{false, 2, 20}, Case{true, -1, 0}, Case{true, 0, 0}}) {
    auto* combo = AddCombo(c.images);
    AddItem(combo, "Wide", 6);
    AddItem(combo, "Wide", 6)->Indent = c.indent;
    // Both rows have the same caption and image, so the subtraction cancels the margin they share
    // and leaves the indent alone.
    EXPECT_EQ(RowLeft(combo, 1) - RowLeft(combo, 0), c.shift) << c.images << " " << c.indent;
    combo->SetItemIndex(1);
    Pump();
    if (c.images) {
      // The face's image starts at x = 6. This pixel at x = 7 is just inside it, and would miss
      // the image if the indent moved it 16 to the right.
      EXPECT_EQ(PixelAt(Capture(combo), 2 + 4 + 1, 2 + 8), Colour(6)) << c.indent;
    }
    // The next case puts its combo at the same bounds.
    delete combo;
  }
}

TEST_F(ImageCombos, ItemsStayTheCaptionsAfterEveryChangeOfTheCollection) {
  auto* combo = AddCombo();
  AddItem(combo, "a", 0);
  AddItem(combo, "b", 0);
  AddItem(combo, "c", 0);
  auto expect = [&](std::vector<std::string> captions, const char* after) {
    EXPECT_EQ(Strings(combo), captions) << after;
    // A failed ASSERT leaves only this lambda, and keeps the loop below from indexing past the end
    // of the collection.
    ASSERT_EQ(combo->ItemsEx()->Count(), int(captions.size())) << after;
    for (int i = 0; i < int(captions.size()); ++i) EXPECT_EQ(combo->ItemsEx()->GetItem(i)->Caption(), captions[i]);
  };
  combo->ItemsEx()->Insert(1)->SetCaption("x");
  expect({"a", "x", "b", "c"}, "insert");
  combo->ItemsEx()->GetItem(2)->SetCaption("B");
  expect({"a", "x", "B", "c"}, "caption");
  // Moving "a" from 0 to 3 closes the gap behind it, so the other three each move up one place.
  combo->ItemsEx()->GetItem(0)->SetIndex(3);
  expect({"x", "B", "c", "a"}, "move");
  combo->ItemsEx()->Delete(1);
  expect({"x", "c", "a"}, "delete");
  // An item outside any collection serves as a source of values: SetItem gives row 0 its caption
  // and image, and the count stays at three.
  TspComboExItem other(nullptr);
  other.SetCaption("z");
  other.SetImageIndex(4);
  combo->ItemsEx()->SetItem(0, &other);
  expect({"z", "c", "a"}, "set item");
  EXPECT_EQ(combo->ItemsEx()->GetItem(0)->ImageIndex(), 4);
  // A copied collection needs LoadItems.
  TspComboExItems copy(combo);
  // The copy has to be taken before the clear, which would leave nothing to assign back.
  copy.Assign(combo->ItemsEx());
  combo->ClearItemsEx();
  expect({}, "clear");
  combo->SetItemsEx(&copy);
  combo->LoadItems();
  expect({"z", "c", "a"}, "assign and load");
}

TEST_F(ImageCombos, LoadedBringsTheStringsInLine) {
  Form()->BeginLoading();
  auto* combo = AddCombo();
  TspComboExItems streamed(combo);
  // The qualified call goes past the Add of TspComboExItems to the base class's, whose items come
  // back as the base type, hence the cast below.
  streamed.TCollection::Add();
  static_cast<TspComboExItem*>(streamed.Items(0))->Indent = 1;
  combo->SetItemsEx(&streamed);
  // The caption is set while the form is still loading; the strings are compared only once loading
  // has ended.
  combo->ItemsEx()->GetItem(0)->SetCaption("profile");
  Form()->EndLoading();
  EXPECT_EQ(Strings(combo), std::vector<std::string>{"profile"});
}

class MruCombos : public skintest::ControlTest {};

TEST_F(MruCombos, AddMRUItemKeepsTheLastUsedStringsOnTop) {
  auto* combo = Add<TspSkinMRUComboBox>(Bounds(10, 10, 160, 20));
  combo->Items()->Add("Alpha");
  combo->Items()->Add("Beta");
  combo->SetItemIndex(0);
  int changes = 0;
  // Connected after SetItemIndex, so the count covers the AddMRUItem calls alone.
  combo->OnChange = [&](TObject*) { ++changes; };
  // Matches "Beta" without regard to case and moves that string to the top in its old spelling,
  // giving Beta, Alpha. "Gamma" is new and goes above them, and the empty string adds nothing.
  combo->AddMRUItem("beta");
  combo->AddMRUItem("Gamma");
  combo->AddMRUItem("");
  std::vector<std::string> strings;
  for (int i = 0; i < combo->Items()->Count(); ++i) strings.push_back(combo->Items()->Get(i));
  EXPECT_EQ(strings, (std::vector<std::string>{"Gamma", "Beta", "Alpha"}));
  // The text stays "Alpha" although its row has moved from 0 to 2.
  EXPECT_EQ(combo->Text(), "Alpha");
  EXPECT_EQ(changes, 0);
}

}  // namespace comboboxextest
