// The common dialogs as components: TOpenDialog and TSaveDialog (filter, options, chosen files,
// default extension and the overwrite question) and SelectDirectory, all asked through the file
// dialog service; the kinds and button sets of message dialogs.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "vcl/Component.h"
#include "vcl/FileDialogService.h"
#include "vcl/Set.h"

class TStrings;
class TStringList;

// What a message dialog tells: its caption and icon.
enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
// The buttons of a message dialog, in the order they stand in its row.
enum TMsgDlgBtn { mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll, mbNoToAll, mbYesToAll, mbHelp };
using TMsgDlgButtons = TSet<TMsgDlgBtn>;

class TCommonDialog : public TComponent {
 public:
  explicit TCommonDialog(TComponent* owner) : TComponent(owner) {}
  // True when the user accepted.
  virtual bool Execute() = 0;

  int HelpContext = 0;
  TNotifyEvent OnShow;
  TNotifyEvent OnClose;

 protected:
  // Runs the request through the file dialog service between OnShow and OnClose.
  platform::FileDialogAnswer Ask(const platform::FileDialogRequest& request);
};

class TOpenDialog : public TCommonDialog {
 public:
  explicit TOpenDialog(TComponent* owner);
  ~TOpenDialog() override;

  // Asks for one or (with ofAllowMultiSelect) several files. On acceptance FileName is the
  // first chosen file, Files all of them, FilterIndex the entry in use, and a name without an
  // extension gets DefaultExt; otherwise nothing changes.
  bool Execute() override;

  // Description and masks alternating, separated by "|"; a description without masks is
  // dropped with a log line.
  std::string Filter;
  // Counted from 1; 0 or an index past the entries means the first.
  int FilterIndex = 1;
  TOpenOptions Options{ofHideReadOnly, ofEnableSizing};
  std::string FileName;
  std::string InitialDir;
  std::string Title;
  // Added to a chosen name without an extension; given with or without "." or "*." in front.
  std::string DefaultExt;
  TStrings* Files() const;
  // The user chose another filter entry; runs before the default extension is applied, so the
  // handler may change DefaultExt.
  TNotifyEvent OnTypeChange;

  // The filter entries of Filter.
  static std::vector<platform::FileDialogFilter> ParseFilter(const std::string& filter);

 protected:
  virtual platform::FileDialogKind Kind() const { return platform::FileDialogKind::Open; }
  platform::FileDialogRequest Request() const;
  // Takes an accepted answer into FileName, Files and FilterIndex; false for an empty answer.
  bool Accept(const platform::FileDialogAnswer& answer);
  // The name with DefaultExt when it has no extension.
  std::string WithDefaultExt(const std::string& name) const;

 private:
  std::unique_ptr<TStringList> files_;
};

class TSaveDialog : public TOpenDialog {
 public:
  explicit TSaveDialog(TComponent* owner) : TOpenDialog(owner) {}

  // As TOpenDialog; with ofOverwritePrompt a chosen file that exists is confirmed through the
  // message box service, and "No" asks again for a name.
  bool Execute() override;

 protected:
  platform::FileDialogKind Kind() const override { return platform::FileDialogKind::Save; }
};

// Asks for a folder below `root` (empty: anywhere), starting at `directory`; on acceptance
// `directory` is the chosen folder.
bool SelectDirectory(const std::string& caption, const std::string& root, std::string& directory);
