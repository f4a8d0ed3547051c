// The skinned scroll panel: a container whose children scroll along one axis with two arrows in
// its non-client area (click, repeat, hovering), and with the arrow keys and the wheel when it may
// take the focus; its background is the client piece of its record, tiled or stretched.
#pragma once

#include "skin/controls/ScrollArrows.h"
#include "skin/controls/SkinControl.h"

class TspDataSkinCustomControl;

enum TspScrollType { stHorizontal, stVertical };

class TspSkinScrollPanel : public TspSkinControl {
 public:
  explicit TspSkinScrollPanel(TComponent* owner);
  ~TspSkinScrollPanel() override;

  bool CanFocused = false;
  bool HotScroll() const { return arrows_.HotScroll; }
  void SetHotScroll(bool value) { arrows_.HotScroll = value; }
  bool AutoSize() const { return autoSize_; }
  // On: the cross dimension fits the children at once.
  void SetAutoSize(bool value);
  TspScrollType ScrollType() const { return scrollType_; }
  // A change forgets the scroll state and hides the arrows; the children stay where they are.
  void SetScrollType(TspScrollType value);
  int ScrollOffset() const { return arrows_.ScrollOffset(); }
  void SetScrollOffset(int value) { arrows_.SetScrollOffset(value); }
  int ScrollTimerInterval() const { return arrows_.ScrollTimerInterval(); }
  void SetScrollTimerInterval(int value) { arrows_.SetScrollTimerInterval(value); }

  const SkinControls::TspScrollArrows& Scrolling() const { return arrows_; }
  // Scrolls to `value` and computes the range again.
  void SetPosition(int value);
  // One step backward or forward.
  void ScrollStep(bool forward) { arrows_.Step(forward); }
  // The background record in use (a nine-part record with a picture), or null.
  const TspDataSkinCustomControl* BackgroundRecord() const { return background_; }

  bool ClientRecordFits(const TspDataSkinControl& record) const override;
  void GetSkinData() override;
  void ChangeSkinData() override;
  void AdjustClientRect(TRect& R) override;
  void SetBounds(int left, int top, int width, int height) override;
  void WndProc(TMessage& message) override;
  void Dispatch(TMessage& message) override;

 protected:
  void Loaded() override;
  void Paint() override;
  void CreateControlDefaultImage(TBitmap* B) override;
  void CreateControlSkinImage(TBitmap* B) override { CreateControlDefaultImage(B); }
  void AlignControls(TControl* control, TRect& rect) override;
  void KeyDown(WORD& key, TShiftState shift) override;
  void Notification(TComponent* component, TOperation operation) override;

 private:
  void MoveContent(int delta);
  TBitmap* BackgroundPicture() const;

  bool autoSize_ = false;
  TspScrollType scrollType_ = stHorizontal;
  const TspDataSkinCustomControl* background_ = nullptr;
  SkinControls::TspScrollArrows arrows_{*this, [this](int delta) { MoveContent(delta); }};
};
