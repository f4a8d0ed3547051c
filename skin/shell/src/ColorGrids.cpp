// The colour grids, the colour sample and the empty container of the colour dialog.
#include "skin/shell/ColorGrids.h"

#include <algorithm>

#include "skin/data/ResourceStrData.h"
#include "vcl/Bitmap.h"
#include "vcl/Canvas.h"

namespace {
// Inverting 0x808080 gives 0x7F7F7F, nearly the same grey, so a cross drawn by inversion would
// vanish on it. PaintGrid compares each cell with this value and asks for a black cross instead.
constexpr TColor kGrey = 0x808080;
}

// ---- Both grids ----

TspColorGridBase::TspColorGridBase(TComponent* owner, int colCount, int rowCount)
    : TspSkinPanel(owner), colCount_(colCount), rowCount_(rowCount) {
  ExcludeControlStyle(csAcceptsControls);
  // The face is composed off-screen in one piece, so the cells and crosses land on it once.
  BorderStripPaint = false;
  SetCaptionMode(true);
  SetBorderStyle(TspSkinBorderStyle::bvFrame);
  SetBounds(Left(), Top(), 280, 115);
}

// A count below 1 is ignored and the old one kept, because CellRect divides by the column count.
void TspColorGridBase::SetColCount(int value) {
  if (value < 1) return;
  colCount_ = value;
  Repaint();
}

void TspColorGridBase::SetRowCount(int value) {
  rowCount_ = value;
  Repaint();
}

// Cells are numbered from 1, row by row, and each keeps a margin of one pixel on every side. With
// 12 columns in an inner width of 280, cw is (280 - 24) / 12 = 21, the pitch is 23, the columns
// take 276, and the 4 pixels left over are split evenly, so x0 is 2.
TRect TspColorGridBase::CellRect(int k) {
  TRect R = ClientRect();
  AdjustClientRect(R);
  // This must come before the divisions below; a grid without rows or columns has only empty
  // cells.
  if (colCount_ < 1 || rowCount_ < 1) return TRect{};
  const int cw = (R.right - R.left - 2 * colCount_) / colCount_;
  const int ch = (R.bottom - R.top - 2 * rowCount_) / rowCount_;
  const int x0 = R.left + (R.right - R.left) / 2 - (cw + 2) * colCount_ / 2;
  const int y0 = R.top + (R.bottom - R.top) / 2 - (ch + 2) * rowCount_ / 2;
  // With 12 columns, cell 14 gives 13 / 12 = 1 and 13 % 12 = 1: second row, second column.
  const int r = (k - 1) / colCount_, c = (k - 1) % colCount_;
  return Bounds(x0 + 1 + c * (cw + 2), y0 + 1 + r * (ch + 2), cw, ch);
}

// Returns 0 for a point in the gaps between cells or outside the grid, which MouseDown takes as no
// cell.
int TspColorGridBase::CellAt(int x, int y) {
  // Positions beyond the last colour are neither hit nor painted; PaintGrid uses the same limit,
  // and a negative row count gives no cells.
  const int cells = std::min(colCount_ * std::max(rowCount_, 0), ColorCount());
  for (int k = 1; k <= cells; ++k) {
    const TRect r = CellRect(k);
    if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return k;
  }
  return 0;
}

// Fills first, crosses second: an inverting cross works on the pixels already there, so its cell
// must have been filled before.
void TspColorGridBase::PaintGrid(TCanvas* canvas) {
  const int cells = std::min(colCount_ * std::max(rowCount_, 0), ColorCount());
  canvas->Brush()->SetStyle(bsSolid);
  for (int k = 1; k <= cells; ++k) {
    const TRect r = CellRect(k);
    canvas->Brush()->SetColor(CellColor(k));
    canvas->FillRect(Rect(r.left + 1, r.top + 1, r.right - 1, r.bottom - 1));
  }
  for (int k = 1; k <= cells; ++k)
    if (CursorOn(k)) DrawCursor(canvas, CellRect(k), CellColor(k) != kGrey);
}

// Draws four arms around an open centre. In a 20 by 20 cell a is 8, so the left arm covers cx - 8
// to cx - 3 and the right arm cx + 3 to cx + 8, leaving five pixels free to show the colour.
void TspColorGridBase::DrawCursor(TCanvas* canvas, const TRect& rect, bool invert) {
  const int w = rect.right - rect.left, h = rect.bottom - rect.top;
  const int cx = rect.left + w / 2, cy = rect.top + h / 2;
  const int a = std::min(w, h) / 2 - 2;
  TPen* pen = canvas->Pen();
  // The pen belongs to the canvas, so its mode and colour are put back at the end; otherwise later
  // drawing would go on inverting.
  const TPenMode savedMode = pen->Mode();
  const TColor savedColor = pen->Color();
  pen->SetWidth(1);
  pen->SetStyle(psSolid);
  if (invert) {
    pen->SetMode(pmNot);
  } else {
    pen->SetMode(pmCopy);
    pen->SetColor(clBlack);
  }
  // Each arm stops one pixel short of its end point, as lines do.
  canvas->MoveTo(cx - a, cy);
  canvas->LineTo(cx - 2, cy);
  canvas->MoveTo(cx + 3, cy);
  canvas->LineTo(cx + a + 1, cy);
  canvas->MoveTo(cx, cy - a);
  canvas->LineTo(cx, cy - 2);
  canvas->MoveTo(cx, cy + 3);
  canvas->LineTo(cx, cy + a);
  pen->SetMode(savedMode);
  pen->SetColor(savedColor);
}

// The panel draws its face into the bitmap first; in the other order it would cover the cells.
void TspColorGridBase::CreateControlDefaultImage(TBitmap* B) {
  TspSkinPanel::CreateControlDefaultImage(B);
  PaintGrid(B->Canvas());
}

void TspColorGridBase::CreateControlSkinImage(TBitmap* B) {
  TspSkinPanel::CreateControlSkinImage(B);
  PaintGrid(B->Canvas());
}

// Here the cells go straight onto the given canvas, with no panel face beneath them.
void TspColorGridBase::PaintTransparent(TCanvas* canvas) { PaintGrid(canvas); }

// Any mouse button chooses a cell, since the button is not looked at.
void TspColorGridBase::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  TspSkinPanel::MouseDown(button, shift, x, y);
  if (const int k = CellAt(x, y)) CellClicked(k);
}

// ---- Basic colours ----

const std::array<TColor, TspSkinColorGrid::kColorCount>& TspSkinColorGrid::BasicColors() {
  // Built once, on the first call. The values hold blue in the high byte and red in the low one,
  // so 0x0000FF is red. The 48 entries match the 12 by 4 cells set in the constructor.
  static const std::array<TColor, kColorCount> colors = {
      0x000000, 0x000040, 0x000080, 0x404080, 0x0000FF, 0x8080FF, 0x008080, 0x004080, 0x0080FF, 0x4080FF,
      0x00FFFF, 0x80FFFF, 0x408080, 0x004000, 0x008000, 0x00FF00, 0x00FF80, 0x80FF80, 0x808080, 0x404000,
      0x408000, 0x808000, 0x40FF00, 0x80FF00, 0x808040, 0x800000, 0xFF0000, 0x804000, 0xFFFF00, 0xFFFF80,
      0xC0C0C0, 0x400000, 0xA00000, 0xFF8080, 0xC08000, 0xFF8000, 0x400040, 0x4F4280, 0x800080, 0x400080,
      0xC08080, 0xC080FF, 0xFFFFFF, 0x800040, 0xFF0080, 0x8000FF, 0xFF00FF, 0xFF80FF};
  return colors;
}

TspSkinColorGrid::TspSkinColorGrid(TComponent* owner) : TspColorGridBase(owner, 12, 4) {
  SetCaption(SkinData::BuiltInText("COLORGRID_CAP"));
}

bool TspSkinColorGrid::CheckColor(TColor value) {
  for (TColor c : BasicColors())
    if (c == value) return true;
  return false;
}

// The value is stored even when it is not a basic colour, but then there is no event and no
// repaint. For a basic colour the event fires even if the value is unchanged.
void TspSkinColorGrid::SetColorValue(TColor value) {
  colorValue_ = value;
  if (!CheckColor(value)) return;
  if (OnChange) OnChange(this);
  Repaint();
}

// ---- User colours ----

TspSkinCustomColorGrid::TspSkinCustomColorGrid(TComponent* owner) : TspColorGridBase(owner, 6, 2) {
  CustomColors.fill(0xFFFFFF);
  SetCaption(SkinData::BuiltInText("CUSTOMCOLORGRID_CAP"));
}

// Works as a ring: CustomColorCount is also the number of the cell filled last, so once it reaches
// kColorCount the next colour overwrites the first cell. OnChange is not raised.
void TspSkinCustomColorGrid::AddColor(TColor value) {
  if (CustomColorCount >= kColorCount) CustomColorCount = 0;
  ++CustomColorCount;
  CustomColors[std::size_t(CustomColorCount - 1)] = value;
  Repaint();
}

void TspSkinCustomColorGrid::CellClicked(int k) {
  colorValue_ = CellColor(k);
  // The cell number is kept beside the colour because several cells can hold the same one, as all
  // do while they are still white.
  selected_ = k;
  Repaint();
  if (OnChange) OnChange(this);
}

// ---- The sample and the empty container ----

TspColorViewer::TspColorViewer(TComponent* owner) : TGraphicControl(owner) { IncludeControlStyle(csOpaque); }

void TspColorViewer::SetColorValue(TColor value) {
  if (value == colorValue_) return;
  colorValue_ = value;
  Invalidate();
}

// Outline and fill are composed in a bitmap and copied in one step, so no half-drawn state reaches
// the screen.
void TspColorViewer::Paint() {
  TBitmap b;
  b.SetSize(Width(), Height());
  TCanvas* c = b.Canvas();
  c->Pen()->SetColor(clBlack);
  c->Brush()->SetStyle(bsSolid);
  c->Brush()->SetColor(colorValue_);
  c->Rectangle(0, 0, Width(), Height());
  Canvas()->Draw(0, 0, &b);
}

void TspEmptyControl::Dispatch(TMessage& message) {
  // A result of 1 tells Windows that the background is already erased, so nothing is painted there
  // and the area does not flicker.
  if (message.Msg == WM_ERASEBKGND) {
    message.Result = 1;
    return;
  }
  TCustomControl::Dispatch(message);
}
