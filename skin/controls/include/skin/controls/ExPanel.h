// The skinned expandable panel: a container whose caption bar carries a close button and a roll
// button that rolls it up to its caption bar, or sideways to a narrow strip with the caption
// written bottom to top; drawn from an "expanel" record or a built-in look.
#pragma once

#include <array>
#include <memory>

#include "skin/controls/CaptionImage.h"
#include "skin/controls/SkinControl.h"
#include "skin/data/ControlRecords.h"
#include "vcl/ImgList.h"

enum TspExPanelRollKind { rkRollVertical, rkRollHorizontal };

class TspSkinExPanel : public TspSkinCustomControl, public SkinControls::TspCaptionImageProperties<TspSkinExPanel> {
 public:
  explicit TspSkinExPanel(TComponent* owner);
  ~TspSkinExPanel() override;

  bool ClientRecordFits(const TspDataSkinControl& record) const override;

  // The unrolled width while rolled sideways, the unrolled height while rolled up; else 0.
  int RealWidth = 0;
  int RealHeight = 0;
  bool ShowRollButton() const { return showRollButton_; }
  void SetShowRollButton(bool value);
  bool ShowCloseButton() const { return showCloseButton_; }
  void SetShowCloseButton(bool value);
  int DefaultCaptionHeight() const { return defaultCaptionHeight_; }
  void SetDefaultCaptionHeight(int value);
  bool RollState() const { return rollState_; }
  void SetRollState(bool value);
  TspExPanelRollKind RollKind() const { return rollKind_; }
  void SetRollKind(TspExPanelRollKind value);
  TNotifyEvent OnChangeRollState;
  TNotifyEvent OnClose;

  // Hides the panel; fires OnClose at run time.
  void Close();
  // The strip's width when rolled sideways and its height when rolled up.
  int GetRollWidth() const;
  int GetRollHeight() const;
  // The two caption buttons' rectangles as last drawn (close, roll); empty when not shown.
  TRect ButtonRect(int index) const { return buttons_[std::size_t(index)].rect; }
  bool ButtonHot(int index) const { return buttons_[std::size_t(index)].hot; }
  bool ButtonDown(int index) const { return buttons_[std::size_t(index)].down; }

  void SetBounds(int left, int top, int width, int height) override;
  void AdjustClientRect(TRect& R) override;
  void CalcSize(int& W, int& H) override;
  void GetSkinData() override;
  void ChangeSkinData() override;
  void Dispatch(TMessage& message) override;

 protected:
  void Notification(TComponent* component, TOperation operation) override;
  void CreateControlDefaultImage(TBitmap* B) override;
  void CreateControlSkinImage(TBitmap* B) override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;

 private:
  struct CaptionButton {
    TRect rect{};
    bool hot = false;
    bool down = false;
  };
  enum { kClose = 0, kRoll = 1 };

  void HideControls();
  void ShowControls();
  void TestActive(int x, int y);
  void DrawButton(TCanvas* canvas, int index);
  void DrawRotatedCaption(TCanvas* canvas, const TRect& r, int bottomGap);
  void DrawCaption(TCanvas* canvas, TRect r);
  bool Rolled(TspExPanelRollKind kind) const { return rollState_ && rollKind_ == kind; }

  bool showRollButton_ = true;
  bool showCloseButton_ = true;
  int defaultCaptionHeight_ = 21;
  bool rollState_ = false;
  TspExPanelRollKind rollKind_ = rkRollVertical;

  std::array<CaptionButton, 2> buttons_{};
  int hot_ = -1;
  int pressed_ = -1;
  bool updating_ = false;
  int savedMaxWidth_ = 0, savedMinWidth_ = 0, savedMaxHeight_ = 0, savedMinHeight_ = 0;
  // The record, while the control's record is an "expanel" one (the skin outlives it or tells it).
  const TspDataSkinExPanelControl* record_ = nullptr;
};
