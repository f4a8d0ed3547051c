// The font-size combo box: sizes from the font enumeration, kept in ascending order, and the
// chosen size read from the text or the selection.
#include "skin/boxctrls/FontCombos.h"

#include <array>
#include <cstdint>

#include "win32/ScopedFlag.h"
#include "skin/draw/SkinText.h"
#include "vcl/Canvas.h"
#include "vcl/SysUtils.h"
#include "win32/Windows.h"
#include "win32/Gdi.h"
#include "win32/Fonts.h"

namespace {

// Kept in ascending order by hand, because AddSizes appends these entries as they stand and does
// not go through InsertSize.
constexpr std::array<const char*, 16> kTrueTypeSizes = {"8",  "9",  "10", "11", "12", "14", "16", "18",
                                                        "20", "22", "24", "26", "28", "36", "48", "72"};

// Travels through the enumeration's LPARAM to AddSizes; it lives on Build's stack, which is enough
// because the enumeration finishes before Build goes on.
struct SizeEnumeration {
  TStrings* items;
  int pixelsPerInch;
};

// Inserts `size` keeping the list ascending; a size already listed is skipped.
void InsertSize(TStrings& items, int size) {
  for (int i = 0; i < items.Count(); ++i) {
    // An entry that is not a number counts as 0, so positive sizes go after it.
    const int listed = StrToIntDef(items.Strings(i), 0);
    if (listed == size) return;
    // The first larger entry marks the place: 11 put into 8, 10, 12 stops at 12 and is inserted at
    // index 2.
    if (listed > size) {
      items.Insert(i, std::to_string(size));
      return;
    }
  }
  items.Add(std::to_string(size));
}

// Called once for each font of the family. A TrueType face scales to any size, so it gets the
// fixed list and returns 0 to end the enumeration; other fonts add their one real size and return
// 1 to go on.
int AddSizes(const LOGFONT* font, const TEXTMETRIC* metrics, DWORD fontType, LPARAM data) {
  auto& e = *reinterpret_cast<SizeEnumeration*>(data);
  if (fontType & TRUETYPE_FONTTYPE) {
    for (const char* size : kTrueTypeSizes) e.items->Add(size);
    return 0;
  }
  // Cell height less internal leading is the character height in pixels, and 72 points make an
  // inch. A height of 16 with a leading of 3 at 96 pixels per inch gives 13 * 72 / 96 = 9.75,
  // listed as 10.
  const double points = double(font->lfHeight - metrics->tmInternalLeading) * 72 / e.pixelsPerInch;
  InsertSize(*e.items, int(Round(points)));
  return 1;
}

// Digits with at most one leading minus, and more than the minus alone.
bool IsSizeText(const std::string& text) {
  if (text.empty() || text == "-") return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // A minus is refused anywhere but in front and any other character must be a digit: "-12"
    // passes, "1-2" and "12pt" do not.
    if (c == '-' ? i != 0 : (c < '0' || c > '9')) return false;
  }
  return true;
}

}  // namespace

void TspSkinFontSizeComboBox::SetFontName(const std::string& value) {
  fontName_ = value;
  Build();
}

void TspSkinFontSizeComboBox::Build() {
  HDC dc = GetDC(nullptr);
  TStrings& items = *Items();
  items.BeginUpdate();
  // Ends the update and gives the screen DC back on every way out, the early return for an empty
  // font name included.
  struct Finish {
    TStrings& items;
    HDC dc;
    ~Finish() {
      items.EndUpdate();
      ReleaseDC(nullptr, dc);
    }
  } finish{items, dc};
  items.Clear();
  // Without a font name the list stays empty and OnClick is not raised.
  if (fontName_.empty()) return;
  pixelsPerInch_ = GetDeviceCaps(dc, LOGPIXELSY);
  // AddSizes divides by this value, so it must not be zero.
  if (pixelsPerInch_ <= 0) pixelsPerInch_ = 96;
  SizeEnumeration e{&items, pixelsPerInch_};
  EnumFontFamiliesA(dc, fontName_.c_str(), AddSizes, reinterpret_cast<LPARAM>(&e));
  // The size shown is kept where the new list has it, quietly; one click tells of the new list.
  {
    // Takes the click handler out of its slot while the selection is restored and puts it back
    // when the block ends, before the single call below it.
    struct Quiet {
      TNotifyEvent& slot;
      TNotifyEvent saved;
      ~Quiet() { slot = std::move(saved); }
    } quiet{OnClick, std::move(OnClick)};
    OnClick = nullptr;
    SetItemIndex(items.IndexOf(Text()));
  }
  if (OnClick) OnClick(this);
}

// Returns 0 when there is no usable size: text that fails IsSizeText, no selection, or an empty
// item. The editable styles read the typed text, which need not be in the list.
int TspSkinFontSizeComboBox::GetSizeValue() const {
  if (Style() != spcbFixedStyle) {
    const std::string text = Text();
    return IsSizeText(text) ? StrToInt(text) : 0;
  }
  const int index = ItemIndex();
  if (index < 0) return 0;
  const std::string item = Items()->Strings(index);
  return item.empty() ? 0 : StrToInt(item);
}

// ---- The font combo ----

TspSkinFontComboBox::TspSkinFontComboBox(TComponent* owner) : TspSkinCustomComboBox(owner) {
  SetOnListBoxDrawItem([this](TCanvas* c, int index, int w, int h, const TRect& r, TOwnerDrawState state) {
    DrawLBFontItem(c, index, w, h, r, state);
  });
  SetOnListBoxMeasureItemWidth([this](TCanvas* c, int index) { return spFontLists::FontRowWidth(c, *Items(), index); });
  OnComboBoxDrawItem = [this](TCanvas* c, int index, int w, int h, const TRect& r, TOwnerDrawState state) {
    DrawCBFontItem(c, index, w, h, r, state);
  };
  SetSorted(true);
}

void TspSkinFontComboBox::Changed() {
  // Silent while updating_ is held or the component is being read, so refills and streaming do not
  // reach the user's handler.
  if (updating_ || ComponentState().Contains(csReading)) return;
  if (OnChange) OnChange(this);
}

void TspSkinFontComboBox::PopulateList() {
  if (!HandleAllocated()) return;
  Refill(*Items());
}

// Refills after the installed fonts change and selects the old name again with Changed muted. One
// OnChange follows only if the name could not be kept, as when the chosen family was removed in
// the fixed style.
void TspSkinFontComboBox::Reset() {
  if (!HandleAllocated()) return;
  const std::string old = FontName();
  {
    platform::ScopedFlag updating(updating_);
    PopulateList();
    SetFontName(old);
  }
  if (FontName() != old && !ComponentState().Contains(csReading) && OnChange) OnChange(this);
}

void TspSkinFontComboBox::SetFontName(const std::string& value) {
  if (FontName() == value) return;
  if (ComponentState().Contains(csLoading)) {
    SetText(value);
  } else {
    // Creating the window fills the list through CreateWnd, so the search below has names to look
    // at.
    HandleNeeded();
    for (int i = 0; i < Items()->Count(); ++i) {
      // The comparison ignores case, so "arial" selects the listed "Arial".
      if (AnsiCompareText(Items()->Strings(i), value) == 0) {
        SetItemIndex(i);
        Changed();
        return;
      }
    }
    // A fixed list cannot show a name it lacks, so it drops its selection; the editable styles
    // keep the name as text.
    if (Style() == spcbFixedStyle) {
      SetItemIndex(-1);
    } else {
      SetText(value);
    }
  }
  Changed();
}

void TspSkinFontComboBox::DrawLBFontItem(TCanvas* Cnvs, int Index, int, int, const TRect& TxtRect, TOwnerDrawState) {
  if (Index < 0 || Index >= Items()->Count()) return;
  spFontLists::DrawFontRow(Cnvs, *Items(), Index, TxtRect, SPUtils::SPDrawText);
}

void TspSkinFontComboBox::DrawCBFontItem(TCanvas* Cnvs, int Index, int, int, const TRect& TxtRect, TOwnerDrawState) {
  if (Index < 0 || Index >= Items()->Count()) return;
  TRect R = TxtRect;
  R.left += 2;
  Cnvs->Brush()->SetStyle(bsClear);
  SPUtils::SPDrawText(Cnvs, Items()->Strings(Index), R);
}

void TspSkinFontComboBox::Dispatch(TMessage& message) {
  TspSkinCustomComboBox::Dispatch(message);
  if (message.Msg == WM_FONTCHANGE) Reset();
}

void TspSkinFontComboBox::CreateWnd() {
  // Read before the window is made, so the name can be set again once the list is filled.
  const std::string name = FontName();
  TspSkinCustomComboBox::CreateWnd();
  platform::ScopedFlag updating(updating_);
  PopulateList();
  // Clears the text first: SetFontName returns at once when the name is already shown, and would
  // then leave no list item selected.
  SetText("");
  SetFontName(name);
}
