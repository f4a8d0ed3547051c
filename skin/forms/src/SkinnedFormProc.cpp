// The skinned form's window procedure: what it handles before the form's own procedure and the
// mouse messages it routes to the frame's objects afterwards.
#include <exception>

#include "skin/data/Geometry.h"
#include "skin/data/SkinMessages.h"
#include "skin/forms/SkinObjects.h"
#include "skin/forms/SkinnedForm.h"
#include "vcl/Bitmap.h"
#include "win32/Input.h"
#include "win32/Screen.h"
#include "win32/WindowFrame.h"
#include "win32/WindowRole.h"
#include "win32/Windows.h"

namespace {
TPoint PointOf(LPARAM lParam) {
  return TPoint{int(static_cast<short>(LOWORD(DWORD(lParam)))), int(static_cast<short>(HIWORD(DWORD(lParam))))};
}
}  // namespace

void TspSkinnedForm::NewWndProc(TMessage& message) {
  if (message.Msg == WM_CREATE) createdThrough_ = true;
  CheckMenuVisible(message.Msg);
  bool handled = false;
  FirstDispatch(message, handled);
  if (!handled && savedWndProc_) savedWndProc_(message);
  MouseDispatch(message);
}

void TspSkinnedForm::FirstDispatch(TMessage& m, bool& handled) {
  switch (m.Msg) {
    case WM_CREATE: handled = WindowCreated(m); break;
    case WM_DESTROY: WindowDestroyed(); break;
    case WM_SIZE: handled = Resized(m); break;
    case WM_ACTIVATE: handled = Activated(m); break;
    case WM_SETTEXT: handled = CaptionChanged(m); break;
    case WM_ERASEBKGND: handled = EraseBackground(m); break;
    case WM_WINDOWPOSCHANGING: TellWindowSizing(); break;
    case WM_SHOWWINDOW: ShowingChanged(m.WParam != 0); break;
    case WM_SETCURSOR: FormCursorInFrame(m); break;
    case WM_MOUSEACTIVATE:
      if (skinnableForm_) MdiChildMouseActivate();
      break;
    case WM_GETMINMAXINFO: handled = TrackSizeLimits(m); break;
    case WM_NCCALCSIZE: handled = CalcNCSize(m); break;
    case WM_MOUSELEAVE: PointerLeftFace(); break;
    case WM_NCMOUSELEAVE: PointerLeftFrame(); break;
    case WM_NCHITTEST: handled = HitTestPoint(m); break;
    case WM_NCPAINT: handled = PaintFrame(); break;
    case WM_NCACTIVATE: handled = FrameActivated(m); break;
    case WM_SYNCPAINT: handled = SyncPaintRolledUp(m); break;
    case WM_SYSCOMMAND: handled = SystemCommand(m); break;
    case WM_TIMER:
      if (m.WParam == TspFormFade::kTimer) FadeStep();
      break;
    case WM_SIZING: handled = Sizing(m); break;
    case WM_MOVING: handled = Moving(m); break;
    case WM_ENTERSIZEMOVE: SizeMoveEntered(); break;
    case WM_EXITSIZEMOVE: SizeMoveExited(); break;
    case WM_BEFORECHANGESKINDATA: SkinChanging(reinterpret_cast<TspSkinData*>(m.WParam)); break;
    case WM_CHANGESKINDATA: SkinChanged(reinterpret_cast<TspSkinData*>(m.WParam)); break;
    case WM_AFTERCHANGESKINDATA: SkinChangeDone(reinterpret_cast<TspSkinData*>(m.WParam)); break;
    case WM_MDICHILDRESIZE: MdiChildResize(); break;
    case WM_MDICHILDMAX: MdiChildMaximized(); break;
    case WM_MDICHILDRESTORE: MdiChildRestored(); break;
    case WM_CLOSESKINMENU: SkinMenuClose(); break;
    case WM_CHANGERESSTRDATA: TextTableChanged(); break;
    case WM_CHANGEFORMSKINNABLE: SkinnableChanged(reinterpret_cast<TspSkinData*>(m.WParam)); break;
    case CM_BENCPAINT: handled = PaintFrameInto(m); break;
    default: break;
  }
}

void TspSkinnedForm::CallSavedProc(TMessage& m) {
  if (savedWndProc_) savedWndProc_(m);
}

bool TspSkinnedForm::WindowCreated(TMessage& m) {
  // A new window has no region yet and may come with another size than the last one.
  CallSavedProc(m);
  TakeFormSize();
  if (supportNCArea_ && skinActive_)
    CreateNewForm(true);
  else if (supportNCArea_)
    CreateNewRegion(true);
  else
    ClientResized();
  return true;
}

void TspSkinnedForm::WindowDestroyed() {
  StopTimers();
  StopFade();
  MdiChildDestroyed();
}

bool TspSkinnedForm::Resized(TMessage& m) {
  const bool frameMode = supportNCArea_;
  if (inSizeMove_ && fullWindowDrag_) {
    if (frameMode && !logo_->Empty()) ownerForm_->Invalidate();
    return false;
  }
  CallSavedProc(m);
  TakeFormSize();
  ClearMagnetStuck();
  if (skinActive_ && frameMode && skinData_) {
    if (formWidth_ >= GetMinWidth() && formHeight_ >= GetMinHeight()) CreateNewForm(true);
  } else if (frameMode) {
    RepaintFrame();
    CreateNewRegion(true);
  } else {
    ClientResized();
  }
  if (frameMode && !logo_->Empty()) ownerForm_->Invalidate();
  return true;
}

bool TspSkinnedForm::Activated(TMessage& m) {
  if (!skinnableForm_) return false;
  EndDragg();
  CallSavedProc(m);
  if (supportNCArea_) {
    RepaintFrame();
    TestActive(-1, -1, false);
    // TestActive lets go only on an active form: one that lost the activation keeps no lit object.
    if (!IsMaximizedChild()) UpDateActiveObjects();
  }
  FormChangeActive(!IsMaximizedChild());
  if (IsMDIForm()) CheckMDIMainMenu();
  return true;
}

bool TspSkinnedForm::CaptionChanged(TMessage& m) {
  if (!skinnableForm_) return false;
  CallSavedProc(m);
  MdiChildCaptionChanged();
  if (!supportNCArea_) {
    // The caption is on the face: the default captions show the new text at once.
    if (!skinActive_) return true;
    SetDefaultCaptionText(ownerForm_->Caption());
    for (auto& object : host_.Objects())
      if (auto* caption = dynamic_cast<TspSkinCaptionObject*>(object.get()); caption && caption->defaultcaption)
        caption->Redraw();
  } else if (HasBorder()) {
    if (skinActive_) SetDefaultCaptionText(ownerForm_->Caption());
    RepaintFrame();
  }
  return true;
}

bool TspSkinnedForm::EraseBackground(TMessage& m) {
  if (ownerForm_->FormStyle() == fsMDIForm) return false;
  HDC dc = reinterpret_cast<HDC>(m.WParam);
  if (!supportNCArea_) {
    m.Result = 1;
    Paint(dc);
    return true;
  }
  if (!skinnableForm_) return false;
  m.Result = 1;
  if (skinActive_ && skinData_->bgpictureindex != -1)
    PaintBG2(dc);
  else if (skinActive_)
    PaintBG(dc);
  else
    PaintBGDefault(dc);
  return true;
}

void TspSkinnedForm::TellWindowSizing() {
  // A form that stops being sizeable while maximized cannot keep the monitor's size: the program
  // gives it the one it can have, and the maximized state would pin it there (no drag, a restore
  // to bounds from before).
  if (sizeableTold_.value_or(false) && !Sizeable && IsMaximized() && ownerForm_->FormStyle() != fsMDIChild)
    LeaveMaximizedInPlace();
  sizeableTold_ = Sizeable;
  // The skinned frame sizes the window by its own hit test, which the window manager cannot see:
  // it learns from here whether the form can grow, before each showing or new size.
  if (skinnableForm_ && ownerForm_->HandleAllocated())
    SetWindowSizing(ownerForm_->Handle(), Sizeable ? WindowSizing::Sizeable : WindowSizing::Fixed);
}

void TspSkinnedForm::ShowingChanged(bool show) {
  MdiShowWindow(show, skinnableForm_);
  if (skinnableForm_ && show) {
    // Whether the window can be minimized is known once it reaches the screen.
    CheckObjects();
    if (supportNCArea_)
      UpDateForm();
    else
      ControlsToAreas();
    // The classic menu bar would take a band of the skinned face.
    if (ownerForm_->Menu()) ownerForm_->SetMenu(nullptr);
  }
}

void TspSkinnedForm::FormCursorInFrame(TMessage& m) {
  if (supportNCArea_ && UseFormCursorInNCArea && skinnableForm_) {
    const WORD code = LOWORD(DWORD(m.LParam));
    if (code < HTLEFT || code > HTBOTTOMRIGHT)
      m.LParam = LPARAM((DWORD(m.LParam) & 0xFFFF0000u) | DWORD(HTCLIENT));
  }
}

bool TspSkinnedForm::TrackSizeLimits(TMessage& m) {
  if (!skinnableForm_) return false;
  CallSavedProc(m);
  SetDefaultMinMax(reinterpret_cast<MINMAXINFO*>(m.LParam));
  return true;
}

bool TspSkinnedForm::CalcNCSize(TMessage& m) {
  if (!skinnableForm_) return false;
  if (!supportNCArea_ || !HasBorder()) return true;
  RECT* r = m.WParam ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(m.LParam)->rgrc[0] : reinterpret_cast<RECT*>(m.LParam);
  if (CanNCSupport()) {
    CalcRects();
    const TRect& cl = skinData_->clientrect;
    const int pw = skinData_->PictureBitmap->Width(), ph = skinData_->PictureBitmap->Height();
    r->left += cl.left;
    r->top += cl.top;
    r->right += cl.right - pw;
    r->bottom += cl.bottom - ph;
  } else {
    r->left += 3;
    r->top += GetDefCaptionHeight() + 3;
    r->right -= 3;
    r->bottom -= 3;
  }
  if (r->right < r->left) r->right = r->left;
  if (r->bottom < r->top) r->bottom = r->top;
  m.Result = 0;
  return true;
}

void TspSkinnedForm::PointerLeftFace() {
  // The pointer left a form whose pointer poll was resting: one more poll lets go of the
  // object it was over.
  if (!supportNCArea_ && skinActive_ && !hoverTracking_ && !host_.MouseTimer()->Enabled())
    host_.MouseTimer()->SetEnabled(true);
}

void TspSkinnedForm::PointerLeftFrame() {
  // The pointer left the frame while an object there was lit and the poll was resting.
  if (supportNCArea_ && skinActive_ && !host_.MouseTimer()->Enabled() && host_.ActiveIndex() != -1)
    host_.MouseTimer()->SetEnabled(true);
}

bool TspSkinnedForm::HitTestPoint(TMessage& m) {
  if (!supportNCArea_ && skinActive_) {
    const TPoint p = ownerForm_->ScreenToClient(PointOf(m.LParam));
    if (!hoverTracking_) {
      hoverTracking_ = true;
      TestActive(p.x, p.y, true);
      host_.MouseTimer()->SetEnabled(true);
    }
    m.Result = NewHitTest(p);
    return true;
  }
  if (!supportNCArea_ || !skinnableForm_) return false;
  const TPoint p = PointToNCPoint(PointOf(m.LParam));
  m.Result = skinActive_ ? NewNCHitTest(p) : NewDefNCHitTest(p);
  if (!host_.MouseTimer()->Enabled() && (m.Result == HTOBJECT || host_.ActiveIndex() != -1)) {
    TestActive(p.x, p.y, true);
    host_.MouseTimer()->SetEnabled(true);
  }
  return true;
}

bool TspSkinnedForm::PaintFrame() {
  if (!skinnableForm_) return false;
  if (HasBorder() && supportNCArea_) {
    if (skinActive_)
      PaintNCSkin(nullptr, false);
    else
      PaintNCDefault(nullptr, false);
  }
  return true;
}

bool TspSkinnedForm::FrameActivated(TMessage& m) {
  if (!skinnableForm_) return false;
  if (menus_.SkinMenuOpen()) skinMenu_->Hide();
  formActive_ = m.WParam != 0;
  m.Result = 1;
  if (IsMDIChild() || (IsMDIForm() && !vistaOrLater_)) CallSavedProc(m);
  if (HasBorder()) RepaintFrame();
  FormChangeActive(HasBorder());
  MdiChildActivated();
  return true;
}

bool TspSkinnedForm::SyncPaintRolledUp(TMessage& m) {
  if (!(skinnableForm_ && RolledUp() && supportNCArea_)) return false;
  RepaintFrame();
  m.Result = 0;
  return true;
}

bool TspSkinnedForm::SystemCommand(TMessage& m) {
  if ((m.WParam & 0xFFF0) == SC_RESTORE && OnRestore) OnRestore(this);
  if ((m.WParam & 0xFFF0) == SC_KEYMENU) return KeyMenu(m.LParam);
  return false;
}

bool TspSkinnedForm::Sizing(TMessage& m) {
  const bool frameMode = supportNCArea_;
  const bool skinnable = skinnableForm_;
  if (!(inSizeMove_ && fullWindowDrag_)) return false;
  ClearMagnetStuck();
  CallSavedProc(m);
  const RECT* r = reinterpret_cast<const RECT*>(m.LParam);
  const int w = r->right - r->left, h = r->bottom - r->top;
  if (!skinData_ || (skinData_->Empty && skinnable && frameMode)) {
    formWidth_ = w, formHeight_ = h;
    CreateNewRegion(true);
  } else if (frameMode && skinnable && w >= GetMinWidth() && h >= GetMinHeight() &&
             (w != formWidth_ || h != formHeight_)) {
    formWidth_ = w, formHeight_ = h;
    CreateNewForm(true);
  }
  return true;
}

bool TspSkinnedForm::Moving(TMessage& m) {
  if (skinnableForm_ && IsMaximized() && ownerForm_->FormStyle() != fsMDIChild) {
    CallSavedProc(m);
    *reinterpret_cast<RECT*>(m.LParam) = RECT(ownerForm_->BoundsRect());
    return true;
  }
  if (skinnableForm_ && Magnetic) MagneticMoving(m);
  return false;
}

void TspSkinnedForm::SizeMoveEntered() {
  RememberMagnetCursor();
  if (!(supportNCArea_ && skinnableForm_)) return;
  // No object changes its look while the window moves: hover, morphs and animations end here.
  UpDateActiveObjects();
  host_.MouseTimer()->SetEnabled(false);
  TestActive(-1, -1, false);
  host_.SetActiveIndex(-1);
  host_.ReleaseCaptured();
  inSizeMove_ = true;
  BOOL full = TRUE;
  SystemParametersInfo(SPI_GETDRAGFULLWINDOWS, 0, &full, 0);
  fullWindowDrag_ = full != FALSE;
}

void TspSkinnedForm::SizeMoveExited() {
  if (!(supportNCArea_ && skinnableForm_)) return;
  host_.MouseTimer()->SetEnabled(false);
  host_.ResetIndices();
  if (skinActive_) RepaintFrame();
}

void TspSkinnedForm::SkinChanging(TspSkinData* skin) {
  if (skin != skinData_ || !skinData_) return;
  inSkinChange_ = true;
  skinActive_ = false;
  StopTimers();
  ClearObjects();
  BeforeUpDateSkinControls(skinData_, ownerForm_);
  BeforeUpDateSkinComponents();
}

void TspSkinnedForm::SkinChanged(TspSkinData* skin) {
  inSkinChange_ = false;
  if (skin && skin == skinData_) ChangeSkinData();
  UpDateSkinControls(skin, ownerForm_);
  UpDateSkinComponents();
}

void TspSkinnedForm::SkinChangeDone(TspSkinData* skin) {
  if (skinData_ && skin == skinData_ && IsMDIForm()) ResizeMDIChilds();
}

void TspSkinnedForm::TextTableChanged() {
  CheckObjectsHint();
  CheckTrayMenuCaptions();
}

void TspSkinnedForm::SkinnableChanged(TspSkinData* skin) {
  if (skinData_ && skin == skinData_ && ownerForm_->FormStyle() != fsMDIChild)
    SetSkinnableForm(skinData_->SkinnableForm());
}

bool TspSkinnedForm::PaintFrameInto(TMessage& m) {
  if (!skinnableForm_ || m.LParam != kBeNcPaintParam) return false;
  if (m.WParam && supportNCArea_ && HasBorder()) {
    HDC dc = reinterpret_cast<HDC>(m.WParam);
    if (skinActive_)
      PaintNCSkin(dc, true);
    else if (!inSkinChange_)
      PaintNCDefault(dc, true);
  }
  m.Result = kBeNcPaintParam;
  return true;
}

void TspSkinnedForm::MouseDispatch(TMessage& m) {
  const bool nc = m.Msg >= WM_NCMOUSEMOVE && m.Msg <= WM_NCRBUTTONDBLCLK;
  if (nc && !(supportNCArea_ && skinnableForm_)) return;
  TPoint p{};
  if (nc) p = PointToNCPoint(PointOf(m.LParam));
  switch (m.Msg) {
    case WM_NCMOUSEMOVE: MouseMove(p.x, p.y); break;
    case WM_NCLBUTTONDOWN:
      if (inSizeMove_) {
        // A move or size loop has already run on this press: the press is spent.
        inSizeMove_ = false;
        break;
      }
      TestActive(p.x, p.y, true);
      MouseDown(mbLeft, p.x, p.y);
      if (m.WParam == HTCAPTION) host_.ReleaseCaptured();
      break;
    case WM_NCLBUTTONUP:
      try {
        MouseUp(mbLeft, p.x, p.y);
      } catch (const std::exception&) {
        // A handler's failure on releasing a caption button is dropped, as the frame always did.
      }
      break;
    case WM_NCLBUTTONDBLCLK:
      TestActive(p.x, p.y, true);
      MouseDown(mbLeft, p.x, p.y);
      MouseDBlClick();
      if (m.WParam == HTCAPTION) {
        if (Sizeable && IsMinimized())
          SetWindowState(wsNormal);
        else if (Sizeable && !IsMaximized() && !RolledUp() && (borderIcons_ & kspBiMaximize))
          SetWindowState(wsMaximized);
        else if (Sizeable && IsMaximized())
          SetWindowState(wsNormal);
        else
          SetRollUpState(!RolledUp());
        host_.ReleaseCaptured();
      }
      break;
    case WM_NCRBUTTONDOWN:
    case WM_NCRBUTTONDBLCLK:
      TestActive(p.x, p.y, true);
      MouseDown(mbRight, p.x, p.y);
      if (m.WParam == HTCAPTION) host_.ReleaseCaptured();
      // The default frame has no system menu of its own: the caption's right click opens ours.
      if (m.Msg == WM_NCRBUTTONDOWN && m.WParam == HTCAPTION) TrackSystemMenu(PointOf(m.LParam).x, PointOf(m.LParam).y);
      break;
    case WM_NCRBUTTONUP: MouseUp(mbRight, p.x, p.y); break;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP: {
      // Under the capture a frame object's release comes as a client message: its point is taken
      // into the frame's coordinates, where the objects lie.
      TPoint at = PointOf(m.LParam);
      if (supportNCArea_) at = PointToNCPoint(ownerForm_->ClientToScreen(at));
      MouseUp(m.Msg == WM_LBUTTONUP ? mbLeft : mbRight, at.x, at.y);
      break;
    }
    case WM_MOUSEMOVE:
      if (!supportNCArea_) {
        ClientMouseDispatch(m);
      } else if (host_.CapturedIndex() != -1) {
        // A frame object holding the capture (a track bar's thumb being dragged) follows the
        // pointer wherever it goes, the client area included.
        const TPoint at = PointToNCPoint(ownerForm_->ClientToScreen(PointOf(m.LParam)));
        MouseMove(at.x, at.y);
      }
      break;
    default: ClientMouseDispatch(m); break;
  }
}

void TspSkinnedForm::ClientMouseDispatch(TMessage& m) {
  if (supportNCArea_) return;
  const TPoint p = PointOf(m.LParam);
  switch (m.Msg) {
    case WM_MOUSEMOVE:
      MouseMove(p.x, p.y);
      // The cursor where the message was made: a move queued before the window moved would
      // give a client point of the old place.
      if (dragActive_) DragTo(PointOf(LPARAM(GetMessagePos())));
      break;
    case WM_LBUTTONDOWN:
      RememberMagnetCursor();
      MouseDown(mbLeft, p.x, p.y);
      break;
    case WM_LBUTTONDBLCLK:
      MouseDown(mbLeft, p.x, p.y);
      MouseDBlClick();
      CheckWindowState();
      break;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
      MouseDown(mbRight, p.x, p.y);
      // As in frame mode, a right click on the caption opens the system menu there.
      if (m.Msg == WM_RBUTTONDOWN && host_.Has(host_.CapturedIndex()) &&
          dynamic_cast<TspSkinCaptionObject*>(host_.At(host_.CapturedIndex()))) {
        EndDragg();
        if (ownerForm_->HandleAllocated() && GetCapture() == ownerForm_->Handle()) ReleaseCapture();
        host_.ReleaseCaptured();
        const TPoint screen = ownerForm_->ClientToScreen(p);
        TrackSystemMenu(screen.x, screen.y);
      }
      break;
    default: break;
  }
}

void TspSkinnedForm::SetDefaultMinMax(MINMAXINFO* info) const {
  info->ptMinTrackSize = POINT{GetMinWidth(), GetMinHeight()};
  info->ptMaxTrackSize = POINT{GetMaxWidth(), GetMaxHeight()};
}
