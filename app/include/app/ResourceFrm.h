// The resource holder: a never-shown form that loads and owns what the whole program shares (the
// main and dialog skins, the profile manager, the decoder-mode table, the lists of encoder
// capabilities) and holds the encoder-library bindings for its lifetime.
#pragma once

#include <memory>
#include <string>

#include "app/AppForm.h"
#include "engine/Forward.h"
#include "skin/data/Forward.h"
#include "vcl/Forward.h"

namespace tarnwick {

class TResourceForm : public TAppForm {
 public:
  // `skinFolder` holds MainSkin.ini and Skin.ini (with a trailing "/"). Makes the profile manager
  // on ProfilesFolder() (nothing read yet) and the encoder-library bindings.
  TResourceForm(TComponent* owner, std::string skinFolder);
  // Frees the profile manager and the bindings.
  ~TResourceForm() override;

  // Skin loads: false (nothing changed) when the file cannot be opened or lacks a section; an
  // unreadable picture or value raises an error naming the file, the skin unchanged.
  bool LoadMainSkin();
  bool LoadFormSkin();
  // Scans the profiles, loads the decoder-mode table and fills the lists. Tells the user once of
  // profile files skipped, of default profiles put back into a profiles folder that gave none, and
  // of a damaged decoder-mode table replaced by the built-in one.
  void LoadProfilesAndLists();
  void FillWMVSystemProfiles();
  void FillWMVAudioFormats();
  void FillRealAudioFormats();

  // The bindings of engine/EncoderLibraries.h: null when the library is unusable.
  static WM9EncoderDllWarper* WM9Encoder();
  static RealEncoderDllWarper* RealEncoder();

  TspSkinData* MainSkinData = nullptr;
  TspSkinData* FormSkinData = nullptr;
  // Plain lists that dialogs copy: Windows Media audio formats and system profiles, RealMedia
  // audio formats (each item's object is the codec's index in the module).
  TStringList* cbWMVAudioFormat() const { return wmvAudioFormats_.get(); }
  TStringList* cbSystemProfile() const { return systemProfiles_.get(); }
  TStringList* cbRealAudioFormat() const { return realAudioFormats_.get(); }
  TProfileManager* ProfileManager() const { return profileManager_.get(); }

 private:
  bool LoadSkin(TspSkinData* skin, const char* fileName);

  std::string skinFolder_;
  std::unique_ptr<TStringList> wmvAudioFormats_;
  std::unique_ptr<TStringList> systemProfiles_;
  std::unique_ptr<TStringList> realAudioFormats_;
  std::unique_ptr<TProfileManager> profileManager_;
};

// The one holder while the program runs; null before and after.
extern TResourceForm* ResourceForm;
// The holder's dialog skin; null without a holder (the dialogs then draw their built-in look).
TspSkinData* DialogSkin();

}  // namespace tarnwick
