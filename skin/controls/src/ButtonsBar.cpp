// The skinned buttons bar: its section and item collections, the section column docked as an
// accordion, the open section's items shown a window at a time with the two arrows, and the
// link-style items.
#include "skin/controls/ButtonsBar.h"

#include "skin/controls/SkinPaint.h"
#include "skin/data/ControlRecords.h"
#include "skin/data/SkinData.h"
#include "skin/draw/Glyphs.h"
#include "vcl/Filer.h"

using namespace SkinControls;

namespace {

// Builds a column of section buttons and a panel of item buttons from two nested collections, and
// rebuilds or redresses them as the collections change. Edits travel from an entry to its
// collection's Update and on to the bar. OpenSection redocks the section buttons around the open
// one and calls UpdateItems, which remakes the item buttons; CheckVisibleItems and ArangeItems
// then show the window of items that starts at first_ and spans visibleCount_. Building waits for
// a window handle, and section buttons must be built before items when they are shown.
constexpr int kArrowSize = 18;
constexpr int kArrowRepeat = 150;

void DefineString(TFiler& filer, const std::string& name, const std::function<std::string()>& get,
                  const std::function<void(const std::string&)>& set, bool hasData) {
  // hasData governs writing only: a property skipped on saving keeps, on loading, whatever value
  // the object already has.
  filer.DefineProperty(
      name, [set](TReader& r) { set(r.ReadString()); }, [get](TWriter& w) { w.WriteString(get()); }, hasData);
}

void DefineInteger(TFiler& filer, const std::string& name, const std::function<int()>& get,
                   const std::function<void(int)>& set, bool hasData) {
  filer.DefineProperty(
      name, [set](TReader& r) { set(r.ReadInteger()); }, [get](TWriter& w) { w.WriteInteger(get()); }, hasData);
}

// An image index that `images` holds, else -1.
int ImageIn(const TCustomImageList* images, int index) {
  // A null list or an index past its end gives -1, which the callers take as a reason to hand the
  // button no list at all.
  return index != -1 && images && index < images->Count() ? index : -1;
}

}  // namespace

// ---- entries and items ----

void TspButtonBarEntry::SetText(const std::string& value) {
  if (value == text_) return;
  text_ = value;
  // Reports this one entry to its collection, whose Update passes the news to the bar for a
  // section or to the owning section for an item.
  Changed(false);
}

void TspButtonBarEntry::SetImageIndex(int value) {
  if (value == imageIndex_) return;
  imageIndex_ = value;
  Changed(false);
}

void TspButtonBarEntry::SetMargin(int value) {
  // There is no test for an equal value here, so every assignment causes a refresh.
  margin_ = value;
  Changed(false);
}

void TspButtonBarEntry::SetSpacing(int value) {
  spacing_ = value;
  Changed(false);
}

bool TspButtonBarEntry::AssignEntry(const TPersistent* source) {
  // False means the source is no bar entry; the Assign overrides then fall back to
  // TCollectionItem::Assign. The fields are copied directly, without a change notice.
  auto* entry = dynamic_cast<const TspButtonBarEntry*>(source);
  if (!entry) return false;
  text_ = entry->text_;
  imageIndex_ = entry->imageIndex_;
  Tag = entry->Tag;
  OnClick = entry->OnClick;
  OnDblClick = entry->OnDblClick;
  margin_ = entry->margin_;
  spacing_ = entry->spacing_;
  return true;
}

std::string TspButtonBarEntry::GetDisplayName() const {
  return text_.empty() ? TCollectionItem::GetDisplayName() : text_;
}

// The readers set the fields directly instead of using the setters, so loading an entry doesn't
// refresh the bar once per property. Each value in a hasData test must equal the field's initial
// value, or a skipped property would load differently from how it was saved.
void TspButtonBarEntry::DefineProperties(TFiler& filer) {
  DefineString(filer, "Text", [this] { return text_; }, [this](const std::string& v) { text_ = v; }, !text_.empty());
  DefineString(filer, "Hint", [this] { return Hint; }, [this](const std::string& v) { Hint = v; }, !Hint.empty());
  DefineInteger(filer, "ImageIndex", [this] { return imageIndex_; }, [this](int v) { imageIndex_ = v; },
                imageIndex_ != 0);
  DefineInteger(filer, "Tag", [this] { return Tag; }, [this](int v) { Tag = v; }, Tag != 0);
  DefineInteger(filer, "Margin", [this] { return margin_; }, [this](int v) { margin_ = v; }, margin_ != -1);
  DefineInteger(filer, "Spacing", [this] { return spacing_; }, [this](int v) { spacing_ = v; }, spacing_ != 1);
}

void TspButtonBarItem::SetLayout(TspButtonLayout value) {
  if (value == layout_) return;
  layout_ = value;
  Changed(false);
}

void TspButtonBarItem::Assign(const TPersistent* source) {
  if (!AssignEntry(source)) {
    TCollectionItem::Assign(source);
    return;
  }
  // The source may be an entry of another kind, such as a section, which has no layout to copy.
  if (auto* item = dynamic_cast<const TspButtonBarItem*>(source)) layout_ = item->layout_;
}

void TspButtonBarItem::DefineProperties(TFiler& filer) {
  TspButtonBarEntry::DefineProperties(filer);
  // A streamed number outside the enumeration is read as blGlyphTop, so the cast can't produce an
  // unknown layout.
  DefineInteger(filer, "Layout", [this] { return int(layout_); },
                [this](int v) { layout_ = v >= blGlyphLeft && v <= blGlyphBottom ? TspButtonLayout(v) : blGlyphTop; },
                layout_ != blGlyphTop);
}

TspButtonBarItems::TspButtonBarItems(TspButtonBarSection* section)
    : TCollection(ClassOf<TspButtonBarItem>()), section_(section) {}

TspButtonBarItem* TspButtonBarItems::Add() {
  // adding_ silences Update while the item is under construction, so the section hears of it once,
  // below. Inside a BeginUpdate block even that notice is held back.
  auto* item = AddWholeItem<TspButtonBarItem>(*this, adding_);
  if (UpdateCount() == 0) section_->ItemsChanged();
  return item;
}

TPersistent* TspButtonBarItems::GetOwner() const { return section_; }

void TspButtonBarItems::Update(TCollectionItem*) {
  // An item still being made is reported once it is whole.
  if (!adding_) section_->ItemsChanged();
}

// ---- sections ----

TspButtonBarSection::TspButtonBarSection(TCollection* collection)
    : TspButtonBarEntry(collection), items_(std::make_unique<TspButtonBarItems>(this)) {}

TspButtonBarSection::~TspButtonBarSection() = default;

// The items are not copied: a section copies only what it shows itself.
void TspButtonBarSection::Assign(const TPersistent* source) {
  if (!AssignEntry(source)) TCollectionItem::Assign(source);
}

void TspButtonBarSection::DefineProperties(TFiler& filer) {
  TspButtonBarEntry::DefineProperties(filer);
  // The items are streamed as a collection nested in the section, so they load along with it.
  filer.DefineProperty(
      "Items", [this](TReader& r) { r.ReadCollection(*items_); }, [this](TWriter& w) { w.WriteCollection(*items_); },
      items_->Count() > 0);
}

TspButtonBarSections::TspButtonBarSections(TspSkinButtonsBar* bar)
    : TCollection(ClassOf<TspButtonBarSection>()), bar_(bar) {}

TspButtonBarSection* TspButtonBarSections::Add() {
  auto* section = AddWholeItem<TspButtonBarSection>(*this, adding_);
  // A null item means the whole collection changed, so the bar rebuilds its column instead of
  // looking for one button.
  if (UpdateCount() == 0) Update(nullptr);
  return section;
}

TPersistent* TspButtonBarSections::GetOwner() const { return bar_; }

void TspButtonBarSections::Update(TCollectionItem* item) {
  if (adding_) return;
  // A change to one section touches only that section's button; adding, removing or any wider
  // change rebuilds them all.
  if (item) {
    bar_->UpdateSection(item->Index());
  } else {
    bar_->UpdateSections();
  }
}

// ---- the buttons ----

TspSectionButton::TspSectionButton(TComponent* owner, int sectionIndex, TspSkinButtonsBar* bar)
    : TspSkinSpeedButton(owner), bar_(bar), sectionIndex_(sectionIndex) {
  SetNumGlyphs(1);
  SetSpacing(5);
  SetSkinDataName(bar->SectionButtonSkinDataName);
  SetDefaultFont(bar->DefaultSectionFont());
  UseSkinFont = bar->UseSkinFont;
}

void TspSectionButton::ButtonClick() {
  // The section is looked up by index at each click, so the button must be remade whenever the
  // order or number of sections changes.
  TspButtonBarSection* section = bar_->Sections()->Items(sectionIndex_);
  if (section->OnClick) section->OnClick(section);
  // OpenSection itself redocks the section buttons without deleting them, so this one is still
  // there for the inherited click that follows.
  bar_->OpenSection(sectionIndex_);
  TspSkinSpeedButton::ButtonClick();
}

void TspSectionButton::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  TspSkinSpeedButton::MouseDown(button, shift, x, y);
  // A double click arrives as a second press with ssDouble set. The inherited handler has already
  // dealt with the press by then.
  if (button == mbLeft && shift.Contains(ssDouble)) {
    TspButtonBarSection* section = bar_->Sections()->Items(sectionIndex_);
    if (section->OnDblClick) section->OnDblClick(section);
  }
}

TspSectionItem::TspSectionItem(TComponent* owner, bool webStyle, int itemIndex, int sectionIndex,
                               TspSkinButtonsBar* bar)
    : TspSkinSpeedButton(owner), bar_(bar), itemIndex_(itemIndex), sectionIndex_(sectionIndex), webStyle_(webStyle) {
  if (webStyle) {
    SetCursor(crHandPoint);
    SetFlat(true);
  }
  // These are starting values; UpdateItems later sets flatness, cursor, layout and spacing from
  // the bar and the item.
  SetFlat(true);
  SetAlphaBlend(false);
  SetSkinDataName("resizebutton");
  SetNumGlyphs(1);
  SetLayout(blGlyphTop);
  SetSpacing(5);
  SetDefaultFont(bar->DefaultItemFont());
  UseSkinFont = bar->UseSkinFont;
}

void TspSectionItem::ButtonClick() {
  // Both indices must still match the collections: the first picks the section, the second the
  // item within it.
  TspButtonBarItem* item = bar_->Sections()->Items(sectionIndex_)->Items()->Items(itemIndex_);
  if (item->OnClick) item->OnClick(item);
  TspSkinSpeedButton::ButtonClick();
}

void TspSectionItem::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  TspSkinSpeedButton::MouseDown(button, shift, x, y);
  if (button == mbLeft && shift.Contains(ssDouble)) {
    TspButtonBarItem* item = bar_->Sections()->Items(sectionIndex_)->Items()->Items(itemIndex_);
    if (item->OnDblClick) item->OnDblClick(item);
  }
}

void TspSectionItem::Paint() {
  // Only link-style items are painted here; the others keep the speed button's face.
  if (!webStyle_) {
    TspSkinSpeedButton::Paint();
    return;
  }
  TspSkinData* skin = SkinData();
  // The fallback colours are the default font's own and blue on hover; a label record in the skin
  // replaces both.
  TColor normal = DefaultFont()->Color(), hot = TColor(RGB(0, 0, 255));
  if (skin) {
    const int label = skin->GetControlIndex("stdlabel");
    if (label != -1)
      if (auto* r = dynamic_cast<const TspDataSkinStdLabelControl*>(skin->ControlRecords[std::size_t(label)].get())) {
        normal = r->fontcolor;
        hot = r->activefontcolor;
      }
  }
  GetSkinData();
  TCanvas* canvas = Canvas();
  const bool over = HotLook();
  // An index other than -1 relies on a skin being set and holding that record.
  const TspDataSkinControl* own =
      SkinRecordIndex == -1 ? nullptr : skin->ControlRecords[std::size_t(SkinRecordIndex)].get();
  if (!own) {
    // Without a record for the button itself, the default font is used and the label colours above
    // are not applied.
    SetCaptionFont(canvas->Font(), false, false, {}, 0, {}, DefaultFont(), skin);
    if (over) canvas->Font()->SetColor(TColor(RGB(0, 0, 255)));
  } else {
    const auto* button = dynamic_cast<const TspDataSkinButtonControl*>(own);
    SetCaptionFont(canvas->Font(), UseSkinFont, button != nullptr, button ? button->fontname : std::string(),
                   button ? button->fontheight : 0, button ? button->fontstyle : TFontStyles{}, DefaultFont(), skin);
    canvas->Font()->SetColor(over ? hot : normal);
  }
  // The underline follows the mouse alone, so one that the chosen font brings along is removed
  // when the item isn't hot.
  TFontStyles style = canvas->Font()->Style();
  if (over) {
    style.Include(fsUnderline);
  } else {
    style.Exclude(fsUnderline);
  }
  canvas->Font()->SetStyle(style);
  canvas->Brush()->SetStyle(bsClear);
  // A link never shifts when pressed and has no colour bar, hence the fixed false arguments.
  DrawImageAndText(canvas, Rect(0, 0, Width(), Height()), Margin(), Spacing(), Layout(), Caption(), ImageIndex(),
                   ImageList, false, Enabled(), false, TColor(0));
}

// ---- the bar ----

TspSkinButtonsBar::TspSkinButtonsBar(TComponent* owner)
    : TspSkinPanel(owner),
      defaultSectionFont_(std::make_unique<TFont>()),
      defaultItemFont_(std::make_unique<TFont>()),
      sections_(std::make_unique<TspButtonBarSections>(this)) {
  for (TFont* font : {defaultSectionFont_.get(), defaultItemFont_.get()}) {
    font->SetName("Arial");
    font->SetHeight(14);
    font->SetStyle({});
  }
  SetBorderStyle(TspSkinBorderStyle::bvFrame);
  SetWidth(150);
  SetAlign(alLeft);
  itemPanel_ = new TspSkinPanel(this);
  itemPanel_->SetParent(this);
  // The panel takes the space left between the section buttons docked at the top and bottom, so
  // opening a section can resize it.
  itemPanel_->SetAlign(alClient);
  itemPanel_->SetBorderStyle(TspSkinBorderStyle::bvNone);
  // A new height changes how many items fit, so the window is worked out again.
  itemPanel_->OnResize = [this](TObject*) { CheckVisibleItems(); };
}

TspSkinButtonsBar::~TspSkinButtonsBar() {
  // Detached first, because removing docked buttons can resize the panel and would run
  // CheckVisibleItems in the middle of the teardown.
  itemPanel_->OnResize = nullptr;
  FreeArrows();
  FreeItemButtons();
  FreeSectionButtons();
  // The collections go last, after the buttons that refer to them by index; from then on CanBuild
  // is false.
  sections_.reset();
}

// The setters can run before the window exists. They then only store their values, and CreateWnd
// builds everything later.
bool TspSkinButtonsBar::CanBuild() const { return HandleAllocated() && sections_ && sections_->Count() > 0; }

void TspSkinButtonsBar::SetShowButtons(bool value) {
  showButtons_ = value;
  UpdateSections();
}

void TspSkinButtonsBar::SetDefaultButtonHeight(int value) {
  defaultButtonHeight_ = value;
  // UpdateSection redresses buttons but never adds or removes one, so the list can be walked while
  // it runs.
  for (TspSectionButton* button : sectionButtons_) UpdateSection(button->SectionIndex());
}

void TspSkinButtonsBar::SetItemHeight(int value) {
  itemHeight_ = value;
  UpdateItems();
}

void TspSkinButtonsBar::SetItemsTransparent(bool value) {
  itemsTransparent_ = value;
  UpdateItems();
}

void TspSkinButtonsBar::SetItemImages(TCustomImageList* value) {
  itemImages_ = value;
  // Asks to be told when the list is destroyed, so that Notification can drop the pointer.
  if (value) value->FreeNotification(this);
  UpdateItems();
}

void TspSkinButtonsBar::SetSectionImages(TCustomImageList* value) {
  sectionImages_ = value;
  if (value) value->FreeNotification(this);
  for (TspSectionButton* button : sectionButtons_) UpdateSection(button->SectionIndex());
}

void TspSkinButtonsBar::SetSectionIndex(int value) {
  // With three sections, -1 through 2 are accepted; -1 leaves no section open.
  if (value < -1 || value >= sections_->Count() || value == sectionIndex_) return;
  OpenSection(value);
}

void TspSkinButtonsBar::OpenSection(int index) {
  // Only an unchanged index is refused here, so callers must pass one that is in range or -1.
  if (index == sectionIndex_) return;
  sectionIndex_ = index;
  if (showButtons_ && index != -1) {
    // Sections after the open one dock at the bottom, the rest at the top, and the items appear
    // between them. A fresh column of four with the last open is listed 3, 2, 1, 0; opening 0
    // moves 3, 2 and 1 down in that order. The upward loop runs backwards for the opposite order.
    for (TspSectionButton* button : sectionButtons_)
      if (button->SectionIndex() > index && button->Align() != alBottom) button->SetAlign(alBottom);
    for (auto it = sectionButtons_.rbegin(); it != sectionButtons_.rend(); ++it)
      if ((*it)->SectionIndex() <= index && (*it)->Align() != alTop) (*it)->SetAlign(alTop);
  } else if (showButtons_) {
    for (auto it = sectionButtons_.rbegin(); it != sectionButtons_.rend(); ++it) (*it)->SetAlign(alTop);
  }
  // Relies on sectionIndex_ having been set above, and runs after the docking so the item count is
  // based on the panel's new height.
  UpdateItems();
  if (index != -1) {
    TspButtonBarSection* section = sections_->Items(index);
    if (section->OnClick) section->OnClick(section);
  }
}

void TspSkinButtonsBar::DressSectionButton(TspSectionButton* button, const TspButtonBarSection* section) {
  // Everything but the caption is set here, which lets UpdateSection compare the old caption with
  // the new text afterwards.
  button->SetDefaultHeight(defaultButtonHeight_);
  button->SetHint(section->Hint);
  button->SetMargin(section->Margin());
  button->SetSpacing(section->Spacing());
  button->SetShowHint(ShowItemHint);
  const int image = ImageIn(sectionImages_, section->ImageIndex());
  button->SetImageIndex(image);
  button->ImageList = image == -1 ? nullptr : sectionImages_;
}

TspSectionButton* TspSkinButtonsBar::MakeSectionButton(int index, TAlign align) {
  const TspButtonBarSection* section = sections_->Items(index);
  // Made at the top, each new button docks above the earlier ones of its group.
  auto* button = new TspSectionButton(this, index, this);
  button->SetAlign(align);
  button->SetParent(this);
  DressSectionButton(button, section);
  button->SetSkinData(SkinData());
  button->SetCaption(section->Text());
  return button;
}

void TspSkinButtonsBar::FreeSectionButtons() {
  for (TspSectionButton* button : sectionButtons_) delete button;
  sectionButtons_.clear();
}

void TspSkinButtonsBar::FreeItemButtons() {
  for (TspSectionItem* item : itemButtons_) delete item;
  itemButtons_.clear();
}

void TspSkinButtonsBar::FreeArrows() {
  delete upArrow_;
  // Null tells ArangeItems that the arrow has to be made again when it is needed.
  upArrow_ = nullptr;
  delete downArrow_;
  downArrow_ = nullptr;
}

void TspSkinButtonsBar::UpdateSections() {
  if (!CanBuild()) return;
  FreeSectionButtons();
  // Without a section column the panel gets the whole height, so only the item window is
  // recomputed.
  if (!showButtons_) {
    CheckVisibleItems();
    return;
  }
  const int open = sectionIndex_;
  // Both loops count down. Of four sections with 1 open, the list becomes 1, 0 at the top and then
  // 3, 2 at the bottom.
  for (int i = open; i >= 0; --i) sectionButtons_.push_back(MakeSectionButton(i, alTop));
  for (int i = sections_->Count() - 1; i > open; --i) sectionButtons_.push_back(MakeSectionButton(i, alBottom));
}

void TspSkinButtonsBar::UpdateSection(int index) {
  if (!CanBuild()) return;
  if (!showButtons_) {
    UpdateItems();
    return;
  }
  TspSectionButton* button = nullptr;
  // The list isn't in index order, so the button is found by its own section index.
  for (TspSectionButton* each : sectionButtons_)
    if (each->SectionIndex() == index) button = each;
  if (!button) return;
  const TspButtonBarSection* section = sections_->Items(index);
  DressSectionButton(button, section);
  const bool renamed = button->Caption() != section->Text();
  if (renamed) button->SetCaption(section->Text());
  button->Repaint();
  // The section's own text only renames its button; anything else was a change of its items.
  if (index == sectionIndex_ && !renamed) UpdateItems();
}

void TspSkinButtonsBar::UpdateItems() {
  // While the section column is shown but not yet built, the items wait, because the panel's
  // height isn't settled.
  if (!CanBuild() || (showButtons_ && sectionButtons_.empty())) return;
  FreeItemButtons();
  FreeArrows();
  // Cleared before the early returns, so the scroll methods find nothing to move when no items are
  // built.
  visibleCount_ = 0;
  if (sectionIndex_ == -1) return;
  const TspButtonBarItems* items = sections_->Items(sectionIndex_)->Items();
  if (items->Count() == 0) return;
  // A rebuilt list starts from its first item; an earlier scroll position isn't kept.
  first_ = 0;
  for (int i = 0; i < items->Count(); ++i) {
    const TspButtonBarItem* item = items->Items(i);
    // The panel owns the button but isn't made its parent yet. ArangeItems does that, and only for
    // items inside the window.
    auto* button = new TspSectionItem(itemPanel_, WebStyle, i, sectionIndex_, this);
    button->SetFlat(itemsTransparent_ || WebStyle);
    button->SetCursor(WebStyle ? crHandPoint : crDefault);
    button->SetDefaultHeight(itemHeight_);
    button->SetSkinData(SkinData());
    button->SetCaption(item->Text());
    button->SetHint(item->Hint);
    button->SetShowHint(ShowItemHint);
    const int image = ImageIn(itemImages_, item->ImageIndex());
    button->SetImageIndex(image);
    button->ImageList = image == -1 ? nullptr : itemImages_;
    button->SetLayout(item->Layout());
    button->SetMargin(item->Margin());
    button->SetSpacing(item->Spacing());
    itemButtons_.push_back(button);
  }
  CheckVisibleItems();
}

void TspSkinButtonsBar::CheckVisibleItems() {
  if (itemButtons_.empty() || itemHeight_ <= 0) return;
  const int count = int(itemButtons_.size());
  const int oldVisible = visibleCount_, oldFirst = first_;
  // Only whole rows count: a panel 250 high with items of 60 shows 4, fewer if the section has
  // fewer.
  visibleCount_ = std::min(itemPanel_->Height() / itemHeight_, count);
  if (visibleCount_ == count) {
    first_ = 0;
  } else if (first_ + visibleCount_ > count && first_ > 0) {
    // When the panel grows near the end of the list, the start moves back so that the last item
    // shown stays the same. With 8 items, first 3 and 4 visible growing to 6, the start becomes 3
    // + 4 - 6 = 1, and the window still ends at item 6.
    first_ = std::max(0, first_ + oldVisible - visibleCount_);
  }
  for (int i = 0; i < count; ++i) {
    TspSectionItem* item = itemButtons_[std::size_t(i)];
    const bool show = i >= first_ && i <= first_ + visibleCount_ - 1;
    // Items already visible are left for ArangeItems to move, and those outside the window also
    // lose their parent.
    if (!show || item->Visible()) {
      item->SetVisible(show);
      if (!show) item->SetParent(nullptr);
    } else {
      // Slides in from the side it comes from.
      item->SetTop(i < oldFirst ? 0 : itemPanel_->Height());
      item->SetVisible(true);
    }
  }
  ArangeItems();
}

TspSkinButton* TspSkinButtonsBar::MakeArrow(bool up) {
  auto* arrow = new TspSkinButton(this);
  arrow->SetCanFocused(false);
  // The arrow starts above the panel's top edge, out of sight until ArangeItems gives it its
  // place.
  arrow->SetBounds(0, -kArrowSize, kArrowSize, kArrowSize);
  arrow->SetSpacing(0);
  arrow->SetSkinDataName("resizebutton");
  // Holding the arrow down keeps scrolling, one item per repeat interval.
  arrow->SetRepeatMode(true);
  arrow->SetRepeatInterval(kArrowRepeat);
  arrow->SetCaption("");
  arrow->SetNumGlyphs(1);
  TBitmap glyph;
  glyph.LoadFromResourceName(nullptr, up ? "SP_BB_UP" : "SP_BB_DOWN");
  // The picture is recoloured for the current skin before the arrow receives it.
  SPUtils::InkGlyph(&glyph, SPUtils::ButtonInk(SkinData(), "resizebutton"));
  arrow->SetGlyph(&glyph);
  arrow->SetSkinData(SkinData());
  arrow->OnClick = [this, up](TObject*) {
    if (up) {
      ScrollUp();
    } else {
      ScrollDown();
    }
  };
  arrow->SetParent(itemPanel_);
  return arrow;
}

void TspSkinButtonsBar::ArangeItems() {
  const int count = int(itemButtons_.size());
  // The up arrow exists only while items are hidden above the window, the down arrow only while
  // some are hidden below.
  if (first_ > 0 && !upArrow_) {
    upArrow_ = MakeArrow(true);
  } else if (first_ == 0 && upArrow_) {
    delete upArrow_;
    upArrow_ = nullptr;
  }
  if (first_ + visibleCount_ < count) {
    if (!downArrow_) downArrow_ = MakeArrow(false);
  } else if (downArrow_) {
    delete downArrow_;
    downArrow_ = nullptr;
  }
  const int panelW = itemPanel_->Width(), panelH = itemPanel_->Height();
  // Five pixels in from the right edge: in a panel 150 wide an arrow 18 wide sits at 127.
  if (upArrow_) upArrow_->SetBounds(panelW - upArrow_->Width() - 5, 5, upArrow_->Width(), upArrow_->Height());
  if (downArrow_)
    downArrow_->SetBounds(panelW - downArrow_->Width() - 5, panelH - downArrow_->Height() - 5, downArrow_->Width(),
                          downArrow_->Height());
  int y = 0;
  for (int i = first_; i < std::min(count, first_ + visibleCount_); ++i) {
    TspSectionItem* item = itemButtons_[std::size_t(i)];
    // Bounds come before the parent, so an item new to the panel appears directly in its row.
    item->SetBounds(0, y, panelW, itemHeight_);
    item->SetParent(itemPanel_);
    y += itemHeight_;
  }
}

void TspSkinButtonsBar::ScrollUp() {
  // Stops at the top, and an empty window has no last item to hide.
  if (first_ == 0 || visibleCount_ == 0) return;
  // The window moves by one item without a rebuild. With first 2 and 3 visible, item 4 is hidden
  // and item 1 shown.
  itemButtons_[std::size_t(first_ + visibleCount_ - 1)]->SetVisible(false);
  --first_;
  itemButtons_[std::size_t(first_)]->SetVisible(true);
  ArangeItems();
}

void TspSkinButtonsBar::ScrollDown() {
  const int count = int(itemButtons_.size());
  // Stops once the window reaches the last item. With 8 items and 3 visible, the highest first_ is
  // 5.
  if (visibleCount_ == 0 || first_ + visibleCount_ >= count) return;
  itemButtons_[std::size_t(first_)]->SetVisible(false);
  ++first_;
  itemButtons_[std::size_t(first_ + visibleCount_ - 1)]->SetVisible(true);
  ArangeItems();
}

void TspSkinButtonsBar::SetSkinData(TspSkinData* value) {
  TspSkinPanel::SetSkinData(value);
  // The panel is a separate control and has to be given the skin itself. The section buttons get
  // it by being rebuilt below.
  if (itemPanel_) itemPanel_->SetSkinData(value);
  UpdateSections();
}

void TspSkinButtonsBar::ChangeSkinData() {
  TspSkinPanel::ChangeSkinData();
  // A different skin can change the room inside the panel, so the number of visible items is
  // checked again.
  CheckVisibleItems();
}

void TspSkinButtonsBar::CreateWnd() {
  TspSkinPanel::CreateWnd();
  // The inherited call must come first, since it creates the handle CanBuild asks for. Sections
  // precede items because UpdateItems does nothing while a shown column is empty.
  UpdateSections();
  UpdateItems();
}

void TspSkinButtonsBar::Notification(TComponent* component, TOperation operation) {
  TspSkinPanel::Notification(component, operation);
  if (operation != opRemove) return;
  // Going through the setter also refreshes the buttons, so none keeps a pointer to the list being
  // destroyed.
  if (component == itemImages_) SetItemImages(nullptr);
  if (component == sectionImages_) SetSectionImages(nullptr);
}

void TspSkinButtonsBar::DefineProperties(TFiler& filer) {
  TspSkinPanel::DefineProperties(filer);
  filer.DefineProperty(
      "Sections", [this](TReader& r) { r.ReadCollection(*sections_); },
      [this](TWriter& w) { w.WriteCollection(*sections_); }, sections_->Count() > 0);
  DefineInteger(filer, "SectionIndex", [this] { return sectionIndex_; },
                [this](int v) {
                  // Read after the sections; an index the stream does not back is not taken.
                  if (v < -1 || v >= sections_->Count()) return;
                  // Set directly rather than through OpenSection, so loading doesn't fire the
                  // section's OnClick. Before the window exists both updates return at once, and
                  // CreateWnd builds from the stored index.
                  sectionIndex_ = v;
                  UpdateSections();
                  UpdateItems();
                },
                sectionIndex_ != 0);
}
