// The game side's sound interface: command lists sent to the second
// processor, the shared work area the driver answers through, and alarms.
#pragma once
#include <cstddef>

#include "base/qz_types.h"

// Declares how game code drives the sound driver on the second processor. Most calls fill a
// command from a fixed pool and add it to a reserve list; SND_FlushCommand sends that list, and a
// rising tag tells when the driver has finished it. The driver reports back through one shared
// block, which the status and variable getters read directly. Fuller detail comes from
// SND_ReadDriverInfo, which asks for a copy of the driver's records that the SND_Read functions
// then decode. SND_Init has to come before the other calls.
enum : u32 {
  SND_COMMAND_NUM = 256,
  SND_PENDING_COMMAND_LIST_MAX = 8,
  SND_ALARM_NUM = 8,
  SND_COMMAND_NOBLOCK = 0,
  SND_COMMAND_BLOCK = 1,
  SND_COMMAND_IMMEDIATE = 2,
};

// The ids count up from 0 to 33, so one inserted in the middle renumbers those after it, and both
// processors must be built from the same list.
enum SNDCommandID : u32 {
  SND_COMMAND_START_SEQ = 0,
  SND_COMMAND_STOP_SEQ,
  SND_COMMAND_PREPARE_SEQ,
  SND_COMMAND_START_PREPARED_SEQ,
  SND_COMMAND_PAUSE_SEQ,
  SND_COMMAND_SKIP_SEQ,
  SND_COMMAND_PLAYER_PARAM,
  SND_COMMAND_TRACK_PARAM,
  SND_COMMAND_MUTE_TRACK,
  SND_COMMAND_ALLOCATABLE_CHANNEL,
  SND_COMMAND_PLAYER_LOCAL_VAR,
  SND_COMMAND_PLAYER_GLOBAL_VAR,
  SND_COMMAND_START_TIMER,
  SND_COMMAND_STOP_TIMER,
  SND_COMMAND_SETUP_CHANNEL_PCM,
  SND_COMMAND_SETUP_CHANNEL_PSG,
  SND_COMMAND_SETUP_CHANNEL_NOISE,
  SND_COMMAND_SETUP_CAPTURE,
  SND_COMMAND_SETUP_ALARM,
  SND_COMMAND_CHANNEL_TIMER,
  SND_COMMAND_CHANNEL_VOLUME,
  SND_COMMAND_CHANNEL_PAN,
  SND_COMMAND_SURROUND_DECAY,
  SND_COMMAND_MASTER_VOLUME,
  SND_COMMAND_MASTER_PAN,
  SND_COMMAND_OUTPUT_SELECTOR,
  SND_COMMAND_LOCK_CHANNEL,
  SND_COMMAND_UNLOCK_CHANNEL,
  SND_COMMAND_STOP_UNLOCKED_CHANNEL,
  SND_COMMAND_SHARED_WORK,
  SND_COMMAND_INVALIDATE_SEQ,
  SND_COMMAND_INVALIDATE_BANK,
  SND_COMMAND_INVALIDATE_WAVE,
  SND_COMMAND_READ_DRIVER_INFO,
  SND_COMMAND_LAST = SND_COMMAND_READ_DRIVER_INFO,
};

struct SNDCommand {
  // Links the command into whichever list holds it: free, reserved or sent.
  SNDCommand *next;
  u32 id;
  u32 pad;
  // 64 bits wide so that a host pointer fits in one argument.
  u64 arg[4];
};

// 36 bytes: sixteen 2-byte variables and the counter. The layout of the shared block depends on
// this size.
struct SNDPlayerVariables {
  s16 localVariable[16];
  u32 tickCounter;
};

// The 640-byte block the driver writes and the game reads.
struct SNDSharedWork {
  // Compared with the game's own finished count; a difference means that a sent list has been
  // processed.
  u32 finishCommandTag;
  // One bit per player, set while it plays.
  u32 playerStatus;
  u16 channelStatus;
  u16 captureStatus;
  // Fills the header to 32 bytes, where the player array must start.
  u32 reserved[5];
  SNDPlayerVariables player[16];
  s16 globalVariable[16];
};
// Both processors use these offsets: 32 + 16 × 36 = 608, and 32 bytes of global variables bring
// the block to 640.
static_assert(offsetof(SNDSharedWork, player) == 32);
static_assert(offsetof(SNDSharedWork, globalVariable) == 608);
static_assert(sizeof(SNDSharedWork) == 640);

typedef void (*SNDAlarmHandler)(void *arg);

struct SNDChannelInfo {
  u8 flags;       // bit 0 active, bit 1 locked
  u8 pad;
  // Volume after the divider is applied, from 0 to 127 × 16 = 2032.
  u16 volume;
  u8 pan;
  u8 pad2[3];
  u32 envStatus;
};
struct SNDPlayerInfo {
  u8 flags;       // bit 0 active, bit 1 paused
  u8 pad;
  // Bit n is set when the player's slot n holds a track.
  u16 trackBitMask;
  u16 tempo;
  u8 volume;
  u8 pad2;
};
struct SNDTrackInfo {
  s16 prgNo;
  u8 volume, volume2;
  s8 pitchBend;
  u8 bendRange;
  // 0 to 127 with 64 as the centre; the driver's own value is signed around 0.
  u8 pan;
  s8 transpose;
  // Tells how many entries of channel are filled.
  u8 chCount;
  u8 channel[16];
};

// Byte offsets into the copied records. Sixteen channels of 104 bytes end at 1664, sixteen players
// of 40 end at 2304, and 32 tracks of 96 follow. The control words start at 6144, and 16 × 4 bytes
// later comes the address the channel records had in the driver.
enum : u32 {
  SND_DRIVER_INFO_SIZE = 6248,
  SND_DRIVER_INFO_PLAYERS = 1664,
  SND_DRIVER_INFO_TRACKS = 2304,
  SND_DRIVER_INFO_CONTROL = 6144,
  SND_DRIVER_INFO_WORK = 6208,
  SND_DRIVER_INFO_LOCK = 6216,
};

extern "C" {
// Null until SND_CommandInit sets it; the getters return 0 until then.
extern SNDSharedWork *SNDi_SharedWork;

void SND_Init(void);
// The music players' steps around a sequence start: the audio layer told
// whether the player carries music, then the slowed ratio pushed.
void SNDi_MusicBeforeStart(int player);
void SNDi_MusicAfterStart(int player);
void SND_CommandInit(void);
void SND_AlarmInit(void);

SNDCommand *SND_AllocCommand(u32 flags);
void SND_PushCommand(SNDCommand *command);
// Also returns TRUE when there was nothing to send. Without SND_COMMAND_BLOCK, FALSE means that
// the commands are still in the reserve.
BOOL SND_FlushCommand(u32 flags);
// The returned list is already back in the pool, so use the pointer just to tell whether a list
// was collected.
const SNDCommand *SND_RecvCommandReply(u32 flags);
u32 SND_GetCurrentCommandTag(void);
BOOL SND_IsFinishedCommandTag(u32 tag);
void SND_WaitForCommandProc(u32 tag);
u32 SNDi_GetFinishedCommandTag(void);
int SND_CountFreeCommand(void);
int SND_CountReservedCommand(void);
int SND_CountWaitingCommand(void);
int SND_WaitForFreeCommand(int count);

void SND_StartSeq(int player, const void *seq, u32 offset, const void *bank);
void SND_StopSeq(int player);
void SND_PrepareSeq(int player, const void *seq, u32 offset, const void *bank);
void SND_StartPreparedSeq(int player);
void SND_PauseSeq(int player, BOOL flag);
void SNDi_SkipSeq(int player, u32 ticks);
// The offset and size, both in bytes, address a field of the driver's player record, so they must
// follow that record's layout.
void SNDi_SetPlayerParam(int player, u32 offset, u32 value, int size);
void SNDi_SetTrackParam(int player, u32 trackMask, u32 offset, u32 value, int size);
void SND_SetPlayerVolume(int player, int volume);
void SND_SetPlayerChannelPriority(int player, int priority);
void SND_SetPlayerTempoRatio(int player, int ratio);
void SND_SetTrackVolume(int player, u32 trackMask, int volume);
void SND_SetTrackPitch(int player, u32 trackMask, int pitch);
void SND_SetTrackPan(int player, u32 trackMask, int pan);
void SND_SetTrackPanRange(int player, u32 trackMask, int range);
void SND_SetTrackModDepth(int player, u32 trackMask, int depth);
void SND_SetTrackModSpeed(int player, u32 trackMask, int speed);
void SND_SetTrackMute(int player, u32 trackMask, BOOL flag);
void SND_SetTrackMuteEx(int player, u32 trackMask, int mode);
void SND_SetTrackAllocatableChannel(int player, u32 trackMask, u32 channelMask);
void SND_SetPlayerLocalVariable(int player, int index, s16 value);
void SND_SetPlayerGlobalVariable(int index, s16 value);
void SND_StartTimer(u32 channelMask, u32 captureMask, u32 alarmMask, u32 flags);
void SND_StopTimer(u32 channelMask, u32 captureMask, u32 alarmMask, u32 flags);
void SND_SetupChannelPcm(int channel, int format, const void *data, int repeat, int loopBegin, int loopLength,
                         int volume, int shift, int timer, int pan);
void SND_SetupChannelPsg(int channel, int duty, int volume, int shift, int timer, int pan);
void SND_SetupChannelNoise(int channel, int volume, int shift, int timer, int pan);
void SND_SetupCapture(int unit, int format, void *destination, u32 length, BOOL repeat, int option1, int option2);
void SND_SetupAlarm(int alarm, u32 tick, u32 period, SNDAlarmHandler handler, void *arg);
void SND_SetChannelTimer(u32 channelMask, int timer);
void SND_SetChannelVolume(u32 channelMask, int volume, int shift);
void SND_SetChannelPan(u32 channelMask, int pan);
void SNDi_SetSurroundDecay(int decay);
void SND_SetMasterVolume(int volume);
void SND_SetMasterPan(int pan);
void SND_ResetMasterPan(void);
void SND_SetOutputSelector(int left, int right, int channel1Out, int channel3Out);
void SND_LockChannel(u32 channelMask, u32 flags);
void SND_UnlockChannel(u32 channelMask, u32 flags);
void SND_StopUnlockedChannel(u32 channelMask, u32 flags);
void SND_InvalidateSeqData(const void *start, const void *end);
void SND_InvalidateBankData(const void *start, const void *end);
void SND_InvalidateWaveData(const void *start, const void *end);
// The buffer needs SND_DRIVER_INFO_SIZE bytes and is filled when the driver handles the command,
// so wait for the command's tag before reading it.
void SND_ReadDriverInfo(void *info);

u8 SNDi_SetAlarmHandler(int alarm, SNDAlarmHandler handler, void *arg);
void SNDi_IncAlarmId(int alarm);
// The word holds the alarm number in its low byte and the alarm's id in the next.
void SNDi_CallAlarmHandler(int word);

u32 SND_GetPlayerStatus(void);
u16 SND_GetChannelStatus(void);
u16 SND_GetCaptureStatus(void);
u32 SND_GetPlayerTickCounter(int player);
s16 SND_GetPlayerLocalVariable(int player, int index);
s16 SND_GetPlayerGlobalVariable(int index);
BOOL SND_ReadChannelInfo(const void *info, int channel, SNDChannelInfo *out);
BOOL SND_ReadPlayerInfo(const void *info, int player, SNDPlayerInfo *out);
BOOL SND_ReadTrackInfo(const void *info, int player, int slot, SNDTrackInfo *out);

// Kept for the SDK's own sound thread, which this host does not need.
void SND_CreateThread(u32 priority);
BOOL SND_SetThreadPriority(u32 priority);
}
