// The built-in driver: one run per tick or wake-up, the command set, the
// finish counter, the shared work area, variables, alarms and the dump.
#include <cstring>

#include "acore_int.h"

using namespace acore_detail;

void ac_driver_init(acore *a) {
  for (int c = 0; c < 16; c++) a->ex[c].num = uint8_t(c);
  for (int p = 0; p < 16; p++) a->pl[p].num = uint8_t(p);
  a->work_base = 0x03800000;
  a->regs[0x500 - 0x400] = 0x7F;
  a->regs[0x501 - 0x400] = 0x80;
  a->regs[0x504 - 0x400] = 0x00;
  a->regs[0x505 - 0x400] = 0x02;
  for (auto &row : a->fb_local)
    for (auto &v : row) v = -1;
  for (auto &v : a->fb_global) v = -1;
}

// Order matters: queued commands run before the sequencer and exchange passes, and the shared area
// is updated after them. Whatever the calls add to cyc on top of the base figure lengthens
// busy_until.
void ac_driver_wake(acore *a, int advance) {
  a->in_run = 1;
  a->run_periodic = uint8_t(advance ? 1 : 0);
  a->run_start = a->now;
  a->cyc = advance ? 1707 : 1595;
  ac_exch_sync(a);
  a->tracking = 1;
  a->last_tracked = 0;
  ac_cmd_proc(a);
  a->tracking = 0;
  ac_seq_main(a, advance);
  ac_exch_main(a, advance);
  ac_shared_update(a);
  // The value is dropped; the call moves the sequence on once per run.
  ac_random(a);
  a->cyc += 300;
  a->busy_until = a->run_start + a->cyc;
  a->in_run = 0;
}

void ac_music_wake(acore *a) {
  // Saved and put back at the end so that this extra pass leaves cyc unchanged. Unlike
  // ac_driver_wake(), it calls neither ac_cmd_proc() nor ac_shared_update().
  uint64_t cyc = a->cyc;
  ac_exch_sync(a);
  ac_seq_main(a, 1);
  ac_exch_main(a, 1);
  a->cyc = cyc;
}

void ac_cmd_proc(acore *a) {
  for (int l = 0; l < a->nlists; l++) {
    const ac_list &list = a->lists[l];
    for (uint32_t i = 0; i < list.count; i++) {
      ac_drv_cmd_time(a, list.cmd[i][0]);
      ac_cmd_exec(a, list.cmd[i]);
    }
    // Counted once per list, after its last command, so an empty list counts too. If the list
    // itself moved shared_addr with command 29, the count goes to the new address.
    a->finish++;
    ac_mem_w32(a, a->shared_addr & ~3u, a->finish);
  }
  a->nlists = 0;
}

namespace {

inline uint32_t ch_reg(int c, uint32_t r) { return 0x04000400u + 16 * uint32_t(c) + r; }
inline uint32_t ctrl_of(const acore *a, int c) { return ac_hw_read(a, ch_reg(c, 0), 4); }

// The pan a register gets: the master pan while it overrides, else the
// channel's own, which is kept either way.
inline uint32_t pan_rule(acore *a, int c, uint32_t pan) {
  a->own_pan[c] = uint8_t(pan);
  return a->master_pan_on ? a->master_pan : pan;
}

void write_pan(acore *a, int c, uint32_t pan) { ac_hw_write(a, ch_reg(c, 2), pan_rule(a, c, pan) & 0xFF, 1); }

void start_timer(acore *a, const uint32_t *arg) {
  // arg is the whole command, so arg[1] is a0, the channel mask; arg[2] selects captures and
  // arg[3] alarms. Only the top control byte is written, which leaves the lower three alone.
  for (int c = 0; c < 16; c++)
    if (arg[1] >> c & 1) ac_hw_write(a, ch_reg(c, 3), (ctrl_of(a, c) >> 24) | 0x80, 1);
  uint32_t b0 = ac_hw_read(a, 0x508, 1), b1 = ac_hw_read(a, 0x509, 1);
  if ((arg[2] & 3) == 3) {
    ac_hw_write(a, 0x04000508, ((b0 & 0x0F) | 0x80) | ((b1 & 0x0E) | 0x80) << 8, 2);
  } else if (arg[2] & 1) {
    ac_hw_write(a, 0x04000508, (b0 & 0x0F) | 0x80, 1);
  } else if (arg[2] & 2) {
    ac_hw_write(a, 0x04000509, (b1 & 0x0E) | 0x80, 1);
  }
  for (int i = 0; i < 8; i++) {
    if (!(arg[3] >> i & 1)) continue;
    a->alarm[i].running = 1;
    // A full table gives up its oldest schedule, whose firings can then no longer be listed.
    if (a->nsched == kMaxAlarmSched) {
      memmove(a->sched, a->sched + 1, sizeof(a->sched[0]) * (kMaxAlarmSched - 1));
      a->nsched--;
    }
    // Delays and periods are in units of 64: at now = 1000, a delay of 10 and a period of 5 fire
    // at 1640, 1960, 2280. kNone marks a schedule that has not been stopped.
    a->sched[a->nsched++] = ac_sched{uint8_t(i), a->alarm[i].id, a->now, a->now + 64 * a->alarm[i].first_delay,
                                     64 * a->alarm[i].period, kNone};
  }
}

void stop_timer(acore *a, const uint32_t *arg) {
  // Clears bit 31 to stop the channel. Only bit 0 of arg[4] survives the shift and mask, landing
  // in bit 15.
  for (int c = 0; c < 16; c++)
    if (arg[1] >> c & 1)
      ac_hw_write(a, ch_reg(c, 0), (ctrl_of(a, c) & 0x7F7F837F) | ((arg[4] << 15) & 0xFFFF), 4);
  if (arg[2] & 1) ac_hw_write(a, 0x04000508, 0, 1);
  if (arg[2] & 2) ac_hw_write(a, 0x04000509, 0, 1);
  for (int i = 0; i < 8; i++) {
    if (!(arg[3] >> i & 1)) continue;
    // The schedule stays in the table with its stop time, so list_fires() can still report firings
    // up to that moment.
    for (int s = 0; s < a->nsched; s++)
      if (a->sched[s].alarm == i && a->sched[s].stop == kNone) a->sched[s].stop = a->now;
    a->alarm[i].running = 0;
    a->alarm[i].id++;
  }
}

void setup_pcm(acore *a, const uint32_t *arg) {
  uint32_t c = arg[1] & 0xFFFF;
  if (c > 15) return;
  int ch = int(c);
  a->music_chans &= uint16_t(~(1u << c));
  uint32_t a2 = arg[3], a3 = arg[4];
  uint32_t pan = pan_rule(a, ch, (a3 >> 16) & 0x7F);
  // Builds the control layout that ac_ch_start() reads: a2 bits 24-30 go to 0-6 and 22-23 to 8-9;
  // a3 bits 26-27 become repeat at 27-28 and 24-25 the format at 29-30. Bit 31 stays clear, so the
  // channel waits for command 12.
  uint32_t k = ((a2 >> 24) & 0x7F) | ((a2 >> 14) & 0x300) | ((a3 & 0x0C000000) << 1) | ((a3 << 5) & 0x60000000) |
               pan << 16;
  ac_hw_write(a, ch_reg(ch, 0), k, 4);
  // The channel timer counts up to 0x10000, so the register takes the negated period: 1000 becomes
  // 0xFC18.
  ac_hw_write(a, ch_reg(ch, 8), (0u - (arg[1] >> 16)) & 0xFFFF, 2);
  ac_hw_write(a, ch_reg(ch, 0xA), a3 & 0xFFFF, 2);
  ac_hw_write(a, ch_reg(ch, 0xC), a2 & 0x3FFFFF, 4);
  ac_hw_write(a, ch_reg(ch, 4), arg[2], 4);
}

void setup_psg(acore *a, const uint32_t *arg, bool noise) {
  uint32_t c = arg[1];
  if (c > 15) return;
  int ch = int(c);
  a->music_chans &= uint16_t(~(1u << c));
  uint32_t pan = pan_rule(a, ch, arg[3] & 0x7F);
  // 0x60000000 selects format 3. The noise flag only leaves the duty bits at 0; ac_psg_next()
  // chooses square or noise by channel number.
  uint32_t k = (arg[2] & 0x37F) | (noise ? 0 : (arg[4] & 7) << 24) | pan << 16 | 0x60000000;
  ac_hw_write(a, ch_reg(ch, 0), k, 4);
  ac_hw_write(a, ch_reg(ch, 8), (0u - (arg[3] >> 8)) & 0xFFFF, 2);
}

void setup_capture(acore *a, const uint32_t *arg) {
  uint32_t a2 = arg[3], u = a2 >> 31;
  // Bit 29 is inverted on its way to bit 2; the others move unchanged. a2 = 0xA8000000 picks unit
  // 1 and gives b = 1. Bit 7 stays clear until start_timer() sets it.
  uint32_t b = ((a2 >> 27) & 1) | ((a2 >> 28) & 1) << 1 | (((a2 >> 29) & 1) ^ 1) << 2 | ((a2 >> 30) & 1) << 3;
  ac_hw_write(a, 0x04000508 + u, b, 1);
  ac_hw_write(a, 0x04000510 + 8 * u, arg[1], 4);
  ac_hw_write(a, 0x04000514 + 8 * u, arg[2] & 0xFFFF, 2);
}

bool in_range(uint32_t x, uint32_t lo, uint32_t hi) { return x >= lo && x < hi; }

void invalidate_seq(acore *a, uint32_t lo, uint32_t hi, bool bank) {
  for (int p = 0; p < 16; p++) {
    ac_player &pl = a->pl[p];
    if (!(pl.flags & 3)) continue;
    bool hit = false;
    if (bank) {
      hit = in_range(pl.bank, lo, hi);
    } else {
      for (int s = 0; s < 16 && !hit; s++) {
        int t = pl.slots[s];
        // A slot value of 32 or more names no track and must be rejected before it is used as an
        // index.
        if (t < 32 && (a->tr[t].flags & TR_ACTIVE) && in_range(a->tr[t].base, lo, hi)) hit = true;
      }
    }
    if (hit) ac_player_stop(a, unsigned(p));
  }
}

void invalidate_wave(acore *a, uint32_t lo, uint32_t hi) {
  for (int c = 0; c < 16; c++) {
    ac_exch &e = a->ex[c];
    if (!(e.flags & EX_ACTIVE) || !in_range(e.data, lo, hi)) continue;
    ac_hw_write(a, ch_reg(c, 0), ctrl_of(a, c) & 0x7F7F837F, 4);
    ac_exch_free(a, c);
    // The change flags and the started bit are dropped as well, so neither outlives the freed
    // channel.
    e.flags &= uint8_t(~EX_CHANGES);
    a->started &= uint16_t(~(1u << c));
  }
}

void read_driver_info(acore *a, uint32_t at) {
  // The dump has fixed offsets: ex at 0, players at 1344, tracks at 1920, alarms at 3968, control
  // words at 4480. Each copy uses the array's own size, so a struct that grows would run into the
  // next section.
  uint8_t buf[4576];
  memset(buf, 0, sizeof buf);
  memcpy(buf, a->ex, sizeof a->ex);
  memcpy(buf + 1344, a->pl, sizeof a->pl);
  memcpy(buf + 1920, a->tr, sizeof a->tr);
  memcpy(buf + 3968, a->alarm, sizeof a->alarm);
  static const uint8_t kMask[4] = {0x7F, 0x83, 0x7F, 0xFF};
  for (int c = 0; c < 16; c++) {
    uint32_t k = ctrl_of(a, c);
    for (int i = 0; i < 4; i++) buf[4480 + 4 * c + i] = uint8_t(k >> (8 * i)) & kMask[i];
  }
  memcpy(buf + 4544, &a->work_base, 4);
  uint32_t lock0 = a->lock[0];
  memcpy(buf + 4548, &lock0, 4);
  for (uint32_t i = 0; i < sizeof buf; i++) ac_mem_w8(a, at + i, buf[i]);
}

}  // namespace

// cmd[0] is the id, cmd[1..4] the arguments a0..a3.
void ac_cmd_exec(acore *a, const uint32_t cmd[5]) {
  const uint32_t a0 = cmd[1], a1 = cmd[2], a2 = cmd[3], a3 = cmd[4];
  switch (cmd[0]) {
    case 0: if (a0 <= 15) ac_player_start(a, a0, a1, a2, a3); break;
    case 1: if (a0 <= 15) ac_player_stop(a, a0); break;
    case 2: if (a0 <= 15) ac_player_prepare(a, a0, a1, a2, a3); break;
    case 3: if (a0 <= 15) ac_player_start_prepared(a, a0); break;
    case 4: if (a0 <= 15) ac_player_pause(a, a0, a1 != 0); break;
    case 5: if (a0 <= 15) ac_player_skip(a, a0, a1); break;
    case 6: ac_player_param(a, a0, a1, a2, a3); break;
    case 7: ac_track_param_raw(a, a0 & 0xFFFFFF, a1, a2, a3, a0 >> 24); break;
    case 8: ac_track_mute(a, a0, a1, a2); break;
    case 9: ac_track_allocatable(a, a0, a1, a2); break;
    case 10: if (a0 <= 15 && a1 <= 15) ac_var_set(a, int(a0), int(a1), int16_t(a2)); break;
    case 11: if (a0 <= 15) ac_var_set(a, -1, int(a0), int16_t(a1)); break;
    case 12: start_timer(a, cmd); break;
    case 13: stop_timer(a, cmd); break;
    case 14: setup_pcm(a, cmd); break;
    case 15: setup_psg(a, cmd, false); break;
    case 16: setup_psg(a, cmd, true); break;
    case 17: setup_capture(a, cmd); break;
    case 18:
      if (a0 <= 7) {
        // Stores settings only. start_timer() copies them into a schedule, so one already running
        // keeps its old times.
        a->alarm[a0].id = uint8_t(a3);
        a->alarm[a0].first_delay = a1;
        a->alarm[a0].period = a2;
      }
      break;
    case 19:
      for (int c = 0; c < 16; c++)
        if (a0 >> c & 1) ac_hw_write(a, ch_reg(c, 8), (0u - a1) & 0xFFFF, 2);
      break;
    case 20:
      for (int c = 0; c < 16; c++)
        if (a0 >> c & 1) ac_hw_write(a, ch_reg(c, 0), (a1 | a2 << 8) & 0xFFFF, 2);
      break;
    // While the master pan overrides, this changes only the stored pan; the register gets the
    // master value again.
    case 21:
      for (int c = 0; c < 16; c++)
        if (a0 >> c & 1) write_pan(a, c, a1 & 0xFF);
      break;
    case 22: break;  // surround decay: no effect, every other channel would be silenced
    case 23: ac_hw_write(a, 0x04000500, a0 & 0xFF, 1); break;
    case 24:
      // A negative value ends the override and gives each channel back the pan kept by pan_rule(),
      // including one set during the override.
      if (int32_t(a0) < 0) {
        a->master_pan_on = 0;
        for (int c = 0; c < 16; c++) ac_hw_write(a, ch_reg(c, 2), a->own_pan[c], 1);
      } else {
        a->master_pan_on = 1;
        a->master_pan = uint8_t(a0);
        for (int c = 0; c < 16; c++) ac_hw_write(a, ch_reg(c, 2), a->master_pan, 1);
      }
      break;
    case 25:
      ac_hw_write(a, 0x04000501, (a0 & 3) | (a1 & 3) << 2 | (a2 & 1) << 4 | (a3 & 1) << 5 | 0x80, 1);
      break;
    case 26: ac_exch_lock(a, uint16_t(a0), int(a1 & 1)); break;
    case 27: ac_exch_unlock(a, uint16_t(a0), int(a1 & 1)); break;
    case 28: ac_exch_stop_unlocked(a, uint16_t(a0), int(a1 & 1)); break;
    // Only the address changes; variables in the fallback store are not copied over.
    case 29: a->shared_addr = a0; break;
    case 30: invalidate_seq(a, a0, a1, false); break;
    case 31: invalidate_seq(a, a0, a1, true); break;
    case 32: invalidate_wave(a, a0, a1); break;
    case 33: read_driver_info(a, a0); break;
    default: break;
  }
}

void ac_shared_update(acore *a) {
  // Layout from shared_addr: finish count at 0, player mask at 4, channel mask at 8, capture mask
  // at 10, then from 32 a 36-byte record per player with 16 variables and a tick count. Global
  // variables follow at 32 + 16 * 36 = 608.
  uint32_t w = a->shared_addr;
  if (!w) return;
  uint32_t players = 0;
  for (int p = 0; p < 16; p++) {
    ac_mem_w32(a, w + 64 + 36 * uint32_t(p), a->pl_ticks[p]);
    if (a->pl[p].flags & 1) players |= 1u << p;
  }
  ac_mem_w32(a, w + 4, players);
  uint32_t chans = 0;
  for (int c = 0; c < 16; c++)
    if (ctrl_of(a, c) & 0x80000000u) chans |= 1u << c;
  ac_mem_w16(a, w + 8, uint16_t(chans));
  ac_mem_w16(a, w + 10, uint16_t((a->cap[0].running ? 1 : 0) | (a->cap[1].running ? 2 : 0)));
}

namespace {
// The address of a variable in the shared work, or 0 for the fallback store.
uint32_t var_addr(const acore *a, int player, int index) {
  if (!a->shared_addr) return 0;
  // A negative player means the global set. Variable 3 of player 2 lies at 32 + 72 + 6 = 110.
  return player < 0 ? a->shared_addr + 608 + 2 * uint32_t(index)
                    : a->shared_addr + 32 + 36 * uint32_t(player) + 2 * uint32_t(index);
}
bool var_ok(int player, int index) { return player >= -1 && player <= 15 && index >= 0 && index <= 15; }
}  // namespace

int ac_var_get(acore *a, int player, int index) {
  // An out-of-range request reads as -1, which is also what a reset variable holds.
  if (!var_ok(player, index)) return -1;
  if (uint32_t at = var_addr(a, player, index)) return int16_t(ac_mem_r16(a, at));
  return player < 0 ? a->fb_global[index] : a->fb_local[player][index];
}

void ac_var_set(acore *a, int player, int index, int value) {
  if (!var_ok(player, index)) return;
  if (uint32_t at = var_addr(a, player, index)) {
    ac_mem_w16(a, at, uint16_t(value));
  } else if (player < 0) {
    a->fb_global[index] = int16_t(value);
  } else {
    a->fb_local[player][index] = int16_t(value);
  }
}

void ac_var_reset_player(acore *a, int player) {
  for (int i = 0; i < 16; i++) ac_var_set(a, player, i, -1);
}

uint32_t ac_random(acore *a) {
  // A linear congruential step. The low bits of such a generator repeat after short cycles, so
  // they are shifted out of the result.
  a->seed = a->seed * 1664525u + 1013904223u;
  return a->seed >> 16;
}

// The firings up to `until` in time order, after `after` unless `all`; each
// is handed to emit(time, schedule).
template <class Emit>
static int list_fires(const acore *a, bool all, uint64_t after, uint64_t until, int max, Emit emit) {
  uint64_t next[kMaxAlarmSched];
  for (int s = 0; s < a->nsched; s++) {
    const ac_sched &e = a->sched[s];
    // Index of the first firing strictly later than `after`: first 1640, period 320 and after 2000
    // give 360 / 320 + 1 = 2, which is 2280. A single firing already past gets 1, which the loop
    // skips.
    next[s] = all || e.first > after ? 0 : e.period ? (after - e.first) / e.period + 1 : 1;
  }
  int n = 0;
  while (n < max) {
    int best = -1;
    uint64_t bt = 0;
    for (int s = 0; s < a->nsched; s++) {
      const ac_sched &e = a->sched[s];
      if (e.period == 0 && next[s] >= 1) continue;
      const uint64_t t = e.first + next[s] * e.period;
      // A firing exactly at the stop time still counts.
      if (t > e.stop || t > until || (!all && t <= after)) continue;
      // At equal times the lower index, which is the older schedule, goes first.
      if (best < 0 || t < bt) {
        best = s;
        bt = t;
      }
    }
    if (best < 0) break;
    emit(n++, bt, a->sched[best]);
    next[best]++;
  }
  return n;
}

int ac_p15_alarm_fires(acore *a, uint64_t until, ac_alarm_fire *out, int max) {
  return list_fires(a, true, 0, until, max,
                    [&](int i, uint64_t t, const ac_sched &e) { out[i] = ac_alarm_fire{t, e.alarm, e.id}; });
}

int acore_alarm_fires(acore *a, uint64_t after, uint64_t until, uint32_t *words, uint64_t *last, int max) {
  return list_fires(a, false, after, until, max, [&](int i, uint64_t t, const ac_sched &e) {
    // Alarm 3 with id 5 packs to 0x503. *last ends up as the time of the final firing listed and
    // is left alone when there is none.
    words[i] = e.alarm | uint32_t(e.id) << 8;
    *last = t;
  });
}

void ac_p16_tick(acore *a, unsigned player) {
  if (player <= 15) a->p16[player]++;
}

void ac_p16_tick_reset(acore *a, unsigned player) {
  if (player <= 15) a->p16[player] = 0;
}
