// Keys: the key table, key messages to the focus window, TranslateMessage (one WM_CHAR per
// code point of the text the key produced) and the fixed US layout.
#include <algorithm>
#include <cstring>
#include <shared_mutex>

#include "InputState.h"
#include "win32/RawInput.h"
#include "win32/Utf8.h"

namespace platform::detail {
namespace {

// Only a guard against texts whose messages nobody takes from the queue: a burst typed into a busy
// program must fit whole. Past it the oldest text goes, and the next press of its key, alike in every
// field, would take a later press's text (an "S" arriving as "s" and the "s" after it as "S").
constexpr std::size_t kPendingTextLimit = 4096;

// Left and right modifier keys also move the generic one.
UINT GenericKey(UINT virtualKey) {
  switch (virtualKey) {
    case VK_LSHIFT:
    case VK_RSHIFT:
      return VK_SHIFT;
    case VK_LCONTROL:
    case VK_RCONTROL:
      return VK_CONTROL;
    case VK_LMENU:
    case VK_RMENU:
      return VK_MENU;
    default:
      return 0;
  }
}

void SetKey(BYTE* keys, UINT key, bool down) {
  BYTE& state = keys[key & 0xFF];
  state = BYTE(down ? (((state & 0x80) ? state & 0x01 : (state & 0x01) ^ 0x01) | 0x80) : state & 0x01);
}

bool SameKey(const PendingText& entry, const MSG& message) {
  return entry.window == message.hwnd && entry.message == message.message && entry.virtualKey == message.wParam &&
         entry.lParam == message.lParam;
}

// A press whose message was taken without TranslateMessage (the form's Ctrl+A short cut) leaves
// its text behind; were it kept, the next press of the same key, alike in every field, would
// translate into it (a plain "a" typed after Ctrl+A became Ctrl+A again and selected all).
void TakePendingText(const MSG& message) {
  auto& pending = Input().pendingText;
  std::erase_if(pending, [](const PendingText& entry) { return entry.taken; });
  for (PendingText& entry : pending) {
    if (SameKey(entry, message)) {
      entry.taken = true;
      return;
    }
  }
}

}  // namespace

void NoteInputRetrieved(const MSG& message) {
  std::lock_guard lock(InputLock());
  BYTE* keys = Input().syncKeys;
  auto button = [keys](UINT key, bool down) { SetKey(keys, key, down); };
  switch (message.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYUP: {
      const bool down = message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN;
      const UINT key = UINT(message.wParam) & 0xFF;
      if (down) TakePendingText(message);
      SetKey(keys, key, down);
      if (UINT generic = GenericKey(key)) SetKey(keys, generic, down);
      // Any other key pressed while Alt is held ends "Alt alone", whether or not the program
      // lets the key reach the default procedure (a menu access key it took itself).
      if (down && key != VK_MENU && GenericKey(key) != VK_MENU && key != VK_F10) Input().altAlone = false;
      return;
    }
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
      return button(VK_LBUTTON, true);
    case WM_NCLBUTTONUP:
      return button(VK_LBUTTON, false);
    case WM_NCRBUTTONDOWN:
    case WM_NCRBUTTONDBLCLK:
      return button(VK_RBUTTON, true);
    case WM_NCRBUTTONUP:
      return button(VK_RBUTTON, false);
    case WM_NCMBUTTONDOWN:
    case WM_NCMBUTTONDBLCLK:
      return button(VK_MBUTTON, true);
    case WM_NCMBUTTONUP:
      return button(VK_MBUTTON, false);
    default:
      break;
  }
  if (message.message >= WM_MOUSEFIRST && message.message <= WM_MOUSELAST) {
    const WPARAM flags = LOWORD(message.wParam);
    if (bool(keys[VK_LBUTTON] & 0x80) != bool(flags & MK_LBUTTON)) button(VK_LBUTTON, flags & MK_LBUTTON);
    if (bool(keys[VK_RBUTTON] & 0x80) != bool(flags & MK_RBUTTON)) button(VK_RBUTTON, flags & MK_RBUTTON);
    if (bool(keys[VK_MBUTTON] & 0x80) != bool(flags & MK_MBUTTON)) button(VK_MBUTTON, flags & MK_MBUTTON);
  }
}

}  // namespace platform::detail

namespace platform::input {

using namespace platform::detail;

void Key(HostWindow, UINT virtualKey, UINT scanCode, bool down, const std::string& text, DWORD time) {
  virtualKey &= 0xFF;
  bool wasDown, alt, control;
  POINT at;
  {
    std::lock_guard lock(InputLock());
    BYTE* keys = Input().keys;
    wasDown = (keys[virtualKey] & 0x80) != 0;
    SetKey(keys, virtualKey, down);
    if (UINT generic = GenericKey(virtualKey)) SetKey(keys, generic, down);
    alt = (keys[VK_MENU] & 0x80) != 0;
    control = (keys[VK_CONTROL] & 0x80) != 0;
    at = Input().cursor;
  }
  HWND target = GetFocus();
  const bool noFocus = target == nullptr;
  if (!target) target = GetActiveWindow();
  if (!target || !IsWindowEnabled(target)) {
    // No message carries this release: the key state the program reads must still see it, or a
    // key let go while no window could take it (its window just closed) would stay held.
    if (!down) {
      std::lock_guard lock(InputLock());
      SetKey(Input().syncKeys, virtualKey, false);
      if (UINT generic = GenericKey(virtualKey)) SetKey(Input().syncKeys, generic, false);
    }
    return;
  }
  const bool altHeld = alt || (!down && (virtualKey == VK_MENU || GenericKey(virtualKey) == VK_MENU));
  const bool sys = noFocus || (altHeld && !control) || virtualKey == VK_F10;
  const UINT message = sys ? (down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (down ? WM_KEYDOWN : WM_KEYUP);
  DWORD bits = 1 | ((scanCode & 0xFF) << 16);
  if (altHeld && !control) bits |= 1u << 29;
  if (wasDown || !down) bits |= 1u << 30;
  if (!down) bits |= 1u << 31;
  const LPARAM lParam = LPARAM(bits);
  // Every key the host reports says what text it made, none included, so that TranslateMessage
  // falls back on the layout only for key messages that code posted itself.
  if (down) {
    std::lock_guard lock(InputLock());
    auto& pending = Input().pendingText;
    if (pending.size() == kPendingTextLimit) pending.erase(pending.begin());
    pending.push_back(PendingText{target, message, virtualKey, lParam, text});
  }
  PostInput(target, message, virtualKey, lParam, at, time);
}

std::string UsLayoutText(UINT virtualKey, bool shift, bool control) {
  if (virtualKey >= 'A' && virtualKey <= 'Z') {
    if (control) return std::string(1, char(virtualKey - 'A' + 1));
    return std::string(1, char(shift ? virtualKey : virtualKey - 'A' + 'a'));
  }
  if (control) return {};
  static const char kDigitsShifted[] = ")!@#$%^&*(";
  if (virtualKey >= '0' && virtualKey <= '9') return std::string(1, shift ? kDigitsShifted[virtualKey - '0'] : char(virtualKey));
  if (virtualKey >= VK_NUMPAD0 && virtualKey <= VK_NUMPAD0 + 9) return std::string(1, char('0' + virtualKey - VK_NUMPAD0));
  struct Row {
    UINT key;
    char plain, shifted;
  };
  static constexpr Row kRows[] = {
      {VK_SPACE, ' ', ' '},     {VK_RETURN, '\r', '\r'},  {VK_BACK, '\b', '\b'},    {VK_TAB, '\t', '\t'},
      {VK_ESCAPE, 27, 27},      {VK_OEM_1, ';', ':'},     {VK_OEM_PLUS, '=', '+'},  {VK_OEM_COMMA, ',', '<'},
      {VK_OEM_MINUS, '-', '_'}, {VK_OEM_PERIOD, '.', '>'}, {VK_OEM_2, '/', '?'},     {VK_OEM_3, '`', '~'},
      {VK_OEM_4, '[', '{'},     {VK_OEM_5, '\\', '|'},    {VK_OEM_6, ']', '}'},     {VK_OEM_7, '\'', '"'},
      {VK_MULTIPLY, '*', '*'},  {VK_ADD, '+', '+'},       {VK_SUBTRACT, '-', '-'},  {VK_DECIMAL, '.', '.'},
      {VK_DIVIDE, '/', '/'},
  };
  for (const Row& row : kRows) {
    if (row.key == virtualKey) return std::string(1, shift ? row.shifted : row.plain);
  }
  return {};
}

bool UsLayoutKey(char32_t character, UINT& virtualKey, bool& shift) {
  if (character >= 128) return false;
  for (UINT key = 1; key < 0xFF; ++key) {
    if (key >= VK_NUMPAD0 && key <= VK_DIVIDE) continue;  // the main block types it
    for (bool shifted : {false, true}) {
      const std::string text = UsLayoutText(key, shifted, false);
      if (text.size() == 1 && char32_t(static_cast<unsigned char>(text[0])) == character) {
        virtualKey = key;
        shift = shifted;
        return true;
      }
    }
  }
  return false;
}

}  // namespace platform::input

using namespace platform::detail;

BOOL TranslateMessage(const MSG* message) {
  if (!message) return FALSE;
  if (message->message != WM_KEYDOWN && message->message != WM_SYSKEYDOWN) {
    return message->message == WM_KEYUP || message->message == WM_SYSKEYUP ? TRUE : FALSE;
  }
  std::string text;
  bool found = false;
  {
    std::lock_guard lock(InputLock());
    auto& pending = Input().pendingText;
    // The entry its retrieval marked, else (a message translated without leaving the queue) the
    // oldest alike.
    auto it = std::find_if(pending.begin(), pending.end(),
                           [message](const PendingText& entry) { return entry.taken && SameKey(entry, *message); });
    if (it == pending.end())
      it = std::find_if(pending.begin(), pending.end(), [message](const PendingText& entry) { return SameKey(entry, *message); });
    if (it != pending.end()) {
      text = std::move(it->text);
      pending.erase(it);
      found = true;
    }
  }
  if (!found) {
    // A key message posted by code: the US layout gives its text.
    const bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
    const bool control = (GetKeyState(VK_CONTROL) & 0x8000) != 0 && message->message == WM_KEYDOWN;
    text = platform::input::UsLayoutText(UINT(message->wParam), shift, control);
  }
  const UINT charMessage = message->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
  std::vector<MSG> chars;
  for (std::size_t at = 0; at < text.size();) {
    const auto decoded = platform::utf8::DecodeAt(text, at);
    MSG posted = *message;
    posted.message = charMessage;
    posted.wParam = WPARAM(decoded.codePoint);
    chars.push_back(posted);
    at += decoded.length;
  }
  if (chars.empty()) return TRUE;
  std::shared_lock lock(UserLock());
  if (WindowRecord* record = FindWindowRecordLocked(message->hwnd)) record->queue->PostBeforeInput(chars);
  return TRUE;
}

SHORT GetKeyState(int virtualKey) {
  std::lock_guard lock(InputLock());
  const BYTE state = Input().syncKeys[virtualKey & 0xFF];
  return SHORT(((state & 0x80) ? 0x8000 : 0) | (state & 0x01));
}

SHORT GetAsyncKeyState(int virtualKey) {
  std::lock_guard lock(InputLock());
  return SHORT((Input().keys[virtualKey & 0xFF] & 0x80) ? 0x8000 : 0);
}

BOOL GetKeyboardState(BYTE* state) {
  if (!state) return FALSE;
  std::lock_guard lock(InputLock());
  std::memcpy(state, Input().syncKeys, 256);
  return TRUE;
}
