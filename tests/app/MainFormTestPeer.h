// The tests' one way to the main window's handlers: a command, an event or a timer tick run
// directly, as the window's own wiring runs it, without going through the action's enabled state,
// a key or a skin button.
#pragma once

#include <string>

#include "app/MainFrm.h"

namespace tarnwick {

class MainFormTestPeer {
 public:
  // The profile chooser.
  static TVideoProfile* ComboProfile(const TMainForm& form, int index) { return form.ComboProfile(index); }
  static void ApplyProfileToSelected(TMainForm& form) { form.ApplyProfileToSelected(); }
  static void edtOutputFolderChange(TMainForm& form) { form.edtOutputFolderChange(); }

  // The skin buttons.
  static void DSFMouseUpEvent(TMainForm& form, const std::string& idName, int x, int y, TMouseButton button) {
    form.DSFMouseUpEvent(idName, x, y, button);
  }

  // The timers.
  static void ConvertInfoTimerTimer(TMainForm& form) { form.ConvertInfoTimerTimer(); }
  static void PreviewTimerTimer(TMainForm& form) { form.PreviewTimerTimer(); }
  static void DisplayTimerTimer(TMainForm& form) { form.DisplayTimerTimer(); }

  static void PaintPreview(TMainForm& form, TConvertJob* job, Bmp32::TBitmap32* frame, Bmp32::TBitmap32* target) {
    form.PaintPreview(job, frame, target);
  }

  // The commands.
  static void actAboutExecute(TMainForm& form) { form.actAboutExecute(); }
  static void actAddFilesExecute(TMainForm& form) { form.actAddFilesExecute(); }
  static void actAddFolderExecute(TMainForm& form) { form.actAddFolderExecute(); }
  static void actAdvanceExecute(TMainForm& form) { form.actAdvanceExecute(); }
  static void actBrowseExecute(TMainForm& form) { form.actBrowseExecute(); }
  static void actBuiltInDecoderModeExecute(TMainForm& form) { form.actBuiltInDecoderModeExecute(); }
  static void actClearTasksExecute(TMainForm& form) { form.actClearTasksExecute(); }
  static void actDeleteExecute(TMainForm& form) { form.actDeleteExecute(); }
  static void actDirectShowModeExecute(TMainForm& form) { form.actDirectShowModeExecute(); }
  static void actEditProfileExecute(TMainForm& form) { form.actEditProfileExecute(); }
  static void actEditTitleInfoExecute(TMainForm& form) { form.actEditTitleInfoExecute(); }
  static void actGoExecute(TMainForm& form) { form.actGoExecute(); }
  static void actOptionExecute(TMainForm& form) { form.actOptionExecute(); }
  static void actPausePreviewExecute(TMainForm& form) { form.actPausePreviewExecute(); }
  static void actSelectAllExecute(TMainForm& form) { form.actSelectAllExecute(); }
  static void actSetStartTimeExecute(TMainForm& form) { form.actSetStartTimeExecute(); }
  static void actSettingExecute(TMainForm& form) { form.actSettingExecute(); }
  static void actShowMenuExecute(TMainForm& form) { form.actShowMenuExecute(); }
  static void actStopPreviewExecute(TMainForm& form) { form.actStopPreviewExecute(); }
};

}  // namespace tarnwick
