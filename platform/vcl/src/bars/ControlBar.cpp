// TCustomControlBar: rows of bands from the children's places, dragging a band by its grip, the
// bar's height following its rows, the background and the classic band frames.
#include "vcl/ControlBar.h"

#include <algorithm>
#include <vector>

#include "vcl/Graphic.h"
#include "win32/Gdi.h"

// Arranges unaligned children as bands in rows and lets the user move a band by the grip at its
// left. The children's own bounds are the only record of the layout: AlignControls derives the
// rows from them and writes tidied bounds back. A drag therefore just gives the child a new place
// on release and realigns. The extent of the rows found there drives the automatic height and
// tells MouseUp where a new row begins.
TCustomControlBar::TCustomControlBar(TComponent* owner) : TNonClientBevelled<TCustomControl>(owner) {
  SetControlStyle({csAcceptsControls, csCaptureMouse, csClickEvents, csDoubleClicks, csOpaque});
  SetBounds(0, 0, 100, 50);
  SetColor(clBtnFace);
  SetParentColor(false);
  picture_ = std::make_unique<TPicture>();
  picture_->OnChange = [this](TObject* sender) { PictureChanged(sender); };
  SetDoubleBuffered(true);
}

TCustomControlBar::~TCustomControlBar() = default;

void TCustomControlBar::PictureChanged(TObject*) { Invalidate(); }

void TCustomControlBar::SetAutoSize(bool value) {
  if (value == autoSize_) return;
  autoSize_ = value;
  if (autoSize_) AdjustSize();
}

void TCustomControlBar::SetRowSize(int value) {
  value = std::max(1, value);
  if (value == rowSize_) return;
  rowSize_ = value;
  Realign();
}

void TCustomControlBar::SetRowSnap(bool value) {
  if (value == rowSnap_) return;
  rowSnap_ = value;
  Realign();
}

void TCustomControlBar::SetBorderWidth(int value) {
  value = std::max(0, value);
  if (value == borderWidth_) return;
  borderWidth_ = value;
  Realign();
  Invalidate();
}

void TCustomControlBar::CreateParams(TCreateParams& params) {
  TCustomControl::CreateParams(params);
  params.Style |= WS_BORDER;
  params.ExStyle |= WS_EX_CLIENTEDGE;
  // Without these styles Windows does not repaint the whole client area at every size change;
  // AlignControls invalidates when the bands are laid out.
  params.WindowClass.style &= ~(CS_HREDRAW | CS_VREDRAW);
}

void TCustomControlBar::AdjustClientRect(TRect& rect) {
  TCustomControl::AdjustClientRect(rect);
  rect.left += borderWidth_;
  rect.top += borderWidth_;
  rect.right -= borderWidth_;
  rect.bottom -= borderWidth_;
}

TRect TCustomControlBar::BandRect(const TControl* control) {
  // The child plus its grip on the left and a margin on the other sides. Painting and hit testing
  // share this, so the grip drawn is the grip that can be caught.
  return Rect(control->Left() - kGripZone, control->Top() - kBandMargin, control->Left() + control->Width() + kBandMargin,
              control->Top() + control->Height() + kBandMargin);
}

// Rows from where the children are: a child whose middle lies below the row being filled starts
// the next one. Within a row the bands keep their order from left to right and never overlap.
void TCustomControlBar::AlignControls(TControl* control, TRect& rect) {
  TCustomControl::AlignControls(control, rect);
  // The SetBounds calls below can ask for alignment again; the flag ends such a nested run before
  // it rearranges half-placed rows.
  if (arranging_) return;
  arranging_ = true;
  std::vector<TControl*> bands;
  for (int i = 0; i < ControlCount(); ++i) {
    TControl* child = Controls(i);
    // Children with another alignment were placed by the inherited call and take no part in the
    // rows.
    if (child->Visible() && child->Align() == alNone) bands.push_back(child);
  }
  // Sorting by middle lets the loop below fill rows from top to bottom in one pass.
  std::stable_sort(bands.begin(), bands.end(), [](TControl* a, TControl* b) {
    return a->Top() + a->Height() / 2 < b->Top() + b->Height() / 2;
  });
  std::vector<std::vector<TControl*>> rows;
  int rowBottom = 0;
  for (TControl* child : bands) {
    const int middle = child->Top() + child->Height() / 2;
    if (rows.empty() || middle >= rowBottom) {
      rows.emplace_back();
      // The first child sets the row's limit. With rowSize_ 26, a margin of 2 and a child at top
      // 2, the limit is 26, so a middle at 30 opens a new row. The middle + 1 matters for tall
      // children: one whose middle is at 52 moves the limit to 53, and a neighbour with the same
      // middle still joins it.
      rowBottom = std::max(child->Top() - kBandMargin + rowSize_, middle + 1);
    }
    rows.back().push_back(child);
  }
  int top = rect.top;
  for (auto& row : rows) {
    std::stable_sort(row.begin(), row.end(), [](TControl* a, TControl* b) { return a->Left() < b->Left(); });
    int height = rowSize_;
    for (TControl* child : row) {
      TRect insets = Rect(kGripZone, kBandMargin, kBandMargin, kBandMargin);
      int preferred = child->Width();
      int rowCount = 1;
      if (OnBandInfo) OnBandInfo(this, child, insets, preferred, rowCount);
      // Without snapping the tallest band stretches the row: a child 40 high with margins of 2
      // needs 44. With snapping each row stays rowSize_ high.
      if (!rowSnap_) height = std::max(height, child->Height() + 2 * kBandMargin);
    }
    int x = rect.left;
    for (TControl* child : row) {
      // Bands are pushed right to clear the one before but never pulled left, so gaps the user
      // made remain.
      const int left = std::max(child->Left(), x + kGripZone);
      child->SetBounds(left, top + kBandMargin, child->Width(), child->Height());
      x = left + child->Width() + kBandMargin;
    }
    top += height;
  }
  rowCount_ = int(rows.size());
  // Must be stored before AdjustSize, which reads it.
  rowsExtent_ = top - rect.top;
  arranging_ = false;
  // The new height may bring another alignment, so arranging_ is already cleared. AdjustSize sets
  // nothing once the height fits, which ends the cycle.
  if (autoSize_) AdjustSize();
  Invalidate();
}

void TCustomControlBar::AdjustSize() {
  if (ComponentState().Contains(csLoading)) return;
  // The frame and the borders stay; the rows decide the rest.
  const int frame = Height() - ClientHeight();
  // Rows of 52, a frame of 4 and borders of 2 give 60. An empty bar keeps the height of one row.
  const int wanted = std::max(rowSize_, rowsExtent_) + frame + 2 * borderWidth_;
  if (wanted != Height()) SetHeight(wanted);
}

void TCustomControlBar::Paint() {
  TCanvas* canvas = Canvas();
  const TRect client = ClientRect();
  TGraphic* graphic = picture_->Graphic();
  // The size tests also protect the tiling loops, which would not advance with a zero step.
  if (graphic && !graphic->Empty() && graphic->Width() > 0 && graphic->Height() > 0) {
    for (int y = client.top; y < client.bottom; y += graphic->Height())
      for (int x = client.left; x < client.right; x += graphic->Width()) canvas->Draw(x, y, graphic);
  } else {
    canvas->Brush()->SetColor(Color());
    canvas->Brush()->SetStyle(bsSolid);
    canvas->FillRect(client);
  }
  for (int i = 0; i < ControlCount(); ++i) {
    TControl* child = Controls(i);
    if (child->Visible() && child->Align() == alNone) PaintControlFrame(canvas, child, BandRect(child));
  }
  if (OnPaint) OnPaint(this);
}

void TCustomControlBar::PaintControlFrame(TCanvas* canvas, TControl* control, const TRect& rect) {
  TRect r = rect;
  TBandPaintOptions options{bpoGrabber, bpoFrame};
  // Runs before r and options are used for drawing.
  if (OnBandPaint) OnBandPaint(this, control, canvas, r, options);
  HDC dc = canvas->Handle();
  if (options.Contains(bpoFrame)) {
    RECT edge = r;
    DrawEdge(dc, &edge, BDR_RAISEDINNER, BF_RECT);
  }
  if (options.Contains(bpoGrabber)) {
    // Two raised bars down the grip zone.
    for (int k = 0; k < 2; ++k) {
      // The bars span 3 to 5 and 6 to 8 pixels from the band's left edge.
      RECT bar{r.left + 3 + 3 * k, r.top + 2, r.left + 5 + 3 * k, r.bottom - 2};
      DrawEdge(dc, &bar, BDR_RAISEDINNER, BF_RECT);
    }
  }
}

void TCustomControlBar::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  TCustomControl::MouseDown(button, shift, x, y);
  if (button != mbLeft || !autoDrag_ || destroyingControl_) return;
  // Backwards, so that where bands overlap the child later in the order is found first.
  for (int i = ControlCount() - 1; i >= 0; --i) {
    TControl* child = Controls(i);
    if (!child->Visible() || child->Align() != alNone) continue;
    const TRect band = BandRect(child);
    if (x < band.left || x >= band.left + kGripZone || y < band.top || y >= band.bottom) continue;
    bool drag = true;
    if (OnBandDrag) OnBandDrag(this, child, drag);
    if (!drag) return;
    dragging_ = child;
    // Where in the band it was caught, so that MouseUp can keep that point under the pointer.
    grab_ = Point(x - band.left, y - band.top);
    return;
  }
}

void TCustomControlBar::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  TCustomControl::MouseUp(button, shift, x, y);
  TControl* control = dragging_;
  // Cleared before any exit or event, so no drag outlives the button.
  dragging_ = nullptr;
  // The child may have left the bar while the button was down.
  if (button != mbLeft || !control || destroyingControl_ || !ContainsControl(control)) return;
  TRect client = ClientRect();
  AdjustClientRect(client);
  // Below the last row the band starts a row of its own.
  int top = y - grab_.y + kBandMargin;
  // With client.top 0 and rows reaching 52, a release at y 60 puts the band's top at 52, whatever
  // point of the grip was held.
  if (y >= client.top + rowsExtent_) top = client.top + rowsExtent_ + kBandMargin;
  top = std::max(top, client.top + kBandMargin);
  // Converts the pointer to the child's left edge: caught 4 pixels into the band and released at
  // 120, the band starts at 116 and the child kGripZone further right.
  TRect place = Bounds(std::max(client.left + kGripZone, x - grab_.x + kGripZone), top, control->Width(),
                       control->Height());
  if (OnBandMove) OnBandMove(this, control, place);
  control->SetBoundsRect(place);
  // The place is only a request; realigning settles the row and moves bands that overlap.
  Realign();
}
