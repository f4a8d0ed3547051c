// Header sections: the button record's faces cut to a section's size, the flat built-in look and
// captions shortened with an ellipsis.
#include "skin/controls/HeaderSection.h"

#include <memory>

#include "skin/controls/SkinPaint.h"
#include "skin/data/ControlRecords.h"
#include "skin/data/SkinData.h"
#include "skin/draw/SkinImage.h"
#include "skin/draw/SkinText.h"
#include "skin/draw/StylePainter.h"
#include "vcl/Canvas.h"
#include "vcl/ImgList.h"
#include "ControlGeometry.h"

using SPUtils::RectHeight;
using SPUtils::RectWidth;
using SkinControls::detail::Empty;

namespace SkinControls {

namespace {

// Renders `source` of the record's picture at w x h into `target`: nine parts when the record has
// a bottom row of corners, else three pieces side by side stretched to the height. `openEnded`
// leaves the right border off, as for the room after the last section.
void RenderFace(TBitmap* target, const HeaderSkin& skin, const TRect& source, int w, int h, bool openEnded) {
  const auto& r = *skin.record;
  // How much larger than the record's own rectangle the face is to be; negative when the section
  // is smaller.
  const int dw = w - RectWidth(r.skinrect), dh = h - RectHeight(r.skinrect);
  if (r.leftbottompoint.x != 0 || r.leftbottompoint.y != 0) {
    const TspNinePartFrame frame{r.lefttoppoint, r.righttoppoint, r.leftbottompoint, r.rightbottompoint, r.clientrect};
    auto render = openEnded ? &SPUtils::CreateSkinImage2 : &SPUtils::CreateSkinImage;
    render({.Source = frame,
            .Target = frame.Grown(dw, dh),
            .Stretch = {r.leftstretch, r.topstretch, r.rightstretch, r.bottomstretch, r.stretcheffect, r.stretchtype}},
           target, skin.picture, source, w, h);
    return;
  }
  // The strip is made at the record's own height and only then stretched to h, so the borders keep
  // their width while everything scales vertically. The right border is what lies beyond the right
  // top point: a source 60 wide with that point at x 50 gives a border of 10.
  auto strip = std::make_unique<TBitmap>();
  auto render = openEnded ? &SPUtils::CreateHSkinImage2 : &SPUtils::CreateHSkinImage;
  render(r.lefttoppoint.x, RectWidth(source) - r.righttoppoint.x, strip.get(), skin.picture, source, w,
         RectHeight(r.skinrect), r.stretcheffect);
  target->SetSize(w, h);
  target->Canvas()->StretchDraw(Rect(0, 0, w, h), strip.get());
}

}  // namespace

// The result is filled only at the end, once the record is a button record with a non-empty
// rectangle and a non-empty picture; any earlier return leaves it without a skin. `index` receives
// the lookup result even then, so an index other than -1 does not promise a usable face. The
// record and picture pointers are borrowed from the skin and must not be kept beyond it.
HeaderSkin ReadHeaderSkin(const TspSkinData* skin, const std::string& name, int* index) {
  HeaderSkin result;
  const int found = LookupRecord(skin, name);
  if (index) *index = found;
  if (found == -1) return result;
  auto* record = dynamic_cast<const TspDataSkinButtonControl*>(skin->ControlRecords[std::size_t(found)].get());
  if (!record || Empty(record->skinrect)) return result;
  if (record->pictureindex < 0 || std::size_t(record->pictureindex) >= skin->ActivePictures.size()) return result;
  TBitmap* picture = skin->ActivePictures[std::size_t(record->pictureindex)].get();
  if (!picture || picture->Empty()) return result;
  result.record = record;
  result.picture = picture;
  // Missing states fall back step by step: hot to the normal rectangle, pressed to whatever hot
  // ended up with.
  result.activeRect = Empty(record->activeskinrect) ? record->skinrect : record->activeskinrect;
  result.downRect = Empty(record->downskinrect) ? result.activeRect : record->downskinrect;
  return result;
}

// Fills the whole bitmap, so the caller sizes it beforehand. The returned colour belongs to the
// same state as the face and is meant for the caption drawn over it.
TColor DrawHeaderFace(TBitmap* face, const HeaderSkin& skin, HeaderFace state) {
  const int w = face->Width(), h = face->Height();
  if (skin.Skinned()) {
    const auto& r = *skin.record;
    const TRect& source = state == HeaderFace::Pressed ? skin.downRect
                          : state == HeaderFace::Hot   ? skin.activeRect
                                                       : r.skinrect;
    RenderFace(face, skin, source, w, h, false);
    return state == HeaderFace::Pressed ? r.downfontcolor : state == HeaderFace::Hot ? r.activefontcolor : r.fontcolor;
  }
  StylePainter::DrawButtonFace(face->Canvas(), Rect(0, 0, w, h),
                               {.hot = state == HeaderFace::Hot, .pressed = state == HeaderFace::Pressed});
  return clBtnText;
}

void DrawHeaderRemainder(TCanvas* canvas, const HeaderSkin& skin, const TRect& rect) {
  const int w = RectWidth(rect), h = RectHeight(rect);
  if (w <= 0 || h <= 0) return;
  auto face = std::make_unique<TBitmap>();
  face->SetSize(w, h);
  if (skin.Skinned()) {
    // Open-ended, since no section follows whose edge this border would mark.
    RenderFace(face.get(), skin, skin.record->skinrect, w, h, true);
  } else {
    StylePainter::DrawButtonFace(face->Canvas(), Rect(0, 0, w, h), {});
  }
  canvas->Draw(rect.left, rect.top, face.get());
}

// The caption is taken by value because it is shortened in place to fit. An image takes its own
// width plus 10 pixels off the room for the text. In an area 100 wide starting at 0, a 16 pixel
// image and a 40 pixel text centre as one block of 66: the image goes to 50 - 33 = 17 and the text
// to 43.
void DrawHeaderCaption(TCanvas* canvas, const TRect& area, std::string caption, TAlignment alignment,
                       TCustomImageList* images, int imageIndex) {
  canvas->Brush()->SetStyle(bsClear);
  const int width = RectWidth(area);
  const bool withImage = images && imageIndex >= 0 && imageIndex < images->Count();
  int x = area.left;
  if (withImage) {
    const std::string whole = caption;
    SPUtils::CorrectTextbyWidth(canvas, caption, width - images->Width() - 10);
    const int textWidth = canvas->TextWidth(caption);
    // Alignment counts only while the caption fits whole. A shortened one fills the room, so the
    // image stays at the left edge.
    if (caption == whole) {
      if (alignment == taRightJustify) x = area.right - textWidth - images->Width() - 10;
      if (alignment == taCenter) x = area.left + width / 2 - (textWidth + images->Width() + 10) / 2;
    }
    images->Draw(canvas, x, area.top + RectHeight(area) / 2 - images->Height() / 2, imageIndex);
    x += images->Width() + 10;
  } else {
    SPUtils::CorrectTextbyWidth(canvas, caption, width);
    const int textWidth = canvas->TextWidth(caption);
    if (alignment == taRightJustify) x = area.right - textWidth;
    if (alignment == taCenter) x = area.left + width / 2 - textWidth / 2;
  }
  const int y = area.top + RectHeight(area) / 2 - canvas->TextHeight(caption) / 2;
  canvas->TextRect(area, x, y, caption);
}

}  // namespace SkinControls
