// TBitmap32's text: GDI text on its own device context with a cached font, measurement without a
// device context on the library's shared bitmap, and blended, optionally anti-aliased text.
#include <algorithm>

#include "bitmap32/Bitmap32.h"
#include "bitmap32/Library.h"
#include "vcl/Bitmap.h"
#include "win32/Fonts.h"
#include "win32/Gdi.h"
#include "win32/Text.h"

namespace Bmp32 {
namespace {

// The shared bitmap's canvas, locked, with a font in place for the scope.
class SharedCanvasFont {
 public:
  // Locks the canvas before touching its font and saves a copy of that font in previous_. The
  // caller's font is copied in too, so changes made through canvas()->Font() do not reach it.
  explicit SharedCanvasFont(const TFont& font) : canvas_(GraphicsLibrary::Current().SharedBitmap().Canvas()) {
    canvas_->Lock();
    previous_.Assign(canvas_->Font());
    canvas_->Font()->Assign(&font);
  }
  ~SharedCanvasFont() {
    canvas_->Font()->Assign(&previous_);
    canvas_->Unlock();
  }
  SharedCanvasFont(const SharedCanvasFont&) = delete;
  SharedCanvasFont& operator=(const SharedCanvasFont&) = delete;
  TCanvas* canvas() { return canvas_; }

 private:
  TCanvas* canvas_;
  TFont previous_;
};

}  // namespace

void TBitmap32::SetFont(const TFont* value) {
  font_->Assign(value);
  FontChanged();
}

void TBitmap32::FontChanged() {
  if (!fontHandle_) return;
  if (deviceContext_) {
    // GDI must not free a font that is still selected, so a stock font replaces it before the hold
    // is dropped. If the library is not started, the system font takes its place.
    SelectObject(deviceContext_, GraphicsLibrary::Started() ? GraphicsLibrary::Current().StockFont()
                                                            : GetStockObject(SYSTEM_FONT));
  }
  fontHandle_.reset();
}

void TBitmap32::UpdateFont() {
  if (!deviceContext_) return;
  if (!fontHandle_) {
    // The hold keeps the handle alive while it is selected, even after the font drops it.
    fontHandle_ = font_->SharedHandle();
    SelectObject(deviceContext_, fontHandle_.get());
  }
  // Set on every call, not just when a new handle is selected, so the text follows the font's
  // current colour.
  SetTextColor(deviceContext_, ColorToRGB(font_->Color()));
  SetBkMode(deviceContext_, TRANSPARENT);
}

TSize TBitmap32::TextExtent(const std::string& text) {
  TSize size{0, 0};
  if (deviceContext_) {
    UpdateFont();
    GetTextExtentPoint32(deviceContext_, text.data(), int(text.size()), &size);
    return size;
  }
  SharedCanvasFont shared(*font_);
  return shared.canvas()->TextExtent(text);
}

void TBitmap32::Textout(int x, int y, const std::string& text) {
  UpdateFont();
  if (deviceContext_) ExtTextOut(deviceContext_, x, y, 0, nullptr, text.data(), UINT(text.size()), nullptr);
  Changed();
}

void TBitmap32::Textout(int x, int y, const TRect& clipRect, const std::string& text) {
  UpdateFont();
  if (deviceContext_) ExtTextOut(deviceContext_, x, y, ETO_CLIPPED, &clipRect, text.data(), UINT(text.size()), nullptr);
  Changed();
}

void TBitmap32::Textout(const TRect& dstRect, UINT flags, const std::string& text) {
  UpdateFont();
  // DrawText can write to its rectangle, with DT_CALCRECT for one, so it works on a copy.
  TRect rect = dstRect;
  if (deviceContext_) DrawText(deviceContext_, text.data(), int(text.size()), &rect, flags);
  Changed();
}

// Draws the text in white on a cleared scratch bitmap, turns its brightness into alpha and blends
// the result here. Level n from 1 to 4 draws at 2^n times the size and averages blocks of pixels.
void TBitmap32::RenderText(int x, int y, const std::string& text, int aaLevel, TColor32 color) {
  if (Empty()) return;
  const std::uint32_t alpha = color >> 24;
  color &= 0x00FFFFFF;
  aaLevel = Constrain(aaLevel, 0, 4);
  TBitmap32 b;
  if (aaLevel == 0) {
    const TSize extent = TextExtent(text + " ");
    b.SetSize(extent.cx, extent.cy);
    b.SetFont(font_.get());
    b.Clear(0);
    b.Font()->SetColor(clWhite);
    b.Textout(0, 0, text);
    if (TColor32* p = b.Bits()) {
      const int count = b.Width() * b.Height();
      for (int i = 0; i < count; ++i) {
        // One channel serves as coverage: 0x00FFFFFF shifted becomes 0xFF000000, and adding colour
        // 0x00102030 gives 0xFF102030. The shift empties the low 24 bits, so the sum cannot carry.
        if (p[i] != 0) p[i] = (p[i] << 24) + color;
      }
    }
  } else {
    const int n = aaLevel;
    TFont enlarged;
    TSize extent{0, 0};
    {
      SharedCanvasFont shared(*font_);
      TFont* font = shared.canvas()->Font();
      font->SetHeight(font->Height() * (1 << n));
      enlarged.Assign(font);
      extent = shared.canvas()->TextExtent(text + " ");
    }
    // Rounds the width up to whole blocks and adds one even when it already fits: at n = 2 a width
    // of 37 becomes 40, and 40 becomes 44.
    extent.cx = ((extent.cx >> n) + 1) << n;
    TBitmap32 b2;
    b2.SetSize(extent.cx, extent.cy);
    b2.Clear(0);
    b2.SetFont(&enlarged);
    b2.Font()->SetColor(clWhite);
    b2.Textout(0, 0, text);
    b.SetSize(extent.cx >> n, extent.cy >> n);
    const int block = 1 << n;
    for (int by = 0; by < b.Height(); ++by) {
      TColor32* out = b.ScanLine(by);
      for (int bx = 0; bx < b.Width(); ++bx) {
        std::uint32_t sum = 0;
        for (int yy = 0; yy < block; ++yy) {
          const TColor32* in = b2.PixelPtr(bx * block, by * block + yy);
          for (int xx = 0; xx < block; ++xx) sum += in[xx] & 0xFF;
        }
        // Dividing by the 4^n samples is a shift: at n = 1, samples 255, 255, 0 and 0 sum to 510
        // and give alpha 127. At n = 4 the sum peaks at 65280.
        out[bx] = ((sum >> (2 * n)) << 24) + color;
      }
    }
  }
  b.SetDrawMode(dmBlend);
  b.SetMasterAlpha(alpha);
  b.DrawTo(this, x, y);
}

}  // namespace Bmp32
