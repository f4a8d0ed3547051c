// The printer object: a memory device context standing for the one printer, its font list, and a
// list of families of its own that tests put in place of the screen's.
#include "vcl/Printers.h"

#include "win32/Gdi.h"

namespace {

int AddPrinterFamily(const LOGFONT* font, const TEXTMETRIC*, DWORD, LPARAM data) {
  auto* fonts = reinterpret_cast<TStrings*>(data);
  if (fonts->IndexOf(font->lfFaceName) == -1) fonts->Add(font->lfFaceName);
  return 1;
}

}  // namespace

TPrinter::TPrinter() : fonts_(std::make_unique<TStringList>()) {}

TPrinter::~TPrinter() {
  if (!dc_) return;
  platform::SetDeviceFontFamilyList(dc_, std::nullopt);
  DeleteDC(dc_);
}

HDC TPrinter::Handle() {
  // The print system prints with the system's fonts, so the context measures as the screen's does.
  if (!dc_) dc_ = CreateCompatibleDC(nullptr);
  return dc_;
}

TStrings* TPrinter::Fonts() {
  fonts_->Clear();
  EnumFontFamilies(Handle(), nullptr, AddPrinterFamily, reinterpret_cast<LPARAM>(fonts_.get()));
  return fonts_.get();
}

void TPrinter::SetFontFamilyListOverride(std::optional<std::vector<platform::FontFamilyInfo>> families) {
  platform::SetDeviceFontFamilyList(Handle(), std::move(families));
}

TPrinter* Printer() {
  // Lives as long as the process: the window layer's tables outlive every form that asks.
  static auto* printer = new TPrinter();
  return printer;
}
