// Forward declarations of the program's forms and panels, for headers that only name them by
// pointer or reference.
#pragma once

namespace tarnwick {
struct FrameSizePreset;
struct LastSetting;
class LauncherHelp;
class LibraryStartUp;
struct MainFormDialogs;
struct PanelLayout;
struct PanelListItem;
class ProgramServices;
struct RunProgress;
class SearchCallBackImp;
struct StartUpHooks;
class T3GPPanel;
class TAboutForm;
class TAddFolderForm;
class TAdvanceForm;
class TAnalysisVideoInfoForm;
class TAppDialog;
class TAppForm;
class TConversionQueue;
class TCoverForm;
class TEditProfileForm;
class TFormatPanel;
class TLibraryPanel;
class TMainForm;
class TOptionForm;
class TOutputSettingsForm;
class TRealPanel;
class TResourceForm;
class TSelectStreamForm;
class TSettingsPanel;
class TShutDownForm;
class TStopPromptForm;
class TTagEditForm;
class TWMVPanel;
struct TableItem;
}  // namespace tarnwick
