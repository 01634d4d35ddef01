// The mixer with the handheld's volume, divider and pan law, its output
// selectors and 10-bit output stage, and the two capture units.
#include <algorithm>
#include <cstring>

#include "acore_int.h"

namespace {

// Turns channel samples into stereo output and feeds the two capture units. Each channel's control
// word is decoded into a ChanLaw of volume, pan and divider shift, with which mix_frame scales and
// sums the channels before the master stage makes the final sample. The single-frame and block
// entry points share that routine and differ in how they lay out the input. The capture half takes
// the sums from before the master stage or raw channel values, packs them into words and writes
// them to emulated memory.
struct ChanLaw {
  int64_t v;
  int p, d;
};

inline ChanLaw law_of(const acore *a, uint32_t k) {
  ChanLaw l;
  l.v = k & 0x7F;
  // 127 counts as 128, so full volume is an exact power of two and hard right pan leaves nothing
  // on the left.
  if (l.v == 127) l.v = 128;
  l.p = int((k >> 16) & 0x7F);
  if (l.p == 127) l.p = 128;
  l.d = a->tab.divider_shift[(k >> 8) & 3];
  return l;
}

struct Master {
  uint32_t m;
  int64_t vol;
  int32_t bias;
  bool enabled;
};

inline Master master_of(const acore *a) {
  Master o;
  o.m = ac_reg16(a, 0x500);
  o.vol = o.m & 0x7F;
  if (o.vol == 127) o.vol = 128;
  o.bias = int32_t(ac_reg16(a, 0x504) & 0x3FF);
  o.enabled = (o.m & 0x8000) != 0;
  return o;
}

// Applies master volume and bias, clamps, and flips the top bit to turn unsigned levels into
// signed samples. Silence at bias 0x200 is 512 * 64 = 0x8000, which becomes 0. The quality path
// shifts by 15 instead of 21 and so keeps six more bits than the 10-bit one.
inline int16_t out_side(const acore *a, const Master &o, int64_t f) {
  if (a->quality) {
    int64_t v = int64_t(o.bias) * 64 + (o.enabled ? (o.vol * f) >> 15 : 0);
    v = std::clamp<int64_t>(v, 0, 0xFFFF);
    return int16_t(uint16_t(v ^ 0x8000));
  }
  int64_t v = o.bias + (o.enabled ? (o.vol * f) >> 21 : 0);
  v = std::clamp<int64_t>(v, 0, 1023);
  return int16_t(uint16_t((v * 64) ^ 0x8000));
}

// One frame of the law over prepared channel laws.
inline void mix_frame(acore *a, const ChanLaw *law, const Master &o, const int32_t *s, uint16_t mask, int stride,
                      int64_t mix[2], int16_t frame[2]) {
  int64_t sl = 0, sr = 0, c1l = 0, c1r = 0, c3l = 0, c3r = 0;
  for (int c = 0; c < 16; c++) {
    if (!(mask & (1u << c))) continue;
    int32_t x = s[c * stride];
    if (x == 0) continue;
    // Multiplying by 16 first preserves the low bits through divider shifts of up to 4. With x =
    // 1000, shift 0, volume 128 and pan 64, h is 2048000 and each side gets 128000.
    int64_t h = int64_t((x * 16) >> law[c].d) * law[c].v;
    int32_t l = int32_t((h * (128 - law[c].p)) >> 10), r = int32_t((h * law[c].p) >> 10);
    if (c == 1) {
      c1l = l;
      c1r = r;
      // Leaves channel 1 out of the sum, but its values are already saved for the output selector
      // below. Channel 3 works the same way with bit 13.
      if (o.m & 0x1000) continue;
    } else if (c == 3) {
      c3l = l;
      c3r = r;
      if (o.m & 0x2000) continue;
    }
    sl += l;
    sr += r;
  }
  int64_t sums[2] = {sl, sr};
  if (a->split_mode != 1) ac_strm_sample(a, sums);
  // Taken after the stream is added and before master volume, so capture hears the former and not
  // the latter.
  mix[0] = sums[0];
  mix[1] = sums[1];
  auto pick = [&](uint32_t sel, int64_t sum, int64_t c1, int64_t c3) {
    switch (sel & 3) {
      case 0: return sum;
      case 1: return c1;
      case 2: return c3;
      default: return c1 + c3;
    }
  };
  frame[0] = out_side(a, o, pick(o.m >> 8, sums[0], c1l, c3l));
  frame[1] = out_side(a, o, pick(o.m >> 10, sums[1], c1r, c3r));
}

}  // namespace

void ac_mix(acore *a, const int32_t s[16], int64_t mix[2], int16_t frame[2]) {
  ChanLaw law[16];
  for (int c = 0; c < 16; c++) law[c] = law_of(a, ac_reg32(a, 0x400 + 16 * uint32_t(c)));
  Master o = master_of(a);
  mix_frame(a, law, o, s, 0xFFFF, 1, mix, frame);
}

// Registers are decoded once for all n frames, so they must not change within the block. acore_run
// sees to that by rendering only up to the next scheduled work.
void ac_mix_block(acore *a, const int32_t (*blocks)[128], uint16_t mask, int n, int16_t *frames) {
  ChanLaw law[16];
  for (int c = 0; c < 16; c++) law[c] = law_of(a, ac_reg32(a, 0x400 + 16 * uint32_t(c)));
  Master o = master_of(a);
  for (int i = 0; i < n; i++) {
    int64_t mix[2];
    // The stride of 128 steps from one channel's row to the same frame in the next.
    mix_frame(a, law, o, &blocks[0][i], mask, 128, mix, frames + 2 * i);
  }
}

// Capture.

namespace {

inline uint32_t cap_ctrl_off(int u) { return 0x508 + uint32_t(u); }
// Unit 0 is paced by the timer of channel 1, unit 1 by that of channel 3.
inline uint32_t cap_timer(const acore *a, int u) { return ac_reg16(a, u ? 0x438 : 0x418); }

// Writes the queued words to the destination; a length of zero counts as one word. Words outside
// the window are skipped, but the position still advances.
void cap_flush(acore *a, int u) {
  ac_capture &k = a->cap[u];
  uint32_t dest = ac_reg32(a, 0x510 + 8 * uint32_t(u)) & 0x07FFFFFC;
  uint32_t len = ac_reg16(a, 0x514 + 8 * uint32_t(u));
  if (len == 0) len = 1;
  for (int i = 0; i < k.nq && k.running; i++) {
    uint32_t addr = dest + 4 * k.wpos;
    if (ac_in_window(addr)) ac_mem_w32(a, addr, k.queue[i]);
    if (++k.wpos >= len) {
      k.wpos = 0;
      // Bit 2 selects a single pass: at the end the unit stops and its busy bit is cleared.
      // Otherwise writing wraps to the start.
      if (a->regs[cap_ctrl_off(u) - 0x400] & 4) {
        k.running = 0;
        a->regs[cap_ctrl_off(u) - 0x400] &= 0x7F;
      }
    }
  }
  k.nq = 0;
}

// Packs values into words with the lowest byte first: 0x1111 followed by 0x2222 gives 0x22221111.
// The queue is flushed at four words, or earlier when it reaches the end of the buffer.
void cap_step(acore *a, int u, int32_t value) {
  ac_capture &k = a->cap[u];
  bool pcm8 = (a->regs[cap_ctrl_off(u) - 0x400] & 8) != 0;
  uint32_t part = pcm8 ? uint32_t(value) & 0xFF : uint32_t(value) & 0xFFFF;
  if (k.nbytes < 4) k.pack |= part << (8 * k.nbytes);
  k.nbytes = uint8_t(k.nbytes + (pcm8 ? 1 : 2));
  if (k.nbytes < 4) return;
  k.queue[k.nq++] = k.pack;
  k.pack = 0;
  k.nbytes = 0;
  uint32_t len = ac_reg16(a, 0x514 + 8 * uint32_t(u));
  if (len == 0) len = 1;
  if (k.nq == 4 || k.wpos + k.nq >= len) cap_flush(a, u);
}

int32_t cap_value(const acore *a, int u, const int64_t mix[2], const int32_t s[16]) {
  uint8_t ctl = a->regs[cap_ctrl_off(u) - 0x400];
  bool pcm8 = (ctl & 8) != 0;
  int32_t v;
  if (!(ctl & 2)) {
    // Limits the sum to 24 bits, so that the shift leaves a value fitting the 16-bit or 8-bit
    // format.
    int64_t m = std::clamp<int64_t>(mix[u], -0x800000, 0x7FFFFF);
    return int32_t(m >> (pcm8 ? 16 : 8));
  }
  int c0 = 2 * u, c1 = c0 + 1;
  uint32_t k0 = ac_reg32(a, 0x400 + 16 * uint32_t(c0)), k1 = ac_reg32(a, 0x400 + 16 * uint32_t(c1));
  int32_t v0 = int32_t(k0 & 0x7F), v1 = int32_t(k1 & 0x7F);
  if (v0 == 127) v0 = 128;
  if (v1 == 127) v1 = 128;
  int d0 = a->tab.divider_shift[(k0 >> 8) & 3], d1 = a->tab.divider_shift[(k1 >> 8) & 3];
  int32_t av = int32_t(uint32_t(s[c0] * v0) << std::max(0, 4 - d0));
  int32_t bv = s[c1] * v1;
  if (ctl & 1) {
    uint32_t sum = uint32_t(av) + (uint32_t(bv) << std::max(0, 4 - d1));
    v = int16_t(uint16_t(sum >> 11));
  } else {
    v = av >> 11;
    if (v < 0 && bv < 0) v = -32768;
  }
  if (pcm8) v >>= 8;
  return v;
}

}  // namespace

void ac_cap_start(acore *a, int unit) {
  ac_capture &k = a->cap[unit];
  memset(&k, 0, sizeof k);
  k.running = 1;
  k.countdown = int32_t(0x10000 - cap_timer(a, unit));
}

void ac_cap_stop(acore *a, int unit) { a->cap[unit].running = 0; }

void ac_cap_premix(acore *) {}

void ac_cap_sample(acore *a, const int64_t mix[2], const int32_t s[16]) {
  if (!(ac_reg16(a, 0x500) & 0x8000)) return;
  for (int u = 0; u < 2; u++) {
    ac_capture &k = a->cap[u];
    if (!k.running) continue;
    int32_t remaining = 512, value = 0;
    bool have = false;
    // A sample lasts 512 timer counts, which may hold several capture steps or none. With a period
    // and countdown of 200, two steps run and 112 counts remain, so the next countdown is 88. The
    // period is at least 1, so the loop ends.
    while (remaining >= k.countdown) {
      remaining -= k.countdown;
      k.countdown = int32_t(0x10000 - cap_timer(a, u));
      // Steps within one sample share a value, so it is computed once and only if needed.
      if (!have) {
        value = cap_value(a, u, mix, s);
        have = true;
      }
      cap_step(a, u, value);
      if (!k.running) break;
    }
    k.countdown -= remaining;
  }
}
