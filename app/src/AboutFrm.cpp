// The about box, built in code.
#include "app/AboutFrm.h"

#include "app/AppCommon.h"
#include "app/ProductInfo.h"
#include "app/ResourceFrm.h"
#include "ex/ExLabel.h"
#include "skin/controls/BarKeyboard.h"
#include "skin/controls/Button.h"
#include "skin/controls/Panel.h"
#include "skin/controls/StdLabel.h"
#include "vcl/Graphics.h"

namespace tarnwick {

namespace {

constexpr int kAboutClientWidth = 400, kAboutClientHeight = 200;

// Links readable on the dialog skin's dark face.
void LightLink(TExURLLabel& link) {
  // TColor keeps red in its lowest byte, so the hex digits read blue, green, red: 0x00FFB470 is
  // blue FF (255), green B4 (180) and red 70 (112).
  link.SetUnvisitedColor(TColor(0x00FFB470));  // RGB 112, 180, 255
  link.SetVisitedColor(TColor(0x00FF9CC8));    // RGB 200, 156, 255
}

}  // namespace

TAboutForm::TAboutForm(TComponent* owner) : TAppDialog(owner, DialogSkin()) {
  BeginLoading();
  SetName("AboutForm");
  SetCaption(std::string("About ") + kProductName);
  HandleNeeded();
  SetClientWidth(kAboutClientWidth);
  SetClientHeight(kAboutClientHeight);

  lblNameAndCopy = AddLabel("lblNameAndCopy", kProductName, 16, 12);
  // The bold font starts as a copy of the label's own, so the typeface carries over and only
  // height and style differ. A negative height sets the size of the characters themselves, without
  // the line's internal leading.
  TFont nameFont;
  nameFont.Assign(lblNameAndCopy->Font());
  nameFont.SetHeight(-18);
  nameFont.SetStyle(TFontStyles{fsBold});
  lblNameAndCopy->UseSkinFont = false;
  lblNameAndCopy->SetDefaultFont(&nameFont);
  lblNameAndCopy->Font()->Assign(&nameFont);
  lblVersion = AddLabel("lblVersion", VersionText(), 16, 40);

  pnlInfo = new TspSkinPanel(this);
  pnlInfo->SetName("pnlInfo");
  pnlInfo->SetSkinData(Skin());
  // The panel is 380 wide, which leaves 10 pixels on either side, and ends at 64 + 86 = 150, 12
  // above the Close button. Controls given pnlInfo as their parent are placed relative to this
  // corner.
  pnlInfo->SetBounds(10, 64, kAboutClientWidth - 20, 86);
  pnlInfo->SetParent(this);
  lblCopyright = AddLabel("lblCopyright", kCopyright, 8, 10, pnlInfo);
  // Without this an ampersand in the text would be taken as an accelerator mark and not drawn.
  lblCopyright->SetShowAccelChar(false);
  AddLabel("lblWebSite", "Web Site:", 8, 36, pnlInfo);
  AddLabel("lblSupport", "Support:", 8, 60, pnlInfo);
  lblSiteURL = new TExURLLabel(this);
  lblSiteURL->SetName("lblSiteURL");
  lblSiteURL->SetCaption(kWebSite);
  lblSiteURL->SetURL(kWebSite);
  lblSiteURL->SetTransparent(true);
  LightLink(*lblSiteURL);
  lblSiteURL->SetBounds(80, 36, 280, 16);
  lblSiteURL->SetParent(pnlInfo);
  lblSupportMail = new TExURLLabel(this);
  lblSupportMail->SetName("lblSupportMail");
  lblSupportMail->SetCaption(kSupportAddress);
  // The caption shows the bare address; only the URL carries the scheme that makes a click open a
  // mail program.
  lblSupportMail->SetURL(std::string("mailto:") + kSupportAddress);
  lblSupportMail->SetTransparent(true);
  LightLink(*lblSupportMail);
  lblSupportMail->SetBounds(80, 60, 280, 16);
  lblSupportMail->SetParent(pnlInfo);

  // The second callback's static_cast holds only for controls the first callback accepts, so the
  // two must change together.
  linkKeys_ = std::make_unique<SkinControls::TspBarKeyboard>(
      *pnlInfo, [](TControl& control) { return dynamic_cast<TExURLLabel*>(&control) != nullptr; },
      [](TControl& control) { static_cast<TExURLLabel&>(control).Click(); });
  // The frame goes round the link's text, clear of its underline.
  linkKeys_->MarkInset = -1;

  // Centred: (400 - 90) / 2 gives a left edge of 155. The modal result closes the dialog, so no
  // click handler is attached.
  btnClose = AddButton("btnClose", "Close", mrOk, Bounds((kAboutClientWidth - 90) / 2, 162, 90, 25));
  btnClose->SetDefault(true);
  EndLoading();
}

// Defaulted here, where TspBarKeyboard is a complete type, because destroying linkKeys_ needs its
// definition.
TAboutForm::~TAboutForm() = default;

}  // namespace tarnwick
