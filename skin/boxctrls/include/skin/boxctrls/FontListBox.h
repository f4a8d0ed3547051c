// The font list box: the installed families, filtered by its options and sorted; each shows in
// its own face, so the user sees the font before choosing it, and a scalable (TrueType) one has a
// "TT" mark.
#pragma once

#include <string>

#include "skin/boxctrls/ListBox.h"
#include "vcl/Set.h"

enum TspFontDevice { fdScreen, fdPrinter, fdBoth };
enum TspFontListOption {
  foAnsiOnly,
  foTrueTypeOnly,
  foFixedPitchOnly,
  foNoOEMFonts,
  foOEMFontsOnly,
  foScalableOnly,
  foNoSymbolFonts
};
using TspFontListOptions = TSet<TspFontListOption>;

namespace spFontLists {
// Whether a family of that character set, pitch and font type passes every option.
bool PassesOptions(TspFontListOptions options, BYTE charSet, BYTE pitchAndFamily, DWORD fontType);
// An item's object value: the font type, plus 256 unless the family is a symbol font.
int ItemFlags(BYTE charSet, DWORD fontType);
// The TrueType mark's "T" at (x, y) in `color`.
void DrawTT(TCanvas* canvas, int x, int y, TColor color);
// Adds every family of `device` that passes `options` once, with its flags as object.
void AddFamilies(TStrings& items, TspFontListOptions options, TspFontDevice device);
// Empties `items` and adds the families again, in one update.
void RefillFamilies(TStrings& items, TspFontListOptions options, TspFontDevice device);
// `options` with the TrueType-only option set to `value`.
TspFontListOptions WithTrueTypeOnly(TspFontListOptions options, bool value);

// The list properties of a font list box or font combo (`List`): a change of device or options
// refills the list (its Reset), one of UseFonts repaints the rows (its UseFontsChanged).
template <class List>
class TspFontListProperties {
 public:
  TspFontDevice Device() const { return device_; }
  void SetDevice(TspFontDevice value) {
    if (StoreIfNew(device_, value)) Self().Reset();
  }
  TspFontListOptions Options() const { return options_; }
  void SetOptions(TspFontListOptions value) {
    if (StoreIfNew(options_, value)) Self().Reset();
  }
  bool TrueTypeOnly() const { return options_.Contains(foTrueTypeOnly); }
  void SetTrueTypeOnly(bool value) { SetOptions(WithTrueTypeOnly(options_, value)); }
  bool UseFonts() const { return useFonts_; }
  void SetUseFonts(bool value) {
    if (StoreIfNew(useFonts_, value)) Self().UseFontsChanged();
  }

 protected:
  // Empties `items` and lists the families again, in one update.
  void Refill(TStrings& items) const { RefillFamilies(items, options_, device_); }

 private:
  List& Self() { return static_cast<List&>(*this); }
  template <class T>
  static bool StoreIfNew(T& field, const T& value) {
    if (field == value) return false;
    field = value;
    return true;
  }

  TspFontDevice device_ = fdScreen;
  TspFontListOptions options_{};
  bool useFonts_ = false;
};

// The row of item `index` of a font list: the TrueType mark where the family has it, then the
// name in its own face, written by `drawText`.
void DrawFontRow(TCanvas* canvas, const TStrings& items, int index, const TRect& rect,
                 void (*drawText)(TCanvas*, const std::string&, const TRect&));
// The width that row takes on `canvas` (which holds the list's font, and keeps the row's).
int FontRowWidth(TCanvas* canvas, const TStrings& items, int index);
}  // namespace spFontLists

class TspSkinFontListBox : public TspSkinListBox, public spFontLists::TspFontListProperties<TspSkinFontListBox> {
 public:
  explicit TspSkinFontListBox(TComponent* owner);

  // The selected family ("" for none). Setting selects the first family of that name in any
  // letter case and tells OnListBoxClick; a name not listed only tells it.
  std::string FontName() const;
  void SetFontName(const std::string& value);
  bool Populating() const { return populating_; }

  // Refills from the font enumeration (only once the list's window exists), keeping the selection's place.
  void PopulateList();
  // Refills keeping the selected family when it is still listed.
  void Reset();
  void DrawLBFontItem(TCanvas* Cnvs, int Index, int ItemWidth, int ItemHeight, const TRect& TxtRect,
                      TOwnerDrawState State);
  void Loaded() override;

 protected:
  void ListBoxCreateWnd() override;

 private:
  bool HasWindow() const;
  void Notify();
  void PopulateQuietly();

  friend class spFontLists::TspFontListProperties<TspSkinFontListBox>;
  void UseFontsChanged();

  bool populating_ = false;
};
