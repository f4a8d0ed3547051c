// The skinned panel and group box: caption bar, checked and roll-up modes, the client rectangle
// per look and the four ways of painting.
#include "skin/controls/Panel.h"

#include "ControlGeometry.h"
#include "skin/controls/SkinPaint.h"
#include "skin/data/ControlRecords.h"
#include "skin/data/Geometry.h"
#include "skin/data/SkinData.h"
#include "skin/data/SkinMessages.h"
#include "skin/data/WindowRecords.h"
#include "skin/draw/Glyphs.h"
#include "skin/draw/ParentImage.h"
#include "skin/draw/SkinImage.h"
#include "skin/draw/StylePainter.h"
#include "vcl/ControlMessages.h"
#include "win32/Text.h"

using SPUtils::RectHeight;
using SPUtils::RectWidth;
using namespace SkinControls;
using SkinControls::detail::Empty;
using BS = TspSkinBorderStyle;

TspSkinPanel::TspSkinPanel(TComponent* owner) : TspSkinCustomControl(owner) {
  SetControlStyle(TControlStyle{csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csOpaque,
                                csDoubleClicks, csReplicatable});
  // Lets Paint draw directly on the canvas. A descendant that needs the whole face in one image,
  // as the paint panel does, turns it off.
  BorderStripPaint = true;
  SetBounds(Left(), Top(), 150, 150);
  SetSkinDataName("panel");
}

TspSkinPanel::~TspSkinPanel() = default;

// Children may show the panel's background through themselves, so a change in it is passed on to
// them. During loading this is held back.
void TspSkinPanel::RelayBackground() {
  if (!ComponentState().Contains(csLoading)) CheckControlsBackground();
}

void TspSkinPanel::SetTransparentMode(bool value) {
  if (value == transparentMode_) return;
  transparentMode_ = value;
  Repaint();
  RelayBackground();
}

void TspSkinPanel::SetCheckedMode(bool value) {
  checkedMode_ = value;
  Repaint();
}

// An equal value is not filtered out: OnChecked fires on each call. With AutoEnabledControls in
// checked mode, every direct child's Enabled is overwritten with the new state.
void TspSkinPanel::SetChecked(bool value) {
  checked_ = value;
  if (checkedMode_) Repaint();
  if (AutoEnabledControls && checkedMode_)
    for (int i = 0; i < ControlCount(); ++i) Controls(i)->SetEnabled(checked_);
  if (OnChecked) OnChecked(this);
}

// The default settings apply to the look without a skin record. With a record, the alignment comes
// from the record, so no repaint is needed.
void TspSkinPanel::SetDefaultAlignment(TAlignment value) {
  defaultAlignment_ = value;
  if (SkinRecordIndex == -1 && captionMode_) Repaint();
}

void TspSkinPanel::SetDefaultCaptionHeight(int value) {
  defaultCaptionHeight_ = value;
  if (SkinRecordIndex == -1 && captionMode_) {
    Repaint();
    // The caption height moves the top of the client area, so aligned children have to be placed
    // again.
    Realign();
  }
}

void TspSkinPanel::SetBorderStyle(TspSkinBorderStyle value) {
  borderStyle_ = value;
  if (SkinRecordIndex == -1) {
    Repaint();
    Realign();
  }
}

void TspSkinPanel::SetCaptionMode(bool value) {
  captionMode_ = value;
  Repaint();
  Realign();
}

void TspSkinPanel::SetRollUpMode(bool value) {
  rollUpMode_ = value;
  if (SkinRecordIndex == -1 && captionMode_) Repaint();
}

// Rolls the panel up to its caption or back, in the order: constraints aside, height and children
// changed, constraints back, event. A call with the current state does nothing.
void TspSkinPanel::SetRollUpState(bool value) {
  if (value == rollUpState_) return;
  TSizeConstraints* c = Constraints();
  auto restore = [&] {
    // The flag makes restoring harmless when nothing was saved, and clearing it at the end keeps
    // old limits from being put back twice.
    if (!haveSavedConstraints_) return;
    c->SetMaxWidth(savedMaxWidth_);
    c->SetMinWidth(savedMinWidth_);
    c->SetMaxHeight(savedMaxHeight_);
    c->SetMinHeight(savedMinHeight_);
    haveSavedConstraints_ = false;
  };
  if (!rollUpMode_) {
    restore();
    rollUpState_ = false;
    return;
  }
  // Constraints are set aside only while rolled up, so unrolling gives back the user's own.
  if (value && !haveSavedConstraints_) {
    savedMaxWidth_ = c->MaxWidth();
    savedMinWidth_ = c->MinWidth();
    savedMaxHeight_ = c->MaxHeight();
    savedMinHeight_ = c->MinHeight();
    haveSavedConstraints_ = true;
    // Zero means no limit. A minimum height of 100 would otherwise stop the panel from shrinking
    // to its caption.
    c->SetMaxWidth(0);
    c->SetMinWidth(0);
    c->SetMaxHeight(0);
    c->SetMinHeight(0);
  }
  rollUpState_ = value;
  DoRollUp(value);
  // The limits come back only after the full height is restored, so they do not interfere with the
  // unrolling.
  if (!value) restore();
  if (OnChangeRollUpState) OnChangeRollUpState(this);
}

// RealHeight is both the saved height and the state: -1 means unrolled. A second roll-up therefore
// cannot overwrite the saved height with the small one.
void TspSkinPanel::DoRollUp(bool up) {
  if (up) {
    if (RealHeight != -1) return;
    RealHeight = Height();
    // The children are hidden and aligning is stopped before the height shrinks, so aligned
    // children are not squeezed into the caption.
    HideControls();
    GetSkinData();
    if (SkinRecordIndex == -1) {
      // A default caption of 20 leaves a panel 21 high.
      SetHeight(defaultCaptionHeight_ + 1);
    } else {
      // The client part is taken off and the skin's frame and caption remain: a height of 150 with
      // a client part of 110 leaves 40.
      SetHeight(Height() - RectHeight(Face.NewClientPartRect));
    }
  } else {
    if (RealHeight == -1) return;
    const int h = RealHeight;
    RealHeight = -1;
    // The height returns before ShowControls turns aligning on again, so the children are laid out
    // in the full area.
    SetHeight(h);
    ShowControls();
  }
}

void TspSkinPanel::HideControls() {
  // Aligning stays off after this method returns. ShowControls holds the matching EnableAlign, so
  // the two must be called in pairs.
  DisableAlign();
  for (int i = 0; i < ControlCount(); ++i) Controls(i)->SetVisible(false);
}

void TspSkinPanel::ShowControls() {
  for (int i = 0; i < ControlCount(); ++i) Controls(i)->SetVisible(true);
  EnableAlign();
}

void TspSkinPanel::GetSkinClientRect(TRect& R) {
  // AdjustClientRect narrows the rectangle it is given, so it starts from the whole panel.
  R = Rect(0, 0, Width(), Height());
  AdjustClientRect(R);
}

void TspSkinPanel::GetTranparentClientRect(TRect& R) {
  if (transparentMode_ && !captionMode_ && SkinRecordIndex != -1) {
    // Without a caption a margin of two pixels is enough, whatever client part the skin record
    // names.
    R = Rect(2, 2, Width() - 2, Height() - 2);
    return;
  }
  // The font is the one PaintGroupFrame draws with, since the text height sets the top edge. An
  // empty caption is measured as "W" so that the top does not fall to zero. A text height of 13 in
  // a panel of 150 by 150 gives 2,13,148,148.
  SetCaptionFont(Canvas()->Font(), UseSkinFont, havePanelRecord_, fontName_, fontHeight_, fontStyle_, DefaultFont(),
                 skinData_);
  R = Rect(2, Canvas()->TextHeight(Caption().empty() ? std::string("W") : Caption()), Width() - 2, Height() - 2);
}

// Null covers every case without a usable picture: no skin data, an index out of range, an empty
// slot or an empty bitmap. The skin data keeps ownership of the bitmap.
TBitmap* TspSkinPanel::BackgroundPicture() const {
  if (!skinData_ || bgPictureIndex_ < 0 || bgPictureIndex_ >= int(skinData_->ActivePictures.size())) return nullptr;
  TBitmap* picture = skinData_->ActivePictures[std::size_t(bgPictureIndex_)].get();
  return picture && !picture->Empty() ? picture : nullptr;
}

// The client area depends on the look, and the transparent one is tested first. A background
// picture, or a plain borderless panel in resize mode 1, leaves the inherited rectangle unchanged
// because no frame takes space there.
void TspSkinPanel::AdjustClientRect(TRect& R) {
  TspSkinCustomControl::AdjustClientRect(R);
  GetSkinData();
  if (SkinRecordIndex != -1 && transparentMode_) {
    GetTranparentClientRect(R);
  } else if (SkinRecordIndex == -1 || !havePanelRecord_) {
    // Each side gives up one pixel for the border. With a caption of 20 as well, 0,0,150,150
    // becomes 1,21,149,149.
    if (borderStyle_ != BS::bvNone) R = Rect(R.left + 1, R.top + 1, R.right - 1, R.bottom - 1);
    if (captionMode_) R.top += defaultCaptionHeight_;
  } else if (!BackgroundPicture() && !(borderStyle_ == BS::bvNone && !captionMode_ && Face.SkinResizeMode == 1)) {
    int w = Width(), h = Height();
    // Called for the client rectangle it leaves in Face; w and h are not used afterwards.
    CalcSize(w, h);
    R = Face.NewClientPartRect;
  }
}

void TspSkinPanel::SetBounds(int left, int top, int width, int height) {
  TspSkinCustomControl::SetBounds(left, top, width, height);
  // CreateParams takes away the redraw on resize, but the default frame and an aligned caption
  // depend on the size, so this look repaints itself.
  if (SkinRecordIndex == -1) Repaint();
}

void TspSkinPanel::SetAlphaBlend(bool value) { TspSkinCustomControl::SetAlphaBlend(value); }
void TspSkinPanel::SetAlphaBlendValue(std::uint8_t value) { TspSkinCustomControl::SetAlphaBlendValue(value); }

// Copies the panel's part of the skin record into fields. The copies count only while
// havePanelRecord_ is true: a record of another kind leaves them stale, and the drawing code then
// falls back to the plain look.
void TspSkinPanel::GetSkinData() {
  TspSkinCustomControl::GetSkinData();
  // Both are reset before the early returns, so a lost record does not leave the previous skin's
  // picture or flag in force.
  bgPictureIndex_ = -1;
  havePanelRecord_ = false;
  if (SkinRecordIndex == -1) return;
  auto* r = dynamic_cast<TspDataSkinPanelControl*>(skinData_->ControlRecords[std::size_t(SkinRecordIndex)].get());
  if (!r) return;
  havePanelRecord_ = true;
  fontName_ = r->fontname;
  fontStyle_ = r->fontstyle;
  fontHeight_ = r->fontheight;
  fontColor_ = r->fontcolor;
  alignment_ = r->alignment;
  captionRect_ = r->captionrect;
  bgPictureIndex_ = r->bgpictureindex;
  checkImageRect_ = r->checkimagerect;
  uncheckImageRect_ = r->uncheckimagerect;
  markFrameRect_ = r->markframerect;
  frameRect_ = r->framerect;
  frameLeftOffset_ = r->frameleftoffset;
  frameRightOffset_ = r->framerightoffset;
  frameTextRect_ = r->frametextrect;
}

void TspSkinPanel::ChangeSkinData() {
  TspSkinCustomControl::ChangeSkinData();
  if (RealHeight == -1) {
    Realign();
  } else {
    // Roll up again to the new frame, keeping the unrolled height; the children stay hidden and
    // the alignment held off once.
    const int keep = RealHeight;
    // The full height is put back before the new rolled-up height is worked out. With 150 kept and
    // a client part of 100 in the new skin, the panel ends at 50.
    SetHeight(keep);
    GetSkinData();
    SetHeight(SkinRecordIndex == -1 ? defaultCaptionHeight_ + 1 : keep - RectHeight(Face.NewClientPartRect));
    RealHeight = keep;
  }
}

void TspSkinPanel::CreateParams(TCreateParams& params) {
  TspSkinCustomControl::CreateParams(params);
  // Without these styles the system does not invalidate the whole window at each size change,
  // which reduces flicker.
  params.WindowClass.style &= ~UINT(CS_HREDRAW | CS_VREDRAW);
}

void TspSkinPanel::Notification(TComponent* component, TOperation operation) {
  TspSkinCustomControl::Notification(component, operation);
  // The caption image may refer to the component being removed, so it is told as well.
  if (operation == opRemove) captionImage_.Removed(component);
}

// Text, image and the spacing between them are aligned as one block: 60 of text, 16 of image and 4
// of spacing make 80. The canvas must already have the caption font, as the text is measured with
// it.
int TspSkinPanel::CaptionWidth(TCanvas* canvas) const {
  int w = canvas->TextWidth(Caption());
  if (!captionImage_.Glyph()->Empty()) w += captionImage_.Width() + captionImage_.Spacing();
  return w;
}

int TspSkinPanel::DrawCaptionImage(TCanvas* canvas, int x, int top, int bottom) const {
  // The image is centred in the height given: between 0 and 20, one 16 high starts at 2.
  captionImage_.Draw(canvas, x, top + (bottom - top) / 2 - captionImage_.Height() / 2, Enabled());
  return captionImage_.Width();
}

void TspSkinPanel::CreateControlDefaultImage(TBitmap* B) {
  TspSkinCustomControl::CreateControlDefaultImage(B);
  TCanvas* canvas = B->Canvas();
  const int W = Width(), H = Height();
  StylePainter::DrawFrame(canvas, Rect(0, 0, W, H), borderStyle_);
  if (!captionMode_) return;
  // With the bvFrame border the bar covers the full width; otherwise it stays one pixel inside the
  // edges.
  const TRect bar = StylePainter::DrawCaptionBar(canvas,
                                                 borderStyle_ == BS::bvFrame ? Rect(0, 0, W, defaultCaptionHeight_)
                                                                             : Rect(1, 1, W - 1, defaultCaptionHeight_),
                                                 borderStyle_);
  TRect text = bar;
  // Room is set aside before the text is placed: 20 pixels on the left for the check box, 10 on
  // the right for the arrow.
  if (checkedMode_) text.left += 20;
  if (rollUpMode_) text.right -= 10;
  SetCaptionFont(canvas->Font(), false, false, {}, 0, {}, DefaultFont(), skinData_);
  const int cw = CaptionWidth(canvas);
  const int th = canvas->TextHeight(Caption().empty() ? std::string("W") : Caption());
  const int centre = bar.top + RectHeight(bar) / 2;
  const int ty = centre - th / 2;
  int tx = text.left + 2;
  if (defaultAlignment_ == taRightJustify) tx = text.right - cw;
  // Centring uses what remains after the check box and arrow: text from 20 to 140 and a block of
  // 60 start at 20 + 2 + 30 = 52.
  if (defaultAlignment_ == taCenter) tx = text.left + 2 + (RectWidth(text) - cw) / 2;
  // The box is 14 pixels square, centred on the bar's height, and ends at 19, just before the text
  // area.
  if (checkedMode_)
    StylePainter::DrawCheck(canvas, Rect(5, centre - 7, 19, centre + 7), StylePainter::TspCheckKind::Check,
                            {.checked = checked_});
  const int imageW = DrawCaptionImage(canvas, tx, bar.top, bar.bottom);
  if (imageW > 0) tx += imageW + captionImage_.Spacing();
  // A clear brush lets the bar show through behind the letters.
  canvas->Brush()->SetStyle(bsClear);
  canvas->TextRect(text, tx, ty, Caption());
  if (rollUpMode_)
    StylePainter::DrawArrow(canvas, Rect(text.right, bar.top, text.right + 10, bar.bottom),
                            rollUpState_ ? StylePainter::TspArrowDirection::Down : StylePainter::TspArrowDirection::Up, {});
}

// Only the full stretch fills the target rectangle. The other three ways start at 0,0 and cover
// the whole panel: with a width of 150 and a tile of 64 the columns start at 0, 64 and 128, and
// the canvas cuts off the rest.
void TspSkinPanel::PaintTiled(TCanvas* canvas, TBitmap* tile, const TRect& target, bool stretch) const {
  const int tw = tile->Width(), th = tile->Height();
  // A tile without size is not tiled.
  if (tw <= 0 || th <= 0) return;
  if (stretch && Face.ClientStretchType == spstFull) {
    canvas->StretchDraw(target, tile);
    return;
  }
  const int W = Width(), H = Height();
  if (stretch && Face.ClientStretchType == spstHorz) {
    for (int x = 0; x < W; x += tw) canvas->StretchDraw(Rect(x, 0, x + tw, H), tile);
  } else if (stretch) {
    for (int y = 0; y < H; y += th) canvas->StretchDraw(Rect(0, y, W, y + th), tile);
  } else {
    for (int x = 0; x < W; x += tw)
      for (int y = 0; y < H; y += th) canvas->Draw(x, y, tile);
  }
}

void TspSkinPanel::CreateControlSkinImage(TBitmap* B) {
  if (!havePanelRecord_ || !Face.SkinPicture) {
    TspSkinCustomControl::CreateControlSkinImage(B);
    return;
  }
  // With no border, caption or stretching there is no frame to draw, so the client part alone is
  // cut out of the skin picture and repeated over the whole image.
  if (borderStyle_ == BS::bvNone && Face.SkinResizeMode == 1 && !captionMode_ && !Face.ClientStretch) {
    const TRect& c = Face.ClientPartRect;
    TBitmap tile;
    tile.SetSize(RectWidth(c), RectHeight(c));
    if (!tile.Empty()) {
      // The client part is measured from the corner of SkinPictureRect, so both offsets are added:
      // a rectangle starting at 100 and a part starting at 5 read from 105.
      tile.Canvas()->CopyRect(Rect(0, 0, RectWidth(c), RectHeight(c)), Face.SkinPicture->Canvas(),
                              Rect(Face.SkinPictureRect.left + c.left, Face.SkinPictureRect.top + c.top,
                                   Face.SkinPictureRect.left + c.right, Face.SkinPictureRect.top + c.bottom));
      PaintTiled(B->Canvas(), &tile, Rect(0, 0, B->Width(), B->Height()), false);
    }
    return;
  }
  TspSkinCustomControl::CreateControlSkinImage(B);
  // In resize mode 0 the caption keeps its place from the record; otherwise it follows the new
  // size. MouseUp tests clicks against this same rectangle.
  NewCaptionRect = Face.SkinResizeMode == 0 ? captionRect_ : GetNewRect(captionRect_);
  if (!Caption().empty() && !Empty(captionRect_)) DrawSkinCaption(B->Canvas());
}

void TspSkinPanel::DrawSkinCaption(TCanvas* canvas) {
  TRect c = NewCaptionRect;
  // Ten pixels are for the arrow column and two for the gap beside it.
  if (rollUpMode_) c.right -= 12;
  if (checkedMode_) {
    const TRect& part = checked_ ? checkImageRect_ : uncheckImageRect_;
    if (!Empty(part)) {
      DrawPicturePart(canvas, c.left, c.top + RectHeight(c) / 2 - RectHeight(part) / 2, Face.SkinPicture, part);
      // The text area starts after the mark, so the alignment below works with the space that is
      // left.
      c.left += RectWidth(part) + 2;
    }
  }
  // The font is set before CaptionWidth and TextHeight measure with it.
  SetCaptionFont(canvas->Font(), UseSkinFont, true, fontName_, fontHeight_, fontStyle_, DefaultFont(), skinData_);
  canvas->Font()->SetColor(fontColor_);
  const int cw = CaptionWidth(canvas);
  int tx = c.left;
  if (alignment_ == taRightJustify) tx = c.right - cw;
  // An area from 10 to 110 and a block of 40 start at 10 + 50 - 20 = 40.
  if (alignment_ == taCenter) tx = c.left + RectWidth(c) / 2 - cw / 2;
  const int ty = c.top + RectHeight(c) / 2 - canvas->TextHeight(Caption()) / 2;
  if (rollUpMode_) {
    const TRect column = Rect(c.right, c.top, c.right + 10, c.bottom);
    if (!Empty(markFrameRect_)) DrawPicturePart(canvas, column.left, column.top, Face.SkinPicture, markFrameRect_);
    SPUtils::DrawArrowImage(canvas, column, fontColor_, rollUpState_ ? 4 : 3);
  }
  // The caption frame sits under the text and image, so both are placed before anything is drawn.
  int imageX = tx;
  if (!Empty(frameRect_)) {
    // The part of the frame that lies outside its text area. A frame 30 wide with a text area of
    // 20 has 10 extra, so a block of 40 gets a frame of 50.
    const int extra = RectWidth(frameRect_) - RectWidth(frameTextRect_);
    int frameX = tx;
    if (alignment_ == taRightJustify) {
      // The frame is wider than the block by the extra, so starting it that much earlier keeps its
      // right edge at the end of the caption.
      frameX = tx - extra;
      tx = frameX + frameTextRect_.left;
    } else if (alignment_ == taCenter) {
      // With the block at 40 and a text area starting 5 into the frame, the frame goes to 33 and
      // the block to 38, which is again 5 inside it.
      frameX = tx - frameTextRect_.left - 2;
      tx -= 2;
    } else {
      tx += frameTextRect_.left;
    }
    // The image takes the start of the block, and the text moves on behind it below.
    imageX = tx;
    TBitmap frame;
    SPUtils::CreateHSkinImage(frameLeftOffset_, frameRightOffset_, &frame, Face.SkinPicture, frameRect_, cw + extra,
                     RectHeight(frameRect_), false);
    if (!frame.Empty()) canvas->Draw(frameX, NewCaptionRect.top, &frame);
  }
  const int imageW = captionImage_.Width();
  if (imageW > 0) tx += imageW + captionImage_.Spacing();
  canvas->Brush()->SetStyle(bsClear);
  canvas->TextRect(c, tx, ty, Caption());
  DrawCaptionImage(canvas, imageX, c.top, c.bottom);
}

// The line colour is sampled from the skin picture, in the middle of its width and one row above
// the last: a rectangle 100 wide with its bottom at 50 is read at 50,48. Without a picture the
// system's shadow colour is used.
TColor TspSkinPanel::FrameLineColor() const {
  if (!Face.SkinPicture) return clBtnShadow;
  const TRect& s = Face.SkinPictureRect;
  return Face.SkinPicture->Canvas()->Pixels(s.left + RectWidth(s) / 2, s.bottom - 2);
}

// Draws the transparent panel's caption and a line frame that leaves a gap for it. NewCaptionRect
// is set here too, so MouseUp finds the caption in this look as well.
void TspSkinPanel::PaintGroupFrame(TCanvas* canvas) {
  const int W = Width(), H = Height();
  SetCaptionFont(canvas->Font(), UseSkinFont, havePanelRecord_, fontName_, fontHeight_, fontStyle_, DefaultFont(),
                 skinData_);
  const int th = canvas->TextHeight(Caption().empty() ? std::string("W") : Caption());
  NewCaptionRect = Rect(5, 0, W, th + 5);
  int x = 5;
  if (checkedMode_) {
    const TRect& part = checked_ ? checkImageRect_ : uncheckImageRect_;
    if (!Empty(part)) {
      DrawPicturePart(canvas, x, RectHeight(NewCaptionRect) / 2 - RectHeight(part) / 2, Face.SkinPicture, part);
      x += RectWidth(part) + 5;
    }
  }
  const int imageW = DrawCaptionImage(canvas, x, NewCaptionRect.top, NewCaptionRect.bottom);
  if (imageW > 0) x += imageW + 2;
  // The skin's button text colour is the starting value, and a label record named "stdlabel"
  // overrides it when the skin has one.
  TColor textColor = SkinColor(skinData_, &TspSkinColors::cbtntext, clBtnText);
  if (skinData_) {
    const int label = skinData_->GetControlIndex("stdlabel");
    if (label != -1)
      if (auto* r = dynamic_cast<TspDataSkinStdLabelControl*>(skinData_->ControlRecords[std::size_t(label)].get()))
        textColor = r->fontcolor;
  }
  canvas->Font()->SetColor(textColor);
  canvas->Brush()->SetStyle(bsClear);
  RECT textRect{x, 0, W, th + 5};
  const std::string text = Caption();
  DrawText(canvas->Handle(), text.c_str(), int(text.size()), &textRect, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
  const int T = canvas->TextWidth(text);
  // The top line runs through the middle of the caption: a text height of 13 makes the caption 18
  // high and puts the line at 9.
  const int y = RectHeight(NewCaptionRect) / 2;
  canvas->Pen()->SetColor(FrameLineColor());
  auto line = [canvas](int x1, int y1, int x2, int y2) {
    canvas->MoveTo(x1, y1);
    canvas->LineTo(x2, y2);
  };
  if (rollUpMode_) {
    SPUtils::DrawArrowImage(canvas, Rect(x + T + 3, 0, x + T + 10, NewCaptionRect.bottom), textColor,
                            rollUpState_ ? 4 : 3);
    // The pen is set again so that the frame lines do not depend on the colour the arrow drawing
    // leaves in it.
    canvas->Pen()->SetColor(FrameLineColor());
    line(x + T + 12, y, W, y);
  } else {
    line(x + T + 3, y, W, y);
  }
  // A short piece left of the caption, then the right, bottom and left sides, close the frame
  // around the gap.
  line(0, y, 4, y);
  line(W - 1, y, W - 1, H - 1);
  line(W - 1, H - 1, 0, H - 1);
  line(0, H - 1, 0, y);
}

// Chooses one of the ways to paint, and the order of the tests matters: transparent first, then
// the inherited painting, the plain tiled client part, the background picture, and the inherited
// painting again for the rest.
void TspSkinPanel::Paint() {
  if (Width() <= 0 || Height() <= 0) return;
  GetSkinData();
  const bool skinned = SkinRecordIndex != -1 && havePanelRecord_;
  int w = Width(), h = Height();
  // The tiled paths below read Face.NewClientPartRect, so the layout must be computed for the
  // current size first.
  if (skinned) CalcSize(w, h);
  TCanvas* canvas = Canvas();
  if (skinned && transparentMode_) {
    TBitmap b;
    b.SetSize(Width(), Height());
    // The parent's image becomes the background in an off-screen bitmap. Frame and content are
    // added there, and one final draw brings it to the screen without flicker.
    SPUtils::GetParentImage(this, b.Canvas());
    if (!captionMode_) {
      if (borderStyle_ != BS::bvNone) {
        b.Canvas()->Brush()->SetColor(FrameLineColor());
        b.Canvas()->FrameRect(Rect(0, 0, Width(), Height()));
      }
    } else {
      PaintGroupFrame(b.Canvas());
    }
    // Descendants add their content here, before the finished image is copied to the screen.
    PaintTransparent(b.Canvas());
    canvas->Draw(0, 0, &b);
    return;
  }
  if (!skinned || (!BorderStripPaint && Face.ClientStretch)) {
    TspSkinCustomControl::Paint();
    return;
  }
  // Alpha blending is excluded because this path draws directly on the canvas and leaves no image
  // to blend.
  if (borderStyle_ == BS::bvNone && Face.SkinResizeMode == 1 && !captionMode_ && BorderStripPaint && !AlphaBlend()) {
    const TRect& c = Face.ClientPartRect;
    TBitmap tile;
    tile.SetSize(RectWidth(c), RectHeight(c));
    if (!tile.Empty() && Face.SkinPicture) {
      tile.Canvas()->CopyRect(Rect(0, 0, RectWidth(c), RectHeight(c)), Face.SkinPicture->Canvas(),
                              Rect(Face.SkinPictureRect.left + c.left, Face.SkinPictureRect.top + c.top,
                                   Face.SkinPictureRect.left + c.right, Face.SkinPictureRect.top + c.bottom));
      PaintTiled(canvas, &tile, Face.NewClientPartRect, Face.ClientStretch);
    }
    return;
  }
  if (TBitmap* background = BackgroundPicture()) {
    PaintTiled(canvas, background, Face.NewClientPartRect, Face.ClientStretch);
    // This path skips the off-screen image where a descendant would otherwise draw, so the hook is
    // called here too.
    PaintTransparent(canvas);
    return;
  }
  TspSkinCustomControl::Paint();
}

void TspSkinPanel::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  if ((rollUpMode_ || checkedMode_) && captionMode_ && button == mbLeft) {
    // With a skin the test uses the rectangle left by the last painting; the default look has a
    // fixed bar. A panel with both modes on changes its check and its roll-up state in one click.
    const TRect bar = SkinRecordIndex != -1 ? NewCaptionRect : Rect(1, 1, Width() - 1, defaultCaptionHeight_);
    if (x >= bar.left && x <= bar.right && y >= bar.top && y <= bar.bottom) {
      if (checkedMode_) SetChecked(!checked_);
      if (rollUpMode_) SetRollUpState(!rollUpState_);
    }
  }
  TspSkinCustomControl::MouseUp(button, shift, x, y);
}

void TspSkinPanel::Dispatch(TMessage& message) {
  switch (message.Msg) {
    case WM_MOVE:
      TspSkinCustomControl::Dispatch(message);
      // A transparent panel shows what lies behind it, so after a move its picture no longer fits,
      // and its children may depend on that picture too.
      if (transparentMode_) {
        Repaint();
        CheckControlsBackground();
      }
      return;
    case WM_CHECKPARENTBG:
      // The parent's background matters only to a panel that lets it through. Such a panel redraws
      // itself first and then passes the notice down to its children.
      if (transparentMode_ || AlphaBlend()) {
        Repaint();
        CheckControlsBackground();
      }
      return;
    case CM_TEXTCHANGED:
      TspSkinCustomControl::Dispatch(message);
      if (captionMode_) Repaint();
      return;
    default:
      break;
  }
  TspSkinCustomControl::Dispatch(message);
}

// A group box is a panel with its own skin record name and the caption turned on; all drawing and
// behaviour come from the panel.
TspSkinGroupBox::TspSkinGroupBox(TComponent* owner) : TspSkinPanel(owner) {
  SetSkinDataName("groupbox");
  SetCaptionMode(true);
}

// Accepts the same record type that GetSkinData casts to, including types derived from it.
bool TspSkinPanel::ClientRecordFits(const TspDataSkinControl& record) const {
  return dynamic_cast<const TspDataSkinPanelControl*>(&record) != nullptr;
}
