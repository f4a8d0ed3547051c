// The graphic button's owned list and grid, and the pickers' pictures and items.
#include "skin/forms/SkinGraphicButtons.h"

#include <span>

#include "skin/forms/SkinImagesMenu.h"
#include "vcl/Bitmap.h"
#include "vcl/ImgList.h"

namespace {

// Loads each named picture into `list` in order, the list taking the first picture's size.
void LoadPickerPictures(TCustomImageList& list, std::span<const char* const> names) {
  // The size is set once, ahead of the first Add: in the VCL, resizing an image list drops the
  // pictures it holds.
  bool sized = false;
  for (const char* name : names) {
    TBitmap picture;
    picture.LoadFromResourceName(nullptr, name);
    if (!sized) {
      list.SetWidth(picture.Width());
      list.SetHeight(picture.Height());
      sized = true;
    }
    list.Add(&picture, nullptr);
  }
}

// Gives the item back so the caller can add a hint or a caption. An image index of -1 stands for
// an item without a picture.
TspImagesMenuItem* AddPickerItem(TspSkinImagesMenu& menu, int imageIndex) {
  TspImagesMenuItem* item = menu.ImagesItems()->Add();
  item->ImageIndex = imageIndex;
  return item;
}

// The order is a contract: a picture's place here is its index in the image list and also the
// index of its item, so inserting in the middle renumbers the choices after it.
constexpr const char* kGradientPictures[] = {"SP_GRAD_HORZ_IN",  "SP_GRAD_HORZ_OUT", "SP_GRAD_HORZ_INOUT",
                                             "SP_GRAD_VERT_IN",  "SP_GRAD_VERT_OUT", "SP_GRAD_VERT_INOUT"};
// Paired with the pictures above by position.
constexpr const char* kGradientHints[] = {"HorizotalIn", "HorizotalOut", "HorizotalInOut",
                                          "VerticalIn",  "VerticalOut",  "VerticalInOut"};
constexpr const char* kBrushPictures[] = {"SP_BRUSH_CLEAR", "SP_BRUSH_SOLID", "SP_BRUSH_CROSS", "SP_BRUSH_DCROSS",
                                          "SP_BRUSH_FD",    "SP_BRUSH_BD",    "SP_BRUSH_H",     "SP_BRUSH_V"};
constexpr const char* kPenPictures[] = {"SP_PEN_SOLID", "SP_PEN_DASH", "SP_PEN_DASHDOT", "SP_PEN_DOT",
                                        "SP_PEN_DASHDOTDOT"};
// One picture per width; the thinner pictures serve several widths.
constexpr const char* kPenWidthPictures[] = {"SP_PEN1", "SP_PEN1", "SP_PEN2", "SP_PEN2", "SP_PEN2", "SP_PEN3",
                                             "SP_PEN3", "SP_PEN3", "SP_PEN3", "SP_PEN4", "SP_PEN4", "SP_PEN6"};
// Paired with the pictures by position: index 4 shows SP_PEN2 beside "1 1/4 pt", index 9 SP_PEN4
// beside "3 pt".
constexpr const char* kPenWidthCaptions[] = {"1/4 pt", "1/2 pt",       "3/4 pt", "1 pt",       "1 1/4 pt", "1 1/2 pt",
                                             "1 3/4 pt", "2 pt",       "2 1/2 pt", "3 pt",     "4 pt",     "6 pt"};
// The last picture belongs to the "More settings" item, so a new shadow style goes in before it.
constexpr const char* kShadowPictures[] = {
    "SP_SHADOW1",  "SP_SHADOW2",  "SP_SHADOW3",  "SP_SHADOW4",  "SP_SHADOW5",  "SP_SHADOW6",  "SP_SHADOW7",
    "SP_SHADOW8",  "SP_SHADOW9",  "SP_SHADOW10", "SP_SHADOW11", "SP_SHADOW12", "SP_SHADOW13", "SP_SHADOW14",
    "SP_SHADOW15", "SP_SHADOW16", "SP_SHADOW17", "SP_SHADOW18", "SP_SHADOW19", "SP_SHADOW20", "SP_SHADOW21"};
constexpr int kShadowSize = 20;

// These checks catch a table that gains an entry without its partner, but not two entries in a
// different order.
static_assert(std::size(kGradientHints) == std::size(kGradientPictures));
static_assert(std::size(kPenWidthCaptions) == std::size(kPenWidthPictures));

}  // namespace

// --- TspSkinGraphicButton ------------------------------------------------------------------------

TspSkinGraphicButton::TspSkinGraphicButton(TComponent* owner)
    : TspSkinMenuSpeedButton(owner),
      images_(std::make_unique<TImageList>(nullptr)),
      menu_(std::make_unique<TspSkinImagesMenu>(nullptr)) {
  SetBounds(Left(), Top(), 65, Height());
  menu_->SetImages(images_.get());
  SetSkinImagesMenu(menu_.get());
  SetUseImagesMenuImage(true);
  // A call made in this constructor reaches this class's own version, never a derived one. That is
  // why each picker below calls both functions again in its own constructor.
  InitImages();
  InitItems();
}

TspSkinGraphicButton::~TspSkinGraphicButton() {
  // Detached first: the button no longer hears a free notification while it goes.
  SetSkinImagesMenu(nullptr);
  images_->Clear();
  images_.reset();
  menu_.reset();
}

// The button keeps no selection of its own: the menu's index is the only copy.
int TspSkinGraphicButton::ItemIndex() const { return menu_->ItemIndex; }

// Repaints even when the index is unchanged, and passes the value on without a range check.
void TspSkinGraphicButton::SetItemIndex(int value) {
  menu_->ItemIndex = value;
  Repaint();
}

// These settings live in the menu alone. Unlike SetItemIndex, their setters do not repaint the
// button.
TspSkinHint* TspSkinGraphicButton::MenuSkinHint() const { return menu_->SkinHint(); }
void TspSkinGraphicButton::SetMenuSkinHint(TspSkinHint* value) { menu_->SetSkinHint(value); }
bool TspSkinGraphicButton::MenuShowHints() const { return menu_->ShowHints; }
void TspSkinGraphicButton::SetMenuShowHints(bool value) { menu_->ShowHints = value; }
TspImagesMenuItems* TspSkinGraphicButton::GraphicItems() const { return menu_->ImagesItems(); }
bool TspSkinGraphicButton::MenuUseSkinFont() const { return menu_->UseSkinFont; }
void TspSkinGraphicButton::SetMenuUseSkinFont(bool value) { menu_->UseSkinFont = value; }
TFont* TspSkinGraphicButton::MenuDefaultFont() const { return menu_->DefaultFont(); }
void TspSkinGraphicButton::SetMenuDefaultFont(TFont* value) { menu_->SetDefaultFont(value); }
bool TspSkinGraphicButton::MenuAlphaBlend() const { return menu_->AlphaBlend; }
void TspSkinGraphicButton::SetMenuAlphaBlend(bool value) { menu_->AlphaBlend = value; }
int TspSkinGraphicButton::MenuAlphaBlendValue() const { return menu_->AlphaBlendValue; }
// The cast keeps the low eight bits: 255 stays 255, but 256 becomes 0 and -1 becomes 255.
void TspSkinGraphicButton::SetMenuAlphaBlendValue(int value) { menu_->AlphaBlendValue = BYTE(value); }
bool TspSkinGraphicButton::MenuAlphaBlendAnimation() const { return menu_->AlphaBlendAnimation; }
void TspSkinGraphicButton::SetMenuAlphaBlendAnimation(bool value) { menu_->AlphaBlendAnimation = value; }

TspImagesMenuItem* TspSkinGraphicButton::GetSelectedItem() const { return menu_->GetSelectedItem(); }

// Button and menu are kept on the same skin. The check covers a call made while there is no menu,
// as after the destructor's reset.
void TspSkinGraphicButton::SetSkinData(TspSkinData* value) {
  TspSkinMenuSpeedButton::SetSkinData(value);
  if (menu_) menu_->SetSkinData(value);
}

// Runs once the component has been read from its form: the button's own menu is attached again,
// whatever was set in between, and gets the skin the button ended up with.
void TspSkinGraphicButton::Loaded() {
  TspSkinMenuSpeedButton::Loaded();
  SetSkinImagesMenu(menu_.get());
  menu_->SetSkinData(SkinData());
}

// --- The pickers ---------------------------------------------------------------------------------

TspSkinGradientStyleButton::TspSkinGradientStyleButton(TComponent* owner) : TspSkinGraphicButton(owner) {
  // Pictures come before items, because the items refer to them by index.
  InitImages();
  InitItems();
}

void TspSkinGradientStyleButton::InitImages() { LoadPickerPictures(*Images(), kGradientPictures); }

void TspSkinGradientStyleButton::InitItems() {
  // One index serves both tables, so item i shows picture i with hint i.
  for (int i = 0; i < int(std::size(kGradientHints)); ++i) AddPickerItem(*ImagesMenu(), i)->Hint = kGradientHints[i];
  ImagesMenu()->SetColumnsCount(2);
  ImagesMenu()->ItemIndex = 0;
}

TspSkinBrushStyleButton::TspSkinBrushStyleButton(TComponent* owner) : TspSkinGraphicButton(owner) {
  InitImages();
  InitItems();
}

void TspSkinBrushStyleButton::InitImages() { LoadPickerPictures(*Images(), kBrushPictures); }

void TspSkinBrushStyleButton::InitItems() {
  // These items carry neither hint nor caption; a choice is told apart by its picture alone.
  for (int i = 0; i < int(std::size(kBrushPictures)); ++i) AddPickerItem(*ImagesMenu(), i);
  ImagesMenu()->SetColumnsCount(2);
  ImagesMenu()->ItemIndex = 0;
}

TspSkinPenStyleButton::TspSkinPenStyleButton(TComponent* owner) : TspSkinGraphicButton(owner) {
  InitImages();
  InitItems();
}

void TspSkinPenStyleButton::InitImages() { LoadPickerPictures(*Images(), kPenPictures); }

void TspSkinPenStyleButton::InitItems() {
  // The item index equals the place in kPenPictures, so index 1 is SP_PEN_DASH.
  for (int i = 0; i < int(std::size(kPenPictures)); ++i) AddPickerItem(*ImagesMenu(), i);
  ImagesMenu()->SetColumnsCount(1);
  ImagesMenu()->ItemIndex = 0;
}

TspSkinPenWidthButton::TspSkinPenWidthButton(TComponent* owner) : TspSkinGraphicButton(owner) {
  InitImages();
  InitItems();
}

void TspSkinPenWidthButton::InitImages() { LoadPickerPictures(*Images(), kPenWidthPictures); }

void TspSkinPenWidthButton::InitItems() {
  // Each width gets its own item and its own image list entry, even where the picture repeats, so
  // the item index alone identifies the width: index 3 is "1 pt".
  for (int i = 0; i < int(std::size(kPenWidthCaptions)); ++i) {
    TspImagesMenuItem* item = AddPickerItem(*ImagesMenu(), i);
    item->Button = true;
    item->Caption = kPenWidthCaptions[i];
  }
  ImagesMenu()->SetColumnsCount(2);
  ImagesMenu()->ItemIndex = 0;
}

TspSkinShadowStyleButton::TspSkinShadowStyleButton(TComponent* owner) : TspSkinGraphicButton(owner) {
  InitImages();
  InitItems();
}

void TspSkinShadowStyleButton::InitImages() {
  // The list's size comes first here; the pictures' white is their transparent colour.
  Images()->SetWidth(kShadowSize);
  Images()->SetHeight(kShadowSize);
  // LoadPickerPictures does not serve here: it adds pictures without a mask and takes the list's
  // size from the first one.
  for (const char* name : kShadowPictures) {
    TBitmap picture;
    picture.LoadFromResourceName(nullptr, name);
    Images()->AddMasked(&picture, clWhite);
  }
}

// Item indexes run one ahead of picture indexes, because "No shadow" comes first without a
// picture. Items 1 to 20 show pictures 0 to 19, and item 21, "More settings", shows picture 20.
// Code that reads ItemIndex has to allow for that shift.
void TspSkinShadowStyleButton::InitItems() {
  TspImagesMenuItem* none = AddPickerItem(*ImagesMenu(), -1);
  none->Button = true;
  none->Caption = "No shadow";
  // Taken from the table's size, so the closing item keeps the final picture when styles are added
  // before it.
  const int last = int(std::size(kShadowPictures)) - 1;
  for (int i = 0; i < last; ++i) AddPickerItem(*ImagesMenu(), i);
  TspImagesMenuItem* more = AddPickerItem(*ImagesMenu(), last);
  more->Button = true;
  more->Caption = "More settings";
  ImagesMenu()->SetColumnsCount(4);
  // Index 0 is "No shadow", the starting choice.
  ImagesMenu()->ItemIndex = 0;
}
