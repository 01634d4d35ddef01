// The music stack and the music change: each level keeps its music in its
// own stretch of the sound heap; a change fades out, loads the next music
// on a background thread in two stages and fades it in.
#include "m1/snd.h"

#include "host/frame_hooks.h"
#include "host/host_services.h"
#include "sim7/snd7.h"
#include "base/machine_mem.h"

namespace QZ_NS {

// Stacks music in the sound heap and swaps one music for another over many updates. Entries note
// saved heap states, and going back to one frees what was loaded after it, so levels must be freed
// from the top down. QJL_SndBGMStack_SetHeap and then QJL_SndBGMStack_Init come before the rest.
// QJL_SndBGMRequestChange only records the wish in sBGMChange; UpdateBGMChange then takes one step
// per call and hands the loads to the single loader thread, while FinishBGMChange forces the
// outcome at once.
enum : u32 {
  LOAD_SEQ_BANK = QVS_SND_ARC_LOAD_SEQ | QVS_SND_ARC_LOAD_BANK,
  LOAD_WAVE = QVS_SND_ARC_LOAD_WAVE,
  LOAD_BANK_WAVE = QVS_SND_ARC_LOAD_BANK | QVS_SND_ARC_LOAD_WAVE,
  NO_SEQ = 0xFFFF,
  DEFAULT_FADE_FRAMES = 60,
  CHANGE_WAIT_MS = 1,
  STEP_WAIT_MS = 2,
  STUDIO_SEQ = 1010,
};
enum : s32 { LOAD_KIND_SEQ_BANK = 0, LOAD_KIND_WAVE = 1 };

QZ_MACHBSS static QJL_SndBGMStack sBGMStack;
QZ_MACHBSS static QJL_SndBGMStackEntry sBGMStackEntries[SND_BGM_STACK_LEVELS];
QZ_MACHBSS static QJL_SndBGMChange sBGMChange;

// The loader thread does not exist until the first load: its record reads
// as ended.
static constexpr OS_Thread TerminatedThread(void) {
  OS_Thread t{};
  t.state = OS_THREAD_STATE_TERMINATED;
  return t;
}
QZ_MACHDATA OS_Thread g_QJLSndThread = TerminatedThread();
QZ_MACHBSS static u64 sThreadStack[SND_LOAD_THREAD_STACK / sizeof(u64)];
QZ_MACHBSS static u16 sThreadSeq;
QZ_MACHBSS static OS_Thread *sThread;

static QVS_SndHeap Heap(void) { return sBGMStack.heap ? *sBGMStack.heap : nullptr; }
static QJL_SndBGMStackEntry *Current(void) { return &sBGMStackEntries[sBGMStack.depth]; }

// ---- the stack

static void ResetEntry(QJL_SndBGMStackEntry *e) {
  e->active = 0;
  e->seqNo = NO_SEQ;
  QVS_SndHandleReleaseSeq(&e->handle);
  e->baseLevel = e->freeLevel = e->seqLevel = e->waveLevel = -1;
}

static void InitEntry(QJL_SndBGMStackEntry *e, s32 level) {
  e->baseLevel = e->freeLevel = e->seqLevel = e->waveLevel = level;
  e->active = 1;
}

static void FreeEntry(QJL_SndBGMStackEntry *e) {
  QVS_SndHandleReleaseSeq(&e->handle);
  // Comes before ResetEntry, which sets baseLevel to -1.
  QVS_SndHeapLoadState(Heap(), e->baseLevel);
  ResetEntry(e);
}

void QJL_SndBGMStack_SetHeap(QVS_SndHeap *heap) { sBGMStack.heap = heap; }

void QJL_SndBGMStack_Init(s32 playerNo) {
  sBGMStack.playerNo = playerNo;
  sBGMStack.depth = 0;
  for (QJL_SndBGMStackEntry &e : sBGMStackEntries) {
    ResetEntry(&e);
    QVS_SndHandleInit(&e.handle);
  }
  // A music pushed down keeps its sequence on the same player, so the player must take one per
  // level.
  QVS_SndPlayerSetPlayableSeqCount(playerNo, SND_BGM_STACK_LEVELS);
  InitEntry(Current(), QVS_SndHeapSaveState(Heap()));
}

s32 QJL_SndBGMStack_GetDepth(void) { return sBGMStack.depth; }

// The handle belongs to the present depth; after a push or pop it has to be fetched again.
QVS_SndHandle *QJL_SndBGMStack_GetHandle(void) { return &Current()->handle; }

const QJL_SndBGMStackEntry *QJL_SndBGMStack_GetEntry(s32 level) {
  return level >= 0 && level < (s32)SND_BGM_STACK_LEVELS ? &sBGMStackEntries[level] : nullptr;
}

BOOL QJL_SndBGMStack_LoadSeq(u16 seqNo) {
  QJL_SndBGMStackEntry *e = Current();
  if (!QVS_SndArcLoadSeqEx(seqNo, LOAD_SEQ_BANK, Heap())) return FALSE;
  // The state saved between the two loads is what lets a push drop the waves and keep sequence and
  // bank.
  e->seqLevel = QVS_SndHeapSaveState(Heap());
  if (!QVS_SndArcLoadSeqEx(seqNo, LOAD_WAVE, Heap())) return FALSE;
  e->waveLevel = QVS_SndHeapSaveState(Heap());
  e->seqNo = seqNo;
  return TRUE;
}

// Does for a threaded load what QJL_SndBGMStack_LoadSeq does between its two loads. Call it when
// the first stage has ended and before the second starts, and QJL_SndBGMStack_SetLoadedSeq after
// the second.
void QJL_SndBGMStack_SaveSeqLevel(void) { Current()->seqLevel = QVS_SndHeapSaveState(Heap()); }

BOOL QJL_SndBGMStack_SetLoadedSeq(u16 seqNo) {
  QJL_SndBGMStackEntry *e = Current();
  e->waveLevel = QVS_SndHeapSaveState(Heap());
  e->seqNo = seqNo;
  return TRUE;
}

void QJL_SndBGMStack_FreeSeq(void) {
  QJL_SndBGMStackEntry *e = Current();
  // An entry not in use has levels of -1, which are no heap states to go back to.
  if (!e->active) return;
  e->seqNo = NO_SEQ;
  QVS_SndHeapLoadState(Heap(), e->freeLevel);
  e->seqLevel = e->waveLevel = e->freeLevel;
}

BOOL QJL_SndBGMStack_Push(void) {
  // Nothing to keep before the sound system has its heap.
  if (!Heap() || sBGMStack.depth >= (s32)SND_BGM_STACK_LEVELS - 1) return FALSE;
  QJL_SndBGMStackEntry *e = Current();
  s32 base;
  if (e->seqLevel == -1) {
    base = e->freeLevel;
  } else {
    // The lower music keeps its sequence and bank; its waves load again
    // when it comes back.
    QVS_SndHeapLoadState(Heap(), e->seqLevel);
    e->waveLevel = -1;
    base = e->seqLevel;
  }
  // Counted up only now, since the code above works on the lower entry. The new level starts right
  // above what that one keeps.
  sBGMStack.depth++;
  InitEntry(Current(), base);
  return TRUE;
}

BOOL QJL_SndBGMStack_Pop(void) {
  if (sBGMStack.depth == 0) return FALSE;
  FreeEntry(Current());
  sBGMStack.depth--;
  QJL_SndBGMStackEntry *e = Current();
  if (e->seqNo != NO_SEQ) {
    QVS_SndArcLoadSeqEx(e->seqNo, LOAD_BANK_WAVE, Heap());
    e->waveLevel = QVS_SndHeapSaveState(Heap());
  }
  return TRUE;
}

QJL_SndPreload *QJL_SndBGMStack_Preload(const u16 *seqNos, u32 count) {
  // The record must fit even before the level's music is freed, or the
  // preload would go on without one.
  constexpr u32 kRecordNeeds = QVS_SND_HEAP_BLOCK_HEADER + 32 + sizeof(QJL_SndPreload);
  // Nothing to preload into before the sound system has its heap.
  if (!Heap() || QVS_SndHeapGetFreeSize(Heap()) < kRecordNeeds) return nullptr;
  QJL_SndBGMStackEntry *e = Current();
  // Read before FreeEntry wipes it; the record carries it on to QJL_SndBGMStack_Unload.
  const s32 base = e->baseLevel;
  FreeEntry(e);
  auto *rec = (QJL_SndPreload *)QVS_SndHeapAlloc(Heap(), sizeof(QJL_SndPreload), nullptr, nullptr, 0);
  if (!rec) {
    InitEntry(e, base);
    return nullptr;
  }
  rec->count = (s32)count;
  rec->baseLevel = base;
  for (u32 i = 0; i < count; i++) QVS_SndArcLoadSeq(seqNos[i], Heap());
  // The level now begins above the record and the preloaded data, so stopping or changing music no
  // longer frees them.
  InitEntry(e, QVS_SndHeapSaveState(Heap()));
  return rec;
}

void QJL_SndBGMStack_Unload(QJL_SndPreload *preload) {
  if (!preload) return;
  // Copied first, because the record itself lies in the stretch of heap freed below. The stack
  // must be at the depth of the preload, as the current entry is the one set back.
  const s32 base = preload->baseLevel;
  QJL_SndBGMStackEntry *e = Current();
  FreeEntry(e);
  QVS_SndHeapLoadState(Heap(), base);
  InitEntry(e, base);
}

u16 QJL_SndGetLastResID(void) {
  const u16 n = Current()->seqNo;
  // To callers 0 means no music, so sequence 0 can't be told from silence.
  return n == NO_SEQ ? 0 : n;
}

// ---- the loader thread

static void QJL_SndThreadProc2(void *) { QVS_SndArcLoadSeqEx(sThreadSeq, LOAD_SEQ_BANK, Heap()); }
static void QJL_SndThreadProc1(void *) { QVS_SndArcLoadSeqEx(sThreadSeq, LOAD_WAVE, Heap()); }

void StartLoadThread(u16 seqNo, s32 which) {
  sThreadSeq = seqNo;
  // One thread record and one stack serve all loads, so a load still running has to go first.
  StopLoadThread();
  // The stack is handed over by its upper end, size / 8 elements of eight bytes past the start, as
  // it grows down.
  PORT_CreateThread(&g_QJLSndThread, which == LOAD_KIND_SEQ_BANK ? QJL_SndThreadProc2 : QJL_SndThreadProc1, nullptr, sThreadStack + sizeof sThreadStack / 8,
                    sizeof sThreadStack, SND_LOAD_THREAD_PRIO);
  PORT_WakeupThreadDirect(&g_QJLSndThread);
  sThread = &g_QJLSndThread;
}

void StopLoadThread(void) {
  if (sThread && !OS_IsThreadTerminated(sThread)) {
    // A load cut short may leave data in the heap; the next StopBGM rolls it back.
    PORT_DestroyThread(sThread);
    sThread = nullptr;
  }
}

// True means that no load is running, not that one succeeded.
BOOL IsLoadThreadDone(void) { return !sThread || OS_IsThreadTerminated(sThread); }

BOOL QJL_SndIsLoadThreadRunning(void) { return !IsLoadThreadDone(); }

void QJL_SndClearLoadThread(void) { sThread = nullptr; }

// ---- the change

const QJL_SndBGMChange *QJL_SndBGMGetChange(void) { return &sBGMChange; }

void ResetBGMChange(void) {
  sBGMChange.active = 0;
  sBGMChange.channelMask = -1;
  sBGMChange.target = 0;
  sBGMChange.counter = 0;
  // A change dropped in mid-fade would otherwise leave the music quiet.
  QVS_SndPlayerSetVolume(QJL_SndBGMStack_GetHandle(), 127);
  sBGMChange.state = BGM_CHANGE_FADING;
  StopLoadThread();
}

void InitBGMChange(void) {
  sBGMChange.fadeInFrames = DEFAULT_FADE_FRAMES;
  sBGMChange.fadeOutFrames = DEFAULT_FADE_FRAMES;
  ResetBGMChange();
}

void QJL_SndBGMRequestChange(u16 seqNo, u16 channelMask, s32 fadeOutFrames, s32 fadeInFrames) {
  sBGMChange.channelMask = channelMask;
  sBGMChange.target = seqNo;
  sBGMChange.fadeInFrames = fadeInFrames;
  sBGMChange.fadeOutFrames = fadeOutFrames;
  // The fade-out counts down from here. If seqNo is the music already current, the same counter is
  // taken as fade-in progress: with 60 and 60 frames the change ends at the next update.
  sBGMChange.counter = (u16)fadeOutFrames;
  StopLoadThread();
  sBGMChange.state = BGM_CHANGE_FADING;
  sBGMChange.active = 1;
}

void UpdateBGMChange(void) {
  QJL_SndBGMChange *c = &sBGMChange;
  if (!c->active) return;
  QVS_SndHandle *h = QJL_SndBGMStack_GetHandle();
  const s32 now = QJL_SndGetLastResID();
  switch (c->state) {
  case BGM_CHANGE_FADING:
    // This state serves both fades: with the target already current it fades in, with other music
    // it fades out.
    if (now != 0 && now == c->target) {
      // Tested before the division below, so a fade-in of 0 frames ends here. Of 60 frames, the
      // 30th gives 30 * 127 / 60 = 63.
      if (c->counter >= c->fadeInFrames) {
        ResetBGMChange();
        return;
      }
      c->counter++;
      QVS_SndPlayerSetVolume(h, c->counter * 127 / c->fadeInFrames);
      return;
    }
    if (now != 0) {
      if (c->counter > 0) {
        c->counter--;
        QVS_SndPlayerSetVolume(h, c->counter * 127 / c->fadeOutFrames);
        return;
      }
      QVS_SndPlayerSetVolume(h, 0);
    }
    // Reached at once when no music is current, else when the fade-out is done. The old music must
    // leave the heap before the thread loads into it.
    StopBGM();
    if (c->target == 0) {
      ResetBGMChange();
      return;
    }
    QVS_SndArcSetLoadBlockSize(SND_LOAD_BLOCK_SIZE);
    StartLoadThread((u16)c->target, LOAD_KIND_SEQ_BANK);
    c->counter = 0;
    c->state = BGM_CHANGE_LOAD_SEQ;
    return;
  case BGM_CHANGE_LOAD_SEQ:
    if (!IsLoadThreadDone()) {
      PORT_Sleep(CHANGE_WAIT_MS);
      return;
    }
    QJL_SndBGMStack_SaveSeqLevel();
    StartLoadThread((u16)c->target, LOAD_KIND_WAVE);
    c->state = BGM_CHANGE_LOAD_WAVE;
    return;
  case BGM_CHANGE_LOAD_WAVE:
    if (!IsLoadThreadDone()) {
      PORT_Sleep(CHANGE_WAIT_MS);
      return;
    }
    QVS_SndArcSetLoadBlockSize(0);
    // Makes the target current, which turns the next update into a fade-in; the counter has been 0
    // since the load began.
    QJL_SndBGMStack_SetLoadedSeq((u16)c->target);
    QVS_SndArcPlayerStartSeqEx(h, SND_BGM_PLAYER, -1, -1, c->target);
    QVS_SndPlayerSetVolume(h, 0);
    c->state = BGM_CHANGE_FADING;
    return;
  default:
    return;
  }
}

void FinishBGMChange(void) {
  QJL_SndBGMChange *c = &sBGMChange;
  if (c->active && QJL_SndGetLastResID() != c->target) {
    while (c->state != BGM_CHANGE_FADING) UpdateBGMChange();
    // A load under way has run to its end by now. QJL_SndBGMPlay loads without the thread and sets
    // the channel mask.
    if (c->target != 0) {
      QJL_SndBGMPlay((u16)c->target, (u16)c->channelMask);
    } else {
      // A change to silence ends in silence, never in sequence 0.
      StopBGM();
    }
  }
  ResetBGMChange();
}

// ---- loading helpers

BOOL QJL_SndBGMLoadStep(u16 seqNo, s32 *step, BOOL reset) {
  QVS_SndHandle *h = QJL_SndBGMStack_GetHandle();
  // Call once with reset 1, then with 0 until TRUE comes back. That happens once, when the music
  // is started; from step 3 on the result is FALSE.
  if (reset == 1) {
    StopBGM();
    StopLoadThread();
    *step = 0;
    return FALSE;
  }
  switch (*step) {
  case 0:
    QVS_SndArcSetLoadBlockSize(SND_LOAD_BLOCK_SIZE);
    StartLoadThread(seqNo, LOAD_KIND_SEQ_BANK);
    *step = 1;
    return FALSE;
  case 1:
    if (!IsLoadThreadDone()) {
      PORT_Sleep(STEP_WAIT_MS);
      return FALSE;
    }
    QJL_SndBGMStack_SaveSeqLevel();
    StartLoadThread(seqNo, LOAD_KIND_WAVE);
    *step = 2;
    return FALSE;
  case 2:
    if (!IsLoadThreadDone()) {
      PORT_Sleep(STEP_WAIT_MS);
      return FALSE;
    }
    QVS_SndArcSetLoadBlockSize(0);
    QJL_SndBGMStack_SetLoadedSeq(seqNo);
    QVS_SndArcPlayerStartSeqEx(h, SND_BGM_PLAYER, -1, -1, seqNo);
    *step = 3;
    return TRUE;
  default:
    return FALSE;
  }
}

BOOL QJL_SndBGMSetLoadedData(void *seqData, void *bankData, u16 seqNo) {
  const QVS_SndArcSeqInfo *seq = QVS_SndArcGetSeqInfo(seqNo);
  if (!seq) return FALSE;
  const QVS_SndArcBankInfo *bank = QVS_SndArcGetBankInfo(seq->param.bankNo);
  if (!bank) return FALSE;
  QJL_SndBGMStack_SaveSeqLevel();
  // The wave archives go in before the file addresses are set, so a failure here leaves those as
  // they were. 0xFFFF marks an unused place.
  for (u16 w : bank->waveArcNo)
    if (w != 0xFFFF && !QVS_SndArcLoadWaveArc(w, Heap())) return FALSE;
  // The archive is pointed at the caller's buffers, which must stay in place while it holds their
  // addresses.
  QVS_SndArcSetFileAddress(bank->fileId, bankData);
  QVS_SndArcSetFileAddress(seq->fileId, seqData);
  QJL_SndBGMStack_SetLoadedSeq(seqNo);
  return TRUE;
}

void QJL_SndBGMStartSeq(u16 seqNo) { QVS_SndArcPlayerStartSeq(QJL_SndBGMStack_GetHandle(), seqNo); }

void QJL_SndBGMStopSeq(void) { StopBGM(); }

void QJL_SndBGMClearLoadedData(void) {
  // Takes the addresses of STUDIO_SEQ and its bank out of the archive, and no others; call it
  // before their buffers are freed.
  const QVS_SndArcSeqInfo *seq = QVS_SndArcGetSeqInfo(STUDIO_SEQ);
  if (!seq) return;
  if (const QVS_SndArcBankInfo *bank = QVS_SndArcGetBankInfo(seq->param.bankNo))
    QVS_SndArcSetFileAddress(bank->fileId, nullptr);
  QVS_SndArcSetFileAddress(seq->fileId, nullptr);
}

BOOL QJL_SndReplaceWave(s32 waveArcNo, s32 waveIndex, const void *srcWaveArc, s32 srcIndex) {
  const QVS_SndArcWaveArcInfo *info = QVS_SndArcGetWaveArcInfo(waveArcNo);
  if (!info) return FALSE;
  // The low 24 bits are the file number: a word of 0x01000123 gives 0x123. A null address means
  // there is no loaded archive to change.
  void *arc = QVS_SndArcGetFileAddress(info->word & 0xFFFFFF);
  if (!arc) return FALSE;
  // Only an entry the loaded archive has, and a wave the source has.
  if (waveIndex < 0 || (u32)waveIndex >= SND_GetWaveDataCount(arc)) return FALSE;
  const void *wave = SND_GetWaveDataAddress(srcWaveArc, srcIndex);
  if (!wave) return FALSE;
  SND_SetWaveDataAddress(arc, waveIndex, wave);
  return TRUE;
}

} // namespace QZ_NS
