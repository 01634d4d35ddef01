// The shared forest's layout and creature lists. The symbol block stays
// scrambled at rest: each reader opens it and closes it again.
#include "m1/totusky_forest.h"

#include <algorithm>
#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"
#include "m1/game_comm_sys.h"
#include "m1/game_data.h"
#include "m1/game_system.h"
#include "m1/heap.h"
#include "m1/intrude_access.h"
#include "m1/survey_save.h"

namespace QZ_NS {

// The fourteen grids, group × 7 + deepest area, from the ROM.
QZ_MACHDATA static u8 sLayouts[FOREST_LAYOUTS][FOREST_LAYOUT_STRIDE];
QZ_ASSET(QZ_GAME_CODE, "totusky_forest_sLayouts", sLayouts, "u8*32")

namespace {

// An entry whose low eleven bits are zero counts as empty, whatever its higher bits hold.
constexpr u32 kSpeciesBits = 0x7FF, kKeptGroup = 3;
constexpr u32 kFirstHalf = 10, kUpperRowEntries = 10, kLowerEntries = 20;

SymbolSave *OwnBlock(GSYS *gsys) { return getAreaNPCData(GameData_GetSaveControl(GSYS_GetGameData(gsys))); }

// In the own forest when the link has no visit target.
bool InOwnForest(GSYS *gsys) {
  // A missing comm work counts as the own forest, so the session is read only when there is one.
  const IntrudeCommWork *w = Intrude_GetCommWork(GSYS_GetGameCommSystem(gsys));
  return !w || w->session.targetNetId == FOREST_NO_TARGET;
}

// Fills all `words` of the output: the copied entries, then zeros. The result is how many entries
// stand before the first empty one, not how many were copied: used, used, empty, used gives 2,
// though the fourth is in the output too. The block must be open.
u32 CopyRun(const SymbolSave *block, u32 *out, u32 words, u32 first, u32 n) {
  std::memset(out, 0, words * sizeof(u32));
  n = std::min(n, words);
  // Must come before the subtraction, which would wrap to a huge count for a start past the end.
  if (first >= SYMBOL_ENTRIES) return 0;
  n = std::min(n, SYMBOL_ENTRIES - first);
  std::memcpy(out, &block->entries[first], n * sizeof(u32));
  u32 lead = 0;
  while (lead < n && (out[lead] & kSpeciesBits) != 0) lead++;
  return lead;
}

}  // namespace

// ---------------------------------------------------------------- the symbol block

u32 SymbolSaveField_GetGroup(SymbolSave *block) {
  // The value goes into a local while the block is open; once closed, the field is scrambled
  // again.
  SymbolSave_Decrypt(block);
  const u32 v = block->group2Added;
  decryptNpcData(block);
  return v;
}

u32 SymbolSaveField_GetDeepestArea(SymbolSave *block) {
  SymbolSave_Decrypt(block);
  const u32 v = block->deepestArea;
  decryptNpcData(block);
  return v;
}

// Doesn't open the block, and neither do the four copiers below. The caller opens it first and
// closes it after, as SymbolSaveField_GetAreaVoskel does.
u32 SymbolSaveField_CopyVoskel(const SymbolSave *block, u32 *out, u32 words, u32 first, u32 n) {
  return CopyRun(block, out, words, first, n);
}
u32 SymbolSaveField_CopySlots0To9(const SymbolSave *block, u32 *out, u32 words) {
  return CopyRun(block, out, words, 0, kFirstHalf);
}
u32 SymbolSaveField_CopySlots10To19(const SymbolSave *block, u32 *out, u32 words) {
  return CopyRun(block, out, words, kFirstHalf, kFirstHalf);
}
// The area must be 1 to 3, starting at entries 20, 30 and 40. Area 0 would wrap round to entry 10,
// inside its own second run.
u32 SymbolSaveField_CopyUpperRowAreaVoskel(const SymbolSave *block, u32 *out, u32 words, u32 area) {
  return CopyRun(block, out, words, 20 + kUpperRowEntries * (area - 1), kUpperRowEntries);
}
// The area must be 4 or more: 4 starts at entry 50, 5 at 70.
u32 SymbolSaveField_CopyLowerAreaVoskel(const SymbolSave *block, u32 *out, u32 words, u32 area) {
  return CopyRun(block, out, words, 50 + kLowerEntries * (area - 4), kLowerEntries);
}

// Output index i stands for block slot base + i in all three cases, so a caller can get from a
// listed creature back to its slot with the returned base. `count` may be null.
u32 SymbolSaveField_GetAreaVoskel(SymbolSave *block, u32 *out, u32 words, u32 area, u32 *count) {
  std::memset(out, 0, words * sizeof(u32));
  SymbolSave_Decrypt(block);
  u32 base, n;
  if (area == 0) {
    // Two runs of ten, each in its own half of the destination.
    base = 0;
    // The counts of both runs are added: three creatures in the first and four in the second give
    // 7, lying at 0 to 2 and 10 to 16.
    n = SymbolSaveField_CopySlots0To9(block, out, std::min(words, kFirstHalf));
    if (words > kFirstHalf) n += SymbolSaveField_CopySlots10To19(block, out + kFirstHalf, words - kFirstHalf);
  } else if (area <= 3) {
    base = 20 + kUpperRowEntries * (area - 1);
    n = SymbolSaveField_CopyUpperRowAreaVoskel(block, out, words, area);
  } else {
    base = 50 + kLowerEntries * (area - 4);
    n = SymbolSaveField_CopyLowerAreaVoskel(block, out, words, area);
  }
  decryptNpcData(block);
  if (count) *count = n;
  return base;
}

// ---------------------------------------------------------------- layouts

BOOL TotuskyForest_GetLayoutIndices(GSYS *gsys, u32 *deepest, u32 *group) {
  *deepest = 0, *group = 0;
  // A visited forest's record isn't carried by the link work yet.
  if (!InOwnForest(gsys)) return FALSE;
  SymbolSave *block = OwnBlock(gsys);
  // Both outputs are 0 on failure, which is also a valid pair, so callers must test the result and
  // not the values.
  if (!block) return FALSE;
  *deepest = SymbolSaveField_GetDeepestArea(block);
  *group = SymbolSaveField_GetGroup(block);
  return TRUE;
}

const u8 *TotuskyForest_GetLayout(GSYS *gsys) {
  u32 deepest, group;
  if (!TotuskyForest_GetLayoutIndices(gsys, &deepest, &group)) return nullptr;
  // Group 1 with deepest area 2 gives layout 9. The depth needs its own test as well: group 0 with
  // depth 8 would give 8, a grid of group 1.
  const u32 i = group * (FOREST_DEEPEST_MAX + 1) + deepest;
  // A saved byte out of range names no layout.
  if (group > 1 || deepest > FOREST_DEEPEST_MAX || i >= FOREST_LAYOUTS) return nullptr;
  return sLayouts[i];
}

// An area missing from the grid gives cell 1, the same answer as an area that really lies there.
u32 TotuskyForestLayout_FindArea(const u8 *layout, u32 area) {
  for (u32 i = 0; i < FOREST_LAYOUT_CELLS; i++)
    if (layout[i] == area) return i;
  return 1;
}

u32 TotuskyForestLayout_GetAreaZone(const u8 *layout, u32 area) {
  if (area == 1) return 281;
  if (area == 5) return 280;
  const u32 i = TotuskyForestLayout_FindArea(layout, area);
  const u32 c = i % 3;
  const bool up = i >= 3 && layout[i - 3] != 0;
  const bool down = i + 3 < FOREST_LAYOUT_CELLS && layout[i + 3] != 0;
  // The sides follow from the column alone, while up and down need a filled cell. Cell 1 gets no
  // sides and ends at 281; other middle cells give 285. Cell 3 has only a right side: with cell 0
  // filled and nothing below it gives 287, with both filled 284.
  const bool left = c != 0 && i != 1, right = c != 2 && i != 1;
  if (left && right) return 285;
  if (left) return up && down ? 286 : up ? 288 : down ? 283 : 281;
  if (right) return up && down ? 284 : up ? 287 : down ? 282 : 281;
  return 281;
}

u32 TotuskyForestLayout_GetNeighbour(const u8 *layout, u32 area, u32 direction) {
  // Signed, so that going up from cell 1 gives -2 and is caught as off the grid instead of
  // wrapping.
  const s32 i = (s32)TotuskyForestLayout_FindArea(layout, area);
  s32 at;
  switch (direction) {
    case 0: at = i - 3; break;
    case 1: at = i + 3; break;
    case 2: at = i - 1; break;
    case 3: at = i + 1; break;
    default: return area;
  }
  return at < 0 || at >= (s32)FOREST_LAYOUT_CELLS ? 0 : layout[at];
}

u32 TotuskyForest_GetAreaZone(GSYS *gsys, u32 index) {
  const u8 *layout = TotuskyForest_GetLayout(gsys);
  return layout ? TotuskyForestLayout_GetAreaZone(layout, index + 1) : (u32)FOREST_ZONE_DEFAULT;
}

s32 TotuskyForest_GetNeighbourArea(GSYS *gsys, u32 index, u32 direction) {
  const u8 *layout = TotuskyForest_GetLayout(gsys);
  // Without a layout the answer is index 4, the one TotuskyForest_IsExitArea accepts.
  if (!layout) return 4;
  // Layouts number areas from 1 and callers from 0, so an empty cell or a step off the grid comes
  // out as -1.
  return (s32)TotuskyForestLayout_GetNeighbour(layout, index + 1, direction) - 1;
}

BOOL TotuskyForest_IsFirstArea(u32 index) { return index == 0; }
BOOL TotuskyForest_IsExitArea(u32 index) { return index == 4; }
BOOL TotuskyForest_IsUpperRowArea(u32 index) { return index >= 1 && index <= 3; }

// ---------------------------------------------------------------- creatures

ForestSpawnList *TotuskyForest_CreateSpawnList(HeapID heap, GSYS *gsys, u32 *base) {
  // A visited forest's record isn't carried by the link work yet.
  if (!InOwnForest(gsys)) return nullptr;
  SymbolSave *block = OwnBlock(gsys);
  if (!block) return nullptr;
  auto *list = (ForestSpawnList *)QJL_HeapAllocate(heap, sizeof(ForestSpawnList), TRUE, __FILE_NAME__, __LINE__);
  if (!list) return nullptr;
  std::memset(list, 0, sizeof *list);
  // The value of GameData_Is30FPSMode serves as the area number here, counted from 0.
  const u32 area = GameData_Is30FPSMode(GSYS_GetGameData(gsys));
  u32 count = 0;
  const u32 first = SymbolSaveField_GetAreaVoskel(block, list->entries, FOREST_SPAWN_ENTRIES, area, &count);
  if (base) *base = first;
  const u32 deepest = SymbolSaveField_GetDeepestArea(block), group = SymbolSaveField_GetGroup(block);
  // Count 5, deepest 2, group 1 and area 3 pack to 5 + 128 + 1024 + 65536 + 786432 = 853125. The
  // masks keep a large value from spilling into the next field.
  list->packed = (count & 0x3F) | (deepest & 0xF) << 6 | (group & 0xF) << 10 | 4u << 14 | (area & 0x3F) << 18;
  return list;
}

BOOL TotuskyForest_ToggleKeepSlot(SymbolSave *block, u32 index) {
  if (index >= SYMBOL_ENTRIES) return FALSE;
  const u32 list = SymbolSave_GetKindOfSlot(index);
  // Groups pair up as 0 with 2 and 1 with 3, so toggling twice returns an entry to its first
  // group.
  static constexpr u8 kPartner[SYMBOL_GROUPS] = {2, 3, 0, 1};
  const u32 partner = kPartner[list < SYMBOL_GROUPS ? list : kKeptGroup];
  const u32 free = SymbolSave_FindFreeSlot(block, partner);
  // Nothing is written yet, so a full partner group leaves the block as it was.
  if (free == SYMBOL_NO_SLOT) return FALSE;
  SymbolSave_Decrypt(block);
  // The copy is made before the old slot is removed, so the entry isn't lost. The block is closed
  // again before the calls that follow, just as it was for the free slot search.
  block->entries[free] = block->entries[index];
  decryptNpcData(block);
  if (partner == kKeptGroup) SymbolSave_UpdateDeepestArea(block, free);
  SymbolSave_RemoveSlot(block, index);
  return TRUE;
}

}  // namespace QZ_NS
