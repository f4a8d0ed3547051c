// The skin INI file: reading a skin into a new model and swapping it in, the section readers and
// writers, and writing a skin back (the INI file and its pictures).

#include <algorithm>

#include "skin/data/Geometry.h"

#include "FieldRows.h"
#include "skin/data/ControlRecords.h"
#include "skin/data/IniValues.h"
#include "skin/data/ObjectRecords.h"
#include "skin/data/RecordKinds.h"
#include "skin/data/SkinData.h"
#include "skin/data/SkinMessages.h"
#include "skin/data/SkinPictures.h"
#include "skin/data/WindowRecords.h"
#include "vcl/Bitmap.h"
#include "vcl/Stream.h"
#include "win32/Icons.h"
#include "win32/Log.h"

using namespace SkinData;

namespace {

// Reads a skin's INI file and its pictures into a fresh model, exchanges that model with the live
// one, and writes the live model back out. LoadFromFile drives the reading: ReadSkin fills a
// staged object section by section, then SwapIn takes its contents over between the skin-change
// messages. Order matters inside ReadSkin, because the pictures are found through names read
// before them and CorrectFormInfo tests the mask's name. Saving runs the other way: StoreToDisk
// settles which pictures can be stored, has SaveToFile write the INI text, then writes the
// bitmaps. The field table and the picture slots serve both directions, so a change to either
// affects loading and saving alike.
const platform::Logger kSkinDataFileLog("skin");

constexpr const char* kVersion = "VERSION";
constexpr const char* kPictures = "PICTURES";
constexpr const char* kCursors = "CURSORS";
constexpr const char* kFormInfo = "FORMINFO";
constexpr const char* kAreas = "SKINAREAS";
constexpr const char* kObjects = "SKINOBJECTS";
constexpr const char* kControls = "SKINCONTROLS";

// List lines are keyed by their bare decimal position from 0, so a list of three uses the keys
// "0", "1" and "2". Readers and writers both build their keys here and so stay in step.
std::string KeyOf(int index) { return std::to_string(index); }

// The list owns its records, and because each sits behind its own pointer a record keeps its
// address when the vector grows.
template <class Record>
using RecordList = std::vector<std::unique_ptr<Record>>;

// A record list, [SKINOBJECTS] or [SKINCONTROLS]: "count" lines of "name:type word", each naming
// the section the record reads; a line whose word names no class is passed over.
template <class Record>
void ReadRecordList(const TCustomIniFile& ini, const char* section,
                    void (*split)(const std::string& line, std::string& name, std::string& type),
                    std::unique_ptr<Record> (*create)(const std::string& word, const std::string& name),
                    RecordList<Record>& records) {
  const int count = ReadListCount(ini, section, "count");
  for (int i = 0; i < count; ++i) {
    std::string name, type;
    // A missing key reads as an empty line, which the splitter turns into an empty name and an
    // empty type.
    split(ini.ReadString(section, KeyOf(i), ""), name, type);
    auto record = create(type, name);
    if (!record) continue;
    // The record joins the list only after its own section has been read; an exception here
    // destroys it and ends the load.
    record->LoadFromFile(ini);
    records.push_back(std::move(record));
  }
}

// The list section anew, each record's line followed by its own section.
template <class Record>
void WriteRecordList(TCustomIniFile& ini, const char* section, std::string (*word)(const Record& record),
                     const RecordList<Record>& records) {
  // Without the erase, a list that shrank from five entries to three would leave the old keys "3"
  // and "4" behind in the section.
  ini.EraseSection(section);
  ini.WriteInteger(section, "count", int(records.size()));
  for (std::size_t i = 0; i < records.size(); ++i) {
    // The list is const, but unique_ptr does not pass constness on to what it points at, so the
    // record can be bound as non-const for SaveToFile.
    Record& record = *records[i];
    // This is the form GetObjectTypeName takes apart at the first colon, so an IDName must not
    // contain a colon if it is to read back unchanged.
    ini.WriteString(section, KeyOf(int(i)), record.IDName + ":" + word(record));
    record.SaveToFile(ini);
  }
}

}  // namespace

// Each row ties an INI key to a model member, with its form, its default and its place in the
// reading order; WrittenAt gives a different place for writing. For example maskrectarea is read
// 20th but written 8th, which moves leftstretch from 8 to 9. Both runs of numbers cover 1 to 38
// without gap or repeat, so a new row needs a free place in each.
const RecordTable& TspSkinModel::FormInfoFields() {
  using Self = TspSkinModel;
  static constexpr FieldSpec rows[] = {
      SKIN_FIELD(lefttoppoint, Point, {}, 1),
      SKIN_FIELD(righttoppoint, Point, {}, 2),
      SKIN_FIELD(leftbottompoint, Point, {}, 3),
      SKIN_FIELD(rightbottompoint, Point, {}, 4),
      SKIN_FIELD(clientrect, Rect, {}, 5),
      SKIN_FIELD(bgpictureindex, Integer, -1, 6),
      SKIN_FIELD(mdibgpictureindex, Integer, -1, 7),
      SKIN_FIELD(leftstretch, Boolean, 0, 8).WrittenAt(9),
      SKIN_FIELD(rightstretch, Boolean, 0, 9).WrittenAt(10),
      SKIN_FIELD(topstretch, Boolean, 0, 10).WrittenAt(11),
      SKIN_FIELD(bottomstretch, Boolean, 0, 11).WrittenAt(12),
      SKIN_FIELD(stretcheffect, Boolean, 0, 12).WrittenAt(13),
      SKIN_FIELD(stretchtype, StretchType, spstFull, 13).WrittenAt(14),
      SKIN_FIELD(mdibgstretcheffect, Boolean, 0, 14).WrittenAt(15),
      SKIN_FIELD(mdibgstretchtype, StretchType, spstFull, 15).WrittenAt(16),
      SKIN_FIELD(buttonsrect, Rect, {}, 16).WrittenAt(17),
      SKIN_FIELD(captionrect, Rect, {}, 17).WrittenAt(18),
      SKIN_FIELD(buttonsoffset, Integer, 0, 18).WrittenAt(19),
      SKIN_FIELD(buttonsinleft, Boolean, 0, 19).WrittenAt(20),
      SKIN_FIELD(maskrectarea, Rect, {}, 20).WrittenAt(8),
      SKIN_FIELD(hittestlefttoppoint, Point, {}, 21),
      SKIN_FIELD(hittestrighttoppoint, Point, {}, 22),
      SKIN_FIELD(hittestleftbottompoint, Point, {}, 23),
      SKIN_FIELD(hittestrightbottompoint, Point, {}, 24),
      SKIN_FIELD(rollupleftpoint, Point, {}, 25),
      SKIN_FIELD(rolluprightpoint, Point, {}, 26),
      SKIN_FIELD(mainmenurect, Rect, {}, 27),
      SKIN_FIELD(iconrect, Rect, {}, 28),
      SKIN_FIELD(mainmenupopupup, Boolean, 0, 29),
      SKIN_FIELD(borderwidth, Integer, 0, 30),
      SKIN_FIELD(formminwidth, Integer, 0, 31).WrittenAt(34),
      SKIN_FIELD(mditabstransparent, Boolean, 0, 32).WrittenAt(37),
      SKIN_FIELD(mainmenubartransparent, Boolean, 0, 33).WrittenAt(38),
      SKIN_FIELD(cursorindex, Integer, -1, 34).WrittenAt(31),
      SKIN_FIELD(autorenderinginactiveimage, Boolean, 0, 35).WrittenAt(32),
      SKIN_FIELD(inactiveeffect, InActiveEffect, ieBrightness, 36).WrittenAt(33),
      SKIN_FIELD(sizegriparea, Rect, {}, 37).WrittenAt(35),
      SKIN_FIELD(statusbarname, Text, "", 38).WrittenAt(36),
  };
  // Static because callers keep the address: RecordTables stores a pointer to this table.
  static const RecordTable table{nullptr, rows};
  return table;
}

namespace SkinData {

// Tests only that the five sections are present, not what they hold. [CURSORS] and [SKINAREAS] are
// not required. LoadStoredSkinPayload applies the same test to the INI text of a stored skin.
bool IsSkinIniFile(const TCustomIniFile& ini) {
  for (const char* section : {kVersion, kPictures, kFormInfo, kObjects, kControls})
    if (!ini.SectionExists(section)) return false;
  return true;
}

}  // namespace SkinData

// Failure shows in two ways: an INI file that cannot be opened or lacks a section is logged and
// gives false, while an error inside ReadSkin leaves as an exception. Callers have to be ready for
// both.
bool TspSkinData::LoadFromFile(const std::string& fileName) {
  std::unique_ptr<TMemIniFile> ini;
  try {
    ini = std::make_unique<TMemIniFile>(fileName);
  } catch (const EIniFileException& error) {
    kSkinDataFileLog.printf("skin not loaded: %s", error.Message.c_str());
    return false;
  }
  if (!IsSkinIniFile(*ini)) {
    kSkinDataFileLog.printf("skin not loaded: %s lacks a required section", fileName.c_str());
    return false;
  }
  // Read everything first: an error leaves this skin, its flags and the cursor slots untouched.
  auto staged = std::make_unique<TspSkinData>(nullptr);
  // Must be set before ReadSkin, because ReadCursors installs the cursors at once on an object
  // that is not staging.
  staged->staging_ = true;
  staged->ReadSkin(*ini, ExtractFilePath(fileName));
  SwapIn(*staged);
  return true;
}

// Shared by the INI and the stored-skin loaders. Empty and Loading are both set before the first
// message; Empty drops before WM_CHANGESKINDATA, while Loading stays set until that message has
// been sent. A handler can therefore tell from the two flags which stage the change has reached.
// The staged object is left with the cleared old model and is destroyed by the caller.
void TspSkinData::SwapIn(TspSkinData& staged) {
  Empty = true;
  Loading = true;
  SendSkinDataMessage(WM_BEFORECHANGESKINDATA);
  // Comes after the first message, so the old records are still in place when that message is
  // sent.
  ClearAll();
  // The casts limit the exchange to the TspSkinModel part; whatever TspSkinData adds stays with
  // its own object.
  std::swap(static_cast<TspSkinModel&>(*this), static_cast<TspSkinModel&>(staged));
  // These three are copied field by field into the existing objects instead of being exchanged
  // with the staged ones.
  SkinColors->AssignFields(*staged.SkinColors);
  PopupWindow->AssignFields(*staged.PopupWindow);
  HintWindow->AssignFields(*staged.HintWindow);
  // Staged reading leaves the cursor slots alone, so this is where a newly read skin's cursors
  // take effect, after the model is in place.
  InstallCursors();
  Empty = false;
  SendSkinDataMessage(WM_CHANGESKINDATA);
  Loading = false;
  SendSkinDataMessage(WM_AFTERCHANGESKINDATA);
}

void TspSkinData::ReadSkin(const TCustomIniFile& ini, const std::string& folder) {
  ReadVersionAndPictureNames(ini);
  ReadPictures(ini, folder);
  ReadActivePictures(ini, folder);
  ReadCursors(ini, folder);
  ReadRecords(ini);
}

// Also used for stored skins, where the bitmaps come from the payload and only the names come from
// the INI text. A missing key gives an empty name, which ReadPictures takes to mean that there is
// no such picture.
void TspSkinData::ReadVersionAndPictureNames(const TCustomIniFile& ini) {
  skinname = ini.ReadString(kVersion, "skinname", "");
  skinauthor = ini.ReadString(kVersion, "skinauthor", "");
  authoremail = ini.ReadString(kVersion, "authoremail", "");
  authorurl = ini.ReadString(kVersion, "authorurl", "");
  skincomments = ini.ReadString(kVersion, "skincomments", "");
  for (const PictureSlot& slot : PictureSlots()) this->*slot.name = ini.ReadString(kPictures, slot.key, "");
}

// Needs the picture names to be in the model already, since ReadFormInfo ends in CorrectFormInfo,
// which acts on the mask's name. It touches no picture or cursor files, so the stored-skin loader
// can call it too.
void TspSkinData::ReadRecords(const TCustomIniFile& ini) {
  ReadFormInfo(ini);
  PopupWindow->LoadFromFile(ini);
  HintWindow->LoadFromFile(ini);
  SkinColors->LoadFromFile(ini);
  ReadAreas(ini);
  ReadObjects(ini);
  ReadCtrls(ini);
}

// Joins each INI key to the member holding the file name and the member holding the bitmap. The
// order is part of the stored-skin format: LoadStoredSkinPayload reads its single pictures in this
// order, so moving a row would assign them to the wrong members.
const std::array<TspSkinModel::PictureSlot, 5>& TspSkinModel::PictureSlots() {
  static const std::array<PictureSlot, 5> slots = {{
      {"picture", &TspSkinModel::picture, &TspSkinModel::PictureBitmap},
      {"inactivepicture", &TspSkinModel::inactivepicture, &TspSkinModel::InActivePictureBitmap},
      {"mask", &TspSkinModel::mask, &TspSkinModel::MaskBitmap},
      {"rolluppicture", &TspSkinModel::rolluppicture, &TspSkinModel::RollUpPictureBitmap},
      {"rollupmask", &TspSkinModel::rollupmask, &TspSkinModel::RollUpMaskBitmap},
  }};
  return slots;
}

void TspSkinData::ReadPictures(const TCustomIniFile& ini, const std::string& folder) {
  for (const PictureSlot& slot : PictureSlots()) {
    const std::string& name = this->*slot.name;
    // A reference, so that the assignment below replaces the model's own bitmap. With an empty
    // name the existing object is kept and shrunk to 0x0 instead, so the pointer does not become
    // null.
    std::unique_ptr<TspSkinBitmap>& bitmap = this->*slot.bitmap;
    if (name.empty())
      bitmap->SetSize(0, 0);
    else
      bitmap = LoadNamedPicture(ini, folder, kPictures, slot.key, name);
  }
}

// Names and bitmaps are parallel lists: entry i of one belongs to entry i of the other. The
// bitmaps are appended, so the list has to start out empty, as it does in a new staged object.
void TspSkinData::ReadActivePictures(const TCustomIniFile& ini, const std::string& folder) {
  SPUtils::ReadStrings1(ini, kPictures, "activepictures", *ActivePictureNames);
  for (int i = 0; i < ActivePictureNames->Count(); ++i)
    ActivePictures.push_back(LoadNamedPicture(ini, folder, kPictures, KeyOf(i), (*ActivePictureNames)[i]));
}

void TspSkinData::ReadCursors(const TCustomIniFile& ini, const std::string& folder) {
  // A value of 0 or below becomes 1, because in the VCL cursor numbers from 0 downwards belong to
  // the built-in cursors.
  startcursorindex = std::max(1, ini.ReadInteger(kCursors, "startcursorindex", 1));
  SPUtils::ReadStrings1(ini, kCursors, "cursors", *CursorNames);
  for (int i = 0; i < CursorNames->Count(); ++i) {
    HCURSOR cursor = nullptr;
    try {
      const std::string path = ResolveSkinFile(folder, (*CursorNames)[i]);
      cursor = LoadCursorFromFile(path.c_str());
      if (!cursor) kSkinDataFileLog.printf("cursor %d (\"%s\") skipped: it does not load", i, path.c_str());
    } catch (const EStreamError& error) {
      kSkinDataFileLog.printf("cursor %d skipped: %s", i, error.Message.c_str());
    }
    // A cursor that failed is stored as null to hold its place. If cursor 1 of three does not
    // load, cursor 2 is still found at LoadedCursors[2].
    LoadedCursors.push_back(cursor);
  }
  if (!staging_) InstallCursors();
}

void TspSkinData::ReadFormInfo(const TCustomIniFile& ini) {
  // The table describes members of TspSkinModel, so the pointer handed over has to point at that
  // base part.
  ReadFields(FormInfoFields(), static_cast<TspSkinModel*>(this), ini, kFormInfo);
  CorrectFormInfo();
}

// The two corrections after reading: a masked form's mask area covers the client and its hit-test
// points default to the corner points; corner points lie inside the client rectangle when the
// picture scales.
void TspSkinData::CorrectFormInfo() {
  if (!mask.empty()) {
    if (SPUtils::IsNullRect(maskrectarea)) {
      maskrectarea = clientrect;
    } else {
      // Grows the mask area to the union of both rectangles. With a client of (10,30,190,150) and
      // a mask area of (20,20,180,140), the result is (10,20,190,150).
      maskrectarea.left = std::min(maskrectarea.left, clientrect.left);
      maskrectarea.top = std::min(maskrectarea.top, clientrect.top);
      maskrectarea.right = std::max(maskrectarea.right, clientrect.right);
      maskrectarea.bottom = std::max(maskrectarea.bottom, clientrect.bottom);
    }
    // Done before the clamping below, so a defaulted hit-test point takes the corner as it was
    // read and not the clamped one.
    if (SPUtils::IsNullPoint(hittestlefttoppoint)) hittestlefttoppoint = lefttoppoint;
    if (SPUtils::IsNullPoint(hittestrighttoppoint)) hittestrighttoppoint = righttoppoint;
    if (SPUtils::IsNullPoint(hittestleftbottompoint)) hittestleftbottompoint = leftbottompoint;
    if (SPUtils::IsNullPoint(hittestrightbottompoint)) hittestrightbottompoint = rightbottompoint;
  }
  // If the right bottom and left top corners agree on either axis they span no area, and all four
  // corners stay as read.
  if (rightbottompoint.x != lefttoppoint.x && rightbottompoint.y != lefttoppoint.y) {
    // Corners move only inwards. With a client of (10,30,190,150), a left top corner of (5,40)
    // becomes (10,40) and a right bottom corner of (200,140) becomes (190,140).
    lefttoppoint.x = std::max(lefttoppoint.x, clientrect.left);
    lefttoppoint.y = std::max(lefttoppoint.y, clientrect.top);
    righttoppoint.x = std::min(righttoppoint.x, clientrect.right);
    righttoppoint.y = std::max(righttoppoint.y, clientrect.top);
    leftbottompoint.x = std::max(leftbottompoint.x, clientrect.left);
    leftbottompoint.y = std::min(leftbottompoint.y, clientrect.bottom);
    rightbottompoint.x = std::min(rightbottompoint.x, clientrect.right);
    rightbottompoint.y = std::min(rightbottompoint.y, clientrect.bottom);
  }
}

void TspSkinData::ReadAreas(const TCustomIniFile& ini) {
  const int count = ReadListCount(ini, kAreas, "count");
  for (int i = 0; i < count; ++i) {
    std::string name;
    // Needed as a starting value, because GetAreaNameRect leaves the rectangle alone when a line
    // has no colon. Such a line still adds an area, with an empty name and this rectangle, so area
    // positions match the line numbers.
    TRect rect = SPUtils::NullRect();
    try {
      GetAreaNameRect(ini.ReadString(kAreas, KeyOf(i), ""), name, rect);
    } catch (const EConvertError& error) {
      // Puts the file, section and key in front of the cause, as in "skin.ini: [SKINAREAS] 3:
      // ...", and still ends the load.
      throw EConvertError(ini.FileName() + ": [" + kAreas + "] " + KeyOf(i) + ": " + error.Message);
    }
    AddSkinArea(name, rect);
  }
}

void TspSkinData::ReadObjects(const TCustomIniFile& ini) {
  ReadRecordList(ini, kObjects, &GetObjectTypeName, &CreateObjectRecord, ObjectRecords);
}

void TspSkinData::ReadCtrls(const TCustomIniFile& ini) {
  ReadRecordList(ini, kControls, &GetObjectTypeName, &CreateControlRecord, ControlRecords);
}

// Splits at the first colon and trims nothing: "a:b:c" gives the name "a" and the type "b:c".
// Without a colon both results are emptied, so nothing from an earlier line survives.
void TspSkinData::GetObjectTypeName(const std::string& line, std::string& name, std::string& type) {
  const std::size_t colon = line.find(':');
  if (colon == std::string::npos) {
    name.clear();
    type.clear();
    return;
  }
  name = line.substr(0, colon);
  type = line.substr(colon + 1);
}

void TspSkinData::GetAreaNameRect(const std::string& line, std::string& name, TRect& rect) {
  const std::size_t colon = line.find(':');
  if (colon == std::string::npos) {
    name.clear();
    return;
  }
  // Converted before the name is set, so when the conversion throws, the caller's name is
  // unchanged.
  rect = SPUtils::GetRect(line.substr(colon + 1));
  name = line.substr(0, colon);
}

void TspSkinData::AddSkinArea(const std::string& name, const TRect& rect) {
  AreaRecords.push_back(std::make_unique<TspDataSkinArea>(name, rect));
}

// Loads first, so a failing load leaves both lists as they were. Only the file name is kept,
// without its folder, and StoreToDisk later writes the picture under that name.
void TspSkinData::AddBitMap(const std::string& path) {
  auto bitmap = LoadSkinBitmap(path);
  ActivePictureNames->Add(ExtractFileName(path));
  ActivePictures.push_back(std::move(bitmap));
}

// Checks the index before changing anything, then removes the entry from both parallel lists.
// Later pictures move down: after deleting 1 of 0 to 2, the former 2 is found at 1.
void TspSkinData::DeleteBitMap(int index) {
  if (index < 0 || index >= int(ActivePictures.size()))
    throw EListError("List index out of bounds (" + std::to_string(index) + ")");
  ActivePictureNames->Delete(index);
  ActivePictures.erase(ActivePictures.begin() + index);
}

// ---- Writing ----

void TspSkinData::SaveToCustomIniFile(TCustomIniFile& ini) {
  // Works on whatever the INI object already holds, so each section is erased before it is
  // rewritten and old keys do not linger.
  ini.EraseSection(kVersion);
  // ReadVersionAndPictureNames does not read this key back.
  ini.WriteInteger(kVersion, "ver", 2);
  ini.WriteString(kVersion, "skinname", skinname);
  ini.WriteString(kVersion, "skinauthor", skinauthor);
  ini.WriteString(kVersion, "authoremail", authoremail);
  ini.WriteString(kVersion, "authorurl", authorurl);
  ini.WriteString(kVersion, "skincomments", skincomments);

  // Writes the names only; the bitmaps are StoreToDisk's work. The five keys repeat those in
  // PictureSlots, so a new slot needs a line here as well.
  ini.EraseSection(kPictures);
  ini.WriteString(kPictures, "picture", picture);
  ini.WriteString(kPictures, "inactivepicture", inactivepicture);
  ini.WriteString(kPictures, "mask", mask);
  ini.WriteString(kPictures, "rolluppicture", rolluppicture);
  ini.WriteString(kPictures, "rollupmask", rollupmask);
  WriteActivePictures(ini);

  ini.EraseSection(kCursors);
  WriteCursors(ini);

  ini.EraseSection(kFormInfo);
  WriteFormInfo(ini);

  PopupWindow->SaveToFile(ini);
  HintWindow->SaveToFile(ini);
  WriteAreas(ini);
  SkinColors->SaveToFile(ini);
  WriteObjects(ini);
  WriteCtrls(ini);
}

void TspSkinData::WriteActivePictures(TCustomIniFile& ini) {
  SPUtils::WriteStrings1(ini, kPictures, "activepictures", *ActivePictureNames);
}

void TspSkinData::WriteCursors(TCustomIniFile& ini) {
  ini.WriteInteger(kCursors, "startcursorindex", startcursorindex);
  SPUtils::WriteStrings1(ini, kCursors, "cursors", *CursorNames);
}

void TspSkinData::WriteFormInfo(TCustomIniFile& ini) {
  WriteFields(FormInfoFields(), static_cast<const TspSkinModel*>(this), ini, kFormInfo);
}

void TspSkinData::WriteAreas(TCustomIniFile& ini) {
  ini.EraseSection(kAreas);
  ini.WriteInteger(kAreas, "count", int(AreaRecords.size()));
  for (std::size_t i = 0; i < AreaRecords.size(); ++i)
    ini.WriteString(kAreas, KeyOf(int(i)), AreaRecords[i]->IDName + ":" + SPUtils::SetRect(AreaRecords[i]->AreaBounds));
}

void TspSkinData::WriteObjects(TCustomIniFile& ini) { WriteRecordList(ini, kObjects, &ObjectTypeWord, ObjectRecords); }

void TspSkinData::WriteCtrls(TCustomIniFile& ini) { WriteRecordList(ini, kControls, &ControlTypeWord, ControlRecords); }

void TspSkinData::SaveToFile(const std::string& fileName) {
  // Starting empty ignores any file already at this path, so sections of records that have since
  // been removed do not return.
  TMemIniFile ini(fileName, TMemIniStart::Empty);
  SaveToCustomIniFile(ini);
  // Until this call everything is in memory; an exception while the sections are being filled
  // leaves an existing file untouched.
  ini.UpdateFile();
}

// The folder is joined to the names as it stands and so must end in a separator. Pictures are
// gathered, filtered and checked as a whole before the first file is written.
void TspSkinData::StoreToDisk(const std::string& folder) {
  // Owns nothing: both pointers refer to the model or to activeNames, which have to outlive the
  // list.
  struct Named {
    const std::string* name;
    TspSkinBitmap* bitmap;
  };
  std::vector<Named> pictures;
  for (const PictureSlot& slot : PictureSlots()) pictures.push_back({&(this->*slot.name), (this->*slot.bitmap).get()});
  std::vector<std::string> activeNames;
  // Stops at the shorter of the two lists, so three bitmaps with two names give two entries.
  if (ActivePictureNames->Count() > 0)
    for (std::size_t i = 0; i < ActivePictures.size() && int(i) < ActivePictureNames->Count(); ++i)
      activeNames.push_back((*ActivePictureNames)[int(i)]);
  // A separate loop, because these are addresses of strings inside activeNames: taking them while
  // that vector was still growing would leave them dangling after a reallocation.
  for (std::size_t i = 0; i < activeNames.size(); ++i) pictures.push_back({&activeNames[i], ActivePictures[i].get()});
  // Goes first so that an unused slot, with neither name nor picture, drops out silently and the
  // next step logs only real pictures.
  std::erase_if(pictures, [](const Named& p) { return BitmapEmpty(p.bitmap); });
  // A picture without a name cannot be named in the INI file either: writing it would only leave
  // a stray file (or fail on the folder's own name).
  std::erase_if(pictures, [](const Named& p) {
    if (!p.name->empty()) return false;
    kSkinDataFileLog.printf("a %dx%d picture without a name is not stored", BitmapWidth(p.bitmap), BitmapHeight(p.bitmap));
    return true;
  });

  // Refuse before anything is written: a skin never writes outside its folder.
  for (const Named& p : pictures)
    if (!IsSafeSkinName(*p.name)) {
      kSkinDataFileLog.printf("refused to store picture \"%s\": the name leaves the skin's folder", p.name->c_str());
      throw EFCreateError("Cannot create file \"" + *p.name + "\": the name leaves the skin's folder");
    }
  SaveToFile(folder + "skin.ini");
  for (const Named& p : pictures) {
    std::string relative = *p.name;
    // Names may use backslashes as folder separators: "img\top.bmp" is written to "img/top.bmp"
    // below the folder. The copy leaves the name in the model as it was.
    std::replace(relative.begin(), relative.end(), '\\', '/');
    SaveBitmapAsBmp(*p.bitmap, folder + relative);
  }
}
