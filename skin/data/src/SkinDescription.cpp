// The model of a skin as text.

#include "skin/data/SkinDescription.h"

#include "skin/data/Geometry.h"
#include "skin/data/RecordKinds.h"

namespace SkinData {

namespace {

void Line(std::string& out, const std::string& what, const std::string& value) { out += what + ": " + value + "\n"; }

std::string Size(const TspSkinBitmap* bitmap) {
  return std::to_string(BitmapWidth(bitmap)) + "x" + std::to_string(BitmapHeight(bitmap));
}

FieldVisitor Printer(std::string& out, const std::string& prefix) {
  return [&out, prefix](const FieldSpec& spec, const void* value) {
    Line(out, prefix + spec.key, FieldText(spec, value));
  };
}

}  // namespace

std::string DescribeSkin(const TspSkinData& skin) {
  std::string out;
  Line(out, "empty", skin.Empty ? "1" : "0");
  Line(out, "[VERSION] skinname", skin.skinname);
  Line(out, "[VERSION] skinauthor", skin.skinauthor);
  Line(out, "[VERSION] authoremail", skin.authoremail);
  Line(out, "[VERSION] authorurl", skin.authorurl);
  Line(out, "[VERSION] skincomments", skin.skincomments);
  Line(out, "[PICTURES] picture", skin.picture + " " + Size(skin.PictureBitmap.get()));
  Line(out, "[PICTURES] inactivepicture", skin.inactivepicture + " " + Size(skin.InActivePictureBitmap.get()));
  Line(out, "[PICTURES] mask", skin.mask + " " + Size(skin.MaskBitmap.get()));
  Line(out, "[PICTURES] rolluppicture", skin.rolluppicture + " " + Size(skin.RollUpPictureBitmap.get()));
  Line(out, "[PICTURES] rollupmask", skin.rollupmask + " " + Size(skin.RollUpMaskBitmap.get()));
  for (int i = 0; i < skin.ActivePictureNames->Count(); ++i) {
    const TspSkinBitmap* bitmap = std::size_t(i) < skin.ActivePictures.size() ? skin.ActivePictures[i].get() : nullptr;
    Line(out, "[PICTURES] active " + std::to_string(i), (*skin.ActivePictureNames)[i] + " " + Size(bitmap));
  }
  Line(out, "[CURSORS] startcursorindex", std::to_string(skin.startcursorindex));
  for (int i = 0; i < skin.CursorNames->Count(); ++i)
    Line(out, "[CURSORS] " + std::to_string(i), (*skin.CursorNames)[i]);
  VisitFields(static_cast<const TspSkinModel&>(skin), TspSkinModel::FormInfoFields(), Printer(out, "[FORMINFO] "));
  skin.PopupWindow->VisitFields(Printer(out, "[POPUPWINDOW] "));
  skin.HintWindow->VisitFields(Printer(out, "[HINTWINDOW] "));
  skin.SkinColors->VisitFields(Printer(out, "[SKINCOLORS] "));
  for (std::size_t i = 0; i < skin.AreaRecords.size(); ++i)
    Line(out, "[SKINAREAS] " + std::to_string(i),
         skin.AreaRecords[i]->IDName + ":" + SPUtils::SetRect(skin.AreaRecords[i]->AreaBounds));
  for (std::size_t i = 0; i < skin.ObjectRecords.size(); ++i) {
    const TspDataSkinObject& record = *skin.ObjectRecords[i];
    const std::string prefix = "object " + std::to_string(i) + " [" + record.IDName + "] ";
    Line(out, prefix + "class", ObjectTypeWord(record) + " " + record.ClassName());
    record.VisitFields(Printer(out, prefix));
  }
  for (std::size_t i = 0; i < skin.ControlRecords.size(); ++i) {
    const TspDataSkinControl& record = *skin.ControlRecords[i];
    const std::string prefix = "control " + std::to_string(i) + " [" + record.IDName + "] ";
    Line(out, prefix + "class", ControlTypeWord(record) + " " + record.ClassName());
    record.VisitFields(Printer(out, prefix));
  }
  return out;
}

}  // namespace SkinData
