// What the labels that read a "stdlabel" record share: the record's font fields and the skin side
// of the label (the skin it follows, the record found in it, the relay's operations).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "skin/controls/SkinClient.h"
#include "skin/data/Forward.h"
#include "vcl/Forward.h"
#include "vcl/GraphicsObjects.h"

namespace SkinControls {

// The font fields a label copies from a "stdlabel" record.
struct TspLabelRecordFont {
  bool present = false;
  std::string name;
  TFontStyles style{};
  int height = 0;
  TColor color = clBlack;
  TColor activeColor = clBlack;

  // Record index -1 without a loaded skin; the fields stay absent for a record of another class.
  int Read(const TspSkinData* skin, const std::string& recordName);
};

// The skin side of a label: `self` is the label as a component, which forwards its removal
// notifications to SkinRemoved.
class TspLabelSkinClient : public TspSkinClient {
 public:
  explicit TspLabelSkinClient(TComponent* self) : defaultFont_(std::make_unique<TFont>()), self_(*self) {}
  ~TspLabelSkinClient() override;
  TspLabelSkinClient(const TspLabelSkinClient&) = delete;
  TspLabelSkinClient& operator=(const TspLabelSkinClient&) = delete;

  TspSkinData* SkinData() const { return skinData_; }
  // The record's face, height and style where the label takes them from it.
  bool UseSkinFont = true;
  // The font without a record (and, with UseSkinFont, in place of the label's own).
  TFont* DefaultFont() const { return defaultFont_.get(); }
  void SetDefaultFont(const TFont* value) { defaultFont_->Assign(value); }
  // Stores the skin and watches it, so that one freed by any owner is forgotten; a skin that is
  // not none is applied at once.
  void SetSkinData(TspSkinData* value);
  std::string SkinDataName = "stdlabel";
  // Looks the record up again and copies its font.
  void GetSkinData() { recordIndex_ = recordFont_.Read(skinData_, SkinDataName); }
  int SkinRecordIndex() const { return recordIndex_; }

  TspSkinData* ClientSkinData() const override { return skinData_; }
  void ClientBeforeChangeSkinData() override {}
  void ClientSetSkinData(TspSkinData* value) override { SetSkinData(value); }
  std::string ClientRecordName() const override { return SkinDataName; }
  bool ClientRecordFits(const TspDataSkinControl& record) const override;

 protected:
  // The skin that went is forgotten with its record.
  void SkinRemoved(const TComponent* component);
  // The text font of the standard and text labels: without a record the default font (with
  // `useSkinFont`) or the label's own; with one, the record's face and colour where it lends them
  // and the flags ask for them, else the label's own; the character set of the skin's text table,
  // else the default font's.
  void ApplyTextFont(TFont* font, bool useSkinFont, bool useSkinColor, const TFont* defaultFont,
                     const TFont* ownFont) const;
  // Draws through `draw`, which draws the text into the rectangle it is given in `font`'s
  // colour: once in `rect` when `plain` (an enabled label, or a measure), else embossed: a
  // highlight one pixel down and right under the shadow, in the skin's colours while a record is
  // in use; on a dark face, once, in the font's colour dimmed halfway to the face. The font's
  // colour is given back.
  void DrawPlainOrEmbossed(TFont* font, bool plain, const TRect& rect,
                           const std::function<void(const TRect&)>& draw) const;

  std::unique_ptr<TFont> defaultFont_;
  TspSkinData* skinData_ = nullptr;
  int recordIndex_ = -1;
  TspLabelRecordFont recordFont_;

 private:
  TComponent& self_;
};

}  // namespace SkinControls
