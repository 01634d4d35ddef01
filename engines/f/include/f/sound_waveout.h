// The sound's lower layer: wave output on channels 14 and 15, reversed
// cries, the capture reverb and filter, per-handle controls, the output
// mode, the microphone, and a cry's wave data with its level meter.
#pragma once
#include "base/qz_types.h"
#include "mic/mic.h"
#include "qvssnd/qvssnd.h"

namespace QZ_NS {

enum : u32 {
  SOUND_WAVEOUT_FIRST_CHANNEL = 14,
  SOUND_WAVEOUT_LAST_CHANNEL = 15,
  SOUND_FILTER_SIZE_MAX = 8,
  SOUND_CROSSING_THRESHOLDS = 9,
  SOUND_LEVEL_BAR_MAX = 9,
  SOUND_WAVE_HEADER = 12,
};

// The start parameters in the order the middleware takes them.
struct WaveOutParam {
  QVS_SndWaveOutHandle *handle;
  int format;
  const void *data;
  BOOL loop;
  int loopStart;
  int samples;
  int sampleRate;
  int volume;
  int speed;
  int pan;
};

BOOL Sound_AllocateWaveOutChannel(u32 channel);
void Sound_FreeWaveOutChannel(u32 channel);
// Null for another channel or one not allocated.
QVS_SndWaveOutHandle *Sound_GetWaveOutHandle(u32 channel);
BOOL Sound_PlayWaveOut(const WaveOutParam *param, u32 channel);
void Sound_StopWaveOut(u32 channel);
BOOL Sound_IsWaveOutPlaying(u32 channel);
void Sound_SetWaveOutPan(u32 channel, u8 pan);
void Sound_SetWaveOutSpeed(u32 channel, u32 speed);
void Sound_SetWaveOutVolume(u32 channel, u32 volume);
BOOL Sound_PlayWaveOutReversed(u32 species, int volume, int pan, u32 channel, u32 heapId);
void Sound_StopWaveOutReversed(u32 channel);
void Sound_Impl_ReverseBuffer(u8 *buffer, u32 length);
u8 *Sound_GetWaveBuffer(void);

BOOL Sound_IsCaptureActive(void);
BOOL Sound_StartReverb(int volume);
void Sound_StopReverb(int fadeFrames);
void Sound_SetReverbVolume(int volume, int frames);
BOOL Sound_StartFilter(void);
void Sound_StopFilter(void);
void Sound_SetFilterSize(int size);
// The capture effect's block callback (the host's capture thread).
void Sound_Impl_FilterCallback(void *left, void *right, u32 length, int format, void *arg);

void Sound_FadeVolumeForHandle(u32 handle, int volume, int frames);
void Sound_SetInitialVolumeForHandle(u32 handle, int volume);
void Sound_SetPitchForHandle(u32 handle, u16 trackMask, int pitch);
void Sound_SetPanForHandle(u32 handle, u16 trackMask, int pan);
void Sound_SetTempoRatioForHandle(u32 handle, int ratio);
u32 Sound_GetTicksForHandle(u32 handle);
u32 Sound_GetPlaybackMode(void);
void Sound_SetMasterVolume(int volume);

MICResult Sound_StartMicAutoSampling(const MICAutoParam *param);
MICResult Sound_StopMicAutoSampling(void);
MICResult Sound_StartMicManualSampling(MICSamplingType type, void *dest, MICCallback callback, void *arg);

void *Sound_LoadVoskzuvDataForSpecies(u32 species);
void *Sound_Impl_GetWaveDataForSpecies(u32 species);
const u8 *Sound_WaveData_GetSamples(const void *data);
u32 Sound_WaveData_GetLoopLength(const void *data);
// The samples that may be read: the loop's length, no further than the file holds.
u32 Sound_WaveData_GetSampleCount(const void *data);
u32 Sound_GetNumberOfPlayedCrySamples(u32 unused, const void *data, int pitch);
void Sound_WaveData_AccumulateAmplitudes(const void *data, u8 *bars, u32 count, int pitch);

} // namespace QZ_NS
