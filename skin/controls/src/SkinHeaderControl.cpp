// The skinned header control: sections painted by the shared header painter, hot tracking under
// and outside the capture, and clicks only on a section pressed and released in place.
#include "skin/controls/SkinHeaderControl.h"

#include <algorithm>

#include "skin/controls/SkinPaint.h"
#include "skin/data/ControlRecords.h"
#include "skin/data/SkinData.h"
#include "vcl/Canvas.h"
#include "vcl/ControlMessages.h"
#include "win32/Gdi.h"
#include "win32/Header.h"
#include "win32/Windows.h"

// Paints a header control from a skin record and turns left presses into section clicks. The
// cached skin is re-read before painting and before height decisions, because a record can dictate
// the height. Sections are handled by visual position, and Order() translates a position to an
// item index wherever the Sections() collection is used. A press stores its section and the column
// order, moves update the hot section, and the release compares all of these before
// OnSkinSectionClick fires. The divider flag comes from the hit test in WndProc, so it must be
// current when the mouse methods run.
TspSkinHeaderControl::TspSkinHeaderControl(TComponent* owner)
    : THeaderControl(owner), defaultFont_(std::make_unique<TFont>()) {
  defaultFont_->SetName("Arial");
  defaultFont_->SetHeight(14);
  defaultFont_->SetStyle({});
}

// Undoes the registration made in SetSkinData, so the skin data is not left with a pointer to a
// destroyed control.
TspSkinHeaderControl::~TspSkinHeaderControl() {
  if (skinData_) skinData_->RemoveFreeNotification(this);
}

bool TspSkinHeaderControl::ClientRecordFits(const TspDataSkinControl& record) const {
  return dynamic_cast<const TspDataSkinButtonControl*>(&record) != nullptr;
}

// The old skin is unregistered before the pointer is replaced, and setting the same skin again
// skips that step. A null value still reaches ChangeSkinData, which returns the control to its
// unskinned look. An empty skin is attached without being applied.
void TspSkinHeaderControl::SetSkinData(TspSkinData* value) {
  if (skinData_ && skinData_ != value) skinData_->RemoveFreeNotification(this);
  skinData_ = value;
  if (skinData_) skinData_->FreeNotification(this);
  if (ComponentState().Contains(csDesigning)) return;
  if (!skinData_ || !skinData_->Empty) ChangeSkinData();
}

void TspSkinHeaderControl::SetDefaultFont(const TFont* value) {
  defaultFont_->Assign(value);
  if (recordIndex_ == -1) Font()->Assign(defaultFont_.get());
}

void TspSkinHeaderControl::SetDefaultHeight(int value) {
  defaultHeight_ = value;
  // Skinned() looks at the cached record, so the cache is refreshed before the test. A zero or
  // negative height is stored but does not resize the control.
  GetSkinData();
  if (!skin_.Skinned() && value > 0) SetHeight(value);
}

void TspSkinHeaderControl::GetSkinData() { skin_ = SkinControls::ReadHeaderSkin(skinData_, SkinDataName, &recordIndex_); }

// Returns 0 for "no fixed height", which callers use directly as a condition. A nonzero
// leftbottompoint also gives 0, leaving the height free. Otherwise a skinrect from top 10 to
// bottom 32 fixes it at 22.
int TspSkinHeaderControl::FixedHeight() const {
  if (!skin_.Skinned()) return 0;
  const auto& r = *skin_.record;
  if (r.leftbottompoint.x != 0 || r.leftbottompoint.y != 0) return 0;
  return r.skinrect.bottom - r.skinrect.top;
}

void TspSkinHeaderControl::ChangeSkinData() {
  GetSkinData();
  if (const int fixed = FixedHeight()) {
    SetHeight(fixed);
  } else if (!skin_.Skinned() && defaultHeight_ > 0) {
    SetHeight(defaultHeight_);
  }
  Repaint();
}

void TspSkinHeaderControl::SetBounds(int left, int top, int width, int height) {
  GetSkinData();
  // The height is overridden only when it would change, so a plain move or width change passes
  // through. With a fixed height of 22, a request for 40 becomes 22.
  if (height != Height()) {
    if (const int fixed = FixedHeight()) {
      height = fixed;
    } else if (!skin_.Skinned() && defaultHeight_ > 0) {
      height = defaultHeight_;
    }
  }
  THeaderControl::SetBounds(left, top, width, height);
}

void TspSkinHeaderControl::Notification(TComponent* component, TOperation operation) {
  THeaderControl::Notification(component, operation);
  if (operation == opRemove && component == skinData_) {
    skinData_ = nullptr;
    // The cached record was read from the removed skin, so it is dropped together with the pointer
    // and later painting cannot reach it.
    skin_ = {};
    recordIndex_ = -1;
  }
}

void TspSkinHeaderControl::WndProc(TMessage& message) {
  THeaderControl::WndProc(message);
  // The class library asks where the pointer is before each press, move and release.
  if (message.Msg == HDM_HITTEST && message.LParam) {
    // The base has already handled the message here, so the flags hold the answer. MouseDown and
    // MouseUp read the result to tell a resize from a click.
    onDivider_ = reinterpret_cast<const HDHITTESTINFO*>(message.LParam)->flags == HHT_ONDIVIDER;
  }
}

void TspSkinHeaderControl::Dispatch(TMessage& message) {
  switch (message.Msg) {
    case WM_ERASEBKGND:
      // Reporting the background as erased avoids flicker; PaintSections fills the sections and
      // the strip after them.
      message.Result = 1;
      return;
    case WM_PAINT: {
      auto* dc = reinterpret_cast<HDC>(message.WParam);
      if (dc) {
        PaintSections(dc);
      } else {
        PAINTSTRUCT paint{};
        // BeginPaint and EndPaint validate the update region. Without them Windows would keep
        // sending WM_PAINT.
        HDC own = BeginPaint(Handle(), &paint);
        PaintSections(own);
        EndPaint(Handle(), &paint);
      }
      message.Result = 0;
      return;
    }
    case CM_MOUSELEAVE:
      THeaderControl::Dispatch(message);
      // During a press the hot section is left to MouseMove and MouseUp.
      if (!pressed_ && hot_ != -1) {
        hot_ = -1;
        Invalidate();
      }
      return;
    default:
      THeaderControl::Dispatch(message);
  }
}

// Maps visual position to item index. With three items and the last dragged to the front, the
// result is {2, 0, 1}. Without drag reordering it is the identity, and without a window handle it
// is empty.
std::vector<int> TspSkinHeaderControl::Order() {
  const int count = HandleAllocated() ? Header_GetItemCount(Handle()) : 0;
  std::vector<int> order(std::size_t(count), 0);
  for (int i = 0; i < count; ++i) order[std::size_t(i)] = i;
  if (count > 0 && DragReorder()) Header_GetOrderArray(Handle(), count, order.data());
  return order;
}

TRect TspSkinHeaderControl::GetSkinItemRect(int index) {
  RECT r{};
  const auto order = Order();
  if (index >= 0 && std::size_t(index) < order.size()) Header_GetItemRect(Handle(), order[std::size_t(index)], &r);
  return r;
}

int TspSkinHeaderControl::SectionAt(int x, int y) {
  const int count = int(Order().size());
  for (int i = 0; i < count; ++i) {
    const TRect r = GetSkinItemRect(i);
    // Right and bottom edges are exclusive, so neighbours do not overlap: with sections 0 to 100
    // and 100 to 180, x = 100 belongs to the second. A zero-width section cannot match.
    if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return i;
  }
  return -1;
}

void TspSkinHeaderControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (button == mbLeft && !onDivider_ && Style() == hsButtons) {
    hot_ = SectionAt(x, y);
    downSection_ = hot_;
    pressed_ = hot_ != -1;
    // Kept so that MouseUp can recognise a drag that moved a column and not report it as a click.
    downOrder_ = Order();
    Invalidate();
  }
  THeaderControl::MouseDown(button, shift, x, y);
}

void TspSkinHeaderControl::MouseMove(TShiftState shift, int x, int y) {
  THeaderControl::MouseMove(shift, x, y);
  // Under the capture no leave arrives: the hot and pressed looks follow the pointer here.
  const int now = SectionAt(x, y);
  if (now != hot_) {
    hot_ = now;
    Invalidate();
  }
}

void TspSkinHeaderControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  THeaderControl::MouseUp(button, shift, x, y);
  if (button != mbLeft) return;
  const bool wasPressed = pressed_;
  const bool reordered = Order() != downOrder_;
  const int down = downSection_;
  // The press state is copied and reset before the event, so a handler that runs code on this
  // control finds it released.
  pressed_ = false;
  downSection_ = -1;
  hot_ = SectionAt(x, y);
  Invalidate();
  if (!wasPressed || Style() != hsButtons || onDivider_ || reordered || hot_ == -1 || hot_ != down) return;
  const auto order = Order();
  const int item = order[std::size_t(hot_)];
  // The native header's item index is checked against the collection before it is used there.
  if (OnSkinSectionClick && item < Sections()->Count()) OnSkinSectionClick(this, Sections()->Items(item));
}

void TspSkinHeaderControl::DrawSkinSection(TCanvas* canvas, int index, bool active, bool pressed, const TRect& rect) {
  const int w = rect.right - rect.left, h = rect.bottom - rect.top;
  // A section dragged shut has no area and needs no bitmap.
  if (w <= 0 || h <= 0) return;
  const auto order = Order();
  const int item = order[std::size_t(index)];
  THeaderSection* section = item < Sections()->Count() ? Sections()->Items(item) : nullptr;
  auto face = std::make_unique<TBitmap>();
  face->SetSize(w, h);
  TCanvas* c = face->Canvas();
  const auto state = pressed  ? SkinControls::HeaderFace::Pressed
                     : active ? SkinControls::HeaderFace::Hot
                              : SkinControls::HeaderFace::Normal;
  const TColor textColor = SkinControls::DrawHeaderFace(face.get(), skin_, state);
  const auto* record = skin_.record;
  SkinControls::SetCaptionFont(c->Font(), UseSkinFont, record != nullptr, record ? record->fontname : std::string(),
                               record ? record->fontheight : 0, record ? record->fontstyle : TFontStyles(),
                               defaultFont_.get(), skinData_);
  // The colour comes from the drawn face and is set after the font, so choosing the font cannot
  // replace it.
  c->Font()->SetColor(textColor);
  TRect text = Rect(2, 2, w - 2, h - 2);
  if (record) {
    const TRect& cl = record->clientrect;
    const int sw = record->skinrect.right - record->skinrect.left, sh = record->skinrect.bottom - record->skinrect.top;
    // Keeps the record's margins at any section size. For a 60 by 22 skinrect and clientrect (4,
    // 3, 56, 19), a 100 by 22 section gets text in (4, 3, 96, 19).
    text = Rect(cl.left, cl.top, w - (sw - cl.right), h - (sh - cl.bottom));
  }
  // The handler replaces the caption, not the face, which is already drawn. It can receive a null
  // section.
  if (OnDrawSkinSection) {
    OnDrawSkinSection(this, section, text, active, pressed, c);
  } else if (section) {
    SkinControls::DrawHeaderCaption(c, text, section->Text(), section->Alignment(), Images(), section->ImageIndex());
  }
  canvas->Draw(rect.left, rect.top, face.get());
}

void TspSkinHeaderControl::PaintSections(HDC dc) {
  GetSkinData();
  if (!HandleAllocated() || Width() <= 0 || Height() <= 0) return;
  // The DC may belong to the caller, so its state is restored at the end, after the canvas has
  // been detached and destroyed.
  const int saved = SaveDC(dc);
  {
    TCanvas canvas;
    canvas.SetHandle(dc);
    const int count = int(Order().size());
    int maxRight = 0;
    for (int i = 0; i < count; ++i) {
      const TRect r = GetSkinItemRect(i);
      const bool shownPressed = i == PressedSection();
      // While a press is held no section gets the hot look, even when the pointer is over another
      // one.
      DrawSkinSection(&canvas, i, i == hot_ && !shownPressed && !pressed_, shownPressed, r);
      maxRight = std::max(maxRight, int(r.right));
    }
    SkinControls::DrawHeaderRemainder(&canvas, skin_, Rect(maxRight, 0, Width() + 1, Height()));
    canvas.SetHandle(nullptr);
  }
  RestoreDC(dc, saved);
}
