// Screen points on a skinned scroll bar, and clicks on them, for the tests of the controls that a
// bar scrolls.
#pragma once

#include <gtest/gtest.h>

#include "host/HeadlessInput.h"
#include "skin/controls/ScrollBar.h"
#include "vcl/Types.h"
#include "win32/Input.h"
#include "win32/Types.h"

namespace skintest {

// The parts of a bar that move it towards its Max: the arrow steps a line, the track between the
// thumb and that arrow pages.
enum class Forward { Arrow, Track };

inline POINT ForwardPoint(TspSkinScrollBar* bar, Forward part) {
  const bool horizontal = bar->Kind() == sbHorizontal;
  const TRect arrow = bar->PartRect(TspSkinScrollBar::kUpButton);
  const TRect thumb = bar->PartRect(TspSkinScrollBar::kThumb);
  TPoint p;
  if (part == Forward::Arrow) {
    p = Point((arrow.left + arrow.right) / 2, (arrow.top + arrow.bottom) / 2);
  } else if (horizontal) {
    p = Point((thumb.right + arrow.left) / 2, bar->Height() / 2);
  } else {
    p = Point(bar->Width() / 2, (thumb.bottom + arrow.top) / 2);
  }
  p = bar->ClientToScreen(p);
  return POINT{p.x, p.y};
}

// Clicks `part` once and gives how far that moved the bar; `pump` runs the messages it caused.
template <class Pump>
int ClickForward(platform::host::HeadlessInput& input, TspSkinScrollBar* bar, Forward part, Pump pump) {
  const int before = bar->Position();
  const POINT at = ForwardPoint(bar, part);
  if (WindowFromPoint(at) != bar->Handle()) {
    ADD_FAILURE() << "the bar's part at " << at.x << "," << at.y << " is covered or off the form";
    return 0;
  }
  input.MoveMouse(at);
  input.Click(at);
  pump();
  return bar->Position() - before;
}

}  // namespace skintest
