// The sound core's inside: the instance record and the functions its parts
// share. Tests include it to look at state the interface does not show.
#pragma once
#include <bit>
#include <cstdint>
#include <cstdio>

#include "acore/acore.h"

// Defines the state of the sound core as one record, and the calls through which its parts work on
// it. Command lists, timed register writes, wakes and alarms wait in fixed arrays inside that
// record, while the memory image, the output, the events and the capture file are reached through
// pointers. Nearly all calls take the record and pick a channel, player or track by number, so the
// parts keep no objects of their own. The driver's records are packed byte images, which is why a
// little-endian host is required before anything else.
static_assert(std::endian::native == std::endian::little, "the records are kept in the console's byte order");

namespace acore_detail {
constexpr uint64_t kNone = ~0ull;
// At one sample every 1024 cycles a tick lasts 174592 / 1024 = 170.5 samples, so ticks don't fall
// on whole samples.
constexpr uint64_t kTickCycles = 174592;
// Has to stay a power of two: the memory reads below use kMemSize - 1 as their address mask.
constexpr uint32_t kMemSize = 4u << 20;
// The end is exclusive: 0x520 - 0x400 = 288 bytes, the size of the register image in the core
// record. The two must change together.
constexpr uint32_t kRegBase = 0x400, kRegEnd = 0x520;
constexpr int kMaxPending = 2048, kMaxLists = 64, kMaxListCmds = 256, kMaxWakes = 16;
constexpr int kMaxAlarmSched = 64;
}  // namespace acore_detail

#pragma pack(push, 1)
// The driver's records in the console's layout: the driver-information dump
// copies them as they are, and the parameter commands write into them by byte.
struct ac_exch {
  uint8_t num, type, env_phase, flags, pan_range, base_key;
  int16_t fader;
  uint8_t key, velocity;
  int8_t inst_pan, track_pan;
  int16_t user_vol, pitch_off;
  int32_t env_level, sweep_counter, sweep_length;
  uint8_t attack, sustain;
  uint16_t decay, release;
  uint8_t priority, pan_written;
  uint16_t vol_written, timer_written;
  uint8_t lfo_target, lfo_speed, lfo_depth, lfo_range;
  uint16_t lfo_delay, lfo_delay_ctr, lfo_phase;
  int16_t sweep_pitch;
  int32_t length;
  uint8_t wave_format, loop;
  uint16_t rate, base_timer, loop_start;
  // These stay 32-bit words and not host pointers, as 8-byte pointers would break the 84-byte
  // layout checked below.
  uint32_t length_words, data, linked, track, next;
};
struct ac_player {
  uint8_t flags, num, pad0[2], priority, volume;
  int16_t fader;
  uint8_t slots[16];
  uint16_t tempo, tempo_ratio, tempo_counter, pad1;
  uint32_t bank;
};
// A parameter command can write into this record by byte offset, so a field that moves or changes
// size sends such writes to the wrong place. The asserts below pin only some of the offsets.
struct ac_track {
  uint8_t flags, pan_range;
  uint16_t program;
  uint8_t volume, volume2;
  int8_t bend;
  uint8_t bend_range;
  int8_t pan, pan_offset;
  int16_t fader, pitch_off;
  uint8_t adsr[4];
  uint8_t priority;
  int8_t transpose;
  uint8_t porta_key, porta_time;
  int16_t sweep_pitch;
  uint8_t lfo_target, lfo_speed, lfo_depth, lfo_range;
  uint16_t lfo_delay, chmask;
  int32_t wait;
  uint32_t base, cur, ret[3];
  uint8_t loop_count[3], depth;
  uint32_t chan_head;
};
// The packing matters most here: first_delay starts at byte 4, where a 64-bit value would normally
// be moved to byte 8. The sum is 4 + 16 + 44 = 64 bytes.
struct ac_alarm {
  uint8_t running, id, pad0[2];
  uint64_t first_delay, period;
  uint8_t pad1[44];
};
#pragma pack(pop)
// Catches a changed field at compile time, before a dump or a parameter write could go to the
// wrong bytes.
static_assert(sizeof(ac_exch) == 84 && sizeof(ac_player) == 36 && sizeof(ac_track) == 64 && sizeof(ac_alarm) == 64);
static_assert(offsetof(ac_exch, lfo_target) == 40 && offsetof(ac_exch, length) == 52 && offsetof(ac_exch, next) == 80);
static_assert(offsetof(ac_player, tempo) == 24 && offsetof(ac_track, wait) == 32 && offsetof(ac_track, chan_head) == 60);

// Track flags.
enum : uint8_t {
  TR_ACTIVE = 0x01, TR_NOTEWAIT = 0x02, TR_MUTE = 0x04, TR_TIE = 0x08, TR_WAITNOTES = 0x10,
  TR_PORTA = 0x20, TR_CMP = 0x40, TR_CHMASK = 0x80,
};
// Extended channel flags.
enum : uint8_t {
  EX_ACTIVE = 0x01, EX_STARTPEND = 0x02, EX_AUTOSWEEP = 0x04,
  EX_CH_START = 0x08, EX_CH_STOP = 0x10, EX_CH_TIMER = 0x20, EX_CH_VOL = 0x40, EX_CH_PAN = 0x80,
  // The five EX_CH bits together: 0x08 + 0x10 + 0x20 + 0x40 + 0x80 = 0xF8. The low three bits are
  // left out, so masking with this separates pending changes from the channel's own state.
  EX_CHANGES = 0xF8,
};

// Outside the packed section, so this state has the host's own layout and its fields may be moved
// or resized freely.
struct ac_chan {
  uint8_t active, hold, format, repeat;
  int32_t pending, delay;
  uint32_t source;
  int32_t counter, position, loop_start, end, current;
  float hist[32];
  uint8_t ring, tail;
  int32_t reload;
  // ADPCM builds each sample on the one before, so a loop can't resume from its position alone;
  // the saved pair keeps the decoder's state for the loop start.
  int32_t pred, index, saved_pred, saved_index;
  uint8_t sq_step;
  uint16_t noise;
};

struct ac_capture {
  uint8_t running;
  int32_t countdown;
  uint32_t wpos, pack;
  uint8_t nbytes;
  uint32_t queue[4];
  uint8_t nq;
};

struct ac_pending_write {
  uint64_t time;
  uint32_t off, value;
  uint8_t size;
};

// Holds its commands by value, so queueing needs no allocation. One list takes 4 + 256 * 20 = 5124
// bytes, and the 64 in the core record about 320 KiB.
struct ac_list {
  uint32_t count;
  uint32_t cmd[acore_detail::kMaxListCmds][5];
};

struct ac_sched {
  uint8_t alarm, id;
  uint64_t start, first, period, stop;
};

// The public alarm call reports such a firing as one word, alarm | id << 8: alarm 3 with id 5
// becomes 0x0503.
struct ac_alarm_fire {
  uint64_t time;
  uint8_t alarm, id;
};

// A capture-file event (the replay fills the table).
struct ac_event {
  uint64_t time;
  uint32_t kind, count, address;
  // Borrowed from the loaded capture file, so that file's buffer must live as long as the events
  // do.
  const uint8_t *data;
};

// The stream voice: a decoded stream file the mixer adds to its sums.
struct ac_strm {
  // Not owned: whoever set the voice's data keeps it alive while the voice can play and frees it
  // afterwards.
  const int16_t *pcm;
  acore_strm_info info;
  uint32_t step, acc, pos;
  uint8_t playing;
  int volume;
  int32_t fade_left, fade_total;
  uint32_t frame_acc;
  uint16_t vol_word;
};

// Must stay trivially copyable, since the fuzz entries put a core back by plain assignment. They
// free the output, event and capture buffers before that copy and keep the memory image, so a new
// member that owns memory needs the same care there.
struct acore {
  uint8_t *mem;
  uint8_t regs[288];
  acore_tables tab;

  uint64_t now, sample_phase, produced, consumed;
  int16_t *out;
  // Counted in single values: a stereo frame uses two, so 1000 frames need a capacity of 2000.
  size_t out_cap;           // int16 values
  size_t out_limit;         // the most the buffer may hold, int16 values
  uint64_t out_dropped;
  FILE *trace;

  uint8_t driver_on, timing;
  uint64_t first_tick, next_tick, tick_lag, wake_lag;
  uint32_t tick_count;
  struct { uint64_t time; uint8_t follow; } wakes[acore_detail::kMaxWakes];
  int nwake;
  uint64_t busy_until;
  ac_list lists[acore_detail::kMaxLists];
  int nlists;
  uint32_t finish;
  uint32_t shared_addr;
  uint32_t work_base;

  uint8_t split_on, split_mode, solo;
  uint16_t music_players, music_chans;
  struct { uint8_t q[8], len, cur; } slot[16];
  uint64_t bus_count, bus_next_tick;
  uint8_t quality;
  int qfade;

  // Register timing.
  ac_pending_write pend[acore_detail::kMaxPending];
  // The waiting writes lie from pend_head up to, but not including, pend_end; equal indexes mean
  // that none waits.
  int pend_head, pend_end;
  uint8_t in_run, tracking, run_periodic;
  uint64_t run_start, cyc;
  uint32_t last_tracked;

  ac_chan ch[16];
  ac_capture cap[2];

  // Driver.
  ac_exch ex[16];
  ac_player pl[16];
  ac_track tr[32];
  ac_alarm alarm[8];
  ac_sched sched[acore_detail::kMaxAlarmSched];
  int nsched;
  uint8_t own_pan[16];
  uint8_t master_pan_on, master_pan;
  // One mask for each holder, with a bit for each of the 16 channels, to match the mask and holder
  // arguments of the lock calls.
  uint16_t lock[2];
  uint16_t started;
  uint32_t seed;
  uint32_t pl_ticks[16];
  int16_t fb_local[16][16], fb_global[16];
  uint32_t p16[16];
  uint16_t slot_mask[16][16];

  ac_strm strm;

  // Capture-file events.
  ac_event *events;
  uint32_t nevents, event_index, events_cap;
  uint8_t *acs;          // the loaded capture file, which the events point into
  size_t acs_size;
  uint64_t end_time;
  char info[4096];
};

// Memory window.
inline bool ac_in_window(uint32_t a) { return a >= 0x02000000u && a <= 0x02FFFFFFu; }
void ac_mem_w8(acore *a, uint32_t addr, uint8_t v);
void ac_mem_w16(acore *a, uint32_t addr, uint16_t v);
void ac_mem_w32(acore *a, uint32_t addr, uint32_t v);

inline uint8_t ac_mem_r8(const acore *a, uint32_t addr) {
  // The window spans 16 MiB but the image only 4, so it repeats four times: 0x02400010 reads the
  // same byte as 0x02000010. An address outside the window reads as 0.
  return ac_in_window(addr) ? a->mem[addr & (acore_detail::kMemSize - 1)] : 0;
}
inline uint16_t ac_mem_r16(const acore *a, uint32_t addr) {
  // The direct read needs both bytes inside the window and next to each other in the image. At
  // 0x023FFFFF the second byte would lie past the buffer, so the bytewise path below takes it from
  // the image's start; at 0x02FFFFFF the second byte is outside the window and reads as 0.
  if (ac_in_window(addr) && ac_in_window(addr + 1) && (addr & 0x3FFFFF) != 0x3FFFFF) {
    const uint8_t *p = a->mem + (addr & (acore_detail::kMemSize - 1));
    return uint16_t(p[0] | p[1] << 8);
  }
  return uint16_t(ac_mem_r8(a, addr) | ac_mem_r8(a, addr + 1) << 8);
}
inline uint32_t ac_mem_r32(const acore *a, uint32_t addr) {
  // Reading two halves gives each its own wrap check. The cast comes before the shift because a
  // 16-bit value is promoted to int, where a high half of 0x8000 or more would overflow.
  return ac_mem_r16(a, addr) | uint32_t(ac_mem_r16(a, addr + 2)) << 16;
}

// Registers and driver timing.
uint32_t ac_hw_read(const acore *a, uint32_t address, int size);
void ac_hw_write(acore *a, uint32_t address, uint32_t value, int size);
void hw_apply(acore *a, uint32_t offset, uint32_t value, int size);
void ac_hw_set_busy(acore *a, int channel, int on);
uint32_t ac_drv_cmd_time(acore *a, uint32_t id);
// The image alone, for the renderers (no driver run is in progress then).
inline uint32_t ac_reg16(const acore *a, uint32_t off) { return a->regs[off - 0x400] | a->regs[off - 0x3FF] << 8; }
// Takes the register's offset, not an image index, and does no range check: the last offset with
// four bytes behind it is 0x51C.
inline uint32_t ac_reg32(const acore *a, uint32_t off) {
  const uint8_t *p = a->regs + (off - 0x400);
  return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24;
}

// Run loop.
void ac_hw_sample_into(acore *a, int16_t frame[2]);
bool ac_chan_in_path(const acore *a, int c);
void ac_event_take(acore *a);

// Channels.
void hq_init();
const float (*ac_hq_table())[16];
void ac_ch_start(acore *a, int c);
void ac_ch_stop(acore *a, int c);
int32_t ac_ch_output(acore *a, int c);
void ac_ch_step(acore *a, int c);
void ac_ch_run(acore *a, int c, int32_t *out, int n);
void ac_adpcm_start(acore *a, int c);
int32_t ac_adpcm_next(acore *a, int c, int nibble);
void ac_adpcm_step(const acore *a, int32_t *pred, int32_t *index, int nibble);
// Needs the tables alone and no core, which is what lets a stream file be decoded without an
// instance.
void ac_adpcm_step_t(const acore_tables *t, int32_t *pred, int32_t *index, int nibble);
void ac_adpcm_loop_save(acore *a, int c);
void ac_adpcm_loop_restore(acore *a, int c);
void ac_psg_start(acore *a, int c);
int32_t ac_psg_next(acore *a, int c, uint32_t control);

// Mixer and capture.
void ac_mix(acore *a, const int32_t s[16], int64_t mix[2], int16_t frame[2]);
// Each channel's block holds 128 samples, so n must not be larger; the 16-bit mask has one bit for
// each channel.
void ac_mix_block(acore *a, const int32_t (*blocks)[128], uint16_t mask, int n, int16_t *frames);
void ac_cap_start(acore *a, int unit);
void ac_cap_stop(acore *a, int unit);
void ac_cap_premix(acore *a);
void ac_cap_sample(acore *a, const int64_t mix[2], const int32_t s[16]);
void ac_strm_sample(acore *a, int64_t sums[2]);

// Driver runs, commands and shared state.
void ac_driver_init(acore *a);
void ac_driver_wake(acore *a, int advance);
void ac_music_wake(acore *a);
void ac_cmd_proc(acore *a);
void ac_cmd_exec(acore *a, const uint32_t cmd[5]);
void ac_shared_update(acore *a);
int ac_var_get(acore *a, int player, int index);
void ac_var_set(acore *a, int player, int index, int value);
void ac_var_reset_player(acore *a, int player);
int ac_p15_alarm_fires(acore *a, uint64_t until, ac_alarm_fire *out, int max);
uint32_t ac_random(acore *a);
void ac_p16_tick(acore *a, unsigned player);
void ac_p16_tick_reset(acore *a, unsigned player);
void ac_bus_take(acore *a, int player);

// Extended channels.
int ac_decibel(const acore *a, int v);
int ac_decibel_sq(int v);
int ac_volume_table(const acore *a, int i);
int ac_pitch_table(int i);
int ac_sine(const acore *a, int x);
uint16_t ac_calc_timer(uint32_t base, int pitch);
uint16_t ac_calc_volume(const acore *a, int att);
int ac_exch_alloc(acore *a, uint16_t mask, int priority, int strong, int track);
void ac_exch_start(acore *a, int c, int32_t length);
void ac_exch_release(acore *a, int c);
void ac_exch_free(acore *a, int c);
void ac_exch_lock(acore *a, uint16_t mask, int holder);
void ac_exch_unlock(acore *a, uint16_t mask, int holder);
int ac_exch_locked(const acore *a, int c);
void ac_exch_stop_unlocked(acore *a, uint16_t mask, int holder);
void ac_exch_main(acore *a, int advance);
void ac_exch_sync(acore *a);
void ac_exch_length_tick(acore *a, int c);
void ac_exch_set_sync(acore *a, int c, uint8_t changes);
uint8_t ac_exch_sync_flags(const acore *a, int c);
int ac_exch_pan_value(const ac_exch *e, int offset);
void ac_env_init(acore *a, int c, int attack, int decay, int sustain, int release);
void ac_env_set_attack(acore *a, int c, int r);
void ac_env_set_decay(acore *a, int c, int r);
void ac_env_set_sustain(acore *a, int c, int r);
void ac_env_set_release(acore *a, int c, int r);
void ac_env_update(acore *a, int c);
int ac_env_level(const acore *a, int c);
void ac_lfo_init(ac_exch *e);
void ac_lfo_start(ac_exch *e);
void ac_lfo_update(ac_exch *e, int advance);
int ac_lfo_value(const acore *a, const ac_exch *e);
int ac_sweep_value(const ac_exch *e);
void ac_sweep_update(ac_exch *e);
void ac_porta_setup(acore *a, int c, int track, int key, int32_t length);
int ac_track_first_channel(const acore *a, int track);
int ac_track_next_channel(const acore *a, int c);

// Sequence players and tracks.
void ac_player_prepare(acore *a, unsigned p, uint32_t seq, uint32_t offset, uint32_t bank);
void ac_player_start(acore *a, unsigned p, uint32_t seq, uint32_t offset, uint32_t bank);
void ac_player_start_prepared(acore *a, unsigned p);
void ac_player_stop(acore *a, unsigned p);
void ac_player_pause(acore *a, unsigned p, int on);
void ac_player_skip(acore *a, unsigned p, uint32_t ticks);
void ac_player_param(acore *a, unsigned p, uint32_t offset, uint32_t value, uint32_t size);
void ac_track_param_raw(acore *a, unsigned p, uint32_t mask, uint32_t offset, uint32_t value, uint32_t size);
void ac_track_mute(acore *a, unsigned p, uint32_t mask, uint32_t mode);
void ac_track_allocatable(acore *a, unsigned p, uint32_t mask, uint32_t channels);
void ac_player_open_track(acore *a, unsigned p, unsigned slot, uint32_t address);
int ac_track_alloc(acore *a);
void ac_track_init(acore *a, int t);
void ac_seq_main(acore *a, int advance);
bool player_tick(acore *a, int p);
bool ac_track_tick(acore *a, int p, int t);
int ac_note_on(acore *a, int p, int t, int key, int velocity, int32_t length);
void ac_track_release_channels(acore *a, int t, int rate);
void ac_track_free_channels(acore *a, int t);
void ac_track_update_channels(acore *a, int p, int t);
bool ac_player_in_path(const acore *a, int p);
