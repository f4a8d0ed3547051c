// The options dialog, built in code.
#include "app/OptionFrm.h"

#include <algorithm>

#include "app/AppCommon.h"
#include "app/ControlTable.h"
#include "app/LastSettings.h"
#include "app/MainFrmRows.h"
#include "app/ProductInfo.h"
#include "app/ResourceFrm.h"
#include "app/Settings.h"
#include "skin/boxctrls/ComboBox.h"
#include "skin/boxctrls/SkinEdit.h"
#include "skin/controls/Bevel.h"
#include "skin/controls/Button.h"
#include "skin/controls/CheckRadioBox.h"
#include "skin/controls/Panel.h"
#include "skin/controls/ScrollBar.h"
#include "skin/controls/SkinListView.h"
#include "vcl/IniFiles.h"
#include "vcl/ListView.h"
#include "vcl/SysUtils.h"
#include "win32/Windows.h"

namespace tarnwick {

namespace {

// The buttons are placed from the same width: 500 / 2 - 100 puts OK at 150 to 240 and 500 / 2 + 10
// puts Cancel at 260 to 350, a pair centred on 250.
constexpr int kOptionClientWidth = 500, kOptionClientHeight = 528;
// Must match the number of decoder modes offered, since FillModes and ModeIndex both count from 0
// up to it.
constexpr int kModeCount = 4;

struct OptionColumnSpec {
  const char* caption;
  int width;
};
// The widths add up to 420, which fits beside the 19-pixel scroll bar in the 460-pixel list panel.
// The order must agree with lvMapListData and the column switch in lvMapListDrawItem.
constexpr OptionColumnSpec kOptionColumns[] = {{"Extension Name", 100}, {"Decoder Mode", 200}, {"Note", 120}};

// Adds the modes in numeric order, so an item's index is the mode's value. ModeIndex and the casts
// from ItemIndex back to TDecoderMode depend on this, so the combos must not be sorted or given
// extra items.
void FillModes(TspSkinComboBox* combo) {
  for (int mode = 0; mode < kModeCount; ++mode) combo->Items()->Add(DecoderModeText(TDecoderMode(mode)));
}

// The combo's index of a mode; -1 (nothing shown) for a value outside the four.
int ModeIndex(TDecoderMode mode) { return int(mode) < kModeCount ? int(mode) : -1; }

}  // namespace

// Builds the controls, attaches the list's handlers, then loads the current settings. The dialog
// edits Map, and GlobalDecoderModeMap is only reloaded in btnOKClick, once Map has been written to
// its file.
TOptionForm::TOptionForm(TComponent* owner) : TAppDialog(owner, DialogSkin()), Map(GlobalDecoderModeMap) {
  BeginLoading();
  SetName("OptionForm");
  SetCaption(std::string(kProductName) + " - Option");
  HandleNeeded();
  SetClientWidth(kOptionClientWidth);
  SetClientHeight(kOptionClientHeight);

  // The group boxes come first because the list panel is parented to gbDecodingMode, and the
  // editing rows further down name it as their parent.
  const ControlRow groups[] = {
      {ControlKind::GroupBox, "gbStreams", nullptr, {8, 6, 484, 56}, "Multi-Audio / Video Streams:", gbStreams},
      {ControlKind::Radio, "cbFirstStream", "gbStreams", {16, 24, 180, 22}, "First Stream", cbFirstStream},
      {ControlKind::Radio, "cbSelectByUser", "gbStreams", {200, 24, 180, 22}, "Select By User", cbSelectByUser},
      {ControlKind::GroupBox, "gbDecodingMode", nullptr, {8, 68, 484, 416}, "Decoding Mode:", gbDecodingMode},
  };
  BuildControls(this, Skin(), groups);
  lvMapList = new TspSkinListView(this);
  lvMapList->SetName("lvMapList");
  lvMapList->SkinDataName = "listview";
  lvMapList->HeaderSkinDataName = "HeadButton";
  lvMapList->SetViewStyle(vsReport);
  // The list stores no rows of its own: ShowEditItem gives it the count, and lvMapListData
  // supplies the text of a row when asked.
  lvMapList->SetOwnerData(true);
  lvMapList->SetOwnerDraw(true);
  lvMapList->SetRowSelect(true);
  lvMapList->SetReadOnly(true);
  // Keeps the chosen row marked while the focus is in the edit boxes, so the user still sees which
  // entry Modify and Remove apply to.
  lvMapList->SetHideSelection(false);
  for (const OptionColumnSpec& spec : kOptionColumns) {
    TListColumn* column = lvMapList->Columns()->Add();
    column->SetCaption(spec.caption);
    column->SetWidth(spec.width);
  }
  lvMapList->SetSkinData(Skin());
  // The list scrolls by a skinned bar beside it, as the job list does.
  auto* listPanel = new TspSkinPanel(this);
  listPanel->SetName("MapListPanel");
  listPanel->SetBorderStyle(TspSkinBorderStyle::bvNone);
  listPanel->SetCaption("");
  listPanel->SetSkinData(Skin());
  listPanel->SetBounds(12, 24, 460, 196);
  listPanel->SetParent(gbDecodingMode);
  auto* scrollBar = new TspSkinScrollBar(this);
  scrollBar->SetName("MapListScrollBar");
  scrollBar->SetKind(sbVertical);
  scrollBar->SetSkinDataName("vscrollbar");
  scrollBar->SetWidth(19);
  scrollBar->SetAlign(alRight);
  scrollBar->SetSkinData(Skin());
  scrollBar->SetParent(listPanel);
  lvMapList->SetAlign(alClient);
  lvMapList->SetParent(listPanel);
  lvMapList->SetVScrollBar(scrollBar);

  constexpr const char* kMode = "gbDecodingMode";
  const ControlRow editing[] = {
      {ControlKind::Label, "lblExt", kMode, {12, 232}, "Extension Name"},
      {ControlKind::Edit, "edtExt", kMode, {110, 228, 120, 21}, "", edtExt},
      {ControlKind::Label, "lblNote", kMode, {246, 232}, "Note:"},
      {ControlKind::Edit, "edtNote", kMode, {290, 228, 182, 21}, "", edtNote},
      {ControlKind::Label, "lblDecoderMode", kMode, {12, 264}, "Decoder Mode:"},
      {ControlKind::ListCombo, "cbDecoderMode", kMode, {110, 260, 362, 21}, "", cbDecoderMode},
      {ControlKind::Button, "btnAdd", kMode, {190, 294, 90, 25}, "Add", btnAdd,
       Handler(this, &TOptionForm::btnAddClick)},
      {ControlKind::Button, "btnDelete", kMode, {286, 294, 90, 25}, "Remove", btnDelete,
       Handler(this, &TOptionForm::btnDeleteClick)},
      {ControlKind::Button, "btnSave", kMode, {382, 294, 90, 25}, "Modify", btnSave,
       Handler(this, &TOptionForm::btnSaveClick)},
      {ControlKind::Bevel, "Bevel", kMode, {12, 332, 460, 4}, "", Bevel},
      {ControlKind::Label, "lblDefaultDecoderMode", kMode, {12, 352}, "Default Decoding Mode:"},
      {ControlKind::ListCombo, "cbDefaultDecoderMode", kMode, {160, 348, 312, 21}, "", cbDefaultDecoderMode},
  };
  BuildControls(this, Skin(), editing);
  FillModes(cbDecoderMode);
  FillModes(cbDefaultDecoderMode);

  // OK carries mrNone, so a click does not close the dialog by itself. btnOKClick sets the result
  // once the save has succeeded.
  btnOK = AddButton("btnOK", "OK", mrNone, Bounds(kOptionClientWidth / 2 - 100, 494, 90, 25));
  btnOK->SetDefault(true);
  btnOK->OnClick = [this](TObject* sender) { btnOKClick(sender); };
  btnCancel = AddButton("btnCancel", "Cancel", mrCancel, Bounds(kOptionClientWidth / 2 + 10, 494, 90, 25));
  btnCancel->Cancel = true;
  EndLoading();

  lvMapList->OnData = [this](TObject*, TListItem* item) { lvMapListData(item); };
  lvMapList->OnDataFind = [this](TObject*, TItemFind find, const std::string& text, const TPoint&, void*, int start,
                                 TSearchDirection, bool wrap, int& index) {
    // Other kinds of search leave index as it came in.
    if (find == ifPartialString || find == ifExactString) index = lvMapListFind(text, start, find == ifPartialString, wrap);
  };
  lvMapList->OnDrawItem = [this](TCustomListView*, TListItem* item, TRect rect, TOwnerDrawState state) {
    lvMapListDrawItem(item, rect, state.Contains(odSelected), state.Contains(odFocused));
  };
  lvMapList->OnSelectItem = [this](TObject*, TListItem* item, bool selected) { lvMapListSelectItem(item, selected); };

  cbDefaultDecoderMode->SetItemIndex(ModeIndex(Map.GetDefaultMode()));
  // A missing key is read as the analysis reads it: the first streams, no question.
  const int method = ReadLastInteger(TIniFile(LastSettingsFileName()), "MultiStreamsMethod");
  (method == 0 ? cbFirstStream : cbSelectByUser)->SetChecked(true);

  // Sets the row count, without which there would be no row 0 to select on the next line. The
  // handlers are attached by now, so that selection can load the first entry into the edits.
  ShowEditItem();
  if (Map.GetCount() > 0) lvMapList->SetItemIndex(0);
}

// The subitems are cleared before being added, so an item that is filled again does not gather
// extra columns.
void TOptionForm::lvMapListData(TListItem* item) {
  TDecoderModeMapItem entry;
  if (!Map.GetItem(item->Index(), entry)) return;
  item->SetCaption(entry.Extension);
  item->SubItems()->Clear();
  item->SubItems()->Add(DecoderModeText(entry.DecoderMode));
  item->SubItems()->Add(entry.Note);
}

// Reads the entry from Map again for each row drawn. A row that Map no longer has is passed on as
// a null item.
void TOptionForm::lvMapListDrawItem(TListItem* item, TRect rect, bool selected, bool focused) {
  TDecoderModeMapItem entry;
  const bool known = Map.GetItem(item->Index(), entry);
  DrawReportRow(lvMapList, known ? item : nullptr, rect, {selected, focused}, [&](int column) -> std::string {
    switch (column) {
      case 0: return entry.Extension;
      case 1: return DecoderModeText(entry.DecoderMode);
      default: return entry.Note;
    }
  });
}

// Makes the newly selected entry the one being edited and drops a pending add. Deselection is
// ignored, so the edits keep their text when the selection is cleared.
void TOptionForm::lvMapListSelectItem(TListItem* item, bool selected) {
  if (!item || !selected) return;
  if (!Map.GetItem(item->Index(), EditItem)) return;
  AddPending = false;
  ShowEditItem();
}

// Brings the list and the edits into line with Map and EditItem. Call it after any change to
// either; text typed but not yet stored is overwritten.
void TOptionForm::ShowEditItem() {
  lvMapList->Items()->SetCount(Map.GetCount());
  lvMapList->Invalidate();
  edtExt->SetText(EditItem.Extension);
  edtNote->SetText(EditItem.Note);
  cbDecoderMode->SetItemIndex(ModeIndex(EditItem.DecoderMode));
}

// Only prepares a template in the edits; Map is unchanged until btnSaveClick. AddPending tells
// that method not to remove the row still selected in the list.
void TOptionForm::btnAddClick(TObject*) {
  EditItem = TDecoderModeMapItem{".Ext", "", dmBuiltInFirst};
  AddPending = true;
  ShowEditItem();
}

void TOptionForm::btnSaveClick(TObject*) {
  // The entry being edited goes first, so that a changed extension renames it.
  TDecoderModeMapItem removed;
  bool wasRemoved = false;
  if (!AddPending && lvMapList->Selected()) {
    const int row = RowOf(EditItem.Extension);
    wasRemoved = row >= 0 && Map.GetItem(row, removed) && Map.RemoveItem(EditItem.Extension);
  }
  // With no mode shown the combo's index is -1, which is raised to 0 and so stored as the first
  // mode.
  TDecoderModeMapItem typed{edtExt->Text(), edtNote->Text(), TDecoderMode(std::max(0, cbDecoderMode->ItemIndex()))};
  std::string why;
  if (!Map.SetItem(typed, &why)) {
    // The table never loses the row being edited; the edits keep the text for a correction.
    if (wasRemoved) Map.SetItem(removed);
    AppMessageBox(why, kProductName, MB_OK | MB_ICONWARNING);
    return;
  }
  // The row is looked up after the insertion because a renamed entry may stand elsewhere. Reading
  // it back gives EditItem the stored form of the extension, which later lookups and removals use.
  const int row = RowOf(typed.Extension);
  Map.GetItem(row, EditItem);
  AddPending = false;
  ShowEditItem();
  // Must follow ShowEditItem: a newly added last row lies beyond the old count.
  SelectRow(row);
}

void TOptionForm::btnDeleteClick(TObject*) {
  if (!AddPending && lvMapList->Selected()) {
    Map.RemoveItem(EditItem.Extension);
    // The row that showed the entry would now show its neighbour.
    SelectRow(-1);
  }
  AddPending = false;
  ShowEditItem();
}

void TOptionForm::btnOKClick(TObject*) {
  // An index of -1 leaves the map's default mode as it was.
  if (const int index = cbDefaultDecoderMode->ItemIndex(); index >= 0) Map.SetDefaultMode(TDecoderMode(index));
  const std::string file = DecoderModeFileName();
  std::string why;
  if (!Map.SaveToFile(file, &why)) {
    AppMessageBox("The decoding modes were not saved.\n" + why, kProductName, MB_OK | MB_ICONERROR);
    return;
  }
  // Reached only after a successful save; on failure the early return keeps the dialog open and
  // the global map untouched.
  GlobalDecoderModeMap.LoadFromFile(file);
  WriteLastSettingsGuarded(
      [&](TIniFile& ini) { WriteLastInteger(ini, "MultiStreamsMethod", cbFirstStream->Checked() ? 0 : 1); });
  ModalResult = mrOk;
}

// Changes the selection with OnSelectItem detached, so that lvMapListSelectItem does not replace
// EditItem or reset AddPending meanwhile. A negative row just clears the selection.
void TOptionForm::SelectRow(int row) {
  auto saved = std::move(lvMapList->OnSelectItem);
  lvMapList->OnSelectItem = nullptr;
  lvMapList->ClearSelection();
  if (row >= 0) lvMapList->SetItemIndex(row);
  lvMapList->OnSelectItem = std::move(saved);
}

// Looks for an extension equal to the text, or beginning with it if partial, ignoring case. With 5
// rows and start 3, wrapping tries rows 3, 4, 0, 1, 2; without wrapping only 3 and 4 are tried.
int TOptionForm::lvMapListFind(const std::string& text, int start, bool partial, bool wrap) const {
  const int count = Map.GetCount();
  if (count == 0 || text.empty()) return -1;
  const int first = std::clamp(start, 0, count);
  const int steps = wrap ? count : count - first;
  TDecoderModeMapItem entry;
  for (int step = 0; step < steps; ++step) {
    // A start equal to count becomes row 0 here when wrapping; without wrapping there are no steps
    // at all.
    const int row = (first + step) % count;
    if (!Map.GetItem(row, entry)) continue;
    const std::string head = partial ? entry.Extension.substr(0, text.size()) : entry.Extension;
    if (SameText(head, text)) return row;
  }
  return -1;
}

// Normalizes the argument first, so typed text can be compared exactly with the stored extensions.
// The loop ends when GetItem refuses the row past the last.
int TOptionForm::RowOf(const std::string& extension) const {
  const std::string key = TDecoderModeMap::NormalizeExtension(extension);
  TDecoderModeMapItem entry;
  for (int row = 0; Map.GetItem(row, entry); ++row)
    if (entry.Extension == key) return row;
  return -1;
}

// Returns when the dialog closes. The modal result is not passed on, because btnOKClick has
// already stored the changes.
void ShowOptionForm(TComponent* owner) {
  TOwnedComponent<TOptionForm> form(TForm::Create<TOptionForm>(owner));
  form->ShowModal();
}

}  // namespace tarnwick
