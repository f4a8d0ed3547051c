// The off-screen face paint with its blend over the parent, the skin cursor and record lookup.
#include "skin/controls/SkinPaint.h"

#include <memory>

#include "skin/controls/SkinClient.h"
#include "skin/data/ControlRecords.h"
#include "skin/data/ResourceStrData.h"
#include "skin/data/SkinData.h"
#include "skin/data/WindowRecords.h"
#include "skin/draw/EffectBmp.h"
#include "skin/draw/ParentImage.h"
#include "vcl/Bitmap.h"

namespace SkinControls {

// Small drawing and skin-access helpers that carry no state of their own. Painting goes through
// temporary bitmaps: PaintOffscreen lets a callback fill one of the control's size, then copies it
// to the canvas or first morphs it with the parent's image, and DrawPicturePart cuts a piece out
// of a larger picture. The remaining helpers read a skin that may be null or empty and answer with
// a neutral value, so controls can call them before a skin is set.
void PaintOffscreen(TControl* control, TCanvas* canvas, const std::function<void(TBitmap*)>& fill, bool alphaBlend,
                    std::uint8_t alphaBlendValue) {
  const int w = control->Width(), h = control->Height();
  if (w < 1 || h < 1) return;
  auto face = std::make_unique<TBitmap>();
  face->SetSize(w, h);
  fill(face.get());
  // An opaque face goes straight to the canvas, so the parent's image is fetched only when a blend
  // needs it.
  if (!alphaBlend) {
    canvas->Draw(0, 0, face.get());
    return;
  }
  auto parent = std::make_unique<TBitmap>();
  parent->SetSize(w, h);
  SPUtils::GetParentImage(control, parent->Canvas());
  TspEffectBmp a(face->Handle());
  TspEffectBmp b(parent->Handle());
  // The byte is inverted into a factor from 0 to 1: 255 gives 0.0, 128 gives about 0.5 and 0 gives
  // 1.0.
  a.Morph(&b, 1.0 - double(alphaBlendValue) / 255.0);
  a.Draw(canvas->Handle(), 0, 0);
}

TCursor SkinCursor(const TspSkinData* skin, int cursorIndex) {
  if (!skin || cursorIndex == -1) return crDefault;
  // The sum is narrowed to a signed 16-bit number before it becomes a cursor, so 40000 would turn
  // into -25536.
  return TCursor(std::int16_t(skin->startcursorindex + cursorIndex));
}

// A missing or empty skin gives -1, the value callers also test for "no record".
int LookupRecord(const TspSkinData* skin, const std::string& name) {
  if (!skin || skin->Empty) return -1;
  return skin->GetControlIndex(name);
}

// Only a negative index is caught. Any other must lie within this skin's ControlRecords, and the
// returned pointer stays owned by the skin.
const TspDataSkinControl* ControlRecordAt(const TspSkinData* skin, int index) {
  if (!skin || index < 0) return nullptr;
  return skin->ControlRecords[std::size_t(index)].get();
}

bool IsLoaded(const TspSkinData* skin) { return skin && !skin->Empty; }

const TComponent* SkinComponent(const TspSkinData* skin) { return skin; }

void FollowSkin(TComponent* client, TspSkinData*& slot, TspSkinData* value) {
  // The old skin must drop the client before the slot is overwritten, or it would go on notifying
  // a client that no longer follows it.
  if (slot && slot != value) slot->RemoveFreeNotification(client);
  slot = value;
  if (slot) slot->FreeNotification(client);
}

bool IsCustomControlRecord(const TspDataSkinControl& record) {
  return dynamic_cast<const TspDataSkinCustomControl*>(&record) != nullptr;
}

// Centres in the parent's area: top 20, bottom 220 and height 31 give 100 + 20 - 15 = 105. A null
// parent fails the cast like one of another type, and the given top comes back.
int CentredTop(TWinControl* parent, int top, int height) {
  auto* centring = dynamic_cast<TspCentringParent*>(parent);
  TRect area{};
  if (!centring || !centring->CentringArea(area)) return top;
  return (area.bottom - area.top) / 2 + area.top - height / 2;
}

void SetCaptionFont(TFont* font, bool useSkinFont, bool haveRecord, const std::string& name, int height,
                    TFontStyles style, const TFont* defaultFont, const TspSkinData* skin) {
  // This branch leaves the font's colour as it is, while Assign below takes over the whole default
  // font.
  if (useSkinFont && haveRecord) {
    font->SetName(name);
    font->SetHeight(height);
    font->SetStyle(style);
    font->SetCharset(defaultFont->Charset());
  } else {
    font->Assign(defaultFont);
  }
  // Comes last because both branches above set a charset that the skin's own must override.
  if (skin && skin->ResourceStrData()) font->SetCharset(TFontCharset(skin->ResourceStrData()->CharSet));
}

TColor SkinColor(const TspSkinData* skin, TColor TspSkinColors::*part, TColor fallback) {
  if (!skin || !skin->SkinColors) return fallback;
  return (*skin->SkinColors).*part;
}

void DrawPicturePart(TCanvas* canvas, int x, int y, TBitmap* picture, const TRect& part, bool grayed) {
  const int w = part.right - part.left, h = part.bottom - part.top;
  if (!picture || w <= 0 || h <= 0) return;
  auto image = std::make_unique<TBitmap>();
  image->SetSize(w, h);
  // The part is copied so that the dimming and the transparency below touch this bitmap and not
  // the shared picture.
  image->Canvas()->CopyRect(Rect(0, 0, w, h), picture->Canvas(), part);
  if (grayed) {
    TspEffectBmp effect(image->Handle());
    effect.ChangeBrightness(0.5);
    effect.Draw(image->Canvas()->Handle(), 0, 0);
  }
  image->SetTransparent(true);
  canvas->Draw(x, y, image.get());
}

}  // namespace SkinControls
