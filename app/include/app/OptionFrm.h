// The options dialog: the decoder-mode table (which back-end reads which extension, and the
// default for the others) and the choice of streams for a source that has more than one.
#pragma once

#include <string>

#include "app/AppForm.h"
#include "engine/DecoderModeMap.h"
#include "skin/boxctrls/Forward.h"
#include "skin/controls/Forward.h"
#include "vcl/Forward.h"

namespace tarnwick {

class TOptionForm : public TAppDialog {
 public:
  // Edits a copy of GlobalDecoderModeMap; reads MultiStreamsMethod (missing: "First Stream").
  explicit TOptionForm(TComponent* owner);

  // The list's rows and the selection.
  void lvMapListData(TListItem* item);
  void lvMapListDrawItem(TListItem* item, TRect rect, bool selected, bool focused);
  void lvMapListSelectItem(TListItem* item, bool selected);
  // Type-ahead: the row from `start` on whose extension begins with (or, not `partial`, is) `text`,
  // ignoring case, wrapping round when `wrap`; -1 for none.
  int lvMapListFind(const std::string& text, int start, bool partial, bool wrap) const;
  // "Add" starts a new entry in the edits; "Modify" stores the edits (renaming the selected entry);
  // "Remove" drops the selected entry. Nothing reaches the file before OK.
  void btnAddClick(TObject* sender);
  void btnSaveClick(TObject* sender);
  void btnDeleteClick(TObject* sender);
  // Saves the copy to DecoderModeFileName() and reloads the global table from it, then writes
  // MultiStreamsMethod; a failed save is shown with its reason and the dialog stays open.
  void btnOKClick(TObject* sender);
  // The list's count and picture, then the edits from EditItem.
  void ShowEditItem();

  // The working copy, for the tests.
  const TDecoderModeMap& WorkingMap() const { return Map; }

  TspSkinGroupBox* gbStreams = nullptr;
  TspSkinCheckRadioBox* cbFirstStream = nullptr;
  TspSkinCheckRadioBox* cbSelectByUser = nullptr;
  TspSkinGroupBox* gbDecodingMode = nullptr;
  TspSkinListView* lvMapList = nullptr;
  TspSkinEdit* edtExt = nullptr;
  TspSkinEdit* edtNote = nullptr;
  TspSkinComboBox* cbDecoderMode = nullptr;
  TspSkinButton* btnAdd = nullptr;
  TspSkinButton* btnDelete = nullptr;
  TspSkinButton* btnSave = nullptr;
  TspSkinBevel* Bevel = nullptr;
  TspSkinComboBox* cbDefaultDecoderMode = nullptr;
  TspSkinButton* btnOK = nullptr;
  TspSkinButton* btnCancel = nullptr;

 private:
  // Selects `row` (none for -1) without the select event.
  void SelectRow(int row);
  int RowOf(const std::string& extension) const;

  TDecoderModeMap Map;
  TDecoderModeMapItem EditItem;
  bool AddPending = false;
};

// The "Option" command's dialog, shown modally.
void ShowOptionForm(TComponent* owner);

}  // namespace tarnwick
