// The skinned edit: record lookup, frame layout and painting, the client background, the disabled
// text, hover and focus colours and the edit button.
#include "skin/boxctrls/SkinEdit.h"

#include <algorithm>

#include "BoxGeometry.h"
#include "skin/boxctrls/ResizeButton.h"
#include "skin/controls/NonClientPaint.h"
#include "skin/controls/SkinPaint.h"
#include "skin/data/ControlRecords.h"
#include "skin/data/Geometry.h"
#include "skin/data/ResourceStrData.h"
#include "skin/data/SkinData.h"
#include "skin/data/SkinMessages.h"
#include "skin/draw/EffectBmp.h"
#include "skin/draw/ParentImage.h"
#include "skin/draw/SkinImage.h"
#include "skin/draw/StylePainter.h"
#include "vcl/Bitmap.h"
#include "vcl/ControlMessages.h"
#include "win32/Edit.h"
#include "win32/Gdi.h"
#include "win32/Input.h"
#include "win32/Text.h"
#include "win32/Windows.h"

using SPUtils::Moved;
using SPUtils::RectHeight;
using SPUtils::RectWidth;
using SkinBoxCtrls::detail::Contains;
using SkinBoxCtrls::detail::Empty;
using SkinBoxCtrls::detail::Or;

namespace {

// The edit draws its own frame in the non-client area and its own background during erase, so both
// take their look from one skin record. Messages arrive in Dispatch, which offers them to
// HandleButtonMessage first when there is a button. GetSkinData must run before CalcRects, because
// the rectangles come from the record it finds, and painting, hit testing and sizing share them.
// Hover, focus and button flags choose the picture part and font colour; after a change
// InvalidateNC repaints the frame at once and Invalidate queues the client.
TBitmap* PictureAt(TspSkinData& skin, int index) {
  if (index < 0 || index >= int(skin.ActivePictures.size())) return nullptr;
  TBitmap* picture = skin.ActivePictures[std::size_t(index)].get();
  return picture && picture->Width() > 0 && picture->Height() > 0 ? picture : nullptr;
}

// Unskinned frame pieces: a one-pixel rectangle outline in one colour.
void Outline(TCanvas* canvas, const TRect& r, TColor color) {
  canvas->Brush()->SetColor(color);
  canvas->FrameRect(r);
}

}  // namespace

TspSkinCustomEdit::TspSkinCustomEdit(TComponent* owner)
    : TspCustomEdit(owner), defaultFont_(std::make_unique<TFont>()) {
  // Opaque tells the class library that this control covers its whole area, so nothing needs to be
  // painted beneath it.
  auto style = ControlStyle();
  style.Include(csOpaque);
  SetControlStyle(style);
  SetAutoSize(false);
  SetBorderStyle(bsNone);
  SetEditTransparent(true);
  Font()->SetName("Arial");
  Font()->SetStyle({});
  Font()->SetHeight(14);
  Font()->SetColor(clBlack);
  // The copy is made before the handler is attached, so building the default font does not trigger
  // it.
  defaultFont_->Assign(Font());
  // While a skin is in use, the live font belongs to the record, and a change here waits until
  // ChangeSkinData reads it.
  defaultFont_->OnChange = [this](TObject*) {
    if (!Skinned()) Font()->Assign(defaultFont_.get());
  };
  SetHeight(20);
}

// The handler captures this, so it is detached before the members go away and cannot call into a
// half-destroyed edit.
TspSkinCustomEdit::~TspSkinCustomEdit() { defaultFont_->OnChange = nullptr; }

// --- properties ---------------------------------------------------------------------------------

void TspSkinCustomEdit::SetDefaultColor(TColor value) {
  defaultColor_ = value;
  if (!Skinned()) Invalidate();
}

void TspSkinCustomEdit::SetDefaultFont(const TFont* value) {
  defaultFont_->Assign(value);
  if (!Skinned()) Font()->Assign(value);
}

// Zero or a negative width is stored but means that no width is imposed; ChangeSkinData applies
// the same test when a skin goes away.
void TspSkinCustomEdit::SetDefaultWidth(int value) {
  defaultWidth_ = value;
  if (!Skinned() && value > 0) SetWidth(value);
}

// The given height is applied as it stands only with UseSkinFont set. Otherwise the height follows
// the font through CalcEditHeight, and the value is merely kept.
void TspSkinCustomEdit::SetDefaultHeight(int value) {
  defaultHeight_ = value;
  if (Skinned() || value <= 0) return;
  if (UseSkinFont) SetHeight(value);
  else AdjustEditHeight();
}

void TspSkinCustomEdit::SetButtonMode(bool value) {
  buttonMode_ = value;
  // The record name follows the mode only while designing. During loading the name being streamed
  // in must not be replaced.
  if (ComponentState().Contains(csDesigning) && !ComponentState().Contains(csLoading))
    SkinDataName = value ? "buttonedit" : "edit";
  // The client area is narrower with a button, and a new window makes Windows ask for that area
  // again through WM_NCCALCSIZE.
  RecreateWnd();
}

// The free notification keeps skinData_ from dangling: Notification clears it when the skin is
// destroyed. A null or empty skin is stored without restyling the edit.
void TspSkinCustomEdit::SetSkinData(TspSkinData* value) {
  if (skinData_) skinData_->RemoveFreeNotification(this);
  skinData_ = value;
  if (skinData_) skinData_->FreeNotification(this);
  if (skinData_ && !skinData_->Empty && !ComponentState().Contains(csDesigning)) ChangeSkinData();
}

void TspSkinCustomEdit::SetAlphaBlend(bool value) {
  if (alphaBlend_ == value) return;
  alphaBlend_ = value;
  // Frame and client are blended in separate paints, so both have to be refreshed.
  InvalidateNC();
  Invalidate();
}

void TspSkinCustomEdit::SetAlphaBlendValue(std::uint8_t value) {
  alphaBlendValue_ = value;
  if (!alphaBlend_) return;
  InvalidateNC();
  Invalidate();
}

void TspSkinCustomEdit::SetAlignment(TAlignment value) {
  if (alignment_ == value) return;
  alignment_ = value;
  // Alignment is a window style that CreateParams sets, so the window is created anew to take it.
  RecreateWnd();
}

bool TspSkinCustomEdit::ClientRecordFits(const TspDataSkinControl& record) const {
  return dynamic_cast<const TspDataSkinEditControl*>(&record) != nullptr;
}

void TspSkinCustomEdit::Notification(TComponent* component, TOperation operation) {
  TspCustomEdit::Notification(component, operation);
  // record_ and picture_ point into the skin's own data and must be dropped together with it.
  if (operation == opRemove && component == skinData_) {
    skinData_ = nullptr;
    record_ = nullptr;
    picture_ = nullptr;
    recordIndex_ = -1;
  }
}

void TspSkinCustomEdit::Loaded() {
  TspCustomEdit::Loaded();
  if (skinData_ && skinData_->ResourceStrData()) Font()->SetCharset(TFontCharset(skinData_->ResourceStrData()->CharSet));
}

// --- skin ---------------------------------------------------------------------------------------

void TspSkinCustomEdit::GetSkinData() {
  recordIndex_ = SkinControls::LookupRecord(skinData_, SkinDataName);
  if (recordIndex_ == -1) {
    record_ = nullptr;
    picture_ = nullptr;
    return;
  }
  // A record of another kind keeps the index and lends nothing.
  auto* record = dynamic_cast<const TspDataSkinEditControl*>(skinData_->ControlRecords[std::size_t(recordIndex_)].get());
  if (!record) {
    record_ = nullptr;
    picture_ = nullptr;
    return;
  }
  record_ = record;
  // The picture can be null although the record is valid, when the index is out of range or the
  // bitmap is empty. Painting therefore tests picture_ separately.
  picture_ = PictureAt(*skinData_, record->pictureindex);
}

TColor TspSkinCustomEdit::SkinFontColor() const { return record_ ? record_->fontcolor : defaultFont_->Color(); }
TColor TspSkinCustomEdit::SkinActiveFontColor() const {
  return record_ ? record_->activefontcolor : defaultFont_->Color();
}
TColor TspSkinCustomEdit::SkinDisabledFontColor() const { return record_ ? record_->disabledfontcolor : clGrayText; }

// Disabled wins over everything else, then the unskinned colour, then hover or focus. A disabled
// edit under the mouse thus keeps its disabled colour.
void TspSkinCustomEdit::ApplyFontColor() {
  if (!Enabled()) Font()->SetColor(Skinned() ? SkinDisabledFontColor() : clGrayText);
  else if (!Skinned()) Font()->SetColor(defaultFont_->Color());
  else Font()->SetColor(hasFocus_ || mouseIn_ ? SkinActiveFontColor() : SkinFontColor());
}

// Restyles the edit after a skin change. The order matters: the lookup comes first, then the font
// and size, then the new window, and last the colour, which the font assignment may have
// overwritten.
void TspSkinCustomEdit::ChangeSkinData() {
  GetSkinData();
  if (!Skinned()) {
    Font()->Assign(defaultFont_.get());
    if (defaultWidth_ > 0) SetWidth(defaultWidth_);
    if (defaultHeight_ > 0) SetHeight(defaultHeight_);
  } else if (UseSkinFont) {
    Font()->SetName(record_->fontname);
    Font()->SetStyle(record_->fontstyle);
    // With the skin's font the height is fixed by the picture, and SetBounds enforces the same
    // value.
    SetHeight(RectHeight(record_->skinrect));
    Font()->SetHeight(record_->fontheight);
  } else {
    Font()->Assign(defaultFont_.get());
  }
  // Set after the branches above, since assigning the default font brings its own charset along.
  if (skinData_ && skinData_->ResourceStrData()) Font()->SetCharset(TFontCharset(skinData_->ResourceStrData()->CharSet));
  else Font()->SetCharset(defaultFont_->Charset());
  RecreateWnd();
  ApplyFontColor();
  if (!UseSkinFont) AdjustEditHeight();
  InvalidateNC();
  Invalidate();
}

// --- geometry -----------------------------------------------------------------------------------

void TspSkinCustomEdit::CalcRects() {
  const int w = Width(), h = Height();
  if (!Skinned()) {
    if (buttonMode_) {
      // The button is a square as wide as the edit is high. At 120 by 20 it spans 100 to 120, and
      // the text area runs from 2 to 98 across and 2 to 18 down.
      buttonRect_ = Rect(w - h, 0, w, h);
      editRect_ = Rect(2, 2, buttonRect_.left - 2, h - 2);
    } else {
      buttonRect_ = TRect{};
      editRect_ = Rect(2, 2, w - 2, h - 2);
    }
    return;
  }
  const TRect& skin = record_->skinrect;
  // The extra width over the skin picture. With a skin 100 wide and an edit of 150 it is 50, so a
  // client right edge of 96 becomes 146.
  const int dw = w - RectWidth(skin);
  const int rightPart = RectWidth(skin) - record_->righttoppoint.x;
  editRect_ = record_->clientrect;
  editRect_.right += dw;
  buttonRect_ = record_->buttonrect;
  // A button in the fixed right piece moves with the right edge; one left of it stays.
  if (buttonRect_.left >= RectWidth(skin) - rightPart) buttonRect_ = Moved(buttonRect_, dw, 0);
  // Without the skin's font the height may differ from the picture's. The top edges stay and the
  // bottom edges take up the difference.
  if (!UseSkinFont) {
    const int dh = h - RectHeight(skin);
    editRect_.bottom += dh;
    buttonRect_.bottom += dh;
  }
}

// Measures the current font on a screen DC, which works before the edit has a window. The margins
// are what the frame takes above and below: with a skin 22 high, a client of 16 and a text height
// of 14 the result is 14 + 6 = 20.
int TspSkinCustomEdit::CalcEditHeight() {
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, Font()->Handle());
  TEXTMETRIC metrics{};
  GetTextMetrics(dc, &metrics);
  // The font must be selected out again before the DC is released.
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  // The 4 is the two-pixel border at top and bottom that CalcRects uses without a skin.
  const int margins = Skinned() ? RectHeight(record_->skinrect) - RectHeight(record_->clientrect) : 4;
  return int(metrics.tmHeight) + margins;
}

void TspSkinCustomEdit::AdjustEditHeight() { SetHeight(CalcEditHeight()); }

// On a change of size the requested height is replaced: by the skin's height with UseSkinFont,
// else by the font's. Without a skin but with UseSkinFont the caller's height stands. A pure move
// passes through unchanged.
void TspSkinCustomEdit::SetBounds(int left, int top, int width, int height) {
  GetSkinData();
  if ((width != Width() || height != Height()) && !(!Skinned() && UseSkinFont)) {
    height = Skinned() && UseSkinFont ? RectHeight(record_->skinrect) : CalcEditHeight();
  }
  TspCustomEdit::SetBounds(left, top, width, height);
  Invalidate();
  InvalidateNC();
}

void TspSkinCustomEdit::CreateParams(TCreateParams& params) {
  TspCustomEdit::CreateParams(params);
  params.ExStyle &= ~DWORD(WS_EX_TRANSPARENT);
  params.Style &= ~DWORD(WS_BORDER);
  // Indexed by TAlignment, whose order is left, right, centre, so the entries must keep that
  // order.
  static constexpr DWORD kAlignStyles[] = {ES_LEFT, ES_RIGHT, ES_CENTER};
  params.Style |= kAlignStyles[alignment_];
}

// --- painting -----------------------------------------------------------------------------------

void TspSkinCustomEdit::Invalidate() {
  // RDW_ERASE is needed because background and text are both drawn in answer to WM_ERASEBKGND;
  // without it the old background would stay.
  if (Parent() && HandleAllocated()) RedrawWindow(Handle(), nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE);
}

void TspSkinCustomEdit::InvalidateNC() {
  // Sent rather than posted, so the frame is repainted before this returns.
  if (Parent() && HandleAllocated()) SendMessage(Handle(), WM_NCPAINT, 0, 0);
}

// Reads record_ without a test, so callers first make sure that there is a record. A non-null
// picture_ is enough proof, as GetSkinData sets it only along with one.
TRect TspSkinCustomEdit::StateRect() {
  return mouseIn_ || hasFocus_ ? Or(record_->activeskinrect, record_->skinrect) : record_->skinrect;
}

// Paints the whole frame into a window DC through an off-screen bitmap, which also carries the
// alpha blending.
void TspSkinCustomEdit::PaintFrame(HDC dc) {
  if (Width() <= 0 || Height() <= 0) return;
  GetSkinData();
  CalcRects();
  TCanvas canvas;
  canvas.SetHandle(dc);
  // The off-screen picture covers the whole window, so the client is clipped out to keep the text
  // from being overwritten.
  ExcludeClipRect(dc, editRect_.left, editRect_.top, editRect_.right, editRect_.bottom);
  SkinControls::PaintOffscreen(
      this, &canvas,
      [this](TBitmap* b) {
        // The skin's own height needs stretching across only; any other height needs the nine-part
        // picture.
        if (!Skinned() || UseSkinFont) DrawFrame(b);
        else DrawNinePartFrame(b);
      },
      alphaBlend_, alphaBlendValue_);
  // The DC is only borrowed, so the canvas lets go of it before it is destroyed.
  canvas.SetHandle(nullptr);
}

void TspSkinCustomEdit::DrawFrame(TBitmap* bitmap) {
  TCanvas* c = bitmap->Canvas();
  if (!Skinned()) {
    // The border stops where the button begins: at 120 by 20 with a button, b is 20 and the
    // outline covers 0 to 100.
    const int b = buttonMode_ ? Width() - buttonRect_.left : 0;
    const TRect outer = Rect(0, 0, Width() - b, Height());
    Outline(c, StylePainter::DrawFrame(c, outer, TspSkinBorderStyle::bvFrame), clBtnFace);
    if (buttonMode_)
      StylePainter::DrawButtonFace(c, buttonRect_, {.hot = buttonActive_, .pressed = buttonActive_ && buttonPressed_});
    return;
  }
  if (!picture_) return;
  const TRect state = StateRect();
  const int rightPart = RectWidth(record_->skinrect) - record_->righttoppoint.x;
  auto face = std::make_unique<TBitmap>();
  // The left and right ends keep their width and the middle fills the rest of Width().
  SPUtils::CreateHSkinImage(record_->lefttoppoint.x, rightPart, face.get(), picture_, state, Width(),
                            RectHeight(state), record_->stretcheffect);
  c->Draw(0, 0, face.get());
  if (!buttonMode_) return;
  // An empty overlay leaves the button as the base picture shows it, which is the idle look. The
  // disabled picture is tried first, then pressed, then hover.
  TRect overlay{};
  if (!Enabled() && !Empty(record_->unenabledbuttonrect)) overlay = record_->unenabledbuttonrect;
  else if (buttonPressed_ && buttonActive_) overlay = Or(record_->downbuttonrect, record_->activebuttonrect);
  else if (buttonActive_) overlay = record_->activebuttonrect;
  if (!Empty(overlay)) c->CopyRect(buttonRect_, picture_->Canvas(), overlay);
}

void TspSkinCustomEdit::DrawNinePartFrame(TBitmap* bitmap) {
  if (picture_) SPUtils::CreateStretchImage(bitmap, picture_, StateRect(), record_->clientrect, false);
  if (!buttonMode_) return;
  // Here the button has a record of its own, since its height varies with the edit. Without that
  // record no button is drawn.
  if (const TspDataSkinButtonControl* button = SkinBoxCtrls::EditButtonRecord(skinData_))
    SkinBoxCtrls::DrawResizeButton(*skinData_, *button, bitmap->Canvas(), buttonRect_, buttonActive_, buttonPressed_);
}

// Paints the client background into a DC whose origin is the client's corner, so it works with the
// size of editRect_ rather than its position.
void TspSkinCustomEdit::DrawEditBackground(HDC dc) {
  GetSkinData();
  CalcRects();
  const int w = RectWidth(editRect_), h = RectHeight(editRect_);
  if (w < 1 || h < 1) return;
  TCanvas canvas;
  canvas.SetHandle(dc);
  auto fill = [this, w, h](TBitmap* target) {
    TCanvas* c = target->Canvas();
    if (!Skinned() || !picture_) {
      c->Brush()->SetColor(Skinned() ? clWindow : defaultColor_);
      c->FillRect(Rect(0, 0, target->Width(), target->Height()));
      return;
    }
    const TRect state = StateRect();
    const TRect& client = record_->clientrect;
    // clientrect is relative to the skin rectangle, so it is moved to the state's place in the
    // picture. A state at 0, 40 and a client of 4, 3, 96, 19 give a source of 4, 43, 96, 59.
    const TRect source = Rect(state.left + client.left, state.top + client.top, state.left + client.right,
                              state.top + client.bottom);
    const int skinWidth = RectWidth(record_->skinrect);
    const int rightPart = skinWidth - record_->righttoppoint.x;
    auto piece = std::make_unique<TBitmap>();
    // Only the part of each fixed end that lies inside the client counts. With a left end of 10
    // and a client starting at 4, 6 pixels remain; if the client starts beyond the end, the result
    // is held at 0.
    SPUtils::CreateHSkinImage(std::max(0, record_->lefttoppoint.x - client.left),
                              std::max(0, client.right + rightPart - skinWidth), piece.get(), picture_, source, w,
                              RectHeight(source), record_->stretcheffect);
    if (UseSkinFont) c->Draw(0, 0, piece.get());
    else c->StretchDraw(Rect(0, 0, w, h), piece.get());
  };
  auto buffer = std::make_unique<TBitmap>();
  buffer->SetSize(w, h);
  fill(buffer.get());
  if (alphaBlend_) {
    auto parent = std::make_unique<TBitmap>();
    parent->SetSize(w, h);
    // The parent's image under the client area, in client coordinates.
    auto whole = std::make_unique<TBitmap>();
    whole->SetSize(Width(), Height());
    SPUtils::GetParentImage(this, whole->Canvas());
    parent->Canvas()->Draw(-editRect_.left, -editRect_.top, whole.get());
    TspEffectBmp a(buffer->Handle());
    TspEffectBmp b(parent->Handle());
    // The factor is the parent's share: 255 gives 0.0 and shows the skin alone, 51 gives 0.8 and
    // lets the parent dominate.
    a.Morph(&b, 1.0 - double(alphaBlendValue_) / 255.0);
    a.Draw(dc, 0, 0);
  } else {
    canvas.Draw(0, 0, buffer.get());
  }
  canvas.SetHandle(nullptr);
}

// Draws the text of a disabled edit by hand, so that it gets the skin's disabled colour. The
// background must already be in the DC.
void TspSkinCustomEdit::DrawDisabledText(HDC dc) {
  GetSkinData();
  CalcRects();
  TCanvas canvas;
  canvas.SetHandle(dc);
  TFont* font = canvas.Font();
  if (Skinned() && UseSkinFont) {
    font->SetName(record_->fontname);
    font->SetHeight(record_->fontheight);
    font->SetStyle(record_->fontstyle);
  } else {
    font->Assign(defaultFont_.get());
  }
  font->SetColor(Skinned() ? SkinDisabledFontColor() : clGrayText);
  if (skinData_ && skinData_->ResourceStrData()) font->SetCharset(TFontCharset(skinData_->ResourceStrData()->CharSet));
  else font->SetCharset(defaultFont_->Charset());
  const TRect r = Rect(0, 0, RectWidth(editRect_), RectHeight(editRect_));
  // A password shows as stars, one for each char in the string, so the text itself does not reach
  // the canvas.
  const std::string text = PasswordChar() ? std::string(Text().size(), '*') : Text();
  const int textWidth = canvas.TextWidth(text);
  // With a client 100 wide and a text of 40, x is 2 for left, 59 for right and 30 for centre. Text
  // wider than the client gives a negative x when right-aligned, so its end stays visible.
  int x = 2;
  if (alignment_ == taRightJustify) x = RectWidth(r) - 1 - textWidth;
  if (alignment_ == taCenter) x = RectWidth(r) / 2 - textWidth / 2;
  // A clear brush leaves the background between the letters as it is.
  canvas.Brush()->SetStyle(bsClear);
  canvas.TextRect(r, x, 0, text);
  canvas.SetHandle(nullptr);
}

// --- the edit button ----------------------------------------------------------------------------

TPoint TspSkinCustomEdit::WindowPoint(LPARAM screen) {
  // The signed macros keep coordinates right on monitors left of or above the main one. The
  // client's offset inside the window is then added, so the point can be compared with the
  // rectangles from CalcRects.
  TPoint p = ScreenToClient(Point(GET_X_LPARAM(screen), GET_Y_LPARAM(screen)));
  if (Skinned()) return Point(p.x + record_->clientrect.left, p.y + record_->clientrect.top);
  return Point(p.x + 2, p.y + 2);
}

void TspSkinCustomEdit::ClearButtonLooks() {
  if (!buttonPressed_ && !buttonActive_) return;
  buttonPressed_ = buttonActive_ = false;
  InvalidateNC();
  Invalidate();
}

// Returns true when the message is fully answered and false when Dispatch should go on with it.
// The hit code given for WM_NCHITTEST comes back from Windows as WParam of the non-client mouse
// messages below.
bool TspSkinCustomEdit::HandleButtonMessage(TMessage& message) {
  switch (message.Msg) {
    case WM_NCHITTEST: {
      GetSkinData();
      const TPoint p = WindowPoint(message.LParam);
      CalcRects();
      if (Contains(buttonRect_, p)) message.Result = kButtonHit;
      else if (!Contains(editRect_, p)) message.Result = kFrameHit;
      else return false;
      return true;
    }
    case WM_NCMOUSEMOVE: {
      const bool over = message.WParam == WPARAM(kButtonHit);
      // The frame is not the class library's client: its leave is tracked here.
      TRACKMOUSEEVENT track{};
      track.dwFlags = TME_LEAVE | TME_NONCLIENT;
      track.hwndTrack = Handle();
      TrackMouseEvent(&track);
      // Repaints only when the hover state flips, not on each mouse move.
      if (over != buttonActive_) {
        buttonActive_ = over;
        InvalidateNC();
      }
      DefaultHandler(message);
      return true;
    }
    case WM_NCMOUSELEAVE: {
      POINT cursor{};
      GetCursorPos(&cursor);
      // This leave also arrives when the mouse moves from the frame into the client of the same
      // window. That case is left to WM_MOUSEMOVE.
      if (WindowFromPoint(cursor) != Handle()) ClearButtonLooks();
      return true;
    }
    case WM_MOUSEMOVE:
      TspCustomEdit::Dispatch(message);
      // The mouse has moved from the button into the text, so hover ends; a button still held down
      // keeps its look.
      if (buttonActive_ && !buttonPressed_) {
        buttonActive_ = false;
        InvalidateNC();
      }
      return true;
    case WM_NCLBUTTONDOWN:
    // The second press of a quick pair arrives as a double click and has to count as a press, or
    // every other fast click would be lost.
    case WM_NCLBUTTONDBLCLK:
      if (message.WParam != WPARAM(kButtonHit)) return false;
      buttonPressed_ = true;
      buttonActive_ = true;
      InvalidateNC();
      return true;
    case WM_NCLBUTTONUP: {
      if (message.WParam != WPARAM(kButtonHit)) {
        // A release on the frame ends a press without a click.
        if (buttonPressed_) {
          buttonPressed_ = false;
          InvalidateNC();
        }
        return false;
      }
      // A click needs both press and release on the button. A release whose press began elsewhere
      // is swallowed without calling the handler.
      const bool wasPressed = buttonPressed_;
      buttonPressed_ = false;
      InvalidateNC();
      if (!wasPressed) return true;
      if (!Focused() && CanFocus()) SetFocus();
      // Runs after the pressed look is cleared and repainted, so a handler that opens a dialog
      // does not leave the button drawn down.
      if (OnButtonClick) OnButtonClick(this);
      return true;
    }
    default:
      return false;
  }
}

// --- messages -----------------------------------------------------------------------------------

void TspSkinCustomEdit::Dispatch(TMessage& message) {
  if (buttonMode_ && !ComponentState().Contains(csDesigning) && HandleButtonMessage(message)) return;
  switch (message.Msg) {
    case WM_NCCALCSIZE: {
      GetSkinData();
      auto* r = reinterpret_cast<RECT*>(message.LParam);
      // With a nonzero WParam the parameter is a larger structure whose first rectangle is the
      // proposed window; otherwise it is that rectangle itself.
      if (message.WParam) r = &reinterpret_cast<NCCALCSIZE_PARAMS*>(message.LParam)->rgrc[0];
      if (!Skinned()) {
        r->left += 2;
        r->top += 2;
        r->bottom -= 2;
        // Top and bottom are already cut by 4, which is added back to get the full height as the
        // button's width. For a height of 20 this is 16 + 4 + 2 = 22, matching editRect_ in
        // CalcRects.
        r->right -= buttonMode_ ? (r->bottom - r->top + 4) + 2 : 2;
      } else {
        const TRect& skin = record_->skinrect;
        const TRect& client = record_->clientrect;
        r->left += client.left;
        r->top += client.top;
        // The margins stay those of the picture: a skin 100 wide with its client ending at 96
        // takes 4 pixels at the right of any width.
        r->right -= RectWidth(skin) - client.right;
        r->bottom -= RectHeight(skin) - client.bottom;
      }
      message.Result = 0;
      return;
    }
    case WM_NCPAINT:
      SkinControls::PaintOnWindowDC(Handle(), [this](HDC dc) { PaintFrame(dc); });
      message.Result = 0;
      return;
    case CM_BENCPAINT:
      if (SkinControls::AnswerFramePaint(message, [this](HDC dc) { PaintFrame(dc); })) return;
      break;
    case WM_ERASEBKGND: {
      HDC dc = reinterpret_cast<HDC>(message.WParam);
      DrawEditBackground(dc);
      // The text follows at once in the same DC, so the fresh background is not seen without it. A
      // nonzero WParam marks a paint into a given DC.
      Perform(WM_PAINT, message.WParam, 0);
      message.Result = 1;
      return;
    }
    case WM_PAINT:
      // An enabled edit draws its own text; only the disabled one is drawn here.
      if (Enabled()) break;
      if (message.WParam) {
        DrawDisabledText(reinterpret_cast<HDC>(message.WParam));
      } else {
        PAINTSTRUCT ps{};
        // BeginPaint also validates the update region; without it Windows would keep sending
        // WM_PAINT.
        HDC dc = BeginPaint(Handle(), &ps);
        DrawDisabledText(dc);
        EndPaint(Handle(), &ps);
      }
      message.Result = 0;
      return;
    case WM_SIZE:
      TspCustomEdit::Dispatch(message);
      InvalidateNC();
      return;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      // The window layer still names this window as the focus while it is told of the loss.
      hasFocus_ = message.Msg == WM_SETFOCUS;
      TspCustomEdit::Dispatch(message);
      InvalidateNC();
      Invalidate();
      // Under the mouse the active colour is already set and stays when the focus goes.
      if (Skinned() && !mouseIn_) Font()->SetColor(message.Msg == WM_SETFOCUS ? SkinActiveFontColor() : SkinFontColor());
      return;
    case CM_MOUSEENTER:
      TspCustomEdit::Dispatch(message);
      mouseIn_ = true;
      // A focused edit already has the active look, so entering or leaving with the mouse changes
      // no colours.
      if (!hasFocus_ && Skinned()) {
        Font()->SetColor(SkinActiveFontColor());
        InvalidateNC();
        Invalidate();
      }
      if (OnMouseEnter) OnMouseEnter(this);
      return;
    case CM_MOUSELEAVE:
      TspCustomEdit::Dispatch(message);
      mouseIn_ = false;
      if (!hasFocus_ && Skinned()) {
        Font()->SetColor(SkinFontColor());
        InvalidateNC();
        Invalidate();
      }
      ClearButtonLooks();
      if (OnMouseLeave) OnMouseLeave(this);
      return;
    case CM_ENABLEDCHANGED:
      TspCustomEdit::Dispatch(message);
      // The lookup comes first because ApplyFontColor reads its colours from the record.
      GetSkinData();
      ApplyFontColor();
      Invalidate();
      return;
    case CM_FONTCHANGED:
      TspCustomEdit::Dispatch(message);
      // With the skin's font the height comes from the record, and during loading further
      // properties may still change it.
      if (UseSkinFont || ComponentState().Contains(csLoading)) return;
      AdjustEditHeight();
      if (!Skinned()) RecreateWnd();
      return;
    default:
      break;
  }
  TspCustomEdit::Dispatch(message);
}
