// The sound layer: the one way the game starts music and sound effects.
#include "m1/snd.h"

#include <cstdio>

#include "fs/fs_file.h"
#include "host/asset.h"
#include "hw/sim_hw.h"
#include "os/os_irq.h"
#include "os/os_system.h"
#include "snd/sndex.h"
#include "base/machine_mem.h"

namespace QZ_NS {

// Starts the sound system and plays music and effects from the sound archive. Music goes through
// the handle of the current stack entry, effects through the handles in sPlayerStates. QJL_SndInit
// must run first, and QJL_SndUpdate must then be called steadily, as it moves the music change,
// the driver and the fade count on. Calls that load or start a sequence by number ask
// QJL_SndSeqVerify, which can hold them back while music loads in the background.
enum : u32 {
  SE_FIRST_OWN_PLAYER = 1350,
  SE_LAST_OWN_PLAYER = 2074,
  SE_DEFAULT_SLOT = 1,
  IE_CARD_DATA = 1u << 19,
};

QZ_MACHBSS u8 g_QJLSndHeap[QJL_SND_HEAP_SIZE];
QZ_MACHBSS static QVS_SndHeap sSndHeap;
QZ_MACHBSS static QVS_SndArc sSndArc;
QZ_MACHBSS static QJL_SndPlayerState sPlayerStates[SND_SE_PLAYERS];
// Updates left of the last fade asked for, counted here beside the driver's own fade and read by
// QJL_SndBGMIsFading.
QZ_MACHBSS static s32 sFadeFrames;
QZ_MACHBSS static QJL_SndSeqVerifyFunc sSeqVerifyCallback;

QZ_MACHDATA static char sSndArcPath[SND_ARC_PATH_SIZE];
QZ_ASSET(QZ_GAME_CODE, "snd_sSndArcPath", sSndArcPath, "u8")

void QJL_SndInit(void) {
  QVS_SndInit();
  sSndHeap = QVS_SndHeapCreate(g_QJLSndHeap, sizeof g_QJLSndHeap);
  // The table may carry no terminator: the last byte always is one.
  sSndArcPath[SND_ARC_PATH_SIZE - 1] = '\0';
  // Started again after a reset: the archive's file is opened anew.
  if (sSndArc.fileOpen) FS_CloseFile(&sSndArc.file);
  sSndArc.fileOpen = 0;
  if (!QVS_SndArcInit(&sSndArc, sSndArcPath, sSndHeap, FALSE))
    std::fprintf(stderr, "sound: can't read the sound archive \"%s\": no music or sound effects\n", sSndArcPath);
  QJL_SndInitCore(TRUE);
  if (OS_IsRunOnQvw()) SNDEXi_Init();
}

void QJL_SndInitCore(BOOL loadResident) {
  QVS_SndArcPlayerSetup(sSndHeap);
  // The stack gets the address of sSndHeap, not its value, so after QJL_SndDestroyHeap it finds
  // null there. It must have it before QJL_SndBGMStack_Init, which saves the heap's state.
  QJL_SndBGMStack_SetHeap(&sSndHeap);
  if (loadResident) QVS_SndArcLoadGroup(0, sSndHeap);
  QJL_SndResetPlayerStates();
  // Entry 0 starts above the resident sounds, so they are never freed.
  QJL_SndBGMStack_Init(SND_BGM_PLAYER);
  // Follows the stack's set-up because it sets the volume through the current entry's handle.
  InitBGMChange();
  sFadeFrames = 0;
  QJL_SndClearLoadThread();
  sSeqVerifyCallback = nullptr;
}

void QJL_SndResetPlayerStates(void) {
  for (QJL_SndPlayerState &s : sPlayerStates) {
    s.seqNo = 0;
    QVS_SndHandleInit(&s.handle);
  }
}

void QJL_SndUpdate(void) {
  UpdateBGMChange();
  QVS_SndMain();
  QVS_SndUpdateDriverInfo();
  if (sFadeFrames) sFadeFrames--;
}

void QJL_SndDestroyHeap(void) {
  if (sSndHeap) QVS_SndHeapDestroy(sSndHeap);
  sSndHeap = nullptr;
}

QVS_SndHeap QJL_SndGetHeap(void) { return sSndHeap; }

// Only the value 1 gives stereo; 2, for one, sets mono just as 0 does.
void QJL_SndSetStereo(BOOL stereo) { QVS_SndSetMonoFlag(stereo != 1); }

void QJL_SndSetSeqVerifyCallback(QJL_SndSeqVerifyFunc callback) { sSeqVerifyCallback = callback; }

BOOL QJL_SndSeqVerify(u16 seqNo) {
  // The loader thread works on the same heap and archive, so while it runs a start needs the
  // callback's consent; with no callback it is refused.
  if (!QJL_SndIsLoadThreadRunning()) return TRUE;
  return sSeqVerifyCallback && sSeqVerifyCallback(seqNo);
}

BOOL QJL_IRQCartDataTransferIsEnabled(void) { return (SIM_Read<u32>(s_ioreg9, OS_REG_IE) & IE_CARD_DATA) != 0; }

// ---- music

void StopBGM(void) {
  // The player stops first: freeing the sequence rolls the heap back under the data it reads.
  QVS_SndPlayerStopSeq(QJL_SndBGMStack_GetHandle(), 0);
  QJL_SndBGMStack_FreeSeq();
}

BOOL QJL_SndBGMPlay(u16 seqNo, u16 channelMask) {
  // This also stops the loader thread, so the check in QJL_SndBGMPlayCore passes and a pending
  // change can't replace this music later.
  ResetBGMChange();
  return QJL_SndBGMPlayCore(seqNo, channelMask);
}

BOOL QJL_SndBGMPlayCore(u16 seqNo, u16 channelMask) {
  // Asked before StopBGM, so a refusal leaves the present music playing. A failure further down
  // leaves silence.
  if (!QJL_SndSeqVerify(seqNo)) return FALSE;
  StopBGM();
  if (!QJL_SndBGMStack_LoadSeq(seqNo)) return FALSE;
  if (!QVS_SndArcPlayerStartSeqEx(QJL_SndBGMStack_GetHandle(), SND_BGM_PLAYER, -1, -1, seqNo)) return FALSE;
  if (channelMask != 0xFFFF) QJL_SndBGMSetChannelMask(channelMask);
  return TRUE;
}

BOOL QJL_SndBGMStop(u16 seqNo) {
  ResetBGMChange();
  if (!QJL_SndSeqVerify(seqNo)) return FALSE;
  StopBGM();
  if (!QJL_SndBGMStack_LoadSeq(seqNo)) return FALSE;
  return QVS_SndArcPlayerStartSeqEx(QJL_SndBGMStack_GetHandle(), SND_BGM_DEMO_PLAYER, -1, -1, seqNo);
}

void QJL_SndBGMStopImmediate(void) {
  ResetBGMChange();
  StopBGM();
}

u16 QJL_SndBGMGetID(void) { return QJL_SndGetLastResID(); }

u16 QJL_SndBGMGetRequestedID(void) {
  const QJL_SndBGMChange *c = QJL_SndBGMGetChange();
  return c->active ? (u16)c->target : QJL_SndBGMGetID();
}

QVS_SndHandle *QJL_SndBGMGetHandle(void) { return QJL_SndBGMStack_GetHandle(); }

BOOL QJL_SndBGMIsPlaying(void) {
  const u16 id = QJL_SndBGMGetID();
  return id != 0 && QVS_SndPlayerCountPlayingSeqBySeqNo(id) > 0;
}

void QJL_SndBGMSetPaused(BOOL paused) {
  // Finishing the change first makes the pause fall on the music that stays, not on one about to
  // be replaced.
  FinishBGMChange();
  QVS_SndPlayerPause(QJL_SndBGMGetHandle(), paused);
}

s32 QJL_SndBGMFadeIn(s32 frames) { return QJL_SndBGMFadeInEx(frames, 127); }

s32 QJL_SndBGMFadeInEx(s32 frames, s32 volume) {
  FinishBGMChange();
  QVS_SndHandle *h = QJL_SndBGMGetHandle();
  // Set to 0 at once and then moved up, so the fade starts from silence whatever the volume was.
  QVS_SndPlayerMoveVolume(h, 0, 0);
  QVS_SndPlayerMoveVolume(h, volume, frames);
  sFadeFrames = frames;
  return frames;
}

void QJL_SndBGMFadeOut(s32 frames) {
  FinishBGMChange();
  // Only the volume goes down; the sequence plays on unheard until something stops it.
  QVS_SndPlayerMoveVolume(QJL_SndBGMGetHandle(), 0, frames);
  sFadeFrames = frames;
}

BOOL QJL_SndBGMIsFading(void) { return sFadeFrames != 0; }

BOOL QJL_SndBGMPush(void) {
  FinishBGMChange();
  QVS_SndHandle *h = QJL_SndBGMGetHandle();
  // Mutes and modulation are put back now, as after the push the current handle is the new
  // level's.
  QVS_SndPlayerSetTrackMute(h, 0xFFFF, FALSE);
  QVS_SndPlayerSetTrackModDepth(h, 0xFFFF, 0);
  QVS_SndPlayerSetTrackModSpeed(h, 0xFFFF, 16);
  return QJL_SndBGMStack_Push();
}

BOOL QJL_SndBGMPop(void) {
  FinishBGMChange();
  if (QJL_SndBGMStack_GetDepth() == 0) return FALSE;
  StopBGM();
  return QJL_SndBGMStack_Pop();
}

void QJL_SndBGMSetChannelMask(u16 mask) {
  QVS_SndHandle *h = QJL_SndBGMGetHandle();
  // All mutes are lifted before the new ones are set, or tracks from an earlier mask would stay
  // silent. A mask of 0x0003 then mutes 0xFFFC, tracks 2 to 15.
  QVS_SndPlayerSetTrackMute(h, 0xFFFF, FALSE);
  // Masked tracks fall silent; their sounding notes are not cut.
  if (mask != 0xFFFF) QVS_SndPlayerSetTrackMuteEx(h, (u16)~mask, 1);
}

void QJL_SndBGMSetParams(u16 tracks, s32 tempoRatio, s32 pitch, s32 pan) {
  // A value of -1 leaves its setting alone, so a pitch of exactly -1 can't be asked for.
  QVS_SndHandle *h = QJL_SndBGMGetHandle();
  if (tempoRatio != -1) QVS_SndPlayerSetTempoRatio(h, tempoRatio);
  if (pitch != -1) QVS_SndPlayerSetTrackPitch(h, tracks, pitch);
  if (pan != -1) QVS_SndPlayerSetTrackPan(h, tracks, pan);
}

void QJL_SndBGMSetVolume(u16 tracks, s32 volume) { QVS_SndPlayerSetTrackVolume(QJL_SndBGMGetHandle(), tracks, volume); }

// ---- sound effects

u32 QJL_SndSeqGetPlayerIndex(u16 seqNo) {
  // Outside 1350 to 2074 the archive isn't asked and slot 1 is used. Inside, a sequence on player
  // 3 gets slot 2.
  if (seqNo < SE_FIRST_OWN_PLAYER || seqNo > SE_LAST_OWN_PLAYER) return SE_DEFAULT_SLOT;
  const QVS_SndArcSeqParam *p = QVS_SndArcGetSeqParam(seqNo);
  // A sequence the archive lacks, or whose player has no slot, takes the
  // default slot rather than one past the five.
  if (!p || p->playerNo < 1 || p->playerNo > SND_SE_PLAYERS) return SE_DEFAULT_SLOT;
  return (u32)p->playerNo - 1;
}

static QJL_SndPlayerState *Slot(u32 slot) { return slot < SND_SE_PLAYERS ? &sPlayerStates[slot] : nullptr; }

BOOL QJL_SndSEPlayCore(u16 seqNo, s32 volume) {
  if (!QJL_SndSeqVerify(seqNo)) return FALSE;
  const u32 slot = QJL_SndSeqGetPlayerIndex(seqNo);
  QJL_SndPlayerState *s = Slot(slot);
  // Cleared until the start succeeds, so a failed start leaves 0 in the slot and not the old
  // number.
  s->seqNo = 0;
  if (!QVS_SndArcPlayerStartSeq(&s->handle, seqNo)) return FALSE;
  s->seqNo = seqNo;
  // As unsigned, -1 becomes a huge number and fails the test; that is how QJL_SndSEPlay leaves the
  // volume alone.
  if ((u32)volume < 128) QJL_SndPlayerSetVolume(slot, volume);
  return TRUE;
}

BOOL QJL_SndSEPlay(u16 seqNo) { return QJL_SndSEPlayCore(seqNo, -1); }

BOOL QJL_SndSEPlayEx(u16 seqNo, s32 volume) { return QJL_SndSEPlayCore(seqNo, volume); }

BOOL QJL_SEPlayKeepVol(u16 seqNo, u32 slot) {
  QJL_SndPlayerState *s = Slot(slot);
  if (!s || !QJL_SndSeqVerify(seqNo)) return FALSE;
  s->seqNo = 0;
  // The caller's slot picks the player here, slot 0 being player 1, in place of the one the
  // archive names.
  if (!QVS_SndArcPlayerStartSeqEx(&s->handle, (int)slot + 1, -1, -1, seqNo)) return FALSE;
  s->seqNo = seqNo;
  return TRUE;
}

s32 QJL_SndPlayerGetSeqNo(u32 slot) {
  const QJL_SndPlayerState *s = Slot(slot);
  // Tells what was last started in the slot; the number stays after the sound has ended or been
  // stopped.
  return s ? s->seqNo : 0;
}

void QJL_SndPlayerStop(u32 slot) {
  if (QJL_SndPlayerState *s = Slot(slot)) QVS_SndPlayerStopSeq(&s->handle, 0);
}

void QJL_SndStop(void) {
  for (u32 i = 0; i < SND_SE_PLAYERS; i++) QJL_SndPlayerStop(i);
}

BOOL QJL_SndPlayerIsActive(u32 slot) { return QVS_SndPlayerCountPlayingSeqByPlayerNo((int)slot + 1) > 0; }

BOOL QJL_SndPlayerIsActiveAny(void) {
  for (u32 i = 0; i < SND_SE_PLAYERS; i++)
    if (QJL_SndPlayerIsActive(i)) return TRUE;
  return FALSE;
}

BOOL QJL_SndIsPlaying(u16 seqNo) { return QVS_SndPlayerCountPlayingSeqBySeqNo(seqNo) > 0; }

void QJL_SndPlayerSetParams(u32 slot, s32 tempoRatio, s32 pitch, s32 pan) {
  QJL_SndPlayerState *s = Slot(slot);
  if (!s) return;
  if (tempoRatio != -1) QVS_SndPlayerSetTempoRatio(&s->handle, tempoRatio);
  if (pitch != -1) QVS_SndPlayerSetTrackPitch(&s->handle, 0xFFFF, pitch);
  if (pan != -1) QVS_SndPlayerSetTrackPan(&s->handle, 0xFFFF, pan);
}

void QJL_SndPlayerSetVolume(u32 slot, s32 volume) {
  // The unsigned test catches both ends: 200 and -5 both become 127.
  if (QJL_SndPlayerState *s = Slot(slot)) QVS_SndPlayerSetVolume(&s->handle, (u32)volume > 127 ? 127 : volume);
}

QVS_SndHandle *QJL_SndPlayerGetHandle(u32 slot) {
  QJL_SndPlayerState *s = Slot(slot);
  return s ? &s->handle : nullptr;
}

void QJL_SndPlayerSetVolumeEx(s32 volume, u32 playerMask) {
  for (int n = 0; n < (int)SND_SE_PLAYERS; n++)
    if (playerMask & (1u << n)) QVS_SndPlayerSetPlayerVolume(n, volume);
}

void QJL_SndPlayerSetMuteStateEx(s32 on, u32 playerMask) { QJL_SndPlayerSetVolumeEx(on == 1 ? 127 : 0, playerMask); }

} // namespace QZ_NS
