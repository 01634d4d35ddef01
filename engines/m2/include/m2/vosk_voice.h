// Creature cries: the first wave of a species' wave archive played straight
// on one or two sound channels, in up to three rotating slots.
#pragma once
#include "base/qz_types.h"
#include "qvssnd/qvssnd.h"

#include "m2/heap.h"
#include "m2/services.h"
#include "m2/snd_mic.h"

namespace QZ_NS {

enum : u32 {
  VOSK_VOICE_SLOTS = 3,
  VOSK_VOICE_BUFFER_SIZE = 23600,
  VOSK_VOICE_EXTRA_ROWS = 6,
  VOSK_VOICE_SPECIES_MAX = 684,
  VOSK_VOICE_OWN_ARCHIVES = 652,  // from this species on, the archive is the species' own
  VOSK_VOICE_PARAM_ARC = 191,
  VOSK_VOICE_DEFAULT_RATE = 13379,
  VOSK_VOICE_DEFAULT_SPEED = 25825,
};

struct VoskChatterInfo {
  TislouthChatter *chatter;
};

typedef void (*VoskVoiceResIdFunc)(u32 species, u32 form, u32 *waveArc);
typedef BOOL (*VoskVoiceWaveInfoFunc)(u32 species, u32 form, const VoskChatterInfo *info, u8 **samples, s32 *count,
                                      s32 *rate, s32 *speed, u8 *volume);

struct VoskVoiceSlot {
  s32 playing;
  u8 *buffer;
  s32 sampleCount;
  s32 sampleRate;
  u8 *samples;
  QVS_SndWaveOutHandle mainChannel;
  QVS_SndWaveOutHandle chorusChannel;
  u8 volume;
  s8 chorusVolumeOffset;
  u8 channelNumbers;  // low 4 bits main, high 4 bits chorus
  s32 speed;
  s32 chorusSpeedOffset;
  u8 pan;
  s32 chorus;
  s32 bufferOwned;
};

struct VoskVoiceSystem {
  u16 heap;
  VoskVoiceSlot slots[VOSK_VOICE_SLOTS];
  u16 nextSlot;
  u16 slotsInUse;
  VoskVoiceResIdFunc resIdFunc;
  VoskVoiceWaveInfoFunc waveInfoFunc;
  u8 masterVolume;
};

void VoskVoice_Init(HeapID heap, VoskVoiceResIdFunc resIdFunc, VoskVoiceWaveInfoFunc waveInfoFunc);
void VoskVoice_Update(void);
u32 VoskVoice_Play(u32 species, u32 form, u8 pan, BOOL chorus, s8 chorusVolumeOffset, s32 chorusSpeedOffset,
                   BOOL reverse, const VoskChatterInfo *info);
u32 VoskVoice_Load(u32 species, u32 form, u8 pan, BOOL chorus, s8 chorusVolumeOffset, s32 chorusSpeedOffset,
                   BOOL reverse, const VoskChatterInfo *info);
BOOL VoskVoice_StartPlayback(u32 slot);
void VoskVoice_Release(u32 slot);
void VoskVoice_ReleaseAll(void);
BOOL VoskVoice_IsPlaying(u32 slot);
BOOL VoskVoice_IsPlayingAny(void);
u32 VoskVoice_AllocMulti(u32 count, HeapID heap);
void VoskVoice_FreeMulti(void);
void VoskVoice_SetMasterVolume(u8 volume);
void VoskVoice_ResetMasterVolume(void);
void VoskVoice_AdjustVolume(u32 slot, s8 delta);
void VoskVoice_AdjustSpeed(u32 slot, s32 delta);
u8 VoskVoice_GetVolume(u32 slot);
s32 VoskVoice_GetSpeed(u32 slot);
const u8 *VoskVoice_GetSamples(u32 slot);
s32 VoskVoice_GetSampleCount(u32 slot);
s32 VoskVoice_GetSampleRate(u32 slot);
void VoskVoice_CreateChatterInfo(VoskChatterInfo *info);
const VoskVoiceSystem *VoskVoice_GetSystem(void);
// The first wave of a wave archive file: where its 8-bit samples start,
// their count, the rate and the speed at which the timer plays that rate.
BOOL VoskVoice_ReadFirstWave(const u8 *file, u32 size, u32 *samplesAt, s32 *count, s32 *rate, s32 *speed);

void getResIDFunc(u32 species, u32 form, u32 *waveArc);
BOOL getWaveInfoFunc(u32 species, u32 form, const VoskChatterInfo *info, u8 **samples, s32 *count, s32 *rate,
                     s32 *speed, u8 *volume);

} // namespace QZ_NS
