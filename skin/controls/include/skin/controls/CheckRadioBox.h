// TspSkinCheckRadioBox, check box and radio box alike: Radio picks the behaviour, the record the
// look; boxes of one non-zero GroupIndex on a parent exclude each other. A flat box shows only its
// check image and caption over the parent; a full one the record's face, morphing to its active
// look while hovered or focused.
#pragma once

#include <vector>

#include "skin/controls/MorphTimer.h"
#include "skin/controls/SkinControl.h"
#include "skin/data/SkinTypes.h"
#include "skin/draw/MorphFactor.h"
#include "vcl/Forward.h"
#include "vcl/ImgList.h"
#include "vcl/StdCtrls.h"

class TspSkinCheckRadioBox : public TspSkinCustomControl {
 public:
  explicit TspSkinCheckRadioBox(TComponent* owner);
  ~TspSkinCheckRadioBox() override;

  bool WordWrap() const { return wordWrap_; }
  void SetWordWrap(bool value);
  bool AllowGrayed() const { return allowGrayed_; }
  void SetAllowGrayed(bool value);
  TCheckBoxState State() const { return state_; }
  void SetState(TCheckBoxState value);
  TCustomImageList* Images() const { return images_; }
  void SetImages(TCustomImageList* value);
  int ImageIndex() const { return imageIndex_; }
  void SetImageIndex(int value);
  bool CanFocused() const { return canFocused_; }
  void SetCanFocused(bool value);
  bool Radio() const { return radio_; }
  void SetRadio(bool value);
  bool Checked() const { return checked_; }
  void SetChecked(bool value);
  int GroupIndex = 0;
  bool Flat() const { return flat_; }
  void SetFlat(bool value);

  bool MouseOver() const { return mouseOver_; }
  double MorphFactor() const { return morphFactor_; }
  bool IsMorphing() const { return morph_.Running(); }
  bool IsFocused();
  bool EnableMorphing() const;
  // The user's toggle: a check box flips, a radio box only checks.
  void SetCheckState();

  bool ClientRecordFits(const TspDataSkinControl& record) const override;
  void GetSkinData() override;
  void ChangeSkinData() override;
  void CheckParentBackground() override;
  void CalcSize(int& W, int& H) override;
  void WndProc(TMessage& message) override;
  void Dispatch(TMessage& message) override;
  // Radios of one non-zero GroupIndex share one Tab stop, the checked one's (each is a stop while
  // none is checked); a check box, or a radio outside a group, is a stop of its own.
  void UpdateGroupTabStops();

 protected:
  bool UsesMask() const override { return !flat_; }
  void Paint() override;
  void CreateControlDefaultImage(TBitmap* B) override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  void ActionChange(TObject* sender, bool checkDefaults) override;
  // The arrows move the focus to the group's next or previous radio, checking it.
  void KeyDown(WORD& key, TShiftState shift) override;
  void Click() override;
  void Notification(TComponent* component, TOperation operation) override;

 private:
  void UnCheckAll();
  bool InGroup() const;
  // This radio's group on its parent in tab order, this one included.
  std::vector<TspSkinCheckRadioBox*> GroupInTabOrder();
  // Focuses and checks the group's next enabled radio; false when this one is not in a group.
  bool StepInGroup(bool forward);
  void FireClick();
  void ReDrawControl();
  void CreateImage(TBitmap* B, const TRect& R, bool active);
  TRect CheckImage() const;
  void DrawFlat(TBitmap* B);
  void DrawDefaultMark(TCanvas* canvas, int h) const;

  bool wordWrap_ = false;
  bool allowGrayed_ = false;
  TCheckBoxState state_ = cbUnchecked;
  TCustomImageList* images_ = nullptr;
  int imageIndex_ = 0;
  bool canFocused_ = true;
  bool radio_ = false;
  bool checked_ = false;
  bool flat_ = true;
  bool mouseOver_ = false;
  bool spacePressed_ = false;  // the Space key went down here and has not come up
  TRect checkImagePlace_{}, textPlace_{};
  TspMorphFactor morphFactor_;
  SkinControls::TspMorphTimer morph_;

  // Copies of the record.
  bool haveRecord_ = false;
  std::string fontName_;
  TFontStyles fontStyle_{};
  int fontHeight_ = 0;
  TColor fontColor_{}, activeFontColor_{}, frameFontColor_{}, unenabledFontColor_{};
  TRect activeSkinRect_{}, checkImageArea_{}, textArea_{};
  TRect checkImageRect_{}, uncheckImageRect_{}, activeCheckImageRect_{}, activeUncheckImageRect_{},
      unenabledCheckImageRect_{}, unenabledUncheckImageRect_{};
  bool morphing_ = false;
  TMorphKind morphKind_ = mkDefault;
};
