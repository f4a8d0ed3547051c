// A small system tray manager for tests: its own X connection and thread, a window at the
// bottom right of the screen that owns the tray selection, announces itself to the root, and
// docks the icons that ask into itself, side by side. After each change it wakes the thread that
// made it, which pumps and waits for what Docked() says.
#pragma once

#include <X11/Xlib.h>
#include <X11/Xatom.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "XdndSource.h"  // NextEvent
#include "win32/MessageLoop.h"
#include "win32/Threads.h"

namespace x11test {

class TrayManager {
 public:
  static constexpr unsigned long kBackground = 0x336699;
  static constexpr int kLeft = 1000, kTop = 980, kWidth = 240, kHeight = 40;

  // Owns the selection and has announced itself when the constructor returns.
  explicit TrayManager(int iconSize = 24) : iconSize_(iconSize), pumper_(GetCurrentThreadId()) {
    display_ = XOpenDisplay(nullptr);
    if (!display_) return;
    const Window root = DefaultRootWindow(display_);
    const std::string name = "_NET_SYSTEM_TRAY_S" + std::to_string(DefaultScreen(display_));
    selection_ = XInternAtom(display_, name.c_str(), False);
    opcode_ = XInternAtom(display_, "_NET_SYSTEM_TRAY_OPCODE", False);
    embedInfo_ = XInternAtom(display_, "_XEMBED_INFO", False);
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    attributes.background_pixel = kBackground;
    attributes.event_mask = SubstructureNotifyMask;
    window_ = XCreateWindow(display_, root, kLeft, kTop, kWidth, kHeight, 0, CopyFromParent, InputOutput,
                            CopyFromParent, CWOverrideRedirect | CWBackPixel | CWEventMask, &attributes);
    XMapRaised(display_, window_);
    XSetSelectionOwner(display_, selection_, window_, CurrentTime);
    XEvent announce{};
    announce.xclient.type = ClientMessage;
    announce.xclient.window = root;
    announce.xclient.message_type = XInternAtom(display_, "MANAGER", False);
    announce.xclient.format = 32;
    announce.xclient.data.l[0] = CurrentTime;
    announce.xclient.data.l[1] = long(selection_);
    announce.xclient.data.l[2] = long(window_);
    XSendEvent(display_, root, False, StructureNotifyMask, &announce);
    XSync(display_, False);
    thread_ = std::thread([this] { Run(); });
  }
  ~TrayManager() { Stop(); }
  TrayManager(const TrayManager&) = delete;
  TrayManager& operator=(const TrayManager&) = delete;

  bool running() const { return display_ != nullptr; }
  Window window() const { return window_; }

  // Ends the tray as a tray process ends: its connection closes, the icons in its save-set go
  // back to the root, and its window goes.
  void Stop() {
    if (!display_) return;
    stop_ = true;
    thread_.join();
    XCloseDisplay(display_);
    display_ = nullptr;
  }

  std::vector<Window> Docked() const {
    std::lock_guard lock(mutex_);
    return docked_;
  }
  // The tray gives its icons another size (on its thread, soon).
  void ResizeIcons(int size) { resizeTo_ = size; }

 private:
  void Run() {
    while (!stop_) {
      if (const int size = resizeTo_.exchange(0)) {
        std::lock_guard lock(mutex_);
        iconSize_ = size;
        for (Window icon : docked_) XResizeWindow(display_, icon, unsigned(size), unsigned(size));
        XFlush(display_);
        platform::WakeThread(pumper_);
      }
      XEvent event;
      if (!NextEvent(display_, event, 20)) continue;
      if (event.type == ClientMessage && event.xclient.message_type == opcode_ && event.xclient.data.l[1] == 0) {
        Dock(Window(event.xclient.data.l[2]));
        platform::WakeThread(pumper_);
      } else if (event.type == DestroyNotify || (event.type == ReparentNotify && event.xreparent.parent != window_)) {
        const Window gone = event.type == DestroyNotify ? event.xdestroywindow.window : event.xreparent.window;
        {
          std::lock_guard lock(mutex_);
          std::erase(docked_, gone);
        }
        platform::WakeThread(pumper_);
      }
    }
  }

  void Dock(Window icon) {
    std::lock_guard lock(mutex_);
    XAddToSaveSet(display_, icon);
    XReparentWindow(display_, icon, window_, 4 + int(docked_.size()) * (iconSize_ + 4), 4);
    XResizeWindow(display_, icon, unsigned(iconSize_), unsigned(iconSize_));
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    bool mapped = false;
    if (XGetWindowProperty(display_, icon, embedInfo_, 0, 2, False, AnyPropertyType, &type, &format, &count, &after,
                           &data) == Success &&
        data && count == 2) {
      mapped = (reinterpret_cast<unsigned long*>(data)[1] & 1) != 0;
    }
    if (data) XFree(data);
    if (mapped) XMapRaised(display_, icon);
    docked_.push_back(icon);
    XSync(display_, False);
  }

  Display* display_ = nullptr;
  Atom selection_ = 0, opcode_ = 0, embedInfo_ = 0;
  Window window_ = 0;
  int iconSize_;
  const DWORD pumper_;  // the thread whose pump waits for the tray's changes
  std::atomic<int> resizeTo_{0};
  std::atomic<bool> stop_{false};
  mutable std::mutex mutex_;
  std::vector<Window> docked_;
  std::thread thread_;
};

}  // namespace x11test
