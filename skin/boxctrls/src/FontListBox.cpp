// The font list box: enumerating the screen's and the printer's families through the font layer, the option
// filter, the selection by name and the rows drawn in their own faces.
#include "skin/boxctrls/FontListBox.h"

#include <cstdint>

#include "skin/data/SkinData.h"
#include "skin/draw/SkinText.h"
#include "vcl/Canvas.h"
#include "vcl/Printers.h"
#include "vcl/SysUtils.h"
#include "win32/Fonts.h"
#include "win32/ScopedFlag.h"

namespace spFontLists {

namespace {
// An item's flags hold this beside its font type when the face writes text, not symbols.
constexpr int kTextFaceFlag = 256;
}  // namespace

// Each option can only refuse a font, so options combine as "and": foOEMFontsOnly together with
// foNoOEMFonts leaves nothing.
bool PassesOptions(TspFontListOptions options, BYTE charSet, BYTE pitchAndFamily, DWORD fontType) {
  if (options.Contains(foAnsiOnly) && charSet != ANSI_CHARSET) return false;
  if (options.Contains(foTrueTypeOnly) && !(fontType & TRUETYPE_FONTTYPE)) return false;
  // This is the LOGFONT's pitch, where the bit means a fixed pitch; the similar low bit in a
  // TEXTMETRIC means the opposite, so the two must not be swapped.
  if (options.Contains(foFixedPitchOnly) && !(pitchAndFamily & FIXED_PITCH)) return false;
  if (options.Contains(foOEMFontsOnly) && charSet != OEM_CHARSET) return false;
  if (options.Contains(foNoOEMFonts) && charSet == OEM_CHARSET) return false;
  if (options.Contains(foNoSymbolFonts) && charSet == SYMBOL_CHARSET) return false;
  if (options.Contains(foScalableOnly) && (fontType & RASTER_FONTTYPE)) return false;
  return true;
}

// The Windows font types are 1, 2 and 4, so adding 256 never disturbs them. A TrueType text face
// gives 4 + 256 = 260, a TrueType symbol face just 4.
int ItemFlags(BYTE charSet, DWORD fontType) { return int(fontType) + (charSet == SYMBOL_CHARSET ? 0 : kTextFaceFlag); }

// Draws a small serifed T, 8 pixels wide and 9 high. LineTo leaves out its end point, so the stem
// drawn to y + 8 stops one pixel above the foot, which is drawn on row y + 8.
void DrawTT(TCanvas* canvas, int x, int y, TColor color) {
  canvas->Pen()->SetColor(color);
  canvas->Pen()->SetMode(pmCopy);
  canvas->Pen()->SetWidth(1);
  canvas->MoveTo(x, y);
  canvas->LineTo(x + 7, y);
  canvas->LineTo(x + 7, y + 3);
  canvas->MoveTo(x, y);
  canvas->LineTo(x, y + 3);
  canvas->MoveTo(x + 1, y);
  canvas->LineTo(x + 1, y + 1);
  canvas->MoveTo(x + 6, y);
  canvas->LineTo(x + 6, y + 1);
  canvas->MoveTo(x + 3, y);
  canvas->LineTo(x + 3, y + 8);
  canvas->MoveTo(x + 4, y);
  canvas->LineTo(x + 4, y + 8);
  canvas->MoveTo(x + 2, y + 8);
  canvas->LineTo(x + 6, y + 8);
}

// Works on its own copy of the set and returns it; the caller has to store the result.
TspFontListOptions WithTrueTypeOnly(TspFontListOptions options, bool value) {
  if (value) {
    options.Include(foTrueTypeOnly);
  } else {
    options.Exclude(foTrueTypeOnly);
  }
  return options;
}

namespace {

// The TrueType mark's column before the name.
constexpr int kMarkWidth = 15;

// A symbol font would write its own name in pictures: it is named in the list's font. Every other
// name is written in its face at the list font's character height, not its cell height: a face
// with tall accents or a mathematical face spends most of its cell on leading and would be tiny.
void SelectRowFont(TCanvas* canvas, const TStrings& items, int index) {
  // The object slot holds the number from ItemFlags, not a pointer, and must never be dereferenced
  // or freed.
  const bool symbol = !(reinterpret_cast<std::uintptr_t>(items.Objects(index)) & kTextFaceFlag);
  if (!symbol) {
    TEXTMETRIC metrics{};
    // Measured before the name changes, while the list's own font is still in the canvas. A cell
    // of 16 with a leading of 3 gives a height of -13; the negative sign asks Windows for
    // character height.
    GetTextMetrics(canvas->Handle(), &metrics);
    canvas->Font()->SetName(items.Strings(index));
    if (metrics.tmHeight > 0) canvas->Font()->SetHeight(-int(metrics.tmHeight - metrics.tmInternalLeading));
  }
  canvas->Font()->SetStyle(TFontStyles{});
}

}  // namespace

void DrawFontRow(TCanvas* canvas, const TStrings& items, int index, const TRect& rect,
                 void (*drawText)(TCanvas*, const std::string&, const TRect&)) {
  if (reinterpret_cast<std::uintptr_t>(items.Objects(index)) & TRUETYPE_FONTTYPE) {
    // The two overlapping marks cover 12 by 13 pixels, and 7 above the middle centres them: a row
    // from 0 to 16 gives y = 1, so they fill rows 1 to 13. They also fit inside the mark column.
    const int y = rect.top + (rect.bottom - rect.top) / 2 - 7;
    DrawTT(canvas, rect.left, y, clGray);
    DrawTT(canvas, rect.left + 4, y + 4, clBlack);
  }
  TRect R = rect;
  R.left += kMarkWidth;
  SelectRowFont(canvas, items, index);
  canvas->Brush()->SetStyle(bsClear);
  drawText(canvas, items.Strings(index), R);
}

// Uses the same font choice as DrawFontRow, so the measured width matches the drawn name. The
// canvas keeps the row's font afterwards, and a caller measuring several rows must put the list's
// font back each time.
int FontRowWidth(TCanvas* canvas, const TStrings& items, int index) {
  SelectRowFont(canvas, items, index);
  return kMarkWidth + canvas->TextWidth(items.Strings(index));
}

}  // namespace spFontLists

namespace {

// Carried through the enumeration's LPARAM to AddFamily.
struct Enumeration {
  TStrings* items;
  TspFontListOptions options;
};

int AddFamily(const LOGFONT* font, const TEXTMETRIC*, DWORD fontType, LPARAM data) {
  auto& e = *reinterpret_cast<Enumeration*>(data);
  const std::string name = font->lfFaceName;
  // A name already listed is skipped whatever its options say, so the first device that supplies a
  // family also decides its flags.
  if (e.items->IndexOf(name) == -1 &&
      spFontLists::PassesOptions(e.options, font->lfCharSet, font->lfPitchAndFamily, fontType)) {
    e.items->AddObject(name, reinterpret_cast<TObject*>(std::uintptr_t(spFontLists::ItemFlags(font->lfCharSet, fontType))));
  }
  // Any value but zero keeps the enumeration going, also after a refused family.
  return 1;
}

}  // namespace

void spFontLists::RefillFamilies(TStrings& items, TspFontListOptions options, TspFontDevice device) {
  items.BeginUpdate();
  // Ends the update even if the enumeration throws, so the list is not left with its repainting
  // held back.
  struct Finish {
    TStrings& items;
    ~Finish() { items.EndUpdate(); }
  } finish{items};
  items.Clear();
  AddFamilies(items, options, device);
}

// Adds to what the list holds without clearing it; RefillFamilies is the variant that starts from
// empty.
void spFontLists::AddFamilies(TStrings& items, TspFontListOptions options, TspFontDevice device) {
  HDC dc = GetDC(nullptr);
  Enumeration e{&items, options};
  if (device == fdScreen || device == fdBoth) EnumFontFamilies(dc, nullptr, AddFamily, reinterpret_cast<LPARAM>(&e));
  ReleaseDC(nullptr, dc);
  // A family on both devices is listed once: AddFamily skips names already there.
  if (device == fdPrinter || device == fdBoth)
    EnumFontFamilies(Printer()->Handle(), nullptr, AddFamily, reinterpret_cast<LPARAM>(&e));
}

TspSkinFontListBox::TspSkinFontListBox(TComponent* owner) : TspSkinListBox(owner) {
  OnDrawItem = [this](TCanvas* c, int index, int w, int h, const TRect& r, TOwnerDrawState state) {
    DrawLBFontItem(c, index, w, h, r, state);
  };
  OnMeasureItemWidth = [this](TCanvas* c, int index) { return spFontLists::FontRowWidth(c, *Items(), index); };
  SetSorted(true);
}

// The families live in the inner list, so its window is the one that has to exist before filling.
bool TspSkinFontListBox::HasWindow() const { return ListBox() && ListBox()->HandleAllocated(); }

// Keeps the selected position, not the name: after a refill a different family may stand there. An
// index past the new end becomes -1. Reset restores by name on top of this.
void TspSkinFontListBox::PopulateList() {
  if (!HasWindow()) return;
  const int index = ItemIndex();
  Refill(*Items());
  SetItemIndex(index < Items()->Count() ? index : -1);
}

// Fills without raising OnListBoxClick through Notify.
void TspSkinFontListBox::PopulateQuietly() {
  platform::ScopedFlag populating(populating_);
  PopulateList();
}

void TspSkinFontListBox::Notify() {
  if (populating_ || ComponentState().Contains(csReading)) return;
  if (OnListBoxClick) OnListBoxClick(this);
}

// Muted while the list is refilled and the old name selected again, then reports at most once, and
// only when the selected name really differs from before.
void TspSkinFontListBox::Reset() {
  if (!HasWindow()) return;
  const std::string old = FontName();
  {
    platform::ScopedFlag populating(populating_);
    PopulateList();
    SetFontName(old);
  }
  if (FontName() != old && !ComponentState().Contains(csReading) && OnListBoxClick) OnListBoxClick(this);
}

void TspSkinFontListBox::UseFontsChanged() {
  if (ListBox()) ListBox()->Invalidate();
}

// No selection reads as an empty name.
std::string TspSkinFontListBox::FontName() const {
  const int index = ItemIndex();
  return index == -1 ? std::string() : Items()->Strings(index);
}

// The search ignores case and its first match wins. A name that is not listed leaves the selection
// where it was, and Notify still runs.
void TspSkinFontListBox::SetFontName(const std::string& value) {
  if (FontName() == value) return;
  if (!ComponentState().Contains(csLoading)) {
    // The names are only there once the window exists, since PopulateList does nothing without it.
    if (ListBox()) ListBox()->HandleNeeded();
    for (int i = 0; i < Items()->Count(); ++i) {
      if (AnsiCompareText(Items()->Strings(i), value) == 0) {
        SetItemIndex(i);
        Notify();
        return;
      }
    }
  }
  Notify();
}

void TspSkinFontListBox::DrawLBFontItem(TCanvas* Cnvs, int Index, int, int, const TRect& TxtRect, TOwnerDrawState) {
  // Windows may ask an empty owner-drawn list to draw item -1, for its focus, so the index is
  // checked before any item is read.
  if (Index < 0 || Index >= Items()->Count()) return;
  spFontLists::DrawFontRow(Cnvs, *Items(), Index, TxtRect, SPUtils::SPDrawText2);
}

void TspSkinFontListBox::Loaded() {
  TspSkinListBox::Loaded();
  // Filled once streaming is over, when the options and the device have their final values.
  PopulateQuietly();
}

// Also runs when the inner window is made again. At design time or without a loaded skin the list
// is filled here, still without notifying.
void TspSkinFontListBox::ListBoxCreateWnd() {
  TspSkinListBox::ListBoxCreateWnd();
  if (ComponentState().Contains(csDesigning) || !SkinData() || SkinData()->Empty) PopulateQuietly();
}
