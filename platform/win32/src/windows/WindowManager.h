// Internal pieces of the window manager shared by its files and by the message layer: the
// window tree and geometry, visible regions, the paint list and composition.
#pragma once

#include <memory>
#include <vector>

#include "../messaging/WindowTable.h"
#include "host/Host.h"
#include "win32/Log.h"
#include "win32/Region.h"
#include "win32/Windows.h"

namespace platform::detail {

inline constexpr Logger kWindowLog("win32");

// Tree and geometry; the caller holds the user lock.
bool IsTopLevel(const WindowRecord& record);
WindowRecord* ParentLocked(const WindowRecord& record);  // null for top-level and root windows
WindowRecord& RootLocked(WindowRecord& record);          // the top-level (or message-only root)
// The window's top-left corner in its root window's coordinates, and on the screen.
POINT OffsetInRootLocked(const WindowRecord& record);
POINT ScreenOriginLocked(const WindowRecord& record);
// Visible itself and every ancestor.
bool IsVisibleLocked(const WindowRecord& record);
// The list the window is ordered in: its parent's children or the top-level windows; null for
// root message-only windows.
std::vector<HWND>* SiblingsLocked(const WindowRecord& record);
// Puts the window into its sibling list after insertAfter (HWND_TOP, HWND_BOTTOM, HWND_TOPMOST,
// HWND_NOTOPMOST or a sibling); topmost top-level windows stay in front of the others.
void LinkLocked(WindowRecord& record, HWND insertAfter);
void UnlinkLocked(WindowRecord& record);

// What of the window can be seen, in its root window's coordinates: the window (or client)
// rectangle cut by its region, every ancestor's client area and region, the siblings in front
// of it and its ancestors that clip siblings, and its children when asked. Empty when hidden.
enum class Area { Window, Client };
gdi::Region VisibleRegionLocked(const WindowRecord& record, Area area, bool clipChildren);

// Painting. Adds `region` (window coordinates of `record`) to its update region and, by the
// RDW_ flags, to its children's; the caller holds the user lock exclusively.
void InvalidateLocked(WindowRecord& record, const gdi::Region& region, UINT flags);
void ValidateLocked(WindowRecord& record, const gdi::Region& region, UINT flags);
// `area` (window coordinates of `record`) of the WS_EX_TRANSPARENT siblings in front of it.
void InvalidateTransparentAboveLocked(WindowRecord& record, const gdi::Region& area);
void UpdatePaintListLocked(WindowRecord& record);
// The window of the calling thread that needs WM_PAINT next (parents before children) and that
// the filter takes; out may be null to ask only.
bool NextPaintWindow(const RetrieveFilter& filter, HWND* out);

// Composition: the root window's pixels and damage. The caller holds the user lock.
std::shared_ptr<gdi::Surface> EnsureSurfaceLocked(WindowRecord& root);
void PresentThreadWindows();
// A top-level window came or changed: tell the host (outside the user lock).
void HostCreate(HWND window);
void HostDestroy(const WindowRecord& record);
void HostSync(HWND window);
// Layered windows with a colour key or per-pixel alpha show only some of their pixels; the host
// shows them shaped by ShownShapeLocked (the window region cut to the pixels shown).
bool ShapedByPixels(const WindowRecord& record);
bool PixelShown(const WindowRecord& record, std::uint32_t pixel);
std::optional<gdi::Region> ShownShapeLocked(const WindowRecord& record);
// Whether the pixel at a point of the window (window coordinates) shows; true when the window
// is not shaped by its pixels.
bool ShownAtLocked(const WindowRecord& record, POINT inWindow);
// Hands the host the window's icon: WM_SETICON's big one, else its small one, else the class icon.
void HostSyncIcon(HWND window);
// Tells the host whether the top-level window's tree takes dropped files: a tree that asked for
// them before its host window existed is told when it is made.
void HostSyncDrops(HWND root);

// The window layer's receiver of host reports, installed by SetHost.
host::HostEvents& WindowLayerHostEvents();

// The host's wait hook: StartHostWait (from SetHost, on the GUI thread) watches the host's
// descriptor; DispatchHostEvents runs in every message wait of the GUI thread and is true when it
// handed over events that arrived on the descriptor.
void StartHostWait(host::Host* host);
bool DispatchHostEvents();
// On the GUI thread before it sleeps: true when the host holds events its descriptor no longer
// shows, so the wait must dispatch them first.
bool HostEventsQueued();

// The message tracing hook.
void TraceMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The caret of the calling thread: hidden while its window paints, dropped with its window.
void HideCaretForPaint(HWND window);
void ShowCaretAfterPaint(HWND window);
void ForgetCaret(HWND window);

// Called by DestroyWindow: drops the window's paint state, caret, region and composition.
void ForgetWindowState(WindowRecord& record);

}  // namespace platform::detail
