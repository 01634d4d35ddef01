// Playing the recorded voice: unpacked into the microphone's buffer and
// started on channel 14 a little faster than recorded, at random.
#include "e/sound_voice.h"

#include <cstring>

#include "base/machine_mem.h"
#include "mic/mic.h"
#include "pm/pm.h"

#include "e/math_util.h"
#include "e/recorded_voice.h"
#include "e/services.h"
#include "e/sound.h"
#include "e/sound_effects.h"
#include "e/system.h"

namespace QZ_NS {

namespace {
// The two limits split the signed pitch byte in sub_02006EFC: -31 is low, -30 to 29 lie between,
// 30 is high.
enum : int { WAVE_FORMAT_PCM8 = 0, PITCH_BYTE = 15, PITCH_LOW_BELOW = -30, PITCH_HIGH_FROM = 30 };
} // namespace

// Shared by playing and recording: Tislouth_PlayRecording unpacks into it and the microphone
// samples into it. Tislouth_SaveRecording must therefore run before the next playback, which
// overwrites a voice not yet saved.
alignas(32) QZ_MACHBSS static s8 sMicBuffer[VOICE_SAMPLES];

static SoundWork *W(void) { return GetSoundDataPointer(); }

s8 *Sound_GetMicBuffer(void) { return sMicBuffer; }

// Both flags block the voice at exactly 1. A null block fails the first test, so callers may pass
// one.
BOOL Tislouth_CheckCry(void *saveBlock) {
  const SoundWork *w = W();
  return saveBlock && Tislouth_Exists(saveBlock) && w->recordedCryDisabled != 1 && w->plainCryOnly != 1;
}

// The unnamed second parameter is ignored. When the check fails, FALSE comes back before the
// channel or the buffer is touched.
BOOL Tislouth_PlayRecording(void *saveBlock, int, int volume, int pan) {
  SoundWork *w = W();
  if (!Tislouth_CheckCry(saveBlock)) return FALSE;
  sub_02006300(0);
  // The channel is given back before it is claimed again, and before the decode below overwrites
  // the samples it was playing.
  Tislouth_StopPlayback();
  Sound_AllocWaveOutChannel(SOUND_WAVEOUT_FIRST);
  // The remainder stays below VOICE_SPEED_SPREAD, which bounds how far the speed departs from
  // VOICE_SPEED.
  const int speed = (int)VOICE_SPEED + LCRandom() % (int)VOICE_SPEED_SPREAD;
  Tislouth_Decode(sMicBuffer, Tislouth_GetData(saveBlock));
  // Halving the pan and adding 64 turns a signed pan into 0 to 127: -128 gives 0, 0 gives 64 and
  // 127 gives 127.
  SoundWaveOutParams p{Sound_GetWaveOutHandle(SOUND_WAVEOUT_FIRST), WAVE_FORMAT_PCM8, sMicBuffer, FALSE, 0,
                       (int)VOICE_SAMPLES, (int)VOICE_RATE, volume, speed, pan / 2 + 64};
  const BOOL started = Sound_StartWaveOut(&p, SOUND_WAVEOUT_FIRST);
  Sound_SetWaveOutVolume(SOUND_WAVEOUT_FIRST, volume);
  w->recordingPlaying = 1;
  w->plainCryOnly = 0;
  return started;
}

// A null block stands for the one InitSoundData stored in the work record. Without a playable
// voice the ordinary cry plays, with plainCryOnly set before the call.
BOOL sub_02006E4C(void *saveBlock, int ignored, int volume, int pan) {
  void *block = saveBlock ? saveBlock : W()->recordedCrySave;
  if (Tislouth_CheckCry(block)) return Tislouth_PlayRecording(block, ignored, volume, pan);
  W()->plainCryOnly = 1;
  return PlayCryEx(0, SOUND_SPECIES_RECORDED, pan, volume, 11, 0);
}

// The delay reaches the ordinary cry alone; a recorded voice starts at once. The fallback reports
// TRUE whatever happens.
BOOL sub_02006EA0(void *saveBlock, int ignored, int volume, int pan, u8 delay) {
  void *block = saveBlock ? saveBlock : W()->recordedCrySave;
  if (Tislouth_CheckCry(block)) return Tislouth_PlayRecording(block, ignored, volume, pan);
  W()->plainCryOnly = 1;
  sub_02006920(0, SOUND_SPECIES_RECORDED, pan, volume, 11, delay, 0);
  return TRUE;
}

// May be called with nothing playing: the channel is freed just when it is in use, and the flag is
// cleared either way.
void Tislouth_StopPlayback(void) {
  SoundWork *w = W();
  if (w->waveOut14InUse) {
    Sound_FreeReversedCry(SOUND_WAVEOUT_FIRST);
    Sound_FreeWaveOutChannel(SOUND_WAVEOUT_FIRST);
  }
  w->recordingPlaying = 0;
}

// Polled to notice the end of a voice. The channel counts as finished also when something else has
// released it, so recordingPlaying can't stay set.
void TislouthSoundMain(void) {
  const SoundWork *w = W();
  if (w->recordingPlaying && (!w->waveOut14InUse || !Sound_IsWaveOutPlaying(SOUND_WAVEOUT_FIRST)))
    Tislouth_StopPlayback();
}

void sub_02006E3C(u8 flag) { W()->plainCryOnly = flag; }
void sub_02005B68(u8 flag) { W()->recordedCryDisabled = flag; }

BOOL sub_02006F30(u32 type) {
  switch (type) {
    case 0: case 1: case 5: case 11: case 12: return TRUE;
    default: return FALSE;
  }
}

// Answers 0 both for a missing voice and for a middle pitch, so the result can't tell the two
// apart.
int sub_02006EFC(void *saveBlock) {
  if (!saveBlock || !Tislouth_Exists(saveBlock)) return 0;
  const s8 v = (s8)Tislouth_GetData(saveBlock)[PITCH_BYTE];
  if (v < PITCH_LOW_BELOW) return 1;
  if (v >= PITCH_HIGH_FROM) return 2;
  return 0;
}

} // namespace QZ_NS

// ---------------------------------------------------------------- the microphone

namespace QZ_NS {

// Kept as a copy because the caller's settings may be gone by the time the lid opens:
// Tislouth_StartRecording builds them on its stack.
QZ_MACHBSS static MICAutoParam sMicAutoParam;

void QJX_InitMic(SoundWork *work) {
  MIC_Init();
  PM_SetAmp(PM_AMP_ON);
  PM_SetAmpGain(MIC_AMP_GAIN_VOICE);
  // Must follow QJX_SoundDataInit, whose clearing of the work record would wipe this bit.
  work->micCounter |= 1;
}

u32 QJX_MIC_StartAutoSampling(const MICAutoParam *param) {
  const MICResult result = MIC_StartAutoSampling(param);
  Sound_GetSysFlags()->micSampling = 1;
  sMicAutoParam = *param;
  return result;
}

u32 QJX_MIC_StopAutoSampling(void) {
  Sound_GetSysFlags()->micSampling = 0;
  return MIC_StopAutoSampling();
}

// Leaves micSampling set, since that flag tells QJX_MicResumeOnLidOpen to start sampling again.
void QJX_MicPauseOnLidClose(void) {
  if (Sound_GetSysFlags()->micSampling && MIC_StopAutoSampling() != MIC_RESULT_SUCCESS) QJX_AssertFail();
}

void QJX_MicResumeOnLidOpen(void) {
  if (Sound_GetSysFlags()->micSampling && MIC_StartAutoSampling(&sMicAutoParam) != MIC_RESULT_SUCCESS)
    QJX_AssertFail();
  QJX_SndWorkMicCounterReset();
}

// Drops the count but keeps bit 0, which QJX_InitMic sets: 13 becomes 1, 12 becomes 0.
void QJX_SndWorkMicCounterReset(void) { W()->micCounter &= 1; }
BOOL QJX_SndWorkMicCounterFull(void) { return W()->micCounter > MIC_WARM_UP_FULL; }
BOOL sub_02005518(void) { return QJX_SndWorkMicCounterFull(); }

u32 Tislouth_StartRecording(void) {
  // The SDK fills whole blocks only: the 16 samples past them would keep an
  // older voice's bytes into the save.
  std::memset(sMicBuffer, 0, sizeof sMicBuffer);
  MICAutoParam p{};
  p.type = MIC_SAMPLING_TYPE_SIGNED_8BIT;
  p.buffer = sMicBuffer;
  p.size = VOICE_RECORD_BYTES;
  p.rate = VOICE_SAMPLING_PERIOD;
  p.loop_enable = FALSE;
  return QJX_MIC_StartAutoSampling(&p);
}

u32 Tislouth_StopRecording(void) { return QJX_MIC_StopAutoSampling(); }

void Tislouth_SaveRecording(void *saveBlock) { Tislouth_Encode(saveBlock, sMicBuffer); }

} // namespace QZ_NS
