// The resource holder: a never-shown form that loads and owns what the whole program shares (the
// main and dialog skins, the profile manager, the decoder-mode table, the lists of encoder
// capabilities) and holds the encoder-library bindings for its lifetime. The encoder libraries
// and their lists are not needed by the first window: they load at their first use.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/AppForm.h"
#include "engine/Forward.h"
#include "skin/data/Forward.h"
#include "vcl/Forward.h"

namespace tarnwick {

class TResourceForm : public TAppForm {
 public:
  // `skinFolder` holds MainSkin.ini and Skin.ini (with a trailing "/"). Makes the profile manager
  // on ProfilesFolder() (nothing read yet).
  TResourceForm(TComponent* owner, std::string skinFolder);
  // Frees the profile manager and the bindings.
  ~TResourceForm() override;

  // Skin loads, which never raise: true when the skin file of the skin folder loaded whole. A file
  // that is missing, cannot be read, lacks a section, names a picture that does not load or holds
  // a value that does not read (and a main skin without the main window's caption, tool bar or
  // Convert button) is listed in DamagedSkins() with why, and the skin the program carries inside
  // itself stands in for it.
  bool LoadMainSkin();
  bool LoadFormSkin();
  struct DamagedSkin {
    std::string path;
    std::string reason;
    bool missing = false;
  };
  const std::vector<DamagedSkin>& DamagedSkins() const { return damagedSkins_; }
  // Scans the profiles and loads the decoder-mode table. Tells the user once, in one message, of
  // a profiles folder that is not one or cannot be read, of damaged default profiles put back, of
  // profile files skipped or named after their file, and of default profiles put back into a
  // profiles folder that gave none; and of a damaged decoder-mode table replaced by the built-in one.
  void LoadProfilesAndLists();
  // Makes the encoder-library bindings (those not put in place already) and fills the lists from
  // them, once; every reader of a binding or a list below calls it first.
  void LoadEncoderLists();
  void FillWMVSystemProfiles();
  void FillWMVAudioFormats();
  void FillRealAudioFormats();

  // The bindings of engine/EncoderLibraries.h, made at the first call: null when the library is
  // unusable.
  static WM9EncoderDllWarper* WM9Encoder();
  static RealEncoderDllWarper* RealEncoder();

  TspSkinData* MainSkinData = nullptr;
  TspSkinData* FormSkinData = nullptr;
  // Plain lists that dialogs copy: Windows Media audio formats and system profiles, RealMedia
  // audio formats (an item's object holds the number the module knows that codec by).
  TStringList* cbWMVAudioFormat();
  TStringList* cbSystemProfile();
  TStringList* cbRealAudioFormat();
  TProfileManager* ProfileManager() const { return profileManager_.get(); }

 private:
  // Why the skin file `fileName` cannot be used, or nothing when `skin` loaded it whole with each
  // of the `needed` objects.
  std::optional<DamagedSkin> LoadSkinFile(TspSkinData& skin, const std::string& fileName,
                                          std::span<const char* const> needed);
  // The file, or the built-in copy of it in its place when the file cannot be used.
  bool LoadSkin(TspSkinData& skin, const std::string& fileName, std::span<const char* const> needed,
                std::span<const std::uint8_t> builtIn);

  std::string skinFolder_;
  std::unique_ptr<TStringList> wmvAudioFormats_;
  std::unique_ptr<TStringList> systemProfiles_;
  std::unique_ptr<TStringList> realAudioFormats_;
  std::unique_ptr<TProfileManager> profileManager_;
  bool encoderListsLoaded_ = false;
  std::vector<DamagedSkin> damagedSkins_;
};

// The one holder while the program runs; null before and after.
extern TResourceForm* ResourceForm;
// The holder's dialog skin; null without a holder (the dialogs then draw their built-in look).
TspSkinData* DialogSkin();

}  // namespace tarnwick
