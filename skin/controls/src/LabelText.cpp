// Text flags, vertical layout and auto-sizing of the windowless text labels.
#include "skin/controls/LabelText.h"

#include "win32/Text.h"

namespace SkinControls {

UINT LabelTextFlags(TAlignment alignment, bool wordWrap) {
  const UINT flags = DT_EXPANDTABS | (wordWrap ? DT_WORDBREAK : 0);
  return flags | (alignment == taRightJustify ? DT_RIGHT : alignment == taCenter ? DT_CENTER : DT_LEFT);
}

// The shift turns negative when the text is taller than the label: centred, height 20 and text 30
// give -5.
int LabelLayoutShift(TTextLayout layout, int height, int textHeight) {
  if (layout == tlTop) return 0;
  return layout == tlBottom ? height - textHeight : (height - textHeight) / 2;
}

// Right-aligned text keeps its right edge: a label at 10, 100 wide, shrinking to 60 moves to 50
// and still ends at 110. Right-to-left reading swaps left and right first.
void AutoSizeLabel(TControl* label, TAlignment alignment, const TRect& measured, int extra) {
  if (label->UseRightToLeftAlignment() && alignment != taCenter)
    alignment = alignment == taLeftJustify ? taRightJustify : taLeftJustify;
  const int width = measured.right + extra;
  int x = label->Left();
  if (alignment == taRightJustify) x += label->Width() - width;
  label->SetBounds(x, label->Top(), width, measured.bottom + extra);
}

}  // namespace SkinControls
