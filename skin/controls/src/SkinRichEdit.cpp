// The skinned rich edit: skin application, the linked bars kept in step and scrolling from them.
#include "skin/controls/SkinRichEdit.h"

#include "skin/controls/ScrollBar.h"
#include "skin/controls/SkinPaint.h"
#include "skin/data/ControlRecords.h"
#include "skin/data/ResourceStrData.h"
#include "skin/data/SkinData.h"
#include "skin/draw/PlatformChecks.h"
#include "vcl/ControlMessages.h"
#include "win32/WindowFrame.h"
#include "win32/Windows.h"

// Applies a skin record's font and colour to a rich edit and mirrors the window's scrolling in two
// linked bars. The window stays the master of the scroll state: after input, a resize or a text
// change UpDateScrollBars reads it and SyncBar passes it to each bar. In the other direction, a
// moved bar sends its position to the window as a scroll message and the bars are then read again.
// recordIndex_ is -1 while no record applies, and then the default font and colour are in force.
TspSkinRichEdit::TspSkinRichEdit(TComponent* owner)
    : TCustomRichEdit(owner), defaultFont_(std::make_unique<TFont>()) {
  defaultFont_->SetName("Arial");
  defaultFont_->SetStyle({});
  defaultFont_->SetHeight(14);
  Font()->Assign(defaultFont_.get());
  // Both native bars are requested because SyncBar and BarHidden take range, position and
  // visibility from them.
  SetScrollBars(ssBoth);
}

TspSkinRichEdit::~TspSkinRichEdit() = default;

bool TspSkinRichEdit::ClientRecordFits(const TspDataSkinControl& record) const {
  return dynamic_cast<const TspDataSkinRichEdit*>(&record) != nullptr;
}

void TspSkinRichEdit::SetSkinData(TspSkinData* value) {
  if (skinData_ && skinData_ != value) skinData_->RemoveFreeNotification(this);
  skinData_ = value;
  // Clearing the skin stops here, so the look applied last stays until the next ChangeSkinData.
  if (!skinData_) return;
  skinData_->FreeNotification(this);
  // An empty skin is held and followed but not applied yet.
  if (!skinData_->Empty && !ComponentState().Contains(csDesigning)) ChangeSkinData();
}

void TspSkinRichEdit::SetDefaultFont(const TFont* value) {
  defaultFont_->Assign(value);
  // The new default is only stored while a skin record is in use; ChangeSkinData assigns it once
  // no record is found.
  if (recordIndex_ == -1 && SkinSupport) Font()->Assign(defaultFont_.get());
}

void TspSkinRichEdit::SetDefaultColor(TColor value) {
  defaultColor_ = value;
  if (recordIndex_ == -1 && SkinSupport) SetColor(value);
}

void TspSkinRichEdit::ChangeSkinData() {
  // A null skin also gives -1, so the branch below that reads skinData_ runs only with a skin
  // present. A record of another type changes neither font nor colour.
  recordIndex_ = SkinControls::LookupRecord(skinData_, SkinDataName);
  if (SkinSupport) {
    if (recordIndex_ == -1) {
      SetColor(defaultColor_);
      Font()->Assign(defaultFont_.get());
    } else if (auto* record =
                   dynamic_cast<const TspDataSkinRichEdit*>(skinData_->ControlRecords[std::size_t(recordIndex_)].get())) {
      TFont* font = Font();
      font->SetName(record->fontname);
      font->SetColor(record->fontcolor);
      font->SetStyle(record->fontstyle);
      font->SetHeight(record->fontheight);
      SetColor(record->bgcolor);
    }
  }
  // The charset follows the font changes above, since assigning the default font would overwrite
  // it.
  if (skinData_ && skinData_->ResourceStrData())
    Font()->SetCharset(TFontCharset(skinData_->ResourceStrData()->CharSet));
  else
    Font()->SetCharset(defaultFont_->Charset());
  UpDateScrollBars();
  // Aligned bars are laid out again by their parent; a bar with alNone keeps the place it was
  // given.
  for (TspSkinScrollBar* bar : {VScrollBar(), HScrollBar()})
    if (bar && bar->Align() != alNone && bar->Parent()) bar->Parent()->Realign();
}

void TspSkinRichEdit::Loaded() {
  // The inherited call ends the loading state. UpDateScrollBars refuses to work before that, so
  // the skin must be applied after it.
  TCustomRichEdit::Loaded();
  ChangeSkinData();
}

void TspSkinRichEdit::Notification(TComponent* component, TOperation operation) {
  TCustomRichEdit::Notification(component, operation);
  if (operation != opRemove) return;
  // The component is being destroyed, so each pointer to it has to go before anything uses it
  // again.
  if (component == skinData_) skinData_ = nullptr;
  vBar_.Forget(component, operation);
  hBar_.Forget(component, operation);
}

void TspSkinRichEdit::Change() {
  TCustomRichEdit::Change();
  UpDateScrollBars();
}

void TspSkinRichEdit::CreateParams(TCreateParams& params) {
  TCustomRichEdit::CreateParams(params);
  // The inherited call has filled in the styles by now, so the frame bits can be taken out of
  // them.
  params.Style &= ~DWORD(WS_BORDER);
  params.ExStyle &= ~DWORD(WS_EX_CLIENTEDGE);
}

void TspSkinRichEdit::Dispatch(TMessage& message) {
  // No non-client area: the window's own bars keep their state but take no room.
  if (message.Msg == WM_NCCALCSIZE) {
    message.Result = 0;
    return;
  }
  TCustomRichEdit::Dispatch(message);
}

void TspSkinRichEdit::WndProc(TMessage& message) {
  // The window handles the message first, so its scroll state is already the new one when the bars
  // read it below.
  TCustomRichEdit::WndProc(message);
  switch (message.Msg) {
    case WM_SIZE:
    case WM_KEYDOWN:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    // The wheel scrolls the window itself: the bars follow it too.
    case WM_MOUSEWHEEL:
      UpDateScrollBars();
      break;
    default:
      break;
  }
}

namespace {

bool BarHidden(HWND window, LONG object) {
  SCROLLBARINFO info;
  SPUtils::MyGetScrollBarInfo(window, object, info);
  // Element 0 of rgstate describes the scroll bar as a whole, the later ones its parts.
  return (info.rgstate[0] & STATE_SYSTEM_INVISIBLE) != 0;
}

}  // namespace

// HandleAllocated is asked first because Handle() would create the window. Without a window the
// bar counts as disabled.
bool TspSkinRichEdit::HScrollDisabled() { return !HandleAllocated() || BarHidden(Handle(), OBJID_HSCROLL); }

bool TspSkinRichEdit::VScrollDisabled() { return !HandleAllocated() || BarHidden(Handle(), OBJID_VSCROLL); }

void TspSkinRichEdit::SyncBar(TspSkinScrollBar* bar, int which, bool hidden) {
  if (!bar) return;
  SCROLLINFO info;
  info.fMask = SIF_ALL;
  GetScrollInfo(Handle(), which, &info);
  // With nothing to scroll, the bar is disabled and both ranges are emptied, so no old position
  // remains in either. Otherwise the window's range, position and page size go to the bar
  // unchanged.
  if (hidden) {
    if (bar->Enabled()) bar->SetEnabled(false);
    SetScrollRange(Handle(), which, 0, 0, FALSE);
    bar->SetRange(0, 0, 0, 0);
    return;
  }
  if (!bar->Enabled()) bar->SetEnabled(true);
  bar->SetRange(info.nMin, info.nMax, info.nPos, int(info.nPage));
}

void TspSkinRichEdit::UpDateScrollBars() {
  if (!HandleAllocated() || ComponentState().Contains(csLoading)) return;
  SyncBar(VScrollBar(), SB_VERT, VScrollDisabled());
  SyncBar(HScrollBar(), SB_HORZ, HScrollDisabled());
}

// The callbacks ask for VScrollBar() when they run instead of keeping value, so a bar that was
// replaced or forgotten is not reached through an old pointer.
void TspSkinRichEdit::SetVScrollBar(TspSkinScrollBar* value) {
  vBar_.Link(
      value,
      [this] {
        if (HandleAllocated() && VScrollBar())
          SkinControls::SendThumbPosition(Handle(), WM_VSCROLL, VScrollBar()->Position());
      },
      *this, WM_VSCROLL, [this] { UpDateScrollBars(); });
  // The increasing button steps a line down, the decreasing one a line up.
  vBar_.TakeButtons([this] { LineDown(); }, [this] { LineUp(); });
  UpDateScrollBars();
}

// Works like the vertical link but takes over no buttons.
void TspSkinRichEdit::SetHScrollBar(TspSkinScrollBar* value) {
  hBar_.Link(
      value,
      [this] {
        if (HandleAllocated() && HScrollBar())
          SkinControls::SendThumbPosition(Handle(), WM_HSCROLL, HScrollBar()->Position());
      },
      *this, WM_HSCROLL, [this] { UpDateScrollBars(); });
  UpDateScrollBars();
}

void TspSkinRichEdit::LineDown() {
  TspSkinScrollBar* bar = VScrollBar();
  if (!bar || !HandleAllocated()) return;
  // The last position that still shows a full page is Max - PageSize + 1: with Max 500 and a page
  // of 101 that is 400, and from there no further step is sent.
  if (bar->Position() < bar->Max() - bar->PageSize() + 1)
    SendMessage(Handle(), WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, WORD(bar->Position())), 0);
  UpDateScrollBars();
}

void TspSkinRichEdit::LineUp() {
  TspSkinScrollBar* bar = VScrollBar();
  if (!bar || !HandleAllocated()) return;
  // Position 0 is the top, where there is no line left to go up.
  if (bar->Position() != 0) SendMessage(Handle(), WM_VSCROLL, MAKEWPARAM(SB_LINEUP, WORD(bar->Position())), 0);
  UpDateScrollBars();
}
