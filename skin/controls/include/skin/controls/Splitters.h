// The three skinned splitters: TspSkinSplitter (the class library's splitter with a skinned face),
// TspCustomSplitter (the skin library's own, resizing its neighbour live, snapping it closed and
// ending on Escape) and TspSkinSplitterEx (that one with the skinned face).
#pragma once

#include <string>

#include "skin/controls/SkinControl.h"
#include "vcl/Splitter.h"

class TspDataSkinSplitterControl;
class TspSkinData;

namespace SkinControls {
// The "splitter" record a splitter draws from, looked up again before each use.
struct SplitterFace {
  int RecordIndex = -1;
  const TspDataSkinSplitterControl* Record = nullptr;
  TBitmap* Picture = nullptr;

  void Lookup(TspSkinData* skin, const std::string& name);
  // A splitter record with its picture: the skinned face shows.
  bool Drawable() const { return Record && Picture; }
  // The thickness a record gives (its "skinrect" across the splitter), else `defaultSize`.
  int Thickness(TAlign align, int defaultSize) const;
  // The strip with the gripper centred on it, at (0, 0) of `canvas`.
  void Paint(TCanvas* canvas, int width, int height, TAlign align) const;
};
}  // namespace SkinControls

class TspSkinSplitter : public TSplitter, public TspSkinClient {
 public:
  explicit TspSkinSplitter(TComponent* owner);
  ~TspSkinSplitter() override;

  bool Transparent() const { return transparent_; }
  void SetTransparent(bool value);
  int DefaultSize = 10;
  const std::string& SkinDataName() const { return skinDataName_; }
  void SetSkinDataName(const std::string& value) { skinDataName_ = value; }
  TspSkinData* SkinData() const { return skinData_; }
  // Plain skin operations: the form reaches them through the skin-client interface.
  void SetSkinData(TspSkinData* value);
  void ChangeSkinData();
  void GetSkinData();
  int SkinRecordIndex() const { return face_.RecordIndex; }

  TspSkinData* ClientSkinData() const override { return skinData_; }
  void ClientBeforeChangeSkinData() override { face_ = {}; }
  void ClientChangeSkinData() override { ChangeSkinData(); }
  void ClientSetSkinData(TspSkinData* value) override { SetSkinData(value); }
  std::string ClientRecordName() const override { return skinDataName_; }
  bool ClientRecordFits(const TspDataSkinControl& record) const override;

 protected:
  void Paint() override;
  void RequestAlign() override;
  void Notification(TComponent* component, TOperation operation) override;

 private:
  bool transparent_ = false;
  std::string skinDataName_ = "vsplitter";
  TspSkinData* skinData_ = nullptr;
  SkinControls::SplitterFace face_;
};

class TspCustomSplitter : public TspSkinControl {
 public:
  explicit TspCustomSplitter(TComponent* owner);
  ~TspCustomSplitter() override;

  bool AutoSnap = true;
  int MinSize() const { return minSize_; }
  void SetMinSize(int value) { minSize_ = value < 0 ? 0 : value; }
  // True between a press that found a neighbour and the release, Escape or a lost capture.
  bool Sizing() const { return control_ != nullptr; }
  // Hides TControl's size event, as the class library's splitter does.
  TSplitterCanResizeEvent OnCanResize;
  TNotifyEvent OnMoved;
  TNotifyEvent OnPaint;

  void Dispatch(TMessage& message) override;

 protected:
  using TControl::CanResize;
  virtual bool CanResize(int& newSize);
  // CanResize, then AutoSnap closes a neighbour dragged to MinSize or less.
  virtual bool DoCanResize(int& newSize);
  // Fills the splitter with its Color: a face left unpainted would show stale pixels.
  void Paint() override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  void RequestAlign() override;
  void Notification(TComponent* component, TOperation operation) override;
  // Ends a drag: the neighbour is forgotten, the borrowed OnKeyDown goes back, OnMoved fires.
  virtual void StopSizing();

 private:
  void CalcSplitSize(int x, int y, int& newSize, int& split) const;
  void UpdateControlSize();
  void FocusKeyDown(TObject* sender, WORD& key, TShiftState shift);
  // Hands OnKeyDown back to the active control, when it is still there.
  void GiveKeysBack();

  int minSize_ = 30;
  TWinControl* activeControl_ = nullptr;
  TKeyEvent oldKeyDown_;
  TControl* control_ = nullptr;
  TPoint downPos_{};
  int maxSize_ = 0;
  int newSize_ = 0;
  int oldSize_ = -1;
  int split_ = 0;
};

class TspSkinSplitterEx : public TspCustomSplitter {
 public:
  explicit TspSkinSplitterEx(TComponent* owner);

  int DefaultSize = 10;
  void GetSkinData() override;
  void ChangeSkinData() override;
  bool ClientRecordFits(const TspDataSkinControl& record) const override;

 protected:
  void Paint() override;

 private:
  SkinControls::SplitterFace face_;
};
