// The screen cursor as a replaceable service. For now it only holds the state; the host shows
// it once windows exist. Tests install RecordingCursor.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "win32/Service.h"

// Cursor identifiers as the class library numbers them.
using TCursor = std::int16_t;
inline constexpr TCursor crDefault = 0;
inline constexpr TCursor crNone = -1;
inline constexpr TCursor crArrow = -2;
inline constexpr TCursor crCross = -3;
inline constexpr TCursor crIBeam = -4;
inline constexpr TCursor crSizeNESW = -6;
inline constexpr TCursor crSizeNS = -7;
inline constexpr TCursor crSizeNWSE = -8;
inline constexpr TCursor crSizeWE = -9;
inline constexpr TCursor crUpArrow = -10;
inline constexpr TCursor crHourGlass = -11;
inline constexpr TCursor crDrag = -12;
inline constexpr TCursor crNoDrop = -13;
inline constexpr TCursor crHSplit = -14;
inline constexpr TCursor crVSplit = -15;
inline constexpr TCursor crNo = -18;
inline constexpr TCursor crAppStart = -19;
inline constexpr TCursor crHelp = -20;
inline constexpr TCursor crHandPoint = -21;
inline constexpr TCursor crSizeAll = -22;

namespace platform {

class CursorService {
 public:
  using Interface = CursorService;
  virtual ~CursorService() = default;
  virtual void SetCursor(TCursor cursor) = 0;
  virtual TCursor GetCursor() const = 0;
};

template <>
CursorService& Service<CursorService>();
template <>
std::unique_ptr<CursorService> InstallService<CursorService>(std::unique_ptr<CursorService> next);

// The real one, for now: the screen cursor's state, readable from any thread.
class ScreenCursorState final : public CursorService {
 public:
  void SetCursor(TCursor cursor) override { cursor_.store(cursor); }
  TCursor GetCursor() const override { return cursor_.load(); }

 private:
  std::atomic<TCursor> cursor_{crDefault};
};

// Records every change in `history`.
class RecordingCursor final : public CursorService {
 public:
  void SetCursor(TCursor cursor) override;
  TCursor GetCursor() const override { return current; }

  TCursor current = crDefault;
  std::vector<TCursor> history;
};

}  // namespace platform
