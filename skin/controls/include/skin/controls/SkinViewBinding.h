// What the skinned list and tree views share: the binding each owns (the skin and its record, the
// font and colour shown without one, and the two linked skinned scroll bars with the guard against
// re-entry), and the view base that publishes it.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "skin/controls/Forward.h"
#include "skin/controls/LinkedScrollBar.h"
#include "skin/controls/SkinClientOf.h"
#include "skin/controls/SkinPaint.h"
#include "skin/data/Forward.h"
#include "vcl/ControlMessages.h"
#include "vcl/Controls.h"

// The views paint natively, so they own this rather than deriving from TspSkinBinding, whose base
// paints off-screen.
class TspSkinViewBinding {
 public:
  // `changeSkin` applies the skin to the view; `syncBars` brings the linked bars in step with it.
  TspSkinViewBinding(TWinControl& view, std::function<void()> changeSkin, std::function<void()> syncBars);
  ~TspSkinViewBinding();
  TspSkinViewBinding(const TspSkinViewBinding&) = delete;
  TspSkinViewBinding& operator=(const TspSkinViewBinding&) = delete;

  TspSkinData* SkinData() const { return skinData_; }
  // Applies a loaded skin at once (or the default look for none); an empty one waits for its load.
  void SetSkinData(TspSkinData* value);
  TFont* DefaultFont() const { return defaultFont_.get(); }
  void SetDefaultFont(const TFont* value);
  TColor DefaultColor() const { return defaultColor_; }
  void SetDefaultColor(TColor value);
  int RecordIndex() const { return recordIndex_; }

  // Looks the record up and gives the view its font and colours, or the defaults without one;
  // the text table names the character set whatever the record.
  template <class Record>
  void ApplySkin(const std::string& recordName, bool useSkinFont) {
    recordIndex_ = SkinControls::LookupRecord(skinData_, recordName);
    TFont* font = view_.Font();
    if (recordIndex_ == -1) {
      view_.SetColor(defaultColor_);
      font->Assign(defaultFont_.get());
    } else if (auto* record = dynamic_cast<const Record*>(SkinControls::ControlRecordAt(skinData_, recordIndex_))) {
      SkinControls::SetCaptionFont(font, useSkinFont, true, record->fontname, record->fontheight, record->fontstyle,
                                   defaultFont_.get(), skinData_);
      font->SetColor(record->fontcolor);
      view_.SetColor(record->bgcolor);
    }
    ApplyCharset();
  }

  TspSkinScrollBar* VScrollBar() const { return vBar_.Bar(); }
  TspSkinScrollBar* HScrollBar() const { return hBar_.Bar(); }
  // Links a bar (null unlinks): it starts enabled and hidden, and `scrolled` runs when its thumb
  // or a program moves it until the bar is unlinked or the view goes; its lines and pages are the
  // view window's own.
  void SetVScrollBar(TspSkinScrollBar* value, std::function<void()> scrolled);
  void SetHScrollBar(TspSkinScrollBar* value, std::function<void()> scrolled);

  // The view's own messages: no frame and no native bars, whatever styles the view sets (the whole
  // window is client), and the bars showing and hiding with the view. True when handled;
  // `inherited` is the view's base handling.
  template <class F>
  bool Dispatch(TMessage& message, F&& inherited) {
    switch (message.Msg) {
      case WM_NCCALCSIZE:
      case WM_NCPAINT:
        message.Result = 0;
        return true;
      case CM_VISIBLECHANGED:
        inherited();
        FollowVisible();
        syncBars_();
        return true;
      default:
        return false;
    }
  }

  // Forgets a freed skin or bar; true when it was the skin.
  bool Forget(TComponent* component, TOperation operation);
  // The bars show and hide with the view.
  void FollowVisible();
  // True while the view changes a bar's visibility or realigns its parent.
  bool Syncing() const { return syncGuard_; }
  // Shows or hides a bar under the guard; true when its visibility changed.
  bool ShowBar(TspSkinScrollBar* bar, bool show);
  // Leaves the corner to the vertical bar while it shows, and realigns an aligned view whose bars
  // appeared or vanished.
  void FinishSync(bool changed);

 private:
  void ApplyCharset();
  void LinkBar(TspLinkedScrollBar& slot, TspSkinScrollBar* value, UINT message, std::function<void()> scrolled);

  TWinControl& view_;
  std::function<void()> changeSkin_;
  std::function<void()> syncBars_;
  TspSkinData* skinData_ = nullptr;
  int recordIndex_ = -1;
  std::unique_ptr<TFont> defaultFont_;
  TColor defaultColor_ = clWindow;
  TspLinkedScrollBar vBar_{view_};
  TspLinkedScrollBar hBar_{view_};
  bool syncGuard_ = false;
};

// A skinned view over its class-library `View`: the published skin members kept by the binding,
// no frame or native bars, the skin applied once loaded and a freed skin leaving the view
// unskinned. `Derived` is the view, which brings ChangeSkinData and SyncScrollBars.
template <class Derived, class View>
class TspSkinFramelessView : public View, public TspSkinClientOf<Derived> {
 public:
  TspSkinFramelessView(TComponent* owner, const char* recordName)
      : View(owner),
        SkinDataName(recordName),
        binding_(*this, [this] { Self().ChangeSkinData(); }, [this] { Self().SyncScrollBars(); }) {}

  TspSkinData* SkinData() const { return binding_.SkinData(); }
  void SetSkinData(TspSkinData* value) { binding_.SetSkinData(value); }
  std::string SkinDataName;
  TFont* DefaultFont() const { return binding_.DefaultFont(); }
  void SetDefaultFont(const TFont* value) { binding_.SetDefaultFont(value); }
  TColor DefaultColor() const { return binding_.DefaultColor(); }
  void SetDefaultColor(TColor value) { binding_.SetDefaultColor(value); }
  bool UseSkinFont = true;
  TspSkinScrollBar* VScrollBar() const { return binding_.VScrollBar(); }
  void SetVScrollBar(TspSkinScrollBar* value) { binding_.SetVScrollBar(value, [this] { VScrolled(); }); }
  TspSkinScrollBar* HScrollBar() const { return binding_.HScrollBar(); }
  void SetHScrollBar(TspSkinScrollBar* value) { binding_.SetHScrollBar(value, [this] { HScrolled(); }); }
  int SkinRecordIndex() const { return binding_.RecordIndex(); }

  void Dispatch(TMessage& message) override {
    if (!binding_.Dispatch(message, [&] { View::Dispatch(message); })) View::Dispatch(message);
  }

 protected:
  void CreateParams(TCreateParams& params) override {
    View::CreateParams(params);
    params.Style &= ~(WS_HSCROLL | WS_VSCROLL);
  }
  void Loaded() override {
    View::Loaded();
    Self().ChangeSkinData();
  }
  void Notification(TComponent* component, TOperation operation) override {
    View::Notification(component, operation);
    if (!binding_.Forget(component, operation)) return;
    SkinFreed();
    if (!this->ComponentState().Contains(csDestroying)) Self().ChangeSkinData();
  }
  // The skin went: what the view copied from it goes too.
  virtual void SkinFreed() {}
  // A linked bar moved.
  virtual void VScrolled() = 0;
  virtual void HScrolled() = 0;

  TspSkinViewBinding binding_;

 private:
  Derived& Self() { return static_cast<Derived&>(*this); }
};
