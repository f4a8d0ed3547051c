// Rectangle arithmetic of the window layer (right and bottom exclusive, as everywhere).
#pragma once

#include "win32/Types.h"

BOOL SetRect(RECT* rect, int left, int top, int right, int bottom);
BOOL SetRectEmpty(RECT* rect);
BOOL CopyRect(RECT* to, const RECT* from);
BOOL OffsetRect(RECT* rect, int dx, int dy);
BOOL InflateRect(RECT* rect, int dx, int dy);
// FALSE (and an empty result) when the two do not meet.
BOOL IntersectRect(RECT* out, const RECT* a, const RECT* b);
// An empty rectangle adds nothing; FALSE when the result is empty.
BOOL UnionRect(RECT* out, const RECT* a, const RECT* b);
// a less b when b cuts a whole side off a; otherwise a itself.
BOOL SubtractRect(RECT* out, const RECT* a, const RECT* b);
BOOL IsRectEmpty(const RECT* rect);
BOOL EqualRect(const RECT* a, const RECT* b);
BOOL PtInRect(const RECT* rect, POINT point);
