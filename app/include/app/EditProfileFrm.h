// The profile editor: a page per output format with the stored profiles of that format, the chosen
// profile's settings in the format's panel, and New, Save, Copy, Delete and Close.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/AppForm.h"
#include "app/Forward.h"
#include "engine/Forward.h"
#include "engine/VideoProfile.h"
#include "skin/boxctrls/Forward.h"
#include "skin/controls/Forward.h"
#include "skin/forms/Forward.h"
#include "skin/shell/Forward.h"
#include "vcl/Forward.h"

namespace tarnwick {

class TEditProfileForm : public TAppDialog {
 public:
  // Works on the resource holder's profile manager and dialog skin; shows the first AVI profile.
  explicit TEditProfileForm(TComponent* owner);
  ~TEditProfileForm() override;

  // Shows the editor modally and frees it: what the main window's profile command calls.
  static void Execute(TComponent* owner);

  // Shows a profile in its format's panel, or "(empty)" with every panel hidden for none.
  void ShowProfile(TVideoProfile* profile);
  // Asks to save the edits in view; false unless they were saved. Whatever stopped the save (a
  // "no", a refused name or overwrite, a failed write), the edits stay in the controls and a new
  // profile stays new, so the caller can leave them in view for a rename.
  bool CommitEdits();

  void ControlsToProfile3GP(T3GPProfile* profile);
  void ControlsToProfileAVI(TAVIProfile* profile);
  void ControlsToProfileMPEG(TMPEGProfile* profile);
  void ControlsToProfileMP4(TMP4Profile* profile);
  void ControlsToProfileMOV(TMOVProfile* profile);
  void ControlsToProfileFLV(TFLVProfile* profile);
  void ControlsToProfileWMV(TWMVProfile* profile);
  void ControlsToProfileReal(TRealProfile* profile);
  void ProfileToControls3GP(T3GPProfile* profile);
  void ProfileToControlsAVI(TAVIProfile* profile);
  void ProfileToControlsMPEG(TMPEGProfile* profile);
  void ProfileToControlsMP4(TMP4Profile* profile);
  void ProfileToControlsMOV(TMOVProfile* profile);
  void ProfileToControlsFLV(TFLVProfile* profile);
  void ProfileToControlsWMV(TWMVProfile* profile);
  void ProfileToControlsReal(TRealProfile* profile);
  // The panel settings of any format into a new profile of that format (empty name and path at
  // first): the ControlsToProfile operation of the format.
  void ControlsToProfile(TVideoProfile* profile);

  // Fill the WMV and RealMedia panels' lists from the encoder libraries' names that the resource
  // holder keeps, with the first name selected.
  void LoadSystemProfiles();
  void LoadWMVAudioFormats();
  void LoadRealAudioFormats();

  // The format of a sheet and the sheet of a format, by the sheet places of the format table
  // (app/OutputFormats.h).
  static TProfileFormat SheetFormat(int sheet);
  static int FormatSheet(TProfileFormat format);
  // The panel of a format.
  TSettingsPanel* Panel(TProfileFormat format) const;

  void pcFormatsChange(TObject* sender);
  void cbProfilesChange(TObject* sender);
  void btnNewClick(TObject* sender);
  // The eight New menu items: commit, then show a new profile of the format with its defaults.
  void NewProfile(TProfileFormat format);
  void btnSaveClick(TObject* sender);
  void btnSaveAsClick(TObject* sender);
  void btnDeleteProfileClick(TObject* sender);
  void btnCloseClick(TObject* sender);

  TspSkinPanel* VideoPanel = nullptr;
  TspSkinPageControl* pcFormats = nullptr;
  std::vector<TspSkinTabSheet*> Sheets;  // in sheet order: tsAVI, tsWMV, tsReal, tsMP4, tsMPEG, tsMOV, ts3GP, tsFLV
  TspSkinPanel* ProfileInfoPanel = nullptr;
  TspSkinComboBox* cbProfiles = nullptr;
  TspSkinBevel* Bevel = nullptr;
  TspSkinEdit* edtName = nullptr;
  TspSkinButton* btnNew = nullptr;
  TspSkinButton* btnSave = nullptr;
  TspSkinButton* btnSaveAs = nullptr;
  TspSkinButton* btnDeleteProfile = nullptr;
  TspSkinButton* btnClose = nullptr;
  TspSkinPopupMenu* NewPopupMenu = nullptr;
  TFormatPanel* AVIPanel = nullptr;
  TFormatPanel* MPEGPanel = nullptr;
  TFormatPanel* MP4Panel = nullptr;
  TFormatPanel* MOVPanel = nullptr;
  TFormatPanel* FLVPanel = nullptr;
  T3GPPanel* My3GPPanel = nullptr;
  TWMVPanel* WMVPanel = nullptr;
  TRealPanel* RealPanel = nullptr;

  // State, readable for the tests.
  bool NewProfileMode() const { return newProfileMode_; }
  bool EditingEnabled() const { return editingEnabled_; }
  TProfileFormat CurrentFormat() const { return currentFormat_; }
  int SelectedIndex() const { return selectedIndex_; }
  const std::string& LastName(TProfileFormat format) const { return lastNames_[format]; }

  // Close, Escape and the frame's close button offer to store the edits first; edits kept by the
  // commit keep the editor open.
  bool CloseQuery() override;

 private:
  void FillProfileList();
  void SelectProfileByName(const std::string& name);
  void InitControls();
  // The common start of every ProfileToControls: editing off, the format's sheet active (the
  // list refilled when the format changed), editing on; then the name.
  void EnterFormat(TProfileFormat format, const std::string& name);
  // Shows `panel` alone (none: all hidden).
  void ShowOnlyPanel(TSettingsPanel* panel);
  void CopyParamsToProfile(TVideoProfile& profile) const;
  std::unique_ptr<TVideoProfile> ProfileFromControls();
  void ProfileToControls(TVideoProfile* profile);
  // Writes `profile` and puts it in the manager in place of `replaced` (not yet deleted, in the
  // manager): a replaced profile of the same default file lends its file name so the file is
  // replaced in place. Nothing is deleted before the write succeeded; a failed write shows why.
  bool StoreProfile(std::unique_ptr<TVideoProfile> profile, const std::vector<TVideoProfile*>& replaced);
  TProfileManager& Manager() const;
  TVideoProfile* ListProfile(int index) const;
  bool Ask(const std::string& text) const;
  // Says that a name of only blanks or dots is not stored; false, for the commit to return.
  bool RefuseBlankName();
  // The commit stored nothing and the edits are to stay in the controls: false, for the commit
  // to return.
  bool KeepEdits();
  // The commit itself, CommitEdits restoring the new-profile mode when the edits are kept.
  bool OfferToStore();
  // Writes the shipped profile back into the file of a stock profile that a rename took away.
  void PutBackStockProfile(const std::string& file);
  void FocusName();

  bool newProfileMode_ = false;
  bool editingEnabled_ = false;
  TProfileFormat currentFormat_ = pfMP4;
  int selectedIndex_ = -1;
  bool fillingList_ = false;
  bool listStale_ = false;  // a commit replaced profiles that the list's items showed
  // The last commit stored nothing but is not to drop the edits: a refused name, a declined
  // overwrite or a failed write.
  bool editsKept_ = false;
  std::vector<std::string> lastNames_;  // by format
  std::unique_ptr<TStringList> paramKeys_;
  std::unique_ptr<TStringList> paramValues_;
  std::vector<TSettingsPanel*> panels_;  // by format; owned as components
  // The profile of each cbProfiles item (null for "No Profile in this category" and for items
  // whose profile a commit replaced).
  std::vector<TVideoProfile*> listProfiles_;
};

}  // namespace tarnwick
