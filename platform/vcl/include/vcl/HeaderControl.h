// The class library's header control (TCustomHeaderControl, THeaderControl) over the platform's
// "SysHeader32" class: sections kept by the control, clicks, divider tracking, drag reordering
// and owner-drawn sections, each with its dynamic method and event.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "vcl/Alignment.h"
#include "vcl/Canvas.h"
#include "vcl/Collection.h"
#include "vcl/Controls.h"
#include "vcl/Forward.h"

// hsText leaves the text to the window; hsOwnerDraw sections are painted by the program through
// DrawSection, on the control's canvas.
enum THeaderSectionStyle { hsText, hsOwnerDraw };
enum THeaderStyle { hsButtons, hsFlat };
enum TSectionTrackState { tsTrackBegin, tsTrackMove, tsTrackEnd };

// Keeps its values in its own fields, so the getters for text, width, alignment, image and style
// answer without asking the window.
class THeaderSection : public TCollectionItem {
 public:
  using TCollectionItem::TCollectionItem;

  std::string Text() const { return text_; }
  void SetText(const std::string& value);
  int Width() const { return width_; }
  // Kept within MinWidth .. MaxWidth.
  void SetWidth(int value);
  int MinWidth() const { return minWidth_; }
  void SetMinWidth(int value);
  int MaxWidth() const { return maxWidth_; }
  void SetMaxWidth(int value);
  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment value);
  int ImageIndex() const { return imageIndex_; }
  void SetImageIndex(int value);
  THeaderSectionStyle Style() const { return style_; }
  void SetStyle(THeaderSectionStyle value);
  bool AllowClick() const { return allowClick_; }
  // Stored only: unlike the out-of-line setters around it, this one tells neither the collection
  // nor the window.
  void SetAllowClick(bool value) { allowClick_ = value; }
  // Where the section is on show (after reordering, not by its index).
  int Left() const;
  int Right() const;
  // A section without text shows the collection item's default name, so a list of sections has no
  // blank entries.
  std::string GetDisplayName() const override { return text_.empty() ? TCollectionItem::GetDisplayName() : text_; }

 private:
  // The control can write fields such as width_ directly, which bypasses SetWidth; such a write
  // has to keep the width range itself.
  friend class TCustomHeaderControl;
  TCustomHeaderControl* HeaderControl() const;
  std::string text_;
  int width_ = 50;
  int minWidth_ = 0;
  // With the default range of 0 to 10000, a requested width of 12000 is kept at 10000 and one of
  // -5 at 0.
  int maxWidth_ = 10000;
  TAlignment alignment_ = taLeftJustify;
  // Image indexes start at 0, so -1 refers to no image.
  int imageIndex_ = -1;
  THeaderSectionStyle style_ = hsText;
  bool allowClick_ = true;
};

class THeaderSections : public TCollection {
 public:
  explicit THeaderSections(TCustomHeaderControl* owner);
  THeaderSection* Add();
  // The cast is unchecked and relies on the collection holding nothing but THeaderSection items.
  THeaderSection* Items(int index) const { return static_cast<THeaderSection*>(TCollection::Items(index)); }
  TCustomHeaderControl* Owner() const { return owner_; }
  // Defined out of line because the control's class is still incomplete here, and converting its
  // pointer to TPersistent* needs the full definition.
  TPersistent* GetOwner() const override;

 protected:
  void Update(TCollectionItem* item) override;

 private:
  // A back pointer, not ownership: the control owns this collection through sections_.
  TCustomHeaderControl* owner_;
  bool adding_ = false;  // a new section is not whole until Add returns
};

using TSectionNotifyEvent = std::function<void(TCustomHeaderControl* headerControl, THeaderSection* section)>;
using TSectionTrackEvent =
    std::function<void(TCustomHeaderControl* headerControl, THeaderSection* section, int& width, TSectionTrackState state)>;
using TSectionDragEvent =
    std::function<void(TObject* sender, THeaderSection* fromSection, THeaderSection* toSection, bool& allowDrag)>;
using TDrawSectionEvent =
    std::function<void(TCustomHeaderControl* headerControl, THeaderSection* section, const TRect& rect, bool pressed)>;

class TCustomHeaderControl : public TWinControl {
 public:
  explicit TCustomHeaderControl(TComponent* owner);
  ~TCustomHeaderControl() override;

  // The control keeps ownership; callers must not delete the collection.
  THeaderSections* Sections() const { return sections_.get(); }
  THeaderStyle Style() const { return style_; }
  void SetStyle(THeaderStyle value);
  bool DragReorder() const { return dragReorder_; }
  void SetDragReorder(bool value);
  bool HotTrack() const { return hotTrack_; }
  void SetHotTrack(bool value);
  bool FullDrag() const { return fullDrag_; }
  void SetFullDrag(bool value);
  TCustomImageList* Images() const { return images_; }
  void SetImages(TCustomImageList* value);
  // The canvas of an owner-drawn section while DrawSection runs.
  TCanvas* Canvas() const { return canvas_.get(); }

  // Events start empty, and calling an empty std::function throws std::bad_function_call, so test
  // one before firing it.
  TSectionNotifyEvent OnSectionClick;
  TSectionNotifyEvent OnSectionResize;
  // The width is passed by reference, so a handler can change it while the divider is tracked.
  TSectionTrackEvent OnSectionTrack;
  TSectionDragEvent OnSectionDrag;
  TNotifyEvent OnSectionEndDrag;
  TDrawSectionEvent OnDrawSection;

  void Dispatch(TMessage& message) override;

 protected:
  void CreateParams(TCreateParams& params) override;
  void CreateWnd() override;
  // Section values outlive the window in sections_, but the display order belongs to the window
  // and has to be saved before it goes.
  void DestroyWnd() override;
  // Called when another component is being freed, which matters for images_, a borrowed pointer
  // that would otherwise dangle.
  void Notification(TComponent* component, TOperation operation) override;
  virtual void DrawSection(THeaderSection* section, const TRect& rect, bool pressed);
  virtual void SectionClick(THeaderSection* section);
  virtual void SectionResize(THeaderSection* section);
  virtual void SectionTrack(THeaderSection* section, int& width, TSectionTrackState state);
  // Answers whether `from` may land where `to` is.
  virtual bool SectionDrag(THeaderSection* from, THeaderSection* to);
  virtual void SectionEndDrag();

 private:
  friend class THeaderSection;
  friend class THeaderSections;
  void SendSection(int index, UINT mask);
  void SectionsChanged();
  void InsertWindowSections();
  void SetStyleBit(DWORD bit, bool on);
  // A header window notifies its parent, and the class library's parent hands the notification
  // back to the control as a message.
  void CNNotify(TMessage& message);
  THeaderSection* SectionOf(int item) const;

  // Members are destroyed in reverse order, so canvas_, savedOrder_ and the others declared below
  // are gone before this collection is.
  std::unique_ptr<THeaderSections> sections_;
  std::unique_ptr<TCanvas> canvas_;
  THeaderStyle style_ = hsButtons;
  bool dragReorder_ = false;
  bool hotTrack_ = false;
  bool fullDrag_ = true;
  TCustomImageList* images_ = nullptr;
  // The control's own width changes are no resize by the user.
  bool settingWidth_ = false;
  // The display order kept across a recreation of the window.
  std::vector<int> savedOrder_;
};

class THeaderControl : public TCustomHeaderControl {
 public:
  explicit THeaderControl(TComponent* owner) : TCustomHeaderControl(owner) {}
};
