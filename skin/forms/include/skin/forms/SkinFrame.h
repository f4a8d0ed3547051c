// TspSkinFrame: a skin component on a class-library frame that paints the frame's background from
// its skin's form picture and hands a second skin to every skinned control the frame owns.
#pragma once

#include "skin/forms/SkinObjects.h"
#include "vcl/Forms.h"

class TspSkinFrame : public TspSkinComponent {
 public:
  // On a frame, the component puts NewWndProc in front of the frame's WindowProc; any other owner
  // gets nothing painted and its controls are never re-skinned.
  explicit TspSkinFrame(TComponent* owner);
  // Gives the frame its own window procedure back.
  ~TspSkinFrame() override;

  TFrame* Frame() const { return frame_; }
  // Also forgets the skin when it goes.
  void SetSkinData(TspSkinData* value) override;
  bool DrawBackground = true;
  TspSkinData* CtrlsSkinData() const { return ctrlsSkinData_; }
  // A new skin goes to the frame's controls at once; the same one again changes nothing.
  void SetCtrlsSkinData(TspSkinData* value);
  // Hands CtrlsSkinData to each skinned control `frame` owns that is on another skin.
  void UpdateSkinCtrls(TWinControl* frame);

  void NewWndProc(TMessage& message);
  // The frame's client area from the skin's form picture, or the button-face colour.
  void PaintBG(HDC dc);
  void ChangeSkinData() override;
  bool IsFrameSkin() const override { return true; }
  // WM_CHECKPARENTBG to every windowed control among the component's own components.
  void CheckControlsBackground();

 protected:
  void Notification(TComponent* component, TOperation operation) override;

 private:
  void FillClient(HDC dc, const TRect& client);
  void PaintImage(HDC dc, TBitmap* image, const TRect& source, const TRect& client);

  TFrame* frame_ = nullptr;
  TWndMethod savedWndProc_;
  TspSkinData* ctrlsSkinData_ = nullptr;
};
