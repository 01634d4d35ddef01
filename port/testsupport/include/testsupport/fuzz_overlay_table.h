// What the engines' overlay fuzz entries share: an overlay table of 16 ids
// read from the input (13 bytes each: a flag, then the load address, size
// and zero-data size; flag 0xFF no descriptor, 0xFE a load that fails), the
// file system's overlay calls answered from it, and the overlap of two
// ranges. The entry, which sees the host's overlay record (host/ovl.h),
// defines the linker wraps with QZFUZZ_OVERLAY_WRAPS().
#pragma once
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace qzfuzz {

enum : uint32_t { OVERLAY_IDS = 16, OVERLAY_ROW_BYTES = 13 };

struct OverlayRow {
  bool present, loads;
  uint32_t address, size, bss;
};

inline OverlayRow gOverlayRows[OVERLAY_IDS];

// Set by an entry that runs the game's own overlays in the program these
// wraps are linked into: the calls then go to the host.
inline bool gOverlaysFromTheHost = false;

// Reads the table from the input's start; false when the input is too short.
inline bool ReadOverlayRows(const uint8_t **data, size_t *size) {
  if (*size < OVERLAY_IDS * OVERLAY_ROW_BYTES) return false;
  const uint8_t *p = *data;
  auto get32 = [](const uint8_t *b) { return b[0] | b[1] << 8 | b[2] << 16 | (uint32_t)b[3] << 24; };
  for (uint32_t i = 0; i < OVERLAY_IDS; i++, p += OVERLAY_ROW_BYTES) {
    gOverlayRows[i].present = p[0] != 0xFF;
    gOverlayRows[i].loads = p[0] != 0xFE;
    gOverlayRows[i].address = get32(p + 1);
    gOverlayRows[i].size = get32(p + 5) & 0xFFFFF;
    gOverlayRows[i].bss = get32(p + 9) & 0xFFFFF;
  }
  *data = p;
  *size -= OVERLAY_IDS * OVERLAY_ROW_BYTES;
  return true;
}

// Ranges that share a byte, reckoned without wrapping at the top of the
// address space.
inline bool OverlaysConflict(const OverlayRow &a, const OverlayRow &b) {
  const uint64_t S = a.address, E = S + a.size + a.bss, s = b.address, e = s + b.size + b.bss;
  return (S >= s && S < e) || (E > s && E <= e) || (S <= s && E >= e);
}

[[noreturn]] inline void FuzzFail(const char *entry, const char *what) {
  std::fprintf(stderr, "%s: %s\n", entry, what);
  std::abort();
}

// The engine's overlay operations the run drives.
struct OverlayOps {
  int (*load)(int32_t id, uint32_t mode);  // nonzero when loaded
  void (*unload)(int32_t id);
  uint32_t (*region)(int32_t id);
  uint32_t regions, slots;
  bool failedLoadFreesItsSlot;
};

// Runs the input's table and then its bytes as loads (high nibble below
// 12: mode = nibble % 4) and unloads of id (low nibble) and checks, after
// each, that no two overlays loaded in one region overlap and that a region
// holds at most `slots`; a load with an unknown mode, of a loaded overlay
// or (when the engine gives the slot back) of one whose load fails never
// succeeds. Unloads every id at the end, for the next input.
inline int RunOverlayOps(const char *entry, const OverlayOps &ops, const uint8_t *data, size_t size) {
  if (!ReadOverlayRows(&data, &size)) return 0;
  bool loaded[OVERLAY_IDS] = {};
  for (size_t k = 0; k < size; k++) {
    const int32_t id = data[k] & 15;
    const uint32_t op = data[k] >> 4;
    if (op < 12) {
      const bool was = loaded[id];
      const bool ok = ops.load(id, op % 4) != 0;
      if (ok && (op % 4 == 3 || was)) FuzzFail(entry, "a load with a bad mode or of a loaded overlay succeeded");
      if (ok && ops.failedLoadFreesItsSlot && !gOverlayRows[id].loads) FuzzFail(entry, "a failing load succeeded");
      if (ok) loaded[id] = true;
    } else {
      ops.unload(id);
      loaded[id] = false;
    }
    uint32_t inRegion[8] = {};
    for (uint32_t a = 0; a < OVERLAY_IDS; a++) {
      if (!loaded[a]) continue;
      const uint32_t region = ops.region((int32_t)a);
      if (region >= ops.regions || region >= 8) FuzzFail(entry, "an overlay in no region");
      if (++inRegion[region] > ops.slots) FuzzFail(entry, "a region holds more overlays than it has slots");
      for (uint32_t b = a + 1; b < OVERLAY_IDS; b++)
        if (loaded[b] && ops.region((int32_t)b) == region && OverlaysConflict(gOverlayRows[a], gOverlayRows[b]))
          FuzzFail(entry, "two overlays loaded in one region overlap");
    }
  }
  for (int32_t id = 0; id < (int32_t)OVERLAY_IDS; id++) ops.unload(id);
  return 0;
}

} // namespace qzfuzz

#define QZFUZZ_OVERLAY_WRAPS()                                                                         \
  extern "C" {                                                                                         \
  int __real_FS_LoadOverlayInfo(FS_OverlayInfo *info, int target, u32 id);                             \
  int __real_FS_LoadOverlay(int target, u32 id);                                                       \
  int __real_FS_UnloadOverlay(int target, u32 id);                                                     \
  int __real_FS_LoadOverlayImage(FS_OverlayInfo *info);                                                \
  int __real_FS_LoadOverlayImageAsync(FS_OverlayInfo *info, FS_File *file);                            \
  void __real_FS_StartOverlay(FS_OverlayInfo *info);                                                   \
  int __wrap_FS_LoadOverlayInfo(FS_OverlayInfo *info, int target, u32 id) {                            \
    if (qzfuzz::gOverlaysFromTheHost) return __real_FS_LoadOverlayInfo(info, target, id);             \
    if (target != 0 || id >= qzfuzz::OVERLAY_IDS || !qzfuzz::gOverlayRows[id].present) return 0;       \
    std::memset(info, 0, sizeof *info);                                                                \
    info->id = id;                                                                                     \
    info->address = (void *)(uintptr_t)qzfuzz::gOverlayRows[id].address;                              \
    info->size = qzfuzz::gOverlayRows[id].size;                                                        \
    info->bssSize = qzfuzz::gOverlayRows[id].bss;                                                      \
    return 1;                                                                                          \
  }                                                                                                    \
  int __wrap_FS_LoadOverlay(int target, u32 id) {                                                      \
    if (qzfuzz::gOverlaysFromTheHost) return __real_FS_LoadOverlay(target, id);                       \
    return id < qzfuzz::OVERLAY_IDS && qzfuzz::gOverlayRows[id].present && qzfuzz::gOverlayRows[id].loads; \
  }                                                                                                    \
  int __wrap_FS_UnloadOverlay(int target, u32 id) {                                                    \
    if (qzfuzz::gOverlaysFromTheHost) return __real_FS_UnloadOverlay(target, id);                     \
    return id < qzfuzz::OVERLAY_IDS && qzfuzz::gOverlayRows[id].present;                               \
  }                                                                                                    \
  int __wrap_FS_LoadOverlayImage(FS_OverlayInfo *info) {                                               \
    if (qzfuzz::gOverlaysFromTheHost) return __real_FS_LoadOverlayImage(info);                        \
    return qzfuzz::gOverlayRows[info->id].loads;                                                       \
  }                                                                                                    \
  int __wrap_FS_LoadOverlayImageAsync(FS_OverlayInfo *info, FS_File *file) {                           \
    if (qzfuzz::gOverlaysFromTheHost) return __real_FS_LoadOverlayImageAsync(info, file);             \
    return qzfuzz::gOverlayRows[info->id].loads;                                                       \
  }                                                                                                    \
  void __wrap_FS_StartOverlay(FS_OverlayInfo *info) {                                                  \
    if (qzfuzz::gOverlaysFromTheHost) __real_FS_StartOverlay(info);                                   \
  }                                                                                                    \
  }
