// The layer the shell controls stand on: item identifier list routines, one folder object per shown
// shell item, the root kinds, object types, the context menu with its command protocol, and the
// unit's start-up object that holds the desktop's folder object.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "shell/ShellApi.h"
#include "vcl/Set.h"
#include "vcl/SysUtils.h"
#include "vcl/Types.h"

class TStringList;
class TWinControl;

// ---- Item identifier lists, all from the shell allocator.
LPITEMIDLIST AllocIdList(int size);
LPITEMIDLIST NextItemId(LPCITEMIDLIST list);
void RemoveLastItemId(LPITEMIDLIST list);
int ItemIdCount(LPCITEMIDLIST list);
int IdListSize(LPCITEMIDLIST list);
LPITEMIDLIST CopyIdList(LPCITEMIDLIST list);
LPITEMIDLIST JoinIdLists(LPCITEMIDLIST first, LPCITEMIDLIST second);
void FreeIdList(LPITEMIDLIST list);
LPITEMIDLIST LastItemIdOf(LPCITEMIDLIST list);
// New copies of every proper prefix, shortest (the desktop's empty list) first.
std::vector<LPITEMIDLIST> IdListAncestors(LPCITEMIDLIST list);
void FreeIdListAncestors(std::vector<LPITEMIDLIST>& lists);
bool SameIdLists(LPCITEMIDLIST first, LPCITEMIDLIST second);
// The desktop's list; EOleError when the shell cannot give it.
LPITEMIDLIST DesktopIdList();

class EOleError : public Exception {
 public:
  using Exception::Exception;
};
class EInvalidPath : public Exception {
 public:
  using Exception::Exception;
};

// ---- Kinds and sets.
enum class TspRootFolder {
  rfDesktop, rfMyComputer, rfNetwork, rfRecycleBin, rfAppData, rfCommonDesktopDirectory, rfCommonPrograms,
  rfCommonStartMenu, rfCommonStartup, rfControlPanel, rfDesktopDirectory, rfFavorites, rfFonts, rfInternet,
  rfPersonal, rfPrinters, rfPrintHood, rfPrograms, rfRecent, rfSendTo, rfStartMenu, rfStartup, rfTemplates
};
// A root text: one of the names above (any letter case) or a parsing path.
using TRoot = std::string;

enum class TShellObjectType { otFolders, otNonFolders, otHidden };
using TShellObjectTypes = TSet<TShellObjectType>;
DWORD ObjectTypesToEnumFlags(TShellObjectTypes types);

enum class TspShellFolderCapability { fcCanCopy, fcCanDelete, fcCanLink, fcCanMove, fcCanRename, fcDropTarget,
                                      fcHasPropSheet };
using TspShellFolderCapabilities = TSet<TspShellFolderCapability>;
enum class TspShellFolderProperty { fpCut, fpIsLink, fpReadOnly, fpShared, fpFileSystem, fpFileSystemAncestor,
                                    fpRemovable, fpValidate };
using TspShellFolderProperties = TSet<TspShellFolderProperty>;

// The commands of a context menu reach a control that implements this before and after they run.
class IShellCommandVerb {
 public:
  virtual ~IShellCommandVerb() = default;
  virtual void ExecuteCommand(const std::string& verb, bool& handled) = 0;
  virtual void CommandCompleted(const std::string& verb, bool succeeded) = 0;
};

// ---- One shown shell item.
class TspShellFolder {
 public:
  // Copies `item` as the relative list; the absolute list is the parent's joined with it (the
  // desktop's without a parent, which then becomes the desktop object).
  TspShellFolder(TspShellFolder* parent, std::shared_ptr<IShellFolder> folder, LPCITEMIDLIST item);
  virtual ~TspShellFolder();
  TspShellFolder(const TspShellFolder&) = delete;
  TspShellFolder& operator=(const TspShellFolder&) = delete;

  LPCITEMIDLIST RelativeIdList() const { return relativeIdList_; }
  LPCITEMIDLIST AbsoluteIdList() const { return absoluteIdList_; }
  TspShellFolder* ParentFolder() const { return parentFolder_; }
  const std::shared_ptr<IShellFolder>& FolderInterface() const { return folderInterface_; }
  int Depth() const { return depth_; }
  HWND ViewWindow = nullptr;
  TStringList* DetailTexts() const { return detailTexts_.get(); }

  std::shared_ptr<IShellFolder> ParentShellFolder() const;
  std::string DisplayName() const;
  std::string PathName() const;
  std::string FullObjectName() const;
  int ImageIndex(bool large) const;
  bool IsFolder() const;
  bool SubFolders() const;
  TspShellFolderCapabilities Capabilities() const;
  TspShellFolderProperties Properties() const;
  // False without the capability; raises "Rename to %s failed" when the shell refuses.
  bool Rename(const std::string& newName);
  // Opens the item through the launcher, in its folder; false when nothing was opened.
  bool ExecuteDefault();

  std::shared_ptr<IUnknown> GetDetailInterface();
  std::shared_ptr<IShellDetails> GetShellDetails();
  std::shared_ptr<IShellFolder2> GetShellFolder2();
  void LoadColumnDetails(TspShellFolder* rootFolder, HWND window, int columnCount);
  std::string GetDetails(int index) const;
  void SetDetails(int index, const std::string& value);

 private:
  LPITEMIDLIST relativeIdList_ = nullptr;
  LPITEMIDLIST absoluteIdList_ = nullptr;
  TspShellFolder* parentFolder_ = nullptr;
  std::shared_ptr<IShellFolder> folderInterface_;
  std::shared_ptr<IShellFolder2> folder2Interface_;
  std::shared_ptr<IShellDetails> detailsInterface_;
  std::shared_ptr<IUnknown> detailInterface_;
  int depth_ = 0;
  std::unique_ptr<TStringList> detailTexts_;
};

// ---- Free routines.
int ShellImageIndex(LPCITEMIDLIST absolute, bool large, bool open);
std::string ItemDisplayName(const std::shared_ptr<IShellFolder>& parent, LPCITEMIDLIST item, DWORD flags);
std::string StrRetText(LPCITEMIDLIST item, STRRET& text);
TspShellFolderCapabilities CapabilitiesOf(const std::shared_ptr<IShellFolder>& parent, LPCITEMIDLIST item);
TspShellFolderProperties PropertiesOf(const std::shared_ptr<IShellFolder>& parent, LPCITEMIDLIST item);
std::shared_ptr<IShellFolder> BindFolderInterface(const std::shared_ptr<IShellFolder>& folder, LPCITEMIDLIST item,
                                                  HWND window);
bool FolderHasChildren(const std::shared_ptr<IShellFolder>& folder, DWORD flags);
// Shows the item's context menu at a client point of Control on its skinned form's menu and runs
// the chosen command when an item is clicked (the call itself returns at once); `closed` runs when
// the menu closes, whether a command was chosen or not.
void InvokeContextMenu(TWinControl* control, TspShellFolder* folder, int x, int y,
                       std::function<void()> closed = {});
void InvokeVerb(TspShellFolder* folder, const std::string& verb);
// Owned by the caller.
std::unique_ptr<TspShellFolder> FolderObjectFromIdList(LPCITEMIDLIST absolute);
// Resolves Root to a new folder object (Previous is then freed); raises "Error setting path" with
// Root set back to PreviousRoot, and Previous left alone, when it resolves to nothing.
std::unique_ptr<TspShellFolder> CreateRootFolderObject(std::unique_ptr<TspShellFolder>& previous,
                                                       const std::string& previousRoot, std::string& root);
// The member a root text names, compared without regard to case; none for a path.
bool RootFolderOf(const std::string& root, TspRootFolder& kind);

// The open context menu's IContextMenu2, for the views' menu messages; none while no menu is open.
std::shared_ptr<IContextMenu2> ActiveContextMenu();

// The unit's texts.
extern const char* const SShellDefaultNameStr;
extern const char* const SCallLoadDetails;
extern const char* const SRenamedFailedError;
extern const char* const SErrorSettingPath;

// The unit's start-up object, owned by the program's start-up (and by tests): the desktop's folder
// object while it lives. Only one may live at a time.
class ShellControlsUnit {
 public:
  ShellControlsUnit();
  ~ShellControlsUnit();
  ShellControlsUnit(const ShellControlsUnit&) = delete;
  ShellControlsUnit& operator=(const ShellControlsUnit&) = delete;
};
// The desktop's folder object of the running unit; none without one.
TspShellFolder* DesktopFolderObject();
