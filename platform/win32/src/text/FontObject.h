// The GDI object behind a font handle: the logical font, realised on first use.
#pragma once

#include <memory>
#include <mutex>

#include "../gdi/GdiInternal.h"
#include "win32/Font.h"

namespace platform::text {

class FontObject : public gdi::GdiObject {
 public:
  explicit FontObject(const LOGFONT& font) : GdiObject(OBJ_FONT), logFont_(font) {}
  int Describe(int size, void* buffer) const override;
  const LOGFONT& logFont() const { return logFont_; }
  // Realised once; creating a font handle costs nothing until text is measured or drawn with it.
  const std::shared_ptr<const Font>& font() const;

 private:
  LOGFONT logFont_;
  mutable std::once_flag realised_;
  mutable std::shared_ptr<const Font> font_;
};

// The font selected into the device context (the stock system font when none is).
std::shared_ptr<const Font> SelectedFont(const gdi::DeviceContext& dc);

}  // namespace platform::text
