// The colour grids on a shown form: the crosses (black on mid-grey, inverting elsewhere), colours
// outside the table, clicks, the user grid's write counter, cells beyond the table, the sample,
// and the grids on the program's dialog skin.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "host/HeadlessInput.h"
#include "skin/data/SkinData.h"
#include "skin/shell/ColorGrids.h"
#include "skintest/ControlTest.h"
#include "skintest/SkinnedControlsCheck.h"

namespace colorgridstest {

using platform::host::HeadlessInput;
using skintest::PixelAt;

// Built from the executable's own location, which makes the working directory irrelevant.
const std::filesystem::path kDialogSkin =
    std::filesystem::read_symlink("/proc/self/exe").parent_path() / "Skin" / "Tarnwick" / "Skin.ini";

class ColorGrids : public skintest::ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    input_ = std::make_unique<HeadlessInput>(host());
  }
  // The name set here is what the log shows, as in "OnChange(basic)". The size matters as well:
  // cell rectangles are worked out from it.
  TspSkinColorGrid* Basic() {
    auto* grid = Add<TspSkinColorGrid>(Bounds(10, 10, 280, 115));
    grid->SetName("basic");
    grid->OnChange = events.Notify("OnChange");
    return grid;
  }
  // Cells are numbered from 1. The pump lets the grid handle the click before the caller looks at
  // its colour or events.
  void ClickCell(TspColorGridBase* grid, int k) {
    const TRect r = grid->CellRect(k);
    input_->Click(grid->ClientToScreen(Point((r.left + r.right) / 2, (r.top + r.bottom) / 2)));
    Pump();
  }
  // The cross's left arm starts at its first pixel; the gap beside the centre keeps the cell.
  struct Cross {
    TColor arm, gap;
  };
  // Samples two pixels on the cell's middle row. For a cell 20 x 16 the centre is 10, 8 and the
  // arm length 8 - 2 = 6, so the arm is read at x = 4 and the gap at x = 9, both counted from the
  // cell's left edge.
  Cross CrossOn(TspColorGridBase* grid, int k) {
    auto pixels = Capture(grid);
    const TRect r = grid->CellRect(k);
    const int w = r.right - r.left, h = r.bottom - r.top;
    const int cx = r.left + w / 2, cy = r.top + h / 2, a = std::min(w, h) / 2 - 2;
    return Cross{PixelAt(pixels, cx - a, cy), PixelAt(pixels, cx - 1, cy)};
  }
  // Returns the cell number, one more than the table index. A colour that is not in the table
  // gives 49, one past the last of the 48 cells, so pass table colours.
  static int IndexOf(TColor c) {
    const auto& table = TspSkinColorGrid::BasicColors();
    return int(std::find(table.begin(), table.end(), c) - table.begin()) + 1;
  }

  std::unique_ptr<HeadlessInput> input_;
};

TEST_F(ColorGrids, ConstructionMatchesTheDialogsNeeds) {
  auto* basic = Basic();
  EXPECT_EQ(basic->Width(), 280);
  EXPECT_EQ(basic->Height(), 115);
  EXPECT_EQ(basic->Caption(), "Basic colors");
  EXPECT_TRUE(basic->CaptionMode());
  EXPECT_FALSE(basic->ControlStyle().Contains(csAcceptsControls));
  EXPECT_EQ(basic->ColCount(), 12);
  EXPECT_EQ(basic->RowCount(), 4);
  auto* user = Add<TspSkinCustomColorGrid>(Bounds(10, 130, 280, 115));
  EXPECT_EQ(user->Caption(), "Custom colors");
  EXPECT_EQ(user->ColCount(), 6);
  EXPECT_EQ(user->RowCount(), 2);
  for (TColor c : user->CustomColors) EXPECT_EQ(c, 0xFFFFFF);
  // 0 columns would leave no cells to lay out; the setter keeps the old count.
  basic->SetColCount(0);
  EXPECT_EQ(basic->ColCount(), 12) << "a count below 1 is ignored";
}

TEST_F(ColorGrids, MidGreyGetsABlackCrossEveryOtherColourAnInvertedOne) {
  auto* grid = Basic();
  const int grey = IndexOf(0x808080);
  grid->SetColorValue(0x808080);
  Cross cross = CrossOn(grid, grey);
  EXPECT_EQ(cross.arm, 0x000000);
  EXPECT_EQ(cross.gap, 0x808080);
  for (TColor c : {TColor(0x0000FF), TColor(0xFFFFFF), TColor(0x000000), TColor(0x4F4280)}) {
    grid->SetColorValue(c);
    cross = CrossOn(grid, IndexOf(c));
    // The mask drops the top byte that the complement sets: 0x0000FF gives 0xFFFF00, and 0x4F4280
    // gives 0xB0BD7F.
    EXPECT_EQ(cross.arm, ~c & 0xFFFFFF) << std::hex << c;
    EXPECT_EQ(cross.gap, c) << std::hex << c;
  }
  // The previous cell lost its cross.
  EXPECT_EQ(CrossOn(grid, grey).arm, 0x808080);
}

TEST_F(ColorGrids, AColourOutsideTheTableIsKeptButNeitherRepaintsNorFires) {
  auto* grid = Basic();
  grid->SetColorValue(0x0000FF);
  // Clears what choosing the table colour logged, so that the check below is about 0x123456 alone.
  events.Clear();
  grid->SetColorValue(0x123456);
  EXPECT_EQ(grid->ColorValue(), 0x123456);
  EXPECT_TRUE(events.Entries().empty());
  // Nothing was repainted: the old cross still shows.
  EXPECT_EQ(CrossOn(grid, IndexOf(0x0000FF)).arm, 0xFFFF00);
  // The forced repaint goes by the stored colour, which matches no cell, so the old cross
  // disappears.
  grid->Invalidate();
  EXPECT_EQ(CrossOn(grid, IndexOf(0x0000FF)).arm, 0x0000FF) << "a repaint shows no cross";
}

TEST_F(ColorGrids, AClickChoosesTheCellsColourAndAClickBetweenCellsNothing) {
  auto* grid = Basic();
  Pump();
  ClickCell(grid, 30);
  EXPECT_EQ(grid->ColorValue(), TspSkinColorGrid::BasicColors()[29]);
  EXPECT_EQ(events.Entries(), (std::vector<std::string>{"OnChange(basic)"}));
  events.Clear();
  const TRect a = grid->CellRect(1);
  // The right edge of a rectangle is exclusive, so a.right is already the first pixel outside cell
  // 1.
  input_->Click(grid->ClientToScreen(Point(a.right, (a.top + a.bottom) / 2)));  // the gap after cell 1
  Pump();
  EXPECT_TRUE(events.Entries().empty());
  EXPECT_EQ(grid->ColorValue(), TspSkinColorGrid::BasicColors()[29]);
}

TEST_F(ColorGrids, CellsPastTheTableShowTheFaceAndTakeNoClicks) {
  auto* grid = Basic();
  // 14 columns by 4 rows make 56 cells, so cells 49 to 56 have no colour behind them.
  grid->SetColCount(14);  // 56 cells, 48 colours
  grid->SetColorValue(0x000040);
  events.Clear();
  auto pixels = Capture(grid);
  const TRect extra = grid->CellRect(50);
  const TColor face = PixelAt(pixels, extra.left - 1, extra.top - 1);  // the frame around cells is the face
  EXPECT_EQ(PixelAt(pixels, (extra.left + extra.right) / 2, (extra.top + extra.bottom) / 2), face);
  EXPECT_EQ(face, skintest::Rgb(clBtnFace));
  // 0 means no cell, which is free for this because cell numbers start at 1.
  EXPECT_EQ(grid->CellAt((extra.left + extra.right) / 2, (extra.top + extra.bottom) / 2), 0);
  ClickCell(grid, 50);
  EXPECT_TRUE(events.Entries().empty());
  EXPECT_EQ(grid->ColorValue(), 0x000040);
  // Cell 48 still holds the last colour.
  const TRect last = grid->CellRect(48);
  EXPECT_EQ(PixelAt(pixels, last.left + 2, last.top + 2), 0xFF80FF);
}

TEST_F(ColorGrids, TheThirteenthAddedColourOverwritesTheFirstSlot) {
  auto* grid = Add<TspSkinCustomColorGrid>(Bounds(10, 10, 280, 115));
  // Fills the 12 slots with the values 1 to 12, so each slot's number can be told from its colour.
  for (int i = 1; i <= 12; ++i) grid->AddColor(TColor(i));
  EXPECT_EQ(grid->CustomColorCount, 12);
  EXPECT_EQ(grid->CustomColors[0], 1);
  grid->AddColor(0x00FF00);
  // The counter is the place of the last write and not a total: after 12 it goes back to 1, and
  // the other slots keep their colours.
  EXPECT_EQ(grid->CustomColorCount, 1);
  EXPECT_EQ(grid->CustomColors[0], 0x00FF00);
  EXPECT_EQ(grid->CustomColors[1], 2);
  // Cell 1 shows CustomColors[0]: cells count from 1, the array from 0.
  const TRect first = grid->CellRect(1);
  EXPECT_EQ(PixelAt(Capture(grid), first.left + 2, first.top + 2), 0x00FF00);
}

TEST_F(ColorGrids, AClickOnAUserCellSelectsItAndFires) {
  auto* grid = Add<TspSkinCustomColorGrid>(Bounds(10, 10, 280, 115));
  grid->SetName("user");
  grid->OnChange = events.Notify("OnChange");
  grid->AddColor(0x0000FF);
  grid->AddColor(0x808080);
  Pump();
  // Cell 2 holds the grey added second, so its cross is black; the red of cell 1 gets an inverted
  // one.
  ClickCell(grid, 2);
  EXPECT_EQ(grid->ColorValue(), 0x808080);
  EXPECT_EQ(grid->SelectedCell(), 2);
  EXPECT_EQ(events.Entries(), (std::vector<std::string>{"OnChange(user)"}));
  EXPECT_EQ(CrossOn(grid, 2).arm, 0x000000);
  ClickCell(grid, 1);
  EXPECT_EQ(CrossOn(grid, 1).arm, 0xFFFF00);
  EXPECT_EQ(CrossOn(grid, 2).arm, 0x808080);
}

TEST_F(ColorGrids, TheSampleIsAnOutlinedRectangleThatRepaintsOnChange) {
  auto* viewer = new TspColorViewer(Form());
  viewer->SetParent(Form());
  viewer->SetBounds(20, 20, 40, 30);
  viewer->SetColorValue(0x00C0FF);
  auto pixels = Capture();
  EXPECT_EQ(PixelAt(pixels, 20, 20), 0x000000);
  // At 20, 20 with size 40 x 30 the last pixel is 59, 49, so the two corners checked are opposite
  // ends of the outline.
  EXPECT_EQ(PixelAt(pixels, 59, 49), 0x000000);
  EXPECT_EQ(PixelAt(pixels, 40, 35), 0x00C0FF);
}

TEST_F(ColorGrids, TheGridsResolveOnTheDialogSkin) {
  // The skin is local and the grids belong to the form, so it is destroyed before them.
  TspSkinData dialog(nullptr);
  ASSERT_TRUE(dialog.LoadFromFile(kDialogSkin.string()));
  auto* basic = Basic();
  basic->SetSkinDataName("groupbox");
  basic->SetSkinData(&dialog);
  auto* user = Add<TspSkinCustomColorGrid>(Bounds(10, 130, 280, 80));
  user->SetSkinDataName("groupbox");
  user->SetSkinData(&dialog);
  basic->SetColorValue(0x0000FF);
  Pump();
  skintest::ExpectSkinnedControlsResolve(Form());
  // The skinned face keeps the grid's colours and cross.
  EXPECT_EQ(CrossOn(basic, IndexOf(0x0000FF)).arm, 0xFFFF00);
  const TRect cell = basic->CellRect(1);
  // Two pixels in from the corner is off the cross and inside the cell, whose table colour is
  // black.
  EXPECT_EQ(PixelAt(Capture(basic), cell.left + 2, cell.top + 2), 0x000000);
  SaveShot(Capture(), "colorgrids-dialogskin");
}

}  // namespace colorgridstest
