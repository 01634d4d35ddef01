// The codec interface on the earlier model: its checks and state, with no
// request ever sent, since the engines start it only on the later model.
#include "snd/sndex.h"

#include "base/machine_mem.h"
#include "os/os_thread.h"
#include "os/os_system.h"

namespace {
// Answers codec requests from local checks and the state byte alone. The plain calls test for a
// current thread and hand over to their Async partner, which checks its arguments or the codec
// mode where it needs to and ends in Request. Request turns the state into a result code, which
// reaches the caller as the return value: the callback is not called and output pointers are not
// written. The volume override and the filter call also keep flags that must stay in step with
// their outcome.
enum : u8 { STATE_NONE, STATE_INITIALISING, STATE_READY, STATE_BUSY, STATE_SHUTTER, STATE_LEAVING };
QZ_MACHBSS u8 sndexState;
QZ_MACHBSS BOOL isIirFilterSetting;
QZ_MACHBSS BOOL isLockSpi;
QZ_MACHBSS BOOL isStoreVolume;
QZ_MACHBSS u8 storeVolume;
struct SwitchInfo {
  SNDEXCallback callback;
  void *arg;
};
QZ_MACHBSS SwitchInfo SNDEXi_VolumeSwitchCallbackInfo;

SNDEXResult State() {
  // Nothing in this file assigns sndexState, so from its zeroed start it reads as STATE_NONE and a
  // request that passes its checks returns SNDEX_RESULT_BEFORE_INIT.
  switch (sndexState) {
  case STATE_NONE:
  case STATE_INITIALISING: return SNDEX_RESULT_BEFORE_INIT;
  case STATE_READY: return SNDEX_RESULT_SUCCESS;
  // Busy, shutter and leaving all count as taken by someone else.
  default: return SNDEX_RESULT_EXCLUSIVE;
  }
}

// Both must hold. The codec mode is asked for only once the model test has passed.
bool Codec() { return OS_IsRunOnQvw() && OSi_IsCodecQvwMode(); }

// No request can be made on this host: a check that passes still finds the
// interface not ready.
SNDEXResult Request(SNDEXCallback, void *) { return State(); }

}  // namespace

extern "C" {

// The later model's start-up; this host never runs it to the ready state.
void SNDEXi_Init(void) {}

SNDEXResult SNDEXi_GetMuteAsync(u8 *, SNDEXCallback cb, void *arg) { return Request(cb, arg); }
SNDEXResult SNDEXi_GetMute(u8 *m) {
  // The thread test comes before the Async call's own checks, so without a thread even a bad
  // argument yields SNDEX_RESULT_ILLEGAL_STATE. The other plain calls that have an Async partner
  // follow the same order.
  if (!OS_GetCurrentThread()) return SNDEX_RESULT_ILLEGAL_STATE;
  return SNDEXi_GetMuteAsync(m, nullptr, nullptr);
}
SNDEXResult SNDEXi_GetI2SFrequencyAsync(u8 *, SNDEXCallback cb, void *arg) { return Request(cb, arg); }
SNDEXResult SNDEXi_GetI2SFrequency(u8 *f) {
  if (!OS_GetCurrentThread()) return SNDEX_RESULT_ILLEGAL_STATE;
  return SNDEXi_GetI2SFrequencyAsync(f, nullptr, nullptr);
}
SNDEXResult SNDEXi_GetDSPMixRateAsync(u8 *, SNDEXCallback cb, void *arg) { return Request(cb, arg); }
SNDEXResult SNDEXi_GetDSPMixRate(u8 *r) {
  if (!OS_GetCurrentThread()) return SNDEX_RESULT_ILLEGAL_STATE;
  return SNDEXi_GetDSPMixRateAsync(r, nullptr, nullptr);
}
SNDEXResult SNDEXi_GetVolumeAsync(u8 *, SNDEXCallback cb, void *arg, BOOL, BOOL) { return Request(cb, arg); }
SNDEXResult SNDEXi_GetVolume(u8 *v, BOOL eight, BOOL keep) {
  if (!OS_GetCurrentThread()) return SNDEX_RESULT_ILLEGAL_STATE;
  return SNDEXi_GetVolumeAsync(v, nullptr, nullptr, eight, keep);
}
SNDEXResult SNDEXi_GetVolumeEx(u8 *v) {
  // The model is tested before the thread. This call and SNDEXi_GetCurrentVolumeEx differ in the
  // keep argument alone, and both ask for the 0 to 31 scale.
  if (!OS_IsRunOnQvw()) return SNDEX_RESULT_ILLEGAL_STATE;
  return SNDEXi_GetVolume(v, FALSE, FALSE);
}
SNDEXResult SNDEXi_GetCurrentVolumeEx(u8 *v) {
  if (!OS_IsRunOnQvw()) return SNDEX_RESULT_ILLEGAL_STATE;
  return SNDEXi_GetVolume(v, FALSE, TRUE);
}
SNDEXResult SNDEXi_GetDeviceAsync(u8 *, SNDEXCallback cb, void *arg) { return Request(cb, arg); }
SNDEXResult SNDEXi_GetDevice(u8 *d) {
  if (!OS_GetCurrentThread()) return SNDEX_RESULT_ILLEGAL_STATE;
  return SNDEXi_GetDeviceAsync(d, nullptr, nullptr);
}
SNDEXResult SNDEXi_IsConnectedHeadphoneAsync(BOOL *, SNDEXCallback cb, void *arg) { return Request(cb, arg); }
SNDEXResult SNDEXi_IsConnectedHeadphone(BOOL *hp) {
  if (!OS_GetCurrentThread()) return SNDEX_RESULT_ILLEGAL_STATE;
  return SNDEXi_IsConnectedHeadphoneAsync(hp, nullptr, nullptr);
}

SNDEXResult SNDEXi_SetMuteAsync(u8 mute, SNDEXCallback cb, void *arg) {
  if (mute > 1) return SNDEX_RESULT_INVALID_PARAM;
  return Request(cb, arg);
}
SNDEXResult SNDEXi_SetMute(u8 mute) {
  if (!OS_GetCurrentThread()) return SNDEX_RESULT_ILLEGAL_STATE;
  return SNDEXi_SetMuteAsync(mute, nullptr, nullptr);
}
SNDEXResult SNDEXi_SetI2SFrequencyAsync(u8 f, SNDEXCallback cb, void *arg) {
  if (f > 1) return SNDEX_RESULT_INVALID_PARAM;
  // The argument is judged before the codec mode, so a value of 2 is SNDEX_RESULT_INVALID_PARAM on
  // either model.
  if (!Codec()) return SNDEX_RESULT_ILLEGAL_STATE;
  return Request(cb, arg);
}
SNDEXResult SNDEXi_SetI2SFrequency(u8 f) {
  if (!OS_GetCurrentThread()) return SNDEX_RESULT_ILLEGAL_STATE;
  return SNDEXi_SetI2SFrequencyAsync(f, nullptr, nullptr);
}
SNDEXResult SNDEXi_SetDSPMixRateAsync(u8 r, SNDEXCallback cb, void *arg) {
  // Here the codec mode comes first: outside it, a rate of 9 gives SNDEX_RESULT_ILLEGAL_STATE, not
  // SNDEX_RESULT_INVALID_PARAM.
  if (!Codec()) return SNDEX_RESULT_ILLEGAL_STATE;
  if (r > 8) return SNDEX_RESULT_INVALID_PARAM;
  return Request(cb, arg);
}
SNDEXResult SNDEXi_SetDSPMixRate(u8 r) {
  if (!OS_GetCurrentThread()) return SNDEX_RESULT_ILLEGAL_STATE;
  return SNDEXi_SetDSPMixRateAsync(r, nullptr, nullptr);
}
SNDEXResult SNDEXi_SetVolumeAsync(u8 v, SNDEXCallback cb, void *arg, BOOL eight) {
  // The scale sets the limit: 8 is refused with eight set but accepted without it, where the top
  // is 31.
  if (v > (eight ? 7 : 31)) return SNDEX_RESULT_INVALID_PARAM;
  return Request(cb, arg);
}
SNDEXResult SNDEXi_SetVolume(u8 v, BOOL eight) {
  if (!OS_GetCurrentThread()) return SNDEX_RESULT_ILLEGAL_STATE;
  return SNDEXi_SetVolumeAsync(v, nullptr, nullptr, eight);
}
SNDEXResult SNDEXi_SetVolumeEx(u8 v) {
  if (!OS_IsRunOnQvw()) return SNDEX_RESULT_ILLEGAL_STATE;
  return SNDEXi_SetVolume(v, FALSE);
}
SNDEXResult SNDEX_SetVolume(u8 v) {
  if (!OS_IsRunOnQvw()) return SNDEX_RESULT_ILLEGAL_STATE;
  return SNDEXi_SetVolume(v, TRUE);
}
SNDEXResult SNDEXi_SetDeviceAsync(u8 d, SNDEXCallback cb, void *arg) {
  if (d > 3) return SNDEX_RESULT_INVALID_PARAM;
  if (!Codec()) return SNDEX_RESULT_ILLEGAL_STATE;
  return Request(cb, arg);
}
SNDEXResult SNDEXi_SetDevice(u8 d) {
  if (!OS_GetCurrentThread()) return SNDEX_RESULT_ILLEGAL_STATE;
  return SNDEXi_SetDeviceAsync(d, nullptr, nullptr);
}
SNDEXResult SNDEXi_SetIirFilterAsync(int, const void *, SNDEXCallback cb, void *arg) {
  // Refuses a second filter call while one is under way. From here on, each return path must clear
  // the flag, or later calls would get SNDEX_RESULT_EXCLUSIVE for good.
  if (isIirFilterSetting) return SNDEX_RESULT_EXCLUSIVE;
  isIirFilterSetting = TRUE;
  if (!Codec()) {
    isIirFilterSetting = FALSE;
    return SNDEX_RESULT_ILLEGAL_STATE;
  }
  SNDEXResult r = Request(cb, arg);
  isIirFilterSetting = FALSE;
  isLockSpi = FALSE;
  return r;
}
SNDEXResult SNDEXi_SetIirFilter(int target, const void *filter) {
  if (!OS_GetCurrentThread()) return SNDEX_RESULT_ILLEGAL_STATE;
  return SNDEXi_SetIirFilterAsync(target, filter, nullptr, nullptr);
}
SNDEXResult SNDEXi_PreProcessForShutterSound(void) {
  if (!Codec() || !OS_GetCurrentThread()) return SNDEX_RESULT_ILLEGAL_STATE;
  // Tested before State, which would report the shutter state as SNDEX_RESULT_EXCLUSIVE. Preparing
  // twice is therefore a success.
  if (sndexState == STATE_SHUTTER) return SNDEX_RESULT_SUCCESS;
  return State();
}
SNDEXResult SNDEXi_PostProcessForShutterSound(SNDEXCallback, void *) {
  if (!Codec() || sndexState != STATE_SHUTTER) return SNDEX_RESULT_ILLEGAL_STATE;
  return State();
}
SNDEXResult SNDEXi_SetIgnoreHWVolume(u8 volume, BOOL eight) {
  // The volume is saved for the first override only. Reading it again on a second one would
  // replace the user's level with the overriding one.
  if (!isStoreVolume) {
    SNDEXResult r = SNDEXi_GetVolumeEx(&storeVolume);
    // Without a saved level there is nothing to go back to, so the volume is left alone.
    if (r != SNDEX_RESULT_SUCCESS) return r;
  }
  SNDEXResult r = eight ? SNDEX_SetVolume(volume) : SNDEXi_SetVolumeEx(volume);
  // Set after the change has succeeded, so a failed override does not mark the saved level as in
  // use.
  if (r == SNDEX_RESULT_SUCCESS) isStoreVolume = TRUE;
  return r;
}
SNDEXResult SNDEXi_ResetIgnoreHWVolume(void) {
  // The level was read on the 0 to 31 scale, so it goes back through the call with that scale,
  // whichever one the override used.
  SNDEXResult r = SNDEXi_SetVolumeEx(storeVolume);
  // A failed restore keeps the flag, and with it the saved level, so the call can be repeated.
  if (r == SNDEX_RESULT_SUCCESS) isStoreVolume = FALSE;
  return r;
}
void SNDEXi_SetVolumeSwitchCallback(SNDEXCallback cb, void *arg) { SNDEXi_VolumeSwitchCallbackInfo = {cb, arg}; }

}  // extern "C"
