// Capture replay: an ACST file read into timed events that the run loop
// takes in turn, so a recorded session renders again without the game.
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "acore_int.h"

using namespace acore_detail;

namespace {

// The loader maps chunk tags to these kinds and ac_event_take switches on them. kEndEvent has no
// case there and falls to the default: it serves to extend end_time.
enum : uint32_t { kMemEvent, kCmdsEvent, kWakeEvent, kRegsEvent, kEndEvent };

// The top byte is widened before its shift, since a promoted int would overflow from 0x80 up.
uint32_t Rd32(const uint8_t *p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }
uint64_t Rd64(const uint8_t *p) { return Rd32(p) | uint64_t(Rd32(p + 4)) << 32; }

// Back to the state of a fresh instance, keeping the memory buffer (cleared),
// the output buffer, the tables and the trace.
void ResetInPlace(acore *a) {
  free(a->acs);
  free(a->events);
  // Whatever must outlive the memset is saved here. The two pointers freed above become null with
  // the rest, so a later free or realloc of them is harmless.
  uint8_t *mem = a->mem;
  int16_t *out = a->out;
  const size_t cap = a->out_cap, limit = a->out_limit;
  FILE *trace = a->trace;
  const acore_tables tab = a->tab;
  memset(a, 0, sizeof *a);
  memset(mem, 0, kMemSize);
  a->mem = mem;
  a->out = out;
  a->out_cap = cap;
  a->out_limit = limit;
  a->trace = trace;
  a->tab = tab;
  a->driver_on = 1;
  a->wake_lag = 10600;
  // Comes last because anything it set up before the memset would be lost.
  ac_driver_init(a);
}

// Appends one event, growing the array from 256 entries by doubling. On failure the old array
// stays with the instance. The data pointer is stored as it is and points into a->acs, so it is
// good until the next reset.
bool AddEvent(acore *a, uint64_t time, uint32_t kind, uint32_t count, uint32_t address, const uint8_t *data) {
  if (a->nevents == a->events_cap) {
    const uint32_t cap = a->events_cap ? a->events_cap * 2 : 256;
    auto *grown = static_cast<ac_event *>(realloc(a->events, size_t(cap) * sizeof *a->events));
    if (!grown) return false;
    a->events = grown;
    a->events_cap = cap;
  }
  a->events[a->nevents++] = ac_event{time, kind, count, address, data};
  return true;
}

// Decimal, hexadecimal after 0x, or octal after a leading 0.
bool Number(const char *v, uint64_t *out) {
  // Missing or empty text, overflow and trailing characters such as "12x" give false and leave
  // *out untouched.
  if (!v || !*v) return false;
  // strtoull signals overflow through errno, which it does not clear on success.
  errno = 0;
  char *end = nullptr;
  const unsigned long long n = strtoull(v, &end, 0);
  if (errno || *end) return false;
  *out = n;
  return true;
}

// Runs after the chunk walk, when the INFO text is in place. A missing or malformed number leaves
// its field as the reset set it; wake_lag falls back to 10600.
void ApplyInfo(acore *a) {
  uint64_t n;
  const char *mode = acore_info(a, "mode");
  if (mode && strcmp(mode, "hw") == 0) {
    a->driver_on = 0;
    a->regs[0x505 - 0x400] = 0;
  }
  if (Number(acore_info(a, "tick0"), &n)) a->first_tick = n;
  if (Number(acore_info(a, "sphase"), &n)) a->sample_phase = n;
  if (Number(acore_info(a, "work_addr"), &n)) a->work_base = uint32_t(n);
  a->timing = 1;
  // Has to follow the tick0 lookup, or the first tick would ignore the capture's value.
  a->next_tick = a->first_tick;
  a->tick_lag = 0;
  a->wake_lag = 10600;
  if (Number(acore_info(a, "lag_p"), &n)) a->tick_lag = n;
  if (Number(acore_info(a, "lag_w"), &n)) a->wake_lag = n;
}

int Fail(char *message, size_t size, const char *text) {
  if (message && size) snprintf(message, size, "%s", text);
  return 1;
}

}  // namespace

// Resets the instance, then walks chunks made of a 4-byte tag, a 32-bit length and a payload
// padded to 4 bytes. Returns 0, or 1 with a message. After a failure the previous capture is gone,
// events read so far remain and ApplyInfo has not run. The input must not be the instance's own
// acs copy, which the reset frees.
int acore_load_acs_mem(acore *a, const void *data, size_t length, char *message, size_t size) {
  ResetInPlace(a);
  char m[128];
  const uint8_t *in = static_cast<const uint8_t *>(data);
  if (length < 8 || memcmp(in, "ACST", 4) != 0 || Rd32(in + 4) != 1)
    return Fail(message, size, "not an ACST v1 stream");
  a->acs = static_cast<uint8_t *>(malloc(length));
  if (!a->acs) return Fail(message, size, "no memory for the capture file");
  // Events point into this copy, so the caller may free its buffer on return.
  memcpy(a->acs, in, length);
  a->acs_size = length;
  const uint8_t *b = a->acs;
  uint64_t last = 0;
  size_t at = 8;
  while (length - at >= 8) {
    const char *tag = reinterpret_cast<const char *>(b + at);
    const uint32_t n = Rd32(b + at + 4);
    // Compared by subtraction because at + 8 + n could wrap where size_t has 32 bits.
    if (n > length - at - 8) {
      snprintf(m, sizeof m, "chunk %.4s at 0x%zx runs past the end", tag, at);
      return Fail(message, size, m);
    }
    const uint8_t *p = b + at + 8;
    uint64_t time = 0;
    bool event = true, ok = true;
    if (!memcmp(tag, "INFO", 4)) {
      // Cut to leave room for the terminator acore_info relies on. A later INFO chunk replaces an
      // earlier one.
      const size_t k = n < sizeof a->info - 1 ? n : sizeof a->info - 1;
      memcpy(a->info, p, k);
      a->info[k] = 0;
      event = false;
    } else if (!memcmp(tag, "MEM ", 4) && n >= 12) {
      time = Rd64(p);
      ok = AddEvent(a, time, kMemEvent, n - 12, Rd32(p + 8), p + 12);
    } else if ((!memcmp(tag, "CMDS", 4) && n >= 16) || (!memcmp(tag, "REGS", 4) && n >= 12)) {
      // A counted list: CMDS holds 20-byte commands after 16 bytes, REGS
      // 12-byte writes after 12; the count is checked in 64 bits.
      const bool cmds = tag[0] == 'C';
      const uint32_t head = cmds ? 16 : 12, per = cmds ? 20 : 12;
      // The count is the last word of the head, at offset 12 in CMDS and 8 in REGS. Two commands
      // need 16 + 40 = 56 bytes; surplus bytes are ignored.
      const uint32_t count = Rd32(p + head - 4);
      if (uint64_t(n) < uint64_t(per) * count + head) {
        snprintf(m, sizeof m, cmds ? "CMDS at 0x%zx: %u commands don't fit" : "REGS at 0x%zx: %u writes don't fit", at,
                 count);
        return Fail(message, size, m);
      }
      time = Rd64(p);
      ok = AddEvent(a, time, cmds ? kCmdsEvent : kRegsEvent, count, 0, p + head);
    } else if (!memcmp(tag, "WAKE", 4) && n >= 8) {
      time = Rd64(p);
      ok = AddEvent(a, time, kWakeEvent, 0, 0, nullptr);
    } else if (!memcmp(tag, "END ", 4) && n >= 8) {
      time = Rd64(p);
      ok = AddEvent(a, time, kEndEvent, 0, 0, nullptr);
    } else {
      // Unknown tags, and known ones too short for their fixed part, are skipped and take no part
      // in the time check.
      event = false;
    }
    if (!ok) return Fail(message, size, "no memory for the capture's events");
    if (event) {
      // Equal times are allowed, falling ones are not. The event is already in the array, so it is
      // taken off again.
      if (time < last) {
        a->nevents--;
        snprintf(m, sizeof m, "chunk %.4s at 0x%zx goes back in time", tag, at);
        return Fail(message, size, m);
      }
      last = time;
      if (time > a->end_time) a->end_time = time;
    }
    // Rounds the payload up to 4 bytes: n = 5 moves on by 8 + 8 = 16. The 64-bit sum keeps an n
    // near 2^32 from rounding to 0.
    at += 8 + ((uint64_t(n) + 3) & ~3ull);
    // The last chunk may lack its padding; stopping here keeps length - at from wrapping in the
    // loop test.
    if (at > length) break;
  }
  ApplyInfo(a);
  return 0;
}

int acore_load_acs(acore *a, const char *path, char *message, size_t size) {
  char m[1100];
  FILE *f = fopen(path, "rb");
  if (!f) {
    ResetInPlace(a);
    snprintf(m, sizeof m, "can't open %s", path);
    return Fail(message, size, m);
  }
  uint8_t *data = nullptr;
  size_t n = 0, cap = 0;
  bool bad = false;
  for (;;) {
    if (n == cap) {
      cap = cap ? cap * 2 : 65536;
      auto *grown = static_cast<uint8_t *>(realloc(data, cap));
      if (!grown) {
        bad = true;
        break;
      }
      data = grown;
    }
    const size_t k = fread(data + n, 1, cap - n, f);
    n += k;
    // End of file and a read error both give 0, and ferror tells them apart. The buffer is grown
    // when full, so the request is not for 0 bytes.
    if (k == 0) {
      bad = ferror(f) != 0;
      break;
    }
  }
  fclose(f);
  if (bad) {
    free(data);
    ResetInPlace(a);
    return Fail(message, size, "read error");
  }
  const int r = acore_load_acs_mem(a, data, n, message, size);
  free(data);
  return r;
}

// Returns the first key=value line's value, cut to 255 characters, or null. The static buffer is
// overwritten by the next match, so use or copy the result before another lookup.
const char *acore_info(acore *a, const char *key) {
  static char value[256];
  const size_t k = strlen(key);
  for (const char *line = a->info; *line;) {
    const char *end = strchr(line, '\n');
    const size_t len = end ? size_t(end - line) : strlen(line);
    // Testing for '=' right after the key keeps "lag" from matching "lag_p=5".
    if (len > k && !memcmp(line, key, k) && line[k] == '=') {
      size_t v = len - k - 1;
      if (v > sizeof value - 1) v = sizeof value - 1;
      memcpy(value, line + k + 1, v);
      value[v] = 0;
      return value;
    }
    if (!end) break;
    line = end + 1;
  }
  return nullptr;
}

uint64_t acore_end(const acore *a) { return a->end_time; }

void acore_render_all(acore *a) { acore_run(a, a->end_time); }

void ac_event_take(acore *a) {
  const ac_event &e = a->events[a->event_index];
  switch (e.kind) {
  case kMemEvent:
    for (uint32_t i = 0; i < e.count; i++) ac_mem_w8(a, e.address + i, e.data[i]);
    break;
  case kCmdsEvent: {
    if (a->nlists >= kMaxLists) break;
    const uint32_t n = e.count < kMaxListCmds ? e.count : kMaxListCmds;
    // Asks for at least one element, as malloc(0) may return null and an empty list would then be
    // dropped as a failure.
    acore_cmd *cmds = static_cast<acore_cmd *>(malloc(size_t(n ? n : 1) * sizeof(acore_cmd)));
    if (!cmds) break;
    for (uint32_t i = 0; i < n; i++)
      for (int w = 0; w < 5; w++) cmds[i][w] = Rd32(e.data + 20 * i + 4 * w);
    acore_queue_list(a, cmds, n);
    free(cmds);
    break;
  }
  case kWakeEvent:
    // As a live wake: requested now, due after the wake lag.
    acore_request_wake(a);
    break;
  case kRegsEvent:
    for (uint32_t i = 0; i < e.count; i++) {
      const uint8_t *r = e.data + 12 * i;
      uint32_t address = Rd32(r);
      const uint32_t width = Rd32(r + 8);
      // Absolute and relative addresses both work: 0x04000400 and 0x400 reach hw_apply as 0x400.
      if (address >= 0x04000000) address -= 0x04000000;
      if (width >= 1 && width <= 4) hw_apply(a, address, Rd32(r + 4), int(width));
    }
    break;
  default:
    break;
  }
}

void acore_wav_header(uint8_t h[44], uint64_t frames) {
  static const uint8_t kHead[44] = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ',
                                    16,  0,   0,   0,   1, 0, 2, 0, 0xd8, 0x7f, 0, 0, 0x60, 0xff, 1, 0,
                                    4,   0,   16,  0,   'd', 'a', 't', 'a', 0, 0, 0, 0};
  memcpy(h, kHead, 44);
  // Four bytes a frame: 1000 frames give a data size of 4000 and a RIFF size of 4036. The fields
  // have 32 bits, so longer output than they can count wraps.
  const uint32_t data = uint32_t(frames * 4);
  for (int i = 0; i < 4; i++) {
    h[4 + i] = uint8_t((data + 36) >> (8 * i));
    h[40 + i] = uint8_t(data >> (8 * i));
  }
}
