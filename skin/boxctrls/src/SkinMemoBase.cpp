// What both skinned memos share: the skin and its font and colours, the linked bars, hover and
// focus, the editing messages, the wheel, the context menu and the disabled text.
#include <string>

#include "skin/boxctrls/EditMenu.h"
#include "skin/boxctrls/SkinMemo.h"
#include "skin/controls/ScrollBar.h"
#include "skin/controls/SkinPaint.h"
#include "skin/data/ControlRecords.h"
#include "skin/data/ResourceStrData.h"
#include "skin/data/SkinData.h"
#include "skin/data/SkinMessages.h"
#include "skin/forms/SkinMenus.h"
#include "vcl/ControlMessages.h"
#include "win32/Edit.h"
#include "win32/Gdi.h"
#include "win32/Utf8.h"
#include "win32/WindowFrame.h"
#include "win32/Windows.h"

// The font is set up first and then copied to defaultFont_, so an unskinned memo and its default
// font start out the same: Arial, height 14, black.
TspSkinMemoBase::TspSkinMemoBase(TComponent* owner) : TMemo(owner), defaultFont_(std::make_unique<TFont>()) {
  SetAutoSize(false);
  TFont* font = Font();
  font->SetName("Arial");
  font->SetHeight(14);
  font->SetColor(clBlack);
  defaultFont_->Assign(font);
  // Hooked only after the copy above, so filling the default font does not run DefaultFontChanged
  // during construction.
  defaultFont_->OnChange = [this](TObject*) { DefaultFontChanged(); };
  // Both window bars must exist: UpDateScrollRange reads its ranges from them with GetScrollInfo,
  // although WM_NCCALCSIZE gives them no room on screen.
  SetScrollBars(ssBoth);
}

TspSkinMemoBase::~TspSkinMemoBase() {
  // The hook captures this, so it is cut before the members go; a late font change must not reach
  // a memo that is half destroyed.
  defaultFont_->OnChange = nullptr;
  // The menu is a component of the memo and goes with it.
  popupMenu_ = nullptr;
}

bool TspSkinMemoBase::ClientRecordFits(const TspDataSkinControl& record) const {
  return dynamic_cast<const TspDataSkinMemoControl*>(&record) != nullptr;
}

// While a skin is on, the visible font belongs to ApplySkinFont. A new default then waits in
// defaultFont_ until that method next assigns it.
void TspSkinMemoBase::DefaultFontChanged() {
  if (!Skinned()) Font()->Assign(defaultFont_.get());
}

void TspSkinMemoBase::SetDefaultFont(const TFont* value) { defaultFont_->Assign(value); }

void TspSkinMemoBase::SetSkinData(TspSkinData* value) {
  // The registration with the old skin is dropped only when the skin really changes; setting the
  // same one again keeps it.
  if (skinData_ && skinData_ != value) skinData_->RemoveFreeNotification(this);
  skinData_ = value;
  if (!skinData_) return;
  // Asks the skin to report its end, so that Notification can clear skinData_ before the pointer
  // dangles.
  skinData_->FreeNotification(this);
  // An empty skin has no records to read yet, and in the designer the memo keeps its plain look.
  if (!skinData_->Empty && !ComponentState().Contains(csDesigning)) ChangeSkinData();
}

// Only removal matters here. The skin and either bar can be freed before the memo, and each
// pointer to them must be dropped at that moment.
void TspSkinMemoBase::Notification(TComponent* component, TOperation operation) {
  TMemo::Notification(component, operation);
  if (operation != opRemove) return;
  if (component == skinData_) skinData_ = nullptr;
  vBar_.Forget(component, operation);
  hBar_.Forget(component, operation);
}

// The fields are copied out of the record, so painting and colour changes need no pointer into the
// skin data. With no matching record the earlier values stay.
void TspSkinMemoBase::GetSkinData() {
  recordIndex_ = SkinControls::LookupRecord(skinData_, SkinDataName);
  if (recordIndex_ == -1) return;
  // A record of another class leaves the copy as it was.
  auto* record = dynamic_cast<const TspDataSkinMemoControl*>(skinData_->ControlRecords[std::size_t(recordIndex_)].get());
  if (!record) return;
  fontname_ = record->fontname;
  fontstyle_ = record->fontstyle;
  fontheight_ = record->fontheight;
  fontcolor_ = record->fontcolor;
  activefontcolor_ = record->activefontcolor;
  bgcolor_ = record->bgcolor;
  activebgcolor_ = record->activebgcolor;
}

// Must run after any Assign or name change on the font, since Assign brings the charset of its
// source along. ApplySkinFont and DrawDisabledText both call it last.
void TspSkinMemoBase::ApplyCharset(TFont* font) const {
  if (skinData_ && skinData_->ResourceStrData())
    font->SetCharset(TFontCharset(skinData_->ResourceStrData()->CharSet));
  else
    font->SetCharset(defaultFont_->Charset());
}

// The record is read first, because the font and colours below come from the copied fields.
void TspSkinMemoBase::ApplySkinFont() {
  GetSkinData();
  TFont* font = Font();
  if (!Skinned()) {
    font->Assign(defaultFont_.get());
  } else {
    if (UseSkinFont) {
      font->SetName(fontname_);
      font->SetStyle(fontstyle_);
      font->SetHeight(fontheight_);
    } else {
      font->Assign(defaultFont_.get());
    }
    // Set after the font itself: the Assign in the branch above would otherwise overwrite the
    // skin's colour with the default one.
    if (UseSkinFontColor) font->SetColor(Focused() ? activefontcolor_ : fontcolor_);
    SetColor(bgcolor_);
  }
  ApplyCharset(font);
}

void TspSkinMemoBase::SetVScrollBar(TspSkinScrollBar* value) {
  vBar_.Link(value, [this] { ScrollFromBar(true); }, *this, WM_VSCROLL, [this] { UpDateScrollRange(); });
  // The bar starts with an empty range and shows nothing to scroll until UpDateScrollRange copies
  // the window's state into it.
  if (value) value->SetRange(0, 0, 0, 0);
}

void TspSkinMemoBase::SetHScrollBar(TspSkinScrollBar* value) {
  hBar_.Link(value, [this] { ScrollFromBar(false); }, *this, WM_HSCROLL, [this] { UpDateScrollRange(); });
  if (value) value->SetRange(0, 0, 0, 0);
}

// The way from bar to window: the bar's position is sent as a thumb position. The opposite way,
// from window to bar, is UpDateScrollRange, which Dispatch calls after each scroll message.
void TspSkinMemoBase::ScrollFromBar(bool vertical) {
  TspSkinScrollBar* bar = vertical ? VScrollBar() : HScrollBar();
  if (!bar || !HandleAllocated()) return;
  SkinControls::SendThumbPosition(Handle(), vertical ? WM_VSCROLL : WM_HSCROLL, bar->Position());
  Invalidate();
}

// Copies the window's scroll state into the linked bars. It keeps no state of its own, so it may
// be called after anything that could have moved or changed the text, and a missing bar is
// skipped.
void TspSkinMemoBase::UpDateScrollRange() {
  for (const bool vertical : {true, false}) {
    TspSkinScrollBar* bar = vertical ? VScrollBar() : HScrollBar();
    if (!bar) continue;
    // A disabled memo disables its bars but leaves their range and position; the next call after
    // enabling reads them anew.
    if (!Enabled()) {
      bar->SetEnabled(false);
      continue;
    }
    if (!HandleAllocated()) continue;
    SCROLLINFO info;
    info.fMask = SIF_ALL;
    GetScrollInfo(Handle(), vertical ? SB_VERT : SB_HORZ, &info);
    // A page of all the lines fits; sideways the last column may stay hidden.
    const int page = int(info.nPage);
    // Ten lines give nMax 9. Vertically a page of 10 does not scroll (10 < 10 fails) and a page of
    // 9 does. Horizontally, with nMax 9, a page of 9 already counts as fitting (9 < 9 fails).
    const bool scrolls = vertical ? page < info.nMax + 1 : page < info.nMax;
    if (scrolls) {
      bar->SetRange(0, info.nMax, info.nPos, page);
      if (!bar->Enabled()) bar->SetEnabled(true);
    } else {
      bar->SetRange(0, 0, 0, 0);
      if (bar->Enabled()) bar->SetEnabled(false);
    }
  }
}

void TspSkinMemoBase::Change() {
  TMemo::Change();
  // Typing can add or remove lines, so the range is read after the base has handled the change.
  UpDateScrollRange();
}

void TspSkinMemoBase::FreeContextMenu() {
  if (!popupMenu_) return;
  TspSkinPopupMenu* menu = popupMenu_;
  // The member is cleared before the menu is freed, so anything that runs during Free finds no
  // menu, and a second call returns at once.
  popupMenu_ = nullptr;
  menu->Free();
}

// At most one menu exists: the last one is freed before a new one is made. The new one is not
// freed here after the popup but on WM_AFTERDISPATCH, or when the next menu opens.
void TspSkinMemoBase::ShowContextMenu(TMessage& message) {
  FreeContextMenu();
  popupMenu_ = SkinBoxCtrls::CreateEditPopupMenu(*this, MenuReadOnly());
  SkinBoxCtrls::PopupEditMenu(*popupMenu_, *this, message.LParam);
  message.Result = 1;
}

// The window scrolls through WM_VSCROLL, which comes back to Dispatch and updates the bars. The
// wheel message itself does not reach the base class.
void TspSkinMemoBase::Wheel(TMessage& message) {
  // Away from the user scrolls up, a line per notch.
  const bool up = std::int32_t(message.WParam) > 0;
  if (HandleAllocated()) SendMessage(Handle(), WM_VSCROLL, up ? SB_LINEUP : SB_LINEDOWN, 0);
  AfterEdit();
  message.Result = 0;
}

// The memo's own copied fields hold no disabled colour, so it is borrowed from the skin's "edit"
// record. Without that record, or with one of another class, the system grey is used.
TColor TspSkinMemoBase::DisabledFontColor() const {
  if (!Skinned()) return clGrayText;
  const int index = skinData_->GetControlIndex("edit");
  if (index != -1)
    if (auto* edit = dynamic_cast<const TspDataSkinEditControl*>(skinData_->ControlRecords[std::size_t(index)].get()))
      return edit->disabledfontcolor;
  return clGrayText;
}

// Paints the text of a disabled memo in place of the window. The window still decides the wrapping
// and the first visible line; this method asks it line by line and draws what it answers.
void TspSkinMemoBase::DrawDisabledText(HDC dc) {
  TFont font;
  if (Skinned() && UseSkinFont) {
    font.SetName(fontname_);
    font.SetHeight(fontheight_);
    font.SetStyle(fontstyle_);
  } else {
    font.Assign(defaultFont_.get());
  }
  font.SetColor(DisabledFontColor());
  ApplyCharset(&font);
  // The line height of the memo's own font, as the window lays its lines out.
  int lineHeight = 0;
  {
    HDC screen = GetDC(nullptr);
    // The old font goes back before the release, because a DC must not be given back with a
    // foreign object still selected.
    HGDIOBJ old = SelectObject(screen, Font()->Handle());
    SIZE size{};
    GetTextExtentPoint32(screen, "Wq", 2, &size);
    SelectObject(screen, old);
    ReleaseDC(nullptr, screen);
    lineHeight = size.cy;
  }
  // A client height of 100 with lines of 16 gives 6, and the loop below draws 5 of them. A line
  // height of zero gives 1, which avoids the division and draws nothing.
  const int perPage = lineHeight > 0 ? ClientHeight() / lineHeight : 1;
  const int first = int(SendMessage(Handle(), EM_GETFIRSTVISIBLELINE, 0, 0));
  const int count = int(SendMessage(Handle(), EM_GETLINECOUNT, 0, 0));
  // The line starts and lengths below are used as character offsets, so the UTF-8 text is turned
  // into code points first; byte offsets would cut through accented letters.
  const std::u32string text = platform::utf8::ToCodePoints(Text());
  UINT format = DT_LEFT;
  if (Alignment() == taRightJustify) format = DT_RIGHT;
  if (Alignment() == taCenter) format = DT_CENTER;
  // The DC may belong to the caller of WM_PAINT. Font, text colour and background mode are all put
  // back by RestoreDC at the end.
  const int saved = SaveDC(dc);
  SelectObject(dc, font.Handle());
  SetTextColor(dc, ColorToRGB(font.Color()));
  SetBkMode(dc, TRANSPARENT);
  RECT rect = DisabledTextRect();
  // As the memo always drew: one line less than a page.
  for (int line = first; line < first + perPage - 1 && line < count; ++line) {
    // The lines as the window shows them, wrapped ones included.
    const auto start = std::size_t(SendMessage(Handle(), EM_LINEINDEX, WPARAM(line), 0));
    // EM_LINELENGTH expects a character index inside the line, not a line number, which is why
    // start is fetched first.
    const auto length = std::size_t(SendMessage(Handle(), EM_LINELENGTH, WPARAM(start), 0));
    // substr throws when its start lies past the end. A start equal to the size is allowed and
    // gives an empty line; a failed index of -1 becomes a huge number and is skipped.
    if (start <= text.size()) {
      const std::string shown = platform::utf8::FromCodePoints(std::u32string_view(text).substr(start, length));
      DrawText(dc, shown.c_str(), int(shown.size()), &rect, format);
    }
    rect.top += lineHeight;
  }
  RestoreDC(dc, saved);
}

// In most cases the base class handles the message first and the bars and colours follow, as they
// must see the result. A case that breaks goes on to the base call at the end; one that returns
// has done all that is needed.
void TspSkinMemoBase::Dispatch(TMessage& message) {
  switch (message.Msg) {
    case WM_NCCALCSIZE:
      // No non-client area: the window's own bars keep their state but take no room.
      message.Result = 0;
      return;
    case WM_SIZE:
    case WM_VSCROLL:
    case WM_HSCROLL:
      TMemo::Dispatch(message);
      UpDateScrollRange();
      return;
    case WM_LBUTTONDOWN:
      TMemo::Dispatch(message);
      // Dragging a selection can scroll the text without a scroll message from the bars, so this
      // flag makes mouse moves refresh them until the button is released.
      mouseDown_ = true;
      return;
    case WM_LBUTTONUP:
      TMemo::Dispatch(message);
      if (mouseDown_) {
        UpDateScrollRange();
        mouseDown_ = false;
      }
      return;
    case WM_MOUSEMOVE:
      TMemo::Dispatch(message);
      if (mouseDown_) {
        UpDateScrollRange();
        AfterEdit();
      }
      return;
    case WM_MOUSEWHEEL:
      Wheel(message);
      return;
    case WM_CUT:
    case WM_PASTE:
    case WM_CLEAR:
    case WM_UNDO:
      // With editing blocked the message ends here, and neither the text nor the bars change.
      if (BlocksEditing()) return;
      TMemo::Dispatch(message);
      AfterEdit();
      UpDateScrollRange();
      return;
    case WM_SETTEXT:
      TMemo::Dispatch(message);
      AfterEdit();
      UpDateScrollRange();
      return;
    case WM_CHAR:
      // Read-only: copying (Ctrl+C) goes on, every character that edits goes.
      if (!BlocksEditing() || message.WParam == 3) TMemo::Dispatch(message);
      UpDateScrollRange();
      AfterEdit();
      return;
    case WM_KEYDOWN:
      // Delete edits at key down and makes no WM_CHAR, so the filter there would miss it. Other
      // keys pass, which keeps the caret keys working in a read-only memo.
      if (BlocksEditing() && message.WParam == VK_DELETE) return;
      TMemo::Dispatch(message);
      UpDateScrollRange();
      AfterEdit();
      return;
    case CM_ENABLEDCHANGED:
      // Back to the left edge.
      if (HandleAllocated()) SendMessage(Handle(), WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 0), 0);
      TMemo::Dispatch(message);
      UpDateScrollRange();
      return;
    case WM_CONTEXTMENU:
      // A menu assigned by the program takes precedence and is left to the base class.
      if (PopupMenu() || !HandleAllocated()) break;
      ShowContextMenu(message);
      return;
    case WM_AFTERDISPATCH:
      FreeContextMenu();
      // The command may have moved the text (Select All scrolls to the end).
      UpDateScrollRange();
      AfterEdit();
      return;
    case EM_SETSEL:
    case EM_REPLACESEL:
    case EM_LINESCROLL:
    case EM_SCROLLCARET:
      // Selecting, replacing and scrolling from code move the text too: the bars follow.
      TMemo::Dispatch(message);
      UpDateScrollRange();
      AfterEdit();
      return;
    case CM_MOUSEENTER:
      TMemo::Dispatch(message);
      mouseIn_ = true;
      // The active look holds while the memo is focused or hovered. Each of the four hover and
      // focus cases changes it only when the other condition is not already holding it.
      if (!Focused()) ShowActive(true, true);
      if (OnMouseEnter && !ComponentState().Contains(csDesigning)) OnMouseEnter(this);
      return;
    case CM_MOUSELEAVE:
      TMemo::Dispatch(message);
      mouseIn_ = false;
      if (!Focused()) ShowActive(false, true);
      if (OnMouseLeave && !ComponentState().Contains(csDesigning)) OnMouseLeave(this);
      return;
    case WM_SETFOCUS:
      TMemo::Dispatch(message);
      if (!mouseIn_) ShowActive(true, true);
      return;
    case WM_KILLFOCUS:
      TMemo::Dispatch(message);
      if (!mouseIn_) ShowActive(false, true);
      return;
    case WM_PAINT:
      // An enabled memo is painted by the window itself; only the disabled look is drawn here.
      if (Enabled() || !HandleAllocated()) break;
      if (message.WParam) {
        DrawDisabledText(reinterpret_cast<HDC>(message.WParam));
      } else {
        PAINTSTRUCT ps;
        // BeginPaint also validates the update region; without it Windows would go on sending
        // WM_PAINT. A DC passed in WParam needs no such call.
        HDC dc = BeginPaint(Handle(), &ps);
        DrawDisabledText(dc);
        EndPaint(Handle(), &ps);
      }
      message.Result = 0;
      return;
    default:
      break;
  }
  TMemo::Dispatch(message);
}
