// What the skin library asks of the platform: its version and the checks made on it, the entry
// points bound by name from "user32.dll" at start (each may be missing), layered-window alpha, the
// screen's pixels, scroll-bar information and monitor work areas.
#pragma once

#include "vcl/Forward.h"
#include "vcl/Types.h"
#include "win32/Screen.h"
#include "win32/WindowFrame.h"

namespace SPUtils {

// True: texts are Unicode (UTF-8) on every platform the system runs on.
extern bool SP_PlatformIsUnicode;
using TGetScrollBarInfoFunc = BOOL (*)(HWND, LONG, SCROLLBARINFO*);
// Bound at start; null when the platform lacks it.
extern TGetScrollBarInfoFunc GetScrollBarInfoFunc;

// Binds the entry points on the first call and clears them on the matching last exit; the
// library calls each once when it is loaded and unloaded.
void SPUtilsUnitStart();
void SPUtilsUnitExit();

void GetWindowsVersion(int& Major, int& Minor);
// The checks over a given version and over the platform's.
bool IsVistaOs(int Major, int Minor);
bool Is9XOS(int Major, int Minor);
bool CheckWXP(int Major, int Minor);
bool CheckW2KWXP(int Major, int Minor);
bool IsVistaOs();
bool Is9XOS();
bool CheckWXP();
// The gate of every alpha-blended window.
bool CheckW2KWXP();

// Calls "SetLayeredWindowAttributes" of "USER32" with LWA_ALPHA when the platform has it; the
// window must already be layered.
void SetAlphaBlendTransparent(HWND WHandle, BYTE Value);
// Grabs the piece of screen at (X, Y) that B's size covers, into B.
void GetScreenImage(int X, int Y, TBitmap* B);
// The bound GetScrollBarInfo; without it the bar is reported invisible and the answer is false.
bool MyGetScrollBarInfo(HWND Handle, LONG idObject, SCROLLBARINFO& psbi);
TRect GetPrimaryMonitorWorkArea(bool WorkArea);
// The nearest monitor's area with several monitors; the primary one's otherwise, and whenever the
// monitor cannot be read.
TRect GetMonitorWorkArea(HWND W, bool WorkArea);

}  // namespace SPUtils
