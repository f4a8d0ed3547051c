// TCoolBar and its bands (TCoolBand, TCoolBands) over the platform's rebar window class: each band
// holds one windowed control (or none) after a grip, an image and a text; the window lays the bands
// out in rows, and the bar's height follows them with AutoSize.
#pragma once

#include <memory>
#include <string>

#include "vcl/Collection.h"
#include "vcl/Forward.h"
#include "vcl/NonClientBevel.h"

class TCoolBand : public TCollectionItem {
 public:
  explicit TCoolBand(TCollection* collection);
  ~TCoolBand() override;

  // The band's control; it becomes a child of the bar.
  TWinControl* Control() const { return control_; }
  void SetControl(TWinControl* value);
  const std::string& Text() const { return text_; }
  void SetText(const std::string& value);
  int ImageIndex() const { return imageIndex_; }
  void SetImageIndex(int value);
  bool FixedSize() const { return fixedSize_; }
  void SetFixedSize(bool value);
  bool Visible() const { return visible_; }
  void SetVisible(bool value);
  // Starts a new row.
  bool Break() const { return break_; }
  void SetBreak(bool value);
  int Width() const { return width_; }
  void SetWidth(int value);
  int MinHeight() const { return minHeight_; }
  void SetMinHeight(int value);
  int MinWidth() const { return minWidth_; }
  void SetMinWidth(int value);
  std::string GetDisplayName() const override { return text_.empty() ? TCollectionItem::GetDisplayName() : text_; }
  TCoolBar* CoolBar() const;

 private:
  friend class TCoolBar;
  TWinControl* control_ = nullptr;
  std::string text_;
  int imageIndex_ = -1;
  bool fixedSize_ = false;
  bool visible_ = true;
  bool break_ = true;
  int width_ = 0;
  int minHeight_ = 25;
  int minWidth_ = 0;
};

class TCoolBands : public TOwnedCollection {
 public:
  explicit TCoolBands(TCoolBar* owner);
  // The bands go while the collection is still whole: they reach the bar through it.
  ~TCoolBands() override { Clear(); }
  TCoolBand* Add();
  TCoolBand* Items(int index) const { return static_cast<TCoolBand*>(TCollection::Items(index)); }
  // The band holding `control`, or null.
  TCoolBand* FindBand(const TControl* control) const;
  TCoolBar* CoolBar() const { return owner_; }

 protected:
  void Update(TCollectionItem* item) override;

 private:
  TCoolBar* owner_;
};

class TCoolBar : public TNonClientBevelled<TWinControl> {
 public:
  explicit TCoolBar(TComponent* owner);
  ~TCoolBar() override;

  TCoolBands* Bands() const { return bands_.get(); }
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool value);
  // The first band (ID 0) keeps its place; the others may move but not pass it.
  bool FixedOrder() const { return fixedOrder_; }
  void SetFixedOrder(bool value);
  bool ShowText() const { return showText_; }
  void SetShowText(bool value);
  TCustomImageList* Images() const { return images_; }
  void SetImages(TCustomImageList* value);
  bool Vertical() const { return vertical_; }
  void SetVertical(bool value);

  // The room before a band's control: grip, image and text, as the window lays the band out;
  // 0 for no band or a hidden one.
  int GetCaptionSize(const TCoolBand* band);
  // The bands' extent across the bar (rows stacked).
  int BarHeight();
  // Sends every band to the window again (after a property of one changed).
  void UpdateBands();

  void Dispatch(TMessage& message) override;

 protected:
  void CreateParams(TCreateParams& params) override;
  void CreateWnd() override;
  // The window places the bands' controls; aligned children are not laid out here.
  void AlignControls(TControl* control, TRect& rect) override;
  void Notification(TComponent* component, TOperation operation) override;

 private:
  bool Movable(const TCoolBand* band) const;
  void SendBand(int index, UINT message);
  void ReadLayout();
  void FollowHeight();

  std::unique_ptr<TCoolBands> bands_;
  bool autoSize_ = false;
  bool fixedOrder_ = false;
  bool showText_ = true;
  bool vertical_ = false;
  TCustomImageList* images_ = nullptr;
  bool updating_ = false;
};
