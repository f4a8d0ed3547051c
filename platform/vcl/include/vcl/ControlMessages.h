// The class library's own messages: the component messages CM_* (from 0xB000) and the
// notifications it reflects back to a control, CN_* (0xBC00 plus the window message). One
// static_assert keeps every one of them off the numbers that the system fixes for other messages.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>

// Gives each of the library's messages a compile-time number in one of two blocks and has the
// compiler check the result. CM_* numbers are an offset added to CM_BASE; CN_* numbers are a
// window message added to CN_BASE, so the original message can be recovered by subtraction.
// Controls receive both kinds in TMessage::Msg and handle them by number, so two messages with one
// number could not be told apart. The array kAll feeds the two checking functions, and the
// static_asserts at the end stop the build when a check fails. A new constant is checked only once
// it is also entered in kAll.
inline constexpr std::uint32_t CM_BASE = 0xB000;
inline constexpr std::uint32_t CM_ACTIVATE = CM_BASE + 0;
inline constexpr std::uint32_t CM_DEACTIVATE = CM_BASE + 1;
inline constexpr std::uint32_t CM_GOTFOCUS = CM_BASE + 2;
inline constexpr std::uint32_t CM_LOSTFOCUS = CM_BASE + 3;
// Pinned to 0xB004 by a static_assert below, so neither CM_BASE nor this offset can change alone
// without stopping the build.
inline constexpr std::uint32_t CM_CANCELMODE = CM_BASE + 4;
inline constexpr std::uint32_t CM_DIALOGKEY = CM_BASE + 5;
inline constexpr std::uint32_t CM_DIALOGCHAR = CM_BASE + 6;
inline constexpr std::uint32_t CM_FOCUSCHANGED = CM_BASE + 7;
inline constexpr std::uint32_t CM_PARENTFONTCHANGED = CM_BASE + 8;
inline constexpr std::uint32_t CM_PARENTCOLORCHANGED = CM_BASE + 9;
// Offsets are decimal while the base is hexadecimal: + 10 gives 0xB00A, whereas 0xB010 is
// CM_CTL3DCHANGED at + 16. Keep this in mind when matching a logged number to a name.
inline constexpr std::uint32_t CM_HITTEST = CM_BASE + 10;
inline constexpr std::uint32_t CM_VISIBLECHANGED = CM_BASE + 11;
inline constexpr std::uint32_t CM_ENABLEDCHANGED = CM_BASE + 12;
inline constexpr std::uint32_t CM_COLORCHANGED = CM_BASE + 13;
inline constexpr std::uint32_t CM_FONTCHANGED = CM_BASE + 14;
inline constexpr std::uint32_t CM_CURSORCHANGED = CM_BASE + 15;
inline constexpr std::uint32_t CM_CTL3DCHANGED = CM_BASE + 16;
inline constexpr std::uint32_t CM_PARENTCTL3DCHANGED = CM_BASE + 17;
inline constexpr std::uint32_t CM_TEXTCHANGED = CM_BASE + 18;
inline constexpr std::uint32_t CM_MOUSEENTER = CM_BASE + 19;
inline constexpr std::uint32_t CM_MOUSELEAVE = CM_BASE + 20;
inline constexpr std::uint32_t CM_MENUCHANGED = CM_BASE + 21;
inline constexpr std::uint32_t CM_APPKEYDOWN = CM_BASE + 22;
inline constexpr std::uint32_t CM_APPSYSCOMMAND = CM_BASE + 23;
inline constexpr std::uint32_t CM_BUTTONPRESSED = CM_BASE + 24;
inline constexpr std::uint32_t CM_SHOWINGCHANGED = CM_BASE + 25;
inline constexpr std::uint32_t CM_ENTER = CM_BASE + 26;
inline constexpr std::uint32_t CM_EXIT = CM_BASE + 27;
inline constexpr std::uint32_t CM_DESIGNHITTEST = CM_BASE + 28;
inline constexpr std::uint32_t CM_ICONCHANGED = CM_BASE + 29;
inline constexpr std::uint32_t CM_WANTSPECIALKEY = CM_BASE + 30;
inline constexpr std::uint32_t CM_INVOKEHELP = CM_BASE + 31;
inline constexpr std::uint32_t CM_WINDOWHOOK = CM_BASE + 32;
inline constexpr std::uint32_t CM_RELEASE = CM_BASE + 33;
inline constexpr std::uint32_t CM_SHOWHINTCHANGED = CM_BASE + 34;
inline constexpr std::uint32_t CM_PARENTSHOWHINTCHANGED = CM_BASE + 35;
// This and the next three share their names with window messages but not the CN_* arithmetic.
// CM_SYSCOLORCHANGE is 0xB000 + 36 = 0xB024, unrelated to WM_SYSCOLORCHANGE (0x0015), so a sender
// has to map the one to the other by name.
inline constexpr std::uint32_t CM_SYSCOLORCHANGE = CM_BASE + 36;
inline constexpr std::uint32_t CM_WININICHANGE = CM_BASE + 37;
// Differs by one letter from CM_FONTCHANGED: this is 0xB026, that one 0xB00E. Swapping them
// compiles without complaint, as both are plain integers.
inline constexpr std::uint32_t CM_FONTCHANGE = CM_BASE + 38;
inline constexpr std::uint32_t CM_TIMECHANGE = CM_BASE + 39;
inline constexpr std::uint32_t CM_TABSTOPCHANGED = CM_BASE + 40;
inline constexpr std::uint32_t CM_UIACTIVATE = CM_BASE + 41;
inline constexpr std::uint32_t CM_UIDEACTIVATE = CM_BASE + 42;
inline constexpr std::uint32_t CM_DOCWINDOWACTIVATE = CM_BASE + 43;
inline constexpr std::uint32_t CM_CONTROLLISTCHANGE = CM_BASE + 44;
inline constexpr std::uint32_t CM_GETDATALINK = CM_BASE + 45;
inline constexpr std::uint32_t CM_CHILDKEY = CM_BASE + 46;
inline constexpr std::uint32_t CM_DRAG = CM_BASE + 47;
inline constexpr std::uint32_t CM_HINTSHOW = CM_BASE + 48;
inline constexpr std::uint32_t CM_DIALOGHANDLE = CM_BASE + 49;
inline constexpr std::uint32_t CM_ISTOOLCONTROL = CM_BASE + 50;
inline constexpr std::uint32_t CM_RECREATEWND = CM_BASE + 51;
inline constexpr std::uint32_t CM_INVALIDATE = CM_BASE + 52;
inline constexpr std::uint32_t CM_SYSFONTCHANGED = CM_BASE + 53;
inline constexpr std::uint32_t CM_CONTROLCHANGE = CM_BASE + 54;
inline constexpr std::uint32_t CM_CHANGED = CM_BASE + 55;
inline constexpr std::uint32_t CM_DOCKCLIENT = CM_BASE + 56;
inline constexpr std::uint32_t CM_UNDOCKCLIENT = CM_BASE + 57;
inline constexpr std::uint32_t CM_FLOAT = CM_BASE + 58;
inline constexpr std::uint32_t CM_BORDERCHANGED = CM_BASE + 59;
inline constexpr std::uint32_t CM_BIDIMODECHANGED = CM_BASE + 60;
inline constexpr std::uint32_t CM_PARENTBIDIMODECHANGED = CM_BASE + 61;
inline constexpr std::uint32_t CM_ALLCHILDRENFLIPPED = CM_BASE + 62;
inline constexpr std::uint32_t CM_ACTIONUPDATE = CM_BASE + 63;
inline constexpr std::uint32_t CM_ACTIONEXECUTE = CM_BASE + 64;
inline constexpr std::uint32_t CM_HINTSHOWPAUSE = CM_BASE + 65;
inline constexpr std::uint32_t CM_DOCKNOTIFICATION = CM_BASE + 66;
inline constexpr std::uint32_t CM_MOUSEWHEEL = CM_BASE + 67;
inline constexpr std::uint32_t CM_ISSHORTCUT = CM_BASE + 68;
inline constexpr std::uint32_t CM_INVALIDATEDOCKHOST = CM_BASE + 69;
inline constexpr std::uint32_t CM_SETACTIVECONTROL = CM_BASE + 70;
inline constexpr std::uint32_t CM_POPUPHWNDDESTROY = CM_BASE + 71;
inline constexpr std::uint32_t CM_CREATEPOPUP = CM_BASE + 72;
inline constexpr std::uint32_t CM_DESTROYHANDLE = CM_BASE + 73;
inline constexpr std::uint32_t CM_MOUSEACTIVATE = CM_BASE + 74;
inline constexpr std::uint32_t CM_CONTROLLISTCHANGING = CM_BASE + 75;
inline constexpr std::uint32_t CM_BUFFEREDPRINTCLIENT = CM_BASE + 76;
// The offsets run without a gap from 0 to 79 once the two messages below are counted, so the block
// ends at 0xB04F and + 80 is the next unused one. Offsets 1000 and 1001 (0xB3E8 and 0xB3E9) must
// stay unused, because IsFixedElsewhere rejects them.
inline constexpr std::uint32_t CM_UNTHEMECONTROL = CM_BASE + 77;
// Posted to the GUI thread when a worker thread waits in Synchronize or has ended.
inline constexpr std::uint32_t CM_DEFERREDCALL = CM_BASE + 78;
// Asked of the control a key goes to before its form previews it: nonzero when an open list or
// menu of the control takes the key (WParam), which then reaches neither the form nor its buttons.
inline constexpr std::uint32_t CM_POPUPKEY = CM_BASE + 79;

// Reflected notifications: what a parent receives about a child is sent back to the child.
inline constexpr std::uint32_t CN_BASE = 0xBC00;
// The base leaves room for exactly the window messages below WM_USER (0x0400): the largest,
// 0x03FF, would give 0xBFFF, the last number before the range of registered messages at 0xC000. A
// control's private message from WM_USER upwards therefore cannot be reflected by this addition.
inline constexpr std::uint32_t CN_CHARTOITEM = CN_BASE + 0x002F;     // WM_CHARTOITEM
inline constexpr std::uint32_t CN_COMMAND = CN_BASE + 0x0111;        // WM_COMMAND
inline constexpr std::uint32_t CN_COMPAREITEM = CN_BASE + 0x0039;    // WM_COMPAREITEM
// The seven colour requests cover 0x0132 to 0x0138 without a gap, so they land on 0xBD32 to
// 0xBD38. They are listed by name, not by number; a range test must use CN_CTLCOLORMSGBOX as its
// low end and CN_CTLCOLORSTATIC as its high end.
inline constexpr std::uint32_t CN_CTLCOLORBTN = CN_BASE + 0x0135;    // WM_CTLCOLORBTN
inline constexpr std::uint32_t CN_CTLCOLORDLG = CN_BASE + 0x0136;    // WM_CTLCOLORDLG
inline constexpr std::uint32_t CN_CTLCOLOREDIT = CN_BASE + 0x0133;   // WM_CTLCOLOREDIT
inline constexpr std::uint32_t CN_CTLCOLORLISTBOX = CN_BASE + 0x0134;  // WM_CTLCOLORLISTBOX
inline constexpr std::uint32_t CN_CTLCOLORMSGBOX = CN_BASE + 0x0132;   // WM_CTLCOLORMSGBOX
inline constexpr std::uint32_t CN_CTLCOLORSCROLLBAR = CN_BASE + 0x0137;  // WM_CTLCOLORSCROLLBAR
inline constexpr std::uint32_t CN_CTLCOLORSTATIC = CN_BASE + 0x0138;     // WM_CTLCOLORSTATIC
inline constexpr std::uint32_t CN_DELETEITEM = CN_BASE + 0x002D;         // WM_DELETEITEM
// The lowest number of the CN_* block, 0xBC2B, well above the last CM_* number, 0xB04F.
inline constexpr std::uint32_t CN_DRAWITEM = CN_BASE + 0x002B;           // WM_DRAWITEM
inline constexpr std::uint32_t CN_HSCROLL = CN_BASE + 0x0114;            // WM_HSCROLL
inline constexpr std::uint32_t CN_MEASUREITEM = CN_BASE + 0x002C;        // WM_MEASUREITEM
// The highest number of the CN_* block: 0xBC00 + 0x0210 = 0xBE10.
inline constexpr std::uint32_t CN_PARENTNOTIFY = CN_BASE + 0x0210;       // WM_PARENTNOTIFY
inline constexpr std::uint32_t CN_VKEYTOITEM = CN_BASE + 0x002E;         // WM_VKEYTOITEM
inline constexpr std::uint32_t CN_VSCROLL = CN_BASE + 0x0115;            // WM_VSCROLL
// The five key messages from here to CN_SYSCHAR use the same addition but are not notifications
// about a child. The message loop offers a key to the focused control in this form before normal
// dispatch (see IsKeyMessage), and the separate number lets the control tell that first offer from
// the real WM_KEYDOWN.
inline constexpr std::uint32_t CN_KEYDOWN = CN_BASE + 0x0100;            // WM_KEYDOWN
inline constexpr std::uint32_t CN_KEYUP = CN_BASE + 0x0101;              // WM_KEYUP
inline constexpr std::uint32_t CN_CHAR = CN_BASE + 0x0102;               // WM_CHAR
inline constexpr std::uint32_t CN_SYSKEYDOWN = CN_BASE + 0x0104;         // WM_SYSKEYDOWN
inline constexpr std::uint32_t CN_SYSCHAR = CN_BASE + 0x0106;            // WM_SYSCHAR
// 0xBC4E, only three above the rejected 0xBC4B. Window messages 0x004A and 0x004B would reflect
// onto 0xBC4A and 0xBC4B, so those two cannot get a CN_* constant.
inline constexpr std::uint32_t CN_NOTIFY = CN_BASE + 0x004E;             // WM_NOTIFY

namespace vcl_messages {

// Every message above.
inline constexpr std::uint32_t kAll[] = {
    CM_ACTIVATE, CM_DEACTIVATE, CM_GOTFOCUS, CM_LOSTFOCUS, CM_CANCELMODE, CM_DIALOGKEY, CM_DIALOGCHAR,
    CM_FOCUSCHANGED, CM_PARENTFONTCHANGED, CM_PARENTCOLORCHANGED, CM_HITTEST, CM_VISIBLECHANGED, CM_ENABLEDCHANGED,
    CM_COLORCHANGED, CM_FONTCHANGED, CM_CURSORCHANGED, CM_CTL3DCHANGED, CM_PARENTCTL3DCHANGED, CM_TEXTCHANGED,
    CM_MOUSEENTER, CM_MOUSELEAVE, CM_MENUCHANGED, CM_APPKEYDOWN, CM_APPSYSCOMMAND, CM_BUTTONPRESSED,
    CM_SHOWINGCHANGED, CM_ENTER, CM_EXIT, CM_DESIGNHITTEST, CM_ICONCHANGED, CM_WANTSPECIALKEY, CM_INVOKEHELP,
    CM_WINDOWHOOK, CM_RELEASE, CM_SHOWHINTCHANGED, CM_PARENTSHOWHINTCHANGED, CM_SYSCOLORCHANGE, CM_WININICHANGE,
    CM_FONTCHANGE, CM_TIMECHANGE, CM_TABSTOPCHANGED, CM_UIACTIVATE, CM_UIDEACTIVATE, CM_DOCWINDOWACTIVATE,
    CM_CONTROLLISTCHANGE, CM_GETDATALINK, CM_CHILDKEY, CM_DRAG, CM_HINTSHOW, CM_DIALOGHANDLE, CM_ISTOOLCONTROL,
    CM_RECREATEWND, CM_INVALIDATE, CM_SYSFONTCHANGED, CM_CONTROLCHANGE, CM_CHANGED, CM_DOCKCLIENT,
    CM_UNDOCKCLIENT, CM_FLOAT, CM_BORDERCHANGED, CM_BIDIMODECHANGED, CM_PARENTBIDIMODECHANGED,
    CM_ALLCHILDRENFLIPPED, CM_ACTIONUPDATE, CM_ACTIONEXECUTE, CM_HINTSHOWPAUSE, CM_DOCKNOTIFICATION,
    CM_MOUSEWHEEL, CM_ISSHORTCUT, CM_INVALIDATEDOCKHOST, CM_SETACTIVECONTROL, CM_POPUPHWNDDESTROY,
    CM_CREATEPOPUP, CM_DESTROYHANDLE, CM_MOUSEACTIVATE, CM_CONTROLLISTCHANGING, CM_BUFFEREDPRINTCLIENT,
    CM_UNTHEMECONTROL, CM_DEFERREDCALL, CM_POPUPKEY, CN_CHARTOITEM, CN_COMMAND, CN_COMPAREITEM, CN_CTLCOLORBTN, CN_CTLCOLORDLG,
    CN_CTLCOLOREDIT, CN_CTLCOLORLISTBOX, CN_CTLCOLORMSGBOX, CN_CTLCOLORSCROLLBAR, CN_CTLCOLORSTATIC,
    CN_DELETEITEM, CN_DRAWITEM, CN_HSCROLL, CN_MEASUREITEM, CN_PARENTNOTIFY, CN_VKEYTOITEM, CN_VSCROLL,
    CN_KEYDOWN, CN_KEYUP, CN_CHAR, CN_SYSKEYDOWN, CN_SYSCHAR, CN_NOTIFY,
};

// Numbers that the system gives to other messages: the library's frame and background paint
// requests, the blink query and phase, the grouped-button message, the graph-event message, the
// skin-change range and the tray-icon callback.
constexpr bool IsFixedElsewhere(std::uint32_t message) {
  // The first four values lie inside the span of the CM_* and CN_* blocks and can really be hit by
  // a new constant: 0xB3E8 is CM_BASE + 1000 and 0xBC4A is CN_BASE + 0x4A. The others are all
  // below CM_BASE, so they matter only if a message is defined outside the blocks or a base is
  // lowered. Both ends of 1225 to 1294 are included.
  return message == 0xBC4A || message == 0xBC4B || message == 0xB3E8 || message == 0xB3E9 || message == 0x2421 ||
         message == 1044 || (message >= 1225 && message <= 1294) || message == 2048;
}

// Runs IsFixedElsewhere over kAll during compilation and stops at the first hit. The result is
// only true or false, so a failed assertion does not name the message; look for the constant added
// or renumbered last.
constexpr bool NoneFixedElsewhere() {
  for (std::uint32_t message : kAll) {
    if (IsFixedElsewhere(message)) return false;
  }
  return true;
}

// Compares each pair in kAll once, which is cheap enough for the compiler at this size: 103
// entries make 5253 comparisons. An entry listed twice by mistake fails just like two constants
// with one number.
constexpr bool AllDistinct() {
  for (size_t i = 0; i < std::size(kAll); ++i) {
    // Starts after i, since an entry compared with itself would always match.
    for (size_t j = i + 1; j < std::size(kAll); ++j) {
      if (kAll[i] == kAll[j]) return false;
    }
  }
  return true;
}

// The literal is deliberate: written as CM_BASE + 4, the test would still hold after the base had
// moved.
static_assert(CM_CANCELMODE == 0xB004, "the cancel-mode message keeps the number the system sends");
static_assert(NoneFixedElsewhere(), "a class-library message takes a number that the system fixes for another");
// Guards against the two blocks overlapping as well as against a repeated offset. If CN_BASE were
// 0xB000, for example, CN_DRAWITEM (0x2B, or 43) would equal CM_DOCWINDOWACTIVATE.
static_assert(AllDistinct(), "two class-library messages share a number");

}  // namespace vcl_messages
