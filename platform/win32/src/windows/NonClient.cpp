// The default frame: sizes by style, the frame's layout, hit testing, classic frame painting,
// and the default procedure's rows for input, activation, the frame and system commands.
#include <algorithm>
#include <shared_mutex>

#include "InputState.h"
#include "win32/CaptureLoop.h"
#include "win32/Gdi.h"
#include "win32/Icons.h"
#include "win32/Mdi.h"
#include "win32/ScopedSaveDC.h"
#include "win32/Screen.h"
#include "win32/SysColors.h"
#include "win32/Text.h"

namespace platform {

// Works out a window's frame from its style bits and supplies the default answers to frame, input,
// activation and system command messages. FrameInsets gives the thickness of the frame, NcCalcSize
// cuts the client area out with it, and LayoutOf places caption, buttons and scroll bars for both
// hit testing and painting, so that what is drawn is what is hit. A press on the frame becomes a
// WM_SYSCOMMAND, which SysCommand carries out. DefaultFrameProc picks the handler from a table.
// Window records are read under UserLock and input state under InputLock, and both are released
// before messages are sent.
RECT FrameInsets(DWORD style, DWORD exStyle) {
  int border = 0;
  // The widest frame is tested first, because a sizable window with a caption also carries the
  // WS_DLGFRAME and WS_BORDER bits.
  if (style & WS_THICKFRAME) {
    border = GetSystemMetrics(SM_CXFRAME);
  } else if ((style & WS_DLGFRAME) || (exStyle & WS_EX_DLGMODALFRAME)) {
    border = GetSystemMetrics(SM_CXDLGFRAME);
  } else if (style & WS_BORDER) {
    border = GetSystemMetrics(SM_CXBORDER);
  }
  // The edges lie inside the border and add to it.
  if (exStyle & WS_EX_CLIENTEDGE) border += GetSystemMetrics(SM_CXEDGE);
  if (exStyle & WS_EX_STATICEDGE) border += GetSystemMetrics(SM_CXBORDER);
  int caption = 0;
  // WS_CAPTION is WS_BORDER and WS_DLGFRAME together, so both bits have to be there; a plain
  // nonzero test would give a caption to any bordered window.
  if ((style & WS_CAPTION) == WS_CAPTION)
    caption = GetSystemMetrics((exStyle & WS_EX_TOOLWINDOW) ? SM_CYSMCAPTION : SM_CYCAPTION);
  // Four thicknesses, not a rectangle: a border of 4 and a caption of 19 give 4, 23, 4, 4.
  return RECT{border, border + caption, border, border};
}

}  // namespace platform

namespace platform::detail {
namespace {

// The right and bottom edges are outside, so rectangles that touch never share a point. An empty
// rectangle contains nothing, which lets the hit test ask for buttons and scroll bars that the
// window does not have.
bool NonClientContains(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

// The outer border alone (frame, without edges and caption).
int OuterBorder(DWORD style, DWORD exStyle) {
  // The same order of tests as in FrameInsets; the two have to agree or the caption and the client
  // area no longer fit together.
  if (style & WS_THICKFRAME) return GetSystemMetrics(SM_CXFRAME);
  if ((style & WS_DLGFRAME) || (exStyle & WS_EX_DLGMODALFRAME)) return GetSystemMetrics(SM_CXDLGFRAME);
  if (style & WS_BORDER) return GetSystemMetrics(SM_CXBORDER);
  return 0;
}

}  // namespace

// Fills in the layout in window coordinates, with (0, 0) at the window's top left corner. A part
// the window does not have is an empty rectangle. Returns false, with the layout not filled in,
// when the window has no record.
bool LayoutOf(HWND window, FrameLayout& layout) {
  {
    // The record is copied under the lock and the rest is worked out from the copy.
    std::shared_lock lock(UserLock());
    const WindowRecord* record = FindWindowRecordLocked(window);
    if (!record) return false;
    layout.style = record->style;
    layout.exStyle = record->exStyle;
    layout.window = RECT{0, 0, record->rect.right - record->rect.left, record->rect.bottom - record->rect.top};
    layout.client = record->client;
  }
  const DWORD style = layout.style, exStyle = layout.exStyle;
  layout.border = OuterBorder(style, exStyle);
  layout.sizing = (style & WS_THICKFRAME) != 0;
  const RECT insets = FrameInsets(style, exStyle);
  const int b = layout.border;
  layout.caption = layout.sysMenu = layout.minButton = layout.maxButton = layout.closeButton = RECT{};
  if ((style & WS_CAPTION) == WS_CAPTION) {
    // One row less than the metric: PaintFrameInto fills the row left over as a line below the
    // caption.
    const int height = GetSystemMetrics((exStyle & WS_EX_TOOLWINDOW) ? SM_CYSMCAPTION : SM_CYCAPTION) - 1;
    layout.caption = RECT{b, b, layout.window.right - b, b + height};
    const int button = height - 4;
    // With a metric of 19, a border of 4 and a window 300 wide, the caption is (4, 4)-(296, 22)
    // and a button is 14 square. Close is at (280, 6)-(294, 20), maximize at 264 to 278 and
    // minimize at 250 to 264.
    RECT next{layout.caption.right - 2 - button, layout.caption.top + 2, layout.caption.right - 2, layout.caption.top + 2 + button};
    if (style & WS_SYSMENU) {
      layout.closeButton = next;
      OffsetRect(&next, -(button + 2), 0);
      // A tool window has the close button only.
      if (!(exStyle & WS_EX_TOOLWINDOW)) {
        layout.sysMenu = RECT{layout.caption.left + 1, layout.caption.top + 1, layout.caption.left + 1 + height - 2,
                              layout.caption.bottom - 1};
        // Either style bit brings both buttons.
        if (style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX)) {
          layout.maxButton = next;
          OffsetRect(&next, -button, 0);
          layout.minButton = next;
        }
      }
    }
  }
  // Scroll bars sit between the frame's inside and the client area.
  const RECT inside{insets.left, insets.top, layout.window.right - insets.right, layout.window.bottom - insets.bottom};
  // NcCalcSize leaves a scroll bar out when there is no room for it. The client area then reaches
  // the inside of the frame, and the comparisons below leave the bar's rectangle empty.
  layout.vscroll = layout.hscroll = layout.corner = RECT{};
  if ((style & WS_VSCROLL) && layout.client.right < inside.right)
    layout.vscroll = RECT{layout.client.right, layout.client.top, inside.right, layout.client.bottom};
  if ((style & WS_HSCROLL) && layout.client.bottom < inside.bottom)
    layout.hscroll = RECT{layout.client.left, layout.client.bottom, layout.client.right, inside.bottom};
  // The corner exists only where two scroll bars meet.
  if (!IsRectEmpty(&layout.vscroll) && !IsRectEmpty(&layout.hscroll))
    layout.corner = RECT{layout.client.right, layout.client.bottom, inside.right, inside.bottom};
  return true;
}

namespace {

// Turns the proposed window rectangle into the client rectangle in place. A nonzero wParam means
// that lParam points to an NCCALCSIZE_PARAMS, whose first rectangle is the one to change;
// otherwise it points to the rectangle itself.
LRESULT NcCalcSize(HWND window, WPARAM wParam, LPARAM lParam) {
  RECT* rect = wParam ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0] : reinterpret_cast<RECT*>(lParam);
  if (!rect) return 0;
  const DWORD style = DWORD(GetWindowLong(window, GWL_STYLE)), exStyle = DWORD(GetWindowLong(window, GWL_EXSTYLE));
  const RECT insets = FrameInsets(style, exStyle);
  rect->left += insets.left;
  rect->top += insets.top;
  // A window smaller than its frame gets an empty client area, not an inverted one: 6 wide with
  // insets of 4 gives left 4 and right max(4, 2) = 4.
  rect->right = std::max(rect->left, rect->right - insets.right);
  rect->bottom = std::max(rect->top, rect->bottom - insets.bottom);
  const int vscroll = GetSystemMetrics(SM_CXVSCROLL), hscroll = GetSystemMetrics(SM_CYHSCROLL);
  // A bar is cut off only when it fits. With 10 pixels left and a bar of 16 the client area keeps
  // its 10.
  if ((style & WS_VSCROLL) && rect->right - rect->left >= vscroll) rect->right -= vscroll;
  if ((style & WS_HSCROLL) && rect->bottom - rect->top >= hscroll) rect->bottom -= hscroll;
  return 0;
}

LRESULT NcHitTest(HWND window, WPARAM, LPARAM lParam) {
  // The coordinates are signed, as a monitor to the left of or above the primary one has negative
  // ones.
  const POINT screen{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  RECT rect;
  GetWindowRect(window, &rect);
  if (!NonClientContains(rect, screen)) return HTNOWHERE;
  // A minimized window is caption all over.
  if (IsIconic(window)) return HTCAPTION;
  FrameLayout layout;
  if (!LayoutOf(window, layout)) return HTNOWHERE;
  // From here on the point is in window coordinates, as the layout is.
  const POINT p{screen.x - rect.left, screen.y - rect.top};
  if (NonClientContains(layout.client, p)) return HTCLIENT;
  if (NonClientContains(layout.vscroll, p)) return HTVSCROLL;
  if (NonClientContains(layout.hscroll, p)) return HTHSCROLL;
  if (NonClientContains(layout.corner, p)) return HTNOWHERE;
  const int b = layout.border;
  const int w = layout.window.right, h = layout.window.bottom;
  const bool left = p.x < b, right = p.x >= w - b, top = p.y < b, bottom = p.y >= h - b;
  if (left || right || top || bottom) {
    // A frame that cannot be sized has no sizing codes to offer.
    if (!layout.sizing) return HTBORDER;
    // The corners reach along the edges by a caption height and a border, so they are easier to
    // catch. With 19 and 4, a point on the left edge less than 23 from the top is already
    // HTTOPLEFT.
    const int corner = GetSystemMetrics(SM_CYCAPTION) + b;
    const bool nearTop = p.y < corner, nearBottom = p.y >= h - corner;
    const bool nearLeft = p.x < corner, nearRight = p.x >= w - corner;
    if (left) return nearTop ? HTTOPLEFT : nearBottom ? HTBOTTOMLEFT : HTLEFT;
    if (right) return nearTop ? HTTOPRIGHT : nearBottom ? HTBOTTOMRIGHT : HTRIGHT;
    if (top) return nearLeft ? HTTOPLEFT : nearRight ? HTTOPRIGHT : HTTOP;
    return nearLeft ? HTBOTTOMLEFT : nearRight ? HTBOTTOMRIGHT : HTBOTTOM;
  }
  if (NonClientContains(layout.caption, p)) {
    // The buttons lie inside the caption, so they are asked before HTCAPTION is answered.
    if (NonClientContains(layout.closeButton, p)) return HTCLOSE;
    if (NonClientContains(layout.maxButton, p)) return HTMAXBUTTON;
    if (NonClientContains(layout.minButton, p)) return HTMINBUTTON;
    if (NonClientContains(layout.sysMenu, p)) return HTSYSMENU;
    return HTCAPTION;
  }
  // What remains is neither border nor caption, such as the line below the caption or a client
  // edge.
  return HTBORDER;
}

// The state is what NcActivate last recorded; a window without an entry counts as inactive, and
// asking does not add one.
bool FrameActive(HWND window) {
  std::lock_guard lock(InputLock());
  auto it = Input().frames.find(window);
  return it != Input().frames.end() && it->second.ncActive;
}

// Draws a raised face and the sign on it: a cross for HTCLOSE, a frame with a thick top for
// HTMAXBUTTON, and a low bar for any other code.
void DrawCaptionButton(HDC hdc, RECT box, LRESULT which, bool zoomed) {
  FillRect(hdc, &box, GetSysColorBrush(COLOR_BTNFACE));
  RECT edge = box;
  DrawEdge(hdc, &edge, EDGE_RAISED, BF_RECT);
  HPEN pen = CreatePen(0, 1, GetSysColor(COLOR_BTNTEXT));
  HGDIOBJ old = SelectObject(hdc, pen);
  const int l = box.left + 4, t = box.top + 3, r = box.right - 5, btm = box.bottom - 4;
  if (which == HTCLOSE) {
    MoveToEx(hdc, l, t, nullptr);
    // LineTo leaves out its end point, so the lines aim one pixel further.
    LineTo(hdc, r + 1, btm + 1);
    MoveToEx(hdc, r, t, nullptr);
    LineTo(hdc, l - 1, btm + 1);
  } else if (which == HTMAXBUTTON) {
    // On a maximized window the frame starts two pixels lower, which makes the sign look
    // different.
    RECT frame{l, zoomed ? t + 2 : t, r + 1, btm + 1};
    FrameRect(hdc, &frame, GetSysColorBrush(COLOR_BTNTEXT));
    RECT bar{frame.left, frame.top, frame.right, frame.top + 2};
    FillRect(hdc, &bar, GetSysColorBrush(COLOR_BTNTEXT));
  } else {
    RECT bar{l, btm - 1, r, btm + 1};
    FillRect(hdc, &bar, GetSysColorBrush(COLOR_BTNTEXT));
  }
  // The old pen goes back first, because a pen must not be deleted while it is selected into a
  // device context.
  SelectObject(hdc, old);
  DeleteObject(pen);
}

}  // namespace

// Without a region the whole frame is painted. The device context covers the window with its
// frame, so its origin matches the coordinates of LayoutOf.
void PaintFrame(HWND window, HRGN screenClip) {
  HDC hdc = GetDCEx(window, screenClip, DCX_WINDOW | DCX_CACHE | (screenClip ? DCX_INTERSECTRGN : 0));
  if (!hdc) return;
  PaintFrameInto(window, hdc);
  ReleaseDC(window, hdc);
}

// Paints the frame into a device context whose origin is the window's top left corner. The border
// comes first, then the edges, the caption with its text and buttons, and last the scroll bars.
void PaintFrameInto(HWND window, HDC hdc) {
  FrameLayout layout;
  if (!LayoutOf(window, layout)) return;
  platform::ScopedSaveDC saved(hdc);
  // Keeps everything below off the client area, whose content belongs to the window.
  ExcludeClipRect(hdc, layout.client.left, layout.client.top, layout.client.right, layout.client.bottom);
  const bool active = FrameActive(window);
  RECT outer = layout.window;
  if (layout.border > 0) {
    RECT inner{layout.border, layout.border, outer.right - layout.border, outer.bottom - layout.border};
    HRGN ring = CreateRectRgnIndirect(&outer);
    HRGN hole = CreateRectRgnIndirect(&inner);
    // The outer rectangle less the inner one leaves a ring, so the border is filled without
    // painting over the caption and the scroll bars.
    CombineRgn(ring, ring, hole, 4 /* RGN_DIFF */);
    FillRgn(hdc, ring, GetSysColorBrush(COLOR_BTNFACE));
    DeleteObject(ring);
    DeleteObject(hole);
    if (layout.sizing || (layout.style & WS_DLGFRAME) || (layout.exStyle & WS_EX_DLGMODALFRAME)) {
      RECT edge = outer;
      DrawEdge(hdc, &edge, EDGE_RAISED, BF_RECT);
    } else {
      FrameRect(hdc, &outer, GetSysColorBrush(COLOR_WINDOWFRAME));
    }
  }
  if (layout.exStyle & (WS_EX_CLIENTEDGE | WS_EX_STATICEDGE)) {
    const RECT insets = FrameInsets(layout.style, layout.exStyle);
    RECT edge{insets.left, insets.top, outer.right - insets.right, outer.bottom - insets.bottom};
    const int width = (layout.exStyle & WS_EX_CLIENTEDGE) ? 2 : 1;
    // The insets already include the edge, so the rectangle is widened again to lie on it. With a
    // border of 4, a caption of 19 and an edge of 2, it goes from (6, 25) to (4, 23), just inside
    // the border and below the caption. The width must match what FrameInsets adds.
    InflateRect(&edge, width, width);
    DrawEdge(hdc, &edge, (layout.exStyle & WS_EX_CLIENTEDGE) ? EDGE_SUNKEN : BDR_SUNKENOUTER, BF_RECT);
  }
  if (!IsRectEmpty(&layout.caption)) {
    FillRect(hdc, &layout.caption, GetSysColorBrush(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
    RECT line{layout.caption.left, layout.caption.bottom, layout.caption.right, layout.caption.bottom + 1};
    FillRect(hdc, &line, GetSysColorBrush(COLOR_BTNFACE));
    // Titles are cut to 255 characters here.
    char text[256] = {};
    GetWindowText(window, text, sizeof text);
    RECT textRect = layout.caption;
    textRect.left = (IsRectEmpty(&layout.sysMenu) ? layout.caption.left : layout.sysMenu.right) + 3;
    for (const RECT& box : {layout.minButton, layout.maxButton, layout.closeButton}) {
      // The text ends two pixels before the left-most button. Empty boxes are skipped, since their
      // left of 0 would leave no room for text.
      if (!IsRectEmpty(&box)) textRect.right = std::min(textRect.right, box.left - 2);
    }
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
    // DT_NOPREFIX draws an ampersand in the title as it is.
    DrawText(hdc, text, -1, &textRect, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
    const bool zoomed = IsZoomed(window) != FALSE;
    if (!IsRectEmpty(&layout.closeButton)) DrawCaptionButton(hdc, layout.closeButton, HTCLOSE, zoomed);
    if (!IsRectEmpty(&layout.maxButton)) DrawCaptionButton(hdc, layout.maxButton, HTMAXBUTTON, zoomed);
    if (!IsRectEmpty(&layout.minButton)) DrawCaptionButton(hdc, layout.minButton, HTMINBUTTON, zoomed);
  }
  if (!IsRectEmpty(&layout.vscroll)) PaintScrollBar(window, hdc, SB_VERT);
  if (!IsRectEmpty(&layout.hscroll)) PaintScrollBar(window, hdc, SB_HORZ);
  if (!IsRectEmpty(&layout.corner)) FillRect(hdc, &layout.corner, GetSysColorBrush(COLOR_BTNFACE));
}

namespace {

// Null for a window without WS_CHILD, so messages passed from parent to parent stop at the
// top-level window and do not go on to its owner.
HWND ParentOf(HWND window) {
  if (!(GetWindowLong(window, GWL_STYLE) & LONG(WS_CHILD))) return nullptr;
  return GetAncestor(window, GA_PARENT);
}

HWND RootOf(HWND window) { return GetAncestor(window, GA_ROOT); }

// wParam is the part of the frame to paint (screen coordinates), or 1 for all of it.
LRESULT NcPaint(HWND window, WPARAM wParam, LPARAM) {
  PaintFrame(window, wParam > 1 ? reinterpret_cast<HRGN>(wParam) : nullptr);
  return 0;
}

// The state is stored before painting, because PaintFrameInto reads it back through FrameActive.
// That takes InputLock again, so the lock has to be released by then. TRUE lets the change of
// activation go ahead.
LRESULT NcActivate(HWND window, WPARAM wParam, LPARAM) {
  {
    std::lock_guard lock(InputLock());
    Input().frames[window].ncActive = wParam != 0;
  }
  if ((GetWindowLong(window, GWL_STYLE) & LONG(WS_CAPTION)) == LONG(WS_CAPTION) && IsWindowVisible(window))
    PaintFrame(window);
  return TRUE;
}

// Gives the focus to a window that becomes active. Nothing happens on deactivation (low word) or
// for a minimized window (high word).
LRESULT Activate(HWND window, WPARAM wParam, LPARAM) {
  if (LOWORD(wParam) == WA_INACTIVE || HIWORD(wParam)) return 0;
  HWND pending, focus;
  {
    std::lock_guard lock(InputLock());
    pending = Input().focusPending;
    focus = Input().focus;
  }
  if (pending) return 0;  // SetFocus chose the window already
  // A focus already on the window or a control inside it is kept.
  if (focus && (focus == window || IsChild(window, focus))) return 0;
  SetFocus(window);
  return 0;
}

LRESULT SetCursorDefault(HWND window, WPARAM wParam, LPARAM lParam) {
  if (HWND parent = ParentOf(window); parent && SendMessage(parent, WM_SETCURSOR, wParam, lParam)) return TRUE;
  // Sign-extended, because some hit codes are negative: HTERROR is -2 and arrives as 0xFFFE.
  const LRESULT hit = LRESULT(std::int16_t(LOWORD(lParam)));
  const UINT message = HIWORD(lParam);
  const char* shape = nullptr;
  switch (hit) {
    case HTCLIENT: {
      HCURSOR cursor = reinterpret_cast<HCURSOR>(GetClassLongPtr(window, GCLP_HCURSOR));
      if (!cursor) return FALSE;
      SetCursor(cursor);
      return TRUE;
    }
    case HTLEFT:
    case HTRIGHT:
      shape = IDC_SIZEWE;
      break;
    case HTTOP:
    case HTBOTTOM:
      shape = IDC_SIZENS;
      break;
    case HTTOPLEFT:
    case HTBOTTOMRIGHT:
      shape = IDC_SIZENWSE;
      break;
    case HTTOPRIGHT:
    case HTBOTTOMLEFT:
      shape = IDC_SIZENESW;
      break;
    case HTERROR:
      // Only a press beeps; moving the pointer over the window does not.
      if (message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN) MessageBeep(0);
      return FALSE;
    default:
      SetCursor(LoadCursor(nullptr, IDC_ARROW));
      // The arrow is set but FALSE is answered, so a child that asked its parent first goes on to
      // choose its own cursor.
      return FALSE;
  }
  SetCursor(LoadCursor(nullptr, shape));
  return TRUE;
}

// The parents are asked first, up to the top-level window, and a nonzero answer from them stands.
// The window's own style counts only without one.
LRESULT MouseActivateDefault(HWND window, WPARAM wParam, LPARAM lParam) {
  if (HWND parent = ParentOf(window)) {
    if (LRESULT answer = SendMessage(parent, WM_MOUSEACTIVATE, wParam, lParam)) return answer;
  }
  if (GetWindowLong(window, GWL_EXSTYLE) & LONG(WS_EX_NOACTIVATE)) return MA_NOACTIVATE;
  return MA_ACTIVATE;
}

// Presses on the caption buttons act on release over the same button.
void TrackCaptionButton(HWND window, LRESULT hit) {
  // With the button up already there is no release to wait for, and the loop must not start.
  if (!(GetKeyState(VK_LBUTTON) & 0x8000)) return;
  SetCapture(window);
  bool over = true;
  const CaptureEnd end = RunCaptureLoop(window, [&](MSG& msg) {
    if (msg.message != WM_MOUSEMOVE && msg.message != WM_LBUTTONUP) return CaptureStep::Pass;
    // Asked by message, so a window with its own WM_NCHITTEST decides where its buttons are. The
    // point is in screen coordinates, as that message expects.
    over = SendMessage(window, WM_NCHITTEST, 0, MAKELPARAM(WORD(msg.pt.x), WORD(msg.pt.y))) == hit;
    return msg.message == WM_LBUTTONUP ? CaptureStep::Done : CaptureStep::Handled;
  });
  // A release elsewhere, a loop that ended in another way or a window destroyed meanwhile gives no
  // command.
  if (end != CaptureEnd::Done || !over || !IsWindow(window)) return;
  // Chosen after the release, so the maximize button restores a window that is maximized at that
  // moment.
  const WPARAM command = hit == HTCLOSE      ? SC_CLOSE
                         : hit == HTMINBUTTON ? SC_MINIMIZE
                         : IsZoomed(window)   ? SC_RESTORE
                                              : SC_MAXIMIZE;
  POINT at;
  GetCursorPos(&at);
  SendMessage(window, WM_SYSCOMMAND, command, MAKELPARAM(WORD(at.x), WORD(at.y)));
}

// Moving and sizing are sent as WM_SYSCOMMAND and not started here, so that the window's procedure
// can change or refuse them.
LRESULT NcLButtonDown(HWND window, WPARAM wParam, LPARAM lParam) {
  const LRESULT hit = LRESULT(wParam);
  const DWORD style = DWORD(GetWindowLong(window, GWL_STYLE));
  switch (hit) {
    case HTCAPTION:
      // The low bits mark a move that began on the caption; SysCommand masks them off.
      SendMessage(window, WM_SYSCOMMAND, SC_MOVE | WPARAM(HTCAPTION), lParam);
      return 0;
    case HTLEFT:
    case HTRIGHT:
    case HTTOP:
    case HTTOPLEFT:
    case HTTOPRIGHT:
    case HTBOTTOM:
    case HTBOTTOMLEFT:
    case HTBOTTOMRIGHT: {
      // A child that answers a sizing code (a size grip) sizes its top-level window.
      HWND target = window;
      if ((style & WS_CHILD) && !(style & WS_THICKFRAME)) target = RootOf(window);
      // The sizing hit codes and the WMSZ codes run in the same order, so an offset converts them:
      // HTBOTTOMRIGHT is 17 - 10 + 1 = 8. SysCommand turns it back.
      SendMessage(target, WM_SYSCOMMAND, SC_SIZE | WPARAM(hit - HTLEFT + WMSZ_LEFT), lParam);
      return 0;
    }
    case HTVSCROLL:
      if (style & WS_VSCROLL) TrackScrollBar(window, SB_VERT, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      return 0;
    case HTHSCROLL:
      if (style & WS_HSCROLL) TrackScrollBar(window, SB_HORZ, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      return 0;
    case HTMINBUTTON:
    case HTMAXBUTTON:
    case HTCLOSE:
      TrackCaptionButton(window, hit);
      return 0;
    default:
      return 0;  // private codes of controls are theirs
  }
}

LRESULT NcLButtonDblClk(HWND window, WPARAM wParam, LPARAM lParam) {
  const LRESULT hit = LRESULT(wParam);
  const DWORD style = DWORD(GetWindowLong(window, GWL_STYLE));
  if (hit == HTCAPTION) {
    if (!(style & WS_MAXIMIZEBOX)) return 0;
    // A double click on the caption restores a maximized or minimized window and maximizes any
    // other, but only if the window has a maximize box.
    SendMessage(window, WM_SYSCOMMAND, (IsZoomed(window) || IsIconic(window)) ? SC_RESTORE : SC_MAXIMIZE, lParam);
    return 0;
  }
  // On a scroll bar the second press counts as one more press, so quick clicks keep scrolling.
  if ((hit == HTVSCROLL && (style & WS_VSCROLL)) || (hit == HTHSCROLL && (style & WS_HSCROLL)))
    return NcLButtonDown(window, wParam, lParam);
  return 0;
}

LRESULT RButtonUp(HWND window, WPARAM, LPARAM lParam) {
  POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  // WM_CONTEXTMENU carries screen coordinates while this message has client ones. NcRButtonUp
  // passes its position on unchanged, because it is in screen coordinates already.
  ClientToScreen(window, &at);
  SendMessage(window, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(window), MAKELPARAM(WORD(at.x), WORD(at.y)));
  return 0;
}

LRESULT NcRButtonUp(HWND window, WPARAM, LPARAM lParam) {
  SendMessage(window, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(window), lParam);
  return 0;
}

// No system menu is offered: a top-level window's context menu request ends here.
LRESULT ContextMenu(HWND window, WPARAM wParam, LPARAM lParam) {
  // wParam goes up unchanged, so the window that answers still learns where the click was.
  if (HWND parent = ParentOf(window)) return SendMessage(parent, WM_CONTEXTMENU, wParam, lParam);
  return 0;
}

LRESULT SysCommand(HWND window, WPARAM wParam, LPARAM lParam) {
  const WPARAM command = wParam & 0xFFF0;
  const POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  // A maximized or minimized window keeps its place until it is restored.
  if ((command == SC_MOVE || command == SC_SIZE) && (IsZoomed(window) || IsIconic(window))) return 0;
  switch (command) {
    case SC_MOVE:
      MoveSizeLoop(window, HTCAPTION, at);
      return 0;
    case SC_SIZE: {
      const WPARAM edge = wParam & 0x0F;
      // Undoes the conversion in NcLButtonDown: 8 becomes 8 - 1 + 10 = 17, HTBOTTOMRIGHT. A
      // command without an edge sizes from the bottom right corner.
      MoveSizeLoop(window, edge ? LRESULT(edge) - LRESULT(WMSZ_LEFT) + HTLEFT : HTBOTTOMRIGHT, at);
      return 0;
    }
    case SC_MINIMIZE:
      ShowWindow(window, SW_MINIMIZE);
      return 0;
    case SC_MAXIMIZE:
      ShowWindow(window, SW_MAXIMIZE);
      return 0;
    case SC_RESTORE:
      ShowWindow(window, SW_RESTORE);
      return 0;
    case SC_CLOSE:
      // Closing is only a request: the window's procedure may decline WM_CLOSE.
      SendMessage(window, WM_CLOSE, 0, 0);
      return 0;
    default:
      return 0;  // the key menu and anything unknown: no system menu here
  }
}

// Shift+F10 and the Apps key ask the focused window for its context menu with the position
// (-1, -1): the window chooses where the menu goes.
void KeyboardContextMenu(HWND window) {
  SendMessage(window, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(window), LPARAM(-1));
}

// An ordinary key means that Alt or F10 is no longer pressed alone. SysKeyDown sets the flag, and
// SysKeyUp reads and clears it.
LRESULT KeyDown(HWND, WPARAM, LPARAM) {
  std::lock_guard lock(InputLock());
  Input().altAlone = false;
  return 0;
}

LRESULT SysKeyDown(HWND window, WPARAM wParam, LPARAM lParam) {
  // Bit 30 is set when the key was down before, that is, for automatic repeats. Bit 29, tested
  // below, is set while Alt is held.
  const bool repeat = (DWORD(lParam) & (1u << 30)) != 0;
  {
    std::lock_guard lock(InputLock());
    // F10 alone opens the menu bar as Alt alone does (Shift+F10 is the context-menu key).
    const bool f10Alone = wParam == VK_F10 && !(DWORD(lParam) & (1u << 29)) && !(Input().keys[VK_SHIFT] & 0x80);
    if (wParam == VK_MENU || f10Alone) {
      // A repeat leaves the flag as it is. If another key cleared it while Alt was held, further
      // repeats of Alt do not set it again.
      if (!repeat) Input().altAlone = true;
    } else {
      Input().altAlone = false;
    }
  }
  // Alt+F4 goes to the top-level window, so it works with the focus on a control inside it.
  if (wParam == VK_F4 && (DWORD(lParam) & (1u << 29))) SendMessage(RootOf(window), WM_SYSCOMMAND, SC_CLOSE, 0);
  // Without the repeat test, holding the keys down would ask for the menu again and again.
  if (wParam == VK_F10 && (GetKeyState(VK_SHIFT) & 0x8000) && !repeat) KeyboardContextMenu(window);
  return 0;
}

LRESULT KeyUp(HWND window, WPARAM wParam, LPARAM) {
  if (wParam == VK_APPS) KeyboardContextMenu(window);
  return 0;
}

LRESULT SysKeyUp(HWND window, WPARAM wParam, LPARAM) {
  if (wParam == VK_APPS) KeyboardContextMenu(window);
  bool alone;
  {
    std::lock_guard lock(InputLock());
    alone = Input().altAlone && (wParam == VK_MENU || wParam == VK_F10);
    // Cleared on every system key release, so one press gives at most one menu command.
    Input().altAlone = false;
  }
  // lParam 0 means that no letter was typed; SysChar sends the same command with its character.
  if (alone) SendMessage(RootOf(window), WM_SYSCOMMAND, SC_KEYMENU, 0);
  return 0;
}

LRESULT SysChar(HWND window, WPARAM wParam, LPARAM) {
  {
    std::lock_guard lock(InputLock());
    Input().altAlone = false;
  }
  // Alt with a character is a menu shortcut for the top-level window; Alt+Enter is left out.
  if (wParam != '\r') SendMessage(RootOf(window), WM_SYSCOMMAND, SC_KEYMENU, LPARAM(wParam));
  return 0;
}

// A wheel that the window does not use turns its parent.
LRESULT Wheel(HWND window, WPARAM wParam, LPARAM lParam) {
  if (HWND parent = ParentOf(window)) return SendMessage(parent, WM_MOUSEWHEEL, wParam, lParam);
  return 0;
}

LRESULT SidewaysWheel(HWND window, WPARAM wParam, LPARAM lParam) {
  if (HWND parent = ParentOf(window)) return SendMessage(parent, WM_MOUSEHWHEEL, wParam, lParam);
  return 0;
}

LRESULT CancelMode(HWND window, WPARAM, LPARAM) {
  // Only a capture held by this window is released, not another window's.
  if (GetCapture() == window) ReleaseCapture();
  return 0;
}

// WM_MOVE and WM_SIZE are sent from here, so a window that keeps WM_WINDOWPOSCHANGED from its
// default procedure gets neither of them.
LRESULT WindowPosChanged(HWND window, WPARAM, LPARAM lParam) {
  const auto* pos = reinterpret_cast<const WINDOWPOS*>(lParam);
  if (!pos) return 0;
  RECT client{};
  POINT origin{};
  DWORD style = 0;
  {
    // Copied before anything is sent, because the handler of WM_MOVE may itself move or destroy
    // the window.
    std::shared_lock lock(UserLock());
    const WindowRecord* record = FindWindowRecordLocked(window);
    if (!record) return 0;
    client = record->client;
    origin = POINT{record->rect.left + client.left, record->rect.top + client.top};
    style = record->style;
  }
  if (!(pos->flags & SWP_NOCLIENTMOVE)) SendMessage(window, WM_MOVE, 0, MAKELPARAM(WORD(origin.x), WORD(origin.y)));
  if (!(pos->flags & SWP_NOCLIENTSIZE)) {
    // Minimized is tested first, as a window minimized from the maximized state can carry both
    // bits.
    const WPARAM kind = (style & WS_MINIMIZE) ? SIZE_MINIMIZED : (style & WS_MAXIMIZE) ? SIZE_MAXIMIZED : SIZE_RESTORED;
    SendMessage(window, WM_SIZE, kind, MAKELPARAM(WORD(client.right - client.left), WORD(client.bottom - client.top)));
  }
  return 0;
}

// A size set by code keeps to the tracking sizes the window answers, as the size loop does; a
// minimized window keeps its icon size.
LRESULT WindowPosChanging(HWND window, WPARAM, LPARAM lParam) {
  // The structure is changed in place, before the new size takes effect. With a minimum of 112 by
  // 27, a request for 50 by 20 becomes 112 by 27.
  auto* pos = reinterpret_cast<WINDOWPOS*>(lParam);
  // With SWP_NOSIZE the size fields mean nothing and must not be clamped. The move loop sends its
  // steps that way.
  if (!pos || (pos->flags & SWP_NOSIZE)) return 0;
  const DWORD style = DWORD(GetWindowLong(window, GWL_STYLE));
  if ((style & WS_MINIMIZE) || !HasTrackLimits(style)) return 0;
  const SIZE size = ClampToTrackLimits(SIZE{pos->cx, pos->cy}, TrackLimits(window));
  pos->cx = size.cx;
  pos->cy = size.cy;
  return 0;
}

// TRUE lets a minimized window be opened.
LRESULT QueryOpen(HWND, WPARAM, LPARAM) { return TRUE; }
// For WM_GETMINMAXINFO this leaves the limits as TrackLimits filled them in before sending.
LRESULT Nothing(HWND, WPARAM, LPARAM) { return 0; }

struct FrameRow {
  UINT message;
  LRESULT (*handler)(HWND, WPARAM, LPARAM);
};

// Searched from the top, and the first match wins, so a message should have one row only.
constexpr FrameRow kFrameRows[] = {
    {WM_NCCALCSIZE, NcCalcSize},
    {WM_NCHITTEST, NcHitTest},
    {WM_NCPAINT, NcPaint},
    {WM_NCACTIVATE, NcActivate},
    {WM_ACTIVATE, Activate},
    {WM_SETCURSOR, SetCursorDefault},
    {WM_MOUSEACTIVATE, MouseActivateDefault},
    {WM_NCLBUTTONDOWN, NcLButtonDown},
    {WM_NCLBUTTONDBLCLK, NcLButtonDblClk},
    {WM_RBUTTONUP, RButtonUp},
    {WM_NCRBUTTONUP, NcRButtonUp},
    {WM_CONTEXTMENU, ContextMenu},
    {WM_SYSCOMMAND, SysCommand},
    {WM_KEYDOWN, KeyDown},
    {WM_SYSKEYDOWN, SysKeyDown},
    {WM_KEYUP, KeyUp},
    {WM_SYSKEYUP, SysKeyUp},
    {WM_SYSCHAR, SysChar},
    {WM_MOUSEWHEEL, Wheel},
    {WM_MOUSEHWHEEL, SidewaysWheel},
    {WM_CANCELMODE, CancelMode},
    {WM_WINDOWPOSCHANGING, WindowPosChanging},
    {WM_WINDOWPOSCHANGED, WindowPosChanged},
    {WM_QUERYOPEN, QueryOpen},
    {WM_GETMINMAXINFO, Nothing},
};

}  // namespace

// An empty result means that the table has no row for the message, which the caller can tell from
// a handler that answered 0.
std::optional<LRESULT> DefaultFrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  for (const FrameRow& row : kFrameRows) {
    if (row.message == message) return row.handler(window, wParam, lParam);
  }
  return std::nullopt;
}

}  // namespace platform::detail
