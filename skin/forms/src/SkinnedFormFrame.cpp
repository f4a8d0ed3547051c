// The skinned form's non-client frame: geometry at the current size, caption-button layout, the
// skinned and built-in frame painters, the non-client hit-tests and the size limits.
#include "skin/data/Geometry.h"
#include "skin/draw/EffectBmp.h"
#include "skin/draw/PlatformChecks.h"
#include "skin/draw/SkinImage.h"
#include "skin/draw/SkinText.h"
#include "skin/forms/SkinnedForm.h"
#include "vcl/Bitmap.h"
#include "win32/Gdi.h"
#include "win32/Input.h"
#include "win32/Screen.h"
#include "win32/Windows.h"

using SPUtils::IsNullRect;
using SPUtils::Moved;
using SPUtils::PointInRect;
using SPUtils::RectHeight;
using SPUtils::RectWidth;

namespace {

// A device context for the frame: the one given, or the window's own, given back on scope end.
class FrameDC {
 public:
  // The window is remembered only when the context was obtained here, which is how the destructor
  // knows whether to release it. GetWindowDC covers the whole window, frame included, where GetDC
  // would reach the client area only.
  FrameDC(HWND window, HDC given) : window_(given ? nullptr : window), dc_(given ? given : GetWindowDC(window)) {}
  ~FrameDC() {
    if (window_) ReleaseDC(window_, dc_);
  }
  // A copy would release the same context twice.
  FrameDC(const FrameDC&) = delete;
  FrameDC& operator=(const FrameDC&) = delete;
  HDC Get() const { return dc_; }

 private:
  HWND window_;
  HDC dc_;
};
}  // namespace

// A maximized MDI child shows no frame: the main form's caption names it instead.
bool TspSkinnedForm::HasBorder() const { return ownerForm_->BorderStyle() != bsNone && !IsMaximizedChild(); }

bool TspSkinnedForm::IsToolWindow() const {
  return ownerForm_->BorderStyle() == bsToolWindow || ownerForm_->BorderStyle() == bsSizeToolWin;
}

TBitmap* TspSkinnedForm::Picture() const { return skinData_ ? skinData_->PictureBitmap.get() : nullptr; }

// PaintNCSkin relies on this test before it dereferences skinData_ and its pictures.
bool TspSkinnedForm::CanNCSupport() const {
  return supportNCArea_ && skinData_ && !skinData_->Empty && !IsNullRect(skinData_->clientrect) &&
         !skinData_->PictureBitmap->Empty();
}

void TspSkinnedForm::CalcRects() {
  // Zero stands for a size not taken yet; a size already held is kept even if the form's differs.
  if (formWidth_ == 0) formWidth_ = ownerForm_->Width();
  if (formHeight_ == 0) formHeight_ = ownerForm_->Height();
  if (!skinData_ || skinData_->Empty) return;
  // Comes before the rectangles below, since CalcRealObjectRect measures its shifts from
  // geometry_.Frame.
  geometry_.Place(*skinData_, formWidth_, formHeight_);
  iconRect_ = CalcRealObjectRect(skinData_->iconrect);
  CalcMainMenuRect();
}

// Maps a rectangle from the skin picture to the form at its current size. One lying within a
// corner moves with that corner; one reaching from corner to corner stretches between them.
// Anything else, such as a rectangle wholly in the middle, comes back unchanged.
TRect TspSkinnedForm::CalcRealObjectRect(const TRect& r) const {
  if (!skinData_ || skinData_->Empty) return r;
  const TspSkinData& s = *skinData_;
  const int pw = s.PictureBitmap->Width(), ph = s.PictureBitmap->Height();
  const TRect lt{0, 0, s.lefttoppoint.x, s.lefttoppoint.y};
  const TRect rt{s.righttoppoint.x, 0, pw, s.righttoppoint.y};
  const TRect lb{0, s.leftbottompoint.y, s.leftbottompoint.x, ph};
  const TRect rb{s.rightbottompoint.x, s.rightbottompoint.y, pw, ph};
  if (IsNullRect(lt) && IsNullRect(rt) && IsNullRect(lb) && IsNullRect(rb)) return r;
  const TPoint placed = geometry_.Frame.RightBottom;
  // How far the right bottom corner has travelled from its place in the picture. With
  // rightbottompoint.x at 180 and the corner placed at 280, sx is 100, so a button at 182..196 in
  // the right top corner lands at 282..296.
  const int sx = placed.x - s.rightbottompoint.x, sy = placed.y - s.rightbottompoint.y;
  if (SPUtils::RectInRect(r, lt)) return r;
  if (SPUtils::RectInRect(r, rt)) return Moved(r, sx, 0);
  if (SPUtils::RectInRect(r, lb)) return Moved(r, 0, sy);
  if (SPUtils::RectInRect(r, rb)) return Moved(r, sx, sy);
  const TPoint a{r.left, r.top}, b{r.right, r.bottom};
  TRect out = r;
  // From the left top corner to the right bottom one: the origin stays and both sides grow.
  if (PointInRect(lt, a) && PointInRect(rb, b)) {
    out.right += sx, out.bottom += sy;
  } else if (PointInRect(lt, a) && PointInRect(rt, b)) {
    out.right += sx;
  } else if (PointInRect(lb, a) && PointInRect(rb, b)) {
    // Along the bottom edge: wider by sx, and moved down whole so that its height is kept.
    out.right += sx;
    out = Moved(out, 0, sy);
  } else if (PointInRect(lt, a) && PointInRect(lb, b)) {
    out.bottom += sy;
  } else if (PointInRect(rt, a) && PointInRect(rb, b)) {
    // Along the right edge: moved across whole, then made longer.
    out = Moved(out, sx, 0);
    out.bottom += sy;
  }
  return out;
}

// Starts again from each object's skinrect, so repeated calls do not add up their shifts. The
// caption buttons are then laid out anew over those places, but only for a form with a skinned
// non-client area. The geometry must already be placed for the current size.
void TspSkinnedForm::CalcAllRealObjectRect() {
  for (auto& object : host_.Objects()) object->ObjectRect = CalcRealObjectRect(object->skinrect);
  LayoutMainMenuItems();
  // skinActive_ is tested before skinData_ is used. An empty rectangle tells NewHitTest that there
  // is no grip.
  sizeGripRect_ = skinActive_ && !IsNullRect(skinData_->sizegriparea) ? CalcRealObjectRect(skinData_->sizegriparea)
                                                                      : TRect{};
  if (!supportNCArea_) return;
  // Buttons go into the skin's own button area if it has one, otherwise into the caption. With
  // neither they keep their mapped places.
  const TRect base = !IsNullRect(geometry_.ButtonsRect) ? geometry_.ButtonsRect : geometry_.CaptionRect;
  if (IsNullRect(base)) return;
  const int y = base.top;
  auto sizeOf = [this](TspSkinStdButtonObject* o, int& w, int& h) {
    w = RectWidth(o->skinrect), h = RectHeight(o->skinrect);
    // A system menu button that shows the icon takes the icon's size in place of the skin's.
    if (o->command == cmSysMenu && showIcon_) GetIconSize(w, h);
  };
  TspSkinCaptionObject* caption = nullptr;
  for (auto& object : host_.Objects())
    if ((caption = dynamic_cast<TspSkinCaptionObject*>(object.get()))) break;
  // Visible extra buttons flagged by skinrectinapicture follow the standard ones; the others keep
  // their mapped places.
  std::vector<TspSkinStdButtonObject*> defaults;
  for (auto& object : host_.Objects())
    if (auto* b = dynamic_cast<TspSkinStdButtonObject*>(object.get());
        b && b->command == cmDefault && b->FIsVisible && b->skinrectinapicture)
      defaults.push_back(b);
  // From the outer edge inwards. A button that FindCaptionButton does not return takes no room, so
  // the row has no gap.
  const TStdCommand order[] = {cmClose, cmMaximize, cmMinimize, cmRollUp, cmMinimizeToTray};
  if (!geometry_.ButtonsInLeft) {
    int x = base.right;
    auto place = [&](TspSkinStdButtonObject* o) {
      int w, h;
      sizeOf(o, w, h);
      // With the right edge at 300, an offset of 2 and buttons 20 wide, close takes 280..300,
      // maximize 258..278 and minimize 236..256.
      o->ObjectRect = TRect{x - w, y, x, y + h};
      x -= w + geometry_.ButtonsOffset;
    };
    for (TStdCommand c : order)
      if (auto* o = FindCaptionButton(c)) place(o);
    for (auto* o : defaults) place(o);
    // x has already stepped one offset beyond the last button; adding it back ends the caption at
    // that button's left edge, 236 in the case above. A separate button area leaves the caption's
    // right side alone.
    if (caption && IsNullRect(geometry_.ButtonsRect)) caption->ObjectRect.right = x + geometry_.ButtonsOffset;
    x = geometry_.CaptionRect.left;
    if (auto* o = FindCaptionButton(cmSysMenu)) {
      int w, h;
      sizeOf(o, w, h);
      // Centred on the caption's height: top 4, height 24 and an icon 16 high give 4 + 12 - 8 = 8.
      const int top = geometry_.CaptionRect.top + RectHeight(geometry_.CaptionRect) / 2 - h / 2;
      o->ObjectRect = TRect{x, top, x + w, top + h};
      x += w + geometry_.ButtonsOffset;
      // Takes the offset off again, so the caption starts right at the button's edge.
      if (caption) caption->ObjectRect.left = x - geometry_.ButtonsOffset;
    }
  } else {
    int x = base.left;
    auto place = [&](TspSkinStdButtonObject* o) {
      int w, h;
      sizeOf(o, w, h);
      o->ObjectRect = TRect{x, y, x + w, y + h};
      x += w + geometry_.ButtonsOffset;
    };
    // The same order from the left, which puts close outermost on that side.
    for (TStdCommand c : order)
      if (auto* o = FindCaptionButton(c)) place(o);
    for (auto* o : defaults) place(o);
    if (IsNullRect(geometry_.ButtonsRect)) {
      // The system menu button joins the end of the row only when the buttons share the caption;
      // beside a separate button area it keeps its mapped place.
      if (auto* o = FindCaptionButton(cmSysMenu)) place(o);
      if (caption) caption->ObjectRect.left = x + geometry_.ButtonsOffset;
    }
  }
}

// Builds the four border strips off screen, draws the objects onto the top and bottom ones and
// then copies all four to the frame, so that no half-drawn caption is seen. With useDC the
// painting goes to dc, otherwise to the window's own context.
void TspSkinnedForm::PaintNCSkin(HDC dc, bool useDC) {
  if (!CanNCSupport() || (!useDC && !ownerForm_->HandleAllocated())) return;
  if (formWidth_ == 0) formWidth_ = ownerForm_->Width();
  if (formHeight_ == 0) formHeight_ = ownerForm_->Height();
  // A form below its size limits gets no skinned frame at all.
  if (formWidth_ < GetMinWidth() || formHeight_ < GetMinHeight()) return;
  // The order matters: objects are mapped with the geometry placed by CalcRects, and the strips
  // are cut to that same geometry.
  CalcRects();
  CalcAllRealObjectRect();
  const TspSkinData& s = *skinData_;
  const bool active = GetFormActive();
  TBitmap* picture = s.PictureBitmap.get();
  // A skin without an inactive picture uses the active one, which the effect below may then alter.
  if (!active && !s.InActivePictureBitmap->Empty()) picture = s.InActivePictureBitmap.get();
  TBitmap left, top, right, bottom;
  const TspNinePart part{
      .Source = {s.lefttoppoint, s.righttoppoint, s.leftbottompoint, s.rightbottompoint, s.clientrect},
      .Target = geometry_.Frame,
      .Stretch = {.Left = s.leftstretch, .Top = s.topstretch, .Right = s.rightstretch, .Bottom = s.bottomstretch}};
  SPUtils::CreateSkinBorderImages(part, &left, &top, &right, &bottom, picture,
                                  TRect{0, 0, picture->Width(), picture->Height()}, formWidth_, formHeight_);
  for (auto& object : host_.Objects()) {
    // True means that the object was dealt with as a menu item and must not be drawn a second
    // time.
    if (DrawMainMenuItem(object.get(), top.Canvas(), bottom.Canvas())) continue;
    if (!CanObjectTest(object->rollup) || !object->FIsVisible) continue;
    // The top strip shares the window's origin, so objects ending above the client area are drawn
    // there as they are.
    if (object->ObjectRect.bottom <= geometry_.Frame.Client.top) {
      object->Draw(top.Canvas(), false);
    } else {
      const TRect saved = object->ObjectRect;
      // The bottom strip begins at the client's bottom edge: with that edge at 270, an object at
      // 275 is drawn at 5. The rectangle is put back afterwards because the hit-tests read it in
      // window coordinates.
      object->ObjectRect = Moved(saved, 0, -geometry_.Frame.Client.bottom);
      object->Draw(bottom.Canvas(), false);
      object->ObjectRect = saved;
    }
  }
  FrameDC frame(useDC ? nullptr : ownerForm_->Handle(), useDC ? dc : nullptr);
  const int saved = SaveDC(frame.Get());
  const TRect& client = geometry_.Frame.Client;
  // Keeps the strips off the client area, which has its own painting. A client without height, as
  // when rolled up, needs no exclusion.
  if (client.top < client.bottom)
    ExcludeClipRect(frame.Get(), client.left, client.top, client.right, client.bottom);
  struct Strip {
    TBitmap* bitmap;
    int x, y;
  };
  // The side strips start below the top one; the right and bottom ones are placed back from the
  // form's far edges.
  const Strip strips[] = {{&top, 0, 0},
                          {&left, 0, top.Height()},
                          {&right, formWidth_ - right.Width(), top.Height()},
                          {&bottom, 0, formHeight_ - bottom.Height()}};
  // Depends only on the form being inactive and on the skin's flag, so it also alters a separate
  // inactive picture.
  const bool effect = !active && s.autorenderinginactiveimage;
  for (const Strip& strip : strips) {
    if (strip.bitmap->Empty()) continue;
    if (!effect) {
      BitBlt(frame.Get(), strip.x, strip.y, strip.bitmap->Width(), strip.bitmap->Height(), strip.bitmap->Canvas()->Handle(),
             0, 0, SRCCOPY);
      continue;
    }
    TspEffectBmp image(strip.bitmap->Handle());
    switch (s.inactiveeffect) {
      case ieBrightness: image.ChangeBrightness(0.5f); break;
      case ieDarkness: image.ChangeDarkness(0.3f); break;
      case ieGrayScale: image.GrayScale(); break;
      case ieNoise: image.AddMonoNoise(50); break;
      case ieSplitBlur: image.SplitBlur(1); break;
      case ieInvert: image.Invert(); break;
    }
    image.Draw(frame.Get(), strip.x, strip.y);
  }
  // Drops the clip again, which matters for a context that belongs to the caller.
  RestoreDC(frame.Get(), saved);
}

int TspSkinnedForm::GetDefCaptionHeight() const { return IsToolWindow() ? 15 : 19; }

// Two pixels less than the caption height: 17 in a caption of 19, 13 in one of 15.
int TspSkinnedForm::GetDefButtonSize() const { return IsToolWindow() ? 13 : 17; }

void TspSkinnedForm::LoadDefObjects() {
  ClearObjects();
  const std::pair<const char*, TStdCommand> defaults[] = {
      {"closebutton", cmClose},   {"maxbutton", cmMaximize},      {"minbutton", cmMinimize},
      {"rollupbutton", cmRollUp}, {"sysmenubutton", cmSysMenu}, {"traybutton", cmMinimizeToTray}};
  for (auto [name, command] : defaults) host_.Objects().push_back(std::make_unique<TspSkinStdButtonObject>(this, name, command));
  CheckObjects();
}

void TspSkinnedForm::CalcDefRects() {
  // Without objects the last DefCaptionRect stays as it was.
  if (host_.Empty()) return;
  const int s = GetDefButtonSize();
  int x = formWidth_ - 3;
  geometry_.DefCaptionRect = TRect{3, 3, x, GetDefCaptionHeight()};
  for (TStdCommand c : {cmClose, cmMaximize, cmMinimize, cmRollUp, cmMinimizeToTray})
    if (auto* o = FindCaptionButton(c)) {
      // Square buttons packed from the right without gaps: for a form 200 wide and a size of 17,
      // close takes 180..197 and the next 163..180.
      o->ObjectRect = TRect{x - s, 4, x, 4 + s};
      x -= s;
    }
  // What the buttons leave over is the title's room; the system menu button then takes its share
  // from the left.
  geometry_.DefCaptionRect.right = x;
  x = geometry_.DefCaptionRect.left;
  if (auto* o = FindCaptionButton(cmSysMenu)) {
    int w = s, h = s;
    if (showIcon_) GetIconSize(w, h);
    o->ObjectRect = TRect{x, 4, x + w, 4 + h};
    geometry_.DefCaptionRect.left = x + w;
  }
}

TRect TspSkinnedForm::GetDefCaptionRect() {
  // Laid out on each call, as the form's width or its visible buttons may have changed since the
  // last one.
  CalcDefRects();
  return geometry_.DefCaptionRect;
}

// Draws the built-in frame used without a skin: the caption is composed in a bitmap, copied in one
// go, and ringed by a border three pixels wide.
void TspSkinnedForm::PaintNCDefault(HDC dc, bool useDC) {
  // While a skin loads, nothing is painted, and no default buttons are created either.
  if (skinData_ && skinData_->Loading) return;
  if (!useDC && !ownerForm_->HandleAllocated()) return;
  if (formWidth_ == 0) formWidth_ = ownerForm_->Width();
  if (formHeight_ == 0) formHeight_ = ownerForm_->Height();
  // The first unskinned paint creates the default buttons; CalcDefRects needs them to be there.
  if (host_.Empty() && !skinActive_) LoadDefObjects();
  CalcDefRects();
  const int ch = GetDefCaptionHeight();
  // The band leaves out the three border pixels on each side. Its origin is window point (3, 3),
  // hence the shifts by 3 below.
  const int bandWidth = formWidth_ - 6;
  if (bandWidth <= 0 || ch <= 0) return;
  TBitmap band(bandWidth, ch);
  TCanvas* c = band.Canvas();
  c->Brush()->SetColor(clBtnFace);
  c->FillRect(TRect{0, 0, bandWidth, ch});
  // l is already in band coordinates, while bandWidth - g gives DefCaptionRect.right back in
  // window coordinates. That is why OnCaptionPaint's rectangle takes off another 3.
  const int l = geometry_.DefCaptionRect.left - 3, g = bandWidth - geometry_.DefCaptionRect.right;
  // Alternating light and dark lines form the grooves: rows 2 to 15 for a caption height of 19.
  for (int y = 2; y <= ch - 4 && ch - 4 > 1; ++y) {
    c->Pen()->SetColor(y % 2 == 0 ? clBtnHighlight : clBtnShadow);
    c->MoveTo(l + 2, y);
    c->LineTo(bandWidth - g - 6, y);
  }
  const bool active = GetFormActive();
  c->Font()->Assign(active ? defCaptionFont_.get() : defInActiveCaptionFont_.get());
  std::string text = ownerForm_->Caption() + MaximizedChildCaptionSuffix();
  // A handler takes over the title only; grooves and buttons are still drawn here.
  if (OnCaptionPaint) {
    OnCaptionPaint(c, TRect{l, 0, bandWidth - g - 3, ch}, active);
  } else if (!text.empty()) {
    SPUtils::CorrectTextbyWidthW(c, text, bandWidth - l - g);
    const int tw = c->TextWidth(text), th = SPUtils::CalcTextHeightW(c, text);
    const int x = l + (bandWidth - l - g) / 2 - (tw + 5) / 2, y = ch / 2 - th / 2;
    TRect r{x, y, x + tw, y + th};
    c->Brush()->SetColor(clBtnFace);
    // Clears a patch two pixels larger than the text, so that the grooves do not run through the
    // title.
    c->FillRect(TRect{r.left - 2, r.top - 2, r.right + 2, r.bottom + 2});
    c->Brush()->SetStyle(bsClear);
    SPUtils::SPDrawSkinText(c, text, r, DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  }
  for (auto& object : host_.Objects()) {
    if (!object->FIsVisible) continue;
    const TRect saved = object->ObjectRect;
    // Object rectangles are in window coordinates; they are shifted to the band for drawing and
    // then put back.
    object->ObjectRect = Moved(saved, -3, -3);
    object->Draw(c, true);
    object->ObjectRect = saved;
  }
  FrameDC frame(useDC ? nullptr : ownerForm_->Handle(), useDC ? dc : nullptr);
  const int savedDC = SaveDC(frame.Get());
  // Leaves the client area out, so that only the caption band and the border ring can change.
  ExcludeClipRect(frame.Get(), 3, ch + 3, formWidth_ - 3, formHeight_ - 3);
  BitBlt(frame.Get(), 3, 3, bandWidth, ch, c->Handle(), 0, 0, SRCCOPY);
  TCanvas canvas;
  canvas.SetHandle(frame.Get());
  TRect ring{0, 0, formWidth_, formHeight_};
  // Each Frame3D call draws one pixel and shrinks ring by it, so the three calls nest into the
  // border.
  Frame3D(&canvas, ring, cl3DLight, cl3DDkShadow, 1);
  Frame3D(&canvas, ring, clBtnHighlight, clBtnShadow, 1);
  Frame3D(&canvas, ring, clBtnFace, clBtnFace, 1);
  // The canvas only borrows the context, so it lets go before the state is restored and the
  // context released.
  canvas.SetHandle(nullptr);
  RestoreDC(frame.Get(), savedDC);
}

// Turns a screen point into one relative to the window's corner. An MDI child's bounds are
// relative to its parent, not the screen, so it goes through client coordinates and adds the frame
// back: with a default caption of 19, client point (0, 0) becomes (3, 22).
TPoint TspSkinnedForm::PointToNCPoint(TPoint p) const {
  if (ownerForm_->FormStyle() != fsMDIChild) {
    const TRect b = ownerForm_->BoundsRect();
    return TPoint{p.x - b.left, p.y - b.top};
  }
  TPoint q = ownerForm_->ScreenToClient(p);
  if (skinActive_) return TPoint{q.x + geometry_.Frame.Client.left, q.y + geometry_.Frame.Client.top};
  return TPoint{q.x + 3, q.y + GetDefCaptionHeight() + 3};
}

// Whether p lies within the skin's border width of the window's edge or of the mask's edge.
bool TspSkinnedForm::NearEdge(TPoint p) {
  const int b = skinData_->borderwidth;
  // Steps one border width out in each direction; p is near if a probe falls outside. With a width
  // of 4 and p.x at 2, the left probe is at -2. skinData_ must be set.
  const TPoint probes[] = {{p.x - b, p.y}, {p.x, p.y - b}, {p.x + b, p.y}, {p.x, p.y + b}};
  bool near = false;
  if (skinData_->MaskBitmap->Empty()) {
    const TRect window{0, 0, ownerForm_->Width(), ownerForm_->Height()};
    for (const TPoint& q : probes) near = near || !PointInRect(window, q);
  } else if (!PointInRect(geometry_.MaskRectArea, p)) {
    for (const TPoint& q : probes) near = near || !PtInMask(q);
  }
  return near;
}

// The sizing code of a point near the edge, by the skin's hit-test corners; 0 when none fits.
int TspSkinnedForm::EdgeCode(TPoint p) const {
  const int w = ownerForm_->Width(), h = ownerForm_->Height();
  const TspFormFrameGeometry& g = geometry_;
  const TRect& client = g.Frame.Client;
  // Corners come before the sides, so a point that fits both resizes in two directions.
  if (p.x <= g.HitLeftTop.x && p.y <= g.HitLeftTop.y) return HTTOPLEFT;
  if (p.x >= g.HitRightTop.x && p.y <= g.HitRightTop.y) return HTTOPRIGHT;
  if (p.x <= g.HitLeftBottom.x && p.y >= g.HitLeftBottom.y) return HTBOTTOMLEFT;
  if (p.x >= g.HitRightBottom.x && p.y >= g.HitRightBottom.y) return HTBOTTOMRIGHT;
  // Each side is the band between the client area and the window's edge, limited to the stretch
  // between its two corners.
  if (PointInRect(TRect{g.HitLeftTop.x, 0, g.HitRightTop.x, client.top}, p)) return HTTOP;
  if (PointInRect(TRect{g.HitLeftBottom.x, client.bottom, g.HitRightBottom.x, h}, p)) return HTBOTTOM;
  if (PointInRect(TRect{0, g.HitLeftTop.y, client.left, g.HitLeftBottom.y}, p)) return HTLEFT;
  if (PointInRect(TRect{client.right, g.HitRightTop.y, w, g.HitRightBottom.y}, p)) return HTRIGHT;
  return 0;
}

// Decides by precedence: an active object, then the sizing edges, then the client area, then the
// caption. Whatever is left, such as a caption button or plain frame, is HTOBJECT. A rolled-up or
// minimized form has only the last two answers.
int TspSkinnedForm::NewNCHitTest(TPoint p) {
  auto onCaption = [&] {
    for (auto& object : host_.Objects())
      if (dynamic_cast<TspSkinCaptionObject*>(object.get()) && CanObjectTest(object->rollup) &&
          PointInRect(object->ObjectRect, p))
        return true;
    return false;
  };
  if (!RolledUp() && !IsMinimized()) {
    // An active object near the edge must not turn into a sizing border under the pointer; during
    // a move or resize this is suspended.
    if (host_.ActiveIndex() != -1 && !onCaption() && !PointInRect(geometry_.Frame.Client, p) && !inSizeMove_)
      return HTOBJECT;
    if (!IsMaximized() && Sizeable) {
      if (!NearEdge(p)) {
        if (PointInRect(geometry_.Frame.Client, p)) return HTCLIENT;
        return onCaption() ? HTCAPTION : HTOBJECT;
      }
      // A point near the edge that fits no sizing code falls through to the client and caption
      // tests.
      if (const int code = EdgeCode(p)) return code;
    }
    if (PointInRect(geometry_.Frame.Client, p)) return HTCLIENT;
  }
  return onCaption() ? HTCAPTION : HTOBJECT;
}

int TspSkinnedForm::NewDefNCHitTest(TPoint p) {
  const int w = ownerForm_->Width(), h = ownerForm_->Height();
  if (!IsMaximized() && !RolledUp() && Sizeable && !IsMinimized()) {
    // Stops a button that reaches the border from being taken for a sizing edge.
    if (host_.ActiveIndex() != -1) return HTOBJECT;
    // Corners first again, as each of them also satisfies a side test below.
    if (p.x <= 2 && p.y <= 2) return HTTOPLEFT;
    if (p.x >= w - 2 && p.y <= 2) return HTTOPRIGHT;
    if (p.x <= 2 && p.y >= h - 2) return HTBOTTOMLEFT;
    if (p.x >= w - 2 && p.y >= h - 2) return HTBOTTOMRIGHT;
    if (p.x <= 2) return HTLEFT;
    if (p.y <= 2) return HTTOP;
    if (p.x >= w - 2) return HTRIGHT;
    if (p.y >= h - 2) return HTBOTTOM;
  }
  // GetDefCaptionRect lays out from formWidth_, and zero would place everything left of the
  // window.
  if (formWidth_ == 0) formWidth_ = w;
  // This rectangle leaves out the buttons, so a point on one of them ends at HTOBJECT below.
  if (PointInRect(GetDefCaptionRect(), p)) return HTCAPTION;
  const int ch = GetDefCaptionHeight();
  if (PointInRect(TRect{3, ch + 3, w - 3, h - 3}, p)) return HTCLIENT;
  return HTOBJECT;
}

int TspSkinnedForm::GetMinWidth() const {
  if (supportNCArea_) {
    if (!skinActive_ || !skinData_) return MinWidth > 0 ? MinWidth : 130;
    const int pw = skinData_->PictureBitmap->Width();
    // The application's minimum counts when it exceeds the picture's width, except on a minimized
    // form. Otherwise formminwidth decides: for a picture of 200 with it at 120 the limit is 120,
    // and with it at 0 it is 200.
    if (pw < MinWidth && !IsMinimized()) return MinWidth;
    if (skinData_->formminwidth > 0) return skinData_->formminwidth;
    return pw;
  }
  if (!skinActive_) return 0;
  const int pw = skinData_->PictureBitmap->Width();
  // In client mode the smaller value wins, and a MinWidth of 0 means that none is set.
  return MinWidth == 0 ? pw : std::min(MinWidth, pw);
}

int TspSkinnedForm::GetMinHeight() const {
  if (supportNCArea_) {
    // The height of the frame alone: a picture 200 high with a client area of 160 leaves 40; the
    // default frame has its caption plus two borders of 3.
    const int frame = skinActive_ && skinData_
                          ? skinData_->PictureBitmap->Height() - RectHeight(skinData_->clientrect)
                          : GetDefCaptionHeight() + 6;
    // MinHeight is ignored when rolled up or minimized, as the form must then shrink to the bare
    // frame.
    return frame >= MinHeight || RolledUp() || IsMinimized() ? frame : MinHeight;
  }
  if (!skinActive_) return 0;
  const int ph = skinData_->PictureBitmap->Height();
  return MinHeight == 0 ? ph : std::min(MinHeight, ph);
}

int TspSkinnedForm::GetMaxWidth() const {
  const TRect area = SPUtils::GetMonitorWorkArea(ownerForm_->HandleAllocated() ? ownerForm_->Handle() : nullptr,
                                                 !MaximizeOnFullScreen);
  const int w = RectWidth(area);
  // MaxWidth can only lower the limit: on an area 1920 wide, 800 gives 800, while 0 or 2500 gives
  // 1920.
  return MaxWidth != 0 && MaxWidth < w ? MaxWidth : w;
}

int TspSkinnedForm::GetMaxHeight() const {
  const TRect area = SPUtils::GetMonitorWorkArea(ownerForm_->HandleAllocated() ? ownerForm_->Handle() : nullptr,
                                                 !MaximizeOnFullScreen);
  const int h = RectHeight(area);
  return MaxHeight != 0 && MaxHeight < h ? MaxHeight : h;
}

void TspSkinnedForm::GetIconSize(int& w, int& h) const {
  w = GetSystemMetrics(SM_CXSMICON);
  h = GetSystemMetrics(SM_CYSMICON);
  // GetSystemMetrics returns 0 on failure, which would leave the icon without size.
  if (w == 0) w = GetDefButtonSize();
  if (h == 0) h = GetDefButtonSize();
}

void TspSkinnedForm::DrawFormIcon(TCanvas* canvas, int x, int y) {
  // Made at the first drawing and then kept, so a changed form icon shows only after smallIcon_ is
  // reset.
  if (!smallIcon_) {
    smallIcon_ = std::make_unique<TIcon>();
    int w, h;
    GetIconSize(w, h);
    HICON source = nullptr;
    if (ownerForm_->Icon() && !ownerForm_->Icon()->Empty())
      source = ownerForm_->Icon()->Handle();
    else if (Application && Application->Icon() && !Application->Icon()->Empty())
      source = Application->Icon()->Handle();
    // A copy is taken so that smallIcon_ has its own handle and the form's or application's icon
    // keeps its own.
    HICON copy = source ? CopyIcon(source) : LoadIcon(nullptr, IDI_APPLICATION);
    if (copy) smallIcon_->SetHandle(copy);
    smallIcon_->SetSize(w, h);
  }
  // Zero width and height without DI_DEFAULTSIZE draw the icon at its actual size.
  if (!smallIcon_->Empty()) DrawIconEx(canvas->Handle(), x, y, smallIcon_->Handle(), 0, 0, 0, nullptr, DI_NORMAL);
}

bool TspSkinnedForm::GetAutoRenderingInActiveImage() const {
  return skinData_ && skinData_->autorenderinginactiveimage;
}
