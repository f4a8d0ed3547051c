// The COM start-up calls and result codes. The program's COM users are stand-ins of its own, so
// apartments are not modelled: CoInitialize and CoUninitialize only answer.
#pragma once

#include <cstdint>

#include "win32/Types.h"

using HRESULT = std::int32_t;

inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT S_FALSE = 1;
inline constexpr HRESULT E_NOTIMPL = std::int32_t(0x80004001u);
inline constexpr HRESULT E_FAIL = std::int32_t(0x80004005u);
inline constexpr HRESULT E_HANDLE = std::int32_t(0x80070006u);

inline constexpr bool SUCCEEDED(HRESULT result) { return result >= 0; }
inline constexpr bool FAILED(HRESULT result) { return result < 0; }

// S_OK, whatever the thread has called before.
HRESULT CoInitialize(LPVOID reserved);
void CoUninitialize();
