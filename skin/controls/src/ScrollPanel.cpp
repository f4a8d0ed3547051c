// The skinned scroll panel: the tool bar's arrows on either axis, focus, keys, wheel and background.
#include "skin/controls/ScrollPanel.h"

#include <algorithm>
#include <cstdint>

#include "skin/controls/BarSkin.h"
#include "skin/controls/NonClientPaint.h"
#include "skin/data/ControlRecords.h"
#include "skin/data/SkinData.h"
#include "skin/data/SkinMessages.h"
#include "vcl/ControlMessages.h"
#include "win32/Gdi.h"
#include "win32/Input.h"
#include "win32/Windows.h"

using SkinControls::TspScrollArrows;

// The skin record is found by the name "panel". SetBounds called from here runs this class's own
// override, so the arrows already see the starting size of 150 by 30.
TspSkinScrollPanel::TspSkinScrollPanel(TComponent* owner) : TspSkinControl(owner) {
  IncludeControlStyle(csAcceptsControls);
  SetSkinDataName("panel");
  SetBounds(Left(), Top(), 150, 30);
}

TspSkinScrollPanel::~TspSkinScrollPanel() = default;

// The pointer form of dynamic_cast gives null for a record of another class instead of throwing,
// and it also accepts classes derived from TspDataSkinCustomControl.
bool TspSkinScrollPanel::ClientRecordFits(const TspDataSkinControl& record) const {
  return dynamic_cast<const TspDataSkinCustomControl*>(&record) != nullptr;
}

// Switching on passes the current size through SetBounds, which replaces one dimension with the
// children's extent. Switching off leaves the panel at the size it has.
void TspSkinScrollPanel::SetAutoSize(bool value) {
  if (value == autoSize_) return;
  autoSize_ = value;
  if (value) SetBounds(Left(), Top(), Width(), Height());
}

void TspSkinScrollPanel::SetScrollType(TspScrollType value) {
  if (value == scrollType_) return;
  scrollType_ = value;
  // SetBounds, AdjustClientRect and MoveContent all read this flag to choose their axis, so it
  // changes before the arrows are reset and laid out again.
  arrows_.Vertical = value == stVertical;
  arrows_.Reset();
  arrows_.LayoutArrows();
}

// AppliedPosition records how far the children have already been moved, so the content is shifted
// by the difference alone. With 10 applied and 25 asked for, MoveContent gets 15. A negative value
// becomes 0; no upper limit is applied before the move.
void TspSkinScrollPanel::SetPosition(int value) {
  if (value == arrows_.Position) return;
  arrows_.Position = std::max(0, value);
  if (arrows_.Position != arrows_.AppliedPosition) MoveContent(arrows_.Position - arrows_.AppliedPosition);
  arrows_.AppliedPosition = arrows_.Position;
  arrows_.ComputeRange();
}

// Returns null when there is no record, no skin, an index outside ActivePictures or an empty
// bitmap. The skin owns the bitmap, so callers must not free it.
TBitmap* TspSkinScrollPanel::BackgroundPicture() const {
  if (!background_ || !skinData_) return nullptr;
  const int index = background_->pictureindex;
  if (index < 0 || index >= int(skinData_->ActivePictures.size())) return nullptr;
  TBitmap* picture = skinData_->ActivePictures[std::size_t(index)].get();
  return picture && !picture->Empty() ? picture : nullptr;
}

void TspSkinScrollPanel::GetSkinData() {
  TspSkinControl::GetSkinData();
  // A record of another class, or one without a picture, counts as none.
  background_ = SkinRecordAs<TspDataSkinCustomControl>();
  // Clearing the record here lets Paint test background_ alone and then use the picture without
  // another null check. The arrows load their look either way.
  if (!BackgroundPicture()) background_ = nullptr;
  arrows_.LoadLook(skinData_);
}

void TspSkinScrollPanel::ChangeSkinData() {
  TspSkinControl::ChangeSkinData();
  // The arrows live in the non-client area.
  if (HandleAllocated()) SendMessage(Handle(), WM_NCPAINT, 0, 0);
}

void TspSkinScrollPanel::Notification(TComponent* component, TOperation operation) {
  TspSkinControl::Notification(component, operation);
  // Tested after the base has handled the removal. Once no skin is left, the record pointer and
  // the arrows' look must go too, because they come from the skin's data.
  if (operation == opRemove && !skinData_) {
    background_ = nullptr;
    arrows_.LoadLook(nullptr);
  }
}

void TspSkinScrollPanel::CreateControlDefaultImage(TBitmap* B) {
  B->Canvas()->Brush()->SetColor(clBtnFace);
  B->Canvas()->Brush()->SetStyle(bsSolid);
  B->Canvas()->FillRect(Rect(0, 0, B->Width(), B->Height()));
}

void TspSkinScrollPanel::Paint() {
  GetSkinData();
  if (!background_) {
    TspSkinControl::Paint();
    return;
  }
  const int W = ClientWidth(), H = ClientHeight();
  if (W < 1 || H < 1) return;
  TBitmap tile;
  if (!SkinControls::CopyClientPiece(&tile, BackgroundPicture(), background_->skinrect, background_->clientrect)) {
    TspSkinControl::Paint();
    return;
  }
  SkinControls::PaintTiles(Canvas(), &tile, W, H, background_->stretcheffect, background_->stretchtype);
}

// The base's rectangle is replaced by one as long as the scroll range and shifted back by the
// position. Vertical, with Position 20, Range 300 and a client height of 100, it runs from -20 to
// 280. A range shorter than the client is widened to the client's size.
void TspSkinScrollPanel::AdjustClientRect(TRect& R) {
  TspSkinControl::AdjustClientRect(R);
  const int p = arrows_.Position;
  if (arrows_.Vertical) {
    R = Rect(0, -p, ClientWidth(), -p + std::max(arrows_.Range, ClientHeight()));
  } else {
    R = Rect(-p, 0, -p + std::max(arrows_.Range, ClientWidth()), ClientHeight());
  }
}

void TspSkinScrollPanel::SetBounds(int left, int top, int width, int height) {
  // Auto-size governs the dimension across the scroll axis. A vertical panel whose visible
  // children end at 80 and 120 becomes 120 wide, whatever width was passed. Without visible
  // children the extent stays 0 and the passed size is kept.
  if (autoSize_) {
    int extent = 0;
    for (int i = 0; i < ControlCount(); ++i) {
      const TControl* child = Controls(i);
      if (child->Visible())
        extent = std::max(extent, arrows_.Vertical ? child->Left() + child->Width() : child->Top() + child->Height());
    }
    if (extent != 0) (arrows_.Vertical ? width : height) = extent;
  }
  // Must come before the base call, while Width() and Height() still return the old size. The
  // range is computed after it, from the new one.
  arrows_.NoteResize(Width(), Height(), width, height);
  TspSkinControl::SetBounds(left, top, width, height);
  arrows_.ComputeRange();
}

void TspSkinScrollPanel::Loaded() {
  TspSkinControl::Loaded();
  // The children have been read from the form by now, so their extent can be measured.
  if (autoSize_) SetBounds(Left(), Top(), Width(), Height());
}

void TspSkinScrollPanel::AlignControls(TControl* control, TRect& rect) {
  TspSkinControl::AlignControls(control, rect);
  // Alignment can move or resize children, which changes how far there is to scroll.
  arrows_.ComputeRange();
}

// A positive delta moves the children up or left, so the sign is turned for ScrollBy.
void TspSkinScrollPanel::MoveContent(int delta) {
  if (arrows_.Vertical) {
    ScrollBy(0, -delta);
  } else {
    ScrollBy(-delta, 0);
  }
  // A tiled background moves with the scrolled pixels; a stretched one is painted again.
  GetSkinData();
  if (background_ && background_->stretcheffect) Repaint();
}

void TspSkinScrollPanel::KeyDown(WORD& key, TShiftState shift) {
  // The key is passed by reference: if the base sets it to 0, no step follows. Keys of both axes
  // work in either orientation.
  TspSkinControl::KeyDown(key, shift);
  if (!CanFocused) return;
  if (key == VK_LEFT || key == VK_UP) arrows_.Step(false);
  if (key == VK_RIGHT || key == VK_DOWN) arrows_.Step(true);
}

void TspSkinScrollPanel::WndProc(TMessage& message) {
  const auto inherited = [&] { TspSkinControl::WndProc(message); };
  // The arrows see each message first and get the base call as a callback. A true result means
  // that nothing more may be done with the message here.
  if (arrows_.WndProc(message, true, inherited)) return;
  switch (message.Msg) {
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      // A panel that could not take the focus drops the press.
      if (CanFocused && !ComponentState().Contains(csDesigning) && !FocusOnPress()) return;
      break;
    default:
      break;
  }
  inherited();
}

void TspSkinScrollPanel::Dispatch(TMessage& message) {
  if (arrows_.Dispatch(message, true, [this] { GetSkinData(); }, [&] { TspSkinControl::Dispatch(message); })) return;
  switch (message.Msg) {
    case WM_MOUSEWHEEL:
      if (CanFocused && Focused()) {
        // Turned away from the user: back.
        arrows_.Step(!(std::int32_t(message.WParam) > 0));
        message.Result = 1;
        return;
      }
      break;
    case CM_WANTSPECIALKEY:
      TspSkinControl::Dispatch(message);
      // The four arrow key codes are consecutive, from VK_LEFT to VK_DOWN. Claiming them after the
      // base has answered keeps them from dialog navigation, so that they reach KeyDown.
      if (CanFocused && message.WParam >= VK_LEFT && message.WParam <= VK_DOWN) message.Result = 1;
      return;
    case CM_BENCPAINT:
      if (SkinControls::AnswerFramePaint(message, [this](HDC dc) {
            GetSkinData();
            if (arrows_.ArrowsVisible()) arrows_.Paint(dc);
          }))
        return;
      break;
    default:
      break;
  }
  TspSkinControl::Dispatch(message);
}
