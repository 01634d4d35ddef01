// Extended channels: allocation, envelope, LFO, sweep, the per-run
// recomputation and the register update pass; the fixed-point functions.
#include <algorithm>
#include <cmath>
#include <mutex>

#include "acore_int.h"

namespace {

// Runs sixteen sound channels from allocation to register writes. A started channel carries
// EX_STARTPEND until ac_exch_main has worked out its volume, timer and pan from envelope, LFO and
// sweep; that pass records what differs as EX_CH bits in the channel's flags. ac_exch_sync later
// takes those bits, clears them and turns them into register writes, so flags is the hand-over
// between the two passes. Tracks keep their channels in linked lists whose links are addresses
// based on work_base. The table and timer functions at the top are integer helpers for both volume
// and pitch.
uint16_t g_pitch[768];
std::once_flag g_pitch_once;

// Entry i is the fractional part of 2^(i/768), scaled by 65536. Entry 384 is 27146, and the last
// entry is 65418, so the values fit 16 bits; the leading 1 is added back in ac_calc_timer.
void build_pitch() {
  for (int i = 0; i < 768; i++) g_pitch[i] = uint16_t(std::lround(65536.0 * (std::pow(2.0, i / 768.0) - 1.0)));
}

inline uint32_t ch_reg(int c, uint32_t r) { return 0x04000400u + 16 * uint32_t(c) + r; }
inline int16_t sat16(int32_t v) { return int16_t(std::clamp<int32_t>(v, -32768, 32767)); }

inline bool exch_in_path(const acore *a, int c) { return ac_chan_in_path(a, c); }

// Takes channel c out of its track's list, walking at most 16 links.
void unlink(acore *a, int c) {
  ac_exch &e = a->ex[c];
  if (e.linked && e.track < 32) {
    ac_track &t = a->tr[e.track];
    // Links hold emulated addresses, 84 bytes per channel from work_base, so the search compares
    // addresses rather than indices.
    uint32_t me = a->work_base + 84 * uint32_t(c);
    if (t.chan_head == me) {
      t.chan_head = e.next;
    } else {
      int k = ac_track_first_channel(a, int(e.track));
      // The bound ends the walk even if the links form a loop.
      for (int i = 0; i < 16 && k >= 0; i++) {
        if (a->ex[k].next == me) {
          a->ex[k].next = e.next;
          break;
        }
        k = ac_track_next_channel(a, k);
      }
    }
  }
  e.linked = 0;
  e.track = 0;
  e.next = 0;
}

// Turns a stored link back into a channel index, or -1 for the end of a list. The subtraction is
// unsigned, so an address below work_base wraps to a huge value and fails the same test as one
// past the 16 * 84 = 1344 bytes.
int link_channel(const acore *a, uint32_t link) {
  if (link == 0) return -1;
  uint32_t d = link - a->work_base;
  return d < 1344 ? int(d / 84) : -1;
}

// Undoes the divider coding to compare loudness: bits 8 and 9 select a weight for the 7-bit
// volume. For 0x140 that is 8 * 64 = 512.
int amplitude(const ac_exch &e) {
  static const int kMul[4] = {16, 8, 4, 1};
  return kMul[(e.vol_written >> 8) & 3] * (e.vol_written & 0x7F);
}

}  // namespace

int ac_decibel(const acore *a, int v) { return a->tab.decibel[std::clamp(v, 0, 127)]; }

// Gives 400 * log10(v / 127), which is tenths of a decibel for the square of the ratio. 127 gives
// 0, 64 gives -119, and both 0 and 1 end at the floor of -723.
int ac_decibel_sq(int v) {
  if (v <= 0) return -723;
  double x = 400.0 * std::log10(std::min(v, 127) / 127.0);
  int r = int(std::ceil(x - 0.5));  // ties toward minus infinity
  return r < -722 ? -723 : r;
}

int ac_volume_table(const acore *a, int i) { return a->tab.volume[std::clamp(i, 0, 723)]; }

int ac_pitch_table(int i) {
  std::call_once(g_pitch_once, build_pitch);
  return g_pitch[std::clamp(i, 0, 767)];
}

// One period is 128 steps built from a quarter wave: steps 33 to 63 read the table backwards and
// bit 6 negates. For x = 100, i is 36, so the result is minus entry 28.
int ac_sine(const acore *a, int x) {
  int i = x & 63;
  int v = i <= 32 ? a->tab.sine[i] : a->tab.sine[64 - i];
  if (x & 64) v = -v;
  return int8_t(v);
}

// Computes base * 2^(-pitch / 768), so a higher pitch gives a shorter period. With base 1000,
// pitch 768 gives 500 and pitch -384 gives 1414. The result is held between 0x10 and 0xFFFF.
uint16_t ac_calc_timer(uint32_t base, int pitch) {
  int q = -pitch;
  // The division rounds toward minus infinity, which keeps the remainder f within 0 to 767 for the
  // table. Plain division would leave f negative for positive pitches.
  int o = q >= 0 ? q / 768 : -((-q + 767) / 768);
  int f = q - 768 * o;
  uint64_t v = uint64_t(base) * uint64_t(65536 + ac_pitch_table(f));
  if (o <= 16) {
    int sh = 16 - o;
    // Shifting a 64-bit value by 64 or more is undefined in C++, hence the explicit zero.
    v = sh >= 64 ? 0 : v >> sh;
  } else {
    int sh = o - 16;
    if (sh > 31) {
      v = 0xFFFF;
    } else {
      v <<= sh;
      if (v > 0xFFFF) v = 0xFFFF;
    }
  }
  return uint16_t(std::clamp<uint64_t>(v, 0x10, 0xFFFF));
}

// Splits an attenuation into a divider for bits 8 and 9 and a table volume below it. For -100 the
// divider is 1 and the table index is -100 + 723 = 623.
uint16_t ac_calc_volume(const acore *a, int att) {
  int div = att < -240 ? 3 : att < -120 ? 2 : att < -60 ? 1 : 0;
  return uint16_t(div << 8 | ac_volume_table(a, std::clamp(att, -723, 0) + 723));
}

int ac_track_first_channel(const acore *a, int track) {
  return track >= 0 && track < 32 ? link_channel(a, a->tr[track].chan_head) : -1;
}

int ac_track_next_channel(const acore *a, int c) { return link_channel(a, a->ex[c].next); }

int ac_exch_locked(const acore *a, int c) { return ((a->lock[0] | a->lock[1]) >> c) & 1; }

// Takes the first idle channel in table order that the mask allows and no holder has locked. If
// none is idle, the candidate is the one with the lowest priority, and on a tie the quieter one.
// Returns -1 if nothing qualifies.
int ac_exch_alloc(acore *a, uint16_t mask, int priority, int strong, int track) {
  int best = -1;
  for (int k = 0; k < 16; k++) {
    int c = a->tab.alloc_order[k] & 15;
    if (!(mask >> c & 1) || ac_exch_locked(a, c)) continue;
    if (!(a->ex[c].flags & EX_ACTIVE)) {
      best = c;
      break;
    }
    if (best < 0) {
      best = c;
      continue;
    }
    const ac_exch &x = a->ex[c], &b = a->ex[best];
    if (x.priority < b.priority || (x.priority == b.priority && amplitude(x) < amplitude(b))) best = c;
  }
  if (best < 0) return -1;
  ac_exch &e = a->ex[best];
  // Without strong, a busy channel of higher priority is kept; one of equal priority is still
  // taken over.
  if (!strong && (e.flags & EX_ACTIVE) && e.priority > priority) return -1;
  // The old track's list must be repaired before e.next is overwritten below, or the channels
  // behind this one would be lost from it.
  unlink(a, best);
  e.flags = EX_ACTIVE;
  e.priority = uint8_t(priority);
  // The music mark belongs to the previous user. It is set again below if the first player holding
  // the new track is a music player.
  a->music_chans &= uint16_t(~(1u << best));
  if (track >= 0 && track < 32) {
    ac_track &t = a->tr[track];
    e.linked = 1;
    e.track = uint32_t(track);
    e.next = t.chan_head;
    t.chan_head = a->work_base + 84 * uint32_t(best);
    for (int p = 0; p < 16; p++) {
      bool holds = false;
      for (int s = 0; s < 16; s++) holds |= a->pl[p].slots[s] == track;
      if (holds) {
        if (a->music_players >> p & 1) a->music_chans |= uint16_t(1u << best);
        break;
      }
    }
  }
  return best;
}

void ac_exch_start(acore *a, int c, int32_t length) {
  ac_exch &e = a->ex[c];
  e.length = length;
  e.sweep_counter = 0;
  e.env_phase = 0;
  // -92544 is the -723 floor in the envelope's 1/128 units: 723 * 128 = 92544.
  e.env_level = -92544;
  ac_lfo_start(&e);
  e.flags |= EX_ACTIVE | EX_STARTPEND;
}

// Lets the sound fade instead of cutting it: phase 3 lowers the level on each advancing
// ac_exch_main until that pass frees the channel. Priority 0 makes the fading channel an early
// choice for ac_exch_alloc.
void ac_exch_release(acore *a, int c) {
  ac_exch &e = a->ex[c];
  if (!(e.flags & EX_ACTIVE)) return;
  e.env_phase = 3;
  e.priority = 0;
}

void ac_exch_free(acore *a, int c) {
  unlink(a, c);
  ac_exch &e = a->ex[c];
  // A stop is requested if the register shows the channel running or ac_exch_sync has started it.
  // The register itself is left to the sync pass.
  bool on = (ac_hw_read(a, ch_reg(c, 0), 4) & 0x80000000u) || (a->started >> c & 1);
  e.flags = uint8_t((e.flags & EX_AUTOSWEEP) | (on ? EX_CH_STOP : 0));
}

void ac_exch_lock(acore *a, uint16_t mask, int holder) {
  for (int c = 0; c < 16; c++) {
    if (!(mask >> c & 1)) continue;
    if (a->ex[c].flags & EX_ACTIVE) ac_exch_free(a, c);
    // The stop that ac_exch_free may have requested is dropped, because the register is cleared
    // right here. Left pending, it would let a later sync stop the channel under its new holder.
    a->ex[c].flags &= uint8_t(~EX_CHANGES);
    a->started &= uint16_t(~(1u << c));
    ac_hw_write(a, ch_reg(c, 0), ac_hw_read(a, ch_reg(c, 0), 4) & 0x7FFFFFFF, 4);
  }
  a->music_chans &= uint16_t(~mask);
  a->lock[holder & 1] |= mask;
}

// Clears this holder's bits alone; a channel the other holder has locked too remains locked.
void ac_exch_unlock(acore *a, uint16_t mask, int holder) { a->lock[holder & 1] &= uint16_t(~mask); }

void ac_exch_stop_unlocked(acore *a, uint16_t mask, int holder) {
  for (int c = 0; c < 16; c++)
    if ((mask >> c & 1) && !(a->lock[holder & 1] >> c & 1))
      ac_hw_write(a, ch_reg(c, 0), ac_hw_read(a, ch_reg(c, 0), 4) & 0x7FFFFFFF, 4);
}

void ac_exch_length_tick(acore *a, int c) {
  ac_exch &e = a->ex[c];
  // A length of zero or below does not count down, so such a note ends by some other route.
  if (e.length > 0 && --e.length == 0) ac_exch_release(a, c);
}

// A stop replaces the changes already pending, while other changes are added to them.
void ac_exch_set_sync(acore *a, int c, uint8_t changes) {
  ac_exch &e = a->ex[c];
  if (changes & EX_CH_STOP)
    e.flags = uint8_t((e.flags & ~EX_CHANGES) | EX_CH_STOP);
  else
    e.flags |= changes & EX_CHANGES;
}

uint8_t ac_exch_sync_flags(const acore *a, int c) { return a->ex[c].flags & EX_CHANGES; }


int ac_exch_pan_value(const ac_exch *e, int offset) {
  // A range of 127 uses the instrument pan unscaled; others scale it with rounding. Pan 40 at
  // range 64 gives (2560 + 64) >> 7 = 20.
  int ip = e->pan_range == 127 ? e->inst_pan : (e->inst_pan * e->pan_range + 64) >> 7;
  return std::clamp(offset + e->track_pan + ip, 0, 127);
}

// Envelope.

void ac_env_set_attack(acore *a, int c, int r) {
  r = std::clamp(r, 0, 127);
  // The result is a multiplier out of 256 applied to a negative level, so smaller values attack
  // faster. Rates from 109 up read the table at 127 - r, which is 18 down to 0.
  a->ex[c].attack = uint8_t(r < 109 ? 255 - r : a->tab.attack[127 - r]);
}

// Maps a rate to the amount subtracted per envelope step, in 1/128 units: 10 gives 21, 49 gives
// 99, 50 gives 101 and 100 gives 295.
static uint16_t env_step(int r) {
  if (r < 0) r = 0;
  if (r >= 127) return 65535;
  if (r == 126) return 15360;
  if (r >= 50) return uint16_t(7680 / (126 - r));
  return uint16_t(2 * r + 1);
}

void ac_env_set_decay(acore *a, int c, int r) { a->ex[c].decay = env_step(r); }
void ac_env_set_sustain(acore *a, int c, int r) { a->ex[c].sustain = uint8_t(std::clamp(r, 0, 127)); }
void ac_env_set_release(acore *a, int c, int r) { a->ex[c].release = env_step(r); }

void ac_env_init(acore *a, int c, int attack, int decay, int sustain, int release) {
  ac_env_set_attack(a, c, attack);
  ac_env_set_decay(a, c, decay);
  ac_env_set_sustain(a, c, sustain);
  ac_env_set_release(a, c, release);
}

void ac_env_update(acore *a, int c) {
  ac_exch &e = a->ex[c];
  switch (e.env_phase) {
    case 0: {
      int64_t product = int64_t(e.attack) * e.env_level;
      // Division truncates toward zero, which lets the level reach exactly 0 and end the attack:
      // -1 * 255 / 256 is 0. A right shift would stay at -1 for good.
      e.env_level = int32_t(product / 256);
      if (e.env_level == 0) e.env_phase = 1;
      break;
    }
    case 1: {
      e.env_level -= e.decay;
      // Sustain goes through the same curve as velocity; 64 becomes -119 * 128 = -15232. The level
      // is set to exactly this value on arrival and phase 2 holds it there.
      int32_t s = ac_decibel_sq(e.sustain) * 128;
      if (s >= e.env_level) {
        e.env_level = s;
        e.env_phase = 2;
      }
      break;
    }
    case 3:
      e.env_level = std::max(e.env_level - int32_t(e.release), -92544);
      break;
    default: break;
  }
}

int ac_env_level(const acore *a, int c) { return a->ex[c].env_level >> 7; }

// LFO and sweep.

void ac_lfo_init(ac_exch *e) {
  e->lfo_target = 0;
  e->lfo_speed = 16;
  e->lfo_depth = 0;
  e->lfo_range = 1;
  e->lfo_delay = 0;
}

void ac_lfo_start(ac_exch *e) {
  e->lfo_delay_ctr = 0;
  e->lfo_phase = 0;
}

// Uses up the delay first, then moves the phase. The phase wraps at 0x8000 so that its value
// shifted right by 8 covers one 128-step sine period. Speed 16 adds 1024 per step, a cycle of 32
// steps.
void ac_lfo_update(ac_exch *e, int advance) {
  if (!advance) return;
  if (e->lfo_delay_ctr < e->lfo_delay)
    e->lfo_delay_ctr++;
  else
    e->lfo_phase = uint16_t((e->lfo_phase + e->lfo_speed * 64) & 0x7FFF);
}

int ac_lfo_value(const acore *a, const ac_exch *e) {
  if (e->lfo_depth == 0) return 0;
  return int16_t((ac_sine(a, e->lfo_phase >> 8) * e->lfo_range * e->lfo_depth) >> 8);
}

// The offset shrinks linearly to zero as the counter rises. Pitch 640 over length 10 gives 640 * 7
// / 10 = 448 at counter 3.
int ac_sweep_value(const ac_exch *e) {
  if (e->sweep_pitch == 0 || e->sweep_length <= 0) return 0;
  int64_t left = std::max<int64_t>(0, int64_t(e->sweep_length) - e->sweep_counter);
  return int(e->sweep_pitch * left / e->sweep_length);
}

void ac_sweep_update(ac_exch *e) {
  if (e->sweep_counter < e->sweep_length) e->sweep_counter++;
}

// Sets the pitch offset from which the note slides to its own key; track must be a valid index.
// Going from key 60 to 64 starts at -256, and a portamento time of 32 makes the slide 256 * 32 *
// 32 / 2048 = 128 steps long.
void ac_porta_setup(acore *a, int c, int track, int key, int32_t length) {
  ac_exch &e = a->ex[c];
  ac_track &t = a->tr[track];
  int sp = t.sweep_pitch + ((t.flags & TR_PORTA) ? (t.porta_key - key) * 64 : 0);
  e.sweep_pitch = int16_t(sp);
  e.sweep_counter = 0;
  e.flags &= uint8_t(~EX_AUTOSWEEP);
  if (t.porta_time != 0) {
    e.flags |= EX_AUTOSWEEP;
    e.sweep_length = int32_t(uint32_t(std::abs(sp)) * t.porta_time * t.porta_time / 2048u);
  } else {
    e.sweep_length = length;
  }
  // Stored last, because the offset above needs the previous key.
  t.porta_key = uint8_t(key);
}

// Per-run recomputation.
void ac_exch_main(acore *a, int advance) {
  for (int c = 0; c < 16; c++) {
    ac_exch &e = a->ex[c];
    if (!(e.flags & EX_ACTIVE) || !exch_in_path(a, c)) continue;
    uint32_t k = ac_hw_read(a, ch_reg(c, 0), 4);
    // A pending start is exempt, since its register bit has not been set yet and it would look
    // finished.
    if (!(e.flags & (EX_STARTPEND | EX_CH_START)) && !(k & 0x80000000u)) {
      // The hardware has finished the sound.
      ac_exch_free(a, c);
      // ac_exch_free may have asked for a stop because the channel is still marked as started. The
      // hardware has already stopped, so the request is removed.
      e.flags &= uint8_t(~(EX_ACTIVE | EX_CHANGES));
      a->started &= uint16_t(~(1u << c));
      continue;
    }
    if (advance) ac_env_update(a, c);
    ac_lfo_update(&e, advance);
    if (advance && (e.flags & EX_AUTOSWEEP)) ac_sweep_update(&e);
    int l = ac_lfo_value(a, &e);
    int pitch_mod = 0, vol_mod = 0, pan_base = 64;
    if (e.lfo_target == 0)
      pitch_mod = l;
    else if (e.lfo_target == 1)
      vol_mod = l;
    else if (e.lfo_target == 2)
      pan_base = 64 + l;
    // Volumes are logarithmic and therefore add up. Velocity 64 gives -119 and an envelope at
    // -15232 another -119, so with the rest at zero the sum is -238: divider 2, table index 485.
    int32_t att = e.user_vol + e.fader + vol_mod + (e.env_level >> 7) + ac_decibel_sq(e.velocity);
    if (e.env_phase == 3 && att < -722) {
      ac_exch_free(a, c);
      e.flags = uint8_t((e.flags & EX_AUTOSWEEP) | EX_CH_STOP);
      continue;
    }
    uint16_t vol = ac_calc_volume(a, sat16(att));
    // One key is 64 pitch units, so twelve keys make the 768 that halve the timer.
    uint16_t timer = ac_calc_timer(e.base_timer, pitch_mod + ac_sweep_value(&e) + e.pitch_off + (e.key - e.base_key) * 64);
    uint8_t pan = uint8_t(ac_exch_pan_value(&e, pan_base));
    if (vol != e.vol_written) {
      e.vol_written = vol;
      e.flags |= EX_CH_VOL;
    }
    if (timer != e.timer_written) {
      e.timer_written = timer;
      e.flags |= EX_CH_TIMER;
    }
    if (pan != e.pan_written) {
      e.pan_written = pan;
      e.flags |= EX_CH_PAN;
    }
    if (e.flags & EX_STARTPEND) {
      // Passed on only now, so the sync pass starts the channel with the values computed above.
      e.flags &= uint8_t(~EX_STARTPEND);
      e.flags |= EX_CH_START;
    }
  }
}

// The register update pass at the start of every run.
void ac_exch_sync(acore *a) {
  uint16_t started_now = 0, changed = 0;
  for (int c = 0; c < 16; c++) {
    if (!exch_in_path(a, c)) continue;
    ac_exch &e = a->ex[c];
    // Taking and clearing the bits together means each change is written once.
    uint8_t f = e.flags & EX_CHANGES;
    e.flags &= uint8_t(~EX_CHANGES);
    if (!f) {
      // cyc is the modelled time within the run, and ac_hw_write stamps queued writes with it. The
      // additions must stay where they are relative to the writes, or the writes land at other
      // times.
      a->cyc += 14;
      continue;
    }
    changed |= uint16_t(1u << c);
    uint32_t pan = a->master_pan_on ? a->master_pan : e.pan_written;
    // Stop outranks start, and start outranks single changes because it writes all the values
    // anyway.
    if (f & EX_CH_STOP) {
      a->started &= uint16_t(~(1u << c));
      ac_hw_write(a, ch_reg(c, 0), ac_hw_read(a, ch_reg(c, 0), 4) & 0x7FFFFFFF, 4);
      a->cyc += 46;
    } else if (f & EX_CH_START) {
      a->started |= uint16_t(1u << c);
      started_now |= uint16_t(1u << c);
      // Clears bit 31 first, so that setting it in the second loop is a change; hw_apply starts a
      // channel on a change of that bit.
      ac_hw_write(a, ch_reg(c, 0), ac_hw_read(a, ch_reg(c, 0), 4) & 0x7FFFFFFF, 4);
      a->cyc += 117;
      uint32_t mode;
      if (e.type == 0)
        mode = uint32_t(e.wave_format) << 29 | (e.loop ? 0x08000000u : 0x10000000u);
      else if (e.type == 1)
        mode = (e.data & 7) << 24 | 0x60000000u;
      else
        mode = 0x60000000u;
      ac_hw_write(a, ch_reg(c, 0), (e.vol_written & 0x37Fu) | pan << 16 | mode, 4);
      a->cyc += 7;
      // The register takes the negated period: 1000 is written as 0xFC18.
      ac_hw_write(a, ch_reg(c, 8), (0u - e.timer_written) & 0xFFFF, 2);
      if (e.type == 0) {
        a->cyc += 5;
        ac_hw_write(a, ch_reg(c, 0xA), e.loop_start, 2);
        a->cyc += 2;
        ac_hw_write(a, ch_reg(c, 0xC), e.length_words, 4);
        a->cyc += 2;
        ac_hw_write(a, ch_reg(c, 4), e.data, 4);
      }
      a->cyc += 43;
    } else {
      bool t = f & EX_CH_TIMER, v = f & EX_CH_VOL, p = f & EX_CH_PAN;
      if (t) {
        a->cyc += 7;
        ac_hw_write(a, ch_reg(c, 8), (0u - e.timer_written) & 0xFFFF, 2);
        a->cyc += 44;
        if (!v && !p) a->cyc += 5;
      }
      if (v) {
        if (!t) a->cyc += 38;
        // The halfword covers volume and divider and leaves the pan, format and start bits above
        // it untouched.
        ac_hw_write(a, ch_reg(c, 0), e.vol_written, 2);
        a->cyc += p ? 40 : 47;
      }
      if (p) {
        if (!t && !v) a->cyc += 40;
        ac_hw_write(a, ch_reg(c, 2), pan, 1);
        a->cyc += 43;
      }
    }
  }
  a->cyc -= 5;
  // Start bits go out after every channel is set up, which brings notes of one pass close together
  // in time. The byte written repeats the format and loop bits, since they share it with the start
  // bit.
  for (int c = 0; c < 16; c++) {
    if (!exch_in_path(a, c)) continue;
    const ac_exch &e = a->ex[c];
    if (started_now >> c & 1) {
      uint32_t b;
      if (e.type == 0)
        b = uint32_t(e.wave_format) << 5 | (e.loop ? 0x08u : 0x10u);
      else if (e.type == 1)
        b = 0x60u | (e.data & 7);
      else
        b = 0x60u;
      ac_hw_write(a, ch_reg(c, 3), b | 0x80, 1);
      a->cyc += 28;
    } else {
      a->cyc += (changed >> c & 1) ? 25 : 14;
    }
  }
}
