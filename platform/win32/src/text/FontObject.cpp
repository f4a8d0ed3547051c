// Font handles: creation, description, the stock fonts, and the font a device context draws with.
#include "FontObject.h"

#include <cstring>

namespace platform::text {
namespace {

LOGFONT MakeLogFont(LONG height, LONG weight, const char* face) {
  LOGFONT font;
  font.lfHeight = height;
  font.lfWeight = weight;
  std::strncpy(font.lfFaceName, face, LF_FACESIZE - 1);
  return font;
}

// The stock fonts exist before any device context, whose default font is SYSTEM_FONT.
void InstallStockFonts() {
  static std::once_flag installed;
  std::call_once(installed, [] {
    const struct {
      int index;
      LOGFONT font;
    } stock[] = {
        {SYSTEM_FONT, MakeLogFont(16, FW_BOLD, "System")},
        {DEVICE_DEFAULT_FONT, MakeLogFont(16, FW_BOLD, "System")},
        {DEFAULT_GUI_FONT, MakeLogFont(-11, FW_NORMAL, "MS Shell Dlg")},
        {ANSI_VAR_FONT, MakeLogFont(-11, FW_NORMAL, "MS Sans Serif")},
        {ANSI_FIXED_FONT, MakeLogFont(15, FW_NORMAL, "Fixedsys")},
        {SYSTEM_FIXED_FONT, MakeLogFont(15, FW_NORMAL, "Fixedsys")},
        {OEM_FIXED_FONT, MakeLogFont(15, FW_NORMAL, "Fixedsys")},
    };
    for (const auto& entry : stock) gdi::SetStockObject(entry.index, std::make_shared<FontObject>(entry.font));
  });
}

const bool kStockFontsInstalled = (InstallStockFonts(), true);

}  // namespace

int FontObject::Describe(int size, void* buffer) const {
  if (!buffer) return int(sizeof(LOGFONT));
  if (size < int(sizeof(LOGFONT))) return 0;
  std::memcpy(buffer, &logFont_, sizeof(LOGFONT));
  return int(sizeof(LOGFONT));
}

const std::shared_ptr<const Font>& FontObject::font() const {
  std::call_once(realised_, [this] { font_ = Font::Get(logFont_); });
  return font_;
}

std::shared_ptr<const Font> SelectedFont(const gdi::DeviceContext& dc) {
  if (auto* object = dc.state().font.get(); object && object->type() == OBJ_FONT)
    return static_cast<const FontObject*>(object)->font();
  // A context made before this library's start-up code ran holds no font yet.
  InstallStockFonts();
  auto stock = gdi::StockObject(SYSTEM_FONT);
  return static_cast<const FontObject*>(stock.get())->font();
}

}  // namespace platform::text

namespace platform {

std::shared_ptr<const text::Font> FontFromHandle(HFONT font) {
  auto object = gdi::LookupGdiObjectAs<text::FontObject>(font, OBJ_FONT);
  return object ? object->font() : nullptr;
}

}  // namespace platform

using namespace platform;

HFONT CreateFontIndirect(const LOGFONT* font) {
  if (!font) {
    gdi::kGdiLog("CreateFontIndirect: no logical font given");
    return nullptr;
  }
  LOGFONT copy = *font;
  copy.lfFaceName[LF_FACESIZE - 1] = 0;
  return static_cast<HFONT>(gdi::RegisterGdiObject(std::make_shared<text::FontObject>(copy)));
}

HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, DWORD italic, DWORD underline,
                 DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision, DWORD quality,
                 DWORD pitchAndFamily, const char* faceName) {
  LOGFONT font;
  font.lfHeight = height;
  font.lfWidth = width;
  font.lfEscapement = escapement;
  font.lfOrientation = orientation;
  font.lfWeight = weight;
  font.lfItalic = BYTE(italic ? 1 : 0);
  font.lfUnderline = BYTE(underline ? 1 : 0);
  font.lfStrikeOut = BYTE(strikeOut ? 1 : 0);
  font.lfCharSet = BYTE(charSet);
  font.lfOutPrecision = BYTE(outPrecision);
  font.lfClipPrecision = BYTE(clipPrecision);
  font.lfQuality = BYTE(quality);
  font.lfPitchAndFamily = BYTE(pitchAndFamily);
  if (faceName) std::strncpy(font.lfFaceName, faceName, LF_FACESIZE - 1);
  return CreateFontIndirect(&font);
}
