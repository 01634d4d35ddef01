/*
 * Resamples a signal given as timed level changes into 16-bit samples. Each delta is added to a
 * buffer as a short band-limited impulse, and reading sums the buffer so impulses become steps.
 * Delta times count clocks from the current frame's start; ending the frame moves that origin and
 * makes its samples readable.
 */
#include "frontend/sim_blip.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {
constexpr int TAPS = 16;
constexpr int PHASES = 64;
// The extra row is needed because rounding can give phase 64: a fraction of 0.995 gives
// (int)(63.68 + 0.5) = 64.
float sKernel[PHASES + 1][TAPS];
bool sKernelReady;

// Each phase is a windowed sinc impulse of unit sum, so the integrated
// output steps by exactly the delta.
void KernelInit() {
  if (sKernelReady) return;
  for (int p = 0; p <= PHASES; p++) {
    double sum = 0;
    for (int k = 0; k < TAPS; k++) {
      // The peak sits at tap 7 + p / 64, so output lags a delta by about seven samples.
      double x = k - (TAPS / 2 - 1) - (double)p / PHASES;
      double s = std::fabs(x) < 1e-9 ? 1.0 : std::sin(M_PI * 0.9 * x) / (M_PI * 0.9 * x);
      double w = 0.5 + 0.5 * std::cos(M_PI * x / (TAPS / 2 + 1));
      sKernel[p][k] = (float)(s * w);
      sum += s * w;
    }
    for (int k = 0; k < TAPS; k++) sKernel[p][k] = (float)(sKernel[p][k] / sum);
  }
  sKernelReady = true;
}
}  // namespace

struct SIM_Blip {
  int size;
  int avail;
  double factor;
  // Fraction of a sample carried into the next frame, so rounding never accumulates as drift.
  double offset;
  double integ;
  float *buf;
};

SIM_Blip *SIM_BlipNew(int samples) {
  KernelInit();
  SIM_Blip *b = (SIM_Blip *)std::calloc(1, sizeof(SIM_Blip));
  if (!b) return nullptr;
  b->size = samples;
  b->buf = (float *)std::calloc((size_t)samples + TAPS * 2, sizeof(float));
  if (!b->buf) {
    std::free(b);
    return nullptr;
  }
  b->factor = 1.0;
  return b;
}

void SIM_BlipDelete(SIM_Blip *b) {
  if (!b) return;
  std::free(b->buf);
  std::free(b);
}

void SIM_BlipSetRates(SIM_Blip *b, double clockRate, double sampleRate) { b->factor = sampleRate / clockRate; }

void SIM_BlipClear(SIM_Blip *b) {
  b->avail = 0;
  b->offset = 0;
  b->integ = 0;
  std::memset(b->buf, 0, ((size_t)b->size + TAPS * 2) * sizeof(float));
}

void SIM_BlipAddDelta(SIM_Blip *b, u32 time, int delta) {
  double pos = b->offset + time * b->factor;
  int i = (int)pos;
  int phase = (int)((pos - i) * PHASES + 0.5);
  int at = b->avail + i;
  if (at < 0 || at + TAPS > b->size + TAPS * 2) return;  // beyond the buffer: dropped
  for (int k = 0; k < TAPS; k++) b->buf[at + k] += (float)delta * sKernel[phase][k];
}

void SIM_BlipEndFrame(SIM_Blip *b, u32 time) {
  double end = b->offset + time * b->factor;
  int whole = (int)end;
  // With factor 0.5 and time 5, end is 2.5: two samples become available and 0.5 carries over.
  b->offset = end - whole;
  b->avail += whole;
  if (b->avail > b->size) b->avail = b->size;
}

int SIM_BlipSamplesAvail(const SIM_Blip *b) { return b->avail; }

int SIM_BlipReadSamples(SIM_Blip *b, s16 *out, int count, int stereo) {
  if (count > b->avail) count = b->avail;
  const int step = stereo ? 2 : 1;
  for (int i = 0; i < count; i++) {
    // The sum persists across reads and is not clamped itself; only the output is.
    b->integ += b->buf[i];
    double v = std::nearbyint(b->integ);
    out[i * step] = (s16)(v > 32767 ? 32767 : v < -32768 ? -32768 : v);
  }
  // Impulse tails past the samples read move to the front, and the vacated end is zeroed because
  // deltas add to what is there.
  int rest = b->size + TAPS * 2 - count;
  std::memmove(b->buf, b->buf + count, (size_t)rest * sizeof(float));
  std::memset(b->buf + rest, 0, (size_t)count * sizeof(float));
  b->avail -= count;
  return count;
}
