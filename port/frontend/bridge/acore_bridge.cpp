// The sound core's bridge: the one core instance, its lock, its output at the
// device rate, its WAV dump and its stream calls. Unless a function says
// otherwise its caller holds the core lock.
#include "bridge/acore_bridge.h"

#include <pthread.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "acore/acore.h"
#include "hw/sim_snd.h"
#include "sim7/snd7.h"
#include "base/options.h"

namespace {

constexpr double kCoreRate = 32728.498046875;

pthread_mutex_t sLock = PTHREAD_MUTEX_INITIALIZER;
acore *sCore;
// Core samples per output frame, and the read position between sHist[1] and sHist[2]; at 1.0 or
// above ab_render takes in a new sample first.
double sStep = 1.0;
double sFrac = 1.0;
int16_t sHist[4][2];
FILE *sRegs;
int sSolo;
FILE *sWav;
uint64_t sWavFrames;
int sWavSince;
bool sWavAsked;
uint64_t sAlarmLast;  // the time of the last alarm firing listed

acore_tables sTables;
int16_t *sStrmPcm;
acore_strm_info sStrmInfo;

// The driver's tables, as the ROM fill left them; handed to the core again
// whenever the fill has changed them.
void FillTables(acore *a, bool force) {
  acore_tables t{};
  std::memcpy(t.decibel, SNDi_DecibelSquareTable, sizeof t.decibel);
  std::memcpy(t.volume, SNDi_VolumeTable, sizeof t.volume);
  std::memcpy(t.sine, SNDi_SinTable, sizeof t.sine);
  std::memcpy(t.attack, SNDi_AttackTable, sizeof t.attack);
  std::memcpy(t.alloc_order, SNDi_ChannelAllocOrder, sizeof t.alloc_order);
  std::memcpy(t.adpcm_step, SIM_SndAdpcmSteps(), sizeof t.adpcm_step);
  std::memcpy(t.adpcm_index, SIM_SndAdpcmIndexes(), sizeof t.adpcm_index);
  const uint8_t shift[4] = {0, 1, 2, 4};
  std::memcpy(t.divider_shift, shift, sizeof shift);
  // An unchanged set is not handed over again; a new core has none yet, so NewCore forces it.
  if (!force && std::memcmp(&t, &sTables, sizeof t) == 0) return;
  sTables = t;
  acore_set_tables(a, &t);
}

acore *NewCore() {
  acore *a = acore_create();
  if (!a) return nullptr;
  sAlarmLast = 0;
  FillTables(a, true);
  acore_set_live(a);
  if (sSolo) acore_bus_solo(a, sSolo);
  if (sRegs) acore_set_trace(a, sRegs);
  return a;
}

// Rewrites the header in place with the current length, then returns to the end so that the next
// frames are appended after the data.
void WavHeader() {
  uint8_t h[44];
  acore_wav_header(h, sWavFrames);
  std::fseek(sWav, 0, SEEK_SET);
  std::fwrite(h, 1, sizeof h, sWav);
  std::fseek(sWav, 0, SEEK_END);
}

void WavCloseAtExit() {
  ab_lock();
  ab_wav_close();
  ab_unlock();
}

void WavOpen() {
  sWavAsked = true;
  const char *path = QzOptionText("QZPORT_AUDIO_WAV");
  if (!path || !*path) return;
  sWav = std::fopen(path, "w+b");
  if (!sWav) {
    std::fprintf(stderr, "acore: cannot write %s\n", path);
    return;
  }
  sWavFrames = 0;
  sWavSince = 0;
  WavHeader();
  static bool registered;
  if (!registered) registered = std::atexit(WavCloseAtExit) == 0;
}

// Appends the fetched frames to the dump and keeps its header current.
void WavTake(const int16_t *frames, size_t n) {
  if (!sWavAsked) WavOpen();
  if (sWav) {
    if (n) std::fwrite(frames, 4, n, sWav);
    sWavFrames += n;
    // The header is brought up to date every 100 calls, so a run that is cut short still leaves a
    // file with a nearly current length.
    if (++sWavSince >= 100) {
      sWavSince = 0;
      WavHeader();
      std::fflush(sWav);
    }
  }
  if (sRegs && sWavSince == 0) std::fflush(sRegs);
}

// Clipped before the cast, since converting an out-of-range double is undefined; the cubic can
// overshoot its input samples.
int16_t Clip(double y) {
  if (y > 32767.0) return 32767;
  if (y < -32768.0) y = -32768.0;
  return int16_t(y);
}

}  // namespace

extern "C" {

void ab_lock(void) { pthread_mutex_lock(&sLock); }
void ab_unlock(void) { pthread_mutex_unlock(&sLock); }

// With a core already in place it returns 1 and keeps the first rate.
int ab_init(int rate) {
  if (sCore) return 1;
  const char *solo = QzOptionText("QZPORT_ACORE_SOLO");
  sSolo = !solo ? 0 : std::strcmp(solo, "music") == 0 ? 1 : std::strcmp(solo, "rest") == 0 ? 2 : 0;
  const char *regs = QzOptionText("QZPORT_ACORE_REGS");
  if (regs && *regs && !sRegs) {
    sRegs = std::fopen(regs, "w");
    if (!sRegs) std::fprintf(stderr, "acore: cannot write %s\n", regs);
  }
  sCore = NewCore();
  if (!sCore) return 0;
  // At a device rate of 48000 this is about 0.682 core samples per output frame.
  sStep = rate > 0 ? kCoreRate / rate : 1.0;
  sFrac = 1.0;
  std::memset(sHist, 0, sizeof sHist);
  return 1;
}

// Replaces the core but keeps the rate step. NewCore sets up tables, solo and trace again; bus
// split and quality are the caller's to restore.
void ab_reset(void) {
  if (!sCore) return;
  acore_destroy(sCore);
  sCore = NewCore();
  sFrac = 1.0;
  std::memset(sHist, 0, sizeof sHist);
}

int ab_exists(void) { return sCore != nullptr; }

uint8_t *ab_mem(void) { return sCore ? acore_mem(sCore) : nullptr; }

// Addresses wrap at 4 MB: 0x2100000 lands at 0x100000, and a block that crosses the end continues
// at 0.
void ab_mem_write(uint32_t address, const void *source, uint32_t count) {
  if (!sCore) return;
  uint8_t *m = acore_mem(sCore);
  const uint8_t *s = static_cast<const uint8_t *>(source);
  for (uint32_t i = 0; i < count;) {
    const uint32_t at = (address + i) & 0x3FFFFF;
    uint32_t n = 0x400000 - at;
    if (n > count - i) n = count - i;
    std::memcpy(m + at, s + i, n);
    i += n;
  }
}

// Takes at most 256 commands and ignores the rest. The glue reads 0 as not taken and keeps the
// list.
int ab_queue(const uint32_t *commands, uint32_t count) {
  if (!sCore) return 0;
  if (count > 256) count = 256;
  return acore_queue_list(sCore, reinterpret_cast<const acore_cmd *>(commands), count);
}

void ab_wake(void) {
  if (sCore) acore_request_wake(sCore);
}
uint64_t ab_now(void) { return sCore ? acore_now(sCore) : 0; }
uint32_t ab_nqueue(void) { return sCore ? acore_list_count(sCore) : 0; }
uint32_t ab_finish_tag(void) { return sCore ? acore_finish_count(sCore) : 0; }
void ab_finish_bump(void) {
  if (sCore) acore_finish_bump(sCore);
}

// Runs to an absolute cycle and returns frames at the core's own rate. Frames beyond max are
// discarded, not kept for the next call.
int ab_run(uint64_t cycle, int16_t *output, int max) {
  if (!sCore) return 0;
  FillTables(sCore, false);
  if (acore_now(sCore) < cycle) acore_run(sCore, cycle);
  size_t n = 0;
  const int16_t *pcm = acore_pcm(sCore, &n);
  const size_t take = max < 0 ? 0 : n < size_t(max) ? n : size_t(max);
  if (take) std::memcpy(output, pcm, take * 4);
  if (sRegs) std::fflush(sRegs);
  acore_pcm_discard(sCore);
  return int(take);
}

void ab_render(int16_t *output, int frames, int volume) {
  if (!sCore) {
    if (frames > 0) std::memset(output, 0, size_t(frames) * 4);
    return;
  }
  FillTables(sCore, false);
  if (frames > 0) {
    // A dry run of the loop below on a copy of sFrac counts the samples it will use up, so the
    // core runs just far enough. From 1.0 with a step of 0.68, three frames need 2 samples.
    uint64_t need = 0;
    double f = sFrac;
    for (int i = 0; i < frames; i++) {
      while (f >= 1.0) f -= 1.0, need++;
      f += sStep;
    }
    if (need) {
      // Samples become cycles at 1024 each, offset by the core's sample phase.
      const uint64_t target = (acore_produced(sCore) + need) * 1024 + acore_sample_phase(sCore);
      acore_run(sCore, target);
    }
  }
  size_t n = 0;
  const int16_t *pcm = acore_pcm(sCore, &n);
  size_t used = 0;
  for (int i = 0; i < frames; i++) {
    while (sFrac >= 1.0) {
      std::memmove(sHist[0], sHist[1], sizeof sHist[0] * 3);
      // If the core came up short, the newest sample stays in place and repeats.
      if (used < n) {
        sHist[3][0] = pcm[2 * used];
        sHist[3][1] = pcm[2 * used + 1];
        used++;
      }
      sFrac -= 1.0;
    }
    const double t = sFrac;
    for (int s = 0; s < 2; s++) {
      const double p0 = sHist[0][s], p1 = sHist[1][s], p2 = sHist[2][s], p3 = sHist[3][s];
      // A Catmull-Rom cubic through four samples: t = 0 gives p1 exactly and t near 1 approaches
      // p2, so the output runs behind the newest sample.
      const double y =
          p1 + t / 2 * ((p2 - p0) + t * ((2 * p0 - 5 * p1 + 4 * p2 - p3) + t * (3 * (p1 - p2) + p3 - p0)));
      int v = Clip(y);
      // 127 is full volume: a sample of 10000 at 64 becomes 5039.
      if (volume < 127) v = v * volume / 127;
      output[2 * i + s] = int16_t(v);
    }
    sFrac += sStep;
  }
  // The dump takes the core's samples at the core's rate, before resampling and volume.
  WavTake(pcm, n);
  acore_pcm_discard(sCore);
}

// Lists the firings since the previous call and moves sAlarmLast on, so a caller can repeat it
// until it returns 0.
int ab_alarm_fires(uint32_t *words, int max) {
  if (!sCore) return 0;
  return acore_alarm_fires(sCore, sAlarmLast, acore_now(sCore), words, &sAlarmLast, max);
}

int ab_run_music(int16_t *output, int frames) {
  if (!sCore || frames <= 0) return 0;
  return acore_bus_run(sCore, frames, output);
}

void ab_split(int on) {
  if (sCore) acore_bus_split(sCore, on);
}
void ab_set_quality(int quality) {
  if (sCore) acore_set_quality(sCore, quality);
}
void ab_slot_music(int slot, int music) {
  if (sCore) acore_bus_slot(sCore, unsigned(slot), music);
}

void ab_wav_close(void) {
  if (!sWav) return;
  WavHeader();
  std::fclose(sWav);
  sWav = nullptr;
}

// Takes the lock itself, so the caller must not hold it. The decode runs unlocked on a copy of the
// tables, which lets rendering go on meanwhile; if it fails, the old stream is kept and 0
// returned.
int ab_strm_load(const void *data, size_t size) {
  ab_lock();
  const bool core = sCore != nullptr;
  const acore_tables t = sTables;
  ab_unlock();
  if (!core) return 0;
  acore_strm_info info{};
  int16_t *pcm = acore_strm_decode(&t, data, size, &info);
  if (!pcm) return 0;
  ab_lock();
  int16_t *old = sStrmPcm;
  // The core must let go of the old samples before they are freed below.
  if (sCore) acore_strm_set(sCore, nullptr, nullptr, 0, 0);
  sStrmPcm = pcm;
  sStrmInfo = info;
  ab_unlock();
  std::free(old);
  return 1;
}

void ab_strm_free(void) {
  ab_lock();
  int16_t *old = sStrmPcm;
  if (sCore) acore_strm_set(sCore, nullptr, nullptr, 0, 0);
  sStrmPcm = nullptr;
  ab_unlock();
  std::free(old);
}

int ab_strm_set(int volume, uint32_t start_ms) {
  if (!sCore || !sStrmPcm) return 0;
  acore_strm_set(sCore, sStrmPcm, &sStrmInfo, volume, start_ms);
  return 1;
}
void ab_strm_start(void) {
  if (sCore) acore_strm_start(sCore);
}
void ab_strm_stop(int fade) {
  if (sCore) acore_strm_stop(sCore, fade);
}
uint32_t ab_strm_pos(void) { return sCore ? acore_strm_pos_ms(sCore) : 0; }
int ab_strm_playing(void) { return sCore ? acore_strm_playing(sCore) : 0; }

void ab_forget_for_test(void) {
  if (sCore) acore_destroy(sCore);
  sCore = nullptr;
  std::free(sStrmPcm);
  sStrmPcm = nullptr;
  ab_wav_close();
  sWavAsked = false;
  if (sRegs) std::fclose(sRegs);
  sRegs = nullptr;
  sSolo = 0;
}

}  // extern "C"
