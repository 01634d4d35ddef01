// The host's audio output. By default the game thread renders one game
// frame of sound per frame tick into the output ring and the device callback
// resamples the ring to the device rate, with the rate trimmed so that the
// ring stays near its target fill. With QZPORT_SOUNDCLOCK=device the
// callback renders instead.
#include "frontend/sim_audio.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

#include "host/host_services.h"
#include "frontend/sim_blip.h"
#include "hw/sim_pxi.h"
#include "hw/sim_snd.h"
#include "speed.h"
#include "sim7/snd7.h"
#include "base/options.h"
#include "services_entries.h"

// May be null, and a backend may leave entries out, so callers test the entry they need and
// otherwise fall back or do nothing.
const SIM_SoundBackend *SIM_soundBackend;

namespace {

constexpr double kSoundRate = 32728.498046875;
// Masking replaces a modulo only while the ring's size is a power of two.
constexpr u32 kRingMask = SIM_RING_FRAMES - 1;

// Recursive because the frame tick and the wait pump hold it while calling SoundAdvance, which
// takes it again.
std::recursive_mutex sAudioMx;

// Clocks.
bool s_frameClock = true;
// s_frameCyc is the game's time, moved one frame per tick; s_sndCyc is how far the sound is
// rendered. The wait pump can push the second past the first.
u64 s_frameCyc, s_sndCyc;
u64 s_nextTick = SIM_CYCLES_A_TICK, s_nextSample = SIM_CYCLES_A_SAMPLE;
int s_devRate = 44100;
SDL_AudioDeviceID sDev;
bool sInited;
bool sMute;
double sSlowPct;
std::chrono::steady_clock::time_point sSlowDue;

// Device clock: the band-limited buffers and their step state.
SIM_Blip *sBlipL, *sBlipR;
u32 sStepTime;
s64 sLastL, sLastR;

// The ring and its writer.
s16 s_ring[SIM_RING_FRAMES][2];
s16 s_ringDry[SIM_RING_FRAMES][2];
// Running totals that are masked only on access, so the fill is simply their difference and a full
// ring can't be mistaken for an empty one.
u64 s_ringWr, s_ringRd;
bool s_skip;
int s_xf;
u64 s_skips, s_ringDropped;
double s_tonePhase, s_toneInc, s_tonePushPhase, s_tonePushInc;

// The music bus: rendered apart while split, pulled a frame for each frame
// the ring takes.
int sMusicBusSwitch = -1;  // QZPORT_MUSICBUS, read at the first tick
bool s_split;
s16 s_mus[SIM_RING_FRAMES][2];
// Unread music lies from s_musRd up to s_musN; equal values mean empty.
int s_musRd, s_musN;
int s_musicSlow = 1;

// The time stretch: overlap-add of 1024-frame windows at a hop of 512, each
// window placed where it best continues the previous one.
constexpr int kStWin = 1024, kStHop = 512, kStIn = 16384;
// The stretch speed; 1 means the stretch is off and pushed frames go straight to the ring.
int st_S = 1;
s16 st_in[kStIn][2];
// Counts input frames without wrapping. The other st_ positions are on the same scale, and StIn
// folds them into the buffer.
s64 st_inN;
float st_win[kStWin];
bool st_winReady;
float st_pend[kStHop][2];
// Where the next window should ideally start, where the last one did start, and where input begins
// when the stretch is armed.
s64 st_nom, st_prevPos, st_p;
bool st_armed;
u64 st_outN;

// The reader.
bool s_ringPrimed;
double s_ringFrac;
// Twice the 64 taps, so that the filter can read its newest 64 frames in one run without wrapping.
float s_sqHist[2][128];
int s_sqPos;
float s_gain, s_gainTarget = 1.0f;
float s_lastOut[2];
int s_dryLeft;
u64 s_ringUnderruns;
// One row more than the 512 fractions, since the reader blends row u with row u + 1.
float s_sqTab[513][64];
bool s_sqReady;

// Rate control.
SIM_RateState sRate;
std::chrono::steady_clock::time_point sTickT;
bool sTickSeen;
int sLogMode = -1;
int sQuality = -1;
int sAudioLog = -1;
double sLongestMs;

// Reply-wait pump.
std::chrono::steady_clock::time_point sWaitStart;
double sNextReportMs;

// WAV dumps.
struct Wav {
  FILE *f = nullptr;
  u64 frames = 0;
  int rate = 0;
};
Wav sRingWav, sOutWav;
u64 sAdvanceCalls, sCallbacks;
bool sAtExit;

double Ms(std::chrono::steady_clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

void Put32(u8 *p, u32 v) { std::memcpy(p, &v, 4); }
void Put16(u8 *p, u16 v) { std::memcpy(p, &v, 2); }

// Rewrites the header with the present length and goes back to the end, so it can be called at any
// time during a dump. 100 frames of 4 bytes give a data size of 400 and a RIFF size of 436. Does
// nothing when no dump is open.
void WavHeader(Wav &w) {
  if (!w.f) return;
  u8 h[44];
  u32 data = (u32)(w.frames * 4);
  std::memcpy(h, "RIFF", 4);
  Put32(h + 4, data + 36);
  std::memcpy(h + 8, "WAVEfmt ", 8);
  Put32(h + 16, 16);
  Put16(h + 20, 1);
  Put16(h + 22, 2);
  Put32(h + 24, (u32)w.rate);
  Put32(h + 28, (u32)w.rate * 4);
  Put16(h + 32, 4);
  Put16(h + 34, 16);
  std::memcpy(h + 36, "data", 4);
  Put32(h + 40, data);
  std::fseek(w.f, 0, SEEK_SET);
  std::fwrite(h, 1, 44, w.f);
  std::fseek(w.f, 0, SEEK_END);
}

void WavOpen(Wav &w, const char *path, int rate) {
  w.frames = 0;
  w.rate = rate;
  w.f = std::fopen(path, "wb");
  if (!w.f) {
    std::fprintf(stderr, "audio: can't write the dump %s: %s\n", path, std::strerror(errno));
    return;
  }
  WavHeader(w);
}

void WavAppend(Wav &w, const s16 *frames, u32 count) {
  if (!w.f) return;
  if (std::fwrite(frames, 4, count, w.f) != count) {
    std::fprintf(stderr, "audio: the dump stops, a write failed\n");
    // Closing and clearing the handle turns later appends and header updates into no-ops, so one
    // failed write ends the dump quietly.
    std::fclose(w.f);
    w.f = nullptr;
    return;
  }
  w.frames += count;
}

void WavCloseOne(Wav &w, int rate) {
  if (!w.f) return;
  w.rate = rate;
  WavHeader(w);
  std::fclose(w.f);
  w.f = nullptr;
}

void WavClose() {
  // The device callback may still be appending. A second call, from exit after a quit, finds the
  // handles cleared and does nothing.
  std::lock_guard<std::recursive_mutex> g(sAudioMx);
  WavCloseOne(sOutWav, s_devRate);
  WavCloseOne(sRingWav, 32728);
}

s16 Sat16(s64 v) { return (s16)(v > 32767 ? 32767 : v < -32768 ? -32768 : v); }

s16 Clamp16(double v) {
  // The limits are tested before rounding, because converting an out-of-range value to s16 would
  // not saturate.
  if (v >= 32767) return 32767;
  if (v <= -32768) return -32768;
  return (s16)std::lrint(v);
}


// The power series of the modified Bessel function I0: term holds (x/2)^k / k! and its square is
// added. The largest argument used is 8, for which 39 terms are ample.
double Bessel0(double x) {
  double sum = 1, term = 1;
  for (int k = 1; k <= 39; k++) {
    term *= (x / 2) / k;
    sum += term * term;
  }
  return sum;
}

// Builds the resampler's filter once: 64-tap Kaiser-windowed sincs for the fractions 0/512 to
// 512/512. Dividing each row by its sum gives a constant signal the same level at each fraction.
void SqInit() {
  if (s_sqReady) return;
  const double i08 = Bessel0(8);
  for (int l = 0; l <= 512; l++) {
    double row[64], sum = 0;
    for (int m = 0; m < 64; m++) {
      double h = m - 31 - l / 512.0;
      double a = 0.93 * M_PI * h;
      double sinc = std::fabs(a) < 1e-9 ? 1.0 : std::sin(a) / a;
      double r = h / 32;
      // At the window's edge, as for tap 63 of row 0 where h is 32, the weight is 0; the test also
      // keeps the square root's argument from going negative.
      double win = std::fabs(r) < 1 ? Bessel0(8 * std::sqrt(1 - r * r)) / i08 : 0;
      row[m] = sinc * win;
      sum += row[m];
    }
    for (int m = 0; m < 64; m++) s_sqTab[l][m] = (float)(row[m] / sum);
  }
  s_sqReady = true;
}

// Fills with a fade from the last output instead of a hard stop. With s_dryLeft at 64 a last
// sample of 6500 goes on as 6400, 6300 and so on. The count outlives the call, so a fade cut by
// the buffer's end continues in the next one.
void RingSilence(s16 *out, int from, int to) {
  for (int i = from; i < to; i++) {
    if (s_dryLeft > 0) {
      out[2 * i] = (s16)std::lrint(s_lastOut[0] * s_dryLeft / 65.0);
      out[2 * i + 1] = (s16)std::lrint(s_lastOut[1] * s_dryLeft / 65.0);
      s_dryLeft--;
    } else {
      out[2 * i] = out[2 * i + 1] = 0;
    }
  }
}

void MusEmpty() { s_musRd = s_musN = 0; }

// At least n unread music-bus frames (n at most the buffer).
void MusNeed(int n) {
  // Moves the unread frames to the front and asks the backend only for the shortfall. The backend
  // may give fewer, so callers still compare s_musRd with s_musN before reading.
  const int unread = s_musN - s_musRd;
  if (unread >= n) return;
  std::memmove(s_mus, s_mus[s_musRd], (size_t)unread * sizeof s_mus[0]);
  s_musRd = 0;
  s_musN = unread;
  const int got = SIM_soundBackend && SIM_soundBackend->BusRun ? SIM_soundBackend->BusRun(s_mus[unread], n - unread) : 0;
  if (got > 0) s_musN += got < n - unread ? got : n - unread;
}

// Pulls the music for n coming frames in one go, so that RingOut need not fetch it frame by frame.
// n must not exceed the size of s_mus.
void MusPrepare(int n) {
  if (s_split)
    MusNeed(n);
  else
    MusEmpty();
}

// The single way into the ring. Dropping starts at a fill of 3100 and lasts until 1100; the wide
// gap makes one long cut instead of many short ones. The caller must hold the audio lock.
void RingOut(s16 left, s16 right, bool music) {
  const u64 fill = s_ringWr - s_ringRd;
  if (s_skip) {
    if (fill > 1100) {
      s_ringDropped++;
      return;
    }
    s_skip = false;
    // The next 128 frames are blended over the last 128 already in the ring, which hides the cut
    // and adds no length.
    s_xf = 128;
  } else if (fill >= 3100) {
    s_skip = true;
    s_skips++;
    s_ringDropped++;
    return;
  }
  // The music is taken only by frames the ring keeps, so that a dropped
  // surplus of the rest never drops music.
  if (music) {
    if (!s_split) {
      MusEmpty();
    } else {
      if (s_musRd >= s_musN) MusNeed(1);
      if (s_musRd < s_musN) {
        left = Sat16((s64)left + s_mus[s_musRd][0]);
        right = Sat16((s64)right + s_mus[s_musRd][1]);
        s_musRd++;
      }
    }
  }
  if (s_toneInc > 0) {
    // A test tone needs no blend, so these frames are just swallowed and the tone's phase stays
    // unbroken.
    if (s_xf > 0) {
      s_xf--;
      return;
    }
    left = right = (s16)std::lrint(8000 * std::sin(s_tonePhase));
    s_tonePhase += s_toneInc;
    if (s_tonePhase > 2 * M_PI) s_tonePhase -= 2 * M_PI;
  } else if (s_xf > 0) {
    // The slot this frame is blended into, from 128 behind the writer up to 1 behind. If the
    // reader has already passed it, the blend is given up and the frame is appended as usual.
    const u64 at = s_ringWr - (u64)s_xf;
    if (s_ringRd <= at) {
      // A raised cosine from nearly 0 at the first blended frame to nearly 1 at the last, so the
      // join starts as old sound and ends as new.
      const double w = 0.5 - 0.5 * std::cos((128 - s_xf + 0.5) * M_PI / 128);
      s16 *rf = s_ring[at & kRingMask], *df = s_ringDry[at & kRingMask];
      const s16 in[2] = {left, right};
      for (int s = 0; s < 2; s++) {
        double d = (in[s] - df[s]) * w;
        rf[s] = Clamp16(rf[s] + d);
        df[s] = (s16)std::lrint(df[s] + d);
      }
      s_xf--;
      return;
    }
    s_xf = 0;
  }
  s16 *rf = s_ring[s_ringWr & kRingMask], *df = s_ringDry[s_ringWr & kRingMask];
  rf[0] = df[0] = left;
  rf[1] = df[1] = right;
  // The dump takes frames as they are appended; later blending over them is not written to it.
  WavAppend(sRingWav, rf, 1);
  s_ringWr++;
}

// The unsigned mask also folds negative positions: -512 lands on 15872. StArm can produce such
// positions when little input has come in.
s16 *StIn(s64 pos) { return st_in[(u64)pos & (kStIn - 1)]; }

s16 StRound(float v) {
  if (v > 32767) return 32767;
  if (v < -32768) return -32768;
  return (s16)std::lround(v);
}

// Writes one overlapped window at input position g: its rising half over
// the pending falling half, which g's falling half then replaces.
void StWindowOut(s64 g) {
  // Fetches the music for the whole hop before the loop, and RingOut then adds it after the
  // stretch, so split music keeps its own tempo.
  MusPrepare(kStHop);
  for (int i = 0; i < kStHop; i++) {
    const s16 *in = StIn(g + i);
    RingOut(StRound((float)in[0] * st_win[i] + st_pend[i][0]), StRound((float)in[1] * st_win[i] + st_pend[i][1]),
            s_split);
    const s16 *next = StIn(g + kStHop + i);
    st_pend[i][0] = (float)next[0] * st_win[kStHop + i];
    st_pend[i][1] = (float)next[1] * st_win[kStHop + i];
  }
  st_outN += kStHop;
}

// The input from `from` on, unchanged.
void StPassThrough(s64 from) {
  while (from < st_inN) {
    // Cut into pieces no larger than the music buffer, as MusPrepare requires.
    const int n = (int)std::min<s64>(st_inN - from, SIM_RING_FRAMES);
    MusPrepare(n);
    for (int i = 0; i < n; i++) RingOut(StIn(from + i)[0], StIn(from + i)[1], s_split);
    st_outN += (u64)n;
    from += n;
  }
}

// Leaving the stretch: the last window and the rest of the input as it is.
void StFlush() {
  // While armed no window has been written yet, so all input from st_p is still owed and can go
  // out unchanged.
  if (st_armed) {
    StPassThrough(st_p);
    return;
  }
  // Looks for a last joining point among the final 768 frames that still leaves a full hop. With
  // 10000 frames in and the last window at 9000, the search runs from 9232 to 9488, and at most
  // 256 frames follow the join.
  const s64 t = std::max(st_inN - 768, st_prevPos + 1);
  if (st_inN - t < kStHop) return;
  const s64 u = std::max(st_inN - kStHop, t);
  const s64 g = SIM_StBestMatch(t, u, st_prevPos + kStHop, u);
  if (st_inN - g < kStHop) return;
  MusPrepare(kStHop);
  for (int i = 0; i < kStHop; i++) {
    const s16 *in = StIn(g + i);
    RingOut(StRound((float)in[0] * st_win[i] + st_pend[i][0]), StRound((float)in[1] * st_win[i] + st_pend[i][1]),
            s_split);
  }
  st_outN += kStHop;
  StPassThrough(g + kStHop);
}

// Starts the stretch at the present end of input. At frame 5000 and speed 2 the previous window is
// taken to be at 4488 and the next is aimed at 5512, so the first join continues from 5000 itself.
void StArm(int speed) {
  if (!st_winReady) {
    // A Hann window: entries i and i + 512 add up to 1, so overlapped halves keep the level.
    for (int i = 0; i < kStWin; i++) st_win[i] = i == 0 ? 0.0f : (float)(0.5 - 0.5 * std::cos(2 * M_PI * i / kStWin));
    st_winReady = true;
  }
  st_p = st_inN;
  st_armed = true;
  st_prevPos = st_inN - kStHop;
  st_nom = st_prevPos + (s64)speed * kStHop;
  st_S = speed;
}

// Every window the input allows, after each rendering.
void StRun() {
  for (;;) {
    if (st_armed) {
      // The first falling half needs 512 frames from st_p; until they arrive the stretch stays
      // armed.
      if (st_inN <= st_p + kStHop - 1) return;
      for (int i = 0; i < kStHop; i++) {
        const s16 *in = StIn(st_p + i);
        st_pend[i][0] = (float)in[0] * st_win[kStHop + i];
        st_pend[i][1] = (float)in[1] * st_win[kStHop + i];
      }
      st_armed = false;
    }
    // Searches up to 256 frames either side of the nominal place, but never at or before the last
    // window, so the output can't stall on the same input.
    s64 lo = std::max(st_nom - 256, st_prevPos + 1);
    // The buffer holds 16384 frames, so input this old is close to being overwritten.
    if (st_inN - lo > 14336) {  // fallen behind: on to the newest input
      st_nom = st_inN - 1280;
      lo = st_inN - 1536;
    }
    // A whole window from the earliest candidate must have arrived; otherwise the next rendering
    // tries again.
    if (st_inN <= lo + kStWin - 1) return;
    const s64 hi = std::min(st_nom + 256, st_inN - kStWin);
    const s64 g = SIM_StBestMatch(lo, hi, st_prevPos + kStHop, st_nom);
    StWindowOut(g);
    // Each 512 frames written move the nominal place by the speed times 512, so speed 3 uses 1536.
    // It advances from itself and not from g, which keeps the matching offsets from adding up to a
    // drift.
    st_nom += (s64)st_S * kStHop;
    st_prevPos = g;
  }
}

struct SpeedWish {
  int speed;
  bool split;
};

// What the settings ask for this frame; the music players' slow-down
// follows at once.
SpeedWish SpeedDecide(bool fastForward) {
  const SIM_Config *cfg = SIM_GetConfigPtr();
  const int speed = cfg->GameSpeed < 1 ? 1 : cfg->GameSpeed > 4 ? 4 : cfg->GameSpeed;
  // Read once and kept: "off" or "0" disables the bus, anything else or nothing enables it.
  if (sMusicBusSwitch < 0) {
    const char *v = QzOptionText("QZPORT_MUSICBUS");
    sMusicBusSwitch = v && (std::strcmp(v, "off") == 0 || std::strcmp(v, "0") == 0) ? 0 : 1;
  }
  const bool usable = sMusicBusSwitch && SIM_soundBackendOn && SIM_soundBackend && SIM_soundBackend->BusRun &&
                      SIM_soundBackend->BusSplit;
  SpeedWish w{speed, false};
  int factor = 1;
  // Two ways to keep the music's tempo. With a usable bus the music is split off and bypasses the
  // stretch; otherwise the players are slowed by the game speed, so that at speed 3 a factor of 3
  // cancels the stretch.
  if (cfg->MusicNormalSpeed) {
    if (usable)
      w.split = cfg->GameSpeed > 1 || fastForward;
    else if (cfg->GameSpeed > 1)
      factor = speed;
  }
  if (factor != s_musicSlow) {
    s_musicSlow = factor;
    SIM_Snd_SetMusicSlow(factor);
  }
  return w;
}

// Under the device lock: the stretch and the split as wished.
void SpeedTransit(const SpeedWish &w) {
  const int gameSpeed = SIM_GetConfigPtr()->GameSpeed;
  const bool splitChanges = w.split != s_split;
  // Nothing to do when neither changes. A change between two speeds above 1 only swaps the ratio;
  // any other change ends the stretch, and the last line starts it again if needed.
  if (st_S == w.speed && !splitChanges) {
  } else if (st_S > 1 && gameSpeed > 1 && !splitChanges) {
    st_S = w.speed;
  } else if (st_S > 1) {
    // Must come before the split is switched, since the flushed frames still take music under the
    // old setting.
    StFlush();
    st_S = 1;
  }
  if (splitChanges) {
    MusEmpty();
    s_split = w.split;
    if (SIM_soundBackend && SIM_soundBackend->BusSplit) SIM_soundBackend->BusSplit(w.split ? 1 : 0);
  }
  if (gameSpeed > 1 && st_S == 1) StArm(w.speed);
}

// One driver frame of the libqvt driver.
void DriverTick(u64 at, bool runLists) {
  SND_UpdateExChannel();
  // Pending work runs before the sequencer, within the same driver tick.
  if (runLists) SIM_PxiRunPending(at, 0);
  SND_SeqMain(TRUE);
  SND_ExChannelMain(TRUE);
}

void FrameClockCallback(s16 *out, int n) {
  SqInit();
  const SIM_Config *cfg = SIM_GetConfigPtr();
  // Ring frames read per output frame: about 0.682 at 48000 Hz. A positive rateAdj reads faster
  // and drains the ring.
  const double step = kSoundRate / s_devRate * (1 + sRate.rateAdj);
  const u8 master = simfe::CfgLoad(cfg->MasterVolume);  // the interface sets it meanwhile
  const float vol = master > 126 ? 1.0f : master / 127.0f;
  if (!s_ringPrimed) {
    // Waits for more than 819 frames, about 25 ms, before it starts, so that a late game frame
    // does not at once run the ring dry.
    if (s_ringWr - s_ringRd <= 819) {
      RingSilence(out, 0, n);
      return;
    }
    s_ringPrimed = true;
    // A fraction of 1 makes the loop below fetch a frame first. The cleared history and zero gain
    // give a fade-in with nothing left from before the gap.
    s_ringFrac = 1.0;
    std::memset(s_sqHist, 0, sizeof s_sqHist);
    s_gain = 0;
  }
  for (int i = 0; i < n; i++) {
    while (s_ringFrac >= 1) {
      // The ring ran dry in mid-buffer: the rest is faded out, and reading resumes only once the
      // ring is primed again.
      if (s_ringRd == s_ringWr) {
        s_ringUnderruns++;
        s_ringPrimed = false;
        s_dryLeft = 64;
        RingSilence(out, i, n);
        return;
      }
      s_sqPos = (s_sqPos + 1) & 63;
      const s16 *f = s_ring[s_ringRd & kRingMask];
      // Written twice, 64 apart, so that the 64 entries from s_sqPos + 1 run from oldest to newest
      // wherever the position stands.
      for (int s = 0; s < 2; s++) s_sqHist[s][s_sqPos] = s_sqHist[s][s_sqPos + 64] = f[s];
      s_ringRd++;
      s_ringFrac -= 1;
    }
    if (s_gain < s_gainTarget) s_gain += 1.0f / 128;
    else if (s_gain > s_gainTarget) s_gain -= 1.0f / 128;
    // Snaps to the target, so the gain reaches exactly 0, which the pause loop tests for.
    if (std::fabs(s_gain - s_gainTarget) < 1.0f / 256) s_gain = s_gainTarget;
    // A fraction of 0.3 gives 153.6: rows 153 and 154 are blended with weight 0.6. The cap keeps u
    // + 1 inside the table.
    int u = (int)(512 * s_ringFrac);
    if (u > 511) u = 511;
    const float fr = (float)(512 * s_ringFrac - u);
    for (int s = 0; s < 2; s++) {
      const float *h = &s_sqHist[s][s_sqPos + 1];
      float a = 0, b = 0;
      for (int m = 0; m < 64; m++) {
        a += h[m] * s_sqTab[u][m];
        b += h[m] * s_sqTab[u + 1][m];
      }
      const float v = ((b - a) * fr + a) * s_gain * vol;
      out[2 * i + s] = Clamp16(v);
      s_lastOut[s] = out[2 * i + s];
    }
    s_ringFrac += step;
  }
}

void DeviceClockCallback(s16 *out, int n) {
  const SIM_Config *cfg = SIM_GetConfigPtr();
  const u8 master = simfe::CfgLoad(cfg->MasterVolume);  // the interface sets it meanwhile
  if (SIM_soundBackendOn && SIM_soundBackend && SIM_soundBackend->Mix) {
    SIM_soundBackend->Mix(out, n, master);
    return;
  }
  if (!sBlipL || !sBlipR) {
    std::memset(out, 0, (size_t)n * 4);
    return;
  }
  // One driver frame for each callback, which is why BufferFrames sizes the buffer to about one
  // driver tick.
  SND_UpdateExChannel();
  SND_SeqMain(TRUE);
  SND_ExChannelMain(TRUE);
  while (SIM_BlipSamplesAvail(sBlipL) < n) {
    // 512 steps at the buffers' 16756991 Hz are one frame at kSoundRate.
    sStepTime += 512;
    s64 l, r;
    SIM_Audio_MixRaw(&l, &r);
    l = ((l * master) >> 7) >> 8;
    r = ((r * master) >> 7) >> 8;
    // The blip buffers take changes of level, not levels, so an unchanged sample adds nothing.
    if (l != sLastL) SIM_BlipAddDelta(sBlipL, sStepTime, (int)(l - sLastL)), sLastL = l;
    if (r != sLastR) SIM_BlipAddDelta(sBlipR, sStepTime, (int)(r - sLastR)), sLastR = r;
    if (sStepTime >= 65536) {
      SIM_BlipEndFrame(sBlipL, sStepTime);
      SIM_BlipEndFrame(sBlipR, sStepTime);
      sStepTime = 0;
    }
  }
  // Left goes to the even samples and right to the odd ones.
  int got = SIM_BlipReadSamples(sBlipL, out, n, 1);
  SIM_BlipReadSamples(sBlipR, out + 1, n, 1);
  if (got < n) std::memset(out + 2 * got, 0, (size_t)(n - got) * 4);
}

void SdlCallback(void *userdata, Uint8 *buffer, int bytes) { SIM_Audio_Callback(userdata, buffer, bytes); }

// About 5.2 ms of frames, rounded up to an even number: 44100 Hz gives 230, and 48000 Hz gives 251
// and then 252.
int BufferFrames(int rate) {
  int n = (int)std::ceil(rate * 0.005215419);
  return (n + 1) & ~1;
}

const char *Env(const char *name) {
  const char *v = QzOptionText(name);
  return v && *v ? v : nullptr;
}

// Hertz to radians per ring frame, 440 giving about 0.0845. An unset option gives 0, which the
// users of the step take as no tone.
double ToneStep(const char *name) {
  const char *v = Env(name);
  return v ? std::atof(v) * 2 * M_PI / kSoundRate : 0;
}

bool RestartDummy() {
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
  return SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
}

void OpenDevice(int rate) {
  if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    std::printf("audio: SDL's audio did not start: %s\n", SDL_GetError());
    RestartDummy();
  }
  if (SDL_GetNumAudioDevices(0) <= 0) {
    std::printf("audio: no output device, the sound runs silently\n");
    RestartDummy();
  }
  SDL_AudioSpec want{}, got{};
  want.freq = rate;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = (Uint16)BufferFrames(rate);
  want.callback = SdlCallback;
  const char *driver = SDL_GetCurrentAudioDriver();
  // The frame clock resamples to whatever rate it is given, so the device's own rate is tried
  // first. The device clock keeps the requested rate.
  if (s_frameClock && driver && std::strcmp(driver, "dummy") != 0) {
    SDL_AudioSpec pref{};
    char *name = nullptr;
    if (SDL_GetDefaultAudioInfo(&name, &pref, 0) == 0 && pref.freq >= 22050 && pref.freq <= 192000) {
      want.freq = pref.freq;
      want.samples = (Uint16)BufferFrames(pref.freq);
    }
    SDL_free(name);
    sDev = SDL_OpenAudioDevice(nullptr, 0, &want, &got, SDL_AUDIO_ALLOW_ANY_CHANGE);
    // The callback writes interleaved 16-bit stereo, so a device that settled on another format is
    // closed and opened again below with no changes allowed, which leaves the conversion to SDL.
    if (sDev && got.format == AUDIO_S16SYS && got.channels == 2 && got.freq >= 8000) {
      s_devRate = got.freq;
      sOutWav.rate = s_devRate;
      WavHeader(sOutWav);
      std::printf("audio: device %d Hz, %d frames a callback\n", got.freq, (int)want.samples);
      // SDL opens devices paused; the rate and the dump's header are set before the first callback
      // can run.
      SDL_PauseAudioDevice(sDev, 0);
      return;
    }
    if (sDev) SDL_CloseAudioDevice(sDev);
    sDev = 0;
    want.freq = rate;
    want.samples = (Uint16)BufferFrames(rate);
  }
  std::printf("audio: device %d Hz, %d frames a callback\n", want.freq, (int)want.samples);
  s_devRate = want.freq;
  sDev = SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);
  if (!sDev) {
    std::printf("SDL Error %s\n", SDL_GetError());
    RestartDummy();
    sDev = SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);
    if (sDev)
      std::printf("audio: no output device, the sound runs silently\n");
    else
      std::printf("audio: the silent driver failed too (%s): the game may wait on sounds\n", SDL_GetError());
  }
  if (sDev) SDL_PauseAudioDevice(sDev, 0);
}

}  // namespace

// A proportional and integral control that holds the ring near 1373 frames by trimming the read
// rate. It works only on its arguments, and returns true to ask the caller to start a skip.
bool SIM_RateControl(SIM_RateState *s, const SIM_RateIn &in) {
  const bool first = !s->started;
  double dt = first ? 0.1 : in.dt < 0 ? 0 : in.dt > 0.1 ? 0.1 : in.dt;
  // An underrun lowers the lasting trim by 0.001, so the ring is read slower and refills.
  if (!first && in.underruns != s->lastUnderruns && !in.fastForward && in.dt < 0.1 && s->rateI > -0.03)
    s->rateI -= 0.001;
  s->lastUnderruns = in.underruns;
  s->started = true;
  bool skip = false;
  // Unpaced frames say nothing about clock drift, so the filters just follow the fill and only the
  // learned trim is kept.
  if (in.fastForward) {
    const int mode = in.gameSpeed * 2 + 1;
    if (mode != s->lastMode) s->rateI = 0;
    s->lastMode = mode;
    s->lp1 = s->lp2 = in.fill;
    s->rateAdj = s->rateI;
    s->wasUnpaced = true;
    return false;
  }
  // On leaving fast forward a fill above 1673 is cut at once instead of being worked off slowly by
  // the rate.
  if (s->wasUnpaced && in.fill > 1673) skip = true;
  s->wasUnpaced = false;
  const int mode = in.gameSpeed * 2;
  if (mode != s->lastMode) s->rateI = 0;
  s->lastMode = mode;
  if (skip || in.skipping || !in.primed) {
    s->lp1 = s->lp2 = in.fill;
    s->rateAdj = s->rateI;
    return skip;
  }
  // Two low-pass stages of 0.2 s in a row smooth out the jump each rendered frame makes in the
  // fill.
  const double k = dt / 0.2;
  s->lp1 += (in.fill - s->lp1) * k;
  s->lp2 += (s->lp1 - s->lp2) * k;
  if (s->lp2 > 1973) return true;
  // At a smoothed fill of 1593 e is 0.2: the direct part 0.0036 is capped at 0.0025, while the
  // integral grows by 0.0006 a second. The integral stays within 3 percent.
  const double e = (s->lp2 - 1373) / 1100;
  s->rateI += 0.003 * (e < -1 ? -1 : e) * dt;
  s->rateI = s->rateI < -0.03 ? -0.03 : s->rateI > 0.03 ? 0.03 : s->rateI;
  double p = 0.018 * e;
  p = p < -0.0025 ? -0.0025 : p > 0.0025 ? 0.0025 : p;
  s->rateAdj = s->rateI + p;
  return false;
}

// Renders sound up to the cycle `target` and pushes it towards the ring. Ticks and samples keep
// their next due times between calls, so uneven targets lose nothing.
void SoundAdvance(u64 target) {
  std::lock_guard<std::recursive_mutex> g(sAudioMx);
  if (SIM_soundBackendOn && SIM_soundBackend && SIM_soundBackend->Run) {
    s16 buf[2048 * 2];
    int n;
    while ((n = SIM_soundBackend->Run(target, buf, 2048)) > 0)
      for (int i = 0; i < n; i++) RingPush(buf[2 * i], buf[2 * i + 1]);
  } else {
    for (;;) {
      // A tick due at the same cycle as a sample runs first, so the sample already hears its
      // changes.
      while (s_nextTick <= target && s_nextTick <= s_nextSample) {
        DriverTick(s_nextTick, true);
        s_nextTick += SIM_CYCLES_A_TICK;
      }
      if (target < s_nextSample) break;
      s64 l, r;
      SIM_Audio_MixRaw(&l, &r);
      RingPush(Sat16(l >> 8), Sat16(r >> 8));
      s_nextSample += SIM_CYCLES_A_SAMPLE;
    }
  }
  // At a speed above 1 RingPush has only stored the input; this is where it reaches the ring.
  if (st_S > 1) StRun();
  s_sndCyc = target;
  // Refreshing the header now and then leaves a readable file even if the program stops without
  // closing it.
  if (sRingWav.f && ++sAdvanceCalls % 60 == 0) {
    WavHeader(sRingWav);
    std::fflush(sRingWav.f);
  }
}

SIM_RingStats SIM_Audio_RingStats(void) {
  std::lock_guard<std::recursive_mutex> g(sAudioMx);
  return {s_ringWr, s_ringRd, s_ringDropped, s_ringUnderruns, s_skips, s_ringPrimed, s_skip, s_gain,
          sRate.rateAdj, sRate.rateI, sLongestMs};
}

void SIM_Audio_ResetForTest(void) {
  // Closed before the lock is taken: SDL waits for a running callback, and that callback may be
  // waiting for the lock.
  if (sDev) SDL_CloseAudioDevice(sDev);
  sDev = 0;
  WavClose();
  std::lock_guard<std::recursive_mutex> g(sAudioMx);
  s_frameClock = true;
  s_frameCyc = s_sndCyc = 0;
  s_nextTick = SIM_CYCLES_A_TICK;
  s_nextSample = SIM_CYCLES_A_SAMPLE;
  s_devRate = 44100;
  std::memset(s_ring, 0, sizeof s_ring);
  std::memset(s_ringDry, 0, sizeof s_ringDry);
  s_ringWr = s_ringRd = 0;
  s_skip = false;
  s_xf = 0;
  s_skips = s_ringDropped = s_ringUnderruns = 0;
  s_tonePhase = s_toneInc = s_tonePushPhase = s_tonePushInc = 0;
  s_ringPrimed = false;
  s_ringFrac = 0;
  s_sqPos = 0;
  s_gain = 0;
  s_gainTarget = 1;
  s_lastOut[0] = s_lastOut[1] = 0;
  s_dryLeft = 0;
  sRate = SIM_RateState{};
  sTickSeen = false;
  sLogMode = -1;
  sQuality = -1;
  sAudioLog = -1;
  sLongestMs = 0;
  sMute = false;
  sSlowPct = 0;
  sStepTime = 0;
  sLastL = sLastR = 0;
  sAdvanceCalls = sCallbacks = 0;
  sInited = false;
  SIM_soundBackendOn = 0;
  sMusicBusSwitch = -1;
  s_split = false;
  MusEmpty();
  s_musicSlow = 1;
  st_S = 1;
  st_inN = st_nom = st_prevPos = st_p = 0;
  st_armed = false;
  st_outN = 0;
}

// Finds the start in lo..hi that best continues the sound at `reference`, by normalised
// correlation. It compares 256 points on every second frame, both channels summed, spanning 512
// frames. An empty range gives lo, and a silent reference gives the preferred place.
s64 SIM_StBestMatch(s64 lo, s64 hi, s64 reference, s64 preferred) {
  preferred = std::clamp(preferred, lo, std::max(lo, hi));
  if (lo >= hi) return lo;
  float ref[256];
  double energy = 0;
  for (int k = 0; k < 256; k++) {
    const s16 *f = StIn(reference + 2 * k);
    ref[k] = (float)f[0] + (float)f[1];
    energy += (double)ref[k] * ref[k];
  }
  if (energy < 1) return preferred;
  double best = -1e30;
  s64 at = lo;
  for (s64 j = lo; j <= hi; j++) {
    double dot = 0, sq = 0;
    for (int k = 0; k < 256; k++) {
      const s16 *f = StIn(j + 2 * k);
      const double c = (double)f[0] + f[1];
      dot += ref[k] * c;
      sq += c * c;
    }
    // Dividing by the candidate's own energy stops loud passages from winning by loudness; the
    // added 1 covers silence. The reference's energy is the same for each candidate and can be
    // left out.
    double score = dot / std::sqrt(sq + 1);
    // A tiny bonus that settles near ties in favour of the preferred place.
    if (j == preferred) score += (std::fabs(score) + 1) * 1e-6;
    if (score > best) {
      best = score;
      at = j;
    }
  }
  return at;
}

void SIM_Audio_SpeedStep(bool fastForward) {
  const SpeedWish w = SpeedDecide(fastForward);
  std::lock_guard<std::recursive_mutex> g(sAudioMx);
  SpeedTransit(w);
}

void SIM_Audio_StretchRun(void) {
  std::lock_guard<std::recursive_mutex> g(sAudioMx);
  if (st_S > 1) StRun();
}

SIM_StretchStats SIM_Audio_StretchStats(void) {
  std::lock_guard<std::recursive_mutex> g(sAudioMx);
  return {st_S, s_split, s_musicSlow, st_inN, st_nom, st_prevPos, st_outN};
}

extern "C" {

void Host_SIM_Audio_Lock(void) { sAudioMx.lock(); }
void Host_SIM_Audio_Unlock(void) { sAudioMx.unlock(); }

u64 Host_SIM_Audio_NowCycle(void) { return s_sndCyc; }
int Host_SIM_Audio_FrameClock(void) { return sInited && s_frameClock; }
u64 Host_SIM_Audio_WavFrames(void) { return sRingWav.frames; }

void Host_SIM_Audio_SlotMusic(int slot, int music) {
  if (SIM_soundBackendOn && SIM_soundBackend && SIM_soundBackend->BusSlot) SIM_soundBackend->BusSlot(slot, music);
}

// Entry for rendered frames, to be called with the lock held. While stretching it only stores
// them, so StRun must follow before the input buffer wraps over unread frames.
void RingPush(s16 left, s16 right) {
  if (s_tonePushInc > 0) {
    left = right = (s16)std::lrint(8000 * std::sin(s_tonePushPhase));
    s_tonePushPhase += s_tonePushInc;
    if (s_tonePushPhase > 2 * M_PI) s_tonePushPhase -= 2 * M_PI;
  }
  if (st_S > 1) {
    s16 *f = StIn(st_inN++);
    f[0] = left;
    f[1] = right;
    return;
  }
  RingOut(left, right, s_split);
}

void SIM_Audio_Init(int rate) {
  if (sInited) return;
  sInited = true;
  if (rate <= 0) rate = 44100;
  const SIM_Config *cfg = SIM_GetConfigPtr();
  if (!sBlipL) {
    sBlipL = SIM_BlipNew(32768);
    sBlipR = SIM_BlipNew(32768);
  }
  s_devRate = rate;
  if (cfg->Sound) {
    // If the backend is absent or fails to start, the flag stays 0 and the libqvt driver is used.
    SIM_soundBackendOn = SIM_soundBackend && SIM_soundBackend->Start && SIM_soundBackend->Start(rate);
    std::printf("audio: Sound=acore %s\n", SIM_soundBackendOn ? "on" : "failed, libqvt's driver plays");
  }
  const char *clock = QzOptionText("QZPORT_SOUNDCLOCK");
  s_frameClock = !(clock && std::strcmp(clock, "device") == 0);
  // Without a Run entry the backend can't render up to a given cycle, so only the device's
  // callback can drive it.
  if (SIM_soundBackendOn && !SIM_soundBackend->Run) s_frameClock = false;
  if (const char *v = Env("QZPORT_SNDPHASE")) s_nextTick += (u64)std::strtoll(v, nullptr, 10);
  s_toneInc = ToneStep("QZPORT_AUDIO_TONE");
  s_tonePushInc = ToneStep("QZPORT_AUDIO_TONEPUSH");
  sMute = QzOptionFlag("QZPORT_AUDIO_MUTE");
  if (const char *v = Env("QZPORT_AUDIO_SLOW")) sSlowPct = std::atof(v);
  if (s_frameClock) {
    if (const char *v = Env("QZPORT_AUDIO_OUT")) WavOpen(sOutWav, v, s_devRate);
    if (const char *v = Env("QZPORT_AUDIO_WAV")) WavOpen(sRingWav, v, 32728);
    if ((sOutWav.f || sRingWav.f) && !sAtExit) {
      sAtExit = true;
      std::atexit(WavClose);
    }
  }
  for (SIM_Blip *b : {sBlipL, sBlipR})
    if (b) {
      SIM_BlipClear(b);
      // Set before the device opens because its callback may run before OpenDevice returns; set
      // again below with the rate it really got.
      SIM_BlipSetRates(b, 16756991.0, rate);
    }
  std::printf("audio: sound clock %s\n", s_frameClock ? "follows the game's frames" : "is the audio device's");
  OpenDevice(rate);
  {
    // The device's callback runs already and steps the buffers.
    std::lock_guard<std::recursive_mutex> g(sAudioMx);
    for (SIM_Blip *b : {sBlipL, sBlipR})
      if (b) SIM_BlipSetRates(b, 16756991.0, s_devRate);
  }
  std::fflush(stdout);
}

void SIM_Audio_Quit(void) {
  SIM_Audio_Pause(1);
  if (sDev) SDL_CloseAudioDevice(sDev);
  sDev = 0;
  WavClose();
}

// Pausing fades out first. The gain falls by 1/128 per output frame, under 3 ms at 48000 Hz, and
// the wait is limited to about 40 ms in case the callback has stalled.
void SIM_Audio_Pause(int pause) {
  {
    std::lock_guard<std::recursive_mutex> g(sAudioMx);
    s_gainTarget = pause ? 0.0f : 1.0f;
  }
  if (!pause) {
    if (sDev) SDL_PauseAudioDevice(sDev, 0);
    return;
  }
  if (s_frameClock && sDev) {
    for (int i = 0; i < 40 && SDL_GetAudioDeviceStatus(sDev) == SDL_AUDIO_PLAYING; i++) {
      {
        std::lock_guard<std::recursive_mutex> g(sAudioMx);
        if (s_gain == 0 || !s_ringPrimed) break;
      }
      // The lock is released by now; sleeping with it held would keep the callback from fading.
      SDL_Delay(1);
    }
  }
  if (sDev) SDL_PauseAudioDevice(sDev, 1);
}

void SIM_Audio_Callback(void *, u8 *buffer, int bytes) {
  std::lock_guard<std::recursive_mutex> g(sAudioMx);
  const int n = bytes / 4;
  s16 *out = (s16 *)buffer;
  if (!s_frameClock) {
    DeviceClockCallback(out, n);
    return;
  }
  FrameClockCallback(out, n);
  if (sOutWav.f) {
    WavAppend(sOutWav, out, (u32)n);
    // Checked again because a failed append clears the handle.
    if (sOutWav.f && ++sCallbacks % 100 == 0) {
      sOutWav.rate = s_devRate;
      WavHeader(sOutWav);
      std::fflush(sOutWav.f);
    }
  }
  // Muting comes after the dump, so a muted run still records its sound.
  if (sMute) std::memset(buffer, 0, (size_t)bytes);
}

// One game frame of sound: settle the speed, render up to the new frame time, then correct the
// read rate from the ring's fill. Does nothing under the device clock.
void SIM_Audio_FrameTick(void) {
  if (!sInited || !s_frameClock) return;
  using clk = std::chrono::steady_clock;
  // Slows the game for testing: 10 gives a period of 1.1 / 59.8261 s, about 18.4 ms. A deadline
  // already passed or over a second away starts a new schedule instead of being caught up.
  if (sSlowPct > 0) {
    const auto period = std::chrono::duration_cast<clk::duration>(
        std::chrono::duration<double>((1 + sSlowPct / 100) / 59.8261));
    const auto now = clk::now();
    if (sSlowDue > now && sSlowDue - now < std::chrono::seconds(1)) {
      std::this_thread::sleep_until(sSlowDue);
      sSlowDue += period;
    } else {
      sSlowDue = now + period;
    }
  }
  SIM_PxiDrain();
  const SIM_Config *cfg = SIM_GetConfigPtr();
  const bool ff = SIM_FastForwarding() != 0;
  if (sAudioLog < 0) sAudioLog = QzOptionFlag("QZPORT_AUDIOLOG");
  const SpeedWish wish = SpeedDecide(ff);
  std::lock_guard<std::recursive_mutex> g(sAudioMx);
  // Before the rendering, so that this frame's sound already takes the new path.
  SpeedTransit(wish);
  s_frameCyc += SIM_CYCLES_A_FRAME;
  const int mode = cfg->GameSpeed * 2 + (ff ? 1 : 0);
  if (mode != sLogMode && sAudioLog)
    std::fprintf(stderr, "audio: mode speed %d unpaced %d at out frame %llu\n", cfg->GameSpeed, ff ? 1 : 0,
                 (unsigned long long)sOutWav.frames);
  sLogMode = mode;
  const auto t0 = clk::now();
  if (cfg->SoundQuality != sQuality) {
    sQuality = cfg->SoundQuality;
    if (SIM_soundBackendOn && SIM_soundBackend && SIM_soundBackend->SetQuality) SIM_soundBackend->SetQuality(sQuality);
  }
  // False when the wait pump has already rendered past this frame; the game's time then catches up
  // first.
  if (s_sndCyc < s_frameCyc) SoundAdvance(s_frameCyc);
  SIM_RateIn in{};
  in.dt = sTickSeen ? std::chrono::duration<double>(t0 - sTickT).count() : 1.0;
  sTickT = t0;
  sTickSeen = true;
  in.fill = (double)(s_ringWr - s_ringRd);
  in.underruns = s_ringUnderruns;
  in.gameSpeed = cfg->GameSpeed;
  in.fastForward = ff;
  in.primed = s_ringPrimed;
  in.skipping = s_skip;
  // Uses RingOut's own skip state, so a skip the rate control asks for ends at the same fill and
  // with the same blend. The test keeps a running skip from being counted twice.
  if (SIM_RateControl(&sRate, in) && !s_skip) {
    s_skip = true;
    s_skips++;
  }
  const double held = Ms(clk::now() - t0);
  if (held > sLongestMs) sLongestMs = held;
  const u64 frame = s_frameCyc / SIM_CYCLES_A_FRAME;
  if (sAudioLog && frame % 60 == 0) {
    std::fprintf(stderr,
                 "audio: frame %llu ring %llu dropped %llu underruns %llu skips %llu rate %+.3f%% (i %+.3f%%) locked "
                 "%.2f ms\n",
                 (unsigned long long)frame, (unsigned long long)(s_ringWr - s_ringRd),
                 (unsigned long long)s_ringDropped, (unsigned long long)s_ringUnderruns, (unsigned long long)s_skips,
                 100 * sRate.rateAdj, 100 * sRate.rateI, sLongestMs);
    sLongestMs = 0;
  }
}

// Keeps the sound moving while the game thread waits for a reply, since no frame tick comes to
// render it. Call with 0 first, which sets the start time and the first report at 300 ms.
void Host_SIM_Audio_WaitPump(int spins) {
  if (!sInited || !s_frameClock) return;
  SIM_PxiDrain();
  using clk = std::chrono::steady_clock;
  if (spins == 0) {
    sWaitStart = clk::now();
    sNextReportMs = 300;
    return;
  }
  if (spins > 64) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  {
    std::lock_guard<std::recursive_mutex> g(sAudioMx);
    // The guard keeps the cycle count from wrapping to a small target.
    if (s_sndCyc <= ~0ull - SIM_CYCLES_A_TICK) SoundAdvance(s_sndCyc + SIM_CYCLES_A_TICK);
  }
  const double ms = Ms(clk::now() - sWaitStart);
  if (ms < sNextReportMs) return;
  char state[512] = {0};
  int released = 0;
  const bool core = SIM_soundBackendOn && SIM_soundBackend;
  if (core && SIM_soundBackend->WaitStuck) {
    // Called without holding the lock here; the extra tick afterwards lets a released wait take
    // effect.
    released = SIM_soundBackend->WaitStuck(state, sizeof state);
    std::lock_guard<std::recursive_mutex> g(sAudioMx);
    if (s_sndCyc <= ~0ull - SIM_CYCLES_A_TICK) SoundAdvance(s_sndCyc + SIM_CYCLES_A_TICK);
  }
  std::fprintf(stderr,
               "audio: command reply wait timed out (%.0f ms, %d spins, frame %llu, sound at frame %.2f, %s backend; "
               "%s)%s\n",
               ms, spins, (unsigned long long)(s_frameCyc / SIM_CYCLES_A_FRAME), (double)s_sndCyc / (double)SIM_CYCLES_A_FRAME,
               core ? "the program's" : "sim7's", state[0] ? state : "no state", released ? ": released" : "");
  // Further reports come at least a second apart.
  sNextReportMs = ms + 1000;
}

}  // extern "C"
