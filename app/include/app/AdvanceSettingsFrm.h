// The per-job settings dialog "Advance Settings": trim markers over a preview track bar, crop and
// aspect, stream choice, the output format and file, and a report of the whole job.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/AppForm.h"
#include "app/Forward.h"
#include "bitmap32/Forward.h"
#include "engine/Forward.h"
#include "ex/Forward.h"
#include "skin/boxctrls/Forward.h"
#include "skin/controls/Forward.h"
#include "skin/shell/Forward.h"
#include "vcl/Forward.h"
#include "vcl/Types.h"

class TCustomLayer;

namespace tarnwick {

class TAdvanceForm : public TAppDialog {
 public:
  // Sets up `job` (not owned) with `decoder` (the running preview's, not owned; may be null). The
  // job is changed only by OK; the caller shows the dialog modally and frees it.
  TAdvanceForm(TComponent* owner, DecoderBase* decoder, TConvertJob* job);
  ~TAdvanceForm() override;

  // A preview frame, handed on by the main window's display timer while the dialog is open; drawn
  // only while "Edit" is the active page. The frame stays the caller's.
  void DrawPreview(Bmp32::TBitmap32* frame);
  // Sets the four crops from the uniform borders of `frame`.
  void AutoCrop(Bmp32::TBitmap32* frame);
  // White text outlined around black, at (x, y) of the preview image's bitmap.
  void DrawCaption(int x, int y, const std::string& text);
  // The page's profile becomes the one the dialog holds (the job takes it on OK).
  void ApplyOutputSettings();
  bool CheckAspectRatio();
  // The report of the "Detail" page on `profile` (the shown one: ShownProfile).
  void FillDetails(const TVideoProfile* profile);

  // "hh:mm:ss " of the whole seconds.
  static std::string FormatTime(double seconds);
  // What the dialog shows as the job's profile: the page's last one, else the job's own.
  TVideoProfile* ShownProfile() const;
  // The report's lines for `profile`'s format.
  static void AddFormatLines(const TVideoProfile& profile, std::vector<std::string>& lines);

  void FormCreate();
  void FormDestroy();
  void FormResize();
  void PageControlChange();
  void tsOutputSettingsResize();
  void TrackBarPanelResize();
  void PreviewTimerTimer();
  void tbPreviewChange();
  void btnPlayPauseClick();
  void imgStartTimeMouseDown(TObject* sender, TMouseButton button, int x);
  void imgStartTimeMouseUp(TObject* sender, TMouseButton button);
  void imgStartTimeMouseMove(int x);
  void imgEndTimeMouseMove(int x);
  void cbVideoStreamChange();
  void cbAudioStreamChange();
  void chkSpecifyAspectRatioClick();
  void chkFixAspectRatioClick();
  void chkSourceMovieClick();
  void edtCropLeftChange();
  void btnAutoCropClick();
  void btnResetClick();
  void btnBrowseClick();
  void btnOkClick();
  void OnPageFormatClick(TObject* sender);
  void PreviewImageResize();
  void PreviewImageMouseDown(TMouseButton button, TShiftState shift, int x, int y);
  void PreviewImageMouseMove(TShiftState shift, int x, int y);
  void PreviewImageMouseUp();

  TspSkinPageControl* PageControl = nullptr;
  TspSkinTabSheet* tbVisualAdjust = nullptr;
  TspSkinTabSheet* tsOutputSettings = nullptr;
  TspSkinTabSheet* tbDetail = nullptr;
  TExPanel* ExPanel6 = nullptr;
  TspSkinCheckRadioBox* chkSourceMovie = nullptr;
  TspSkinCheckRadioBox* chkOutputMovie = nullptr;
  TExPanel* ExPanel1 = nullptr;
  TExPanel* TrackBarPanel = nullptr;
  TspSkinButton* btnPlayPause = nullptr;
  TspSkinTrackBar* tbPreview = nullptr;
  TImage* imgStartTime = nullptr;
  TImage* imgEndTime = nullptr;
  TShape* StartEndTimeShape = nullptr;
  TspSkinStdLabel* lblStartTime = nullptr;
  TspSkinStdLabel* lblEndTime = nullptr;
  TspSkinStdLabel* lblClipLenght = nullptr;
  TspSkinStdLabel* lblCurrentTime = nullptr;
  TExSizePanel* ExSizePanel1 = nullptr;
  TspSkinNotebook* spSkinNotebook = nullptr;
  TspSkinSpinEdit* edtCropLeft = nullptr;
  TspSkinSpinEdit* edtCropRight = nullptr;
  TspSkinSpinEdit* edtCropTop = nullptr;
  TspSkinSpinEdit* edtCropBottom = nullptr;
  TspSkinButton* btnAutoCrop = nullptr;
  TspSkinButton* btnReset = nullptr;
  TspSkinCheckRadioBox* chkFixAspectRatio = nullptr;
  TspSkinCheckRadioBox* chkSpecifyAspectRatio = nullptr;
  TspSkinComboBox* cbAspectRatio = nullptr;
  TspSkinComboBox* cbVideoStream = nullptr;
  TspSkinComboBox* cbAudioStream = nullptr;
  TExPanel* ExPanel = nullptr;
  Bmp32::TImage32* PreviewImage = nullptr;
  TExPanel* ExPanel2 = nullptr;
  TspSkinEdit* edtName = nullptr;
  TspSkinButton* btnBrowse = nullptr;
  TExMemo* DetailMemo = nullptr;
  TspSkinPanel* BtnPanel = nullptr;
  TspSkinButton* btnOk = nullptr;
  TspSkinButton* btnCancel = nullptr;
  TTimer* PreviewTimer = nullptr;
  TSaveDialog* SaveDialog = nullptr;
  // The output settings dialog's page for this job, its MainPanel shown on "Output Settings"; owned.
  TOutputSettingsForm* OutputPage = nullptr;

  // The main window's output folder, where a file name typed without a folder is put; empty when
  // none is set, and then such a name is refused at OK.
  std::string OutputFolder;

  // State, readable for the tests.
  double TrimStart() const { return trimStart_; }
  double TrimEnd() const { return trimEnd_; }
  int MarkerMinX() const { return markerMinX_; }
  int MarkerMaxX() const { return markerMaxX_; }
  int SavedWidth() const { return savedWidth_; }
  int SavedHeight() const { return savedHeight_; }
  Bmp32::TBitmap32* FrameBitmap() const { return frameBitmap_.get(); }
  // Where the last drawn picture stands in the preview image, and its size.
  TRect PictureRect() const { return pictureRect_; }

 protected:
  void DoCreate() override;
  void DoDestroy() override;
  void Resize() override;

 private:
  void BuildEditPage();
  void BuildTrackBarPanel();
  void BuildSidePanel();
  void BuildCropPage(TWinControl* cropPage);
  void BuildPreviewImage();
  void BuildOutputPage();
  void BuildDetailPage();
  void FillStreams();
  // The width that shows the widest stream line whole in its closed field.
  int StreamFieldWidth() const;
  // Sizes the side panel and the stream fields for the notebook's page.
  void PlaceStreamFields();
  void UpdateTimeLabels();
  void UpdateClipHint();
  void PlaceTrimMarkers();
  // The left edge of a marker for `seconds`, on the bar's scale.
  int MarkerLeft(double seconds) const;
  double Duration() const;
  int CropValue(const TspSkinSpinEdit* edit) const;
  // Runs `change` with the four crop edits' OnChange detached.
  void WithCropHandlersDetached(const std::function<void()>& change);
  // Redraws the kept frame unless a running preview will bring the next one.
  void RedrawWhenStill();
  void DrawSourceView(Bmp32::TBitmap32& target);
  void DrawOutputView(Bmp32::TBitmap32& target);
  void FillMargins(Bmp32::TBitmap32& target, const TRect& picture);
  void MoveMarker(TImage* marker, int x);

  TConvertJob* job_;
  DecoderBase* previewDecoder_;
  int markerMinX_ = 64;
  int markerMaxX_ = 0;
  double trimStart_ = 0;
  double trimEnd_ = 0;
  int savedWidth_ = 705;
  int savedHeight_ = 740;
  std::unique_ptr<Bmp32::TBitmap32> frameBitmap_;
  std::unique_ptr<TVideoProfile> profile_;  // the page's profile, given to the job on OK
  TNotifyEvent pageFormatClick_;             // the page's own format switch
  bool cropDragging_ = false;
  TPoint cropDragStart_{0, 0};
  TRect pictureRect_{0, 0, 0, 0};
  bool editPageActive_ = true;
};

}  // namespace tarnwick
