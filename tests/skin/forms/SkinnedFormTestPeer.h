// The tests' one way to the steps a skinned form runs itself: its mouse routing, skin application,
// menus, MDI commands, window states and the state of each topic, driven or read directly rather
// than through the messages that run them in the program.
#pragma once

#include <string>

#include "skin/forms/SkinnedForm.h"

class SkinnedFormTestPeer {
 public:
  // The skinning switch and applying a skin.
  static bool GetSkinnableForm(const TspSkinnedForm& form) { return form.GetSkinnableForm(); }
  static void SetSkinnableForm(TspSkinnedForm& form, bool value) { form.SetSkinnableForm(value); }
  static void ChangeSkinData(TspSkinnedForm& form) { form.ChangeSkinData(); }
  static void UpDateSkinControls(TspSkinnedForm& form, TspSkinData* skin, TWinControl* container) {
    form.UpDateSkinControls(skin, container);
  }

  // Menus.
  static void PopupSkinMenu(TspSkinnedForm& form, TMenu* menu, TPoint p) { form.PopupSkinMenu(menu, p); }
  static void DoPopupMenu(TspSkinnedForm& form, TPopupMenu* menu, int x, int y) { form.DoPopupMenu(menu, x, y); }
  static void CancelMessageToControls(TspSkinnedForm& form) { form.CancelMessageToControls(); }

  // Frame geometry, region and backgrounds.
  static int GetMaxHeight(const TspSkinnedForm& form) { return form.GetMaxHeight(); }
  static void GetIconSize(const TspSkinnedForm& form, int& w, int& h) { form.GetIconSize(w, h); }
  static bool PtInMask(TspSkinnedForm& form, TPoint p) { return form.PtInMask(p); }
  static void PaintBG3(TspSkinnedForm& form, HDC dc) { form.PaintBG3(dc); }
  static TRect MaskRectArea(const TspSkinnedForm& form) { return form.MaskRectArea(); }
  static bool SkinActive(const TspSkinnedForm& form) { return form.SkinActive(); }

  // MDI forms, the fade and the shadow.
  static void GetMDIWorkArea(const TspSkinnedForm& form, TRect& r) { form.GetMDIWorkArea(r); }
  static TForm* GetMaximizeMDIChild(const TspSkinnedForm& form) { return form.GetMaximizeMDIChild(); }
  static bool IsMDIChildMaximized(const TspSkinnedForm& form) { return form.IsMDIChildMaximized(); }
  static void MinimizeAll(TspSkinnedForm& form) { form.MinimizeAll(); }
  static void MaximizeAll(TspSkinnedForm& form) { form.MaximizeAll(); }
  static void RestoreAll(TspSkinnedForm& form) { form.RestoreAll(); }
  static void CloseAll(TspSkinnedForm& form) { form.CloseAll(); }
  static const TspFormFade& Fade(const TspSkinnedForm& form) { return form.Fade(); }
  static void EnableShadow(TspSkinnedForm& form, bool enable, bool reshow) { form.EnableShadow(enable, reshow); }
  static bool Shadow(const TspSkinnedForm& form) { return form.Shadow(); }

  // Client mode.
  static bool DragActive(const TspSkinnedForm& form) { return form.DragActive(); }
  static TRect SizeGripRect(const TspSkinnedForm& form) { return form.SizeGripRect(); }

  // Objects.
  static void FormChangeActive(TspSkinnedForm& form, bool flag) { form.FormChangeActive(flag); }
  static void TestActive(TspSkinnedForm& form, int x, int y, bool active) { form.TestActive(x, y, active); }
  static void MouseMove(TspSkinnedForm& form, int x, int y) { form.MouseMove(x, y); }
  static void MouseDown(TspSkinnedForm& form, TMouseButton button, int x, int y) { form.MouseDown(button, x, y); }
  static void MouseUp(TspSkinnedForm& form, TMouseButton button, int x, int y) { form.MouseUp(button, x, y); }
  static int GetIndex(const TspSkinnedForm& form, const std::string& idName) { return form.GetIndex(idName); }
  static void ControlsToAreas(TspSkinnedForm& form) { form.ControlsToAreas(); }
  static void TestCursors(TspSkinnedForm& form) { form.TestCursors(); }

  // Window states, the system menu and the tray.
  static void PopupSystemMenu(TspSkinnedForm& form) { form.PopupSystemMenu(); }
  static const TspFormSystemMenu& SystemMenuState(const TspSkinnedForm& form) { return form.SystemMenuState(); }
  static TPoint GetMinimizeCoord(TspSkinnedForm& form) { return form.GetMinimizeCoord(); }
  static TRect RestoreBounds(const TspSkinnedForm& form) { return form.RestoreBounds(); }
  static const TspFormTray& Tray(const TspSkinnedForm& form) { return form.Tray(); }
  static void RestoreFromTray(TspSkinnedForm& form) { form.RestoreFromTray(); }
};
