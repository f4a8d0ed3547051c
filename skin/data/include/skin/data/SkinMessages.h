// The skin-change messages and how they reach the application's forms.
#pragma once

#include <functional>

#include "vcl/Component.h"
#include "win32/Types.h"

inline constexpr UINT WM_BEFORECHANGESKINDATA = 1225;
inline constexpr UINT WM_CHANGESKINDATA = 1226;
inline constexpr UINT WM_AFTERCHANGESKINDATA = 1227;
inline constexpr UINT WM_CLOSESKINMENU = 1228;
inline constexpr UINT WM_AFTERDISPATCH = 1229;
inline constexpr UINT WM_MDICHILDRESIZE = 1230;
inline constexpr UINT WM_MDICHILDMAX = 1231;
inline constexpr UINT WM_MDICHILDRESTORE = 1232;
inline constexpr UINT WM_CHANGERESSTRDATA = 1274;
inline constexpr UINT WM_CHECKPARENTBG = 1284;
inline constexpr UINT WM_CHANGEFORMSKINNABLE = 1294;
inline constexpr UINT CM_BENCPAINT = 0xBC4B;
// Asks an empty skinned list to paint its background into the DC in wParam.
inline constexpr UINT CM_BEPAINT = 0xBC4A;
// lParam of the skin-change messages, and the answer to CM_BENCPAINT and CM_BEPAINT.
inline constexpr LPARAM kSkinMessageParam = 1000;
inline constexpr LPARAM kBeNcPaintParam = 16802;

namespace SkinData {

// Handles one message synchronously (the form's window procedure, creating the window first when
// the form has none).
using SkinMessageReceiver = std::function<void(UINT message, WPARAM wParam, LPARAM lParam)>;

// The forms the skin data reaches: the application's forms in Screen.Forms order, then the
// receivers registered here (stand-ins for forms in tests and tools). GUI thread only.
class SkinFormList {
 public:
  // Appends a form; returns its registration, to be passed to Remove.
  static int Add(const TComponent* form, SkinMessageReceiver receiver);
  static void Remove(int registration);
  static bool IsForm(const TComponent* component);
  // Sends to `owner` first when it is a listed form, then to every other form in list order.
  // Forms added or removed by a receiver take effect from the next message on.
  static void Send(const TComponent* owner, UINT message, WPARAM wParam, LPARAM lParam);
};

// A form registration that ends with its scope.
class ScopedSkinForm {
 public:
  ScopedSkinForm(const TComponent* form, SkinMessageReceiver receiver)
      : registration_(SkinFormList::Add(form, std::move(receiver))) {}
  ~ScopedSkinForm() { SkinFormList::Remove(registration_); }
  ScopedSkinForm(const ScopedSkinForm&) = delete;
  ScopedSkinForm& operator=(const ScopedSkinForm&) = delete;

 private:
  int registration_;
};

}  // namespace SkinData
