// TspSkinData: one loaded skin (pictures, form frame geometry, colours, popup and hint frames, and
// the named area, object and control records), its INI reading and writing, and the skin-change
// messages that tell every form when the skin changes.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "skin/data/Forward.h"
#include "skin/data/SkinTypes.h"
#include "vcl/Component.h"
#include "vcl/Forward.h"
#include "vcl/Types.h"

// A named rectangle of the form picture.
class TspDataSkinArea : public TObject {
 public:
  TspDataSkinArea(std::string name, const TRect& bounds) : IDName(std::move(name)), AreaBounds(bounds) {}
  std::string IDName;
  TRect AreaBounds{};
};

// Everything a load replaces. A load reads into a new model and swaps it in only when the whole
// skin has been read, so a failed load leaves the previous skin as it was.
struct TspSkinModel {
  TspSkinModel();
  TspSkinModel(TspSkinModel&&) noexcept = default;
  TspSkinModel& operator=(TspSkinModel&&) noexcept = default;
  ~TspSkinModel();

  // [FORMINFO]
  TRect sizegriparea{};
  std::string statusbarname;
  TRect buttonsrect{};
  TRect captionrect{};
  int buttonsoffset = 0;
  bool buttonsinleft = false;
  bool autorenderinginactiveimage = false;
  TspInActiveEffect inactiveeffect = ieBrightness;
  // [CURSORS]: the first screen cursor slot of the skin's cursors.
  int startcursorindex = 1;
  int cursorindex = -1;

  // [PICTURES]: owned bitmaps (never null; empty when the skin has no such picture) and their
  // names as written.
  std::unique_ptr<SkinData::TspSkinBitmap> PictureBitmap;
  std::unique_ptr<SkinData::TspSkinBitmap> InActivePictureBitmap;
  std::unique_ptr<SkinData::TspSkinBitmap> MaskBitmap;
  std::unique_ptr<SkinData::TspSkinBitmap> RollUpPictureBitmap;
  std::unique_ptr<SkinData::TspSkinBitmap> RollUpMaskBitmap;
  std::vector<std::unique_ptr<SkinData::TspSkinBitmap>> ActivePictures;
  std::string picture;
  std::string inactivepicture;
  std::string mask;
  std::string rolluppicture;
  std::string rollupmask;
  std::unique_ptr<TStringList> ActivePictureNames;
  std::unique_ptr<TStringList> CursorNames;

  std::vector<std::unique_ptr<TspDataSkinObject>> ObjectRecords;
  std::vector<std::unique_ptr<TspDataSkinArea>> AreaRecords;
  std::vector<std::unique_ptr<TspDataSkinControl>> ControlRecords;

  TPoint lefttoppoint{};
  TPoint righttoppoint{};
  TPoint leftbottompoint{};
  TPoint rightbottompoint{};
  int bgpictureindex = -1;
  int mdibgpictureindex = -1;
  TRect mainmenurect{};
  TRect iconrect{};
  bool mainmenupopupup = false;
  TRect maskrectarea{};
  TPoint hittestlefttoppoint{};
  TPoint hittestrighttoppoint{};
  TPoint hittestleftbottompoint{};
  TPoint hittestrightbottompoint{};
  TRect clientrect{};
  int borderwidth = 0;
  int formminwidth = 0;
  bool mditabstransparent = false;
  bool mainmenubartransparent = false;
  bool topstretch = false;
  bool leftstretch = false;
  bool rightstretch = false;
  bool bottomstretch = false;
  bool stretcheffect = false;
  TspStretchType stretchtype = spstFull;
  bool mdibgstretcheffect = false;
  TspStretchType mdibgstretchtype = spstFull;
  TPoint rollupleftpoint{};
  TPoint rolluprightpoint{};

  // [VERSION]
  std::string skinname;
  std::string skinauthor;
  std::string authorurl;
  std::string authoremail;
  std::string skincomments;

  // Cursors read by ReadCursors, owned until they are installed in the screen's cursor slots.
  std::vector<HCURSOR> LoadedCursors;

  // The 38 [FORMINFO] keys in reading order, with their writing order.
  static const SkinData::RecordTable& FormInfoFields();

  // The five single pictures in the order of [PICTURES] and of a stored skin: key, name, bitmap.
  struct PictureSlot {
    const char* key;
    std::string TspSkinModel::*name;
    std::unique_ptr<SkinData::TspSkinBitmap> TspSkinModel::*bitmap;
  };
  static const std::array<PictureSlot, 5>& PictureSlots();
};

class TspSkinData : public TComponent, public TspSkinModel {
 public:
  explicit TspSkinData(TComponent* owner);
  // Clears the records; sends nothing.
  ~TspSkinData() override;

  // Published switches and references.
  bool SkinnableForm() const { return skinnableForm_; }
  // Sends WM_CHANGEFORMSKINNABLE when the value changes, unless the component is being read.
  void SetSkinnableForm(bool value);
  bool EnableSkinEffects = true;
  TspCompressedStoredSkin* CompressedStoredSkin() const { return compressedStoredSkin_; }
  // Stores the reference (cleared when that component goes) and, when it is not null, loads it
  // at once with LoadCompressedStoredSkin; an empty stored skin changes nothing.
  void SetCompressedStoredSkin(TspCompressedStoredSkin* value);
  TspResourceStrData* ResourceStrData() const { return resourceStrData_; }
  // Stores the reference, also when unchanged, and sends WM_CHANGERESSTRDATA.
  void SetResourceStrData(TspResourceStrData* value);

  // Owned for the skin's whole life; a load replaces their values.
  std::unique_ptr<TspSkinColors> SkinColors;
  std::unique_ptr<TspDataSkinPopupWindow> PopupWindow;
  std::unique_ptr<TspDataSkinHintWindow> HintWindow;

  bool Empty = true;
  bool Loading = false;

  // Index of the first record whose name equals `name` exactly (case-sensitive), or -1.
  int GetIndex(const std::string& name) const;
  int GetAreaIndex(const std::string& name) const;
  int GetControlIndex(const std::string& name) const;

  // Loads the skin INI file and its pictures. Returns false, changing nothing and sending
  // nothing, when the file lacks a required section or cannot be read. A read error (a picture
  // that cannot be opened or decoded, a value that does not parse) raises an exception naming the
  // file and the key or picture, and the previous skin stays as it was. On success the skin is
  // swapped in between WM_BEFORECHANGESKINDATA and WM_CHANGESKINDATA.
  bool LoadFromFile(const std::string& fileName);
  // Writes every section into `ini`, which the caller owns.
  void SaveToCustomIniFile(TCustomIniFile& ini);
  // Writes the whole file anew, once, through a temporary file and a rename.
  void SaveToFile(const std::string& fileName);
  // Writes "skin.ini" and the pictures (as BMP) into `folder`, a prefix that ends with "/".
  // Refuses, before writing anything, a picture name that would leave the folder; a picture
  // without a name is left out.
  void StoreToDisk(const std::string& folder);

  // The compressed stored skin (.skn). Loads read the whole stored skin into a new model first and
  // swap it in as LoadFromFile does, with the same messages; a stored skin carries no cursors and
  // the screen's cursor slots stay as they are. They return false, changing and sending nothing,
  // for an empty stored skin or a version above 3; a damaged one raises EReadError (or the
  // error of a record value that does not parse) naming the source and the cause, and the
  // previous skin stays as it was. A file that cannot be opened raises EFOpenError.
  bool LoadFromCompressedFile(const std::string& fileName);
  bool LoadCompressedStoredSkin(const TspCompressedStoredSkin* stored);
  // The same from an inflated payload (version, pictures, active pictures, INI text), read from
  // its start; `source` names it in errors.
  bool LoadStoredSkinPayload(const TMemoryStream& payload, const std::string& source);
  // Packs this skin and writes the .skn file through a temporary file and a rename.
  void SaveToCompressedFile(const std::string& fileName);

  // Section readers and writers, over any INI object.
  void ReadActivePictures(const TCustomIniFile& ini, const std::string& folder);
  // Loads the cursor files into the screen cursor slots from startcursorindex on; a file that does
  // not load is skipped and its slot keeps its cursor.
  void ReadCursors(const TCustomIniFile& ini, const std::string& folder);
  void ReadFormInfo(const TCustomIniFile& ini);
  void ReadAreas(const TCustomIniFile& ini);
  void ReadObjects(const TCustomIniFile& ini);
  void ReadCtrls(const TCustomIniFile& ini);
  void WriteActivePictures(TCustomIniFile& ini);
  void WriteCursors(TCustomIniFile& ini);
  void WriteFormInfo(TCustomIniFile& ini);
  void WriteAreas(TCustomIniFile& ini);
  void WriteObjects(TCustomIniFile& ini);
  void WriteCtrls(TCustomIniFile& ini);

  // Splits "name:type" at the first colon (later colons stay in the type); both empty without one.
  static void GetObjectTypeName(const std::string& line, std::string& name, std::string& type);
  // Splits "name:l,t,r,b"; without a colon the name is empty and `rect` untouched.
  static void GetAreaNameRect(const std::string& line, std::string& name, TRect& rect);
  void AddSkinArea(const std::string& name, const TRect& rect);
  // Appends the picture file `path` (its name without folder, and its bitmap read by content).
  void AddBitMap(const std::string& path);
  // EListError for an index outside the list.
  void DeleteBitMap(int index);

  // Empties the skin, then sends the three skin-change messages.
  void ClearSkin();
  // Records, bitmaps and picture names go; Empty becomes true.
  void ClearAll();
  void ClearObjects();

  // Sends `message` (wParam this, lParam 1000) to the owner form first, then every other form.
  void SendSkinDataMessage(UINT message);

  void Notification(TComponent* component, TOperation operation) override;

 private:
  // Replaces this skin by the fully read `staged` one between the three skin-change messages.
  void SwapIn(TspSkinData& staged);
  void ReadSkin(const TCustomIniFile& ini, const std::string& folder);
  // [VERSION] and the names of the five pictures.
  void ReadVersionAndPictureNames(const TCustomIniFile& ini);
  // [FORMINFO], the popup and hint windows, the colours, the areas, objects and controls.
  void ReadRecords(const TCustomIniFile& ini);
  void ReadPictures(const TCustomIniFile& ini, const std::string& folder);
  void CorrectFormInfo();
  void InstallCursors();
  void FreeLoadedCursors();

  // True for the model a load reads into: its cursors wait until the load succeeds.
  bool staging_ = false;
  bool skinnableForm_ = true;
  TspResourceStrData* resourceStrData_ = nullptr;
  TspCompressedStoredSkin* compressedStoredSkin_ = nullptr;
};

namespace SkinData {

// True when [VERSION], [PICTURES], [FORMINFO], [SKINOBJECTS] and [SKINCONTROLS] each hold a key.
bool IsSkinIniFile(const TCustomIniFile& ini);

}  // namespace SkinData
