/*
 * Hands out palette and texture VRAM by moving boundaries instead of tracking blocks. The palette
 * range and each texture region keep a low and a high mark with the free space between them; an
 * allocation moves a mark and packs the result into a key. Freeing a key does nothing, so space
 * comes back through a reset or by restoring a saved state. Initialisation comes first, because it
 * stores the size or slot count that a reset reads.
 */
#include "gfd/gfd_vram.h"

#include "base/machine_mem.h"

// Sizes from here up do not fit a key.
static const u32 kPlttSizeLimit = 0x7FFF8;
static const u32 kTexSizeLimit = 0x7FFF0;
// A 4-colour palette must lie wholly below this address.
static const u32 k4ColorPlttLimit = 0x10000;

QZ_MACHBSS static GfdFrmPlttVramState s_managerState_;
QZ_MACHBSS static u32 sFrmPlttSize;

void QVS_GfdResetFrmPlttVramState(void) {
  s_managerState_.lo = 0;
  s_managerState_.hi = sFrmPlttSize;
}

void QVS_GfdInitFrmPlttVramManager(u32 size, BOOL installAsDefault) {
  sFrmPlttSize = size;
  QVS_GfdResetFrmPlttVramState();
  if (installAsDefault) {
    QVS_GfdDefaultFuncAllocPlttVram = QVS_GfdAllocFrmPlttVram;
    QVS_GfdDefaultFuncFreePlttVram = QVS_GfdFreeFrmPlttVram;
  }
}

// Returns 0 with both marks unmoved when the request does not fit. From the low end, a 16-colour
// request for 32 bytes at lo 8 gets pad 8, address 16 and a new lo of 48.
GfdPlttKey QVS_GfdAllocFrmPlttVram(u32 size, BOOL is4pltt, u32 fromLow) {
  u32 s = QVSi_GfdGetPlttKeyRoundupSize(size);
  if (s >= kPlttSizeLimit) return 0;
  u32 align = is4pltt ? 8 : 16;
  u32 &lo = s_managerState_.lo, &hi = s_managerState_.hi;
  u32 addr;
  if (fromLow == 1) {
    u32 pad = (align - lo % align) % align;
    if (s + pad > hi - lo) return 0;
    if (is4pltt && lo + s + pad > k4ColorPlttLimit) return 0;
    addr = lo + pad;
    lo += s + pad;
  } else {
    // Tested first so that hi - s cannot wrap.
    if (s > hi) return 0;
    // Rounds the start down, so the slack lies above the block: hi 0x1008, size 32 and alignment
    // 16 give pad 8 and address 0xFE0.
    u32 pad = (hi - s) % align;
    if (s + pad > hi - lo) return 0;
    if (is4pltt && hi > k4ColorPlttLimit) return 0;
    hi -= s + pad;
    addr = hi;
  }
  return QVS_GfdMakePlttKey(addr, s);
}

s32 QVS_GfdFreeFrmPlttVram(GfdPlttKey) { return 0; }

void QVS_GfdGetFrmPlttVramState(GfdFrmPlttVramState *state) { *state = s_managerState_; }
void QVS_GfdSetFrmPlttVramState(const GfdFrmPlttVramState *state) { s_managerState_ = *state; }

// The texture slots as five regions: slot 1 is split in halves that hold
// the palette-index data of the 4x4 textures of regions 0 and 3.
struct VramRegion {
  u32 lo, hi;  // offsets inside the region
  u32 active;
  u32 halfSize;
  u16 region;
  u32 base;
};
enum : u32 { REGION_COUNT = 5 };

QZ_MACHDATA static VramRegion vramRegions_[REGION_COUNT] = {
    {0, 0, 0, 0, 0, 0x00000}, {0, 0, 0, 1, 1, 0x20000}, {0, 0, 0, 1, 2, 0x30000},
    {0, 0, 0, 0, 3, 0x40000}, {0, 0, 0, 0, 4, 0x60000},
};
QZ_MACHBSS static u16 frmExVramMan_;
QZ_MACHBSS static u8 texNrmSearchArray_[REGION_COUNT];
// 4x4 texel regions, each with the region that takes its index data.
static const u8 tex4x4SearchArray_[2][2] = {{0, 1}, {3, 2}};

static bool Room(const VramRegion &r, u32 n) { return r.active && n <= r.hi - r.lo; }

void QVS_GfdResetFrmTexVramState(void) {
  // Slot 1 counts as two regions, so 2 slots activate regions 0 to 2 and 4 slots activate all
  // five.
  u32 active = frmExVramMan_ <= 1 ? frmExVramMan_ : frmExVramMan_ + 1u;
  for (u32 i = 0; i < REGION_COUNT; i++) {
    VramRegion &r = vramRegions_[i];
    r.active = i < active;
    r.lo = 0;
    r.hi = r.halfSize ? 0x10000 : 0x20000;
  }
}

void QVS_GfdInitFrmTexVramManager(u16 slotCount, BOOL installAsDefault) {
  // The order in which plain textures try the regions; inactive ones stay listed and Room rejects
  // them.
  static const u8 kFewSlots[REGION_COUNT] = {4, 3, 2, 0, 1};
  static const u8 kManySlots[REGION_COUNT] = {4, 3, 0, 2, 1};
  const u8 *order = slotCount < 3 ? kFewSlots : kManySlots;
  for (u32 i = 0; i < REGION_COUNT; i++) texNrmSearchArray_[i] = order[i];
  frmExVramMan_ = slotCount;
  QVS_GfdResetFrmTexVramState();
  if (installAsDefault) {
    QVS_GfdDefaultFuncAllocTexVram = QVS_GfdAllocFrmTexVram;
    QVS_GfdDefaultFuncFreeTexVram = QVS_GfdFreeFrmTexVram;
  }
}

GfdTexKey QVS_GfdAllocFrmTexVram(u32 size, BOOL is4x4, u32) {
  u32 s = QVSi_GfdGetTexKeyRoundupSize(size);
  if (s >= kTexSizeLimit) return 0;
  if (!is4x4) {
    for (u32 i = 0; i < REGION_COUNT; i++) {
      VramRegion &r = vramRegions_[texNrmSearchArray_[i]];
      if (!Room(r, s)) continue;
      // Plain textures take the top, which leaves the low end to 4x4 data and its paired offsets.
      r.hi -= s;
      return QVS_GfdMakeTexKey(r.base + r.hi, s, FALSE);
    }
    return 0;
  }
  // The index data of a texel block at offset o lies at o / 2 of the index region.
  for (const auto &pair : tex4x4SearchArray_) {
    VramRegion &texel = vramRegions_[pair[0]], &index = vramRegions_[pair[1]];
    // Both regions are tested before either moves, so texel.lo and index.lo advance in step, two
    // to one.
    if (!Room(texel, s) || !Room(index, s / 2)) continue;
    u32 addr = texel.base + texel.lo;
    texel.lo += s;
    index.lo += s / 2;
    return QVS_GfdMakeTexKey(addr, s, TRUE);
  }
  return 0;
}

s32 QVS_GfdFreeFrmTexVram(GfdTexKey) { return 0; }

void QVS_GfdGetFrmTexVramState(GfdFrmTexVramState *state) {
  for (u32 i = 0; i < REGION_COUNT; i++) {
    state->region[i].lo = vramRegions_[i].lo;
    state->region[i].hi = vramRegions_[i].hi;
  }
}

// Rolls back to the saved marks, which gives up whatever was allocated since. The active flags are
// not part of the state.
void QVS_GfdSetFrmTexVramState(const GfdFrmTexVramState *state) {
  for (u32 i = 0; i < REGION_COUNT; i++) {
    vramRegions_[i].lo = state->region[i].lo;
    vramRegions_[i].hi = state->region[i].hi;
  }
}
