// The second processor's sound driver: banks and wave archives, the
// sequence player, the extended channels and the channel set-up layer.
// Everything here runs under the audio device lock (inside a command list or
// a driver frame), except the bank and wave-archive calls the middleware
// makes on game threads.
#pragma once
#include <cstddef>

#include "base/qz_types.h"

enum : u32 {
  SND7_CHANNELS = 16,
  SND7_PLAYERS = 16,
  SND7_TRACKS = 32,
  SND7_TRACK_SLOTS = 16,
  SND7_ALARMS = 32,
  SND7_SOUND_WINDOW = 0x2100000,   // a heap wave address: window + offset
  SND7_SIDE_WAVE = 0x01000000,     // an out-of-heap wave: side + index
  SND7_SIDE_WAVES = 64,
  SND7_MAX_COMMANDS_A_TICK = 100000,
  // All ticks of one driver frame of one player together: a fast tempo runs
  // up to 273 ticks a frame, and a loop with no wait fills each of them.
  // The handheld's processor runs far fewer commands in one frame, so music
  // never comes near it, and sixteen players looping at it still fit in a
  // frame. A frame that reaches it runs no more ticks.
  SND7_MAX_COMMANDS_A_FRAME = 10000,
};

// The LFO settings a track hands its channels.
struct SND7_LfoParam {
  u8 target, speed, depth, range;
  u16 delay;
};
static_assert(sizeof(SND7_LfoParam) == 6);

struct SND7_ExChannel;
typedef void (*SND7_ChannelCallback)(SND7_ExChannel *channel, int status, void *owner);

// Wave header of a wave archive entry.
struct SND7_WaveHeader {
  u8 format;
  u8 loop;
  u16 rate;
  u16 timer;
  u16 loopStart;    // 32-bit words
  u32 loopLength;   // 32-bit words
};
static_assert(sizeof(SND7_WaveHeader) == 12);

struct SND7_Lfo {
  u8 target, speed, depth, range;
  u16 delay, delayCounter, counter;
};
static_assert(sizeof(SND7_Lfo) == 10);

struct SND7_ExChannel {
  u8 id;
  u8 type;          // 0 PCM, 1 PSG, 2 noise
  u8 envStatus;     // 0 attack, 1 decay, 2 sustain, 3 release
  u8 flags;
  u8 panRange;
  u8 rootKey;
  s16 fader;
  u8 key;
  u8 velocity;
  s8 initPan;
  s8 userPan;
  s16 userDecay;
  s16 userPitch;
  s32 envAttenuation;
  s32 sweepCounter;
  s32 sweepLength;
  u8 envAttack;
  u8 envSustain;
  u16 envDecay;
  u16 envRelease;
  u8 priority;
  u8 pan;
  u16 volume;
  u16 timer;
  SND7_Lfo lfo;
  s16 sweepPitch;
  s32 length;
  SND7_WaveHeader wave;
  const u8 *data;
  SND7_ChannelCallback callback;
  void *owner;
  SND7_ExChannel *next;
};
static_assert(offsetof(SND7_ExChannel, fader) == 6);
static_assert(offsetof(SND7_ExChannel, envAttenuation) == 16);
static_assert(offsetof(SND7_ExChannel, priority) == 34);
static_assert(offsetof(SND7_ExChannel, lfo) == 40);
static_assert(offsetof(SND7_ExChannel, sweepPitch) == 50);
static_assert(offsetof(SND7_ExChannel, wave) == 56);
static_assert(offsetof(SND7_ExChannel, data) == 72);
static_assert(sizeof(SND7_ExChannel) == 104);

enum : u8 {
  SND7_CH_ACTIVE = 0x01,
  SND7_CH_START = 0x02,
  SND7_CH_AUTOSWEEP = 0x04,
  SND7_CH_SYNC_START = 0x08,
  SND7_CH_SYNC_STOP = 0x10,
  SND7_CH_SYNC_TIMER = 0x20,
  SND7_CH_SYNC_VOLUME = 0x40,
  SND7_CH_SYNC_PAN = 0x80,
};

struct SND7_Player {
  u8 flags;         // bit 0 active, bit 1 started, bit 2 paused
  u8 number;
  u8 pad[2];
  u8 priority;
  u8 volume;
  s16 fader;
  u8 tracks[SND7_TRACK_SLOTS];
  u16 tempo;
  u16 tempoRatio;
  u16 tempoCounter;
  u8 pad2[2];
  const u8 *bank;
};
static_assert(offsetof(SND7_Player, tempo) == 24);
static_assert(offsetof(SND7_Player, bank) == 32);
static_assert(sizeof(SND7_Player) == 40);

struct SND7_Track {
  u8 flags;         // see SND7_TR_*
  u8 panRange;
  s16 program;
  u8 volume, volume2;
  s8 pitchBend;
  u8 bendRange;
  s8 pan, extPan;
  s16 extFader;
  s16 extPitch;
  u8 attack, decay, sustain, release;
  u8 priority;
  s8 transpose;
  u8 portaKey, portaTime;
  s16 sweepPitch;
  SND7_LfoParam lfo;
  u16 channelMask;
  s32 wait;
  u8 pad[4];
  const u8 *base;
  const u8 *cur;
  const u8 *stack[3];
  u8 loopCount[3];
  u8 depth;
  u8 pad2[4];
  SND7_ExChannel *chain;
};
static_assert(offsetof(SND7_Track, lfo) == 24);
static_assert(offsetof(SND7_Track, channelMask) == 30);
static_assert(offsetof(SND7_Track, base) == 40);
static_assert(offsetof(SND7_Track, stack) == 56);
static_assert(offsetof(SND7_Track, loopCount) == 80);
static_assert(offsetof(SND7_Track, chain) == 88);
static_assert(sizeof(SND7_Track) == 96);

enum : u8 {
  SND7_TR_ALLOC = 0x01,
  SND7_TR_NOTEWAIT = 0x02,
  SND7_TR_MUTE = 0x04,
  SND7_TR_TIE = 0x08,
  SND7_TR_NOTEFINISH = 0x10,
  SND7_TR_PORTA = 0x20,
  SND7_TR_COND = 0x40,
  SND7_TR_MASKSET = 0x80,
};

// The driver's extended channels with the lock masks and the kept pans and
// volumes of the set-up layer: one reset range.
struct SND7_ChannelWork {
  SND7_ExChannel ch[SND7_CHANNELS];
  u32 lock, weakLock;
  u8 orgPan[SND7_CHANNELS];
  u8 orgVolume[SND7_CHANNELS];
};
// The players, tracks and random state: one reset range.
struct SND7_SeqWork {
  SND7_Player player[SND7_PLAYERS];
  SND7_Track track[SND7_TRACKS];
  u32 random;
  u32 pad;
};
// One alarm record of the driver: 32 bytes, 32 of them.
struct SND7_Alarm {
  u32 number, delay, period, id;
  void *thread;
  u8 running;
  u8 pad[7];
};
static_assert(sizeof(SND7_Alarm) == 32);

extern "C" {
extern SND7_ChannelWork win_snd_channels;
extern SND7_SeqWork win_sndi_channels;
extern SND7_Alarm win_snd_alarms[SND7_ALARMS];
extern void *win_SNDi_SharedWork;   // the game's shared work, once known

// Tables the ROM carries; zero until the fill.
extern s16 SNDi_DecibelSquareTable[128];
extern u8 SNDi_VolumeTable[724];
extern s8 SNDi_SinTable[33];
extern u8 SNDi_AttackTable[19];
extern u8 SNDi_ChannelAllocOrder[16];
extern u32 SNDi_RandomSeed;

// Banks and wave archives (layouts in the loaded form).
struct SNDInstData {
  u8 type;
  u8 pad;
  u16 wave;
  u16 waveArc;
  u8 originalKey, attack, decay, sustain, release, pan;
};
static_assert(sizeof(SNDInstData) == 12);
struct SNDInstPos {
  u32 prgNo, index;
};

BOOL SND_ReadInstData(const void *bank, int program, int key, SNDInstData *out);
BOOL SND_WriteInstData(void *bank, int program, int key, const SNDInstData *in);
SNDInstPos SND_GetFirstInstDataPos(const void *bank);
BOOL SND_GetNextInstData(const void *bank, SNDInstData *out, SNDInstPos *pos);
void SND_AssignWaveArc(void *bank, int slot, void *waveArc);
void SND_DestroyBank(void *bank);
void SND_DestroyWaveArc(void *waveArc);
u32 SND_GetWaveDataCount(const void *waveArc);
const void *SND_GetWaveDataAddress(const void *waveArc, int index);
void SND_SetWaveDataAddress(void *waveArc, int index, const void *address);
BOOL SND_NoteOn(SND7_ExChannel *channel, int key, int velocity, s32 length, const void *bank,
                const SNDInstData *inst);
// A wave-table entry as an address: 0 none, a heap-window or side-table
// address, else an offset from the archive.
const u8 *SND_DecodeWaveEntry(const void *waveArc, u32 entry);
u32 SND_EncodeWaveAddress(const void *address);

// The sequence player.
void SND_SeqInit(void);
void SND_SeqMain(BOOL advance);
void SND_PrepareSeq7(int player, const void *seq, u32 offset, const void *bank);
void SND_StartPreparedSeq7(int player);
void SND_StartSeq7(int player, const void *seq, u32 offset, const void *bank);
void SND_StopSeq7(int player);
void SND_PauseSeq7(int player, BOOL flag);
void SND_SkipSeq7(int player, u32 ticks);
void SNDi_SetPlayerParam7(int player, u32 offset, u32 value, int size);
void SNDi_SetTrackParam7(int player, u32 trackMask, u32 offset, u32 value, int size);
void SND_SetTrackMute7(int player, u32 trackMask, int mode);
void SND_SetTrackAllocatableChannel7(int player, u32 trackMask, u32 channelMask);
void SND_InvalidateSeq7(const void *start, const void *end);
void SND_InvalidateBank7(const void *start, const void *end);
void SND_MmlPrintEnable(BOOL flag);
u16 SND_CalcRandom(void);

// Extended channels.
void SND_ExChannelInit(void);
void SND_ExChannelMain(BOOL advance);
void SND_UpdateExChannel(void);
SND7_ExChannel *SND_AllocExChannel(u32 mask, int priority, BOOL weakAllowed, SND7_ChannelCallback callback,
                                   void *owner);
BOOL SND_StartExChannelPcm(SND7_ExChannel *ch, const SND7_WaveHeader *wave, const u8 *data, s32 length);
BOOL SND_StartExChannelPsg(SND7_ExChannel *ch, int duty, s32 length);
BOOL SND_StartExChannelNoise(SND7_ExChannel *ch, s32 length);
void SND_SetExChannelAttack(SND7_ExChannel *ch, int value);
void SND_SetExChannelDecay(SND7_ExChannel *ch, int value);
void SND_SetExChannelSustain(SND7_ExChannel *ch, int value);
void SND_SetExChannelRelease(SND7_ExChannel *ch, int value);
void SND_ReleaseExChannel(SND7_ExChannel *ch);
BOOL SND_IsExChannelActive(const SND7_ExChannel *ch);
void SND_FreeExChannel(SND7_ExChannel *ch);
void SND_LockChannel7(u32 mask, u32 flags);
void SND_UnlockChannel7(u32 mask, u32 flags);
void SND_StopUnlockedChannel7(u32 mask);
u32 SND_GetLockedChannel(u32 flags);
void SND_InvalidateWave(const void *start, const void *end);
u16 SND_CalcChannelVolume(int attenuation);
u16 SND_CalcTimer(int timer, int pitch);
int SND_SinIdx(int index);
int SND_CalcDecibelSquare(int volume);
void SND_InitLfoParam(SND7_Lfo *lfo);
void SND_StartLfo(SND7_Lfo *lfo);
void SND_UpdateLfo(SND7_Lfo *lfo);
s32 SND_GetLfoValue(const SND7_Lfo *lfo);
// Decay and release steps and the attack factor of a 0-127 value.
u16 SND7_DecayStep(int value);
u8 SND7_AttackFactor(int value);

// The channel set-up layer.
void SND_SetupChannelPcm7(int channel, const void *data, int format, int repeat, int loopBegin, int loopLength,
                          int volume, int shift, int timer, int pan);
void SND_SetupChannelPsg7(int channel, int duty, int volume, int shift, int timer, int pan);
void SND_SetupChannelNoise7(int channel, int volume, int shift, int timer, int pan);
void SND_SetChannelVolume7(int channel, int volume, int shift);
void SND_SetChannelTimer7(int channel, int timer);
void SND_SetChannelPan7(int channel, int pan);
void SND_StartChannel7(int channel);
void SND_StopChannel7(int channel, int flags);
BOOL SND_IsChannelActive7(int channel);
void SND_UpdateChannelStatus7(void);
u32 SND_GetChannelControl(int channel);
}
