// The skinned page and tab controls: TspSkinPageControl with TspSkinTabSheet pages that paint
// their own backgrounds, and TspSkinTabControl, a row of tabs over one area whose background its
// transparent children show. Both draw from a skin's "tab" record, or a built-in look without one.
#pragma once

#include <memory>

#include "skin/draw/ParentImage.h"
#include "skin/shell/SkinTabsBase.h"

class TspSkinPageControl;

// A page whose background is its own wallpaper when it has one, else its page control's skin.
class TspSkinCustomTabSheet : public TTabSheet {
 public:
  explicit TspSkinCustomTabSheet(TComponent* owner);
  ~TspSkinCustomTabSheet() override;

  TBitmap* WallPaper() const { return wallPaper_.get(); }
  // Copies the picture.
  void SetWallPaper(const TBitmap* value);
  void PaintBG(HDC DC);
  // Tells the children that the page's image changed.
  void CheckControlsBackground();
  TspSkinPageControl* SkinPageControl() const;

  void Dispatch(TMessage& message) override;

 protected:
  void CreateParams(TCreateParams& params) override;

 private:
  std::unique_ptr<TBitmap> wallPaper_;
};

class TspSkinTabSheet : public TspSkinCustomTabSheet {
 public:
  explicit TspSkinTabSheet(TComponent* owner) : TspSkinCustomTabSheet(owner) {}
};

class TspSkinPageControl : public TspSkinTabsBase<TPageControl> {
 public:
  explicit TspSkinPageControl(TComponent* owner);
  ~TspSkinPageControl() override;

  void ChangeSkinData() override;
  void PaintSkinWindow(TCanvas* C) override;
  void DrawEmptyBackGround(HDC DC);
  void Dispatch(TMessage& message) override;

 protected:
  void Change() override;
  int ItemCount() const override { return PageCount(); }
  int ItemOfTab(int tab) const override;
  std::string ItemCaption(int item) const override;
  int ItemImage(int item) const override;
  bool ItemEnabled(int item) const override;
  bool SelectedTabShown() override;
  TSize ScrollerSize() const override;
  bool ScrollerWanted() const override { return !MultiLine(); }
};

class TspSkinTabControl : public TspSkinTabsBase<TTabControl>, public SPUtils::TspParentBackgroundPainter {
 public:
  explicit TspSkinTabControl(TComponent* owner);
  ~TspSkinTabControl() override;

  void ChangeSkinData() override;
  void PaintSkinWindow(TCanvas* C) override;
  // The background of the whole client area at (0, 0) of `DC`.
  void PaintBG(HDC DC) override;
  void CheckControlsBackground();
  void Dispatch(TMessage& message) override;

 protected:
  int ItemCount() const override { return Tabs()->Count(); }
  int ItemOfTab(int tab) const override { return tab >= 0 && tab < Tabs()->Count() ? tab : -1; }
  std::string ItemCaption(int item) const override { return Tabs()->Strings(item); }
  int ItemImage(int item) const override { return item; }
  bool ItemEnabled(int) const override { return true; }
  bool SelectedTabShown() override { return true; }
  TSize ScrollerSize() const override { return TSize{36, 18}; }
  void FrameMargins(int& L, int& T, int& R, int& B) const override;

 private:
  bool painting_ = false;
};
