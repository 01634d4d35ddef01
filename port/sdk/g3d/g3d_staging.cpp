#include "g3d/g3d_staging.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "mi/mi_memory.h"
#include "hw/g3sim.h"

namespace {

u32 *s_words;
u32 s_count;
u32 s_cap;
u32 s_sink;

[[noreturn]] void OutOfMemory() {
  std::fprintf(stderr, "qzport: 3D command staging: out of memory\n");
  std::fflush(stderr);
  std::abort();
}

[[gnu::noinline, gnu::cold]] void Grow(u64 need) {
  u64 cap = s_cap ? (u64)s_cap * 2 : 1024;
  while (cap < need) cap *= 2;
  if (cap > 0xFFFFFFFFu / 4) OutOfMemory();
  void *p = std::realloc(s_words, (size_t)cap * 4);
  if (!p) OutOfMemory();
  s_words = (u32 *)p;
  s_cap = (u32)cap;
}

// Reserves n > 0 words at the end; the pointer holds until the next growth.
inline u32 *Stage(u32 n) {
  const u64 need = (u64)s_count + n;
  if (__builtin_expect(need > s_cap, 0)) Grow(need);
  if (s_count == 0) SIM_G3PendingHook = PORT_QvsG3Flush;
  u32 *r = s_words + s_count;
  s_count = (u32)need;
  return r;
}

}  // namespace

extern "C" {

u32 *PORT_QvsG3Fifo(void) { return Stage(1); }

u32 *PORT_QvsG3Port(u32 opcode, BOOL hasParam) {
  u32 *p = Stage(hasParam ? 2 : 1);
  p[0] = opcode;
  return hasParam ? p + 1 : &s_sink;
}

void PORT_QvsCpuSend32(const void *src, void *dst, u32 size) {
  if (!s_count || dst != s_words + s_count - 1) {
    MIi_CpuSend32(src, dst, size);
    return;
  }
  s_count--;  // the reserved word is the block's destination, not a word of its own
  const u32 n = size / 4;
  if (n == 1) std::memcpy(Stage(1), src, 4);
  else if (n) std::memcpy(Stage(n), src, (size_t)n * 4);
  else if (!s_count) SIM_G3PendingHook = nullptr;
}

void PORT_QvsG3Flush(void) {
  if (!s_count) return;
  const u32 bytes = s_count * 4;
  void *block = std::malloc(bytes);
  if (!block) OutOfMemory();
  std::memcpy(block, s_words, bytes);
  s_count = 0;
  SIM_G3PendingHook = nullptr;  // the list itself must not flush again
  draw_msg m;
  std::memset(&m, 0, sizeof m);
  m.type = 46;
  std::memcpy(&m.params[0], &block, sizeof block);
  m.listLength = bytes;
  SIM_HandleG3Command(&m);  // runs the list and frees the block
}

void PORT_QvsReset(void) {
  s_count = 0;
  SIM_G3PendingHook = nullptr;
}

}  // extern "C"
