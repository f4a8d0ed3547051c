// The pieces of the colour dialog: the grid of 48 basic colours, the grid of 12 user colours, the
// colour sample and a container that never paints.
#pragma once

#include <array>

#include "skin/controls/Panel.h"
#include "vcl/Controls.h"

// What both grids share: the cell geometry, painting and hit-testing over a colour table.
class TspColorGridBase : public TspSkinPanel {
 public:
  int ColCount() const { return colCount_; }
  // Values below 1 are ignored.
  void SetColCount(int value);
  int RowCount() const { return rowCount_; }
  void SetRowCount(int value);
  TNotifyEvent OnChange;

  // The rectangle of cell k (1-based, row by row) as painted.
  TRect CellRect(int k);
  // The first cell holding the point that has a colour (1-based), 0 for none.
  int CellAt(int x, int y);
  void PaintGrid(TCanvas* canvas);
  // A selection cross over `rect`: inverting, or black where inverting would not show.
  static void DrawCursor(TCanvas* canvas, const TRect& rect, bool invert);

 protected:
  TspColorGridBase(TComponent* owner, int colCount, int rowCount);
  // Colours the table holds; cells past them show the face and take no clicks.
  virtual int ColorCount() const = 0;
  virtual TColor CellColor(int k) const = 0;
  virtual bool CursorOn(int k) const = 0;
  virtual void CellClicked(int k) = 0;

  void CreateControlDefaultImage(TBitmap* B) override;
  void CreateControlSkinImage(TBitmap* B) override;
  void PaintTransparent(TCanvas* canvas) override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;

 private:
  int colCount_;
  int rowCount_;
};

class TspSkinColorGrid : public TspColorGridBase {
 public:
  static constexpr int kColorCount = 48;
  static const std::array<TColor, kColorCount>& BasicColors();

  explicit TspSkinColorGrid(TComponent* owner);
  TColor ColorValue() const { return colorValue_; }
  // Always stored; fires OnChange and repaints only for one of the 48 colours.
  void SetColorValue(TColor value);
  static bool CheckColor(TColor value);

 protected:
  int ColorCount() const override { return kColorCount; }
  TColor CellColor(int k) const override { return BasicColors()[std::size_t(k - 1)]; }
  bool CursorOn(int k) const override { return CellColor(k) == colorValue_; }
  void CellClicked(int k) override { SetColorValue(CellColor(k)); }

 private:
  TColor colorValue_ = 0;
};

class TspSkinCustomColorGrid : public TspColorGridBase {
 public:
  static constexpr int kColorCount = 12;

  explicit TspSkinCustomColorGrid(TComponent* owner);
  TColor ColorValue() const { return colorValue_; }
  // Writes the slot after the last written one, the first again after the twelfth; no event.
  void AddColor(TColor value);

  // The slots and the write counter (0..12); the dialog keeps them between runs.
  std::array<TColor, kColorCount> CustomColors;
  int CustomColorCount = 0;
  // The selected cell, 1-based; 0 for none.
  int SelectedCell() const { return selected_; }

 protected:
  int ColorCount() const override { return kColorCount; }
  TColor CellColor(int k) const override { return CustomColors[std::size_t(k - 1)]; }
  bool CursorOn(int k) const override { return k == selected_; }
  void CellClicked(int k) override;

 private:
  TColor colorValue_ = 0;
  int selected_ = 0;
};

// The colour sample: a rectangle in ColorValue with a black outline.
class TspColorViewer : public TGraphicControl {
 public:
  explicit TspColorViewer(TComponent* owner);
  TColor ColorValue() const { return colorValue_; }
  // Repaints only on a change.
  void SetColorValue(TColor value);

 protected:
  void Paint() override;

 private:
  TColor colorValue_ = 0;
};

// A container that paints nothing, not even a background: the child covering it would only paint
// over that, and the picture would flicker.
class TspEmptyControl : public TCustomControl {
 public:
  explicit TspEmptyControl(TComponent* owner) : TCustomControl(owner) {}
  void Dispatch(TMessage& message) override;

 protected:
  void Paint() override {}
};
