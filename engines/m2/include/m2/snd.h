// The sound layer: one sound heap and archive, the music player with its
// stack of levels and faded changes loaded in the background, five effect
// players and the stream player.
#pragma once
#include "base/qz_types.h"
#include "fx/fx.h"
#include "fx/fx_trig.h"
#include "os/os_thread.h"
#include "qvssnd/qvssnd.h"

#include "m2/heap.h"
#include "m2/services.h"

namespace QZ_NS {

// Runs music, effects and streams over one sound heap. The functions take no context argument, so
// they work on shared state and set-up has to come first. Music sits on a stack of up to six
// levels, which lets one piece be set aside and brought back. A change of piece is a small state
// machine, advanced by its update call: it fades, then has the new sequence and its waves loaded
// on a background thread. Effects are addressed by player index 0-4, or by a mask in the two Ex
// calls.
enum : u32 {
  SND_SE_PLAYERS = 5,
  SND_BGM_STACK_LEVELS = 6,
  SND_BGM_PLAYER = 0,
  SND_BGM_DEMO_PLAYER = 6,
  SND_LOAD_BLOCK_SIZE = 0x1300,
  SND_LOAD_THREAD_STACK = 1024,
  SND_LOAD_THREAD_PRIO = 17,
  SND_STREAM_PRIO = 15,
  SND_ARC_PATH_SIZE = 32,
};

typedef BOOL (*QJL_SndSeqVerifyFunc)(u16 seqNo);

struct QJL_SndPlayerState {
  s32 seqNo;
  QVS_SndHandle handle;
};

struct QJL_SndStream {
  void *handle;  // the host's stream player while one is prepared or playing
  s32 strmNo;
};

struct QJL_SndBGMStackEntry {
  s32 active;
  u16 seqNo;
  QVS_SndHandle handle;
  // Heap levels, taken as the piece's data goes in. Going back to a level gives up what was loaded
  // after it, so pieces have to be released in the reverse order of loading.
  s32 baseLevel, freeLevel, bankLevel, waveLevel;
};

struct QJL_SndBGMStack {
  QVS_SndHeap *heap;
  s32 playerNo;
  s32 depth;
};

// Fading is 0, so a cleared change record also reads as fading. Whether a change is under way has
// to be told from the record's active field, not from its state.
enum : s32 { BGM_CHANGE_FADING = 0, BGM_CHANGE_LOAD_SEQ = 1, BGM_CHANGE_LOAD_WAVE = 2 };

struct QJL_SndBGMChange {
  s32 active;
  s32 state;
  u16 counter;
  u16 trackMask;
  s32 target;
  s32 fadeInFrames;
  s32 fadeOutFrames;
};

// What a preload keeps below the level it leaves.
struct QJL_SndPreload {
  s32 count;
  s32 baseLevel;
};

extern QJL_SndPlayerState g_SndPlayerStates[SND_SE_PLAYERS];

// ---- set-up and frame
void QJL_SndInit(void);
void QJL_SndUpdate(void);
void QJL_SndDestroyHeap(void);
QVS_SndHeap QJL_SndGetHeap(void);
void QJL_SndSetStereo(BOOL stereo);
void QJL_SndSetSeqVerifyCallback(QJL_SndSeqVerifyFunc callback);
BOOL QJL_SndIsLoadThreadRunning(void);
BOOL QJL_SndSeqVerify(u16 seqNo);

// ---- music
BOOL QJL_SndBGMPlay(u16 seqNo, u16 trackMask);
BOOL QJL_SndBGMStop(u16 seqNo);
void QJL_SndBGMStopImmediate(void);
// Fade-out comes before fade-in here, but QJL_SndBGMChange holds them the other way round. Both
// are s32, so a swap would compile unnoticed.
void QJL_SndBGMRequestChange(u16 seqNo, u16 trackMask, s32 fadeOutFrames, s32 fadeInFrames);
u16 QJL_SndBGMGetID(void);
u16 QJL_SndBGMGetRequestedID(void);
QVS_SndHandle *QJL_SndBGMGetHandle(void);
u32 QJL_SndBGMGetTick(void);
BOOL QJL_SndBGMIsPlaying(void);
void QJL_SndBGMSetPaused(BOOL paused);
void QJL_SndBGMFadeIn(u16 frames);
void QJL_SndBGMFadeOut(u16 frames);
BOOL QJL_SndBGMIsFading(void);
BOOL QJL_SndBGMPush(void);
void QJL_SndBGMPop(void);
void QJL_SndBGMSetParams(u16 trackMask, s32 tempo, s32 pitch, s32 pan);
void QJL_SndBGMSetVolume(u16 trackMask, s32 volume);

// ---- sound effects (player index 0-4)
BOOL QJL_SndSEPlay(u16 seqNo);
BOOL QJL_SndSEPlayEx(u16 seqNo, s32 volume);
BOOL QJL_SEPlayKeepVol(u16 seqNo, u32 playerIndex);
void QJL_SndPlayerStop(u32 playerIndex);
void QJL_SndStop(void);
BOOL QJL_SndPlayerIsActive(u32 playerIndex);
BOOL QJL_SndPlayerIsActiveAny(void);
BOOL QJL_SndIsPlaying(u16 seqNo);
void QJL_SndPlayerSetParams(u32 playerIndex, s32 tempo, s32 pitch, s32 pan);
void QJL_SndPlayerSetVolume(u32 playerIndex, s32 volume);
QVS_SndHandle *QJL_SndPlayerGetHandle(u32 playerIndex);
u32 QJL_SndSeqGetPlayerIndex(u16 seqNo);
// The volume comes first and the second argument is a mask, the reverse of QJL_SndPlayerSetVolume
// with its index. A player index passed as the mask picks other players: the value 3 sets bits 0
// and 1, not bit 3.
void QJL_SndPlayerSetVolumeEx(s32 volume, u32 playerMask);
void QJL_SndPlayerSetMuteStateEx(s32 state, u32 playerMask);

// ---- streams
void QJL_SndStreamInit(HeapID heap);
void QJL_SndStreamFree(void);
BOOL QJL_SndStreamCheckInit(void);
void QJL_SndStreamPlay(s32 strmNo);
void QJL_SndStreamStop(void);
void QJL_SndStreamFadeStop(s32 frames);
BOOL QJL_SndStreamIsPlaying(void);
void QJL_SndStreamUpdate(void);

// ---- other
BOOL QJL_IRQCartDataTransferIsEnabled(void);
// The step is a 16-bit angle in which 65536 is a full turn, so 64 entries with a step of 1024 make
// one whole wave. The entries are s16, which bounds the useful amplitude.
void SinWaveTable_Make(s16 *out, u32 count, u16 angleStep, FX_fx32 amplitude);
void SNDEX_Init(void);
int SNDEX_SetIirFilter(int channel, const void *filter);

// ---- the music stack
void QJL_SndBGMStack_SetHeap(QVS_SndHeap *heap);
void QJL_SndBGMStack_Init(s32 playerNo);
s32 QJL_SndBGMStack_GetDepth(void);
QVS_SndHandle *QJL_SndBGMStack_GetHandle(void);
BOOL QJL_SndBGMStack_LoadSeq(u16 seqNo);
void QJL_SndBGMStack_SaveSeqLevel(void);
BOOL QJL_SndBGMStack_SetLoadedSeq(u16 seqNo);
void QJL_SndBGMStack_FreeSeq(void);
BOOL QJL_SndBGMStack_Push(void);
BOOL QJL_SndBGMStack_Pop(void);
QJL_SndPreload *QJL_SndBGMStack_Preload(const u16 *seqNos, u32 count);
void QJL_SndBGMStack_Unload(QJL_SndPreload *preload);
u16 QJL_SndGetLastResID(void);

// ---- the music change and its loader
void InitBGMChange(void);
void ResetBGMChange(void);
void UpdateBGMChange(void);
void FinishBGMChange(void);
const QJL_SndBGMChange *QJL_SndBGMGetChange(void);
void StartLoadThread(u16 seqNo, s32 kind);
void StopLoadThread(void);
BOOL IsLoadThreadDone(void);
void QJL_SndClearLoadThread(void);

// ---- loading helpers for applications
BOOL QJL_SndBGMLoadStep(u16 seqNo, s32 *step, BOOL cancel);
BOOL QJL_SndBGMSetLoadedData(void *seqData, void *bankData, u16 seqNo);
void QJL_SndBGMStartSeq(u16 seqNo);
void QJL_SndBGMStopSeq(void);
void QJL_SndBGMClearLoadedData(void);
BOOL QJL_SndReplaceWave(s32 waveArcNo, s32 waveIndex, const void *srcWaveArc, s32 srcIndex);

} // namespace QZ_NS
