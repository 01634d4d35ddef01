// The 16 sound channel registers the second processor's driver writes, and
// the renderer that turns them into 16-bit stereo at 32728 Hz.
#pragma once
#include <cstddef>

#include "base/qz_types.h"

enum : u32 {
  SIM_SND_CHANNELS = 16,
  SIM_SND_CNT_ACTIVE = 1u << 31,
  SIM_SND_CNT_HOLD = 1u << 15,
  SIM_SND_CNT_LOOP = 1u << 27,
  SIM_SND_CNT_ONESHOT = 1u << 28,
};

// Per channel: what the renderer keeps between steps.
struct SIM_SndRender {
  s32 pos;
  u32 acc;
  s32 cur;
  u16 noise;
  u8 byte;           // ADPCM: the current data byte
  u8 pad;
  u32 next;          // ADPCM: index of the next data byte
  s32 pred, index;
  s32 loopPred, loopIndex;
};

// The register block and the render state: one range the machine reset
// restores.
struct SIM_SndChannelBufs {
  u32 cnt[SIM_SND_CHANNELS];
  const u8 *sad[SIM_SND_CHANNELS];
  u16 tmr[SIM_SND_CHANNELS];
  u16 pnt[SIM_SND_CHANNELS];
  u32 len[SIM_SND_CHANNELS];
  SIM_SndRender r[SIM_SND_CHANNELS];
};

extern "C" {
extern SIM_SndChannelBufs win_snd_channel_bufs;
}
extern u32 (&s_SIM_sndcnt)[SIM_SND_CHANNELS];
extern const u8 *(&s_SIM_sndsad)[SIM_SND_CHANNELS];
extern u16 (&s_SIM_sndtmr)[SIM_SND_CHANNELS];
extern u16 (&s_SIM_sndpnt)[SIM_SND_CHANNELS];
extern u32 (&s_SIM_sndlen)[SIM_SND_CHANNELS];

extern "C" {
// Sound data is read only inside the edition's sound heap; anything else
// reads as 0.
u8 SIM_SndRead8(const u8 *p);
u16 SIM_SndRead16(const u8 *p);
u32 SIM_SndRead32(const u8 *p);
u64 SIM_SndRead64(const u8 *p);
// The heap window [base, base + size); both null/0 when the game has none.
void SIM_SndHeap(const u8 **base, u32 *size);
// The unit's ADPCM step (89) and index (8) tables, filled from the ROM
// image like the driver's; for the sound core and the stream decoder too.
extern u16 SNDi_AdpcmStepTable[89];
extern s8 SNDi_AdpcmIndexTable[8];
const u16 *SIM_SndAdpcmSteps(void);
const s8 *SIM_SndAdpcmIndexes(void);
// Records which logical player of the middleware a driver player serves.
void SIM_Snd_SeqPlayerAssign(int driverPlayer, int playerNo);
// The music players: one bit per middleware player (QZPORT_MUSICPLAYERS, hex).
u32 SIM_Snd_MusicPlayerMask(void);
// The slow-down factor of the music players (1 = normal).
void SIM_Snd_SetMusicSlow(int factor);

void SIM_Audio_StartChannel(int channel);
int SIM_Audio_RunChannel(int ticks, int channel);
void SIM_Audio_NextSamplePCM8(int channel);
void SIM_Audio_NextSamplePCM16(int channel);
void SIM_Audio_NextSampleADPCM(int channel);
void SIM_Audio_NextSamplePSG(int channel);
void SIM_Audio_NextSampleNoise(int channel);
// One output frame of all 16 channels: the raw sums before any shift.
void SIM_Audio_MixRaw(s64 *left, s64 *right);
}

// The five ranges the driver path keeps across a reset of the machine.
int SIM_SoundMachineRanges(void **bases, size_t *sizes, int count);
