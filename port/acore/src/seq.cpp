// Sequence players and tracks: preparation, tempo, the track interpreter,
// note-on with the instrument lookup, and the transfer to the channels.
#include <algorithm>
#include <cstring>

#include "acore_int.h"

namespace {

// Bounds one track's work in one tick, so a sequence that jumps in circles without a wait can't
// hang the run. The track goes on from the same place at the next tick.
constexpr int kMaxCommandsPerTick = 100000;

inline int16_t sat16(int32_t v) { return int16_t(std::clamp<int32_t>(v, -32768, 32767)); }

// Looks at the first and last byte alone, so n must be at least 1.
inline bool window_has(uint32_t addr, uint32_t n) { return ac_in_window(addr) && ac_in_window(addr + n - 1); }

// Reads operands at the track's own cur and moves it on. Since t is a reference, a call that saves
// cur after its operands saves the address of the next command.
struct Reader {
  acore *a;
  ac_track &t;
  uint8_t u8() { return ac_mem_r8(a, t.cur++); }
  int16_t s16() {
    // The low byte gets its own statement because C++ leaves open which operand of | is evaluated
    // first.
    uint16_t v = uint16_t(u8());
    return int16_t(v | uint16_t(u8()) << 8);
  }
  uint32_t u24() {
    uint32_t v = u8();
    v |= uint32_t(u8()) << 8;
    return v | uint32_t(u8()) << 16;
  }
  uint32_t varlen() {
    uint32_t v = 0;
    // Seven bits a byte, highest first, going on while bit 7 is set: 0x81 0x00 gives 128. Four
    // bytes at most, so the result stays within 28 bits and is not negative as an int32_t.
    for (int i = 0; i < 4; i++) {
      uint8_t b = u8();
      v = v << 7 | (b & 0x7F);
      if (!(b & 0x80)) break;
    }
    return v;
  }
};

enum class Form { U8, S16, VarLen };
enum class Prefix { None, Random, Variable };

// A variable named by a sequence byte: bit 4 the global ones, bits 0-3 the index.
inline int var_player(int p, uint8_t v) { return (v & 0x10) ? -1 : p; }

// A prefix replaces the operand's usual form: Random takes two 16-bit bounds and Variable one
// byte, whatever form asks for.
int32_t rd_arg(acore *a, Reader &r, int p, Form form, Prefix pre) {
  if (pre == Prefix::Random) {
    int32_t x = r.s16(), y = r.s16();
    // Both bounds are included and may come in either order. With 10 and 13 the span is 4, and a
    // draw of 0x8000 gives 10 + (4 * 0x8000 >> 16) = 12.
    uint32_t span = uint32_t(std::abs(x - y)) + 1;
    return std::min(x, y) + int32_t((span * ac_random(a)) >> 16);
  }
  if (pre == Prefix::Variable) {
    uint8_t v = r.u8();
    return ac_var_get(a, var_player(p, v), v & 0xF);
  }
  switch (form) {
    case Form::U8: return r.u8();
    case Form::S16: return r.s16();
    default: return int32_t(r.varlen());
  }
}

// Mode 0 passes every player, mode 1 those outside music_players, and any other mode those inside
// it.
bool player_passes(const acore *a, int p) {
  if (a->split_mode == 0) return true;
  bool music = (a->music_players >> p) & 1;
  return a->split_mode == 1 ? !music : music;
}

}  // namespace

bool ac_player_in_path(const acore *a, int p) { return player_passes(a, p); }

// Gives the first inactive track, or -1 when all 32 are active. A track that ended by itself may
// still stand in a player's slot, so such slots are cleared, or two players would share it. The
// track is not marked here; the caller sets TR_ACTIVE, without which the next call would return it
// again.
int ac_track_alloc(acore *a) {
  for (int t = 0; t < 32; t++) {
    if (a->tr[t].flags & TR_ACTIVE) continue;
    for (auto &pl : a->pl)
      for (auto &s : pl.slots)
        if (s == t) s = 255;
    return t;
  }
  return -1;
}

void ac_track_init(acore *a, int t) {
  ac_track &r = a->tr[t];
  memset(&r, 0, sizeof r);
  // Replaces the whole flag byte, which is why callers set TR_ACTIVE after this call.
  r.flags = 0x42;
  r.pan_range = 127;
  r.volume = r.volume2 = 127;
  r.bend_range = 2;
  // 255 means no override: ac_note_on then keeps the instrument's own envelope value.
  memset(r.adsr, 255, 4);
  r.priority = 64;
  r.porta_key = 60;
  r.lfo_speed = 16;
  r.lfo_range = 1;
  r.chmask = 0xFFFF;
}

// A negative rate leaves each channel's release rate as it is; stopping passes -1, pausing 127.
// The walk ends after 16 steps even if the chain loops.
void ac_track_release_channels(acore *a, int t, int rate) {
  int c = ac_track_first_channel(a, t);
  for (int i = 0; i < 16 && c >= 0; i++) {
    if (rate >= 0) ac_env_set_release(a, c, rate);
    ac_exch_release(a, c);
    c = ac_track_next_channel(a, c);
  }
}

// Takes the channels off the track; they play their release to the end.
void ac_track_free_channels(acore *a, int t) {
  int c = ac_track_first_channel(a, t);
  for (int i = 0; i < 16 && c >= 0; i++) {
    // The link must be read before it is cleared, or the rest of the chain would be lost.
    int next = ac_track_next_channel(a, c);
    a->ex[c].linked = 0;
    a->ex[c].track = 0;
    a->ex[c].next = 0;
    c = next;
  }
  a->tr[t].chan_head = 0;
}

// Sets a player to its defaults and opens slot 0 at seq + offset. seq itself becomes the track's
// base, from which jumps, calls and further tracks are counted. The player stays silent until
// ac_player_start_prepared sets bit 1. With no track free, bit 0 stays clear and a later start has
// no effect.
void ac_player_prepare(acore *a, unsigned p, uint32_t seq, uint32_t offset, uint32_t bank) {
  if (p > 15) return;
  ac_player &pl = a->pl[p];
  // Has to come before the slots are wiped, since stopping finds the tracks through them.
  if (pl.flags & 1) ac_player_stop(a, p);
  ac_bus_take(a, int(p));
  pl.flags = 0;
  pl.priority = 64;
  pl.volume = 127;
  pl.fader = 0;
  memset(pl.slots, 255, sizeof pl.slots);
  pl.tempo = 120;
  pl.tempo_ratio = 256;
  // Begins at the threshold, so the first advancing pass of ac_seq_main runs a tick at once.
  pl.tempo_counter = 240;
  pl.bank = bank;
  a->pl_ticks[p] = 0;
  if (a->shared_addr) ac_mem_w32(a, a->shared_addr + 64 + 36 * p, 0);
  for (auto &m : a->slot_mask[p]) m = 0xFFFF;
  ac_var_reset_player(a, int(p));
  int t = ac_track_alloc(a);
  if (t < 0) return;
  ac_track_init(a, t);
  ac_track &tr = a->tr[t];
  tr.flags |= TR_ACTIVE;
  tr.base = seq;
  tr.cur = seq + offset;
  pl.slots[0] = uint8_t(t);
  pl.flags |= 1;
}

void ac_player_start(acore *a, unsigned p, uint32_t seq, uint32_t offset, uint32_t bank) {
  if (p > 15) return;
  ac_player_prepare(a, p, seq, offset, bank);
  ac_player_start_prepared(a, p);
}

void ac_player_start_prepared(acore *a, unsigned p) {
  if (p <= 15) a->pl[p].flags |= 2;
}

// Channels are released first and unlinked second, because both steps walk the same chain. Once
// unlinked, they fade out by themselves while the track can be taken by another player.
void ac_player_stop(acore *a, unsigned p) {
  if (p > 15) return;
  ac_player &pl = a->pl[p];
  if (!(pl.flags & 1)) return;
  for (auto &s : pl.slots) {
    if (s >= 32) continue;
    ac_track_release_channels(a, s, -1);
    ac_track_free_channels(a, s);
    a->tr[s].flags &= uint8_t(~TR_ACTIVE);
    s = 255;
  }
  pl.flags &= uint8_t(~1);
}

// Bit 2 makes ac_seq_main pass the player over, so positions and waits are kept. Resuming clears
// the bit but does not bring back the notes released here.
void ac_player_pause(acore *a, unsigned p, int on) {
  if (p > 15) return;
  ac_player &pl = a->pl[p];
  if (!on) {
    pl.flags &= uint8_t(~4);
    return;
  }
  pl.flags |= 4;
  for (uint8_t s : pl.slots)
    if (s < 32) ac_track_release_channels(a, s, 127);
}

// Runs the ticks in one go with the open tracks muted: their commands take effect, but no notes
// start on them.
void ac_player_skip(acore *a, unsigned p, uint32_t ticks) {
  if (p > 15 || !(a->pl[p].flags & 1)) return;
  ac_player &pl = a->pl[p];
  uint32_t had = 0;
  for (uint8_t s : pl.slots) {
    if (s >= 32) continue;
    // One bit per track number, so tracks muted before the skip stay muted after it.
    if (a->tr[s].flags & TR_MUTE) had |= 1u << s;
    a->tr[s].flags |= TR_MUTE;
  }
  for (uint32_t i = 0; i < ticks; i++)
    if (player_tick(a, int(p))) break;
  if (!(pl.flags & 1)) return;
  for (uint8_t s : pl.slots)
    if (s < 32 && !(had >> s & 1)) a->tr[s].flags &= uint8_t(~TR_MUTE);
}

static void write_bytes(uint8_t *rec, uint32_t offset, uint32_t value, uint32_t size) {
  for (uint32_t i = 0; i < size; i++) rec[offset + i] = uint8_t(value >> (8 * i));
}

// Writes straight into the record, low byte first, so reordering the fields of ac_player changes
// what an offset reaches. The separate test on offset catches values so large that offset + size
// would wrap.
void ac_player_param(acore *a, unsigned p, uint32_t offset, uint32_t value, uint32_t size) {
  if (p > 15 || !(size == 1 || size == 2 || size == 4) || offset > 36 || offset + size > 36) return;
  write_bytes(reinterpret_cast<uint8_t *>(&a->pl[p]), offset, value, size);
}

// As ac_player_param, but for track records of 64 bytes. Mask bits number the player's slots, not
// the tracks.
void ac_track_param_raw(acore *a, unsigned p, uint32_t mask, uint32_t offset, uint32_t value, uint32_t size) {
  if (p > 15 || !(size == 1 || size == 2 || size == 4) || offset > 64 || offset + size > 64) return;
  for (int s = 0; s < 16; s++) {
    uint8_t t = a->pl[p].slots[s];
    if ((mask >> s & 1) && t < 32) write_bytes(reinterpret_cast<uint8_t *>(&a->tr[t]), offset, value, size);
  }
}

// Mode 0 unmutes and the others mute. Mode 2 also releases sounding notes at their own rate and
// mode 3 at 127; otherwise they play on. A muted track still runs its commands, so it keeps its
// place.
void ac_track_mute(acore *a, unsigned p, uint32_t mask, uint32_t mode) {
  if (p > 15) return;
  for (int s = 0; s < 16; s++) {
    uint8_t t = a->pl[p].slots[s];
    if (!(mask >> s & 1) || t >= 32) continue;
    if (mode == 0) {
      a->tr[t].flags &= uint8_t(~TR_MUTE);
      continue;
    }
    a->tr[t].flags |= TR_MUTE;
    if (mode == 2) ac_track_release_channels(a, t, -1);
    if (mode == 3) ac_track_release_channels(a, t, 127);
  }
}

void ac_track_allocatable(acore *a, unsigned p, uint32_t mask, uint32_t channels) {
  if (p > 15) return;
  for (int s = 0; s < 16; s++) {
    if (!(mask >> s & 1)) continue;
    // Kept per slot so that a track opened later gets it too. ac_player_prepare resets these masks
    // to 0xFFFF, so set them after preparing.
    a->slot_mask[p][s] = uint16_t(channels);
    uint8_t t = a->pl[p].slots[s];
    if (t < 32) {
      a->tr[t].chmask = uint16_t(channels);
      a->tr[t].flags |= TR_CHMASK;
    }
  }
}

void ac_player_open_track(acore *a, unsigned p, unsigned slot, uint32_t address) {
  if (p > 15 || slot > 15) return;
  ac_player &pl = a->pl[p];
  // A slot whose track has ended still holds its number until ac_track_alloc hands that track out
  // again, and until then it counts as taken.
  if (pl.slots[slot] != 255) return;
  int t = ac_track_alloc(a);
  if (t < 0) return;
  ac_track_init(a, t);
  ac_track &tr = a->tr[t];
  tr.flags |= TR_ACTIVE;
  // Slot 0's base is shared, so offsets in all the player's tracks count from the start of the
  // sequence.
  tr.base = pl.slots[0] < 32 ? a->tr[pl.slots[0]].base : address;
  tr.cur = address;
  if (a->slot_mask[p][slot] != 0xFFFF) {
    tr.chmask = a->slot_mask[p][slot];
    tr.flags |= TR_CHMASK;
  }
  pl.slots[slot] = uint8_t(t);
}

// Reads the instrument definition for a key; false when there is none.
static bool find_instrument(acore *a, uint32_t bank, int program, int key, int *type, uint32_t *def) {
  if (bank == 0 || !window_has(bank, 60)) return false;
  if (uint32_t(program) >= ac_mem_r32(a, bank + 56)) return false;
  uint32_t entry = ac_mem_r32(a, bank + 60 + 4 * uint32_t(program));
  // The low byte is the kind and the rest an offset from the bank: 0x00012001 is kind 1 at bank +
  // 0x120.
  uint32_t kind = entry & 0xFF, rec = bank + (entry >> 8);
  if (kind >= 1 && kind <= 4) {
    *type = int(kind);
    *def = rec;
    return true;
  }
  uint32_t e;
  if (kind == 16) {
    // One 12-byte entry per key: with a range of 36 to 60, key 38 uses the entry at rec + 2 + 24.
    int lo = ac_mem_r8(a, rec), hi = ac_mem_r8(a, rec + 1);
    if (key < lo || key > hi) return false;
    e = rec + 2 + 12 * uint32_t(key - lo);
  } else if (kind == 17) {
    // Eight upper key limits; the first that is not below the key picks the entry. With limits 47
    // and 127, key 48 takes entry 1.
    int k = 0;
    while (k < 8 && ac_mem_r8(a, rec + uint32_t(k)) < key) k++;
    if (k == 8) return false;
    e = rec + 8 + 12 * uint32_t(k);
  } else {
    return false;
  }
  // An entry opens with its own 16-bit type, so the definition starts 2 bytes in. A further split
  // is not followed.
  int sub = ac_mem_r16(a, e);
  if (sub < 1 || sub > 3) return false;
  *type = sub;
  *def = e + 2;
  return true;
}

// Returns 1 if a note started and 0 if it was dropped. The key is transposed before the lookup, so
// key splits see the transposed key. Once ac_exch_alloc has given a channel, each early return
// must hand it back with ac_exch_free.
int ac_note_on(acore *a, int p, int t, int key, int velocity, int32_t length) {
  ac_track &tr = a->tr[t];
  ac_player &pl = a->pl[p];
  key = std::clamp(key + tr.transpose, 0, 127);
  int type;
  uint32_t d;
  if (!find_instrument(a, pl.bank, tr.program, key, &type, &d)) return 0;
  // read_def: wave or duty, archive slot, base key, attack, decay, sustain, release, pan.
  uint32_t wave = ac_mem_r16(a, d), slot = ac_mem_r16(a, d + 2);
  int base_key = ac_mem_r8(a, d + 4), adsr[4];
  for (int i = 0; i < 4; i++) adsr[i] = ac_mem_r8(a, d + 5 + uint32_t(i));
  int pan = ac_mem_r8(a, d + 9);
  int prio = std::min(tr.priority + pl.priority, 255);
  // Type 2 is limited to channels 8 to 13 and type 3 to 14 and 15, within what the track allows.
  uint16_t mask = type == 2 ? tr.chmask & 0x3F00 : type == 3 ? tr.chmask & 0xC000 : tr.chmask;
  int c = ac_exch_alloc(a, mask, prio, 0, t);
  if (c < 0) return 0;
  ac_exch &e = a->ex[c];
  if (type == 4) {
    ac_exch_free(a, c);
    return 0;
  }
  if (type == 2 || type == 3) {
    e.type = uint8_t(type - 1);
    e.data = wave;
    e.base_timer = 8006;
  } else {
    // The bank holds four archive addresses, 8 bytes apart from offset 24; a higher slot counts as
    // no archive.
    uint32_t w = slot <= 3 ? ac_mem_r32(a, pl.bank + 24 + 8 * slot) : 0;
    if (w == 0 || !window_has(w, 60) || wave >= ac_mem_r32(a, w + 56)) {
      ac_exch_free(a, c);
      return 0;
    }
    uint32_t ent = ac_mem_r32(a, w + 60 + 4 * wave);
    // An entry with a top byte of 2 or more is taken as an address; a smaller one is an offset
    // from the archive, so 0x1000 means w + 0x1000.
    uint32_t h = (ent >> 24) >= 2 ? ent : w + ent;
    uint8_t fmt = ac_mem_r8(a, h);
    if (fmt >= 3 || !window_has(h, 12)) {
      ac_exch_free(a, c);
      return 0;
    }
    e.type = 0;
    e.wave_format = fmt;
    e.loop = ac_mem_r8(a, h + 1);
    e.rate = ac_mem_r16(a, h + 2);
    e.base_timer = ac_mem_r16(a, h + 4);
    e.loop_start = ac_mem_r16(a, h + 6);
    e.length_words = ac_mem_r32(a, h + 8);
    e.data = h + 12;
  }
  e.key = uint8_t(key);
  e.base_key = uint8_t(base_key);
  e.velocity = uint8_t(velocity);
  e.inst_pan = int8_t(pan - 64);
  for (int i = 0; i < 4; i++)
    if (tr.adsr[i] != 255) adsr[i] = tr.adsr[i];
  ac_env_init(a, c, adsr[0], adsr[1], adsr[2], adsr[3]);
  ac_exch_start(a, c, length);
  ac_porta_setup(a, c, t, key, length);
  return 1;
}

static void track_param(acore *a, int p, ac_track &t, uint8_t cmd, int32_t v) {
  ac_player &pl = a->pl[p];
  switch (cmd) {
    case 0xC0: t.pan = int8_t(v - 64); break;
    case 0xC1: t.volume = uint8_t(v); break;
    case 0xC2: pl.volume = uint8_t(v); break;
    case 0xC3: t.transpose = int8_t(v); break;
    case 0xC4: t.bend = int8_t(v); break;
    case 0xC5: t.bend_range = uint8_t(v); break;
    case 0xC6: t.priority = uint8_t(v); break;
    case 0xC7: t.flags = uint8_t(v ? t.flags | TR_NOTEWAIT : t.flags & ~TR_NOTEWAIT); break;
    case 0xC8: t.flags = uint8_t(v ? t.flags | TR_TIE : t.flags & ~TR_TIE); break;
    case 0xC9:
      // Transposed like the keys in ac_note_on, so the glide starts from a matching pitch.
      t.porta_key = uint8_t(v + t.transpose);
      t.flags |= TR_PORTA;
      break;
    case 0xCA: t.lfo_depth = uint8_t(v); break;
    case 0xCB: t.lfo_speed = uint8_t(v); break;
    case 0xCC: t.lfo_target = uint8_t(v); break;
    case 0xCD: t.lfo_range = uint8_t(v); break;
    case 0xCE: t.flags = uint8_t(v ? t.flags | TR_PORTA : t.flags & ~TR_PORTA); break;
    case 0xCF: t.porta_time = uint8_t(v); break;
    case 0xD0: case 0xD1: case 0xD2: case 0xD3: t.adsr[cmd - 0xD0] = uint8_t(v); break;
    case 0xD5: t.volume2 = uint8_t(v); break;
    case 0xE0: t.lfo_delay = uint16_t(v); break;
    case 0xE1: pl.tempo = uint16_t(v); break;
    case 0xE3: t.sweep_pitch = int16_t(v); break;
    default: break;  // 0xD6, 0xE2: nothing
  }
}

static void var_op(acore *a, int p, ac_track &t, uint8_t cmd, uint8_t var, int32_t v) {
  // Arithmetic has 32 bits, but the result is stored in 16, so 32767 + 1 comes back as -32768.
  // Commands from 0xB8 up leave the variable alone and set or clear TR_CMP, which the 0xA2 prefix
  // tests.
  int vp = var_player(p, var), vi = var & 0xF;
  int32_t x = ac_var_get(a, vp, vi);
  bool cmp = false, is_cmp = cmd >= 0xB8;
  switch (cmd) {
    case 0xB0: x = v; break;
    case 0xB1: x += v; break;
    case 0xB2: x -= v; break;
    case 0xB3: x *= v; break;
    case 0xB4: if (v != 0) x /= v; break;
    case 0xB5:
      // A negative count shifts right: -2 turns 12 into 3. Counts are limited because shifting a
      // 32-bit value by 32 or more is undefined.
      if (v < 0)
        x >>= std::min(-v, 31);
      else if (v < 32)
        x = int32_t(uint32_t(x) << v);
      else
        x = 0;
      break;
    case 0xB6: {
      uint32_t r = ac_random(a);
      // The range runs from 0 to v, both included: v = 9 and a draw of 0x8000 give 10 * 0x8000 >>
      // 16 = 5, and v = -9 gives -5.
      x = v >= 0 ? int32_t((int64_t(v) + 1) * r >> 16) : -int32_t((int64_t(1) - v) * r >> 16);
      break;
    }
    case 0xB7: return;
    case 0xB8: cmp = x == v; break;
    case 0xB9: cmp = x >= v; break;
    case 0xBA: cmp = x > v; break;
    case 0xBB: cmp = x <= v; break;
    case 0xBC: cmp = x < v; break;
    default: cmp = x != v; break;
  }
  if (is_cmp)
    t.flags = uint8_t(cmp ? t.flags | TR_CMP : t.flags & ~TR_CMP);
  else
    ac_var_set(a, vp, vi, int16_t(x));
}

// One command; returns true when the track ended.
static bool track_command(acore *a, int p, int ti) {
  ac_track &t = a->tr[ti];
  Reader r{a, t};
  uint8_t b = r.u8();
  Prefix pre = Prefix::None;
  bool cond = false;
  // Prefixes can come in any order and number; of 0xA0 and 0xA1 the later one counts.
  for (;;) {
    if (b == 0xA0)
      pre = Prefix::Random;
    else if (b == 0xA1)
      pre = Prefix::Variable;
    else if (b == 0xA2)
      cond = true;
    else
      break;
    b = r.u8();
  }
  // A command whose condition fails still reads its operands, so that cur lands on the next
  // command. A random operand draws its number even then.
  bool run = !cond || (t.flags & TR_CMP);
  if (b < 0x80) {
    int vel = std::min<int>(r.u8(), 127);
    int32_t len = rd_arg(a, r, p, Form::VarLen, pre);
    if (!run) return false;
    if (!(t.flags & TR_MUTE)) ac_note_on(a, p, ti, b, vel, len);
    // Applies to muted tracks too, which keeps their timing. A length of 0 gives no tick count to
    // wait for, so the track waits until it has no channels left.
    if (t.flags & TR_NOTEWAIT) {
      t.wait = len;
      if (len == 0) t.flags |= TR_WAITNOTES;
    }
    return false;
  }
  switch (b) {
    case 0x80: {
      int32_t v = rd_arg(a, r, p, Form::VarLen, pre);
      if (run) t.wait = v;
      return false;
    }
    case 0x81: {
      int32_t v = rd_arg(a, r, p, Form::VarLen, pre);
      if (run) t.program = uint16_t(v);
      return false;
    }
    case 0x93: {
      uint8_t slot = r.u8();
      uint32_t off = r.u24();
      if (run) ac_player_open_track(a, unsigned(p), slot, t.base + off);
      return false;
    }
    case 0x94: {
      uint32_t off = r.u24();
      if (run) t.cur = t.base + off;
      return false;
    }
    case 0x95: {
      uint32_t off = r.u24();
      // Calls and loops share one stack of three levels. A call at full depth is ignored and the
      // track carries on after it.
      if (run && t.depth <= 2) {
        t.ret[t.depth] = t.cur;
        t.loop_count[t.depth] = 0;
        t.depth++;
        t.cur = t.base + off;
      }
      return false;
    }
    case 0xD4: {
      int32_t n = rd_arg(a, r, p, Form::U8, pre);
      if (run && t.depth <= 2) {
        t.ret[t.depth] = t.cur;
        t.loop_count[t.depth] = uint8_t(n);
        t.depth++;
      }
      return false;
    }
    case 0xFC:
      // A depth beyond the stack (a parameter write can set any) pops nothing.
      if (run && t.depth > 0 && t.depth <= 3) {
        uint8_t &n = t.loop_count[t.depth - 1];
        // A count of 3 goes back twice, as 3 becomes 2 and then 1, and is popped at 1, so the body
        // plays three times. A count of 0 is not lowered and repeats without end.
        if (n == 1) {
          t.depth--;
        } else {
          if (n != 0) n--;
          t.cur = t.ret[t.depth - 1];
        }
      }
      return false;
    case 0xFD:
      if (run && t.depth > 0 && t.depth <= 3) t.cur = t.ret[--t.depth];
      return false;
    case 0xFE:
      r.u8();
      r.u8();
      return false;
    case 0xFF:
      if (!run) return false;
      t.flags &= uint8_t(~(TR_ACTIVE | TR_WAITNOTES));
      return true;
    default: break;
  }
  if (b >= 0xB0 && b <= 0xBD) {
    uint8_t var = r.u8();
    int32_t v = rd_arg(a, r, p, Form::S16, pre);
    if (run) var_op(a, p, t, b, var, v);
  } else if (b >= 0xC0 && b <= 0xD6) {
    int32_t v = rd_arg(a, r, p, Form::U8, pre);
    if (run) track_param(a, p, t, b, v);
  } else if (b >= 0xE0 && b <= 0xE3) {
    int32_t v = rd_arg(a, r, p, Form::S16, pre);
    if (run) track_param(a, p, t, b, v);
  }
  return false;
}

// Steps the sounding notes first, even while the track waits, then runs commands until one sets a
// wait. Returns true when the track has ended.
bool ac_track_tick(acore *a, int p, int ti) {
  ac_track &t = a->tr[ti];
  int c = ac_track_first_channel(a, ti);
  for (int i = 0; i < 16 && c >= 0; i++) {
    // Taken before the length tick, so the walk holds even if that call changes the links.
    int next = ac_track_next_channel(a, c);
    ac_exch_length_tick(a, c);
    if (!(a->ex[c].flags & EX_AUTOSWEEP)) ac_sweep_update(&a->ex[c]);
    c = next;
  }
  if (t.flags & TR_WAITNOTES) {
    if (ac_track_first_channel(a, ti) >= 0) return false;
    t.flags &= uint8_t(~TR_WAITNOTES);
  }
  // A wait of 2 set in this tick skips the next one and lets commands run in the one after.
  if (t.wait > 0 && --t.wait != 0) return false;
  for (int n = 0; n < kMaxCommandsPerTick && t.wait == 0 && !(t.flags & TR_WAITNOTES); n++)
    if (track_command(a, p, ti)) return true;
  return false;
}

// Runs one tick of every active track in slot order and returns true once none is left, having
// stopped the player. Slots are read as the loop reaches them, so a track opened in a higher slot
// runs in the same tick.
bool player_tick(acore *a, int p) {
  ac_player &pl = a->pl[p];
  bool any = false;
  for (uint8_t s : pl.slots) {
    if (s >= 32 || !(a->tr[s].flags & TR_ACTIVE)) continue;
    if (ac_track_tick(a, p, s))
      a->tr[s].flags &= uint8_t(~TR_ACTIVE);
  }
  a->pl_ticks[p]++;
  if (a->shared_addr) ac_mem_w32(a, a->shared_addr + 64 + 36 * uint32_t(p), a->pl_ticks[p]);
  for (uint8_t s : pl.slots)
    if (s < 32 && (a->tr[s].flags & TR_ACTIVE)) any = true;
  if (!any) {
    ac_player_stop(a, unsigned(p));
    return true;
  }
  return false;
}

struct ac_track_mix {
  int16_t volume, fader, pitch;
  int pan;
};

static ac_track_mix ac_p08_mix(const acore *a, const ac_player &pl, const ac_track &t) {
  auto db = [&](int v) { return v == 0 ? ac_decibel(a, 0) : ac_decibel_sq(v); };
  ac_track_mix m;
  // Levels in decibels are added where plain factors would be multiplied; saturation keeps the sum
  // from wrapping.
  m.volume = sat16(db(t.volume) + db(pl.volume) + db(t.volume2));
  m.fader = sat16(pl.fader + t.fader);
  // Range 127 bypasses the scaling, which would lose a step: 64 * 127 >> 7 is 63.
  int pan = t.pan_range == 127 ? t.pan : (t.pan * t.pan_range) >> 7;
  m.pan = std::clamp(pan + t.pan_offset, -128, 127);
  m.pitch = sat16(t.pitch_off + ((t.bend * t.bend_range) >> 1));
  return m;
}

void ac_track_update_channels(acore *a, int p, int ti) {
  const ac_track &t = a->tr[ti];
  ac_track_mix m = ac_p08_mix(a, a->pl[p], t);
  int c = ac_track_first_channel(a, ti);
  for (int i = 0; i < 16 && c >= 0; i++) {
    ac_exch &e = a->ex[c];
    e.fader = m.fader;
    // In envelope phase 3 a channel follows the fader but keeps its other values, so later track
    // commands don't change it.
    if (e.env_phase != 3) {
      e.user_vol = m.volume;
      e.pitch_off = m.pitch;
      e.track_pan = int8_t(m.pan);
      e.pan_range = t.pan_range;
      e.lfo_target = t.lfo_target;
      e.lfo_speed = t.lfo_speed;
      e.lfo_depth = t.lfo_depth;
      e.lfo_range = t.lfo_range;
      e.lfo_delay = t.lfo_delay;
    }
    c = ac_track_next_channel(a, c);
  }
}

void ac_seq_main(acore *a, int advance) {
  for (int p = 0; p < 16; p++) {
    ac_player &pl = a->pl[p];
    // Prepared and started, but not paused.
    if ((pl.flags & 7) != 3 || !player_passes(a, p)) continue;
    bool ended = false;
    if (advance) {
      // More than one tick may fall in a pass when the tempo is high.
      while (pl.tempo_counter >= 240) {
        pl.tempo_counter = uint16_t(pl.tempo_counter - 240);
        if (player_tick(a, p)) {
          ended = true;
          break;
        }
      }
      if (ended) continue;
      // Tempo 120 at ratio 256 adds 120 a pass, so a tick comes every second pass; 480 gives two a
      // pass.
      pl.tempo_counter = uint16_t(pl.tempo_counter + pl.tempo * pl.tempo_ratio / 256);
    }
    for (uint8_t s : pl.slots)
      if (s < 32) ac_track_update_channels(a, p, s);
  }
}
