// The 16 hardware channels: timers stepping through PCM, ADPCM, square and
// noise, with the exact last-sample output or a windowed-sinc interpolation.
#include <cmath>
#include <cstring>
#include <mutex>

#include "acore_int.h"

namespace {

// Row r holds the 16 filter taps for a point r/128 of the way between two source samples. Row 128
// exists so that output() can blend row 127 with the row after it.
float g_hq[129][16];
std::once_flag g_hq_once;

double bessel_i0(double x) {
  double sum = 1, term = 1;
  for (int j = 1; j <= 39; j++) {
    double q = x / (2.0 * j);
    term *= q * q;
    sum += term;
  }
  return sum;
}

void build_hq() {
  const double beta = 8.0, pi = 3.14159265358979323846;
  const double i0b = bessel_i0(beta);
  for (int r = 0; r <= 128; r++) {
    double taps[16], sum = 0;
    for (int k = 0; k < 16; k++) {
      // The peak sits on tap 7 in row 0 and reaches tap 8 in row 128, so the rows slide between
      // the two middle samples of the history.
      double t = (k - 7) - r / 128.0;
      double x = 0.92 * pi * t;
      double s = std::fabs(x) < 1e-9 ? 1.0 : std::sin(x) / x;
      double u = t / 8;
      double w = std::fabs(u) >= 1 ? 0.0 : bessel_i0(beta * std::sqrt(1 - u * u)) / i0b;
      taps[k] = s * w;
      sum += taps[k];
    }
    // Dividing by the sum keeps a constant input at its own level whatever the fraction.
    for (int k = 0; k < 16; k++) g_hq[r][k] = float(taps[k] / sum);
  }
}

const int kSamplesPerWord[4] = {4, 2, 8, 8};

inline uint32_t reg_timer(const acore *a, int c) { return ac_reg16(a, 0x408 + 16 * uint32_t(c)); }

// Each sample is stored twice, 16 apart, so that hist + ring is a contiguous run of the last 16
// samples, oldest first, and the filter needs no wrap.
inline void push_history(ac_chan &h, float v) {
  h.hist[h.ring] = v;
  h.hist[h.ring + 16] = v;
  h.ring = uint8_t((h.ring + 1) & 15);
}

}  // namespace

void hq_init() { std::call_once(g_hq_once, build_hq); }

const float (*ac_hq_table())[16] { return g_hq; }

void ac_adpcm_step(const acore *a, int32_t *pred, int32_t *index, int nibble) {
  ac_adpcm_step_t(&a->tab, pred, index, nibble);
}

void ac_adpcm_step_t(const acore_tables *t, int32_t *pred, int32_t *index, int nibble) {
  // A header can supply an index up to 127. One above 88 decodes once with step 0 and is then
  // clamped below.
  int32_t step = *index >= 0 && *index <= 88 ? t->adpcm_step[*index] : 0;
  // Each fraction is truncated on its own, so this can't be folded into one multiply: step 7 with
  // nibble 7 gives 0 + 1 + 3 + 7 = 11, while 7 * 15 / 8 is 13.
  int32_t diff = step / 8;
  if (nibble & 1) diff += step / 4;
  if (nibble & 2) diff += step / 2;
  if (nibble & 4) diff += step;
  if (nibble & 8) {
    *pred -= diff;
    if (*pred < -32766) *pred = -32767;
  } else {
    *pred += diff;
    if (*pred >= 32767) *pred = 32767;
  }
  *index += t->adpcm_index[nibble & 7];
  if (*index < 0) *index = 0;
  if (*index > 88) *index = 88;
}

void ac_adpcm_start(acore *a, int c) {
  ac_chan &h = a->ch[c];
  uint32_t hdr = ac_mem_r32(a, h.source);
  h.pred = int16_t(hdr & 0xFFFF);
  h.index = int32_t((hdr >> 16) & 0x7F);
  h.saved_pred = h.pred;
  h.saved_index = h.index;
}

int32_t ac_adpcm_next(acore *a, int c, int nibble) {
  ac_chan &h = a->ch[c];
  ac_adpcm_step(a, &h.pred, &h.index, nibble);
  return h.pred;
}

// ADPCM output depends on the nibbles before it, so looping needs the decoder state at the loop
// start. fetch() and run_looping() save it just before decoding that position and restore it on
// wrapping.
void ac_adpcm_loop_save(acore *a, int c) {
  a->ch[c].saved_pred = a->ch[c].pred;
  a->ch[c].saved_index = a->ch[c].index;
}

void ac_adpcm_loop_restore(acore *a, int c) {
  a->ch[c].pred = a->ch[c].saved_pred;
  a->ch[c].index = a->ch[c].saved_index;
}

void ac_psg_start(acore *a, int c) {
  a->ch[c].sq_step = 0;
  // The noise register must start non-zero, since shifting 0 gives 0 for ever.
  a->ch[c].noise = 0x7FFF;
}

int32_t ac_psg_next(acore *a, int c, uint32_t control) {
  ac_chan &h = a->ch[c];
  if (c >= 8 && c <= 13) {
    // The first d of 8 steps are low and the rest high: control bits of 1 give d = 6 and two high
    // steps. Bits of 7 give d = 0, which the test below turns into a constant low.
    int d = 7 - int((control >> 24) & 7);
    int32_t s = d != 0 && h.sq_step >= d ? 0x7FFF : -0x7FFF;
    h.sq_step = uint8_t((h.sq_step + 1) & 7);
    return s;
  }
  if (c >= 14) {
    uint32_t x = h.noise;
    int32_t s = (x & 1) ? -0x7FFF : 0x7FFF;
    h.noise = uint16_t((x >> 1) ^ ((x & 1) ? 0x6000 : 0));
    return s;
  }
  return 0;
}

void ac_ch_start(acore *a, int c) {
  uint32_t base = 0x400 + 16 * uint32_t(c);
  uint32_t k = ac_hw_read(a, base, 4), src = ac_hw_read(a, base + 4, 4);
  uint32_t tmr = ac_hw_read(a, base + 8, 2), ls = ac_hw_read(a, base + 0xA, 2);
  uint32_t len = ac_hw_read(a, base + 0xC, 4) & 0x3FFFFF;
  ac_chan &h = a->ch[c];
  memset(&h, 0, sizeof h);
  h.active = 1;
  h.format = uint8_t((k >> 29) & 3);
  h.repeat = uint8_t((k >> 27) & 3);
  h.source = src & 0x07FFFFFC;
  int spw = kSamplesPerWord[h.format];
  h.loop_start = int32_t(ls) * spw;
  h.end = int32_t(ls + len) * spw;
  h.counter = h.reload = int32_t(tmr);
  h.pending = 1;
  if (h.format == 3) {
    ac_psg_start(a, c);
    return;
  }
  h.delay = h.format == 2 ? 10 : 2;
  // ADPCM positions count the header word as 8 nibbles, because loop_start and end are measured
  // from the source address too; the data therefore begins at 8.
  h.position = h.format == 2 ? 8 : 0;
  h.hold = ls + len <= 3;
  if (h.format == 2) ac_adpcm_start(a, c);
}

void ac_ch_stop(acore *a, int c) {
  a->ch[c].active = 0;
  a->ch[c].current = 0;
  a->ch[c].tail = 0;
}

// The sample at a position of PCM8, PCM16 or ADPCM data (ADPCM decodes in order).
static inline int32_t read_sample(acore *a, int c, uint8_t format, uint32_t source, int32_t position) {
  if (format == 0) return int8_t(ac_mem_r8(a, source + uint32_t(position))) * 256;
  if (format == 1) return int16_t(ac_mem_r16(a, (source + 2 * uint32_t(position)) & ~1u));
  uint32_t k = uint32_t(position - 8);
  uint8_t b = ac_mem_r8(a, source + 4 + k / 2);
  return ac_adpcm_next(a, c, (k & 1) ? b >> 4 : b & 0xF);
}

// One fetch; returns true when it ended a one-shot channel.
static bool fetch(acore *a, int c, uint32_t control, int32_t *out) {
  ac_chan &h = a->ch[c];
  if (h.format == 3) {
    h.current = *out = ac_psg_next(a, c, control);
    return false;
  }
  if (h.position >= h.end) {
    if (h.repeat == 2) {
      h.active = 0;
      h.current = 0;
      // The filter spans 16 samples, so 16 zeros must follow the last one before it has left the
      // history; exact output needs none.
      h.tail = a->quality ? 16 : 0;
      *out = 0;
      return true;
    }
    h.position = h.loop_start;
    if (h.format == 2) ac_adpcm_loop_restore(a, c);
  }
  if (h.format == 2 && h.position == h.loop_start) ac_adpcm_loop_save(a, c);
  int32_t s = read_sample(a, c, h.format, h.source, h.position);
  // This happens while the last sample is read, one timer period before the fetch that clears
  // active.
  if (h.repeat == 2 && h.position + 1 == h.end) ac_hw_set_busy(a, c, 0);
  h.position++;
  h.current = *out = s;
  return false;
}

static void drain(ac_chan &h) {
  while (h.counter > 0xFFFF && h.tail > 0) {
    h.counter += h.reload - 0x10000;
    push_history(h, 0);
    h.tail--;
  }
}

// Carries out the pending sample periods. The timer and control words come
// from the caller: the image cannot change while samples are made.
static void advance(acore *a, int c, uint32_t timer, uint32_t control) {
  ac_chan &h = a->ch[c];
  while (h.pending > 0) {
    h.pending--;
    if (h.active && !h.hold) {
      // The counter gains 512 per output sample and overflows at 0x10000. A timer of 0xFF00 makes
      // a period of 256, so two fetches per output sample. A 16-bit timer keeps the correction
      // below negative, so the loop ends.
      h.counter += 512;
      while (h.counter > 0xFFFF) {
        h.reload = int32_t(timer);
        h.counter += h.reload - 0x10000;
        if (h.delay > 0) {
          h.delay--;
          continue;
        }
        int32_t s;
        bool ended = fetch(a, c, control, &s);
        push_history(h, float(s));
        if (ended) {
          // Overflows left in this sample period must feed zeros, not fetch again from a channel
          // that has ended.
          drain(h);
          break;
        }
      }
    } else if (!h.active && h.tail > 0) {
      h.counter += 512;
      drain(h);
    }
  }
}

static int32_t output(const acore *a, const ac_chan &h) {
  if ((!a->quality && a->qfade == 0) || (!h.active && h.tail == 0) || h.format == 3) return h.current;
  // How far the current timer period has run, in 128ths: reload 0xFC00 and counter 0xFD00 give 256
  // * 128 / 1024 = 32, a quarter of the way.
  float frac = h.counter > h.reload ? float((h.counter - h.reload) * 128) / float(0x10000 - h.reload) : 0.0f;
  int row = int(frac);
  if (row > 127) row = 127;
  const float *x = h.hist + h.ring;
  float s0 = 0, s1 = 0;
  for (int k = 0; k < 16; k++) {
    s0 += g_hq[row][k] * x[k];
    s1 += g_hq[row + 1][k] * x[k];
  }
  float v = s0 + (s1 - s0) * (frac - float(row));
  int32_t r = v > 32767.0f ? 32767 : int32_t(v < -32768.0f ? -32768.0f : v);
  // As qfade falls from 65 to 0, the output moves from the other mode to the selected one. With
  // quality on, r = 1000, current = 0 and qfade = 13, the result is 1000 - 200 = 800.
  if (a->qfade > 0) {
    if (a->quality) return r + a->qfade * (h.current - r) / 65;
    return h.current + a->qfade * (r - h.current) / 65;
  }
  return r;
}

static int run_looping(acore *a, int c, int32_t *out, int n, uint32_t timer);

static bool looping_ready(const acore *a, const ac_chan &h) {
  // run_looping() has no handling for hold, delay, PSG, one-shot ends or the fade, and it plays
  // one period per output, so exactly one must be pending.
  return h.active && !h.hold && h.format != 3 && h.repeat != 2 && h.delay == 0 && h.pending == 1 && a->qfade == 0;
}

int32_t ac_ch_output(acore *a, int c) {
  ac_chan &h = a->ch[c];
  if (looping_ready(a, h)) {
    int32_t v;
    run_looping(a, c, &v, 1, reg_timer(a, c));
    h.pending = 0;
    return v;
  }
  advance(a, c, reg_timer(a, c), ac_reg32(a, 0x400 + 16 * uint32_t(c)));
  return output(a, h);
}

void ac_ch_step(acore *a, int c) {
  if (a->ch[c].active || a->ch[c].tail) a->ch[c].pending++;
}

// The block path's loop for a looping sample channel past its start delay:
// the same steps as advance() and output(), with the state in locals.
static int run_looping(acore *a, int c, int32_t *out, int n, uint32_t timer) {
  ac_chan &h = a->ch[c];
  int32_t counter = h.counter, position = h.position, current = h.current;
  const int32_t end = h.end, loop_start = h.loop_start, reload = int32_t(timer);
  const uint32_t source = h.source;
  const uint8_t format = h.format;
  uint8_t ring = h.ring;
  float *hist = h.hist;
  for (int i = 0; i < n; i++) {
    counter += 512;
    while (counter > 0xFFFF) {
      counter += reload - 0x10000;
      if (position >= end) {
        position = loop_start;
        if (format == 2) ac_adpcm_loop_restore(a, c);
      }
      if (format == 2 && position == loop_start) ac_adpcm_loop_save(a, c);
      current = read_sample(a, c, format, source, position);
      position++;
      hist[ring] = hist[ring + 16] = float(current);
      ring = uint8_t((ring + 1) & 15);
    }
    // output() reads the channel struct, so the locals it depends on are written back first;
    // position is not among them and waits until the end.
    if (a->quality) {
      h.counter = counter;
      h.ring = ring;
      h.reload = reload;
      h.current = current;
      out[i] = output(a, h);
    } else {
      out[i] = current;
    }
  }
  h.counter = counter;
  h.position = position;
  h.current = current;
  h.ring = ring;
  h.reload = reload;
  return n;
}

void ac_ch_run(acore *a, int c, int32_t *out, int n) {
  uint32_t timer = reg_timer(a, c), control = ac_reg32(a, 0x400 + 16 * uint32_t(c));
  ac_chan &h = a->ch[c];
  if (!h.active && !h.tail && h.pending == 0) {
    for (int i = 0; i < n; i++) out[i] = h.current;
    return;
  }
  int i = 0;
  // Each sample of a sounding channel uses one pending period. The slow path adds the next one
  // itself; once the start delay is over, run_looping() fills the rest of the block and leaves
  // pending at 1 for the next call.
  while (i < n) {
    if (looping_ready(a, h)) {
      i += run_looping(a, c, out + i, n - i, timer);
      continue;
    }
    advance(a, c, timer, control);
    out[i++] = output(a, h);
    if (h.active || h.tail) h.pending++;
  }
}
