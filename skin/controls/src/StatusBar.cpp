// The skinned status bar: the grip's room in the client rectangle, its hit code and its two looks.
#include "skin/controls/StatusBar.h"

#include "skin/controls/SkinPaint.h"
#include "skin/data/ControlRecords.h"
#include "skin/data/Geometry.h"
#include "skin/data/SkinData.h"
#include "skin/data/WindowRecords.h"
#include "win32/Gdi.h"
#include "win32/Input.h"
#include "win32/Windows.h"

using SPUtils::RectHeight;
using SPUtils::RectWidth;

namespace SkinControls {
// Draws pairs of diagonals, shadow with highlight one pixel beside it, from the bottom edge up to
// the right edge. In a square rectangle they run at 45 degrees; in any other shape the slope
// changes from line to line.
void DrawDefaultGripper(const TRect& R, TCanvas* canvas, TColor shadowColor, TColor lightColor) {
  auto line = [canvas](TColor color, int x1, int y1, int x2, int y2) {
    canvas->Pen()->SetColor(color);
    canvas->MoveTo(x1, y1);
    canvas->LineTo(x2, y2);
  };
  for (int k = 0; k <= RectWidth(R) / 3; ++k) {
    const int a = 3 * (k + 1);
    // Stops once a pair would no longer fit. A width of 17 allows a = 3, 6, 9, 12 and 15, since 15
    // + 2 still reaches the right edge, and ends at 18.
    if (R.right < R.left + a + 2) break;
    line(shadowColor, R.left + a, R.bottom, R.right, R.top + a);
    line(lightColor, R.left + a + 1, R.bottom, R.right, R.top + a + 1);
  }
}
}  // namespace SkinControls

TspSkinStatusBar::TspSkinStatusBar(TComponent* owner) : TspSkinPanel(owner) {
  SetSkinDataName("statusbar");
  SetAlign(alBottom);
  SetHeight(21);
  SetBorderStyle(TspSkinBorderStyle::bvNone);
  BorderStripPaint = false;
}

// Both grip switches alter the width that AdjustClientRect leaves, so aligned children have to be
// laid out again as well as the bar repainted.
void TspSkinStatusBar::Changed() {
  Repaint();
  Realign();
}

void TspSkinStatusBar::SetSizeGrip(bool value) {
  sizeGrip_ = value;
  Changed();
}

void TspSkinStatusBar::SetShowGrip(bool value) {
  showGrip_ = value;
  Changed();
}

// Decides between the skin's grip and the drawn one for the reserved room, the grip rectangle and
// the painting. The three must agree, or the grip lands outside its room.
bool TspSkinStatusBar::SkinnedGrip() const {
  return SkinRecordIndex != -1 && havePanelRecord_ && RectWidth(gripperRect_) > 0 && RectHeight(gripperRect_) > 0;
}

void TspSkinStatusBar::AdjustClientRect(TRect& R) {
  TspSkinPanel::AdjustClientRect(R);
  if (!HasGrip()) return;
  // The drawn grip has no size of its own, so it gets a square as wide as the client rectangle is
  // high.
  R.right -= SkinnedGrip() ? RectWidth(gripperRect_) : RectHeight(R);
}

void TspSkinStatusBar::GetGripRect(TRect& R) {
  TRect s;
  GetSkinClientRect(s);
  if (SkinnedGrip()) {
    // The grip starts at the client rectangle's right edge and reaches outwards, into the width
    // AdjustClientRect takes off. It keeps its skin size and sits on the bottom edge.
    R = Rect(s.right, s.bottom - RectHeight(gripperRect_), s.right + RectWidth(gripperRect_), s.bottom);
  } else {
    // For a client rectangle of (0, 1, 180, 20) this gives (182, 1, 199, 18): a 17 by 17 square,
    // two pixels clear of the client area and of the bottom.
    R = Rect(s.right + 2, s.top, s.right + RectHeight(s), s.bottom - 2);
  }
}

void TspSkinStatusBar::GetSkinData() {
  TspSkinPanel::GetSkinData();
  // Cleared before the record is looked at, so a grip from an earlier skin cannot make SkinnedGrip
  // true.
  gripperRect_ = TRect{};
  if (!havePanelRecord_) return;
  // The cast result is used directly: havePanelRecord_ has to mean that the record at
  // SkinRecordIndex is a panel record.
  const auto* r = dynamic_cast<const TspDataSkinPanelControl*>(skinData_->ControlRecords[std::size_t(SkinRecordIndex)].get());
  gripperRect_ = r->gripperrect;
  gripperTransparent_ = r->grippertransparent;
  gripperTransparentColor_ = r->grippertransparentcolor;
}

void TspSkinStatusBar::SetSkinData(TspSkinData* value) {
  TspSkinPanel::SetSkinData(value);
  // Windowless skinned children keep their own skin.
  for (int i = 0; i < ControlCount(); ++i)
    if (auto* child = dynamic_cast<TspSkinControl*>(Controls(i))) child->SetSkinData(SkinData());
}

void TspSkinStatusBar::CreateControlDefaultImage(TBitmap* B) {
  TspSkinPanel::CreateControlDefaultImage(B);
  if (!HasGrip()) return;
  TRect grip;
  GetGripRect(grip);
  SkinControls::DrawDefaultGripper(grip, B->Canvas(), clBtnShadow, clBtnHighlight);
}

void TspSkinStatusBar::CreateControlSkinImage(TBitmap* B) {
  TspSkinPanel::CreateControlSkinImage(B);
  if (!HasGrip()) return;
  TRect grip;
  GetGripRect(grip);
  if (!SkinnedGrip()) {
    SkinControls::DrawDefaultGripper(grip, B->Canvas(),
                                     SkinControls::SkinColor(skinData_, &TspSkinColors::cbtnshadow, clBtnShadow),
                                     SkinControls::SkinColor(skinData_, &TspSkinColors::cbtnhighlight, clBtnHighlight));
    return;
  }
  if (!Face.SkinPicture) return;
  TBitmap part;
  part.SetSize(RectWidth(gripperRect_), RectHeight(gripperRect_));
  part.Canvas()->CopyRect(Rect(0, 0, part.Width(), part.Height()), Face.SkinPicture->Canvas(), gripperRect_);
  if (gripperTransparent_) {
    part.SetTransparent(true);
    // tmFixed keys on the record's colour instead of one picked from the bitmap's own pixels.
    part.SetTransparentMode(tmFixed);
    part.SetTransparentColor(gripperTransparentColor_);
  }
  B->Canvas()->Draw(grip.left, grip.top, &part);
}

void TspSkinStatusBar::Dispatch(TMessage& message) {
  // In the designer the message goes the inherited way, so the grip does not get in the way of
  // selecting the bar.
  if (message.Msg == WM_NCHITTEST && HasGrip() && !ComponentState().Contains(csDesigning)) {
    // The message carries screen coordinates, which can be negative on a monitor left of the
    // primary one; these macros keep the sign.
    const TPoint p = ScreenToClient(Point(GET_X_LPARAM(message.LParam), GET_Y_LPARAM(message.LParam)));
    TRect grip;
    GetGripRect(grip);
    const bool inGrip = p.x >= grip.left && p.x <= grip.right && p.y >= grip.top && p.y <= grip.bottom;
    // With a grip shown the bar answers each hit test itself: the lower-right sizing corner inside
    // the grip, plain client area elsewhere.
    message.Result = inGrip ? HTBOTTOMRIGHT : HTCLIENT;
    return;
  }
  TspSkinPanel::Dispatch(message);
}
