// The skinned form's non-client frame: geometry at the current size, caption-button layout, the
// skinned and built-in frame painters, the non-client hit-tests and the size limits.
#include "skin/data/Geometry.h"
#include "skin/draw/EffectBmp.h"
#include "skin/draw/PlatformChecks.h"
#include "skin/draw/SkinImage.h"
#include "skin/draw/SkinText.h"
#include "skin/forms/SkinnedForm.h"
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
  FrameDC(HWND window, HDC given) : window_(given ? nullptr : window), dc_(given ? given : GetWindowDC(window)) {}
  ~FrameDC() {
    if (window_) ReleaseDC(window_, dc_);
  }
  FrameDC(const FrameDC&) = delete;
  FrameDC& operator=(const FrameDC&) = delete;
  HDC Get() const { return dc_; }

 private:
  HWND window_;
  HDC dc_;
};
}  // namespace

// A maximized MDI child shows no frame: the main form's caption names it instead.
bool TspSkinnedForm::HasBorder() const { return FOwnerForm->BorderStyle() != bsNone && !IsMaximizedChild(); }

bool TspSkinnedForm::IsToolWindow() const {
  return FOwnerForm->BorderStyle() == bsToolWindow || FOwnerForm->BorderStyle() == bsSizeToolWin;
}

TBitmap* TspSkinnedForm::Picture() const { return skinData_ ? skinData_->PictureBitmap.get() : nullptr; }

bool TspSkinnedForm::CanNCSupport() const {
  return supportNCArea_ && skinData_ && !skinData_->Empty && !IsNullRect(skinData_->clientrect) &&
         !skinData_->PictureBitmap->Empty();
}

void TspSkinnedForm::CalcRects() {
  if (FFormWidth == 0) FFormWidth = FOwnerForm->Width();
  if (FFormHeight == 0) FFormHeight = FOwnerForm->Height();
  if (!skinData_ || skinData_->Empty) return;
  const TspSkinData& s = *skinData_;
  const int pw = s.PictureBitmap->Width(), ph = s.PictureBitmap->Height();
  const int dx = FFormWidth - pw, dy = FFormHeight - ph;
  FNewLTPoint = s.lefttoppoint;
  FNewRTPoint = TPoint{s.righttoppoint.x + dx, s.righttoppoint.y};
  FNewLBPoint = TPoint{s.leftbottompoint.x, s.leftbottompoint.y + dy};
  FNewRBPoint = TPoint{s.rightbottompoint.x + dx, s.rightbottompoint.y + dy};
  FNewClRect = TRect{s.clientrect.left, s.clientrect.top, s.clientrect.right + dx, s.clientrect.bottom + dy};
  FCaptionRect = s.captionrect;
  if (!IsNullRect(FCaptionRect)) FCaptionRect.right += dx;
  FButtonsRect = s.buttonsrect;
  FButtonsInLeft = s.buttonsinleft;
  if (!IsNullRect(s.buttonsrect) && pw / 2 < s.buttonsrect.left) FButtonsRect = Moved(FButtonsRect, dx, 0);
  FButtonsOffset = s.buttonsoffset;
  FHitLTPoint = s.hittestlefttoppoint;
  FHitRTPoint = TPoint{s.hittestrighttoppoint.x + dx, s.hittestrighttoppoint.y};
  FHitLBPoint = TPoint{s.hittestleftbottompoint.x, s.hittestleftbottompoint.y + dy};
  FHitRBPoint = TPoint{s.hittestrightbottompoint.x + dx, s.hittestrightbottompoint.y + dy};
  FMaskRectArea = TRect{s.maskrectarea.left, s.maskrectarea.top, s.maskrectarea.right + dx, s.maskrectarea.bottom + dy};
  FIconRect = CalcRealObjectRect(s.iconrect);
  CalcMainMenuRect();
}

TRect TspSkinnedForm::CalcRealObjectRect(const TRect& r) const {
  if (!skinData_ || skinData_->Empty) return r;
  const TspSkinData& s = *skinData_;
  const int pw = s.PictureBitmap->Width(), ph = s.PictureBitmap->Height();
  const TRect lt{0, 0, s.lefttoppoint.x, s.lefttoppoint.y};
  const TRect rt{s.righttoppoint.x, 0, pw, s.righttoppoint.y};
  const TRect lb{0, s.leftbottompoint.y, s.leftbottompoint.x, ph};
  const TRect rb{s.rightbottompoint.x, s.rightbottompoint.y, pw, ph};
  if (IsNullRect(lt) && IsNullRect(rt) && IsNullRect(lb) && IsNullRect(rb)) return r;
  const int sx = FNewRBPoint.x - s.rightbottompoint.x, sy = FNewRBPoint.y - s.rightbottompoint.y;
  if (SPUtils::RectInRect(r, lt)) return r;
  if (SPUtils::RectInRect(r, rt)) return Moved(r, sx, 0);
  if (SPUtils::RectInRect(r, lb)) return Moved(r, 0, sy);
  if (SPUtils::RectInRect(r, rb)) return Moved(r, sx, sy);
  const TPoint a{r.left, r.top}, b{r.right, r.bottom};
  TRect out = r;
  if (PointInRect(lt, a) && PointInRect(rb, b)) {
    out.right += sx, out.bottom += sy;
  } else if (PointInRect(lt, a) && PointInRect(rt, b)) {
    out.right += sx;
  } else if (PointInRect(lb, a) && PointInRect(rb, b)) {
    out.right += sx;
    out = Moved(out, 0, sy);
  } else if (PointInRect(lt, a) && PointInRect(lb, b)) {
    out.bottom += sy;
  } else if (PointInRect(rt, a) && PointInRect(rb, b)) {
    out = Moved(out, sx, 0);
    out.bottom += sy;
  }
  return out;
}

void TspSkinnedForm::CalcAllRealObjectRect() {
  for (auto& object : host_.Objects()) object->ObjectRect = CalcRealObjectRect(object->skinrect);
  LayoutMainMenuItems();
  FSizeGripRect = FSkinActive && !IsNullRect(skinData_->sizegriparea) ? CalcRealObjectRect(skinData_->sizegriparea)
                                                                      : TRect{};
  if (!supportNCArea_) return;
  const TRect base = !IsNullRect(FButtonsRect) ? FButtonsRect : FCaptionRect;
  if (IsNullRect(base)) return;
  const int y = base.top;
  auto sizeOf = [this](TspSkinStdButtonObject* o, int& w, int& h) {
    w = RectWidth(o->skinrect), h = RectHeight(o->skinrect);
    if (o->command == cmSysMenu && showIcon_) GetIconSize(w, h);
  };
  TspSkinCaptionObject* caption = nullptr;
  for (auto& object : host_.Objects())
    if ((caption = dynamic_cast<TspSkinCaptionObject*>(object.get()))) break;
  std::vector<TspSkinStdButtonObject*> defaults;
  for (auto& object : host_.Objects())
    if (auto* b = dynamic_cast<TspSkinStdButtonObject*>(object.get());
        b && b->command == cmDefault && b->FIsVisible && b->skinrectinapicture)
      defaults.push_back(b);
  const TStdCommand order[] = {cmClose, cmMaximize, cmMinimize, cmRollUp, cmMinimizeToTray};
  if (!FButtonsInLeft) {
    int x = base.right;
    auto place = [&](TspSkinStdButtonObject* o) {
      int w, h;
      sizeOf(o, w, h);
      o->ObjectRect = TRect{x - w, y, x, y + h};
      x -= w + FButtonsOffset;
    };
    for (TStdCommand c : order)
      if (auto* o = FindCaptionButton(c)) place(o);
    for (auto* o : defaults) place(o);
    if (caption && IsNullRect(FButtonsRect)) caption->ObjectRect.right = x + FButtonsOffset;
    x = FCaptionRect.left;
    if (auto* o = FindCaptionButton(cmSysMenu)) {
      int w, h;
      sizeOf(o, w, h);
      const int top = FCaptionRect.top + RectHeight(FCaptionRect) / 2 - h / 2;
      o->ObjectRect = TRect{x, top, x + w, top + h};
      x += w + FButtonsOffset;
      if (caption) caption->ObjectRect.left = x - FButtonsOffset;
    }
  } else {
    int x = base.left;
    auto place = [&](TspSkinStdButtonObject* o) {
      int w, h;
      sizeOf(o, w, h);
      o->ObjectRect = TRect{x, y, x + w, y + h};
      x += w + FButtonsOffset;
    };
    for (TStdCommand c : order)
      if (auto* o = FindCaptionButton(c)) place(o);
    for (auto* o : defaults) place(o);
    if (IsNullRect(FButtonsRect)) {
      if (auto* o = FindCaptionButton(cmSysMenu)) place(o);
      if (caption) caption->ObjectRect.left = x + FButtonsOffset;
    }
  }
}

void TspSkinnedForm::PaintNCSkin(HDC dc, bool useDC) {
  if (!CanNCSupport() || (!useDC && !FOwnerForm->HandleAllocated())) return;
  if (FFormWidth == 0) FFormWidth = FOwnerForm->Width();
  if (FFormHeight == 0) FFormHeight = FOwnerForm->Height();
  if (FFormWidth < GetMinWidth() || FFormHeight < GetMinHeight()) return;
  CalcRects();
  CalcAllRealObjectRect();
  const TspSkinData& s = *skinData_;
  const bool active = GetFormActive();
  TBitmap* picture = s.PictureBitmap.get();
  if (!active && !s.InActivePictureBitmap->Empty()) picture = s.InActivePictureBitmap.get();
  TBitmap left, top, right, bottom;
  const TspNinePart part{
      .Source = {s.lefttoppoint, s.righttoppoint, s.leftbottompoint, s.rightbottompoint, s.clientrect},
      .Target = {FNewLTPoint, FNewRTPoint, FNewLBPoint, FNewRBPoint, FNewClRect},
      .Stretch = {.Left = s.leftstretch, .Top = s.topstretch, .Right = s.rightstretch, .Bottom = s.bottomstretch}};
  SPUtils::CreateSkinBorderImages(part, &left, &top, &right, &bottom, picture,
                                  TRect{0, 0, picture->Width(), picture->Height()}, FFormWidth, FFormHeight);
  for (auto& object : host_.Objects()) {
    if (DrawMainMenuItem(object.get(), top.Canvas(), bottom.Canvas())) continue;
    if (!CanObjectTest(object->rollup) || !object->FIsVisible) continue;
    if (object->ObjectRect.bottom <= FNewClRect.top) {
      object->Draw(top.Canvas(), false);
    } else {
      const TRect saved = object->ObjectRect;
      object->ObjectRect = Moved(saved, 0, -FNewClRect.bottom);
      object->Draw(bottom.Canvas(), false);
      object->ObjectRect = saved;
    }
  }
  FrameDC frame(useDC ? nullptr : FOwnerForm->Handle(), useDC ? dc : nullptr);
  const int saved = SaveDC(frame.Get());
  if (FNewClRect.top < FNewClRect.bottom)
    ExcludeClipRect(frame.Get(), FNewClRect.left, FNewClRect.top, FNewClRect.right, FNewClRect.bottom);
  struct Strip {
    TBitmap* bitmap;
    int x, y;
  };
  const Strip strips[] = {{&top, 0, 0},
                          {&left, 0, top.Height()},
                          {&right, FFormWidth - right.Width(), top.Height()},
                          {&bottom, 0, FFormHeight - bottom.Height()}};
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
  RestoreDC(frame.Get(), saved);
}

int TspSkinnedForm::GetDefCaptionHeight() const { return IsToolWindow() ? 15 : 19; }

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
  if (host_.Empty()) return;
  const int s = GetDefButtonSize();
  int x = FFormWidth - 3;
  FDefCaptionRect = TRect{3, 3, x, GetDefCaptionHeight()};
  for (TStdCommand c : {cmClose, cmMaximize, cmMinimize, cmRollUp, cmMinimizeToTray})
    if (auto* o = FindCaptionButton(c)) {
      o->ObjectRect = TRect{x - s, 4, x, 4 + s};
      x -= s;
    }
  FDefCaptionRect.right = x;
  x = FDefCaptionRect.left;
  if (auto* o = FindCaptionButton(cmSysMenu)) {
    int w = s, h = s;
    if (showIcon_) GetIconSize(w, h);
    o->ObjectRect = TRect{x, 4, x + w, 4 + h};
    FDefCaptionRect.left = x + w;
  }
}

TRect TspSkinnedForm::GetDefCaptionRect() {
  CalcDefRects();
  return FDefCaptionRect;
}

void TspSkinnedForm::PaintNCDefault(HDC dc, bool useDC) {
  if (skinData_ && skinData_->Loading) return;
  if (!useDC && !FOwnerForm->HandleAllocated()) return;
  if (FFormWidth == 0) FFormWidth = FOwnerForm->Width();
  if (FFormHeight == 0) FFormHeight = FOwnerForm->Height();
  if (host_.Empty() && !FSkinActive) LoadDefObjects();
  CalcDefRects();
  const int ch = GetDefCaptionHeight();
  const int bandWidth = FFormWidth - 6;
  if (bandWidth <= 0 || ch <= 0) return;
  TBitmap band(bandWidth, ch);
  TCanvas* c = band.Canvas();
  c->Brush()->SetColor(clBtnFace);
  c->FillRect(TRect{0, 0, bandWidth, ch});
  const int l = FDefCaptionRect.left - 3, g = bandWidth - FDefCaptionRect.right;
  for (int y = 2; y <= ch - 4 && ch - 4 > 1; ++y) {
    c->Pen()->SetColor(y % 2 == 0 ? clBtnHighlight : clBtnShadow);
    c->MoveTo(l + 2, y);
    c->LineTo(bandWidth - g - 6, y);
  }
  const bool active = GetFormActive();
  c->Font()->Assign(active ? defCaptionFont_.get() : defInActiveCaptionFont_.get());
  std::string text = FOwnerForm->Caption() + MaximizedChildCaptionSuffix();
  if (OnCaptionPaint) {
    OnCaptionPaint(c, TRect{l, 0, bandWidth - g - 3, ch}, active);
  } else if (!text.empty()) {
    SPUtils::CorrectTextbyWidthW(c, text, bandWidth - l - g);
    const int tw = c->TextWidth(text), th = SPUtils::CalcTextHeightW(c, text);
    const int x = l + (bandWidth - l - g) / 2 - (tw + 5) / 2, y = ch / 2 - th / 2;
    TRect r{x, y, x + tw, y + th};
    c->Brush()->SetColor(clBtnFace);
    c->FillRect(TRect{r.left - 2, r.top - 2, r.right + 2, r.bottom + 2});
    c->Brush()->SetStyle(bsClear);
    SPUtils::SPDrawSkinText(c, text, r, DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  }
  for (auto& object : host_.Objects()) {
    if (!object->FIsVisible) continue;
    const TRect saved = object->ObjectRect;
    object->ObjectRect = Moved(saved, -3, -3);
    object->Draw(c, true);
    object->ObjectRect = saved;
  }
  FrameDC frame(useDC ? nullptr : FOwnerForm->Handle(), useDC ? dc : nullptr);
  const int savedDC = SaveDC(frame.Get());
  ExcludeClipRect(frame.Get(), 3, ch + 3, FFormWidth - 3, FFormHeight - 3);
  BitBlt(frame.Get(), 3, 3, bandWidth, ch, c->Handle(), 0, 0, SRCCOPY);
  TCanvas canvas;
  canvas.SetHandle(frame.Get());
  TRect ring{0, 0, FFormWidth, FFormHeight};
  Frame3D(&canvas, ring, cl3DLight, cl3DDkShadow, 1);
  Frame3D(&canvas, ring, clBtnHighlight, clBtnShadow, 1);
  Frame3D(&canvas, ring, clBtnFace, clBtnFace, 1);
  canvas.SetHandle(nullptr);
  RestoreDC(frame.Get(), savedDC);
}

TPoint TspSkinnedForm::PointToNCPoint(TPoint p) const {
  if (FOwnerForm->FormStyle() != fsMDIChild) {
    const TRect b = FOwnerForm->BoundsRect();
    return TPoint{p.x - b.left, p.y - b.top};
  }
  TPoint q = FOwnerForm->ScreenToClient(p);
  if (FSkinActive) return TPoint{q.x + FNewClRect.left, q.y + FNewClRect.top};
  return TPoint{q.x + 3, q.y + GetDefCaptionHeight() + 3};
}

// Whether p lies within the skin's border width of the window's edge or of the mask's edge.
bool TspSkinnedForm::NearEdge(TPoint p) {
  const int b = skinData_->borderwidth;
  const TPoint probes[] = {{p.x - b, p.y}, {p.x, p.y - b}, {p.x + b, p.y}, {p.x, p.y + b}};
  bool near = false;
  if (skinData_->MaskBitmap->Empty()) {
    const TRect window{0, 0, FOwnerForm->Width(), FOwnerForm->Height()};
    for (const TPoint& q : probes) near = near || !PointInRect(window, q);
  } else if (!PointInRect(FMaskRectArea, p)) {
    for (const TPoint& q : probes) near = near || !PtInMask(q);
  }
  return near;
}

// The sizing code of a point near the edge, by the skin's hit-test corners; 0 when none fits.
int TspSkinnedForm::EdgeCode(TPoint p) const {
  const int w = FOwnerForm->Width(), h = FOwnerForm->Height();
  if (p.x <= FHitLTPoint.x && p.y <= FHitLTPoint.y) return HTTOPLEFT;
  if (p.x >= FHitRTPoint.x && p.y <= FHitRTPoint.y) return HTTOPRIGHT;
  if (p.x <= FHitLBPoint.x && p.y >= FHitLBPoint.y) return HTBOTTOMLEFT;
  if (p.x >= FHitRBPoint.x && p.y >= FHitRBPoint.y) return HTBOTTOMRIGHT;
  if (PointInRect(TRect{FHitLTPoint.x, 0, FHitRTPoint.x, FNewClRect.top}, p)) return HTTOP;
  if (PointInRect(TRect{FHitLBPoint.x, FNewClRect.bottom, FHitRBPoint.x, h}, p)) return HTBOTTOM;
  if (PointInRect(TRect{0, FHitLTPoint.y, FNewClRect.left, FHitLBPoint.y}, p)) return HTLEFT;
  if (PointInRect(TRect{FNewClRect.right, FHitRTPoint.y, w, FHitRBPoint.y}, p)) return HTRIGHT;
  return 0;
}

int TspSkinnedForm::NewNCHitTest(TPoint p) {
  auto onCaption = [&] {
    for (auto& object : host_.Objects())
      if (dynamic_cast<TspSkinCaptionObject*>(object.get()) && CanObjectTest(object->rollup) &&
          PointInRect(object->ObjectRect, p))
        return true;
    return false;
  };
  if (!FRolledUp && !IsMinimized()) {
    if (host_.ActiveIndex() != -1 && !onCaption() && !PointInRect(FNewClRect, p) && !FInSizeMove) return HTOBJECT;
    if (!IsMaximized() && Sizeable) {
      if (!NearEdge(p)) {
        if (PointInRect(FNewClRect, p)) return HTCLIENT;
        return onCaption() ? HTCAPTION : HTOBJECT;
      }
      if (const int code = EdgeCode(p)) return code;
    }
    if (PointInRect(FNewClRect, p)) return HTCLIENT;
  }
  return onCaption() ? HTCAPTION : HTOBJECT;
}

int TspSkinnedForm::NewDefNCHitTest(TPoint p) {
  const int w = FOwnerForm->Width(), h = FOwnerForm->Height();
  if (!IsMaximized() && !FRolledUp && Sizeable && !IsMinimized()) {
    if (host_.ActiveIndex() != -1) return HTOBJECT;
    if (p.x <= 2 && p.y <= 2) return HTTOPLEFT;
    if (p.x >= w - 2 && p.y <= 2) return HTTOPRIGHT;
    if (p.x <= 2 && p.y >= h - 2) return HTBOTTOMLEFT;
    if (p.x >= w - 2 && p.y >= h - 2) return HTBOTTOMRIGHT;
    if (p.x <= 2) return HTLEFT;
    if (p.y <= 2) return HTTOP;
    if (p.x >= w - 2) return HTRIGHT;
    if (p.y >= h - 2) return HTBOTTOM;
  }
  if (FFormWidth == 0) FFormWidth = w;
  if (PointInRect(GetDefCaptionRect(), p)) return HTCAPTION;
  const int ch = GetDefCaptionHeight();
  if (PointInRect(TRect{3, ch + 3, w - 3, h - 3}, p)) return HTCLIENT;
  return HTOBJECT;
}

int TspSkinnedForm::GetMinWidth() const {
  if (supportNCArea_) {
    if (!FSkinActive || !skinData_) return MinWidth > 0 ? MinWidth : 130;
    const int pw = skinData_->PictureBitmap->Width();
    if (pw < MinWidth && !IsMinimized()) return MinWidth;
    if (skinData_->formminwidth > 0) return skinData_->formminwidth;
    return pw;
  }
  if (!FSkinActive) return 0;
  const int pw = skinData_->PictureBitmap->Width();
  return MinWidth == 0 ? pw : std::min(MinWidth, pw);
}

int TspSkinnedForm::GetMinHeight() const {
  if (supportNCArea_) {
    const int frame = FSkinActive && skinData_
                          ? skinData_->PictureBitmap->Height() - RectHeight(skinData_->clientrect)
                          : GetDefCaptionHeight() + 6;
    return frame >= MinHeight || FRolledUp || IsMinimized() ? frame : MinHeight;
  }
  if (!FSkinActive) return 0;
  const int ph = skinData_->PictureBitmap->Height();
  return MinHeight == 0 ? ph : std::min(MinHeight, ph);
}

int TspSkinnedForm::GetMaxWidth() const {
  const TRect area = SPUtils::GetMonitorWorkArea(FOwnerForm->HandleAllocated() ? FOwnerForm->Handle() : nullptr,
                                                 !MaximizeOnFullScreen);
  const int w = RectWidth(area);
  return MaxWidth != 0 && MaxWidth < w ? MaxWidth : w;
}

int TspSkinnedForm::GetMaxHeight() const {
  const TRect area = SPUtils::GetMonitorWorkArea(FOwnerForm->HandleAllocated() ? FOwnerForm->Handle() : nullptr,
                                                 !MaximizeOnFullScreen);
  const int h = RectHeight(area);
  return MaxHeight != 0 && MaxHeight < h ? MaxHeight : h;
}

void TspSkinnedForm::GetIconSize(int& w, int& h) const {
  w = GetSystemMetrics(SM_CXSMICON);
  h = GetSystemMetrics(SM_CYSMICON);
  if (w == 0) w = GetDefButtonSize();
  if (h == 0) h = GetDefButtonSize();
}

void TspSkinnedForm::DrawFormIcon(TCanvas* canvas, int x, int y) {
  if (!FSmallIcon) {
    FSmallIcon = std::make_unique<TIcon>();
    int w, h;
    GetIconSize(w, h);
    HICON source = nullptr;
    if (FOwnerForm->Icon() && !FOwnerForm->Icon()->Empty())
      source = FOwnerForm->Icon()->Handle();
    else if (Application && Application->Icon() && !Application->Icon()->Empty())
      source = Application->Icon()->Handle();
    HICON copy = source ? CopyIcon(source) : LoadIcon(nullptr, IDI_APPLICATION);
    if (copy) FSmallIcon->SetHandle(copy);
    FSmallIcon->SetSize(w, h);
  }
  if (!FSmallIcon->Empty()) DrawIconEx(canvas->Handle(), x, y, FSmallIcon->Handle(), 0, 0, 0, nullptr, DI_NORMAL);
}

bool TspSkinnedForm::GetAutoRenderingInActiveImage() const {
  return skinData_ && skinData_->autorenderinginactiveimage;
}
