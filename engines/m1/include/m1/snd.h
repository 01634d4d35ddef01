// The sound layer: one sound heap and archive, the music player with its
// stack of levels and faded changes loaded in the background, and five
// effect players.
#pragma once
#include "base/qz_types.h"
#include "os/os_thread.h"
#include "qvssnd/qvssnd.h"

#include "m1/services.h"

namespace QZ_NS {

// Declares the calls that play music and effects by 16-bit sequence number, with the playing state
// kept in sound library handles. Music runs through a stack whose entries hold heap levels next to
// the handle, so that loaded data can be given up by going back to a recorded level. A faded
// change is one record stepped through fading and loading, and the loading has its own thread.
// Effects are addressed by slot, which is not the library's player number.
enum : u32 {
  SND_SE_PLAYERS = 5,
  SND_BGM_STACK_LEVELS = 6,
  // With slot = player number - 1, the five effect slots 0-4 stand for players 1-5; 0 and 6 lie
  // outside that range and stay with the music.
  SND_BGM_PLAYER = 0,
  SND_BGM_DEMO_PLAYER = 6,
  SND_LOAD_BLOCK_SIZE = 0x1300,
  SND_LOAD_THREAD_STACK = 1024,
  SND_LOAD_THREAD_PRIO = 17,
  SND_ARC_PATH_SIZE = 32,
};

typedef BOOL (*QJL_SndSeqVerifyFunc)(u16 seqNo);

struct QJL_SndPlayerState {
  // Wider than the u16 the play calls take, so a value outside 0-65535 can never be mistaken for a
  // sequence number.
  s32 seqNo;
  QVS_SndHandle handle;
};

struct QJL_SndBGMStackEntry {
  s32 active;
  u16 seqNo;
  QVS_SndHandle handle;
  s32 baseLevel, freeLevel, seqLevel, waveLevel;
};

struct QJL_SndBGMStack {
  QVS_SndHeap *heap;
  s32 playerNo;
  s32 depth;
};

enum : s32 { BGM_CHANGE_FADING = 0, BGM_CHANGE_LOAD_SEQ = 1, BGM_CHANGE_LOAD_WAVE = 2 };

struct QJL_SndBGMChange {
  s32 active;
  s32 state;
  u16 counter;
  s32 target;
  s32 fadeInFrames;
  s32 fadeOutFrames;
  s32 channelMask;
};

// What a preload keeps below the level it leaves.
struct QJL_SndPreload {
  s32 count;
  s32 baseLevel;
};

// ---- set-up and frame
void QJL_SndInitCore(BOOL loadResident);
void QJL_SndResetPlayerStates(void);
void QJL_SndDestroyHeap(void);
QVS_SndHeap QJL_SndGetHeap(void);
void QJL_SndSetSeqVerifyCallback(QJL_SndSeqVerifyFunc callback);
BOOL QJL_SndIsLoadThreadRunning(void);
BOOL QJL_SndSeqVerify(u16 seqNo);
BOOL QJL_IRQCartDataTransferIsEnabled(void);

// ---- music
BOOL QJL_SndBGMPlay(u16 seqNo, u16 channelMask);
BOOL QJL_SndBGMPlayCore(u16 seqNo, u16 channelMask);
BOOL QJL_SndBGMStop(u16 seqNo);
void QJL_SndBGMStopImmediate(void);
void StopBGM(void);
// The fade-out length comes before the fade-in length here, but after it in QJL_SndBGMChange. Both
// are s32, so swapped arguments compile without a word.
void QJL_SndBGMRequestChange(u16 seqNo, u16 channelMask, s32 fadeOutFrames, s32 fadeInFrames);
u16 QJL_SndBGMGetID(void);
u16 QJL_SndBGMGetRequestedID(void);
QVS_SndHandle *QJL_SndBGMGetHandle(void);
BOOL QJL_SndBGMIsPlaying(void);
void QJL_SndBGMSetPaused(BOOL paused);
s32 QJL_SndBGMFadeIn(s32 frames);
s32 QJL_SndBGMFadeInEx(s32 frames, s32 volume);
void QJL_SndBGMFadeOut(s32 frames);
BOOL QJL_SndBGMIsFading(void);
BOOL QJL_SndBGMPush(void);
BOOL QJL_SndBGMPop(void);
void QJL_SndBGMSetChannelMask(u16 mask);
void QJL_SndBGMSetParams(u16 tracks, s32 tempoRatio, s32 pitch, s32 pan);
void QJL_SndBGMSetVolume(u16 tracks, s32 volume);

// ---- sound effects (slot = player number - 1)
BOOL QJL_SndSEPlay(u16 seqNo);
BOOL QJL_SndSEPlayEx(u16 seqNo, s32 volume);
BOOL QJL_SndSEPlayCore(u16 seqNo, s32 volume);
BOOL QJL_SEPlayKeepVol(u16 seqNo, u32 slot);
void QJL_SndPlayerStop(u32 slot);
void QJL_SndStop(void);
BOOL QJL_SndPlayerIsActive(u32 slot);
BOOL QJL_SndPlayerIsActiveAny(void);
BOOL QJL_SndIsPlaying(u16 seqNo);
void QJL_SndPlayerSetParams(u32 slot, s32 tempoRatio, s32 pitch, s32 pan);
void QJL_SndPlayerSetVolume(u32 slot, s32 volume);
QVS_SndHandle *QJL_SndPlayerGetHandle(u32 slot);
u32 QJL_SndSeqGetPlayerIndex(u16 seqNo);
// Takes the volume first and a mask last, the reverse of QJL_SndPlayerSetVolume, which takes one
// slot first. A slot number passed as the mask would pick players by its bits: 3 means two of
// them.
void QJL_SndPlayerSetVolumeEx(s32 volume, u32 playerMask);
void QJL_SndPlayerSetMuteStateEx(s32 on, u32 playerMask);
s32 QJL_SndPlayerGetSeqNo(u32 slot);

// ---- the music stack
void QJL_SndBGMStack_SetHeap(QVS_SndHeap *heap);
void QJL_SndBGMStack_Init(s32 playerNo);
s32 QJL_SndBGMStack_GetDepth(void);
QVS_SndHandle *QJL_SndBGMStack_GetHandle(void);
const QJL_SndBGMStackEntry *QJL_SndBGMStack_GetEntry(s32 level);
BOOL QJL_SndBGMStack_LoadSeq(u16 seqNo);
void QJL_SndBGMStack_SaveSeqLevel(void);
BOOL QJL_SndBGMStack_SetLoadedSeq(u16 seqNo);
void QJL_SndBGMStack_FreeSeq(void);
BOOL QJL_SndBGMStack_Push(void);
BOOL QJL_SndBGMStack_Pop(void);
// The caller has to keep the returned record, since QJL_SndBGMStack_Unload needs it to undo this
// preload.
QJL_SndPreload *QJL_SndBGMStack_Preload(const u16 *seqNos, u32 count);
void QJL_SndBGMStack_Unload(QJL_SndPreload *preload);
u16 QJL_SndGetLastResID(void);

// ---- the music change and its loader
void InitBGMChange(void);
void ResetBGMChange(void);
void UpdateBGMChange(void);
void FinishBGMChange(void);
const QJL_SndBGMChange *QJL_SndBGMGetChange(void);
void StartLoadThread(u16 seqNo, s32 which);
void StopLoadThread(void);
BOOL IsLoadThreadDone(void);
void QJL_SndClearLoadThread(void);

// ---- loading helpers for applications
BOOL QJL_SndBGMLoadStep(u16 seqNo, s32 *step, BOOL reset);
BOOL QJL_SndBGMSetLoadedData(void *seqData, void *bankData, u16 seqNo);
void QJL_SndBGMStartSeq(u16 seqNo);
void QJL_SndBGMStopSeq(void);
void QJL_SndBGMClearLoadedData(void);
BOOL QJL_SndReplaceWave(s32 waveArcNo, s32 waveIndex, const void *srcWaveArc, s32 srcIndex);

} // namespace QZ_NS
