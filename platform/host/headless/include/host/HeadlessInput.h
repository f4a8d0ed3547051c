// Input injection on the headless host: pointer moves, presses, releases and wheel steps at
// screen points, keys with a modifier state on a fixed US layout, text, host focus and file
// drops. Everything goes through the window layer's own routing, stamped with the clock's time.
#pragma once

#include <string>
#include <vector>

#include "host/HeadlessHost.h"

namespace platform::host {

enum Modifier : unsigned { kNoModifier = 0, kShift = 1, kControl = 2, kAlt = 4 };

class HeadlessInput {
 public:
  using Button = HostEvents::Button;
  using WheelAxis = HostEvents::WheelAxis;
  explicit HeadlessInput(HeadlessHost& host) : host_(host) {}

  void MoveMouse(POINT screen);
  void Press(POINT screen, Button button = Button::Left);
  void Release(POINT screen, Button button = Button::Left);
  void Click(POINT screen, Button button = Button::Left);
  // Two clicks at once on the clock, as a double click needs.
  void DoubleClick(POINT screen, Button button = Button::Left);
  // Positive steps turn away from the user, or run to the right across.
  void Wheel(POINT screen, int steps, WheelAxis axis = WheelAxis::Vertical);

  // One key down or up with the text it produces (empty: none).
  void KeyDown(UINT virtualKey, const std::string& text = {});
  void KeyUp(UINT virtualKey);
  // Presses the modifiers, the key (with its US layout text) and releases all in reverse.
  void Key(UINT virtualKey, unsigned modifiers = kNoModifier);
  // Types text: US layout keys where there are, else one key (VK_PACKET) per character.
  void Type(const std::string& text);
  // One key that produces any text at once (an input method's composition, say).
  void KeyWithText(UINT virtualKey, const std::string& text);

  // The host gives or takes keyboard focus from the window's host window.
  void FocusHost(HWND topLevel, bool focused);
  void Drop(POINT screen, const std::vector<std::string>& paths);

  // Steps for SetScript that drive a loop started by a press: a move to each point, then the
  // release at the last one.
  std::vector<HeadlessHost::Step> DragSteps(std::vector<POINT> path, Button button = Button::Left);

 private:
  HostEvents* events() const;
  bool Held(UINT virtualKey) const;

  HeadlessHost& host_;
};

}  // namespace platform::host
