// TExFrameController: one set of frame and colour settings pushed to every linked Ex control, so
// that the edits, memos and panels of a form look alike and change together; and TExRegIniFile,
// which says where settings are kept: an INI file, or a registry key.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ex/ExCommon.h"
#include "ex/Forward.h"
#include "vcl/Component.h"
#include "vcl/Forward.h"
#include "vcl/Set.h"

enum TFramingPreference { fpCustomFraming, fpXPThemes };

// The frame settings that the frame controller pushes and the framed edits publish: their values
// and defaults, read the same way by both; each class sets them its own way (the controller
// pushes a change to its controls, an edit redraws its frame).
class TExFrameSettings {
 public:
  TColor DisabledColor() const { return disabledColor_; }
  TColor FocusColor() const { return focusColor_; }
  TColor FrameColor() const { return frameColor_; }
  TColor FrameHotColor() const { return frameHotColor_; }
  TFrameStyle FrameHotStyle() const { return frameHotStyle_; }
  bool FrameHotTrack() const { return frameHotTrack_; }
  TSides FrameSides() const { return frameSides_; }
  TFrameStyle FrameStyle() const { return frameStyle_; }
  bool FrameVisible() const { return frameVisible_; }
  TFramingPreference FramingPreference() const { return framingPreference_; }

 protected:
  TExFrameSettings() = default;
  ~TExFrameSettings() = default;

  TColor disabledColor_ = clBtnFace;
  TColor focusColor_ = clWindow;
  TColor frameColor_ = clBtnShadow;
  TColor frameHotColor_ = clBtnShadow;
  TFrameStyle frameHotStyle_ = fsFlatBold;
  bool frameHotTrack_ = false;
  TSides frameSides_ = kAllSides;
  TFrameStyle frameStyle_ = fsFlat;
  bool frameVisible_ = false;
  TFramingPreference framingPreference_ = fpXPThemes;
};

// The settings by the id under which the controller pushes them; 0 stands for all of them.
enum TExFrameSettingId {
  fidAll = 0,
  fidColor = 1,
  fidFocusColor = 2,
  fidDisabledColor = 3,
  fidParentColor = 4,
  fidFlatButtonColor = 5,
  fidFlatButtons = 6,
  fidFrameColor = 7,
  fidFrameHotColor = 8,
  fidFrameHotTrack = 9,
  fidFrameHotStyle = 10,
  fidFrameSides = 11,
  fidFrameStyle = 12,
  fidFrameVisible = 13,
  fidFramingPreference = 14,
};

// A control that takes the controller's settings as a whole, whatever was changed.
class IFrameSettingsNotify {
 public:
  virtual void ApplyFrameSettings(TExFrameController* controller) = 0;

 protected:
  ~IFrameSettingsNotify() = default;
};

// A control that publishes some of the controller's settings under their names. A control that
// implements neither interface publishes `Color` and `ParentColor` only.
class IExFrameProperties {
 public:
  virtual bool PublishesFrameSetting(TExFrameSettingId id) const = 0;
  // Writes the controller's value of `id` (never fidAll) into the control's property.
  virtual void WriteFrameSetting(TExFrameSettingId id, const TExFrameController& controller) = 0;

 protected:
  ~IExFrameProperties() = default;
};

enum TExPathType { ptIniFile, ptRegistry };
enum TExRegKey {
  hkeyClassesRoot, hkeyCurrentUser, hkeyLocalMachine, hkeyUsers, hkeyPerformanceData, hkeyCurrentConfig, hkeyDynData
};
enum TExRegAccessKind {
  keyQueryValue, keySetValue, keyCreateSubKey, keyEnumerateSubKeys, keyNotify, keyCreateLink, keyRead, keyWrite,
  keyExecute, keyAllAccess
};
using TExRegAccess = TSet<TExRegAccessKind>;

// Only the place is kept here: the program reads and writes no settings through it.
class TExRegIniFile : public TComponent {
 public:
  explicit TExRegIniFile(TComponent* owner) : TComponent(owner) {}

  const std::string& Path() const { return path_; }
  void SetPath(const std::string& value);
  TExPathType PathType() const { return pathType_; }
  void SetPathType(TExPathType value);
  TExRegKey RegKey() const { return regKey_; }
  void SetRegKey(TExRegKey value);
  TExRegAccess RegAccess() const { return regAccess_; }
  void SetRegAccess(TExRegAccess value);
  // Whether the storage must be opened again before the next use.
  bool NeedsReopen() const { return reopen_; }

 private:
  std::string path_;
  TExPathType pathType_ = ptIniFile;
  TExRegKey regKey_ = hkeyCurrentUser;
  TExRegAccess regAccess_{keyAllAccess};
  bool reopen_ = true;
};

class TExFrameController : public TComponent, public TExFrameSettings {
 public:
  explicit TExFrameController(TComponent* owner) : TComponent(owner) {}
  ~TExFrameController() override;

  TColor Color() const { return color_; }
  void SetColor(TColor value);
  bool ParentColor() const { return parentColor_; }
  void SetParentColor(bool value);
  void SetDisabledColor(TColor value);
  TColor FlatButtonColor() const { return flatButtonColor_; }
  void SetFlatButtonColor(TColor value);
  bool FlatButtons() const { return flatButtons_; }
  void SetFlatButtons(bool value);
  void SetFocusColor(TColor value);
  void SetFrameColor(TColor value);
  void SetFrameHotColor(TColor value);
  void SetFrameHotStyle(TFrameStyle value);
  void SetFrameHotTrack(bool value);
  void SetFrameSides(TSides value);
  void SetFrameStyle(TFrameStyle value);
  void SetFrameVisible(bool value);
  void SetFramingPreference(TFramingPreference value);
  TExRegIniFile* RegIniFile() const { return regIniFile_; }
  void SetRegIniFile(TExRegIniFile* value);

  // Linking pushes every setting to the control at once; a control links once.
  void LinkControl(TComponent* component);
  void UnlinkControl(TComponent* component);
  bool IsLinked(const TComponent* component) const;
  // Pushes wait while suspended; the last resume pushes everything once.
  void SuspendPushes() { ++updateCount_; }
  void ResumePushes();
  int UpdateCount() const { return updateCount_; }
  void PushAllSettings() { PushToAll(fidAll); }

  void Assign(const TPersistent* source) override;
  void DefineProperties(TFiler& filer) override;
  void Loaded() override;

 protected:
  void Notification(TComponent* component, TOperation operation) override;
  virtual void PushToControl(TComponent* component, TExFrameSettingId id);
  virtual void PushToAll(TExFrameSettingId id);

 private:
  template <class T>
  void Change(T& field, T value, TExFrameSettingId id);

  TColor color_ = clWindow;
  TColor flatButtonColor_ = clBtnFace;
  bool flatButtons_ = true;
  bool parentColor_ = false;
  TExRegIniFile* regIniFile_ = nullptr;
  int updateCount_ = 0;
  std::vector<TComponent*> linked_;
};

// The legacy frame properties of older form descriptions, shared by the controller, the memo and
// the edit: "FrameFlat" (hot tracking, and when set the status and lowered styles), "FrameFocusStyle"
// (the hot style) and "FrameFlatStyle" (read and dropped).
struct TLegacyFrameTarget {
  std::function<void(bool)> setHotTrack;
  std::function<void(TFrameStyle)> setStyle;
  std::function<void(TFrameStyle)> setHotStyle;
};
void DefineLegacyFrameProperties(TFiler& filer, const TLegacyFrameTarget& target);
