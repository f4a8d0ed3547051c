// The record font of the labels and their skin side: watching the skin, the record, the font.
#include "skin/controls/LabelSkinClient.h"

#include "skin/controls/SkinPaint.h"
#include "skin/data/ControlRecords.h"
#include "skin/data/ResourceStrData.h"
#include "skin/data/SkinData.h"
#include "skin/data/WindowRecords.h"
#include "vcl/Component.h"
#include "win32/SysColors.h"
#include "win32/Types.h"

namespace SkinControls {

// `present` is cleared first, so a failed read cannot leave an earlier record's font in force. The
// index is returned even when the record is of another class; callers thus need both the index and
// `present` to know whether the font fields may be used.
int TspLabelRecordFont::Read(const TspSkinData* skin, const std::string& recordName) {
  present = false;
  const int index = LookupRecord(skin, recordName);
  if (index == -1) return index;
  const auto* record = dynamic_cast<const TspDataSkinStdLabelControl*>(skin->ControlRecords[size_t(index)].get());
  if (!record) return index;
  present = true;
  name = record->fontname;
  style = record->fontstyle;
  height = record->fontheight;
  color = record->fontcolor;
  activeColor = record->activefontcolor;
  return index;
}

TspLabelSkinClient::~TspLabelSkinClient() {
  if (skinData_) skinData_->RemoveFreeNotification(&self_);
}

// The old skin is told to stop notifying before the pointer changes. Setting the same skin again
// skips that step but still runs ClientChangeSkinData.
void TspLabelSkinClient::SetSkinData(TspSkinData* value) {
  if (skinData_ && skinData_ != value) skinData_->RemoveFreeNotification(&self_);
  skinData_ = value;
  if (!skinData_) return;
  skinData_->FreeNotification(&self_);
  ClientChangeSkinData();
}

// Called from the labels' Notification for any removed component, hence the comparison. The skin
// is already going, so it is only forgotten, and the cleared index sends later painting to the
// fonts used without a record.
void TspLabelSkinClient::SkinRemoved(const TComponent* component) {
  if (!component || component != skinData_) return;
  skinData_ = nullptr;
  recordIndex_ = -1;
  recordFont_.present = false;
}

bool TspLabelSkinClient::ClientRecordFits(const TspDataSkinControl& record) const {
  return dynamic_cast<const TspDataSkinStdLabelControl*>(&record) != nullptr;
}

// Font and colour are chosen separately: with a record in use, a label may take the record's
// colour and still keep its own typeface.
void TspLabelSkinClient::ApplyTextFont(TFont* font, bool useSkinFont, bool useSkinColor, const TFont* defaultFont,
                                       const TFont* ownFont) const {
  if (recordIndex_ == -1) {
    font->Assign(useSkinFont ? defaultFont : ownFont);
  } else {
    if (useSkinFont && recordFont_.present) {
      font->SetName(recordFont_.name);
      font->SetStyle(recordFont_.style);
      font->SetHeight(recordFont_.height);
    } else {
      font->Assign(ownFont);
    }
    font->SetColor(useSkinColor && recordFont_.present ? recordFont_.color : ownFont->Color());
  }
  const TspResourceStrData* texts = skinData_ ? skinData_->ResourceStrData() : nullptr;
  // Comes last because Assign above also copies the charset.
  font->SetCharset(texts ? TFontCharset(texts->CharSet) : defaultFont->Charset());
}

void TspLabelSkinClient::DrawPlainOrEmbossed(TFont* font, bool plain, const TRect& rect,
                                             const std::function<void(const TRect&)>& draw) const {
  if (plain) {
    draw(rect);
    return;
  }
  const TspSkinData* skin = recordIndex_ != -1 ? skinData_ : nullptr;
  const TColor keep = font->Color();
  // On a dark face a shadow colour vanishes: the text is drawn once, dimmed halfway to the face.
  const COLORREF face = ColorToRGB(SkinColor(skin, &TspSkinColors::cbtnface, clBtnFace));
  // The limit is an average of 96 per channel: grey 64 sums to 192 and counts as dark, grey 96
  // sums to 288 and does not.
  if (GetRValue(face) + GetGValue(face) + GetBValue(face) < 3 * 96) {
    const COLORREF text = ColorToRGB(keep);
    // Mixes 11 parts text with 9 parts face: text 200 on face 40 gives (2200 + 360) / 20 = 128.
    const auto half = [](BYTE a, BYTE b) { return BYTE((a * 11 + b * 9) / 20); };
    font->SetColor(TColor(RGB(half(GetRValue(text), GetRValue(face)), half(GetGValue(text), GetGValue(face)),
                              half(GetBValue(text), GetBValue(face)))));
    draw(rect);
    font->SetColor(keep);
    return;
  }
  // The highlight goes first, one pixel down and right, so that the shadow-coloured text lies on
  // top of it.
  font->SetColor(SkinColor(skin, &TspSkinColors::cbtnhighlight, clBtnHighlight));
  draw(Rect(rect.left + 1, rect.top + 1, rect.right + 1, rect.bottom + 1));
  font->SetColor(SkinColor(skin, &TspSkinColors::cbtnshadow, clBtnShadow));
  draw(rect);
  font->SetColor(keep);
}

}  // namespace SkinControls
