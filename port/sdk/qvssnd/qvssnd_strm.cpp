// Sound streams: locked channels loop over one ring each, and a driver
// alarm a block hands the block just played to the caller's callback to
// refill. The block callback runs on the sound path's alarm thread.
#include <cstddef>

#include "base/machine_mem.h"
#include "os/os_init.h"
#include "os/os_thread.h"
#include "qvssnd/qvssnd.h"
#include "sim7/snd7.h"
#include "snd/snd.h"

namespace {

enum : int { kRepeatLoop = 1, kChannels = 16 };

// Indexed by hardware channel number, not by a channel's position in its stream; QVS_SndStrmSetup
// fills the entry and StrmCallback reads the ring from it.
struct StrmChannel {
  void *ring;
  int volumeOffset;
};

QZ_MACHBSS BOOL sStrmListInit;
QZ_MACHBSS FndList sStrmList;
QZ_MACHBSS StrmChannel sStrmChannel[kChannels];
// One array serves every stream, so the pointers a callback receives hold only until the next
// block is handed out.
QZ_MACHBSS void *sBufPtr[kChannels];

// Hands out the current block to the callback and moves on.
void StrmCallback(QVS_SndStrm *s, int status) {
  // In bytes: a ring of 4992 with 4 intervals gives blocks of 1248, and block 2 starts 2496 bytes
  // into each channel's ring.
  const u32 length = s->ringSize / s->interval;
  for (int i = 0; i < s->numChannels; i++)
    sBufPtr[i] = (u8 *)sStrmChannel[s->channelNo[i]].ring + length * (u32)s->curBlock;
  s->callback(status, s->numChannels, sBufPtr, length, (int)s->format, s->arg);
  // Moves on only after the callback has returned, and wraps to 0 after the last block.
  if (++s->curBlock >= (int)s->interval) s->curBlock = 0;
}

void AlarmCallback(void *arg) { StrmCallback((QVS_SndStrm *)arg, 1); }

// The tag is read before the flush, so it names the list that still holds the caller's commands;
// the wait then covers those commands.
void WaitDriver() {
  const u32 tag = SND_GetCurrentCommandTag();
  SND_FlushCommand(SND_COMMAND_BLOCK);
  SND_WaitForCommandProc(tag);
}

void BeginSleep(void *arg) {
  QVS_SndStrm *s = (QVS_SndStrm *)arg;
  if (!(s->flags & QVS_SND_STRM_STARTED)) return;
  SND_StopTimer(s->chBitMask, 0, 1u << s->alarmNo, 0);
  WaitDriver();
}

// With 4 intervals and curBlock at 3, one pass fills block 3 and wraps to 0, which is where both
// the channels and the next alarm begin.
void EndSleep(void *arg) {
  QVS_SndStrm *s = (QVS_SndStrm *)arg;
  if (!(s->flags & QVS_SND_STRM_STARTED)) return;
  // The channels restart at block 0: refill the rings up to their end.
  const OSIntrMode e = OS_DisableInterrupts();
  while (s->curBlock != 0) StrmCallback(s, 1);
  OS_RestoreInterrupts(e);
  SND_StartTimer(s->chBitMask, 0, 1u << s->alarmNo, 0);
}

}  // namespace

extern "C" {

// The sleep records carry the stream's own address, so the stream must not move while they are
// registered.
void QVS_SndStrmInit(QVS_SndStrm *s) {
  if (!sStrmListInit) {
    QVS_FndInitList(&sStrmList, (u16)offsetof(QVS_SndStrm, link));
    sStrmListInit = TRUE;
  }
  s->preSleep = PMSleepCallbackInfo{BeginSleep, s, 0, nullptr};
  s->postSleep = PMSleepCallbackInfo{EndSleep, s, 0, nullptr};
  s->chBitMask = 0;
  s->numChannels = 0;
  s->flags = 0;
}

// Channels {4, 5} give mask 0x30. All numbers are checked before the lock, so a FALSE return
// leaves the stream's fields as they were.
BOOL QVS_SndStrmAllocChannel(QVS_SndStrm *s, int count, const u8 *channels) {
  if (count < 0 || count > kChannels) return FALSE;
  u32 mask = 0;
  for (int i = 0; i < count; i++) {
    if (channels[i] >= kChannels) return FALSE;
    mask |= 1u << channels[i];
  }
  if (!QVS_SndLockChannel(mask)) return FALSE;
  for (int i = 0; i < count; i++) s->channelNo[i] = channels[i];
  s->numChannels = count;
  s->chBitMask = mask;
  return TRUE;
}

void QVS_SndStrmFreeChannel(QVS_SndStrm *s) {
  if (!s->chBitMask) return;
  QVS_SndUnlockChannel(s->chBitMask);
  s->chBitMask = 0;
  s->numChannels = 0;
}

// With 10000 bytes, 4 intervals and 2 channels, the unit is 128, 10000 / 256 gives 39, and each
// ring gets 39 * 128 = 4992 bytes; the last 16 bytes stay unused.
BOOL QVS_SndStrmSetup(QVS_SndStrm *s, u32 format, void *buffer, u32 bufferSize, int timer, int interval,
                      QVS_SndStrmCallback callback, void *arg) {
  // Comes before the checks, so a setup that then fails still leaves the earlier one stopped and
  // its alarm released.
  if (s->flags & QVS_SND_STRM_SETUP) QVS_SndStrmStop(s);
  // Each channel's share cut to whole blocks of 32-byte multiples; no
  // interval, no channels or a share smaller than one block set up nothing.
  if (interval <= 0 || s->numChannels <= 0) return FALSE;
  const u32 unit = (u32)interval * 32;
  const u32 ringSize = bufferSize / (unit * (u32)s->numChannels) * unit;
  if (ringSize == 0) return FALSE;
  const u32 samples = format == 1 ? ringSize / 2 : ringSize;
  // Timer 512 and 2496 samples over 4 intervals give 319488 ticks a block. The product is taken in
  // 64 bits because it can outgrow 32.
  const u32 period = (u32)((u64)(u32)timer * samples / (u32)interval);
  // Taken after the size checks, so none of the failing returns leaves an alarm allocated.
  const int alarm = QVS_SndAllocAlarm();
  if (alarm < 0) return FALSE;
  s->ringSize = ringSize;
  for (int i = 0; i < s->numChannels; i++) {
    const int c = s->channelNo[i];
    sStrmChannel[c].ring = (u8 *)buffer + (u32)i * ringSize;
    sStrmChannel[c].volumeOffset = 0;
    // The loop length counts 32-bit words: 4992 bytes are 1248.
    SND_SetupChannelPcm(c, (int)format, sStrmChannel[c].ring, kRepeatLoop, 0, (int)(ringSize / 4), 127, 0, timer * 32,
                        64);
  }
  s->alarmNo = alarm;
  SND_SetupAlarm(alarm, period, period, AlarmCallback, s);
  QVS_FndAppendListObject(&sStrmList, s);
  s->format = format;
  s->interval = (u32)interval;
  s->callback = callback;
  s->arg = arg;
  s->curBlock = 0;
  s->volume = 0;
  s->flags |= QVS_SND_STRM_SETUP;
  // The first fill: every ring whole, as one block.
  const OSIntrMode e = OS_DisableInterrupts();
  // An interval of 1 makes StrmCallback take the whole ring as block 0 and wrap curBlock straight
  // back to 0. Status 0 tells the callback this is the first fill.
  s->interval = 1;
  StrmCallback(s, 0);
  s->interval = (u32)interval;
  OS_RestoreInterrupts(e);
  return TRUE;
}

// Needs a stream that is set up, since alarmNo comes from there. Channels and alarm start in one
// command, which keeps the alarm in step with the rings.
void QVS_SndStrmStart(QVS_SndStrm *s) {
  SND_StartTimer(s->chBitMask, 0, 1u << s->alarmNo, 0);
  if (s->flags & QVS_SND_STRM_STARTED) return;
  PM_PrependPreSleepCallback(&s->preSleep);
  PM_AppendPostSleepCallback(&s->postSleep);
  s->flags |= QVS_SND_STRM_STARTED;
}

// The driver must have taken the stop before the alarm is freed, or another owner could get an
// alarm that still runs. The channels stay locked until QVS_SndStrmFreeChannel.
void QVS_SndStrmStop(QVS_SndStrm *s) {
  if (!(s->flags & QVS_SND_STRM_SETUP)) return;
  if (s->flags & QVS_SND_STRM_STARTED) {
    SND_StopTimer(s->chBitMask, 0, 1u << s->alarmNo, 0);
    PM_DeletePreSleepCallback(&s->preSleep);
    PM_DeletePostSleepCallback(&s->postSleep);
    s->flags &= (u8)~QVS_SND_STRM_STARTED;
    WaitDriver();
  }
  QVS_SndFreeAlarm(s->alarmNo);
  QVS_FndRemoveListObject(&sStrmList, s);
  s->flags &= (u8)~QVS_SND_STRM_SETUP;
}

void QVS_SndStrmSetVolume(QVS_SndStrm *s, int volume) {
  s->volume = volume;
  for (int i = 0; i < s->numChannels; i++) {
    const int c = s->channelNo[i];
    // The result packs two values: the low byte is the volume, the high byte the shift passed
    // beside it.
    const u16 v = SND_CalcChannelVolume(volume + sStrmChannel[c].volumeOffset);
    SND_SetChannelVolume(1u << c, v & 0xFF, v >> 8);
  }
}

// The index is the position in the stream's channel list; one out of range is ignored.
void QVS_SndStrmSetChannelPan(QVS_SndStrm *s, int index, int pan) {
  if (index >= 0 && index < s->numChannels) SND_SetChannelPan(1u << s->channelNo[index], pan);
}

}  // extern "C"
