// TspSkinData as a component: construction, lookups, clearing, the published setters and the
// skin-change messages.

#include "skin/data/SkinData.h"

#include "skin/data/CompressedStoredSkin.h"
#include "skin/data/ControlRecords.h"
#include "skin/data/CursorSlots.h"
#include "skin/data/ObjectRecords.h"
#include "skin/data/ResourceStrData.h"
#include "skin/data/SkinMessages.h"
#include "skin/data/WindowRecords.h"
#include "vcl/Bitmap.h"
#include "vcl/Strings.h"
#include "win32/Icons.h"

// Owns the loaded skin's bitmaps, records, name lists and cursors, and tells the forms when they
// change. The bitmaps and lists are created once and later only emptied. Clearing comes in three
// depths: ClearObjects drops the records and cursors, ClearAll also empties the pictures and their
// names, and ClearSkin sends the change messages as well. Loaded cursors belong to this code until
// InstallCursors hands them to the cursor slots.
TspSkinModel::TspSkinModel()
    : PictureBitmap(std::make_unique<TBitmap>()),
      InActivePictureBitmap(std::make_unique<TBitmap>()),
      MaskBitmap(std::make_unique<TBitmap>()),
      RollUpPictureBitmap(std::make_unique<TBitmap>()),
      RollUpMaskBitmap(std::make_unique<TBitmap>()),
      ActivePictureNames(std::make_unique<TStringList>()),
      CursorNames(std::make_unique<TStringList>()) {}

// Destroys only the cursors still listed. InstallCursors and FreeLoadedCursors both empty the
// list, so a handle is not released twice.
TspSkinModel::~TspSkinModel() {
  for (HCURSOR cursor : LoadedCursors) DestroyCursor(cursor);
}

TspSkinData::TspSkinData(TComponent* owner)
    : TComponent(owner),
      SkinColors(std::make_unique<TspSkinColors>()),
      PopupWindow(std::make_unique<TspDataSkinPopupWindow>()),
      HintWindow(std::make_unique<TspDataSkinHintWindow>()) {}

// Clears without sending messages, unlike ClearSkin, so no form is handed a pointer to an object
// being destroyed.
TspSkinData::~TspSkinData() {
  Empty = true;
  ClearObjects();
}

namespace {
// Names are compared exactly, and among duplicates the first record wins. The result is -1 when
// nothing matches, so it must be checked before it is used as an index.
template <class List>
int FirstNamed(const List& list, const std::string& name) {
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i]->IDName == name) return int(i);
  return -1;
}
}  // namespace

int TspSkinData::GetIndex(const std::string& name) const { return FirstNamed(ObjectRecords, name); }
int TspSkinData::GetAreaIndex(const std::string& name) const { return FirstNamed(AreaRecords, name); }
int TspSkinData::GetControlIndex(const std::string& name) const { return FirstNamed(ControlRecords, name); }

// The data is already gone when the first message is sent, so even handlers of
// WM_BEFORECHANGESKINDATA find Empty set.
void TspSkinData::ClearSkin() {
  ClearAll();
  SendSkinDataMessage(WM_BEFORECHANGESKINDATA);
  SendSkinDataMessage(WM_CHANGESKINDATA);
  SendSkinDataMessage(WM_AFTERCHANGESKINDATA);
}

void TspSkinData::ClearAll() {
  ClearObjects();
  // The bitmaps are shrunk to nothing but not deleted, so pointers to them stay valid.
  for (TBitmap* bitmap : {PictureBitmap.get(), InActivePictureBitmap.get(), MaskBitmap.get(), RollUpPictureBitmap.get(),
                          RollUpMaskBitmap.get()})
    bitmap->SetSize(0, 0);
  picture.clear();
  inactivepicture.clear();
  mask.clear();
  rolluppicture.clear();
  rollupmask.clear();
  Empty = true;
}

void TspSkinData::ClearObjects() {
  AreaRecords.clear();
  ObjectRecords.clear();
  ControlRecords.clear();
  ActivePictures.clear();
  // The two window records outlive the skin, so their picture indexes are reset to -1 because the
  // picture list they belong to has just been emptied.
  PopupWindow->windowpictureindex = -1;
  HintWindow->windowpictureindex = -1;
  CursorNames->Clear();
  ActivePictureNames->Clear();
  FreeLoadedCursors();
  SkinColors->SetColorsToDefault();
}

void TspSkinData::FreeLoadedCursors() {
  for (HCURSOR cursor : LoadedCursors) DestroyCursor(cursor);
  LoadedCursors.clear();
}

// A cursor's slot follows from its place in the list, and a null entry is skipped without moving
// the later ones. With startcursorindex 10 and three entries of which the second is null, slots 10
// and 12 are set. The list is then cleared without destroying the handles, which are in use by the
// slots.
void TspSkinData::InstallCursors() {
  for (std::size_t i = 0; i < LoadedCursors.size(); ++i)
    if (LoadedCursors[i]) SkinData::CursorSlots().Set(startcursorindex + int(i), LoadedCursors[i]);
  // The slots own them now.
  LoadedCursors.clear();
}

void TspSkinData::SetSkinnableForm(bool value) {
  if (skinnableForm_ == value) return;
  skinnableForm_ = value;
  // The new value is stored even while the component is loading; only the message is held back.
  if (!ComponentState().Contains(csLoading)) SendSkinDataMessage(WM_CHANGEFORMSKINNABLE);
}

void TspSkinData::SetResourceStrData(TspResourceStrData* value) {
  // The free notification moves from the old component to the new one, so that Notification can
  // reset the pointer when the component goes away. The message below is sent even if the same
  // component is assigned again.
  if (resourceStrData_ != value) {
    if (resourceStrData_) resourceStrData_->RemoveFreeNotification(this);
    if (value) value->FreeNotification(this);
  }
  resourceStrData_ = value;
  SendSkinDataMessage(WM_CHANGERESSTRDATA);
}

void TspSkinData::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  // On removal the stored pointers are set to null so that they don't outlive their components. No
  // change message is sent here.
  if (operation != opRemove) return;
  if (component == compressedStoredSkin_) compressedStoredSkin_ = nullptr;
  if (component == resourceStrData_) resourceStrData_ = nullptr;
}

void TspSkinData::SendSkinDataMessage(UINT message) {
  // The sender travels in WPARAM, so a form can tell which skin data component the message is
  // about.
  SkinData::SkinFormList::Send(Owner(), message, reinterpret_cast<WPARAM>(this), kSkinMessageParam);
}
