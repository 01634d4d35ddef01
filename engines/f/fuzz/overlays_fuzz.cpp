// Fuzz entry of the overlay regions' bookkeeping over the ROM's overlay
// table: the input gives 16 overlays' load addresses and sizes (some with
// no descriptor), then a run of loads and unloads. Whatever the table
// holds, no two overlays recorded as loaded in one region overlap, a region
// holds at most eight, and an unload frees only what was loaded.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "host/ovl.h"

#include "f/application.h"

using namespace QZ_NS;

namespace {

enum : uint32_t { IDS = 16 };

struct Row {
  bool present;
  uint32_t address, size, bss;
};

Row sRows[IDS];

uint32_t Get32(const uint8_t *p) { return p[0] | p[1] << 8 | p[2] << 16 | (uint32_t)p[3] << 24; }

void Fail(const char *what) {
  std::fprintf(stderr, "overlays_fuzz: %s\n", what);
  std::abort();
}

// Ranges that share a byte, reckoned without wrapping at the top of the
// address space.
bool Conflict(const Row &a, const Row &b) {
  const uint64_t S = a.address, E = S + a.size + a.bss, s = b.address, e = s + b.size + b.bss;
  return (S >= s && S < e) || (E > s && E <= e) || (S <= s && E >= e);
}

} // namespace

// The file system's overlay calls, answered from the input's table.
extern "C" {
int __wrap_FS_LoadOverlayInfo(FS_OverlayInfo *info, int target, u32 id) {
  if (target != 0 || id >= IDS || !sRows[id].present) return 0;
  std::memset(info, 0, sizeof *info);
  info->id = id;
  info->address = (void *)(uintptr_t)sRows[id].address;
  info->size = sRows[id].size;
  info->bssSize = sRows[id].bss;
  return 1;
}
int __wrap_FS_LoadOverlay(int, u32 id) { return id < IDS && sRows[id].present; }
int __wrap_FS_UnloadOverlay(int, u32 id) { return id < IDS && sRows[id].present; }
int __wrap_FS_LoadOverlayImage(FS_OverlayInfo *) { return 1; }
int __wrap_FS_LoadOverlayImageAsync(FS_OverlayInfo *, FS_File *) { return 1; }
void __wrap_FS_StartOverlay(FS_OverlayInfo *) {}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < IDS * 13) return 0;
  for (uint32_t i = 0; i < IDS; i++, data += 13) {
    sRows[i].present = data[0] != 0xFF;
    sRows[i].address = Get32(data + 1);
    sRows[i].size = Get32(data + 5) & 0xFFFFF;
    sRows[i].bss = Get32(data + 9) & 0xFFFFF;
  }
  size -= IDS * 13;
  bool loaded[IDS] = {};
  for (size_t k = 0; k < size; k++) {
    const s32 id = data[k] & 15;
    const u32 op = data[k] >> 4;
    if (op < 12) {
      const bool was = loaded[id];
      const BOOL ok = Overlay_LoadByID(id, op % 4);
      if (ok && (op % 4 == 3 || was)) Fail("a load with a bad mode or of a loaded overlay succeeded");
      if (ok) loaded[id] = true;
    } else {
      Overlay_UnloadByID(id);
      loaded[id] = false;
    }
    uint32_t inRegion[OVERLAY_REGIONS] = {};
    for (uint32_t a = 0; a < IDS; a++) {
      if (!loaded[a]) continue;
      const u32 region = Overlay_GetLoadDestination((s32)a);
      if (++inRegion[region] > OVERLAY_SLOTS) Fail("a region holds more than eight overlays");
      for (uint32_t b = a + 1; b < IDS; b++)
        if (loaded[b] && Overlay_GetLoadDestination((s32)b) == region && Conflict(sRows[a], sRows[b]))
          Fail("two overlays loaded in one region overlap");
    }
  }
  // Every slot freed again (an overlay holds at most one) for the next input.
  for (s32 id = 0; id < (s32)IDS; id++) Overlay_UnloadByID(id);
  return 0;
}
