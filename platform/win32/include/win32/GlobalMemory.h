// Movable memory blocks under HGLOBAL handles, as the clipboard hands data in and out.
#pragma once

#include <cstddef>

#include "win32/Types.h"

using HGLOBAL = HANDLE;
using SIZE_T = std::size_t;

inline constexpr UINT GMEM_FIXED = 0x0000;
inline constexpr UINT GMEM_MOVEABLE = 0x0002;
inline constexpr UINT GMEM_ZEROINIT = 0x0040;
inline constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;

// Null (ERROR_NOT_ENOUGH_MEMORY) when the block cannot be had. The bytes are zero either way.
HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes);
// The block's bytes, valid until the block is freed; null (ERROR_INVALID_HANDLE) for a handle
// that is not a live block. Locks count; a block stays where it is whether locked or not.
void* GlobalLock(HGLOBAL memory);
// FALSE once the lock count is back at zero (last error ERROR_SUCCESS then), TRUE while locks remain.
BOOL GlobalUnlock(HGLOBAL memory);
// 0 for a handle that is not a live block.
SIZE_T GlobalSize(HGLOBAL memory);
// Null on success; the handle itself (ERROR_INVALID_HANDLE) when it is not a live block.
HGLOBAL GlobalFree(HGLOBAL memory);
