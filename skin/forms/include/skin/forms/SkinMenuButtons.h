// The menu buttons: a push button and a speed button that drop down a skinned popup menu or an
// image grid, from the whole button or from a 15-pixel track part, pressed while the menu is open.
#pragma once

#include <functional>
#include <string>

#include "skin/controls/Button.h"
#include "skin/controls/SpeedButton.h"
#include "skin/data/ControlRecords.h"

class TspSkinPopupMenu;
class TspSkinImagesMenu;
class TspImagesMenuItem;

enum TspTrackPosition { sptpRight, sptpBottom };

namespace SkinMenuButtons {

// Width of the track part of tool-button records and of buttons without a skin record.
inline constexpr int kTrackSize = 15;

// "toolbutton", "bigtoolbutton", "resizebutton" or "resizetoolbutton": records without a track
// rectangle of their own, whose drop-down part is the 15-pixel strip.
bool IsToolButtonName(const std::string& name);

// What both menu buttons share: the menus they open, the open state, the images-menu face and
// the events. The button forwards its free notifications to Forget.
class TspMenuTrack {
 public:
  explicit TspMenuTrack(TControl& button) : button_(button) {}
  ~TspMenuTrack();
  TspMenuTrack(const TspMenuTrack&) = delete;
  TspMenuTrack& operator=(const TspMenuTrack&) = delete;

  TspSkinPopupMenu* SkinPopupMenu() const { return popupMenu_; }
  void SetSkinPopupMenu(TspSkinPopupMenu* value);
  TspSkinImagesMenu* SkinImagesMenu() const { return imagesMenu_; }
  // Keeps the grid and has its changes repaint the button.
  void SetSkinImagesMenu(TspSkinImagesMenu* value);
  bool HasMenu() const { return popupMenu_ || imagesMenu_; }
  void Forget(TComponent* component);

  // Opens the menus beside the button's screen rectangle, firing `onShow` after each. True when a
  // window opened; `imagesClosed` then runs when the grid closes.
  bool Open(const TNotifyEvent& onShow, std::function<void()> imagesClosed);
  // The grid's selected item when the face shows it (UseImagesMenuImage), else null.
  TspImagesMenuItem* FaceItem() const;
  TCustomImageList* FaceImages() const;

  bool UseImagesMenuImage = false;
  bool UseImagesMenuCaption = false;
  bool TrackButtonMode = false;
  // A menu this button opened is showing.
  bool MenuOpen = false;

 private:
  void Unhook();

  TControl& button_;
  TspSkinPopupMenu* popupMenu_ = nullptr;
  TspSkinImagesMenu* imagesMenu_ = nullptr;
};

// The record's track rectangle on a face of W x H: moved right (mode 2) or down (mode 3) by the
// growth; on a nine-part face, moved with the edge it lies nearer to.
TRect PlaceTrackRect(const TRect& track, const SkinControls::TspNinePartGeometry& face, int W, int H);

// The look of a tool-button face with its drop-down part.
struct TspToolFaceState {
  bool pressed = false;   // down under the mouse
  bool hot = false;
  bool menuOpen = false;
  bool trackMode = false;
  bool background = true;  // false: a flat button at rest shows only content and marker
};

// Renders the face of a tool-button record from the button's copies: stretched between the
// record's borders (`stretched`) or as a nine-part face, split into main and track part in
// track mode.
void DrawToolButtonBackground(TBitmap* B, const SkinControls::TspNinePartGeometry& face,
                              const SkinControls::TspButtonSkin& skin, const TspToolFaceState& state, bool stretched);
// The drop-down marker in `R`: the skin's marker, or without one a small arrow in `fontColor`
// ("downfontcolor" while the menu is open).
void DrawToolButtonMarker(TCanvas* canvas, const SkinControls::TspNinePartGeometry& face,
                          const SkinControls::TspButtonSkin& skin, const TRect& R, const TspToolFaceState& state,
                          TColor fontColor);
// The built-in face: frame and fill of `state`'s look, the main and track parts apart in track mode.
void DrawDefaultMenuButtonFace(TCanvas* canvas, const TRect& main, const TRect& track, const TspToolFaceState& state,
                               bool focused);

}  // namespace SkinMenuButtons

class TspSkinMenuButton : public TspSkinButton {
 public:
  explicit TspSkinMenuButton(TComponent* owner);

  TspSkinImagesMenu* SkinImagesMenu() const { return track_.SkinImagesMenu(); }
  void SetSkinImagesMenu(TspSkinImagesMenu* value) { track_.SetSkinImagesMenu(value); }
  bool UseImagesMenuImage() const { return track_.UseImagesMenuImage; }
  void SetUseImagesMenuImage(bool value) { track_.UseImagesMenuImage = value; }
  bool UseImagesMenuCaption() const { return track_.UseImagesMenuCaption; }
  void SetUseImagesMenuCaption(bool value) { track_.UseImagesMenuCaption = value; }
  TspSkinPopupMenu* SkinPopupMenu() const { return track_.SkinPopupMenu(); }
  void SetSkinPopupMenu(TspSkinPopupMenu* value) { track_.SetSkinPopupMenu(value); }
  bool TrackButtonMode() const { return track_.TrackButtonMode; }
  void SetTrackButtonMode(bool value);
  bool MenuOpen() const { return track_.MenuOpen; }
  // After a menu was asked to open; when it has closed (also at once when none could open).
  TNotifyEvent OnShowTrackMenu, OnHideTrackMenu;

  bool CanMenuTrack(int X, int Y);
  TRect GetNewTrackButtonRect() const;
  // Opens the menus; a button whose menus open nothing is released at once.
  void TrackMenu();
  void OnImagesMenuChanged() { Repaint(); }

  void GetSkinData() override;
  void Dispatch(TMessage& message) override;
  void WndProc(TMessage& message) override;

 protected:
  void CreateButtonImage(TBitmap* B, const TRect& R, bool ADown, bool AMouseIn) override;
  void DrawContent(TCanvas* canvas, const TRect& R, bool pressed, bool glyphDown, bool mouseIn) override;
  void CreateControlDefaultImage(TBitmap* B) override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  void Notification(TComponent* component, TOperation operation) override;

 private:
  // The track part of tool-button records and of an unskinned button: the right 15 pixels.
  TRect ToolTrackPart() const;
  void CreateToolButtonImage(TBitmap* B, bool stretched);
  void OpenFromInput();
  void MenuClosed(bool grid);
  void RunOnClick();

  SkinMenuButtons::TspMenuTrack track_{*this};
  TRect trackButtonRect_{};
};

class TspSkinMenuSpeedButton : public TspSkinSpeedButton {
 public:
  explicit TspSkinMenuSpeedButton(TComponent* owner);

  bool NewStyle() const { return newStyle_; }
  void SetNewStyle(bool value);
  TspTrackPosition TrackPosition() const { return trackPosition_; }
  void SetTrackPosition(TspTrackPosition value);
  TspSkinImagesMenu* SkinImagesMenu() const { return track_.SkinImagesMenu(); }
  void SetSkinImagesMenu(TspSkinImagesMenu* value) { track_.SetSkinImagesMenu(value); }
  bool UseImagesMenuImage() const { return track_.UseImagesMenuImage; }
  void SetUseImagesMenuImage(bool value) { track_.UseImagesMenuImage = value; }
  bool UseImagesMenuCaption() const { return track_.UseImagesMenuCaption; }
  void SetUseImagesMenuCaption(bool value) { track_.UseImagesMenuCaption = value; }
  TspSkinPopupMenu* SkinPopupMenu() const { return track_.SkinPopupMenu(); }
  void SetSkinPopupMenu(TspSkinPopupMenu* value) { track_.SetSkinPopupMenu(value); }
  bool TrackButtonMode() const { return track_.TrackButtonMode; }
  void SetTrackButtonMode(bool value);
  bool MenuOpen() const { return track_.MenuOpen; }
  // After a menu was asked to open; when it has closed (also at once when none could open).
  TNotifyEvent OnShowTrackMenu, OnHideTrackMenu;

  bool CanMenuTrack(int X, int Y);
  TRect GetNewTrackButtonRect() const;
  void TrackMenu();
  void OnImagesMenuChanged() { Repaint(); }
  // Draws any button record of the skin as a face of R's size at R's top-left corner.
  void DrawResizeButton(const TspDataSkinButtonControl* record, TCanvas* C, const TRect& R, bool AActive, bool ADown);

  void GetSkinData() override;
  void Dispatch(TMessage& message) override;

 protected:
  void Paint() override;
  void CreateButtonImage(TBitmap* B, const TRect& R, bool ADown, bool AMouseIn) override;
  void DrawContent(TCanvas* canvas, const TRect& R, bool pressed, bool glyphDown, bool mouseIn) override;
  void CreateControlDefaultImage(TBitmap* B) override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  void Notification(TComponent* component, TOperation operation) override;

 private:
  // The 15-pixel strip: at the bottom for a new-style button with sptpBottom, else at the right.
  TRect Strip() const;
  TRect ToolTrackPart() const;
  TRect ContentRect(const TRect& client) const;
  void CreateToolButtonImage(TBitmap* B, bool stretched, bool ADown, bool AMouseIn);
  void CreateNewStyleSkinImage(TBitmap* B, bool ADown, bool AMouseIn);
  void CreateNewStyleDefaultImage(TBitmap* B);
  const TspDataSkinButtonControl* ButtonRecord(const char* name) const;
  bool NewStyleBlank() const;
  void DrawRecordMarker(TCanvas* canvas, bool ADown, bool AMouseIn);
  void MenuClosed(bool grid);

  SkinMenuButtons::TspMenuTrack track_{*this};
  TRect trackButtonRect_{};
  bool newStyle_ = false;
  TspTrackPosition trackPosition_ = sptpRight;
};
