// The instance, its memory window, the run loop and the output buffer.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "acore_int.h"

using namespace acore_detail;

// Runs the emulated machine on one cycle clock and collects its sound. acore_run keeps picking the
// earliest of the next sample, event, pending register write, driver tick and wake, sets now to
// its time and handles it. Finished stereo frames go into a growing buffer, where produced and
// consumed bound the unread part; produced also fixes the time of the next sample. With the bus
// split on, acore_run leaves out the music channels and acore_bus_run renders them on its own tick
// and sample count. The memory writers here build wider writes from bytes and ignore bytes outside
// the window.
void ac_mem_w8(acore *a, uint32_t addr, uint8_t v) {
  if (ac_in_window(addr)) a->mem[addr & (kMemSize - 1)] = v;
}
void ac_mem_w16(acore *a, uint32_t addr, uint16_t v) {
  ac_mem_w8(a, addr, uint8_t(v));
  ac_mem_w8(a, addr + 1, uint8_t(v >> 8));
}
void ac_mem_w32(acore *a, uint32_t addr, uint32_t v) {
  ac_mem_w16(a, addr, uint16_t(v));
  ac_mem_w16(a, addr + 2, uint16_t(v >> 16));
}

acore *acore_create() {
  acore *a = static_cast<acore *>(calloc(1, sizeof(acore)));
  if (!a) return nullptr;
  a->mem = static_cast<uint8_t *>(calloc(1, kMemSize));
  if (!a->mem) {
    free(a);
    return nullptr;
  }
  hq_init();
  // Counted in 16-bit samples, two per frame, not in bytes.
  a->out_limit = size_t(1) << 30;
  a->driver_on = 1;
  a->wake_lag = 10600;
  ac_driver_init(a);
  return a;
}

void acore_destroy(acore *a) {
  if (!a) return;
  free(a->mem);
  free(a->out);
  free(a->events);
  free(a->acs);
  free(a);
}

void acore_set_tables(acore *a, const acore_tables *t) { a->tab = *t; }

// Turns on the timed mode, in which register writes made during a driver run are queued with their
// own times instead of applied at once.
void acore_set_live(acore *a) {
  a->timing = 1;
  a->next_tick = a->first_tick;
  a->tick_lag = 0;
  a->wake_lag = 10600;
}

void acore_set_trace(acore *a, FILE *f) { a->trace = f; }

void acore_set_quality(acore *a, int q) {
  q = q ? 1 : 0;
  hq_init();
  // The 64-frame fade is armed only for a real change after time has moved on from zero.
  if (q != a->quality && a->now != 0) a->qfade = 64;
  a->quality = uint8_t(q);
}

uint8_t *acore_mem(acore *a) { return a->mem; }

// The count is in frames, while the buffer holds two samples for each. The pointer holds until
// more sound is rendered, as growing the buffer can move it.
const int16_t *acore_pcm(acore *a, size_t *count) {
  *count = size_t(a->produced - a->consumed);
  return a->out;
}

void acore_pcm_discard(acore *a) { a->consumed = a->produced; }

uint64_t acore_pcm_dropped(const acore *a) { return a->out_dropped; }

// Room for n more frames after the unconsumed ones, doubling the buffer as
// needed. Returns how many of the n fit: when the buffer cannot grow the
// rest are dropped (and counted by the caller).
static size_t out_reserve(acore *a, size_t n) {
  // From here on sizes are in samples, hence the factors of two. With a capacity of 65536 full,
  // one more frame needs 65538 and doubles it to 131072.
  size_t used = size_t(a->produced - a->consumed) * 2;
  size_t need = used + 2 * n;
  if (need > a->out_cap) {
    size_t cap = a->out_cap ? a->out_cap : 65536;
    while (cap < need && cap <= a->out_limit / 2) cap *= 2;
    cap = std::min(cap, a->out_limit);
    if (cap > a->out_cap) {
      void *p = realloc(a->out, cap * sizeof(int16_t));
      // A failed realloc leaves the old block valid, so the buffer simply stays at its size.
      if (p) {
        a->out = static_cast<int16_t *>(p);
        a->out_cap = cap;
      }
    }
  }
  if (need <= a->out_cap) return n;
  return a->out_cap > used ? (a->out_cap - used) / 2 : 0;
}

// Frames that found no room count as handed out, so that the unconsumed
// ones stay at the start of the buffer.
static void out_drop(acore *a, size_t n) {
  // The caller must also add n to produced. Both counters then move together and the unread length
  // is unchanged.
  a->out_dropped += n;
  a->consumed += n;
}

// Mode 0 includes all channels, mode 1 those that are not music, and any other mode the music
// ones.
bool ac_chan_in_path(const acore *a, int c) {
  if (a->split_mode == 0) return true;
  bool music = (a->music_chans >> c) & 1;
  return a->split_mode == 1 ? !music : music;
}

// Renders one frame without storing it. Channel outputs are read first, then mixed and captured,
// and the channels step last, so mixer and capture see the same values.
void ac_hw_sample_into(acore *a, int16_t frame[2]) {
  int32_t s[16];
  uint16_t rendered = 0;
  for (int c = 0; c < 16; c++) {
    if (!ac_chan_in_path(a, c)) {
      s[c] = 0;
      continue;
    }
    s[c] = ac_ch_output(a, c);
    rendered |= uint16_t(1u << c);
  }
  if (a->solo == 1 || a->solo == 2) {
    for (int c = 0; c < 16; c++) {
      bool music = (a->music_chans >> c) & 1;
      // A channel muted here still counts as rendered and steps below, so it keeps its place for
      // when the solo ends.
      if (a->solo == 1 ? !music : music) s[c] = 0;
    }
  }
  if (a->qfade > 0) a->qfade--;
  int64_t mix[2];
  ac_cap_premix(a);
  ac_mix(a, s, mix, frame);
  // The music pass skips capture; otherwise the units would advance twice for one stretch of time
  // while split.
  if (a->split_mode != 2) ac_cap_sample(a, mix, s);
  for (int c = 0; c < 16; c++)
    if (rendered & (1u << c)) ac_ch_step(a, c);
}

void ac_hw_sample(acore *a) {
  int16_t f[2];
  ac_hw_sample_into(a, f);
  if (out_reserve(a, 1) == 1) {
    size_t i = size_t(a->produced - a->consumed) * 2;
    a->out[i] = f[0];
    a->out[i + 1] = f[1];
  } else {
    out_drop(a, 1);
  }
  // Counts dropped frames too, because sample times are derived from produced.
  a->produced++;
}

// Blocks bypass ac_hw_sample_into, where solo, the fade countdown and capture are handled for each
// frame, so these must be idle.
static bool fast_allowed(const acore *a) {
  return !a->cap[0].running && !a->cap[1].running && a->qfade == 0 && a->solo == 0 && !a->strm.playing;
}

static void render_blocks(acore *a, uint64_t n) {
  int32_t blocks[16][128];
  while (n > 0) {
    int k = int(std::min<uint64_t>(n, 128));
    uint16_t mask = 0;
    for (int c = 0; c < 16; c++) {
      if (!ac_chan_in_path(a, c)) continue;
      ac_ch_run(a, c, blocks[c], k);
      mask |= uint16_t(1u << c);
    }
    size_t fit = out_reserve(a, size_t(k));
    if (fit == size_t(k)) {
      ac_mix_block(a, blocks, mask, k, a->out + size_t(a->produced - a->consumed) * 2);
    } else {
      // Mix into a scratch chunk and keep what fits.
      int16_t tmp[256];
      ac_mix_block(a, blocks, mask, k, tmp);
      if (fit) memcpy(a->out + size_t(a->produced - a->consumed) * 2, tmp, fit * 2 * sizeof(int16_t));
      // Keeps the counters consistent when part of a chunk fits. With 100 of 128, produced grows
      // by 128 and consumed by 28, leaving 100 more unread frames.
      a->produced += fit;
      out_drop(a, size_t(k) - fit);
      a->produced += uint64_t(k) - fit;
      n -= uint64_t(k);
      continue;
    }
    a->produced += uint64_t(k);
    n -= uint64_t(k);
  }
}

// Runs up to but not including target; work due exactly then waits for the next call. At equal
// times the order is register write, event, tick, wake, sample, so a sample reflects everything
// due at its moment.
uint32_t acore_run(acore *a, uint64_t target) {
  for (;;) {
    uint64_t S = a->sample_phase + 1024 * a->produced;
    uint64_t E = a->event_index < a->nevents ? a->events[a->event_index].time : kNone;
    uint64_t rawT = a->next_tick + a->tick_lag;
    uint64_t T = a->driver_on ? std::max(rawT, a->busy_until) : kNone;
    uint64_t W = a->nwake ? std::max(a->wakes[0].time, a->busy_until) : kNone;
    // Both are waiting for the driver to become free. The wake goes first if it was due before the
    // tick.
    if (T != kNone && T == W && a->wakes[0].time < rawT) T = kNone;
    uint64_t P = a->pend_end > a->pend_head ? a->pend[a->pend_head].time : kNone;
    uint64_t M = std::min({S, E, P, T, W});
    if (M >= target) break;
    a->now = M;
    if (M == P) {
      ac_pending_write w = a->pend[a->pend_head++];
      if (a->pend_head == a->pend_end) a->pend_head = a->pend_end = 0;
      hw_apply(a, w.off, w.value, w.size);
    } else if (M == E) {
      ac_event_take(a);
      a->event_index++;
    } else if (M == T) {
      // Advances from the planned time rather than the actual one, so a delayed tick does not
      // shift later ones.
      a->next_tick += kTickCycles;
      a->tick_count++;
      ac_driver_wake(a, 1);
    } else if (W <= std::min({S, E, P, T})) {
      uint8_t follow = a->wakes[0].follow;
      memmove(&a->wakes[0], &a->wakes[1], sizeof(a->wakes[0]) * size_t(a->nwake - 1));
      a->nwake--;
      a->tick_count++;
      ac_driver_wake(a, 0);
      if (!follow && a->timing && a->nwake <= kMaxWakes - 1) {
        memmove(&a->wakes[1], &a->wakes[0], sizeof(a->wakes[0]) * size_t(a->nwake));
        // Time 0 makes the follow-up due as soon as busy_until allows. The follow mark keeps it
        // from creating another.
        a->wakes[0].time = 0;
        a->wakes[0].follow = 1;
        a->nwake++;
      }
    } else {
      uint64_t U = std::min({E, target, P, T, W});
      // Counts the samples that fall before the next other work, rounded up: a gap of 2500 cycles
      // holds three, at 0, 1024 and 2048.
      uint64_t n = (U - S + 1023) / 1024;
      if (n >= 2 && fast_allowed(a)) {
        render_blocks(a, n);
      } else {
        for (uint64_t i = 0; i < n; i++) ac_hw_sample(a);
      }
      a->now = S + 1024 * (n - 1);
    }
  }
  a->now = target;
  return a->event_index;
}

// Music bus and slots.

void acore_bus_solo(acore *a, int v) { a->solo = uint8_t(v); }

// Queues the music choice for the player's coming starts. At eight entries the oldest is
// discarded.
void acore_bus_slot(acore *a, unsigned player, int music) {
  if (player > 15) return;
  auto &s = a->slot[player];
  s.cur = music ? 1 : 0;
  if (s.len == 8) {
    memmove(s.q, s.q + 1, 7);
    s.len = 7;
  }
  s.q[s.len++] = s.cur;
}

void ac_bus_slot(acore *a, unsigned player, int music) { acore_bus_slot(a, player, music); }

// Uses up the oldest queued choice, or repeats the latest when the queue is empty. The resulting
// player mask decides which channels ac_exch_alloc marks as music.
void ac_bus_take(acore *a, int player) {
  auto &s = a->slot[player];
  uint8_t v = s.cur;
  if (s.len) {
    v = s.q[0];
    memmove(s.q, s.q + 1, 7);
    s.len--;
  }
  if (v)
    a->music_players |= uint16_t(1u << player);
  else
    a->music_players &= uint16_t(~(1u << player));
}

void acore_bus_split(acore *a, int on) {
  on = on ? 1 : 0;
  if (on == a->split_on) return;
  a->split_on = uint8_t(on);
  if (on) {
    a->split_mode = 1;
    a->bus_count = a->produced;
    a->bus_next_tick = a->next_tick + a->tick_lag;
  } else {
    a->split_mode = 0;
    uint64_t at = a->sample_phase + 1024 * a->bus_count;
    // Carries over the time the bus still had to its next tick. If that is 5000 cycles, the main
    // tick falls 5000 after now, with tick_lag taken off because acore_run adds it back.
    uint64_t ahead = a->bus_next_tick > at ? a->bus_next_tick - at : 0;
    uint64_t v = a->now + ahead;
    a->next_tick = v > a->tick_lag ? v - a->tick_lag : 0;
  }
}

int acore_bus_split_on(const acore *a) { return a->split_on; }

// Renders n music frames into a buffer of 2 * n samples. It borrows split_mode and now for the
// bus's own time and restores both, so the main clock is unaffected. Ticks due by a sample's time
// run before it.
int acore_bus_run(acore *a, int n, int16_t *frames) {
  if (!a->split_on) return 0;
  uint64_t now = a->now;
  uint8_t mode = a->split_mode;
  a->split_mode = 2;
  for (int i = 0; i < n; i++) {
    uint64_t at = a->sample_phase + 1024 * a->bus_count;
    while (a->bus_next_tick <= at) {
      a->now = a->bus_next_tick;
      a->bus_next_tick += kTickCycles;
      ac_music_wake(a);
    }
    a->now = at;
    ac_hw_sample_into(a, frames + 2 * i);
    a->bus_count++;
  }
  a->split_mode = mode;
  a->now = now;
  return n;
}

// Direct inputs.

int acore_queue_list(acore *a, const acore_cmd *cmds, uint32_t count) {
  if (a->nlists >= kMaxLists) return 0;
  ac_list &l = a->lists[a->nlists++];
  // A longer list keeps its first kMaxListCmds commands.
  l.count = std::min<uint32_t>(count, kMaxListCmds);
  memcpy(l.cmd, cmds, sizeof(l.cmd[0]) * l.count);
  return 1;
}

// The entry goes to the end, and acore_run looks at the first one alone, so the order of requests
// is the order of service.
void acore_request_wake(acore *a) {
  if (!a->driver_on || a->nwake >= kMaxWakes) return;
  a->wakes[a->nwake].time = a->now + a->wake_lag;
  a->wakes[a->nwake].follow = 0;
  a->nwake++;
}

uint64_t acore_now(const acore *a) { return a->now; }
uint32_t acore_finish_count(const acore *a) { return a->finish; }
uint32_t acore_list_count(const acore *a) { return uint32_t(a->nlists); }
uint64_t acore_produced(const acore *a) { return a->produced; }
uint64_t acore_sample_phase(const acore *a) { return a->sample_phase; }

void acore_finish_bump(acore *a) {
  a->finish++;
  if (ac_in_window(a->shared_addr)) ac_mem_w32(a, a->shared_addr & ~3u, a->finish);
}
