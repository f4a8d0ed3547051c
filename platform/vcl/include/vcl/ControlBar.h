// TCustomControlBar and TControlBar: a container that arranges its children in bands on rows, each
// band a child with an 11-pixel grip zone at its left and 2 pixels around it, dragged by the grip
// to another place or row, over a plain or tiled background and a non-client bevel.
#pragma once

#include <functional>
#include <memory>

#include "vcl/NonClientBevel.h"
#include "vcl/Picture.h"

enum TBandPaintOption { bpoGrabber, bpoFrame };
using TBandPaintOptions = TSet<TBandPaintOption>;

// May refuse the drag of a band.
using TBandDragEvent = std::function<void(TObject* sender, TControl* control, bool& drag)>;
// May change the room around a band, its preferred size and the rows it takes.
using TBandInfoEvent =
    std::function<void(TObject* sender, TControl* control, TRect& insets, int& preferredSize, int& rowCount)>;
// May change where a dragged band lands.
using TBandMoveEvent = std::function<void(TObject* sender, TControl* control, TRect& rect)>;
// May paint a band itself and turn the classic grip or frame off.
using TBandPaintEvent = std::function<void(TObject* sender, TControl* control, TCanvas* canvas, TRect& rect,
                                           TBandPaintOptions& options)>;

class TCustomControlBar : public TNonClientBevelled<TCustomControl> {
 public:
  // The grip zone at a band's left and the room on its other sides.
  static constexpr int kGripZone = 11;
  static constexpr int kBandMargin = 2;

  explicit TCustomControlBar(TComponent* owner);
  ~TCustomControlBar() override;

  bool AutoDrag() const { return autoDrag_; }
  void SetAutoDrag(bool value) { autoDrag_ = value; }
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool value);
  int RowSize() const { return rowSize_; }
  void SetRowSize(int value);
  bool RowSnap() const { return rowSnap_; }
  void SetRowSnap(bool value);
  int BorderWidth() const { return borderWidth_; }
  void SetBorderWidth(int value);
  TPicture* Picture() const { return picture_.get(); }
  void SetPicture(const TPicture* value) { picture_->Assign(value); }

  TBandDragEvent OnBandDrag;
  TBandInfoEvent OnBandInfo;
  TBandMoveEvent OnBandMove;
  TBandPaintEvent OnBandPaint;
  TNotifyEvent OnPaint;

  // A band's rectangle: the child's bounds with the grip zone and the margins.
  static TRect BandRect(const TControl* control);
  // The number of rows the bands take now.
  int RowCount() const { return rowCount_; }
  void AdjustClientRect(TRect& rect) override;

 protected:
  void CreateParams(TCreateParams& params) override;
  void AlignControls(TControl* control, TRect& rect) override;
  void Paint() override;
  virtual void PaintControlFrame(TCanvas* canvas, TControl* control, const TRect& rect);
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;

 private:
  void PictureChanged(TObject*);
  void AdjustSize();

  bool autoDrag_ = true;
  bool autoSize_ = false;
  int rowSize_ = 26;
  bool rowSnap_ = true;
  int borderWidth_ = 0;
  std::unique_ptr<TPicture> picture_;
  int rowCount_ = 0;
  int rowsExtent_ = 0;
  bool arranging_ = false;
  TControl* dragging_ = nullptr;
  TPoint grab_{};  // the press point inside the dragged band
};

class TControlBar : public TCustomControlBar {
 public:
  explicit TControlBar(TComponent* owner) : TCustomControlBar(owner) {}
};
