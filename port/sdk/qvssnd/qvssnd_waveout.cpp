// Wave output: a sample buffer of the game's memory played on one channel
// the library locks for it, outside the sequence players.
#include <SDL.h>

#include "base/machine_mem.h"
#include "qvssnd/qvssnd.h"
#include "snd/snd.h"

namespace {

enum : int { kRepeatLoop = 1, kRepeatOneShot = 2 };

// One slot for each hardware channel. A handle points into this array, so it is never freed, and
// allocating the same channel again gives the same handle.
QZ_MACHBSS QVS_SndWaveOut sWaveOut[16];

bool Active(const QVS_SndWaveOut *w) { return (SND_GetChannelStatus() >> w->channel) & 1; }

}  // namespace

extern "C" {

// A speed of 32768 is normal: rate 32728 then gives 512, and speed 65536 gives 256. Results are
// held to 16..65535, and a rate or speed of zero or less gives the slowest timer.
int QVSi_SndWaveOutCalcTimer(int rate, int speed) {
  if (rate <= 0 || speed <= 0) return 65535;
  const u64 t = 16756991ull * 32768 / (u64)rate / (u64)speed;
  return t < 16 ? 16 : t > 65535 ? 65535 : (int)t;
}

QVS_SndWaveOutHandle QVS_SndWaveOutAllocChannel(int channel) {
  if (channel < 0 || channel > 15 || !QVS_SndLockChannel(1u << channel)) return nullptr;
  QVS_SndWaveOut *w = &sWaveOut[channel];
  w->channel = channel;
  w->playing = 0;
  return w;
}

void QVS_SndWaveOutFreeChannel(QVS_SndWaveOutHandle w) { QVS_SndUnlockChannel(1u << w->channel); }

BOOL QVS_SndWaveOutStart(QVS_SndWaveOutHandle w, int format, const void *data, BOOL loop, int loopBegin,
                         int sampleCount, int sampleRate, int volume, int speed, int pan) {
  static const int kShift[3] = {2, 1, 3};  // samples a word: 4, 2, 8
  // Both are in 32-bit words. Format 1 with loopBegin 1000 and 5000 samples gives a start of 500
  // and a length of 2500 - 500 = 2000.
  int loopStart = 0, loopLength = 0;
  if (format >= 0 && format <= 2) {
    loopStart = loopBegin >> kShift[format];
    loopLength = (sampleCount >> kShift[format]) - loopStart;
  }
  SND_SetupChannelPcm(w->channel, format, data, loop ? kRepeatLoop : kRepeatOneShot, loopStart, loopLength, volume, 0,
                      QVSi_SndWaveOutCalcTimer(sampleRate, speed), pan);
  SND_StartTimer(1u << w->channel, 0, 0, 0);
  w->playing = 1;
  w->startProcessed = 0;
  // Read after the commands are queued, so it names the list that carries the start.
  w->commandTag = SND_GetCurrentCommandTag();
  w->sampleRate = sampleRate;
  return TRUE;
}

void QVS_SndWaveOutStop(QVS_SndWaveOutHandle w) {
  if (!w->playing) return;
  SND_StopTimer(1u << w->channel, 0, 0, 0);
  w->playing = 0;
}

void QVS_SndWaveOutSetVolume(QVS_SndWaveOutHandle w, int volume) {
  if (w->playing) SND_SetChannelVolume(1u << w->channel, volume, 0);
}

void QVS_SndWaveOutSetSpeed(QVS_SndWaveOutHandle w, int speed) {
  if (w->playing) SND_SetChannelTimer(1u << w->channel, QVSi_SndWaveOutCalcTimer(w->sampleRate, speed));
}

void QVS_SndWaveOutSetPan(QVS_SndWaveOutHandle w, int pan) {
  if (w->playing) SND_SetChannelPan(1u << w->channel, pan);
}

// Until the driver has handled the start, the channel's status bit says nothing about this sound,
// so the tag decides first. Once the bit is seen clear, playing drops to 0 and later calls return
// at once.
BOOL QVS_SndWaveOutIsPlaying(QVS_SndWaveOutHandle w) {
  if (!w->playing) return FALSE;
  if (!w->startProcessed) {
    if (!SND_IsFinishedCommandTag(w->commandTag)) return TRUE;
    w->startProcessed = 1;
  }
  if (Active(w)) return TRUE;
  w->playing = 0;
  return FALSE;
}

void QVS_SndWaveOutWaitForChannelStop(QVS_SndWaveOutHandle w) {
  if (w->playing) {
    if (!w->startProcessed) {
      SND_WaitForCommandProc(w->commandTag);
      w->startProcessed = 1;
    }
    // The driver thread writes the status; give it the time to.
    while (Active(w)) {
      // Replies are taken without blocking, so finished lists are still collected during the wait.
      // A looping sample ends this loop only when something stops its channel.
      SND_RecvCommandReply(SND_COMMAND_NOBLOCK);
      SDL_Delay(1);
    }
    return;
  }
  // After QVS_SndWaveOutStop, playing is already 0 while the stop may still be queued; this sends
  // it and waits until the driver has handled it.
  if (Active(w)) {
    const u32 tag = SND_GetCurrentCommandTag();
    SND_FlushCommand(SND_COMMAND_BLOCK);
    SND_WaitForCommandProc(tag);
  }
}

}  // extern "C"
