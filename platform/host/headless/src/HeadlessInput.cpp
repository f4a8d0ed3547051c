// Input injection on the headless host.
#include "host/HeadlessInput.h"

#include "win32/Clock.h"
#include "win32/Input.h"
#include "win32/Log.h"
#include "win32/RawInput.h"
#include "win32/Utf8.h"

namespace platform::host {
namespace {

// Plays the part of a user: turns mouse, keyboard, focus and drop calls into host events and
// passes them directly to the receiver held by the host. Larger gestures are built from smaller
// ones, as Type from Key and Key from KeyDown and KeyUp. Mouse events and drops name window 0,
// which is no real id, so the receiver has the screen point to go by. Without a receiver the event
// is logged as lost and skipped.
const Logger kHeadlessInputLog("headless");

// Scan codes are not modelled: a key's scan code is its virtual key.
UINT ScanOf(UINT virtualKey) { return virtualKey & 0xFF; }

}  // namespace

HostEvents* HeadlessInput::events() const {
  HostEvents* events = host_.events();
  if (!events) kHeadlessInputLog("input injected before the window layer installed its receiver");
  return events;
}

// The 0x8000 bit of GetAsyncKeyState says the key is down now.
bool HeadlessInput::Held(UINT virtualKey) const { return (GetAsyncKeyState(int(virtualKey)) & 0x8000) != 0; }

void HeadlessInput::MoveMouse(POINT screen) {
  // The pointer moves before the event goes out, so a handler that asks for PointerPosition gets
  // the same point. Press, Release and Wheel keep this order too.
  host_.WarpPointer(screen);
  if (HostEvents* e = events()) e->PointerMoved(0, screen, GetTickCount());
}

void HeadlessInput::Press(POINT screen, Button button) {
  host_.WarpPointer(screen);
  if (HostEvents* e = events()) e->PointerButton(0, button, true, screen, GetTickCount());
}

void HeadlessInput::Release(POINT screen, Button button) {
  host_.WarpPointer(screen);
  if (HostEvents* e = events()) e->PointerButton(0, button, false, screen, GetTickCount());
}

void HeadlessInput::Click(POINT screen, Button button) {
  Press(screen, button);
  Release(screen, button);
}

void HeadlessInput::DoubleClick(POINT screen, Button button) {
  Click(screen, button);
  Click(screen, button);
}

void HeadlessInput::Wheel(POINT screen, int steps, WheelAxis axis) {
  host_.WarpPointer(screen);
  if (HostEvents* e = events()) e->PointerWheel(0, axis, steps, screen, GetTickCount());
}

void HeadlessInput::KeyDown(UINT virtualKey, const std::string& text) {
  if (HostEvents* e = events()) e->Key(0, virtualKey, ScanOf(virtualKey), true, text, GetTickCount());
}

void HeadlessInput::KeyUp(UINT virtualKey) {
  if (HostEvents* e = events()) e->Key(0, virtualKey, ScanOf(virtualKey), false, {}, GetTickCount());
}

void HeadlessInput::Key(UINT virtualKey, unsigned modifiers) {
  if (modifiers & kControl) KeyDown(VK_CONTROL);
  if (modifiers & kShift) KeyDown(VK_SHIFT);
  if (modifiers & kAlt) KeyDown(VK_MENU);
  // Read after the modifiers went down, and from the key state instead of the modifiers argument,
  // so that a Shift held by an earlier KeyDown also shapes the text.
  const bool shift = Held(VK_SHIFT), control = Held(VK_CONTROL);
  KeyDown(virtualKey, input::UsLayoutText(virtualKey, shift, control));
  KeyUp(virtualKey);
  if (modifiers & kAlt) KeyUp(VK_MENU);
  if (modifiers & kShift) KeyUp(VK_SHIFT);
  if (modifiers & kControl) KeyUp(VK_CONTROL);
}

void HeadlessInput::Type(const std::string& text) {
  for (std::size_t at = 0; at < text.size();) {
    const auto decoded = utf8::DecodeAt(text, at);
    const std::string one = text.substr(at, decoded.length);
    // Steps over a whole character, not a byte: "é" takes two bytes in UTF-8 and goes out as one
    // key.
    at += decoded.length;
    UINT key = 0;
    bool shift = false;
    if (input::UsLayoutKey(decoded.codePoint, key, shift)) {
      Key(key, shift ? kShift : kNoModifier);
    } else {
      KeyWithText(VK_PACKET, one);
    }
  }
}

void HeadlessInput::KeyWithText(UINT virtualKey, const std::string& text) {
  // The text travels with the key going down; the release carries none.
  KeyDown(virtualKey, text);
  KeyUp(virtualKey);
}

void HeadlessInput::FocusHost(HWND topLevel, bool focused) {
  if (HostEvents* e = events()) e->FocusChanged(HostWindowOf(topLevel), focused);
}

void HeadlessInput::Drop(POINT screen, const std::vector<std::string>& paths) {
  if (HostEvents* e = events()) e->FilesDropped(0, screen, paths);
}

// Two points give three steps: a move to each, then a release at the second. An empty path gives
// none, not even the release. The press is left to the caller. Points are captured by value but
// this object by pointer, so it must outlive the steps.
std::vector<HeadlessHost::Step> HeadlessInput::DragSteps(std::vector<POINT> path, Button button) {
  std::vector<HeadlessHost::Step> steps;
  for (POINT point : path) steps.push_back([this, point] { MoveMouse(point); });
  if (!path.empty()) {
    const POINT last = path.back();
    steps.push_back([this, last, button] { Release(last, button); });
  }
  return steps;
}

}  // namespace platform::host
