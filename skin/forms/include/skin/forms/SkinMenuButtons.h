// The menu buttons: a push button and a speed button that drop down a skinned popup menu or an
// image grid, from the whole button or from a 15-pixel track part, pressed while the menu is open.
#pragma once

#include <functional>
#include <string>

#include "skin/controls/Button.h"
#include "skin/controls/SpeedButton.h"
#include "skin/data/Forward.h"
#include "skin/forms/Forward.h"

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

// The menu-button half over a push or a speed button (`Button`, whose own base is `Control`): the
// menus and their options, the events, the track part, and opening and closing.
template <class Button, class Control>
class TspMenuButtonOf : public Button {
 public:
  // How the button comes up when its images grid closes: the push button redraws (morphing back)
  // before its hide event, the speed button fires the event first and then repaints.
  enum class TspGridClose { RedrawThenEvent, EventThenRepaint };

  TspMenuButtonOf(TComponent* owner, TspGridClose gridClose);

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
  void OnImagesMenuChanged() { this->Repaint(); }

  void GetSkinData() override;
  void Dispatch(TMessage& message) override;

 protected:
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  void Notification(TComponent* component, TOperation operation) override;

  // The track part where the record's own cannot serve: tool-button records and no record.
  virtual TRect ToolTrackPart() const = 0;
  // The record's track rectangle, read after the button's own skin lookup.
  void ReadTrackButtonRect();
  // Pressed by a key or the mouse: down, and the menus open.
  void OpenFromInput();
  void MenuClosed(bool grid);
  // The face of the button's own record: while the menu is open in track mode, the hot face with
  // its track part pressed; the marker, where the record has one, on the track part.
  void CreateRecordFace(TBitmap* B, const TRect& R, bool ADown, bool AMouseIn);
  // A tool-button face: background, caption font and colour, the focus frame when `focused`,
  // content and marker, from the state given.
  void CreateToolFace(TBitmap* B, bool stretched, const TspToolFaceState& look, bool down, bool focused);
  // Whether a pressed built-in face shifts its content: the push button only in track mode, the
  // speed button always; never while the menu is open.
  enum class TspPressedShift { InTrackMode, Always };
  // The built-in face: the split or whole frame, content and arrow.
  void CreateDefaultFace(TBitmap* B, bool focused, TspPressedShift shift);

  TspMenuTrack track_{*this};
  TRect trackButtonRect_{};

 private:
  TspGridClose gridClose_;
};

extern template class TspMenuButtonOf<TspSkinButton, TspSkinCustomControl>;
extern template class TspMenuButtonOf<TspSkinSpeedButton, TspGraphicSkinCustomControl>;

}  // namespace SkinMenuButtons

class TspSkinMenuButton : public SkinMenuButtons::TspMenuButtonOf<TspSkinButton, TspSkinCustomControl> {
 public:
  explicit TspSkinMenuButton(TComponent* owner);

  void Dispatch(TMessage& message) override;
  void WndProc(TMessage& message) override;

 protected:
  void CreateButtonImage(TBitmap* B, const TRect& R, bool ADown, bool AMouseIn) override;
  void DrawContent(TCanvas* canvas, const TRect& R, bool pressed, bool glyphDown, bool mouseIn) override;
  void CreateControlDefaultImage(TBitmap* B) override;
  // The right 15 pixels.
  TRect ToolTrackPart() const override;

 private:
  void RunOnClick();
};

class TspSkinMenuSpeedButton : public SkinMenuButtons::TspMenuButtonOf<TspSkinSpeedButton, TspGraphicSkinCustomControl> {
 public:
  explicit TspSkinMenuSpeedButton(TComponent* owner);

  bool NewStyle() const { return newStyle_; }
  void SetNewStyle(bool value);
  TspTrackPosition TrackPosition() const { return trackPosition_; }
  void SetTrackPosition(TspTrackPosition value);
  // Draws any button record of the skin as a face of R's size at R's top-left corner.
  void DrawResizeButton(const TspDataSkinButtonControl* record, TCanvas* C, const TRect& R, bool AActive, bool ADown);

  void GetSkinData() override;
  // Down, and the menus open, as a press on the track part does.
  void PressByKeys() override { OpenFromInput(); }

 protected:
  void Paint() override;
  void CreateButtonImage(TBitmap* B, const TRect& R, bool ADown, bool AMouseIn) override;
  void DrawContent(TCanvas* canvas, const TRect& R, bool pressed, bool glyphDown, bool mouseIn) override;
  void CreateControlDefaultImage(TBitmap* B) override;
  // The 15-pixel strip: at the bottom for a new-style button with sptpBottom, else at the right.
  TRect ToolTrackPart() const override;

 private:
  TRect ContentRect(const TRect& client) const;
  void CreateNewStyleSkinImage(TBitmap* B, bool ADown, bool AMouseIn);
  void CreateNewStyleDefaultImage(TBitmap* B);
  const TspDataSkinButtonControl* ButtonRecord(const char* name) const;
  bool NewStyleBlank() const;

  bool newStyle_ = false;
  TspTrackPosition trackPosition_ = sptpRight;
};
