// The spin edit and its inner number field: the value flow between text and value, the key filter,
// steps by keys, wheel and buttons with their repeat, hover and focus colours, layout and faces.
#include "skin/boxctrls/SpinEdit.h"

#include <algorithm>

#include "skin/boxctrls/ResizeButton.h"
#include "skin/data/ControlRecords.h"
#include "skin/data/Geometry.h"
#include "skin/data/ResourceStrData.h"
#include "skin/data/SkinData.h"
#include "skin/draw/SkinImage.h"
#include "skin/draw/SkinText.h"
#include "skin/draw/StylePainter.h"
#include "vcl/ControlMessages.h"
#include "win32/Gdi.h"
#include "win32/Input.h"
#include "win32/Text.h"
#include "win32/Utf8.h"
#include "win32/Windows.h"
#include "BoxGeometry.h"

using SPUtils::Moved;
using SPUtils::RectHeight;
using SPUtils::RectWidth;
using SkinBoxCtrls::detail::Contains;
using SkinBoxCtrls::detail::Empty;

// --- the inner field ----------------------------------------------------------------------------

TspSkinNumEdit::TspSkinNumEdit(TComponent* owner) : TspCustomEdit(owner) {}

// Turns the up and down arrows into steps. The base call is skipped for them, so the ordinary key
// handling does not see these two keys.
void TspSkinNumEdit::KeyDown(WORD& key, TShiftState shift) {
  // The arrows step the value; the caret stays where it is.
  if (key == VK_UP || key == VK_DOWN) {
    // Chosen before key is cleared, because the choice reads key.
    const TNotifyEvent& hook = key == VK_UP ? OnUpClick : OnDownClick;
    key = 0;
    if (hook) hook(this);
    return;
  }
  TspCustomEdit::KeyDown(key, shift);
}

// Gives the text that would remain if the selection were typed over. With "-12" and the minus
// selected, the result is "12". The work is done in code points, as the selection counts
// characters, not bytes.
std::string TspSkinNumEdit::TextOutsideSelection() {
  std::u32string text = platform::utf8::ToCodePoints(Text());
  // erase throws when its start lies past the end, so the start is held between 0 and the length
  // of the text.
  const std::size_t start = std::min(std::size_t(std::max(0, SelStart())), text.size());
  text.erase(start, std::size_t(std::max(0, SelLength())));
  return platform::utf8::FromCodePoints(text);
}

// Checks each character against the text it would join. A refused one is set to zero, beeps and
// does not reach the base class, so the field's OnKeyPress hook is not asked about it. Without a
// window there is no selection to ask for, and the whole text counts.
void TspSkinNumEdit::KeyPress(char32_t& key) {
  // A sign or separator typed over the selected one replaces it: only what stays counts.
  const std::string kept = HandleAllocated() ? TextOutsideSelection() : Text();
  if (!SkinBoxCtrls::IsValidNumChar(key, kept, FloatMode ? vtFloat : vtInteger, EditorEnabled)) {
    key = 0;
    MessageBeep(0);
    return;
  }
  TspCustomEdit::KeyPress(key);
}

void TspSkinNumEdit::Dispatch(TMessage& message) {
  switch (message.Msg) {
    case CM_MOUSEENTER:
      TspCustomEdit::Dispatch(message);
      if (OnEditMouseEnter) OnEditMouseEnter(this);
      return;
    case CM_MOUSELEAVE:
      TspCustomEdit::Dispatch(message);
      if (OnEditMouseLeave) OnEditMouseLeave(this);
      return;
    // The high word is the signed wheel distance. Only its sign is used, so one message makes one
    // step however far the wheel turned, and the base class does not see the message.
    case WM_MOUSEWHEEL: {
      // Turned away from the user: down.
      const TNotifyEvent& hook = short(HIWORD(message.WParam)) > 0 ? OnDownClick : OnUpClick;
      if (hook) hook(this);
      message.Result = 0;
      return;
    }
    default:
      break;
  }
  TspCustomEdit::Dispatch(message);
}

// --- construction and properties ----------------------------------------------------------------

TspSkinSpinEdit::TspSkinSpinEdit(TComponent* owner) : TspSkinCustomControl(owner) {
  SetControlStyle(TControlStyle{csAcceptsControls, csCaptureMouse, csOpaque, csDoubleClicks});
  // The field is owned by the control and freed with it; edit_ is a plain pointer that other
  // methods use without taking ownership.
  edit_ = new TspSkinNumEdit(this);
  edit_->SetColor(defaultColor_);
  edit_->Font()->Assign(DefaultFont());
  edit_->SetParent(this);
  edit_->SetAutoSize(false);
  edit_->SetVisible(true);
  // Typing enters here: EditChange copies the field's text to the control's Text, and
  // TextChangedMessage then reads a value from it.
  edit_->OnChange = [this](TObject* sender) { EditChange(sender); };
  // Arrow keys and wheel step from value_, the last value accepted, not from what stands
  // unfinished in the field.
  edit_->OnUpClick = [this](TObject*) { SetValue(value_ + Increment); };
  edit_->OnDownClick = [this](TObject*) { SetValue(value_ - Increment); };
  edit_->OnKeyDown = [this](TObject* sender, WORD& key, TShiftState shift) { EditKeyDown(sender, key, shift); };
  edit_->OnKeyUp = [this](TObject* sender, WORD& key, TShiftState shift) { EditKeyUp(sender, key, shift); };
  edit_->OnKeyPress = [this](TObject* sender, char32_t& key) { EditKeyPress(sender, key); };
  edit_->OnEnter = [this](TObject* sender) { EditEnter(sender); };
  edit_->OnExit = [this](TObject* sender) { EditExit(sender); };
  edit_->OnEditMouseEnter = [this](TObject* sender) { EditMouseEnter(sender); };
  edit_->OnEditMouseLeave = [this](TObject* sender) { EditMouseLeave(sender); };
  // With inChange_ set, the first "0" is shown in the field but is neither parsed nor reported
  // through OnChange.
  inChange_ = true;
  SetText("0");
  inChange_ = false;
  SetBounds(Left(), Top(), 120, 20);
  SetSkinDataName("spinedit");
}

TspSkinSpinEdit::~TspSkinSpinEdit() {
  // The field goes with the control's components; nothing of it may call back into this.
  edit_->OnChange = nullptr;
  edit_->OnUpClick = edit_->OnDownClick = nullptr;
  edit_->OnKeyDown = edit_->OnKeyUp = nullptr;
  edit_->OnKeyPress = nullptr;
  edit_->OnEnter = edit_->OnExit = nullptr;
  edit_->OnEditMouseEnter = edit_->OnEditMouseLeave = nullptr;
}

// Under a skin the colour is only remembered; ChangeSkinData gives it to the field when the
// control returns to the plain look.
void TspSkinSpinEdit::SetDefaultColor(TColor value) {
  defaultColor_ = value;
  if (!Skinned()) edit_->SetColor(value);
}

void TspSkinSpinEdit::SetValueType(TspValueType value) {
  if (value != valueType_) {
    valueType_ = value;
    if (value == vtInteger) {
      // Whole-number mode needs a whole step. An increment of 0.25 rounds to 0, which would make
      // every step stand still, so it becomes 1.
      Increment = double(Round(Increment));
      if (Increment == 0) Increment = 1;
    }
  }
  // The key filter of the field reads FloatMode, so it must follow the value type; otherwise the
  // field would go on filtering keys by the old type.
  edit_->FloatMode = valueType_ == vtFloat;
}

// Raising the minimum pulls a lower value up through SetValue, so the text follows and OnChange is
// raised. A value already within the limit is left alone and nothing is reported.
void TspSkinSpinEdit::SetMinValue(double value) {
  minValue_ = value;
  if (value_ < minValue_) SetValue(minValue_);
}

// The counterpart for the upper limit. Each setter compares the value with its own limit only.
void TspSkinSpinEdit::SetMaxValue(double value) {
  maxValue_ = value;
  if (value_ > maxValue_) SetValue(maxValue_);
}

// --- the value flow -----------------------------------------------------------------------------

void TspSkinSpinEdit::SetValue(double value) {
  // The value is stored before any text is set, so that handlers which run from here on read the
  // new one.
  value_ = CheckValue(value);
  const bool wasInChange = inChange_;
  inChange_ = true;
  // Inside a running change the text goes straight to the field, whose change event carries it on
  // to Text. In both branches inChange_ is set, so the formatted text is not parsed back into a
  // value.
  if (wasInChange) edit_->SetText(Formatted(value_));
  else SetText(Formatted(value_));
  inChange_ = false;
  // Not raised when the call comes from within a change; an OnChange handler that sets the value
  // would otherwise call itself without end. Outside one it is raised even if the value came out
  // the same.
  if (!wasInChange) Change();
}

// Sets value and text like SetValue but without raising OnChange. The flag gets its earlier state
// back, so a call from within a change does not end that change.
void TspSkinSpinEdit::SimpleSetValue(double value) {
  value_ = CheckValue(value);
  const bool wasInChange = inChange_;
  inChange_ = true;
  SetText(Formatted(value_));
  inChange_ = wasInChange;
}

// The flag is up while the handler runs. SetValue looks at it to avoid a nested OnChange, and
// TextChangedMessage to ignore text set by the handler.
void TspSkinSpinEdit::Change() {
  inChange_ = true;
  if (OnChange) OnChange(this);
  inChange_ = false;
}

// Puts text into the field without having it taken for typing: the change event still copies it to
// Text, but TextChangedMessage stops at inChange_.
void TspSkinSpinEdit::ShowInEdit(const std::string& text) {
  const bool wasInChange = inChange_;
  inChange_ = true;
  edit_->SetText(text);
  inChange_ = wasInChange;
}

// fromEditChange_ tells TextChangedMessage that the text came from the field. Writing it back
// there would disturb the caret while the user types.
void TspSkinSpinEdit::EditChange(TObject*) {
  fromEditChange_ = true;
  SetText(edit_->Text());
  fromEditChange_ = false;
}

// Serves text set on the control and text typed in the field. With value 1 and 12 typed, within
// the limits, the path is EditChange, SetText, this method, value_ = 12, Change. Under inChange_
// it only mirrors the text, as the value is already known.
void TspSkinSpinEdit::TextChangedMessage() {
  if (!fromEditChange_) edit_->SetText(Text());
  if (inChange_) return;
  const std::string text = edit_->Text();
  // Only whole numbers count; anything else waits for more typing and leaves the value.
  const std::optional<double> parsed = SkinBoxCtrls::NumberOfText(text, valueType_);
  if (!parsed) return;
  const double clamped = CheckValue(*parsed);
  // Text that reads as the value already held raises no OnChange.
  if (clamped != value_) {
    value_ = clamped;
    Change();
  }
  // Comes after the value is stored and reported. ShowInEdit then replaces the typed text under
  // inChange_, so the corrected number does not start a second round.
  if (SkinBoxCtrls::Overshoots(*parsed, clamped, minValue_, maxValue_)) {
    ShowInEdit(Formatted(clamped));
    // Typing goes on after the number shown.
    if (edit_->HandleAllocated()) edit_->SetSelStart(int(edit_->Text().size()));
  }
}

// --- events of the inner field ------------------------------------------------------------------

void TspSkinSpinEdit::EditKeyDown(TObject*, WORD& key, TShiftState shift) {
  // The key hooks of the field are passed on with the control as sender, so a program sees one
  // control and not its inner part. The key goes by reference, and a handler can change or clear
  // it.
  if (OnEditKeyDown) OnEditKeyDown(this, key, shift);
}

void TspSkinSpinEdit::EditKeyUp(TObject*, WORD& key, TShiftState shift) {
  if (OnEditKeyUp) OnEditKeyUp(this, key, shift);
}

void TspSkinSpinEdit::EditKeyPress(TObject*, char32_t& key) {
  if (OnEditKeyPress) OnEditKeyPress(this, key);
}

// Without a record both colours fall back to the default font's, so the normal and the active one
// are equal.
TColor TspSkinSpinEdit::SkinFontColor() const { return record_ ? record_->fontcolor : DefaultFont()->Color(); }
TColor TspSkinSpinEdit::SkinActiveFontColor() const {
  return record_ ? record_->activefontcolor : DefaultFont()->Color();
}
// Guards the hover and focus recolouring, so the font is touched only when the skin has two
// different colours.
bool TspSkinSpinEdit::ColoursDiffer() const { return Skinned() && SkinActiveFontColor() != SkinFontColor(); }

void TspSkinSpinEdit::EditEnter(TObject*) {
  if (OnEditEnter) OnEditEnter(this);
  editFocused_ = true;
  // record_ is read on the strength of Skinned(), here and in the other hover and focus methods;
  // the two must be kept in step. A repaint is worth it only when the skin has an active face to
  // switch to.
  if (Skinned() && !Empty(record_->activeskinrect)) Repaint();
  if (ColoursDiffer()) edit_->Font()->SetColor(SkinActiveFontColor());
}

void TspSkinSpinEdit::EditExit(TObject*) {
  if (OnEditExit) OnEditExit(this);
  editFocused_ = false;
  if (Skinned() && !Empty(record_->activeskinrect)) Repaint();
  // With the mouse still over the control the active colour stays; EditMouseLeave takes it away
  // later.
  if (ColoursDiffer() && !mouseIn_) edit_->Font()->SetColor(SkinFontColor());
  // Leaving always shows the value held, clamped.
  ShowInEdit(Formatted(value_));
}

void TspSkinSpinEdit::EditMouseEnter(TObject*) {
  // Recorded even when the field is focused and nothing is redrawn, because EditExit asks for it
  // to choose the colour.
  mouseIn_ = true;
  if (editFocused_) return;
  if (Skinned() && !Empty(record_->activeskinrect)) Repaint();
  if (ColoursDiffer()) edit_->Font()->SetColor(SkinActiveFontColor());
}

void TspSkinSpinEdit::EditMouseLeave(TObject*) {
  mouseIn_ = false;
  // Focus alone keeps the active look, so leaving with the mouse changes nothing until EditExit.
  if (editFocused_) return;
  if (Skinned() && !Empty(record_->activeskinrect)) Repaint();
  if (ColoursDiffer()) edit_->Font()->SetColor(SkinFontColor());
}

// --- hover --------------------------------------------------------------------------------------

void TspSkinSpinEdit::MouseEnterMessage(TMessage& message) {
  TspSkinCustomControl::Dispatch(message);
  // A point outside the control: no button starts out hot, and the first MouseMove brings the real
  // position.
  buttons_.Track(-1, -1);
  if (editFocused_ || !Skinned()) return;
  if (!Empty(record_->activeskinrect)) {
    mouseIn_ = true;
    Repaint();
  }
  if (ColoursDiffer()) edit_->Font()->SetColor(SkinActiveFontColor());
}

void TspSkinSpinEdit::MouseLeaveMessage(TMessage& message) {
  TspSkinCustomControl::Dispatch(message);
  buttons_.LeaveControl();
  POINT cursor{};
  GetCursorPos(&cursor);
  // Moving onto the inner field counts as leaving the control, since the field is a window of its
  // own. The window under the cursor tells the two cases apart, and over the field the active look
  // stays.
  const bool overEdit = edit_->HandleAllocated() && WindowFromPoint(cursor) == edit_->Handle();
  if (overEdit || editFocused_ || !Skinned()) return;
  if (!Empty(record_->activeskinrect)) {
    mouseIn_ = false;
    Repaint();
  }
  if (ColoursDiffer()) edit_->Font()->SetColor(SkinFontColor());
}

// --- buttons and repeat -------------------------------------------------------------------------

void TspSkinSpinEdit::Step(int direction) { SetValue(value_ + direction * Increment); }

void TspSkinSpinEdit::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  buttons_.Press(x, y, true);
  TspSkinCustomControl::MouseDown(button, shift, x, y);
}

void TspSkinSpinEdit::MouseMove(TShiftState shift, int x, int y) {
  TspSkinCustomControl::MouseMove(shift, x, y);
  // While the control holds the mouse the class library reports no leave: this follows it.
  buttons_.Track(x, y);
}

void TspSkinSpinEdit::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  // A click steps at the release over the button it pressed.
  const int released = buttons_.Release();
  // hot follows the mouse through Track, so pressing a button, sliding off it and letting go makes
  // no step, while sliding back on before the release does.
  if (released != -1 && buttons_[released].hot) Step(released == kUpButton ? 1 : -1);
  // A release outside ends the hover that no leave reported while the mouse was held.
  if (!Contains(Rect(0, 0, Width(), Height()), x, y)) {
    buttons_.Track(-1, -1);
    // A focused field keeps its active look, so only a pure hover is ended here.
    if (mouseIn_ && !editFocused_) {
      mouseIn_ = false;
      if (ColoursDiffer()) edit_->Font()->SetColor(SkinFontColor());
      Repaint();
    }
  }
  // The step's handler may have freed or hidden the control.
  if (HandleAllocated()) TspSkinCustomControl::MouseUp(button, shift, x, y);
}

// --- skin and layout ----------------------------------------------------------------------------

bool TspSkinSpinEdit::ClientRecordFits(const TspDataSkinControl& record) const {
  return dynamic_cast<const TspDataSkinSpinEditControl*>(&record) != nullptr;
}

// record_ is a pointer to the skin's record and not a copy. It must be fetched again whenever the
// skin or its record may have changed, and be null once the skin is gone.
void TspSkinSpinEdit::GetSkinData() {
  TspSkinCustomControl::GetSkinData();
  record_ = SkinRecordAs<TspDataSkinSpinEditControl>();
}

void TspSkinSpinEdit::Notification(TComponent* component, TOperation operation) {
  // Decided before the base call, which may clear skinData_ and make the comparison fail.
  const bool skinGoes = operation == opRemove && component == skinData_;
  TspSkinCustomControl::Notification(component, operation);
  if (!skinGoes) return;
  // Cleared before ChangeSkinData runs, so that neither layout nor painting can read a record of
  // the freed skin.
  record_ = nullptr;
  // The built-in look from now on: layout, font and field colours without the skin.
  if (!ComponentState().Contains(csDestroying)) ChangeSkinData();
}

// With UseSkinSize the base class fits the size to the skin. Otherwise W and H stay as asked, and
// only the points that depend on the width are worked out.
void TspSkinSpinEdit::CalcSize(int& W, int& H) {
  if (UseSkinSize) {
    TspSkinCustomControl::CalcSize(W, H);
    return;
  }
  if (SkinRecordIndex == -1) return;
  // Any size: only the horizontal geometry follows the width.
  const int skinWidth = RectWidth(Face.SkinPictureRect);
  Face.NewLeftTopPoint = Face.LeftTopPoint;
  // The point keeps its distance from the right edge. A skin 120 wide with the point at 100, drawn
  // 200 wide, gives 200 + 100 - 120 = 180, still 20 from the edge.
  Face.NewRightTopPoint = Point(W + Face.RightTopPoint.x - skinWidth, Face.RightTopPoint.y);
  Face.NewClientPartRect = Face.ClientPartRect;
  Face.NewClientPartRect.right = W + Face.ClientPartRect.right - skinWidth;
}

void TspSkinSpinEdit::SetControlRegion() {
  // A region cut from the skin fits only the skin's own size, so a freely sized control gets none
  // from here.
  if (UseSkinSize) TspSkinCustomControl::SetControlRegion();
}

void TspSkinSpinEdit::AdjustEditHeight() {
  edit_->SetHeight(SPUtils::FontLineHeight(edit_->Font()));
}

void TspSkinSpinEdit::CalcRects() {
  if (!edit_) return;
  const int w = Width(), h = Height();
  TRect area;
  if (!Skinned()) {
    // At 120 by 20 the up button is (103, 2, 118, 10), the down button (103, 10, 118, 18) and the
    // field's area (2, 2, 103, 18).
    buttons_[kUpButton].rect = Rect(w - 17, 2, w - 2, h / 2);
    buttons_[kDownButton].rect = Rect(w - 17, h / 2, w - 2, h - 2);
    area = Rect(2, 2, w - 17, h - 2);
  } else {
    // How much larger the control is than the skin's picture; negative when it is smaller.
    const int dw = w - RectWidth(record_->skinrect);
    const int dh = h - RectHeight(record_->skinrect);
    TRect& up = buttons_[kUpButton].rect;
    TRect& down = buttons_[kDownButton].rect;
    up = record_->upbuttonrect;
    down = record_->downbuttonrect;
    // A button in the fixed right piece moves with the right edge.
    if (up.left > record_->righttoppoint.x) up = Moved(up, dw, 0);
    if (down.left > record_->righttoppoint.x) down = Moved(down, dw, 0);
    area = record_->clientrect;
    area.right += dw;
    // With UseSkinSize the height is the picture's own, so only the shift to the right is needed.
    // Free sizing also has to spread the extra height.
    if (!UseSkinSize) {
      area.bottom += dh;
      if (down.bottom >= up.bottom) {
        // Stacked (or side by side at one height): the two share the grown column.
        const TRect all = Rect(up.left, up.top, down.right, down.bottom + dh);
        // Say up spans 2 to 10, down spans 10 to 18 and dh is 20. The column then runs from 2 to
        // 38, its middle is 20, and the buttons become 2 to 20 and 20 to 38.
        const int middle = all.top + RectHeight(all) / 2;
        up = Rect(all.left, all.top, all.right, middle);
        down = Rect(all.left, middle, all.right, all.bottom);
      } else {
        // Here the down button ends higher than the up button, so there is no shared column to
        // halve; each keeps its top and grows by the extra height.
        up.bottom += dh;
        down.bottom += dh;
      }
    }
  }
  // Must come before the field is placed, because centring needs its height. An area from 2 to 18
  // and a field 14 high give a top of 2 + 8 - 7 = 3.
  AdjustEditHeight();
  const int editHeight = edit_->Height();
  edit_->SetBounds(area.left, area.top + RectHeight(area) / 2 - editHeight / 2, RectWidth(area), editHeight);
}

// The order matters: the font decides the field's height and SetHeight the control's, and
// CalcRects needs both. The colour comes after the font, since Assign overwrites it.
void TspSkinSpinEdit::ChangeSkinData() {
  TspSkinCustomControl::ChangeSkinData();
  TFont* font = edit_->Font();
  if (Skinned() && UseSkinFont) {
    font->SetStyle(record_->fontstyle);
    font->SetColor(record_->fontcolor);
    font->SetHeight(record_->fontheight);
    font->SetName(record_->fontname);
  } else {
    font->Assign(DefaultFont());
    // With UseSkinFont off the letters are the default font's, but the colour still has to suit
    // the skin's face.
    if (Skinned()) font->SetColor(record_->fontcolor);
  }
  if (skinData_ && skinData_->ResourceStrData()) font->SetCharset(TFontCharset(skinData_->ResourceStrData()->CharSet));
  else font->SetCharset(DefaultFont()->Charset());
  // Skinned, the field shows the face behind its text.
  if (edit_->EditTransparent() != Skinned()) edit_->SetEditTransparent(Skinned());
  // Only the plain look needs the field's own background; under a skin the face shows through.
  if (!Skinned()) edit_->SetColor(defaultColor_);
  if (Skinned() && UseSkinSize) SetHeight(RectHeight(record_->skinrect));
  CalcRects();
  ApplyEnabledColour();
  Repaint();
}

// Disabled outranks the rest, then comes the plain look, then hover or focus. ChangeSkinData and
// the enabled change both end here, so the colour depends on the present state and not on the
// order of events.
void TspSkinSpinEdit::ApplyEnabledColour() {
  TColor color;
  if (!Enabled()) color = Skinned() ? record_->disabledfontcolor : clGrayText;
  else if (!Skinned()) color = DefaultFont()->Color();
  else color = mouseIn_ || editFocused_ ? record_->activefontcolor : record_->fontcolor;
  edit_->Font()->SetColor(color);
}

void TspSkinSpinEdit::DefaultFontChange() {
  // While the skin's font is shown, a change of the default font has nothing to alter in the
  // field.
  if (!edit_ || (Skinned() && UseSkinFont)) return;
  edit_->Font()->Assign(DefaultFont());
  AdjustEditHeight();
}

void TspSkinSpinEdit::Invalidate() {
  TspSkinCustomControl::Invalidate();
  // A transparent field shows the control's face behind its text, so it has to be redrawn whenever
  // that face is.
  if (Skinned() && edit_) edit_->Invalidate();
}

// --- faces --------------------------------------------------------------------------------------

void TspSkinSpinEdit::DrawButton(TCanvas* canvas, int i) {
  const bool up = i == kUpButton;
  // Without a record there are no button pictures, and plain arrows are drawn instead.
  if (!record_) {
    buttons_.DrawPlain(canvas, i, up ? StylePainter::TspArrowDirection::Up : StylePainter::TspArrowDirection::Down);
    return;
  }
  buttons_.DrawSkinned(canvas, i, up ? record_->activeupbuttonrect : record_->activedownbuttonrect,
                       up ? record_->downupbuttonrect : record_->downdownbuttonrect, Face.SkinPicture);
}

// Used for free sizing. The spin record's button pictures have a fixed size, while CalcRects has
// stretched the rectangles, so the look comes from a separate button record.
void TspSkinSpinEdit::DrawResizeButton(TCanvas* canvas, int i) {
  buttons_.DrawResized(canvas, i,
                       i == kUpButton ? StylePainter::TspArrowDirection::Up : StylePainter::TspArrowDirection::Down,
                       skinData_, SkinBoxCtrls::EditButtonRecord(skinData_));
}

void TspSkinSpinEdit::CreateControlDefaultImage(TBitmap* B) {
  TCanvas* c = B->Canvas();
  StylePainter::DrawField(c, Rect(0, 0, Width(), Height()), defaultColor_);
  DrawButton(c, kUpButton);
  DrawButton(c, kDownButton);
}

void TspSkinSpinEdit::CreateControlSkinImage(TBitmap* B) {
  // Skinned painting needs both the record and its picture; if either is missing the built-in look
  // is drawn.
  if (!record_ || !Face.SkinPicture) {
    CreateControlDefaultImage(B);
    return;
  }
  // Hover or focus counts only when the skin has an active face; otherwise the normal one is used
  // throughout.
  const bool active = (editFocused_ || mouseIn_) && !Empty(record_->activeskinrect);
  const TRect state = active ? record_->activeskinrect : record_->skinrect;
  if (!UseSkinSize) {
    SPUtils::CreateStretchImage(B, Face.SkinPicture, state, record_->clientrect, true);
    DrawResizeButton(B->Canvas(), kUpButton);
    DrawResizeButton(B->Canvas(), kDownButton);
    return;
  }
  if (!active) {
    TspSkinCustomControl::CreateControlSkinImage(B);
  } else {
    const int leftPart = record_->lefttoppoint.x;
    // The fixed right piece runs from righttoppoint to the edge: a skin 120 wide with the point at
    // 100 leaves 20.
    const int rightPart = RectWidth(record_->skinrect) - record_->righttoppoint.x;
    SPUtils::CreateHSkinImage(leftPart, rightPart, B, Face.SkinPicture, state, Width(), Height(), Face.ClientStretch);
  }
  // The buttons lie on the face, so they are drawn after it.
  DrawButton(B->Canvas(), kUpButton);
  DrawButton(B->Canvas(), kDownButton);
}

// --- messages -----------------------------------------------------------------------------------


void TspSkinSpinEdit::WndProc(TMessage& message) {
  // The buttons see each message before the base class, which runs only where they call the
  // function handed to them.
  buttons_.WndProc(message, [&] { TspSkinCustomControl::WndProc(message); });
}

void TspSkinSpinEdit::Dispatch(TMessage& message) {
  switch (message.Msg) {
    case CM_TEXTCHANGED:
      TspSkinCustomControl::Dispatch(message);
      // Runs after the base class has handled the new text, and passes it on to the field and the
      // value.
      TextChangedMessage();
      return;
    case WM_SIZE:
      TspSkinCustomControl::Dispatch(message);
      // The layout below reads record_, so it is fetched again before the rectangles are worked
      // out for the new size.
      GetSkinData();
      CalcRects();
      return;
    case WM_ERASEBKGND: {
      message.Result = 1;
      // Result 1 reports the background as done. During WM_PAINT the whole face is drawn anyway,
      // and erasing first would only flicker.
      if (InWMPaint || !message.WParam) return;
      // One DC receives the whole control: its face, then the field over it.
      HDC dc = reinterpret_cast<HDC>(message.WParam);
      PaintWindow(dc);
      if (edit_->HandleAllocated()) {
        const int saved = SaveDC(dc);
        POINT origin{};
        GetViewportOrgEx(dc, &origin);
        // The field paints from its own corner at 0, 0, so the origin moves to its place. The
        // origin already set is added, since the DC may itself be shifted; a field at 2, 3 in a DC
        // shifted by 10, 10 lands at 12, 13.
        SetViewportOrgEx(dc, origin.x + edit_->Left(), origin.y + edit_->Top(), nullptr);
        // Given in the field's coordinates, so it must follow the shift of origin. It keeps the
        // field from drawing over the buttons; RestoreDC undoes both.
        IntersectClipRect(dc, 0, 0, edit_->Width(), edit_->Height());
        SendMessage(edit_->Handle(), WM_PAINT, message.WParam, 0);
        RestoreDC(dc, saved);
      }
      return;
    }
    case CM_FOCUSCHANGED:
      TspSkinCustomControl::Dispatch(message);
      // Focus given to the control itself is handed to the field, where the typing happens. Focus
      // moving to any other control is ignored, as is a field that cannot take it.
      if (reinterpret_cast<TControl*>(message.LParam) == this && edit_->HandleAllocated() && edit_->CanFocus())
        edit_->SetFocus();
      return;
    case CM_MOUSEENTER:
      MouseEnterMessage(message);
      return;
    case CM_MOUSELEAVE:
      MouseLeaveMessage(message);
      return;
    default:
      break;
  }
  const auto inherited = [&] { TspSkinCustomControl::Dispatch(message); };
  // A true result means the message is dealt with, and the base class must not get it again below.
  // Steps that the buttons ask for go through Step, and so through SetValue with its limits.
  if (buttons_.Dispatch(message, inherited, [&](int step) { Step(step); })) {
    if (message.Msg == CM_ENABLEDCHANGED) {
      // Runs after the buttons and the base class have taken in the enabled change, so the colour
      // is chosen from the new state.
      GetSkinData();
      ApplyEnabledColour();
    }
    return;
  }
  inherited();
}
