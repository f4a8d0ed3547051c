// The skinned list box's caption bar: its text and glyph, the up, down and check buttons with their
// hot and pressed looks, and the repeat of a held button on window timer 1.
#include <algorithm>

#include "skin/boxctrls/ListBox.h"
#include "skin/controls/HeldPress.h"
#include "skin/data/ResourceStrData.h"
#include "skin/data/SkinData.h"
#include "skin/draw/Glyphs.h"
#include "skin/draw/StylePainter.h"
#include "skin/draw/StylePainter.h"
#include "vcl/ControlMessages.h"
#include "BoxGeometry.h"

using SPUtils::Moved;
using SPUtils::RectHeight;
using SPUtils::RectWidth;
using SkinBoxCtrls::detail::Contains;
using SkinBoxCtrls::detail::Empty;

namespace {

// Starting and killing must use the same id, so StartTimer, StopTimer and ButtonLeave all go
// through this constant.
constexpr UINT_PTR kRepeatTimer = SkinControls::TspRepeatTimer::kId;

}  // namespace

// Only the look without a skin record is laid out again here. With a record, the new mode takes
// effect when CreateControlSkinImage next runs.
void TspSkinCustomListBox::SetCaptionMode(bool value) {
  captionMode_ = value;
  if (SkinRecordIndex == -1) {
    CalcRects();
    Repaint();
  }
}

void TspSkinCustomListBox::SetAlignment(TAlignment value) {
  if (alignment_ == value) return;
  alignment_ = value;
  if (captionMode_) Repaint();
}

void TspSkinCustomListBox::SetGlyph(const TBitmap* value) {
  glyph_->Assign(value);
  Repaint();
}

void TspSkinCustomListBox::SetNumGlyphs(int value) {
  // DrawCaption divides the glyph's width by this count and knows only two pictures, normal and
  // disabled, hence the range 1 to 2.
  numGlyphs_ = std::clamp(value, 1, 2);
  Repaint();
}

void TspSkinCustomListBox::SetSpacing(int value) {
  spacing_ = value;
  Repaint();
}

void TspSkinCustomListBox::SetDefaultCaptionHeight(int value) {
  defaultCaptionHeight_ = value;
  if (SkinRecordIndex == -1 && captionMode_) {
    CalcRects();
    Repaint();
  }
}

// Painting also does the layout: the button places set here are the ones TestActive later tests
// the mouse against, so they must match what was last drawn.
void TspSkinCustomListBox::CreateControlDefaultImage(TBitmap* B) {
  TCanvas* c = B->Canvas();
  const int W = B->Width();
  c->Brush()->SetColor(clWindow);
  c->FillRect(Rect(0, 0, W, B->Height()));
  // Button width: 17 at most, less in a low caption. With W = 100 and a height of 20, a is 17: up
  // spans x 81 to 98, down 64 to 81, check 47 to 64, and the text gets 3 to 46.
  const int a = std::min(17, defaultCaptionHeight_ - 3);
  if (captionMode_) {
    c->Brush()->SetColor(clBtnFace);
    c->FillRect(Rect(0, 0, W, defaultCaptionHeight_));
    // Side by side at the right end, the up button rightmost.
    buttons_[kUpButton].Place = Rect(W - a - 2, 2, W - 2, a + 1);
    buttons_[kDownButton].Place = Rect(buttons_[kUpButton].Place.left - a, 2, buttons_[kUpButton].Place.left, a + 1);
    buttons_[kCheckButton].Place =
        Rect(buttons_[kDownButton].Place.left - a, 2, buttons_[kDownButton].Place.left, a + 1);
  }
  c->Brush()->SetColor(clBtnShadow);
  c->FrameRect(Rect(0, 0, W, B->Height()));
  if (!captionMode_) return;
  c->Font()->Assign(defaultCaptionFont_.get());
  // This has to follow the Assign, which would overwrite the charset.
  if (CaptionTakesSkinCharset() && skinData_ && skinData_->ResourceStrData())
    c->Font()->SetCharset(TFontCharset(skinData_->ResourceStrData()->CharSet));
  const TRect R = Rect(3, 2, W - 3 * a - 3, defaultCaptionHeight_ - 2);
  DrawCaption(c, R, (defaultCaptionHeight_ - 2) / 2 - c->TextHeight(Caption()) / 2, false);
  c->Pen()->SetColor(clBtnShadow);
  c->MoveTo(1, defaultCaptionHeight_ - 1);
  c->LineTo(W - 1, defaultCaptionHeight_ - 1);
  for (int i = 0; i < 3; ++i) DrawButton(c, i);
}

void TspSkinCustomListBox::CreateControlSkinImage(TBitmap* B) {
  TspSkinCustomControl::CreateControlSkinImage(B);
  if (!record_ || !Face.SkinPicture) return;
  // How much larger the control is than the face picture; parts tied to the right or bottom are
  // shifted by this much.
  const int dW = Width() - RectWidth(Face.SkinPictureRect), dH = Height() - RectHeight(Face.SkinPictureRect);
  if (captionMode_) {
    captionPlace_ = record_->captionrect;
    // The caption stretches rather than moves: only its right edge follows, and only if it reaches
    // the right corner piece. With dW = 60 and the corner at 80, a right edge of 90 becomes 150
    // while the left stays put.
    if (captionPlace_.right >= Face.RightTopPoint.x) captionPlace_.right += dW;
    const TRect* normal[3] = {&record_->upbuttonrect, &record_->downbuttonrect, &record_->checkbuttonrect};
    for (int i = 0; i < 3; ++i) {
      TRect place = *normal[i];
      if (!Empty(place)) {
        // A button below the top edge belongs to the bottom of the face.
        if (place.top > Face.LeftTopPoint.y) {
          // With dW = 60, dH = 80 and a bottom right corner at x 80, a button at (85, 100) lands
          // at (145, 180); one at x 20 only moves down.
          place = Moved(place, place.left > Face.RightBottomPoint.x ? dW : 0, dH);
        } else if (place.left > Face.RightTopPoint.x) {
          place = Moved(place, dW, 0);
        }
      }
      buttons_[std::size_t(i)].Place = place;
    }
  } else {
    // Empty places make DrawButton skip all three buttons below.
    for (auto& button : buttons_) button.Place = TRect{};
  }
  TCanvas* c = B->Canvas();
  if (!Empty(record_->captionrect) && !Empty(captionPlace_)) {
    c->Font()->SetName(record_->captionfontname);
    c->Font()->SetHeight(record_->captionfontheight);
    c->Font()->SetColor(record_->captionfontcolor);
    c->Font()->SetStyle(record_->captionfontstyle);
    c->Font()->SetCharset(skinData_->ResourceStrData() ? TFontCharset(skinData_->ResourceStrData()->CharSet)
                                                        : defaultCaptionFont_->Charset());
    const int y = captionPlace_.top + RectHeight(captionPlace_) / 2 - c->TextHeight(Caption()) / 2;
    DrawCaption(c, captionPlace_, y, true);
  }
  for (int i = 0; i < 3; ++i) DrawButton(c, i);
}

// The caption text and glyph in `place`, aligned within it, the text clipped to it.
void TspSkinCustomListBox::DrawCaption(TCanvas* c, const TRect& place, int textY, bool skinned) {
  const std::string& text = Caption();
  // Keeps the divisions below from dividing by zero.
  const int glyphs = std::max(1, numGlyphs_);
  const bool hasGlyph = !glyph_->Empty();
  int W = c->TextWidth(text);
  // Glyph, gap and text are aligned as one block. A 32 pixel strip of 2 pictures, spacing 1 and a
  // 40 pixel text give W = 16 + 1 + 40 = 57.
  if (hasGlyph) W += glyph_->Width() / glyphs + spacing_;
  // The skinned caption keeps 2 pixels from either end of its place.
  const int margin = skinned ? 2 : 0;
  int x = place.left + margin;
  if (alignment_ == taRightJustify) x = place.right - W - margin;
  // For that block in a skinned place from 10 to 210, left alignment starts at 12, right at 151
  // and centre at 84; the text begins 17 pixels further on, after the glyph.
  if (alignment_ == taCenter) x = place.left + margin + RectWidth(place) / 2 - W / 2;
  int glyphX = x, glyphY = 0;
  if (hasGlyph) {
    glyphY = place.top + RectHeight(place) / 2 - glyph_->Height() / 2 - (skinned ? 0 : 1);
    x += glyph_->Width() / glyphs + spacing_;
  }
  // A clear brush lets the face show through behind the text instead of a filled box.
  c->Brush()->SetStyle(bsClear);
  c->TextRect(place, x, textY, text);
  if (hasGlyph) {
    const int number = !Enabled() && glyphs == 2 ? 2 : 1;
    SPUtils::DrawGlyph(c, glyphX, glyphY, glyph_.get(), glyphs, number);
  }
}

void TspSkinCustomListBox::DrawButton(TCanvas* c, int index) {
  const TspCaptionButton& b = buttons_[std::size_t(index)];
  const TRect P = b.Place;
  if (SkinRecordIndex == -1 || !record_) {
    if (!captionMode_ || Empty(P)) return;
    // Down stays set while a held button is dragged off, so the pressed look needs MouseIn as
    // well.
    StylePainter::DrawButtonFace(c, P, {.hot = b.MouseIn, .pressed = b.MouseIn && b.Down},
                                 StylePainter::TspFaceFrame::FlatAtRest);
    if (index == kCheckButton) {
      SPUtils::DrawCheckImage(c, P.left + 4, P.top + 4, clBlack);
    } else {
      using Direction = StylePainter::TspArrowDirection;
      StylePainter::DrawArrow(c, P, index == kUpButton ? Direction::Up : Direction::Down, {});
    }
    return;
  }
  if (Empty(P) || !Face.SkinPicture) return;
  const TRect* normal[3] = {&record_->upbuttonrect, &record_->downbuttonrect, &record_->checkbuttonrect};
  const TRect* active[3] = {&record_->activeupbuttonrect, &record_->activedownbuttonrect,
                            &record_->activecheckbuttonrect};
  const TRect* down[3] = {&record_->downupbuttonrect, &record_->downdownbuttonrect, &record_->downcheckbuttonrect};
  TRect source{};
  if (b.MouseIn) {
    // A pressed picture falls back to the hot one.
    source = b.Down && !Empty(*down[index]) ? *down[index] : *active[index];
  }
  // Covers a button that is not hot and a skin lacking the hot picture. The normal rectangles are
  // relative to the face, so they are shifted to where the face lies in the picture; the hot and
  // pressed ones are used as they stand.
  if (Empty(source)) source = Moved(*normal[index], Face.SkinPictureRect.left, Face.SkinPictureRect.top);
  c->CopyRect(P, Face.SkinPicture->Canvas(), source);
}

// Finds the button under the pointer and turns a change into ButtonLeave and ButtonEnter calls.
// Holding up and sliding onto down gives -1, so up gets a leave and down gets nothing; sliding
// back gives up an enter.
void TspSkinCustomListBox::TestActive(int x, int y) {
  if (SkinRecordIndex != -1 && record_ && Empty(record_->upbuttonrect) && Empty(record_->downbuttonrect))
    return;
  oldActiveButton_ = activeButton_;
  activeButton_ = -1;
  for (int i = 0; i < 3; ++i) {
    if (Contains(buttons_[std::size_t(i)].Place, x, y)) {
      activeButton_ = i;
      break;
    }
  }
  // While one button is held the others do not light up.
  if (captureButton_ != -1 && activeButton_ != captureButton_) activeButton_ = -1;
  // Without this every mouse move would repaint and restart the repeat timer.
  if (activeButton_ == oldActiveButton_) return;
  if (oldActiveButton_ != -1) ButtonLeave(oldActiveButton_);
  if (activeButton_ != -1) ButtonEnter(activeButton_);
}

TNotifyEvent& TspSkinCustomListBox::ButtonEvent(int index) {
  return index == kUpButton ? OnUpButtonClick : index == kDownButton ? OnDownButtonClick : OnCheckButtonClick;
}

void TspSkinCustomListBox::ButtonDown(int index) {
  TspCaptionButton& b = buttons_[std::size_t(index)];
  b.MouseIn = true;
  b.Down = true;
  Repaint();
  // A button with a handler does not repeat; its event fires on release, from ButtonUp.
  if (ButtonEvent(index)) return;
  repeatMode_ = index == kUpButton ? 1 : index == kDownButton ? 2 : 0;
  if (repeatMode_ != 0) {
    firstTick_ = true;
    StartTimer(500);
  }
}

void TspSkinCustomListBox::ButtonUp(int index) {
  TspCaptionButton& b = buttons_[std::size_t(index)];
  b.Down = false;
  // MouseUp has just run TestActive, so activeButton_ tells whether the release was over this
  // button.
  if (index != activeButton_) b.MouseIn = false;
  Repaint();
  const bool over = b.MouseIn;
  if (TNotifyEvent& event = ButtonEvent(index)) {
    if (over || ButtonEventOnAnyRelease()) {
      // Calling a copy keeps the running handler intact if it assigns a new one to the event.
      TNotifyEvent fire = event;
      fire(this);
    }
    return;
  }
  // Without a handler the release itself makes a step. A quick click gets its single step here,
  // because the timer moves nothing in the first 500 ms. With 5 items, down stops at index 4 and
  // up at 0.
  switch (index) {
    case kUpButton:
      if (ItemIndex() > 0) SetItemIndex(ItemIndex() - 1);
      break;
    case kDownButton:
      if (ItemIndex() < listBox_->Count() - 1) SetItemIndex(ItemIndex() + 1);
      break;
    default:
      CheckButtonAction();
      break;
  }
  // Also resets repeatMode_, so hovering over the button later cannot start the timer again.
  if (repeatMode_ != 0) StopTimer();
}

void TspSkinCustomListBox::CheckButtonAction() { listBox_->Click(); }

void TspSkinCustomListBox::ButtonEnter(int index) {
  TspCaptionButton& b = buttons_[std::size_t(index)];
  b.MouseIn = true;
  Repaint();
  // Back over the held button: the repeat resumes at a quicker pace.
  if (repeatMode_ != 0 && b.Down) StartTimer(50);
}

void TspSkinCustomListBox::ButtonLeave(int index) {
  TspCaptionButton& b = buttons_[std::size_t(index)];
  b.MouseIn = false;
  Repaint();
  // StopTimer would not do here: it clears repeatMode_, which ButtonEnter needs to resume the
  // repeat when the pointer comes back.
  if (repeatMode_ != 0 && b.Down && timerRunning_ && HandleAllocated()) {
    KillTimer(Handle(), kRepeatTimer);
    timerRunning_ = false;
  }
}

// Sets the pace of the one repeat timer, replacing a running one. The null callback makes Windows
// deliver the ticks as WM_TIMER messages to this window, so nothing starts without a handle.
void TspSkinCustomListBox::StartTimer(unsigned interval) {
  if (!HandleAllocated()) return;
  KillTimer(Handle(), kRepeatTimer);
  SetTimer(Handle(), kRepeatTimer, interval, nullptr);
  timerRunning_ = true;
}

void TspSkinCustomListBox::StopTimer() {
  if (timerRunning_ && HandleAllocated()) KillTimer(Handle(), kRepeatTimer);
  timerRunning_ = false;
  repeatMode_ = 0;
}

// Handles one tick. The first only switches from the 500 ms delay to a 100 ms pace, so a button
// held from time 0 makes its first step at about 600 ms and the next at 700. If the pointer left
// and returned before that first tick, the 50 ms interval set by ButtonEnter is likewise replaced
// by 100.
void TspSkinCustomListBox::RepeatStep() {
  if (firstTick_) {
    firstTick_ = false;
    StartTimer(100);
    return;
  }
  if (repeatMode_ == 1 && ItemIndex() >= 1) SetItemIndex(ItemIndex() - 1);
  if (repeatMode_ == 2 && ItemIndex() < listBox_->Count() - 1) SetItemIndex(ItemIndex() + 1);
}

void TspSkinCustomListBox::ClearHotButtons() {
  bool changed = false;
  for (auto& button : buttons_) {
    changed = changed || button.MouseIn;
    button.MouseIn = false;
  }
  // Forgetting the active button makes the next TestActive over the same place see a change and
  // light it again.
  activeButton_ = -1;
  if (changed) Repaint();
}

void TspSkinCustomListBox::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (captionMode_) {
    // Brings activeButton_ up to date, since a press need not be preceded by a move.
    TestActive(x, y);
    if (activeButton_ != -1) {
      captureButton_ = activeButton_;
      ButtonDown(captureButton_);
    }
  }
  TspSkinCustomControl::MouseDown(button, shift, x, y);
}

void TspSkinCustomListBox::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  if (captionMode_ && captureButton_ != -1) {
    // The capture kept the mouse messages coming: see where the release happened.
    TestActive(x, y);
    const int released = captureButton_;
    // Cleared only after TestActive, which needs it to ignore the other buttons, but before
    // ButtonUp, whose event handler may run code that handles further mouse messages; those must
    // not find a button still held.
    captureButton_ = -1;
    ButtonUp(released);
    // No leave message follows a release outside while the control held the capture.
    if (!Contains(Rect(0, 0, Width(), Height()), x, y)) ClearHotButtons();
  }
  TspSkinCustomControl::MouseUp(button, shift, x, y);
}

void TspSkinCustomListBox::MouseMove(TShiftState shift, int x, int y) {
  TspSkinCustomControl::MouseMove(shift, x, y);
  if (captionMode_) TestActive(x, y);
}
