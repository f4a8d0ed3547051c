// The skinned header control: the class library's header control drawing every section itself
// from a skinned button record (normal, hot or pressed) or a flat built-in look, with hot tracking
// and a click event per section.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "skin/controls/HeaderSection.h"
#include "skin/controls/SkinClientOf.h"
#include "vcl/HeaderControl.h"

class TspSkinData;

using TspCustomDrawSkinSectionEvent = std::function<void(THeaderControl* HeaderControl, THeaderSection* Section,
                                                         const TRect& Rect, bool Active, bool Pressed, TCanvas* Cnvs)>;

class TspSkinHeaderControl : public THeaderControl, public TspSkinClientOf<TspSkinHeaderControl> {
 public:
  explicit TspSkinHeaderControl(TComponent* owner);
  ~TspSkinHeaderControl() override;

  TspSkinData* SkinData() const { return skinData_; }
  void SetSkinData(TspSkinData* value);
  std::string SkinDataName = "resizebutton";
  TFont* DefaultFont() const { return defaultFont_.get(); }
  void SetDefaultFont(const TFont* value);
  // The height without a record, when not 0.
  int DefaultHeight() const { return defaultHeight_; }
  void SetDefaultHeight(int value);
  bool UseSkinFont = true;
  TSectionNotifyEvent OnSkinSectionClick;
  // Draws a section's caption in place of the built-in one.
  TspCustomDrawSkinSectionEvent OnDrawSkinSection;

  void GetSkinData();
  void ChangeSkinData();
  int SkinRecordIndex() const { return recordIndex_; }
  // The section under the pointer and the one shown pressed, -1 for none.
  int HotSection() const { return hot_; }
  int PressedSection() const { return pressed_ && hot_ == downSection_ ? hot_ : -1; }
  // The rectangle of the section shown at `index`.
  TRect GetSkinItemRect(int index);

  void SetBounds(int left, int top, int width, int height) override;

  bool ClientRecordFits(const TspDataSkinControl& record) const override;

  void WndProc(TMessage& message) override;
  void Dispatch(TMessage& message) override;

 protected:
  void Notification(TComponent* component, TOperation operation) override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;

 private:
  // The skin's height when its faces do not stretch vertically, else 0.
  int FixedHeight() const;
  int SectionAt(int x, int y);
  std::vector<int> Order();
  void PaintSections(HDC dc);
  void DrawSkinSection(TCanvas* canvas, int index, bool active, bool pressed, const TRect& rect);

  TspSkinData* skinData_ = nullptr;
  int recordIndex_ = -1;
  SkinControls::HeaderSkin skin_;
  std::unique_ptr<TFont> defaultFont_;
  int defaultHeight_ = 0;
  int hot_ = -1;
  // The left button went down on a section (not a divider) of a button-style header.
  bool pressed_ = false;
  int downSection_ = -1;
  std::vector<int> downOrder_;
  bool onDivider_ = false;
};
