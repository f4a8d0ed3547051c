// The colour picker buttons: the grid menu built from a colour table, the choice, and the dialog
// that "More colors..." opens.
#include "skin/shell/ColorButtons.h"

#include <array>

#include "skin/data/ResourceStrData.h"
#include "skin/data/SkinData.h"
#include "skin/forms/SkinImagesMenu.h"
#include "skin/shell/ColorDialog.h"
#include "vcl/Bitmap.h"
#include "vcl/Canvas.h"
#include "vcl/ImgList.h"

namespace {

// Side of a colour square in pixels; the image list is created with the same size, so each square
// fills its image.
constexpr int kImageSize = 12;
constexpr int kColumns = 8;

// The entries enter the menu in this order, so 40 of them make five rows of kColumns.
constexpr std::array<TColor, 40> kButtonColors = {
    0x000000, 0x003399, 0x003333, 0x003300, 0x663300, 0x800000, 0x353333, 0x333333,  //
    0x000080, 0x0066FF, 0x008080, 0x008000, 0x808000, 0xFF0000, 0x996666, 0x808080,  //
    0x0000FF, 0x0099FF, 0x00CC99, 0x669933, 0xCCCC33, 0xFF6633, 0x800080, 0x999999,  //
    0xFF00FF, 0x00CCFF, 0x00FFFF, 0x00FF00, 0xFFFF00, 0xFFCC00, 0x663399, 0xC0C0C0,  //
    0xCC99FF, 0x99CCFF, 0x99FFFF, 0xCCFFCC, 0xFFFFCC, 0xFFCC99, 0xFF99CC, 0xFFFFFF};

// Sixteen entries make two rows of kColumns.
constexpr std::array<TColor, 16> kTextColors = {0x000000, 0x808080, 0x000080, 0x008080, 0x008000, 0x800000,
                                                0x808000, 0x800080, 0xFFFFFF, 0xC0C0C0, 0x0000FF, 0x00FFFF,
                                                0x00FF00, 0xFFFF00, 0xFF0000, 0xFF00FF};

void AddSquare(TCustomImageList& images, TColor color) {
  TBitmap square;
  square.SetSize(kImageSize, kImageSize);
  square.Canvas()->Brush()->SetStyle(bsSolid);
  square.Canvas()->Brush()->SetColor(color);
  square.Canvas()->FillRect(Rect(0, 0, kImageSize, kImageSize));
  // The image is appended, so its index is the number of images before it; InitColors counts on
  // that order.
  images.Add(&square, nullptr);
}

}  // namespace

TspColorPickerButton::TspColorPickerButton(TComponent* owner)
    : TspSkinMenuSpeedButton(owner),
      images_(new TCustomImageList(nullptr, kImageSize, kImageSize)),
      menu_(new TspSkinImagesMenu(nullptr)) {
  images_->DrawingStyle = dsNormal;
  menu_->SetImages(images_.get());
  menu_->OnItemClick = [this](TObject* sender) { OnImagesMenuClick(sender); };
  menu_->OnMenuPopup = [this](TObject* sender) { OnImagesMenuPopup(sender); };
  // The menu is connected here but still has no entries. InitColors adds them, called from the
  // derived constructor or from Loaded.
  SetSkinImagesMenu(menu_.get());
  ColorMarker = true;
}

TspColorPickerButton::~TspColorPickerButton() {
  // The dialog can outlive the button, so it must not keep the button on its list of components to
  // notify.
  if (colorDialog_) colorDialog_->RemoveFreeNotification(this);
  // The menu is closed and taken off the button before its items go. It is destroyed ahead of the
  // image list, because it holds a pointer to that list.
  menu_->Hide();
  SetSkinImagesMenu(nullptr);
  menu_->ImagesItems()->Clear();
  menu_.reset();
  images_->Clear();
}

void TspColorPickerButton::SetColorValue(TColor value) {
  TspSkinSpeedButton::ColorValue = value;
  Repaint();
  // While designing or loading the value is stored and painted, but the handler stays quiet. At
  // other times it runs on every call, even when the colour is the same as before.
  if (ComponentState().Contains(csDesigning) || ComponentState().Contains(csLoading)) return;
  if (OnChangeColor) OnChangeColor(this);
}

void TspColorPickerButton::SetColorDialog(TspSkinColorDialog* value) {
  if (colorDialog_ && colorDialog_ != value) colorDialog_->RemoveFreeNotification(this);
  colorDialog_ = value;
  // Asks the dialog to report its own destruction, upon which Notification clears the pointer and
  // ChooseMoreColors goes back to a dialog of its own.
  if (value) value->FreeNotification(this);
}

void TspColorPickerButton::Notification(TComponent* component, TOperation operation) {
  TspSkinMenuSpeedButton::Notification(component, operation);
  if (operation == opRemove && component == colorDialog_) colorDialog_ = nullptr;
}

void TspColorPickerButton::SetSkinData(TspSkinData* value) {
  TspSkinMenuSpeedButton::SetSkinData(value);
  if (menu_) menu_->SetSkinData(value);
}

// The menu settings are kept in the menu alone; these accessors pass them through, so there is no
// second copy to hold in step.
bool TspColorPickerButton::MenuUseSkinFont() const { return menu_->UseSkinFont; }
void TspColorPickerButton::SetMenuUseSkinFont(bool value) { menu_->UseSkinFont = value; }
TFont* TspColorPickerButton::MenuDefaultFont() const { return menu_->DefaultFont(); }
void TspColorPickerButton::SetMenuDefaultFont(TFont* value) { menu_->SetDefaultFont(value); }
bool TspColorPickerButton::MenuAlphaBlend() const { return menu_->AlphaBlend; }
void TspColorPickerButton::SetMenuAlphaBlend(bool value) { menu_->AlphaBlend = value; }
std::uint8_t TspColorPickerButton::MenuAlphaBlendValue() const { return menu_->AlphaBlendValue; }
void TspColorPickerButton::SetMenuAlphaBlendValue(std::uint8_t value) { menu_->AlphaBlendValue = value; }
bool TspColorPickerButton::MenuAlphaBlendAnimation() const { return menu_->AlphaBlendAnimation; }
void TspColorPickerButton::SetMenuAlphaBlendAnimation(bool value) { menu_->AlphaBlendAnimation = value; }

// Rebuilds the menu from nothing, with the optional automatic entry first, the colours next and
// "More colors..." last. The popup and click handlers find the last entry by its position, so this
// order must hold.
void TspColorPickerButton::InitColors() {
  // Closed first, so that no open menu shows items while they are being removed.
  menu_->Hide();
  images_->Clear();
  menu_->ImagesItems()->Clear();
  menu_->SetColumnsCount(kColumns);
  menu_->SetSkinData(SkinData());
  menu_->ItemIndex = 0;
  const TspResourceStrData* table = SkinData() ? SkinData()->ResourceStrData() : nullptr;
  if (showAutoColor_) {
    TspImagesMenuItem* item = menu_->ImagesItems()->Add();
    item->ImageIndex = 0;
    item->ItemColor = AutoColor;
    item->Caption = SkinData::SkinText(table, "AUTOCOLOR");
    item->Button = true;
  }
  const std::span<const TColor> colors = Colors();
  for (std::size_t i = 0; i < colors.size(); ++i) {
    TspImagesMenuItem* item = menu_->ImagesItems()->Add();
    // Image numbers start at 1 for the colours: colour 0 uses image 1, whether it is item 1 behind
    // the automatic entry or item 0 without it.
    item->ImageIndex = int(i) + 1;
    item->ItemColor = colors[i];
  }
  // Colour n always has image n: without the automatic entry image 0 is a black square no entry shows.
  if (!showAutoColor_) AddSquare(*images_, clBlack);
  // This has to come before the "More colors..." entry is added, as that entry has no square and
  // carries image index -1.
  for (int i = 0; i < menu_->ImagesItems()->Count(); ++i) AddSquare(*images_, menu_->ImagesItems()->Items(i)->ItemColor);
  if (showMoreColor_) {
    TspImagesMenuItem* item = menu_->ImagesItems()->Add();
    item->ImageIndex = -1;
    item->Caption = SkinData::SkinText(table, "MORECOLORS");
    item->Button = true;
  }
}

void TspColorPickerButton::OnImagesMenuPopup(TObject*) {
  const int count = menu_->ImagesItems()->Count();
  // The "More colors..." entry has no colour of its own to match.
  const int searched = showMoreColor_ ? count - 1 : count;
  // Both sides are turned into plain RGB, so a system colour matches the entry that looks the
  // same. The first match wins, which favours the automatic entry over an equal colour in the
  // table.
  const TColor wanted = TColor(ColorToRGB(ColorValue()));
  for (int i = 0; i < searched; ++i) {
    if (TColor(ColorToRGB(menu_->ImagesItems()->Items(i)->ItemColor)) == wanted) {
      menu_->ItemIndex = i;
      return;
    }
  }
  // A colour outside the menu selects "More colors...", or nothing without that entry. With 40
  // colours and both extra entries there are 42 items: 0 to 40 are searched and 41 is the
  // fallback.
  menu_->ItemIndex = showMoreColor_ ? count - 1 : -1;
}

void TspColorPickerButton::OnImagesMenuClick(TObject*) {
  TspImagesMenuItem* item = menu_->GetSelectedItem();
  if (!item) return;
  // Recognised by being last, and just when that entry is shown; otherwise the last item is an
  // ordinary colour.
  const bool more = showMoreColor_ && menu_->ItemIndex == menu_->ImagesItems()->Count() - 1;
  if (!more) {
    SetColorValue(item->ItemColor);
    return;
  }
  ChooseMoreColors();
}

void TspColorPickerButton::ChooseMoreColors() {
  // An assigned dialog is used as its owner set it up, and its custom colours last from one run to
  // the next. The temporary one below takes the button's skin and is gone after the choice.
  if (colorDialog_) {
    colorDialog_->Color = ColorValue();
    if (colorDialog_->Execute()) SetColorValue(colorDialog_->Color);
    return;
  }
  TOwnedComponent<TspSkinColorDialog> dialog(new TspSkinColorDialog(nullptr));
  dialog->SetSkinData(SkinData());
  dialog->SetCtrlSkinData(SkinData());
  dialog->Color = ColorValue();
  // Cancel leaves the colour as it was and calls no handler.
  if (dialog->Execute()) SetColorValue(dialog->Color);
}

void TspColorPickerButton::Loaded() {
  TspSkinMenuSpeedButton::Loaded();
  // The setters skip the rebuild while properties are being loaded, so the menu is built here,
  // once all of them are known.
  InitColors();
}

// ---- The two tables ----

TspSkinColorButton::TspSkinColorButton(TComponent* owner) : TspColorPickerButton(owner) { InitColors(); }

std::span<const TColor> TspSkinColorButton::Table() { return kButtonColors; }

void TspSkinColorButton::SetShowAutoColor(bool value) {
  if (value == ShowAutoColor()) return;
  TspColorPickerButton::SetShowAutoColor(value);
  // The whole menu is rebuilt, because the automatic entry moves every item after it by one.
  if (!ComponentState().Contains(csDesigning) && !ComponentState().Contains(csLoading)) InitColors();
}

void TspSkinColorButton::SetShowMoreColor(bool value) {
  if (value == ShowMoreColor()) return;
  TspColorPickerButton::SetShowMoreColor(value);
  if (!ComponentState().Contains(csDesigning) && !ComponentState().Contains(csLoading)) InitColors();
}

std::span<const TColor> TspSkinTextColorButton::Table() { return kTextColors; }
