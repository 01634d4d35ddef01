// The 32 logical players over the driver's 16 sequence players: slots with
// priorities and pre-emption, sound handles, per-player heaps, volumes
// composed each frame and fades to a stop.
#include "base/machine_mem.h"
#include "qvssnd/qvssnd.h"
#include "snd/snd.h"

namespace {

// A slot taken by QVSi_SndPlayerAllocSeqPlayer stays FREE until its sequence is started, though it
// is already in the priority list; StopSeq passes over it until then.
enum : u8 { FREE = 0, PLAYING = 1, FADING = 2 };
// Tells how to read a slot's seqNo: as a sequence or as a sequence archive.
enum : u16 { KIND_NONE = 0, KIND_SEQ = 1, KIND_SEQARC = 2 };

QZ_MACHBSS QVS_SndPlayer sPlayer[QVS_SND_PLAYER_NUM];
// Slot i always drives the driver's player i.
QZ_MACHBSS QVS_SndSeqPlayer sSeqPlayer[QVS_SND_SEQ_PLAYER_NUM];
// Slots in use, lowest priority first. This list and the free list share prioLink, so a slot may
// be in only one of them at a time.
QZ_MACHBSS FndList sPrioList;
QZ_MACHBSS FndList sFreeList;

// The player's own copy of the volume conversion.
s16 CalcDecibel(int volume) { return SNDi_DecibelTable[volume < 0 ? 0 : volume > 127 ? 127 : volume]; }

// Null for a null or an empty handle, which makes the calls below that go through it do nothing or
// report no sequence.
QVS_SndSeqPlayer *Slot(const QVS_SndHandle *h) { return h ? h->player : nullptr; }

// Before the first of strictly higher priority: among equals the oldest
// comes first.
void InsertSorted(FndList *list, QVS_SndSeqPlayer *p) {
  QVS_SndSeqPlayer *at = nullptr;
  while ((at = (QVS_SndSeqPlayer *)QVS_FndGetNextListObject(list, at)))
    if (at->prio > p->prio) break;
  // If the loop finds nothing higher, at is null and the slot goes to the end. With 10, 64, 64
  // listed, a new 10 goes before the first 64 and a new 64 goes last.
  QVS_FndInsertListObject(list, at, p);
}

// The slot leaves both lists before its priority changes and is inserted anew, as the lists must
// stay sorted: their first entry is taken as the one to pre-empt.
void SetPlayerPriority(QVS_SndSeqPlayer *p, int prio) {
  if (p->player) QVS_FndRemoveListObject(&p->player->playerList, p);
  QVS_FndRemoveListObject(&sPrioList, p);
  p->prio = (u8)prio;
  if (p->player) InsertSorted(&p->player->playerList, p);
  InsertSorted(&sPrioList, p);
}

// Gives a slot back without telling the driver anything. The caller's handle is emptied, so it
// can't reach the sequence that uses the slot next.
void ShutdownPlayer(QVS_SndSeqPlayer *p) {
  if (p->handle) {
    p->handle->player = nullptr;
    p->handle = nullptr;
  }
  if (p->player) QVS_FndRemoveListObject(&p->player->playerList, p);
  if (p->heap) {
    // Must come before p->player is cleared below, as the heap goes back to that player's list.
    // Its contents stay until the heap is next handed out.
    if (p->player) QVS_FndAppendListObject(&p->player->heapList, p->heap);
    p->heap->player = nullptr;
    p->heap = nullptr;
  }
  p->player = nullptr;
  QVS_FndRemoveListObject(&sPrioList, p);
  QVS_FndAppendListObject(&sFreeList, p);
  p->status = FREE;
}

void ForceStopSeq(QVS_SndSeqPlayer *p) {
  // Queued ahead of the stop, so the driver has this volume when it stops the sequence.
  if (p->status == FADING) SND_SetPlayerVolume(p->playerNo, -723);
  SND_StopSeq(p->playerNo);
  ShutdownPlayer(p);
}

// With no fade the slot is freed at once. Otherwise it plays on until QVSi_SndPlayerMain finds the
// fader finished; stopping it again restarts the fade from its present level.
void StopSeq(QVS_SndSeqPlayer *p, int fadeFrames) {
  if (!p || p->status == FREE) return;
  if (fadeFrames == 0) {
    ForceStopSeq(p);
    return;
  }
  QVSi_SndFaderSet(&p->fader, 0, fadeFrames);
  // A fading sequence drops to the lowest priority, so it is the first to make way for a new one.
  SetPlayerPriority(p, 0);
  p->status = FADING;
}

void Pause(QVS_SndSeqPlayer *p, BOOL flag) {
  // A repeated request sends no second command.
  if (p->pauseFlag == (flag ? 1 : 0)) return;
  SND_PauseSeq(p->playerNo, flag);
  p->pauseFlag = flag ? 1 : 0;
}

// An entry whose heap could not be made was never listed: removing it
// would break the player's list.
void PlayerHeapDisposeCallback(void *block, u32, void *, u32) {
  auto *e = (QVS_SndPlayerHeap *)block;
  const bool listed = e->heap != nullptr;
  if (e->heap) QVS_SndHeapDestroy(e->heap);
  // An entry is either lent to a slot or in its player's list. A slot must lose its pointer here,
  // or ShutdownPlayer would later list freed memory.
  if (e->player)
    e->player->heap = nullptr;
  else if (listed)
    QVS_FndRemoveListObject(&sPlayer[e->playerNo].heapList, e);
}

// Every slot in use, the next one taken before the current is handled.
template <class F> void EachInUse(F f) {
  auto *p = (QVS_SndSeqPlayer *)QVS_FndGetNextListObject(&sPrioList, nullptr);
  while (p) {
    // Handling a slot may move it to the free list through the same link, or to the front with
    // priority 0; stepping on from it afterwards would follow the wrong list.
    auto *next = (QVS_SndSeqPlayer *)QVS_FndGetNextListObject(&sPrioList, p);
    f(p);
    p = next;
  }
}

}  // namespace

extern "C" {

void QVSi_SndPlayerInit(void) {
  QVS_FndInitList(&sPrioList, offsetof(QVS_SndSeqPlayer, prioLink));
  QVS_FndInitList(&sFreeList, offsetof(QVS_SndSeqPlayer, prioLink));
  for (u32 i = 0; i < QVS_SND_SEQ_PLAYER_NUM; i++) {
    sSeqPlayer[i] = QVS_SndSeqPlayer{};
    sSeqPlayer[i].playerNo = (u8)i;
    QVS_FndAppendListObject(&sFreeList, &sSeqPlayer[i]);
  }
  for (QVS_SndPlayer &pl : sPlayer) {
    QVS_FndInitList(&pl.playerList, offsetof(QVS_SndSeqPlayer, playerLink));
    QVS_FndInitList(&pl.heapList, offsetof(QVS_SndPlayerHeap, link));
    pl.volume = 127;
    // By default a player plays one sequence at a time, and a channel mask of 0 means that no
    // restriction is sent.
    pl.playableSeqCount = 1;
    pl.allocChBitFlag = 0;
  }
}

void QVS_SndPlayerSetPlayerVolume(int no, int volume) { sPlayer[no].volume = (u8)volume; }
void QVS_SndPlayerSetPlayableSeqCount(int no, int count) { sPlayer[no].playableSeqCount = (u16)count; }
void QVS_SndPlayerSetAllocatableChannel(int no, u32 mask) { sPlayer[no].allocChBitFlag = mask; }

BOOL QVS_SndPlayerCreateHeap(int no, QVS_SndHeap heap, u32 size) {
  // Keeps the sum below from wrapping to a small block.
  if (size > 0xFFFFFFFFu - sizeof(QVS_SndPlayerHeap)) return FALSE;
  // The entry and the memory of its heap are one block: the inner heap starts right behind the
  // entry and is destroyed when the outer heap drops the block's level.
  auto *e = (QVS_SndPlayerHeap *)QVS_SndHeapAlloc(heap, size + sizeof(QVS_SndPlayerHeap), PlayerHeapDisposeCallback,
                                                  nullptr, 0);
  if (!e) return FALSE;
  *e = QVS_SndPlayerHeap{};
  e->playerNo = (u32)no;
  if (!(e->heap = QVS_SndHeapCreate(e + 1, size))) return FALSE;
  QVS_FndAppendListObject(&sPlayer[no].heapList, e);
  return TRUE;
}

void QVS_SndHandleInit(QVS_SndHandle *h) { h->player = nullptr; }
BOOL QVS_SndHandleIsValid(const QVS_SndHandle *h) { return h->player != nullptr; }

// Cuts the link on both sides; the sequence plays on without a handle.
void QVS_SndHandleReleaseSeq(QVS_SndHandle *h) {
  if (!h->player) return;
  h->player->handle = nullptr;
  h->player = nullptr;
}

// Two limits apply: the player's own count, then the driver's slots. In both, the lowest and
// oldest sequence makes way if the new priority is at least as high: against a 64, a 63 is refused
// and a 64 replaces it. The handle lets go of its old sequence even if this fails.
QVS_SndSeqPlayer *QVSi_SndPlayerAllocSeqPlayer(QVS_SndHandle *h, int no, int prio) {
  QVS_SndHandleReleaseSeq(h);
  QVS_SndPlayer *pl = &sPlayer[no];
  if (pl->playerList.numObjects >= pl->playableSeqCount) {
    auto *low = (QVS_SndSeqPlayer *)QVS_FndGetNextListObject(&pl->playerList, nullptr);
    // The list is empty here when the player's limit is 0, and the request is then refused.
    if (!low || prio < low->prio) return nullptr;
    ForceStopSeq(low);
  }
  auto *p = (QVS_SndSeqPlayer *)QVS_FndGetNextListObject(&sFreeList, nullptr);
  if (!p) {
    auto *low = (QVS_SndSeqPlayer *)QVS_FndGetNextListObject(&sPrioList, nullptr);
    if (!low || prio < low->prio) return nullptr;
    ForceStopSeq(low);
    // ForceStopSeq has just put this slot in the free list, so the removal below holds for both
    // ways here.
    p = low;
  }
  QVS_FndRemoveListObject(&sFreeList, p);
  p->prio = (u8)prio;
  InsertSorted(&sPrioList, p);
  InsertSorted(&pl->playerList, p);
  p->player = pl;
  p->handle = h;
  h->player = p;
  return p;
}

// Lends the player's first free heap to the slot, or returns null when none is left;
// ShutdownPlayer gives it back.
QVS_SndHeap QVSi_SndPlayerAllocHeap(int no, QVS_SndSeqPlayer *p) {
  auto *e = (QVS_SndPlayerHeap *)QVS_FndGetNextListObject(&sPlayer[no].heapList, nullptr);
  if (!e) return nullptr;
  QVS_FndRemoveListObject(&sPlayer[no].heapList, e);
  e->player = p;
  p->heap = e;
  // Runs the clean-up callbacks of whatever the last sequence left in the heap.
  QVS_SndHeapClear(e->heap);
  return e->heap;
}

// Only prepares the sequence; the next QVSi_SndPlayerMain starts it, once its volume has been
// sent. The resets here mean that volumes and sequence numbers must be set after this call.
void QVSi_SndPlayerStartSeq(QVS_SndSeqPlayer *p, const void *seqData, u32 seqOffset, const void *bank) {
  SIM_Snd_SeqPlayerAssign(p->playerNo, (int)(p->player - sPlayer));
  SND_PrepareSeq(p->playerNo, seqData, seqOffset, bank);
  if (p->player->allocChBitFlag) SND_SetTrackAllocatableChannel(p->playerNo, 0xFFFF, p->player->allocChBitFlag);
  p->pauseFlag = p->startFlag = p->prepared = 0;
  p->seqType = KIND_NONE;
  // The first frame sends a volume only if the composed sum differs from 0.
  p->prevVolume = 0;
  p->initVolume = p->extVolume = 127;
  QVSi_SndFaderInit(&p->fader);
  // The first frame's update completes this, so playback normally begins at 127. A move of the
  // volume made before that frame starts from 0 and so fades in.
  QVSi_SndFaderSet(&p->fader, 0x7F00, 1);
  // Taken after the prepare command is queued, so that its completion shows the driver has seen
  // the sequence.
  p->commandTag = SND_GetCurrentCommandTag();
  p->prepared = 1;
  p->status = PLAYING;
}

void QVSi_SndPlayerFreeSeqPlayer(QVS_SndSeqPlayer *p) { ShutdownPlayer(p); }

void QVSi_SndPlayerMain(void) {
  const u32 status = SND_GetPlayerStatus();
  EachInUse([status](QVS_SndSeqPlayer *p) {
    // Until the driver has handled the prepare command, a clear status bit doesn't mean that the
    // sequence has ended.
    if (!p->startFlag && SND_IsFinishedCommandTag(p->commandTag)) p->startFlag = 1;
    if (p->startFlag && !(status & 1u << p->playerNo)) {
      ShutdownPlayer(p);
      return;
    }
    QVSi_SndFaderUpdate(&p->fader);
    // Decibels add where volumes would multiply. The fader holds the volume times 256, so 0x7F00
    // counts as 127.
    s32 v = CalcDecibel(p->initVolume) + CalcDecibel(p->extVolume) + CalcDecibel(p->player->volume) +
            CalcDecibel(QVSi_SndFaderGet(&p->fader) >> 8);
    // The sum of four s16 values can exceed the s16 it is kept in.
    v = v < -32768 ? -32768 : v > 32767 ? 32767 : v;
    if (v != p->prevVolume) {
      SND_SetPlayerVolume(p->playerNo, v);
      p->prevVolume = (s16)v;
    }
    if (p->status == FADING && QVSi_SndFaderIsFinished(&p->fader)) {
      ForceStopSeq(p);
      return;
    }
    // Comes after the volume command, so the first notes already sound at the composed volume.
    if (p->prepared) {
      SND_StartPreparedSeq(p->playerNo);
      p->prepared = 0;
    }
  });
}

// After a stop without a fade the handle is empty; with one it stays attached until the fade ends.
void QVS_SndPlayerStopSeq(QVS_SndHandle *h, int fadeFrames) { StopSeq(Slot(h), fadeFrames); }

void QVS_SndPlayerPause(QVS_SndHandle *h, BOOL flag) {
  if (QVS_SndSeqPlayer *p = Slot(h)) Pause(p, flag);
}
// Takes effect at the next frame. The value is cut to 8 bits, and 128 to 255 then count as 127.
void QVS_SndPlayerSetVolume(QVS_SndHandle *h, int volume) {
  if (QVS_SndSeqPlayer *p = Slot(h)) p->extVolume = (u8)volume;
}
void QVS_SndPlayerSetInitialVolume(QVS_SndHandle *h, int volume) {
  if (QVS_SndSeqPlayer *p = Slot(h)) p->initVolume = (u8)volume;
}
void QVS_SndPlayerMoveVolume(QVS_SndHandle *h, int volume, int frames) {
  QVS_SndSeqPlayer *p = Slot(h);
  // The fader takes the volume times 256: 100 becomes 0x6400. A fading slot is left alone, so that
  // a stop can't be undone.
  if (p && p->status != FADING) QVSi_SndFaderSet(&p->fader, volume << 8, frames);
}
void QVS_SndPlayerSetChannelPriority(QVS_SndHandle *h, int prio) {
  if (QVS_SndSeqPlayer *p = Slot(h)) SND_SetPlayerChannelPriority(p->playerNo, prio);
}
void QVS_SndPlayerSetTrackMute(QVS_SndHandle *h, u32 mask, BOOL flag) {
  if (QVS_SndSeqPlayer *p = Slot(h)) SND_SetTrackMute(p->playerNo, (u16)mask, flag);
}
void QVS_SndPlayerSetTrackMuteEx(QVS_SndHandle *h, u32 mask, int mode) {
  if (QVS_SndSeqPlayer *p = Slot(h)) SND_SetTrackMuteEx(p->playerNo, (u16)mask, mode);
}
void QVS_SndPlayerSetTrackVolume(QVS_SndHandle *h, u32 mask, int volume) {
  // The driver takes decibels here, so the volume goes through the table first.
  if (QVS_SndSeqPlayer *p = Slot(h)) SND_SetTrackVolume(p->playerNo, (u16)mask, SND_CalcDecibel(volume));
}
void QVS_SndPlayerSetTrackPitch(QVS_SndHandle *h, u32 mask, int pitch) {
  if (QVS_SndSeqPlayer *p = Slot(h)) SND_SetTrackPitch(p->playerNo, mask, pitch);
}
void QVS_SndPlayerSetTrackPan(QVS_SndHandle *h, u32 mask, int pan) {
  if (QVS_SndSeqPlayer *p = Slot(h)) SND_SetTrackPan(p->playerNo, (u16)mask, pan);
}
void QVS_SndPlayerSetTrackModDepth(QVS_SndHandle *h, u32 mask, int depth) {
  if (QVS_SndSeqPlayer *p = Slot(h)) SND_SetTrackModDepth(p->playerNo, (u16)mask, depth);
}
void QVS_SndPlayerSetTrackModSpeed(QVS_SndHandle *h, u32 mask, int speed) {
  if (QVS_SndSeqPlayer *p = Slot(h)) SND_SetTrackModSpeed(p->playerNo, (u16)mask, speed);
}
void QVS_SndPlayerSetTrackAllocatableChannel(QVS_SndHandle *h, u32 mask, u32 channelMask) {
  if (QVS_SndSeqPlayer *p = Slot(h)) SND_SetTrackAllocatableChannel(p->playerNo, mask, channelMask);
}
void QVS_SndPlayerSetTempoRatio(QVS_SndHandle *h, int ratio) {
  if (QVS_SndSeqPlayer *p = Slot(h)) SND_SetPlayerTempoRatio(p->playerNo, ratio);
}
// The number is only a label, used to find, count and stop sequences later.
void QVS_SndPlayerSetSeqNo(QVS_SndHandle *h, int seqNo) {
  if (QVS_SndSeqPlayer *p = Slot(h)) {
    p->seqType = KIND_SEQ;
    p->seqNo = (u16)seqNo;
  }
}
void QVS_SndPlayerSetSeqArcNo(QVS_SndHandle *h, int seqArcNo, int index) {
  if (QVS_SndSeqPlayer *p = Slot(h)) {
    p->seqType = KIND_SEQARC;
    p->seqNo = (u16)seqArcNo;
    p->seqArcIndex = (u16)index;
  }
}
// Gives -1 for a sequence from a sequence archive too, as its number belongs to another numbering.
int QVS_SndPlayerGetSeqNo(const QVS_SndHandle *h) {
  const QVS_SndSeqPlayer *p = Slot(h);
  return p && p->seqType == KIND_SEQ ? p->seqNo : -1;
}
u32 QVS_SndPlayerGetTick(const QVS_SndHandle *h) {
  const QVS_SndSeqPlayer *p = Slot(h);
  // Before the driver has taken up the sequence, its counter may still be that of the slot's
  // previous one.
  return p && p->startFlag ? SND_GetPlayerTickCounter(p->playerNo) : 0;
}
BOOL QVS_SndPlayerReadVariable(const QVS_SndHandle *h, int varNo, s16 *out) {
  const QVS_SndSeqPlayer *p = Slot(h);
  // Without a sequence, out is left untouched; with one not yet taken up, it gets -1.
  if (!p) return FALSE;
  *out = p->startFlag ? SND_GetPlayerLocalVariable(p->playerNo, varNo) : -1;
  return TRUE;
}
// Reads the last snapshot, not the live driver, so it fails until QVS_SndUpdateDriverInfo has
// first returned TRUE.
BOOL QVS_SndPlayerReadDriverTrackInfo(const QVS_SndHandle *h, int track, SNDTrackInfo *out) {
  const QVS_SndSeqPlayer *p = Slot(h);
  return p ? QVSi_SndReadDriverTrackInfo(p->playerNo, track, out) : FALSE;
}

void QVS_SndPlayerStopSeqByPlayerNo(int no, int fadeFrames) {
  EachInUse([&](QVS_SndSeqPlayer *p) {
    if (p->player == &sPlayer[no]) StopSeq(p, fadeFrames);
  });
}
void QVS_SndPlayerStopSeqBySeqNo(int seqNo, int fadeFrames) {
  EachInUse([&](QVS_SndSeqPlayer *p) {
    // The kind is compared too, so an archive with the same number plays on.
    if (p->seqType == KIND_SEQ && p->seqNo == seqNo) StopSeq(p, fadeFrames);
  });
}
void QVS_SndPlayerStopSeqAll(int fadeFrames) {
  EachInUse([&](QVS_SndSeqPlayer *p) { StopSeq(p, fadeFrames); });
}
void QVS_SndPlayerPauseByPlayerNo(int no, BOOL flag) {
  EachInUse([&](QVS_SndSeqPlayer *p) {
    if (p->player == &sPlayer[no]) Pause(p, flag);
  });
}
// Engines ask for player 255 when a sequence has none: no player plays it.
int QVS_SndPlayerCountPlayingSeqByPlayerNo(int no) {
  // Fading sequences still count, as they stay listed until their slot is freed.
  return no >= 0 && no < (int)QVS_SND_PLAYER_NUM ? sPlayer[no].playerList.numObjects : 0;
}
int QVS_SndPlayerCountPlayingSeqBySeqNo(int seqNo) {
  int n = 0;
  EachInUse([&](QVS_SndSeqPlayer *p) { n += p->seqType == KIND_SEQ && p->seqNo == seqNo; });
  return n;
}

}  // extern "C"
