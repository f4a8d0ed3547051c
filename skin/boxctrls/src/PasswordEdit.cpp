// The password edit: its text, caret and selection, scrolling by cells, keys, mouse, pasting and
// the glyphs on the skinned or flat face.
#include "skin/boxctrls/PasswordEdit.h"

#include <algorithm>
#include <memory>

#include "skin/data/ControlRecords.h"
#include "skin/data/Geometry.h"
#include "skin/data/SkinData.h"
#include "skin/draw/SkinImage.h"
#include "skin/draw/StylePainter.h"
#include "vcl/Clipbrd.h"
#include "vcl/ControlInput.h"
#include "vcl/ControlMessages.h"
#include "vcl/SysUtils.h"
#include "win32/Utf8.h"
#include "win32/Windows.h"
#include "BoxGeometry.h"

using SPUtils::RectHeight;
using SPUtils::RectWidth;
using SkinBoxCtrls::detail::Empty;

namespace {

// Holds the password as code points and draws each as a glyph in a cell of fixed width, so caret,
// scrolling, selection and hit testing are arithmetic on cell counts. Typing, pasting and deleting
// build a new string and hand it to SetCodePoints, which checks it, applies the letter case and
// reports a change. SetCaretPosition clamps the caret, scrolls it into view and places the system
// caret. firstVisible_ counts characters from 1, while caret and selection positions count the
// gaps between them from 0.
bool OnlyShift(TShiftState shift) {
  return shift.Contains(ssShift) && !shift.Contains(ssCtrl) && !shift.Contains(ssAlt);
}
bool OnlyCtrl(TShiftState shift) {
  return shift.Contains(ssCtrl) && !shift.Contains(ssShift) && !shift.Contains(ssAlt);
}

}  // namespace

TspSkinPasswordEdit::TspSkinPasswordEdit(TComponent* owner) : TspSkinCustomControl(owner) {
  SetSkinDataName("edit");
  SetBounds(Left(), Top(), 121, 21);
  SetTabStop(true);
  SetColor(clWindow);
  TControlStyle style = ControlStyle();
  // With this style the VCL copies the control's name into its caption, and CM_TEXTCHANGED would
  // make that the password.
  style.Exclude(csSetCaption);
  // Captured, the mouse still reports moves outside the control, which dragging a selection past
  // its edge relies on.
  style.Include(csCaptureMouse);
  SetControlStyle(style);
  SetCursor(crIBeam);
}

// --- properties ---------------------------------------------------------------------------------

void TspSkinPasswordEdit::SetDefaultColor(TColor value) {
  defaultColor_ = value;
  if (SkinRecordIndex == -1) Invalidate();
}

std::string TspSkinPasswordEdit::Text() const { return platform::utf8::FromCodePoints(text_); }

void TspSkinPasswordEdit::SetText(const std::string& value) { SetCodePoints(platform::utf8::ToCodePoints(value)); }

void TspSkinPasswordEdit::SetCodePoints(std::u32string value) {
  // A refused text leaves the current one in place, without a repaint or a change event.
  if (!ValidText(value)) return;
  if (charCase_ != ecNormal) {
    const std::string cased = charCase_ == ecUpperCase ? AnsiUpperCase(platform::utf8::FromCodePoints(value))
                                                       : AnsiLowerCase(platform::utf8::FromCodePoints(value));
    value = platform::utf8::ToCodePoints(cased);
  }
  // Compared after the case conversion: setting "abc" over "ABC" in upper case reports no change.
  const bool changed = value != text_;
  text_ = std::move(value);
  Invalidate();
  if (changed) Change();
}

void TspSkinPasswordEdit::Change() {
  Changed();
  // The text may have become shorter, so the caret is clamped and scrolled again before OnChange
  // handlers run.
  if (Enabled() && HandleAllocated()) SetCaretPosition(caret_);
  if (OnChange) OnChange(this);
}

void TspSkinPasswordEdit::SetPasswordKind(TspPasswordKind value) {
  if (value == passwordKind_) return;
  passwordKind_ = value;
  Invalidate();
}

void TspSkinPasswordEdit::SetTextAlignment(TAlignment value) {
  if (value == textAlignment_) return;
  textAlignment_ = value;
  Invalidate();
}

void TspSkinPasswordEdit::SetCharCase(TEditCharCase value) {
  if (value == charCase_) return;
  charCase_ = value;
  // Runs the current text through the new case. Going back to ecNormal does not restore the
  // letters typed, as only the converted text is kept.
  SetCodePoints(text_);
}

void TspSkinPasswordEdit::SetHideSelection(bool value) {
  if (value == hideSelection_) return;
  hideSelection_ = value;
  Invalidate();
}

// --- selection and caret ------------------------------------------------------------------------

int TspSkinPasswordEdit::SelStart() const {
  // The length is signed, and selStart_ may be either end. Extending from 3 right to 5 stores
  // start 5 and length -2, so the selection begins at 3; extending from 5 left to 3 stores 3 and
  // 2.
  if (selLength_ > 0) return selStart_;
  if (selLength_ < 0) return selStart_ + selLength_;
  return caret_;
}

std::string TspSkinPasswordEdit::GetSelText() const {
  // A stored start may lie past the end, where substr would throw; a length that runs too far is
  // cut by substr itself.
  const auto start = std::size_t(std::clamp(SelStart(), 0, TextLength()));
  return platform::utf8::FromCodePoints(text_.substr(start, std::size_t(SelLength())));
}

void TspSkinPasswordEdit::SetSelStart(int value) {
  // Setting the same start again keeps the selection length; a different one clears it.
  if (value == selStart_) return;
  selLength_ = 0;
  selStart_ = value;
  SetCaretPosition(value);
  Invalidate();
}

void TspSkinPasswordEdit::SetSelLength(int value) {
  if (value == selLength_) return;
  selLength_ = value;
  Invalidate();
}

void TspSkinPasswordEdit::SetCaretPosition(int value) {
  // Callers may pass positions just outside the text, such as caret_ - 1 at the start; the clamp
  // turns them into no move.
  caret_ = std::clamp(value, 0, TextLength());
  UpdateFirstVisibleChar();
  if (selLength_ == 0) selStart_ = value;
  // The system caret is shared by the windows of a thread, so it is moved only while this control
  // has the focus.
  if (Focused()) SetCaretPos(GetCharX(caret_), EditRect().top);
}

void TspSkinPasswordEdit::MoveCaret(int to, bool extend) {
  const int from = caret_;
  SetCaretPosition(to);
  if (extend) {
    // The start travels with the caret, and the signed length keeps the other end fixed. From 2 to
    // 4 gives start 4 and length -2, then back to 3 gives 3 and -1. The difference uses the
    // clamped caret, so pushing against an end of the text adds nothing.
    selStart_ = caret_;
    selLength_ += from - caret_;
  } else {
    selLength_ = 0;
  }
  Invalidate();
}

void TspSkinPasswordEdit::UpdateFirstVisibleChar() {
  const int width = RectWidth(EditRect());
  const int cw = PasswordCharWidth();
  // Scrolls right until the cells from firstVisible_ up to the caret fit. In an area 117 wide with
  // cells of 11, ten fit: a caret at 12 moves firstVisible_ from 1 to 3.
  if (firstVisible_ < caret_ + 1) {
    while (width < cw * (caret_ - firstVisible_ + 1) && firstVisible_ < TextLength()) ++firstVisible_;
  } else {
    // At or beyond the left edge the character before the caret becomes the first shown: with
    // firstVisible_ 6 and the caret at 5, it becomes 5. It never drops below 1.
    firstVisible_ = std::max(caret_, 1);
  }
  Invalidate();
}

void TspSkinPasswordEdit::UpdateCaret() {
  if (!HandleAllocated()) return;
  // EditRect depends on record_, so the record is refreshed before the caret height is taken from
  // it.
  GetSkinData();
  // One pixel: the width a caret of width 0 gets from the system.
  CreateCaret(Handle(), nullptr, 1, RectHeight(EditRect()));
  SetCaretPosition(caret_);
  // A newly created caret stays hidden until it is shown.
  ShowCaret(Handle());
}

void TspSkinPasswordEdit::SelectAll() {
  SetCaretPosition(TextLength());
  SetSelStart(0);
  // The length comes last, because SetSelStart clears it when it moves the start.
  selLength_ = TextLength();
  Invalidate();
}

void TspSkinPasswordEdit::SelectWord() {
  // The selection runs to the beginning of the next word, so it takes the spaces between: in "ab
  // cd" with the caret at 1 it covers "ab " with length 3.
  SetSelStart(GetPrivWordBeging(caret_));
  selLength_ = GetNextWordBeging(selStart_) - selStart_;
  caret_ = selStart_ + selLength_;
  Invalidate();
}

// --- geometry -----------------------------------------------------------------------------------

TRect TspSkinPasswordEdit::EditRect() {
  if (!record_) return Rect(2, 2, Width() - 2, Height() - 2);
  TRect r = Face.NewClientPartRect;
  // Without the skin font the face is stretched to the control's height, and the bottom edge moves
  // by the difference: a record 20 high in a control of 26 adds 6.
  if (!UseSkinFont) r.bottom += Height() - RectHeight(record_->skinrect);
  return r;
}

// The cell width follows from the height of the text area, not from a font: a height of 17 gives 8
// + 3 = 11.
int TspSkinPasswordEdit::PasswordCharWidth() { return RectHeight(EditRect()) / 2 + 3; }

int TspSkinPasswordEdit::AlignmentOffset() {
  const int free = RectWidth(EditRect()) - TextLength() * PasswordCharWidth();
  // A text that fills or exceeds the area starts at its left edge, and scrolling takes over.
  // Otherwise 4 cells of 11 in 117 leave 73, which centers the text at 36.
  if (free <= 0) return 0;
  if (textAlignment_ == taRightJustify) return free;
  if (textAlignment_ == taCenter) return free / 2;
  return 0;
}

int TspSkinPasswordEdit::GetCharX(int i) {
  int x = EditRect().left;
  // Gives the x of the gap after character i. With firstVisible_ 3, position 12 lies 10 cells from
  // the left; positions scrolled out fall left of the area, which SelRect clips.
  if (i > 0) x += (std::min(i, TextLength()) - firstVisible_ + 1) * PasswordCharWidth();
  return x + AlignmentOffset();
}

int TspSkinPasswordEdit::GetCoordinatePosition(int x) {
  if (text_.empty()) return firstVisible_ - 1;
  x -= AlignmentOffset();
  // The division drops the rest, so a click on a glyph puts the caret before it: 25 pixels into
  // the area with cells of 11 and firstVisible_ 3 gives 2 + 2 = 4.
  const int position = firstVisible_ - 1 + (x - EditRect().left) / PasswordCharWidth();
  return std::clamp(position, 0, TextLength());
}

// Walks left over spaces and then over one word, stopping at the space before it: in "ab cd "
// position 6 leads to 3. The start must not exceed the text length.
int TspSkinPasswordEdit::GetPrivWordBeging(int i) const {
  bool seen = false;
  while (i > 0) {
    const bool space = text_[std::size_t(i - 1)] == U' ';
    if (space && seen) break;
    if (!space) seen = true;
    --i;
  }
  return i;
}

int TspSkinPasswordEdit::GetNextWordBeging(int i) const {
  bool seen = false, inSpace = false;
  // Passes the rest of the word and the spaces after it. The last character is not examined: in
  // "ab cd" position 0 leads to 3, and from 3 the loop ends at 4 and the result is 5, the end.
  while (TextLength() >= i + 2) {
    // The character at 1-based position i + 1.
    const bool space = text_[std::size_t(i)] == U' ';
    if (!space && inSpace && seen) break;
    if (!space) {
      seen = true;
      inSpace = false;
    } else {
      inSpace = true;
    }
    ++i;
  }
  return inSpace ? i : i + 1;
}

// --- editing ------------------------------------------------------------------------------------

void TspSkinPasswordEdit::InsertText(const std::u32string& inserted) {
  if (ReadOnly) return;
  std::u32string result = text_;
  const int start = SelStart();
  result.erase(std::size_t(start), std::size_t(SelLength()));
  result.insert(std::size_t(start), inserted);
  // A text that would be too long is refused as a whole, not cut: with MaxLength 8 and 6
  // characters, pasting 3 changes nothing but drops the selection. The part being replaced no
  // longer counts, and 0 means no limit.
  if (MaxLength > 0 && int(result.size()) > MaxLength) {
    selLength_ = 0;
    return;
  }
  // Selection and caret are set before the text, because SetCodePoints fires OnChange and its
  // handlers should find them matching the new text.
  selLength_ = 0;
  caret_ = start + int(inserted.size());
  SetCodePoints(std::move(result));
  // Change places the caret only in an enabled control with a handle; this call covers the other
  // cases.
  SetCaretPosition(start + int(inserted.size()));
}

void TspSkinPasswordEdit::ClearSelection() {
  if (ReadOnly) return;
  const int start = SelStart();
  std::u32string result = text_;
  result.erase(std::size_t(start), std::size_t(SelLength()));
  // As in InsertText, the old selection must be gone before OnChange runs, since it would point
  // into removed text.
  selLength_ = 0;
  caret_ = start;
  SetCodePoints(std::move(result));
  SetCaretPosition(start);
}

void TspSkinPasswordEdit::PasteFromClipboard() {
  if (ReadOnly) return;
  // The clipboard holds one UTF-8 text for every text format.
  InsertText(platform::utf8::ToCodePoints(Clipboard()->AsText()));
}

void TspSkinPasswordEdit::KeyDown(WORD& key, TShiftState shift) {
  // The inherited handler gets the key by reference first, so a key it sets to 0 does nothing
  // here.
  TspSkinCustomControl::KeyDown(key, shift);
  const bool extend = shift.Contains(ssShift);
  switch (key) {
    case VK_BACK:
    case VK_DELETE:
      if (ReadOnly) break;
      // With a selection both keys remove just that; otherwise Delete takes the character after
      // the caret and Backspace the one before.
      if (SelLength() > 0) {
        ClearSelection();
      } else if (key == VK_DELETE && caret_ < TextLength()) {
        std::u32string result = text_;
        result.erase(std::size_t(caret_), 1);
        SetCodePoints(std::move(result));
      } else if (key == VK_BACK && caret_ > 0) {
        std::u32string result = text_;
        result.erase(std::size_t(caret_ - 1), 1);
        // Steps back before the text changes, so that Change works with the final caret. In "abcd"
        // with the caret at 3, index 2 goes and the caret ends at 2.
        --caret_;
        SetCodePoints(std::move(result));
      }
      break;
    case VK_END:
      MoveCaret(TextLength(), extend);
      break;
    case VK_HOME:
      MoveCaret(0, extend);
      break;
    case VK_LEFT:
      MoveCaret(shift.Contains(ssCtrl) ? GetPrivWordBeging(caret_) : caret_ - 1, extend);
      break;
    case VK_RIGHT:
      MoveCaret(shift.Contains(ssCtrl) ? GetNextWordBeging(caret_) : caret_ + 1, extend);
      break;
    case VK_INSERT:
      if (OnlyShift(shift)) PasteFromClipboard();
      break;
    case 'V':
      // Alt must be up as well, because AltGr arrives as Ctrl with Alt and may be typing a
      // character.
      if (OnlyCtrl(shift)) PasteFromClipboard();
      break;
    default:
      break;
  }
  SetCaretPosition(caret_);
}

void TspSkinPasswordEdit::KeyPress(char32_t& key) {
  TspSkinCustomControl::KeyPress(key);
  // Backspace and Ctrl+V also arrive here as characters below 32; KeyDown has dealt with them
  // already.
  if (key >= 32 && !ReadOnly) InsertText(std::u32string(1, key));
}

// --- mouse --------------------------------------------------------------------------------------

void TspSkinPasswordEdit::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  TspSkinCustomControl::MouseDown(button, shift, x, y);
  if (button == mbLeft) mouseSelecting_ = true;
  // The focus must come before the caret is placed: WM_SETFOCUS moves the caret to 0 and may
  // select everything, which would undo the click.
  if (!Focused() && CanFocus()) SetFocus();
  if (button != mbLeft) return;
  selLength_ = 0;
  SetCaretPosition(GetCoordinatePosition(x));
  Invalidate();
}

void TspSkinPasswordEdit::MouseMove(TShiftState shift, int x, int y) {
  TspSkinCustomControl::MouseMove(shift, x, y);
  if (!mouseSelecting_) return;
  const int position = GetCoordinatePosition(x);
  // Past the right edge the caret runs on, so that dragging scrolls.
  MoveCaret(x > EditRect().right ? position + 1 : position, true);
}

void TspSkinPasswordEdit::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  TspSkinCustomControl::MouseUp(button, shift, x, y);
  mouseSelecting_ = false;
}

void TspSkinPasswordEdit::Loaded() {
  TspSkinCustomControl::Loaded();
  if (HandleAllocated()) HideCaret(Handle());
}

// --- skin ---------------------------------------------------------------------------------------

bool TspSkinPasswordEdit::ClientRecordFits(const TspDataSkinControl& record) const {
  return dynamic_cast<const TspDataSkinEditControl*>(&record) != nullptr;
}

void TspSkinPasswordEdit::GetSkinData() {
  TspSkinCustomControl::GetSkinData();
  record_ = SkinRecordAs<TspDataSkinEditControl>();
}

void TspSkinPasswordEdit::CalcSize(int& W, int& H) {
  const int proposed = H;
  TspSkinCustomControl::CalcSize(W, H);
  // Keeps the height asked for, as the face is stretched to it when the skin font is off.
  if (!UseSkinFont) H = proposed;
}

// --- painting -----------------------------------------------------------------------------------

void TspSkinPasswordEdit::DrawPasswordChar(TRect cell, bool selected, TCanvas* canvas) {
  TColor color;
  // Disabled wins over selected, and selected over the hover and focus colors.
  if (!Enabled()) color = record_ ? record_->disabledfontcolor : clGrayText;
  else if (selected) color = clHighlightText;
  else if (!record_) color = DefaultFont()->Color();
  else color = mouseIn_ || Focused() ? record_->activefontcolor : record_->fontcolor;
  TRect box = cell;
  // Makes the glyph box square whatever the cell's height: a cell of 11 by 17 shrinks by 2 at the
  // sides and by 5 at top and bottom, leaving 7 by 7.
  InflateRect(&box, -2, (RectWidth(cell) - RectHeight(cell)) / 2 - 2);
  canvas->Brush()->SetStyle(bsSolid);
  canvas->Brush()->SetColor(color);
  canvas->Pen()->SetColor(color);
  switch (passwordKind_) {
    case pkRoundRect:
      // A dot: a corner ellipse of half the box shaves a mere pixel off a glyph this small, which
      // then reads as the square kind.
      canvas->Ellipse(box.left, box.top, box.right, box.bottom);
      break;
    case pkRect:
      canvas->FillRect(box);
      break;
    case pkTriangle: {
      int side = RectWidth(box);
      if (side % 2 == 0) ++side;
      TRect square = Rect(0, 0, side, side);
      SPUtils::RectToCenter(square, cell);
      const TPoint points[] = {Point(square.left + side / 2 + 1, square.top), Point(square.right, square.bottom),
                               Point(square.left, square.bottom)};
      canvas->Polygon(points);
      break;
    }
  }
}

void TspSkinPasswordEdit::PaintText(TCanvas* canvas) {
  const TRect area = EditRect();
  const int cw = PasswordCharWidth();
  const int left = GetCharX(0);
  for (int i = firstVisible_, k = 0; i <= TextLength(); ++i, ++k) {
    const TRect cell = Rect(left + k * cw, area.top, left + (k + 1) * cw, area.bottom);
    // Only whole cells are drawn: an area of 117 with cells of 11 shows ten glyphs and leaves 7
    // pixels free.
    if (cell.right > area.right) continue;
    DrawPasswordChar(cell, false, canvas);
  }
}

TRect TspSkinPasswordEdit::SelRect() {
  const TRect area = EditRect();
  TRect r = area;
  r.left = GetCharX(SelStart());
  r.right = GetCharX(SelStart() + SelLength());
  TRect clipped{};
  // Ends of the selection that are scrolled out of view are cut to the text area, so the highlight
  // never covers the frame.
  IntersectRect(&clipped, &r, &area);
  return clipped;
}

void TspSkinPasswordEdit::PaintSelectedText(TCanvas* canvas) {
  const TRect r = SelRect();
  const int cw = PasswordCharWidth();
  // Starts at the first selected character in view, to match the clipped left edge. With the
  // selection from 0 to 5 and firstVisible_ 3, it starts at 2 and draws 3 glyphs; a selection
  // wholly to the left gives no positive count.
  const int first = std::max(SelStart(), firstVisible_ - 1);
  const int count = SelStart() + SelLength() - first;
  for (int k = 0; k < count; ++k) {
    const TRect cell = Rect(r.left + k * cw, r.top, r.left + (k + 1) * cw, r.bottom);
    if (cell.right > r.right) continue;
    DrawPasswordChar(cell, true, canvas);
  }
}

void TspSkinPasswordEdit::PaintTextAndSelection(TCanvas* c) {
  const bool showSelection = Focused() || !hideSelection_;
  if (showSelection && SelLength() > 0) {
    c->Brush()->SetColor(clHighlight);
    c->FillRect(SelRect());
  }
  // The order matters: the highlight lies under all glyphs, and the selected ones are then drawn
  // again over it in their own color.
  PaintText(c);
  if (showSelection && SelLength() > 0) PaintSelectedText(c);
}

void TspSkinPasswordEdit::CreateControlDefaultImage(TBitmap* B) {
  TCanvas* c = B->Canvas();
  StylePainter::DrawField(c, Rect(0, 0, Width(), Height()), defaultColor_);
  PaintTextAndSelection(c);
}

void TspSkinPasswordEdit::CreateControlSkinImage(TBitmap* B) {
  if (!record_ || !Face.SkinPicture) {
    CreateControlDefaultImage(B);
    return;
  }
  // A record without an active face keeps its normal one under the mouse and with the focus.
  const bool active = (mouseIn_ || Focused()) && !Empty(record_->activeskinrect);
  const TRect state = active ? record_->activeskinrect : record_->skinrect;
  const int leftPart = record_->lefttoppoint.x;
  const int rightPart = RectWidth(record_->skinrect) - record_->righttoppoint.x;
  if (UseSkinFont) {
    SPUtils::CreateHSkinImage(leftPart, rightPart, B, Face.SkinPicture, state, Width(), Height(), Face.ClientStretch);
  } else {
    // The face is built at the record's own height and then stretched. The text is painted
    // afterwards, so its glyphs are not distorted.
    auto face = std::make_unique<TBitmap>();
    SPUtils::CreateHSkinImage(leftPart, rightPart, face.get(), Face.SkinPicture, state, Width(),
                              RectHeight(record_->skinrect), Face.ClientStretch);
    B->Canvas()->StretchDraw(Rect(0, 0, Width(), Height()), face.get());
  }
  TCanvas* c = B->Canvas();
  PaintTextAndSelection(c);
}

// --- messages -----------------------------------------------------------------------------------

void TspSkinPasswordEdit::Dispatch(TMessage& message) {
  switch (message.Msg) {
    case WM_GETDLGCODE:
      TspSkinCustomControl::Dispatch(message);
      // Tab and Enter stay with the dialog.
      message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS;
      return;
    case WM_SETFOCUS:
      TspSkinCustomControl::Dispatch(message);
      UpdateCaret();
      SetCaretPosition(0);
      if (AutoSelect) SelectAll();
      return;
    case WM_KILLFOCUS:
      TspSkinCustomControl::Dispatch(message);
      DestroyCaret();
      Invalidate();
      return;
    case WM_LBUTTONDBLCLK:
      TspSkinCustomControl::Dispatch(message);
      // The double click's own press may have begun a drag; ended here, a slight mouse move no
      // longer changes the selected word.
      mouseSelecting_ = false;
      SelectWord();
      return;
    case CM_FONTCHANGED:
      TspSkinCustomControl::Dispatch(message);
      if (Focused()) UpdateCaret();
      return;
    case CM_TEXTCHANGED:
      TspSkinCustomControl::Dispatch(message);
      // A text set from outside on the control itself becomes the password.
      text_ = platform::utf8::ToCodePoints(TControl::Text());
      // The old length may not fit the new text, so the selection is dropped.
      selLength_ = 0;
      Invalidate();
      return;
    case CM_ENABLEDCHANGED:
      TspSkinCustomControl::Dispatch(message);
      if (HandleAllocated()) Invalidate();
      return;
    case CM_CURSORCHANGED:
      // The default cursor of a text field is the I-beam.
      if (Cursor() == crDefault) {
        SetCursor(crIBeam);
        return;
      }
      break;
    case CM_MOUSEENTER:
    case CM_MOUSELEAVE:
      TspSkinCustomControl::Dispatch(message);
      mouseIn_ = message.Msg == CM_MOUSEENTER;
      // With the focus the active look is already shown, so the mouse changes nothing.
      if (!Focused()) Invalidate();
      return;
    default:
      break;
  }
  TspSkinCustomControl::Dispatch(message);
}
