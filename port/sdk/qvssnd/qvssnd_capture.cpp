// Capture reverb and the capture effect. Both record the mix with the two
// capture units into one buffer a side and play it back on channels 1 and
// 3: into the mix at a reverb volume, or, for the effect, straight to the
// outputs after a game callback has worked on each recorded part on a
// thread of its own.
#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "os/os_init.h"
#include "os/os_sync.h"
#include "os/os_thread.h"
#include "qvssnd/qvssnd.h"
#include "host/host_services.h"
#include "snd/snd.h"

namespace {

// 0x0A is bits 1 and 3, for channels 1 and 3; the capture mask 3 is both units.
enum : u32 { kChannelMask = 0x0A, kCaptureMask = 3, kStackSize = 4096, kThreadPrio = 4, kMessages = 8 };
enum : int { kReverb = 0, kEffect = 1, kRepeatLoop = 1 };
constexpr u32 kClock = 16756991;

// The single state shared by reverb and effect. `active` lets only one of them run at a time, and
// `kind` tells which.
struct CapParam {
  u32 active;
  u32 kind;
  u32 format;
  u8 *left;
  u8 *right;
  u32 size;
  int sampleRate;
  // Byte offset, on either side, of the part the effect callback gets next.
  u32 position;
  u32 lockedChannels;
  u32 timerChannels;
  u32 captureMask;
  // Stays at -1 for reverb, which needs no alarm; AlarmBit then gives an empty mask.
  int alarm;
  QVS_SndCaptureEffectCallback callback;
  void *arg;
  u32 interval;
  QVS_SndFader fader;
  int stopAfterFade;
  int volume;
};

QZ_MACHBSS CapParam sCapParam;
QZ_MACHBSS BOOL sCaptureThreadFlag;
QZ_MACHBSS OS_MessageQueue sMesgQ;
QZ_MACHBSS OSMessage sMesgBuf[kMessages];
QZ_MACHBSS OS_Thread sCaptureThread;
QZ_MACHBSS u64 sCaptureThreadStack[kStackSize / 8];

u32 AlarmBit() { return sCapParam.alarm >= 0 ? 1u << sCapParam.alarm : 0; }

// The tag is taken before the flush, so the wait covers the commands flushed here.
void WaitDriver() {
  const u32 tag = SND_GetCurrentCommandTag();
  SND_FlushCommand(SND_COMMAND_BLOCK);
  SND_WaitForCommandProc(tag);
}

// Takes everything or nothing: each failure returns what was already locked, in reverse order.
bool LockCapture(bool withAlarm) {
  if (sCapParam.active) return false;
  if (!QVS_SndLockChannel(kChannelMask)) return false;
  if (!QVS_SndLockCapture(kCaptureMask)) {
    QVS_SndUnlockChannel(kChannelMask);
    return false;
  }
  int alarm = -1;
  if (withAlarm) {
    alarm = QVS_SndAllocAlarm();
    if (alarm < 0) {
      QVS_SndUnlockCapture(kCaptureMask);
      QVS_SndUnlockChannel(kChannelMask);
      return false;
    }
  }
  sCapParam.lockedChannels = kChannelMask;
  sCapParam.timerChannels = kChannelMask;
  sCapParam.captureMask = kCaptureMask;
  sCapParam.alarm = alarm;
  return true;
}

// Playback begins along with recording, so old contents would be heard on the first round.
void ClearBuffers() {
  for (u8 *b : {sCapParam.left, sCapParam.right}) {
    std::memset(b, 0, sCapParam.size);
    DC_FlushRange(b, sCapParam.size);
  }
}

void SetupCapture(u8 *buffer, u32 size, u32 format, int sampleRate, int volume) {
  // Clock ticks for one sample: at 32000 Hz, 16756991 / 32000 = 523.
  const int timer = (int)(kClock / (u32)sampleRate);
  sCapParam.format = format;
  sCapParam.sampleRate = sampleRate;
  sCapParam.left = buffer;
  // `size` is the bytes of one side, so the buffer must hold twice that, with the right side
  // directly after the left. The lengths below are in 4-byte words.
  sCapParam.right = buffer + size;
  sCapParam.size = size;
  sCapParam.position = 0;
  ClearBuffers();
  const int pcm = format == 1 ? 1 : 0;
  SND_SetupChannelPcm(1, pcm, sCapParam.left, kRepeatLoop, 0, (int)(size / 4), volume, 0, timer, 0);
  SND_SetupChannelPcm(3, pcm, sCapParam.right, kRepeatLoop, 0, (int)(size / 4), volume, 0, timer, 127);
  // The capture units code the format the other way round.
  const int cap = format == 1 ? 0 : 1;
  SND_SetupCapture(0, cap, sCapParam.left, size / 4, TRUE, 0, 0);
  SND_SetupCapture(1, cap, sCapParam.right, size / 4, TRUE, 0, 0);
}

// A full queue drops the part: the thread is behind already.
void CaptureAlarmCallback(void *) { PORT_SendMessage(&sMesgQ, nullptr, OS_MESSAGE_NOBLOCK); }

void CaptureThread(void *) {
  for (;;) {
    OSMessage m;
    PORT_ReceiveMessage(&sMesgQ, &m, OS_MESSAGE_BLOCK);
    // A message may still arrive around a stop, when there is no part to work on.
    if (!sCapParam.active || sCapParam.kind != (u32)kEffect) continue;
    // QVS_SndCaptureStartEffect makes `size` a multiple of the interval, so the parts come out
    // even and the position lands exactly on the end before it wraps.
    const u32 length = sCapParam.size / sCapParam.interval;
    // The capture units write to memory behind the cache, so stale lines are dropped before the
    // callback reads the part.
    DC_InvalidateRange(sCapParam.left + sCapParam.position, length);
    DC_InvalidateRange(sCapParam.right + sCapParam.position, length);
    sCapParam.callback(sCapParam.left + sCapParam.position, sCapParam.right + sCapParam.position, length,
                       (int)sCapParam.format, sCapParam.arg);
    sCapParam.position += length;
    if (sCapParam.position >= sCapParam.size) sCapParam.position = 0;
  }
}

}  // namespace

extern "C" {

void QVSi_SndCaptureInit(void) {
  sCaptureThreadFlag = FALSE;
  sCapParam.active = 0;
}

BOOL QVS_SndCaptureStartReverb(void *buffer, u32 bufferSize, int format, int sampleRate, int volume) {
  if (sampleRate <= 0) return FALSE;
  if (!LockCapture(false)) return FALSE;
  sCapParam.kind = kReverb;
  sCapParam.callback = nullptr;
  SetupCapture((u8 *)buffer, bufferSize / 2, (u32)format, sampleRate, volume);
  QVSi_SndFaderInit(&sCapParam.fader);
  // The fader starts at the volume the channels were set up with, so QVSi_SndCaptureMain sends
  // nothing until it changes.
  QVSi_SndFaderSet(&sCapParam.fader, volume * 256, 0);
  sCapParam.stopAfterFade = 0;
  sCapParam.volume = volume;
  sCapParam.active = 1;
  SND_StartTimer(kChannelMask, kCaptureMask, 0, 0);
  return TRUE;
}

void QVS_SndCaptureSetReverbVolume(int volume, int fadeFrames) {
  if (!sCapParam.active || sCapParam.kind != (u32)kReverb) return;
  QVSi_SndFaderSet(&sCapParam.fader, volume * 256, fadeFrames);
  // A new volume calls off a stop that is still fading out.
  sCapParam.stopAfterFade = 0;
}

void QVS_SndCaptureStopReverb(int fadeFrames) {
  if (!sCapParam.active || sCapParam.kind != (u32)kReverb) return;
  if (fadeFrames == 0) {
    QVSi_SndCaptureStop();
    return;
  }
  // QVSi_SndCaptureMain does the stop once the fade has finished.
  QVSi_SndFaderSet(&sCapParam.fader, 0, fadeFrames);
  sCapParam.stopAfterFade = 1;
}

void QVSi_SndCaptureMain(void) {
  if (!sCapParam.active || sCapParam.kind != (u32)kReverb) return;
  QVSi_SndFaderUpdate(&sCapParam.fader);
  if (sCapParam.stopAfterFade && QVSi_SndFaderIsFinished(&sCapParam.fader)) {
    QVSi_SndCaptureStop();
    return;
  }
  const int v = QVSi_SndFaderGet(&sCapParam.fader) / 256;
  // The channels are sent a volume only when its whole part changes.
  if (v != sCapParam.volume) {
    SND_SetChannelVolume(kChannelMask, v, 0);
    sCapParam.volume = v;
  }
}

BOOL QVS_SndCaptureStartEffect(void *buffer, u32 bufferSize, int format, int sampleRate, int interval,
                               QVS_SndCaptureEffectCallback callback, void *arg) {
  if (interval <= 0 || sampleRate <= 0) return FALSE;
  const u32 part = (u32)interval * 32;
  // Rounds each side down to whole parts of interval * 32 bytes. With interval 4 and a 1000-byte
  // buffer, a part is 128, 1000 / 256 = 3 fit, and a side is 384 bytes.
  const u32 size = part * (bufferSize / (part * 2));
  if (size == 0) return FALSE;
  const u32 samples = format == 1 ? size / 2 : size;
  // The alarm's period covers 1 / interval of the buffer, in units of 32 clock ticks. For 192
  // samples at 523 ticks and interval 4: 523 * 192 / 32 / 4 = 784.
  const u32 period = (u32)((u64)(kClock / (u32)sampleRate) * samples / 32 / (u32)interval);
  if (!LockCapture(true)) return FALSE;
  sCapParam.kind = kEffect;
  sCapParam.callback = callback;
  sCapParam.arg = arg;
  sCapParam.interval = (u32)interval;
  SetupCapture((u8 *)buffer, size, (u32)format, sampleRate, 127);
  sCapParam.volume = 127;
  // The thread and its queue are made once and stay for later effects.
  if (!sCaptureThreadFlag) {
    OS_InitMessageQueue(&sMesgQ, sMesgBuf, kMessages);
    PORT_CreateThread(&sCaptureThread, CaptureThread, nullptr, sCaptureThreadStack + kStackSize / 8, kStackSize,
                      kThreadPrio);
    PORT_WakeupThreadDirect(&sCaptureThread);
    sCaptureThreadFlag = TRUE;
  }
  SND_SetupAlarm(sCapParam.alarm, period, period, CaptureAlarmCallback, nullptr);
  // Left from channel 1, right from channel 3, neither into the mix.
  SND_SetOutputSelector(1, 2, 1, 1);
  // Set before the timers start, or the thread could pass over the first part.
  sCapParam.active = 1;
  SND_StartTimer(kChannelMask, kCaptureMask, AlarmBit(), 0);
  return TRUE;
}

void QVS_SndCaptureStopEffect(void) {
  if (sCapParam.active && sCapParam.kind == (u32)kEffect) QVSi_SndCaptureStop();
}

BOOL QVS_SndCaptureIsActive(void) { return sCapParam.active ? TRUE : FALSE; }

// Stopping leaves `kind` alone, so this gives the last capture's type even when none is active.
int QVS_SndCaptureGetCaptureType(void) { return (int)sCapParam.kind; }

// The timers stop before the locks and the alarm are given back, so nothing still runs on them.
// `active` is cleared last.
void QVSi_SndCaptureStop(void) {
  if (!sCapParam.active) return;
  SND_StopTimer(sCapParam.timerChannels, sCapParam.captureMask, AlarmBit(), 0);
  if (sCapParam.alarm >= 0) {
    // No part is handed out once the driver has the stop.
    WaitDriver();
    OSMessage m;
    // Empties the queue, so parts announced before the stop are not taken for parts of the next
    // effect.
    while (OS_ReceiveMessage(&sMesgQ, &m, OS_MESSAGE_NOBLOCK)) {
    }
  }
  if (sCapParam.captureMask) QVS_SndUnlockCapture(sCapParam.captureMask);
  if (sCapParam.lockedChannels) QVS_SndUnlockChannel(sCapParam.lockedChannels);
  if (sCapParam.alarm >= 0) QVS_SndFreeAlarm(sCapParam.alarm);
  if (sCapParam.kind == (u32)kEffect) SND_SetOutputSelector(0, 0, 0, 0);
  sCapParam.active = 0;
}

// Only halts the timers: locks, alarm and `active` are kept so that QVSi_SndCaptureEndSleep can go
// on with the same setup.
void QVSi_SndCaptureBeginSleep(void) {
  if (!sCapParam.active) return;
  SND_StopTimer(sCapParam.timerChannels, sCapParam.captureMask, AlarmBit(), 0);
  WaitDriver();
}

void QVSi_SndCaptureEndSleep(void) {
  if (!sCapParam.active) return;
  // The timers start the buffer from its beginning again, so the position has to go back with
  // them.
  sCapParam.position = 0;
  ClearBuffers();
  SND_StartTimer(sCapParam.timerChannels, sCapParam.captureMask, AlarmBit(), 0);
}

}  // extern "C"
