// Skinned tooltips: the hint window drawn from the skin's hint-window record and the component that serves it.
#pragma once

#include <memory>
#include <string>

#include "skin/data/Forward.h"
#include "skin/data/SkinData.h"
#include "skin/forms/Forward.h"
#include "vcl/Forms.h"
#include "vcl/Forward.h"

// The application's hint window while a TspSkinHint is active on the main form.
class TspSkinHintWindow : public THintWindow {
 public:
  explicit TspSkinHintWindow(TComponent* AOwner);
  ~TspSkinHintWindow() override;

  // Sizes, shapes and shows the window at Rect's top-left; nothing shows without an active component.
  void ActivateHint(TRect Rect, const std::string& AHint) override;
  void CalcHintSize(TCanvas* Cnvs, const std::string& S, int& W, int& H);
  // The first active TspSkinHint of the main form, or none.
  TspSkinHint* FindHintComponent();
  void SetHintWindowRegion();
  void Dispatch(TMessage& message) override;

  // The skin the current hint is drawn with; none for the tooltip look.
  TspSkinData* CurrentSkin() const { return skin_; }
  TRect ClientArea() const { return newClRect_; }

 protected:
  void CreateParams(TCreateParams& params) override;
  void Paint() override;

 private:
  TspDataSkinHintWindow* Record() const { return skin_ ? skin_->HintWindow.get() : nullptr; }
  TBitmap* FramePicture() const;
  TBitmap* MaskPicture() const;
  void PrepareFont(TCanvas* C);

  std::unique_ptr<TBitmap> screen_;  // what lies under the window, for the blend without layered windows
  HRGN rgn_ = nullptr;  // the region the window holds (and deletes), none when unclipped
  bool alphaBlend_ = false;
  BYTE alphaBlendValue_ = 0;
  TspSkinHint* hint_ = nullptr;
  TspSkinData* skin_ = nullptr;
  TRect newClRect_{};
  TPoint newLTPoint_{}, newRTPoint_{}, newLBPoint_{}, newRBPoint_{};
};

// What the form asks of the skinned hint window to show the hint of the object under the mouse.
class TspObjectHintWindow {
 public:
  virtual ~TspObjectHintWindow() = default;
  // Shows `text` after the application's hint pause.
  virtual void ActivateHint2(const std::string& text) = 0;
  virtual void HideHint() = 0;
};

// Placed on the main form: makes every control hint a skinned one and shows hints on request.
class TspSkinHint : public TComponent, public TspObjectHintWindow {
 public:
  explicit TspSkinHint(TComponent* AOwner);
  ~TspSkinHint() override;

  // Shows S after the application's hint pause at the cursor, below the cursor's visible part.
  void ActivateHint2(const std::string& S) override;
  // Shows S at once at P.
  void ActivateHint(TPoint P, const std::string& S);
  void HideHint() override;
  bool IsVisible() const;
  // From the cursor's hot spot down to the bottom of its visible part.
  int GetCursorHeightMargin() const;
  void SelfOnShowHint(std::string& HintStr, bool& CanShow, THintInfo& HintInfo);
  void Notification(TComponent* AComponent, TOperation Operation) override;

  bool Active() const { return active_; }
  void SetActive(bool Value);
  TspSkinData* SkinData() const { return skinData_; }
  void SetSkinData(TspSkinData* Value);
  TFont* DefaultFont() const { return defaultFont_.get(); }
  void SetDefaultFont(TFont* Value) { defaultFont_->Assign(Value); }
  bool AlphaBlendSupport() const { return alphaBlendSupport_; }
  void SetAlphaBlendSupport(bool Value);
  TspSkinHintWindow* HintWindow() const { return hintWindow_; }

  bool UseSkinFont = true;
  bool AlphaBlend = false;
  BYTE AlphaBlendValue = 200;
  TShowHintEvent OnShowHint;

 private:
  void HintTime(TObject* Sender);
  void HookShowHint();

  TspSkinData* skinData_ = nullptr;
  std::unique_ptr<TFont> defaultFont_;
  bool alphaBlendSupport_ = true;
  bool active_ = true;
  TspSkinHintWindow* hintWindow_ = nullptr;  // owned through the component tree
  std::unique_ptr<TTimer> hintTimer_;        // only between ActivateHint2 and the hide
  bool hintShown_ = false;                    // the timer now counts the hide pause
  std::string hintText_;
};
