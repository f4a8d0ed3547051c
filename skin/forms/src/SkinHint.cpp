// Skinned tooltips: sizing around the text, the mask region, the skinned or tooltip face, blending and the
// delayed hint of skin objects and menu items.
#include "SkinFrames.h"
#include "skin/data/ResourceStrData.h"
#include "skin/data/WindowRecords.h"
#include "skin/forms/SkinHint.h"

#include <algorithm>
#include <vector>

#include "skin/data/SkinPictures.h"
#include "skin/draw/EffectBmp.h"
#include "skin/draw/PlatformChecks.h"
#include "skin/draw/SkinImage.h"
#include "skin/draw/SkinRegion.h"
#include "vcl/Bitmap.h"
#include "vcl/Timer.h"
#include "win32/Gdi.h"
#include "win32/Icons.h"
#include "win32/Screen.h"
#include "win32/Text.h"

using namespace SPUtils;

namespace {
// The one component whose handler sits in Application->OnShowHint, so that it can take it back.
TspSkinHint* gShowHintOwner = nullptr;

// DT_CALCRECT only grows the rectangle to fit and draws nothing. It measures with the font the
// canvas has now, so PrepareFont has to run first. Without a word-break flag, only line breaks in
// the text start a new row, and Paint draws with no such flag either, so both agree on the extent.
TRect MeasureText(TCanvas* C, const std::string& S) {
  TRect r{0, 0, 0, 0};
  DrawText(C->Handle(), S.c_str(), -1, &r, DT_CALCRECT);
  return r;
}
}  // namespace

// --- the window ---------------------------------------------------------------------------------

TspSkinHintWindow::TspSkinHintWindow(TComponent* AOwner) : THintWindow(AOwner), screen_(std::make_unique<TBitmap>()) {}

TspSkinHintWindow::~TspSkinHintWindow() = default;

// The border style goes because Paint covers the whole window itself, frame included.
void TspSkinHintWindow::CreateParams(TCreateParams& params) {
  THintWindow::CreateParams(params);
  params.Style &= ~DWORD(WS_BORDER);
  if (CheckWXP()) params.WindowClass.style |= kDropShadowClassStyle;
}

// Both messages are swallowed since Paint copies a finished picture over the full window. Letting
// the background be erased first would make the hint flicker.
void TspSkinHintWindow::Dispatch(TMessage& message) {
  if (message.Msg == WM_NCPAINT) return;
  if (message.Msg == WM_ERASEBKGND) {
    message.Result = 1;
    return;
  }
  THintWindow::Dispatch(message);
}

// The search covers only components owned by the main form and stops at the first active one. With
// no application, main form or active component it returns null, and ActivateHint then shows
// nothing.
TspSkinHint* TspSkinHintWindow::FindHintComponent() {
  TCustomForm* form = Application ? Application->MainForm() : nullptr;
  if (!form) return nullptr;
  for (int i = 0; i < form->ComponentCount(); ++i)
    if (auto* hint = dynamic_cast<TspSkinHint*>(form->Components(i)); hint && hint->Active()) return hint;
  return nullptr;
}

TBitmap* TspSkinHintWindow::FramePicture() const {
  return Record() ? SkinForms::SkinPicture(skin_, Record()->windowpictureindex) : nullptr;
}

TBitmap* TspSkinHintWindow::MaskPicture() const {
  return Record() ? SkinForms::SkinPicture(skin_, Record()->maskpictureindex) : nullptr;
}

// Used for measuring in ActivateHint and again for drawing in Paint, so that the text fits the
// size worked out for it. hint_ must be set before the call.
void TspSkinHintWindow::PrepareFont(TCanvas* C) {
  TspDataSkinHintWindow* record = Record();
  if (record && hint_->UseSkinFont) {
    C->Font()->SetName(record->fontname);
    C->Font()->SetHeight(record->fontheight);
    C->Font()->SetStyle(record->fontstyle);
  } else {
    C->Font()->Assign(hint_->DefaultFont());
  }
  // The charset is set after the name or the Assign above, which would otherwise replace it. The
  // skin's charset applies even when its font is not used.
  TspSkinData* data = hint_->SkinData();
  if (data && data->ResourceStrData())
    C->Font()->SetCharset(TFontCharset(data->ResourceStrData()->CharSet));
  else
    C->Font()->SetCharset(hint_->DefaultFont()->Charset());
  C->Font()->SetColor(record ? record->fontcolor : TColor(clInfoText));
}

// Turns the text extent into the window size and, with a skin, leaves the moved corner points and
// client area for SetHintWindowRegion and Paint.
void TspSkinHintWindow::CalcHintSize(TCanvas* Cnvs, const std::string& S, int& W, int& H) {
  const TRect text = MeasureText(Cnvs, S);
  W = text.right - text.left;
  H = text.bottom - text.top;
  TBitmap* picture = FramePicture();
  if (!picture) {
    // Two pixels on each side, the same margin Paint leaves around the text in the plain look.
    W += 4;
    H += 4;
    return;
  }
  const TspDataSkinHintWindow& r = *Record();
  const int pw = picture->Width(), ph = picture->Height();
  // The borders around the client area are added to the text, but the window never gets smaller
  // than the picture. With a picture 100 wide and a client area from 10 to 90, text of 120 gives
  // 120 + 10 + 100 - 90 = 140, while text of 30 gives 50 and is raised to 100.
  W = std::max(W + r.clientrect.left + pw - r.clientrect.right, pw);
  H = std::max(H + r.clientrect.top + ph - r.clientrect.bottom, ph);
  const SkinForms::ResizedFrame f =
      SkinForms::ResizeFrame(r.lefttoppoint, r.righttoppoint, r.leftbottompoint, r.rightbottompoint, r.clientrect, pw, ph, W, H);
  newLTPoint_ = f.LT, newRTPoint_ = f.RT, newLBPoint_ = f.LB, newRBPoint_ = f.RB;
  newClRect_ = f.Client;
}

// Only the left and top of Rect count, as the size comes from the text. The order matters: the
// skin choice decides the font, the font decides the size, and the size decides the position, the
// region and the saved screen.
void TspSkinHintWindow::ActivateHint(TRect Rect, const std::string& AHint) {
  hint_ = FindHintComponent();
  if (!hint_) return;
  TspSkinData* data = hint_->SkinData();
  skin_ = data && !data->Empty && data->HintWindow && data->HintWindow->windowpictureindex != -1 ? data : nullptr;
  // A frame index past the pictures gives the tooltip look, as an unset one does.
  if (skin_ && !FramePicture()) skin_ = nullptr;
  PrepareFont(Canvas());
  SetCaption(AHint);
  int W = 0, H = 0;
  CalcHintSize(Canvas(), AHint, W, H);
  if (!skin_) newClRect_ = TRect{0, 0, W, H};
  Rect.right = Rect.left + W;
  Rect.bottom = Rect.top + H;
  // A hint that would cross the edge moves to the other side of its starting point with a gap of
  // 2. On a screen 1920 wide, a hint of 100 at 1900 would end at 2000, so it moves to 1798 and
  // ends at 1898.
  if (Rect.right > GetSystemMetrics(SM_CXSCREEN)) {
    Rect.left -= W + 2;
    Rect.right -= W + 2;
  }
  if (Rect.bottom > GetSystemMetrics(SM_CYSCREEN)) {
    Rect.top -= H + 2;
    Rect.bottom -= H + 2;
  }
  SetBounds(Rect.left, Rect.top, W, H);
  HandleNeeded();
  if (hint_->AlphaBlendSupport()) {
    // alphaBlend_ and alphaBlendValue_ hold what the window was last given, so the style and the
    // opacity are touched only when the component's settings differ from them.
    if (hint_->AlphaBlend != alphaBlend_) {
      const LONG ex = GetWindowLong(Handle(), GWL_EXSTYLE);
      if (hint_->AlphaBlend) {
        // The layered style has to be on the window before an opacity can take effect.
        SetWindowLong(Handle(), GWL_EXSTYLE, ex | WS_EX_LAYERED);
        SetAlphaBlendTransparent(Handle(), hint_->AlphaBlendValue);
        alphaBlendValue_ = hint_->AlphaBlendValue;
      } else {
        SetWindowLong(Handle(), GWL_EXSTYLE, ex & ~LONG(WS_EX_LAYERED));
      }
      alphaBlend_ = hint_->AlphaBlend;
    }
    if (alphaBlend_ && alphaBlendValue_ != hint_->AlphaBlendValue) {
      SetAlphaBlendTransparent(Handle(), hint_->AlphaBlendValue);
      alphaBlendValue_ = hint_->AlphaBlendValue;
    }
  } else if (hint_->AlphaBlend) {
    // Taken before the window shows, so the picture is of what lies under it.
    if (IsWindowVisible(Handle())) ShowWindow(Handle(), SW_HIDE);
    // Paint blends only while this picture has exactly the window's size, so it is resized for
    // each hint.
    screen_->SetSize(W, H);
    GetScreenImage(Rect.left, Rect.top, screen_.get());
  }
  // Comes after SetBounds and CalcHintSize, because the region is built from the final width,
  // height and frame points.
  SetHintWindowRegion();
  // SWP_NOACTIVATE leaves the focus where the user is working.
  SetWindowPos(Handle(), HWND_TOPMOST, Rect.left, Rect.top, W, H, SWP_SHOWWINDOW | SWP_NOACTIVATE);
  TControl::SetVisible(true);
  Invalidate();
}

void TspSkinHintWindow::SetHintWindowRegion() {
  TBitmap* mask = skin_ ? MaskPicture() : nullptr;
  if (mask) {
    const TspDataSkinHintWindow& r = *Record();
    HRGN region = nullptr;
    CreateSkinRegion(region, {r.lefttoppoint, r.righttoppoint, r.leftbottompoint, r.rightbottompoint, r.clientrect},
                     {newLTPoint_, newRTPoint_, newLBPoint_, newRBPoint_, newClRect_}, mask, Width(), Height());
    // The window takes the region and deletes the one it had.
    SetWindowRgn(Handle(), region, TRUE);
    // Kept only as a sign that a region is in force. The handle belongs to the window by now and
    // must not be deleted or reused here.
    rgn_ = region;
  } else if (rgn_) {
    // A hint without a mask after one with a mask needs the null region, or the old outline would
    // still cut the window.
    SetWindowRgn(Handle(), nullptr, TRUE);
    rgn_ = nullptr;
  }
}

// Everything is drawn into a bitmap in memory and reaches the screen in a single copy at the end.
void TspSkinHintWindow::Paint() {
  if (!hint_) return;
  const int W = Width(), H = Height();
  TBitmap b;
  b.SetSize(W, H);
  TCanvas* c = b.Canvas();
  PrepareFont(c);
  const std::string text = Caption();
  if (TBitmap* picture = skin_ ? FramePicture() : nullptr) {
    const TspDataSkinHintWindow& r = *Record();
    CreateSkinImageBS({.Source = {r.lefttoppoint, r.righttoppoint, r.leftbottompoint, r.rightbottompoint, r.clientrect},
                       .Target = {newLTPoint_, newRTPoint_, newLBPoint_, newRBPoint_, newClRect_},
                       .Stretch = {r.leftstretch, r.topstretch, r.rightstretch, r.bottomstretch, r.stretcheffect,
                                   r.stretchtype}},
                      &b, picture, TRect{0, 0, picture->Width(), picture->Height()}, W, H);
    c->Brush()->SetStyle(bsClear);
    const TRect extent = MeasureText(c, text);
    const int tw = extent.right - extent.left, th = extent.bottom - extent.top;
    // Centres the text in the resized client area: for an area from 10 to 130 and text 100 wide, x
    // is 10 + (120 - 100) / 2 = 20.
    const int x = newClRect_.left + (newClRect_.right - newClRect_.left - tw) / 2;
    const int y = newClRect_.top + (newClRect_.bottom - newClRect_.top - th) / 2;
    TRect place{x, y, x + tw, y + th};
    SetBkMode(c->Handle(), TRANSPARENT);
    DrawText(c->Handle(), text.c_str(), -1, &place, 0);
  } else {
    c->Brush()->SetColor(clInfoBk);
    c->FillRect(TRect{0, 0, W, H});
    c->Brush()->SetColor(clBtnShadow);
    c->FrameRect(TRect{0, 0, W, H});
    c->Brush()->SetStyle(bsClear);
    TRect place{2, 2, W - 2, H - 2};
    SetBkMode(c->Handle(), TRANSPARENT);
    DrawText(c->Handle(), text.c_str(), -1, &place, 0);
  }
  // Stands in for window transparency where the component has no blend support: the face is mixed
  // with the screen picture taken in ActivateHint. The share passed falls as the blend value
  // rises, 0.0 for 255 and 0.2 for 204. The size test skips a screen picture that does not match
  // this hint.
  if (hint_->AlphaBlend && !hint_->AlphaBlendSupport() && screen_->Width() == W && screen_->Height() == H) {
    TspEffectBmp face(b.Handle());
    TspEffectBmp under(screen_->Handle());
    face.Morph(&under, 1.0 - hint_->AlphaBlendValue / 255.0);
    face.Draw(c->Handle(), 0, 0);
  }
  BitBlt(Canvas()->Handle(), 0, 0, W, H, c->Handle(), 0, 0, SRCCOPY);
}

// --- the component ------------------------------------------------------------------------------

TspSkinHint::TspSkinHint(TComponent* AOwner) : TComponent(AOwner), defaultFont_(std::make_unique<TFont>()) {
  // Owned by this component and used for its own hints. The application's hints get separate
  // windows from the factory set below.
  hintWindow_ = new TspSkinHintWindow(this);
  // In the designer the application's own hint settings stay untouched.
  if (ComponentState().Contains(csDesigning) || !Application) return;
  Application->HintWindowClass = [](TComponent* owner) -> THintWindow* { return new TspSkinHintWindow(owner); };
  // Turning hints off and on drops the application's window, so the next hint builds one of the new class.
  Application->SetShowHint(false);
  Application->SetShowHint(true);
  HookShowHint();
  Application->HintShortPause = 100;
}

// The timer goes first since its handler captures this object. The application's handler is
// cleared only if it is still this component's, as another one may have taken it over since.
TspSkinHint::~TspSkinHint() {
  hintTimer_.reset();
  if (gShowHintOwner == this) {
    gShowHintOwner = nullptr;
    if (Application) Application->OnShowHint = nullptr;
  }
}

// The last component to call this gets the application's hint event. The lambda captures this
// object, which is why gShowHintOwner has to follow every change.
void TspSkinHint::HookShowHint() {
  if (!Application) return;
  Application->OnShowHint = [this](std::string& s, bool& canShow, THintInfo& info) { SelfOnShowHint(s, canShow, info); };
  gShowHintOwner = this;
}

void TspSkinHint::SelfOnShowHint(std::string& HintStr, bool& CanShow, THintInfo& HintInfo) {
  if (OnShowHint) OnShowHint(HintStr, CanShow, HintInfo);
}

// Activating one component switches off the others on the main form, so FindHintComponent has one
// candidate there. Their flag is written directly, without going through SetActive. Deactivating
// changes only this flag.
void TspSkinHint::SetActive(bool Value) {
  active_ = Value;
  if (!Value) return;
  if (TCustomForm* form = Application ? Application->MainForm() : nullptr)
    for (int i = 0; i < form->ComponentCount(); ++i)
      if (auto* other = dynamic_cast<TspSkinHint*>(form->Components(i)); other && other != this) other->active_ = false;
  if (!ComponentState().Contains(csDesigning)) HookShowHint();
}

void TspSkinHint::SetSkinData(TspSkinData* Value) {
  skinData_ = Value;
  // Asks to be told when the skin data goes, so that Notification can clear the pointer.
  if (Value) Value->FreeNotification(this);
}

// Outside the designer the value stays false on a platform without layered windows, which leads
// ActivateHint and Paint to the blended screen picture instead.
void TspSkinHint::SetAlphaBlendSupport(bool Value) {
  alphaBlendSupport_ = Value && (CheckW2KWXP() || ComponentState().Contains(csDesigning));
}

void TspSkinHint::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == skinData_) skinData_ = nullptr;
  if (Operation == opRemove && AComponent == hintWindow_) hintWindow_ = nullptr;
}

void TspSkinHint::ActivateHint(TPoint P, const std::string& S) {
  // The empty rectangle carries just the position; the window finds its own size.
  if (hintWindow_) hintWindow_->ActivateHint(TRect{P.x, P.y, P.x, P.y}, S);
}

// Starts the delayed hint. Dropping the old timer first means a new call restarts the wait, so
// quick moves across several items show only the last text.
void TspSkinHint::ActivateHint2(const std::string& S) {
  hintTimer_.reset();
  hintText_ = S;
  hintShown_ = false;
  hintTimer_ = std::make_unique<TTimer>(nullptr);
  hintTimer_->SetInterval(unsigned(std::max(Application ? Application->HintPause : 500, 1)));
  hintTimer_->SetOnTimer([this](TObject* sender) { HintTime(sender); });
}

// One timer serves both waits: its first tick shows the hint and sets the interval to the display
// time, its second tick hides it.
void TspSkinHint::HintTime(TObject*) {
  if (hintShown_) {
    HideHint();  // frees the timer running this handler, which the timer allows
    return;
  }
  POINT cursor;
  GetCursorPos(&cursor);
  ActivateHint(TPoint{cursor.x, cursor.y + GetCursorHeightMargin()}, hintText_);
  hintShown_ = true;
  hintTimer_->SetInterval(unsigned(std::max(Application ? Application->HintHidePause : 2500, 1)));
}

// Also cancels a hint that is still waiting for its first tick, which is why the timer goes before
// the visibility test.
void TspSkinHint::HideHint() {
  hintTimer_.reset();
  hintShown_ = false;
  if (IsVisible()) {
    hintWindow_->TControl::SetVisible(false);
    SetWindowPos(hintWindow_->Handle(), nullptr, 0, 0, 0, 0,
                 SWP_HIDEWINDOW | SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE);
  }
}

bool TspSkinHint::IsVisible() const {
  // The handle is tested for first, because asking for Handle() would create the window.
  return hintWindow_ && hintWindow_->HandleAllocated() && IsWindowVisible(hintWindow_->Handle());
}

// Gives the distance from the hot spot down to the lowest drawn row of the current cursor, so the
// hint starts below the visible shape. If the mask can't be read, the system cursor height less
// the hot spot is used; if there is no icon information, the full height.
int TspSkinHint::GetCursorHeightMargin() const {
  int margin = GetSystemMetrics(SM_CYCURSOR);
  ICONINFO info;
  if (!GetIconInfo(GetCursor(), &info)) return margin;
  BITMAP mask{};
  // Needs a one-bit mask at least as high as it is wide, because the scan below works on blocks of
  // w rows and a shorter mask would take it outside the buffer.
  if (info.hbmMask && GetObject(info.hbmMask, sizeof(mask), &mask) && mask.bmBitsPixel == 1 && mask.bmWidth > 0 &&
      mask.bmHeight >= mask.bmWidth) {
    // Rows in a DIB are padded to four bytes: a width of 32 gives 4 bytes, 48 gives 8.
    const int w = mask.bmWidth, h = mask.bmHeight, row = (w + 31) / 32 * 4;
    BITMAPINFO header{};
    header.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    header.bmiHeader.biWidth = w;
    header.bmiHeader.biHeight = h;  // bottom-up: the mask's top rows come last
    header.bmiHeader.biPlanes = 1;
    header.bmiHeader.biBitCount = 1;
    header.bmiHeader.biCompression = BI_RGB;
    std::vector<std::uint8_t> bits(size_t(row) * size_t(h));
    HDC dc = CreateCompatibleDC(nullptr);
    const bool read = GetDIBits(dc, info.hbmMask, 0, UINT(h), bits.data(), &header, DIB_RGB_COLORS) == h;
    DeleteDC(dc);
    if (read) {
      const size_t square = size_t(row) * size_t(w);
      // The number of whole rows after the first byte in [from, from + square) that differs from `blank`.
      auto rowsAfter = [&](size_t from, std::uint8_t blank) {
        // The rows are stored bottom-up, so the scan meets the lowest drawn row first and the
        // whole rows left after it are those above it. With 32 by 32 and 4 bytes a row, square is
        // 128; a lowest drawn row 20 begins at byte 44, and (128 - 44 - 1) / 4 = 20.
        for (size_t i = 0; i < square; ++i)
          if (bits[from + i] != blank) return int((square - i - 1) / size_t(row));
        return 0;
      };
      // The last block holds the top w rows, the AND mask, where set bits leave the screen as it
      // is.
      margin = rowsAfter(bits.size() - square, 0xFF);
      // A monochrome cursor keeps its XOR mask below the AND mask in the same bitmap. If the AND
      // mask shows nothing drawn, as in a cursor that only inverts, the XOR half is scanned, where
      // zero bits mean no change.
      if (margin == 0 && h >= 2 * w) margin = rowsAfter(bits.size() - 2 * square, 0x00);
    }
  }
  margin -= int(info.yHotspot);
  // GetIconInfo makes copies of both bitmaps for the caller, so they must be deleted or every hint
  // would leak them.
  if (info.hbmMask) DeleteObject(info.hbmMask);
  if (info.hbmColor) DeleteObject(info.hbmColor);
  return margin;
}
