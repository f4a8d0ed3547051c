// The binding to Quaverlin, the RealMedia encoding module: loads it by name, resolves its Real_*
// entry points and forwards each call with the one session handle it holds.
#pragma once

#include <cstdint>

#include "quaverlin/Quaverlin.h"
#include "win32/Types.h"

// A plain class: the module, the loaded flag, the entry points and the held session, in that
// order. Owns the module and the session; texts and records passed through stay the caller's.
// Construction, destruction and CreateEncoderHandle on the GUI thread; the sample forwarders on
// the decoder's thread, one at a time, while the handle stays as it is.
class RealEncoderDllWarper {
 public:
  // The module's name as the program loads it.
  static constexpr const char* kLibraryName = "Quaverlin.dll";

  // Loads `libraryName` and resolves its 21 Real_* names (GetEncoderModule is not the program's);
  // Loaded() only when all resolved. No session is created.
  explicit RealEncoderDllWarper(const char* libraryName = kLibraryName);
  // Frees the held session, then releases the module.
  ~RealEncoderDllWarper();
  RealEncoderDllWarper(const RealEncoderDllWarper&) = delete;
  RealEncoderDllWarper& operator=(const RealEncoderDllWarper&) = delete;

  bool Loaded() const { return loaded != 0; }
  // The session in use; null when none was created or the module made none.
  RealEncoderHandle Handle() const { return handle; }

  // Frees the held session, then (when loaded) holds a fresh one, which may be null.
  void CreateEncoderHandle();

  // Every forwarder refuses to call the module without a loaded module or without a session:
  // results false (0), counts 0, nothing done. Otherwise arguments and results pass unchanged.
  int SetInputParms(BYTE hasVideo, BYTE hasAudio, int width, int height, double frameRate, int frameFormat,
                    int sampleRate, int channels);
  BOOL SetupDestinationFile(const char* path);
  BOOL SetupMediaProfile(int videoMode, int audioMode);
  BYTE SetParamsMode(BYTE mode);
  int GetAudioCodecCount();
  // `buffer` holds kRealNameBufferSize bytes.
  BOOL GetAudioCodecName(int index, char* buffer);
  void SetManualSettingsParams(const RealManualSettings* settings);
  BOOL SetUse2Pass(BYTE twoPasses);
  BOOL SetupTag(const char* title, const char* author, const char* copyright, const char* description,
                const char* keywords);
  BOOL BeginEncoding();
  BOOL EncodeVideoSample(const void* frame, double start, double end);
  BOOL EncodeAudioSample(const void* data, int bytes, double start, double end);
  BOOL EndEncoding();
  // The session's output so far in megabytes (bytes / 1,048,576), the byte count read unsigned.
  double GetOutputSize();

 private:
  using CreateEncoderHandleFunction = RealEncoderHandle (*)();
  using FreeEncoderHandleFunction = void (*)(RealEncoderHandle);
  using SetInputParmsFunction = int (*)(RealEncoderHandle, BYTE, BYTE, int, int, double, int, int, int);
  using SetupDestinationFileFunction = BOOL (*)(RealEncoderHandle, const char*);
  using SetupMediaProfileFunction = BOOL (*)(RealEncoderHandle, int, int);
  using SetUse2PassFunction = BOOL (*)(RealEncoderHandle, BYTE);
  using GetAvailableAudiencesCountFunction = int (*)(RealEncoderHandle);
  using GetAvailableAudiencesNameFunction = BOOL (*)(RealEncoderHandle, int, char*);
  using SetupAudiencesFunction = BOOL (*)(RealEncoderHandle, const int*, int);
  using SetupTagFunction = BOOL (*)(RealEncoderHandle, const char*, const char*, const char*, const char*,
                                    const char*);
  using BeginEncodingFunction = BOOL (*)(RealEncoderHandle);
  using EndEncodingFunction = BOOL (*)(RealEncoderHandle);
  using EncodeSampleFunction = BOOL (*)(RealEncoderHandle, const void*, const void*, int);
  using EncodeVideoSampleFunction = BOOL (*)(RealEncoderHandle, const void*, double, double);
  using EncodeAudioSampleFunction = BOOL (*)(RealEncoderHandle, const void*, int, double, double);
  using StartDo2PassFunction = int (*)(RealEncoderHandle);
  using GetOutputSizeFunction = DWORD (*)(RealEncoderHandle);
  using SetManualSettingsParamsFunction = void (*)(RealEncoderHandle, const RealManualSettings*);
  using GetAudioCodecCountFunction = int (*)(RealEncoderHandle);
  using GetAudioCodecNameFunction = BOOL (*)(RealEncoderHandle, int, char*);
  using SetParamsModeFunction = BYTE (*)(RealEncoderHandle, BYTE);

  // True when a call may go to the module; logs the refusal of `operation` otherwise.
  bool Usable(const char* operation) const;

  HMODULE module = nullptr;
  BYTE loaded = 0;
  CreateEncoderHandleFunction Real_CreateEncoderHandle = nullptr;
  FreeEncoderHandleFunction Real_FreeEncoderHandle = nullptr;
  SetInputParmsFunction Real_SetInputParms = nullptr;
  SetupDestinationFileFunction Real_SetupDestinationFile = nullptr;
  SetupMediaProfileFunction Real_SetupMediaProfile = nullptr;
  SetUse2PassFunction Real_SetUse2Pass = nullptr;
  GetAvailableAudiencesCountFunction Real_GetAvailableAudiencesCount = nullptr;
  GetAvailableAudiencesNameFunction Real_GetAvailableAudiencesName = nullptr;
  SetupAudiencesFunction Real_SetupAudiences = nullptr;
  SetupTagFunction Real_SetupTag = nullptr;
  BeginEncodingFunction Real_BeginEncoding = nullptr;
  EndEncodingFunction Real_EndEncoding = nullptr;
  EncodeSampleFunction Real_EncodeSample = nullptr;
  EncodeVideoSampleFunction Real_EncodeVideoSample = nullptr;
  EncodeAudioSampleFunction Real_EncodeAudioSample = nullptr;
  StartDo2PassFunction Real_StartDo2Pass = nullptr;
  GetOutputSizeFunction Real_GetOutputSize = nullptr;
  RealEncoderHandle handle = nullptr;
  SetManualSettingsParamsFunction Real_SetManualSettingsParams = nullptr;
  GetAudioCodecCountFunction Real_GetAudioCodecCount = nullptr;
  GetAudioCodecNameFunction Real_GetAudioCodecName = nullptr;
  SetParamsModeFunction Real_SetParamsMode = nullptr;
};
