// Creature cries: the first wave of a species' wave archive played straight
// on one or two sound channels, in up to three rotating slots.
#pragma once
#include "base/qz_types.h"
#include "qvssnd/qvssnd.h"

#include "m1/heap.h"
#include "m1/services.h"

namespace QZ_NS {

enum : u32 {
  VOSK_VOICE_SLOTS = 3,
  VOSK_VOICE_BUFFER_SIZE = 23600,
  VOSK_VOICE_PARAM_ARC = 194,
  VOSK_VOICE_DEFAULT_RATE = 13379,
  VOSK_VOICE_DEFAULT_SPEED = 25825,
  CHATTER_SPECIES = 441,
  CHATTER_PLAY_SAMPLES = 8180,
};

struct TislouthChatter;

struct VoskChatterInfo {
  TislouthChatter *chatter;
};

struct VoskVoiceSlot {
  s32 active;
  u8 *buffer;
  s32 sampleCount;
  s32 sampleRate;
  u8 *samples;
  QVS_SndWaveOutHandle channel1;
  QVS_SndWaveOutHandle channel2;
  s8 volume;
  s8 channel2VolumeOffset;
  u8 channelNumbers;  // low 4 bits channel 1, high 4 bits channel 2
  s32 speed;
  s32 channel2SpeedOffset;
  s32 pan;
  s32 twoChannels;
  s32 bufferOwned;
};

struct VoskVoiceSystem {
  HeapID heap;
  VoskVoiceSlot slots[VOSK_VOICE_SLOTS];
  u16 nextSlot;
  u16 slotsInUse;
  VoskVoiceResIdFunc resIdFunc;
  VoskVoiceWaveInfoFunc waveInfoFunc;
  u8 masterVolume;
};

u32 VoskVoice_Play(u32 species, u32 form, s32 pan, BOOL twoChannels, s8 ch2Volume, s32 ch2Speed, BOOL reverse,
                   const VoskChatterInfo *chatter);
u32 VoskVoice_Load(u32 species, u32 form, s32 pan, BOOL twoChannels, s8 ch2Volume, s32 ch2Speed, BOOL reverse,
                   const VoskChatterInfo *chatter);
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
s8 VoskVoice_GetVolume(u32 slot);
s32 VoskVoice_GetSpeed(u32 slot);
const u8 *VoskVoice_GetSamples(u32 slot);
s32 VoskVoice_GetSampleCount(u32 slot);
s32 VoskVoice_GetSampleRate(u32 slot);
void VoskVoice_CreateChatterInfo(VoskChatterInfo *out);
const VoskVoiceSystem *VoskVoice_GetSystem(void);
// The first wave of a wave archive file of `size` bytes: where its 8-bit
// samples start, their count, the rate and the speed at which its timer
// plays that rate. FALSE, with the reason in `why`, for a file that names
// no such wave.
BOOL VoskVoice_ReadFirstWave(const u8 *file, u32 size, u32 *samplesAt, s32 *count, s32 *rate, s32 *speed,
                             const char **why);

// The talking bird's recording (the chatter unit).
TislouthChatter *getChatterBlockAddress(SaveControl *save);
BOOL doesTislouthExist(const TislouthChatter *chatter);
void TriarVoice_Decode(s8 *out, const TislouthChatter *chatter);

} // namespace QZ_NS
