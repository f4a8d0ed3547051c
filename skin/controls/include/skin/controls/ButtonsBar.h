// The skinned buttons bar: a side bar of collapsible sections, one open at a time, whose items show
// as large buttons (image above caption, or links) scrolled one at a time by two arrow buttons; the
// sections and their items are collections that stream through the binary filer.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "skin/controls/Button.h"
#include "skin/controls/ButtonLayout.h"
#include "skin/controls/Panel.h"
#include "skin/controls/SpeedButton.h"
#include "vcl/Collection.h"
#include "vcl/ImgList.h"

class TspSkinButtonsBar;
class TspButtonBarSection;

// What a section and an item have alike: a caption, a hint, an image, a tag, the layout numbers
// of their button and the two events (sender the entry); a change reports the entry changed.
class TspButtonBarEntry : public TCollectionItem {
 public:
  explicit TspButtonBarEntry(TCollection* collection) : TCollectionItem(collection) {}

  const std::string& Text() const { return text_; }
  void SetText(const std::string& value);
  std::string Hint;
  int ImageIndex() const { return imageIndex_; }
  void SetImageIndex(int value);
  int Tag = 0;
  int Margin() const { return margin_; }
  void SetMargin(int value);
  int Spacing() const { return spacing_; }
  void SetSpacing(int value);
  TNotifyEvent OnClick;
  TNotifyEvent OnDblClick;

  std::string GetDisplayName() const override;
  void DefineProperties(TFiler& filer) override;

 protected:
  // Copies what entries share; false when `source` is no entry.
  bool AssignEntry(const TPersistent* source);

 private:
  std::string text_;
  int imageIndex_ = 0;
  int margin_ = -1;
  int spacing_ = 1;
};

class TspButtonBarItem : public TspButtonBarEntry {
 public:
  explicit TspButtonBarItem(TCollection* collection) : TspButtonBarEntry(collection) {}

  TspButtonLayout Layout() const { return layout_; }
  void SetLayout(TspButtonLayout value);

  void Assign(const TPersistent* source) override;
  void DefineProperties(TFiler& filer) override;

 private:
  TspButtonLayout layout_ = blGlyphTop;
};

// A section's items; any change refreshes the section.
class TspButtonBarItems : public TCollection {
 public:
  explicit TspButtonBarItems(TspButtonBarSection* section);
  TspButtonBarItem* Add();
  TspButtonBarItem* Items(int index) const { return ItemsAs<TspButtonBarItem>(index); }
  TPersistent* GetOwner() const override;

 protected:
  void Update(TCollectionItem* item) override;

 private:
  TspButtonBarSection* section_;
  bool adding_ = false;
};

class TspButtonBarSection : public TspButtonBarEntry {
 public:
  explicit TspButtonBarSection(TCollection* collection);
  ~TspButtonBarSection() override;

  TspButtonBarItems* Items() const { return items_.get(); }
  // The section's own change report, for its items.
  void ItemsChanged() { Changed(false); }

  void Assign(const TPersistent* source) override;
  void DefineProperties(TFiler& filer) override;

 private:
  std::unique_ptr<TspButtonBarItems> items_;
};

class TspButtonBarSections : public TCollection {
 public:
  explicit TspButtonBarSections(TspSkinButtonsBar* bar);
  TspButtonBarSection* Add();
  TspButtonBarSection* Items(int index) const { return ItemsAs<TspButtonBarSection>(index); }
  void SetItem(int index, const TspButtonBarSection* value) { TCollection::SetItem(index, value); }
  TPersistent* GetOwner() const override;
  TspSkinButtonsBar* GetButtonsBar() const { return bar_; }

 protected:
  void Update(TCollectionItem* item) override;

 private:
  TspSkinButtonsBar* bar_;
  bool adding_ = false;
};

// A section's button in the bar's column.
class TspSectionButton : public TspSkinSpeedButton {
 public:
  TspSectionButton(TComponent* owner, int sectionIndex, TspSkinButtonsBar* bar);
  int SectionIndex() const { return sectionIndex_; }
  void ButtonClick() override;

 protected:
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;

 private:
  TspSkinButtonsBar* bar_;
  int sectionIndex_;
};

// An item's large button in the open section, or a link in web style.
class TspSectionItem : public TspSkinSpeedButton {
 public:
  TspSectionItem(TComponent* owner, bool webStyle, int itemIndex, int sectionIndex, TspSkinButtonsBar* bar);
  int ItemIndex() const { return itemIndex_; }
  bool WebStyle() const { return webStyle_; }
  void ButtonClick() override;

 protected:
  void Paint() override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;

 private:
  TspSkinButtonsBar* bar_;
  int itemIndex_;
  int sectionIndex_;
  bool webStyle_;
};

class TspSkinButtonsBar : public TspSkinPanel {
 public:
  explicit TspSkinButtonsBar(TComponent* owner);
  ~TspSkinButtonsBar() override;

  bool WebStyle = false;
  bool ShowButtons() const { return showButtons_; }
  void SetShowButtons(bool value);
  bool ShowItemHint = true;
  TFont* DefaultSectionFont() const { return defaultSectionFont_.get(); }
  void SetDefaultSectionFont(const TFont* value) { defaultSectionFont_->Assign(value); }
  int DefaultButtonHeight() const { return defaultButtonHeight_; }
  void SetDefaultButtonHeight(int value);
  TFont* DefaultItemFont() const { return defaultItemFont_.get(); }
  void SetDefaultItemFont(const TFont* value) { defaultItemFont_->Assign(value); }
  std::string SectionButtonSkinDataName = "toolbutton";
  int ItemHeight() const { return itemHeight_; }
  void SetItemHeight(int value);
  bool ItemsTransparent() const { return itemsTransparent_; }
  void SetItemsTransparent(bool value);
  TCustomImageList* ItemImages() const { return itemImages_; }
  void SetItemImages(TCustomImageList* value);
  TCustomImageList* SectionImages() const { return sectionImages_; }
  void SetSectionImages(TCustomImageList* value);
  TspButtonBarSections* Sections() const { return sections_.get(); }
  void SetSections(const TspButtonBarSections* value) { sections_->Assign(value); }
  int SectionIndex() const { return sectionIndex_; }
  void SetSectionIndex(int value);

  void OpenSection(int index);
  void UpdateSections();
  void UpdateSection(int index);
  void UpdateItems();
  void CheckVisibleItems();
  void ScrollUp();
  void ScrollDown();

  // What the bar built, for its tests and for painting the demo.
  TspSkinPanel* ItemPanel() const { return itemPanel_; }
  const std::vector<TspSectionButton*>& SectionButtons() const { return sectionButtons_; }
  const std::vector<TspSectionItem*>& ItemButtons() const { return itemButtons_; }
  TspSkinButton* UpArrow() const { return upArrow_; }
  TspSkinButton* DownArrow() const { return downArrow_; }
  int FirstVisibleItem() const { return first_; }
  int VisibleItemCount() const { return visibleCount_; }

  void SetSkinData(TspSkinData* value) override;
  void ChangeSkinData() override;
  void DefineProperties(TFiler& filer) override;

 protected:
  void CreateWnd() override;
  void Notification(TComponent* component, TOperation operation) override;

 private:
  TspSectionButton* MakeSectionButton(int index, TAlign align);
  // The section's button properties and image, shared by building and refreshing.
  void DressSectionButton(TspSectionButton* button, const TspButtonBarSection* section);
  void FreeSectionButtons();
  void FreeItemButtons();
  void FreeArrows();
  TspSkinButton* MakeArrow(bool up);
  void ArangeItems();
  bool CanBuild() const;

  bool showButtons_ = true;
  std::unique_ptr<TFont> defaultSectionFont_;
  int defaultButtonHeight_ = 25;
  std::unique_ptr<TFont> defaultItemFont_;
  int itemHeight_ = 60;
  bool itemsTransparent_ = true;
  TCustomImageList* itemImages_ = nullptr;
  TCustomImageList* sectionImages_ = nullptr;
  std::unique_ptr<TspButtonBarSections> sections_;
  int sectionIndex_ = 0;

  TspSkinPanel* itemPanel_ = nullptr;
  std::vector<TspSectionButton*> sectionButtons_;
  std::vector<TspSectionItem*> itemButtons_;
  TspSkinButton* upArrow_ = nullptr;
  TspSkinButton* downArrow_ = nullptr;
  int first_ = 0;
  int visibleCount_ = 0;
};
