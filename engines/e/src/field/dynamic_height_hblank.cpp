// The gym lifts' height areas, the field's shared horizontal-blank
// callback and the poison wobble. A checked limit that fails reports
// through the engine's assertion, says what it refused in one line and
// changes nothing.
#include "e/hblank_system.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "gx/g3x.h"
#include "gx/gx_disp.h"

#include "e/heap.h"
#include "e/main.h"
#include "e/scanline_effect.h"
#include "e/sound_effects.h"
#include "e/sys_task.h"
#include "e/system.h"

namespace QZ_NS {

namespace {

constexpr u32 POISON_TASK_PRIORITY = 1024, POISON_PHASE_FRAMES = 3, POISON_PEAK = 3;
constexpr u16 SE_POISON = 1551;

void Refuse(const char *what) {
  QJX_AssertFail();
  std::fprintf(stderr, "qzport: " QZ_NS_STR ": %s, refused\n", what);
}

DynamicTerrainHeightArea *Area(void *manager, u8 index) {
  auto *m = static_cast<DynamicTerrainHeightManager *>(manager);
  // A manager whose areas could not be allocated has a count of 0, so this test also keeps the
  // null array from being indexed.
  if (!m || index >= m->count) {
    QJX_AssertFail();
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": height area %u is past the %u areas, refused\n", (unsigned)index,
                 m ? (unsigned)m->count : 0u);
    return nullptr;
  }
  return &m->areas[index];
}

// Stands in unused slots, so Dispatch can call all of them without testing for null or for use.
void NoOp(HBlankSlot *, void *) {}

void ClearSlot(HBlankSlot *slot) {
  slot->used = 0;
  slot->data = nullptr;
  slot->func = NoOp;
}

void Dispatch(void *data) {
  auto *system = static_cast<HBlankSystem *>(data);
  for (HBlankSlot &slot : system->slots) slot.func(&slot, slot.data);
}

// ---------------------------------------------------------------- the poison wobble

void EndPoison(PoisonEffect *e) {
  // The slot goes first, so that the blank callback no longer reaches this effect while its tasks
  // are being destroyed. The offset is set back to 0 at the end, or the picture could stay
  // shifted.
  if (e->slot) ov01_021FB554(e->slot);
  for (SysTask *task : {e->step, e->vBlankClear, e->vBlankSwap})
    if (task) SysTask_Destroy(task);
  e->slot = nullptr;
  e->step = e->vBlankClear = e->vBlankSwap = nullptr;
  e->active = 0;
  G3X_SetHOffset(0);
}

void FillWritten(PoisonEffect *e, s32 strength) {
  // Writes to the table that is not on show; the new values take effect after the next swap.
  PoisonEffect_FillTable(static_cast<s16 *>(sub_02014A4C(e->swapper)), strength, (s32)POISON_PHASE_FRAMES);
}

void PoisonStep(SysTask *, void *data) {
  auto *e = static_cast<PoisonEffect *>(data);
  // One wobble takes eight calls: one to set up, three that fill strengths 1, 2 and 3, three that
  // fill 2, 1 and 0, and one that ends it. That last fill of 0 flattens the picture before the
  // tasks go.
  switch (e->state) {
  case 0:
    e->countdown = POISON_PHASE_FRAMES;
    e->state = 1;
    break;
  case 1:
    e->countdown--;
    FillWritten(e, (s32)POISON_PHASE_FRAMES - e->countdown);
    if (e->countdown == 0) {
      e->countdown = POISON_PHASE_FRAMES;
      e->state = 2;
    }
    break;
  case 2:
    e->countdown--;
    FillWritten(e, e->countdown);
    if (e->countdown <= 0) e->state = 3;
    break;
  default:
    EndPoison(e);
    break;
  }
}

void PoisonVBlankClear(SysTask *, void *data) {
  // Holds PoisonLine off until the swap sets the flag again. The swap has to run after this in the
  // same blank, otherwise no line of that frame is shifted.
  static_cast<PoisonEffect *>(data)->tableReady = 0;
  G3X_SetHOffset(0);
}

void PoisonVBlankSwap(SysTask *, void *data) {
  auto *e = static_cast<PoisonEffect *>(data);
  if (!e->active) return;
  sub_02014A8C(e->swapper);
  e->tableReady = 1;
}

// Sets the offset of the line about to be drawn from the table the
// vertical blank swapped in.
void PoisonLine(HBlankSlot *, void *data) {
  auto *e = static_cast<PoisonEffect *>(data);
  if (!e->active || !e->tableReady) return;
  const s32 v = GX_GetVCount();
  // Lines beyond the table are left out, which keeps the index below in range. A call that comes
  // after the blank has passed is dropped too, since the line is already being drawn.
  if (v >= (s32)POISON_LINES || !GX_IsHBlank()) return;
  const s16 *shown = static_cast<const s16 *>(sub_02014A60(e->swapper));
  G3X_SetHOffset(shown[v == (s32)POISON_LINES - 1 ? 0 : v + 1]);
}

} // namespace

// ---------------------------------------------------------------- dynamic heights

DynamicTerrainHeightManager *DynamicTerrainHeightManager_New(u8 count, u32 heapId) {
  auto *m = static_cast<DynamicTerrainHeightManager *>(Heap_Alloc(heapId, sizeof(DynamicTerrainHeightManager)));
  if (!m) {
    QJX_AssertFail();
    return nullptr;
  }
  m->count = count;
  m->areas = nullptr;
  if (count == 0) return m;
  m->areas = static_cast<DynamicTerrainHeightArea *>(Heap_Alloc(heapId, count * sizeof(DynamicTerrainHeightArea)));
  if (!m->areas) {
    QJX_AssertFail();
    // With the count at 0 the manager stays usable: searches find nothing and an index is refused.
    m->count = 0;
    return m;
  }
  // Zeroed areas are inactive, so searches skip them until ov01_021FB3E4 fills them in.
  std::memset(m->areas, 0, count * sizeof(DynamicTerrainHeightArea));
  return m;
}

void DynamicTerrainHeightManager_Free(DynamicTerrainHeightManager *manager) {
  if (!manager) return;
  if (manager->areas) Heap_Free(manager->areas);
  Heap_Free(manager);
}

void ov01_021FB3E4(u8 index, s32 x, s32 z, s32 width, s32 depth, FX_fx32 height, void *manager) {
  DynamicTerrainHeightArea *area = Area(manager, index);
  if (!area) return;
  *area = {x, z, width, depth, height, 1};
}

BOOL ov01_021FB42C(s32 x, s32 z, void *manager, u8 *index) {
  if (!index) {
    Refuse("a height area search without an index");
    return FALSE;
  }
  auto *m = static_cast<DynamicTerrainHeightManager *>(manager);
  if (!m) return FALSE;
  for (u8 i = 0; i < m->count; i++) {
    const DynamicTerrainHeightArea &a = m->areas[i];
    if (!a.active) continue;
    // The far edges are outside: an area at x = 4 with width 3 covers 4, 5 and 6. Where areas
    // overlap, the lowest index wins.
    if (x >= a.x && x < a.x + a.width && z >= a.z && z < a.z + a.depth) {
      *index = i;
      return TRUE;
    }
  }
  return FALSE;
}

FX_fx32 ov01_021FB474(u8 index, void *manager) {
  const DynamicTerrainHeightArea *area = Area(manager, index);
  if (!area) return 0;
  // An area that was never set up raises the assertion, but its height is still returned.
  if (!area->active) QJX_AssertFail();
  return area->height;
}

void ov01_021FB4A0(u8 index, FX_fx32 height, void *manager) {
  DynamicTerrainHeightArea *area = Area(manager, index);
  if (!area) return;
  if (!area->active) QJX_AssertFail();
  area->height = height;
}

// ---------------------------------------------------------------- the horizontal-blank system

HBlankSystem *HBlankSystem_New(u32 heapId) {
  auto *system = static_cast<HBlankSystem *>(Heap_Alloc(heapId, sizeof(HBlankSystem)));
  if (!system) {
    QJX_AssertFail();
    return nullptr;
  }
  system->running = 0;
  // Slots must hold NoOp before the system is started, because Dispatch calls through them
  // unconditionally.
  for (HBlankSlot &slot : system->slots) ClearSlot(&slot);
  return system;
}

void HBlankSystem_Delete(HBlankSystem *system) {
  if (!system) return;
  // The installed callback holds a pointer to this system, so it is removed before the memory is
  // freed.
  if (system->running) HBlankSystem_Stop(system);
  system->running = 0;
  for (HBlankSlot &slot : system->slots) ClearSlot(&slot);
  Heap_Free(system);
}

void HBlankSystem_Start(HBlankSystem *system) {
  if (!system) return;
  // Another owner's callback keeps the blank; the system counts as running.
  if (!Main_SetHBlankIntrCB(Dispatch, system)) QJX_AssertFail();
  system->running = 1;
}

void HBlankSystem_Stop(HBlankSystem *system) {
  if (!system) return;
  Main_SetHBlankIntrCB(nullptr, nullptr);
  system->running = 0;
}

HBlankSlot *ov01_021FB530(HBlankSystem *system, HBlankSlotFunc func, void *data) {
  if (system) {
    for (HBlankSlot &slot : system->slots) {
      if (slot.used) continue;
      // Dispatch does not look at `used`, so a blank may call the slot at once. The data goes in
      // before the function, which therefore never runs with the slot's old data.
      slot.data = data;
      slot.func = func ? func : NoOp;
      slot.used = 1;
      return &slot;
    }
  }
  // Reached without a system or with all slots taken; the caller gets null.
  QJX_AssertFail();
  return nullptr;
}

void ov01_021FB554(HBlankSlot *slot) {
  if (slot) ClearSlot(slot);
}

// ---------------------------------------------------------------- the poison effect

PoisonEffect *ov01_021FB5D4(u32 heapId, HBlankSystem *system) {
  auto *e = static_cast<PoisonEffect *>(Heap_Alloc(heapId, sizeof(PoisonEffect)));
  if (!e) {
    QJX_AssertFail();
    return nullptr;
  }
  std::memset(e, 0, sizeof *e);
  e->hBlankSystem = system;
  // The swapper works on two tables inside the effect, one being written while the other is shown,
  // so the effect must outlive it.
  e->swapper = sub_02014A08(heapId, e->tables[0], e->tables[1]);
  return e;
}

void ov01_021FB610(PoisonEffect *effect) {
  if (!effect) return;
  // A running wobble is ended first, as its slot and tasks still point at this effect.
  if (effect->active) EndPoison(effect);
  if (effect->swapper) sub_02014A38(effect->swapper);
  Heap_Free(effect);
}

void FieldSystem_DoPoisonEffect(PoisonEffect *effect) {
  if (!effect || !effect->swapper) return;
  if (effect->active) {
    Refuse("a poison wobble started while one runs");
    return;
  }
  effect->slot = ov01_021FB530(effect->hBlankSystem, PoisonLine, effect);
  effect->step = SysTask_CreateOnMainQueue(PoisonStep, effect, POISON_TASK_PRIORITY);
  effect->vBlankClear = SysTask_CreateOnVBlankQueue(PoisonVBlankClear, effect, POISON_TASK_PRIORITY);
  effect->vBlankSwap = SysTask_CreateOnVBlankQueue(PoisonVBlankSwap, effect, POISON_TASK_PRIORITY);
  std::memset(effect->tables, 0, sizeof effect->tables);
  // Set after the tables are cleared. Until then the swap task and PoisonLine return early, so an
  // earlier wobble's offsets cannot show.
  effect->active = 1;
  effect->state = 0;
  PlaySE(SE_POISON);
}

void PoisonEffect_FillTable(s16 *table, s32 strength, s32 outOf) {
  // Strength 2 out of 3 gives 2 * 3 / 3 = 2, so bands of POISON_BAND lines alternate between -2
  // and 2, starting with -2. An outOf of 0 or less gives a flat table instead of a division by
  // zero.
  const s32 a = outOf > 0 ? strength * (s32)POISON_PEAK / outOf : 0;
  for (u32 line = 0; line < POISON_LINES; line++) table[line] = (s16)((line / POISON_BAND) % 2 == 0 ? -a : a);
}

} // namespace QZ_NS
