// TScreen and TMonitor: forms in creation order, the active form, the cursor and its slots, the
// desktop and its monitors, fonts.
#include <algorithm>

#include "vcl/Forms.h"
#include "win32/Fonts.h"
#include "win32/Gdi.h"
#include "win32/Input.h"
#include "win32/Screen.h"

namespace {

// Display metrics and monitor rectangles are asked of the host at each call, while the form list,
// active form, cursor slots and font list are kept between calls. MonitorCount, Monitors,
// MonitorFromPoint and MonitorFromRect all rebuild monitors_ first, so a TMonitor pointer from one
// of them dangles after the next such call. Forms are held as plain pointers the list does not
// own, so RemoveForm has to run before a form dies.
MONITORINFO InfoOf(HMONITOR monitor) {
  MONITORINFO info;
  if (!GetMonitorInfo(monitor, &info)) {
    // Without an answer for the handle, the primary screen's size stands in, with no part reserved
    // as taskbar.
    info.rcMonitor = RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    info.rcWork = info.rcMonitor;
  }
  return info;
}

int AddFamily(const LOGFONT* font, const TEXTMETRIC*, DWORD, LPARAM data) {
  auto* names = reinterpret_cast<TStringList*>(data);
  // A family the enumeration reports more than once is listed once.
  if (names->IndexOf(font->lfFaceName) < 0) names->Add(font->lfFaceName);
  // Zero would end the enumeration after the first family.
  return 1;
}

}  // namespace

TRect TMonitor::BoundsRect() const { return InfoOf(handle_).rcMonitor; }
TRect TMonitor::WorkareaRect() const { return InfoOf(handle_).rcWork; }
// The right edge is exclusive and the left need not be 0: a monitor spanning 1920 to 3840 is 1920
// wide.
int TMonitor::Width() const { return BoundsRect().right - BoundsRect().left; }
int TMonitor::Height() const { return BoundsRect().bottom - BoundsRect().top; }
bool TMonitor::Primary() const { return (InfoOf(handle_).dwFlags & MONITORINFOF_PRIMARY) != 0; }

TScreen::TScreen(TComponent* owner)
    : TComponent(owner),
      hintFont_(std::make_unique<TFont>()),
      menuFont_(std::make_unique<TFont>()),
      iconFont_(std::make_unique<TFont>()) {
  hintFont_->SetColor(clInfoText);
  menuFont_->SetColor(clMenuText);
}

TScreen::~TScreen() = default;

TForm* TScreen::Forms(int index) const {
  if (index < 0 || index >= int(forms_.size())) {
    throw EListError("List index out of bounds (" + std::to_string(index) + ")");
  }
  return forms_[size_t(index)];
}

void TScreen::AddForm(TForm* form) { forms_.push_back(form); }

void TScreen::RemoveForm(TForm* form) {
  // The other forms keep their order; a form not in the list changes nothing.
  forms_.erase(std::remove(forms_.begin(), forms_.end(), form), forms_.end());
  // Runs after the erase, so an OnActiveFormChange handler no longer finds the form in the list.
  if (activeForm_ == form) SetActiveForm(nullptr);
}

void TScreen::SetActiveForm(TForm* form) {
  if (form == activeForm_) return;
  // Stored before the event, so the handler already sees the new form.
  activeForm_ = form;
  if (OnActiveFormChange) OnActiveFormChange(this);
}

void TScreen::SetCursor(TCursor value) {
  // No check for an equal value: setting the same cursor again applies it again.
  cursor_ = value;
  platform::Service<platform::CursorService>().SetCursor(value);
  if (value != crDefault) {
    ::SetCursor(Cursors(value));
    return;
  }
  // Back to each control's own: the window under the pointer chooses, as on a pointer move.
  POINT at;
  GetCursorPos(&at);
  if (HWND under = WindowFromPoint(at)) {
    // WORD keeps the low 16 bits, so negative coordinates survive: x = -10 travels as 0xFFF6 and
    // reads back as -10 when taken as signed.
    const LRESULT hit = SendMessage(under, WM_NCHITTEST, 0, MAKELPARAM(WORD(at.x), WORD(at.y)));
    // WM_SETCURSOR carries the hit-test code in the low word and the mouse message in the high
    // word.
    SendMessage(under, WM_SETCURSOR, WPARAM(under), MAKELPARAM(WORD(hit), WORD(WM_MOUSEMOVE)));
  }
}

HCURSOR TScreen::Cursors(int index) const {
  // Slots are searched first, so a cursor set under a standard number, even crNone or crDefault,
  // replaces it.
  for (const auto& [slot, cursor] : cursors_) {
    if (slot == index) return cursor;
  }
  // The standard cursors by their numbers; crNone hides the pointer.
  static const std::pair<TCursor, const char*> kStandard[] = {
      {crArrow, IDC_ARROW},       {crCross, IDC_CROSS},       {crIBeam, IDC_IBEAM},     {crSizeNESW, IDC_SIZENESW},
      {crSizeNS, IDC_SIZENS},     {crSizeNWSE, IDC_SIZENWSE}, {crSizeWE, IDC_SIZEWE},   {crUpArrow, IDC_UPARROW},
      {crHourGlass, IDC_WAIT},    {crNoDrop, IDC_NO},         {crHSplit, IDC_SIZEWE},   {crVSplit, IDC_SIZENS},
      {crNo, IDC_NO},             {crAppStart, IDC_APPSTARTING}, {crHelp, IDC_HELP},  {crHandPoint, IDC_HAND},
      {crSizeAll, IDC_SIZEALL},
  };
  if (index == crDefault || index == crNone) return nullptr;
  for (const auto& [number, name] : kStandard) {
    if (number == index) return LoadCursor(nullptr, name);
  }
  // An unknown number gives the arrow, not a hidden pointer.
  return LoadCursor(nullptr, IDC_ARROW);
}

void TScreen::SetCursors(int index, HCURSOR cursor) {
  for (auto& [slot, held] : cursors_) {
    if (slot == index) {
      // One entry per number lets Cursors stop at its first match. The replaced handle is not
      // destroyed here.
      held = cursor;
      return;
    }
  }
  cursors_.emplace_back(index, cursor);
}

int TScreen::Width() const { return GetSystemMetrics(SM_CXSCREEN); }
int TScreen::Height() const { return GetSystemMetrics(SM_CYSCREEN); }
int TScreen::DesktopLeft() const { return GetSystemMetrics(SM_XVIRTUALSCREEN); }
int TScreen::DesktopTop() const { return GetSystemMetrics(SM_YVIRTUALSCREEN); }
int TScreen::DesktopWidth() const { return GetSystemMetrics(SM_CXVIRTUALSCREEN); }
int TScreen::DesktopHeight() const { return GetSystemMetrics(SM_CYVIRTUALSCREEN); }
// The origin is negative when a monitor lies left of or above the primary one.
TRect TScreen::DesktopRect() const { return Bounds(DesktopLeft(), DesktopTop(), DesktopWidth(), DesktopHeight()); }

TRect TScreen::WorkAreaRect() const {
  // Preset to the whole primary screen, which remains the result if the call below fails.
  RECT area{0, 0, Width(), Height()};
  SystemParametersInfo(SPI_GETWORKAREA, 0, &area, 0);
  return area;
}

void TScreen::ReadMonitors() const {
  // Monitors come and go with the host: read them each time they are asked for.
  monitors_.clear();
  EnumDisplayMonitors(nullptr, nullptr, [this](HMONITOR monitor, HDC, RECT*, LPARAM) {
    // The size before the push is the new monitor's index: 0, 1, 2 in enumeration order.
    monitors_.push_back(std::make_unique<TMonitor>(monitor, int(monitors_.size())));
    return TRUE;
  }, 0);
}

int TScreen::MonitorCount() const {
  ReadMonitors();
  return int(monitors_.size());
}

TMonitor* TScreen::Monitors(int index) const {
  ReadMonitors();
  if (index < 0 || index >= int(monitors_.size())) {
    throw EListError("List index out of bounds (" + std::to_string(index) + ")");
  }
  return monitors_[size_t(index)].get();
}

TMonitor* TScreen::MonitorFromPoint(TPoint point) const {
  HMONITOR handle = ::MonitorFromPoint(point, MONITOR_DEFAULTTONEAREST);
  ReadMonitors();
  for (auto& monitor : monitors_) {
    if (monitor->Handle() == handle) return monitor.get();
  }
  // Reached when the monitor went away between the lookup and the rebuild; null only if none are
  // listed.
  return monitors_.empty() ? nullptr : monitors_.front().get();
}

TMonitor* TScreen::MonitorFromRect(TRect rect) const {
  HMONITOR handle = ::MonitorFromRect(&rect, MONITOR_DEFAULTTONEAREST);
  ReadMonitors();
  for (auto& monitor : monitors_) {
    if (monitor->Handle() == handle) return monitor.get();
  }
  return monitors_.empty() ? nullptr : monitors_.front().get();
}

TStrings* TScreen::Fonts() const {
  // Filled on the first call and then kept, so families installed later do not appear. The list
  // stays owned by the screen.
  if (!fonts_) {
    fonts_ = std::make_unique<TStringList>();
    HDC dc = CreateCompatibleDC(nullptr);
    EnumFontFamilies(dc, nullptr, AddFamily, reinterpret_cast<LPARAM>(fonts_.get()));
    DeleteDC(dc);
    fonts_->Sort();
  }
  return fonts_.get();
}
