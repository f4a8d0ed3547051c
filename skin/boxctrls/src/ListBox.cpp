// The skinned list box: the inner list's drawing and forwarding, and the container's geometry and
// scroll bars kept in step with the inner list's native scroll state.
#include "skin/boxctrls/ListBox.h"

#include <algorithm>
#include <climits>

#include "skin/controls/HeldPress.h"
#include "skin/controls/ScrollBar.h"
#include "skin/data/SkinData.h"
#include "skin/data/SkinMessages.h"
#include "skin/draw/SkinImage.h"
#include "vcl/ControlMessages.h"
#include "vcl/ImgList.h"
#include "win32/ListBox.h"
#include "win32/ScopedSaveDC.h"
#include "win32/Text.h"
#include "win32/WindowFrame.h"
#include "BoxGeometry.h"

using SPUtils::RectHeight;
using SPUtils::RectWidth;
using SkinBoxCtrls::detail::Empty;

namespace {

// Binds a canvas to a DC for the scope of a drawing call.
struct CanvasOnDC {
  // The DC stays the caller's. The destructor takes the handle off the canvas before the canvas
  // itself goes, so the canvas never outlives its hold on a foreign DC.
  TCanvas canvas;
  explicit CanvasOnDC(HDC dc) { canvas.SetHandle(dc); }
  ~CanvasOnDC() { canvas.SetHandle(nullptr); }
};

// The item picture for a state; an empty active or focus picture falls back to the normal one.
TRect ItemPicture(const TspDataSkinListBox& r, bool selected, bool focused) {
  if (focused && selected) return Empty(r.focusitemrect) ? r.itemrect : r.focusitemrect;
  if (selected) return Empty(r.activeitemrect) ? r.itemrect : r.activeitemrect;
  return r.itemrect;
}

// Sets no colour: the drawing methods choose it afterwards by the item's state.
void AssignSkinFont(TFont* font, const TspDataSkinListBox& r) {
  font->SetName(r.fontname);
  font->SetStyle(r.fontstyle);
  font->SetHeight(r.fontheight);
}

}  // namespace

namespace SkinListBox {

// One stop for each line, ten at most. A line that is empty or holds anything but digits becomes 0
// and keeps its place, so "64", "x", "128" gives 64, 0, 128. Null gives no stops.
std::vector<int> TabStops(const TStrings* tabWidths) {
  std::vector<int> stops;
  if (!tabWidths) return stops;
  for (int i = 0; i < std::min(10, tabWidths->Count()); ++i) {
    const std::string line = tabWidths->Get(i);
    long long value = 0;
    bool digits = !line.empty();
    for (char c : line) {
      if (c < '0' || c > '9') {
        digits = false;
        break;
      }
      // Capped after every digit rather than at the end, so a very long line of digits cannot
      // overflow.
      value = std::min<long long>(value * 10 + (c - '0'), kMaxTabStop);
    }
    stops.push_back(digits ? int(value) : 0);
  }
  return stops;
}

}  // namespace SkinListBox

// ---------------------------------------------------------------------------------------------
// TspListBox

TspListBox::TspListBox(TComponent* owner) : TListBox(owner) {
  SetBorderStyle(bsNone);
  SetControlStyle(TControlStyle{csCaptureMouse, csOpaque, csDoubleClicks});
}

void TspListBox::CreateParams(TCreateParams& params) {
  TListBox::CreateParams(params);
  // The container draws the frame, so the inner window has neither border nor client edge, but it
  // stays reachable by the Tab key.
  params.Style = (params.Style & ~DWORD(WS_BORDER)) | WS_TABSTOP;
  params.ExStyle &= ~DWORD(WS_EX_CLIENTEDGE);
  // Replaces the whole class style, which also drops the full redraw on each change of size.
  params.WindowClass.style = CS_DBLCLKS;
}

void TspListBox::CreateWnd() {
  TListBox::CreateWnd();
  // Runs every time the window is made, also when a property change makes it again, so the
  // container can refill or adjust it.
  if (OwnerListBox) OwnerListBox->ListBoxCreateWnd();
}

void TspListBox::SetBounds(int left, int top, int width, int height) {
  const int oldWidth = Width();
  TListBox::SetBounds(left, top, width, height);
  if (oldWidth != Width() && ScrollOffset > 0) {
    // Keeps the right edge of the view on the same content: with an offset of 50, growing from 100
    // to 130 gives 20. The offset never goes below 0, so a list that grows enough shows its items
    // from the start.
    ScrollOffset = std::max(0, ScrollOffset + oldWidth - Width());
    Repaint();
  }
}

// The order matters. The container sees each message first and can stop it, the wheel is answered
// here without the native handling, and the container is told about changes only after the base
// has carried them out.
void TspListBox::WndProc(TMessage& message) {
  if (OwnerListBox) {
    bool proceed = true;
    OwnerListBox->ListBoxWProc(message, proceed);
    if (!proceed) return;
  }
  if (message.Msg == WM_MOUSEWHEEL && OwnerListBox) {
    // One step per message, whatever the delta: the skinned bars step by their own changes.
    const bool away = int(std::int32_t(message.WParam)) > 0;
    if (OwnerListBox->ScrollBar()) {
      SendMessage(Handle(), WM_VSCROLL, away ? SB_LINEUP : SB_LINEDOWN, 0);
      OwnerListBox->UpDateScrollBar();
    } else if (TspSkinScrollBar* bar = OwnerListBox->HScrollBar()) {
      // Without the main bar the wheel moves the horizontal one, by the same small change as the
      // arrow keys.
      bar->SetPosition(away ? bar->Position() - bar->SmallChange() : bar->Position() + bar->SmallChange());
    }
    message.Result = 0;
    return;
  }
  TListBox::WndProc(message);
  if (!OwnerListBox) return;
  // By now the base has changed the items, so the scroll bar update reads the new count and the
  // new native range.
  switch (message.Msg) {
    case WM_ERASEBKGND:
    case LB_ADDSTRING:
    case LB_INSERTSTRING:
    case LB_DELETESTRING:
      OwnerListBox->UpDateScrollBar();
      break;
    case WM_LBUTTONDBLCLK:
      OwnerListBox->ListBoxDblClick();
      break;
    case CM_BEPAINT:
      // An empty list has no rows to cover its surface, so it answers this request by painting the
      // background over its whole area. The result is set even when no DC came with the message.
      if (Count() == 0 && message.LParam == kBeNcPaintParam) {
        if (message.WParam) PaintBG(reinterpret_cast<HDC>(message.WParam));
        message.Result = kBeNcPaintParam;
      }
      break;
    default:
      break;
  }
}

// Messages answered here end with a return and never reach the base; focus changes are passed on
// to the container and then still go to the base.
void TspListBox::Dispatch(TMessage& message) {
  switch (message.Msg) {
    case WM_NCCALCSIZE:
      // No non-client area: the native bars neither take room nor show.
      message.Result = 0;
      return;
    case WM_ERASEBKGND:
      if (Width() > 0 && Height() > 0) PaintBG(reinterpret_cast<HDC>(message.WParam));
      // A nonzero result tells Windows that the background is done, which keeps the class brush
      // from painting over the skin.
      message.Result = 1;
      return;
    // Windows asks for single rows here, while PaintItems draws the visible rows in one pass. Both
    // end in DrawItemWith, so a row looks the same either way.
    case CN_DRAWITEM: {
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(message.LParam);
      TOwnerDrawState state;
      if (item->itemState & ODS_SELECTED) state.Include(odSelected);
      if (item->itemState & ODS_FOCUS) state.Include(odFocused);
      CanvasOnDC on(item->hDC);
      // A canvas freshly bound to a DC does not carry the list's font, so it is assigned before
      // the row is drawn.
      on.canvas.Font()->Assign(Font());
      DrawItemWith(&on.canvas, int(item->itemID),
                   TRect{item->rcItem.left, item->rcItem.top, item->rcItem.right, item->rcItem.bottom}, state);
      message.Result = 1;
      return;
    }
    case CM_ENTER:
      if (OwnerListBox) OwnerListBox->ListBoxEnter();
      break;
    case CM_EXIT:
      if (OwnerListBox) OwnerListBox->ListBoxExit();
      break;
    default:
      break;
  }
  TListBox::Dispatch(message);
}

void TspListBox::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  // The container's handler runs before the native handling, so it still sees the selection as it
  // was before this click. The same order holds for the other mouse and key methods.
  if (OwnerListBox) OwnerListBox->ListBoxMouseDown(button, shift, x, y);
  TListBox::MouseDown(button, shift, x, y);
}

void TspListBox::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  if (OwnerListBox) OwnerListBox->ListBoxMouseUp(button, shift, x, y);
  TListBox::MouseUp(button, shift, x, y);
}

void TspListBox::MouseMove(TShiftState shift, int x, int y) {
  if (OwnerListBox) OwnerListBox->ListBoxMouseMove(shift, x, y);
  TListBox::MouseMove(shift, x, y);
}

void TspListBox::KeyDown(WORD& key, TShiftState shift) {
  if (OwnerListBox) {
    OwnerListBox->ListBoxKeyDown(key, shift);
    // Left and right scroll the skinned horizontal bar, not the selection.
    if (TspSkinScrollBar* bar = OwnerListBox->HScrollBar(); bar && (key == VK_LEFT || key == VK_RIGHT)) {
      bar->SetPosition(key == VK_LEFT ? bar->Position() - bar->SmallChange() : bar->Position() + bar->SmallChange());
      // A zeroed key leaves the base nothing to act on, so the arrow does not also move the
      // selection.
      key = 0;
    }
  }
  TListBox::KeyDown(key, shift);
}

void TspListBox::KeyPress(char32_t& key) {
  if (OwnerListBox) OwnerListBox->ListBoxKeyPress(key);
  TListBox::KeyPress(key);
}

void TspListBox::Click() {
  if (OwnerListBox) OwnerListBox->ListBoxClick();
  TListBox::Click();
}

TOwnerDrawState TspListBox::GetState(int index) {
  TOwnerDrawState state;
  if (index == ItemIndex()) {
    state.Include(odSelected);
    if (Focused()) state.Include(odFocused);
  } else if (SelCount() >= 1 && Selected(index)) {
    state.Include(odSelected);
  }
  return state;
}

void TspListBox::PaintWindow(HDC dc) {
  if (Width() <= 0 || Height() <= 0) return;
  // Restores the DC when the painting ends, so font, brush and other selections do not leak to its
  // owner.
  platform::ScopedSaveDC save(dc);
  PaintItems(dc, Columns() > 0);
}

void TspListBox::PaintItems(HDC dc, bool columns) {
  CanvasOnDC on(dc);
  const int rows = Height() / std::max(1, ItemHeight());
  const int top = TopIndex();
  // The loop includes this index, which covers a row cut off at the bottom: a height of 100 with
  // rows of 16 gives 6, and rows 0 to 6 are drawn. An empty list gives -1, so no row is drawn and
  // the background fills everything.
  const int last = std::min(top + (columns ? rows * Columns() : rows), Count() - 1);
  int bottom = 0;
  for (int i = top; i <= last; ++i) {
    const TRect r = ItemRect(i);
    DrawItemWith(&on.canvas, i, r, GetState(i));
    bottom = r.bottom;
  }
  // A multi-column list leaves its background to the erase.
  if (columns || bottom >= Height()) return;
  // Looks the skin record up again before its index is tested, so the choice below follows the
  // current skin.
  if (OwnerListBox) OwnerListBox->GetSkinData();
  if (OwnerListBox && OwnerListBox->SkinRecordIndex != -1) {
    // Only the strip under the last row is filled. The tiling starts anew at that row's bottom,
    // not at the top of the list.
    PaintBGWH(&on.canvas, Width(), Height() - bottom, 0, bottom);
  } else {
    on.canvas.Brush()->SetColor(clWindow);
    on.canvas.FillRect(Rect(0, bottom, Width(), Height()));
  }
}

// The one place that picks a row's look: the plain one without a skin record, the picture at its
// own height when the rows follow the skin, or the picture stretched to whatever height the rows
// have.
void TspListBox::DrawItemWith(TCanvas* Cnvs, int Index, const TRect& R, TOwnerDrawState State) {
  if (!OwnerListBox || !OwnerListBox->ItemsSkinned()) {
    DrawDefaultItem(Cnvs, Index, R, State);
  } else if (OwnerListBox->UseSkinItemHeight) {
    DrawSkinItem(Cnvs, Index, R, State);
  } else {
    DrawStretchSkinItem(Cnvs, Index, R, State);
  }
}

void TspListBox::PaintBG(HDC dc) {
  CanvasOnDC on(dc);
  if (OwnerListBox) OwnerListBox->GetSkinData();
  if (OwnerListBox && OwnerListBox->SkinRecordIndex != -1) {
    PaintBGWH(&on.canvas, Width(), Height(), 0, 0);
  } else {
    on.canvas.Brush()->SetColor(clWindow);
    on.canvas.FillRect(Rect(0, 0, Width(), Height()));
  }
}

// Covers W by H with copies of the face's client area, put together in a bitmap and drawn at X, Y
// in one go. The last column and row of tiles are cut to fit.
void TspListBox::PaintBGWH(TCanvas* Cnvs, int W, int H, int X, int Y) {
  if (W <= 0 || H <= 0 || !OwnerListBox) return;
  const auto& face = OwnerListBox->Face;
  const TRect client = face.ClientPartRect;
  const int TW = RectWidth(client), TH = RectHeight(client);
  TBitmap buffer;
  buffer.SetSize(W, H);
  TCanvas* c = buffer.Canvas();
  // A face without picture or with an empty client tile leaves the window colour.
  if (!face.SkinPicture || TW <= 0 || TH <= 0) {
    c->Brush()->SetColor(clWindow);
    c->FillRect(Rect(0, 0, W, H));
  } else {
    const TRect& sr = face.SkinPictureRect;
    for (int i = 0; i <= W / TW; ++i) {
      for (int j = 0; j <= H / TH; ++j) {
        // With W = 100 and tiles 40 wide, the third tile would end at 120, so 20 is cut and it
        // covers 80 to 100. With W = 80 the cut takes the whole tile, and the next line skips it.
        const int cutX = std::max(0, TW * (i + 1) - W), cutY = std::max(0, TH * (j + 1) - H);
        if (TW - cutX <= 0 || TH - cutY <= 0) continue;
        c->CopyRect(Rect(TW * i, TH * j, TW * (i + 1) - cutX, TH * (j + 1) - cutY), face.SkinPicture->Canvas(),
                    Rect(sr.left + client.left, sr.top + client.top, sr.left + client.right - cutX,
                         sr.top + client.bottom - cutY));
      }
    }
  }
  Cnvs->Draw(X, Y, &buffer);
}

void TspListBox::DrawDefaultItem(TCanvas* Cnvs, int Index, const TRect& R, TOwnerDrawState State) {
  if (Index < 0 || Index >= Count() || Empty(R)) return;
  TBitmap B;
  // The row is drawn in its own coordinates, starting at 0, 0, and copied to its place at the end.
  // The draw handler gets these local coordinates too.
  B.SetSize(RectWidth(R), RectHeight(R));
  TCanvas* c = B.Canvas();
  const TRect R1 = Rect(0, 0, B.Width(), B.Height());
  // A check column left of the item area shows the window colour.
  const TRect FR = Rect(std::min(CheckColumnWidth(), B.Width()), 0, B.Width(), B.Height());
  if (FR.left > 0) {
    c->Brush()->SetColor(clWindow);
    c->FillRect(R1);
  }
  TFont* ownerFont = OwnerListBox ? OwnerListBox->Font() : Font();
  c->Font()->Assign(ownerFont);
  if (State.Contains(odSelected)) {
    c->Brush()->SetColor(clHighlight);
    c->Font()->SetColor(clHighlightText);
  } else {
    c->Brush()->SetColor(clWindow);
  }
  c->FillRect(FR);
  TRect TR = Rect(FR.left + 2, FR.top, FR.right - 2, FR.bottom);
  DrawItemCheck(c, Index, R1, TR, ItemLook::Default);
  // A handler replaces only the image and the text; the background is already there and the focus
  // rectangle still follows.
  if (OwnerListBox && OwnerListBox->OnDrawItem) {
    OwnerListBox->OnDrawItem(c, Index, B.Width(), B.Height(), TR, State);
  } else {
    // Tabbed text is laid out from the row's full rectangle, unless a check column takes the left
    // side; then it keeps to the text area.
    DrawImageAndText(c, Index, TR, FR.left > 0 ? TR : R1);
  }
  if (State.Contains(odFocused)) c->DrawFocusRect(FR);
  Cnvs->Draw(R.left, R.top, &B);
}

void TspListBox::DrawSkinItem(TCanvas* Cnvs, int Index, const TRect& R, TOwnerDrawState State) {
  if (Index < 0 || Index >= Count() || !OwnerListBox || !OwnerListBox->ListRecord()) return;
  const auto& face = OwnerListBox->Face;
  const TspDataSkinListBox& rec = *OwnerListBox->ListRecord();
  // A skin without a picture, or a record without an item area, falls back to the plain look, so
  // the row is still drawn.
  if (!face.SkinPicture || Empty(rec.itemrect)) {
    DrawDefaultItem(Cnvs, Index, R, State);
    return;
  }
  // The width comes from the row but the height from the picture, so this method relies on
  // ChangeSkinData having set the list's item height to the picture's.
  const int IW = RectWidth(R), IH = RectHeight(rec.itemrect);
  if (IW <= 0) return;
  const bool selected = State.Contains(odSelected), focused = State.Contains(odFocused);
  TBitmap B;
  // The normal picture is tiled in the middle; the others follow the record's client stretch.
  SPUtils::CreateHSkinImage(rec.itemleftoffset, rec.itemrightoffset, &B, face.SkinPicture,
                   ItemPicture(rec, selected, focused), IW, IH, (selected || focused) && face.ClientStretch);
  TCanvas* c = B.Canvas();
  if (focused && !selected) c->DrawFocusRect(Rect(0, 0, B.Width(), B.Height()));
  TRect TR = rec.itemtextrect;
  // Keeps the text's right margin: in a picture 100 wide with the text ending at 95, a row 180
  // wide lets the text run to 175.
  TR.right += IW - RectWidth(rec.itemrect);
  if (OwnerListBox->UseSkinFont) {
    AssignSkinFont(c->Font(), rec);
  } else {
    c->Font()->Assign(OwnerListBox->DefaultFont());
  }
  // The focus colour needs focus and selection together, the same rule by which ItemPicture picks
  // the focus picture.
  c->Font()->SetColor(focused && selected ? rec.focusfontcolor : selected ? rec.activefontcolor : rec.fontcolor);
  c->Brush()->SetStyle(bsClear);
  DrawItemCheck(c, Index, Rect(0, 0, B.Width(), B.Height()), TR, ItemLook::Skin);
  if (OwnerListBox->OnDrawItem) {
    OwnerListBox->OnDrawItem(c, Index, B.Width(), B.Height(), TR, State);
  } else {
    if (focused && rec.showfocus) c->DrawFocusRect(Rect(0, 0, B.Width(), B.Height()));
    DrawImageAndText(c, Index, TR, TR);
  }
  Cnvs->Draw(R.left, R.top, &B);
}

void TspListBox::DrawStretchSkinItem(TCanvas* Cnvs, int Index, const TRect& R, TOwnerDrawState State) {
  if (Index < 0 || Index >= Count() || !OwnerListBox || !OwnerListBox->ListRecord()) return;
  const auto& face = OwnerListBox->Face;
  const TspDataSkinListBox& rec = *OwnerListBox->ListRecord();
  if (!face.SkinPicture || Empty(rec.itemrect) || Empty(R)) {
    DrawDefaultItem(Cnvs, Index, R, State);
    return;
  }
  const bool selected = State.Contains(odSelected), focused = State.Contains(odFocused);
  // Unlike DrawSkinItem, focus alone is enough here for the focus picture, and the font colour
  // below follows the same rule.
  const TRect source = focused ? (Empty(rec.focusitemrect) ? rec.itemrect : rec.focusitemrect)
                               : ItemPicture(rec, selected, false);
  TBitmap B;
  B.SetSize(RectWidth(R), RectHeight(R));
  TRect inner = rec.itemtextrect;
  inner.left += 1;
  inner.top += 1;
  inner.right -= 1;
  inner.bottom -= 1;
  SPUtils::CreateStretchImage(&B, face.SkinPicture, source, inner, true);
  TCanvas* c = B.Canvas();
  const int IW = RectWidth(R);
  TRect TR = rec.itemtextrect;
  TR.right += IW - RectWidth(rec.itemrect);
  // The height grows like the width: text ending at 18 in a picture 20 high ends at 28 in a row of
  // 30, so the lower margin stays 2.
  TR.bottom += RectHeight(R) - RectHeight(rec.itemrect);
  if (OwnerListBox->UseSkinFont) {
    AssignSkinFont(c->Font(), rec);
  } else {
    c->Font()->Assign(OwnerListBox->DefaultFont());
  }
  c->Font()->SetColor(focused ? rec.focusfontcolor : selected ? rec.activefontcolor : rec.fontcolor);
  c->Brush()->SetStyle(bsClear);
  DrawItemCheck(c, Index, Rect(0, 0, B.Width(), B.Height()), TR, ItemLook::Stretch);
  if (OwnerListBox->OnDrawItem) {
    OwnerListBox->OnDrawItem(c, Index, IW, RectHeight(rec.itemrect), TR, State);
  } else {
    if (focused && rec.showfocus) c->DrawFocusRect(Rect(0, 0, B.Width(), B.Height()));
    DrawImageAndText(c, Index, TR, TR);
  }
  Cnvs->Draw(R.left, R.top, &B);
}

void TspListBox::DrawImageAndText(TCanvas* c, int Index, const TRect& TR, const TRect& tabbed) {
  int textOffset = 0;
  if (TCustomImageList* images = OwnerListBox ? OwnerListBox->Images() : nullptr) {
    // A container image index of 0 or more gives every row that same image; a negative one gives
    // each row the image of its own number.
    const int image = OwnerListBox->ImageIndex() >= 0 ? OwnerListBox->ImageIndex() : Index;
    if (image < images->Count()) {
      images->Draw(c, TR.left - ScrollOffset, TR.top + RectHeight(TR) / 2 - images->Height() / 2, image, true);
    }
    // Added even when the row has no image of its own, so the texts of all rows start in one
    // column.
    textOffset = images->Width() + 2;
  }
  c->Brush()->SetStyle(bsClear);
  const std::string text = Items()->Get(Index);
  // Tab stops apply to single-column lists only, and an empty list of widths leaves the text to
  // the plain drawing below.
  if (OwnerListBox && OwnerListBox->TabWidths()->Count() > 0 && Columns() == 0) {
    DrawTabbedString(text, c, tabbed, textOffset);
    return;
  }
  if (text.empty()) return;
  // Centred vertically: a text 14 high in an area from 0 to 20 starts at 10 - 7 = 3. The scroll
  // offset moves the text left under the clipping rectangle.
  c->TextRect(TR, TR.left + textOffset - ScrollOffset + 2, TR.top + RectHeight(TR) / 2 - c->TextHeight(text) / 2,
              text);
}

void TspListBox::DrawTabbedString(const std::string& S, TCanvas* Cnvs, const TRect& R, int Offset) {
  const std::vector<int> stops = SkinListBox::TabStops(OwnerListBox ? OwnerListBox->TabWidths() : nullptr);
  const int y = R.top + RectHeight(R) / 2 - Cnvs->TextHeight(S) / 2;
  // The last argument is where the stops are counted from. It equals the text's own start, so the
  // columns move along with the image offset. With no stops at all Windows uses its default
  // spacing.
  TabbedTextOut(Cnvs->Handle(), R.left + Offset + 2, y, S.c_str(), int(S.size()), int(stops.size()),
                stops.empty() ? nullptr : stops.data(), R.left + Offset + 2);
}

// ---------------------------------------------------------------------------------------------
// TspSkinCustomListBox

TspSkinCustomListBox::TspSkinCustomListBox(TComponent* owner)
    : TspSkinCustomListBox(owner, [](TspSkinCustomListBox* self) { return new TspListBox(self); }) {}

// The factory lets a derived control supply its own kind of inner list. It runs while this
// constructor is still at work, so it should only create the list and not call back into the
// derived control.
TspSkinCustomListBox::TspSkinCustomListBox(TComponent* owner, TspMakeList makeList)
    : TspSkinCustomControl(owner),
      tabWidths_(std::make_unique<TStringList>()),
      glyph_(std::make_unique<TBitmap>()),
      defaultCaptionFont_(std::make_unique<TFont>()) {
  SetControlStyle(TControlStyle{csAcceptsControls, csCaptureMouse, csClickEvents, csOpaque, csDoubleClicks,
                                csReplicatable});
  BorderStripPaint = true;
  DrawSkinClient = false;
  Font()->SetName("Arial");
  Font()->SetHeight(14);
  Font()->SetColor(clWindowText);
  Font()->SetStyle({});
  defaultCaptionFont_->SetName("Arial");
  defaultCaptionFont_->SetHeight(14);
  // The handler captures this control, so the destructor clears it. It repaints only where the
  // font shows, in an unskinned caption.
  defaultCaptionFont_->OnChange = [this](TObject*) {
    if (SkinRecordIndex == -1 && captionMode_) Repaint();
  };
  // The inner window is owned by this control as a component (freed with it).
  listBox_ = makeList(this);
  // Set before the list gets its parent, since creating the window and handling its messages
  // already call the container.
  listBox_->OwnerListBox = this;
  listBox_->SetStyle(lbOwnerDrawFixed);
  listBox_->SetItemHeight(defaultItemHeight_);
  listBox_->SetParent(this);
  listBox_->SetVisible(true);
  SetHeight(120);
  SetWidth(120);
  SetSkinDataName("listbox");
}

TspSkinCustomListBox::~TspSkinCustomListBox() {
  // The inner window calls back into this control while it goes: cut it loose first.
  if (listBox_) listBox_->OwnerListBox = nullptr;
  defaultCaptionFont_->OnChange = nullptr;
  // Stops the repeating step that Dispatch would otherwise run on WM_TIMER.
  StopTimer();
}

TStrings* TspSkinCustomListBox::Items() const { return listBox_->Items(); }
void TspSkinCustomListBox::SetItems(const TStrings* value) {
  listBox_->SetItems(value);
  // Setters that can change the number or the height of rows finish with a bar update, since the
  // skinned bars only copy the native scroll state and do not follow it by themselves.
  UpDateScrollBar();
}
int TspSkinCustomListBox::ItemIndex() const { return listBox_->ItemIndex(); }
void TspSkinCustomListBox::SetItemIndex(int value) { listBox_->SetItemIndex(value); }
bool TspSkinCustomListBox::Selected(int index) const { return listBox_->Selected(index); }
void TspSkinCustomListBox::SetSelected(int index, bool value) { listBox_->SetSelected(index, value); }
int TspSkinCustomListBox::SelCount() const { return listBox_->SelCount(); }
int TspSkinCustomListBox::TopIndex() const { return listBox_->TopIndex(); }
void TspSkinCustomListBox::SetTopIndex(int value) {
  listBox_->SetTopIndex(value);
  UpDateScrollBar();
}
int TspSkinCustomListBox::ItemHeight() const { return listBox_->ItemHeight(); }
void TspSkinCustomListBox::SetItemHeight(int value) {
  listBox_->SetItemHeight(value);
  UpDateScrollBar();
}
bool TspSkinCustomListBox::MultiSelect() const { return listBox_->MultiSelect(); }
void TspSkinCustomListBox::SetMultiSelect(bool value) { listBox_->SetMultiSelect(value); }
bool TspSkinCustomListBox::ExtendedSelect() const { return listBox_->ExtendedSelect(); }
void TspSkinCustomListBox::SetExtendedSelect(bool value) { listBox_->SetExtendedSelect(value); }
bool TspSkinCustomListBox::Sorted() const { return listBox_->Sorted(); }
void TspSkinCustomListBox::SetSorted(bool value) {
  if (value == listBox_->Sorted()) return;
  // The window is made again with a new scroll state: the bar follows at the next update.
  if (scrollBar_) HideScrollBar();
  listBox_->SetSorted(value);
}
int TspSkinCustomListBox::Columns() const { return listBox_->Columns(); }
void TspSkinCustomListBox::SetColumns(int value) {
  if (value == listBox_->Columns()) return;
  // A bar's direction is fixed when it is made, vertical for a single column and horizontal for
  // several. The old one is dropped here, and the update below makes a fitting one if it is
  // needed.
  if (scrollBar_) HideScrollBar();
  listBox_->SetColumns(value);
  UpDateScrollBar();
}
void TspSkinCustomListBox::Clear() {
  listBox_->Clear();
  UpDateScrollBar();
}

// A positive count sizes the control to exactly that many rows; zero, and any negative value,
// which becomes zero, leaves the height alone. ChangeSkinData applies the count again for the new
// skin's frame.
void TspSkinCustomListBox::SetRowCount(int value) {
  rowCount_ = std::max(0, value);
  if (rowCount_ > 0) SetHeight(CalcHeight(rowCount_));
  UpDateScrollBar();
}

void TspSkinCustomListBox::SetHorizontalExtent(bool value) {
  horizontalExtent_ = value;
  UpDateScrollBar();
}

void TspSkinCustomListBox::SetImages(TCustomImageList* value) {
  // The list of images belongs to someone else. The notification is moved to the new one, so that
  // Notification can clear the pointer when the images are destroyed first.
  if (images_) images_->RemoveFreeNotification(this);
  images_ = value;
  if (images_) images_->FreeNotification(this);
  listBox_->Repaint();
}

void TspSkinCustomListBox::SetImageIndex(int value) {
  imageIndex_ = value;
  listBox_->Repaint();
}

void TspSkinCustomListBox::SetDefaultItemHeight(int value) {
  defaultItemHeight_ = value;
  // With a skin the value is only remembered; ChangeSkinData applies it once the skin is gone.
  if (!ItemsSkinned()) {
    listBox_->SetItemHeight(value);
    UpDateScrollBar();
  }
}

void TspSkinCustomListBox::Notification(TComponent* component, TOperation operation) {
  TspSkinCustomControl::Notification(component, operation);
  if (operation != opRemove) return;
  if (component == images_) {
    images_ = nullptr;
    if (listBox_) listBox_->Repaint();
  }
  // The record lies inside the skin data, so it must not be used after the data is gone.
  if (component == skinData_) record_ = nullptr;
  // Children may be removed in any order while the control is destroyed. Nulling each pointer lets
  // the other methods test for it.
  if (component == listBox_) listBox_ = nullptr;
  if (component == scrollBar_) scrollBar_ = nullptr;
  if (component == hScrollBar_) hScrollBar_ = nullptr;
}

void TspSkinCustomListBox::CreateParams(TCreateParams& params) {
  TspSkinCustomControl::CreateParams(params);
  // A resize does not repaint the whole window by itself; SetBounds asks for that explicitly in
  // the unskinned look.
  params.WindowClass.style &= ~UINT(CS_HREDRAW | CS_VREDRAW);
}

void TspSkinCustomListBox::DefaultFontChange() {
  if (SkinRecordIndex == -1) Font()->Assign(DefaultFont());
}

bool TspSkinCustomListBox::ClientRecordFits(const TspDataSkinControl& record) const {
  return dynamic_cast<const TspDataSkinListBox*>(&record) != nullptr;
}

void TspSkinCustomListBox::GetSkinData() {
  TspSkinCustomControl::GetSkinData();
  // The record is null without a skin, but also when the index points at a record of another type.
  // A valid index therefore does not prove a usable record, and code that reads its fields has to
  // check the record.
  record_ = SkinRecordIndex == -1 ? nullptr
                                  : dynamic_cast<const TspDataSkinListBox*>(
                                        skinData_->ControlRecords[std::size_t(SkinRecordIndex)].get());
}

void TspSkinCustomListBox::ChangeSkinData() {
  TspSkinCustomControl::ChangeSkinData();
  if (!listBox_) return;
  // While this is set, UpDateScrollBar does not measure item widths, as heights, fonts and bars
  // are still changing. It is cleared before the final update, which then decides about the
  // horizontal bar with the new skin in place.
  updatingSkin_ = true;
  if (!ItemsSkinned()) {
    listBox_->SetItemHeight(defaultItemHeight_);
    Font()->Assign(DefaultFont());
  } else if (UseSkinItemHeight && RectHeight(record_->itemrect) > 0) {
    listBox_->SetItemHeight(RectHeight(record_->itemrect));
  }
  const std::string vName = record_ ? record_->vscrollbarname : std::string();
  const std::string hName = record_ ? record_->hscrollbarname : std::string();
  const std::string bothName = record_ ? record_->bothhscrollbarname : std::string();
  if (scrollBar_) {
    // The main bar lies horizontally in a multi-column list, so it takes the horizontal bar's skin
    // name there.
    scrollBar_->SetSkinDataName(SkinRecordIndex == -1 ? "" : Columns() < 1 ? vName : hName);
    scrollBar_->SetSkinData(skinData_);
  }
  if (hScrollBar_) {
    if (SkinRecordIndex == -1) {
      hScrollBar_->SetSkinDataName("");
      if (scrollBar_) hScrollBar_->SetBothMarkerWidth(19);
    } else {
      // Beside a vertical bar the horizontal one uses its own skin for the shared corner.
      hScrollBar_->SetSkinDataName(scrollBar_ ? bothName : hName);
    }
    hScrollBar_->SetSkinData(skinData_);
  }
  if (rowCount_ != 0) SetHeight(CalcHeight(rowCount_));
  CalcRects();
  updatingSkin_ = false;
  UpDateScrollBar();
  listBox_->Repaint();
}

void TspSkinCustomListBox::SetBounds(int left, int top, int width, int height) {
  TspSkinCustomControl::SetBounds(left, top, width, height);
  if (SkinRecordIndex == -1) Repaint();
}

void TspSkinCustomListBox::Dispatch(TMessage& message) {
  // The repeat timer's tick ends here; other timers go on to the base.
  if (message.Msg == WM_TIMER && message.WParam == SkinControls::TspRepeatTimer::kId) {
    RepeatStep();
    return;
  }
  TspSkinCustomControl::Dispatch(message);
  switch (message.Msg) {
    case WM_SIZE:
      if (!listBox_) break;
      // The inner list is placed first, because the bar update works out the visible rows from its
      // new height.
      CalcRects();
      UpDateScrollBar();
      if (scrollBar_) scrollBar_->Repaint();
      break;
    case CM_MOUSEENTER:
      if (captionMode_) TestActive(-1, -1);
      break;
    case CM_MOUSELEAVE:
      ClearHotButtons();
      break;
    case CM_TEXTCHANGED:
      if (captionMode_) Repaint();
      break;
    case CM_ENABLEDCHANGED:
      Repaint();
      break;
    default:
      break;
  }
}

// The height that shows exactly this many rows. Unskinned, 5 rows of 16 need 80 + 4 for the frame
// = 84. With a skin picture 60 high and a client area of 40, the frame takes 20 and the result is
// 100.
int TspSkinCustomListBox::CalcHeight(int rows) {
  int height;
  if (SkinRecordIndex == -1) {
    height = rows * listBox_->ItemHeight() + 4;
    if (captionMode_) height += defaultCaptionHeight_;
  } else {
    height = RectHeight(Face.SkinPictureRect) - RectHeight(Face.ClientPartRect) + rows * listBox_->ItemHeight();
  }
  if (hScrollBar_) height += hScrollBar_->Height();
  return height;
}

int TspSkinCustomListBox::CalcWidthForItems(int rows) {
  // Item text stands 2 pixels into the item's text rectangle.
  int width = MaxItemWidth() + 4 + listBox_->ItemMarkWidth();
  // The skin's item picture has margins around its text, and these are added to the widest text.
  if (ItemsSkinned()) width += RectWidth(record_->itemrect) - RectWidth(record_->itemtextrect);
  else width += 4;
  if (images_) width += images_->Width() + 4;
  if (SkinRecordIndex == -1) width += 4;
  else width += RectWidth(Face.SkinPictureRect) - RectWidth(Face.ClientPartRect);
  // Rows that do not fit will bring up the vertical bar, so its width is counted in advance. The
  // 20 is the provisional width that ShowScrollBar gives a new bar.
  if (rows < listBox_->Count()) width += scrollBar_ ? scrollBar_->Width() : 20;
  return width;
}

// Places the bars along the edges first and gives the inner list what is left. Only visible bars
// take room, so this has to run again after a bar is made, removed or restyled.
void TspSkinCustomListBox::CalcRects() {
  if (!listBox_) return;
  const bool skinned = SkinRecordIndex != -1;
  TRect area{};
  if (skinned) {
    area = Face.ClientPartRect;
    // Keeps the picture's right margin: a client area from 5 to 95 in a picture 100 wide becomes 5
    // to 175 in a control 180 wide. The next line does the same for the bottom.
    area.right += Width() - RectWidth(Face.SkinPictureRect);
    area.bottom += Height() - RectHeight(Face.SkinPictureRect);
  }
  // The unskinned caption bar's bottom line is the list's top frame line.
  const int CT = captionMode_ ? defaultCaptionHeight_ : 1;
  int HB = 0;
  if (Columns() == 0 && hScrollBar_ && hScrollBar_->Visible()) {
    if (!skinned) {
      hScrollBar_->SetBounds(1, Height() - 20, Width() - 2, 19);
      // One less than the bar's height, so the two bars share a line of pixels. At 19 high the bar
      // starts at Height - 20 and this is 18: the vertical bar ends at Height - 19, the list at
      // Height - 20.
      HB = hScrollBar_->Height() - 1;
    } else {
      const int H = hScrollBar_->Height();
      // A skinned bar keeps its own thickness and only gets its length and place from here.
      hScrollBar_->SetBounds(area.left, area.bottom - H, RectWidth(area), H);
      HB = H;
    }
  }
  TRect list{};
  if (scrollBar_ && scrollBar_->Visible()) {
    if (!skinned && Columns() > 0) {
      scrollBar_->SetBounds(1, Height() - 20, Width() - 2, 19);
      list = Rect(2, CT + 1, Width() - 2, scrollBar_->Top());
    } else if (!skinned) {
      scrollBar_->SetBounds(Width() - 20, CT, 19, Height() - 1 - CT - HB);
      list = Rect(2, CT + 1, scrollBar_->Left(), Height() - 2 - HB);
    } else if (Columns() > 0) {
      const int H = scrollBar_->Height();
      scrollBar_->SetBounds(area.left, area.bottom - H, RectWidth(area), H);
      list = area;
      list.bottom -= H;
    } else {
      const int W = scrollBar_->Width();
      scrollBar_->SetBounds(area.right - W, area.top, W, RectHeight(area) - HB);
      list = area;
      list.right -= W;
      list.bottom -= HB;
    }
  } else if (!skinned) {
    list = Rect(2, CT + 1, Width() - 2, Height() - 2 - HB);
  } else {
    list = area;
    list.bottom -= HB;
  }
  listRect_ = list;
  // In a very small control the frame and the bars can take more than there is; the size then
  // stops at 0 instead of turning negative.
  listBox_->SetBounds(list.left, list.top, std::max(0, RectWidth(list)), std::max(0, RectHeight(list)));
}

// Measures every item, so its cost grows with the list, and it runs at each bar update while the
// horizontal extent is on. An empty list gives 0.
int TspSkinCustomListBox::MaxItemWidth() {
  TCanvas* c = listBox_->Canvas();
  if (ItemsSkinned() && UseSkinFont) {
    AssignSkinFont(c->Font(), *record_);
  } else {
    c->Font()->Assign(listBox_->Font());
  }
  // A separate copy, because the canvas font itself may be changed by the measuring.
  TFont listFont;
  listFont.Assign(c->Font());
  int widest = 0;
  for (int i = 0; i < listBox_->Count(); ++i) {
    widest = std::max(widest, GetFullItemWidth(i, c));
    // A measuring handler may have set the item's own font.
    if (OnMeasureItemWidth) c->Font()->Assign(&listFont);
  }
  return widest;
}

int TspSkinCustomListBox::GetFullItemWidth(int index, TCanvas* canvas) {
  if (OnMeasureItemWidth) return OnMeasureItemWidth(canvas, index);
  return canvas->TextWidth(listBox_->Items()->Get(index));
}

// Brings the skinned bars in line with the inner list's native scroll state, making or removing
// them as needed. The native bars are never seen, since WM_NCCALCSIZE leaves them no room, but
// Windows still keeps their range and position. Before the window exists there is nothing to read.
void TspSkinCustomListBox::UpDateScrollBar() {
  if (!listBox_ || !listBox_->HandleAllocated()) return;
  HWND inner = listBox_->Handle();
  const int itemHeight = std::max(1, listBox_->ItemHeight());
  const int count = listBox_->Count();
  if (Columns() > 0) {
    int min = 0, max = 0;
    GetScrollRange(inner, SB_HORZ, &min, &max);
    const int position = GetScrollPos(inner, SB_HORZ);
    const int rows = listBox_->Height() / itemHeight;
    // The bar appears only if the items overflow: 5 rows in 2 columns hold 10, so 10 items need
    // none and 11 do. A multi-column list scrolls sideways only, and the vertical part below is
    // skipped.
    if (max > min && position <= max && rows * Columns() < count) {
      if (!scrollBar_) ShowScrollBar();
      scrollBar_->SetRange(min, max, position, Columns());
      return;
    }
    if (scrollBar_) HideScrollBar();
    return;
  }
  if (horizontalExtent_ && !updatingSkin_) {
    const int widest = MaxItemWidth();
    // What remains for the text: the list's width less the skin picture's margins, or 4 pixels in
    // the plain look, and less the image column.
    int available = ItemsSkinned() ? listBox_->Width() - (RectWidth(record_->itemrect) - RectWidth(record_->itemtextrect))
                                   : listBox_->Width() - 4;
    if (images_) available -= images_->Width() + 4;
    if (available < widest) {
      if (!hScrollBar_) ShowHScrollBar();
      // The range is the widest item and the page is the visible width, both in pixels. The
      // current position is passed on, so an update does not scroll the list back.
      hScrollBar_->SetRange(0, widest, hScrollBar_->Position(), available);
      // The box shifts its items itself: an arrow steps a character, the track what shows.
      hScrollBar_->SetSmallChange(std::max(1, listBox_->Canvas()->TextWidth("0")));
      hScrollBar_->SetLargeChange(std::max(1, available));
    } else if (hScrollBar_) {
      HideHScrollBar();
    }
  } else if (hScrollBar_) {
    HideHScrollBar();
  }
  // The control was sized for exactly these rows, so no vertical bar is needed whatever the native
  // state says.
  if (rowCount_ > 0 && rowCount_ == count) {
    if (scrollBar_) HideScrollBar();
    return;
  }
  int min = 0, max = 0;
  GetScrollRange(inner, SB_VERT, &min, &max);
  const int position = GetScrollPos(inner, SB_VERT);
  // Whole rows only: a list 100 high with rows of 16 shows 6, so a seventh item brings up the bar
  // with a page of 6.
  const int rows = listBox_->Height() / itemHeight;
  if (max > min && position <= max && rows < count) {
    if (!scrollBar_) ShowScrollBar();
    scrollBar_->SetRange(min, max, position, rows);
    return;
  }
  if (scrollBar_) HideScrollBar();
}

// Makes the main bar and fits it in. The caller sets the real range right afterwards, as the zeros
// here are only a start.
void TspSkinCustomListBox::ShowScrollBar() {
  auto* bar = new TspSkinScrollBar(this);
  scrollBar_ = bar;
  bar->SetKind(Columns() <= 0 ? sbVertical : sbHorizontal);
  // A provisional size of the bar's kind: a skinned bar keeps its thickness where it is placed.
  if (Columns() <= 0) {
    bar->SetBounds(0, 0, 20, 100);
  } else {
    bar->SetBounds(0, 0, 100, 20);
  }
  bar->SetPageSize(0);
  bar->SetMin(0);
  bar->SetPosition(0);
  // A dragged thumb arrives here as a position, while arrows and track clicks go through OnStep.
  // The latter lets the native list move by its own unit and then copies the result back into the
  // bar.
  bar->OnChange = [this](TObject* sender) { SBChange(sender); };
  // A line and a page are the inner list's own: a row or a column, and what shows.
  bar->OnStep = [this](TObject*, WORD code) {
    if (!listBox_ || !listBox_->HandleAllocated()) return;
    SendMessage(listBox_->Handle(), Columns() <= 0 ? WM_VSCROLL : WM_HSCROLL, code, 0);
    UpDateScrollBar();
    listBox_->Repaint();
  };
  const bool skinned = SkinRecordIndex != -1;
  bar->SetSkinDataName(!skinned ? "" : !record_ ? (Columns() <= 0 ? "vscrollbar" : "hscrollbar")
                                     : Columns() <= 0 ? record_->vscrollbarname : record_->hscrollbarname);
  bar->SetSkinData(skinData_);
  bar->SetParent(this);
  // A horizontal bar that was alone until now has to leave room for the corner, so it changes to
  // the look for two bars.
  if (hScrollBar_) {
    if (!skinned) {
      hScrollBar_->SetSkinDataName("");
      hScrollBar_->SetBothMarkerWidth(19);
    } else {
      const std::string both = record_ ? record_->bothhscrollbarname : std::string("bothhscrollbar");
      hScrollBar_->BothSkinDataName = both;
      hScrollBar_->SetSkinDataName(both);
    }
    hScrollBar_->SetBoth(true);
    hScrollBar_->SetSkinData(skinData_);
  }
  CalcRects();
  bar->SetVisible(true);
  Repaint();
}

void TspSkinCustomListBox::ShowHScrollBar() {
  auto* bar = new TspSkinScrollBar(this);
  hScrollBar_ = bar;
  bar->SetKind(sbHorizontal);
  bar->SetBounds(0, 0, 100, 20);
  bar->SetPageSize(0);
  bar->SetMin(0);
  bar->SetPosition(0);
  bar->OnChange = [this](TObject* sender) { HSBChange(sender); };
  if (SkinRecordIndex == -1) {
    bar->SetSkinDataName("");
    if (scrollBar_) {
      bar->SetBothMarkerWidth(19);
      bar->SetBoth(true);
    }
  } else {
    const std::string name = !record_ ? std::string(scrollBar_ ? "bothhscrollbar" : "hscrollbar")
                             : scrollBar_ ? record_->bothhscrollbarname
                                          : record_->hscrollbarname;
    bar->BothSkinDataName = name;
    bar->SetSkinDataName(name);
    // The bar has to know from the start whether a vertical one stands beside it; ShowScrollBar
    // and HideScrollBar change this later.
    bar->SetBoth(scrollBar_ != nullptr);
  }
  bar->SetSkinData(skinData_);
  bar->SetParent(this);
  bar->SetVisible(true);
  CalcRects();
  Repaint();
}

void TspSkinCustomListBox::HideScrollBar() {
  if (!scrollBar_) return;
  std::unique_ptr<TspSkinScrollBar> bar(scrollBar_);
  // The field is cleared before the bar is hidden and freed, so a layout or an update set off by
  // that finds no bar instead of a dying one.
  scrollBar_ = nullptr;
  bar->SetVisible(false);
  bar.reset();
  // The horizontal bar is alone now and no longer shares the corner.
  if (hScrollBar_) hScrollBar_->SetBoth(false);
  CalcRects();
}

void TspSkinCustomListBox::HideHScrollBar() {
  if (!hScrollBar_) return;
  // Without the bar nobody could scroll back, so the items return to their unshifted place.
  listBox_->ScrollOffset = 0;
  std::unique_ptr<TspSkinScrollBar> bar(hScrollBar_);
  hScrollBar_ = nullptr;
  bar->SetVisible(false);
  bar.reset();
  CalcRects();
  listBox_->Repaint();
}

// Passes the bar's position on to the inner list as if its native thumb had been dropped there, so
// the list itself works out the new top row.
void TspSkinCustomListBox::SBChange(TObject*) {
  if (!listBox_ || !scrollBar_) return;
  const int position = scrollBar_->Position();
  const UINT message = Columns() <= 0 ? WM_VSCROLL : WM_HSCROLL;
  HWND inner = listBox_->Handle();
  // Without the limit the 16-bit cast would wrap round: 70000 would become 4464. Now 65535 goes
  // first and the whole position follows below.
  SendMessage(inner, message, MAKEWPARAM(SB_THUMBPOSITION, WORD(std::min(position, 0xFFFF))), 0);
  // The high word holds 16 bits: a longer list gets the whole position by the 32-bit request.
  if (position > 0xFFFF) SendMessage(inner, message, SB_THUMBPOSITION32, LPARAM(position));
  listBox_->Repaint();
}

void TspSkinCustomListBox::HSBChange(TObject*) {
  if (!listBox_ || !hScrollBar_) return;
  // The native list takes no part in this: the offset only shifts what the drawing methods paint.
  listBox_->ScrollOffset = hScrollBar_->Position();
  listBox_->Repaint();
}

// Lets every message through. An override that clears the flag stops the message before the inner
// list handles it.
void TspSkinCustomListBox::ListBoxWProc(TMessage&, bool& proceed) { proceed = true; }
void TspSkinCustomListBox::ListBoxMouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  // The handlers get this control as the sender, not the inner list, with coordinates as the inner
  // list received them.
  if (OnListBoxMouseDown) OnListBoxMouseDown(this, button, shift, x, y);
}
void TspSkinCustomListBox::ListBoxMouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  if (OnListBoxMouseUp) OnListBoxMouseUp(this, button, shift, x, y);
}
void TspSkinCustomListBox::ListBoxMouseMove(TShiftState shift, int x, int y) {
  if (OnListBoxMouseMove) OnListBoxMouseMove(this, shift, x, y);
}
void TspSkinCustomListBox::ListBoxKeyDown(WORD& key, TShiftState shift) {
  // The key is passed by reference: a handler that sets it to 0 stops both the sideways scrolling
  // and the native handling in TspListBox::KeyDown.
  if (OnListBoxKeyDown) OnListBoxKeyDown(this, key, shift);
}
void TspSkinCustomListBox::ListBoxKeyPress(char32_t& key) {
  if (OnListBoxKeyPress) OnListBoxKeyPress(this, key);
}
void TspSkinCustomListBox::ListBoxKeyUp(WORD& key, TShiftState shift) {
  if (OnListBoxKeyUp) OnListBoxKeyUp(this, key, shift);
}
void TspSkinCustomListBox::ListBoxClick() {
  if (OnListBoxClick) OnListBoxClick(this);
}
void TspSkinCustomListBox::ListBoxDblClick() {
  if (OnListBoxDblClick) OnListBoxDblClick(this);
}
void TspSkinCustomListBox::ListBoxEnter() {
  if (OnListBoxEnter) OnListBoxEnter(this);
}
void TspSkinCustomListBox::ListBoxExit() {
  if (OnListBoxExit) OnListBoxExit(this);
}
