// The clickable windowless labels: a picture and a label that open a link through the launcher,
// and a flat button label showing a glyph or image with its caption; the two labels are re-skinned
// by the form's relay through their plain skin operations.
#pragma once

#include <string>

#include "skin/controls/ButtonLayout.h"
#include "skin/controls/LabelSkinClient.h"
#include "skin/data/Forward.h"
#include "vcl/ExtCtrls.h"
#include "vcl/StdCtrls.h"

// A picture that opens its URL when clicked, even an empty one.
class TspSkinLinkImage : public TImage {
 public:
  explicit TspSkinLinkImage(TComponent* owner);

  std::string URL;
  void Click() override;
};

// Underlined text in the record's font, its active colour under the mouse, opening URL when
// clicked (an empty URL opens nothing).
class TspSkinLinkLabel : public TCustomLabel, public SkinControls::TspLabelSkinClient {
 public:
  explicit TspSkinLinkLabel(TComponent* owner);
  ~TspSkinLinkLabel() override;

  bool UseUnderLine() const { return useUnderLine_; }
  void SetUseUnderLine(bool value);
  TColor DefaultActiveFontColor = TColor(0xFF0000);
  std::string URL;

  void ChangeSkinData();
  bool Hot() const { return hot_; }

  void Click() override;
  void Dispatch(TMessage& message) override;

  void ClientChangeSkinData() override { ChangeSkinData(); }

 protected:
  void DoDrawText(TRect& rect, UINT flags) override;
  void Notification(TComponent* component, TOperation operation) override;

 private:
  bool useUnderLine_ = true;
  bool hot_ = false;
};

// A flat button face without a frame: glyph (or image) and caption, the active text colour under
// the mouse, the content shifted while pressed; the web style underlines instead of shifting.
class TspSkinButtonLabel : public TGraphicControl,
                           public SkinControls::TspLabelSkinClient,
                           public SkinControls::TspButtonGlyphProperties<TspSkinButtonLabel> {
 public:
  explicit TspSkinButtonLabel(TComponent* owner);
  ~TspSkinButtonLabel() override;

  TCustomImageList* ImageList() const { return imageList_; }
  void SetImageList(TCustomImageList* value);
  int ImageIndex() const { return imageIndex_; }
  void SetImageIndex(int value);
  bool WebStyle() const { return webStyle_; }
  void SetWebStyle(bool value);
  TColor DefaultActiveFontColor = TColor(0xFF0000);
  // Copies the font and repaints.
  void SetDefaultFont(const TFont* value);

  // Looks the record up and copies its font; painting uses the copy until the next call.
  void ChangeSkinData();
  bool Hot() const { return hot_; }
  bool Pressed() const { return pressed_; }
  // The glyph of the strip the current state shows, counted from 1.
  int GlyphNumber() const;

  void Dispatch(TMessage& message) override;

  void ClientChangeSkinData() override { ChangeSkinData(); }

 protected:
  void Paint() override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  void Notification(TComponent* component, TOperation operation) override;

 private:
  TCustomImageList* imageList_ = nullptr;
  int imageIndex_ = -1;
  bool webStyle_ = false;
  bool hot_ = false;
  bool pressed_ = false;
};
