// The skinned expandable panel: rolling up and sideways, the two caption buttons' hot and pressed
// states, and its skinned and built-in looks.
#include "skin/controls/ExPanel.h"

#include "skin/controls/SkinPaint.h"
#include "skin/data/ControlRecords.h"
#include "skin/data/Geometry.h"
#include "skin/data/SkinData.h"
#include "skin/draw/Glyphs.h"
#include "skin/draw/SkinImage.h"
#include "skin/draw/SkinText.h"
#include "skin/draw/StylePainter.h"
#include "vcl/ControlMessages.h"
#include "win32/Gdi.h"
#include "ControlGeometry.h"

using SPUtils::RectHeight;
using SPUtils::RectWidth;
using SkinControls::detail::Contains;
using SkinControls::detail::Empty;
using namespace SkinControls;

namespace {

// Space between the close and roll buttons in the skinned look; the built-in look sets them edge
// to edge.
constexpr int kGap = 2;

// A button's picture for its state. A skin may leave the active and down pieces empty: active
// then borrows the normal piece, and down the active one where the group allows it.
const TRect& PieceFor(const TRect& normal, const TRect& active, const TRect& down, bool hot, bool pressed,
                      bool fallBack) {
  // With the fallback on and both the active and down pieces empty, each state shows the normal
  // piece. With it off, an empty piece is returned as it is.
  const TRect& lit = fallBack && Empty(active) ? normal : active;
  // A pressed button shows its down piece just while the mouse is over it; dragged off, it goes
  // back to normal.
  if (hot && pressed) return fallBack && Empty(down) ? lit : down;
  return hot ? lit : normal;
}

}  // namespace

TspSkinExPanel::TspSkinExPanel(TComponent* owner) : TspSkinCustomControl(owner) {
  SetControlStyle(TControlStyle{csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csOpaque,
                                csDoubleClicks, csReplicatable});
  BorderStripPaint = true;
  SetBounds(Left(), Top(), 150, 100);
  SetSkinDataName("expanel");
}

TspSkinExPanel::~TspSkinExPanel() = default;

bool TspSkinExPanel::ClientRecordFits(const TspDataSkinControl& record) const {
  return dynamic_cast<const TspDataSkinExPanelControl*>(&record) != nullptr;
}

void TspSkinExPanel::SetShowRollButton(bool value) {
  showRollButton_ = value;
  Repaint();
}

void TspSkinExPanel::SetShowCloseButton(bool value) {
  showCloseButton_ = value;
  Repaint();
}

void TspSkinExPanel::SetDefaultCaptionHeight(int value) {
  defaultCaptionHeight_ = value;
  // With a skin record the layout comes from the skin. Without one this height sets the top of the
  // client area, so the children are aligned again.
  if (SkinRecordIndex == -1) {
    Repaint();
    Realign();
  }
}

void TspSkinExPanel::SetRollKind(TspExPanelRollKind value) {
  rollKind_ = value;
  Repaint();
}

void TspSkinExPanel::Close() {
  // The panel is hidden, not destroyed, and OnClose runs after it is hidden. In the designer no
  // event fires.
  SetVisible(false);
  if (!ComponentState().Contains(csDesigning) && OnClose) OnClose(this);
}

void TspSkinExPanel::GetSkinData() {
  TspSkinCustomControl::GetSkinData();
  // A borrowed pointer into the skin's records, null without a record or with one of another type.
  // The sizes, layout and drawing test it to choose between the skinned and built-in looks, so it
  // is refreshed before they use it.
  record_ = SkinRecordIndex == -1 ? nullptr
                                  : dynamic_cast<const TspDataSkinExPanelControl*>(
                                        skinData_->ControlRecords[std::size_t(SkinRecordIndex)].get());
}

int TspSkinExPanel::GetRollWidth() const {
  // The width of a sideways rolled strip; the height getter below is its counterpart for rolling
  // up.
  return record_ ? RectWidth(record_->rollhskinrect) : defaultCaptionHeight_;
}

int TspSkinExPanel::GetRollHeight() const {
  return record_ ? RectHeight(record_->rollvskinrect) : defaultCaptionHeight_;
}

void TspSkinExPanel::SetBounds(int left, int top, int width, int height) {
  // While rolled, the rolled dimension is forced and the other is free: with a strip 20 high, a
  // call for 200 by 300 gives 200 by 20. The updating_ flag lifts this while SetRollState sets
  // sizes of its own.
  if (rollState_ && !updating_) {
    // The strip sizes are read from record_, which must match the current skin first.
    GetSkinData();
    if (rollKind_ == rkRollHorizontal) {
      width = GetRollWidth();
    } else {
      height = GetRollHeight();
    }
  }
  TspSkinCustomControl::SetBounds(left, top, width, height);
}

void TspSkinExPanel::CalcSize(int& W, int& H) {
  // A rolled panel takes the strip's size, which the frame's own limits do not bound.
  if (rollState_) return;
  TspSkinCustomControl::CalcSize(W, H);
}

void TspSkinExPanel::AdjustClientRect(TRect& R) {
  TspSkinCustomControl::AdjustClientRect(R);
  GetSkinData();
  if (SkinRecordIndex == -1 || ComponentState().Contains(csDesigning) || !record_) {
    // The built-in look keeps a border of 1 at the sides and bottom and the caption height at the
    // top. The designer uses this area too, even with a skin.
    R = Rect(R.left + 1, R.top + defaultCaptionHeight_, R.right - 1, R.bottom - 1);
  } else {
    int w = Width(), h = Height();
    // Called on copies: the panel is not resized here, the call just precedes the reading of the
    // client part below.
    CalcSize(w, h);
    R = Face.NewClientPartRect;
  }
}

void TspSkinExPanel::ChangeSkinData() {
  TspSkinCustomControl::ChangeSkinData();
  if (!rollState_) {
    // A new skin can bring other borders or another strip size. An open panel realigns its
    // children; a rolled one takes the new strip's size in the rolled direction.
    Realign();
  } else if (rollKind_ == rkRollVertical) {
    SetHeight(GetRollHeight());
  } else {
    SetWidth(GetRollWidth());
  }
}

void TspSkinExPanel::Notification(TComponent* component, TOperation operation) {
  TspSkinCustomControl::Notification(component, operation);
  // Lets the caption picture forget an image list that is being destroyed.
  if (operation == opRemove) captionImage_.Removed(component);
}

void TspSkinExPanel::HideControls() {
  // Aligning stays off for as long as the panel is rolled, so shrinking to the strip does not
  // squeeze the children. ShowControls turns it on again, so the two must be called in pairs.
  DisableAlign();
  for (int i = 0; i < ControlCount(); ++i) Controls(i)->SetVisible(false);
}

void TspSkinExPanel::ShowControls() {
  for (int i = 0; i < ControlCount(); ++i) Controls(i)->SetVisible(true);
  EnableAlign();
}

void TspSkinExPanel::SetRollState(bool value) {
  // Rolling twice would save the lifted limits over the real ones and disable aligning a second
  // time, so an unchanged value stops here.
  if (value == rollState_) return;
  GetSkinData();
  rollState_ = value;
  // Lets the size calls below pass through SetBounds as given, although rollState_ already has its
  // new value.
  updating_ = true;
  TSizeConstraints* c = Constraints();
  if (value) {
    BorderStripPaint = false;
    // The limits are kept and then lifted, 0 meaning no limit. Otherwise a minimum height of 50
    // would hold the panel back from a strip 20 high.
    savedMaxWidth_ = c->MaxWidth();
    savedMinWidth_ = c->MinWidth();
    savedMaxHeight_ = c->MaxHeight();
    savedMinHeight_ = c->MinHeight();
    c->SetMaxWidth(0);
    c->SetMinWidth(0);
    c->SetMaxHeight(0);
    c->SetMinHeight(0);
    HideControls();
    if (rollKind_ == rkRollVertical) {
      // Zero means that no size is kept yet. A value already there is left as it is, and so is the
      // current height.
      if (RealHeight == 0) {
        RealHeight = Height();
        SetHeight(GetRollHeight());
      }
    } else if (RealWidth == 0) {
      RealWidth = Width();
      SetWidth(GetRollWidth());
    }
  } else {
    BorderStripPaint = true;
    // The limits come back before the size, so the restored size is set under the same limits as
    // before the roll.
    c->SetMaxWidth(savedMaxWidth_);
    c->SetMinWidth(savedMinWidth_);
    c->SetMaxHeight(savedMaxHeight_);
    c->SetMinHeight(savedMinHeight_);
    // A kind changed while rolled has no size of its own saved: the panel keeps its size rather
    // than collapsing to nothing.
    if (rollKind_ == rkRollHorizontal) {
      if (RealWidth > 0) SetWidth(RealWidth);
      // Back to zero, so that the next roll saves the current width again.
      RealWidth = 0;
    } else {
      if (RealHeight > 0) SetHeight(RealHeight);
      RealHeight = 0;
    }
    // The children return after the panel has its full size, so they are aligned to that and not
    // to the strip.
    ShowControls();
  }
  updating_ = false;
  Repaint();
  if (!ComponentState().Contains(csDesigning) && OnChangeRollState) OnChangeRollState(this);
}

// Finds the button under the mouse and redraws just the one or two buttons whose state changes. An
// index of -1 stands for no button, in hot_ and pressed_ alike.
void TspSkinExPanel::TestActive(int x, int y) {
  if (!showCloseButton_ && !showRollButton_) return;
  const int previous = hot_;
  hot_ = -1;
  // The button places are the ones that the last drawing of the panel stored; the close button is
  // tested first.
  if (showCloseButton_ && Contains(buttons_[kClose].rect, x, y)) {
    hot_ = kClose;
  } else if (showRollButton_ && Contains(buttons_[kRoll].rect, x, y)) {
    hot_ = kRoll;
  }
  // During a press the other button does not light up: with close held down, moving over roll
  // leaves nothing hot.
  if (pressed_ != -1 && hot_ != pressed_) hot_ = -1;
  if (hot_ == previous) return;
  if (previous != -1) {
    buttons_[std::size_t(previous)].hot = false;
    DrawButton(Canvas(), previous);
  }
  if (hot_ != -1) {
    buttons_[std::size_t(hot_)].hot = true;
    DrawButton(Canvas(), hot_);
  }
}

void TspSkinExPanel::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  // Hover is brought up to date first, so a press without a mouse move before it still finds its
  // button.
  TestActive(x, y);
  if (hot_ != -1) {
    pressed_ = hot_;
    CaptionButton& b = buttons_[std::size_t(pressed_)];
    b.hot = true;
    b.down = true;
    DrawButton(Canvas(), pressed_);
  }
  TspSkinCustomControl::MouseDown(button, shift, x, y);
}

void TspSkinExPanel::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  TspSkinCustomControl::MouseUp(button, shift, x, y);
  if (pressed_ == -1) return;
  const int index = pressed_;
  // Cleared before the action, so the TestActive call after a roll is free to light either button.
  pressed_ = -1;
  CaptionButton& b = buttons_[std::size_t(index)];
  b.down = false;
  // The button acts when the release is over the same one that was pressed; dragging off first
  // cancels it.
  const bool act = hot_ == index;
  if (!act) b.hot = false;
  DrawButton(Canvas(), index);
  if (!act) return;
  if (index == kClose) {
    Close();
  } else {
    SetRollState(!rollState_);
    // Rolling repaints the panel, which moves the buttons, so hover is worked out again for the
    // mouse's unchanged position.
    TestActive(x, y);
    Repaint();
  }
}

void TspSkinExPanel::MouseMove(TShiftState shift, int x, int y) {
  TspSkinCustomControl::MouseMove(shift, x, y);
  TestActive(x, y);
}

void TspSkinExPanel::Dispatch(TMessage& message) {
  const bool running = !ComponentState().Contains(csDesigning);
  switch (message.Msg) {
    case CM_MOUSEENTER:
      TspSkinCustomControl::Dispatch(message);
      // The point (-1, -1) lies outside both buttons, so the panel is entered with none hot and
      // the next mouse move finds the real one.
      if (running) TestActive(-1, -1);
      return;
    case CM_MOUSELEAVE:
      TspSkinCustomControl::Dispatch(message);
      if (!running) return;
      // pressed_ is kept, so a button still held down lights up again when the mouse returns to
      // it.
      hot_ = -1;
      for (int i = 0; i < 2; ++i) {
        if (!buttons_[std::size_t(i)].hot) continue;
        buttons_[std::size_t(i)].hot = false;
        DrawButton(Canvas(), i);
      }
      return;
    case CM_TEXTCHANGED:
      TspSkinCustomControl::Dispatch(message);
      Repaint();
      return;
    default:
      break;
  }
  TspSkinCustomControl::Dispatch(message);
}

void TspSkinExPanel::DrawCaption(TCanvas* canvas, TRect r) {
  const int imageW = captionImage_.Width();
  if (imageW > 0) {
    // Centred in height: a picture 16 high in a caption 20 high is drawn 10 - 8 = 2 below its top.
    captionImage_.Draw(canvas, r.left, r.top + RectHeight(r) / 2 - captionImage_.Height() / 2, Enabled());
    // The text moves over by the spacing too, but just when there is a picture.
    r.left += imageW + captionImage_.Spacing();
  }
  canvas->Brush()->SetStyle(bsClear);
  SPUtils::SPDrawText2(canvas, Caption(), r);
}

void TspSkinExPanel::DrawRotatedCaption(TCanvas* canvas, const TRect& r, int bottomGap) {
  // The caption reads upwards, so the layout starts at the bottom. From 100 with a gap of 2, an
  // image of 16 is drawn from 82 to 98, and with a spacing of 4 the text starts at 98 - (16 + 4 +
  // 2) = 76.
  int bottom = r.bottom - bottomGap;
  const int imageH = captionImage_.Height();
  if (imageH > 0) {
    captionImage_.Draw(canvas, r.left + RectWidth(r) / 2 - captionImage_.Width() / 2, bottom - imageH, Enabled());
    bottom -= imageH + captionImage_.Spacing() + bottomGap;
  }
  const std::string text = Caption();
  if (text.empty()) return;
  // Measured while the font is still level. Once turned, this height runs across the strip, and
  // half of it centres the text.
  const int textH = canvas->TextHeight(text);
  // In tenths of a degree: 900 turns the text a quarter turn anticlockwise, so it runs up from its
  // starting point.
  canvas->Font()->SetOrientation(900);
  canvas->Brush()->SetStyle(bsClear);
  HDC dc = canvas->Handle();
  const int saved = SaveDC(dc);
  // Keeps a long caption inside its rectangle. The saved state is restored right after the text,
  // so the clip does not reach the buttons drawn later.
  IntersectClipRect(dc, r.left, r.top, r.right, r.bottom);
  canvas->TextOut(r.left + RectWidth(r) / 2 - textH / 2, bottom, text);
  RestoreDC(dc, saved);
  // The font belongs to the canvas, so it is set level again for whatever is drawn next.
  canvas->Font()->SetOrientation(0);
}

void TspSkinExPanel::CreateControlSkinImage(TBitmap* B) {
  if (!record_ || !Face.SkinPicture) {
    TspSkinCustomControl::CreateControlSkinImage(B);
    return;
  }
  const TspDataSkinExPanelControl& r = *record_;
  TCanvas* canvas = B->Canvas();
  // Runs after the background is drawn in each branch, just before the caption needs the font and
  // the clear brush.
  const auto font = [&] {
    SetCaptionFont(canvas->Font(), UseSkinFont, true, r.fontname, r.fontheight, r.fontstyle, DefaultFont(),
                   skinData_);
    canvas->Font()->SetColor(r.fontcolor);
    canvas->Brush()->SetStyle(bsClear);
  };
  CaptionButton& close = buttons_[kClose];
  CaptionButton& roll = buttons_[kRoll];
  if (Rolled(rkRollHorizontal)) {
    SPUtils::CreateVSkinImage(r.rolltopoffset, r.rollbottomoffset, B, Face.SkinPicture, r.rollhskinrect,
                              GetRollWidth(), Height(), false);
    font();
    TRect caption = r.rollhcaptionrect;
    // The caption area grows by what the panel has over the skin's strip: a strip 100 high on a
    // panel 150 high adds 50.
    caption.bottom += Height() - RectHeight(r.rollhskinrect);
    int used = 0;
    if (showCloseButton_) {
      close.rect = Rect(caption.left, caption.top, caption.left + RectWidth(r.closebuttonrect),
                        caption.top + RectHeight(r.closebuttonrect));
      used = RectHeight(close.rect);
    } else {
      // An empty place that still gives the roll button its start: its bottom is the caption's
      // top. With no area it is neither drawn nor hit by the mouse.
      close.rect = Rect(0, 0, 0, caption.top);
    }
    if (showRollButton_) {
      const int top = close.rect.bottom + kGap;
      roll.rect = Rect(caption.left, top, caption.left + RectWidth(r.hrollbuttonrect),
                       top + RectHeight(r.hrollbuttonrect));
      // Two buttons 16 high take 16 + 16 + 2 = 34, and the caption starts below them.
      used += RectHeight(roll.rect) + kGap;
    } else {
      roll.rect = TRect{};
    }
    caption.top += used;
    DrawRotatedCaption(canvas, caption, 0);
  } else {
    TRect caption;
    if (Rolled(rkRollVertical)) {
      SPUtils::CreateHSkinImage(r.rollleftoffset, r.rollrightoffset, B, Face.SkinPicture, r.rollvskinrect, Width(),
                                GetRollHeight(), false);
      caption = r.rollvcaptionrect;
      caption.right += Width() - RectWidth(r.rollvskinrect);
    } else {
      TspSkinCustomControl::CreateControlSkinImage(B);
      caption = r.captionrect;
      // The open panel's caption is stretched by the difference to the whole skin picture, not to
      // the strip.
      caption.right += Width() - RectWidth(Face.SkinPictureRect);
    }
    font();
    int used = 0;
    if (showCloseButton_) {
      close.rect = Rect(caption.right - RectWidth(r.closebuttonrect), caption.top, caption.right,
                        caption.top + RectHeight(r.closebuttonrect));
      used = RectWidth(close.rect);
    } else {
      // The same device for the level caption: just the left edge matters, as the roll button is
      // placed to the left of it.
      close.rect = Rect(caption.right, 0, 0, 0);
    }
    if (showRollButton_) {
      const int right = close.rect.left - kGap;
      roll.rect = Rect(right - RectWidth(r.vrollbuttonrect), caption.top, right,
                       caption.top + RectHeight(r.vrollbuttonrect));
      used += RectWidth(roll.rect) + kGap;
    } else {
      roll.rect = TRect{};
    }
    caption.right -= used;
    DrawCaption(canvas, caption);
  }
  // The buttons go on last, over the background. Their places must be set by then, as DrawButton
  // and the hover test read them.
  DrawButton(canvas, kClose);
  DrawButton(canvas, kRoll);
}

void TspSkinExPanel::CreateControlDefaultImage(TBitmap* B) {
  TCanvas* canvas = B->Canvas();
  const int W = Width(), H = Height();
  // Buttons are square with a margin of 3 above and below: a caption 20 high gives 14.
  const int b = defaultCaptionHeight_ - 6;
  canvas->Brush()->SetStyle(bsSolid);
  canvas->Brush()->SetColor(clBtnFace);
  canvas->FillRect(Rect(0, 0, W, H));
  SetCaptionFont(canvas->Font(), false, false, {}, 0, {}, DefaultFont(), skinData_);
  CaptionButton& close = buttons_[kClose];
  CaptionButton& roll = buttons_[kRoll];
  if (Rolled(rkRollHorizontal)) {
    StylePainter::DrawCaptionBar(canvas, Rect(0, 0, W, H), TspSkinBorderStyle::bvFrame);
    // Without a close button the empty place ends at 3, so the roll button moves up to the same
    // top margin.
    close.rect = showCloseButton_ ? Rect(3, 3, b + 3, b + 3) : Rect(0, 0, 0, 3);
    int used = showCloseButton_ ? RectHeight(close.rect) : 0;
    if (showRollButton_) {
      roll.rect = Rect(3, close.rect.bottom, b + 3, close.rect.bottom + b);
      used += RectHeight(roll.rect);
    } else {
      roll.rect = TRect{};
    }
    DrawRotatedCaption(canvas, Rect(0, used + 2, W, H), 2);
  } else {
    StylePainter::DrawFrame(canvas, Rect(0, 0, W, H), TspSkinBorderStyle::bvFrame);
    TRect text = StylePainter::DrawCaptionBar(canvas, Rect(0, 0, W, defaultCaptionHeight_),
                                              TspSkinBorderStyle::bvFrame);
    // Laid out from the right. With W = 150 and b = 14, close runs from 134 to 148 and roll from
    // 120 to 134; used is then 28, and the text ends 30 before its old right edge. Without close,
    // the roll button starts from W - 2.
    close.rect = showCloseButton_ ? Rect(W - b - 2, 3, W - 2, b + 3) : Rect(W - 2, 0, 0, 0);
    int used = showCloseButton_ ? RectWidth(close.rect) : 0;
    if (showRollButton_) {
      roll.rect = Rect(close.rect.left - b, 3, close.rect.left, b + 3);
      used += RectWidth(roll.rect);
    } else {
      roll.rect = TRect{};
    }
    text.left += 2;
    text.right -= used + 2;
    DrawCaption(canvas, text);
  }
  DrawButton(canvas, kClose);
  DrawButton(canvas, kRoll);
}

void TspSkinExPanel::DrawButton(TCanvas* canvas, int index) {
  const CaptionButton& button = buttons_[std::size_t(index)];
  if (index == kClose ? !showCloseButton_ : !showRollButton_) return;
  // Before the first layout, or for a button that has no room, the place is empty and there is
  // nothing to draw.
  if (Empty(button.rect)) return;
  if (record_ && Face.SkinPicture && SkinRecordIndex != -1) {
    const TspDataSkinExPanelControl& r = *record_;
    const TRect* piece;
    if (index == kClose) {
      piece = &PieceFor(r.closebuttonrect, r.closebuttonactiverect, r.closebuttondownrect, button.hot, button.down,
                        false);
    } else if (rollKind_ == rkRollHorizontal) {
      // A rolled panel shows the restore pieces in place of the roll pieces. Both groups let empty
      // active and down pieces fall back, unlike the close button.
      piece = rollState_ ? &PieceFor(r.hrestorebuttonrect, r.hrestorebuttonactiverect, r.hrestorebuttondownrect,
                                     button.hot, button.down, true)
                         : &PieceFor(r.hrollbuttonrect, r.hrollbuttonactiverect, r.hrollbuttondownrect, button.hot,
                                     button.down, true);
    } else {
      piece = rollState_ ? &PieceFor(r.vrestorebuttonrect, r.vrestorebuttonactiverect, r.vrestorebuttondownrect,
                                     button.hot, button.down, true)
                         : &PieceFor(r.vrollbuttonrect, r.vrollbuttonactiverect, r.vrollbuttondownrect, button.hot,
                                     button.down, true);
    }
    // An opaque piece is copied straight into the button's place, fitted to it. A transparent one
    // goes through a bitmap of its own, which carries the transparent colour, and is drawn at its
    // own size.
    if (!r.buttonstransparent || Empty(*piece)) {
      canvas->CopyRect(button.rect, Face.SkinPicture->Canvas(), *piece);
    } else {
      TBitmap part;
      part.SetSize(RectWidth(*piece), RectHeight(*piece));
      part.Canvas()->CopyRect(Rect(0, 0, RectWidth(*piece), RectHeight(*piece)), Face.SkinPicture->Canvas(), *piece);
      part.SetTransparentColor(r.buttonstransparentcolor);
      part.SetTransparent(true);
      canvas->Draw(button.rect.left, button.rect.top, &part);
    }
    return;
  }
  StylePainter::TspStyleState state;
  state.hot = button.hot;
  // A button held down with the mouse dragged off it is drawn as not pressed.
  state.pressed = button.hot && button.down;
  canvas->Brush()->SetStyle(bsSolid);
  canvas->Brush()->SetColor(clBtnFace);
  canvas->FillRect(button.rect);
  StylePainter::DrawButtonFace(canvas, button.rect, state, StylePainter::TspFaceFrame::FlatAtRest);
  TRect glyph = button.rect;
  // The glyph moves by 2 right and down with a pressed face.
  if (state.pressed) OffsetRect(&glyph, 2, 2);
  if (index == kClose) {
    SPUtils::DrawRCloseImage(canvas, glyph, clBlack);
  } else {
    // The arrow depends on both direction and state: 1 and 2 for sideways, 3 and 4 for rolling up,
    // the higher of each pair while rolled.
    const int kind = rollKind_ == rkRollVertical ? (rollState_ ? 4 : 3) : (rollState_ ? 2 : 1);
    SPUtils::DrawArrowImage(canvas, glyph, clBlack, kind);
  }
}
