// The shell namespace's calls and interfaces: item identifier lists, the allocator, folders with
// their enumerators, details and context menus, and the desktop, special folders and file info.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "win32/Com.h"
#include "win32/Icons.h"
#include "win32/ImageList.h"
#include "win32/ListView.h"
#include "win32/Types.h"

using ULONG = std::uint32_t;
using DWORD_PTR = std::uintptr_t;

// ---- Item identifier lists: items of a 16-bit little-endian count (itself included) and bytes,
// ended by a 16-bit zero. Our items hold a kind byte and the entry's name bytes.
struct SHITEMID {
  std::uint16_t cb;
  BYTE abID[1];
};
struct ITEMIDLIST {
  SHITEMID mkid;
};
using LPITEMIDLIST = ITEMIDLIST*;
using LPCITEMIDLIST = const ITEMIDLIST*;

// ---- Interface identifiers.
struct GUID {
  std::uint32_t Data1;
  std::uint16_t Data2;
  std::uint16_t Data3;
  BYTE Data4[8];
  friend bool operator==(const GUID&, const GUID&) = default;
};
using IID = GUID;
using REFIID = const IID&;

inline constexpr IID IID_IShellFolder{0x000214E6, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr IID IID_IShellFolder2{0xB82C5AA8, 0xA41B, 0x11D2, {0xBE, 0x32, 0x00, 0xC0, 0x4F, 0xB9, 0x36, 0x61}};
inline constexpr IID IID_IShellDetails{0x000214EC, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr IID IID_IContextMenu{0x000214E4, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr IID IID_IContextMenu2{0x000214F4, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

inline constexpr HRESULT E_NOINTERFACE = std::int32_t(0x80004002u);
inline constexpr HRESULT E_INVALIDARG = std::int32_t(0x80070057u);
inline constexpr HRESULT E_OUTOFMEMORY = std::int32_t(0x8007000Eu);
inline constexpr HRESULT HRESULT_FROM_WIN32(DWORD code) {
  return code == 0 ? S_OK : std::int32_t((code & 0xFFFFu) | 0x80070000u);
}
// CompareIDs answers its order in the code's low 16 bits (signed).
inline constexpr HRESULT MAKE_HRESULT(unsigned severity, unsigned facility, unsigned code) {
  return std::int32_t((severity << 31) | (facility << 16) | (code & 0xFFFFu));
}
inline constexpr short HRESULT_CODE(HRESULT result) { return short(result & 0xFFFF); }

// Shared interfaces: a folder, enumerator or menu lives while anyone holds it.
class IUnknown {
 public:
  virtual ~IUnknown() = default;
};

// ---- The allocator every list and shell text comes from.
class IMalloc : public IUnknown {
 public:
  virtual void* Alloc(std::size_t size) = 0;
  virtual void* Realloc(void* block, std::size_t size) = 0;
  virtual void Free(void* block) = 0;
  virtual std::size_t GetSize(void* block) = 0;
};
// The process's shell allocator; S_OK.
HRESULT SHGetMalloc(IMalloc** allocator);

// ---- Names.
inline constexpr UINT STRRET_WSTR = 0;
inline constexpr UINT STRRET_OFFSET = 1;
inline constexpr UINT STRRET_CSTR = 2;
// A name answered by a folder. Our "wide" texts are UTF-8 bytes; pOleStr comes from the allocator
// and the receiver frees it.
struct STRRET {
  UINT uType;
  char* pOleStr;
  UINT uOffset;
  char cStr[260];
};

inline constexpr DWORD SHGDN_NORMAL = 0x0000;
inline constexpr DWORD SHGDN_INFOLDER = 0x0001;
inline constexpr DWORD SHGDN_FOREDITING = 0x1000;
inline constexpr DWORD SHGDN_FORADDRESSBAR = 0x4000;
inline constexpr DWORD SHGDN_FORPARSING = 0x8000;

inline constexpr DWORD SHCONTF_FOLDERS = 0x0020;
inline constexpr DWORD SHCONTF_NONFOLDERS = 0x0040;
inline constexpr DWORD SHCONTF_INCLUDEHIDDEN = 0x0080;

// Attributes.
inline constexpr ULONG SFGAO_CANCOPY = 0x00000001;
inline constexpr ULONG SFGAO_CANMOVE = 0x00000002;
inline constexpr ULONG SFGAO_CANLINK = 0x00000004;
inline constexpr ULONG SFGAO_CANRENAME = 0x00000010;
inline constexpr ULONG SFGAO_CANDELETE = 0x00000020;
inline constexpr ULONG SFGAO_HASPROPSHEET = 0x00000040;
inline constexpr ULONG SFGAO_DROPTARGET = 0x00000100;
inline constexpr ULONG SFGAO_LINK = 0x00010000;
inline constexpr ULONG SFGAO_SHARE = 0x00020000;
inline constexpr ULONG SFGAO_READONLY = 0x00040000;
inline constexpr ULONG SFGAO_HIDDEN = 0x00080000;
inline constexpr ULONG SFGAO_VALIDATE = 0x01000000;
inline constexpr ULONG SFGAO_REMOVABLE = 0x02000000;
inline constexpr ULONG SFGAO_FILESYSANCESTOR = 0x10000000;
inline constexpr ULONG SFGAO_FOLDER = 0x20000000;
inline constexpr ULONG SFGAO_FILESYSTEM = 0x40000000;
inline constexpr ULONG SFGAO_HASSUBFOLDER = 0x80000000;

// ---- Details: column texts of a folder's items.
struct SHELLDETAILS {
  int fmt;
  int cxChar;
  STRRET str;
};

class IShellDetails : public IUnknown {
 public:
  // With no item: the column's heading. E_FAIL past the last column.
  virtual HRESULT GetDetailsOf(LPCITEMIDLIST item, UINT column, SHELLDETAILS* details) = 0;
};

// ---- Enumerating a folder's items.
class IEnumIDList : public IUnknown {
 public:
  // Up to `count` new relative lists (the receiver frees each); S_FALSE when fewer were left.
  virtual HRESULT Next(ULONG count, LPITEMIDLIST* items, ULONG* fetched) = 0;
  virtual HRESULT Skip(ULONG count) = 0;
  virtual HRESULT Reset() = 0;
};

// ---- Context menus: the verbs of an item.
struct CMINVOKECOMMANDINFO {
  DWORD cbSize;
  DWORD fMask;
  HWND hwnd;
  const char* lpVerb;  // a verb, or a command offset below 0x10000
  const char* lpParameters;
  const char* lpDirectory;
  int nShow;
  DWORD dwHotKey;
  HANDLE hIcon;
};
inline constexpr DWORD CMIC_MASK_ASYNCOK = 0x00100000;
inline constexpr UINT CMF_NORMAL = 0x0000;
inline constexpr UINT CMF_EXPLORE = 0x0004;
inline constexpr UINT CMF_CANRENAME = 0x0010;
inline constexpr UINT GCS_VERBA = 0x0000;

// One entry a context menu offers; its command is idCmdFirst plus its offset.
struct ContextMenuEntry {
  UINT command;
  std::string caption;  // "&Open"
  bool isDefault;
};

class IContextMenu : public IUnknown {
 public:
  // Appends the menu's entries; answers the number of commands used in the low 16 bits.
  virtual HRESULT QueryContextMenu(std::vector<ContextMenuEntry>& menu, UINT idCmdFirst, UINT idCmdLast,
                                   UINT flags) = 0;
  virtual HRESULT GetCommandString(UINT_PTR offset, UINT type, std::string& name) = 0;
  virtual HRESULT InvokeCommand(const CMINVOKECOMMANDINFO* info) = 0;
};
class IContextMenu2 : public IContextMenu {
 public:
  // Our menus draw themselves: every message is answered with nothing.
  virtual HRESULT HandleMenuMsg(UINT message, WPARAM wParam, LPARAM lParam) = 0;
};

// ---- Folders.
class IShellFolder : public IUnknown {
 public:
  virtual HRESULT ParseDisplayName(HWND owner, void* bindContext, const std::string& name, ULONG* eaten,
                                   LPITEMIDLIST* item, ULONG* attributes) = 0;
  virtual HRESULT EnumObjects(HWND owner, DWORD flags, std::shared_ptr<IEnumIDList>& items) = 0;
  // IID_IShellFolder, IID_IShellFolder2 or IID_IShellDetails of an item (a relative list of any
  // length); the object answers the interface asked for.
  virtual HRESULT BindToObject(LPCITEMIDLIST item, void* bindContext, REFIID iid,
                               std::shared_ptr<IUnknown>& object) = 0;
  // Column 0 (by name, folders first) to 3; the order in the code's low 16 bits, 0 for the same item.
  virtual HRESULT CompareIDs(LPARAM column, LPCITEMIDLIST first, LPCITEMIDLIST second) = 0;
  virtual HRESULT CreateViewObject(HWND owner, REFIID iid, std::shared_ptr<IUnknown>& object) = 0;
  // The attributes common to the items, whatever `attributes` asked for.
  virtual HRESULT GetAttributesOf(UINT count, LPCITEMIDLIST* items, ULONG* attributes) = 0;
  // IID_IContextMenu or IID_IContextMenu2 of the items.
  virtual HRESULT GetUIObjectOf(HWND owner, UINT count, LPCITEMIDLIST* items, REFIID iid,
                                std::shared_ptr<IUnknown>& object) = 0;
  virtual HRESULT GetDisplayNameOf(LPCITEMIDLIST item, DWORD flags, STRRET* name) = 0;
  // Renames one item of this folder; never replaces an existing one.
  virtual HRESULT SetNameOf(HWND owner, LPCITEMIDLIST item, const std::string& name, DWORD flags,
                            LPITEMIDLIST* newItem) = 0;
};
class IShellFolder2 : public IShellFolder {
 public:
  virtual HRESULT GetDetailsOf(LPCITEMIDLIST item, UINT column, SHELLDETAILS* details) = 0;
};

HRESULT SHGetDesktopFolder(std::shared_ptr<IShellFolder>& desktop);

// ---- Special folders.
inline constexpr int CSIDL_DESKTOP = 0x00;
inline constexpr int CSIDL_PERSONAL = 0x05;
inline constexpr int CSIDL_DESKTOPDIRECTORY = 0x10;
inline constexpr int CSIDL_DRIVES = 0x11;
inline constexpr int CSIDL_TEMPLATES = 0x15;
inline constexpr int CSIDL_APPDATA = 0x1A;
// The desktop (the empty list), "Computer", the XDG documents, desktop and templates folders and
// $XDG_CONFIG_HOME; E_FAIL for the kinds this system does not have.
HRESULT SHGetSpecialFolderLocation(HWND owner, int folder, LPITEMIDLIST* item);
// The item's file-system path (up to 260 bytes) into `path`; FALSE for an item without one.
BOOL SHGetPathFromIDList(LPCITEMIDLIST item, char* path);

// ---- File information.
struct SHFILEINFO {
  HICON hIcon;
  int iIcon;
  DWORD dwAttributes;
  char szDisplayName[260];
  char szTypeName[80];
};
inline constexpr UINT SHGFI_LARGEICON = 0x000000;
inline constexpr UINT SHGFI_SMALLICON = 0x000001;
inline constexpr UINT SHGFI_OPENICON = 0x000002;
inline constexpr UINT SHGFI_PIDL = 0x000008;
inline constexpr UINT SHGFI_USEFILEATTRIBUTES = 0x000010;
inline constexpr UINT SHGFI_ICON = 0x000100;
inline constexpr UINT SHGFI_DISPLAYNAME = 0x000200;
inline constexpr UINT SHGFI_TYPENAME = 0x000400;
inline constexpr UINT SHGFI_ATTRIBUTES = 0x000800;
inline constexpr UINT SHGFI_SYSICONINDEX = 0x004000;
inline constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x10;

// A path, or with SHGFI_PIDL an absolute list. With SHGFI_SYSICONINDEX the answer is the shell's
// small or large image list, which the shell keeps for the life of the process (no caller
// destroys it); otherwise nonzero on success.
DWORD_PTR SHGetFileInfo(const char* path, DWORD fileAttributes, SHFILEINFO* info, UINT infoSize, UINT flags);

namespace platform::shell {

// The icons of the shell's image lists, in list order.
enum class ShellIcon { File, Folder, OpenFolder, Computer, Drive, Home, VideoFile };

// The shell's image lists (16 x 16 and 32 x 32), made on first use.
HIMAGELIST SystemImageList(bool large);

}  // namespace platform::shell
