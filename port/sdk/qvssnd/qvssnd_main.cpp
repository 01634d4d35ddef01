// What the whole library shares: start-up, the frame step, master volume,
// the sleep hooks, the driver's double-buffered snapshot, the channels,
// capture units and alarms it takes for itself, and the linear fader.
#include "base/machine_mem.h"
#include "os/os_init.h"
#include "pm/pm.h"
#include "qvssnd/qvssnd.h"
#include "snd/snd.h"

// Indexed by a volume of 0 to 127; both conversions clamp to that range before they read it.
QZ_MACHDATA s16 SNDi_DecibelTable[128];

namespace {

QZ_MACHBSS BOOL sInitialized;
QZ_MACHBSS u32 sChannelLock;
QZ_MACHBSS u32 sCaptureLock;
QZ_MACHBSS u32 sAlarmLock;
// One buffer is read while the driver fills the other. The alignment keeps cache invalidation off
// neighbouring data.
alignas(32) QZ_MACHBSS u8 sDriverInfo[2][SND_DRIVER_INFO_SIZE];
// The buffer readers may use, or -1 until a first snapshot has arrived.
QZ_MACHBSS s8 sCurDriverInfo;
QZ_MACHBSS BOOL sDriverInfoFirstFlag;
QZ_MACHBSS u32 sDriverInfoCommandTag;
QZ_MACHBSS PMSleepCallbackInfo sPreSleepCallback;
QZ_MACHBSS PMSleepCallbackInfo sPostSleepCallback;

void DrainReplies() {
  while (SND_RecvCommandReply(SND_COMMAND_NOBLOCK)) {
  }
}

// The capture part goes first, so that anything it queues is also carried out before the machine
// sleeps.
void BeginSleep(void *) {
  QVSi_SndCaptureBeginSleep();
  const u32 tag = SND_GetCurrentCommandTag();
  SND_FlushCommand(SND_COMMAND_BLOCK);
  SND_WaitForCommandProc(tag);
}

void EndSleep(void *) { QVSi_SndCaptureEndSleep(); }

const void *Snapshot() { return sCurDriverInfo < 0 ? nullptr : sDriverInfo[sCurDriverInfo]; }

}  // namespace

extern "C" {

void QVS_SndInit(void) {
  if (sInitialized) return;
  sInitialized = TRUE;
  SND_Init();
  sPreSleepCallback = PMSleepCallbackInfo{BeginSleep, nullptr, 0, nullptr};
  sPostSleepCallback = PMSleepCallbackInfo{EndSleep, nullptr, 0, nullptr};
  // Prepended before sleep and appended after it, so the library's hooks run ahead of those
  // already registered on the way down and after them on the way up.
  PM_PrependPreSleepCallback(&sPreSleepCallback);
  PM_AppendPostSleepCallback(&sPostSleepCallback);
  QVSi_SndInitResourceMgr();
  QVSi_SndCaptureInit();
  QVSi_SndPlayerInit();
  sCurDriverInfo = -1;
  sDriverInfoFirstFlag = TRUE;
}

// Called once a frame. The flush comes last to send what the steps above queued, without waiting
// for the driver.
void QVS_SndMain(void) {
  DrainReplies();
  QVSi_SndPlayerMain();
  QVSi_SndCaptureMain();
  QVSi_SndArcStrmMain();
  SND_FlushCommand(SND_COMMAND_NOBLOCK);
}

void QVS_SndSetMasterVolume(int volume) { SND_SetMasterVolume(volume); }

void QVS_SndSetMonoFlag(BOOL flag) {
  if (flag)
    SND_SetMasterPan(64);
  else
    SND_ResetMasterPan();
}

// The first call only requests buffer 0 and returns FALSE. Once that is done, the next requests
// buffer 1, makes 0 current and returns TRUE; after that the roles alternate. While a request is
// pending, the old snapshot stays current.
BOOL QVS_SndUpdateDriverInfo(void) {
  if (sDriverInfoFirstFlag) {
    SND_ReadDriverInfo(sDriverInfo[0]);
    sDriverInfoCommandTag = SND_GetCurrentCommandTag();
    sDriverInfoFirstFlag = FALSE;
    return FALSE;
  }
  DrainReplies();
  if (!SND_IsFinishedCommandTag(sDriverInfoCommandTag)) return FALSE;
  if (sCurDriverInfo == -1) sCurDriverInfo = 1;
  SND_ReadDriverInfo(sDriverInfo[sCurDriverInfo]);
  sDriverInfoCommandTag = SND_GetCurrentCommandTag();
  sCurDriverInfo = (s8)(1 - sCurDriverInfo);
  // The driver wrote this buffer in main memory, so stale cache lines must go before it is read.
  DC_InvalidateRange(sDriverInfo[sCurDriverInfo], SND_DRIVER_INFO_SIZE);
  SND_FlushCommand(SND_COMMAND_NOBLOCK);
  return TRUE;
}

BOOL QVS_SndReadDriverChannelInfo(int channel, SNDChannelInfo *out) {
  const void *s = Snapshot();
  return s ? SND_ReadChannelInfo(s, channel, out) : FALSE;
}

BOOL QVSi_SndReadDriverTrackInfo(int driverPlayer, int track, SNDTrackInfo *out) {
  const void *s = Snapshot();
  return s ? SND_ReadTrackInfo(s, driverPlayer, track, out) : FALSE;
}

void QVSi_SndInitResourceMgr(void) { sChannelLock = sCaptureLock = sAlarmLock = 0; }

// All or nothing: asking for 0x3 while channel 0 is held fails and leaves channel 1 free.
BOOL QVS_SndLockChannel(u32 mask) {
  if (mask == 0) return TRUE;
  if (sChannelLock & mask) return FALSE;
  SND_LockChannel(mask, 0);
  sChannelLock |= mask;
  return TRUE;
}

void QVS_SndUnlockChannel(u32 mask) {
  if (mask == 0) return;
  SND_UnlockChannel(mask, 0);
  sChannelLock &= ~mask;
}

// Bookkeeping only; unlike the channel lock, no command goes to the driver.
BOOL QVS_SndLockCapture(u32 mask) {
  if (mask == 0) return TRUE;
  if (sCaptureLock & mask) return FALSE;
  sCaptureLock |= mask;
  return TRUE;
}

void QVS_SndUnlockCapture(u32 mask) { sCaptureLock &= ~mask; }

// Gives the lowest free alarm, or -1 when all are taken.
int QVS_SndAllocAlarm(void) {
  for (int i = 0; i < (int)SND_ALARM_NUM; i++)
    if (!(sAlarmLock & 1u << i)) {
      sAlarmLock |= 1u << i;
      return i;
    }
  return -1;
}

void QVS_SndFreeAlarm(int alarm) {
  // The cast makes a negative number huge, so the -1 of a failed allocation is ignored.
  if ((u32)alarm < SND_ALARM_NUM) sAlarmLock &= ~(1u << alarm);
}

void QVSi_SndFaderInit(QVS_SndFader *f) { *f = QVS_SndFader{}; }

void QVSi_SndFaderSet(QVS_SndFader *f, s32 target, s32 frames) {
  // Read before the other fields change, so a new fade starts from wherever the running one
  // stands.
  f->origin = QVSi_SndFaderGet(f);
  f->target = target;
  f->frames = frames;
  f->counter = 0;
}

s32 QVSi_SndFaderGet(const QVS_SndFader *f) {
  // From 0 to 0x7F00 over 10 frames, counter 5 gives 0x3F80. The branch is reached only with
  // frames above the counter, so there is no division by zero, and the product is taken in 64 bits
  // to avoid overflow.
  if (f->counter < f->frames) return f->origin + (s32)((s64)(f->target - f->origin) * f->counter / f->frames);
  return f->target;
}

void QVSi_SndFaderUpdate(QVS_SndFader *f) {
  if (f->counter < f->frames) f->counter++;
}

BOOL QVSi_SndFaderIsFinished(const QVS_SndFader *f) { return f->counter >= f->frames; }

s16 SND_CalcDecibel(int volume) { return SNDi_DecibelTable[volume < 0 ? 0 : volume > 127 ? 127 : volume]; }

}  // extern "C"
