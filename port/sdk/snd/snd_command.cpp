// The game side of the sound command contract: the command pool, its
// reserve, flushes and answers, the alarm table and the shared work area.
#include <sched.h>

#include <cstring>

#include "base/machine_mem.h"
#include "base/spin_lock.h"
#include "os/os_thread.h"
#include "os/os_tick.h"
#include "pxi/pxi.h"
#include "host/host_services.h"
#include "snd/snd.h"

namespace {

// Moves a pool of 256 commands round a circle: taken from the free list, filled, added to the
// reserve, sent as one list, and put back on the free list when the driver's tag shows the list is
// done. Sent lists wait in a queue in sending order, since the tag says how many are finished and
// not which. The setters at the end just pack their arguments and reserve a command, so nothing
// reaches the driver before a flush. Alarms run the other way: the driver sends a word and the
// table here finds the handler. The getters and SND_Read functions only decode memory.
struct AlarmEntry {
  SNDAlarmHandler handler;
  void *arg;
  u8 id;
};

QZ_MACHBSS SNDCommand sCommandArray[SND_COMMAND_NUM];
// Each list keeps its end as well, so appending needs no walk; both pointers are null when the
// list is empty.
QZ_MACHBSS SNDCommand *sFreeList, *sFreeListEnd;
QZ_MACHBSS SNDCommand *sReserveList, *sReserveListEnd;
// A ring of nine places for at most eight lists, filled at the write index and emptied at the read
// index.
QZ_MACHBSS SNDCommand *sWaitingCommandListQueue[SND_PENDING_COMMAND_LIST_MAX + 1];
QZ_MACHBSS int sWaitingCommandListQueueWrite, sWaitingCommandListQueueRead, sWaitingCommandListCount;
// The current tag is the one the next flushed list will take. It starts at 1 and the finished tag
// at 0, so the first list counts as done when the finished tag reaches 1.
QZ_MACHBSS u32 sCurrentTag, sFinishedTag;
QZ_MACHBSS SNDSharedWork sSharedWork;
QZ_MACHBSS AlarmEntry sCallbackTable[SND_ALARM_NUM];
// The alarm firings come in on the link's game-side thread while the game
// sets and stops alarms: the table is read and written under this lock,
// and a handler runs outside it.
QzSpinLock sAlarmLock;
QZ_MACHBSS BOOL sInited;

// The acquire load keeps later reads of memory from moving ahead of the read of the tag.
u32 FinishTag() { return SNDi_SharedWork ? __atomic_load_n(&SNDi_SharedWork->finishCommandTag, __ATOMIC_ACQUIRE) : 0; }

// A zero word carries no list; it asks the driver to work on the lists it has now.
void RequestCommandProc() { PXI_SendWordByFifo(PXI_FIFO_TAG_SOUND, 0, 0); }

// Blocks while the pool is empty, and leaves the command in the reserve for a later flush.
void Push(u32 id, u64 a0 = 0, u64 a1 = 0, u64 a2 = 0, u64 a3 = 0) {
  SNDCommand *c = SND_AllocCommand(SND_COMMAND_BLOCK);
  if (!c) return;
  c->id = id;
  c->arg[0] = a0;
  c->arg[1] = a1;
  c->arg[2] = a2;
  c->arg[3] = a3;
  SND_PushCommand(c);
}

u64 Ptr(const void *p) { return (u64)(uintptr_t)p; }

void AlarmCallback(PXIFifoTag, u64 data, int) { SNDi_CallAlarmHandler((int)data); }

int Count(const SNDCommand *c) {
  int n = 0;
  for (; c; c = c->next) n++;
  return n;
}

}  // namespace

QZ_MACHBSS SNDSharedWork *SNDi_SharedWork;

extern "C" {

void SND_Init(void) {
  // A second run would relink the whole pool while commands are still in use.
  if (sInited) return;
  sInited = TRUE;
  SND_CommandInit();
  SND_AlarmInit();
}

void SND_CommandInit(void) {
  PXI_SetFifoRecvCallback(PXI_FIFO_TAG_SOUND, AlarmCallback);
  for (u32 i = 0; i < SND_COMMAND_NUM; i++) sCommandArray[i].next = i + 1 < SND_COMMAND_NUM ? &sCommandArray[i + 1] : nullptr;
  sFreeList = &sCommandArray[0];
  sFreeListEnd = &sCommandArray[SND_COMMAND_NUM - 1];
  sReserveList = sReserveListEnd = nullptr;
  sWaitingCommandListQueueWrite = sWaitingCommandListQueueRead = sWaitingCommandListCount = 0;
  sCurrentTag = 1;
  sFinishedTag = 0;
  SNDi_SharedWork = &sSharedWork;
  // Twelve bytes cover the finished tag and the player, channel and capture status words.
  std::memset(&sSharedWork, 0, 12);
  for (SNDPlayerVariables &p : sSharedWork.player) {
    p.tickCounter = 0;
    for (s16 &v : p.localVariable) v = -1;
  }
  for (s16 &v : sSharedWork.globalVariable) v = -1;
  // The driver can report a finished tag only once it knows this address, so this is the first
  // command sent.
  Push(SND_COMMAND_SHARED_WORK, Ptr(SNDi_SharedWork));
  SND_FlushCommand(SND_COMMAND_BLOCK);
}

void SND_AlarmInit(void) {
  sAlarmLock.lock();
  for (AlarmEntry &e : sCallbackTable) e = AlarmEntry{nullptr, nullptr, 0};
  sAlarmLock.unlock();
}

SNDCommand *SND_AllocCommand(u32 flags) {
  // Interrupts are off while the head is unlinked, so two callers can't take the same command.
  // Taking the last one clears the end pointer too, or the next append would link behind a command
  // in use.
  auto take = [] {
    OSIntrMode e = OS_DisableInterrupts();
    SNDCommand *c = sFreeList;
    if (c) {
      sFreeList = c->next;
      if (!sFreeList) sFreeListEnd = nullptr;
      c->next = nullptr;
    }
    OS_RestoreInterrupts(e);
    return c;
  };
  SNDCommand *c = take();
  if (c || !(flags & SND_COMMAND_BLOCK)) return c;
  // No command is out with the driver, so no reply could refill the pool; the reserve has to be
  // sent first. Otherwise lists already finished may be enough.
  if (SND_CountWaitingCommand() <= 0) {
    SND_FlushCommand(SND_COMMAND_BLOCK);
  } else {
    while (SND_RecvCommandReply(SND_COMMAND_NOBLOCK)) {
    }
    if ((c = take())) return c;
  }
  // The caller is about to wait, so the driver is asked not to leave the lists for later.
  RequestCommandProc();
  for (;;) {
    SND_RecvCommandReply(SND_COMMAND_BLOCK);
    if ((c = take())) return c;
  }
}

void SND_PushCommand(SNDCommand *c) {
  OSIntrMode e = OS_DisableInterrupts();
  // A command's old link must go, because the driver and the reply code follow next until null.
  c->next = nullptr;
  if (sReserveListEnd)
    sReserveListEnd->next = c;
  else
    sReserveList = c;
  sReserveListEnd = c;
  OS_RestoreInterrupts(e);
}

BOOL SND_FlushCommand(u32 flags) {
  OSIntrMode e = OS_DisableInterrupts();
  // An empty reserve uses no tag and counts as success.
  if (!sReserveList) {
    OS_RestoreInterrupts(e);
    return TRUE;
  }
  // Eight lists are already out. A caller that doesn't block gets FALSE and keeps its reserve; one
  // that blocks collects replies until a place is free.
  if (sWaitingCommandListCount >= (int)SND_PENDING_COMMAND_LIST_MAX) {
    if (!(flags & SND_COMMAND_BLOCK)) {
      OS_RestoreInterrupts(e);
      return FALSE;
    }
    while (sWaitingCommandListCount >= (int)SND_PENDING_COMMAND_LIST_MAX) SND_RecvCommandReply(SND_COMMAND_BLOCK);
    // The reserve may have been sent during the wait, so it is looked at again.
    if (!sReserveList) {
      OS_RestoreInterrupts(e);
      return TRUE;
    }
  }
  while (PXI_SendWordByFifo(PXI_FIFO_TAG_SOUND, Ptr(sReserveList), 0) < 0) {
    if (!(flags & SND_COMMAND_BLOCK)) {
      OS_RestoreInterrupts(e);
      return FALSE;
    }
    // The link refused the word. Interrupts come back on while other threads run and finished
    // lists are collected, so the reserve must be checked again before the next try.
    OS_RestoreInterrupts(e);
    sched_yield();
    while (SND_RecvCommandReply(SND_COMMAND_NOBLOCK)) {
    }
    e = OS_DisableInterrupts();
    if (!sReserveList) {
      OS_RestoreInterrupts(e);
      return TRUE;
    }
  }
  // Recorded after the send succeeded and before interrupts return, so the queue, the count and
  // the tag change together and match what the driver received.
  sWaitingCommandListQueue[sWaitingCommandListQueueWrite] = sReserveList;
  sWaitingCommandListQueueWrite = (sWaitingCommandListQueueWrite + 1) % (SND_PENDING_COMMAND_LIST_MAX + 1);
  sReserveList = sReserveListEnd = nullptr;
  sWaitingCommandListCount++;
  sCurrentTag++;
  OS_RestoreInterrupts(e);
  if (flags & SND_COMMAND_IMMEDIATE) RequestCommandProc();
  return TRUE;
}

const SNDCommand *SND_RecvCommandReply(u32 flags) {
  OSIntrMode e = OS_DisableInterrupts();
  // Equal tags mean no new list is finished. Each call collects one list: with the driver at 5 and
  // this side at 3, two calls return a list and a third returns null.
  if (sFinishedTag == FinishTag()) {
    if (!(flags & SND_COMMAND_BLOCK)) {
      OS_RestoreInterrupts(e);
      return nullptr;
    }
    for (int spins = 0; sFinishedTag == FinishTag(); spins++) {
      // Interrupts are on during the spin, and the pump gets the growing count so that it can tell
      // how long the wait has lasted.
      OS_RestoreInterrupts(e);
      SIM_Audio_WaitPump(spins);
      OS_SpinWait(100);
      e = OS_DisableInterrupts();
    }
  }
  // Lists finish in the order they were sent, so the oldest one is the finished one.
  SNDCommand *head = sWaitingCommandListQueue[sWaitingCommandListQueueRead];
  sWaitingCommandListQueueRead = (sWaitingCommandListQueueRead + 1) % (SND_PENDING_COMMAND_LIST_MAX + 1);
  SNDCommand *last = head;
  while (last && last->next) last = last->next;
  if (head) {
    // The whole list goes behind the free list in one step, so the commands used last are reused
    // last.
    if (sFreeListEnd)
      sFreeListEnd->next = head;
    else
      sFreeList = head;
    sFreeListEnd = last;
  }
  sWaitingCommandListCount--;
  // Goes up by one and is not copied from the shared tag, so further finished lists are still
  // collected by later calls.
  sFinishedTag++;
  OS_RestoreInterrupts(e);
  return head;
}

// With commands in the reserve this is the tag their flush will take. With an empty reserve it is
// the finished tag, on which a wait returns at once.
u32 SND_GetCurrentCommandTag(void) { return sReserveList ? sCurrentTag : sFinishedTag; }

BOOL SND_IsFinishedCommandTag(u32 tag) {
  const u32 f = sFinishedTag;
  // Handles wraparound: with f = 1 and tag = 0xFFFFFFFF the difference is negative as a signed
  // number, so the tag counts as past. With f = 2 and tag = 3 it is 1, and the tag is still to
  // come.
  if (f < tag) return (s32)(tag - f) < 0;
  return (s32)(f - tag) >= 0;
}

// Does not flush, so send the list that carries the tag first. Finished replies are collected
// before the driver is asked to hurry.
void SND_WaitForCommandProc(u32 tag) {
  if (SND_IsFinishedCommandTag(tag)) return;
  while (SND_RecvCommandReply(SND_COMMAND_NOBLOCK)) {
  }
  if (SND_IsFinishedCommandTag(tag)) return;
  RequestCommandProc();
  while (!SND_IsFinishedCommandTag(tag)) SND_RecvCommandReply(SND_COMMAND_BLOCK);
}

u32 SNDi_GetFinishedCommandTag(void) { return FinishTag(); }

int SND_CountFreeCommand(void) { return Count(sFreeList); }
int SND_CountReservedCommand(void) { return Count(sReserveList); }
// Whatever is neither free nor reserved counts as waiting, including a command that was allocated
// but not yet pushed: 256 - 200 - 16 = 40.
int SND_CountWaitingCommand(void) { return (int)SND_COMMAND_NUM - SND_CountFreeCommand() - SND_CountReservedCommand(); }

int SND_WaitForFreeCommand(int count) {
  int free = SND_CountFreeCommand();
  if (free >= count) return free;
  // Replies alone can't free enough, so the reserve is sent too. With 10 free, 46 waiting and 100
  // wanted, 56 falls short. The count must not exceed the pool's 256, or the loop below has no
  // end.
  if (free + SND_CountWaitingCommand() < count) {
    SND_FlushCommand(SND_COMMAND_BLOCK);
  } else {
    while (SND_RecvCommandReply(SND_COMMAND_NOBLOCK)) {
    }
    if ((free = SND_CountFreeCommand()) >= count) return free;
  }
  RequestCommandProc();
  do {
    SND_RecvCommandReply(SND_COMMAND_BLOCK);
  } while ((free = SND_CountFreeCommand()) < count);
  return free;
}

void SND_StartSeq(int player, const void *seq, u32 offset, const void *bank) {
  SNDi_MusicBeforeStart(player);
  Push(SND_COMMAND_START_SEQ, (u64)player, Ptr(seq), offset, Ptr(bank));
  // Comes after the push so that whatever it pushes stands behind the start command in the list.
  SNDi_MusicAfterStart(player);
}
void SND_StopSeq(int player) { Push(SND_COMMAND_STOP_SEQ, (u64)player); }
void SND_PrepareSeq(int player, const void *seq, u32 offset, const void *bank) {
  SNDi_MusicBeforeStart(player);
  Push(SND_COMMAND_PREPARE_SEQ, (u64)player, Ptr(seq), offset, Ptr(bank));
  SNDi_MusicAfterStart(player);
}
void SND_StartPreparedSeq(int player) { Push(SND_COMMAND_START_PREPARED_SEQ, (u64)player); }
void SND_PauseSeq(int player, BOOL flag) { Push(SND_COMMAND_PAUSE_SEQ, (u64)player, (u64)flag); }
void SNDi_SkipSeq(int player, u32 ticks) { Push(SND_COMMAND_SKIP_SEQ, (u64)player, ticks); }
void SNDi_SetPlayerParam(int player, u32 offset, u32 value, int size) {
  Push(SND_COMMAND_PLAYER_PARAM, (u64)player, offset, value, (u64)size);
}
void SNDi_SetTrackParam(int player, u32 trackMask, u32 offset, u32 value, int size) {
  // Five values share four arguments, so the size goes above bit 24 of the player: player 3 with
  // size 2 becomes 0x02000003.
  Push(SND_COMMAND_TRACK_PARAM, (u64)(u32)player | (u64)(u32)size << 24, trackMask, offset, value);
}
// The setters from here to SND_SetTrackModSpeed name driver fields by byte offset and size, so a
// change to the driver's records must be repeated here.
void SND_SetPlayerVolume(int player, int volume) { SNDi_SetPlayerParam(player, 6, (u32)volume, 2); }
void SND_SetPlayerChannelPriority(int player, int priority) { SNDi_SetPlayerParam(player, 4, (u32)priority, 1); }
void SND_SetTrackVolume(int player, u32 mask, int v) { SNDi_SetTrackParam(player, mask, 10, (u32)v, 2); }
void SND_SetTrackPitch(int player, u32 mask, int v) { SNDi_SetTrackParam(player, mask, 12, (u32)v, 2); }
void SND_SetTrackPan(int player, u32 mask, int v) { SNDi_SetTrackParam(player, mask, 9, (u32)v, 1); }
void SND_SetTrackPanRange(int player, u32 mask, int v) { SNDi_SetTrackParam(player, mask, 1, (u32)v, 1); }
void SND_SetTrackModDepth(int player, u32 mask, int v) { SNDi_SetTrackParam(player, mask, 26, (u32)v, 1); }
void SND_SetTrackModSpeed(int player, u32 mask, int v) { SNDi_SetTrackParam(player, mask, 25, (u32)v, 1); }
void SND_SetTrackMute(int player, u32 mask, BOOL flag) { SND_SetTrackMuteEx(player, mask, flag ? 3 : 0); }
void SND_SetTrackMuteEx(int player, u32 mask, int mode) { Push(SND_COMMAND_MUTE_TRACK, (u64)player, mask, (u64)mode); }
void SND_SetTrackAllocatableChannel(int player, u32 mask, u32 channelMask) {
  Push(SND_COMMAND_ALLOCATABLE_CHANNEL, (u64)player, mask, channelMask);
}
void SND_SetPlayerLocalVariable(int player, int index, s16 value) {
  // Passing through s64 keeps the sign: -1 arrives as all ones, and its low 16 bits are still -1.
  Push(SND_COMMAND_PLAYER_LOCAL_VAR, (u64)player, (u64)index, (u64)(s64)value);
}
void SND_SetPlayerGlobalVariable(int index, s16 value) {
  Push(SND_COMMAND_PLAYER_GLOBAL_VAR, (u64)index, (u64)(s64)value);
}
void SND_StartTimer(u32 channelMask, u32 captureMask, u32 alarmMask, u32 flags) {
  Push(SND_COMMAND_START_TIMER, channelMask, captureMask, alarmMask, flags);
}
void SND_StopTimer(u32 channelMask, u32 captureMask, u32 alarmMask, u32 flags) {
  for (int a = 0; a < (int)SND_ALARM_NUM; a++)
    if (alarmMask & (1u << a)) SNDi_IncAlarmId(a);
  Push(SND_COMMAND_STOP_TIMER, channelMask, captureMask, alarmMask, flags);
}
void SND_SetupChannelPcm(int channel, int format, const void *data, int repeat, int loopBegin, int loopLength,
                         int volume, int shift, int timer, int pan) {
  // Volume sits from bit 24, shift at 22 and the loop length in the low 22 bits: 100, 2 and 5 give
  // 0x64800005. The last argument packs repeat, format, pan and loop start the same way, so values
  // beyond their fields would spill into the neighbours.
  Push(SND_COMMAND_SETUP_CHANNEL_PCM, (u64)(u32)channel | (u64)(u16)timer << 16, Ptr(data),
       (u64)(u32)volume << 24 | (u64)(u32)shift << 22 | ((u32)loopLength & 0x3FFFFF),
       (u64)(u32)repeat << 26 | (u64)(u32)format << 24 | (u64)(u32)pan << 16 | (u16)loopBegin);
}
void SND_SetupChannelPsg(int channel, int duty, int volume, int shift, int timer, int pan) {
  // Volume and shift share a word, 100 and 2 giving 0x264; pan takes the low byte of the next and
  // the timer the 24 bits above it.
  Push(SND_COMMAND_SETUP_CHANNEL_PSG, (u64)channel, (u64)(u32)(volume | shift << 8),
       (u64)(u32)pan | (u64)((u32)timer & 0xFFFFFF) << 8, (u64)duty);
}
void SND_SetupChannelNoise(int channel, int volume, int shift, int timer, int pan) {
  Push(SND_COMMAND_SETUP_CHANNEL_NOISE, (u64)channel, (u64)(u32)(volume | shift << 8),
       (u64)(u32)pan | (u64)((u32)timer & 0xFFFFFF) << 8);
}
void SND_SetupCapture(int unit, int format, void *destination, u32 length, BOOL repeat, int option1, int option2) {
  // The five one-bit options are masked and packed from bit 31 down to bit 27.
  Push(SND_COMMAND_SETUP_CAPTURE, Ptr(destination), length,
       (u64)((u32)(unit & 1) << 31 | (u32)(format & 1) << 30 | (u32)(repeat & 1) << 29 | (u32)(option1 & 1) << 28 |
             (u32)(option2 & 1) << 27));
}
void SND_SetupAlarm(int alarm, u32 tick, u32 period, SNDAlarmHandler handler, void *arg) {
  // The handler is stored first because the command must carry the new id, which the firing brings
  // back.
  const u8 id = SNDi_SetAlarmHandler(alarm, handler, arg);
  Push(SND_COMMAND_SETUP_ALARM, (u64)alarm, tick, period, id);
}
void SND_SetChannelTimer(u32 mask, int timer) { Push(SND_COMMAND_CHANNEL_TIMER, mask, (u64)timer); }
void SND_SetChannelVolume(u32 mask, int volume, int shift) {
  Push(SND_COMMAND_CHANNEL_VOLUME, mask, (u64)volume, (u64)shift);
}
void SND_SetChannelPan(u32 mask, int pan) { Push(SND_COMMAND_CHANNEL_PAN, mask, (u64)pan); }
void SNDi_SetSurroundDecay(int decay) { Push(SND_COMMAND_SURROUND_DECAY, (u64)decay); }
void SND_SetMasterVolume(int volume) { Push(SND_COMMAND_MASTER_VOLUME, (u64)volume); }
void SND_SetMasterPan(int pan) { Push(SND_COMMAND_MASTER_PAN, (u64)pan); }
// All ones stands for no master pan.
void SND_ResetMasterPan(void) { Push(SND_COMMAND_MASTER_PAN, (u64)-1); }
void SND_SetOutputSelector(int left, int right, int channel1Out, int channel3Out) {
  Push(SND_COMMAND_OUTPUT_SELECTOR, (u64)left, (u64)right, (u64)channel1Out, (u64)channel3Out);
}
void SND_LockChannel(u32 mask, u32 flags) { Push(SND_COMMAND_LOCK_CHANNEL, mask, flags); }
void SND_UnlockChannel(u32 mask, u32 flags) { Push(SND_COMMAND_UNLOCK_CHANNEL, mask, flags); }
void SND_StopUnlockedChannel(u32 mask, u32 flags) { Push(SND_COMMAND_STOP_UNLOCKED_CHANNEL, mask, flags); }
void SND_InvalidateSeqData(const void *start, const void *end) { Push(SND_COMMAND_INVALIDATE_SEQ, Ptr(start), Ptr(end)); }
void SND_InvalidateBankData(const void *start, const void *end) {
  Push(SND_COMMAND_INVALIDATE_BANK, Ptr(start), Ptr(end));
}
void SND_InvalidateWaveData(const void *start, const void *end) {
  Push(SND_COMMAND_INVALIDATE_WAVE, Ptr(start), Ptr(end));
}
void SND_ReadDriverInfo(void *info) { Push(SND_COMMAND_READ_DRIVER_INFO, Ptr(info)); }

u8 SNDi_SetAlarmHandler(int alarm, SNDAlarmHandler handler, void *arg) {
  if ((u32)alarm >= SND_ALARM_NUM) return 0;
  sAlarmLock.lock();
  AlarmEntry &e = sCallbackTable[alarm];
  e.handler = handler;
  e.arg = arg;
  // The byte wraps from 255 to 0; what counts is that it differs from the id of the setting
  // before.
  const u8 id = ++e.id;
  sAlarmLock.unlock();
  return id;
}

void SNDi_IncAlarmId(int alarm) {
  if ((u32)alarm >= SND_ALARM_NUM) return;
  sAlarmLock.lock();
  // Handler and argument stay in the table; the changed id alone silences earlier firings.
  sCallbackTable[alarm].id++;
  sAlarmLock.unlock();
}

void SNDi_CallAlarmHandler(int word) {
  // The word 0x0502 means alarm 2 with id 5.
  const u32 n = (u32)word & 0xFF;
  if (n >= SND_ALARM_NUM) return;
  sAlarmLock.lock();
  // The entry is copied under the lock and used after it, so a handler can set or stop alarms
  // without waiting for a lock its own thread holds.
  const AlarmEntry e = sCallbackTable[n];
  sAlarmLock.unlock();
  if ((((u32)word >> 8) & 0xFF) == e.id && e.handler) e.handler(e.arg);
}

// The second processor's side updates the status words while the game
// reads them.
u32 SND_GetPlayerStatus(void) {
  // Returns 0 as long as there is no shared block, so it may be asked before SND_Init.
  return SNDi_SharedWork ? __atomic_load_n(&SNDi_SharedWork->playerStatus, __ATOMIC_ACQUIRE) : 0;
}
u16 SND_GetChannelStatus(void) {
  return SNDi_SharedWork ? __atomic_load_n(&SNDi_SharedWork->channelStatus, __ATOMIC_ACQUIRE) : 0;
}
u16 SND_GetCaptureStatus(void) {
  return SNDi_SharedWork ? __atomic_load_n(&SNDi_SharedWork->captureStatus, __ATOMIC_ACQUIRE) : 0;
}
u32 SND_GetPlayerTickCounter(int player) {
  return SNDi_SharedWork && (u32)player < 16 ? SNDi_SharedWork->player[player].tickCounter : 0;
}
s16 SND_GetPlayerLocalVariable(int player, int index) {
  return SNDi_SharedWork && (u32)player < 16 && (u32)index < 16 ? SNDi_SharedWork->player[player].localVariable[index]
                                                                 : 0;
}
s16 SND_GetPlayerGlobalVariable(int index) {
  return SNDi_SharedWork && (u32)index < 16 ? SNDi_SharedWork->globalVariable[index] : 0;
}

static int Scaled(int volume, int shift) {
  // The four divider steps as multipliers: volume 127 gives 2032, 1016, 508 and 127.
  static const int kMul[4] = {16, 8, 4, 1};
  return volume * kMul[shift & 3];
}

BOOL SND_ReadChannelInfo(const void *info, int channel, SNDChannelInfo *out) {
  if (!info || (u32)channel >= 16) return FALSE;
  const u8 *b = (const u8 *)info;
  u32 lock;
  std::memcpy(&lock, b + SND_DRIVER_INFO_LOCK, 4);
  // A locked channel is out of the driver's hands, so its state comes from the copied control
  // word: active in bit 31, volume in the low seven bits, shift from bit 8 and pan from bit 16.
  if (lock & (1u << channel)) {
    u32 cnt;
    std::memcpy(&cnt, b + SND_DRIVER_INFO_CONTROL + 4 * channel, 4);
    out->flags = (u8)(2 | (cnt >> 31));
    out->volume = (u16)Scaled((int)(cnt & 0x7F), (int)((cnt >> 8) & 3));
    out->pan = (u8)((cnt >> 16) & 0x7F);
    return TRUE;
  }
  const u8 *ch = b + 104 * channel;
  out->flags = (u8)(ch[3] & 1);
  out->envStatus = ch[2];
  out->volume = (u16)Scaled(ch[36], ch[37]);
  out->pan = ch[35];
  return TRUE;
}

BOOL SND_ReadPlayerInfo(const void *info, int player, SNDPlayerInfo *out) {
  if (!info || (u32)player >= 16) return FALSE;
  const u8 *p = (const u8 *)info + SND_DRIVER_INFO_PLAYERS + 40 * player;
  // Bit 2 of the driver's flags moves to bit 1: flags of 5 become 3, active and paused.
  out->flags = (u8)((p[0] & 1) | ((p[0] >> 2) & 1) << 1);
  out->trackBitMask = 0;
  for (int s = 0; s < 16; s++)
    if (p[8 + s] != 255) out->trackBitMask |= (u16)(1u << s);
  std::memcpy(&out->tempo, p + 24, 2);
  out->volume = p[5];
  return TRUE;
}

BOOL SND_ReadTrackInfo(const void *info, int player, int slot, SNDTrackInfo *out) {
  if (!info || (u32)player >= 16 || (u32)slot >= 16) return FALSE;
  const u8 *b = (const u8 *)info;
  const u8 n = b[SND_DRIVER_INFO_PLAYERS + 40 * player + 8 + slot];
  // 255 marks an empty slot, and there are 32 track records.
  if (n == 255 || n >= 32) return FALSE;
  const u8 *t = b + SND_DRIVER_INFO_TRACKS + 96 * n;
  std::memcpy(&out->prgNo, t + 2, 2);
  out->volume = t[4];
  out->volume2 = t[5];
  out->pitchBend = (s8)t[6];
  out->bendRange = t[7];
  // Moves the signed pan to the 0 to 127 scale, so 0 becomes 64.
  out->pan = (u8)((s8)t[8] + 64);
  out->transpose = (s8)t[19];
  u64 work, link;
  // The links in the copy are still addresses in the driver's memory. Taking away the address its
  // channel records had gives the place in the copy: 208 bytes in is record 2.
  std::memcpy(&work, b + SND_DRIVER_INFO_WORK, 8);
  std::memcpy(&link, t + 88, 8);
  out->chCount = 0;
  // The guard ends a chain that loops and keeps the count within the 16 places of channel.
  for (int guard = 0; link && guard < 16; guard++) {
    const u64 off = link - work;
    if (link < work || off + 104 > 104 * 16) break;  // a link outside the copied records
    const u8 *ch = b + off;
    out->channel[out->chCount++] = ch[0];
    std::memcpy(&link, ch + 96, 8);
  }
  return TRUE;
}

void SND_CreateThread(u32) {}
BOOL SND_SetThreadPriority(u32) { return TRUE; }

}  // extern "C"
