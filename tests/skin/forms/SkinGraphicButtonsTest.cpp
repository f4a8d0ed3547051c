// The graphic button and its five pickers: what a new picker holds and shows, the pen widths'
// shared pictures, an item index naming no item, a choice made in the grid, and the grid
// following the button's skin.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "host/HeadlessInput.h"
#include "skin/forms/SkinGraphicButtons.h"
#include "skin/forms/SkinImagesMenu.h"
#include "skintest/ControlTest.h"
#include "skintest/DrawSupport.h"
#include "vcl/ImgList.h"
#include "win32/Fonts.h"

namespace graphicbuttonstest {

using skintest::PixelAt;

// Text is drawn and measured with this one face, so caption sizes and dark pixel counts don't
// change with the fonts a machine happens to prefer. SetUp fails when the override is refused.
constexpr const char* kPinnedFont = "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf";
constexpr TColor kKey = TColor(0xFF00FF), kWhite = TColor(0xFFFFFF);

// One image of `list` drawn over the key colour, as rows of colours.
using Picture = std::vector<std::vector<TColor>>;
// The bitmap is filled with kKey before the image is drawn, so pixels the image leaves transparent
// stay kKey in the result. That makes the key colour mean "not painted" to the callers. Rows come
// first: a pixel is read as picture[y][x].
Picture ImageOf(TCustomImageList* list, int index) {
  TBitmap b;
  b.SetSize(list->Width(), list->Height());
  b.Canvas()->Brush()->SetColor(kKey);
  b.Canvas()->FillRect(Rect(0, 0, b.Width(), b.Height()));
  list->Draw(b.Canvas(), 0, 0, index);
  Picture rows(size_t(b.Height()), std::vector<TColor>(size_t(b.Width())));
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) rows[size_t(y)][size_t(x)] = b.Canvas()->Pixels(x, y);
  return rows;
}

int PaintedPixels(const Picture& picture) {
  int n = 0;
  for (const auto& row : picture)
    for (TColor c : row) n += c != kKey;
  return n;
}

// Whether the opaque `picture` shows anywhere inside `area` of the captured pixels.
bool Shows(const std::shared_ptr<platform::gdi::Surface>& s, const TRect& area, const Picture& picture) {
  // The search compares exact colours at each position where the picture fits whole. A 40 by 16
  // picture in an 80 by 30 area has 41 left and 15 top positions, so up to 615 are tried. The
  // width is taken from row 0, so the picture must have at least one row.
  const int h = int(picture.size()), w = int(picture[0].size());
  for (int top = area.top; top + h <= area.bottom; ++top)
    for (int left = area.left; left + w <= area.right; ++left) {
      // Both inner loops also test this flag, so a position is given up at its first differing
      // pixel.
      bool same = true;
      for (int y = 0; same && y < h; ++y)
        for (int x = 0; same && x < w; ++x) same = PixelAt(s, left + x, top + y) == picture[size_t(y)][size_t(x)];
      if (same) return true;
    }
  return false;
}

// Fixture for tests that build pickers with Picker<B>(), which also records the menu of each one
// so that TearDown can close a grid a test left open. The menu pointers are not owned here.
class GraphicButtons : public skintest::ControlTest {
 protected:
  void SetUp() override {
    // The override is set before the base set-up and before any control exists, so nothing is laid
    // out with another font. A fatal failure here keeps the test body from running.
    ASSERT_TRUE(platform::SetFontOverride(kPinnedFont)) << "fonts-liberation is missing";
    ControlTest::SetUp();
    input = std::make_unique<platform::host::HeadlessInput>(host());
  }
  void TearDown() override {
    // Open grids are hidden and their messages pumped first, while the input, the host and the
    // controls behind the raw menu pointers are still there.
    for (auto* menu : menus)
      if (menu->PopupWindow()) menu->Hide();
    Pump();
    input.reset();
    ControlTest::TearDown();
    platform::SetFontOverride("");
  }
  template <class B>
  B* Picker() {
    auto* b = Add<B>(Bounds(20, 20, 80, 30));
    menus.push_back(b->ImagesMenu());
    return b;
  }
  TRect Area(TControl* b) { return Bounds(b->Left(), b->Top(), b->Width(), b->Height()); }

  std::unique_ptr<platform::host::HeadlessInput> input;
  std::vector<TspSkinImagesMenu*> menus;
};

// One row of expectations per picker class. `make` is a function instead of a ready control
// because the parameters are built before a fixture exists to hold a control.
struct PickerCase {
  const char* name;
  std::function<TspSkinGraphicButton*(GraphicButtons&)> make;
  int items, images, width, height, columns;
  // Item 0: its image index and whether it is a captioned row.
  int firstImage;
  const char* firstCaption;
};

class Pickers : public GraphicButtons, public ::testing::WithParamInterface<PickerCase> {
 public:
  template <class B>
  static TspSkinGraphicButton* Make(GraphicButtons& test) {
    // Picker is protected in GraphicButtons, so it can be reached here only through a Pickers
    // object. The cast holds because the parameterised test passes its own *this.
    return static_cast<Pickers&>(test).Picker<B>();
  }
};

TEST_P(Pickers, ANewPickerHoldsItsPicturesAndShowsItemZero) {
  const PickerCase& c = GetParam();
  TspSkinGraphicButton* b = c.make(*this);
  TCustomImageList* list = b->Images();
  // The grid and the button's face must draw from one list. Otherwise the picture checks below
  // would look at images the grid doesn't use.
  ASSERT_EQ(b->ImagesMenu()->Images(), list);
  EXPECT_EQ(list->Count(), c.images);
  EXPECT_EQ(list->Width(), c.width);
  EXPECT_EQ(list->Height(), c.height);
  EXPECT_EQ(b->GraphicItems()->Count(), c.items);
  EXPECT_EQ(b->ImagesMenu()->ColumnsCount(), c.columns);
  EXPECT_EQ(b->SkinImagesMenu(), b->ImagesMenu());
  EXPECT_TRUE(b->UseImagesMenuImage());
  EXPECT_EQ(b->Width(), 80) << "the asked width stays";
  // An image with nothing drawn would leave just the key colour and count 0.
  for (int i = 0; i < list->Count(); ++i) EXPECT_GT(PaintedPixels(ImageOf(list, i)), 0) << "image " << i << " is empty";

  ASSERT_EQ(b->ItemIndex(), 0);
  TspImagesMenuItem* first = b->GetSelectedItem();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->ImageIndex, c.firstImage);
  EXPECT_EQ(first->Caption, c.firstCaption);
  // A captioned first item has image index -1 and so no picture to look for. That is the shadow
  // picker's case, and its face is not searched.
  if (c.firstImage >= 0) {
    auto pixels = Capture();
    EXPECT_TRUE(Shows(pixels, Area(b), ImageOf(list, c.firstImage))) << "the face shows item 0's picture";
    // The last image serves as the counter-check: a search that matched too easily would find it
    // as well. It has to differ from the first image, which also holds for the pen widths, whose
    // images 0 and 11 are different.
    EXPECT_FALSE(Shows(pixels, Area(b), ImageOf(list, list->Count() - 1)));
  }
}

// The shadow picker has one item more than it has images: item 0 has none, items 1 to 20 use
// images 0 to 19, and item 21 uses image 20.
INSTANTIATE_TEST_SUITE_P(
    Kinds, Pickers,
    ::testing::Values(PickerCase{"gradient", Pickers::Make<TspSkinGradientStyleButton>, 6, 6, 40, 16, 2, 0, ""},
                      PickerCase{"brush", Pickers::Make<TspSkinBrushStyleButton>, 8, 8, 44, 16, 2, 0, ""},
                      PickerCase{"pen", Pickers::Make<TspSkinPenStyleButton>, 5, 5, 44, 15, 1, 0, ""},
                      PickerCase{"pen_width", Pickers::Make<TspSkinPenWidthButton>, 12, 12, 40, 16, 2, 0, "1/4 pt"},
                      PickerCase{"shadow", Pickers::Make<TspSkinShadowStyleButton>, 22, 21, 20, 20, 4, -1,
                                 "No shadow"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GraphicButtons, TheGradientItemsCarryTheirHintsAndTheShadowGridEndsWithMoreSettings) {
  auto* gradient = Picker<TspSkinGradientStyleButton>();
  std::vector<std::string> hints;
  for (int i = 0; i < gradient->GraphicItems()->Count(); ++i) hints.push_back(gradient->GraphicItems()->Items(i)->Hint);
  EXPECT_EQ(hints, (std::vector<std::string>{"HorizotalIn", "HorizotalOut", "HorizotalInOut", "VerticalIn",
                                             "VerticalOut", "VerticalInOut"}));
  auto* shadow = Picker<TspSkinShadowStyleButton>();
  TspImagesMenuItems* items = shadow->GraphicItems();
  // The captioned item 0 shifts the numbering by one, so item 1 shows image 0 and item 20 shows
  // image 19.
  for (int i = 1; i <= 20; ++i) {
    EXPECT_EQ(items->Items(i)->ImageIndex, i - 1);
    EXPECT_FALSE(items->Items(i)->Button);
  }
  TspImagesMenuItem* more = items->Items(21);
  EXPECT_TRUE(more->Button);
  EXPECT_EQ(more->Caption, "More settings");
  EXPECT_EQ(more->ImageIndex, 20);
  // The shadows' white is transparent: none of it shows over another colour.
  for (int i = 0; i < shadow->Images()->Count(); ++i) {
    int white = 0;
    for (const auto& row : ImageOf(shadow->Images(), i))
      for (TColor c : row) white += c == kWhite;
    EXPECT_EQ(white, 0) << "shadow " << i + 1;
    // The full image is 20 by 20, or 400 pixels. A count below that proves that the background
    // shows through in at least one place.
    EXPECT_LT(PaintedPixels(ImageOf(shadow->Images(), i)), 20 * 20) << "shadow " << i + 1 << " is not all opaque";
  }
}

TEST_F(GraphicButtons, ThePenWidthsShareFivePicturesAndTheIndexTellsThemApart) {
  auto* b = Picker<TspSkinPenWidthButton>();
  // The set keeps one copy of each equal picture, so its size is the number of different drawings
  // among the twelve images.
  std::set<Picture> distinct;
  for (int i = 0; i < b->Images()->Count(); ++i) distinct.insert(ImageOf(b->Images(), i));
  EXPECT_EQ(distinct.size(), 5u);
  std::vector<std::string> captions;
  for (int i = 0; i < b->GraphicItems()->Count(); ++i) {
    TspImagesMenuItem* item = b->GraphicItems()->Items(i);
    EXPECT_EQ(item->ImageIndex, i);
    EXPECT_TRUE(item->Button);
    captions.push_back(item->Caption);
  }
  EXPECT_EQ(captions, (std::vector<std::string>{"1/4 pt", "1/2 pt", "3/4 pt", "1 pt", "1 1/4 pt", "1 1/2 pt",
                                                "1 3/4 pt", "2 pt", "2 1/2 pt", "3 pt", "4 pt", "6 pt"}));
  // Same picture, other width.
  EXPECT_EQ(ImageOf(b->Images(), 0), ImageOf(b->Images(), 1));
  b->SetItemIndex(1);
  EXPECT_EQ(b->GetSelectedItem()->Caption, "1/2 pt");
  // Sharing must not go so far that thin and thick widths look alike.
  EXPECT_NE(ImageOf(b->Images(), 1), ImageOf(b->Images(), 11));
}

TEST_F(GraphicButtons, AnItemIndexNamingNoItemLeavesTheButtonsOwnCaption) {
  auto* b = Picker<TspSkinBrushStyleButton>();
  b->SetCaption("Fill");
  const Picture solid = ImageOf(b->Images(), 1);
  b->SetItemIndex(1);
  auto pixels = Capture();
  EXPECT_TRUE(Shows(pixels, Area(b), solid));
  // With eight items, 8 is the first index past the end, -1 lies below the range and 100 far above
  // it. The index is kept as given in both the button and its menu, not clamped, and the selected
  // item is then null.
  for (int index : {8, -1, 100}) {
    b->SetItemIndex(index);
    EXPECT_EQ(b->ItemIndex(), index);
    EXPECT_EQ(b->ImagesMenu()->ItemIndex, index);
    EXPECT_EQ(b->GetSelectedItem(), nullptr);
    pixels = Capture();
    EXPECT_FALSE(Shows(pixels, Area(b), solid)) << index;
    int ink = 0;
    for (int y = b->Top(); y < b->Top() + b->Height(); ++y)
      for (int x = b->Left(); x < b->Left() + b->Width() - 15; ++x) {
        const TColor c = PixelAt(pixels, x, y);
        ink += (c & 0xFF) < 80 && ((c >> 8) & 0xFF) < 80 && ((c >> 16) & 0xFF) < 80;
      }
    EXPECT_GT(ink, 15) << "the caption shows at " << index;
  }
}

TEST_F(GraphicButtons, ChoosingAnItemInTheGridUpdatesTheFace) {
  auto* b = Picker<TspSkinPenStyleButton>();
  b->OnClick = events.Notify("click");
  const Picture dotted = ImageOf(b->Images(), 3);
  // Item 0 is selected at this point. Seeing that the dotted picture is absent now gives its
  // presence at the end a meaning.
  EXPECT_FALSE(Shows(Capture(), Area(b), dotted));
  const TPoint centre = b->ClientToScreen(Point(b->Width() / 2, b->Height() / 2));
  input->Click(POINT{centre.x, centre.y});
  Pump();
  TspSkinImagesMenuPopupWindow* grid = b->ImagesMenu()->PopupWindow();
  ASSERT_NE(grid, nullptr) << "a press opens the grid";
  // The item's rectangle is relative to the grid window, so the window's position is added to get
  // the screen point for the click.
  const TRect cell = grid->GetItemRect(3);
  input->Click(POINT{grid->Left() + (cell.left + cell.right) / 2, grid->Top() + (cell.top + cell.bottom) / 2});
  Pump();
  EXPECT_EQ(b->ImagesMenu()->PopupWindow(), nullptr);
  EXPECT_EQ(b->ItemIndex(), 3);
  EXPECT_TRUE(Shows(Capture(), Area(b), dotted));
}

TEST_F(GraphicButtons, TheGridFollowsTheButtonsSkinAndForgetsItWhenItGoes) {
  auto skin = std::make_unique<skintest::MemorySkin>();
  auto* b = Picker<TspSkinGradientStyleButton>();
  b->SetSkinData(&skin->Skin());
  EXPECT_EQ(b->ImagesMenu()->SkinData(), &skin->Skin());
  b->SetSkinData(nullptr);
  EXPECT_EQ(b->ImagesMenu()->SkinData(), nullptr);
  // The skin is attached again so that it is destroyed while the button and its menu still refer
  // to it.
  b->SetSkinData(&skin->Skin());
  skin.reset();
  EXPECT_EQ(b->SkinData(), nullptr);
  EXPECT_EQ(b->ImagesMenu()->SkinData(), nullptr);
  // Painting after the skin is gone would use freed memory if either of them had kept the pointer.
  b->Repaint();
  Pump();
}

}  // namespace graphicbuttonstest
