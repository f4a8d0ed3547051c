// The main window: the skinned form holding the job list, the profile chooser, the output folder,
// the preview area and the progress panel; every command of the window as an action reached by
// its shortcut, a skinned popup menu and the skin's buttons.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/AppForm.h"
#include "app/ConversionQueue.h"
#include "app/FrameMailbox.h"
#include "app/JobColumns.h"
#include "app/PreviewModel.h"
#include "bitmap32/Forward.h"
#include "engine/Forward.h"
#include "ex/Forward.h"
#include "skin/boxctrls/Forward.h"
#include "skin/controls/Forward.h"
#include "skin/data/Forward.h"
#include "skin/forms/Forward.h"
#include "vcl/Forward.h"
#include "vcl/Colors.h"
#include "vcl/Types.h"
#include "win32/DropFiles.h"

class BriskletPixelConverter;
enum TVideoFormatCode : std::uint8_t;
enum TJobState : std::uint8_t;

namespace tarnwick {

// The windows that the main window's commands open and that other parts of the program bring:
// each is a replaceable call, empty (doing nothing) until its window exists.
struct MainFormDialogs {
  // The output settings for several jobs: true on OK, with a new profile and the two check boxes.
  struct OutputChoice {
    std::unique_ptr<TVideoProfile> profile;
    bool disableAudio = false;
    bool fixAspectRatio = false;
  };
  std::function<bool(TComponent* owner, OutputChoice& choice)> outputSettings;
  std::function<void(TComponent* owner)> profileEditor;
  std::function<void(TComponent* owner)> options;
  // The countdown to the shutdown after a run with "Auto Shutdown"; empty: the folder opens.
  std::function<void(TComponent* owner)> shutDown;
  // The per-job settings dialog over the running preview (`decoder` null when none runs), shown
  // modally. While it shows, it keeps its frame painter in `openPainter`, which the main window
  // then calls with each preview frame instead of painting its own area; it empties it before it
  // returns.
  using FramePainter = std::function<void(Bmp32::TBitmap32* frame)>;
  std::function<void(TComponent* owner, DecoderBase* decoder, TConvertJob* job, FramePainter& openPainter)> advance;
};
// The program's one set; tests replace members and put them back.
MainFormDialogs& MainDialogs();

// After the profile name, the chooser's item of a job whose settings no listed profile holds.
inline constexpr const char* kOwnSettingsSuffix = " (this job's own settings)";

class MainFormTestPeer;

class TMainForm : public TAppForm {
 public:
  // Skinned by the holder's main skin; reads OutputFolder (creating the folder) and PreviewMovie.
  explicit TMainForm(TComponent* owner);
  // FormDestroy's work: the jobs and the chooser's profiles go, OutputFolder and PreviewMovie are
  // written back (a refused write is shown, never thrown).
  ~TMainForm() override;

  TspSkinnedForm* SkinnedForm() const { return DSF; }
  bool PreviewMovie() const;

  // The queue's jobs in list order; row i shows job i.
  const TConversionQueue::JobVector& Jobs() const { return Queue.Jobs(); }
  TConvertJob* Job(int index) const { return Queue.Job(index); }
  bool IsConverting() const { return Queue.IsRunning(); }
  // The jobs, the output folder and the run, which this window shows and commands; the list
  // redraws on each change the queue announces, whoever asked for it.
  TConversionQueue& ConversionQueue() { return Queue; }
  // The preview of the selected job, which this window shows and commands.
  TPreviewModel& Preview() { return preview_; }

  // The rows redrawn from the queue, and the commands enabled by the window's state.
  void RefreshFileList();
  void UpdateControls();
  // Plays the selected job in the preview area.
  void actPreviewExecute();
  // A close mid-run (the skin's close button, Alt+F4, the window manager) asks the stop question:
  // YES stops the run, keeping the partial file, and closes; NO, Enter and Escape go on converting.
  bool CloseQuery() override;

  // Components, owned by the form.
  TspSkinnedForm* DSF = nullptr;
  TspSkinHint* spSkinHint = nullptr;
  TspSkinPanel* SkinPanelFileList = nullptr;
  TspSkinScrollBar* spSkinScrollBarV = nullptr;
  TspSkinScrollBar* spSkinScrollBarH = nullptr;
  TspSkinListView* lvFileList = nullptr;
  TPanel* FileListBackgroundPanel = nullptr;
  TImage* FileListBackgroundImage = nullptr;
  TspSkinEdit* edtOutputFolder = nullptr;
  TspSkinComboBoxEx* cbOutputProfile = nullptr;
  TExPanel* PreviewPanel = nullptr;
  Bmp32::TImage32* PreviewImage = nullptr;
  TspSkinTrackBar* tbPreview = nullptr;
  TImage* imgStartTime = nullptr;
  TImage* imgEndTime = nullptr;
  TShape* StartEndTimeShape = nullptr;
  TPanel* ConvertInfoPanel = nullptr;
  TLabel* lblTargetFile = nullptr;
  TLabel* lblTotalTime = nullptr;
  TLabel* lblRemainTime = nullptr;
  TLabel* lblFPS = nullptr;
  TspSkinGauge* Gauge = nullptr;
  TspSkinCheckRadioBox* chkAutoShutdown = nullptr;
  TspSkinCheckRadioBox* chkPreviewMovie = nullptr;
  TExLabel* lblHintMessage = nullptr;
  TTimer* ConvertInfoTimer = nullptr;
  TTimer* OpenerTimer = nullptr;
  TImageList* ImageList = nullptr;
  TImageList* IconImageList = nullptr;
  TOpenDialog* OpenDialog = nullptr;
  TSaveDialog* SaveDialog = nullptr;

  TActionList* ActionList = nullptr;
  TAction* actHelp = nullptr;
  TAction* actWeb = nullptr;
  TAction* actSupport = nullptr;
  TAction* actAbout = nullptr;
  TAction* actAddFiles = nullptr;
  TAction* actAddFolder = nullptr;
  TAction* actClearTasks = nullptr;
  TAction* actBrowse = nullptr;
  TAction* actSetting = nullptr;
  TAction* actDelete = nullptr;
  TAction* actSetStartTime = nullptr;
  TAction* actSetEndTime = nullptr;
  TAction* actUp = nullptr;
  TAction* actDown = nullptr;
  TAction* actAdvance = nullptr;
  TAction* actGo = nullptr;
  TAction* actStop = nullptr;
  TAction* actSelectAll = nullptr;
  TAction* actEditTitleInfo = nullptr;
  TAction* actEditProfile = nullptr;
  TAction* actPreview = nullptr;
  TAction* actStopPreview = nullptr;
  TAction* actPausePreview = nullptr;
  TAction* actDirectShowMode = nullptr;
  TAction* actBuiltInDecoderMode = nullptr;
  TAction* actAllProfile = nullptr;
  TAction* actOption = nullptr;
  TAction* actShowMenu = nullptr;

  TspSkinPopupMenu* FileListPopupMenu = nullptr;
  TspSkinPopupMenu* HelpPopupMenu = nullptr;
  TspSkinPopupMenu* iPodMenuPopupMenu = nullptr;
  TMenuItem* mnuDecoderMode = nullptr;
  TMenuItem* mnuWeb = nullptr;
  TMenuItem* mnuAbout = nullptr;

 private:
  // ---- The window's handlers and steps, run by its own wiring (actions, events, timers, the
  // queue's and the preview's announcements); tests drive them through MainFormTestPeer ----
  friend class MainFormTestPeer;
  void FormCreate();
  void FormDestroy();
  // Files dropped on the list become jobs (none while converting); the handle is freed.
  void DropFiles(HDROP drop);
  // The common end of the adding commands: the analysis, then the output settings for all jobs
  // left; they join the list, or are deleted when none was readable or the settings cancelled.
  void AddJobs(std::vector<std::unique_ptr<TConvertJob>>& jobs);

  void FillProfileCombo();
  void ClearProfileCombo();
  // The chooser shows the profile of `job`: the listed profile equal to it, else one more item,
  // the job's own settings; none for no job (several rows selected). Applies nothing.
  void ShowChooserFor(const TConvertJob* job);
  // The same for the selected rows; nothing without a selection.
  void ShowChooserForSelection();
  void DropOwnSettingsItem();
  // The chooser's profile at `index`, null outside the items.
  TVideoProfile* ComboProfile(int index) const;
  // The chooser's change: its hint, and its profile for the selected jobs unless the window
  // itself is showing a job's profile.
  void cbOutputProfileChange();
  void ApplyProfileToSelected();

  // Skin buttons: the skin form's mouse-up on an object.
  void DSFMouseUpEvent(const std::string& idName, int x, int y, TMouseButton button);

  // Commands.
  void actAddFilesExecute();
  void actAddFolderExecute();
  // The run over the queued jobs, its stop and its one-second progress tick.
  void actGoExecute();
  void actStopExecute();
  void ConvertInfoTimerTimer();
  // The progress line, the gauge and the times from one reading of the run.
  void ShowProgress(const RunProgress& progress);
  // After a run: one message naming the jobs that failed and why, when any did.
  void ShowRunFailures();
  // The output folder in the file manager, or why it cannot be, said as the run ends (a folder
  // that is missing or not a folder, the opener's own reason). After a run that made nothing, a
  // folder that is not there is not opened at all. An opener that outlasts the wait is watched by
  // OpenerTimer, which reaps it and puts a late failure in the hint line.
  void OpenOutputFolder();
  void OpenerTimerTimer();
  // Says once the window's loop runs how many unfinished outputs of earlier runs start-up
  // removed; nothing for none.
  void PostAbandonedOutputsRemoved(int removed);
  // Says once the window's loop runs why the remembered output folder cannot be made.
  void PostOutputFolderFault(const std::string& fault);
  // "Preview Movie": checked, the running job's frames show in the preview area, one per tick.
  void chkPreviewMovieClick();
  // The running job's preview hook, on the decoder's thread: it copies the frame into the
  // live-frame mailbox and takes itself off the job, so that one frame is taken per tick. It
  // touches no window object.
  static bool LiveFrameHook(void* user, std::uint8_t* frame, std::int32_t width, std::int32_t height,
                            TVideoFormatCode format);
  // GUI thread: the frame converted to RGB32 and shown upright in PreviewImage.
  void ShowLiveFrame(const std::uint8_t* frame, int width, int height, int format);
  void actHelpExecute();
  void actWebExecute();
  void actSupportExecute();
  void actAboutExecute();
  void actDeleteExecute();
  void actUpExecute();
  void actDownExecute();
  void actClearTasksExecute();
  void actSelectAllExecute();
  void actSettingExecute();
  void actDirectShowModeExecute();
  void actBuiltInDecoderModeExecute();
  void actAllProfileExecute();
  void actBrowseExecute();
  void actEditProfileExecute();
  void actEditTitleInfoExecute();
  void actOptionExecute();
  // Opens the "Menu" button's pop-up under the button, for the keyboard.
  void actShowMenuExecute();
  void edtOutputFolderChange();

  // The preview of the selected job, its trim markers and the per-job dialog over it
  // (MainFrmPreview.cpp); the preview itself is the model's, these forward to it and redraw.
  void actStopPreviewExecute();
  void actPausePreviewExecute();
  void actSetStartTimeExecute();
  void actSetEndTimeExecute();
  void actAdvanceExecute();
  // Resumes the preview (from 0 once it reached the end), or starts one of the selected job;
  // "Can not preview this video!" when it cannot start.
  void StartPreview();
  void PausePreview();
  // Stops the preview and drops its decoder; the job goes back to the queue.
  void StopPreview();
  // The model's announcements: its position tick moves the track bar, a frame ready is painted.
  void PreviewTimerTimer();
  void DisplayTimerTimer();
  void tbPreviewChange();
  void PreviewImageResize();
  void PlaceTrimMarkers(TConvertJob* job);
  void PlaceTrimShape();
  void UpdateClipHint();
  // The job's crop of `frame`, fitted into `target` at the stream's size, with black bars when the
  // job fixes the aspect; `target` then shows in PreviewImage.
  void PaintPreview(TConvertJob* job, Bmp32::TBitmap32* frame, Bmp32::TBitmap32* target);
  // Set while the per-job dialog is open (see MainFormDialogs::advance).
  MainFormDialogs::FramePainter OpenAdvanceForm;

  void WndProc(TMessage& message) override;
  // The picture over an empty list and the last three columns' widths, by whether jobs exist.
  void ShowEmptyListLook();
  // The columns' widths for the list's width and whether it has jobs (JobListColumnWidths), a
  // width the user dragged kept.
  void FitJobListColumns();
  // The empty list's picture framed in the highlight while the list holds the focus: no row is
  // there to show it.
  void ShowEmptyListFocus();

  // Construction in pieces (MainFrm.cpp, MainFrmCommands.cpp).
  void CreateComponents();
  void CreateJobList(TspSkinData* dialogSkin);
  void CreateOutputChoice(TspSkinData* mainSkin);
  void CreateTrimMarkers(TspSkinData* mainSkin);
  void CreateConvertInfo(TspSkinData* mainSkin);
  void CreateTimersAndDialogs();
  void CreateActions();
  void CreateMenus();
  void ChangeSkinData();
  // The Ex controls live apart (MainFrmEx.cpp): their side names clash with the list view's.
  void CreateExControls(TspSkinData* mainSkin);
  void LinkExControlsToAreas();
  void SetPreviewPanelVisible(bool visible);

  // The job list's events (MainFrmJobList.cpp).
  void FileListWindowProc(TMessage& message);
  void lvFileListData(TListItem* item);
  void lvFileListDrawItem(TListItem* item, TRect rect, bool selected, bool focused);
  void lvFileListDrawHeaderSection(TCanvas* canvas, TListColumn* column, const TRect& rect);
  void lvFileListSelectItem(TListItem* item, bool selected);
  void lvFileListDblClick();
  // The row under the pointer gives the list its hint: the source's and the target's whole paths.
  void lvFileListMouseMove(int x, int y);
  void ShowApplicationHint();
  // The selected rows in order.
  std::vector<int> SelectedRows() const;
  void SelectOnly(int index);
  // Hooks the list's select, double-click and popup menu in or out.
  void SetListEvents(bool on);
  // The queue's announcements: the preview lets go of a job that leaves; the rows redraw, and
  // after a removal or a move the selection follows (the row after the last removed, the moved
  // job).
  void HookQueueEvents(bool on);
  void QueueJobsChanged(const JobsChange& change);

  TConversionQueue Queue;
  std::vector<std::unique_ptr<TVideoProfile>> comboProfiles_;
  // The chooser's last item is a job's own settings (ShowChooserFor).
  bool ownSettingsItem_ = false;
  TPreviewModel preview_;
  // The fitted picture that PreviewImage shows.
  std::unique_ptr<Bmp32::TBitmap32> previewPicture_;
  void HookPreviewEvents();
  // Off during a run: a selected row shows as such only while the list has the focus.
  void ShowListSelectionAlways(bool always);
  // The live frame (MainFrmConvert.cpp): filled by the decoder's thread, shown by the GUI thread.
  struct PixelConverterFree {
    void operator()(BriskletPixelConverter* converter) const;
  };
  // The mailbox's wake-up: a message to the form, from any thread.
  void WakeForLiveFrame();
  void TakeLiveFrame();
  void FreeLiveFrame();
  std::unique_ptr<BriskletPixelConverter, PixelConverterFree> LiveFrameConverter;
  int liveWidth_ = 0, liveHeight_ = 0, liveFormat_ = 0;  // what LiveFrameConverter was set up for
  std::vector<std::uint8_t> LiveFrameBuffer;
  std::unique_ptr<Bmp32::TBitmap32> FrameBitmap;
  std::atomic<HWND> liveFrameWindow_{nullptr};  // woken by the mailbox; null once the form goes
  FrameMailbox LiveFrames{[this] { WakeForLiveFrame(); }};
  MailboxFrame LiveFrame;  // the frame taken last, its buffer reused
  bool fillingCombo_ = false;
  // Set while the window puts a job's profile into the chooser: that change applies nothing.
  bool chooserSync_ = false;
  // The widths the job list's columns were given, and those the user dragged.
  JobColumnWidthKeeper columnWidths_;
  // The colour round the empty list's picture when the list has no focus.
  TColor listPictureEdge_ = clBtnFace;

  TWndMethod OldFileListWndProc;
  bool destroyed_ = false;
  // The message that a preview failed is up: a second failure meanwhile says nothing more.
  bool previewFailureShown_ = false;
  std::string outputFolderFault_;  // shown once the loop runs (PostOutputFolderFault)
};

}  // namespace tarnwick
