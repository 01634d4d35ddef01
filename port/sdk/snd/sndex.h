// The later model's codec settings. This host is the earlier model: every
// call ends at once with its result code.
#pragma once
#include "base/qz_types.h"

// Result codes and calls for reading and changing codec settings. Most settings come as a pair: an
// Async form taking a callback with its argument, and a plain form that needs a current thread and
// passes no callback. On this host both report through the return value, so callers must test that
// and not wait for the callback. A getter's output holds no reading unless the result is
// SNDEX_RESULT_SUCCESS.
enum SNDEXResult : int {
  SNDEX_RESULT_SUCCESS = 0,
  SNDEX_RESULT_BEFORE_INIT = 1,
  SNDEX_RESULT_INVALID_PARAM = 2,
  SNDEX_RESULT_EXCLUSIVE = 3,
  SNDEX_RESULT_ILLEGAL_STATE = 4,
  SNDEX_RESULT_PXI_SEND_ERROR = 5,
  SNDEX_RESULT_DEVICE_ERROR = 6,
  SNDEX_RESULT_FATAL_ERROR = 7,
};

typedef void (*SNDEXCallback)(SNDEXResult result, void *arg);

extern "C" {
void SNDEXi_Init(void);
SNDEXResult SNDEXi_GetMuteAsync(u8 *mute, SNDEXCallback callback, void *arg);
SNDEXResult SNDEXi_GetMute(u8 *mute);
SNDEXResult SNDEXi_GetI2SFrequencyAsync(u8 *freq, SNDEXCallback callback, void *arg);
SNDEXResult SNDEXi_GetI2SFrequency(u8 *freq);
SNDEXResult SNDEXi_GetDSPMixRateAsync(u8 *rate, SNDEXCallback callback, void *arg);
SNDEXResult SNDEXi_GetDSPMixRate(u8 *rate);
// eightLevel chooses the scale, 0 to 7 or 0 to 31.
SNDEXResult SNDEXi_GetVolumeAsync(u8 *volume, SNDEXCallback callback, void *arg, BOOL eightLevel, BOOL keep);
SNDEXResult SNDEXi_GetVolume(u8 *volume, BOOL eightLevel, BOOL keep);
SNDEXResult SNDEXi_GetVolumeEx(u8 *volume);
SNDEXResult SNDEXi_GetCurrentVolumeEx(u8 *volume);
SNDEXResult SNDEXi_GetDeviceAsync(u8 *device, SNDEXCallback callback, void *arg);
SNDEXResult SNDEXi_GetDevice(u8 *device);
SNDEXResult SNDEXi_IsConnectedHeadphoneAsync(BOOL *hp, SNDEXCallback callback, void *arg);
SNDEXResult SNDEXi_IsConnectedHeadphone(BOOL *hp);
SNDEXResult SNDEXi_SetMuteAsync(u8 mute, SNDEXCallback callback, void *arg);
SNDEXResult SNDEXi_SetMute(u8 mute);
SNDEXResult SNDEXi_SetI2SFrequencyAsync(u8 freq, SNDEXCallback callback, void *arg);
SNDEXResult SNDEXi_SetI2SFrequency(u8 freq);
SNDEXResult SNDEXi_SetDSPMixRateAsync(u8 rate, SNDEXCallback callback, void *arg);
SNDEXResult SNDEXi_SetDSPMixRate(u8 rate);
SNDEXResult SNDEXi_SetVolumeAsync(u8 volume, SNDEXCallback callback, void *arg, BOOL eightLevel);
SNDEXResult SNDEXi_SetVolume(u8 volume, BOOL eightLevel);
// Takes 0 to 31, while SNDEX_SetVolume takes 0 to 7; both need the later model.
SNDEXResult SNDEXi_SetVolumeEx(u8 volume);
SNDEXResult SNDEX_SetVolume(u8 volume);
SNDEXResult SNDEXi_SetDeviceAsync(u8 device, SNDEXCallback callback, void *arg);
SNDEXResult SNDEXi_SetDevice(u8 device);
SNDEXResult SNDEXi_SetIirFilterAsync(int target, const void *filter, SNDEXCallback callback, void *arg);
SNDEXResult SNDEXi_SetIirFilter(int target, const void *filter);
SNDEXResult SNDEXi_PreProcessForShutterSound(void);
SNDEXResult SNDEXi_PostProcessForShutterSound(SNDEXCallback callback, void *arg);
// Repeated calls keep the level saved by the first success, until SNDEXi_ResetIgnoreHWVolume
// succeeds in putting it back.
SNDEXResult SNDEXi_SetIgnoreHWVolume(u8 volume, BOOL eightLevel);
SNDEXResult SNDEXi_ResetIgnoreHWVolume(void);
// Replaces the stored callback and argument together.
void SNDEXi_SetVolumeSwitchCallback(SNDEXCallback callback, void *arg);
}
