// The sizing every splitter does on the control aligned on its side, whatever class the splitter
// derives from: finding that neighbour, the room it may take, the size a pointer position asks
// for and giving the neighbour that size.
#pragma once

#include "vcl/Controls.h"

namespace SplitterSizing {

// Whether hidden children aligned on the splitter's axis take room from the neighbour. The skin
// library's own splitter counts its hidden top- and bottom-aligned siblings; the class library's
// splitter counts only what shows.
enum class HiddenChildren { Skipped, CountedAlongWidth };

// The visible, enabled sibling that touches the splitter's aligned side (a closed one is widened
// by a pixel towards it); null without a parent or for an alignment that is no side.
TControl* FindNeighbour(const TControl& splitter);

// The largest size the neighbour may take: the parent's client extent along the splitter's axis,
// less `minSize` kept for the rest and less what the aligned siblings take, plus the neighbour's
// own size; never below 0, so a parent too small keeps the neighbour within what there is.
int MaxSize(const TControl& splitter, const TControl& neighbour, int minSize, HiddenChildren hidden);

// What the pointer at (x, y), pressed at `down`, asks of the neighbour aligned by `align`: its
// new size within min(minSize, maxSize)..maxSize, and the pointer's move along the axis less
// what the limits took off.
void CalcSplitSize(TAlign align, const TControl& neighbour, TPoint down, int x, int y, int minSize, int maxSize,
                   int& newSize, int& split);

// Gives the neighbour `newSize` along the axis; on the right or at the bottom its far side stays
// where it is and the neighbour grows towards the splitter.
void ResizeNeighbour(TAlign align, TWinControl& parent, TControl& neighbour, int newSize);

}  // namespace SplitterSizing
