// The sound layer: the one way the game starts music and sound effects.
#include "m2/snd.h"

#include <cstdio>

#include "fs/fs_file.h"
#include "host/asset.h"
#include "host/sound_stream.h"
#include "os/os_irq.h"
#include "os/os_system.h"
#include "hw/sim_hw.h"
#include "snd/sndex.h"
#include "base/machine_mem.h"


namespace QZ_NS {

// Starts, stops and fades music and sound effects, and runs one stream beside them. QJL_SndInit
// has to come first, since it builds the heap, the archive and the player states that the rest
// use. Music belongs to the current level of a stack, whose handle and loaded sequence are
// replaced together, while effects each go to one of several player states. QJL_SndUpdate moves
// music changes on, runs the driver and counts the fade down, so fades are measured in its calls.
enum : u32 {
  SE_FIRST_OWN_PLAYER = 1350,
  SE_LAST_OWN_PLAYER = 2414,
  SE_DEFAULT_INDEX = 1,
  IE_CARD_DATA = 1u << 19,
};

QZ_MACHBSS u8 g_QJLSndHeap[QJL_SND_HEAP_SIZE];
QZ_MACHBSS static QVS_SndHeap sSndHeap;
QZ_MACHBSS static QVS_SndArc sSndArc;
QZ_MACHBSS QJL_SndPlayerState g_SndPlayerStates[SND_SE_PLAYERS];
QZ_MACHBSS static u16 sFadeFrames;
QZ_MACHBSS static QJL_SndSeqVerifyFunc sSeqVerifyCallback;
QZ_MACHBSS static QJL_SndStream *sSndStream;

QZ_MACHDATA static char sSndArcPath[SND_ARC_PATH_SIZE];
QZ_ASSET(QZ_GAME_CODE, "snd_sSndArcPath", sSndArcPath, "u8")

void QJL_SndInit(void) {
  QVS_SndInit();
  sSndHeap = QVS_SndHeapCreate(g_QJLSndHeap, sizeof g_QJLSndHeap);
  // The table may carry no terminator: the last byte always is one.
  sSndArcPath[SND_ARC_PATH_SIZE - 1] = '\0';
  // Started again after a game sync: the archive's file is opened anew.
  if (sSndArc.fileOpen) FS_CloseFile(&sSndArc.file);
  // Cleared after the close, so the old file isn't closed a second time.
  sSndArc.fileOpen = 0;
  // A missing archive is only reported; the rest of the setup still runs.
  if (!QVS_SndArcInit(&sSndArc, sSndArcPath, sSndHeap, FALSE))
    std::fprintf(stderr, "sound: can't read the sound archive \"%s\": no music or sound effects\n", sSndArcPath);
  QVS_SndArcPlayerSetup(sSndHeap);
  // The stack is given the address of the variable, not the heap's present value.
  QJL_SndBGMStack_SetHeap(&sSndHeap);
  QVS_SndArcLoadGroup(0, sSndHeap);
  for (QJL_SndPlayerState &s : g_SndPlayerStates) {
    s.seqNo = 0;
    QVS_SndHandleInit(&s.handle);
  }
  QJL_SndBGMStack_Init(SND_BGM_PLAYER);
  InitBGMChange();
  sFadeFrames = 0;
  QJL_SndClearLoadThread();
  sSeqVerifyCallback = nullptr;
  SNDEX_Init();
}

void QJL_SndUpdate(void) {
  UpdateBGMChange();
  QVS_SndMain();
  QVS_SndUpdateDriverInfo();
  if (sFadeFrames) sFadeFrames--;
}

void QJL_SndDestroyHeap(void) {
  if (sSndHeap) QVS_SndHeapDestroy(sSndHeap);
  // Makes a second call do nothing.
  sSndHeap = nullptr;
}

QVS_SndHeap QJL_SndGetHeap(void) { return sSndHeap; }

// The library takes a mono flag, so the sense is turned round; only exactly 1 selects stereo.
void QJL_SndSetStereo(BOOL stereo) { QVS_SndSetMonoFlag(stereo != 1); }

void QJL_SndSetSeqVerifyCallback(QJL_SndSeqVerifyFunc callback) { sSeqVerifyCallback = callback; }

BOOL QJL_SndSeqVerify(u16 seqNo) {
  // With no load thread running every sequence may start. While one runs, the callback decides,
  // and without a callback the answer is no.
  if (!QJL_SndIsLoadThreadRunning()) return TRUE;
  return sSeqVerifyCallback && sSeqVerifyCallback(seqNo);
}

// ---- music

// Plays at once on the current level: its earlier sequence goes first.
static BOOL PlayBGM(u16 seqNo, u16 trackMask, s32 playerNo) {
  ResetBGMChange();
  // A refusal here leaves the old music playing. Failures further down leave silence, as the old
  // sequence has been stopped and freed by then.
  if (!QJL_SndSeqVerify(seqNo)) return FALSE;
  QVS_SndHandle *h = QJL_SndBGMStack_GetHandle();
  // The sequence has to stop before its data is freed.
  QVS_SndPlayerStopSeq(h, 0);
  QJL_SndBGMStack_FreeSeq();
  if (!QJL_SndBGMStack_LoadSeq(seqNo)) return FALSE;
  if (!QVS_SndArcPlayerStartSeqEx(h, playerNo, -1, -1, seqNo)) return FALSE;
  // 0xFFFF lets all 16 tracks sound. With 0x0003, all are unmuted first and then ~mask = 0xFFFC
  // silences tracks 2-15.
  if (trackMask != 0xFFFF) {
    QVS_SndPlayerSetTrackMute(h, 0xFFFF, FALSE);
    // Masked tracks fall silent; their sounding notes are not cut.
    QVS_SndPlayerSetTrackMuteEx(h, (u16)~trackMask, 1);
  }
  return TRUE;
}

BOOL QJL_SndBGMPlay(u16 seqNo, u16 trackMask) { return PlayBGM(seqNo, trackMask, SND_BGM_PLAYER); }

// Starts seqNo on the demo player with all tracks sounding; it replaces the current music just as
// QJL_SndBGMPlay does.
BOOL QJL_SndBGMStop(u16 seqNo) { return PlayBGM(seqNo, 0xFFFF, SND_BGM_DEMO_PLAYER); }

void QJL_SndBGMStopImmediate(void) {
  ResetBGMChange();
  QVS_SndPlayerStopSeq(QJL_SndBGMStack_GetHandle(), 0);
  QJL_SndBGMStack_FreeSeq();
}

u16 QJL_SndBGMGetID(void) { return QJL_SndGetLastResID(); }

u16 QJL_SndBGMGetRequestedID(void) {
  const QJL_SndBGMChange *c = QJL_SndBGMGetChange();
  // During a change the sequence to come is reported, not the one last loaded.
  return c->active ? (u16)c->target : QJL_SndBGMGetID();
}

QVS_SndHandle *QJL_SndBGMGetHandle(void) { return QJL_SndBGMStack_GetHandle(); }

u32 QJL_SndBGMGetTick(void) { return QVS_SndPlayerGetTick(QJL_SndBGMGetHandle()); }

BOOL QJL_SndBGMIsPlaying(void) {
  const u16 id = QJL_SndBGMGetID();
  return id != 0 && QVS_SndPlayerCountPlayingSeqBySeqNo(id) > 0;
}

void QJL_SndBGMSetPaused(BOOL paused) {
  FinishBGMChange();
  QVS_SndPlayerPause(QJL_SndBGMGetHandle(), paused);
}

void QJL_SndBGMFadeIn(u16 frames) {
  FinishBGMChange();
  QVS_SndHandle *h = QJL_SndBGMGetHandle();
  // Drops to silence at once, so that the rise to 127 starts from 0 and not from the present
  // volume.
  QVS_SndPlayerMoveVolume(h, 0, 0);
  QVS_SndPlayerMoveVolume(h, 127, frames);
  sFadeFrames = frames;
}

void QJL_SndBGMFadeOut(u16 frames) {
  FinishBGMChange();
  QVS_SndPlayerMoveVolume(QJL_SndBGMGetHandle(), 0, frames);
  // Only the volume falls: the sequence plays on silently after the count has reached 0.
  sFadeFrames = frames;
}

BOOL QJL_SndBGMIsFading(void) { return sFadeFrames != 0; }

BOOL QJL_SndBGMPush(void) {
  FinishBGMChange();
  QVS_SndHandle *h = QJL_SndBGMGetHandle();
  // Mutes and modulation are put back before the level is laid aside, so they don't stay on its
  // handle.
  QVS_SndPlayerSetTrackMute(h, 0xFFFF, FALSE);
  QVS_SndPlayerSetTrackModDepth(h, 0xFFFF, 0);
  QVS_SndPlayerSetTrackModSpeed(h, 0xFFFF, 16);
  return QJL_SndBGMStack_Push();
}

void QJL_SndBGMPop(void) {
  FinishBGMChange();
  // With nothing below to return to, the present music is left alone.
  if (QJL_SndBGMStack_GetDepth() == 0) return;
  // Stopped and freed before the pop, while the handle still belongs to the upper level.
  QVS_SndPlayerStopSeq(QJL_SndBGMGetHandle(), 0);
  QJL_SndBGMStack_FreeSeq();
  QJL_SndBGMStack_Pop();
}

void QJL_SndBGMSetParams(u16 trackMask, s32 tempo, s32 pitch, s32 pan) {
  QVS_SndHandle *h = QJL_SndBGMGetHandle();
  // -1 leaves a setting as it is. The tempo applies to the whole sequence, pitch and pan only to
  // the tracks in the mask.
  if (tempo != -1) QVS_SndPlayerSetTempoRatio(h, tempo);
  if (pitch != -1) QVS_SndPlayerSetTrackPitch(h, trackMask, pitch);
  if (pan != -1) QVS_SndPlayerSetTrackPan(h, trackMask, pan);
}

void QJL_SndBGMSetVolume(u16 trackMask, s32 volume) {
  QVS_SndPlayerSetTrackVolume(QJL_SndBGMGetHandle(), trackMask, volume);
}

// ---- sound effects

u32 QJL_SndSeqGetPlayerIndex(u16 seqNo) {
  if (seqNo < SE_FIRST_OWN_PLAYER || seqNo > SE_LAST_OWN_PLAYER) return SE_DEFAULT_INDEX;
  const QVS_SndArcSeqParam *p = QVS_SndArcGetSeqParam(seqNo);
  // A sequence the archive lacks, or whose player has no effect state,
  // takes the default player rather than a state past the five.
  if (!p || p->playerNo < 1 || p->playerNo > SND_SE_PLAYERS) return SE_DEFAULT_INDEX;
  // Player numbers start at 1 and states at 0: player 3 uses state 2.
  return (u32)p->playerNo - 1;
}

static QJL_SndPlayerState *State(u32 index) {
  return index < SND_SE_PLAYERS ? &g_SndPlayerStates[index] : nullptr;
}

BOOL QJL_SndSEPlayEx(u16 seqNo, s32 volume) {
  if (!QJL_SndSeqVerify(seqNo)) return FALSE;
  const u32 index = QJL_SndSeqGetPlayerIndex(seqNo);
  // Needs no null check, as QJL_SndSeqGetPlayerIndex returns only indexes that have a state.
  QJL_SndPlayerState *s = State(index);
  // Cleared first, so a failed start doesn't leave the previous effect's number behind.
  s->seqNo = 0;
  if (!QVS_SndArcPlayerStartSeq(&s->handle, seqNo)) return FALSE;
  s->seqNo = seqNo;
  // As unsigned, -1 becomes 4294967295, so only 0-127 changes the volume; QJL_SndSEPlay relies on
  // this.
  if ((u32)volume < 128) QJL_SndPlayerSetVolume(index, volume);
  return TRUE;
}

BOOL QJL_SndSEPlay(u16 seqNo) { return QJL_SndSEPlayEx(seqNo, -1); }

// The caller picks the player here instead of the archive, and the volume isn't touched.
BOOL QJL_SEPlayKeepVol(u16 seqNo, u32 playerIndex) {
  QJL_SndPlayerState *s = State(playerIndex);
  if (!s || !QJL_SndSeqVerify(seqNo)) return FALSE;
  s->seqNo = 0;
  if (!QVS_SndArcPlayerStartSeqEx(&s->handle, (int)playerIndex + 1, -1, -1, seqNo)) return FALSE;
  s->seqNo = seqNo;
  return TRUE;
}

void QJL_SndPlayerStop(u32 playerIndex) {
  if (QJL_SndPlayerState *s = State(playerIndex)) QVS_SndPlayerStopSeq(&s->handle, 0);
}

void QJL_SndStop(void) {
  for (u32 i = 0; i < SND_SE_PLAYERS; i++) QJL_SndPlayerStop(i);
}

BOOL QJL_SndPlayerIsActive(u32 playerIndex) {
  return QVS_SndPlayerCountPlayingSeqByPlayerNo((int)playerIndex + 1) > 0;
}

BOOL QJL_SndPlayerIsActiveAny(void) {
  for (u32 i = 0; i < SND_SE_PLAYERS; i++)
    if (QJL_SndPlayerIsActive(i)) return TRUE;
  return FALSE;
}

BOOL QJL_SndIsPlaying(u16 seqNo) { return QVS_SndPlayerCountPlayingSeqBySeqNo(seqNo) > 0; }

void QJL_SndPlayerSetParams(u32 playerIndex, s32 tempo, s32 pitch, s32 pan) {
  QJL_SndPlayerState *s = State(playerIndex);
  if (!s) return;
  if (tempo != -1) QVS_SndPlayerSetTempoRatio(&s->handle, tempo);
  if (pitch != -1) QVS_SndPlayerSetTrackPitch(&s->handle, 0xFFFF, pitch);
  if (pan != -1) QVS_SndPlayerSetTrackPan(&s->handle, 0xFFFF, pan);
}

void QJL_SndPlayerSetVolume(u32 playerIndex, s32 volume) {
  QJL_SndPlayerState *s = State(playerIndex);
  if (!s) return;
  // Negative values also turn into large unsigned ones, so -1 gives 127, not silence.
  QVS_SndPlayerSetVolume(&s->handle, (u32)volume > 127 ? 127 : volume);
}

QVS_SndHandle *QJL_SndPlayerGetHandle(u32 playerIndex) {
  QJL_SndPlayerState *s = State(playerIndex);
  return s ? &s->handle : nullptr;
}

void QJL_SndPlayerSetVolumeEx(s32 volume, u32 playerMask) {
  for (int n = 0; n < (int)SND_SE_PLAYERS; n++)
    if (playerMask & (1u << n)) QVS_SndPlayerSetPlayerVolume(n, volume);
}

void QJL_SndPlayerSetMuteStateEx(s32 state, u32 playerMask) {
  // State 1 means audible; any other state silences the chosen players.
  QJL_SndPlayerSetVolumeEx(state == 1 ? 127 : 0, playerMask);
}

// ---- streams

void QJL_SndStreamInit(HeapID heap) {
  if (sSndStream) return;
  sSndStream = (QJL_SndStream *)QJL_HeapAlloc(heap, sizeof(QJL_SndStream), TRUE);
  // Uses the sound heap, so QJL_SndInit must already have created it.
  PORT_SndArcStrmInit(SND_STREAM_PRIO, sSndHeap);
  PORT_SndStrmHandleInit(&sSndStream->handle);
  PORT_SndArcStrmAllocChannel(0);
}

void QJL_SndStreamFree(void) {
  if (!sSndStream) return;
  PORT_SndArcStrmFreeChannel(0);
  QJL_HeapFree(sSndStream);
  sSndStream = nullptr;
}

BOOL QJL_SndStreamCheckInit(void) { return sSndStream != nullptr; }

void QJL_SndStreamPlay(s32 strmNo) {
  if (!sSndStream) return;
  PORT_SndArcStrmStart(&sSndStream->handle, strmNo, 0);
  sSndStream->strmNo = strmNo;
}

void QJL_SndStreamStop(void) {
  if (sSndStream) PORT_SndArcStrmStop(&sSndStream->handle, 0);
}

void QJL_SndStreamFadeStop(s32 frames) {
  if (frames == 0) {
    QJL_SndStreamStop();
    return;
  }
  if (sSndStream) PORT_SndArcStrmStop(&sSndStream->handle, frames);
}

BOOL QJL_SndStreamIsPlaying(void) {
  // A position of 0 counts as not playing.
  return sSndStream && PORT_SndArcStrmGetCurrentPlayingPos(&sSndStream->handle) != 0;
}

void QJL_SndStreamUpdate(void) {}

// ---- other

BOOL QJL_IRQCartDataTransferIsEnabled(void) { return (SIM_Read<u32>(s_ioreg9, OS_REG_IE) & IE_CARD_DATA) != 0; }

void SinWaveTable_Make(s16 *out, u32 count, u16 angleStep, FX_fx32 amplitude) {
  u16 angle = 0;
  for (u32 i = 0; i < count; i++) {
    // Both factors carry 12 fraction bits. With an amplitude of 100 << 12 and a step of 0x4000, a
    // quarter turn, the table runs 0, 100, 0, -100.
    out[i] = (s16)(FX_Mul(FX_SinIdx(angle), amplitude) >> 12);
    // A full turn is 65536, so the 16-bit angle wraps without a jump in the wave.
    angle = (u16)(angle + angleStep);
  }
}

// The sound extension exists only on the later model.
void SNDEX_Init(void) {
  if (OS_IsRunOnQvw()) SNDEXi_Init();
}

int SNDEX_SetIirFilter(int channel, const void *filter) {
  // Without the extension the filter is refused, and the channel isn't looked at.
  if (!OS_IsRunOnQvw()) return SNDEX_RESULT_ILLEGAL_STATE;
  return SNDEXi_SetIirFilter(channel, filter);
}

} // namespace QZ_NS
