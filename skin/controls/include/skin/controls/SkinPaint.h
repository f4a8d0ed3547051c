// What both families of skinned bases share: painting a face off-screen, blended over the
// parent's image when asked, and the skin cursor slot of a record.
#pragma once

#include <cstdint>
#include <functional>

#include <string>

#include "skin/data/Forward.h"
#include "vcl/Controls.h"
#include "vcl/Forward.h"

namespace SkinControls {

// Composes a Width x Height face with `fill` and draws it on `canvas` at (0, 0); with `alphaBlend`
// the face is mixed with what lies under `control` (255 face only, 0 parent only).
void PaintOffscreen(TControl* control, TCanvas* canvas, const std::function<void(TBitmap*)>& fill, bool alphaBlend,
                    std::uint8_t alphaBlendValue);
// crDefault for -1, else the screen cursor the skin registered for `cursorIndex`.
TCursor SkinCursor(const TspSkinData* skin, int cursorIndex);
// The record index of `name` in a loaded skin, -1 without one.
int LookupRecord(const TspSkinData* skin, const std::string& name);
// The control record at `index` of the skin; null without a skin or for -1.
const TspDataSkinControl* ControlRecordAt(const TspSkinData* skin, int index);
// Whether the skin is there and holds a loaded skin.
bool IsLoaded(const TspSkinData* skin);
// The skin as the component it is, for comparing with a component that goes.
const TComponent* SkinComponent(const TspSkinData* skin);
// Points `slot` at `value`, moving `client`'s free notification from the old skin to the new one.
void FollowSkin(TComponent* client, TspSkinData*& slot, TspSkinData* value);
// Whether the record is one the nine-part bases read (a custom control record or a kind of it).
bool IsCustomControlRecord(const TspDataSkinControl& record);

// A control's caption font: the record's name, height and style with `useSkinFont` and a record
// font, else `defaultFont`; a skin with a text table sets the character set, so that its
// translated captions come out right.
void SetCaptionFont(TFont* font, bool useSkinFont, bool haveRecord, const std::string& name, int height,
                    TFontStyles style, const TFont* defaultFont, const TspSkinData* skin);
// A colour of the skin's colour table, or `fallback` without a skin or table.
TColor SkinColor(const TspSkinData* skin, TColor TspSkinColors::*part, TColor fallback);
// Copies `part` of `picture` and draws it transparently (its own transparent colour) at (x, y);
// `grayed` lightens it halfway to white first.
void DrawPicturePart(TCanvas* canvas, int x, int y, TBitmap* picture, const TRect& part, bool grayed = false);

}  // namespace SkinControls
